// Opening a project: the library build, the version-2 migration, working
// copies and the attachment check.
#include "assettestsupport.h"

#include "assets/workingcopies.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

TEST(AssetLibrary, MovedFilesAreRepairedAndGoneOnesListed)
{
    AssetHarness h;
    // Moved next to the project (found by name), packaged in "assets/", gone.
    const QString moved = writeImage(h.file(QStringLiteral("img/moved.png")));
    writeImage(h.file(QStringLiteral("assets/packaged.png")));
    writeImage(h.file(QStringLiteral("packaged.png"))); // the package copy wins over this one
    const QString hosted = QStringLiteral("https://example.invalid/remote.png");
    // The recorded path belongs to another place and does not exist here. The ID is kept so that
    // the record can be found again after its path has changed.
    const QString movedID = h.addRecord(QStringLiteral("/Users/someone/Site/img/moved.png"), QStringLiteral("g1"));
    h.addRecord(QStringLiteral("/Users/someone/Site/packaged.png"));
    h.addRecord(QStringLiteral("/Users/someone/broken-/gone.mp4"));
    h.addRecord(hosted);
    // This path is in the project too, but it does not appear in the missing list checked below.
    h.addRecord(QStringLiteral("(null)/x.png"));
    int found = 0;
    // The connection has to be made first, because the signal is counted during the library build.
    QObject::connect(h.doc.get(), &AssetDocument::missingAssetsFound, [&] { ++found; });

    h.doc->generateAssetLibrary(h.activeID);

    ASSERT_EQ(h.doc->missingAssets().size(), 1);
    // The "broken-" mark is taken out wherever it stands in the path. Here it was a folder name of
    // its own, so removing it leaves two slashes in a row.
    EXPECT_EQ(h.doc->missingAssets().first().path, QStringLiteral("/Users/someone//gone.mp4"));
    EXPECT_EQ(h.doc->missingAssets().first().type, QStringLiteral("mp4"));
    // The signal is sent once for the build and not once for every file that was looked for.
    EXPECT_EQ(found, 1);
    // The record keeps its id and groups and points at the found file.
    const int index = indexOfAssetID(h.state.projectAssetArray, movedID);
    EXPECT_EQ(assetPath(h.state.projectAssetArray.at(index)), moved);
    EXPECT_EQ(assetText(h.state.projectAssetArray.at(index), QStringLiteral("groups")), QStringLiteral("g1"));
    // Repaired records keep their place in the array: the second one added is still at index 1 and
    // the web address at index 3. The web address is not looked for on disk and stays unchanged.
    EXPECT_EQ(assetPath(h.state.projectAssetArray.at(1)), h.file(QStringLiteral("assets/packaged.png")));
    EXPECT_EQ(assetPath(h.state.projectAssetArray.at(3)), hosted);
    // One UFID with the fixes, each value a script literal.
    const QStringList ufid = h.scriptsStartingWith(QStringLiteral("UFID("));
    ASSERT_EQ(ufid.size(), 1);
    EXPECT_TRUE(ufid.first().contains(QStringLiteral("/Users/someone/Site/img/moved.png")));
    EXPECT_TRUE(ufid.first().contains(QStringLiteral("*0*IMAGE**URL*0*")));
}

TEST(AssetLibrary, ARelocatedDuplicateIsDroppedAndEmbeddedAssetsGetWorkingCopies)
{
    AssetHarness h;
    const QString here = writeImage(h.file(QStringLiteral("a.png")));
    h.addRecord(here, QStringLiteral("g1"));
    // The search for this record ends at the same a.png that the first record already has. Keeping
    // both would list one file twice, so the three records of this test become two.
    h.addRecord(QStringLiteral("/Users/x/y/a.png"), QStringLiteral("g1"));
    // An embedded asset whose source is gone still counts as present.
    Value embedded = withAssetField(makeAssetRecord(QStringLiteral("/gone/logo.png"), {}, {}, QStringLiteral("77")),
                                    QStringLiteral("embedded"), QStringLiteral("true"));
    h.state.projectAssetArray.append(embedded);
    Value data = Value::dictionary();
    data.appendEntry(QStringLiteral("data"), Value::data(QByteArray("PNGBYTES")));
    data.appendEntry(QStringLiteral("name"), Value::string(QStringLiteral("logo.png")));
    data.appendEntry(QStringLiteral("path"), Value::string(QStringLiteral("/gone/logo.png")));
    h.state.projectEmbeddedAssetArray.append(data);

    h.doc->generateAssetLibrary(h.activeID);

    EXPECT_TRUE(h.doc->missingAssets().isEmpty());
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 2);
    const WorkingCopies copies = h.doc->workingCopies();
    ASSERT_EQ(copies.entries().size(), 1);
    // The copy takes its name from the stored entry and its content from the stored bytes, since
    // /gone/logo.png cannot be read. The comparison below proves that the bytes were written out
    // unchanged.
    const QString copy = copies.embeddedFolder() + QStringLiteral("/logo.png");
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PNGBYTES"));
    // There is one script for the one working copy that was made.
    EXPECT_EQ(h.scriptsStartingWith(QStringLiteral("ROIS(")).size(), 1);
}

