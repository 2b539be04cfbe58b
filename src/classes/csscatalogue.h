#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// The class editor's property grid as data: its nineteen sections, the 147
// properties it always lists, and which control each property gets.

struct CSSSectionDefinition
{
    const char *type, *title, *icon;
};

struct CSSPropertyDefinition
{
    QString property, title, section, keywords;
};

enum class CSSItemKind
{
    Colour,
    Edge,
    Corner,
    ShadowList,
    FilterList,
    TransformList,
    TransitionList,
    Dropdown,
    Segmented,
    Font,
    Image,
    MultiLine,
    Field,
};

struct CSSOption
{
    QString value, title;
};

struct CSSSegment
{
    QString image;
    bool symbol = false;
    QString value;
};

const QList<CSSSectionDefinition> &cssSectionCatalogue();
const QList<CSSPropertyDefinition> &cssPropertyCatalogue();
// The row title of a property ("min-width" -> "Min Width", with the catalogue's exceptions).
QString cssPropertyTitle(const QString &property);
// The section a property outside the catalogue goes to.
QString cssFallbackSection(const QString &property);
QString cssSectionOf(const QString &property);
CSSItemKind cssItemKind(const QString &property);
// A dropdown's options, the blank one first and the CSS-wide keywords last.
QList<CSSOption> cssDropdownOptions(const QString &property);
QList<CSSSegment> cssSegments(const QString &property);
// The units a field offers, separated by single spaces ("" for none).
QString cssFieldUnits(const QString &property);
// The units of an edge or corner item.
QString cssEdgeUnits(const QString &property);
QStringList cssFieldPresets(const QString &property);
bool isFullWidthProperty(const QString &property);
// The height of a property's grid item for its value, `gridWidth` being the
// grid's width less its 20-point margin: fixed per kind, lists growing with
// their layers, and a segmented full-width row taller in a narrow grid.
int cssItemHeight(const QString &property, const QString &value, double gridWidth);
// A value split into its text and the longest unit of `units` it ends with
// (case-sensitive); "no_value" reads as empty. The unit is "" when none matches.
std::pair<QString, QString> splitCSSUnit(const QString &value, const QString &units);

} // namespace zunds
