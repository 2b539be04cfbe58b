// Keyed-archive decoding: walks `$objects` from `$top`/`root` with a depth
// limit, a cycle check and a budget for inline values, applying the reader's
// class policy to every object reached through modelled values.
#include "model/archive/bplistreader.h"
#include "model/archive/keyedarchive.h"

#include <QHash>

namespace zunds::archive {

namespace {

using Type = BinaryPlist::Type;

struct ClassInfo
{
    QString name;
    // Chain of class names from `$classes`. When that list is absent or empty, classInfo() puts
    // the class's own name here, so there is at least one entry.
    QStringList classes;
};

// Progress of one UID in one mode. decodeObject() sets Busy before going into a dictionary, so
// meeting Busy again means the object is its own ancestor; a failed decode goes back to None.
enum class State : quint8
{
    None,
    Busy,
    Done
};

// Turns one parsed plist into a Value graph. run() checks the envelope and fills the tables, after
// which decodeObject() and decodeClassObject() call each other along UIDs and decodeInline()
// handles values stored in place. The plist, policy and limits are held by reference and must
// outlive the decoder. The counters and tables are not reset, so one instance serves one run.
class Decoder
{
public:
    Decoder(const BinaryPlist &plist, const ClassPolicy &policy, const DecodeLimits &limits)
        : m_bp(plist), m_policy(policy), m_limits(limits)
    {
    }

    bool run(Value *root);
    QString error() const { return m_error; }

private:
    struct Slot
    {
        State state = State::None;
        Value value;
    };

    // Keeps the first message and returns false, so callers can write `return fail(...)`. Since
    // the innermost failure is reported first, a caller may add a general text without hiding it:
    // a missing NS.data field is reported as missing, not as a damaged data object.
    bool fail(const QString &text)
    {
        if (m_error.isEmpty())
            m_error = text;
        return false;
    }
    bool decodeObject(quint64 uid, bool checked, int depth, Value *out);
    bool decodeClassObject(quint64 uid, quint64 obj, bool checked, int depth, Value *out);
    bool decodeInline(quint64 obj, bool checked, int depth, Value *out);
    bool classInfo(quint64 obj, const ClassInfo **out);
    bool uidList(quint64 obj, const char *key, std::vector<quint64> *out);
    bool inlineField(quint64 obj, const char *key, quint64 *out);

    const BinaryPlist &m_bp;
    const ClassPolicy &m_policy;
    const DecodeLimits &m_limits;
    QString m_error;
    std::vector<quint64> m_objects;      // plist object of each UID
    // An object first reached beneath an opaque class has not passed the policy, so that result
    // must not answer a later checked request. Such an object is decoded once in each mode.
    std::vector<Slot> m_checked, m_free; // decoded objects per mode
    QHash<quint64, ClassInfo> m_classes; // by UID
    // Runs over the whole decode and counts visits, so a container visited twice counts twice,
    // with its contents.
    quint64 m_inlineCount = 0;
    QHash<const void *, quint64> m_expanded; // containers and objects: their size when fully expanded
    QHash<quint64, Value> m_inlineLeaves;    // strings and data met inline, made once

