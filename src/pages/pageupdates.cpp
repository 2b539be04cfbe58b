// Changing fields of existing pages: renames, options, code zones, suffixes,
// attachments dropped on the canvas, and the automation bridge's updates of
// the active or another open project.
#include "pages/pageoperations.h"

#include "canvas/notificationbus.h"
#include "canvas/scriptview.h"
#include "code/codepagehooks.h"
#include "export/chosenfiles.h"
#include "interactions/interactionhooks.h"
#include "model/freenames.h"
#include "model/text/jsliteral.h"
#include "pages/pageattachments.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pagescripts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

// Writes changed settings into page objects and then tells the canvas, the navigator and the code
// page hooks about them. The bridge's entry point finds its page by ID in any open project, checks
// each value and puts off the follow-up work to the event loop; most other methods act on the
// selected page and do theirs at once. On/off settings coming from the bridge or the option check
// boxes pass through flagValue(), so pages store them as "1" or "0". The key lists decide which
// check and which follow-up a bridge key gets, so a new setting may need an entry in several of
// them.
Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace zunds {

namespace {

// Changes to these keys are passed to the code page hooks; pageCode can cause a second push to the
// code page as well.
const QStringList &codeZoneKeys()
{
    static const QStringList keys = {QStringLiteral("pageCode"), QStringLiteral("docStartExtraCode"),
                                     QStringLiteral("headerExtraCode"), QStringLiteral("footerExtraCode"),
                                     QStringLiteral("docEndExtraCode")};
    return keys;
}

// Bridge values for these keys must be readable as a flag, or they are rejected. A key left out
// here would be stored as plain text, so "true" would not become "1".
const QStringList &flagKeys()
{
    static const QStringList keys = {QStringLiteral("excludePage"),      QStringLiteral("scrollToTop"),
                                     QStringLiteral("showNav"),          QStringLiteral("showFooter"),
                                     QStringLiteral("enableRobotMeta"),  QStringLiteral("robotIndexPage"),
                                     QStringLiteral("robotFollowLinks"), QStringLiteral("conicalTag")};
    return keys;
}

// The flags the canvas is told about through setPageOption when the bridge changes them. All four
// are in flagKeys() too, so the canvas gets "1" or "0".
const QStringList &canvasOptionKeys()
{
    static const QStringList keys = {QStringLiteral("showNav"), QStringLiteral("excludePage"),
                                     QStringLiteral("showFooter"), QStringLiteral("scrollToTop")};
    return keys;
}

// A flag as a bridge may give it: a boolean, 0 or 1, or their texts.
std::optional<QString> flagValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Numbers take this path through their text: 1 becomes "1", and " TRUE " is trimmed and
    // lowered to the same result. "yes" or 2 gives no value, which callers treat as a refusal, not
    // as off.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        return QStringLiteral("1");
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return QStringLiteral("0");
    return std::nullopt;
}

QString indexMessage()
{
    // A free function has no tr() of its own, so the translation context is named here.
    return QCoreApplication::translate(
        "Pages", "Index may not be assigned as a page name via the page settings. If you would like to set a "
                 "different home page for your site, that can be done via project settings.");
}

} // namespace

// The list of keys the bridge may write; a key outside it is refused even if the page has such a
// field. There is no "name" key, since a rename needs the checks in updatePageName().
const QStringList &bridgePageUpdateKeys()
{
    static const QStringList keys = {QStringLiteral("title"),
                                     QStringLiteral("keywords"),
                                     QStringLiteral("pageDescription"),
                                     QStringLiteral("pageLang"),
                                     QStringLiteral("pageSuffix"),
                                     QStringLiteral("excludePage"),
                                     QStringLiteral("socialCardTitle"),
                                     QStringLiteral("socialCardDesc"),
                                     QStringLiteral("customURL"),
                                     QStringLiteral("bodyClasses"),
                                     QStringLiteral("scrollToTop"),
                                     QStringLiteral("showNav"),
                                     QStringLiteral("showFooter"),
                                     QStringLiteral("enableRobotMeta"),
                                     QStringLiteral("robotIndexPage"),
                                     QStringLiteral("robotFollowLinks"),
                                     QStringLiteral("conicalTag"),
                                     QStringLiteral("pageCode"),
                                     QStringLiteral("docStartExtraCode"),
                                     QStringLiteral("headerExtraCode"),
                                     QStringLiteral("footerExtraCode"),
                                     QStringLiteral("docEndExtraCode")};
    return keys;
}

