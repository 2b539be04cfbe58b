// The asset manager's rules without its window: groups, search, order,
// adding, editing and picking assets.
#include "assettestsupport.h"

#include "assets/assetmanagermodel.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

namespace {

// Gives each test a model over the harness's own document. The helpers write straight into the
// project state and go round the model, so a test calls refreshLibrary or a filter method
// afterwards, before it reads what the model shows.
struct ManagerHarness : AssetHarness
{
    // The base class is built before this member, so doc already exists when it is dereferenced
    // here, and the model is destroyed before the document it refers to.
    AssetManagerModel model{*doc};

    // Appends below the groups already in the state. Row 0 is taken by "All" in a new project, so
    // the first group added here gets row 1, an index the tests below rely on.
    QString addGroup(const QString &name, const QString &attr)
    {
        state.assetGroupArray.append(makeGroupRecord(name, attr));
        return attr;
    }
    // Keeps the model's order, so one comparison checks both which assets pass the filter and how
    // they are sorted.
    QStringList shownNames() const
    {
        QStringList names;
        for (const Value &r : model.filteredAssetArray())
            names << assetFileName(r);
        return names;
    }
    QStringList groupNames() const
    {
        QStringList names;
        for (const Value &g : model.filteredGroupArray())
            names << groupName(g);
        return names;
    }
    // withAssetField returns a changed copy and leaves the record as it was, so the copy has to be
    // put back at the same index for the edit to reach the state.
    void setKeywords(int index, const QString &keywords)
    {
        replaceListItem(state.projectAssetArray, index,
                        withAssetField(state.projectAssetArray.at(index), QStringLiteral("keywords"), keywords));
    }
};

} // namespace

// Covers the whole-word rule for group membership twice: when a group is shown, and when it is
// removed along with the assets that have no other group.
TEST(AssetManager, GroupsShowWholeWordMembersInTheirManualOrder)
{
    ManagerHarness h;
    h.addGroup(QStringLiteral("Seven"), QStringLiteral("asset-group-7"));
    h.addGroup(QStringLiteral("Long"), QStringLiteral("asset-group-712"));
    const QString a = h.addRecord(QStringLiteral("/a.png"), QStringLiteral("asset-group-7"));
    const QString b = h.addRecord(QStringLiteral("/b.png"), QStringLiteral("asset-group-7"));
    // This asset belongs to both groups, so it must be shown under either and must survive the
    // removal of one of them.
    const QString c = h.addRecord(QStringLiteral("/c.png"), QStringLiteral("asset-group-7 asset-group-712"));
    h.addRecord(QStringLiteral("/d.png"), QStringLiteral("asset-group-712"));
    h.model.refreshLibrary(QStringLiteral("asset-group-7"));
    EXPECT_EQ(h.shownNames(), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}));
    // The number in the placeholder is the count of assets in the group, here a, b and c.
    EXPECT_EQ(h.model.searchPlaceholder(), QStringLiteral("Search Seven Group - 3"));

    // A group's id-array comes first, in its order; the rest keep theirs.
    replaceListItem(h.state.assetGroupArray, 1, withGroupIDArray(h.state.assetGroupArray.at(1), {c, b, QStringLiteral("999")}));
    // The id-array is now c, b, 999. No asset has the identifier 999, so that entry is passed
    // over, and a, which is not listed, follows the listed ones: c, b, a.
    h.model.refreshLibrary(QStringLiteral("asset-group-7"));
    EXPECT_EQ(h.shownNames(), (QStringList{QStringLiteral("c.png"), QStringLiteral("b.png"), QStringLiteral("a.png")}));

    // Removing the group ending in 7 deletes its only members, asks once
    // (saying how many go) and leaves the members of the one ending in 712.
    h.answers = {true};
    // Row 1 is the group "Seven". a.png and b.png carry no other group word and go, c.png loses
    // one word and stays, and d.png never had it, although its group's identifier begins with the
    // same characters.
    ASSERT_TRUE(h.model.processRemoveAssetGroup(1));
    ASSERT_EQ(h.alerts.size(), 1);
    EXPECT_TRUE(h.alerts.first().contains(QStringLiteral("2 assets that belong only to this group")));
    EXPECT_EQ(assetPaths(h.state.projectAssetArray), (QStringList{QStringLiteral("/c.png"), QStringLiteral("/d.png")}));
    EXPECT_EQ(assetText(h.state.projectAssetArray.at(0), QStringLiteral("groups")), QStringLiteral("asset-group-712"));
    EXPECT_EQ(assetText(h.state.projectAssetArray.at(1), QStringLiteral("groups")), QStringLiteral("asset-group-712"));
    // Two scripts for the canvas, matching the two deleted assets.
    EXPECT_EQ(h.scriptsStartingWith(QStringLiteral("FUBI(")).size(), 2);
    Q_UNUSED(a)
}

