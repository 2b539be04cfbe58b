/*
 * Turns text about web fonts into other text: font entries are sorted and rewritten, links are
 * found in pasted text and taken apart, and links are built from requests or entries. Reading a
 * link runs from extractGoogleFontLinks to parseGoogleFontLink, which decodes the query and hands
 * each family to the CSS2 or CSS1 parser. Writing runs from the installed text through
 * installedFontStylesheetParameter, one entry at a time, to a single address. No state is kept
 * between calls, and lists that must not repeat a value are filled through appendOnce, so the
 * first occurrence decides the position.
 */
#include "fonts/googlefontlinks.h"

#include "model/text/textreplace.h"

#include <QCollator>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace zunds {

namespace {

// Looks through the whole list before adding, so order is kept and a repeat is ignored. The cost
// grows with the list, which suits the short lists built here.
void appendOnce(QStringList &list, const QString &value)
{
    if (!list.contains(value))
        list << value;
}

} // namespace

void sortInstalledFontEntries(QStringList &entries)
{
    // The collator compares by the default locale. Entries that differ only in case can compare as
    // equal, and the stable sort then leaves them in the order they had.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

QStringList expandGoogleFontWeightRange(const QString &text)
{
    const QStringList pieces = text.split(QStringLiteral(".."));
    // Both a plain weight such as "700" and a text with two separators such as "100..400..900"
    // come back unchanged as the one element.
    if (!text.contains(QStringLiteral("..")) || pieces.size() != 2)
        return {text};
    const qlonglong low = leadingInteger(pieces.at(0));
    const qlonglong high = leadingInteger(pieces.at(1));
    QStringList weights;
    // Stepping by 100 from `low` lands on a standard weight only when `low`
    // is a multiple of 100; walking just the standard span keeps a huge
    // stored range from spinning.
    if (low % 100 != 0)
        return weights;
    // The bounds are cut to 100 and 900: "300..500" gives 300, 400 and 500, while "0..200" starts
    // at 100 and gives 100 and 200. A range whose end lies below its start gives an empty list.
    for (qlonglong w = std::max<qlonglong>(low, 100); w <= std::min<qlonglong>(high, 900); w += 100)
        weights << QString::number(w);
    return weights;
}

QStringList normalizeInstalledGoogleFonts(const QStringList &entries, bool *changed)
{
    // The loop walks `entries` while the edits go to this copy, so removing and appending cannot
    // disturb the iteration. Rewritten entries land at the end of the list: "Open Sans:400..600"
    // leaves its place and "Open+Sans:400", "Open+Sans:500" and "Open+Sans:600" are appended.
    QStringList result = entries;
    bool rewritten = false;
    for (const QString &original : entries) {
        if (!original.contains(QLatin1Char(' ')) && !original.contains(QStringLiteral("..")) &&
            !original.contains(QStringLiteral(":0")) && !original.contains(QStringLiteral(":opsz")))
            continue;
        // Drops each copy of the old form at once. When a duplicate comes round later it is
        // rewritten again, and appendOnce then finds the result already there.
        result.removeAll(original);
        QString entry = original;
        entry.replace(QLatin1Char(' '), QLatin1Char('+'));
        if (entry.contains(QLatin1Char(':'))) {
            const QStringList pieces = entry.split(QLatin1Char(':'));
            const QString family = pieces.at(0);
            const QString weight = pieces.value(1);
            const QStringList weights =
                weight.contains(QStringLiteral("..")) ? expandGoogleFontWeightRange(weight) : QStringList{weight};
            for (const QString &w : weights)
                appendOnce(result, family + QLatin1Char(':') + w);
        } else {
            appendOnce(result, entry);
        }
        rewritten = true;
    }
    // A caller that does not care whether the list must be saved may pass null.
    if (changed)
        *changed = rewritten;
    return result;
}

QStringList extractGoogleFontLinks(const QString &text, const QString &css2Endpoint, const QString &cssEndpoint)
{
    QStringList links;
    // With "?family=" in the prefix, an endpoint ending in "css" does not match inside a link
    // whose endpoint ends in "css2". Running the two prefixes one after the other is what puts the
    // CSS2 links first.
    for (const QString &prefix : {css2Endpoint + QStringLiteral("?family="), cssEndpoint + QStringLiteral("?family=")}) {
        const QStringList pieces = text.split(prefix);
        // Piece 0 is the text in front of the first link, so the loop starts at 1. With no link in
        // the text there is just that piece and nothing is added.
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            // Only quotes, ")", space and newline end a link.
            qsizetype end = -1;
            for (qsizetype j = 0; j < piece.size(); ++j) {
                const QChar c = piece.at(j);
                if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char(')') ||
                    c == QLatin1Char(' ') || c == QLatin1Char('\n')) {
                    end = j;
                    break;
                }
            }
            // Without an end character the link takes all that is left of its piece, which reaches
            // to the next link of the same kind or to the end of the text.
            if (end >= 0)
                piece.truncate(end);
            // Splitting took the prefix away, so it is put back to make a complete address again.
            appendOnce(links, prefix + piece);
        }
    }
    return links;
}

