#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace zunds {

inline constexpr int kSectionStringParts = 13;

// The section string the canvas posts with "customZund": 13 parts joined by
// "/**ZUND**/", already in the form data.znd stores.
struct SectionStringParts
{
    QString zundHTML;           // part 0, tidied for template storage
    QStringList classTexts;     // parts 1-4, line breaks removed
    QString classesBG;          // part 5, tidied background CSS
    QStringList assetPaths;     // part 6
    QStringList swatchIDs;      // part 7
    QStringList swatchHexes;    // part 8
    QStringList swatchRGBAs;    // part 9
    QStringList fontFamilies;   // part 10, quotes removed, blanks as "+"
    QStringList codeWidgetIDs;  // part 11
    QString isZundGroup;        // part 12
};

// Nothing when the text has fewer than 13 parts.
std::optional<SectionStringParts> parseSectionString(const QString &text);

// {swatchID, swatchHex, swatchRGBA, swatchName} for each id, the name taken
// from the project's swatches ({swatchID, swatchName} records).
QVariantList createPageTemplateSwatchArray(const QStringList &ids, const QStringList &hexes,
                                           const QStringList &rgbas, const QVariantList &projectSwatches);
// The names of `fonts` that are installed Google fonts (compared without
// double quotes), in order.
QStringList getUsedGoogleFontsOnly(const QStringList &fonts, const QStringList &installed);

// "var(--swatch-var-OLD)" rewritten to the new id in one pass, so a map
// {1->2, 2->3} turns 1 into 2 and 2 into 3. `map` holds {oldID, newID} records.
QString remapSwatchVariables(const QString &css, const QVariantList &map);

} // namespace zunds
