#pragma once

#include "model/pageobj.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zunds {

// The one mapping from a page to its file and URL name. Page addresses, the
// export, the sitemap and the search data all use it, so a link always finds
// its file:
//   - the home page is "index";
//   - any other page: its stored name through checkPageName again (older
//     files may have skipped it; letters of every script and case stay),
//     control characters removed, at most 100 characters;
//   - an empty result, or "index" on another page, becomes "page-<id>";
//   - a page whose first part (its first custom URL folder, else its name)
//     is a folder or file of the site's own ("img", "JS", "style") gets
//     "-page" on that part, before names are told apart;
//   - names that are equal ignoring case (in the same folder) are told apart
//     in page order: later pages get "-1", "-2", ... from the page list alone.
// The name has two forms: as named, which the program shows, and the site's,
// in lower case, which the export writes; the rule above keeps both unique.
class PageFileNames
{
public:
    enum class Form
    {
        AsNamed,
        Site, // lower case
    };

    // The names of every page of `pages`. `nameOverrides` (page id -> name)
    // stands in for stored names, e.g. a rename typed but not applied yet.
    static PageFileNames build(const QList<pageObjPtr> &pages, const QString &homePageID,
                               const QHash<QString, QString> &nameOverrides = {});

    // The file name without suffix; "" for an id no page has.
    QString fileName(const QString &pageID, Form form = Form::AsNamed) const
    {
        const QString &name = m_entries.value(pageID).name;
        return form == Form::Site ? name.toLower() : name;
    }
    // "html", "htm" or "php" (any other stored suffix gives "html").
    QString suffix(const QString &pageID) const { return m_entries.value(pageID).suffix; }
    // The page's folders from its custom URL, outermost first.
    QStringList folders(const QString &pageID) const { return m_entries.value(pageID).folders; }
    // "folder/sub/name.suffix", relative to the site's root.
    QString relativePath(const QString &pageID) const;
    // The same as an address path, each part percent-encoded as UTF-8; with
    // `cleanURL` the suffix is left off.
    QString urlPath(const QString &pageID, bool cleanURL) const;
    // Page id -> file name, for the editor page.
    QJsonObject table() const;
    QHash<QString, QString> names() const;

private:
    struct Entry
    {
        QString name, suffix;
        QStringList folders;
    };
    QHash<QString, Entry> m_entries;
};

// Whether a name is one of the site's own folders or files ("img", "js",
// "style", ...), ignoring case; a page may not take it.
bool isReservedSiteName(const QString &name);

// The file name of one page (see PageFileNames).
QString pageFileName(const QList<pageObjPtr> &pages, const QString &homePageID, const QString &pageID);

// A page's suffix as a file may carry it: "html", "htm" or "php", else "html".
QString pageFileSuffix(const QString &storedSuffix);
// The custom URL as safe folder names: each "/"-separated part percent-decoded
// (UTF-8), every character outside A-Z, a-z, 0-9, "-" and "_" turned into "-",
// cut to 100 characters; empty, "." and ".." parts dropped; at most 16 folders.
QStringList customURLFolders(const QString &customURL);
// "/a/b/" from those folders; "" when there are none.
QString customURLPath(const QString &customURL);
// A page name for an address: percent-encoded as UTF-8 (every character but
// A-Z, a-z, 0-9, "-", ".", "_" and "~"), so "#", "%", blanks and letters
// outside ASCII reach the right file.
QString percentEncodePageName(const QString &name);

} // namespace zunds
