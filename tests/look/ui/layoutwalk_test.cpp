// Every window and sheet the program opens, walked for clipped text and
// children poking out of their parents, at the interface font and at 125 %
// of it. One test per opener, each in a process of its own.
#include "layoutwalk.h"

#include "../../inspector/ui/inspectorsite.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/shippedsets.h"
#include "app/delegate/ui/setupwindow.h"
#include "app/delegate/ui/startwindow.h"
#include "app/document/documentassets.h"
#include "app/help/ui/academywindow.h"
#include "app/help/ui/helpwindows.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/prefs/ui/prefswindow.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/ui/newprojectsheet.h"
#include "app/ui/wireassets.h"
#include "app/ui/wireimageeditor.h"
#include "app/ui/wiresections.h"
#include "assets/assetmanagermodel.h"
#include "assets/assetrecords.h"
#include "assets/editor/imageeditormodel.h"
#include "assets/ui/newassetmanager.h"
#include "classes/classeditormodel.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/hoverbuttons.h"
#include "model/text/jsliteral.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "sections/sectionpaths.h"
#include "sections/ui/sectionwindows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zunds {
namespace {

using namespace zunds::test;

// Walks `windows` at both font scales and names each finding with its window
// and scale.
QStringList walkAtBothScales(const QList<QWidget *> &windows)
{
    QStringList findings;
    const QFont base = QApplication::font();
    for (const double scale : {1.0, 1.25}) {
        applyFontScale(base, scale);
        for (QWidget *window : windows) {
            if (!window)
                continue;
            for (const QString &finding : clippedTextFindings(window))
                findings << QStringLiteral("[%1 %2%] %3")
                                .arg(window->objectName())
                                .arg(int(scale * 100))
                                .arg(finding);
        }
    }
    applyFontScale(base, 1.0);
    return findings;
}

QList<QWidget *> visibleWindows()
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            shown << w;
    }
    return shown;
}

// Runs `open`; a modal sheet it shows is walked and closed from inside its
// event loop, the windows it leaves open are walked afterwards. Answers the
// findings, and through `opened` whether anything new showed.
QStringList walkWhatOpens(const std::function<void()> &open, bool expectWindow, bool *opened)
{
    const QList<QWidget *> before = visibleWindows();
    QStringList findings;
    bool sawModal = false;
    QTimer modalWatch;
    modalWatch.setInterval(30);
    QObject::connect(&modalWatch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        modalWatch.stop();
        sawModal = true;
        settleLayouts();
        findings += walkAtBothScales({modal});
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    modalWatch.start();
    open();
    settleLayouts();
    modalWatch.stop();
    QList<QWidget *> fresh;
    auto collectFresh = [&] {
        fresh.clear();
        for (QWidget *w : visibleWindows()) {
            if (!before.contains(w))
                fresh << w;
        }
        return !fresh.isEmpty();
    };
    // Some windows show once their content is ready.
    if (!collectFresh() && expectWindow && !sawModal)
        waitUntil(collectFresh, 3000);
    settleLayouts();
    findings += walkAtBothScales(fresh);
    if (opened)
        *opened = sawModal || !fresh.isEmpty();
    for (QWidget *w : fresh)
        w->close();
    settleLayouts();
    return findings;
}

// The walk itself, on a small window with one fault of each kind.
// Names and places a widget of the walk's fixture.
template <class Widget> Widget *placed(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

TEST(LayoutWalk, FindsClippedLabelsButtonsSegmentsPlaceholdersSqueezedRowsAndStrayChildren)
{
    QWidget window;
    window.setObjectName(QStringLiteral("fixture"));
    window.resize(300, 200);
    placed(new QLabel(QStringLiteral("A label far too long for its place"), &window), "narrowLabel",
           {0, 0, 40, 20});
    placed(new QPushButton(QStringLiteral("Export Everything Now"), &window), "narrowButton",
           {0, 30, 50, 26});
    auto *segments = placed(new appSegmentedControl(&window), "segments", {0, 60, 100, 24});
    segments->setSegmentCount(4);
    const QStringList titles{QStringLiteral("None"), QStringLiteral("Top"), QStringLiteral("Centre"),
                             QStringLiteral("Bottom")};
    for (int i = 0; i < 4; ++i)
        segments->setLabel(i, titles.at(i));
    placed(new QWidget(&window), "stray", {280, 180, 50, 50});
    placed(new QLineEdit(&window), "search", {120, 0, 70, 24})
        ->setPlaceholderText(QStringLiteral("Search All Colour Sets"));
    placed(new QCheckBox(QStringLiteral("Sticky"), &window), "squeezed", {120, 40, 100, 0});
    placed(new QToolButton(&window), "symbol", {200, 60, 24, 24})->setText(QStringLiteral("\u2715"));
    placed(new QLabel(QStringLiteral("Fits"), &window), "fits", {0, 100, 100, 20});
    window.show();
    const QString found = clippedTextFindings(&window).join(QLatin1Char('\n'));
    for (const char *name :
         {"narrowLabel", "narrowButton", "segment \"Centre\"", "stray", "placeholder", "squeezed", "symbol"})
        EXPECT_TRUE(found.contains(QLatin1String(name))) << name << "\n" << found.toStdString();
    EXPECT_FALSE(found.contains(QLatin1String("fits"))) << found.toStdString();

    // Laid out by its own size hints, the same segments fit.
    segments->resize(segments->sizeHint());
    EXPECT_FALSE(clippedTextFindings(&window).join(QLatin1Char('\n')).contains(QLatin1String("segment")));
}

// --- windows before a project: start, setup, preferences ---

class StartWalkTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        qputenv("ZUNDS_SUPPORT_DIR", (dir.path() + "/share/Zunds 7").toUtf8());
        installAppStyle(*qApp);
    }
    void TearDown() override { qunsetenv("ZUNDS_SUPPORT_DIR"); }
    QTemporaryDir dir;
    Preferences prefs{dir.path() + "/config/Zunds.conf"};
};

