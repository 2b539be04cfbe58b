// Extensions through the document window: packages of every kind opened
// with File > Open install after one question naming them and their folder;
// a component already installed asks about its version and replaces in
// place; hostile archives install nothing; downloads come only over https
// within limits; bundles record what they installed and go as a whole from
// the Extension Manager, which lists, searches and uninstalls.
#include "../componentstoreserver.h"

#include "app/document/projectfiles.h"
#include "app/menu/ui/mainmenu.h"
#include "app/popovers/ui/updateinfopopoverview.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireextensions.h"
#include "components/builder/ui/feskbuilderwindow.h"
#include "components/componenthooks.h"
#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/manager/extensionlists.h"
#include "components/manager/ui/extensionmanagerwindow.h"
#include "components/packages/extensioninstaller.h"
#include "components/packages/pacinstaller.h"
#include "components/packages/pacrecord.h"
#include "components/packages/packagewriter.h"
#include "components/updates/feskupdatecheck.h"
#include "components/updates/ui/addonupdatebutton.h"
#include "model/archive/keyedarchive.h"
#include "model/jsonlinks.h"
#include "platform/workspace.h"
#include "app/ui/wiresections.h"
#include "platform/preferences.h"
#include "sections/sectiondocument.h"
#include "sections/ui/feskbarview.h"
#include "sections/ui/librarygrid.h"
#include "sections/ui/sectionwindows.h"
#include "platform/supportpaths.h"
#include "support/libraryguard.h"
#include "support/popupmenus.h"
#include "support/recordingworkspace.h"
#include "support/scriptedprompter.h"
#include "support/testzip.h"
#include "support/uitesthelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include "controls/appicons.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

using namespace zunds;
using namespace zunds::test;

