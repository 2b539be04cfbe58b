// The state tables in their exact order, the sheet flag, the sheet's place
// and the even-integer helper.
#include "app/menu/menustate.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <limits>

namespace zunds {
namespace {

// Turns each call into one line of text, so that order, menu, title and state can be compared in a
// single list, for example "fileMenu Export off".
class RecordingStateTarget : public MenuStateTarget
{
public:
    QStringList calls;
    void setMainItemEnabled(const QString &title, bool enabled) override
    {
        // The two-argument arg() fills both places in one pass, so a percent sign in a title could
        // not be taken for a marker.
        calls << QStringLiteral("main %1 %2").arg(title, enabled ? "on" : "off");
    }
    void setAutoEnablesItems(const QString &menu, bool autoEnables) override
    {
        calls << QStringLiteral("auto %1 %2").arg(menu, autoEnables ? "on" : "off");
    }
    void setItemEnabled(const QString &menu, const QString &title, bool enabled) override
    {
        calls << QStringLiteral("%1 %2 %3").arg(menu, title, enabled ? "on" : "off");
    }
};

// Applies the steps to a fresh recorder, so no lines carry over between runs. Applying is not free
// of side effects: a sheet flag step changes the shared flag but leaves no line in the result.
// With no translator given, the titles are expected exactly as the tables hold them.
QStringList run(const std::vector<MenuStep> &steps, MenuTitleTranslator translate = {})
{
    RecordingStateTarget target;
    applyMenuSteps(steps, target, translate);
    return target.calls;
}

// The prefix and suffix bring their own spaces: "main ", {"Page", "Zund"} and " off" give "main
// Page off" and "main Zund off".
QStringList expand(const QString &prefix, const QStringList &titles, const QString &suffix)
{
    QStringList out;
    for (const QString &title : titles)
        out << prefix + title + suffix;
    return out;
}

TEST(MenuState, SheetModeClosesAndReopensInOrder)
{
    // The flag belongs to the process and not to this test. Resetting it before the spy is
    // attached gives a known start and keeps a change made here out of the signal count.
    setSheetModeActive(false);
    QSignalSpy spy(&SheetModeNotifier::instance(), &SheetModeNotifier::sheetModeActiveChanged);
    const QStringList mainFive = {"Page", "Zund", "Fesk", "Mode", "View"};

    QStringList expectedOff = expand("main ", mainFive, " off");
    expectedOff << "auto fileMenu off"
                << "fileMenu Import Assets off"
                << "fileMenu Project Settings off"
                << "fileMenu Export off"
                << "auto pageMenu off"
                << "pageMenu Page Guides off"
                << "pageMenu Select off"
                << "auto windowMenu off"
                << expand("windowMenu ",
                          {"Asset Manager", "Class Manager", "Class Library Manager", "Menu Manager",
                           "Colour Manager", "Code Editor", "SEO Helper", "Project Notes",
                           "Wordpress Custom Data Manager", "Extension Manager"},
                          " off");
    // The argument says whether the menus are to be enabled, so false closes them and sets the
    // sheet flag, the opposite value.
    EXPECT_EQ(run(toggleMainMenuForSheetModeSteps(false)), expectedOff);
    EXPECT_TRUE(sheetModeActive());

    // Reopening is not the mirror image of closing. Import Assets, Project Settings, Page Guides
    // and Class Library Manager are closed by name but not reopened by name, exportMenu gets its
    // automatic enabling back though it was never taken away, and Dev Tools is switched on twice.
    QStringList expectedOn = expand("main ", mainFive, " on");
    expectedOn << "auto fileMenu on"
               << "auto pageMenu on"
               << "auto exportMenu on"
               << "auto windowMenu on"
               << "pageMenu Select on"
               << "windowMenu Dev Tools on"
               << "fileMenu Export on"
               << expand("windowMenu ",
                         {"Asset Manager", "Class Manager", "Menu Manager", "Colour Manager", "Code Editor",
                          "SEO Helper", "Project Notes", "Wordpress Custom Data Manager",
                          "Extension Manager"},
                         " on")
               << "windowMenu Dev Tools on";
    EXPECT_EQ(run(toggleMainMenuForSheetModeSteps(true)), expectedOn);
    EXPECT_FALSE(sheetModeActive());
    // One signal for closing and one for reopening. It is an assertion because the next lines
    // index the recorded signals.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());

    // The flag is set before any menu changes, and the Export menu's own
    // validation is never switched off by a sheet.
    EXPECT_EQ(toggleMainMenuForSheetModeSteps(false).front().kind, MenuStep::Kind::SheetFlag);
    // Only the closing list is bound by this; the reopening list above names both exportMenu and
    // Dev Tools.
    for (const MenuStep &step : toggleMainMenuForSheetModeSteps(false))
        EXPECT_FALSE(step.menu == "exportMenu" || step.title == "Dev Tools");
}

TEST(MenuState, PreviewModeNegatesEveryEntry)
{
    // Both directions must give the same entries in the same order, differing only in the state,
    // so one expected list is built and its suffix swapped.
    for (bool preview : {true, false}) {
        const QString v = preview ? " off" : " on";
        // The order differs from sheet mode, with Mode before Zund, and View is left out, so the
        // two lists cannot share a constant.
        QStringList expected = expand("main ", {"Page", "Mode", "Zund", "Fesk"}, v);
        expected << "auto fileMenu" + v << expand("fileMenu ", {"Import Assets", "Project Settings"}, v)
                 << "auto editMenu" + v
                 << expand("editMenu ",
                           {"Find and Replace", "Copy Classes", "Paste Classes", "Remove Classes"}, v)
                 << "auto windowMenu" + v
                 << expand("windowMenu ",
                           {"Asset Manager", "Class Manager", "Icon Manager", "Interaction Manager",
                            "Class Library Manager", "Menu Manager", "Colour Manager", "Code Editor",
                            "SEO Helper", "Project Notes", "Wordpress Custom Data Manager",
                            "Extension Manager"},
                           v);
        EXPECT_EQ(run(toggleMainMenuForPreviewModeSteps(preview)), expected);
    }
}

TEST(MenuState, DocumentAndDelegateTablesTranslateTheirTitles)
{
    // Changes only two keys. "Page" and "Zund" come out visibly different, which shows for each
    // table whether a title went through the translator or was used as it stands.
    auto tr = [](const QString &key) {
        return key == "Page" ? QString("Seite") : key == "Zund" ? "Z!" : key;
    };
    EXPECT_EQ(run(enableMenuItemsSteps(), tr),
              QStringList({"main Edit on", "main Z! on", "main Fesk on", "main Seite on", "main Mode on",
                           "main View on", "main Window on", "auto fileMenu on", "fileMenu Export on"}));
    // The delegate looks the product menus up by their untranslated titles
    // and leaves the Window menu alone when it closes the menus.
    EXPECT_EQ(
        run(delegateEnableMenuItemsSteps(), tr),
        QStringList({"main Zund on", "main Fesk on", "main Seite on", "main Mode on", "main View on",
                     "main Window on", "auto fileMenu on", "fileMenu Export on", "fileMenu Publish on"}));
    // Zund stays untranslated here while Page becomes Seite. Project Settings and Import Assets
    // are closed although the delegate's opening list does not name them.
    EXPECT_EQ(run(hideMenuItemsSteps(), tr),
              QStringList({"main Zund off", "main Fesk off", "main Seite off", "main Mode off",
                           "main View off", "auto fileMenu off", "fileMenu Project Settings off",
                           "fileMenu Import Assets off", "fileMenu Export off", "fileMenu Publish off"}));
}

TEST(MenuState, SheetPositionAndEvenIntegers)
{
    // Only y moves, by 53: 500 becomes 447 here, and 0 becomes 53 in the top-down variant, where
    // the sign is reversed. Position across and size stay as they were.
    EXPECT_EQ(positionSheet(QRectF(20, 500, 300, 200)), QRectF(20, 447, 300, 200));
    EXPECT_EQ(positionSheetTopDown(QRectF(20, 0, 300, 200)), QRectF(20, 53, 300, 200));
    // Odd numbers go up to the next even one, so 7 gives 8 and -3 gives -2. The largest int is odd
    // and has no successor, so it must step down instead of overflowing. The smallest is already
    // even and stays.
    const std::pair<int, int> cases[] = {
        {7, 8},
        {8, 8},
        {-3, -2},
        {0, 0},
        {-4, -4},
        {1, 2},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(makeIntegerEven(in), out) << in;
}

} // namespace
} // namespace zunds
