/*
 * Rewrites markup and style sheets as plain text, mostly by literal replacement, with regular
 * expressions where whole tags matter. Lazy loading and the WebP source check cut a start tag into
 * attributes, change or read them, and join the pieces again. The steps share marker words: the
 * widget step hides a source under a temporary name, and the last table of the lazy-load step
 * turns that name back into src. So widget markup has to be put in before lazy loading runs. The
 * functions keep no state between calls apart from their compiled expressions.
 */
#include "export/finishing.h"

#include <QRegularExpression>

namespace zunds {

namespace {

// Rows run in table order, each over the result of the rows before it, so a row may rely on what
// an earlier one produced. Moving a row can change the outcome.
void finishingReplaceAll(QString &text, const QList<QPair<QString, QString>> &table)
{
    for (const auto &[find, with] : table)
        text.replace(find, with);
}

// A start tag cut into its attributes, so a name is only ever found where
// an attribute starts, never inside another attribute's value.
struct FinishingTag
{
    struct Attribute
    {
        // The lead keeps the white space before the name and the rest keeps the equals sign with
        // its quotes, so an unchanged attribute is written back exactly as it was read.
        QString lead, name, rest; // " ", "src", "=\"img/a.jpg\""
    };
    QString opening; // "<img"
    QList<Attribute> attributes;
    QString closing; // ">" or " />"

    // For an img tag with src="a.jpg" and a closing slash, the opening is the bracket and img, the
    // single attribute is a space, src and ="a.jpg", and the closing is the space, slash and
    // bracket. Joining the parts gives the input again.
    explicit FinishingTag(const QString &tag)
    {
        static const QRegularExpression nameEnd(QStringLiteral(R"([\s/>])"));
        static const QRegularExpression attribute(
            QStringLiteral(R"re((\s+)([^\s"'=/>]+)(\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'>]+))?)re"));
        qsizetype at = tag.indexOf(nameEnd, 1);
        if (at < 0)
            at = tag.size();
        opening = tag.left(at);
        auto it = attribute.globalMatch(tag, at);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // The expression may skip over characters it cannot match, such as a stray quote.
            // Parsing stops at such a gap, and the remainder goes unread into the closing part, so
            // no text is lost, but attributes in it are not found.
            if (m.capturedStart(0) != at)
                break;
            attributes << Attribute{m.captured(1), m.captured(2), m.captured(3)};
            at = m.capturedEnd(0);
        }
        closing = tag.mid(at);
    }

    qsizetype find(const QString &name) const
    {
        for (qsizetype i = 0; i < attributes.size(); ++i)
            if (attributes.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    bool has(const QString &name) const { return find(name) >= 0; }
    // A null result means the attribute is absent, while an empty one means it is there without a
    // value. Callers depend on the difference.
    QString value(const QString &name) const
    {
        const qsizetype i = find(name);
        if (i < 0)
            return QString();
        QString v = attributes.at(i).rest;
        // A bare attribute has no equals sign, so indexOf gives -1 and the cut starts at 0, which
        // leaves the text empty.
        v = v.mid(v.indexOf(QLatin1Char('=')) + 1).trimmed();
        if (v.size() >= 2 && (v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\''))))
            v = v.mid(1, v.size() - 2);
        return v.isNull() ? QStringLiteral("") : v;
    }
    // Renames `from` to `to`, with `before` (a whole attribute) put in front.
    void rename(const QString &from, const QString &to, const QString &before = {})
    {
        const qsizetype i = find(from);
        if (i < 0)
            return;
        // The renaming comes before the insertion, because inserting at i moves this attribute to
        // i + 1.
        attributes[i].name = to;
        // The new attribute is split at its first equals sign only, so later ones stay in the
        // value. It takes over the white space of the attribute it precedes.
        if (!before.isEmpty())
            attributes.insert(i, Attribute{attributes.at(i).lead, before.section(QLatin1Char('='), 0, 0),
                                           QLatin1Char('=') + before.section(QLatin1Char('='), 1)});
    }
    // Adds the class once: a name already in the list changes nothing. A list that does change is
    // written back in double quotes, so class='a' becomes class="a lazyload".
    void addClass(const QString &name)
    {
        const qsizetype i = find(QStringLiteral("class"));
        if (i < 0) {
            attributes.prepend(Attribute{QStringLiteral(" "), QStringLiteral("class"),
                                         QStringLiteral("=\"%1\"").arg(name)});
            return;
        }
        const QString current = value(QStringLiteral("class"));
        if (current.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(name))
            return;
        attributes[i].rest = QStringLiteral("=\"%1\"").arg(current.trimmed().isEmpty() ? name : current + QLatin1Char(' ') + name);
    }
    QString text() const
    {
        QString out = opening;
        for (const Attribute &a : attributes)
            out += a.lead + a.name + a.rest;
        return out + closing;
    }
};

