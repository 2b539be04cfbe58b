/*
 * Draws one tab and turns input on it into signals, leaving selection, closing and moving to the
 * listener. Two flags, selected and hovering, drive its look: a change to either updates the
 * opacity of the title and buttons and repaints the background. The number of views, the
 * multi-view state and the recent projects come from optional callbacks, read at the time they are
 * needed, with an unset one counting as zero, off or empty.
 */
#include "app/tabs/ui/apptabbaritem.h"
#include "controls/appicons.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace zunds {

namespace {

// Without a focus policy of its own, the button leaves keyboard focus where it was when clicked.
// The fixed 18 pixel size is what the positions in resizeEvent count on.
QToolButton *makeButton(QWidget *parent, const QString &glyph, const QString &text, const QString &tip)
{
    auto *button = new QToolButton(parent);
    setAppIcon(button, glyph, text);
    button->setIconSize(QSize(11, 11));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(18, 18);
    return button;
}

void setAlpha(QWidget *widget, double alpha)
{
    // The effect is made once and then reused, as setting a new one would delete the old. Mouse
    // presses pass through a button at opacity 0 to the tab behind it, which treats them as a
    // selection.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
    // A fully transparent button must not take clicks either.
    if (qobject_cast<QToolButton *>(widget))
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, alpha <= 0.0);
}

} // namespace

appTabBarItem::appTabBarItem(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setPointSize(12);
    font.setWeight(QFont::Medium);
    m_titleLabel->setFont(font);
    // Lets presses on the title reach the tab, so that it can be selected and dragged by its text.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_closeButton = makeButton(this, QStringLiteral("times"), QStringLiteral("\u2715"), tr("close"));
    m_multiViewButton =
        makeButton(this, QStringLiteral("columns"), QStringLiteral("\u25eb"), tr("Multi View"));
    m_multiViewButton->hide();
    m_insertButton = makeButton(this, QStringLiteral("plus"), QStringLiteral("+"), tr("New Project"));
    connect(m_closeButton, &QToolButton::clicked, this, [this] { Q_EMIT closeRequested(this); });
    connect(m_multiViewButton, &QToolButton::clicked, this,
            [this] { Q_EMIT multiViewToggleRequested(this); });
    connect(m_insertButton, &QToolButton::clicked, this, [this] {
        QMenu *menu = buildInsertMenu(this);
        // popup returns at once, so the menu must outlive this handler. It is built afresh for
        // each click and frees itself on closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_insertButton->mapToGlobal(QPoint(0, m_insertButton->height() + 4)));
    });
    // The callbacks are not assigned yet, so the view count reads as 0 and the multi-view button
    // stays hidden until a later update.
    updateAppearance();
}

void appTabBarItem::setTitle(const QString &title)
{
    m_title = title.isNull() ? QString() : title;
    m_titleLabel->setText(m_title);
}

void appTabBarItem::setSelected(bool selected)
{
    m_selected = selected;
    updateAppearance();
    update();
}

QMenu *appTabBarItem::buildInsertMenu(QWidget *parent)
{
    auto *menu = new QMenu(QStringLiteral("Insert Menu"), parent);
    QAction *newProject = menu->addAction(appIcon(QStringLiteral("plus-square")), QStringLiteral("New Project"));
    newProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Each project action in this menu announces the insert position first, because the request
    // that follows may add the tab straight away.
    connect(newProject, &QAction::triggered, this, [this] {
        Q_EMIT insertPositionRequested(this);
        Q_EMIT newProjectRequested(this);
    });
    QAction *duplicate = menu->addAction(appIcon(QStringLiteral("clone")), QStringLiteral("Duplicate Project"));
    duplicate->setShortcut(QKeySequence(Qt::META | Qt::Key_D));
    connect(duplicate, &QAction::triggered, this, [this] {
        Q_EMIT insertPositionRequested(this);
        Q_EMIT duplicateRequested(this);
    });
    QMenu *recents = menu->addMenu(appIcon(QStringLiteral("clock-o")), QStringLiteral("Recents"));
    const auto entries = recentProjects ? recentProjects() : QList<QPair<QString, QString>>{};
    // A disabled entry keeps the submenu from being empty.
    if (entries.isEmpty()) {
        recents->addAction(tr("No Recents"))->setEnabled(false);
    }
    for (const auto &entry : entries) {
        QAction *item = recents->addAction(appIcon(QStringLiteral("file-o")), entry.first);
        item->setData(entry.second);
        // Copied into the handler, since the list of entries is gone by the time the action fires.
        const QString path = entry.second;
        connect(item, &QAction::triggered, this, [this, path] {
            Q_EMIT insertPositionRequested(this);
            Q_EMIT openRecentRequested(this, path);
        });
    }
    return menu;
}

