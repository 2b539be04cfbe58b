/*
 * Exercises the page record: its defaults and schema, decoding, copying and sharing, conversion
 * from the legacy record, and the round trip through a dictionary. The cases turn on the
 * difference between a nil field, which has no value, and an empty one, which holds an empty
 * value; isNil tells them apart. A record from create() starts with defaults and one from
 * makeEmptyRecord() starts nil, so the starting call decides what a test can show. Records are
 * held through shared pointers, so an independent record has to come from copy().
 */
#include "model/objecthelpers.h"
#include "model/pageobj.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace zunds {
namespace {

// The path follows from the name: "a.pdf" gives Name "a.pdf" and Path "/x/a.pdf". Lists compare by
// value, so a second call with the same name serves as the expected result. No file is created at
// that path.
QVariantList attachments(const QString &name)
{
    return {
        QVariantMap{{QStringLiteral("Name"), name}, {QStringLiteral("Path"), QStringLiteral("/x/") + name}}};
}

TEST(RecordsPage, CreateGivesTheDefaultsAndAReadableThumbnail)
{
    const pageObjPtr page = pageObj::create();
    EXPECT_EQ(page->pageId(), QStringLiteral("1"));
    EXPECT_EQ(page->name(), QStringLiteral("Home"));
    EXPECT_EQ(page->type(), QStringLiteral("standard"));
    EXPECT_EQ(page->thumbSize(), QStringLiteral("500"));
    EXPECT_EQ(page->pageLang(), QStringLiteral("Default"));
    EXPECT_EQ(page->excludePage(), QStringLiteral("0"));
    EXPECT_EQ(page->creditZunds(), QStringLiteral("0"));
    EXPECT_EQ(page->conicalTag(), QStringLiteral("1"));
    EXPECT_EQ(page->socialCardTypeTwitter(), QStringLiteral("summary"));
    EXPECT_EQ(page->socialCardTypeFacebook(), QStringLiteral("website"));
    // A default can be empty without being nil: this field reports a value, and that value is an
    // empty string. The loop below asks the same of each name in fieldNames().
    EXPECT_FALSE(page->isNil(QStringLiteral("loadInteractionID")));
    EXPECT_TRUE(page->loadInteractionID().isEmpty());
    EXPECT_TRUE(page->pageAttachments().isEmpty());
    for (const QString &key : page->fieldNames())
        EXPECT_FALSE(page->isNil(key)) << qPrintable(key);

    // QBuffer keeps a pointer to this array, so the bytes need a named local that outlives the
    // reader. With no file name to go by, the reader finds the image format from the content.
    QByteArray thumb = page->thumbData();
    QBuffer buffer(&thumb);
    QImageReader reader(&buffer);
    EXPECT_FALSE(reader.read().isNull());
}

TEST(RecordsPage, SchemaListsFortyFieldsAndTheArchiveOrder)
{
    const RecordSchema &schema = pageObj::recordSchema();
    ASSERT_EQ(schema.fields.size(), 40);
    ASSERT_EQ(pageObj::keys().size(), 40);
    // The two lists may order the names differently, hence the sets. A set drops duplicates, so
    // the two size checks above are what pin the lengths. Each pair of iterators takes two calls
    // to keys(), which must refer to the same stored list.
    EXPECT_EQ(QSet<QString>(schema.fields.cbegin(), schema.fields.cend()),
              QSet<QString>(pageObj::keys().cbegin(), pageObj::keys().cend()));
    // The social-card group is archived in its own order.
    const qsizetype start = pageObj::keys().indexOf(QStringLiteral("socialCardTitle"));
    EXPECT_EQ(pageObj::keys().mid(start, 6),
              (QStringList{"socialCardTitle", "socialCardDesc", "socialCardTypeTwitter",
                           "socialCardTypeFacebook", "socialCardImgPath", "facebookCardImgPath"}));
    EXPECT_EQ(schema.kindOf(QStringLiteral("thumbData")), RecordFieldKind::Data);
    EXPECT_EQ(schema.kindOf(QStringLiteral("pageAttachments")), RecordFieldKind::Array);
    EXPECT_EQ(pageObject::keys().size(), 20);
    EXPECT_EQ(makeEmptyRecord(QStringLiteral("pageObj"))->className(), QStringLiteral("pageObj"));
    // feskObject is a record class too, but this factory does not build it and returns null, so a
    // caller with an arbitrary class name has to check the result.
    EXPECT_EQ(makeEmptyRecord(QStringLiteral("feskObject")), nullptr);
}

TEST(RecordsPage, DecodingStartsEmptySoMissingKeysStayNil)
{
    // What the archive reader does: an empty record, then the keys it finds.
    const ModelRecordPtr record = makeEmptyRecord(QStringLiteral("pageObj"));
    ASSERT_TRUE(record->setValue(QStringLiteral("name"), QStringLiteral("About")));
    // The return value tells whether the record has such a field; an unknown name is refused.
    EXPECT_FALSE(record->setValue(QStringLiteral("noSuchField"), QStringLiteral("x")));
    // This cast makes no check at run time. It holds because the record was made under the class
    // name pageObj.
    auto page = std::static_pointer_cast<pageObj>(record);
    EXPECT_EQ(page->name(), QStringLiteral("About"));
    EXPECT_TRUE(page->isNil(QStringLiteral("loadInteractionID")));
    // The getter passes nil on as a null QString. isEmpty() would be true for a default empty
    // string as well and could not show the difference.
    EXPECT_TRUE(page->loadInteractionID().isNull());
    // A value of another type is kept as it is.
    page->setValue(QStringLiteral("title"), 42);
    // The type is checked and not the value, since a stored text "42" could still convert to the
    // number 42.
    EXPECT_EQ(page->value(QStringLiteral("title")).metaType(), QMetaType::fromType<int>());
}

TEST(RecordsPage, CopyKeepsNilAndOwnsItsAttachments)
{
    pageObjPtr page = pageObj::create();
    // An invalid QVariant turns the default title into nil, so the copy can show that it neither
    // restores the default nor stores an empty string.
    page->setValue(QStringLiteral("title"), QVariant());
    page->setPageAttachments(attachments(QStringLiteral("a.pdf")));
    page->setName(QStringLiteral("Contact"));

    pageObjPtr copy = page->copy();
    EXPECT_NE(copy.get(), page.get());
    EXPECT_TRUE(copy->isNil(QStringLiteral("title")));
    EXPECT_EQ(copy->name(), QStringLiteral("Contact"));
    EXPECT_EQ(copy->thumbData(), page->thumbData());

    // Changes to the copy come after the equality checks, and the original is then read again: its
    // attachment must still be a.pdf and its name still Contact.
    copy->setPageAttachments(attachments(QStringLiteral("b.pdf")));
    EXPECT_EQ(page->pageAttachments(), attachments(QStringLiteral("a.pdf")));
    copy->setName(QStringLiteral("Other"));
    EXPECT_EQ(page->name(), QStringLiteral("Contact"));
}

// Copying the list copies the pointers and not the records. The non-const first() gives the second
// list its own storage, yet both entries still point to one page, so the new name shows through
// either list.
TEST(RecordsPage, SharedPointersSeeTheSameRecord)
{
    QList<pageObjPtr> pageData{pageObj::create()};
    QList<pageObjPtr> pageObjects = pageData;
    pageObjects.first()->setName(QStringLiteral("Blog"));
    EXPECT_EQ(pageData.first()->name(), QStringLiteral("Blog"));
}

TEST(RecordsPage, GetDictionaryLeavesOutNilValues)
{
    pageObjPtr page = pageObj::create();
    page->setValue(QStringLiteral("keywords"), QVariant());
    // Three names are asked for and two come back: keywords is nil, so its key is missing from the
    // map instead of standing there with an empty value.
    const QVariantMap map = pageObj::getDictionary(*page, {"pageId", "name", "keywords"});
    EXPECT_EQ(map, (QVariantMap{{"pageId", "1"}, {"name", "Home"}}));
}

TEST(RecordsPage, LegacyPageMigratesWithJpegThumbnail)
{
    pageObjectPtr legacy = pageObject::createEmpty();
    legacy->setPageId(QStringLiteral("12"));
    legacy->setName(QStringLiteral("Old"));
    legacy->setShowNav(QStringLiteral("0"));
    legacy->setPageAttachments(attachments(QStringLiteral("c.zip")));
    QImage picture(40, 30, QImage::Format_ARGB32);
    // The fill is half transparent, while JPEG has no alpha channel, so the conversion has to cope
    // with an image it cannot store as it is.
    picture.fill(QColor(10, 120, 200, 128));
    legacy->setThumb(picture);

    const pageObjPtr page = pageObj::fromLegacyPage(*legacy);
    EXPECT_EQ(page->pageId(), QStringLiteral("12"));
    EXPECT_EQ(page->name(), QStringLiteral("Old"));
    EXPECT_EQ(page->showNav(), QStringLiteral("0"));
    // The test gives the legacy record no type and no social card type, yet both arrive filled,
    // while title stays nil. Unset fields are therefore not all treated alike.
    EXPECT_EQ(page->type(), QStringLiteral("standard"));
    EXPECT_EQ(page->docEndExtraCode(), QStringLiteral(""));
    EXPECT_EQ(page->pageAttachments(), attachments(QStringLiteral("c.zip")));
    EXPECT_EQ(page->socialCardTypeFacebook(), QStringLiteral("website"));
    EXPECT_TRUE(page->isNil(QStringLiteral("title"))); // absent in the legacy record
    // A JPEG stream begins with these two bytes. The next check decodes the data as well, which
    // shows that the 40 by 30 size survived.
    EXPECT_TRUE(page->thumbData().startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage::fromData(page->thumbData()).size(), QSize(40, 30));

    // Image file data is accepted as well; no thumbnail leaves none.
    legacy->setThumb(page->thumbData());
    EXPECT_TRUE(pageObj::fromLegacyPage(*legacy)->thumbData().startsWith("\xFF\xD8"));
    legacy->setThumb(QVariant());
    EXPECT_TRUE(pageObj::fromLegacyPage(*legacy)->isNil(QStringLiteral("thumbData")));
}

TEST(RecordsObjectHelpers, PasteboardRoundTripOfAPage)
{
    EXPECT_TRUE(dictionaryFromObjectProperties(nullptr).isEmpty());

    pageObjPtr page = pageObj::create();
    page->setName(QStringLiteral("Pricing"));
    page->setPageAttachments(attachments(QStringLiteral("d.txt")));
    page->setValue(QStringLiteral("customURL"), QVariant());
    const QVariantMap dictionary = dictionaryFromObjectProperties(page.get());
    // The schema has 40 fields and customURL is the single nil one, which leaves 39 entries.
    EXPECT_EQ(dictionary.size(), 39);
    EXPECT_FALSE(dictionary.contains(QStringLiteral("customURL")));

    pageObjPtr target = pageObj::create();
    target->setCustomURL(QStringLiteral("keep"));
    QVariantMap incoming = dictionary;
    // This insert replaces the title that the dictionary already held, so the target's own
    // default, Home, has to survive a key that is present but null.
    incoming.insert(QStringLiteral("title"), QVariant::fromValue(nullptr)); // a null leaves the field
    incoming.insert(QStringLiteral("notAField"), QStringLiteral("x"));      // logged and skipped
    applyDictionaryToObject(incoming, target.get());
    EXPECT_EQ(target->name(), QStringLiteral("Pricing"));
    EXPECT_EQ(target->title(), QStringLiteral("Home"));
    // The key is absent because the source field was nil. Applying a dictionary therefore does not
    // clear fields it lacks, and the target keeps its earlier value.
    EXPECT_EQ(target->customURL(), QStringLiteral("keep"));
    EXPECT_EQ(target->pageAttachments(), attachments(QStringLiteral("d.txt")));
    applyDictionaryToObject(incoming, nullptr); // nothing happens
}

} // namespace
} // namespace zunds
