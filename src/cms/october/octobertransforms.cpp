/*
 * Rewrites exported site markup and CSS into the pieces of an October theme: Twig theme filters,
 * page filters, page variables and the settings section of a page file. Each public function takes
 * text and returns new text, with no state kept between calls. Order matters for a block of
 * markup: escapeOctoberTwig has to run before addOctoberCMSPathTags and addOctoberThemeLinks,
 * since it would turn the Twig they write into printed text. It passes the two page markers
 * through so that addOctoberCMSPathTags can still find them. octoberPageFile comes last and puts
 * the settings in front of the finished markup.
 */
#include "cms/october/octobertransforms.h"

#include <QRegularExpression>

#include <algorithm>

namespace zunds {

namespace {

// The part after the last slash, with "%27" decoded: "img/it%27s.png" gives "it's.png". Without a
// slash, lastIndexOf is -1 and the whole entry is kept; an entry ending in a slash gives an empty
// name, which the caller skips.
QString octoberFileName(const QString &entry)
{
    return entry.mid(entry.lastIndexOf(QLatin1Char('/')) + 1).replace(QStringLiteral("%27"), QStringLiteral("'"));
}

// Every attribute `attribute`="<folder>/<name>" of a used file as the theme
// filter of `themeFolder`.
void octoberThemeFiles(QString &text, const char *attribute, const char *folder, const char *themeFolder,
                       const QStringList &used)
{
    // A cheap test that spares the loop over the used files when the text has no such attribute.
    const QString start = QLatin1String(attribute) + QStringLiteral("=\"") + QLatin1String(folder);
    if (!text.contains(start))
        return;
    for (const QString &entry : used) {
        const QString name = octoberFileName(entry);
        if (name.isEmpty())
            continue;
        // The name inside Twig's quoted text: an apostrophe must not end it.
        const QString quoted = QString(name).replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                   .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        // The closing quote is part of the search, so "a.png" does not match inside "a.png?x". The
        // arg call with several texts fills all places in one pass, so a "%1" within a file name
        // stays as it is. src="img/a.png" becomes src="{{ 'assets/images/a.png'|theme }}".
        text.replace(QStringLiteral("%1=\"%2/%3\"").arg(QLatin1String(attribute), QLatin1String(folder), name),
                     QStringLiteral("%1=\"{{ 'assets/%2/%3'|theme }}\"").arg(QLatin1String(attribute),
                                                                           QLatin1String(themeFolder), quoted));
    }
}

} // namespace

QString addOctoberCMSPathTags(const QString &text, const QStringList &usedImages, const QStringList &usedVideos,
                              const std::function<QString(const QString &link)> &slugForLink)
{
    QString out = text;
    octoberThemeFiles(out, "src", "img", "images", usedImages);
    octoberThemeFiles(out, "data-lightbox", "img", "images", usedImages);
    octoberThemeFiles(out, "src", "vid", "vid", usedVideos);
    octoberThemeFiles(out, "data-lightbox", "vid", "vid", usedVideos);
    out.replace(QStringLiteral("{{cms_page_title}}"), QStringLiteral("{{ this.page.title }}"));
    out.replace(QStringLiteral("{{cms_page_desc}}"), QStringLiteral("{{ this.page.meta_description }}"));
    // Page links, by lookup, in one scan.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"<>{}']*)\""));
    // The result is pieced together from the text between matches and the new links; `copied` is
    // the end of the last part of `out` taken over. A skipped link needs no work, as it goes along
    // with the next gap.
    QString linked;
    qsizetype copied = 0;
    auto it = href.globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString slug = slugForLink(m.captured(1));
        // An apostrophe or a backslash would break the quoted Twig text, so such a page name
        // leaves its link unchanged, as does a null one.
        if (slug.isNull() || slug.contains(QLatin1Char('\'')) || slug.contains(QLatin1Char('\\')))
            continue;
        linked += QStringView(out).mid(copied, m.capturedStart() - copied);
        linked += QStringLiteral("href=\"{{ '%1'|page }}\"").arg(slug);
        copied = m.capturedEnd();
    }
    // Zero means that no link was replaced, because a match cannot end at position 0.
    if (copied > 0) {
        linked += QStringView(out).mid(copied);
        out = linked;
    }
    return out;
}

QString addOctoberCMSClassTags(const QString &css)
{
    // The quote before "img/" is part of the search, so url(img/a.png) and "../img/a.png" stay
    // unchanged.
    QString out = css;
    out.replace(QStringLiteral("\"img/"), QStringLiteral("\"images/"));
    out.replace(QStringLiteral("'img/"), QStringLiteral("'images/"));
    return out;
}

QString minifyOctoberDescription(const QString &text)
{
    QString out = text;
    // Breaks and tabs are dropped with nothing in their place, so "a\nb" gives "ab";
    // octoberIniValue writes a space instead.
    for (const char *s : {"\r\n", "\n", "\t", "\r"})
        out.remove(QLatin1String(s));
    return out;
}

