// Every window and sheet the program opens, walked for clipped text and
// children poking out of their parents, at the interface font and at 125 %
// of it. One test per opener, each in a process of its own.
#include "layoutwalk.h"

#include "../../inspector/ui/inspectorsite.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/shippedsets.h"
#include "app/delegate/ui/setupwindow.h"
#include "app/delegate/ui/startwindow.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/prefs/ui/prefswindow.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/ui/wiresections.h"
#include "classes/classeditormodel.h"
#include "controls/ui/appstyle.h"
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
TEST(LayoutWalk, FindsClippedLabelsButtonsSegmentsAndStrayChildren)
{
    QWidget window;
    window.setObjectName(QStringLiteral("fixture"));
    window.resize(300, 200);
    auto *label = new QLabel(QStringLiteral("A label far too long for its place"), &window);
    label->setObjectName(QStringLiteral("narrowLabel"));
    label->setGeometry(0, 0, 40, 20);
    auto *button = new QPushButton(QStringLiteral("Export Everything Now"), &window);
    button->setObjectName(QStringLiteral("narrowButton"));
    button->setGeometry(0, 30, 50, 26);
    auto *segments = new appSegmentedControl(&window);
    segments->setObjectName(QStringLiteral("segments"));
    segments->setSegmentCount(4);
    for (int i = 0; i < 4; ++i)
        segments->setLabel(i, QStringList{QStringLiteral("None"), QStringLiteral("Top"),
                                          QStringLiteral("Centre"), QStringLiteral("Bottom")}
                                  .at(i));
    segments->setGeometry(0, 60, 100, 24);
    auto *stray = new QWidget(&window);
    stray->setObjectName(QStringLiteral("stray"));
    stray->setGeometry(280, 180, 50, 50);
    auto *fits = new QLabel(QStringLiteral("Fits"), &window);
    fits->setObjectName(QStringLiteral("fits"));
    fits->setGeometry(0, 100, 100, 20);
    window.show();
    const QString found = clippedTextFindings(&window).join(QLatin1Char('\n'));
    for (const char *name : {"narrowLabel", "narrowButton", "segment \"Centre\"", "stray"})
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
                         ::testing::Values("start", "setup-0", "setup-1", "setup-2", "setup-3", "setup-4",
                                           "setup-5", "setup-6", "prefs-0", "prefs-1", "prefs-2", "prefs-3",
                                           "prefs-4", "prefs-5", "prefs-6"),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param);
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

// --- the document window and what it opens, with a project showing ---

const QString kWalkMarkup = QStringLiteral(
    "<h1 id=\"hero\" class=\"title\">A headline</h1><p id=\"intro\" class=\"lead\">Some text</p>"
    "<img id=\"pic\" src=\"img/placeholder-image.png\"><a id=\"go\" class=\"btn btn-primary\" "
    "href=\"#\">Go</a>"
    "<video id=\"clip\" controls></video>"
    "<customfesk id=\"grid\" target-id=\"grid-gallery-3\" custom-fesk-name=\"Grid\""
    " custom-fesk-software-version=\"1.0\"><div>grid</div></customfesk>");

struct DocumentOpener
{
    const char *name;
    bool opensWindow; // a window or sheet of its own, else a change in the document window
    std::function<void(mainAppWindow &, const std::function<bool(const QString &)> &click)> open;
};

void openTool(const QString &id)
{
    ToolWindowOpeners::instance().openToolWindow(id);
}

void runCommand(const char *command)
{
    if (QAction *action = MainMenu::current()
                              ? MainMenu::current()->actionForCommand(QString::fromLatin1(command))
                              : nullptr)
        action->trigger();
}