// Checks the ranking of search results for assets and then for groups, where a match on the whole
// name beats a match on part of it.
TEST(AssetManager, SearchRanksFileNameMatchesAboveKeywordOnes)
{
    ManagerHarness h;
    h.addRecord(QStringLiteral("/x/logo.png"));
    h.addRecord(QStringLiteral("/x/my-logo.png"));
    h.addRecord(QStringLiteral("/x/site.png"));
    // Keywords without "logo" leave the first two assets with nothing but their file names to
    // match on, while site.png can match through its keyword alone.
    h.setKeywords(0, QStringLiteral("a"));
    h.setKeywords(1, QStringLiteral("b"));
    h.setKeywords(2, QStringLiteral("logo"));
    h.model.refreshLibrary(kAllAssetGroup);
    h.model.filterAssetsWithSearch(QStringLiteral("logo"));
    // Both file name matches come before site.png. Between those two the order is not the one they
    // were added in, since logo.png was added first.
    EXPECT_EQ(h.shownNames(),
              (QStringList{QStringLiteral("my-logo.png"), QStringLiteral("logo.png"), QStringLiteral("site.png")}));
    // "logo.png" is also part of "my-logo.png", so this shows that the exact file name moves to
    // the top.
    h.model.filterAssetsWithSearch(QStringLiteral("logo.png"));
    EXPECT_EQ(h.shownNames().first(), QStringLiteral("logo.png"));
    // An empty search text lifts the filter, and all three assets are back.
    h.model.filterAssetsWithSearch(QString());
    EXPECT_EQ(h.shownNames().size(), 3);

    h.addGroup(QStringLiteral("Photos"), QStringLiteral("g1"));
    h.addGroup(QStringLiteral("Old photos"), QStringLiteral("g2"));
    h.addGroup(QStringLiteral("Graphics"), QStringLiteral("g3"));
    // The search ignores case. "Graphics" contains "ph" but not "pho", so it stays out.
    h.model.filterAssetGroupsWithSearch(QStringLiteral("pho"));
    EXPECT_EQ(h.groupNames(), (QStringList{QStringLiteral("Photos"), QStringLiteral("Old photos")}));
    h.model.filterAssetGroupsWithSearch(QStringLiteral("photos"));
    EXPECT_EQ(h.groupNames().first(), QStringLiteral("Photos"));
}

// Digits compare as numbers, so img2 comes before img10. Names that differ in case alone are equal
// in the first comparison, and the literal one then puts "Photo" before "photo", because capital P
// has the lower character code.
TEST(AssetManager, SortingByNameIsNumericAndCaseBlindThenLiteral)
{
    QList<Value> list;
    for (const char *name : {"img10.png", "photo.png", "img2.png", "Photo.png", "b.jpg"})
        list << makeAssetRecord(QStringLiteral("/x/") + QLatin1String(name), {}, {}, QStringLiteral("1"));
    // The list is sorted in place by a static method, so neither a document nor a harness is
    // needed.
    AssetManagerModel::sortAssetArray(list, true, 0);
    QStringList names;
    for (const Value &r : list)
        names << assetFileName(r);
    EXPECT_EQ(names, (QStringList{QStringLiteral("b.jpg"), QStringLiteral("img2.png"), QStringLiteral("img10.png"),
                                  QStringLiteral("Photo.png"), QStringLiteral("photo.png")}));
    // With these arguments b.jpg moves from the first place to the last. The order of the other
    // four is not checked.
    AssetManagerModel::sortAssetArray(list, false, 1);
    EXPECT_EQ(assetFileName(list.last()), QStringLiteral("b.jpg"));
}

