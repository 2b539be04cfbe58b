// The document's asset operations: adding, deleting, the bridge, unused
// assets, linked files followed on disk and a chosen image's hand-over.
#include "classes/classrecord.h"
#include "assettestsupport.h"

#include "canvas/notificationbus.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

namespace {

// Encodes a 2 by 2 blue picture as PNG in memory, so a test can hand over real picture bytes as
// base64 without a file on disk. The bomb test also patches this output at fixed offsets, so the
// format has to stay PNG.
QByteArray pngBytes()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// Turns the callback interface into a plain return value: the request goes out, then the event
// loop runs until the lambda has stored a reply. If the wait gives up, the expectation fails here
// and the caller gets an empty map instead of reading an empty optional.
QVariantMap bridge(AssetHarness &h, const QVariantMap &request)
{
    std::optional<QVariantMap> reply;
    h.doc->addAssetWithWithMCP(request, [&](const QVariantMap &r) { reply = r; });
    EXPECT_TRUE(spinUntil([&] { return reply.has_value(); }));
    return reply.value_or(QVariantMap());
}

} // namespace

TEST(AssetBridge, UnknownProjectAndHostileNamesAreRefused)
{
    AssetHarness h;
    // An unknown project still gets a reply through the callback, with a text under "error" and no
    // added assets, so a caller waiting on the bridge is not left hanging.
    const QVariantMap unknown = bridge(h, {{QStringLiteral("projectID"), QStringLiteral("ZZZZZZZZ")},
                                           {QStringLiteral("assets"), QVariantList{}}});
    EXPECT_EQ(unknown.value(QStringLiteral("error")).toString(), QStringLiteral("Can't find Project"));
    EXPECT_TRUE(unknown.value(QStringLiteral("added")).toStringList().isEmpty());

    // Data with a name that climbs out of any folder lands as one clean
    // file inside the program's own folder.
    const QVariantMap reply = bridge(
        h, {{QStringLiteral("projectID"), h.activeID},
            {QStringLiteral("assets"),
             QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("../../x")},
                                      {QStringLiteral("data"), QString::fromLatin1(pngBytes().toBase64())}},
                          QVariantMap{{QStringLiteral("name"), QStringLiteral("nothing")}}}}});
    // One of the two entries fails, yet the request's own error stays empty. Failures of single
    // assets are listed under "failed" and do not stop the other entries from being added.
    EXPECT_EQ(reply.value(QStringLiteral("error")).toString(), QString());
    ASSERT_EQ(reply.value(QStringLiteral("added")).toStringList().size(), 1);
    // The name "../../x" loses its folder steps and gains the extension it lacked, so the file
    // ends up as importedAssets/x.png. Both ends of the path are checked: the start proves the
    // folder, the end proves the cleaned name.
    const QString path = assetPath(h.state.projectAssetArray.at(0));
    EXPECT_TRUE(path.startsWith(h.env.supportFolder() + QStringLiteral("/importedAssets/"))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/x.png")));
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(assetText(h.state.projectAssetArray.at(0), QStringLiteral("groups")), QStringLiteral("asset-group-all"));
    // The name as it was given survives as the record's keywords. Only the file name on disk is
    // cut down.
    EXPECT_EQ(assetText(h.state.projectAssetArray.at(0), QStringLiteral("keywords")), QStringLiteral("../../x"));
    // The second entry has a name but no path, url or data, so there is nothing to import.
    const QVariantList failed = reply.value(QStringLiteral("failed")).toList();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().toMap().value(QStringLiteral("error")).toString(),
              QStringLiteral("Asset URL may not be supported."));
    // A single successful asset is enough to mark the project as unsaved, even when others in the
    // same request failed.
    EXPECT_GT(h.unsavedCount, 0);
}

