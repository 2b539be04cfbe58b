#include "app/ui/windowbridgehost.h"

#include "app/document/bridgehost.h"
#include "app/ui/mainappwindow.h"

namespace zunds {

namespace {

BridgeDocumentHost *windowHost()
{
    mainAppWindow *window = mainAppWindow::currentDocumentWindow();
    return window ? &window->bridgeHost() : nullptr;
}

class WindowBridgeHost final : public BridgeDocumentHost
{
public:
    bool projectWindowOpen() const override
    {
        BridgeDocumentHost *host = windowHost();
        return host && host->projectWindowOpen();
    }
    QString activeOpenProjectID() const override
    {
        BridgeDocumentHost *host = windowHost();
        return host ? host->activeOpenProjectID() : QString();
    }
    QJsonArray getOpenProjectInfo() const override
    {
        BridgeDocumentHost *host = windowHost();
        return host ? host->getOpenProjectInfo() : QJsonArray();
    }
    std::optional<QJsonObject> getProjectInfo(const QString &projectID) const override
    {
        BridgeDocumentHost *host = windowHost();
        return host ? host->getProjectInfo(projectID) : std::nullopt;
    }
    QStringList updateProjectSettingsForID(const QString &projectID,
                                           const BridgeSettingValues &values) override
    {
        BridgeDocumentHost *host = windowHost();
        return host ? host->updateProjectSettingsForID(projectID, values) : QStringList();
    }
    QStringList pageIDsOfProject(const QString &projectID) const override
    {
        BridgeDocumentHost *host = windowHost();
        return host ? host->pageIDsOfProject(projectID) : QStringList();
    }
    void setProjectStateUnsaved(const QString &projectID) override
    {
        if (BridgeDocumentHost *host = windowHost())
            host->setProjectStateUnsaved(projectID);
    }
    QJsonArray recentProjects() const override
    {
        BridgeDocumentHost *host = windowHost();
        return host ? host->recentProjects() : QJsonArray();
    }
    // A new project opens the document window first when none is open.
    void newProject() override
    {
        if (BridgeDocumentHost *host = windowHost())
            host->newProject();
        else
            showDocumentWindow({});
    }
    void processOpenRecentProject(const QString &path, std::function<void(bool, QString)> done) override
    {
        if (!windowHost()) {
            mainAppWindow *window = new mainAppWindow();
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        }
        windowHost()->processOpenRecentProject(path, std::move(done));
    }
    void selectProjectWithID(const QString &projectID) override
    {
        if (BridgeDocumentHost *host = windowHost())
            host->selectProjectWithID(projectID);
    }
    BridgePageHost *pages() override
    {
        BridgeDocumentHost *host = windowHost();
        return host ? host->pages() : nullptr;
    }
    BridgeResourceHost *resources() override
    {
        BridgeDocumentHost *host = windowHost();
        return host ? host->resources() : nullptr;
    }
    // Section and component routes.
    BridgeLibraryHost *library() override
    {
        BridgeDocumentHost *host = windowHost();
        return host ? host->library() : nullptr;
    }
    void processDuplicateProject(const QString &projectID, std::function<void(QJsonObject)> done) override
    {
        if (BridgeDocumentHost *host = windowHost()) {
            host->processDuplicateProject(projectID, std::move(done));
            return;
        }
        done(QJsonObject{{QStringLiteral("success"), false},
                         {QStringLiteral("originalProjectID"), projectID},
                         {QStringLiteral("newProjectID"), QString()},
                         {QStringLiteral("message"), QStringLiteral("No project window is open.")}});
    }
};

} // namespace

BridgeDocumentHost &documentWindowBridgeHost()
{
    static WindowBridgeHost host;
    return host;
}

} // namespace zunds
