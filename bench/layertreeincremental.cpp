// One duplicated section on a 200-section page (16 rows each): the tree
// takes the copy's row in place (with the shape check against the page's
// signature), beside refilling the whole tree from the page's new
// description, which is what every edit used to cost.
// Goal: the in-place edit at most a tenth of the refill.
//   build/bench/bench_layertreeincremental
#include "benchmain.h"
#include "canvas/layertree/layerbuilder.h"
#include "canvas/layertree/layertreecontroller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

QJsonObject benchElement(const QString &type, const QString &id, const QString &zundID, int index, bool last,
                         const QJsonArray &children = {})
{
    // The type alone decides two fields: a section keeps the tag "Zund" and has parentStored "0",
    // while other elements get a lowercase tag and "1".
    const bool zund = type == u"Zund";
    return QJsonObject{{"type", type},          {"tag", zund ? QStringLiteral("Zund") : type.toLower()},
                       {"zundID", zundID},      {"elementID", id},
                       {"feskID", ""},          {"customClasses", "col-md-3"},
                       {"isGlobal", "0"},       {"parentStored", zund ? "0" : "1"},
                       {"childIndex", QString::number(index)}, {"isLocked", "0"},
                       {"isHidden", "0"},       {"isExcluded", "0"},
                       {"inZundGroup", "0"},    {"layerColor", ""},
                       {"customLayerName", ""}, {"isLastChild", last ? "1" : "0"},
                       {"isContainer", children.isEmpty() ? "0" : "1"},
                       {"groupID", ""},         {"children", children}};
}

// The id prefixes everything below it, so the section "copy" holds rows such as copy-r0 and leaves
// such as copy-p0-3, and ids stay unique across the page. One section, 3 rows and 12 leaves make
// the 16 tree rows.
QJsonObject benchSection(const QString &id, int index)
{
    QJsonArray rows;
    for (int r = 0; r < 3; ++r) {
        QJsonArray leaves;
        for (int l = 0; l < 4; ++l)
            leaves.append(benchElement("p", QStringLiteral("%1-p%2-%3").arg(id).arg(r).arg(l), id, l, l == 3));
        rows.append(benchElement("Row", QStringLiteral("%1-r%2").arg(id).arg(r), id, r, r == 2, leaves));
    }
    return benchElement("Zund", id, id, index, false, rows);
}

QString benchBody(int sections, int copyAfter)
{
    QStringList pieces;
    // The index is counted apart from s because a copy takes a place of its own: with copyAfter 99
    // the copy gets 100 and section s100 moves to 101.
    int index = 0;
    for (int s = 0; s < sections; ++s) {
        pieces << QString::fromUtf8(QJsonDocument(benchSection(QStringLiteral("s%1").arg(s), index++)).toJson(QJsonDocument::Compact));
        // A copyAfter of -1 matches no section, which gives the page without a copy.
        if (s == copyAfter)
            pieces << QString::fromUtf8(QJsonDocument(benchSection("copy", index++)).toJson(QJsonDocument::Compact));
    }
    return pieces.join(QStringLiteral("/**/"));
}

struct BenchPage
{
    // Member initialisers run in order before the constructor body, so the page's text is ready
    // when the message is made from it.
    QString before = benchBody(200, -1);
    QString after = benchBody(200, 99);
    QString message;

    BenchPage()
    {
        // The signature is that of the page after the copy, since this is the shape the tree
        // should have once the row is in.
        const quint32 signature = layerTreeSignature(LayerTreeBuilder::fill(after));
        // Path 100 and index 100 must agree with where benchBody puts the copy for copyAfter 99,
        // right behind s99. If they differ, the tree and the signature describe different pages.
        const QJsonObject copy{{"path", QJsonArray{100}}, {"layer", benchSection("copy", 100)}};
        // A double holds every 32-bit unsigned value exactly, whereas a signed int could not hold
        // those above 2147483647.
        message = QString::fromUtf8(QJsonDocument(QJsonObject{{"type", "zund"},
                                                              {"zundID", "copy"},
                                                              {"copies", QJsonArray{copy}},
                                                              {"signature", double(signature)}})
                                        .toJson(QJsonDocument::Compact));
    }
};

const BenchPage &benchPage()
{
    static const BenchPage page;
    return page;
}

void BM_DuplicateInPlace(benchmark::State &state)
{
    const BenchPage &page = benchPage();
    int refills = 0;
    LayerTreeController::Host host;
    // Counts the scripts that ask the page for a whole description, adding 1 for a match and 0
    // otherwise. The counter is captured by reference, so it must be declared before the tree and
    // outlive it.
    host.executeJS = [&refills](const QString &script) { refills += script.startsWith(u"populateLayerTree"); };
    LayerTreeController tree(host);
    for (auto _ : state) {
        // Each round has to start from the page without the copy, or the second one would
        // duplicate into a tree that already holds it. The reset is a full fill, so it is kept off
        // the clock.
        state.PauseTiming();
        tree.populateLayerTree(page.before);
        state.ResumeTiming();
        tree.duplicateLayer(page.message);
    }
    // A single request for a refill fails the run, because the time would then not be that of an
    // edit in place.
    if (refills > 0)
        state.SkipWithError("the tree disagreed with the page");
}

void BM_DuplicateByFullRefill(benchmark::State &state)
{
    const BenchPage &page = benchPage();
    LayerTreeController tree{LayerTreeController::Host()};
    for (auto _ : state) {
        state.PauseTiming();
        // The same untimed reset as in BM_DuplicateInPlace, so both edits start from an equal
        // tree.
        tree.populateLayerTree(page.before);
        state.ResumeTiming();
        tree.populateLayerTree(page.after);
    }
}

BENCHMARK(BM_DuplicateInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DuplicateByFullRefill)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
