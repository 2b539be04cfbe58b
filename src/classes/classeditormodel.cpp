/*
 * Holds the style rows of one class, in one state and at one breakpoint, and carries each change
 * back to the class store. Choosing a class or state, or refreshing, rebuilds the rows from the
 * store's record. An edit takes an undo snapshot first, then changes the rows, then pushes them
 * all as one rules text, and signals last. Undo, redo and the revert backup are kept per
 * breakpoint and start anew when the class or state changes. Edits the store reports by signal
 * change the rows without being pushed back.
 */
#include "classes/classeditormodel.h"

#include "assets/assethooks.h"
#include "classes/classnames.h"
#include "classes/csscatalogue.h"
#include "classes/cssdeclarations.h"
#include "classes/cssvalidator.h"
#include "classes/cssvalues.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"

#include <QFileInfo>
#include <QFutureWatcher>

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>

Q_LOGGING_CATEGORY(lcClassEditor, "zunds.classes.editor")

namespace zunds {

namespace {

// What editSides arrives at when all four sides are blank; it is then stored as an empty value, so
// no declaration is written.
const QString kNoEdge = QStringLiteral("no_value no_value no_value no_value");

// For properties without an entry in the catalogue. The keywords are made from the name, so
// "grid-auto-flow" becomes "grid,auto,flow" and can be found by any of its parts.
CSSPropertyRow newRow(const QString &property)
{
    CSSPropertyRow row;
    row.property = property;
    row.title = cssPropertyTitle(property);
    row.section = cssSectionOf(property);
    row.keywords = QString(property).replace(QLatin1Char('-'), QLatin1Char(','));
    return row;
}

// White space alone counts as no value, so such a row is left out of the written rules.
bool hasValue(const CSSPropertyRow &row)
{
    return !row.value.trimmed().isEmpty();
}

} // namespace

ClassEditorModel::ClassEditorModel(ClassStore &store, QObject *parent) : QObject(parent), m_store(&store)
{
    connect(&store, &ClassStore::classValueEdited, this,
            [this](const QString &name, const QString &property, const QString &shown, bool important) {
                if (name != removeDotFromStartOfClassName(m_activeClassName))
                    return;
                // Switches to the normal state before touching the rows, since the reported value
                // belongs there and would otherwise land in the rows of hover or another state.
                processSetActiveState(QStringLiteral("normal"));
                if (property.contains(QLatin1String("margin-")) || property.contains(QLatin1String("padding-"))) {
                    updateEdgeValueWithSingleEdge(property, shown, important);
                } else {
                    QString value = shown;
                    // The border-radius row holds four corners, so a single "4px" is shown as "4px
                    // 4px 4px 4px".
                    if (property == QLatin1String("border-radius"))
                        value = QStringList{shown, shown, shown, shown}.join(QLatin1Char(' '));
                    updateValueInMasterArray({property, value, important, std::nullopt});
                }
                Q_EMIT rowChanged(property);
            });
    connect(&store, &ClassStore::classRenamed, this, [this](const QString &oldName, const QString &newName) {
        // The reload goes through populateClassData, so a rename also returns to the normal state
        // and starts a new undo history.
        if (removeDotFromStartOfClassName(m_activeClassName) == oldName)
            populateClassData(newName);
    });
    connect(&store, &ClassStore::classDeleted, this, [this](const QString &name) {
        if (removeDotFromStartOfClassName(m_activeClassName) == name) {
            m_activeClassName.clear();
            m_rows.clear();
            Q_EMIT noClass();
        }
    });
    connect(&store, &ClassStore::lockChanged, this, [this](const QString &name) {
        if (removeDotFromStartOfClassName(m_activeClassName) == name)
            Q_EMIT lockChanged(locked());
    });
}

int ClassEditorModel::activeBreakpoint() const
{
    return m_store ? m_store->host().activeBreakpoint() : 1;
}

// The pointer leads into m_rows. Use it before the rows are rebuilt or one is added, as either can
// leave it dangling.
const CSSPropertyRow *ClassEditorModel::row(const QString &property) const
{
    for (const CSSPropertyRow &r : m_rows)
        if (r.property == property)
            return &r;
    return nullptr;
}

bool ClassEditorModel::locked() const
{
    return m_store && m_store->isLocked(removeDotFromStartOfClassName(m_activeClassName));
}

// The selector under which the store keeps the rules of the current state. The name passes through
// both dot helpers, so m_activeClassName may hold it with or without its dot.
QString ClassEditorModel::getClassStorageName() const
{
    return checkIfClassNeedsDot(removeDotFromStartOfClassName(m_activeClassName)) + classStateSuffix(m_activeState);
}

// Collects the state's records over all breakpoints. Opaque records are skipped because their name
// field is raw CSS text, not a selector.
ClassRecordList ClassEditorModel::stateRecords(const QString &state) const
{
    ClassRecordList out;
    const QString name = checkIfClassNeedsDot(removeDotFromStartOfClassName(m_activeClassName)) + classStateSuffix(state);
    for (const ClassRecord &r : m_store->records())
        if (!r.opaque && r.name == name)
            out.append(r);
    return out;
}

// --- loading ---

const ClassEditorModel::BreakpointHistory &ClassEditorModel::history() const
{
    // One shared empty history, so that a const look at a breakpoint without an entry does not
    // have to create one.
    static const BreakpointHistory none;
    const auto it = m_history.constFind(m_rowsBreakpoint);
    return it == m_history.cend() ? none : *it;
}

// Call this after buildRows: the backup it takes is a copy of the rows as they are now. The
// histories of all breakpoints are dropped, not just that of the current one.
void ClassEditorModel::startHistory()
{
    m_history.clear();
    takeRevertBackup();
}

void ClassEditorModel::takeRevertBackup()
{
    BreakpointHistory &h = history();
    // The first backup of a breakpoint stays, so coming back to it later does not turn edited rows
    // into the state that revert returns to.
    if (h.hasBackup)
        return;
    h.revertBackup = m_rows;
    h.hasBackup = true;
}

void ClassEditorModel::populateClassData(const QString &name)
{
    // Emitted while the previous class, state and rows are still in place. The signals at the end
    // come after rows, history and preview have all been set, so listeners can read the new state
    // from any of them.
    Q_EMIT aboutToReload();
    m_activeClassName = removeDotFromStartOfClassName(name);
    m_activeState = QStringLiteral("normal");
    buildRows();
    startHistory();
    populateStatePreviewCSS();
    Q_EMIT classChanged(m_activeClassName);
    Q_EMIT lockChanged(locked());
    Q_EMIT historyChanged();
    Q_EMIT rowsReset();
}

void ClassEditorModel::populateWithElementsFirstClass(const QStringList &classes, const QString &lastEdited,
                                                      const QString &styleAuto)
{
    // The last edited class goes first, then styleAuto, then the element's first class; the first
    // two count only if the element has them. With classes a, b, c, last edited x and styleAuto c,
    // the choice is c. An empty list ends in noClass.
    QString chosen = classes.value(0);
    if (!lastEdited.isEmpty() && classes.contains(lastEdited))
        chosen = lastEdited;
    else if (!styleAuto.isEmpty() && classes.contains(styleAuto))
        chosen = styleAuto;
    if (chosen.isEmpty()) {
        m_activeClassName.clear();
        m_rows.clear();
        Q_EMIT noClass();
        return;
    }
    populateClassData(chosen);
}

void ClassEditorModel::processSetActiveState(const QString &state)
{
    // An unknown state is ignored as well as the current one, so a repeated call does not wipe the
    // undo history.
    if (state == m_activeState || !classEditorStates().contains(state))
        return;
    Q_EMIT aboutToReload();
    m_activeState = state;
    buildRows();
    startHistory();
    populateStatePreviewCSS();
    Q_EMIT historyChanged();
    Q_EMIT rowsReset();
}

void ClassEditorModel::refreshActiveClassData()
{
    // Unlike a change of class or state, a refresh keeps the histories, so the undo steps of a
    // breakpoint are still there after looking at another one.
    if (!hasClass())
        return;
    Q_EMIT aboutToReload();
    buildRows();
    // The first look at a breakpoint is its opening state for revert.
    takeRevertBackup();
    populateStatePreviewCSS();
    Q_EMIT historyChanged();
    Q_EMIT rowsReset();
}

// Reads the current record's rules into rows: first one for each catalogue property, with or
// without a value, then one for each other declared property. A class without a record at this
// breakpoint reads as empty rules, so the catalogue rows still appear.
void ClassEditorModel::buildRows()
{
    m_rows.clear();
    // Remembers which breakpoint these rows came from. Writing and history use this number, not
    // the host's current one, until the rows are built again.
    m_rowsBreakpoint = activeBreakpoint();
    if (!m_store || m_activeClassName.isEmpty())
        return;
    const qsizetype index = m_store->indexOf(getClassStorageName(), m_rowsBreakpoint);
    const CSSDeclarationList declarations =
        parseCSSDeclarations(index >= 0 ? m_store->records().at(index).rules : QString());

    struct Entry
    {
        QString value;
        bool important = false;
        int order = -1;
    };
    // `map` holds the value to show for each property; where a property is repeated, the last
    // declaration wins. `declared` holds the names as written, before any folding, and so tells a
    // real shorthand from one made up below.
    QHash<QString, Entry> map;
    QSet<QString> declared;
    for (const CSSDeclaration &d : declarations) {
        map.insert(d.property, {d.value, d.important, d.order.value_or(-1)});
        declared.insert(d.property);
    }
    // Older projects wrote the fill rule under a name browsers ignore.
    if (map.contains(QStringLiteral("fill-type")) && !map.contains(QStringLiteral("fill-rule")))
        map.insert(QStringLiteral("fill-rule"), map.take(QStringLiteral("fill-type")));
    QSet<QString> shown;
    // Single sides are folded into one shorthand row when the rules do not have the shorthand
    // themselves. With "margin: 0; margin-top: 4px" nothing is folded: margin keeps its row and
    // margin-top gets one of its own.
    for (const QString &shorthand : edgeShorthands()) {
        if (declared.contains(shorthand))
            continue;
        const QString value = collapsedEdgeValue(declarations, shorthand, shorthand == QLatin1String("border-radius"));
        if (value.isEmpty())
            continue;
        // The folded row takes the lowest known order of its sides, so it is written where the
        // first of them stood: orders 5 and 3 give 3, 5 and -1 give 5. One important side makes
        // the whole row important.
        int order = -1;
        bool important = false;
        for (const CSSDeclaration &d : declarations) {
            if (edgeLonghands(shorthand).contains(d.property)) {
                const int o = d.order.value_or(-1);
                if (o >= 0 && (order < 0 || o < order))
                    order = o;
                important = important || d.important;
            }
        }
        map.insert(shorthand, {value, important, order});
        // Marks the sides as dealt with, so the loop over the remaining declarations does not add
        // rows that would write them a second time.
        for (const QString &longhand : edgeLonghands(shorthand))
            shown.insert(longhand);
    }
    // A background shorthand keeps its own row, so layered images and
    // variables survive every edit; its parts show as hints on their rows.
    QMap<QString, QString> backgroundParts;
    if (declared.contains(QStringLiteral("background")))
        backgroundParts = expandBackgroundShorthand(map.value(QStringLiteral("background")).value);
    // Keeps the old name from getting its own row below, now that its value is shown under
    // fill-rule.
    shown.insert(QStringLiteral("fill-type"));
    for (const CSSPropertyDefinition &d : cssPropertyCatalogue()) {
        CSSPropertyRow row;
        row.property = d.property;
        row.title = d.title;
        row.section = d.section;
        row.keywords = d.keywords;
        const Entry e = map.value(d.property);
        row.value = e.value;
        row.important = e.important;
        // An order of -1 means the property has no place in the written rules yet.
        row.order = map.contains(d.property) ? e.order : -1;
        row.hint = backgroundParts.value(d.property);
        m_rows.append(row);
        shown.insert(d.property);
    }
    for (const CSSDeclaration &d : declarations) {
        if (d.property.isEmpty() || shown.contains(d.property))
            continue;
        CSSPropertyRow row = newRow(d.property);
        const Entry e = map.value(d.property);
        row.value = e.value;
        row.important = e.important;
        row.order = e.order;
        m_rows.append(row);
        shown.insert(d.property);
    }
}

CSSPropertyRows ClassEditorModel::search(const QString &text) const
{
    // Every word has to occur somewhere in the keywords, in any order and letter case: "flow grid"
    // finds "grid,auto,flow". A blank search gives all rows.
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return m_rows;
    CSSPropertyRows out;
    for (const CSSPropertyRow &r : m_rows) {
        bool all = true;
        for (const QString &w : words)
            all = all && r.keywords.contains(w, Qt::CaseInsensitive);
        if (all)
            out.append(r);
    }
    return out;
}

// Rows with an order go before rows without one. Two rows without an order compare as equal, and
// the stable sort in orderedRows then leaves them in row order.
int ClassEditorModel::ruleOrderCompare(const CSSPropertyRow &a, const CSSPropertyRow &b)
{
    if (a.order >= 0 && b.order >= 0)
        return a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
    if (a.order >= 0)
        return -1;
    if (b.order >= 0)
        return 1;
    return 0;
}

// The rows that have a value, in the order they are written. The store text, the code text and the
// state preview all start from this list.
CSSPropertyRows ClassEditorModel::orderedRows() const
{
    CSSPropertyRows out;
    for (const CSSPropertyRow &r : m_rows)
        if (hasValue(r))
            out.append(r);
    std::stable_sort(out.begin(), out.end(),
                     [](const CSSPropertyRow &a, const CSSPropertyRow &b) { return ruleOrderCompare(a, b) < 0; });
    return out;
}

// --- edits ---

int ClassEditorModel::nextCSSRuleOrder() const
{
    // Looks at rows with a value only, and counts one without an order as 0. Orders 0, 2 and -1
    // give 3; no rows with a value give 0.
    int highest = -1;
    for (const CSSPropertyRow &r : m_rows)
        if (!r.value.isEmpty())
            highest = std::max(highest, std::max(r.order, 0));
    return highest + 1;
}

// Must run before the rows change, since it stores them as they are. It also ends a run of steps
// and clears redo, because the undone steps no longer follow from the new state. Past 100
// snapshots the oldest goes.
void ClassEditorModel::registerUndoSnapshot()
{
    m_stepProperty.clear();
    BreakpointHistory &h = history();
    h.undo.append(m_rows);
    if (h.undo.size() > 100)
        h.undo.removeFirst();
    h.redo.clear();
    Q_EMIT historyChanged();
}

// Changes the rows in memory and nothing else; the caller takes the snapshot, pushes and signals.
// A missing order or important flag in the change means that the row keeps its own, apart from the
// cases below.
void ClassEditorModel::updateValueInMasterArray(const CSSRowChange &change)
{
    for (CSSPropertyRow &r : m_rows) {
        if (r.property != change.property)
            continue;
        std::optional<int> fresh;
        // Worked out before the value is set, while this row is still empty and so not counted.
        // With an old order of 7 on this row and 2 as the highest elsewhere, it gets 3; set first,
        // its stale 7 would count and give 8.
        if (r.value.isEmpty() && !change.value.isEmpty())
            fresh = nextCSSRuleOrder();
        r.value = change.value;
        if (change.order)
            r.order = *change.order;
        else if (fresh)
            r.order = *fresh;
        // Emptying a value without naming the flag also drops the flag, so a value typed later
        // does not turn out important by surprise.
        if (change.important)
            r.important = *change.important;
        else if (change.value.isEmpty())
            r.important = false;
        return;
    }
    // Clearing a property that has no row needs no new row.
    if (change.value.isEmpty())
        return;
    CSSPropertyRow row = newRow(change.property);
    row.value = change.value;
    row.important = change.important.value_or(false);
    row.order = change.order.value_or(nextCSSRuleOrder());
    m_rows.append(row);
}

// Writes all rows with a value as the complete rules of the record, so a property missing from the
// rows is gone from the class afterwards. With no values left, an empty list of declarations is
// written.
void ClassEditorModel::pushUpdateToProjectClass()
{
    if (!m_store || !hasClass())
        return;
    CSSDeclarationList list;
    for (const CSSPropertyRow &r : orderedRows())
        list.append(CSSDeclaration{r.property, r.value, r.important, r.order});
    // Goes to the breakpoint the rows were read from. If the host has switched since, the rows
    // must not overwrite the rules of the new breakpoint.
    m_store->writeClassRules(getClassStorageName(), m_rowsBreakpoint, writeCSSDeclarations(list, true));
    // Set on each push, also by undo and redo; revertChanges has to reset it after its own push.
    history().revertAvailable = true;
    populateStatePreviewCSS();
    m_store->host().executeJS(QStringLiteral("AEOM();"));
    m_store->host().executeCodePageJS(QStringLiteral("updateSelectionOverlays();"));
}

void ClassEditorModel::editValue(const QString &property, const QString &value, std::optional<bool> important)
{
    if (locked() || !hasClass())
        return;
    // The end of a run of steps: its snapshot is taken.
    if (!m_stepProperty.isEmpty() && m_stepProperty == property)
        m_stepProperty.clear();
    else
        registerUndoSnapshot();
    updateValueInMasterArray({property, value, important, std::nullopt});
    pushUpdateToProjectClass();
    Q_EMIT rowChanged(property);
}

// For values that change continuously. The first step of a property takes the snapshot and the
// following ones share it: steps 10, 11, 12 closed by editValue with 12 make one undo step, back
// to the value before 10.
void ClassEditorModel::editValueStep(const QString &property, const QString &value)
{
    if (locked() || !hasClass())
        return;
    if (m_stepProperty != property) {
        registerUndoSnapshot();
        // Set after the snapshot, because registerUndoSnapshot clears it.
        m_stepProperty = property;
    }
    updateValueInMasterArray({property, value, std::nullopt, std::nullopt});
    pushUpdateToProjectClass();
    Q_EMIT rowChanged(property);
}

void ClassEditorModel::editSides(const QString &property, const QStringList &fourSides)
{
    QStringList sides;
    // Missing or blank sides are filled with no_value to keep the four positions: "4px", "",
    // "8px", "" becomes "4px no_value 8px no_value".
    for (int i = 0; i < 4; ++i) {
        const QString side = fourSides.value(i).trimmed();
        sides << (side.isEmpty() ? QStringLiteral("no_value") : side);
    }
    const QString value = sides.join(QLatin1Char(' '));
    editValue(property, value == kNoEdge ? QString() : value);
}

// Changes one side inside its shorthand row: with margin at "1px 2px 3px 4px", margin-left 9px
// gives "1px 2px 3px 9px". The important flag applies to the whole row, as the sides have none of
// their own. A property that is no side, or whose shorthand has no row, is ignored.
void ClassEditorModel::updateEdgeValueWithSingleEdge(const QString &property, const QString &value, bool important)
{
    const auto side = edgeOfLonghand(property);
    if (!side)
        return;
    QString shorthand = property;
    shorthand.remove(QLatin1Char('-') + *side);
    const CSSPropertyRow *r = row(shorthand);
    if (!r)
        return;
    const QMap<QString, QString> sides = splitEdgeValues(r->value, false);
    QStringList out;
    for (const char *key : {"top", "right", "bottom", "left"}) {
        const QString k = QLatin1String(key);
        out << (k == *side ? (value.isEmpty() ? QStringLiteral("no_value") : value) : sides.value(k, QStringLiteral("no_value")));
    }
    updateValueInMasterArray({shorthand, out.join(QLatin1Char(' ')), important, std::nullopt});
}

void ClassEditorModel::toggleImportant(const QString &property)
{
    const CSSPropertyRow *r = row(property);
    if (!r || locked())
        return;
    registerUndoSnapshot();
    updateValueInMasterArray({property, r->value, !r->important, std::nullopt});
    pushUpdateToProjectClass();
    Q_EMIT rowChanged(property);
}

// Passes false for the flag outright, so the reset clears value and important together in one undo
// step.
void ClassEditorModel::resetValue(const QString &property)
{
    editValue(property, QString(), false);
}

void ClassEditorModel::chooseFont(const QString &property, const QString &value)
{
    if (locked() || !hasClass())
        return;
    registerUndoSnapshot();
    // A value may carry a weight after its first colon: "Name:700" sets the property to "Name" and
    // font-weight to 700. With nothing after the colon the weight row stays as it is. One snapshot
    // covers both rows, so a single undo takes both back.
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        updateValueInMasterArray({property, value.left(colon), std::nullopt, std::nullopt});
        const QString weight = value.mid(colon + 1);
        if (!weight.isEmpty())
            updateValueInMasterArray({QStringLiteral("font-weight"), weight, std::nullopt, std::nullopt});
    } else {
        updateValueInMasterArray({property, value, std::nullopt, std::nullopt});
    }
    pushUpdateToProjectClass();
    Q_EMIT rowChanged(property);
    if (colon >= 0)
        Q_EMIT rowChanged(QStringLiteral("font-weight"));
}

