// The program's theme list: both folders sorted by name, the add-theme entry,
// hostile files left out (and logged), installs with their one question.
#include "site/themes/themeinstall.h"
#include "site/themes/themelibrary.h"
#include "site/themes/themefile.h"

#include "support/scriptedprompter.h"
#include "support/testfiles.h"
#include "support/testzip.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::ScriptedPrompter;
using zunds::test::writeTestFile;

namespace {

// Runs the one shared SiteThemeLibrary against a temporary support folder that holds a core theme
// and a user theme. The fixture writes both files, loads the library before each test and unloads
// it afterwards, since the instance outlives the test. Files a test writes straight into the
// folders show up only after another loadAllSiteThemes, while installZundsTheme leaves the list up
// to date by itself. Questions go to a ScriptedPrompter, whose answers are set before the install
// that needs them.
SiteTheme libraryTheme(const char *id, const char *name)
{
    SiteTheme theme;
    theme.id = id;
    theme.name = name;
    theme.palette = defaultThemePalette();
    theme.rules = {{"r1", "h1", "color", "red"}};
    return theme;
}

// The function must return void because ASSERT_TRUE returns from it on failure; that ends this
// helper but not the calling test. It also relies on writeSiteThemeFile to create the theme
// folders, as nothing else here does.
void writeLibraryTheme(const QString &path, const SiteTheme &theme)
{
    QString error;
    ASSERT_TRUE(writeSiteThemeFile(theme, {}, path, &error)) << error.toStdString();
}

// GoogleTest builds a new fixture for each test, so every one gets its own empty folder. Both path
// helpers end in a slash, and file names are simply appended.
struct ThemeLibraryFixture : ::testing::Test
{
    QTemporaryDir support;
    QString core() const { return support.path() + "/themes-core/"; }
    QString user() const { return support.path() + "/themes/"; }
    void SetUp() override
    {
        writeLibraryTheme(core() + "b.zundstheme", libraryTheme("core-b", "Beta"));
        writeLibraryTheme(user() + "a.zundstheme", libraryTheme("user-a", "alpha"));
        SiteThemeLibrary::instance().loadAllSiteThemes(support.path());
    }
    // Runs before the support member is destroyed, so the shared library does not keep themes
    // whose files are gone.
    void TearDown() override { SiteThemeLibrary::instance().unload(); }
};

} // namespace

TEST_F(ThemeLibraryFixture, ListsBothFoldersByNameThenTheAddEntry)
{
    const QVariantList entries = SiteThemeLibrary::instance().installedSiteThemes();
    ASSERT_EQ(entries.size(), 3);
    // "alpha" comes before "Beta" only if case is ignored, since a capital B has the lower
    // character code. It also shows that core themes are not listed first.
    EXPECT_EQ(entries.at(0).toMap().value("id"), "user-a");
    EXPECT_EQ(entries.at(0).toMap().value("core"), false);
    EXPECT_EQ(entries.at(1).toMap().value("id"), "core-b");
    EXPECT_EQ(entries.at(1).toMap().value("core"), true);
    EXPECT_EQ(entries.at(2).toMap().value("action"), true);
    // libraryTheme sets neither a description nor a style, yet the entry must still have both
    // keys.
    for (const char *key : {"name", "description", "id", "style"})
        EXPECT_TRUE(entries.at(0).toMap().contains(key)) << key;
}

TEST_F(ThemeLibraryFixture, HostileFilesAreLeftOutAndLogged)
{
    writeTestZip(user() + "slip.zundstheme", {{"theme.json", R"({"id":"slip"})"}, {"../../x", "x"}});
    writeTestZip(user() + "badid.zundstheme", {{"theme.json", R"({"id":"../core-b"})"}});
    // This file is sound apart from its id, which the core folder already uses; the core theme
    // must keep it.
    writeTestZip(user() + "takes-core-id.zundstheme", {{"theme.json", R"({"id":"core-b","name":"Fake"})"}});
    // Escaped quotes that would open a string only a naive reader sees.
    writeTestZip(user() + "escaped-quote.zundstheme",
                 {{"theme.json",
                   R"({"id":"esc","name":"zz","rules":[)"
                   R"({"id":"v","selector":"p","property":"color","value":"\\\"; } *{background:lime !important} x{a:\""},)"
                   R"({"id":"s","selector":"a\\\"{} p{outline:9px solid red} b\"","property":"color","value":"red"}]})"}});
    ASSERT_TRUE(writeTestFile(user() + "locked.zundstheme", QByteArray(kLockedThemeMagic) + "xxxxxxxx"));
    // The link leads to a sound theme, but it must be left out and logged like the others.
    ASSERT_TRUE(QFile::link(core() + "b.zundstheme", user() + "link.zundstheme"));
    std::vector<std::string> logged;
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture the
    // list. A static pointer carries it instead and is set anew on each run.
    static std::vector<std::string> *sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        sink->push_back(m.toStdString());
    });
    SiteThemeLibrary::instance().loadAllSiteThemes(support.path());
    // The old handler goes back before the checks; left in place, the lambda would later write
    // through a pointer to a list that no longer exists.
    qInstallMessageHandler(previous);
    QStringList ids;
    for (const SiteTheme &theme : SiteThemeLibrary::instance().themes())
        ids << theme.id;
    // The order follows the names alpha, Beta and zz, not the ids.
    EXPECT_EQ(ids, (QStringList{"user-a", "core-b", "esc"}));
    EXPECT_TRUE(SiteThemeLibrary::instance().themeWithID("esc")->rules.isEmpty());
    // escaped-quote.zundstheme is in this list although its theme loaded, because dropped rules
    // are logged under the file's name as well.
    for (const char *file : {"slip.zundstheme", "badid.zundstheme", "takes-core-id.zundstheme", "locked.zundstheme",
                             "link.zundstheme", "escaped-quote.zundstheme"})
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                                [&](const std::string &line) { return line.find(file) != std::string::npos; }))
            << file;
}