// Tests the size limit first as a plain function of extension, byte count and embedding, then
// through the adding of real files, which must leave the asset list empty.
TEST(AssetManager, SizeGateDependsOnWhetherTheProjectEmbeds)
{
    struct Case
    {
        const char *ext;
        qint64 bytes;
        bool embeds, large;
    };
    // The pairs sit on either side of a limit: an embedded png passes at 1000000 bytes and is
    // large at 1000001, a linked jpg passes at 3000100 and is large at 3000101. A linked gif of
    // 9000000 bytes still passes.
    const QList<Case> cases = {
        {"png", 1000000, true, false},  {"png", 1000001, true, true},   {"jpg", 3000100, false, false},
        {"jpg", 3000101, false, true},  {"gif", 9000000, false, false}, {"ico", 1000001, true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AssetManagerModel::isLargeImage(QLatin1String(c.ext), c.bytes, c.embeds), c.large)
            << c.ext << " " << c.bytes;

    // A large linked image is not added and the user is told why.
    ManagerHarness h;
    const QString big = h.file(QStringLiteral("big.jpg"));
    QFile file(big);
    file.open(QIODevice::WriteOnly);
    // Resizing sets the length without writing any picture data. 3000101 is one byte over the
    // limit for a linked jpg, so the size alone must stop the file.
    file.resize(3000101);
    file.close();
    h.model.refreshLibrary(kAllAssetGroup);
    EXPECT_FALSE(h.model.processAddingNewAsset(big, true));
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 0);
    ASSERT_EQ(h.alerts.size(), 1);
    EXPECT_TRUE(h.alerts.first().startsWith(QStringLiteral("The image file (big.jpg) is not optimised")));

    // A picture that claims more pixels than the program opens is refused.
    const QString bomb = writeBytes(h.file(QStringLiteral("bomb.png")), decompressionBomb());
    EXPECT_FALSE(h.model.processAddingNewAsset(bomb, true));
    // The alert about big.jpg is still in the list, so the new one is looked up as the last entry.
    EXPECT_EQ(h.alerts.last(), QStringLiteral("The image (bomb.png) is too large to open."));
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 0);
}

// Accepting the question swaps the path of the existing record instead of adding a second one, so
// the list keeps its length.
TEST(AssetManager, DuplicateNamesAskAndReplacePointsUsesAtTheNewFile)
{
    ManagerHarness h;
    // Has exactly the incoming file's name but is hosted, and it is not the record that gets
    // replaced. biglogo.png is not either, as it merely ends in the same letters. The match is
    // /old/logo.png, found without regard to case.
    h.addRecord(QStringLiteral("https://example.invalid/Logo.PNG"));
    h.addRecord(QStringLiteral("/old/biglogo.png"));
    h.addRecord(QStringLiteral("/old/logo.png"));
    h.model.refreshLibrary(kAllAssetGroup);
    const QString incoming = writeImage(h.file(QStringLiteral("Logo.PNG")));
    // The prepared answer to the question about the duplicate name: yes, replace.
    h.answers = {true};
    // False although the replacement went through, since no new record was added. The outcome has
    // to be read from the state.
    EXPECT_FALSE(h.model.processAddingNewAsset(incoming, true));
    ASSERT_EQ(h.alerts.size(), 1);
    EXPECT_TRUE(h.alerts.first().contains(QStringLiteral("(Logo.PNG)")));
    EXPECT_EQ(assetPaths(h.state.projectAssetArray).last(), incoming);
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 3);
    EXPECT_FALSE(h.scriptsStartingWith(QStringLiteral("ROIS(")).isEmpty());
}

