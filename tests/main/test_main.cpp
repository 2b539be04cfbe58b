// Shared main for the test programs. Listing tests (ctest's discovery) needs
// no application object and no display; running them sets up an isolated
// HOME, XDG folders and support folder first.
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#ifdef ZUNDS_GUI_TEST_MAIN
#include "app/ui/mainappwindow.h"
#include "canvas/bridge/canvasviewstate.h"
#include "controls/ui/wheelfocusguard.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
using TestApp = QApplication;
namespace zunds {
void registerLocalUrlScheme(); // platform/ui/localschemehandler.h
}
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif

namespace {

// Each test starts from the starting settings (and a windowed test from an
// empty support folder), as it does in a process of its own: what an earlier
// test of the same program stored (window frames, sidebar widths, options,
// installed icon sets and fonts) would otherwise reach it. A suite that makes its
// window once for all its tests makes it before its first test starts, so
// the settings are set back when a suite starts as well.
class FreshStatePerTest : public ::testing::EmptyTestEventListener
{
public:
    explicit FreshStatePerTest(const zunds::test::TestEnvironment &environment) : m_environment(environment) {}
    void OnTestSuiteStart(const ::testing::TestSuite &) override
    {
        startFresh();
        viewStateAfterLastWindow();
    }
    void OnTestStart(const ::testing::TestInfo &) override { startFresh(); }
    void OnTestEnd(const ::testing::TestInfo &) override { viewStateAfterLastWindow(); }

private:
    void startFresh()
    {
        m_environment.resetSettings();
#ifdef ZUNDS_GUI_TEST_MAIN
        // The clipboard is the desktop's; a process of its own starts with an
        // empty one.
        QGuiApplication::clipboard()->clear();
        // So is the support folder, unless a suite's window is still using it.
        if (!zunds::mainAppWindow::currentDocumentWindow()) {
            m_environment.emptySupportFolder();
            // And the pointer is over no window: where an earlier test left
            // it, a new window's widget would start out hovered.
            QCursor::setPos(QPoint(-10000, -10000));
        }
#endif
    }

    // Once a test's windows are gone, the canvas's program-wide view state
    // (breakpoint, zoom latch, what the engine's scroll bars take) is the one
    // a process of its own starts with; a suite's own window goes after its
    // last test has ended.
    static void viewStateAfterLastWindow()
    {
#ifdef ZUNDS_GUI_TEST_MAIN
        if (!zunds::mainAppWindow::currentDocumentWindow())
            zunds::canvasViewState() = zunds::CanvasViewState();
#endif
    }

    const zunds::test::TestEnvironment &m_environment;
};

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    zunds::test::TestEnvironment environment;
    // Set here as well as through ctest, so a test program run by hand behaves
    // the same: no display, the web engine's sandbox off when running as root,
    // and the resources of this build tree.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("ZUNDS_RESOURCE_DIR"))
        qputenv("ZUNDS_RESOURCE_DIR", ZUNDS_TEST_RESOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-background-networking --disable-component-update");
#ifdef ZUNDS_GUI_TEST_MAIN
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    zunds::registerLocalUrlScheme();
#endif
    TestApp app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("pelmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Zunds"));
#ifdef ZUNDS_GUI_TEST_MAIN
    // The program's own rule for the mouse wheel holds in every window a test opens.
    zunds::installWheelFocusGuard(app);
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest(environment));
    return RUN_ALL_TESTS();
}
