/*
 * Builds the @font-face rules of local web fonts and converts font names between the forms the
 * font features store, show and write to CSS. Both kinds of rule run through fontFaceRule, which
 * is given a function that makes a URL from family and file: the canvas form passes
 * percent-encoded addresses and minifies the result, the exported form passes relative paths. The
 * name helpers work on entries such as "Open+Sans:700", where "+" stands for a space and ":" parts
 * the fields. Nothing here keeps state between calls.
 */
#include "fonts/fonttext.h"

#include "export/minify.h"
#include "model/text/escaping.h"

#include <QUrl>

#include <functional>

namespace zunds {

namespace {

const char *const kStandardWeights[] = {"100", "200", "300", "400", "500", "600", "700", "800", "900"};

// Gives one entry of the source list with a trailing comma, which fontFaceRule cuts from the last
// one. The endings are compared case-sensitively, and a file with another ending adds nothing.
QString sourceFor(const QString &fileName, const QString &url, const QString &family)
{
    if (fileName.endsWith(QLatin1String(".eot")))
        return QStringLiteral("url('%1?#iefix') format('embedded-opentype'),").arg(url);
    if (fileName.endsWith(QLatin1String(".woff")))
        return QStringLiteral("url('%1') format('woff'),").arg(url);
    if (fileName.endsWith(QLatin1String(".woff2")))
        return QStringLiteral("url('%1') format('woff2'),").arg(url);
    if (fileName.endsWith(QLatin1String(".ttf")))
        return QStringLiteral("url('%1') format('truetype'),").arg(url);
    if (fileName.endsWith(QLatin1String(".svg")))
        return QStringLiteral("url('%1#%2') format('svg'),").arg(url, family);
    return QString();
}

QString fontFaceRule(const QVariantMap &record, const std::function<QString(const QString &, const QString &)> &urlOf)
{
    const QString family = record.value(QStringLiteral("familyName")).toString();
    const QStringList files = record.value(QStringLiteral("fileArray")).toStringList();
    if (files.isEmpty())
        return QString();
    QString sources;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString url = urlOf(family, files.at(i));
        // The first file is written twice: alone in a src line of its own, then as the first entry
        // of the list. For "a.eot" that is url('a.eot') and then url('a.eot?#iefix') with its
        // format.
        if (i == 0)
            sources += QStringLiteral("\tsrc: url('%1');\n\tsrc: ").arg(url);
        sources += sourceFor(files.at(i), url, family);
    }
    if (sources.endsWith(QLatin1Char(',')))
        sources.chop(1);
    sources.replace(QLatin1Char(','), QStringLiteral(",\n\t"));
    // Both values go in with one arg call, which does not rescan inserted text; with chained calls
    // a "%2" inside the family name would be filled in as well.
    return QStringLiteral("\n@font-face {\n\tfont-family:'%1';\n%2;\n\tfont-weight: normal;\n\tfont-style: "
                          "normal;\n\tfont-display:swap;\n}\n")
        .arg(family, sources);
}

} // namespace

QString generateLocalFontCSSRule(const QVariantMap &record, const QString &fontsFolderURL)
{
    // Each path part is percent-encoded whole, so a quote or comma in a file
    // name can reach neither the CSS string nor the source list.
    const QString rule = fontFaceRule(record, [&fontsFolderURL](const QString &family, const QString &file) {
        return fontsFolderURL + QString::fromLatin1(QUrl::toPercentEncoding(family)) + QLatin1Char('/') +
               QString::fromLatin1(QUrl::toPercentEncoding(file));
    });
    return minifyCSS(rule);
}

QString generateLocalFontLiveCSSRule(const QVariantMap &record)
{
    return fontFaceRule(record, [](const QString &family, const QString &file) {
        return QStringLiteral("./fonts/%1/%2").arg(family, replaceNoneASCIIChars(file));
    });
}

QString generateLocalFontLiveCSSRule(const QStringList &familyNames, const QList<QVariantMap> &records)
{
    if (familyNames.isEmpty())
        return QString();
    QString css = QStringLiteral("/* = Web Fonts\n") + QString(62, QLatin1Char('-')) + QStringLiteral(" */\n");
    for (const QString &name : familyNames) {
        // A name without a record is passed over, and the break keeps a second record of the same
        // family from adding another rule.
        for (const QVariantMap &record : records) {
            if (record.value(QStringLiteral("familyName")).toString() == name) {
                css += generateLocalFontLiveCSSRule(record);
                break;
            }
        }
    }
    return css + QLatin1Char('\n');
}

