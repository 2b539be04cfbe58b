/*
 * Cuts the string the canvas posts for a section into named fields and prepares such fields for
 * storage. parseSectionString comes first; its swatch lists fit createPageTemplateSwatchArray and
 * its font list fits getUsedGoogleFontsOnly. remapSwatchVariables stands apart and works on CSS
 * text alone. The functions keep no state between calls.
 */
#include "sections/sectionstring.h"

#include "classes/classcsstext.h"

#include "model/html/storagetidy.h"
#include "model/text/csstidy.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariantMap>

namespace zunds {

namespace {

// Empty text gives a list with one empty string, not an empty list, so a section without swatches
// still has one entry in swatchIDs.
QStringList splitList(const QString &text, const QString &separator)
{
    return text.split(separator);
}

} // namespace

std::optional<SectionStringParts> parseSectionString(const QString &text)
{
    const QStringList parts = text.split(QStringLiteral("/**ZUND**/"));
    // Parts past the thirteenth are ignored.
    if (parts.size() < kSectionStringParts)
        return std::nullopt;
    SectionStringParts p;
    p.zundHTML = tidyHTMLForTemplateStorage(parts.at(0));
    for (int i = 1; i <= 4; ++i)
        p.classTexts << tidyCSSForStorage(parts.at(i));
    p.classesBG = checkForCSSErrors(tidyBgCSSForStorage(parts.at(5)));
    p.assetPaths = splitList(parts.at(6), QStringLiteral(","));
    p.swatchIDs = splitList(parts.at(7), QStringLiteral(","));
    p.swatchHexes = splitList(parts.at(8), QStringLiteral(","));
    // An rgba() value holds commas itself: a plain comma split would cut rgba(0,0,0,1) into four
    // pieces.
    p.swatchRGBAs = splitList(parts.at(9), QStringLiteral("/*,*/"));
    p.fontFamilies = splitList(cleanPageTemplateFontData(parts.at(10)), QStringLiteral(","));
    p.codeWidgetIDs = splitList(parts.at(11), QStringLiteral(","));
    p.isZundGroup = parts.at(12);
    return p;
}

QVariantList createPageTemplateSwatchArray(const QStringList &ids, const QStringList &hexes,
                                           const QStringList &rgbas, const QVariantList &projectSwatches)
{
    QHash<QString, QString> names;
    for (const QVariant &entry : projectSwatches) {
        const QVariantMap swatch = entry.toMap();
        const QString id = swatch.value(QStringLiteral("swatchID")).toString();
        // The first record of a repeated id decides the name.
        if (!names.contains(id))
            names.insert(id, swatch.value(QStringLiteral("swatchName")).toString());
    }
    QVariantList out;
    // The id list sets the length. value(i) gives an empty string where hexes or rgbas are
    // shorter, and an id unknown to the project gets an empty name.
    for (int i = 0; i < ids.size(); ++i)
        out << QVariantMap{{QStringLiteral("swatchID"), ids.at(i)},
                           {QStringLiteral("swatchHex"), hexes.value(i)},
                           {QStringLiteral("swatchRGBA"), rgbas.value(i)},
                           {QStringLiteral("swatchName"), names.value(ids.at(i))}};
    return out;
}

QStringList getUsedGoogleFontsOnly(const QStringList &fonts, const QStringList &installed)
{
    QStringList clean;
    for (QString name : installed) {
        name.remove(QLatin1Char('"'));
        // Entries may carry weights, and spell blanks as blanks ("Playfair
        // Display") or as "+" ("Roboto+Slab"); the names asked for use "+".
        const QString family = name.section(QLatin1Char(':'), 0, 0);
        // "Roboto Slab:400" adds three spellings: itself, "Roboto Slab" and "Roboto+Slab".
        clean << name << family << QString(family).replace(QLatin1Char(' '), QLatin1Char('+'));
    }
    QStringList out;
    // The match is exact and case-sensitive, and quotes were removed on the installed side only,
    // so `fonts` must arrive without them. Repeated names stay repeated.
    for (const QString &font : fonts)
        if (!font.isEmpty() && clean.contains(font))
            out << font;
    return out;
}

QString remapSwatchVariables(const QString &css, const QVariantList &map)
{
    QHash<QString, QString> newIDs;
    for (const QVariant &entry : map) {
        const QVariantMap m = entry.toMap();
        const QString from = m.value(QStringLiteral("oldID")).toString();
        if (!from.isEmpty() && !newIDs.contains(from))
            newIDs.insert(from, m.value(QStringLiteral("newID")).toString());
    }
    if (newIDs.isEmpty())
        return css;
    // Matches the exact form only; a variable with inner blanks or a fallback value is left as it
    // is.
    static const QRegularExpression variable(QStringLiteral("var\\(--swatch-var-(-?\\d+)\\)"));
    QString out;
    qsizetype last = 0;
    for (auto it = variable.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between two matches. Replacements go to `out` and are not scanned again,
        // which keeps chained ids apart.
        out += QStringView(css).mid(last, m.capturedStart() - last);
        const auto found = newIDs.constFind(m.captured(1));
        out += found == newIDs.constEnd() ? m.captured(0)
                                           : QStringLiteral("var(--swatch-var-%1)").arg(found.value());
        last = m.capturedEnd();
    }
    out += QStringView(css).mid(last);
    return out;
}

} // namespace zunds