TEST_P(StartWalkTest, NothingIsClipped)
{
    prefs.setBool(QStringLiteral("useMCPServer"), false);
    AppDelegate delegate(prefs);
    delegate.applicationDidFinishLaunching(); // the version and paths the windows show (no windows open)
    const QString which = QString::fromLatin1(GetParam());
    QList<QWidget *> windows;
    std::unique_ptr<QWidget> owner;
    if (which == QLatin1String("start")) {
        auto *start = new StartWindow(delegate);
        owner.reset(start);
        start->show();
        windows << start;
    } else if (which.startsWith(QLatin1String("setup"))) {
        auto *setup = new SetupWindow(delegate);
        owner.reset(setup);
        setup->show();
        const int step = which.section(QLatin1Char('-'), 1).toInt();
        if (step > 0)
            setup->startSetup();
        for (int i = 1; i < step; ++i)
            setup->nextSlide();
        windows << setup;
    } else if (which == QLatin1String("academy")) {
        // The Window menu's Academy, which the delegate serves.
        windows << showAcademyWindow();
    } else if (which.startsWith(QLatin1String("prefs"))) {
        auto *prefsWindow = new PrefsWindow(delegate);
        owner.reset(prefsWindow);
        prefsWindow->show();
        prefsWindow->setPrefTab(which.section(QLatin1Char('-'), 1).toInt());
        windows << prefsWindow;
    }
    ASSERT_FALSE(windows.isEmpty()) << which.toStdString();
    settleLayouts();
    const QStringList findings = walkAtBothScales(windows);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, StartWalkTest,
                         ::testing::Values("start", "academy", "setup-0", "setup-1", "setup-2", "setup-3",
                                           "setup-4", "setup-5", "setup-6", "prefs-0", "prefs-1", "prefs-2",
                                           "prefs-3", "prefs-4", "prefs-5", "prefs-6"),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param);
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

// --- the document window and what it opens, with a project showing ---

