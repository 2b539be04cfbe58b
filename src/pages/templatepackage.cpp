// Installing page and site template packages opened from outside.
#include "pages/templatepackage.h"

#include "model/archive/keyedarchive.h"
#include "model/freenames.h"
#include "pages/pagetemplates.h"
#include "sections/sectionpackage.h"
#include "sections/sectionpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace zunds {

namespace {

// Markers are compared with the full entry name, so "sub/template.zund" does not count, nor does a
// folder that bears a marker's name. The order of the tests decides mixed packages: with both
// template.zund and data.zundpt the kind is "site", and collection.json rules out both.
QString templatePackageKind(const QList<PackageEntryInfo> &entries)
{
    auto has = [&entries](const QString &marker) {
        return std::any_of(entries.cbegin(), entries.cend(),
                           [&marker](const PackageEntryInfo &e) { return !e.isDir && e.name == marker; });
    };
    if (has(QStringLiteral("collection.json")))
        return {};
    if (has(QStringLiteral("template.zund")))
        return QStringLiteral("site");
    if (has(QStringLiteral("data.zundpt")))
        return QStringLiteral("page");
    return {};
}

// Whether an archive entry belongs to a template of the kind.
bool templatePackageKeeps(const QString &kind, const QString &name)
{
    // Everything under preview/ is kept at any depth, since a preview has folders of its own.
    if (kind == QLatin1String("site"))
        return name == QLatin1String("template.zund") || name.startsWith(QLatin1String("preview/"));
    if (name == QLatin1String("data.zundpt"))
        return true;
    // Assets and attachments lie flat in their folders.
    for (const char *folder : {"assets/", "attachments/"})
        if (name.startsWith(QLatin1String(folder)) && name.count(QLatin1Char('/')) == 1
            && !name.section(QLatin1Char('/'), 1).startsWith(QLatin1Char('.')))
            return true;
    // What matches neither folder rule is dropped: "assets/a.png" has one slash and stays, while
    // "assets/x/a.png" has two and "assets/.a" starts with a dot, so both go.
    return false;
}

QString templatePackageName(const QString &packagePath)
{
    // Only the last suffix is cut: "My.Site.zex" gives "My.Site".
    const QString name = QFileInfo(packagePath).completeBaseName().trimmed();
    // The name becomes a folder directly under the library. A leading dot would hide that folder
    // and make it look like the staging folders, whose names start the same way.
    if (!isSingleComponentName(name) || name.startsWith(QLatin1Char('.')))
        return QStringLiteral("Template");
    return name;
}

bool templateDataDecodes(const QString &kind, const QString &folder, QString *error)
{
    if (kind == QLatin1String("page")) {
        const std::optional<archive::Value> data = readPageTemplateData(folder + QStringLiteral("/data.zundpt"), error);
        if (data && data->deref().isDictionary())
            return true;
        // A reason given by the reader is kept; the general text fills in only when there is none,
        // as when the data decodes to something other than a dictionary. The caller should
        // therefore pass an empty string.
        if (error && error->isEmpty())
            *error = QCoreApplication::translate("TemplatePackage", "Its data.zundpt is not a page template.");
        return false;
    }
    QFile file(folder + QStringLiteral("/template.zund"));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("TemplatePackage", "Its template.zund can't be read.");
        return false;
    }
    QString why;
    const std::optional<archive::Value> root =
        archive::decodeKeyedArchive(file.readAll(), archive::ClassPolicy::project(), &why);
    if (root && root->deref().isDictionary())
        return true;
    if (error)
        *error = QCoreApplication::translate("TemplatePackage", "Its template.zund is not a Zunds project. %1").arg(why);
    return false;
}

} // namespace

// A site template's preview is a whole exported site: it may hold many files.
PackageLimits templatePackageLimits()
{
    PackageLimits limits;
    limits.maxEntries = 20000;
    return limits;
}

// There are three outcomes: nothing when the entries can't be listed, an info with an empty kind
// when the package is readable but holds no template, and a filled info otherwise. The second case
// sets no error here; installTemplatePackage words it.
std::optional<TemplatePackageInfo> inspectTemplatePackage(const QString &packagePath, QString *error,
                                                          const PackageLimits &limits)
{
    const std::optional<QList<PackageEntryInfo>> entries = listPackageEntries(packagePath, error, limits);
    if (!entries)
        return std::nullopt;
    TemplatePackageInfo info;
    info.kind = templatePackageKind(*entries);
    info.name = templatePackageName(packagePath);
    if (info.kind.isEmpty())
        return info;
    // The same test later filters the unpacking, so files and size describe what an install
    // writes.
    for (const PackageEntryInfo &e : *entries)
        if (!e.isDir && templatePackageKeeps(info.kind, e.name)) {
            info.files << e.name;
            info.size += e.size;
        }
    return info;
}

QString installTemplatePackage(const QString &packagePath, const QString &supportFolder, QString *error,
                               const PackageLimits &limits)
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    // The inspection has already put its reason into error, so this return leaves it alone.
    const std::optional<TemplatePackageInfo> info = inspectTemplatePackage(packagePath, error, limits);
    if (!info)
        return {};
    if (info->kind.isEmpty())
        return failed(QCoreApplication::translate("TemplatePackage", "%1 holds no page or site template.")
                          .arg(QFileInfo(packagePath).fileName()));
    const bool site = info->kind == QLatin1String("site");
    const QString root = supportFolder + (site ? QStringLiteral("/site-templates") : QStringLiteral("/templates"));
    if (!QDir().mkpath(root))
        return failed(QCoreApplication::translate("TemplatePackage", "The template library %1 can't be created.").arg(root));
    // Unpacked beside the library, then moved in by one rename: the library
    // never shows a half-written template.
    QTemporaryDir staging(root + QStringLiteral("/.template-installing-XXXXXX"));
    // The staging folder deletes itself when this function returns, so a failed install needs no
    // cleanup code. It lies inside the library folder, which lets the final rename move the
    // template without copying it.
    if (!staging.isValid())
        return failed(staging.errorString());
    // The template goes into a subfolder because the staging folder itself is still removed at the
    // end; only its child is moved out.
    const QString staged = staging.filePath(QStringLiteral("template"));
    const QString kind = info->kind;
    QString why;
    if (!QDir().mkpath(staged)
        || !unpackPackageEntries(
            packagePath, staged, [&kind](const QString &name) { return templatePackageKeeps(kind, name); }, &why,
            limits))
        return failed(why);
    // An archive may have no entries for these folders, so they are made here even when they stay
    // empty.
    if (!site) {
        QDir().mkpath(staged + QStringLiteral("/assets"));
        QDir().mkpath(staged + QStringLiteral("/attachments"));
    }
    // Decoding comes before the rename, so a broken data file is thrown away together with the
    // staging folder.
    if (!templateDataDecodes(kind, staged, &why))
        return failed(why);
    const QString target = getNextAvailableDirName(root + QLatin1Char('/') + info->name);
    // The name is checked once more right before the move, so that a folder which already exists
    // is reported and not touched.
    if (QFileInfo::exists(target) || !QDir().rename(staged, target))
        return failed(QCoreApplication::translate("TemplatePackage", "The template can't be put into your library at %1.")
                          .arg(target));
    return target;
}

} // namespace zunds
