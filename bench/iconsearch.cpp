// The icon search over 5,000 icons beside a bare case-insensitive substring
// filter of the same names: the search (keywords and names, sorted and
// placed) should cost at most three times the filter. The search texts of a
// set are taken once when the set is shown (indexShownSet); every keystroke
// then runs one search.
//   build/bench/bench_iconsearch --benchmark_min_time=1
#include "fonts/icons/iconlibrary.h"

#include <benchmark/benchmark.h>

namespace {

QVariantList makeIconRecords(int count)
{
    static const char *words[] = {"arrow", "star",  "heart", "cart",  "user",   "home",  "bell",  "camera",
                                  "cloud", "chart", "lock",  "phone", "search", "share", "trash", "video"};
    QVariantList records;
    for (int i = 0; i < count; ++i) {
        const char *word = words[i % 16];
        records << QVariantMap{{"id", QString::number(i)},
                               {"name", QStringLiteral("%1 %2").arg(QLatin1String(word)).arg(i)},
                               {"keywords", QStringLiteral("%1,%2,outline").arg(QLatin1String(words[(i * 7) % 16]),
                                                                                 QLatin1String(words[(i * 3) % 16]))},
                               {"icon-name", QStringLiteral("icon-%1.svg").arg(i)},
                               {"set-id", QString()},
                               {"core-icon", 0},
                               {"multi-color", "0"}};
    }
    return records;
}

const QStringList kIconSearchTexts = {QStringLiteral("Ca"), QStringLiteral("star 12"), QStringLiteral("zebra"),
                                      QStringLiteral("SHARE")};

void iconSearch(benchmark::State &state)
{
    const QVariantList records = makeIconRecords(5000);
    const zunds::icons::IconSearchIndex index(records);
    for (auto _ : state)
        for (const QString &text : kIconSearchTexts)
            benchmark::DoNotOptimize(zunds::icons::iconSearchOrder(index, text));
}
BENCHMARK(iconSearch)->Unit(benchmark::kMicrosecond);

void bareNameFilter(benchmark::State &state)
{
    const QVariantList records = makeIconRecords(5000);
    QStringList names;
    for (const QVariant &record : records)
        names << record.toMap().value(QStringLiteral("name")).toString();
    for (auto _ : state) {
        for (const QString &text : kIconSearchTexts) {
            QList<int> hits;
            for (int i = 0; i < names.size(); ++i)
                if (names.at(i).contains(text, Qt::CaseInsensitive))
                    hits << i;
            benchmark::DoNotOptimize(hits);
        }
    }
}
BENCHMARK(bareNameFilter)->Unit(benchmark::kMicrosecond);

// Taking the search texts of a shown set, once per set shown.
void indexShownSet(benchmark::State &state)
{
    const QVariantList records = makeIconRecords(5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(zunds::icons::IconSearchIndex(records));
}
BENCHMARK(indexShownSet)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
