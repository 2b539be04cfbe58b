/*
 * Draws a small tool button that swaps its symbol for a turning arc while a task runs and for a
 * warning after a failure. A press sets the busy state, which starts the timer that advances the
 * arc; the caller must end it through setTaskState or taskFailed. The theme signal refreshes the
 * text colour, which the symbol and the arc share. The sound player is a single function shared by
 * all buttons.
 */
#include "controls/ui/aibutton.h"

#include "controls/controltheme.h"

#include <QPainter>

namespace zunds {

namespace {

std::function<void(const QString &)> &aiButtonSoundPlayer()
{
    // Created on first use, so it can be set or read at any point of start-up; it stays empty
    // until a player is given.
    static std::function<void(const QString &)> play;
    return play;
}

const QString kAISymbolIdle = QStringLiteral("\u2726");
const QString kAISymbolFailed = QStringLiteral("\u26A0");

} // namespace

void aiButton::setDefaultSoundPlayer(std::function<void(const QString &)> play)
{
    aiButtonSoundPlayer() = std::move(play);
}

aiButton::aiButton(QWidget *parent) : QToolButton(parent)
{
    setToolTip(tr("Generate with AI."));
    setAutoRaise(true);
    setFixedSize(22, 22);
    showSymbol(false);
    m_spin.setInterval(60);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // A step of 30 degrees every 60 ms makes a full turn in 720 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
    // A press only reaches here while the button is enabled.
    connect(this, &QAbstractButton::pressed, this, [this] { setTaskState(true); });
    setTheme();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &aiButton::setTheme);
}

void aiButton::setTheme()
{
    const bool dark = appDarkMode();
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, dark ? QColor(Qt::white) : QColor(0, 0, 0, 128));
    setPalette(p);
    update();
}

void aiButton::showSymbol(bool warning)
{
    setText(warning ? kAISymbolFailed : kAISymbolIdle);
    // The symbol is a bare character, so assistive tools get its state as a word.
    setAccessibleDescription(warning ? QStringLiteral("warning") : QStringLiteral("sparkles"));
}

void aiButton::setTaskState(bool busy)
{
    m_busy = busy;
    if (busy)
        m_spin.start();
    else
        m_spin.stop();
    update();
}

void aiButton::taskFailed()
{
    // Busy ends first, because paintEvent shows the arc instead of the warning symbol for as long
    // as it is set.
    setTaskState(false);
    m_failed = true;
    setEnabled(false);
    showSymbol(true);
    if (aiButtonSoundPlayer())
        aiButtonSoundPlayer()(QStringLiteral("Basso"));
    // The button is the timer's context object, so the reset is dropped if the button is destroyed
    // within the delay.
    QTimer::singleShot(kFailedResetMs, this, [this] {
        m_failed = false;
        showSymbol(false);
        setEnabled(true);
    });
}

void aiButton::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!clearBG) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(appDarkMode() ? QColor(255, 255, 255, 13) : QColor(0, 0, 0, 13));
        painter.drawRoundedRect(face, 6, 6);
    }
    if (!m_busy) {
        // The painter must be released before the base class opens its own on the same widget.
        painter.end();
        QToolButton::paintEvent(event);
        return;
    }
    // The spinner takes the symbol's place.
    const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
    QPen pen(palette().color(QPalette::ButtonText), 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise, so the negative start makes
    // this three-quarter arc turn clockwise.
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
}

} // namespace zunds
