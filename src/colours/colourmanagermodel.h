#pragma once

#include "model/archive/archivevalue.h"
#include "model/swatchobject.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

class QMimeData;

namespace zunds {

class Colour;
class ColourDocument;
struct ProjectState;

// The most a dropped web image may download.
inline constexpr qint64 kMaxImageDropBytes = 20ll * 1024 * 1024;

// What the colour manager's edit pane shows.
struct ColourEditState
{
    enum Mode
    {
        NoSelection,
        OneSwatch,
        DefaultSwatch, // the no-colour swatch: "No Selection"
        Multiple,
    };
    Mode mode = NoSelection;
    swatchObjectPtr swatch; // OneSwatch only
};

// A judgement of a drag over the grid: the drop action, or a hold that the
// window times (a tile reordered in selection mode moves once held still).
struct GridDropJudgement
{
    Qt::DropAction action = Qt::IgnoreAction;
    std::optional<int> holdTarget;
};

// The colour manager without widgets: the set list it shows, the tiles of
// the active set in their order, searching, selection and manage mode, and
// every operation on the active project's swatches and colour sets. It works
// on the document's colours; the window shows what it says and hands it the
// user's actions.
class ColourManagerModel : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // The save location of an exported palette; nothing when cancelled.
        std::function<std::optional<QString>(const QString &name)> chooseExportLocation;
        // The canvas selection's class ("styleAutoClass"), the class records
        // and the breakpoint shown, for the swatches of its background rule.
        std::function<QString()> selectionStyleAutoClass;
        std::function<QVariantList()> classRecords;
        std::function<int()> activeBreakpoint;
    };

    explicit ColourManagerModel(ColourDocument &colours, Host host = {}, QObject *parent = nullptr);

    ColourDocument &colours() { return m_colours; }
    // Delayed steps (a selection to its effect, a shown set to re-selecting
    // the canvas's swatches), in milliseconds.
    int selectionDelayMs = 100;

    // --- what is shown ---
    QString activeColorSetID() const { return m_activeSetID; }
    const QList<archive::Value> &displayedSets() const { return m_sets; }
    int selectedSetRow() const { return m_selectedSetRow; }
    const QList<swatchObjectPtr> &gridList() const { return m_grid; }
    swatchObjectPtr swatchAt(int index) const;
    int gridIndexOf(const QString &swatchID) const;
    const QStringList &activeSwatchList() const { return m_activeSwatches; }
    QString colourSearchText() const { return m_colourSearch; }
    QString setSearchText() const { return m_setSearch; }
    QString placeholder() const { return m_placeholder; }
    QString gridTitle() const;
    bool noColoursWarning() const { return m_grid.isEmpty(); }
    bool manageMode() const { return m_manageMode; }
    bool dragMode() const { return m_dragMode; }
    void setDragMode(bool on) { m_dragMode = on; }
    const QList<int> &selection() const { return m_selection; }
    bool deleteColourMenuItemVisible() const;
    ColourEditState editState() const;
    // The project's swatches (the default one first).
    QList<swatchObjectPtr> projectSwatches() const;

    // --- showing ---
    void refreshLibrary();
    void reloadActiveColourSet();
    void filterColourSet(const QString &setID);
    void setSelectedSetRow(int row);
    void selectColorSetWithID(const QString &setID);
    // A set made elsewhere (an image's colours) shown at once, its row chosen.
    void showNewColourSet(const QString &setID);
    void filterColorsWithSearch(const QString &text);
    void filterColorSetsWithSearch(const QString &text);
    void refreshSearchFieldPlaceholder();

    // --- selection ---
    // The grid's selection after the user selected (or, `deselected`, took
    // tiles off); `shift`: the Shift key was held.
    void gridSelected(const QList<int> &rows);
    void gridDeselected(const QList<int> &rows, bool shift);
    void selectionChanged();
    void processColorSelection();
    void setActiveSwatch(const QString &swatchID);
    void setAllActiveSwatchesSelected();
    void setSelectedGridItem(int index);
    void toggleManageMode(bool on);

    // --- swatches ---
    void addNewColour(const QString &title, const QString &hex);
    std::optional<QString> addNewColor(const Colour &colour);
    // 1 dark, 2 light.
    void addVariantSwatch(int tag);
    void duplicateSwatch(const swatchObjectPtr &swatch);
    void selectLastItem();
    // A colour panel's update record {color, name, control}.
    void colourUpdated(const QVariantMap &record);
    void updateSelectedItemData(const QString &key, const QString &value);
    // The name field's edit ended.
    void updateSwatchName(const QString &name);
    void toggleLockSwatchName();
    bool processRemovingColorFromSet(int index, const QString &setID);
    void removeColorFromSet(const QString &swatchID);
    void deleteColour();
    void deleteColourAtIndex(int index);
    void processDeleteColour(int index, bool updateGrid);
    void deleteAllUnusedColors();
    // Hex text pasted into the window; false when it is no colour.
    bool paste(const QString &text);
    // An image file or an https address: its main colours become a set.
    void processImageDrop(const QUrl &url, std::function<void(bool)> done = {});

    // --- sets ---
    void addNewColorSet();
    // The new set's id (empty when none could be made).
    QString processAddingNewSet(int index, const QString &name, bool activate);
    void updateColorSetData(const QString &key, const QString &value);
    void colorSetNameEditEnded() { setProjectUnsaved(); }
    void processDuplicateColorSet(int row);
    void processRemoveColorSet(int row);
    // The active set as a palette file, at the place the host chooses.
    bool exportColourSet(QString *error = nullptr);
    QString exportColourSetName() const;

    // --- drags and drops ---
    bool canDragSetRow(int row) const;
    bool canDragItems(const QList<int> &rows) const;
    // The drag text of the tiles, one swatch element each.
    QString dragText(const QList<int> &rows) const;
    // A drag of tiles of this grid starts or ends.
    void dragStarted(const QList<int> &rows);
    void dragEnded();
    Qt::DropAction validateSetDrop(const QMimeData *data, int row, bool between) const;
    bool acceptSetDrop(const QMimeData *data, int row, bool between);
    GridDropJudgement validateGridDrop(const QMimeData *data, int row);
    bool acceptGridDrop(const QMimeData *data, int row);
    void moveItemToNewIndex(int from, int to);
    // The drag left the grid: a live reorder in manage mode goes back.
    void collectionViewDragExit();
    // A tile was held still over `target`: manage mode, and it moves there.
    void checkForDragReorder(int target);

