#pragma once

#include <QUrl>
#include <QWebEngineView>

class QWebEngineProfile;

namespace zunds {

// The component builder's code preview: the open component's markup, as
// typed, styled by its fesk.css. The markup is made inert before it shows
// (no script runs, no frame loads); the view has a profile of its own that
// serves only the program's page resources and the open component's
// folder; its main frame stays on the preview page (web addresses there are
// cancelled) and a link asking for a new window goes to the browser.
class FeskCodePreview : public QWebEngineView
{
    Q_OBJECT
public:
    explicit FeskCodePreview(QWidget *parent = nullptr);

    // The folder (of the component root) whose files the preview may show.
    void setComponentFolder(const QString &folderName, const QString &folderPath);
    // Shows the markup with the folder's fesk.css ("*resource-path" naming
    // the folder's resources); pushed again once the page has loaded.
    void populate(const QString &markup);

    static QUrl previewPageUrl();
    // Main-frame navigation the preview allows: its own page only.
    static bool allowsNavigation(const QUrl &url, bool isMainFrame);

Q_SIGNALS:
    // The page shows the last markup given.
    void populated();
    // A link asked for a new window.
    void openInBrowser(const QUrl &address);

private:
    void push();

    class Files;
    QWebEngineProfile *m_profile = nullptr;
    Files *m_files = nullptr;
    QString m_folderPath;
    QString m_markup;
    bool m_loaded = false;
};

} // namespace zunds