// The path is escaped before it goes between the quotes of url(...); an empty path clears the
// property.
void ClassEditorModel::chooseImage(const QString &property, const QString &path)
{
    editValue(property, path.isEmpty() ? QString() : QStringLiteral("url(\"%1\")").arg(safeEscapeString(path)));
}

void ClassEditorModel::reorderRules(const QStringList &properties)
{
    if (locked() || !hasClass())
        return;
    registerUndoSnapshot();
    // Numbers are given out only to rows that have a value, so they run without gaps: for color,
    // width, margin with width blank, color gets 0 and margin 1. Rows not named in the list keep
    // their old order and may then share a number, so pass all rows that have a value.
    int counter = 0;
    for (const QString &property : properties) {
        for (CSSPropertyRow &r : m_rows) {
            if (r.property == property && hasValue(r)) {
                r.order = counter++;
                break;
            }
        }
    }
    pushUpdateToProjectClass();
    Q_EMIT rowsReset();
}

void ClassEditorModel::requestAssetManager(const QString &property)
{
    // Opening the asset manager clears any earlier request, so the request
    // is noted after it.
    assetHooks().activateAssetManager();
    m_requestedWell = property;
}

// Answers false, changing nothing, when no property is waiting for an asset or the file's ending
// is not in the list; upper and lower case are alike.
bool ClassEditorModel::assetPathForRequestedWell(const QString &path)
{
    static const QStringList kinds = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("mp4"),
                                      QStringLiteral("svg")};
    if (m_requestedWell.isEmpty() || !kinds.contains(QFileInfo(path).suffix().toLower()))
        return false;
    chooseImage(m_requestedWell, path);
    return true;
}

