// The web font menu's choices, marks, likes and the font selection button.
#include "canvas/notificationbus.h"
#include "canvas/ui/canvastestsupport.h"
#include "fonts/ui/fontpageview.h"
#include "fonts/ui/fontselectbtn.h"
#include "fonts/ui/webfontmenu.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Checks the web font menu from opening to choice. showFontMenu moves a button's title into the
// search field and notes the target in the shared FontMenuMarks; selectFont then posts the
// notification belonging to that target, while Escape puts the title back. The menu reads and
// stores likes through the shared WebFontMenuContext, so the fixture saves it, points the likes at
// its own list and restores it afterwards. The marks are reset before each test, or one test would
// see the target left by another.
class FontMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        liked.clear();
        unsavedMarks = 0;
        WebFontMenuContext &context = WebFontMenuContext::shared();
        saved = context;
        context.likedFonts = [this] { return liked; };
        context.setLikedFonts = [this](const QStringList &names) {
            liked = names;
            // Counts writes rather than changes, so storing an unchanged list counts too.
            ++unsavedMarks;
        };
        FontMenuMarks::shared() = FontMenuMarks();
    }
    void TearDown() override { WebFontMenuContext::shared() = saved; }

    WebFontMenuContext saved;
    QStringList liked;
    int unsavedMarks = 0;
};

} // namespace

TEST_F(FontMenu, AChoiceGoesToTheNotificationTheOpenerNamed)
{
    QWidget host;
    webFontMenu menu(&host);
    QPushButton button(QStringLiteral("Lato"), &host);
    const struct
    {
        FontMenuTarget target;
        const char *notification;
    } cases[] = {
        {FontMenuTarget::SiteMenu, "selectNewWebFontSiteMenu"},
        {FontMenuTarget::Sidebar, "selectNewWebFontSideBar"},
        {FontMenuTarget::SidebarLogo, "selectNewWebFontSideBarLogo"},
        {FontMenuTarget::CustomFesk, "selectNewWebFontCustomFesk"},
        {FontMenuTarget::SmartStart, "selectNewWebFontSmartStart"},
        {FontMenuTarget::Other, "selectNewWebFont"},
    };
    QObject context;
    QStringList posted;
    QVariant object;
    // All six names are observed before the first choice, so a notification sent to the wrong
    // target, or to two at once, shows up in posted.
    for (const auto &c : cases)
        NotificationBus::instance().addObserver(QString::fromLatin1(c.notification), &context,
                                                [&, name = QString::fromLatin1(c.notification)](const QVariant &o) {
                                                    posted << name;
                                                    object = o;
                                                });
    int removed = 0;
    NotificationBus::instance().addObserver("removeFontInputField", &context, [&](const QVariant &) { ++removed; });
    for (const auto &c : cases) {
        posted.clear();
        menu.showFontMenu(&button, c.target);
        EXPECT_TRUE(FontMenuMarks::shared().menuShown);
        menu.selectFont("Sans Serif");
        EXPECT_EQ(posted, QStringList({c.notification}));
        // The menu's entry "Sans Serif" travels as the CSS generic name sans-serif.
        EXPECT_EQ(object.toString(), "sans-serif");
        EXPECT_FALSE(FontMenuMarks::shared().menuShown);
        EXPECT_FALSE(menu.isVisible());
    }
    // Each of the six choices also posts removeFontInputField exactly once.
    EXPECT_EQ(removed, 6);
    // A choice keeps the new title; the button does not get its old one back.
    EXPECT_EQ(button.text(), "");
}

