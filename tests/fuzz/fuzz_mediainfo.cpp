// Feeds arbitrary bytes to the MP4 and MP3 readers of the asset details;
// whatever they answer stays within their track limit.
#include "assets/codecs/mediainfo.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zunds;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto movie = readMP4Info(bytes))
        if (movie->videoTracks.size() + movie->audioTracks.size() > kMaxMediaTracks)
            __builtin_trap();
    (void)readMP3Info(bytes, qint64(size));
    return 0;
}
