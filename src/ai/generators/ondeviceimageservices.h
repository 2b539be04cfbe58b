#pragma once

namespace zunds {

// Gives the asset manager its image services on the on-device tagger and the
// ALT-text generator; where this system has neither, they say so.
void installOnDeviceImageServices();

} // namespace zunds
