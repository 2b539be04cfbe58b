/*
 * Works out what the sidebar's controls show from plain project data: class rules by breakpoint,
 * sorted pages, descriptions, segment numbers, the global colour and the component title. Class
 * rules go through a cascade that starts at the active breakpoint and steps down to 1, and
 * dividerAlignmentTag builds on it. The functions return nothing, -1 or a default segment when
 * there is no match. The one shared state is the page source behind sidebarPageObjects, which
 * sidebarPageMenuItems calls afresh each time.
 */
#include "inspector/sidebarhelpers.h"

#include "controls/arrayfilter.h"

#include "classes/classnames.h"

#include <QCollator>

#include <algorithm>
#include <array>

namespace zunds {

namespace {

// The last value of `rule` in a rules text; nothing when it is not declared.
std::optional<QString> ruleValue(const QString &rules, const QString &rule)
{
    // The loop runs to the end without stopping, so a later declaration replaces an earlier one:
    // "a:1;a:2" gives "2" for "a:".
    std::optional<QString> found;
    for (const QString &declaration : rules.split(QLatin1Char(';'))) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        // Skips pieces without a colon, such as the empty one after a closing semicolon.
        if (colon < 0)
            continue;
        // The compared name includes its colon, so `rule` must carry one too. An empty value still
        // counts as declared and ends the cascade.
        if (declaration.left(colon + 1).trimmed() == rule)
            found = declaration.mid(colon + 1).trimmed();
    }
    return found;
}

} // namespace

std::optional<QString> cascadedClassRule(const QVariantList &records, const QString &className,
                                         const QString &rule, int activeBreakpoint)
{
    const QString dotted = checkIfClassNeedsDot(className);
    // Keeps the breakpoint within 1 to 4: 0 becomes 1 and 7 becomes 4.
    const int start = std::clamp(activeBreakpoint, 1, 4);
    for (int bp = start; bp >= 1; --bp) {
        // The first record of that name among the breakpoint's records.
        const QVariantList atBreakpoint =
            filterArray(records, QStringLiteral("breakpoint"), QString::number(bp), ScanEquals);
        for (const QVariant &entry : atBreakpoint) {
            const QVariantMap record = entry.toMap();
            if (record.value(QStringLiteral("name")).toString() != dotted)
                continue;
            if (auto value = ruleValue(record.value(QStringLiteral("rules")).toString(), rule))
                return value;
            // Only the first record of the name counts at a breakpoint. If it lacks the rule, the
            // search moves down even when a duplicate record has it. With 3 active and the rule
            // declared only at 1, breakpoints 3 and 2 give nothing and 1 supplies the value.
            break;
        }
    }
    return std::nullopt;
}

QList<std::optional<QString>> cascadedClassRules(const QVariantList &records, const QString &className,
                                                 const QStringList &rules, int activeBreakpoint)
{
    const QString dotted = checkIfClassNeedsDot(className);
    const int start = std::clamp(activeBreakpoint, 1, 4);
    // The first record of the class at each breakpoint up to the active one.
    std::array<QString, 4> declared;
    // Marks the breakpoints whose record has been found, so that a first record with empty rules
    // still blocks later duplicates.
    std::array<bool, 4> seen{};
    int missing = start;
    for (const QVariant &entry : records) {
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("name")).toString() != dotted)
            continue;
        bool ok = false;
        const int bp = record.value(QStringLiteral("breakpoint")).toString().toInt(&ok);
        // The range tests must come before the array access, since bp - 1 is the index. Skipping
        // breakpoints already seen keeps the first record, as cascadedClassRule does.
        if (!ok || bp < 1 || bp > start || seen[size_t(bp - 1)])
            continue;
        seen[size_t(bp - 1)] = true;
        declared[size_t(bp - 1)] = record.value(QStringLiteral("rules")).toString();
        // Stops reading once each breakpoint from 1 to start has its record; with start 2 that is
        // after two.
        if (--missing == 0)
            break;
    }
    QList<std::optional<QString>> values;
    for (const QString &rule : rules) {
        std::optional<QString> value;
        for (int bp = start; bp >= 1 && !value; --bp)
            if (seen[size_t(bp - 1)])
                value = ruleValue(declared[size_t(bp - 1)], rule);
        values << value;
    }
    return values;
}

