#pragma once

#include "classes/classrecord.h"
#include "model/swatchobject.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// The class CSS text of one breakpoint: records written as "name{rules}" back
// to back, wrapped for breakpoints 2 to 4 in their max-width media query.

// What reading stored CSS found. `records` hold the rules in order (first
// record per name wins is the store's business); pieces that are not rules
// (other at-rules, comments, an unterminated tail) are opaque records kept
// verbatim. `problems` names what was wrong with the text (stray braces,
// unterminated blocks); the records are still the best reading of it.
struct ClassCSSCapture
{
    ClassRecordList records;
    QStringList problems;
};

// Reads one breakpoint's stored text. The reader is quote-, escape-, comment-
// and parenthesis-aware, iterative and linear in the text's length; the
// breakpoint's media wrapper is taken off structurally. A ".x:placeholder"
// selector is read as ".x::placeholder".
ClassCSSCapture captureClassCSS(QStringView text, int breakpoint);

// Working-copy paths that stand in for embedded and external-drive assets
// while the project is open; position k of each list belongs together.
struct AssetPathSwap
{
    QStringList sourcePaths, escapedPaths, workingPaths;
};

// The records (already one breakpoint's, in order) as "name{rules}" pieces,
// opaque records verbatim (an unterminated one last), with asset paths swapped.
QString compileClassData(const ClassRecordList &records, const AssetPathSwap *swap = nullptr);
// Compiled and wrapped: the text that goes into the breakpoint's zone.
QString compileBreakpointCSS(const ClassRecordList &allRecords, int breakpoint,
                             const AssetPathSwap *swap = nullptr);
// The breakpoint's wrapper around a text, unless it already holds one.
QString addClassMediaQuery(const QString &css, int breakpoint);
// The wrappers of breakpoints 2 to 4 taken off structurally (their content
// stays exactly as it was).
QString removeClassMediaQuery(const QString &css);
// The text before the first "{" (withRules false, one leading blank dropped)
// or after it (true).
QString getClassValue(const QString &rule, bool withRules);
QString replaceEmbeddedAssetPathInData(const QString &text, const AssetPathSwap &swap);
// "data:<type>;base64,..." of a file, nothing when unreadable or larger than maxBytes.
std::optional<QString> dataURLForFile(const QString &path, qint64 maxBytes = 8 * 1024 * 1024);

// Colour variables.
QStringList getAllColourVarNumberOnly(const QString &text, bool numbersOnly);
QString getCSSColourValue(const QString &variable, const QList<swatchObjectPtr> &swatches);
QString replaceAllColourVariablesInString(const QString &declaration, const QList<swatchObjectPtr> &swatches);

// Old class text of very early projects (mode 1 tablet, 2 mobile).
QString migrateZunds2CSS(const QString &text, int mode);
// Background-image style text without the rules whose image is gone.
QString cleanBackgroundClasses(const QString &text, bool livePaths, const QStringList &assetPaths);
QString checkLastChar(const QString &text, const QString &suffix);
// Every "(null)}" removed: what a section or page without a background left
// in the background-image style texts.
QString checkForCSSErrors(const QString &text);

} // namespace zunds
