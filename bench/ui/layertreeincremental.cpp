// One edit on a page of 3,200 elements (200 sections of 16 rows), with the
// outline open on every row and painted after the edit: the tree takes the
// edit in place (the page's small message, checked against its signature),
// beside refilling the whole tree from the page's new description and
// opening and painting it again, which is what every edit used to cost.
// Edits: a class changed, an element deleted, an element nudged down, a
// section duplicated.
// Goal: each in-place edit at most a tenth of its refill, side by side here.
//   build/bench/bench_layertreeincremental
#include "canvas/layertree/layerbuilder.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/ui/layertreeview.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

#include <functional>

using namespace zunds;

namespace {

QJsonObject benchElement(const QString &type, const QString &id, const QString &zundID, int index, bool last,
                         const QString &classes = QStringLiteral("col-md-3"), const QJsonArray &children = {})
{
    const bool zund = type == u"Zund";
    return QJsonObject{{"type", type},
                       {"tag", zund ? QStringLiteral("Zund") : type.toLower()},
                       {"zundID", zundID},
                       {"elementID", id},
                       {"feskID", ""},
                       {"customClasses", classes},
                       {"isGlobal", "0"},
                       {"parentStored", zund ? "0" : "1"},
                       {"childIndex", QString::number(index)},
                       {"isLocked", "0"},
                       {"isHidden", "0"},
                       {"isExcluded", "0"},
                       {"inZundGroup", "0"},
                       {"layerColor", ""},
                       {"customLayerName", ""},
                       {"isLastChild", last ? "1" : "0"},
                       {"isContainer", children.isEmpty() ? "0" : "1"},
                       {"groupID", ""},
                       {"children", children}};
}

// How a section of the page differs after the edit.
struct SectionEdit
{
    QString classOfFirstLeaf; // the first paragraph's classes
    bool firstLeafRemoved = false;
    bool firstTwoLeavesSwapped = false;
};

QJsonObject benchSection(const QString &id, int index, const SectionEdit &edit = {})
{
    QJsonArray rows;
    for (int r = 0; r < 3; ++r) {
        QList<int> order{0, 1, 2, 3};
        if (r == 0 && edit.firstLeafRemoved)
            order.removeFirst();
        if (r == 0 && edit.firstTwoLeavesSwapped)
            order.swapItemsAt(0, 1);
        QJsonArray leaves;
        for (int k = 0; k < order.size(); ++k) {
            const int l = order.at(k);
            const QString classes = r == 0 && l == 0 && !edit.classOfFirstLeaf.isEmpty()
                                        ? edit.classOfFirstLeaf
                                        : QStringLiteral("col-md-3");
            leaves.append(benchElement("p", QStringLiteral("%1-p%2-%3").arg(id).arg(r).arg(l), id, k,
                                       k == order.size() - 1, classes));
        }
        rows.append(benchElement("Row", QStringLiteral("%1-r%2").arg(id).arg(r), id, r, r == 2,
                                 QStringLiteral("row"), leaves));
    }
    return benchElement("Zund", id, id, index, false, QStringLiteral("zund"), rows);
}

QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The page's description: section 100 edited, a copy after it when asked.
QString benchBody(const SectionEdit &edit = {}, bool copy = false)
{
    QStringList pieces;
    int index = 0;
    for (int s = 0; s < 200; ++s) {
        pieces << json(benchSection(QStringLiteral("s%1").arg(s), index++, s == 100 ? edit : SectionEdit()));
        if (copy && s == 100)
            pieces << json(benchSection("copy", index++));
    }
    return pieces.join(QStringLiteral("/**/"));
}

double signatureOf(const QString &body)
{
    return double(layerTreeSignature(LayerTreeBuilder::fill(body)));
}

// One edit: the page's description after it, and the message the page sends
// in its place.
struct BenchEdit
{
    QString after;
    QString operation; // the tree's handler of the message
    QString message;
};

BenchEdit classEdit()
{
    BenchEdit e;
    e.after = benchBody({QStringLiteral("col-md-3 lead")});
    e.operation = QStringLiteral("updateLayerAttributeWithoutSelection");
    const QJsonObject locator{{"zundID", "s100"}, {"inGroup", "0"}, {"index", "0,0"}};
    e.message = json({{"treeIndex", QJsonArray{locator}},
                      {"type", "class"},
                      {"name", "p"},
                      {"value", "col-md-3 lead"},
                      {"signature", signatureOf(e.after)}});
    return e;
}

BenchEdit deleteEdit()
{
    BenchEdit e;
    SectionEdit edit;
    edit.firstLeafRemoved = true;
    e.after = benchBody(edit);
    e.operation = QStringLiteral("deleteLayer");
    e.message = json({{"path", QJsonArray{100, 0, 0}}, {"signature", signatureOf(e.after)}});
    return e;
}

BenchEdit nudgeEdit()
{
    BenchEdit e;
    SectionEdit edit;
    edit.firstTwoLeavesSwapped = true;
    e.after = benchBody(edit);
    e.operation = QStringLiteral("moveLayer");
    e.message = json({{"from", QJsonArray{100, 0, 0}},
                      {"to", QJsonArray{100, 0, 1}},
                      {"signature", signatureOf(e.after)}});
    return e;
}

BenchEdit duplicateEdit()
{
    BenchEdit e;
    e.after = benchBody({}, true);
    e.operation = QStringLiteral("duplicateLayer");
    const QJsonObject copy{{"path", QJsonArray{101}}, {"layer", benchSection("copy", 101)}};
    e.message = json({{"type", "zund"},
                      {"zundID", "copy"},
                      {"copies", QJsonArray{copy}},
                      {"signature", signatureOf(e.after)}});
    return e;
}

const QString &beforeBody()
{
    static const QString body = benchBody();
    return body;
}

void apply(LayerTreeController &tree, const BenchEdit &edit)
{
    if (edit.operation == u"updateLayerAttributeWithoutSelection")
        tree.updateLayerAttributeWithoutSelection(edit.message);
    else if (edit.operation == u"deleteLayer")
        tree.deleteLayer(edit.message);
    else if (edit.operation == u"moveLayer")
        tree.moveLayer(edit.message);
    else
        tree.duplicateLayer(edit.message);
}

// The outline as the window shows it: every row open, painted.
struct BenchOutline
{
    int refills = 0;
    LayerTreeController tree;
    layerTreeOutlineView view{tree};

