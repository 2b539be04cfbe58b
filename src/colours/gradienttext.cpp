/*
 * Holds a CSS gradient as a type, an angle and a list of stops, lets an editor change them, and
 * writes the CSS again. populate splits the text with parseCSSGradient and resolves each stop's
 * colour; the editing methods then address stops by index, and write joins them in list order. The
 * list is not sorted as a whole, so addPoint and dragStop each find the right place themselves and
 * return the index to go on with. A stop tied to a swatch keeps the swatch's id and is written as
 * a variable, not as its colour.
 */
#include "colours/gradienttext.h"

#include "colours/colourtext.h"
#include "colours/swatchcss.h"

#include <QRegularExpression>

#include <cmath>

namespace zunds {

namespace {

// The angle in degrees of an angle text; 0 for keyword directions and shapes.
int degreesOf(const QString &angle)
{
    // Only the start is anchored, and a number without a unit counts as degrees. "to right" or
    // "circle" has no leading number and does not match.
    static const QRegularExpression number(QStringLiteral("^([+-]?(?:\\d*\\.)?\\d+)(deg|rad|grad|turn)?"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = number.match(angle.trimmed());
    if (!m.hasMatch())
        return 0;
    double value = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit == QLatin1String("turn"))
        value *= 360.0;
    else if (unit == QLatin1String("rad"))
        value *= 180.0 / M_PI;
    else if (unit == QLatin1String("grad"))
        value *= 0.9;
    // Cuts towards zero: "0.5turn" gives 180, "100grad" gives 90 and "1rad", about 57.3, gives 57.
    return int(value);
}

GradientStop stopFrom(const QString &colourText, const QString &position, const QList<swatchObjectPtr> &swatches)
{
    GradientStop stop;
    stop.position = position;
    stop.globalSwatchID = getGlobalSwatchID(colourText);
    if (colourText.trimmed() == QLatin1String("transparent"))
        stop.colour = Colour::rgb(0, 0, 0, 0);
    else if (stop.globalSwatchID != kNotGlobalSwatch)
        stop.colour = getGlobalSwatch(stop.globalSwatchID, swatches);
    else
        stop.colour = allToNSColor(colourText, swatches);
    return stop;
}

} // namespace

void GradientModel::populate(const QString &text, const QList<swatchObjectPtr> &swatches)
{
    // Everything but the type is reset before parsing, so a failed parse cannot leave stops of the
    // previous value behind.
    m_stops.clear();
    m_angle = 0;
    m_angleText.clear();
    m_angleEdited = false;
    const auto parsed = parseCSSGradient(text);
    if (!parsed)
        return;
    m_type = parsed->type;
    m_angleText = parsed->angle;
    m_angle = degreesOf(parsed->angle);
    for (const CSSColorStop &point : parsed->points)
        m_stops.append(stopFrom(point.color, point.position, swatches));
}

void GradientModel::setAngle(int degrees)
{
    // Setting the angle it already has is no edit. Without this, setAngle(0) on "to right", whose
    // angle reads as 0, would replace the keyword by "0deg".
    if (degrees == m_angle && !m_angleText.isEmpty() && !m_angleEdited)
        return;
    m_angle = degrees;
    m_angleEdited = true;
}

QString GradientModel::write() const
{
    QStringList stops;
    for (const GradientStop &stop : m_stops) {
        const QString colour = stop.globalSwatchID != kNotGlobalSwatch
                                   ? QStringLiteral("var(--swatch-var-%1)").arg(stop.globalSwatchID)
                                   : convertNSColorToCSSValue(stop.colour);
        stops << colour + QLatin1Char(' ') + stop.position;
    }
    const QString joined = stops.join(QStringLiteral(", "));
    const bool shaped = m_type.contains(QLatin1String("radial")) || m_type.contains(QLatin1String("conic"));
    // The angle, shape or position clause that was read stays as it was until edited.
    if (!m_angleEdited && !m_angleText.isEmpty())
        return QStringLiteral("%1(%2, %3)").arg(m_type, m_angleText, joined);
    // A bare angle is linear-gradient syntax, so these types are written with their stops alone.
    if (shaped)
        return QStringLiteral("%1(%2)").arg(m_type, joined);
    // The stop text goes in last, so its percent signs are not searched for place markers by a
    // later arg call.
    return QStringLiteral("%1(%2deg, %3)").arg(m_type).arg(m_angle).arg(joined);
}

// Units are ignored and fractions cut: "33.3%" gives 33, "20px" gives 20, and an empty text gives
// 0.
int GradientModel::positionValue(const QString &position)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = number.match(position);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int GradientModel::addPoint()
{
    int position = 50, index = 0;
    if (!m_stops.isEmpty()) {
        int bestGap = -1, start = 0;
        int previous = 0;
        // One turn more than there are stops, to measure the gap from the last stop to 100.
        for (qsizetype i = 0; i <= m_stops.size(); ++i) {
            const int end = i < m_stops.size() ? positionValue(m_stops.at(i).position) : 100;
            const int gap = end - previous;
            // With stops at 0, 30 and 100 the gaps are 0, 30, 70 and 0. The third wins, so the new
            // stop goes to 30 + 35 = 65 at index 2. Of equal gaps the first is kept.
            if (gap > bestGap) {
                bestGap = gap;
                start = previous;
                index = int(i);
            }
            previous = end;
        }
        position = start + bestGap / 2;
    }
    GradientStop stop;
    stop.colour = Colour::rgb(0, 0, 0, 1);
    stop.position = QStringLiteral("%1%").arg(position);
    m_stops.insert(index, stop);
    return index;
}

bool GradientModel::removePoint(int index)
{
    if (m_stops.size() <= 2 || index < 0 || index >= m_stops.size())
        return false;
    m_stops.removeAt(index);
    return true;
}

int GradientModel::dragStop(int index, int percent)
{
    if (index < 0 || index >= m_stops.size())
        return index;
    m_stops[index].position = QStringLiteral("%1%").arg(percent);
    const int own = percent;
    // Strict comparison, here and below: a stop dragged exactly onto its neighbour keeps its
    // place. A jump past several neighbours needs further calls with the returned index.
    if (index + 1 < m_stops.size() && positionValue(m_stops.at(index + 1).position) < own) {
        m_stops.move(index, index + 1);
        return index + 1;
    }
    if (index > 0 && positionValue(m_stops.at(index - 1).position) > own) {
        m_stops.move(index, index - 1);
        return index - 1;
    }
    return index;
}

void GradientModel::setStopColour(int index, const Colour &colour, const QString &swatchID,
                                  const QList<swatchObjectPtr> &swatches)
{
    if (index < 0 || index >= m_stops.size())
        return;
    // The choice goes through CSS text and back, so the stop holds the colour a reload of the
    // written value would give, with its alpha at two decimals: 0.333 becomes 0.33.
    const QString text = swatchID != kNotGlobalSwatch ? QStringLiteral("var(--swatch-var-%1)").arg(swatchID)
                                                      : convertNSColorToCSSValue(colour);
    const GradientStop read = stopFrom(text, m_stops.at(index).position, swatches);
    m_stops[index].colour = read.colour;
    m_stops[index].globalSwatchID = read.globalSwatchID;
}

} // namespace zunds
