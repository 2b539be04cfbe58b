/*
 * Reads a font's names through fontconfig and, once a name is found, registers the file's bytes
 * with Qt for this process. Both getters go through readLocalFontNames, so each call opens,
 * queries and registers the file anew.
 */
#include "fonts/localfontnames.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

Q_LOGGING_CATEGORY(lcLocalFonts, "zunds.fonts.local", QtInfoMsg)

namespace zunds {

namespace {

// The string fontconfig hands out belongs to the pattern, so it is copied here and must not be
// freed. Index 0 takes the first value when a font lists several.
QString patternString(FcPattern *pattern, const char *object)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

void registerFont(const QString &path, const QByteArray &data)
{
    // The font database needs a GUI application; without one the names are still returned and only
    // the registration is left out.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (QFontDatabase::addApplicationFontFromData(data) < 0)
        qCInfo(lcLocalFonts).noquote() << "Failed to load font:" << QFileInfo(path).fileName();
}

} // namespace

std::optional<LocalFontNames> readLocalFontNames(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        qCInfo(lcLocalFonts).noquote() << "Failed to load font. Data at path" << QFileInfo(path).fileName()
                                       << "is null";
        return std::nullopt;
    }
    int count = 0;
    // fontconfig opens the path itself and reads face 0; `file` serves only for the check above
    // and the readAll() below.
    FcPattern *pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(QFile::encodeName(path).constData()),
                                         0, nullptr, &count);
    if (!pattern)
        return std::nullopt;
    LocalFontNames names{patternString(pattern, FC_FULLNAME), patternString(pattern, FC_POSTSCRIPT_NAME)};
    FcPatternDestroy(pattern);
    if (names.fullName.isEmpty() && names.postScriptName.isEmpty())
        return std::nullopt;
    // Only the full name has a fallback. The PostScript name may stay empty, which callers have to
    // test for.
    if (names.fullName.isEmpty())
        names.fullName = names.postScriptName;
    registerFont(path, file.readAll());
    return names;
}

std::optional<QString> getLocalFontName(const QString &path)
{
    const auto names = readLocalFontNames(path);
    return names ? std::optional<QString>(names->fullName) : std::nullopt;
}

std::optional<QString> getLocalFontFamilyName(const QString &path)
{
    const auto names = readLocalFontNames(path);
    if (!names || names->postScriptName.isEmpty())
        return std::nullopt;
    return names->postScriptName;
}

} // namespace zunds
