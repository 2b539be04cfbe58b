// Building the canvas context menu's items for every element kind, beside a
// bare parse of the same selection JSON the page posts with it. The selection
// is parsed once when the page posts it; the menu is built from the parsed
// dictionary on each right click and should stay within twice the parse.
//   build/bench/bench_contextmenu
#include "canvas/contextmenu/contextmenu.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

const char *const kContexts[] = {
    "zund",          "p-fesk",        "h-fesk",        "multi-select p-fesk", "button-fesk",
    "link-fesk",     "img-fesk",      "row-fesk",      "column-fesk",         "input-fesk",
    "textarea-fesk", "nav-menu-fesk", "divider-fesk",  "div-fesk",            "svg-icon-fesk",
    "icon-fesk",     "video-fesk",    "code-widget-fesk",
};

// A selection as the page reports it: the element's values, its parents and
// its classes.
QByteArray selectionJson()
{
    return QByteArrayLiteral(
        R"({"tag":"P","id":"text-1","classes":"text-center lead box other","alignment":"center",)"
        R"("global":"0","excludeFromExport":"0","path":"img/photo.png","swatch":"3",)"
        R"("parent":["Row","Column","Container","Zund"],)"
        R"("additional":{"textAlign":"center","size":"lg","outline":"0","block":"1","required":"1",)"
        R"("type":"email","target":"_blank","gridColumns":"3","gridGap":"2","rounded":"1",)"
        R"("shadow":"sm","display":"flex","fontWeight":"bold","lineHeight":"2"}})");
}

void BM_ParseSelectionJson(benchmark::State &state)
{
    const QByteArray json = selectionJson();
    for (auto _ : state) {
        for (const char *context : kContexts) {
            (void)context;
            QVariantMap selection = QJsonDocument::fromJson(json).object().toVariantMap();
            benchmark::DoNotOptimize(selection);
        }
    }
}

void BM_BuildMenuItemsForEveryKind(benchmark::State &state)
{
    const QByteArray json = selectionJson();
    ContextMenuFacts facts;
    facts.projectCMS = QStringLiteral("static");
    facts.selection = QJsonDocument::fromJson(json).object().toVariantMap();
    for (auto _ : state) {
        for (const char *context : kContexts) {
            QString imagePath;
            ContextMenuItems items = getMenuItemArray(QLatin1String(context), facts, &imagePath);
            benchmark::DoNotOptimize(items);
        }
    }
}

BENCHMARK(BM_ParseSelectionJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMenuItemsForEveryKind)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
