/*
 * Installs extension packages: finds the kind of a package from its marker file, unpacks it, puts
 * it under the support folder and records it. A package file enters directly or after a download;
 * both paths meet in installFile(), whose worker does the file work and hands a WorkerResult to
 * complete() on the main thread. That step does the index, library, bundle record and
 * notifications, and ends in finish(), which removes the temporary folder and emits the signal.
 * Free helpers around one table of kinds give folder names, texts and base names. The pending
 * count links the stages and must go up and down in pairs.
 */
#include "components/packages/extensioninstaller.h"

#include "canvas/notificationbus.h"
#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/feskupdates.h"
#include "components/packages/extensionfiles.h"
#include "components/packages/pacrecord.h"
#include "fonts/fontservices.h"
#include "model/freenames.h"
#include "pages/templatepackage.h"
#include "platform/preferences.h"
#include "platform/prompter.h"
#include "sections/sectionfile.h"
#include "sections/sectionpackage.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace zunds {

Q_LOGGING_CATEGORY(lcExtensionInstaller, "zunds.components.installer")

namespace {

// One row ties a kind to its marker file, its folder under the support folder and its untranslated
// success text. The lookups below read this table, so a new kind needs a row here as well as a
// case in pacItemType() and in the two install switches.
struct KindRow
{
    ExtensionKind kind;
    const char *marker;
    const char *folder;
    const char *text;
};

// In marker order: the first marker found decides.
const KindRow kKindRows[] = {
    {ExtensionKind::IconSet, "collection.json", "icons", QT_TRANSLATE_NOOP("ExtensionInstaller", "icon set extension has been successfully installed.")},
    {ExtensionKind::SiteTemplate, "template.zund", "site-templates", QT_TRANSLATE_NOOP("ExtensionInstaller", "site template extension has been successfully installed.")},
    {ExtensionKind::PageTemplate, "data.zundpt", "templates", QT_TRANSLATE_NOOP("ExtensionInstaller", "page template extension has been successfully installed.")},
    {ExtensionKind::Section, "data.znd", "zunds", QT_TRANSLATE_NOOP("ExtensionInstaller", "custom Zund extension has been successfully installed.")},
    {ExtensionKind::Component, "data.fesk", "fesks", QT_TRANSLATE_NOOP("ExtensionInstaller", "custom Fesk extension has been successfully installed.")},
};

// ExtensionKind::None has no row, so it gives null and callers must check before reading a field.
const KindRow *extensionKindRow(ExtensionKind kind)
{
    for (const KindRow &row : kKindRows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// The context string has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the source text.
QString installerText(const char *text)
{
    return QCoreApplication::translate("ExtensionInstaller", text);
}

QString extensionFailureText(const QString &name)
{
    return installerText("There was a problem with %1 extension, unfortunately it could not be installed.").arg(name);
}

QString extensionDownloadFailureText(const QString &name)
{
    return installerText("%1 could not be successfully downloaded, please contact the extension developer.").arg(name);
}

// The folder holding the markers: the unpacked folder, or its one top folder
// when only that holds a marker.
QString extensionMarkedFolder(const QString &unpacked)
{
    if (extensionKindOfFolder(unpacked) != ExtensionKind::None)
        return unpacked;
    // Linked folders are left out, so a link at the top neither counts as the one top folder nor
    // gets entered.
    const QStringList tops = QDir(unpacked).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // Only one level is tried: "Clock/data.fesk" is found, "a/Clock/data.fesk" is not. Loose files
    // beside the single folder do not matter here, unlike in extensionKindOfEntries().
    if (tops.size() == 1 && extensionKindOfFolder(unpacked + QLatin1Char('/') + tops.first()) != ExtensionKind::None)
        return unpacked + QLatin1Char('/') + tops.first();
    // With no marker found the input comes back, and the caller's own extensionKindOfFolder()
    // check then yields None.
    return unpacked;
}

} // namespace

// Walks the table in order, so a folder with both "template.zund" and "data.znd" is a site
// template, not a section.
ExtensionKind extensionKindOfFolder(const QString &folder)
{
    for (const KindRow &row : kKindRows) {
        const QFileInfo marker(folder + QLatin1Char('/') + QLatin1String(row.marker));
        // isFile() follows links, so the second test is what keeps a linked marker from deciding
        // the kind.
        if (marker.isFile() && !marker.isSymLink())
            return row.kind;
    }
    return ExtensionKind::None;
}

// Tells the kind from the listing alone, before anything is unpacked. Markers at the very top win;
// otherwise one common top folder may hold them.
ExtensionKind extensionKindOfEntries(const QStringList &entryNames)
{
    // The prefix is either empty or a folder name with its trailing slash, so it joins directly
    // with the marker name. Matching is case-sensitive and exact.
    auto kindAt = [&entryNames](const QString &prefix) {
        for (const KindRow &row : kKindRows)
            if (entryNames.contains(prefix + QLatin1String(row.marker)))
                return row.kind;
        return ExtensionKind::None;
    };
    const ExtensionKind top = kindAt(QString());
    if (top != ExtensionKind::None)
        return top;
    // Collects the first path part of each entry, slash included. The "__MACOSX/" entries that
    // macOS archives add are skipped, since they would count as a second top folder.
    QStringList folders;
    for (const QString &name : entryNames) {
        const qsizetype slash = name.indexOf(QLatin1Char('/'));
        if (slash > 0 && !name.startsWith(QLatin1String("__MACOSX/")))
            folders << name.left(slash + 1);
    }
    folders.removeDuplicates();
    // A name without any slash is a loose file at the top, which rules out the single-folder
    // layout.
    bool topFiles = false;
    for (const QString &name : entryNames)
        topFiles |= !name.contains(QLatin1Char('/'));
    // "Clock/data.fesk", "Clock/img/a.png" and "__MACOSX/x" give the one folder "Clock/" and no
    // loose file, so "Clock/data.fesk" decides: Component. Adding "readme.txt" sets topFiles and
    // the answer becomes None.
    return folders.size() == 1 && !topFiles ? kindAt(folders.first()) : ExtensionKind::None;
}

// Empty for None, so callers that build a path from it must rule that kind out first.
QString extensionKindFolderName(ExtensionKind kind)
{
    const KindRow *row = extensionKindRow(kind);
    return row ? QLatin1String(row->folder) : QString();
}

QString extensionKindText(ExtensionKind kind)
{
    const KindRow *row = extensionKindRow(kind);
    return row ? installerText(row->text) : QString();
}

// The comparison is case-sensitive: "icons" gives IconSet, "Icons" gives None.
ExtensionKind extensionKindOfFolderName(const QString &folderName)
{
    for (const KindRow &row : kKindRows)
        if (folderName == QLatin1String(row.folder))
            return row.kind;
    return ExtensionKind::None;
}

void removeDuplicateZund(const QString &zundRoot, const QString &sectionID)
{
    if (sectionID.isEmpty())
        return;
    QStringList names = QDir(zundRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // The order matters when several sections carry the id, because only the first match is
    // removed.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString &name : std::as_const(names)) {
        // A folder whose data.znd can't be read is passed over and stays.
        const auto data = readSectionFile(zundRoot + QLatin1Char('/') + name + QStringLiteral("/data.znd"));
        if (data && storedText(*data, QStringLiteral("id")) == sectionID) {
            qCInfo(lcExtensionInstaller).noquote() << "Replacing the installed section" << name;
            removeInsideRoot(zundRoot, name);
            return;
        }
    }
}

// There is no default case, so compilers that check enum switches can point out a new kind that
// lacks a type here.
QString pacItemType(ExtensionKind kind)
{
    switch (kind) {
    case ExtensionKind::IconSet:
        return QStringLiteral("icons");
    case ExtensionKind::SiteTemplate:
        return QStringLiteral("site");
    case ExtensionKind::PageTemplate:
        return QStringLiteral("page");
    case ExtensionKind::Section:
        return QStringLiteral("zund");
    case ExtensionKind::Component:
        return QStringLiteral("fesk");
    case ExtensionKind::None:
        break;
    }
    return {};
}

// Worked example: "My%20Set.v2.zex" decodes to "My Set.v2.zex" and loses its last extension,
// giving "My Set.v2". The result is used as a folder name, so the checks run on the decoded text.
QString extensionBaseName(const QString &fileNameOrSegment)
{
    QString name = QUrl::fromPercentEncoding(fileNameOrSegment.toUtf8());
    // Cutting comes after decoding, so an escaped separator counts too: "a%2Fb.zex" becomes
    // "a/b.zex" and then "b.zex". Both slash styles are cut on every platform.
    name = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    // Only the last extension goes. ".zex" becomes empty and ".." becomes ".", and both are
    // refused below.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // Trimming follows the truncation, so "Clock .zex" gives "Clock" without the trailing space.
    name = name.trimmed();
    // One plain name: no control characters, no leading dot.
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || c == QLatin1Char(':'))
            c = QLatin1Char('-');
    // Names starting with a dot are refused, which also keeps package names apart from the
    // installer's own ".installing-" and ".section" folders.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !isFeskDirName(name))
        return {};
    return name.left(120);
}

// Picks one of three texts by comparing versions. All three use the same places: %1 is the title,
// %2 the arriving version and %3 the installed one.
QString duplicateExtensionMessage(const QString &title, const QString &newVersion, const QString &installedVersion)
{
    const char *text = nullptr;
    // Identical text is settled first. After that a negative comparison means the installed
    // version comes before the new one; anything else uses the "older" text.
    if (installedVersion == newVersion)
        text = QT_TRANSLATE_NOOP("ExtensionInstaller",
                                 "This version of the %1 Fesk (v%2) is the same version as the version currently "
                                 "installed (v%3), would you like to install and replace the currently installed "
                                 "version anyway?");
    else if (compareFeskVersions(installedVersion, newVersion) < 0)
        text = QT_TRANSLATE_NOOP("ExtensionInstaller",
                                 "This version of the %1 Fesk is newer (v%2) than the version currently installed "
                                 "(v%3), would you like to install the newer version and replace the older version?");
    else
        text = QT_TRANSLATE_NOOP("ExtensionInstaller",
                                 "This version of the %1 Fesk is older (v%2) than the version currently installed "
                                 "(v%3), would you like to install the older version and replace the currently "
                                 "installed newer version?");
    // The arg() overload with several strings fills all places in one pass, so a title that itself
    // contains "%2" is not filled in by the version.
    return installerText(text).arg(title, newVersion, installedVersion);
}

namespace installedproducts {

// Without an address there is nothing to log, so installs from a local file add no entry even when
// the caller asks for one.
bool log(const QString &downloadURL, const QString &installedPath)
{
    if (downloadURL.isEmpty() || installedPath.isEmpty())
        return false;
    // The name comes from the address's path alone; a query string does not become part of it.
    const QString name = QUrl::fromPercentEncoding(QUrl(downloadURL).path().section(QLatin1Char('/'), -1).toUtf8());
    const QVariantMap entry{{QStringLiteral("name"), name},
                            {QStringLiteral("URL"), downloadURL},
                            {QStringLiteral("path"), installedPath}};
    Preferences prefs;
    QVariantList products = prefs.arrayValue(key);
    // The whole map is compared, so the same address installed at another path is a new entry.
    if (products.contains(entry))
        return false;
    products << entry;
    prefs.setArray(key, products);
    return true;
}

void remove(const QString &installedPath)
{
    Preferences prefs;
    // Both sides are cleaned before comparing, so "/a/icons/x/" matches "/a/icons/x". An empty
    // path matches nothing.
    const QString wanted = QDir::cleanPath(installedPath);
    QVariantList products = prefs.arrayValue(key);
    for (qsizetype i = 0; i < products.size(); ++i)
        if (!wanted.isEmpty() && QDir::cleanPath(products.at(i).toMap().value(QStringLiteral("path")).toString()) == wanted) {
            // Returning right away keeps it to one entry and avoids going on with an index that
            // removeAt() has shifted.
            products.removeAt(i);
            prefs.setArray(key, products);
            return;
        }
}

} // namespace installedproducts

// What the worker hands to the main thread. An empty error means the file work succeeded; path is
// then set for the kinds the worker places itself, unpacked for a section.
struct ExtensionInstaller::WorkerResult
{
    ExtensionKind kind = ExtensionKind::None;
    QString name;
    QString path;
    QString error;
    // The name used in failure messages. It differs from name when no usable base name remains or
    // when the package has no marker. The shared pointer below is needed because the result is
    // copied out of the future while QTemporaryDir can't be copied.
    QString shownName;
    // A section is finished on the main thread from its unpacked folder.
    std::shared_ptr<QTemporaryDir> work;
    QString unpacked;
};

ExtensionInstaller::ExtensionInstaller(QString supportFolder, QObject *parent)
    : QObject(parent), m_support(std::move(supportFolder))
{
    // Lets the result type travel through queued connections of extensionInstalled().
    qRegisterMetaType<zunds::ExtensionInstallResult>();
}

ExtensionInstaller::~ExtensionInstaller()
{
    // Only the registered instance clears the pointer, so destroying a second installer leaves the
    // registered one in place.
    if (s_instance == this)
        s_instance = nullptr;
}

ExtensionInstaller *ExtensionInstaller::instance()
{
    return s_instance;
}

QSslConfiguration ExtensionInstaller::downloadSslConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QString certificate = Preferences().value(fontsetting::trustedCertificate).toString();
    if (!certificate.isEmpty()) {
        // The named certificates are added to the default authorities, not put in their place, so
        // ordinary hosts still verify.
        QList<QSslCertificate> authorities = configuration.caCertificates();
        authorities += QSslCertificate::fromPath(certificate, QSsl::Pem);
        configuration.setCaCertificates(authorities);
    }
    return configuration;
}

