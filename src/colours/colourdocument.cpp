/*
 * Keeps three things in step for the active project: its swatch records, the CSS list derived from
 * them, and the canvas that shows that CSS. Larger changes to the list go through
 * generateGlobalSwatchCSSVars, which rebuilds the CSS in a callback and then pushes it; edits of
 * one swatch patch the CSS list directly. The records must change first, because the CSS and the
 * colour set orders are brought into line with them. Runs are numbered, so a freshly loaded
 * project can tell its own first push from that of an earlier run.
 */
#include "colours/colourdocument.h"

#include "code/codepagehooks.h"
#include "colours/colournames.h"
#include "colours/coloursets.h"
#include "colours/colourtext.h"
#include "inspector/inspectorhooks.h"
#include "model/identifiers.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcColours, "zunds.colours", QtInfoMsg)

namespace zunds {

namespace {

// Null entries are skipped, so positions in the result need not match positions in the swatch
// list.
QStringList swatchIDs(const QList<swatchObjectPtr> &swatches)
{
    QStringList ids;
    ids.reserve(swatches.size());
    for (const swatchObjectPtr &swatch : swatches)
        if (swatch)
            ids << swatch->swatchID();
    return ids;
}

} // namespace

ColourDocument::ColourDocument(Host host, QObject *parent) : QObject(parent), m_host(std::move(host)) {}

// Asks the host anew on each call and gives null when no project is active, so callers test the
// result before they touch any records. The pointer is not kept between operations.
ProjectState *ColourDocument::activeState() const
{
    const QString projectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    return projectID.isEmpty() || !m_host.projectState ? nullptr : m_host.projectState(projectID);
}

// An unknown project gets one shared empty list, without an entry being made for it. The reference
// otherwise points into m_css, so it must not be held while entries are added to or removed from
// that hash.
const SwatchCSSList &ColourDocument::swatchCSSList(const QString &projectID) const
{
    static const SwatchCSSList empty;
    const auto it = m_css.constFind(projectID);
    return it == m_css.cend() ? empty : *it;
}

void ColourDocument::setActiveSwatch(const QString &swatchID)
{
    // The canvas reports the selection's swatch; anything else reads as none.
    const QString id = isValidSwatchID(swatchID) ? swatchID : QString();
    // Sent before the comparison and before the member is set, so a listener that calls
    // activeSwatchID() here still gets the previous id and should use the argument instead.
    Q_EMIT activeSwatchReported(id);
    if (id == m_activeSwatchID)
        return;
    // Stored before the signal, so listeners of activeSwatchChanged already read the new id.
    m_activeSwatchID = id;
    Q_EMIT activeSwatchChanged(id);
}

void ColourDocument::markUnsaved(const QString &projectID)
{
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved(projectID);
}

// --- the swatch list, sets and regeneration ---

void ColourDocument::projectShown(const QString &projectID, bool loaded)
{
    ProjectState *state = m_host.projectState ? m_host.projectState(projectID) : nullptr;
    if (!state)
        return;
    // A stored id that could not be a swatch id would reach class names and
    // canvas scripts: such swatches are refused here, once.
    for (qsizetype i = state->swatchThumb.size() - 1; i >= 0; --i) {
        const swatchObjectPtr &swatch = state->swatchThumb.at(i);
        if (swatch && isValidSwatchID(swatch->swatchID()))
            continue;
        qCWarning(lcColours).noquote() << "A swatch with the id" << (swatch ? jsLiteral(swatch->swatchID()) : QString())
                                       << "is not a swatch id and was not loaded";
        // The walk goes from the end, so a removal does not shift the entries still to be visited.
        // It comes after the warning because `swatch` refers to the very slot that is removed.
        state->swatchThumb.removeAt(i);
    }
    // Tested after the refusals above, so a list whose entries were all refused also gets the
    // default swatch.
    if (state->swatchThumb.isEmpty())
        state->swatchThumb = {makeDefaultSwatch()};
    if (state->swatchColorSetArray.kind() != archive::Kind::Array || state->swatchColorSetArray.size() == 0)
        state->swatchColorSetArray = defaultColourSetArray();
    // Its canvas has no swatch CSS until the first push for it, which for a
    // project loaded behind another tab comes when it is shown.
    if (loaded)
        m_awaitingFirstPush.insert(projectID, m_regenerations + 1);
    // A project behind another tab only has its records repaired here. No run starts for it, and
    // the mark set above stays until a later run made while it is active reaches its canvas.
    if (projectID == m_host.activeProjectID())
        generateGlobalSwatchCSSVars(loaded);
    Q_EMIT swatchesChanged();
}

void ColourDocument::populateDefaultSwatchArray(bool resetSets)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    // Replaces the whole list, and the CSS run that follows takes the new one. Marking the project
    // unsaved and emitting swatchesChanged are not done here.
    state->swatchThumb = {makeDefaultSwatch()};
    generateGlobalSwatchCSSVars(false);
    if (resetSets)
        resetColourSetArray();
}

