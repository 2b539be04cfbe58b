// The section data file, the section string the canvas hands over, and the
// text helpers of saving and inserting.
#include "sectiontestsupport.h"

#include "model/archive/keyedarchive.h"
#include "sections/sectioninsert.h"
#include "sections/sectionsave.h"
#include "sections/sectionstring.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

// Writes a full record, reads it back and then replaces a single key. The order of the keys is
// part of the format, so it is compared as well as the values.
TEST(SectionFile, WritesTheTwentyOneKeysInOrderAndReadsThemBack)
{
    QTemporaryDir dir;
    SectionRecord r = record(QStringLiteral("Hero"), QStringLiteral("hero"), QStringLiteral("hero,big"));
    r.library = {QStringLiteral("Mine")};
    r.thumb = jpegOf(Qt::red);
    // Only two of a swatch's four keys are given; the check further down expects the file to hold
    // all four.
    r.swatchData = {QVariantMap{{QStringLiteral("swatchID"), QStringLiteral("3")},
                                {QStringLiteral("swatchHex"), QStringLiteral("#FF0000")}}};
    r.useTemplateColors = true;
    const QString path = writeSection(dir.path(), QStringLiteral("Hero"), r);
    const std::optional<Value> back = readSectionFile(path);
    ASSERT_TRUE(back);
    QStringList keys;
    for (const auto &[key, value] : back->entries())
        keys << key;
    // entries() yields the keys as stored, so this fails on a changed order as well as on a lost
    // key.
    EXPECT_EQ(keys, sectionFileKeys());
    EXPECT_EQ(keys.size(), 21);
    EXPECT_EQ(storedText(*back, QStringLiteral("categorie")), QStringLiteral("hero"));
    // The thumbnail bytes come back unchanged, without being encoded again.
    EXPECT_EQ(storedImageData(*back, QStringLiteral("thumb")), r.thumb);
    // The flag is set as a bool but stored as an integer.
    EXPECT_TRUE(back->value(QStringLiteral("useTemplateColors")).isInteger());
    const QStringList swatchKeys = [&] {
        QStringList out;
        for (const auto &[key, value] : back->value(QStringLiteral("swatchData")).at(0).entries())
            out << key;
        return out;
    }();
    EXPECT_EQ(swatchKeys, (QStringList{QStringLiteral("swatchID"), QStringLiteral("swatchHex"),
                                       QStringLiteral("swatchRGBA"), QStringLiteral("swatchName")}));

    // One key rewritten, the rest kept in place.
    ASSERT_TRUE(rewriteSectionKey(path, QStringLiteral("library"), stringList({QStringLiteral("B")})));
    EXPECT_EQ(storedTextList(*readSectionFile(path), QStringLiteral("library")), QStringList{QStringLiteral("B")});
    // The library is the fifth key and must stay there; a rewrite that removed the key and
    // appended it would move it to the end.
    EXPECT_EQ(readSectionFile(path)->entries().at(4).first, QStringLiteral("library"));
}

