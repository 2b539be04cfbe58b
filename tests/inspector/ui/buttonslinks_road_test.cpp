// The button, link and logo panels on the real window, engine and editor
// page: clicks on their segments, keys typed into their fields and the font
// menu's choice change the element on the canvas, and text typed on the
// canvas comes back into the label field.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/wirepages.h"
#include "app/ui/mainappwindow.h"
#include "canvas/notificationbus.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/panels/ui/elementslinkpanels.h"
#include "inspector/panels/ui/textinteractionpanel.h"
#include "inspector/presetmenus.h"
#include "inspector/ui/sidebar.h"
#include "inspector/ui/sidebarviews.h"
#include "inspectorsite.h"
#include "pages/pageoperations.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Drives the inspector sidebar with Qt mouse and key events and reads the outcome back from the
// page by script, so a check passes only when the edit has crossed from widget to element. The
// fixture gives each test its own window, opened on a project holding this markup, whose ids go,
// more, nav and logo are what the tests select. A test selects an element first, then looks up its
// controls, because the lookup depends on which panels are showing. Page and sidebar update with a
// delay, so most steps poll with waitUntil before the next one acts.
const QString kLinksMarkup = QStringLiteral("<a id=\"go\" class=\"btn flat\" href=\"#\"><i class=\"icon "
                                            "zunds-element-icon icon-star\"></i> Go now</a>"
                                            "<a id=\"more\" href=\"#\">Read more</a>"
                                            "<a id=\"nav\" class=\"nav-link\" href=\"#\">Home</a>"
                                            "<a id=\"logo\" class=\"navbar-brand\" href=\"#\"><img "
                                            "src=\"img/placeholder-image.png\" alt=\"Logo\" height=\"40\">"
                                            "<span class=\"logo-text\">Brand</span></a>");

// Members are destroyed in reverse order, so the window goes before the prompter, path and
// temporary directory declared above it. Keep that order when adding fields. bar is a plain
// pointer that the fixture never deletes, valid only while window lives.
class ButtonsLinksRoad : public ::testing::Test
{
public:
    // A failed assertion here is fatal, so gtest skips the test body and no test runs with a null
    // bar.
    void SetUp() override
    {
        path =
            writeInspectorSite(dir, QStringLiteral("links.zund"), QStringLiteral("LINKFIX1"), kLinksMarkup);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    QString js(const QString &script) { return evaluateNow(canvas(), script).toString(); }
    // Wrapping the value in String() turns a missing attribute into the text "null", while an
    // empty attribute reads as an empty string. Tests use this to tell a removed attribute from a
    // blank one. The selector sits between single quotes in the script, so it must not contain any
    // itself.
    QString attribute(const char *selector, const char *name)
    {
        return js(QStringLiteral("String(document.querySelector('%1').getAttribute('%2'))")
                      .arg(QLatin1String(selector), QLatin1String(name)));
    }
    // Selects by script, then waits for the sidebar title to contain the given word; false means
    // it never did. If the previous element's title already has that word, the wait can end before
    // the sidebar has moved on, so such callers need a further wait of their own.
    bool select(const char *id, const char *title)
    {
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''")
               .arg(QLatin1String(id)));
        return waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String(title)); });
    }
    // Several panels can hold a control of the same name, so this takes the first one not hidden
    // within the sidebar. Null when all are hidden or none exists. Visibility is judged relative
    // to bar, so it doesn't depend on the window itself being on screen.
    template <typename T> T *shown(const char *name)
    {
        for (T *w : bar->findChildren<T *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(bar))
                return w;
        return nullptr;
    }
    // A real click in the middle of a segment.
    static void clickSegment(appSegmentedControl *control, int segment)
    {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(segment).center());
    }
    // Clears a field with the keyboard and types `text` into it.
    void typeInto(QLineEdit *field, const QString &text)
    {
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(ButtonsLinksRoad, AButtonsSizeWidthAndLabel)
{
    ASSERT_TRUE(select("go", "Button"));
    auto *size = shown<appSegmentedControl>("btnSizeSeg");
    auto *width = shown<appSegmentedControl>("btnWidthSeg");
    ASSERT_TRUE(size && width);
    EXPECT_EQ(size->selectedTag(), 1); // no size class: medium
    EXPECT_EQ(width->selectedTag(), 0);

    clickSegment(size, 3);
    // The whole class string is compared, so this also proves the classes already there survive.
    // The next step, from btn-xl to btn-sm, shows in the same way that a new size replaces the old
    // one instead of piling up.
    ASSERT_TRUE(waitUntil([&] { return attribute("#go", "class") == QLatin1String("btn flat btn-xl"); }));
    clickSegment(size, 0);
    ASSERT_TRUE(waitUntil([&] { return attribute("#go", "class") == QLatin1String("btn flat btn-sm"); }));
    // A small button reads back as segment 0.
    ASSERT_TRUE(waitUntil([&] { return size->selectedTag() == 0; }));
    clickSegment(width, 1);
    ASSERT_TRUE(waitUntil([&] { return attribute("#go", "class").contains(QLatin1String("btn-block")); }));
    ASSERT_TRUE(waitUntil([&] { return width->selectedTag() == 1; }));

    // The label is typed; the icon stays.
    auto *label = shown<QLineEdit>("btnLabelField");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isReadOnly());
    typeInto(label, QStringLiteral("Start"));
    // The markup has a space between the icon and the label, hence the trim.
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('go').textContent.trim()") == "Start"; }));
    EXPECT_EQ(js("String(document.querySelectorAll('#go > i.zunds-element-icon').length)"),
              QStringLiteral("1"));
}

