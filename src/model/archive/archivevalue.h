#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class QDateTime;

#include <memory>
#include <utility>
#include <vector>

namespace zunds::archive {

// What one value of a keyed archive holds. Integers, reals and booleans stay
// apart so a file read and written again keeps each number's type.
enum class Kind : quint8
{
    Null,
    Bool,
    Integer,
    Real,
    String,
    Data,
    Date,
    Array,
    Dictionary,
    Object, // an instance of a class we keep as its fields (records, and opaque classes)
    Uid,    // a reference inside an opaque object's fields; target() is the object
};

class Value;
using Entries = std::vector<std::pair<QString, Value>>;

// One decoded archive value with implicit sharing: copies are cheap and
// share one node until either is changed. Two references to one archived
// object decode to handles of one node, and the encoder writes that node
// once, so shared objects (an attribute dictionary used by two runs) keep
// their sharing through a round trip.
//
// Dictionaries and object fields keep their archive order. A class name of
// "" means the plain class (NSString, NSArray, NSDictionary, NSData); the
// mutable variants are remembered by name so they are written back as such.
class Value
{
public:
    Value() = default; // null

    static Value boolean(bool v);
    static Value integer(qint64 v);
    // Values above INT64_MAX (stored with 16 bytes in binary plists).
    static Value unsignedInteger(quint64 v);
    static Value real(double v);
    static Value string(const QString &v, const QString &className = {});
    static Value data(const QByteArray &v, const QString &className = {});
    // Seconds since 2001-01-01 00:00 UTC.
    static Value date(double secondsSinceReference);
    static Value array(const QString &className = {});
    static Value array(std::vector<Value> items, const QString &className = {});
    static Value dictionary(const QString &className = {});
    static Value dictionary(Entries entries, const QString &className = {});
    // An instance of `className` whose superclass chain is `classes`
    // (className first). Opaque objects keep inline fields and Uid references
    // apart exactly as read; record objects hold their field values directly.
    static Value object(const QString &className, const QStringList &classes, bool opaque);
    static Value uid(const Value &target);

    Kind kind() const;
    bool isNull() const { return !d || kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isNumber() const;
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isUid() const { return kind() == Kind::Uid; }

    bool toBool() const;       // numbers: non-zero
    qint64 toInteger() const;  // reals truncate, booleans 0/1
    bool isUnsigned64() const; // an integer above INT64_MAX
    quint64 toUnsigned() const;
    double toReal() const;     // any number
    QString toString() const;  // strings only, else ""
    QByteArray toData() const; // data only
    double toDate() const;     // dates only

    QString className() const;
    void setClassName(const QString &className); // containers, strings, data, objects
    QStringList classes() const;                 // objects only
    bool isOpaque() const;                       // objects only

    // Arrays (and the items of nothing else).
    int size() const; // array items, dictionary entries or object fields
    const std::vector<Value> &items() const;
    const Value &at(int i) const;
    void append(const Value &v);

    // Dictionaries and object fields.
    const Entries &entries() const;
    bool contains(const QString &key) const;
    const Value *find(const QString &key) const;
    Value value(const QString &key) const; // null when absent
    // Replaces in place when present, else appends (keeps archive order).
    void insert(const QString &key, const Value &v);
    void remove(const QString &key);
    // Appends without looking for an existing key (decoders, builders).
    void appendEntry(const QString &key, const Value &v);
    void reserve(int n);

    const Value &target() const; // Uid only
    const Value &deref() const;  // the target of a Uid, else *this

    // Same node (not merely equal contents).
    bool sameNode(const Value &other) const { return d == other.d; }
    const void *identity() const { return d.get(); }

    // Deep comparison of kinds, values, order and object classes. Mutable and
    // immutable variants of strings, data, arrays and dictionaries hold the
    // same value and compare equal. Uid wrappers compare by their targets.
    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

    // Plain Qt forms for callers that want them: bool, qlonglong, double,
    // QString, QByteArray, QDateTime, QVariantList, QVariantMap (key order is
    // lost there). Objects become a QVariantMap with "$class".
    QVariant toVariant() const;
    static Value fromVariant(const QVariant &v);

private:
    struct Node;
    explicit Value(std::shared_ptr<Node> n) : d(std::move(n)) {}
    Node *mutableNode();
    std::shared_ptr<Node> d;
};

// Property-list dates count seconds from the start of 2001, UTC. A count that
// is not finite or lies past any calendar (a damaged file) gives an invalid date.
QDateTime dateFromPlistSeconds(double seconds);
double plistSecondsFromDate(const QDateTime &date);

} // namespace zunds::archive

// Record fields keep archive values they do not model (images, opaque objects) in QVariants.
Q_DECLARE_METATYPE(zunds::archive::Value)