// Adds a folder with pictures on two levels, a text file and a hidden subfolder. a.png and
// more/b.jpg come in; notes.txt and .hidden/c.png are left out.
TEST(AssetManager, AFolderBecomesAGroupWithFilesOfEveryLevel)
{
    ManagerHarness h;
    h.model.refreshLibrary(kAllAssetGroup);
    const QString folder = h.file(QStringLiteral("Holiday"));
    writeImage(folder + QStringLiteral("/a.png"));
    writeImage(folder + QStringLiteral("/more/b.jpg"), QSize(3, 3), "jpeg");
    writeBytes(folder + QStringLiteral("/notes.txt"), "x");
    writeImage(folder + QStringLiteral("/.hidden/c.png"));
    // The result is false here even though two assets and a group are added, so a caller can't
    // take false to mean that nothing happened.
    ASSERT_FALSE(h.model.addNewAssets({folder}));
    // "All" and the new group. The check is an ASSERT because the next lines read index 1.
    ASSERT_EQ(assetCount(h.state.assetGroupArray), 2);
    const QString attr = groupAttr(h.state.assetGroupArray.at(1));
    EXPECT_EQ(groupName(h.state.assetGroupArray.at(1)), QStringLiteral("Holiday"));
    EXPECT_TRUE(attr.startsWith(QStringLiteral("asset-group-")));
    ASSERT_EQ(assetCount(h.state.projectAssetArray), 2);
    for (const Value &record : h.state.projectAssetArray.items())
        EXPECT_EQ(assetText(record, QStringLiteral("groups")), attr);
    // The model switches to the new group, so the user sees the files just added.
    EXPECT_EQ(h.model.activeAssetGroupID(), attr);
}

// Follows one list of groups through moves, a duplicate and two additions. Each step starts from
// the order the step before left, so a change to one shifts the rows used later.
TEST(AssetManager, GroupsAreAddedAfterAllDuplicatedAndMovedBetweenRows)
{
    ManagerHarness h;
    for (int i = 1; i <= 4; ++i)
        h.addGroup(QStringLiteral("G%1").arg(i), QStringLiteral("g%1").arg(i));
    const QString member = h.addRecord(QStringLiteral("/m.png"), QStringLiteral("g1"));
    h.model.refreshLibrary(kAllAssetGroup);
    EXPECT_FALSE(h.model.canDragGroupRow(0));
    EXPECT_FALSE(h.model.canDropGroupAt(0));
    EXPECT_TRUE(h.model.canDropGroupAt(1));
    // The target is a gap counted before the row is taken out. g1 leaves row 1 and goes into the
    // gap before old row 4, so it ends at index 3, ahead of g4.
    h.model.moveGroup(1, 4);
    QStringList attrs;
    for (const Value &g : h.state.assetGroupArray.items())
        attrs << groupAttr(g);
    EXPECT_EQ(attrs, (QStringList{kAllAssetGroup, QStringLiteral("g2"), QStringLiteral("g3"), QStringLiteral("g1"),
                                  QStringLiteral("g4")}));
    // Moving up needs no such shift: g4 lands at index 1 itself. The order is now All, g4, g2, g3,
    // g1, which puts g1 at row 4 for the duplicate below.
    h.model.moveGroup(4, 1);
    EXPECT_EQ(groupAttr(h.state.assetGroupArray.at(1)), QStringLiteral("g4"));

    // Duplicating keeps the name and the members, right below the original.
    h.model.setSelectedGroupRow(4);
    h.model.processDuplicateIconGroup(4);
    EXPECT_EQ(groupName(h.state.assetGroupArray.at(5)), QStringLiteral("G1"));
    const QString copy = groupAttr(h.state.assetGroupArray.at(5));
    // Membership is stored in the asset, so the copy gets its member by having its own new
    // identifier appended to the asset's groups text.
    EXPECT_EQ(assetText(h.state.projectAssetArray.at(indexOfAssetID(h.state.projectAssetArray, member)),
                        QStringLiteral("groups")),
              QStringLiteral("g1 ") + copy);

    // With a filter showing, a new group goes to the end.
    h.model.filterAssetGroupsWithSearch(QStringLiteral("G2"));
    // Row 1 is asked for, but it counts within the filtered rows, so it is not used as a place in
    // the full list. The filter is cleared as well, or the new group would stay out of sight.
    const int row = h.model.processAddingNewGroup(1, QStringLiteral("New"), false);
    EXPECT_EQ(row, assetCount(h.state.assetGroupArray) - 1);
    EXPECT_TRUE(h.model.groupFilterText().isEmpty());
    // Nothing goes above "All".
    EXPECT_EQ(h.model.processAddingNewGroup(0, QStringLiteral("Top"), false), 1);
}

