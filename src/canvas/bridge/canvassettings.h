#pragma once

#include <QList>
#include <QString>

namespace zunds {

// The canvas settings sheet's options: each is a class on the page's root
// that the sheet toggles, recorded on the document window (wireframe and
// outline also as user defaults, dark site mode with the project).
struct CanvasSettingOption
{
    QString check;     // the check box's name ("wireframeModeCheck")
    QString title;     // its title (a localisation key)
    QString className; // its `itemClassName`
};
const QList<CanvasSettingOption> &canvasSettingOptions();

// The impairment filters the pop-up offers; the page decides what each class
// does. The first, "None", removes any filter.
struct ImpairmentFilter
{
    QString title;
    QString className;
};
const QList<ImpairmentFilter> &impairmentFilters();

// "setImpairmentFilter(…);" with the class as a script literal.
QString impairmentFilterScript(const QString &className);

// The help page of the canvas settings (path and fragment on the help site).
inline constexpr char kCanvasSettingsHelpPath[] = "/knowledge-base/the-design-canvas/#canvas-settings";

} // namespace zunds
