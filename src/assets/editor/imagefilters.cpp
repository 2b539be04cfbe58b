// The editor's filters on 32-bit images: colour controls, luminance
// sharpening, vibrance, box and Gaussian blur, posterize, pixelate, sepia and
// noir. They work on whole scan lines with small integer tables where they
// can, since they run on every preview.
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

template <typename PixelFn> void forEachPixel(QImage &image, PixelFn fn)
{
    const int w = image.width();
    uchar *bits = image.bits(); // detaches once, before the bands run
    const qsizetype stride = image.bytesPerLine();
    forEachRow(image.height(), [&](int y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        for (int x = 0; x < w; ++x)
            line[x] = fn(line[x]);
    });
}

// Applies one table to the three colour channels.
void applyTable(QImage &image, const std::array<quint8, 256> &table)
{
    forEachPixel(image, [&](QRgb p) {
        return qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
    });
}

// Mixes each channel with the pixel's luma by `factor` (0 grey, 1 unchanged).
void mixWithLuma(QImage &image, double factor)
{
    const int f = int(std::lround(factor * 256));
    forEachPixel(image, [f](QRgb p) {
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        const int l = luma(r, g, b);
        return qRgba(clamp255(l + (((r - l) * f) >> 8)), clamp255(l + (((g - l) * f) >> 8)),
                     clamp255(l + (((b - l) * f) >> 8)), qAlpha(p));
    });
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

} // namespace

void colorControls(QImage &image, double saturation, double brightness, double contrast)
{
    if (saturation != 1.0)
        mixWithLuma(image, saturation);
    if (brightness == 0.0 && contrast == 1.0)
        return;
    std::array<quint8, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double v = (i / 255.0 + brightness - 0.5) * contrast + 0.5;
        table[size_t(i)] = quint8(clamp255(v * 255.0));
    }
    applyTable(image, table);
}

void sharpenLuminance(QImage &image, double sharpness)
{
    if (sharpness <= 0)
        return;
    const int w = image.width(), h = image.height();
    std::vector<quint8> lum(size_t(w) * size_t(h));
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    forEachRow(h, [&](int y) {
        const auto *line = reinterpret_cast<const QRgb *>(bits + y * stride);
        quint8 *out = lum.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = quint8(luma(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
    });
    // A 3 x 3 binomial blur of the luma; the difference is the detail added
    // back. Each row reads the luma of its neighbours only, so rows run apart.
    const int amount = int(std::lround(sharpness * 256));
    forEachRow(h, [&](int y) {
        const quint8 *up = lum.data() + size_t(std::max(0, y - 1)) * size_t(w);
        const quint8 *mid = lum.data() + size_t(y) * size_t(w);
        const quint8 *down = lum.data() + size_t(std::min(h - 1, y + 1)) * size_t(w);
        auto column = [&](int x) { return up[x] + 2 * mid[x] + down[x]; };
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        int left = column(0), centre = left;
        for (int x = 0; x < w; ++x) {
            const int right = column(std::min(w - 1, x + 1));
            const int blurred = (left + 2 * centre + right) >> 4;
            const int d = ((mid[x] - blurred) * amount) >> 8;
            const QRgb p = line[x];
            line[x] = qRgba(clamp255(qRed(p) + d), clamp255(qGreen(p) + d), clamp255(qBlue(p) + d), qAlpha(p));
            left = centre;
            centre = right;
        }
    });
}

void vibrance(QImage &image, double amount)
{
    if (amount == 0)
        return;
    // Dull pixels gain (or lose) more saturation than vivid ones: the factor
    // by the pixel's spread of channels, from a table.
    const int a = int(std::lround(amount * 256));
    std::array<int, 256> factor{};
    for (int d = 0; d < 256; ++d)
        factor[size_t(d)] = 256 + ((a * (255 - d)) / 255);
    forEachPixel(image, [&factor](QRgb p) {
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        const int mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
        const int f = factor[size_t(mx - mn)];
        const int l = luma(r, g, b);
        return qRgba(clamp255(l + (((r - l) * f) >> 8)), clamp255(l + (((g - l) * f) >> 8)),
                     clamp255(l + (((b - l) * f) >> 8)), qAlpha(p));
    });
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

void posterize(QImage &image, double levels)
{
    const int n = std::max(2, int(std::lround(levels)));
    std::array<quint8, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const int q = std::min(n - 1, i * n / 256);
        table[size_t(i)] = quint8(clamp255(q * 255.0 / (n - 1)));
    }
    applyTable(image, table);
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

void sepiaTone(QImage &image, double intensity)
{
    if (intensity <= 0)
        return;
    const double k = intensity;
    forEachPixel(image, [k](QRgb p) {
        const double r = qRed(p), g = qGreen(p), b = qBlue(p);
        const double sr = 0.393 * r + 0.769 * g + 0.189 * b;
        const double sg = 0.349 * r + 0.686 * g + 0.168 * b;
        const double sb = 0.272 * r + 0.534 * g + 0.131 * b;
        return qRgba(clamp255(r + k * (sr - r)), clamp255(g + k * (sg - g)), clamp255(b + k * (sb - b)), qAlpha(p));
    });
}

void noir(QImage &image)
{
    // Grey with a steeper tone curve: darker shadows, brighter highlights.
    std::array<quint8, 256> curve{};
    for (int i = 0; i < 256; ++i) {
        const double v = i / 255.0;
        const double s = v * v * (3 - 2 * v);
        curve[size_t(i)] = quint8(clamp255((0.35 * v + 0.65 * s) * 255.0 * 0.97));
    }
    forEachPixel(image, [&curve](QRgb p) {
        const int l = curve[size_t(luma(qRed(p), qGreen(p), qBlue(p)))];
        return qRgba(l, l, l, qAlpha(p));
    });
}

} // namespace zunds::imagefilters
