// Page creation in two phases: a request is checked and handed to the canvas;
// the canvas's "page" report makes the record.
#include "pages/pageoperations.h"

#include "canvas/notificationbus.h"
#include "classes/classsystemhooks.h"
#include "code/codepagehooks.h"
#include "inspector/inspectorhooks.h"
#include "interactions/interactionhooks.h"
#include "model/identifiers.h"
#include "model/recordimages.h"
#include "model/text/jsliteral.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pagescripts.h"
#include "pages/pagetemplatesource.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPages, "zunds.pages")

namespace zunds {

namespace {

// Pages store flags as the texts "1" and "0", while requests hold ints and canvas reports may hold
// other types. An absent key becomes "0".
QString flagText(const QVariant &value)
{
    return requestFlag(value) ? QStringLiteral("1") : QStringLiteral("0");
}

// Page ids are handled as texts, but a number may arrive as a double. Going through qint64 writes
// 12.0 as "12" and avoids the exponent form that large doubles can get; a fraction is cut off.
QString textOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return QString::number(qint64(value.toDouble()));
    return value.toString();
}

QString js(const QString &text)
{
    return jsLiteral(text);
}

// A request flag as the page's "1"/"0" text argument.
QString flag(const NewPageRequest &request, const char *key)
{
    return jsLiteral(flagText(request.value(QLatin1String(key))));
}

// The picture is converted once, on first use, and later pages share the same bytes.
QByteArray newPageThumbnail()
{
    static const QByteArray jpeg = jpegDataFromImageValue(
        QVariant::fromValue(applicationImage(QStringLiteral("empty-page-template"))), 100);
    return jpeg;
}

} // namespace

// First phase: the checks must pass before the create script is sent, then Type picks the branch.
// Settings and attachments, which pageAdded does not read from the canvas's report, wait in
// members until it runs. These are single slots, so a second request overwrites what the first one
// left. A refusal is not returned to the caller, which is why addNewPageWithMCP tests names
// beforehand.
void PageOperations::processCreateNewPage(const NewPageRequest &request)
{
    ProjectState *s = state();
    if (!s)
        return;
    ScriptBatch batch(*this);
    // An empty optional tells pageAdded that no copy-kind request is pending. It must be cleared
    // here because the template branch never sets it, and settings of an earlier copy would
    // otherwise land on the new page.
    m_pendingPageSettings.reset();
    refreshThumb(currentActivePage());

    // The title goes to the page as typed (scripts get it through jsLiteral);
    // the name is its file-safe form.
    const QString title = request.value(QStringLiteral("Name")).toString();
    const QString name = checkPageName(title);
    const QString path = request.value(QStringLiteral("Path")).toString();
    m_pendingPageBody = activateTemplateAssetPath(request.value(QStringLiteral("Data")).toString(), path);
    const QString classBG = request.value(QStringLiteral("classDataBG")).toString();
    // The same background in two forms: after the placeholder, "bg.png" becomes "assets/bg.png"
    // below the template's folder for the canvas, and "img/bg.png" for the export.
    const QString bgCanvas = activateTemplateAssetPath(classBG, path);
    QString bgExport = classBG;
    bgExport.replace(QStringLiteral("<templateAssetPath>"), QStringLiteral("img/"));

    const QString pageID = request.value(QStringLiteral("pageID")).toString();
    if (pageID.isEmpty())
        return;
    if (!isValidPageID(pageID)) {
        qCWarning(lcPages) << "A page request with the id" << pageID << "was ignored";
        return;
    }
    m_pendingAttachments = request.value(QStringLiteral("attachments")).toList();

    const QStringList names = pageNames(pages());
    // The first page may stay unnamed, since createNewFirstPage is sent neither name nor title.
    if (!firstPageFlag && name.isEmpty()) {
        errorAlert(tr("Please enter a page name."));
        return;
    }
    if (pageNameTaken(name, names)) {
        errorAlert(
            tr("A page with the name (%1) already exists in this project. Please specify a unique name.")
                .arg(name));
        return;
    }
    // Only the whole name counts, in any letter case: "INDEX" is refused, "index2" is not.
    if (name.toLower() == QLatin1String("index")) {
        errorAlert(
            tr("Index may not be assigned as a page name via the page settings. If you would like to set "
               "a different home page for your site, that can be done via project settings."));
        return;
    }

    if (requestFlag(request.value(QStringLiteral("Type")))) {
        createFromTemplate(request, name, title, m_pendingPageBody, bgExport, bgCanvas);
    } else {
        // Attachments join the settings under the page's own key, so pageAdded can write the whole
        // map with setValue. Filling the member also marks the request as copy kind, which affects
        // where the page is inserted.
        QVariantMap pending;
        for (const QString &key : pendingPageSettingKeys())
            pending.insert(key, request.value(key).toString());
        pending.insert(QStringLiteral("pageAttachments"), m_pendingAttachments);
        m_pendingPageSettings = pending;
        QString source = request.value(QStringLiteral("Data")).toString();
        // Data is the id of the page to copy. An id that no page has falls back to "empty", so the
        // canvas is not asked to copy an unknown page.
        if (source != QLatin1String("empty") && !getPageObjWithID(source, pages()))
            source = QStringLiteral("empty");
        const bool isCode = requestFlag(request.value(QStringLiteral("isCode")));
        const QString empty = QStringLiteral("''");
        // Arguments go by position and must match the createNewPage call in createFromTemplate.
        // The three empty texts stand where that call sends the export background, the canvas
        // background and the migrate flag; the thirteenth argument is true here and false there.
        executeJS(scriptCall(QStringLiteral("createNewPage"),
                             {js(name), js(title), flag(request, "Nav"), flag(request, "Footer"),
                              flag(request, "Link"), flag(request, "ScrollTo"), flag(request, "ViewPort"),
                              flag(request, "AllowZoom"), js(source), empty, empty, empty,
                              QStringLiteral("true"), js(s->frameworkVersion), js(pageID),
                              js(isCode ? QStringLiteral("code") : QStringLiteral("standard")),
                              js(pageFileSuffix(request.value(QStringLiteral("pageSuffix")).toString()))}));
    }
    inspectorHooks().setAllTextDataFeed();
    if (m_host.closeNewPageSheet)
        m_host.closeNewPageSheet();
    setUnsaved();
    executeJS(QStringLiteral("setCanvasZoneSizes();"));
}

