// Element kinds with panels of their own on the real window, engine and
// editor page: the share button, the comment widget, a Pulse CMS block, a
// section's background video and an item the Menu Manager draws each get
// their tab when clicked; the font icon shows its glyph and takes a size.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/ui/mainappwindow.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/panels/ui/elementscardpanels.h"
#include "inspector/panels/ui/elementsiconpanels.h"
#include "inspector/panels/ui/elementslinkpanels.h"
#include "inspector/sidebarlayout.h"
#include "inspector/ui/sidebar.h"
#include "inspector/ui/sidebarpreviewview.h"
#include "inspector/ui/sidebarviews.h"
#include "inspectorsite.h"
#include "support/scriptedprompter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

const QString kWidgetMarkup = QStringLiteral(
    "<a id=\"share\" class=\"twitter-share-button btn btn-dark\" href=\"https://twitter.com/intent/tweet\" "
    "data-url=\"https://example.com/\" data-text=\"Look\" data-via=\"zunds\">Post on X</a>"
    "<div id=\"disqus_thread\" data-disqus-shortname=\"mysite\" style=\"height:40px\">Comments</div>"
    "<div id=\"pulse\" class=\"pulse-cms-block\" data-pulse-type=\"1\" data-pulse-id=\"news\">Pulse</div>"
    "<ul id=\"bound\"><li><a id=\"item\" href=\"#\">Home</a></li></ul>"
    "<i id=\"glyph\" class=\"icon icon-star icon-sm\" style=\"display:inline-block;width:30px;height:30px\"></i>"
    "<a id=\"iconlink\" href=\"#\"><i id=\"inlink\" class=\"icon icon-heart\" "
    "style=\"display:inline-block;width:30px;height:30px\"></i></a>"
    "<a id=\"svglink\" href=\"#\"><svg id=\"svgin\" width=\"30\" height=\"30\" viewBox=\"0 0 10 10\">"
    "<rect width=\"10\" height=\"10\"/></svg></a>");

class WidgetKindsRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = writeInspectorSite(dir, QStringLiteral("widgets.zund"), QStringLiteral("WIDGFIX1"), kWidgetMarkup);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    QString js(const QString &script) { return evaluateNow(canvas(), script).toString(); }
    QString attribute(const char *id, const char *name)
    {
        return js(QStringLiteral("String(document.getElementById('%1').getAttribute('%2'))")
                      .arg(QLatin1String(id), QLatin1String(name)));
    }
    bool shows(const QString &kind, const QString &tab)
    {
        return waitUntil([&] { return bar->model().kind() == kind && bar->model().tab() == tab; });
    }
    template <typename T>
    T *shown(const char *name)
    {
        for (T *w : bar->findChildren<T *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(bar))
                return w;
        return nullptr;
    }
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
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

// Each kind, clicked on the canvas, shows its tab with the values it holds;
// typing into its fields changes the attributes its service reads.
TEST_F(WidgetKindsRoad, EachKindClickedShowsItsOwnTabAndFieldsEditIt)
{
    ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("share")));
    ASSERT_TRUE(shows(QStringLiteral("X Post Button"), QStringLiteral("5")));
    auto *url = shown<QLineEdit>("tweetURLField");
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->text(), QStringLiteral("https://example.com/"));
    EXPECT_EQ(shown<QLineEdit>("tweetMSGField")->text(), QStringLiteral("Look"));
    EXPECT_EQ(shown<QLineEdit>("tweetViaField")->text(), QStringLiteral("zunds"));
    type(shown<QLineEdit>("tweetMSGField"), QStringLiteral("Read this"));
    EXPECT_TRUE(waitUntil([&] { return attribute("share", "data-text") == QLatin1String("Read this"); }));

    ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("disqus_thread")));
    ASSERT_TRUE(shows(QStringLiteral("Disqus"), QStringLiteral("21")));
    auto *shortname = shown<QLineEdit>("disqusIDField");
    ASSERT_NE(shortname, nullptr);
    EXPECT_EQ(shortname->text(), QStringLiteral("mysite"));
    // The widget's ID is what the comment service looks for: it stays.
    EXPECT_FALSE(bar->idField()->isEnabled());
    EXPECT_FALSE(bar->sectionView(SidebarSection::Colour)->isVisibleTo(bar));
    type(shortname, QStringLiteral("othersite"));
    EXPECT_TRUE(waitUntil(
        [&] { return attribute("disqus_thread", "data-disqus-shortname") == QLatin1String("othersite"); }));

    ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("pulse")));
    ASSERT_TRUE(shows(QStringLiteral("Pulse CMS"), QStringLiteral("23")));
    auto *object = shown<QComboBox>("pulseTypeBtn");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->currentData().toInt(), 1);
    EXPECT_EQ(shown<QLineEdit>("pulseIDField")->text(), QStringLiteral("news"));
    EXPECT_TRUE(bar->idField()->isEnabled());
    type(shown<QLineEdit>("pulseIDField"), QStringLiteral("events"));
    EXPECT_TRUE(waitUntil([&] { return attribute("pulse", "data-pulse-id") == QLatin1String("events"); }));

    // An item of a list bound to a menu (its items as the menu drew them):
    // the notice, and nothing to edit.
    js(QStringLiteral("document.getElementById('bound').setAttribute('data-menu-source', '0'); ''"));
    ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("item")));
    ASSERT_TRUE(shows(QStringLiteral("Link"), QStringLiteral("37")));
    auto *notice = shown<QLabel>("menuManagerItemNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains(QStringLiteral("managed by the Menu Manager")));
    EXPECT_FALSE(bar->idField()->isEnabled());
    // The bound list itself keeps its own panel.
    js(QStringLiteral("Zunds.selection.select(document.getElementById('bound')); ''"));
    EXPECT_TRUE(shows(QStringLiteral("List"), QStringLiteral("12")));
}