namespace {

// Packs a map with the program's own keyed archive encoder, the form in which the tests below
// carry data.znd, data.zundpt and template.zund. Building the fixtures at run time means a test
// can vary a name or id in place, with no binary files kept beside the tests.
QByteArray dictionaryBytes(const QVariantMap &map)
{
    return archive::encodeKeyedArchive(archive::Value::fromVariant(map));
}

// The record writer takes a path and not a buffer, so the record goes through a temporary file and
// is read back. A write or read that fails gives empty bytes and no failure here; it shows later,
// when the package built from them does not install.
QByteArray feskBytes(const QString &id, const QString &title, const QString &version)
{
    // The folder and the record in it are deleted when the function returns, which is why the
    // bytes are read out and returned instead of the path.
    QTemporaryDir dir;
    const QVariantMap record{{"feskID", id}, {"feskRef", "1"}, {"title", title}, {"author", "Ann"},
                             {"version", version}, {"action", "<customfesk></customfesk>"}, {"UIArray", QVariantList{}},
                             {"infoURL", ""}, {"helpURL", ""}, {"updateURL", ""}};
    const QString path = dir.filePath("data.fesk");
    if (!writeFeskDataFile(path, record, feskRecordKeys()))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString support(const QString &sub)
{
    return supportFolderPath() + "/" + sub;
}

// A missing folder gives an empty list, so isEmpty() holds both when everything was removed and
// when nothing was ever created. Plain files are left out. QDir::Name sorts with regard to case,
// capitals first, so expected lists read "Gamma", "beta" and not the other way round.
QStringList folders(const QString &sub)
{
    return QDir(support(sub)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The title is "Gallery" whatever the id, while installed folders take their name from the
// archive: "My Fesk.zex" below ends up in a folder "My Fesk". Keep data.fesk as the first entry,
// because the update test replaces the bytes of entry 0.
QList<TestZipEntry> componentEntries(const QString &id, const QString &version)
{
    return {{"data.fesk", feskBytes(id, "Gallery", version)}, {"index.html", "<p>g</p>"}};
}

// Runs a real main window with scripted answers in place of dialogs. Installs finish later,
// through a signal, so the tests share one pattern: note results.size(), start the install, then
// wait until the list has grown. Questions are answered from a queue, so an answer has to be added
// before the step that asks.
class Extensions : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Has to come before the first file is opened, or the install question would not reach the
        // scripted answers.
        window.document().setPrompter(&prompter);
        connect();
    }
    // This name hides QObject::connect inside the fixture, hence the qualified call in the body.
    void connect()
    {
        // The installer is reached through a program-wide function and is not a member of the
        // fixture. Naming the window as context ends the connection when the window is destroyed,
        // so the lambda, which holds this, does not stay attached into the next test.
        QObject::connect(&installer(), &ExtensionInstaller::extensionInstalled, &window,
                         [this](const ExtensionInstallResult &r) { results << r; });
    }
    ExtensionInstaller &installer() { return programExtensionInstaller(); }
    // Files go into the test's own folder, which is also the folder the install question has to
    // name. Using a name again writes to the same path, so an earlier package of that name is
    // gone.
    QString zex(const QString &name, const QList<TestZipEntry> &entries) { return writeTestZip(dir.filePath(name), entries); }
    // Opens the file as File > Open does and waits for the install it starts.
    ExtensionInstallResult open(const QString &path, bool answer = true)
    {
        // Queued first because the question comes up while openFiles is running. One answer is
        // added per call, so an install that asks a second question, such as the one about
        // versions, cannot use this helper.
        prompter.questionAnswers << answer;
        const qsizetype before = results.size();
        ProjectFiles::of(window.document()).openFiles({path});
        // After a "No" there is no result to wait for, so the caller gets a default one at once
        // and has to let time pass itself before checking that nothing happened.
        if (!answer)
            return {};
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The line after it therefore checks the size again, so that last() is not called on an
        // empty list when the wait ran out.
        EXPECT_TRUE(waitUntil([&] { return results.size() > before; }, 20000)) << path.toStdString();
        return results.size() > before ? results.last() : ExtensionInstallResult{};
    }
    // Selects the one row of the kind and uninstalls it with the Delete key.
    bool uninstallOnlyRow(ExtensionManagerWindow &manager, extensionlists::Kind kind)
    {
        // Returning false before an answer is queued keeps a leftover "Yes" from being used up by
        // a later question. True means that the key was sent to a single row, not that the
        // uninstall worked, so callers check the folders afterwards.
        manager.selectKind(kind);
        if (manager.table()->count() != 1)
            return false;
        manager.table()->setFocus();
        manager.table()->setCurrentRow(0);
        prompter.questionAnswers << true;
        QTest::keyClick(manager.table(), Qt::Key_Delete);
        return true;
    }
    // Finds the newest message of one kind, stepping over newer messages of other kinds, and gives
    // an empty string if there was none. It searches everything shown since the test began, so
    // proving that a message is new also takes a comparison of prompter.shown.size().
    QString lastText(const char *kind = "alert") const
    {
        // The index is signed on purpose: with nothing shown it starts at -1 and the loop does not
        // run, where an unsigned one would wrap round to a huge number.
        for (qsizetype i = prompter.shown.size() - 1; i >= 0; --i)
            if (prompter.shown.at(i).kind == QLatin1String(kind))
                return prompter.shown.at(i).message;
        return {};
    }

    // Declared first, so it is constructed before the window and destroyed after it, and spans
    // everything the window does to these folders. A test that installs into another folder of the
    // support folder needs that folder added to the list.
    LibraryGuard library{{support("fesks"), support("zunds"), support("templates"), support("site-templates"),
                          support("icons"), support("pacs"), support("themes")}};
    QTemporaryDir dir;
    // Declared before the window so that it outlives it: the window's document is given a pointer
    // to it in SetUp.
    ScriptedPrompter prompter;
    mainAppWindow window;
    QList<ExtensionInstallResult> results;
};

} // namespace

// A plain TEST without the fixture, since these functions take text and lists and need no window,
// prompter or installed library.
TEST(ExtensionPackageTexts, NamesKindsVersionsAndInfoLines)
{
    // Percent escapes are decoded before the last path part is taken: "%2E%2E%2Fx.zex" becomes
    // "../x.zex" and then "x". Done the other way round, the slash would end up in a folder name.
    // Just the last suffix is dropped, so "Grid.v2.zip" keeps "Grid.v2", and names with nothing
    // usable left, such as "..", come out empty.
    const struct
    {
        const char *given;
        const char *base;
    } names[] = {
        {"My%20Fesk.zex", "My Fesk"}, {"Gallery.zex", "Gallery"}, {".zex", ""},        {"..", ""},
        {"a/b/Hero.zex", "Hero"},     {"%2E%2E%2Fx.zex", "x"},     {"..%2F..", ""}, {"Grid.v2.zip", "Grid.v2"},
    };
    for (const auto &c : names)
        EXPECT_EQ(extensionBaseName(c.given), QString::fromUtf8(c.base)) << c.given;

    // The first marker in order decides; a single top folder is looked into.
    const struct
    {
        // Position in the list does not matter: data.fesk comes first in the first row and
        // collection.json still decides. The look into a top folder needs that folder to be alone,
        // so "readme.txt" beside "grid/data.fesk" gives None, and it goes one level down, so
        // "sub/deeper/data.fesk" gives None as well.
        QStringList entries;
        ExtensionKind kind;
    } kinds[] = {
        {{"data.fesk", "collection.json"}, ExtensionKind::IconSet},
        {{"data.znd", "data.zundpt", "template.zund"}, ExtensionKind::SiteTemplate},
        {{"data.fesk", "data.znd"}, ExtensionKind::Section},
        {{"data.zundpt", "data.fesk"}, ExtensionKind::PageTemplate},
        {{"grid/", "grid/data.fesk"}, ExtensionKind::Component},
        {{"readme.txt", "grid/data.fesk"}, ExtensionKind::None},
        {{"sub/deeper/data.fesk"}, ExtensionKind::None},
    };
    for (const auto &c : kinds)
        EXPECT_EQ(extensionKindOfEntries(c.entries), c.kind) << c.entries.join(",").toStdString();

    // Parts are compared as numbers, so 1.10 is newer than 1.9 although it sorts lower as text.
    // "The same" asks for more than equal numbers: 1.00 arriving over 1.0 reads as older, and so
    // does 1.2 over 1.2.0.
    const struct
    {
        const char *installed;
        const char *arriving;
        const char *word;
    } versions[] = {
        {"1.2", "1.10", "is newer"}, {"1.9", "1.10", "is newer"},     {"1.0", "1.00", "is older"},
        {"2.0", "2.0", "is the same"}, {"1.2", "1.2.1", "is newer"}, {"1.2.0", "1.2", "is older"},
        {"1.10", "1.9", "is older"},
    };
    // Mind the order of arguments: the table lists the installed version first, while the function
    // takes the arriving one before the installed one.
    for (const auto &c : versions)
        EXPECT_TRUE(duplicateExtensionMessage("Gallery", c.arriving, c.installed).contains(c.word))
            << c.installed << " -> " << c.arriving;
    EXPECT_EQ(duplicateExtensionMessage("Gallery", "1.10", "1.2"),
              QStringLiteral("This version of the Gallery Fesk is newer (v1.10) than the version currently installed "
                             "(v1.2), would you like to install the newer version and replace the older version?"));

    // A line is cut at its first colon, the key is trimmed and lowercased, and the value keeps its
    // further colons. A key that comes again replaces the earlier value, so the last line wins
    // over the first, and the line without a colon is dropped, which leaves two keys.
    const QVariantMap info = parsePacInfo("Author :  Blue: Green \nversion:2.1\nno colon here\n\tAUTHOR\t: Red:\n");
    EXPECT_EQ(info.value("author").toString(), QStringLiteral("Red:"));
    EXPECT_EQ(info.value("version").toString(), QStringLiteral("2.1"));
    EXPECT_EQ(info.size(), 2);
    // Parsed by itself because the repeated key above hides the first line's value; this is what
    // shows that an inner colon survives and the trailing space does not.
    EXPECT_EQ(parsePacInfo("Author :  Blue: Green ").value("author").toString(), QStringLiteral("Blue: Green"));

    // The whole address is escaped, its colon and slashes included, so that it stays one value of
    // the url parameter. value_or("") turns a missing link into a failed comparison instead of a
    // read from an empty optional.
    EXPECT_EQ(magicInstallLink("https://cdn.test/a b.zex", "links.test").value_or(""),
              QStringLiteral("https://links.test/magic/?r=install&url=https%3A%2F%2Fcdn.test%2Fa%20b.zex"));
    // No link is made for an address that is not an extension package, nor when there is no host
    // to build it on.
    EXPECT_FALSE(magicInstallLink("https://cdn.test/a.zip", "links.test"));
    EXPECT_FALSE(magicInstallLink("https://cdn.test/a.zex", ""));

    // Uninstall paths stay inside their kind's folder.
    const QString root = "/s";
    // The kind decides which key names the item: a theme uses its id plus the .zundstheme suffix,
    // a section uses templateRootDirName, and an entry without a type uses feskRootDirName.
    EXPECT_EQ(extensionlists::entryPath({{"type", "theme"}, {"id", "blue-sky"}}, root), QStringLiteral("/s/themes/blue-sky.zundstheme"));
    // An empty path is the refusal. These ids would climb out of the themes folder, reach into a
    // subfolder, name a hidden file or name nothing; since the path is what gets deleted on
    // uninstall, such an id must not produce one.
    for (const char *id : {"../x", ".hidden", "a/b", "..", ""})
        EXPECT_TRUE(extensionlists::entryPath({{"type", "theme"}, {"id", id}}, root).isEmpty()) << id;
    EXPECT_TRUE(extensionlists::entryPath({{"type", "zund"}, {"templateRootDirName", "../x"}}, root).isEmpty());
    EXPECT_TRUE(extensionlists::entryPath({{"feskRootDirName", ".."}}, root).isEmpty());
    QString error;
    // A bundle's entry carries a ready path instead of a name, so entryPath's check of names does
    // not cover it and uninstallEntry has to refuse a path outside the root itself.
    EXPECT_FALSE(extensionlists::uninstallEntry({{"type", "pac"}, {"path", "/etc/passwd"}}, root, &error));
}

TEST_F(Extensions, EveryKindOpenedAsAFileInstallsIntoItsFolderAfterOneQuestion)
{
    // The packages hold little more than the marker that decides their kind. The icon set's
    // data.fesk is the single letter x, so that install has to succeed without a readable
    // component record.
    const struct
    {
        const char *file;
        QList<TestZipEntry> entries;
        const char *folder;
        const char *kindText;
    } cases[] = {
        {"Gallery.zex", componentEntries("gallery-1", "1.2"), "fesks", "custom Fesk"},
        {"Lines.zex",
         {{"collection.json", "{}"}, {"data.fesk", "x"}, {"a.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"}},
         "icons",
         "icon set"},
        {"Landing.zex", {{"template.zund", dictionaryBytes({{"frameworkVersion", "bootstrap5"}})}}, "site-templates",
         "site template"},
        {"About.zex", {{"data.zundpt", dictionaryBytes({{"name", "About Us"}})}}, "templates", "page template"},
        {"Hero.zex", {{"data.znd", dictionaryBytes({{"name", "Hero"}, {"id", "hero-1"}})}}, "zunds", "custom Zund"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = zex(c.file, c.entries);
        const ExtensionInstallResult result = open(path);
        ASSERT_TRUE(result.installed) << result.message.toStdString();
        // Asked for by kind because the success alert has come after the question by now and would
        // be the newest message.
        const QString question = lastText("question");
        EXPECT_TRUE(question.contains(QFileInfo(path).completeBaseName()));
        EXPECT_TRUE(question.contains(dir.path())) << "names the folder it comes from";
        EXPECT_TRUE(question.contains(c.kindText));
        EXPECT_TRUE(result.path.startsWith(support(c.folder) + "/")) << result.path.toStdString();
        EXPECT_EQ(lastText(), QStringLiteral("The %1 %2 extension has been successfully installed.")
                                  .arg(QFileInfo(path).completeBaseName(), c.kindText));
    }
    // A section carrying the id of an installed one takes its place.
    // Only the section file and its pictures and media go in, no script.
    ASSERT_TRUE(open(zex("Hero2.zex", {{"data.znd", dictionaryBytes({{"name", "Hero Two"}, {"id", "hero-1"}})},
                                       {"assets/photo.png", "png"},
                                       {"assets/run.sh", "#!/bin/sh"}}))
                    .installed);
    // The match is made by id and not by name: "Hero" and "Hero Two" differ, yet both carry
    // hero-1, so the old folder is gone. The new folder takes the name in the record, "Hero Two",
    // and not the archive's name, "Hero2".
    EXPECT_EQ(folders("zunds"), QStringList{"Hero Two"});
    EXPECT_EQ(QDir(support("zunds/Hero Two/assets")).entryList(QDir::Files), QStringList{"photo.png"});

    // Looks the entry up by id through a fresh store, so what is checked is what reached the disk.
    const QVariantMap entry = installedFeskRecord(FeskIndexStore(support("fesks")).entries(), "gallery-1");
    EXPECT_EQ(entry.value("feskRootDirName").toString(), QStringLiteral("Gallery"));
    // The package's record has no previewStyle, so this value is a default added on the way into
    // the index. A framework, in contrast, is left out when the package names none.
    EXPECT_EQ(entry.value("previewStyle").toString(), QStringLiteral("show-description"));
    EXPECT_FALSE(entry.contains("framework"));
    // Pins the number of keys, so a key added to index entries shows up here and the number has to
    // be changed on purpose.
    EXPECT_EQ(entry.size(), 10);

    // "No" to the question installs nothing.
    const qsizetype shown = prompter.shown.size();
    open(zex("Other.zex", componentEntries("other-1", "1.0")), false);
    // There is no signal for an install that does not happen, so some time is given for a wrongly
    // started one to leave its folder before the check.
    settle(200);
    EXPECT_FALSE(folders("fesks").contains("Other"));
    // Exactly one message more, the question itself: a "No" is not followed by an alert.
    EXPECT_EQ(prompter.shown.size(), shown + 1);
}

// A library reload during an install can have the library's repair pass
// write the new folder's entry before the installer does: that entry is
// this install's own, not an earlier install to ask about.
TEST_F(Extensions, AnEntryTheLibraryWroteForTheNewFolderIsNoDuplicate)
{
    // Sets up the state such a reload leaves behind: an index entry pointing to the folder
    // "Gallery" while the install that will create this folder has not run yet.
    ASSERT_TRUE(QDir().mkpath(support("fesks")));
    QTemporaryDir tmp;
    ASSERT_TRUE(writeFeskDataFile(tmp.filePath("data.fesk"),
                                  {{"feskID", "gallery-r"}, {"title", "Gallery"}, {"version", "1.0"}}, feskRecordKeys()));
    // Read back through the program's reader so that the entry is derived from a record as it
    // comes out of a file, not from the map written above.
    const std::optional<QVariantMap> record = readFeskDataFile(tmp.filePath("data.fesk"));
    ASSERT_TRUE(record);
    ASSERT_EQ(FeskIndexStore(support("fesks")).putEntry("gallery-r", feskIndexEntry(*record, "Gallery"), true),
              FeskIndexStore::Result::Written);
    const qsizetype questions = prompter.shown.size();
    const ExtensionInstallResult result = open(zex("Gallery.zex", componentEntries("gallery-r", "1.0")));
    ASSERT_TRUE(result.installed) << result.message.toStdString();
    EXPECT_FALSE(result.duplicate);
    int asked = 0;
    // Starts at the count noted before the install and looks at questions alone, since the success
    // alert also lands in this list. A second question would be the one about versions, which must
    // not come up here.
    for (qsizetype i = questions; i < prompter.shown.size(); ++i)
        asked += prompter.shown.at(i).kind == QLatin1String("question") ? 1 : 0;
    EXPECT_EQ(asked, 1) << "only the install's own question";
    // A plain "Gallery" and not "Gallery-1" shows that the install used the folder its entry
    // already named.
    EXPECT_EQ(folders("fesks"), QStringList{"Gallery"});
    const QVariantList entries = FeskIndexStore(support("fesks")).entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().toMap().value("feskRootDirName").toString(), QStringLiteral("Gallery"));
}

TEST_F(Extensions, AComponentAlreadyInstalledAsksAboutItsVersionAndReplacesInPlace)
{
    ASSERT_TRUE(open(zex("Gallery.zex", componentEntries("gallery-9", "1.2"))).installed);
    // Same name, same id: copied to Gallery-1, then the version question.
    prompter.questionAnswers << true << true; // install, then "Yes"
    // Not open(), which queues a single answer: this install asks twice, first whether to install
    // and then about the version.
    const qsizetype before = results.size();
    ProjectFiles::of(window.document()).openFiles({zex("Gallery.zex", componentEntries("gallery-9", "1.10"))});
    ASSERT_TRUE(waitUntil([&] { return results.size() > before; }, 20000));
    EXPECT_TRUE(results.last().duplicate);
    // As text "1.10" sorts before "1.2", so the word "newer" also shows that the installer
    // compares the parts as numbers.
    EXPECT_TRUE(lastText("question").contains("is newer (v1.10) than the version currently installed (v1.2)"));
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Install Gallery Fesk"));
    // The copy made as Gallery-1 has taken over the old folder's name, so neither a second folder
    // nor a second index entry may remain.
    EXPECT_EQ(folders("fesks"), QStringList{"Gallery"});
    QVariantList entries = FeskIndexStore(support("fesks")).entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().toMap().value("version").toString(), QStringLiteral("1.10"));
    EXPECT_EQ(entries.first().toMap().value("feskRootDirName").toString(), QStringLiteral("Gallery"));