// Expects a decoded value. "Roboto:ital,wght@0,400;1,700" splits into the axes ital and wght and
// the tuples "0,400" and "1,700"; reading both tuples by axis position gives the weights 400 and
// 700 and the styles normal and italic. Missing parts read as empty text through value(), so a
// bare family name is fine.
QVariantMap parseGoogleFontCss2Family(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(':'));
    const QString family = parts.value(0);
    const QString axisPart = parts.value(1);
    const QStringList axisPieces = axisPart.split(QLatin1Char('@'));
    const QString axisList = axisPieces.value(0);
    const QString tupleText = axisPieces.value(1);
    const QStringList axes = axisList.isEmpty() ? QStringList() : axisList.split(QLatin1Char(','));
    const QStringList tuples = tupleText.isEmpty() ? QStringList() : tupleText.split(QLatin1Char(';'));
    // 400 is in the list from the start, so "wght@700" answers 400 and 700, and a family without
    // axes answers 400. `styles` has no such default and stays empty without an ital axis.
    QStringList weights = {QStringLiteral("400")};
    QStringList styles;
    for (const QString &tuple : tuples) {
        const QStringList values = tuple.split(QLatin1Char(','));
        // A tuple may hold fewer or more values than there are axes; the loop stops at the shorter
        // of the two, so at() stays in range.
        for (qsizetype j = 0; j < axes.size() && j < values.size(); ++j) {
            if (axes.at(j) == QLatin1String("wght")) {
                // A single value comes back from the range helper as itself, so "400" and
                // "400..600" go through the same path.
                for (const QString &w : expandGoogleFontWeightRange(values.at(j)))
                    appendOnce(weights, w);
            } else if (axes.at(j) == QLatin1String("ital")) {
                appendOnce(styles, values.at(j) == QLatin1String("1") ? QStringLiteral("italic")
                                                                      : QStringLiteral("normal"));
            }
        }
    }
    return {{QStringLiteral("family"), family},
            {QStringLiteral("api"), QStringLiteral("css2")},
            {QStringLiteral("axes"), axes},
            {QStringLiteral("weights"), weights},
            {QStringLiteral("styles"), styles}};
}

// Here weight and style share one word: "Open Sans:400,700italic" gives the weights 400 and 700
// and the styles normal and italic. The two lists are collected separately, so they do not tell
// which weight went with which style. A family without a weight list gets two empty lists.
QVariantMap parseGoogleFontCss1Family(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(':'));
    const QString family = parts.value(0);
    const QString weightList = parts.value(1);
    QStringList weights;
    QStringList styles;
    for (const QString &piece : weightList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool italic = piece.contains(QStringLiteral("italic"));
        // What remains after "italic" is removed is the weight: "700italic" leaves 700, and
        // "italic" alone leaves nothing and counts as 400.
        QString weight = QString(piece).remove(QStringLiteral("italic")).trimmed();
        if (weight.isEmpty())
            weight = QStringLiteral("400");
        appendOnce(weights, weight);
        appendOnce(styles, italic ? QStringLiteral("italic") : QStringLiteral("normal"));
    }
    return {{QStringLiteral("family"), family},
            {QStringLiteral("api"), QStringLiteral("css1")},
            {QStringLiteral("weights"), weights},
            {QStringLiteral("styles"), styles}};
}

