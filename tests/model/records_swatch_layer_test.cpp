/*
 * Exercises swatch, fesk and layer tree records. A swatch comes from defaults or from a dictionary
 * whose values are filtered by type, and goes back to a dictionary in which nil text becomes empty
 * text. A layer holds a list of child layers, and copying it walks that tree, resets each
 * childIndex and rebuilds titles through a function the caller passes in. The title function takes
 * its switches as arguments or reads them from the settings, so the last case has to write to
 * QSettings before it calls.
 */
#include "model/feskobject.h"
#include "model/layertreelayer.h"
#include "model/swatchobject.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSettings>

namespace zunds {
namespace {

TEST(RecordsSwatch, CreateAndDictionaryRepresentation)
{
    const swatchObjectPtr swatch = swatchObject::create();
    EXPECT_EQ(swatch->hexValue(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(swatch->rgbaValue(), QStringLiteral("rgba(255,255,255,1.0)"));
    EXPECT_EQ(swatch->swatchID(), QStringLiteral("0"));
    EXPECT_EQ(swatch->swatchName(), QStringLiteral("Unnamed Swatch"));
    EXPECT_EQ(swatch->colorSetID(), QStringLiteral(""));
    EXPECT_FALSE(swatch->isNameLocked());
    // The lists are compared element by element, so the order of the keys is part of what is fixed
    // here.
    EXPECT_EQ(swatchObject::keys(),
              (QStringList{"hexValue", "rgbaValue", "swatchID", "swatchName", "colorSetID", "nameLocked"}));
    // The flag is stored as a number, although isNameLocked() reads it as a bool.
    EXPECT_EQ(swatchObject::recordSchema().kindOf(QStringLiteral("nameLocked")), RecordFieldKind::Number);
}

TEST(RecordsSwatch, InitWithDictionaryTakesOnlyValuesOfTheRightType)
{
    const swatchObjectPtr swatch = swatchObject::initWithDictionary(
        {{"hexValue", "#112233"}, {"rgbaValue", 5}, {"swatchName", "Brand"}, {"nameLocked", "1"}});
    EXPECT_EQ(swatch->hexValue(), QStringLiteral("#112233"));
    // The number 5 is not text, so it is dropped and the field ends up nil, just like swatchID,
    // which was never given.
    EXPECT_TRUE(swatch->isNil(QStringLiteral("rgbaValue")));
    EXPECT_TRUE(swatch->isNil(QStringLiteral("swatchID")));
    // Unlike the text fields, a refused flag becomes 0 and not nil.
    EXPECT_EQ(swatch->nameLocked(), QVariant(0)); // a string is not a number

    // A bool and a floating-point value both pass as numbers, in contrast to the text "1" above.
    EXPECT_TRUE(swatchObject::initWithDictionary({{"nameLocked", true}})->isNameLocked());
    EXPECT_TRUE(swatchObject::initWithDictionary({{"nameLocked", 1.0}})->isNameLocked());

    // With no input the five text fields have nothing to give, yet the dictionary still carries
    // all six keys, with empty strings and a 0. Code that reads it need not test for missing keys.
    const QVariantMap fromEmpty = swatchObject::initWithDictionary({})->dictionaryRepresentation();
    EXPECT_EQ(fromEmpty, (QVariantMap{{"hexValue", ""},
                                      {"rgbaValue", ""},
                                      {"swatchID", ""},
                                      {"swatchName", ""},
                                      {"colorSetID", ""},
                                      {"nameLocked", 0}}));
}

TEST(RecordsSwatch, CopyKeepsNilAndIsIndependent)
{
    swatchObjectPtr swatch = swatchObject::create();
    // create() sets this field to an empty string, so nil has to be set by hand to show that the
    // copy does not fall back to that default.
    swatch->setValue(QStringLiteral("colorSetID"), QVariant());
    swatch->setSwatchName(QStringLiteral("Accent"));
    swatchObjectPtr copy = swatch->copy();
    EXPECT_TRUE(copy->isNil(QStringLiteral("colorSetID")));
    EXPECT_EQ(copy->swatchName(), QStringLiteral("Accent"));
    copy->setSwatchName(QStringLiteral("Changed"));
    EXPECT_EQ(swatch->swatchName(), QStringLiteral("Accent"));
}

TEST(RecordsFesk, DefaultsAndDictionary)
{
    feskObjectPtr entry = feskObject::create();
    EXPECT_EQ(entry->thumbName(), QStringLiteral("page-icon.png"));
    // The thumbnail sits in a QVariant, and one without an image would yield a null QImage here.
    EXPECT_FALSE(entry->thumb().value<QImage>().isNull());
    EXPECT_EQ(entry->action(), QStringLiteral("1,1"));
    EXPECT_EQ(entry->catergory(), QStringLiteral("misc"));
    EXPECT_EQ(entry->framework(), QStringLiteral("bootstrap4"));
    // Defaults do not cover each field of this record: html is nil even after create(), which is
    // why it drops out of the dictionary below.
    EXPECT_TRUE(entry->isNil(QStringLiteral("html")));
    entry->setTitle(QStringLiteral("Card"));
    EXPECT_EQ(feskObject::getDictionary(*entry, {"title", "html", "feskID"}),
              (QVariantMap{{"title", "Card"}, {"feskID", "0"}}));
}

// Builds a layer whose title is wrong on purpose, so a copy that failed to recompute titles would
// show "stale title". The fixed zundID and lock flag let a test see that a copy carries them over
// unchanged.
layerTreeLayerPtr node(const QString &name, const QString &classes, const QString &childIndex)
{
    layerTreeLayer::Values v;
    v.name = name;
    v.tagName = QStringLiteral("div");
    v.layerTitle = QStringLiteral("stale title");
    v.customClasses = classes;
    v.childIndex = childIndex;
    v.zundID = QStringLiteral("z1");
    v.isLocked = QStringLiteral("true");
    return layerTreeLayer::initWithName(v);
}

TEST(RecordsLayer, InitSetsGroupEmptyAndAnEmptyChildList)
{
    const layerTreeLayerPtr layer = layerTreeLayer::create();
    EXPECT_EQ(layer->zundID(), QStringLiteral("feskID"));
    EXPECT_EQ(layer->groupID(), QStringLiteral(""));
    EXPECT_EQ(layer->parentExist(), QStringLiteral("true"));
    EXPECT_EQ(layer->layerColor(), QStringLiteral("None"));
    // A list that is present but empty differs from no list at all; a layer from createEmpty() has
    // none.
    EXPECT_TRUE(layer->hasChildrenList());
    EXPECT_TRUE(layer->children().isEmpty());
    EXPECT_EQ(layerTreeLayer::keys().size(), 20);
    // Positions count from zero, so this is the fourteenth of the 20 keys.
    EXPECT_EQ(layerTreeLayer::keys().at(13), QStringLiteral("inZundGroup"));
}

TEST(RecordsLayer, AddChildCreatesAMissingList)
{
    layerTreeLayerPtr layer = layerTreeLayer::createEmpty();
    EXPECT_FALSE(layer->hasChildrenList());
    layer->addChild(layerTreeLayer::create());
    EXPECT_EQ(layer->children().size(), 1);

    // Children arriving as a list of records (as the archive reader gives them).
    layerTreeLayerPtr decoded = layerTreeLayer::createEmpty();
    // The layer is wrapped as the base pointer type because a QVariant remembers the exact type it
    // was given. The text beside it is no record and is skipped, so two entries give one child.
    decoded->setValue(
        QStringLiteral("children"),
        QVariantList{QVariant::fromValue(ModelRecordPtr(layerTreeLayer::create())), QStringLiteral("x")});
    EXPECT_EQ(decoded->children().size(), 1);
}

TEST(RecordsLayer, CopyIsDeepWithRecomputedTitles)
{
    layerTreeLayerPtr source =
        node(QStringLiteral("container"), QStringLiteral(" row wide"), QStringLiteral("3"));
    source->addChild(node(QStringLiteral("wp menu"), QString(), QStringLiteral("0")));
    layerTreeLayerPtr second = node(QStringLiteral("text"), QStringLiteral("lead"), QStringLiteral("1"));
    second->setCustomLayerTitle(QStringLiteral("My text"));
    source->addChild(second);

    // Passes an empty ID and switches on classes alone, so titles here depend only on the name and
    // the classes.
    const auto title = [](const QString &kind, const QString &classes) {
        return getLayerTreeTitle(kind, QString(), classes, false, true);
    };
    const layerTreeLayerPtr copy = source->copy(title);
    // "container" becomes "Container", and each word of " row wide" gets a dot in front; the
    // leading space adds no empty class.
    EXPECT_EQ(copy->layerTitle(), QStringLiteral("Container .row .wide"));
    // The copy starts again at "0" in place of the source's "3", and the second child below
    // likewise loses its "1".
    EXPECT_EQ(copy->childIndex(), QStringLiteral("0"));
    EXPECT_EQ(copy->zundID(), QStringLiteral("z1"));
    EXPECT_EQ(copy->isLocked(), QStringLiteral("true"));
    ASSERT_EQ(copy->children().size(), 2);
    EXPECT_EQ(copy->children().at(0)->layerTitle(), QStringLiteral("WP Menu"));
    // A custom title wins over both the stale title and one built from the name and classes.
    EXPECT_EQ(copy->children().at(1)->layerTitle(), QStringLiteral("My text"));
    EXPECT_EQ(copy->children().at(1)->childIndex(), QStringLiteral("0"));

    // The copy is changed in two ways, in a child and in the list itself, because a shallow copy
    // could keep the lists apart and still share the children.
    copy->children().at(0)->setName(QStringLiteral("changed"));
    copy->addChild(layerTreeLayer::create());
    EXPECT_EQ(source->children().at(0)->name(), QStringLiteral("wp menu"));
    EXPECT_EQ(source->children().size(), 2);
}

TEST(RecordsLayer, CopyLeavesOutANodeThatContainsItself)
{
    layerTreeLayerPtr loop = layerTreeLayer::create();
    // The layer now holds a shared pointer to itself. A copy that simply followed children would
    // never end; this one leaves out the repeated node, so its child list is empty.
    loop->addChild(loop);
    const layerTreeLayerPtr copy = loop->copy();
    EXPECT_TRUE(copy->children().isEmpty());
    loop->setChildren(std::nullopt); // break the cycle so the test does not leak
}

TEST(RecordsLayer, TitleFollowsTheSettings)
{
    // The first switch adds the ID with a hash sign, the second adds the classes with dots. The
    // next call turns both off and keeps the name alone.
    EXPECT_EQ(getLayerTreeTitle(QStringLiteral("svg image"), QStringLiteral("logo"), QStringLiteral(" a b"),
                                true, true),
              QStringLiteral("SVG Image #logo .a .b"));
    EXPECT_EQ(getLayerTreeTitle(QStringLiteral("svg icon"), QStringLiteral("logo"), QStringLiteral("a"),
                                false, false),
              QStringLiteral("SVG Icon"));
    QSettings settings(QStringLiteral("pelmora"), QStringLiteral("Zunds"));
    settings.setValue(QStringLiteral("layerTreeTitleIncludeID"), QStringLiteral("1"));
    // Any value left from before would decide the result below, so the key is removed and the case
    // runs with the class setting absent.
    settings.remove(QStringLiteral("layerTreeTitleIncludeClass"));
    settings.sync();
    // Without explicit switches the settings decide: the ID is on and the missing class setting
    // counts as off, so "x" does not appear.
    EXPECT_EQ(getLayerTreeTitle(QStringLiteral("heading"), QStringLiteral("top"), QStringLiteral("x")),
              QStringLiteral("Heading #top"));
    settings.remove(QStringLiteral("layerTreeTitleIncludeID"));
}

} // namespace
} // namespace zunds
