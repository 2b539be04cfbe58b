// The class manager on 5,000 classes: deleting 1,000 of them against a bare
// one-pass removal of the same records (goal: at most 3x), and pasting 200
// classes into the 5,000 against a bare append (at most 3x). The counts
// through the real page are measured in bench/ui/classusage.cpp.
//   build/bench/bench_classmanager --benchmark_min_time=0.5
#include "classes/classclipboard.h"
#include "classes/classcontainers.h"
#include "classes/classmanager.h"
#include "classes/classstore.h"
#include "silentclasshost.h"

#include <benchmark/benchmark.h>

#include <QSet>

namespace {

using namespace zunds;

using bench::SilentHost;

// Times bulk deletion and pasting in a class store filled from generated CSS, beside bare list
// operations and separate parts of the same work. Each generated class has a base rule and a hover
// rule, so 5,000 classes make 10,000 rules. Benchmarks that remove or add classes rebuild the host
// and store in every iteration with the timer paused, because a second pass would otherwise meet
// an already changed store. The bare versions edit the host's records directly.
QString classes(int count, const QString &prefix)
{
    QString css;
    for (int i = 0; i < count; ++i)
        css += QStringLiteral(".%1%2{width:%2px;margin:0 auto;}.%1%2:hover{color:#333;}").arg(prefix).arg(i);
    return css;
}

void BM_DeleteThousandOfFiveThousand(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SilentHost host;
        ClassStore store(host);
        store.generateClassDataArray({classes(5000, QStringLiteral("c")), {}, {}, {}});
        ClassManager manager(store, {});
        // Every fifth row from 0 to 4995, which makes 1,000 rows spread over the whole list rather
        // than one block.
        QList<int> rows;
        for (int i = 0; i < 5000; i += 5)
            rows.append(i);
        state.ResumeTiming();
        benchmark::DoNotOptimize(manager.removeRows(rows));
    }
}
BENCHMARK(BM_DeleteThousandOfFiveThousand)->Unit(benchmark::kMillisecond);

// The store's one-pass removal alone, without the canvas push that follows.
void BM_StoreBulkDelete(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SilentHost host;
        ClassStore store(host);
        store.generateClassDataArray({classes(5000, QStringLiteral("c")), {}, {}, {}});
        // The same selection as the row benchmark, given by name and without the leading dot.
        QStringList names;
        for (int i = 0; i < 5000; i += 5)
            names.append(QStringLiteral("c%1").arg(i));
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.bulkDeleteClasses(names));
    }
}
BENCHMARK(BM_StoreBulkDelete)->Unit(benchmark::kMillisecond);

// Parts of a bulk delete: the name list read and written back.
void BM_ClassNameListRoundTrip(benchmark::State &state)
{
    SilentHost host;
    ClassStore store(host);
    store.generateClassDataArray({classes(5000, QStringLiteral("c")), {}, {}, {}});
    // One store serves every iteration, since writing back the names just read leaves the list's
    // content as it was.
    for (auto _ : state) {
        const QStringList names = store.classNames();
        host.state.customClassNameArray = classNameListValue(names);
        benchmark::DoNotOptimize(names.size());
    }
}
BENCHMARK(BM_ClassNameListRoundTrip)->Unit(benchmark::kMillisecond);

void BM_BareRemoval(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SilentHost host;
        ClassStore store(host);
        store.generateClassDataArray({classes(5000, QStringLiteral("c")), {}, {}, {}});
        // Records are named by selector, so these entries carry the dot that the store's class
        // names lack. The set keeps each lookup cheap while the records are scanned once.
        QSet<QString> doomed;
        for (int i = 0; i < 5000; i += 5)
            doomed.insert(QStringLiteral(".c%1").arg(i));
        state.ResumeTiming();
        host.records.removeIf([&](const ClassRecord &r) {
            // Cutting at the colon lets a hover record follow its class: ".c5:hover" becomes ".c5"
            // and is removed, while ".c6:hover" stays.
            const qsizetype colon = r.name.indexOf(QLatin1Char(':'));
            return doomed.contains(colon < 0 ? r.name : r.name.left(colon));
        });
        benchmark::DoNotOptimize(host.records.size());
    }
}
BENCHMARK(BM_BareRemoval)->Unit(benchmark::kMillisecond);

// Builds the clipboard entries through a store of its own, with the prefix "p" so that the 200
// names cannot clash with the "c" classes they are pasted into.
QVariantList pasted()
{
    SilentHost host;
    ClassStore store(host);
    store.generateClassDataArray({classes(200, QStringLiteral("p")), {}, {}, {}});
    return classClipboardPayload(store, store.classNames()).value(QStringLiteral("classes")).toList();
}

void BM_PasteTwoHundredIntoFiveThousand(benchmark::State &state)
{
    // Made once, outside the timing. Cleaning runs inside the timed part below, so the result
    // covers the whole paste.
    const QVariantList entries = pasted();
    for (auto _ : state) {
        state.PauseTiming();
        SilentHost host;
        ClassStore store(host);
        store.generateClassDataArray({classes(5000, QStringLiteral("c")), {}, {}, {}});
        state.ResumeTiming();
        benchmark::DoNotOptimize(insertPastedClasses(store, cleanPastedClasses(entries)));
    }
}
BENCHMARK(BM_PasteTwoHundredIntoFiveThousand)->Unit(benchmark::kMillisecond);

// The paste's parts: reading the pasted records again, and the merge alone.
void BM_PasteCleanOnly(benchmark::State &state)
{
    const QVariantList entries = pasted();
    for (auto _ : state)
        benchmark::DoNotOptimize(cleanPastedClasses(entries));
}
BENCHMARK(BM_PasteCleanOnly)->Unit(benchmark::kMillisecond);

// Times the two refresh calls with no edit before them. BM_BareAppend ends with the same pair, so
// this shows how much of its time is not appending.
void BM_StoreRefreshAfterEdit(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SilentHost host;
        ClassStore store(host);
        store.generateClassDataArray({classes(5000, QStringLiteral("c")), {}, {}, {}});
        state.ResumeTiming();
        store.refreshClassNameArray();
        store.refreshClassDataInDoc(true);
    }
}
BENCHMARK(BM_StoreRefreshAfterEdit)->Unit(benchmark::kMillisecond);

void BM_BareAppend(benchmark::State &state)
{
    const QVariantList entries = pasted();
    for (auto _ : state) {
        state.PauseTiming();
        SilentHost host;
        ClassStore store(host);
        store.generateClassDataArray({classes(5000, QStringLiteral("c")), {}, {}, {}});
        state.ResumeTiming();
        // Each entry holds its records under "data", here a base and a hover record per class, so
        // about 400 are appended without cleaning or a check for existing names.
        for (const QVariant &e : entries)
            for (const QVariant &r : e.toMap().value(QStringLiteral("data")).toList()) {
                const QVariantMap m = r.toMap();
                host.records.append({m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("rules")).toString(),
                                     m.value(QStringLiteral("breakpoint")).toString()});
            }
        // The records were added behind the store's back, so the name list and the document are
        // brought up to date here, as part of the timed work.
        store.refreshClassNameArray();
        store.refreshClassDataInDoc(true);
        benchmark::DoNotOptimize(host.records.size());
    }
}
BENCHMARK(BM_BareAppend)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
