#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the inspector. Each call's default body is the
// stand-in, used until the inspector installs its implementation; a
// stand-in's comment says what it does meanwhile.
class InspectorHooks
{
public:
    virtual ~InspectorHooks() = default;
    // A global swatch's colour changed: the inspector's colour well shows it
    // again when it is the active swatch. Stand-in: nothing to refresh.
    virtual void updateGlobalColour(const QString &swatchID) { Q_UNUSED(swatchID); }

    // Rebuilds the inspector's menus of audio and downloadable assets.
    // Stand-in: nothing.
    virtual void populateAssetDropdownMenus() {}

    // The canvas's text data feeds (page name, title, description) follow the page; stand-in: nothing.
    virtual void setAllTextDataFeed() {}
    // The current canvas selection as the automation bridge reports it
    // (elementID, id, type, tag, text, classes, supportedEdits,
    // otherSelectedElements, selection-count, selection-match); empty when
    // nothing is selected. Stand-in: nothing selected.
    virtual QVariantMap currentSelection() const { return {}; }
    // A global swatch was renamed: the colour well shows the new name.
    // Stand-in: nothing.
    virtual void refreshGlobalWellName() {}
    // The canvas selection's own class ("styleAutoClass"). Stand-in: none.
    virtual QString selectionStyleAutoClass() const { return QString(); }
};

inline InspectorHooks &inspectorHooks() { return NeighbourHook<InspectorHooks>::get(); }

} // namespace zunds
