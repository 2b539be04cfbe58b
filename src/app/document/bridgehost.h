#pragma once

#include "ai/bridge/bridgedocumenthost.h"
#include "app/document/bridgelibrary.h"
#include "app/document/bridgepages.h"
#include "app/document/bridgeresources.h"

#include <memory>

namespace zunds {

class ProjectTabs;

// The automation bridge's view of the open projects of the document window:
// the active project through its live containers, the others through their
// snapshots in the open-project cache. Window-level steps (opening the
// window, files and recent projects) are handed in by the application.
class DocumentBridgeHost : public BridgeDocumentHost
{
public:
    struct Hooks
    {
        std::function<bool()> projectWindowOpen;
        std::function<QJsonArray()> recentProjects;
        std::function<void()> newProject;
        std::function<void(const QString &path, std::function<void(bool, QString)> done)> openProject;
        // Code zones changed by the bridge go to any open outside editor.
        std::function<void(const QString &projectID, const QString &setting)> codeZoneChanged;
        std::function<void(const QString &projectID)> projectThemeChanged;
        // Settings of the active project were written (an open settings sheet refills).
        std::function<void(const QString &projectID)> projectSettingsApplied;
        // The active project's home page was named by an update: what shows
        // the pages marks the new one.
        std::function<void(const QString &projectID)> homePageChanged;
        // A project the bridge changed: the document marks it unsaved (its
        // title, its tab and the save that follows all see the change).
        std::function<void(const QString &projectID)> projectEdited;
        // The active project's canvas (for the page edit map).
        std::function<ScriptView *()> activeCanvas;
        // Page creation waits for the active project's canvas to show its content.
        DocumentBridgePages::ProjectReadyWait whenActiveProjectReady;
    };

    DocumentBridgeHost(ProjectTabs &tabs, Hooks hooks)
        : m_tabs(tabs), m_hooks(std::move(hooks)),
          m_resources(std::make_unique<DocumentBridgeResources>(tabs, m_hooks.projectEdited)),
          m_pages(std::make_unique<DocumentBridgePages>(tabs, m_hooks.activeCanvas, m_hooks.whenActiveProjectReady)),
          m_library(std::make_unique<DocumentBridgeLibrary>(tabs, m_hooks.activeCanvas))
    {
    }

    // Later owners fill in their follow-ups (site settings: the theme and the sheet).
    Hooks &hooks() { return m_hooks; }

    bool projectWindowOpen() const override;
    QString activeOpenProjectID() const override;
    QJsonArray getOpenProjectInfo() const override;
    std::optional<QJsonObject> getProjectInfo(const QString &projectID) const override;
    QStringList updateProjectSettingsForID(const QString &projectID,
                                           const BridgeSettingValues &values) override;
    QStringList pageIDsOfProject(const QString &projectID) const override;
    void setProjectStateUnsaved(const QString &projectID) override;
    QJsonArray recentProjects() const override;
    void newProject() override;
    void processOpenRecentProject(const QString &path, std::function<void(bool, QString)> done) override;
    void selectProjectWithID(const QString &projectID) override;
    void processDuplicateProject(const QString &projectID, std::function<void(QJsonObject)> done) override;
    BridgeResourceHost *resources() override { return m_resources.get(); }
    BridgePageHost *pages() override { return m_pages.get(); }
    BridgeLibraryHost *library() override { return m_library.get(); }

private:
    ProjectTabs &m_tabs;
    Hooks m_hooks;
    std::unique_ptr<DocumentBridgeResources> m_resources;
    std::unique_ptr<DocumentBridgePages> m_pages;
    std::unique_ptr<DocumentBridgeLibrary> m_library;
};

} // namespace zunds
