/*
 * Runs the start window: a header with the main actions, a grid of link tiles, the recent projects
 * and a notice card. Buttons hand their work to the delegate or to the window's own signals. A
 * notice travels from checkForPushNotifications() through loadPushNotification() to
 * toggleUIForPushNotification(), which moves the card and the spacer that makes room for it.
 * Preferences remember which notice was shown or dismissed, and m_noticeAnimation marks the one
 * sequence allowed to change the layout. Closing goes through closeEvent(), where m_closingForOpen
 * tells the program's own closes from the user's.
 */
#include "app/delegate/ui/startwindow.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/fixedlists.h"
#include "app/delegate/notificationfeed.h"
#include "app/delegate/ui/bentotile.h"
#include "app/help/helpsites.h"
#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "controls/appicons.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/hoverbuttons.h"
#include "controls/ui/pilllabels.h"
#include "controls/ui/viewanimations.h"

#include <QAction>
#include <functional>
#include <QResizeEvent>
#include <QGraphicsOpacityEffect>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Link tiles: caption and address. The base address of the help site is a
// setting (helpSiteBaseURL); the academy tile asks for the tutorials window.
struct LinkTile
{
    const char *caption;
    // A path below the help site's base address, or a "window:" request that is handed to the tile
    // unchanged.
    const char *path;
    const char *glyph; // icon-font glyph of the tile's icon
    // Becomes the tile's object name.
    const char *outlet;
};
constexpr LinkTile kLinkTiles[] = {
    {"Documentation", "docs/", "book", "docsIcon"},
    {"Academy", "window:academy", "graduation-cap", "academyIcon"},
    {"Community", "community/", "users", "communityIcon"},
    {"Store", "store/", "shopping-bag", "storeIcon"},
};

// The products a notice may be about and that the user already has: every
// installed component's id, then the program itself. A missing or damaged
// index leaves the program alone.
QStringList installedProductIds()
{
    QStringList ids;
    for (const QVariant &entry : FeskIndexStore(getFeskRootPath()).entries()) {
        const QString id = entry.toMap().value(QStringLiteral("feskID")).toString();
        if (!id.isEmpty())
            ids << id;
    }
    ids << QString::fromLatin1(kOwnBundleIdentifier);
    return ids;
}

// The title text, drawn at the zoom the view animations give it (about its
// centre), so that it can settle from a little larger to its own size.
class ZoomingTitle : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const double scale = ViewAnimations::viewScale(this);
        // At its own size the label paints itself as usual. The zoomed route below draws the text
        // directly, using the label's font, colour and alignment.
        if (qFuzzyCompare(scale, 1.0)) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QPointF centre = QRectF(rect()).center();
        // Moving the centre to the origin, scaling and moving back keeps the centre fixed: at 1.2
        // a point 10 pixels to its right lands 12 pixels to its right.
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect(), int(alignment()), text());
    }
};

// The right-hand column: the notice card lies over its top, outside the
// layout, so that the pane below keeps its bottom edge while its height
// changes.
class NoticeColumn : public QWidget
{
public:
    // The callback runs on every resize of the column, which can come before the card exists;
    // layoutNoticeCard() tests for that.
    NoticeColumn(std::function<void()> relayout, QWidget *parent)
        : QWidget(parent), m_relayout(std::move(relayout))
    {
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_relayout();
    }

private:
    std::function<void()> m_relayout;
};

