// Preview mode with a current export: the workspace's first device shows the
// served page, against a bare web view loading the same index.html as a
// file. Both load the same site folder; the ratio should stay within 1.5.
#include "webbench.h"

#include "preview/server/previewserver.h"
#include "preview/workspace/ui/previewcanvas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>

using namespace zunds;

namespace {

QString g_site;
quint16 g_port = 0;

// Writes a page of 300 sections and a stylesheet of 400 rules, so c300 to c399 match nothing. Both
// files are flushed and closed when the function returns, so main has to call it before the server
// or a view reads them.
void writeBenchSite(const QString &root)
{
    QDir().mkpath(root + QStringLiteral("/css"));
    QFile css(root + QStringLiteral("/css/site.css"));
    css.open(QIODevice::WriteOnly);
    // For i = 1 the colour is #0003d1, which is 977 as six hex digits padded with zeros, and the
    // padding 1px. The largest product, 399 * 977 = 389823, stays under 0xffffff, and the padding
    // starts again at 0 with c40.
    for (int i = 0; i < 400; ++i)
        css.write(QStringLiteral(".c%1{color:#%2;padding:%3px}\n").arg(i).arg(i * 977 % 0xffffff, 6, 16, QLatin1Char('0')).arg(i % 40).toUtf8());
    QFile page(root + QStringLiteral("/index.html"));
    page.open(QIODevice::WriteOnly);
    page.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"css/site.css\"></head><body>");
    for (int i = 0; i < 300; ++i)
        page.write(QStringLiteral("<section class=\"c%1\"><h2>Section %1</h2><p>Some text of the section.</p></section>").arg(i).toUtf8());
    page.write("</body></html>");
}

// Times from updatePreviewURL to the first device's deviceLoaded; the loads of the other devices
// are counted along the way, and those still outstanding are waited for with the timer paused.
void BM_PreviewFirstDevice(benchmark::State &state)
{
    previewCanvas workspace;
    workspace.resize(1400, 900);
    workspace.show();
    previewCanvasWV *first = workspace.webViewArray().value(0);
    const int devices = int(workspace.webViewArray().size());
    QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(g_port));
    std::vector<double> micros;
    int iteration = 0;
    for (auto _ : state) {
        // A new address each time, so no device answers from what it shows.
        url.setQuery(QStringLiteral("run=%1").arg(iteration++));
        int loaded = 0;
        QEventLoop firstShown, allShown;
        auto c = QObject::connect(&workspace, &previewCanvas::deviceLoaded, &workspace,
                                  [&](previewCanvasWV *view, bool) {
                                      if (view == first)
                                          firstShown.quit();
                                      if (++loaded == devices)
                                          allShown.quit();
                                  });
        const auto begin = std::chrono::steady_clock::now();
        workspace.updatePreviewURL(url);
        firstShown.exec();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        state.PauseTiming();
        // A quit sent before exec is lost, so allShown runs only while loads are outstanding. With
        // three devices, the first one finishing last gives loaded = 3 and no wait; finishing
        // first gives 1, and the wait lasts for the other two.
        if (loaded < devices)
            allShown.exec(); // the others settle before the next run
        // The handler refers to loaded and the two loops of this iteration, while workspace
        // outlives them, so it must be disconnected before they go.
        QObject::disconnect(c);
        state.ResumeTiming();
    }
    bench::reportMicros(state, std::move(micros));
}
BENCHMARK(BM_PreviewFirstDevice)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareViewFile(benchmark::State &state)
{
    QWebEngineView view;
    view.resize(1200, 860);
    view.show();
    const QUrl url = QUrl::fromLocalFile(g_site + QStringLiteral("/index.html"));
    bench::runTimed(state, [&](QEventLoop &loop) {
        // The lambda is made before connect returns its handle, so it captures a shared holder
        // that is filled afterwards and through which it can disconnect itself.
        auto c = std::make_shared<QMetaObject::Connection>();
        *c = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&loop, c](bool) {
            QObject::disconnect(*c);
            loop.quit();
        });
        view.load(url);
    });
}
BENCHMARK(BM_BareViewFile)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same bare view reading the page from the preview server: what the
// server itself adds.
void BM_BareViewServer(benchmark::State &state)
{
    QWebEngineView view;
    view.resize(1200, 860);
    view.show();
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(g_port));
    bench::runTimed(state, [&](QEventLoop &loop) {
        auto c = std::make_shared<QMetaObject::Connection>();
        *c = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&loop, c](bool) {
            QObject::disconnect(*c);
            loop.quit();
        });
        view.load(url);
    });
}
BENCHMARK(BM_BareViewServer)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared before the server, so the folder is removed only after the server is destroyed.
    QTemporaryDir dir;
    g_site = dir.filePath(QStringLiteral("site"));
    writeBenchSite(g_site);
    StaticPreviewServer server;
    if (!server.start(g_site, 8080))
        return 1;
    // 8080 is the port passed to start, but the benchmarks build their addresses from the one the
    // server reports.
    g_port = server.port();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
