/*
 * Implements an implicitly shared value type for archive data. The static makers build a node and
 * set its kind; the readers test that kind and fall back to a zero, empty or null result when it
 * does not fit. Changes go through mutableNode(), which copies a node that other handles share, so
 * a change to one handle leaves the others as they were. Equality and conversion to QVariant look
 * through Uid wrappers first and then recurse into children. A default Value has no node at all
 * and counts as null, so code must check the kind before it touches d.
 */
#include "model/archive/archivevalue.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace zunds::archive {

struct Value::Node
{
    Kind kind = Kind::Null;
    bool flag = false; // Integer: above INT64_MAX; Object: opaque
    // The kind decides which member is live: b for Bool, i for Integer, r for both Real and Date.
    // Reading another member gives no meaningful value.
    union {
        bool b;
        qint64 i;
        double r;
    } scalar{};
    QString text;     // String; class name of containers and objects
    QByteArray bytes; // Data
    QStringList classes;
    std::vector<Value> items; // Array; Uid target in items[0]
    Entries entries;          // Dictionary, Object
    QString className;
};

namespace {
// The getters that return references need an object that outlives the call when the kind does not
// match, hence the static empties here and below.
const std::vector<Value> &emptyItems()
{
    static const std::vector<Value> e;
    return e;
}
const Entries &emptyEntries()
{
    static const Entries e;
    return e;
}
const Value &nullValue()
{
    static const Value v;
    return v;
}
} // namespace

Value Value::boolean(bool v)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Bool;
    n->scalar.b = v;
    return Value(std::move(n));
}

Value Value::integer(qint64 v)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Integer;
    n->scalar.i = v;
    return Value(std::move(n));
}

// Keeps the 64 bits in the signed field and records in flag that they must be read as unsigned.
// 2^63 is stored as INT64_MIN with flag set, while 5 gives the same node contents as integer(5).
Value Value::unsignedInteger(quint64 v)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Integer;
    n->scalar.i = qint64(v);
    n->flag = v > quint64(std::numeric_limits<qint64>::max());
    return Value(std::move(n));
}

Value Value::real(double v)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Real;
    n->scalar.r = v;
    return Value(std::move(n));
}

Value Value::string(const QString &v, const QString &className)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::String;
    n->text = v;
    n->className = className;
    return Value(std::move(n));
}

Value Value::data(const QByteArray &v, const QString &className)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Data;
    n->bytes = v;
    n->className = className;
    return Value(std::move(n));
}

Value Value::date(double secondsSinceReference)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Date;
    n->scalar.r = secondsSinceReference;
    return Value(std::move(n));
}

Value Value::array(const QString &className)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Array;
    n->className = className;
    return Value(std::move(n));
}

Value Value::array(std::vector<Value> items, const QString &className)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Array;
    n->className = className;
    n->items = std::move(items);
    return Value(std::move(n));
}

Value Value::dictionary(const QString &className)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Dictionary;
    n->className = className;
    return Value(std::move(n));
}

Value Value::dictionary(Entries entries, const QString &className)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Dictionary;
    n->className = className;
    n->entries = std::move(entries);
    return Value(std::move(n));
}

Value Value::object(const QString &className, const QStringList &classes, bool opaque)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Object;
    n->className = className;
    // Without a given chain the class is taken to derive directly from NSObject, so classes() is
    // not empty for an object.
    n->classes = classes.isEmpty() ? QStringList{className, QStringLiteral("NSObject")} : classes;
    n->flag = opaque;
    return Value(std::move(n));
}

// Puts the target in items[0]. target() and deref() index that slot without a size check, so a Uid
// node must hold exactly this one item.
Value Value::uid(const Value &target)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Uid;
    n->items.push_back(target);
    return Value(std::move(n));
}

Kind Value::kind() const
{
    return d ? d->kind : Kind::Null;
}

bool Value::isNumber() const
{
    const Kind k = kind();
    return k == Kind::Bool || k == Kind::Integer || k == Kind::Real;
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Bool:
        return d->scalar.b;
    case Kind::Integer:
        return d->scalar.i != 0;
    case Kind::Real:
        return d->scalar.r != 0.0;
    default:
        return false;
    }
}

