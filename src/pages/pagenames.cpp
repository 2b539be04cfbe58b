/*
 * Turns what users type for pages into file names, suffixes, folder paths and addresses, and looks
 * pages up by id or name. checkPageName is the base that the suffix check and the preview name
 * build on, while custom URLs have their own rules because their slashes separate folders. The
 * menu titles and address builders join already cleaned parts and do not clean them again, apart
 * from percent-encoding the file name. The lookups skip null list entries, and the functions keep
 * no state beyond constant tables.
 */
#include "pages/pagenames.h"

#include "model/freenames.h"
#include "model/text/escaping.h"
#include "pages/pagefilename.h"

#include <QCoreApplication>

namespace zunds {

namespace {

struct Replacement
{
    const char16_t *from;
    const char16_t *to;
};

// In this order: " - " must fold before the single spaces become "-", and
// "?" becomes "-" only after the other removals.
constexpr Replacement kPageNameSteps[] = {
    {u" - ", u"-"}, {u",", u""}, {u"&", u"and"}, {u".", u""}, {u"*", u""}, {u"/", u""},  {u"\\", u""},
    {u"[", u""},    {u"]", u""}, {u":", u""},    {u";", u""}, {u"=", u""}, {u"+", u""},  {u"  ", u"-"},
    {u" ", u"-"},   {u"'", u""}, {u"\"", u""},   {u"!", u""}, {u"|", u""}, {u"?", u"-"},
};

// The slash is left out on purpose, as it separates folders in a custom URL. The terminating zero
// ends the loop in checkCustomURL.
constexpr char16_t kCustomURLRemovals[] = u",.*\\[]:;=+'\"!|";

QString withTrailingSlash(const QString &text)
{
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

} // namespace

// Runs the steps of kPageNameSteps in order over the whole name. "Tom & Jerry - FAQ?" becomes "Tom
// & Jerry-FAQ?", then "Tom and Jerry-FAQ?", then "Tom and Jerry" joined by hyphens, and ends as
// "Tom-and-Jerry-FAQ-". The double space step follows the slash removal, so "A / B" gives "A-B"
// and not "A--B".
QString checkPageName(const QString &name)
{
    // Most names are stored clean already: nothing to replace.
    static const QString affected = QStringLiteral(" ,&.*/\\[]:;=+'\"!|?");
    // This shortcut depends on the list above: each step must contain at least one listed
    // character, or names that need that step could be returned unchanged.
    bool clean = true;
    for (const QChar c : name)
        if (affected.contains(c)) {
            clean = false;
            break;
        }
    if (clean)
        return name;
    QString out = name;
    for (const Replacement &step : kPageNameSteps)
        out.replace(QString::fromUtf16(step.from), QString::fromUtf16(step.to));
    return out;
}

QString checkPageTitle(const QString &title)
{
    QString out = title;
    out.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return out;
}

QString checkPageNamePreviewMode(const QString &name)
{
    // Cleaning comes first, so a space turns into a hyphen instead of an escape.
    return percentEncodePageName(checkPageName(name));
}

QString checkPageSuffix(const QString &suffix)
{
    // The cleaning drops dots, so ".php" becomes "php". It leaves angle brackets alone, which is
    // why the "<null>" text can still be recognised afterwards.
    const QString out = checkPageName(suffix);
    return out == QLatin1String("<null>") ? QStringLiteral("html") : out;
}

const QStringList &allowedPageSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("html"), QStringLiteral("htm"),
                                         QStringLiteral("php")};
    return suffixes;
}

QString allowedPageSuffix(const QString &suffix)
{
    // Lower-casing makes ".HTML" pass as "html". An empty answer means the suffix is not allowed.
    const QString cleaned = checkPageSuffix(suffix).toLower();
    return allowedPageSuffixes().contains(cleaned) ? cleaned : QString();
}

QString checkPageDescription(const QString &description)
{
    QString out = description;
    out.remove(QLatin1Char('"'));
    out.remove(QLatin1Char('\n'));
    out.remove(QLatin1Char('\t'));
    out.remove(QLatin1Char('\r'));
    return out;
}

QString checkCustomURL(const QString &url)
{
    if (url.isEmpty())
        return url;
    QString out = url;
    for (const char16_t *c = kCustomURLRemovals; *c; ++c)
        out.remove(QChar(*c));
    out = replaceNoneASCIIChars(out);
    // Both ends get a slash because the result is joined directly with a file name, as menuTitle
    // does: "/news/" and "about.html" give "/news/about.html".
    if (!out.startsWith(QLatin1Char('/')))
        out.prepend(QLatin1Char('/'));
    out = withTrailingSlash(out);
    // Longest run first, since each replace goes over the text once: with "//" alone, "////" would
    // stop at "//".
    for (const char *run : {"/////", "////", "///", "//"})
        out.replace(QLatin1String(run), QStringLiteral("/"));
    // A lone slash names no folder, so it is stored as no custom URL at all.
    return out == QLatin1String("/") ? QString() : out;
}

bool pageNameTaken(const QString &name, const QStringList &names)
{
    // Only the new name is varied, not the stored ones: "About" finds a stored "about" through its
    // lower-case form.
    return names.contains(name) || names.contains(name.toLower()) || names.contains(capitalizedString(name));
}

QStringList pageNames(const QList<pageObjPtr> &pages)
{
    QStringList names;
    names.reserve(pages.size());
    for (const pageObjPtr &page : pages)
        if (page)
            names.append(page->name());
    return names;
}

