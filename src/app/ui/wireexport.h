#pragma once

#include "export/exportrun.h"

#include <QObject>
#include <QPointer>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace zunds {

struct MainMenuHandlers;
class mainAppWindow;
class workingUIViewController;

// The export of a document window: File ▸ Export ▸ Export Project (the
// settings sheet, then the folder) and Quick Export (the stored settings),
// the clean-export question, the working view while the site is written and
// one report of what went wrong.
class ExportController : public QObject
{
    Q_OBJECT
public:
    explicit ExportController(mainAppWindow &window);
    static ExportController *of(mainAppWindow &window);

    void exportProject();
    void quickExport();
    // File ▸ Export ▸ Generate Package: the page lists the asset paths its
    // pages use ("package"), then the package is written where the user says.
    void generateProjectPackage();
    void processGenerateProjectPackage(const QString &projectID, const QStringList &assetPaths);
    // Appends further site-search records to the last exported site's data.
    void generateExternalSearchData(const QString &records);
    // Starts a run into `folder` with `settings`; false when refused (the
    // user was told why).
    bool processExport(const ExportSettings &settings, const QString &folder);

    // The runs other owners start. A site-template run and the
    // previews are written like a preview (plain page files, no server
    // files, no secrets), ask nothing and show no working view; a preview
    // ends in the preview hooks, a site-template run with exportFinished
    // (the template writer takes the folder from there).
    enum class RunKind
    {
        Export,
        SiteTemplate,
        Preview,
        BrowserPreview,
        Publish,
    };
    bool processExport(const ExportSettings &settings, const QString &folder, RunKind kind);
    // The publishing window's export: the stored settings into a new private
    // folder, handed to the upload and removed after it.
    bool exportForPublish();
    RunKind runKind() const { return m_kind; }

    // Asks where the site goes (suggested path in, chosen path out). Tests
    // answer it; the program shows a save panel.
    using LocationChooser = std::function<std::optional<QString>(const QString &suggestedPath)>;
    void setLocationChooser(LocationChooser chooser) { m_chooseLocation = std::move(chooser); }
    // Shows the settings sheet; nullopt when cancelled. Tests replace it.
    using SheetRunner = std::function<std::optional<ExportSettings>(const ExportSettings &current)>;
    void setSheetRunner(SheetRunner runner) { m_runSheet = std::move(runner); }

    ExportRun &run() { return *m_run; }
    // A run is under way, or its last picture is being drawn.
    bool busy() const { return m_run->running() || m_drawingScreenshot; }
    workingUIViewController *workingView() const { return m_working; }

signals:
    void exportFinished(bool ok, const QString &folder);

private:
    void addPublishingGuideNotice();
    // The folder a site or package goes to: the project's default export
    // folder when asked to use it and it exists, else the user's answer.
    std::optional<QString> exportDialog(bool useDefaultLocation);
    std::optional<ExportSettings> showSheet(const ExportSettings &current);
    // Whether the run's WordPress theme in `folder` still needs a screenshot
    // (the project has no picture of its own).
    bool wantsThemeScreenshot(const QString &folder) const;
    // Writes the home page's picture as the theme's screenshot; false when
    // there is none or it could not be written.
    bool saveThemeScreenshot(const QString &folder, const QImage &home);
    void finish(bool ok, const ExportReport &report, const QString &folder);
    // The end of a run once everything it writes is written.
    void finishRun(bool ok, const ExportReport &report, const QString &folder);
    // Gives the run's canvas its outline, wireframe and dark-site views back.
    void reEnableViewModes();
    // The working view over the window with its first line, fading in; and
    // its leaving: moving up 100 points while it fades, then hidden, its
    // line and bar emptied.
    void showWorkingView(const QString &text);
    void fadeWorkingViewAway();

    mainAppWindow &m_window;
    ExportRun *m_run = nullptr;
    workingUIViewController *m_working = nullptr; // a child of the window
    // The sheet is up for a project's save (not for a run), and its hiding
    // 0.6 seconds after the save.
    bool m_workingForSave = false;
    QTimer *m_hideAfterSave = nullptr;
    // A run's working view goes 0.6 seconds after the run ends, unless the
    // next run has begun by then.
    QTimer *m_hideAfterRun = nullptr;
    QString m_lastExportParent;
    QString m_lastExportFolder;
    QString m_projectID;
    LocationChooser m_chooseLocation;
    SheetRunner m_runSheet;
    RunKind m_kind = RunKind::Export;
    bool m_drawingScreenshot = false;
    bool m_formsInRun = false;
    std::unique_ptr<QTemporaryDir> m_publishFolder;
};

// The File ▸ Export commands (added before the menu is installed).
void addExportMenuHandlers(MainMenuHandlers &handlers, mainAppWindow &window);
// Builds the export side of the window.
void wireExport(mainAppWindow &window);

} // namespace zunds
