#pragma once

#include "assets/wells/imagewellrules.h"

#include <QLabel>
#include <QPointer>

class QToolButton;

namespace zunds {

class Prompter;

// Shared by the two project image wells: the click that asks the owner for
// an image, and drops of one file, web image or asset tile.
class imageWellBase : public QLabel
{
    Q_OBJECT
public:
    explicit imageWellBase(QWidget *parent = nullptr);
    ~imageWellBase() override;

    // The notification posted on a click; also picks the hand-over of a drop.
    QString notifactionToCall;
    // Alerts and the duplicate question (the program's own alerts when unset).
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // What the well needs of the program (the asset hooks and the bus by default).
    ImageWellHost &host() { return m_host; }
    // The paths the last drop added to the project.
    QStringList lastAdded() const { return m_lastAdded; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    virtual bool gifOnly() const { return false; }
    virtual void clicked() = 0;
    virtual void handOver(const QString &path) = 0;
    Prompter &prompter();
    ImageWellHost m_host;

private:
    Prompter *m_prompter = nullptr;
    std::unique_ptr<Prompter> m_ownPrompter;
    bool m_accepted = false;
    QString m_refusal;
    QStringList m_lastAdded;
};

// The well of the project's site-wide images, page social cards and the
// inspector's image targets: a framed view with a plus icon while empty, a
// cloud badge over a hosted image and a clear button.
class appImageWell : public imageWellBase
{
    Q_OBJECT
public:
    explicit appImageWell(QWidget *parent = nullptr);

    QString wellType;
    // The clear button's action name ("no-close-btn": no clear button).
    QString clearFunctionName;
    QString clearBtnID;
    QString currentImagePath;
    QPointer<QLabel> nameLabel, sizeLabel;

    // Builds the icons and the clear button: call once the owner has set the
    // properties above.
    void awakeFromNib();
    // Shows an image fitted into the well (a null image empties it).
    void setImage(const QImage &image);
    QLabel *plusIcon() const { return m_plus; }
    QLabel *cloudIcon() const { return m_cloud; }
    QToolButton *clearBtn() const { return m_clear; }

Q_SIGNALS:
    // The clear button was pressed: the owner clears the image named by the action.
    void clearRequested(const QString &clearFunctionName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool gifOnly() const override;
    void clicked() override;
    void handOver(const QString &path) override;

private:
    void placeSubviews();
    void handleSpecialRemoveBtnCases();
    QLabel *m_plus = nullptr;
    QLabel *m_cloud = nullptr;
    QToolButton *m_clear = nullptr;
    bool m_hasImage = false;
};

// The well of a custom component's image setting: hands every image to the
// canvas and stands for one of three resolution slots.
class sidebarImgFeskWell : public imageWellBase
{
    Q_OBJECT
public:
    explicit sidebarImgFeskWell(QWidget *parent = nullptr);
    QString targetRes;
    // Kept for the inspector, read back by key.
    QString dataSource, imagePath1, imagePath2, imagePath3;

protected:
    void paintEvent(QPaintEvent *event) override;
    void clicked() override;
    void handOver(const QString &path) override;
};

} // namespace zunds
