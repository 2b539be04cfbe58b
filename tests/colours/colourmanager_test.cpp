// The colour manager's rules without its window: what a set shows, searches,
// selection, the operations on swatches and sets, drops, and the tiles.
#include "colours/colourdocument.h"
#include "colours/colourmanagermodel.h"
#include "colours/coloursets.h"
#include "colours/colourtext.h"
#include "colours/palettefile.h"
#include "colours/swatchcss.h"
#include "colours/swatchtile.h"
#include "model/project/projectstate.h"
#include "support/uitesthelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace zunds {
namespace {

using test::waitUntil;

// Sets are given as one text with ids separated by spaces. The hex value is worked out from the
// rgba text so that the two agree.
swatchObjectPtr swatch(const QString &id, const QString &rgba, const QString &name,
                       const QString &sets = QString())
{
    swatchObjectPtr s = swatchObject::create();
    s->setSwatchID(id);
    s->setRgbaValue(rgba);
    s->setHexValue(convertNSColorToHexString(allToNSColor(rgba, {})));
    s->setSwatchName(name);
    s->setColorSetID(sets);
    return s;
}

QStringList idsOf(const QList<swatchObjectPtr> &list)
{
    QStringList ids;
    for (const swatchObjectPtr &s : list)
        ids << s->swatchID();
    return ids;
}

// A project with two sets (7 and 71: whole ids count) and four swatches.
class ColourManager : public ::testing::Test
{
protected:
    // Builds the document over a recording host, then the model over the document, and waits for
    // the first swatch CSS before any test runs. Edits to a swatch without a CSS entry are
    // ignored, so a test that began earlier would see nothing happen.
    void SetUp() override
    {
        // Three memberships begin with a space, and 7 is the beginning of 71, so a search for part
        // of the text would find the wrong set. The id "0" is a real swatch and must not be read
        // as none.
        state.swatchThumb = {makeDefaultSwatch(), swatch("12", "rgba(255,0,0,1.00)", "Red", " color-set-7"),
                             swatch("30", "rgba(0,0,255,1.00)", "Blue", " color-set-71"),
                             swatch("40", "rgba(0,128,0,1.00)", "Green", " color-set-7 color-set-71"),
                             swatch("0", "rgba(10,10,10,1.00)", "Ink")};
        state.swatchColorSetArray = defaultColourSetArray();
        // The order names 99, which no swatch has, and leaves out 12, which is a member. Showing
        // the set has to cope with both.
        state.swatchColorSetArray.append(
            withColourSetIDArray(colourSetEntry("color-set-7", "Brand"), {"40", "99"}));
        state.swatchColorSetArray.append(colourSetEntry("color-set-71", "Accents"));
        ColourDocument::Host host;
        host.activeProjectID = [] { return QStringLiteral("ACTIVE01"); };
        host.projectState = [this](const QString &) { return &state; };
        host.executeJS = [this](const QString &script) { scripts << script; };
        host.setProjectStateUnsaved = [this](const QString &) { ++unsaved; };
        host.callBackAlert = [this](const QString &message, const QString &, const QString &,
                                    const QString &) {
            questions << message;
            return answer;
        };
        host.alert = [this](const QString &, const QString &message) { alerts << message; };
        host.playSound = [this](const QString &name) { sounds << name; };
        colours = std::make_unique<ColourDocument>(std::move(host));
        ColourManagerModel::Host managerHost;
        managerHost.chooseExportLocation = [this](const QString &name) {
            exportName = name;
            // An empty path plays a user who closes the save dialog without choosing.
            return exportPath.isEmpty() ? std::nullopt : std::optional<QString>(exportPath);
        };
        managerHost.selectionStyleAutoClass = [this] { return styleAutoClass; };
        managerHost.classRecords = [this] { return classes; };
        // Matched against the breakpoint text of the class records, so those for "2" apply.
        managerHost.activeBreakpoint = [] { return 2; };
        model = std::make_unique<ColourManagerModel>(*colours, std::move(managerHost));
        // A selection is normally sent to the canvas after a delay. With zero it still goes
        // through the event loop, which is why tests wait for the script.
        model->selectionDelayMs = 0;
        int pushes = 0;
        QObject::connect(colours.get(), &ColourDocument::swatchCSSPushed, [&] { ++pushes; });
        colours->generateGlobalSwatchCSSVars(false);
        ASSERT_TRUE(waitUntil([&] { return pushes > 0; }));
        // The slot counts into a local of this function, so it is taken off before that local is
        // gone.
        QObject::disconnect(colours.get(), &ColourDocument::swatchCSSPushed, nullptr, nullptr);
        model->refreshLibrary();
        QCoreApplication::processEvents();
        // What the setup itself caused is forgotten here, so the lists and the counter hold the
        // test's own effects.
        scripts.clear();
        unsaved = 0;
    }

