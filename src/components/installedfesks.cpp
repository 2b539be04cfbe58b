/*
 * Reads and writes an XML property list whose root is an array, as nested QVariant lists and maps.
 * Reading goes down through readValue, which calls readArray and readDict, and these call it again
 * one level deeper; a refusal at one place travels up as nullopt and rejects the whole file.
 * Writing mirrors this with writeValue calling itself. The three readers share one
 * QXmlStreamReader and its position, so an element must be consumed up to its closing tag before
 * its value is returned.
 */
#include "components/installedfesks.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace zunds {

namespace {

// The root array is level 0 and its items level 1, so nesting is accepted down to level 32 and
// refused at 33; without the bound a deeply nested file could exhaust the stack.
constexpr int kMaxDepth = 32;

std::optional<QVariant> readValue(QXmlStreamReader &xml, int depth);

std::optional<QVariant> readArray(QXmlStreamReader &xml, int depth)
{
    QVariantList list;
    // The loop ends at the array's closing tag but also on a parse error, so a truncated file
    // leaves a partial list here; readPropertyListArray catches that with hasError().
    while (xml.readNextStartElement()) {
        const std::optional<QVariant> item = readValue(xml, depth + 1);
        if (!item)
            return std::nullopt;
        list << *item;
    }
    return list;
}

std::optional<QVariant> readDict(QXmlStreamReader &xml, int depth)
{
    QVariantMap map;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("key"))
            return std::nullopt;
        const QString key = xml.readElementText();
        // A key must be followed by a value element, so a key at the end of the dict refuses the
        // file. When a key occurs twice, the later value replaces the earlier one in the map.
        if (!xml.readNextStartElement())
            return std::nullopt;
        const std::optional<QVariant> value = readValue(xml, depth + 1);
        if (!value)
            return std::nullopt;
        map.insert(key, *value);
    }
    return map;
}

std::optional<QVariant> readValue(QXmlStreamReader &xml, int depth)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    const QStringView name = xml.name();
    if (name == QLatin1String("array"))
        return readArray(xml, depth);
    if (name == QLatin1String("dict"))
        return readDict(xml, depth);
    if (name == QLatin1String("string"))
        return QVariant(xml.readElementText());
    if (name == QLatin1String("integer")) {
        bool ok = false;
        const qlonglong v = xml.readElementText().trimmed().toLongLong(&ok);
        // Text that is empty, not a number or too large for 64 bits refuses the file instead of
        // becoming 0.
        return ok ? std::optional<QVariant>(v) : std::nullopt;
    }
    if (name == QLatin1String("real")) {
        bool ok = false;
        const double v = xml.readElementText().trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(v) : std::nullopt;
    }
    if (name == QLatin1String("true") || name == QLatin1String("false")) {
        // The comparison comes before skipCurrentElement() because `name` is a view into the
        // reader, which moving on can invalidate.
        const bool v = name == QLatin1String("true");
        xml.skipCurrentElement();
        return QVariant(v);
    }
    return std::nullopt;
}

void writeValue(QXmlStreamWriter &xml, const QVariant &value, const QStringList &keyOrder)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantList:
        xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant &item : value.toList())
            writeValue(xml, item, keyOrder);
        xml.writeEndElement();
        return;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        // With keyOrder {title, feskID} and a map of author, feskID and title, the keys come out
        // as title, feskID, author. keyOrder should name a key once, as a repeated one would be
        // written twice.
        QStringList keys;
        for (const QString &key : keyOrder)
            if (map.contains(key))
                keys << key;
        for (auto it = map.begin(); it != map.end(); ++it)
            if (!keys.contains(it.key()))
                keys << it.key();
        xml.writeStartElement(QStringLiteral("dict"));
        for (const QString &key : keys) {
            xml.writeTextElement(QStringLiteral("key"), key);
            writeValue(xml, map.value(key), keyOrder);
        }
        xml.writeEndElement();
        return;
    }
    case QMetaType::Bool:
        xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        return;
    case QMetaType::Double:
        xml.writeTextElement(QStringLiteral("real"), QString::number(value.toDouble()));
        return;
    default:
        xml.writeTextElement(QStringLiteral("string"), value.toString());
    }
}

} // namespace

std::optional<QVariantList> readPropertyListArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 32 * 1024 * 1024)
        return std::nullopt;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist") || !xml.readNextStartElement()
        || xml.name() != QLatin1String("array"))
        return std::nullopt;
    const std::optional<QVariant> list = readArray(xml, 0);
    if (!list || xml.hasError())
        return std::nullopt;
    return list->toList();
}

QByteArray propertyListXml(const QVariantList &list, const QStringList &keyOrder)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(xml, list, keyOrder);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

bool writePropertyListArray(const QString &path, const QVariantList &list)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed write makes commit() answer false and leaves the old file in place, so the result
    // of write() needs no check of its own.
    file.write(propertyListXml(list));
    return file.commit();
}

} // namespace zunds
