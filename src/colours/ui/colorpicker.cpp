/*
 * Runs the colour picker widget that colour wells share, including its page for listing, adding,
 * renaming, reordering and deleting global swatches. Edits from the RGBA, HSB and palette pages
 * end in processColorChange, which records an undo command, updates the well and recolours the
 * swatch the well is linked to; a clicked tile goes through selectGlobalSwatch instead. The swatch
 * page finds the current well and document through colorPicker, so a well has to be set before an
 * edit has an effect. While that well is in theme palette mode, swatches are read from and written
 * to the site settings rather than the project.
 */
#include "colours/ui/colorpicker.h"

#include "colours/colourdocument.h"
#include "colours/colournames.h"
#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "colours/ui/colorpickerwell.h"
#include "colours/ui/colourpanels.h"
#include "colours/ui/screensampler.h"
#include "colours/ui/swatchtiles.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/viewanimations.h"
#include "inspector/inspectorhooks.h"
#include "model/identifiers.h"
#include "model/project/projectstate.h"
#include "site/sitesettingshooks.h"

#include <QAbstractAnimation>
#include <QButtonGroup>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Becomes null by itself when the document is destroyed, so code that reaches it, directly or
// through colourDocument(), tests it first.
QPointer<ColourDocument> s_colours;
std::function<QUndoStack *(QWidget *)> s_undoProvider;

// One committed picker change, undone and redone through the picker.
class ColourChangeCommand : public QUndoCommand
{
public:
    // Holds the well's state on both sides of a change: redo puts back colour and id, undo puts
    // back previous and previousID. The action text is the well's undoActionTitle, and a command
    // is created only when that title is not empty.
    ColourChangeCommand(colorPickerWell *well, Colour colour, Colour previous, QString id, QString previousID)
        : QUndoCommand(well->undoActionTitle), m_well(well), m_colour(colour), m_previous(previous), m_id(std::move(id)),
          m_previousID(std::move(previousID))
    {
    }
    void undo() override { apply(m_previous, m_previousID); }
    // QUndoStack::push calls redo at once. The code that pushes goes on to apply the change
    // itself, so without the flag the colour would be set and sent twice.
    void redo() override
    {
        if (m_first) {
            m_first = false; // the change is applied already
            return;
        }
        apply(m_colour, m_id);
    }

private:
    void apply(const Colour &colour, const QString &id);
    // A command can outlast its well on the undo stack; the pointer is then null and apply does
    // nothing.
    QPointer<colorPickerWell> m_well;
    Colour m_colour, m_previous;
    QString m_id, m_previousID;
    bool m_first = true;
};

// Keeps processColorChange from pushing a new command while an old one is replayed. A push deletes
// the commands that could still be redone, so an undo that pushed would lose them.
bool s_applyingUndo = false;

// Defined further down, but filterColourPalette needs it before that point.
bool themeMode();

// Replays one side of the change through processColorChange, so the well, the picker's controls
// and a linked swatch reach that state together. If the id names a swatch, the swatch itself gets
// the colour back as well as the well.
void ColourChangeCommand::apply(const Colour &colour, const QString &id)
{
    if (!m_well)
        return;
    s_applyingUndo = true;
    colorPicker::shared().processColorChange(m_well, colour, m_colour, id, m_id);
    s_applyingUndo = false;
}

} // namespace

// --- global swatch picker ---

const QList<std::pair<QString, QString>> &globalSwatchPicker::baseColours()
{
    // The name is used as it stands for the button's object name and, capitalised, for the new
    // swatch. Buttons are placed by their position in this list, so changing the order moves them.
    static const QList<std::pair<QString, QString>> colours = {
        {"#FFFFFF", "white"}, {"#000000", "black"},  {"#b4c0ce", "gray"},   {"#202020", "carbon"},
        {"#0070e3", "blue"},  {"#66b73f", "green"},  {"#ae1e2c", "red"},    {"#ff5b00", "orange"},
        {"#6a3ed9", "purple"}, {"#fb87b4", "pink"},  {"#fce766", "yellow"}, {"#76443b", "brown"}};
    return colours;
}

