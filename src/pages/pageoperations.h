#pragma once

#include "model/project/projectstate.h"
#include "pages/newpagerequest.h"
#include "pages/pagefilename.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace zunds {

class PageNavigatorModel;
class ScriptView;

// The name of a code page made from a file: its title element's text, else
// the file's base name, made file-safe and unique; "new-page" when empty or
// "index".
QString codePageNameForFile(const QString &path, const QString &text, const QStringList &names);
// Whether the support folder's site-templates-core, site-templates and
// templates folders hold nothing (a folder holding only ".DS_Store" counts as empty).
bool templateFoldersEmpty(const QString &supportFolder);
// The page fields the automation bridge may update.
const QStringList &bridgePageUpdateKeys();

// The document window's page operations: creating pages in two phases (the
// canvas builds the page, then its "page" report makes the record), selecting
// and stepping between pages, duplicating one or a batch, deleting through
// the canvas or at once, updating page fields (also for the automation
// bridge, on the active or another open project), and the page context
// actions. Headless: the window supplies the project's containers, the
// canvas and the questions through `Host`.
class PageOperations : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // The active project's containers (stable while the window lives).
        std::function<ProjectState *()> activeState;
        std::function<QString()> activeProjectID;
        // Another open project (or the active one): its containers, canvas and
        // whether its active page is a code page; null state when not open.
        std::function<ProjectState *(const QString &projectID)> projectState;
        std::function<ScriptView *(const QString &projectID)> projectCanvas;
        std::function<bool(const QString &projectID)> projectIsCodePage;
        // The active canvas (executeJS of the document window).
        std::function<void(const QString &script)> executeJS;
        std::function<void()> setProjectStateUnsaved;
        std::function<void(const QString &projectID)> setOtherProjectUnsaved;
        // Alerts: the product name over the message; a two-button question.
        std::function<void(const QString &message)> errorAlert;
        std::function<bool(const QString &message, const QString &title, const QString &first,
                           const QString &second)>
            question;
        std::function<void(const QString &soundName)> playSound;
        std::function<void()> hapticFeedback;
        // Set while a project tab is being restored from the cache.
        std::function<bool()> projectRestoring;
        // The project was changed by an outside editor since it was loaded.
        std::function<bool()> editedExternally;
        // The canvas's undo history: kept for the page being left, installed
        // for the page shown (each page has its own).
        std::function<void()> storeUndoManager;
        std::function<void(const QString &pageID)> setNewUndoManager;
        // A deleted page's history goes; while the page shown is being
        // deleted, its history is not kept on the way to the next page.
        std::function<void(const QString &pageID)> removePageHistory;
        std::function<void(bool on)> setPageDeletionInProgress;
        // First page of a new project: a tab for it, the start window.
        std::function<void(const QString &projectID, const QString &title)> addProjectTab;
        std::function<void(const QString &projectID)> setActiveProjectID;
        std::function<void()> showNewDocStartWindow;
        // The window's sheets and menus.
        std::function<void()> closeNewPageSheet;
        std::function<void()> openNewPageSheet;
        std::function<void()> showPageOptionsSheet;
        std::function<void()> openBulkRemovePageWindow;
        std::function<void()> refreshPageSelectionMenu;
        std::function<void(const QString &text)> writeToPasteboard;
        std::function<void(const QString &text)> showSystemNotification;
        // Opens a file in a text editor.
        std::function<void(const QString &path)> openInTextEditor;
        // Opens a page of the help site by its path ("/knowledge-base/...").
        std::function<void(const QString &path)> openHelpPath;
    };

    explicit PageOperations(Host host, QObject *parent = nullptr);
    ~PageOperations() override;

    Host &host() { return m_host; }
    PageNavigatorModel &navigator() { return *m_navigator; }
    ProjectState *state() const { return m_host.activeState ? m_host.activeState() : nullptr; }
    // The active project's page list (`pageObjects`; saved as `pageData`).
    QList<pageObjPtr> pages() const;
    QString homePageID() const;
    QString currentActivePage() const;

    // --- lookups ---
    int getSelectedPageIdx() const;
    pageObjPtr getSelectedPageObj() const;
    bool isActivePageCodePage() const;
    PageFileNames fileNames() const;

    // --- creation ---
    void processCreateNewPage(const NewPageRequest &request);
    void programicallyAddPage(const QString &name);
    // The automation bridge's create: answers once, after the canvas reported
    // the page (or at once when the request is refused, or after 5 s).
    void addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> reply,
                           bool codeAsIs = false);
    // The canvas's "page" report (add, add-old, delete).
    void pageActions(const QVariant &message);
    QString codePageStarterText() const;
    // A code page made from an HTML or PHP file, its text kept exactly;
    // `done` hears whether a page was asked for and once it arrived.
    void insertNewCodePageFromFile(const QString &path, std::function<void(bool)> done = {});
    // Code pages from several files, one after another: each waits for the
    // canvas to report the page before, since a request holds its settings
    // (the page's code) until its page arrives.
    void insertNewCodePagesFromFiles(const QStringList &paths);
    // The first step of a new project: the template chooser in start mode,
    // or the new-project start window at once when no templates are installed.
    void showTemplateSelectOnStart();
    // The chooser was left without a template: the project keeps its page.
    void closePageTemplateWindow();
    // First page of a new project: the next created page replaces the default one.
    bool firstPageFlag = false;
    bool startWindowSuppressed = false;
    // How long the bridge waits for a page to appear (ms).
    int bridgeCreateTimeoutMs = 5000;

    // --- selection ---
    void setActiveProjPage(const QString &pageID);
    void updatePageSelection(const QString &pageID);
    void processSelectingPage(int position);
    void prevPage();
    void nextPage();
    void refreshPageMenu();
    void activateIndexPage();
    void triggerPopulatePageMenuForOldProjects(const QString &oldPageData);
    // Old-project page texts that page reports take over (set by the loader).
    std::optional<QString> oldProjectPageTitle, oldProjectKeyWords, oldProjectDescription;

    // --- duplication ---
    QString processDuplicatePage(const pageObj &source);
    void quickDuplicatePage();
    std::optional<QString> duplicatePageWithID(const QString &pageID);
    void duplicateNextBatchPage();
    QStringList batchDuplicatePageArray;

    // --- deletion ---
    void deletePage();
    void pageRemoveAlert(const QString &text);
    void programicallyDeletePage(const pageObjPtr &page);
    // Bulk removal: deletes the pages with these ids (never the home page).
    void deletePages(const QStringList &pageIDs);

    // --- property updates ---
    bool updatePageInfoForID(const QString &pageID, const QVariantMap &values, const QString &projectID);
    void updatePageName(const QString &newName);
    void updatePageOptionCheckBoxes(const QString &optionName, const QString &pageName,
                                    const QVariant &value);
    void updatePageCustomCode(const QVariantMap &code);
    void updatePageSuffix(const QString &suffix);
    void updatePageLang(const QString &language);
    void updateValueForAllPages(const QString &value, const QString &field);
    void addPageAttachmentViaDrag(const QString &path);
    // Sets a field of a page and marks the project unsaved.
    void setPageField(const QString &pageID, const QString &field, const QVariant &value);
    // The navigator's export toggle and global-area toggles.
    void excludePage(const QString &pageID);
    void processToggleGlobalArea(const QString &pageID, const QString &key);
    // The page's address; `nameOverride` stands in for its name (a rename
    // typed but not applied yet).
    QString pageURL(const QString &pageID, const QString &nameOverride = QString()) const;
    // The settings sheet's last tab (reset with the project).
    int lastSettingsTab = 0;
    void copyPageURL(const QString &pageID);

    // --- pages pasted from another project (the pages clipboard) ---
    // The record joins the page list, the navigator and the menus.
    void insertPastedPage(const pageObjPtr &page);
    // Its content is on the canvas: shown, its thumbnail refreshed.
    void pastedPageArrived(const QString &pageID);

    // --- settings entry and context actions ---
    void openPageOptions();
    // The tab the next settings sheet opens on (-1: the last one shown).
    int requestedSettingsTab = -1;
    // Save-as-template: tag 1 exports a package, any other tag the library.
    void createPageTemplate(int tag);
    bool exportPageTemplate = false;
    void pageSettingsAction(const QString &pageID, int tag);

    // The editor page's id -> file-name table, sent after every change of the
    // page list or a page name.
    void sendPageFileNames();
    // Everything that shows the page list follows the containers again (after
    // a load or a tab switch).
    void projectChanged();

