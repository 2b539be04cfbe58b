/*
 * Reads and writes colour lists stored as a typed stream, a binary form of type strings followed
 * by their values. Reader turns the bytes into groups and a table of objects, from which
 * readColourPalette picks the list's name, its declared count and the colour and name pairs;
 * Writer puts out the same layout. Both sides number strings in one sequence and objects together
 * with classes in another, in the order they first appear, and later references use these numbers.
 * A change that numbers anything in a different order on one side makes references point at the
 * wrong item. The file functions at the end add size checks, error texts and the name.
 */
#include "colours/palettefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace zunds {

namespace {

// Typed-stream markers: a byte of these values is a tag, any other byte in an
// integer position is the integer itself (signed).
constexpr quint8 kInt16 = 0x81;
constexpr quint8 kInt32 = 0x82;
constexpr quint8 kReal = 0x83;
constexpr quint8 kNew = 0x84;
constexpr quint8 kNil = 0x85;
constexpr quint8 kEnd = 0x86;
// As a byte, -110 is 0x92, the first value above the range that integerFrom refuses as tags. The
// label of item n is -110 + n.
constexpr qint64 kLabelBase = -110; // the first shared string or object

// --- reading ---

struct Value
{
    // Tells which of the fields below holds the value; the others keep their defaults.
    enum Kind
    {
        Integer,
        Real,
        Bytes,
        Object,
        Nil
    } kind = Nil;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
    int object = -1; // index into the object table
};

// One type string with one value for each of its characters, in the same order.
struct Group
{
    QByteArray type;
    std::vector<Value> values;
};

struct Object
{
    QByteArrayList classes; // own class first
    std::vector<Group> groups;
    // Classes sit in the same table as instances because both draw their labels from one sequence.
    bool isClass = false;
};

// Decodes one stream from front to back. It keeps a reference to the bytes, which must outlive it,
// and a failed read leaves the position and tables partly advanced, so a reader that returned
// false is of no further use.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_data(bytes) {}

    bool readAll(std::vector<Group> *topLevel)
    {
        // The two versions are read to move past them but not checked; only the signature decides.
        qint64 streamerVersion = 0, length = 0, systemVersion = 0;
        if (!readInteger(&streamerVersion) || !readInteger(&length) || length != 11)
            return false;
        if (m_data.mid(m_pos, 11) != "streamtyped")
            return false;
        m_pos += 11;
        if (!readInteger(&systemVersion))
            return false;
        // The rest must divide exactly into groups: a cut or stray tail makes the whole read fail.
        while (m_pos < m_data.size()) {
            Group group;
            if (!readGroup(&group, 0))
                return false;
            topLevel->push_back(std::move(group));
        }
        return true;
    }

    // The pointer holds only until the table next grows, so it must not be kept across further
    // reading.
    const Object *object(int index) const
    {
        return index >= 0 && size_t(index) < m_objects.size() ? &m_objects[size_t(index)] : nullptr;
    }

private:
    bool byte(quint8 *out)
    {
        if (m_pos >= m_data.size())
            return false;
        *out = quint8(m_data.at(m_pos++));
        return true;
    }

    bool take(int count, QByteArray *out)
    {
        // Too few bytes left is a failure that does not move the position.
        if (count < 0 || m_pos + count > m_data.size())
            return false;
        *out = m_data.mid(m_pos, count);
        m_pos += count;
        return true;
    }

    // An integer whose first byte is already read.
    bool integerFrom(quint8 first, qint64 *out)
    {
        QByteArray raw;
        // Examples: byte 05 is 5, FB is -5, and 81 E8 03 is 1000, low byte first.
        if (first == kInt16) {
            if (!take(2, &raw))
                return false;
            *out = qFromLittleEndian<qint16>(raw.constData());
            return true;
        }
        if (first == kInt32) {
            if (!take(4, &raw))
                return false;
            *out = qFromLittleEndian<qint32>(raw.constData());
            return true;
        }
        // As signed bytes these would be -128 to -111, so such numbers have to be stored in the
        // two-byte form.
        if (first >= 0x80 && first <= 0x91)
            return false; // a tag where a number belongs
        *out = qint8(first);
        return true;
    }

