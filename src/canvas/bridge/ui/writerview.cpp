#include "canvas/bridge/ui/writerview.h"

#include "controls/controltheme.h"
#include "model/text/jsliteral.h"
#include "platform/localfileroots.h"
#include "platform/ui/heldtyping.h"
#include "platform/ui/webcanvasview.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

Q_LOGGING_CATEGORY(lcWriter, "zunds.canvas.writer", QtInfoMsg)

namespace zunds {

writerView::writerView(QWidget *parent)
    : QWidget(parent), m_web(new WebCanvasView(this)), m_exit(new QToolButton(this)),
      m_fade(new QGraphicsOpacityEffect(this)), m_animation(new QPropertyAnimation(m_fade, "opacity", this)),
      m_scale(new QPropertyAnimation(this, "geometry", this)), m_hideTimer(new QTimer(this)),
      m_heldKeys(new HeldTyping(m_web))
{
    m_heldKeys->setKeepsKeyEvents(true);
    setObjectName(QStringLiteral("writerModeView"));
    m_web->setObjectName(QStringLiteral("writerWebView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_web);

    m_exit->setObjectName(QStringLiteral("writerExitButton"));
    m_exit->setText(tr("Exit Writer Mode"));
    m_exit->setToolTip(tr("Exit Writer Mode"));
    m_exit->setAutoRaise(true);
    m_exit->raise();
    connect(m_exit, &QToolButton::clicked, this, &writerView::exitWriterMode);

    m_fade->setOpacity(0.0);
    setGraphicsEffect(m_fade);
    m_animation->setDuration(250);
    m_scale->setDuration(250);
    m_hideTimer->setSingleShot(true);
    // The hide after leaving does not look at the state: entering again
    // meanwhile cancels it instead.
    // Hidden once the leaving time is up and the view has grown all the way;
    // then back in its place for the next entry.
    auto hideAway = [this] {
        if (m_on || m_hideTimer->isActive() || m_scale->state() == QAbstractAnimation::Running)
            return;
        hide();
        if (m_place.isValid())
            setGeometry(m_place);
    };
    connect(m_hideTimer, &QTimer::timeout, this, hideAway);
    connect(m_scale, &QAbstractAnimation::finished, this, hideAway);
    hide();

    connect(m_web, &WebCanvasView::scriptMessageReceived, this, &writerView::handleMessage);
    connect(m_web, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loaded = ok && !m_web->isLoading() && m_web->url() == writerPageUrl();
        if (!m_loaded)
            return;
        setTheme();
        if (!m_pendingContent.isEmpty())
            showContent(std::exchange(m_pendingContent, QString()));
    });
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &writerView::setTheme);
}

void writerView::loadPage()
{
    // Loaded on first use: most runs never enter writer mode, and a page
    // loaded at start competes with the canvas's.
    if (!std::exchange(m_pageRequested, true))
        m_web->load(writerPageUrl());
}

QUrl writerView::writerPageUrl()
{
    return LocalFileRoots::fileURL(schemeroot::resources, QStringLiteral("editor/writerMode.html"));
}

void writerView::executeJS(const QString &script)
{
    m_web->executeJS(script);
}

void writerView::setTheme()
{
    if (!m_loaded)
        return;
    executeJS(appDarkMode() ? QStringLiteral("document.body.classList.add('dark-mode');")
                            : QStringLiteral("document.body.classList.remove('dark-mode');"));
}

void writerView::setContent(const QString &html, const QString &tagName)
{
    const QString script = QStringLiteral("setContent(%1,%2);").arg(jsLiteral(html), jsLiteral(tagName));
    // Writer mode may be entered while its page is still loading: the
    // content waits for the page instead of being lost.
    if (m_loaded) {
        showContent(script);
    } else {
        m_pendingContent = script;
        loadPage();
    }
}

void writerView::showContent(const QString &script)
{
    QPointer<writerView> self(this);
    const int entry = m_entry;
    m_web->evaluate(script, [self, entry](const QVariant &) {
        if (self)
            self->typeHeldKeys(entry);
    });
}

void writerView::typeHeldKeys(int entry)
{
    if (entry != m_entry || !m_on)
        return;
    // The content is in: the keys typed meanwhile go to the page now, in
    // order and before any typed later, each doing what it does there.
    m_heldKeys->setHolding(false);
    QWidget *keys = m_web->focusProxy() ? m_web->focusProxy() : m_web;
    for (const std::unique_ptr<QKeyEvent> &key : m_heldKeys->takeKeyEvents())
        QCoreApplication::sendEvent(keys, key.get());
}

void writerView::handleMessage(const QString &name, const QVariant &body)
{
    // Only the writer page itself speaks here; anything else the view might
    // have been led to is not heard.
    if (m_web->url() != writerPageUrl())
        return;
    const QString text = body.metaType().id() == QMetaType::QString ? body.toString() : QString();
    if (name == QLatin1String("debug")) {
        qCInfo(lcWriter).noquote() << "Debug" << text;
    } else if (name == QLatin1String("change")) {
        if (m_host.executeJS)
            m_host.executeJS(QStringLiteral("writerModeUpdateContent(%1);").arg(jsLiteral(text)));
        Q_EMIT contentChanged(text);
    } else if (name == QLatin1String("executeMainCanvasJS")) {
        if (m_host.executeJS && !text.isEmpty())
            m_host.executeJS(text);
    } else if (name == QLatin1String("alert")) {
        if (m_host.alertHandler)
            m_host.alertHandler(text);
    } else if (name == QLatin1String("close")) {
        toggleWriterView();
    }
}

void writerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_exit->adjustSize();
    m_exit->move(width() - m_exit->width() - 16, 12);
    m_exit->raise();
}

