// The quick start's rules: slide navigation, the brand swatches it offers,
// colour themes and the logo size flag; and its changes to a project.
#include "app/quickstart/quickstartsession.h"
#include "model/project/projectstate.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::quickstart;

namespace {

// The RGBA text is the same black whatever hex is passed, so the tests below compare ids, names
// and hex values and leave that field alone.
swatchObjectPtr swatch(const QString &id, const QString &name, const QString &hex)
{
    swatchObjectPtr s = swatchObject::create();
    s->setSwatchID(id);
    s->setSwatchName(name);
    s->setHexValue(hex);
    s->setRgbaValue(QStringLiteral("rgba(0,0,0,1.00)"));
    return s;
}

// Keeps the order and any duplicates, so one comparison checks both which swatches were picked and
// how they were sorted.
QStringList names(const QList<swatchObjectPtr> &list)
{
    QStringList out;
    for (const swatchObjectPtr &s : list)
        out << s->swatchName();
    return out;
}

} // namespace

TEST(QuickStartNavigation, WalksTheSlidesAndSkipsAnEmptyColoursSlide)
{
    Navigation nav;
    nav.reset();
    EXPECT_EQ(nav.nextTitle(), "Skip");
    EXPECT_FALSE(nav.backVisible());
    // The first slide has nothing before it: back() answers Stay, which matches the hidden back
    // button.
    EXPECT_EQ(nav.back(), Navigation::Step::Stay);
    nav.setNextState(true);
    EXPECT_EQ(nav.nextTitle(), "Next");
    EXPECT_EQ(nav.next(), Navigation::Step::Show); // logo
    // The true set on the slide before is not carried along; on arrival the title is "Skip" again
    // until setNextState(true) is called for this slide.
    EXPECT_EQ(nav.nextTitle(), "Skip");
    EXPECT_EQ(nav.next(), Navigation::Step::Show); // colours
    EXPECT_EQ(nav.nextTitle(), "Skip");
    // No brand swatches: straight on to the fonts, four dots filled.
    nav.skipEmptySlide();
    EXPECT_EQ(nav.index(), int(FontsSlide));
    EXPECT_EQ(nav.fillCount(), 4);
    EXPECT_EQ(nav.nextTitle(), "Done");
    // On the last slide the title stays "Done" whatever the next state is, so false must not turn
    // it into "Skip".
    nav.setNextState(false);
    EXPECT_EQ(nav.nextTitle(), "Done");
    // Going back moves one slide and does not repeat the skip, so it lands on the colours slide
    // that was passed over on the way forward.
    EXPECT_EQ(nav.back(), Navigation::Step::Show);
    EXPECT_EQ(nav.index(), int(ColoursSlide));
    EXPECT_EQ(nav.nextTitle(), "Skip");
    EXPECT_EQ(nav.next(), Navigation::Step::Show); // the last slide says "Done"
    EXPECT_EQ(nav.nextTitle(), "Done");
    EXPECT_EQ(nav.next(), Navigation::Step::Complete);
}

TEST(QuickStartColours, OnlyBrandSwatchesInNameOrderAndThemesFromThem)
{
    // Out of order on purpose. The walk passes over "Default", copies "secondary VARIANT" and
    // "Primary", passes over "Accent" because fewer than four are copied, then copies "Secondary"
    // and "Primary Variant". "After The Four" ends it, so the second "Primary" is not reached.
    // Names match whatever their case.
    const QList<swatchObjectPtr> swatches = {
        swatch("-1", "Default", "#000000"),          swatch("3", "secondary VARIANT", "#333333"),
        swatch("1", "Primary", "#111111"),           swatch("9", "Accent", "#999999"),
        swatch("2", "Secondary", "#222222"),         swatch("4", "Primary Variant", "#444444"),
        swatch("5", "After The Four", "#555555"),    swatch("6", "Primary", "#666666"),
    };
    const QList<swatchObjectPtr> copies = brandSwatchCopies(swatches);
    // The walk ends at the first other swatch once four were copied.
    EXPECT_EQ(names(copies), (QStringList{"Primary", "Primary Variant", "Secondary", "secondary VARIANT"}));
    EXPECT_NE(copies.first().get(), swatches.at(2).get()); // copies, not the project's records
    EXPECT_EQ(swatchLabel(copies.last()->swatchName()), "Secondary Variant");

    // With a copy of Primary alone, the theme takes that colour from the swatch and fills the
    // absent secondary with white.
    const ColourTheme fallback = defaultTheme({copies.at(0)});
    EXPECT_EQ(fallback.colours.value("primary"), "#111111");
    EXPECT_EQ(fallback.colours.value("secondary"), "#FFFFFF");
    // Stops the test here if the table is shorter, since the lookup at index 11 below needs that
    // many entries.
    ASSERT_EQ(colourThemes().size(), 15);
    EXPECT_EQ(themeTitle(colourThemes().at(11)), "Forrest");

    // One band per colour the project has a brand swatch for.
    const QImage two = paletteImage(colourThemes().at(1), {"primary", "secondary"});
    EXPECT_EQ(two.size(), QSize(120, 30));
    // Two colours share the 120 pixel width, so each band is 60 wide; x 30 and 90 are the middles
    // of the bands and y 15 is half the height.
    EXPECT_EQ(two.pixelColor(30, 15), QColor("#c80136"));
    EXPECT_EQ(two.pixelColor(90, 15), QColor("#7d0a0a"));
    EXPECT_EQ(swatchTooltip("anything"), swatchTooltip("primary"));
}

