#pragma once

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

class QVariantAnimation;

namespace zunds {

// The base of the program's painted buttons: draws the platform button face
// (or its own, in paintFace) at the zoom the view animations set, follows the
// interface theme, and carries the texts every button may carry.
class appPaintedButton : public QPushButton
{
    Q_OBJECT
public:
    explicit appPaintedButton(QWidget *parent = nullptr);
    explicit appPaintedButton(const QString &title, QWidget *parent = nullptr);

    // Recolours from the program's dark flag; run on every theme change.
    virtual void setTheme() {}

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the face into the unscaled button rectangle.
    virtual void paintFace(QPainter &painter);
    // The standard face: background, border, then icon and title tinted.
    void paintFlatFace(QPainter &painter, const QColor &background, const QColor &border, double borderWidth,
                       double radius, const QColor &tint);
    void connectTheme();
};

// A button that zooms while the pointer is over it (only while enabled) and
// can carry a looping sheen.
class appHoverBtn : public appPaintedButton
{
    Q_OBJECT
    Q_PROPERTY(bool fillBtn MEMBER m_fillBtn)
    Q_PROPERTY(bool highlight MEMBER m_highlight)
    Q_PROPERTY(bool isRounded MEMBER m_isRounded)
    Q_PROPERTY(double customScaleFactor MEMBER m_customScaleFactor)
    Q_PROPERTY(QString url MEMBER m_url)
public:
    explicit appHoverBtn(QWidget *parent = nullptr);
    appHoverBtn(const QString &title, QWidget *parent = nullptr);
    // The system-button constructor: a title, a receiver and its slot.
    static appHoverBtn *buttonWithTitle(const QString &title, const QObject *target, const char *action,
                                        QWidget *parent = nullptr);

    double scaleFactor() const;
    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    void setFillBtn(bool fill) { m_fillBtn = fill; }
    void setCustomScaleFactor(double factor) { m_customScaleFactor = factor; }
    void setIsRounded(bool rounded) { m_isRounded = rounded; }

    void startHighlight();
    void addAnimatedHighlight(float extraSeconds);
    bool sheenRunning() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

    bool m_fillBtn = false;
    bool m_highlight = false;
    bool m_isRounded = false;
    double m_customScaleFactor = 0;
    QString m_url;
    QPointer<QVariantAnimation> m_sheen;
    bool m_sheenDots = true;
    float m_sheenExtra = 0;
};

// A round button: themed background and border, a background fade on hover,
// a sheen without dots; zooms also while disabled.
class circleBtn : public appHoverBtn
{
    Q_OBJECT
    Q_PROPERTY(bool primaryBtn MEMBER m_primaryBtn)
    Q_PROPERTY(bool brandBtn MEMBER m_brandBtn)
    Q_PROPERTY(bool alwaysDarkMode MEMBER m_alwaysDarkMode)
    Q_PROPERTY(bool includeBorder MEMBER m_includeBorder)
public:
    explicit circleBtn(QWidget *parent = nullptr);
    // Options: "brandBtn", "includeBorder", "alwaysDarkMode" (booleans).
    circleBtn(const QRect &frame, const QVariantMap &options, QWidget *parent = nullptr);

    void setupStyle();
    void setTheme() override;
    QColor bgColor() const { return m_bgColor; }
    QColor currentBackground() const { return m_current; }
    void fadeBgColor(const QColor &colour, float seconds);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintFace(QPainter &painter) override;

private:
    bool m_primaryBtn = false, m_brandBtn = false, m_alwaysDarkMode = false, m_includeBorder = false;
    QColor m_bgColor, m_hover, m_current, m_border;
    double m_borderWidth = 0;
    bool m_whiteTint = false;
};

// A rounded square icon button with a themed background.
class squareIconBtn : public appPaintedButton
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColor MEMBER m_fillColor)
    Q_PROPERTY(double cornerRadius MEMBER m_cornerRadius)
    Q_PROPERTY(QString customValue MEMBER m_customValue)
public:
    explicit squareIconBtn(QWidget *parent = nullptr);
    void setTheme() override;
    void setFillColor(const QColor &colour);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintFace(QPainter &painter) override;

private:
    QColor m_fillColor;
    double m_cornerRadius = 6;
    QString m_customValue;
};

// A tab button that shows its target view while selected.
class appTabBtn : public appPaintedButton
{
    Q_OBJECT
    Q_PROPERTY(QString info MEMBER m_info)
    Q_PROPERTY(bool compact MEMBER m_compact)
public:
    explicit appTabBtn(QWidget *parent = nullptr);
    void setTargetView(QWidget *view) { m_targetView = view; }
    QWidget *targetView() const { return m_targetView; }
    void setActivateTab(bool active);
    bool selectedTab() const { return m_selectedTab; }
    void setBtnState(bool selected);
    void setTheme() override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintFace(QPainter &painter) override;

private:
    QPointer<QWidget> m_targetView;
    QString m_info;
    bool m_compact = false;
    bool m_selectedTab = false;
    QColor m_background, m_tint, m_border;
};

// A side-bar tab: a drawn fill with an optional left hairline; a click
// brings its window forward first.
class sidebarTabBtn : public appPaintedButton
{
    Q_OBJECT
    Q_PROPERTY(bool hasBorder MEMBER m_hasBorder)
public:
    explicit sidebarTabBtn(QWidget *parent = nullptr);
    QPointer<QWidget> parentView, targetView;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintFace(QPainter &painter) override;

private:
    bool m_hasBorder = false;
};

// A pill-shaped button in neutral or "warning" colours.
class appPillBtn : public appPaintedButton
{
    Q_OBJECT
    Q_PROPERTY(QString type MEMBER m_type)
public:
    explicit appPillBtn(QWidget *parent = nullptr);
    void setType(const QString &type);
    void setTheme() override;
    void setLocalizedToolTip(const QString &tip);

protected:
    void paintFace(QPainter &painter) override;

private:
    QString m_type;
};

} // namespace zunds
