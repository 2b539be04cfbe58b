// Code pages without the web engine, on a hand-written page of 1 MB and
// 10,000 elements:
//   - loading it (parse with source positions, node ids, the tagged text and
//     the preview document) beside two bare gumbo parses of it; goal: at most 2x;
//   - one edit end to end (tree, splice, the undo step's texts) beside one
//     bare gumbo parse; goal: at most 1x.
//   build/bench/bench_codepage
#include "benchmain.h"
#include "code/codepages/codepageedits.h"
#include "code/codepages/codepagesource.h"
#include "code/codepages/previewdocument.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

using namespace zunds;

namespace {

// Built on the first call and kept for the whole run, so the four benchmarks share one text and
// the cost of making it falls outside their timed loops.
const QString &bigPage()
{
    static const QString page = [] {
        // In the sections below, attribute values come in double quotes, in single quotes and
        // bare, and the text holds entities, so the parsers meet several spellings. One arg(i)
        // fills each %1 of a section: for i = 7 the id is s7, the heading says Section 7 and the
        // link goes to page-7.html.
        QString text = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n\t<meta charset=\"utf-8\">\n"
                                      "\t<title>{zunds-meta-title}</title>\n\t{zunds-base-css}\n</head>\n<body>\n");
        // 2,000 sections of five elements: 10,000 elements.
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("<section id=\"s%1\" class=\"block py-5\">\n\t<div class='container'>\n"
                                   "\t\t<h2 class=title>Section %1 &amp; more</h2>\n"
                                   "\t\t<p class=\"lead text-muted\">A paragraph of text that runs for a while "
                                   "so that the page comes to a megabyte of hand-written code, "
                                   "with entities &copy; and quotes \"here\" and there, and then some more words that a person "
                                   "writing a long page by hand would write, one line after another, number %1.</p>\n"
                                   "\t\t<a href=\"page-%1.html\" class=\"btn btn-primary\">Read more</a>\n"
                                   "\t</div>\n</section>\n")
                        .arg(i);
        text += QStringLiteral("</body>\n</html>\n");
        return text;
    }();
    return page;
}

void bareParse(const QByteArray &utf8)
{
    // Gumbo's nodes point into the caller's bytes instead of copying the source text, so utf8 has
    // to outlive output. The tree is released with the same options that allocated it, and the
    // release is part of the measured time.
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    benchmark::DoNotOptimize(output);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
}

void BM_TwoBareGumboParses(benchmark::State &state)
{
    // Gumbo reads UTF-8, so the conversion from QString is done once here and stays out of the
    // timing.
    const QByteArray utf8 = bigPage().toUtf8();
    for (auto _ : state) {
        bareParse(utf8);
        bareParse(utf8);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * utf8.size());
}
BENCHMARK(BM_TwoBareGumboParses)->Unit(benchmark::kMillisecond);

void BM_LoadCodePage(benchmark::State &state)
{
    const QString &page = bigPage();
    CodePagePreviewInputs inputs;
    inputs.sharedStylesURL = QStringLiteral("zunds://local/code/css/");
    for (auto _ : state) {
        // A new source each time makes load start from nothing; making and destroying it is timed
        // too.
        CodePageSource source;
        source.load(page, {});
        const QString tagged = source.taggedCode();
        benchmark::DoNotOptimize(finishCodePagePreview(buildCodePagePreview(tagged, inputs, QStringLiteral("e.css")),
                                                       QStringLiteral("zunds://local/code/js/zunds-editor.js")));
    }
    // Set after the loop so that the UTF-8 conversion isn't timed. The element count is fixed
    // text, 2,000 sections of five, and must be changed by hand if bigPage changes.
    state.SetLabel("elements: 10,000, bytes: " + std::to_string(page.toUtf8().size()));
}
BENCHMARK(BM_LoadCodePage)->Unit(benchmark::kMillisecond);

void BM_OneBareGumboParse(benchmark::State &state)
{
    const QByteArray utf8 = bigPage().toUtf8();
    for (auto _ : state)
        bareParse(utf8);
}
BENCHMARK(BM_OneBareGumboParse)->Unit(benchmark::kMillisecond);

// One attribute set as the inspector sets it, with what the undo step holds.
void BM_OneEditEndToEnd(benchmark::State &state)
{
    CodePageSource source;
    source.load(bigPage(), {});
    // The body holds 2,000 sections, so index 1000 exists. The id is looked up once, and each edit
    // then goes to this id in the one loaded source.
    const QString id = CodePageSource::nodeID(*source.body()->children().at(1000));
    // Counting up gives the title a new value each time, "1", then "2", so no edit repeats the
    // value before it.
    int n = 0;
    for (auto _ : state) {
        const QVariantMap edit{{QStringLiteral("type"), QStringLiteral("setAttributesBatch")},
                               {QStringLiteral("items"), QVariantList{QVariantMap{{QStringLiteral("id"), id},
                                                                                  {QStringLiteral("name"), QStringLiteral("title")},
                                                                                  {QStringLiteral("value"), QString::number(++n)}}}}};
        applyCodeEdit(source, edit);
        const QString tagged = source.taggedCode();
        benchmark::DoNotOptimize(source.storedCode());
        benchmark::DoNotOptimize(extractBodyInnerHTML(tagged));
    }
}
BENCHMARK(BM_OneEditEndToEnd)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
