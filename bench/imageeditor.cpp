// The image editor's render of a 4000 x 3000 photo (crop, resize to
// 2000 x 1500, three adjustments, JPEG) beside a bare scale and encode of the
// same pixels; both run on a worker thread, as the editor renders.
#include "assets/editor/editorrender.h"

#include <QBuffer>
#include <QImage>
#include <QtConcurrent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace zunds;

namespace {

QImage photo()
{
    // The static is filled on the first call only; later calls hand out copies that share the same
    // pixels, so each benchmark works on one photo and its making stays out of the timed loops.
    static const QImage image = [] {
        QImage img(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            // Format_RGB32 holds one 32-bit QRgb per pixel, which is what lets the row be written
            // as an array of them. The masks keep each channel in 0 to 255: at x = 300, y = 10 red
            // is 2110 & 255 = 62, green is 30 and blue is 294 & 255 = 38.
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x * 7 + y) & 0xff, (y * 3) & 0xff, (x ^ y) & 0xff);
        }
        return img;
    }();
    return image;
}

QList<ImageAdjustment> threeAdjustments()
{
    QList<ImageAdjustment> list;
    const QStringList wanted = {QStringLiteral("CIColorControls"), QStringLiteral("CIVibrance"),
                                QStringLiteral("CISharpenLuminance")};
    // The list follows the catalogue's order, not that of the wanted names. The size check stops
    // at three even if a filter name occurs more than once, and a name the catalogue lacks leaves
    // the list shorter.
    for (const AdjustmentCatalogueItem &item : adjustmentCatalogue())
        if (wanted.contains(item.filterName) && list.size() < 3) {
            ImageAdjustment entry = makeAdjustment(item);
            entry.value = entry.maximum() * 0.5;
            list << entry;
        }
    return list;
}

EditorRenderParams renderParams()
{
    EditorRenderParams params;
    // The crop spans the whole of photo(), so both sides scale the same pixels; change it together
    // with the size there.
    params.crop = QRect(0, 0, 4000, 3000);
    params.output = QSize(2000, 1500);
    params.adjustments = threeAdjustments();
    // The counterpart of the 70 that the bare encode passes to QImage::save; keep the two in step
    // or the encodes stop being comparable.
    params.quality = 0.7;
    return params;
}

QByteArray editorRender(const QImage &working, const EditorRenderParams &params)
{
    // The lambda may hold references because result() blocks until the worker has finished, so
    // both arguments outlive it.
    return QtConcurrent::run([&] {
               return encodeEditedImage(renderEditedImage(working, params), false, params.quality);
           }).result();
}

QByteArray bareScaleAndEncode(const QImage &working)
{
    return QtConcurrent::run([&] {
               QByteArray out;
               QBuffer buffer(&out);
               buffer.open(QIODevice::WriteOnly);
               // Both sizes are 4:3, so ignoring the aspect ratio distorts nothing and gives
               // exactly the editor's output size.
               working.scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&buffer, "JPEG", 70);
               return out;
           }).result();
}

void EditorRender(benchmark::State &state)
{
    const QImage working = photo();
    const EditorRenderParams params = renderParams();
    for (auto _ : state)
        benchmark::DoNotOptimize(editorRender(working, params).size());
}
BENCHMARK(EditorRender)->Unit(benchmark::kMillisecond);

void BareScaleAndEncode(benchmark::State &state)
{
    const QImage working = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareScaleAndEncode(working).size());
}
BENCHMARK(BareScaleAndEncode)->Unit(benchmark::kMillisecond);

// The goal read without the machine's swings: a render and a bare scale and
// encode in turn (their order alternating), so a busy moment falls on both
// alike; the medians of their times and the ratio of the medians.
void EditorRenderOverBareInTurn(benchmark::State &state)
{
    using clock = std::chrono::steady_clock;
    const QImage working = photo();
    const EditorRenderParams params = renderParams();
    std::vector<double> render, bare;
    auto millis = [](clock::time_point from, clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    int step = 0;
    for (auto _ : state) {
        const bool renderFirst = step++ % 2 == 0;
        const clock::time_point start = clock::now();
        benchmark::DoNotOptimize(renderFirst ? editorRender(working, params).size() : bareScaleAndEncode(working).size());
        // One reading ends the first job and starts the second, so no time falls between them.
        const clock::time_point middle = clock::now();
        benchmark::DoNotOptimize(renderFirst ? bareScaleAndEncode(working).size() : editorRender(working, params).size());
        const clock::time_point end = clock::now();
        // Each span goes to the job that ran in it: on odd steps the bare encode ran first, so the
        // render's time is middle to end.
        render.push_back(renderFirst ? millis(start, middle) : millis(middle, end));
        bare.push_back(renderFirst ? millis(middle, end) : millis(start, middle));
    }
    auto median = [](std::vector<double> &v) {
        // Only the element at size / 2 is put in its sorted place, which is enough here; the rest
        // of the vector is left reordered. With 40 samples that is index 20, the upper of the two
        // middle values. The vector must not be empty, which the fixed iteration count provides.
        std::nth_element(v.begin(), v.begin() + qsizetype(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double renderMedian = median(render), bareMedian = median(bare);
    state.counters["render_median_ms"] = renderMedian;
    state.counters["bare_median_ms"] = bareMedian;
    // The floor of 0.001 ms keeps the division away from zero.
    state.counters["ratio"] = renderMedian / std::max(0.001, bareMedian);
}
// An even count gives each order the same share, 20 rounds with the render first and 20 with it
// second.
BENCHMARK(EditorRenderOverBareInTurn)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
