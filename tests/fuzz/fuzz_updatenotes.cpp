// Feeds arbitrary markup to the update-notes sanitiser; what comes out, parsed
// again, must hold no script, frame or event attribute.
#include "model/html/notessanitizer.h"
#include "model/html/parser.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zunds::html;
    const QString markup = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString clean = sanitizeUpdateNotes(markup);
    const auto fragment = parseFragment(clean, QStringLiteral("div"));
    if (!fragment)
        return 0;
    for (const Element *element : descendantElements(*fragment)) {
        const QString tag = element->tagName().toLower();
        if (tag == QLatin1String("script") || tag == QLatin1String("iframe") || tag == QLatin1String("style"))
            __builtin_trap();
        for (const Attribute &attribute : element->attributes()) {
            if (attribute.name.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
                __builtin_trap();
        }
    }
    return 0;
}
