#pragma once

#include "controls/ui/appmanagerframe.h"

#include <QColor>
#include <QVariantList>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QStandardItemModel;
class QTimer;

namespace zunds::icons {
class IconLibrary;
struct IconSearchIndex;
}

namespace zunds {

class iconGridItem;

// The icon manager window's content on the shared manager frame: the icon
// sets ("All" first) with their filter, the tiles of the shown set with the
// icon search, and the edit pane of the selected icons (name, keywords,
// multi-colour, delete). In selection mode a chosen tile is handed to
// `iconChosen`, which gives it to the selected SVG icon element. It edits the
// program-wide library only: no project is marked unsaved.
class iconManager : public appManagerFrame
{
    Q_OBJECT
public:
    explicit iconManager(icons::IconLibrary &library, QWidget *parent = nullptr);
    ~iconManager() override;

    icons::IconLibrary &library() { return m_library; }
    QStandardItemModel *setModel() const { return m_setModel; }
    QStandardItemModel *gridModel() const { return m_gridModel; }
    QLineEdit *nameField() const { return m_nameField; }
    QLineEdit *keywordsField() const { return m_keywordsField; }
    QCheckBox *colourModeSwitch() const { return m_multiColour; }
    QLabel *coreIconLabel() const { return m_coreLabel; }
    QPushButton *deleteBtn() const { return m_deleteBtn; }

    // The icons of the grid, in display order.
    const QVariantList &gridList() const { return m_gridList; }
    // The displayed sets (the set list, or the set search's result).
    const QVariantList &displayedSets() const { return m_displayedSets; }

    // Shows a set (its id; "icon-set-all" for every icon) with the icon search applied.
    void filterIconSet(const QString &setID);
    void filterIconsWithSearch(const QString &text);
    void filterIconSetsWithSearch(const QString &text);
    // Selects the tile of the icon (the canvas selection's icon), or none.
    void setActiveIcon(const QString &iconID);
    QString activeIconID() const { return m_activeIconID; }

    // A tile chosen in selection mode, or a file imported: the icon's id.
    std::function<void(const QString &iconID)> iconChosen;
    // Asks for SVG files and packages to import (the window sets it up); none when cancelled.
    std::function<QStringList()> chooseSVGFiles;
    // Asks for a folder of SVG files or an iconjar package; "" when cancelled.
    std::function<QString()> chooseIconFolder;
    // Asks where to save an exported set (the set's name proposed); "" when cancelled.
    std::function<QString(const QString &setName)> chooseExportLocation;
    // Plays one of the program's sounds (a name, a volume 0 to 1).
    std::function<void(const QString &sound, double volume)> playSound;
    // Shows a written package in the file browser.
    std::function<void(const QString &packagePath)> revealPackage;
    // Asks before deleting; true to go on.
    std::function<bool(const QString &message)> confirm;
    // Shows a failure.
    std::function<void(const QString &message, const QString &title)> showError;

    // Imports each address by its kind: SVG files join the shown set (the
    // "All" set: none); folders, iconjar and icon set packages become new
    // sets placed before the selected set row (at the end from "All").
    // Long imports show their progress and may be stopped.
    void addNewIcons(const QStringList &paths);
    // Writes the set of the row as an icon set package, off the main thread;
    // `iconSetExported` tells where it went, `showError` why it did not.
    void exportIconSet(int row);
    // Gives the selected user icon the SVG file dropped on the preview.
    void replaceSelectedIconFile(const QString &path);
    // The grid position of the tile's minus button (viewport coordinates).
    QRect removeButtonRect(int row) const;
    iconGridItem *tileDelegate() const { return m_tile; }
    void addNewIconSet();
    void removeIconSet(int row);
    void duplicateIconSet(int row);
    void deleteSelectedIcons();
    void removeIconFromSet(const QString &iconID);
    QMenu *menuForSetRow(int row);

Q_SIGNALS:
    void iconSetExported(const QString &packagePath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void moveGridItem(int from, int to);
    void storeGridOrder();
    Qt::DropAction validateTileDrop(const QMimeData *data, int row, QPoint position);
    bool isOwnTileDrag(const QMimeData *data) const;
    void buildSetTable();
    void buildToolbar();
    void buildGrid();
    void buildEditPane();
    void reloadSets();
    // A set just made or duplicated: shown, its row selected and its name
    // ready to type.
    void showNewSet(const QString &setID);
    void reloadGrid();
    void populateEditControls();
    void selectionChanged(bool selected);
    QList<QVariantMap> selectedIcons() const;
    QMimeData *dragDataForRows(const QList<int> &rows) const;

    icons::IconLibrary &m_library;
    QStandardItemModel *m_setModel = nullptr;
    QStandardItemModel *m_gridModel = nullptr;
    QVariantList m_displayedSets;
    QVariantList m_gridList;
    QVariantList m_searchBase;
    std::unique_ptr<icons::IconSearchIndex> m_searchIndex;
    QString m_activeIconID;
    QColor m_tileTint; // the colour the tiles were last drawn in
    QLineEdit *m_nameField = nullptr;
    QLineEdit *m_keywordsField = nullptr;
    QCheckBox *m_multiColour = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_coreLabel = nullptr;
    QPushButton *m_deleteBtn = nullptr;
    QTimer *m_followTimer = nullptr;
    iconGridItem *m_tile = nullptr;
    bool m_dragMode = false;
    int m_dragOriginalRow = -1;
    QLabel *m_previewWarning = nullptr;
    bool m_previewRefusing = false;
    bool m_reloading = false;
    bool m_filling = false;
};

} // namespace zunds