    // Anything without a recorded size counts as 1. A container must therefore be recorded by
    // noteExpanded() before its parent is summed.
    quint64 expandedSize(const Value &v) const
    {
        const Value &t = v.deref();
        return t.identity() ? m_expanded.value(t.identity(), 1) : 1;
    }
    // Records a container's expanded size; refuses graphs whose sharing
    // multiplies it beyond the limit.
    bool noteExpanded(const Value &v)
    {
        // The container itself counts 1, then each child adds its full size each time it occurs.
        // If A holds three integers its size is 4; an array holding A twice has 1 + 4 + 4 = 9,
        // although A was decoded once.
        quint64 total = 1;
        for (const Value &item : v.items())
            total += expandedSize(item);
        for (const auto &e : v.entries())
            total += expandedSize(e.second);
        if (total > m_limits.maxExpandedValues)
            return fail(QStringLiteral("The archive repeats its objects too often to be read safely."));
        m_expanded.insert(v.identity(), total);
        return true;
    }
};

// Checks the envelope before any object is decoded, then starts at the root UID in checked mode at
// depth 0. The range of the root UID is left to decodeObject().
bool Decoder::run(Value *root)
{
    const quint64 top = m_bp.topObject();
    if (m_bp.type(top) != Type::Dictionary)
        return fail(QStringLiteral("The archive's top level is not a dictionary."));
    // dictFind() reports a missing key as objectCount(), one past the last index, so each result
    // has to be compared with it before it is used as an object.
    const quint64 none = m_bp.objectCount();
    const quint64 archiver = m_bp.dictFind(top, "$archiver");
    if (archiver == none || !m_bp.stringEquals(archiver, "NSKeyedArchiver"))
        return fail(QStringLiteral("The file is not a keyed archive."));
    const quint64 version = m_bp.dictFind(top, "$version");
    if (version != none && m_bp.type(version) != Type::Integer)
        return fail(QStringLiteral("The archive version is damaged."));
    const quint64 objects = m_bp.dictFind(top, "$objects");
    if (objects == none || m_bp.type(objects) != Type::Array)
        return fail(QStringLiteral("The archive has no object list."));
    const quint64 topDict = m_bp.dictFind(top, "$top");
    if (topDict == none || m_bp.type(topDict) != Type::Dictionary)
        return fail(QStringLiteral("The archive has no top object."));
    const quint64 rootRef = m_bp.dictFind(topDict, "root");
    if (rootRef == none || m_bp.type(rootRef) != Type::Uid)
        return fail(QStringLiteral("The archive has no root object."));

    // UIDs are positions in `$objects`, not plist object numbers. If `$objects` lists plist
    // objects 7, 3 and 9, UID 1 means plist object 3.
    const quint64 count = m_bp.count(objects);
    m_objects.resize(count);
    for (quint64 i = 0; i < count; ++i)
        m_objects[i] = m_bp.arrayItem(objects, i);
    // Both tables get their full size here and are not resized later, so slots stay at the same
    // address during the recursion.
    m_checked.resize(count);
    m_free.resize(count);
    return decodeObject(m_bp.uidValue(rootRef), true, 0, root);
}

// Resolves a UID to a Value, testing in order: range, finished result, cycle, depth. A finished
// object is returned from its slot, so shared references lead to one decode per mode. With
// `checked` set, raw values are tested with allowsValue() here, while dictionaries have their
// class tested in decodeClassObject().
bool Decoder::decodeObject(quint64 uid, bool checked, int depth, Value *out)
{
    if (uid >= m_objects.size())
        return fail(QStringLiteral("The archive refers to object %1, which does not exist.").arg(uid));
    Slot &slot = (checked ? m_checked : m_free)[uid];
    if (slot.state == State::Done) {
        *out = slot.value;
        return true;
    }
    if (slot.state == State::Busy)
        return fail(QStringLiteral("The archive's object %1 contains itself.").arg(uid));
    if (depth > m_limits.maxDepth)
        return fail(QStringLiteral("The archive is nested too deeply."));

    const quint64 obj = m_objects[uid];
    Value v;
    switch (m_bp.type(obj)) {
    case Type::AsciiString:
    case Type::Utf16String:
        // Leaves `v` as the default null Value, which in checked mode still goes through
        // allowsValue() below.
        if (m_bp.stringEquals(obj, "$null"))
            break;
        v = Value::string(m_bp.stringValue(obj));
        break;
    case Type::Bool:
        v = Value::boolean(m_bp.boolValue(obj));
        break;
    case Type::Integer: {
        bool isUnsigned = false;
        const qint64 n = m_bp.integerValue(obj, &isUnsigned);
        // If the flag is set, the same 64 bits are read as unsigned: -1 becomes
        // 18446744073709551615.
        v = isUnsigned ? Value::unsignedInteger(quint64(n)) : Value::integer(n);
        break;
    }
    case Type::Real:
        v = Value::real(m_bp.realValue(obj));
        break;
    case Type::Data:
        v = Value::data(m_bp.dataValue(obj));
        break;
    case Type::Dictionary: {
        // Raw values refer to nothing else, so dictionaries are the one type that needs the Busy
        // mark. It must be set before the call, since the call may come back to this UID.
        slot.state = State::Busy;
        const bool ok = decodeClassObject(uid, obj, checked, depth, &v);
        // `slot` may not be used across the recursion: the vectors do not
        // move, but keep the access explicit.
        Slot &again = (checked ? m_checked : m_free)[uid];
        if (!ok) {
            again.state = State::None;
            return false;
        }
        again.state = State::Done;
        again.value = v;
        *out = v;
        return true;
    }
    // Some types are valid in a plist but not as an entry of `$objects` here: a bare array, set,
    // date, null or UID ends the decode.
    default:
        return fail(QStringLiteral("The archive's object %1 has an unexpected type.").arg(uid));
    }
    if (checked && !m_policy.allowsValue(v))
        return fail(QStringLiteral("The archive holds a value of a kind this file may not contain."));
    slot.state = State::Done;
    slot.value = v;
    *out = v;
    return true;
}

// Finds the class description behind `$class`, using the cache if that class UID was seen before.
// The returned pointer refers to an element of m_classes, and a later insertion can move it, so
// callers must finish with it before decoding anything else.
bool Decoder::classInfo(quint64 obj, const ClassInfo **out)
{
    const quint64 none = m_bp.objectCount();
    const quint64 classRef = m_bp.dictFind(obj, "$class");
    if (classRef == none || m_bp.type(classRef) != Type::Uid)
        return fail(QStringLiteral("An archived object has no class."));
    const quint64 uid = m_bp.uidValue(classRef);
    auto it = m_classes.constFind(uid);
    if (it != m_classes.constEnd()) {
        *out = &it.value();
        return true;
    }
    if (uid >= m_objects.size())
        return fail(QStringLiteral("The archive refers to object %1, which does not exist.").arg(uid));
    const quint64 cls = m_objects[uid];
    if (m_bp.type(cls) != Type::Dictionary)
        return fail(QStringLiteral("An archived class description is damaged."));
    const quint64 name = m_bp.dictFind(cls, "$classname");
    if (name == none || !m_bp.isString(name))
        return fail(QStringLiteral("An archived class has no name."));
    ClassInfo info;
    info.name = m_bp.stringValue(name);
    const quint64 chain = m_bp.dictFind(cls, "$classes");
    if (chain != none && m_bp.type(chain) == Type::Array) {
        for (quint64 i = 0; i < m_bp.count(chain); ++i) {
            const quint64 item = m_bp.arrayItem(chain, i);
            if (!m_bp.isString(item))
                return fail(QStringLiteral("An archived class description is damaged."));
            info.classes.append(m_bp.stringValue(item));
        }
    }
    if (info.classes.isEmpty())
        info.classes = {info.name};
    *out = &m_classes.insert(uid, info).value();
    return true;
}

// Reads a collection's list of references without decoding them. One item that is not a UID fails
// the whole collection; an empty list is valid.
bool Decoder::uidList(quint64 obj, const char *key, std::vector<quint64> *out)
{
    const quint64 list = m_bp.dictFind(obj, key);
    if (list == m_bp.objectCount() || m_bp.type(list) != Type::Array)
        return fail(QStringLiteral("An archived collection lacks its %1 list.").arg(QLatin1String(key)));
    const quint64 n = m_bp.count(list);
    out->resize(n);
    for (quint64 i = 0; i < n; ++i) {
        const quint64 item = m_bp.arrayItem(list, i);
        if (m_bp.type(item) != Type::Uid)
            return fail(QStringLiteral("An archived collection holds a damaged reference."));
        (*out)[i] = m_bp.uidValue(item);
    }
    return true;
}

// Finds a field and follows at most one reference. The result may be of any type, so callers check
// the type themselves before reading it.
bool Decoder::inlineField(quint64 obj, const char *key, quint64 *out)
{
    *out = m_bp.dictFind(obj, key);
    if (*out == m_bp.objectCount())
        return fail(QStringLiteral("An archived object lacks its %1 field.").arg(QLatin1String(key)));
    // A field may also be stored as a reference to the object list.
    if (m_bp.type(*out) == Type::Uid) {
        const quint64 uid = m_bp.uidValue(*out);
        if (uid >= m_objects.size())
            return fail(QStringLiteral("The archive refers to object %1, which does not exist.").arg(uid));
        *out = m_objects[uid];
    }
    return true;
}

// Decodes a `$objects` dictionary by its class name. Arrays, dictionaries, strings, data and dates
// become native values; other classes become objects with named fields. The class is tested
// against the policy before its contents are decoded. `info` and `name` are last used before the
// first recursive call, which may grow the class cache.
bool Decoder::decodeClassObject(quint64 uid, quint64 obj, bool checked, int depth, Value *out)
{
    Q_UNUSED(uid);
    const ClassInfo *info = nullptr;
    if (!classInfo(obj, &info))
        return false;
    const QString &name = info->name;
    if (checked && !m_policy.allowsClass(name))
        return fail(
            QStringLiteral("The archive holds an object of class %1, which this file may not contain.")
                .arg(name));

    const bool mutableVariant = name.startsWith(QLatin1String("NSMutable"));
    // Holds the class name for mutable collections and is empty for the plain ones, whose class
    // the encoder fills in by default. A mutable array thus goes back out as NSMutableArray.
    const QString keepName = mutableVariant ? name : QString();

    if (name == QLatin1String("NSDictionary") || name == QLatin1String("NSMutableDictionary")) {
        std::vector<quint64> keys, values;
        if (!uidList(obj, "NS.keys", &keys) || !uidList(obj, "NS.objects", &values))
            return false;
        if (keys.size() != values.size())
            return fail(QStringLiteral("An archived dictionary does not have as many keys as values."));
        Entries entries;
        entries.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            Value key, value;
            if (!decodeObject(keys[i], checked, depth + 1, &key))
                return false;
            if (!key.isString())
                return fail(QStringLiteral("An archived dictionary has a key that is not a string."));
            if (!decodeObject(values[i], checked, depth + 1, &value))
                return false;
            entries.emplace_back(key.toString(), std::move(value));
        }
        *out = Value::dictionary(std::move(entries), keepName);
        return noteExpanded(*out);
    }
    if (name == QLatin1String("NSArray") || name == QLatin1String("NSMutableArray")) {
        std::vector<quint64> items;
        if (!uidList(obj, "NS.objects", &items))
            return false;
        std::vector<Value> values(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (!decodeObject(items[i], checked, depth + 1, &values[i]))
                return false;
        }
        *out = Value::array(std::move(values), keepName);
        return noteExpanded(*out);
    }
    if (name == QLatin1String("NSString") || name == QLatin1String("NSMutableString")) {
        quint64 field = 0;
        // NS.bytes is read as UTF-8, and then only if NS.string is missing; with both present,
        // NS.string is used.
        if (m_bp.dictFind(obj, "NS.string") == m_bp.objectCount() &&
            m_bp.dictFind(obj, "NS.bytes") != m_bp.objectCount()) {
            if (!inlineField(obj, "NS.bytes", &field) || m_bp.type(field) != Type::Data)
                return fail(QStringLiteral("An archived string is damaged."));
            *out = Value::string(QString::fromUtf8(m_bp.dataValue(field)), name);
            return true;
        }
        if (!inlineField(obj, "NS.string", &field) || !m_bp.isString(field))
            return fail(QStringLiteral("An archived string is damaged."));
        *out = Value::string(m_bp.stringValue(field), name);
        return true;
    }
    if (name == QLatin1String("NSData") || name == QLatin1String("NSMutableData")) {
        quint64 field = 0;
        if (!inlineField(obj, "NS.data", &field) || m_bp.type(field) != Type::Data)
            return fail(QStringLiteral("An archived data object is damaged."));
        *out = Value::data(m_bp.dataValue(field), name);
        return true;
    }
    if (name == QLatin1String("NSDate")) {
        quint64 field = 0;
        if (!inlineField(obj, "NS.time", &field))
            return false;
        const Type t = m_bp.type(field);
        if (t == Type::Real || t == Type::Date)
            *out = Value::date(m_bp.realValue(field));
        else if (t == Type::Integer)
            *out = Value::date(double(m_bp.integerValue(field)));
        else
            return fail(QStringLiteral("An archived date is damaged."));
        return true;
    }