pageObjPtr getPageObjWithID(const QString &pageID, const QList<pageObjPtr> &pages)
{
    for (const pageObjPtr &page : pages)
        if (page && page->pageId() == pageID)
            return page;
    return nullptr;
}

int pageIndexOfID(const QString &pageID, const QList<pageObjPtr> &pages)
{
    for (int i = 0; i < pages.size(); ++i)
        if (pages.at(i) && pages.at(i)->pageId() == pageID)
            return i;
    return -1;
}

QString checkActivePageExists(const QString &pageID, const QList<pageObjPtr> &pages,
                              const QString &homePageID)
{
    // The home id is returned without checking that such a page is in the list.
    return getPageObjWithID(pageID, pages) ? pageID : homePageID;
}

bool isValidPageID(const QString &pageID)
{
    // Nine digits at most keep the number within a 32-bit int (999999999). Signs and non-ASCII
    // digits are refused below, while leading zeros pass.
    if (pageID.isEmpty() || pageID.size() > 9)
        return false;
    for (const QChar c : pageID)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString getPageName(const QString &name, const QString &pageID, const QString &homePageID)
{
    if (pageID == homePageID)
        return QStringLiteral("index");
    QString out = name;
    // replace() edits in place, hence the copy of the const argument.
    return out.replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString getPageNameForID(const QString &pageID, const QList<pageObjPtr> &pages)
{
    const QString globalArea = QCoreApplication::translate("Pages", "Global Area");
    if (pageID == QLatin1String("undefined"))
        return globalArea;
    const pageObjPtr page = getPageObjWithID(pageID, pages);
    // The answer is the page's title, not its file name; an id no page has is shown as the global
    // area.
    return page ? page->title() : globalArea;
}

QString getDomainName(const QString &siteAddress)
{
    QString out = siteAddress;
    out.remove(QStringLiteral("https://"));
    out.remove(QStringLiteral("http://"));
    out.remove(QLatin1Char('/'));
    return out.isEmpty() ? QStringLiteral("My Zunds Website") : out;
}

// Builds the menu text with the display name in front. For the name "about", suffix "html" and
// custom URL "/news/", the part after the dash is "/news/about.html". The home page is shown as
// index even when it has a custom URL.
static PageMenuTitle menuTitle(const QString &name, const QString &suffix, const QString &customURL,
                               bool isHome)
{
    const QString display = capitalizedString(name);
    const QString file = name + QLatin1Char('.') + suffix;
    PageMenuTitle title;
    if (isHome)
        title.text = display + QStringLiteral(" - index.") + suffix;
    else if (!customURL.isEmpty())
        title.text = display + QStringLiteral(" - ") + customURL + file;
    else
        title.text = display + QStringLiteral(" - ") + file;
    // Length of the leading display name in UTF-16 units, so a caller can tell it from the rest of
    // the text.
    title.plainLength = int(display.size());
    return title;
}

PageMenuTitle getPageMenuItemTitle(const pageObj &page, const QString &homePageID)
{
    return menuTitle(page.name(), page.pageSuffix(), page.customURL(), page.pageId() == homePageID);
}

PageMenuTitle getAttributedPageTitle(const QVariantMap &page, bool isHomePage, const QString &homePageID)
{
    const QString id = page.value(QStringLiteral("id")).toString();
    PageMenuTitle title =
        menuTitle(page.value(QStringLiteral("name")).toString(), page.value(QStringLiteral("ext")).toString(),
                  page.value(QStringLiteral("url")).toString(), id == homePageID);
    // Added at the end, so plainLength still fits. The isHomePage flag controls this note alone;
    // the index form above follows from comparing the ids.
    if (isHomePage)
        title.text = title.text + QStringLiteral(" - (") + QCoreApplication::translate("Pages", "Home Page") +
                     QLatin1Char(')');
    return title;
}

QString placeholderPreviewSite()
{
    return QStringLiteral("https://www.example.com");
}

QString placeholderPublicSite()
{
    return QStringLiteral("http://www.example.com");
}

QString getPagePreviewURL(const QString &fileName, const QString &suffix, const QString &customURL,
                          const QString &pageID, const SiteAddressContext &site)
{
    QString page = pageID == site.homePageID ? QStringLiteral("index") : fileName;
    page = percentEncodePageName(page);
    QString base = site.siteWebAddress.isEmpty() ? placeholderPreviewSite() : site.siteWebAddress;
    const QString folders = customURLPath(customURL);
    // A folder path brings its own leading slash, so the base needs one only when there are no
    // folders.
    if (folders.isEmpty())
        base = withTrailingSlash(base);
    if (!site.cleanURL)
        page += QLatin1Char('.') + suffix;
    QString path = folders + page;
    // Done on the path before it is joined to the base, so the "//" after the scheme survives.
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return base + path;
}

QString getCurrentPageURL(const QString &siteAddress, const QString &fileName, const QString &suffix,
                          const QString &customURL, bool wrapInQuotes)
{
    QString path = percentEncodePageName(fileName) + QLatin1Char('.') + suffix;
    const QString base = siteAddress.isEmpty() ? placeholderPublicSite() : siteAddress;
    const QString folders = customURLPath(customURL);
    // Drops the leading slash of the folders, because the next step adds one exactly when the base
    // does not end with it. "/news/" and "about.html" give "news/about.html" here.
    if (!folders.isEmpty())
        path = folders.mid(1) + path;
    if (!base.endsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    const QString url = base + path;
    return wrapInQuotes ? QLatin1Char('\'') + url + QLatin1Char('\'') : url;
}

} // namespace zunds
