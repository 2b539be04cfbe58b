// The canvas at every breakpoint with the real engine and editor page: the
// page's own width and media queries, zoom by menu, keys, wheel and pinch,
// panning, and the page's alerts.
#include "canvastestsupport.h"

#include "app/document/canvasviews.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/documentshell.h"
#include "controls/ui/appsplitview.h"
#include "app/ui/wirecanvasviews.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/bridge/ui/editmarkerview.h"
#include "canvas/bridge/viewmodes.h"
#include "canvas/notificationbus.h"
#include "canvas/zoom/canvasframes.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "canvas/zoom/ui/zoomcontrolsvc.h"
#include "controls/ui/popoverbuttons.h"
#include "model/text/jsliteral.h"
#include "platform/preferences.h"
#include "support/scriptedprompter.h"
#include "support/uitesthelpers.h"

#include <QAction>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// One document window with the sample sections and both sidebars hidden, so
// the workspace is as wide as the window.
class CanvasAtBreakpoints : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = new mainAppWindow();
        window->resize(1300, 800);
        window->show();
        window->document().setPrompter(&prompter);
        ASSERT_TRUE(openAndWait(*window, canvasFixture("sections.html")));
        ASSERT_TRUE(waitUntil([] { return window->document().canvasReady(); }));
        // Hiding the right sidebar fits the canvases again a moment later;
        // the tests start once that has happened, or it would undo their zoom.
        const bool refitComes = window->shell()->splitView()->showRightPane();
        window->shell()->hideUI();
        QSignalSpy refit(window->shell(), &DocumentShell::windowSidebarResized);
        ASSERT_TRUE(!refitComes || waitUntil([&] { return refit.count() > 0; }));
        ASSERT_TRUE(waitUntil([] { return workspace().width() == window->width(); }))
            << workspace().width() << " of " << window->width();
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    void SetUp() override
    {
        prompter.shown.clear();
        // The desktop breakpoint first: switching to it fits the canvas to
        // the workspace (an earlier test may have left another one), then
        // every test starts at 100 %.
        setBreakpoint(1);
        frames().zoomTo100();
    }

    static WebCanvasView &view() { return *window->WKwebCanvas(); }
    static ZundsDocument &document() { return window->document(); }
    static CanvasFrames &frames() { return *canvasViews(document()).frames; }
    static canvasBG &workspace() { return *window->canvasContainer(); }

    static QAction *command(const char *id)
    {
        return MainMenu::current()->actionForCommand(QString::fromLatin1(id));
    }
    // Switches through the Mode menu and waits for the page to report its width.
    static void setBreakpoint(int n)
    {
        static const char *const items[] = {"breakpointLG", "breakpointMD", "breakpointSM", "breakpointXS"};
        MainMenu::current()->validateMenuItems();
        command(items[n - 1])->trigger();
        const int width = int(frames().frame(&view()).width());
        if (!waitUntil([&] { return evaluateNow(view(), "window.innerWidth").toInt() == width; }))
            ADD_FAILURE() << "breakpoint " << n << ": the page is " << evaluateNow(view(), "window.innerWidth").toInt()
                          << " wide, its frame " << width;
    }
    static QVariant page(const char *script) { return evaluateNow(view(), QString::fromLatin1(script)); }
    static QWidget *renderWidget() { return view().focusProxy() ? view().focusProxy() : &view(); }

    static inline mainAppWindow *window = nullptr;
    static inline ScriptedPrompter prompter;
};

} // namespace

TEST_F(CanvasAtBreakpoints, EachBreakpointGivesThePageItsWidthAndMediaQuery)
{
    EXPECT_TRUE(canvasViewState().scrollBarsForced); // the engine's scroll bars take room
    struct Case
    {
        int breakpoint;
        int clientWidth; // the content area: exactly the breakpoint
        const char *query;
    };
    const Case cases[] = {
        {2, 768, "(min-width: 768px) and (max-width: 991.98px)"},
        {3, 576, "(min-width: 576px) and (max-width: 767.98px)"},
        {4, 320, "(max-width: 575.98px)"},
    };
    for (const Case &c : cases) {
        setBreakpoint(c.breakpoint);
        EXPECT_EQ(page("window.innerWidth").toInt(), c.clientWidth + 16) << c.breakpoint;
        EXPECT_EQ(page("document.documentElement.clientWidth").toInt(), c.clientWidth) << c.breakpoint;
        EXPECT_EQ(evaluateNow(view(), QStringLiteral("matchMedia(%1).matches").arg(jsLiteral(c.query))),
                  QVariant(true))
            << c.breakpoint;
        EXPECT_TRUE(command(c.breakpoint == 2   ? "breakpointMD"
                            : c.breakpoint == 3 ? "breakpointSM"
                                                : "breakpointXS")
                        ->isChecked());
        // Centred in the workspace at 100 %.
        const QRect shown = view().geometry();
        EXPECT_NEAR(shown.center().x(), workspace().width() / 2, 1) << c.breakpoint;
        EXPECT_EQ(shown.height(), workspace().height());
    }
    setBreakpoint(1);
    EXPECT_GE(page("document.documentElement.clientWidth").toInt(), 1100);
    // Other subsystems ask for a breakpoint by name.
    NotificationBus::instance().post(QStringLiteral("setBreakpoint"), 3);
    EXPECT_EQ(canvasViewState().activeBreakpoint, 3);
    setBreakpoint(1);
    EXPECT_EQ(page("matchMedia('(min-width: 992px)').matches"), QVariant(true));
    // The same breakpoint again changes nothing.
    const QRect before = view().geometry();
    command("breakpointLG")->trigger();
    EXPECT_EQ(view().geometry(), before);
}

