#include "site/themes/themefile.h"

#include "sections/sectionpackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <cstdio>
#include <zip.h>

namespace zunds {

namespace {

bool themeFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A theme holds one small JSON file and perhaps a picture.
PackageLimits themePackageLimits()
{
    PackageLimits limits;
    limits.maxEntries = 64;
    limits.maxEntrySize = kMaxThemeThumbnailBytes;
    limits.maxTotalSize = 16ll * 1024 * 1024;
    limits.maxArchiveSize = 16ll * 1024 * 1024;
    return limits;
}

QString themeJsonText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    return {};
}

QVariantMap readThemeSwatch(const QJsonObject &object)
{
    QVariantMap swatch;
    for (const char *key : {"swatchID", "hexValue", "rgbaValue", "swatchName", "colorSetID"})
        swatch.insert(QLatin1String(key), themeJsonText(object, key));
    swatch.insert(QStringLiteral("nameLocked"), object.value(QStringLiteral("nameLocked")).toInt());
    return swatch;
}

} // namespace

std::optional<SiteTheme> parseSiteThemeJson(const QByteArray &json, QString *error, ThemeReadNotes *notes)
{
    if (json.size() > kMaxThemeJsonBytes) {
        themeFail(error, QStringLiteral("theme.json is larger than 1 MiB"));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        themeFail(error, QStringLiteral("theme.json is not a JSON object (%1)").arg(parseError.errorString()));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    SiteTheme theme;
    theme.id = themeJsonText(object, "id");
    if (theme.id.isEmpty()) {
        themeFail(error, QStringLiteral("theme.json names no theme id"));
        return std::nullopt;
    }
    if (!isValidThemeID(theme.id)) {
        themeFail(error, QStringLiteral("the theme id \"%1\" is not a plain name").arg(theme.id.left(60)));
        return std::nullopt;
    }
    theme.name = themeJsonText(object, "name").trimmed();
    if (theme.name.isEmpty())
        theme.name = theme.id;
    theme.author = themeJsonText(object, "author");
    theme.description = themeJsonText(object, "description");
    theme.style = themeJsonText(object, "style");
    const QString thumbnail = themeJsonText(object, "thumbnail");
    if (!thumbnail.isEmpty() && isSafePackageEntryName(thumbnail) && !thumbnail.endsWith(QLatin1Char('/'))
        && thumbnail != QLatin1String("theme.json"))
        theme.thumbnail = thumbnail;
    else if (!thumbnail.isEmpty() && notes)
        notes->dropped << QStringLiteral("the thumbnail entry \"%1\" is not a plain file name").arg(thumbnail.left(60));

    for (const QJsonValue &value : object.value(QStringLiteral("palette")).toArray()) {
        const QVariantMap swatch = readThemeSwatch(value.toObject());
        const QString problem = themeSwatchProblem(swatch);
        if (problem.isEmpty())
            theme.palette << swatch;
        else if (notes)
            notes->dropped << problem;
    }
    if (theme.palette.isEmpty())
        theme.palette = defaultThemePalette();

    int index = 0;
    for (const QJsonValue &value : object.value(QStringLiteral("rules")).toArray()) {
        const QJsonObject entry = value.toObject();
        SiteThemeRule rule;
        rule.id = themeJsonText(entry, "id");
        if (rule.id.isEmpty())
            rule.id = QStringLiteral("rule-%1").arg(index);
        rule.selector = themeJsonText(entry, "selector").trimmed();
        rule.property = themeJsonText(entry, "property").trimmed();
        rule.value = themeJsonText(entry, "value").trimmed();
        ++index;
        const QString problem = themeRuleProblem(rule);
        if (problem.isEmpty())
            theme.rules << rule;
        else if (notes)
            notes->dropped << QStringLiteral("rule %1: %2").arg(rule.id.left(40), problem);
    }
    return theme;
}

std::optional<SiteTheme> readSiteThemeFile(const QString &path, QString *error, ThemeReadNotes *notes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        themeFail(error, QStringLiteral("%1 can't be read").arg(path));
        return std::nullopt;
    }
    const QByteArray head = file.read(8);
    file.close();
    if (head == QByteArray(kLockedThemeMagic)) {
        themeFail(error, QStringLiteral("the theme is locked (enciphered), and Zunds can't open locked themes"));
        return std::nullopt;
    }
    QString why;
    const std::optional<QByteArray> json =
        readPackageFile(path, QStringLiteral("theme.json"), kMaxThemeJsonBytes, &why, themePackageLimits());
    if (!json) {
        themeFail(error, why);
        return std::nullopt;
    }
    std::optional<SiteTheme> theme = parseSiteThemeJson(*json, error, notes);
    if (theme)
        theme->path = path;
    return theme;
}

std::optional<QByteArray> readSiteThemeThumbnail(const SiteTheme &theme, QString *error)
{
    if (theme.thumbnail.isEmpty() || theme.path.isEmpty()) {
        themeFail(error, QStringLiteral("the theme has no thumbnail"));
        return std::nullopt;
    }
    return readPackageFile(theme.path, theme.thumbnail, kMaxThemeThumbnailBytes, error, themePackageLimits());
}

bool writeSiteThemeFile(const SiteTheme &theme, const QByteArray &thumbnailData, const QString &path,
                        QString *error)
{
    if (!isValidThemeID(theme.id))
        return themeFail(error, QStringLiteral("the theme id \"%1\" is not a plain name").arg(theme.id));
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return themeFail(error, QStringLiteral("%1 can't be created").arg(target.absolutePath()));
    // A name of our own beside the target; libzip writes its own temporary
    // file there and renames it onto this name when it closes.
    QTemporaryFile staging(target.absolutePath() + QStringLiteral("/.theme-XXXXXX.zundstheme"));
    if (!staging.open())
        return themeFail(error, QStringLiteral("%1 can't be written").arg(target.absolutePath()));
    const QString stagingPath = staging.fileName();
    staging.close();
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(stagingPath).constData(), ZIP_TRUNCATE, &code);
    if (!archive)
        return themeFail(error, QStringLiteral("%1 can't be written").arg(stagingPath));
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(theme.toJsonMap())).toJson();
    auto addBuffer = [archive](const QString &name, const QByteArray &bytes) {
        // libzip copies nothing: the bytes live until zip_close below.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source)
            return false;
        if (zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    };
    const bool withThumbnail = !theme.thumbnail.isEmpty() && !thumbnailData.isEmpty();
    if (!addBuffer(QStringLiteral("theme.json"), json)
        || (withThumbnail && !addBuffer(theme.thumbnail, thumbnailData)) || zip_close(archive) < 0) {
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return themeFail(error, QStringLiteral("%1 can't be written: %2").arg(path, why));
    }
    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(stagingPath).constData(), QFile::encodeName(path).constData()) != 0)
        return themeFail(error, QStringLiteral("%1 can't be replaced").arg(path));
    staging.setAutoRemove(false);
    return true;
}

} // namespace zunds