// The card's fade, drawn at the zoom the view animations give the card (about
// its centre), so that it can grow into place as it fades in.
class ZoomingFade : public QGraphicsOpacityEffect
{
public:
    // The view is both the effect's owner and the widget whose zoom is read, so the pointer stays
    // valid as long as the effect does.
    explicit ZoomingFade(QWidget *view) : QGraphicsOpacityEffect(view), m_view(view) {}

protected:
    void draw(QPainter *painter) override
    {
        const double scale = ViewAnimations::viewScale(m_view);
        if (qFuzzyCompare(scale, 1.0)) {
            QGraphicsOpacityEffect::draw(painter);
            return;
        }
        QPoint offset;
        // Asked for in logical coordinates, so the pixmap can be placed with the same painter; the
        // offset says where its top left corner belongs.
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        if (pixmap.isNull())
            return;
        painter->save();
        // The base class is bypassed on this route, so its opacity has to be multiplied in by hand
        // or the card would zoom without fading.
        painter->setOpacity(painter->opacity() * opacity());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Uses the size in logical units. On a screen of ratio 2 the raw pixel size would put the
        // centre too far down and right.
        const QPointF centre = QRectF(QPointF(offset), pixmap.deviceIndependentSize()).center();
        painter->translate(centre);
        painter->scale(scale, scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    QWidget *m_view;
};

// The opacity a control is drawn with, set at once.
void setDrawnOpacity(QWidget *view, double opacity)
{
    // An effect that is already there is reused. The cast also matches the card's ZoomingFade,
    // which must survive, since setting a new effect on a widget deletes the old one and the zoom
    // would go with it.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// The fade the view animations run on `view` now (they keep it as a child
// named after its key), or null.
QAbstractAnimation *runningFade(QWidget *view)
{
    return view->findChild<QAbstractAnimation *>(QStringLiteral("fade"), Qt::FindDirectChildrenOnly);
}

// Ends a running fade so that it no longer works against an opacity set afterwards.
void stopFade(QWidget *view)
{
    if (QAbstractAnimation *fade = runningFade(view)) {
        fade->stop();
        // deleteLater() leaves the object alive until the event loop runs. Taking its name away
        // keeps runningFade() from finding the stopped animation in the meantime.
        fade->setObjectName(QString());
        fade->deleteLater();
    }
}

// The card's gap to the pane below it.
constexpr int kNoticeGap = 15;

} // namespace

StartWindow::StartWindow(AppDelegate &delegate, QWidget *parent)
    : QWidget(parent), m_delegate(delegate), m_recents(delegate.prefs())
{
    setObjectName(QStringLiteral("startupWindow"));
    setWindowTitle(QStringLiteral("Zunds"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::xl, spacing::xl, spacing::xl, spacing::xl);
    layout->setSpacing(spacing::xl);

    auto *left = new QVBoxLayout;
    left->setSpacing(spacing::l);
    left->addWidget(buildHeader());
    left->addWidget(buildLinkTiles(), 1);
    layout->addLayout(left, 1);
    m_rightColumn = new NoticeColumn([this] { layoutNoticeCard(); }, this);
    auto *right = new QVBoxLayout(m_rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    // An empty widget above the recent pane. At height 0 the pane fills the column; as it grows,
    // the pane's top edge moves down and uncovers the place where the card lies.
    m_noticeSpace = new QWidget(m_rightColumn);
    m_noticeSpace->setFixedHeight(0);
    right->addWidget(m_noticeSpace);
    right->addWidget(buildRecentPane(), 1);
    // The card is positioned by hand and not added to the column's layout, so the returned pointer
    // is not needed here.
    buildNoticeCard();
    layout->addWidget(m_rightColumn, 1);
    resize(880, 540);

    connect(m_newProject, &QPushButton::clicked, &delegate, &AppDelegate::newProject);
    connect(m_openProject, &QPushButton::clicked, &delegate, &AppDelegate::openDoc);
    connect(m_prefs, &QPushButton::clicked, this, &StartWindow::preferencesRequested);
    connect(m_quit, &QPushButton::clicked, &delegate, &AppDelegate::requestQuit);
    connect(m_updateBtn, &QPushButton::clicked, this, &StartWindow::checkForUpdates);
    // The same slot serves later theme changes and the call below. That call has to follow the
    // building of the pane, the card and the tiles, because the slot uses all of them.
    connect(&delegate, &AppDelegate::changeAppColour, this, &StartWindow::setWindowThemeColor);
    setWindowThemeColor();
    refreshRecentFilesList();
}

QWidget *StartWindow::buildHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing::l);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(spacing::m);
    // The program icon (the shipped logo) beside the title.
    m_icon = new QLabel(header);
    m_icon->setObjectName(QStringLiteral("mainIcon"));
    showProgramIcon(m_icon, 56);
    m_title = new ZoomingTitle(QStringLiteral("Zunds"), header);
    m_title->setObjectName(QStringLiteral("mainAppTitle"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 2.4);
    big.setWeight(QFont::Bold);
    m_title->setFont(big);
    m_version = new pillLabel(m_delegate.appVersion(), header);
    m_version->setObjectName(QStringLiteral("versionNumber"));
    m_version->fullRadius = true;
    titleRow->addWidget(m_icon);
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_version, 0, Qt::AlignVCenter);
    titleRow->addStretch();
    // Hidden until the update check finds a newer release.
    m_updateBtn = new circleBtn(header);
    m_updateBtn->setObjectName(QStringLiteral("updateBtn"));
    m_updateBtn->setIcon(appIcon(QStringLiteral("download")));
    m_updateBtn->setToolTip(tr("Update Available"));
    m_updateBtn->setAccessibleName(tr("Update Available"));
    m_updateBtn->setFixedSize(34, 34);
    m_updateBtn->hide();
    titleRow->addWidget(m_updateBtn, 0, Qt::AlignVCenter);
    layout->addLayout(titleRow);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(spacing::s);
    m_newProject = new QPushButton(tr("New"), header);
    m_newProject->setObjectName(QStringLiteral("newDocButton"));
    m_newProject->setToolTip(tr("New Project (Ctrl+N)"));
    m_newProject->setIcon(appIcon(QStringLiteral("plus"), Qt::white));
    m_newProject->setProperty("primaryAction", true);
    m_openProject = new QPushButton(tr("Open"), header);
    m_openProject->setObjectName(QStringLiteral("openDocButton"));
    m_openProject->setToolTip(tr("Open Project (Ctrl+O)"));
    m_openProject->setIcon(appIcon(QStringLiteral("folder-open-o")));
    m_prefs = new QPushButton(tr("Settings"), header);
    m_prefs->setObjectName(QStringLiteral("prefsButton"));
    m_prefs->setIcon(appIcon(QStringLiteral("cog")));
    m_quit = new QPushButton(tr("Quit Zunds"), header);
    m_quit->setObjectName(QStringLiteral("closeApp"));
    m_quit->setFlat(true);
    for (QPushButton *button : {m_newProject, m_openProject, m_prefs}) {
        button->setMinimumHeight(32);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    return header;
}

// Creates one tile per table entry, two to a row, and keeps them in m_linkTiles so that a theme
// change can reach them.
QWidget *StartWindow::buildLinkTiles()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    int index = 0;
    for (const LinkTile &link : kLinkTiles) {
        auto *tile = new BentoTile(box);
        const QString path = QString::fromLatin1(link.path);
        // Entries that start with "window" go to the tile as they are; the others are turned into
        // a full address from the base set in the preferences.
        tile->setUrl(path.startsWith(QLatin1String("window")) ? path
                                                              : helpSiteURL(m_delegate.prefs(), path).toString());
        tile->setHoverMode(true);
        tile->setObjectName(QString::fromLatin1(link.outlet));
        tile->setContent(QString::fromLatin1(link.glyph), tr(link.caption));
        tile->setMinimumSize(120, 90);
        connect(tile, &BentoTile::academyRequested, this, &StartWindow::academyRequested);
        // Integer division gives the row and the remainder the column: the third tile, index 2,
        // lands in row 1, column 0.
        grid->addWidget(tile, index / 2, index % 2);
        m_linkTiles << tile;
        ++index;
    }
    return box;
}

// Builds the card empty and hidden. loadPushNotification() fills it later, and
// toggleUIForPushNotification() brings it in.
QWidget *StartWindow::buildNoticeCard()
{
    m_noticeCard = new BentoTile(m_rightColumn);
    m_noticeCard->setObjectName(QStringLiteral("pushNotificationAlert"));
    m_noticeCard->setAltTone(true);
    auto *layout = new QVBoxLayout(m_noticeCard);
    layout->setContentsMargins(14, 10, 14, 10);
    auto *top = new QHBoxLayout;
    m_noticeTitle = new QLabel(m_noticeCard);
    m_noticeTitle->setObjectName(QStringLiteral("pushTitle"));
    QFont bold = m_noticeTitle->font();
    bold.setBold(true);
    m_noticeTitle->setFont(bold);
    auto *close = new QPushButton(m_noticeCard);
    setAppIcon(close, QStringLiteral("times"), tr("close"));
    close->setObjectName(QStringLiteral("pushCloseBtn"));
    close->setAccessibleName(tr("close"));
    close->setFlat(true);
    close->setFixedSize(22, 22);
    top->addWidget(m_noticeTitle, 1);
    top->addWidget(close);
    // The button's image and text are kept so that setCloseButtonClear() can blank it and later
    // put back exactly what was there.
    m_noticeClose = close;
    m_noticeCloseIcon = close->icon();
    m_noticeCloseText = close->text();
    layout->addLayout(top);
    m_noticeText = new QLabel(m_noticeCard);
    m_noticeText->setObjectName(QStringLiteral("pushDescription"));
    m_noticeText->setWordWrap(true);
    layout->addWidget(m_noticeText);
    m_noticeAction = new QPushButton(tr("Open"), m_noticeCard);
    m_noticeAction->setObjectName(QStringLiteral("pushActionBtn"));
    layout->addWidget(m_noticeAction, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &StartWindow::dismissNotification);
    // The button follows the address set on the card itself, so setting the card's link serves
    // both.
    connect(m_noticeAction, &QPushButton::clicked, m_noticeCard, &BentoTile::followLink);
    // Installed once, before the card is shown, so that setDrawnOpacity() finds this effect and
    // does not create a plain one that ignores the zoom.
    m_noticeCard->setGraphicsEffect(new ZoomingFade(m_noticeCard));
    m_noticeCard->hide();
    m_noticeCard->raise();
    return m_noticeCard;
}

// Height the pane must give up for the card: its height at the column's present width plus the
// gap, so a card 80 high needs 95. Wrapped text makes the height depend on both text and width, so
// call it after either has changed.
int StartWindow::noticeCardSpace() const
{
    const int width = m_rightColumn->width();
    const int height = m_noticeCard->hasHeightForWidth() ? m_noticeCard->heightForWidth(width)
                                                         : m_noticeCard->sizeHint().height();
    return height + kNoticeGap;
}

// Fits the card to the column's width, both on a resize and just before it is shown. The spacer is
// adjusted too, but not while m_noticeAnimation is set, because the running sequence is then
// changing the same height.
void StartWindow::layoutNoticeCard()
{
    if (!m_noticeCard)
        return;
    m_noticeCard->setGeometry(0, 0, m_rightColumn->width(), noticeCardSpace() - kNoticeGap);
    // A settled card keeps its room when the window changes size.
    if (!m_noticeAnimation && m_noticeCard->isVisible() && m_noticeSpace->height() > 0)
        setNoticeSpace(noticeCardSpace());
}

void StartWindow::setNoticeSpace(int space)
{
    m_noticeSpace->setFixedHeight(space);
}

void StartWindow::setCloseButtonClear(bool clear)
{
    // An opacity effect inside the card's own fade cannot be painted, so the
    // button goes clear by drawing nothing: no image, and a flat face.
    m_noticeClose->setIcon(clear ? QIcon() : m_noticeCloseIcon);
    m_noticeClose->setText(clear ? QString() : m_noticeCloseText);
}

void StartWindow::stopNoticeAnimation()
{
    if (!m_noticeAnimation)
        return;
    QAbstractAnimation *running = m_noticeAnimation;
    // Cleared before stop(), so that a finished handler reached from there sees that its sequence
    // is no longer the current one and does nothing.
    m_noticeAnimation = nullptr;
    running->stop();
    running->deleteLater();
}

// Brings the notice card in or puts it away. Either way it first stops the sequence and fade still
// running, so a quick change of mind cannot leave two animations moving the same card. Showing
// expects the card's texts to be set already, because the room is measured from them. Each route
// that runs to its end emits noticeCardShown() or noticeCardHidden().
void StartWindow::toggleUIForPushNotification(bool show)
{
    stopNoticeAnimation();
    stopFade(m_noticeCard);
    const bool reduceMotion = m_delegate.reduceMotion();
    if (show) {
        layoutNoticeCard();
        const int space = noticeCardSpace();
        setCloseButtonClear(false);
        // Made fully clear before show(), so the card does not flash up during the pause that
        // comes first.
        setDrawnOpacity(m_noticeCard, 0.0);
        m_noticeCard->show();
        // The notice that was on the card before (at an earlier start too)
        // comes back at once and quietly.
        const bool shownBefore = m_delegate.prefs().contains(QStringLiteral("lastPushNotificationID"));
        // With motion reduced, a new notice still plays its sound but appears at once; one seen
        // before appears without the sound.
        if (shownBefore || reduceMotion) {
            if (!shownBefore)
                m_delegate.playSoundFile(QStringLiteral("push_notification"), 0.4);
            setDrawnOpacity(m_noticeCard, 1.0);
            setNoticeSpace(space);
            Q_EMIT noticeCardShown();
            return;
        }
        // A new one: the pane makes room once the window has settled, with
        // the sound, then the card fades in from a little smaller.
        auto *sequence = new QSequentialAnimationGroup(this);
        sequence->addPause(600);
        auto *room = new QVariantAnimation(sequence);
        // Starts from the height the spacer has now, not from 0, so that a showing which
        // interrupts a closing goes on from there without a jump.
        room->setStartValue(m_noticeSpace->height());
        room->setEndValue(space);
        room->setDuration(350);
        connect(room, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { setNoticeSpace(value.toInt()); });
        // Tied to the moment this step starts running, so the sound comes after the 600 ms pause
        // and together with the first movement.
        connect(room, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
            if (state == QAbstractAnimation::Running)
                m_delegate.playSoundFile(QStringLiteral("push_notification"), 0.4);
        });
        sequence->addAnimation(room);
        connect(sequence, &QAbstractAnimation::finished, this, [this, sequence] {
            // A sequence that has been replaced or stopped must not go on to fade the card in.
            if (m_noticeAnimation != sequence)
                return;
            // From here layoutNoticeCard() is free to adjust the spacer again when the window
            // changes size.
            m_noticeAnimation = nullptr;
            sequence->deleteLater();
            m_noticeCard->startHighlight();
            ViewAnimations::sharedAnimationController().fadeScale(m_noticeCard, true, 0.3, 0.9, 1.0);
            // When the call leaves no fade to wait for, the signal is sent directly, so that
            // listeners are told on both paths.
            if (QAbstractAnimation *fade = runningFade(m_noticeCard))
                connect(fade, &QAbstractAnimation::finished, this, &StartWindow::noticeCardShown);
            else
                Q_EMIT noticeCardShown();
        });
        m_noticeAnimation = sequence;
        sequence->start();
        return;
    }

    setCloseButtonClear(true);
    m_delegate.playSoundFile(QStringLiteral("tone1"), 0.05);
    // The last step of both the instant and the animated way out. It also restores the opacity and
    // the close button, leaving the hidden card ready for its next use.
    auto putAway = [this] {
        m_noticeCard->hide();
        setNoticeSpace(0);
        setDrawnOpacity(m_noticeCard, 1.0);
        setCloseButtonClear(false);
        Q_EMIT noticeCardHidden();
    };
    // A card that is not on screen has nothing to fade, so it is put away directly.
    if (reduceMotion || !m_noticeCard->isVisible()) {
        putAway();
        return;
    }
    // The card fades out shrinking a little; then the pane takes its room back.
    ViewAnimations::sharedAnimationController().fadeScale(m_noticeCard, false, 0.3, 1.0, 0.9);
    auto *sequence = new QSequentialAnimationGroup(this);
    // Lets the card's fade go first: the pane begins to move after 300 ms, and the card is put
    // away at 650 ms.
    sequence->addPause(300);
    auto *room = new QVariantAnimation(sequence);
    room->setStartValue(m_noticeSpace->height());
    room->setEndValue(0);
    room->setDuration(350);
    connect(room, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setNoticeSpace(value.toInt()); });
    sequence->addAnimation(room);
    // The closing step is captured by value, since the local it comes from is gone by the time the
    // sequence ends.
    connect(sequence, &QAbstractAnimation::finished, this, [this, sequence, putAway] {
        if (m_noticeAnimation != sequence)
            return;
        m_noticeAnimation = nullptr;
        sequence->deleteLater();
        putAway();
    });
    m_noticeAnimation = sequence;
    sequence->start();
}

