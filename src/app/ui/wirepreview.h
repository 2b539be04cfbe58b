#pragma once

#include "preview/server/previewserver.h"

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

namespace zunds {

struct MainMenuHandlers;
class mainAppWindow;
class previewCanvas;
class previewSettingsPopoverVC;
class PreviewThumbnails;
class ftpManager;

// Preview and publishing in a document window: preview mode (the workspace
// in the canvas's place, the site exported into a private folder and served
// on 127.0.0.1), previews in the browser, page thumbnails and File ▸
// Publish. It answers the one PreviewHooks slot, the mail server manager's
// calls included.
class PreviewController : public QObject
{
    Q_OBJECT
public:
    explicit PreviewController(mainAppWindow &window);
    ~PreviewController() override;
    static PreviewController *of(mainAppWindow &window);

    // View ▸ Preview Mode.
    void togglePreviewMode();
    bool previewModeActive() const;
    // Exports the site into the preview folder while it is out of date,
    // then shows it; otherwise shows what is there.
    void generatePreview();
    // The preview export is written: serve it and show the active page.
    void loadPreview(const QString &folder);
    void loadCurrentPreviewPage();
    // View ▸ Preview In Browser ▸ a browser (its identifier), and the
    // default browser (the command line's --preview-in-browser).
    void previewInBrowser(const QString &browserID);
    void previewInBrowserExternalTrigger();
    void openWebBrowser(const QString &folder);
    // Stops both servers (window close and quit).
    void stopServer();
    void markPreviewStale()
    {
        m_stale = true;
        ++m_edits;
    }
    bool previewStale() const { return m_stale; }

    previewCanvas *workspace() const;
    QString previewFolder() const { return m_folder; }
    quint16 serverPort() const;
    // The server address of a page ("" before a server runs), or its file:
    // address for the file preview.
    QUrl pageAddress(const QString &pageID, bool fileURL = false) const;

    PreviewThumbnails *thumbnails() const { return m_thumbs; }
    ftpManager *publishWindow();
    // File ▸ Publish.
    void openPublishSettings();
    void uploadSiteToServer(const QString &folder, const std::function<void()> &done);

    // Where a browser preview goes (tests record it); the desktop entry
    // of the browser otherwise.
    std::function<void(const QString &browserID, const QUrl &address)> openInBrowser;

    // The still image over the canvas area while it re-lays out.
    void generateNewTempScreenShot();
    void hideTempScreenShotShot(bool animated, double delaySeconds);
    void fadeoutWorkingViewWithDelay(double delaySeconds, double durationSeconds);

signals:
    // Every device loaded the page (ok: all of them without error).
    void previewLoaded(bool ok);
    void browserPreviewOpened(const QUrl &address);

private:
    bool ensureFolder();
    void startServer(std::function<void(bool)> then);
    void showWorkspace(bool show);
    void exportIsCurrent();
    QUrl activePageAddress(bool fileURL) const;

    mainAppWindow &m_window;
    std::unique_ptr<QTemporaryDir> m_runFolder;
    QString m_folder;
    StaticPreviewServer m_static;
    PhpPreviewServer m_php;
    bool m_phpServing = false;
    bool m_stale = true;
    // Marks of out-of-date since the window opened, and their count when the
    // running preview export started: the preview is current only once an
    // export succeeds that no later edit outdated.
    quint64 m_edits = 1;
    quint64 m_exportedEdits = 0;
    int m_loadsPending = 0;
    bool m_loadsOK = true;
    QString m_pendingBrowser;
    QPointer<previewCanvas> m_workspace;
    QPointer<previewSettingsPopoverVC> m_settingsPopover;
    PreviewThumbnails *m_thumbs = nullptr;
    QPointer<ftpManager> m_publish;
    QPointer<QWidget> m_stillImage;
};

// The View menu's Preview Mode and Preview In Browser, File ▸ Publish.
void addPreviewMenuHandlers(MainMenuHandlers &handlers, mainAppWindow &window);
// Builds the preview side of the window.
void wirePreview(mainAppWindow &window);

} // namespace zunds
