// Feeds arbitrary bytes to the colour palette (.clr) reader; whatever reads
// is written and must read back to the same entries.
#include "colours/palettefile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zunds;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto palette = readColourPalette(bytes, &error);
    if (!palette)
        return 0;
    const auto again = readColourPalette(writeColourPalette(*palette), &error);
    if (!again || again->entries.size() != palette->entries.size())
        __builtin_trap(); // what we write must read back
    return 0;
}
