#pragma once

#include "assets/ui/dropwebview.h"
#include "assets/wells/imagewellrules.h"

namespace zunds {

// The web view of the inspector's video controls: one MP4 file dropped on it
// becomes a project asset when it is new and the chosen video of the
// selected element.
class videoPlayerWebView : public dropWebView
{
    Q_OBJECT
public:
    explicit videoPlayerWebView(QWidget *parent = nullptr);
    // The canvas's image-target code, as text: "7" the video element, "3" a
    // section's background video, "8" the lightbox video.
    QString vidType = QStringLiteral("7");
    ImageWellHost &host() { return m_host; }

Q_SIGNALS:
    // A drop was taken in (the paths it added).
    void videosDropped(const QStringList &added);

protected:
    bool handleDragEvent(QEvent *event) override;

private:
    ImageWellHost m_host;
};

} // namespace zunds
