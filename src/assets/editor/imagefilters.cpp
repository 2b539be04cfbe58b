// The editor's filters on 32-bit images: colour controls, luminance
// sharpening, vibrance, box and Gaussian blur, posterize, pixelate, sepia and
// noir. They work on whole scan lines with small integer tables where they
// can, since they run on every preview. The per-pixel ones are row steps, so
// a run of them (and the sharpening around them) costs one pass over the
// image instead of one each.
#include "assets/editor/imageadjustments.h"

#include <QtConcurrent>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zunds::imagefilters {

namespace {

inline int clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

inline int clamp255(double v)
{
    return v <= 0 ? 0 : (v >= 255 ? 255 : int(v + 0.5));
}

// Rec. 709 luma in 0..255 from 8-bit channels.
inline int luma(int r, int g, int b)
{
    return (54 * r + 183 * g + 19 * b) >> 8;
}

// Runs `rowFn(y)` for every row, in bands on the global thread pool: the
// filters touch each row on its own, and a preview must not wait on one core.
template <typename RowFn> void forEachRow(int height, RowFn rowFn)
{
    constexpr int kBand = 64;
    if (height <= kBand) {
        for (int y = 0; y < height; ++y)
            rowFn(y);
        return;
    }
    std::vector<int> starts;
    for (int y = 0; y < height; y += kBand)
        starts.push_back(y);
    QtConcurrent::blockingMap(starts, [&](int start) {
        const int end = std::min(height, start + kBand);
        for (int y = start; y < end; ++y)
            rowFn(y);
    });
}

// Byte offsets of the channels inside a 32-bit pixel in memory. The loops
// below work on bytes, which the compiler turns into vector code; alpha is
// never written.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr int kB = 0, kG = 1, kR = 2;
#else
constexpr int kB = 3, kG = 2, kR = 1;
#endif

inline uchar clampToByte(int v)
{
    return uchar(std::clamp(v, 0, 255));
}

// The vector-heavy row loops get a second, AVX2 copy, picked at start-up on
// processors that have it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define ZUNDS_FILTER_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZUNDS_FILTER_ROW_CLONES
#endif

// The loops that vectorise read and write whole 32-bit pixels (0xAARRGGBB
// as a number on any byte order) and take the channels apart with shifts:
// four separate bytes a pixel apart make the compiler give up on vectors.
inline int redOf(quint32 px)
{
    return int((px >> 16) & 0xff);
}
inline int greenOf(quint32 px)
{
    return int((px >> 8) & 0xff);
}
inline int blueOf(quint32 px)
{
    return int(px & 0xff);
}
inline quint32 withChannels(quint32 px, int r, int g, int b)
{
    return (px & 0xff000000u) | (quint32(clampToByte(r)) << 16) | (quint32(clampToByte(g)) << 8) |
           quint32(clampToByte(b));
}

void runSteps(const QList<PixelStep> &steps, uchar *row, int width)
{
    for (const PixelStep &step : steps)
        if (step)
            step(row, width);
}

// One table for the three colour channels.
PixelStep tableStep(const std::array<quint8, 256> &table)
{
    return [table](uchar *row, int w) {
        auto *q = reinterpret_cast<quint32 *>(row);
        for (int x = 0; x < w; ++x) {
            const quint32 px = q[x];
            q[x] = (px & 0xff000000u) | (quint32(table[size_t(redOf(px))]) << 16) |
                   (quint32(table[size_t(greenOf(px))]) << 8) | quint32(table[size_t(blueOf(px))]);
        }
    };
}

ZUNDS_FILTER_ROW_CLONES void mixWithLumaRow(uchar *row, int w, int f)
{
    auto *q = reinterpret_cast<quint32 *>(row);
    for (int x = 0; x < w; ++x) {
        const quint32 px = q[x];
        const int r = redOf(px), g = greenOf(px), b = blueOf(px);
        const int l = luma(r, g, b);
        q[x] = withChannels(px, l + (((r - l) * f) >> 8), l + (((g - l) * f) >> 8), l + (((b - l) * f) >> 8));
    }
}

// Each channel mixed with the pixel's luma by `factor` (0 grey, 1 unchanged).
PixelStep mixWithLumaStep(double factor)
{
    const int f = int(std::lround(factor * 256));
    return [f](uchar *p, int w) { mixWithLumaRow(p, w, f); };
}

// One horizontal or vertical pass of a box of radius r over the channels,
// edges repeated.
void boxPass(QImage &image, int r, bool horizontal)
{
    if (r < 1)
        return;
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    const int window = 2 * r + 1;
    std::vector<QRgb> buffer(static_cast<std::size_t>(length));
    const qsizetype stride = image.bytesPerLine() / 4;
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    for (int line = 0; line < lines; ++line) {
        QRgb *start = horizontal ? bits + line * stride : bits + line;
        const qsizetype step = horizontal ? 1 : stride;
        for (int i = 0; i < length; ++i)
            buffer[size_t(i)] = start[i * step];
        auto at = [&](int i) { return buffer[size_t(std::clamp(i, 0, length - 1))]; };
        int sr = 0, sg = 0, sb = 0, sa = 0;
        for (int i = -r; i <= r; ++i) {
            const QRgb p = at(i);
            sr += qRed(p), sg += qGreen(p), sb += qBlue(p), sa += qAlpha(p);
        }
        for (int i = 0; i < length; ++i) {
            start[i * step] = qRgba(sr / window, sg / window, sb / window, sa / window);
            const QRgb out = at(i - r), in = at(i + r + 1);
            sr += qRed(in) - qRed(out), sg += qGreen(in) - qGreen(out);
            sb += qBlue(in) - qBlue(out), sa += qAlpha(in) - qAlpha(out);
        }
    }
}

void box(QImage &image, int r)
{
    boxPass(image, r, true);
    boxPass(image, r, false);
}

// One row of the luminance sharpening: `column` holds w + 2 sums (the ends
// repeated), `detail` w differences. Plain values only, so the loops vectorise.
ZUNDS_FILTER_ROW_CLONES void sharpenRow(uchar *p, const quint8 *__restrict up, const quint8 *__restrict mid,
                const quint8 *__restrict down, int w, int amount, int *__restrict column, int *__restrict detail)
{
    for (int x = 0; x < w; ++x)
        column[x + 1] = up[x] + 2 * mid[x] + down[x];
    column[0] = column[1];
    column[w + 1] = column[w];
    for (int x = 0; x < w; ++x) {
        const int blurred = (column[x] + 2 * column[x + 1] + column[x + 2]) >> 4;
        detail[x] = ((mid[x] - blurred) * amount) >> 8;
    }
    auto *q = reinterpret_cast<quint32 *>(p);
    for (int x = 0; x < w; ++x) {
        const quint32 px = q[x];
        const int d = detail[x];
        q[x] = withChannels(px, redOf(px) + d, greenOf(px) + d, blueOf(px) + d);
    }
}

ZUNDS_FILTER_ROW_CLONES void lumaRow(const uchar *__restrict line, quint8 *__restrict out, int w)
{
    const auto *q = reinterpret_cast<const quint32 *>(line);
    for (int x = 0; x < w; ++x)
        out[x] = quint8(luma(redOf(q[x]), greenOf(q[x]), blueOf(q[x])));
}

} // namespace

