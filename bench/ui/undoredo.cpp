// Undo and redo of page markup steps (the page and both global areas, 50 KB
// each) in the real editor page, beside the same area scripts run directly
// with executeJS. Each benchmark applies 1,000 steps and waits for the page
// after each; the history should stay within 1.15 times the direct scripts.
//   build/bench/bench_undoredo
#include "canvas/undo/canvasundo.h"
#include "canvas/undo/undopayloads.h"
#include "platform/ui/webcanvasview.h"
#include "webbench.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

WebCanvasView *g_view = nullptr;
CanvasUndo *g_undo = nullptr;
QStringList *g_recorded = nullptr; // scripts the history ran, when recording

// About 50 KB of section markup, marked so the two snapshots differ.
QString area(const QString &mark)
{
    QString markup;
    for (int i = 0; markup.size() < 50 * 1024; ++i)
        markup += QStringLiteral("<div class=\"zund\" id=\"zund-%1\"><div class=\"container\"><div class=\"row\">"
                                 "<div class=\"col-md-6\"><h2>%2 heading %1</h2><p class=\"lead\">Text "
                                 "\"quoted\" &amp; 'single' — naïve ✓ %1</p></div></div></div></div>")
                      .arg(i)
                      .arg(mark);
    return markup;
}

// Waits until the page has run everything sent before.
void waitForPage()
{
    QEventLoop loop;
    g_view->evaluate(QStringLiteral("0"), [&loop](const QVariant &) { loop.quit(); });
    loop.exec();
}

void BM_UndoRedoPageMarkup(benchmark::State &state)
{
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            g_undo->undo();
        else
            g_undo->redo();
        undo = !undo;
        waitForPage();
    }
}

void BM_SameScriptsDirectly(benchmark::State &state, const QStringList &undoScripts, const QStringList &redoScripts)
{
    bool undo = true;
    for (auto _ : state) {
        for (const QString &script : undo ? undoScripts : redoScripts)
            g_view->executeJS(script);
        undo = !undo;
        waitForPage();
    }
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    WebCanvasView view;
    view.resize(1200, 800);
    g_view = &view;
    {
        QEventLoop loop;
        QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        view.loadEditorPage();
        loop.exec();
    }

    CanvasUndo::Host host;
    host.activeProjectID = [] { return QStringLiteral("BENCH001"); };
    host.executeJS = [](const QString &script) {
        if (g_recorded)
            *g_recorded << script;
        g_view->executeJS(script);
    };
    CanvasUndo undo(host);
    g_undo = &undo;
    undo.setNewUndoManager(QStringLiteral("1"));

    const QString nav = area(QStringLiteral("nav")), page = area(QStringLiteral("page")),
                  footer = area(QStringLiteral("footer"));
    const QString after = QStringLiteral(" after");
    view.executeJS(QStringLiteral("setUndoArea('doc-root', '<div id=\"pc-nav\" class=\"global-area\"></div>"
                                  "<div id=\"pc-1\" class=\"page active-page\"></div>"
                                  "<div id=\"pc-footer\" class=\"global-area\"></div>');"));
    undo.createUndoState(QStringList{nav, page, footer, QStringLiteral("Edit"), nav + after, page + after,
                                     footer + after}
                             .join(QStringView(kUndoSeparator)));

    // The scripts one undo and one redo run, for the direct comparison.
    QStringList undoScripts, redoScripts;
    g_recorded = &undoScripts;
    undo.undo();
    g_recorded = &redoScripts;
    undo.redo();
    g_recorded = nullptr;
    waitForPage();

    benchmark::RegisterBenchmark("BM_UndoRedoPageMarkup", BM_UndoRedoPageMarkup)
        ->Iterations(1000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SameScriptsDirectly", BM_SameScriptsDirectly, undoScripts, redoScripts)
        ->Iterations(1000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