TEST(QuickStartLogo, LargeFlag)
{
    // A side of exactly 50 is not large, while 51 in either direction is. An SVG counts as large
    // at any size, even with the invalid default QSize, and its extension matches in either case.
    struct Case
    {
        const char *path;
        QSize size;
        bool large;
    } cases[] = {{"a.png", {40, 40}, false}, {"a.png", {50, 50}, false}, {"a.png", {51, 10}, true},
                 {"a.jpg", {10, 51}, true},  {"a.svg", {4, 4}, true},    {"a.SVG", {}, true}};
    for (const Case &c : cases)
        EXPECT_EQ(logoIsLarge(c.path, c.size), c.large) << c.path << " " << c.size.width();
}

TEST(QuickStartSession, ThemesThenDefaultBringBackTheShownColours)
{
    ProjectState state;
    state.swatchThumb = {swatch("-1", "Default", "#000000"), swatch("1", "Primary", "#111111"),
                         swatch("2", "Secondary", "#222222")};
    QStringList scripts, recolours;
    int unsaved = 0;
    QuickStartSession::Host host;
    // The callbacks hold references to the locals above, which are declared before the session and
    // so outlive it.
    host.activeState = [&] { return &state; };
    host.executeJS = [&](const QString &s) { scripts << s; };
    host.setProjectStateUnsaved = [&] { ++unsaved; };
    host.updateGlobalSwatchColourValue = [&](const QString &id, const QString &hex, const QString &) {
        recolours << id + "=" + hex;
    };
    // An empty result means the image's size could not be read; the logo check at the end relies
    // on it.
    host.imageSize = [](const QString &) { return std::optional<QSize>(); };
    QuickStartSession session(host);

    session.populateSwatches();
    ASSERT_EQ(session.swatchArray().size(), 2);
    const QList<ColourTheme> menu = session.themeMenu();
    // The 15 built-in themes follow one "Default" entry at index 0, so menu.at(1) is the first
    // built-in theme.
    ASSERT_EQ(menu.size(), 16);
    EXPECT_EQ(session.applyColourTheme(menu.at(1)), (QStringList{"1", "2"})); // Purple
    // The theme is written into the project's own records, found at 1 and 2 because "Default" sits
    // at 0.
    EXPECT_EQ(state.swatchThumb.at(1)->hexValue(), "#AA3AFF");
    EXPECT_EQ(state.swatchThumb.at(2)->hexValue(), "#3A1078");
    // A swatch deleted meanwhile is left alone by "Default".
    state.swatchThumb.removeAt(2);
    // Drops what the first theme recorded, so the next comparison sees the calls made by "Default"
    // alone. Swatch 2 is gone by then and must not appear.
    recolours.clear();
    session.applyColourTheme(menu.at(0));
    EXPECT_EQ(recolours, QStringList{"1=#111111"});
    EXPECT_EQ(state.swatchThumb.at(1)->hexValue(), "#111111");
    EXPECT_TRUE(session.thumbsNeedRefresh());

    // A name with an apostrophe goes into one script literal whole.
    session.setSiteName("It's mine");
    EXPECT_EQ(state.siteName, "It's mine");
    EXPECT_EQ(scripts.last(), "updateTextDataFeedAll('site-name',\"It's mine\");");
    // A logo nobody can read is not taken.
    state.projectLogo = "old.png";
    QTemporaryDir dir;
    EXPECT_FALSE(session.processSettingLogo(dir.filePath("broken.png")));
    EXPECT_EQ(state.projectLogo, "old.png");
    // Covers the whole test: two theme changes, one new name and one refused logo together call
    // this callback once.
    EXPECT_EQ(unsaved, 1);
}