// Picks a notice from the feed and puts it on the card if it is not there already. chooseNotice()
// gets everything it needs in one record: the feed, the dismissed ids, the installed products, the
// last dismissal, the present time and the last notice shown. When it picks nothing, the card and
// the preferences stay as they are.
void StartWindow::checkForPushNotifications(const QVariantList &feed)
{
    Preferences &prefs = m_delegate.prefs();
    NoticeChoice choice;
    choice.feed = feed;
    for (const QVariant &id : prefs.arrayValue(QStringLiteral("dismissedPushNotifications")))
        choice.dismissed << id.toString();
    choice.installedProducts = installedProductIds();
    // Text that is not an ISO date gives an invalid QDateTime rather than an error.
    choice.lastDismissDate = QDateTime::fromString(
        prefs.stringValue(QStringLiteral("lastPushNotificationDismissDate")), Qt::ISODate);
    choice.now = QDateTime::currentDateTimeUtc();
    choice.lastNotice = prefs.value(QStringLiteral("lastPushNotification")).toMap();
    const std::optional<QVariantMap> notice = chooseNotice(choice);
    if (!notice)
        return;
    const QString id = notice->value(QStringLiteral("id")).toString();
    // The stored id tells toggleUIForPushNotification() that a notice has been seen before.
    // Removing one that belongs to another notice lets this one arrive as new, with its sound and
    // animation.
    if (prefs.contains(QStringLiteral("lastPushNotificationID")) &&
        prefs.stringValue(QStringLiteral("lastPushNotificationID")) != id)
        prefs.remove(QStringLiteral("lastPushNotificationID"));
    // The chosen notice is already on the card, so a repeated check does not replay its entrance.
    if (id == m_shownNoticeId)
        return;
    if (!m_noticeCard->isVisible()) {
        loadPushNotification(*notice);
        return;
    }
    // The card on show fades away before the new notice goes on it.
    stopNoticeAnimation();
    ViewAnimations::sharedAnimationController().fadeOut(m_noticeCard, m_delegate.reduceMotion() ? 0.0f : 0.35f);
    QAbstractAnimation *fade = runningFade(m_noticeCard);
    // No fade is running, so no finished signal would come and the notice has to be loaded here.
    if (!fade) {
        loadPushNotification(*notice);
        return;
    }
    // A copy for the handler, which runs after this method has returned and its local notice is
    // gone.
    const QVariantMap chosen = *notice;
    connect(fade, &QAbstractAnimation::finished, this, [this, chosen] { loadPushNotification(chosen); });
}

