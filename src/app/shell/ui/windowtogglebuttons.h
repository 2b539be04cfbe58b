#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QToolButton>

namespace zunds {

// Program-wide notices of the shell that several windows observe.
class ShellNotifications : public QObject
{
    Q_OBJECT
public:
    static ShellNotifications &instance();

Q_SIGNALS:
    // A tool-window button was pressed: the document window makes itself the
    // active window again ("makeAppMainWindowKey").
    void makeAppMainWindowKey();

private:
    ShellNotifications() = default;
};

// The document window's buttons that open and close tool windows (a tool
// window's launch button). The image is a template: its shape is drawn in the
// button's tint, which turns to the accent colour (white in the dark theme)
// whenever the button is turned on and stays when it is turned off.
class windowToggleButtons : public QToolButton
{
    Q_OBJECT
public:
    explicit windowToggleButtons(QWidget *parent = nullptr);

    // The shape of the image; drawn in the tint.
    void setTemplateImage(const QImage &image);
    void setState(bool on) { setChecked(on); }
    QColor contentTintColor() const { return m_tint; }
    void setContentTintColor(const QColor &tint);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void stateChanged(bool on);
    void redrawIcon();

    QImage m_template;
    QColor m_tint;
};

} // namespace zunds
