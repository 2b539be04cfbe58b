/*
 * Answers the automation bridge's page requests by forwarding them to the page and inspector
 * hooks, and runs its scripts in a project's canvas. An empty project ID or the active one means
 * the live canvas; other IDs are looked up in the open-project cache. canvasOf makes that choice
 * for both editMapCanvas and evaluateInCanvas, so the two agree on which view a project has.
 */
#include "app/document/bridgepages.h"

#include "app/tabs/projecttabs.h"
#include "canvas/scriptview.h"
#include "inspector/inspectorhooks.h"
#include "model/cache/projectsnapshot.h"
#include "pages/pagehooks.h"

#include <QPointer>

namespace zunds {

// An unknown project gives nullopt, while a known project without pages gives an empty list. Null
// entries are skipped, so an index here need not match one in pageData.
std::optional<QList<QVariantMap>> DocumentBridgePages::pageList(const QString &projectID) const
{
    const ProjectState *state = m_tabs.projectState(projectID);
    if (!state)
        return std::nullopt;
    QList<QVariantMap> pages;
    for (const pageObjPtr &page : state->pageData) {
        if (page)
            pages.append(getDictionary(*page, page->codingKeys()));
    }
    return pages;
}

QString DocumentBridgePages::activePageID() const
{
    return pageHooks().activePageID();
}

void DocumentBridgePages::setActiveProjPage(const QString &pageID)
{
    pageHooks().setActiveProjPage(pageID);
}

void DocumentBridgePages::addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> done)
{
    // The new page is made by the canvas: a project that has just been created
    // or opened gets it once its page has loaded and shows its content.
    if (!m_whenActiveProjectReady || m_tabs.activeOpenProjectID().isEmpty()) {
        pageHooks().addNewPageWithMCP(body, std::move(done));
        return;
    }
    // The wait may answer after this method has returned, so the lambda owns its copies of the
    // request and the callback.
    m_whenActiveProjectReady(m_tabs.activeOpenProjectID(), [body, done = std::move(done)](bool ready) {
        if (ready) {
            pageHooks().addNewPageWithMCP(body, done);
            return;
        }
        done(QJsonObject{{QStringLiteral("ok"), false},
                         {QStringLiteral("action"), QStringLiteral("create")},
                         {QStringLiteral("error"),
                          QStringLiteral("The project's canvas did not load; no page was created")}});
    });
}

std::optional<QString> DocumentBridgePages::duplicatePageWithID(const QString &pageID)
{
    return pageHooks().duplicatePageWithID(pageID);
}

bool DocumentBridgePages::updatePageInfoForID(const QString &pageID, const QVariantMap &values,
                                              const QString &projectID)
{
    return pageHooks().updatePageInfoForID(pageID, values, projectID);
}

std::optional<QVariantMap> DocumentBridgePages::currentSelection() const
{
    const QVariantMap selection = inspectorHooks().currentSelection();
    // The inspector reports no selection as an empty map; callers here expect nullopt for it.
    return selection.isEmpty() ? std::nullopt : std::optional(selection);
}

// Writes codePage on both paths, even when the returned view is null.
ScriptView *DocumentBridgePages::canvasOf(const QString &projectID, bool *codePage) const
{
    if (projectID.isEmpty() || projectID == m_tabs.activeOpenProjectID()) {
        *codePage = pageHooks().isActivePageCodePage();
        return m_activeCanvas ? m_activeCanvas() : nullptr;
    }
    ProjectSnapshot *snapshot = m_tabs.cache().getCachedProjectWithID(projectID);
    *codePage = snapshot && snapshot->session.isCodePage;
    return snapshot ? snapshot->webview : nullptr;
}

BridgePageHost::Canvas DocumentBridgePages::editMapCanvas(const QString &projectID) const
{
    // Checked before canvasOf, which returns null for an uncached project too and would make it
    // look like Missing.
    if (!projectID.isEmpty() && projectID != m_tabs.activeOpenProjectID() &&
        !m_tabs.cache().getCachedProjectWithID(projectID))
        return Canvas::NoProject;
    bool codePage = false;
    ScriptView *view = canvasOf(projectID, &codePage);
    // The code page answer wins over the view, so a code page with a live view is still not Ready.
    if (codePage)
        return Canvas::CodePage;
    return view ? Canvas::Ready : Canvas::Missing;
}

void DocumentBridgePages::evaluateInCanvas(const QString &projectID, const QString &script,
                                           std::function<void(const QVariant &, const QString &)> done)
{
    bool codePage = false;
    ScriptView *view = canvasOf(projectID, &codePage);
    if (!view) {
        done({}, QStringLiteral("Canvas web view unavailable"));
        return;
    }
    // Success is judged by the value alone, so a script must produce a valid QVariant to be
    // reported as having run.
    view->evaluate(script, [done](const QVariant &value) {
        // A script that threw answers with no value at all.
        if (!value.isValid())
            done({}, QStringLiteral("JavaScript error"));
        else
            done(value, QString());
    });
}

} // namespace zunds