// Fills the card from the notice, shows it and then records it. The texts and the button's
// visibility come before the toggle, because the card's height is measured there.
void StartWindow::loadPushNotification(const QVariantMap &notice)
{
    m_noticeTitle->setText(notice.value(QStringLiteral("title")).toString());
    m_noticeText->setText(notice.value(QStringLiteral("description")).toString());
    const QString url = notice.value(QStringLiteral("url")).toString();
    // Only web links are followed from a notice.
    m_noticeUrl = isOpenableNoticeUrl(url)
                      ? noticeUrlWithSource(url, QString::fromLatin1(kOwnBundleIdentifier))
                      : QString();
    m_noticeCard->setUrl(m_noticeUrl);
    // An address that was refused, or is missing, leaves m_noticeUrl empty; the notice can then be
    // read and closed but offers no button.
    m_noticeAction->setVisible(!m_noticeUrl.isEmpty());
    const QString type = notice.value(QStringLiteral("type")).toString();
    // A type that is missing or not listed gets "Open" and, below, the link glyph.
    m_noticeAction->setText(type == QLatin1String("purchase")  ? tr("Buy")
                            : type == QLatin1String("install") ? tr("Install")
                            : type == QLatin1String("video")   ? tr("Watch")
                                                               : tr("Open"));
    m_noticeAction->setIcon(appIcon(type == QLatin1String("purchase")  ? QStringLiteral("shopping-cart")
                                    : type == QLatin1String("install") ? QStringLiteral("cloud-download")
                                    : type == QLatin1String("video")   ? QStringLiteral("play")
                                                                       : QStringLiteral("link")));
    m_noticeAction->setIconSize(QSize(12, 12));
    m_noticeAction->setAccessibleDescription(type);
    toggleUIForPushNotification(true);
    m_shownNoticeId = notice.value(QStringLiteral("id")).toString();
    // Stored after the toggle on purpose. The toggle reads this key to tell a returning notice
    // from a new one; written earlier, it would make each notice look seen before and skip the
    // entrance.
    m_delegate.prefs().setText(QStringLiteral("lastPushNotificationID"), m_shownNoticeId);
    // The whole notice is kept as well, for the next choice to be given as the last one shown.
    m_delegate.prefs().setDictionary(QStringLiteral("lastPushNotification"), notice);
}

