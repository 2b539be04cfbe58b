/*
 * Reads fields of interaction and rule records, draws and checks their identifiers, and rebuilds
 * records that come from outside the project. The readers turn missing or unsuitable values into
 * an empty text or a fallback, so callers need no checks of their own. Identifiers are drawn
 * against a set of taken ones, which the collecting functions build from a record list. Outside
 * records are checked field by field and copied into a new record, with the script code of their
 * rules taken from the catalogue.
 */
#include "interactions/interactionrecords.h"

#include "interactions/interactioncatalogue.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace zunds {

namespace {

QString recordTr(const char *text)
{
    return QCoreApplication::translate("InteractionRecords", text);
}

// Fifteen significant digits keep decimals as they were typed: 0.1 gives "0.1", where seventeen
// would give 0.10000000000000001. Null, lists and dictionaries give an empty text.
QString scalarText(const archive::Value &v)
{
    const archive::Value &value = v.deref();
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isInteger())
        return QString::number(value.toInteger());
    if (value.isReal())
        return QString::number(value.toReal(), 'g', 15);
    return QString();
}

// Lists and dictionaries fail this test, which keeps an outside record flat apart from its list of
// rules.
bool isScalar(const archive::Value &v)
{
    const archive::Value &value = v.deref();
    return value.isString() || value.isNumber() || value.isNull();
}

} // namespace

// A record that is not a dictionary reads like one without the key, so list items can be passed in
// unchecked.
QString recordText(const archive::Value &record, const QString &key)
{
    const archive::Value &r = record.deref();
    if (!r.isDictionary())
        return QString();
    const archive::Value *value = r.find(key);
    return value ? scalarText(*value) : QString();
}

// The fallback also covers a record that is not a dictionary and a value that is null, a list or a
// dictionary, not just an absent key.
bool recordFlag(const archive::Value &record, const QString &key, bool fallback)
{
    const archive::Value &r = record.deref();
    const archive::Value *found = r.isDictionary() ? r.find(key) : nullptr;
    if (!found)
        return fallback;
    const archive::Value &value = found->deref();
    if (value.isBool() || value.isNumber())
        return value.toBool();
    if (value.isString())
        return prefFlagValue(QVariant(value.toString()));
    return fallback;
}

QString variantText(const QVariantMap &record, const QString &key)
{
    const auto found = record.constFind(key);
    if (found == record.cend())
        return QString();
    const QVariant &value = *found;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    // Kinds not listed above give an empty text, among them nested lists and maps.
    default:
        return QString();
    }
}

bool variantFlag(const QVariantMap &record, const QString &key, bool fallback)
{
    const auto found = record.constFind(key);
    if (found == record.cend())
        return fallback;
    const QVariant &value = *found;
    // Texts must be handled before the numeric test, because a QString also counts as convertible
    // to double. QVariant's own reading would then take any text but an empty one, "0" and "false"
    // as true, even "no".
    if (value.typeId() == QMetaType::QString)
        return prefFlagValue(value);
    if (value.typeId() == QMetaType::Bool || value.canConvert<double>())
        return value.toBool() || value.toDouble() != 0;
    return fallback;
}

QString checkJSFunctionName(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('$') || c == QLatin1Char('_'))
            out.append(c);
    return out;
}

// Joins the words in camel case behind a fixed prefix: "my first effect" becomes "My First
// Effect", then "MyFirstEffect", then "zunds_myFirstEffect". The prefix keeps the result a valid
// function name when the text starts with a digit ("3 steps" gives "zunds_3Steps") or has no
// usable character at all, which gives "zunds_" alone.
QString getInteractionName(const QString &name)
{
    // Each word capitalised: its first character upper case, the rest lower.
    QString capitalised;
    capitalised.reserve(name.size());
    bool wordStart = true;
    for (const QChar c : name) {
        // Only white space starts a new word, so "fade-in" ends as "fadein". Capitals have to be
        // set here, before the blanks that mark the words are removed.
        if (c.isSpace()) {
            wordStart = true;
            capitalised.append(c);
            continue;
        }
        capitalised.append(wordStart ? c.toUpper() : c.toLower());
        wordStart = false;
    }
    // The first kept character is lowered after the filter, since the filter may have dropped the
    // one that was first: "über cool" gives "berCool".
    QString kept = checkJSFunctionName(capitalised);
    if (!kept.isEmpty())
        kept[0] = kept.at(0).toLower();
    return QStringLiteral("zunds_") + kept;
}

bool isInteractionID(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^zunds-interaction-id-[0-9]{1,4}$"));
    return pattern.match(id).hasMatch();
}

