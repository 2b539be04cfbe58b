/*
 * Derives names and paths for asset files, partly by pure text work and partly by asking the file
 * system. Names are split at the last dot of the last "/" component and put together again from
 * those two parts. Built-in images go through one lookup, bundleResourcePath, which answers only
 * with a file that is there. The search for moved files is getFixedAssetPath, and its two callers
 * recognise failure by its fixed text, so that text must stay the same in all three. No function
 * here keeps changing state between calls.
 */
#include "assets/assetnames.h"

#include "assets/codecs/imagedecoder.h"
#include "model/text/escaping.h"
#include "model/text/valuechecks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace zunds {

namespace {

// Reading and cutting the suffix both search for this text, so the two results joined give back
// the original path.
const QString kTimestamp = QStringLiteral("?timestamp=");

// The text without the extension of its last component (folders kept).
QString withoutExtension(const QString &name)
{
    const QString ext = pathExtension(name);
    // The test is for null, not empty: "photo." has an empty extension that is not null, so its
    // dot is still cut and "photo" remains.
    return ext.isNull() ? name : name.left(name.size() - ext.size() - 1);
}

} // namespace

QString pathExtension(const QString &path)
{
    // Looking at the last component alone keeps a dot in a folder name from counting: "v1.2/photo"
    // has no extension.
    const QString last = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : last.mid(dot + 1);
}

QString getGroupName(const QString &text)
{
    QString out = text.toLower();
    out.replace(QLatin1Char(' '), QLatin1Char('-'));
    out.replace(QLatin1Char(','), QLatin1Char('-'));
    return out;
}

QString adaptFileName(const QString &name, const QString &suffix)
{
    if (suffix.isEmpty())
        return name;
    const QString ext = pathExtension(name);
    const QString base = withoutExtension(name);
    if (ext.isEmpty())
        return QStringLiteral("%1-%2").arg(base, suffix);
    // One arg() call fills all the places at once. Chained calls would also replace a "%1" or "%2"
    // that is part of the file name itself.
    return QStringLiteral("%1-%2.%3").arg(base, suffix, ext);
}

QString getFileModifyDate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString(QLatin1String(""));
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return QString(QLatin1String(""));
    return modified.toLocalTime().toString(QStringLiteral("dd/MM/yy HH:mm"));
}

QString getImageFileName(const QString &path)
{
    const QString name = withoutExtension(path.section(QLatin1Char('/'), -1));
    // A path ending in "/" has an empty last component and gets the label, and so does ".png",
    // which is all extension. getFullImgFileName returns ".png" as it is. The label is translated,
    // so its text depends on the language.
    return name.isEmpty() ? QCoreApplication::translate("assets", "No Image") : name;
}

QString getFullImgFileName(const QString &path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    return name.isEmpty() ? QCoreApplication::translate("assets", "No Image") : name;
}

std::optional<QString> bundleResourcePath(const QString &resourceRoot, const QString &name, const QString &type)
{
    // Two dots in a row anywhere in the name reject it, even inside a file name such as "a..b".
    if (resourceRoot.isEmpty() || name.isEmpty() || name.contains(QLatin1String("..")))
        return std::nullopt;
    const QString file = type.isEmpty() ? name : QStringLiteral("%1.%2").arg(name, type);
    const QString full = QDir(resourceRoot).filePath(file);
    if (!QFileInfo(full).isFile())
        return std::nullopt;
    return full;
}

std::optional<QString> checkForCoreAsset(const QString &path, const QString &resourceRoot)
{
    // The bare text "img" is too short to name a file and passes through. An empty optional
    // therefore means that a longer "img..." name had no file behind it.
    if (path.size() <= 3 || !path.startsWith(QLatin1String("img")))
        return path;
    return bundleResourcePath(resourceRoot, withoutExtension(path), pathExtension(path));
}

QString checkImagePath(const QString &text, const QString &resourceRoot)
{
    // Escapes are decoded before the prefix test, so the test and the lookup both see the plain
    // text.
    QString path = replaceASCIIChars(checkForEmptyObjValues(text));
    if (path.size() > 3 && path.startsWith(QLatin1String("img"))) {
        // When the lookup fails the path stays as it was, where checkForCoreAsset would return
        // nothing.
        if (const auto full = bundleResourcePath(resourceRoot, withoutExtension(path), pathExtension(path)))
            path = *full;
    }
    return removeTimeStampFromAssetPath(path);
}