QList<QVariantMap> parseGoogleFontLink(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    // Text without a scheme, such as a bare family name, parses as a relative address and is
    // turned away here with an empty list.
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return {};
    const bool css2 = parsed.path().contains(QStringLiteral("/css2"));
    QList<QVariantMap> records;
    // Items are taken as the query spells them: "+" is decoded below, after
    // the two rounds of percent-decoding.
    const QStringList items = parsed.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    // The split at "&" was made on the encoded query, so a "%26" inside a value did not cut it in
    // two. Decoding starts below, on one value at a time.
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0 || item.left(eq) != QLatin1String("family"))
            continue;
        QString value = QUrl::fromPercentEncoding(item.mid(eq + 1).toUtf8());
        if (value.isEmpty())
            continue;
        // A "%" left after the first round means the link may have been encoded twice: "%257C"
        // became "%7C" and becomes "|" now.
        if (value.contains(QLatin1Char('%'))) {
            // Bytes that are not UTF-8 turn into replacement characters when read as text, so
            // encoding the text again gives different bytes. That comparison is the validity test.
            const QByteArray again = QByteArray::fromPercentEncoding(value.toUtf8());
            const QString decoded = QString::fromUtf8(again);
            // A second round that does not give valid UTF-8 keeps the value.
            if (decoded.toUtf8() == again)
                value = decoded;
        }
        value.replace(QLatin1Char('+'), QLatin1Char(' '));
        if (css2) {
            // A CSS2 link repeats "family=" for each family, so one item is one record. A CSS1
            // link joins its families with "|" in a single item, which is split in the other
            // branch.
            records << parseGoogleFontCss2Family(value);
        } else {
            for (const QString &piece : value.split(QLatin1Char('|')))
                records << parseGoogleFontCss1Family(piece);
        }
    }
    return records;
}

// A request for "Open Sans" with the weights 400 and 700 ends in
// "?family=Open+Sans:wght@400;700&display=swap". Requests without a name are skipped, so the
// answer can be shorter than `requests` and positions need not match.
QStringList buildGoogleFontLinks(const QList<QVariantMap> &requests, bool linkTags, const QString &css2Endpoint)
{
    QStringList links;
    for (const QVariantMap &request : requests) {
        QString name = request.value(QStringLiteral("name")).toString();
        if (name.isEmpty())
            continue;
        name.replace(QLatin1Char(' '), QLatin1Char('+'));
        QString url = css2Endpoint + QStringLiteral("?family=") + name;
        const QVariantList weights = request.value(QStringLiteral("weights")).toList();
        // With no weights the axis part is left out altogether, since "wght@" with nothing after
        // it would not be a valid request.
        if (!weights.isEmpty()) {
            QStringList texts;
            for (const QVariant &w : weights)
                texts << w.toString();
            url += QStringLiteral(":wght@") + texts.join(QLatin1Char(';'));
        }
        url += linkTags ? QStringLiteral("&amp;display=swap") : QStringLiteral("&display=swap");
        links << (linkTags ? QStringLiteral("<link href=\"%1\" rel=\"stylesheet\" type=\"text/css\">").arg(url) : url);
    }
    return links;
}

// "Open Sans:700italic" gives "family=Open+Sans:wght@700": the style is dropped, and a missing
// weight becomes 400.
QString installedFontStylesheetParameter(const QString &entry)
{
    // Splitting gives at least one piece even for an empty entry, so at(0) is valid here.
    const QStringList pieces = entry.split(QLatin1Char(':'));
    QString name = pieces.at(0).trimmed();
    if (name.isEmpty())
        return QString();
    QString weight = QStringLiteral("400");
    if (pieces.size() > 1) {
        weight = pieces.at(1).trimmed().remove(QStringLiteral("italic"));
        if (weight.isEmpty())
            weight = QStringLiteral("400");
    }
    name.replace(QStringLiteral("%20"), QStringLiteral("+"));
    name.replace(QLatin1Char(' '), QLatin1Char('+'));
    // Both values go in with one arg() call, so a "%2" that is part of the name is not taken for
    // the second placeholder.
    return QStringLiteral("family=%1:wght@%2").arg(name, weight);
}

QString buildInstalledGoogleFontsStylesheetURL(const QString &installedFontsText, const QString &css2Endpoint)
{
    if (installedFontsText.isEmpty())
        return QString();
    QStringList parameters;
    for (const QString &entry : installedFontsText.split(kInstalledFontsSeparator)) {
        const QString parameter = installedFontStylesheetParameter(entry);
        // Repeats are judged by the finished parameter, so "Open Sans" and "Open+Sans:400" ask for
        // the family once.
        if (!parameter.isEmpty())
            appendOnce(parameters, parameter);
    }
    if (parameters.isEmpty())
        return QString();
    return css2Endpoint + QLatin1Char('?') + parameters.join(QLatin1Char('&')) + QStringLiteral("&display=swap");
}

} // namespace zunds
