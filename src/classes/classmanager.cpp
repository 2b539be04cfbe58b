/*
 * Carries out the actions of a class list: filtering, adding, deleting, copying, pasting and
 * ordering classes through ClassStore, with alerts, sounds and script evaluation supplied as
 * services. m_rows holds the filtered names that row numbers refer to, so methods that add or
 * remove classes rebuild it before they emit rowsChanged. Usage counts arrive later through a
 * callback and carry a generation number, so that a late answer is dropped. Order mode does not
 * use m_rows: it works on the store's records at one breakpoint and has its own undo stack of
 * ClassOrderMove commands.
 */
#include "classes/classmanager.h"

#include "assets/assethooks.h"
#include "canvas/clipboard/objectpastemerge.h"

#include "classes/classclipboard.h"
#include "classes/classmanagerrules.h"
#include "colours/colourhooks.h"
#include "classes/classnames.h"
#include "classes/classstore.h"
#include "model/text/jsliteral.h"

#include <QPointer>
#include <QUndoCommand>

#include <algorithm>

namespace zunds {

namespace {

const char kNoDescription[] = "No Description";

} // namespace

// One drag of order mode: the record goes back to its old list index on undo.
class ClassOrderMove : public QUndoCommand
{
public:
    // Only notes the request. The list changes in redo, which QUndoStack::push calls at once;
    // dragged and drop are positions within the breakpoint's rows and serve that first run.
    ClassOrderMove(ClassManager &manager, int breakpoint, int dragged, int drop)
        : QUndoCommand(QStringLiteral("Class Ordering")), m_manager(manager), m_breakpoint(breakpoint),
          m_dragged(dragged), m_drop(drop)
    {
    }

    // The first run lets moveClassRecord turn the row positions into indexes of the full record
    // list and keeps them in m_move. Later runs repeat the move with those indexes, without
    // working them out again.
    void redo() override
    {
        ClassRecordList *all = m_manager.m_store.host().classRecords();
        if (!all)
            return;
        if (m_move) {
            all->move(m_move->from, m_move->to);
        } else {
            m_move = moveClassRecord(*all, m_breakpoint, m_dragged, m_drop);
            // The stack deletes an obsolete command, so a drag that moved nothing leaves no undo
            // step.
            if (!m_move)
                setObsolete(true);
        }
        publish();
    }

    void undo() override
    {
        ClassRecordList *all = m_manager.m_store.host().classRecords();
        // Swapping the two indexes is the exact inverse: a record moved from 5 to 2 goes back from
        // 2 to 5, and those between shift back with it.
        if (all && m_move && m_move->to < all->size())
            all->move(m_move->to, m_move->from);
        publish();
    }

private:
    // Shared by redo and undo. The store is told first, so a view that reads the rows on the
    // signal comes after the publishing.
    void publish()
    {
        m_manager.m_store.publishClassReorder(m_breakpoint);
        Q_EMIT m_manager.orderRowsChanged();
    }