// Leading zeros are accepted, so "7" and "0007" are both valid and count as different identifiers.
bool isRuleID(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,4}$"));
    return pattern.match(id).hasMatch();
}

// The upper bound is exclusive, so the largest number is 9999 and a drawn identifier keeps to the
// four digits that the identifier checks allow.
IDSource systemIDSource()
{
    return [] { return int(QRandomGenerator::global()->bounded(10000)); };
}

namespace {

// Draws until the number is free; after as many draws as there are numbers
// the first free one is taken, so a nearly full set still ends.
QString drawFree(const QSet<QString> &taken, const IDSource &source, const QString &prefix)
{
    for (int attempt = 0; attempt < 10000; ++attempt) {
        // Calling an empty std::function would throw, so a missing source counts as one that
        // always gives 0; once 0 is taken, the ordered search below finds the next free number.
        const QString id = prefix + QString::number(source ? source() : 0);
        if (!taken.contains(id))
            return id;
    }
    for (int n = 0; n < 10000; ++n) {
        const QString id = prefix + QString::number(n);
        if (!taken.contains(id))
            return id;
    }
    // Reached when all 10000 numbers are taken; callers have to treat the empty text as a failure.
    return QString();
}

} // namespace

// The new identifier is not added to the taken set. A caller drawing several in a row must insert
// each one before the next draw, or two may be equal.
QString drawInteractionID(const QSet<QString> &taken, const IDSource &source)
{
    return drawFree(taken, source, QStringLiteral("zunds-interaction-id-"));
}

QString drawRuleID(const QSet<QString> &taken, const IDSource &source)
{
    return drawFree(taken, source, QString());
}

// A record without an identifier adds an empty text, which cannot collide with a drawn one, as
// those end in a number.
QSet<QString> interactionIDs(const archive::Value &interactions)
{
    QSet<QString> ids;
    if (interactions.deref().isArray())
        for (const archive::Value &item : interactions.deref().items())
            ids.insert(recordText(item, QStringLiteral("interaction-id")));
    return ids;
}

// Gives one entry per record in list order, duplicates and empty names included, so positions
// match those of the record list.
QStringList interactionNames(const archive::Value &interactions)
{
    QStringList names;
    if (interactions.deref().isArray())
        for (const archive::Value &item : interactions.deref().items())
            names.append(recordText(item, QStringLiteral("name")));
    return names;
}

QSet<QString> ruleIDs(const archive::Value &rules)
{
    QSet<QString> ids;
    if (rules.deref().isArray())
        for (const archive::Value &item : rules.deref().items())
            ids.insert(recordText(item, QStringLiteral("rule-id")));
    return ids;
}

// These are the texts an "if" rule may carry in its value field; checkedOutsideInteraction refuses
// a rule with any other.
const QStringList &conditionSubjects()
{
    static const QStringList subjects = {
        QStringLiteral("url"),      QStringLiteral("visible"),   QStringLiteral("onscreen"),
        QStringLiteral("scrollY"),  QStringLiteral("scrollX"),   QStringLiteral("cookie"),
        QStringLiteral("os"),       QStringLiteral("date"),      QStringLiteral("day"),
        QStringLiteral("month"),    QStringLiteral("daytime"),   QStringLiteral("nighttime"),
        QStringLiteral("timerange"), QStringLiteral("weekday"),  QStringLiteral("weekend")};
    return subjects;
}

