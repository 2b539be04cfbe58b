/*
 * Parses the canvas's selection message into a variant map and reads text, flags and integers out
 * of it. The readers take whichever JSON type arrives and fall back to an empty text, false or 0,
 * so deriveSelection and decideSelection need no checks for missing keys. decideSelection then
 * turns count, match flag and type into title, kind and tab. No selection is kept between calls.
 */
#include "inspector/selection.h"

#include "inspector/inspectorlog.h"
#include "model/text/escaping.h"
#include "model/text/valuechecks.h"

#include <QJsonDocument>
#include <QJsonObject>

Q_LOGGING_CATEGORY(lcInspector, "zunds.inspector", QtInfoMsg)

namespace zunds {

QVariantMap parseSelectionBody(const QString &body)
{
    const QJsonDocument json = QJsonDocument::fromJson(cleanJsonString(body).toUtf8());
    return json.isObject() ? json.object().toVariantMap() : QVariantMap();
}

QString selectionText(const QVariant &value)
{
    // A JSON null is a valid variant, so isValid alone would let it through; it gives "" just as a
    // missing key does.
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.metaType().id() == QMetaType::Double) {
        const double number = value.toDouble();
        // A whole double loses its fraction, so 3.0 becomes "3"; 2.5 differs from its integer part
        // and goes on to toString.
        if (number == qint64(number))
            return QString::number(qint64(number));
    }
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

void logSelection(const QVariantMap &selection)
{
    auto shown = [&](const char *key) {
        const QVariant value = selection.value(QLatin1String(key));
        // Only a missing key prints "(null)"; a key that holds JSON null prints as empty text.
        return value.isValid() ? selectionText(value) : QStringLiteral("(null)");
    };
    qCInfo(lcInspector).noquote() << "objType" << shown("type");
    qCInfo(lcInspector).noquote() << "Selection Match" << shown("selection-match");
    qCInfo(lcInspector).noquote() << "Selection Count" << shown("selection-count");
}

bool selectionFlag(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble() != 0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toLower();
        // Text that is not a number converts to 0, so "yes" counts as false, while " TRUE " and
        // "-1" count as true.
        return text == QLatin1String("true") || text.toDouble() != 0;
    }
    default:
        return false;
    }
}

int selectionInteger(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return int(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        // The fraction is cut off, not rounded: "2.9" gives 2.
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? int(number) : 0;
    }
    default:
        return 0;
    }
}

DerivedSelection deriveSelection(const QVariantMap &selection)
{
    DerivedSelection derived;
    derived.itemCount = selectionInteger(selection.value(QStringLiteral("selection-count")));
    // Empty parts are kept: "a  b" gives "a", "", "b", and missing classes give a list with one
    // empty string, not an empty list.
    derived.classArray = selectionText(selection.value(QStringLiteral("classes"))).split(QLatin1Char(' '));
    derived.autoClass = checkForEmptyObjValues(selectionText(selection.value(QStringLiteral("styleAutoClass"))));
    derived.interactionType = selectionText(
        selection.value(QStringLiteral("interaction")).toMap().value(QStringLiteral("type")));
    return derived;
}

SelectionDecision decideSelection(int itemCount, bool match, const QString &type, const QString &objMenu,
                                  bool isMenuManagerItem)
{
    const QString tab = isMenuManagerItem ? QStringLiteral("37") : objMenu;
    // A count of 0, which a missing or unreadable count also gives, takes this path like a single
    // element.
    if (itemCount < 2)
        return {type, true, type, tab};
    // Matching items keep their type and tab, and only the title changes. Custom Fesk is excluded
    // and falls through to the mixed result even when the items match.
    if (match && type != kCustomFesk)
        return {kMultipleItems, false, type, tab};
    // From here on the tab is "0", so the menu manager's "37" no longer applies.
    if (!match && type == kCodeElement)
        return {kMultipleItems, false, kCodeElement, QStringLiteral("0")};
    return {kMultipleItems, false, kMixedTypes, QStringLiteral("0")};
}

SelectionDecision decideSelection(const QVariantMap &selection)
{
    return decideSelection(selectionInteger(selection.value(QStringLiteral("selection-count"))),
                           selectionFlag(selection.value(QStringLiteral("selection-match"))),
                           selectionText(selection.value(QStringLiteral("type"))),
                           selectionText(selection.value(QStringLiteral("additional"))
                                             .toMap()
                                             .value(QStringLiteral("objMenu"))),
                           selectionFlag(selection.value(QStringLiteral("isMenuManagerItem"))));
}

QString codeElementTitle(const QString &tag)
{
    const QString t = tag.toLower();
    if (t == QLatin1String("a"))
        return QStringLiteral("Link");
    if (t == QLatin1String("p"))
        return QStringLiteral("Paragraph");
    // The size test comes first so that at(1) exists. "h2" gives "Header 2"; "h7" and "hr" are
    // returned unchanged.
    if (t.size() == 2 && t.at(0) == QLatin1Char('h') && t.at(1) >= QLatin1Char('1') && t.at(1) <= QLatin1Char('6'))
        return QStringLiteral("Header ") + t.at(1);
    if (t == QLatin1String("div"))
        return QStringLiteral("Div Container");
    return tag;
}

QString selectionText(const QVariantMap &map, const char *key)
{
    return selectionText(map.value(QLatin1String(key)));
}

} // namespace zunds
