/*
 * Gathers a saved project and the files it uses into one folder. The request is first turned into
 * a CopyPlan that maps each target name to one source, and the checks and questions come before
 * anything on disk is changed. Only then is the old destination removed, the folder tree made and
 * the files copied, with the project file last so that dirtyAllAssetsInPackageFile() can rewrite
 * its copy. The PackageReport is filled along the way, and its outcome stays Cancelled until a
 * refusal, a failure or the start of copying sets it.
 */
#include "model/package/projectpackage.h"

#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace zunds {

namespace {

const QString kAlertTitle = QStringLiteral("Zunds");
const QString kAssets = QStringLiteral("assets");
const QString kProjectAttachments = QStringLiteral("project-attachments");
const QString kPageAttachments = QStringLiteral("page-attachments");
constexpr int kListedFiles = 20;

QString clean(const QString &path)
{
    // Gives one spelling per path, so "/p/a/../b.png" and "/p/b.png" compare equal in CopyPlan and
    // isInside().
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isInside(const QString &path, const QString &folder)
{
    // The added slash keeps siblings apart: "/w/pack2/a.png" is not inside "/w/pack".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool isAbsoluteFile(const QString &path)
{
    // Relative paths (images of the program's own pages) name no file here.
    return QDir::isAbsolutePath(path) && QFileInfo(path).isFile();
}

QString textOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

QString listText(const QStringList &items)
{
    QStringList shown = items.mid(0, kListedFiles);
    // With 25 items the text has 20 lines and then "… and 5 more".
    if (items.size() > kListedFiles)
        shown.append(QStringLiteral("… and %1 more").arg(items.size() - kListedFiles));
    return shown.join(QLatin1Char('\n'));
}

// The copies to make, one per target. A later source with the same target
// name replaces an earlier one, as copying flat into one folder would; the
// replaced names are reported.
class CopyPlan
{
public:
    void add(const QString &folder, const QString &source)
    {
        const QString src = clean(source);
        const QString target = folder + QLatin1Char('/') + QFileInfo(src).fileName();
        // The same source again changes nothing. With /a/logo.png and then /b/logo.png, the target
        // assets/logo.png keeps its place in m_order but takes the second source, and it is listed
        // once as a collision however many more follow.
        auto it = m_sourceOf.find(target);
        if (it != m_sourceOf.end()) {
            if (*it == src)
                return;
            if (!m_collisions.contains(target))
                m_collisions.append(target);
            *it = src;
            return;
        }
        m_order.append(target);
        m_sourceOf.insert(target, src);
    }
    const QStringList &targets() const { return m_order; }
    QString sourceOf(const QString &target) const { return m_sourceOf.value(target); }
    const QStringList &collisions() const { return m_collisions; }
    // Replaced sources are not included, so the later location checks cover only files that will
    // be copied.
    QStringList sources() const
    {
        QStringList all;
        for (const QString &t : m_order)
            all.append(m_sourceOf.value(t));
        return all;
    }

private:
    QStringList m_order;
    QHash<QString, QString> m_sourceOf;
    QStringList m_collisions;
};

void planAttachments(CopyPlan &plan, const QString &folder, const QVariantList &records)
{
    for (const QVariant &r : records) {
        const QVariantMap map = r.toMap();
        const QString path = textOf(map.value(QStringLiteral("Path")));
        // An attachment with Data is held in the project itself, so only one without it is copied
        // from its Path. A record that is not a map gives an empty path and is passed over.
        if (textOf(map.value(QStringLiteral("Data"))).isEmpty() && isAbsoluteFile(path))
            plan.add(folder, path);
    }
}

// A folder that only holds what a package of this project holds.
bool isEarlierPackage(const QString &folder, const QString &projectFileName)
{
    // Names at the top level decide. Hidden entries are listed too, so a dot file other than
    // .DS_Store makes the answer false and leads to the replace question.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!entries.contains(projectFileName))
        return false;
    const QSet<QString> allowed = {projectFileName, kAssets, kProjectAttachments, kPageAttachments,
                                   QStringLiteral(".DS_Store")};
    for (const QString &e : entries) {
        if (!allowed.contains(e))
            return false;
    }
    return true;
}

bool removePath(const QString &path)
{
    const QFileInfo info(path);
    // A link to a folder is removed as a link; removeRecursively() on it would empty the folder it
    // points to.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool copyFileToExportDir(const QString &source, const QString &target)
{
    // QFile::copy() does not overwrite, so the target has to go first. exists() follows links and
    // is false for a dangling one, hence the second test.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        QFile::remove(target);
    return QFile::copy(source, target);
}

} // namespace

QString packageUnsavedMessage()
{
    return QStringLiteral(
        "There are unsaved changes in this project, please save and then run the packager.");
}

QString packageSuccessMessage()
{
    return QStringLiteral("Project package successfully generated.");
}

PackageRequest PackageRequest::fromState(const ProjectState &state, const QString &documentPath,
                                         bool hasUnsavedChanges, const QStringList &assetPaths,
                                         const QString &destination)
{
    PackageRequest r;
    r.documentPath = documentPath;
    r.hasUnsavedChanges = hasUnsavedChanges;
    r.projectAssetArray = state.projectAssetArray;
    r.projectAttachmentArray = state.projectAttachmentArray;
    r.pageData = state.pageData;
    r.assetPaths = assetPaths;
    r.destination = destination;
    return r;
}

PackageReport processGenerateProjectPackage(const PackageRequest &request, Prompter &prompter)
{
    PackageReport report;
    // Ends the run with an alert. The exits for a cancelled panel or question return the report
    // directly instead, with no message and the outcome still Cancelled.
    auto refuse = [&](const QString &message, PackageReport::Outcome outcome) {
        report.outcome = outcome;
        report.message = message;
        prompter.basicAlert(kAlertTitle, message);
        return report;
    };

    // A project without its file on disk has nothing saved to package.
    if (request.hasUnsavedChanges || !isAbsoluteFile(request.documentPath))
        return refuse(packageUnsavedMessage(), PackageReport::Outcome::Refused);
    if (request.destination.isEmpty())
        return report;

    const QString destination = clean(request.destination);
    const QString projectFile = clean(request.documentPath);
    const QString projectFileName = QFileInfo(projectFile).fileName();
    const QString projectFolder = QFileInfo(projectFile).absolutePath();
    report.packagePath = destination;

    // 1. What goes where.
    CopyPlan plan;
    // Starts as all canvas paths and shrinks to those the library does not list. What is left is
    // copied if it exists, and later handed to the rewrite as missing assets.
    QStringList remaining = request.assetPaths;
    for (const archive::Value &record : request.projectAssetArray.deref().items()) {
        const archive::Value &r = record.deref();
        if (!r.isDictionary() && !r.isObject())
            continue;
        const QString source = replaceASCIIChars(r.value(QStringLiteral("path")).deref().toString());
        if (!assetRecordIsEmbedded(r) && isAbsoluteFile(source))
            plan.add(kAssets, source);
        // Struck out even when the record is embedded or its file is absent, since the library
        // lists the asset either way. Both the plain and the escaped spelling go, as the canvas
        // list may hold either.
        remaining.removeAll(source);
        remaining.removeAll(safeEscapeString(source));
    }
    for (const QString &path : std::as_const(remaining)) {
        const QString source = replaceASCIIChars(path);
        if (isAbsoluteFile(source))
            plan.add(kAssets, source);
    }
    QVariantList projectAttachments;
    for (const archive::Value &record : request.projectAttachmentArray.deref().items())
        projectAttachments.append(record.deref().toVariant());
    planAttachments(plan, kProjectAttachments, projectAttachments);
    for (const pageObjPtr &page : request.pageData) {
        if (page)
            planAttachments(plan, kPageAttachments, page->pageAttachments());
    }

    // 2. A place that holds the project or the files to copy would be
    // emptied before they are read.
    QStringList sources = plan.sources();
    sources.prepend(projectFile);
    for (const QString &source : std::as_const(sources)) {
        // For a project in /w/site, the destinations /w/site and /w are refused, while
        // /w/site/pack passes if no source lies in it.
        if (isInside(source, destination))
            return refuse(
                QStringLiteral("The package cannot be written to a folder that holds the project or "
                               "its files. Please choose another location."),
                PackageReport::Outcome::Refused);
    }

    // 3. Files from elsewhere on disk travel with a package meant for sharing:
    // the user sees which before they are copied.
    for (const QString &source : std::as_const(sources)) {
        if (!isInside(source, projectFolder))
            report.outsideFiles.append(source);
    }
    if (!report.outsideFiles.isEmpty() &&
        !prompter.question(
            QStringLiteral("These files lie outside the project's folder and will be copied into "
                           "the package:\n\n%1\n\nCopy them into the package?")
                .arg(listText(report.outsideFiles)),
            kAlertTitle, QStringLiteral("Copy"), QStringLiteral("Cancel")))
        return report;

    // 4. Replace what is at the destination: an earlier package of this
    // project (or an empty folder, or a file the save panel confirmed) freely,
    // any other folder only when the user agrees.
    const QFileInfo existing(destination);
    // A dangling link does not count as existing but would still make mkdir() fail, so links are
    // tested on their own. A link to a folder is treated like a file: no question is asked and
    // just the link is removed.
    if (existing.exists() || existing.isSymLink()) {
        const bool folder = existing.isDir() && !existing.isSymLink();
        const bool empty =
            folder &&
            QDir(destination).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (folder && !empty && !isEarlierPackage(destination, projectFileName) &&
            !prompter.question(QStringLiteral("The folder \"%1\" already holds other files. Replace it and "
                                              "everything in it with the project package?")
                                   .arg(existing.fileName()),
                               kAlertTitle, QStringLiteral("Replace"), QStringLiteral("Cancel")))
            return report;
        if (!removePath(destination))
            return refuse(QStringLiteral("The existing item at %1 could not be replaced.").arg(destination),
                          PackageReport::Outcome::Failed);
    }

    QDir().mkpath(QFileInfo(destination).absolutePath());
    // mkdir() fails if the path already exists, so the package starts in a fresh folder, and it
    // leaves the reason in errno for the message. A parent that mkpath() could not make shows up
    // here as well.
    if (::mkdir(QFile::encodeName(destination).constData(), 0777) != 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)), PackageReport::Outcome::Failed);
    for (const QString &sub : {kAssets, kProjectAttachments, kPageAttachments}) {
        if (!QDir(destination).mkdir(sub))
            return refuse(QStringLiteral("The folder %1 could not be created in the package.").arg(sub),
                          PackageReport::Outcome::Failed);
    }

    // 5. Copy.
    report.outcome = PackageReport::Outcome::Written;
    // The outcome is Written from here on; a failed copy is recorded and the loop goes on, so one
    // unreadable file does not stop the rest.
    for (const QString &target : plan.targets()) {
        const QString source = plan.sourceOf(target);
        if (copyFileToExportDir(source, destination + QLatin1Char('/') + target))
            ++report.copiedFiles;
        else
            report.failedCopies.append(source);
    }
    for (const QString &target : plan.collisions())
        report.collisions.append(target);

    report.projectCopyPath = destination + QLatin1Char('/') + projectFileName;
    QString rewriteError;
    // The rewrite changes the copy in the package and not the user's own project file, so it runs
    // only once this copy has succeeded.
    if (copyFileToExportDir(projectFile, report.projectCopyPath)) {
        ++report.copiedFiles;
        report.unlistedAssets = remaining;
        report.projectCopyRewritten =
            dirtyAllAssetsInPackageFile(report.projectCopyPath, remaining, &rewriteError);
    } else {
        // Goes to the front so that listText() still shows the project file when more than 20
        // copies failed.
        report.failedCopies.prepend(projectFile);
    }

    // 6. Say what happened.
    if (report.failedCopies.isEmpty() && report.collisions.isEmpty() && report.projectCopyRewritten) {
        report.message = packageSuccessMessage();
    } else {
        QStringList parts{QStringLiteral("The project package was generated with problems.")};
        // The count fills %1 before the list fills %2, so a "%1" within a file name is not taken
        // as a placeholder.
        if (!report.failedCopies.isEmpty())
            parts.append(QStringLiteral("%1 file(s) could not be copied:\n%2")
                             .arg(report.failedCopies.size())
                             .arg(listText(report.failedCopies)));
        if (!report.collisions.isEmpty())
            parts.append(
                QStringLiteral("%1 file name(s) were used by more than one file; the package holds only "
                               "the last one copied:\n%2")
                    .arg(report.collisions.size())
                    .arg(listText(report.collisions)));
        // If the project file was not copied, no rewrite was tried and rewriteError is empty; the
        // failed copy is already listed above.
        if (!report.projectCopyRewritten && !report.failedCopies.contains(projectFile))
            parts.append(
                QStringLiteral("The package's project file could not be updated: %1").arg(rewriteError));
        report.message = parts.join(QStringLiteral("\n\n"));
    }
    prompter.basicAlert(kAlertTitle, report.message);
    return report;
}

} // namespace zunds