void ColourDocument::resetColourSetArray()
{
    if (ProjectState *state = activeState())
        state->swatchColorSetArray = defaultColourSetArray();
}

// Starts a run on the list as it is now and returns; the push happens in the callback. Project,
// start flag and run number are captured, because the active project and the members may have
// changed by the time the result comes.
void ColourDocument::generateGlobalSwatchCSSVars(bool start)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    const QString projectID = m_host.activeProjectID();
    const quint64 regeneration = ++m_regenerations;
    // An ordinary run started after a load's run sets this back to false. The load is still
    // completed, since the mark in m_awaitingFirstPush does not depend on this flag.
    m_pendingStart = start;
    if (start)
        m_awaitingFirstPush.insert(projectID, regeneration);
    m_regenerator.start(state->swatchThumb, [this, projectID, start, regeneration](const SwatchCSSList &list) {
        // Stored under the project the run was started for, before the test for the active one, so
        // a result that comes after a tab change is kept for the right project.
        m_css.insert(projectID, list);
        // Results of a project that is no longer active wait for its return.
        if (projectID != m_host.activeProjectID())
            return;
        // The CSS goes to the canvas before the script below is run for a load.
        refreshGlobalSwatchClasses();
        // A load's first push, even one that waited for the project's tab.
        const auto awaiting = m_awaitingFirstPush.constFind(projectID);
        // projectShown marks a load with the number the next run will take. With 7 runs started
        // the mark is 8: run 7 may still push its list, but it cannot end the wait, while run 8 or
        // any later one does. Removing the mark keeps later ordinary runs from repeating the
        // load's script.
        if (start || (awaiting != m_awaitingFirstPush.cend() && regeneration >= *awaiting)) {
            m_awaitingFirstPush.remove(projectID);
            if (m_host.executeJS)
                m_host.executeJS(QStringLiteral("SGSO(ST)"));
            m_pendingStart = false;
        }
    });
}

void ColourDocument::refreshGlobalSwatchClasses()
{
    const SwatchCSSList &list = activeSwatchCSSList();
    if (m_host.executeJS) {
        m_host.executeJS(swatchVarsScript(list));
        m_host.executeJS(swatchStyleScript(list));
    }
    // The code page has its own copy of the CSS, made from the same list, and gets it only while
    // such a page is active.
    if (m_host.activePageIsCodePage && m_host.activePageIsCodePage())
        codePageHooks().updateProjectSwatchCSS(swatchCodePageCSS(list));
    Q_EMIT swatchCSSPushed();
}

// --- one swatch ---

void ColourDocument::addNewGlobalSwatch(const swatchObject &swatch)
{
    // Adds one entry to the CSS list without a full run. The default swatch gets none here, and an
    // id already listed is left as it is, so a second call neither duplicates the entry nor pushes
    // again.
    const QString projectID = m_host.activeProjectID();
    const QString id = swatch.swatchID();
    if (!isValidSwatchID(id) || id == kDefaultSwatchID)
        return;
    SwatchCSSList &list = m_css[projectID];
    for (const SwatchCSSEntry &entry : std::as_const(list))
        if (entry.id == id)
            return;
    list.append(swatchCSSEntry(id, swatchValue(swatch)));
    refreshGlobalSwatchClasses();
    markUnsaved(projectID);
}

