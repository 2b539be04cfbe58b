#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// Escape forms for the three places text goes:
// - percent escaping for file paths and asset references stored in the project
//   and handed to the canvas;
// - backslash escaping for texts put into quoted script literals;
// - entity escaping and the custom-component markers for attribute values.
// Project files hold texts in these forms and read them back with the inverse
// operation, so the forms must never change or be mixed.

// The markers whose presence means a text is already percent-escaped.
const QStringList &escapeMarkers();

// True when `text` holds any escape marker.
bool stringIsEscaped(const QString &text);
// `text` unchanged when already escaped, else replaceNoneASCIIChars(text).
QString safeEscapeString(const QString &text);
// replaceASCIIChars(text) when escaped, else `text` unchanged.
QString safeUnEscapeString(const QString &text);

// Percent escaping of the characters that break paths in script and CSS.
QString replaceNoneASCIIChars(const QString &text);
// The inverse of replaceNoneASCIIChars; texts without "%" come back unchanged.
QString replaceASCIIChars(const QString &text);

// XML text escaping (sitemap entries).
QString cleanXMLString(const QString &text);
// Backslash-n, backslash-t and backslash-r typed by the user to the real characters.
QString unEscapeChar(const QString &text);

// Attribute markers of custom components.
inline constexpr char16_t kFeskAttrQuote[] = u"!---*attr-quote*---!";
inline constexpr char16_t kFeskAttrChevLeft[] = u"!---*attr-chev-left*---!";
inline constexpr char16_t kFeskAttrChevRight[] = u"!---*attr-chev-right*---!";
QString escapeCustomFeskAttr(const QString &text);
QString unEscapeCustomFeskAttr(const QString &text);

// Every apostrophe backslash-escaped, with tabs and line feeds turned into spaces.
QString cleanTextFieldInputValue(const QString &text);
// Entity escaping of ">", "<" and double quote for data attributes (decode
// false), or its inverse (decode true). Ampersands are left alone both ways.
QString sanitizeHTMLforDataAttributes(const QString &text, bool decode);
// Pasted plain text as stored section markup: line breaks to "<br>", tabs and
// form feeds dropped, then escaped for storage.
QString cleanPasteContentForText(const QString &text);
// Tabs and carriage returns removed.
QString cleanJsonString(const QString &text);

} // namespace zunds
