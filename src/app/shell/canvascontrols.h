#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zunds {

// The canvas display toggles of the View menu: each adds or removes a class
// on the canvas (and the code page) and flips one flag of the document.
enum class CanvasToggleFlag
{
    DisplayLineReturns,
    WireframeMode,
    OutlineMode,
    DarkSiteMode,
};

struct CanvasControlToggle
{
    CanvasToggleFlag flag;
    QString userDefaultKey; // empty: not a preference
    bool marksProjectUnsaved = false;
};

// None for a class name that is not one of the toggles.
std::optional<CanvasControlToggle> canvasControlToggleForClass(const QString &className);

// Scripts that toggle the space-separated class names on the canvas root and
// on a code page (one class at a time there: the DOM's classList refuses a
// name with a space in it; "dark-theme" goes on its body, the others on its
// root element).
QString canvasClassToggleScript(const QString &className);
QString codePageClassToggleScript(const QString &className);
// The same with the class put on (`on`) or taken off, whatever it was.
QString canvasClassSetScript(const QString &className, bool on);
QString codePageClassSetScript(const QString &className, bool on);

} // namespace zunds
