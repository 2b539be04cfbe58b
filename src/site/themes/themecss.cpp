/*
 * Turns site themes into CSS that applies only at or below elements carrying the theme's
 * attribute. generateThemesCSS finds the named themes and has appendThemeCSS write each one:
 * palette colours as variables first, then the rules in blocks, with appendThemeValue redirecting
 * swatch references and scopedThemeSelector confining the selectors. A swatch or rule that
 * themeSwatchProblem or themeRuleProblem refuses is left out alone, and the rest of its theme is
 * still written. insertThemeCSS places finished text in the site CSS. The functions keep no state
 * between calls.
 */
#include "site/themes/themecss.h"

#include <QHash>
#include <QSet>

namespace zunds {

namespace {

// Calls `part` with each selector of a list (trimmed), split at commas that
// sit outside quotes, brackets and parentheses.
template <typename Part>
void forEachSelector(const QString &selector, Part part)
{
    // For ":is(a, b) c, d" the first comma is at depth 1 and is passed over, so the parts are
    // ":is(a, b) c" and "d".
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    const auto emitPart = [&](qsizetype end) {
        qsizetype from = start, to = end;
        while (from < to && selector.at(from).isSpace())
            ++from;
        while (to > from && selector.at(to - 1).isSpace())
            --to;
        // The part is a view into `selector`, so a callback that keeps it must copy it.
        part(QStringView(selector).mid(from, to - from));
    };
    for (qsizetype i = 0; i < selector.size(); ++i) {
        const QChar c = selector.at(i);
        // An escaped character is one unit, in quotes or not (`.a\,b` is one class).
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++depth;
        } else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0) {
            // The depth never drops below zero, or a stray closer would hide the commas after it.
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            emitPart(i);
            start = i + 1;
        }
    }
    // No comma follows the last part. An empty selector also arrives here and gives one empty
    // part, which scopedThemeSelector reads as the themed element.
    emitPart(selector.size());
}

// With duplicate ids the first theme wins. The pointer goes into `themes` and holds only while
// that list is unchanged.
const SiteTheme *findCSSTheme(const QList<SiteTheme> &themes, const QString &id)
{
    for (const SiteTheme &theme : themes)
        if (theme.id == id)
            return &theme;
    return nullptr;
}

const QString kProjectSwatchVariable = QStringLiteral("--swatch-var-");

bool identCharacter(QChar c)
{
    // CSS counts all non-ASCII characters as name characters, so they must not end a swatch id
    // early.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_')
           || c.unicode() >= 0x80;
}

// Appends a rule value with its references to the theme's own swatches
// ("--swatch-var-ID", the form colour wells write) renamed to the theme's
// variables. References to other swatches still reach the project's.
void appendThemeValue(QString &out, const QString &value, const QSet<QString> &themeSwatches)
{
    if (themeSwatches.isEmpty() || !value.contains(kProjectSwatchVariable)) {
        out += value;
        return;
    }
    const QStringView text(value);
    // With swatch 3 in "var(--swatch-var-3)", the match starts at 4 and the id spans 17 to 18:
    // "var(" is copied, the theme's variable name and "3" follow, and the final append adds ")".
    qsizetype copied = 0; // text before this is in `out`
    QChar quote;
    QString id;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A dash inside a longer name does not start a reference, so "x--swatch-var-3" stays
            // as it is.
            quote = c;
        } else if (c == QLatin1Char('-') && (i == 0 || !identCharacter(text.at(i - 1)))
                   && text.mid(i).startsWith(kProjectSwatchVariable)) {
            const qsizetype from = i + kProjectSwatchVariable.size();
            // The id is read to its end before the lookup, so a reference to swatch 12 is not
            // taken for swatch 1.
            qsizetype end = from;
            while (end < text.size() && identCharacter(text.at(end)))
                ++end;
            id.setUnicode(text.data() + from, end - from); // the buffer is used again
            if (themeSwatches.contains(id)) {
                out += text.mid(copied, i - copied);
                out += kThemeSwatchVariable;
                out += id;
                copied = end;
            }
            i = end - 1;
        }
    }
    out += text.mid(copied);
}

