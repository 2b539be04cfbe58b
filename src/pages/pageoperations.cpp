// Page operations: lookups, the editor page's file-name table, the settings
// entry and the page context actions.
#include "pages/pageoperations.h"

#include "model/text/jsliteral.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pagescripts.h"
#include "platform/supportpaths.h"
#include "preview/previewhooks.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace zunds {

// Reads the active project's page data through the window's `Host` callbacks, changes page
// records, and reports each change to the canvas as script text. Lookups ask for the project state
// afresh on each call, so they follow a tab switch, and they fall back to an empty list or page
// "1" when there is no state. Scripts leave through `executeJS`, which sends them at once or holds
// them while a `ScriptBatch` is open. `projectChanged` must run after a load or tab switch: it
// repairs the active page first, then brings the navigator, the canvas and the listeners into
// line. Host callbacks are optional, and a step whose callback is unset is skipped.
PageOperations::PageOperations(Host host, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_navigator(std::make_unique<PageNavigatorModel>(*this))
{
}

PageOperations::~PageOperations()
{
    // A bridge caller still waiting hears that the page never arrived.
    m_codePageFiles.clear();
    // The replies run on a copy, with the member already emptied, so a reply that calls back into
    // this object cannot disturb the loop. The shared pointers in the copy keep the waits alive
    // until it ends.
    const auto waits = m_bridgeWaits;
    m_bridgeWaits.clear();
    for (const auto &wait : waits)
        if (wait->reply)
            wait->reply(QJsonObject{{QStringLiteral("ok"), false},
                                    {QStringLiteral("action"), QStringLiteral("create")},
                                    {QStringLiteral("error"), tr("The project was closed.")}});
}

// The list is returned by value: adding or removing pages must be done on `state()->pageData`,
// since a change to this copy never reaches the project.
QList<pageObjPtr> PageOperations::pages() const
{
    const ProjectState *s = state();
    return s ? s->pageData : QList<pageObjPtr>();
}

QString PageOperations::homePageID() const
{
    const ProjectState *s = state();
    return s ? s->homePageID : QStringLiteral("1");
}

QString PageOperations::currentActivePage() const
{
    const ProjectState *s = state();
    return s ? s->currentActivePage : QStringLiteral("1");
}

// An active id that matches no page gives index 0, the first page. An empty list gives 0 as well,
// so callers must check for pages before using the index.
int PageOperations::getSelectedPageIdx() const
{
    return std::max(0, pageIndexOfID(currentActivePage(), pages()));
}

pageObjPtr PageOperations::getSelectedPageObj() const
{
    const QList<pageObjPtr> list = pages();
    if (list.isEmpty())
        return nullptr;
    return list.at(getSelectedPageIdx());
}

bool PageOperations::isActivePageCodePage() const
{
    const pageObjPtr page = getSelectedPageObj();
    return page && page->type() == QLatin1String("code");
}

PageFileNames PageOperations::fileNames() const
{
    return PageFileNames::build(pages(), homePageID());
}

PageOperations::ScriptBatch::ScriptBatch(const PageOperations &p) : pages(p)
{
    // The depth is a counter so that batches can nest; it is mutable because const methods send
    // scripts too.
    ++pages.m_batchDepth;
}

PageOperations::ScriptBatch::~ScriptBatch()
{
    // Only the outermost batch sends: with two open, the inner one takes the depth from 2 to 1 and
    // returns, and the outer one takes it to 0 and flushes.
    if (--pages.m_batchDepth > 0 || pages.m_batchedScripts.isEmpty())
        return;
    const QString scripts = pages.m_batchedScripts.join(QLatin1Char('\n'));
    // Emptied before the host is called, so a script queued during that call starts a new list and
    // is neither lost nor sent twice.
    pages.m_batchedScripts.clear();
    if (pages.m_host.executeJS)
        pages.m_host.executeJS(scripts);
}

void PageOperations::executeJS(const QString &script) const
{
    // Held scripts keep the order in which they were sent. None of them has run yet when this
    // returns, so code inside a batch cannot count on their effect.
    if (m_batchDepth > 0) {
        m_batchedScripts.append(script);
        return;
    }
    if (m_host.executeJS)
        m_host.executeJS(script);
}

void PageOperations::errorAlert(const QString &message) const
{
    if (m_host.errorAlert)
        m_host.errorAlert(message);
}

void PageOperations::setUnsaved() const
{
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

QString PageOperations::codePageStarterText() const
{
    // An empty cache means not loaded yet. The file is read once and its text kept for the life of
    // this object; a missing, unreadable or empty file gives the built-in skeleton instead.
    if (m_codePageStarter.isEmpty()) {
        QFile file(resourceRootPath() + QStringLiteral("/pages/code-page-template.html"));
        if (file.open(QIODevice::ReadOnly))
            m_codePageStarter = QString::fromUtf8(file.readAll());
        if (m_codePageStarter.isEmpty())
            m_codePageStarter = QStringLiteral("<!doctype html>\n<html>\n<head>\n{zunds-base-css}\n</head>\n"
                                               "<body>\n{zunds-base-js}\n</body>\n</html>\n");
    }
    return m_codePageStarter;
}

void PageOperations::refreshThumb(const QString &pageID) const
{
    previewHooks().refreshThumbJS(pageID);
}

void PageOperations::sendPageFileNames()
{
    const QHash<QString, QString> names = fileNames().names();
    const QString projectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    // The canvas keeps its table: only names it does not have yet go over.
    const bool all = projectID != m_sentFileNamesTo;
    QJsonObject changes;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (all || m_sentFileNames.value(it.key()) != it.value())
            changes.insert(it.key(), it.value());
    m_sentFileNames = names;
    m_sentFileNamesTo = projectID;
    if (changes.isEmpty())
        return;
    executeJS(QStringLiteral("setPageFileNames(%1);")
                  .arg(jsLiteral(QString::fromUtf8(QJsonDocument(changes).toJson(QJsonDocument::Compact)))));
}

void PageOperations::afterPageListChange()
{
    // The canvas gets the names before the menu and the listeners of `pagesChanged` react, so
    // scripts they send arrive after the table.
    sendPageFileNames();
    if (m_host.refreshPageSelectionMenu)
        m_host.refreshPageSelectionMenu();
    Q_EMIT pagesChanged();
}

void PageOperations::projectChanged()
{
    ProjectState *s = state();
    if (s && s->pageData.isEmpty()) {
        // A project always has a page: a fresh one starts with its home page.
        s->pageData = {pageObj::create()};
        s->homePageID = s->currentActivePage = s->pageData.first()->pageId();
    }
    // The active id can name a page that is not in this project's list, so it is replaced before
    // anything below reads it.
    if (s && !getPageObjWithID(s->currentActivePage, s->pageData))
        s->currentActivePage = checkActivePageExists(s->currentActivePage, s->pageData, s->homePageID);
    // The replacement may itself be absent, for instance when the home page id matches no record;
    // the first page is then the last resort.
    if (s && !getPageObjWithID(s->currentActivePage, s->pageData) && !s->pageData.isEmpty())
        s->currentActivePage = s->pageData.first()->pageId();
    m_navigator->resetSearch();
    m_navigator->reloadContent(true, true);
    // Forgetting the recipient makes the next call send the full table for a project with a
    // non-empty id, even if the same project was reloaded.
    m_sentFileNamesTo.clear();
    sendPageFileNames();
    // The page is already in the canvas; its global areas follow its options.
    executeJS(scriptCall(QStringLiteral("activateSitePage"),
                         {jsLiteral(currentActivePage()), QStringLiteral("false")}));
    Q_EMIT pagesChanged();
    Q_EMIT activePageChanged(currentActivePage());
}

bool templateFoldersEmpty(const QString &supportFolder)
{
    for (const char *folder : {"site-templates-core", "site-templates", "templates"}) {
        // Hidden entries are listed, so a lone hidden file makes a folder count as filled; that is
        // also why ".DS_Store" has to be skipped by name. A folder that does not exist lists
        // nothing and counts as empty.
        const QStringList entries = QDir(supportFolder + QLatin1Char('/') + QLatin1String(folder))
                                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &entry : entries)
            if (entry != QLatin1String(".DS_Store"))
                return false;
    }
    return true;
}

// With no templates the flag is cleared here, as the start window follows directly. When the
// chooser opens, the flag stays set, because the page created next or `closePageTemplateWindow`
// still depends on it.
void PageOperations::showTemplateSelectOnStart()
{
    if (!firstPageFlag)
        return;
    if (templateFoldersEmpty(supportFolderPath())) {
        firstPageFlag = false;
        if (m_host.showNewDocStartWindow)
            m_host.showNewDocStartWindow();
        return;
    }
    if (m_host.openNewPageSheet)
        m_host.openNewPageSheet();
}

void PageOperations::closePageTemplateWindow()
{
    if (!firstPageFlag)
        return;
    // Cleared before the window is shown, so a second close finds the flag off and does not open
    // the start window again.
    firstPageFlag = false;
    if (m_host.showNewDocStartWindow)
        m_host.showNewDocStartWindow();
}

void PageOperations::openPageOptions()
{
    const pageObjPtr page = getSelectedPageObj();
    ProjectState *s = state();
    if (!page || !s)
        return;
    // The lookup may have fallen back to the first page; storing its id makes the state name the
    // same page that was found.
    s->currentActivePage = page->pageId();
    if (m_host.showPageOptionsSheet)
        m_host.showPageOptionsSheet();
}

void PageOperations::pageSettingsAction(const QString &pageID, int tag)
{
    // The page is selected first because the actions below take no id and work on the active page.
    // An unknown tag therefore still changes the selection.
    setActiveProjPage(pageID);
    switch (tag) {
    case 1:
        if (m_host.showPageOptionsSheet)
            m_host.showPageOptionsSheet();
        break;
    case 2:
        quickDuplicatePage();
        break;
    case 3:
        if (pageID == homePageID())
            errorAlert(tr("It is not possible to delete the project home page."));
        else
            deletePage();
        break;
    case 4:
        if (isActivePageCodePage()) {
            if (m_host.playSound)
                m_host.playSound(QStringLiteral("Funk"));
        } else {
            executeJS(QStringLiteral(
                "window.webkit.messageHandlers.getPageClasses.postMessage(getPageClasses());"));
        }
        break;
    default:
        break;
    }
}

void PageOperations::createPageTemplate(int tag)
{
    // Set before the script goes out, because the canvas answers with a message later and the
    // choice must be in place by then.
    exportPageTemplate = tag == 1;
    executeJS(QStringLiteral("window.webkit.messageHandlers.getPageClasses.postMessage(getPageClasses());"));
}

QString PageOperations::pageURL(const QString &pageID, const QString &nameOverride) const
{
    const ProjectState *s = state();
    const pageObjPtr page = getPageObjWithID(pageID, pages());
    if (!s || !page)
        return QString();
    QHash<QString, QString> overrides;
    // Null means no override, while an empty but non-null text counts as a typed name and replaces
    // the stored one.
    if (!nameOverride.isNull())
        overrides.insert(pageID, nameOverride);
    const PageFileNames names = PageFileNames::build(pages(), homePageID(), overrides);
    SiteAddressContext site;
    site.homePageID = s->homePageID;
    site.siteWebAddress = s->siteWebAddress;
    site.cleanURL = s->exportSettings.value(QStringLiteral("cleanURL")).deref().toBool();
    // The address of the exported page: its site (lower-case) name.
    return getPagePreviewURL(names.fileName(pageID, PageFileNames::Form::Site), names.suffix(pageID),
                             page->customURL(), pageID, site);
}

void PageOperations::copyPageURL(const QString &pageID)
{
    const QString url = pageURL(pageID);
    if (url.isEmpty())
        return;
    if (m_host.writeToPasteboard)
        m_host.writeToPasteboard(url);
    if (m_host.showSystemNotification)
        m_host.showSystemNotification(tr("Page URL copied to your clipboard."));
}

void PageOperations::excludePage(const QString &pageID)
{
    const pageObjPtr page = getPageObjWithID(pageID, pages());
    if (!page)
        return;
    const bool excluded = !requestFlag(page->excludePage());
    // The record changes before the navigator is told, since the tree row reads the exclusion from
    // the record itself. A page whose flag was off is stored as "1" and the script gets 1.
    page->setExcludePage(excluded ? QStringLiteral("1") : QStringLiteral("0"));
    m_navigator->updatePageData(*page, true);
    executeJS(scriptCall(QStringLiteral("toggleExcludePageFromExport"),
                         {jsLiteral(pageID), QString::number(int(excluded))}));
    setUnsaved();
}

void PageOperations::processToggleGlobalArea(const QString &pageID, const QString &key)
{
    const pageObjPtr page = getPageObjWithID(pageID, pages());
    // The key is used directly as the record's field name, so anything but these two is refused to
    // keep other fields from being overwritten with "0" or "1".
    if (!page || (key != QLatin1String("showNav") && key != QLatin1String("showFooter")))
        return;
    const bool on = !requestFlag(page->value(key));
    page->setValue(key, on ? QStringLiteral("1") : QStringLiteral("0"));
    executeJS(
        scriptCall(QStringLiteral("setPageOption"), {jsLiteral(pageID), jsLiteral(key), QStringLiteral("''"),
                                                     QString::number(int(on)), QStringLiteral("true")}));
    setUnsaved();
    refreshThumb(pageID);
}

} // namespace zunds
