#pragma once

#include "colours/colour.h"
#include "colours/colourcontrols.h"
#include "model/swatchobject.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QUndoStack;

namespace zunds {

class ColourDocument;
class HSBColorControls;
class SwatchGridModel;
class appAssetCollectionView;
class colorPickerWell;
class rgbaColourControls;
class systemColorPalettes;

// The Global Swatches tab: the project's swatches of the chosen colour set as
// tiles, the chosen swatch's name (editable unless locked), lock and delete,
// and the twelve base colours to add from.
class globalSwatchPicker : public QWidget
{
    Q_OBJECT
public:
    explicit globalSwatchPicker(QWidget *parent = nullptr);

    QString activeSetID() const { return m_activeSetID; }
    const QList<swatchObjectPtr> &shownSwatches() const { return m_shown; }
    void populatePaletteDropdown();
    void filterColourPalette(const QString &setID);
    void setSelectedItem(const QString &swatchID);
    void reloadGrid();
    // Adds a swatch of a base colour to the active set and links the well.
    void processAddingNewGlobalSwatch(const Colour &colour, const QString &name);
    // The add button shows the base colour overlay; its close button fades
    // it out without adding anything.
    void showAddColourPopover();
    void closeAddColourPopover();
    void removeGlobalSwatch();
    void toggleLockSwatchName();
    void updateSwatchName(const QString &name);
    // A tile dragged over another place moves there at once; in "All" the
    // project's order follows. A set's own order is stored on the drop.
    void moveSwatchToNewIndex(int from, int to);
    void storeShownOrder();
    // The grid's drop decisions.
    Qt::DropAction validateDrop(const QMimeData *data, int row);
    bool acceptDrop(const QMimeData *data);
    appAssetCollectionView *swatchGrid() const { return m_grid; }
    QPushButton *removeBtn() const { return m_remove; }
    QLineEdit *colorNameLabel() const { return m_name; }
    QToolButton *lockNameBtn() const { return m_lock; }
    QWidget *addColorOverlayView() const { return m_overlay; }
    QPushButton *addBtn() const { return m_add; }
    QToolButton *closeAddColourBtn() const { return m_closeAdd; }
    QComboBox *paletteSelectBtn() const { return m_sets; }
    QLabel *infoAlert() const { return m_infoAlert; }
    // A theme well's colours are the theme's own palette, shown whole: the
    // project's colour sets are hidden and a notice says whose colours they are.
    void setThemePaletteMode(bool on);
    // The twelve base colours: hex and name, in grid order.
    static const QList<std::pair<QString, QString>> &baseColours();

Q_SIGNALS:
    void swatchChosen(const swatchObjectPtr &swatch);

private:
    swatchObjectPtr selectedSwatch() const;
    void setColourNameLabel(const QString &name, bool locked, int index);

    QComboBox *m_sets = nullptr;
    appAssetCollectionView *m_grid = nullptr;
    SwatchGridModel *m_model = nullptr;
    QString m_dragText;
    int m_dragStartRow = -1;
    QLineEdit *m_name = nullptr;
    QToolButton *m_lock = nullptr;
    QPushButton *m_remove = nullptr;
    QWidget *m_overlay = nullptr;
    QPushButton *m_add = nullptr;
    QToolButton *m_closeAdd = nullptr;
    QLabel *m_infoAlert = nullptr;
    QString m_activeSetID = QStringLiteral("color-set-all");
    QList<swatchObjectPtr> m_shown;
};

// The one colour picker of the program, shown in a popover by each colour
// well: RGBA, Global Swatches, system palettes and HSB tabs. Every change goes
// back to the well; a commit is undoable and edits the linked swatch.
class colorPicker : public QWidget
{
    Q_OBJECT
public:
    static colorPicker &shared();
    // The document whose swatches the picker shows and edits.
    static void setColourDocument(ColourDocument *colours);
    static ColourDocument *colourDocument();
    // The undo stack of a well's window (a stack of its own by default).
    static void setUndoStackProvider(std::function<QUndoStack *(QWidget *window)> provider);
    static QUndoStack *undoStackFor(QWidget *widget);
    // The project's swatch list (the default swatch first), or just that one.
    static QList<swatchObjectPtr> globalSwatches();

    colorPickerWell *colorWell() const;
    void setColorWell(colorPickerWell *well);
    Colour activeColor() const { return m_activeColor; }
    void setActiveColor(const Colour &colour);
    void setInitialTab();
    void setTab(PickerTab tab);
    void setSelectedTab(int number);
    std::optional<PickerTab> selectedTab() const { return m_selectedTab; }
    QString mainTitle() const;
    bool tabHidden(PickerTab tab) const;

    void selectGlobalSwatch(const swatchObjectPtr &swatch, bool isUndo);
    void selectHSBColor(const Colour &colour);
    void selectPaletteColor(const Colour &colour);
    // The commit of one change; its undo restores `previous` and `previousID`.
    void processColorChange(colorPickerWell *well, const Colour &colour, const Colour &previous, const QString &swatchID,
                            const QString &previousID);
    void exitColorCaptureMode();

    rgbaColourControls *rgbaControls() const { return m_rgba; }
    HSBColorControls *HSBColorControlsVC() const { return m_hsb; }
    systemColorPalettes *systemColorPalettesVC() const { return m_palettes; }
    globalSwatchPicker *globalSwatchPickerVC() const { return m_swatches; }

Q_SIGNALS:
    // Sampling started or ended: the popover stays open meanwhile.
    void samplingChanged(bool sampling);

private:
    explicit colorPicker(QWidget *parent = nullptr);
    void rgbaEdited(const Colour &colour, bool commit, bool fromSlider);
    void sendWellAction(const Colour &colour, const QString &swatchID);

    QLabel *m_title = nullptr;
    QToolButton *m_tabs[4] = {};
    QStackedWidget *m_pages = nullptr;
    rgbaColourControls *m_rgba = nullptr;
    globalSwatchPicker *m_swatches = nullptr;
    systemColorPalettes *m_palettes = nullptr;
    HSBColorControls *m_hsb = nullptr;
    QPointer<colorPickerWell> m_well;
    Colour m_activeColor = Colour::clear();
    std::optional<PickerTab> m_selectedTab;
};

} // namespace zunds
