// Building a custom component's sidebar panel of 60 text-field entries,
// beside creating 60 plain line edits in a widget (goal: at most 3x).
//   build/bench/bench_feskpanelbuild
#include "components/componenthooks.h"
#include "inspector/fesk/feskfill.h"
#include "inspector/fesk/ui/feskpanel.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zunds;

namespace {

// The attributes run from "field-0" to "field-59"; the panel benchmark uses the same names for its
// values, so a change to the pattern or the count belongs in both places.
QVariantList benchControls()
{
    QVariantList list;
    for (int i = 0; i < 60; ++i)
        list << QVariantMap{{QStringLiteral("type"), QStringLiteral("textfield")},
                            {QStringLiteral("attr"), QStringLiteral("field-%1").arg(i)},
                            {QStringLiteral("function"), QStringLiteral("changed")}};
    return list;
}

// The fields are children of `host` and are deleted with it, so the time covers creating and
// destroying them.
void BM_SixtyLineEdits(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget host;
        host.resize(280, 2400);
        for (int i = 0; i < 60; ++i) {
            auto *field = new QLineEdit(QStringLiteral("value %1").arg(i), &host);
            // Rows are 40 apart: the last one starts at 4 + 59 * 40 = 2364 and ends at 2386,
            // inside the host's 2400.
            field->setGeometry(83, 4 + i * 40, 183, 22);
        }
        benchmark::DoNotOptimize(host.children().size());
    }
}

void BM_SixtyEntryComponentPanel(benchmark::State &state)
{
    // A reference to shared state, filled before the timed loop. The panel gets no entries through
    // fill's argument; the controls, attribute names and values are placed here.
    FeskInstanceSelection &selection = currentFeskSelection();
    selection.targetID = QStringLiteral("bench-1");
    selection.record = {{QStringLiteral("feskID"), QStringLiteral("bench-1")}};
    selection.data = QVariantMap{{QStringLiteral("UIArray"), benchControls()}};
    for (int i = 0; i < 60; ++i) {
        selection.attrNames << QStringLiteral("field-%1").arg(i);
        // Gives "field-0" the text "value 0" and so on, the same texts the plain line edits show.
        selection.additional.insert(QStringLiteral("field-%1").arg(i), QStringLiteral("value %1").arg(i));
    }
    for (auto _ : state) {
        // Built and destroyed within the iteration, like the plain host, at the same size.
        FeskPanel panel;
        panel.resize(280, 2400);
        panel.fill({});
        benchmark::DoNotOptimize(panel.layoutCursor());
    }
}

// No iteration count is fixed, so the library chooses one for each benchmark.
BENCHMARK(BM_SixtyLineEdits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixtyEntryComponentPanel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. It replaces
    // a value set by the caller, and no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
