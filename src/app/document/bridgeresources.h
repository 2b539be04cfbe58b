#pragma once

#include "ai/bridge/bridgedocumenthost.h"

#include <functional>

namespace zunds {

class ProjectTabs;

// The open projects' resources for the automation bridge: the active project
// through its live containers, the others through their open-project cache
// entries; listings and additions through the owning subsystems' hooks.
class DocumentBridgeResources : public BridgeResourceHost
{
public:
    // `projectEdited` marks a project the bridge changed as unsaved.
    DocumentBridgeResources(ProjectTabs &tabs, std::function<void(const QString &projectID)> projectEdited)
        : m_tabs(tabs), m_projectEdited(std::move(projectEdited))
    {
    }

    QJsonArray globalColours(const QString &projectID) const override;
    QJsonArray classes(const QString &projectID) const override;
    QJsonArray interactions(const QString &projectID) const override;
    QJsonArray assets(const QString &projectID) const override;
    QJsonArray assetData(const QString &projectID, const QStringList &assetIDs) const override;
    QJsonArray themes() const override;
    QStringList animationPresets() const override;
    QJsonObject addGlobalColours(const QJsonObject &request) override;
    QJsonObject addClasses(const QJsonObject &request) override;
    QJsonObject updateClasses(const QJsonObject &request) override;
    void addAssets(const QJsonObject &request, std::function<void(QJsonObject)> done) override;
    QString swatchForColourValue(const QString &projectID, const QString &colourText) override;

private:
    QJsonObject mutateClasses(const QJsonObject &request, bool add);

    ProjectTabs &m_tabs;
    std::function<void(const QString &)> m_projectEdited;
};

} // namespace zunds