// Stops at the first problem and reports only that one. The error text may be null and is left
// untouched on success. Nothing is returned until the whole record has passed, so a caller never
// receives a partly checked one.
std::optional<archive::Value> checkedOutsideInteraction(const archive::Value &source, QString *error)
{
    auto refuse = [error](const QString &why) -> std::optional<archive::Value> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const archive::Value &record = source.deref();
    if (!record.isDictionary())
        return refuse(recordTr("The file does not hold a custom interaction."));
    const archive::Value *name = record.find(QStringLiteral("name"));
    // The name is checked before the other fields because their messages quote it. A missing name
    // is accepted.
    if (name && !name->deref().isString())
        return refuse(recordTr("The interaction's name is not a text."));
    const QString title = name ? name->deref().toString() : QString();
    // The cut at 80 characters keeps a long name from flooding the message; the record itself
    // keeps the full name.
    const QString shown = title.isEmpty() ? recordTr("Interaction") : title.left(80);
    const archive::Value *id = record.find(QStringLiteral("interaction-id"));
    if (!id || !id->deref().isString() || !isInteractionID(id->deref().toString()))
        return refuse(recordTr("The interaction \"%1\" has no valid identifier.").arg(shown));
    const archive::Value *exported = record.find(QStringLiteral("export"));
    if (exported && !(exported->deref().isBool() || exported->deref().isNumber()))
        return refuse(recordTr("The interaction \"%1\" is damaged.").arg(shown));
    const archive::Value *rules = record.find(QStringLiteral("rules"));
    if (!rules || !rules->deref().isArray())
        return refuse(recordTr("The interaction \"%1\" has no list of rules.").arg(shown));

    // The result is built from empty containers, and a value enters only after its check. Unknown
    // keys are kept as long as their values are plain.
    archive::Value clean = archive::Value::dictionary(QStringLiteral("NSMutableDictionary"));
    for (const auto &[key, value] : record.entries())
        if (key != QLatin1String("rules")) {
            if (!isScalar(value))
                return refuse(recordTr("The interaction \"%1\" is damaged.").arg(shown));
            clean.insert(key, value.deref());
        }
    // An interaction that does not say whether it is exported counts as exported.
    if (!exported)
        clean.insert(QStringLiteral("export"), archive::Value::boolean(true));
    archive::Value cleanRules = archive::Value::array(QStringLiteral("NSMutableArray"));
    for (const archive::Value &item : rules->deref().items()) {
        const archive::Value &rule = item.deref();
        if (!rule.isDictionary())
            return refuse(recordTr("The interaction \"%1\" is damaged.").arg(shown));
        archive::Value cleanRule = archive::Value::dictionary(QStringLiteral("NSMutableDictionary"));
        for (const auto &[key, value] : rule.entries()) {
            if (!isScalar(value))
                return refuse(recordTr("The interaction \"%1\" is damaged.").arg(shown));
            cleanRule.insert(key, value.deref());
        }
        const QString type = recordText(rule, QStringLiteral("type"));
        // The stored kind has to be a text itself. recordText would also turn a number into text,
        // so its result alone does not show that.
        if (!rule.find(QStringLiteral("type")) || !rule.find(QStringLiteral("type"))->deref().isString() ||
            !isKnownRuleKind(type))
            return refuse(recordTr("The interaction \"%1\" holds a rule of a kind Zunds does not know.").arg(shown));
        // Reading through recordText lets an identifier stored as a number pass too: 12 is checked
        // as "12".
        if (!isRuleID(recordText(rule, QStringLiteral("rule-id"))))
            return refuse(recordTr("The interaction \"%1\" holds a rule without a valid identifier.").arg(shown));
        const QString code = catalogueCode(type, recordText(rule, QStringLiteral("player-type")));
        // A rule whose code differs from the catalogue's is refused rather than silently
        // corrected, so the user learns why the interaction was not added. A rule without code
        // passes and gets the catalogue's below.
        if (rule.find(QStringLiteral("code")) && recordText(rule, QStringLiteral("code")) != code)
            return refuse(recordTr("The interaction \"%1\" carries script code of its own and was not added.")
                              .arg(shown));
        if (type == QLatin1String("if") && !conditionSubjects().contains(recordText(rule, QStringLiteral("value"))))
            return refuse(recordTr("The interaction \"%1\" holds a condition Zunds does not know.").arg(shown));
        // Written after the copy loop so that every accepted rule ends up with the catalogue's
        // code, whether or not it brought its own.
        cleanRule.insert(QStringLiteral("code"), archive::Value::string(code));
        cleanRules.append(cleanRule);
    }
    clean.insert(QStringLiteral("rules"), cleanRules);
    return clean;
}

// Unlike checkedOutsideInteraction this refuses nothing: a record without a list of rules comes
// back as it is, and list items that are not dictionaries are passed on unchanged.
archive::Value withCatalogueCode(const archive::Value &source)
{
    archive::Value record = source.deref();
    const archive::Value *rules = record.isDictionary() ? record.find(QStringLiteral("rules")) : nullptr;
    if (!rules || !rules->deref().isArray())
        return record;
    archive::Value out = archive::Value::array(QStringLiteral("NSMutableArray"));
    for (const archive::Value &item : rules->deref().items()) {
        archive::Value rule = item.deref();
        if (rule.isDictionary()) {
            const QString code = catalogueCode(recordText(rule, QStringLiteral("type")),
                                               recordText(rule, QStringLiteral("player-type")));
            // A rule for which the catalogue gives no code keeps whatever it held before.
            if (!code.isEmpty())
                rule.insert(QStringLiteral("code"), archive::Value::string(code));
        }
        out.append(rule);
    }
    record.insert(QStringLiteral("rules"), out);
    return record;
}

} // namespace zunds
