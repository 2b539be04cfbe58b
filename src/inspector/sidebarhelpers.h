#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace zunds {

// Small helpers of the sidebar fills, without widgets.

// The value of a class's rule at the active breakpoint, falling back one
// breakpoint at a time towards desktop (1); the first breakpoint that
// declares the rule wins. `records` are the project's class records, each
// {"name", "breakpoint", "rules"}; `className` is given with or without its
// dot; `rule` with its colon ("margin-left:"). Nothing when no breakpoint
// from the active one down to 1 declares it.
std::optional<QString> cascadedClassRule(const QVariantList &records, const QString &className,
                                         const QString &rule, int activeBreakpoint);
// Several rules of one class by the same cascade, in one pass over the
// records: the values in the order of `rules`, nothing where no breakpoint
// from the active one down to 1 declares that rule.
QList<std::optional<QString>> cascadedClassRules(const QVariantList &records, const QString &className,
                                                 const QStringList &rules, int activeBreakpoint);
// The alignment segment tag of a divider from its automatic class: both
// margins "auto" centre (2), only the left one right (3), else left (1).
int dividerAlignmentTag(const QVariantList &records, const QString &autoClass, int activeBreakpoint);

// The pages of a page menu: (name, page id) sorted by name, ignoring case as
// the user's locale compares; the index to select again, or -1.
struct PageMenuItem
{
    QString title;
    QString pageID;
    bool operator==(const PageMenuItem &) const = default;
};
QList<PageMenuItem> pageMenuItems(const QList<PageMenuItem> &pages);
int keptPageMenuIndex(int previousIndex, int itemCount);
// The active project's pages (name, page id) in their stored order; set once
// by the window. Every page menu of the inspector reads them.
std::function<QList<PageMenuItem>()> &sidebarPageObjects();
// Those pages as a page menu lists them.
QList<PageMenuItem> sidebarPageMenuItems();

// A class's stored description, or nothing (no record, or "No Description").
std::optional<QString> classDescription(const QVariantList &descriptions, const QString &className);

// The segment tags of the shape and size classes the canvas reports.
int zundShapeTag(const QString &cls);
int btnShapeIndex(const QString &cls);
int btnSizeIndex(const QString &cls);
int btnWidthIndex(const QString &cls);
int cardCornerIndex(const QString &cls);

// The colour the global colour well shows for a reported swatch: the
// swatch's hex value when the id is the active one and the project has it;
// nothing (a clear well) otherwise. `swatches` map swatch ids to hex values.
std::optional<QString> globalWellColour(const QString &swatchID, const QString &activeSwatchID,
                                        const QMap<QString, QString> &swatches);

// The component title: the name, or "name vVersion" with the version part
// marked so it can be drawn smaller. Nothing without a name.
struct ComponentTitle
{
    QString name;
    QString suffix; // " v1.2", or ""
};
std::optional<ComponentTitle> componentTitle(const QString &name, const QString &version);

} // namespace zunds
