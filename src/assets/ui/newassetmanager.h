#pragma once

#include "assets/assetmanagermodel.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSplitter;
class QStandardItemModel;
class QTableWidget;
class QTemporaryDir;
class QToolButton;
class QPushButton;

namespace zunds {

class assetManagerWKWebView;
class appSplitView;

class AssetGridModel;
class appAssetCollectionView;
class appSetTableView;
class assetManagerGridItem;
class assetManagerPreviewView;
class assetBulkHostedSheet;
class assetHostedSheet;
class batchAssetProcessingSheet;
class aiButton;
class imagePlaygroundObj;
class ImageGenerationViewControllerDelegate;

// The manager's "Select" button: applies the selected asset; while Ctrl is
// held over it, it offers "Select All" (every shown tile).
class assetManagerSelectBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit assetManagerSelectBtn(QWidget *parent = nullptr);
    bool selectsAll() const { return text() == tr("Select All"); }
    // The title for the modifier keys held while the pointer moves over it.
    void pointerMoved(Qt::KeyboardModifiers keys);
    void setDarkInterface(bool dark);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

// The asset manager: the asset groups on the left with their filter, the
// grid of the shown group's assets with its toolbar in the middle, and the
// edit sidebar of the selected asset on the right. It shows what the
// AssetManagerModel says and hands it every user action; the shell puts it
// into a tool window.
class newAssetManager : public QWidget
{
    Q_OBJECT
public:
    explicit newAssetManager(AssetManagerModel &model, QWidget *parent = nullptr);
    ~newAssetManager() override;

    AssetManagerModel &model() { return m_model; }
    appAssetCollectionView *assetGrid() const { return m_grid; }
    appSetTableView *assetGroupTable() const { return m_groupTable; }
    QLineEdit *searchField() const { return m_search; }
    QCheckBox *manageSwitch() const { return m_manage; }
    assetManagerSelectBtn *selectButton() const { return m_select; }
    QWidget *editSidebar() const { return m_sidebar; }
    appSplitView *splitView() const { return m_split; }
    // The width at which the shown sidebars keep their widths beside
    // everything the grid's toolbar needs.
    int openingWidth() const;
    // The group sidebar and the edit sidebar: shown or hidden, remembered.
    void toggleLeftSidebar();
    void showLeftSidebar();
    void toggleEditSidebar();
    void showEditSidebar();
    // The drop area over the empty grid (files, folders and web addresses
    // dropped there become assets); made the first time it shows.
    assetManagerWKWebView *assetDropArea() const { return m_dropArea; }

    // The import panel (File ▸ Import Assets and the "+" menu).
    void importAssets();
    // The batch sheet over the selected JPEG and PNG assets (deletes itself when closed).
    batchAssetProcessingSheet *openBatchProcessingSheet();
    // The hosted-asset sheets; what they return is added (each deletes itself when closed).
    assetHostedSheet *openAddHostedAssetSheet();
    assetBulkHostedSheet *openAddMultipleHostedAssetSheet();
    void setDarkInterface(bool dark);
    // Picks are handed to the document this long after a selection (ms).
    int selectionDelayMs = 100;

