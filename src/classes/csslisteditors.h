#pragma once

#include "classes/cssvaluelists.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// The list property items of the class editor without their widgets: each
// holds its items as records, applies one row edit at a time and writes the
// whole value back. Rows out of range are ignored.

// Where a new item goes: after the selected row, or at the end without one.
int listInsertIndex(int selectedRow, int count);

// --- transitions ---

struct CSSTransitionChoice
{
    QString property, title;
};
// The 55 transitioned properties of a row's property menu, "all" first.
const QList<CSSTransitionChoice> &cssTransitionProperties();
// The seven timing keywords with their titles.
const QList<CSSTransitionChoice> &cssTransitionTimings();

class CSSTransitionListEditor
{
public:
    void populate(const QString &value) { items = parseTransitionList(value); }
    QString value() const { return writeTransitionList(items); }
    // The default transition after the selected row; returns its index.
    int add(int selectedRow);
    // False (nothing changed) without rows to remove.
    bool remove(QList<int> rows);
    // A menu choice for `property` or `timing`: false when it is empty or unchanged.
    bool choose(int row, const QString &key, const QString &value);
    // A duration or delay typed (text and unit).
    void setTime(int row, const QString &key, const QString &text, const QString &unit);

    QList<CSSTransition> items;
};

// --- filters and transforms ---

// The function lists (filters, transforms): a row's type menu, its value
// field and, for angles, a dial.
class CSSFunctionListEditor
{
public:
    virtual ~CSSFunctionListEditor() = default;
    void populate(const QString &value) { items = parseCSSFunctionList(value); }
    QString value() const { return writeCSSFunctionList(items); }
    int add(int selectedRow);
    bool remove(QList<int> rows);
    // A new type takes its default value; false when empty or unchanged.
    bool setType(int row, const QString &type);
    // Typed text with its unit. An angle type takes the whole number
    // clamped to 0..360 (returned, for the dial), written in degrees.
    std::optional<int> setText(int row, const QString &text, const QString &unit);
    void setDial(int row, int degrees);
    virtual bool hasDial(const QString &type) const = 0;

    QList<CSSFunction> items;

protected:
    virtual QString newItem() const = 0;
    virtual QString defaultValue(const QString &type) const = 0;
};

struct CSSFilterKind
{
    QString defaultValue;
    QString units;        // "" for a field without units
    bool dial = false;    // hue-rotate
    bool sliderButton = true;
    int sliderMaximum = 100;
};
CSSFilterKind cssFilterKind(const QString &type);
// The kinds a filter row's menu offers.
const QStringList &cssFilterTypes();

class CSSFilterListEditor : public CSSFunctionListEditor
{
public:
    bool hasDial(const QString &type) const override { return cssFilterKind(type).dial; }
    void setSlider(int row, int value, const QString &unit);
    // The number a row's slider starts at (50 for "50%").
    double sliderValue(int row) const;

protected:
    QString newItem() const override { return QStringLiteral("blur(5px)"); }
    QString defaultValue(const QString &type) const override { return cssFilterKind(type).defaultValue; }
};

// The units of a transform function's value field ("" for none) and whether
// it edits an angle with a dial.
QString cssTransformUnits(const QString &type);
bool cssTransformHasDial(const QString &type);
QString cssTransformDefault(const QString &type);
const QStringList &cssTransformTypes();

class CSSTransformListEditor : public CSSFunctionListEditor
{
public:
    bool hasDial(const QString &type) const override { return cssTransformHasDial(type); }

protected:
    QString newItem() const override { return QStringLiteral("scaleY(1.5)"); }
    QString defaultValue(const QString &type) const override { return cssTransformDefault(type); }
};

// --- shadows ---

class CSSShadowListEditor
{
public:
    void populate(const QString &value) { items = parseShadowList(value); }
    QString value() const { return writeShadowList(items); }
    int add(int selectedRow);
    bool remove(QList<int> rows);
    void setInset(int row, bool inset);
    // Distance and angle move the offset; blur is written in whole pixels.
    void setDistance(int row, int distance);
    void setAngle(int row, int angle);
    void setBlur(int row, int blur);
    void setColor(int row, const QString &color);
    // "Angle: 135px, Distance: 1px, Blur: 2px" as the row shows it.
    QString rowText(int row) const;
    static int blurNumber(const QString &blur);

    QList<CSSShadow> items;

private:
    void moveOffset(CSSShadow &shadow);
};

} // namespace zunds
