#pragma once

#include "interactions/panels/interactiontables.h"
#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the interaction system. Each call's default body is the
// stand-in, used until the interaction system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class InteractionHooks
{
public:
    virtual ~InteractionHooks() = default;

    // The interaction builder rebuilds its page menu; stand-in: nothing.
    virtual void populateMasterPageMenu() {}
    // A download (.pdf, .zip) or sound (.mp3) asset arrived or went: the
    // builder's file menus follow, its rule rows again when `reload`.
    // Stand-in: nothing.
    virtual void populateMasterDownloadMenu(bool reload) { Q_UNUSED(reload); }
    virtual void populateMasterAudioMenu(bool reload) { Q_UNUSED(reload); }
    // The animation presets an element can enter the viewport with, in menu order.
    virtual QStringList animationPresetNames() const { return zunds::animationPresetNames(); }
    // The position of a value in one of the animation pop-ups ("style",
    // "speed", "delay", "loops"), by represented object. Stand-in: -1 (none).
    virtual int animationItemIndex(const QString &menu, const QString &value)
    {
        Q_UNUSED(menu);
        Q_UNUSED(value);
        return -1;
    }
    // The animation kind the animation controls show: 0 entrance, 1 hover. Stand-in: 0.
    virtual int animationMode() { return 0; }
    // The inspector's fill of the animation section (mode, style, indexes,
    // heights, marker) for the animation controls to show. Stand-in: nothing.
    virtual void showAnimationFill(const QVariantMap &fill) { Q_UNUSED(fill); }
    // The inspector's fill of the scroll-effect section for its controls.
    // Stand-in: nothing.
    virtual void showScrollFXFill(const QVariantMap &fill) { Q_UNUSED(fill); }
    // Interactions copied to the clipboard, pasted on the canvas or a code
    // page: the Interaction Manager opens when hidden and takes the paste.
    // Stand-in: nothing.
    virtual void pasteInteractions() {}
    // Custom interaction records pasted from another project. Stand-in: nothing.
    virtual void insertPastedCustomInteractions(const QVariantList &records) { Q_UNUSED(records); }
    // A dropped or pasted .zundsinteraction file (the user agreed). Stand-in: nothing.
    virtual void addInteractionToProjectFromFile(const QString &path) { Q_UNUSED(path); }
    // A shop account of the project settings changed ("stripe", "paddle",
    // "ecwid", "snipcart"): the e-commerce panel's checkout warning follows.
    // Stand-in: nothing.
    virtual void toggleCheckoutWarningBtn(const QString &kind) { Q_UNUSED(kind); }
};

inline InteractionHooks &interactionHooks() { return NeighbourHook<InteractionHooks>::get(); }

} // namespace zunds