QString checkImgExt(const QString &name)
{
    static const QStringList known = {QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("webp"), QStringLiteral("svg"), QStringLiteral("ico"),
                                      QStringLiteral("gif")};
    // Only the comparison is in lower case; "Logo.PNG" counts as known and keeps its spelling.
    const QString ext = pathExtension(name).toLower();
    if (known.contains(ext))
        return name;
    const QString base = withoutExtension(name);
    // The first list entry contained in the extension wins: "photo.jpg_large" becomes "photo.jpg".
    // With no match, the last line swaps the extension, so "photo.tiff" also becomes "photo.jpg".
    for (const QString &k : known)
        if (ext.contains(k) && ext.size() > k.size())
            return base + QLatin1Char('.') + k;
    return base + QStringLiteral(".jpg");
}

QString imageFileExtensionFromData(const QByteArray &bytes)
{
    const QByteArray format = detectImageFormat(bytes);
    if (format.isEmpty())
        return QString();
    if (format == "svgz")
        return QStringLiteral("svg");
    return QString::fromLatin1(format);
}

QString cleanFileNameForWeb(const QString &name)
{
    // Form D splits "é" into "e" and a combining mark, and the loop drops the mark. A letter with
    // no such decomposition, such as "ø", stays whole here and is dropped by the filter further
    // down.
    const QString decomposed = name.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    folded = folded.toLower();
    folded.replace(QLatin1Char(' '), QLatin1Char('-'));
    static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789-_.");
    QString kept;
    for (const QChar c : std::as_const(folded))
        if (allowed.contains(c))
            kept.append(c);
    // This has to follow the filter, because dropped characters bring dashes together: "a & b"
    // becomes "a-&-b", then "a--b", then "a-b". The loop is needed since one pass only turns
    // "----" into "--".
    while (kept.contains(QLatin1String("--")))
        kept.replace(QLatin1String("--"), QLatin1String("-"));
    return kept;
}

QString getFaviconFileType(const QString &extension)
{
    return extension == QLatin1String("ico") ? QStringLiteral("x-icon") : extension;
}

QString getFixedAssetPath(const QString &path, const QString &folder)
{
    // "/home/user/site/img/a.png" splits into an empty part, "home", "user", "site", "img" and
    // "a.png"; mid(3) keeps the last three.
    QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() > 2)
        parts = parts.mid(3);
    QString suffix;
    // The suffix grows from the right: "a.png", "img/a.png", "site/img/a.png". A file lying
    // directly in the folder thus wins over one of the same name deeper down.
    for (int i = int(parts.size()) - 1; i >= 0; --i) {
        suffix = suffix.isEmpty() ? parts.at(i) : parts.at(i) + QLatin1Char('/') + suffix;
        const QString candidate = QStringLiteral("%1/%2").arg(folder, suffix);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QStringLiteral("no image found");
}

QString searchForMissingAssetLocally(const QString &path, const QString &filePath)
{
    const QString found = getFixedAssetPath(path, QFileInfo(filePath).path());
    return found == QLatin1String("no image found") ? QStringLiteral("false") : found;
}

QString connectMissingProjAsset(const QString &path, const QString &projectFilePath)
{
    // exists() also accepts a folder, so a path to one is returned without a search.
    if (path.isEmpty() || QFileInfo::exists(path) || projectFilePath.isEmpty())
        return path;
    const QString found = getFixedAssetPath(path, QFileInfo(projectFilePath).path());
    return found.contains(QLatin1String("no image found")) ? path : found;
}

QString checkURLForLocalAsset(const QString &text)
{
    const QString checked = checkForEmptyObjValues(text);
    if (checked.contains(QLatin1String("/Contents/Resources/img/")))
        return checked.section(QLatin1Char('/'), -1);
    return checked;
}

QString getAssetTimeStamp(const QString &path)
{
    const qsizetype at = path.indexOf(kTimestamp);
    return at < 0 ? QString(QLatin1String("")) : path.mid(at);
}

QString removeTimeStampFromAssetPath(const QString &path)
{
    const qsizetype at = path.indexOf(kTimestamp);
    return at < 0 ? path : path.left(at);
}

} // namespace zunds