// --- history and revert ---

void ClassEditorModel::restoreRows(const CSSPropertyRows &rows)
{
    // Ends any run of steps, so the next step takes a snapshot of the restored rows instead of
    // joining the run from before.
    m_stepProperty.clear();
    m_rows = rows;
    pushUpdateToProjectClass();
    Q_EMIT historyChanged();
    Q_EMIT rowsReset();
}

bool ClassEditorModel::undo()
{
    BreakpointHistory &h = history();
    if (h.undo.isEmpty())
        return false;
    // The current rows go to redo before they are replaced. Neither undo nor redo uses
    // registerUndoSnapshot here, as that would clear the redo list.
    h.redo.append(m_rows);
    restoreRows(h.undo.takeLast());
    return true;
}

bool ClassEditorModel::redo()
{
    BreakpointHistory &h = history();
    if (h.redo.isEmpty())
        return false;
    h.undo.append(m_rows);
    restoreRows(h.redo.takeLast());
    return true;
}

void ClassEditorModel::revertChanges()
{
    if (!hasClass())
        return;
    // A copy, as the rows and the history are both changed below while it is read.
    const CSSPropertyRows backup = history().revertBackup;
    // Passes the stored order too, even -1, so that the order of the rules is reverted along with
    // the values.
    for (const CSSPropertyRow &r : backup)
        updateValueInMasterArray({r.property, r.value, r.important, r.order});
    // Rows added since the class was opened go too.
    for (CSSPropertyRow &r : m_rows) {
        bool inBackup = false;
        for (const CSSPropertyRow &b : backup)
            inBackup = inBackup || b.property == r.property;
        if (!inBackup)
            r.value.clear();
    }
    pushUpdateToProjectClass();
    // Rows emptied above were not written, so reading the record again drops those outside the
    // catalogue.
    buildRows();
    BreakpointHistory &h = history();
    // Has to come after the push, which sets the flag to true. The undo and redo lists are emptied
    // because revert is not itself a step in them.
    h.revertAvailable = false;
    h.undo.clear();
    h.redo.clear();
    Q_EMIT historyChanged();
    Q_EMIT rowsReset();
}

