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

} // namespace zunds
