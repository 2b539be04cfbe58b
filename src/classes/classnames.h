#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// The longest rules text a class brought in from outside (a library file, the
// clipboard) may have.
inline constexpr qsizetype kMaxForeignRulesLength = 64 * 1024;

// Class names, states and breakpoints: the text rules every place that takes
// a class name from a user, a page or a request goes through.

// The element and group selectors that never take a leading dot (115 entries).
const QStringList &htmlTagNames();
// Class names the editor page uses itself; no project class may take one.
const QStringList &reservedClassNames();
// The state suffixes rename, delete and duplicate walk, the normal state ("") first.
const QStringList &classStates();
// The class editor's ten states, "normal" first.
const QStringList &classEditorStates();
// The record-name suffix of an editor state: "" for normal, ":hover", ...,
// "::placeholder" for the placeholder state.
QString classStateSuffix(const QString &state);

// Lower case, the 18 special characters removed, leading digits cut,
// trailing spaces dropped ("scrolltotop" keeps its capitals).
QString checkClassName(const QString &name);
// checkClassName without any ".".
QString checkClassNameTagInput(const QString &name);
// At most ten leading dots removed; a one-character text stays.
QString checkClassNameForDots(const QString &name);
QString removeDotFromStartOfClassName(const QString &name);
// Whether a "." must go in front of a selector (given without its state).
bool includeDot(const QString &selector);
// The selector with a leading "." where it needs one.
QString checkIfClassNeedsDot(const QString &name);
QString removeStateFromClassName(const QString &name);
QString getClassState(const QString &name);
QString checkSubClassForFramework(const QString &name, const QString &framework);
// Whether a name is a class rather than an element selector.
bool classNameIncludesDot(const QString &name);

// The breakpoint table (1 desktop .. 4 small mobile).
QString getClassZoneName(int breakpoint);
QString getClassPreviewZoneID(int breakpoint);
QString getBreakpointLabel(double width);
QString getBreakpointForClass(int breakpoint);
QString breakpointChooserTitle(int breakpoint);
QString breakpointIconName(int breakpoint);
// The project key holding a breakpoint's stored class CSS.
QString breakpointProjectKey(int breakpoint);

} // namespace zunds
