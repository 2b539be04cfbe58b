#pragma once

#include "assets/wells/imagewellrules.h"

#include <QPointer>
#include <QWebEngineView>

namespace zunds {

// The web view of the inspector's video controls: one MP4 file dropped on it
// becomes a project asset when it is new and the chosen video of the
// selected element. Drops on a web view arrive at its render widget (the
// focus proxy), which the view watches.
class videoPlayerWebView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit videoPlayerWebView(QWidget *parent = nullptr);
    // The canvas's image-target code, as text: "7" the video element, "3" a
    // section's background video, "8" the lightbox video.
    QString vidType = QStringLiteral("7");
    ImageWellHost &host() { return m_host; }
    // Runs a script in this view without waiting for a result.
    void executeJS(const QString &script);
    // The drop handling, also for the render widget's events.
    bool handleDragEvent(QEvent *event);

Q_SIGNALS:
    // A drop was taken in (the paths it added).
    void videosDropped(const QStringList &added);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void watchFocusProxy();
    ImageWellHost m_host;
    QPointer<QWidget> m_watched;
};

} // namespace zunds