const QString kWalkMarkup = QStringLiteral(
    "<h1 id=\"hero\" class=\"title\">A headline</h1><p id=\"intro\" class=\"lead\">Some text</p>"
    "<img id=\"pic\" src=\"img/placeholder-image.png\" width=\"160\" height=\"90\">"
    "<a id=\"go\" class=\"btn btn-primary\" href=\"#\">Go</a>"
    "<video id=\"clip\" controls width=\"160\" height=\"90\"></video>"
    "<div class=\"row\" id=\"cols\" style=\"padding-bottom: 16px\"><div class=\"col-6\" "
    "id=\"col\"><p>Left</p></div>"
    "<div class=\"col-6\"><p>Right</p></div></div>"
    "<ul id=\"list\"><li>One</li><li>Two</li></ul>"
    "<customfesk id=\"grid\" target-id=\"grid-gallery-3\" custom-fesk-name=\"Grid\""
    " custom-fesk-software-version=\"1.0\" style=\"display: block; padding: "
    "12px\"><div>grid</div></customfesk>");

// The document window a document opener works on, with the ways a user
// reaches things in it.
struct WalkedDocument
{
    mainAppWindow &window;
    QTemporaryDir &dir;

    const QVariantMap *selection() const
    {
        const auto *project = window.document().project(window.document().activeOpenProjectID());
        return project ? &project->selection : nullptr;
    }

    // Clicks the element `selector` names where the element itself (not a
    // child of it) is under the pointer, and waits until the inspector shows
    // an element of `type`. False, with a failure, when it does not.
    bool click(const QString &selector, const QString &type) const
    {
        auto *bar = window.findChild<sidebar *>(QStringLiteral("sidebar"));
        auto shows = [&] {
            const QVariantMap *selected = selection();
            return selected && selected->value(QStringLiteral("type")).toString() == type && bar &&
                   bar->model().selection().value(QStringLiteral("type")).toString() == type;
        };
        // A page still settling (a picture in, the canvas resized) can move
        // the element between finding it and the click: find it again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!clickOnce(selector))
                return false;
            if (waitUntil(shows, 5000))
                return true;
        }
        ADD_FAILURE() << "a click on " << selector.toStdString() << " selected "
                      << (selection() ? selection()->value(QStringLiteral("type")).toString().toStdString()
                                      : std::string("nothing"))
                      << ", not " << type.toStdString();
        return false;
    }

    bool clickOnce(const QString &selector) const
    {
        WebCanvasView &canvas = *window.WKwebCanvas();
        const QVariantList at =
            evaluateNow(
                canvas,
                QStringLiteral("(function(){ var el = document.querySelector(%1); if (!el) return null;"
                               " el.scrollIntoView({block: 'center'}); var r = el.getBoundingClientRect();"
                               // Near the top middle: clear of a player's controls.
                               " var best = null, cx = (r.left + r.right) / 2,"
                               "     cy = r.top + Math.min(r.height / 2, 12);"
                               " for (var y = Math.ceil(r.top) + 2; y < r.bottom - 2; y += 2)"
                               "  for (var x = Math.ceil(r.left) + 2; x < r.right - 2; x += 2) {"
                               "   if (document.elementFromPoint(x, y) !== el ||"
                               "       document.elementFromPoint(x - 2, y - 2) !== el ||"
                               "       document.elementFromPoint(x + 2, y + 2) !== el) continue;"
                               "   var d = Math.abs(x - cx) + Math.abs(y - cy);"
                               "   if (!best || d < best[2]) best = [x, y, d]; }"
                               " return best ? [best[0], best[1]] : null; })()")
                    .arg(jsLiteral(QStringLiteral("#doc-root ") + selector)))
                .toList();
        if (at.size() != 2) {
            ADD_FAILURE() << "nothing of " << selector.toStdString() << " is under the pointer anywhere";
            return false;
        }
        const QPoint point(int(at.at(0).toDouble() * canvas.zoomFactor()),
                           int(at.at(1).toDouble() * canvas.zoomFactor()));
        QWidget *target = canvas.focusProxy() ? canvas.focusProxy() : &canvas;
        QTest::mouseClick(target, Qt::LeftButton, {}, point);
        return true;
    }

    // Chooses the main menu's item for `command`, as a user would; false
    // when the item is off.
    bool choose(const QString &command) const
    {
        MainMenu *menu = MainMenu::current();
        if (!menu)
            return false;
        menu->validateMenuItems();
        QAction *action = menu->actionForCommand(command);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
};

