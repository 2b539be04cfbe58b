// The mouse wheel over the real window's panes: it scrolls them and changes
// no setting, unless the control under it has the keyboard focus.
#include "inspectorsite.h"

#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/document/wirepages.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "controls/ui/hoverbuttons.h"
#include "pages/pageoperations.h"
#include "pages/ui/pagesettingssheet.h"
#include "site/settings/ui/siteoptions.h"
#include "support/wheelnotch.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The heading starts as an h2; the tests watch that tag to see whether the wheel has reached the
// tag pop-up.
const QString kWheelMarkup = QStringLiteral(
    "<h2 id=\"hero\" class=\"title\">Hello</h2><p id=\"intro\" class=\"lead\">Some text</p>"
    "<div class=\"row\"><div class=\"col-6\">One</div><div class=\"col-6\">Two</div></div>");

// Opens a real window with the heading selected and the document saved. The tests then turn the
// wheel over its panes and judge the effect by the controls' values, the heading's tag and the
// saved state.
class WheelRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = writeInspectorSite(dir, QStringLiteral("wheel.zund"), QStringLiteral("WHEELFX1"), kWheelMarkup);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
        // Short enough that the sidebar's panes scroll.
        window.resize(1400, 560);
        ASSERT_TRUE(clickElement(QStringLiteral("hero")));
        ASSERT_TRUE(waitUntil([&] {
            QWidget *type = window.findChild<QComboBox *>(QStringLiteral("textObjTypeBtn"));
            return type && type->isVisible();
        }));
        // Starting from a saved document means that unsaved changes seen later come from the
        // test's own actions.
        ASSERT_TRUE(window.document().changesSaved());
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // A click in the page reaches the document's selection later, so this waits until the project
    // has one. It accepts any selection and does not check that it is the given element. The
    // project is looked up anew on each try, since it may be null.
    bool clickElement(const QString &id)
    {
        if (!clickCanvasElement(canvas(), id))
            return false;
        const QString projectID = window.document().activeOpenProjectID();
        return waitUntil([&] {
            const auto *project = window.document().project(projectID);
            return project && !project->selection.isEmpty();
        });
    }
    QString heroTag() { return evaluateNow(canvas(), QStringLiteral("document.getElementById('hero').tagName")).toString(); }
    SidebarPanel *rightSidebar() { return window.shell()->rightSidebar(); }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(WheelRoad, ScrollingOverTheInspectorAndClassEditorChangesNothing)
{
    auto *type = window.findChild<QComboBox *>(QStringLiteral("textObjTypeBtn"));
    QAbstractScrollArea *pane = nullptr;
    // Climbs from the pop-up to the nearest scroll area around it, which is the pane that ought to
    // move.
    for (QWidget *w = type->parentWidget(); w && !pane; w = w->parentWidget())
        pane = qobject_cast<QAbstractScrollArea *>(w);
    ASSERT_NE(pane, nullptr);
    // In a pane that fits, the wheel could do nothing at all and the checks below would mean
    // little.
    ASSERT_GT(pane->verticalScrollBar()->maximum(), 0) << "the inspector fits: nothing to scroll";
    const int top = pane->verticalScrollBar()->value();
    // A negative notch scrolls down, so the bar's value must grow. The pane is put back to the top
    // before the sweep over the controls.
    wheelNotches(type, -1);
    EXPECT_GT(pane->verticalScrollBar()->value(), top) << "the pane under the pop-up scrolls";
    pane->verticalScrollBar()->setValue(0);

    // The result lists the controls whose value changed under the wheel, so an empty list is the
    // pass and a failure prints what moved.
    EXPECT_EQ(controlsTheWheelChanged(rightSidebar()), QStringList());
    EXPECT_EQ(heroTag(), QStringLiteral("H2"));

    QTest::mouseClick(rightSidebar()->tabButton(QStringLiteral("classEditor")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        QWidget *editor = window.findChild<QWidget *>(QStringLiteral("classEditorView"));
        return editor && editor->isVisible();
    }));
    // The sweep is repeated because another tab now fills the same sidebar with different
    // controls.
    EXPECT_EQ(controlsTheWheelChanged(rightSidebar()), QStringList());
    EXPECT_TRUE(window.document().changesSaved());
    EXPECT_FALSE(window.windowTitle().contains(QLatin1String("Edited"))) << window.windowTitle().toStdString();
}

// Sweeps the two settings sheets one after the other, each dismissed without accepting.
TEST_F(WheelRoad, ScrollingOverThePageAndProjectSettingsChangesNothing)
{
    PageOperations &pages = documentPageOperations(window.document());
    pages.openPageOptions();
    pageOptions *pageSheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The sheet may appear some time after the request, so it is looked up on each try; the
        // captured pointer is set once the wait succeeds.
        pageSheet = window.findChild<pageOptions *>();
        return pageSheet && pageSheet->isVisible();
    }));
    EXPECT_EQ(controlsTheWheelChanged(pageSheet), QStringList());
    pageSheet->reject();
    // The page sheet must be fully closed, as the document sees it, before the project settings
    // are asked for.
    ASSERT_TRUE(waitUntil([&] { return !window.document().pageSettingsOpen; }));

    // Brings the menu's enabled states up to date before the test relies on isEnabled.
    MainMenu::current()->validateMenuItems();
    QAction *settings = MainMenu::current()->actionForCommand(QString::fromLatin1(menucommand::openProjectSettings));
    ASSERT_TRUE(settings && settings->isEnabled());
    settings->trigger();
    siteOptions *siteSheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        siteSheet = window.findChild<siteOptions *>();
        return siteSheet && siteSheet->isVisible();
    }));
    EXPECT_EQ(controlsTheWheelChanged(siteSheet), QStringList());
    siteSheet->reject();
    EXPECT_TRUE(window.document().changesSaved());
}

// With the keyboard focus, the pop-up takes the wheel as it always did.
TEST_F(WheelRoad, AFocusedPopUpTakesTheWheel)
{
    // The counterpart to the tests above: the same pop-up and the same single notch, but with the
    // focus set first.
    auto *type = window.findChild<QComboBox *>(QStringLiteral("textObjTypeBtn"));
    type->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(type->hasFocus());
    wheelNotches(type, -1);
    // Which level one notch leads to is left open; the heading only has to stop being an H2. The
    // unsaved state may follow later, so it has its own wait.
    ASSERT_TRUE(waitUntil([&] { return heroTag() != QLatin1String("H2"); }));
    EXPECT_TRUE(waitUntil([&] { return !window.document().changesSaved(); }));
}
