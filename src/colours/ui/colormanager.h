#pragma once

#include "controls/ui/appmanagerframe.h"

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;

namespace zunds {

class ColourManagerModel;
class HSBColorControls;
class SwatchGridModel;
class colourGridItem;
class rgbaColourControls;
class systemColorPalettes;

// The colour manager window's content: the project's colour sets, the tiles
// of the shown set and the edit pane of the selected swatch (RGBA, system
// palettes and HSB panels, the name with its lock, delete), on the shared
// manager frame. Everything it shows comes from the ColourManagerModel, and
// every user action goes to it.
class colorManager : public appManagerFrame
{
    Q_OBJECT
public:
    explicit colorManager(ColourManagerModel &model, QWidget *parent = nullptr);

    ColourManagerModel &model() { return m_model; }
    SwatchGridModel *gridModel() const { return m_gridModel; }
    colourGridItem *tileDelegate() const { return m_tile; }
    QMenu *addSwatchColorMenu() const { return m_addMenu; }
    QAction *deleteColourMenuItem() const { return m_deleteItem; }
    QLineEdit *nameField() const { return m_nameField; }
    QToolButton *lockNameBtn() const { return m_lock; }
    QPushButton *deleteBtn() const { return m_deleteBtn; }
    QLabel *colourModeTitle() const { return m_modeTitle; }
    rgbaColourControls *rgbaColourControlsVC() const { return m_rgba; }
    HSBColorControls *HSBColorControlsVC() const { return m_hsb; }
    systemColorPalettes *systemColorPalettesVC() const { return m_palettes; }
    QToolButton *tabButton(int index) const { return m_tabs[index]; }
    QStandardItemModel *setModel() const { return m_setModel; }

    // The twelve preset colours of the add menu: hex and name.
    static const QList<std::pair<QString, QString>> &presetColours();
    // The add menu's swatch image of a colour.
    static QIcon createSwatchImage(const QString &hex);
    // The tile's context menu (the actions of the tile at `row`).
    QMenu *menuForTile(int row);
    // The set table's menu for a row.
    QMenu *menuForSetRow(int row);
    // 0 RGBA, 1 system palettes, 2 HSB.
    void setTab(int index);
    void populateEditControls();
    // A double click, or the menu's "Edit Swatch": the tile alone, the edit pane open.
    void editColour(int row);
    // Copies a swatch's hex value and says so.
    void copyHexValue(const QString &hex);
    // Shows a desktop notification (the window sets it up).
    std::function<void(const QString &message)> showSystemNotification;

public Q_SLOTS:
    // Edit ▸ Paste while the window (not one of its fields) has the focus:
    // hex text becomes a swatch of the shown set.
    void paste();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSetTable();
    void buildToolbarMenus();
    void buildGrid();
    void buildEditPane();
    void connectModel();
    void reloadSets();
    void reloadGrid();
    void setDarkInterface(bool dark);

    ColourManagerModel &m_model;
    QStandardItemModel *m_setModel = nullptr;
    SwatchGridModel *m_gridModel = nullptr;
    colourGridItem *m_tile = nullptr;
    QMenu *m_addMenu = nullptr;
    QMenu *m_removeMenu = nullptr;
    QAction *m_deleteItem = nullptr;
    QToolButton *m_tabs[3] = {};
    QStackedWidget *m_pages = nullptr;
    QLabel *m_modeTitle = nullptr;
    rgbaColourControls *m_rgba = nullptr;
    HSBColorControls *m_hsb = nullptr;
    systemColorPalettes *m_palettes = nullptr;
    QLineEdit *m_nameField = nullptr;
    QToolButton *m_lock = nullptr;
    QPushButton *m_deleteBtn = nullptr;
    bool m_reloadingSets = false;
    int m_pressedSelectedRow = -1;
};

} // namespace zunds
