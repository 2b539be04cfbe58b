#pragma once

#include "model/swatchobject.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QVariantMap>

namespace zunds {

// One row of the class info panel: a state title (":hover") or one
// declaration as shown ("color : red !important").
struct ClassInfoRow
{
    QString value;
    bool title = false;
    bool important = false;
    bool operator==(const ClassInfoRow &) const = default;
};

// What the panel shows for one class info (see classTokenInfo): the rows in
// the fixed state order, the longest text (the name counts too), and the
// text under an empty table.
struct ClassInfoContent
{
    QString name;
    QList<ClassInfoRow> rows;
    QString longest;
    bool hasRuleRows = false;
    QString noRulesText; // "No Rules on Breakpoint", "No Rules", or empty when rows are shown
};

// The states in the panel's order: "normal" first, then the pseudo-classes.
const QStringList &classInfoStates();
// Turns a class info into rows; colour variables resolve through `swatches`.
ClassInfoContent classInfoContent(const QVariantMap &info, const QList<swatchObjectPtr> &swatches);
// One declaration as the panel shows it (important marked, background-image
// reduced to its file name, the editor's "zundsapp-" prefix dropped).
ClassInfoRow classInfoRuleRow(const QString &declaration, const QList<swatchObjectPtr> &swatches);
// The panel size: 38 per row plus 59 (at least 100, exactly 100 without
// rows); 6.2 per character of the longest text plus 40, 45 more when the name
// is the longest, between 200 and 500.
QSize classInfoPanelSize(const ClassInfoContent &content);

// A declaration split for styling: the property (up to the first colon), the
// colon, and the value after it; widened to "property : value".
struct ClassRuleParts
{
    QString property;
    QString separator;
    QString value;
};
ClassRuleParts classRuleParts(const QString &declaration);

// The canvas expression that counts the uses of a class on the page. The
// selector travels as a value and a bad one answers 0.
QString classUsageCountScript(const QString &className);

} // namespace zunds