    // "No" removes the new copy and leaves the index as it was.
    prompter.questionAnswers << true << false;
    const qsizetype again = results.size();
    ProjectFiles::of(window.document()).openFiles({zex("Gallery.zex", componentEntries("gallery-9", "1.0"))});
    // Unlike a "No" to the first question, a "No" to the version question does bring a result,
    // because the install was already under way; that makes it possible to wait here instead of
    // settling.
    ASSERT_TRUE(waitUntil([&] { return results.size() > again; }, 20000));
    EXPECT_TRUE(lastText("question").contains("is older (v1.0)"));
    EXPECT_EQ(folders("fesks"), QStringList{"Gallery"});
    // Compares the whole list with the one read after the replacement, so a changed value in the
    // entry would be noticed as well as an added entry.
    EXPECT_EQ(FeskIndexStore(support("fesks")).entries(), entries);
}

TEST_F(Extensions, HostileArchivesInstallNothingAndSayWhy)
{
    // A valid component record goes into the hostile packages, so that they are refused for the
    // bad entry beside it and not because nothing marks them as an extension.
    const QByteArray data = feskBytes("evil-1", "Evil", "1.0");
    QList<TestZipEntry> many;
    // With data.fesk added after the loop the archive has 100,001 entries, and the marker comes
    // last.
    for (int i = 0; i < 100000; ++i)
        many.append({QStringLiteral("f%1.txt").arg(i), ""});
    many.append({"data.fesk", data});
    const QString good = zex("Whole.zex", componentEntries("whole-1", "1.0"));
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile truncated(dir.filePath("Cut.zex"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    // A ZIP file keeps its directory of entries at the end, so half of the bytes is a file that
    // begins like an archive but has lost its directory.
    truncated.write(bytes.left(bytes.size() / 2));
    // Closed before the path is used, since the bytes may still be in QFile's buffer until then.
    truncated.close();
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"zip slip", zex("Slip.zex", {{"data.fesk", data}, {"../../escaped.txt", "x"}})},
        {"absolute", zex("Abs.zex", {{"data.fesk", data}, {dir.filePath("absolute.txt"), "x"}})},
        {"symlink", zex("Link.zex", {{"data.fesk", data}, {"index.html", "/etc/passwd", true}})},
        {"bomb", zex("Bomb.zex", {{"data.fesk", data}, {"big.bin", QByteArray(65 * 1024 * 1024, '\0')}})},
        {"100,000 entries", zex("Many.zex", many)},
        {"truncated", truncated.fileName()},
        {"no marker", zex("Plain.zex", {{"readme.txt", "hi"}})},
    };
    const QVariantList indexBefore = FeskIndexStore(support("fesks")).entries();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty path means the archive could not be written; without this stop, opening it
        // would be refused too and the case would seem to pass.
        ASSERT_FALSE(c.path.isEmpty());
        const qsizetype shown = prompter.shown.size();
        ProjectFiles::of(window.document()).openFiles({c.path});
        // No answer is queued, because the archive has to be turned down before the install
        // question. One message more, and an alert, shows that the question did not come up.
        ASSERT_EQ(prompter.shown.size(), shown + 1);
        EXPECT_EQ(prompter.shown.last().kind, QStringLiteral("alert")) << "refused before any question";
        // Straight to the installer (as the manager's panel does): still nothing.
        const qsizetype before = results.size();
        // Skips the check made on opening, so the installer has to refuse the archive by itself.
        // It still reports a result, with installed false, which is what the wait looks for; the
        // longer limit leaves room for the two big archives.
        installer().installExtension(c.path);
        ASSERT_TRUE(waitUntil([&] { return results.size() > before; }, 30000));
        EXPECT_FALSE(results.last().installed);
        EXPECT_TRUE(lastText().contains("unfortunately it could not be installed"));
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path()).absolutePath() + "/escaped.txt"));
    // The absolute entry names a file in the test's own folder, so if it were ever written it
    // would be found here and removed with the folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("absolute.txt")));
    EXPECT_EQ(FeskIndexStore(support("fesks")).entries(), indexBefore);
    EXPECT_TRUE(folders("fesks").isEmpty());
}

