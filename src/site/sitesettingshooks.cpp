/*
 * Gives the default bodies for the hooks that can work without a document window, by forwarding to
 * the theme functions and the shared theme library.
 */
#include "site/sitesettingshooks.h"

#include "site/themes/themefile.h"
#include "site/themes/themelibrary.h"

namespace zunds {

QVariantList SiteSettingsHooks::themeColourPalette() const
{
    return defaultThemePalette();
}

std::optional<QVariantMap> SiteSettingsHooks::readSiteThemeFile(const QString &path) const
{
    // The zunds:: prefix is needed: unqualified, the name would find this method.
    const std::optional<SiteTheme> theme = zunds::readSiteThemeFile(path, nullptr);
    if (!theme)
        return std::nullopt;
    return theme->toJsonMap();
}

QVariantList SiteSettingsHooks::installedSiteThemes() const
{
    return SiteThemeLibrary::instance().installedSiteThemes();
}

void SiteSettingsHooks::loadAllSiteThemes()
{
    SiteThemeLibrary::instance().loadAllSiteThemes();
}

} // namespace zunds
