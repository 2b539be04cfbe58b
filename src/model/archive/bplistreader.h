#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace zunds::archive {

// A checked view of a binary property list ("bplist00"). parse() validates
// the trailer, the offset table and every object's header and extent once,
// without following references, so the accessors afterwards never read out
// of bounds. Containers are only lists of object numbers here: nothing is
// nested, so there is no recursion and no cycle to trip over. Walking the
// graph (with depth limits and cycle checks) is the caller's business.
class BinaryPlist
{
public:
    enum class Type : quint8
    {
        Null,
        Bool,
        Integer,
        Real,
        Date,
        Data,
        AsciiString,
        Utf16String,
        Uid,
        Array,
        Set,
        Dictionary,
    };

    // Files larger than this are refused before anything is parsed.
    static constexpr qint64 maxFileSize = qint64(512) * 1024 * 1024;

    bool parse(const QByteArray &bytes, QString *error);

    quint64 objectCount() const { return m_objects.size(); }
    quint64 topObject() const { return m_top; }
    // Object references held by all containers together.
    quint64 totalReferences() const { return m_totalRefs; }

    Type type(quint64 obj) const { return m_objects[obj].type; }
    bool isString(quint64 obj) const;
    bool boolValue(quint64 obj) const { return m_objects[obj].count != 0; }
    // Integers: the value; `isUnsigned` is set for 16-byte values above INT64_MAX.
    qint64 integerValue(quint64 obj, bool *isUnsigned = nullptr) const;
    double realValue(quint64 obj) const; // reals and dates
    QString stringValue(quint64 obj) const;
    // Compares a string object with an ASCII key without building a QString.
    bool stringEquals(quint64 obj, const char *ascii) const;
    QByteArray dataValue(quint64 obj) const;
    quint64 uidValue(quint64 obj) const;

    // Arrays, sets and dictionaries: number of elements (pairs for dictionaries).
    quint64 count(quint64 obj) const { return m_objects[obj].count; }
    quint64 arrayItem(quint64 obj, quint64 i) const;
    quint64 dictKey(quint64 obj, quint64 i) const;
    quint64 dictValue(quint64 obj, quint64 i) const;
    // Index of the value for an ASCII key, or objectCount() when absent.
    quint64 dictFind(quint64 obj, const char *key) const;

private:
    struct Object
    {
        Type type = Type::Null;
        quint8 width = 0;  // integer/real/uid byte width
        quint64 start = 0; // first payload byte
        quint64 count = 0; // elements, characters or bytes; bool value
    };
    quint64 readRef(quint64 pos) const;

    const uchar *m_data = nullptr;
    QByteArray m_bytes; // keeps the buffer alive
    std::vector<Object> m_objects;
    quint64 m_top = 0;
    quint8 m_refSize = 0;
    quint64 m_totalRefs = 0;
};

} // namespace zunds::archive
