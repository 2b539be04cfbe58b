/*
 * Classifies CSS colours, backgrounds, gradients, URLs and font weights, and gathers the web fonts
 * that class rules use. Colour names come from one table, which isCSSColourValue tests and
 * canonicalCSSColour reads; expandBackgroundShorthand calls both while sorting tokens into
 * longhands. For fonts, collectUsedWebFonts reads each record's font-family through
 * ruleValueForProperty and matches it by fontFamilyKey against the local and Google fonts it is
 * handed. The only lasting state is static constant tables, so calls can come in any order.
 */
#include "classes/cssvalues.h"

#include "classes/classrecord.h"

#include <QSet>

#include <algorithm>

namespace zunds {

namespace {

// Names and hex digits alternate, separated by single spaces. A missing word would shift each pair
// after it. Names must be lower case, because lookups lower the token first.
const char kNamedColours[] =
        "aliceblue F0F8FF antiquewhite FAEBD7 aqua 00FFFF aquamarine 7FFFD4 azure F0FFFF beige F5F5DC "
        "bisque FFE4C4 black 000000 blanchedalmond FFEBCD blue 0000FF blueviolet 8A2BE2 brown A52A2A "
        "burlywood DEB887 cadetblue 5F9EA0 chartreuse 7FFF00 chocolate D2691E coral FF7F50 "
        "cornflowerblue 6495ED cornsilk FFF8DC crimson DC143C cyan 00FFFF darkblue 00008B darkcyan 008B8B "
        "darkgoldenrod B8860B darkgray A9A9A9 darkgreen 006400 darkgrey A9A9A9 darkkhaki BDB76B "
        "darkmagenta 8B008B darkolivegreen 556B2F darkorange FF8C00 darkorchid 9932CC darkred 8B0000 "
        "darksalmon E9967A darkseagreen 8FBC8F darkslateblue 483D8B darkslategray 2F4F4F "
        "darkslategrey 2F4F4F darkturquoise 00CED1 darkviolet 9400D3 deeppink FF1493 deepskyblue 00BFFF "
        "dimgray 696969 dimgrey 696969 dodgerblue 1E90FF firebrick B22222 floralwhite FFFAF0 "
        "forestgreen 228B22 fuchsia FF00FF gainsboro DCDCDC ghostwhite F8F8FF gold FFD700 goldenrod DAA520 "
        "gray 808080 green 008000 greenyellow ADFF2F grey 808080 honeydew F0FFF0 hotpink FF69B4 "
        "indianred CD5C5C indigo 4B0082 ivory FFFFF0 khaki F0E68C lavender E6E6FA lavenderblush FFF0F5 "
        "lawngreen 7CFC00 lemonchiffon FFFACD lightblue ADD8E6 lightcoral F08080 lightcyan E0FFFF "
        "lightgoldenrodyellow FAFAD2 lightgray D3D3D3 lightgreen 90EE90 lightgrey D3D3D3 lightpink FFB6C1 "
        "lightsalmon FFA07A lightseagreen 20B2AA lightskyblue 87CEFA lightslategray 778899 "
        "lightslategrey 778899 lightsteelblue B0C4DE lightyellow FFFFE0 lime 00FF00 limegreen 32CD32 "
        "linen FAF0E6 magenta FF00FF maroon 800000 mediumaquamarine 66CDAA mediumblue 0000CD "
        "mediumorchid BA55D3 mediumpurple 9370DB mediumseagreen 3CB371 mediumslateblue 7B68EE "
        "mediumspringgreen 00FA9A mediumturquoise 48D1CC mediumvioletred C71585 midnightblue 191970 "
        "mintcream F5FFFA mistyrose FFE4E1 moccasin FFE4B5 navajowhite FFDEAD navy 000080 oldlace FDF5E6 "
        "olive 808000 olivedrab 6B8E23 orange FFA500 orangered FF4500 orchid DA70D6 palegoldenrod EEE8AA "
        "palegreen 98FB98 paleturquoise AFEEEE palevioletred DB7093 papayawhip FFEFD5 peachpuff FFDAB9 "
        "peru CD853F pink FFC0CB plum DDA0DD powderblue B0E0E6 purple 800080 rebeccapurple 663399 "
        "red FF0000 rosybrown BC8F8F royalblue 4169E1 saddlebrown 8B4513 salmon FA8072 sandybrown F4A460 "
        "seagreen 2E8B57 seashell FFF5EE sienna A0522D silver C0C0C0 skyblue 87CEEB slateblue 6A5ACD "
        "slategray 708090 slategrey 708090 snow FFFAFA springgreen 00FF7F steelblue 4682B4 tan D2B48C "
        "teal 008080 thistle D8BFD8 tomato FF6347 turquoise 40E0D0 violet EE82EE wheat F5DEB3 white FFFFFF "
        "whitesmoke F5F5F5 yellow FFFF00 yellowgreen 9ACD32"
    ;

} // namespace

// Built on the first call and shared from then on, so callers get a reference to the same table.
// Values carry the # sign: red maps to #FF0000.
const QHash<QString, QString> &cssNamedColours()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const QStringList words = QString::fromLatin1(kNamedColours).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The bound i + 1 keeps a last word without a partner from being read past the end.
        for (qsizetype i = 0; i + 1 < words.size(); i += 2)
            t.insert(words[i], QLatin1Char('#') + words[i + 1]);
        return t;
    }();
    return table;
}

