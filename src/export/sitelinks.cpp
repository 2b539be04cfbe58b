/*
 * Decides where each page's file and address lie and rewrites a page's links to match. The
 * constructor fills the lookup tables once, and the const methods only read them. rewrite() runs
 * over one page's HTML and hands each address attribute to rewriteValue(), which uses
 * pageForLink() to tell page links from files; a second pass then handles url() in styles.
 * Addresses are built from the site's root, and the page's prefix of "../" steps leads back to
 * that root.
 */
#include "export/sitelinks.h"

#include <QRegularExpression>

namespace zunds {

namespace {

// The starts of paths that count as the site's own files. A value that begins with none of them,
// such as a full address, is not prefixed unless it is a page link or starts with "./".
const QStringList &siteFilePrefixes()
{
    static const QStringList prefixes = {QStringLiteral("img/"),   QStringLiteral("vid/"),
                                         QStringLiteral("audio/"), QStringLiteral("downloads/"),
                                         QStringLiteral("fonts/"), QStringLiteral("css/"),
                                         QStringLiteral("js/"),    QStringLiteral("favicon."),
                                         QStringLiteral("style.css"), QStringLiteral("all.css")};
    return prefixes;
}

// Encodes each segment before joining, so the slashes between folders are not put through the
// encoding.
QString encodeSegments(const QStringList &segments)
{
    QStringList out;
    for (const QString &s : segments)
        out << percentEncodePageName(s);
    return out.join(QLatin1Char('/'));
}

} // namespace

// Tells whether a relative path stays below its folder, judging the text alone and not the disk.
// "img/a.png" passes; "../a", "img//a" and "img/" do not, the last because its final part is
// empty.
bool isConfinedPath(const QString &relative)
{
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1Char('\\'))
        || relative.contains(QChar(0)))
        return false;
    for (const QString &part : relative.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

SiteLinks::SiteLinks(const ExportSnapshot &snapshot, bool cleanURL)
    : m_homeID(snapshot.homePageID)
{
    const PageFileNames names = PageFileNames::build(snapshot.pageRecords, snapshot.homePageID);
    for (const ExportPage &page : snapshot.pages) {
        const bool home = page.id == snapshot.homePageID;
        const QString suffix = names.suffix(page.id);
        // The site's file names are lower case; the program shows them as named.
        const QString name = names.fileName(page.id, PageFileNames::Form::Site);
        // The home page always lies at the root as index, whatever folder it has in the project.
        const QStringList folders = home ? QStringList() : names.folders(page.id);
        QStringList fileParts = folders;
        QStringList urlParts = folders;
        if (home) {
            fileParts = {QStringLiteral("index.") + suffix};
        } else if (cleanURL) {
            // For a page "cart" in folder "shop" with suffix "html", clean URLs give the file
            // shop/cart/index.html, the address shop/cart/ and the prefix "../../". Otherwise the
            // file is shop/cart.html and the prefix "../".
            fileParts << name << QStringLiteral("index.") + suffix;
            urlParts << name;
        } else {
            fileParts << name + QLatin1Char('.') + suffix;
            urlParts << name + QLatin1Char('.') + suffix;
        }
        m_files.insert(page.id, fileParts.join(QLatin1Char('/')));
        QString url = home ? QString() : encodeSegments(urlParts);
        if (!home && cleanURL)
            url += QLatin1Char('/');
        m_urls.insert(page.id, url);
        // One "../" for each folder above the file, so a file at the root gets an empty prefix.
        m_prefix.insert(page.id, QStringLiteral("../").repeated(int(fileParts.size()) - 1));

        // The forms a link to the page takes in the canvas's markup.
        const QString stored = name;
        for (const QString &key : {stored + QLatin1Char('.') + suffix, stored + QStringLiteral(".html"),
                                   QString(page.name).replace(QLatin1Char(' '), QLatin1Char('-')).toLower()
                                       + QLatin1Char('.') + suffix}) {
            // When two pages produce the same key, the one that comes first in the snapshot keeps
            // it.
            if (!m_linkToPage.contains(key))
                m_linkToPage.insert(key, page.id);
        }
        if (home) {
            // These inserts have no such check, so index links lead to the home page even if
            // another page had claimed the key.
            m_linkToPage.insert(QStringLiteral("index.html"), page.id);
            m_linkToPage.insert(QStringLiteral("index.") + suffix, page.id);
        }
    }
}

QString SiteLinks::levelPrefix(const QString &pageID) const
{
    return m_prefix.value(pageID);
}

// Returns the id of the page a link names, or an empty string if it names none. The caller has to
// cut off "#" and "?" parts first.
QString SiteLinks::pageForLink(const QString &link) const
{
    QString key = link;
    if (key.startsWith(QStringLiteral("./")))
        key.remove(0, 2);
    // A code page names the page it links to by its id.
    static const QString byID = QStringLiteral("zundspageID_");
    if (key.startsWith(byID)) {
        const QString id = key.mid(byID.size());
        return m_files.contains(id) ? id : QString();
    }
    // File name links are looked up in lower case, so "About.html" finds "about.html"; the id form
    // above is compared exactly.
    return m_linkToPage.value(key.toLower());
}

QString SiteLinks::rewriteValue(const QString &attribute, const QString &value, const QString &prefix,
                                QString *linkedPage) const
{
    // A value with the placeholder is finished here and leaves linkedPage untouched. At the root
    // the placeholder becomes "./", not nothing.
    if (value.contains(QStringLiteral("%pagePathLevel%")))
        return QString(value).replace(QStringLiteral("%pagePathLevel%"),
                                      prefix.isEmpty() ? QStringLiteral("./") : prefix);
    if (attribute == QLatin1String("srcset") || attribute == QLatin1String("data-srcset")) {
        // Each entry is prefixed by itself and keeps its leading space: with "../", "img/a.png 1x,
        // img/b.png 2x" becomes "../img/a.png 1x, ../img/b.png 2x".
        QStringList entries = value.split(QLatin1Char(','));
        for (QString &entry : entries) {
            qsizetype lead = 0;
            while (lead < entry.size() && entry.at(lead).isSpace())
                ++lead;
            const QString body = entry.mid(lead);
            for (const QString &p : siteFilePrefixes()) {
                if (body.startsWith(p)) {
                    entry = entry.left(lead) + prefix + body;
                    break;
                }
            }
        }
        return entries.join(QLatin1Char(','));
    }
    if (attribute == QLatin1String("href") || attribute == QLatin1String("data-success-url") ||
        attribute == QLatin1String("data-success-page")) {
        // Cuts at whichever of "#" and "?" comes first, so "about.html?a=1#top" is looked up as
        // "about.html" and "?a=1#top" is put back after the new address.
        qsizetype cut = value.size();
        for (QChar c : {QLatin1Char('#'), QLatin1Char('?')}) {
            const qsizetype at = value.indexOf(c);
            if (at >= 0 && at < cut)
                cut = at;
        }
        const QString target = pageForLink(value.left(cut));
        if (linkedPage)
            *linkedPage = target;
        if (!target.isEmpty()) {
            QString address = prefix + urlPath(target);
            // From a page at the root, a link to the home page would come out empty, which a
            // browser takes as the current page; "./" names the folder instead.
            if (address.isEmpty())
                address = QStringLiteral("./");
            return address + value.mid(cut);
        }
    }
    // A value starting with "./" is moved to the page's level whatever follows, so "./a.pdf"
    // becomes "../a.pdf" one level down.
    QString body = value;
    if (body.startsWith(QStringLiteral("./")))
        body.remove(0, 2);
    else if (!std::any_of(siteFilePrefixes().begin(), siteFilePrefixes().end(),
                          [&](const QString &p) { return body.startsWith(p); }))
        return value;
    if (body.isEmpty())
        return prefix.isEmpty() ? value : prefix;
    return prefix + body;
}

QString SiteLinks::rewrite(const QString &html, const QString &pageID, const QString &activeLinkClass) const
{
    static const QRegularExpression attribute(QStringLiteral(
        R"re(\b(href|src|srcset|poster|data-src|data-srcset|data-success-url|data-success-page|data-lightbox|data-lightbox-webp)="([^"]*)")re"));
    // The lookahead leaves the folder name out of the match, so the match ends just where the
    // prefix belongs. &quot; is accepted because styles also stand inside HTML attributes.
    static const QRegularExpression cssURL(
        QStringLiteral(R"re(url\((&quot;|'|")?(?=(?:img|vid|audio|downloads|fonts)/))re"));
    const QString prefix = levelPrefix(pageID);
    QString out;
    out.reserve(html.size() + 256);
    qsizetype last = 0;
    auto it = attribute.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        const QString value = m.captured(2);
        QString linked;
        const QString next = rewriteValue(name, value, prefix, &linked);
        out += QStringView(html).mid(last, m.capturedStart(2) - last);
        out += next;
        last = m.capturedEnd(2);
        // A link to the page itself (not to a place on it) is its active link.
        if (!activeLinkClass.isEmpty() && linked == pageID && !value.contains(QLatin1Char('#'))) {
            // The closing quote of the link has not been copied yet. The added text closes the
            // link's value itself and leaves its own value open, so the original quote ends
            // data-active-page.
            out += QStringLiteral("\" data-active-page=\"") + activeLinkClass.toHtmlEscaped();
        }
    }
    out += QStringView(html).mid(last);
    // At the root, style addresses need no prefix. The replacement here also reaches placeholders
    // outside the attributes handled above.
    if (prefix.isEmpty() || !out.contains(QStringLiteral("url(")))
        return out.replace(QStringLiteral("%pagePathLevel%"), prefix.isEmpty() ? QStringLiteral("./") : prefix);
    QString styled;
    styled.reserve(out.size() + 64);
    last = 0;
    auto css = cssURL.globalMatch(out);
    while (css.hasNext()) {
        const QRegularExpressionMatch m = css.next();
        // Copies up to and including the opening quote, then adds the prefix: url('img/a.png')
        // becomes url('../img/a.png'). Addresses that already start with "../" do not match, so
        // none is prefixed twice.
        styled += QStringView(out).mid(last, m.capturedEnd(0) - last);
        styled += prefix;
        last = m.capturedEnd(0);
    }
    styled += QStringView(out).mid(last);
    return styled.replace(QStringLiteral("%pagePathLevel%"), prefix);
}

} // namespace zunds