TEST_F(Extensions, DownloadsComeOverHttpsWithinLimitsAndMissingComponentsInstallQuietly)
{
    ComponentStoreServer server;
    QTemporaryDir packages;
    // Every package is written to the same p.zex and read into memory at once, so the next call
    // can overwrite it without changing what the server already holds.
    auto package = [&](const QList<TestZipEntry> &entries) {
        const QString path = writeTestZip(packages.filePath("p.zex"), entries);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    server.reply("/dl/My Fesk.zex", {200, package(componentEntries("my-fesk", "1.0"))});
    server.reply("/dl/Hero.zex", {200, package({{"data.znd", dictionaryBytes({{"name", "Hero"}})}})});
    server.reply("/dl/grid.zex", {200, package({{"grid/data.fesk", feskBytes("grid-3", "Grid", "1.0")}})});
    // downloadExtension returns false when it refuses an address on the spot; no result follows
    // then, and waiting for one would run into the full 30 seconds. Both outcomes come back as a
    // result with nothing installed.
    auto download = [&](const QString &address, ExtensionInstallOptions options = {}) {
        const qsizetype before = results.size();
        if (!installer().downloadExtension(QUrl(address), options))
            return ExtensionInstallResult{};
        EXPECT_TRUE(waitUntil([&] { return results.size() > before; }, 30000)) << address.toStdString();
        return results.last();
    };
    // The address has the space as %20 while the server holds the path with a plain space; the
    // folder checked below has the plain space again, so the name was decoded before use.
    ExtensionInstallResult result = download(server.origin() + "/dl/My%20Fesk.zex");
    ASSERT_TRUE(result.installed) << result.message.toStdString();
    EXPECT_EQ(QFileInfo(result.path).fileName(), QStringLiteral("My Fesk"));
    // The other kinds come down the same road, each into its own folder.
    const struct
    {
        const char *file;
        QList<TestZipEntry> entries;
        const char *folder;
    } kinds[] = {
        {"Lines.zex",
         {{"collection.json", "{}"}, {"data.fesk", "x"}, {"a.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"}},
         "icons"},
        {"Landing.zex", {{"template.zund", dictionaryBytes({{"frameworkVersion", "bootstrap5"}})}}, "site-templates"},
        {"About.zex", {{"data.zundpt", dictionaryBytes({{"name", "About Us"}})}}, "templates"},
    };
    for (const auto &c : kinds) {
        SCOPED_TRACE(c.file);
        server.reply(QStringLiteral("/dl/") + c.file, {200, package(c.entries)});
        result = download(server.origin() + "/dl/" + c.file);
        ASSERT_TRUE(result.installed) << result.message.toStdString();
        EXPECT_TRUE(result.path.startsWith(support(c.folder) + "/")) << result.path.toStdString();
    }

    // Refused at once, or failing on the way: the download alert names the file.
    const struct
    {
        // The bundle is refused though it comes from the same server as the packages: this road
        // takes single extensions, and bundles go through PacInstaller. All three cases end in the
        // same alert for the user.
        const char *what;
        QString address;
    } refused[] = {
        {"a bundle", server.origin() + "/dl/pack.zexpac"},
        {"plain http", "http://127.0.0.1:9/dl/x.zex"},
        {"a 404", server.origin() + "/dl/missing.zex"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        download(c.address);
        EXPECT_TRUE(lastText().contains("could not be successfully downloaded")) << lastText().toStdString();
    }

    // A server that takes the connection and never answers: the stall limit ends it.
    QTcpServer stalled;
    // The system completes the connection for a listening socket even when nobody accepts it, so
    // the download is connected and then waits for a reply that does not come.
    ASSERT_TRUE(stalled.listen(QHostAddress::LocalHost));
    // The second limit is cut down so that the test does not have to sit through the normal
    // waiting time.
    installer().setDownloadLimits({1024 * 1024, 500});
    download(QStringLiteral("https://127.0.0.1:%1/x.zex").arg(stalled.serverPort()));
    // Back to the defaults, because the installer is shared by the whole program and a limit left
    // this short could end downloads in later tests.
    installer().setDownloadLimits({});
    EXPECT_TRUE(lastText().contains("x.zex could not be successfully downloaded"));

    // A quiet install of a section joins the installed-products log once.
    ExtensionInstallOptions quiet;
    quiet.quiet = true;
    const qsizetype alerts = prompter.shown.size();
    result = download(server.origin() + "/dl/Hero.zex", quiet);
    ASSERT_TRUE(result.installed);
    EXPECT_EQ(prompter.shown.size(), alerts) << "quiet: no success alert";
    const QVariantList products = Preferences().arrayValue(installedproducts::key);
    ASSERT_FALSE(products.isEmpty());
    // The log takes the name of the downloaded file, "Hero.zex", and not the section's name
    // "Hero"; the path beside it is what ties the entry to the installed folder.
    EXPECT_EQ(products.last().toMap().value("name").toString(), QStringLiteral("Hero.zex"));
    EXPECT_EQ(products.last().toMap().value("path").toString(), result.path);
    // The log lives in the preferences and not in one of the folders the fixture's guard lists, so
    // the test takes its own entry out again.
    installedproducts::remove(result.path);

    // The inspector's missing-component install goes through the same road.
    std::optional<bool> installed;
    // The optional tells "not called yet" from "called with false"; a plain bool starting at false
    // would leave nothing to wait for when the install fails.
    componentHooks().installMissingFesk(QUrl(server.origin() + "/dl/grid.zex"), [&](bool ok, const QString &) { installed = ok; });
    ASSERT_TRUE(waitUntil([&] { return installed.has_value(); }, 30000));
    EXPECT_TRUE(*installed);
    EXPECT_EQ(installedFeskRecord(FeskIndexStore(support("fesks")).entries(), "grid-3").value("feskRootDirName").toString(),
              QStringLiteral("grid"));
}

// A bundle an install link downloaded (the router asked first) opens the
// extension manager, which installs it with its progress and lists it.
TEST_F(Extensions, ABundleFromAnInstallLinkOpensTheManagerAndInstallsThere)
{
    const QString component = writeTestZip(dir.filePath("Grid.zex"), componentEntries("grid-link", "1.0"));
    QString error;
    const QString bundle = writeExtensionPack({component}, dir.filePath("Linked.zexpac"), &error);
    ASSERT_FALSE(bundle.isEmpty()) << error.toStdString();
    // Makes sure that the window found after the next step was opened by the hook and was not
    // there before.
    ASSERT_EQ(extensionManagerWindow(window), nullptr) << "not opened yet";
    // Set up before the install starts, so the signal is counted even if it comes quickly.
    QSignalSpy done(&programPacInstaller(), &PacInstaller::bundleInstalled);
    ASSERT_TRUE(componentHooks().quickInstallPac(bundle));
    ExtensionManagerWindow *manager = extensionManagerWindow(window);
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isVisible());
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }, 30000));
    // The record is named after the bundle file, so Linked.zexpac leaves pacs/Linked.data.
    EXPECT_TRUE(QFileInfo::exists(support("pacs/Linked.data")));
    EXPECT_FALSE(installedFeskRecord(FeskIndexStore(support("fesks")).entries(), "grid-link").isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty()) << "the link's question was the router's";
    manager->selectKind(extensionlists::Pacs);
    EXPECT_EQ(manager->table()->count(), 1);
}

TEST_F(Extensions, ABundleRecordsItsItemsAndTheManagerUninstallsItWhole)
{
    const QString section = writeTestZip(dir.filePath("Hero.zex"), {{"data.znd", dictionaryBytes({{"name", "Hero"}})}});
    const QString component = writeTestZip(dir.filePath("Gallery.zex"), componentEntries("gallery-b", "1.0"));
    const QString theme = writeTestZip(dir.filePath("Sky.zundstheme"), {{"theme.json", R"({"id":"sky-b","name":"Sky"})"}});
    QFile info(dir.filePath("pac-info.txt"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // The author has a colon of its own, to follow it through the info file, the record and the
    // row in the manager without being cut.
    info.write("Author: Ann: Co\nversion: 3.1\n");
    info.close();
    QString error;
    // pac-info.txt travels in the bundle but describes it instead of being installed, so four
    // files give a record with three items.
    const QString bundle = writeExtensionPack({section, component, theme, info.fileName()},
                                              dir.filePath("Starter.zexpac"), &error);
    ASSERT_FALSE(bundle.isEmpty()) << error.toStdString();

    QSignalSpy done(&programPacInstaller(), &PacInstaller::bundleInstalled);
    prompter.questionAnswers << true;
    ProjectFiles::of(window.document()).openFiles({bundle});
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }, 30000));
    EXPECT_EQ(prompter.shown.first().kind, QStringLiteral("question"));
    EXPECT_TRUE(prompter.shown.first().message.contains("Starter"));
    // Goes through everything shown so far, because a single alert from one of the three items
    // would be easy to miss between the others.
    for (const auto &s : prompter.shown)
        EXPECT_NE(s.kind, QStringLiteral("alert")) << "a bundle's items install quietly: " << s.message.toStdString();
    const QString record = support("pacs/Starter.data");
    const std::optional<QVariantMap> read = readPacRecord(record);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value("author").toString(), QStringLiteral("Ann: Co"));
    QStringList types;
    for (const QVariant &item : read->value("items").toList())
        types << item.toMap().value("type").toString();
    // Sorted because the test is about which kinds were recorded, not the order in which the items
    // were installed.
    types.sort();
    EXPECT_EQ(types, (QStringList{"fesk", "theme", "zund"}));

    // The manager opened for it and lists it; uninstalling it takes all three.
    ExtensionManagerWindow *manager = extensionManagerWindow(window);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->isVisible());
    manager->selectKind(extensionlists::Pacs);
    ASSERT_EQ(manager->table()->count(), 1);
    // The row is put together from the record: bundle name, number of items, version and author.
    EXPECT_EQ(manager->table()->item(0)->text(), QStringLiteral("Starter: x3 Extensions (3.1) : Ann: Co"));
    manager->table()->setCurrentRow(0);
    // One "Yes" covers the bundle and its three items. It is queued before the click because the
    // question and the uninstall both run inside it, which is also why the checks below need no
    // wait.
    prompter.questionAnswers << true;
    manager->findChild<QToolButton *>("removeBtn")->click();
    EXPECT_TRUE(lastText("question").contains("this Pac and its related extensions"));
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_TRUE(installedFeskRecord(FeskIndexStore(support("fesks")).entries(), "gallery-b").isEmpty());
    EXPECT_TRUE(folders("fesks").isEmpty());
    EXPECT_TRUE(folders("zunds").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(support("themes/sky-b.zundstheme")));
    EXPECT_EQ(manager->table()->count(), 0);
}