TEST(AssetLibrary, VersionTwoListSplitsOnCommaSlash)
{
    AssetHarness h;
    const QString a = writeImage(h.env.root() + QStringLiteral("/pics/a.png"));
    const QString b = writeImage(h.env.root() + QStringLiteral("/pics/b.png"));
    // Entries are joined by ","; the split on ",/" takes each entry's leading
    // slash, which is put back. (An address can only come first.)
    const QString list = QStringLiteral("https://example.invalid/c.png,") + a + QLatin1Char(',') + b +
                         QStringLiteral(",/x/(null)/d.png,/none/e.pdf");
    // The version string and the old list go in together, and the project's asset array starts out
    // empty. The records checked below therefore all come from the list.
    h.doc->projectOpened(h.activeID, QStringLiteral("2.3"), list);
    const QStringList paths = assetPaths(h.state.projectAssetArray);
    // The order of the list is kept. The entry with "(null)" is dropped without being reported,
    // and the missing PDF gets no record but is listed below as missing.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("https://example.invalid/c.png"), a, b}));
    // The old list knew no groups, so each asset it yields is put in the same one.
    for (const Value &r : h.state.projectAssetArray.items())
        EXPECT_EQ(assetText(r, QStringLiteral("groups")), QStringLiteral("project-assets"));
    ASSERT_EQ(h.doc->missingAssets().size(), 1);
    EXPECT_EQ(h.doc->missingAssets().first(), (MissingAsset{QStringLiteral("/none/e.pdf"), QStringLiteral("pdf"),
                                                            QStringLiteral("all")}));
}

TEST(WorkingCopies, TwoEmbeddedFilesOfOneNameShareTheFolderUnderFreeNames)
{
    AssetHarness h;
    for (const char *folder : {"/one/", "/two/"}) {
        const QString path = QLatin1String(folder) + QStringLiteral("pic.png");
        // The ID is made from the array as it stands, so each record has to be appended before the
        // next ID is requested, or two records could end up with the same one.
        h.state.projectAssetArray.append(makeAssetRecord(path, {}, {}, newAssetID(h.state.projectAssetArray)));
        Value data = Value::dictionary();
        // The folder name serves as content, which gives the two files of one name different
        // bytes.
        data.appendEntry(QStringLiteral("data"), Value::data(QByteArray(folder)));
        data.appendEntry(QStringLiteral("name"), Value::string(QStringLiteral("pic.png")));
        data.appendEntry(QStringLiteral("path"), Value::string(path));
        h.state.projectEmbeddedAssetArray.append(data);
    }
    WorkingCopies copies(h.env.supportFolder());
    // Registering only notes that a source needs a copy. The files are written later by
    // makeMissingCopies, which returns the two it made.
    ASSERT_TRUE(copies.registerSource(QStringLiteral("/one/pic.png"), true));
    ASSERT_TRUE(copies.registerSource(QStringLiteral("/two/pic.png"), true));
    // False means that nothing new was noted: the first source is known already, and the linked
    // file under /home needs no copy.
    EXPECT_FALSE(copies.registerSource(QStringLiteral("/one/pic.png"), true));
    EXPECT_FALSE(copies.registerSource(QStringLiteral("/home/linked.png"), false));
    EXPECT_EQ(copies.makeMissingCopies(h.state).size(), 2);
    EXPECT_TRUE(copies.entries().at(0).copy.endsWith(QStringLiteral("/embedded-zunds-assets/pic.png")));
    // Both sources are called pic.png, so the second copy gets a number before the extension.
    // Without it the second file would overwrite the first.
    EXPECT_TRUE(copies.entries().at(1).copy.endsWith(QStringLiteral("/embedded-zunds-assets/pic-1.png")));
    // A copy's name maps back through the first record of that name.
    EXPECT_EQ(WorkingCopies::checkForEmbededStorageString(copies.entries().at(0).copy, h.state.projectEmbeddedAssetArray),
              QStringLiteral("/one/pic.png"));
    // This lookup goes through the entries and not through the name, so it finds the right source
    // for pic-1.png, a name that no stored record has.
    EXPECT_EQ(copies.getTempAssetOriginalPath(copies.entries().at(1).copy), QStringLiteral("/two/pic.png"));
    // Storage turns copies back into the stored paths.
    const QString markup = QStringLiteral("<img src=\"%1\">").arg(copies.entries().at(0).copy);
    // Working copies live in a folder of this machine, so their paths must be turned back before
    // markup is saved.
    EXPECT_EQ(copies.resetTempAssetPaths(markup), QStringLiteral("<img src=\"/one/pic.png\">"));

    // The lists survive the session's three parallel lists.
    SessionContainers session;
    copies.storeInto(session);
    // The lists are read into a new object, so what is compared really passed through the session
    // and was not left over in memory.
    const WorkingCopies back = WorkingCopies::fromSession(session, h.env.supportFolder());
    ASSERT_EQ(back.entries().size(), 2);
    EXPECT_EQ(back.entries().at(1).copy, copies.entries().at(1).copy);

    // Giving a copy up deletes its file and the entry together.
    const QString file = copies.entries().at(0).copy;
    copies.removeEntry(0, true);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(copies.entries().size(), 1);
}

