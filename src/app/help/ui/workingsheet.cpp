/*
 * Fills a progress bar in steps: incrementProgressBar stores a step and takes it at once, then a
 * 50 ms timer repeats it until the value reaches 100. The value is kept as a double and rounded
 * only for display, so fractional steps add up. Setting the bar full stops the timer first, and
 * resetting also clears the step, so no late tick moves the bar.
 */
#include "app/help/ui/workingsheet.h"

#include "app/delegate/appdelegate.h"
#include "app/help/helpsites.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace zunds {

workingUIViewController::workingUIViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("workingUIViewController"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("infoLabel"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(m_info);
    layout->addWidget(m_bar);
    m_timer = new QTimer(this);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &workingUIViewController::step);
    // The delegate is looked up when the sound plays, so a sheet used without one just stays
    // silent.
    m_playSound = [](const QString &name) {
        if (AppDelegate *delegate = AppDelegate::instance())
            delegate->playSoundFile(name, 1.0);
    };
}

void workingUIViewController::setLoadingSheetLabel(const QString &text)
{
    m_info->setText(text);
}

void workingUIViewController::incrementProgressBar(double stepSize)
{
    // A step that never reaches 100 would tick forever.
    if (!(stepSize > 0))
        return;
    m_step = stepSize;
    step();
}

void workingUIViewController::step()
{
    // With a step of 30 the values run 30, 60, 90, 100, and the fourth call stops the timer.
    m_value = std::min(100.0, m_value + m_step);
    showValue();
    if (m_value < 100) {
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
    }
}

void workingUIViewController::showValue()
{
    // The bar ignores values outside its range, so the last step lands on 100.
    m_bar->setValue(int(std::lround(m_value)));
}

void workingUIViewController::setProgressBarFull()
{
    m_timer->stop();
    m_value = 100;
    showValue();
    if (takeExportCompletionSoundPending() && m_playSound)
        m_playSound(QStringLiteral("Glass"));
}

void workingUIViewController::resetProgress()
{
    m_timer->stop();
    m_value = 0;
    m_step = 0;
    showValue();
}

} // namespace zunds
