/*
 * Indexes a binary property list and decodes single objects on request. parse() checks the header,
 * trailer and offset table, then records type, count, width and payload start for each object and
 * checks every reference in containers. The accessors afterwards read straight from the kept bytes
 * without bounds checks, so they may be used only after parse() returned true and only with object
 * numbers below the object count. A failed parse can leave the object list partly filled.
 */
#include "model/archive/bplistreader.h"

#include <cstring>
#include <limits>

namespace zunds::archive {

namespace {

// Bytes 01 02 give 258. The caller must make sure that width bytes are readable and that width is
// at most 8, since more would shift the leading bytes out.
quint64 readBigEndian(const uchar *p, int width)
{
    quint64 v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Returns false in every case, so a caller can store the message and leave in one statement; a
// null error pointer drops the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool BinaryPlist::parse(const QByteArray &bytes, QString *error)
{
    m_objects.clear();
    m_totalRefs = 0;
    // m_data points into m_bytes, so m_bytes must stay unchanged for as long as the accessors are
    // used.
    m_bytes = bytes;
    m_data = reinterpret_cast<const uchar *>(m_bytes.constData());
    const quint64 size = quint64(m_bytes.size());
    if (qint64(size) > maxFileSize)
        return fail(error, QStringLiteral("The file is too large."));
    // The 8-byte header and the 32-byte trailer make 40 bytes the minimum. Without this test, the
    // size - 32 below could wrap around.
    if (size < 8 + 32 || std::memcmp(m_data, "bplist00", 8) != 0)
        return fail(error, QStringLiteral("The file is not a binary property list."));

    const uchar *trailer = m_data + size - 32;
    const int offsetSize = trailer[6];
    m_refSize = trailer[7];
    const quint64 numObjects = readBigEndian(trailer + 8, 8);
    m_top = readBigEndian(trailer + 16, 8);
    const quint64 tableOffset = readBigEndian(trailer + 24, 8);
    const quint64 tableEnd = size - 32;

    if (offsetSize < 1 || offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
        return fail(error, QStringLiteral("The property list trailer is damaged."));
    // The order matters: tableOffset is checked against tableEnd before the subtraction, and
    // dividing avoids a product that could overflow. With a table from 100 to 110 and 2-byte
    // entries, at most 5 objects are accepted.
    if (numObjects == 0 || m_top >= numObjects || tableOffset < 8 || tableOffset > tableEnd ||
        numObjects > (tableEnd - tableOffset) / quint64(offsetSize))
        return fail(error, QStringLiteral("The property list offset table is damaged."));

    m_objects.resize(numObjects);
    for (quint64 i = 0; i < numObjects; ++i) {
        const quint64 offset = readBigEndian(m_data + tableOffset + i * quint64(offsetSize), offsetSize);
        // An object must start after the header and before the offset table, which makes reading
        // its marker byte below valid.
        if (offset < 8 || offset >= tableOffset)
            return fail(error, QStringLiteral("Object %1 lies outside the object area.").arg(i));
        Object &o = m_objects[i];
        const uchar marker = m_data[offset];
        const int high = marker >> 4;
        const int low = marker & 0x0F;
        quint64 pos = offset + 1;
        // A low nibble of 0 to 14 is the count itself; 15 means that an integer object with the
        // count follows. For 5F 10 14, the byte 10 announces a 1-byte integer, the count is 20 and
        // pos advances by 2. pos must end up past the count, because the payload start is taken
        // from it.
        auto readCount = [&](quint64 *out) -> bool {
            if (low != 0x0F) {
                *out = quint64(low);
                return true;
            }
            if (pos >= tableOffset)
                return false;
            const uchar intMarker = m_data[pos];
            if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3)
                return false;
            const int width = 1 << (intMarker & 0x0F);
            if (pos + 1 + quint64(width) > tableOffset)
                return false;
            *out = readBigEndian(m_data + pos + 1, width);
            pos += 1 + quint64(width);
            return true;
        };
        quint64 extent = 0; // payload bytes after pos
        switch (high) {
        case 0x0:
            if (marker == 0x00) {
                o.type = Type::Null;
            } else if (marker == 0x08 || marker == 0x09) {
                o.type = Type::Bool;
                o.count = marker == 0x09 ? 1 : 0;
            } else {
                return fail(error, QStringLiteral("Object %1 has an unknown type.").arg(i));
            }
            break;
        case 0x1:
            if (low > 4)
                return fail(error, QStringLiteral("Object %1 is an integer of an unsupported size.").arg(i));
            o.type = Type::Integer;
            // The nibble is a power of two: 0 to 4 stand for 1, 2, 4, 8 and 16 bytes.
            o.width = quint8(1 << low);
            extent = o.width;
            break;
        case 0x2:
            if (low != 2 && low != 3)
                return fail(error, QStringLiteral("Object %1 is a real of an unsupported size.").arg(i));
            o.type = Type::Real;
            o.width = quint8(1 << low);
            extent = o.width;
            break;
        case 0x3:
            if (marker != 0x33)
                return fail(error, QStringLiteral("Object %1 has an unknown type.").arg(i));
            o.type = Type::Date;
            o.width = 8;
            extent = 8;
            break;
        case 0x4:
        case 0x5:
        case 0x6:
            o.type = high == 0x4 ? Type::Data : high == 0x5 ? Type::AsciiString : Type::Utf16String;
            if (!readCount(&o.count))
                return fail(error, QStringLiteral("Object %1 has a damaged length.").arg(i));
            // Bounding the count first keeps the doubling below from overflowing.
            if (o.count > tableOffset)
                return fail(error, QStringLiteral("Object %1 runs past the object area.").arg(i));
            // A UTF-16 string counts 2-byte units, not bytes.
            extent = high == 0x6 ? o.count * 2 : o.count;
            break;
        case 0x8:
            o.type = Type::Uid;
            // UID widths are stored as one less than the byte count, so marker 0x80 has a 1-byte
            // payload.
            o.width = quint8(low + 1);
            if (o.width > 8)
                return fail(error, QStringLiteral("Object %1 is a UID of an unsupported size.").arg(i));
            extent = o.width;
            break;
        case 0xA:
        case 0xC:
        case 0xD: {
            o.type = high == 0xA ? Type::Array : high == 0xC ? Type::Set : Type::Dictionary;
            if (!readCount(&o.count))
                return fail(error, QStringLiteral("Object %1 has a damaged length.").arg(i));
            const quint64 refs = high == 0xD ? 2 : 1;
            // Dividing keeps the product below from overflowing. With tableOffset 1000 and 2-byte
            // references, a dictionary may claim at most 250 pairs before the exact check further
            // down.
            if (o.count > tableOffset / (refs * m_refSize))
                return fail(error, QStringLiteral("Object %1 runs past the object area.").arg(i));
            extent = o.count * refs * m_refSize;
            break;
        }
        default:
            return fail(error, QStringLiteral("Object %1 has an unknown type.").arg(i));
        }
        o.start = pos;
        // pos is compared first so that the subtraction cannot wrap. An empty payload may end
        // exactly at the table.
        if (pos > tableOffset || extent > tableOffset - pos)
            return fail(error, QStringLiteral("Object %1 runs past the object area.").arg(i));
        if (o.type == Type::Array || o.type == Type::Set || o.type == Type::Dictionary) {
            const quint64 refs = o.type == Type::Dictionary ? o.count * 2 : o.count;
            m_totalRefs += refs;
            // Runs after the extent check, because readRef() has no bounds check of its own.
            // Comparing with numObjects permits references to objects that come later in the
            // table. Cycles are not looked for, so a container may still lead back to itself.
            for (quint64 r = 0; r < refs; ++r) {
                if (readRef(pos + r * m_refSize) >= numObjects)
                    return fail(error,
                                QStringLiteral("Object %1 refers to an object that does not exist.").arg(i));
            }
        }
    }
    return true;
}

quint64 BinaryPlist::readRef(quint64 pos) const
{
    return readBigEndian(m_data + pos, m_refSize);
}

bool BinaryPlist::isString(quint64 obj) const
{
    const Type t = m_objects[obj].type;
    return t == Type::AsciiString || t == Type::Utf16String;
}

// Returns 0 for anything but an integer. One byte FF gives 255, while eight bytes FF give -1. When
// *isUnsigned is set, the result must be cast to quint64 to get the stored value.
qint64 BinaryPlist::integerValue(quint64 obj, bool *isUnsigned) const
{
    const Object &o = m_objects[obj];
    if (isUnsigned)
        *isUnsigned = false;
    if (o.type != Type::Integer)
        return 0;
    if (o.width == 16) {
        // 16-byte integers carry unsigned values above INT64_MAX; the high half is zero.
        const quint64 low = readBigEndian(m_data + o.start + 8, 8);
        if (isUnsigned)
            *isUnsigned = low > quint64(std::numeric_limits<qint64>::max());
        return qint64(low);
    }
    const quint64 v = readBigEndian(m_data + o.start, o.width);
    // 1, 2 and 4-byte integers are unsigned; 8-byte ones are signed.
    return qint64(v);
}

double BinaryPlist::realValue(quint64 obj) const
{
    const Object &o = m_objects[obj];
    if (o.type != Type::Real && o.type != Type::Date)
        return 0.0;
    if (o.width == 4) {
        const quint32 bits = quint32(readBigEndian(m_data + o.start, 4));
        float f;
        // Copying the bits reinterprets them without breaking aliasing rules: 3FC00000 becomes
        // 1.5.
        std::memcpy(&f, &bits, 4);
        return double(f);
    }
    const quint64 bits = readBigEndian(m_data + o.start, 8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QString BinaryPlist::stringValue(quint64 obj) const
{
    const Object &o = m_objects[obj];
    if (o.type == Type::AsciiString)
        return QString::fromLatin1(reinterpret_cast<const char *>(m_data + o.start), qsizetype(o.count));
    if (o.type != Type::Utf16String)
        return {};
    QString s(qsizetype(o.count), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    const uchar *p = m_data + o.start;
    // Units are put together from big-endian bytes, so 20 AC becomes U+20AC whatever the host's
    // byte order. The loop must fill all units, as the string starts uninitialized.
    for (quint64 i = 0; i < o.count; ++i)
        out[i] = char16_t((p[2 * i] << 8) | p[2 * i + 1]);
    return s;
}

// Compares in place without building a QString. Other types use count too, so an equal length
// proves nothing until the type is checked. The text must be ASCII, because each UTF-16 unit is
// expected to have a zero high byte.
bool BinaryPlist::stringEquals(quint64 obj, const char *ascii) const
{
    const Object &o = m_objects[obj];
    const size_t len = std::strlen(ascii);
    if (o.count != len)
        return false;
    if (o.type == Type::AsciiString)
        return std::memcmp(m_data + o.start, ascii, len) == 0;
    if (o.type != Type::Utf16String)
        return false;
    const uchar *p = m_data + o.start;
    for (size_t i = 0; i < len; ++i) {
        if (p[2 * i] != 0 || p[2 * i + 1] != uchar(ascii[i]))
            return false;
    }
    return true;
}

QByteArray BinaryPlist::dataValue(quint64 obj) const
{
    const Object &o = m_objects[obj];
    if (o.type != Type::Data)
        return {};
    return QByteArray(reinterpret_cast<const char *>(m_data + o.start), qsizetype(o.count));
}

// A result of 0 is also a valid UID, so check the type first where the two must be told apart.
quint64 BinaryPlist::uidValue(quint64 obj) const
{
    const Object &o = m_objects[obj];
    return o.type == Type::Uid ? readBigEndian(m_data + o.start, o.width) : 0;
}

// Neither the type nor i is checked; i must be below the object's count.
quint64 BinaryPlist::arrayItem(quint64 obj, quint64 i) const
{
    return readRef(m_objects[obj].start + i * m_refSize);
}

quint64 BinaryPlist::dictKey(quint64 obj, quint64 i) const
{
    return readRef(m_objects[obj].start + i * m_refSize);
}

// All keys are stored before all values. With 3 pairs and 2-byte references, value 1 lies (3 + 1)
// * 2 = 8 bytes after the start.
quint64 BinaryPlist::dictValue(quint64 obj, quint64 i) const
{
    const Object &o = m_objects[obj];
    return readRef(o.start + (o.count + i) * m_refSize);
}

// Gives the object number of the first matching key's value. The object count, which is no valid
// number, means not found, so compare with it before using the result.
quint64 BinaryPlist::dictFind(quint64 obj, const char *key) const
{
    const Object &o = m_objects[obj];
    if (o.type != Type::Dictionary)
        return m_objects.size();
    for (quint64 i = 0; i < o.count; ++i) {
        if (stringEquals(dictKey(obj, i), key))
            return dictValue(obj, i);
    }
    return m_objects.size();
}

} // namespace zunds::archive
