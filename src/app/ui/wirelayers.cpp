// The layer tree in the document window: the pane in the left sidebar and
// its page menu over the document's pages.
#include "app/ui/wirelayers.h"

#include "app/document/wirelayers.h"
#include "app/document/wirepages.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "canvas/find/findandreplace.h"
#include "canvas/find/ui/findandreplacewindow.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/ui/layertreepane.h"
#include "canvas/layertree/ui/layertreeview.h"
#include "platform/ui/webcanvasview.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "platform/preferences.h"
#include "preview/previewhooks.h"
#include "app/document/canvasactions.h"
#include "app/ui/wiresections.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "sections/sectiondocument.h"
#include "sections/sectionsave.h"

#include <QPointer>

namespace zunds {

namespace {

Preferences &layerPreferences()
{
    static Preferences prefs;
    return prefs;
}

} // namespace

void setUpLayersUI(mainAppWindow &window)
{
    QWidget *paneHost = window.shell()->leftSidebar()->pane(QStringLiteral("layers"));
    if (!paneHost)
        return;
    LayerTreeController &tree = documentLayerTree(window.document());
    PageOperations *pages = &documentPageOperations(window.document());

    layerTreePane::PageSource source;
    source.roots = [pages] { return pages->navigator().roots(); };
    source.homePageID = [pages] { return pages->homePageID(); };
    source.activePageID = [pages] { return pages->currentActivePage(); };
    source.activePageName = [pages] {
        const pageObjPtr page = pages->getSelectedPageObj();
        return page ? page->name() : QString();
    };
    source.pageCount = [pages] { return int(pages->pages().size()); };
    source.selectPage = [pages](const QString &pageID) {
        const QList<pageObjPtr> list = pages->pages();
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i)->pageId() == pageID) {
                // The page being left gets a fresh thumbnail; the preview
                // follows the page chosen.
                previewHooks().refreshThumbJS(pages->currentActivePage());
                pages->processSelectingPage(i);
                previewHooks().loadCurrentPreviewPage();
                return;
            }
        }
    };

    auto *pane = new layerTreePane(tree, layerPreferences(), std::move(source), paneHost);
    window.shell()->leftSidebar()->setPaneContent(QStringLiteral("layers"), pane);
    QPointer<layerTreePane> guarded(pane);
    auto refresh = [guarded] {
        if (guarded)
            guarded->refreshPageSelectionMenu();
    };
    QObject::connect(pages, &PageOperations::pagesChanged, pane, refresh);
    QObject::connect(pages, &PageOperations::activePageChanged, pane, refresh);
    auto previous = pages->host().refreshPageSelectionMenu;
    pages->host().refreshPageSelectionMenu = [previous, refresh] {
        if (previous)
            previous();
        refresh();
    };
    // Row Copy, Cut and Paste act on the canvas selection (the row's
    // element) through the canvas clipboard.
    QPointer<mainAppWindow> owner(&window);
    pane->layerTree()->clipboardCommand = [owner](const QString &command) {
        WebCanvasView *view = owner ? owner->WKwebCanvas() : nullptr;
        if (WebCanvasClipboardDelegate *clipboard = WebCanvasView::clipboardDelegate(); view && clipboard)
            clipboard->canvasCommand(*view, command);
    };
    // The row menu's commands are the canvas context menu's, acting on
    // the element the row selected; section moves to another page and
    // saving a section to the library go through the section library.
    {
        ContextMenuActions *actions = canvasActions(window.document()).menuActions;
        QPointer<ContextMenuActions> guardedActions(actions);
        if (!actions->has(QStringLiteral("moveZundToAnotherPage")))
            actions->set(QStringLiteral("moveZundToAnotherPage"), [owner](const ContextMenuItem &) {
                if (SectionDocument *sections = owner ? documentSections(*owner) : nullptr)
                    sections->moveZundToAnotherPage();
            });
        if (!actions->has(QStringLiteral("addZundToZundLibrary")))
            actions->set(QStringLiteral("addZundToZundLibrary"), [owner](const ContextMenuItem &item) {
                // Tag 1 exports a package; the row's item saves to the library.
                if (SectionDocument *sections = owner ? documentSections(*owner) : nullptr)
                    sections->saver().addZundToZundLibrary(item.tag == 1);
            });
        layerTreeOutlineView *view = pane->layerTree();
        // Sections move between design pages only.
        view->pageCount = [pages] {
            int designPages = 0;
            for (const pageObjPtr &page : pages->pages())
                if (page && page->type() != QLatin1String("code"))
                    ++designPages;
            return designPages;
        };
        view->canvasCommand = [guardedActions](const QString &action, const QVariant &value, bool checked) {
            if (!guardedActions)
                return;
            ContextMenuItem item;
            item.action = action;
            item.representedObject = value;
            item.state = checked ? ContextMenuItem::State::On : ContextMenuItem::State::Off;
            guardedActions->run(item);
        };
        view->canvasCommandAvailable = [guardedActions](const QString &action) {
            return guardedActions && guardedActions->has(action);
        };
    }
    // The pane works on the document's tree: it goes when the tree goes.
    QObject::connect(&tree, &QObject::destroyed, pane, [guarded] { delete guarded.data(); });
}

void setUpFindUI(mainAppWindow &window)
{
    ZundsDocument *doc = &window.document();
    FindAndReplace *find = &documentFindAndReplace(*doc);
    auto panel = std::make_shared<QPointer<appPanelWindow>>();
    QPointer<mainAppWindow> owner(&window);
    ToolWindowOpeners::instance().registerOpener(
        toolwindow::findAndReplace,
        {[panel, owner, find, doc] {
             if (!owner)
                 return;
             if (!*panel) {
                 auto *window = new appPanelWindow(owner);
                 window->setObjectName(QStringLiteral("findAndReplacePanel"));
                 window->setWindowTitle(QObject::tr("Find & Replace"));
                 auto *content = new findAndReplaceWindow(*find, window);
                 window->setContentWidget(content);
                 content->attachToWindow(window);
                 QObject::connect(content, &findAndReplaceWindow::closeRequested, window, &QWidget::hide);
                 // Undo in the find window is the page's undo.
                 window->setProperty("sharesCanvasUndo", true);
                 QObject::connect(content, &findAndReplaceWindow::pageUndoRequested, window, [owner](bool redo) {
                     if (!owner)
                         return;
                     CanvasActionWidgets *actions = CanvasActionWidgets::of(*owner);
                     redo ? actions->redo() : actions->undo();
                 });
                 // The panel goes with the document it searches (closing the
                 // document window with the panel open must not reach it).
                 QObject::connect(doc, &QObject::destroyed, window, [window, content] {
                     content->attachToWindow(nullptr);
                     delete window;
                 });
                 *panel = window;
             }
             appPanelWindow *window = *panel;
             window->adjustSize();
             window->move(owner->geometry().center() - window->rect().center());
             window->show();
             window->raise();
             window->activateWindow();
             // The page answers with "setFindText", which starts a search.
             doc->executeJS(QStringLiteral("getInitialReplaceSearchValue();"));
         },
         [panel] {
             if (*panel)
                 (*panel)->hide();
         },
         [panel] { return *panel && (*panel)->isVisible(); }});
}

} // namespace zunds
