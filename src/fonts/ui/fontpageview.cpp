/*
 * Runs one font page in a web view, loaded through the program's own URL scheme, and emits
 * pageReady after each successful load.
 */
#include "fonts/ui/fontpageview.h"

#include "platform/localfileroots.h"
#include "platform/ui/localschemehandler.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace zunds {

FontPageView::FontPageView(const QString &page, QWidget *parent) : WebCanvasView(parent), m_page(page)
{
    // The parameter page hides QWebEngineView::page(), hence this->. The handler goes on the
    // profile before loadPage can ask for a URL of that scheme.
    LocalSchemeHandler::installOn(this->page()->profile());
    this->page()->setBackgroundColor(Qt::transparent);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loaded = ok;
        if (ok)
            Q_EMIT pageReady();
    });
}

void FontPageView::loadPage()
{
    m_loaded = false;
    load(LocalFileRoots::fileURL(schemeroot::resources, QStringLiteral("fonts/") + m_page));
}

} // namespace zunds