void appendThemeCSS(QString &out, const SiteTheme &theme, bool forExport)
{
    // The id goes into selectors (and the canvas comment): only plain ids.
    if (!isValidThemeID(theme.id))
        return;
    const QString scope = themeScopeSelector(theme.id);
    // Names are the user's text: they never go into the CSS.
    if (!forExport)
        out += QStringLiteral("/* theme ") + theme.id + QStringLiteral(" */\n");
    // The swatches are gathered before the rules, because appendThemeValue renames only references
    // to ids in this set.
    QString variables;
    QSet<QString> swatches;
    for (const QVariant &entry : theme.palette) {
        const QVariantMap swatch = entry.toMap();
        const QString id = swatch.value(QStringLiteral("swatchID")).toString();
        if (id == QLatin1String("-1") || !themeSwatchProblem(swatch).isEmpty())
            continue;
        // hexValue is used only when rgbaValue is empty; themeSwatchProblem has made sure that one
        // of them is set.
        QString colour = swatch.value(QStringLiteral("rgbaValue")).toString();
        if (colour.isEmpty())
            colour = swatch.value(QStringLiteral("hexValue")).toString();
        variables += kThemeSwatchVariable + id + QLatin1Char(':') + colour + QLatin1Char(';');
        swatches.insert(id);
    }
    if (!variables.isEmpty())
        out += scope + QLatin1Char('{') + variables + QStringLiteral("}\n");
    // One block per selector, in the order selectors first appear.
    struct Block
    {
        const QString *selector;
        QString declarations;
    };
    // The hash holds indexes, not pointers, because the vector may move its blocks as it grows.
    // Rules for a, b, a give block a with two declarations, then block b. Selectors are compared
    // as exact text, so "a,b" and "a, b" get separate blocks.
    std::vector<Block> blocks;
    QHash<QString, size_t> blockOf;
    blockOf.reserve(theme.rules.size());
    for (const SiteThemeRule &rule : theme.rules) {
        if (!themeRuleProblem(rule).isEmpty())
            continue;
        auto found = blockOf.constFind(rule.selector);
        if (found == blockOf.cend()) {
            found = blockOf.insert(rule.selector, blocks.size());
            blocks.push_back({&rule.selector, QString()});
        }
        // This reference is valid only until the next push_back, so it is taken anew for each
        // rule.
        QString &block = blocks[*found].declarations;
        block += rule.property;
        block += QLatin1Char(':');
        appendThemeValue(block, rule.value, swatches);
        block += QLatin1Char(';');
    }
    for (const Block &block : blocks) {
        out += scopedThemeSelector(theme.id, *block.selector);
        out += QLatin1Char('{');
        out += block.declarations;
        out += QStringLiteral("}\n");
    }
}

} // namespace

QString themeScopeSelector(const QString &themeID)
{
    return QStringLiteral("[data-zundsapp-theme=\"") + themeID + QStringLiteral("\"]");
}

QString scopedThemeSelector(const QString &themeID, const QString &selector)
{
    const QString scope = themeScopeSelector(themeID);
    QString scoped;
    scoped.reserve((scope.size() + 1) * 2 + selector.size());
    bool scopeItself = false;
    forEachSelector(selector, [&](QStringView part) {
        // This test comes before the "&..." case, so a bare "&" counts as the element itself.
        const bool itself = part.isEmpty() || part == QLatin1String("body") || part == QLatin1String("html")
                            || part == QLatin1String(":root") || part == QLatin1String("&");
        // The themed element named twice is named once.
        if (itself && scopeItself)
            return;
        // Every written part begins with the scope, so an empty result means that this is the
        // first and needs no comma.
        if (!scoped.isEmpty())
            scoped += QLatin1Char(',');
        scoped += scope;
        if (itself) {
            scopeItself = true;
        } else if (part.startsWith(QLatin1Char('&'))) {
            // Without a space, "&:hover" tests the themed element; the space in the other branch
            // makes the part match its descendants.
            scoped += part.mid(1);
        } else {
            scoped += QLatin1Char(' ');
            scoped += part;
        }
    });
    return scoped;
}

