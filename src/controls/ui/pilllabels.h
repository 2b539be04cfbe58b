#pragma once

#include <QLabel>
#include <functional>

namespace zunds {

// A label drawn on a pill sized to its text, in neutral, solid or status
// (success, warning, danger) colours; with an https actionName it reacts to
// the pointer and opens that address when clicked.
class pillLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString typeFace MEMBER typeFace)
    Q_PROPERTY(QString actionName MEMBER m_actionName)
public:
    explicit pillLabel(const QString &text = QString(), QWidget *parent = nullptr);

    QString typeFace;
    bool fillHeight = false, fullRadius = false, successTheme = false, warningTheme = false,
         dangerTheme = false, solidColour = false;

    void setActionName(const QString &name);
    QString actionName() const { return m_actionName; }
    bool hoverMode() const { return m_hoverMode; }
    void setTheme();
    QColor getLabelColor() const;
    // Opens actionName when it is an https address (through the URL opener).
    void clickAction();
    // What opens addresses (tests record instead of opening).
    static void setUrlOpener(std::function<void(const QUrl &)> opener);

    // Room for the whole pill, which is wider than the text it holds.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_actionName;
    bool m_hoverMode = false;
};

// A label for drawing over images, on a translucent pill that can be turned
// off (showToken).
class imageOverlayPillLabel : public QLabel
{
    Q_OBJECT
public:
    explicit imageOverlayPillLabel(const QString &text = QString(), QWidget *parent = nullptr);
    bool fullRadius = false;
    bool showToken = true;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zunds
