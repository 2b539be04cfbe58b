#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace zunds {

struct ProjectState;

// The site settings' side of the document, without widgets: a project's
// site theme on its canvas and the themes' CSS in every canvas. The document
// window fills the host; tests drive it with fakes.
class SiteDocument : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<QString()> activeProjectID;
        std::function<ProjectState *(const QString &projectID)> projectState;
        // Runs a script in that project's canvas (nothing when it has none).
        std::function<void(const QString &projectID, const QString &script)> executeJS;
        // Every open project, for CSS that every canvas carries.
        std::function<QStringList()> openProjectIDs;
        std::function<void(const QString &projectID)> setProjectStateUnsaved;
        // The active page is a code page: its script goes to the code page view.
        std::function<bool()> activePageIsCodePage;
        std::function<void(const QString &script)> executeCodePageJS;
        // The page snapshot view takes the theme (preview and thumbnails).
        std::function<void(const QString &themeID)> snapshotViewTheme;
        // The active page's thumbnail is drawn again.
        std::function<void()> refreshActivePageThumb;
    };

    explicit SiteDocument(Host host, QObject *parent = nullptr);

    // Applies the project's `projectThemeID` to its canvas (and an open code
    // page, and the snapshot view), refreshes the theme CSS and the controls
    // that show the theme. A user's change marks the project unsaved and
    // redraws the page thumbnail; showing a loaded project does neither.
    void applyProjectThemeID(const QString &projectID, bool userChange = true);
    // Sets the project's theme and applies it (the sheet, the settings, the toolbar).
    void setProjectTheme(const QString &projectID, const QString &themeID);
    // Every theme's CSS into that project's canvas.
    void refreshZundThemes(const QString &projectID);
    // ... into every open canvas (the theme list changed).
    void refreshAllZundThemes();

    // The canvas scripts, also for the code page view.
    static QString setProjectThemeScript(const QString &themeID);
    static QString themeCSSScript(const QString &css);

Q_SIGNALS:
    // A project's theme changed or was shown: controls showing it refresh
    // (populateProjectThemeUIValue).
    void projectThemeApplied(const QString &projectID, const QString &themeID);

private:
    Host m_host;
};

} // namespace zunds
