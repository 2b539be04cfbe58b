/*
 * Lays out the support folder on disk and fills it with the content shipped in the resource
 * folder. One pass, createAppsRequiredDirectories, makes the folders first, because the later file
 * copies and writes need them, then installs the versioned sets, then adds single data files. The
 * pass can be repeated: data files already present are kept, and only the code folder is thrown
 * away and rebuilt. Versions of the installed sets live in the preferences, not in the folder, so
 * the two have to be kept in step. The pass returns nothing; a set that fails to install is
 * logged.
 */
#include "app/delegate/supportfolder.h"

#include "code/codepages/codefolder.h"

#include "app/delegate/shippedsets.h"
#include "model/archive/keyedarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

namespace zunds {

Q_LOGGING_CATEGORY(lcSupport, "zunds.support")

namespace {

// QSaveFile writes to a temporary file and renames it over the path on commit. A failed write
// makes commit() return false and leaves an earlier file untouched, so readers never meet a
// half-written one.
bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace

SupportFolder::SupportFolder(QString supportPath, QString resourceRoot, Preferences &prefs)
    : m_support(std::move(supportPath)), m_resources(std::move(resourceRoot)), m_prefs(prefs)
{
}

QStringList SupportFolder::requiredFolders()
{
    return {QStringLiteral("data"),           QStringLiteral("styles"),
            QStringLiteral("templates"),      QStringLiteral("fesks"),
            QStringLiteral("assets"),         QStringLiteral("fonts"),
            QStringLiteral("site-templates"), QStringLiteral("site-templates-core"),
            QStringLiteral("icon-library"),   QStringLiteral("icon-library-core"),
            QStringLiteral("pacs"),           QStringLiteral("themes")};
}

QByteArray SupportFolder::emptyArrayArchive()
{
    return archive::encodeKeyedArchive(archive::Value::array());
}

QByteArray SupportFolder::emptyResourceDataFile()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<array/>\n</plist>\n";
}

// True means only that something exists at the path afterwards; the content of a file already
// there is not checked.
bool SupportFolder::createResourceDataFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    return writeAtomically(path, emptyResourceDataFile());
}

// The recorded version, the shipped version and the presence of the target folder together decide
// the action, so a folder that was deleted by hand is seen even when its recorded version is
// current.
void SupportFolder::installSet(const ShippedSet &set, bool forceReplace)
{
    const QString target = path(set.targetFolder);
    const SetAction action = shippedSetAction(m_prefs.doubleValue(set.versionKey), set.version,
                                              QFileInfo(target).isDir(), forceReplace);
    if (action == SetAction::None)
        return;
    QString error;
    if (!installShippedFolder(resource(set.resourceFolder), target, m_prefs, set.versionKey, set.version,
                              &error))
        qCWarning(lcSupport).noquote() << "Shipped set not installed:" << error;
}

// An existing target wins, which keeps the user's changes. A resource that is not shipped is
// skipped silently. The target's folder must exist already, since QFile::copy does not create it.
void SupportFolder::copyIfMissing(const QString &resourceFile, const QString &target)
{
    if (QFileInfo::exists(target))
        return;
    const QString source = resource(resourceFile);
    if (QFileInfo::exists(source))
        QFile::copy(source, target);
}

void SupportFolder::refreshCodeFolder()
{
    // Emptying the folder first is what lets copyIfMissing bring in the current files; otherwise
    // older copies would stay. Nothing that must last may be kept below "code".
    QDir(path(QStringLiteral("code"))).removeRecursively();
    QDir().mkpath(path(QStringLiteral("code/css")));
    QDir().mkpath(path(QStringLiteral("code/js")));
    // The code-page editor's own script and styles, and the framework styles.
    for (const auto &[target, resourceFile] : sharedCodeFiles())
        copyIfMissing(resourceFile, path(QStringLiteral("code/") + target));
}

void SupportFolder::createAppsRequiredDirectories()
{
    if (!QFileInfo(m_support).isDir()) {
        // The parent folder may be missing on a fresh account as well.
        QDir().mkpath(m_support);
        // Preferences can outlive a deleted support folder. Setting these versions back to 0 stops
        // them from claiming content that the new, empty folder lacks.
        for (const char *key : {"appCoreFeskSetVersion", "appCoreProFeskSetVersion",
                                "appCoreSiteTemplateSetVersion", "appIconVersion"})
            m_prefs.setNumber(QString::fromLatin1(key), 0);
    }
    for (const QString &folder : requiredFolders())
        QDir().mkpath(path(folder));

    // Listed before any set is installed, so the count shows what an earlier run left. Exactly one
    // visible entry forces the icon set to be replaced; a missing or empty folder counts 0 and
    // goes through the normal version check.
    const QStringList iconEntries =
        QDir(path(QStringLiteral("icons"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    installSet(coreSectionSet(), false);
    QDir().mkpath(path(QStringLiteral("zunds")));
    installSet(coreThemeSet(), false);
    installSet(iconSetSet(), iconEntries.size() == 1);

    copyIfMissing(QStringLiteral("icons/icon-library.dat"), path(QStringLiteral("data/icon-library.dat")));
    copyIfMissing(QStringLiteral("icons/icon-sets.dat"), path(QStringLiteral("data/icon-sets.dat")));

    const QString classes = path(QStringLiteral("data/custom-classes.dat"));
    if (!QFileInfo::exists(classes))
        writeAtomically(classes, emptyArrayArchive());

    const QString fonts = path(QStringLiteral("data/fonts.dat"));
    // The hook runs only for a list that was there before this pass; a list copied fresh from the
    // resources is left as shipped.
    if (QFileInfo::exists(fonts)) {
        if (installMissingGoogleFonts)
            installMissingGoogleFonts();
    } else {
        copyIfMissing(QStringLiteral("fonts.dat"), fonts);
    }

    const QString localFonts = path(QStringLiteral("data/localfonts.dat"));
    if (!QFileInfo::exists(localFonts))
        writeAtomically(localFonts, QByteArray());

    createResourceDataFile(path(QStringLiteral("fesks/installedFesks.plist")));
    QDir().mkpath(path(QStringLiteral("logs")));
    refreshCodeFolder();
}

} // namespace zunds
