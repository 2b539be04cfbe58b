/*
 * Animates widgets by zoom and by opacity. The zoom is only a number kept in a dynamic property
 * and followed by update(); drawing at that size is left to paint code that reads viewScale.
 * Opacity runs through a QGraphicsOpacityEffect, or through windowOpacity when a whole window
 * fades. The keyed helpers first stop what runs under the same object name on the widget, then
 * create the new animation as its child, so the name serves as the key and the widget owns the
 * run.
 */
#include "controls/ui/viewanimations.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace zunds {

namespace {

constexpr char kScaleProperty[] = "zundsViewScale";

// Stops and removes the animation a widget runs under `key`.
void stopAnimation(QWidget *view, const QString &key)
{
    // Animations are direct children of the view, named by their key, so an equal key inside a
    // nested widget is left alone.
    const auto running = view->findChildren<QAbstractAnimation *>(key, Qt::FindDirectChildrenOnly);
    for (QAbstractAnimation *animation : running) {
        animation->stop();
        animation->deleteLater();
        // deleteLater waits for the event loop, so the name is cleared now; otherwise the next
        // lookup under this key could still find the stopped animation.
        animation->setObjectName(QString());
    }
}

void setScale(QWidget *view, double scale)
{
    view->setProperty(kScaleProperty, scale);
    view->update();
}

// A zoom animation under `key`. `removeOnComplete` drops the zoom at the end
// (the view goes back to unscaled); otherwise the end value stays.
QVariantAnimation *scaleAnimation(QWidget *view, const QString &key, double from, double to, int ms,
                                  bool autoreverse, int loops, bool removeOnComplete)
{
    stopAnimation(view, key);
    auto *animation = new QVariantAnimation(view);
    animation->setObjectName(key);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    animation->setStartValue(from);
    // There and back is one run with the peak as a middle key value, so the duration doubles: ms
    // 200 gives a 400 ms loop.
    if (autoreverse) {
        animation->setKeyValueAt(0.5, to);
        animation->setEndValue(from);
        animation->setDuration(ms * 2);
    } else {
        animation->setEndValue(to);
        animation->setDuration(ms);
    }
    animation->setLoopCount(loops);
    QObject::connect(animation, &QVariantAnimation::valueChanged, view,
                     [view](const QVariant &value) { setScale(view, value.toDouble()); });
    QObject::connect(animation, &QAbstractAnimation::finished, view, [view, animation, removeOnComplete, to] {
        setScale(view, removeOnComplete ? 1.0 : to);
        animation->deleteLater();
    });
    setScale(view, from);
    animation->start();
    return animation;
}

// Reuses the opacity effect a view already has. Another kind of graphics effect is replaced, and
// QWidget deletes the old one. The explicit 1.0 matters, as a new QGraphicsOpacityEffect starts at
// 0.7.
QGraphicsOpacityEffect *opacityEffect(QWidget *view)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        effect->setOpacity(1.0);
        view->setGraphicsEffect(effect);
    }
    return effect;
}

// Returns the fade unstarted, so fadeOutMoving can attach its move and handler first. It begins at
// the current opacity: a view caught at 0.4 fades in from 0.4, and one already at 1.0 shows no
// change.
QPropertyAnimation *fadeAnimation(QWidget *view, double to, double seconds)
{
    stopAnimation(view, QStringLiteral("fade"));
    QGraphicsOpacityEffect *effect = opacityEffect(view);
    auto *animation = new QPropertyAnimation(effect, "opacity", view);
    animation->setObjectName(QStringLiteral("fade"));
    animation->setStartValue(effect->opacity());
    animation->setEndValue(to);
    animation->setDuration(int(seconds * 1000));
    QObject::connect(animation, &QAbstractAnimation::finished, animation, &QObject::deleteLater);
    return animation;
}

} // namespace

ViewAnimations &ViewAnimations::sharedAnimationController()
{
    static ViewAnimations controller;
    return controller;
}

double ViewAnimations::viewScale(const QWidget *view)
{
    const QVariant scale = view ? view->property(kScaleProperty) : QVariant();
    return scale.isValid() ? scale.toDouble() : 1.0;
}

double ViewAnimations::viewOpacity(const QWidget *view)
{
    if (!view)
        return 1.0;
    // An opacity effect takes precedence; window opacity counts only for a top-level widget
    // without one.
    if (const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()))
        return effect->opacity();
    return view->isWindow() ? view->windowOpacity() : 1.0;
}

