#pragma once

namespace zunds {

// The light sheen of a start-window tile at one moment: a soft white bar that
// sweeps across the tile and two small lights that run round its border in
// opposite directions. The pattern lasts `pause` + 4 seconds and repeats.
struct SheenFrame
{
    double barCentreX = 0; // in tile coordinates; the bar is tilted by 45 degrees
    double barOpacity = 0;
    // Where each light is on the border, as a fraction of its length (0..1);
    // negative while the light has not started.
    double firstLight = -1;
    double secondLight = -1;
    double lightOpacity = 0;
};

// The cycle length in seconds for a sheen with the given pause.
double sheenCycleSeconds(double pause);
// The frame at `seconds` since the sheen started, on a tile `tileWidth` wide.
SheenFrame sheenFrameAt(double seconds, double pause, double tileWidth);

} // namespace zunds