QString finishingAttribute(const QString &tag, const QString &name)
{
    const FinishingTag t(tag);
    return t.has(name) ? t.value(name) : QString();
}

} // namespace

// The PHP forms are restored first, then entities, then the key and the hidden inputs. Everything
// after the early return is for the export alone, so a call with forExport off keeps the editor's
// attributes.
QString tweakHTMLString(const QString &input, bool forExport, bool php, const FinishingValues &values)
{
    QString text = input;
    if (php) {
        // "<?php" needs white space after it to open PHP code.
        finishingReplaceAll(text, {{QStringLiteral("<zunds-php-snippet>"), QStringLiteral("<?php ")},
                            {QStringLiteral("</zunds-php-snippet>"), QStringLiteral(" ?>")}});
        if (forExport)
            finishingReplaceAll(text, {{QStringLiteral("<fesk-php-snippet>"), QStringLiteral("<?php ")},
                                {QStringLiteral("</fesk-php-snippet>"), QStringLiteral(" ?>")}});
        // Code that passed through an HTML parser comes back with its arrows written as entities
        // and its PHP openings and closings turned into comment marks. These rows undo that across
        // the whole text.
        finishingReplaceAll(text, {{QStringLiteral("&gt;"), QStringLiteral(">")},
                            {QStringLiteral("<!--?php"), QStringLiteral("<?php")},
                            {QStringLiteral("?-->"), QStringLiteral("?>")}});
    }
    finishingReplaceAll(text, {{QStringLiteral("&amp;"), QStringLiteral("&")},
                        {QStringLiteral("zunds-onclick=\""), QStringLiteral("onclick=\"")}});
    // The key is escaped for markup and goes in after the ampersand step above, which would
    // otherwise undo the escaping.
    if (!values.recaptchaSiteKey.isEmpty())
        text.replace(QStringLiteral("google_recapture_site_key"), values.recaptchaSiteKey.toHtmlEscaped());
    text.replace(QStringLiteral("type=\"zunds-hidden\""), QStringLiteral("type=\"hidden\""));
    if (!forExport)
        return text;
    // The entity rows finish what the ampersand step began. A doubly escaped mailto:&amp;amp;# is
    // mailto:&amp;# by now, and becomes mailto:&# here. The image rows turn img/a.jpg.webp into
    // img/a.webp, the same naming the CSS image sets use.
    finishingReplaceAll(text, {
                           {QStringLiteral("data-zunds-export-width"), QStringLiteral("width")},
                           {QStringLiteral("data-zunds-export-height"), QStringLiteral("height")},
                           {QStringLiteral("hide-in-zunds-edit-mode-only"), QString()},
                           {QStringLiteral("hide-in-zunds-snapshot-mode"), QString()},
                           {QStringLiteral("/*phpArrowSingle*/"), QStringLiteral("->")},
                           {QStringLiteral("mailto:&amp;#"), QStringLiteral("mailto:&#")},
                           {QStringLiteral(";&amp;#"), QStringLiteral(";&#")},
                           {QStringLiteral("<iframe-t"), QStringLiteral("<iframe")},
                           {QStringLiteral("</iframe-t"), QStringLiteral("</iframe")},
                           {QStringLiteral("http-equiv-block-use="), QStringLiteral("http-equiv=")},
                           {QStringLiteral(".jpg.webp"), QStringLiteral(".webp")},
                           {QStringLiteral(".jpeg.webp"), QStringLiteral(".webp")},
                           {QStringLiteral(".png.webp"), QStringLiteral(".webp")},
                           {QStringLiteral("</header>\n<header>"), QString()},
                           {QStringLiteral("</footer>\n<footer>"), QString()},
                           {QStringLiteral("</main>\n<main>"), QString()},
                       });
    // Each row keeps the searched class and adds the new one behind it, so running the step on its
    // own output would add the class a second time.
    if (values.protectImages)
        finishingReplaceAll(text, {{QStringLiteral("img-fluid"), QStringLiteral("img-fluid img-protected")},
                            {QStringLiteral("carousel-item"), QStringLiteral("carousel-item img-protected")},
                            {QStringLiteral("navbar-brand"), QStringLiteral("navbar-brand img-protected")}});
    return removeUnwantedCustomFeskAttributes(text, values.usedImages);
}