TEST(AssetBridge, BombsAndCutOffPicturesAreRefusedAndNothingIsWritten)
{
    AssetHarness h;
    const QByteArray good = pngBytes();
    // A picture cut in half, and one that claims 100,000 pixels a side.
    QByteArray bomb = good;
    // PNG keeps its sizes as four bytes, highest first: 1 * 65536 + 0x86 * 256 + 0xa0 = 100,000.
    // The casts are needed because 0x86 and 0xa0 do not fit a signed char, and braces refuse a
    // narrowing value.
    const char side[4] = {0, 1, char(0x86), char(0xa0)};
    // The PNG signature takes 8 bytes and the header chunk's length and type take 4 each, so the
    // width starts at byte 16 and the height at byte 20. Each replace swaps four bytes for four,
    // which leaves the later offsets in place.
    bomb.replace(16, 4, QByteArray(side, 4));
    bomb.replace(20, 4, QByteArray(side, 4));
    const QVariantMap reply = bridge(
        h, {{QStringLiteral("projectID"), h.activeID},
            {QStringLiteral("assets"),
             QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("cut")},
                                      {QStringLiteral("data"), QString::fromLatin1(good.left(good.size() / 2).toBase64())}},
                          QVariantMap{{QStringLiteral("name"), QStringLiteral("bomb")},
                                      {QStringLiteral("data"), QString::fromLatin1(bomb.toBase64())}}}}});
    EXPECT_TRUE(reply.value(QStringLiteral("added")).toStringList().isEmpty());
    const QVariantList failed = reply.value(QStringLiteral("failed")).toList();
    ASSERT_EQ(failed.size(), 2);
    for (const QVariant &f : failed)
        EXPECT_EQ(f.toMap().value(QStringLiteral("error")).toString(), QStringLiteral("Unable to import image data."));
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 0);
    // The import folder may be absent or present but empty. Only a file left behind by a refused
    // picture fails this check.
    EXPECT_FALSE(QFileInfo::exists(h.env.supportFolder() + QStringLiteral("/importedAssets")) &&
                 !QDir(h.env.supportFolder() + QStringLiteral("/importedAssets")).isEmpty());
    // With every entry refused the project is unchanged, so it must not be marked as unsaved.
    EXPECT_EQ(h.unsavedCount, 0);
}

TEST(AssetBridge, PathWinsAndDownloadsAreTypedByTheirBytes)
{
    AssetHarness h;
    // Embedding is on for the whole project, so the "embed" value of the second entry below has
    // something to override.
    h.state.embedAssetsByDefault = true;
    const QString local = writeImage(h.file(QStringLiteral("local.png")));
    const QString linked = writeImage(h.file(QStringLiteral("linked.png")));
    LoopbackServer server([] {
        // The length 13 is passed because the literal contains zero bytes; without it QByteArray
        // would stop at the first one, after seven characters. With the 20 zeros appended the
        // server's body is 33 bytes long.
        QByteArray bytes("GIF89a\x02\x00\x02\x00\x00\x00\x00", 13);
        return bytes + QByteArray(20, '\0');
    }());
    const QVariantMap reply = bridge(
        h, {{QStringLiteral("projectID"), h.activeID},
            {QStringLiteral("assets"),
             QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("both")},
                                      {QStringLiteral("path"), local},
                                      {QStringLiteral("data"), QString::fromLatin1(pngBytes().toBase64())}},
                          QVariantMap{{QStringLiteral("name"), QStringLiteral("linked")},
                                      {QStringLiteral("path"), linked},
                                      {QStringLiteral("embed"), false}},
                          QVariantMap{{QStringLiteral("name"), QStringLiteral("anim")},
                                      {QStringLiteral("url"), server.url(QStringLiteral("anim.gif"))}}}}});
    ASSERT_EQ(reply.value(QStringLiteral("added")).toStringList().size(), 2);
    // The later entry stands first: "linked" was requested after "both" but comes before it in the
    // array. The entry with both a path and data is recorded under its own local path, so the data
    // was not written out as a second file.
    EXPECT_EQ(assetPaths(h.state.projectAssetArray), (QStringList{linked, local}));
    // This entry says nothing about embedding, so the project's default decides.
    EXPECT_TRUE(isEmbeddedAsset(h.state, local));
    // embed false: linked even though the project embeds.
    EXPECT_FALSE(isEmbeddedAsset(h.state, linked));
    const QVariantList failed = reply.value(QStringLiteral("failed")).toList();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().toMap().value(QStringLiteral("error")).toString(),
              QStringLiteral("Asset URL may not be supported."));
}

