/*
 * Keeps one sound effect per file path, created on first play and reused afterwards, and starts it
 * at once if loaded or when its loading ends.
 */
#include "platform/ui/qtsoundplayer.h"

#include <QSoundEffect>
#include <QUrl>

namespace zunds {

QtSoundPlayer::QtSoundPlayer(QObject *parent) : QObject(parent)
{
}

void QtSoundPlayer::play(const QString &filePath, double volume)
{
    QSoundEffect *effect = m_effects.value(filePath);
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(filePath));
        m_effects.insert(filePath, effect);
    }
    // Out-of-range volumes are clamped: 1.5 plays as 1.0 and -0.2 as 0.0.
    effect->setVolume(float(qBound(0.0, volume, 1.0)));
    if (effect->isLoaded()) {
        effect->play();
        return;
    }
    // Play once loading has finished; a file that fails to load stays silent.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(effect, &QSoundEffect::statusChanged, this, [effect, connection] {
        if (effect->status() == QSoundEffect::Loading)
            return;
        // One request plays once: without this, a later status change would start the sound again.
        QObject::disconnect(*connection);
        if (effect->status() == QSoundEffect::Ready)
            effect->play();
    });
}

} // namespace zunds
