#include "site/themes/themecss.h"

#include <QHash>

namespace zunds {

namespace {

// Calls `part` with each selector of a list (trimmed), split at commas that
// sit outside quotes, brackets and parentheses.
template <typename Part>
void forEachSelector(const QString &selector, Part part)
{
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    const auto emitPart = [&](qsizetype end) {
        qsizetype from = start, to = end;
        while (from < to && selector.at(from).isSpace())
            ++from;
        while (to > from && selector.at(to - 1).isSpace())
            --to;
        part(QStringView(selector).mid(from, to - from));
    };
    for (qsizetype i = 0; i < selector.size(); ++i) {
        const QChar c = selector.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++depth;
        } else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            emitPart(i);
            start = i + 1;
        }
    }
    emitPart(selector.size());
}

const SiteTheme *findCSSTheme(const QList<SiteTheme> &themes, const QString &id)
{
    for (const SiteTheme &theme : themes)
        if (theme.id == id)
            return &theme;
    return nullptr;
}

void appendThemeCSS(QString &out, const SiteTheme &theme, bool forExport)
{
    const QString scope = themeScopeSelector(theme.id);
    if (!forExport)
        out += QStringLiteral("/* %1 */\n").arg(QString(theme.name).remove(QStringLiteral("*/")));
    QString variables;
    for (const QVariant &entry : theme.palette) {
        const QVariantMap swatch = entry.toMap();
        const QString id = swatch.value(QStringLiteral("swatchID")).toString();
        if (id == QLatin1String("-1") || !themeSwatchProblem(swatch).isEmpty())
            continue;
        QString colour = swatch.value(QStringLiteral("rgbaValue")).toString();
        if (colour.isEmpty())
            colour = swatch.value(QStringLiteral("hexValue")).toString();
        variables += QStringLiteral("--swatch-var-") + id + QLatin1Char(':') + colour + QLatin1Char(';');
    }
    if (!variables.isEmpty())
        out += scope + QLatin1Char('{') + variables + QStringLiteral("}\n");
    // One block per selector, in the order selectors first appear.
    QStringList order;
    QHash<QString, QString> blocks;
    blocks.reserve(theme.rules.size());
    for (const SiteThemeRule &rule : theme.rules) {
        if (!themeRuleProblem(rule).isEmpty())
            continue;
        auto found = blocks.find(rule.selector);
        if (found == blocks.end()) {
            order << rule.selector;
            found = blocks.insert(rule.selector, QString());
        }
        QString &block = *found;
        block += rule.property;
        block += QLatin1Char(':');
        block += rule.value;
        block += QLatin1Char(';');
    }
    for (const QString &selector : std::as_const(order)) {
        out += scopedThemeSelector(theme.id, selector);
        out += QLatin1Char('{');
        out += blocks.value(selector);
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
        const bool itself = part.isEmpty() || part == QLatin1String("body") || part == QLatin1String("html")
                            || part == QLatin1String(":root") || part == QLatin1String("&");
        // The themed element named twice is named once.
        if (itself && scopeItself)
            return;
        if (!scoped.isEmpty())
            scoped += QLatin1Char(',');
        scoped += scope;
        if (itself) {
            scopeItself = true;
        } else if (part.startsWith(QLatin1Char('&'))) {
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
    QString out;
    QStringList done;
    for (const QString &id : themeIDs) {
        if (done.contains(id))
            continue;
        done << id;
        if (const SiteTheme *theme = findCSSTheme(themes, id))
            appendThemeCSS(out, *theme, forExport);
    }
    return out;
}

QString generateAllThemesCSS(const QString &projectThemeID, const QList<SiteTheme> &themes)
{
    QStringList ids{projectThemeID};
    for (const SiteTheme &theme : themes)
        ids << theme.id;
    return generateThemesCSS(ids, themes, false);
}

QString renameThemeIconClass(const QString &css)
{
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
    const QString block = themeCSS.isEmpty() ? QString() : themeCSS + QLatin1Char('\n');
    if (!siteCSS.contains(kThemeCSSMarker))
        return block.isEmpty() ? siteCSS : siteCSS + QLatin1Char('\n') + block;
    QString out = siteCSS;
    const qsizetype first = out.indexOf(kThemeCSSMarker);
    out.replace(first, kThemeCSSMarker.size(), block);
    // Later markers (a second copy of the site CSS) are only removed.
    return out.remove(kThemeCSSMarker);
}

} // namespace zunds
