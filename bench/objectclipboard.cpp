// The object clipboard: copying 200 elements that use 300 classes (building
// the dictionary and writing it) beside a bare property-list write of the
// same dictionary (goal: at most 3x); pasting a 4K opaque screenshot as an
// asset beside a bare JPEG write of it with QImageWriter (goal: at most 1.2x).
//   build/bench/bench_objectclipboard --benchmark_min_time=0.5
#include "benchmain.h"

#include "canvas/clipboard/canvasclipboard.h"
#include "canvas/clipboard/objectclipboard.h"

#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

// Supplies the data for two pairs of measurements: copying page objects to a clipboard dictionary,
// and pasting a large image. For copying, this source of class, swatch and asset records is
// combined with a payload of elements; one benchmark builds and encodes the dictionary on every
// pass, the other builds it once and only encodes. For pasting, both benchmarks draw the same
// image before their loops and write into a temporary folder of their own. The 300 classes come in
// three states, giving 900 records, and their rules point only to swatches and images that have
// records here: class 73 uses swatch 13 and image 23.
ObjectClipboardSource benchSource()
{
    ObjectClipboardSource s;
    s.projectID = QStringLiteral("AAAA0001");
    for (int c = 0; c < 300; ++c)
        for (const char *state : {"", ":hover", ":focus"})
            s.classRecords << QVariantMap{{"name", QStringLiteral(".class-%1%2").arg(c).arg(QLatin1String(state))},
                                          {"rules", QStringLiteral("color: var(--swatch-var-%1); padding: %2px; "
                                                                   "background-image: url('img/bg-%3.png');")
                                                        .arg(c % 20)
                                                        .arg(c)
                                                        .arg(c % 50)},
                                          {"breakpoint", "1"}};
    for (int i = 0; i < 20; ++i)
        s.swatches << QVariantMap{{"swatchID", QString::number(i)}, {"hexValue", "#112233"}};
    for (int i = 0; i < 50; ++i)
        s.assetRecords << QVariantMap{{"path", QStringLiteral("img/bg-%1.png").arg(i)}, {"id", QString::number(i)}};
    return s;
}

QVariantMap benchPayload()
{
    QStringList items, classes;
    // Each element is a compact JSON object stored as a string. With 200 elements the remainder
    // never wraps, so they name class-0 to class-199, while the classes list below carries all
    // 300.
    for (int i = 0; i < 200; ++i)
        items << QString::fromUtf8(QJsonDocument(QJsonObject{{"html", QStringLiteral("<div class=\"class-%1\"><p>Text %2</p></div>")
                                                                          .arg(i % 300)
                                                                          .arg(i)}})
                                       .toJson(QJsonDocument::Compact));
    for (int c = 0; c < 300; ++c)
        classes << QStringLiteral("class-%1").arg(c);
    return {{"items", items}, {"classes", classes}, {"framework", "bootstrap"}};
}

void BM_CopyObjects(benchmark::State &state)
{
    // Source and payload are made once, outside the loop, so only building the dictionary and
    // encoding it are timed.
    const ObjectClipboardSource source = benchSource();
    const QVariantMap payload = benchPayload();
    for (auto _ : state) {
        const auto dictionary = createZundsObjPasteBoardData(payload, source);
        benchmark::DoNotOptimize(encodeObjectClipboard(*dictionary));
    }
}
BENCHMARK(BM_CopyObjects)->Unit(benchmark::kMillisecond);

void BM_CopyObjectsBarePlistWrite(benchmark::State &state)
{
    // The same inputs as in the full copy give the same kind of dictionary, so the difference
    // between the two results is the cost of building it.
    const auto dictionary = createZundsObjPasteBoardData(benchPayload(), benchSource());
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeObjectClipboard(*dictionary));
}
BENCHMARK(BM_CopyObjectsBarePlistWrite)->Unit(benchmark::kMillisecond);

QImage screenshot()
{
    // This format has no alpha channel. The drawing uses fixed arithmetic and no random numbers,
    // so both paste benchmarks compress the same picture.
    QImage image(3840, 2160, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    // Windows and rows of small marks standing in for text.
    for (int i = 0; i < 400; ++i)
        p.fillRect((i * 97) % 3600, (i * 53) % 2000, 240, 120, QColor::fromHsv((i * 37) % 360, 120, 220));
    for (int y = 20; y < 2100; y += 18)
        for (int x = 20; x < 3800; x += 7 + (x * y) % 5)
            p.fillRect(x, y, 4 + (x + y) % 3, 9, QColor(30, 30, 30));
    QLinearGradient g(0, 0, 3840, 2160);
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(1, Qt::darkRed);
    // Applies to the gradient alone, since the blocks and marks are already drawn; they stay
    // visible beneath it in the lowest 660 rows.
    p.setOpacity(0.3);
    p.fillRect(0, 1500, 3840, 660, g);
    return image;
}

void BM_PasteScreenshot(benchmark::State &state)
{
    const QImage image = screenshot();
    QTemporaryDir dir;
    for (auto _ : state) {
        // A new host and clipboard for every pass, so no state in the object carries over from the
        // previous paste. The folder outlives them, as the callback holds it by reference.
        CanvasClipboard::Host h;
        h.embedsAssets = [] { return true; };
        h.pasteFolder = [&] { return dir.path(); };
        CanvasClipboard clipboard(h);
        benchmark::DoNotOptimize(clipboard.processPasteImageData(image, false));
    }
}
BENCHMARK(BM_PasteScreenshot)->Unit(benchmark::kMillisecond);

void BM_PasteScreenshotBareJPEGWrite(benchmark::State &state)
{
    const QImage image = screenshot();
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        // The counter gives every pass a new name, so no write has to replace an earlier file.
        QSaveFile file(dir.filePath(QStringLiteral("bare-%1.jpg").arg(n++)));
        file.open(QIODevice::WriteOnly);
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(90);
        benchmark::DoNotOptimize(writer.write(image));
        // QSaveFile writes to a temporary file and puts it under its real name only here; without
        // the commit the destructor would throw the image away.
        file.commit();
    }
}
BENCHMARK(BM_PasteScreenshotBareJPEGWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
