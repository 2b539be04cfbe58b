#pragma once

#include "assets/assetdocument.h"
#include "assets/assetmanagermodel.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

namespace zunds {

class ProjectTabs;
class ZundsDocument;

// The asset side of a document window, without widgets: the asset document
// over the window's open projects, the manager's model, and their wiring to
// the project files, the canvas dispatcher, the notifications, the file
// watcher and the other subsystems' asset hooks.
class DocumentAssets : public QObject
{
    Q_OBJECT
public:
    DocumentAssets(ZundsDocument &document, ProjectTabs &tabs, QObject *parent);
    ~DocumentAssets() override;

    // The object of a window (a child of it), or null.
    static DocumentAssets *of(QObject *window);

    AssetDocument &assets() { return *m_assets; }
    AssetManagerModel &manager() { return *m_manager; }

    // What brings the manager window forward (set by the window's widgets).
    void setActivateManager(std::function<void()> activate) { m_activate = std::move(activate); }
    void setNotificationPoster(std::function<void(const QString &text, const QString &type)> poster);
    void activateAssetManager();

private:
    void wireDocument();
    void wireNotifications();

    ZundsDocument &m_document;
    ProjectTabs &m_tabs;
    std::unique_ptr<AssetDocument> m_assets;
    std::unique_ptr<AssetManagerModel> m_manager;
    std::function<void()> m_activate;
    std::function<void(const QString &, const QString &)> m_notify;
    struct PendingOpen
    {
        QString versionUsed, legacyAssetText;
    };
    QHash<QString, PendingOpen> m_pendingOpens;
};

} // namespace zunds
