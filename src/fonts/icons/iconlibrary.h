#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace zunds::icons {

// The id and name of the entry that stands for every icon; it lives only in memory.
inline const QString kIconSetAll = QStringLiteral("icon-set-all");
// The largest SVG file the library takes in or reads back.
inline constexpr qint64 kMaxIconFileSize = 4 * 1024 * 1024;

// --- membership (whole ids, never substrings) ---

// The ids of an icon's "set-id" text.
QStringList membershipIDs(const QVariantMap &icon);
// Whether the icon belongs to the set ("All" holds every icon).
bool iconBelongsToSet(const QVariantMap &icon, const QString &setID);
// "set-id" with `setID` added: unchanged when present, else the old text, a
// space and the id (so an empty membership gives " id").
QString membershipWithSet(const QString &setIDs, const QString &setID);
// "set-id" without any part equal to `setID`; `removed` says whether one went.
QString membershipWithoutSet(const QString &setIDs, const QString &setID, bool *removed = nullptr);

// Positions (into `library`) of the members of `set`: first those named in
// its "id-array" in that order, then the rest in library order. For the
// "All" entry, the whole library.
QList<int> setMemberPositions(const QVariantList &library, const QVariantMap &set);

// The searchable texts of a list of icons, taken once when a set is shown.
struct IconSearchIndex
{
    explicit IconSearchIndex(const QVariantList &records);
    QStringList names, keywords;           // as stored
    QStringList lowerNames, lowerKeywords; // folded for matching
};

// The icon search over `records`: matches on keywords (ignoring case), then
// on names, sorted by keywords, then placed: exact names first, names that
// contain the text next, keyword-only matches last; each icon once.
// Positions into `records`.
QList<int> iconSearchOrder(const IconSearchIndex &index, const QString &text);
QList<int> iconSearchOrder(const QVariantList &records, const QString &text);

// Keywords typed with spaces around commas, stored with bare commas.
QString normalisedKeywords(const QString &text);

// One clean file name (no separators, no "." or "..", nothing empty).
bool isPlainIconFileName(const QString &name);

// The text a dragged icon tile carries.
QString iconDragText(const QString &iconID, const QString &svg);

// The scripts that give an icon to the selected SVG icon element: the canvas's
// setIconData, or a code page's zundsappSetIcon.
QString setIconDataScript(const QString &svg, const QString &iconID);
QString zundsappSetIconScript(const QString &svg, const QString &iconID);

// The program-wide SVG icon library of a support folder: the icon records
// ("data/icon-library.dat"), the set records ("data/icon-sets.dat", the "All"
// entry first in memory) and the SVG files of the user's and the built-in
// icons. Every change is written at once; nothing here marks a project
// unsaved. Files come in only as one plain name inside our own folders, are
// size-limited and pass through the SVG sanitiser.
class IconLibrary : public QObject
{
    Q_OBJECT
public:
    explicit IconLibrary(const QString &supportFolder, QObject *parent = nullptr);

    // The library of the program's support folder, read on first use.
    static IconLibrary &shared();
    // Tests point the shared library at another folder.
    static void resetShared();

    QString supportFolder() const { return m_support; }
    QString userIconFolder() const;
    QString coreIconFolder() const;

    // Reads both data files again.
    void reload();
    const QVariantList &icons() const { return m_icons; }
    const QVariantList &sets() const { return m_sets; }

    // Program-wide state of the manager: the shown set (kept while the window closes).
    QString activeSetID = kIconSetAll;

    int indexOfIcon(const QString &id) const;
    int indexOfSet(const QString &id) const;
    std::optional<QVariantMap> iconWithID(const QString &id) const;
    // The icon's SVG file inside its folder; empty when its name is not one clean name.
    QString iconFilePath(const QVariantMap &icon) const;
    // The SVG text of the icon; nothing when the file is missing, too large or unreadable.
    std::optional<QString> readIconSVG(const QVariantMap &icon) const;
    // The members of a set, in set order.
    QVariantList membersOf(const QString &setID) const;

    // --- edits (each one stores what it changed) ---
    struct ImportResult
    {
        QString iconID; // the new icon's id, "" on failure
        QString error;  // what went wrong
    };
    // Copies an SVG file into the user's folder under its own name (the next
    // free one when taken), sanitised and cleaned, and appends a record that
    // belongs to `setID` (none for "" or "All"). The display name is the file
    // name without its extension unless `name` is given.
    ImportResult importSVGFile(const QString &path, const QString &setID, const QString &name = QString(),
                               const QString &keywords = QString());
    // As importSVGFile for SVG text that is already in memory (a package
    // entry): stored as `fileName` (or the next free name), with the record's
    // display values taken from `fields` ("name", "keywords", "multi-color";
    // its "id" when that is free and plain, else a new one).
    ImportResult addIconFromSVGData(const QByteArray &svg, const QString &fileName, const QVariantMap &fields,
                                    const QString &setID);
    // Gives a user icon a new SVG file: the old file goes, the new one is
    // stored sanitised under its own name (the next free one when taken) and
    // becomes the record's "icon-name"; id, name and sets stay.
    ImportResult replaceIconFile(const QString &iconID, const QString &path);
    // Moves the set at `from` so that it lands at `to` in the set list ("All"
    // stays first); false when either position is not a user position.
    bool moveSet(int from, int to);
    // Puts a built-in icon into a set (packages name built-in icons by id,
    // compared without regard to case); the icon's id, or "" when there is none.
    QString addCoreIconToSet(const QString &iconID, const QString &setID);
    // A new set named `name` at `position` of the set list (never above "All");
    // its id, or "" when no id is free.
    QString addNewSet(const QString &name, int position);
    bool renameSet(const QString &setID, const QString &name);
    // Removes a user set: icons that belonged to it alone are deleted (built-in
    // ones stay), others just leave it. False for "All", a built-in set or an unknown id.
    bool removeSet(const QString &setID);
    // A copy of a set right after it with the same members; the new id.
    QString duplicateSet(const QString &setID);
    // Deletes a user icon and its file; false for a built-in or unknown icon.
    bool deleteIcon(const QString &iconID);
    bool setIconValue(const QString &iconID, const QString &key, const QString &value);
    bool addIconToSet(const QString &iconID, const QString &setID);
    bool removeIconFromSet(const QString &iconID, const QString &setID);
    // The set's own order ("id-array"), or the library order for "All".
    bool reorderSet(const QString &setID, const QStringList &iconIDs);

    // Writes "icon-library.dat" / "icon-sets.dat" (without "All") atomically.
    bool storeIcons();
    bool storeSets();

    // While one is alive, edits store and announce themselves once, when the
    // last one ends (imports of many icons).
    class Batch
    {
    public:
        explicit Batch(IconLibrary &library);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        IconLibrary &m_library;
    };

Q_SIGNALS:
    void iconsChanged();
    void setsChanged();

private:
    QStringList allIconIDs() const;
    QString newSetID() const;
    // Writes the SVG text (already read) into the user folder; the stored name.
    QString storeSVGText(const QByteArray &bytes, const QString &fileName, QString *error);
    void iconsEdited();
    void setsEdited();

    int m_batchDepth = 0;
    bool m_iconsDirty = false;
    bool m_setsDirty = false;

    QString m_support;
    QVariantList m_icons;
    QVariantList m_sets;
};

} // namespace zunds::icons