void ColourDocument::updateGlobalSwatchColourValue(const QString &swatchID, const QString &hexColor,
                                                   const QString &rgbColor)
{
    const QString projectID = m_host.activeProjectID();
    SwatchCSSList &list = m_css[projectID];
    auto entry = std::find_if(list.begin(), list.end(), [&](const SwatchCSSEntry &e) { return e.id == swatchID; });
    // An id without a CSS entry ends here: nothing is sent to the canvas, no signal is emitted and
    // the project is not marked.
    if (entry == list.end())
        return;
    // The rgba text is preferred as it carries the alpha: "#FF0000" with "rgba(255,0,0,0.50)"
    // stores the latter. If the second text has no "rgba" in it, for instance because it is empty,
    // the hex text is used.
    const QString value = rgbColor.contains(QLatin1String("rgba")) ? rgbColor : hexColor;
    *entry = swatchCSSEntry(swatchID, value);
    // Only this swatch's entry goes to the canvas (a slider sends many), in
    // one script: each call is a message to the page's process.
    if (m_host.executeJS)
        m_host.executeJS(swatchEntryScript(*entry, value) +
                         QStringLiteral("refreshZundAutoTextForSwatch(%1);").arg(jsLiteral(swatchID)));
    if (m_host.activePageIsCodePage && m_host.activePageIsCodePage())
        codePageHooks().updateProjectSwatchCSS(swatchCodePageCSS(list));
    Q_EMIT swatchCSSPushed();
    inspectorHooks().updateGlobalColour(swatchID);
    Q_EMIT globalSwatchRecoloured(swatchID);
    markUnsaved(projectID);
}

void ColourDocument::deleteGlobalSwatch(const QString &swatchID)
{
    // Done before the early return below, so set orders are tidied even when the swatch had no CSS
    // entry. It only drops ids missing from swatchThumb, so the record must be gone before this
    // method is called.
    tidyColourSetOrders();
    const QString projectID = m_host.activeProjectID();
    SwatchCSSList &list = m_css[projectID];
    const qsizetype removed = list.removeIf([&](const SwatchCSSEntry &e) { return e.id == swatchID; });
    if (removed == 0)
        return;
    refreshGlobalSwatchClasses();
    // Elements on the canvas are told after the CSS without the swatch has been pushed.
    if (m_host.executeJS)
        m_host.executeJS(QStringLiteral("removeDeletedGlobalSwatchFromElement(%1);").arg(jsLiteral(swatchID)));
    markUnsaved(projectID);
}

void ColourDocument::tidyColourSetOrders()
{
    // A set's own order names only swatches the project has: an id freed by
    // a deletion may be drawn again by a later swatch, which would then take
    // the old place.
    ProjectState *state = activeState();
    if (!state || state->swatchColorSetArray.kind() != archive::Kind::Array)
        return;
    const QStringList ids = swatchIDs(state->swatchThumb);
    const QSet<QString> present(ids.cbegin(), ids.cend());
    QList<archive::Value> sets = colourSetEntries(state->swatchColorSetArray);
    bool changed = false;
    for (archive::Value &entry : sets) {
        // A set without an order of its own is left that way, rather than being given an empty
        // one.
        if (!colourSetHasIDArray(entry))
            continue;
        const QStringList order = colourSetIDArray(entry);
        QStringList kept;
        for (const QString &id : order)
            if (present.contains(id))
                kept << id;
        // Comparing sizes is enough, because `kept` is `order` with entries left out: 4,7,9
        // without swatch 7 becomes 4,9, and equal sizes mean equal lists.
        if (kept.size() == order.size())
            continue;
        entry = withColourSetIDArray(entry, kept);
        changed = true;
    }
    if (changed)
        state->swatchColorSetArray = colourSetArray(sets, state->swatchColorSetArray);
}

// --- unused swatches ---

void ColourDocument::deleteAllUnusedColors()
{
    // Removes nothing itself. It sends the project's ids as one quoted, comma-separated string
    // such as "3,8,12", and the removal waits for processRemoveAllUnUsedGlobalColours.
    const ProjectState *state = activeState();
    if (!state || !m_host.executeJS)
        return;
    QStringList ids;
    for (const QString &id : swatchIDs(state->swatchThumb))
        if (isValidSwatchID(id))
            ids << id;
    m_host.executeJS(QStringLiteral("getUnusedSwatchIDArray(%1);").arg(jsLiteral(ids.join(QLatin1Char(',')))));
}

