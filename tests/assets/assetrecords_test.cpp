// Asset records, groups and the name and path helpers.
#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "model/project/projectstate.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using archive::Value;

// The groups text is a list of words separated by spaces. A plain substring search would find
// "asset-group-7" inside "asset-group-712" and mix up the members of two groups.
TEST(AssetRecords, GroupMembershipComparesWholeWords)
{
    // Groups whose identifiers end in 7 and in 712 stay apart.
    const QString both = QStringLiteral("asset-group-712 other");
    EXPECT_FALSE(groupsContain(both, QStringLiteral("asset-group-7")));
    EXPECT_TRUE(groupsContain(both, QStringLiteral("asset-group-712")));
    // Both occurrences of g1 go, and no stray spaces are left around the word that remains.
    EXPECT_EQ(groupsWithout(QStringLiteral("g1 asset-group-712 g1"), QStringLiteral("g1")),
              QStringLiteral("asset-group-712"));
    EXPECT_EQ(groupsWithout(QStringLiteral("asset-group-712"), QStringLiteral("asset-group-7")),
              QStringLiteral("asset-group-712"));
    // Adding appends once; an empty groups text gains a leading space.
    EXPECT_EQ(groupsWith(QStringLiteral("g1 g2"), QStringLiteral("g1")), QStringLiteral("g1 g2"));
    EXPECT_EQ(groupsWith(QStringLiteral("g1 g2"), QStringLiteral("g3")), QStringLiteral("g1 g2 g3"));
    EXPECT_EQ(groupsWith(QString(), QStringLiteral("g1")), QStringLiteral(" g1"));
}

// Flags are stored as texts, and the two tested here don't share a wording: "true" switches
// embedded on but does nothing for always-export.
TEST(AssetRecords, FlagsReadAsTextsAndAbsentStaysAbsent)
{
    Value record = makeAssetRecord(QStringLiteral("/a.png"), QString(), QString(), QStringLiteral("1"));
    // A new record doesn't carry the key at all, and a missing key reads as false.
    EXPECT_FALSE(assetHasKey(record, QStringLiteral("embedded")));
    EXPECT_FALSE(assetEmbeddedFlag(record));
    EXPECT_TRUE(assetEmbeddedFlag(withAssetField(record, QStringLiteral("embedded"), QStringLiteral("true"))));
    // Only the exact text "1" exports always.
    EXPECT_TRUE(assetAlwaysExport(withAssetField(record, QStringLiteral("always-export"), QStringLiteral("1"))));
    EXPECT_FALSE(assetAlwaysExport(withAssetField(record, QStringLiteral("always-export"), QStringLiteral("true"))));
    // A changed copy leaves the original alone.
    const Value copy = withAssetField(record, QStringLiteral("keywords"), QStringLiteral("sun"));
    EXPECT_EQ(assetText(record, QStringLiteral("keywords")), QString());
    EXPECT_EQ(assetText(copy, QStringLiteral("keywords")), QStringLiteral("sun"));
}

// The record claims to be embedded, but the embedded list has no entry for its path. The list
// decides, so the answer is false.
TEST(AssetRecords, IsEmbeddedAssetLooksOnlyAtTheEmbeddedList)
{
    ProjectState state;
    prepareNewProjectAssets(state);
    state.projectAssetArray.append(withAssetField(makeAssetRecord(QStringLiteral("/a.png"), {}, {}, QStringLiteral("1")),
                                                  QStringLiteral("embedded"), QStringLiteral("true")));
    EXPECT_FALSE(isEmbeddedAsset(state, QStringLiteral("/a.png")));
}