TEST(AssetBridge, ABackgroundProjectQueuesItsAssetsToEmbed)
{
    AssetHarness h;
    // The default is set on the background project's state, not on the active one, because the
    // request below names the background project.
    h.backgroundState.embedAssetsByDefault = true;
    const QString local = writeImage(h.file(QStringLiteral("bg.png")));
    const QVariantMap reply =
        bridge(h, {{QStringLiteral("projectID"), h.backgroundID},
                   {QStringLiteral("assets"), QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("bg")},
                                                                       {QStringLiteral("path"), local}}}}});
    EXPECT_EQ(reply.value(QStringLiteral("added")).toStringList().size(), 1);
    EXPECT_EQ(assetPath(h.backgroundState.projectAssetArray.at(0)), local);
    // The record is added at once, but the bytes are not stored yet. The path is put in the queue
    // instead, so code that reads a background project must expect records that are still waiting
    // to be embedded.
    EXPECT_FALSE(isEmbeddedAsset(h.backgroundState, local));
    EXPECT_EQ(h.queuedToEmbed, QStringList{local});
    // The change is announced once for the project, as its ID followed by ":added-assets".
    EXPECT_EQ(h.backgroundChanges, QStringList{h.backgroundID + QStringLiteral(":added-assets")});
}

TEST(AssetDocument, EmbeddingStoresBytesMakesACopyAndPointsTheCanvasAtIt)
{
    AssetHarness h;
    // The apostrophe in the name checks that a path survives being placed in a canvas script,
    // where it could end a single-quoted string.
    const QString file = writeImage(h.file(QStringLiteral("it's.png")));
    // The record has to exist before the conversion, which works on assets the project already
    // lists.
    h.addRecord(file);
    ASSERT_TRUE(h.doc->convertAssetToData(file, false));
    // Embedding leaves two marks that must agree: an entry with the bytes in the embedded array,
    // and a flag on the asset's own record.
    EXPECT_TRUE(isEmbeddedAsset(h.state, file));
    EXPECT_TRUE(assetEmbeddedFlag(h.state.projectAssetArray.at(0)));
    // A path that belongs to no asset is refused with false.
    EXPECT_FALSE(h.doc->convertAssetToData(QStringLiteral("/not/an/asset.png"), false));
    // The canvas call comes after the current event, every value a literal.
    EXPECT_TRUE(spinUntil([&] { return !h.scriptsStartingWith(QStringLiteral("ROIS(")).isEmpty(); }));
    EXPECT_TRUE(h.scriptsStartingWith(QStringLiteral("ROIS(")).first().contains(QStringLiteral("\"") + file + QStringLiteral("\"")));

    // Two embedded records of one path: the duplicate goes.
    h.state.projectEmbeddedAssetArray.append(h.state.projectEmbeddedAssetArray.at(0));
    h.doc->removeDupEmbeddedAssets();
    EXPECT_EQ(assetCount(h.state.projectEmbeddedAssetArray), 1);
    EXPECT_TRUE(h.alerts.last().startsWith(QStringLiteral("1 duplicate embedded assets")));
    // The second run finds nothing, because the first one left a single entry. The user is told in
    // both cases, so an alert alone does not mean that something was removed.
    h.doc->removeDupEmbeddedAssets();
    EXPECT_EQ(h.alerts.last(), QStringLiteral("Couldn't find any duplicate embedded assets in this project."));
}

