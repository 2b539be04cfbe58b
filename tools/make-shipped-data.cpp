// make-shipped-data: writes the keyed archives the program ships (the Google
// font list and the core icon library and icon sets) from small text sources,
// so no binary archive is ever committed. Run by the build.
#include "fonts/googlefontcatalogue.h"
#include "model/archive/keyedarchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace zunds;

namespace {

const char *usage = "usage: make-shipped-data FONTS_JSON ICON_SETS_JSON ICON_FOLDER OUT_FOLDER [CATALOGUE_JSON]\n"
                    "\n"
                    "Writes OUT_FOLDER/fonts.dat (the font names of FONTS_JSON, a JSON array of\n"
                    "strings, sorted case-insensitively), OUT_FOLDER/icons/icon-sets.dat (the sets\n"
                    "of ICON_SETS_JSON, a JSON array of {\"id\", \"name\"}) and\n"
                    "OUT_FOLDER/icons/icon-library.dat (one core icon for each .svg file of\n"
                    "ICON_FOLDER), each a keyed archive of an array; with CATALOGUE_JSON (an array\n"
                    "of {\"name\", \"variants\"}), also OUT_FOLDER/googleFontFamily.data, the Google\n"
                    "font catalogue the missing font manager installs from.\n";

void fail(const QString &message)
{
    std::fprintf(stderr, "make-shipped-data: %s\n", qPrintable(message));
}

std::optional<QJsonArray> readJsonArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        fail(QStringLiteral("%1 is not a JSON array: %2").arg(path, error.errorString()));
        return std::nullopt;
    }
    return doc.array();
}

bool writeArchive(const QString &path, const QVariantList &list)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        fail(QStringLiteral("cannot create the folder of %1").arg(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(list)));
    if (!file.commit()) {
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

std::optional<QVariantList> fontList(const QString &path)
{
    const auto json = readJsonArray(path);
    if (!json)
        return std::nullopt;
    QStringList fonts;
    for (const QJsonValue &v : *json) {
        const QString name = v.toString().trimmed();
        if (!v.isString() || name.isEmpty()) {
            fail(QStringLiteral("%1: every font must be a non-empty string").arg(path));
            return std::nullopt;
        }
        if (!fonts.contains(name))
            fonts << name;
    }
    // Stored the way the program saves the user's list: sorted, case-insensitively.
    std::sort(fonts.begin(), fonts.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QVariantList list;
    for (const QString &font : fonts)
        list << font;
    return list;
}

std::optional<QVariantList> iconSets(const QString &path)
{
    const auto json = readJsonArray(path);
    if (!json)
        return std::nullopt;
    QVariantList list;
    QStringList ids;
    for (const QJsonValue &v : *json) {
        const QJsonObject o = v.toObject();
        const QString id = o.value(QStringLiteral("id")).toString();
        const QString name = o.value(QStringLiteral("name")).toString();
        if (id.isEmpty() || name.isEmpty() || ids.contains(id)) {
            fail(QStringLiteral("%1: every set needs a unique \"id\" and a \"name\"").arg(path));
            return std::nullopt;
        }
        ids << id;
        list << QVariantMap{
            {QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("core-set"), true}};
    }
    return list;
}

// "arrow-right" -> "Arrow Right"
QString displayName(const QString &baseName)
{
    QStringList words = baseName.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

std::optional<QVariantList> iconLibrary(const QString &folder)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        fail(QStringLiteral("no .svg icons in %1").arg(folder));
        return std::nullopt;
    }
    QVariantList list;
    for (const QFileInfo &info : files) {
        list << QVariantMap{{QStringLiteral("id"), QStringLiteral("core-icon-") + info.completeBaseName()},
                            {QStringLiteral("name"), displayName(info.completeBaseName())},
                            {QStringLiteral("icon-name"), info.fileName()},
                            {QStringLiteral("core-icon"), true},
                            {QStringLiteral("multi-color"), false}};
    }
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4 && args.size() != 5) {
        std::fputs(usage, stderr);
        return 2;
    }
    const QString out = args.at(3);
    const auto fonts = fontList(args.at(0));
    const auto sets = iconSets(args.at(1));
    const auto icons = iconLibrary(args.at(2));
    if (!fonts || !sets || !icons)
        return 1;
    const bool ok = writeArchive(out + QStringLiteral("/fonts.dat"), *fonts) &&
                    writeArchive(out + QStringLiteral("/icons/icon-sets.dat"), *sets) &&
                    writeArchive(out + QStringLiteral("/icons/icon-library.dat"), *icons);
    if (!ok)
        return 1;
    if (args.size() == 5) {
        QFile json(args.at(4));
        if (!json.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("cannot read %1").arg(args.at(4)));
            return 1;
        }
        const QList<QVariantMap> catalogue = googleFontCatalogueFromJson(json.readAll());
        if (catalogue.isEmpty()) {
            fail(QStringLiteral("%1 names no font family").arg(args.at(4)));
            return 1;
        }
        if (!writeGoogleFontCatalogue(out + QStringLiteral("/googleFontFamily.data"), catalogue)) {
            fail(QStringLiteral("cannot write %1/googleFontFamily.data").arg(out));
            return 1;
        }
    }
    return 0;
}