// --- code mode ---

QString ClassEditorModel::codeText() const
{
    CSSDeclarationList list;
    for (const CSSPropertyRow &r : orderedRows())
        list.append(CSSDeclaration{r.property, r.value, r.important, r.order});
    return writeCSSDeclarations(list, false);
}

// The form that waits for the validator and answers directly. Blank text needs no validation and
// empties the class; requestCodeText does the same work without blocking.
bool ClassEditorModel::applyCodeText(const QString &text)
{
    discardPendingCodeText();
    if (!hasClass() || locked())
        return false;
    const bool blank = text.trimmed().isEmpty();
    return applyValidatedCode(text, blank ? std::nullopt : validateCSSText(text));
}

void ClassEditorModel::requestCodeText(const QString &text)
{
    discardPendingCodeText();
    if (!hasClass() || locked())
        return;
    if (text.trimmed().isEmpty()) {
        Q_EMIT codeTextApplied(applyValidatedCode(text, std::nullopt));
        return;
    }
    // The request number, class, state and breakpoint are noted now and compared when the result
    // arrives, so that code typed for one set of rows is not applied to another.
    const quint64 request = m_codeRequest;
    const QString className = m_activeClassName, state = m_activeState;
    const int breakpoint = m_rowsBreakpoint;
    m_codePending = true;
    auto *watcher = new QFutureWatcher<std::optional<CSSValidation>>(this);
    // Connected before the future is set further down, so a validation that finishes at once is
    // not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [=, this] {
        const std::optional<CSSValidation> validation = watcher->result();
        watcher->deleteLater();
        // A newer request has taken over. The pending flag belongs to that one, so it is left
        // alone here.
        if (request != m_codeRequest)
            return;
        m_codePending = false;
        // The lock is tested again, since the class may have been locked while the validator ran.
        if (className != m_activeClassName || state != m_activeState || breakpoint != m_rowsBreakpoint || locked())
            return;
        Q_EMIT codeTextApplied(applyValidatedCode(text, validation));
    });
    watcher->setFuture(validateCSSTextLater(text));
}

