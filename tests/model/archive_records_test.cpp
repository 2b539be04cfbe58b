/*
 * Sends model records through the whole chain, from record to value tree to archive bytes and
 * back, and compares fields afterwards. The page, swatch and layer tests share one helper for the
 * trip and look at the value tree directly where key order or a wrong kind matters.
 */
#include "model/archive/keyedarchive.h"
#include "model/archive/recordcoding.h"
#include "model/layertreelayer.h"
#include "model/pageobj.h"
#include "model/swatchobject.h"

#include <gtest/gtest.h>

namespace zunds::archive {
namespace {

// Returns null if the bytes do not decode, if the record is refused, or if it turns out to be of a
// type other than T; in that last case the cast itself sets no error text. The policy accepts any
// class, so a failure here does not come from a class policy.
template <typename T> std::shared_ptr<T> throughBytes(const ModelRecord &record, QString *error)
{
    const auto decoded =
        decodeKeyedArchive(encodeKeyedArchive(encodeRecord(record)), ClassPolicy::any(), error);
    if (!decoded)
        return nullptr;
    return std::dynamic_pointer_cast<T>(decodeRecord(*decoded, error));
}

TEST(ArchiveRecords, PageFieldsInCodingOrderAndNilStaysNil)
{
    auto page = pageObj::create();
    page->setValue(QStringLiteral("title"), QVariant()); // nil
    page->setValue(QStringLiteral("loadInteractionID"), QVariant());
    page->setPageAttachments({QVariantMap{{QStringLiteral("Name"), QStringLiteral("a.css")}}});
    const Value object = encodeRecord(*page);
    QStringList keys;
    for (const auto &e : object.entries())
        keys << e.first;
    // The nil fields set above must be written too, or their keys would be absent from this list.
    EXPECT_EQ(keys, pageObj::keys());
    EXPECT_EQ(keys.indexOf(QStringLiteral("socialCardTypeTwitter")) + 1,
              keys.indexOf(QStringLiteral("socialCardTypeFacebook")));

    QString error;
    const auto back = throughBytes<pageObj>(*page, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(back->isNil(QStringLiteral("loadInteractionID")));
    // The test sets no name, so this is the one a new page starts with.
    EXPECT_EQ(back->name(), QStringLiteral("Home"));
    EXPECT_EQ(back->thumbData(), page->thumbData());
    EXPECT_EQ(back->pageAttachments().value(0).toMap().value(QStringLiteral("Name")),
              QStringLiteral("a.css"));
    for (const QString &field : pageObj::keys())
        EXPECT_EQ(back->value(field), page->value(field)) << field.toStdString();
}

TEST(ArchiveRecords, SwatchKeepsANumberAndRefusesWrongKinds)
{
    auto swatch = swatchObject::create();
    swatch->setNameLocked(QVariant(1));
    swatch->setValue(QStringLiteral("colorSetID"), QVariant()); // nil
    QString error;
    const auto back = throughBytes<swatchObject>(*swatch, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(back->isNil(QStringLiteral("colorSetID")));
    EXPECT_TRUE(isNumberValue(back->nameLocked()));
    EXPECT_EQ(back->nameLocked().toInt(), 1);

    Value bad = encodeRecord(*swatch);
    // The text "1" could be converted to a number, but the field's kind is checked and the record
    // is refused.
    bad.insert(QStringLiteral("nameLocked"), Value::string(QStringLiteral("1")));
    EXPECT_FALSE(decodeRecord(bad, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ArchiveRecords, LayerNodeWithChildren)
{
    auto root = layerTreeLayer::create();
    root->setName(QStringLiteral("section"));
    for (const char *name : {"heading", "text"}) {
        auto child = layerTreeLayer::create();
        child->setName(QLatin1String(name));
        child->setIcon(QVariant()); // icons are pictures made at run time
        root->addChild(child);
    }
    root->setIcon(QVariant());
    QString error;
    const auto back = throughBytes<layerTreeLayer>(*root, &error);
    ASSERT_TRUE(back) << error.toStdString();
    // Stops the test here if a child was lost, since at(1) below needs two.
    ASSERT_EQ(back->children().size(), 2);
    EXPECT_EQ(back->children().at(1)->name(), QStringLiteral("text"));
    EXPECT_EQ(back->name(), QStringLiteral("section"));
}

} // namespace
} // namespace zunds::archive
