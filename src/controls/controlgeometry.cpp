/*
 * Works out sizes, positions and timings for the controls as plain arithmetic on the values passed
 * in, with no widget and no stored state. The pill functions share alignedX for horizontal
 * placement, and autoresizedFrame runs resizeAxis once for each axis using the mask bits that
 * setAutoresizingBit edits. Where there is no meaningful answer, a function returns nullopt or an
 * empty list instead of a made-up value. Several results pass through float on the way, so exact
 * comparisons against pure double arithmetic can fail.
 */
#include "controls/controlgeometry.h"

#include <cmath>

namespace zunds {

std::optional<int> equalSegmentWidth(double frameWidth, int segmentCount, bool plainStyle)
{
    // Also keeps the division below from dividing by zero.
    if (segmentCount <= 0)
        return std::nullopt;
    // Half away from zero, as the widths are rounded on the platform.
    const long usable = std::lround(float(plainStyle ? frameWidth : frameWidth - 2));
    // The integer division drops the remainder: a frame of 301.6 with 4 segments gives 299.6,
    // rounded to 300, then 75 - 1 = 74. Less than 2 usable points per segment gives 0 or below.
    return int(usable / segmentCount - 1);
}

std::optional<int> swipeTargetSegment(int selected, double deltaX, int segmentCount)
{
    // Only the sign matters afterwards, so a long swipe still moves by a single segment.
    const float d = float(deltaX * 0.25);
    int target = selected;
    if (d > 0)
        target = selected + 1;
    else if (d < 0)
        target = selected - 1;
    // Covers a zero delta, both ends, and a control without segments.
    if (target == selected || target < 0 || target >= segmentCount)
        return std::nullopt;
    return target;
}

QString segmentIconName(const QString &name, bool selected)
{
    if (name.isEmpty() || !selected)
        return name;
    return name + QStringLiteral("-hvr");
}

static double alignedX(double boundsWidth, double width, TextAlign align)
{
    switch (align) {
    case TextAlign::Center:
        // Goes negative when the content is wider than its bounds: 120 in 100 gives -10, so it
        // overhangs evenly.
        return double(float((boundsWidth - width) * 0.5));
    case TextAlign::Right:
        return double(float(boundsWidth - width));
    case TextAlign::Left:
        break;
    }
    return 0;
}

PillShape pillLabelShape(const QSizeF &text, const QSizeF &bounds, TextAlign align, bool fillHeight,
                         bool fullRadius)
{
    const double h = fillHeight ? bounds.height() : text.height();
    const double extra = fillHeight ? 0.0 : 2.5;
    PillShape pill;
    // Half of the height before the extra 2.5 is added: text 14 high gives radius 7 on a pill 16.5
    // high.
    pill.radius = fullRadius ? double(float(h * 0.5)) : 3.0;
    const double w = text.width() + (fullRadius ? 20 : 10);
    const double height = h + extra;
    // For text 40 by 14 centred in 100 by 20 with small corners: width 50, height 16.5, x 25, y
    // 1.75.
    pill.rect = QRectF(alignedX(bounds.width(), w, align), (bounds.height() - height) * 0.5, w, height);
    return pill;
}

PillShape overlayPillShape(const QSizeF &text, const QSizeF &bounds, TextAlign align, bool fullRadius)
{
    PillShape pill;
    pill.radius = fullRadius ? double(float(text.height() * 0.5 + 2)) : 3.0;
    double w = text.width() + (fullRadius ? 20 : 10);
    // A pill that is too wide is cut to 3 more than the bounds; centred, it sticks out 1.5 on each
    // side.
    if (w > bounds.width())
        w = bounds.width() + 3;
    const double h = text.height() + 2.5;
    // Centred using h but drawn 2 taller, so the additional height all goes below the text.
    pill.rect = QRectF(alignedX(bounds.width(), w, align), (bounds.height() - h) * 0.5, w, h + 2);
    return pill;
}

QRectF pillLabelCellTextRect(QRectF r, double textHeight, TextAlign align, bool fullRadius)
{
    if (align == TextAlign::Left)
        r.translate(2.5, 0);
    else if (align == TextAlign::Right)
        r.translate(fullRadius ? -8 : -2.5, 0);
    // Centres the text by shrinking the rectangle: 20 high with text 14 moves down 3. A rectangle
    // that is already too short is left alone.
    if (r.height() > textHeight) {
        r.translate(0, (r.height() - textHeight) / 2);
        r.setHeight(textHeight);
    }
    return r;
}

QRectF paddedTextRect(QRectF r, const QString &paddingLeft, const QString &paddingRight,
                      const QString &customRightPadding)
{
    if (paddingRight == QLatin1String("true")) {
        // Only a null string means "unset". An empty or non-numeric one converts to 0 and takes
        // nothing off.
        const double right = customRightPadding.isNull() ? 15.0 : customRightPadding.toDouble();
        r.setWidth(r.width() - right);
    }
    if (paddingLeft == QLatin1String("true")) {
        // The width shrinks by the same 15, which keeps the right edge in place.
        r.translate(15, 0);
        r.setWidth(r.width() - 15);
    }
    return r;
}

double fitFontSize(double maxSize, double minSize, double boundsWidth,
                   const std::function<double(double size)> &textWidth)
{
    // minSize itself is never measured: from 13 down to 10 the last size tried is 10.5, then 10 is
    // returned whether it fits or not. textWidth must be callable whenever maxSize exceeds
    // minSize.
    for (double s = maxSize; minSize < s; s -= 0.5) {
        if (boundsWidth >= textWidth(s) + 5)
            return s;
    }
    return minSize;
}

QRectF suffixLabelRect(const QRectF &fieldBounds, const QSizeF &labelSize)
{
    const double w = std::min(labelSize.width(), 24.0);
    // In a field from 0 to 100, a label 30 wide is capped at 24 and starts at 70.
    const double x = fieldBounds.x() + fieldBounds.width() - w - 6;
    const double y = std::round((fieldBounds.height() - labelSize.height()) / 2);
    return QRectF(x, y, w, labelSize.height());
}

QList<QRectF> fitSubviewFrames(int count, double width, double y, double height)
{
    QList<QRectF> frames;
    if (count <= 0)
        return frames;
    const double w = double(float(width / count));
    for (int i = 0; i < count; ++i)
        frames.append(QRectF(i * w, y, w, height));
    return frames;
}

QRectF splitViewDividerRect(const QSizeF &bounds, bool verticalMode, bool thickMode)
{
    const double t = thickMode ? 2.0 : 0.5;
    return verticalMode ? QRectF(0, 0, t, bounds.height()) : QRectF(0, 0, bounds.width(), t);
}

SheenTiming sheenTiming(double extraSeconds, double buttonWidth)
{
    SheenTiming t;
    t.cycle = extraSeconds + 4;
    // The limit is exclusive: a button exactly 200 wide keeps 1.0.
    t.firstDotBegin = buttonWidth > 200 ? 1.06 : 1.0;
    return t;
}

double sheenFade(double t, double begin, double fadeSeconds)
{
    // Auto-reversing: up over fadeSeconds, back down over the next ones.
    const double local = t - begin;
    // The fadeSeconds test also protects the divisions below.
    if (local < 0 || local > 2 * fadeSeconds || fadeSeconds <= 0)
        return 0;
    // With begin 2 and a fade of 1, opacity is 0.5 at 2.5, 1 at 3, 0.5 at 3.5 and 0 again at 4.
    return local <= fadeSeconds ? local / fadeSeconds : 2 - local / fadeSeconds;
}

unsigned setAutoresizingBit(unsigned mask, unsigned bit, bool value)
{
    return value ? (mask | bit) : (mask & ~bit);
}

// Splits delta equally among the flexible parts of one axis. The far margin counts as a part but
// has no variable, since it is simply what origin and size leave over.
static void resizeAxis(double &origin, double &size, double delta, bool minFlexible, bool sizeFlexible,
                       bool maxFlexible)
{
    const int parts = int(minFlexible) + int(sizeFlexible) + int(maxFlexible);
    // A fully rigid axis stays put; returning here also avoids dividing by zero.
    if (parts == 0)
        return;
    const double share = delta / parts;
    if (minFlexible)
        origin += share;
    if (sizeFlexible)
        size += share;
}

QRectF autoresizedFrame(const QRectF &frame, unsigned mask, const QSizeF &oldParent, const QSizeF &newParent)
{
    double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    // With x 10, width 80 and a parent growing from 100 to 160, a flexible width and right margin
    // take 30 each: x stays 10 and the width becomes 110.
    resizeAxis(x, w, newParent.width() - oldParent.width(), mask & FlexibleMinXMargin, mask & FlexibleWidth,
               mask & FlexibleMaxXMargin);
    resizeAxis(y, h, newParent.height() - oldParent.height(), mask & FlexibleMinYMargin,
               mask & FlexibleHeight, mask & FlexibleMaxYMargin);
    // A shrinking parent can push a size below zero, so it stops at 0; the origin isn't corrected
    // for that.
    return QRectF(x, y, std::max(0.0, w), std::max(0.0, h));
}

std::optional<QUrl> assetPathToUrl(
    const QString &path, const QUrl &receiver,
    const std::function<std::optional<QUrl>(const QString &name, const QString &extension)> &resource)
{
    if (path.isEmpty())
        return receiver;
    // Just the first three characters are compared, with case, so "images/a.png" counts as a
    // resource as well.
    const QString head = path.left(3);
    if (head == QLatin1String("img") || head == QLatin1String("vid")) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        // The dot must come after the last slash with something in between: "img/logo.png" splits
        // into "img/logo" and "png", while "img/.hidden" stays whole.
        const bool hasExtension = dot > slash + 1;
        const QString name = hasExtension ? path.left(dot) : path;
        const QString extension = hasExtension ? path.mid(dot + 1) : QString();
        return resource ? resource(name, extension) : std::nullopt;
    }
    // The path should start with a slash, otherwise its first part is read as a host name. Strict
    // parsing makes malformed text, such as a stray percent sign, invalid instead of repairing it.
    const QUrl url(QStringLiteral("file://") + path, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace zunds