void ViewAnimations::scalePulse(QWidget *view, float scale)
{
    if (view)
        scaleAnimation(view, QStringLiteral("transform"), 1.0, scale, 200, true, 1, true);
}

void ViewAnimations::scalePulseEndless(QWidget *view, float scale)
{
    if (view)
        scaleAnimation(view, QStringLiteral("transform"), 1.0, scale, 1000, true, -1, true);
}

void ViewAnimations::scaleDown(QWidget *view, float scale, float duration)
{
    if (view)
        scaleAnimation(view, QStringLiteral("transform"), scale, 1.0, int(duration * 1000), false, 1, true);
}

void ViewAnimations::scaleUp(QWidget *view, float scale, bool removeOnComplete)
{
    if (view)
        scaleAnimation(view, QStringLiteral("transform"), 1.0, scale, 250, false, 1, removeOnComplete);
}

void ViewAnimations::fadeIn(QWidget *view, float duration)
{
    if (!view)
        return;
    fadeAnimation(view, 1.0, duration)->start();
}

void ViewAnimations::fadeOut(QWidget *view, float duration)
{
    if (!view)
        return;
    fadeAnimation(view, 0.0, duration)->start();
}

void ViewAnimations::fadeOutHide(QWidget *view, float duration)
{
    if (!view)
        return;
    fadeAnimation(view, 0.0, duration)->start();
    QPointer<QWidget> guard(view);
    QTimer::singleShot(int(duration * 1000), view, [guard] {
        if (!guard)
            return;
        guard->hide();
        // Timer and fade last equally long and either may end first, so a fade still running is
        // stopped before it can overwrite the restored 1.0.
        stopAnimation(guard, QStringLiteral("fade"));
        opacityEffect(guard)->setOpacity(1.0);
    });
}

static void fadeOutMoving(QWidget *view, float distance, bool restoreOpacity)
{
    const QPoint start = view->pos();
    QPropertyAnimation *fade = fadeAnimation(view, 0.0, ViewAnimations::kDefaultDuration);
    auto *move = new QPropertyAnimation(view, "pos", fade);
    move->setStartValue(start);
    move->setEndValue(start + QPoint(0, int(distance)));
    move->setDuration(fade->duration());
    // Hidden first, then put back, so the jump home is not seen: with distance 20, fadeOutUp takes
    // a view from y 100 to 80 and leaves it hidden at 100. Without restoreOpacity the effect stays
    // at 0, so showing the view again needs a fadeIn too.
    QObject::connect(fade, &QAbstractAnimation::finished, view, [view, start, restoreOpacity] {
        view->hide();
        view->move(start);
        if (restoreOpacity)
            opacityEffect(view)->setOpacity(1.0);
    });
    move->start();
    fade->start();
}

void ViewAnimations::fadeOutUp(QWidget *view, float distance)
{
    // Top-down coordinates: up is a smaller y.
    if (view)
        fadeOutMoving(view, -distance, false);
}

void ViewAnimations::fadeOutDown(QWidget *view, float distance)
{
    if (view)
        fadeOutMoving(view, distance, true);
}

void ViewAnimations::fadeOutWindow(QWidget *window)
{
    if (!window)
        return;
    auto *animation = new QPropertyAnimation(window, "windowOpacity", window);
    animation->setStartValue(window->windowOpacity());
    animation->setEndValue(0.0);
    animation->setDuration(int(kDefaultDuration * 1000));
    QObject::connect(animation, &QAbstractAnimation::finished, animation, &QObject::deleteLater);
    animation->start();
    QPointer<QWidget> guard(window);
    // Fires at 200 ms of the 250 ms fade, when an opacity that began at 1.0 is near 0.2. The
    // animation runs on to 0, so windowOpacity must be raised before the window is shown again.
    QTimer::singleShot(200, window, [guard] {
        if (guard)
            guard->hide();
    });
}

void ViewAnimations::fadeScale(QWidget *view, bool fadeIn, double duration, double fromScale, double toScale)
{
    if (!view)
        return;
    // Set before fadeAnimation, which takes its start value from the effect.
    opacityEffect(view)->setOpacity(fadeIn ? 0.0 : 1.0);
    fadeAnimation(view, fadeIn ? 1.0 : 0.0, duration)->start();
    scaleAnimation(view, QStringLiteral("fadeScaleTransform"), fromScale, toScale, int(duration * 1000),
                   false, 1, false);
}

} // namespace zunds
