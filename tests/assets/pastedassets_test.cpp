// The assets of content pasted from another project, and the bridge's
// questions about a project's assets.
#include "assettestsupport.h"

#include "assets/assetnames.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

namespace {

// Identifies the project the content was copied from. For a linking target it is also the name of
// the folder that receives the copied files.
const QString kSource = QStringLiteral("SRCPROJ1");

// A pasted item that carries its own bytes, unlike the items with only a path further down. The
// name is the part after the last slash, so "/elsewhere/LOGO.png" is named "LOGO.png".
QVariantMap embeddedItem(const QString &path, const QByteArray &data)
{
    return {{QStringLiteral("data"), data},
            {QStringLiteral("name"), path.section(QLatin1Char('/'), -1)},
            {QStringLiteral("path"), path}};
}

// A file that cannot be read gives an empty array, just as an empty file does. When two files are
// compared, one of them has to be known to hold something.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PastedAssets, EmbeddingTargetReusesSameBytesAndRenamesClashes)
{
    AssetHarness h;
    h.state.embedAssetsByDefault = true;
    const QString mine = writeImage(h.file(QStringLiteral("logo.png")), QSize(4, 4), "png", Qt::red);
    // The record has to be there first, since the conversion below works on an asset of the
    // project.
    h.addRecord(mine);
    ASSERT_TRUE(h.doc->convertAssetToData(mine, false));
    const QByteArray bytes = fileBytes(mine);
    const QString myCopy = h.doc->workingCopies().checkIfPathHasATempPath(mine);
    // A path of its own shows that the working copy exists. The pasted content has to be pointed
    // at this copy, not at the original.
    ASSERT_NE(myCopy, mine);

    // The same bytes under a used name: mapped to the asset already here.
    const QString theirs = QStringLiteral("/elsewhere/LOGO.png");
    // "LOGO.png" meets "logo.png", so names are compared without regard to case. With equal bytes
    // no record is added, and the answer only maps the old path to the new one.
    QVariantList out = h.doc->insertPastedAssets({embeddedItem(theirs, bytes)}, {}, kSource);
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 1);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].toMap().value(QStringLiteral("old")).toString(), theirs);
    EXPECT_EQ(out[0].toMap().value(QStringLiteral("new")).toString(), myCopy);

    // Other bytes under a used name: a suffixed name, embedded with a working copy.
    const QByteArray other = fileBytes(writeImage(h.file(QStringLiteral("b/x.png")), QSize(3, 3), "png", Qt::blue));
    // The source project showed its asset through a working copy too, so the pasted content may
    // name either path. The second argument ties the two together.
    const QString staged = QStringLiteral("/tmp/their-working-copy/logo.png");
    out = h.doc->insertPastedAssets({embeddedItem(theirs, other)},
                                    {QVariantMap{{QStringLiteral("original"), theirs}, {QStringLiteral("temp"), staged}}},
                                    kSource);
    ASSERT_EQ(assetCount(h.state.projectAssetArray), 2);
    // New records go behind the existing ones, so the pasted asset is at index 1.
    const QString added = assetPath(h.state.projectAssetArray.at(1));
    EXPECT_TRUE(added.startsWith(QStringLiteral("/elsewhere/LOGO-"))) << added.toStdString();
    EXPECT_TRUE(assetEmbeddedFlag(h.state.projectAssetArray.at(1)));
    EXPECT_TRUE(isEmbeddedAsset(h.state, added));
    ASSERT_EQ(out.size(), 1);
    // With a working copy on the source side, "old" is that copy's path and the original path
    // moves to "oldCSS".
    EXPECT_EQ(out[0].toMap().value(QStringLiteral("old")).toString(), staged);
    EXPECT_EQ(out[0].toMap().value(QStringLiteral("oldCSS")).toString(), theirs);
    // The "new" path must hold the pasted bytes, not those of the asset that had the name first.
    const QString copy = out[0].toMap().value(QStringLiteral("new")).toString();
    EXPECT_EQ(fileBytes(copy), other);
    EXPECT_GT(h.unsavedCount, 0);
}

