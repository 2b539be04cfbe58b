// Icon-font sets on the real window, engine and pages: the shipped set's
// style sheet reaches the canvas, a click on the inspector's preview of the
// selected icon opens the icon font manager with the set's tab, an icon
// clicked there becomes the selected icon element's glyph with one change
// and shows in the preview, the manager marks the glyph of whichever icon
// element is selected, and Undo and Redo pressed in the manager act on the
// page.
#include "../../inspector/ui/inspectorsite.h"

#include "app/delegate/shippedsets.h"
#include "app/document/canvasactions.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/wireicons.h"
#include "fonts/icons/ui/iconfontmanager.h"
#include "fonts/ui/fontpageview.h"
#include "inspector/ui/sidebarpreviewview.h"
#include "canvas/undo/canvasundo.h"
#include "canvas/undo/undohistory.h"
#include "platform/supportpaths.h"
#include "support/siteserver.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

class IconFontSetRoad : public ::testing::Test
{
public:
    void SetUp() override
    {
        const QString shipped = resourceRootPath() + "/icons/fork-awesome";
        if (!QFileInfo::exists(shipped + "/iconSetData"))
            GTEST_SKIP() << "this build ships no icon-font set (fonts-fork-awesome missing)";
        ASSERT_TRUE(copyFolderRecursively(shipped, supportFolderPath() + "/icons/fork-awesome"));
        path = writeInspectorSite(dir, QStringLiteral("glyphs.zund"), QStringLiteral("GLYPHFIX"),
                                  QStringLiteral("<p>Rate <i id=\"glyph\" class=\"fa fa-star icon-lg\"></i>"
                                                 "<i id=\"other\" class=\"fa fa-bolt\"></i></p>"));
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    QString js(const QString &script) { return evaluateNow(*window.WKwebCanvas(), script).toString(); }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(IconFontSetRoad, TheCanvasLoadsTheSetAndTheManagersChoiceReachesTheIconElement)
{
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("String(document.querySelector('link[data-zunds-icon-set]') ? "
                                 "document.querySelector('link[data-zunds-icon-set]').href : '')")) ==
               QLatin1String("zunds://local/icons/fork-awesome/styles/fork-awesome.css");
    }));

    js(QStringLiteral("Zunds.selection.select(document.getElementById('glyph')); ''"));
    ASSERT_TRUE(waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String("Icon")); }));
    // The inspector's preview of the glyph, clicked where it shows.
    SidebarPreviewView *preview = bar->iconWebView();
    ASSERT_TRUE(waitUntil([&] {
        return preview->isVisible() && preview->pageLoaded() &&
               runInPage(*preview->page(), QStringLiteral("(function(){var e=document.getElementById('icon-thumb');"
                                                          "var r=e?e.getBoundingClientRect():null;"
                                                          "return !!r&&r.width>0&&r.height>0;})()"))
                   .toBool();
    })) << "the glyph shows in the preview";
    ASSERT_TRUE(clickElement(*preview, QStringLiteral("#icon-thumb")));
    ASSERT_TRUE(waitUntil([&] { return iconFontManagerView(window) && iconFontManagerView(window)->isVisible(); }));
    EXPECT_EQ(iconManagerWindow(window), nullptr) << "the SVG icon manager stays closed";
    FontPageView *page = iconFontManagerView(window)->webView();
    auto pageText = [&](const char *script) { return evaluateNow(*page, QString::fromLatin1(script)).toString(); };
    ASSERT_TRUE(waitUntil([&] { return pageText("String(document.querySelectorAll('.icon-tab').length)").toInt() > 100; },
                          15000));
    EXPECT_EQ(pageText("String(document.querySelector('#icon-set-tabs a').getAttribute('href'))"),
              QStringLiteral("#Fork-Awesome"));
    // The selected element's glyph shows marked.
    ASSERT_TRUE(waitUntil([&] { return pageText("String(!!document.querySelector('.icon-tab.active icon.fa-star'))") == "true"; }));

    pageText("document.querySelector('.icon-tab icon.fa-heart').parentNode.click(); ''");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("document.getElementById('glyph').className")).contains("fa-heart"); }));
    const QString classes = js(QStringLiteral("document.getElementById('glyph').className"));
    EXPECT_FALSE(classes.contains(QLatin1String("fa-star")));
    EXPECT_TRUE(classes.contains(QLatin1String("icon-lg"))) << "the size stays";
    EXPECT_EQ(evaluateNow(*window.WKwebCanvas(), QStringLiteral("window.__edits")).toInt(), 1);
    EXPECT_TRUE(waitUntil([&] {
        return runInPage(*preview->page(), QStringLiteral("document.getElementById('icon-thumb').className")).toString()
            .contains(QLatin1String("fa-heart"));
    })) << "the inspector's preview shows the chosen glyph";

    // Selecting another icon element marks its glyph in the open manager.
    js(QStringLiteral("Zunds.selection.select(document.getElementById('other')); ''"));
    ASSERT_TRUE(waitUntil([&] { return pageText("String(!!document.querySelector('.icon-tab.active icon.fa-bolt'))") == "true"; }));
    EXPECT_EQ(pageText("String(document.querySelectorAll('.icon-tab.active').length)"), "1");
}