Q_SIGNALS:
    void setsReloaded();
    void setRowSelected(int row);
    void editSetName(int row);
    void gridReloaded();
    void tilesChanged(const QList<int> &rows);
    void itemMoved(int from, int to);
    void selectionRequested(const QList<int> &rows);
    void placeholderChanged(const QString &text);
    void colourSearchCleared();
    void setSearchCleared();
    void editControlsChanged();
    void deleteItemChanged();
    void manageModeChanged(bool on);
    void overlayMessage(const QString &text);
    // The edit pane should open (when it is closed and there is room).
    void editPaneRequested();
    // A new set was added: the set pane opens if it is closed.
    void setPaneRequested();
    // The other colour panels show this colour (`control` changed it).
    void syncColorControls(const QString &control, const QColor &colour);
    // A colour edit renamed the selected swatch.
    void nameFieldChanged(const QString &name);

private:
    // Marks a change this model makes itself: the document's change signal
    // then reaches the other views but does not make this model show its set
    // again (it refreshes what it touched).
    struct OwnChange
    {
        explicit OwnChange(ColourManagerModel &model) : m_model(model) { ++m_model.m_ownChanges; }
        ~OwnChange() { --m_model.m_ownChanges; }
        ColourManagerModel &m_model;
    };
    ProjectState *state() const;
    void setProjectUnsaved();
    void replaceSwatch(const swatchObjectPtr &old, const swatchObjectPtr &copy);
    swatchObjectPtr makeSwatch(const QString &name, const QString &hex, const QString &rgba,
                               const QString &colorSetID) const;
    // Appends a made swatch to the project, registers its CSS and shows the set again.
    void appendSwatch(const swatchObjectPtr &swatch);
    QString membershipForNewSwatch() const;
    void setProjectSets(const QList<archive::Value> &sets);
    // The shown row of the active set, or -1 while a set search hides it.
    int rowOfActiveSet() const;
    // Tells the views the shown sets changed and which row is the active set.
    void announceSets();
    void setSelection(const QList<int> &rows);
    bool ownTileDrag(const QMimeData *data) const;
    QStringList selectedIDs() const;

    ColourDocument &m_colours;
    Host m_host;
    QString m_activeSetID;
    QList<archive::Value> m_sets;
    int m_selectedSetRow = -1;
    QList<swatchObjectPtr> m_grid;
    QList<swatchObjectPtr> m_searchBase;
    QStringList m_activeSwatches;
    QList<int> m_selection;
    QString m_colourSearch;
    QString m_setSearch;
    QString m_placeholder;
    bool m_manageMode = false;
    bool m_dragMode = false;
    int m_dragOriginalIndex = -1;
    int m_ownChanges = 0;
    QTimer m_selectionTimer;
    QTimer m_activeTimer;
};

// The swatch ids in the first "background:" rule of class `className` at
// `breakpoint` among class records {name, rules, breakpoint}.
QStringList swatchIDsOfBackgroundRule(const QVariantList &classes, const QString &className, int breakpoint);

} // namespace zunds
