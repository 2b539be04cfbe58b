/*
 * Forwards bridge requests to the bridge host of whichever document window is current. The
 * forwarding object keeps no window pointer: each request looks the window up again, so windows
 * can come and go while the bridge holds the same reference. Without a window, queries answer with
 * empty values and most commands do nothing. Recent projects, a new project and opening a project
 * work even then, either from the preferences or by bringing up a window first.
 */
#include "app/ui/windowbridgehost.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/recentprojects.h"
#include "app/document/bridgehost.h"
#include "app/ui/mainappwindow.h"
#include "platform/preferences.h"

namespace zunds {

namespace {

// Null means that no document window is current; look this up per request and don't store the
// result, since the window may close in between.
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
        // With no window the answer is an empty optional, so callers must test it before reading
        // the object.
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
    // The start window's list, whether or not a document window is open.
    QJsonArray recentProjects() const override
    {
        if (BridgeDocumentHost *host = windowHost())
            return host->recentProjects();
        // The list comes straight from the preferences here, through the same JSON helper name the
        // application uses for recent projects, so no window has to be created just to read it.
        Preferences prefs;
        return recentProjectsJson(prefs);
    }
    // A new project closes the start window, as File ▸ New does, and opens
    // the document window first when none is open.
    void newProject() override
    {
        if (AppDelegate *delegate = AppDelegate::instance())
            delegate->closeStartWindow();
        if (BridgeDocumentHost *host = windowHost())
            host->newProject();
        else
            showDocumentWindow({});
    }
    // Opens as the start window's recent list does: the start window closes.
    void processOpenRecentProject(const QString &path, std::function<void(bool, QString)> done) override
    {
        if (AppDelegate *delegate = AppDelegate::instance())
            delegate->closeStartWindow();
        if (!windowHost()) {
            // The window has no parent and no pointer to it is kept, so the delete-on-close
            // attribute is what frees it.
            mainAppWindow *window = new mainAppWindow();
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        }
        // The host is looked up afresh because the window may have been created just above.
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
        // The pointer belongs to the current window's side, and is null without one, so callers
        // must test it.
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
            // The callback has been moved away by now, so falling through to the answer below
            // would call an emptied function.
            return;
        }
        // The callback is still run without a window, at once and before this method returns, so a
        // caller waiting for it gets an answer.
        done(QJsonObject{{QStringLiteral("success"), false},
                         {QStringLiteral("originalProjectID"), projectID},
                         {QStringLiteral("newProjectID"), QString()},
                         {QStringLiteral("message"), QStringLiteral("No project window is open.")}});
    }
};

} // namespace

BridgeDocumentHost &documentWindowBridgeHost()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid while windows change.
    static WindowBridgeHost host;
    return host;
}

} // namespace zunds