TEST(AssetDocument, DeletingResetsSettingImagesAndCleansClassRules)
{
    AssetHarness h;
    const QString path = h.file(QStringLiteral("fav.png"));
    h.state.favicon = path;
    ClassRecord rule;
    rule.name = QStringLiteral(".hero");
    // One call to arg fills both %1 markers, so the same path stands in a background-image and in
    // a border-image declaration.
    rule.rules = QStringLiteral("color:red;background-image:url(\"%1\");border-image:url(\"%1\");").arg(path);
    h.session.classCoreDataArray = {rule};
    QStringList posted;
    QObject context;
    // The observer is registered before the deletion, since a notification posted earlier would be
    // lost.
    NotificationBus::instance().addObserver(QStringLiteral("updateFaviconImageViaDrop"), &context,
                                            [&](const QVariant &v) { posted << v.toString(); });
    bool cleaned = false;
    // The class rules are waited for through this signal, so the connection must also be made
    // before deleteAsset is called.
    QObject::connect(h.doc.get(), &AssetDocument::classRulesChecked, [&] { cleaned = true; });

    // No asset record was added for this path. The deletion still has to clear the places that
    // refer to it, here the favicon setting and a class rule.
    h.doc->deleteAsset(path);

    EXPECT_NE(h.state.favicon, path);
    // The setting falls back to the default picture instead of becoming empty, and the
    // notification below carries that new path, not the deleted one.
    EXPECT_TRUE(h.state.favicon.endsWith(QStringLiteral("assets/favicon.png")));
    EXPECT_EQ(posted, QStringList{h.state.favicon});
    EXPECT_EQ(h.scriptsStartingWith(QStringLiteral("FUBI(")).size(), 1);
    ASSERT_TRUE(spinUntil([&] { return cleaned; }));
    // Only the background-image declaration goes. The border-image with the very same path stays,
    // and so does the unrelated color, so the clean-up removes single declarations and not the
    // whole rule.
    EXPECT_EQ(h.session.classCoreDataArray.at(0).rules, QStringLiteral("color:red;border-image:url(\"%1\");").arg(path));
}

TEST(AssetDocument, ClearingAllAssetsAsksFirst)
{
    AssetHarness h;
    h.addRecord(QStringLiteral("/a.png"));
    // The list holds the scripted replies to the confirmation question. A refusal must leave the
    // record in place and return false.
    h.answers = {false};
    EXPECT_FALSE(h.doc->removeAllProjectAssets());
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 1);
    h.answers = {true};
    EXPECT_TRUE(h.doc->removeAllProjectAssets());
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 0);
    // The count covers both calls, so the refused attempt sent no FUBI script to the canvas.
    EXPECT_EQ(h.scriptsStartingWith(QStringLiteral("FUBI(")).size(), 1);
}

TEST(UnusedAssets, OnlyAssetsTheNativeSideCannotPlaceAreSentToTheCanvas)
{
    AssetHarness h;
    const QString favicon = QStringLiteral("/site/fav.png");
    const QString background = QStringLiteral("/site/bg.png");
    // The first part of the test gives each record a reason to be kept: a favicon setting, a class
    // rule, a relative img path, an export flag and a mention in the header code.
    h.state.favicon = favicon;
    ClassRecord rule;
    rule.name = QStringLiteral(".bg");
    rule.rules = QStringLiteral("background-image:url(\"%1\");").arg(background);
    h.session.classCoreDataArray = {rule};
    h.addRecord(favicon);
    h.addRecord(background);
    // This relative path appears in no setting or rule set up here, yet it is left out of the
    // question to the canvas as well.
    h.addRecord(QStringLiteral("img/legacy.png"));
    // withAssetField works on a record that is not in the array yet, so the flag is part of it
    // when it is appended.
    h.state.projectAssetArray.append(withAssetField(makeAssetRecord(QStringLiteral("/site/keep.pdf"), {}, {}, QStringLiteral("9")),
                                                    QStringLiteral("always-export"), QStringLiteral("1")));
    // The header names img/font.woff while the record is /site/font.woff, so a match cannot depend
    // on the full path.
    h.state.headerExtraCodeGlobal = QStringLiteral("<link rel=\"preload\" href=\"img/font.woff\">");
    h.addRecord(QStringLiteral("/site/font.woff"));
    // False means that no asset was left to ask about, and then no script may be sent at all.
    EXPECT_FALSE(h.doc->getUnusedAssets());
    EXPECT_TRUE(h.scripts.isEmpty());

    // This record has no reason to be kept. It is the only one that may reach the canvas, which
    // shows that the five others are still filtered out.
    h.addRecord(QStringLiteral("/site/it's unused.png"));
    EXPECT_TRUE(h.doc->getUnusedAssets());
    const QStringList sent = h.scriptsStartingWith(QStringLiteral("checkForAssetsNotInUse("));
    ASSERT_EQ(sent.size(), 1);
    // Each asset is sent in two forms, as stored and percent-encoded: the apostrophe becomes %27
    // and the space %20. The page may hold either form, so looking for one alone could report a
    // used asset as unused.
    EXPECT_EQ(sent.first(), QStringLiteral("checkForAssetsNotInUse(\"/site/it's unused.png\",\"/site/it%27s%20unused.png\");"));

    QStringList shown;
    QObject::connect(h.doc.get(), &AssetDocument::unusedAssetsFound, [&](const QStringList &l) { shown = l; });
    // This plays the canvas's answer. The empty entry must be dropped, or the user would be
    // offered an asset without a path.
    h.doc->handleUnusedAssets({QStringLiteral("/site/it's unused.png"), QString()});
    EXPECT_EQ(shown, QStringList{QStringLiteral("/site/it's unused.png")});
    h.doc->deleteUnusedAsset(shown.first());
    // A negative index means that the path was not found.
    EXPECT_LT(indexOfAssetPath(h.state.projectAssetArray, shown.first()), 0);
}

