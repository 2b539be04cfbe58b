/*
 * Adds interactions from files and pastes to the active project's list and passes other
 * subsystems' interaction requests on to the builder and the panels. A file is read into a record
 * and then takes the same path as a paste: check, skip known identifiers, store, announce. The
 * project is looked up through the host callbacks on each call and not kept. The hooks class holds
 * no list of its own; it forwards to the document, to callbacks set by the window, or to the
 * shared panel hub.
 */
#include "interactions/interactiondocument.h"

#include "canvas/notificationbus.h"
#include "interactions/interactionexchange.h"
#include "interactions/interactionrecords.h"
#include "interactions/panels/interactionpanels.h"
#include "interactions/panels/interactiontables.h"
#include "model/project/projectstate.h"

#include <QCoreApplication>

namespace zunds {

InteractionDocument::InteractionDocument(Host host, QObject *parent) : QObject(parent), m_host(std::move(host)) {}

// Null when a callback is unset, when no project is active or when the host doesn't know the id,
// so callers must test the result.
ProjectState *InteractionDocument::activeState() const
{
    const QString id = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    return id.isEmpty() || !m_host.projectState ? nullptr : m_host.projectState(id);
}

archive::Value InteractionDocument::interactions() const
{
    const ProjectState *state = activeState();
    // Falls back to an empty array, so a caller can append to the result even when the project
    // holds no list yet.
    return state && state->customInteractionArray.isArray() ? state->customInteractionArray
                                                            : archive::Value::array(QStringLiteral("NSMutableArray"));
}

// Stores and marks the project unsaved but tells no listener; a caller that needs menus to follow
// must also call customInteractionsChanged. Without an active project the list is dropped.
void InteractionDocument::setInteractions(const archive::Value &list)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    state->customInteractionArray = list;
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

bool InteractionDocument::addInteractionToProjectFromFile(const QString &path)
{
    QString error;
    const std::optional<archive::Value> record = readInteractionFile(path, &error);
    if (!record) {
        if (m_host.errorAlert)
            m_host.errorAlert(error);
        return false;
    }
    // Comes after the read, so a bad file doesn't open the builder, and before the insert, so the
    // builder is asked to show before interactionsInserted is emitted.
    if (m_host.showBuilder)
        m_host.showBuilder();
    insertPastedCustomInteractions({*record});
    return true;
}

// Given three records of which one fails the check and one is already in the project, this returns
// 1 and reports one message, since a known identifier is skipped silently.
int InteractionDocument::insertPastedCustomInteractions(const QList<archive::Value> &records, QStringList *refused)
{
    ProjectState *state = activeState();
    if (!state || records.isEmpty())
        return 0;
    QSet<QString> ids = interactionIDs(state->customInteractionArray);
    archive::Value list = interactions();
    int added = 0;
    QStringList problems;
    for (const archive::Value &source : records) {
        QString error;
        const std::optional<archive::Value> record = checkedOutsideInteraction(source, &error);
        if (!record) {
            problems << error;
            continue;
        }
        // The identifier is taken from the checked record, not from the source.
        const QString id = recordText(*record, QStringLiteral("interaction-id"));
        if (ids.contains(id))
            continue;
        // Adding the identifier at once also catches duplicates within the same batch: the first
        // one wins.
        ids.insert(id);
        list.append(*record);
        ++added;
    }
    // A caller that passes a list gets the messages there and no alert is shown; otherwise they
    // are joined into a single alert.
    if (refused)
        *refused << problems;
    else if (!problems.isEmpty() && m_host.errorAlert)
        m_host.errorAlert(problems.join(QLatin1Char('\n')));
    // Returning here keeps a paste that added nothing from marking the project unsaved or
    // refreshing menus.
    if (added == 0)
        return 0;
    // Stored before the signals, so a directly connected listener that calls interactions()
    // already sees the new records.
    setInteractions(list);
    emit interactionsInserted();
    customInteractionsChanged();
    return added;
}

QVariantList InteractionDocument::getProjectCustomInteractions(const QString &projectID) const
{
    const ProjectState *state = m_host.projectState ? m_host.projectState(projectID) : nullptr;
    if (!state || !state->customInteractionArray.isArray())
        return {};
    return state->customInteractionArray.toVariant().toList();
}

void InteractionDocument::customInteractionsChanged()
{
    NotificationBus::instance().post(QStringLiteral("customInteractionsChanged"));
    emit InteractionPanelHub::instance().interactionsChanged();
}

void InteractionHooksImpl::populateMasterPageMenu()
{
    if (pagesChanged)
        pagesChanged();
}

void InteractionHooksImpl::populateMasterDownloadMenu(bool reload)
{
    if (mediaChanged)
        mediaChanged(reload);
}

// Runs the same callback as the download hook, so either one refreshes whatever the window
// attached to it.
void InteractionHooksImpl::populateMasterAudioMenu(bool reload)
{
    if (mediaChanged)
        mediaChanged(reload);
}

void InteractionHooksImpl::pasteInteractions()
{
    if (pasteCopied)
        pasteCopied();
}

QStringList InteractionHooksImpl::animationPresetNames() const
{
    // The zunds:: prefix is needed: the bare name would find this member and call itself without
    // end.
    return zunds::animationPresetNames();
}

int InteractionHooksImpl::animationItemIndex(const QString &menu, const QString &value)
{
    return zunds::animationItemIndex(menu, value);
}

int InteractionHooksImpl::animationMode()
{
    return InteractionPanelHub::instance().animationMode;
}

void InteractionHooksImpl::showAnimationFill(const QVariantMap &fill)
{
    InteractionPanelHub &hub = InteractionPanelHub::instance();
    // Style and suffix are set before the signal so that directly connected slots read the new
    // values from the hub. A key missing from the fill clears the old value.
    hub.currentAnimStyle = fill.value(QStringLiteral("style")).toString();
    hub.currentAnimModeSuffix = fill.value(QStringLiteral("suffix")).toString();
    emit hub.animationFilled(fill);
}

void InteractionHooksImpl::showScrollFXFill(const QVariantMap &fill)
{
    emit InteractionPanelHub::instance().scrollFXFilled(fill);
}

// Passes no list for refusals, so they reach the user through the document's alert. The document
// isn't owned here and must outlive this object.
void InteractionHooksImpl::insertPastedCustomInteractions(const QVariantList &records)
{
    if (!m_document)
        return;
    QList<archive::Value> values;
    for (const QVariant &record : records)
        values.append(archive::Value::fromVariant(record));
    m_document->insertPastedCustomInteractions(values);
}

void InteractionHooksImpl::addInteractionToProjectFromFile(const QString &path)
{
    if (m_document)
        m_document->addInteractionToProjectFromFile(path);
}

void InteractionHooksImpl::toggleCheckoutWarningBtn(const QString &kind)
{
    emit InteractionPanelHub::instance().checkoutAccountChanged(kind);
}

} // namespace zunds
