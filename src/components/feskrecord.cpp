#include "components/feskrecord.h"

#include "model/archive/keyedarchive.h"
#include "model/text/escaping.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

namespace zunds {

namespace {

// A component's record is a few kilobytes; anything huge is not one.
constexpr qint64 kMaxFeskDataBytes = 16 * 1024 * 1024;

QString recordText(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

bool flagOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes");
    }
    return v.toBool();
}

} // namespace

const QStringList &feskRecordKeys()
{
    static const QStringList keys = {
        QStringLiteral("feskID"),        QStringLiteral("feskRef"),        QStringLiteral("author"),
        QStringLiteral("title"),         QStringLiteral("description"),    QStringLiteral("keyword"),
        QStringLiteral("category"),      QStringLiteral("version"),        QStringLiteral("action"),
        QStringLiteral("UIArray"),       QStringLiteral("infoURL"),        QStringLiteral("helpURL"),
        QStringLiteral("updateURL"),     QStringLiteral("previewStyle"),   QStringLiteral("framework"),
        QStringLiteral("templateValues"), QStringLiteral("hideTooltipControls"),
        QStringLiteral("hideScrollFXControls"), QStringLiteral("hideNoteControls"),
        QStringLiteral("hideSpacingControls"), QStringLiteral("hideAnimationControls"),
        QStringLiteral("hideInteractionControls")};
    return keys;
}

const QStringList &feskCreationKeys()
{
    static const QStringList keys = feskRecordKeys().mid(0, 16);
    return keys;
}

const QStringList &feskHideFlagKeys()
{
    static const QStringList keys = feskRecordKeys().mid(16);
    return keys;
}

const QStringList &feskIndexKeys()
{
    static const QStringList keys = {QStringLiteral("feskID"),    QStringLiteral("feskRef"),
                                     QStringLiteral("author"),    QStringLiteral("title"),
                                     QStringLiteral("feskRootDirName"), QStringLiteral("version"),
                                     QStringLiteral("infoURL"),   QStringLiteral("helpURL"),
                                     QStringLiteral("updateURL"), QStringLiteral("previewStyle"),
                                     QStringLiteral("framework")};
    return keys;
}

const QStringList &feskInstallerIndexKeys()
{
    static const QStringList keys = feskIndexKeys().mid(0, 10);
    return keys;
}

std::optional<QVariantMap> readFeskDataFile(const QString &path, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<QVariantMap> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The component's data can't be opened."));
    if (file.size() > kMaxFeskDataBytes)
        return fail(QStringLiteral("The component's data is too large."));
    archive::ClassPolicy policy;
    policy.strings = policy.numbers = policy.dictionaries = policy.arrays = true;
    policy.attributedStrings = policy.data = policy.dates = policy.images = true;
    QString why;
    const std::optional<archive::Value> root = archive::decodeKeyedArchive(file.readAll(), policy, &why);
    if (!root)
        return fail(QStringLiteral("The component's data can't be read: %1").arg(why));
    const archive::Value &dict = root->deref();
    if (!dict.isDictionary())
        return fail(QStringLiteral("The component's data is not a dictionary."));
    QVariantMap out;
    for (const auto &entry : dict.entries()) {
        const archive::Value &v = entry.second.deref();
        // Texts typed with formatting keep only their text.
        if (v.isObject() && v.className().contains(QLatin1String("AttributedString")))
            out.insert(entry.first, archive::attributedStringText(v));
        else if (v.isObject())
            continue; // images and other opaque objects are not read
        else
            out.insert(entry.first, v.toVariant());
    }
    return out;
}

