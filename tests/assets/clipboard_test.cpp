// Copying assets in one project and pasting them into another: the payload,
// the files it brings along, and what the manager does with each kind.
#include "assettestsupport.h"

#include "assets/assetmanagermodel.h"
#include "assets/clipboard/assetpayload.h"
#include "assets/clipboard/pastedfiles.h"

#include <QBuffer>
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

namespace {

// A project with an ID of its own, so that two of these can stand for the source and the target of
// a paste. Sounds and pictures handed to the canvas are recorded here.
struct PasteHarness : AssetHarness
{
    AssetManagerModel model{*doc};
    // Hides the base harness's list of the same name. The constructor points playSound at this
    // one, so a test reading sounds through a PasteHarness sees what the model played.
    QStringList sounds;
    QList<QImage> handedOn;

    explicit PasteHarness(const QString &id, bool embeds)
    {
        activeID = id;
        state.embedAssetsByDefault = embeds;
        // The base constructor has already moved its host into the document, so the callbacks are
        // replaced through doc->host().
        doc->host().playSound = [this](const QString &name) { sounds << name; };
        doc->host().processPasteImageData = [this](const QImage &image, bool) { handedOn << image; };
        // Comes after the ID and the embedding setting are in place, so the model's list is built
        // for the project as the test wants it.
        model.refreshLibrary(kAllAssetGroup);
    }
    QByteArray embeddedBytes(const QString &fileName) const
    {
        for (int i = 0; i < state.projectEmbeddedAssetArray.size(); ++i) {
            const Value r = state.projectEmbeddedAssetArray.at(i).deref();
            // The slash is part of the match, so red.png does not also find infrared.png. With no
            // match the result is an empty array, which the tests check for.
            if (r.value(QStringLiteral("path")).toString().endsWith(QLatin1Char('/') + fileName))
                return r.value(QStringLiteral("data")).toData();
        }
        return QByteArray();
    }
};

DataPasteboard::Contents ownPayload(const QByteArray &bytes)
{
    DataPasteboard::Contents c;
    // The type is announced and the bytes are stored under the same key, as a real copy within the
    // application would leave them.
    c.types << kAssetPasteboardType;
    c.data.insert(kAssetPasteboardType, bytes);
    return c;
}

QStringList filesUnder(const QString &root)
{
    QStringList files;
    // Hidden files are included, so a stray temporary file would show up in the comparisons too.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

TEST(AssetPayload, RoundTripAndHostileInputIsRefusedWhole)
{
    AssetPayload payload{QStringLiteral("Ab12Cd34"), {}};
    Value embed = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    // 65536 bytes is the smallest size whose length needs four bytes in a binary property list.
    // That gives the length field patched below room for a gigabyte.
    embed.appendEntry(QStringLiteral("data"), Value::data(QByteArray(65536, 'z')));
    embed.appendEntry(QStringLiteral("name"), Value::string(QStringLiteral("logo")));
    payload.items << AssetPayloadItem{QStringLiteral("/p/logo.png"), embed}
                  << AssetPayloadItem{QStringLiteral("https://example.com/a.png"), std::nullopt};
    const QByteArray bytes = encodeAssetPayload(payload);
    const auto back = decodeAssetPayload(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->projectID, payload.projectID);
    ASSERT_EQ(back->items.size(), 2);
    EXPECT_EQ(back->items[0].embed->value(QStringLiteral("data")).toData(), QByteArray(65536, 'z'));
    EXPECT_FALSE(back->items[1].embed);

    // A data object that claims a gigabyte: the length field patched in place.
    QByteArray huge = bytes;
    // The marker for a data object with a separate length, then a four-byte integer holding
    // 0x00010000, which is 65536. The explicit 6 is needed because the literal contains zero
    // bytes.
    const QByteArray marker("\x4F\x12\x00\x01\x00\x00", 6);
    // Stops the test here if the encoder ever writes the length another way; otherwise the replace
    // would patch nothing useful.
    ASSERT_GE(huge.indexOf(marker), 0);
    // 0x40000000 is 1,073,741,824. Six bytes replace six, so the offsets elsewhere in the list
    // still hold and only the claimed length is wrong.
    huge.replace(huge.indexOf(marker), 6, QByteArray("\x4F\x12\x40\x00\x00\x00", 6));

    AssetPayload badID = payload;
    // The rest of this payload is valid, so a refusal can only come from the ID.
    badID.projectID = QStringLiteral("../../x");
    const struct
    {
        const char *what;
        QByteArray bytes;
    } hostile[] = {
        {"project_ID is a path", encodeAssetPayload(badID)},
        {"a gigabyte of data claimed", huge},
        {"not a property list", QByteArray("bplist00 garbage")},
        {"empty", QByteArray()},
        {"truncated", bytes.left(bytes.size() / 2)},
    };
    // Each case must be refused as a whole, with a message and no partly filled payload.
    for (const auto &c : hostile) {
        QString error;
        EXPECT_FALSE(decodeAssetPayload(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(AssetPayload, NamesAndFoldersStayInsideTheStorage)
{
    // What remains is the part after the last slash or backslash, without control characters or
    // leading dots; a name with nothing left becomes empty. The split literal keeps the letter a
    // from being read as part of the hex escape.
    const struct
    {
        const char *in, *out;
    } names[] = {
        {"../../etc/passwd", "passwd"}, {"..\\..\\x.png", "x.png"}, {"\x01" "a\x7f.png", "a.png"},
        {"...hidden.png", "hidden.png"}, {"/", ""},                 {"..", ""},
    };
    for (const auto &c : names)
        EXPECT_EQ(cleanPastedFileName(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    QTemporaryDir support;
    // An ID that is a path or has seven characters gives no folder, while one of eight letters
    // does.
    EXPECT_TRUE(pastedAssetFolder(support.path(), QStringLiteral("../../x")).isEmpty());
    EXPECT_TRUE(pastedAssetFolder(support.path(), QStringLiteral("ABCDEFG")).isEmpty());
    const QString folder = pastedAssetFolder(support.path(), QStringLiteral("ABCDEFGH"));
    ASSERT_FALSE(folder.isEmpty());

    // Never over another file: the same bytes are reused, others get the next free name.
    const QString first = writePastedAssetFile(folder, QStringLiteral("../a.png"), "one");
    // The leading ../ is cleaned off, so the file lands inside the folder.
    EXPECT_EQ(first, folder + QStringLiteral("/a.png"));
    EXPECT_EQ(writePastedAssetFile(folder, QStringLiteral("a.png"), "one"), first);
    EXPECT_EQ(writePastedAssetFile(folder, QStringLiteral("a.png"), "two"), folder + QStringLiteral("/a-1.png"));
    // Writing "two" under the taken name must have left the first file's content alone.
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("one"));
    // A link planted under the name is not written through.
    QTemporaryDir elsewhere;
    // The link points to a file that does not exist, so a plain existence check on b.png would
    // call the name free. The writer has to notice the link itself and move on to b-1.png.
    QFile::link(elsewhere.filePath(QStringLiteral("target.png")), folder + QStringLiteral("/b.png"));
    EXPECT_EQ(writePastedAssetFile(folder, QStringLiteral("b.png"), "x"), folder + QStringLiteral("/b-1.png"));
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("target.png"))));
}

TEST(AssetClipboard, EmbeddedAssetsArriveWithTheirBytesAfterTheSourcesAreGone)
{
    PasteHarness a(QStringLiteral("AAAAAAAA"), true);
    const QString red = writeImage(a.file(QStringLiteral("red.png")), QSize(5, 5), "png", Qt::red);
    const QString blue = writeImage(a.file(QStringLiteral("blue.png")), QSize(6, 6), "png", Qt::blue);
    const QString hosted = QStringLiteral("https://example.com/pic.png");
    ASSERT_TRUE(a.model.processAddingNewAsset(red, false));
    ASSERT_TRUE(a.model.processAddingNewAsset(blue, false));
    ASSERT_TRUE(a.model.processAddHostedAsset(hosted, false));
    a.model.filterAssetGroup(kAllAssetGroup);
    a.model.setSelection({0, 1, 2});
    // Read before the source files are removed, to compare with what arrives in the other project.
    const QByteArray redBytes = a.embeddedBytes(QStringLiteral("red.png"));
    const QByteArray blueBytes = a.embeddedBytes(QStringLiteral("blue.png"));
    ASSERT_FALSE(redBytes.isEmpty());
    const QByteArray payload = a.model.copyPayload();
    ASSERT_FALSE(payload.isEmpty());

    // Pasting where the assets came from only plays a sound.
    const int before = assetCount(a.state.projectAssetArray);
    // The payload carries the ID of the project it was copied from, and here that is the active
    // one.
    EXPECT_EQ(a.model.pasteContents(ownPayload(payload)), AssetManagerModel::PasteOutcome::SameProject);
    // Compares the whole list, so exactly one sound may have been played.
    EXPECT_EQ(a.sounds, QStringList{QStringLiteral("Funk")});
    EXPECT_EQ(assetCount(a.state.projectAssetArray), before);

    // With the files gone, the second project can get the pictures only from the bytes in the
    // payload.
    QFile::remove(red);
    QFile::remove(blue);
    PasteHarness b(QStringLiteral("CCCCCCCC"), true);
    EXPECT_EQ(b.model.pasteContents(ownPayload(payload)), AssetManagerModel::PasteOutcome::Added);
    EXPECT_EQ(assetCount(b.state.projectAssetArray), 3);
    EXPECT_EQ(b.embeddedBytes(QStringLiteral("red.png")), redBytes);
    EXPECT_EQ(b.embeddedBytes(QStringLiteral("blue.png")), blueBytes);
    // The hosted asset keeps its web address as its path.
    EXPECT_GE(indexOfAssetPath(b.state.projectAssetArray, hosted), 0);
    EXPECT_GT(b.unsavedCount, 0);
    // The bytes landed in the source project's folder of pasted assets only.
    for (const QString &file : filesUnder(b.env.supportFolder() + QStringLiteral("/pastedAssetStorage")))
        EXPECT_TRUE(file.contains(QStringLiteral("/pastedAssetStorage/AAAAAAAA/"))) << file.toStdString();
}

TEST(AssetClipboard, OutsideKindsAndMalformedPayloadsFallThrough)
{
    // Embedding is off, so an added file stays linked under its own path and can be looked up by
    // it.
    PasteHarness b(QStringLiteral("CCCCCCCC"), false);
    const QString jpg = writeImage(b.file(QStringLiteral("x.jpg")), QSize(4, 4), "jpg");
    const QString jpeg = writeImage(b.file(QStringLiteral("y.jpeg")), QSize(4, 4), "jpg");
    // Taken before pasting, so the comparison below can show that the refused payload left no file
    // behind.
    const QStringList supportBefore = filesUnder(b.env.supportFolder());

    // A hostile payload counts as absent; the files beside it still arrive.
    AssetPayload hostile{QStringLiteral("AAAAAAAA"), {}};
    Value embed = Value::dictionary();
    embed.appendEntry(QStringLiteral("data"), Value::data("x"));
    hostile.items << AssetPayloadItem{QStringLiteral("/tmp/z.png"), embed};
    QByteArray bad = encodeAssetPayload(hostile);
    // Swaps the ID inside the encoded bytes for another of the same eight-byte length, so the
    // property list stays well formed and only the ID is bad.
    bad.replace("AAAAAAAA", "../../xx");
    DataPasteboard::Contents c = ownPayload(bad);
    c.urls << QUrl::fromLocalFile(jpg) << QUrl::fromLocalFile(jpeg);
    EXPECT_EQ(b.model.pasteContents(c), AssetManagerModel::PasteOutcome::Added);
    EXPECT_GE(indexOfAssetPath(b.state.projectAssetArray, jpg), 0);
    // Both files hold JPEG data; the one named .jpeg is not taken, so the count below is one.
    EXPECT_LT(indexOfAssetPath(b.state.projectAssetArray, jpeg), 0);
    EXPECT_EQ(assetCount(b.state.projectAssetArray), 1);
    EXPECT_EQ(filesUnder(b.env.supportFolder()), supportBefore);

    // A web address as text becomes a hosted asset.
    DataPasteboard::Contents text;
    // The spaces around the address must be trimmed for the lookup below to find it.
    text.text = QStringLiteral(" https://example.com/pics/sun.png ");
    EXPECT_EQ(b.model.pasteContents(text), AssetManagerModel::PasteOutcome::Added);
    EXPECT_GE(indexOfAssetPath(b.state.projectAssetArray, QStringLiteral("https://example.com/pics/sun.png")), 0);

    // Text without a host adds nothing; a picture beside it goes to the canvas,
    // decoded through the bounded decoder (a bomb is refused with a message).
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The pixels are left unset because only the 7 x 3 size is compared.
    QImage(7, 3, QImage::Format_RGB32).save(&buffer, "PNG");
    DataPasteboard::Contents picture;
    // Looks like a file name but has no host, so it is passed over and the picture bytes are used.
    picture.text = QStringLiteral("sun.png");
    picture.imageBytes = png;
    EXPECT_EQ(b.model.pasteContents(picture), AssetManagerModel::PasteOutcome::ImageHandedOn);
    ASSERT_EQ(b.handedOn.size(), 1);
    EXPECT_EQ(b.handedOn.first().size(), QSize(7, 3));
    picture.imageBytes = decompressionBomb();
    // Counted beforehand, since earlier pastes in this test may have raised alerts of their own.
    const int alerts = int(b.alerts.size());
    EXPECT_EQ(b.model.pasteContents(picture), AssetManagerModel::PasteOutcome::Nothing);
    EXPECT_EQ(b.alerts.size(), alerts + 1);
    // Still the one picture from before: the refused one was not handed on.
    EXPECT_EQ(b.handedOn.size(), 1);
    EXPECT_EQ(b.model.pasteContents(DataPasteboard::Contents{}), AssetManagerModel::PasteOutcome::Nothing);
}
