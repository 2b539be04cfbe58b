/*
 * Checks helpers that find free names, draw identifiers, write JSON and deep links, run programs
 * and recognise image data. The file and folder tests work in a real temporary folder, because
 * those helpers look at what exists on disk, while the page and list variants get the taken names
 * as arguments. Random results are checked by their pattern or by leaving a single free value.
 * Failure shows as a null string, the text null or an empty optional, depending on the helper.
 */
#include "model/freenames.h"
#include "model/identifiers.h"
#include "model/jsonlinks.h"
#include "model/objecthelpers.h"
#include "model/systemqueries.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

namespace zunds {
namespace {

// Creates an empty file. It has to return void because ASSERT_TRUE returns from the function on
// failure, and that ends only this helper, not the calling test.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(IdentifiersFreeNames, FilesAndFolders)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    touch(base + "/logo.png");
    touch(base + "/logo-1.png");
    // logo-1.png is taken as well, so the search goes on to 2. The save variant below returns the
    // bare name without its folder.
    EXPECT_EQ(getNextAvailableFileName(base + "/logo.png"), base + "/logo-2.png");
    EXPECT_EQ(getNextAvailableSaveFileName(base + "/logo.png"), QStringLiteral("logo-2.png"));
    EXPECT_EQ(getNextAvailableFileName(base + "/free.png"), base + "/free.png");

    // The number goes in front of the last dot only. A name without a dot still gets one at the
    // end, so notes becomes "notes-1." with nothing after it.
    touch(base + "/archive.tar.gz");
    EXPECT_EQ(getNextAvailableFileName(base + "/archive.tar.gz"), base + "/archive.tar-1.gz");
    touch(base + "/notes");
    EXPECT_EQ(getNextAvailableFileName(base + "/notes"), base + "/notes-1.");
    touch(base + "/100%-%1.txt"); // placeholders in names are plain text
    EXPECT_EQ(getNextAvailableFileName(base + "/100%-%1.txt"), base + "/100%-%1-1.txt");

