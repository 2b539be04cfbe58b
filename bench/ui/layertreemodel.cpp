// Resetting the layer tree model with 3,000 rows and laying them out in the
// outline (all rows open), beside a bare QStandardItemModel of the same rows
// in a plain QTreeView. Goal: at most 1.5x the bare model.
//   build/bench/bench_layertreemodel
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/ui/layertreeview.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

// 40 sections of 15 rows of 4 leaves plus the rows and sections: 3,040 rows.
layerTreeLayerList makeLayers()
{
    layerTreeLayerList top;
    int id = 0;
    for (int s = 0; s < 40; ++s) {
        layerTreeLayer::Values v;
        v.name = v.tagName = QStringLiteral("Zund");
        // The counter runs on through the whole tree, depth first: the first section is l1, its
        // first row l2 with leaves l3 to l6, its second row l7, and the second section l77.
        v.elementID = QStringLiteral("l%1").arg(++id);
        auto section = layerTreeLayer::initWithName(v);
        for (int r = 0; r < 15; ++r) {
            v.name = v.tagName = QStringLiteral("Row");
            v.elementID = QStringLiteral("l%1").arg(++id);
            auto row = layerTreeLayer::initWithName(v);
            for (int l = 0; l < 4; ++l) {
                v.name = v.tagName = QStringLiteral("p");
                v.elementID = QStringLiteral("l%1").arg(++id);
                row->addChild(layerTreeLayer::initWithName(v));
            }
            section->addChild(row);
        }
        top.append(section);
    }
    return top;
}

// The layers are built once before the loop, so an iteration times the model taking them in, the
// rows being opened and the layout, but not makeLayers.
void BM_LayerTreeModelResetAndLayout(benchmark::State &state)
{
    const layerTreeLayerList layers = makeLayers();
    LayerTreeController controller({});
    layerTreeOutlineView view(controller);
    view.resize(300, 800);
    for (auto _ : state) {
        controller.populateLayerTreeOnUndo(layers);
        view.expandAll();
        // No event loop runs here, so the layout is asked for directly instead of being left to
        // the view's delayed one.
        view.doItemsLayout();
        benchmark::DoNotOptimize(view.indexAt(QPoint(10, 700)));
    }
}

void BM_BareStandardItemModel(benchmark::State &state)
{
    QStandardItemModel model;
    QTreeView view;
    view.setModel(&model);
    view.setUniformRowHeights(true);
    view.resize(300, 800);
    for (auto _ : state) {
        // clear() deletes the previous iteration's items, and the 3,040 new ones are created
        // inside the timed loop, whereas makeLayers runs before the other benchmark's loop.
        model.clear();
        int id = 0;
        for (int s = 0; s < 40; ++s) {
            auto *section = new QStandardItem(QStringLiteral("Zund l%1").arg(++id));
            for (int r = 0; r < 15; ++r) {
                auto *row = new QStandardItem(QStringLiteral("Row l%1").arg(++id));
                for (int l = 0; l < 4; ++l)
                    row->appendRow(new QStandardItem(QStringLiteral("P l%1").arg(++id)));
                section->appendRow(row);
            }
            // The section joins the model after its rows and leaves are attached, so the model
            // announces 40 insertions, not one for each of the 3,040 items.
            model.appendRow(section);
        }
        // Clearing the model drops the view's open rows, so they are opened anew each time;
        // otherwise only the 40 sections would be laid out.
        view.expandAll();
        view.doItemsLayout();
        benchmark::DoNotOptimize(view.indexAt(QPoint(10, 700)));
    }
}

BENCHMARK(BM_LayerTreeModelResetAndLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStandardItemModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