// Records that the user closed the notice and puts the card away. An empty id means there is
// nothing to dismiss, so a second click while the card is still fading changes nothing.
void StartWindow::dismissNotification()
{
    if (m_shownNoticeId.isEmpty())
        return;
    Preferences &prefs = m_delegate.prefs();
    QVariantList dismissed = prefs.arrayValue(QStringLiteral("dismissedPushNotifications"));
    if (!dismissed.contains(m_shownNoticeId))
        dismissed << m_shownNoticeId;
    prefs.setArray(QStringLiteral("dismissedPushNotifications"), dismissed);
    prefs.setText(QStringLiteral("lastPushNotificationDismissDate"),
                  QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // Both records of the last notice go, so the dismissed one is not taken for a notice still on
    // show at the next check.
    prefs.remove(QStringLiteral("lastPushNotificationID"));
    prefs.remove(QStringLiteral("lastPushNotification"));
    prefs.sync();
    // Cleared so that a later notice is compared with an empty card and not with the one just
    // closed.
    m_shownNoticeId.clear();
    toggleUIForPushNotification(false);
}

// Makes the update button visible with a sound. Reduced motion drops the sheen and the pulse but
// keeps both of those.
void StartWindow::updateAvailable()
{
    m_delegate.playSoundFile(QStringLiteral("update_notification"), 0.4);
    m_updateBtn->show();
    if (m_delegate.reduceMotion())
        return;
    m_updateBtn->addAnimatedHighlight(0.0f);
    ViewAnimations::sharedAnimationController().scalePulseEndless(m_updateBtn, 1.15f);
}

// Takes the button away and passes the request on; the check itself is done by whoever listens to
// updateCheckRequested().
void StartWindow::checkForUpdates()
{
    ViewAnimations &animations = ViewAnimations::sharedAnimationController();
    // A zero-length zoom back to full size ends the pulse.
    animations.scaleDown(m_updateBtn, 1.0f, 0.0f);
    animations.fadeOutHide(m_updateBtn, m_delegate.reduceMotion() ? 0.0f : 1.0f);
    Q_EMIT updateCheckRequested();
}

QWidget *StartWindow::buildRecentPane()
{
    m_recentPane = new BentoTile(this);
    m_recentPane->setObjectName(QStringLiteral("recentFilePane"));
    auto *layout = new QVBoxLayout(m_recentPane);
    layout->setContentsMargins(14, 14, 14, 14);
    auto *heading = new QLabel(tr("Recent Projects"), m_recentPane);
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    heading->setFont(bold);
    layout->addWidget(heading);

    // Holds the list and the "No Recent Files" label on top of each other;
    // refreshRecentFilesList() chooses which one is seen.
    m_recentStack = new QStackedWidget(m_recentPane);
    m_recentTable = new QListWidget(m_recentStack);
    m_recentTable->setObjectName(QStringLiteral("recentFileTable"));
    m_recentTable->setFrameShape(QFrame::NoFrame);
    // The list shows the tile behind it; a style sheet here would freeze its
    // text colours at the theme it was made in.
    QPalette clear = m_recentTable->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_recentTable->setPalette(clear);
    m_recentTable->viewport()->setAutoFillBackground(false);
    // With this policy the list emits customContextMenuRequested, and the window can build a menu
    // for the row that was clicked.
    m_recentTable->setContextMenuPolicy(Qt::CustomContextMenu);
    m_recentTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_recentTable->setIconSize(QSize(22, 22));
    m_recentTable->setSpacing(2);
    m_noRecentsLabel = new QLabel(tr("No Recent Files"), m_recentStack);
    m_noRecentsLabel->setObjectName(QStringLiteral("noRecentFilesLabel"));
    m_noRecentsLabel->setAlignment(Qt::AlignCenter);
    m_recentStack->addWidget(m_recentTable);
    m_recentStack->addWidget(m_noRecentsLabel);
    layout->addWidget(m_recentStack, 1);

    connect(m_recentTable, &QListWidget::itemActivated, this, &StartWindow::openRecentItem);
    connect(m_recentTable, &QListWidget::customContextMenuRequested, this, &StartWindow::showContextMenu);
    return m_recentPane;
}

// Passes the present theme on to the tiles, the card and the version pill. The final update()
// repaints the backdrop, which asks the delegate for the theme itself.
void StartWindow::setWindowThemeColor()
{
    const bool dark = m_delegate.darkInterface();
    // Text takes the program's palette, which follows the same theme.
    m_recentPane->setTheme(dark);
    m_noticeCard->setTheme(dark);
    for (BentoTile *tile : m_linkTiles)
        tile->setTheme(dark);
    if (m_version)
        m_version->setTheme();
    update();
}

void StartWindow::paintEvent(QPaintEvent *)
{
    // The backdrop follows the theme: in the dark a rounded panel over the
    // first 452 px with a gradient rising from blue-black to purple, in the
    // light a white rounded panel 5 px short of the right edge.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (m_delegate.darkInterface()) {
        const QRectF panel(0, 0, qMin(452, width()), height());
        // Runs from the bottom edge up. Below the first stop the colour is flat, so in a window
        // 540 high the lowest 216 pixels stay blue-black and the blend to purple fills the rest.
        QLinearGradient gradient(panel.bottomLeft(), panel.topLeft());
        gradient.setColorAt(0.40, QColor::fromRgbF(0.062f, 0.07f, 0.115f));
        gradient.setColorAt(1.00, QColor::fromRgbF(0.153f, 0.0f, 0.236f));
        painter.setBrush(gradient);
        painter.drawRoundedRect(panel, 15, 15);
    } else {
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(0, 0, qMax(0, width() - 5), height()), 15, 15);
    }
}

