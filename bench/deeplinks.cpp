// Checking incoming links against a bare URL parse: every link a web page,
// the desktop or a second start hands over is checked before it acts.
#include "app/delegate/deeplinks.h"
#include "model/jsonlinks.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QUrl>

namespace {

QStringList sampleLinks()
{
    QStringList links;
    // JSON, then base64, then the encoding for a link parameter. It is made once, so the 2,500
    // class links are identical, while the other three kinds carry their number.
    const QString payload = zunds::encodedURLStringForDeepLinkParameter(
        QString::fromLatin1(QByteArray(R"({"name":"hero","description":"A card","breakpoint-1":[{"name":".hero",)"
                                       R"("rules":"color:red;padding:12px;","breakpoint":"1"}]})")
                                .toBase64()));
    for (int i = 0; i < 10000; ++i) {
        switch (i % 4) {
        case 0:
            links << QStringLiteral("zundsapp://open?panel=font_manager&n=%1").arg(i);
            break;
        case 1:
            links << QStringLiteral("zundsapp://add/class?data=") + payload;
            break;
        case 2:
            // arg replaces only the lowest-numbered marker, here %1, so the %3A and %2F of the
            // encoded address stay as they are; for i = 6 the name is pack-6.zexpac. A second arg
            // call would take the %2 of each %2F.
            links << QStringLiteral("zundsapp://install?url=https%3A%2F%2Fstore.example%2Fp%2Fpack-%1.zexpac").arg(i);
            break;
        default:
            links << QStringLiteral("x-com-tumult-hype-preview://127.0.0.1:49152/preview/%1/index.html").arg(i);
        }
    }
    return links;
}

void BM_CheckTenThousandLinks(benchmark::State &state)
{
    const QStringList links = sampleLinks();
    for (auto _ : state) {
        // One iteration checks the whole list, so the time shown is for 10,000 links. Counting the
        // accepted ones uses each result and keeps the calls from being optimised away.
        int accepted = 0;
        for (const QString &link : links)
            accepted += zunds::acceptDeepLink(link).has_value();
        benchmark::DoNotOptimize(accepted);
    }
}
BENCHMARK(BM_CheckTenThousandLinks)->Unit(benchmark::kMillisecond);

void BM_BareQUrlParseOfTenThousandLinks(benchmark::State &state)
{
    // The same links as in the check above, so the two times compare directly.
    const QStringList links = sampleLinks();
    for (auto _ : state) {
        int valid = 0;
        for (const QString &link : links)
            valid += QUrl(link).isValid();
        benchmark::DoNotOptimize(valid);
    }
}
BENCHMARK(BM_BareQUrlParseOfTenThousandLinks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