// Grid rows are positions in m_shown throughout this class. Code that changes m_shown has to call
// reloadGrid before rows are used again.
globalSwatchPicker::globalSwatchPicker(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_sets = new QComboBox(this);
    m_grid = new appAssetCollectionView(this);
    m_grid->setSpacing(2);
    m_grid->setItemSize(QSize(36, 36));
    // The first callback hands out m_shown itself rather than a copy, so the model reads the
    // current list; the second fetches the full list afresh when it is called.
    m_model = new SwatchGridModel([this]() -> const QList<swatchObjectPtr> & { return m_shown; },
                                  [] { return colorPicker::globalSwatches(); }, this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new globalSwatchGridItem(m_grid));
    // The tiles drag their swatch text (and colour): a tile can be dropped on
    // any colour well, gradient stop or the element colour box.
    m_grid->dragData = [this](const QList<int> &rows) -> QMimeData * {
        QModelIndexList indexes;
        for (int row : rows)
            indexes << m_model->index(row);
        return m_model->mimeData(indexes);
    };
    m_grid->validateDrop = [this](const QMimeData *data, int row, QPoint) { return validateDrop(data, row); };
    m_grid->acceptDrop = [this](const QMimeData *data, int) { return acceptDrop(data); };
    // Remembers where a single dragged tile began. The value -1 means there is no such drag, as
    // with several tiles at once, and validateDrop then moves nothing.
    connect(m_grid, &appAssetCollectionView::dragStarted, this,
            [this](const QList<int> &rows) { m_dragStartRow = rows.size() == 1 ? rows.first() : -1; });
    connect(m_grid, &appAssetCollectionView::dragEnded, this, [this] { m_dragStartRow = -1; });
    connect(m_grid, &appAssetCollectionView::collectionViewDragExit, this, [this] {
        // Leaving the grid puts a live-moved tile back where it started.
        const QList<int> selected = m_grid->selectedRows();
        // The tile may have moved several times by now, so its present place is the selected row.
        // A tile that began at row 5 and was moved to row 3 is selected at 3, and goes from 3 back
        // to 5.
        if (m_dragText.contains(QLatin1String("<zundsapp-color-swatch")) && selected.size() == 1 &&
            m_dragStartRow >= 0)
            moveSwatchToNewIndex(selected.first(), m_dragStartRow);
    });
    auto *row = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_lock = new QToolButton(this);
    m_lock->setCheckable(true);
    m_lock->setAccessibleName(QStringLiteral("lock"));
    m_remove = new QPushButton(tr("Delete"), this);
    m_add = new QPushButton(tr("Add"), this);
    auto *add = m_add;
    row->addWidget(m_name, 1);
    row->addWidget(m_lock);
    row->addWidget(m_remove);
    row->addWidget(add);
    m_infoAlert = new QLabel(tr("These are the theme's global colours. A change applies to every selector of the "
                                "theme that uses the colour."),
                             this);
    m_infoAlert->setWordWrap(true);
    m_infoAlert->hide();
    layout->addWidget(m_sets);
    layout->addWidget(m_infoAlert);
    layout->addWidget(m_grid, 1);
    layout->addLayout(row);

    m_overlay = new QWidget(this);
    auto *grid = new QGridLayout(m_overlay);
    m_closeAdd = new QToolButton(m_overlay);
    m_closeAdd->setObjectName(QStringLiteral("closeAddColour"));
    m_closeAdd->setText(QStringLiteral("\u00D7"));
    m_closeAdd->setAccessibleName(tr("Close"));
    m_closeAdd->setToolTip(tr("Close"));
    m_closeAdd->setAutoRaise(true);
    grid->addWidget(m_closeAdd, 0, 6, Qt::AlignTop | Qt::AlignRight);
    connect(m_closeAdd, &QToolButton::clicked, this, &globalSwatchPicker::closeAddColourPopover);
    for (int i = 0; i < baseColours().size(); ++i) {
        const auto &[hex, name] = baseColours().at(i);
        auto *button =
            new baseColourGridItem(hexToNSColor(hex).toQColor(), capitalisedColourName(name), m_overlay);
        button->setObjectName(name);
        // Six buttons to a row: i = 7 (orange) gives row 1, column 1. Columns 0 to 5 are filled
        // this way, which leaves column 6 for the close button.
        grid->addWidget(button, i / 6, i % 6);
        connect(button, &QToolButton::clicked, this, [this, hex = hex, name = name] {
            processAddingNewGlobalSwatch(hexToNSColor(hex), capitalisedColourName(name));
        });
    }
    layout->addWidget(m_overlay);
    m_overlay->hide();

    connect(add, &QPushButton::clicked, this, &globalSwatchPicker::showAddColourPopover);
    // The activated signal follows a user's choice, not setCurrentIndex, so
    // populatePaletteDropdown can set the index without coming back here. Filtering changes the
    // rows, so the well's swatch is selected again afterwards.
    connect(m_sets, &QComboBox::activated, this, [this](int index) {
        filterColourPalette(m_sets->itemData(index).toString());
        if (colorPickerWell *well = colorPicker::shared().colorWell())
            setSelectedItem(well->globalSwatchID);
    });
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() >= 0 && index.row() < m_shown.size())
            Q_EMIT swatchChosen(m_shown.at(index.row()));
    });
    // textEdited is not sent for setText, so setColourNameLabel can fill the field without
    // renaming a swatch.
    connect(m_name, &QLineEdit::textEdited, this, &globalSwatchPicker::updateSwatchName);
    connect(m_lock, &QToolButton::clicked, this, &globalSwatchPicker::toggleLockSwatchName);
    connect(m_remove, &QPushButton::clicked, this, &globalSwatchPicker::removeGlobalSwatch);
}

// Tells which drop is possible and, for a tile of this grid, already carries out the move while
// the drag goes on. Text is looked at before colour because a tile can carry both, and a dragged
// tile must move rather than add its colour a second time. A colour without text is offered as a
// copy.
Qt::DropAction globalSwatchPicker::validateDrop(const QMimeData *data, int row)
{
    m_dragText = data->hasText() ? data->text() : QString();
    if (!data->hasText())
        return data->hasColor() ? Qt::CopyAction : Qt::IgnoreAction;
    // A tile of this grid moves at once while it is dragged over another.
    const QList<int> selected = m_grid->selectedRows();
    if (!m_dragText.contains(QLatin1String("<zundsapp-color-swatch")) || selected.size() != 1 || row < 0 ||
        row >= m_shown.size() || m_shown.at(row)->swatchID() == kDefaultSwatchID || m_dragStartRow < 0)
        return Qt::IgnoreAction;
    // The move selects the tile at its new row, so the next call finds it there through
    // selectedRows. Hovering over that same row again gives from == to and changes nothing.
    moveSwatchToNewIndex(selected.first(), row);
    return Qt::MoveAction;
}

