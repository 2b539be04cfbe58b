#pragma once

#include <QObject>

class QWidget;

namespace zunds {

// The stock view animations. Widgets have no layer transform, so the scale
// animations drive a per-widget zoom factor (viewScale) that the program's
// painted controls apply about their centre; fades drive an opacity effect
// (windows: their window opacity). Every operation replaces the animation
// running under the same key on that widget, as the scale keys do.
class ViewAnimations : public QObject
{
    Q_OBJECT
public:
    // The one receiver of these calls for the whole program.
    static ViewAnimations &sharedAnimationController();

    // Unscaled → scale → unscaled in 0.2 s each way.
    void scalePulse(QWidget *view, float scale);
    // The same, 1 s each way, without end.
    void scalePulseEndless(QWidget *view, float scale);
    // From scale back to unscaled over `duration` seconds.
    void scaleDown(QWidget *view, float scale, float duration);
    // Unscaled → scale over 0.25 s; stays scaled unless `removeOnComplete`.
    void scaleUp(QWidget *view, float scale, bool removeOnComplete);

    void fadeIn(QWidget *view, float duration);
    void fadeOut(QWidget *view, float duration);
    // Fades out, then hides the view and puts its opacity straight back to 1.
    void fadeOutHide(QWidget *view, float duration);
    // Fades out while moving up (or down) by `distance`; then hidden at its
    // first place (fadeOutDown also restores the opacity).
    void fadeOutUp(QWidget *view, float distance);
    void fadeOutDown(QWidget *view, float distance);
    // Fades a window out and hides it 0.2 s later.
    void fadeOutWindow(QWidget *window);
    // Fades in or out while scaling from one factor to another; the view
    // stays at the final scale.
    void fadeScale(QWidget *view, bool fadeIn, double duration, double fromScale, double toScale);

    // The zoom a view is drawn at now (1 when none).
    static double viewScale(const QWidget *view);
    // The opacity a view is drawn with now (1 when it has no fade).
    static double viewOpacity(const QWidget *view);

    // Default length of the grouped fades, in seconds.
    static constexpr double kDefaultDuration = 0.25;

private:
    ViewAnimations() = default;
};

} // namespace zunds