    // Records hold their field values directly (every field is an object);
    // every other class is kept as it was archived, inline values and
    // references apart, and what it carries is not checked.
    const bool record = checked && m_policy.records.contains(name);
    Value object = Value::object(name, info->classes, !record);
    const quint64 n = m_bp.count(obj);
    object.reserve(int(n));
    for (quint64 i = 0; i < n; ++i) {
        const quint64 keyObj = m_bp.dictKey(obj, i);
        if (!m_bp.isString(keyObj))
            return fail(QStringLiteral("An archived object has a field name that is not a string."));
        if (m_bp.stringEquals(keyObj, "$class"))
            continue;
        const quint64 valueObj = m_bp.dictValue(obj, i);
        Value field;
        // A record's reference is replaced by its target. In an opaque object the reference goes
        // to decodeInline(), which wraps the target with Value::uid(), so the encoder can write a
        // reference again in that place. A record's inline value also goes there, with checking
        // still on.
        if (record && m_bp.type(valueObj) == Type::Uid) {
            if (!decodeObject(m_bp.uidValue(valueObj), true, depth + 1, &field))
                return false;
        } else if (!decodeInline(valueObj, record, depth + 1, &field)) {
            return false;
        }
        object.appendEntry(m_bp.stringValue(keyObj), field);
    }
    *out = object;
    return noteExpanded(object);
}

// Decodes a value stored directly in a field or inside a nested plist container. These containers
// have no Busy mark: one that holds itself is stopped by the depth limit or the value budget.
// `checked` has an effect just where a UID leads back to decodeObject().
bool Decoder::decodeInline(quint64 obj, bool checked, int depth, Value *out)
{
    // Each reference position of the file makes one inline value; more than
    // that means containers are shared, which can multiply without bound.
    if (++m_inlineCount > std::min<quint64>(m_limits.maxInlineValues, m_bp.totalReferences() + 1024))
        return fail(QStringLiteral("The archive holds too many values."));
    if (depth > m_limits.maxDepth)
        return fail(QStringLiteral("The archive is nested too deeply."));
    switch (m_bp.type(obj)) {
    case Type::Null:
        *out = Value();
        return true;
    case Type::Bool:
        *out = Value::boolean(m_bp.boolValue(obj));
        return true;
    case Type::Integer: {
        bool isUnsigned = false;
        const qint64 n = m_bp.integerValue(obj, &isUnsigned);
        *out = isUnsigned ? Value::unsignedInteger(quint64(n)) : Value::integer(n);
        return true;
    }
    case Type::Real:
        *out = Value::real(m_bp.realValue(obj));
        return true;
    case Type::Date:
        *out = Value::date(m_bp.realValue(obj));
        return true;
    case Type::Data:
    case Type::AsciiString:
    case Type::Utf16String: {
        // One object of the file used at many places is made once.
        auto it = m_inlineLeaves.constFind(obj);
        if (it == m_inlineLeaves.constEnd()) {
            const Value leaf = m_bp.type(obj) == Type::Data ? Value::data(m_bp.dataValue(obj))
                                                            : Value::string(m_bp.stringValue(obj));
            it = m_inlineLeaves.insert(obj, leaf);
        }
        *out = it.value();
        return true;
    }
    case Type::Uid: {
        Value target;
        // Going through a UID costs two levels: an opaque object at depth 4 decodes its field at 5
        // and the target at 6.
        if (!decodeObject(m_bp.uidValue(obj), checked, depth + 1, &target))
            return false;
        *out = Value::uid(target);
        return true;
    }
    case Type::Array:
    case Type::Set: {
        const quint64 n = m_bp.count(obj);
        std::vector<Value> items(n);
        for (quint64 i = 0; i < n; ++i) {
            if (!decodeInline(m_bp.arrayItem(obj, i), checked, depth + 1, &items[i]))
                return false;
        }
        *out = Value::array(std::move(items));
        return noteExpanded(*out);
    }
    case Type::Dictionary: {
        const quint64 n = m_bp.count(obj);
        Entries entries;
        entries.reserve(n);
        for (quint64 i = 0; i < n; ++i) {
            const quint64 key = m_bp.dictKey(obj, i);
            if (!m_bp.isString(key))
                return fail(QStringLiteral("An archived dictionary has a key that is not a string."));
            Value value;
            if (!decodeInline(m_bp.dictValue(obj, i), checked, depth + 1, &value))
                return false;
            entries.emplace_back(m_bp.stringValue(key), std::move(value));
        }
        *out = Value::dictionary(std::move(entries));
        return noteExpanded(*out);
    }
    }
    return fail(QStringLiteral("The archive holds a value of an unknown type."));
}

} // namespace

// Parses, then decodes. Either failure returns nullopt and, if `error` is not null, stores the
// reason there; on success `error` is left as it was.
std::optional<Value> decodeKeyedArchive(const QByteArray &bytes, const ClassPolicy &policy, QString *error,
                                        const DecodeLimits &limits)
{
    BinaryPlist plist;
    QString why;
    if (!plist.parse(bytes, &why)) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    Decoder decoder(plist, policy, limits);
    Value root;
    if (!decoder.run(&root)) {
        if (error)
            *error = decoder.error();
        return std::nullopt;
    }
    return root;
}

// Tests the first eight bytes, not validity: a truncated file with the right start is accepted,
// and an empty array gives false.
bool hasBinaryPlistMagic(const QByteArray &bytes)
{
    return bytes.startsWith("bplist00");
}

} // namespace zunds::archive
