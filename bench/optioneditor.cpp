// The option-select editor: 1,000 undo and redo steps through its history
// beside the same edits applied directly to the list. Both send every edit
// as an editor call; the history should stay within twice the direct edits.
//   build/bench/bench_optioneditor
#include "benchmain.h"

#include "inspector/optioneditor/optionselectlist.h"

#include <QUndoStack>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

const QString kOptionBody = QStringLiteral(
    R"({"title":"Small","value":"s"}/**,**/{"title":"Medium","value":"m"}/**,**/{"title":"Large","value":"l"}/**,**/)"
    R"({"title":"Extra","value":"xl"}/**,**/{"title":"Huge","value":"xxl"})");

constexpr int kSteps = 1000;

// The scripts go somewhere, as they do to the canvas.
void countScripts(OptionSelectList &list, qsizetype &sent)
{
    QObject::connect(&list, &OptionSelectList::sendScript, &list, [&sent](const QString &s) { sent += s.size(); });
}

void BM_OptionHistoryUndoRedo(benchmark::State &state)
{
    OptionSelectList list;
    list.setUpSelectEditor(kOptionBody);
    qsizetype sent = 0;
    countScripts(list, sent);
    // One move, one add and one removal in the history, undone and redone in turn.
    list.dropRow(0, 3);
    list.setSelectedRow(1);
    list.triggerAddSelectItem();
    list.setSelectedRow(3);
    list.triggerRemoveSelectItem();
    QUndoStack *undo = list.undoStack();
    for (auto _ : state) {
        for (int i = 0; i < kSteps / 6; ++i) {
            undo->undo();
            undo->undo();
            undo->undo();
            undo->redo();
            undo->redo();
            undo->redo();
        }
        benchmark::DoNotOptimize(sent);
    }
    state.SetItemsProcessed(state.iterations() * (kSteps / 6) * 6);
}

void BM_OptionDirectEdits(benchmark::State &state)
{
    OptionSelectList list;
    list.setUpSelectEditor(kOptionBody);
    qsizetype sent = 0;
    countScripts(list, sent);
    list.moveItem(0, 2);
    list.insertItem(2, OptionSelectList::newOptionItem());
    const OptionItem removed = list.items().at(3);
    list.removeItemAt(3);
    for (auto _ : state) {
        for (int i = 0; i < kSteps / 6; ++i) {
            list.insertItem(3, removed);
            list.removeItemAt(2);
            list.moveItem(2, 0);
            list.moveItem(0, 2);
            list.insertItem(2, OptionSelectList::newOptionItem());
            list.removeItemAt(3);
        }
        benchmark::DoNotOptimize(sent);
    }
    state.SetItemsProcessed(state.iterations() * (kSteps / 6) * 6);
}

} // namespace

BENCHMARK(BM_OptionHistoryUndoRedo);
BENCHMARK(BM_OptionDirectEdits);

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
