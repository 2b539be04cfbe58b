#pragma once

#include "platform/soundplayer.h"

#include <QHash>
#include <QObject>

class QSoundEffect;

namespace zunds {

// Short sound effects through Qt Multimedia. Sounds load asynchronously and
// play without blocking; with no audio device nothing is heard.
class QtSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    void play(const QString &filePath, double volume) override;

private:
    QHash<QString, QSoundEffect *> m_effects;
};

} // namespace zunds