// Decides by the start of the token for hex and functional notations, without looking at the
// digits or arguments that follow. Names are compared whole and without regard to case.
bool isCSSColourValue(const QString &token)
{
    if (token.isEmpty())
        return false;
    const QString lower = token.toLower();
    static const QStringList prefixes = {
        QStringLiteral("rgb("),   QStringLiteral("rgba("),  QStringLiteral("hsl("),       QStringLiteral("hsla("),
        QStringLiteral("hwb("),   QStringLiteral("lab("),   QStringLiteral("lch("),       QStringLiteral("oklab("),
        QStringLiteral("oklch("), QStringLiteral("color("), QStringLiteral("color-mix("), QStringLiteral("light-dark(")};
    if (lower.startsWith(QLatin1Char('#')))
        return true;
    for (const QString &p : prefixes)
        if (lower.startsWith(p))
            return true;
    // These two keywords have no fixed hex value and so are absent from the table.
    return lower == QLatin1String("transparent") || lower == QLatin1String("currentcolor") ||
           cssNamedColours().contains(lower);
}

// Replaces a colour name in any case with its hex form, so Red gives #FF0000. Anything else, such
// as rgb(1,2,3) or transparent, comes back exactly as it was passed.
QString canonicalCSSColour(const QString &token)
{
    if (token.isEmpty())
        return token;
    return cssNamedColours().value(token.toLower(), token);
}

// Cuts the shorthand into tokens, then assigns each token to a longhand by its form. For example,
// url("a b.png") no-repeat center / cover red gives that image, no-repeat, position center, size
// cover and colour #FF0000. Parts that were not written get no entry, and blank input gives an
// empty map.
QMap<QString, QString> expandBackgroundShorthand(const QString &value)
{
    QMap<QString, QString> out;
    const QString text = value.trimmed();
    if (text.isEmpty())
        return out;
    QStringList tokens;
    QString current;
    // A null character means the scan is outside quotes; otherwise it holds the quote that must
    // close the string.
    QChar quote;
    int depth = 0;
    auto flush = [&] {
        if (!current.isEmpty())
            tokens << current;
        current.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            current.append(c);
            // Inside quotes spaces, slashes and parentheses are plain text. The same quote
            // character ends the string unless a backslash stands before it.
            if (c == quote && !(i > 0 && text[i - 1] == QLatin1Char('\\')))
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current.append(c);
        } else if (c == QLatin1Char('(')) {
            current.append(c);
            ++depth;
        } else if (c == QLatin1Char(')')) {
            current.append(c);
            // Held at 0 for a stray closing parenthesis. A negative depth would make the depth ==
            // 0 tests fail and glue later tokens together.
            depth = depth > 0 ? depth - 1 : 0;
        } else if (c == QLatin1Char('/') && depth == 0) {
            // A slash outside parentheses is a token of its own even without spaces, so
            // center/cover gives three tokens, while the slashes in an unquoted url(...) path stay
            // in it.
            flush();
            tokens << QStringLiteral("/");
        } else if (c.isSpace() && depth == 0) {
            flush();
        } else {
            current.append(c);
        }
    }
    // The last token has no space after it to trigger a flush.
    flush();

    static const QStringList repeats = {QStringLiteral("repeat"), QStringLiteral("repeat-x"), QStringLiteral("repeat-y"),
                                        QStringLiteral("no-repeat"), QStringLiteral("space"), QStringLiteral("round")};
    static const QStringList boxes = {QStringLiteral("border-box"), QStringLiteral("padding-box"),
                                      QStringLiteral("content-box")};
    QString image, repeat, attachment, origin, clip, colour;
    QStringList positions, sizes;
    bool afterSlash = false;
    for (const QString &token : std::as_const(tokens)) {
        const QString lower = token.toLower();
        if (token == QLatin1String("/")) {
            // The flag stays set for the rest of the tokens. That works because repeat,
            // attachment, box and colour tokens are recognised before it is looked at, so a colour
            // after the size still lands in colour.
            afterSlash = true;
        } else if (lower.startsWith(QLatin1String("url(")) || lower.startsWith(QLatin1String("image(")) ||
                   lower.startsWith(QLatin1String("image-set(")) || lower.startsWith(QLatin1String("cross-fade(")) ||
                   lower.contains(QLatin1String("gradient(")) || lower == QLatin1String("none")) {
            image = token;
        } else if (repeats.contains(lower)) {
            // Repeat can be given per axis, so a second keyword is appended: space round is kept
            // as both words.
            repeat = repeat.isEmpty() ? token : repeat + QLatin1Char(' ') + token;
        } else if (lower == QLatin1String("scroll") || lower == QLatin1String("fixed") ||
                   lower == QLatin1String("local")) {
            attachment = token;
        } else if (boxes.contains(lower)) {
            (origin.isEmpty() ? origin : clip) = token;
        } else if (isCSSColourValue(token)) {
            colour = canonicalCSSColour(token);
        } else if (afterSlash) {
            sizes << token;
        } else {
            positions << token;
        }
    }
    // The first box keyword goes to origin and the second to clip. A single one stands for both,
    // as CSS defines it.
    if (!origin.isEmpty() && clip.isEmpty())
        clip = origin;
    // Skips empty values, so a caller can tell a part that was left out from one that was written.
    auto put = [&](const char *key, const QString &v) {
        if (!v.isEmpty())
            out.insert(QLatin1String(key), v);
    };
    put("background-image", image);
    put("background-position", positions.join(QLatin1Char(' ')));
    put("background-size", sizes.join(QLatin1Char(' ')));
    put("background-repeat", repeat);
    put("background-attachment", attachment);
    put("background-origin", origin);
    put("background-clip", clip);
    put("background-color", colour);
    return out;
}

