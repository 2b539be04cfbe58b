#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace zunds {

// The small label that follows the pointer while a value is dragged on the
// canvas (a padding, a corner radius): shown centred 30 above the point,
// faded out and hidden 0.3 s after the drag ends.
class EditMarkerView : public QLabel
{
    Q_OBJECT
public:
    explicit EditMarkerView(QWidget *parent = nullptr);

    // Text and point in the parent's coordinates. A show cancels a pending hide.
    void showEditMarker(const QString &text, const QPointF &point);
    void hideEditDisplayMarker();
    double opacity() const;

private:
    QGraphicsOpacityEffect *m_effect = nullptr;
    QPointer<QPropertyAnimation> m_fade;
    QTimer m_hideTimer;
};

} // namespace zunds