void ExtensionInstaller::alert(const QString &message)
{
    // Without a prompter the message goes to the log, so callers need no check of their own.
    if (m_prompter)
        m_prompter->basicAlert(QStringLiteral("Zunds"), message);
    else
        qCInfo(lcExtensionInstaller).noquote() << message;
}

InstallQuestion installQuestion(const QString &what, const QString &name, const QString &from)
{
    // All three values are filled in one pass, so a percent sign with a digit in a file or folder
    // name stays as it is.
    return {installerText("Install the %1 \u201c%2\u201d from %3?").arg(what, name, from),
            installerText("Install Extension"), installerText("Install"), installerText("Cancel")};
}

bool askInstallQuestion(Prompter *prompter, const InstallQuestion &question)
{
    // No prompter counts as "no": nothing is installed without an answer.
    return prompter
           && prompter->question(question.message, question.title, question.installButton, question.cancelButton);
}

// Reads only the package's entry list, so nothing is unpacked before the user agrees. It starts no
// install; the caller does that on true.
bool ExtensionInstaller::confirmPackage(const QString &packagePath)
{
    const QFileInfo file(packagePath);
    QString error;
    const std::optional<QList<PackageEntryInfo>> entries = listPackageEntries(packagePath, &error);
    if (!entries) {
        qCWarning(lcExtensionInstaller).noquote() << "Refused" << file.fileName() << ":" << error;
        alert(installerText("\u201c%1\u201d can't be installed. %2").arg(file.fileName(), error));
        return false;
    }
    QStringList names;
    for (const PackageEntryInfo &entry : *entries)
        names << entry.name;
    const ExtensionKind kind = extensionKindOfEntries(names);
    const QString base = extensionBaseName(file.fileName());
    // Refused here are packages without a recognised marker and those whose file name gives no
    // folder name. In the second case the alert shows the full file name.
    if (kind == ExtensionKind::None || base.isEmpty()) {
        alert(extensionFailureText(base.isEmpty() ? file.fileName() : base));
        return false;
    }
    // Takes the kind's name from its success text by cutting at the fixed phrase: "icon set
    // extension has been successfully installed." gives "icon set".
    const QString what = extensionKindText(kind).section(QStringLiteral(" extension has been"), 0, 0);
    return askInstallQuestion(m_prompter, installQuestion(what, base, file.absolutePath()));
}