QString escapeOctoberTwig(const QString &markup)
{
    static const QString markers[] = {QStringLiteral("{{cms_page_title}}"), QStringLiteral("{{cms_page_desc}}")};
    QString out;
    out.reserve(markup.size() + markup.size() / 32);
    const qsizetype n = markup.size();
    // An index into `out`, not into `markup`: escapes make the two differ in length.
    qsizetype lineStart = 0;
    // A line of "=" signs alone (October reads it as a section break): its
    // first sign is printed by Twig instead.
    auto closeLine = [&out, &lineStart] {
        const QStringView line = QStringView(out).mid(lineStart);
        const QStringView signs = line.trimmed();
        // A single "=" is left alone. Trimming lets "  ==\r" count too, and the pointer difference
        // is the width of the leading blanks: there the sign at offset 2 is replaced, giving "  {{
        // '=' }}=\r".
        if (signs.size() >= 2 && std::all_of(signs.begin(), signs.end(), [](QChar s) { return s == QLatin1Char('='); }))
            out.replace(lineStart + (signs.data() - line.data()), 1, QStringLiteral("{{ '=' }}"));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = markup.at(i);
        if (c == QLatin1Char('\n')) {
            closeLine();
            out += c;
            lineStart = out.size();
            continue;
        }
        if (c == QLatin1Char('{') && i + 1 < n) {
            const QChar next = markup.at(i + 1);
            if (next == QLatin1Char('{') || next == QLatin1Char('%') || next == QLatin1Char('#')) {
                const QString *marker = nullptr;
                for (const QString &m : markers)
                    if (QStringView(markup).mid(i).startsWith(m))
                        marker = &m;
                if (marker) {
                    out += *marker;
                    i += marker->size() - 1;
                } else {
                    // "{%" comes out as "{{ '{%' }}". Both characters are used up, so of "{{{" the
                    // third brace is looked at afresh with what follows it.
                    out += QStringLiteral("{{ '{") + next + QStringLiteral("' }}");
                    ++i;
                }
                continue;
            }
        }
        out += c;
    }
    // The last line may have no line break to close it.
    closeLine();
    return out;
}

namespace {

// A site file's address as the theme's filter, under the theme's folder
// names; an empty text for any other address.
QString octoberThemeFile(const QString &address)
{
    // Matches an address in one of the known folders, or a root file with a listed extension and
    // perhaps a query. "./css/a.css" and "style.css?v=2" match, "about.html" does not.
    static const QRegularExpression file(QStringLiteral(
        R"re(^(?:\./)?((?:css|js|img|vid|fonts|audio|downloads|files|includes)/[^"{}<>]*|[A-Za-z0-9_.-]+\.(?:css|js|ico|png|svg|gif|jpe?g|webp)(?:\?[^"{}<>]*)?)$)re"));
    const QRegularExpressionMatch m = file.match(address);
    if (!m.hasMatch())
        return QString();
    QString path = m.captured(1);
    if (path.startsWith(QLatin1String("img/")))
        path = QStringLiteral("images/") + path.mid(4);
    else if (path.startsWith(QLatin1String("js/")))
        path = QStringLiteral("javascript/") + path.mid(3);
    // Backslashes go first; the other way round, the one added before an apostrophe would itself
    // be doubled.
    path.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("{{ 'assets/") + path + QStringLiteral("'|theme }}");
}

} // namespace

// Values containing braces do not match, so attributes already turned into Twig by
// addOctoberCMSPathTags, or by an earlier run of this function, are left as they are.
QString addOctoberThemeLinks(const QString &html)
{
    // An attribute naming a file of the site: in one of its folders, or one
    // of the root's style sheets, scripts and icons; a source set names one
    // file per candidate.
    static const QRegularExpression link(
        QStringLiteral(R"re(\b(src|href|data-src|data-lightbox|poster|srcset|data-srcset)="([^"{}<>]*)")re"));
    QString out;
    qsizetype copied = 0;
    auto it = link.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString attribute = m.captured(1);
        QString value;
        if (attribute.endsWith(QLatin1String("srcset"))) {
            QStringList candidates;
            bool changed = false;
            // In "img/a.png 1x, b.html 2x" the address ends at the first space and the rest keeps
            // its descriptor. An unthemed candidate is put back trimmed; if none is themed, the
            // attribute keeps its exact text.
            for (const QString &candidate : m.captured(2).split(QLatin1Char(','))) {
                const QString trimmed = candidate.trimmed();
                const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
                const QString themed = octoberThemeFile(space < 0 ? trimmed : trimmed.left(space));
                changed = changed || !themed.isEmpty();
                candidates << (themed.isEmpty() ? trimmed : themed + (space < 0 ? QString() : trimmed.mid(space)));
            }
            if (!changed)
                continue;
            value = candidates.join(QStringLiteral(", "));
        } else {
            value = octoberThemeFile(m.captured(2));
            if (value.isEmpty())
                continue;
        }
        out += QStringView(html).mid(copied, m.capturedStart() - copied);
        out += attribute + QStringLiteral("=\"") + value + QLatin1Char('"');
        copied = m.capturedEnd();
    }
    if (copied == 0)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

// `Say "hi" {now}` gives "Say 'hi' now" in double quotes. Each break or tab becomes one space, and
// an empty text gives an empty pair of quotes.
QString octoberIniValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            out += QLatin1Char(' ');
        else if (c == QLatin1Char('"'))
            out += QLatin1Char('\'');
        else if (c != QLatin1Char('\\') && c != QLatin1Char('$') && c != QLatin1Char('{') && c != QLatin1Char('}'))
            out += c;
    }
    return QLatin1Char('"') + out.trimmed() + QLatin1Char('"');
}

// The "==" line ends the settings, so the values must stay on one line each, which octoberIniValue
// ensures. The markup is appended untouched: a line of "==" in it has to be escaped beforehand.
QString octoberPageFile(const OctoberPageSettings &settings, const QString &markup)
{
    QString text = QStringLiteral("title = ") + octoberIniValue(settings.title) + QLatin1Char('\n');
    text += QStringLiteral("url = ") + octoberIniValue(settings.url) + QLatin1Char('\n');
    if (!settings.description.isEmpty())
        text += QStringLiteral("description = ") + octoberIniValue(settings.description) + QLatin1Char('\n');
    text += QStringLiteral("is_hidden = 0\n==\n");
    return text + markup;
}

} // namespace zunds
