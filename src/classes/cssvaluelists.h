#pragma once

#include <QList>
#include <QString>

namespace zunds {

// List values (shadows, function lists, transitions) as records and back.
// Unset parts hold "no_value"; writers leave them out.

struct CSSShadow
{
    QString x = QStringLiteral("no_value"), y = QStringLiteral("no_value");
    int angle = 0, distance = 0;
    QString blur = QStringLiteral("no_value"), spread = QStringLiteral("no_value"),
            color = QStringLiteral("no_value");
    bool inset = false;
};

struct CSSFunction
{
    QString type, value;
};

struct CSSTransition
{
    QString property = QStringLiteral("all"), duration = QStringLiteral("0s"), timing = QStringLiteral("ease"),
            delay = QStringLiteral("0s");
};

QList<CSSShadow> parseShadowList(const QString &value);
QString writeShadowList(const QList<CSSShadow> &shadows);
QList<CSSFunction> parseCSSFunctionList(const QString &value);
QString writeCSSFunctionList(const QList<CSSFunction> &functions);
QList<CSSTransition> parseTransitionList(const QString &value);
QString writeTransitionList(const QList<CSSTransition> &transitions);
int countCSSValueLayers(const QString &value, const QString &property);
int angleInDegrees(const QString &angle);
// x and y of a shadow from its direction (0 up, 90 right) and length.
void shadowOffsetFromAngle(int angle, int distance, double *x, double *y);

} // namespace zunds