// Picking sends one script to the canvas, and the link also works the other way, from an image
// path in the document to the selected row.
TEST(AssetManager, PickingAnAssetHandsItToTheCanvas)
{
    ManagerHarness h;
    const QString path = writeImage(h.file(QStringLiteral("pick me.png")));
    h.addRecord(path, QStringLiteral("patterns"));
    // The path is recorded but no file is written there, which makes this the missing linked asset
    // tested below.
    h.addRecord(h.file(QStringLiteral("gone.png")));
    h.model.refreshLibrary(kAllAssetGroup);
    h.model.setSelection({0});
    ASSERT_TRUE(h.model.processAssetSelection());
    const QStringList usi = h.scriptsStartingWith(QStringLiteral("USI("));
    ASSERT_EQ(usi.size(), 1);
    // The space in the file name must reach the script percent-encoded.
    EXPECT_TRUE(usi.first().contains(QStringLiteral("pick%20me.png")));
    EXPECT_TRUE(usi.first().contains(QStringLiteral(",1,\"png\")")));
    // A missing linked file does nothing.
    h.model.setSelection({1});
    EXPECT_FALSE(h.model.processAssetSelection());
    // The document's selected image selects its asset.
    h.model.selectActiveObjAsset(path);
    EXPECT_EQ(h.model.selection(), QList<int>{0});
    // An empty path, meaning no image, clears the selection instead of keeping the old one.
    h.model.selectActiveObjAsset(QString());
    EXPECT_TRUE(h.model.selection().isEmpty());
}

// Runs one embedded asset through editing, duplicating, renaming and deleting. The project's
// record, the embedded list and the file in the working folder have to stay in step all the way.
TEST(AssetManager, EditingFieldsRenamesAndDuplicatesOfEmbeddedAssets)
{
    ManagerHarness h;
    // Has to be set before the asset is added, because that is when the asset becomes embedded or
    // linked.
    h.state.embedAssetsByDefault = true;
    const QString source = writeImage(h.file(QStringLiteral("logo.png")));
    h.model.refreshLibrary(kAllAssetGroup);
    ASSERT_TRUE(h.model.processAddingNewAsset(source, true));
    ASSERT_TRUE(isEmbeddedAsset(h.state, source));
    h.model.setSelection({0});
    h.model.updateSelectedItemData(QStringLiteral("groups"), QStringLiteral("g1"));
    // The groups text was empty, and adding a word puts a space in front of it, hence " g1".
    EXPECT_EQ(assetText(h.state.projectAssetArray.at(0), QStringLiteral("groups")), QStringLiteral(" g1"));

    // The copy's free name skips names the working folder holds already.
    writeImage(h.doc->workingCopies().embeddedFolder() + QStringLiteral("/logo-1.png"));
    h.model.duplicateAsset();
    EXPECT_TRUE(assetPaths(h.state.projectAssetArray).first().endsWith(QStringLiteral("/logo-2.png")));

    // A rename keeps the file's own extension; a taken or empty name is refused.
    h.model.filterAssetGroup(kAllAssetGroup);
    // The copy went to the front of the list, so the source is no longer at index 0 and is looked
    // up by its path.
    const int index = indexOfAssetPath(h.state.projectAssetArray, source);
    h.model.setSelection({index});
    // The selected asset's own name counts as free; "logo-2" is taken by the copy.
    EXPECT_TRUE(h.model.assetNameFree(QStringLiteral("logo")));
    EXPECT_FALSE(h.model.assetNameFree(QStringLiteral("logo-2")));
    EXPECT_FALSE(h.model.processRenameAsset(QString()));
    // The folder part is dropped and .jpg gives way to the file's real extension, so
    // "../sunset.jpg" becomes sunset.png.
    ASSERT_TRUE(h.model.processRenameAsset(QStringLiteral("../sunset.jpg")));
    const QString renamed = h.file(QStringLiteral("sunset.png"));
    EXPECT_TRUE(indexOfAssetPath(h.state.projectAssetArray, renamed) >= 0);
    EXPECT_TRUE(isEmbeddedAsset(h.state, renamed));
    EXPECT_TRUE(QFileInfo::exists(h.doc->workingCopies().embeddedFolder() + QStringLiteral("/sunset.png")));
    EXPECT_TRUE(QFileInfo::exists(source)); // the user's file is never moved

    // Deleting several asks once.
    h.model.filterAssetGroup(kAllAssetGroup);
    h.model.setSelection({0, 1});
    h.answers = {true};
    // Earlier steps may have raised alerts, so the check compares with the count before the
    // deletion.
    const int alertsBefore = int(h.alerts.size());
    EXPECT_TRUE(h.model.deleteSelectedAssets());
    EXPECT_EQ(h.alerts.size(), alertsBefore + 1);
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 0);
    EXPECT_EQ(assetCount(h.state.projectEmbeddedAssetArray), 0);
}