// A tile has been moved by validateDrop before it is dropped, so what is left for text is to store
// the order of the set. A colour without text becomes a new swatch.
bool globalSwatchPicker::acceptDrop(const QMimeData *data)
{
    m_dragText = data->hasText() ? data->text() : QString();
    if (data->hasText()) {
        storeShownOrder();
        return true;
    }
    if (data->hasColor()) {
        const Colour dropped = Colour::fromQColor(qvariant_cast<QColor>(data->colorData()));
        processAddingNewGlobalSwatch(dropped, capitalisedColourName(nameForColor(dropped)));
    }
    return true;
}

// Without a document or an active state the chooser stays empty, but the grid is still filled,
// since globalSwatches has a list to give in that case too.
void globalSwatchPicker::populatePaletteDropdown()
{
    m_sets->clear();
    ColourDocument *colours = colorPicker::colourDocument();
    const ProjectState *state = colours ? colours->activeState() : nullptr;
    if (state && state->swatchColorSetArray.kind() == archive::Kind::Array) {
        for (const archive::Value &entry : state->swatchColorSetArray.items()) {
            const QString id = entry.deref().value(QStringLiteral("id")).deref().toString();
            m_sets->addItem(entry.deref().value(QStringLiteral("name")).deref().toString(), id);
            if (id == m_activeSetID)
                m_sets->setCurrentIndex(m_sets->count() - 1);
        }
    }
    filterColourPalette(m_activeSetID);
}

void globalSwatchPicker::setThemePaletteMode(bool on)
{
    m_sets->setHidden(on);
    m_infoAlert->setVisible(on);
}

// Makes setID the active set and rebuilds m_shown from the current swatches; it is also the way to
// refresh the page after a swatch is added or deleted. Rows may shift, so a selection has to be
// made again with setSelectedItem.
void globalSwatchPicker::filterColourPalette(const QString &setID)
{
    m_activeSetID = setID;
    m_shown.clear();
    const QList<swatchObjectPtr> all = colorPicker::globalSwatches();
    // The theme's palette has no colour sets of its own: it shows whole.
    if (setID == kColourSetAll || setID.isEmpty() || themeMode()) {
        m_shown = all;
    } else {
        // colorSetID can hold several set ids parted by spaces, so a swatch with "a b" is shown
        // both for set a and for set b.
        for (const swatchObjectPtr &swatch : all)
            if (swatch && swatch->colorSetID().split(QLatin1Char(' ')).contains(setID, Qt::CaseInsensitive))
                m_shown << swatch;
        // The set's own order of ids comes first.
        ColourDocument *colours = colorPicker::colourDocument();
        const ProjectState *state = colours ? colours->activeState() : nullptr;
        if (state && state->swatchColorSetArray.kind() == archive::Kind::Array) {
            for (const archive::Value &entry : state->swatchColorSetArray.items()) {
                if (entry.deref().value(QStringLiteral("id")).deref().toString() != setID)
                    continue;
                const archive::Value order = entry.deref().value(QStringLiteral("id-array")).deref();
                // Swatches named in id-array come first, in its order, then the members it does
                // not name. With members A, B, C and a stored order of C, A the result is C, A, B.
                // An id without a matching member is passed over, and an id listed twice does not
                // show its tile twice.
                QList<swatchObjectPtr> ordered;
                for (const archive::Value &id : order.items())
                    for (const swatchObjectPtr &swatch : std::as_const(m_shown))
                        if (swatch->swatchID() == id.deref().toString() && !ordered.contains(swatch))
                            ordered << swatch;
                for (const swatchObjectPtr &swatch : std::as_const(m_shown))
                    if (!ordered.contains(swatch))
                        ordered << swatch;
                m_shown = ordered;
            }
        }
    }
    reloadGrid();
}

void globalSwatchPicker::reloadGrid()
{
    m_model->reload();
}

// Gives null when nothing is selected or the row lies beyond m_shown, so callers test the result
// before use.
swatchObjectPtr globalSwatchPicker::selectedSwatch() const
{
    const QList<int> rows = m_grid->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first();
    return row >= 0 && row < m_shown.size() ? m_shown.at(row) : swatchObjectPtr();
}

