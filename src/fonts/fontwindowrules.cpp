/*
 * Holds the font windows' logic as functions that turn values into values and keep no state. One
 * group turns pasted link text into installed-font entries and judges whether the text is
 * acceptable. The two searches share exactFirst, which sorts the matches and lifts exact ones to
 * the top. The rest sizes and labels the windows and builds jQuery scripts for the #webFontList
 * element; likedFontsScript finds items by the data-select-name the item scripts write, so the
 * items must be appended before it runs.
 */
#include "fonts/fontwindowrules.h"

#include "fonts/fonttext.h"
#include "fonts/googlefontlinks.h"
#include "model/text/jsliteral.h"

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>

namespace zunds {

namespace {

QString htmlEscaped(const QString &text)
{
    // toHtmlEscaped leaves the single quote alone. It is replaced afterwards, because the "&" of
    // "&#39;" would otherwise be escaped again.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

// Sorts by displayName(match, true), then compares displayName(match, false) with the text,
// ignoring case. Repeated matches are shown once. Exact ones are prepended one by one, which turns
// their order round: for "arial", the sorted "Arial", "Arial Black", "arial" come out as "arial",
// "Arial", "Arial Black".
template <typename T, typename Name>
QList<T> exactFirst(QList<T> matches, const QString &text, Name displayName)
{
    std::stable_sort(matches.begin(), matches.end(),
                     [&](const T &a, const T &b) { return displayName(a, true) < displayName(b, true); });
    QList<T> shown;
    QList<T> exact;
    for (const T &match : matches) {
        if (displayName(match, false).toLower() == text.toLower())
            exact << match;
        else if (!shown.contains(match))
            shown << match;
    }
    for (const T &match : exact)
        if (!shown.contains(match))
            shown.prepend(match);
    return shown;
}

} // namespace

QStringList googleFontEntriesFromLinkText(const QString &text, const QString &css2Endpoint, const QString &cssEndpoint)
{
    QStringList entries;
    for (const QString &link : extractGoogleFontLinks(text, css2Endpoint, cssEndpoint)) {
        for (const QVariantMap &record : parseGoogleFontLink(link)) {
            const QString family = record.value(QStringLiteral("family")).toString();
            for (const QString &weight : record.value(QStringLiteral("weights")).toStringList()) {
                // "Open Sans" with weights 400 and 700 gives "Open+Sans" and "Open+Sans:700".
                // Spaces are replaced before the duplicate test because the list holds the "+"
                // form. A record without weights adds nothing.
                QString entry = weight == QLatin1String("400") ? family : family + QLatin1Char(':') + weight;
                entry.replace(QLatin1Char(' '), QLatin1Char('+'));
                if (!family.isEmpty() && !entries.contains(entry))
                    entries << entry;
            }
        }
    }
    return entries;
}

bool isAcceptableGoogleFontLinkText(const QString &text, const QString &css2Endpoint, const QString &cssEndpoint)
{
    return !text.isEmpty() && (text.contains(css2Endpoint + QStringLiteral("?family=")) ||
                               text.contains(cssEndpoint + QStringLiteral("?family=")));
}

bool isEarlyAccessGoogleFontText(const QString &text)
{
    return text.contains(QStringLiteral("earlyaccess"));
}

QStringList filterGoogleFontEntries(const QStringList &entries, const QString &text)
{
    // An empty search gives the list back as it is, neither sorted nor freed of duplicates.
    if (text.isEmpty())
        return entries;
    QStringList matches;
    for (const QString &entry : entries)
        if (entry.contains(text, Qt::CaseInsensitive))
            matches << entry;
    return exactFirst(matches, text, [](const QString &entry, bool forSorting) {
        return forSorting ? entry : cleanGoogleFontDisplayName(entry);
    });
}

QList<QVariantMap> filterLocalFontRecords(const QList<QVariantMap> &records, const QString &text)
{
    if (text.isEmpty())
        return records;
    QList<QVariantMap> matches;
    for (const QVariantMap &record : records)
        if (record.value(QStringLiteral("name")).toString().contains(text, Qt::CaseInsensitive))
            matches << record;
    return exactFirst(matches, text,
                      [](const QVariantMap &record, bool) { return record.value(QStringLiteral("name")).toString(); });
}

int webFontMenuHeight(int visible, bool searchEmpty, int filterSegment)
{
    // One item gives 108, seven give 252, and eight would give 276 and are cut to 264. With an
    // empty search, segments 0 to 2 take 264 whatever the count; segment 3, the liked fonts, keeps
    // the computed height.
    int height = visible < 1 ? 100 : 24 * visible + 84;
    if (height > 264)
        height = 264;
    else if (searchEmpty && filterSegment >= 0 && filterSegment <= 2)
        height = 264;
    return height;
}

QString webFontMenuFilterMode(int segment)
{
    switch (segment) {
    case 1:
        return QStringLiteral("hosted-fonts-only");
    case 2:
        return QStringLiteral("local-fonts-only");
    case 3:
        return QStringLiteral("liked-fonts-only");
    default:
        return QString();
    }
}

QString capitalizedFamilyName(const QString &family)
{
    QString out = family.toLower();
    bool start = true;
    for (QChar &c : out) {
        // A letter is raised only at the start or right after white space: "PT-sans NARROW" gives
        // "Pt-sans Narrow", and the "d" of "3d" stays small.
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

QString weightRowText(const QString &weight)
{
    if (weight == QLatin1String("400"))
        return QStringLiteral("%1 - %2").arg(weight, QCoreApplication::translate("FontWindows", "Installed"));
    if (weight == QLatin1String("700"))
        return QStringLiteral("%1 - %2").arg(weight, QCoreApplication::translate("FontWindows", "Recommended"));
    return weight;
}

QString fixedFontMenuItemsScript()
{
    return QStringLiteral(
               "$('#webFontList').append('<li id=\"helvetica\" data-name=\"Helvetica\" data-family=\"Helvetica\" "
               "data-select-name=\"Helvetica\" class=\"local\" style=\"font-family:&quot;helvetica&quot;;\">Helvetica"
               "<div class=\"like-btn\">%1</div></li>');"
               "$('#webFontList').append('<li id=\"sans-serif\" data-name=\"Sans Serif\" data-family=\"Sans Serif\" "
               "data-select-name=\"Sans Serif\" class=\"local\" style=\"font-family:sans-serif;\">Sans Serif"
               "<div class=\"like-btn\">%1</div></li>');")
        .arg(QChar(0x2665));
}

QString localFontMenuItemScript(const QVariantMap &record)
{
    // The quoting goes from the inside out: values are escaped for HTML here, and jsLiteral then
    // turns the finished item into a script string. In the markup %1 is the CSS family and %2 the
    // display name.
    const QString family = htmlEscaped(record.value(QStringLiteral("familyName")).toString());
    const QString display = htmlEscaped(record.value(QStringLiteral("name")).toString());
    const QString item =
        QStringLiteral("<li data-name=\"&quot;%1&quot;\" data-family=\"%2\" title=\"%2\" data-select-name=\"%1\" "
                       "class=\"local\" style=\"font-family:&quot;%1&quot;;\">%2<div class=\"like-btn\">%3</div></li>")
            .arg(family, display, QString(QChar(0x2665)));
    return QStringLiteral("$('#webFontList').append(%1);").arg(jsLiteral(item));
}

QString likedFontsScript(const QStringList &liked)
{
    // Marks are cleared first, so a name no longer liked loses its mark and an empty list leaves
    // none. The names go in without HTML escaping, since attr() answers the decoded attribute
    // value.
    QString script = QStringLiteral("$('.liked').removeClass('liked');");
    for (const QString &name : liked)
        script += QStringLiteral("$('#webFontList li').filter(function(){return $(this).attr('data-select-name')===%1;})"
                                 ".addClass('liked');")
                      .arg(jsLiteral(name));
    return script;
}

} // namespace zunds