TEST_F(Extensions, TheManagerListsSearchesAndDeletesFromTheKeyboard)
{
    // Empty folders are enough for sites, which are listed by their folder, whereas the page
    // folder below is left out for having no data.
    for (const char *name : {"Alpha", "beta", "Gamma"})
        ASSERT_TRUE(QDir().mkpath(support("site-templates/") + name));
    ASSERT_TRUE(QDir().mkpath(support("templates/NoData"))); // a page folder without its data: not listed
    ASSERT_TRUE(QDir().mkpath(support("pacs")));
    QFile broken(support("pacs/Broken.data"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Begins like a binary property list and then is none, so reading it has to fail. The list
    // leaves the file out and goes on to the next one.
    broken.write("bplist00 not a record");
    broken.close();
    // An empty record is readable, so this bundle is listed, with what is missing filled in as x0,
    // 1.0 and unknown. Together with the three sites it makes the 4 in "All (4)".
    ASSERT_TRUE(writePacRecord(support("pacs/Bare.data"), {}));

    // Brings the enabled state of the commands up to date first; the test then checks isEnabled(),
    // as triggering a disabled action does nothing.
    MainMenu::current()->validateMenuItems();
    QAction *open = MainMenu::current()->actionForCommand("openExtensionManager");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    ExtensionManagerWindow *manager = extensionManagerWindow(window);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->kindButton()->itemText(0), QStringLiteral("All (4)"));
    EXPECT_EQ(manager->kindButton()->itemText(1), QStringLiteral("Sites (3)"));
    EXPECT_EQ(manager->kindButton()->itemText(2), QStringLiteral("Pages (0)"));
    EXPECT_EQ(manager->searchField()->placeholderText(), QStringLiteral("Search All Extensions - 4"));
    QStringList rows;
    for (int i = 0; i < manager->table()->count(); ++i)
        rows << manager->table()->item(i)->text();
    // Without a search the rows are sorted regardless of case, so "beta" stands between "Bare" and
    // "Gamma".
    EXPECT_EQ(rows, (QStringList{"Alpha", "Bare: x0 Extensions (1.0) : unknown", "beta", "Gamma"}));
    // Each row shows its kind's icon: a site, a bundle.
    auto shows = [&](int row, const char *glyph) {
        // QIcon has no comparison of its own, so both icons are drawn at the same size and their
        // pixels compared.
        return manager->table()->item(row)->icon().pixmap(16).toImage() == appIcon(glyph).pixmap(16).toImage();
    };
    EXPECT_TRUE(shows(0, "th"));
    EXPECT_TRUE(shows(1, "th-large"));
    // The counter-check: if the glyphs came out blank or alike, the two checks above would hold
    // for the wrong reason.
    EXPECT_FALSE(shows(1, "th"));

    QTest::keyClicks(manager->searchField(), "A");
    rows.clear();
    for (int i = 0; i < manager->table()->count(); ++i)
        rows << manager->table()->item(i)->text();
    // Searching ignores case, as "A" also finds "Gamma" and "beta", so all four rows stay. Their
    // order does change: search results come with capitals first, which puts "Gamma" ahead of
    // "beta".
    EXPECT_EQ(rows, (QStringList{"Alpha", "Bare: x0 Extensions (1.0) : unknown", "Gamma", "beta"}));
    // Delete while typing edits the text and uninstalls nothing.
    manager->searchField()->setFocus();
    // Delete removes the character after the cursor. Typing left the cursor behind the "A", where
    // there would be nothing to remove and the check for an empty field would fail.
    manager->searchField()->setCursorPosition(0);
    manager->uninstallExtensionViaKeyboard();
    EXPECT_EQ(manager->searchField()->text(), QString());
    EXPECT_EQ(folders("site-templates").size(), 3);

    // Element > Delete with the manager the key window uninstalls the
    // selected row, with no project open.
    manager->selectKind(extensionlists::Sites);
    manager->table()->setCurrentRow(0);
    QWidget *panel = manager->window();
    panel->activateWindow();
    // The command acts on the key window, so the manager has to be active before the menu is
    // validated; otherwise the command would be judged for another window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    manager->table()->setFocus();
    MainMenu::current()->validateMenuItems();
    QAction *remove = MainMenu::current()->actionForCommand("deleteFesk");
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->isEnabled());
    prompter.questionAnswers << true;
    remove->trigger();
    // Row 0 of the sites was "Alpha". The two left are in the order of folders(), capitals first,
    // not in the order of the manager's rows.
    EXPECT_EQ(folders("site-templates"), (QStringList{"Gamma", "beta"}));

    manager->table()->setFocus();
    // The sites are still the chosen kind, so this selects the two remaining folders and not the
    // bundle. Several rows get one question in the plural, and hence one answer.
    manager->table()->selectAll();
    prompter.questionAnswers << true;
    QTest::keyClick(manager->table(), Qt::Key_Delete);
    EXPECT_EQ(lastText("question"), QStringLiteral("Are you sure you want to uninstall the selected extensions?"));
    EXPECT_TRUE(folders("site-templates").isEmpty());
    EXPECT_EQ(manager->kindButton()->itemText(1), QStringLiteral("Sites (0)"));
    // A folder the manager does not list cannot be selected, so it has to survive the uninstall of
    // everything in view.
    EXPECT_TRUE(QFileInfo::exists(support("templates/NoData")));
}

TEST_F(Extensions, TheComponentBarAndAnOpenBuilderFollowInstallsAndUninstalls)
{
    window.show();
    auto *bar = window.findChild<FeskBarView *>();
    ASSERT_NE(bar, nullptr);
    // Walks the tiles anew at each call and keeps no pointer to them, so it can be polled while
    // the grid changes.
    auto barLists = [&](const char *title) {
        for (LibraryGridItem *tile : bar->grid()->tiles())
            if (tile->tile().title == QLatin1String(title))
                return true;
        return false;
    };
    MainMenu::current()->validateMenuItems();
    MainMenu::current()->actionForCommand("openFeskBuilder")->trigger();
    auto *builder = window.findChild<FeskBuilderWindow *>();
    ASSERT_NE(builder, nullptr);
    // The builder is opened before the install, so its later row can only come from following the
    // change, not from reading the library when it opened.
    EXPECT_EQ(builder->table()->count(), 0);
    EXPECT_FALSE(barLists("Gallery"));

    ASSERT_TRUE(open(zex("Gallery.zex", componentEntries("gallery-b", "1.0"))).installed);
    // The bar catches up a little later and has to be waited for; once it has, the builder is
    // expected to be up to date without another wait.
    EXPECT_TRUE(waitUntil([&] { return barLists("Gallery"); }));
    ASSERT_EQ(builder->table()->count(), 1);
    EXPECT_EQ(builder->table()->item(0)->text(), QStringLiteral("Gallery : Ann"));

    MainMenu::current()->actionForCommand("openExtensionManager")->trigger();
    ExtensionManagerWindow *manager = extensionManagerWindow(window);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(uninstallOnlyRow(*manager, extensionlists::Fesks));
    ASSERT_TRUE(folders("fesks").isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !barLists("Gallery"); }));
    EXPECT_EQ(builder->table()->count(), 0);
}

TEST_F(Extensions, AFirstStartInstallsTheCoreComponentsAndANewerSetOnlyItsOwn)
{
    Preferences prefs;
    const QStringList keys{"appCoreFeskSetVersion", "appCoreProFeskSetVersion"};
    QVariantList before;
    // Keeps the user's values for the end of the test. An invalid QVariant means that the key was
    // not set, which is different from a set value of 0.
    for (const QString &key : keys)
        before << prefs.value(key);
    // Without stored versions the next call is a first start, so both sets count as new.
    for (const QString &key : keys)
        prefs.remove(key);
    componentHooks().installCoreCustomFesks();
    EXPECT_EQ(folders("fesks"), (QStringList{"Cookie Consent", "Follow Links", "Recapture", "WP Comments", "WP Content",
                                             "WP Paginate", "WP Widget Zone"}));
    EXPECT_EQ(FeskIndexStore(support("fesks")).entries().size(), 7);
    // The two sets keep separate version numbers, 2.0 and 0.8, which lets one be renewed without
    // the other.
    EXPECT_DOUBLE_EQ(Preferences().doubleValue(keys[0]), 2.0);
    EXPECT_DOUBLE_EQ(Preferences().doubleValue(keys[1]), 0.8);
    // Installed again over a user's edit: replaced in place, one entry each.
    QFile edited(support("fesks/Recapture/fesk.css"));
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write("edited");
    edited.close();

    // The removed folder is the probe: it would come back if the core set were installed again.
    QDir(support("fesks/Recapture")).removeRecursively();
    Preferences().setReal(keys[0], 2.0);
    // 0.5 is below the 0.8 that the extra set brings, while the core set is left at its current
    // 2.0, so the next call has one set to renew.
    Preferences().setReal(keys[1], 0.5);
    componentHooks().installCoreCustomFesks();
    EXPECT_FALSE(QFileInfo::exists(support("fesks/Recapture"))) << "the core set is up to date";
    // Still 7 although a folder is missing, since removing the folder by hand left its index entry
    // in place, and the renewed components replaced theirs instead of adding to them.
    EXPECT_EQ(FeskIndexStore(support("fesks")).entries().size(), 7) << "the extra set replaced its own entries";
    EXPECT_DOUBLE_EQ(Preferences().doubleValue(keys[1]), 0.8);
    componentHooks().installCoreCustomFesks(); // nothing newer: nothing changes
    // Six folders: the seven of the first start without Recapture, which stays away because
    // neither set was due in this call.
    EXPECT_EQ(folders("fesks").size(), 6);
    // A key that was not set before is removed and not written back as an empty value, so the next
    // start sees the preferences as they were.
    for (int i = 0; i < keys.size(); ++i)
        before.at(i).isValid() ? Preferences().setValue(keys[i], before.at(i)) : Preferences().remove(keys[i]);
}