TEST(LinkedFiles, ARenamedFileIsFollowedAndARewrittenOneReloads)
{
    AssetHarness h;
    const QString before = writeImage(h.file(QStringLiteral("a.png")));
    const QString id = h.addRecord(before, QStringLiteral("g1"));
    // withAssetField hands back a changed record, so the array is rebuilt around it. The keywords
    // give the rename below something to lose.
    h.state.projectAssetArray = Value::array({withAssetField(h.state.projectAssetArray.at(0), QStringLiteral("keywords"),
                                                             QStringLiteral("sun"))});
    h.doc->watchLinkedAssets(h.activeID);
    // The file is on the watch list under the path that the record holds at this point.
    EXPECT_EQ(h.watched, QStringList{before});

    const QString after = h.file(QStringLiteral("b.png"));
    // The file is really moved, so the new path exists on disk when the document is told about it.
    QFile::rename(before, after);
    h.doc->fileDidChange(before, after);
    const Value record = h.state.projectAssetArray.at(0);
    // Only the path changes. The ID, keywords and groups must carry over, or a rename on disk
    // would cost the user the asset's sorting and search words.
    EXPECT_EQ(assetPath(record), after);
    EXPECT_EQ(assetID(record), id);
    EXPECT_EQ(assetText(record, QStringLiteral("keywords")), QStringLiteral("sun"));
    EXPECT_EQ(assetText(record, QStringLiteral("groups")), QStringLiteral("g1"));
    ASSERT_EQ(h.scriptsStartingWith(QStringLiteral("ROIS(")).size(), 1);

    // The same path given twice means that the content changed but the name did not. The canvas
    // then gets an RFIA script, not another ROIS.
    h.doc->fileDidChange(after, after);
    EXPECT_EQ(h.scriptsStartingWith(QStringLiteral("RFIA(")).size(), 1);
    // A file that went away is reported missing.
    h.doc->fileDidChange(after, QString());
    EXPECT_EQ(h.doc->missingAssets().size(), 1);
}

TEST(ChosenImage, RoutesToTheCanvasWithRetinaVariantsThatAreAssets)
{
    AssetHarness h;
    const QString one = writeImage(h.file(QStringLiteral("pic.png")));
    const QString two = writeImage(h.file(QStringLiteral("pic@2x.png")));
    writeImage(h.file(QStringLiteral("pic@3x.png"))); // on disk, but not an asset
    h.addRecord(one);
    h.addRecord(two);
    h.selectionType = QStringLiteral("Image");
    // The request holds the path, a suffix for the address and a switch; the suffix and the switch
    // return in the USI script as "?timestamp=5" and 1.
    h.doc->setImageInDoc({one, QStringLiteral("?timestamp=5"), true});
    QStringList sent = h.scriptsStartingWith(QString());
    // Two scripts, not three: the 2x variant is an asset and is sent, while the 3x file exists on
    // disk but has no record. The variant's script goes out before the one for the picture itself.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0), QStringLiteral("if (ITO == 1) {ITO = 12;SHRI(TIO,\"%1\");TIO.click();ITO = 1;}").arg(two));
    EXPECT_EQ(sent.at(1), QStringLiteral("USI(\"%1\",\"?timestamp=5\",1,\"png\");").arg(one));

    h.scripts.clear();
    // With another kind of element selected the variant is skipped, although it is still an asset,
    // and only the USI script remains.
    h.selectionType = QStringLiteral("Heading");
    h.doc->setImageInDoc({one, QString(), false});
    EXPECT_EQ(h.scriptsStartingWith(QString()), QStringList{QStringLiteral("USI(\"%1\",\"\",0,\"png\");").arg(one)});

    h.codePage = true;
    // On a code page the script goes to a separate list. It gets the path as stored and the
    // address for the page, where "my pic.png" becomes "./img/my%20pic.png".
    h.doc->setImageInDoc({QStringLiteral("/f/my pic.png"), QString(), false});
    EXPECT_EQ(h.codePageScripts,
              QStringList{QStringLiteral("updateSelectedImageSources(\"/f/my pic.png\",\"./img/my%20pic.png\");")});
}

