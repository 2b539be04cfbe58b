/*
 * Rewrites markup, CSS and plain strings for storage, snapshots and attribute values, mostly
 * through small tables of find-and-replace steps. Text bound for a script string literal goes
 * through an escaping pass instead of a table, or through a table that handles its backslashes
 * first. The functions keep no state and return a new string. tidyZundDataForStorage chains
 * several of them with the path helpers, in an order that matters.
 */
#include "model/html/storagetidy.h"

#include "assets/assetpaths.h"
#include "components/feskpaths.h"
#include "model/text/csstidy.h"
#include "model/text/textreplace.h"

#include <initializer_list>

namespace zunds {

namespace {

// Code unit by code unit: a quote, backslash or line break followed by a
// combining mark still ends a script literal, so these are replaced whatever
// follows them.
QString applyUnitSteps(QString text, std::initializer_list<ReplaceStep> steps)
{
    // Each step sees the result of the one before. A table that doubles backslashes must therefore
    // do so first, or it would also double those that its later steps add.
    for (const ReplaceStep &step : steps)
        text.replace(QString::fromUtf16(step.find), QString::fromUtf16(step.with));
    return text;
}

// The backslash escapes shared by the storage forms, in one pass. An
// apostrophe carrying a combining acute accent becomes a plain escaped
// apostrophe.
QString escapeForScriptLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype size = text.size();
    // What is written to `out` is not read again, so the added backslashes cannot be escaped a
    // second time.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\'':
            out += QLatin1String("\\'");
            if (i + 1 < size && text.at(i + 1).unicode() == 0x0301)
                ++i;
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        // Older JavaScript engines take U+2028 and U+2029 as line ends, which would cut a string
        // literal short.
        case 0x2028:
            out += QLatin1String("\\u2028");
            break;
        case 0x2029:
            out += QLatin1String("\\u2029");
            break;
        default:
            out += QChar(c);
        }
    }
    return out;
}

} // namespace

QString tidyHTMLForStorage(const QString &text)
{
    // The marker can be removed after escaping because it holds no character that escaping
    // changes.
    return applyWholeCharacterSteps(escapeForScriptLiteral(text), {{u"obj-being-drag-resized", u""}});
}

// Uses the same escaping as tidyHTMLForStorage(), but first gives the page and menu id attributes
// a template suffix and drops two editing markers.
QString tidyHTMLForTemplateStorage(const QString &text)
{
    const QString renamed = applyWholeCharacterSteps(
        text, {{u"data-page", u"data-page-template-gen"},
               {u"data-custom-zunds-menu-id", u"data-custom-zunds-menu-id-template-gen"},
               {u"zundsapp-currentActiveObject", u""},
               {u"obj-being-drag-resized", u""}});
    return escapeForScriptLiteral(renamed);
}

// Replaces one character by one space, so the length stays the same and a CR LF pair becomes two
// spaces.
QString removeLineBreaks(const QString &text)
{
    return applyUnitSteps(text, {{u"\r", u" "}, {u"\t", u" "}, {u"\n", u" "}, {u"\f", u" "}});
}

QString cleanAIPayloadContent(const QVariant &value)
{
    // Other types are not converted: a number, a list or an unset value gives an empty string.
    if (value.typeId() != QMetaType::QString)
        return QString();
    // Unlike escapeForScriptLiteral(), this drops carriage returns, so a CR LF pair ends up as a
    // single \n escape.
    return applyUnitSteps(value.toString(), {{u"\\", u"\\\\"},
                                             {u"\"", u"\\\""},
                                             {u"'", u"\\'"},
                                             {u"\r", u""},
                                             {u"\t", u"\\t"},
                                             {u"\n", u"\\n"},
                                             {u"\f", u"\\f"}});
}

// Looks for the empty span only; one with content inside does not fit the search text and stays.
QString removeHTMLTrash(const QString &text)
{
    return applyWholeCharacterSteps(
        text, {{u"<span class=\"special-tag-for-editing-text-with-html\"></span>", u""}});
}

QString prepareHTMLForSnapShot(const QString &text)
{
    // Browsers do not run a data-onclick attribute, so the handlers become inert while their code
    // stays in the markup.
    return applyWholeCharacterSteps(text, {{u"zundscontainer", u"div"},
                                           {u"cmsblock", u"div"},
                                           {u"zundsalert", u"div"},
                                           {u"onclick", u"data-onclick"},
                                           {u"data-embellish-animate", u" data-embellish-animate-none"}});
}

QString fixCustomClassErrors(const QString &css)
{
    // The second step closes a rule left open before the next class: "a{top:0;.b{left:0}" becomes
    // "a{top:0;}.b{left:0}". The last one writes a value that browsers do not know and so ignore.
    return applyUnitSteps(css, {{u"}..", u"}."},
                                {u";.", u";}."},
                                {u"color:px;", u""},
                                {u"{}{}", u"{}"},
                                {u"background-attachment:fixed;", u"background-attachment:zundsapp-fixed;"}});
}

// Double quotes become single ones so that the value cannot end a double-quoted attribute. Line
// breaks and tabs vanish without leaving a space.
QString cleanAltValue(const QString &text)
{
    return applyUnitSteps(text, {{u"\"", u"'"}, {u"\r", u""}, {u"\t", u""}, {u"\n", u""}, {u"\f", u""}});
}

// Strips the braces and labels from an object printed as text. A brace, a line break, four spaces
// and Title = "Home", then a line break and the closing brace, come out as just Home.
QString cleanMenuItemDataString(const QString &data)
{
    const QString escaped = applyUnitSteps(data, {{u"\\", u"\\\\"},
                                                  {u"\"", u""},
                                                  {u"'", u"\\'"},
                                                  {u"\r", u""},
                                                  {u"\t", u""},
                                                  {u"\n", u""},
                                                  {u"\f", u""}});
    // The labels are matched with their four leading spaces and the " = " after them, so the same
    // words inside a value are normally kept.
    return applyWholeCharacterSteps(escaped, {{u"{", u""},
                                              {u"}", u""},
                                              {u"    Data = ", u""},
                                              {u"    Title = ", u""},
                                              {u"    Type = ", u""},
                                              {u"    openTarget = ", u""}});
}

QString bsFrameworkAttribute(const QString &attributeName, const QString &framework)
{
    // For bootstrap5, "data-toggle" becomes "data-bs-toggle"; mid(5) cuts off "data-". Names that
    // already have the prefix are left alone, so a second call changes nothing.
    if (framework == u"bootstrap5" && attributeName.startsWith(u"data-") &&
        !attributeName.startsWith(u"data-bs-"))
        return QStringLiteral("data-bs-") + attributeName.mid(5);
    return attributeName;
}

QString tidyZundDataForStorage(const QString &markup, const TempAssetPaths &tempPaths)
{
    // The empty editing spans must go before the escaping: it puts backslashes before their
    // quotes, and removeHTMLTrash() would no longer find them.
    const QString stored = resetTempAssetPaths(tidyHTMLForStorage(removeHTMLTrash(markup)), tempPaths);
    return replacePathsWithPlaceholder(stored, getFeskRootPath(), QString::fromUtf16(kFeskRootPlaceholder));
}

} // namespace zunds
