// Keyed-archive encoding: the layout the system keyed archiver writes
// (`$version` 100000, `$archiver`, `$top` with `root`, `$objects` with
// `$null` first; plain strings, numbers and data as raw objects, everything
// else as a dictionary with a `$class` reference).
#include "model/archive/bplistwriter.h"
#include "model/archive/keyedarchive.h"

#include <QHash>

namespace zunds::archive {

namespace {

// Gives the `$classes` list for a class name, most derived class first. A name outside the table
// gets itself and NSObject, so a class with a longer ancestry needs its chain passed to classRef()
// instead.
QStringList chainFor(const QString &name)
{
    static const QHash<QString, QStringList> chains = {
        {QStringLiteral("NSArray"), {QStringLiteral("NSArray"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSMutableArray"),
         {QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSDictionary"), {QStringLiteral("NSDictionary"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSMutableDictionary"),
         {QStringLiteral("NSMutableDictionary"), QStringLiteral("NSDictionary"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSString"), {QStringLiteral("NSString"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSMutableString"),
         {QStringLiteral("NSMutableString"), QStringLiteral("NSString"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSData"), {QStringLiteral("NSData"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSMutableData"),
         {QStringLiteral("NSMutableData"), QStringLiteral("NSData"), QStringLiteral("NSObject")}},
        {QStringLiteral("NSDate"), {QStringLiteral("NSDate"), QStringLiteral("NSObject")}},
    };
    auto it = chains.constFind(name);
    return it != chains.constEnd() ? it.value() : QStringList{name, QStringLiteral("NSObject")};
}

// Builds one archive. encodeObject() gives each value a UID, its position in m_objects, while the
// writer returns separate 32-bit indices for plist objects; the two kinds of number must not be
// mixed. Plain strings are shared by text, classes by name and other values by identity. An
// instance holds one writer and serves one run().
class Encoder
{
public:
    Encoder()
    {
        m_kClass = m_w.addString(QStringLiteral("$class"));
        // `$null` has to be the first entry, because encodeObject() returns UID 0 for null.
        m_objects.push_back(m_w.addString(QStringLiteral("$null")));
    }

    QByteArray run(const Value &root)
    {
        // Must come first: encoding fills m_objects, and the array written next is made from what
        // it then holds. A non-null root gets UID 1, since 0 is taken.
        const quint64 rootUid = encodeObject(root);
        const quint32 objects = m_w.addArray(m_objects);
        const quint32 top = m_w.addDictionary({m_w.addString(QStringLiteral("root"))}, {m_w.addUid(rootUid)});
        const quint32 dict = m_w.addDictionary(
            {m_w.addString(QStringLiteral("$version")), m_w.addString(QStringLiteral("$archiver")),
             m_w.addString(QStringLiteral("$top")), m_w.addString(QStringLiteral("$objects"))},
            {m_w.addInteger(100000), m_w.addString(QStringLiteral("NSKeyedArchiver")), top, objects});
        return m_w.finish(dict);
    }

private:
    // Reserves a UID before its content is known, so a parent is numbered ahead of its newly met
    // children. The placeholder must be replaced before run() writes the list.
    quint64 newSlot()
    {
        m_objects.push_back(BinaryPlistWriter::none);
        return m_objects.size() - 1;
    }

    // Returns the UID of a class description, adding it at first use. The cache is keyed by name
    // alone, so the chain given first for a name is the one written.
    quint64 classUid(const QString &name, const QStringList &chain)
    {
        auto it = m_classUids.constFind(name);
        if (it != m_classUids.constEnd())
            return it.value();
        std::vector<quint32> names;
        for (const QString &c : chain)
            names.push_back(m_w.addString(c));
        const quint32 list = m_w.addArray(std::move(names));
        const quint32 dict = m_w.addDictionary(
            {m_w.addString(QStringLiteral("$classes")), m_w.addString(QStringLiteral("$classname"))},
            {list, m_w.addString(name)});
        m_objects.push_back(dict);
        const quint64 uid = m_objects.size() - 1;
        m_classUids.insert(name, uid);
        return uid;
    }

    // An empty `chain` means the default from chainFor().
    quint32 classRef(const QString &name, const QStringList &chain = {})
    {
        return m_w.addUid(classUid(name, chain.isEmpty() ? chainFor(name) : chain));
    }

    // Writes a scalar straight into the plist without giving it a UID. Kinds without a case, null
    // among them, become a plist null.
    quint32 inlineScalar(const Value &v)
    {
        switch (v.kind()) {
        case Kind::Bool:
            return m_w.addBool(v.toBool());
        case Kind::Integer:
            return v.isUnsigned64() ? m_w.addUnsigned(v.toUnsigned()) : m_w.addInteger(v.toInteger());
        case Kind::Real:
            return m_w.addReal(v.toReal());
        case Kind::String:
            return m_w.addString(v.toString());
        case Kind::Data:
            return m_w.addData(v.toData());
        case Kind::Date:
            return m_w.addDate(v.toDate());
        default:
            return m_w.addNull();
        }
    }

    // A value stored inside an opaque object's dictionary, as it was read.
    quint32 encodeInline(const Value &v)
    {
        switch (v.kind()) {
        // The target goes through the identity lookup of encodeObject(), so two wrappers around
        // one value produce the same UID.
        case Kind::Uid:
            return m_w.addUid(encodeObject(v.target()));
        case Kind::Array: {
            std::vector<quint32> items;
            items.reserve(v.items().size());
            for (const Value &item : v.items())
                items.push_back(encodeInline(item));
            return m_w.addArray(std::move(items));
        }
        case Kind::Dictionary: {
            std::vector<quint32> keys, values;
            for (const auto &e : v.entries()) {
                keys.push_back(m_w.addString(e.first));
                values.push_back(encodeInline(e.second));
            }
            return m_w.addDictionary(std::move(keys), std::move(values));
        }
        case Kind::Object:
            // An object placed inline by a builder: archive it as a reference.
            return m_w.addUid(encodeObject(v));
        default:
            return inlineScalar(v);
        }
    }

    // Plain strings are immutable, so equal ones are archived once.
    quint64 stringUid(const QString &s)
    {
        auto it = m_stringUids.constFind(s);
        if (it != m_stringUids.constEnd())
            return it.value();
        const quint64 uid = newSlot();
        m_stringUids.insert(s, uid);
        m_objects[uid] = m_w.addString(s);
        return uid;
    }

    // Returns the UID of a value, archiving it at first sight. Values other than plain strings are
    // matched by identity, not content, so two equal arrays built separately stay two objects.
    quint64 encodeObject(const Value &value)
    {
        const Value &v = value.deref();
        if (v.isNull())
            return 0;
        const bool plainString =
            v.isString() && (v.className().isEmpty() || v.className() == QLatin1String("NSString"));
        if (plainString)
            return stringUid(v.toString());
        auto found = m_nodeUids.constFind(v.identity());
        if (found != m_nodeUids.constEnd())
            return found.value();
        const quint64 uid = newSlot();
        // Registered before the children are encoded, so a value met again inside its own contents
        // resolves to this UID instead of recursing without end.
        m_nodeUids.insert(v.identity(), uid);
        // Keep the node alive while its address serves as its identity.
        m_keep.push_back(v);

        quint32 ref = BinaryPlistWriter::none;
        switch (v.kind()) {
        case Kind::Null:
        case Kind::Uid:
            break;
        case Kind::Bool:
        case Kind::Integer:
        case Kind::Real:
            ref = inlineScalar(v);
            break;
        // Strings of other classes come here, NSMutableString for example. Separate ones keep
        // their own objects even when the text is equal.
        case Kind::String: {
            const quint32 text = m_w.addString(v.toString());
            ref = m_w.addDictionary({m_w.addString(QStringLiteral("NS.string")), m_kClass},
                                    {text, classRef(v.className())});
            break;
        }
        case Kind::Data:
            if (v.className().isEmpty() || v.className() == QLatin1String("NSData")) {
                ref = m_w.addData(v.toData());
            } else {
                const quint32 bytes = m_w.addData(v.toData());
                ref = m_w.addDictionary({m_w.addString(QStringLiteral("NS.data")), m_kClass},
                                        {bytes, classRef(v.className())});
            }
            break;
        // A date object stores its time as a real under NS.time, unlike inlineScalar(), which
        // writes a plist date.
        case Kind::Date: {
            const quint32 time = m_w.addReal(v.toDate());
            ref = m_w.addDictionary({m_w.addString(QStringLiteral("NS.time")), m_kClass},
                                    {time, classRef(QStringLiteral("NSDate"))});
            break;
        }
        case Kind::Array: {
            std::vector<quint32> items;
            items.reserve(v.items().size());
            for (const Value &item : v.items())
                items.push_back(m_w.addUid(encodeObject(item)));
            const quint32 list = m_w.addArray(std::move(items));
            const QString name = v.className().isEmpty() ? QStringLiteral("NSArray") : v.className();
            ref = m_w.addDictionary({m_w.addString(QStringLiteral("NS.objects")), m_kClass},
                                    {list, classRef(name)});
            break;
        }
        case Kind::Dictionary: {
            std::vector<quint32> keys, values;
            keys.reserve(v.entries().size());
            values.reserve(v.entries().size());
            // All keys are numbered before the first value. For a root {a: x, b: y} of plain
            // strings, the dictionary is UID 1, a and b are 2 and 3, x and y are 4 and 5, and the
            // class description is 6.
            for (const auto &e : v.entries())
                keys.push_back(m_w.addUid(stringUid(e.first)));
            for (const auto &e : v.entries())
                values.push_back(m_w.addUid(encodeObject(e.second)));
            const quint32 keyList = m_w.addArray(std::move(keys));
            const quint32 valueList = m_w.addArray(std::move(values));
            const QString name = v.className().isEmpty() ? QStringLiteral("NSDictionary") : v.className();
            ref = m_w.addDictionary({m_w.addString(QStringLiteral("NS.keys")),
                                     m_w.addString(QStringLiteral("NS.objects")), m_kClass},
                                    {keyList, valueList, classRef(name)});
            break;
        }
        case Kind::Object: {
            std::vector<quint32> keys, values;
            keys.reserve(v.entries().size() + 1);
            values.reserve(v.entries().size() + 1);
            for (const auto &e : v.entries()) {
                keys.push_back(m_w.addString(e.first));
                // An opaque object gets its fields back in the form they were read, scalars in
                // place and references as UIDs. Other objects refer to each field by UID, so an
                // integer field takes a slot in `$objects`.
                values.push_back(v.isOpaque() ? encodeInline(e.second) : m_w.addUid(encodeObject(e.second)));
            }
            keys.push_back(m_kClass);
            values.push_back(classRef(v.className(), v.classes()));
            ref = m_w.addDictionary(std::move(keys), std::move(values));
            break;
        }
        }
        // Assigned by index at the end, because the recursion above may have grown m_objects and
        // moved its storage. The Null and Uid kinds leave `ref` unset and get a `$null` string, so
        // no placeholder remains.
        m_objects[uid] = ref == BinaryPlistWriter::none ? m_w.addString(QStringLiteral("$null")) : ref;
        return uid;
    }

    BinaryPlistWriter m_w;
    // Indexed by UID; the elements are the writer's object indices.
    std::vector<quint32> m_objects;
    QHash<const void *, quint64> m_nodeUids;
    QHash<QString, quint64> m_stringUids;
    QHash<QString, quint64> m_classUids;
    std::vector<Value> m_keep;
    // Index of one `$class` string, reused as a key in each object dictionary.
    quint32 m_kClass = 0;
};

} // namespace

// Uses a fresh Encoder for each call, so no UIDs or writer indices carry over between archives.
QByteArray encodeKeyedArchive(const Value &root)
{
    Encoder encoder;
    return encoder.run(root);
}

} // namespace zunds::archive