bool writeFeskDataFile(const QString &path, const QVariantMap &record, const QStringList &order, QString *error)
{
    archive::Value dict = archive::Value::dictionary();
    auto put = [&dict](const QString &key, const QVariant &value) {
        if (feskHideFlagKeys().contains(key))
            dict.appendEntry(key, archive::Value::boolean(flagOf(value)));
        else
            dict.appendEntry(key, archive::Value::fromVariant(value));
    };
    for (const QString &key : order)
        if (record.contains(key))
            put(key, record.value(key));
    for (auto it = record.begin(); it != record.end(); ++it)
        if (!order.contains(it.key()))
            put(it.key(), it.value());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive::encodeKeyedArchive(dict)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString feskRecordText(const QVariantMap &record, const QString &key)
{
    return record.value(key).toString();
}

QString feskFramework(const QVariantMap &record)
{
    return record.contains(QStringLiteral("framework")) ? recordText(record, "framework")
                                                        : QStringLiteral("bootstrap4");
}

QString feskPreviewStyle(const QVariantMap &record)
{
    return record.contains(QStringLiteral("previewStyle")) ? recordText(record, "previewStyle")
                                                           : QStringLiteral("show-description");
}

QString feskCategory(const QVariantMap &record)
{
    return record.contains(QStringLiteral("category")) ? recordText(record, "category") : QStringLiteral("misc");
}

bool feskHideFlag(const QVariantMap &record, const QString &key)
{
    return record.contains(key) && flagOf(record.value(key));
}

QString drawFeskRef()
{
    return QString::number(QRandomGenerator::global()->bounded(800000000u));
}

QString makeFeskID(const QString &idStem, const QString &feskRef)
{
    return QStringLiteral("%1-%2").arg(idStem, feskRef);
}

QString feskIDFieldText(const QString &feskID, const QString &feskRef)
{
    QString out = feskID;
    if (!feskRef.isEmpty())
        out.remove(QLatin1Char('-') + feskRef);
    return out;
}

QString duplicateFeskID(const QString &feskID, const QString &feskRef)
{
    QString out = feskID;
    if (!feskRef.isEmpty())
        out.replace(feskRef, QStringLiteral("copy-%1").arg(feskRef));
    return out;
}

namespace {
// A quote in the author's text would end the wrapper's attribute early;
// as an entity the attribute reads back the same text.
QString wrapperAttrText(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}
} // namespace

QString feskCreationAction(const QString &feskID, const QString &feskRef, const QString &title)
{
    return QStringLiteral("<customfesk target-id=\"%1\" zunds-fesk-id=\"%2\" custom-fesk-name=\"%3\" "
                          "custom-fesk-software-version=\"1.0.0\"></customfesk>")
        .arg(wrapperAttrText(feskID), wrapperAttrText(feskRef), wrapperAttrText(title));
}

QString feskTemplateAction(const QString &templateAction, const QString &templateID, const QString &templateTitle,
                           const QString &feskID, const QString &title)
{
    QString out = templateAction;
    if (!templateID.isEmpty())
        out.replace(templateID, feskID);
    if (!templateTitle.isEmpty())
        out.replace(templateTitle, title);
    return out;
}

const QStringList &feskAttributeTypes()
{
    static const QStringList types = {
        QStringLiteral("imagewell"),     QStringLiteral("checkbox"),      QStringLiteral("textfield"),
        QStringLiteral("stepperfield"),  QStringLiteral("textarea"),      QStringLiteral("slider"),
        QStringLiteral("colorwell"),     QStringLiteral("alignment"),     QStringLiteral("alignmentVert"),
        QStringLiteral("alignmentText"), QStringLiteral("alignmentEdge"), QStringLiteral("directionSeg"),
        QStringLiteral("deviceSeg")};
    return types;
}

QString generateFeskHTML(const QString &feskID, const QString &title, const QString &version,
                         const QVariantList &uiArray, const QString &html)
{
    QString out = QStringLiteral("<customfesk target-id=\"%1\" custom-fesk-name=\"%2\" custom-fesk-software-version=\"%3\"")
                      .arg(wrapperAttrText(feskID), wrapperAttrText(title), wrapperAttrText(version));
    // The version's quote is followed directly by the first attribute.
    for (const QVariant &item : uiArray) {
        const QVariantMap control = item.toMap();
        const QString attr = recordText(control, "attr");
        if (attr.isEmpty() || !feskAttributeTypes().contains(recordText(control, "type")))
            continue;
        out += QStringLiteral("%1=\"%2\" ").arg(attr, escapeCustomFeskAttr(recordText(control, "value")));
    }
    out += QLatin1Char('>') + html + QStringLiteral("</customfesk>");
    return out;
}

QVariantList defaultFeskUIArray()
{
    return {QVariantMap{{QStringLiteral("type"), QStringLiteral("title")},
                        {QStringLiteral("title"), QStringLiteral("Appearance")}}};
}

QVariantMap feskIndexEntry(const QVariantMap &record, const QString &rootDirName, bool withFramework)
{
    QVariantMap entry;
    for (const QString &key : withFramework ? feskIndexKeys() : feskInstallerIndexKeys()) {
        if (key == QLatin1String("feskRootDirName"))
            entry.insert(key, rootDirName);
        else if (key == QLatin1String("framework"))
            entry.insert(key, feskFramework(record));
        else if (key == QLatin1String("previewStyle"))
            entry.insert(key, feskPreviewStyle(record));
        else if (withFramework || record.contains(key))
            entry.insert(key, record.value(key).toString());
    }
    return entry;
}

bool sameFeskRecordValues(const QVariantMap &stored, const QVariantMap &edited)
{
    for (const QString &key : feskRecordKeys()) {
        if (feskHideFlagKeys().contains(key)) {
            if (feskHideFlag(stored, key) != feskHideFlag(edited, key))
                return false;
        } else if (key == QLatin1String("UIArray")) {
            if (stored.value(key).toList() != edited.value(key).toList())
                return false;
        } else if (stored.value(key).toString() != edited.value(key).toString()) {
            return false;
        }
    }
    return true;
}

} // namespace zunds
