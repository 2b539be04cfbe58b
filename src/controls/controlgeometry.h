#pragma once

#include <QRectF>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace zunds {

// --- segmented controls ------------------------------------------------------

// The equal width of every segment: (width − 2, rounded) ÷ n − 1 for the
// inspector's control, width (rounded) ÷ n − 1 for the plain style; nothing
// without segments.
std::optional<int> equalSegmentWidth(double frameWidth, int segmentCount, bool plainStyle);
// The segment a horizontal swipe selects: one to the right for a positive
// delta, one to the left for a negative one; nothing at either end (no wrap).
std::optional<int> swipeTargetSegment(int selected, double deltaX, int segmentCount);
// The image of a segment: "<name>-hvr" while selected; empty stays empty.
QString segmentIconName(const QString &name, bool selected);

// --- pills -----------------------------------------------------------------

struct PillShape
{
    QRectF rect;
    double radius = 3;
};
enum class TextAlign
{
    Left,
    Center,
    Right
};
// The pill behind a pill label's text of size `text` inside `bounds`.
PillShape pillLabelShape(const QSizeF &text, const QSizeF &bounds, TextAlign align, bool fillHeight,
                         bool fullRadius);
// The translucent pill of an overlay label.
PillShape overlayPillShape(const QSizeF &text, const QSizeF &bounds, TextAlign align, bool fullRadius);
// The text area of a pill label cell inside the drawing rectangle `r` for a
// text of natural height `textHeight`.
QRectF pillLabelCellTextRect(QRectF r, double textHeight, TextAlign align, bool fullRadius);

// --- fields and labels -------------------------------------------------------

// The text area of a padded field: PaddingRight takes customRightPadding (15
// when unset) off the width, PaddingLeft moves x by 15. The switches are on
// only for the exact text "true".
QRectF paddedTextRect(QRectF r, const QString &paddingLeft, const QString &paddingRight,
                      const QString &customRightPadding);
// The largest size from `maxSize` down in 0.5 steps whose text (measured by
// `textWidth`) fits `boundsWidth` with 5 to spare; `minSize` when none does.
double fitFontSize(double maxSize, double minSize, double boundsWidth,
                   const std::function<double(double size)> &textWidth);
// The suffix label inside a stepper field: width capped at 24, 6 in from the
// right edge, vertically centred.
QRectF suffixLabelRect(const QRectF &fieldBounds, const QSizeF &labelSize);

// --- strips and backgrounds ----------------------------------------------------

// The frames of `count` subviews laid side by side across `width`.
QList<QRectF> fitSubviewFrames(int count, double width, double y, double height);
// The divider line of a split-view divider view.
QRectF splitViewDividerRect(const QSizeF &bounds, bool verticalMode, bool thickMode);

// --- animated sheen ---------------------------------------------------------

// Timing of a button's looping sheen, in seconds from the start of each
// cycle: a stripe sweeps across, and (with dots) two dots orbit the outline
// in opposite directions.
struct SheenTiming
{
    double cycle = 4;       // extra seconds + 4, repeated without end
    double stripeBegin = 2; // stripe motion and fade
    double stripeMove = 2;
    double stripeFade = 1; // fades in over 1 s, then back out
    double firstDotBegin = 1.0;
    double secondDotBegin = 0.9;
    double orbit = 3;
    double dotFadeBegin = 1.8;
};
SheenTiming sheenTiming(double extraSeconds, double buttonWidth);
// Opacity of the stripe (or of the dots) `t` seconds into a cycle.
double sheenFade(double t, double begin, double fadeSeconds);

// --- view extensions -----------------------------------------------------------

// Autoresizing flexibility bits of a placed view.
enum AutoresizingBit : unsigned
{
    FlexibleMinXMargin = 1,
    FlexibleWidth = 2,
    FlexibleMaxXMargin = 4,
    FlexibleMinYMargin = 8,
    FlexibleHeight = 16,
    FlexibleMaxYMargin = 32,
};
unsigned setAutoresizingBit(unsigned mask, unsigned bit, bool value);
// "fix" true makes the margin or size rigid (clears its bit).
inline unsigned fixLeftEdge(unsigned mask, bool fixed)
{
    return setAutoresizingBit(mask, FlexibleMinXMargin, !fixed);
}
inline unsigned fixWidth(unsigned mask, bool fixed)
{
    return setAutoresizingBit(mask, FlexibleWidth, !fixed);
}
inline unsigned fixRightEdge(unsigned mask, bool fixed)
{
    return setAutoresizingBit(mask, FlexibleMaxXMargin, !fixed);
}
inline unsigned fixTopEdge(unsigned mask, bool fixed)
{
    return setAutoresizingBit(mask, FlexibleMinYMargin, !fixed);
}
inline unsigned fixHeight(unsigned mask, bool fixed)
{
    return setAutoresizingBit(mask, FlexibleHeight, !fixed);
}
inline unsigned fixBottomEdge(unsigned mask, bool fixed)
{
    return setAutoresizingBit(mask, FlexibleMaxYMargin, !fixed);
}
// The frame of a child with `mask` (top-down coordinates: the minimum-y
// margin is the top one) after its parent went from `oldParent` to
// `newParent`; flexible parts share the change equally.
QRectF autoresizedFrame(const QRectF &frame, unsigned mask, const QSizeF &oldParent, const QSizeF &newParent);

// The URL of an element inspector's asset path: paths starting with "img" or
// "vid" are resources of the program (looked up by `resource`, which gets
// the name without extension and the extension), any other path a file.
// An empty path gives `receiver`; an invalid URL text gives nothing.
std::optional<QUrl> assetPathToUrl(
    const QString &path, const QUrl &receiver,
    const std::function<std::optional<QUrl>(const QString &name, const QString &extension)> &resource);

} // namespace zunds
