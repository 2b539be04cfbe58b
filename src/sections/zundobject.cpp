/*
 * Holds the fixed category table, turns library records into maps, words library menu titles and
 * puts folder entries in order. Categories are addressed by their position in the table, which
 * zundCategoryIndex finds from an id. The ordering works in two layers: numericCompare walks two
 * names and leaves digit runs to compareDigitRuns, and sortLibraryEntries applies it on top of a
 * case-insensitive sort.
 */
#include "sections/zundobject.h"

#include <QCollator>

#include <algorithm>

namespace zunds {

// A known key is inserted even when its field is empty, so its presence says only that it was
// asked for.
QVariantMap zundObject::getDictionary(const zundObject &object, const QStringList &keys)
{
    QVariantMap out;
    for (const QString &key : keys) {
        if (key == QLatin1String("name"))
            out.insert(key, object.name);
        else if (key == QLatin1String("keyword"))
            out.insert(key, object.keyword);
        else if (key == QLatin1String("description"))
            out.insert(key, object.description);
        else if (key == QLatin1String("path"))
            out.insert(key, object.path);
        else if (key == QLatin1String("type"))
            out.insert(key, object.type);
        else if (key == QLatin1String("category"))
            out.insert(key, object.category);
        else if (key == QLatin1String("library"))
            out.insert(key, object.library);
        else if (key == QLatin1String("thumbName"))
            out.insert(key, object.thumbName);
    }
    return out;
}

// The position in this list is the category's index, so moving or inserting an entry renumbers
// those after it. The number of entries must match kZundCategoryCount. The list is built on the
// first call and the reference stays valid afterwards.
const QList<ZundCategory> &zundCategoryList()
{
    static const QList<ZundCategory> list = {
        {QStringLiteral("favourites"), QStringLiteral("Favourites")},
        {QStringLiteral("structure"), QStringLiteral("Structure")},
        {QStringLiteral("navigation"), QStringLiteral("Navigation")},
        {QStringLiteral("hero"), QStringLiteral("Hero")},
        {QStringLiteral("headers"), QStringLiteral("Headers")},
        {QStringLiteral("features"), QStringLiteral("Features")},
        {QStringLiteral("gallery"), QStringLiteral("Gallery")},
        {QStringLiteral("call to"), QStringLiteral("Call To")},
        {QStringLiteral("pricing"), QStringLiteral("Pricing")},
        {QStringLiteral("ecommerce"), QStringLiteral("Ecommerce")},
        {QStringLiteral("testimonials"), QStringLiteral("Testimonials")},
        {QStringLiteral("teams"), QStringLiteral("Teams")},
        {QStringLiteral("forms"), QStringLiteral("Forms")},
        {QStringLiteral("devices"), QStringLiteral("Devices")},
        {QStringLiteral("specials"), QStringLiteral("Specials")},
        {QStringLiteral("socials"), QStringLiteral("Socials")},
        {QStringLiteral("footers"), QStringLiteral("Footers")},
        {QStringLiteral("faq"), QStringLiteral("FAQ")},
        {QStringLiteral("wordpress"), QStringLiteral("WordPress")},
        {QStringLiteral("cms"), QStringLiteral("CMS")},
        {QStringLiteral("banners"), QStringLiteral("Banners")},
        {QStringLiteral("timeline"), QStringLiteral("Timeline")},
        {QStringLiteral("stats"), QStringLiteral("Stats")},
        {QStringLiteral("events"), QStringLiteral("Events")},
        {QStringLiteral("legal"), QStringLiteral("Legal")},
        {QStringLiteral("tables"), QStringLiteral("Tables")},
        {QStringLiteral("contact"), QStringLiteral("Contact")},
        {QStringLiteral("404"), QStringLiteral("404")},
    };
    return list;
}

// Ids match exactly, case included: "hero" gives 3, while "Hero" gives -1.
int zundCategoryIndex(const QString &id)
{
    const QList<ZundCategory> &list = zundCategoryList();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).id == id)
            return i;
    return -1;
}

QString getZundLibraryItemTitle(const QString &title, qlonglong count, int *countStart)
{
    // This is the position right after the title, so the count part includes the space before the
    // number: for "Title" it is 5.
    if (countStart)
        *countStart = int(title.size());
    // Only a count of exactly 1 takes the singular; 0 reads "0 Zunds".
    return QStringLiteral("%1 %2 %3").arg(title).arg(count).arg(count == 1 ? QStringLiteral("Zund")
                                                                            : QStringLiteral("Zunds"));
}

namespace {

// Compares two runs of ASCII digits by value.
int compareDigitRuns(QStringView a, QStringView b)
{
    // Leading zeros don't affect the value. One digit is kept, so "000" becomes "0" and not an
    // empty run.
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.mid(1);
    // Without leading zeros the longer run is the larger number: "007" against "12" becomes one
    // digit against two and sorts first. Nothing is converted to an integer, so very long runs
    // can't overflow.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// For "Hero 2" and "Hero 10" the first five characters match, then the runs "2" and "10" are
// compared whole, giving -1. A plain character comparison would put "10" first.
int numericCompare(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a.at(i)) && isDigit(b.at(j))) {
            qsizetype ie = i, je = j;
            while (ie < a.size() && isDigit(a.at(ie)))
                ++ie;
            while (je < b.size() && isDigit(b.at(je)))
                ++je;
            const int c = compareDigitRuns(QStringView(a).mid(i, ie - i), QStringView(b).mid(j, je - j));
            if (c != 0)
                return c;
            // Equal values may have different lengths, as "01" and "1" do, so each index jumps to
            // the end of its own run. Such names can therefore compare as equal.
            i = ie;
            j = je;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i).unicode() < b.at(j).unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    // One name has run out here, and the one with text left sorts after it.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

void sortLibraryEntries(QStringList &entries, bool numeric)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const QString &a, const QString &b) {
                         // Names equal but for case keep one order whatever the folder listing's.
                         const int c = collator.compare(a, b);
                         return c != 0 ? c < 0 : a < b;
                     });
    // This pass decides the final order, including upper case before lower case. It has to be
    // stable so that names it finds equal, such as "Item 01" and "Item 1", keep the order of the
    // first pass.
    if (numeric)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const QString &a, const QString &b) { return numericCompare(a, b) < 0; });
}

} // namespace zunds
