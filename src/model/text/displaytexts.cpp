/*
 * Builds short display strings from counts, durations, names, markup and typed addresses, keeping
 * no state between calls. Session totals are summed first and then go through the duration
 * formatter. Device and recent-file names are capitalised before anything else is done with them.
 * Where several replacements run in a row, each works on the output of the one before, so their
 * order matters.
 */
#include "model/text/displaytexts.h"

#include "model/freenames.h"
#include "model/text/textreplace.h"

#include <QDate>
#include <QTextDocumentFragment>

namespace zunds {

namespace {

// Device mock-up type names to display names.
const ReplaceStep kDeviceNames[] = {
    {u"Zundsapp-Device-Iphone5 Iphone", u"iPhone 5C"},
    {u"Zundsapp-Device-Iphone6 Iphone", u"iPhone"},
    {u"Zundsapp-Device-Iphone11 Iphone", u"iPhone "},
    {u"Zundsapp-Device-Iphone12 Iphone", u"iPhone "},
    {u"Zundsapp-Device-Ipad-Pro", u""},
    {u"Zundsapp-Device-Ipad", u""},
    {u"Zundsapp-Device-Imac", u"iMac"},
    {u"Imac-Pro", u"iMac Pro"},
    {u" Zundsapp-Device-Mbp", u"MacBook Pro"},
    {u"Zundsapp-Device-Mb", u""},
    {u"Zundsapp-Device-Watch", u""},
    {u" Zundsapp-Mb-Air", u"MacBook Air"},
    {u" Mb-", u"MacBook "},
    {u"-", u" "},
    {u" Ipad", u"iPad Air"},
    {u"iPad Air Pro", u"iPad Pro"},
    {u" Watch", u"Watch"},
    {u"e6", u"e 6S"},
    {u"5C Space Grey", u"5S Space Grey"},
    {u"5C Gold", u"5S Gold"},
    {u"Iphone Silver", u"iPhone 5S Silver"},
};

} // namespace

QString getCountString(const QString &noun, qint64 count)
{
    QString out = QString::number(count) + QLatin1Char(' ') + noun;
    // One and negative counts keep the singular noun.
    if (count == 0 || count > 1)
        out += QLatin1Char('s');
    return out;
}

QString formatTimeFromSeconds(qint64 seconds)
{
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    // The sign is split off so that division and remainder work on a positive value: -75 gives
    // "-1m:15s".
    const qint64 value = seconds < 0 ? -seconds : seconds;
    // From one hour up the seconds are dropped, not rounded: 3725 gives "1h:02m".
    if (value >= 3600)
        return sign +
               QStringLiteral("%1h:%2m").arg(value / 3600).arg((value % 3600) / 60, 2, 10, QLatin1Char('0'));
    if (value < 60)
        return sign + QStringLiteral("%1s").arg(value);
    return sign + QStringLiteral("%1m:%2s").arg(value / 60).arg(value % 60, 2, 10, QLatin1Char('0'));
}

QString getTotalSessionTime(const QVariantList &values)
{
    float total = 0.0f;
    for (const QVariant &value : values) {
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
            total += float(leadingDouble(value.toString()));
        else
            total += value.toFloat();
    }
    // Fractions are cut once, after summing: 0.6 and 0.6 give "1s", not "0s".
    return formatTimeFromSeconds(qint64(total));
}

StyledMenuTitle getRecentFileMenuItemTitle(const QString &name, const QString &detail)
{
    const QString capitalised = capitalizedString(name);
    // The offset is measured on the capitalised name, the text actually shown, and points at the
    // space before the dash.
    return {capitalised + QLatin1String(" - ") + detail, capitalised.size()};
}

QString plainTextFromHTML(const QString &html)
{
    if (html.isEmpty())
        return QLatin1String("");
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

QString getDeviceName(const QString &type)
{
    QString out = capitalizedString(type);
    // Later steps finish what earlier ones leave: "Zundsapp-Device-Ipad-Pro Ipad-Pro" becomes "
    // Ipad-Pro", " Ipad Pro", "iPad Air Pro" and at last "iPad Pro".
    for (const ReplaceStep &step : kDeviceNames)
        out = replaceWholeCharacters(out, QStringView(step.find), QStringView(step.with));
    return out;
}

QString shortenObjectName(const QString &name)
{
    QString out = name;
    // Spaces around a removed word stay, so "Html Block" gives " Block".
    for (const char16_t *word : {u"Cms", u"Imac", u"Ipad", u"Iphone", u"Macbook", u"Apple Watch", u"Html"})
        out = replaceWholeCharacters(out, QStringView(word), u"");
    return out;
}

QString checkProjectNameValue(const QString &fallback, const QString &name)
{
    return name.isEmpty() ? fallback : replaceWholeCharacters(name, u".zund", u"");
}

QString checkBaseURL(const QString &baseURL)
{
    // ".invalid" can never resolve, so an export made before the base URL is
    // set cannot point anywhere real.
    QString out =
        baseURL.isEmpty() ? QStringLiteral("http://set-the-base-url-in-project-settings.invalid") : baseURL;
    if (!out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out;
}

QString checkBrowserURL(const QString &address)
{
    if (address.startsWith(QLatin1String("http")))
        return address;
    // A single leading slash in the input would make three after the colon; the replacement brings
    // them back to two.
    return replaceWholeCharacters(QLatin1String("https://") + address, u":///", u"://");
}

QString trimTrailingSpaceFromString(const QString &text)
{
    qsizetype end = text.size();
    // The bound is tested before the character is read, so empty or all-space text ends at 0 and
    // gives an empty result.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace zunds