// Undo and Redo pressed while the manager is in front act on the page's
// history, also with the keyboard in the manager's own page, and the Edit
// menu's items follow that history; the search field keeps its own undo.
TEST_F(IconFontSetRoad, ItsUndoKeysActOnThePageAndItsSearchFieldKeepsItsOwn)
{
    js(QStringLiteral("Zunds.selection.select(document.getElementById('glyph')); ''"));
    ASSERT_TRUE(waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String("Icon")); }));
    js(QStringLiteral("Zunds.post('iconManager', 'fonts'); ''"));
    ASSERT_TRUE(
        waitUntil([&] { return iconFontManagerView(window) && iconFontManagerView(window)->isVisible(); }));
    iconFontManager *manager = iconFontManagerView(window);
    FontPageView *page = manager->webView();
    auto pageText = [&](const char *script) {
        return evaluateNow(*page, QString::fromLatin1(script)).toString();
    };
    ASSERT_TRUE(waitUntil(
        [&] { return pageText("String(!!document.querySelector('.icon-tab icon.fa-heart'))") == "true"; },
        15000));
    auto glyph = [&] { return js(QStringLiteral("document.getElementById('glyph').className")); };
    auto shows = [&](const char *icon) {
        return waitUntil([&] { return glyph().split(QLatin1Char(' ')).contains(QLatin1String(icon)); });
    };

    // A change made from the manager: the chosen icon takes the glyph's place.
    const UndoHistory *history = canvasActions(window.document()).undo->windowWillReturnUndoManager();
    ASSERT_NE(history, nullptr);
    const int steps = history->undoCount();
    pageText("document.querySelector('.icon-tab icon.fa-heart').parentNode.click(); ''");
    ASSERT_TRUE(shows("fa-heart"));
    ASSERT_TRUE(waitUntil([&] { return history->undoCount() > steps; }));

    QWidget *panel = manager->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    page->setFocus();
    ASSERT_TRUE(
        waitUntil([&] { return page->focusProxy() && QApplication::focusWidget() == page->focusProxy(); }));
    QWidget *pageFocus = QApplication::focusWidget();
    MainMenu *menu = MainMenu::current();
    QAction *undo = menu->actionForCommand(QStringLiteral("undo"));
    QAction *redo = menu->actionForCommand(QStringLiteral("redo"));
    ASSERT_TRUE(undo && redo);
    auto menuFollowsHistory = [&] {
        menu->validateMenuItems();
        EXPECT_EQ(undo->isEnabled(), history->canUndo());
        EXPECT_EQ(redo->isEnabled(), history->canRedo());
    };
    menuFollowsHistory();

    QTest::keyClick(pageFocus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(shows("fa-star")) << qPrintable(glyph());
    ASSERT_TRUE(waitUntil([&] { return history->undoCount() == steps; }));
    menuFollowsHistory();
    QTest::keyClick(pageFocus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(shows("fa-heart")) << qPrintable(glyph());
    ASSERT_TRUE(waitUntil([&] { return !history->canRedo(); }));
    menuFollowsHistory();
    // Edit > Undo chosen with the page in front does the same.
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_TRUE(shows("fa-star")) << qPrintable(glyph());

    // Ctrl+Z in the search field takes back the typing, not the page's step.
    QSignalSpy pageUndos(undo, &QAction::triggered);
    QLineEdit *search = manager->searchField();
    search->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == search; }));
    QTest::keyClicks(search, QStringLiteral("he"));
    ASSERT_EQ(search->text(), QStringLiteral("he"));
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(search->text().isEmpty()) << qPrintable(search->text());
    EXPECT_EQ(pageUndos.count(), 0);
    EXPECT_TRUE(history->canRedo());
    EXPECT_TRUE(glyph().split(QLatin1Char(' ')).contains(QLatin1String("fa-star"))) << qPrintable(glyph());
}