TEST_F(CanvasAtBreakpoints, ZoomByMenuSteppingToTheMaximum)
{
    setBreakpoint(2);
    QStringList labels;
    auto connection = QObject::connect(&frames(), &CanvasFrames::zoomLabelChanged,
                                       [&](const QString &label) { labels << label; });
    for (int i = 0; i < 6; ++i) {
        command("zoomIn")->trigger();
        ASSERT_TRUE(waitUntil([] { return !frames().zoomAnimationRunning(); }));
    }
    QObject::disconnect(connection);
    EXPECT_DOUBLE_EQ(frames().zoomScale(&view()), 2.0);
    EXPECT_NEAR(view().zoomFactor(), 2.0, 1e-9);
    // The page keeps its width; the view is twice as wide on screen (a real
    // window system hands the page its new size a little later).
    EXPECT_TRUE(waitUntil([] { return page("window.innerWidth").toInt() == 768 + 4 + 16; }));
    EXPECT_NEAR(view().width(), (768 + 4 + 16) * 2, 1);
    ASSERT_TRUE(waitUntil([] { return canvasViewWidgets(*window)->zoomControlBtn->text() == "200%"; }));
    EXPECT_TRUE(labels.contains("121%"));

    command("zoom100")->trigger();
    EXPECT_EQ(canvasViewWidgets(*window)->zoomControlBtn->text(), "100 %");
    command("zoomOutMax")->trigger();
    EXPECT_EQ(canvasViewWidgets(*window)->zoomControlBtn->text(), "25 %");
    EXPECT_NEAR(view().zoomFactor(), 0.25, 1e-9);
}

TEST_F(CanvasAtBreakpoints, ZoomButtonListRunsItsRowsAndCloses)
{
    zoomBtn *button = canvasViewWidgets(*window)->zoomControlBtn;
    ASSERT_NE(button, nullptr);
    button->click();
    auto *list = canvasViewWidgets(*window)->zoomControls.data();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numberOfRowsInTableView(), 5);
    EXPECT_TRUE(button->popover()->isVisible());
    list->selectOption(4); // Zoom Out Max
    EXPECT_FALSE(button->popover()->isVisible());
    EXPECT_DOUBLE_EQ(frames().zoomScale(&view()), 0.25);
    button->click();
    list->selectOption(3); // Zoom 100%
    EXPECT_DOUBLE_EQ(frames().zoomScale(&view()), 1.0);
}

TEST_F(CanvasAtBreakpoints, FitsTheDesktopCanvasInAnElevenHundredWorkspace)
{
    const int extra = window->width() - workspace().width();
    window->resize(1100 + extra, 800);
    ASSERT_TRUE(waitUntil([] { return workspace().width() == 1100; }));
    frames().fitWorkspace();
    // 1100 + 16 for the scroll bar does not fit 1100: fitted to 1100 / 1116.
    EXPECT_NEAR(frames().zoomScale(&view()), 1100.0 / 1116.0, 1e-9);
    EXPECT_EQ(canvasViewWidgets(*window)->zoomControlBtn->text(), "99 %");
    EXPECT_TRUE(canvasViewState().fitZoomLatched);
    window->resize(1300, 800);
    ASSERT_TRUE(waitUntil([] { return workspace().width() > 1100; }));
}