// An integer flagged as unsigned comes back as its raw bits, thus negative: 2^63 reads as
// INT64_MIN. Call isUnsigned64() first where that matters.
qint64 Value::toInteger() const
{
    switch (kind()) {
    case Kind::Bool:
        return d->scalar.b ? 1 : 0;
    case Kind::Integer:
        return d->scalar.i;
    case Kind::Real: {
        const double r = d->scalar.r;
        // Casting NaN, an infinity or an out-of-range double to qint64 is undefined, so these
        // cases are settled before the cast.
        if (!std::isfinite(r))
            return 0;
        // The limits lie slightly inside the qint64 range of about 9.223e18. A real of 9.21e18
        // therefore saturates to the maximum although it would still fit; -2.7 passes both tests
        // and truncates to -2.
        if (r >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (r <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(r);
    }
    default:
        return 0;
    }
}

bool Value::isUnsigned64() const
{
    return kind() == Kind::Integer && d->flag;
}

// Integers are reinterpreted bit for bit, so -1 gives 2^64 - 1. Reals go through toInteger() and
// therefore stop at INT64_MAX, even for 1e19.
quint64 Value::toUnsigned() const
{
    return kind() == Kind::Integer ? quint64(d->scalar.i) : quint64(toInteger());
}

double Value::toReal() const
{
    switch (kind()) {
    case Kind::Bool:
        return d->scalar.b ? 1.0 : 0.0;
    case Kind::Integer:
        // The flag has to be honoured here, or 2^63 would turn into a negative double.
        return d->flag ? double(quint64(d->scalar.i)) : double(d->scalar.i);
    case Kind::Real:
        return d->scalar.r;
    default:
        return 0.0;
    }
}

QString Value::toString() const
{
    return kind() == Kind::String ? d->text : QString();
}

QByteArray Value::toData() const
{
    return kind() == Kind::Data ? d->bytes : QByteArray();
}

double Value::toDate() const
{
    return kind() == Kind::Date ? d->scalar.r : 0.0;
}

QString Value::className() const
{
    return d ? d->className : QString();
}

void Value::setClassName(const QString &className)
{
    // Comparing first avoids detaching a shared node, and so losing its identity, when the name
    // stays the same. A Value without a node ignores the call.
    if (d && d->className != className)
        mutableNode()->className = className;
}

QStringList Value::classes() const
{
    return kind() == Kind::Object ? d->classes : QStringList();
}

bool Value::isOpaque() const
{
    return kind() == Kind::Object && d->flag;
}

int Value::size() const
{
    switch (kind()) {
    case Kind::Array:
        return int(d->items.size());
    case Kind::Dictionary:
    case Kind::Object:
        return int(d->entries.size());
    default:
        return 0;
    }
}

const std::vector<Value> &Value::items() const
{
    return kind() == Kind::Array ? d->items : emptyItems();
}

const Value &Value::at(int i) const
{
    if (kind() != Kind::Array || i < 0 || size_t(i) >= d->items.size())
        return nullValue();
    return d->items[size_t(i)];
}

// The copy-on-write step: a node with more than one owner is cloned before it is changed. The
// clone is shallow, as child Values still share their nodes and detach on their own change.
// Returns nullptr for a Value without a node, so callers check the kind first. After a change,
// references obtained earlier from items(), entries(), at() or find() may point into the old node
// or into storage that has moved.
Value::Node *Value::mutableNode()
{
    if (!d)
        return nullptr;
    if (d.use_count() > 1)
        d = std::make_shared<Node>(*d);
    return d.get();
}

void Value::append(const Value &v)
{
    if (kind() != Kind::Array)
        return;
    mutableNode()->items.push_back(v);
}

const Entries &Value::entries() const
{
    const Kind k = kind();
    return (k == Kind::Dictionary || k == Kind::Object) ? d->entries : emptyEntries();
}

// A linear scan that returns the first match. If appendEntry() has stored a key twice, the earlier
// entry hides the later one. The pointer belongs to this node and must not be kept across a
// change.
const Value *Value::find(const QString &key) const
{
    for (const auto &e : entries()) {
        if (e.first == key)
            return &e.second;
    }
    return nullptr;
}

bool Value::contains(const QString &key) const
{
    return find(key) != nullptr;
}

Value Value::value(const QString &key) const
{
    const Value *v = find(key);
    return v ? *v : Value();
}

void Value::insert(const QString &key, const Value &v)
{
    const Kind k = kind();
    if (k != Kind::Dictionary && k != Kind::Object)
        return;
    Node *n = mutableNode();
    // The scan runs on the detached node, since the entry is assigned in place and must not alter
    // other owners' copies.
    for (auto &e : n->entries) {
        if (e.first == key) {
            e.second = v;
            return;
        }
    }
    n->entries.emplace_back(key, v);
}

void Value::remove(const QString &key)
{
    // Looking first keeps a shared node from being cloned when there is nothing to remove.
    if (!find(key))
        return;
    Entries &e = mutableNode()->entries;
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (it->first == key) {
            // Erasing invalidates the iterator, so the loop must stop here. Only the first match
            // goes; a later duplicate of the key would then become visible to find().
            e.erase(it);
            return;
        }
    }
}

void Value::appendEntry(const QString &key, const Value &v)
{
    const Kind k = kind();
    if (k != Kind::Dictionary && k != Kind::Object)
        return;
    mutableNode()->entries.emplace_back(key, v);
}

// Detaches like any other change, even though the contents stay equal. The count must not be
// negative, because the cast to size_t would make it huge.
void Value::reserve(int n)
{
    const Kind k = kind();
    if (k == Kind::Array)
        mutableNode()->items.reserve(size_t(n));
    else if (k == Kind::Dictionary || k == Kind::Object)
        mutableNode()->entries.reserve(size_t(n));
}

const Value &Value::target() const
{
    return kind() == Kind::Uid ? d->items[0] : nullValue();
}

// Strips one Uid layer only. The reference is either into this node or to this Value itself, so it
// lives no longer than they do.
const Value &Value::deref() const
{
    return kind() == Kind::Uid ? d->items[0] : *this;
}

// Kinds must match exactly: integer 1, real 1.0 and true are three different values. Containers
// compare element by element through this same operator, so the order of dictionary entries
// counts.
bool Value::operator==(const Value &other) const
{
    const Value &a = deref();
    const Value &b = other.deref();
    // Handles of one node are equal without a walk through their contents. This also covers two
    // Values that have no node.
    if (a.d == b.d)
        return true;
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return a.d->scalar.b == b.d->scalar.b;
    case Kind::Integer:
        return a.d->scalar.i == b.d->scalar.i && a.d->flag == b.d->flag;
    case Kind::Real:
    case Kind::Date:
        // NaN differs from itself under ==, so it is matched explicitly; otherwise two separately
        // built NaN values would compare as different.
        return a.d->scalar.r == b.d->scalar.r || (std::isnan(a.d->scalar.r) && std::isnan(b.d->scalar.r));
    case Kind::String:
        return a.d->text == b.d->text;
    case Kind::Data:
        return a.d->bytes == b.d->bytes;
    case Kind::Array:
        return a.d->items == b.d->items;
    case Kind::Dictionary:
        return a.d->entries == b.d->entries;
    case Kind::Object:
        return a.d->className == b.d->className && a.d->classes == b.d->classes && a.d->flag == b.d->flag &&
               a.d->entries == b.d->entries;
    case Kind::Uid:
        return false; // unreachable: deref'd above
    }
    return false;
}

