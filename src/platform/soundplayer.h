#pragma once

#include <QString>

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

} // namespace zunds