TEST(FeskUpdateFeeds, ReadingComparingAndTheTwoDayRhythm)
{
    // The feed is read into a flat map from element name to text, wherever the element stands. The
    // two version elements, "1.10" and ".1", are therefore joined to "1.10.1".
    const QVariantMap feed = readFeedDocument(
        "<rss><channel><version>1.10</version><downloadURL>https://cdn.test/g.zex</downloadURL>"
        "<description>New <b>bold</b> tail</description><version>.1</version></channel></rss>");
    EXPECT_EQ(feed.value("version").toString(), QStringLiteral("1.10.1")) << "repeated names are joined";
    EXPECT_EQ(feed.value("description").toString(), QStringLiteral("New ")) << "text after a nested element is not collected";
    EXPECT_EQ(feed.value("b").toString(), QStringLiteral("bold"));
    EXPECT_FALSE(feed.contains("channel"));
    EXPECT_TRUE(readFeedDocument("not xml at all").isEmpty());
    // Release notes keep their formatting and lose what could run or load.
    const QString notes =
        feedNotesHTML("<img src=x onerror=alert(1)><p>Fixed &amp; <b>faster</b></p><script>x()</script>");
    EXPECT_TRUE(notes.contains("<b>faster</b>")) << notes.toStdString();
    EXPECT_TRUE(notes.contains("Fixed &amp; ")) << notes.toStdString();
    for (const char *gone : {"img", "onerror", "script", "x()"})
        EXPECT_FALSE(notes.contains(gone)) << gone;

    const struct
    {
        // Here a trailing zero makes no difference: 1.2.0 is not an update to 1.2. This is unlike
        // the message about an installed duplicate, which calls 1.2 over 1.2.0 older.
        const char *installed;
        const char *feedVersion;
        // Compared with the program version given as 7.0.0: a minimum of 6.9 lets the update
        // through, and a minimum of 7.0.0, equal to the program's, does not.
        const char *minimum; // "" for none
        bool update;
    } cases[] = {
        {"1.2", "1.2.0", "", false}, {"1.2", "1.2.1", "", true},    {"1.10", "1.9", "", false},
        {"1.9", "1.10", "", true},   {"1.0", "2.0", "7.0.0", false}, {"1.0", "2.0", "6.9", true},
    };
    for (const auto &c : cases) {
        QVariantMap f{{"version", c.feedVersion}, {"downloadURL", "https://cdn.test/g.zex"}};
        // Tests the first character, not the pointer: "" points to a terminating zero, so the key
        // is left out of the feed altogether instead of being put in empty.
        if (*c.minimum)
            f.insert("minimumZundsVersion", c.minimum);
        EXPECT_EQ(isFeskUpdate(c.installed, f, "7.0.0"), c.update) << c.installed << " -> " << c.feedVersion;
    }
    EXPECT_FALSE(isFeskUpdate("1.0", {{"version", "2.0"}}, "7.0.0")) << "no download address";

    EXPECT_EQ(feskUpdateLabel(0), QStringLiteral("No Updates Available"));
    EXPECT_EQ(feskUpdateLabel(1), QStringLiteral("x1 Update Available"));
    EXPECT_EQ(feskUpdateLabel(2), QStringLiteral("x2 Updates Available"));
    const QDateTime last = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // 47 hours after the last check is too early and exactly 48 is due, so the limit itself counts
    // as passed. An invalid last date is not due either; the start-up check then stores the date,
    // as the next test shows.
    EXPECT_FALSE(feskUpdateCheckDue(last, last.addSecs(47 * 3600)));
    EXPECT_TRUE(feskUpdateCheckDue(last, last.addSecs(48 * 3600)));
    EXPECT_FALSE(feskUpdateCheckDue(QDateTime(), last));
}

TEST_F(Extensions, AnUpdateFoundAtStartUpInstallsFromTheManagerInPlace)
{
    ComponentStoreServer server;
    const QString feedAddress = server.origin() + "/feeds/gallery.xml";
    auto galleryPackage = [&](const QString &version) {
        // feskBytes leaves updateURL empty, so the first entry, data.fesk, gets a record written
        // anew with the feed's address. The address holds the local server's origin and is
        // therefore put together while the test runs.
        QList<TestZipEntry> entries = componentEntries("gallery-u", version);
        const QVariantMap record{{"feskID", "gallery-u"}, {"feskRef", "1"}, {"title", "Gallery"}, {"author", "Ann"},
                                 {"version", version}, {"action", "<customfesk></customfesk>"},
                                 {"UIArray", QVariantList{}}, {"updateURL", feedAddress}};
        QTemporaryDir tmp;
        writeFeskDataFile(tmp.filePath("data.fesk"), record, feskRecordKeys());
        QFile file(tmp.filePath("data.fesk"));
        file.open(QIODevice::ReadOnly);
        entries[0].bytes = file.readAll();
        return entries;
    };
    ASSERT_TRUE(open(zex("Gallery.zex", galleryPackage("1.2"))).installed);
    // The file on disk is called served.zex, but the server offers it as Gallery.zex; the name in
    // the address is the one that counts for the install.
    QFile package(writeTestZip(dir.filePath("served.zex"), galleryPackage("1.3")));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    server.reply("/dl/Gallery.zex", {200, package.readAll()});
    // The notes are wrapped in CDATA so that their tags arrive as text of the description. As real
    // elements they would be read as keys of their own, and the description would stop at the
    // first of them.
    server.reply("/feeds/gallery.xml",
                 {200, QStringLiteral(
                           "<rss><channel><version>1.3</version><downloadURL>%1/dl/Gallery.zex</downloadURL>"
                           "<description><![CDATA[<p><b>Faster</b> galleries</p><script>alert(1)</script>]]>"
                           "</description></channel></rss>")
                           .arg(server.origin())
                           .toUtf8()});

    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // A date left from an earlier run would decide whether the first check is due, so the test
    // begins without one.
    Preferences().remove("lastFeskUpdateCheck");
    QDateTime now = start;
    auto runCheck = [&] {
        // The check reads the time through the function given to it, so moving now forward takes
        // the place of waiting for two days. The QPointer turns null when the check object is
        // deleted, which is the sign that it has finished.
        QPointer<FeskStartupCheck> check = runFeskStartupCheck(window, [&] { return now; });
        EXPECT_TRUE(waitUntil([&] { return check.isNull(); }, 20000));
    };
    runCheck(); // the first start with components only stores the date
    EXPECT_EQ(Preferences().value("lastFeskUpdateCheck").toDateTime(), start);
    now = start.addSecs(47 * 3600);
    runCheck();
    // One hour short of the limit, so the feed must not have been asked for at all.
    EXPECT_EQ(server.hits("/feeds/gallery.xml"), 0);
    now = start.addSecs(48 * 3600);
    runCheck();
    EXPECT_GE(server.hits("/feeds/gallery.xml"), 1); // the manager's own check that follows reads it too
    EXPECT_EQ(Preferences().value("lastFeskUpdateCheck").toDateTime(), now);
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Fesk Updates Available"));

    ExtensionManagerWindow *manager = extensionManagerWindow(window);
    ASSERT_NE(manager, nullptr);
    // Waits for both conditions, since the end of the check and the switch to the Updates list
    // need not be seen at the same moment.
    ASSERT_TRUE(waitUntil([&] { return !manager->checkingForUpdates() && manager->kind() == extensionlists::Updates; }, 20000));
    EXPECT_EQ(manager->updateWarningLabel()->text(), QStringLiteral("x1 Update Available"));
    ASSERT_EQ(manager->table()->count(), 1);
    auto *update = manager->table()->findChild<addonUpdateButton *>("addonUpdateButton");
    ASSERT_NE(update, nullptr);
    // The title shows the feed's version, 1.3, while 1.2 is still the one installed.
    EXPECT_EQ(update->itemTitle, QStringLiteral("Gallery (1.3) : Ann"));
    // Info shows the update's notes beside the button.
    auto *info = manager->table()->findChild<addonUpdateButton *>("addonInfoButton");
    ASSERT_NE(info, nullptr);
    info->click();
    QPointer<updateInfoPopoverView> notes;
    ASSERT_TRUE(waitUntil([&] {
        // The popover is a window of its own and not a child of the manager, so it is looked for
        // among the top-level widgets, and counts once it is visible.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<updateInfoPopoverView *>(w); p && p->isVisible())
                notes = p;
        return !notes.isNull();
    }));
    // The page answers through a callback that may come after the wait has ended. The shared
    // pointer, captured by value, keeps the string alive until then, where a reference to a local
    // would dangle.
    auto shownNotes = std::make_shared<QString>();
    ASSERT_TRUE(waitUntil([&] {
        // Asked again at each round, because an answer given before the page had loaded does not
        // hold the notes yet.
        if (notes)
            notes->webView()->page()->toPlainText([shownNotes](const QString &text) { *shownNotes = text; });
        return shownNotes->contains("Faster galleries");
    })) << shownNotes->toStdString();
    // The notes arrive as HTML: the bold stays bold, the script is gone.
    auto markup = std::make_shared<QString>();
    ASSERT_TRUE(waitUntil([&] {
        if (notes)
            notes->webView()->page()->runJavaScript(
                QStringLiteral("document.getElementById('info').innerHTML"),
                [markup](const QVariant &html) { *markup = html.toString(); });
        return !markup->isEmpty();
    }));
    EXPECT_TRUE(markup->contains("<b>Faster</b>")) << markup->toStdString();
    EXPECT_FALSE(markup->contains("script")) << markup->toStdString();
    if (notes)
        notes->close();

    // The rows may have been built anew meanwhile: the Update button is
    // looked up again.
    update = manager->table()->findChild<addonUpdateButton *>("addonUpdateButton");
    ASSERT_NE(update, nullptr);

    prompter.questionAnswers << true;
    const qsizetype before = results.size();
    update->click();
    // Checked right after the click, as the question comes up within it; the download starts after
    // the "Yes".
    EXPECT_TRUE(lastText("question").contains("127.0.0.1")) << "the question names the host";
    ASSERT_TRUE(waitUntil([&] { return results.size() > before; }, 20000));
    ASSERT_TRUE(results.last().installed) << results.last().message.toStdString();
    EXPECT_EQ(manager->kind(), extensionlists::All);
    const QVariantList entries = FeskIndexStore(support("fesks")).entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().toMap().value("version").toString(), QStringLiteral("1.3"));
    EXPECT_EQ(entries.first().toMap().value("feskRootDirName").toString(), QStringLiteral("Gallery"));
    EXPECT_FALSE(entries.first().toMap().contains("downloadURL")) << "update records never reach the index";
    EXPECT_EQ(folders("fesks"), QStringList{"Gallery"});

    // A check from the window's button: the list is dimmed under a spinner
    // until the answer is in.
    auto *check = manager->findChild<QToolButton *>("checkForUpdatesBtn");
    ASSERT_NE(check, nullptr);
    check->click();
    // Checked without a wait: the reply cannot be handled before events run again, so the working
    // state is sure to be seen here.
    ASSERT_TRUE(manager->checkingForUpdates());
    EXPECT_TRUE(manager->workingView()->isVisibleTo(manager));
    auto *dim = qobject_cast<QGraphicsOpacityEffect *>(manager->table()->graphicsEffect());
    ASSERT_NE(dim, nullptr);
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.3);
    EXPECT_EQ(manager->updateWarningLabel()->text(), QStringLiteral("Checking for updates"));
    ASSERT_TRUE(waitUntil([&] { return !manager->checkingForUpdates(); }, 20000));
    EXPECT_FALSE(manager->workingView()->isVisibleTo(manager));
    // The effect is taken off the list entirely, not set back to full opacity.
    EXPECT_EQ(manager->table()->graphicsEffect(), nullptr);

    // A component uninstalled with an update found leaves the Updates list.
    server.reply("/feeds/gallery.xml", {200, QByteArray("<rss><channel><version>1.4</version><downloadURL>")
                                                 + server.origin().toUtf8()
                                                 + "/dl/Gallery.zex</downloadURL></channel></rss>"});
    check->click();
    ASSERT_TRUE(waitUntil([&] { return !manager->checkingForUpdates(); }, 20000));
    // The server now answers with 1.4 at the same address, so the 1.3 just installed is out of
    // date again.
    ASSERT_EQ(manager->kind(), extensionlists::Updates);
    EXPECT_EQ(manager->updateWarningLabel()->text(), QStringLiteral("x1 Update Available"));
    ASSERT_TRUE(uninstallOnlyRow(*manager, extensionlists::All));
    ASSERT_TRUE(folders("fesks").isEmpty());
    // The kind's value doubles as its position in the button's list. The row was uninstalled from
    // the All list, so the update found for it had to be dropped separately for this count to
    // reach 0.
    EXPECT_EQ(manager->kindButton()->itemText(extensionlists::Updates), QStringLiteral("Updates (0)"));
    EXPECT_EQ(manager->updateWarningLabel()->text(), QStringLiteral("No Updates Available"));
    manager->selectKind(extensionlists::Updates);
    EXPECT_EQ(manager->table()->count(), 0);
    Preferences().remove("lastFeskUpdateCheck");
}