namespace {
const QDateTime &referenceDate()
{
    static const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return ref;
}
} // namespace

// Recurses through containers, replacing references by the converted target. Kinds with no node or
// no plain form give an invalid QVariant.
QVariant Value::toVariant() const
{
    const Value &v = deref();
    switch (v.kind()) {
    case Kind::Null:
    case Kind::Uid:
        return {};
    case Kind::Bool:
        return v.toBool();
    case Kind::Integer:
        return v.isUnsigned64() ? QVariant(qulonglong(v.toUnsigned())) : QVariant(qlonglong(v.toInteger()));
    case Kind::Real:
        return v.toReal();
    case Kind::String:
        return v.toString();
    case Kind::Data:
        return v.toData();
    case Kind::Date:
        return dateFromPlistSeconds(v.toDate());
    case Kind::Array: {
        QVariantList list;
        list.reserve(v.size());
        for (const Value &item : v.items())
            list.append(item.toVariant());
        return list;
    }
    case Kind::Dictionary:
    case Kind::Object: {
        QVariantMap map;
        // With duplicate keys the last entry wins in the map, whereas find() returns the first.
        for (const auto &e : v.entries())
            map.insert(e.first, e.second.toVariant());
        if (v.isObject())
            map.insert(QStringLiteral("$class"), v.className());
        return map;
    }
    }
    return {};
}

// Types not listed become null, also inside lists and maps, where the element or key is kept.
Value Value::fromVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return boolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        return integer(v.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Values up to INT64_MAX come out as ordinary integers, so the result depends on the size
        // of the number and not on the QVariant's type.
        return unsignedInteger(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return real(v.toDouble());
    case QMetaType::QString:
        return string(v.toString());
    case QMetaType::QByteArray:
        return data(v.toByteArray());
    case QMetaType::QDateTime:
        return date(plistSecondsFromDate(v.toDateTime()));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Value a = array();
        const QVariantList list = v.toList();
        a.reserve(int(list.size()));
        for (const QVariant &item : list)
            a.append(fromVariant(item));
        return a;
    }
    case QMetaType::QVariantMap: {
        Value dict = dictionary();
        const QVariantMap map = v.toMap();
        // Map keys are unique, which lets appendEntry() skip the search for an existing key.
        // Entries end up in the map's sorted order.
        for (auto it = map.begin(); it != map.end(); ++it)
            dict.appendEntry(it.key(), fromVariant(it.value()));
        return dict;
    }
    default:
        return {};
    }
}

QDateTime dateFromPlistSeconds(double seconds)
{
    // About 285,000 years either way: far past any real date, well inside qint64.
    constexpr double kLimitMs = 9.0e15;
    const double ms = std::round(seconds * 1000.0);
    // Tested after the multiplication, so that an overflow to infinity is caught as well as NaN,
    // and before the cast to qint64. For 12.3456 seconds, ms is 12346.
    if (!std::isfinite(ms) || std::abs(ms) > kLimitMs)
        return {};
    return referenceDate().addMSecs(qint64(ms));
}

// Dates before 2001 give negative seconds. An invalid date makes msecsTo() return 0, which equals
// the reference date itself.
double plistSecondsFromDate(const QDateTime &date)
{
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

} // namespace zunds::archive