const DocumentOpener kDocumentOpeners[] = {
    {"window", false, [](mainAppWindow &, const auto &) {}},
    {"sectionSelected", false, [](mainAppWindow &, const auto &click) { click(QStringLiteral("hero")); }},
    {"buttonSelected", false, [](mainAppWindow &, const auto &click) { click(QStringLiteral("go")); }},
    {"imageSelected", false, [](mainAppWindow &, const auto &click) { click(QStringLiteral("pic")); }},
    {"videoSelected", false, [](mainAppWindow &, const auto &click) { click(QStringLiteral("clip")); }},
    {"containerSelected", false,
     [](mainAppWindow &window, const auto &) {
         WebCanvasView &canvas = *window.WKwebCanvas();
         evaluateNow(canvas, QStringLiteral("Zunds.selection.select(document.querySelector('#doc-root "
                                            ".container')); 1"));
         const QString projectID = window.document().activeOpenProjectID();
         if (!waitUntil([&] {
                 const auto *project = window.document().project(projectID);
                 return project && !project->selection.isEmpty();
             }))
             ADD_FAILURE() << "the container was not selected";
     }},
    // A component the program does not have, with no store to ask.
    {"missingComponentSelected", false,
     [](mainAppWindow &window, const auto &) {
         Preferences().setText(QStringLiteral("storeSearchHost"), QStringLiteral("http://127.0.0.1:9"));
         evaluateNow(*window.WKwebCanvas(),
                     QStringLiteral("Zunds.selection.select(document.getElementById('grid')); 1"));
         if (!waitUntil([&] {
                 return window.findChild<QPushButton *>(QStringLiteral("missingCustomFeskButton")) != nullptr;
             }))
             ADD_FAILURE() << "the not-installed panel did not show";
     }},
    {"classEditor", false,
     [](mainAppWindow &window, const auto &click) {
         click(QStringLiteral("hero"));
         if (auto *model =
                 window.document().findChild<ClassEditorModel *>(QStringLiteral("classEditorModel")))
             model->populateClassData(QStringLiteral("title"));
         if (SidebarPanel *right = window.shell()->rightSidebar())
             right->selectPaneNamed(QStringLiteral("classEditor"));
     }},
    {"sectionBar", false,
     [](mainAppWindow &window, const auto &) {
         // The shipped sections, as the first start lays them out.
         const QString core = getCoreZundRootPath(supportFolderPath());
         QDir(core).removeRecursively();
         copyFolderRecursively(resourceRootPath() + QStringLiteral("/zunds"), core);
         window.WKwebCanvas()->executeJS(
             QStringLiteral("document.querySelector('.zunds-add-zund').click();"));
         SectionWindows *windows = sectionWindows(window);
         if (!waitUntil([&] { return windows->zundPanel()->isVisible(); }))
             ADD_FAILURE() << "the section bar did not open";
     }},
    {"colourManager", true, [](mainAppWindow &, const auto &) { openTool(toolwindow::colorManager); }},
    {"classManager", true, [](mainAppWindow &, const auto &) { openTool(toolwindow::classManager); }},
    {"assetManager", true, [](mainAppWindow &, const auto &) { openTool(toolwindow::assetManager); }},
    {"fontManager", true, [](mainAppWindow &, const auto &) { openTool(toolwindow::fontManager); }},
    {"iconManager", true, [](mainAppWindow &, const auto &) { openTool(toolwindow::iconManager); }},
    {"menuManager", true, [](mainAppWindow &, const auto &) { openTool(toolwindow::menuManager); }},
    {"findAndReplace", true, [](mainAppWindow &, const auto &) { openTool(toolwindow::findAndReplace); }},
    {"mailServers", true, [](mainAppWindow &, const auto &) { openTool(toolwindow::mailServerManager); }},
    {"classLibrary", true,
     [](mainAppWindow &, const auto &) { openTool(QStringLiteral("classLibraryManager")); }},
    {"quickStart", true, [](mainAppWindow &, const auto &) { openTool(QStringLiteral("quickStart")); }},
    {"exportSheet", true, [](mainAppWindow &, const auto &) { runCommand(menucommand::exportProject); }},
    {"shortcuts", false,
     [](mainAppWindow &, const auto &) { runCommand(menucommand::showKeyboardShortcuts); }},
};

class DocumentWalkTest : public ::testing::TestWithParam<DocumentOpener>
{
};

TEST_P(DocumentWalkTest, NothingIsClipped)
{
    installAppStyle(*qApp);
    QTemporaryDir dir;
    const QString path =
        writeInspectorSite(dir, QStringLiteral("walk.zund"), QStringLiteral("WALKFIX1"), kWalkMarkup);
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
    // A laptop's window: the sidebars at the width they open with.
    window.resize(1280, 800);
    settleLayouts();
    WebCanvasView &canvas = *window.WKwebCanvas();
    auto click = [&](const QString &id) {
        const QVariantList box =
            evaluateNow(canvas, QStringLiteral("(function(){ var r = document.getElementById('%1')"
                                               ".getBoundingClientRect(); return [r.left + r.width / 2,"
                                               " r.top + Math.min(r.height / 2, 10)]; })()")
                                    .arg(id))
                .toList();
        if (box.size() != 2)
            return false;
        const QPoint at(int(box.at(0).toDouble() * canvas.zoomFactor()),
                        int(box.at(1).toDouble() * canvas.zoomFactor()));
        QWidget *target = canvas.focusProxy() ? canvas.focusProxy() : &canvas;
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        const QString projectID = window.document().activeOpenProjectID();
        return waitUntil([&] {
            const auto *project = window.document().project(projectID);
            return project && !project->selection.isEmpty();
        });
    };
    const DocumentOpener &opener = GetParam();
    bool opened = false;
    QStringList findings = walkWhatOpens([&] { opener.open(window, click); }, opener.opensWindow, &opened);
    EXPECT_EQ(opened, opener.opensWindow) << "what opened is not what the table says";
    // The document window itself, with whatever the opener changed in it.
    findings += walkAtBothScales({&window});
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Openers, DocumentWalkTest, ::testing::ValuesIn(kDocumentOpeners),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace zunds
