#include "colours/colourtext.h"
#include "colours/palettefile.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

// A one-colour list laid out byte by byte as the platform writes it: header,
// version "i", the "@i" name and count, then "@@" colour and key objects.
QByteArray documentedList()
{
    QByteArray b("\x04\x0bstreamtyped\x81\xe8\x03", 16);
    b += QByteArray("\x84\x01i\x01", 4);
    b += QByteArray("\x84\x02@i\x85\x01", 6);
    b += QByteArray("\x84\x02@@", 4);
    b += QByteArray("\x84\x84\x84\x07NSColor\x00\x84\x84\x08NSObject\x00\x85", 25);
    b += QByteArray("\x84\x01" "c\x01\x84\x04" "ffff\x01\x00\x83", 13);
    b += QByteArray("\x00\x00\x00\x3f", 4); // 0.5
    b += QByteArray("\x01\x86", 2);
    b += QByteArray("\x84\x84\x84\x08NSString\x01\x94\x84\x01+\x04Rose\x86", 23);
    return b;
}

TEST(PaletteFile, ReadsTheDocumentedLayout)
{
    QString error;
    const auto palette = readColourPalette(documentedList(), &error);
    ASSERT_TRUE(palette) << error.toStdString();
    ASSERT_EQ(palette->entries.size(), 1);
    EXPECT_EQ(palette->entries[0].name, QStringLiteral("Rose"));
    EXPECT_EQ(convertNSColorToRGBAString(palette->entries[0].colour), QStringLiteral("rgba(255,0,128,1.00)"));
}

TEST(PaletteFile, RoundTripsNamesAndColours)
{
    ColourPalette palette;
    palette.entries = {{QStringLiteral("Ocean Blue"), Colour::rgb(0, 0.25, 0.75, 1)},
                       {QStringLiteral("Grau \u00e9"), Colour::grey(0.5, 0.5)},
                       {QStringLiteral("Opaque"), Colour::rgb(1, 1, 1, 1)}};
    for (int i = 0; i < 300; ++i) // past the one-byte labels
        palette.entries.append({QStringLiteral("c%1").arg(i), Colour::rgb(i / 300.0, 0, 0, 1)});
    const auto back = readColourPalette(writeColourPalette(palette), nullptr);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->entries.size(), palette.entries.size());
    for (qsizetype i = 0; i < palette.entries.size(); ++i) {
        EXPECT_EQ(back->entries[i].name, palette.entries[i].name);
        // Components are stored in single precision.
        const Colour c = checkColourProfile(palette.entries[i].colour);
        const Colour stored = Colour::rgb(float(c.red()), float(c.green()), float(c.blue()), float(c.alpha()));
        EXPECT_EQ(convertNSColorToRGBAString(back->entries[i].colour), convertNSColorToRGBAString(stored));
    }
    EXPECT_TRUE(readColourPalette(writeColourPalette(ColourPalette{}), nullptr)->entries.isEmpty());
}

TEST(PaletteFile, RefusesBrokenAndHostileBytes)
{
    const QByteArray good = documentedList();
    // Every truncation, and bytes that are no list at all.
    for (int size = 0; size < good.size(); ++size)
        EXPECT_FALSE(readColourPalette(good.left(size), nullptr)) << size;
    EXPECT_FALSE(readColourPalette(QByteArray("bplist00garbage"), nullptr));
    // Objects nested far deeper than any list: refused without recursing.
    QByteArray deep("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@", 19);
    for (int i = 0; i < 100000; ++i)
        deep += QByteArray("\x84\x84\x84\x01X\x00\x85\x92", 8);
    EXPECT_FALSE(readColourPalette(deep, nullptr));
    // A string claiming more bytes than the file has.
    QByteArray longString("\x04\x0bstreamtyped\x81\xe8\x03\x84\x82\xff\xff\xff\x7f", 20);
    EXPECT_FALSE(readColourPalette(longString, nullptr));
    EXPECT_FALSE(readColourPalette(QByteArray(kMaxPaletteFileBytes + 1, '\x01'), nullptr));
}

} // namespace
} // namespace zunds
