/*
 * Takes changes to a zone's text and sends them, by the form of the zone key, to host callbacks,
 * to canvas scripts or to one of two timers. In the other direction, canvas messages arrive as a
 * key and markup joined by a separator, pass through loadFromCanvas() and end up in m_zone and
 * m_feed, which the editor reads after a signal. Host callbacks are optional, so each is tested
 * before it is called. Widget code is handled by building a CodeWidgetList from the host's
 * records, changing it and handing the records back. A waiting attachment keeps its own key,
 * project and text, so switching zone or project does not redirect it.
 */
#include "code/zones/codezonesession.h"

#include "code/zones/codewidgettext.h"
#include "code/zones/codezones.h"
#include "model/text/jsliteral.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcCodeZones, "zunds.code.zones", QtInfoMsg)

namespace zunds {

namespace {

// The fixed context keeps these free-function messages under "CodeZones" in the translation files;
// without a translation the text comes back as given.
QString trZones(const char *text)
{
    return QCoreApplication::translate("CodeZones", text);
}

} // namespace

// The first record with a matching name decides the result, so a later duplicate is not reached.
// The list is altered only on success, and the record's other fields are kept.
AttachmentUpdate updateAttachmentContent(QVariantList &attachments, const QString &name, const QString &content,
                                         bool pageAttachment)
{
    const QByteArray bytes = content.toUtf8();
    for (qsizetype i = 0; i < attachments.size(); ++i) {
        // Entries that are not maps are passed over, so one odd entry does not stop the search.
        if (attachments.at(i).typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap record = attachments.at(i).toMap();
        if (record.value(QStringLiteral("Name")).toString() != name)
            continue;
        // A missing Data field fails here too, because an invalid variant is not a byte array. The
        // search ends with an error instead of trying further records.
        if (record.value(QStringLiteral("Data")).typeId() != QMetaType::QByteArray)
            return {false, trZones("Failed to read stored attachment data")};
        record.insert(QStringLiteral("Data"), bytes);
        // toMap() returned a copy, so the changed record has to be put back into the list.
        attachments[i] = record;
        return {true, (pageAttachment ? trZones("Page Attachment (%1) successfully updated.")
                                      : trZones("Project Attachment (%1) successfully updated."))
                          .arg(record.value(QStringLiteral("Name")).toString())};
    }
    return {false, trZones("Couldn't find attachment with provided name")};
}

CodeZoneSession::CodeZoneSession(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
    // Each start() on a running timer begins the wait again: changes at 0, 100 and 300 ms give one
    // timeout at about 700 ms.
    m_codePageTimer.setSingleShot(true);
    m_codePageTimer.setInterval(400);
    connect(&m_codePageTimer, &QTimer::timeout, this, [this] {
        // The page ID was noted when the change was made, so the reload goes to that page even if
        // another one is selected by now.
        if (m_host.reloadCodePage && !m_codePageID.isEmpty())
            m_host.reloadCodePage(m_codePageID);
        if (m_host.pushCodePageDocument && !m_codePageID.isEmpty())
            m_host.pushCodePageDocument(m_codePageID);
    });
    m_attachmentTimer.setSingleShot(true);
    m_attachmentTimer.setInterval(250);
    connect(&m_attachmentTimer, &QTimer::timeout, this, &CodeZoneSession::applyPendingAttachment);
}

void CodeZoneSession::flushPendingAttachment()
{
    // An inactive timer means nothing is waiting: the text was already written or none was
    // scheduled. Without this test an old text would be written again.
    if (!m_attachmentTimer.isActive())
        return;
    // Stopping first keeps the timeout from applying the same text a second time.
    m_attachmentTimer.stop();
    applyPendingAttachment();
}

void CodeZoneSession::applyPendingAttachment()
{
    // The key is the one taken when the change was made: a zone opened
    // meanwhile does not receive this text.
    const ParsedZoneKey parsed = parseCodeZoneKey(m_attachmentKey);
    // A key without an attachment name ends here silently, with neither a log line nor a signal.
    if (!parsed.valid || parsed.additional.isEmpty())
        return;
    AttachmentUpdate result;
    const bool css = parsed.additional.endsWith(QLatin1String(".css"), Qt::CaseInsensitive);
    const QString project = m_attachmentProjectID;
    // Another tab may have come to the front during the pause.
    const bool active = !m_host.activeProjectID || m_host.activeProjectID() == project;
    if (parsed.zoneID == QLatin1String("project-attachment")) {
        // Both callbacks are needed, since the update reads the whole list, changes a copy and
        // writes it back.
        if (!m_host.projectAttachments || !m_host.setProjectAttachments)
            return;
        QVariantList list = m_host.projectAttachments(project);
        result = updateAttachmentContent(list, parsed.additional, m_attachmentText, false);
        if (result.success)
            m_host.setProjectAttachments(project, list);
    } else {
        if (parsed.pageID.isEmpty() || !m_host.pageAttachments || !m_host.setPageAttachments)
            return;
        // pageExists takes no project, so it can only be asked while the text's own project is
        // active. For another project, the search in the attachment list reports the failure.
        if (active && m_host.pageExists && !m_host.pageExists(parsed.pageID)) {
            result = {false, trZones("Can't find page with provided pageID")};
        } else {
            QVariantList list = m_host.pageAttachments(project, parsed.pageID);
            result = updateAttachmentContent(list, parsed.additional, m_attachmentText, true);
            if (result.success)
                m_host.setPageAttachments(project, parsed.pageID, list);
        }
    }
    qCInfo(lcCodeZones).noquote() << result.message;
    // A save may have come between the change and now: the new bytes
    // are unsaved again.
    if (result.success && active && m_host.changed)
        m_host.changed();
    else if (result.success && !active && m_host.projectChanged)
        m_host.projectChanged(project);
    // The CSS reload concerns what is on screen, so it needs the edited project in front and a
    // code page showing. It comes after the bytes are stored.
    if (result.success && active && css && m_host.activePageIsCodePage && m_host.activePageIsCodePage() &&
        m_host.reloadCSSAttachment)
        m_host.reloadCSSAttachment(parsed.additional);
    // Failures are announced as well as successes, and by now the host has its new list.
    Q_EMIT attachmentUpdated(result.success, result.message);
}

bool CodeZoneSession::setCodeEditorDataFeed()
{
    const QString pageID = m_host.activePageID ? m_host.activePageID() : QString();
    // Without a pageExists callback, any non-empty page ID is accepted.
    if (pageID.isEmpty() || (m_host.pageExists && !m_host.pageExists(pageID)))
        return false;
    if (isProjectCodeZone(m_zone)) {
        m_feed = m_host.projectZone ? m_host.projectZone(m_zone) : QString();
    } else if (isCodeWidgetZone(m_zone)) {
        // The zone is switched before the field is read, so the feed comes from the header and
        // later edits through setCodeZoneChange() go there instead of to the widget.
        m_zone = codezone::header;
        m_feed = m_host.pageField ? m_host.pageField(pageID, m_zone) : QString();
    } else if (isPageCodeZone(m_zone)) {
        m_feed = m_host.pageField ? m_host.pageField(pageID, m_zone) : QString();
    }
    // Style elements, the selected element and attachments: their openers
    // set the feed themselves.
    return true;
}

// The first matching branch takes the key. Branches that hand the text on fall through to
// changed() at the end; an unknown key, or a page zone with no active page, returns before it.
void CodeZoneSession::applyChange(const QString &key, const QString &text)
{
    auto canvas = [this](const QString &script) {
        if (m_host.executeCanvasJS)
            m_host.executeCanvasJS(script);
    };
    // Style elements take the text as text; the element's HTML enters
    // through the canvas's one markup road.
    if (styleElementZones().contains(key)) {
        // Both values go into one arg() call, so a "%1" typed in the text is not replaced in turn.
        // The key can stand between plain quotes because it matched a known style element, while
        // free text needs jsLiteral().
        canvas(QStringLiteral("setStyleZoneText('%1',%2);").arg(key, jsLiteral(cleanCodeEditorInput(text))));
    } else if (key == codezone::selectedElement) {
        canvas(QStringLiteral("setActiveObjectHTML(%1);").arg(jsLiteral(cleanCodeEditorInput(text))));
    } else if (isProjectCodeZone(key)) {
        if (m_host.setProjectZone)
            m_host.setProjectZone(key, text);
        // The refresh follows the store, so a preview that reads the zone again finds the new
        // text.
        if (key == codezone::additionalCSS && m_host.refreshAdditionalCSS)
            m_host.refreshAdditionalCSS();
    } else if (isPageCodeZone(key)) {
        const QString pageID = m_host.activePageID ? m_host.activePageID() : QString();
        if (pageID.isEmpty())
            return;
        if (m_host.setPageField)
            m_host.setPageField(pageID, key, text);
        if (key == codezone::pageCode) {
            // Typing reloads the code page once, after a pause.
            m_codePageID = pageID;
            m_codePageTimer.start();
        }
    } else if (key.contains(QLatin1String("[project-attachment]")) ||
               key.contains(QLatin1String("[page-attachment]"))) {
        // The bytes are written later, but changed() below still runs now;
        // applyPendingAttachment() reports once more when they are stored.
        scheduleAttachment(key, text);
    } else if (isCodeWidgetID(key)) {
        const QString code = m_host.applyAssetPaths ? m_host.applyAssetPaths(text) : text;
        CodeWidgetList widgets(m_host.codeWidgets ? m_host.codeWidgets() : QVariantList());
        // A key that update() does not accept has its code sent to the canvas instead, so the text
        // goes to one place or the other.
        if (widgets.update(key, code)) {
            if (m_host.setCodeWidgets)
                m_host.setCodeWidgets(widgets.records());
        } else {
            canvas(QStringLiteral("setCodeWidgetHTML(%1,%2);").arg(jsLiteral(key), jsLiteral(cleanCodeEditorInput(code))));
        }
    } else {
        qCInfo(lcCodeZones).noquote() << "No code zone" << key;
        return;
    }
    if (m_host.changed)
        m_host.changed();
}

// One update can wait at a time: key, project and text are replaced together and the 250 ms begin
// again. flushPendingAttachment() writes the waiting one before it is replaced.
void CodeZoneSession::scheduleAttachment(const QString &key, const QString &text)
{
    m_attachmentKey = key;
    m_attachmentProjectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    m_attachmentText = text;
    m_attachmentTimer.start();
}

// When the cleaning step reports the widget as stored, the markup is dropped and the code is read
// from the widget list under `key`. With `setLive` the preview flag follows: on for live markup,
// off for stored code.
QString CodeZoneSession::loadFromCanvas(const QString &markup, const QString &key, bool setLive)
{
    bool stored = false;
    QString text = cleanCodeEditorInputOnLoad(markup, m_host.embeddedAssetFolder ? m_host.embeddedAssetFolder()
                                                                                 : QString(),
                                              &stored);
    if (stored)
        text = CodeWidgetList(m_host.codeWidgets ? m_host.codeWidgets() : QVariantList()).data(key);
    if (setLive)
        m_widgetPreview = !stored;
    return text;
}

// The result serves both as a zone key and as the element's id on the canvas, so the two must stay
// equal.
QString CodeZoneSession::styleElementForTag(int tag)
{
    switch (tag) {
    case 2:
        return QStringLiteral("custom-classes-tablet");
    case 3:
        return QStringLiteral("custom-classes-mob");
    case 4:
        return QStringLiteral("custom-classes-mob-small");
    case 5:
        return QStringLiteral("sw-style");
    case 6:
        return QStringLiteral("custom-backgrounds-live");
    case 7:
        return QStringLiteral("custom-backgrounds");
    default:
        return QStringLiteral("custom-classes");
    }
}

void CodeZoneSession::editZundHTML()
{
    if (m_host.executeCanvasJS)
        m_host.executeCanvasJS(QStringLiteral("window.webkit.messageHandlers.edit.postMessage(selectedElementEditMessage());"));
}

void CodeZoneSession::editProjectCSS(int tag)
{
    const QString id = styleElementForTag(tag);
    // The posted message has the shape editHandler() splits. Tag 5 sends "sw-style", the separator
    // and that element's content; "%1" is filled in at both places.
    if (m_host.executeCanvasJS)
        m_host.executeCanvasJS(QStringLiteral("window.webkit.messageHandlers.edit.postMessage('%1'+'%2'+$('#%1').html());")
                                   .arg(id, kCodeWidgetSeparator));
}

void CodeZoneSession::editHandler(const QString &body)
{
    // The split is at the first separator, so a later one stays part of the markup. A body without
    // a separator is ignored and the current zone remains.
    const qsizetype split = body.indexOf(kCodeWidgetSeparator);
    if (split < 0)
        return;
    const QString key = body.left(split);
    // Zone and feed are both set before the signal, so a slot that reads them sees a matching
    // pair.
    m_zone = key;
    m_feed = loadFromCanvas(body.mid(split + kCodeWidgetSeparator.size()), key, true);
    Q_EMIT zoneOpened();
}

// Works like editHandler() but emits feedChanged() instead of zoneOpened(), for an editor that is
// already showing.
void CodeZoneSession::loadHTMLWidgetData(const QString &body)
{
    const qsizetype split = body.indexOf(kCodeWidgetSeparator);
    if (split < 0)
        return;
    m_zone = body.left(split);
    m_feed = loadFromCanvas(body.mid(split + kCodeWidgetSeparator.size()), m_zone, true);
    Q_EMIT feedChanged();
}

void CodeZoneSession::storeCodeWidgetData(const QString &body)
{
    const qsizetype split = body.indexOf(kCodeWidgetSeparator);
    if (split < 0)
        return;
    const QString id = body.left(split);
    if (!isCodeWidgetID(id))
        return;
    const QString text = loadFromCanvas(body.mid(split + kCodeWidgetSeparator.size()), m_zone, false);
    CodeWidgetList widgets(m_host.codeWidgets ? m_host.codeWidgets() : QVariantList());
    // If the list refuses the record, nothing is saved and the canvas and the preview flag stay as
    // they were.
    if (!widgets.store(id, text))
        return;
    if (m_host.setCodeWidgets)
        m_host.setCodeWidgets(widgets.records());
    if (m_host.changed)
        m_host.changed();
    if (m_host.executeCanvasJS)
        m_host.executeCanvasJS(QStringLiteral("storeSelectedCodeWidget();"));
    // m_feed is not touched here; the signal lets listeners read the preview flag again.
    m_widgetPreview = false;
    Q_EMIT feedChanged();
}

// Moves a widget's code from the stored records to the selected widget on the canvas. An unknown
// id changes nothing.
void CodeZoneSession::removeCodeWidgetData(const QString &id)
{
    CodeWidgetList widgets(m_host.codeWidgets ? m_host.codeWidgets() : QVariantList());
    QString code;
    if (!widgets.take(id, &code))
        return;
    if (m_host.setCodeWidgets)
        m_host.setCodeWidgets(widgets.records());
    if (m_host.changed)
        m_host.changed();
    // Asset paths are applied to the copy that goes to the canvas, after the remaining records are
    // saved.
    if (m_host.applyAssetPaths)
        code = m_host.applyAssetPaths(code);
    if (m_host.executeCanvasJS)
        m_host.executeCanvasJS(
            QStringLiteral("liveSelectedCodeWidget(%1);").arg(jsLiteral(cleanCodeEditorInput(code))));
}

void CodeZoneSession::duplicateCodeWidgetData(const QString &body)
{
    const qsizetype split = body.indexOf(kCodeWidgetSeparator);
    if (split < 0)
        return;
    CodeWidgetList widgets(m_host.codeWidgets ? m_host.codeWidgets() : QVariantList());
    // The list is written back only if duplicate() succeeded.
    if (widgets.duplicate(body.left(split), body.mid(split + kCodeWidgetSeparator.size())) && m_host.setCodeWidgets)
        m_host.setCodeWidgets(widgets.records());
}

void CodeZoneSession::insertPastedCodeWidget(const QVariantList &records)
{
    CodeWidgetList widgets(m_host.codeWidgets ? m_host.codeWidgets() : QVariantList());
    if (widgets.insertPasted(records) > 0 && m_host.setCodeWidgets)
        m_host.setCodeWidgets(widgets.records());
}

void CodeZoneSession::setHTMLWidgetPreview(bool live)
{
    // The flag is set even when there is no canvas to tell.
    m_widgetPreview = live;
    if (!m_host.executeCanvasJS)
        return;
    m_host.executeCanvasJS(
        live ? QStringLiteral("window.webkit.messageHandlers.removeCodeWidget.postMessage(TIO.attr('data-widget-id'));")
             : selectedCodeWidgetPostScript(QStringLiteral("storeCodeWidget")));
}

} // namespace zunds
