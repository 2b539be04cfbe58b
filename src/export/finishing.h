#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace zunds {

// The last touches markup and style sheets get on their way into the
// exported site: editor-only forms turned back into what a browser reads,
// lazy loading, WebP fallbacks, the preloader. Pure text functions over the
// values of one run.

struct FinishingValues
{
    QString recaptchaSiteKey;
    bool protectImages = false;
    bool lazyLoad = false;
    QStringList usedImages; // as the export data lists them (escaped paths)
    QStringList usedVideos;
    QList<QPair<QString, QString>> codeWidgets; // snippet id, stored markup
    QString supportFolder;                      // where embedded working copies live
};

// Editor placeholders back to PHP, editor attributes and classes dropped,
// twice-escaped entities repaired.
QString tweakHTMLString(const QString &text, bool forExport, bool php, const FinishingValues &values);
// Drops the editor's image bookkeeping attributes whose value is exactly a
// used image path.
QString removeUnwantedCustomFeskAttributes(const QString &text, const QStringList &usedImages);
// Images, frames and media load lazily: their sources move into data-src /
// data-srcset (images show "img/lazyload-ph.png" first) and the elements get
// the "lazyload" class the loader looks for. Script elements are left alone,
// and an element that already loads lazily is not touched twice.
QString applyLazyLoad(const QString &text, const QStringList &usedVideos);
// Background images named in exactly the editor's declaration form gain an
// image-set with their WebP copy. `webpImages` are the site paths
// ("img/a.jpg") whose .webp copy was written.
QString addWebPCSSSupport(const QString &css, const QStringList &webpImages);
// Code-widget placeholders replaced by the widget's markup, and the
// widgets' <codewidget> holders unwrapped.
QString checkForCodeWidgetSnippets(const QString &text, bool keepSources, const FinishingValues &values);
// The preloader element right after <body>.
QString addPreloader(const QString &text);
// The name an outside animation's resource folder is exported under.
QString getHypeAnimResourceName(const QString &folderName);
// <source type="image/webp"> elements whose WebP file is not in the site
// (`exists` answers for a site path such as "img/a.webp") are dropped, so a
// page never names a file the run did not make.
QString dropMissingWebPSources(const QString &text, const std::function<bool(const QString &)> &exists);

} // namespace zunds
