#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zunds {

// The text operations of an October CMS theme: the exported markup's asset
// paths, page variables and page links as October's Twig forms.

// A content block's markup: used images and videos under the theme's
// assets ("{{ 'assets/images/a.png'|theme }}"), the page variables, and
// links to the run's pages as page filters: `slugForLink` answers a linked
// page's name ("home" for the home page) or a null text for no page.
QString addOctoberCMSPathTags(const QString &text, const QStringList &usedImages, const QStringList &usedVideos,
                              const std::function<QString(const QString &link)> &slugForLink);
// The style sheet's quoted image URLs into the theme's images folder.
QString addOctoberCMSClassTags(const QString &css);
// A description on one line.
QString minifyOctoberDescription(const QString &text);

// The project's own text made inert for an October template: every Twig
// opener ("{{", "{%", "{#") prints itself, and a line of only "==" (which
// October reads as the start of the file's PHP code section) prints "==".
// The canvas's page-variable markers ("{{cms_page_title}}",
// "{{cms_page_desc}}") stay for addOctoberCMSPathTags.
QString escapeOctoberTwig(const QString &markup);
// A page's links to the site's own files ("./css/a.css", "img/b.png",
// "style.css") as theme filters ("{{ 'assets/css/a.css'|theme }}"), under
// the theme's folder names (img -> images, js -> javascript). Addresses
// with a scheme, page links and anchors are left as they are.
QString addOctoberThemeLinks(const QString &html);

// An October page file: its settings section, then its markup.
struct OctoberPageSettings
{
    QString title;
    QString url; // "/" for the home page, "/about" for a page
    QString description;
};
QString octoberPageFile(const OctoberPageSettings &settings, const QString &markup);
// A value of a settings section as one double-quoted line that no parser
// reads more into (no quote, backslash, "$" or braces, no line breaks).
QString octoberIniValue(const QString &text);

} // namespace zunds
