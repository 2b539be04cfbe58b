// The stand-ins of ComponentHooks, used until the component system installs its own.
#include "components/componenthooks.h"

#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcComponentStandIn, "zunds.components.standin")

bool ComponentHooks::downloadExtensionUpdate(const QString &address)
{
    // Nothing is fetched; the false reports that to the caller.
    qCInfo(lcComponentStandIn).noquote() << "No extension installer for" << address;
    return false;
}

bool ComponentHooks::quickInstallPac(const QString &path)
{
    qCInfo(lcComponentStandIn).noquote() << "No package-bundle installer for" << path;
    return false;
}

void ComponentHooks::setHypeFeskPreviewURL(const QUrl &previewURL, const QUrl &mirrorURL)
{
    Q_UNUSED(mirrorURL);
    // Only the preview address is logged, and without its query, so parameters carried there stay
    // out of the log.
    qCInfo(lcComponentStandIn).noquote() << "No animation preview component for"
                                         << previewURL.toString(QUrl::RemoveQuery);
}

// Does nothing and returns at once; a caller gets no sign of whether core components were
// installed.
void ComponentHooks::installCoreCustomFesks()
{
}

} // namespace zunds