TEST(PastedAssets, LinkedHostedAndWrittenAssetsOfALinkingTarget)
{
    AssetHarness h;
    const QString mine = writeImage(h.file(QStringLiteral("a/photo.png")), QSize(4, 4), "png", Qt::red);
    h.addRecord(mine);
    h.addRecord(h.file(QStringLiteral("a/banana.png")));
    // The same file name as the project's own photo but a different picture, so it cannot simply
    // be mapped to that one.
    const QString theirs = writeImage(h.file(QStringLiteral("b/photo.png")), QSize(5, 5), "png", Qt::green);
    const QString apple = writeImage(h.file(QStringLiteral("b/a.png")));
    const QString hosted = QStringLiteral("https://example.com/x.png");

    // One item for each outcome: a name in use, a free name and a hosted image. The first also
    // brings an id, which its new record has to keep.
    const QVariantList assets{QVariantMap{{QStringLiteral("path"), theirs}, {QStringLiteral("id"), QStringLiteral("12")}},
                              QVariantMap{{QStringLiteral("path"), apple}},
                              QVariantMap{{QStringLiteral("path"), hosted}}};
    QVariantList out = h.doc->insertPastedAssets(assets, {}, kSource);
    const QString folder = h.env.supportFolder() + QStringLiteral("/pastedAssetStorage/") + kSource;
    // The used name is copied under a suffix; "a.png" is not taken by "banana.png".
    ASSERT_EQ(assetCount(h.state.projectAssetArray), 5);
    // The project's own two records come first, so the pasted ones follow from index 2 in the
    // order they were given.
    const QString copied = assetPath(h.state.projectAssetArray.at(2));
    EXPECT_TRUE(copied.startsWith(folder + QStringLiteral("/photo-zndpa-"))) << copied.toStdString();
    EXPECT_EQ(fileBytes(copied), fileBytes(theirs));
    EXPECT_EQ(assetID(h.state.projectAssetArray.at(2)), QStringLiteral("12"));
    // A free name is linked where it lies, with no copy made, so its path does not change and
    // needs no replacement.
    EXPECT_EQ(assetPath(h.state.projectAssetArray.at(3)), apple);
    EXPECT_EQ(assetPath(h.state.projectAssetArray.at(4)), hosted);
    ASSERT_EQ(out.size(), 1); // the copy only: no replacement for the hosted one
    EXPECT_EQ(out[0].toMap().value(QStringLiteral("new")).toString(), copied);

    // A second paste of the same asset reuses that copy.
    out = h.doc->insertPastedAssets({assets[0]}, {}, kSource);
    // The name still clashes with the project's own photo, yet the count stays at 5, because the
    // earlier copy is recognised.
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 5);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].toMap().value(QStringLiteral("new")).toString(), copied);

    // Embedded bytes into a linking project become a file in the pasted folder,
    // never over another file; a bad source identifier writes nothing.
    writeBytes(folder + QStringLiteral("/pic.png"), "someone else's");
    out = h.doc->insertPastedAssets({embeddedItem(QStringLiteral("/x/pic.png"), "bytes")}, {}, kSource);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].toMap().value(QStringLiteral("new")).toString(), folder + QStringLiteral("/pic-1.png"));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/pic.png")), QByteArray("someone else's"));
    EXPECT_TRUE(h.doc->insertPastedAssets({embeddedItem(QStringLiteral("/x/q.png"), "b")}, {}, QStringLiteral("../../x"))
                    .isEmpty());
    EXPECT_FALSE(QDir(h.env.supportFolder() + QStringLiteral("/x")).exists());
    EXPECT_TRUE(h.doc->insertPastedAssets({}, {}, kSource).isEmpty());
}

TEST(PastedAssets, BridgeListsRecordsAndScaledImageData)
{
    AssetHarness h;
    // Twice as wide as the largest picture sent below, so the scaling shows as an exact half.
    const QString wide = writeImage(h.file(QStringLiteral("wide.png")), QSize(4096, 1000));
    // Qt writes no GIF: a 1 x 1 one by hand.
    const QString gif = writeBytes(h.file(QStringLiteral("anim.gif")),
                                   QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                              "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01"
                                              "\x00\x00\x02\x02\x44\x01\x00;",
                                              43));
    const QString idWide = h.addRecord(wide);
    const QString idGif = h.addRecord(gif);
    // A record without a file behind it. It must still be listed, but without a size.
    h.addRecord(h.file(QStringLiteral("song.mp3")));
    // The changed record is put back into the list at its index, as withAssetField hands back a
    // record instead of changing the list.
    replaceListItem(h.state.projectAssetArray, 1,
                    withAssetField(h.state.projectAssetArray.at(1), QStringLiteral("keywords"), QStringLiteral("cat")));

    const QVariantList list = h.doc->getProjectAssets(h.activeID);
    ASSERT_EQ(list.size(), 3);
    const QVariantMap first = list[0].toMap();
    // Fields without a value are left out of the map, so a reader has to test for the key and not
    // for an empty text.
    EXPECT_FALSE(first.contains(QStringLiteral("keywords")));
    EXPECT_FALSE(first.contains(QStringLiteral("groups")));
    EXPECT_FALSE(first.contains(QStringLiteral("bgcolor")));
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("wide.png"));
    EXPECT_EQ(first.value(QStringLiteral("size")).toMap().value(QStringLiteral("width")).toInt(), 4096);
    EXPECT_EQ(list[1].toMap().value(QStringLiteral("keywords")).toString(), QStringLiteral("cat"));
    EXPECT_FALSE(list[2].toMap().contains(QStringLiteral("size")));
    // An identifier that belongs to no open project gives an empty list.
    EXPECT_TRUE(h.doc->getProjectAssets(QStringLiteral("NOTOPEN1")).isEmpty());

    // Asked for in the wrong order and with an unknown id. The answer follows the records, and
    // "999" is dropped without leaving a gap.
    const QVariantList data = h.doc->getProjectAssetData(h.activeID, {idGif, idWide, QStringLiteral("999")});
    ASSERT_EQ(data.size(), 2); // in the records' order
    const QVariantMap w = data[0].toMap();
    EXPECT_EQ(w.value(QStringLiteral("id")).toString(), idWide);
    EXPECT_EQ(w.value(QStringLiteral("mimeType")).toString(), QStringLiteral("image/png"));
    // The size is that of the original picture, even though the data sent is smaller.
    EXPECT_EQ(w.value(QStringLiteral("size")).toMap().value(QStringLiteral("width")).toInt(), 4096);
    const QImage sent = QImage::fromData(QByteArray::fromBase64(w.value(QStringLiteral("data")).toByteArray()));
    // 4096 x 1000 is halved to 2048 x 500, which keeps the proportions.
    EXPECT_EQ(sent.size(), QSize(2048, 500));
    // The GIF is sent as a JPEG, so the type describes the data sent and not the file on disk.
    EXPECT_EQ(data[1].toMap().value(QStringLiteral("mimeType")).toString(), QStringLiteral("image/jpeg"));
    EXPECT_TRUE(h.doc->getProjectAssetData(h.activeID, {}).isEmpty());
}
