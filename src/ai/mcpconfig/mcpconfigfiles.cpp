/*
 * Reads configuration files whole, tests whether their content would survive a rewrite, and
 * replaces them in one step. A reader gets the bytes from readConfigFile and decodes them or scans
 * them for numbers before changing anything. Writing resolves links first, makes missing folders,
 * fills a temporary file and then renames it over the target, so a failure leaves the old content
 * in place. The backup goes the same way. No state is kept between calls.
 */
#include "ai/mcpconfig/mcpconfigfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace zunds {

// A missing file is no failure: exists and failed both stay false and the bytes empty. A link
// whose target is gone counts as missing too.
ConfigFileContent readConfigFile(const QString &path)
{
    ConfigFileContent content;
    const QFileInfo info(path);
    if (!info.exists())
        return content;
    content.exists = true;
    if (info.isDir()) {
        content.failed = true;
        content.error = QStringLiteral("%1 is a folder.").arg(QDir::toNativeSeparators(path));
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.failed = true;
        content.error = file.errorString();
        return content;
    }
    content.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        content.failed = true;
        content.error = file.errorString();
        // Part of the file may have arrived before the error; it is dropped so that nobody takes
        // half a configuration for the whole.
        content.bytes.clear();
    }
    return content;
}

std::optional<QString> decodeStrictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // The conversion to QString does the decoding, so it has to happen before hasError is asked;
    // with "auto" here the error would not be known yet.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Scans the raw text, because after parsing the original digits are gone. 9223372036854775807
// still fits, 9223372036854775808 gives true.
bool jsonHasUnkeepableNumber(const QByteArray &json)
{
    const qsizetype size = json.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = json.at(i);
        if (c == '"') {
            // Strings are skipped, so digits inside them do not count. The character after a
            // backslash is passed over, otherwise the escaped quote in "a\"9" would end the string
            // early.
            for (++i; i < size && json.at(i) != '"'; ++i)
                if (json.at(i) == '\\')
                    ++i;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool integer = true;
        for (++i; i < size; ++i) {
            const char d = json.at(i);
            if (d == '.' || d == 'e' || d == 'E' || d == '+')
                integer = false;
            else if (d != '-' && (d < '0' || d > '9'))
                break;
        }
        if (!integer)
            continue; // kept as a double, which is what any reader makes of it
        bool fits = false;
        json.mid(start, i - start).toLongLong(&fits);
        if (!fits)
            return true;
    }
    return false;
}

QString resolvedConfigPath(const QString &path)
{
    QFileInfo info(path);
    // The limit ends the walk when links point at each other in a circle.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

namespace {

// Makes the missing folders of a path, each readable by the owner only.
bool makeOwnerOnlyFolders(const QString &folder, QString *error)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    QStringList missing;
    QString at = clean;
    while (!at.isEmpty() && !QFileInfo::exists(at) && at != QLatin1String("/")) {
        // Parents come first in the list because mkdir makes one level at a time: for
        // /home/u/.config/Claude with no .config it holds /home/u/.config, then
        // /home/u/.config/Claude.
        missing.prepend(at);
        at = QFileInfo(at).path();
    }
    for (const QString &dir : missing) {
        // EEXIST is accepted, as another process may have made the folder meanwhile; if a plain
        // file has the name, the isDir test below reports it.
        if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = QStringLiteral("Couldn’t create the folder %1: %2")
                             .arg(QDir::toNativeSeparators(dir), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    if (!QFileInfo(clean).isDir()) {
        if (error)
            *error = QStringLiteral("Couldn’t create the folder %1.").arg(QDir::toNativeSeparators(clean));
        return false;
    }
    return true;
}

} // namespace

bool writeConfigFileAtomically(const QString &path, const QByteArray &bytes, QString *error,
                               std::optional<QFileDevice::Permissions> permissions)
{
    const QString target = resolvedConfigPath(path);
    if (!makeOwnerOnlyFolders(QFileInfo(target).absolutePath(), error))
        return false;
    const QFileDevice::Permissions bits =
        permissions ? *permissions
                    : (QFileInfo::exists(target) ? QFile::permissions(target)
                                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The permission bits are set on the temporary file, before commit gives it the real name, so
    // the content does not appear there with other bits.
    if (file.write(bytes) != bytes.size() || !file.setPermissions(bits)) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeConfigBackup(const QString &path, const QByteArray &oldBytes)
{
    // The name is added to the path as given, not to a link's target, so the backup lies beside
    // the link. The bits are passed explicitly because a new file would otherwise get the default
    // and an older backup would keep its own.
    return writeConfigFileAtomically(path + QStringLiteral(".zunds-backup"), oldBytes, nullptr,
                                     QFile::permissions(resolvedConfigPath(path)));
}

bool containsControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace zunds
