// The themes of an export: the used ones, the project's first, in the site
// CSS with no marker left; a theme that is not installed is named; the
// shipped themes reach a support folder set up by an earlier version.
#include "app/delegate/shippedsets.h"
#include "app/delegate/supportfolder.h"
#include "export/exportthemes.h"
#include "model/project/projectstate.h"
#include "site/themes/themelibrary.h"

#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

SiteTheme exportTheme(const char *id)
{
    SiteTheme theme;
    theme.id = id;
    theme.name = id;
    theme.rules = {{"r", "h1", "color", "red"}};
    return theme;
}

} // namespace

TEST(SiteExportThemes, WritesTheUsedThemesAndNamesMissingOnes)
{
    ExportSnapshot s;
    s.projectThemeID = "b";
    s.siteThemes = {exportTheme("a"), exportTheme("b")};
    addUsedThemesToSnapshot(s, {"a", "gone", "b"});
    EXPECT_EQ(s.usedThemeIDs, (QStringList{"b", "a", "gone"}));
    QStringList missing;
    const QString css = applySiteThemesToCSS("x{}[[zundsapp-theme-css]]y{}", s, &missing);
    EXPECT_EQ(css, "x{}[data-zundsapp-theme=\"b\"] h1{color:red;}\n[data-zundsapp-theme=\"a\"] h1{color:red;}\n\ny{}");
    EXPECT_EQ(missing, (QStringList{"gone"}));

    // No marker (the editor page writes none): after the site CSS.
    ExportSnapshot plain;
    plain.projectThemeID = "none";
    plain.siteThemes = s.siteThemes;
    EXPECT_EQ(applySiteThemesToCSS("x{}", plain, nullptr), "x{}");
    plain.projectThemeID = "a";
    EXPECT_EQ(applySiteThemesToCSS("x{}", plain, nullptr), "x{}\n[data-zundsapp-theme=\"a\"] h1{color:red;}\n\n");
}

TEST(SiteExportThemes, AnEarlierSupportFolderGetsTheShippedThemes)
{
    QTemporaryDir dir;
    const QString support = dir.path() + "/support";
    Preferences prefs(dir.path() + "/prefs.conf");
    // What the first shipped set left: a plain folder of version 1.0.
    test::writeFile(support + "/themes-core/zunds-classic/theme.json", "{}");
    prefs.setReal(coreThemeSet().versionKey, 1.0);
    SupportFolder folder(support, QStringLiteral(ZUNDS_TEST_RESOURCE_DIR), prefs);
    folder.createAppsRequiredDirectories();
    EXPECT_DOUBLE_EQ(prefs.doubleValue(coreThemeSet().versionKey), coreThemeSet().version);
    EXPECT_FALSE(QFileInfo::exists(support + "/themes-core/zunds-classic"));

    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    library.loadAllSiteThemes(support);
    QStringList ids, styles;
    for (const SiteTheme &theme : library.themes()) {
        ids << theme.id;
        styles << theme.style;
        EXPECT_TRUE(theme.core);
        EXPECT_FALSE(theme.rules.isEmpty()) << theme.id.toStdString();
    }
    library.unload();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"zunds-classic", "zunds-midnight", "zunds-paper"}));
    EXPECT_TRUE(styles.contains("Dark"));
}

TEST(SiteExportThemes, AnimationsOffOnPhonesBecomeABodyClass)
{
    ProjectState state;
    state.bodyTagClasses = "dark";
    EXPECT_EQ(makeExportSnapshot(state).bodyTagClasses, "dark");
    state.disableAnimOnMobile = true;
    EXPECT_EQ(makeExportSnapshot(state).bodyTagClasses, "mob-disable-anim dark");
}