// Selects the tile with this id and brings the name field, the lock and the Delete button into
// line with it. The id is looked up in m_shown, so the right set has to be filtered first.
void globalSwatchPicker::setSelectedItem(const QString &swatchID)
{
    int row = -1;
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown.at(i)->swatchID() == swatchID && swatchID != kNotGlobalSwatch)
            row = i;
    // When the id is not shown, the view of all swatches falls back to its first tile. chosen
    // stays null in that case, so the name reads "No Selection" and Delete is disabled.
    if (row >= 0)
        m_grid->selectRows({row});
    else if (m_activeSetID == kColourSetAll && !m_shown.isEmpty())
        m_grid->selectRows({0});
    const QList<swatchObjectPtr> all = colorPicker::globalSwatches();
    // This is the place in the full list, not the row in the grid, because 0 stands for no
    // selection below. A set may show at row 0 a swatch whose place in the full list is 3, and
    // that one must stay editable.
    int index = 0;
    swatchObjectPtr chosen = row >= 0 ? m_shown.at(row) : swatchObjectPtr();
    // By id: a theme well's list is made afresh from the theme on each call.
    for (qsizetype i = 0; chosen && i < all.size(); ++i)
        if (all.at(i)->swatchID() == chosen->swatchID()) {
            index = int(i);
            break;
        }
    m_remove->setEnabled(index > 0);
    setColourNameLabel(index > 0 ? checkSwatchName(chosen->swatchName()) : tr("No Selection"),
                       index > 0 && chosen->isNameLocked(), index);
}

// Index 0 means that there is nothing to edit: the field is disabled and read-only, and the lock
// button is hidden. For other values the field can be edited unless the name is locked.
void globalSwatchPicker::setColourNameLabel(const QString &name, bool locked, int index)
{
    m_name->setText(name);
    m_name->setEnabled(!locked && index > 0);
    m_name->setReadOnly(locked || index == 0);
    m_lock->setChecked(locked);
    m_lock->setText(locked ? tr("Unlock") : tr("Lock"));
    m_lock->setHidden(index == 0);
}

namespace {

// The mode belongs to the well the picker currently works for, so it can change when another well
// is set. Without a well the project's swatches apply.
bool themeMode()
{
    colorPickerWell *well = colorPicker::shared().colorWell();
    return well && well->themePaletteMode;
}

// Replaces the whole stored palette, so the list passed in must be complete. m_shown will do in
// theme mode, because filterColourPalette leaves nothing out there.
void storeThemePalette(const QList<swatchObjectPtr> &palette)
{
    QVariantList entries;
    for (const swatchObjectPtr &swatch : palette)
        entries << swatch->dictionaryRepresentation();
    siteSettingsHooks().setThemeColourPalette(entries);
}

} // namespace

// Runs on each edit of the name field, so the name is kept while the user types, with no step to
// confirm it. Project swatches are pointers taken from the project state, so setting the name on
// the object is enough and the document just has to be marked unsaved.
void globalSwatchPicker::updateSwatchName(const QString &name)
{
    const swatchObjectPtr swatch = selectedSwatch();
    if (!swatch || swatch->swatchID() == kDefaultSwatchID)
        return;
    swatch->setSwatchName(name);
    // A theme well's swatches are copies of the theme's palette: the theme
    // keeps the name, and the project is not changed.
    if (themeMode())
        storeThemePalette(m_shown);
    else if (ColourDocument *colours = colorPicker::colourDocument()) {
        colours->setProjectStateUnsaved();
        Q_EMIT colours->swatchEdited(swatch->swatchID());
    }
    // The inspector's colour well shows swatches by name.
    inspectorHooks().refreshGlobalWellName();
}

void globalSwatchPicker::toggleLockSwatchName()
{
    const swatchObjectPtr swatch = selectedSwatch();
    if (!swatch || swatch->swatchID() == kDefaultSwatchID)
        return;
    const bool locked = !swatch->isNameLocked();
    swatch->setNameLocked(locked ? 1 : 0);
    if (ColourDocument *colours = colorPicker::colourDocument()) {
        if (locked)
            colours->playSound(QStringLiteral("Frog"));
        if (!themeMode()) {
            colours->setProjectStateUnsaved();
            Q_EMIT colours->swatchEdited(swatch->swatchID());
        }
    }
    if (themeMode())
        storeThemePalette(m_shown);
    // The last argument is not the real place of the swatch. Any value but 0 tells
    // setColourNameLabel that an editable swatch is chosen, and the default swatch was turned away
    // above.
    setColourNameLabel(swatch->swatchName(), locked, 1);
}


// Adds the colour to the active set, links the current well to the new swatch and closes the
// overlay. The filter runs before setSelectedItem, which looks for the new id in m_shown.
void globalSwatchPicker::processAddingNewGlobalSwatch(const Colour &colour, const QString &name)
{
    if (themeMode()) {
        QList<swatchObjectPtr> palette = colorPicker::globalSwatches();
        QStringList ids;
        for (const swatchObjectPtr &s : std::as_const(palette))
            ids << s->swatchID();
        swatchObjectPtr swatch = swatchObject::create();
        swatch->setSwatchID(generateUniqueID(ids));
        swatch->setSwatchName(name);
        swatch->setHexValue(convertNSColorToHexString(colour));
        swatch->setRgbaValue(convertNSColorToRGBAString(colour));
        swatch->setColorSetID(m_activeSetID);
        palette << swatch;
        // Stored before the calls below, because they read the palette from the site settings
        // again and would not find the new swatch there otherwise.
        storeThemePalette(palette);
        filterColourPalette(m_activeSetID);
        colorPicker::shared().selectGlobalSwatch(swatch, false);
        setSelectedItem(swatch->swatchID());
        closeAddColourPopover();
        return;
    }
    ColourDocument *colours = colorPicker::colourDocument();
    if (!colours)
        return;
    // The document hands back an id, so the swatch object is looked up by that id further down.
    // Without an id there is nothing to select, and the overlay stays open.
    const auto id = colours->addSwatch(colour, name, m_activeSetID);
    if (!id)
        return;
    filterColourPalette(m_activeSetID);
    for (const swatchObjectPtr &swatch : colorPicker::globalSwatches())
        if (swatch->swatchID() == *id)
            colorPicker::shared().selectGlobalSwatch(swatch, false);
    setSelectedItem(*id);
    closeAddColourPopover();
}

