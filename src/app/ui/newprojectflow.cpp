// A new project the user asked for: its tab, then the sheet that sets its
// name, address, framework, output, language, page suffix, embedding and theme.
#include "app/document/projectfiles.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/newprojectsheet.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "app/ui/wirepages.h"
#include "app/ui/wirepreview.h"
#include "app/ui/wiresections.h"
#include "app/ui/wirethumbs.h"
#include "app/ui/wiresite.h"
#include "app/shell/toolwindowopeners.h"
#include "cms/cmshooks.h"
#include "model/project/projectstate.h"
#include "sections/sectiondocument.h"
#include "site/sitedocument.h"
#include "model/pageobj.h"
#include "platform/preferences.h"

namespace zunds {

void mainAppWindow::newProjectFromUser()
{
    if (ProjectFiles::of(*m_document).createNewZundsProject().isEmpty())
        return;
    startNewProjectPages(*this);
}

void mainAppWindow::showNewDocStartWindow()
{
    if (!isVisible())
        return;
    if (!m_newProjectSheet) {
        newProjectStartWindow::Hooks hooks;
        ZundsDocument *document = m_document.get();
        ProjectTabs *tabs = m_tabs;
        // Each hook acts on the project the sheet was opened for, whichever
        // project is active by then.
        auto boundID = [this] { return m_newProjectSheet ? m_newProjectSheet->projectID() : QString(); };
        hooks.projectState = [tabs, boundID] { return tabs->projectState(boundID()); };
        hooks.setProjectStateUnsaved = [document, boundID] { document->setProjectStateUnsaved(boundID()); };
        hooks.executeJS = [document, boundID](const QString &script) {
            if (const ZundsDocument::OpenProject *project = document->project(boundID()))
                document->executeJS(script, project->canvas);
        };
        hooks.updateValueForAllPages = [this, boundID](const QString &field, const QString &value) {
            const QString id = boundID();
            if (!id.isEmpty())
                updateValueForAllPages(*this, id, field, value);
        };
        hooks.updateExportSetting = [tabs, boundID](const QString &key, const QVariant &value) {
            ProjectState *state = tabs->projectState(boundID());
            if (!state)
                return;
            archive::Value &settings = state->exportSettings;
            if (!settings.isDictionary())
                settings = archive::Value::dictionary();
            settings.insert(key, archive::Value::fromVariant(value));
        };
        hooks.question = [document](const QString &message, const QString &title, const QString &first,
                                    const QString &second) {
            return document->callBackAlert(message, title, first, second);
        };
        // The theme goes onto the canvas of the sheet's project and marks it unsaved.
        hooks.applyProjectThemeID = [this, boundID] {
            if (SiteWindows *site = siteWindows(*this))
                site->document()->applyProjectThemeID(boundID(), true);
        };
        // The section bars mark the sections made for another framework, and
        // the page snapshots are drawn with the project's framework.
        hooks.frameworkChanged = [this, tabs, boundID] {
            if (SectionDocument *sections = documentSections(*this))
                Q_EMIT sections->componentsReloaded();
            const ProjectState *state = tabs->projectState(boundID());
            PreviewController *preview = PreviewController::of(*this);
            if (state && preview && preview->thumbnails())
                preview->thumbnails()->setFramework(state->frameworkVersion);
        };
        hooks.outputChanged = [this] {
            toggleWordpressPageOptions(*this);
            Q_EMIT CmsEvents::instance().projectCmsChanged();
            if (CanvasViewWidgets *widgets = canvasViewWidgets(*this))
                widgets->setZoomControlPosition();
        };
        // However the sheet closes: the WordPress follow-ups, then the tool
        // windows the user keeps open.
        hooks.windowWillClose = [this, tabs, boundID] {
            const ProjectState *state = tabs->projectState(boundID());
            const bool wordpress = state && state->projectCMS == QLatin1String("wordpress");
            if (wordpress && !state->siteWebAddress.trimmed().isEmpty())
                cmsHooks().loadWordpressDataAlert();
            Q_EMIT CmsEvents::instance().projectCmsChanged();
            if (CanvasViewWidgets *widgets = canvasViewWidgets(*this))
                widgets->setZoomControlPosition();
            if (wordpress)
                cmsHooks().generateRequiredWordpressThemePages();
            Preferences prefs;
            ToolWindowOpeners::instance().restoreAdditionalWindowState(prefs);
        };
        m_newProjectSheet = new newProjectStartWindow(std::move(hooks), false, this);
        // While it is up, the window under it (and its tabs) takes no input.
        m_newProjectSheet->setWindowModality(Qt::WindowModal);
    }
    m_newProjectSheet->setProjectID(m_document->activeOpenProjectID());
    if (SiteWindows *site = siteWindows(*this))
        m_newProjectSheet->setDulmInstalled(site->dulmCoreInstalled());
    m_newProjectSheet->resetFields(Preferences().boolValue(QStringLiteral("embedAssetsByDefault")));
    m_newProjectSheet->show();
    centerWindowOverWindow(this, m_newProjectSheet);
    m_newProjectSheet->raise();
    m_newProjectSheet->activateWindow();
}

} // namespace zunds
