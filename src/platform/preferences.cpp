/*
 * Keeps the program's settings in an INI file and remembers the kind of each value beside it,
 * since the file itself holds mostly text. The setters pass through store(), which writes the
 * value and its kind under the same key in two places; value() reads both and converts the text
 * back. Keys missing from the file are answered from the registered defaults, which live in memory
 * only. The typed getters build on value() and convert its result further, so they also work on a
 * value stored as another kind.
 */
#include "platform/preferences.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

namespace zunds {

namespace {

// Kinds live in their own INI section so the value lines stay readable.
const QString kKindGroup = QStringLiteral("ValueKinds/");

PrefKind kindFromName(const QString &name)
{
    static const QHash<QString, PrefKind> kinds = {
        {QStringLiteral("text"), PrefKind::Text},     {QStringLiteral("boolean"), PrefKind::Boolean},
        {QStringLiteral("number"), PrefKind::Number}, {QStringLiteral("real"), PrefKind::Real},
        {QStringLiteral("array"), PrefKind::Array},   {QStringLiteral("dictionary"), PrefKind::Dictionary}};
    // An empty or unknown name gives Missing, which makes kind() fall back to inferring.
    return kinds.value(name, PrefKind::Missing);
}

PrefKind inferKind(const QVariant &raw)
{
    switch (raw.typeId()) {
    case QMetaType::Bool:
        return PrefKind::Boolean;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return PrefKind::Number;
    case QMetaType::Double:
    case QMetaType::Float:
        return PrefKind::Real;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return PrefKind::Array;
    case QMetaType::QVariantMap:
        return PrefKind::Dictionary;
    default:
        break;
    }
    // Text read from the file without a recorded kind stays Text even when it looks like a number,
    // such as "12"; only the exact words "true" and "false" become flags.
    const QString text = raw.toString();
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return PrefKind::Boolean;
    return PrefKind::Text;
}

QVariant convert(const QVariant &raw, PrefKind kind)
{
    switch (kind) {
    case PrefKind::Missing:
        return {};
    case PrefKind::Text:
        return raw.toString();
    case PrefKind::Boolean:
        // setBool() writes the words "true" and "false", so a flag read back from the file is text
        // and is judged by its first letter.
        return raw.typeId() == QMetaType::Bool ? raw.toBool() : prefFlagValue(raw);
    case PrefKind::Number:
        return raw.toLongLong();
    case PrefKind::Real:
        return raw.toDouble();
    case PrefKind::Array:
        // An empty list comes back from the INI file as an invalid value.
        return raw.isValid() ? raw.toList() : QVariantList();
    case PrefKind::Dictionary:
        return raw.isValid() ? raw.toMap() : QVariantMap();
    }
    return {};
}

} // namespace

QString prefKindName(PrefKind kind)
{
    switch (kind) {
    case PrefKind::Missing:
        return QStringLiteral("missing");
    case PrefKind::Text:
        return QStringLiteral("text");
    case PrefKind::Boolean:
        return QStringLiteral("boolean");
    case PrefKind::Number:
        return QStringLiteral("number");
    case PrefKind::Real:
        return QStringLiteral("real");
    case PrefKind::Array:
        return QStringLiteral("array");
    case PrefKind::Dictionary:
        return QStringLiteral("dictionary");
    }
    return {};
}

bool prefFlagValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() != 0.0;
    default:
        break;
    }
    if (!value.canConvert<QString>())
        return false;
    const QString text = value.toString();
    // Skips leading spaces, one sign and any zeros, then lets the next character decide. " -05"
    // reaches "5" and is true; "00" runs out of characters and is false; "yes" and "True" are true
    // by their first letter, while "no", "false" and "on" are false.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t') ||
           (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

QString Preferences::defaultFilePath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The generic folder does not depend on the application's name, so the path stays the same
    // whichever program builds it.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/pelmora/Zunds.conf");
}

Preferences::Preferences() : Preferences(defaultFilePath())
{
}

Preferences::Preferences(const QString &iniPath) : m_settings(new QSettings(iniPath, QSettings::IniFormat))
{
}

Preferences::~Preferences() = default;

QString Preferences::filePath() const
{
    return m_settings->fileName();
}

