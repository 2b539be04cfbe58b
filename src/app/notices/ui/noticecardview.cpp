/*
 * Builds and paints a single notice card and turns clicks and sideways scrolling into signals. The
 * card does not close itself: whoever listens to dismissRequested decides what happens. Its size
 * is set from outside, and getTextAreaHeight can measure a message before a card exists, using the
 * text width that the constructor's margins leave. Colours are set once at construction and again
 * when the theme reports a change.
 */
#include "app/notices/ui/noticecardview.h"

#include "app/notices/noticestack.h"
#include "controls/controlcolours.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace zunds {

namespace {
// 300 - 32 - 24 = 244, the width left by the layout margins of 16 and 16 + 24 in the constructor.
// Change both together, or the measured height no longer fits the wrapped label.
constexpr int kTextWidth = notices::cardWidth - 2 * 16 - 24; // margins and the dismiss button
constexpr double kCornerRadius = 6;
} // namespace

inAppNotification::inAppNotification(const QString &message, const QString &type, bool readMore,
                                     QWidget *parent)
    : QWidget(parent), m_type(type)
{
    setObjectName(QStringLiteral("inAppNotification"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16 + 24, 12);
    layout->setSpacing(6);
    m_messageLabel = new QLabel(message, this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    // Markup in a message is shown as typed, which is also how getTextAreaHeight measures it.
    m_messageLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_messageLabel);
    m_actionBtn = new QPushButton(tr("Read More"), this);
    m_actionBtn->setObjectName(QStringLiteral("actionBtn"));
    m_actionBtn->setFlat(true);
    m_actionBtn->setCursor(Qt::PointingHandCursor);
    m_actionBtn->setVisible(readMore);
    layout->addWidget(m_actionBtn, 0, Qt::AlignLeft);
    // Takes up spare height, so the text stays at the top when the card is taller than its
    // content.
    layout->addStretch(1);

    m_dismissBtn = new QPushButton(this);
    setAppIcon(m_dismissBtn, QStringLiteral("times"), tr("Dismiss"));
    m_dismissBtn->setObjectName(QStringLiteral("dismissBtn"));
    m_dismissBtn->setFlat(true);
    m_dismissBtn->setFixedSize(20, 20);
    m_dismissBtn->setToolTip(tr("Dismiss"));
    // The button is outside the layout, in the widened right margin: it spans x 272 to 292, clear
    // of the text, which ends at 260.
    m_dismissBtn->move(notices::cardWidth - 28, 8);

    connect(m_dismissBtn, &QPushButton::clicked, this, &inAppNotification::dismissRequested);
    connect(m_actionBtn, &QPushButton::clicked, this, &inAppNotification::readMoreRequested);
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this,
            &inAppNotification::setViewAppearance);
    // The theme signal reports changes, so the first colours have to be set here.
    setViewAppearance();
}

// Counts the wrapped lines and gives each a line spacing plus a capital's height. With a line
// spacing of 16, a capital height of 10 and bounds 46 high, 46 / 16 rounds up to 3 lines, so the
// result is 3 * 26 = 78. An empty message gives 0, any other text at least one line.
int inAppNotification::getTextAreaHeight(const QString &message, const QFont &font)
{
    if (message.isEmpty())
        return 0;
    const QFontMetrics metrics(font);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, kTextWidth, 100000), Qt::TextWordWrap, message);
    const int lines = std::max(1, int(std::ceil(double(bounds.height()) / metrics.lineSpacing())));
    return lines * (int(metrics.capHeight()) + int(metrics.lineSpacing()));
}

void inAppNotification::setViewAppearance()
{
    const bool dark = appDarkMode();
    QPalette palette = m_messageLabel->palette();
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    m_messageLabel->setPalette(palette);
    m_dismissBtn->setPalette(palette);
    // paintEvent reads the dark mode itself, so a repaint is needed besides the new palettes.
    update();
}

void inAppNotification::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BackgroundColours colours = backgroundColours(BackgroundKind::RoundedFloat, appDarkMode());
    QPainterPath path;
    // Half a pixel inward puts the 1 pixel outline on pixel centres and keeps it inside the
    // widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    QColor fill =
        colours.fill.isValid() ? colours.fill : (appDarkMode() ? QColor(40, 40, 44) : QColor(250, 250, 252));
    fill.setAlphaF(0.95); // stands for the blurred material Qt cannot draw
    p.fillPath(path, fill);
    const QColor line = colours.line.isValid() ? colours.line : dividerColour(appDarkMode());
    p.setPen(QPen(line, 1));
    p.drawPath(path);
}

void inAppNotification::wheelEvent(QWheelEvent *event)
{
    // The base class ignores the event, so accept() has to come after it; otherwise the scroll
    // would pass on to the widget behind the card.
    QWidget::wheelEvent(event);
    // Trackpads report gesture phases; a plain wheel's every step counts as
    // the start of a gesture.
    const bool begins = event->phase() == Qt::ScrollBegin || event->phase() == Qt::NoScrollPhase;
    const double dx = event->pixelDelta().isNull() ? event->angleDelta().x() : event->pixelDelta().x();
    // The factor leaves the sign alone: a dx of 120 gives 30 and dismisses, while 0 (a vertical
    // scroll) or -120 does not. Later events of the same gesture are not considered, so one swipe
    // asks once.
    if (begins && dx * 0.25 > 0)
        Q_EMIT dismissRequested();
    event->accept();
}

} // namespace zunds
