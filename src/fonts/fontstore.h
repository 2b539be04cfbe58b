#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace zunds {

// The one owner of the two program-wide font lists in the support folder:
// data/fonts.dat (installed Google font entries, a keyed archive of strings)
// and data/localfonts.dat (local web font records). Every change re-reads the
// file first and writes it back atomically, so two windows that change a list
// one after the other never drop each other's entries. Used on the main thread.
class FontStore
{
public:
    explicit FontStore(const QString &supportFolder);
    // The store of the running program's support folder.
    static FontStore current();

    QString fontsFile() const { return m_support + QStringLiteral("/data/fonts.dat"); }
    QString localFontsFile() const { return m_support + QStringLiteral("/data/localfonts.dat"); }
    // "<support>/fonts/": one folder per local family.
    QString localFontsFolder() const { return m_support + QStringLiteral("/fonts/"); }

    // --- installed Google fonts ---
    // Empty when the file is missing or does not decode.
    QStringList readInstalledGoogleFonts() const;
    QString readInstalledGoogleFontsText() const;
    // Sorts and replaces the list; false (the old file kept) when it cannot be written.
    bool writeInstalledGoogleFonts(QStringList entries) const;
    // Adds the entries the stored list lacks; answers those added ({} when
    // the write failed).
    QStringList addInstalledGoogleFonts(const QStringList &entries) const;
    // Appends the entry even when present (the template and missing-font
    // installs do), sorts and writes.
    bool appendInstalledGoogleFont(const QString &entry) const;
    // Removes every occurrence of the entries; false when the write failed.
    bool removeInstalledGoogleFonts(const QStringList &entries) const;
    // Rewrites older entry forms; true when the list changed and was saved.
    bool normalizeInstalledGoogleFonts() const;

    // --- local web fonts ---
    // Nothing (an empty list) when the file is missing, empty or damaged.
    QList<QVariantMap> readLocalFonts() const;
    // Writes the records sorted by family name; false when it cannot be written.
    bool writeLocalFonts(QList<QVariantMap> records) const;
    // Adds a record unless one with its family name exists.
    bool addLocalFont(const QVariantMap &record) const;
    // Removes the family's record and deletes its folder; false when the list
    // could not be written (the folder is then kept).
    bool removeLocalFont(const QString &familyName) const;
    // The folder of a family, or "" when the name cannot name one.
    QString localFontFolder(const QString &familyName) const;

private:
    QString m_support;
};

// Queues the start-up rewrite of older installed-font entries on the main
// loop and returns at once; after a change, `changed` runs (the document
// window reloads its fonts).
void normalizeInstalledGoogleFontsAsync(const QString &supportFolder, std::function<void()> changed);

// A family name as it may name a folder below fonts/: characters other than
// letters, digits, "-", "_" and "." become "-"; "" (refused) for names that
// hold a path separator or are empty, "." or "..".
QString sanitizedFontFamilyName(const QString &name);

} // namespace zunds
