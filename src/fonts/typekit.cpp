/*
 * Fetches a Typekit kit's stylesheet and turns its @font-face blocks into a sorted list of font
 * records without duplicates. getUsedTypekitFontDetails checks the kit id, asks the fetcher for
 * the text, decodes it and passes it to parseTypekitCSSString. The parser pulls each value out
 * with typekitMatch and fills gaps with defaults. The completion callback gets either the faces or
 * an error, not both.
 */
#include "fonts/typekit.h"

#include "fonts/fontfetcher.h"
#include "model/text/textreplace.h"

#include <QCollator>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace zunds {

namespace {

TypekitError parserError(int code, const char *text)
{
    return {QStringLiteral("TypekitParser"), code, QCoreApplication::translate("Typekit", text)};
}

QString trimmedOr(const std::optional<QString> &value, const QString &fallback)
{
    // The value patterns capture everything up to the semicolon, so "italic ;" yields "italic "
    // with its space. Trimming keeps such spaces out of the records and the duplicate keys.
    return value ? value->trimmed() : fallback;
}

} // namespace

std::optional<QString> typekitMatch(const QString &text, const QString &pattern)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expression.match(text);
    // hasCaptured(1) tells a group that took no part in the match from one that matched empty
    // text; the latter still counts as a result.
    if (!match.hasMatch() || expression.captureCount() < 1 || !match.hasCaptured(1))
        return std::nullopt;
    return match.captured(1);
}

QList<QVariantMap> parseTypekitCSSString(const QString &css)
{
    static const QRegularExpression faces(QStringLiteral("@font-face\\s*\\{([^}]*)\\}"),
                                          QRegularExpression::CaseInsensitiveOption);
    QList<QVariantMap> records;
    QSet<QString> keys;
    for (auto it = faces.globalMatch(css); it.hasNext();) {
        const QString body = it.next().captured(1);
        const QString family = trimmedOr(
            typekitMatch(body, QStringLiteral("font-family\\s*:\\s*[\"']?([^;\"']+)[\"']?\\s*;")), QString());
        const QString weightText =
            typekitMatch(body, QStringLiteral("font-weight\\s*:\\s*([^;]+)\\s*;")).value_or(QStringLiteral("400"));
        const QString style =
            trimmedOr(typekitMatch(body, QStringLiteral("font-style\\s*:\\s*([^;]+)\\s*;")), QStringLiteral("normal"));
        const QString stretch = trimmedOr(typekitMatch(body, QStringLiteral("font-stretch\\s*:\\s*([^;]+)\\s*;")),
                                          QStringLiteral("normal"));
        qint64 weight = leadingInteger(weightText);
        // A weight that reads as 0 is treated like a missing one.
        if (weight == 0)
            weight = 400;
        if (family.isEmpty())
            continue;
        // Abc and ABC, both at 700 with default style and stretch, give "abc|700|normal|normal",
        // so only the first is kept, in its own spelling. The four-argument arg() substitutes in
        // one pass, so a "%2" inside a family name is left alone.
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(family.toLower(), QString::number(weight), style.toLower(), stretch.toLower());
        if (keys.contains(key))
            continue;
        keys.insert(key);
        records << QVariantMap{{QStringLiteral("family"), family},
                               {QStringLiteral("weight"), weight},
                               {QStringLiteral("style"), style},
                               {QStringLiteral("stretch"), stretch}};
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so faces of equal family and weight, such as normal and italic, keep their
    // stylesheet order.
    std::stable_sort(records.begin(), records.end(), [&collator](const QVariantMap &a, const QVariantMap &b) {
        const int byFamily =
            collator.compare(a.value(QStringLiteral("family")).toString(), b.value(QStringLiteral("family")).toString());
        if (byFamily != 0)
            return byFamily < 0;
        return a.value(QStringLiteral("weight")).toLongLong() < b.value(QStringLiteral("weight")).toLongLong();
    });
    return records;
}

void getUsedTypekitFontDetails(const QString &kitID, FontFetcher &fetcher, TypekitCompletion done)
{
    if (kitID.isEmpty()) {
        if (done)
            done(std::nullopt, parserError(1001, "Typekit kit ID is empty."));
        return;
    }
    if (!isValidKitID(kitID)) {
        // Nothing is fetched for an id that could change the address.
        const TypekitError error = parserError(1003, "Typekit kit ID is not valid.");
        // Queued on the fetcher, so the caller gets this error after the function has returned, as
        // with a real fetch. The call is dropped if the fetcher is destroyed first.
        QMetaObject::invokeMethod(
            &fetcher, [done, error] { done(std::nullopt, error); }, Qt::QueuedConnection);
        return;
    }
    const QUrl url(fetcher.services().typekitStylesheetURL(kitID));
    fetcher.get(url, FontFetcher::Kind::Text, [done](const FontFetcher::Result &result) {
        if (!done)
            return;
        if (!result.ok) {
            done(std::nullopt, TypekitError{QStringLiteral("FontFetcher"), result.status, result.error});
            return;
        }
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(result.body);
        // An empty body counts as a decoding failure, while readable text without faces succeeds
        // with an empty list.
        if (decoder.hasError() || text.isEmpty()) {
            done(std::nullopt, parserError(1002, "Failed to decode Typekit CSS."));
            return;
        }
        done(parseTypekitCSSString(text), std::nullopt);
    });
}

} // namespace zunds
