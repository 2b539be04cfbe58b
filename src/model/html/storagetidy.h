#pragma once

#include <QString>
#include <QVariant>

namespace zunds {

struct TempAssetPaths;

// Transforms that prepare markup and CSS text for the places the program keeps
// or re-uses it: the project file, custom sections and page templates, script
// literals handed to the canvas, code pages and page snapshots. Each returns a
// new text. Find-and-replace steps run in the stated order, each over the whole
// result of the one before, and compare whole characters (a letter with its
// combining marks is one character), except where noted: the characters that
// end or break a quoted script literal or attribute (backslash, quotes, line
// breaks) are always replaced, marks or not.

// Section markup as one double- or single-quoted script literal body: \ " '
// CR TAB LF FF U+2028 U+2029 backslash-escaped (an apostrophe with a combining
// acute accent becomes a plain escaped apostrophe), "obj-being-drag-resized" removed.
QString tidyHTMLForStorage(const QString &text);
// Page template form: data-page and data-custom-zunds-menu-id renamed to their
// "-template-gen" forms, editor state classes removed, then the escapes of
// tidyHTMLForStorage.
QString tidyHTMLForTemplateStorage(const QString &text);
// CR TAB LF FF each replaced by a space.
QString removeLineBreaks(const QString &text);
// For a text: the script-literal escapes (carriage returns dropped); for any
// other value "".
QString cleanAIPayloadContent(const QVariant &value);
// The empty editing helper spans removed.
QString removeHTMLTrash(const QString &text);
// Editor elements and handlers renamed so a snapshot renders inert.
QString prepareHTMLForSnapShot(const QString &text);
// Repairs of known damage in class CSS text (compared code unit by code unit).
QString fixCustomClassErrors(const QString &css);
// Double quotes to apostrophes, CR TAB LF FF removed.
QString cleanAltValue(const QString &text);
// A navigation item's data text made safe for a single-quoted literal.
QString cleanMenuItemDataString(const QString &data);
// "data-x" to "data-bs-x" when the framework is exactly "bootstrap5".
QString bsFrameworkAttribute(const QString &attributeName, const QString &framework);

// Section markup as the save stores it: helper spans removed, escaped for
// storage, temporary asset paths put back, and the component folder replaced
// by its placeholder.
QString tidyZundDataForStorage(const QString &markup, const TempAssetPaths &tempPaths);

// The placeholder stored in place of the installed components' folder.
inline constexpr char16_t kFeskRootPlaceholder[] = u"<**app-support-fesk-root-path**>";

// Cleans one section's markup: the first element of class "zund" is kept with
// its content, editor-only components, elements, attributes and classes go,
// and for Bootstrap 5 frameworks the Bootstrap 4 class names are renamed.
// Markup without such an element comes back as the parsed body content.
// Markup nested too deep to parse safely is returned unchanged, with `error`
// set.
QString tidyZundHTML(const QString &markup, const QString &framework, QString *error = nullptr);

// Section markup for insertion into a code page, indented.
QString prepareZundForCodePage(const QString &markup, const QString &framework);
// One element's markup (of the given kind, e.g. "Button") for a code page.
QString prepareFeskForCodePage(const QString &markup, const QString &kindName, const QString &framework);
// Markup one tag or text per line, indented four spaces per level, each line
// ended by the two characters backslash and n (no real line feeds are added).
QString prettyPrintHTML(const QString &markup);
// Four spaces per level.
QString indentHTMLString(int level);

} // namespace zunds
