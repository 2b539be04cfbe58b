#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace zunds::icons {

class IconLibrary;

// What an outside folder or package may bring into the library.
struct IconPackageLimits
{
    int maxIcons = 5000;                          // SVG files of one folder, catalogue or package
    qint64 maxArchiveSize = 256ll * 1024 * 1024;  // a ".zunds-icons" file
    qint64 maxTotalSize = 256ll * 1024 * 1024;    // everything a package unpacks to
    qint64 maxCatalogueSize = 16ll * 1024 * 1024; // "icon-set.data", an iconjar "META" (packed and inflated)
};

// Gzip or zlib data inflated (the header is recognised by itself); nothing
// when it is damaged or would inflate to more than `maxOutput` bytes. Empty
// data comes back empty.
std::optional<QByteArray> decompressedDataUsingGzip(const QByteArray &data, qint64 maxOutput);

// What one import brought: the icons added (or built-in icons put into a
// new set), the sets it made, and one text per file or package it refused.
struct IconImportReport
{
    QStringList iconIDs;
    QStringList setIDs;
    QStringList errors;
    int packagesInstalled = 0; // ".zunds-icons" packages that brought at least one icon
    int packagesFailed = 0;    // ".zunds-icons" packages refused or that brought nothing
    bool cancelled = false;
};

// Brings SVG files, folders of them, iconjar packages and our own icon set
// packages into the library. Single files join the active set; a folder or
// package becomes a new set that is activated, so files after it in one
// import join that set. Everything read from a folder or package is one
// plain file name inside it (no links, no "..", no separators), capped in
// count and size, and every SVG passes the sanitiser.
class IconImporter
{
    Q_DECLARE_TR_FUNCTIONS(IconImporter)
public:
    explicit IconImporter(IconLibrary &library, IconPackageLimits limits = {});

    // Where new sets go in the set list; -1 (or 0) for the end.
    int newSetPosition = -1;
    // Called as icons are handled with the count so far and the count known
    // so far; answering false stops the import after the current icon.
    std::function<bool(int done, int total)> progress;

    // Imports each address by its kind, in order.
    IconImportReport addNewIcons(const QStringList &paths);

    void processAddingIconDir(const QString &folder, IconImportReport &report);
    void importIconJarSet(const QString &package, IconImportReport &report);
    void importZundsIconSet(const QString &packageFile, IconImportReport &report);

private:
    QString makeSet(const QString &name);
    bool step();
    // The SVG files below a folder (hidden files and links left out), at most the cap.
    QStringList svgFilesBelow(const QString &folder, IconImportReport &report) const;
    bool readIconJarMeta(const QString &package, IconImportReport &report);

    IconLibrary &m_library;
    IconPackageLimits m_limits;
    int m_done = 0;
    int m_total = 0;
    bool m_stopped = false;
};

// A set taken out of the library for export (on the main thread): its name,
// full copies of its member records in library order, and the SVG files of
// its user icons.
struct IconSetExport
{
    QString name;
    QVariantList icons;
    QStringList files; // absolute paths; each file's name is its record's "icon-name"
};
std::optional<IconSetExport> iconSetForExport(const IconLibrary &library, const QString &setID);

// Writes the package "<target>.zunds-icons" (missing parent folders made;
// a ".zunds-icons" already on `target` is not doubled): "icon-set.data" and
// the SVG files at its top.
// A taken name gets the next free one ("Line-1.zunds-icons"); nothing that
// exists is replaced. Safe on a worker thread. The package's path, or "" with
// the reason.
QString writeIconSetPackage(const IconSetExport &set, const QString &target, QString *error);

} // namespace zunds::icons
