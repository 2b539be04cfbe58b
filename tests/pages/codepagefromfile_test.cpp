// Code pages from dropped files, the settings sheet's rules and opening
// attachments in a text editor.
#include "pagetestsupport.h"

#include "pages/pageattachments.h"
#include "pages/pagelanguages.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pagesettingsrules.h"
#include "platform/desktopapps.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Returns the full path so that it can be handed straight to the code under test. Opening a file
// does not create folders, so a name such as "apps/edit.desktop" needs its folder made first.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(CodePageFromFile, namesFromTitlesAndFiles)
{
    const QStringList names = {QStringLiteral("new-page"), QStringLiteral("About")};
    struct Row
    {
        QString file, text, name;
    };
    // The title goes first and the file name is the fallback. Index.html has no title and maps to
    // "new-page", which is taken, so a number follows: "new-page-1". "Team Page.HTM" becomes lower
    // case with a hyphen, and its upper-case extension is still cut off. The title "About" keeps
    // its case but is taken, giving "About-1". An empty title also leads to "new-page-1" and not
    // to "b". In the last row the entity for the ampersand turns into the word "and".
    const QList<Row> rows = {
        {"/x/Index.html", "<p>no title</p>", "new-page-1"},
        {"/x/Team Page.HTM", "<p>x</p>", "team-page"},
        {"/x/a.php", "<html><head><title>About</title></head></html>", "About-1"},
        {"/x/b.html", "<title></title>", "new-page-1"},
        {"/x/c.html", "<title>Our Work &amp; Play</title>", "Our-Work-and-Play"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(codePageNameForFile(row.file, row.text, names), row.name) << row.file.toStdString();
}

TEST(CodePageFromFile, theFileBecomesThePageCodeUnchanged)
{
    QTemporaryDir dir;
    const QByteArray php =
        "<?php echo 'hi'; ?>\n<html><head><title>Shop</title><script src=x.js></script></head>"
        "<body><p>Body</p></body></html>";
    PagesFixture f;
    f.ops().insertNewCodePageFromFile(writeFile(dir, QStringLiteral("shop.php"), php));
    // The insert only asks for a page. The page can be looked up once the creation has been
    // reported, which also yields its ID.
    const QString id = f.reportLastCreate();
    const pageObjPtr page = getPageObjWithID(id, f.state.pageData);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->name(), QStringLiteral("Shop"));
    EXPECT_EQ(page->type(), QStringLiteral("code"));
    // The whole file is compared, with the PHP part before the html tag and the script in the
    // head, so nothing may be stripped or moved.
    EXPECT_EQ(page->pageCode(), QString::fromUtf8(php));
    EXPECT_EQ(page->pageSuffix(), QStringLiteral("php"));
    EXPECT_EQ(page->showNav(), QStringLiteral("0"));

    // A binary file makes no page and says so.
    f.canvas.scripts.clear();
    // The extension says html, so only the content can give the file away. The length 7 is passed
    // because the literal contains zero bytes; without it the array would end at the first of
    // them, after four bytes.
    f.ops().insertNewCodePageFromFile(
        writeFile(dir, QStringLiteral("image.html"), QByteArray("\x89PNG\0\0\x01", 7)));
    EXPECT_EQ(f.callCount(QStringLiteral("createNewPage")), 0);
    ASSERT_EQ(f.alerts.size(), 1);
    EXPECT_TRUE(f.alerts.first().contains(QStringLiteral("image.html")));
}

TEST(PageSettingsRules, countersWidthsLanguagesAndCards)
{
    // There are three stages: no text at zero, the bare count up to and including the limit, and a
    // warning with the count beyond it. At 70 of 70 the text is still "70".
    EXPECT_EQ(lengthWarningText(0, 70), QString());
    EXPECT_EQ(lengthWarningText(70, 70), QStringLiteral("70"));
    EXPECT_EQ(lengthWarningText(161, 160), QStringLiteral("Will be truncated at 160 characters - 161"));
    // The language sets a least width: 467 grows to 475 for German and to 500 for Brazilian
    // Portuguese, while 600 is wide enough and stays.
    EXPECT_EQ(settingsTabWidth(467, QStringLiteral("de_DE")), 475);
    EXPECT_EQ(settingsTabWidth(467, QStringLiteral("pt_BR")), 500);
    EXPECT_EQ(settingsTabWidth(600, QStringLiteral("de_DE")), 600);
    EXPECT_EQ(pageLanguages().size(), 191);
    EXPECT_EQ(pageLanguages().at(pageLanguageIndex(QStringLiteral("kl"))).name,
              QStringLiteral("Greenlandic"));
    // A code that is not in the list gives -1, so the result must be checked before it is used as
    // an index.
    EXPECT_EQ(pageLanguageIndex(QStringLiteral("Default")), -1);
    EXPECT_EQ(socialCardTypeTitle(QStringLiteral("summary")), QStringLiteral("Summary"));
    EXPECT_EQ(socialCardTypeTitle(QStringLiteral("summary_large_image")),
              QStringLiteral("Summary_large_image"));
    EXPECT_EQ(socialCardTypeTitle(QStringLiteral("large image")), QStringLiteral("Summary - Large Image"));
    EXPECT_EQ(imageSizeDetails(630, 1200), QStringLiteral("630x1200px"));
    // The file type is judged by its extension, with upper and lower case treated alike; svg is
    // refused.
    EXPECT_FALSE(isSocialCardImage(QStringLiteral("/a/b.svg")));
    EXPECT_TRUE(isSocialCardImage(QStringLiteral("/a/b.WEBP")));
    // The arguments are the new name, the page's current name and the names in use. Case is
    // ignored, so "about" clashes with "About", but a page may change the case of its own name, as
    // "TEAM" for "Team" shows.
    EXPECT_TRUE(
        settingsNameTaken(QStringLiteral("about"), QStringLiteral("Team"), {QStringLiteral("About")}));
    EXPECT_FALSE(settingsNameTaken(QStringLiteral("TEAM"), QStringLiteral("Team"), {QStringLiteral("Team")}));
    // The search is case-sensitive: "jquery" in the path is found, "jQuery" is not.
    EXPECT_TRUE(codeLoadsJQuery(QStringLiteral("<script src=\"/js/jquery.min.js\">")));
    EXPECT_FALSE(codeLoadsJQuery(QStringLiteral("<script src=\"/js/jQuery.min.js\">")));
    EXPECT_EQ(codeZoneField(1), QStringLiteral("footerExtraCode"));
}

TEST(PageAttachments, onlyResourcesOpenAndTheEditorRunsWithoutAShell)
{
    QTemporaryDir dir;
    const QString css = writeFile(dir, QStringLiteral("site.css"), "a{}");
    const QString tool = writeFile(dir, QStringLiteral("run.desktop"), "[Desktop Entry]\nExec=sh -c x\n");
    // Two things are needed: a type that counts as a text resource and a file that exists.
    // run.desktop exists but has the wrong type, and missing.js has a fitting name but no file.
    EXPECT_TRUE(isEditableAttachment(css));
    EXPECT_FALSE(isEditableAttachment(tool));
    EXPECT_FALSE(isEditableAttachment(dir.filePath(QStringLiteral("missing.js"))));

    QDir(dir.path()).mkpath(QStringLiteral("apps"));
    writeFile(dir, QStringLiteral("apps/edit.desktop"),
              "[Desktop Entry]\nName=Edit\nExec=\"/usr/bin/my editor\" --new-window %F --line\n");
    // The last argument lists the folders to search for the entry, which keeps the test away from
    // the applications installed on the machine.
    const auto command =
        desktopEntryCommand(QStringLiteral("edit.desktop"), css, {dir.filePath(QStringLiteral("apps"))});
    ASSERT_TRUE(command);
    // The quotes hold the program path together as one argument and then disappear, and %F is
    // replaced where it stands by the file's path. The result is a list of separate arguments, so
    // spaces in a path need no quoting.
    EXPECT_EQ(*command, (QStringList{"/usr/bin/my editor", "--new-window", css, "--line"}));
    EXPECT_FALSE(desktopEntryCommand(QStringLiteral("../apps/edit.desktop"), css, {dir.path()}));
    // An entry found in none of the folders gives no value, so callers have to test the result
    // before they read it.
    EXPECT_FALSE(
        desktopEntryCommand(QStringLiteral("none.desktop"), css, {dir.filePath(QStringLiteral("apps"))}));
}

} // namespace

