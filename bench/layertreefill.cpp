// Filling the layer tree from the body a 3,000-element page posts (40
// sections of 15 rows of 4 leaves), beside a bare QJsonDocument parse of the
// same pieces. Goal: the fill at most 3x the bare parse.
//   build/bench/bench_layertreefill
#include "benchmain.h"
#include "canvas/layertree/layerbuilder.h"
#include "model/layertreelayer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

// Flags go in as the strings "0" and "1", not as JSON booleans. isContainer follows from the
// children, so an element made without any is a leaf.
QJsonObject element(const QString &type, int id, bool last, const QJsonArray &children = {})
{
    return QJsonObject{{"type", type},          {"tag", type.toLower()}, {"zundID", "z"},
                       {"elementID", QStringLiteral("l%1").arg(id)},      {"feskID", ""},
                       {"customClasses", "col-md-3 text-center"},          {"isGlobal", "0"},
                       {"parentStored", "1"},   {"childIndex", "0"},     {"isLocked", "0"},
                       {"isHidden", "0"},       {"isExcluded", "0"},     {"inZundGroup", "0"},
                       {"layerColor", ""},      {"customLayerName", ""}, {"isLastChild", last ? "1" : "0"},
                       {"isContainer", children.isEmpty() ? "0" : "1"},  {"groupID", ""},
                       {"children", children}};
}

const QString &body()
{
    static const QString text = [] {
        QStringList pieces;
        // Ids are handed out in the order elements are made, children before their parent: the
        // first row's leaves are l1 to l4 and the row is l5. Fifteen such rows take 75 ids, so the
        // first section is l76 and the 40 sections make 3,040 elements.
        int id = 0;
        for (int s = 0; s < 40; ++s) {
            QJsonArray rows;
            for (int r = 0; r < 15; ++r) {
                QJsonArray leaves;
                for (int l = 0; l < 4; ++l)
                    leaves.append(element(QStringLiteral("p"), ++id, l == 3));
                rows.append(element(QStringLiteral("Row"), ++id, r == 14, leaves));
            }
            // Sections are all marked as not last, the fortieth included; only rows and leaves get
            // a true last flag.
            QJsonObject section = element(QStringLiteral("Zund"), ++id, false, rows);
            // element() lowercases the type to make the tag, giving "zund"; this insert overwrites
            // it with the capitalised form.
            section.insert("tag", "Zund");
            pieces << QString::fromUtf8(QJsonDocument(section).toJson(QJsonDocument::Compact));
        }
        // The separator must match the one BM_BareJsonParse splits on, and must not occur inside a
        // piece.
        return pieces.join(QStringLiteral("/**/"));
    }();
    return text;
}

void BM_LayerTreeFill(benchmark::State &state)
{
    const QString &text = body();
    // The title function is passed in, so the cost of making each title counts towards the fill.
    const auto title = [](const QString &type, const QString &id, const QString &classes) {
        return getLayerTreeTitle(type, id, classes, false, false);
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(LayerTreeBuilder::fill(text, title));
}

void BM_BareJsonParse(benchmark::State &state)
{
    const QString &text = body();
    for (auto _ : state) {
        int objects = 0;
        // Splitting and converting to UTF-8 are timed along with the parse. The count, 40 when
        // every piece parses to an object, gives the loop a result to keep.
        for (const QString &piece : text.split(QStringLiteral("/**/")))
            objects += QJsonDocument::fromJson(piece.toUtf8()).isObject() ? 1 : 0;
        benchmark::DoNotOptimize(objects);
    }
}

BENCHMARK(BM_LayerTreeFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