bool ColourDocument::processRemoveAllUnUsedGlobalColours(const QStringList &givenIDs)
{
    ProjectState *state = activeState();
    if (!state)
        return false;
    // The default swatch stands for no colour and is never removed; ids the
    // project does not have are not counted.
    const QStringList present = swatchIDs(state->swatchThumb);
    QStringList ids;
    // Repeats are dropped too, so the count in the question is right: 5,5,9 in a project that has
    // 5 but not 9 leaves one id and the singular wording.
    for (const QString &id : givenIDs)
        if (id != kDefaultSwatchID && isValidSwatchID(id) && present.contains(id) && !ids.contains(id))
            ids << id;
    if (ids.isEmpty()) {
        if (m_host.alert)
            m_host.alert(tr("Zunds"), tr("All Global Swatches are currently in use."));
        return false;
    }
    const QString message =
        ids.size() == 1
            ? tr("%1 unused Global Swatch was found, would you like to delete it?").arg(ids.size())
            : tr("%1 unused Global Swatches were found, would you like to delete them?").arg(ids.size());
    // Without a way to ask, the answer counts as no and nothing is deleted.
    if (!m_host.callBackAlert ||
        !m_host.callBackAlert(message, tr("Unused Swatches Found"), tr("Yes, Delete"), tr("Cancel")))
        return false;
    state = activeState(); // the question may have run an event loop
    if (!state)
        return false;
    // The records go before the deleteGlobalSwatch calls below, whose tidying drops only ids that
    // the list no longer holds. Walking from the end keeps the remaining indexes valid.
    for (qsizetype i = state->swatchThumb.size() - 1; i >= 0; --i) {
        const swatchObjectPtr swatch = state->swatchThumb.at(i);
        if (swatch && ids.contains(swatch->swatchID()))
            state->swatchThumb.removeAt(i);
    }
    // Each removed swatch also leaves the CSS and the elements of the canvas,
    // so a later swatch that draws a freed id never inherits the old colour.
    for (const QString &id : std::as_const(ids))
        deleteGlobalSwatch(id);
    // Needed besides the mark made in deleteGlobalSwatch, which returns before marking when a
    // swatch had no CSS entry.
    markUnsaved(m_host.activeProjectID());
    Q_EMIT swatchesChanged();
    return true;
}

// --- new swatches ---

std::optional<QString> ColourDocument::newSwatchID(const QList<swatchObjectPtr> &swatches) const
{
    const QString id = generateUniqueID(swatchIDs(swatches));
    // A null string is the generator's sign that no id is free; it becomes an empty optional so
    // that callers cannot store it as an id.
    if (id.isNull())
        return std::nullopt;
    return id;
}

void ColourDocument::applySwatchToSelection(const QString &swatchID)
{
    if (!isValidSwatchID(swatchID) || !m_host.executeJS)
        return;
    // Numbers only inside the brackets: the id is checked to be one.
    m_host.executeJS(QStringLiteral("applyObjColor([%1],GTO());").arg(swatchID.toInt()));
}

void ColourDocument::applySwatchesToSelection(const QStringList &swatchIDs)
{
    if (!m_host.executeJS || swatchIDs.isEmpty())
        return;
    if (swatchIDs.contains(kDefaultSwatchID)) {
        m_host.executeJS(QStringLiteral("clearObjColor(TIO,true);"));
        return;
    }
    QStringList numbers;
    for (const QString &id : swatchIDs)
        if (isValidSwatchID(id))
            numbers << QString::number(id.toInt());
    // If every id was refused, no script is sent, rather than one with empty brackets.
    if (!numbers.isEmpty())
        m_host.executeJS(QStringLiteral("applyObjColor([%1],GTO());").arg(numbers.join(QLatin1Char(','))));
}

void ColourDocument::clearSwatchFromSelection()
{
    if (m_host.executeJS)
        m_host.executeJS(QStringLiteral("CCS();"));
}

