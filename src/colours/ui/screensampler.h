#pragma once

#include "colours/colour.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

class QWidget;

namespace zunds {

// Picks one colour from the screen. On X11 the panel that started it grabs
// the pointer and keyboard, shows a magnifying loupe as the cursor and reads
// the pixel under the next click (Escape gives up); on Wayland the desktop
// portal's colour picker does the picking; elsewhere sampling is unavailable
// and says why.
class ScreenSampler : public QObject
{
    Q_OBJECT
public:
    // `grabber`: the visible widget that takes the pointer while sampling.
    explicit ScreenSampler(QWidget *grabber);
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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void startGrab();
    void startPortal();
    void pointerMoved(const QPoint &global);
    void clicked(const QPoint &global);

    bool m_sampling = false;
    bool m_grabbing = false;
    QPointer<QWidget> m_grabber;
    QTimer *m_follow = nullptr;
    QPoint m_lastPointer;
};

} // namespace zunds
