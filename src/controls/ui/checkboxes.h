#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>

class QLabel;

namespace zunds {

// Check boxes that carry what their owners' handlers need.
class sidebarCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QString targetType MEMBER targetType)
    Q_PROPERTY(QString classType MEMBER classType)
    Q_PROPERTY(QString targetObject MEMBER targetObject)
    Q_PROPERTY(QString undoType MEMBER undoType)
    Q_PROPERTY(QString type MEMBER type)
public:
    using QCheckBox::QCheckBox;
    QString targetType, classType, targetObject, undoType, type;
};

// A check box whose state is stored under the user-defaults key prefsName.
class prefsCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QString prefsName MEMBER prefsName)
    Q_PROPERTY(QString itemClassName MEMBER itemClassName)
public:
    using QCheckBox::QCheckBox;
    QString prefsName, itemClassName;
};

// An on/off switch (a painted toggle) with the label beside it and a `type`
// text (the preferences window's user-defaults key).
class appSwitch : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString type MEMBER type)
public:
    explicit appSwitch(QWidget *parent = nullptr);
    QString type;
    QPointer<QLabel> label;
    QSize sizeHint() const override { return QSize(32, 18); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The main dialog button face: primary, destructive, brand, muted or plain,
// optionally rounded; follows the theme.
class appMainActionButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool isPrimary READ isPrimary WRITE setIsPrimary)
    Q_PROPERTY(bool isDestructive READ isDestructive WRITE setIsDestructive)
    Q_PROPERTY(bool isMuted READ isMuted WRITE setIsMuted)
    Q_PROPERTY(bool isBrand READ isBrand WRITE setIsBrand)
    Q_PROPERTY(bool isRounded READ isRounded WRITE setIsRounded)
public:
    explicit appMainActionButton(const QString &title = QString(), QWidget *parent = nullptr);
    bool isPrimary() const { return m_primary; }
    bool isDestructive() const { return m_destructive; }
    bool isMuted() const { return m_muted; }
    bool isBrand() const { return m_brand; }
    bool isRounded() const { return m_rounded; }
    void setIsPrimary(bool on)
    {
        m_primary = on;
        update();
    }
    void setIsDestructive(bool on)
    {
        m_destructive = on;
        update();
    }
    void setIsMuted(bool on)
    {
        m_muted = on;
        update();
    }
    void setIsBrand(bool on)
    {
        m_brand = on;
        update();
    }
    void setIsRounded(bool on)
    {
        m_rounded = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_primary = false, m_destructive = false, m_muted = false, m_brand = false, m_rounded = false;
};

// The face of an on/off toggle button.
class appOnOffBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit appOnOffBtn(const QString &title = QString(), QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The on/off cell is the painted face of appOnOffBtn.
using appOnOffBtnCell = appOnOffBtn;

// A check box in the medium UI face whose background is white (light) or
// #17191A (dark) while it is off.
class checkBoxBlackCell : public QCheckBox
{
    Q_OBJECT
public:
    explicit checkBoxBlackCell(const QString &text = QString(), QWidget *parent = nullptr);
    // The face asked for; the desktop substitutes its nearest font where
    // it is not installed.
    static QString faceName() { return QStringLiteral("SF UI Text Medium"); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyFace();
};

// Check boxes of table check columns and of side bars: the platform's own
// look, as their own classes so owners can tell them apart.
class tableCheckCell : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};

class sidebarCheckCell : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};

// A pop-up button whose title keeps 20 points free for its arrows.
class appPopOverBtnCell : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    // Where the title is drawn.
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Small faces: an icon button (translucent, radius 6) and a red delete
// button (white title, radius 5).
class appIconButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class appDeleteButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Draws a plain face (rounded background, optional outline, centred icon and
// title) for the painted buttons above.
void paintButtonFace(QPainter &painter, QAbstractButton *button, const QColor &background,
                     const QColor &title, double radius, const QColor &outline = QColor());

} // namespace zunds
