#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>

namespace zunds {

// The document window's own close, minimise and zoom buttons (the window has
// no system title bar). With the pointer over the group all three show their
// active artwork, and the zoom button shows the fill-screen image while Alt
// (Option) is held. Whether the pointer is over a group is one flag for the
// whole program, so two groups on screen share it.
class windowFrameControlView : public QWidget
{
    Q_OBJECT
public:
    explicit windowFrameControlView(QWidget *parent = nullptr);
    ~windowFrameControlView() override;

    QToolButton *closeButton() const { return m_close; }
    QToolButton *minimizeButton() const { return m_minimize; }
    QToolButton *zoomButton() const { return m_zoom; }
    // The image each button shows now ("close", "zoom-active", ...).
    static QString imageName(const QToolButton *button);

    static bool pointerInsideGroup();

Q_SIGNALS:
    void closeClicked();
    void minimizeClicked();
    // Alt held at the click: the window zooms instead of going full screen.
    void fullScreenClicked(bool optionHeld);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showImages(bool pointerInside, bool optionHeld);
    void setImage(QToolButton *button, const QString &name);

    QToolButton *m_close = nullptr;
    QToolButton *m_minimize = nullptr;
    QToolButton *m_zoom = nullptr;
};

} // namespace zunds