// Template branch, also used for the built-in empty and code pages. For a new project's first page
// the content is replaced through createNewFirstPage, and the code after the firstPageFlag test
// updates the existing record. For other pages the record is left to pageAdded.
void PageOperations::createFromTemplate(const NewPageRequest &request, const QString &name,
                                        const QString &title, const QString &body, const QString &bgExport,
                                        const QString &bgCanvas)
{
    ProjectState *s = state();
    const bool isCode = requestFlag(request.value(QStringLiteral("isCode")));
    const QString type = isCode ? QStringLiteral("code") : QStringLiteral("standard");
    QString pageBody = body;
    if (pageBody != QLatin1String("empty"))
        pageTemplateSource().mergeTemplateResources(request, pageBody, !isCode);
    // Stored again after the merge, so the member holds the same text that is sent to the canvas.
    m_pendingPageBody = pageBody;
    const QString migrate =
        requestFlag(request.value(QStringLiteral("migrateHTML"))) ? QStringLiteral("1") : QStringLiteral("0");
    const QString framework = request.value(QStringLiteral("framework")).toString();
    if (firstPageFlag) {
        executeJS(scriptCall(QStringLiteral("createNewFirstPage"), {js(pageBody), js(bgExport), js(bgCanvas),
                                                                    js(migrate), js(framework), js(type)}));
    } else {
        executeJS(scriptCall(QStringLiteral("createNewPage"),
                             {js(name), js(title), flag(request, "Nav"), flag(request, "Footer"),
                              flag(request, "Link"), flag(request, "ScrollTo"), flag(request, "ViewPort"),
                              flag(request, "AllowZoom"), js(pageBody), js(bgExport), js(bgCanvas),
                              js(migrate), QStringLiteral("false"), js(framework),
                              js(request.value(QStringLiteral("pageID")).toString()), js(type),
                              js(pageFileSuffix(request.value(QStringLiteral("pageSuffix")).toString()))}));
    }
    executeJS(QStringLiteral("SPTSS();"));
    executeJS(QStringLiteral("setUpCustomFesksInPageTemplate();"));
    if (!firstPageFlag)
        return;
    // The first page of a new project replaces the default page's content.
    firstPageFlag = false;
    if (!startWindowSuppressed && m_host.showNewDocStartWindow)
        m_host.showNewDocStartWindow();
    // Suppression lasts for one first page: it is reset whether or not the window was shown.
    startWindowSuppressed = false;
    const QList<pageObjPtr> list = pages();
    if (list.isEmpty() || !s)
        return;
    // pageAdded does not set attachments, type or code on an existing page "1", so they are
    // written to the record here.
    const pageObjPtr first = list.first();
    if (!m_pendingAttachments.isEmpty())
        first->setPageAttachments(m_pendingAttachments);
    if (isCode) {
        first->setType(QStringLiteral("code"));
        first->setPageCode(codePageStarterText());
        codePageHooks().toggleActivePageType(first->pageId(), true, true);
        codePageHooks().toggleUsedCodeBtn();
    }
    if (pageBody != QLatin1String("empty"))
        refreshThumb(currentActivePage());
}