// Returns the content of the first url( in the value without its surrounding quotes: url("a.png")
// no-repeat gives a.png. No url( or no closing parenthesis gives nullopt, whereas url() gives an
// empty string, so callers need to tell the two apart.
std::optional<QString> urlFromCSSValue(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype start = text.indexOf(QLatin1String("url("), 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    // The 4 is the length of "url(", here and in the cut below.
    const qsizetype end = text.indexOf(QLatin1Char(')'), start + 4);
    if (end < 0)
        return std::nullopt;
    QString inner = text.mid(start + 4, end - start - 4).trimmed();
    // Quotes are removed as a matching pair; the size test keeps a lone quote character from
    // counting as both ends.
    if (inner.size() >= 2 && ((inner.startsWith(QLatin1Char('"')) && inner.endsWith(QLatin1Char('"'))) ||
                              (inner.startsWith(QLatin1Char('\'')) && inner.endsWith(QLatin1Char('\'')))))
        inner = inner.mid(1, inner.size() - 2);
    return inner;
}

// Looks for the function name anywhere in the value, so a gradient listed beside other layers
// counts as well. The parenthesis in each name keeps a bare word from matching.
bool isCSSGradient(const QString &value)
{
    const QString lower = value.toLower();
    for (const char *name : {"linear-gradient(", "radial-gradient(", "conic-gradient(", "repeating-linear-gradient(",
                             "repeating-radial-gradient(", "repeating-conic-gradient("})
        if (lower.contains(QLatin1String(name)))
            return true;
    return false;
}

int fontWeightNumber(const QString &weight)
{
    const QString lower = weight.trimmed().toLower();
    if (lower == QLatin1String("normal"))
        return 400;
    // In CSS, bolder and lighter depend on the parent's weight, which is not known here, so they
    // get fixed numbers.
    if (lower == QLatin1String("bold") || lower == QLatin1String("bolder"))
        return 700;
    if (lower == QLatin1String("lighter"))
        return 300;
    // Reads leading digits and ignores the rest, so 700italic gives 700. The bound of 128 limits
    // this to ASCII, since isDigit accepts digits of other scripts too.
    qsizetype i = 0;
    while (i < lower.size() && lower[i].isDigit() && lower[i].unicode() < 128)
        ++i;
    // toInt gives 0 for no digits and for overflow, so both end up at 400 through the range test,
    // as does 950.
    const int n = lower.left(i).toInt();
    return n >= 100 && n <= 900 ? n : 400;
}

// Compares the whole property name without regard to case, so color does not match
// background-color. The first match wins. A declaration with nothing after its colon gives an
// empty string, and a missing one gives nullopt.
std::optional<QString> ruleValueForProperty(const QString &rules, const QString &property)
{
    const QString wanted = property.trimmed().toLower();
    for (const QString &piece : rules.split(QLatin1Char(';'))) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        if (piece.left(colon).trimmed().toLower() == wanted)
            return piece.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}

// Brings the spellings of a family to one form for lookup: Open+Sans and "Open Sans" both give
// open sans. Spaces and quotes are stripped at the ends and kept inside, and input made up of
// nothing else gives an empty key.
QString fontFamilyKey(const QString &family)
{
    QString key = family;
    key.replace(QLatin1Char('+'), QLatin1Char(' '));
    auto strip = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\''); };
    qsizetype start = 0, end = key.size();
    while (start < end && strip(key[start]))
        ++start;
    while (end > start && strip(key[end - 1]))
        --end;
    return key.mid(start, end - start).toLower();
}