    ASSERT_TRUE(QDir(base).mkdir("site"));
    // A plain file blocks a folder name too, so site-1 is skipped.
    touch(base + "/site-1");
    EXPECT_EQ(getNextAvailableDirName(base + "/site"), base + "/site-2");
}

TEST(IdentifiersFreeNames, PageNamesAndListItems)
{
    // Page names are compared without regard to case, but the result keeps the case asked for.
    // List items are compared exactly, so Primary is free beside primary.
    EXPECT_EQ(getNextAvailablePageName("About", {"about"}), QStringLiteral("About-1"));
    EXPECT_EQ(getNextAvailablePageName("about us", {"About Us", "about us-1"}), QStringLiteral("about us-2"));
    EXPECT_EQ(getNextAvailablePageName("Blog", {"Home"}), QStringLiteral("Blog"));
    EXPECT_EQ(getNextAvailableArrayItem("primary", {"primary", "primary-copy-1"}),
              QStringLiteral("primary-copy-2"));
    EXPECT_EQ(getNextAvailableArrayItem("Primary", {"primary"}), QStringLiteral("Primary"));

    // x and x-copy-1 to x-copy-998 are all taken. The search gives up there and returns the name
    // as given, so a caller can get back a name that is already in the list.
    QStringList full{"x"};
    for (int n = 1; n <= 998; ++n)
        full.append(QStringLiteral("x-copy-%1").arg(n));
    EXPECT_EQ(getNextAvailableArrayItem("x", full), QStringLiteral("x"));

    // A letter after a non-letter is raised and the others are lowered, so the apostrophe and the
    // digit also start a new word.
    EXPECT_EQ(capitalizedString(QStringLiteral("hello wORLD it's 2nd")),
              QStringLiteral("Hello World It'S 2Nd"));
}

TEST(IdentifiersIds, RandomIdentifiersAvoidTheList)
{
    const QRegularExpression shortID(QStringLiteral("^[0-9A-F]{8}$"));
    EXPECT_TRUE(shortID.match(generateShortID()).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(generateUUIDString())
                    .hasMatch());

    const QString one = generateUniqueID({});
    bool ok = false;
    const int value = one.toInt(&ok);
    EXPECT_TRUE(ok && value >= 0 && value < 8000 && one == QString::number(value));

    // Only one number is left: it must be found.
    QStringList used;
    for (int n = 0; n < 8000; ++n) {
        if (n != 4321)
            used.append(QString::number(n));
    }
    EXPECT_EQ(generateUniqueID(used), QStringLiteral("4321"));
    used.append(QStringLiteral("4321"));
    EXPECT_TRUE(generateUniqueID(used).isNull()); // full: no endless drawing

    EXPECT_TRUE(generateUniqueCodeWidgetID({"cw-1"}).startsWith(QStringLiteral("cw-")));

    QList<pageObjPtr> pages{pageObj::create(), pageObj::create()};
    pages[1]->setPageId(QStringLiteral("2"));
    // Ids are drawn at random, so a single draw could miss the taken ones by luck; repeating it
    // makes a lost check more likely to show.
    for (int i = 0; i < 50; ++i) {
        const QString id = generateUniquePageID(pages);
        EXPECT_NE(id, QStringLiteral("1"));
        EXPECT_NE(id, QStringLiteral("2"));
    }
    EXPECT_EQ(boolToJSString(true), QStringLiteral("true"));
    EXPECT_EQ(boolToJSString(false), QStringLiteral("false"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(operatingSystemVersionString())
                    .hasMatch());
}

TEST(IdentifiersJson, CompactTextAndNullForInvalidObjects)
{
    EXPECT_EQ(dictionaryToJson({{"a", 1}, {"b", QVariantList{"x", true, QVariant()}}}),
              QStringLiteral("{\"a\":1,\"b\":[\"x\",true,null]}"));
    EXPECT_EQ(dataToJson(QVariantList{1.5, "é"}), QStringLiteral("[1.5,\"é\"]"));
    // A bare string or an invalid value cannot be the top level. One unsupported value inside,
    // such as raw bytes or NaN, turns the whole result into null rather than just that entry.
    EXPECT_EQ(dataToJson(QStringLiteral("plain")), QStringLiteral("null"));
    EXPECT_EQ(dataToJson(QVariant()), QStringLiteral("null"));
    EXPECT_EQ(dataToJson(QVariantMap{{"d", QByteArray("raw")}}), QStringLiteral("null"));
    EXPECT_EQ(dataToJson(QVariantList{qQNaN()}), QStringLiteral("null"));
}

TEST(IdentifiersJson, DeepLinkParameterAndDataURL)
{
    EXPECT_EQ(encodedURLStringForDeepLinkParameter(QStringLiteral("a-b.c_d~e :#[]@!$&'()*+,;=?/")),
              QStringLiteral("a-b.c_d~e%20%3A%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%3F%2F"));
    EXPECT_EQ(encodedURLStringForDeepLinkParameter(QStringLiteral("ü")), QStringLiteral("%C3%BC"));
    EXPECT_EQ(encodedURLStringForDeepLinkParameter(QString()), QStringLiteral(""));

    const QVariantMap record{{"name", ".btn"}, {"rules", "color:red;"}};
    const auto link =
        createDeepLinkDataURL(QStringLiteral("/add-class/"), record, QStringLiteral("example.test"));
    ASSERT_TRUE(link.has_value());
    EXPECT_TRUE(link->startsWith(QStringLiteral("https://example.test/magic/?r=add-class&data=")));
    // Undoes the link step by step: percent-decoding, then Base64, then JSON, which must give back
    // the record. The slashes around add-class are already gone from the r parameter.
    const QUrlQuery query(QUrl(*link).query());
    const QByteArray json =
        QByteArray::fromBase64(query.queryItemValue("data", QUrl::FullyDecoded).toLatin1());
    EXPECT_EQ(QJsonDocument::fromJson(json).toVariant().toMap(), record);

    EXPECT_FALSE(createDeepLinkDataURL(QString(), record).has_value());
    EXPECT_FALSE(createDeepLinkDataURL(QStringLiteral("x"), {{"bad", QByteArray("x")}}).has_value());
}

TEST(IdentifiersSystem, CommandsRunWithoutAShell)
{
    const auto echoed =
        runAsCommand(QStringLiteral("printf"), {QStringLiteral("%s"), QStringLiteral("$(id); é")});
    ASSERT_TRUE(echoed.has_value());
    EXPECT_EQ(*echoed, QStringLiteral("$(id); é")); // not interpreted
    EXPECT_FALSE(runAsCommand(QStringLiteral("/no/such/program"), {}).has_value());
    // More output than a pipe holds must not stall the program.
    const auto many = runAsCommand(QStringLiteral("seq"), {QStringLiteral("1"), QStringLiteral("200000")});
    // The output is about 1.3 million bytes. Checking its last lines shows that the end was not
    // cut off and that the final line break is kept.
    ASSERT_TRUE(many.has_value());
    EXPECT_TRUE(many->endsWith(QStringLiteral("\n199999\n200000\n")));
    EXPECT_FALSE(runAsCommand(QStringLiteral("printf"), {QStringLiteral("\\377")}).has_value()); // not UTF-8

    const QString address = getDeviceLocalIPAddress();
    if (!address.isEmpty()) {
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(address).hasMatch());
        EXPECT_FALSE(address.startsWith(QStringLiteral("127.")));
    }
}

TEST(IdentifiersSystem, ImageTypesAndFingerprints)
{
    // A few leading bytes are enough. The literal II*\0 arrives as three bytes, because the
    // conversion from a C string stops at the NUL.
    EXPECT_EQ(getImageDataType("GIF89a"), QStringLiteral("image/gif"));
    EXPECT_EQ(getImageDataType("II*\0"), QStringLiteral("image/tiff"));
    EXPECT_EQ(getImageDataType("MM"), QStringLiteral("image/tiff"));
    EXPECT_EQ(getImageDataType("\xFF\xD8"), QStringLiteral("image/jpeg"));
    EXPECT_EQ(getImageDataType("\x89PNG"), QStringLiteral("image/png"));
    EXPECT_TRUE(getImageDataType("BM").isNull());
    EXPECT_TRUE(getImageDataType(QByteArray()).isNull());

    EXPECT_FALSE(fingerprintForBitmapRep(QImage()).has_value());
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const auto first = fingerprintForBitmapRep(image);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(*first).hasMatch());
    EXPECT_EQ(fingerprintForBitmapRep(image.copy()), first);
    // Opaque red has the same 32-bit pixel values in both formats, so this difference shows that
    // the fingerprint covers the format and not just the pixels.
    EXPECT_NE(fingerprintForBitmapRep(image.convertToFormat(QImage::Format_RGB32)), first);
    image.setPixel(0, 0, qRgba(0, 0, 255, 255));
    EXPECT_NE(fingerprintForBitmapRep(image), first);
}

} // namespace
} // namespace zunds
