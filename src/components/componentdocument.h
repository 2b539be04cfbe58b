#pragma once

#include "model/feskobject.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

class ScriptMessageDispatcher;
struct ProjectState;

// The document window's side of the components on a project's pages,
// without widgets: the canvas's and the component page's messages about
// instances (styles, include and resource files, template values, resets,
// the markup the component's script hands back, updates) and the lists the
// missing-components and update windows show. Changes the active project's
// containers on the main thread only.
class ComponentDocument : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // A script for the active canvas, for a project's canvas, for the
        // component's own page, and one whose value comes back.
        std::function<void(const QString &script)> executeJS;
        std::function<void(const QString &projectID, const QString &script)> executeJSInProject;
        std::function<void(const QString &script)> executeAPIJS;
        std::function<void(const QString &script, std::function<void(const QVariant &)> done)> evaluateAPIJS;
        std::function<QString()> activeProjectID;
        std::function<ProjectState *(const QString &projectID)> projectState;
        // The active project's selection and the page it shows.
        std::function<QVariantMap()> selection;
        std::function<QString()> activePageID;
        std::function<void()> setProjectStateUnsaved;
        // The component console ("customFeskDebug"), for the component last
        // loaded into its page.
        std::function<void(const QString &line)> console;
        // The component (target-id) and instance last loaded into its page.
        std::function<QString()> currentComponent;
        std::function<QString()> currentInstance;
        // The installed components (the library's index entries) and the
        // library's object of one of them.
        std::function<QVariantList()> installed;
        std::function<feskObjectPtr(const QString &feskID)> libraryObject;
        std::function<void(const QString &message)> errorAlert;
        QString feskRoot;
    };

    explicit ComponentDocument(Host host, QObject *parent = nullptr);

    // Registers the dispatcher operations this side owns.
    void wire(ScriptMessageDispatcher &dispatcher);
    const Host &host() const { return m_host; }

    // --- styles, includes and resources ---
    void addCustomFeskCoreStyling(const QString &feskID, const QString &projectID = QString());
    void addCustomFeskResources(const QVariant &body);
    void removeCustomFeskResources(const QVariant &body);
    void moveCustomFeskResources(const QVariant &body);
    void removeCustomFeskIDFromArray(const QVariant &body);
    void customFeskPageResourceHandler(const QVariant &body);
    void customFeskProjectResourceHandler(const QVariant &body);
    // A dropped file the user agreed to attach to the whole project.
    void addItemToProjAttchments(const QString &path);
    // Attaches (remove false) or detaches a component folder's files.
    void toggleCustomFeskIncludes(const QString &folder, const QString &feskID, const QString &pageID, bool remove,
                                  bool global);
    void refreshFeskEmbedPageIncludes(const QString &pageID, const QString &installPath);
    void refreshFeskEmbedProjAttachments(const QString &installPath);

    // --- template values ---
    void setPendingTemplateValues(const QString &text) { m_pendingTemplateValues = text; }
    QString pendingTemplateValues() const { return m_pendingTemplateValues; }
    void addCustomFeskInitTemplateValue(const QVariant &body);
    void pageTemplateCustomFeskSetTemplateData(const QString &feskID);
    void resetCustomFeskTemplateVals(const QVariant &body);
    void storeCustomFeskTemplateValue(const QVariant &body);
    void moveCustomFeskTemplateItem(const QVariant &body);
    void removeCustomFeskTemplateValue(const QString &uniqueID);
    void duplicateCustomFeskTemplateValue(const QVariant &body);
    void removeAllTemplateValuesForCustomFesk(const QString &feskID);
    void updateCustomFeskTemplateValue(const QVariantMap &record, const QString &installPath);

    // --- the instance and its component page ---
    // The component page's "sync": its edit area's markup back to the canvas.
    void customFeskReplaceHTML();
    void customFeskSetPageSuffix(const QString &suffix);
    // 1 all, 2 markup, 3 resources, 4 template values.
    void processResetFeskValues(int kind);
    void reloadCustomFeskUI();
    // The instances a shown page reported: outgrown ones are looked up on a
    // worker over copies of both lists, and `updatesFound` follows.
    void checkFesksForUpdates(const QStringList &instances);
    void processFeskUpdate(const QVariantMap &record);
    // After a project's content went into its canvas: every used
    // component's style, and the missing ones listed.
    void setUpCustomFesksOnProjectLoad(const QString &projectID);

    // --- the missing components of a project ---
    QVariantList missingComponents(const QString &projectID) const { return m_missing.value(projectID); }
    // Takes ids out of the missing list and the project's used components.
    void removeFeskFromProject(const QString &projectID, const QStringList &ids);
    void forgetProject(const QString &projectID) { m_missing.remove(projectID); }

    // The folder of an installed component, or "".
    QString getCustomFeskDir(const QString &feskID) const;

Q_SIGNALS:
    // The missing-components window opens (or refreshes when it shows).
    void openMissingFeskWindow(const QString &projectID);
    void missingComponentsChanged(const QString &projectID);
    void updatesFound(const QVariantList &updates);
    // An update was applied; the update window refreshes or closes.
    void feskUpdateApplied();
    // A file joined the project attachments (the animation menus list them).
    void projectAttachmentAdded();

private:
    ProjectState *activeState() const;
    QString activePageID() const;
    bool embedAssets() const;
    QString globalPageID(bool global) const;
    void apiLog(const QString &line) const;
    // Attaches or detaches a component's include and resource files, in the
    // scope the body's flag under `scopeKey` names.
    // A `resource`/`projectResource` message of the component page: its
    // action, name and file, or nothing when it may not be attached.
    struct ResourceRequest
    {
        QString action, name, path;
        ProjectState *state = nullptr;
    };
    std::optional<ResourceRequest> resourceRequest(const QVariant &body, bool htmlToo) const;
    void toggleAllCustomFeskFiles(const QVariantMap &body, bool remove, const char *scopeKey);

    Host m_host;
    QString m_pendingTemplateValues;
    QHash<QString, QVariantList> m_missing;
    quint64 m_updateCheck = 0;
};

} // namespace zunds
