#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zunds {

// A file of a theme: its path in the theme's folder and its text.
struct WordpressThemeFile
{
    QString path, text;
};

struct WordpressSwatch
{
    QString id, name, hex;
};

// A script or style sheet the theme enqueues.
struct WordpressEnqueued
{
    QString handle, file; // file relative to the theme's folder ("css/bootstrap.min.css", "style.css")
    bool inHead = false;  // scripts: in the page head rather than the footer
};

// What the theme's PHP function files are made of.
struct WordpressFunctionInput
{
    // The wp-templates resources by name ("functions", "custom-post", ...).
    QHash<QString, QString> templates;
    QVariantList customPosts;     // wpCustomPostDataArray records
    QVariantList customizerItems; // wpCustomizerDataArray records
    QVariantList customFields;    // wpCustomFieldDataArray records
    QString functionsExtraCode;
    bool includeAdminBar = false, pageGenerator = false, logoCustomizer = false, colorCustomizer = false;
    QString bgColor;
    QList<WordpressSwatch> swatches;
    QList<QPair<QString, QString>> requiredPages; // template name, page title
    QStringList customizableSections;
    QString widgetData; // the canvas's widget areas, JSON objects joined by "/*,*/"
    QString projectFileName;
    QList<WordpressEnqueued> scripts, styles;
    int version = 1;
};

// The function files in the order they are made: functions.php, its extra
// code, wordpress-setup.php, the enqueue files, one file per post type,
// widgets.php, menus.php. Every value from the project goes into PHP as a
// quoted literal (or a checked number or boolean).
QList<WordpressThemeFile> wordpressFunctionFiles(const WordpressFunctionInput &input);

// The post type's key and file name: lower case, blanks as "_", [a-z0-9_].
QString wordpressPostTypeSlug(const QString &name);

// The widget areas read from the canvas's data: name, id (a slug) and the
// heading level (1-6; else none).
struct WordpressWidgetArea
{
    QString name, id;
    int tag = 0;
};
QList<WordpressWidgetArea> parseWordpressWidgetData(const QString &data);

// A post loop as the page sets it on its container.
struct WordpressLoopOptions
{
    QString type, author, orderby, order, perPage, categories, tags, exclude;
};
// The PHP of a loop that prints `part` (a file of parts/) for each post;
// `customPostSlugs` are the theme's own post types. Only known words and
// numbers reach the query.
QString wordpressLoopPhp(const WordpressLoopOptions &options, const QString &part, const QStringList &customPostSlugs);

} // namespace zunds
