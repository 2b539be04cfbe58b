#pragma once

#include "assets/wells/imagewellrules.h"
#include "inspector/ui/sidebarpreviewview.h"

namespace zunds {

// A video preview of the inspector that takes a drop: one MP4 file dropped
// on it becomes a project asset when it is new and the chosen video of the
// selected element. The inspector makes three, one per `vidType` (the
// canvas's image-target code): "7" the video element, "3" a section's
// background video, "8" the lightbox video.
class videoPlayerWebView : public SidebarPreviewView
{
    Q_OBJECT
public:
    videoPlayerWebView(const QString &page, const QStringList &messageNames, const QString &vidType,
                       QWidget *parent = nullptr);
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
