/*
 * Cleans CSS by plain text replacement, without parsing it. The storage variants share one pass
 * that drops line breaks and then add their own path or quote handling. The export variant relies
 * on line breaks to recognise empty rules, so it needs text that has not been through the storage
 * pass.
 */
#include "model/text/csstidy.h"

#include "model/text/textreplace.h"

#include <algorithm>

namespace zunds {

QString resetTempAssetPaths(const QString &text, const TempAssetPaths &paths)
{
    QString out = text;
    // With three temporary paths and two stored ones, only the first two are replaced.
    const qsizetype pairs =
        std::min(paths.tempAssetStoragePaths.size(), paths.externalDrivePathsEscaped.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        const QString &temp = paths.tempAssetStoragePaths.at(i);
        // Replacing an empty string would insert the stored path between all characters.
        if (!temp.isEmpty())
            out.replace(temp, paths.externalDrivePathsEscaped.at(i));
    }
    return out;
}

QString tidyCSSForStorage(const QString &css)
{
    QString out;
    out.reserve(css.size());
    for (QChar c : css) {
        switch (c.unicode()) {
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0085:
        case 0x2028:
        case 0x2029:
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QString tidyZundCSSForStorage(const QString &css, const TempAssetPaths &paths)
{
    // Line breaks go first, so the paths are matched against the joined text.
    return resetTempAssetPaths(tidyCSSForStorage(css), paths);
}

QString tidyBgCSSForStorage(const QString &css)
{
    // Unit by unit: a quote carrying a combining mark still ends the literal.
    QString out = tidyCSSForStorage(css);
    // For example, url("a.png") becomes url(\"a.png\").
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return out;
}

QString tidyBgCSSForSnapShot(const QString &css)
{
    QString out = tidyCSSForStorage(css);
    out = replaceWholeCharacters(out, u"url(\"", u"url('");
    // The closing quote is matched with the end of the rule: url("a.png");} ends up as
    // url('a.png');}.
    return replaceWholeCharacters(out, u"\");}", u"');}");
}

QString tidyCSS(const QString &css, const QStringList &classNames)
{
    QString out = css;
    // Without an empty rule in the text, the sort and the pass for each name are skipped.
    if (containsWholeCharacters(out, u"{\n}\n")) {
        // Longest first, so removing "btn" cannot cut the end off "big-btn".
        QStringList names = classNames;
        std::stable_sort(names.begin(), names.end(),
                         [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &name : names)
            out = replaceWholeCharacters(out, QString(name + QLatin1String("{\n}\n")), u"");
    }
    // The canvas keeps these properties under prefixed names so they do not act
    // while editing; exported CSS carries the standard names.
    out = replaceWholeCharacters(out, u"<SVGBREAK>", u";");
    out = replaceWholeCharacters(out, u"zundsapp-transition:", u"transition:");
    out = replaceWholeCharacters(out, u"zundsapp-transform:", u"transform:");
    out = replaceWholeCharacters(out, u"zundsapp-pointer-events:", u"pointer-events:");
    // No colon here, because this is a value: "position:zundsapp-fixed" becomes "position:fixed".
    return replaceWholeCharacters(out, u"zundsapp-fixed", u"fixed");
}

QString cleanPageTemplateFontData(const QString &fonts)
{
    QString out = replaceWholeCharacters(fonts, u"\"", u"");
    out = replaceWholeCharacters(out, u"'", u"");
    return replaceWholeCharacters(out, u" ", u"+");
}

} // namespace zunds
