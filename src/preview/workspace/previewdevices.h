#pragma once

#include <QList>
#include <QString>
#include <QSizeF>
#include <QVariantMap>

#include <optional>

namespace zunds {

// One simulated device of the preview workspace: the breakpoint it shows
// and the page size it is given.
struct PreviewDevice
{
    int breakpoint = 1; // 1 LG, 2 MD, 3 SM, 4 XS
    QString label;      // "LG", "MD", "SM", "XS"
    int width = 0;
    int height = 0;
};

// The four devices, widest first.
const QList<PreviewDevice> &previewDevices();

// Workspace zoom bounds and step.
inline constexpr double kPreviewZoomMin = 0.1;
inline constexpr double kPreviewZoomMax = 1.0;
inline constexpr double kPreviewZoomStep = 0.1;
// Room between the devices and around them, in page pixels.
inline constexpr int kPreviewDeviceGap = 60;

// The zoom that fits devices of these widths and heights, side by side
// with their gaps, into a workspace of the given size (within the bounds).
double previewFitZoom(const QList<QSizeF> &deviceSizes, double workspaceWidth, double workspaceHeight);

// The script injected into every preview device (not into the export): it
// reports the page's scrolling, clicks and field input as "zundsPreviewSync"
// messages and applies those of another device through
// `window.__zundsPreviewSync.apply(message)`, without echoing them back.
QString previewSyncScript();

// The call that applies a message of one device in another (the message
// as a JS literal), or nullopt when the message is not one of ours or its
// kind is switched off (`scroll`, `clicks`, `input` are the preview
// settings preview_sync_scroll, preview_sync_clicks, preview_sync_input).
std::optional<QString> previewSyncCall(const QVariantMap &message, bool scroll, bool clicks, bool input);

} // namespace zunds
