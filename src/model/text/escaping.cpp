#include "model/text/escaping.h"

#include "model/html/storagetidy.h"
#include "model/text/textreplace.h"

namespace zunds {

namespace {

// Percent escaping. "%" goes first so later escapes are not escaped again; the
// iCloud Drive folder name keeps its space in every path.
const ReplaceStep kPercentEscape[] = {
    {u"%", u"%25"}, {u" ", u"%20"},  {u"Mobile%20Documents", u"Mobile Documents"},
    {u"!", u"%21"}, {u"\"", u"%22"}, {u"#", u"%23"},
    {u"$", u"%24"}, {u"&", u"%26"},  {u"'", u"%27"},
    {u"(", u"%28"}, {u")", u"%29"},  {u"*", u"%2A"},
    {u"+", u"%2B"}, {u"?", u"%3F"},  {u">", u"%3E"},
    {u"<", u"%3C"},
};

// Percent unescaping. "%25" goes last so an escape is decoded only once.
const ReplaceStep kPercentUnescape[] = {
    {u"%20", u" "}, {u"%21", u"!"}, {u"%22", u"\""}, {u"%23", u"#"}, {u"%24", u"$"},
    {u"%26", u"&"}, {u"%27", u"'"}, {u"%28", u"("},  {u"%29", u")"}, {u"%2A", u"*"},
    {u"%2B", u"+"}, {u"%3F", u"?"}, {u"%3E", u">"},  {u"%3C", u"<"}, {u"%25", u"%"},
};

// Escapes every apostrophe for a single-quoted literal. Quote characters are
// matched one by one, not as whole characters: an apostrophe that carries a
// combining mark still ends a script literal, so it needs its backslash too.
QString escapeEveryApostrophe(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return out;
}

} // namespace

const QStringList &escapeMarkers()
{
    // "%3C" and "%3E" are escapes of this table too: without them a path whose
    // only escapes are chevrons would be escaped twice and never decoded.
    static const QStringList markers = {
        QStringLiteral("%25"), QStringLiteral("%20"), QStringLiteral("%21"), QStringLiteral("%22"),
        QStringLiteral("%23"), QStringLiteral("%24"), QStringLiteral("%26"), QStringLiteral("%27"),
        QStringLiteral("%28"), QStringLiteral("%29"), QStringLiteral("%2A"), QStringLiteral("%2B"),
        QStringLiteral("%3F"), QStringLiteral("%3C"), QStringLiteral("%3E"),
    };
    return markers;
}

bool stringIsEscaped(const QString &text)
{
    if (!text.contains(QLatin1Char('%')))
        return false;
    for (const QString &marker : escapeMarkers()) {
        if (containsWholeCharacters(text, marker))
            return true;
    }
    return false;
}

QString safeEscapeString(const QString &text)
{
    return stringIsEscaped(text) ? text : replaceNoneASCIIChars(text);
}

QString safeUnEscapeString(const QString &text)
{
    return stringIsEscaped(text) ? replaceASCIIChars(text) : text;
}

QString replaceNoneASCIIChars(const QString &text)
{
    return applyWholeCharacterSteps(text, kPercentEscape);
}

QString replaceASCIIChars(const QString &text)
{
    if (!text.contains(QLatin1Char('%')))
        return text;
    return applyWholeCharacterSteps(text, kPercentUnescape);
}

QString cleanXMLString(const QString &text)
{
    // Character by character: "&" or "<" carrying a combining mark would still
    // make the XML unreadable.
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return out;
}

QString unEscapeChar(const QString &text)
{
    QString out = replaceWholeCharacters(text, u"\\n", u"\n");
    out = replaceWholeCharacters(out, u"\\t", u"\t");
    return replaceWholeCharacters(out, u"\\r", u"\r");
}

QString escapeCustomFeskAttr(const QString &text)
{
    // Character by character, so a quote with a combining mark cannot end the
    // attribute value either.
    QString out = text;
    out.replace(QLatin1Char('"'), QString::fromUtf16(kFeskAttrQuote));
    out.replace(QLatin1Char('<'), QString::fromUtf16(kFeskAttrChevLeft));
    out.replace(QLatin1Char('>'), QString::fromUtf16(kFeskAttrChevRight));
    return out;
}

QString unEscapeCustomFeskAttr(const QString &text)
{
    QString out = text;
    out.replace(QString::fromUtf16(kFeskAttrQuote), QStringLiteral("\""));
    out.replace(QString::fromUtf16(kFeskAttrChevLeft), QStringLiteral("<"));
    out.replace(QString::fromUtf16(kFeskAttrChevRight), QStringLiteral(">"));
    return out;
}

QString cleanTextFieldInputValue(const QString &text)
{
    QString out = escapeEveryApostrophe(text);
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString sanitizeHTMLforDataAttributes(const QString &text, bool decode)
{
    QString out = text;
    if (decode) {
        out.replace(QLatin1String("&gt;"), QLatin1String(">"));
        out.replace(QLatin1String("&lt;"), QLatin1String("<"));
        out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    } else {
        out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    }
    return out;
}

QString cleanPasteContentForText(const QString &text)
{
    // A Windows line end is one line break, not two.
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    out.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    out.remove(QLatin1Char('\t'));
    out.remove(QLatin1Char('\f'));
    return tidyHTMLForStorage(out);
}

QString cleanJsonString(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('\t'));
    out.remove(QLatin1Char('\r'));
    return out;
}

} // namespace zunds
