#pragma once

#include "model/fieldvalues.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// Small operations on single declarations and values, the checks of custom
// attribute names and values, and gradients read into their parts.

QString getClassRuleValueFromClass(const QString &rules, const QString &propertyWithColon);
QString cleanCSSBackgroundValue(const QString &value);
QString cleanGridControlValueString(const QString &value);
QString getRuleIndex(const QString &property);
QString getShortHandRuleEdge(int edge, const QString &property);
QString getClassMultiValueString(int edge);
QString cleanClassRuleName(const QString &property);
QString checkShadowStringForRGBAValues(const QString &shadows);
QString getShadowPositionVal(const QString &shadow);
QString getGradientType(const QString &gradient);
QString getCssCursorValue(const QString &keyword);

// Reserved attribute names and the marker returned in their place.
const QStringList &reservedAttributeNames();
QString checkAttrName(const QString &name);
QString checkCustomAttrName(const QString &name);
QString checkAttrNameForProtectedAttr(const QString &name);
QString checkCustomAttrValue(const QString &value);
QString checkProjHTMLBeforeStart(const QString &markup);
QString getBodyTagClasses(const QString &classes, bool disableAnimOnMobile);

struct CSSColorStop
{
    QString color, position;
};
struct CSSGradient
{
    QString type, angle;
    QList<CSSColorStop> points;
};
CSSColorStop parseColorStop(const QString &text);
std::optional<CSSGradient> parseCSSGradient(const QString &value);
QStringList gradientStopColors(const QString &value);

} // namespace zunds