TEST(ChosenImage, BackgroundVideosOverTenMillionBytesWarn)
{
    AssetHarness h;
    const QString exact = h.file(QStringLiteral("exact.mp4"));
    const QString over = h.file(QStringLiteral("over.mp4"));
    // The two sizes sit on either side of the limit, one byte apart. Resizing sets the length
    // without writing ten million bytes, and the file closes at the end of each pass, before its
    // size is checked.
    for (const auto &[path, size] : {std::pair{exact, 10000000}, std::pair{over, 10000001}}) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.resize(size);
    }
    h.doc->checkBackgroundVideoSize(QStringLiteral("1/**/") + exact);
    h.doc->checkBackgroundVideoSize(QStringLiteral("2/**/") + over);
    h.doc->checkBackgroundVideoSize(over);
    EXPECT_TRUE(h.alerts.isEmpty());
    // Number 1 together with a file over the limit is the one combination that warns. The alert
    // shows the file name without its folder.
    h.doc->checkBackgroundVideoSize(QStringLiteral("1/**/") + over);
    ASSERT_EQ(h.alerts.size(), 1);
    EXPECT_TRUE(h.alerts.first().startsWith(QStringLiteral("The video file (over.mp4) is not optimised")));
}

TEST(MissingRepair, ReconnectionsRewriteAttachmentsAndRemovalsShowThePlaceholder)
{
    AssetHarness h;
    Value attachment = Value::dictionary();
    attachment.appendEntry(QStringLiteral("Name"), Value::string(QStringLiteral("a.css")));
    attachment.appendEntry(QStringLiteral("Path"), Value::string(QStringLiteral("/old/a.css")));
    h.state.projectAttachmentArray.append(attachment);
    // The list reads new path, old path, kind and place, in that order. Swapping the first two
    // would look for an attachment that does not exist.
    h.doc->processUpdateMissingAssetPath({QStringLiteral("/new/a.css"), QStringLiteral("/old/a.css"),
                                          QStringLiteral("project-attachment"), QStringLiteral("all")});
    EXPECT_EQ(assetText(h.state.projectAttachmentArray.at(0), QStringLiteral("Path")), QStringLiteral("/new/a.css"));

    // The record is stored with the "broken-" mark, but the removal below is asked for with the
    // plain path. Both must be taken for the same asset.
    h.addRecord(QStringLiteral("broken-/gone/x.png"));
    h.doc->removeAssetFromProjectAssetsArray(QStringLiteral("/gone/x.png"), QStringLiteral("image"), QStringLiteral("all"));
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 0);
    // The canvas is given the stored path with its "broken-" mark, not the plain path that was
    // passed in, so the placeholder replaces the address the record had.
    EXPECT_EQ(h.scriptsStartingWith(QStringLiteral("ROIS('img/placeholder-image.png'")),
              QStringList{QStringLiteral("ROIS('img/placeholder-image.png',\"broken-/gone/x.png\",\"broken-/gone/x.png\");")});

    // A new path that another record has already: the old record goes, nothing is added.
    h.addRecord(QStringLiteral("/a.png"));
    h.addRecord(QStringLiteral("/b.png"));
    // The new path comes first and the old one second. Renaming /a.png to /b.png would give two
    // records with one path, so a single /b.png is left.
    h.doc->replaceAssetRecordPath(QStringLiteral("/b.png"), QStringLiteral("/a.png"));
    EXPECT_EQ(assetPaths(h.state.projectAssetArray), QStringList{QStringLiteral("/b.png")});
}