// Runs updateAssetArrays over older project data: first the group list in four starting states,
// then asset records that lack some of their keys.
TEST(AssetRecords, MigrationPutsTheAllGroupFirstAndFillsIdsAndKeywords)
{
    struct Case
    {
        QStringList attrs, expected;
    };
    // In turn: without an "All" group one is put in front; an old "all" is renamed where it
    // stands, even in second place; an old "all" beside the new one is dropped; a list already in
    // order stays as it is.
    const QList<Case> cases = {
        {{QStringLiteral("g1")}, {QStringLiteral("asset-group-all"), QStringLiteral("g1")}},
        {{QStringLiteral("g1"), QStringLiteral("all"), QStringLiteral("g2")},
         {QStringLiteral("g1"), QStringLiteral("asset-group-all"), QStringLiteral("g2")}},
        {{QStringLiteral("asset-group-all"), QStringLiteral("g1"), QStringLiteral("all"), QStringLiteral("g2")},
         {QStringLiteral("asset-group-all"), QStringLiteral("g1"), QStringLiteral("g2")}},
        {{QStringLiteral("asset-group-all"), QStringLiteral("g1")}, {QStringLiteral("asset-group-all"), QStringLiteral("g1")}},
    };
    for (const Case &c : cases) {
        ProjectState state;
        state.assetGroupArray = Value::array();
        for (const QString &attr : c.attrs)
            state.assetGroupArray.append(makeGroupRecord(attr, attr));
        updateAssetArrays(state);
        QStringList attrs;
        for (const Value &g : state.assetGroupArray.items())
            attrs << groupAttr(g);
        // Prints the starting list, so a failure shows which case it belongs to.
        EXPECT_EQ(attrs, c.expected) << c.attrs.join(QLatin1Char(',')).toStdString();
    }

    ProjectState state;
    state.projectAssetArray = Value::array();
    // This record has an identifier but no keywords, and the next has a path alone. The first must
    // keep 42, since groups refer to assets by identifier, and the second must get a new one that
    // differs from it.
    Value noKeywords = Value::dictionary();
    noKeywords.insert(QStringLiteral("path"), Value::string(QStringLiteral("/a.png")));
    noKeywords.insert(QStringLiteral("id"), Value::string(QStringLiteral("42")));
    Value nothing = Value::dictionary();
    nothing.insert(QStringLiteral("path"), Value::string(QStringLiteral("/b.png")));
    state.projectAssetArray.append(noKeywords);
    state.projectAssetArray.append(nothing);
    updateAssetArrays(state);
    const Value first = state.projectAssetArray.at(0);
    EXPECT_EQ(assetID(first), QStringLiteral("42"));
    EXPECT_TRUE(assetHasKey(first, QStringLiteral("keywords")));
    const Value second = state.projectAssetArray.at(1);
    EXPECT_FALSE(assetID(second).isEmpty());
    EXPECT_NE(assetID(second), QStringLiteral("42"));
}

