// The asset details' facts of videos and sound files, from files made here,
// and what the readers do with files that lie about their sizes.
#include "mediafixtures.h"

#include "assets/codecs/mediainfo.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Writes the bytes into the test's folder and returns the path for readMediaInfo. A failed write
// is reported but does not stop the test, so the path comes back either way. The folder must
// outlive the path.
QString writeMediaFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeTestFile(path, bytes)) << path.toStdString();
    return path;
}

} // namespace

TEST(MediaInfo, MovieLengthPictureSizeAndChannels)
{
    QTemporaryDir dir;
    const auto info = readMediaInfo(writeMediaFile(dir, "Clip.MP4", mp4Movie(12345, 640, 360, 2, 44100)));
    ASSERT_TRUE(info);
    // The fixture counts 1000 units a second, so 12345 units are 12.345 seconds.
    EXPECT_DOUBLE_EQ(info->durationSeconds, 12.345);
    // The sound track carries the same 640 x 360 in its header, so a count of one shows that the
    // handler kind, not the size, makes a video track.
    ASSERT_EQ(info->videoTracks.size(), 1);
    EXPECT_EQ(info->videoTracks.first(), QSizeF(640, 360));
    ASSERT_EQ(info->audioTracks.size(), 1);
    EXPECT_EQ(info->audioTracks.first().channels, 2u);
    EXPECT_DOUBLE_EQ(info->audioTracks.first().sampleRate, 44100);
}

TEST(MediaInfo, SoundLengthFromItsFrameCountOrItsBitRate)
{
    QTemporaryDir dir;
    // 100 frames of 1152 samples at 44,100 Hz.
    const auto counted = readMediaInfo(writeMediaFile(dir, "song.mp3", mp3Stream(100, true)));
    ASSERT_TRUE(counted);
    // That is 115,200 samples, or about 2.612 seconds.
    EXPECT_NEAR(counted->durationSeconds, 100 * 1152 / 44100.0, 1e-9);
    ASSERT_EQ(counted->audioTracks.size(), 1);
    EXPECT_EQ(counted->audioTracks.first().channels, 2u);
    EXPECT_DOUBLE_EQ(counted->audioTracks.first().sampleRate, 44100);
    // Without a frame count, the stream's size at its bit rate.
    const auto estimated = readMediaInfo(writeMediaFile(dir, "plain.mp3", mp3Stream(100, false)));
    ASSERT_TRUE(estimated);
    // 41,700 bytes are 333,600 bits, or 2.60625 seconds at 128 kbit/s. The 30 bytes of the tag in
    // front must not be counted.
    EXPECT_NEAR(estimated->durationSeconds, 100 * 417 * 8 / 128000.0, 1e-9);
}

TEST(MediaInfo, FilesThatLieAboutTheirSizesGiveNothingOrWhatTheyHold)
{
    const QByteArray movie = mp4Movie(1000, 320, 240, 1, 8000);
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    QByteArray hugeBox = movie;
    // A box's size stands in the four bytes before its type, so this overwrites the size of the
    // moov box alone.
    hugeBox.replace(hugeBox.indexOf("moov") - 4, 4, mediaBE32(0x7FFFFFFF));
    // An empty box wrapped 200 times, to show that nesting does not bring the reader down.
    QByteArray deep = mediaBox("moov", QByteArray());
    for (int i = 0; i < 200; ++i)
        deep = mediaBox("trak", deep);
    const QList<Case> cases = {
        {"empty", QByteArray()},
        {"cut short", movie.left(movie.size() / 2)},
        {"a box larger than the file", hugeBox},
        {"boxes nested deeply", mediaBox("moov", deep)},
        {"not a movie", QByteArray(4096, '\xFF')},
    };
    for (const Case &c : cases) {
        const auto info = readMP4Info(c.bytes);
        // Both an empty result and a partial one are accepted here. What counts is that the
        // readers return and that the track lists stay within their limit.
        if (info) {
            EXPECT_LE(info->videoTracks.size(), kMaxMediaTracks) << c.what;
            EXPECT_LE(info->audioTracks.size(), kMaxMediaTracks) << c.what;
        }
        (void)readMP3Info(c.bytes, c.bytes.size());
    }
    // A tag that claims more than the head holds finds no frame.
    QByteArray tagOnly("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10);
    // The tag's four size bytes hold seven bits each, so they claim 268,435,455 bytes. That fits
    // the stated file size of 1 << 30 but not the ten bytes given.
    EXPECT_FALSE(readMP3Info(tagOnly, 1 << 30));
}