TEST_F(FontMenu, EscapeGivesTheButtonItsTitleBackAndASecondPressCloses)
{
    QWidget host;
    webFontMenu menu(&host);
    QPushButton button(QStringLiteral("Roboto"), &host);
    menu.showFontMenu(&button, FontMenuTarget::Sidebar);
    EXPECT_EQ(menu.searchField()->text(), "Roboto");
    EXPECT_EQ(button.text(), "");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the checks below need no waiting.
    QCoreApplication::sendEvent(&menu, &escape);
    EXPECT_EQ(button.text(), "Roboto");
    EXPECT_FALSE(menu.isVisible());
    // Closing also resets the target to Other, so a later choice cannot go to the sidebar by
    // mistake.
    EXPECT_EQ(FontMenuMarks::shared().target, FontMenuTarget::Other);

    menu.showFontMenu(&button, FontMenuTarget::Sidebar);
    menu.showFontMenu(&button, FontMenuTarget::Sidebar);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(FontMenu, AFontButtonReceivesItsChoiceAndShowsItsClearButton)
{
    QWidget host;
    fontSelectBtn button(&host);
    button.setClearAction(QStringLiteral("clearFont"));
    button.setTitle(QStringLiteral("Inherited"));
    // isHidden is asked rather than isVisible because the host is never shown, and isVisible would
    // be false in either case. Setting a title does not count as a choice, so the clear button
    // stays hidden until selectFont.
    EXPECT_TRUE(button.clearBtn()->isHidden());
    std::optional<QVariantMap> chosen;
    QObject::connect(&button, &fontSelectBtn::fontChosen, [&](const QVariantMap &font) { chosen = font; });
    button.click();
    ASSERT_NE(button.menu(), nullptr);
    button.menu()->selectFont("Roboto:700");
    ASSERT_TRUE(chosen.has_value());
    // The chosen value is split at the colon into name and weight, while "value" keeps the full
    // Roboto:700.
    EXPECT_EQ(*chosen, (QVariantMap{{"name", "Roboto"}, {"weight", "700"}, {"value", "Roboto:700"}}));
    EXPECT_EQ(button.text(), "Roboto:700");
    EXPECT_FALSE(button.clearBtn()->isHidden());
    QString cleared;
    QObject::connect(&button, &fontSelectBtn::clearRequested, [&](const QString &action) { cleared = action; });
    button.clearBtn()->click();
    EXPECT_EQ(cleared, "clearFont");
}

TEST_F(FontMenu, LikesToggleAndTheSearchDropsOneLeadingSpace)
{
    QWidget host;
    webFontMenu menu(&host);
    menu.likeMessage(QStringLiteral("{\"name\":\"Lato\",\"liked\":true}"));
    EXPECT_EQ(liked, QStringList({"Lato"}));
    // liked:true toggles: sent a second time for the same font, it takes the like away again.
    menu.likeMessage(QStringLiteral("{\"name\":\"Lato\",\"liked\":true}"));
    EXPECT_TRUE(liked.isEmpty());
    menu.likeMessage(QStringLiteral("{\"name\":\"Lato\",\"liked\":true}"));
    // liked:false on a liked font removes it, so the list goes from Lato back to empty.
    menu.likeMessage(QStringLiteral("{\"name\":\"Lato\",\"liked\":false}"));
    EXPECT_TRUE(liked.isEmpty());
    menu.likeMessage(QStringLiteral("not json"));
    EXPECT_TRUE(liked.isEmpty());
    // Five messages give five writes; the one that is not JSON stores the list as well, without
    // changing it.
    EXPECT_EQ(unsavedMarks, 5);

    // The page sees " Rob" as "rob"; a filter switch sends what was typed.
    ASSERT_TRUE(waitUntil([&] { return menu.webView()->pageLoaded(); }));
    menu.filterFonts(QStringLiteral(" Rob"));
    EXPECT_TRUE(FontMenuMarks::shared().filterTyped);
    menu.resizeWindow(3);
    EXPECT_EQ(menu.targetHeight(), 264); // the search field itself is empty here
    menu.searchField()->setText(QStringLiteral(" Rob"));
    // The argument is the same as before and only the search field's text differs, yet the height
    // drops from 264 to 156.
    menu.resizeWindow(3);
    EXPECT_EQ(menu.targetHeight(), 156);
}

TEST_F(FontMenu, AMenuThatOutlivesItsDocumentWindowStillLoads)
{
    // A document window hands the program's font menus its project's
    // choices, then closes: a menu loaded afterwards reaches nothing of it.
    std::make_unique<mainAppWindow>().reset();
    QWidget host;
    webFontMenu menu(&host);
    FontPageView *page = menu.findChild<FontPageView *>();
    ASSERT_NE(page, nullptr);
    QPushButton button(QStringLiteral("Lato"), &host);
    menu.showFontMenu(&button, FontMenuTarget::Sidebar);
    ASSERT_TRUE(waitUntil([&] { return page->pageLoaded(); }));
    // typeof gives "undefined" for an unknown name instead of throwing, so "function" shows that
    // the page's script has really run.
    EXPECT_EQ(evaluateNow(*page, QStringLiteral("typeof hideGoogleFonts")).toString(), "function");
}
