/*
 * Moves the loading overlay between busy, complete and hidden. Each change takes a new number from
 * m_shown, and the delayed fade and hide act only while their own number is still the newest, so a
 * load begun during the fade-out keeps its overlay. The animation lowers only the opacity effect
 * and never hides the widget, so every path also calls restoreOpacity() before the overlay can be
 * seen again.
 */
#include "cms/wordpress/ui/wordpressdataloadingview.h"

#include "controls/ui/viewanimations.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QTimer>

namespace zunds {

WordpressDataLoadingView::WordpressDataLoadingView(QWidget *parent)
    : QFrame(parent)
    , dataLoadingLabel(new QLabel(this))
    , dataLoadingIndicator(new QProgressBar(this))
    , dataLoadingCompleteImg(new QLabel(QStringLiteral("\u2713"), this))
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_fade(new QPropertyAnimation(m_opacity, "opacity", this))
{
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_fade->setDuration(1000);
    // With no start value set, the fade begins at the effect's current opacity, which
    // restoreOpacity() has put back to 1.0.
    m_fade->setEndValue(0.0);
    setObjectName(QStringLiteral("dataLoadingView"));
    dataLoadingLabel->setObjectName(QStringLiteral("dataLoadingLabel"));
    dataLoadingIndicator->setObjectName(QStringLiteral("dataLoadingIndicator"));
    dataLoadingCompleteImg->setObjectName(QStringLiteral("dataLoadingCompleteImg"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // A busy indicator: no range.
    dataLoadingIndicator->setRange(0, 0);
    dataLoadingIndicator->setTextVisible(false);
    dataLoadingIndicator->setFixedSize(24, 24);
    dataLoadingCompleteImg->setFixedSize(24, 24);
    dataLoadingCompleteImg->setAlignment(Qt::AlignCenter);
    dataLoadingCompleteImg->hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(dataLoadingIndicator);
    row->addWidget(dataLoadingCompleteImg);
    row->addWidget(dataLoadingLabel, 1);
    hide();
}

// Centres the overlay with its top 150 above the parent's bottom edge. A 900 by 700 parent and a
// hint 220 wide give a width of 300, x = 300 and y = 550. Call it after the label's text is set,
// since the size hint depends on that text.
void WordpressDataLoadingView::place()
{
    const QWidget *area = parentWidget();
    if (!area)
        return;
    adjustSize();
    const int width = qMax(300, sizeHint().width());
    setGeometry((area->width() - width) / 2, area->height() - 150, width, sizeHint().height());
}

void WordpressDataLoadingView::restoreOpacity()
{
    // Stopped first, as a running fade would overwrite the opacity at its next step.
    m_fade->stop();
    m_opacity->setOpacity(1.0);
}

void WordpressDataLoadingView::toggleDataLoadingUI(bool finished, const QString &domain)
{
    const quint64 shown = ++m_shown;
    if (!finished) {
        dataLoadingLabel->setText(tr("Fetching Data : %1").arg(domain));
        dataLoadingCompleteImg->hide();
        dataLoadingIndicator->show();
        restoreOpacity();
        place();
        show();
        raise();
        return;
    }
    dataLoadingLabel->setText(tr("Data Loaded : %1").arg(domain));
    dataLoadingIndicator->hide();
    dataLoadingCompleteImg->show();
    restoreOpacity();
    place();
    show();
    raise();
    ViewAnimations::sharedAnimationController().scalePulse(dataLoadingCompleteImg, 1.5F);
    QPointer<WordpressDataLoadingView> self(this);
    QTimer::singleShot(1000, this, [self, shown] {
        if (self && self->m_shown == shown)
            self->m_fade->start();
    });
    // The fade starts at 1000 ms and lasts 1000 ms, so this hide comes about when the opacity
    // reaches 0.
    QTimer::singleShot(2000, this, [self, shown] {
        if (!self || self->m_shown != shown)
            return;
        self->dataLoadingIndicator->show();
        self->dataLoadingCompleteImg->hide();
        self->hide();
        self->restoreOpacity();
    });
}

void WordpressDataLoadingView::dataLoadingUIError()
{
    // Makes the timers of an earlier completion stale.
    ++m_shown;
    hide();
    restoreOpacity();
}

} // namespace zunds
