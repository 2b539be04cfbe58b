#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// Plays a short sound file; the Qt Multimedia implementation lives in
// platform/ui, tests record what would have played.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // volume 0 to 1; a file that cannot be played plays nothing.
    virtual void play(const QString &filePath, double volume) = 0;
};

// Every sound the program plays, by name: each is the file
// "sounds/<name>.wav" of the program's resources, made at build time.
inline const QStringList &programSoundNames()
{
    static const QStringList names = {
        QStringLiteral("tone1"), QStringLiteral("tone2"), QStringLiteral("tone3"), QStringLiteral("tone4"),
        QStringLiteral("Frog"),  QStringLiteral("Funk"),  QStringLiteral("Basso"), QStringLiteral("Glass"),
        QStringLiteral("Hero"),  QStringLiteral("Morse"), QStringLiteral("Pop"),
        QStringLiteral("push_notification"), QStringLiteral("update_notification")};
    return names;
}

} // namespace zunds
