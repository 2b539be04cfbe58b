#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zunds {

// The text operations that turn a page's exported markup into WordPress
// theme PHP. Every replacement is case-sensitive and replaces every
// occurrence; each function returns a new text.

// A text as a single-quoted PHP literal: `\` and `'` escaped.
QString wordpressPhpLiteral(const QString &text);

// The declared names the parameterised placeholders may name.
struct WordpressShortcodeNames
{
    QStringList customFields;    // `name` of each custom field record
    QStringList customizerItems; // `name` of each customizer item record
};

// The placeholders ("%WP_title%", "%WP_CustomField(price)%", ...) as PHP, in
// one scan of the text. A custom field or customizer form whose name is not
// declared stays as it is; the category and archive forms take any argument
// up to their first ")%". Every name goes into PHP as a quoted literal.
QString replaceWordpressShortcodes(const QString &text, const WordpressShortcodeNames &names);

// Whether `text` holds a placeholder that needs the post loop.
bool containsWPShortcode(const QString &text);

// Wraps a page body in the post loop when it holds a loop placeholder; the
// last "<!-- ZUNDSWP_STARTLOOP -->" marks where the loop starts.
QString addWordpressPostLoopWrappers(const QString &text);

// Page links: every attribute value that `slugForLink` knows (it answers the
// page's slug, "" for the home page, or a null text for no page) becomes the
// page's address under home_url(); one scan of the text.
QString addWordpressLinks(const QString &text, const std::function<QString(const QString &value)> &slugForLink);

// Asset paths under the theme's folder, the canvas's PHP markers made PHP
// again, page links and placeholders.
QString addWordpressPathTags(const QString &text, const WordpressShortcodeNames &names,
                             const std::function<QString(const QString &value)> &slugForLink);

// The template file base name WordPress looks for, from a page's file base
// name (`customPostNames`: the custom post types' `name`s).
QString checkWordpressPageName(const QString &baseName, const QStringList &customPostNames);

// The PHP to put in front of a page document: `header`, plus the current
// user when the document reads it.
QString checkForWordpressPHPHeaders(const QString &document, const QString &header);

// The theme style sheet's header with the site's settings filled in; no
// value can end the comment.
QString wordpressThemeStyleHeader(const QString &siteName, const QString &siteDesc, const QString &siteVersion,
                                  const QString &siteTags, const QString &siteAuthor);

// A page's file base name as its WordPress slug and template ("About us" ->
// "about-us"; the home page is "index").
QString wordpressPageSlug(const QString &pageName);

// A name as one safe file name component: letters, digits, "_" and "-"
// ("loop" when nothing is left).
QString wordpressSafeFileName(const QString &name);
// A name as a PHP identifier part / slug: [a-z0-9_], never starting with a
// digit ("item" when nothing is left).
QString wordpressSlug(const QString &name);

// (The placeholder-to-field-name cleaner is model/fieldvalues.h's
// cleanCustomFieldWpShortcodeString.)
// Names and values the user types: quotes and line breaks removed.
QString checkWordpressCustomField(const QString &text);
QString checkContentCSSFieldValue(const QString &text);

// Rendered texts read from WordPress: tags removed, then entities decoded.
QString stripHTMLFromString(const QString &text);
QString unEscapeWordpressMetaString(const QString &text);
QString cleanWordpressMetaString(const QString &text);

} // namespace zunds