void globalSwatchPicker::showAddColourPopover()
{
    // A fade-out still running is dropped (its end would hide the overlay).
    ViewAnimations::sharedAnimationController().fadeIn(m_overlay, 0);
    m_overlay->show();
}

void globalSwatchPicker::closeAddColourPopover()
{
    if (m_overlay->isHidden())
        return;
    ViewAnimations::sharedAnimationController().fadeOut(m_overlay, 0.3f);
    // The running fade is found by its object name among the overlay's direct children. If there
    // is none, nothing would signal the end, so the overlay is hidden at once.
    auto *fade = m_overlay->findChild<QAbstractAnimation *>(QStringLiteral("fade"), Qt::FindDirectChildrenOnly);
    if (!fade) {
        m_overlay->hide();
        return;
    }
    // Hiding waits for the end of the animation, or the fade would not be seen. Opacity goes back
    // to 1.0 so that the overlay is not transparent the next time it is shown. With m_overlay as
    // context the connection ends if the overlay is destroyed first.
    connect(fade, &QAbstractAnimation::finished, m_overlay, [overlay = m_overlay] {
        overlay->hide();
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(overlay->graphicsEffect()))
            effect->setOpacity(1.0);
    });
}

void globalSwatchPicker::moveSwatchToNewIndex(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_shown.size() || to >= m_shown.size())
        return;
    // The no-colour swatch keeps the first place.
    if (m_shown.at(from)->swatchID() == kDefaultSwatchID || m_shown.at(to)->swatchID() == kDefaultSwatchID)
        return;
    // Taken before the move, since the row it came from holds a different tile afterwards.
    const swatchObjectPtr moving = m_shown.at(from);
    // The tile is taken out and put in again at its new row: moving row 1 to row 3 in N, A, B, C
    // gives N, B, C, A. The tile at to - 1, here C, is then its neighbour in front, and that id is
    // what moveSwatch gets.
    m_shown.move(from, to);
    ColourDocument *colours = colorPicker::colourDocument();
    // "All" is the list's own order: it follows at once, and so does a
    // theme's palette, always shown whole. A set keeps its own order, stored
    // when the tile is dropped.
    if (themeMode())
        storeThemePalette(m_shown);
    else if ((m_activeSetID == kColourSetAll || m_activeSetID.isEmpty()) && colours)
        colours->moveSwatch(moving->swatchID(), m_shown.at(to - 1)->swatchID(), true);
    if (colours)
        colours->triggerHapticFeedback();
    reloadGrid();
    // validateDrop and the drag exit handler read this selection to learn where the dragged tile
    // is now, so it must follow each move.
    m_grid->selectRows({to});
}

// Stores the order of a named set once its tile is dropped. The theme's palette and the full list
// return early because moveSwatchToNewIndex has stored their order during the drag.
void globalSwatchPicker::storeShownOrder()
{
    ColourDocument *colours = colorPicker::colourDocument();
    if (!colours || themeMode() || m_activeSetID == kColourSetAll || m_activeSetID.isEmpty())
        return;
    QStringList order;
    for (const swatchObjectPtr &swatch : std::as_const(m_shown))
        order << swatch->swatchID();
    colours->setColourSetOrder(m_activeSetID, order);
}

void globalSwatchPicker::removeGlobalSwatch()
{
    const swatchObjectPtr swatch = selectedSwatch();
    ColourDocument *colours = colorPicker::colourDocument();
    if (!swatch || !colours || swatch->swatchID() == kDefaultSwatchID)
        return;
    const QString message =
        (themeMode() ? tr("Are you sure you would like to delete this (%1) swatch? Please consider it will affect all "
                          "selectors in your current theme that use this colour.")
                     : tr("Are you sure you would like to delete this (%1) swatch? Please consider it will affect "
                          "all objects in your current document that use this swatch."))
            .arg(swatch->hexValue());
    colorPickerWell *well = colorPicker::shared().colorWell();
    // The popover is semi-transient just while the question is open; it is set back before the
    // answer is looked at, so a cancelled delete restores it too.
    if (well && well->popover())
        well->popover()->setSemiTransient(true);
    const bool confirmed = colours->confirm(message, tr("Delete Swatch"), tr("Delete Swatch"), tr("Cancel"));
    if (well && well->popover())
        well->popover()->setSemiTransient(false);
    if (!confirmed)
        return;
    if (themeMode()) {
        QList<swatchObjectPtr> palette = colorPicker::globalSwatches();
        // Compared by id, because the palette was just built as new objects and the pointer held
        // in m_shown would match none of them.
        palette.removeIf([&](const swatchObjectPtr &s) { return s->swatchID() == swatch->swatchID(); });
        storeThemePalette(palette);
    } else {
        colours->removeSwatch(swatch->swatchID());
    }
    filterColourPalette(m_activeSetID);
    setSelectedItem(kNotGlobalSwatch);
    if (well) {
        // The swatch id and colour are set before sendAction, so that whoever receives the action
        // reads the well without its deleted swatch.
        well->globalSwatchID = kNotGlobalSwatch;
        well->setColor(Colour::clear());
        if (well->clearBtn())
            well->clearBtn()->hide();
        well->sendAction();
    }
    colorPicker::shared().setActiveColor(Colour::clear());
}

