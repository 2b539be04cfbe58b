/*
 * Loads and stores lists and dictionaries kept on disk as keyed archives. A read decodes the whole
 * file under a policy naming the kinds of value let in, checks the type of the root and converts
 * it to Qt variants, with nullopt for a failure at any step. The font merge joins the list reader
 * and writer: it reads the stored names, adds what is missing and writes back only after a change.
 */
#include "app/delegate/archivedlists.h"

#include "model/archive/keyedarchive.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace zunds {

std::optional<QVariantList> readArchivedArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    archive::ClassPolicy policy;
    policy.strings = true;
    policy.numbers = true;
    policy.dictionaries = true;
    policy.arrays = true;
    QString error;
    const auto root = archive::decodeKeyedArchive(file.readAll(), policy, &error);
    // An empty array still gives a list, so a caller can tell "no entries" from "not readable".
    if (!root || !root->isArray())
        return std::nullopt;
    return root->toVariant().toList();
}

bool writeArchivedArray(const QString &path, const QVariantList &list)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of write() needs no check: QSaveFile remembers a write error, and commit() then
    // returns false and leaves the old file in place.
    file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(list)));
    return file.commit();
}

} // namespace zunds

namespace zunds {

QStringList newGoogleFonts()
{
    return {QStringLiteral("Poppins"),
            QStringLiteral("Poppins:500"),
            QStringLiteral("Poppins:700"),
            QStringLiteral("Roboto:500"),
            QStringLiteral("Roboto:700"),
            QStringLiteral("Roboto+Slab"),
            QStringLiteral("Roboto+Slab:700"),
            QStringLiteral("Playfair Display"),
            QStringLiteral("Playfair Display:800"),
            QStringLiteral("Idiqlat:400"),
            QStringLiteral("Idiqlat:900"),
            QStringLiteral("Inter:500"),
            QStringLiteral("Inter:700"),
            QStringLiteral("Inter:900")};
}

bool addMissingGoogleFonts(const QString &fontsFile)
{
    const auto stored = readArchivedArray(fontsFile);
    if (!stored)
        return false;
    QStringList fonts;
    for (const QVariant &v : *stored)
        fonts << v.toString();
    bool added = false;
    for (const QString &font : newGoogleFonts()) {
        // The match is on the whole entry and its case, so a stored "Poppins" does not stand for
        // "Poppins:500".
        if (!fonts.contains(font)) {
            fonts << font;
            added = true;
        }
    }
    // Nothing is written here, so a second run leaves the file and its order alone.
    if (!added)
        return true;
    std::sort(fonts.begin(), fonts.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QVariantList list;
    for (const QString &font : fonts)
        list << font;
    // From here the answer is that of the save, so false can also mean that the list was read but
    // not stored.
    return writeArchivedArray(fontsFile, list);
}

namespace {
std::optional<QVariantMap> readStoredDictionary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    archive::ClassPolicy policy;
    policy.strings = policy.numbers = policy.data = policy.dates = true;
    policy.dictionaries = policy.arrays = policy.attributedStrings = policy.images = true;
    QString error;
    const auto root = archive::decodeKeyedArchive(file.readAll(), policy, &error);
    if (!root || !root->isDictionary())
        return std::nullopt;
    return root->toVariant().toMap();
}
} // namespace

std::optional<QVariantMap> readCustomZundData(const QString &path)
{
    return readStoredDictionary(path);
}

std::optional<QVariantMap> readCustomFeskData(const QString &path)
{
    return readStoredDictionary(path);
}

std::optional<QVariantMap> getFeskData(const QString &componentFolder)
{
    // The folder comes without a trailing slash: "lib/card" gives "lib/card/data.fesk".
    return readCustomFeskData(componentFolder + QStringLiteral("/data.fesk"));
}

} // namespace zunds
