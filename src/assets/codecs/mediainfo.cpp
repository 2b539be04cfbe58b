// Bounded readers of the few facts the asset details show of MP4 and MP3
// files. Every length read from a file is checked against what is there.
#include "assets/codecs/mediainfo.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace zunds {

namespace {

// Reads four bytes, most significant first. There is no bounds check, so callers must make sure
// that at + 4 does not pass the end. The uchar view keeps bytes above 127 from turning negative
// before the shifts.
quint32 be32(const QByteArray &b, qint64 at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 be16(const QByteArray &b, qint64 at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint16((p[0] << 8) | p[1]);
}

quint64 be64(const QByteArray &b, qint64 at)
{
    return (quint64(be32(b, at)) << 32) | be32(b, at + 4);
}

// One ISO media box inside [from, to) of the bytes: its type and where its
// content lies.
struct MediaBox
{
    QByteArray type;
    qint64 content = 0, end = 0;
};

// The boxes that lie one after another in [from, to); stops at the first
// box whose size does not fit.
QList<MediaBox> mediaBoxes(const QByteArray &b, qint64 from, qint64 to)
{
    // A box's size counts its own header: size 24 at offset 0 gives content 8, end 24, and the
    // next box starts at 24.
    QList<MediaBox> out;
    qint64 at = from;
    while (at + 8 <= to) {
        quint64 size = be32(b, at);
        qint64 header = 8;
        // Size 1 means that the real size is a 64-bit number after the type, which makes the
        // header 16 bytes long. Size 0 means that the box runs to the end of the range.
        if (size == 1) {
            if (at + 16 > to)
                break;
            size = be64(b, at + 8);
            header = 16;
        } else if (size == 0) {
            size = quint64(to - at);
        }
        // Compared unsigned, before the cast to qint64, so a huge 64-bit size cannot turn
        // negative. Requiring at least the header also makes every round move forward.
        if (size < quint64(header) || size > quint64(to - at))
            break;
        out.append(MediaBox{b.mid(at + 4, 4), at + header, at + qint64(size)});
        at += qint64(size);
    }
    return out;
}

// The first box of that type, or null. The pointer goes into `boxes`, so it must not outlive that
// list.
const MediaBox *childBox(const QList<MediaBox> &boxes, const char *type)
{
    for (const MediaBox &box : boxes)
        if (box.type == type)
            return &box;
    return nullptr;
}

// The box reached through `path` (types one level below the other) from
// the boxes of [from, to).
std::optional<MediaBox> boxAt(const QByteArray &b, qint64 from, qint64 to, std::initializer_list<const char *> path)
{
    std::optional<MediaBox> found;
    int depth = 0;
    for (const char *type : path) {
        if (++depth > kMaxMediaBoxDepth)
            return std::nullopt;
        // Each step narrows [from, to) to the content of the box just found, so a child is looked
        // for only inside its parent. An empty path finds nothing.
        const QList<MediaBox> boxes = mediaBoxes(b, from, to);
        const MediaBox *box = childBox(boxes, type);
        if (!box)
            return std::nullopt;
        // Copied, because `box` points into a list that ends with this round.
        found = *box;
        from = box->content;
        to = box->end;
    }
    return found;
}

// mvhd: version 0 keeps 32-bit times, version 1 64-bit ones.
std::optional<double> movieDuration(const QByteArray &b, const MediaBox &mvhd)
{
    const qint64 c = mvhd.content;
    if (c + 4 > mvhd.end)
        return std::nullopt;
    const bool wide = quint8(b.at(c)) == 1;
    // Four bytes of version and flags come first, then the creation and modification times: 2 x 4
    // bytes, or 2 x 8 in version 1. The timescale and the duration follow.
    const qint64 scaleAt = c + 4 + (wide ? 16 : 8);
    if (scaleAt + (wide ? 12 : 8) > mvhd.end)
        return std::nullopt;
    const quint32 timescale = be32(b, scaleAt);
    const quint64 duration = wide ? be64(b, scaleAt + 4) : be32(b, scaleAt + 4);
    // The duration is counted in units of the timescale: 3000 at 600 per second is 5 seconds. A
    // zero timescale would divide by zero.
    if (timescale == 0)
        return std::nullopt;
    return double(duration) / double(timescale);
}

// tkhd: the presentation size, 16.16 fixed point, after the matrix.
std::optional<QSizeF> trackSize(const QByteArray &b, const MediaBox &tkhd)
{
    const qint64 c = tkhd.content;
    if (c + 4 > tkhd.end)
        return std::nullopt;
    const bool wide = quint8(b.at(c)) == 1;
    // Times, track id and duration take 20 or 32 bytes, then come 8 reserved, 8 for layer, group
    // and volume, and 36 for the matrix. In version 0 the width is thus at content + 76.
    const qint64 sizeAt = c + 4 + (wide ? 32 : 20) + 8 + 8 + 36;
    if (sizeAt + 8 > tkhd.end)
        return std::nullopt;
    // The upper 16 bits are whole pixels: 0x07800000 / 65536 is 1920.
    return QSizeF(be32(b, sizeAt) / 65536.0, be32(b, sizeAt + 4) / 65536.0);
}

// The first sample description of an audio track: channels and rate.
std::optional<MediaAudioTrack> audioEntry(const QByteArray &b, const MediaBox &stsd)
{
    const qint64 c = stsd.content;
    if (c + 8 > stsd.end)
        return std::nullopt;
    // Version, flags and the entry count take 8 bytes. The entries themselves have the layout of
    // boxes, so the same walker splits them.
    const QList<MediaBox> entries = mediaBoxes(b, c + 8, stsd.end);
    if (entries.isEmpty())
        return std::nullopt;
    const MediaBox &entry = entries.first();
    // 6 reserved, data reference index, 8 reserved, then the audio fields.
    const qint64 fields = entry.content + 16;
    if (fields + 12 > entry.end)
        return std::nullopt;
    MediaAudioTrack track;
    track.channels = be16(b, fields);
    track.sampleRate = be32(b, fields + 8) / 65536.0;
    return track;
}

} // namespace

// Finds the movie box, then goes through its direct children once. A missing or unreadable movie
// header leaves the duration at 0 and does not fail the whole read.
std::optional<MediaInfo> readMP4Info(const QByteArray &bytes)
{
    const std::optional<MediaBox> moov = boxAt(bytes, 0, bytes.size(), {"moov"});
    if (!moov)
        return std::nullopt;
    MediaInfo info;
    const QList<MediaBox> inside = mediaBoxes(bytes, moov->content, moov->end);
    if (const MediaBox *mvhd = childBox(inside, "mvhd"))
        info.durationSeconds = movieDuration(bytes, *mvhd).value_or(0);
    int tracks = 0;
    for (const MediaBox &trak : inside) {
        if (trak.type != "trak")
            continue;
        // Tracks of any kind count towards the limit, also those that are not shown. Those found
        // before it is reached are kept.
        if (++tracks > kMaxMediaTracks)
            break;
        const auto handler = boxAt(bytes, trak.content, trak.end, {"mdia", "hdlr"});
        if (!handler || handler->content + 12 > handler->end)
            continue;
        // The handler type follows version, flags and one more 4-byte field, hence offset 8 and
        // the check for 12 bytes above.
        const QByteArray kind = bytes.mid(handler->content + 8, 4);
        if (kind == "vide") {
            if (const auto tkhd = boxAt(bytes, trak.content, trak.end, {"tkhd"}))
                if (const auto size = trackSize(bytes, *tkhd))
                    info.videoTracks.append(*size);
        } else if (kind == "soun") {
            // An audio track is listed even when its description cannot be read, with channels and
            // rate 0. A video track without a readable size is left out.
            const auto stsd = boxAt(bytes, trak.content, trak.end, {"mdia", "minf", "stbl", "stsd"});
            MediaAudioTrack track;
            if (stsd)
                track = audioEntry(bytes, *stsd).value_or(MediaAudioTrack{});
            info.audioTracks.append(track);
        }
    }
    return info;
}

namespace {

struct MP3Frame
{
    int version = 0; // 1 = MPEG 1, 2 = MPEG 2, 25 = MPEG 2.5
    int layer = 0;
    int bitrate = 0; // kbit/s
    int sampleRate = 0;
    bool mono = false;
    int length = 0; // bytes, header included
    int samples = 0; // per frame
};

// Decodes the four header bytes at `at`, or gives nothing when they cannot be a usable header.
// Since these patterns also turn up in other data, readMP3Info looks for a second header before it
// accepts one.
std::optional<MP3Frame> mp3Frame(const QByteArray &b, qint64 at)
{
    if (at + 4 > b.size())
        return std::nullopt;
    const quint32 h = be32(b, at);
    // A header starts with eleven set bits.
    if ((h & 0xFFE00000u) != 0xFFE00000u)
        return std::nullopt;
    const int versionBits = int((h >> 19) & 3), layerBits = int((h >> 17) & 3);
    const int bitrateIndex = int((h >> 12) & 15), rateIndex = int((h >> 10) & 3);
    // Reserved version, layer and rate values are refused, and so are bitrate index 0 (no stated
    // bitrate) and 15 (invalid). The table lookups below rely on this to stay in range.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    MP3Frame f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    static const int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    f.sampleRate = rates[f.version == 1 ? 0 : f.version == 2 ? 1 : 2][rateIndex];
    static const int v1[3][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                  {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                  {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
    static const int v2[2][15] = {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                  {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    f.bitrate = f.version == 1 ? v1[f.layer - 1][bitrateIndex] : v2[f.layer == 1 ? 0 : 1][bitrateIndex];
    f.mono = ((h >> 6) & 3) == 3;
    const int padding = int((h >> 9) & 1);
    // Layer 1 counts its length in slots of 4 bytes, the other layers in single bytes. MPEG 1
    // layer 3 at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with
    // padding.
    if (f.layer == 1) {
        f.samples = 384;
        f.length = (12 * f.bitrate * 1000 / f.sampleRate + padding) * 4;
    } else {
        f.samples = f.layer == 3 && f.version != 1 ? 576 : 1152;
        f.length = f.samples / 8 * f.bitrate * 1000 / f.sampleRate + padding;
    }
    if (f.length < 4)
        return std::nullopt;
    return f;
}

} // namespace

// `head` must start at the first byte of the file, because the offsets found in it are also
// subtracted from `fileSize`.
std::optional<MediaInfo> readMP3Info(const QByteArray &head, qint64 fileSize)
{
    qint64 at = 0;
    // An ID3v2 tag: its size is four 7-bit bytes, a footer adds ten.
    if (head.size() >= 10 && head.startsWith("ID3")) {
        const auto *p = reinterpret_cast<const uchar *>(head.constData());
        // Only the low 7 bits of each byte count: 00 00 02 01 is 2 * 128 + 1 = 257, so the search
        // starts at 267, or at 277 with a footer.
        const qint64 size = (qint64(p[6] & 0x7F) << 21) | (qint64(p[7] & 0x7F) << 14) | (qint64(p[8] & 0x7F) << 7)
                          | qint64(p[9] & 0x7F);
        at = 10 + size + ((p[5] & 0x10) ? 10 : 0);
    }
    // The first frame header followed by another one where its length says.
    std::optional<MP3Frame> frame;
    for (; at + 4 <= head.size(); ++at) {
        frame = mp3Frame(head, at);
        if (!frame)
            continue;
        const qint64 next = at + frame->length;
        // A frame whose successor would lie beyond `head` is accepted unconfirmed, since there is
        // nothing to compare it with.
        if (next + 4 > head.size() || mp3Frame(head, next))
            break;
        // A candidate without a successor must be dropped, or the last one would still be set when
        // the loop runs out.
        frame.reset();
    }
    if (!frame)
        return std::nullopt;
    MediaInfo info;
    info.audioTracks.append(MediaAudioTrack{frame->mono ? 1u : 2u, double(frame->sampleRate)});
    // A Xing/Info or VBRI header in the first frame gives the frame count.
    qint64 frames = 0;
    // The Xing header lies behind the side information, whose length depends on version and
    // channel mode. The VBRI header is always 36 bytes after the frame's start.
    const int sideInfo = frame->version == 1 ? (frame->mono ? 17 : 32) : (frame->mono ? 9 : 17);
    const qint64 xing = at + 4 + sideInfo;
    if (xing + 12 <= head.size() && (head.mid(xing, 4) == "Xing" || head.mid(xing, 4) == "Info")
        && (be32(head, xing + 4) & 1))
        frames = be32(head, xing + 8);
    else if (at + 36 + 18 <= head.size() && head.mid(at + 36, 4) == "VBRI")
        frames = be32(head, at + 36 + 14);
    // With a frame count, 10000 frames of 1152 samples at 44100 Hz last about 261 seconds. Without
    // one, the first frame's bitrate is taken for the whole file: 4000000 bytes at 128 kbit/s give
    // 250 seconds.
    if (frames > 0)
        info.durationSeconds = double(frames) * frame->samples / frame->sampleRate;
    else if (fileSize > at)
        info.durationSeconds = double(fileSize - at) * 8.0 / (frame->bitrate * 1000.0);
    return info;
}

std::optional<MediaInfo> readMediaInfo(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    QFile file(path);
    if ((ext != QLatin1String("mp4") && ext != QLatin1String("mp3")) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (ext == QLatin1String("mp3")) {
        const qint64 size = file.size();
        // The tag may be long (cover pictures); the frames follow it.
        QByteArray head = file.read(10);
        qint64 tag = 0;
        if (head.size() == 10 && head.startsWith("ID3")) {
            const auto *p = reinterpret_cast<const uchar *>(head.constData());
            tag = (qint64(p[6] & 0x7F) << 21) | (qint64(p[7] & 0x7F) << 14) | (qint64(p[8] & 0x7F) << 7)
                | qint64(p[9] & 0x7F);
        }
        if (tag > kMaxMediaHeaderBytes)
            return std::nullopt;
        // Continues after the ten bytes already read, so `head` holds the whole tag and about 64
        // KiB behind it for the frame search.
        head += file.read(tag + 64 * 1024);
        return readMP3Info(head, size);
    }
    // The top-level boxes are walked on the disk; only the movie box is read.
    qint64 at = 0;
    const qint64 size = file.size();
    while (at + 8 <= size) {
        if (!file.seek(at))
            return std::nullopt;
        // 16 bytes cover both header forms. Near the end of the file fewer may come; a box that
        // announces a 64-bit size there keeps size 1 and is refused below.
        const QByteArray header = file.read(16);
        if (header.size() < 8)
            return std::nullopt;
        quint64 boxSize = be32(header, 0);
        if (boxSize == 1 && header.size() == 16)
            boxSize = be64(header, 8);
        else if (boxSize == 0)
            boxSize = quint64(size - at);
        if (boxSize < 8 || boxSize > quint64(size - at))
            return std::nullopt;
        if (header.mid(4, 4) == "moov") {
            if (boxSize > quint64(kMaxMediaHeaderBytes) || !file.seek(at))
                return std::nullopt;
            // The box is read together with its header, because readMP4Info looks for the movie
            // box itself.
            return readMP4Info(file.read(qint64(boxSize)));
        }
        // Skips the content by seeking, so large media data ahead of the movie box is not loaded.
        at += qint64(boxSize);
    }
    return std::nullopt;
}

} // namespace zunds