// Two failures are told apart: bytes that are no archive, and a proper archive with the wrong kind
// of root.
TEST(SectionFile, UnreadableFilesReadAsNothingWithAReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.znd"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an archive");
    // Closing flushes the text to disk before the reader opens the same path.
    file.close();
    QString error;
    EXPECT_FALSE(readSectionFile(path, &error));
    EXPECT_FALSE(error.isEmpty());
    // An archive whose root is a list is no section.
    QFile list(dir.filePath(QStringLiteral("list.znd")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(archive::encodeKeyedArchive(Value::array()));
    list.close();
    // The error argument may be left out.
    EXPECT_FALSE(readSectionFile(dir.filePath(QStringLiteral("list.znd"))));
}

// Here the thumbnail is not plain data but an archived NSImage, and the reader has to go through
// its representations to reach the bytes.
TEST(SectionFile, OlderFilesKeepTheThumbnailAsAnArchivedImage)
{
    // A real PNG made in memory; the buffer writes straight into the byte array that is returned.
    const QByteArray png = [] {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    Value rep = Value::object(QStringLiteral("NSBitmapImageRep"), {QStringLiteral("NSBitmapImageRep")}, true);
    // The key speaks of TIFF, yet the data below it is PNG. The reader hands back what is stored
    // without converting it.
    rep.appendEntry(QStringLiteral("NSTIFFRepresentation"), Value::data(png));
    // Each representation sits in a pair behind an integer, so the reader has to look inside the
    // inner list for the object.
    Value reps = Value::array({Value::array({Value::integer(1), rep})});
    Value image = Value::object(QStringLiteral("NSImage"), {QStringLiteral("NSImage")}, true);
    image.appendEntry(QStringLiteral("NSReps"), reps);
    Value dict = Value::dictionary();
    dict.appendEntry(QStringLiteral("thumb"), image);
    EXPECT_EQ(storedImageData(dict, QStringLiteral("thumb")), png);
}

// The canvas hands over one string whose parts are told apart by position alone, so unused parts
// still have to be present as empty texts.
TEST(SectionString, ThirteenPartsInStorageForm)
{
    // The parts mix several list formats: plain commas, quoted font names and a special separator
    // for the colours.
    QStringList parts = {QStringLiteral("<div class=\"zund\" data-page=\"2\">It's</div>"),
                         QStringLiteral(".a{color:red;}\n"),
                         QStringLiteral(".a{color:blue;}"),
                         {},
                         {},
                         QStringLiteral("#zund-1{background:url(\"x.png\")}(null)}"),
                         QStringLiteral("/p/a.png,/p/b.jpg"),
                         QStringLiteral("3,4"),
                         QStringLiteral("#FF0000,#00FF00"),
                         QStringLiteral("rgba(255,0,0,1)/*,*/rgba(0,255,0,1)"),
                         QStringLiteral("\"Open Sans\",Roboto"),
                         {},
                         QStringLiteral("0")};
    const auto p = parseSectionString(parts.join(QStringLiteral("/**ZUND**/")));
    ASSERT_TRUE(p);
    // Two changes at once: the attribute data-page becomes data-page-template-gen, and both kinds
    // of quotes get a backslash.
    EXPECT_EQ(p->zundHTML, QStringLiteral("<div class=\\\"zund\\\" data-page-template-gen=\\\"2\\\">It\\'s</div>"));
    // The line break at the end of the class text is trimmed.
    EXPECT_EQ(p->classTexts.value(0), QStringLiteral(".a{color:red;}"));
    // The "(null)}" tail is cut off together with its brace, which leaves one balanced rule.
    EXPECT_EQ(p->classesBG, QStringLiteral("#zund-1{background:url(\\\"x.png\\\")}"));
    EXPECT_EQ(p->swatchRGBAs.size(), 2);
    // Font names lose their quotes, and the blank becomes a plus sign.
    EXPECT_EQ(p->fontFamilies, (QStringList{QStringLiteral("Open+Sans"), QStringLiteral("Roboto")}));
    // Installed entries may carry a weight: "Roboto:700" matches on the name before the colon, and
    // the result keeps the name without the weight. Open Sans is not installed here and drops out.
    EXPECT_EQ(getUsedGoogleFontsOnly(p->fontFamilies, {QStringLiteral("Roboto:700")}), QStringList{QStringLiteral("Roboto")});
    // An installed entry may spell the blank as a blank.
    EXPECT_EQ(getUsedGoogleFontsOnly(p->fontFamilies, {QStringLiteral("\"Open Sans\":700"), QStringLiteral("Roboto")}),
              p->fontFamilies);
    // Twelve parts are refused, since a part's meaning depends on its position.
    EXPECT_FALSE(parseSectionString(parts.mid(0, 12).join(QStringLiteral("/**ZUND**/"))));

    // No swatch used: one record of empty texts, as the file has always kept it.
    const QVariantList none = createPageTemplateSwatchArray({QString()}, {QString()}, {QString()}, {});
    ASSERT_EQ(none.size(), 1);
    EXPECT_TRUE(none.first().toMap().value(QStringLiteral("swatchID")).toString().isEmpty());
    // The name comes from the last list, found through the swatch id 3. The list of rgba values is
    // empty, and the record is built all the same.
    const QVariantList named = createPageTemplateSwatchArray(
        {QStringLiteral("3")}, {QStringLiteral("#FF0000")}, {},
        {QVariantMap{{QStringLiteral("swatchID"), QStringLiteral("3")}, {QStringLiteral("swatchName"), QStringLiteral("Red")}}});
    EXPECT_EQ(named.first().toMap().value(QStringLiteral("swatchName")).toString(), QStringLiteral("Red"));
}

// The new id of the first pair is the old id of the second. Applying the pairs one after another
// would turn 1 into 2 and then into 3.
TEST(SectionString, SwatchRemapIsOnePass)
{
    const QVariantList map = {QVariantMap{{QStringLiteral("oldID"), QStringLiteral("1")}, {QStringLiteral("newID"), QStringLiteral("2")}},
                              QVariantMap{{QStringLiteral("oldID"), QStringLiteral("2")}, {QStringLiteral("newID"), QStringLiteral("3")}}};
    // Swatch 12 begins with the digit 1 but has no pair of its own, so it stays as it is; the
    // whole number has to match.
    EXPECT_EQ(remapSwatchVariables(QStringLiteral(".a{color:var(--swatch-var-1);border-color:var(--swatch-var-2);"
                                                  "padding:1px;outline-color:var(--swatch-var-12)}"),
                                   map),
              QStringLiteral(".a{color:var(--swatch-var-2);border-color:var(--swatch-var-3);padding:1px;"
                             "outline-color:var(--swatch-var-12)}"));
}

// The sheet's own classes come first. From the project list only x::before joins them: its base
// class x is in the project, while z::after has no z there and y:hover has a single colon.
TEST(SectionString, SheetClassListAddsThePseudoVariantsOfProjectClasses)
{
    const QStringList project = {QStringLiteral("x"), QStringLiteral("x::before"), QStringLiteral("y"),
                                 QStringLiteral("y:hover"), QStringLiteral("z::after")};
    EXPECT_EQ(SectionSaver::sectionClassList(QStringLiteral("a,b"), project),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x::before")}));
}

TEST(SectionInsertScripts, EveryValueIsAScriptLiteral)
{
    // Strings are put in double quotes, so the apostrophe stays as it is, and the number 3 goes in
    // bare.
    EXPECT_EQ(addZundToPageScript(QStringLiteral("<p>'</p>"), QStringLiteral("a"), QStringLiteral("b"), 3,
                                  QStringLiteral("bootstrap5")),
              QStringLiteral("addZundToPage(\"<p>'</p>\",\"a\",\"b\",3,\"bootstrap5\");"));
    // Unlike above, the number is passed as the text "2".
    EXPECT_EQ(addEmptyZundScript(QStringLiteral("x"), QStringLiteral("f"), 2), QStringLiteral("addEmptyZund(\"x\",\"f\",\"2\");"));
    // TIO is written without quotes, so the page reads it as a name and not as text.
    EXPECT_EQ(addFeskToPageScript(QStringLiteral("core"), QStringLiteral("1,1"), QStringLiteral("no-id-0"), 1, true),
              QStringLiteral("addFeskToPage(\"core\",\"1,1\",\"no-id-0\",1,1,TIO,true);"));
    // The placeholder is replaced by the folder plus "assets/", so the folder has to end in a
    // slash. The accented letter is percent-encoded as UTF-8, while the blank stays a blank.
    EXPECT_EQ(activateSectionAssetPath(QStringLiteral("<img src=\"<templateAssetPath>a.png\">"),
                                        QStringLiteral("/s/Café 2/")),
              QStringLiteral("<img src=\"/s/Caf%C3%A9 2/assets/a.png\">"));
}