void applySteps(QImage &image, const QList<PixelStep> &steps)
{
    if (steps.isEmpty() || image.isNull())
        return;
    const int w = image.width();
    uchar *bits = image.bits(); // detaches once, before the bands run
    const qsizetype stride = image.bytesPerLine();
    forEachRow(image.height(), [&](int y) { runSteps(steps, bits + y * stride, w); });
}

PixelStep colorControlsStep(double saturation, double brightness, double contrast)
{
    QList<PixelStep> parts;
    if (saturation != 1.0)
        parts << mixWithLumaStep(saturation);
    if (brightness != 0.0 || contrast != 1.0) {
        std::array<quint8, 256> table{};
        for (int i = 0; i < 256; ++i) {
            const double v = (i / 255.0 + brightness - 0.5) * contrast + 0.5;
            table[size_t(i)] = quint8(clamp255(v * 255.0));
        }
        parts << tableStep(table);
    }
    if (parts.isEmpty())
        return {};
    if (parts.size() == 1)
        return parts.first();
    return [parts](uchar *row, int w) { runSteps(parts, row, w); };
}

void colorControls(QImage &image, double saturation, double brightness, double contrast)
{
    if (PixelStep step = colorControlsStep(saturation, brightness, contrast))
        applySteps(image, {step});
}

void sharpenLuminance(QImage &image, double sharpness, const QList<PixelStep> &before, const QList<PixelStep> &after)
{
    if (image.isNull())
        return;
    if (sharpness <= 0) {
        applySteps(image, before + after);
        return;
    }
    const int w = image.width(), h = image.height();
    std::vector<quint8> lum(size_t(w) * size_t(h));
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // The steps before the sharpening run on each row just before its luma is
    // read; every row is finished before any neighbour reads it.
    forEachRow(h, [&](int y) {
        uchar *row = bits + y * stride;
        runSteps(before, row, w);
        lumaRow(row, lum.data() + size_t(y) * size_t(w), w);
    });
    // A 3 x 3 binomial blur of the luma; the difference is the detail added
    // back. Each row reads the luma of its neighbours only, so rows run apart,
    // each with its own small buffers, and the steps after run while the row
    // is at hand.
    const int amount = int(std::lround(sharpness * 256));
    forEachRow(h, [&](int y) {
        thread_local std::vector<int> columns, detail;
        columns.resize(size_t(w) + 2);
        detail.resize(size_t(w));
        const quint8 *up = lum.data() + size_t(std::max(0, y - 1)) * size_t(w);
        const quint8 *mid = lum.data() + size_t(y) * size_t(w);
        const quint8 *down = lum.data() + size_t(std::min(h - 1, y + 1)) * size_t(w);
        uchar *row = bits + y * stride;
        sharpenRow(row, up, mid, down, w, amount, columns.data(), detail.data());
        runSteps(after, row, w);
    });
}