void writerView::toggleWriterView()
{
    if (m_on)
        leave();
    else
        enter();
}

void writerView::enter()
{
    m_on = true;
    loadPage();
    m_hideTimer->stop();
    if (parentWidget())
        raise();
    show();
    m_animation->stop();
    m_animation->setStartValue(m_fade->opacity());
    m_animation->setEndValue(1.0);
    m_animation->start();
    m_place = geometry();
    animateScale(1.2, 1.0);
    // Until the element's markup is in the page, keys typed would reach no
    // text: they wait for it.
    ++m_entry;
    m_heldKeys->takeKeyEvents();
    m_heldKeys->setHolding(true);
    m_web->setFocus();
    // The canvas hands over the selected element's markup and tag name.
    if (m_host.executeJS)
        m_host.executeJS(QStringLiteral("if (TIO && $(TIO).length) window.webkit.messageHandlers.writerMode.postMessage("
                                        "$(TIO).html()+'/*SEPERATE*/'+$(TIO).prop('tagName'));"));
    Q_EMIT writerModeChanged(true);
}

void writerView::leave()
{
    m_on = false;
    m_heldKeys->setHolding(false);
    m_heldKeys->takeKeyEvents();
    m_animation->stop();
    m_animation->setStartValue(m_fade->opacity());
    m_animation->setEndValue(0.0);
    m_animation->start();
    // It leaves from where it is now (the window may have been resized).
    if (m_scale->state() != QAbstractAnimation::Running)
        m_place = geometry();
    animateScale(1.0, 1.2);
    if (m_host.focusCanvas)
        m_host.focusCanvas();
    executeJS(QStringLiteral("exitWriterMode();"));
    m_hideTimer->start(hideDelayMs);
    Q_EMIT writerModeChanged(false);
}

void writerView::animateScale(double from, double to)
{
    if (!m_place.isValid())
        return;
    auto scaled = [this](double factor) {
        const QSizeF size = QSizeF(m_place.size()) * factor;
        QRectF frame(QPointF(), size);
        frame.moveCenter(QRectF(m_place).center());
        return frame.toRect();
    };
    m_scale->stop();
    m_scale->setStartValue(scaled(from));
    m_scale->setEndValue(scaled(to));
    m_scale->start();
}

void writerView::exitWriterMode()
{
    if (m_on)
        leave();
}

} // namespace zunds
