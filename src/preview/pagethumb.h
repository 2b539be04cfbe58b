#pragma once

#include <QImage>

namespace zunds {

// A picture of the given size made from a page capture: the capture scaled
// to the target width; a taller one keeps its top part, a shorter one sits
// centred vertically (or at the top without `align`) on a grey of
// sRGB 0.702.
QImage createPageThumb(const QImage &capture, int height, int width, bool align);

} // namespace zunds
