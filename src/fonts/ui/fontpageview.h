#pragma once

#include "platform/ui/webcanvasview.h"

namespace zunds {

// A web view running one of the font pages (resources/fonts/<page>), served
// through our own URL scheme: the page can read the program's resources, the
// local fonts folder and the web-font cache, and nothing else of the disk.
class FontPageView : public WebCanvasView
{
    Q_OBJECT
public:
    FontPageView(const QString &page, QWidget *parent = nullptr);
    void loadPage();
    bool pageLoaded() const { return m_loaded; }

Q_SIGNALS:
    void pageReady();

private:
    QString m_page;
    bool m_loaded = false;
};

} // namespace zunds