bool PageOperations::updatePageInfoForID(const QString &pageID, const QVariantMap &values,
                                         const QString &projectID)
{
    // An empty project ID means the active project. The result is captured by the deferred steps
    // below, so they keep to this decision even if another project becomes active before they run.
    const bool active =
        projectID.isEmpty() || (m_host.activeProjectID && projectID == m_host.activeProjectID());
    ProjectState *target =
        active ? state() : (m_host.projectState ? m_host.projectState(projectID) : nullptr);
    if (!target)
        return false;
    const pageObjPtr page = getPageObjWithID(pageID, target->pageData);
    if (!page)
        return false;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &key = it.key();
        const QVariant &value = it.value();
        // Null means "leave as it is" and is skipped without a warning. To clear a field such as
        // the title, the caller sends an empty text.
        if (!value.isValid() || value.isNull())
            continue;
        // A refused key is logged and skipped, and the remaining keys are still applied.
        if (!bridgePageUpdateKeys().contains(key) || !page->hasField(key)) {
            qCWarning(lcPages).noquote() << QStringLiteral("Could not update page key '%1': %2")
                                                .arg(key, QStringLiteral("not a page setting"));
            continue;
        }
        // Every value is cleaned as the settings sheet would clean it.
        QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble())
                       : value.typeId() == QMetaType::Bool
                           ? (value.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
                           : value.toString();
        // Keys without a check of their own keep this text: a number 2.0 is stored as "2", a
        // boolean true as "1". A check that refuses the value leaves the optional empty.
        std::optional<QString> cleaned = text;
        if (flagKeys().contains(key))
            cleaned = flagValue(value);
        else if (key == QLatin1String("pageSuffix"))
            cleaned =
                allowedPageSuffix(text).isEmpty() ? std::nullopt : std::optional(allowedPageSuffix(text));
        else if (key == QLatin1String("customURL"))
            cleaned = checkCustomURL(text);
        else if (key == QLatin1String("pageDescription"))
            cleaned = checkPageDescription(text);
        if (!cleaned) {
            qCWarning(lcPages).noquote() << QStringLiteral("Could not update page key '%1': %2")
                                                .arg(key, QStringLiteral("invalid value"));
            continue;
        }
        // The page holds the new value as soon as the method returns; only the notifications wait.
        page->setValue(key, *cleaned);
        // Runs from the event loop after the caller is done, once for each accepted key. Key,
        // value and page are captured by copy because the loop variables are gone by then.
        QTimer::singleShot(0, this, [this, key, value = *cleaned, page, projectID, active] {
            if (codeZoneKeys().contains(key))
                codePageHooks().updateCodeZoneWithMCP(projectID, page->pageId(), key, value);
            if (key == QLatin1String("excludePage") && active)
                m_navigator->updatePageData(*page, true);
            if (key == QLatin1String("pageCode")) {
                const bool isCode = active
                                        ? isActivePageCodePage()
                                        : (m_host.projectIsCodePage && m_host.projectIsCodePage(projectID));
                if (isCode)
                    codePageHooks().pushZundsMCPChangesToCodePage(projectID, page->pageId());
            }
            // The page name argument is sent as an empty text, as the page ID already identifies
            // the page. The last argument tells the canvas whether the active project is meant.
            if (canvasOptionKeys().contains(key)) {
                const QString call =
                    scriptCall(QStringLiteral("setPageOption"),
                               {jsLiteral(page->pageId()), jsLiteral(key), QStringLiteral("''"),
                                jsLiteral(value), active ? QStringLiteral("true") : QStringLiteral("false")});
                // Another project has its own canvas. Without one, nothing is sent and the stored
                // value stands alone.
                if (active)
                    executeJS(call);
                else if (ScriptView *view = m_host.projectCanvas ? m_host.projectCanvas(projectID) : nullptr)
                    view->executeJS(call);
            }
            if (key == QLatin1String("pageSuffix") && active)
                sendPageFileNames();
        });
    }
    // Queued after the per-key steps and only once per call, however many keys were given.
    QTimer::singleShot(0, this, [this, projectID, active] {
        if (active)
            setUnsaved();
        else if (m_host.setOtherProjectUnsaved)
            m_host.setOtherProjectUnsaved(projectID);
    });
    // True means the project and page were found. Refused keys show only in the log.
    return true;
}

void PageOperations::updatePageName(const QString &newName)
{
    const QList<pageObjPtr> list = pages();
    if (list.isEmpty())
        return;
    // Relies on the selected index being valid for this list, which is why the empty list is
    // handled first.
    const pageObjPtr page = list.at(getSelectedPageIdx());
    // Compared without regard to case, so "Index" and "INDEX" are refused as well. The options are
    // opened again to let the user enter another name.
    if (newName.toLower() == QLatin1String("index")) {
        errorAlert(indexMessage());
        openPageOptions();
        return;
    }
    if (newName.isEmpty()) {
        errorAlert(tr("Please enter a page name."));
        return;
    }
    // The page's own name is in the list of taken names, so an unchanged name or a change of case
    // has to be let through. Entering "About" for the page "about" passes on the lowered form.
    const bool ownName = newName.toLower() == page->name() || capitalizedString(newName) == page->name() ||
                         newName == page->name();
    if (!ownName && pageNameTaken(newName, pageNames(list))) {
        errorAlert(
            tr("A page with the name (%1) already exists in this project. Please specify a unique name.")
                .arg(newName));
        openPageOptions();
        return;
    }
    // The name is set before the navigator and the menus are updated, as they are to show the new
    // one.
    page->setName(newName);
    executeJS(scriptCall(QStringLiteral("updatePageName"), {jsLiteral(newName), jsLiteral(page->pageId())}));
    m_navigator->updatePageData(*page, true);
    interactionHooks().populateMasterPageMenu();
    setUnsaved();
    afterPageListChange();
    NotificationBus::instance().post(QStringLiteral("populateInteractionPageMenu"));
}

