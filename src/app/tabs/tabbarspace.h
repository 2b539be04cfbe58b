#pragma once

namespace zunds {

class ScriptView;

// The tab bar covers the top of every canvas; page content is padded below it.
constexpr double kCanvasTabBarHeight = 38.0;

// Pads the canvas page (and its code page, when that shows a code page) by the
// tab bar's height at the canvas's zoom scale.
void setCanvasTabBarSpace(ScriptView *canvas, double zoomScale, ScriptView *codePageView, bool codePageShown);
// The same scripts with a given padding; the code page always gets its script.
void setWebViewCanvasTabbarPadding(ScriptView *canvas, ScriptView *codePageView, double padding);

} // namespace zunds
