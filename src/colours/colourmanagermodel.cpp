// The colour manager's sets, grid, searches and selection.
#include "colours/colourmanagermodel.h"

#include "classes/classnames.h"
#include "colours/colourdocument.h"
#include "colours/coloursets.h"
#include "colours/swatchcss.h"
#include "controls/managerrules.h"
#include "model/fieldvalues.h"
#include "model/project/projectstate.h"
#include "model/text/valuechecks.h"

namespace zunds {

// Keeps the shown sets, the grid, both searches and the selection in step with the active project.
// Most changes of view end in filterColourSet, which rebuilds m_grid from the project, clears the
// selection, applies a running colour search again and starts m_activeTimer to reselect the
// canvas's swatches. It reads the tile order through m_selectedSetRow, so m_sets and that row must
// be current before it is called. The user's selections wait on m_selectionTimer, after which
// selectionChanged applies them to the canvas unless manage mode or a drag is on. The background
// rule is parsed for setActiveSwatch, when the canvas reports no valid swatch id.
QStringList swatchIDsOfBackgroundRule(const QVariantList &classes, const QString &className, int breakpoint)
{
    QStringList ids;
    if (className.isEmpty())
        return ids;
    for (const QVariant &item : classes) {
        const QVariantMap record = item.toMap();
        // The breakpoint is compared as text, so a record may store it as a number or as a string.
        if (record.value(QStringLiteral("breakpoint")).toString() != QString::number(breakpoint) ||
            record.value(QStringLiteral("name")).toString() != className)
            continue;
        for (const QString &rule : record.value(QStringLiteral("rules")).toString().split(QLatin1Char(';'))) {
            // The name is compared with its colon, and trimmed because splitting at ";" leaves the
            // space that follows it.
            if (getClassRuleName(rule).trimmed() != QLatin1String("background:"))
                continue;
            // The first background rule decides.
            const QString value = getClassRuleValue(rule);
            // The value is split at spaces so that one rule can name several swatches:
            // "linear-gradient(90deg, var(--swatch-var-3) 0%, var(--swatch-var-7) 100%)" has two
            // parts that reach getGlobalSwatchID.
            if (value.contains(QLatin1String("var(--swatch-var-")))
                for (const QString &part : value.split(QLatin1Char(' ')))
                    if (part.contains(QLatin1String("var(--swatch-var-"))) {
                        const QString id = getGlobalSwatchID(part);
                        if (isValidSwatchID(id))
                            ids << id;
                    }
            // This returns even when the rule names no swatch; a plain background colour ends the
            // search with an empty list.
            return ids;
        }
    }
    return ids;
}

ColourManagerModel::ColourManagerModel(ColourDocument &colours, Host host, QObject *parent)
    : QObject(parent), m_colours(colours), m_host(std::move(host)), m_activeSetID(kColourSetAll)
{
    // Starting a running single-shot timer begins its wait again, so a quick run of changes has
    // one effect at the end.
    m_selectionTimer.setSingleShot(true);
    connect(&m_selectionTimer, &QTimer::timeout, this, &ColourManagerModel::selectionChanged);
    m_activeTimer.setSingleShot(true);
    connect(&m_activeTimer, &QTimer::timeout, this, &ColourManagerModel::setAllActiveSwatchesSelected);
    // Changes made elsewhere (the picker, imports, the bridge, pastes) show
    // at once; this model's own changes refresh what they touch themselves.
    connect(&m_colours, &ColourDocument::swatchesChanged, this, [this] {
        // m_ownChanges is a count and not a flag, so nested guards hold until the outermost one
        // ends.
        if (m_ownChanges == 0)
            reloadActiveColourSet();
    });
    connect(&m_colours, &ColourDocument::swatchEdited, this, [this](const QString &swatchID) {
        // An edit leaves the tiles' order alone, so one tile is refreshed instead of the grid. The
        // edit pane follows only when that swatch is the sole selection.
        const int row = gridIndexOf(swatchID);
        if (row < 0)
            return;
        Q_EMIT tilesChanged({row});
        if (m_selection == QList<int>{row})
            Q_EMIT editControlsChanged();
    });
    connect(&m_colours, &ColourDocument::activeSwatchReported, this, &ColourManagerModel::setActiveSwatch);
    connect(&m_colours, &ColourDocument::imagePaletteMade, this, &ColourManagerModel::showNewColourSet);
}

ProjectState *ColourManagerModel::state() const
{
    // The pointer can be null, so callers check it before use.
    return m_colours.activeState();
}

// Returns a copy of the list, empty without a project, so callers can loop over it while the
// project's own list changes.
QList<swatchObjectPtr> ColourManagerModel::projectSwatches() const
{
    const ProjectState *s = state();
    return s ? s->swatchThumb : QList<swatchObjectPtr>();
}

// A row outside the grid gives a null pointer, which callers use as the test for a stale row.
swatchObjectPtr ColourManagerModel::swatchAt(int index) const
{
    return index >= 0 && index < m_grid.size() ? m_grid.at(index) : swatchObjectPtr();
}

int ColourManagerModel::gridIndexOf(const QString &swatchID) const
{
    for (int i = 0; i < m_grid.size(); ++i)
        if (m_grid.at(i) && m_grid.at(i)->swatchID() == swatchID)
            return i;
    return -1;
}

QStringList ColourManagerModel::selectedIDs() const
{
    QStringList ids;
    for (int row : m_selection)
        if (const swatchObjectPtr swatch = swatchAt(row))
            ids << swatch->swatchID();
    return ids;
}

void ColourManagerModel::setProjectUnsaved()
{
    m_colours.setProjectStateUnsaved();
}

// --- showing ---

void ColourManagerModel::refreshLibrary()
{
    // The search texts are cleared first, because filterColourSet would otherwise apply the old
    // colour search to the new grid.
    m_colourSearch.clear();
    m_setSearch.clear();
    Q_EMIT colourSearchCleared();
    Q_EMIT setSearchCleared();
    m_activeSetID = kColourSetAll;
    m_sets = state() ? colourSetEntries(state()->swatchColorSetArray) : QList<archive::Value>();
    // Without sets no row is chosen; otherwise the first row stands for all colours.
    m_selectedSetRow = m_sets.isEmpty() ? -1 : 0;
    Q_EMIT setsReloaded();
    Q_EMIT setRowSelected(m_selectedSetRow);
    filterColourSet(kColourSetAll);
}

void ColourManagerModel::reloadActiveColourSet()
{
    // The set list may have changed too (an import adds a set).
    const QList<archive::Value> sets =
        state() ? colourSetEntries(state()->swatchColorSetArray) : QList<archive::Value>();
    // During a set search m_sets holds only the matches and would differ from the project's list
    // for that reason alone, so it is left as it is.
    if (m_setSearch.isEmpty() && sets != m_sets) {
        m_sets = sets;
        m_selectedSetRow = rowOfActiveSet();
        // The active set is gone from the project, so the view falls back to all colours.
        if (m_selectedSetRow < 0) {
            m_activeSetID = kColourSetAll;
            m_selectedSetRow = m_sets.isEmpty() ? -1 : 0;
        }
        Q_EMIT setsReloaded();
        Q_EMIT setRowSelected(m_selectedSetRow);
    }
    // The grid is rebuilt even when the sets are unchanged, since the swatches may have changed.
    filterColourSet(m_activeSetID);
}

QString ColourManagerModel::gridTitle() const
{
    // A set whose row is hidden by a set search has row -1 and gets the general title too.
    if (m_activeSetID == kColourSetAll || m_selectedSetRow < 0 || m_selectedSetRow >= m_sets.size())
        return tr("All Colours");
    return tr("%1 Palette").arg(colourSetName(m_sets.at(m_selectedSetRow)));
}

void ColourManagerModel::filterColourSet(const QString &setID)
{
    m_activeSetID = setID;
    m_grid.clear();
    const QList<swatchObjectPtr> swatches = projectSwatches();
    if (setID == kColourSetAll) {
        m_grid = swatches;
    } else {
        for (const swatchObjectPtr &swatch : swatches)
            if (swatch && swatchInColourSet(swatch->colorSetID(), setID))
                m_grid << swatch;
        // The order is read from the selected row, not looked up by setID, so callers set the row
        // first. With no valid row, or a set without an order of its own, the tiles keep the
        // project's order.
        if (m_selectedSetRow >= 0 && m_selectedSetRow < m_sets.size() &&
            colourSetHasIDArray(m_sets.at(m_selectedSetRow))) {
            QStringList ids;
            for (const swatchObjectPtr &swatch : std::as_const(m_grid))
                ids << swatch->swatchID();
            QList<swatchObjectPtr> ordered;
            // The indexes returned point into ids, which runs parallel to m_grid.
            for (int index : orderByIDArray(ids, colourSetIDArray(m_sets.at(m_selectedSetRow))))
                ordered << m_grid.at(index);
            m_grid = ordered;
        }
    }
    // The whole set is kept before a search narrows m_grid, so each new search text starts from
    // all its tiles.
    m_searchBase = m_grid;
    // The selection holds row numbers, which would now point at other tiles.
    m_selection.clear();
    Q_EMIT gridReloaded();
    m_placeholder = tr("Search %1 - %2").arg(gridTitle()).arg(m_grid.size());
    Q_EMIT placeholderChanged(m_placeholder);
    // With text to search for, this call does not come back to filterColourSet, so the two do not
    // loop.
    if (!m_colourSearch.isEmpty())
        filterColorsWithSearch(m_colourSearch);
    m_activeTimer.start(selectionDelayMs);
}

void ColourManagerModel::setSelectedSetRow(int row)
{
    if (row < 0 || row >= m_sets.size())
        return;
    // The row is stored before filterColourSet reads it for the tile order.
    m_selectedSetRow = row;
    filterColourSet(colourSetID(m_sets.at(row)));
}

// Only the chosen row changes; the grid and m_activeSetID stay as they are, and an unknown id does
// nothing.
void ColourManagerModel::selectColorSetWithID(const QString &setID)
{
    for (int i = 0; i < m_sets.size(); ++i) {
        if (colourSetID(m_sets.at(i)) == setID) {
            m_selectedSetRow = i;
            Q_EMIT setRowSelected(i);
            return;
        }
    }
}

void ColourManagerModel::showNewColourSet(const QString &setID)
{
    // A running set search could hide the new set's row, so it is cleared before the list is read
    // again.
    if (!m_setSearch.isEmpty()) {
        m_setSearch.clear();
        Q_EMIT setSearchCleared();
    }
    m_sets = state() ? colourSetEntries(state()->swatchColorSetArray) : QList<archive::Value>();
    for (int row = 0; row < m_sets.size(); ++row) {
        if (colourSetID(m_sets.at(row)) != setID)
            continue;
        m_selectedSetRow = row;
        // The views hear of the new rows before they are told to choose one of them.
        Q_EMIT setsReloaded();
        Q_EMIT setRowSelected(row);
        Q_EMIT setPaneRequested();
        filterColourSet(setID);
        return;
    }
}

void ColourManagerModel::filterColorsWithSearch(const QString &text)
{
    m_colourSearch = text;
    // m_colourSearch is already empty here, so filterColourSet shows the whole set without
    // searching again. The canvas's swatches are then selected at once instead of after the delay.
    if (text.isEmpty()) {
        filterColourSet(m_activeSetID);
        setAllActiveSwatchesSelected();
        return;
    }
    QStringList names;
    // The names run parallel to m_searchBase, so the indexes from managerSearchOrder pick the
    // matching tiles from it.
    for (const swatchObjectPtr &swatch : std::as_const(m_searchBase))
        names << swatch->swatchName();
    m_grid.clear();
    for (int index : managerSearchOrder(names, text))
        m_grid << m_searchBase.at(index);
    m_selection.clear();
    Q_EMIT gridReloaded();
    setAllActiveSwatchesSelected();
}

// Only the set list is narrowed. The grid keeps the active set even when its row is hidden, and
// announceSets then reports row -1.
void ColourManagerModel::filterColorSetsWithSearch(const QString &text)
{
    m_setSearch = text;
    const QList<archive::Value> all =
        state() ? colourSetEntries(state()->swatchColorSetArray) : QList<archive::Value>();
    m_sets.clear();
    if (text.isEmpty()) {
        m_sets = all;
    } else {
        QStringList names;
        for (const archive::Value &entry : all)
            names << colourSetName(entry);
        for (int index : managerSearchOrder(names, text))
            m_sets << all.at(index);
    }
    announceSets();
}

// Searches from the end, so of two rows with the same id the later one is found.
int ColourManagerModel::rowOfActiveSet() const
{
    for (int i = int(m_sets.size()) - 1; i >= 0; --i)
        if (colourSetID(m_sets.at(i)) == m_activeSetID)
            return i;
    return -1;
}

// Called after m_sets was reordered or filtered, when the old row number may point at another set.
void ColourManagerModel::announceSets()
{
    m_selectedSetRow = rowOfActiveSet();
    Q_EMIT setsReloaded();
    Q_EMIT setRowSelected(m_selectedSetRow);
}

void ColourManagerModel::refreshSearchFieldPlaceholder()
{
    // The count is the tiles shown, the number the search runs over.
    m_placeholder = tr("Search %1 - %2").arg(gridTitle()).arg(m_grid.size());
    Q_EMIT placeholderChanged(m_placeholder);
}

// --- selection ---

void ColourManagerModel::setSelection(const QList<int> &rows)
{
    // Rows outside the grid and repeats are dropped and the rest sorted: with 10 tiles, 5, 2, 2,
    // 99 becomes 2, 5. Code that takes the first entry as the lowest row relies on this order.
    QList<int> sorted;
    for (int row : rows)
        if (row >= 0 && row < m_grid.size() && !sorted.contains(row))
            sorted << row;
    std::sort(sorted.begin(), sorted.end());
    m_selection = sorted;
}

void ColourManagerModel::gridSelected(const QList<int> &rows)
{
    setSelection(rows);
    // The no-colour swatch is never part of a multiple selection.
    if (m_selection.size() > 1) {
        // If the no-colour swatch is not shown this is -1, which setSelection never lets into the
        // list.
        const int none = gridIndexOf(kDefaultSwatchID);
        if (m_selection.contains(none)) {
            m_selection.removeAll(none);
            Q_EMIT selectionRequested(m_selection);
        }
    }
    // The wait starts again with each selection, so selecting several tiles quickly reaches the
    // canvas once.
    m_selectionTimer.start(selectionDelayMs);
}

void ColourManagerModel::gridDeselected(const QList<int> &rows, bool shift)
{
    setSelection(rows);
    // With Shift the remaining tiles are applied to the canvas after the delay. Without it nothing
    // is applied, and the edit controls change only when no tile is left.
    if (shift)
        m_selectionTimer.start(selectionDelayMs);
    else if (m_selection.isEmpty())
        Q_EMIT editControlsChanged();
    Q_EMIT deleteItemChanged();
}

void ColourManagerModel::selectionChanged()
{
    // A drag also selects its tile, and that must not recolour the canvas selection or switch the
    // edit pane.
    if (!m_dragMode) {
        Q_EMIT editControlsChanged();
        if (!m_manageMode)
            processColorSelection();
    }
    Q_EMIT deleteItemChanged();
}

void ColourManagerModel::processColorSelection()
{
    m_colours.applySwatchesToSelection(selectedIDs());
}

bool ColourManagerModel::deleteColourMenuItemVisible() const
{
    return !m_selection.isEmpty() && !selectedIDs().contains(kDefaultSwatchID);
}

ColourEditState ColourManagerModel::editState() const
{
    ColourEditState edit;
    if (m_selection.size() > 1) {
        edit.mode = ColourEditState::Multiple;
    } else if (m_selection.size() == 1) {
        // A selected row without a swatch leaves the mode at NoSelection.
        const swatchObjectPtr swatch = swatchAt(m_selection.first());
        if (swatch && swatch->swatchID() == kDefaultSwatchID) {
            edit.mode = ColourEditState::DefaultSwatch;
        } else if (swatch) {
            edit.mode = ColourEditState::OneSwatch;
            edit.swatch = swatch;
        }
    }
    return edit;
}

void ColourManagerModel::setActiveSwatch(const QString &swatchID)
{
    m_activeSwatches.clear();
    // An invalid id counts as no swatch, which leads to the background rule below.
    QString id = isValidSwatchID(swatchID) ? swatchID : QString();
    if (id.isEmpty()) {
        // No swatch class: the element's background rule may name swatches.
        const QString className =
            m_host.selectionStyleAutoClass
                ? checkIfClassNeedsDot(checkForEmptyObjValues(m_host.selectionStyleAutoClass()))
                : QString();
        if (!className.isEmpty() && m_host.classRecords)
            m_activeSwatches = swatchIDsOfBackgroundRule(
                m_host.classRecords(), className, m_host.activeBreakpoint ? m_host.activeBreakpoint() : 1);
        // The no-colour swatch is the fallback, used only if the rule named nothing: ids 3 and 7
        // from the rule stay as they are, an empty list becomes the no-colour swatch.
        id = kDefaultSwatchID;
    }
    if (m_activeSwatches.isEmpty())
        m_activeSwatches << id;
    setAllActiveSwatchesSelected();
}

void ColourManagerModel::setAllActiveSwatchesSelected()
{
    // A pending timer would repeat the work done here, so it is stopped.
    m_activeTimer.stop();
    m_selection.clear();
    for (const QString &id : std::as_const(m_activeSwatches)) {
        // Active swatches that are not in the shown set or search have no row and are skipped;
        // they stay in m_activeSwatches for the next grid.
        const int index = gridIndexOf(id);
        if (index >= 0 && !m_selection.contains(index))
            m_selection << index;
    }
    std::sort(m_selection.begin(), m_selection.end());
    if (m_selection.size() > 1)
        m_selection.removeAll(gridIndexOf(kDefaultSwatchID));
    m_dragMode = false;
    // The selection is set without starting m_selectionTimer, because it mirrors the canvas and
    // need not be applied back to it.
    Q_EMIT selectionRequested(m_selection);
    Q_EMIT editControlsChanged();
    Q_EMIT deleteItemChanged();
}

// Adds the tile to the selection instead of replacing it; a row already selected sends no signal.
void ColourManagerModel::setSelectedGridItem(int index)
{
    if (index < 0 || index >= m_grid.size() || m_selection.contains(index))
        return;
    m_selection << index;
    std::sort(m_selection.begin(), m_selection.end());
    Q_EMIT selectionRequested(m_selection);
}

void ColourManagerModel::toggleManageMode(bool on)
{
    if (m_manageMode == on)
        return;
    m_manageMode = on;
    Q_EMIT manageModeChanged(on);
    if (on) {
        Q_EMIT overlayMessage(tr("Manage Mode"));
    } else {
        // Leaving manage mode returns to the canvas's swatches, or else reduces the selection to
        // one tile.
        if (!m_activeSwatches.isEmpty()) {
            setAllActiveSwatchesSelected();
        } else if (!m_selection.isEmpty()) {
            const int lowest = m_selection.first();
            // The list is emptied first because setSelectedGridItem adds to it and ignores a row
            // it already holds.
            m_selection.clear();
            setSelectedGridItem(lowest);
        }
        Q_EMIT overlayMessage(tr("Selection Mode"));
    }
    Q_EMIT deleteItemChanged();
}

} // namespace zunds
