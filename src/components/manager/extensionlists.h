#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace zunds {

// What the extension manager lists, read from the support folder. Entries
// are maps: sites, pages and sections {title, templateRootDirName, type};
// components the index records as they stand (no `type`); themes {type
// "theme", title, id}; packs {title, type "pac", path, items, author, version}.
namespace extensionlists {

enum Kind
{
    All = 0,
    Sites = 1,
    Pages = 2,
    Zunds = 3,
    Fesks = 4,
    Themes = 5,
    Pacs = 6,
    Updates = 7,
};

struct Lists
{
    QVariantList sites, pages, zunds, fesks, themes, pacs, updates;
    const QVariantList &of(Kind kind) const;
    QVariantList &of(Kind kind);
    qsizetype count(Kind kind) const;
};

// Folder kinds: the root's folders, links and hidden ones left out; a page
// folder is listed only with its data.zundpt (its `name` the title, else the
// folder name).
QVariantList listFolderKind(const QString &root, const QString &dataFile, const QString &type);
// The installed site themes but the core ones and the add-theme entry.
QVariantList listThemes(const QVariantList &siteThemes);
// The pack records of `pacRoot`; a record that can't be read is logged
// ("Read Error ...") and left out.
QVariantList listPacs(const QString &pacRoot);
// Everything, from the support folder; `siteThemes` the program's theme list.
Lists readAll(const QString &supportFolder, const QVariantList &siteThemes);

// The list a kind shows, sorted by title (case-insensitive); All joins kinds 1 to 6.
QVariantList shownList(const Lists &lists, Kind kind);
// The entries whose title holds `text` (any case), in case-sensitive title
// order; an empty text keeps the list as it is.
QVariantList filtered(const QVariantList &shown, const QString &text);

// "All (%1)", "Sites (%1)", ...
QString countTitle(Kind kind, qsizetype count);
// "Search All Extensions - 3"
QString searchPlaceholder(Kind kind, qsizetype count);
// "Title (1.2) : Author" for entries with an author, else the title.
QString rowText(const QVariantMap &entry);
// The icon glyph of the entry's kind: a bundle, a component (no type), a
// section, a site, a theme or a page.
QString extensionRowIcon(const QVariantMap &entry);
// The entry's file or folder, "" when it has none.
QString entryPath(const QVariantMap &entry, const QString &supportFolder);

// Uninstalls one entry: its folder or file goes (strictly inside its
// root; links not followed), the component index loses its record, the
// installed-products log and the pack records lose the path; a pack goes
// with each of its items ("icons" ones too) and then its record. False with
// the reason when nothing could be removed.
bool uninstallEntry(const QVariantMap &entry, const QString &supportFolder, QString *error = nullptr);

} // namespace extensionlists

} // namespace zunds