TEST_F(CanvasAtBreakpoints, WheelPinchAndSwipeOnTheCanvas)
{
    setBreakpoint(2);
    QWidget *target = renderWidget();
    const QPoint at(100, 100);
    auto wheel = [&](QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, target->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    };
    auto pinch = [&](double value) {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 0, at, at,
                                  target->mapToGlobal(at), value, {}, 0);
        QCoreApplication::sendEvent(target, &event);
    };

    // The engine's own Ctrl+wheel zoom is the canvas's zoom step.
    wheel({}, {0, 120}, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return !frames().zoomAnimationRunning(); }));
    EXPECT_DOUBLE_EQ(frames().zoomScale(&view()), 1.2);
    EXPECT_NEAR(view().zoomFactor(), 1.2, 1e-9);
    frames().zoomTo100();

    pinch(0.25);
    EXPECT_DOUBLE_EQ(frames().zoomScale(&view()), 1.25);
    pinch(-0.19); // 1.0125: snaps to 100 %
    EXPECT_DOUBLE_EQ(frames().zoomScale(&view()), 1.0);
    EXPECT_EQ(canvasViewWidgets(*window)->zoomControlBtn->text(), "100 %");

    // A sideways swipe and Shift+wheel pan; a vertical scroll does not.
    const int centre = view().x();
    wheel({90, 0}, {90, 0}, Qt::NoModifier);
    EXPECT_EQ(view().x(), centre + 60);
    wheel({0, 90}, {0, 90}, Qt::NoModifier);
    EXPECT_EQ(view().x(), centre + 60);
    wheel({}, {0, -120}, Qt::ShiftModifier); // −30 points: −20
    EXPECT_EQ(view().x(), centre + 40);
    // Within 30 of the centre it snaps back.
    wheel({-45, 0}, {-45, 0}, Qt::NoModifier);
    EXPECT_EQ(view().x(), centre);
    // The workspace around the canvas pans too.
    QWheelEvent outside(QPointF(5, 5), workspace().mapToGlobal(QPointF(5, 5)), QPoint(300, 0), QPoint(300, 0),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&workspace(), &outside);
    EXPECT_EQ(view().x(), centre + 200);
    frames().setWebviewWidth(&view(), true);
    EXPECT_EQ(view().x(), centre);
}

// View > Interface > Lock Horizontal Scroll stops the wheel and the swipe
// from moving the canvas sideways, and shows its state with a check mark.
TEST_F(CanvasAtBreakpoints, TheInterfaceMenuLocksSidewaysPanning)
{
    setBreakpoint(2);
    QAction *lock = command("toggleHorizontalScroll");
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(lock->isCheckable());
    auto sideways = [](QWidget *target, int dx) {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(dx, 0), QPoint(dx, 0),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    };
    const int centre = view().x();
    MainMenu::current()->validateMenuItems();
    EXPECT_FALSE(lock->isChecked());

    lock->trigger();
    MainMenu::current()->validateMenuItems();
    EXPECT_TRUE(lock->isChecked());
    sideways(&workspace(), 300);
    sideways(renderWidget(), 90);
    EXPECT_EQ(view().x(), centre);

    lock->trigger();
    MainMenu::current()->validateMenuItems();
    EXPECT_FALSE(lock->isChecked());
    sideways(&workspace(), 300);
    EXPECT_EQ(view().x(), centre + 200);
    frames().setWebviewWidth(&view(), true);
}

// A right click on the workspace beside the canvas opens its menu, each
// item with its picture; its "Fit Workspace" fits from 100 %.
TEST_F(CanvasAtBreakpoints, TheWorkspaceMenuShowsItsItemsWithPictures)
{
    setBreakpoint(2);
    auto openMenu = [] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), workspace().mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&workspace(), &click);
        QMenu *shown = nullptr;
        waitUntil([&] {
            for (QMenu *m : workspace().findChildren<QMenu *>())
                if (m->isVisible())
                    shown = m;
            return shown != nullptr;
        });
        return shown;
    };
    QMenu *menu = openMenu();
    ASSERT_TRUE(menu);
    QStringList titles;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        titles << action->text();
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    }
    EXPECT_EQ(titles.size(), 4);
    EXPECT_EQ(titles.value(0), QStringLiteral("Center Canvas"));
    menu->close();

    // "Fit Workspace" fits from 100 %: a narrow canvas zoomed out to 50 %
    // comes back to 100 %, where it already fits.
    frames().setZoomScale(0.5, false, &view());
    ASSERT_DOUBLE_EQ(frames().zoomScale(&view()), 0.5);
    menu = openMenu();
    ASSERT_TRUE(menu);
    for (QAction *action : menu->actions())
        if (action->text() == QLatin1String("Fit Workspace"))
            action->trigger();
    menu->close();
    EXPECT_DOUBLE_EQ(frames().zoomScale(&view()), 1.0);
}