// Makes the rows match the validated declarations: properties missing from them are emptied, the
// others updated or added. Blank text gives no declarations, so it passes the checks and clears
// every row. Answers false when nothing was applied.
bool ClassEditorModel::applyValidatedCode(const QString &text, const std::optional<CSSValidation> &validation)
{
    QString valid;
    if (!text.trimmed().isEmpty()) {
        // A validator that cannot run leaves the class as it is.
        if (!validation)
            return false;
        qCInfo(lcClassEditor, "removedRules %d", validation->removed);
        qCInfo(lcClassEditor, "valid %d", validation->valid ? 1 : 0);
        valid = validation->css;
    }
    // Sides are folded as in buildRows, so they meet the shorthand rows and do not add rows of
    // their own.
    const CSSDeclarationList parsed = collapseEdgeLonghands(parseCSSDeclarations(valid));
    // Text that reads as no valid declaration at all is a typo in progress,
    // not a wish to empty the class: the rows stay.
    if (parsed.isEmpty() && !text.trimmed().isEmpty())
        return false;
    // Taken after the last refusal, so rejected text leaves no empty undo step and keeps redo
    // intact.
    registerUndoSnapshot();
    QSet<QString> present;
    for (const CSSDeclaration &d : parsed)
        present.insert(d.property);
    // Goes over a copy, because updateValueInMasterArray changes m_rows inside the loop.
    for (const CSSPropertyRow &r : CSSPropertyRows(m_rows))
        if (hasValue(r) && !present.contains(r.property))
            updateValueInMasterArray({r.property, QString(), false, std::nullopt});
    for (const CSSDeclaration &d : parsed) {
        if (d.order)
            updateValueInMasterArray({d.property, d.value, d.important, d.order});
        else
            updateValueInMasterArray({d.property, d.value, std::nullopt, std::nullopt});
    }
    pushUpdateToProjectClass();
    // True just while rowsReset is emitted, so a directly connected listener can tell that the
    // reset came from the code text.
    m_applyingCode = true;
    Q_EMIT rowsReset();
    m_applyingCode = false;
    return true;
}