    BenchOutline() : tree(host())
    {
        view.resize(300, 900);
        view.show();
    }
    LayerTreeController::Host host()
    {
        LayerTreeController::Host h;
        h.executeJS = [this](const QString &script) { refills += script.startsWith(u"populateLayerTree"); };
        return h;
    }
    void fill(const QString &body)
    {
        tree.populateLayerTree(body);
        view.expandAll();
    }
    void paint()
    {
        // The rows around the edit are the ones on screen.
        view.scrollTo(tree.model().indexForPath({100, 0, 0}), QAbstractItemView::PositionAtTop);
        view.viewport()->repaint();
    }
};

void runInPlace(benchmark::State &state, const BenchEdit &edit)
{
    BenchOutline outline;
    for (auto _ : state) {
        state.PauseTiming();
        outline.fill(beforeBody());
        outline.paint();
        state.ResumeTiming();
        apply(outline.tree, edit);
        outline.paint();
    }
    if (outline.refills > 0)
        state.SkipWithError("the tree disagreed with the page");
}

void runByRefill(benchmark::State &state, const BenchEdit &edit)
{
    BenchOutline outline;
    for (auto _ : state) {
        state.PauseTiming();
        outline.fill(beforeBody());
        outline.paint();
        state.ResumeTiming();
        outline.fill(edit.after);
        outline.paint();
    }
}

// Each edit in place beside its refill, registered side by side.
void registerEdits()
{
    const std::pair<const char *, BenchEdit (*)()> edits[] = {
        {"Class", classEdit}, {"Delete", deleteEdit}, {"Nudge", nudgeEdit}, {"Duplicate", duplicateEdit}};
    for (const auto &[name, make] : edits) {
        benchmark::RegisterBenchmark((std::string("BM_") + name + "InPlace").c_str(),
                                     [make = make](benchmark::State &state) { runInPlace(state, make()); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_") + name + "ByFullRefill").c_str(),
                                     [make = make](benchmark::State &state) { runByRefill(state, make()); })
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerEdits();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