// Only attributes that occur in the text are searched for, and a page with none returns at once.
// The closing quote is part of the search, so a path matches as a whole value: with img/a.jpg in
// the list, src-2="img/a.jpg" goes and src-2="img/a.jpg.bak" stays.
QString removeUnwantedCustomFeskAttributes(const QString &input, const QStringList &usedImages)
{
    QString text = input;
    QStringList openings;
    for (const QString &a : {QStringLiteral("original-image-path=\""), QStringLiteral("src-2=\""), QStringLiteral("src-3=\"")})
        if (text.contains(a))
            openings << a;
    if (openings.isEmpty())
        return text;
    for (const QString &path : usedImages)
        for (const QString &a : openings)
            text.remove(a + path + QLatin1Char('"'));
    return text;
}

// Removes the listed videos' source elements, then walks the start tags, and last turns the
// editor's marker words into real attributes. That last step has to follow the walk, or the
// attributes it restores would be taken for ordinary sources and made lazy.
QString applyLazyLoad(const QString &input, const QStringList &usedVideos)
{
    QString text = input;
    for (const QString &video : usedVideos) {
        // Only the part after the last slash counts, and a path without a slash is used whole. The
        // element is removed only in exactly this spelling.
        const QString name = video.mid(video.lastIndexOf(QLatin1Char('/')) + 1);
        text.remove(QStringLiteral("<source src=\"vid/%1\" type=\"video/mp4\">").arg(name));
    }
    // Element by element, so attribute names that merely end in "src"
    // (data-src) are never doubled, and scripts keep loading.
    static const QRegularExpression startTag(
        QStringLiteral(R"re(<(img|iframe|video|audio|source)\b[^>]*>)re"), QRegularExpression::CaseInsensitiveOption);
    // Match positions refer to the unchanged text, so the result is built apart from it: the
    // stretch before each tag, then the tag, then the tail after the last one.
    QString out;
    out.reserve(text.size() + 256);
    qsizetype last = 0;
    auto it = startTag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString tag = m.captured(0);
        const QString element = m.captured(1).toLower();
        FinishingTag t(tag);
        const bool already = t.has(QStringLiteral("data-src")) || t.has(QStringLiteral("data-srcset"));
        const bool hasSrc = t.has(QStringLiteral("src"));
        const bool hasSrcset = t.has(QStringLiteral("srcset"));
        if (!already && (hasSrc || hasSrcset)) {
            if (element == QLatin1String("source")) {
                // Sources of a picture follow their image; a video's own
                // sources stay as they are.
                if (hasSrcset) {
                    // A WebP source with srcset="img/a.webp" ends up with
                    // srcset="img/lazyload-ph.png" followed by data-srcset="img/a.webp". Other
                    // source types get the data attribute alone.
                    const bool webp = t.value(QStringLiteral("type")) == QLatin1String("image/webp");
                    t.rename(QStringLiteral("srcset"), QStringLiteral("data-srcset"),
                             webp ? QStringLiteral("srcset=\"img/lazyload-ph.png\"") : QString());
                }
            } else {
                // An img with src="img/a.jpg" ends up with class="lazyload",
                // src="img/lazyload-ph.png" and data-src="img/a.jpg". Frames and media get no
                // placeholder, so they have no src until a script sets one.
                if (hasSrc)
                    t.rename(QStringLiteral("src"), QStringLiteral("data-src"),
                             element == QLatin1String("img") ? QStringLiteral("src=\"img/lazyload-ph.png\"") : QString());
                if (hasSrcset)
                    t.rename(QStringLiteral("srcset"), QStringLiteral("data-srcset"));
                t.addClass(QStringLiteral("lazyload"));
            }
            tag = t.text();
        }
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        out += tag;
        last = m.capturedEnd(0);
    }
    out += QStringView(text).mid(last);
    // The row that folds a doubled lazyload has to follow the rows that add it. A frame of class
    // embed-responsive-item already got lazyload in the walk, gets it again here, and is then
    // folded back to one. The temporary names come after the walk so that widget sources load at
    // once.
    finishingReplaceAll(out, {
                          {QStringLiteral("data-carousel-set="), QStringLiteral("srcset=")},
                          {QStringLiteral("embed-responsive-item"), QStringLiteral("embed-responsive-item lazyload")},
                          {QStringLiteral("class=\"zund-video"), QStringLiteral("class=\"zund-video lazyload")},
                          {QStringLiteral("lazyload lazyload"), QStringLiteral("lazyload")},
                          {QStringLiteral("zunds-vid-source"), QStringLiteral("data-src")},
                          {QStringLiteral("zunds-temp-search-link"), QStringLiteral("src")},
                          {QStringLiteral("zunds-temp-searchset-link"), QStringLiteral("srcset")},
                          {QStringLiteral("-ZUNDSTEMPSRC=STRING-"), QStringLiteral("src=")},
                      });
    return out;
}