TEST_F(Extensions, TheStorePopoversInstallIsQuietAndItClosesWhenThePointerStaysAway)
{
    ComponentStoreServer server;
    QFile package(writeTestZip(dir.filePath("Hero.zex"), {{"data.znd", dictionaryBytes({{"name", "Store Hero"}})}}));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    server.reply("/dl/Hero.zex", {200, package.readAll()});
    SectionWindows *sections = sectionWindows(window);
    ASSERT_NE(sections, nullptr);
    window.show();
    const QVariantMap product{{"title", "Store Hero"}, {"purchaseURL", server.origin() + "/dl/Hero.zex"}};
    sections->showProductPopover(product, window.centralWidget());
    // A QPointer because the popover may delete itself on closing; the waits below accept either a
    // deleted popover or a hidden one.
    QPointer<QFrame> popover = sections->productPopover();
    ASSERT_NE(popover, nullptr);
    QPushButton *install = nullptr;
    for (QPushButton *b : popover->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Install"))
            install = b;
    ASSERT_NE(install, nullptr);
    const qsizetype shown = prompter.shown.size();
    install->click();
    // Right after the click and before events run, so the download cannot have finished: the
    // spinner has to have taken the button's place already.
    EXPECT_TRUE(popover->findChild<QProgressBar *>("progressSpinner")->isVisibleTo(popover));
    EXPECT_FALSE(install->isVisibleTo(popover));
    ASSERT_TRUE(waitUntil([&] { return popover.isNull() || !popover->isVisible(); }, 30000));
    EXPECT_EQ(prompter.shown.size(), shown) << "no question and no success alert";
    EXPECT_EQ(folders("zunds"), QStringList{"Store Hero"});
    const QVariantList products = Preferences().arrayValue(installedproducts::key);
    ASSERT_FALSE(products.isEmpty());
    EXPECT_EQ(products.last().toMap().value("URL").toString(), server.origin() + "/dl/Hero.zex");
    // Takes the test's entry out of the preferences, found by the path it was logged with.
    installedproducts::remove(products.last().toMap().value("path").toString());

    // Away and back within 0.6 s keeps it; away for longer closes it.
    sections->showProductPopover(product, window.centralWidget());
    popover = sections->productPopover();
    QEvent leave(QEvent::Leave), enter(QEvent::Enter);
    // sendEvent delivers at once, so the pointer leaves and returns with practically no time
    // between, well within the 0.6 s.
    QCoreApplication::sendEvent(popover, &leave);
    QCoreApplication::sendEvent(popover, &enter);
    // 800 ms is longer than the 0.6 s, so a closing timer that the return of the pointer had not
    // stopped would have run out by now.
    settle(800);
    ASSERT_FALSE(popover.isNull());
    EXPECT_TRUE(popover->isVisible());
    QCoreApplication::sendEvent(popover, &leave);
    ASSERT_TRUE(waitUntil([&] { return popover.isNull() || !popover->isVisible(); }, 5000));

    // A product sold in the store opens in the browser, and the component
    // bar it was found from closes first.
    RecordingWorkspace desktop;
    sections->sections().openFeskBar(QVariantMap{{"position", 0}});
    ASSERT_TRUE(waitUntil([&] { return sections->feskPanel()->isVisible(); }));
    const QString page = QStringLiteral("https://store.example/p/hero");
    sections->showProductPopover({{"title", "Paid Hero"}, {"price", "$9"}, {"purchaseURL", page},
                                  {"storeURL", page}, {"previewURL", page + "/preview"}},
                                 window.centralWidget());
    popover = sections->productPopover();
    ASSERT_NE(popover, nullptr);
    QPushButton *buy = nullptr, *store = nullptr, *preview = nullptr;
    for (QPushButton *b : popover->findChildren<QPushButton *>()) {
        // A product with a price shows it as the text of its buying button, where the one without
        // a price above had "Install". The other two buttons are told apart by their tooltips.
        if (b->text() == QLatin1String("$9"))
            buy = b;
        else if (b->toolTip() == QLatin1String("View product in Zunds store."))
            store = b;
        else if (b->toolTip() == QLatin1String("View product preview."))
            preview = b;
    }
    ASSERT_NE(buy, nullptr);
    EXPECT_NE(store, nullptr);
    EXPECT_NE(preview, nullptr);
    buy->click();
    EXPECT_FALSE(sections->feskPanel()->isVisible());
    // The preview has an address of its own, so a single entry equal to page shows that buying
    // opened the product's page and nothing else.
    EXPECT_EQ(desktop->addresses, QStringList{page});
}

namespace {

// Answers the program's open and save panels and keeps what they were asked.
class ScriptedPanels : public FilePanels
{
public:
    // Each call uses up one prepared choice, and with none left it answers with an empty list, as
    // if nothing had been chosen. The request is noted first, so an unanswered panel still counts
    // in asked.
    QStringList choose(const FilePanelRequest &request) override
    {
        asked << request;
        return chosen.isEmpty() ? QStringList() : chosen.takeFirst();
    }
    // Unlike the choices, the save location is not used up: it is given for each save panel until
    // a test changes it.
    QString chooseSaveLocation(const FilePanelRequest &request) override
    {
        asked << request;
        return saveAt;
    }
    QList<QStringList> chosen;
    QString saveAt;
    QList<FilePanelRequest> asked;
};

// A failed ASSERT in here leaves this helper and not the test that called it, so the test goes on
// to its own checks.
void triggerDevCommand(const char *command)
{
    MainMenu::current()->validateMenuItems();
    QAction *action = MainMenu::current()->actionForCommand(command);
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
}

// A missing file reads as empty, so checks such as startsWith("PK") fail on it without a separate
// check that it exists.
QByteArray writtenBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(Extensions, TheDevToolsMenuPacksExtensionsBundlesAndCopiesAnInstallLink)
{
    auto panels = std::make_shared<ScriptedPanels>();
    FilePanels::install(panels);
    struct Uninstall {
        // Runs on each way out of the test, a failed ASSERT included, so the scripted panels do
        // not stay installed for the tests that follow.
        ~Uninstall() { FilePanels::install(nullptr); }
    } uninstall;

    // Create Zunds Extension...: a folder with its build file is packed beside
    // itself under its own name; a folder without one stops the remaining items.
    const QString tool = dir.filePath("Tool");
    ASSERT_TRUE(QDir().mkpath(tool));
    QFile core(tool + "/core.js");
    ASSERT_TRUE(core.open(QIODevice::WriteOnly));
    core.write("export default 1;\n");
    core.close();
    const QString bare = dir.filePath("Bare");
    const QString later = dir.filePath("Later");
    ASSERT_TRUE(QDir().mkpath(bare));
    ASSERT_TRUE(QDir().mkpath(later + "/x"));
    QFile laterCore(later + "/core.js");
    ASSERT_TRUE(laterCore.open(QIODevice::WriteOnly));
    laterCore.close();
    // One panel hands over all three folders, with the faulty one in the middle, to show that the
    // one before it is packed and the one after it is not reached.
    panels->chosen << QStringList{tool, bare, later};
    triggerDevCommand("compileExtension");
    ASSERT_EQ(panels->asked.size(), 1);
    const FilePanelRequest asked = panels->asked.first();
    EXPECT_EQ(asked.title, QStringLiteral("Create Zunds Extension"));
    EXPECT_EQ(asked.message, QStringLiteral("Select a file or directory to compile."));
    EXPECT_TRUE(asked.multiple);
    EXPECT_TRUE(asked.folders);
    EXPECT_EQ(asked.fileTypes, QStringList{"js"});
    const QByteArray package = writtenBytes(dir.filePath("Tool.zex"));
    EXPECT_TRUE(package.startsWith("PK"));
    // ZIP stores the names of its entries uncompressed, so they can be searched for in the raw
    // bytes. The name begins with the folder, so the folder itself is packed and not just its
    // contents.
    EXPECT_TRUE(package.contains("Tool/core.js"));
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown.at(0).message, QStringLiteral("Tool has been successfully compiled into a Zunds extension."));
    EXPECT_EQ(prompter.shown.at(1).title, QStringLiteral("Zunds"));
    EXPECT_EQ(prompter.shown.at(1).message,
              QStringLiteral("Bare could not be successfully compiled into a Zunds extension as it is missing required "
                             "extension build files."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Later.zex"))) << "the items after a failure are not handled";

    // Create Extension Pack...: the chosen packages go into the bundle named
    // in the save panel.
    const QString component = writeTestZip(dir.filePath("Grid.zex"), componentEntries("grid-pack", "1.0"));
    panels->asked.clear();
    panels->chosen << QStringList{component};
    panels->saveAt = dir.filePath("Kit.zexpac");
    prompter.shown.clear();
    triggerDevCommand("createZexPackage");
    // Two panels in a fixed order: first the packages are chosen, then the place to save the
    // bundle. The record was emptied above so that the earlier command's panel is not counted.
    ASSERT_EQ(panels->asked.size(), 2);
    EXPECT_EQ(panels->asked.at(0).fileTypes, (QStringList{"zex", "zundstheme", "txt"}));
    EXPECT_EQ(panels->asked.at(1).proposedName, QStringLiteral("MyPackage.zexpac"));
    const QByteArray bundle = writtenBytes(dir.filePath("Kit.zexpac"));
    EXPECT_TRUE(bundle.startsWith("PK"));
    EXPECT_TRUE(bundle.contains("Grid.zex"));
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Magic Install Link...: a package address becomes a link on the clipboard;
    // anything else says so and leaves the clipboard alone.
    QGuiApplication::clipboard()->setText("before");
    prompter.textAnswers << QString("https://cdn.test/a.zip");
    triggerDevCommand("createMagicInstallLink");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(lastText(), QStringLiteral("A Magic Install link couldn't be generated from the provided URL."));
    // The spaces at both ends must be gone from the link; an address kept as typed would carry
    // them as %20.
    prompter.textAnswers << QString(" https://cdn.test/kit.zexpac ");
    triggerDevCommand("createMagicInstallLink");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "https://" + deepLinkWebHost() + "/magic/?r=install&url=https%3A%2F%2Fcdn.test%2Fkit.zexpac");
    EXPECT_EQ(lastText(), QStringLiteral("Magic Install Link copied to pasteboard."));
    EXPECT_EQ(prompter.shown.first().title, QStringLiteral("Magic Install Link"));
}

// The manager takes extension files dropped on it (other files are left
// out; a drag of themes alone is refused), installs what + chooses, and a
// row's menu shows the item in the file manager.
TEST_F(Extensions, TheManagerInstallsDropsAndChosenFilesAndRevealsARow)
{
    MainMenu::current()->validateMenuItems();
    MainMenu::current()->actionForCommand("openExtensionManager")->trigger();
    ExtensionManagerWindow *manager = extensionManagerWindow(window);
    ASSERT_NE(manager, nullptr);

    QMimeData themes;
    themes.setUrls({QUrl::fromLocalFile(dir.filePath("Look.zundstheme"))});
    // The events are built by hand and sent straight to the manager, so no real drag is needed. A
    // widget accepts a drag by accepting this event, which makes isAccepted() the answer to look
    // at.
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &themes, Qt::LeftButton, {});
    QCoreApplication::sendEvent(manager, &refused);
    EXPECT_FALSE(refused.isAccepted()) << "themes are not installed by a drop";

    QFile note(dir.filePath("notes.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not an extension");
    note.close();
    const QString dropped = zex("Dropped.zex", {{"data.znd", dictionaryBytes({{"name", "Dropped Hero"}})}});
    QMimeData files;
    // A mixed drop is let in for the sake of its package, and the text file is sorted out
    // afterwards, which the count of results below confirms.
    files.setUrls({QUrl::fromLocalFile(note.fileName()), QUrl::fromLocalFile(dropped)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(manager, &enter);
    EXPECT_TRUE(enter.isAccepted());
    prompter.questionAnswers << true << true;
    qsizetype before = results.size();
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(manager, &drop);
    ASSERT_TRUE(waitUntil([&] { return results.size() > before; }, 20000));
    EXPECT_TRUE(results.last().installed) << results.last().message.toStdString();
    EXPECT_EQ(results.size(), before + 1) << "the text file is left out";
    EXPECT_EQ(folders("zunds"), QStringList{"Dropped Hero"});

    // + : the open panel's files install.
    auto panels = std::make_shared<ScriptedPanels>();
    FilePanels::install(panels);
    struct Uninstall {
        ~Uninstall() { FilePanels::install(nullptr); }
    } uninstall;
    panels->chosen << QStringList{zex("Chosen.zex", {{"data.znd", dictionaryBytes({{"name", "Chosen Hero"}})}})};
    before = results.size();
    manager->findChild<QToolButton *>("addBtn")->click();
    ASSERT_EQ(panels->asked.size(), 1);
    EXPECT_EQ(panels->asked.first().title, QStringLiteral("Install Extension"));
    // Themes can be chosen here although a drop made up of themes is refused.
    EXPECT_EQ(panels->asked.first().fileTypes, (QStringList{"zex", "zexpac", "zundstheme"}));
    ASSERT_TRUE(waitUntil([&] { return results.size() > before; }, 20000));
    EXPECT_EQ(folders("zunds"), (QStringList{"Chosen Hero", "Dropped Hero"}));

    // Right-click ▸ Show In Finder on the dropped section's row.
    RecordingWorkspace desktop;
    manager->selectKind(extensionlists::Zunds);
    // Stays -1 if no row has that text, and the ASSERT below then stops the test before the row is
    // used.
    int row = -1;
    for (int i = 0; i < manager->table()->count(); ++i)
        if (manager->table()->item(i)->text() == QLatin1String("Dropped Hero"))
            row = i;
    ASSERT_GE(row, 0);
    manager->table()->setCurrentRow(row);
    // The menu is opened at a point and not for a selection, so the middle of the row is worked
    // out in the coordinates of the viewport, where the click is sent.
    const QPoint at = manager->table()->visualItemRect(manager->table()->item(row)).center();
    ASSERT_TRUE(pickFromContextMenu(manager->table()->viewport(), at, QStringLiteral("Show In Finder")));
    // The path handed to the file manager is the section's folder itself, not the zunds folder
    // around it.
    EXPECT_EQ(desktop->revealed, QStringList{support("zunds/Dropped Hero")});
}
