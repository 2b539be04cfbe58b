#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace zunds {

// What the asset details show of a video or a sound file: its length, the
// picture size of each video track and the channels (and, for MP3, the
// sample rate) of each audio track.
struct MediaAudioTrack
{
    unsigned channels = 0;
    double sampleRate = 0; // Hz; 0 when the file does not say
};

struct MediaInfo
{
    double durationSeconds = 0;
    QList<QSizeF> videoTracks;
    QList<MediaAudioTrack> audioTracks;
};

// Limits of the readers: only the file's head (MP3) or its movie box (MP4)
// is read, and a box tree deeper or larger than this is not looked into.
inline constexpr qint64 kMaxMediaHeaderBytes = 16 * 1024 * 1024;
inline constexpr int kMaxMediaBoxDepth = 8;
inline constexpr int kMaxMediaTracks = 64;

// An MP4 (ISO media) file's movie header and tracks, from its bytes; nothing
// when they hold no readable movie box.
std::optional<MediaInfo> readMP4Info(const QByteArray &movieBox);
// An MP3 stream's first frame (after an ID3v2 tag) and its length, from the
// start of the file (`head`) and the whole file's size.
std::optional<MediaInfo> readMP3Info(const QByteArray &head, qint64 fileSize);
// The file at `path`, by its extension ("mp4" or "mp3", any case).
std::optional<MediaInfo> readMediaInfo(const QString &path);

} // namespace zunds
