/*
 * Builds a popup with a fixed set of rows once, and afterwards changes only the texts and pictures
 * in it. Every label is entered in m_labels under its object name, and populate(),
 * setLoadingText() and the public lookups find it by that same string, so a renamed label must be
 * renamed in each of those places. The rows lie in m_view at full height, and setContentHeight()
 * resizes only the frame around it, which clips the lower rows. showBelow() remembers the anchor,
 * which mousePressEvent() needs to recognise a click on it.
 */
#include "cms/wordpress/ui/wordpressdatapopover.h"

#include "cms/wordpress/wordpresssimdata.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace zunds {

namespace {

constexpr int kWordpressPopoverWidth = 260;
constexpr int kWordpressPopoverFullHeight = 290;

// The two status pictures, drawn: a green tick and a red cross.
QPixmap wordpressStatusPixmap(const QString &name, qreal ratio)
{
    const int side = 16;
    // The pixmap has side * ratio device pixels, and the ratio set on it lets the drawing below
    // keep to 16-unit coordinates. At ratio 2 it is 32 by 32 pixels and still shows as 16 by 16.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Any other name, an empty one included, draws the cross.
    const bool tick = name == QLatin1String("tick-icon");
    painter.setPen(Qt::NoPen);
    painter.setBrush(tick ? QColor(52, 168, 83) : QColor(219, 68, 55));
    painter.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    QPen pen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (tick) {
        QPainterPath path;
        path.moveTo(4.5, 8.5);
        path.lineTo(7.0, 11.0);
        path.lineTo(11.5, 5.5);
        painter.drawPath(path);
    } else {
        painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    }
    return pixmap;
}

} // namespace

WordpressDataPopover::WordpressDataPopover(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("wordpressDataPopover"));
    setFrameShape(QFrame::StyledPanel);
    m_view = new QWidget(this);
    m_view->setObjectName(QStringLiteral("wordpressDataPopoverView"));
    m_view->setGeometry(0, 0, kWordpressPopoverWidth, kWordpressPopoverFullHeight);

    QLabel *info = addLabel(QStringLiteral("worpressSimulationInfoLabel"), 14);
    // Replaces the geometry from addLabel(). The text ends at x = 170, short of the Refresh button
    // at 176.
    info->setGeometry(14, 10, kWordpressPopoverWidth - 104, 30);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = info->font();
    bold.setBold(true);
    info->setFont(bold);

    m_refresh = new QPushButton(tr("Refresh"), m_view);
    m_refresh->setObjectName(QStringLiteral("wordpressDataRefreshBtn"));
    m_refresh->setGeometry(kWordpressPopoverWidth - 84, 10, 70, 24);
    connect(m_refresh, &QPushButton::clicked, this, &WordpressDataPopover::refreshRequested);
    QLabel *loading = addLabel(QStringLiteral("wordpressDataLoadingLabel"), 40);
    loading->setGeometry(14, 40, kWordpressPopoverWidth - 28, 24);
    loading->hide();

    // One row per list, 34 apart, below the information text.
    int y = 70;
    // y is captured by reference and advances with each call, so the order of the calls is the
    // order on screen: tops at 70, 104, 138, 172, 206 and 240. The last row ends at 264, inside
    // the full height of 290.
    const auto row = [&](const char *label, const char *icon) {
        addLabel(QString::fromLatin1(label), y);
        if (icon)
            addIcon(QString::fromLatin1(icon), y);
        y += 34;
    };
    row("worpressPostsLoadedLabel", nullptr);
    row("worpressCustomPostsLoadedLabel", "wordpressCustomPostLoadedIcon");
    row("worpressCustomFieldsLoadedLabel", "wordpressCustomFieldLoadedIcon");
    row("worpressPagesLoadedLabel", nullptr);
    row("worpressWidgetDataLoadedLabel", "wordpressWidgetDataLoadedIcon");
    row("worpressMenuDataLoadedLabel", "wordpressMenuDataLoadedIcon");
    // The first row starts at 70, so at first only the information text, the button and the
    // loading line are in view.
    setContentHeight(70);
}

QLabel *WordpressDataPopover::addLabel(const QString &objectName, int y)
{
    auto *label = new QLabel(m_view);
    label->setObjectName(objectName);
    label->setGeometry(14, y, kWordpressPopoverWidth - 56, 24);
    m_labels.insert(objectName, label);
    return label;
}

