#pragma once

#include "canvas/layertree/layertreemodel.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <optional>

namespace zunds {

// One row's expansion record: its section and its path when it was opened.
struct LayerExpansionRecord
{
    QString zundID;
    LayerPath index;
    bool operator==(const LayerExpansionRecord &) const = default;
};
using LayerExpansionRecords = QList<LayerExpansionRecord>;

// The layer tree of the active project without widgets: the fill from the
// canvas's descriptions, the selection in both directions, the in-place edits
// the canvas reports, expansion records per page, and the scripts that make
// the canvas follow the tree.
class LayerTreeController : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<void(const QString &script)> executeJS;
        std::function<bool()> isActivePageCodePage;
        // Up while the document reloads its canvas: fills leave the tree.
        std::function<bool()> windowRefreshing;
        // Reads and lowers the flag raised by "selectItemAfterLayerTreePop".
        std::function<bool()> takeSelectAfterPop;
        // Raised when a row is pressed, until the canvas reports its selection.
        std::function<void()> raiseClickSelectionPending;
        std::function<void()> focusCanvas;
        std::function<QString()> activePageID;
        std::function<void()> setProjectStateUnsaved;
        std::function<bool(const QString &key)> option;
        // Evaluates a script in the canvas; the callback gets its value
        // (invalid when the page failed).
        std::function<void(const QString &script, std::function<void(const QVariant &)> done)> evaluateJS;
        // Code pages: rows picked in the tree select their elements in the
        // code-page view, and a drop moves them there (one "moveBatch" edit;
        // true when the page's code changed).
        std::function<void(const QStringList &nodeIDs)> selectCodePageElements;
        std::function<bool(const QVariantMap &edit)> applyCodePageEdit;
    };

    explicit LayerTreeController(Host host, QObject *parent = nullptr);
    // The code-page calls, set once code pages are wired.
    void setCodePageCalls(std::function<void(const QStringList &)> select,
                          std::function<bool(const QVariantMap &)> apply)
    {
        m_host.selectCodePageElements = std::move(select);
        m_host.applyCodePageEdit = std::move(apply);
    }

    LayerTreeModel &model() { return m_model; }
    const layerTreeLayerList &layers() const { return m_model.layers(); }
    const QList<LayerPath> &selection() const { return m_selection; }
    void setSelection(const QList<LayerPath> &paths);
    bool hasLayers() const { return !m_model.layers().isEmpty(); }
    bool isActivePageCodePage() const { return m_host.isActivePageCodePage && m_host.isActivePageCodePage(); }

    // A code page's layers (the code-page view's), with the rows of its
    // selected elements selected.
    void populateLayerTreeForCodePage(const layerTreeLayerList &layers, const QStringList &selectedIDs);
    void selectCodePageLayers(const QStringList &nodeIDs);

    // Canvas messages.
    void populateLayerTree(const QString &body);
    void populateLayerTreeOnUndo(const layerTreeLayerList &top);
    void refreshLayerChildrenData(const QString &body);
    void selectLayerViaCanvas(const QString &locator);
    void adaptLayerSelectionViaCanvas(const QString &body);
    void updateLayerAttribute(const QString &body);
    void updateLayerAttributeWithoutSelection(const QString &body);
    void deleteLayer(const QString &locator);
    // The canvas nudged its selection one step ("up", "down", "left", "right").
    void nudgeLayer(const QString &direction);
    void setLayerGlobalValue(bool global);

    // Single-row edits the canvas reports; only the rows touched change.
    // Each message may carry "signature" (the page's shape hash, see
    // layerTreeSignature): when the tree no longer agrees with it, or the
    // edit does not fit the tree, the canvas is asked for a full description.
    void addZundLayer(const QString &body);
    void duplicateLayer(const QString &body);
    void moveLayer(const QString &body);
    void cleanDuplicatedLayerTitles(const layerTreeLayerPtr &layer) const;

    // The tree side: the canvas follows.
    void selectLayer();
    // The pressed row is clicked on the canvas (the first selected without one).
    void selectLayerMouseDown(const LayerPath &pressed = {});
    // Shift on a row: the canvas changes its selection by the row's element
    // (adds it, or takes it out when it is in); a code page selects the rows.
    void deselectLayer(const LayerPath &path);
    // The row under the pointer, or none when it left the rows.
    void mouseOverLayerTree(const std::optional<LayerPath> &path);
    QString selectorFor(const LayerPath &path, bool hiddenLevel) const;
    // Asks the canvas for a new description (titles changed).
    void requestFill() { run(QStringLiteral("populateLayerTree();")); }

    // Dragging rows: the selection may start a drag, a position may take it,
    // and a drop has the page move the elements first; the tree follows only
    // when the page answers true.
    bool layerDragIsValid() const;
    bool validateDrop(const LayerPath &target, int childIndex) const;
    bool acceptDrop(const LayerPath &target, int childIndex);
    bool validateCodePageDrop(const LayerPath &target) const;
    bool acceptCodePageDrop(const LayerPath &target, int childIndex);

    // Row edits saved on the page as attributes.
    void renameLayer(const LayerPath &path, const QString &title);
    void resetCustomLayerTitle();
    void toggleLayerVisible(const LayerPath &row);
    void assignLayerColor(const QString &colour);
    // The selected rows take the canvas's exclude-from-export flag ("1"/"0").
    void setSelectedLayersExcluded(const QString &flag);

    // Expansion records of the active page.
    void layerExpanded(const LayerPath &path);
    void layerCollapsed(const LayerPath &path);
    bool autoExpanding() const { return m_autoExpanding; }
    // The paths to open for the stored records (section found by identifier).
    QList<LayerPath> autoExpandPaths() const;
    void setAutoExpanding(bool on) { m_autoExpanding = on; }
    const LayerExpansionRecords &expandedItems() const { return m_expanded; }
    // Keeps the leaving page's records and loads the entering page's.
    void switchPageRecords(const QString &fromPageID, const QString &toPageID);
    // Tree, selection and records of a project leaving and entering the window.
    void switchProject(const QString &fromProjectID, const QString &toProjectID);
    // The top-level sections other than the selected one's (solo mode).
    QList<LayerPath> soloModeCollapsePaths() const;

