// Feeds arbitrary text to the class CSS reader at every breakpoint: whatever
// it reads must compile back into text that reads as the same records.
#include "classes/classcsstext.h"
#include "classes/cssdeclarations.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zunds;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int breakpoint = 1; breakpoint <= 4; ++breakpoint) {
        const ClassCSSCapture first = captureClassCSS(text, breakpoint);
        const QString compiled = compileBreakpointCSS(first.records, breakpoint);
        const ClassCSSCapture second = captureClassCSS(compiled, breakpoint);
        if (first.problems.isEmpty() && second.records != first.records)
            __builtin_trap(); // a clean reading must survive a round trip
        for (const ClassRecord &r : first.records)
            (void)writeCSSDeclarations(collapseEdgeLonghands(parseCSSDeclarations(r.rules)), true);
    }
    return 0;
}