// --- the picker ---

colorPicker &colorPicker::shared()
{
    // If the picker is destroyed, for instance along with a parent widget, the pointer turns null
    // and the next call makes a new one. It is also null while the constructor runs, so nothing
    // called from there may reach shared(), or a second picker would be built inside the first.
    static QPointer<colorPicker> picker;
    if (!picker)
        picker = new colorPicker;
    return *picker;
}

void colorPicker::setColourDocument(ColourDocument *colours)
{
    s_colours = colours;
}

ColourDocument *colorPicker::colourDocument()
{
    return s_colours.data();
}

void colorPicker::setUndoStackProvider(std::function<QUndoStack *(QWidget *)> provider)
{
    s_undoProvider = std::move(provider);
}

// A provider that has been set decides alone, even when it is given a null window. Otherwise there
// is one stack for each window, made on first use and owned by the window, so wells in the same
// window share their undo history. The result can be null.
QUndoStack *colorPicker::undoStackFor(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (s_undoProvider)
        return s_undoProvider(window);
    if (!window)
        return nullptr;
    auto *stack = window->findChild<QUndoStack *>(QStringLiteral("colourUndoStack"), Qt::FindDirectChildrenOnly);
    if (!stack) {
        stack = new QUndoStack(window);
        stack->setObjectName(QStringLiteral("colourUndoStack"));
    }
    return stack;
}

// Theme swatches are new objects on each call, so changes to them are lost unless the palette is
// stored again; project swatches are pointers from the project state. Without a document or state
// the list holds just the default swatch, so that it is not empty.
QList<swatchObjectPtr> colorPicker::globalSwatches()
{
    // A well of the theme editor works on the theme's palette.
    if (colorPickerWell *well = shared().colorWell(); well && well->themePaletteMode) {
        QList<swatchObjectPtr> palette;
        for (const QVariant &entry : siteSettingsHooks().themeColourPalette())
            palette << swatchObject::initWithDictionary(entry.toMap());
        return palette;
    }
    if (s_colours)
        if (const ProjectState *state = s_colours->activeState())
            return state->swatchThumb;
    return {makeDefaultSwatch()};
}

colorPicker::colorPicker(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("colorPicker"));
    setMinimumWidth(300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_title = new QLabel(this);
    layout->addWidget(m_title);
    auto *tabRow = new QHBoxLayout;
    const char *titles[4] = {"RGBA", "Global Swatches", "Palettes", "HSB"};
    m_pages = new QStackedWidget(this);
    m_rgba = new rgbaColourControls(m_pages);
    m_swatches = new globalSwatchPicker(m_pages);
    m_palettes = new systemColorPalettes(m_pages);
    m_hsb = new HSBColorControls(m_pages);
    // Titles, pages and tab buttons must keep the order of the PickerTab values, because setTab
    // uses one number to address all three.
    QWidget *pages[4] = {m_rgba, m_swatches, m_palettes, m_hsb};
    for (int i = 0; i < 4; ++i) {
        m_tabs[i] = new QToolButton(this);
        m_tabs[i]->setText(tr(titles[i]));
        m_tabs[i]->setCheckable(true);
        m_tabs[i]->setAutoExclusive(true);
        // Keeps the untranslated title, which setTab translates when it builds the heading.
        m_tabs[i]->setProperty("info", QString::fromLatin1(titles[i]));
        tabRow->addWidget(m_tabs[i]);
        m_pages->addWidget(pages[i]);
        connect(m_tabs[i], &QToolButton::clicked, this, [this, i] { setTab(PickerTab(i)); });
    }
    layout->addLayout(tabRow);
    layout->addWidget(m_pages, 1);
    // No colour lists on this system: the palettes tab hides.
    m_tabs[int(PickerTab::SystemPalettes)]->setHidden(systemColorPalettes::availableColorLists().isEmpty());

    connect(m_rgba, &rgbaColourControls::colourEdited, this, &colorPicker::rgbaEdited);
    connect(m_hsb, &HSBColorControls::selectHSBColor, this, &colorPicker::selectHSBColor);
    connect(m_palettes, &systemColorPalettes::selectPaletteColor, this, &colorPicker::selectPaletteColor);
    connect(m_palettes, &systemColorPalettes::importColorPalette, this, [this](const ColourPalette &list) {
        if (!s_colours)
            return;
        s_colours->importPaletteAsSwatches(list);
        m_swatches->filterColourPalette(m_swatches->activeSetID());
        setInitialTab();
    });
    connect(m_swatches, &globalSwatchPicker::swatchChosen, this, [this](const swatchObjectPtr &swatch) {
        // A click on the swatch already chosen edits its colour in the HSB tab.
        if (m_well && m_well->globalSwatchID == swatch->swatchID() && swatch->swatchID() != kDefaultSwatchID) {
            setSelectedTab(1);
            return;
        }
        selectGlobalSwatch(swatch, false);
    });
    connect(m_rgba->sampler(), &ScreenSampler::started, this, [this] { Q_EMIT samplingChanged(true); });
    connect(m_rgba->sampler(), &ScreenSampler::ended, this, [this] { Q_EMIT samplingChanged(false); });
}

