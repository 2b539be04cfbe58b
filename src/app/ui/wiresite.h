#pragma once

#include "site/settings/frameworkmigration.h"
#include "site/settings/projectoutput.h"

#include <QObject>
#include <QPointer>

namespace zunds {

struct MainMenuHandlers;
class SiteDocument;
class appPanelWindow;
class mainAppWindow;
class noteEditorWindow;
class projectOverviewWindow;
class siteOptions;
class themeManager;
class themeSelectorBtn;
class themeSelectorPopoverVC;

// Site settings and themes on a document window: the project settings sheet,
// the theme manager, the project overview and notes tool windows, the
// toolbar's theme selector, the site theme on every canvas and the hooks
// other subsystems reach them through.
class SiteWindows : public QObject
{
    Q_OBJECT
public:
    explicit SiteWindows(mainAppWindow &window);
    ~SiteWindows() override;

    SiteDocument *document() const { return m_site; }

    // File > Project Settings: the sheet on its General tab.
    void openProjectSettings();
    // Opens the sheet on one tab (1 web address, 6 attachments, 9 shop...).
    void openProjectSettingTab(int tab);
    // Ends the settings sheet (the document's closeAnyOptionSheets road).
    void closeAnyOptionSheets();
    siteOptions *siteOptionsController() const;

    void openThemeManager();
    themeManager *themeManagerWindowController() const;
    void openProjectOverview();
    projectOverviewWindow *projectOverview() const;
    noteEditorWindow *notes() const;

    // The toolbar's theme selector shows the active project's theme.
    void populateProjectThemeUIValue();
    themeSelectorBtn *themeSelectorButton() const;
    themeSelectorPopoverVC *themeSelectVC() const;

    // The output of a project: the one road the new-project sheet and the
    // settings take.
    ProjectOutputResult applyProjectOutput(const QString &projectID, const QString &value);
    FrameworkMigration migrateProjectFramework(const QString &target);
    bool dulmCoreInstalled() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpNotes();
    void setUpOverview();
    void setUpThemeManager();
    void setUpThemeSelector();
    void setUpDocumentEvents();
    void processProjectSettings(const QVariant &body);

    mainAppWindow &m_window;
    SiteDocument *m_site = nullptr;
    QPointer<siteOptions> m_settings;
    // The menus are in sheet mode while the settings sheet is up.
    bool m_sheetMode = false;
    QPointer<appPanelWindow> m_notesPanel, m_overviewPanel, m_themesPanel;
    QPointer<noteEditorWindow> m_notes;
    QPointer<projectOverviewWindow> m_overview;
    QPointer<themeManager> m_themes;
    QPointer<themeSelectorBtn> m_themeButton;
    QPointer<themeSelectorPopoverVC> m_themeList;
};

// Builds the site windows of the document window and installs SiteSettingsHooks.
void wireSite(mainAppWindow &window);
SiteWindows *siteWindows(mainAppWindow &window);
// File > Project Settings.
void addSiteMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);

} // namespace zunds
