/*
 * Finds unused names by trying numbered variants in order until a test accepts one. The public
 * functions share one search and differ in how they build a variant and in what counts as taken:
 * something on disk or an entry in a list. Nothing is created or reserved, so a name is free only
 * at the moment of the test.
 */
#include "model/freenames.h"

#include <QFileInfo>

#include <functional>

namespace zunds {

namespace {

constexpr int kLastVariant = 998;

QString firstFree(const QString &name, const std::function<QString(int)> &variant,
                  const std::function<bool(const QString &)> &isFree)
{
    if (isFree(name))
        return name;
    // Numbering starts at 1 each time, so gaps are filled: if "a" and "a-2" are taken, the result
    // is "a-1".
    for (int n = 1; n <= kLastVariant; ++n) {
        const QString candidate = variant(n);
        if (isFree(candidate))
            return candidate;
    }
    return name;
}

bool nothingAt(const QString &path)
{
    // A symbolic link whose target is missing counts as nothing there, because the test follows
    // links.
    return !QFileInfo::exists(path);
}

// The path without its extension and the extension, split at the last dot of
// the last path component (a leading dot of a hidden file is not a separator).
std::pair<QString, QString> splitExtension(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // In "/a/.profile" the slash is at 2 and the dot at 3, so nothing is split off. The same test
    // covers names without a dot and dots that belong to a folder name.
    if (dot <= slash + 1)
        return {path, QString()};
    return {path.left(dot), path.mid(dot + 1)};
}

QString fileVariant(const QString &path, int n)
{
    const auto [base, extension] = splitExtension(path);
    return base + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + extension;
}

} // namespace

QString capitalizedString(const QString &text)
{
    // Works on whole code points, so letters stored as surrogate pairs change case correctly.
    // Combining marks leave inWord alone, so an accent stored separately does not start a new
    // word.
    QList<uint> points = text.toUcs4();
    bool inWord = false;
    for (uint &cp : points) {
        if (QChar::isLetter(cp)) {
            cp = inWord ? QChar::toLower(cp) : QChar::toUpper(cp);
            inWord = true;
        } else if (!QChar::isMark(cp)) {
            inWord = false;
        }
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

QString getNextAvailableDirName(const QString &path)
{
    // The number goes at the very end of the text, so the path should come without a trailing
    // slash.
    return firstFree(
        path, [&](int n) { return path + QLatin1Char('-') + QString::number(n); }, nothingAt);
}

QString getNextAvailableFileName(const QString &path)
{
    return firstFree(
        path, [&](int n) { return fileVariant(path, n); }, nothingAt);
}

QString getNextAvailableSaveFileName(const QString &path)
{
    return QFileInfo(getNextAvailableFileName(path)).fileName();
}

QString getNextAvailablePageName(const QString &name, const QStringList &existingNames)
{
    const auto isFree = [&](const QString &candidate) {
        // With "About" in the list, "about" is taken through its capitalised form and becomes
        // "about-1".
        return !existingNames.contains(candidate) && !existingNames.contains(candidate.toLower()) &&
               !existingNames.contains(capitalizedString(candidate));
    };
    return firstFree(
        name, [&](int n) { return name + QLatin1Char('-') + QString::number(n); }, isFree);
}

QString getNextAvailableArrayItem(const QString &name, const QStringList &names)
{
    // The suffix is added to the name as given, so copying "x-copy-1" gives "x-copy-1-copy-1".
    return firstFree(
        name, [&](int n) { return name + QStringLiteral("-copy-") + QString::number(n); },
        [&](const QString &candidate) { return !names.contains(candidate); });
}

} // namespace zunds