    bool readInteger(qint64 *out)
    {
        quint8 first = 0;
        return byte(&first) && integerFrom(first, out);
    }

    bool readReal(bool isDouble, double *out)
    {
        quint8 first = 0;
        if (!byte(&first))
            return false;
        // A real may be stored as a plain integer when it is whole, as Writer::real does for 0 and
        // 1.
        if (first != kReal) {
            qint64 whole = 0;
            if (!integerFrom(first, &whole))
                return false;
            *out = double(whole);
            return true;
        }
        QByteArray raw;
        if (!take(isDouble ? 8 : 4, &raw))
            return false;
        if (isDouble) {
            const quint64 bits = qFromLittleEndian<quint64>(raw.constData());
            double value;
            // Copying the bits is the defined way to view an integer as a floating-point number.
            std::memcpy(&value, &bits, sizeof value);
            *out = value;
        } else {
            const quint32 bits = qFromLittleEndian<quint32>(raw.constData());
            float value;
            std::memcpy(&value, &bits, sizeof value);
            *out = value;
        }
        return true;
    }

    // A shared string: new, nil or a reference to an earlier one.
    bool readSharedString(QByteArray *out, bool *isNil = nullptr)
    {
        quint8 first = 0;
        if (!byte(&first))
            return false;
        // Lets a caller tell nil from an empty string, as both leave the output empty.
        if (isNil)
            *isNil = first == kNil;
        if (first == kNil) {
            out->clear();
            return true;
        }
        if (first == kNew) {
            qint64 length = 0;
            if (!readInteger(&length) || length < 0 || length > kMaxPaletteStringBytes || !take(int(length), out))
                return false;
            // Only a new string takes a number; nil and references do not. The third new string is
            // therefore reached by label -108.
            m_strings.append(*out);
            return m_strings.size() <= kMaxPaletteEntries * 8;
        }
        qint64 label = 0;
        if (!integerFrom(first, &label))
            return false;
        const qint64 index = label - kLabelBase;
        if (index < 0 || index >= m_strings.size())
            return false;
        *out = m_strings.at(index);
        return true;
    }

    bool tooMany() const { return m_objects.size() > size_t(kMaxPaletteEntries) * 4; }

    // A class chain: new classes (name, version) until nil or a known class.
    bool readClass(QByteArrayList *names)
    {
        for (int link = 0; link <= kMaxPaletteNesting; ++link) {
            quint8 first = 0;
            if (!byte(&first))
                return false;
            if (first == kNil)
                return true;
            if (first != kNew) {
                qint64 label = 0;
                if (!integerFrom(first, &label))
                    return false;
                // The label may also name an instance, which cannot continue a class chain, so the
                // kind is checked.
                const Object *known = object(int(label - kLabelBase));
                if (!known || !known->isClass)
                    return false;
                // The known class brings its own ancestors along, so the chain is complete here.
                names->append(known->classes);
                return true;
            }
            QByteArray name;
            qint64 version = 0;
            if (!readSharedString(&name) || !readInteger(&version))
                return false;
            Object cls;
            cls.isClass = true;
            // Entered without names at first; readObject fills them in once the whole chain has
            // been read.
            m_objects.push_back(cls);
            const size_t index = m_objects.size() - 1;
            names->append(name);
            // The class's chain is completed as the links are read.
            m_classStarts.push_back(index);
            if (tooMany())
                return false;
        }
        return false; // a longer chain than any colour list has
    }

