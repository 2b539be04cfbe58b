#pragma once

#include "colours/colour.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QWidget;

namespace zunds {

// Picks one colour from the screen. On X11 a transparent full-screen overlay
// takes the pointer, shows a magnifying loupe as the cursor and reads the
// pixel under a click; on Wayland the desktop portal's colour picker does the
// picking; elsewhere sampling is unavailable and says why.
class ScreenSampler : public QObject
{
    Q_OBJECT
public:
    explicit ScreenSampler(QObject *parent = nullptr);
    ~ScreenSampler() override;

    // Empty when sampling works here, else the reason shown to the user.
    static QString unavailableReason();
    bool sampling() const { return m_sampling; }

    void start();
    // Ends sampling without a pick (the picker closed); restores the cursor.
    void exit();

    // The loupe for a 100 × 100 capture around the pointer: the zoomed
    // pixels in a ring, the centre marked, and the colour's CSS text.
    static QImage loupeImage(const QImage &capture, const Colour &sample);

Q_SIGNALS:
    void started();
    void picked(const Colour &colour);
    void ended();

private Q_SLOTS:
    void portalResponse(uint response, const QVariantMap &results);

private:
    void startOverlay();
    void startPortal();
    void overlayMoved(const QPoint &global);
    void overlayClicked(const QPoint &global);

    bool m_sampling = false;
    QList<QPointer<QWidget>> m_overlays;
};

} // namespace zunds
