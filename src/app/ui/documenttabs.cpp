#include "app/document/bridgehost.h"
#include "app/document/projectfiles.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/ui/mainappwindow.h"
#include "canvas/scriptview.h"
#include "platform/ui/webcanvasview.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

namespace zunds {

namespace {

QString tabTitleOf(ProjectFiles &files, const QString &projectID)
{
    QString name = files.projectName(projectID);
    if (name.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive))
        name.chop(5);
    return name.isEmpty() ? QStringLiteral("New Project") : name;
}

} // namespace

void mainAppWindow::setUpProjectTabs()
{
    ProjectFiles &files = ProjectFiles::of(*m_document);
    ProjectTabs::Host host;
    // The document shows the restored project's own canvas; nothing reloads.
    host.projectRestored = [this](const QString &projectID) {
        m_restoringTab = true;
        m_document->selectProjectWithID(projectID);
        m_restoringTab = false;
        updateTitle();
    };
    host.removeProjectView = [this](const QString &projectID, ScriptView *view) {
        m_document->removeProject(projectID);
        if (auto *canvas = dynamic_cast<WebCanvasView *>(view)) {
            m_canvasContainer->removeWidget(canvas);
            canvas->deleteLater();
        }
    };
    host.reportError = [this](const QString &message) { m_document->fileErrorAlert(message); };
    host.promptSaveBeforeClose = [this](const QString &projectID) { return askSaveBeforeClose(projectID); };
    askSaveBeforeClose = [this, &files](const QString &projectID) {
        QMessageBox box(QMessageBox::Warning, QString(),
                        tr("Do you want to save the changes made to the document “%1”?")
                            .arg(tabTitleOf(files, projectID)),
                        QMessageBox::NoButton, this);
        box.setInformativeText(tr("Your changes will be lost if you don't save them."));
        QPushButton *save = box.addButton(tr("Save"), QMessageBox::AcceptRole);
        QPushButton *dontSave = box.addButton(tr("Don't Save"), QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save)
            return SaveChoice::Save;
        if (box.clickedButton() == dontSave)
            return SaveChoice::DontSave;
        return SaveChoice::Cancel;
    };
    // The chain selects the tab before it asks, so the project saved is the active one.
    host.saveProject = [this, &files](const QString &projectID, std::function<void(SaveOutcome)> done) {
        if (m_document->activeOpenProjectID() != projectID) {
            done(SaveOutcome::Failed);
            return;
        }
        files.saveBeforeClose([done](ProjectFiles::SaveResult result) {
            switch (result) {
            case ProjectFiles::SaveResult::Saved:
                done(SaveOutcome::Saved);
                return;
            case ProjectFiles::SaveResult::PanelCancelled:
                done(SaveOutcome::PanelCancelled);
                return;
            case ProjectFiles::SaveResult::Failed:
                done(SaveOutcome::Failed);
                return;
            }
        });
    };
    host.closeWindow = [this] { close(); };
    host.setMainWindowTitle = [this](const QString &title) { setWindowTitle(title); };
    m_tabs->setHost(std::move(host));

    m_tabBar->newProject = [&files] { files.createNewZundsProject(); };
    m_tabBar->recentProjects = [&files] {
        QList<QPair<QString, QString>> recents;
        for (const QString &path : files.recentDocuments())
            recents.append({QFileInfo(path).completeBaseName(), path});
        return recents;
    };
    m_tabBar->openRecentProject = [&files](const QString &path) { files.openFiles({path}); };

    connect(m_document.get(), &ZundsDocument::unsavedStateChanged, this,
            [this](const QString &projectID, bool changesSaved) {
                m_tabs->cache().applyToProject(projectID,
                                               [changesSaved](ProjectState &, SessionContainers &session) {
                                                   session.changesSaved = changesSaved;
                                               });
            });
    connect(&files, &ProjectFiles::projectLoaded, this,
            [this, &files](const QString &projectID, const QString &) {
                const ProjectFiles::Record *record = files.record(projectID);
                if (!record)
                    return;
                const ProjectState state = record->state;
                m_tabs->cache().applyToProject(projectID,
                                               [state, projectID](ProjectState &live, SessionContainers &) {
                                                   live = state;
                                                   live.projectID = projectID;
                                               });
                syncTabTitles();
            });

    DocumentBridgeHost::Hooks hooks;
    hooks.projectWindowOpen = [this] { return isVisible(); };
    hooks.recentProjects = [&files] {
        QJsonArray recents;
        for (const QString &path : files.recentDocuments()) {
            const QFileInfo info(path);
            recents.append(QJsonObject{{QStringLiteral("name"), info.fileName()},
                                       {QStringLiteral("path"), path},
                                       {QStringLiteral("date"), info.lastModified().toString(Qt::ISODate)}});
        }
        return recents;
    };
    hooks.newProject = [&files] { files.createNewZundsProject(); };
    hooks.openProject = [&files](const QString &path, std::function<void(bool, QString)> done) {
        const bool opened = files.processOpenZundsDoc(path);
        done(opened, opened ? QString() : tr("The project could not be opened."));
    };
    m_bridgeHost = std::make_unique<DocumentBridgeHost>(*m_tabs, std::move(hooks));
}

void mainAppWindow::syncActiveProjectToTabs(const QString &projectID)
{
    if (projectID.isEmpty() || m_restoringTab)
        return;
    OpenProjectCache &cache = m_tabs->cache();
    const ZundsDocument::OpenProject *project = m_document->project(projectID);
    if (!project || cache.activeOpenProjectID() == projectID)
        return;
    // A project that already has a tab: switching goes through the tab bar.
    if (m_tabs->tabBar().indexOfTabID(projectID) != TabBarModel::NotFound) {
        m_tabs->selectProjectWithID(projectID);
        return;
    }
    // A project the document just opened or created: the one left goes into the cache.
    m_restoringTab = true;
    cache.storeCurrentProjectData(false);
    m_tabs->live() = LiveProject{};
    cache.setActiveCanvas(project->canvas);
    ProjectFiles &files = ProjectFiles::of(*m_document);
    if (const ProjectFiles::Record *record = files.record(projectID))
        m_tabs->live().state = record->state;
    SessionContainers &session = m_tabs->live().session;
    session.projectName = files.projectName(projectID);
    session.saveLocation = files.documentPath(projectID);
    session.changesSaved = project->changesSaved;
    m_tabs->addOpenedProject(projectID, tabTitleOf(files, projectID));
    m_restoringTab = false;
}

void mainAppWindow::syncTabTitles()
{
    ProjectFiles &files = ProjectFiles::of(*m_document);
    for (const QString &projectID : m_tabs->tabBar().tabIDs()) {
        m_tabs->tabBar().updateTabTitle(tabTitleOf(files, projectID), projectID);
        const QString name = files.projectName(projectID);
        const QString path = files.documentPath(projectID);
        m_tabs->cache().applyToProject(projectID, [name, path](ProjectState &, SessionContainers &session) {
            session.projectName = name;
            session.saveLocation = path;
        });
    }
}

} // namespace zunds
