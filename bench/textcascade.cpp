// Three rules of one class looked up by the breakpoint cascade in 5,000 class
// records, beside one bare pass over the records comparing names. The
// cascade should stay within four times the bare pass.
//   build/bench/bench_textcascade
#include "inspector/sidebarhelpers.h"

#include <QVariantMap>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

QVariantList makeRecords()
{
    QVariantList records;
    for (int i = 0; i < 5000; ++i)
        records << QVariantMap{{QStringLiteral("name"), QStringLiteral(".class-%1").arg(i)},
                               {QStringLiteral("breakpoint"), QString::number(i % 4 + 1)},
                               {QStringLiteral("rules"), QStringLiteral("margin-left:auto;font-size:%1px").arg(i)}};
    // The class asked for, at breakpoints 1 and 2, near the end.
    records[4990] = QVariantMap{{QStringLiteral("name"), QStringLiteral(".wanted")},
                                {QStringLiteral("breakpoint"), QStringLiteral("1")},
                                {QStringLiteral("rules"), QStringLiteral("margin-left:auto;margin-right:0")}};
    records[4995] = QVariantMap{{QStringLiteral("name"), QStringLiteral(".wanted")},
                                {QStringLiteral("breakpoint"), QStringLiteral("2")},
                                {QStringLiteral("rules"), QStringLiteral("margin-right:auto")}};
    return records;
}

void BM_BarePassComparingNames(benchmark::State &state)
{
    const QVariantList records = makeRecords();
    const QString wanted = QStringLiteral(".wanted");
    for (auto _ : state) {
        int found = 0;
        for (const QVariant &entry : records)
            found += entry.toMap().value(QStringLiteral("name")).toString() == wanted;
        benchmark::DoNotOptimize(found);
    }
}

void BM_CascadedThreeRules(benchmark::State &state)
{
    const QVariantList records = makeRecords();
    const QStringList rules = {QStringLiteral("margin-left:"), QStringLiteral("margin-right:"),
                               QStringLiteral("padding:")};
    for (auto _ : state) {
        auto values = cascadedClassRules(records, QStringLiteral("wanted"), rules, 3);
        benchmark::DoNotOptimize(values);
    }
}

BENCHMARK(BM_BarePassComparingNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CascadedThreeRules)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
