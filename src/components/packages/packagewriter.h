#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// The package writer every export uses (sections, page and site templates,
// icon sets, components): packs `folder` into
// "<parent of target>/<name of target>.<extension>". The archive is made in a
// private temporary folder, then copied into place. An existing file is never
// replaced: the package takes the first free name ("Hero-1.zex"). Answers the
// package's path, or "" with the reason.
QString compileExtension(const QString &extension, const QString &folder, const QString &targetPath,
                         QString *error);

// What "Create Zunds Extension" made of one chosen file or folder.
struct ExtensionCompileResult
{
    bool ok = false;
    bool missingBuildFiles = false; // a folder with neither core.js nor collection.json
    QString packagePath;
    QString message; // the alert's text
};

// Packs the chosen item, under its own name, into "<name>.zex" beside it
// (the first free name when one exists). A folder must hold core.js or
// collection.json at its top.
ExtensionCompileResult createZundsExtension(const QString &item);

// Writes a package bundle of `files` (".zex", ".zundstheme", "pac-info.txt"),
// each at the bundle's top under its own name, at `target` with the
// extension ".zexpac" (replacing a file there, as the save panel agreed).
// The bundle's path, or "" with the reason.
QString writeExtensionPack(const QStringList &files, const QString &target, QString *error);

// "https://<host>/magic/?r=install&url=<address, encoded>" for an address
// ending in ".zex" or ".zexpac"; nothing for any other text or no host.
std::optional<QString> magicInstallLink(const QString &address, const QString &host);

} // namespace zunds