// --- class actions ---

ClassRenameReply ClassEditorModel::processRenameClass(const QString &newName)
{
    // Names with one of these endings, and renames of a class whose name already has a blank, are
    // passed on as typed; the usual clean-up applies to the rest.
    static const QStringList keepTyped = {
        QStringLiteral(":before"),     QStringLiteral(":after"),      QStringLiteral(":first-letter"),
        QStringLiteral(":first-line"), QStringLiteral(":selection"),  QStringLiteral(":first-child"),
        QStringLiteral(":last-child"), QStringLiteral(":placeholder"), QStringLiteral(":first-of-type"),
        QStringLiteral(":last-of-type")};
    bool typed = m_activeClassName.contains(QLatin1Char(' '));
    for (const QString &k : keepTyped)
        typed = typed || newName.contains(k);
    // A blank typed inside a new name would split the class in two on the
    // element and leave its rules on a descendant selector: it becomes "-",
    // as in the new-class field.
    const QString requested = typed ? newName : checkClassName(newName).replace(QLatin1Char(' '), QLatin1Char('-'));
    if (!m_store)
        return {};
    return m_store->changeClassName(m_activeClassName, requested, m_activeClassName.contains(QLatin1Char(' ')));
}

void ClassEditorModel::duplicate()
{
    if (!m_store || !hasClass())
        return;
    // The store duplicates its selected class, so the selection has to be set to the edited one
    // first.
    m_store->setSelectedClassName(m_activeClassName);
    m_store->duplicateClass();
}

