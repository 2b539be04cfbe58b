// An ID typed into the inspector reaching the page and coming back as the
// page's "change" post, beside an empty runJavaScript round trip. The edit
// should stay within twice the empty round trip. Each benchmark runs 1,000
// calls and reports the median and 99th percentile in microseconds.
//   build/bench/bench_inspectoridedit
#include "inspector/editorcall.h"
#include "platform/ui/webcanvasview.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <unistd.h>

using namespace zunds;

namespace {

WebCanvasView *g_view = nullptr;

template <typename Start> void runTimed(benchmark::State &state, Start start)
{
    std::vector<double> micros;
    micros.reserve(1000);
    for (auto _ : state) {
        QEventLoop loop;
        const auto begin = std::chrono::steady_clock::now();
        start(loop);
        loop.exec();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_EmptyRunJavaScript(benchmark::State &state)
{
    runTimed(state, [](QEventLoop &loop) {
        g_view->evaluate(QStringLiteral("0"), [&loop](const QVariant &) { loop.quit(); });
    });
}

// Timed from the call to the page's "change" post; the edit's later posts
// (the refreshed selection, the layer tree) are awaited untimed, so one
// edit's tail does not fall into the next one's time.
void BM_IDEditToChange(benchmark::State &state)
{
    std::vector<double> micros;
    micros.reserve(1000);
    std::chrono::steady_clock::time_point begin;
    QEventLoop *current = nullptr;
    auto connection = QObject::connect(g_view, &WebCanvasView::scriptMessageReceived,
                                       [&](const QString &name, const QVariant &body) {
                                           if (name == QLatin1String("document")
                                               && body.toString() == QLatin1String("change"))
                                               micros.push_back(std::chrono::duration<double, std::micro>(
                                                                    std::chrono::steady_clock::now() - begin)
                                                                    .count());
                                           else if (current && name == QLatin1String("populateLayerTree"))
                                               current->quit();
                                       });
    int next = 0;
    for (auto _ : state) {
        QEventLoop loop;
        current = &loop;
        begin = std::chrono::steady_clock::now();
        g_view->executeJS(EditorCall(QStringLiteral("sidebarFieldDataChanged"))
                              .attribute(QStringLiteral("id"))
                              .text(QStringLiteral("heading-%1").arg(next++))
                              .script());
        loop.exec();
    }
    QObject::disconnect(connection);
    std::sort(micros.begin(), micros.end());
    if (micros.empty())
        return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

BENCHMARK(BM_EmptyRunJavaScript)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IDEditToChange)->Iterations(1000)->Unit(benchmark::kMicrosecond);

bool waitFor(const std::function<bool()> &done)
{
    for (int i = 0; i < 3000 && !done(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && ::getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    WebCanvasView view;
    view.resize(1200, 800);
    view.setProjectID(QStringLiteral("BENCH002"));
    g_view = &view;
    {
        QEventLoop loop;
        QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        view.loadEditorPage();
        loop.exec();
    }
    // One page with one selected heading.
    view.executeJS(QStringLiteral(
        "(function(){ var page = document.createElement('div'); page.className = 'page active-page';"
        " page.id = 'pc-1'; var zund = document.createElement('section'); zund.className = 'zund';"
        " var h = document.createElement('h2'); h.id = 'heading'; h.textContent = 'Hello';"
        " zund.appendChild(h); page.appendChild(zund); document.getElementById('doc-root').appendChild(page);"
        " Zunds.selection.select(h); window.__benchReady = true; })();"));
    bool ready = false;
    if (!waitFor([&] {
            view.evaluate(QStringLiteral("window.__benchReady === true"),
                          [&ready](const QVariant &v) { ready = v.toBool(); });
            return ready;
        }))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