QString generateThemesCSS(const QStringList &themeIDs, const QList<SiteTheme> &themes, bool forExport)
{
    QList<const SiteTheme *> chosen;
    qsizetype estimate = 0;
    QStringList done;
    for (const QString &id : themeIDs) {
        if (done.contains(id))
            continue;
        done << id;
        if (const SiteTheme *theme = findCSSTheme(themes, id)) {
            chosen << theme;
            // Room for every rule once, its selector scoped: the text grows in place.
            estimate += 64 + theme->palette.size() * 48;
            for (const SiteThemeRule &rule : theme->rules)
                estimate += rule.property.size() + rule.value.size() + 2;
            // Guesses one block for every two rules: 10 rules and a 4-character id add 6 * 36 =
            // 216. A wrong guess affects only memory use, not the text.
            estimate += (theme->rules.size() / 2 + 1) * (32 + theme->id.size());
        }
    }
    QString out;
    out.reserve(estimate);
    for (const SiteTheme *theme : std::as_const(chosen))
        appendThemeCSS(out, *theme, forExport);
    return out;
}

QString generateAllThemesCSS(const QString &projectThemeID, const QList<SiteTheme> &themes)
{
    // The project's theme is usually listed twice here; generateThemesCSS keeps the first mention,
    // which puts it in front.
    QStringList ids{projectThemeID};
    for (const SiteTheme &theme : themes)
        ids << theme.id;
    return generateThemesCSS(ids, themes, false);
}

QString renameThemeIconClass(const QString &css)
{
    // Works on a copy, since replace edits in place. It is a plain text replacement, so longer
    // names that contain the class change too.
    return QString(css).replace(QStringLiteral("zundsapp-icon"), QStringLiteral("zundsicon"));
}

ClassRecordList extractThemeFontRules(const QStringList &themeIDs, const QList<SiteTheme> &themes)
{
    ClassRecordList records;
    for (const QString &id : themeIDs) {
        const SiteTheme *theme = findCSSTheme(themes, id);
        if (!theme)
            continue;
        for (const SiteThemeRule &rule : theme->rules) {
            // Only the font-family property itself is collected, not a `font` shorthand.
            if (rule.property != QLatin1String("font-family") || !themeRuleProblem(rule).isEmpty())
                continue;
            ClassRecord record;
            record.name = scopedThemeSelector(theme->id, rule.selector);
            record.rules = QStringLiteral("font-family:") + rule.value + QLatin1Char(';');
            records << record;
        }
    }
    return records;
}

// Project theme "b" with used ids a, b, none, c gives b, a, c. The project's theme is listed even
// when no element uses it.
QStringList orderedThemeIDs(const QString &projectThemeID, const QStringList &usedThemeIDs)
{
    QStringList ids;
    if (!projectThemeID.isEmpty() && projectThemeID != QLatin1String("none"))
        ids << projectThemeID;
    for (const QString &id : usedThemeIDs)
        if (!id.isEmpty() && id != QLatin1String("none") && !ids.contains(id))
            ids << id;
    return ids;
}

QString insertThemeCSS(const QString &siteCSS, const QString &themeCSS)
{
    // Empty theme CSS gives an empty block, so a marker then vanishes without leaving a blank
    // line.
    const QString block = themeCSS.isEmpty() ? QString() : themeCSS + QLatin1Char('\n');
    if (!siteCSS.contains(kThemeCSSMarker))
        return block.isEmpty() ? siteCSS : siteCSS + QLatin1Char('\n') + block;
    QString out = siteCSS;
    // The first marker must be replaced before the rest are removed, or the place for the CSS
    // would be lost.
    const qsizetype first = out.indexOf(kThemeCSSMarker);
    out.replace(first, kThemeCSSMarker.size(), block);
    // Later markers (a second copy of the site CSS) are only removed.
    return out.remove(kThemeCSSMarker);
}

} // namespace zunds