colorPickerWell *colorPicker::colorWell() const
{
    return m_well.data();
}

// Just stores the pointer. The controls, tab and swatch list keep showing the former well until
// setActiveColor and setInitialTab are called.
void colorPicker::setColorWell(colorPickerWell *well)
{
    m_well = well;
}

bool colorPicker::tabHidden(PickerTab tab) const
{
    return m_tabs[int(tab)]->isHidden();
}

QString colorPicker::mainTitle() const
{
    return m_title->text();
}

// Shows a colour in the controls without touching the well. m_activeColor also serves as the
// previous colour of the next undo step, so it is set when a change is complete and not during a
// slider drag.
void colorPicker::setActiveColor(const Colour &colour)
{
    m_activeColor = colour;
    m_rgba->populateControls(colour);
    m_hsb->populateControls(colour);
    const bool hideSwatches = m_well && m_well->hideGlobalSwatchControls;
    m_tabs[int(PickerTab::GlobalSwatches)]->setHidden(hideSwatches);
    m_swatches->setThemePaletteMode(m_well && m_well->themePaletteMode);
    if (m_selectedTab == PickerTab::GlobalSwatches)
        m_title->setText(m_well && m_well->themePaletteMode ? tr("Theme Global Colours") : tr("Global Swatches"));
}

// Reads the current well and m_activeColor, so both have to be set before this is called. When
// chooseInitialTab gives no tab, the present one stays.
void colorPicker::setInitialTab()
{
    TabChoiceFacts facts;
    facts.selectedTab = m_selectedTab;
    facts.hideGlobalSwatchControls = m_well && m_well->hideGlobalSwatchControls;
    facts.initialTab = m_well ? m_well->initialTab : std::nullopt;
    const QList<swatchObjectPtr> swatches = globalSwatches();
    facts.swatchCount = int(swatches.size());
    facts.linked = m_well && m_well->globalSwatchID != kNotGlobalSwatch;
    facts.clearColour = m_activeColor.isClearColour();
    if (const auto tab = chooseInitialTab(facts))
        setTab(*tab);
    // Filling the chooser also filters the grid, and setSelectedItem searches that filtered list,
    // so the order of these two calls matters.
    m_swatches->populatePaletteDropdown();
    m_swatches->setSelectedItem(m_well ? m_well->globalSwatchID : kNotGlobalSwatch);
    m_palettes->populatePaletteMenu();
}

void colorPicker::setTab(PickerTab tab)
{
    m_selectedTab = tab;
    for (int i = 0; i < 4; ++i)
        m_tabs[i]->setChecked(i == int(tab));
    m_pages->setCurrentIndex(int(tab));
    QString title = tr(m_tabs[int(tab)]->property("info").toString().toUtf8().constData());
    // Outside the swatch page the heading shows that the colour belongs to a swatch, for example
    // "RGBA - Global Swatch". An id that is no longer in the list adds nothing.
    if (m_well && m_well->globalSwatchID != kNotGlobalSwatch && tab != PickerTab::GlobalSwatches) {
        for (const swatchObjectPtr &swatch : globalSwatches())
            if (swatch->swatchID() == m_well->globalSwatchID)
                title = QStringLiteral("%1 - %2").arg(title, tr("Global Swatch"));
    }
    if (tab == PickerTab::GlobalSwatches && m_well && m_well->themePaletteMode)
        title = tr("Theme Global Colours");
    m_title->setText(title);
}

// The number is not a PickerTab value but is mapped to one: 1 opens the HSB page, which is the
// fourth tab. A number without a tab reopens the former one, or does nothing if none was chosen
// yet.
void colorPicker::setSelectedTab(int number)
{
    if (const auto tab = tabForSelectedTabNumber(number))
        m_selectedTab = *tab;
    if (m_selectedTab)
        setTab(*m_selectedTab);
}

// The id and the colour are both set before the action is sent, so the receiver reads a matching
// pair.
void colorPicker::sendWellAction(const Colour &colour, const QString &swatchID)
{
    if (!m_well)
        return;
    m_well->globalSwatchID = swatchID;
    m_well->setColor(colour);
    m_well->sendAction();
}