void PageOperations::programicallyAddPage(const QString &name)
{
    const ProjectState *s = state();
    if (!s)
        return;
    // The id must be new among the present pages, since pageAdded makes no record for an id that
    // already has one.
    processCreateNewPage(
        programmaticPageRequest(name, generateUniquePageID(pages()), s->frameworkVersion, s->defaultPageExt));
}

// Creates a page for a bridge caller, who is answered at once on an error, otherwise when
// pageAdded has made the record or when the timer runs out. The name tests repeat those of
// processCreateNewPage because that method only alerts the user and would leave the caller waiting
// for the timeout.
void PageOperations::addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> reply,
                                       bool codeAsIs)
{
    const ProjectState *s = state();
    const QString pageID = generateUniquePageID(pages());
    // Captures reply by reference, so it must not be called after reply has been moved into the
    // wait below.
    auto answer = [&](const QString &name, const QString &error) {
        if (reply)
            reply(QJsonObject{{QStringLiteral("ok"), false},
                              {QStringLiteral("pageID"), pageID},
                              {QStringLiteral("action"), QStringLiteral("create")},
                              {QStringLiteral("error"), error},
                              {QStringLiteral("name"), name}});
    };
    if (!s) {
        answer(QString(), tr("No project is open."));
        return;
    }
    QString error;
    const auto input =
        bridgePageRequest(body, pageID, s->frameworkVersion, codePageStarterText(), codeAsIs, &error);
    if (!input) {
        answer(checkPageName(body.value(QStringLiteral("name")).toString()), error);
        return;
    }
    qCInfo(lcPages).noquote() << "Create Page with Name" << input->name;
    if (input->name.toLower() == QLatin1String("index")) {
        answer(input->name, QStringLiteral("Not allowed"));
        return;
    }
    if (pageNameTaken(input->name, pageNames(pages()))) {
        answer(input->name, QStringLiteral("Already used"));
        return;
    }
    if (input->name.isEmpty()) {
        answer(input->name, tr("A page name is required."));
        return;
    }
    auto wait = std::make_shared<BridgeWait>();
    wait->reply = std::move(reply);
    wait->success = QJsonObject{{QStringLiteral("ok"), true},
                                {QStringLiteral("pageID"), pageID},
                                {QStringLiteral("action"), QStringLiteral("create")},
                                {QStringLiteral("message"), QStringLiteral("Page created")},
                                {QStringLiteral("name"), input->name}};
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    wait->timer = timer;
    // The wait is registered and its timer started before the request runs, so a report that
    // arrives during processCreateNewPage already finds it.
    m_bridgeWaits.insert(pageID, wait);
    // A timeout does not cancel the request: a late report still creates the page, and its
    // finishBridgeCreate then finds no wait to answer.
    connect(timer, &QTimer::timeout, this, [this, pageID, name = input->name] {
        finishBridgeCreate(pageID,
                           QJsonObject{{QStringLiteral("ok"), false},
                                       {QStringLiteral("pageID"), pageID},
                                       {QStringLiteral("action"), QStringLiteral("create")},
                                       {QStringLiteral("error"),
                                        QStringLiteral("Timed out creating page; it may still be created")},
                                       {QStringLiteral("name"), name}});
    });
    timer->start(bridgeCreateTimeoutMs);
    processCreateNewPage(input->request);
}

// Taking the wait out of the map first makes the answer happen once, whether the report or the
// timeout comes first. An empty reply stands for success and sends the answer prepared in
// addNewPageWithMCP. Pages not made through the bridge have no wait, so nothing happens for them.
void PageOperations::finishBridgeCreate(const QString &pageID, const QJsonObject &reply)
{
    const std::shared_ptr<BridgeWait> wait = m_bridgeWaits.take(pageID);
    if (!wait)
        return;
    // This may run inside the timer's own timeout signal, where deleting the sender at once would
    // be an error.
    if (wait->timer)
        wait->timer->deleteLater();
    if (wait->reply)
        wait->reply(reply.isEmpty() ? wait->success : reply);
}

void PageOperations::pageActions(const QVariant &message)
{
    const QVariantMap m = message.toMap();
    const QString action = m.value(QStringLiteral("action")).toString();
    if (action == QLatin1String("add") || action == QLatin1String("add-old"))
        pageAdded(m, action == QLatin1String("add-old"));
    else if (action == QLatin1String("delete"))
        pageDeleted(m);
    // Posted for every message, even when the action matches none of the above.
    NotificationBus::instance().post(QStringLiteral("populateInteractionPageMenu"));
}