PixelStep vibranceStep(double amount)
{
    if (amount == 0)
        return {};
    // Dull pixels gain (or lose) more saturation than vivid ones: the factor
    // by the pixel's spread of channels, from a table.
    const int a = int(std::lround(amount * 256));
    std::array<int, 256> factor{};
    for (int d = 0; d < 256; ++d)
        factor[size_t(d)] = 256 + ((a * (255 - d)) / 255);
    return [factor](uchar *p, int w) {
        for (int x = 0; x < w; ++x, p += 4) {
            const int r = p[kR], g = p[kG], b = p[kB];
            const int mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
            const int f = factor[size_t(mx - mn)];
            const int l = luma(r, g, b);
            p[kR] = clampToByte(l + (((r - l) * f) >> 8));
            p[kG] = clampToByte(l + (((g - l) * f) >> 8));
            p[kB] = clampToByte(l + (((b - l) * f) >> 8));
        }
    };
}

void vibrance(QImage &image, double amount)
{
    if (PixelStep step = vibranceStep(amount))
        applySteps(image, {step});
}

void boxBlur(QImage &image, double radius)
{
    box(image, int(std::lround(radius)));
}

void gaussianBlur(QImage &image, double radius)
{
    if (radius <= 0)
        return;
    // Three box passes whose widths add up to a Gaussian of that deviation.
    const double sigma = radius;
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const int m = int(std::lround((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0)));
    for (int i = 0; i < 3; ++i)
        box(image, ((i < m ? lower : upper) - 1) / 2);
}

PixelStep posterizeStep(double levels)
{
    const int n = std::max(2, int(std::lround(levels)));
    std::array<quint8, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const int q = std::min(n - 1, i * n / 256);
        table[size_t(i)] = quint8(clamp255(q * 255.0 / (n - 1)));
    }
    return tableStep(table);
}

void posterize(QImage &image, double levels)
{
    applySteps(image, {posterizeStep(levels)});
}

void pixellate(QImage &image, double scale)
{
    const int s = int(std::lround(scale));
    if (s <= 1)
        return;
    const int w = image.width(), h = image.height();
    for (int by = 0; by < h; by += s) {
        for (int bx = 0; bx < w; bx += s) {
            const int ex = std::min(w, bx + s), ey = std::min(h, by + s);
            qint64 sr = 0, sg = 0, sb = 0, sa = 0;
            for (int y = by; y < ey; ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = bx; x < ex; ++x)
                    sr += qRed(line[x]), sg += qGreen(line[x]), sb += qBlue(line[x]), sa += qAlpha(line[x]);
            }
            const qint64 n = qint64(ex - bx) * (ey - by);
            const QRgb average = qRgba(int(sr / n), int(sg / n), int(sb / n), int(sa / n));
            for (int y = by; y < ey; ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                std::fill(line + bx, line + ex, average);
            }
        }
    }
}

PixelStep sepiaToneStep(double intensity)
{
    if (intensity <= 0)
        return {};
    const double k = intensity;
    return [k](uchar *p, int w) {
        for (int x = 0; x < w; ++x, p += 4) {
            const double r = p[kR], g = p[kG], b = p[kB];
            const double sr = 0.393 * r + 0.769 * g + 0.189 * b;
            const double sg = 0.349 * r + 0.686 * g + 0.168 * b;
            const double sb = 0.272 * r + 0.534 * g + 0.131 * b;
            p[kR] = uchar(clamp255(r + k * (sr - r)));
            p[kG] = uchar(clamp255(g + k * (sg - g)));
            p[kB] = uchar(clamp255(b + k * (sb - b)));
        }
    };
}

void sepiaTone(QImage &image, double intensity)
{
    if (PixelStep step = sepiaToneStep(intensity))
        applySteps(image, {step});
}

PixelStep noirStep()
{
    // Grey with a steeper tone curve: darker shadows, brighter highlights.
    std::array<quint8, 256> curve{};
    for (int i = 0; i < 256; ++i) {
        const double v = i / 255.0;
        const double s = v * v * (3 - 2 * v);
        curve[size_t(i)] = quint8(clamp255((0.35 * v + 0.65 * s) * 255.0 * 0.97));
    }
    return [curve](uchar *p, int w) {
        for (int x = 0; x < w; ++x, p += 4) {
            const quint8 l = curve[size_t(luma(p[kR], p[kG], p[kB]))];
            p[kR] = p[kG] = p[kB] = l;
        }
    };
}

void noir(QImage &image)
{
    applySteps(image, {noirStep()});
}

} // namespace zunds::imagefilters
