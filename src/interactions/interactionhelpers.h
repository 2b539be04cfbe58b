#pragma once

#include <QString>

namespace zunds {

// The runtime helpers the generated interaction functions call; each is one
// line of script, emitted once per site.
enum class InteractionHelper
{
    Visible,
    OnScreen,
    GetCookie,
    OS,
    Date,
    DayName,
    TimeOfDay,
    TimeRange,
    DayType,
    Pause,
    ToggleClass,
    AddClass,
    RemoveClass,
    SetCookie,
    Remove,
    Attribute,
    SetValue,
    SetHTML,
    SetText,
    CarouselBootstrap4,
    Carousel,
    Sound,
    ElementData,
    SiteNotification,
    PreviewNotification,
    SitePath,
};

// The helper's text. `secureCookies` marks set cookies Secure (not in
// previews, which are served over plain HTTP).
QString interactionHelperText(InteractionHelper helper, bool secureCookies);

} // namespace zunds
