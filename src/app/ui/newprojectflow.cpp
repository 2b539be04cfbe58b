// A new project the user asked for: its tab, then the sheet that sets its
// name, address, framework, output, language, page suffix, embedding and theme.
#include "app/document/projectfiles.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/newprojectsheet.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirepages.h"
#include "model/pageobj.h"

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
        hooks.setProjectStateUnsaved = [document] { document->setProjectStateUnsaved(); };
        hooks.executeJS = [document](const QString &script) { document->executeJS(script); };
        hooks.updateValueForAllPages = [tabs](const QString &field, const QString &value) {
            for (const pageObjPtr &page : std::as_const(tabs->live().state.pageData))
                page->setValue(field, value);
        };
        hooks.updateExportSetting = [tabs](const QString &key, const QVariant &value) {
            archive::Value &settings = tabs->live().state.exportSettings;
            if (!settings.isDictionary())
                settings = archive::Value::dictionary();
            settings.insert(key, archive::Value::fromVariant(value));
        };
        hooks.question = [document](const QString &message, const QString &title, const QString &first,
                                    const QString &second) {
            return document->callBackAlert(message, title, first, second);
        };
        // The live containers keep their address across tab switches, so the
        // sheet always writes into the active project.
        m_newProjectSheet = new newProjectStartWindow(m_tabs->live().state, std::move(hooks), false, this);
    }
    m_newProjectSheet->resetFields(m_tabs->live().state.embedAssetsByDefault);
    m_newProjectSheet->show();
    centerWindowOverWindow(this, m_newProjectSheet);
    m_newProjectSheet->raise();
    m_newProjectSheet->activateWindow();
}

} // namespace zunds
