#pragma once

namespace zunds {

// Developer-tool control of one web view: its web inspector and its elastic
// (rubber-band) scrolling. The web-engine views implement it; every operation
// does nothing (or answers false) when the view has no page yet.
class WebInspectorControl
{
public:
    virtual ~WebInspectorControl() = default;

    // Shows the inspector on its console.
    virtual void showInspector() = 0;
    virtual void closeInspector() = 0;
    // Moves the inspector into a window of its own.
    virtual void detachInspector() = 0;
    virtual bool inspectorIsVisible() const = 0;
    virtual bool inspectorIsAttached() const = 0;
    // Vertical and horizontal elastic scrolling on or off.
    virtual void setScrollElasticity(bool enabled) = 0;
};

} // namespace zunds