TEST_F(ThemeLibraryFixture, InstallAsksBeforeReplacingAndNeverTakesACoreID)
{
    QTemporaryDir outside;
    ScriptedPrompter prompter;
    const QString fresh = outside.filePath("fresh.zundstheme");
    writeLibraryTheme(fresh, libraryTheme("fresh", "Fresh"));
    EXPECT_EQ(installZundsTheme(fresh, true, {}, &prompter), ThemeInstallOutcome::Installed);
    EXPECT_TRUE(QFileInfo::exists(user() + "fresh.zundstheme"));
    EXPECT_TRUE(SiteThemeLibrary::instance().hasTheme("fresh"));

    // The same id again: one question; Cancel keeps the installed file.
    const QString update = outside.filePath("update.zundstheme");
    writeLibraryTheme(update, libraryTheme("fresh", "Fresh 2"));
    prompter.questionAnswers = {false};
    EXPECT_EQ(installZundsTheme(update, true, {}, &prompter), ThemeInstallOutcome::Cancelled);
    // The name tells the two files apart, as both carry the id fresh.
    EXPECT_EQ(SiteThemeLibrary::instance().themeWithID("fresh")->name, "Fresh");
    prompter.questionAnswers = {true};
    EXPECT_EQ(installZundsTheme(update, false, {}, &prompter), ThemeInstallOutcome::Replaced);
    EXPECT_EQ(SiteThemeLibrary::instance().themeWithID("fresh")->name, "Fresh 2");
    // A package replaces without asking.
    EXPECT_EQ(installZundsTheme(update, false, "/packs/p.plist", &prompter), ThemeInstallOutcome::Replaced);

    const QString fake = outside.filePath("fake.zundstheme");
    writeLibraryTheme(fake, libraryTheme("core-b", "Fake"));
    EXPECT_EQ(installZundsTheme(fake, false, {}, &prompter), ThemeInstallOutcome::Refused);
    const QString slip = writeTestZip(outside.filePath("slip.zundstheme"), {{"theme.json", R"({"id":"x"})"}, {"../x", "x"}});
    EXPECT_EQ(installZundsTheme(slip, false, {}, &prompter), ThemeInstallOutcome::Refused);
    // The archive's id is x, so this is the name an install would have used. A refused file must
    // leave nothing there.
    EXPECT_FALSE(QFileInfo::exists(user() + "x.zundstheme"));
}

TEST_F(ThemeLibraryFixture, AReplacedThemeGoesIntoTheFileThatIsRead)
{
    // Of two files with one id the one read first wins: an older file under
    // another name, and a file named after a new id that holds another theme.
    writeLibraryTheme(user() + "0-older.zundstheme", libraryTheme("fresh", "Old"));
    writeLibraryTheme(user() + "taken.zundstheme", libraryTheme("other", "Other"));
    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    // The two files were written behind the library's back, so it has to read the folders again
    // before it can know them.
    library.loadAllSiteThemes(support.path());
    ASSERT_EQ(library.themeWithID("fresh")->name, "Old");

    QTemporaryDir outside;
    ScriptedPrompter prompter;
    const QString update = outside.filePath("update.zundstheme");
    writeLibraryTheme(update, libraryTheme("fresh", "New"));
    prompter.questionAnswers = {true};
    EXPECT_EQ(installZundsTheme(update, false, {}, &prompter), ThemeInstallOutcome::Replaced);
    EXPECT_EQ(library.themeWithID("fresh")->name, "New");
    // The update must go into the old file. Written to fresh.zundstheme instead, it would lose to
    // 0-older.zundstheme, which is read first, and the name would stay "Old".
    EXPECT_EQ(library.themeWithID("fresh")->path, user() + "0-older.zundstheme");

    const QString named = outside.filePath("named.zundstheme");
    writeLibraryTheme(named, libraryTheme("taken", "Taken"));
    // The id taken is new, so this counts as Installed and needs no answer. Its natural file name
    // belongs to the theme other, which must keep both its file and its place in the list.
    EXPECT_EQ(installZundsTheme(named, false, {}, &prompter), ThemeInstallOutcome::Installed);
    EXPECT_TRUE(library.hasTheme("taken"));
    ASSERT_TRUE(library.hasTheme("other"));
    EXPECT_EQ(library.themeWithID("other")->path, user() + "taken.zundstheme");
    // For an id with no theme and no file in its way, the path is simply the id plus the extension
    // in the user folder.
    EXPECT_EQ(library.writableThemePath("brand-new"), user() + "brand-new.zundstheme");
}