QString getOrderingFontFilename(const QString &fileName)
{
    // An ascending sort by name puts SVG first and WOFF2 last: "a.woff2" becomes
    // "**order**-5-a.woff2". Files with other endings keep their name. cleanOrderingFontFileName
    // counts from 1 to 5, so a new number here must be added there too.
    static const std::pair<const char *, const char *> prefixes[] = {{".woff2", "**order**-5-"},
                                                                    {".woff", "**order**-4-"},
                                                                    {".eot", "**order**-3-"},
                                                                    {".ttf", "**order**-2-"},
                                                                    {".svg", "**order**-1-"}};
    for (const auto &[ending, prefix] : prefixes)
        if (fileName.endsWith(QLatin1String(ending)))
            return QLatin1String(prefix) + fileName;
    return fileName;
}

QString cleanOrderingFontFileName(const QString &fileName)
{
    QString name = fileName;
    for (int n = 1; n <= 5; ++n)
        name.remove(QStringLiteral("**order**-%1-").arg(n));
    return name;
}

QString checkFontFileNameForOddCharacters(const QString &fileName)
{
    QString name = fileName;
    name.remove(QLatin1Char(','));
    name.remove(QLatin1Char('{'));
    name.remove(QLatin1Char('}'));
    return name;
}

QString getFontWithWeightName(const QString &family, const QString &weight, const QStringList &hostedFontNames)
{
    if (weight.isEmpty())
        return family;
    QString candidate = family;
    // "700" and "bold" both ask for "Roboto:700", while "400" and "normal" stay with the bare
    // family. That is also the answer when the wanted form is not among the hosted names.
    if (weight.contains(QStringLiteral("00")) && weight != QLatin1String("400"))
        candidate = family + QLatin1Char(':') + weight;
    else if (weight.contains(QStringLiteral("bold")))
        candidate = family + QStringLiteral(":700");
    return hostedFontNames.contains(candidate) ? candidate : family;
}

QString cleanGoogleFontNameArray(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('"'));
    out.replace(QLatin1Char(' '), QLatin1Char('+'));
    return out;
}

QString cleanGoogleFontDisplayName(const QString &entry)
{
    QString out = entry;
    out.replace(QLatin1Char(':'), QStringLiteral(" - "));
    out.replace(QLatin1Char('+'), QLatin1Char(' '));
    return out;
}

QString getGoogleFontFamilyName(const QString &entry)
{
    return entry.section(QLatin1Char(':'), 0, 0);
}

bool hasWeightValueInString(const QString &text)
{
    for (const char *weight : kStandardWeights)
        if (text.contains(QLatin1String(weight)))
            return true;
    return false;
}

// The text runs from `position` to the next ":". In "Roboto:700:latin" position 7 gives "700",
// while position 6 is the colon itself and gives "".
QString getGoogleFontWeightData(const QString &entry, int position)
{
    if (!hasWeightValueInString(entry) || position < 0)
        return QString();
    return entry.mid(position).section(QLatin1Char(':'), 0, 0);
}

// Answers the last field with its leading ":". "Roboto:latin" and "Roboto:700:latin" both give
// ":latin"; "Roboto:700" gives "", because an entry with a weight needs three fields before the
// last one counts.
QString getGoogleFontSubSet(const QString &entry)
{
    if (!entry.contains(QLatin1Char(':')))
        return QString();
    if (hasWeightValueInString(entry) && entry.split(QLatin1Char(':')).size() != 3)
        return QString();
    return entry.mid(entry.lastIndexOf(QLatin1Char(':')));
}

QString getFontFamilyCSSRuleName(const QString &name)
{
    if (!name.contains(QLatin1Char('+')))
        return name;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('+'), QLatin1Char(' ')) + QLatin1Char('"');
}

QString getFontRealNameWithFamilyName(const QString &familyName, const QList<QVariantMap> &localFonts)
{
    // The first record with this family name decides; if it holds no "name", the answer is empty
    // and not the family name.
    for (const QVariantMap &record : localFonts)
        if (record.value(QStringLiteral("familyName")).toString() == familyName)
            return record.value(QStringLiteral("name")).toString();
    return familyName;
}

QString getCustomFeskFontName(const QString &value, const QList<QVariantMap> &localFonts)
{
    // The quotes come off first so that a quoted CSS family can match a record's bare familyName;
    // a value of nothing but quotes counts as empty.
    const QString name = QString(value).remove(QLatin1Char('"'));
    if (name.isEmpty())
        return QStringLiteral("Sans Serif");
    return getFontRealNameWithFamilyName(name, localFonts);
}

QString getIconFontDirectoryName(const QString &name)
{
    const QString plain = QString(name).remove(QLatin1Char('"'));
    return plain.contains(QStringLiteral("Font Awesome 5")) ? QStringLiteral("Font Awesome 5") : plain;
}

QString checkPlaceholderText(const QString &text)
{
    return text == QLatin1String("(null)") ? QString() : text;
}

QList<QVariantMap> localFontRecords(const QVariantList &list)
{
    QList<QVariantMap> records;
    // The type is checked because toMap() on a string or number gives an empty map, which would
    // end up in the list as a blank record.
    for (const QVariant &v : list)
        if (v.metaType().id() == QMetaType::QVariantMap)
            records << v.toMap();
    return records;
}

} // namespace zunds
