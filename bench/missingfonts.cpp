// The missing-font scan of 3,000 classes (the copy taken for it and the scan)
// beside a bare split of the same rules texts at ";": the scan should cost
// at most twice the split.
//   build/bench/bench_missingfonts --benchmark_min_time=1
#include "fonts/missingfonts.h"

#include <benchmark/benchmark.h>

namespace {

QVariantList makeClasses(int count)
{
    static const char *families[] = {"\"Open Sans\"", "Lato", "Roboto", "\"Playfair Display\"", "Helvetica",
                                     "Unknown Grotesk", "Inter", "MyLocal"};
    QVariantList records;
    for (int i = 0; i < count; ++i) {
        QString rules = QStringLiteral("margin-top:%1px;padding:4px 8px;color:var(--swatch-var-12);").arg(i % 40);
        if (i % 3 == 0)
            rules += QStringLiteral("font-family:%1;font-weight:%2;").arg(families[i % 8]).arg(100 * (1 + i % 9));
        rules += QStringLiteral("line-height:1.4;border-radius:6px;");
        records << QVariantMap{{"name", QStringLiteral(".c%1").arg(i)},
                               {"breakpoint", QString::number(1 + i % 4)},
                               {"rules", rules}};
    }
    return records;
}

using zunds::MissingFontScanInput;

void copyAndScan(benchmark::State &state)
{
    const QVariantList classes = makeClasses(3000);
    const QString installed = QStringLiteral("Open+Sans/,/Lato:700/,/Roboto/,/Inter:500/,/Playfair+Display:800");
    for (auto _ : state) {
        MissingFontScanInput input;
        input.installedFontsText = installed;
        input.localFamilyNames = {QStringLiteral("MyLocal")};
        input.hostedFontNames = {QStringLiteral("Lato")};
        // The snapshot: a copy that owns its own records.
        for (const QVariant &record : classes)
            input.classRecords << QVariant(record.toMap());
        benchmark::DoNotOptimize(zunds::findMissingFonts(input));
    }
}
BENCHMARK(copyAndScan)->Unit(benchmark::kMicrosecond);

void bareSplit(benchmark::State &state)
{
    const QVariantList classes = makeClasses(3000);
    for (auto _ : state) {
        qsizetype parts = 0;
        for (const QVariant &record : classes)
            parts += record.toMap().value(QStringLiteral("rules")).toString().split(QLatin1Char(';')).size();
        benchmark::DoNotOptimize(parts);
    }
}
BENCHMARK(bareSplit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
