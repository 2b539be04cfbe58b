#pragma once

#include "model/neighbourhook.h"

#include <QWidget>
#include <memory>

namespace zunds {

// What the canvas asks of code pages at the widget level (the plain-value
// calls are in CodePageHooks). Each call's default body is the stand-in,
// used until code pages installs its implementation.
class CodePageViewHooks
{
public:
    virtual ~CodePageViewHooks() = default;

    // A new code-page view for one canvas (the view of its project),
    // loading the code-page editor page.
    // The canvas owns it, keeps it hidden right below itself with its own
    // frame, and deletes it with itself. A code page keeps every byte of its
    // text (it does not pass the canvas's markup sanitiser), so its view gets
    // a web profile of its own with the canvas's rules: CanvasRequestFilter
    // as interceptor, file and remote access for local content off, pages
    // under the program's scheme, its scripts off until the user runs them.
    // Stand-in (until code pages are wired): no view is made and the canvas
    // goes without one.
    virtual std::unique_ptr<QWidget> createCodePageWebView(QWidget *canvas)
    {
        Q_UNUSED(canvas)
        return nullptr;
    }
};

inline CodePageViewHooks &codePageViewHooks()
{
    return NeighbourHook<CodePageViewHooks>::get();
}

} // namespace zunds
