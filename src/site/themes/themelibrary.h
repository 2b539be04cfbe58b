#pragma once

#include "site/themes/sitetheme.h"

#include <QObject>
#include <QVariantList>

namespace zunds {

// The program's site themes: the shipped ones of the support folder's
// `themes-core` and the user's of `themes`, sorted by name. Loaded at
// start-up (`loadAllSiteThemes`) or on first use, so programs that never run
// start-up (the export tool) see them too. Main thread.
class SiteThemeLibrary : public QObject
{
    Q_OBJECT
public:
    static SiteThemeLibrary &instance();

    // Reads both folders again (of the support folder read last, else the
    // program's). Files that are not sound themes are left out, each logged
    // with its file and why; a user theme whose id a core theme has is left
    // out too.
    void loadAllSiteThemes();
    void loadAllSiteThemes(const QString &supportFolder);
    // Forgets the list and its folder (the next use reads the program's support folder).
    void unload();

    const QList<SiteTheme> &themes();
    const SiteTheme *themeWithID(const QString &id);
    bool hasTheme(const QString &id) { return themeWithID(id) != nullptr; }
    // The list's entries ({name, id, core, description, style, action}) and
    // a final add-theme entry whose `action` is true.
    QVariantList installedSiteThemes();
    // Drops an entry (an uninstalled theme) without reading the folders.
    void removeThemeFromList(const QString &id);

    // The folders of the support folder the list was read from.
    QString coreFolder() const;
    QString userFolder() const;
    // Where a user theme with this id is kept.
    QString userThemePath(const QString &id) const;

Q_SIGNALS:
    // The list changed (menus, grids and the canvases' theme CSS follow).
    void themesChanged();

private:
    SiteThemeLibrary() = default;
    void ensureLoaded();

    QList<SiteTheme> m_themes;
    QString m_supportFolder;
    bool m_loaded = false;
};

} // namespace zunds
