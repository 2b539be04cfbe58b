/*
 * Builds one chat row and places its parts by hand, without a Qt layout. setEntry() fills in the
 * texts and the direction, layoutRow() computes the geometry from that direction, and slideIn()
 * animates the bubble to the place layoutRow() stored. They need to be called in that order, since
 * each relies on what the one before it left.
 */
#include "ai/assistant/ui/chatcell.h"

#include "controls/controltheme.h"
#include "controls/ui/backgrounds.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QToolButton>

namespace zunds {

namespace {
constexpr int kTimeHeight = 18;
constexpr int kBubbleInset = 10;
constexpr int kCopySize = 20;
} // namespace

chatCell::chatCell(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainCell"));
    m_row = new QWidget(this);
    m_timeLabel = new QLabel(m_row);
    m_timeLabel->setTextFormat(Qt::PlainText);
    QFont small = m_timeLabel->font();
    small.setPointSize(10);
    m_timeLabel->setFont(small);
    m_bubble = new bubbleView(false, m_row);
    // A child of the bubble, so the text travels with it during the slide.
    m_messageLabel = new QLabel(m_bubble);
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont body = m_messageLabel->font();
    body.setPointSize(12);
    m_messageLabel->setFont(body);
    m_btnCopy = new QToolButton(m_row);
    m_btnCopy->setText(tr("Copy"));
    m_btnCopy->setToolTip(tr("Copy"));
    m_btnCopy->setAutoRaise(true);
    m_btnCopy->setFixedSize(kCopySize + 24, kCopySize);
    m_btnCopy->hide();
    connect(m_btnCopy, &QToolButton::clicked, this, &chatCell::copyRequested);
}

bool chatCell::isOutgoing() const
{
    return m_bubble->isOutgoing;
}

void chatCell::setEntry(const QString &time, const QString &message, bool isOutgoing, bool showCopy)
{
    m_timeLabel->setText(time);
    m_messageLabel->setText(message);
    // The bubble holds the only copy of the direction; isOutgoing() reads it back for the layout
    // and the slide. It is a plain member, so the update() below is needed to repaint.
    m_bubble->isOutgoing = isOutgoing;
    m_timeLabel->setAlignment(isOutgoing ? Qt::AlignLeft : Qt::AlignRight);
    QPalette p = m_messageLabel->palette();
    p.setColor(QPalette::WindowText, isOutgoing ? palette().color(QPalette::WindowText) : QColor(Qt::white));
    m_messageLabel->setPalette(p);
    m_btnCopy->setVisible(showCopy);
    m_bubble->update();
}

void chatCell::layoutRow(int tableWidth, int bubbleWidth, int rowHeight)
{
    const bool outgoing = isOutgoing();
    m_row->setGeometry(0, 0, tableWidth, rowHeight);
    // For an answer with a table of 300, a bubble of 200 and a row of 60, the bubble starts at x
    // 100 and is 34 high, and the time label spans 40 to 300. The copy button, 44 wide, lands at x
    // 52, y 25; qMax keeps it from going left of the row when the bubble leaves no room.
    m_bubbleX = outgoing ? 0 : tableWidth - bubbleWidth;
    m_timeLabel->setGeometry(outgoing ? 0 : m_bubbleX - 60, 0, bubbleWidth + 60, kTimeHeight);
    m_bubble->setGeometry(m_bubbleX, kTimeHeight, bubbleWidth, rowHeight - kTimeHeight - 8);
    m_messageLabel->setGeometry(kBubbleInset, 6, bubbleWidth - 2 * kBubbleInset, m_bubble->height() - 12);
    m_btnCopy->move(qMax(0, m_bubbleX - m_btnCopy->width() - 4), kTimeHeight + (m_bubble->height() - kCopySize) / 2);
}

void chatCell::slideIn()
{
    const QPoint end = m_bubble->pos();
    // Starts just outside the row, which clips the bubble until it moves in.
    const int from = isOutgoing() ? -m_bubble->width() : m_row->width();
    auto *slide = new QPropertyAnimation(m_bubble, "pos", this);
    slide->setDuration(250);
    slide->setStartValue(QPoint(from, end.y()));
    // Ends at the stored x rather than the current one, so a slide started while another is
    // running still aims at the right place.
    slide->setEndValue(QPoint(m_bubbleX, end.y()));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace zunds
