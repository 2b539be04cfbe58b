// Section tidying against the parser alone on the same 1 MB page: the tidy
// (depth check, parse, copy into our tree, queries, cleaning, serialising)
// should cost at most twice the bare parse.
//   build/bench/bench_storagetidy --benchmark_min_time=1
#include "model/html/storagetidy.h"
#include "model/html/parser.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

namespace {

// A section like the canvas produces, grown to about `bytes` with rows of
// columns, text, images, links and forms carrying editor classes and attributes.
QString makeSection(int bytes)
{
    QString markup =
        QStringLiteral("<div class=\"zund zundsapp-currentActiveObject container\" id=\"zund-1\" "
                       "data-custom-classes=\"hero\">");
    int row = 0;
    while (markup.size() < bytes) {
        markup +=
            QStringLiteral(
                "<div class=\"row no-gutters\" data-row=\"%1\">"
                "<div class=\"col-md-6 text-md-left\"><h2 class=\"text-right l-zund\">Heading %1</h2>"
                "<p class=\"lead\">Fresh bread &amp; pastries every morning, baked with care. "
                "Row %1 holds <b>bold</b>, <i>italic</i> and <a href=\"page-%1.html\" class=\"zund-link\" "
                "onclick=\"go(%1)\">a link</a>.</p>"
                "<img src=\"img/photo-%1.jpg\" alt=\"Photo %1\" class=\"img-fluid float-lg-right\" "
                "currentimagepath=\"/tmp/zunds-temp/photo-%1.jpg\"></div>"
                "<div class=\"col-md-6 ml-auto pr-3\"><form form-type=\"contact\" data-sendto=\"a@b.c\" "
                "novalidate><input type=\"text\" class=\"form-control\" name=\"n%1\">"
                "<button class=\"btn btn-d a-btn zund-button\" type=\"submit\">Send</button></form>"
                "<ul class=\"list-unstyled\"><li>One</li><li>Two</li><li>Three</li></ul></div>"
                "<div class=\"col empty-column\"></div></div>\n")
                .arg(row++);
    }
    return markup + QStringLiteral("</div>");
}

const QString &page()
{
    static const QString markup = makeSection(1024 * 1024);
    return markup;
}

void BM_TidyZundHTML(benchmark::State &state)
{
    const QString &markup = page();
    for (auto _ : state)
        benchmark::DoNotOptimize(zunds::tidyZundHTML(markup, QStringLiteral("bootstrap5")));
    state.SetBytesProcessed(int64_t(state.iterations()) * markup.toUtf8().size());
}
BENCHMARK(BM_TidyZundHTML)->Unit(benchmark::kMillisecond);

// The parser alone on the same input, as tidyZundHTML hands it over.
void BM_GumboParseOnly(benchmark::State &state)
{
    const QByteArray utf8 = (QStringLiteral("<body>") + page() + QStringLiteral("</body>")).toUtf8();
    for (auto _ : state) {
        GumboOutput *output = gumbo_parse(utf8.constData());
        benchmark::DoNotOptimize(output);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * utf8.size());
}
BENCHMARK(BM_GumboParseOnly)->Unit(benchmark::kMillisecond);

// The pieces of the tidy, to see where time goes.
void BM_DepthPreScan(benchmark::State &state)
{
    const QByteArray utf8 = page().toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(zunds::html::estimateNestingDepth(utf8, zunds::html::kMaxNestingDepth));
}
BENCHMARK(BM_DepthPreScan)->Unit(benchmark::kMillisecond);

void BM_ParseIntoTree(benchmark::State &state)
{
    const QString markup = QStringLiteral("<body>") + page() + QStringLiteral("</body>");
    for (auto _ : state)
        benchmark::DoNotOptimize(zunds::html::parseDocument(markup));
}
BENCHMARK(BM_ParseIntoTree)->Unit(benchmark::kMillisecond);

void BM_TidyHTMLForStorage(benchmark::State &state)
{
    const QString &markup = page();
    for (auto _ : state)
        benchmark::DoNotOptimize(zunds::tidyHTMLForStorage(markup));
}
BENCHMARK(BM_TidyHTMLForStorage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
