#pragma once

#include "components/feskrecord.h"
#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

// What other subsystems ask of the component system. The program installs
// InstalledComponentHooks (componentstore.h) over these; the default bodies
// are what the export tool and the headless tests get, and each call's
// "Default:" says what that is.
class ComponentHooks
{
public:
    virtual ~ComponentHooks() = default;

    // Downloads a component package (".zex") from an https address the user
    // has already agreed to install, installs it and reports by itself.
    // Default: logs the address and answers false (nothing installed).
    virtual bool downloadExtensionUpdate(const QString &address);
    // Installs a downloaded package bundle (".zexpac") before returning; the
    // user has already agreed. Default: logs the path and answers false.
    virtual bool quickInstallPac(const QString &path);
    // Hands the outside animation tool's live-preview address and its
    // live-mirror address to the active canvas. That tool does not run on this
    // platform, so the program keeps this default: it logs and does nothing.
    virtual void setHypeFeskPreviewURL(const QUrl &previewURL, const QUrl &mirrorURL);
    // Installs the shipped core components whose sets are newer than the
    // installed ones. Default: nothing.
    virtual void installCoreCustomFesks();
    // A custom component's markup made ready for the canvas from its folder
    // (resource paths, editor containers, the code editor's placeholders);
    // callers hand it to the page as a value.
    virtual QString prepareFeskHTML(const QString &markup, const QString &componentFolder);
    // The component picked in a component list: its template values go with
    // the next instance the canvas reports. Default: nothing.
    virtual void setPendingTemplateValues(const QString &templateValues) { Q_UNUSED(templateValues); }
    // A project's content went into its canvas: the used components' styles
    // go in and the missing ones are listed. Default: nothing.
    virtual void setUpCustomFesksOnProjectLoad(const QString &projectID) { Q_UNUSED(projectID); }

    // --- Custom component controls in the inspector ---
    // The installed components' records (installedFesks.plist), each with its
    // `feskID` and `feskRootDirName`. Default: nothing is installed.
    virtual QVariantList installedFeskRecords() { return {}; }
    // The data dictionary (data.fesk) of an installed component, or nothing:
    // read from the component's folder in the support folder's fesks/.
    virtual std::optional<QVariantMap> readCustomFeskData(const QString &feskID);
    // Asks the store about a component that is not installed (the id without
    // its last "-" part); `done` gets the answer on the main thread:
    // "response" (true when known), "title", "purchaseURL", "storeURL".
    // Default: answers at once that the store does not know it.
    virtual void searchStoreForMissingFesk(const QString &storeID, std::function<void(const QVariantMap &)> done);
    // Downloads and installs the package (an https ".zex" address the
    // user has agreed to install) of a component that is not installed;
    // `done` gets, on the main thread, whether it was installed and the
    // reason when not. Default: answers at once that installing is not available.
    virtual void installMissingFesk(const QUrl &address, std::function<void(bool, const QString &)> done);
    // A custom component's markup ready for the canvas, for the automation
    // bridge's insert. Default: "" (custom components are not inserted).
    virtual QString customFeskHTML(const QString &feskID)
    {
        Q_UNUSED(feskID) return {};
    }
    // A dropped file becomes a project attachment (the user agreed). Default: nothing.
    virtual void addItemToProjAttchments(const QString &path) { Q_UNUSED(path); }
    // An uninstalled section or template leaves the installed-products
    // log (user default "installedProducts"): its first entry whose `path` is
    // the folder goes. Default: works on the user defaults directly.
    virtual void removeInstalledProductLog(const QString &path);
    // Opens the component builder (made on first use) and selects the
    // component with that id in it. Default: logs the id (no builder).
    virtual void openFeskBuilder(const QString &feskID);
};

// The record of an installed component, or an empty map.
QVariantMap installedFeskRecord(const QVariantList &records, const QString &feskID);

// The installed-products log without its first entry whose `path` is
// `path` (compared as clean absolute paths); `removed` tells whether one went.
QVariantList withoutInstalledProduct(const QVariantList &log, const QString &path, bool *removed = nullptr);

inline ComponentHooks &componentHooks() { return NeighbourHook<ComponentHooks>::get(); }

} // namespace zunds
