/*
 * Checks the keyed-archive codec from two sides. Value trees built in memory are encoded and
 * decoded again, or dumped as JSON, to show that kinds, key order and shared nodes survive and
 * that the class policy given to the decoder decides what is accepted. Archives assembled object
 * by object through the plist writer, and damaged copies of a good one, then show that the decoder
 * returns with an error instead of recursing, looping or expanding without limit. The sample graph
 * feeds the round trip, the JSON dump and the damage test, so changing it affects all three.
 */
#include "model/archive/bplistwriter.h"
#include "model/archive/jsondump.h"
#include "model/archive/keyedarchive.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

namespace zunds::archive {
namespace {

// Mixes the value kinds in one tree. The keys are not in alphabetical order, so a codec that
// sorted them would fail the order checks, and the JSON test depends on the first five entries as
// they stand.
Value sampleGraph()
{
    // This one value is put into the array twice below; two equal but separate dictionaries would
    // defeat the sharing check in the round trip.
    Value shared = Value::dictionary();
    shared.appendEntry(QStringLiteral("NSFont"), Value::string(QStringLiteral("Helvetica")));
    Value note = Value::object(QStringLiteral("NSAttributedString"), {}, true);
    note.appendEntry(QStringLiteral("NSString"), Value::uid(Value::string(QStringLiteral("naïve ☕ 🎉 שלום"))));
    note.appendEntry(QStringLiteral("NSAttributes"),
                     Value::uid(Value::array({shared, shared}, QStringLiteral("NSMutableArray"))));
    // The length is passed because the data contains a zero byte, at which a plain C string would
    // end.
    note.appendEntry(QStringLiteral("NSAttributeInfo"), Value::data(QByteArray("\x08\x00", 2)));
    note.appendEntry(QStringLiteral("NSSize"), Value::real(13.0));

    Value root = Value::dictionary();
    root.appendEntry(QStringLiteral("zeta"), Value::boolean(true));
    root.appendEntry(QStringLiteral("alpha"), Value::integer(1));
    // Numerically equal to "alpha" but of another kind; the two must not merge or change kind on
    // the way through the archive.
    root.appendEntry(QStringLiteral("mid"), Value::real(1.0));
    root.appendEntry(QStringLiteral("neg"), Value::integer(-42));
    // The largest unsigned 64-bit number, 2^64 - 1, does not fit a signed integer and needs the
    // unsigned kind.
    root.appendEntry(QStringLiteral("huge"), Value::unsignedInteger(18446744073709551615ull));
    root.appendEntry(QStringLiteral("text"), Value::string(QStringLiteral("Café مرحبا")));
    root.appendEntry(QStringLiteral("mutable"),
                     Value::string(QStringLiteral("m"), QStringLiteral("NSMutableString")));
    root.appendEntry(QStringLiteral("bytes"), Value::data(QByteArray("\x00\xff", 2)));
    root.appendEntry(QStringLiteral("when"), Value::date(789012345.25));
    root.appendEntry(QStringLiteral("nothing"), Value());
    root.appendEntry(QStringLiteral("list"),
                     Value::array({Value::string(QStringLiteral("a")), Value::integer(0)}));
    root.appendEntry(QStringLiteral("note"), note);
    return root;
}

TEST(ArchiveCodec, RoundTripKeepsKindsOrderAndSharing)
{
    const Value root = sampleGraph();
    QString error;
    const auto back = decodeKeyedArchive(encodeKeyedArchive(root), ClassPolicy::project(), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, root);

    // The joined key list states the expected order outright, whatever the comparison above takes
    // into account.
    QStringList order;
    for (const auto &e : back->entries())
        order << e.first;
    EXPECT_EQ(order.join(','),
              QStringLiteral("zeta,alpha,mid,neg,huge,text,mutable,bytes,when,nothing,list,note"));
    EXPECT_TRUE(back->value(QStringLiteral("zeta")).isBool());
    EXPECT_TRUE(back->value(QStringLiteral("alpha")).isInteger());
    EXPECT_TRUE(back->value(QStringLiteral("mid")).isReal());
    EXPECT_TRUE(back->value(QStringLiteral("huge")).isUnsigned64());
    EXPECT_EQ(back->value(QStringLiteral("mutable")).className(), QStringLiteral("NSMutableString"));

    // One attribute dictionary referenced by both runs stays one object.
    const Value runs = back->value(QStringLiteral("note")).value(QStringLiteral("NSAttributes")).deref();
    ASSERT_EQ(runs.size(), 2);
    // Compares identity, not content: two equal copies would not be enough here.
    EXPECT_TRUE(runs.at(0).sameNode(runs.at(1)));
    EXPECT_EQ(attributedStringText(back->value(QStringLiteral("note"))), QStringLiteral("naïve ☕ 🎉 שלום"));
}

TEST(ArchiveCodec, JsonDumpKeepsOrderAndNumberForms)
{
    const QByteArray json = toOrderedJson(sampleGraph(), false);
    // One prefix checks key order and number forms together: the real 1.0 keeps its fraction so
    // that it differs from the integer 1, and the 64-bit number keeps its full digits.
    EXPECT_TRUE(
        json.startsWith("{\"zeta\":true,\"alpha\":1,\"mid\":1.0,\"neg\":-42,\"huge\":18446744073709551615,"));
    // Base64 of the two bytes 00 FF: the bit groups 0, 15 and 60 give A, P and 8, and one = pads
    // the rest.
    EXPECT_TRUE(json.contains("\"bytes\":{\"$data\":\"AP8=\"}"));
    EXPECT_TRUE(json.contains("\"when\":{\"$date\":789012345.25}"));
    EXPECT_TRUE(json.contains("\"nothing\":null"));
    EXPECT_TRUE(json.contains("\"note\":{\"$class\":\"NSAttributedString\",\"NSString\":"));
}

// Class policies: each reader refuses the classes it does not allow.
TEST(ArchiveCodec, ClassPoliciesRefuseWhatTheyDoNotAllow)
{
    Value colour = Value::object(QStringLiteral("NSColor"), {}, true);
    colour.appendEntry(QStringLiteral("NSColorSpace"), Value::integer(1));
    Value withColour = Value::dictionary();
    withColour.appendEntry(QStringLiteral("c"), colour);
    Value withNumber = Value::array({Value::integer(3)});
    Value foreign = Value::array({Value::object(QStringLiteral("NSTask"), {}, true)});
    Value page = Value::array({Value::object(QStringLiteral("pageObj"), {}, false)});

    // The colour, number and page trees each appear under one policy that takes them and one that
    // refuses them, so the outcome depends on the policy and not on the tree.
    struct Case
    {
        const char *name;
        Value root;
        ClassPolicy policy;
        bool decodes;
    };
    const Case cases[] = {
        {"colour in a project", withColour, ClassPolicy::project(), true},
        {"colour in a custom section", withColour, ClassPolicy::customSection(), false},
        {"number in an icon font", withNumber, ClassPolicy::iconFont(), false},
        {"number in a project", withNumber, ClassPolicy::project(), true},
        {"unknown class in a project", foreign, ClassPolicy::project(), false},
        {"page record in a custom section", page, ClassPolicy::customSection(), false},
        {"page record in a project", page, ClassPolicy::project(), true},
    };
    for (const Case &c : cases) {
        // A fresh string for each row, so that a message left by an earlier refusal cannot satisfy
        // the check below.
        QString error;
        const bool ok = decodeKeyedArchive(encodeKeyedArchive(c.root), c.policy, &error).has_value();
        EXPECT_EQ(ok, c.decodes) << c.name;
        if (!c.decodes) {
            EXPECT_FALSE(error.isEmpty()) << c.name;
        }
    }
    // Inside an allowed opaque object anything goes: its fonts and colours are its own.
    Value note = Value::object(QStringLiteral("NSAttributedString"), {}, true);
    // The same colour tree that customSection() refuses in the table, now reached through the
    // attributed string.
    note.appendEntry(QStringLiteral("NSAttributes"), Value::uid(withColour));
    QString error;
    EXPECT_TRUE(
        decodeKeyedArchive(encodeKeyedArchive(Value::array({note})), ClassPolicy::customSection(), &error))
        << error.toStdString();
}

// Hand-made archives: $objects built object by object.
struct Hostile
{
    // The add calls return the writer's own references, a different numbering from the UIDs used
    // inside the archive.
    BinaryPlistWriter w;
    // Writer references in $objects order: the position in this vector is the object's UID, so the
    // order of pushes decides what a UID points to.
    std::vector<quint32> objects;
    // Pushes the class description as an object of its own, using up one UID, and returns a writer
    // reference to a UID value that points to it. After "$null" at 0 the class gets UID 1 and the
    // next object pushed gets 2.
    quint32 classRef(const char *name)
    {
        const quint32 names =
            w.addArray({w.addString(QLatin1String(name)), w.addString(QStringLiteral("NSObject"))});
        objects.push_back(w.addDictionary(
            {w.addString(QStringLiteral("$classes")), w.addString(QStringLiteral("$classname"))},
            {names, w.addString(QLatin1String(name))}));
        return w.addUid(objects.size() - 1);
    }
    // Only builds the array; the caller pushes the result and so gives it its UID. The UIDs are
    // not checked, which lets an array point forward, at itself or past the end.
    quint32 arrayOf(std::vector<quint64> uids, quint32 cls)
    {
        std::vector<quint32> refs;
        for (quint64 u : uids)
            refs.push_back(w.addUid(u));
        return w.addDictionary(
            {w.addString(QStringLiteral("NS.objects")), w.addString(QStringLiteral("$class"))},
            {w.addArray(refs), cls});
    }
    // Call this last: the object list is written here, and objects pushed later would not be in
    // it. rootUid is a position in that list.
    QByteArray finish(quint64 rootUid)
    {
        const quint32 list = w.addArray(objects);
        const quint32 top = w.addDictionary({w.addString(QStringLiteral("root"))}, {w.addUid(rootUid)});
        const quint32 dict = w.addDictionary(
            {w.addString(QStringLiteral("$archiver")), w.addString(QStringLiteral("$top")),
             w.addString(QStringLiteral("$objects")), w.addString(QStringLiteral("$version"))},
            {w.addString(QStringLiteral("NSKeyedArchiver")), top, list, w.addInteger(100000)});
        return w.finish(dict);
    }
};

QByteArray deepArchive(int depth)
{
    Hostile h;
    h.objects.push_back(h.w.addString(QStringLiteral("$null")));
    const quint32 cls = h.classRef("NSArray"); // UID 1
    // Before the push, size() is the UID the new array will get, so size() + 1 is the object after
    // it. The first array is UID 2 and points to 3; the last one points to the leaf pushed after
    // the loop.
    for (int i = 0; i < depth; ++i)
        h.objects.push_back(h.arrayOf({quint64(h.objects.size() + 1)}, cls));
    h.objects.push_back(h.w.addString(QStringLiteral("leaf")));
    return h.finish(2);
}

// Each array holds the next one twice: tiny file, 2^40 values when expanded.
QByteArray doublingArchive(int depth)
{
    Hostile h;
    h.objects.push_back(h.w.addString(QStringLiteral("$null")));
    const quint32 cls = h.classRef("NSArray");
    for (int i = 0; i < depth; ++i) {
        // Taken before the push, as in deepArchive, so it names the object that follows this
        // array.
        const quint64 next = h.objects.size() + 1;
        h.objects.push_back(h.arrayOf({next, next}, cls));
    }
    // Stored once, yet at depth 40 it is reached along 2^40 paths. The file then holds only 43
    // objects: "$null", the class, 40 arrays and this block.
    h.objects.push_back(h.w.addData(QByteArray(1024, 'x')));
    return h.finish(2);
}

QByteArray cycleArchive()
{
    Hostile h;
    h.objects.push_back(h.w.addString(QStringLiteral("$null")));
    const quint32 cls = h.classRef("NSArray");
    h.objects.push_back(h.arrayOf({3}, cls)); // 2 -> 3 -> 2
    h.objects.push_back(h.arrayOf({2}, cls));
    return h.finish(2);
}

QByteArray outOfRangeArchive()
{
    Hostile h;
    h.objects.push_back(h.w.addString(QStringLiteral("$null")));
    const quint32 cls = h.classRef("NSArray");
    // The list has just three objects, UIDs 0 to 2, so this reference points far past its end.
    h.objects.push_back(h.arrayOf({999999}, cls));
    return h.finish(2);
}

// An opaque object whose inline field nests plain property-list arrays.
QByteArray deepInlineArchive(int depth, bool doubling)
{
    Hostile h;
    h.objects.push_back(h.w.addString(QStringLiteral("$null")));
    const quint32 cls = h.classRef("NSImage");
    quint32 inner = h.w.addString(QStringLiteral("x"));
    // Builds from the inside out with direct plist references instead of UIDs, so the nested
    // arrays are not entries of $objects and a limit on UID steps alone would miss them. With
    // doubling, 64 levels stand for 2^64 copies of "x".
    for (int i = 0; i < depth; ++i)
        inner = doubling ? h.w.addArray({inner, inner}) : h.w.addArray({inner});
    h.objects.push_back(h.w.addDictionary(
        {h.w.addString(QStringLiteral("NSReps")), h.w.addString(QStringLiteral("$class"))}, {inner, cls}));
    return h.finish(2);
}

QByteArray selfContainingInlineArchive()
{
    Hostile h;
    h.objects.push_back(h.w.addString(QStringLiteral("$null")));
    const quint32 cls = h.classRef("NSImage");
    // The reference has to exist before the array that contains it, so it is reserved first and
    // then filled with an array whose only element is itself.
    const quint32 loop = h.w.reserve();
    h.w.addArray({loop}, loop);
    h.objects.push_back(h.w.addDictionary(
        {h.w.addString(QStringLiteral("NSReps")), h.w.addString(QStringLiteral("$class"))}, {loop, cls}));
    return h.finish(2);
}

TEST(ArchiveCodec, HostileArchivesGiveCleanErrors)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"100,000-deep object nesting", deepArchive(100000)},
        {"UID cycle", cycleArchive()},
        {"UID out of range", outOfRangeArchive()},
        {"100,000-deep inline nesting", deepInlineArchive(100000, false)},
        {"inline array containing itself", selfContainingInlineArchive()},
        {"exponential inline sharing", deepInlineArchive(64, true)},
        {"exponential object sharing", doublingArchive(40)},
        {"not a plist", QByteArray("bplist00 but nothing else")},
        {"empty", QByteArray()},
    };
    for (const Case &c : cases) {
        // The archives were already built with the table, so the time measured covers decoding
        // only.
        QElapsedTimer timer;
        timer.start();
        QString error;
        EXPECT_FALSE(decodeKeyedArchive(c.bytes, ClassPolicy::project(), &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_LT(timer.elapsed(), 20000) << c.name; // a hang fails; real cost is milliseconds
    }
    // Moderate depth is still a valid archive.
    QString error;
    // Built by the same helper as the refused 100,000-deep archive, so it is the depth that gets
    // refused and not the hand-made layout.
    EXPECT_TRUE(decodeKeyedArchive(deepArchive(100), ClassPolicy::project(), &error)) << error.toStdString();
}

TEST(ArchiveCodec, DamagedTrailersAndTruncationsNeverCrash)
{
    const QByteArray good = encodeKeyedArchive(sampleGraph());
    // Every truncation.
    for (int n = 0; n < good.size(); ++n) {
        QString error;
        EXPECT_FALSE(decodeKeyedArchive(good.left(n), ClassPolicy::project(), &error)) << n;
    }
    // Each trailer byte set to extremes: offsets, sizes, counts, top object.
    for (int i = good.size() - 26; i < good.size(); ++i) {
        // In a binary property list these last 26 bytes are two one-byte sizes and three
        // eight-byte numbers: 1 + 1 + 3 * 8.
        for (char v : {char(0x00), char(0x7F), char(0xFF)}) {
            QByteArray bad = good;
            // The new value can equal the old byte and leave the archive intact, so no particular
            // result is expected.
            bad[i] = v;
            QString error;
            decodeKeyedArchive(bad, ClassPolicy::project(), &error); // must return, either way
        }
    }
    // Random byte damage with a fixed seed.
    QRandomGenerator random(1234);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bad = good;
        // bounded(4) gives 0 to 3, hence one to four changed bytes; the same position may be hit
        // twice.
        const int flips = 1 + int(random.bounded(4));
        for (int f = 0; f < flips; ++f)
            bad[int(random.bounded(bad.size()))] = char(random.bounded(256));
        QString error;
        decodeKeyedArchive(bad, ClassPolicy::project(), &error);
    }
}

} // namespace
} // namespace zunds::archive