// Each declaration stays in front of the image sets added to it, so a browser that understands
// neither form still shows the original image. Because it stays, listing a file name twice would
// add the sets twice.
QString addWebPCSSSupport(const QString &css, const QStringList &webpImages)
{
    QString text = css;
    for (const QString &path : webpImages) {
        const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        // A name without a dot has no extension and is skipped, as is any type other than jpg,
        // jpeg and png. The comparison ignores case, but the file name goes into the CSS search as
        // spelled.
        const QString ext = dot < 0 ? QString() : file.mid(dot + 1).toLower();
        if (ext != QLatin1String("jpg") && ext != QLatin1String("jpeg") && ext != QLatin1String("png"))
            continue;
        const QString base = file.left(dot);
        // The plain form is tried first, and the !important form only if the plain one does not
        // occur.
        QString declaration = QStringLiteral("background-image:url(\"img/%1\");").arg(file);
        if (!text.contains(declaration))
            declaration = QStringLiteral("background-image:url(\"img/%1\")!important;").arg(file);
        if (!text.contains(declaration))
            continue;
        // For a.jpg the first set names img/a.webp, and the second names img/a.jpg followed by
        // img/a.webp. Passing all three values in one arg call keeps a percent sign in a file name
        // from being read as a marker.
        const QString sets = QStringLiteral("%1\n\tbackground-image: -webkit-image-set(url(\"img/%2.webp\") 1x,\n"
                                            "url(\"img/%2.webp\") 2x);background-image: image-set(url(\"img/%3\") 1x,\n"
                                            "url(\"img/%3\") 2x,url(\"img/%2.webp\") 1x,\nurl(\"img/%2.webp\") 2x);")
                                 .arg(declaration, base, file);
        text.replace(declaration, sets);
    }
    return text;
}

