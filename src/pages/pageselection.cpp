// Switching between pages, the default page of a fresh project, the page
// list of older projects, and duplication.
#include "pages/pageoperations.h"

#include "canvas/scriptview.h"

#include "classes/classsystemhooks.h"
#include "code/codepagehooks.h"
#include "interactions/interactionhooks.h"
#include "model/freenames.h"
#include "model/identifiers.h"
#include "model/text/jsliteral.h"
#include "pages/pagegroups.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pagescripts.h"
#include "preview/previewhooks.h"

#include <QPointer>
#include <QTimer>

namespace zunds {

// Falls back to the home page when the id is unknown, and does nothing if that is missing too.
// updatePageSelection() is stricter and ignores an unknown id.
void PageOperations::setActiveProjPage(const QString &pageID)
{
    const QList<pageObjPtr> list = pages();
    int position = pageIndexOfID(pageID, list);
    if (position < 0)
        position = pageIndexOfID(homePageID(), list);
    if (position < 0)
        return;
    processSelectingPage(position);
}

void PageOperations::updatePageSelection(const QString &pageID)
{
    // Only a page that exists becomes the active one: an unknown id would
    // leave every later lookup on the first page.
    ProjectState *s = state();
    const int position = s ? pageIndexOfID(pageID, s->pageData) : -1;
    if (position < 0)
        return;
    processSelectingPage(position);
    previewHooks().loadCurrentPreviewPage();
}

// The common end of every page switch in this code. The position is clamped into the list, so one
// that is too large shows the last page; the project state, undo manager, canvas, code editor and
// navigator then follow in that order.
void PageOperations::processSelectingPage(int position)
{
    ProjectState *s = state();
    if (!s)
        return;
    // Must come before the clamp: with an empty list the upper bound would be -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (s->pageData.isEmpty()) {
        errorAlert(tr("Stage 4 Error! Page Array Empty, original array count %1.").arg(s->pageData.size()));
        return;
    }
    const pageObjPtr page = s->pageData.at(std::clamp(position, 0, int(s->pageData.size()) - 1));
    const QString id = page->pageId();
    // The outgoing undo manager is stored before `currentActivePage` changes, and the one for the
    // new id is set after it. Swapping these steps would mix up the two pages' undo histories.
    if (m_host.storeUndoManager)
        m_host.storeUndoManager();
    s->currentActivePage = id;
    if (m_host.setNewUndoManager)
        m_host.setNewUndoManager(id);
    const bool restoring = m_host.projectRestoring && m_host.projectRestoring();
    // One script: the page shows, then its layers are posted.
    executeJS(scriptCall(QStringLiteral("activateSitePage"),
                         {jsLiteral(id), restoring ? QStringLiteral("false") : QStringLiteral("true")}) +
              QStringLiteral("populateLayerTree(true);"));
    codePageHooks().refreshCodeEditorFeed();
    const bool isCode = page->type() == QLatin1String("code");
    const bool edited = m_host.editedExternally && m_host.editedExternally();
    // The last argument is false only while a project is being restored that was not edited
    // externally; in the other cases it is true.
    codePageHooks().toggleActivePageType(id, isCode, !restoring || edited);
    m_navigator->setActivePage();
    codePageHooks().toggleUsedCodeBtn();
    // Sent last, so a listener already finds the new page in the project state and the navigator.
    Q_EMIT activePageChanged(id);
}

// One step through the page list; a beep at either end.
static void stepPage(PageOperations &pages, int delta, const std::function<void(const QString &)> &run,
                     const std::function<void(const QString &)> &sound)
{
    // Asks the canvas to switch instead of changing the state here. With three pages and the last
    // one active, a step of 1 gives 3, which is outside 0 to 2, so only the sound plays. An active
    // page that is not in the list ends the step silently.
    const QList<pageObjPtr> list = pages.pages();
    const int position = pageIndexOfID(pages.currentActivePage(), list);
    if (position < 0)
        return;
    const int next = position + delta;
    if (next < 0 || next >= list.size()) {
        if (sound)
            sound(QStringLiteral("Funk"));
        return;
    }
    run(QStringLiteral("activatePageWithID(%1)").arg(jsLiteral(list.at(next)->pageId())));
}