bool ClassEditorModel::deleteClass()
{
    if (!m_store || !hasClass())
        return false;
    if (!m_store->host().callBackAlert(
            tr("Are you sure you would like to delete the %1 class? All elements in your project that currently use "
               "this class will be affected. Please note this change cannot be undone.")
                .arg(m_activeClassName),
            tr("Delete Class"), tr("Delete Class"), tr("Cancel")))
        return false;
    // The rows are not cleared here; the handler for classDeleted does that when the store reports
    // the deletion.
    m_store->deleteClassFromProject(removeDotFromStartOfClassName(m_activeClassName));
    return true;
}

// Just asks the store for the opposite state. Views hear of it through the store's lockChanged
// signal, which the constructor passes on.
void ClassEditorModel::toggleLock()
{
    if (m_store && hasClass())
        m_store->setLocked(removeDotFromStartOfClassName(m_activeClassName), !locked());
}

// Descriptions are looked up by the name with its dot, unlike locks, which use the name without
// it.
QString ClassEditorModel::description() const
{
    return m_store ? m_store->descriptionOf(checkIfClassNeedsDot(m_activeClassName)) : QString();
}

void ClassEditorModel::setDescription(const QString &text)
{
    if (m_store && hasClass())
        m_store->setDescription(checkIfClassNeedsDot(m_activeClassName), text);
}