namespace {

TEST(CodePageFromFile, severalFilesEachKeepTheirOwnCode)
{
    QTemporaryDir dir;
    PagesFixture f;
    f.ops().navigator().reloadContent(true, false);
    PageDrop drop;
    drop.childIndex = 1;
    // Different content and extensions make it visible if the two files were mixed up or one of
    // them was used twice.
    drop.filePaths = {writeFile(dir, QStringLiteral("one.html"), "<p>one</p>"),
                      writeFile(dir, QStringLiteral("two.php"), "<?php two(); ?>")};
    ASSERT_TRUE(f.ops().navigator().acceptDrop(drop));
    // The second request waits for the first page.
    EXPECT_EQ(f.callCount(QStringLiteral("createNewPage")), 1);
    // Reporting the first page lets the waiting request go out, and the next call then answers
    // that one. The order of the two calls therefore ties each ID to its file.
    const QString first = f.reportLastCreate();
    const QString second = f.reportLastCreate();
    // An empty ID would mean that no second request followed, and the lookups below would have no
    // page to read.
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(getPageObjWithID(first, f.state.pageData)->pageCode(), QStringLiteral("<p>one</p>"));
    EXPECT_EQ(getPageObjWithID(second, f.state.pageData)->pageCode(), QStringLiteral("<?php two(); ?>"));
}

} // namespace
