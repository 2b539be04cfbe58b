#pragma once

// Small MP4 and MP3 files made in the test: only the boxes and frame
// headers the asset details read, with silence for content.

#include <QByteArray>
#include <QtEndian>

namespace zunds::test {

inline QByteArray mediaBE32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray mediaBE16(quint16 v)
{
    QByteArray b(2, '\0');
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray mediaBox(const char *type, const QByteArray &content)
{
    return mediaBE32(quint32(8 + content.size())) + QByteArray(type, 4) + content;
}

// A movie of `durationMs` with one video track of width x height and one
// audio track of `channels` at `rate` Hz.
inline QByteArray mp4Movie(quint32 durationMs, int width, int height, int channels, int rate)
{
    QByteArray mvhd = QByteArray(4, '\0') + QByteArray(8, '\0') + mediaBE32(1000) + mediaBE32(durationMs)
                    + QByteArray(80, '\0');
    QByteArray tkhd = QByteArray(4, '\0') + QByteArray(20, '\0') + QByteArray(8, '\0') + QByteArray(8, '\0')
                    + QByteArray(36, '\0') + mediaBE32(quint32(width) << 16) + mediaBE32(quint32(height) << 16);
    auto handler = [](const char *kind) {
        return mediaBox("hdlr", QByteArray(8, '\0') + QByteArray(kind, 4) + QByteArray(12, '\0') + QByteArray(1, '\0'));
    };
    const QByteArray video = mediaBox("trak", mediaBox("tkhd", tkhd) + mediaBox("mdia", handler("vide")));
    const QByteArray entry = mediaBox("mp4a", QByteArray(6, '\0') + mediaBE16(1) + QByteArray(8, '\0')
                                                  + mediaBE16(quint16(channels)) + mediaBE16(16) + QByteArray(4, '\0')
                                                  + mediaBE32(quint32(rate) << 16));
    const QByteArray stsd = mediaBox("stsd", QByteArray(4, '\0') + mediaBE32(1) + entry);
    const QByteArray audio = mediaBox(
        "trak", mediaBox("tkhd", tkhd) + mediaBox("mdia", handler("soun") + mediaBox("minf", mediaBox("stbl", stsd))));
    return mediaBox("ftyp", QByteArray("isom") + mediaBE32(0x200) + QByteArray("isomavc1"))
         + mediaBox("mdat", QByteArray(64, '\0')) + mediaBox("moov", mediaBox("mvhd", mvhd) + video + audio);
}

// `frames` frames of MPEG-1 Layer III at 128 kbit/s, 44,100 Hz, stereo,
// after an ID3v2 tag; with `xing`, the first frame names the frame count.
inline QByteArray mp3Stream(int frames, bool xing)
{
    QByteArray out = QByteArray("ID3\x03\x00\x00", 6) + QByteArray("\x00\x00\x00\x14", 4) + QByteArray(20, '\0');
    const QByteArray header("\xFF\xFB\x90\x00", 4); // 417 bytes a frame
    for (int i = 0; i < frames; ++i) {
        QByteArray frame = header + QByteArray(417 - 4, '\0');
        if (i == 0 && xing)
            frame.replace(4 + 32, 12, QByteArray("Xing") + mediaBE32(1) + mediaBE32(quint32(frames)));
        out += frame;
    }
    return out;
}

} // namespace zunds::test
