#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

class ClassStore;

// A class as one self-contained record (the class library's entries and the
// payload of magic links): {name, description, breakpoint-1…4: lists of
// {name, rules, breakpoint}}. Each breakpoint carries the class's own record
// and its :hover, :active, :focus and :visited records; swatch variables are
// replaced by their colours. A record for the local library of a project that
// embeds its assets also carries the embedded background images its rules use,
// as `assets`: [{name, data (the bytes), type: "data"}].
QVariantMap classLibraryRecord(ClassStore &store, const QString &bareName, bool forLocalLibrary = false);

// A class's magic link: its library record under the "add/class" route.
// Nothing is made for a class without a record of its own or one of the four
// carried states, and a link of 3,000 characters or more is refused.
struct MagicClassLink
{
    enum class Outcome { Made, NoRecord, TooLarge };
    Outcome outcome = Outcome::NoRecord;
    QString link;
};
MagicClassLink createMagicClassLink(ClassStore &store, const QString &bareName);

// A record from outside (the library file, a link, the clipboard) made safe:
// the name cleaned and checked against the reserved names, every record's
// selector the class or one of its states, rules read and written again by
// the declaration reader, sizes bounded; each carried asset is kept as
// {name, data, type: "data"} when its name is a plain file name and its bytes
// (or their base64 text) are there and not too large, and dropped otherwise.
// Nothing, with the reason, for a record that cannot be taken.
std::optional<QVariantMap> cleanClassLibraryRecord(const QVariantMap &record, QString *reason = nullptr);

// The user's class library: "<support>/data/custom-classes.dat", a keyed
// archive of one list of records, read with only texts, numbers, lists and
// dictionaries allowed and rewritten whole, atomically, on every change.
class ClassLibrary : public QObject
{
    Q_OBJECT
public:
    explicit ClassLibrary(QString path, QObject *parent = nullptr);
    // The program's one library, in the support folder.
    static ClassLibrary &instance();
    static QString defaultPath();

    QString path() const { return m_path; }
    // Reads the file again (entries that are not class records are left out).
    void reload();
    QVariantList records() const { return m_records; }
    // Appends the record unless an equal one is there; false when it was.
    bool add(const QVariantMap &record);
    // Removes the entry at index (of records()); false when out of range.
    bool removeAt(int index);
    // The entries whose name contains the text (case ignored) with their indexes.
    QList<int> search(const QString &text) const;

Q_SIGNALS:
    // "addCustomClassToLibrary": the list changed.
    void changed();

private:
    bool write();

    QString m_path;
    QVariantList m_records;
};

// Imports a library record as a class of the open project. A taken name is
// renamed through `askNewName` (nothing: the import ends); a reserved answer
// gets `error`. In a project that embeds its assets, the record's images
// become embedded assets in "project-assets" (renamed "name-<uuid>.ext" when
// the project has one of that name) and the rules point at them; a
// background image that did not come along is taken out of the rules, so no
// rule names a file the project lacks. Answers the name the class got,
// nothing when nothing was added.
struct ClassImportServices
{
    std::function<std::optional<QString>(const QString &takenName)> askNewName;
    std::function<void(const QString &message)> error;
};
std::optional<QString> importClassLibraryRecord(ClassStore &store, const QVariantMap &record,
                                                const ClassImportServices &services);

} // namespace zunds