// Placeholders are replaced before the holders and the support folder paths are dealt with, so
// those two steps reach the inserted widget markup as well.
QString checkForCodeWidgetSnippets(const QString &input, bool keepSources, const FinishingValues &values)
{
    QString text = input;
    for (const auto &[id, data] : values.codeWidgets) {
        const QString placeholder = QStringLiteral("<zundsappsnippet snippet-id=\"%1\"></zundsappsnippet>").arg(id);
        if (!text.contains(placeholder))
            continue;
        QString replacement = data;
        // Under the temporary name the lazy-load walk sees no src here, and its last table
        // restores it. Text changed this way has to pass through applyLazyLoad afterwards, or the
        // widget's sources stay under the temporary name.
        if (!keepSources && values.lazyLoad)
            replacement.replace(QStringLiteral("src="), QStringLiteral("zunds-temp-search-link="));
        text.replace(placeholder, replacement);
    }
    // The editor's element that holds a widget's code is no element of the
    // site: its content stays where it is.
    static const QRegularExpression holder(QStringLiteral("</?codewidget(?:\\s[^>]*)?>"));
    text.remove(holder);
    // An empty folder is skipped, since the slash added below would turn it into the root path.
    // The folder is accepted with or without its final slash.
    if (!values.supportFolder.isEmpty()) {
        QString folder = values.supportFolder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        text.replace(folder + QStringLiteral("tempAssetStorage/ExternalDrives/embedded-zunds-assets"), QStringLiteral("img"));
    }
    return text;
}

// Only a body tag without attributes is matched. Any other text comes back unchanged.
QString addPreloader(const QString &text)
{
    return QString(text).replace(QStringLiteral("<body>"),
                                 QStringLiteral("<body>\n\n<!-- Preloader -->\n<div id=\"page-loading-zunds-notifaction\" "
                                                "class=\"page-preloader\"></div>\n<!-- Preloader END -->\n\n"));
}

// The suffix is removed before lower-casing, and only in this spelling. Then letters a to z,
// digits and hyphens are kept, so "My Anim_2.hyperesources" becomes "myanim2". A name with none of
// these gives an empty result.
QString getHypeAnimResourceName(const QString &folderName)
{
    QString name = QString(folderName).remove(QStringLiteral(".hyperesources")).toLower();
    QString out;
    for (QChar c : name)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit() || c == QLatin1Char('-'))
            out += c;
    return out;
}

QString dropMissingWebPSources(const QString &text, const std::function<bool(const QString &)> &exists)
{
    if (!text.contains(QStringLiteral("image/webp")))
        return text;
    static const QRegularExpression source(QStringLiteral(R"re(<source\b[^>]*type="image/webp"[^>]*>)re"));
    QString out;
    qsizetype last = 0;
    auto it = source.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The data attribute is read first because a lazy source carries the placeholder image in
        // its srcset. The fallback applies only when the data attribute is absent, not when it is
        // empty.
        QString set = finishingAttribute(m.captured(0), QStringLiteral("data-srcset"));
        if (set.isNull())
            set = finishingAttribute(m.captured(0), QStringLiteral("srcset"));
        // A source with no paths at all is dropped, and one absent file drops the whole element.
        bool keep = !set.isEmpty();
        for (const QString &entry : set.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // The first word of an entry is its path, so "./img/a.webp 2x" is looked up as
            // img/a.webp. Paths outside img/ are not looked up and do not cause a drop.
            QString path = entry.trimmed().section(QLatin1Char(' '), 0, 0);
            if (path.startsWith(QStringLiteral("./")))
                path.remove(0, 2);
            if (path.startsWith(QStringLiteral("img/")) && !exists(path))
                keep = false;
        }
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        if (keep)
            out += m.captured(0);
        last = m.capturedEnd(0);
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace zunds