Q_SIGNALS:
    void selectionChanged();
    // After every fill: views re-apply the expansion and the empty notice.
    void treeFilled();
    // The view should collapse these rows and open the selection (solo mode).
    void soloModeRequested();
    // Rows were added, moved or removed in place (the empty notice may change).
    void rowsEdited();

private:
    void sendClick(const LayerPath &path);
    std::function<QString(const QString &, const QString &, const QString &)> titleFunction() const;
    // Position and childIndex/lastChild of the rows below a parent (none:
    // the top level) follow the page's numbering after an edit.
    void refreshChildFields(const layerTreeLayerPtr &parent);
    layerTreeLayerPtr parentOf(const LayerPath &path) const;
    std::optional<LayerPath> pathOfLayer(const layerTreeLayerPtr &layer) const;
    // The selection again after rows moved (rows that are gone drop out).
    void reselect(const layerTreeLayerList &selected);
    layerTreeLayerList selectedLayers() const;
    // False (and a full description asked for) when the page's shape differs.
    bool checkSignature(const QJsonObject &body);
    void applyAttribute(const layerTreeLayerPtr &layer, const QString &type, const QString &value);
    QString computedTitle(const layerTreeLayerPtr &layer) const;
    void setLayers(const layerTreeLayerList &top);
    void run(const QString &script) const;

    struct ProjectTree
    {
        layerTreeLayerList layers;
        QList<LayerPath> selection;
        LayerExpansionRecords expanded;
        QHash<QString, LayerExpansionRecords> pages;
    };

    Host m_host;
    LayerTreeModel m_model;
    QList<LayerPath> m_selection;
    LayerExpansionRecords m_expanded;
    QHash<QString, LayerExpansionRecords> m_pageRecords;
    QHash<QString, ProjectTree> m_projects;
    std::optional<LayerPath> m_lastHovered;
    bool m_autoExpanding = false;
};

} // namespace zunds
