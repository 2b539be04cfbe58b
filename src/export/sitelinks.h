#pragma once

#include "export/exportsnapshot.h"
#include "pages/pagefilename.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zunds {

// Where every page of an export lands and how pages and assets are
// addressed from each other. Built once per run from the one page → file
// mapping; a link is rewritten by lookup, so a page costs one scan however
// many pages link to each other.
class SiteLinks
{
public:
    SiteLinks(const ExportSnapshot &snapshot, bool cleanURL);

    // The page's file relative to the site's root ("about/index.html").
    QString filePath(const QString &pageID) const { return m_files.value(pageID); }
    // How deep the page's file sits ("" at the root, "../" one folder down).
    QString levelPrefix(const QString &pageID) const;
    // The page's address from the site's root, percent-encoded ("about/",
    // "blog/post.html", "" for the home page).
    QString urlPath(const QString &pageID) const { return m_urls.value(pageID); }
    // The page a root-relative link names ("About.html", "index.html",
    // "zundspageID_<id>" from a code page), or "".
    QString pageForLink(const QString &link) const;

    // Rewrites a page's links for where it sits: page links to the target's
    // address relative to this page, the site's own files (img/, css/, ...)
    // prefixed with the way back to the root, "%pagePathLevel%" filled.
    // With an active-link class, every link to the page itself is marked
    // with data-active-page="<class>".
    QString rewrite(const QString &html, const QString &pageID, const QString &activeLinkClass = {}) const;

private:
    QString rewriteValue(const QString &attribute, const QString &value, const QString &prefix,
                         QString *linkedPage = nullptr) const;

    QString m_homeID;
    QHash<QString, QString> m_files, m_urls, m_prefix;
    QHash<QString, QString> m_linkToPage; // lower-case root link -> page id
};

// Whether a path inside the site (relative, "/"-separated) stays inside it:
// not empty, not absolute, no "." or ".." parts, no back slashes or NULs.
bool isConfinedPath(const QString &relative);

} // namespace zunds
