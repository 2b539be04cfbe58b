#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zunds {

// The resources of the open projects the resource route lists and adds to
// (swatches, classes, interactions, assets, themes). Every call is made on
// the main thread with a project id the route has checked is open.
class BridgeResourceHost
{
public:
    virtual ~BridgeResourceHost() = default;

    // Swatches except the one with id "-1", each {hexValue, rgbaValue,
    // swatchID, swatchName, colorSetID, nameLocked}.
    virtual QJsonArray globalColours(const QString &projectID) const = 0;
    virtual QJsonArray classes(const QString &projectID) const = 0;
    virtual QJsonArray interactions(const QString &projectID) const = 0;
    virtual QJsonArray assets(const QString &projectID) const = 0;
    // The images among the given asset ids, with their data: {id, name, type,
    // data, mimeType[, size]}.
    virtual QJsonArray assetData(const QString &projectID, const QStringList &assetIDs) const = 0;
    // Installed site themes, each {name, description, id, style}.
    virtual QJsonArray themes() const = 0;
    virtual QStringList animationPresets() const = 0;
    // {message, colorIDArray} of the colour system's addition.
    virtual QJsonObject addGlobalColours(const QJsonObject &request) = 0;
    // The class mutation replies.
    virtual QJsonObject addClasses(const QJsonObject &request) = 0;
    virtual QJsonObject updateClasses(const QJsonObject &request) = 0;
    // Adds assets and answers once with the asset system's report.
    virtual void addAssets(const QJsonObject &request, std::function<void(QJsonObject)> done) = 0;

    // --- element update route ---
    // The id of a swatch of that colour text in a project (an existing one of
    // the same colour, else a new one named after the colour); "" when the
    // text reads as no colour.
    virtual QString swatchForColourValue(const QString &projectID, const QString &colourText)
    {
        Q_UNUSED(projectID) Q_UNUSED(colourText) return {};
    }
};

// The section and component libraries and the active canvas, for the section
// and component routes. Every call is made on the main thread.
class BridgeLibraryHost
{
public:
    virtual ~BridgeLibraryHost() = default;

    // Library sections in library order, each {name, keyword, description,
    // path, type, category, library} (members without a value left out).
    virtual QList<QVariantMap> sections() const = 0;
    // Components in library order, each {title, keyword, description, feskID,
    // type, catergory, action}.
    virtual QList<QVariantMap> components() const = 0;
    // A custom component's markup prepared for the canvas; "" when it has none.
    virtual QString customComponentHTML(const QString &feskID) const = 0;
    // Whether the active page shows its top and bottom global areas.
    virtual bool activePageShowsNav() const = 0;
    virtual bool activePageShowsFooter() const = 0;
    // Queues a script on the active canvas.
    virtual void runCanvasScript(const QString &script) = 0;
    // Inserts the library section of that path into the active page.
    virtual void insertSection(const QString &path, qlonglong position) = 0;
};

// The pages of the open projects and the canvas, for the page and selection
// routes. Every call is made on the main thread.
class BridgePageHost
{
public:
    virtual ~BridgePageHost() = default;

    // A project's pages in list order, each the page's fields by name;
    // nothing when the project is not open.
    virtual std::optional<QList<QVariantMap>> pageList(const QString &projectID) const = 0;
    virtual QString activePageID() const = 0;
    // Shows a page of the active project (the home page for an unknown id).
    virtual void setActiveProjPage(const QString &pageID) = 0;
    // Creates a page in the active project and answers once.
    virtual void addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> done) = 0;
    virtual std::optional<QString> duplicatePageWithID(const QString &pageID) = 0;
    virtual bool updatePageInfoForID(const QString &pageID, const QVariantMap &values, const QString &projectID) = 0;
    // What the user selected on the canvas (elementID, tag, text, classes,
    // supportedEdits, selection-count, ...); nothing when nothing is selected.
    virtual std::optional<QVariantMap> currentSelection() const = 0;

    enum class Canvas
    {
        Ready,
        NoProject, // no open project with that id
        CodePage,  // the page shown is a code page
        Missing,   // the project has no canvas
    };
    // Whether the canvas of a project ("" or the active id: the active one) can answer.
    virtual Canvas editMapCanvas(const QString &projectID) const = 0;
    // Evaluates a script in that canvas; `done` gets its value, or the error.
    virtual void evaluateInCanvas(const QString &projectID, const QString &script,
                                  std::function<void(const QVariant &value, const QString &error)> done) = 0;
};

// Settings handed to updateProjectSettingsForID, in the order they are applied.
using BridgeSettingValues = QList<QPair<QString, QJsonValue>>;

// What the bridge's routes ask of the application and its document window.
// The application implements it once and keeps it for the life of the
// program; every call is made on the main thread. Operations that need a
// document window are only called while projectWindowOpen() is true.
class BridgeDocumentHost
{
public:
    virtual ~BridgeDocumentHost() = default;

    // Whether a project document window is open (set when it is created or a
    // project is opened into it, cleared when it closes).
    virtual bool projectWindowOpen() const = 0;

    // Identifier of the active project tab ("" when there is none).
    virtual QString activeOpenProjectID() const = 0;

    // The open tabs: the active one first ({"name","path","projectID","active":true}),
    // then the cached ones in tab order (see projectfacts.h).
    virtual QJsonArray getOpenProjectInfo() const = 0;

    // The facts of one open project (projectInfoRecord in projectfacts.h), or nothing.
    virtual std::optional<QJsonObject> getProjectInfo(const QString &projectID) const = 0;

    // Writes settings into the active project or a cached one; returns the keys applied.
    virtual QStringList updateProjectSettingsForID(const QString &projectID,
                                                   const BridgeSettingValues &values) = 0;

    // Page identifiers of an open project (its page list, active or cached).
    virtual QStringList pageIDsOfProject(const QString &projectID) const = 0;

    // Marks an open project as having unsaved changes, so closing it asks to
    // save: the active one through its unsaved state, a cached one through its
    // snapshot's change list.
    virtual void setProjectStateUnsaved(const QString &projectID) = 0;

    // The start window's recent projects: [{"name","path","date"}, ...].
    virtual QJsonArray recentProjects() const = 0;

    // Makes a new project the way File > New does (opening the document
    // window when needed), with its first page set up without showing the
    // new-document start window. The new project becomes the active one.
    virtual void newProject() = 0;

    // Opens a project file into the document window and calls `done` once,
    // after the project has loaded (true) or failed to load (false with the
    // reason shown to the user).
    virtual void processOpenRecentProject(const QString &path,
                                          std::function<void(bool loaded, QString error)> done) = 0;

    // Brings the open project tab with that identifier to the front; nothing
    // happens when no tab has it.
    virtual void selectProjectWithID(const QString &projectID) = 0;

    // Duplicates an open project and calls `done` once with
    // {"success": bool, "originalProjectID", "newProjectID"} (and "message" on failure).
    virtual void processDuplicateProject(const QString &projectID,
                                         std::function<void(QJsonObject result)> done) = 0;

    // The open projects' resources; none where the host has no document.
    virtual BridgeResourceHost *resources() { return nullptr; }
    // The open projects' pages and canvases; none where the host has no document.
    virtual BridgePageHost *pages() { return nullptr; }
    // The section and component libraries; none where the host has no document.
    virtual BridgeLibraryHost *library() { return nullptr; }
};

} // namespace zunds