struct DocumentOpener
{
    const char *name;
    bool opensWindow; // a window or sheet of its own, else a change in the document window
    // The element a click selects first and the kind the inspector then shows, if any.
    const char *selector = nullptr;
    const char *type = nullptr;
    // The main menu's item chosen next, if any; then whatever `open` does.
    const char *command = nullptr;
    std::function<void(const WalkedDocument &)> open = {};
};

// gtest names a case by its row.
void PrintTo(const DocumentOpener &opener, std::ostream *out)
{
    *out << opener.name;
}

void chooseOrFail(const WalkedDocument &doc, const char *command)
{
    if (!doc.choose(QString::fromLatin1(command)))
        ADD_FAILURE() << "the menu item " << command << " is off";
}

// Clicks `button` of the document window, failing when it does not show.
void clickButton(const WalkedDocument &doc, const char *name)
{
    auto *button = doc.window.findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!button || !waitUntil([&] { return button->isVisible() && button->isEnabled(); })) {
        ADD_FAILURE() << name << " is not there to click";
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

const DocumentOpener kDocumentOpeners[] = {
    {"window", false},
    {"sectionSelected", false, ".zund", "Zund"},
    {"videoSectionSelected", false, "#videoZund", "Zund"},
    {"headingSelected", false, "#hero", "Header 1"},
    {"buttonSelected", false, "#go", "Button"},
    {"imageSelected", false, "#pic", "Image"},
    {"videoSelected", false, "#clip", "Video"},
    {"rowSelected", false, "#cols", "Row"},
    {"columnSelected", false, "#col", "Column"},
    {"listSelected", false, "#list", "List"},
    {"containerSelected", false, ".container", "Container"},
    // A component the program does not have, with no store to ask.
    {"missingComponentSelected", false, nullptr, nullptr, nullptr,
     [](const WalkedDocument &doc) {
         Preferences().setText(QStringLiteral("storeSearchHost"), QStringLiteral("http://127.0.0.1:9"));
         if (!doc.click(QStringLiteral("#grid"), QStringLiteral("Custom Fesk")))
             return;
         if (!waitUntil([&] {
                 auto *button =
                     doc.window.findChild<QPushButton *>(QStringLiteral("missingCustomFeskButton"));
                 return button && button->isVisible();
             }))
             ADD_FAILURE() << "the not-installed panel did not show";
     }},
    // A heading's class: its tab in the right sidebar shows the editor.
    {"classEditor", false, "#hero", "Header 1", nullptr,
     [](const WalkedDocument &doc) {
         if (auto *model =
                 doc.window.document().findChild<ClassEditorModel *>(QStringLiteral("classEditorModel")))
             model->populateClassData(QStringLiteral("title"));
         SidebarPanel *right = doc.window.shell()->rightSidebar();
         QWidget *tab =
             right ? static_cast<QWidget *>(right->tabButton(QStringLiteral("classEditor"))) : nullptr;
         if (!tab) {
             ADD_FAILURE() << "no class editor tab";
             return;
         }
         QTest::mouseClick(tab, Qt::LeftButton);
         if (!waitUntil([&] { return right->selectedPane() == QLatin1String("classEditor"); }))
             ADD_FAILURE() << "the class editor tab did not show";
     }},
    {"sectionBar", false, nullptr, nullptr, nullptr,
     [](const WalkedDocument &doc) {
         // The shipped sections, as the first start lays them out.
         const QString core = getCoreZundRootPath(supportFolderPath());
         QDir(core).removeRecursively();
         copyFolderRecursively(resourceRootPath() + QStringLiteral("/zunds"), core);
         doc.window.WKwebCanvas()->executeJS(
             QStringLiteral("document.querySelector('.zunds-add-zund').click();"));
         SectionWindows *windows = sectionWindows(doc.window);
         if (!waitUntil([&] { return windows->zundPanel()->isVisible(); }))
             ADD_FAILURE() << "the section bar did not open";
     }},
    {"componentBar", false, "#intro", "Paragraph", nullptr,
     [](const WalkedDocument &doc) {
         clickButton(doc, "addContentBtn");
         SectionWindows *windows = sectionWindows(doc.window);
         if (!waitUntil([&] { return windows->feskPanel()->isVisible(); }))
             ADD_FAILURE() << "the component bar did not open";
     }},
    {"canvasSettings", true, nullptr, nullptr, nullptr,
     [](const WalkedDocument &doc) { clickButton(doc, "canvasSettingsBtn"); }},
    {"newProject", true, nullptr, nullptr, menucommand::newProject},
    {"newPage", false, nullptr, nullptr, "newPage",
     [](const WalkedDocument &doc) {
         if (!waitUntil([&] {
                 auto *sheet = doc.window.findChild<QWidget *>(QStringLiteral("newPageSheet"));
                 return sheet && sheet->isVisible();
             }))
             ADD_FAILURE() << "the new page sheet did not show";
     }},
    {"pageSettings", true, nullptr, nullptr, "openPageSettings"},
    {"projectSettings", true, nullptr, nullptr, menucommand::openProjectSettings},
    {"exportSheet", true, nullptr, nullptr, menucommand::exportProject},
    {"publish", true, nullptr, nullptr, menucommand::publish},
    {"preview", false, nullptr, nullptr, menucommand::togglePreviewMode},
    {"imageEditor", true, nullptr, nullptr, nullptr,
     [](const WalkedDocument &doc) {
         // A picture of the project, opened from the asset manager's edit button.
         const QString photo = doc.dir.filePath(QStringLiteral("photo.png"));
         QImage picture(640, 480, QImage::Format_RGB32);
         picture.fill(Qt::darkCyan);
         picture.save(photo);
         AssetWindows *assets = AssetWindows::of(doc.window);
         chooseOrFail(doc, "openAssetManager");
         AssetManagerModel &manager = assets->assets().manager();
         manager.filterAssetGroup(kAllAssetGroup);
         if (!manager.addNewAssets({photo})) {
             ADD_FAILURE() << "the picture was not added";
             return;
         }
         appAssetCollectionView *grid = assets->assetManager().assetGrid();
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualRect(grid->model()->index(0, 0)).center());
         auto *edit =
             assets->assetManager().editSidebar()->findChild<QPushButton *>(QStringLiteral("assetActionBtn"));
         if (!edit || !waitUntil([&] { return edit->isVisible(); })) {
             ADD_FAILURE() << "no edit button";
             return;
         }
         QTest::mouseClick(edit, Qt::LeftButton);
         ImageEditorWindow *editor = ImageEditorWindow::of(doc.window);
         if (!editor || !waitUntil([&] {
                 return editor->window() && editor->window()->isVisible() && editor->model().hasImage() &&
                        !editor->model().working();
             }))
             ADD_FAILURE() << "the image editor did not show the picture";
     }},
    {"shortcuts", false, nullptr, nullptr, menucommand::showKeyboardShortcuts},
};