void appTabBarItem::toggleMultiViewModeControlVisibility()
{
    const int views = projectViewCount ? projectViewCount() : 0;
    // With 1 view or with 5 the button is hidden, even while the mode is on. This gate is separate
    // from the opacity set in updateAppearance; the button can be seen only when both agree.
    m_multiViewButton->setVisible(views >= 2 && views <= 4);
    const bool on = multiViewMode && multiViewMode();
    m_multiViewButton->setToolTip(on ? tr("Exit Multi View Mode") : tr("Multi View"));
    m_multiViewButton->setAccessibleName(on ? tr("Exit Multi View Mode") : tr("Multi View"));
    // While the mode is on the image is the split struck through.
    if (m_multiViewSlashed != on) {
        // The last state is kept so that mere hovering does not rebuild the icon. If no icon can
        // be made, the button keeps the one it has.
        m_multiViewSlashed = on;
        const QIcon icon =
            on ? appIconSlashed(QStringLiteral("columns")) : appIcon(QStringLiteral("columns"));
        if (!icon.isNull())
            m_multiViewButton->setIcon(icon);
    }
}

void appTabBarItem::updateAppearance()
{
    const bool shown = m_selected || m_hovering;
    setAlpha(m_titleLabel, shown ? 1.0 : 0.5);
    setAlpha(m_closeButton, shown ? 1.0 : 0.0);
    setAlpha(m_insertButton, shown ? 1.0 : 0.0);
    const bool multi = multiViewMode && multiViewMode();
    const int views = projectViewCount ? projectViewCount() : 0;
    // With 3 views and the mode off, the selected tab shows the button only under the pointer;
    // with the mode on it shows it all the time. An unselected tab needs just the hover. For a
    // lone tab that still gives opacity 1, but the visibility check below hides the button.
    const bool multiShown =
        (m_selected && ((views >= 2 && views <= 4 && m_hovering) || multi)) || (!m_selected && m_hovering);
    setAlpha(m_multiViewButton, multiShown ? 1.0 : 0.0);
    toggleMultiViewModeControlVisibility();
}

void appTabBarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 1, -0.5, -1), 6, 6);
    // Selection wins over hover, and this faint fill is left for a tab with neither. The alphas
    // 51, 77 and 128 out of 255 are about 20, 30 and 50 percent.
    QColor fill(0, 0, 0, 51);
    if (m_selected)
        fill = appDarkMode() ? QColor(0, 0, 0, 128) : QColor(Qt::white);
    else if (m_hovering)
        fill = QColor(0, 0, 0, 77);
    painter.fillPath(path, fill);
}

void appTabBarItem::resizeEvent(QResizeEvent *)
{
    // Half the button height is 9, so a tab 30 high puts the buttons at y 6.
    const int cy = height() / 2 - 9;
    m_closeButton->move(6, cy);
    m_insertButton->move(width() - 6 - 18, cy);
    // In a tab 200 wide this button spans 152 to 170 and the insert button starts at 176, which
    // leaves a gap of 6.
    m_multiViewButton->move(width() - 30 - 18, cy);
    // Equal margins keep the title centred on the tab: at width 200 it runs from 30 to 170. Below
    // a width of 60 the difference is negative and is held at 0.
    const int left = 6 + 18 + 6;
    const int right = width() - 6 - 18 - 6;
    m_titleLabel->setGeometry(left, 0, std::max(0, right - left), height());
    // Only the label gets the shortened text; m_title stays whole, so a wider tab can show more of
    // it again.
    m_titleLabel->setText(
        m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, std::max(0, right - left)));
}

void appTabBarItem::enterEvent(QEnterEvent *)
{
    m_hovering = true;
    updateAppearance();
    update();
}

void appTabBarItem::leaveEvent(QEvent *)
{
    m_hovering = false;
    updateAppearance();
    update();
}

void appTabBarItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Selection goes out before the press, so the bar has dealt with it by the time it reads the
    // item's index and geometry to start a drag.
    Q_EMIT selectRequested(this);
    Q_EMIT mousePressed(this, event->globalPosition().toPoint());
}

void appTabBarItem::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking also delivers moves with no button held, and those are not drags.
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT mouseDragged(this, event->globalPosition().toPoint());
}

void appTabBarItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT mouseReleased(this);
}

void appTabBarItem::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu can live on the stack because exec returns only once it has closed.
    QMenu menu(QStringLiteral("Context Menu"), this);
    QAction *closeOthers = menu.addAction(appIcon(QStringLiteral("window-close")), QStringLiteral("Close All Other Tabs"));
    connect(closeOthers, &QAction::triggered, this, [this] { Q_EMIT closeAllOtherTabsRequested(this); });
    QAction *moveToWindow = menu.addAction(tr("Move to New Window"));
    // Carries the tab's ID rather than the item, unlike the other signals here.
    connect(moveToWindow, &QAction::triggered, this, [this] { Q_EMIT moveProjectToWindow(tabID); });
    menu.exec(event->globalPos());
}

} // namespace zunds
