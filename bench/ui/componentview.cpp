// The component view: a component's own page loaded and primed (globals,
// environment script, edit area, `init`) until its `init` has run, beside a
// plain web view loading the same page as a file (goal: at most 1.5x); and
// a control change (the component's function called in its page) until the
// page's `sync` message arrives, beside two bare runJavaScript round trips
// (goal: at most 2x).
//   build/bench/bench_componentview
#include "webbench.h"

#include "canvas/bridge/apiwebview.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "components/feskpaths.h"
#include "platform/supportpaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>

using namespace zunds;

namespace {

// Names the one component folder that writeComponent fills and that all four benchmarks load, so
// the figures compare the same page.
const QString kFolder = QStringLiteral("BenchBox");

// Has to run before the benchmarks, which load this file from disk. mkpath also creates missing
// parent folders, so an empty support folder is enough to start from.
void writeComponent()
{
    const QString folder = feskFolderPath(kFolder);
    QDir().mkpath(folder);
    QFile page(folder + QStringLiteral("/index.html"));
    page.open(QIODevice::WriteOnly);
    // The two posts are the end marks of the timed parts: init answers with 'debug', slide with
    // 'sync' after it has set the attribute. The script only defines the functions, so nothing is
    // posted until one of them is called from outside. Renaming a message here means changing the
    // matching quitOnMessage call, or its loop has nothing to end it.
    page.write("<!doctype html><html><head><meta charset=\"utf-8\"></head><body><editarea></editarea><script>\n"
               "function post(name, o) { window.webkit.messageHandlers[name].postMessage(o); }\n"
               "function init(version, framework) { post('debug', 'init ' + version); }\n"
               "function slide(value, attr) { document.querySelector('editarea').setAttribute(attr, value);"
               " post('sync', 'changes'); }\n"
               "</script></body></html>");
}

// Joins a component web view to the priming that drives it. The view is declared first and so
// destroyed last: the priming's callbacks use it and must not outlive it.
struct ComponentView
{
    ComponentView()
    {
        view.resize(400, 300);
        view.show();
        APIWebViewPriming::Host host;
        // The callbacks capture `this`, so the struct has to stay where it was built; the
        // benchmarks keep it as a local for their whole run.
        host.executeAPIJS = [this](const QString &script) { view.executeJS(script); };
        host.executeAPIJSWithValues = [this](const QString &script, const QVariantMap &values) {
            view.executeJS(script, values);
        };
        // Resources are looked up below the resource root, and a file that can't be opened is
        // answered with nullopt rather than an empty string, which keeps a missing file apart from
        // an empty one.
        host.readResource = [](const QString &relativePath) -> std::optional<QString> {
            QFile file(resourceRootPath() + QLatin1Char('/') + relativePath);
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return QString::fromUtf8(file.readAll());
        };
        host.stillLoading = [this] { return view.page()->isLoading(); };
        priming = std::make_unique<APIWebViewPriming>(std::move(host));
        // Only a successful load is passed on to the priming. After a failed one
        // didFinishNavigation isn't called, and the bool is dropped without a message.
        QObject::connect(&view, &QWebEngineView::loadFinished, &view, [this](bool ok) {
            if (ok)
                priming->didFinishNavigation();
        });
    }
    APIWorkWebView view;
    std::unique_ptr<APIWebViewPriming> priming;
};

// Waits for a message of that name from the component page.
void quitOnMessage(APIWorkWebView &view, QEventLoop &loop, const QString &name)
{
    // The slot has to disconnect itself, but its handle exists only once connect has returned. The
    // shared pointer is captured first and filled afterwards, and the slot's copy keeps it alive
    // when this function has ended.
    auto c = std::make_shared<QMetaObject::Connection>();
    *c = QObject::connect(&view, &APIWorkWebView::scriptMessageReceived, &loop,
                          [&loop, c, name](const QString &posted, const QVariant &) {
                              // Messages with other names leave the connection in place, so a wait
                              // for 'sync' passes over a late 'debug'.
                              if (posted != name)
                                  return;
                              // One connection serves one wait. Left connected, it would still be
                              // called for messages of later iterations on the same view.
                              QObject::disconnect(*c);
                              loop.quit();
                          });
}

// Times from setPending to the page's 'debug' post. The view is built once, outside the timed
// calls, so the cost of creating it isn't in the figure.
void BM_ComponentPagePrimedInit(benchmark::State &state)
{
    ComponentView c;
    const QString markup = QStringLiteral("<div class=\"inner\">box</div>");
    bench::runTimed(state, [&](QEventLoop &loop) {
        // The order matters: the listener is there before anything can post, and the markup and
        // version are pending before the load whose end triggers the priming.
        quitOnMessage(c.view, loop, QStringLiteral("debug"));
        c.priming->setPending(markup, QStringLiteral("1.0.0"));
        c.view.loadComponentPage(kFolder);
    });
}
BENCHMARK(BM_ComponentPagePrimedInit)->Unit(benchmark::kMillisecond)->Iterations(30);

// The floor for the primed load: the same index.html, but timed only to loadFinished. Nothing
// calls init here, so no message is awaited.
void BM_BarePageLoad(benchmark::State &state)
{
    QWebEngineView view;
    view.resize(400, 300);
    view.show();
    const QUrl url = QUrl::fromLocalFile(feskFolderPath(kFolder) + QStringLiteral("/index.html"));
    bench::runTimed(state, [&](QEventLoop &loop) {
        // The view is reused between iterations, so the slot removes itself as in quitOnMessage.
        // It ignores the load's result, and a failed load ends the iteration too.
        auto c = std::make_shared<QMetaObject::Connection>();
        *c = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&loop, c](bool) {
            QObject::disconnect(*c);
            loop.quit();
        });
        view.load(url);
    });
}
BENCHMARK(BM_BarePageLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ControlChangeUntilSync(benchmark::State &state)
{
    // Loads and primes the page once, untimed. Waiting for 'debug' proves that the page's script
    // has run, so slide is defined before the first timed call.
    ComponentView c;
    {
        QEventLoop loop;
        quitOnMessage(c.view, loop, QStringLiteral("debug"));
        c.priming->setPending(QString(), QStringLiteral("1.0.0"));
        c.view.loadComponentPage(kFolder);
        loop.exec();
    }
    int n = 0;
    bench::runTimed(state, [&](QEventLoop &loop) {
        quitOnMessage(c.view, loop, QStringLiteral("sync"));
        // The value runs 1, 2, ... 99, then 0 at the 100th call and 1 again at the 101st. Two
        // calls in a row therefore never write the same attribute value.
        c.view.executeJS(QStringLiteral("slide(%1, 'slider-val');").arg(QString::number(++n % 100)));
    });
}
BENCHMARK(BM_ControlChangeUntilSync)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_TwoBareRoundTrips(benchmark::State &state)
{
    QWebEngineView view;
    view.resize(400, 300);
    view.show();
    {
        QEventLoop loop;
        QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        view.load(QUrl::fromLocalFile(feskFolderPath(kFolder) + QStringLiteral("/index.html")));
        loop.exec();
    }
    bench::runTimed(state, [&](QEventLoop &loop) {
        // The second call is made inside the first one's answer, so the two trips run one after
        // the other and their times add up instead of overlapping.
        view.page()->runJavaScript(QStringLiteral("0"), [&view, &loop](const QVariant &) {
            view.page()->runJavaScript(QStringLiteral("0"), [&loop](const QVariant &) { loop.quit(); });
        });
    });
}
BENCHMARK(BM_TwoBareRoundTrips)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char **argv)
{
    bench::prepareWebEngineProcess();
    QTemporaryDir support;
    // Unset and empty both count as empty here, while a folder given by the caller is kept. This
    // comes before writeComponent and the benchmarks, so they all see the same setting; the
    // temporary folder lasts until main returns.
    if (qEnvironmentVariableIsEmpty("ZUNDS_SUPPORT_DIR"))
        qputenv("ZUNDS_SUPPORT_DIR", support.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    writeComponent();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