// Covers the rows of the details panel and the limits behind the size text and its warnings,
// mostly with values just below and just above a limit.
TEST(AssetDetails, RowsAndSizeWarnings)
{
    ManagerHarness h;
    const QString png = writeImage(h.file(QStringLiteral("p.png")), QSize(30, 20));
    const QList<AssetDetailRow> rows = h.model.extractMetadataFromAsset(png, false);
    QStringList types;
    for (const AssetDetailRow &row : rows)
        types << row.type;
    EXPECT_EQ(types, (QStringList{QStringLiteral("Kind"), QStringLiteral("Dimensions"), QStringLiteral("Color Space"),
                                  QStringLiteral("Color Profile"), QStringLiteral("Alpha Channel"), QStringLiteral("Size"),
                                  QStringLiteral("Created"), QStringLiteral("Modified")}));
    EXPECT_EQ(rows.at(1).value, QStringLiteral("30x20px"));

    // A hosted image shows its dimensions once the grid has loaded its picture.
    auto typesOf = [&h](const QString &path) {
        QStringList list;
        for (const AssetDetailRow &row : h.model.extractMetadataFromAsset(path, false))
            list << row.type + QLatin1Char('=') + (row.isSize() ? QString() : row.value);
        return list;
    };
    const QString hosted = QStringLiteral("https://cdn.example.org/hero.png");
    EXPECT_EQ(typesOf(hosted), (QStringList{QStringLiteral("Kind=PNG"), QStringLiteral("Host=cdn.example.org"),
                                            QStringLiteral("Size=")}));
    h.model.noteHostedImageSize(hosted, QSize(1600, 900));
    // A size is noted for the video too, yet its rows must not show dimensions.
    h.model.noteHostedImageSize(QStringLiteral("https://cdn.example.org/clip.mp4"), QSize(640, 360));
    EXPECT_EQ(typesOf(hosted), (QStringList{QStringLiteral("Kind=PNG"), QStringLiteral("Host=cdn.example.org"),
                                            QStringLiteral("Dimensions=1600x900px"), QStringLiteral("Size=")}));
    EXPECT_FALSE(typesOf(QStringLiteral("https://cdn.example.org/clip.mp4")).join(',').contains(QStringLiteral("Dimensions")));

    // The text changes to megabytes at a tenth of 1048576, which is 104857.6: 104857 bytes stay
    // below it and 104858 are above.
    EXPECT_EQ(assetSizeText(104857), QStringLiteral("104857 Bytes"));
    EXPECT_EQ(assetSizeText(104858), QStringLiteral("0.10 MB"));

    AssetDetailRow size;
    size.type = QStringLiteral("Size");
    size.ext = QStringLiteral("png");
    // The limit lies at 0.99 of 1048576, about 1038090.24, so this value is just under it and the
    // next byte crosses it.
    size.bytes = 1038090;
    EXPECT_EQ(sizeRowWarning(size, true).level, SizeWarning::None);
    size.bytes = 1038091;
    EXPECT_EQ(sizeRowWarning(size, true).level, SizeWarning::Orange);
    EXPECT_EQ(sizeRowWarning(size, true).button, SizeWarning::Compress);
    // A hosted file can't be compressed from here, so the warning comes without a button.
    size.hosted = true;
    size.bytes = 2 * 1048576;
    EXPECT_EQ(sizeRowWarning(size, true).level, SizeWarning::Red);
    EXPECT_EQ(sizeRowWarning(size, true).button, SizeWarning::NoButton);
    size.hosted = false;
    size.ext = QStringLiteral("mp4");
    size.bytes = 600ll * 1048576;
    // For this video the second argument alone decides whether there is a warning, and the button
    // offers the guide instead of compression.
    EXPECT_EQ(sizeRowWarning(size, false).level, SizeWarning::None);
    EXPECT_EQ(sizeRowWarning(size, true).level, SizeWarning::Orange);
    EXPECT_EQ(sizeRowWarning(size, true).button, SizeWarning::Guide);
}

