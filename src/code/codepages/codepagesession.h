#pragma once

#include "code/codepages/codepagesource.h"
#include "code/codepages/previewdocument.h"
#include "model/layertreelayer.h"
#include "model/pageobj.h"

#include <QObject>
#include <QPointF>
#include <QThreadPool>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace zunds {

// The code-page view without the web view: the page shown, its source, the
// selection, and what the editor page's messages and the program's calls do
// with them. The view (platform web view, its profile, menus and drags)
// forwards its page's messages here and shows what it is asked to show.
class CodePageSession : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // The view.
        std::function<void(const QString &script)> executeJS;
        std::function<void(const QString &document)> showPreview;
        // A line above the preview ("" hides it): why the page cannot be
        // edited, or why its PHP did not run.
        std::function<void(const QString &notice)> showNotice;
        // The project.
        std::function<QString()> codeFolder;
        std::function<QString()> frameworkVersion;
        std::function<CodePagePreviewInputs(const pageObjPtr &page)> previewInputs;
        std::function<QString()> projectThemeID;
        std::function<int()> activeBreakpoint;
        std::function<bool()> darkSiteMode;
        std::function<bool()> outlineMode;
        std::function<bool()> wireframeMode;
        std::function<bool()> isActivePageCodePage;
        // The inspector and its followers.
        std::function<void(const QVariantMap &selection)> setSelection;
        std::function<void(const QString &className)> classEditorFollow;
        std::function<void(const QString &path)> selectAsset;
        std::function<void(const QString &html, const QString &id)> elementHTMLChanged;
        // The preview's file addresses in markup back as the code writes them.
        std::function<QString(const QString &markup)> storedAssetPaths;
        // The layer tree: filled again, or its rows selected.
        std::function<void()> populateLayerTree;
        std::function<void(const QStringList &ids)> selectLayers;
        // The document's code-page undo (records the step and stores "new").
        std::function<void(const QVariantMap &step)> createUndoState;
        // The working overlay over the canvas.
        std::function<void()> coverWithSnapshot;
        std::function<void(double delay, double duration)> fadeOutWorkingView;
        std::function<bool()> codePageUpdateTimerActive;
        // The editor page's requests.
        std::function<void(bool open, const QString &path)> showAsset;
        std::function<void(bool open, const QString &iconID)> showIcon;
        std::function<void(const QVariantMap &request, bool sections)> openInsertBar;
        std::function<void()> closeInsertBar;
        std::function<void(const QVariantMap &target)> contextMenu;
        std::function<void()> startElementDrag;
        std::function<void()> haptic;
    };

    explicit CodePageSession(Host host, QObject *parent = nullptr);
    ~CodePageSession() override;

    void setHost(Host host) { m_host = std::move(host); }
    QString projectID() const { return m_projectID; }
    void setProjectID(const QString &id) { m_projectID = id; }

    // --- loading ---
    void loadPage(const pageObjPtr &page);
    // An undo or redo step: its "old" side is shown.
    void loadPageUndoState(const pageObjPtr &page, const QVariantMap &step);
    // The preview made again from the source (asset paths mapped anew).
    void reloadPreview();
    // The preview finished loading.
    void previewLoaded();

    // --- the editor page ---
    void handleMessage(const QString &name, const QVariant &body);
    bool processCodePageEdit(const QVariantMap &edit);
    void refreshSelectedItemsAndScroll(bool scroll);
    void updateSelectionOverlayPositions();
    void updateProjectCSS(const QString &key, const QString &css);
    void updateProjectSwatchCSS(const QString &css);
    // The hosted fonts' rules (from the font cache).
    void updateHostedFonts(const QString &css);
    // The element's content from the element HTML panel.
    bool setInnerHTML(const QString &html, const QString &nodeID);

    // --- what the others read ---
    const pageObjPtr &targetPage() const { return m_page; }
    const CodePageSource &source() const { return m_source; }
    QString sourceCode() const { return m_source.taggedCode(); }
    QString getPageFramework() const;
    layerTreeLayerList getCodePageLayerTreeArray() const;
    const QStringList &currentSelectionIDArray() const { return m_selection; }
    const QVariantList &selectionRanges() const { return m_ranges; }
    QVariantList getTextRangesForSelectedElements(const QStringList &ids) const;
    void selectElementInCodeEditor();
    // The selected elements' markup as stored, one per line (copy).
    QString selectedElementsHTML() const;
    bool textElementEditing() const { return m_textElementEditing; }
    bool undoingCodeState() const { return m_undoingCodeState; }
    double lastScrollY() const { return m_scrollY; }
    double lastScrollX() const { return m_scrollX; }
    const QVariantMap &contextMenuTarget() const { return m_contextMenuTarget; }

    // Set by the callers of loadPage when the code changed in an editor.
    bool codeEditorReload = false;
    bool logExternalUndo = false;

    // Preview documents handed to the view, and those it finished loading
    // (tests wait on them).
    quint64 loadsFinished() const { return m_loadsFinished; }
    quint64 previewsLoaded() const { return m_previewsLoaded; }

Q_SIGNALS:
    // The preview document was handed to the view.
    void previewShown();
    // An edit changed the page's code.
    void pageCodeChanged();
    // A selection became the inspector's.
    void selectionApplied(const QVariantMap &selection);

private:
    void tagAndShow(const QString &markedCode, const PhpBlocks &blocks, std::unique_ptr<CodePageSource> previous);
    void processLoadingPageCode();
    void showNoticeForState();
    void pageCodeEdited();
    void processSelection(const QVariantList &records);
    void applySelection(quint64 sequence, const QVariantMap &dictionary, const QVariantList &records);
    void setNoSelection();
    void run(const QString &script) const;

    Host m_host;
    QString m_projectID;
    pageObjPtr m_page;
    CodePageSource m_source;
    QString m_sourceCodeOriginal;
    PhpBlocks m_blocksOriginal;
    QStringList m_selection;
    QVariantList m_ranges;
    double m_scrollY = 0;
    double m_scrollX = 0;
    bool m_textElementEditing = false;
    bool m_undoingCodeState = false;
    QVariantMap m_contextMenuTarget;
    QString m_phpNotice;
    quint64 m_generation = 0;
    quint64 m_loadsFinished = 0;
    quint64 m_previewsLoaded = 0;
    quint64 m_selectionSequence = 0;
    quint64 m_selectionApplied = 0;
    QThreadPool m_selectionThread;
};

// The range of the body's content in a page's code, as extractBodyInnerHTML
// reads it ([0, size) without a body tag).
std::pair<qsizetype, qsizetype> bodyInnerRange(const QString &code);

} // namespace zunds
