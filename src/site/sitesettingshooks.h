#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of site settings and themes. Each call's default body is the
// stand-in, used until site settings and themes installs its implementation; a
// stand-in's comment says what it does meanwhile.
class SiteSettingsHooks
{
public:
    virtual ~SiteSettingsHooks() = default;
    // The theme editor's colour palette as swatch dictionaries (default swatch
    // "-1" first). Stand-in: no theme editor, only the white default swatch.
    virtual QVariantList themeColourPalette() const
    {
        return {QVariantMap{{QStringLiteral("swatchID"), QStringLiteral("-1")},
                            {QStringLiteral("hexValue"), QStringLiteral("#FFFFFF")},
                            {QStringLiteral("rgbaValue"), QStringLiteral("rgba(255,255,255,1.0)")},
                            {QStringLiteral("swatchName"), QString()},
                            {QStringLiteral("colorSetID"), QString()},
                            {QStringLiteral("nameLocked"), 0}}};
    }
    // The colour tools changed the theme palette (then updateThemeData).
    // Stand-in: nothing to store it in.
    virtual void setThemeColourPalette(const QVariantList &palette) { Q_UNUSED(palette); }

    // Clears the theme thumbnail shown in the site settings. Stand-in: nothing.
    virtual void clearThemeThumb() {}
    // The project settings window's image slot waiting for an asset (1 favicon,
    // 2 logo, 3 preloader, 4 theme thumbnail, 5 and 6 the social cards).
    // Stand-in: 0, none.
    virtual int targetEditThumb() { return 0; }
    // Hands a chosen image to the project settings window for that slot, the
    // path escaped as chosen. Stand-in: nothing.
    virtual void processSettingsImageChange(int slot, const QString &path) { Q_UNUSED(slot) Q_UNUSED(path) }
    // The installed site themes, each {action, name, description, id, style}. Stand-in: none.
    virtual QVariantList installedSiteThemes() const { return {}; }
    // A dropped or pasted .zundstheme file (the user agreed). Stand-in: nothing.
    virtual void installZundsTheme(const QString &path) { Q_UNUSED(path); }
};

inline SiteSettingsHooks &siteSettingsHooks() { return NeighbourHook<SiteSettingsHooks>::get(); }

} // namespace zunds
