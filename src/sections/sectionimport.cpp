// Installing an outside section package into the user library.
#include "canvas/notificationbus.h"
#include "model/freenames.h"
#include "platform/prompter.h"
#include "sections/sectiondocument.h"
#include "sections/sectionfile.h"
#include "sections/sectionpackage.h"
#include "sections/sectionpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zunds {

// Answers the installed folder, or an empty text with the reason in error, which must not be null
// because failure branches write through it. Library names are registered only after the final
// rename, so a failed install leaves them unchanged.
QString SectionDocument::installUnpackedSection(const QString &folder, QString *error)
{
    const std::optional<archive::Value> data = readSectionFile(folder + QStringLiteral("/data.znd"), error);
    if (!data)
        return {};
    QString name = storedText(*data, QStringLiteral("name"));
    // The stored name becomes a folder name, so one that isn't a single component, or that starts
    // with a dot such as .hero, is replaced by Zund.
    if (!isSingleComponentName(name) || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("Zund");
    const QString root = userRoot();
    if (!QDir().mkpath(root)) {
        *error = tr("The Zund library %1 can't be created.").arg(root);
        return {};
    }
    // Copied beside the library first, then moved in by one rename.
    QTemporaryDir staging(root + QStringLiteral("/.zund-installing-XXXXXX"));
    // Staging lies inside the library root, so the later rename needn't cross file systems, and
    // its destructor removes a partial copy on the early returns.
    if (!staging.isValid()) {
        *error = staging.errorString();
        return {};
    }
    const QString staged = staging.filePath(QStringLiteral("section"));
    // QFile::copy doesn't create folders, so assets must exist before the loop; it is removed
    // again below if nothing landed in it.
    QDir().mkpath(staged + QStringLiteral("/assets"));
    const QDir source(folder);
    // Only data.znd and the files directly in assets are taken; subfolders aren't copied.
    QStringList files = {QStringLiteral("data.znd")};
    for (const QString &asset : QDir(folder + QStringLiteral("/assets")).entryList(QDir::Files))
        files << QStringLiteral("assets/") + asset;
    for (const QString &file : std::as_const(files)) {
        if (!QFile::copy(source.filePath(file), staged + QLatin1Char('/') + file)) {
            *error = tr("%1 can't be copied into the library.").arg(file);
            return {};
        }
    }
    if (QDir(staged + QStringLiteral("/assets")).isEmpty())
        QDir(staged).rmdir(QStringLiteral("assets"));
    const QString target = getNextAvailableDirName(root + QLatin1Char('/') + name);
    if (QFileInfo::exists(target) || !QDir().rename(staged, target)) {
        *error = tr("The Zund can't be put into your library at %1.").arg(target);
        return {};
    }
    // A library listed twice in the package is added once, since the check already sees the name
    // just appended.
    bool namesAdded = false;
    for (const QString &library : storedTextList(*data, QStringLiteral("library")))
        if (!library.isEmpty() && library != SectionLibrary::coreLibraryName
            && !m_library.zundLibraryNames.contains(library)) {
            m_library.zundLibraryNames << library;
            namesAdded = true;
        }
    if (namesAdded)
        storeLibraryNames();
    return target;
}

} // namespace zunds