TEST(AssetNames, PureHelpers)
{
    // Comma and space each turn into a hyphen and runs are not merged, hence the double hyphen.
    EXPECT_EQ(getGroupName(QStringLiteral("My Photos, 2024")), QStringLiteral("my-photos--2024"));
    // The suffix goes before the extension, or at the end when there is none. An empty suffix adds
    // no hyphen either.
    EXPECT_EQ(adaptFileName(QStringLiteral("photo.jpg"), QStringLiteral("1a2b")), QStringLiteral("photo-1a2b.jpg"));
    EXPECT_EQ(adaptFileName(QStringLiteral("README"), QStringLiteral("x")), QStringLiteral("README-x"));
    EXPECT_EQ(adaptFileName(QStringLiteral("/f/a.png"), QString()), QStringLiteral("/f/a.png"));
    // A known extension is kept, capitals included. One that merely begins with a known extension
    // is cut back to it, so pngx becomes png, and an unknown one such as mov becomes jpg.
    const QList<std::pair<QString, QString>> ext = {
        {QStringLiteral("banner.png"), QStringLiteral("banner.png")},
        {QStringLiteral("Banner.PNG"), QStringLiteral("Banner.PNG")},
        {QStringLiteral("image.pngx"), QStringLiteral("image.png")},
        {QStringLiteral("image.jpeg2"), QStringLiteral("image.jpeg")},
        {QStringLiteral("clip.mov"), QStringLiteral("clip.jpg")},
    };
    for (const auto &[in, out] : ext)
        EXPECT_EQ(checkImgExt(in), out) << in.toStdString();
    // Unlike getGroupName, this merges a run of spaces and hyphens into one hyphen. It also strips
    // accents and drops the exclamation mark.
    EXPECT_EQ(cleanFileNameForWeb(QString::fromUtf8("Ça va -- Été 2!")), QStringLiteral("ca-va-ete-2"));
    EXPECT_EQ(getFaviconFileType(QStringLiteral("png")), QStringLiteral("png"));
    EXPECT_EQ(getFaviconFileType(QStringLiteral("ico")), QStringLiteral("x-icon"));
    EXPECT_EQ(getImageFileName(QString()), QStringLiteral("No Image"));
    EXPECT_EQ(getFullImgFileName(QStringLiteral("/a/b.png")), QStringLiteral("b.png"));
    EXPECT_EQ(getAssetTimeStamp(QStringLiteral("/a.png")), QString());
    EXPECT_EQ(removeTimeStampFromAssetPath(QStringLiteral("/a.png")), QStringLiteral("/a.png"));
    // The stamp includes its "?timestamp=" part, so the cleaned path and the stamp joined together
    // give the original text again.
    EXPECT_EQ(getAssetTimeStamp(QStringLiteral("/a.png?timestamp=12")), QStringLiteral("?timestamp=12"));
    EXPECT_EQ(removeTimeStampFromAssetPath(QStringLiteral("/a.png?timestamp=12")), QStringLiteral("/a.png"));
    // A path inside the application's resources is cut down to its file name, and the literal text
    // "undefined" counts as no image.
    EXPECT_EQ(checkURLForLocalAsset(QStringLiteral("/X.app/Contents/Resources/img/logo.png")), QStringLiteral("logo.png"));
    EXPECT_EQ(checkURLForLocalAsset(QStringLiteral("undefined")), QString());
    // A relative path that isn't found under the resource folder gives an empty result, while an
    // absolute path comes back unchanged.
    EXPECT_FALSE(checkForCoreAsset(QStringLiteral("img/no-such-resource.png"), QStringLiteral("/nonexistent")));
    EXPECT_EQ(*checkForCoreAsset(QStringLiteral("/home/a.png"), QStringLiteral("/r")), QStringLiteral("/home/a.png"));
}

// Candidates are created from the least to the most preferred, so each new file must win over the
// ones already there: first Site/img/a.png, then img/a.png, then a.png directly in the folder.
TEST(AssetNames, FixedPathSearchTriesTheFileNameThenItsFolders)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString stored = QStringLiteral("/Users/someone/Site/img/a.png");
    EXPECT_EQ(getFixedAssetPath(stored, folder), QStringLiteral("no image found"));
    QDir().mkpath(folder + QStringLiteral("/Site/img"));
    // The temporary QFile closes at the end of the statement and leaves an empty file, which is
    // enough because the search doesn't need a readable picture.
    QFile(folder + QStringLiteral("/Site/img/a.png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(getFixedAssetPath(stored, folder), folder + QStringLiteral("/Site/img/a.png"));
    QDir().mkpath(folder + QStringLiteral("/img"));
    QFile(folder + QStringLiteral("/img/a.png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(getFixedAssetPath(stored, folder), folder + QStringLiteral("/img/a.png"));
    QFile(folder + QStringLiteral("/a.png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(getFixedAssetPath(stored, folder), folder + QStringLiteral("/a.png"));
    // The project file itself is never created; its path just tells the search which folder to
    // look in.
    const QString project = folder + QStringLiteral("/site.zund");
    // Failure is reported as the text "false" here but as "no image found" by getFixedAssetPath,
    // so a caller has to compare with the right one.
    EXPECT_EQ(searchForMissingAssetLocally(QStringLiteral("/x/y/z/none.png"), project), QStringLiteral("false"));
    EXPECT_EQ(connectMissingProjAsset(stored, project), folder + QStringLiteral("/a.png"));
    EXPECT_EQ(connectMissingProjAsset(QString(), project), QString());
}
