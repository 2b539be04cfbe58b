/*
 * Builds one-line scripts that set a top padding and runs them in a canvas and its code page. One
 * entry point works the padding out from the zoom, the other takes it as given. Both use the same
 * script builders, so the two pages get the same value.
 */
#include "app/tabs/tabbarspace.h"

#include "canvas/scriptview.h"

#include <QString>

namespace zunds {

namespace {

QString px(double padding)
{
    return QString::number(padding, 'f', 6) + QStringLiteral("px");
}

QString canvasScript(double padding)
{
    return QStringLiteral("$('#doc-root').css('padding-top', '%1');").arg(px(padding));
}

QString codePageScript(double padding)
{
    return QStringLiteral("document.documentElement.style.paddingTop = '%1';").arg(px(padding));
}

} // namespace

void setCanvasTabBarSpace(ScriptView *canvas, double zoomScale, ScriptView *codePageView, bool codePageShown)
{
    if (!canvas)
        return;
    // A zoom of 0 would give an infinite padding: treat it as unzoomed.
    const double scale = zoomScale > 0 ? zoomScale : 1.0;
    // Zoom scales page pixels, so the height is divided by it: 38 at zoom 2 gives 19.000000px.
    const double padding = double(float(kCanvasTabBarHeight / scale));
    canvas->executeJS(canvasScript(padding));
    if (codePageView && codePageShown)
        codePageView->executeJS(codePageScript(padding));
}

void setWebViewCanvasTabbarPadding(ScriptView *canvas, ScriptView *codePageView, double padding)
{
    if (canvas)
        canvas->executeJS(canvasScript(padding));
    if (codePageView)
        codePageView->executeJS(codePageScript(padding));
}

} // namespace zunds
