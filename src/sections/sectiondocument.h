#pragma once

#include "model/archive/archivevalue.h"
#include "sections/componentlibrary.h"
#include "sections/sectionlibrary.h"
#include "sections/sectionsave.h"
#include "sections/storesearch.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace zunds {

class Prompter;
class ScriptMessageDispatcher;

// The section library's side of a document window, without widgets: the
// section and component libraries, the bars' open/close state and insert
// positions, the insert calls, the save chain, package import, store search
// and the duplicate and mask calls. The window's widgets follow its signals
// and call back into it.
class SectionDocument : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<void(const QString &script)> executeJS;
        std::function<void(const QString &script)> executeCodePageJS;
        std::function<bool()> activePageIsCodePage;
        std::function<bool()> previewMode;
        std::function<bool()> projectOpen;
        std::function<QVariantMap()> selection;
        std::function<QString()> selectedPageID;
        std::function<QVariantList()> pages; // {name, type, pageId}
        std::function<QStringList()> projectClassNames;
        std::function<QVariantList()> projectSwatches; // {swatchID, hexValue, swatchName}
        std::function<QString()> framework;
        std::function<QList<archive::Value>()> codeWidgets; // the project's code-widget records
        std::function<QStringList()> installedGoogleFonts;
        std::function<QStringList()> projectAssetPaths;
        std::function<QString()> codePageFramework;
        std::function<void(const QString &name)> playSound;
        std::function<void()> setProjectStateUnsaved;
        std::function<bool()> online;
        // The window's prompter at the time of asking (tests swap it in).
        std::function<Prompter *()> prompter;
        QString supportFolder;
        QString feskRoot;
    };

    explicit SectionDocument(Host host, QObject *parent = nullptr);
    ~SectionDocument() override;

    // Registers the dispatcher's operations and the notifications.
    void wire(ScriptMessageDispatcher &dispatcher);
    // Loads favourites and library names, builds both libraries.
    void setUpLibraries();

    SectionLibrary &library() { return m_library; }
    ComponentLibrary &components() { return m_components; }
    SectionSaver &saver() { return *m_saver; }
    StoreSearch &store() { return *m_store; }
    const Host &host() const { return m_host; }
    QString userRoot() const;
    QString coreRoot() const;

    // --- the section bar ---
    void openZundBar(const QVariant &payload);
    void closeAddZundPopOver();
    // The tile's section is inserted ("" plays "Funk" and keeps the bar open).
    void addZundFromZundBar(const QString &path);
    bool processAddZundToPage(const QString &path, qlonglong position);
    bool addEmptyZund(int index, qlonglong position);
    void refreshZundLibrary();
    bool zundBarShown() const { return m_fullScreenZundBarShown || m_zundPopoverShown; }
    bool fullScreenZundBarShown() const { return m_fullScreenZundBarShown; }
    qlonglong zundInsertPosition() const { return m_zundInsertPosition; }
    // The row count (0 = full screen) and its change from the bar's menu.
    static int zundBarRowCount();
    void setZundBarRowCount(int rows);
    // The popover became the full-screen bar (or the other way round).
    void setZundBarPresentation(bool fullScreen);

    // --- favourites, libraries, uninstall ---
    bool likeZund(const QString &path);
    bool moveFavourite(int fromItem, int toItem);
    void storeLibraryNames();
    bool renameActiveLibrary(const QString &newName);
    bool deleteActiveLibrary();
    void addSelectedToLibrary(const QStringList &paths, const QString &library, bool add);
    // Removes a user section (asks first); false when nothing was removed.
    bool deleteCustomZund(const QString &dataPath);

    // --- the component popover ---
    void openFeskBar(const QVariant &payload);
    void closeAddFeskPopOver();
    void addPopOverFeskToPage(const QVariantMap &record, bool optionOnly);
    void activateFeskSelection(const feskObjectPtr &fesk);
    bool likeFesk(const feskObjectPtr &fesk);
    void refreshFeskLibrary();
    bool feskPopoverShown() const { return m_feskPopoverShown; }
    qlonglong feskInsertPosition() const { return m_feskInsertPosition; }
    const FeskSelection &feskSelection() const { return m_feskSelection; }
    void openAddContentPopover(int tag);
    static int feskBarRowCount();
    void setFeskBarRowCount(int rows);

    // --- duplicate / move, mask, layer label ---
    // Opens the duplicate window (or, while it is open, only switches it to
    // move mode for the move command).
    void duplicateZundObject();
    void moveZundToAnotherPage();
    void sendDuplicateOrMove(bool duplicate, const QString &pageID, const std::function<int()> &copies);
    // The duplicate window is on screen: the document window then answers a
    // click with "Funk" and lets it go nowhere.
    bool duplicateWindowShown() const { return m_duplicateWindowShown; }
    void setDuplicateWindowShown(bool shown) { m_duplicateWindowShown = shown; }
    void setZundMaskType(const QString &type);
    void setZundMaskColor(const QString &css);
    void toggleMaskFlip(const QString &classType, bool on);
    void setLayerTreeLabel(const QString &text);

    // --- outside section packages (the extension installer unpacks them) ---
    // Installs an unpacked section (data.znd and its assets/) into the user
    // library under a free name; its library names join the list. The
    // installed folder, or "" with the reason.
    QString installUnpackedSection(const QString &folder, QString *error);

Q_SIGNALS:
    // The bar opens: full screen, or as a popover at the page point (left,
    // top) in the canvas's viewport.
    void zundBarRequested(bool fullScreen, double left, double top, bool codePage);
    void zundBarClosed();
    void feskBarRequested(bool startUI, double left, double top, bool codePage);
    void feskBarClosed();
    void libraryReloaded();
    void componentsReloaded();
    void duplicateWindowRequested(bool duplicateMode);
    void errorOccurred(const QString &message);

private:
    Prompter *prompter() const { return m_host.prompter ? m_host.prompter() : nullptr; }
    void showError(const QString &message);

    Host m_host;
    SectionLibrary m_library;
    ComponentLibrary m_components;
    std::unique_ptr<SectionSaver> m_saver;
    StoreSearch *m_store = nullptr;
    bool m_zundBarInCodeMode = false;
    bool m_fullScreenZundBarShown = false;
    bool m_zundPopoverShown = false;
    qlonglong m_zundInsertPosition = 0;
    bool m_feskBarInCodeMode = false;
    bool m_feskPopoverShown = false;
    qlonglong m_feskInsertPosition = 0;
    FeskSelection m_feskSelection;
    bool m_duplicateWindowShown = false;
};

} // namespace zunds