// Second phase: an existing page "1" only has its areas and old-project texts updated, any other
// known id is ignored as a repeated report, and a new id gets a record. The first and last cases
// share the tail, which reloads the navigator, activates the page, clears the pending members and
// answers a waiting bridge caller.
void PageOperations::pageAdded(const QVariantMap &m, bool oldProject)
{
    ScriptBatch batch(*this);
    codePageHooks().resetCodeEditorFeed();
    ProjectState *s = state();
    const QString pageID = textOf(m.value(QStringLiteral("pageID")));
    if (!s || !isValidPageID(pageID)) {
        qCWarning(lcPages) << "A page report without a valid page id was ignored";
        return;
    }
    QString title = m.value(QStringLiteral("title")).toString();
    if (oldProject && oldProjectPageTitle)
        title = *oldProjectPageTitle;
    const pageObjPtr existing = getPageObjWithID(pageID, s->pageData);
    if (pageID == QLatin1String("1") && existing) {
        // The first page's record exists from the start: only its areas follow.
        refreshThumb(currentActivePage());
        if (const pageObjPtr active = getSelectedPageObj()) {
            active->setShowNav(flagText(m.value(QStringLiteral("nav"))));
            active->setShowFooter(flagText(m.value(QStringLiteral("footer"))));
            if (oldProject && oldProjectKeyWords)
                active->setKeywords(*oldProjectKeyWords);
            if (oldProject && oldProjectDescription)
                active->setPageDescription(*oldProjectDescription);
        }
    } else if (existing) {
        qCWarning(lcPages) << "A second report of page" << pageID << "was ignored";
        return;
    } else {
        // Replaces the reported title and oldProjectPageTitle alike, but only for new records.
        if (s->projectCMS == QLatin1String("wordpress"))
            title = QStringLiteral("%WP_title%");
        const pageObjPtr page = pageObj::create();
        const bool isCode = m.value(QStringLiteral("type")).toString() == QLatin1String("code");
        page->setThumbData(newPageThumbnail());
        page->setName(checkPageName(m.value(QStringLiteral("name")).toString()));
        page->setType(isCode ? QStringLiteral("code") : QStringLiteral("standard"));
        page->setTitle(title);
        page->setPageId(pageID);
        page->setShowNav(flagText(m.value(QStringLiteral("nav"))));
        page->setShowFooter(flagText(m.value(QStringLiteral("footer"))));
        page->setNavLink(flagText(m.value(QStringLiteral("nav-link"))));
        page->setScrollToTop(flagText(m.value(QStringLiteral("scroll"))));
        page->setViewPortFixed(flagText(m.value(QStringLiteral("fixed-viewport"))));
        page->setAllowZoom(flagText(m.value(QStringLiteral("zoom"))));
        page->setPageLang(s->projectLang.isEmpty() ? QStringLiteral("Default") : s->projectLang);
        page->setPageAttachments(m_pendingAttachments);
        page->setPageSuffix(pageFileSuffix(m.value(QStringLiteral("pageSuffix")).toString()));
        if (isCode)
            page->setPageCode(codePageStarterText());
        // Runs after the starter text is set, so the request's pageCode wins, even when empty. A
        // template request has no pending settings and keeps the starter. Old-project keywords and
        // description follow and override both.
        if (m_pendingPageSettings)
            for (auto it = m_pendingPageSettings->cbegin(); it != m_pendingPageSettings->cend(); ++it)
                page->setValue(it.key(), it.value());
        if (oldProject && oldProjectKeyWords)
            page->setKeywords(*oldProjectKeyWords);
        if (oldProject && oldProjectDescription)
            page->setPageDescription(*oldProjectDescription);
        // Copy-kind pages go behind the selected one: with index 2 selected, the new page gets
        // index 3. Template pages, and any page added while there is search text, go to the end.
        // The search text is read here, so this must stay before resetSearch.
        if (!m_pendingPageSettings || !m_navigator->searchText().isEmpty())
            s->pageData.append(page);
        else
            s->pageData.insert(getSelectedPageIdx() + 1, page);
        m_navigator->newPageAdded(*page);
        interactionHooks().populateMasterPageMenu();
    }
    if (oldProject)
        m_oldProjectThumbQueue.append(pageID);
    m_navigator->resetSearch();
    m_navigator->reloadContent(true, false);
    setActiveProjPage(pageID);
    refreshThumb(pageID);
    // Both slots must be empty before duplicateNextBatchPage is called below, so that nothing of
    // this page is left when the next request fills them.
    m_pendingPageSettings.reset();
    m_pendingAttachments.clear();
    afterPageListChange();
    classSystemHooks().calculateAllClassUsage();
    finishBridgeCreate(pageID, {});
    // A batch advances by one page per report, so the next copy starts only when this one has its
    // record.
    if (!batchDuplicatePageArray.isEmpty())
        duplicateNextBatchPage();
}

} // namespace zunds