int dividerAlignmentTag(const QVariantList &records, const QString &autoClass, int activeBreakpoint)
{
    if (autoClass.isEmpty())
        return 1;
    // The two margins cascade separately, so their values may come from different breakpoints.
    const auto left = cascadedClassRule(records, autoClass, QStringLiteral("margin-left:"), activeBreakpoint);
    const auto right = cascadedClassRule(records, autoClass, QStringLiteral("margin-right:"), activeBreakpoint);
    const bool leftAuto = left && *left == QLatin1String("auto");
    const bool rightAuto = right && *right == QLatin1String("auto");
    if (leftAuto && rightAuto)
        return 2;
    if (leftAuto)
        return 3;
    return 1;
}

QList<PageMenuItem> pageMenuItems(const QList<PageMenuItem> &pages)
{
    QList<PageMenuItem> sorted = pages;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort keeps the stored order of titles that compare equal, such as "Home" and
    // "home".
    std::stable_sort(sorted.begin(), sorted.end(), [&](const PageMenuItem &a, const PageMenuItem &b) {
        return collator.compare(a.title, b.title) < 0;
    });
    return sorted;
}

int keptPageMenuIndex(int previousIndex, int itemCount)
{
    // An index past the end is dropped, not clamped: index 2 in a menu of 2 items gives -1.
    return previousIndex >= 0 && previousIndex < itemCount ? previousIndex : -1;
}

std::function<QList<PageMenuItem>()> &sidebarPageObjects()
{
    static std::function<QList<PageMenuItem>()> pages;
    return pages;
}

QList<PageMenuItem> sidebarPageMenuItems()
{
    // Calling an empty std::function throws, so until a source is set the menu is simply empty.
    return pageMenuItems(sidebarPageObjects() ? sidebarPageObjects()() : QList<PageMenuItem>());
}

std::optional<QString> classDescription(const QVariantList &descriptions, const QString &className)
{
    for (const QVariant &entry : descriptions) {
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("name")).toString() != className)
            continue;
        // The first record with this exact name decides, and no dot is added to the name. An empty
        // or absent description comes back as "", not as nothing.
        const QString text = record.value(QStringLiteral("description")).toString();
        if (text == QLatin1String("No Description"))
            return std::nullopt;
        return text;
    }
    return std::nullopt;
}

int zundShapeTag(const QString &cls)
{
    return cls == QLatin1String("full-width-zund") ? 1 : 0;
}

int btnShapeIndex(const QString &cls)
{
    if (cls == QLatin1String("btn-rd"))
        return 1;
    return cls == QLatin1String("btn-sq") ? 2 : 0;
}

int btnSizeIndex(const QString &cls)
{
    // "none" has a segment of its own, 1; an empty or unknown class gives 0.
    if (cls == QLatin1String("none"))
        return 1;
    if (cls == QLatin1String("btn-lg"))
        return 2;
    return cls == QLatin1String("btn-xl") ? 3 : 0;
}

int btnWidthIndex(const QString &cls)
{
    return cls == QLatin1String("btn-block") || cls == QLatin1String("a-block") ? 1 : 0;
}

int cardCornerIndex(const QString &cls)
{
    if (cls == QLatin1String("card-rd"))
        return 1;
    return cls == QLatin1String("card-sq") ? 2 : 0;
}

std::optional<QString> globalWellColour(const QString &swatchID, const QString &activeSwatchID,
                                        const QMap<QString, QString> &swatches)
{
    // Without the empty test, two empty ids would count as a match.
    if (swatchID.isEmpty() || swatchID != activeSwatchID)
        return std::nullopt;
    const auto it = swatches.constFind(swatchID);
    if (it == swatches.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<ComponentTitle> componentTitle(const QString &name, const QString &version)
{
    if (name.isEmpty())
        return std::nullopt;
    // The space and "v" belong to the suffix: version "1.2" gives " v1.2", so name and suffix join
    // without further spacing.
    return ComponentTitle{name, version.isEmpty() ? QString() : QStringLiteral(" v") + version};
}

} // namespace zunds
