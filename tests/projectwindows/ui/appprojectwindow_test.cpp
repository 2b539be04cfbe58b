// The project window: its closing rule, its canvas and its activation.
#include "app/tabs/ui/appprojectwindow.h"
#include "app/tabs/ui/hypeicon.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;

// Drives appProjectWindow as a real widget through closing, showing and releasing its views, and
// activation. Closing depends on the allowClose flag or on the answer of
// requestCloseProjectInWindow, and activation reports the project's ID through becameKey.
// showCanvas takes the views over as children and releaseViews gives them up again. The window
// deletes itself when closed, so tests that keep one on the stack switch WA_DeleteOnClose off
// first.
TEST(AppProjectWindow, RefusesToCloseUntilItsProjectMayGo)
{
    // Allocated on the heap because closing deletes it; the QPointer turns null at that moment,
    // which the end of the test checks.
    QPointer<appProjectWindow> window = new appProjectWindow();
    window->setProjectID(QStringLiteral("AB12CD34"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zunds Project"));
    EXPECT_EQ(window->minimumSize(), QSize(990, 528));
    EXPECT_FALSE(window->allowClose());

    QStringList asked;
    bool projectMayGo = false;
    window->requestCloseProjectInWindow = [&](const QString &id) {
        asked << id;
        return projectMayGo;
    };
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->allowClose());
    // One close attempt asks once, with the window's own project ID, and a refusal leaves
    // allowClose false so the next attempt asks again.
    EXPECT_EQ(asked, QStringList{QStringLiteral("AB12CD34")});

    projectMayGo = true;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked.size(), 2);
    // Released when closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(AppProjectWindow, WithoutAnyoneToAskItStaysOpen)
{
    appProjectWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    EXPECT_FALSE(window.close());
    // With the flag set the window closes although no callback is there to agree.
    window.setAllowClose(true);
    EXPECT_TRUE(window.close());
}

TEST(AppProjectWindow, ShowsTheCanvasOverItsCodePageFillingTheWindow)
{
    QWidget documentWindow;
    auto *canvas = new QWidget(&documentWindow);
    auto *codePage = new QWidget(&documentWindow);
    canvas->resize(1200, 700);

    appProjectWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.showCanvas(canvas, codePage);
    // The window takes the canvas's size, as 1200 by 700 exceeds the 990 by 528 minimum in both
    // directions.
    EXPECT_EQ(window.size(), QSize(1200, 700));
    EXPECT_EQ(canvas->parentWidget(), &window);
    EXPECT_EQ(codePage->parentWidget(), &window);
    EXPECT_EQ(canvas->geometry(), window.rect());
    EXPECT_EQ(codePage->geometry(), window.rect());
    // The canvas is stacked above the code-page view.
    const QObjectList children = window.children();
    // Qt stacks sibling widgets in the order of the child list, so a higher index lies on top.
    EXPECT_GT(children.indexOf(canvas), children.indexOf(codePage));

    window.show();
    // Resized after show, since a hidden widget gets its resize event only once it is shown.
    window.resize(1400, 800);
    EXPECT_EQ(canvas->geometry(), window.rect());
    EXPECT_EQ(codePage->geometry(), window.rect());

    // A small canvas never makes the window smaller than its minimum.
    auto *small = new QWidget(&documentWindow);
    small->resize(300, 200);
    appProjectWindow other;
    other.setAttribute(Qt::WA_DeleteOnClose, false);
    other.showCanvas(small, nullptr);
    EXPECT_EQ(other.size(), QSize(990, 528));

    window.releaseViews();
    EXPECT_EQ(canvas->parentWidget(), nullptr);
    EXPECT_EQ(window.canvas(), nullptr);
    // After releaseViews the canvas has no parent left to delete it, so the test does.
    delete canvas;
    delete codePage;
}

TEST(AppProjectWindow, BecomingActiveSelectsItsProject)
{
    appProjectWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setProjectID(QStringLiteral("AB12CD34"));
    QStringList keyed;
    window.becameKey = [&](const QString &id) { keyed << id; };
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
    EXPECT_EQ(keyed, QStringList{QStringLiteral("AB12CD34")});
}

TEST(AppProjectWindow, AClickOnAWebViewOfAnInactiveWindowActivatesItAndIsDeliveredOnce)
{
    QWidget documentWindow;
    documentWindow.show();
    documentWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&documentWindow));

    appProjectWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *view = new QWebEngineView(&window);
    window.showCanvas(view, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing the project window may have activated it; the other window is made active again so
    // that the press meets an inactive one.
    documentWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&documentWindow));

    // Every widget that receives the press, as often as it receives it.
    struct Recorder : QObject
    {
        QWidget *window;
        QList<QObject *> receivers;
        explicit Recorder(QWidget *w) : window(w) {}
        bool eventFilter(QObject *o, QEvent *e) override
        {
            // The filter sits on the application and sees events for all objects, so the type test
            // must come before the cast, and presses in other windows are left out.
            if (e->type() == QEvent::MouseButtonPress && o->isWidgetType() &&
                static_cast<QWidget *>(o)->window() == window)
                receivers << o;
            return false;
        }
    } recorder(&window);
    qApp->installEventFilter(&recorder);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 10));
    qApp->removeEventFilter(&recorder);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(recorder.receivers.isEmpty());
    // An unaccepted press travels on to parent widgets, so several receivers are fine, but the
    // same one twice means it was delivered again.
    for (QObject *receiver : std::as_const(recorder.receivers))
        EXPECT_EQ(recorder.receivers.count(receiver), 1) << receiver->metaObject()->className();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST(HypeIcon, FallsBackToAFolderIcon)
{
    // The test environment installs no animation application.
    EXPECT_FALSE(getHypeIcon().isNull());
}
