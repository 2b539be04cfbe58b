// The colour manager's operations on swatches and colour sets.
#include "colours/colourdocument.h"
#include "colours/colourmanagermodel.h"
#include "colours/colournames.h"
#include "colours/coloursets.h"
#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "controls/managerrules.h"
#include "inspector/inspectorhooks.h"
#include "model/project/projectstate.h"

namespace zunds {

namespace {

// Lowercase, because colourUpdated lowercases the swatch name before looking it up here. A swatch
// called "Primary" therefore keeps its name while its colour is being changed.
const QStringList kRoleNames = {QStringLiteral("primary"), QStringLiteral("secondary"),
                                QStringLiteral("primary-variant"), QStringLiteral("secondary-variant")};

} // namespace

// Turns the shown set into the membership text of a new swatch. "All" gives an empty string, so
// the swatch belongs to no particular set; any other id becomes its single membership.
QString ColourManagerModel::membershipForNewSwatch() const
{
    return m_activeSetID == kColourSetAll ? QString() : m_activeSetID;
}

// Builds a swatch without storing it, so the caller still has to pass it to appendSwatch. The
// result is null when no new id could be made. Hex and rgba are stored as given and are not
// compared with each other.
swatchObjectPtr ColourManagerModel::makeSwatch(const QString &name, const QString &hex, const QString &rgba,
                                               const QString &colorSetID) const
{
    const auto id = m_colours.newSwatchID(projectSwatches());
    if (!id)
        return {};
    swatchObjectPtr swatch = swatchObject::create();
    swatch->setSwatchID(*id);
    swatch->setSwatchName(name);
    swatch->setHexValue(hex);
    swatch->setRgbaValue(rgba);
    swatch->setColorSetID(colorSetID);
    return swatch;
}

// Shared last step of adding, varying and duplicating. It extends the project's list but not
// m_grid, so a caller that wants to show and select the new swatch has to filter the grid again
// afterwards.
void ColourManagerModel::appendSwatch(const swatchObjectPtr &swatch)
{
    ProjectState *s = state();
    if (!s || !swatch)
        return;
    // Lives until the function returns, so the list change and the swatchesChanged signal both
    // fall within its lifetime. Keep it declared ahead of them.
    OwnChange change(*this);
    s->swatchThumb.append(swatch);
    setProjectUnsaved();
    m_colours.addNewGlobalSwatch(*swatch);
    Q_EMIT m_colours.swatchesChanged();
}

// Swaps an edited copy in for a swatch. The grid, the search base and the project list hold
// pointers to the same swatches, so a list left out here would go on showing the old state.
// Positions do not change, which keeps the row numbers in m_selection valid.
void ColourManagerModel::replaceSwatch(const swatchObjectPtr &old, const swatchObjectPtr &copy)
{
    for (QList<swatchObjectPtr> *list : {&m_grid, &m_searchBase})
        for (swatchObjectPtr &entry : *list)
            if (entry == old)
                entry = copy;
    // The project list is also matched by swatch id, which covers an entry that is a different
    // object from the one in the grid.
    if (ProjectState *s = state())
        for (swatchObjectPtr &entry : s->swatchThumb)
            if (entry == old || (entry && old && entry->swatchID() == old->swatchID()))
                entry = copy;
}

// Writes the whole list of sets back to the project, so `sets` must be complete: a set missing
// from it is lost. The present array is passed along to keep its class name. m_sets is not
// assigned here.
void ColourManagerModel::setProjectSets(const QList<archive::Value> &sets)
{
    ProjectState *s = state();
    if (!s)
        return;
    OwnChange change(*this);
    s->swatchColorSetArray = colourSetArray(sets, s->swatchColorSetArray);
    Q_EMIT m_colours.swatchesChanged();
}

// --- swatches ---

void ColourManagerModel::addNewColour(const QString &title, const QString &hex)
{
    // The new swatch need not match the current search, and selectLastItem below takes the last
    // grid entry to be the new one, so the search is dropped first.
    if (!m_colourSearch.isEmpty()) {
        m_colourSearch.clear();
        Q_EMIT colourSearchCleared();
    }
    const Colour colour = checkColourProfile(hexToNSColor(hex));
    const swatchObjectPtr swatch =
        makeSwatch(title, hex, convertNSColorToRGBAString(colour), membershipForNewSwatch());
    if (!swatch)
        return;
    appendSwatch(swatch);
    // The grid must be filled again before selectLastItem reads its last entry; in the other order
    // an older swatch could be selected.
    filterColourSet(m_activeSetID);
    selectLastItem();
    Q_EMIT editPaneRequested();
}

// Returns the id of the new swatch, or nothing when no id could be made. Unlike addNewColour it
// neither filters the grid nor selects the swatch, which leaves both to the caller.
std::optional<QString> ColourManagerModel::addNewColor(const Colour &colour)
{
    // Colours dropped or pasted join the shown set as they are.
    const swatchObjectPtr swatch =
        makeSwatch(capitalisedColourName(nameForColor(colour)), convertNSColorToHexString(colour),
                   convertNSColorToRGBAString(colour), m_activeSetID);
    if (!swatch)
        return std::nullopt;
    appendSwatch(swatch);
    return swatch->swatchID();
}

// Derives a darker or lighter swatch from the first selected one, however many are selected. The
// no-colour swatch has no variants.
void ColourManagerModel::addVariantSwatch(int tag)
{
    if (m_selection.isEmpty())
        return;
    const swatchObjectPtr base = swatchAt(m_selection.first());
    if (!base || base->swatchID() == kDefaultSwatchID)
        return;
    const Colour colour = checkColourProfile(allToNSColor(base->rgbaValue(), projectSwatches()));
    float saturation = float(colour.saturation());
    float brightness = float(colour.brightness());
    QString word = QStringLiteral("Dark");
    // Brightness 0.8 becomes 0.5, while 0.2 becomes -0.1 and is raised to 0 by the clamp below.
    if (tag == 1) {
        brightness -= 0.3f;
    } else if (tag == 2) {
        word = QStringLiteral("Light");
        // A colour at full brightness cannot get brighter, so it is made paler instead: saturation
        // 0.5 becomes 0.3. Brightness 0.9 goes to 1.1 and is clamped to 1.
        if (brightness < 1)
            brightness += 0.2f;
        else
            saturation -= 0.2f;
    }
    // Components stay inside 0 to 1: a dark variant of near black is black.
    const Colour variant =
        checkColourProfile(Colour::fromHSB(colour.hue(), std::clamp(double(saturation), 0.0, 1.0),
                                           std::clamp(double(brightness), 0.0, 1.0), colour.alpha()));
    const QString baseName = base->swatchName();
    // A base name that already has the word is kept, so variants of variants do not grow longer
    // names: "Teal" gives "Teal Dark Variant", and a dark variant of that has the same base name.
    // The test is case-sensitive.
    const QString name = checkSwatchName(
        baseName.contains(word) ? baseName : QStringLiteral("%1 %2 Variant").arg(baseName, word));
    const swatchObjectPtr swatch = makeSwatch(name, convertNSColorToHexString(variant),
                                              convertNSColorToRGBAString(variant), membershipForNewSwatch());
    if (!swatch)
        return;
    appendSwatch(swatch);
    filterColourSet(m_activeSetID);
    selectLastItem();
}

void ColourManagerModel::duplicateSwatch(const swatchObjectPtr &swatch)
{
    if (!swatch || swatch->swatchID() == kDefaultSwatchID)
        return;
    if (!m_colourSearch.isEmpty()) {
        m_colourSearch.clear();
        Q_EMIT colourSearchCleared();
    }
    const auto id = m_colours.newSwatchID(projectSwatches());
    if (!id)
        return;
    // Only the id is changed on the copy. It has to differ, because replaceSwatch and
    // processDeleteColour match project entries by id and would otherwise act on both swatches.
    swatchObjectPtr copy = swatch->copy();
    copy->setSwatchID(*id);
    appendSwatch(copy);
    filterColourSet(m_activeSetID);
    selectLastItem();
}

// Relies on the grid having just been filled, with the new swatch at its end. In manage mode the
// swatch becomes active without processColorSelection being run. deleteItemChanged is sent for an
// empty grid too.
void ColourManagerModel::selectLastItem()
{
    if (!m_grid.isEmpty()) {
        setActiveSwatch(m_grid.last()->swatchID());
        if (!m_manageMode)
            processColorSelection();
    }
    Q_EMIT deleteItemChanged();
}

// Applies a record from a colour control to the single selected swatch. The controls are
// synchronised before the swatch is looked up, so they follow the colour even when there is no
// swatch that may be recoloured.
void ColourManagerModel::colourUpdated(const QVariantMap &record)
{
    if (m_selection.size() != 1)
        return;
    const QColor shown = record.value(QStringLiteral("color")).value<QColor>();
    Q_EMIT syncColorControls(record.value(QStringLiteral("control")).toString(), shown);
    const swatchObjectPtr selected = swatchAt(m_selection.first());
    if (!selected || selected->swatchID() == kDefaultSwatchID)
        return;
    // The name is set on the project's own object, so the grid entry is traced back to it by id.
    swatchObjectPtr swatch;
    for (const swatchObjectPtr &entry : projectSwatches())
        if (entry && entry->swatchID() == selected->swatchID())
            swatch = entry;
    if (!swatch)
        return;
    const Colour colour = checkColourProfile(Colour::fromQColor(shown));
    // The name follows the colour unless it is locked or is one of the role names. A record
    // without a name falls back to the nearest name in the colour table.
    if (!swatch->isNameLocked() && !kRoleNames.contains(swatch->swatchName().toLower())) {
        const QString suggested = record.value(QStringLiteral("name")).toString();
        swatch->setSwatchName(suggested.isEmpty() ? capitalisedColourName(nameForColor(colour)) : suggested);
        Q_EMIT nameFieldChanged(swatch->swatchName());
    }
    OwnChange change(*this);
    m_colours.recolourSwatch(swatch->swatchID(), convertNSColorToHexString(colour),
                             convertNSColorToRGBAString(colour));
    Q_EMIT tilesChanged(m_selection);
}

// Edits each selected swatch through a copy that replaceSwatch puts in its place. Rows without a
// swatch are passed over, and no signal is sent if nothing changed. Marking the project unsaved is
// not done here; updateSwatchName does it after the call.
void ColourManagerModel::updateSelectedItemData(const QString &key, const QString &value)
{
    QList<int> changed;
    for (auto it = m_selection.crbegin(); it != m_selection.crend(); ++it) {
        const swatchObjectPtr swatch = swatchAt(*it);
        if (!swatch)
            continue;
        swatchObjectPtr copy = swatch->copy();
        // A set id is added to the memberships already there, so "a b" with the value "c" becomes
        // "a b c". Other keys overwrite their old value.
        if (key == QLatin1String("colorSetID"))
            copy->setColorSetID(addColourSetToSwatch(copy->colorSetID(), value));
        else
            copy->setValue(key, value);
        replaceSwatch(swatch, copy);
        changed << *it;
    }
    if (changed.isEmpty())
        return;
    Q_EMIT tilesChanged(changed);
    Q_EMIT selectionRequested(m_selection);
}

// An unchanged name returns early, so confirming the same text does not mark the project unsaved.
void ColourManagerModel::updateSwatchName(const QString &name)
{
    if (m_selection.size() != 1)
        return;
    const swatchObjectPtr swatch = swatchAt(m_selection.first());
    if (!swatch || swatch->swatchID() == kDefaultSwatchID || swatch->isNameLocked() ||
        swatch->swatchName() == name)
        return;
    updateSelectedItemData(QStringLiteral("swatchName"), name);
    setProjectUnsaved();
    inspectorHooks().refreshGlobalWellName();
}

// A locked name is left alone by both colourUpdated and updateSwatchName. The sound is played on
// locking only.
void ColourManagerModel::toggleLockSwatchName()
{
    if (m_selection.size() != 1)
        return;
    const swatchObjectPtr swatch = swatchAt(m_selection.first());
    if (!swatch || swatch->swatchID() == kDefaultSwatchID)
        return;
    const bool locked = !swatch->isNameLocked();
    swatch->setNameLocked(locked ? 1 : 0);
    if (locked)
        m_colours.playSound(QStringLiteral("Frog"));
    setProjectUnsaved();
    Q_EMIT editControlsChanged();
}

// Returns whether the swatch was a member of the set. The caller uses this to decide whether to
// mark the project unsaved and filter the grid again.
bool ColourManagerModel::processRemovingColorFromSet(int index, const QString &setID)
{
    const swatchObjectPtr swatch = swatchAt(index);
    if (!swatch)
        return false;
    swatchObjectPtr copy = swatch->copy();
    const bool removed = swatchInColourSet(copy->colorSetID(), setID);
    if (removed)
        copy->setColorSetID(removeColourSetFromSwatch(copy->colorSetID(), setID));
    replaceSwatch(swatch, copy);
    Q_EMIT tilesChanged({index});
    return removed;
}

// "All" is excluded because it is not a set that a swatch can be taken out of.
void ColourManagerModel::removeColorFromSet(const QString &swatchID)
{
    const int index = gridIndexOf(swatchID);
    if (index < 0 || m_activeSetID == kColourSetAll)
        return;
    if (processRemovingColorFromSet(index, m_activeSetID)) {
        setProjectUnsaved();
        filterColourSet(m_activeSetID);
    }
}

// Collects the rows that may be deleted, asks once for all of them and then deletes.
// deleteItemChanged is sent on each way out, also when no row qualifies or the user cancels.
void ColourManagerModel::deleteColour()
{
    // The no-colour swatch is never deleted.
    QList<int> rows;
    for (int row : std::as_const(m_selection))
        if (const swatchObjectPtr swatch = swatchAt(row); swatch && swatch->swatchID() != kDefaultSwatchID)
            rows << row;
    if (rows.isEmpty()) {
        Q_EMIT deleteItemChanged();
        return;
    }
    const bool one = rows.size() == 1;
    const QString message = one ? tr("Are you sure you would like to delete this (%1) swatch? Please "
                                     "consider it will affect all objects in "
                                     "your current document that use this swatch.")
                                      .arg(swatchAt(rows.first())->hexValue())
                                : tr("Are you sure you would like to delete the selected colour swatches? "
                                     "Please consider this action will "
                                     "affect all objects in your current document that use these colours.");
    if (!m_colours.confirm(message, tr("Zunds"), one ? tr("Delete Swatch") : tr("Delete"), tr("Cancel"))) {
        Q_EMIT deleteItemChanged();
        return;
    }
    // processDeleteColour reports nothing back and may skip a row, so the number of swatches
    // before and after shows whether the project really changed.
    const qsizetype before = projectSwatches().size();
    // Runs from the back because each removal shifts the rows behind it. With rows 2 and 5,
    // removing 5 first leaves 2 valid, whereas removing 2 first would move the other swatch to row
    // 4.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        processDeleteColour(*it, true);
    if (projectSwatches().size() != before) {
        setProjectUnsaved();
        Q_EMIT editControlsChanged();
    }
    Q_EMIT deleteItemChanged();
}

// Makes the given row the selection so that deleteColour asks about that swatch. The earlier
// selection is not restored here, even if the user cancels.
void ColourManagerModel::deleteColourAtIndex(int index)
{
    m_selection.clear();
    setSelectedGridItem(index);
    deleteColour();
}

// Removes one swatch from the grid, the search base, the project and the global swatches without
// asking. With updateGrid false, the grid and selection signals are left to the caller.
void ColourManagerModel::processDeleteColour(int index, bool updateGrid)
{
    const swatchObjectPtr swatch = swatchAt(index);
    ProjectState *s = state();
    if (!swatch || !s || swatch->swatchID() == kDefaultSwatchID)
        return;
    const QString id = swatch->swatchID();
    m_grid.removeAt(index);
    m_searchBase.removeAll(swatch);
    // Selected rows behind the removed one move up by one: deleting row 3 from the selection 1, 3,
    // 6 leaves 1, 5.
    QList<int> kept;
    for (int row : std::as_const(m_selection))
        if (row != index)
            kept << (row > index ? row - 1 : row);
    m_selection = kept;
    OwnChange change(*this);
    s->swatchThumb.removeIf([&](const swatchObjectPtr &entry) { return entry && entry->swatchID() == id; });
    m_colours.deleteGlobalSwatch(id);
    Q_EMIT m_colours.swatchesChanged();
    if (updateGrid) {
        Q_EMIT gridReloaded();
        Q_EMIT selectionRequested(m_selection);
        refreshSearchFieldPlaceholder();
    }
}

void ColourManagerModel::deleteAllUnusedColors()
{
    m_colours.deleteAllUnusedColors();
}

// --- sets ---

void ColourManagerModel::addNewColorSet()
{
    // Passing false makes processAddingNewSet request editing of the new set's name straight away.
    processAddingNewSet(newSetInsertIndex(m_selectedSetRow, int(m_sets.size())), tr("New Colour Palette"),
                        false);
}

// Returns the id of the new set, or an empty string when there is no project or no id could be
// made. On success m_selectedSetRow holds the row actually used, which can differ from `index`;
// processDuplicateColorSet depends on that.
QString ColourManagerModel::processAddingNewSet(int index, const QString &name, bool activate)
{
    ProjectState *s = state();
    if (!s)
        return QString();
    Q_EMIT setPaneRequested();
    // During a search m_sets may not be the full list, and writing it back would drop sets from
    // the project. The full list is therefore read again, and since `index` referred to the old
    // list, the new set goes to the end.
    if (!m_setSearch.isEmpty()) {
        m_setSearch.clear();
        Q_EMIT setSearchCleared();
        m_sets = colourSetEntries(s->swatchColorSetArray);
        index = int(m_sets.size());
    }
    const QString id = m_colours.newColourSetID();
    if (id.isEmpty())
        return QString();
    // Nothing goes above "All".
    index = clampedSetInsertIndex(index, int(m_sets.size()));
    m_sets.insert(index, colourSetEntry(id, name));
    setProjectSets(m_sets);
    m_selectedSetRow = index;
    Q_EMIT setsReloaded();
    Q_EMIT setRowSelected(index);
    setProjectUnsaved();
    filterColourSet(id);
    if (!activate)
        Q_EMIT editSetName(index);
    return id;
}

void ColourManagerModel::updateColorSetData(const QString &key, const QString &value)
{
    if (m_selectedSetRow < 0 || m_selectedSetRow >= m_sets.size())
        return;
    const archive::Value old = m_sets.at(m_selectedSetRow);
    const archive::Value copy = withColourSetValue(old, key, archive::Value::string(value));
    m_sets[m_selectedSetRow] = copy;
    // The project's entry is found by id and its own list is written back, because the rows of
    // m_sets need not match it during a search.
    if (ProjectState *s = state()) {
        QList<archive::Value> project = colourSetEntries(s->swatchColorSetArray);
        for (archive::Value &entry : project)
            if (colourSetID(entry) == colourSetID(old))
                entry = copy;
        setProjectSets(project);
    }
    refreshSearchFieldPlaceholder();
}

void ColourManagerModel::processDuplicateColorSet(int row)
{
    if (row < 0 || row >= m_sets.size() || !state())
        return;
    // Taken as a copy, since processAddingNewSet inserts into m_sets and may reload it, after
    // which `row` can stand for another set.
    const archive::Value source = m_sets.at(row);
    const QString sourceID = colourSetID(source);
    const QString newID = processAddingNewSet(row + 1, colourSetName(source), false);
    if (newID.isEmpty())
        return;
    // The new entry has just an id and a name, so the order in the id-array is carried over
    // separately, both to m_sets and to the project.
    if (colourSetHasIDArray(source)) {
        m_sets[m_selectedSetRow] =
            withColourSetIDArray(m_sets.at(m_selectedSetRow), colourSetIDArray(source));
        QList<archive::Value> project = colourSetEntries(state()->swatchColorSetArray);
        for (archive::Value &entry : project)
            if (colourSetID(entry) == newID)
                entry = m_sets.at(m_selectedSetRow);
        setProjectSets(project);
    }
    // Membership is stored on the swatches, so duplicating a set means adding the new id to each
    // member. The swatches themselves are not duplicated; both sets share them.
    for (const swatchObjectPtr &swatch : projectSwatches()) {
        if (!swatch || !swatchInColourSet(swatch->colorSetID(), sourceID))
            continue;
        swatchObjectPtr copy = swatch->copy();
        copy->setColorSetID(addColourSetToSwatch(copy->colorSetID(), newID));
        replaceSwatch(swatch, copy);
    }
    setProjectUnsaved();
    // processAddingNewSet already filtered by this set, but at that time it had no members.
    filterColourSet(newID);
    Q_EMIT editControlsChanged();
}

// Removes a set after asking, but keeps its swatches. "All" cannot be removed.
void ColourManagerModel::processRemoveColorSet(int row)
{
    if (row < 0 || row >= m_sets.size() || colourSetID(m_sets.at(row)) == kColourSetAll)
        return;
    const QString setID = colourSetID(m_sets.at(row));
    if (!m_colours.confirm(tr("Are you sure you would like to delete this colour set?"), tr("Zunds"),
                           tr("Delete"), tr("Cancel")))
        return;
    ProjectState *s = state();
    if (!s)
        return;
    QList<archive::Value> project = colourSetEntries(s->swatchColorSetArray);
    project.removeIf([&](const archive::Value &entry) { return colourSetID(entry) == setID; });
    setProjectSets(project);
    // Every member leaves the removed set, also those it was the only set of,
    // so no swatch keeps the id of a set that no longer exists.
    bool left = false;
    for (const swatchObjectPtr &swatch : projectSwatches()) {
        if (!swatch || !swatchInColourSet(swatch->colorSetID(), setID))
            continue;
        swatchObjectPtr copy = swatch->copy();
        copy->setColorSetID(removeColourSetFromSwatch(copy->colorSetID(), setID));
        replaceSwatch(swatch, copy);
        left = true;
    }
    // The full project list replaces m_sets, so the search is cleared to match, and the view
    // returns to the first row and to "All" because the set shown may be the one removed.
    m_sets = project;
    m_setSearch.clear();
    Q_EMIT setSearchCleared();
    m_selectedSetRow = m_sets.isEmpty() ? -1 : 0;
    Q_EMIT setsReloaded();
    Q_EMIT setRowSelected(m_selectedSetRow);
    filterColourSet(kColourSetAll);
    setProjectUnsaved();
    if (left) {
        Q_EMIT editControlsChanged();
        Q_EMIT deleteItemChanged();
    }
}

} // namespace zunds