// Writes the state's rules under the plain class selector, so the look of hover shows without a
// pointer over the element: color red in the hover state of card gives ".card{color:red}". Empty
// for states not listed and for states without values.
QString ClassEditorModel::statePreviewCSS() const
{
    static const QStringList previewed = {QStringLiteral("hover"), QStringLiteral("active"), QStringLiteral("focus"),
                                          QStringLiteral("visited"), QStringLiteral("disabled")};
    if (!previewed.contains(m_activeState))
        return QString();
    CSSDeclarationList list;
    for (const CSSPropertyRow &r : orderedRows())
        list.append(CSSDeclaration{r.property, r.value, r.important, r.order});
    const QString declarations = writeCSSDeclarations(list, true);
    if (declarations.isEmpty())
        return QString();
    return QStringLiteral("%1{%2}").arg(checkIfClassNeedsDot(m_activeClassName), declarations);
}

void ClassEditorModel::populateStatePreviewCSS()
{
    if (!m_store)
        return;
    // An empty text is sent too, which removes the preview of the state shown before.
    const QString css = statePreviewCSS();
    // A preview, not an edit: no after-edit step (that would be an undo step
    // for every selection the class editor follows).
    m_store->host().executeJS(QStringLiteral("setClassZoneCSS(zone_id, css);"),
                              {{QStringLiteral("zone_id"), QStringLiteral("#zundsapp-state-preview-class")},
                               {QStringLiteral("css"), css}});
    // The CSS goes through jsLiteral because it becomes part of the script itself, where its
    // quotes and line breaks would end the string. The script does nothing when the code page has
    // no preview element.
    m_store->host().executeCodePageJS(
        QStringLiteral("var p = document.getElementById('zundsapp-state-preview-class'); if (p) p.textContent = %1;")
            .arg(jsLiteral(css)));
}

} // namespace zunds
