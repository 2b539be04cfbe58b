/*
 * Collects property-list objects in m_objects, where an object's index is its number, and turns
 * the list into bytes in one pass at the end. The add methods store values through push() and hand
 * back the number that containers refer to; the hashes and m_bools let equal strings, integers,
 * UIDs and booleans share one. finish() writes the objects in number order, noting where each
 * starts, then the offset table and the trailer.
 */
#include "model/archive/bplistwriter.h"

#include <cstring>
#include <limits>

namespace zunds::archive {

namespace {

// Smallest of the widths 1, 2, 4 and 8 that holds v: 255 gives 1, 256 gives 2.
int bytesFor(quint64 v)
{
    if (v <= 0xFF)
        return 1;
    if (v <= 0xFFFF)
        return 2;
    if (v <= 0xFFFFFFFFull)
        return 4;
    return 8;
}

// Writes the low `width` bytes of v, highest first: 300 at width 2 becomes 01 2C. Higher bits are
// dropped, so callers pick a width that holds the value.
void appendBigEndian(QByteArray &out, quint64 v, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Marker with a length: short lengths live in the marker's low nibble.
void appendMarker(QByteArray &out, int high, quint64 count)
{
    // A low nibble of 15 says that the length follows as an integer object, so inline lengths stop
    // at 14. A 300-character ASCII string starts with 5F 11 01 2C.
    if (count < 15) {
        out.append(char((high << 4) | int(count)));
        return;
    }
    out.append(char((high << 4) | 0x0F));
    const int width = bytesFor(count);
    const int log2 = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
    out.append(char(0x10 | log2));
    appendBigEndian(out, count, width);
}

bool isAscii(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

quint32 BinaryPlistWriter::push(Object &&o, quint32 at)
{
    // Filling a slot in place keeps the references already made to that number right. `at` must be
    // a number handed out earlier.
    if (at != none) {
        m_objects[at] = std::move(o);
        return at;
    }
    m_objects.push_back(std::move(o));
    return quint32(m_objects.size() - 1);
}

quint32 BinaryPlistWriter::addNull()
{
    return push(Object{});
}

quint32 BinaryPlistWriter::reserve()
{
    // The placeholder is a plain null object, so a number that is never filled through `at` is
    // written as null.
    return push(Object{});
}

quint32 BinaryPlistWriter::addBool(bool v)
{
    // A reference, so that the new number is remembered for the next call; push() doesn't touch
    // m_bools.
    quint32 &slot = m_bools[v ? 1 : 0];
    if (slot == none) {
        Object o;
        o.type = Type::Bool;
        o.scalar.b = v;
        slot = push(std::move(o));
    }
    return slot;
}

quint32 BinaryPlistWriter::addInteger(qint64 v)
{
    auto it = m_integers.constFind(v);
    if (it != m_integers.constEnd())
        return it.value();
    Object o;
    o.type = Type::Integer;
    o.scalar.i = v;
    const quint32 n = push(std::move(o));
    m_integers.insert(v, n);
    return n;
}

quint32 BinaryPlistWriter::addUnsigned(quint64 v)
{
    // Values that fit a qint64 take the signed path and its deduplication: 7 gets the same number
    // from either method.
    if (v <= quint64(std::numeric_limits<qint64>::max()))
        return addInteger(qint64(v));
    Object o;
    o.type = Type::Unsigned;
    o.scalar.i = qint64(v);
    return push(std::move(o));
}

quint32 BinaryPlistWriter::addReal(double v)
{
    Object o;
    o.type = Type::Real;
    o.scalar.r = v;
    return push(std::move(o));
}

quint32 BinaryPlistWriter::addDate(double secondsSinceReference)
{
    Object o;
    o.type = Type::Date;
    o.scalar.r = secondsSinceReference;
    return push(std::move(o));
}

quint32 BinaryPlistWriter::addString(const QString &s)
{
    auto it = m_strings.constFind(s);
    if (it != m_strings.constEnd())
        return it.value();
    Object o;
    o.type = Type::String;
    o.text = s;
    const quint32 n = push(std::move(o));
    m_strings.insert(s, n);
    return n;
}

quint32 BinaryPlistWriter::addData(const QByteArray &d)
{
    Object o;
    o.type = Type::Data;
    o.bytes = d;
    return push(std::move(o));
}

quint32 BinaryPlistWriter::addUid(quint64 uid)
{
    // UIDs have a hash of their own because UID 5 and integer 5 are different objects with
    // different markers.
    auto it = m_uids.constFind(uid);
    if (it != m_uids.constEnd())
        return it.value();
    Object o;
    o.type = Type::Uid;
    o.scalar.i = qint64(uid);
    const quint32 n = push(std::move(o));
    m_uids.insert(uid, n);
    return n;
}

quint32 BinaryPlistWriter::addArray(std::vector<quint32> items, quint32 at)
{
    Object o;
    o.type = Type::Array;
    o.refs = std::move(items);
    return push(std::move(o), at);
}

quint32 BinaryPlistWriter::addDictionary(std::vector<quint32> keys, std::vector<quint32> values, quint32 at)
{
    Object o;
    o.type = Type::Dictionary;
    // Keys first, then the values in the same order. finish() takes half of refs as the pair
    // count, so both lists must have the same length.
    o.refs = std::move(keys);
    o.refs.insert(o.refs.end(), values.begin(), values.end());
    return push(std::move(o), at);
}

QByteArray BinaryPlistWriter::finish(quint32 top) const
{
    const quint64 count = m_objects.size();
    // Object numbers end at count - 1, so a width that holds count holds every reference.
    const int refSize = bytesFor(count);
    QByteArray out;
    out.reserve(qsizetype(count) * 12 + 64);
    out.append("bplist00", 8);
    std::vector<quint64> offsets(count);

    for (quint64 n = 0; n < count; ++n) {
        offsets[n] = quint64(out.size());
        const Object &o = m_objects[n];
        switch (o.type) {
        case Type::Null:
            out.append(char(0x00));
            break;
        case Type::Bool:
            out.append(char(o.scalar.b ? 0x09 : 0x08));
            break;
        case Type::Integer: {
            const qint64 v = o.scalar.i;
            // The format reads 1, 2 and 4-byte integers as unsigned, so negatives need all 8
            // bytes: -1 is 13 and eight FF bytes, while 200 is 10 C8.
            if (v < 0) {
                out.append(char(0x13));
                appendBigEndian(out, quint64(v), 8);
            } else {
                const int width = bytesFor(quint64(v));
                out.append(char(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3)));
                appendBigEndian(out, quint64(v), width);
            }
            break;
        }
        case Type::Unsigned:
            // Eight bytes would be read back as a signed number, so these values take 16 with a
            // zero upper half.
            out.append(char(0x14));
            appendBigEndian(out, 0, 8);
            appendBigEndian(out, quint64(o.scalar.i), 8);
            break;
        case Type::Real:
        case Type::Date: {
            out.append(char(o.type == Type::Real ? 0x23 : 0x33));
            quint64 bits;
            std::memcpy(&bits, &o.scalar.r, 8);
            appendBigEndian(out, bits, 8);
            break;
        }
        case Type::String:
            if (isAscii(o.text)) {
                appendMarker(out, 0x5, quint64(o.text.size()));
                out.append(o.text.toLatin1());
            } else {
                // The length counts UTF-16 code units, not bytes: a surrogate pair counts as 2 and
                // takes 4 bytes.
                appendMarker(out, 0x6, quint64(o.text.size()));
                const qsizetype at = out.size();
                out.resize(at + o.text.size() * 2);
                char *p = out.data() + at;
                for (QChar c : o.text) {
                    *p++ = char(c.unicode() >> 8);
                    *p++ = char(c.unicode() & 0xFF);
                }
            }
            break;
        case Type::Data:
            appendMarker(out, 0x4, quint64(o.bytes.size()));
            out.append(o.bytes);
            break;
        case Type::Uid: {
            const int width = bytesFor(quint64(o.scalar.i));
            // Unlike the integer marker, this one holds the byte count minus one: UID 300 is 81 01
            // 2C.
            out.append(char(0x80 | (width - 1)));
            appendBigEndian(out, quint64(o.scalar.i), width);
            break;
        }
        case Type::Array:
        case Type::Dictionary: {
            const quint64 elements = o.type == Type::Array ? o.refs.size() : o.refs.size() / 2;
            appendMarker(out, o.type == Type::Array ? 0xA : 0xD, elements);
            for (quint32 r : o.refs)
                appendBigEndian(out, r, refSize);
            break;
        }
        }
    }

    const quint64 tableOffset = quint64(out.size());
    // The table lies behind all the objects, so a width that holds its own offset holds each of
    // theirs.
    const int offsetSize = bytesFor(tableOffset);
    for (quint64 off : offsets)
        appendBigEndian(out, off, offsetSize);
    // The trailer has a fixed size of 32 bytes, since readers find it by counting back from the
    // end: 6 zero bytes, two widths and three 8-byte numbers.
    out.append(QByteArray(6, '\0'));
    out.append(char(offsetSize));
    out.append(char(refSize));
    appendBigEndian(out, count, 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

} // namespace zunds::archive
