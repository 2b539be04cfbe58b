/*
 * Finds out which desktop application handles a file and builds the command line that starts it.
 * The default for a MIME type comes from the mimeapps.list files, searched from the user's own
 * settings to the system-wide ones. The entry id found there is looked up in the application
 * directories, and its Exec line is split into words with the file put in. Opening a text file
 * chains these steps, trying the user's default first and then a fixed list of editors until one
 * starts.
 */
#include "platform/desktopapps.h"

#include "platform/browsers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QUrl>

namespace zunds {

namespace {

// The order is the precedence, since the caller stops at the first file that names an application:
// the user's config directory, then the system config directories, then the application
// directories. Unset or empty variables fall back to ~/.config and /etc/xdg.
QStringList mimeAppsFiles()
{
    QStringList files;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    files << config + QStringLiteral("/mimeapps.list");
    QString configDirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (configDirs.isEmpty())
        configDirs = QStringLiteral("/etc/xdg");
    for (const QString &dir : configDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        files << dir + QStringLiteral("/mimeapps.list");
    for (const QString &dir : applicationDirectories())
        files << dir + QStringLiteral("/mimeapps.list");
    return files;
}

// Exec words: blanks separate, double quotes group, a backslash escapes.
QStringList splitExec(const QString &exec)
{
    QStringList words;
    QString word;
    // The second flag records that a word has begun even if it has no characters, so a quoted
    // empty argument "" is kept while a run of blanks adds nothing.
    bool quoted = false, any = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            word += exec.at(++i);
            any = true;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any)
                words << word;
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words << word;
    return words;
}

} // namespace

QString defaultApplicationForMimeType(const QString &mimeType)
{
    const QString prefix = mimeType + QLatin1Char('=');
    for (const QString &path : mimeAppsFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        bool inDefaults = false;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                inDefaults = line == QLatin1String("[Default Applications]");
                continue;
            }
            if (inDefaults && line.startsWith(prefix)) {
                // The value is a list separated by semicolons and only its first entry counts:
                // "a.desktop;b.desktop;" gives "a.desktop". An empty value does not end the
                // search.
                const QString first =
                    line.mid(prefix.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
                if (!first.isEmpty())
                    return first;
            }
        }
    }
    return QString();
}

std::optional<QStringList> desktopEntryCommand(const QString &entryId, const QString &filePath,
                                               const QStringList &applicationDirs)
{
    // The id is joined to a directory path below, so one with a slash is refused to keep the
    // lookup inside the given directories.
    if (entryId.isEmpty() || entryId.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const QString &dir : applicationDirs) {
        QFile file(dir + QLatin1Char('/') + entryId);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        bool inEntry = false;
        QString exec;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                // Other groups, such as those for extra actions, can have Exec lines of their own,
                // which must not replace the main one.
                inEntry = line == QLatin1String("[Desktop Entry]");
                continue;
            }
            if (inEntry && line.startsWith(QLatin1String("Exec=")))
                exec = line.mid(5);
        }
        QStringList words = splitExec(exec);
        // The first entry file that opens decides: without a usable Exec line the answer is
        // nothing, and later directories are not tried.
        if (words.isEmpty())
            return std::nullopt;
        // An address (a preview page served over http, a file: URL) goes to a
        // URL field as it is; only a path is made into a file: URL.
        const QUrl address(filePath, QUrl::StrictMode);
        // An absolute path is never an address, and "notes.txt" is not one because it has no
        // scheme. Asking for more than one letter keeps a drive-like "C:" prefix from passing as a
        // scheme.
        const bool isAddress = !filePath.startsWith(QLatin1Char('/')) && address.isValid()
                               && address.scheme().size() > 1;
        const QString asURL = isAddress ? filePath : QUrl::fromLocalFile(filePath).toString();
        const QString asFile = isAddress && address.isLocalFile() ? address.toLocalFile() : filePath;
        QStringList command;
        bool placed = false;
        for (const QString &w : std::as_const(words)) {
            if (w == QLatin1String("%f") || w == QLatin1String("%F") || w == QLatin1String("%u") ||
                w == QLatin1String("%U")) {
                if (!placed) {
                    command << (w.endsWith(QLatin1Char('u'), Qt::CaseInsensitive) ? asURL : asFile);
                    placed = true;
                }
            } else if (w.size() == 2 && w.startsWith(QLatin1Char('%'))) {
                continue;
            } else {
                command << w;
            }
        }
        // An Exec line without a file field still gets the file, as its last argument and in the
        // form it was passed in.
        if (!placed)
            command << filePath;
        return command;
    }
    return std::nullopt;
}

bool openInTextEditor(const QString &filePath)
{
    // With no default set this first candidate is an empty string, which desktopEntryCommand()
    // answers with nothing, so the loop moves on to the fixed list.
    QStringList candidates = {defaultApplicationForMimeType(QStringLiteral("text/plain"))};
    candidates << QStringLiteral("org.gnome.TextEditor.desktop") << QStringLiteral("org.gnome.gedit.desktop")
               << QStringLiteral("org.kde.kate.desktop") << QStringLiteral("org.xfce.mousepad.desktop")
               << QStringLiteral("mousepad.desktop") << QStringLiteral("xed.desktop")
               << QStringLiteral("pluma.desktop");
    for (const QString &entry : std::as_const(candidates)) {
        const auto command = desktopEntryCommand(entry, filePath, applicationDirectories());
        // The arguments go over as a list with no shell between, so blanks or quotes in the file
        // name need no escaping. A program that fails to start leads to the next candidate.
        if (command && QProcess::startDetached(command->first(), command->mid(1)))
            return true;
    }
    return false;
}

} // namespace zunds