TEST_F(CanvasAtBreakpoints, ThePagesAlertsReachTheUser)
{
    struct Case
    {
        const char *keyword;
        const char *kind;
    };
    const Case cases[] = {{"name", "alert"},      {"page", "question"},
                          {"Page", "alert"},      {"padding", "question"},
                          {"padding-x", "alert"}, {"BS5MigrateComplete", "question"}};
    for (const Case &c : cases) {
        prompter.shown.clear();
        view().executeJS(QStringLiteral("Zunds.alert(%1);").arg(jsLiteral(QString::fromLatin1(c.keyword))));
        ASSERT_TRUE(waitUntil([] { return !prompter.shown.isEmpty(); })) << c.keyword;
        EXPECT_EQ(prompter.shown[0].kind, c.kind) << c.keyword;
    }
    // The padding answer runs in the page with its section global.
    prompter.shown.clear();
    prompter.questionAnswers = {true};
    view().executeJS(
        QStringLiteral("Zunds.selection.select(document.getElementById('hero-title'));"
                       "$('#zund-'+CB).addClass('fill-screen')"
                       ".append('<div class=\"zund-fill-top\"></div>');Zunds.alert('padding');"));
    ASSERT_TRUE(waitUntil([] { return !prompter.shown.isEmpty(); }));
    ASSERT_TRUE(waitUntil([] { return page("$('.zund-fill-top').length").toInt() == 0; }));
    EXPECT_EQ(page("TIO.attr('id')"), QVariant(QStringLiteral("hero-title")));
    EXPECT_EQ(page("$('#zund-'+CB).hasClass('fill-screen')"), QVariant(false));
}

TEST_F(CanvasAtBreakpoints, TheEditMarkerFollowsThePage)
{
    auto *widgets = canvasViewWidgets(*window);
    view().executeJS(QStringLiteral("Zunds.editMarker('border-radius 12px', true, 40, 60);"));
    ASSERT_TRUE(waitUntil([&] { return widgets->cursorEditDisplayView->isVisible(); }));
    EXPECT_EQ(widgets->cursorEditDisplayView->text(), "border-radius 12px");
    const QPoint canvas = view().mapTo(window->centralWidget(), QPoint(0, 0));
    EXPECT_NEAR(widgets->cursorEditDisplayView->geometry().center().x(), canvas.x() + 40, 1);
    // Unparsable requests do nothing.
    document().receiveScriptMessage(&view(), QStringLiteral("cursorEditMarker"), QStringLiteral("{oops"));
    EXPECT_TRUE(widgets->cursorEditDisplayView->isVisible());
    view().executeJS(QStringLiteral("Zunds.editMarker('', false);"));
    ASSERT_TRUE(waitUntil([&] { return widgets->cursorEditDisplayView->isHidden(); }));
}

TEST_F(CanvasAtBreakpoints, ScrollButtonsFollowTheStylusSetting)
{
    // The steps below are counted in page pixels at 100 %.
    frames().zoomTo100();
    ASSERT_TRUE(waitUntil([] { return !frames().zoomAnimationRunning(); }));
    auto *widgets = canvasViewWidgets(*window);
    Preferences prefs;
    prefs.setNumber(QStringLiteral("stylusControls"), 0);
    NotificationBus::instance().post(QStringLiteral("enableStylusFeatures"));
    EXPECT_TRUE(widgets->scrollControlContainer->isHidden());
    prefs.setNumber(QStringLiteral("stylusControls"), 1);
    NotificationBus::instance().post(QStringLiteral("enableStylusFeatures"));
    ASSERT_TRUE(widgets->scrollControlContainer->isVisible());

    view().executeJS(QStringLiteral("$('#doc-root').css('min-height', '4000px'); window.scrollTo(0, 0);"));
    ASSERT_TRUE(waitUntil([] { return page("document.documentElement.scrollHeight").toInt() >= 4000; }));
    widgets->scrollControlContainer->findChild<QPushButton *>(QStringLiteral("scrollDownBtn"))->click();
    EXPECT_TRUE(waitUntil([] { return page("Math.round($('html').scrollTop())").toInt() == 400; }));
    widgets->scrollControlContainer->findChild<QPushButton *>(QStringLiteral("scrollUpBtn"))->click();
    EXPECT_TRUE(waitUntil([] { return page("Math.round($('html').scrollTop())").toInt() == 0; }));

    prefs.setNumber(QStringLiteral("stylusControls"), 0);
    NotificationBus::instance().post(QStringLiteral("enableStylusFeatures"));
    EXPECT_TRUE(widgets->scrollControlContainer->isHidden());
    view().executeJS(QStringLiteral("$('#doc-root').css('min-height', '');"));
}