    bool readObject(Value *out, int depth)
    {
        // Objects can hold objects, so the depth limit keeps a deeply nested stream from
        // exhausting the call stack.
        if (depth > kMaxPaletteNesting)
            return false;
        quint8 first = 0;
        if (!byte(&first))
            return false;
        if (first == kNil) {
            out->kind = Value::Nil;
            return true;
        }
        if (first != kNew) {
            qint64 label = 0;
            if (!integerFrom(first, &label))
                return false;
            // Kept as an index, not a pointer, since the table moves as it grows. The entry may be
            // an object still being read, whose classes and groups are empty until it is finished.
            const int index = int(label - kLabelBase);
            if (!object(index))
                return false;
            out->kind = Value::Object;
            out->object = index;
            return true;
        }
        // The object takes its number before its classes do. In a list from Writer the first
        // colour is 0, NSColor 1 and NSObject 2, then the first name is 3 and NSString 4.
        m_objects.push_back(Object());
        const int index = int(m_objects.size() - 1);
        QByteArrayList classes;
        m_classStarts.clear();
        if (!readClass(&classes))
            return false;
        // Every class read in this chain knows its own chain from itself up.
        for (size_t i = 0; i < m_classStarts.size(); ++i)
            m_objects[m_classStarts[i]].classes = classes.mid(int(i));
        // The list is shared by nested reads, so it must be used up before the groups below, which
        // can hold objects themselves.
        m_classStarts.clear();
        if (tooMany())
            return false;
        std::vector<Group> groups;
        while (true) {
            if (m_pos >= m_data.size())
                return false;
            // Only looked at, not taken: any other byte is the start of the next group's type
            // string.
            if (quint8(m_data.at(m_pos)) == kEnd) {
                ++m_pos;
                break;
            }
            Group group;
            if (!readGroup(&group, depth + 1))
                return false;
            groups.push_back(std::move(group));
        }
        // Looked up by index again, because reading the groups may have moved the table; a
        // reference taken earlier could dangle.
        m_objects[size_t(index)].classes = classes;
        m_objects[size_t(index)].groups = std::move(groups);
        out->kind = Value::Object;
        out->object = index;
        return true;
    }

    bool readGroup(Group *group, int depth)
    {
        bool nil = false;
        // A group without a type would give no values to read, so nil and empty types end the
        // read.
        if (!readSharedString(&group->type, &nil) || nil || group->type.isEmpty())
            return false;
        // Type "ffff" reads four reals, "@i" an object and then an integer.
        for (const char type : std::as_const(group->type)) {
            Value value;
            switch (type) {
            case 'c':
            case 'C':
            case 's':
            case 'S':
            case 'i':
            case 'I':
            case 'l':
            case 'L':
            case 'q':
            case 'Q':
                value.kind = Value::Integer;
                if (!readInteger(&value.integer))
                    return false;
                break;
            case 'f':
            case 'd':
                value.kind = Value::Real;
                if (!readReal(type == 'd', &value.real))
                    return false;
                break;
            case '@':
                if (!readObject(&value, depth))
                    return false;
                break;
            case '#': {
                QByteArrayList names;
                m_classStarts.clear();
                if (!readClass(&names))
                    return false;
                m_classStarts.clear();
                value.kind = Value::Bytes;
                // Only the class's own name is kept; a nil class gives an empty one.
                value.bytes = names.value(0);
                break;
            }
            case '*':
            case ':':
                value.kind = Value::Bytes;
                if (!readSharedString(&value.bytes))
                    return false;
                break;
            // Raw bytes with a length in front. They take no number in the string table, unlike
            // the shared strings above.
            case '+': {
                qint64 length = 0;
                value.kind = Value::Bytes;
                if (!readInteger(&length) || length < 0 || length > kMaxPaletteStringBytes ||
                    !take(int(length), &value.bytes))
                    return false;
                break;
            }
            default:
                return false; // arrays, structures and unions are not part of a colour list
            }
            group->values.push_back(std::move(value));
        }
        return true;
    }

    const QByteArray &m_data;
    qsizetype m_pos = 0;
    QByteArrayList m_strings;
    std::vector<Object> m_objects;
    // Table indexes of the classes that are new in the chain being read, own class first.
    std::vector<size_t> m_classStarts;
};

std::optional<Colour> colourOf(const Object &object)
{
    // Any class in the chain may match, so a subclass of NSColor is accepted too.
    if (!object.classes.contains("NSColor") || object.groups.empty())
        return std::nullopt;
    const Group &kindGroup = object.groups.front();
    if (kindGroup.values.empty() || kindGroup.values.front().kind != Value::Integer)
        return std::nullopt;
    const qint64 kind = kindGroup.values.front().integer;
    // The numbers of all later groups are strung together, so it does not matter whether the
    // components come as one "ffff" or in several groups.
    std::vector<double> components;
    for (size_t g = 1; g < object.groups.size(); ++g)
        for (const Value &value : object.groups[g].values)
            if (value.kind == Value::Real || value.kind == Value::Integer)
                components.push_back(value.kind == Value::Real ? value.real : double(value.integer));
    if ((kind == 1 || kind == 2) && components.size() >= 4) {
        return Colour::rgb(components[0], components[1], components[2], components[3],
                           kind == 1 ? Colour::Space::CalibratedRGB : Colour::Space::DeviceRGB);
    }
    if ((kind == 3 || kind == 4) && components.size() >= 2)
        return Colour::grey(components[0], components[1]);
    // Other kinds or too few components give nothing, and readColourPalette then leaves the colour
    // out.
    return std::nullopt;
}

