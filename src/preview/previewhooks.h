#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of preview and publishing. Each call's default body is the
// stand-in, used until preview and publishing installs its implementation; a
// stand-in's comment says what it does meanwhile.
class PreviewHooks
{
public:
    virtual ~PreviewHooks() = default;

    // Recaptures a page's thumbnail when it may have changed; stand-in: the stored thumbnail stays.
    virtual void refreshThumbJS(const QString &pageID) { (void)pageID; }
    // Reloads the preview of the selected page; stand-in: nothing (there is no preview yet).
    virtual void loadCurrentPreviewPage() {}
};

inline PreviewHooks &previewHooks() { return NeighbourHook<PreviewHooks>::get(); }

} // namespace zunds
