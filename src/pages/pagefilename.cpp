/*
 * Turns a page list into one file name per page, unique within its folder, and builds file paths
 * and address paths from the result. PageFileNames::build works in two passes: the first cleans
 * each name and its folders and records the key each page would like, the second hands out names
 * in page order. The path methods only read the finished entries, so an object must come from
 * build before it can answer anything. A name depends on the whole list, so adding, removing or
 * reordering pages can change the names of others.
 */
#include "pages/pagefilename.h"

#include "pages/pagenames.h"

#include <QSet>
#include <QUrl>

namespace zunds {

namespace {

// Counted in code points, not in QChar units, so a character outside the basic plane counts once.
constexpr int kMaxNameCharacters = 100;
// File systems limit a name to 255 bytes; the cap leaves room for a
// "-N" and the suffix even when every character takes four bytes.
constexpr int kMaxNameBytes = 200;
// Custom URL folders: ASCII after cleaning, so characters are bytes.
constexpr int kMaxFolderCharacters = 100;
// Counts the folders that are kept; parts dropped as empty, "." or ".." do not use it up.
constexpr int kMaxFolders = 16;

// Marks that reorder text on screen: a name holding them shows another
// name than the one it is.
bool isBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The two separator categories are tested apart because U+2028 and U+2029 break lines but are not
// in the control category.
bool isLineOrControl(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// Control characters removed, then cut to 100 characters (whole code points)
// and 200 UTF-8 bytes.
QString boundedName(const QString &name)
{
    // Short names of printable ASCII need no work.
    if (name.size() <= kMaxNameCharacters) {
        // The size test counts UTF-16 units, which for ASCII equal both characters and bytes, so a
        // name that passes is within both limits.
        bool plain = true;
        for (const QChar c : name)
            if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
                plain = false;
                break;
            }
        if (plain)
            return name;
    }
    QString out;
    int characters = 0;
    int bytes = 0;
    for (char32_t c : name.toUcs4()) {
        // Skipped characters do not count towards either limit.
        if (isLineOrControl(c) || isBidiControl(c))
            continue;
        // The length of the code point in UTF-8. With three-byte letters the byte limit comes
        // first: 66 of them make 198 bytes, and the next would make 201.
        const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (characters == kMaxNameCharacters || bytes + size > kMaxNameBytes)
            break;
        out.append(QString::fromUcs4(&c, 1));
        ++characters;
        bytes += size;
    }
    return out;
}

// Works on UTF-16 units, so "my docs" gives "my-docs", while a character stored as a surrogate
// pair gives two hyphens. It also cleans page ids for the "page-" fallback.
QString safeFolderName(const QString &part)
{
    QString out = part;
    for (QChar &c : out) {
        const bool keep = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                          c == QLatin1Char('_');
        if (!keep)
            c = QLatin1Char('-');
    }
    return out.left(kMaxFolderCharacters);
}

// The empty test comes after all cleaning, since a name made only of removed characters becomes
// empty there. "Index" is refused in every case form because the lower-case form would equal the
// home page's name.
QString baseName(const pageObj &page, const QString &storedName, const QString &homePageID)
{
    const QString id = page.pageId();
    if (id == homePageID)
        return QStringLiteral("index");
    const QString name = boundedName(checkPageName(storedName));
    if (name.isEmpty() || name.compare(QLatin1String("index"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("page-") + safeFolderName(id);
    return name;
}

// The key under which two pages count as the same file: folders A, B and name "News" give
// "a/b/news". The suffix is left out, so "about.html" and "about.php" collide too; without
// suffixes in the address they would be one address.
QString collisionKey(const QStringList &folders, const QString &name)
{
    if (folders.isEmpty())
        return name.toLower();
    return (folders.join(QLatin1Char('/')) + QLatin1Char('/') + name).toLower();
}

} // namespace

PageFileNames PageFileNames::build(const QList<pageObjPtr> &pages, const QString &homePageID,
                                   const QHash<QString, QString> &nameOverrides)
{
    PageFileNames names;
    struct Wanted
    {
        QString id, base, key;
        QStringList folders;
    };
    std::vector<Wanted> wantedList;
    wantedList.reserve(size_t(pages.size()));
    QSet<QString> wanted;
    wanted.reserve(pages.size());
    for (const pageObjPtr &page : pages) {
        if (!page)
            continue;
        Wanted w;
        w.id = page->pageId();
        const auto override = nameOverrides.constFind(w.id);
        w.base = baseName(*page, override != nameOverrides.constEnd() ? *override : page->name(), homePageID);
        w.folders = customURLFolders(page->customURL());
        // The home page is exempt and keeps "index". For other pages only the outermost part can
        // meet the site's own folders: "img/a" becomes "img-page/a", while "a/img" stays.
        if (w.id != homePageID) {
            QString &first = w.folders.isEmpty() ? w.base : w.folders.first();
            if (isReservedSiteName(first))
                first += QStringLiteral("-page");
        }
        // Must follow the "-page" change, so that the key describes the final path.
        w.key = collisionKey(w.folders, w.base);
        wanted.insert(w.key);
        names.m_entries.insert(w.id, Entry{QString(), pageFileSuffix(page->pageSuffix()), w.folders});
        wantedList.push_back(std::move(w));
    }
    // Earlier pages keep their name; a later page whose name is taken gets
    // the first "-N" that no page has and no page wants.
    QSet<QString> taken;
    taken.reserve(pages.size());
    for (const Wanted &w : wantedList) {
        Entry &entry = names.m_entries[w.id];
        // A null name marks an entry the second pass has not reached; assigned names are never
        // empty.
        if (!entry.name.isNull())
            continue; // an id listed twice keeps its first name
        QString name = w.base;
        QString key = w.key;
        if (taken.contains(key)) {
            for (int n = 1;; ++n) {
                name = w.base + QLatin1Char('-') + QString::number(n);
                key = collisionKey(w.folders, name);
                // Checking the wanted keys keeps a numbered name from displacing a page really
                // called that. For "News", "news", "news-1" the second page skips "news-1" and
                // becomes "news-2", and the third keeps its name. Both sets are finite, so the
                // loop ends.
                if (!taken.contains(key) && !wanted.contains(key))
                    break;
            }
        }
        taken.insert(key);
        entry.name = name;
    }
    return names;
}

QString PageFileNames::relativePath(const QString &pageID) const
{
    if (!m_entries.contains(pageID))
        return QString();
    QStringList parts = folders(pageID);
    parts.append(fileName(pageID) + QLatin1Char('.') + suffix(pageID));
    return parts.join(QLatin1Char('/'));
}

QString PageFileNames::urlPath(const QString &pageID, bool cleanURL) const
{
    if (!m_entries.contains(pageID))
        return QString();
    // Folders need no encoding: customURLFolders leaves only ASCII letters, digits, "-" and "_" in
    // them. The file name may hold any script and is encoded.
    QStringList parts = folders(pageID);
    QString file = percentEncodePageName(fileName(pageID));
    if (!cleanURL)
        file += QLatin1Char('.') + suffix(pageID);
    parts.append(file);
    return parts.join(QLatin1Char('/'));
}

QJsonObject PageFileNames::table() const
{
    QJsonObject out;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        out.insert(it.key(), it.value().name);
    return out;
}

QHash<QString, QString> PageFileNames::names() const
{
    QHash<QString, QString> out;
    out.reserve(m_entries.size());
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        out.insert(it.key(), it.value().name);
    return out;
}

// Compares the whole name, so "style2" is free. "index" is not listed because baseName handles it.
bool isReservedSiteName(const QString &name)
{
    static const QStringList names = {QStringLiteral("img"),      QStringLiteral("vid"),
                                      QStringLiteral("audio"),    QStringLiteral("downloads"),
                                      QStringLiteral("fonts"),    QStringLiteral("css"),
                                      QStringLiteral("js"),       QStringLiteral("includes"),
                                      QStringLiteral("sitemap"),  QStringLiteral("style"),
                                      QStringLiteral("all"),      QStringLiteral("favicon")};
    return names.contains(name, Qt::CaseInsensitive);
}

// Builds the names of all pages to answer for one; for several pages, build once and ask that
// object.
QString pageFileName(const QList<pageObjPtr> &pages, const QString &homePageID, const QString &pageID)
{
    return PageFileNames::build(pages, homePageID).fileName(pageID);
}

// Case is folded first, so a stored "PHP" is accepted and returned as "php".
QString pageFileSuffix(const QString &storedSuffix)
{
    const QString suffix = storedSuffix.toLower();
    return allowedPageSuffixes().contains(suffix) ? suffix : QStringLiteral("html");
}

QStringList customURLFolders(const QString &customURL)
{
    QStringList folders;
    if (customURL.isEmpty())
        return folders;
    for (const QString &part : customURL.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Decoding comes after the split, so an encoded slash cannot add a folder level: "a%2Fb/c"
        // gives "a-b" and "c". It comes before the dot test, so "%2e%2e" is dropped like "..".
        // Such parts are left out, not resolved: "a/../b" gives "a" and "b".
        const QString decoded = QUrl::fromPercentEncoding(part.toUtf8());
        if (decoded.isEmpty() || decoded == QLatin1String(".") || decoded == QLatin1String(".."))
            continue;
        folders.append(safeFolderName(decoded));
        if (folders.size() == kMaxFolders)
            break;
    }
    return folders;
}

QString customURLPath(const QString &customURL)
{
    const QStringList folders = customURLFolders(customURL);
    if (folders.isEmpty())
        return QString();
    return QLatin1Char('/') + folders.join(QLatin1Char('/')) + QLatin1Char('/');
}

QString percentEncodePageName(const QString &name)
{
    // The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing; "a b#" becomes
    // "a%20b%23".
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace zunds