    void showSet(int row) { model->setSelectedSetRow(row); }
    // Rows change with the shown set, a search and a reorder, so tests ask for a tile's place by
    // id each time they need it.
    int rowOf(const QString &id) { return model->gridIndexOf(id); }

    ProjectState state;
    QStringList scripts, questions, alerts, sounds;
    int unsaved = 0;
    bool answer = true;
    QString exportName, exportPath, styleAutoClass;
    QVariantList classes;
    // The model is given a reference to this object, so the document is declared first and
    // destroyed after the model.
    std::unique_ptr<ColourDocument> colours;
    std::unique_ptr<ColourManagerModel> model;
};

TEST_F(ColourManager, SetsShowWholeIdMembersInTheirOwnOrderAndSearchPlacesExactNamesFirst)
{
    // "All" follows the project's order and counts the no-colour tile, which makes five.
    EXPECT_EQ(idsOf(model->gridList()), (QStringList{"-1", "12", "30", "40", "0"}));
    EXPECT_EQ(model->placeholder(), QStringLiteral("Search All Colours - 5"));
    // Set 7 does not show set 71's members; its id-array puts 40 first.
    showSet(1);
    EXPECT_EQ(idsOf(model->gridList()), (QStringList{"40", "12"}));
    EXPECT_EQ(model->placeholder(), QStringLiteral("Search Brand Palette - 2"));
    showSet(2);
    // This set has no order of its own, so its members come in the project's order.
    EXPECT_EQ(idsOf(model->gridList()), (QStringList{"30", "40"}));

    showSet(0);
    state.swatchThumb.at(1)->setSwatchName("Dark Blue");
    state.swatchThumb.at(2)->setSwatchName("Blue");
    state.swatchThumb.at(3)->setSwatchName("Light blue");
    state.swatchThumb.at(4)->setSwatchName("Blue Light");
    // The names were changed directly on the swatches, so the set is filtered again before the
    // search.
    model->filterColourSet(kColourSetAll);
    model->filterColorsWithSearch("Blue");
    QStringList names;
    for (const swatchObjectPtr &s : model->gridList())
        names << s->swatchName();
    // Case does not matter. The tile named exactly "Blue" is second in the project and first here,
    // and the others do not keep the project's order either: "Light blue" comes before "Dark
    // Blue".
    EXPECT_EQ(names, (QStringList{"Blue", "Light blue", "Dark Blue", "Blue Light"}));
    // An empty search shows the set again.
    model->filterColorsWithSearch(QString());
    EXPECT_EQ(model->gridList().size(), 5);

    model->filterColorSetsWithSearch("all");
    ASSERT_FALSE(model->displayedSets().isEmpty());
    EXPECT_EQ(colourSetName(model->displayedSets().first()), QStringLiteral("All"));
}

TEST_F(ColourManager, SelectionAppliesSwatchesAndFollowsTheCanvas)
{
    // The no-colour tile never joins a multiple selection.
    model->gridSelected({0, 1, 2});
    EXPECT_EQ(model->selection(), (QList<int>{1, 2}));
    ASSERT_TRUE(waitUntil([&] { return !scripts.isEmpty(); }));
    // Both ids go out in one script, so the canvas gets the selection as a whole.
    EXPECT_EQ(scripts.last(), QStringLiteral("applyObjColor([12,30],GTO());"));
    model->gridSelected({0});
    // Chosen alone, the no-colour tile does not apply a swatch but clears the colour.
    ASSERT_TRUE(waitUntil([&] { return scripts.last() == QLatin1String("clearObjColor(TIO,true);"); }));
    EXPECT_EQ(model->editState().mode, ColourEditState::DefaultSwatch);
    EXPECT_FALSE(model->deleteColourMenuItemVisible());

    // In manage mode a selection only selects.
    model->toggleManageMode(true);
    scripts.clear();
    model->gridSelected({1, 2});
    // Gives a delayed script the chance to run, so the empty list below means that none was on its
    // way.
    QCoreApplication::processEvents();
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_EQ(model->editState().mode, ColourEditState::Multiple);
    model->toggleManageMode(false);

    // The canvas reports a swatch, or none: then the element's background
    // rule at the shown breakpoint names its swatches, else "-1" is chosen.
    model->setActiveSwatch("30");
    EXPECT_EQ(model->selection(), QList<int>{rowOf("30")});
    // The element's class comes without the dot that the records have in front of the name.
    styleAutoClass = "hero";
    // The first record fits breakpoint 2 and names two swatches in one background, with another
    // rule before it and !important behind it. The second is for breakpoint 1, so its swatch 30
    // must not show up.
    classes = {
        QVariantMap{{"name", ".hero"},
                    {"breakpoint", "2"},
                    {"rules", "color:red;background: var(--swatch-var-12) var(--swatch-var-40)!important;"}},
        QVariantMap{{"name", ".hero"}, {"breakpoint", "1"}, {"rules", "background:var(--swatch-var-30);"}}};
    model->setActiveSwatch(QString());
    EXPECT_EQ(model->activeSwatchList(), (QStringList{"12", "40"}));
    EXPECT_EQ(model->selection(), (QList<int>{rowOf("12"), rowOf("40")}));
    styleAutoClass.clear();
    // An id that is not a number counts as none. With the class cleared above there is no rule to
    // look at either, so the choice falls to the no-colour tile in row 0.
    model->setActiveSwatch("1);alert(1)//");
    EXPECT_EQ(model->selection(), QList<int>{0});

    // Every report from the canvas counts, a repeat of the last one too: the
    // user may have picked other tiles in between.
    colours->setActiveSwatch("30");
    EXPECT_EQ(model->selection(), QList<int>{rowOf("30")});
    model->toggleManageMode(true);
    // Manage mode lets the selection change without telling the canvas, which leaves the last
    // report, 30, different from what is selected.
    model->gridSelected({rowOf("12")});
    colours->setActiveSwatch("30");
    EXPECT_EQ(model->selection(), QList<int>{rowOf("30")});
    model->toggleManageMode(false);
}

TEST_F(ColourManager, AddingVariantsDuplicatesAndPastes)
{
    // A preset in a set joins that set alone; in "All" it joins none.
    showSet(1);
    model->addNewColour("Purple", "#6a3ed9");
    const swatchObjectPtr purple = state.swatchThumb.last();
    // The preset's text is kept as it was given, in lower case.
    EXPECT_EQ(purple->hexValue(), QStringLiteral("#6a3ed9"));
    EXPECT_EQ(purple->colorSetID(), QStringLiteral("color-set-7"));
    EXPECT_EQ(model->selection(), QList<int>{rowOf(purple->swatchID())});
    EXPECT_EQ(colours->activeSwatchCSSList().last().id, purple->swatchID());
    // No wait here: a new colour is applied before the call returns, unlike a click on a tile.
    EXPECT_EQ(scripts.last(), QStringLiteral("applyObjColor([%1],GTO());").arg(purple->swatchID()));
    showSet(0);
    model->addNewColour("White", "#FFFFFF");
    // Empty, not "color-set-all". A pasted colour, further down, does get that id.
    EXPECT_EQ(state.swatchThumb.last()->colorSetID(), QString());

    // Pasted hex: three digits are white; four digits are nothing.
    const qsizetype before = state.swatchThumb.size();
    // Spaces and the line end around the text are ignored.
    EXPECT_TRUE(model->paste(" #fff\n"));
    EXPECT_EQ(state.swatchThumb.last()->hexValue(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(state.swatchThumb.last()->colorSetID(), QStringLiteral("color-set-all"));
    EXPECT_FALSE(model->paste("#ffff"));
    EXPECT_FALSE(model->paste("1);alert(1)//"));
    // One more than before: the two refused texts added nothing.
    EXPECT_EQ(state.swatchThumb.size(), before + 1);

    // Variants: dark lowers brightness by 0.3; light at full brightness lowers saturation.
    struct Case
    {
        const char *rgba, *name;
        int tag;
        const char *hex, *variantName;
    };
    // Tag 1 is dark, tag 2 is light. Red has brightness 1, so dark gives 0.7, and 0.7 of 255 is
    // 178, hex B2. Navy has 128 of 255, about 0.5, and light raises it by 0.2 to 179, hex B3. Red
    // cannot get brighter, so its saturation falls to 0.8 instead. Grey 20 is below 0.3 and stops
    // at black, and its name stays as it was.
    const Case cases[] = {{"rgba(255,0,0,1.00)", "Red", 1, "#B20000", "Red Dark Variant"},
                          {"rgba(255,0,0,1.00)", "Red", 2, "#FF3232", "Red Light Variant"},
                          {"rgba(0,0,128,1.00)", "Navy", 2, "#0000B3", "Navy Light Variant"},
                          {"rgba(20,20,20,1.00)", "Dark Grey", 1, "#000000", "Dark Grey"}};
    for (const Case &c : cases) {
        state.swatchThumb.append(swatch("77", c.rgba, c.name));
        // The swatch was put into the project directly, so the grid has to be filled again before
        // its row can be found.
        model->filterColourSet(kColourSetAll);
        model->gridSelected({rowOf("77")});
        model->addVariantSwatch(c.tag);
        EXPECT_EQ(state.swatchThumb.last()->hexValue(), QString::fromLatin1(c.hex)) << c.name << c.tag;
        EXPECT_EQ(state.swatchThumb.last()->swatchName(), QString::fromLatin1(c.variantName));
        // The variant is last and goes first, then its source, so that the next case again has a
        // single swatch with id 77.
        state.swatchThumb.removeLast();
        state.swatchThumb.removeIf([](const swatchObjectPtr &s) { return s->swatchID() == "77"; });
    }

    // A duplicate keeps everything but its id.
    model->filterColourSet(kColourSetAll);
    model->duplicateSwatch(state.swatchThumb.at(1));
    EXPECT_EQ(state.swatchThumb.last()->swatchName(), QStringLiteral("Red"));
    EXPECT_NE(state.swatchThumb.last()->swatchID(), QStringLiteral("12"));
    // The sets are copied as text, with the leading space.
    EXPECT_EQ(state.swatchThumb.last()->colorSetID(), QStringLiteral(" color-set-7"));
}

TEST_F(ColourManager, ColourEditsRenameUnlessLockedAndLockingPlaysItsSound)
{
    model->gridSelected({rowOf("12")});
    // No name comes with this colour, so one is found from the colour itself: the swatch called
    // "Red" becomes "Blue".
    model->colourUpdated({{"color", QColor(0, 0, 255)}, {"name", QString()}, {"control", "rgba"}});
    EXPECT_EQ(state.swatchThumb.at(1)->hexValue(), QStringLiteral("#0000FF"));
    EXPECT_EQ(state.swatchThumb.at(1)->swatchName(), QStringLiteral("Blue"));
    EXPECT_TRUE(scripts.last().contains(QLatin1String("refreshZundAutoTextForSwatch")));
    // Locks the name. The colour can still be edited, but the name offered with it is not taken.
    model->toggleLockSwatchName();
    model->colourUpdated({{"color", QColor(255, 255, 0)}, {"name", "Sun"}, {"control", "hsba"}});
    EXPECT_EQ(state.swatchThumb.at(1)->swatchName(), QStringLiteral("Blue"));
    model->toggleLockSwatchName();
    // Two toggles and one sound, so just one of the two directions plays it.
    EXPECT_EQ(sounds, QStringList{"Frog"});
    state.swatchThumb.at(1)->setSwatchName("Primary");
    model->colourUpdated({{"color", QColor(1, 2, 3)}, {"name", "Sun"}, {"control", "palette"}});
    // The name is no longer locked, yet "Primary" is kept although "Sun" is offered, while "Red"
    // was replaced above.
    EXPECT_EQ(state.swatchThumb.at(1)->swatchName(), QStringLiteral("Primary"));
    // Two tiles: nothing changes.
    model->gridSelected({1, 2});
    model->colourUpdated({{"color", QColor(9, 9, 9)}, {"name", "X"}, {"control", "rgba"}});
    // Still the blue it started with: with two tiles chosen there is no single swatch to edit.
    EXPECT_EQ(state.swatchThumb.at(2)->hexValue(), QStringLiteral("#0000FF"));
}

TEST_F(ColourManager, SetsAddDuplicateRemoveAndExport)
{
    // With no row selected a new set still goes below "All".
    model->processAddingNewSet(0, "First", false);
    EXPECT_EQ(colourSetName(colourSetEntries(state.swatchColorSetArray).at(1)), QStringLiteral("First"));
    EXPECT_EQ(colourSetID(colourSetEntries(state.swatchColorSetArray).at(0)), kColourSetAll);

    // A duplicate takes the members and the own order.
    showSet(2); // Brand, after "First"
    // The rows are now All, First, Brand and Accents. The copy goes directly below its original,
    // at 3.
    model->processDuplicateColorSet(2);
    const archive::Value copy = colourSetEntries(state.swatchColorSetArray).at(3);
    EXPECT_EQ(colourSetName(copy), QStringLiteral("Brand"));
    // The order is copied as it stands, including 99, which has no swatch.
    EXPECT_EQ(colourSetIDArray(copy), (QStringList{"40", "99"}));
    // Membership is kept on the swatches, so copying a set means adding the new id to each member.
    EXPECT_TRUE(swatchInColourSet(state.swatchThumb.at(1)->colorSetID(), colourSetID(copy)));
    EXPECT_EQ(idsOf(model->gridList()), (QStringList{"40", "12"}));

    // Removing Brand: every member leaves it, also those it was the only set of.
    answer = false;
    model->processRemoveColorSet(2);
    // The refused question leaves all five sets: All, First, Brand, its copy and Accents.
    EXPECT_EQ(colourSetEntries(state.swatchColorSetArray).size(), 5);
    answer = true;
    model->processRemoveColorSet(2);
    EXPECT_EQ(colourSetEntries(state.swatchColorSetArray).size(), 4);
    EXPECT_FALSE(swatchInColourSet(state.swatchThumb.at(1)->colorSetID(), "color-set-7"));
    EXPECT_TRUE(swatchInColourSet(state.swatchThumb.at(1)->colorSetID(), colourSetID(copy)));
    // The text is written anew when an id is taken out, so the leading space it had before is
    // gone. Set 71 must stay although it begins with 7.
    EXPECT_EQ(state.swatchThumb.at(3)->colorSetID(), QStringLiteral("color-set-71 ") + colourSetID(copy));
    // The shown set is gone or its row has moved, so the manager goes back to "All".
    EXPECT_EQ(model->activeColorSetID(), kColourSetAll);
    // "All" cannot be removed.
    model->processRemoveColorSet(0);
    EXPECT_EQ(colourSetEntries(state.swatchColorSetArray).size(), 4);

    // Export: "All" is named for the program; id 0 is kept, "-1" and double names handled.
    state.swatchThumb.at(2)->setSwatchName("Red");
    QTemporaryDir dir;
    exportPath = dir.filePath("out.clr");
    ASSERT_TRUE(model->exportColourSet());
    EXPECT_EQ(exportName, QStringLiteral("Zunds Colour Palette"));
    const auto written = readColourPaletteFile(exportPath, nullptr);
    ASSERT_TRUE(written);
    QStringList names;
    for (const PaletteEntry &entry : written->entries)
        names << entry.name;
    // The no-colour swatch is left out and "Ink", with id 0, is in.
    EXPECT_EQ(names, (QStringList{"Red", "Red-copy-1", "Green", "Ink"}));
}

TEST_F(ColourManager, DeletingAndRemovingFromASet)
{
    // Three tiles, one question, the highest first; "-1" is never deleted.
    model->toggleManageMode(true);
    // Row 0 is dropped from the selection, so three tiles remain.
    model->gridSelected({0, 1, 2, 3});
    model->deleteColour();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(idsOf(state.swatchThumb), (QStringList{"-1", "0"}));
    // Every deleted swatch has its own script, because elements may still use it.
    for (const char *id : {"12", "30", "40"})
        EXPECT_TRUE(scripts.contains(
            QStringLiteral("removeDeletedGlobalSwatchFromElement(\"%1\");").arg(QLatin1String(id))));
    // Of the swatches left, "0" has a CSS entry and the default has none.
    EXPECT_EQ(colours->activeSwatchCSSList().size(), 1);
    model->gridSelected({0});
    model->deleteColour();
    // Still one: with nothing that may be deleted, the user is not asked.
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(state.swatchThumb.size(), 2);

    // The tile's remove button takes the swatch out of the shown set only.
    state.swatchThumb.append(swatch("50", "rgba(1,2,3,1.00)", "Set member", " color-set-7"));
    model->toggleManageMode(false);
    showSet(1);
    // The set's other members, 12 and 40, were deleted above, and its order still names 40. An id
    // without a swatch shows no tile.
    ASSERT_EQ(idsOf(model->gridList()), QStringList{"50"});
    model->removeColorFromSet("50");
    EXPECT_TRUE(model->gridList().isEmpty());
    // The set's id is taken out together with the space before it, which leaves empty text.
    EXPECT_EQ(state.swatchThumb.last()->colorSetID(), QString());
    EXPECT_EQ(state.swatchThumb.last()->swatchID(), QStringLiteral("50"));
}

TEST_F(ColourManager, DropsOnTheSetTable)
{
    QMimeData tiles;
    // Two tiles in one drag. The second id is not a number and is skipped, without spoiling the
    // first.
    tiles.setText(swatchDragText("12") + swatchDragText("1);alert(1)//"));
    // The dropped ids join the set, not the manager's own selection.
    model->gridSelected({rowOf("0")});
    // The last argument says whether the drop is between rows. A tile can be dropped on a set but
    // not between two of them.
    EXPECT_EQ(model->validateSetDrop(&tiles, 2, true), Qt::IgnoreAction);
    EXPECT_EQ(model->validateSetDrop(&tiles, 2, false), Qt::CopyAction);
    EXPECT_TRUE(model->acceptSetDrop(&tiles, 2, false));
    // The new id is added behind the old one, so the swatch is in both sets.
    EXPECT_EQ(state.swatchThumb.at(1)->colorSetID(), QStringLiteral(" color-set-7 color-set-71"));
    EXPECT_EQ(state.swatchThumb.at(4)->colorSetID(), QString());
    // On "All" nothing changes, and the drop counts as taken.
    const int before = unsaved;
    EXPECT_TRUE(model->acceptSetDrop(&tiles, 0, false));
    EXPECT_EQ(unsaved, before);

    // Set rows: never above "All", and "All" is not dragged.
    QMimeData row;
    // A dragged set carries its own row number as text.
    row.setData("application/x-zunds-set-row", "2");
    EXPECT_EQ(model->validateSetDrop(&row, 0, true), Qt::IgnoreAction);
    EXPECT_FALSE(model->canDragSetRow(0));
    EXPECT_EQ(model->validateSetDrop(&row, 1, true), Qt::MoveAction);
    // Accents moves from row 2 to row 1, which puts Brand below it.
    EXPECT_TRUE(model->acceptSetDrop(&row, 1, true));
    EXPECT_EQ(colourSetName(colourSetEntries(state.swatchColorSetArray).at(1)), QStringLiteral("Accents"));

    // A palette file between rows makes a set named after it there; one that
    // is no palette makes nothing and is named.
    QTemporaryDir dir;
    ColourPalette palette;
    palette.entries = {{"Sea", hexToNSColor("#2255AA")}, {"Sand", hexToNSColor("#DDCC99")}};
    const QString good = dir.filePath("Beach.clr");
    ASSERT_TRUE(writeColourPaletteFile(good, palette, nullptr));
    const QString junk = dir.filePath("Junk.clr");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a palette");
    file.close();
    QMimeData files;
    // The bad file comes first, to show that it does not stop the good one.
    files.setUrls({QUrl::fromLocalFile(junk), QUrl::fromLocalFile(good)});
    EXPECT_EQ(model->validateSetDrop(&files, 2, true), Qt::CopyAction);
    EXPECT_TRUE(model->acceptSetDrop(&files, 2, true));
    const QList<archive::Value> sets = colourSetEntries(state.swatchColorSetArray);
    ASSERT_EQ(sets.size(), 4);
    // Row 2 is where the files were dropped, and the bad file took up no row.
    EXPECT_EQ(colourSetName(sets.at(2)), QStringLiteral("Beach"));
    // The new set is shown after the import, so the grid holds its two colours.
    EXPECT_EQ(idsOf(model->gridList()).size(), 2);
    EXPECT_EQ(state.swatchThumb.last()->swatchName(), QStringLiteral("Sand"));
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_TRUE(alerts.last().contains("This file (Junk.clr) is not a colour palette."));
}

TEST_F(ColourManager, GridReordersLiveInManageModeAndByHoldingInSelectionMode)
{
    QMimeData drag;
    // The same data serves every drag below, also those of 30 and 40. The model moves the tile
    // given to dragStarted, not the one named in this text.
    drag.setText(swatchDragText("12"));
    // A set: the tile moves at once in manage mode, the drop stores the order.
    showSet(1); // 40, 12
    model->toggleManageMode(true);
    model->gridSelected({1});
    model->dragStarted({1});
    // Asking where the tile may go already moves it in the grid. Nothing is stored until the drop.
    EXPECT_EQ(model->validateGridDrop(&drag, 0).action, Qt::MoveAction);
    EXPECT_EQ(idsOf(model->gridList()), (QStringList{"12", "40"}));
    EXPECT_TRUE(model->acceptGridDrop(&drag, 0));
    // What is stored is the order shown, so 99, which had no tile, is gone from it.
    EXPECT_EQ(colourSetIDArray(colourSetEntries(state.swatchColorSetArray).at(1)), (QStringList{"12", "40"}));
    model->dragEnded();

    // Leaving the grid puts a live move back.
    model->gridSelected({0});
    model->dragStarted({0});
    model->validateGridDrop(&drag, 1);
    EXPECT_EQ(idsOf(model->gridList()), (QStringList{"40", "12"}));
    // The pointer has left without a drop, so the order from before the drag comes back.
    model->collectionViewDragExit();
    EXPECT_EQ(idsOf(model->gridList()), (QStringList{"12", "40"}));
    model->dragEnded();

    // "All": nothing takes the no-colour tile's place; the project follows.
    showSet(0);
    model->gridSelected({rowOf("30")});
    model->dragStarted({rowOf("30")});
    EXPECT_EQ(model->validateGridDrop(&drag, 0).action, Qt::IgnoreAction);
    model->validateGridDrop(&drag, 1);
    EXPECT_TRUE(model->acceptGridDrop(&drag, 1));
    // "All" has no order of its own, so the drop rearranges the project's list itself.
    EXPECT_EQ(idsOf(state.swatchThumb), (QStringList{"-1", "30", "12", "40", "0"}));
    // A new project order has the CSS made again, and that arrives later. Four entries, since the
    // default has none, with 30 now first.
    ASSERT_TRUE(waitUntil([&] {
        return colours->activeSwatchCSSList().size() == 4 &&
               colours->activeSwatchCSSList().first().id == "30";
    }));
    model->dragEnded();

    // Selection mode: the move waits for the hold, which switches to manage mode.
    model->toggleManageMode(false);
    model->gridSelected({rowOf("40")});
    model->dragStarted({rowOf("40")});
    // The drop is not allowed yet, but the answer names the place to which the tile would go if
    // the user keeps holding.
    const GridDropJudgement judgement = model->validateGridDrop(&drag, 1);
    EXPECT_EQ(judgement.action, Qt::IgnoreAction);
    ASSERT_TRUE(judgement.holdTarget);
    // Called directly, in place of the wait for the hold.
    model->checkForDragReorder(*judgement.holdTarget);
    EXPECT_TRUE(model->manageMode());
    EXPECT_EQ(sounds, QStringList{"Morse"});
    // The tile moves to the held place as soon as the mode changes, in the same drag.
    EXPECT_EQ(idsOf(model->gridList()), (QStringList{"-1", "40", "30", "12", "0"}));
    model->dragEnded();

    // No live reorder while searching or with two tiles chosen.
    model->filterColorsWithSearch("e");
    model->gridSelected({0});
    model->dragStarted({0});
    // A search shows a part of the tiles in its own order, so a place in it says nothing about the
    // place in the set.
    EXPECT_EQ(model->validateGridDrop(&drag, 1).action, Qt::IgnoreAction);
    model->dragEnded();

    // A set search that hides the active set: its order is not stored.
    model->filterColorsWithSearch(QString());
    showSet(2);
    model->filterColorSetsWithSearch("Brand");
    const int before = unsaved;
    model->gridSelected({1});
    model->dragStarted({1});
    model->validateGridDrop(&drag, 0);
    model->acceptGridDrop(&drag, 0);
    EXPECT_EQ(unsaved, before);
    // The set had no order before the drag and must not get one from it.
    EXPECT_FALSE(colourSetHasIDArray(colourSetEntries(state.swatchColorSetArray).at(2)));
}

TEST(SwatchTiles, LayoutFollowsTheWidthAndTheLookFollowsTheColour)
{
    struct Case
    {
        double width;
        bool selected, name, hex, remove;
        double border;
    };
    // The widths stand just below and at each limit: the remove button and the wider border of a
    // selected tile start at 50, the name at 60 and the hex value at 90. A tile that is not
    // selected has no border.
    const Case cases[] = {{49, true, false, false, false, 1}, {50, true, false, false, true, 2},
                          {59, false, false, false, true, 0}, {60, true, true, false, true, 2},
                          {89, false, true, false, true, 0},  {90, true, true, true, true, 2}};
    for (const Case &c : cases) {
        const SwatchTileLayout layout = swatchTileLayout(c.width, c.width - 8, c.selected, false);
        EXPECT_EQ(layout.showName, c.name) << c.width;
        EXPECT_EQ(layout.showHex, c.hex) << c.width;
        EXPECT_EQ(layout.showRemoveButton, c.remove) << c.width;
        EXPECT_EQ(layout.borderWidth, c.border) << c.width;
    }
    // At 120 there is room for the button, so it is the last argument that hides it.
    EXPECT_FALSE(swatchTileLayout(120, 112, false, true).showRemoveButton);
    EXPECT_DOUBLE_EQ(swatchTileLayout(40, 32, false, false).tileRadius, 8);

    const swatchObjectPtr none = makeDefaultSwatch();
    EXPECT_TRUE(swatchTileLook(*none, Colour::rgb(1, 1, 1)).isDefault);
    // Even inside a set the no-colour tile has no menu.
    EXPECT_TRUE(swatchTileMenu(*none, "color-set-7").isEmpty());
    const swatchObjectPtr half = swatch("5", "rgba(255,0,0,0.50)", "Glass");
    // An alpha below 1 brings up the strip, which the solid colour below does not have.
    EXPECT_TRUE(swatchTileLook(*half, allToNSColor(half->rgbaValue(), {})).showStrip);
    const swatchObjectPtr solid = swatch("6", "rgba(20,20,20,1.00)", "Coal");
    const SwatchTileLook coal = swatchTileLook(*solid, allToNSColor(solid->rgbaValue(), {}));
    EXPECT_FALSE(coal.showStrip);
    // On a dark colour the name is drawn in white so that it can be read.
    EXPECT_EQ(coal.nameColour, QColor(Qt::white));
    QStringList inAll, inSet;
    for (const SwatchTileMenuItem &item : swatchTileMenu(*solid, kColourSetAll))
        inAll << item.action;
    for (const SwatchTileMenuItem &item : swatchTileMenu(*solid, "color-set-7"))
        inSet << item.action;
    // "All" shows every swatch, so there is nothing to take one out of.
    EXPECT_FALSE(inAll.contains("removeColorFromSet"));
    EXPECT_TRUE(inSet.contains("removeColorFromSet"));
    // The title shows the swatch's own value: 20 is hex 14, three times.
    EXPECT_EQ(swatchTileMenu(*solid, kColourSetAll).at(4).title, QStringLiteral("Copy Hex Value (#141414)"));
}

} // namespace
} // namespace zunds

#include "support/loopbackhttps.h"

#include <QBuffer>
#include <QImage>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace zunds {
namespace {

// The left half is red and the right half blue, both at 200, so a set made from the picture should
// hold hex C8 in each of the two channels.
QByteArray twoColourPng()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(QColor(200, 0, 0));
    for (int x = 10; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            image.setPixelColor(x, y, QColor(0, 0, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(ColourManager, WebImagesDownloadOverHttpsOnlyAndBombsAreRefused)
{
    test::LoopbackHttps server;
    ASSERT_TRUE(server.isListening());
    // The test server's own certificate is trusted for this test only.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.setCaCertificates(trusting.caCertificates() +
                               QSslCertificate::fromPath(server.certificateFile()));
    // This setting holds for the whole process, which is why the old one is kept and put back at
    // the end.
    QSslConfiguration::setDefaultConfiguration(trusting);
    const QByteArray png = twoColourPng();
    // Starts as a copy of the good picture. Its width at offset 16 and its height at 20 are then
    // replaced, so the download stays small while the header claims a huge picture.
    QByteArray bomb = png;
    const char side[4] = {0, 1, char(0x86), char(0xa0)}; // 100,000 pixels a side
    bomb.replace(16, 4, QByteArray(side, 4));
    bomb.replace(20, 4, QByteArray(side, 4));
    server.route(QStringLiteral("/img/Sunset.png"), test::LoopbackHttps::Response{200, png, "image/png"});
    server.route(QStringLiteral("/img/bomb.png"), test::LoopbackHttps::Response{200, bomb, "image/png"});
    // 1024 bytes more than a dropped picture may have, so the download is refused for its length.
    server.route(QStringLiteral("/img/huge.png"),
                 test::LoopbackHttps::Response{200, QByteArray(kMaxImageDropBytes + 1024, 'x'), "image/png"});

    // Waits for the answer, since the download runs through the event loop. If none comes, the
    // wait is reported with the address and the drop counts as failed.
    auto drop = [&](const QString &address) {
        std::optional<bool> made;
        model->processImageDrop(QUrl(address), [&](bool ok) { made = ok; });
        EXPECT_TRUE(waitUntil([&] { return made.has_value(); })) << address.toStdString();
        return made.value_or(false);
    };
    const qsizetype sets = colourSetEntries(state.swatchColorSetArray).size();
    EXPECT_TRUE(drop(server.origin() + QStringLiteral("/img/Sunset.png")));
    const QList<archive::Value> after = colourSetEntries(state.swatchColorSetArray);
    ASSERT_EQ(after.size(), sets + 1);
    // The set is named after the last part of the address, without its ending.
    EXPECT_EQ(colourSetName(after.last()), QStringLiteral("Sunset"));
    QStringList hexes;
    for (const swatchObjectPtr &s : state.swatchThumb)
        if (swatchInColourSet(s->colorSetID(), colourSetID(after.last())))
            hexes << s->hexValue();
    EXPECT_TRUE(hexes.contains("#C80000") && hexes.contains("#0000C8")) << hexes.join(' ').toStdString();

    alerts.clear();
    const qsizetype swatches = state.swatchThumb.size();
    for (const QString &path : {QStringLiteral("/img/bomb.png"), QStringLiteral("/img/huge.png")})
        EXPECT_FALSE(drop(server.origin() + path));
    // The same server and the picture that worked above, with only the scheme changed, so it is
    // the scheme that is tested.
    QString plain = server.origin();
    plain.replace(QStringLiteral("https:"), QStringLiteral("http:"));
    EXPECT_FALSE(drop(plain + QStringLiteral("/img/Sunset.png")));
    EXPECT_EQ(state.swatchThumb.size(), swatches);
    // One message for each of the three refused addresses.
    EXPECT_EQ(alerts.size(), 3);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("bomb"))) << alerts.first().toStdString();
    // Put back so that tests that run later in this process do not trust the test server's
    // certificate.
    QSslConfiguration::setDefaultConfiguration(original);
}

} // namespace
} // namespace zunds