std::optional<QString> stringOf(const Object &object)
{
    // Takes the first byte value in any group, without looking at the object's class.
    for (const Group &group : object.groups)
        for (const Value &value : group.values)
            if (value.kind == Value::Bytes)
                return QString::fromUtf8(value.bytes);
    return std::nullopt;
}

// --- writing ---

class Writer
{
public:
    QByteArray finish() { return m_out; }

    // Must come first, as readAll expects it. The 1000 does not fit one byte and takes the
    // two-byte form, 81 E8 03.
    void header()
    {
        integer(4);
        integer(11);
        m_out.append("streamtyped");
        integer(1000);
    }

    void integer(qint64 value)
    {
        // The lower bound keeps the single byte clear of the tags: -110 is written as 92, while
        // -111 would be 91 and so takes the two-byte form.
        if (value >= kLabelBase && value <= 127) {
            m_out.append(char(qint8(value)));
        } else if (value >= -32768 && value <= 32767) {
            m_out.append(char(kInt16));
            char raw[2];
            qToLittleEndian<qint16>(qint16(value), raw);
            m_out.append(raw, 2);
        } else {
            m_out.append(char(kInt32));
            char raw[4];
            qToLittleEndian<qint32>(qint32(value), raw);
            m_out.append(raw, 4);
        }
    }

    void real(float value)
    {
        // The range first: casting a float out of int's range is undefined.
        if (value >= float(kLabelBase) && value <= 127.0f && float(int(value)) == value) {
            integer(int(value));
            return;
        }
        m_out.append(char(kReal));
        quint32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        char raw[4];
        qToLittleEndian<quint32>(bits, raw);
        m_out.append(raw, 4);
    }

    void sharedString(const QByteArray &text)
    {
        const auto known = m_strings.constFind(text);
        if (known != m_strings.cend()) {
            // Repeated text shrinks to its label. In a palette "i", "@i" and "@@" are strings 0, 1
            // and 2, so each later "@@" is the single byte for -108.
            integer(kLabelBase + *known);
            return;
        }
        m_out.append(char(kNew));
        integer(text.size());
        m_out.append(text);
        // The size before the insertion is the new string's number, matching the order in which
        // Reader appends.
        m_strings.insert(text, m_strings.size());
    }

    void nil() { m_out.append(char(kNil)); }
    void raw(const QByteArray &bytes) { m_out.append(bytes); }
    void end() { m_out.append(char(kEnd)); }

    // Starts an object of `className` (superclass NSObject).
    void beginObject(const QByteArray &className, int version)
    {
        m_out.append(char(kNew));
        // Counted before the class chain, in the order readObject adds its entries. The caller
        // writes the object's groups next and closes it with end().
        ++m_objectCount; // the object's own label
        classChain(className, version);
    }

private:
    void classChain(const QByteArray &className, int version)
    {
        const auto known = m_classes.constFind(className);
        if (known != m_classes.cend()) {
            integer(kLabelBase + *known);
            return;
        }
        m_out.append(char(kNew));
        // Takes the number before going up to the superclass, so a class comes ahead of its
        // ancestor, as in readClass.
        m_classes.insert(className, m_objectCount++);
        sharedString(className);
        integer(version);
        if (className == "NSObject") {
            // NSObject has no superclass, so nil closes the chain and the recursion.
            nil();
            return;
        }
        classChain("NSObject", 0);
    }

    QByteArray m_out;
    QHash<QByteArray, qint64> m_strings;
    QHash<QByteArray, qint64> m_classes;
    qint64 m_objectCount = 0;
};

QString paletteText(const char *text)
{
    return QCoreApplication::translate("Colours", text);
}

} // namespace

