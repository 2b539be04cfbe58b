#pragma once

#include "sections/sectionpackage.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zunds {

// Page and site template packages (".zex"): zip archives of a template
// folder's contents. A package's kind is told by the marker file at its top:
// "template.zund" for a site template, "data.zundpt" for a page template
// (an icon set's "collection.json" comes first and is not a template).
struct TemplatePackageInfo
{
    QString kind;      // "site", "page", or "" when the package holds no template
    QString name;      // the folder name it installs under (the package's base name, made safe)
    QStringList files; // the files that will be installed, relative to the template folder
    qint64 size = 0;   // their unpacked size in bytes
};

// Looks into an outside package without writing anything. Nothing, with the
// reason, when the package is refused (unsafe or special entries, too many or
// too large entries, not a zip).
// Limits on an outside template package (a site's preview may hold many files).
PackageLimits templatePackageLimits();

std::optional<TemplatePackageInfo> inspectTemplatePackage(const QString &packagePath, QString *error,
                                                          const PackageLimits &limits = templatePackageLimits());

// Installs a template package into the support folder's "templates" (page)
// or "site-templates" (site), under the package's base name or the first free
// "<name>-N". Only the template's own files are written (data.zundpt, assets/
// and attachments/ of a page template; template.zund and preview/ of a site
// template); the data file must decode before anything reaches the library,
// and an existing folder is never written into. The installed folder, or ""
// with the reason.
QString installTemplatePackage(const QString &packagePath, const QString &supportFolder, QString *error,
                               const PackageLimits &limits = templatePackageLimits());

} // namespace zunds