bool Preferences::contains(const QString &key) const
{
    return m_settings->contains(key);
}

PrefKind Preferences::kind(const QString &key) const
{
    if (!m_settings->contains(key))
        return PrefKind::Missing;
    // An entry without a readable kind, such as one added to the file by hand, is judged by its
    // value instead.
    const PrefKind recorded = kindFromName(m_settings->value(kKindGroup + key).toString());
    return recorded != PrefKind::Missing ? recorded : inferKind(m_settings->value(key));
}

QVariant Preferences::value(const QString &key) const
{
    // A default comes back just as it was registered, without conversion. It does not make
    // contains() true, and kind() still says Missing for it.
    if (!m_settings->contains(key))
        return m_registered.value(key);
    return convert(m_settings->value(key), kind(key));
}

QString Preferences::stringValue(const QString &key) const
{
    const QVariant v = value(key);
    // QVariant would turn a flag into "true" or "false"; callers get "1" or "0" instead.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

bool Preferences::boolValue(const QString &key) const
{
    return prefFlagValue(value(key));
}

qlonglong Preferences::integerValue(const QString &key) const
{
    const QVariant v = value(key);
    // Text goes through a double so that a fraction is cut off rather than refused: " 12.7 " gives
    // 12, where reading it directly as an integer would give 0. Text that is no number gives 0.
    if (v.typeId() == QMetaType::QString)
        return static_cast<qlonglong>(v.toString().trimmed().toDouble());
    return v.toLongLong();
}

double Preferences::doubleValue(const QString &key) const
{
    return value(key).toDouble();
}

QVariantList Preferences::arrayValue(const QString &key) const
{
    return value(key).toList();
}

void Preferences::store(const QString &key, const QVariant &raw, PrefKind kind)
{
    m_settings->setValue(key, raw);
    // Written with each value, so that storing a key again as another kind replaces the old kind
    // too.
    m_settings->setValue(kKindGroup + key, prefKindName(kind));
}

void Preferences::setText(const QString &key, const QString &value)
{
    store(key, value, PrefKind::Text);
}

void Preferences::setBool(const QString &key, bool value)
{
    store(key, value ? QStringLiteral("true") : QStringLiteral("false"), PrefKind::Boolean);
}

void Preferences::setNumber(const QString &key, qlonglong value)
{
    store(key, QString::number(value), PrefKind::Number);
}

void Preferences::setReal(const QString &key, double value)
{
    // Writes the fewest digits that read back as the same double, so 0.1 is stored as "0.1" and
    // loses nothing.
    store(key, QString::number(value, 'g', QLocale::FloatingPointShortest), PrefKind::Real);
}

void Preferences::setArray(const QString &key, const QVariantList &value)
{
    store(key, value, PrefKind::Array);
}

void Preferences::setDictionary(const QString &key, const QVariantMap &value)
{
    store(key, value, PrefKind::Dictionary);
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    // Strings are handled before inferKind(), which would take the text "true" for a flag and
    // store it as Boolean.
    if (value.typeId() == QMetaType::QString) {
        setText(key, value.toString());
        return;
    }
    switch (inferKind(value)) {
    case PrefKind::Boolean:
        setBool(key, value.toBool());
        return;
    case PrefKind::Number:
        setNumber(key, value.toLongLong());
        return;
    case PrefKind::Real:
        setReal(key, value.toDouble());
        return;
    case PrefKind::Array:
        setArray(key, value.toList());
        return;
    case PrefKind::Dictionary:
        setDictionary(key, value.toMap());
        return;
    default:
        setText(key, value.toString());
        return;
    }
}

void Preferences::remove(const QString &key)
{
    // QSettings also removes the keys below the given one: removing "a" takes "a/b" with it. The
    // second call does the same for the recorded kinds, so none is left to be applied to a later
    // value.
    m_settings->remove(key);
    m_settings->remove(kKindGroup + key);
}

void Preferences::registerDefaults(const QVariantMap &values)
{
    // Adds to the defaults already registered; a key given again takes the new value. Nothing is
    // written to the file.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

void Preferences::sync()
{
    // Writes pending changes out and also picks up changes that other programs made to the file.
    m_settings->sync();
}

} // namespace zunds
