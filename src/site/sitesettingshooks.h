#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zunds {

// What other subsystems ask of site settings and themes. The document window
// installs the one implementation (src/app/ui/wiresite.cpp); the default
// bodies serve programs and tests without a document window, and each
// comment says what they do there.
class SiteSettingsHooks
{
public:
    virtual ~SiteSettingsHooks() = default;

    // --- the theme editor's palette (the colour picker in theme palette mode) ---
    // The edited theme's colour palette as swatch dictionaries (default swatch
    // "-1" first). Without an editor: only the white default swatch.
    virtual QVariantList themeColourPalette() const;
    // The colour tools changed the theme palette (then updateThemeData).
    // Without an editor: nothing to store it in.
    virtual void setThemeColourPalette(const QVariantList &palette) { Q_UNUSED(palette); }

    // --- the project settings window ---
    // Opens the project settings on a tab (1 web address, 6 project
    // attachments, 9 shop accounts...). Without a window: nothing.
    virtual void openProjectSettingTab(int tab) { Q_UNUSED(tab) }

    // --- the project settings window's images ---
    // Clears the theme thumbnail shown in the site settings. Without the window: nothing.
    virtual void clearThemeThumb() {}
    // The project settings window's image slot waiting for an asset (1 favicon,
    // 2 logo, 3 preloader, 4 theme thumbnail, 5 and 6 the social cards).
    // Without the window: 0, none.
    virtual int targetEditThumb() { return 0; }
    // Hands a chosen image to the project settings window for that slot, the
    // path escaped as chosen. Without the window: nothing.
    virtual void processSettingsImageChange(int slot, const QString &path) { Q_UNUSED(slot) Q_UNUSED(path) }

    // --- site themes ---
    // The installed site themes, each {action, name, description, id, style,
    // core}, the add-theme entry last.
    virtual QVariantList installedSiteThemes() const;
    // Reads a theme file: its theme.json dictionary, or nothing when it is not
    // a sound theme (the only reader of theme files; see site/themes/themefile.h).
    virtual std::optional<QVariantMap> readSiteThemeFile(const QString &path) const;
    // Reads both theme folders again. Without a window: the list is read, no window follows.
    virtual void loadAllSiteThemes();
    // Every canvas takes the themes' CSS again. Without a window: nothing.
    virtual void refreshZundThemes() {}
    // The theme manager's grid reloads. Without a window: nothing.
    virtual void refreshGrid() {}
    // A `.zundstheme` file to install (the user agreed where a question is
    // due): replaced only after its own question, a success alert when asked,
    // `pacPath` when a package bundle installs it. Without a window: nothing.
    virtual void installZundsTheme(const QString &path, bool showAlert = true, const QString &pacPath = {})
    {
        Q_UNUSED(path) Q_UNUSED(showAlert) Q_UNUSED(pacPath)
    }
};

inline SiteSettingsHooks &siteSettingsHooks() { return NeighbourHook<SiteSettingsHooks>::get(); }

} // namespace zunds
