/*
 * Picks a token's fill, title and icon colours in stages: a selected token is settled first, then
 * lock and automatic state decide fill and title, and a separate choice sets the icon.
 */
#include "classes/classtokencolours.h"

namespace zunds {

namespace {
QColor grey(double level, double alpha = 1.0)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}
} // namespace

ClassTokenColours classTokenColours(ClassTokenMode mode, bool locked, bool autoClass, bool dark)
{
    const QColor black = grey(0);
    const QColor white = grey(1);
    // The automatic class's own blue, the same in both appearances.
    const QColor autoBlue = QColor::fromRgbF(0.038f, 0.497f, 0.998f);
    ClassTokenColours c;
    // Selection returns early, so the locked and automatic flags have no effect on a selected
    // token.
    if (mode == ClassTokenMode::Selected) {
        c.fill = dark ? white : grey(0, 0.7);
        c.title = dark ? grey(0, 0.7) : grey(1, 0.7);
        c.icon = dark ? grey(0, 0.15) : white;
        return c;
    }
    if (locked) {
        c.fill = dark ? grey(0, 0.4) : grey(0, 0.1);
        c.title = dark ? grey(1, 0.3) : grey(0, 0.4);
    } else if (autoClass) {
        c.fill = autoBlue;
        c.title = white;
    } else {
        c.fill = dark ? grey(1, 0.4) : grey(0, 0.2);
        c.title = dark ? grey(0, 0.75) : black;
    }
    // The icon asks for the automatic class first, while fill and title ask for the lock first: a
    // locked automatic class has the lock's fill with a white icon.
    if (autoClass)
        c.icon = white;
    else if (locked && mode == ClassTokenMode::Plain)
        c.icon = grey(1, 0.5);
    else
        c.icon = dark ? grey(0, 0.15) : black;
    return c;
}

} // namespace zunds
