#pragma once

namespace zunds {

class mainAppWindow;
class sidebar;

// The image, carousel, video, audio and device panels: what they read of the
// active project, the image targets their wells ask for, the video preview's
// files, the canvas menu's image and slide items and the multi-image choice.
void wireMediaPanels(mainAppWindow &window, sidebar &bar);

} // namespace zunds
