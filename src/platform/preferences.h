#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace zunds {

// The kind a preference value was stored with. INI files keep only text, so
// the kind is recorded beside the value: "1" written as text reads back as
// text, true written as a flag reads back as a flag.
enum class PrefKind
{
    Missing,
    Text,
    Boolean,
    Number,
    Real,
    Array,
    Dictionary
};

QString prefKindName(PrefKind kind);

// Reads a flag the way user-defaults boolean reading does: flags as they are,
// numbers when non-zero, texts when (after leading white space, an optional
// sign and leading zeros) they start with Y, y, T, t or a digit 1 to 9.
bool prefFlagValue(const QVariant &value);

// The program's user defaults: a typed layer over QSettings (organisation
// "pelmora", application "Zunds", INI format in the user's config folder).
// Every instance in a process reads and writes the same file.
class Preferences
{
public:
    Preferences();
    // A preferences file at an explicit path (tests, tools).
    explicit Preferences(const QString &iniPath);
    ~Preferences();

    // The INI file the default constructor uses.
    static QString defaultFilePath();
    QString filePath() const;

    bool contains(const QString &key) const;
    PrefKind kind(const QString &key) const;
    // The stored value converted back to its kind (QString, bool, qlonglong,
    // double, QVariantList, QVariantMap); the registered default when the key
    // is missing; an invalid QVariant when neither exists.
    QVariant value(const QString &key) const;

    QString stringValue(const QString &key) const;
    bool boolValue(const QString &key) const;
    qlonglong integerValue(const QString &key) const;
    double doubleValue(const QString &key) const;
    QVariantList arrayValue(const QString &key) const;

    void setText(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void setNumber(const QString &key, qlonglong value);
    void setReal(const QString &key, double value);
    void setArray(const QString &key, const QVariantList &value);
    void setDictionary(const QString &key, const QVariantMap &value);
    // Stores with the kind taken from the variant's type (strings as text).
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Values answered for missing keys; never written to the file.
    void registerDefaults(const QVariantMap &values);

    void sync();

private:
    void store(const QString &key, const QVariant &raw, PrefKind kind);

    std::unique_ptr<QSettings> m_settings;
    QHash<QString, QVariant> m_registered;
};

} // namespace zunds