// Rebuilds the list from the stored recents. Existing items are deleted, so pointers to them must
// not be kept across this call.
void StartWindow::refreshRecentFilesList()
{
    m_recentTable->clear();
    for (const RecentProject &entry : m_recents.populate()) {
        auto *item =
            new QListWidgetItem(entry.name + QLatin1Char('\n') + QFileInfo(entry.path).path(), m_recentTable);
        // The full path travels with the item, because the visible text shows just the name and
        // the folder. Opening a project and the context menu both read it from here.
        item->setData(Qt::UserRole, entry.path);
        item->setIcon(appIcon(QStringLiteral("file-text-o")));
        item->setToolTip(entry.date.isEmpty() ? entry.path : entry.path + QLatin1Char('\n') + entry.date);
    }
    m_recentStack->setCurrentWidget(m_recentTable->count() > 0 ? static_cast<QWidget *>(m_recentTable)
                                                               : static_cast<QWidget *>(m_noRecentsLabel));
}

void StartWindow::openRecentItem(QListWidgetItem *item)
{
    if (item)
        processOpenRecentProject(item->data(Qt::UserRole).toString());
}

// Opens a recent project, or explains that its file is gone. A folder at that path counts as
// missing too. The entry stays in the list, from where the user can remove it.
void StartWindow::processOpenRecentProject(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        m_delegate.callBackAlert(missingRecentFileMessage(path), tr("Missing File"), tr("OK"), QString());
        return;
    }
    m_delegate.openDocFromRecentFiles(path);
}