// A section's background video is inspected as such: the video tab with its
// ratio held.
TEST_F(WidgetKindsRoad, ASectionsBackgroundVideoShowsTheVideoTab)
{
    js(QStringLiteral("var z = document.querySelector('section.zund'); z.dataset.zundVideo = 'vid/sea.webm';"
                      " Zunds.selection.select(z); setZundVideoBG(1); ''"));
    ASSERT_EQ(js(QStringLiteral("String(document.querySelectorAll('video.zund-bg-video').length)")),
              QStringLiteral("1"));
    js(QStringLiteral("Zunds.selection.select(document.querySelector('video.zund-bg-video')); ''"));
    EXPECT_TRUE(shows(QStringLiteral("Video Background"), QStringLiteral("14")));
    // Its ratio is held at 16:9: the other segments take no click.
    auto *ratio = shown<appSegmentedControl>("videoAspectRatioSeg");
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->selectedTag(), 1);
    for (int i = 0; i < ratio->segmentCount(); ++i)
        EXPECT_EQ(ratio->isEnabledSegment(i), ratio->tagForSegment(i) == 1) << i;
    QTest::mouseClick(ratio, Qt::LeftButton, {}, ratio->segmentRect(3).center());
    EXPECT_EQ(ratio->selectedTag(), 1);
}

// The font icon's glyph shows in the sidebar's icon preview, and a size
// segment clicked puts its size class on the icon.
TEST_F(WidgetKindsRoad, TheFontIconShowsItsGlyphAndTakesASize)
{
    ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("glyph")));
    ASSERT_TRUE(shows(QStringLiteral("Icon"), QStringLiteral("9")));
    IconPanel *panel = shown<IconPanel>("iconObjView");
    ASSERT_NE(panel, nullptr);
    SidebarPreviewView *preview = panel->previewView();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisibleTo(bar));
    ASSERT_TRUE(waitUntil([&] { return preview->pageLoaded(); }, 20000));
    auto glyph = [&] {
        bool done = false;
        QString value;
        preview->page()->runJavaScript(QStringLiteral("document.getElementById('icon-thumb').className"),
                                       [&](const QVariant &v) {
                                           value = v.toString();
                                           done = true;
                                       });
        waitUntil([&] { return done; });
        return value;
    };
    EXPECT_TRUE(waitUntil([&] { return glyph() == QLatin1String("icon icon-star"); }));

    auto *size = shown<appSegmentedControl>("iconSizeSeg");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->selectedTag(), 1);
    QTest::mouseClick(size, Qt::LeftButton, {}, size->segmentRect(3).center());
    EXPECT_TRUE(waitUntil([&] { return attribute("glyph", "class") == QLatin1String("icon icon-star icon-lg"); }));
    EXPECT_TRUE(waitUntil([&] { return size->selectedTag() == 3; }));
    QTest::mouseClick(size, Qt::LeftButton, {}, size->segmentRect(0).center());
    EXPECT_TRUE(waitUntil([&] { return attribute("glyph", "class") == QLatin1String("icon icon-star"); }));
}

// An icon inside a link cannot be centred on its own: the middle alignment
// segment is off for it and on again for a free-standing icon.
TEST_F(WidgetKindsRoad, ANestedIconCannotTakeTheMiddleAlignment)
{
    auto *align = bar->findChild<appSegmentedControl *>(QStringLiteral("alignSeg"));
    ASSERT_NE(align, nullptr);
    ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("inlink")));
    ASSERT_TRUE(waitUntil([&] { return bar->model().selection().value(QStringLiteral("id")) == QLatin1String("inlink"); }));
    ASSERT_TRUE(shows(QStringLiteral("Icon"), QStringLiteral("9")));
    EXPECT_TRUE(align->isEnabledSegment(0));
    EXPECT_FALSE(align->isEnabledSegment(1));
    EXPECT_TRUE(align->isEnabledSegment(2));
    QTest::mouseClick(align, Qt::LeftButton, {}, align->segmentRect(1).center());
    EXPECT_NE(align->selectedSegment(), 1);

    ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("glyph")));
    ASSERT_TRUE(waitUntil([&] { return bar->model().selection().value(QStringLiteral("id")) == QLatin1String("glyph"); }));
    EXPECT_TRUE(align->isEnabledSegment(1));
}

// An SVG icon inside a link takes the link's interaction: neither the
// interaction section nor the custom interaction shows for it, while a
// free-standing icon shows the interaction section.
TEST_F(WidgetKindsRoad, AnSvgIconInsideALinkShowsNoInteractionOfItsOwn)
{
    ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("glyph")));
    ASSERT_TRUE(waitUntil([&] { return bar->model().selection().value(QStringLiteral("id")) == QLatin1String("glyph"); }));
    EXPECT_FALSE(bar->model().isHidden(SidebarSection::Interactions));

    // The icon fills its link, so a click takes the link: select it as the
    // layer tree does.
    js(QStringLiteral("Zunds.selection.select(document.getElementById('svgin')); ''"));
    ASSERT_TRUE(waitUntil([&] { return bar->model().selection().value(QStringLiteral("id")) == QLatin1String("svgin"); }));
    ASSERT_EQ(bar->model().kind(), QStringLiteral("SVG Icon"));
    EXPECT_TRUE(bar->model().isHidden(SidebarSection::Interactions));
    EXPECT_TRUE(bar->model().isHidden(SidebarSection::CustomInteraction));
    EXPECT_TRUE(bar->model().isHidden(SidebarSection::Alignment));
    EXPECT_FALSE(bar->sectionView(SidebarSection::Interactions)->isVisibleTo(bar));
}
