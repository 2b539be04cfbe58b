#pragma once

#include "classes/cssvalueops.h"
#include "colours/colour.h"
#include "model/swatchobject.h"

#include <QList>
#include <QString>
#include <optional>

namespace zunds {

inline const QString kDefaultGradient = QStringLiteral("linear-gradient(0deg, #000000 0%, #FFFFFF 100%)");

// Gradient values are read by the class system's parser (parseCSSGradient).

// One stop of the gradient editor.
struct GradientStop
{
    Colour colour;
    QString position;                                  // as read or written ("50%", "20px", "")
    QString globalSwatchID = QStringLiteral("notGlobalSwatch");
};

// The gradient editor's value without widgets: loading, the stops, adding,
// removing and dragging them, and writing the CSS back. The angle or shape
// text that was read is written back unchanged until the angle is edited.
class GradientModel
{
public:
    // Loads a value; a text that does not parse gives no stops and angle 0
    // and keeps the type.
    void populate(const QString &text, const QList<swatchObjectPtr> &swatches);
    QString write() const;

    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    int angle() const { return m_angle; }
    void setAngle(int degrees);
    const QList<GradientStop> &stops() const { return m_stops; }

    // The leading integer of a position text (its place on the bar).
    static int positionValue(const QString &position);
    // Adds a black stop in the middle of the largest gap; its index.
    int addPoint();
    // Removes a stop while more than two remain.
    bool removePoint(int index);
    // A stop dragged to `percent`: its position becomes "N%", and it swaps
    // with a neighbour it passed (one swap per step). Its index afterwards.
    int dragStop(int index, int percent);
    // A colour or swatch chosen for a stop (swatches give their colour).
    void setStopColour(int index, const Colour &colour, const QString &swatchID,
                       const QList<swatchObjectPtr> &swatches);

private:
    QString m_type = QStringLiteral("linear-gradient");
    int m_angle = 0;
    QString m_angleText; // as read; written back until the angle is edited
    bool m_angleEdited = false;
    QList<GradientStop> m_stops;
};

} // namespace zunds
