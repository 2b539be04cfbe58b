// The pages clipboard wired to the document window: the navigator's Copy and
// Paste, the active canvas, the open projects and the merge of the canvas
// clipboard.
#include "app/ui/wirepagesclipboard.h"

#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireclipboard.h"
#include "canvas/scriptview.h"
#include "classes/classsystemhooks.h"
#include "model/project/projectstate.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/pagesclipboard.h"
#include "pages/ui/pagenavigator.h"
#include "platform/datapasteboard.h"

#include <algorithm>

namespace zunds {

namespace {

// Gives the pages clipboard what it needs from a window as a set of host functions, and keeps it
// alive in a named child object of that window. wirePagesClipboard builds those functions, hands
// them over and gives the page navigator its copy and paste actions. From then on both commands
// find the clipboard through the window by that child's name, so they do nothing before the wiring
// is done. Copy sends the navigator's selection to the clipboard, while paste leaves the work to
// the clipboard itself.
struct PagesClipboardWiring : QObject
{
    std::unique_ptr<PagesClipboard> clipboard;
};

PagesClipboardWiring *pagesClipboardWiring(mainAppWindow &window)
{
    // The struct has no Q_OBJECT, so a search by type alone would match other children; the object
    // name picks out the wiring.
    return window.findChild<PagesClipboardWiring *>(QStringLiteral("pagesClipboardWiring"),
                                                    Qt::FindDirectChildrenOnly);
}

} // namespace

void wirePagesClipboard(mainAppWindow &window)
{
    if (pagesClipboardWiring(window))
        return;
    auto *wiring = new PagesClipboardWiring;
    wiring->setObjectName(QStringLiteral("pagesClipboardWiring"));
    wiring->setParent(&window);
    mainAppWindow *w = &window;
    ZundsDocument *doc = &window.document();
    ProjectTabs *tabs = &window.projectTabs();
    PagesClipboard::Host h;
    h.activeProjectID = [doc] { return doc->activeOpenProjectID(); };
    // With no active project, or one without a canvas, done still runs, with an invalid QVariant,
    // so the caller is not left waiting for an answer.
    h.evaluate = [doc](const QString &script, std::function<void(const QVariant &)> done) {
        const ZundsDocument::OpenProject *project = doc->project(doc->activeOpenProjectID());
        if (project && project->canvas)
            project->canvas->evaluate(script, std::move(done));
        else
            done(QVariant());
    };
    h.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    h.copySource = [w] { return activeClipboardSource(*w); };
    h.merge = objectPasteMergeHost(window);
    // nullopt means the tabs have no such project; an empty list means the project is there but
    // its pages have no attachment paths.
    h.openProjectAttachmentPaths = [tabs](const QString &id) -> std::optional<QStringList> {
        ProjectState *state = tabs->projectState(id);
        if (!state)
            return std::nullopt;
        QStringList paths;
        for (const pageObjPtr &page : state->pageData)
            if (page)
                for (const QVariant &a : page->pageAttachments())
                    paths << a.toMap().value(QStringLiteral("Path")).toString();
        paths.removeAll(QString());
        return paths;
    };
    h.errorAlert = [doc](const QString &message) { doc->fileErrorAlert(message); };
    h.calculateAllClassUsage = [] { classSystemHooks().calculateAllClassUsage(); };
    h.pasteboard = &DataPasteboard::instance();
    wiring->clipboard = std::make_unique<PagesClipboard>(documentPageOperations(window.document()), std::move(h));

    // The navigator must already exist when this runs, as its two actions are set only here.
    if (auto *navigator = window.findChild<pageNavigator *>()) {
        navigator->copyPages = [w] { copySelectedPages(*w); };
        navigator->pastePages = [w] { pastePagesIntoActiveProject(*w); };
    }
}

PagesClipboard *pagesClipboard(mainAppWindow &window)
{
    PagesClipboardWiring *wiring = pagesClipboardWiring(window);
    return wiring ? wiring->clipboard.get() : nullptr;
}

void copySelectedPages(mainAppWindow &window)
{
    PagesClipboard *clipboard = pagesClipboard(window);
    if (!clipboard)
        return;
    PageNavigatorModel &model = documentPageOperations(window.document()).navigator();
    QStringList ids = model.selectedIDs();
    // Puts the selection in row order: pages picked at row 4 and then row 1 are copied as 1, 4.
    std::stable_sort(ids.begin(), ids.end(), [&model](const QString &a, const QString &b) {
        return model.indexPathForItemWithID(a) < model.indexPathForItemWithID(b);
    });
    clipboard->copy(ids);
}

void pastePagesIntoActiveProject(mainAppWindow &window)
{
    if (PagesClipboard *clipboard = pagesClipboard(window))
        clipboard->paste();
}

} // namespace zunds
