// Feeds arbitrary bytes to the copied-objects reader, as another program's
// clipboard could. Whatever it accepts holds the eleven keys with their
// kinds, and re-encodes to a dictionary the reader accepts again.
#include "canvas/clipboard/objectclipboard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zunds;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto dictionary = decodeObjectClipboard(bytes);
    if (!dictionary)
        return 0;
    for (const QString &key : objectClipboardKeys())
        if (!dictionary->contains(key))
            __builtin_trap();
    for (const QVariant &item : dictionary->value(QStringLiteral("items")).toList())
        if (item.toMap().value(QStringLiteral("html")).typeId() != QMetaType::QString)
            __builtin_trap();
    if (!decodeObjectClipboard(encodeObjectClipboard(*dictionary)))
        __builtin_trap();
    return 0;
}
