#pragma once

#include "ai/bridge/bridgedocumenthost.h"

#include <functional>

namespace zunds {

class ProjectTabs;
class ScriptView;

// The open projects' pages and canvases for the automation bridge: page
// lists from the projects' containers (live or cached), page operations
// through the pages' hooks, the selection through the inspector's.
class DocumentBridgePages : public BridgePageHost
{
public:
    // Waits until a project's content is in its canvas, then answers whether
    // it is there and the project still the active one.
    using ProjectReadyWait = std::function<void(const QString &projectID, std::function<void(bool)> ready)>;

    DocumentBridgePages(ProjectTabs &tabs, std::function<ScriptView *()> activeCanvas,
                        ProjectReadyWait whenActiveProjectReady = {})
        : m_tabs(tabs), m_activeCanvas(std::move(activeCanvas)),
          m_whenActiveProjectReady(std::move(whenActiveProjectReady))
    {
    }

    std::optional<QList<QVariantMap>> pageList(const QString &projectID) const override;
    QString activePageID() const override;
    void setActiveProjPage(const QString &pageID) override;
    void addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> done) override;
    std::optional<QString> duplicatePageWithID(const QString &pageID) override;
    bool updatePageInfoForID(const QString &pageID, const QVariantMap &values, const QString &projectID) override;
    std::optional<QVariantMap> currentSelection() const override;
    Canvas editMapCanvas(const QString &projectID) const override;
    void evaluateInCanvas(const QString &projectID, const QString &script,
                          std::function<void(const QVariant &, const QString &)> done) override;

private:
    ScriptView *canvasOf(const QString &projectID, bool *codePage) const;

    ProjectTabs &m_tabs;
    std::function<ScriptView *()> m_activeCanvas;
    ProjectReadyWait m_whenActiveProjectReady;
};

} // namespace zunds