void PageOperations::updatePageOptionCheckBoxes(const QString &optionName, const QString &pageName,
                                                const QVariant &value)
{
    const pageObjPtr page = getSelectedPageObj();
    // An unreadable value gives no flag, and the method then returns before marking the project
    // unsaved or touching the page.
    const std::optional<QString> flag = flagValue(value);
    if (!page || !flag || !page->hasField(optionName))
        return;
    setUnsaved();
    page->setValue(optionName, *flag);
    // Unlike the bridge's call, this one passes on the page name it was given, and it goes to the
    // active canvas.
    executeJS(scriptCall(QStringLiteral("setPageOption"),
                         {jsLiteral(page->pageId()), jsLiteral(optionName), jsLiteral(pageName),
                          jsLiteral(*flag), QStringLiteral("true")}));
    // The navigation and footer switches refresh the page's thumbnail, and the exclude switch
    // updates the page's navigator entry. Other options need neither.
    if (optionName == QLatin1String("showNav") || optionName == QLatin1String("showFooter"))
        refreshThumb(currentActivePage());
    else if (optionName == QLatin1String("excludePage"))
        m_navigator->updatePageData(*page, true);
}

// Replaces three code zones at once. A key missing from the map reads as an empty text and clears
// its zone, so the caller has to send all three. The key spelling counts: "docStart" is lower case
// at the start, "Header" and "Footer" are not.
void PageOperations::updatePageCustomCode(const QVariantMap &code)
{
    const pageObjPtr page = getSelectedPageObj();
    if (!page)
        return;
    page->setDocStartExtraCode(code.value(QStringLiteral("docStart")).toString());
    page->setHeaderExtraCode(code.value(QStringLiteral("Header")).toString());
    page->setFooterExtraCode(code.value(QStringLiteral("Footer")).toString());
}

void PageOperations::updatePageSuffix(const QString &suffix)
{
    const pageObjPtr page = getSelectedPageObj();
    // An empty result means the suffix isn't allowed; the page then keeps its old one.
    const QString allowed = allowedPageSuffix(suffix);
    if (!page || allowed.isEmpty())
        return;
    page->setPageSuffix(allowed);
    sendPageFileNames();
}

// The language is stored as given; without a selected page nothing happens.
void PageOperations::updatePageLang(const QString &language)
{
    if (const pageObjPtr page = getSelectedPageObj())
        page->setPageLang(language);
}

void PageOperations::updateValueForAllPages(const QString &value, const QString &field)
{
    QString text = value;
    // The suffix is checked once before the loop, so a refused one leaves all pages unchanged.
    // Values for other fields are written as they come, and it is up to the caller to pass a valid
    // field.
    if (field == QLatin1String("pageSuffix")) {
        text = allowedPageSuffix(value);
        if (text.isEmpty())
            return;
    }
    for (const pageObjPtr &page : pages())
        page->setValue(field, text);
    // A new suffix concerns the whole page list, so the navigator is reloaded once after the loop
    // instead of once per page.
    if (field == QLatin1String("pageSuffix")) {
        m_navigator->reloadContent(true, true);
        afterPageListChange();
    }
}

void PageOperations::addPageAttachmentViaDrag(const QString &path)
{
    const pageObjPtr page = getSelectedPageObj();
    const ProjectState *s = state();
    // isFile() turns away folders and paths that don't exist, either of which can be dropped on
    // the canvas.
    if (!page || !s || !QFileInfo(path).isFile())
        return;
    // The list is changed locally and written back with setPageAttachments() below. Dropping a
    // file that is already attached ends here, with no message and no unsaved mark.
    QVariantList list = page->pageAttachments();
    if (hasAttachmentWithPath(list, path))
        return;
    rememberChosenAttachment(path);
    list.append(pageAttachmentRecord(path, s->embedAssetsByDefault));
    page->setPageAttachments(list);
    setUnsaved();
    // The alert serves as the confirmation here; it names the file without its folder.
    errorAlert(tr("%1 was added as a page attachment.").arg(QFileInfo(path).fileName()));
}

// Writes one field of a page in the active project without the value checks of
// updatePageInfoForID(), so the caller must pass a value in its stored form. An unknown page or
// field is ignored and leaves the project's saved state alone.
void PageOperations::setPageField(const QString &pageID, const QString &field, const QVariant &value)
{
    const pageObjPtr page = getPageObjWithID(pageID, pages());
    if (!page || !page->hasField(field))
        return;
    page->setValue(field, value);
    setUnsaved();
}

} // namespace zunds