void PageOperations::prevPage()
{
    // The thumbnail is taken before the step, while the page being left is still the active one.
    refreshThumb(currentActivePage());
    stepPage(
        *this, -1, [this](const QString &script) { executeJS(script); }, m_host.playSound);
}

void PageOperations::nextPage()
{
    refreshThumb(currentActivePage());
    stepPage(
        *this, 1, [this](const QString &script) { executeJS(script); }, m_host.playSound);
}

// Resets the project to one new page. Groups and order are emptied along with the list, as they
// would otherwise still describe the old pages, and the list is filled before position 0 is
// selected.
void PageOperations::refreshPageMenu()
{
    ProjectState *s = state();
    if (!s)
        return;
    s->pageData = {pageObj::create()};
    lastSettingsTab = 0;
    s->pageGroups = archive::Value::array(QStringLiteral("NSMutableArray"));
    s->pageOrder = archive::Value::array(QStringLiteral("NSMutableArray"));
    m_navigator->reloadContent(true, false);
    processSelectingPage(0);
    afterPageListChange();
    interactionHooks().populateMasterPageMenu();
}

void PageOperations::activateIndexPage()
{
    ProjectState *s = state();
    if (!s)
        return;
    s->currentActivePage = QStringLiteral("1");
    // When no page has the id "1" the search gives -1, which becomes 0, so the first page is shown
    // and processSelectingPage() stores its real id.
    const int position = pageIndexOfID(QStringLiteral("1"), s->pageData);
    processSelectingPage(std::max(position, 0));
}

void PageOperations::triggerPopulatePageMenuForOldProjects(const QString &oldPageData)
{
    if (oldPageData.isEmpty())
        return;
    executeJS(QStringLiteral("UPTD(%1);").arg(jsLiteral(oldPageData)));
    // With `this` as context the timer does not fire once the object is gone. The canvas's
    // callback has no such tie, so it holds a QPointer and checks it.
    QTimer::singleShot(12, this, [this] {
        // The page reports each page while PPM runs; the home page is shown
        // once those reports are in (a page posts before the answer to the
        // script that made it arrives).
        ScriptView *canvas = m_host.projectCanvas && m_host.activeProjectID
                                 ? m_host.projectCanvas(m_host.activeProjectID())
                                 : nullptr;
        if (!canvas) {
            executeJS(QStringLiteral("PPM();"));
            activateIndexPage();
            return;
        }
        QPointer<PageOperations> self(this);
        canvas->evaluate(QStringLiteral("PPM();true"), [self](const QVariant &) {
            if (self)
                self->activateIndexPage();
        });
    });
}

// --- duplication ---

QString PageOperations::processDuplicatePage(const pageObj &source)
{
    const ProjectState *s = state();
    if (!s)
        return QString();
    const QString name = getNextAvailablePageName(source.name(), pageNames(pages()));
    const QString pageID = generateUniquePageID(pages());
    processCreateNewPage(duplicatePageRequest(source, name, pageID, s->frameworkVersion));
    return pageID;
}

void PageOperations::quickDuplicatePage()
{
    if (const pageObjPtr page = getSelectedPageObj())
        processDuplicatePage(*page);
}

std::optional<QString> PageOperations::duplicatePageWithID(const QString &pageID)
{
    const pageObjPtr page = getPageObjWithID(pageID, pages());
    if (!page)
        return std::nullopt;
    return processDuplicatePage(*page);
}

void PageOperations::duplicateNextBatchPage()
{
    if (batchDuplicatePageArray.isEmpty())
        return;
    const pageObjPtr page = getPageObjWithID(batchDuplicatePageArray.first(), pages());
    if (!page)
        return;
    // The id leaves the queue before the page is made, so a call that arrives during creation
    // takes the next id and not this one again.
    batchDuplicatePageArray.removeFirst();
    processDuplicatePage(*page);
}

} // namespace zunds