// The list is rebuilt when the store reports that it removed something; otherwise it stays as it
// is.
void StartWindow::removeRecentFile(const QString &path)
{
    if (m_recents.remove(path))
        refreshRecentFilesList();
}

void StartWindow::clearRecentProjects()
{
    m_recents.clear();
    refreshRecentFilesList();
}

// Builds the menu for one row and returns it without showing it, or returns null when the row does
// not exist. The window owns the menu, and the pointer is good until the next call, which deletes
// it.
QMenu *StartWindow::contextMenuForRow(int row)
{
    QListWidgetItem *item = m_recentTable->item(row);
    if (!item)
        return nullptr;
    m_recentTable->setCurrentItem(item);
    // Copied out of the item, since removing the entry rebuilds the list and deletes the item
    // while the menu's action is still running.
    const QString path = item->data(Qt::UserRole).toString();
    // One menu exists at a time; without this each right click would leave another one behind as a
    // child of the window.
    delete m_contextMenu;
    m_contextMenu = new QMenu(tr("Recent Files Menu"), this);
    connect(m_contextMenu->addAction(appIcon(QStringLiteral("search")), tr("Show In Folder")),
            &QAction::triggered, this,
            [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath())); });
    // No "Share Project" here: this desktop has no system picker to share
    // through, and an item that only apologises helps nobody.
    m_contextMenu->addSeparator();
    connect(m_contextMenu->addAction(appIcon(QStringLiteral("minus")), tr("Remove Recent")),
            &QAction::triggered, this, [this, path] { removeRecentFile(path); });
    return m_contextMenu;
}