TEST(AssetManager, RecompressingAndReplacingAnEmbeddedImage)
{
    ManagerHarness h;
    h.state.embedAssetsByDefault = true;
    const QString source = writeImage(h.file(QStringLiteral("tiny.png")), QSize(4, 4));
    h.model.refreshLibrary(kAllAssetGroup);
    ASSERT_TRUE(h.model.processAddingNewAsset(source, true));
    h.model.setSelection({0});
    const QByteArray before = h.state.projectEmbeddedAssetArray.at(0).deref().value(QStringLiteral("data")).toData();
    // Already as small as it gets: the user hears so and nothing changes.
    h.model.compressSelectedAsset();
    // The outcome of the compression can arrive after the call has returned, so the test waits for
    // the alert before it compares the bytes.
    ASSERT_TRUE(spinUntil([&] { return !h.alerts.isEmpty(); }));
    EXPECT_EQ(h.alerts.last(), QStringLiteral("Sorry, Zunds was not able to reduce the file size of this image any further."));
    EXPECT_EQ(h.state.projectEmbeddedAssetArray.at(0).deref().value(QStringLiteral("data")).toData(), before);

    // A dropped file of the same kind replaces the bytes and the working copy;
    // the user's own file is never written.
    const QString dropped = writeImage(h.file(QStringLiteral("other/new.png")), QSize(8, 8), "png", Qt::blue);
    // Read before the replacement, to compare with the same file afterwards. The lambda closes the
    // file as it returns.
    const QByteArray sourceBytes = [&] {
        QFile f(source);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_TRUE(h.model.replaceEmbeddedFile(dropped));
    QFile newFile(dropped);
    newFile.open(QIODevice::ReadOnly);
    const QByteArray newBytes = newFile.readAll();
    EXPECT_EQ(h.state.projectEmbeddedAssetArray.at(0).deref().value(QStringLiteral("data")).toData(), newBytes);
    // The working copy keeps the name tiny.png although the dropped file is called new.png; the
    // contents change, not the name.
    QFile copy(h.doc->workingCopies().embeddedFolder() + QStringLiteral("/tiny.png"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), newBytes);
    QFile original(source);
    original.open(QIODevice::ReadOnly);
    EXPECT_EQ(original.readAll(), sourceBytes);
    EXPECT_FALSE(h.scriptsStartingWith(QStringLiteral("ROIS(")).isEmpty());
}