void ExtensionInstaller::installExtension(const QString &packagePath, const ExtensionInstallOptions &options)
{
    // The empty last argument means nothing is kept alive for the package file, so keeping it in
    // place is up to the caller.
    installFile(packagePath, options, {});
}

// Starts the worker and arranges for complete() to follow on this object's thread. The keep
// pointer is held by the connection below, so whatever owns the package file lives until the
// watcher is deleted.
void ExtensionInstaller::installFile(const QString &packagePath, const ExtensionInstallOptions &options,
                                     std::shared_ptr<void> keep)
{
    // Matched by the decrement in finish(), which every path through complete() reaches once.
    ++m_pending;
    const QString support = m_support;
    auto *watcher = new QFutureWatcher<WorkerResult>(this);
    // Connected before setFuture(), so a worker that ends at once can't finish unnoticed. The
    // watcher belongs to this object, so no callback arrives after the installer is gone.
    connect(watcher, &QFutureWatcher<WorkerResult>::finished, this, [this, watcher, options, keep] {
        // Deletion waits for the event loop, so reading the result on the next line is still
        // valid.
        watcher->deleteLater();
        complete(watcher->result(), options);
    });
    // The worker captures copies and not the installer itself, so it touches no member while the
    // main thread uses them.
    watcher->setFuture(QtConcurrent::run([packagePath, support, options] {
        WorkerResult out;
        const QFileInfo package(packagePath);
        out.name = extensionBaseName(package.fileName());
        out.shownName = out.name.isEmpty() ? package.fileName() : out.name;
        if (out.name.isEmpty()) {
            out.error = QStringLiteral("the package has no usable name");
            return out;
        }
        // Kinds that land as they unpack are unpacked beside their root, so
        // the finished folder moves in by one rename.
        QStringList names;
        // A listing failure is not reported here. The names stay empty, the expected kind is None
        // and the default temporary folder is used; the unpacking step below supplies the error.
        if (const auto entries = listPackageEntries(packagePath, nullptr))
            for (const PackageEntryInfo &entry : *entries)
                names << entry.name;
        const ExtensionKind expected = extensionKindOfEntries(names);
        const QString expectedRoot = support + QLatin1Char('/') + extensionKindFolderName(expected);
        // The root must exist before a temporary folder can be made in it. If it can't be created,
        // the system's temporary folder serves and moveIntoRoot() copies when a rename is not
        // possible.
        if ((expected == ExtensionKind::Component || expected == ExtensionKind::IconSet) && QDir().mkpath(expectedRoot))
            out.work = std::make_shared<QTemporaryDir>(expectedRoot + QStringLiteral("/.installing-XXXXXX"));
        else
            out.work = std::make_shared<QTemporaryDir>();
        // Unpacking goes one level below the temporary folder, which leaves room beside it for the
        // section's own ".section" folder.
        const QString unpacked = out.work->filePath(out.name);
        if (!out.work->isValid() || !QDir().mkpath(unpacked)) {
            out.error = QStringLiteral("no temporary folder");
            return out;
        }
        if (!unpackPackageFiles(packagePath, unpacked, &out.error))
            return out;
        // Has to go before the marked folder is looked for, or it would count as a second top
        // folder and hide a package that has just one.
        QDir(unpacked + QStringLiteral("/__MACOSX")).removeRecursively();
        out.unpacked = extensionMarkedFolder(unpacked);
        out.kind = extensionKindOfFolder(out.unpacked);
        if (out.kind == ExtensionKind::None) {
            // Names the failure after the first unpacked entry: "Clock.v2.txt" is shown as
            // "Clock.v2". An empty package keeps the name set earlier.
            const QStringList listed = QDir(unpacked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
            if (!listed.isEmpty())
                out.shownName = QFileInfo(listed.first()).completeBaseName();
            out.error = QStringLiteral("no extension marker at the package's top");
            return out;
        }
        // Built from the kind found on disk, not from the expected one, since the two checks treat
        // loose top files differently.
        const QString root = support + QLatin1Char('/') + extensionKindFolderName(out.kind);
        switch (out.kind) {
        case ExtensionKind::Section: {
            // Only the section file (read with its allow-list) and its asset
            // files go on; the library takes them in on the main thread.
            const QString section = out.work->filePath(QStringLiteral(".section"));
            // Replaces the first unpacked folder with a second, restricted unpacking of the same
            // package. An empty result means failure, and the line after makes sure a reason goes
            // with it.
            out.unpacked = QDir().mkpath(section) ? unpackSectionPackage(packagePath, section, &out.error) : QString();
            if (out.unpacked.isEmpty() && out.error.isEmpty())
                out.error = QStringLiteral("no temporary folder");
            break;
        }
        case ExtensionKind::SiteTemplate:
        case ExtensionKind::PageTemplate:
            // A bundle's site template replaces the installed one of its name.
            if (out.kind == ExtensionKind::SiteTemplate && !options.pacPath.isEmpty())
                removeInsideRoot(root, out.name);
            // Works from the package file itself; the folder unpacked above served only to tell
            // the kind.
            out.path = installTemplatePackage(packagePath, support, &out.error);
            break;
        case ExtensionKind::IconSet:
        case ExtensionKind::Component:
            // The returned path can end in "name-N" when the name is taken, so later steps read
            // the folder name from the path and not from the package name.
            out.path = moveIntoRoot(out.unpacked, root, out.name, &out.error);
            break;
        case ExtensionKind::None:
            break;
        }
        return out;
    }));
}

// Finishes an install on the main thread. Each exit goes through finish(), directly or by way of
// fail, so the count drops and the signal is sent once per install.
void ExtensionInstaller::complete(const WorkerResult &work, const ExtensionInstallOptions &options)
{
    ExtensionInstallResult result;
    result.kind = work.kind;
    result.name = work.name;
    result.path = work.path;
    result.pacPath = options.pacPath;
    result.downloadURL = options.downloadURL;
    // A failure raises an alert when success alerts are on or the package was downloaded;
    // otherwise it is only logged and carried in the result's message.
    const bool reportFailures = options.showSuccessAlert || !options.downloadURL.isEmpty();
    auto fail = [&](const QString &why) {
        qCWarning(lcExtensionInstaller).noquote() << "Not installed:" << work.shownName << ":" << why;
        result.installed = false;
        result.path.clear();
        result.message = extensionFailureText(work.shownName);
        if (reportFailures)
            alert(result.message);
        finish(result, options, work.work.get());
    };
    // Worker errors end here, before the switch, so the cases below can rely on their path or
    // unpacked folder.
    if (!work.error.isEmpty())
        return fail(work.error);

    NotificationBus &bus = NotificationBus::instance();
    switch (work.kind) {
    case ExtensionKind::Component: {
        QString error;
        const std::optional<QVariantMap> data = readFeskDataFile(work.path + QStringLiteral("/data.fesk"), &error);
        const QString feskID = data ? data->value(QStringLiteral("feskID")).toString() : QString();
        const QString root = QFileInfo(work.path).absolutePath();
        // The component is already in its root by now, so a failure has to take the new folder
        // away again. The same holds for the index failures below.
        if (feskID.isEmpty()) {
            removeInsideRoot(root, QFileInfo(work.path).fileName());
            return fail(error.isEmpty() ? QStringLiteral("the component has no id") : error);
        }
        const FeskIndexStore index(root);
        // An entry for this install's own new folder is no earlier install:
        // the library's repair pass, run by a reload while this install was
        // on its way, wrote it. A real reinstall lands in a folder of its own.
        const QString folderName = QFileInfo(work.path).fileName();
        // With the new copy in "clock-2", an entry for "clock" sets known and an entry for
        // "clock-2" sets repaired. When both are there known wins, and the version question is
        // asked.
        bool known = false;
        bool repaired = false;
        for (const QVariant &entry : index.entries()) {
            const QVariantMap record = entry.toMap();
            if (record.value(QStringLiteral("feskID")).toString() != feskID)
                continue;
            if (record.value(QStringLiteral("feskRootDirName")).toString() == folderName)
                repaired = true;
            else
                known = true;
        }
        if (repaired && !known) {
            // The entry is written again from this package's data, and no question is asked,
            // because no other folder holds the component.
            if (index.putEntry(feskID, feskIndexEntry(*data, folderName, false), true, &error)
                != FeskIndexStore::Result::Written) {
                removeInsideRoot(root, folderName);
                return fail(error);
            }
        } else if (known) {
            // Set before the question, so the result tells of the duplicate even when the user
            // declines.
            result.duplicate = true;
            bus.post(QStringLiteral("refreshCustomFeskArray"));
            bus.post(QStringLiteral("refreshExtensions"));
            // A false answer is finished without fail, so no failure alert follows the user's own
            // "No".
            if (!replaceDuplicateComponent(work.path, *data, !options.replaceInstalled, result)) {
                finish(result, options, work.work.get());
                return;
            }
        } else if (index.appendEntry(feskIndexEntry(*data, QFileInfo(work.path).fileName(), false), &error)
                   != FeskIndexStore::Result::Written) {
            // Without an index entry the folder would be left behind unlisted, so it is removed.
            removeInsideRoot(root, QFileInfo(work.path).fileName());
            return fail(error);
        }
        break;
    }
    case ExtensionKind::Section: {
        // An installed section with the same id gives way to the new one.
        if (const auto data = readSectionFile(work.unpacked + QStringLiteral("/data.znd")))
            removeDuplicateZund(m_support + QStringLiteral("/zunds"), storedText(*data, QStringLiteral("id")));
        // This text survives only when no library callback is set; otherwise the callback receives
        // it to write its own reason.
        QString error = QStringLiteral("no section library is open");
        result.path = installSection ? installSection(work.unpacked, &error) : QString();
        if (result.path.isEmpty())
            return fail(error);
        // Only quiet installs are logged, and log() drops those without a download address.
        if (options.quiet)
            installedproducts::log(options.downloadURL, result.path);
        bus.post(QStringLiteral("refreshCustomZundArray"));
        break;
    }
    case ExtensionKind::SiteTemplate:
    case ExtensionKind::PageTemplate:
        if (options.quiet)
            installedproducts::log(options.downloadURL, result.path);
        bus.post(QStringLiteral("refreshSiteTemplateArray"));
        bus.post(QStringLiteral("refreshPageTemplateArray"));
        break;
    case ExtensionKind::IconSet:
        if (iconSetInstalled)
            iconSetInstalled(result.path);
        break;
    case ExtensionKind::None:
        return fail(QStringLiteral("unknown kind"));
    }
    result.installed = true;
    // Uses the result's path, since replacing a component may have renamed its folder. A record
    // that can't be written is only logged; the install still counts.
    if (!options.pacPath.isEmpty() && !logPacAddon(options.pacPath, result.path, pacItemType(work.kind)))
        qCWarning(lcExtensionInstaller).noquote() << "The bundle's record did not take" << result.path;
    // Lists of installed items (the component builder's) read again.
    bus.post(QStringLiteral("installExtensions"));
    // A replaced component has already posted these refreshes and set its message in
    // replaceDuplicateComponent().
    if (!result.duplicate) {
        bus.post(QStringLiteral("refreshCustomFeskArray"));
        bus.post(QStringLiteral("refreshExtensions"));
        bus.post(QStringLiteral("refreshExManager"));
        // For a component named "Clock" this reads "The Clock custom Fesk extension has been
        // successfully installed."
        result.message = QStringLiteral("The %1 %2").arg(work.name, extensionKindText(work.kind));
        if (options.showSuccessAlert && !options.quiet)
            alert(result.message);
    }
    finish(result, options, work.work.get());
}

// Settles a component whose id is already indexed under another folder. On yes, the new copy takes
// over the old folder's name and index entry; on no, the new copy is removed.
bool ExtensionInstaller::replaceDuplicateComponent(const QString &copied, const QVariantMap &data, bool ask,
                                                   ExtensionInstallResult &result)
{
    const QString root = QFileInfo(copied).absolutePath();
    const QString copiedName = QFileInfo(copied).fileName();
    const QString feskID = data.value(QStringLiteral("feskID")).toString();
    const FeskIndexStore index(root);
    QVariantMap installed;
    for (const QVariant &entry : index.entries())
        if (entry.toMap().value(QStringLiteral("feskID")).toString() == feskID) {
            installed = entry.toMap();
            break;
        }
    const QString title = data.value(QStringLiteral("title")).toString();
    const QString message = duplicateExtensionMessage(title, data.value(QStringLiteral("version")).toString(),
                                                      installed.value(QStringLiteral("version")).toString());
    // With ask off the prompter is never reached. With it on and no prompter set, the answer is
    // no.
    const bool yes = !ask
                     || (m_prompter
                         && m_prompter->question(message, installerText("Install %1 Fesk").arg(title),
                                                 installerText("Yes"), installerText("No")));
    if (!yes) {
        // Only the new copy goes; the installed folder and its entry stay as they were.
        removeInsideRoot(root, copiedName);
        result.installed = false;
        result.path.clear();
        result.message = message;
        return false;
    }
    qCInfo(lcExtensionInstaller) << "Install Fesk";
    QString oldName = installed.value(QStringLiteral("feskRootDirName")).toString();
    // The old name comes from the index file and is about to be deleted, so it must be one plain
    // name without a leading dot. Otherwise the new copy's own name is used and nothing is
    // removed.
    if (!isFeskDirName(oldName) || oldName.startsWith(QLatin1Char('.')))
        oldName = copiedName;
    if (oldName != copiedName) {
        // Example: "clock" is installed and the new copy sits in "clock-2". The old "clock" goes
        // first, because QDir::rename() fails on an existing target, and then "clock-2" becomes
        // "clock".
        removeInsideRoot(root, oldName);
        if (!QDir(root).rename(copiedName, oldName))
            oldName = copiedName; // keeps the new copy under its own name
    }
    QString error;
    // Written after the renaming, because the entry has to name the folder the component ended up
    // in.
    if (index.putEntry(feskID, feskIndexEntry(data, oldName, false), true, &error) != FeskIndexStore::Result::Written) {
        qCWarning(lcExtensionInstaller).noquote() << "The index was not written:" << error;
        result.installed = false;
        return false;
    }
    result.path = root + QLatin1Char('/') + oldName;
    result.message = message;
    NotificationBus::instance().post(QStringLiteral("refreshCustomFeskArray"));
    NotificationBus::instance().post(QStringLiteral("refreshExtensions"));
    NotificationBus::instance().post(QStringLiteral("refreshExManager"));
    return true;
}

// The common end of installs that reached the worker. The result is taken by value, so slots get a
// copy that later changes can't touch.
void ExtensionInstaller::finish(ExtensionInstallResult result, const ExtensionInstallOptions &options,
                                QTemporaryDir *temporary)
{
    // The install's own temporary folder goes before anyone hears of the end.
    if (temporary)
        temporary->remove();
    if (options.reselect && reselect)
        reselect();
    // A download (store, update, missing component) is not part of the
    // manager's file batch, so it leaves the batch's progress alone.
    if (progressStep && options.downloadURL.isEmpty())
        progressStep(options.isLastItem);
    // Lowered before the signal, so a slot that reads pendingInstalls() no longer counts this
    // install.
    --m_pending;
    Q_EMIT extensionInstalled(result);
}

// Checks the address, downloads the package and passes it to installFile(). A false answer comes
// with an alert but no extensionInstalled() signal; after true, the signal brings the outcome.
bool ExtensionInstaller::downloadExtension(const QUrl &address, ExtensionInstallOptions options)
{
    const QString fileName = QUrl::fromPercentEncoding(address.path().section(QLatin1Char('/'), -1).toUtf8());
    const bool packageName = fileName.endsWith(QLatin1String(".zex"), Qt::CaseInsensitive)
                             || fileName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
    const QString base = extensionBaseName(fileName);
    // All conditions must hold: https, a host, no user name or password in the address, a ".zex"
    // or ".zip" ending and a usable base name.
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty()
        || !address.userInfo().isEmpty() || !packageName || base.isEmpty()) {
        qCInfo(lcExtensionInstaller) << "Update package has no data.";
        alert(extensionDownloadFailureText(fileName.isEmpty() ? address.toString(QUrl::RemoveQuery) : fileName));
        return false;
    }
    qCInfo(lcExtensionInstaller).noquote() << QStringLiteral("Begin downloading update from host: %1.").arg(address.host());
    // From here on a non-empty address marks the install as a download: failures raise alerts, the
    // batch progress is left alone and quiet installs can be logged.
    options.downloadURL = address.toString(QUrl::FullyEncoded);
    ++m_pending;
    // Both accepted endings have four characters, so right(4) is the extension: "My%20Set.ZEX" is
    // stored as "My Set.zex".
    auto *download = new PackageDownload(address, base + fileName.right(4).toLower(), this);
    download->setLimits(m_limits);
    download->setSslConfiguration(downloadSslConfiguration());
    connect(download, &PackageDownload::finished, this, [this, download, options, fileName](bool ok, const QString &error) {
        // The download's own count ends here. On success installFile() raises it again within the
        // same call, so the install is counted in turn.
        --m_pending;
        if (!ok) {
            qCInfo(lcExtensionInstaller).noquote() << "Update package has no data." << error;
            alert(extensionDownloadFailureText(fileName));
            // Nothing reached the worker, so finish() is not used; the failure result is built and
            // sent here, which keeps it to one report per download.
            ExtensionInstallResult result;
            result.name = extensionBaseName(fileName);
            result.message = extensionDownloadFailureText(fileName);
            result.downloadURL = options.downloadURL;
            download->deleteLater();
            Q_EMIT extensionInstalled(result);
            return;
        }
        // The download's private folder lives until its install reports.
        std::shared_ptr<void> keep(download, [](PackageDownload *d) { d->deleteLater(); });
        // The flag is set whatever the caller chose, but quiet still holds back the success alert
        // in complete().
        ExtensionInstallOptions installOptions = options;
        installOptions.showSuccessAlert = true;
        installFile(download->filePath(), installOptions, keep);
    });
    download->start();
    return true;
}

} // namespace zunds