Q_SIGNALS:
    // The page list, a page's name or the active page changed.
    void pagesChanged();
    void activePageChanged(const QString &pageID);

private:
    friend class PageNavigatorModel;
    // Scripts sent while a batch is open go to the canvas together when the
    // outermost batch closes: one call into the page instead of several.
    struct ScriptBatch
    {
        explicit ScriptBatch(const PageOperations &pages);
        ~ScriptBatch();
        const PageOperations &pages;
    };
    void executeJS(const QString &script) const;
    void errorAlert(const QString &message) const;
    void setUnsaved() const;
    void refreshThumb(const QString &pageID) const;
    void pageAdded(const QVariantMap &message, bool oldProject);
    void pageDeleted(const QVariantMap &message);
    void createFromTemplate(const NewPageRequest &request, const QString &name, const QString &title,
                            const QString &body, const QString &bgExport, const QString &bgCanvas);
    void finishBridgeCreate(const QString &pageID, const QJsonObject &reply);
    void insertNextCodePageFile();
    void afterPageListChange();
    // After a page left the list: the next page is shown, and the deleted
    // page's history is gone.
    void showPageAfterDeletion(const QString &deletedID, const QString &nextID);

    Host m_host;
    std::unique_ptr<PageNavigatorModel> m_navigator;
    // Between a request and the canvas's report of its page.
    std::optional<QVariantMap> m_pendingPageSettings;
    QVariantList m_pendingAttachments;
    QString m_pendingPageBody;
    bool m_pageDeletion = false;
    QStringList m_oldProjectThumbQueue;
    QStringList m_codePageFiles;
    mutable QStringList m_batchedScripts;
    mutable int m_batchDepth = 0;
    // The names the canvas of `m_sentFileNamesTo` has been given.
    QHash<QString, QString> m_sentFileNames;
    QString m_sentFileNamesTo;
    mutable QString m_codePageStarter;
    struct BridgeWait
    {
        std::function<void(QJsonObject)> reply;
        QJsonObject success;
        QPointer<QTimer> timer;
    };
    QHash<QString, std::shared_ptr<BridgeWait>> m_bridgeWaits;
};

} // namespace zunds
