// Full regeneration of the swatch CSS of 2,000 swatches (parsing each value,
// the contrast and hover colours, the rule text) beside formatting the same
// 2,000 rules from precomputed contrast and hover texts. The goal: the
// regeneration costs at most twice the bare formatting.
//   build/bench/bench_colours
#include "colours/colourtext.h"
#include "colours/swatchcss.h"

#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

QList<swatchObjectPtr> makeSwatches()
{
    // The default swatch comes first, so the list has 2,001 entries; BM_FormatPrecomputedRules
    // leaves it out again.
    QList<swatchObjectPtr> swatches{makeDefaultSwatch()};
    for (int i = 0; i < 2000; ++i) {
        swatchObjectPtr s = swatchObject::create();
        s->setSwatchID(QString::number(i));
        // 7 and 13 share no factor with 256, so each channel runs through all 256 levels and the
        // RGB triple repeats every 256 swatches. For i = 100 the levels are 100, 188 (700 % 256)
        // and 20 (1300 % 256). Multiples of 3 are half transparent.
        const Colour c = Colour::rgb((i % 256) / 255.0, ((i * 7) % 256) / 255.0, ((i * 13) % 256) / 255.0,
                                     i % 3 ? 1.0 : 0.5);
        s->setHexValue(convertNSColorToHexString(c));
        s->setRgbaValue(convertNSColorToRGBAString(c));
        swatches << s;
    }
    return swatches;
}

void BM_RegenerateSwatchCSS(benchmark::State &state)
{
    const QList<swatchObjectPtr> swatches = makeSwatches();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSwatchCSSList(swatches));
}

void BM_FormatPrecomputedRules(benchmark::State &state)
{
    const QList<swatchObjectPtr> swatches = makeSwatches();
    struct Pre
    {
        QString id, value, contrast, hover;
    };
    QList<Pre> pre;
    for (const swatchObjectPtr &s : swatches) {
        if (s->swatchID() == kDefaultSwatchID)
            continue;
        // Parsing the value, choosing the contrast and darkening for the hover happen here, before
        // the loop, which is left with text alone. A luma below 0.5 takes white, anything else
        // half-transparent black.
        const Colour c = allToNSColor(swatchValue(*s), {});
        pre.append({s->swatchID(), swatchValue(*s),
                    colourLuma(c) < 0.5 ? QStringLiteral("#FFFFFF") : QStringLiteral("rgba(0,0,0,.5)"),
                    convertNSColorToCSSValue(darkerColorForColor(c))});
    }
    // %1 is the swatch id, %2 the variable's name, %3 the contrast colour and %4 the hover colour.
    const QString format = QStringLiteral(
        ".bgc-%1 {background-color:var(%2);} .tc-%1 {color:var(%2)!important;} .btn-c-%1,.btn-c-%1:focus "
        "{background:var(%2);color:%3!important;fill:%3;} .btn-c-%1:hover{background:%4!important;color:%3!important;"
        "fill:%3;} .wire-btn-c-%1 {color:var(%2)!important;border-color:var(%2)!important;fill:var(%2);} .ltc-%1 "
        "{color:var(%2)!important;fill:var(%2);} .ltc-%1:hover{color:%4!important;fill:var(%2);} .icon-%1 "
        "{color:var(%2)!important;border-color:var(%2)!important;}/**/");
    for (auto _ : state) {
        SwatchCSSList list;
        list.reserve(pre.size());
        // For id 3 the entry declares --swatch-var-3 and its rules read var(--swatch-var-3). One
        // arg call with all the values fills the markers in a single pass, so a % inside a value
        // isn't taken for a marker.
        for (const Pre &p : pre)
            list.append({p.id, QStringLiteral("--swatch-var-%1:%2;").arg(p.id, p.value),
                         format.arg(p.id, QStringLiteral("--swatch-var-") + p.id, p.contrast, p.hover)});
        benchmark::DoNotOptimize(list);
    }
}

BENCHMARK(BM_RegenerateSwatchCSS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatPrecomputedRules)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