    // The command sits in the manager's own undo stack, which is why a plain reference is enough.
    ClassManager &m_manager;
    int m_breakpoint, m_dragged, m_drop;
    // Empty until a redo has moved something. It holds indexes into the list of all records, so it
    // fits only while no other code adds, removes or moves records.
    std::optional<ClassRecordMove> m_move;
};

ClassManager::ClassManager(ClassStore &store, Services services, QObject *parent)
    : QObject(parent), m_store(store), m_services(std::move(services))
{
    // QUndoStack accepts a limit only while it is empty, so this belongs in the constructor. With
    // 20 steps kept, the 21st move drops the oldest.
    m_undo.setUndoLimit(20);
    m_pendingDescription = QLatin1String(kNoDescription);
    // No signal is sent, since nothing can be connected yet.
    rebuildRows();
}

// True stands for the first button, so callers put the action there and the way out second.
bool ClassManager::ask(const QString &message, const QString &title, const QString &first, const QString &second)
{
    return m_store.host().callBackAlert(message, title, first, second);
}

// Does nothing when no alert service was given, so callers need not test for one.
void ClassManager::error(const QString &message)
{
    if (m_services.errorAlert)
        m_services.errorAlert(message);
}

void ClassManager::runJS(const QString &script)
{
    m_store.host().executeJS(script);
}

// Sends no signal; the caller emits rowsChanged once it is ready. Row numbers taken before this
// call may point at other classes afterwards.
void ClassManager::rebuildRows()
{
    m_rows = searchClassNames(m_store.classNames(), m_search);
}

void ClassManager::setSearchText(const QString &text)
{
    m_search = text;
    rebuildRows();
    Q_EMIT rowsChanged();
    // Comes after the rebuild because it counts exactly the names in m_rows.
    calculateAllClassUsage();
}

// Drops the search as well, so that a class just created is among the rows whatever the filter
// was. duplicateClass and the two version methods rely on this before they emit lastRowAdded.
void ClassManager::refreshTable()
{
    m_search.clear();
    rebuildRows();
    Q_EMIT rowsChanged();
    if (m_orderMode)
        Q_EMIT orderRowsChanged();
    calculateAllClassUsage();
}

// Like refreshTable but keeps the search, so a new class that does not match it stays hidden.
void ClassManager::syncRows()
{
    rebuildRows();
    Q_EMIT rowsChanged();
    if (m_orderMode)
        Q_EMIT orderRowsChanged();
    calculateAllClassUsage();
}

QString ClassManager::searchPlaceholder() const
{
    const ClassRecordList all = m_store.records();
    // Counts records, not rows, so the number does not follow the search, and a class with several
    // records counts several times.
    const auto count = std::count_if(all.begin(), all.end(), [](const ClassRecord &r) { return !r.opaque; });
    return QStringLiteral("Search Classes - %1").arg(count);
}

// --- adding and deleting ---

void ClassManager::setPendingSubclass(const QString &description)
{
    // Arms the next addCustomClass call. An empty name there leaves it armed; any other name uses
    // it up, even when the class turns out to exist already.
    m_pendingSubclass = true;
    m_pendingDescription = description;
}

// True only when a class was added. Its name can differ from the typed one: spaces at the ends and
// a leading dot go, and inner spaces may become dashes.
bool ClassManager::addCustomClass(const QString &nameIn)
{
    QString name = removeDotFromStartOfClassName(nameIn.trimmed());
    if (name.isEmpty())
        return false;
    // A pending subclass skips the question about spaces, so "card title" goes in as it stands.
    if (m_pendingSubclass) {
        const QString dotted = checkIfClassNeedsDot(name);
        // A description that is already stored is not overwritten.
        if (m_store.descriptionOf(dotted).isEmpty())
            m_store.setDescription(dotted, m_pendingDescription);
        m_pendingDescription = QLatin1String(kNoDescription);
        m_pendingSubclass = false;
    } else if (name.contains(QLatin1Char(' '))) {
        if (ask(QStringLiteral("Your class name contains spaces, if it is going to be used directly on an element "
                               "it will not work. Would you like to fix this class name?"),
                QStringLiteral("Warning"), QStringLiteral("Yes, replace spaces with dashes"),
                QStringLiteral("No, leave spaces intact")))
            name.replace(QLatin1Char(' '), QLatin1Char('-'));
    }
    // Tested after the spaces were dealt with: "my card" may be free while "my-card" is taken.
    if (m_store.classNames().contains(name)) {
        const QString message = QStringLiteral("A class with this name is already being used in this project.");
        if (m_services.notice)
            m_services.notice(message, QStringLiteral("Zunds"), QStringLiteral("Continue"));
        else
            error(message);
        return false;
    }
    m_store.addNewClassToProject(name);
    m_store.refreshClassDataInDoc(false);
    rebuildRows(); // the search, when there is one, runs again
    Q_EMIT rowsChanged();
    calculateAllClassUsage();
    return true;
}

// Returns how many classes went, 0 when the user cancels. A locked class gets a message when it is
// the single row; among several rows it is left out without one.
int ClassManager::removeRows(QList<int> rows)
{
    // std::unique removes neighbouring duplicates only, hence the sort: 4, 1, 4 becomes 1, 4. The
    // size tested below is then the number of different rows.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return 0;
    if (rows.size() == 1) {
        if (rows.first() < 0 || rows.first() >= m_rows.size())
            return 0;
        const QString name = m_rows.at(rows.first());
        // Selected before the lock check and the questions, so the class stays selected even when
        // nothing is deleted.
        m_store.setSelectedClassName(name);
        if (isLocked(name)) {
            error(QStringLiteral("This class is locked and can't be deleted."));
            return 0;
        }
        if (!ask(QStringLiteral("Are you sure you would like to delete the %1 class? All elements in your project "
                                "that currently use this class will be affected. Please note this change cannot be "
                                "undone.")
                     .arg(name),
                 QStringLiteral("Zunds"), QStringLiteral("Delete Class"), QStringLiteral("Cancel")))
            return 0;
        // A second question on top of the first; the class goes only if both are confirmed.
        if (name == QLatin1String("container") &&
            !ask(QStringLiteral("The class (%1) is an important class, we recommend you DO NOT delete this class as "
                                "it could break the overall styling of your site. If you choose to delete this "
                                "class, please note the change cannot be undone")
                     .arg(name),
                 QStringLiteral("Important Class Warning"), QStringLiteral("Delete Class"),
                 QStringLiteral("Cancel")))
            return 0;
        m_store.deleteClassFromProject(name);
        rebuildRows();
        Q_EMIT rowsChanged();
        return 1;
    }
    if (!ask(QStringLiteral("Are you sure you would like to delete all of the selected classes? All elements in your "
                            "project that currently use these classes will be affected. Please note this change "
                            "cannot be undone."),
             QStringLiteral("Zunds"), QStringLiteral("Delete Classes"), QStringLiteral("Cancel")))
        return 0;
    // Rows are turned into names before anything is deleted, because the numbers lose their
    // meaning once m_rows is rebuilt. Numbers out of range are dropped.
    QStringList names;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (*it >= 0 && *it < m_rows.size())
            names.append(m_rows.at(*it));
    const QStringList locked = m_store.lockedClasses();
    names.removeIf([&](const QString &name) { return locked.contains(name); });
    const int deleted = m_store.bulkDeleteClasses(names);
    m_store.refreshUIAfterBulkClassEdit();
    rebuildRows();
    Q_EMIT rowsChanged();
    return deleted;
}

// --- versions, lock, description, editor ---

void ClassManager::duplicateClass(const QString &bareName)
{
    // The store's duplicateClass takes no name and works on the selected class, so the selection
    // has to come first.
    m_store.setSelectedClassName(bareName);
    m_store.duplicateClass();
    refreshTable();
    Q_EMIT lastRowAdded();
}

bool ClassManager::createDarkThemeVersion(const QString &bareName)
{
    // Tested before the selection changes, so a refusal leaves the selection alone.
    if (!canCreateDarkThemeVersion(bareName, m_store.records())) {
        error(QStringLiteral("A dark theme version of this class could not be added, it may already exist."));
        return false;
    }
    m_store.setSelectedClassName(bareName);
    m_store.duplicateClassSpecial(QStringLiteral("dark-theme"));
    refreshTable();
    Q_EMIT lastRowAdded();
    return true;
}

bool ClassManager::createPseudoVersion(const QString &bareName, const QString &type)
{
    // The same steps as for the dark theme, with type deciding both what is checked for and what
    // is made.
    if (!canCreatePseudoVersion(bareName, type, m_store.records())) {
        error(QStringLiteral("A pseudo version of this class could not be added, it may already exist."));
        return false;
    }
    m_store.setSelectedClassName(bareName);
    m_store.duplicateClassSpecial(type);
    refreshTable();
    Q_EMIT lastRowAdded();
    return true;
}

bool ClassManager::isLocked(const QString &bareName) const
{
    return m_store.isLocked(bareName);
}

void ClassManager::toggleLock(const QString &bareName)
{
    const bool lock = !isLocked(bareName);
    m_store.setLocked(bareName, lock);
    // The sound goes with locking only; unlocking is silent.
    if (lock && m_services.playSound)
        m_services.playSound(QStringLiteral("Frog"));
    Q_EMIT lockToggled(bareName);
}

QString ClassManager::descriptionOf(const QString &bareName) const
{
    const QString text = m_store.descriptionOf(checkIfClassNeedsDot(bareName));
    // The placeholder is only returned, not stored: the store still has no description.
    return text.isEmpty() ? QLatin1String(kNoDescription) : text;
}

// Marks the project unsaved without storing a text; setDescription does the storing.
void ClassManager::descriptionTyped()
{
    m_store.host().setProjectStateUnsaved();
}

void ClassManager::setDescription(const QString &bareName, const QString &description)
{
    m_store.setDescription(checkIfClassNeedsDot(bareName), description);
    m_store.host().setProjectStateUnsaved();
}

void ClassManager::editClass(const QString &bareName)
{
    m_store.setSelectedClassName(bareName);
    if (m_services.openEditor)
        m_services.openEditor(bareName);
}

// --- usage ---

void ClassManager::calculateAllClassUsage()
{
    // Without an evaluate service nothing can be counted, and a hidden list is not worth a script
    // run. A missing visible service counts as visible.
    if (!m_services.evaluate || (m_services.visible && !m_services.visible()))
        return;
    const QStringList names = m_rows;
    // Each request gets a new number. If requests 7 and 8 are both under way, the answer to 7 no
    // longer matches and is dropped, whichever arrives first. The names are copied too, as m_rows
    // may change in the meantime.
    const quint64 generation = ++m_usageGeneration;
    // The manager may be gone when the answer comes, so the callback tests this pointer before it
    // touches any member.
    QPointer<ClassManager> self(this);
    m_services.evaluate(classUsageScript(names), [self, names, generation](const QVariant &answer) {
        // A newer count replaced this one; an empty or failed answer keeps the old counts.
        if (!self || generation != self->m_usageGeneration)
            return;
        const QList<int> counts = parseClassUsage(answer, names.size());
        // The loop below needs one count per name, so an empty result has to leave here unless
        // there were no names.
        if (counts.isEmpty() && !names.isEmpty())
            return;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (counts.at(i) >= 0)
                self->m_usage.insert(names.at(i), counts.at(i));
        Q_EMIT self->usageChanged();
    });
}

QString ClassManager::usageText(const QString &bareName) const
{
    const int n = usage(bareName);
    // A negative number means not counted yet and shows as nothing, while a real zero shows as
    // "0".
    return n < 0 ? QString() : QString::number(n);
}

// --- marking ---

void ClassManager::setHighlightElementWithClass(bool on, const QList<int> &selectedRows)
{
    // Set first, because showSelectedClassMarker returns at once while the flag is off.
    m_highlight = on;
    if (on)
        showSelectedClassMarker(selectedRows, true);
    else
        clearMarker();
}

void ClassManager::showSelectedClassMarker(const QList<int> &selectedRows, bool flag)
{
    if (!m_highlight)
        return;
    const QString text = classMarkerText(m_rows, selectedRows);
    // With nothing to mark, the marker already on the page is left as it is.
    if (text.isEmpty())
        return;
    runJS(QStringLiteral("showSelectedClassMarker(%1,%2);").arg(jsLiteral(text)).arg(flag ? 1 : 0));
}

void ClassManager::clearMarker()
{
    runJS(QStringLiteral("clearSelectedClassMarker();"));
}

bool ClassManager::findClass(const QString &bareName)
{
    // Refuses a class hidden by the search, and one whose count is zero or not yet known.
    if (!m_rows.contains(bareName) || usage(bareName) <= 0)
        return false;
    // Only sets the page's variable; the findItemWithClass call is made separately by
    // classNavigationAction.
    runJS(QStringLiteral("classToTarget = %1;").arg(jsLiteral(classUsageSelector(bareName))));
    return true;
}

void ClassManager::classNavigationAction(int tag)
{
    runJS(QStringLiteral("findItemWithClass(%1);").arg(tag));
}

void ClassManager::findClosed()
{
    runJS(QStringLiteral("$('.zundsapp-temp-show-hidden-element').removeClass('zundsapp-temp-show-hidden-element');"
                         "AEOM();"));
}

void ClassManager::activePageChanged()
{
    calculateAllClassUsage();
    // The manager does not keep the selected rows, so it asks for the marker by signal and does
    // not draw it here.
    if (m_highlight)
        Q_EMIT markerRefreshRequested(false);
}

void ClassManager::windowClosed()
{
    // Only the page is cleared: m_highlight keeps its value.
    if (m_highlight)
        clearMarker();
}

// --- copy and paste ---

QByteArray ClassManager::copyRows(const QList<int> &rows)
{
    QStringList names;
    for (int row : rows)
        if (row >= 0 && row < m_rows.size())
            names.append(m_rows.at(row));
    QVariantMap payload = classClipboardPayload(m_store, names);
    const QVariantList assetClasses = classClipboardAssetClasses(payload);
    // The asset keys are added only when a class uses an image and a source is at hand.
    // pasteClasses reads missing keys as empty lists, so such a clipboard still pastes.
    if (!assetClasses.isEmpty() && m_services.clipboardSource)
        if (const std::optional<ObjectClipboardSource> source = m_services.clipboardSource()) {
            QStringList paths;
            for (const QVariant &e : assetClasses)
                paths.append(e.toMap().value(QStringLiteral("path")).toString());
            // Several classes can share an image, which is then gathered once.
            paths.removeDuplicates();
            const QVariantMap gathered = gatherClipboardAssets(paths, *source);
            payload.insert(QStringLiteral("asset_classes"), assetClasses);
            payload.insert(QStringLiteral("assets"), gathered.value(QStringLiteral("used")));
            payload.insert(QStringLiteral("temp_assets"), gathered.value(QStringLiteral("temp")));
        }
    return encodeClassClipboard(payload);
}

// The order of the steps matters: images are placed first, since the rules need their new paths,
// then the rules are cleaned, then the swatches renumbered, and only after that do the classes
// enter the store.
bool ClassManager::pasteClasses(const QByteArray &bytes, QString *reason)
{
    const std::optional<QVariantMap> payload = decodeClassClipboard(bytes, reason);
    if (!payload || !m_store.host().classRecords())
        return false;
    if (payload->value(QStringLiteral("project_ID")).toString() == m_store.host().activeProjectID()) {
        // Classes are never pasted into the project they were copied from.
        if (m_services.playSound)
            m_services.playSound(QStringLiteral("Funk"));
        if (reason)
            *reason = QStringLiteral("The classes come from this project.");
        return false;
    }
    // The background images come along: the asset system gives each a place
    // here and the pasted rules point at it.
    const QString sourceID = payload->value(QStringLiteral("project_ID")).toString();
    // Nothing is passed on when the service is missing, and assetsAllowedForPaste decides what
    // that permits.
    const std::optional<QStringList> sourcePaths =
        m_services.openProjectAssetPaths ? m_services.openProjectAssetPaths(sourceID) : std::nullopt;
    const QVariantList allowed = assetsAllowedForPaste(payload->value(QStringLiteral("assets")).toList(), sourcePaths);
    QHash<QString, QString> newPaths;
    if (!allowed.isEmpty()) {
        QStringList allowedPaths;
        for (const QVariant &a : allowed)
            allowedPaths << a.toMap().value(QStringLiteral("path")).toString();
        QVariantList temps;
        // A temporary copy comes along only if its original is among the allowed assets.
        for (const QVariant &t : payload->value(QStringLiteral("temp_assets")).toList())
            if (allowedPaths.contains(t.toMap().value(QStringLiteral("original")).toString()))
                temps.append(t);
        for (const QVariant &r : assetHooks().insertPastedAssets(allowed, temps, sourceID)) {
            const QVariantMap replacement = r.toMap();
            const QString newPath = replacement.value(QStringLiteral("new")).toString();
            // A replacement may list the old path in two spellings, and both lead to the same new
            // path. An empty one names nothing to replace and is skipped.
            for (const char *key : {"oldCSS", "old"})
                if (const QString old = replacement.value(QLatin1String(key)).toString(); !old.isEmpty())
                    newPaths.insert(old, newPath);
        }
    }
    // Paths are replaced before cleaning, so the cleaning sees the rules in the form that goes on
    // to be pasted.
    QVariantList classes =
        cleanPastedClasses(replacePastedAssetPaths(payload->value(QStringLiteral("classes")).toList(), newPaths));
    if (classes.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("The clipboard holds no classes that can be pasted.");
        return false;
    }
    QVariantList swatches;
    for (const QVariant &s : payload->value(QStringLiteral("colours")).toList())
        if (s.typeId() == QMetaType::QVariantMap)
            swatches.append(s);
    // The mapping ties the pasted colours to their places in this project, so the rules have to be
    // renumbered with it before they are inserted.
    const QVariantList mapping = colourHooks().insertPastedGlobalColours(swatches);
    classes = renumberPastedSwatches(classes, mapping);
    insertPastedClasses(m_store, classes);
    m_store.host().setProjectStateUnsaved();
    syncRows();
    return true;
}

// --- order mode ---

void ClassManager::setOrderMode(bool on)
{
    m_orderMode = on;
    // The recorded moves hold plain list indexes, which edits outside order mode can make wrong,
    // so the history does not survive a switch either way.
    m_undo.clear();
    Q_EMIT orderRowsChanged();
}

void ClassManager::setOrderBreakpoint(int breakpoint)
{
    if (breakpoint < 1 || breakpoint > 4)
        return;
    m_orderBreakpoint = breakpoint;
    // Otherwise undo would change the order at a breakpoint that is no longer shown.
    m_undo.clear();
    Q_EMIT orderRowsChanged();
}

// Not filtered by the search; a name's position here is the row number moveOrderRow expects.
QStringList ClassManager::orderRows() const
{
    QStringList names;
    for (const ClassRecord &r : m_store.recordsAt(m_orderBreakpoint))
        names.append(r.name);
    return names;
}

bool ClassManager::moveOrderRow(int dragged, int drop)
{
    const int count = int(m_store.recordsAt(m_orderBreakpoint).size());
    // drop is a gap between rows, from 0 to count, and taking the row out shifts later gaps down
    // by one. Dragging row 1 to gap 3 lands it at position 2, while gaps 1 and 2 both leave it
    // where it was, so they count as no move.
    const int target = dragged < drop ? drop - 1 : drop;
    if (dragged < 0 || dragged >= count || drop < 0 || drop > count || target == dragged)
        return false;
    // The stack owns the command and runs its redo during push, so the order has been dealt with
    // when this returns.
    m_undo.push(new ClassOrderMove(*this, m_orderBreakpoint, dragged, drop));
    return true;
}

} // namespace zunds
