// A project moved out of the tab bar into its own window, driven through the
// project tabs the way the document window hooks them up.
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/appprojectwindow.h"
#include "support/recordingscriptview.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A Qt message handler is a plain function without a context argument, so the running test passes
// its list through this pointer. It is null outside SetUp and TearDown.
QStringList *g_messages = nullptr;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (g_messages)
        g_messages->append(message);
}

// Members are built in the order they are declared: env has to come before tabs, which takes its
// support folder. The map ties each script view to the plain widget that acts as its canvas, and
// the QPointers notice when such a widget is deleted elsewhere.
struct ProjectWindowRoad : ::testing::Test
{
    TestEnvironment env;
    ProjectTabs tabs{env.supportFolder()};
    std::vector<std::unique_ptr<RecordingScriptView>> views;
    QHash<ScriptView *, QPointer<QWidget>> canvasWidgets;
    QWidget documentWindow;
    QPointer<appProjectWindow> window;
    QStringList messages;

    ScriptView *makeView()
    {
        // The vector owns the view, while the widget has no parent and stays with the fixture
        // until a window takes it in.
        views.push_back(std::make_unique<RecordingScriptView>());
        canvasWidgets.insert(views.back().get(), new QWidget);
        return views.back().get();
    }

    void SetUp() override
    {
        ProjectTabs::Host host;
        host.createNewWebViewCanvas = [this] { return makeView(); };
        // The tabs know only the script view, so the hook looks up its widget. It also keeps the
        // new window in the fixture, where the tests can watch it close.
        host.showProjectInWindow = [this](const QString &id, ScriptView *canvas, const QString &name) {
            window = openProjectWindow(tabs, id, name, canvasWidgets.value(canvas), nullptr, &documentWindow,
                                       false);
        };
        tabs.setHost(host);
        tabs.setInitialCanvas(makeView());
        g_messages = &messages;
        qInstallMessageHandler(recordMessage);
    }

    void TearDown() override
    {
        // The handler goes first, because the list it writes to dies with the fixture. The window
        // is deleted before the canvases: one that was still its child is gone by then, its
        // QPointer is null, and deleting null does nothing.
        qInstallMessageHandler(nullptr);
        g_messages = nullptr;
        delete window;
        for (const QPointer<QWidget> &w : std::as_const(canvasWidgets))
            delete w.data();
    }

    QString newProject(const QString &name)
    {
        // The name is written to the live session, so this relies on the new project being the
        // active one.
        const QString id = tabs.createNewZundsProject();
        tabs.live().session.projectName = name;
        return id;
    }
};

} // namespace

TEST_F(ProjectWindowRoad, AnUnsavedProjectKeepsItsWindowUntilItIsSaved)
{
    const QString a = newProject(QStringLiteral("A.zund"));
    // Making B leaves A inactive with a snapshot in the cache, which the next check confirms and
    // the move then uses.
    const QString b = newProject(QStringLiteral("B.zund"));
    ASSERT_NE(tabs.cache().getCachedProjectWithID(a), nullptr);
    QPointer<QWidget> canvasA = canvasWidgets.value(tabs.cache().getCachedProjectWithID(a)->webview);
    ASSERT_TRUE(tabs.moveProjectIntoWindow(a));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->canvas(), canvasA);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(shownInProjectWindow(canvasA));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("A.zund"));
    EXPECT_EQ(tabs.tabBar().tabIDs(), QStringList{b});

    // Back in the document window, then the project window becomes key again.
    tabs.makeMainWindowProjectActive();
    ASSERT_EQ(tabs.activeOpenProjectID(), b);
    // The event is sent straight to the window, so the test does not depend on a window manager
    // granting focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    EXPECT_EQ(tabs.activeOpenProjectID(), a);

    tabs.live().session.changesSaved = false;
    // A refused close must leave everything in place: the window stays visible, its project stays
    // active and the refusal shows up as a logged message.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(messages.contains(QStringLiteral("Project Unsaved")));
    EXPECT_EQ(tabs.activeOpenProjectID(), a);

    tabs.live().session.changesSaved = true;
    EXPECT_TRUE(window->close());
    // No event loop runs here, so the deletion that close() left for later has to be delivered by
    // hand before the pointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(tabs.activeOpenProjectID(), b);
    EXPECT_EQ(tabs.cache().getCachedProjectWithID(a), nullptr);
    // The canvas outlived the window; its owner decides what becomes of it.
    ASSERT_FALSE(canvasA.isNull());
    EXPECT_FALSE(shownInProjectWindow(canvasA));
    EXPECT_EQ(canvasA->parentWidget(), nullptr);
}

TEST_F(ProjectWindowRoad, AProjectWithoutSnapshotThatIsNotActiveStaysInItsTab)
{
    newProject(QStringLiteral("A.zund"));
    // The id is made up and not taken from newProject, so the move has to fail without opening a
    // window or touching the one tab.
    EXPECT_FALSE(tabs.moveProjectIntoWindow(QStringLiteral("0000FFFF")));
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(tabs.tabBar().tabIDs().size(), 1);
}