TEST_F(ButtonsLinksRoad, LinkWidthNavigationLinksAndTheirInteractions)
{
    ASSERT_TRUE(select("more", "Link"));
    auto *width = shown<appSegmentedControl>("linkWidthSeg");
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(width->isEnabledSegment(1));
    clickSegment(width, 1);
    ASSERT_TRUE(waitUntil([&] { return attribute("#more", "class") == QLatin1String("btn-block"); }));
    ASSERT_TRUE(waitUntil([&] { return width->selectedTag() == 1; }));

    // A link offers neither "Submit Form" (3) nor "Lightbox" (6).
    auto *type = bar->findChild<TextInteractionPanel *>()->findChild<QComboBox *>(
        QStringLiteral("interactionTypeBtn"));
    ASSERT_NE(type, nullptr);
    const PresetMenu *menu = presetMenu(QStringLiteral("interactionTypeBtn"));
    auto *list = qobject_cast<QListView *>(type->view());
    QSet<int> hidden;
    for (int row = 0; row < type->count(); ++row)
        if (list->isRowHidden(row))
            hidden.insert(menu->items.value(type->itemData(row).toInt()).tag);
    EXPECT_TRUE(hidden.contains(3));
    EXPECT_TRUE(hidden.contains(6));
    // Guards against the two checks above passing merely because every row is hidden.
    EXPECT_FALSE(hidden.contains(1));

    // A navigation link keeps its width, and has no alignment.
    ASSERT_TRUE(select("nav", "Link"));
    // The title already said "Link" for the previous element, so select() may return at once. The
    // disabled segment is the real sign that the panel now shows the navigation link.
    ASSERT_TRUE(waitUntil([&] { return !width->isEnabledSegment(0); }));
    EXPECT_FALSE(width->isEnabledSegment(1));
    auto *dim = qobject_cast<QGraphicsOpacityEffect *>(width->graphicsEffect());
    ASSERT_NE(dim, nullptr);
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.5);
    EXPECT_FALSE(bar->sectionView(SidebarSection::Alignment)->isVisibleTo(bar));
    // A click on a disabled segment should change nothing, so there is no new state to poll for;
    // the class is read once instead.
    clickSegment(width, 1);
    // Whatever the click sent the page runs before the read below.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(attribute("#nav", "class"), QStringLiteral("nav-link"));
}

TEST_F(ButtonsLinksRoad, TextTypedOnTheCanvasShowsInTheLabelField)
{
    ASSERT_TRUE(select("more", "Link"));
    auto *label = shown<QLineEdit>("linkLabelField");
    ASSERT_NE(label, nullptr);
    QStringList labels;
    QObject context;
    NotificationBus::instance().addObserver(
        QStringLiteral("updatedLinkLabel"), &context,
        [&](const QVariant &o) { labels << o.toMap().value("text").toString(); });
    // Changing a text node by script fires no input event, so one is dispatched by hand, bubbling
    // so that listeners on ancestors get it too. firstChild is the text itself, as this link has
    // no icon.
    js("var a = document.getElementById('more'); a.setAttribute('contenteditable', 'true');"
       " a.firstChild.data = 'Read less'; a.dispatchEvent(new Event('input', {bubbles: true})); ''");
    ASSERT_TRUE(waitUntil([&] { return labels.contains(QStringLiteral("Read less")); }));
    EXPECT_EQ(label->text(), QStringLiteral("Read less"));
}