QLabel *WordpressDataPopover::addIcon(const QString &objectName, int y)
{
    auto *icon = new QLabel(m_view);
    icon->setObjectName(objectName);
    icon->setGeometry(kWordpressPopoverWidth - 36, y + 4, 16, 16);
    m_labels.insert(objectName, icon);
    // A new label has no iconName yet, so this first call does draw.
    setIcon(icon, QStringLiteral("cross-icon"));
    return icon;
}

// An unknown name gives null, which populate(), setLoadingText() and setIcon() test for.
QLabel *WordpressDataPopover::label(const QString &objectName) const
{
    return m_labels.value(objectName);
}

QString WordpressDataPopover::iconName(const QString &objectName) const
{
    QLabel *icon = m_labels.value(objectName);
    return icon ? icon->property("iconName").toString() : QString();
}

// The iconName property serves both as the answer for iconName() and as the check that skips
// redrawing an unchanged picture. Set the picture only through here, or the two no longer agree.
void WordpressDataPopover::setIcon(QLabel *icon, const QString &name)
{
    if (!icon || icon->property("iconName").toString() == name)
        return;
    icon->setProperty("iconName", name);
    icon->setPixmap(wordpressStatusPixmap(name, devicePixelRatioF()));
}

void WordpressDataPopover::populate(const WordpressSimDataSummary &s)
{
    const auto text = [this](const char *name, const QString &value, const QString &tip = QString()) {
        if (QLabel *l = label(QString::fromLatin1(name))) {
            l->setText(value);
            // A null tip means the row has none to set and keeps its tooltip; an empty but
            // non-null tip clears it.
            if (!tip.isNull())
                l->setToolTip(tip);
        }
    };
    text("worpressSimulationInfoLabel", s.simulationInfo);
    text("worpressPostsLoadedLabel", s.postsText);
    text("worpressCustomPostsLoadedLabel", s.customPostsText, s.customPostsToolTip);
    text("worpressCustomFieldsLoadedLabel", s.customFieldsText, s.customFieldsToolTip);
    text("worpressPagesLoadedLabel", s.pagesText, s.pagesToolTip);
    text("worpressWidgetDataLoadedLabel", s.widgetZonesText);
    text("worpressMenuDataLoadedLabel", s.menuItemsText);
    setIcon(label(QStringLiteral("wordpressCustomPostLoadedIcon")), s.customPostIcon);
    setIcon(label(QStringLiteral("wordpressCustomFieldLoadedIcon")), s.customFieldIcon);
    setIcon(label(QStringLiteral("wordpressWidgetDataLoadedIcon")), s.widgetDataIcon);
    setIcon(label(QStringLiteral("wordpressMenuDataLoadedIcon")), s.menuDataIcon);
}

void WordpressDataPopover::setLoadingText(const QString &text)
{
    if (QLabel *l = label(QStringLiteral("wordpressDataLoadingLabel"))) {
        l->setText(text);
        l->setVisible(!text.isEmpty());
    }
}

void WordpressDataPopover::setContentHeight(int height)
{
    setFixedSize(m_view->width(), height);
}

void WordpressDataPopover::showBelow(QWidget *anchor)
{
    if (!anchor)
        return;
    // Half the difference in width centres the popover: an anchor 40 wide under a popover 260 wide
    // starts it 110 to the left of the anchor.
    QPoint at = anchor->mapToGlobal(QPoint((anchor->width() - width()) / 2, anchor->height()));
    // Keep it on the anchor's screen.
    if (QScreen *screen = anchor->screen()) {
        const QRect free = screen->availableGeometry();
        // On a screen from 0 to 1919 a popover 260 wide gets x = 1659 at most. The qMax keeps the
        // upper bound from falling below the lower one when the popover is wider than the screen.
        // Only x is bounded.
        at.setX(qBound(free.left(), at.x(), qMax(free.left(), free.right() - width())));
    }
    m_anchor = anchor;
    move(at);
    show();
}

void WordpressDataPopover::mousePressEvent(QMouseEvent *event)
{
    // An open popup also receives presses made outside it. Qt closes it then and may replay the
    // press to the widget underneath, which on the anchor would count as a new click. The
    // attribute must be set before the base handler runs, and Qt clears it at the next mouse
    // event, so it is set per press.
    if (m_anchor && !rect().contains(event->position().toPoint())) {
        const QPoint inAnchor = m_anchor->mapFromGlobal(event->globalPosition().toPoint());
        if (m_anchor->rect().contains(inAnchor))
            setAttribute(Qt::WA_NoMouseReplay);
    }
    QFrame::mousePressEvent(event);
}

} // namespace zunds