// Indexes the Google specs and the local fonts by fontFamilyKey, then walks the records and puts
// out the families their rules name. Fonts that are offered but not used stay out of the result.
// Both lists are present in the returned map even when empty.
QVariantMap collectUsedWebFonts(const QList<ClassRecord> &records, const QVariantList &localFonts,
                                const QStringList &googleFontSpecs)
{
    struct Google
    {
        QString name;
        QSet<int> weights;
    };
    QHash<QString, Google> google;
    for (const QString &spec : googleFontSpecs) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        const QString key = fontFamilyKey(parts.value(0));
        // A spec is a family with an optional weight after a colon, such as Open+Sans:700; without
        // one it counts as 400.
        const QString weight = parts.size() > 1 ? parts.value(1) : QStringLiteral("400");
        // Specs for the same family share one entry, so Open+Sans:400 and Open+Sans:700 end up as
        // one font with two weights, and a repeated weight is held once.
        Google &entry = google[key];
        if (entry.name.isEmpty())
            entry.name = QString(parts.value(0)).replace(QLatin1Char('+'), QLatin1Char(' '));
        entry.weights.insert(fontWeightNumber(weight));
    }
    QHash<QString, QVariantMap> local;
    for (const QVariant &v : localFonts) {
        const QVariantMap font = v.toMap();
        // A rule may use either name, so the font is stored under both. If two fonts share a key,
        // the later one replaces the earlier.
        for (const char *field : {"name", "familyName"}) {
            const QString key = fontFamilyKey(font.value(QLatin1String(field)).toString());
            if (!key.isEmpty())
                local.insert(key, font);
        }
    }
    QVariantList googleOut, localOut;
    // Holds the keys already put out, so a family that several records name under one key is
    // listed once.
    QSet<QString> collected;
    for (const ClassRecord &record : records) {
        if (record.rules.isEmpty())
            continue;
        const auto families = ruleValueForProperty(record.rules, QStringLiteral("font-family"));
        if (!families)
            continue;
        // Fallback families in the list are looked up as well. Names found in neither table, such
        // as sans-serif when no font carries that name, drop out.
        for (const QString &family : families->split(QLatin1Char(','))) {
            const QString key = fontFamilyKey(family);
            if (key.isEmpty() || collected.contains(key))
                continue;
            // Local fonts are asked first, so a local font hides a Google font with the same key.
            if (local.contains(key)) {
                const QVariantMap &font = local[key];
                collected.insert(key);
                localOut << QVariantMap{{QStringLiteral("name"), font.value(QStringLiteral("name")).toString()},
                                        {QStringLiteral("type"), QStringLiteral("local")},
                                        {QStringLiteral("familyName"), font.value(QStringLiteral("familyName")).toString()},
                                        {QStringLiteral("fileArray"), font.value(QStringLiteral("fileArray")).toList()},
                                        {QStringLiteral("weights"), QVariantList{400}}};
            } else if (google.contains(key)) {
                collected.insert(key);
                QList<int> weights = google[key].weights.values();
                // A QSet has no defined order, so the weights are sorted to give the same output
                // each time.
                std::sort(weights.begin(), weights.end());
                QVariantList w;
                for (int n : weights)
                    w << n;
                googleOut << QVariantMap{{QStringLiteral("name"), google[key].name},
                                         {QStringLiteral("type"), QStringLiteral("google")},
                                         {QStringLiteral("weights"), w}};
            }
        }
    }
    // Sorting by name makes the order of the lists independent of which record mentions a font
    // first.
    auto byName = [](const QVariant &a, const QVariant &b) {
        return a.toMap().value(QStringLiteral("name")).toString() < b.toMap().value(QStringLiteral("name")).toString();
    };
    std::sort(googleOut.begin(), googleOut.end(), byName);
    std::sort(localOut.begin(), localOut.end(), byName);
    return {{QStringLiteral("googleFonts"), googleOut}, {QStringLiteral("localFonts"), localOut}};
}

} // namespace zunds
