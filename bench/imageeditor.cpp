// The image editor's render of a 4000 x 3000 photo (crop, resize to
// 2000 x 1500, three adjustments, JPEG) beside a bare scale and encode of the
// same pixels; both run on a worker thread, as the editor renders.
#include "assets/editor/editorrender.h"

#include <QBuffer>
#include <QImage>
#include <QtConcurrent>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

QImage photo()
{
    static const QImage image = [] {
        QImage img(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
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
    for (const AdjustmentCatalogueItem &item : adjustmentCatalogue())
        if (wanted.contains(item.filterName) && list.size() < 3) {
            ImageAdjustment entry = makeAdjustment(item);
            entry.value = entry.maximum() * 0.5;
            list << entry;
        }
    return list;
}

void EditorRender(benchmark::State &state)
{
    const QImage working = photo();
    EditorRenderParams params;
    params.crop = QRect(0, 0, 4000, 3000);
    params.output = QSize(2000, 1500);
    params.adjustments = threeAdjustments();
    params.quality = 0.7;
    for (auto _ : state) {
        const QByteArray bytes = QtConcurrent::run([&] {
                                     return encodeEditedImage(renderEditedImage(working, params), false, params.quality);
                                 }).result();
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(EditorRender)->Unit(benchmark::kMillisecond);

void BareScaleAndEncode(benchmark::State &state)
{
    const QImage working = photo();
    for (auto _ : state) {
        const QByteArray bytes = QtConcurrent::run([&] {
                                     QByteArray out;
                                     QBuffer buffer(&out);
                                     buffer.open(QIODevice::WriteOnly);
                                     working.scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         .save(&buffer, "JPEG", 70);
                                     return out;
                                 }).result();
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BareScaleAndEncode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
