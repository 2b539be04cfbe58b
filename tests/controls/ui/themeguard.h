#pragma once

#include "controls/controltheme.h"

// Sets the interface theme for one test and restores the light theme however
// the test ends.
struct ThemeGuard
{
    explicit ThemeGuard(bool dark) { zunds::ControlTheme::instance().setAppDarkMode(dark); }
    ~ThemeGuard() { zunds::ControlTheme::instance().setAppDarkMode(false); }
};