// Opens the project the walk runs on in `window`; false when it does not open.
bool openWalkProject(mainAppWindow &window, QTemporaryDir &dir, ScriptedPrompter &prompter)
{
    installAppStyle(*qApp);
    // A section with room of its own around its container, as padding gives it.
    ProjectState state;
    state.projectID = QStringLiteral("WALKFIX1");
    state.zundData =
        QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\">"
                       "<section class=\"zund\" style=\"padding: 24px 0\"><div class=\"container\">") +
        kWalkMarkup +
        QStringLiteral("</div></section>"
                       // Full screen with a video: every optional row of the section tab.
                       "<section class=\"zund zund-fill-screen zund-video-bg\" id=\"videoZund\""
                       " data-zund-video=\"vid/clip.webm\" style=\"padding: 24px 0\">"
                       "<div class=\"container\"><p>Moving</p></div></section></div>");
    const QString path = writeInspectorProject(dir, QStringLiteral("walk.zund"), state);
    if (!openInspectorWindow(window, prompter, path))
        return false;
    // A laptop's window: the sidebars at the width they open with.
    window.resize(1280, 800);
    settleLayouts();
    // The picture is in: nothing moves under a click.
    return waitUntil([&] {
        return evaluateNow(*window.WKwebCanvas(),
                           QStringLiteral("(function(){ var i = document.getElementById('pic');"
                                          " return !!i && i.complete; })()"))
            .toBool();
    });
}

