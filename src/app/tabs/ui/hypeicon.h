#pragma once

#include <QIcon>

namespace zunds {

// The animation application's icon when its desktop entry is installed, else
// the icon theme's folder icon (the style's folder icon without a theme).
QIcon getHypeIcon();

} // namespace zunds