    // The system's image generation sheet, started from an image or from
    // nothing; does nothing where this system has none.
    void generatePlaygroundImage(const std::optional<QImage> &source);
    void addImageFromPlayground() { generatePlaygroundImage(std::nullopt); }
    // The sheet's image: saved as a JPEG, then added (through a save panel
    // when the project links its assets).
    void imagePlaygroundDidCreateImage(const QImage &image);
    // The on-device generators of the edit sidebar, for the selected image.
    void generateImageName();
    void generateImageDescription();
    void generateImageTags();

public Q_SLOTS:
    // Edit ▸ Copy and Paste while the focus is in the window: the selected
    // assets go to the clipboard; assets copied in another open project,
    // files, web addresses and pictures are taken in.
    void copy();
    void paste();

Q_SIGNALS:
    // The user asked for the unused-asset search.
    void unusedAssetsRequested();
    // A tile's "Embed" has finished (`embedded`: the asset is now in the project file).
    void assetEmbeddingFinished(const QString &path, bool embedded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showNoAssetsWarning();
    void buildGroups(QWidget *pane);
    void buildToolbar(QWidget *pane);
    void buildSidebar();
    void syncSearchFields();
    void reloadGroups();
    void reloadGrid();
    void showSidebarFor();
    void showTileMenu(int row, const QPoint &globalPosition);
    void runTileAction(int row, const QString &action, const QString &identifier);
    // The tile's "Embed": its spinner and dimmed picture while a worker
    // reads and compresses the file; the window stays usable meanwhile.
    void embedAssetInProject(const QString &path);
    void setTileSize(int size);
    // Brings the first selected tile to the middle of the grid.
    void scrollToActiveGridItem();
    void setLayout(bool list);
    Qt::DropAction validateGridDrop(const QMimeData *data, int row, QPoint position);
    bool acceptGridDrop(const QMimeData *data, int row);
    bool isProjectAsset(const QUrl &url) const;
    void holdToReorder(int row);
    // The message over the grid, centred on `centre` (grid coordinates; the
    // grid's middle when none).
    void showOverlay(const QString &text, bool autoHide, std::optional<QPoint> centre = std::nullopt);
    void placeOverlay(QPoint centre);
    QPoint aboveDraggedTile() const;
    void nameEditingFinished();
    // The tile's "Rename": in the edit sidebar when it shows, else on the tile.
    void renameAsset(int row);
    void renameInPlace(int row);
    void placeRenameInPlace();
    void finishRenameInPlace();
    // The preview's backdrop for the shown record's tile background and the theme.
    void paintPreviewBackdrop();
    // The preview's picture of the selected asset.
    QImage selectedImage() const;
    // What a generator's answer is for: it applies only while the same asset
    // is still selected.
    struct GeneratorTarget
    {
        QList<int> selection;
        QString path;
    };
    GeneratorTarget generatorTarget() const;
    bool stillSelected(const GeneratorTarget &target) const;
    // A generator's completion for its button: the answer is applied while
    // the asset that asked is still selected; nothing is a failure.
    std::function<void(std::optional<QString>)> generatorAnswer(aiButton *button,
                                                                std::function<void(const QString &)> apply);
    void markProjectEdited();
    void placeGeneratedImage(const QString &file);

    AssetManagerModel &m_model;
    appSplitView *m_split = nullptr;
    QLineEdit *m_groupFilter = nullptr;
    appSetTableView *m_groupTable = nullptr;
    QStandardItemModel *m_groupModel = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_remove = nullptr;
    assetManagerSelectBtn *m_select = nullptr;
    QComboBox *m_order = nullptr;
    QCheckBox *m_manage = nullptr;
    QToolButton *m_layoutToggle = nullptr;
    QToolButton *m_smaller = nullptr;
    QToolButton *m_larger = nullptr;
    QSlider *m_sizeSlider = nullptr;
    appAssetCollectionView *m_grid = nullptr;
    AssetGridModel *m_gridModel = nullptr;
    assetManagerGridItem *m_tile = nullptr;
    assetManagerWKWebView *m_dropArea = nullptr;
    QLabel *m_overlay = nullptr;
    QTimer m_overlayTimer;
    QTimer m_selectionTimer;
    QTimer m_reorderTimer;
    QTimer m_holdOverlayTimer;
    QTimer m_spinnerTimer;
    QPoint m_lastDragPoint; // the pointer of the drag over the grid (viewport)
    int m_pendingReorderRow = -1;
    int m_dragOriginalRow = -1;    // where the one tile dragged from the grid was at the start
    bool m_lastDragHadFiles = false; // the drag last seen over the grid carried file URLs
    bool m_reloadingGroups = false;
    // The edit sidebar.
    QWidget *m_sidebar = nullptr;
    QWidget *m_editControls = nullptr;
    QLabel *m_noSelection = nullptr;
    assetManagerPreviewView *m_preview = nullptr;
    QWidget *m_previewBackdrop = nullptr; // assetImageContainerView
    QString m_previewBackdropKind;        // the shown record's bgcolor
    QLineEdit *m_name = nullptr;
    QPointer<QLineEdit> m_inlineName; // the tile's name while it is renamed in place
    archive::Value m_inlineRecord;    // the asset renamed in place
    int m_pressedSelectedRow = -1; // the tile a press began on, when it was selected then
    QLineEdit *m_keywords = nullptr;
    QLineEdit *m_description = nullptr;
    aiButton *m_generateName = nullptr;
    aiButton *m_generateDescription = nullptr;
    aiButton *m_generateTags = nullptr;
    QCheckBox *m_alwaysExport = nullptr;
    QPushButton *m_action = nullptr;
    QTableWidget *m_details = nullptr;
    QPushButton *m_delete = nullptr;
    QString m_nameBeforeEditing;
    bool m_filling = false;
    bool m_dark = false;
    // The image generation sheet's bridge and the receiver of its images,
    // made on first use; generated images are kept in a private folder.
    imagePlaygroundObj *m_playgroundBridge = nullptr;
    QPointer<ImageGenerationViewControllerDelegate> m_playgroundDelegate;
    std::unique_ptr<QTemporaryDir> m_playgroundFolder;
};

} // namespace zunds