TEST_F(ButtonsLinksRoad, TheLogosTextPictureAndFontAreEdited)
{
    ASSERT_TRUE(select("logo", "Logo"));
    auto *title = shown<QLineEdit>("logoTitleField");
    auto *alt = shown<QLineEdit>("logoAltField");
    auto *height = shown<QLineEdit>("logoHeightField");
    auto *size = shown<QLineEdit>("logoTextSize");
    auto *font = shown<QPushButton>("logoTypeFaceBtn");
    // Tabs "6" and "7" each hold a link and logo panel: the one shown.
    LinkLogoPanel *panel = nullptr;
    for (LinkLogoPanel *p : bar->findChildren<LinkLogoPanel *>())
        if (p->isVisibleTo(bar))
            panel = p;
    ASSERT_NE(panel, nullptr);
    // Searched for directly because shown() skips hidden widgets and this button starts hidden.
    // Going through the visible panel avoids picking up the other tab's button.
    auto *clear = panel->findChild<QPushButton *>(QStringLiteral("clearLogoTextStyleBtn"));
    ASSERT_TRUE(title && alt && height && size && font && clear);
    EXPECT_EQ(title->text(), QStringLiteral("Brand"));
    EXPECT_EQ(alt->text(), QStringLiteral("Logo"));
    EXPECT_EQ(height->text(), QStringLiteral("40"));
    EXPECT_FALSE(clear->isVisibleTo(bar));

    typeInto(title, QStringLiteral("Acme"));
    ASSERT_TRUE(
        waitUntil([&] { return js("document.querySelector('#logo .logo-text').textContent") == "Acme"; }));
    typeInto(alt, QStringLiteral("Acme logo"));
    ASSERT_TRUE(waitUntil([&] { return attribute("#logo img", "alt") == QLatin1String("Acme logo"); }));
    typeInto(height, QString());
    // "null" means the height attribute is gone, not left behind empty.
    ASSERT_TRUE(waitUntil([&] { return attribute("#logo img", "height") == QLatin1String("null"); }));
    typeInto(size, QStringLiteral("24"));
    ASSERT_TRUE(
        waitUntil([&] { return js("document.querySelector('#logo .logo-text').style.fontSize") == "24px"; }));
    // The size typed above is the first inline style on the logo text, and that brings up the
    // clear button.
    ASSERT_TRUE(waitUntil([&] { return clear->isVisibleTo(bar); }));

    // The font menu's choice for the logo.
    NotificationBus::instance().post(QStringLiteral("selectNewWebFontSideBarLogo"),
                                     QStringLiteral("\"Lato\""));
    ASSERT_TRUE(waitUntil(
        [&] { return js("document.querySelector('#logo .logo-text').style.fontFamily").contains("Lato"); }));
    EXPECT_EQ(font->text(), QStringLiteral("Lato"));
    QTest::mouseClick(clear, Qt::LeftButton);
    // Clearing must drop the style attribute altogether, taking both the 24px size and the font
    // with it.
    ASSERT_TRUE(waitUntil([&] { return attribute("#logo .logo-text", "style") == QLatin1String("null"); }));
}

// Pages added while a page menu shows: the list follows, sorted, and the
// chosen place in it stays (the index, not the page).
TEST_F(ButtonsLinksRoad, APageMenuKeepsItsPlaceWhenAPageIsAdded)
{
    PageOperations &pages = documentPageOperations(window.document());
    for (const char *name : {"Charlie", "Delta"}) {
        const qsizetype before = pages.state()->pageData.size();
        pages.programicallyAddPage(QString::fromLatin1(name));
        // The page count grows some time after the call, so each page is awaited before the next
        // is added.
        ASSERT_TRUE(waitUntil([&] { return pages.state()->pageData.size() > before; }));
    }
    // Set before selecting, so the panel finds the interaction type already on the element when it
    // reads it.
    js("document.getElementById('go').setAttribute('data-interaction-type', '1'); ''");
    ASSERT_TRUE(select("go", "Button"));
    auto *menu = bar->findChild<TextInteractionPanel *>()->findChild<QComboBox *>(
        QStringLiteral("interactionPagePopBtn"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([&] { return menu->findText(QStringLiteral("Delta")) >= 0; }));
    QStringList titles;
    for (int i = 0; i < menu->count(); ++i)
        titles << menu->itemText(i);
    QStringList sorted = titles;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(titles, sorted);
    const int delta = menu->findText(QStringLiteral("Delta"));
    menu->setCurrentIndex(delta);
    // setCurrentIndex() from code doesn't emit activated, which Qt keeps for a user's choice, so
    // the test emits it itself.
    Q_EMIT menu->activated(delta);
    ASSERT_TRUE(waitUntil(
        [&] { return attribute("#go", "data-interaction-page") == menu->itemData(delta).toString(); }));

    const qsizetype before = pages.state()->pageData.size();
    // Bravo sorts ahead of both earlier names. If Charlie was at 1 and Delta at 2, they move to 2
    // and 3, so the kept index 2 now reads Charlie.
    pages.programicallyAddPage(QStringLiteral("Bravo"));
    ASSERT_TRUE(
        waitUntil([&] { return pages.state()->pageData.size() > before && menu->findText("Bravo") >= 0; }));
    EXPECT_EQ(menu->currentIndex(), delta);
    EXPECT_EQ(menu->currentText(), QStringLiteral("Charlie"));
}
