// WebP copies of generated photo-like pictures (some with alpha): our
// encoder against libwebp's one-call encoder (WebPEncodeRGB/RGBA: default
// preset, same quality, as "cwebp -q Q" encodes) on the same pixels in the
// same run. Goals: time at most 1.25x, size within 3 %, PSNR within 0.1 dB
// (the counters "bytes" and "psnr" of the two rows of a size).
//   build/bench/bench_webpencode --benchmark_min_time=1
#include "assets/codecs/webpencoder.h"

#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <cmath>
#include <webp/decode.h>
#include <webp/encode.h>

namespace {

constexpr float kQuality = 70.0f;

// Smooth gradients, soft shapes and noise, like a photo; a left-to-right
// alpha ramp when `alpha`.
QImage photo(int w, int h, bool alpha)
{
    // Both formats keep their channels in R, G, B(, A) byte order on every platform, which is the
    // order libwebp's RGB and RGBA calls read, so the pixels need no conversion.
    QImage image(w, h, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // The fixed seed gives both encoders the same noise, so rows with equal arguments compare the
    // same picture.
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            // One offset from -12 to 11 is shared by the three channels. Red therefore stays
            // within 16 to 239, and the clamps below flatten none of the noise.
            const int noise = int(rng.bounded(24)) - 12;
            const int r = int(128 + 100 * std::sin(fx * 6.3 + fy * 2.0)) + noise;
            const int g = int(128 + 90 * std::cos(fy * 5.1 - fx)) + noise;
            const int b = int(120 + 80 * std::sin((fx + fy) * 4.0)) + noise;
            uchar *p = line + x * (alpha ? 4 : 3);
            p[0] = uchar(std::clamp(r, 0, 255));
            p[1] = uchar(std::clamp(g, 0, 255));
            p[2] = uchar(std::clamp(b, 0, 255));
            // The ramp runs from 0 to just under opaque: at width 800 the last column has 255 *
            // 799 / 800, cut to 254.
            if (alpha)
                p[3] = uchar(255 * fx);
        }
    }
    return image;
}

// Decodes the WebP and compares it byte by byte with the original, alpha counting as a fourth
// channel. The result is in dB: a mean squared error of 65.025 gives 10 * log10(1000) = 30. Data
// that doesn't decode gives 0, and an exact match gives 99 in place of a division by zero. The
// original must have the decoded picture's size.
double psnr(const QImage &original, const QByteArray &webp, bool alpha)
{
    int w = 0, h = 0;
    uint8_t *decoded = alpha ? WebPDecodeRGBA(reinterpret_cast<const uint8_t *>(webp.constData()), size_t(webp.size()), &w, &h)
                             : WebPDecodeRGB(reinterpret_cast<const uint8_t *>(webp.constData()), size_t(webp.size()), &w, &h);
    if (!decoded)
        return 0;
    const int channels = alpha ? 4 : 3;
    double error = 0;
    for (int y = 0; y < h; ++y) {
        const uchar *a = original.constScanLine(y);
        // The decoder packs its rows without gaps, while QImage may pad its own, hence the two
        // ways of finding row y.
        const uint8_t *b = decoded + size_t(y) * w * channels;
        for (int i = 0; i < w * channels; ++i) {
            const double d = double(a[i]) - double(b[i]);
            error += d * d;
        }
    }
    WebPFree(decoded);
    const double mse = error / (double(w) * h * channels);
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The arguments are the width and an alpha switch; the height is two thirds of the width, so 800
// gives 800x533. The picture is drawn before the timed loop, and the counters describe the last
// output.
void BM_OurEncoder(benchmark::State &state)
{
    const bool alpha = state.range(1) != 0;
    const QImage image = photo(int(state.range(0)), int(state.range(0)) * 2 / 3, alpha);
    QByteArray out;
    for (auto _ : state) {
        // A failed encode becomes an empty array, which shows up as 0 in both counters.
        out = zunds::encodedWebpDataWithImage(image, kQuality / 100.0f).value_or(QByteArray());
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = double(out.size());
    state.counters["psnr"] = psnr(image, out, alpha);
}
BENCHMARK(BM_OurEncoder)->Args({800, 0})->Args({800, 1})->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

void BM_OneCallEncoder(benchmark::State &state)
{
    const bool alpha = state.range(1) != 0;
    const QImage image = photo(int(state.range(0)), int(state.range(0)) * 2 / 3, alpha);
    QByteArray out;
    for (auto _ : state) {
        uint8_t *data = nullptr;
        const size_t size = alpha ? WebPEncodeRGBA(image.constBits(), image.width(), image.height(),
                                                   int(image.bytesPerLine()), kQuality, &data)
                                  : WebPEncodeRGB(image.constBits(), image.width(), image.height(),
                                                  int(image.bytesPerLine()), kQuality, &data);
        // libwebp allocates the output itself, so it is copied before WebPFree releases it; the
        // copy is part of the measured time.
        out = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
        WebPFree(data);
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = double(out.size());
    state.counters["psnr"] = psnr(image, out, alpha);
}
// The argument pairs must match those of BM_OurEncoder, or a size has no row to be compared with.
BENCHMARK(BM_OneCallEncoder)->Args({800, 0})->Args({800, 1})->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
