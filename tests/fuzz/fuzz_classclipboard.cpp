// Feeds arbitrary bytes to the copied-classes reader and the pasted-class
// cleaning, as another program's clipboard could; a cleaned entry never
// names a selector other than its own class and states.
#include "classes/classclipboard.h"
#include "classes/classnames.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zunds;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto payload = decodeClassClipboard(bytes);
    if (!payload)
        return 0;
    for (const QVariant &e : cleanPastedClasses(payload->value(QStringLiteral("classes")).toList())) {
        const QVariantMap entry = e.toMap();
        const QString dotted = entry.value(QStringLiteral("name")).toString();
        if (reservedClassNames().contains(removeDotFromStartOfClassName(dotted)))
            __builtin_trap();
        for (const QVariant &r : entry.value(QStringLiteral("data")).toList()) {
            const QVariantMap record = r.toMap();
            if (removeStateFromClassName(record.value(QStringLiteral("name")).toString()) != dotted ||
                record.value(QStringLiteral("rules")).toString().contains(QLatin1Char('}')))
                __builtin_trap();
        }
    }
    return 0;
}
