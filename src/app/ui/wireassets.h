#pragma once

#include "app/tabs/purge.h"

#include <QObject>
#include <QPointer>

namespace zunds {

class DocumentAssets;
struct MainMenuHandlers;
class appPanelWindow;
class mainAppWindow;
class missingAssetWindow;
class newAssetManager;
class unusedAssetWindow;

// The asset windows of a document window: the asset manager (a tool
// window), the missing-asset and unused-asset windows, each made on first
// use and kept for the window's life.
class AssetWindows : public QObject
{
    Q_OBJECT
public:
    explicit AssetWindows(mainAppWindow &window);

    static AssetWindows *of(mainAppWindow &window);

    DocumentAssets &assets() { return *m_assets; }
    // Made on first use.
    newAssetManager &assetManager();
    appPanelWindow *assetManagerWindow() const;
    missingAssetWindow *missingWindow() const;
    unusedAssetWindow *unusedWindow() const;

    void activateAssetManager();
    void importAssets();
    // The unused search: the window opens with the canvas's answer, or the
    // user hears that every asset is in use.
    void getUnusedAssets();
    void openAssetFinderWindow();

private:
    void showUnused(const QStringList &paths);

    mainAppWindow &m_window;
    DocumentAssets *m_assets = nullptr;
    QPointer<appPanelWindow> m_managerWindow;
    QPointer<newAssetManager> m_manager;
    QPointer<QWidget> m_missingHolder, m_unusedHolder;
    QPointer<missingAssetWindow> m_missing;
    // The project whose missing assets the window lists; it hides while
    // another project is active and comes back with its project.
    QString m_missingProject;
    bool m_missingAway = false;
    QPointer<unusedAssetWindow> m_unused;
};

// The File ▸ Import Assets, File ▸ Assets and Purge commands of the main
// menu (added before the menu is installed; they find the window's asset
// side when they run).
void addAssetMenuHandlers(MainMenuHandlers &handlers, ProjectPurge::Host &purgeHost, mainAppWindow &window);

// Builds the asset side of the window once its tabs and files exist.
void wireAssets(mainAppWindow &window);

} // namespace zunds