std::optional<ColourPalette> readColourPalette(const QByteArray &bytes, QString *error)
{
    // Every failure gives the same short text, and a null error pointer is allowed.
    auto fail = [error] {
        if (error)
            *error = QStringLiteral("not a colour list");
        return std::nullopt;
    };
    if (bytes.size() > kMaxPaletteFileBytes)
        return fail();
    Reader reader(bytes);
    std::vector<Group> groups;
    if (!reader.readAll(&groups))
        return fail();
    ColourPalette palette;
    bool sawCount = false;
    qint64 declared = 0, seen = 0;
    for (const Group &group : groups) {
        if (group.type == "@i") {
            sawCount = true;
            // readGroup stores one value per type character, so an "@i" group surely has both. A
            // nil name leaves the palette's name empty.
            declared = group.values[1].integer;
            const Value &name = group.values[0];
            if (name.kind == Value::Object)
                if (const Object *object = reader.object(name.object))
                    palette.name = stringOf(*object).value_or(QString());
            continue;
        }
        // Other groups, such as the "i" that Writer puts first, are passed over.
        if (group.type != "@@" || group.values.size() != 2)
            continue;
        // Counts each pair, even one whose colour cannot be used, so the comparison with the
        // declared number still holds.
        ++seen;
        // A value that is not an object has index -1, for which the lookup gives null.
        const Object *colourObject = reader.object(group.values[0].object);
        const Object *keyObject = reader.object(group.values[1].object);
        if (group.values[0].kind != Value::Object || group.values[1].kind != Value::Object || !colourObject ||
            !keyObject)
            return fail();
        const auto key = stringOf(*keyObject);
        if (!key)
            return fail();
        // A colour of an unsupported kind is dropped without failing the list.
        if (const auto colour = colourOf(*colourObject))
            palette.entries.append({*key, *colour});
        if (palette.entries.size() > kMaxPaletteEntries)
            return fail();
    }
    // A list cut short (or padded) does not hold what it says it holds.
    if (!sawCount || declared != seen)
        return fail();
    return palette;
}

QByteArray writeColourPalette(const ColourPalette &palette)
{
    Writer w;
    w.header();
    w.sharedString("i");
    w.integer(1);
    w.sharedString("@i");
    w.nil(); // the list takes its name from the file
    // Has to equal the number of "@@" groups below, as readColourPalette refuses a list where they
    // differ.
    w.integer(palette.entries.size());
    for (const PaletteEntry &entry : palette.entries) {
        // The components are stored under kind 1, so the colour passes the profile check before
        // they are taken.
        const Colour c = checkColourProfile(entry.colour);
        w.sharedString("@@");
        w.beginObject("NSColor", 0);
        w.sharedString("c");
        w.integer(1); // calibrated RGB
        w.sharedString("ffff");
        w.real(float(c.red()));
        w.real(float(c.green()));
        w.real(float(c.blue()));
        w.real(float(c.alpha()));
        w.end();
        w.beginObject("NSString", 1);
        w.sharedString("+");
        const QByteArray name = entry.name.toUtf8();
        // The length is in UTF-8 bytes, not characters: "Grün" is 5.
        w.integer(name.size());
        w.raw(name);
        w.end();
    }
    return w.finish();
}

std::optional<ColourPalette> readColourPaletteFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    const QString notPalette = paletteText("This file (%1) is not a colour palette.").arg(info.fileName());
    QFile file(path);
    // The size is tested before opening, so an oversized file is turned down without reading it.
    if (!info.isFile() || info.size() > kMaxPaletteFileBytes || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = notPalette;
        return std::nullopt;
    }
    // One byte over the limit is asked for, so a file that has grown since the size check is still
    // refused instead of being cut short. The short error is not requested, as the message with
    // the file name replaces it.
    auto palette = readColourPalette(file.read(kMaxPaletteFileBytes + 1), nullptr);
    if (!palette) {
        if (error)
            *error = notPalette;
        return std::nullopt;
    }
    // Replaces any name stored in the stream; only the last suffix goes, so "My.Set.clr" gives
    // "My.Set".
    palette->name = info.completeBaseName();
    return palette;
}

bool writeColourPaletteFile(const QString &path, const ColourPalette &palette, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // any of these steps leaves an existing palette as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(writeColourPalette(palette)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace zunds
