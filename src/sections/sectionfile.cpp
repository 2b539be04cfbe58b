/*
 * Builds, reads and writes the keyed archive that holds one section, and reads typed values out of
 * it. A save turns a record into a dictionary and writes it through a temporary file; a read hands
 * back the root dictionary with references already followed. The typed readers accept the several
 * forms a value may have in older files and fall back to an empty value instead of failing.
 * Pictures that sit inside an archived object are found by a depth-limited search for known image
 * signatures. Nothing is cached, so changing one key means a full read and write.
 */
#include "sections/sectionfile.h"

#include "model/archive/keyedarchive.h"
#include "model/project/projectreader.h"

#include <QFileInfo>
#include <QSaveFile>

namespace zunds {

using archive::Value;

// The keys stand in the order in which sectionDictionary appends them, so a change to one list
// needs the same change in the other. The codePageDisable key that the section editor adds is not
// among them.
const QStringList &sectionFileKeys()
{
    static const QStringList keys = {
        QStringLiteral("name"),          QStringLiteral("keywords"),      QStringLiteral("description"),
        QStringLiteral("categorie"),     QStringLiteral("library"),       QStringLiteral("author"),
        QStringLiteral("thumb"),         QStringLiteral("previewImg"),    QStringLiteral("zundHTML"),
        QStringLiteral("classes"),       QStringLiteral("classesTablet"), QStringLiteral("classesMobile"),
        QStringLiteral("classesMobileSmall"), QStringLiteral("classesBG"), QStringLiteral("swatchData"),
        QStringLiteral("googleFonts"),   QStringLiteral("isZundGroup"),   QStringLiteral("framework"),
        QStringLiteral("htmlWidgets"),   QStringLiteral("useTemplateColors"), QStringLiteral("id"),
    };
    return keys;
}

// An empty list gives an empty array, not a missing value.
Value stringList(const QStringList &list)
{
    std::vector<Value> items;
    items.reserve(list.size());
    for (const QString &s : list)
        items.push_back(Value::string(s));
    return Value::array(std::move(items));
}

Value sectionDictionary(const SectionRecord &r)
{
    std::vector<Value> swatches;
    // Each swatch gets the four keys even when the map lacks some. A missing one is stored as
    // empty text, so a map with just swatchID still gives four entries.
    for (const QVariant &entry : r.swatchData) {
        const QVariantMap m = entry.toMap();
        Value swatch = Value::dictionary();
        for (const char *key : {"swatchID", "swatchHex", "swatchRGBA", "swatchName"})
            swatch.appendEntry(QLatin1String(key), Value::string(m.value(QLatin1String(key)).toString()));
        swatches.push_back(swatch);
    }
    // Entries are appended one by one because their order here is their order in the file.
    archive::Entries e;
    e.reserve(21);
    e.emplace_back(QStringLiteral("name"), Value::string(r.name));
    e.emplace_back(QStringLiteral("keywords"), Value::string(r.keywords));
    e.emplace_back(QStringLiteral("description"), Value::string(r.description));
    e.emplace_back(QStringLiteral("categorie"), Value::string(r.categorie));
    e.emplace_back(QStringLiteral("library"), stringList(r.library));
    e.emplace_back(QStringLiteral("author"), Value::string(r.author));
    e.emplace_back(QStringLiteral("thumb"), Value::data(r.thumb));
    e.emplace_back(QStringLiteral("previewImg"), Value::data(r.previewImg));
    e.emplace_back(QStringLiteral("zundHTML"), Value::string(r.zundHTML));
    e.emplace_back(QStringLiteral("classes"), Value::string(r.classes));
    e.emplace_back(QStringLiteral("classesTablet"), Value::string(r.classesTablet));
    e.emplace_back(QStringLiteral("classesMobile"), Value::string(r.classesMobile));
    e.emplace_back(QStringLiteral("classesMobileSmall"), Value::string(r.classesMobileSmall));
    e.emplace_back(QStringLiteral("classesBG"), Value::string(r.classesBG));
    e.emplace_back(QStringLiteral("swatchData"), Value::array(std::move(swatches)));
    e.emplace_back(QStringLiteral("googleFonts"), stringList(r.googleFonts));
    // This flag is stored as text, while useTemplateColors below is an integer. storedFlag reads
    // both kinds.
    e.emplace_back(QStringLiteral("isZundGroup"), Value::string(r.isZundGroup));
    e.emplace_back(QStringLiteral("framework"), Value::string(r.framework));
    e.emplace_back(QStringLiteral("htmlWidgets"), Value::array(r.htmlWidgets));
    e.emplace_back(QStringLiteral("useTemplateColors"), Value::integer(r.useTemplateColors ? 1 : 0));
    e.emplace_back(QStringLiteral("id"), Value::string(r.id));
    return Value::dictionary(std::move(e));
}

// Reading and checking the root are separate failures: the reader's own reason is passed on, and a
// readable archive with another kind of root gets its own message.
std::optional<Value> readSectionFile(const QString &path, QString *error)
{
    std::optional<Value> root = readCustomZundData(path, error);
    if (root && !root->deref().isDictionary()) {
        if (error)
            *error = QStringLiteral("%1 holds no section.").arg(path);
        return std::nullopt;
    }
    // The dictionary itself is returned, not a reference to it, so callers can look up and insert
    // keys directly.
    if (root)
        return root->deref();
    return root;
}

bool writeSectionFile(const QString &path, const Value &dictionary, QString *error)
{
    // Until commit() succeeds the old file stays in place, so an interrupted save can't leave half
    // a section behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The result of write() needs no test here: QSaveFile remembers a write error, and commit()
    // then fails and discards the temporary file.
    file.write(archive::encodeKeyedArchive(dictionary));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The file must already be readable. Otherwise nothing is written and the reader's reason is
// returned, so this can't create a section.
bool rewriteSectionKey(const QString &path, const QString &key, const Value &value, QString *error)
{
    std::optional<Value> root = readSectionFile(path, error);
    if (!root)
        return false;
    root->insert(key, value);
    return writeSectionFile(path, *root, error);
}

namespace {
// A stored value by key, references followed (a copy: values share their node).
Value field(const Value &dictionary, const QString &key)
{
    const Value raw = dictionary.value(key);
    return raw.deref();
}
} // namespace

QString storedText(const Value &dictionary, const QString &key)
{
    // Text may be a plain string or an attributed string object, of which just the characters are
    // kept. Numbers give an empty string, so a caller that expects a numeric value must check for
    // it first.
    const Value v = field(dictionary, key);
    if (v.isString())
        return v.toString();
    if (v.isObject())
        return archive::attributedStringText(v);
    return QString();
}

QStringList storedTextList(const Value &dictionary, const QString &key)
{
    // Items that aren't strings are dropped without notice: an array of "A", 3, "B" gives "A" and
    // "B". A value that is no array gives an empty list.
    QStringList out;
    const Value v = field(dictionary, key);
    if (!v.isArray())
        return out;
    for (const Value &item : v.items())
        if (item.deref().isString())
            out << item.deref().toString();
    return out;
}

bool storedFlag(const Value &dictionary, const QString &key)
{
    // Text is trimmed and compared in lower case, so " Yes " is true, while other words such as
    // "on" are false. A missing key is false too.
    const Value v = field(dictionary, key);
    if (v.isNumber() || v.isBool())
        return v.toBool();
    if (v.isString()) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes");
    }
    return false;
}

namespace {

// Only the leading bytes are compared, so a match doesn't promise that the picture can be decoded.
bool looksLikeImage(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG") || bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("II*")
           || bytes.startsWith("MM\0*") || bytes.startsWith("GIF8") || bytes.startsWith("BM")
           || bytes.startsWith("RIFF");
}

// Searches depth first in stored order and stops at the first hit. The starting value is depth 0,
// so values down to depth 8 are examined. The limit also ends the search when archived objects
// refer back to one another.
QByteArray findImageData(const Value &node, int depth)
{
    const Value &v = node.deref();
    if (depth > 8)
        return {};
    // Data without a known signature counts as not found, so the callers' loops go on to the next
    // item.
    if (v.isData())
        return looksLikeImage(v.toData()) ? v.toData() : QByteArray();
    if (v.isArray()) {
        for (const Value &item : v.items())
            if (QByteArray found = findImageData(item, depth + 1); !found.isEmpty())
                return found;
        return {};
    }
    // Objects are searched like dictionaries. The entry names are ignored because the signature
    // alone decides.
    if (v.isDictionary() || v.isObject()) {
        for (const auto &[key, field] : v.entries())
            if (QByteArray found = findImageData(field, depth + 1); !found.isEmpty())
                return found;
    }
    return {};
}

} // namespace

QByteArray imageDataFromArchivedImage(const Value &image)
{
    return findImageData(image, 0);
}

// Plain data is returned without a signature test; the test applies just to data found inside an
// archived object. Other kinds, or a missing key, give empty bytes.
QByteArray storedImageData(const Value &dictionary, const QString &key)
{
    const Value v = field(dictionary, key);
    if (v.isData())
        return v.toData();
    if (v.isObject())
        return imageDataFromArchivedImage(v);
    return {};
}

} // namespace zunds