void StartWindow::showContextMenu(const QPoint &pos)
{
    // Below the last row there is no menu; a row under the pointer becomes
    // the selected one first.
    QListWidgetItem *item = m_recentTable->itemAt(pos);
    if (!item)
        return;
    if (QMenu *menu = contextMenuForRow(m_recentTable->row(item)))
        menu->popup(m_recentTable->viewport()->mapToGlobal(pos));
}

// Closes at once, without the fade and without ending the program. close() delivers its event
// before it returns, so the flag covers exactly this one close and is lowered again straight
// after.
void StartWindow::closeWindow()
{
    m_closingForOpen = true;
    close();
    m_closingForOpen = false;
}

// Sorts closes into three routes: a user's close that quits the program, a window manager close
// that is turned into a fade, and a plain close. The fade ends in closeWindow(), which comes back
// here with m_closingForOpen set and takes the plain route.
void StartWindow::closeEvent(QCloseEvent *event)
{
    const bool byUser = !m_closingForOpen;
    // Closing the start window by hand ends a run that has nothing else open.
    if (byUser && m_delegate.prefs().integerValue(QStringLiteral("startCloseQuitApp")) == 1) {
        QWidget::closeEvent(event);
        m_delegate.requestQuit();
        return;
    }
    // Otherwise the window manager's close button fades the window out;
    // closes from the program itself happen at once.
    if (byUser && event->spontaneous()) {
        // Refused for now, so that the window stays on screen while it fades.
        event->ignore();
        fadeOutWindow();
        return;
    }
    QWidget::closeEvent(event);
}

// The same choice between quitting and fading, for callers in the program. closeWindow() raises
// the flag that makes closeEvent() skip its quit step, so the quit is requested here.
void StartWindow::closeStartWindow()
{
    if (m_delegate.prefs().integerValue(QStringLiteral("startCloseQuitApp")) == 1) {
        closeWindow();
        m_delegate.requestQuit();
        return;
    }
    fadeOutWindow();
}

void StartWindow::fadeOutWindow()
{
    // A fade is already on its way to closing the window, so a second request is dropped.
    if (m_fadeOut)
        return;
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setStartValue(windowOpacity());
    fade->setEndValue(0.0);
    // Reduced motion keeps the same route with a length of 0, so the closing steps stay in one
    // place.
    fade->setDuration(m_delegate.reduceMotion() ? 0 : 500);
    // Set before start(), because a fade of length 0 can finish inside that call and clear the
    // pointer. Assigning it afterwards would leave it set and block later fades.
    m_fadeOut = fade;
    connect(fade, &QPropertyAnimation::finished, this, [this, fade] {
        closeWindow();
        // Restored once the window is closed; otherwise it would be fully transparent the next
        // time it is shown.
        setWindowOpacity(1.0);
        m_fadeOut = nullptr;
        fade->deleteLater();
    });
    fade->start();
}

// The entrance plays on the first showing; a window that is hidden and shown again appears
// directly.
void StartWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_animationsStarted) {
        m_animationsStarted = true;
        startAnimations();
    }
}

void StartWindow::startAnimations()
{
    if (m_delegate.reduceMotion())
        return;
    // The title appears after a short pause, as the window settles, shrinking
    // from 120 % to its own size.
    ViewAnimations &animations = ViewAnimations::sharedAnimationController();
    // The zero-length fade makes the icon clear first, so that the fade in starts from nothing.
    animations.fadeOut(m_icon, 0);
    animations.fadeIn(m_icon, 1.2f);
    animations.fadeOut(m_title, 0);
    // The title is the timer's context object, so the call is dropped if the title is destroyed
    // during the wait.
    QTimer::singleShot(500, m_title, [this] {
        ViewAnimations &animations = ViewAnimations::sharedAnimationController();
        // The fade and the zoom are started together, so the title becomes visible while it
        // shrinks; ZoomingTitle reads the zoom each time it paints.
        animations.fadeIn(m_title, 1.2f);
        animations.scaleDown(m_title, 1.2f, 1.3f);
    });
}

} // namespace zunds
