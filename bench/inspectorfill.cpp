// The inspector's headless fill of one canvas selection beside a bare JSON
// parse of the same "objectData" body. The fill should stay within five times
// the parse.
//   build/bench/bench_inspectorfill
#include "inspector/selection.h"
#include "inspector/sidebarmodel.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

// A heading as the editor page describes it.
const QString kBody = QStringLiteral(
    R"({"type":"Header 2","selection-count":1,"selection-match":true,"additional":{"objMenu":"3"},)"
    R"("id":"hero","classes":"title big text-center","styleAutoClass":"title","alignment":2,)"
    R"("margin":{"top":0,"bottom":0,"left":0,"right":0},"padding":{"top":0,"bottom":0,"left":0,"right":0},)"
    R"("size":{"width":0,"height":0},"animation":{"style":"undefined","hover":"undefined"},"note":"",)"
    R"("scrollFX":{},"customAttr":[],"interaction":{"type":"none"},"global":false,)"
    R"("global-component":{"id":""},"isMenuManagerItem":false,"bootstrapTheme":"","parent":"div",)"
    R"("excludeFromExport":false,"lastEditedClass":"","tagName":"h2","elementID":"e12","zundID":"z3",)"
    R"("text":"Welcome to the site","pageID":"1",)"
    R"("visibility":{"desktop":true,"tablet":true,"mobile":true,"mobileSmall":true,"inital":true}})");

void BM_BareParse(benchmark::State &state)
{
    const QByteArray bytes = kBody.toUtf8();
    for (auto _ : state) {
        QVariantMap map = QJsonDocument::fromJson(bytes).toVariant().toMap();
        benchmark::DoNotOptimize(map);
    }
}

void BM_HeadlessFill(benchmark::State &state)
{
    SidebarModel model;
    model.setEnvironment([] { return SidebarEnvironment{}; });
    // Alternate two selections so every fill changes the tab and the tokens.
    const QString other = QString(kBody)
                              .replace(QStringLiteral("\"Header 2\""), QStringLiteral("\"Paragraph\""))
                              .replace(QStringLiteral("\"objMenu\":\"3\""), QStringLiteral("\"objMenu\":\"4\""));
    bool flip = false;
    for (auto _ : state) {
        model.setSidebarData(parseSelectionBody(flip ? other : kBody));
        flip = !flip;
        benchmark::DoNotOptimize(model.title());
    }
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessFill)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