// Links the well to a swatch and gives it the swatch's colour; the swatch itself is not altered.
// With isUndo set, no undo command is pushed, the clear action is not sent and the Delete button
// is not set here.
void colorPicker::selectGlobalSwatch(const swatchObjectPtr &swatch, bool isUndo)
{
    if (!m_well || !swatch)
        return;
    const QList<swatchObjectPtr> all = globalSwatches();
    if (!m_well->undoActionTitle.isEmpty() && !isUndo) {
        swatchObjectPtr previous = all.isEmpty() ? swatchObjectPtr() : all.first();
        for (const swatchObjectPtr &s : all)
            if (s->swatchID() == m_well->globalSwatchID)
                previous = s;
        if (QUndoStack *stack = undoStackFor(m_well)) {
            const Colour before = m_well->color();
            const Colour after = swatch->swatchID() == kDefaultSwatchID
                                     ? Colour::clear()
                                     : allToNSColor(swatch->rgbaValue(), all);
            // The default swatch is recorded as kNotGlobalSwatch with a clear colour, the same
            // pair that the well gets below, so a redo ends in the same state as the first click.
            stack->push(new ColourChangeCommand(m_well, after, before,
                                                swatch->swatchID() == kDefaultSwatchID ? kNotGlobalSwatch
                                                                                       : swatch->swatchID(),
                                                m_well->globalSwatchID));
        }
    }
    // A well with its own clearAction gets that signal in place of the normal action. The well's
    // colour and swatch id are not changed here.
    if (swatch->swatchID().toInt() == -1 && !isUndo && !m_well->clearAction.isEmpty()) {
        Q_EMIT m_well->clearActionTriggered(m_well, m_well->clearAction, m_well->clearID);
        m_swatches->removeBtn()->setEnabled(false);
        return;
    }
    const bool none = swatch->swatchID().toInt() == -1;
    const Colour colour = none ? Colour::clear() : allToNSColor(swatch->rgbaValue(), all);
    sendWellAction(colour, none ? kNotGlobalSwatch : swatch->swatchID());
    setActiveColor(colour);
    // The name field and lock follow the chosen tile.
    m_swatches->setSelectedItem(m_well->globalSwatchID);
    if (!isUndo)
        m_swatches->removeBtn()->setEnabled(!none);
}

void colorPicker::processColorChange(colorPickerWell *well, const Colour &colour, const Colour &previous,
                                     const QString &swatchID, const QString &previousID)
{
    if (!well)
        return;
    // Pushed before anything is changed, because previous and previousID can be references to
    // m_activeColor and to the well's own globalSwatchID, which are overwritten below. The command
    // takes copies.
    if (!s_applyingUndo && !well->undoActionTitle.isEmpty())
        if (QUndoStack *stack = undoStackFor(well))
            stack->push(new ColourChangeCommand(well, colour, previous, swatchID, previousID));
    // An undo may concern a different well from the one being edited, so the picker turns to the
    // well of this change before it updates its controls.
    m_well = well;
    well->globalSwatchID = swatchID;
    m_swatches->setSelectedItem(swatchID);
    well->setColor(colour);
    well->sendAction();
    setActiveColor(colour);
    // For a linked well the edit recolours the swatch itself. The theme's swatches are copies, so
    // the palette is built again with this one entry changed and stored as a whole.
    if (swatchID != kNotGlobalSwatch && well->themePaletteMode) {
        const Colour checked = checkColourProfile(colour);
        QVariantList palette;
        for (const swatchObjectPtr &swatch : globalSwatches()) {
            if (swatch->swatchID() == swatchID) {
                swatch->setHexValue(convertNSColorToHexString(checked));
                swatch->setRgbaValue(convertNSColorToRGBAString(checked));
            }
            palette << swatch->dictionaryRepresentation();
        }
        siteSettingsHooks().setThemeColourPalette(palette);
        m_swatches->reloadGrid();
        m_swatches->setSelectedItem(swatchID);
    } else if (swatchID != kNotGlobalSwatch && s_colours) {
        const Colour checked = checkColourProfile(colour);
        s_colours->recolourSwatch(swatchID, convertNSColorToHexString(checked), convertNSColorToRGBAString(checked));
        m_swatches->reloadGrid();
        m_swatches->setSelectedItem(swatchID);
    }
}

// Separates the passing values of a slider drag from the change that counts. Passing values go
// straight to the well and leave m_activeColor alone, so the commit records one undo step from the
// colour before the drag to the last one.
void colorPicker::rgbaEdited(const Colour &colour, bool commit, bool fromSlider)
{
    if (!m_well)
        return;
    // A well with actionOnMouseUpOnly hears nothing of a slider until the commit; changes that do
    // not come from a slider still reach it at once.
    if (!fromSlider || !m_well->actionOnMouseUpOnly) {
        m_well->setColor(colour);
        // A slider's changes lead up to the commit below (at mouse-up, or
        // each time when the well commits every change).
        m_well->sendAction(fromSlider);
    }
    // During a slider drag the HSB page is left as it is; it catches up at the commit, when
    // setActiveColor fills both pages.
    if (!fromSlider)
        m_hsb->populateControls(colour);
    // With pushFieldChanges set on the well, each change is treated as a commit and goes through
    // the undo stack.
    if (commit || m_well->pushFieldChanges)
        processColorChange(m_well, colour, m_activeColor, m_well->globalSwatchID, m_well->globalSwatchID);
}

void colorPicker::selectHSBColor(const Colour &colour)
{
    if (m_well)
        processColorChange(m_well, colour, m_activeColor, m_well->globalSwatchID, m_well->globalSwatchID);
}

// The controls show the chosen colour even without a well; with one, processColorChange fills them
// again through setActiveColor.
void colorPicker::selectPaletteColor(const Colour &colour)
{
    m_rgba->populateControls(colour);
    m_hsb->populateControls(colour);
    if (m_well)
        processColorChange(m_well, colour, m_activeColor, m_well->globalSwatchID, m_well->globalSwatchID);
}

void colorPicker::exitColorCaptureMode()
{
    m_rgba->sampler()->exit();
}

} // namespace zunds