TEST(WorkingCopies, NothingIsWrittenOrDeletedOutsideTheRoot)
{
    TestEnvironment env;
    WorkingCopies copies(env.supportFolder());
    // An empty target means that no copy may be made. The steps upward would lead out of the root,
    // and the answer comes before anything is written.
    EXPECT_TRUE(copies.copyTarget(QStringLiteral("/Volumes/../../../../etc/passwd"), false).isEmpty());
    // The last part of this path is "..", which is a step upward and not a usable file name.
    EXPECT_TRUE(copies.copyTarget(QStringLiteral("/x/.."), true).isEmpty());
    // An ordinary path on a volume does get a target, so the refusals above are not simply the
    // answer to every path.
    EXPECT_FALSE(copies.copyTarget(QStringLiteral("/Volumes/Disk/a.png"), false).isEmpty());
    QTemporaryDir outside;
    const QString victim = writeBytes(outside.filePath(QStringLiteral("keep.txt")), "keep");
    // The file exists and could be deleted, so false here comes from its place outside the root.
    EXPECT_FALSE(removeFileInside(victim, copies.rootFolder()));
    EXPECT_TRUE(QFileInfo::exists(victim));
    // A link inside the root is removed as a link; its target stays.
    QDir().mkpath(copies.embeddedFolder());
    const QString link = copies.embeddedFolder() + QStringLiteral("/link.png");
    ASSERT_TRUE(QFile::link(victim, link));
    // What counts is where the link itself stands, not where it points. Following it would either
    // refuse the removal or delete the file outside.
    EXPECT_TRUE(removeFileInside(link, copies.rootFolder()));
    EXPECT_TRUE(QFileInfo::exists(victim));
}

TEST(AssetLibrary, AttachmentsAndSettingImagesAreRepairedOrListed)
{
    AssetHarness h;
    // A package copy wins over the attachment's own, existing file.
    const QString own = writeBytes(h.env.root() + QStringLiteral("/doc.css"), "a{}");
    const QString packaged = writeBytes(h.file(QStringLiteral("project-attachments/doc.css")), "b{}");
    Value attachment = Value::dictionary();
    attachment.appendEntry(QStringLiteral("Name"), Value::string(QStringLiteral("doc.css")));
    attachment.appendEntry(QStringLiteral("Path"), Value::string(own));
    h.state.projectAttachmentArray.append(attachment);
    // An embedded one whose file is gone is not reported; a gone one is.
    Value embedded = Value::dictionary();
    embedded.appendEntry(QStringLiteral("Name"), Value::string(QStringLiteral("e.js")));
    embedded.appendEntry(QStringLiteral("Path"), Value::string(QStringLiteral("/gone/e.js")));
    // The stored bytes are what make this attachment an embedded one. With them its absent file
    // does no harm.
    embedded.appendEntry(QStringLiteral("Data"), Value::data("x"));
    h.state.projectAttachmentArray.append(embedded);
    pageObjPtr page = pageObj::create();
    page->setPageAttachments({QVariantMap{{QStringLiteral("Name"), QStringLiteral("f.pdf")},
                              {QStringLiteral("Path"), QStringLiteral("/gone/f.pdf")}}});
    // The page with the attachment comes second, after an empty one, so the "1" expected below is
    // its index counted from zero.
    h.state.pageData = {pageObj::create(), page};
    h.state.favicon = QStringLiteral("/gone/fav.png");
    // An image setting without a path is not in use and must not be reported as missing.
    h.state.themeThumbImage = QString();

    h.doc->checkForMissingAttachments(h.activeID);

    EXPECT_EQ(assetText(h.state.projectAttachmentArray.at(0), QStringLiteral("Path")), packaged);
    // The lists are compared with their order: page attachments come before setting images. Items
    // that belong to one page carry its index, those of the whole project carry "all".
    QList<MissingAsset> expected = {{QStringLiteral("/gone/f.pdf"), QStringLiteral("attachment"), QStringLiteral("1")},
                                    {QStringLiteral("/gone/fav.png"), QStringLiteral("favicon"), QStringLiteral("all")}};
    EXPECT_EQ(h.doc->missingAssets(), expected);
}
