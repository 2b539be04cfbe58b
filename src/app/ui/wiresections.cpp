// The section library on the document window.
#include "app/ui/wiresections.h"
#include "sections/ui/zundbarview.h"
#include "sections/ui/librarygrid.h"
#include "app/delegate/appdelegate.h"

#include "code/codepagehooks.h"

#include "app/document/projectfiles.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/documentshell.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "canvas/actions/objectactions.h"
#include "canvas/commands/selectioncommands.h"
#include "app/ui/wirepreview.h"
#include "app/ui/wirethumbs.h"
#include "assets/assetrecords.h"
#include "canvas/actions/focusedcommandtargets.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "classes/classsystemhooks.h"
#include "fonts/fonthooks.h"
#include "components/feskpaths.h"
#include "controls/ui/appstyle.h"
#include "model/neighbourhook.h"
#include "model/text/canvasstate.h"
#include "platform/supportpaths.h"
#include "platform/ui/webcanvasview.h"
#include "sections/sectiondocument.h"
#include "sections/sectionhooksimpl.h"
#include "sections/ui/sectionwindows.h"

#include <QBoxLayout>
#include <QToolButton>

namespace zunds {

namespace {

// Null when no project is open, so callers test the result. It is looked up afresh on each call
// and not kept, because the active project can change between calls.
ProjectState *activeState(mainAppWindow &window)
{
    const QString id = window.document().activeOpenProjectID();
    return id.isEmpty() ? nullptr : ProjectFiles::of(window.document()).projectState(id);
}

// A copy of the active project's selection, or an empty map when the document finds no such
// project. Readers then meet a missing key and need no null test.
QVariantMap activeSelection(mainAppWindow &window)
{
    const auto *project = window.document().project(window.document().activeOpenProjectID());
    return project ? project->selection : QVariantMap();
}

// A missing "type" reads as an empty string, which does not match, so no open project and no
// selection both give false.
bool sectionSelected(mainAppWindow &window)
{
    return activeSelection(window).value(QStringLiteral("type")).toString() == QLatin1String("Zund");
}

// Counts the pages whose type is not "code", skipping null entries. Two design pages and one code
// page give 2; no open project gives 0.
int designPageCount(mainAppWindow &window)
{
    const ProjectState *state = activeState(window);
    int n = 0;
    if (state)
        for (const pageObjPtr &page : state->pageData)
            if (page && page->type() != QLatin1String("code"))
                ++n;
    return n;
}

// Builds the callbacks through which the section document reaches this window. They capture
// pointers and ask for the active project's state when called, so one host serves whichever
// project is in front. The window and its document must therefore outlive the callbacks.
SectionDocument::Host documentHost(mainAppWindow &window)
{
    mainAppWindow *w = &window;
    ZundsDocument *doc = &window.document();
    SectionDocument::Host host;
    host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    host.executeCodePageJS = [](const QString &script) { codePageHooks().executeCodePageJS(script); };
    host.codePageFramework = [] { return codePageHooks().codePageFramework(); };
    // The state holds the active page as an id, so the page is found by comparing ids. With no
    // open project, or an id that matches no page, the answer is false.
    host.activePageIsCodePage = [w] {
        const ProjectState *state = activeState(*w);
        if (!state)
            return false;
        for (const pageObjPtr &page : state->pageData)
            if (page && page->pageId() == state->currentActivePage)
                return page->type() == QLatin1String("code");
        return false;
    };
    host.previewMode = [] { return false; };
    host.projectOpen = [doc] { return !doc->activeOpenProjectID().isEmpty(); };
    host.selection = [w] { return activeSelection(*w); };
    host.selectedPageID = [w] {
        const ProjectState *state = activeState(*w);
        return state ? state->currentActivePage : QString();
    };
    // Null pages are left out, so a position in this list can differ from the position in
    // pageData; use "pageId" to get back to a page.
    host.pages = [w] {
        QVariantList out;
        if (const ProjectState *state = activeState(*w))
            for (const pageObjPtr &page : state->pageData)
                if (page)
                    out << QVariantMap{{QStringLiteral("name"), page->name()},
                                       {QStringLiteral("type"), page->type()},
                                       {QStringLiteral("pageId"), page->pageId()}};
        return out;
    };
    host.projectClassNames = [] { return classSystemHooks().classNames(); };
    host.projectSwatches = [w] {
        QVariantList out;
        if (const ProjectState *state = activeState(*w))
            for (const swatchObjectPtr &swatch : state->swatchThumb)
                if (swatch)
                    out << QVariantMap{{QStringLiteral("swatchID"), swatch->swatchID()},
                                       {QStringLiteral("hexValue"), swatch->hexValue()},
                                       {QStringLiteral("swatchName"), swatch->swatchName()}};
        return out;
    };
    host.framework = [w] {
        const ProjectState *state = activeState(*w);
        return state ? state->frameworkVersion : QString();
    };
    // The archived value may be something other than an array, for instance in a project without
    // snippets; the list is then empty. Each item is dereferenced before it is handed over.
    host.codeWidgets = [w] {
        QList<archive::Value> out;
        if (const ProjectState *state = activeState(*w))
            if (state->codeSnippetData.isArray())
                for (const archive::Value &widget : state->codeSnippetData.items())
                    out << widget.deref();
        return out;
    };
    host.installedGoogleFonts = [] { return fontHooks().installedGoogleFonts(); };
    host.projectAssetPaths = [w] {
        QStringList out;
        if (const ProjectState *state = activeState(*w))
            if (state->projectAssetArray.isArray())
                for (const archive::Value &record : state->projectAssetArray.items())
                    out << assetPath(record);
        return out;
    };
    host.playSound = [doc](const QString &name) { doc->playSound(name); };
    host.setProjectStateUnsaved = [doc] { doc->setProjectStateUnsaved(); };
    host.online = [] { return true; };
    host.prompter = [doc] { return doc->prompter(); };
    // These two paths are read once, while the host is built, unlike the callbacks above, which
    // ask again on each call.
    host.supportFolder = supportFolderPath();
    host.feskRoot = getFeskRootPath();
    return host;
}

} // namespace

// Found by object name among the window's direct children, so the name must match the one
// wireSections sets. Null until wireSections has run.
SectionDocument *documentSections(mainAppWindow &window)
{
    return window.findChild<SectionDocument *>(QStringLiteral("documentSections"), Qt::FindDirectChildrenOnly);
}

// Null as well on a window that is not built for a user, since wireSections makes the section
// windows only for that use; callers must allow for it.
SectionWindows *sectionWindows(mainAppWindow &window)
{
    return window.findChild<SectionWindows *>(QStringLiteral("sectionWindows"), Qt::FindDirectChildrenOnly);
}

void wireSections(mainAppWindow &window)
{
    // The window is the parent and so owns the section document. The object name is what
    // documentSections() searches for, which makes it part of the lookup and not just a label.
    auto *sections = new SectionDocument(documentHost(window), &window);
    sections->setObjectName(QStringLiteral("documentSections"));
    sections->wire(window.document().dispatcher());
    sections->setUpLibraries();
    NeighbourHook<SectionHooks>::install(std::make_shared<SectionHooksImpl>(sections));
    QObject::connect(sections, &QObject::destroyed, [] { NeighbourHook<SectionHooks>::install(nullptr); });
    // The canvas's "duplicate" message and the context menu's Duplicate open
    // the duplicate window; while it is open they do nothing more.
    using Owner = FocusedCommandTargets::Owner;
    // The first function tells whether this target applies now, and the third performs the
    // command. The last value identifies who registered the target; removeTarget is given the same
    // pointer further down.
    FocusedCommandTargets::instance().setTarget(
        Owner::DuplicateMoveWindow,
        {[sections] { return sections->duplicateWindowShown(); },
         {},
         [sections] { sections->duplicateZundObject(); },
         sections});
    // Another window's later registration stays when this one goes.
    const void *registrant = sections;
    // QObject emits destroyed from its base destructor, when the SectionDocument part is already
    // gone. The pointer is therefore kept as a plain address and used only to identify the
    // registration.
    QObject::connect(sections, &QObject::destroyed, [registrant] {
        FocusedCommandTargets::instance().removeTarget(Owner::DuplicateMoveWindow, registrant);
    });

    mainAppWindow *w = &window;
    // The bars, popovers and sheets over the canvas, and the toolbar's "add
    // content" button below; a window built for an export shows none of them.
    const bool shown = window.use() == mainAppWindow::Use::user;
    if (shown) {
        SectionWindows::Facts facts;
        facts.overlayParent = window.centralWidget();
        // The area is given in the central widget's coordinates, the same widget that serves as
        // overlay parent. A container of 800 by 600 placed at (200, 40) gives QRect(200, 40, 800,
        // 600); without a container the whole central widget counts.
        facts.canvasArea = [w] {
            canvasBG *area = w->canvasContainer();
            return area ? QRect(area->mapTo(w->centralWidget(), QPoint(0, 0)), area->size()) : w->centralWidget()->rect();
        };
        facts.canvasWidget = [w]() -> QWidget * { return w->WKwebCanvas(); };
        // Falls back to 1.0 while there is no canvas, so size calculations keep a usable factor.
        facts.zoom = [w] { return w->WKwebCanvas() ? w->WKwebCanvas()->zoomFactor() : 1.0; };
        facts.prompter = [w] { return w->document().prompter(); };
        facts.setSidebarAlpha = [w](double alpha) { w->shell()->setSidebarUIAlpha(alpha); };
        facts.sheetShown = [w](bool open) { w->shell()->sheetShown(open); };
        auto *windows = new SectionWindows(*sections, std::move(facts), &window);
        windows->setObjectName(QStringLiteral("sectionWindows"));
        // Asked each time through a function, so a changed setting takes effect without rebuilding
        // the grid; without an application delegate the answer is false.
        windows->zundBar()->grid()->reduceMotion = [] {
            return AppDelegate::instance() && AppDelegate::instance()->reduceMotion();
        };
    }
    // The section's picture: the selected section alone, drawn by the
    // snapshot view.
    sections->saver().host().capturePage = [w](std::function<void(const QImage &)> done) {
        PreviewController *preview = PreviewController::of(*w);
        // The callback is handed on in one branch and called at once in the other, so a save
        // waiting for the picture is answered even when no thumbnail maker exists. It then
        // receives a null image.
        if (preview && preview->thumbnails())
            preview->thumbnails()->captureScreen(CaptureCustomSection, QString(), std::move(done));
        else
            done(QImage());
    };

    if (shown) {
        // The toolbar's "add content": the canvas opens its component popover
        // beside the selection (design pages only).
        if (auto *toolbar = window.findChild<QWidget *>(QStringLiteral("rightToolbarControlContainer"))) {
            // Inserting by index needs a box layout; with another kind of layout, or no toolbar,
            // the button is not made.
            if (auto *row = qobject_cast<QBoxLayout *>(toolbar->layout())) {
                auto *add = new QToolButton(toolbar);
                add->setObjectName(QStringLiteral("addContentBtn"));
                add->setAutoRaise(true);
                setAppIcon(add, QStringLiteral("plus"), QStringLiteral("+"));
                add->setToolTip(QObject::tr("Add Content"));
                QObject::connect(add, &QToolButton::clicked, sections, [sections] { sections->openAddContentPopover(1); });
                // Index 1 is the place after the toolbar's first item. The theme selector in the
                // site wiring inserts at 1 too, so whichever is added later stands nearer that
                // first item.
                row->insertWidget(1, add);
            }
        }
    }

    // A code page's library holds core sections only: a page switch rebuilds it.
    QObject::connect(&window.document(), &ZundsDocument::projectContentShown, sections,
                     [sections] { sections->refreshZundLibrary(); });

}

// Registers each command as an action with a test that enables it. Both look the section document
// up by window when they run, so nothing found here is kept.
void addSectionMenuHandlers(MainMenuHandlers &handlers, mainAppWindow &window)
{
    mainAppWindow *w = &window;
    auto sections = [w] { return documentSections(*w); };
    // The actions below that call sections() use the result without a null test, so they depend on
    // this test having passed first.
    auto selected = [w, sections] { return sections() && sectionSelected(*w); };
    handlers.set(
        "duplicateZund", [sections] { sections()->duplicateZundObject(); }, selected);
    handlers.set(
        "addZundToLibrary", [sections] { sections()->saver().addZundToLocalZundLibrary(); }, selected);
    // Moving needs a second design page as a destination, hence the count of at least 2; code
    // pages do not count towards it.
    handlers.set(
        "moveZundToAnotherPage", [sections] { sections()->moveZundToAnotherPage(); },
        [w, selected] { return selected() && designPageCount(*w) >= 2; });
    // Zund > Select, Move and Delete do to the selected section what its own
    // context menu's Move, Delete and the neighbour selection do.
    const QList<std::pair<const char *, const char *>> selectionCommands = {
        {"selectZundAbove", "selectAbove"},
        {"selectZundBelow", "selectBelow"},
        {"moveZundUp", "nudgeUp"},
        {"moveZundDown", "nudgeDown"},
    };
    // Each pair maps a menu command to an operation name: "moveZundUp" runs "nudgeUp". The name is
    // captured by value because the loop's variables end before the menu calls the action.
    for (const auto &[command, operation] : selectionCommands) {
        const QString op = QString::fromLatin1(operation);
        handlers.set(
            QString::fromLatin1(command),
            [w, op] {
                if (CanvasActionWidgets *actions = CanvasActionWidgets::of(*w))
                    actions->selectionCommands().run(op);
            },
            selected);
    }
    // Deleting goes through the object actions and not through run() like the four commands above.
    // Without canvas widgets the command does nothing.
    handlers.set(
        "deleteZund",
        [w] {
            if (CanvasActionWidgets *actions = CanvasActionWidgets::of(*w))
                actions->objectActions().deleteObject();
        },
        selected);
}

} // namespace zunds