std::optional<QString> ColourDocument::addSwatch(const Colour &colour, const QString &name,
                                                 const QString &colorSetID, bool profileChecked)
{
    ProjectState *state = activeState();
    if (!state)
        return std::nullopt;
    const auto id = newSwatchID(state->swatchThumb);
    // Checked before any record is made, so a full project is left unchanged and the user is told
    // why.
    if (!id) {
        if (m_host.alert)
            m_host.alert(tr("Zunds"), tr("This project has no free swatch id left."));
        return std::nullopt;
    }
    // Both texts are made from this one value, so the hex and rgba forms of the record describe
    // the same colour.
    const Colour value = profileChecked ? checkColourProfile(colour) : colour;
    swatchObjectPtr swatch = swatchObject::create();
    swatch->setSwatchID(*id);
    swatch->setSwatchName(name);
    swatch->setHexValue(convertNSColorToHexString(value));
    swatch->setRgbaValue(convertNSColorToRGBAString(value));
    swatch->setColorSetID(colorSetID);
    state->swatchThumb.append(swatch);
    // The record is already in the list, and its CSS entry is added directly, so no full
    // regeneration is needed.
    addNewGlobalSwatch(*swatch);
    // addNewGlobalSwatch returns without marking when the CSS list already has the id, yet the
    // record above is new in any case.
    markUnsaved(m_host.activeProjectID());
    Q_EMIT swatchesChanged();
    return id;
}

std::optional<QString> ColourDocument::applyColourToSelection(const Colour &colour)
{
    ProjectState *state = activeState();
    if (!state)
        return std::nullopt;
    const QString hex = convertNSColorToHexString(colour);
    for (const swatchObjectPtr &swatch : std::as_const(state->swatchThumb)) {
        // The hex texts must match exactly, and the first match in list order wins. A swatch whose
        // id could not be sent to the canvas is passed over.
        if (swatch && swatch->hexValue() == hex && isValidSwatchID(swatch->swatchID())) {
            applySwatchToSelection(swatch->swatchID());
            return swatch->swatchID();
        }
    }
    // Added without the profile check, so the new record gets the same hex that was searched for
    // above, and dropping the colour again finds this swatch instead of making another.
    const auto id = addSwatch(colour, capitalisedColourName(nameForColor(colour)), QString());
    if (id)
        applySwatchToSelection(*id);
    return id;
}

void ColourDocument::reportErrors(const QStringList &errors)
{
    if (!errors.isEmpty() && m_host.alert)
        m_host.alert(tr("Zunds"), errors.join(QLatin1Char('\n')));
}

void ColourDocument::playSound(const QString &name)
{
    if (m_host.playSound)
        m_host.playSound(name);
}

void ColourDocument::triggerHapticFeedback()
{
    if (m_host.triggerHapticFeedback)
        m_host.triggerHapticFeedback();
}

// Returns false both for the second button and when no question can be asked, so callers may treat
// false as "do nothing".
bool ColourDocument::confirm(const QString &message, const QString &title, const QString &first,
                             const QString &second)
{
    return m_host.callBackAlert && m_host.callBackAlert(message, title, first, second);
}

void ColourDocument::recolourSwatch(const QString &swatchID, const QString &hexColor, const QString &rgbColor)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    // The records are changed before updateGlobalSwatchColourValue, whose signals may lead
    // listeners to read them. The loop does not stop at a match, so each record with this id gets
    // the colour.
    for (const swatchObjectPtr &swatch : std::as_const(state->swatchThumb)) {
        if (swatch && swatch->swatchID() == swatchID) {
            swatch->setHexValue(hexColor);
            swatch->setRgbaValue(rgbColor);
        }
    }
    updateGlobalSwatchColourValue(swatchID, hexColor, rgbColor);
    Q_EMIT swatchesChanged();
}

void ColourDocument::removeSwatch(const QString &swatchID)
{
    ProjectState *state = activeState();
    if (!state || swatchID == kDefaultSwatchID)
        return;
    // Must come before deleteGlobalSwatch, which takes out of the set orders only ids that are no
    // longer in this list. Null entries stay where they are.
    const qsizetype removed =
        state->swatchThumb.removeIf([&](const swatchObjectPtr &s) { return s && s->swatchID() == swatchID; });
    if (removed == 0)
        return;
    deleteGlobalSwatch(swatchID);
    markUnsaved(m_host.activeProjectID());
    Q_EMIT swatchesChanged();
}