// The document window open on the walk's project, for a table of `Row`s.
template <class Row> class DocumentWindowWalk : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override { ASSERT_TRUE(openWalkProject(window, dir, prompter)); }
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    const WalkedDocument doc{window, dir};
};

using DocumentWalkTest = DocumentWindowWalk<DocumentOpener>;

TEST_P(DocumentWalkTest, NothingIsClipped)
{
    const DocumentOpener &opener = GetParam();
    bool opened = false;
    QStringList findings = walkWhatOpens(
        [&] {
            if (opener.selector)
                doc.click(QString::fromLatin1(opener.selector), QString::fromLatin1(opener.type));
            if (opener.command)
                chooseOrFail(doc, opener.command);
            if (opener.open)
                opener.open(doc);
        },
        opener.opensWindow, &opened);
    EXPECT_EQ(opened, opener.opensWindow) << "what opened is not what the table says";
    // The document window itself, with whatever the opener changed in it.
    findings += walkAtBothScales({&window});
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Openers, DocumentWalkTest, ::testing::ValuesIn(kDocumentOpeners),
                         [](const auto &info) { return std::string(info.param.name); });

// --- every window the Window menu opens ---

struct MenuWindow
{
    const char *command;
    // False for a window whose subsystem is not in the program yet: its item
    // stays off. When one comes in, this test says so and walks it.
    bool built;
};

const MenuWindow kMenuWindows[] = {
    {"openClassManager", true},        {"openClassLibraryManager", true}, {"openAssetManager", true},
    {"openColourManager", true},       {"openMenuManager", true},         {"openProjectNotes", true},
    {"openFontManager", true},         {"openMailServerManager", true},   {"openProjectOverview", true},
    {"openIconManager", true},         {"openThemeManager", true},        {"findAndReplace", true},
    {"openCodeEditor", true},          {"openSEOHelper", false},          {"openWordpressDataManager", true},
    {"openExtractor", false},          {"openExtensionManager", true},    {"openAIAssistant", true},
    {"openInteractionManager", true},
};

void PrintTo(const MenuWindow &row, std::ostream *out)
{
    *out << row.command;
}

using MenuWindowWalkTest = DocumentWindowWalk<MenuWindow>;

TEST_P(MenuWindowWalkTest, NothingIsClipped)
{
    const MenuWindow &row = GetParam();
    const QString command = QString::fromLatin1(row.command);
    MainMenu::current()->validateMenuItems();
    QAction *action = MainMenu::current()->actionForCommand(command);
    ASSERT_NE(action, nullptr) << row.command;
    ASSERT_EQ(action->isEnabled(), row.built)
        << row.command
        << (row.built ? " is off" : " opens a window now: mark it built so the walk covers it");
    if (!row.built)
        return;
    bool opened = false;
    const QStringList findings = walkWhatOpens([&] { doc.choose(command); }, true, &opened);
    EXPECT_TRUE(opened) << row.command << " opened nothing";
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowMenu, MenuWindowWalkTest, ::testing::ValuesIn(kMenuWindows),
                         [](const auto &info) { return std::string(info.param.command); });

} // namespace
} // namespace zunds
