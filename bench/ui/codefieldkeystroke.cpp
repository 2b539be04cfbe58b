// A key typed into the code field (a real key event into the editor view)
// reaching the field's native copy of the text, beside an empty
// runJavaScript round trip to the same page and the same change made by a
// script in the page, and a bare post from the page (the road every change
// takes back). The keystroke should stay within twice the empty round trip. Each benchmark runs 1,000 calls and
// reports the median and 99th percentile in microseconds.
//   build/bench/bench_codefieldkeystroke
#include "webbench.h"

#include "code/editor/ui/codetextfield.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <functional>

using namespace zunds;

namespace {

CodeTextField *g_field = nullptr;

QWidget *keys()
{
    QWidget *proxy = g_field->webView()->focusProxy();
    return proxy ? proxy : g_field->webView();
}

void BM_EmptyRunJavaScript(benchmark::State &state)
{
    bench::runTimed(state, [](QEventLoop &loop) {
        g_field->webView()->page()->runJavaScript(QStringLiteral("0"), [&loop](const QVariant &) { loop.quit(); });
    });
}

// Times each iteration from `start()` until the field emits `signal`.
template <typename Signal> void timeUntil(benchmark::State &state, Signal signal, const std::function<void()> &start)
{
    QEventLoop *current = nullptr;
    auto connection = QObject::connect(g_field, signal, [&] {
        if (current)
            current->quit();
    });
    bench::runTimed(state, [&](QEventLoop &loop) {
        current = &loop;
        start();
    });
    QObject::disconnect(connection);
}

// From the key press to the native copy holding the typed character.
void BM_KeystrokeToNativeMirror(benchmark::State &state)
{
    timeUntil(state, &CodeTextField::textEdited, [] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(keys(), &press);
        QCoreApplication::sendEvent(keys(), &release);
    });
    state.counters["text_length"] = double(g_field->text().size());
}

// The same change made by a script in the page (no key input on the way):
// from the call to the native copy holding it.
void BM_ScriptEditToNativeMirror(benchmark::State &state)
{
    timeUntil(state, &CodeTextField::textEdited, [] {
        const qsizetype at = g_field->text().size();
        g_field->runScript(QStringLiteral("zundsCodeEditor.insertAt(%1, \"b\", %2)").arg(at).arg(at + 1));
    });
}

// A bare post from the page's script to the field (the path every change
// takes back): from the call to its arrival.
void BM_PagePostToNative(benchmark::State &state)
{
    int n = 0;
    timeUntil(state, &CodeTextField::selectionMoved, [&n] {
        g_field->runScript(QStringLiteral("window.webkit.messageHandlers.codeEditor.postMessage("
                                          "{type: 'selection', anchor: %1, head: %1})").arg(++n % 2));
    });
}

// The page's own share of a script edit: the editor's dispatch (state and
// view update and the post back), timed in the page.
void BM_ScriptEditDispatchInPage(benchmark::State &state)
{
    double total = 0;
    bench::runTimed(state, [&total](QEventLoop &loop) {
        const qsizetype at = g_field->text().size();
        g_field->webView()->page()->runJavaScript(
            QStringLiteral("(function(){const t=performance.now();zundsCodeEditor.insertAt(%1, \"c\", %2);"
                           "return performance.now()-t;})()")
                .arg(at)
                .arg(at + 1),
            [&loop, &total](const QVariant &ms) {
                total += ms.toDouble();
                loop.quit();
            });
    });
    state.counters["in_page_us"] = 1000.0 * total / double(state.iterations());
}

BENCHMARK(BM_EmptyRunJavaScript)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagePostToNative)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptEditToNativeMirror)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptEditDispatchInPage)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeToNativeMirror)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    CodeTextField field;
    field.resize(800, 600);
    field.show();
    QApplication::setActiveWindow(&field);
    g_field = &field;
    // A page of markup to type into, the caret at its end.
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("<div class=\"row-%1\"><a href=\"page-%1.html\">Link %1</a></div>\n").arg(i);
    if (!bench::waitFor([&] { return field.isReady() && field.webView()->focusProxy(); }))
        return 1;
    field.setText(text);
    keys()->setFocus();
    if (!bench::waitFor([&] { return field.textInPage() && field.textHasFocus(); }))
        return 1;
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(keys(), &end);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
