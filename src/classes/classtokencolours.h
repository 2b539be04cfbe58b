#pragma once

#include <QColor>

namespace zunds {

// How a class token in the inspector's class field is drawn: 0 plain,
// 1 highlighted in the key window, 2 selected in the key window.
enum class ClassTokenMode { Plain = 0, Highlighted = 1, Selected = 2 };

// The pill's fill, its title and the tint of its remove and lock marks.
struct ClassTokenColours
{
    QColor fill;
    QColor title;
    QColor icon;
};

// The colours of a token in `mode` for a locked and/or automatic class, in
// the light or dark appearance.
ClassTokenColours classTokenColours(ClassTokenMode mode, bool locked, bool autoClass, bool dark);

} // namespace zunds
