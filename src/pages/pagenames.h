#pragma once

#include "model/pageobj.h"

#include <QString>
#include <QStringList>

namespace zunds {

// Text rules for pages: how a typed name becomes file-safe, how titles,
// descriptions, suffixes and custom URL folders are cleaned, page menu titles
// and page addresses. Pure functions; the project values they need are
// passed in.

// The typed page name made file-safe: separators, quotes and punctuation
// removed or turned into "-", "&" into "and"; letters of any script, digits,
// "-" and "_" stay, case is kept.
QString checkPageName(const QString &name);
// The title with a backslash before every single quote (display texts that
// older files stored escaped); scripts get titles through jsLiteral() instead.
QString checkPageTitle(const QString &title);
// checkPageName, percent-encoded as UTF-8 for preview addresses (the form the
// file on disk has, so the address always finds it).
QString checkPageNamePreviewMode(const QString &name);
// checkPageName applied to a suffix; "<null>" (a missing JSON value) gives "html".
QString checkPageSuffix(const QString &suffix);
// The suffixes a page file may have.
const QStringList &allowedPageSuffixes();
// checkPageSuffix in lower case when it is one of allowedPageSuffixes(), else
// an empty text.
QString allowedPageSuffix(const QString &suffix);
// The description without double quotes, line feeds, tabs and carriage returns.
QString checkPageDescription(const QString &description);
// A custom URL folder as typed, cleaned: "/folder/" form, reserved characters
// percent-escaped, doubled slashes folded; "" for nothing left.
QString checkCustomURL(const QString &url);

// Whether `name`, its lower-case or its capitalised form is among `names`.
bool pageNameTaken(const QString &name, const QStringList &names);
// The `name` of every page, in page order.
QStringList pageNames(const QList<pageObjPtr> &pages);
// The first page with that id, or null.
pageObjPtr getPageObjWithID(const QString &pageID, const QList<pageObjPtr> &pages);
// Position of the page with that id, -1 when none has it.
int pageIndexOfID(const QString &pageID, const QList<pageObjPtr> &pages);
// `pageID` when a page has it, else the home page's id.
QString checkActivePageExists(const QString &pageID, const QList<pageObjPtr> &pages,
                              const QString &homePageID);
// Whether a page id has the only form page ids take: decimal digits.
bool isValidPageID(const QString &pageID);

// The page's file name in the older sense: spaces as "-", "index" for the home page.
QString getPageName(const QString &name, const QString &pageID, const QString &homePageID);
// The title of the page with that id, "Global Area" for "undefined" or none.
QString getPageNameForID(const QString &pageID, const QList<pageObjPtr> &pages);
// The bare domain of a site address, "My Zunds Website" when nothing is left.
QString getDomainName(const QString &siteAddress);

// A page menu title: the capitalised name, then " - " and the file; only the
// first `plainLength` characters are drawn plain, the rest small and grey.
struct PageMenuTitle
{
    QString text;
    int plainLength = 0;
};
PageMenuTitle getPageMenuItemTitle(const pageObj &page, const QString &homePageID);
// The same title from {name, ext, url, id}; with `isHomePage` it becomes
// "title - (Home Page)".
PageMenuTitle getAttributedPageTitle(const QVariantMap &page, bool isHomePage, const QString &homePageID);

// What page addresses are built from in a project.
struct SiteAddressContext
{
    QString homePageID;
    QString siteWebAddress;
    bool cleanURL = false;
};
// Used when the project has no web address of its own.
QString placeholderPreviewSite();
QString placeholderPublicSite();

// The page's address on the site. `fileName` is the page's file name
// (pageFileName); it is percent-encoded here.
QString getPagePreviewURL(const QString &fileName, const QString &suffix, const QString &customURL,
                          const QString &pageID, const SiteAddressContext &site);
// The page's public address from the site address and file name.
QString getCurrentPageURL(const QString &siteAddress, const QString &fileName, const QString &suffix,
                          const QString &customURL, bool wrapInQuotes);

} // namespace zunds
