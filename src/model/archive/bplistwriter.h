#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace zunds::archive {

// Builds a binary property list ("bplist00") object by object. Each add*
// returns the object's number; containers take the numbers of their
// elements. Strings, integers, booleans and UIDs of equal value are stored
// once, as the system writer does.
class BinaryPlistWriter
{
public:
    quint32 addBool(bool v);
    quint32 addInteger(qint64 v);
    quint32 addUnsigned(quint64 v); // values above INT64_MAX
    quint32 addReal(double v);
    quint32 addDate(double secondsSinceReference);
    quint32 addString(const QString &s);
    quint32 addData(const QByteArray &d);
    quint32 addUid(quint64 uid);
    quint32 addNull();
    // Reserves an object number to fill in later (a container whose
    // elements are added after it).
    quint32 reserve();
    quint32 addArray(std::vector<quint32> items, quint32 at = none);
    quint32 addDictionary(std::vector<quint32> keys, std::vector<quint32> values, quint32 at = none);

    // Serialises with `top` as the root object.
    QByteArray finish(quint32 top) const;

    static constexpr quint32 none = 0xFFFFFFFFu;

private:
    enum class Type : quint8
    {
        Null,
        Bool,
        Integer,
        Unsigned,
        Real,
        Date,
        String,
        Data,
        Uid,
        Array,
        Dictionary,
    };
    struct Object
    {
        Type type = Type::Null;
        union {
            bool b;
            qint64 i;
            double r;
        } scalar{};
        QString text;
        QByteArray bytes;
        std::vector<quint32> refs; // arrays; dictionaries: keys then values
    };
    quint32 push(Object &&o, quint32 at = none);

    std::vector<Object> m_objects;
    QHash<QString, quint32> m_strings;
    QHash<qint64, quint32> m_integers;
    QHash<quint64, quint32> m_uids;
    quint32 m_bools[2] = {none, none};
};

} // namespace zunds::archive
