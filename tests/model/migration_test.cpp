/*
 * Checks how files of earlier versions are judged and brought up to date. decideVersion compares
 * the file's version with the application's, decideLoadOutcome combines that with the answer about
 * Bootstrap 3, and oldFileFixes lists the steps a version still needs. These three return plain
 * values, so tables can cover them. Other tests follow the data itself: missing page fields,
 * swatches, a whole legacy archive and the older JSON form.
 */
#include "model/archive/keyedarchive.h"
#include "model/migration/jsonproject.h"
#include "model/migration/oldfilefixes.h"
#include "model/migration/recordmigration.h"
#include "model/migration/versioncheck.h"
#include "model/project/projectreader.h"
#include "model/systemqueries.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

namespace zunds::migration {
namespace {

using archive::Value;

TEST(Migration, VersionDecisionTable)
{
    using A = Bootstrap3Answer;
    struct Row
    {
        const char *fileVersion; // nullptr: no fileVersion key
        const char *lastOS;
        const char *framework; // nullptr: no frameworkVersion key
        A answer;
        bool compatAlert, newer, askBS3, abandon, migrateBS4, migrateStructure;
        int alerts;
    };
    // The application's version is 7.0.0 throughout. A higher minor number does not make a file
    // newer, so 7.2 passes, and the major number is compared as a number, or 10 would sort before
    // 7. A newer file is abandoned with two alerts even when the answer is Migrate, as the last
    // row shows. For 3.2 with bootstrap3, Migrate turns on both migrations, while Cancel abandons
    // the load without an alert.
    const Row rows[] = {
        {"7.0.0", "MacOS", "bootstrap5", A::NotAsked, false, false, false, false, false, false, 0},
        {"7.2", "Linux", nullptr, A::NotAsked, false, false, false, false, false, false, 0},
        {nullptr, "", nullptr, A::NotAsked, false, false, false, false, false, false, 0},
        {"8.0.0", "MacOS", "bootstrap5", A::NotAsked, false, true, false, true, false, false, 2},
        {"10.1", "MacOS", "bootstrap5", A::NotAsked, false, true, false, true, false, false, 2},
        {"4.1.0", "MacOS", "bootstrap4", A::NotAsked, false, false, false, false, false, true, 0},
        {"2.5", "MacOS", "bootstrap4", A::NotAsked, true, false, false, false, false, true, 0},
        {"2.0", "iPadOS", "bootstrap4", A::NotAsked, false, false, false, false, false, false, 0},
        {"3.2", "MacOS", "bootstrap3", A::Migrate, false, false, true, false, true, true, 0},
        {"3.2", "MacOS", "bootstrap3", A::Cancel, false, false, true, true, false, false, 0},
        {"8.1", "MacOS", "bootstrap3", A::Migrate, false, true, true, true, false, false, 2},
    };
    for (const Row &r : rows) {
        // A missing key reaches the decision as an empty optional, distinct from an empty text. A
        // file with neither key loads without any alert.
        const auto fv = r.fileVersion ? std::optional<QString>(QLatin1String(r.fileVersion)) : std::nullopt;
        const auto fw = r.framework ? std::optional<QString>(QLatin1String(r.framework)) : std::nullopt;
        const VersionDecision d = decideVersion(fv, QLatin1String(r.lastOS), fw, QStringLiteral("7.0.0"));
        const LoadOutcome o = decideLoadOutcome(d, r.answer);
        const std::string row = std::string(r.fileVersion ? r.fileVersion : "none") + "/" + r.lastOS;
        EXPECT_EQ(!d.backwardsCompatAlert.isEmpty(), r.compatAlert) << row;
        EXPECT_EQ(d.fileIsNewer, r.newer) << row;
        EXPECT_EQ(o.askBootstrap3, r.askBS3) << row;
        EXPECT_EQ(o.abandon, r.abandon) << row;
        EXPECT_EQ(o.migrateBootstrap4, r.migrateBS4) << row;
        EXPECT_EQ(o.migrateFileStructure, r.migrateStructure) << row;
        EXPECT_EQ(o.errorAlerts.size(), r.alerts) << row;
        EXPECT_EQ(o.logLine.isEmpty(), !r.newer) << row;
    }
    EXPECT_TRUE(decideVersion(QStringLiteral("2.5"), QString(), std::nullopt, QStringLiteral("7.0.0"))
                    .backwardsCompatAlert.contains(QStringLiteral("version 2.5")));
}

TEST(Migration, OldFileFixesTable)
{
    using S = OldFileStep;
    // Shared last step: the listed versions below 4 all end with it, while 4.0.0 and 7 need no
    // steps at all.
    const S fa{S::Script, QStringLiteral("migrateFontAwesomeProject();")};
    struct Row
    {
        const char *version;
        QList<S> steps;
    };
    // Steps are compared in order. In the 2 series they drop away as the version rises: 2.2 has
    // the UOFC script, 2.4 does not, 2.5 keeps just the home page reset and the shared step. Older
    // does not always mean more steps, though, since 1.9 gets the shared one alone.
    const Row rows[] = {
        {"3.0", {{S::Script, "updateOldForms();"}, {S::Script, "checkForCustomFesksWithoutUniqueID();"}, fa}},
        {"3.2", {{S::ErrorAlert, updatedFor34Message()}, fa}},
        {"3.4", {fa}},
        {"2.2",
         {{S::Script, "UOFC();"},
          {S::Script, "UOSRCSET();"},
          {S::Script, "UOVBG();"},
          {S::UpdateLegacyAssetArray, "a.png,b.png"},
          {S::Script, "resetHomePageNameAttr(\"Home\");"},
          fa}},
        {"2.4",
         {{S::Script, "UOSRCSET();"},
          {S::Script, "UOVBG();"},
          {S::UpdateLegacyAssetArray, "a.png,b.png"},
          {S::Script, "resetHomePageNameAttr(\"Home\");"},
          fa}},
        {"2.5", {{S::Script, "resetHomePageNameAttr(\"Home\");"}, fa}},
        {"2.6", {fa}},
        {"1.9", {fa}},
        {"4.0.0", {}},
        {"7", {}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(
            oldFileFixes(QLatin1String(r.version), QStringLiteral("a.png,b.png"), QStringLiteral("Home")),
            r.steps)
            << r.version;
    // A home page name is put into the script as a literal, never raw.
    const auto steps = oldFileFixes(QStringLiteral("2.5"), QString(), QStringLiteral("x'); alert(1); ('"));
    EXPECT_EQ(steps.first().text, QStringLiteral("resetHomePageNameAttr(\"x'); alert(1); ('\");"));
}

TEST(Migration, PageFieldsFilledByVersion)
{
    auto emptyPage = [] { return pageObj::createEmpty(); };
    {
        // The list passed to the check holds the same pointer as p, so the filled fields can be
        // read back through p.
        auto p = emptyPage();
        checkPageObjArrayForMissingKeys({p}, QStringLiteral("4.0.0"));
        EXPECT_EQ(p->socialCardTypeTwitter(), QStringLiteral("summary"));
        EXPECT_EQ(p->conicalTag(), QStringLiteral("1"));
        EXPECT_EQ(p->excludePage(), QStringLiteral("0"));
        EXPECT_EQ(p->scrollInteractionID(), QStringLiteral(""));
        EXPECT_EQ(p->type(), QStringLiteral("standard"));
        EXPECT_EQ(p->pageCode(), QStringLiteral(""));
    }
    {
        auto p = emptyPage();
        // At 4.5.0 customURL is still filled in but bodyClasses and socialCardTitle are not, so
        // the version is weighed field by field. isNil tells a field that was left alone from one
        // filled with an empty string.
        checkPageObjArrayForMissingKeys({p}, QStringLiteral("4.5.0"));
        EXPECT_EQ(p->customURL(), QStringLiteral(""));
        EXPECT_TRUE(p->isNil(QStringLiteral("bodyClasses")));
        EXPECT_TRUE(p->isNil(QStringLiteral("socialCardTitle")));
    }
    {
        auto p = emptyPage();
        p->setType(QStringLiteral("code"));
        checkPageObjArrayForMissingKeys({p}, QStringLiteral("7.0.0"));
        EXPECT_TRUE(p->isNil(QStringLiteral("loadInteractionID")));
        EXPECT_EQ(p->type(), QStringLiteral("code")); // a value already there stays
    }
}

TEST(Migration, LegacyRecordsOfAnOlderFile)
{
    QString error;
    // Loading takes two steps: readProjectData turns the file into an archive tree, then
    // applyProjectArchive fills the state from it and puts what it found out about the version
    // into the report.
    const auto root = readProjectData(test::fixturePath(QStringLiteral("archive/legacy.zund")), &error);
    ASSERT_TRUE(root) << error.toStdString();
    ProjectState s;
    ProjectReadOptions o;
    o.freshProjectID = QStringLiteral("FRESH001");
    ProjectReadReport report;
    ASSERT_TRUE(applyProjectArchive(*root, s, o, &report, &error)) << error.toStdString();

    ASSERT_EQ(s.pageData.size(), 1);
    const pageObjPtr page = s.pageData.first();
    EXPECT_EQ(page->type(), QStringLiteral("standard"));
    EXPECT_EQ(page->docEndExtraCode(), QStringLiteral(""));
    EXPECT_EQ(page->showFooter(), QStringLiteral("0"));
    EXPECT_EQ(getImageDataType(page->thumbData()), QStringLiteral("image/jpeg"));

    ASSERT_EQ(s.swatchThumb.size(), 2);
    EXPECT_EQ(s.swatchThumb[0]->rgbaValue(),
              QStringLiteral("rgba(255,255,255,1.0)")); // "-1" is white, whatever its colour
    // An ordinary colour gets two decimals for its alpha, so this ends in 1.00 where the white
    // above ends in 1.0. Code that compares these texts has to allow for both.
    EXPECT_EQ(s.swatchThumb[1]->rgbaValue(), QStringLiteral("rgba(51,102,153,1.00)"));
    EXPECT_EQ(s.swatchThumb[1]->colorSetID(), QStringLiteral(""));

    // The load succeeds although the project counts as Bootstrap 3: the flag and the alert text
    // are handed back in the report.
    EXPECT_TRUE(report.version.bootstrap3);
    EXPECT_FALSE(report.version.backwardsCompatAlert.isEmpty());
    EXPECT_EQ(report.legacyAssetText, QStringLiteral("a.png,b.png"));
    EXPECT_EQ(s.frameworkVersion, QStringLiteral("bootstrap5")); // Bootstrap 3 leaves the container alone
}

TEST(Migration, CurrentSwatchesOfOlderVersionsGetAnEmptyColourSet)
{
    // The record has colour values but no colorSetID. Version 5.3 gets an empty text for it, while
    // 6.0 leaves the field nil, so the gap stays visible there.
    Value swatch = Value::object(QStringLiteral("swatchObject"), {}, false);
    swatch.appendEntry(QStringLiteral("hexValue"), Value::string(QStringLiteral("#000000")));
    swatch.appendEntry(QStringLiteral("rgbaValue"), Value::string(QStringLiteral("rgba(0,0,0,1.0)")));
    QString error;
    const auto v5 = checkSwatchArrayForUpdate({swatch}, QStringLiteral("5.3"), &error);
    ASSERT_TRUE(v5);
    EXPECT_EQ(v5->first()->colorSetID(), QStringLiteral(""));
    const auto v6 = checkSwatchArrayForUpdate({swatch}, QStringLiteral("6.0"), &error);
    ASSERT_TRUE(v6);
    EXPECT_TRUE(v6->first()->isNil(QStringLiteral("colorSetID")));
}

TEST(Migration, OlderJsonForm)
{
    const auto bytes = readWholeFile(test::fixturePath(QStringLiteral("archive/oldform.zund")), nullptr);
    ASSERT_TRUE(bytes);
    const auto text = decodeUtf8Strictly(*bytes);
    ASSERT_TRUE(text);
    ProjectState s;
    QString error;
    const auto r = applyJsonProject(*text, s, &error);
    ASSERT_TRUE(r) << error.toStdString();
    // Page texts come back in the result, while the project-wide values land in the state. Quotes
    // differ by field: the markup has its double quotes escaped and the tracking code its single
    // ones, but the title and the background styles hold plain double quotes.
    EXPECT_EQ(r->pageMarkup, QStringLiteral("<p class=\\\"a\\\">’</p>"));
    EXPECT_EQ(r->pageTableText, QStringLiteral("{\"1\":\"Home\"}"));
    EXPECT_EQ(r->oldProjectPageTitle, QStringLiteral("It\"s"));
    EXPECT_EQ(s.projectAssets, QStringLiteral("x.png"));
    EXPECT_EQ(s.customBackgroundStyles, QStringLiteral(".a{background:url(\"x.png\")}"));
    EXPECT_EQ(s.googleTrackingCode, QStringLiteral("ga(\\'x\\')"));
    EXPECT_EQ(s.favicon, QStringLiteral("/nowhere/fav.png"));

    ProjectState untouched;
    // The array at the start would be valid JSON on its own, but more text follows it, and the
    // input is rejected as corrupt.
    EXPECT_FALSE(applyJsonProject(QStringLiteral("[1, 2, 3] and more"), untouched, &error));
    EXPECT_EQ(error, jsonProjectCorruptMessage());
}

TEST(Migration, FrameworkUpgradeDecision)
{
    // The first argument is the framework in use, the second the one wanted. An equal or lower
    // target leaves nothing to do; going from bootstrap4 to bootstrap5 gives a message for the
    // user to confirm.
    EXPECT_TRUE(decideFrameworkMigration(QStringLiteral("bootstrap5"), QStringLiteral("bootstrap4")).nothing);
    EXPECT_TRUE(decideFrameworkMigration(QStringLiteral("bootstrap5"), QStringLiteral("bootstrap5")).nothing);
    const auto m = decideFrameworkMigration(QStringLiteral("bootstrap4"), QStringLiteral("bootstrap5"));
    EXPECT_FALSE(m.nothing);
    EXPECT_TRUE(m.confirmationMessage.contains(QStringLiteral("from bootstrap4 to bootstrap5")));
}

} // namespace
} // namespace zunds::migration