void ColourDocument::moveSwatch(const QString &swatchID, const QString &besideID, bool after)
{
    ProjectState *state = activeState();
    if (!state || swatchID == kDefaultSwatchID || swatchID == besideID)
        return;
    auto indexOf = [state](const QString &id) {
        for (qsizetype i = 0; i < state->swatchThumb.size(); ++i)
            if (state->swatchThumb.at(i) && state->swatchThumb.at(i)->swatchID() == id)
                return i;
        return qsizetype(-1);
    };
    const qsizetype from = indexOf(swatchID);
    // Both swatches are looked up before anything is taken out, so an unknown neighbour cannot
    // make the moved swatch disappear.
    if (from < 0 || indexOf(besideID) < 0)
        return;
    const swatchObjectPtr moving = state->swatchThumb.takeAt(from);
    // Looked up again because taking the swatch out may have shifted its neighbour. In 0,A,B,C,
    // moving A after C finds C at 2 instead of 3, so A goes in at 3 and the list becomes 0,B,C,A.
    const qsizetype beside = indexOf(besideID);
    // Index 0 is never given to a moved swatch: placing one before the first entry puts it at 1.
    // That index exists, since the neighbour is still in the list.
    state->swatchThumb.insert(std::max<qsizetype>(1, after ? beside + 1 : beside), moving);
    // A full run, because the CSS list is to follow the new order and not just gain or lose an
    // entry.
    generateGlobalSwatchCSSVars(false);
    markUnsaved(m_host.activeProjectID());
    Q_EMIT swatchesChanged();
}

// Stores the ids as given, without checking them against the swatch list; tidyColourSetOrders
// later drops those that have no swatch.
void ColourDocument::setColourSetOrder(const QString &setID, const QStringList &ids)
{
    ProjectState *state = activeState();
    if (!state || state->swatchColorSetArray.kind() != archive::Kind::Array)
        return;
    QList<archive::Value> sets = colourSetEntries(state->swatchColorSetArray);
    for (archive::Value &entry : sets)
        if (colourSetID(entry) == setID)
            entry = withColourSetIDArray(entry, ids);
    state->swatchColorSetArray = colourSetArray(sets, state->swatchColorSetArray);
    markUnsaved(m_host.activeProjectID());
    Q_EMIT swatchesChanged();
}

int ColourDocument::importPaletteAsSwatches(const ColourPalette &list)
{
    ProjectState *state = activeState();
    if (!state)
        return 0;
    const int added = appendPalette(state->swatchThumb, list, QString());
    // The whole palette costs one run and one signal, and a palette that added nothing leaves the
    // project unmarked.
    if (added > 0) {
        generateGlobalSwatchCSSVars(false);
        markUnsaved(m_host.activeProjectID());
        Q_EMIT swatchesChanged();
    }
    return added;
}

// --- purge ---

void ColourDocument::globalSwatchesPurged()
{
    // The list has already been replaced when this is called, so the tidying drops the ids of all
    // purged swatches from the set orders.
    tidyColourSetOrders();
    generateGlobalSwatchCSSVars(false);
    setActiveSwatch(QString());
    Q_EMIT swatchesChanged();
}

// Collects the part after the ten characters of "color-set-", so "color-set-12" counts as 12
// taken. Ids of another form are skipped, as they cannot equal a result that starts with this
// prefix. The new id is not reserved: it counts as used only once a set with it is in the project.
QString ColourDocument::newColourSetID() const
{
    const ProjectState *state = activeState();
    const QStringList used = state ? colourSetIDs(state->swatchColorSetArray) : QStringList();
    QStringList numbers;
    for (const QString &id : used)
        if (id.startsWith(QLatin1String("color-set-")))
            numbers << id.mid(10);
    const QString number = generateUniqueID(numbers);
    return number.isNull() ? QString() : QStringLiteral("color-set-") + number;
}

} // namespace zunds
