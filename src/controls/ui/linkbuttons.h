#pragma once

#include <QImage>
#include <QPointer>
#include <QPushButton>

class QLabel;

namespace zunds {

// A flat text button drawn as a coloured link (blue, red, white-on-dark or
// info white); the colour holds through title changes and theme changes.
class appLinkButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString typeFace READ typeFace WRITE setTypeFace)
public:
    enum class Kind
    {
        Blue,
        Red,
        White,
        Info
    };
    appLinkButton(Kind kind, const QString &title = QString(), QWidget *parent = nullptr);
    QString typeFace() const { return m_typeFace; }
    // Blue, red and info links take the font of that name (same size).
    void setTypeFace(const QString &name);
    QColor titleColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QString m_typeFace;
};

class appBlueLink : public appLinkButton
{
    Q_OBJECT
public:
    explicit appBlueLink(const QString &title = QString(), QWidget *parent = nullptr)
        : appLinkButton(Kind::Blue, title, parent)
    {
    }
};
class appRedLink : public appLinkButton
{
    Q_OBJECT
public:
    explicit appRedLink(const QString &title = QString(), QWidget *parent = nullptr)
        : appLinkButton(Kind::Red, title, parent)
    {
    }
};
class appWhiteLink : public appLinkButton
{
    Q_OBJECT
public:
    explicit appWhiteLink(const QString &title = QString(), QWidget *parent = nullptr)
        : appLinkButton(Kind::White, title, parent)
    {
    }
};
class infoBtn : public appLinkButton
{
    Q_OBJECT
public:
    explicit infoBtn(const QString &title = QString(), QWidget *parent = nullptr)
        : appLinkButton(Kind::Info, title, parent)
    {
    }
};

// A button carrying the data its action handler reads (info buttons set and
// open `url`); its title is localised.
class appButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString typeFace MEMBER typeFace)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString type MEMBER type)
public:
    explicit appButton(const QString &title = QString(), QWidget *parent = nullptr);
    QString typeFace, path, url, type;
};

// Carriers that draw as plain buttons.
class appIconBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString type MEMBER type)
public:
    using QPushButton::QPushButton;
    QString type;
};

class helpPopoverBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString mainTitle MEMBER mainTitle)
    Q_PROPERTY(QString desc MEMBER desc)
public:
    using QPushButton::QPushButton;
    QString mainTitle, desc;
};

class openURLButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString urlLinkData MEMBER urlLinkData)
    Q_PROPERTY(QString urlLinkAltData MEMBER urlLinkAltData)
public:
    using QPushButton::QPushButton;
    QString urlLinkData, urlLinkAltData;
};

class clearImageWellBtn : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    QPointer<QLabel> targetWell;
};

// The dismiss button of a notification card; `notificationView` is the card
// (not owned).
class inAppNotificationDismissBtn : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    QPointer<QWidget> notificationView;
};

// Translucent buttons over grid thumbnails.
class gridPreviewBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit gridPreviewBtn(QWidget *parent = nullptr);
    QImage previewImg;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class gridLikeBtn : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The themed close button of panels.
class xButton : public QPushButton
{
    Q_OBJECT
public:
    explicit xButton(QWidget *parent = nullptr);
    // The image for the current theme and pressed state.
    QString imageName() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A toggle tile with a themed fill that changes while it is on.
class borderSelectControl : public QPushButton
{
    Q_OBJECT
public:
    explicit borderSelectControl(QWidget *parent = nullptr);
    QColor fillColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A button whose first click into an inactive window acts at once.
class activateWindowOnClickBtn : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace zunds
