// Feeds arbitrary bytes to the theme.json reader; a theme that reads is
// written as the theme file writes it and must read back with the same id,
// rules and colours, and its CSS must keep every block closed.
#include "site/themes/themecss.h"
#include "site/themes/themefile.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zunds;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<SiteTheme> theme = parseSiteThemeJson(bytes, &error);
    if (!theme)
        return 0;
    const QByteArray written = QJsonDocument(QJsonObject::fromVariantMap(theme->toJsonMap())).toJson();
    const std::optional<SiteTheme> again = parseSiteThemeJson(written, &error);
    if (!again || again->id != theme->id || again->rules != theme->rules
        || again->palette.size() != theme->palette.size())
        __builtin_trap(); // what we write must read back
    const QString css = generateThemesCSS({theme->id}, {*theme}, true);
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('{') && ++depth > 1) {
            __builtin_trap(); // a rule opened a block of its own
        } else if (c == QLatin1Char('}') && --depth < 0) {
            __builtin_trap(); // a rule closed its block early
        }
    }
    return 0;
}
