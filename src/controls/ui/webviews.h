#pragma once

#include <QWebEngineView>

namespace zunds {

// The web view that shows an SVG preview over an image well: transparent to
// the mouse, so clicks reach the well behind it. (Qt's image readers draw
// SVG themselves, so the image well does not need it on this platform.)
class svgWebView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit svgWebView(QWidget *parent = nullptr) : QWebEngineView(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

// The preview window's web view, a class of its own for its owners.
class previewWebView : public QWebEngineView
{
    Q_OBJECT
public:
    using QWebEngineView::QWebEngineView;
};

} // namespace zunds
