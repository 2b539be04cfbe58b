#include "site/themes/themefile.h"

#include "sections/sectionpackage.h"
#include "site/themes/themejson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

} // namespace

std::optional<SiteTheme> parseSiteThemeJson(const QByteArray &json, QString *error, ThemeReadNotes *notes)
{
    if (json.size() > kMaxThemeJsonBytes) {
        themeFail(error, QStringLiteral("theme.json is larger than 1 MiB"));
        return std::nullopt;
    }
    SiteTheme theme;
    QString thumbnail;
    QList<SiteThemeRule> rules;
    ThemeJsonCursor cursor(json);
    const auto textOf = [&cursor] { return cursor.text().value_or(QString()); };
    const bool isObject = cursor.object([&](QByteArrayView key) {
        if (key == "id")
            theme.id = textOf();
        else if (key == "name")
            theme.name = textOf().trimmed();
        else if (key == "author")
            theme.author = textOf();
        else if (key == "description")
            theme.description = textOf();
        else if (key == "style")
            theme.style = textOf();
        else if (key == "thumbnail")
            thumbnail = textOf();
        else if (key == "palette")
            cursor.array([&] {
                QString swatchID, hexValue, rgbaValue, swatchName, colorSetID;
                int nameLocked = 0;
                cursor.object([&](QByteArrayView field) {
                    if (field == "swatchID")
                        swatchID = textOf();
                    else if (field == "hexValue")
                        hexValue = textOf();
                    else if (field == "rgbaValue")
                        rgbaValue = textOf();
                    else if (field == "swatchName")
                        swatchName = textOf();
                    else if (field == "colorSetID")
                        colorSetID = textOf();
                    else if (field == "nameLocked")
                        // Only whether it is set counts; a file's number may be
                        // anything, so it is never converted to an int.
                        nameLocked = cursor.number().value_or(0) != 0 ? 1 : 0;
                    else
                        cursor.skip();
                });
                const QVariantMap swatch{{QStringLiteral("swatchID"), swatchID},
                                         {QStringLiteral("hexValue"), hexValue},
                                         {QStringLiteral("rgbaValue"), rgbaValue},
                                         {QStringLiteral("swatchName"), swatchName},
                                         {QStringLiteral("colorSetID"), colorSetID},
                                         {QStringLiteral("nameLocked"), nameLocked}};
                const QString problem = themeSwatchProblem(swatch);
                if (problem.isEmpty())
                    theme.palette << swatch;
                else if (notes)
                    notes->dropped << problem;
            });
        else if (key == "rules")
            cursor.array([&] {
                SiteThemeRule rule;
                cursor.object([&](QByteArrayView field) {
                    if (field == "id")
                        rule.id = textOf();
                    else if (field == "selector")
                        rule.selector = textOf().trimmed();
                    else if (field == "property")
                        rule.property = textOf().trimmed();
                    else if (field == "value")
                        rule.value = textOf().trimmed();
                    else
                        cursor.skip();
                });
                rules << std::move(rule);
            });
        else
            cursor.skip();
    });
    if (!isObject || !cursor.atEnd()) {
        themeFail(error, QStringLiteral("theme.json is not a JSON object (%1)")
                             .arg(cursor.ok() ? QStringLiteral("text after it") : cursor.errorText()));
        return std::nullopt;
    }
    if (theme.id.isEmpty()) {
        themeFail(error, QStringLiteral("theme.json names no theme id"));
        return std::nullopt;
    }
    if (!isValidThemeID(theme.id)) {
        themeFail(error, QStringLiteral("the theme id \"%1\" is not a plain name").arg(theme.id.left(60)));
        return std::nullopt;
    }
    if (theme.name.isEmpty())
        theme.name = theme.id;
    if (!thumbnail.isEmpty() && isSafePackageEntryName(thumbnail) && !thumbnail.endsWith(QLatin1Char('/'))
        && thumbnail != QLatin1String("theme.json"))
        theme.thumbnail = thumbnail;
    else if (!thumbnail.isEmpty() && notes)
        notes->dropped << QStringLiteral("the thumbnail entry \"%1\" is not a plain file name").arg(thumbnail.left(60));
    if (theme.palette.isEmpty())
        theme.palette = defaultThemePalette();

    theme.rules.reserve(rules.size());
    for (qsizetype index = 0; index < rules.size(); ++index) {
        SiteThemeRule &rule = rules[index];
        if (rule.id.isEmpty())
            rule.id = QStringLiteral("rule-%1").arg(index);
        const QString problem = themeRuleProblem(rule);
        if (problem.isEmpty())
            theme.rules << std::move(rule);
        else if (notes)
            notes->dropped << QStringLiteral("rule %1: %2").arg(rule.id.left(40), problem);
    }
    return theme;
}

std::optional<SiteTheme> readSiteThemeFile(const QString &path, QString *error, ThemeReadNotes *notes)
{
    QString why;
    const std::optional<QByteArray> json =
        readPackageFile(path, QStringLiteral("theme.json"), kMaxThemeJsonBytes, &why, themePackageLimits());
    if (!json) {
        // Not a zip: an enciphered theme says so by its first bytes.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray(kLockedThemeMagic))
            why = QStringLiteral("the theme is locked (enciphered), and Zunds can't open locked themes");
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
