// The edit operations on the project's classes: value edits, rename, delete,
// duplicate and versions, the lock question, and classes on the selected element.
#include "classes/classstore.h"

#include "classes/classnames.h"
#include "classes/cssdeclarations.h"
#include "classes/cssvalueops.h"
#include "model/text/jsliteral.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

// Changes the project's class data and passes each change on to the page through scripts run by
// m_host. The class records, the class name list, the descriptions and the locked list are
// separate stores, so rename and delete have to update all that hold the name. Methods here take
// names with or without the leading dot and turn them into one of two forms: bare for the name and
// lock lists, dotted for records and descriptions. Data is changed first, then
// refreshClassDataInDoc runs and signals tell listeners. The bulk delete methods leave that last
// step to their caller, so that many deletions share one refresh.
Q_DECLARE_LOGGING_CATEGORY(lcClasses)

namespace zunds {

namespace {

// Separates class names that travel to or from the page as one string. Both sides must use the
// same text: classTokenFieldPasteAddClass turns it into spaces and getUnusedClasses joins its
// candidates with it.
const QString kJoin = QStringLiteral("/**,**/");

// Every argument goes through jsLiteral, so a name cannot end its string early, but this also
// means numbers and booleans cannot be passed this way; such calls build their text by hand. The
// closing semicolon lets several calls stand in one script.
QString call(const char *function, const QStringList &arguments)
{
    QStringList literals;
    for (const QString &a : arguments)
        literals << jsLiteral(a);
    // The two texts go into one arg() call, which fills both places in a single pass. With two
    // chained calls, a "%2" or similar inside a literal would be taken for a placeholder.
    return QStringLiteral("%1(%2);").arg(QLatin1String(function), literals.join(QLatin1Char(',')));
}

} // namespace

// Works on the parsed declarations instead of the text, so a property name that also occurs inside
// another property or a value is not hit. With rules "color:red;", property "color" and value
// "blue!important", the declaration becomes value "blue" with its important flag set.
QString updateClassRulesValue(const QString &rules, const QString &property, const QString &value)
{
    // The priority is kept in the declaration's own flag, so it has to leave the value text here;
    // otherwise it would be stored twice.
    QString plain = value;
    plain.remove(QStringLiteral("!important"));
    plain = plain.trimmed();
    const bool important = value.contains(QLatin1String("important"));
    CSSDeclarationList list = parseCSSDeclarations(rules);
    bool found = false;
    for (CSSDeclaration &d : list) {
        if (d.property == property) {
            d.value = plain;
            d.important = important;
            found = true;
            break;
        }
    }
    // A property the rules lack goes to the end, and its last field takes the list's size before
    // the append: the third declaration gets 2.
    if (!found)
        list.append(CSSDeclaration{property, plain, important, int(list.size())});
    return writeCSSDeclarations(list, true);
}

// --- value edits ---

namespace {

// A plain substring test, so it accepts a property name as well as a whole rules text, and a
// prefixed name such as "-webkit-mask-image" counts too.
bool mentionsMask(const QString &rules)
{
    return rules.contains(QLatin1String("mask-"));
}

} // namespace

// m_editTouchesMask holds a value just for the length of the refresh. It must be set before
// refreshClassDataInDoc and reset after it, or a later refresh would run with the answer of this
// edit.
void ClassStore::classValueChangedFromUI(const ClassValueEdit &edit)
{
    m_editTouchesMask = updateClassCoreDataValue(edit);
    refreshClassDataInDoc(false);
    m_editTouchesMask.reset();
    m_host.executeJS(QStringLiteral("AEOM();"));
}

// Takes a JSON object with className, property, value and unit. A malformed message fills the
// error text; a class that stays locked also returns false but leaves the error untouched, so
// callers cannot rely on a message being there.
bool ClassStore::classValueChangedFromCanvas(const QString &json, QString *error)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    const QJsonObject o = doc.object();
    const QString name = removeDotFromStartOfClassName(o.value(QStringLiteral("className")).toString().trimmed());
    const QString property = o.value(QStringLiteral("property")).toString().trimmed();
    // A brace in the name would open or close a rule in the stored CSS, and a colon or semicolon
    // in the property would split the declaration, so these are refused before anything is
    // changed.
    if (!doc.isObject() || name.isEmpty() || property.isEmpty() || name.contains(QLatin1Char('{')) ||
        name.contains(QLatin1Char('}')) || property.contains(QLatin1Char(':')) || property.contains(QLatin1Char(';'))) {
        if (error)
            *error = QStringLiteral("The class value change names no class and property.");
        qCWarning(lcClasses) << "classValueChanged refused: no class and property in" << json.left(200);
        return false;
    }
    // The question may be answered with Cancel, or not be asked because one is already open, so
    // the lock is tested again afterwards instead of trusting the call.
    checkForLockedClass(name);
    if (isLocked(name))
        return false;
    addNewClassToProject(name);
    // toVariant() lets the value be a JSON number as well as a string: 12 becomes "12". The unit
    // is read with toString(), which gives an empty text for anything but a string.
    updateClassCoreDataValue({name, property, o.value(QStringLiteral("value")).toVariant().toString(),
                              o.value(QStringLiteral("unit")).toString()});
    return true;
}

// Edits the class's record at the active breakpoint and creates it if needed. The result tells
// whether the edit concerns a mask property, not whether it succeeded: false also comes back when
// there are no records or the name or property is empty.
bool ClassStore::updateClassCoreDataValue(const ClassValueEdit &edit)
{
    ClassRecordList *all = m_host.classRecords();
    if (!all || edit.name.isEmpty() || edit.property.isEmpty())
        return false;
    const QString bare = removeDotFromStartOfClassName(edit.name);
    const QString dotted = checkIfClassNeedsDot(bare);
    const int bp = m_host.activeBreakpoint();
    const QString newValue = edit.value + edit.unit;
    qsizetype index = indexOf(dotted, bp);
    if (index < 0) {
        // Only a name without a state joins the name list. An edit of "card:hover" gets its record
        // below but adds no "card:hover" entry.
        QStringList names = classNames();
        if (!names.contains(bare) && getClassState(bare).isEmpty()) {
            names.append(bare);
            setClassNames(names);
            Q_EMIT classNamesChanged();
        }
        addClassToCoreDataArray(bare);
        // The record list may have changed, so the position is looked up again before it is used.
        index = indexOf(dotted, bp);
        if (index < 0)
            return false;
    }
    // This reference points into the list and is taken only after a missing record was added,
    // since growing the list can move its elements.
    ClassRecord &record = (*all)[index];
    // Has to be worked out before the rules are overwritten. The property is tested as well,
    // because the first mask declaration of a class is not in the old rules yet.
    const bool touched = mentionsMask(record.rules) || mentionsMask(edit.property);
    record.rules = updateClassRulesValue(record.rules, edit.property, newValue);
    QString shown = newValue;
    // Listeners get the value without its priority, which travels as a flag of its own. Value "12"
    // with unit "px!important" is stored as "12px!important" in newValue but sent as "12px" and
    // true.
    shown.remove(QStringLiteral("!important"));
    Q_EMIT classValueEdited(bare, edit.property, shown.trimmed(), edit.unit.contains(QLatin1String("!important")));
    return touched;
}

// Replaces the whole rules text of one record, where updateClassCoreDataValue changes a single
// declaration. The name must come with its dot and state, as it is compared and stored as given.
void ClassStore::writeClassRules(const QString &dottedName, int breakpoint, const QString &rules)
{
    ClassRecordList *all = m_host.classRecords();
    if (!all || dottedName.isEmpty())
        return;
    const qsizetype index = indexOf(dottedName, breakpoint);
    bool touched = mentionsMask(rules);
    if (index < 0) {
        all->append(ClassRecord{dottedName, rules, QString::number(breakpoint)});
    } else {
        // The old rules are looked at before they are replaced, so an edit that removes the last
        // mask declaration still counts as touching the mask.
        touched = touched || mentionsMask((*all)[index].rules);
        (*all)[index].rules = rules;
    }
    m_editTouchesMask = touched;
    refreshClassDataInDoc(false);
    m_editTouchesMask.reset();
    // A record that was already there belongs to a listed class; only a new
    // one can bring a name the list lacks (reading the list is the costly part).
    if (index >= 0)
        return;
    // The list holds bare names without states, so a new ".card:hover" record makes sure that
    // "card" is listed.
    const QString bare = removeDotFromStartOfClassName(removeStateFromClassName(dottedName));
    QStringList names = classNames();
    if (!bare.isEmpty() && !names.contains(bare)) {
        names.append(bare);
        setClassNames(names);
        Q_EMIT classNamesChanged();
    }
}

// --- rename ---

ClassRenameReply ClassStore::changeClassName(const QString &originalName, const QString &newName, bool hasSpaces)
{
    // The checks run from cheap to costly and answer with the first one that fails. After the last
    // of them the rename goes through the page, the code pages, the name list, the descriptions
    // and the records, and the signals come at the end so that listeners find the new name
    // everywhere.
    ClassRenameReply reply;
    ClassRecordList *all = m_host.classRecords();
    const QString cleaned = checkClassName(newName);
    const QString bare = removeDotFromStartOfClassName(cleaned);
    const QString old = removeDotFromStartOfClassName(originalName);
    auto refuse = [&](const QString &message) {
        reply.error = true;
        reply.message = message;
        return reply;
    };
    if (!all)
        return refuse(QStringLiteral("No project is open."));
    if (isLocked(old))
        return refuse(QStringLiteral("This class name can't be updated as it is currently locked."));
    if (bare.isEmpty() || reservedClassNames().contains(bare) || bare.contains(QLatin1Char('{')) ||
        bare.contains(QLatin1Char('}')))
        return refuse(QStringLiteral("This class name can't be used."));
    // A class can exist through its records alone. It is added before the list is read below,
    // because the rename swaps an entry of that list.
    if (!classNames().contains(old)) {
        addClassToCoreDataArray(old);
        refreshClassNameArray();
    }
    QStringList names = classNames();
    // This also refuses a rename to the name the class already has.
    if (names.contains(bare))
        return refuse(QStringLiteral("A class with this name is already being used in this project."));

    // Built by hand because hasSpaces goes to the page as a plain 1 or 0, which call() would turn
    // into a string.
    m_host.executeJS(QStringLiteral("updateClassName(%1,%2,%3);").arg(jsLiteral(old), jsLiteral(bare),
                                                                       hasSpaces ? QStringLiteral("1") : QStringLiteral("0")));
    updateClassesInCodePages(old, bare);
    // The entry is replaced in place, so the class keeps its position in the list.
    const qsizetype at = names.indexOf(old);
    if (at >= 0)
        names[at] = bare;
    setClassNames(names);
    const QString dottedOld = checkIfClassNeedsDot(old), dottedNew = checkIfClassNeedsDot(bare);
    QList<ClassDescription> descriptions = this->descriptions();
    for (ClassDescription &d : descriptions)
        if (d.first == dottedOld)
            d.first = dottedNew;
    setDescriptions(descriptions);
    // Names are compared whole, with one state at a time: ".card:hover" becomes ".btn:hover",
    // while ".card-wide" stays as it is. The breakpoint is not compared, so the records of all
    // breakpoints are renamed.
    for (const QString &suffix : classStates()) {
        for (ClassRecord &r : *all)
            if (!r.opaque && r.name == dottedOld + suffix)
                r.name = dottedNew + suffix;
    }
    refreshClassDataInDoc(true);
    m_host.executeJS(QStringLiteral("AEOM();"));
    Q_EMIT classRenamed(old, bare);
    Q_EMIT classNamesChanged();
    reply.success = true;
    reply.message = QStringLiteral("Class has been successfully renamed.");
    return reply;
}

// Spaces in the new name become hyphens here, since a space in a class attribute would separate
// two classes: "big card" is written as "big-card".
void ClassStore::updateClassesInCodePages(const QString &oldName, const QString &newName)
{
    QString dashed = newName;
    dashed.replace(QLatin1Char(' '), QLatin1Char('-'));
    const bool liveCodePage = m_host.activePageIsCodePage();
    if (liveCodePage)
        m_host.executeCodePageJS(
            QStringLiteral("renameClassEverywhere(%1, %2);").arg(jsLiteral(oldName), jsLiteral(dashed)));
    ProjectState *state = m_host.projectState();
    if (!state)
        return;
    // Every stored code page follows the rename; only the one open in the
    // code-page view is renamed there instead (its text is live).
    const QString selected = m_host.selectedPageID();
    for (const pageObjPtr &page : std::as_const(state->pageData)) {
        if (!page || page->type() != QLatin1String("code"))
            continue;
        // Writing the stored text of the open page would work on a copy that the live view has
        // moved past.
        if (liveCodePage && page->pageId() == selected)
            continue;
        bool changed = false;
        const QString code = renameClassInPageCode(oldName, dashed, page->pageCode(), &changed);
        if (changed)
            page->setPageCode(code);
    }
}

// --- delete ---

// Whether the text after a class's dotted name makes the record one of the
// class's own: nothing (the class itself) or one of its states.
static bool isOwnRecordSuffix(QStringView suffix)
{
    // The single-colon spelling of the placeholder state is accepted in addition to what
    // classStates() lists, so such records are found and deleted with their class.
    return suffix.isEmpty() || suffix == QLatin1String(":placeholder") || classStates().contains(suffix);
}

// Returns those of the given names that have at least one record, be it their own or that of a
// state. The names are put in a hash by dotted form first, so many names still cost one pass over
// the records.
QSet<QString> ClassStore::namesWithRecords(const QSet<QString> &bareNames) const
{
    QSet<QString> out;
    const ClassRecordList *all = const_cast<ClassStoreHost &>(m_host).classRecords();
    if (!all || bareNames.isEmpty())
        return out;
    QHash<QString, QString> byDotted;
    for (const QString &name : bareNames)
        if (!name.isEmpty())
            byDotted.insert(checkIfClassNeedsDot(name), name);
    for (const ClassRecord &r : *all) {
        if (r.opaque)
            continue;
        // The record's class is the name before a state suffix, at any colon.
        if (const auto it = byDotted.constFind(r.name); it != byDotted.cend())
            out.insert(*it);
        // Every colon is tried because the class name itself may contain one. In ".md:flex:hover"
        // the first colon leaves ":flex:hover", which is no state; the second leaves ":hover" and
        // gives ".md:flex".
        for (qsizetype colon = r.name.indexOf(QLatin1Char(':')); colon > 0;
             colon = r.name.indexOf(QLatin1Char(':'), colon + 1)) {
            if (!isOwnRecordSuffix(QStringView(r.name).mid(colon)))
                continue;
            if (const auto it = byDotted.constFind(r.name.left(colon)); it != byDotted.cend())
                out.insert(*it);
        }
    }
    return out;
}

// Whether a selector's text after its leading "." names one class and no more
// (".a .b", ".a>b" or ".a.b" do not).
static bool isSingleClassSelectorName(QStringView bare)
{
    // The colon is among the refused characters, so a name with a colon left after its state was
    // cut off is turned down. An empty text passes, which is why the caller tests for that itself.
    for (const QChar c : bare)
        if (c.isSpace() || QStringView(u".>+~[]():,#*").contains(c))
            return false;
    return true;
}

// Finds classes that have records but no entry in the name list, in record order. Two records
// ".x:hover" at different breakpoints give "x" once.
QStringList ClassStore::unlistedClassNames() const
{
    QStringList out;
    const ClassRecordList *all = const_cast<ClassStoreHost &>(m_host).classRecords();
    if (!all)
        return out;
    const QStringList listedNames = classNames();
    // Starting with the listed names lets one test skip both listed classes and those already
    // found in this pass.
    QSet<QString> seen(listedNames.cbegin(), listedNames.cend());
    for (const ClassRecord &r : *all) {
        if (r.opaque || !r.name.startsWith(QLatin1Char('.')))
            continue;
        // The class is the name before its first own state suffix; a record
        // with any other colon (a compound selector) belongs to no one class.
        QString dotted = r.name;
        for (qsizetype colon = r.name.indexOf(QLatin1Char(':')); colon > 0;
             colon = r.name.indexOf(QLatin1Char(':'), colon + 1)) {
            // The search ends at the first colon that starts a state. For ".x::placeholder" that
            // gives ".x"; going on to the second colon would match ":placeholder" and give ".x:".
            if (isOwnRecordSuffix(QStringView(r.name).mid(colon))) {
                dotted = r.name.left(colon);
                break;
            }
        }
        const QString bare = dotted.mid(1);
        // A name that reads as an element ("menu", "b") cannot be reached as a class.
        if (bare.isEmpty() || !isSingleClassSelectorName(bare) || seen.contains(bare) ||
            checkIfClassNeedsDot(bare) != dotted)
            continue;
        seen.insert(bare);
        out.append(bare);
    }
    return out;
}

bool ClassStore::hasClassRecords(const QString &bareName) const
{
    return !namesWithRecords({bareName}).isEmpty();
}

// Expects the bare name and returns whether there was such a class. It neither refreshes the
// document nor emits classNamesChanged, so the caller has to do both once its deletions are
// finished.
bool ClassStore::removeClassEverywhere(const QString &name)
{
    ClassRecordList *all = m_host.classRecords();
    QStringList names = classNames();
    // A class whose only rules are states (".x:hover") has no name entry but
    // is a class all the same.
    if (!all || (!names.contains(name) && !hasClassRecords(name)))
        return false;
    const QString dotted = checkIfClassNeedsDot(name);
    names.removeAll(name);
    setClassNames(names);
    m_host.executeJS(call("removeAllClassReferances", {name, dotted}));
    removeClassDescriptionItem(dotted);
    // The full record names are collected first, so one pass over the records removes the class
    // with its states at all breakpoints. Opaque records are kept whatever their text says.
    QSet<QString> doomed;
    for (const QString &suffix : classStates())
        doomed.insert(dotted + suffix);
    doomed.insert(dotted + QStringLiteral(":placeholder"));
    all->removeIf([&](const ClassRecord &r) { return !r.opaque && doomed.contains(r.name); });
    // A class made later under the same name starts unlocked.
    QStringList locked = lockedClasses();
    if (locked.removeAll(name) > 0)
        setLockedClasses(locked);
    Q_EMIT classDeleted(name);
    return true;
}

// The test is made here as well as in removeClassEverywhere, so that a class that does not exist
// causes neither of the two labelled page calls. Both calls get the same label and enclose the
// deletion and its refresh.
void ClassStore::deleteClassFromProject(const QString &name)
{
    if (!classNames().contains(name) && !hasClassRecords(name))
        return;
    const QString label = QStringLiteral("Delete (%1) Class").arg(name);
    m_host.executeJS(call("SCCCS", {label}));
    removeClassEverywhere(name);
    refreshClassDataInDoc(true);
    m_host.executeJS(call("SCCUS", {label}));
    Q_EMIT classNamesChanged();
}

// After the last of a series of these calls, refreshUIAfterBulkClassEdit must run, as
// removeAllCustomClasses does.
bool ClassStore::bulkDeleteClass(const QString &name)
{
    return removeClassEverywhere(name);
}

// Gives the result of repeated single deletions but goes through each store once instead of once
// per name. It returns the number of different classes deleted: for "a", "a", "b" with "a" listed
// and "b" having just a ":hover" record, the result is 2. The refresh is left to the caller.
int ClassStore::bulkDeleteClasses(const QStringList &namesIn)
{
    ClassRecordList *all = m_host.classRecords();
    if (!all || namesIn.isEmpty())
        return 0;
    QSet<QString> wanted;
    wanted.reserve(namesIn.size());
    for (const QString &name : namesIn)
        if (!name.isEmpty())
            wanted.insert(name);
    // One pass over the name list takes the entries out and tells which were
    // there; the other entries stay as they are.
    ProjectState *state = m_host.projectState();
    QSet<QString> listed;
    // The shortened list is held back until it is known that something was deleted; until then the
    // project state is unchanged.
    archive::Value remainingNames;
    if (state)
        remainingNames = classNameListWithout(state->customClassNameArray, wanted, &listed);
    // A class with only state rules has no name entry but is deleted as well.
    QSet<QString> unlisted;
    for (const QString &name : std::as_const(wanted))
        if (!listed.contains(name))
            unlisted.insert(name);
    QSet<QString> stateOnly = namesWithRecords(unlisted);

    // Must be read before the loop below, which empties the listed set as it counts.
    const bool namesChanged = !listed.isEmpty();
    QStringList gone, goneDotted;
    QSet<QString> dottedGone;
    for (const QString &name : namesIn) {
        // Taking a name out of its set keeps a repeated name from counting twice.
        if (!listed.remove(name) && !stateOnly.remove(name))
            continue;
        gone.append(name);
        goneDotted.append(checkIfClassNeedsDot(name));
        dottedGone.insert(goneDotted.constLast());
    }
    if (gone.isEmpty())
        return 0;
    if (state && namesChanged)
        state->customClassNameArray = std::move(remainingNames);
    // The page drops every class from its elements in one script.
    QString references;
    // gone and goneDotted are filled together, so the same index gives the bare and the dotted
    // form of one class.
    for (qsizetype i = 0; i < gone.size(); ++i) {
        references += QLatin1String("removeAllClassReferances(");
        references += jsLiteral(gone.at(i));
        references += QLatin1Char(',');
        references += jsLiteral(goneDotted.at(i));
        references += QLatin1String(");");
    }
    m_host.executeJS(references);
    QList<ClassDescription> descriptions = this->descriptions();
    if (descriptions.removeIf([&](const ClassDescription &d) { return dottedGone.contains(d.first); }) > 0)
        setDescriptions(descriptions);
    // A record goes when it is a gone class itself or one of its states.
    auto doomed = [&](const QString &recordName) {
        // Works backwards from the record name to the class, so the cost does not grow with the
        // number of deleted classes. A name without a colon needs one lookup; otherwise each colon
        // is tried as the start of a state, and last the whole name, for a class whose own name
        // contains a colon.
        qsizetype colon = recordName.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return dottedGone.contains(recordName);
        for (; colon > 0; colon = recordName.indexOf(QLatin1Char(':'), colon + 1)) {
            if (isOwnRecordSuffix(QStringView(recordName).mid(colon)) && dottedGone.contains(recordName.left(colon)))
                return true;
        }
        return dottedGone.contains(recordName);
    };
    all->removeIf([&](const ClassRecord &r) { return !r.opaque && doomed(r.name); });
    // A class made later under the same name starts unlocked.
    QStringList locked = lockedClasses();
    if (!locked.isEmpty()) {
        const QSet<QString> goneSet(gone.cbegin(), gone.cend());
        if (locked.removeIf([&](const QString &n) { return goneSet.contains(n); }) > 0)
            setLockedClasses(locked);
    }
    // Emitted once all stores are up to date, so a listener that reads them no longer finds any of
    // the deleted classes.
    for (const QString &name : std::as_const(gone))
        Q_EMIT classDeleted(name);
    return int(gone.size());
}

void ClassStore::refreshUIAfterBulkClassEdit()
{
    Q_EMIT classNamesChanged();
    refreshClassDataInDoc(true);
}

int ClassStore::removeAllCustomClasses()
{
    int removed = 0;
    // The joined list is built before the first deletion, so the loop is not disturbed by the
    // changes it makes. A name that occurs twice counts once, as its second deletion finds
    // nothing.
    for (const QString &name : classNames() + unlistedClassNames())
        removed += bulkDeleteClass(name) ? 1 : 0;
    refreshUIAfterBulkClassEdit();
    return removed;
}

void ClassStore::removeClassDescriptionItem(const QString &dottedName)
{
    QList<ClassDescription> list = descriptions();
    // Stops at the first match, since removing an item shifts the positions after it. The list is
    // written back only if an item was removed.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].first == dottedName) {
            list.removeAt(i);
            setDescriptions(list);
            return;
        }
    }
}

// --- duplicate and versions ---

void ClassStore::duplicateClass()
{
    processDuplicateClass(false, QString());
}

void ClassStore::duplicateClassSpecial(const QString &type)
{
    processDuplicateClass(true, type);
}

// Copies the selected class with all its states and breakpoints. A plain copy of ".card" and
// ".card:hover" gives ".card-copy-1" and ".card-copy-1:hover" with the same rules; the special
// types build a different selector and start with empty rules.
void ClassStore::processDuplicateClass(bool special, const QString &type)
{
    ClassRecordList *all = m_host.classRecords();
    if (!all || m_selectedClassName.isEmpty())
        return;
    const QString base = checkIfClassNeedsDot(removeDotFromStartOfClassName(m_selectedClassName));
    // Holds the names from before the operation and is not extended while copies are made.
    // Otherwise the second state or breakpoint would find "-copy-1" taken and end up under another
    // number than the first.
    QSet<QString> taken;
    for (const ClassRecord &r : std::as_const(*all))
        if (!r.opaque)
            taken.insert(r.name);
    ClassRecordList created;
    for (const QString &suffix : classStates()) {
        for (const ClassRecord &r : ClassRecordList(*all)) {
            if (r.opaque || r.name != base + suffix)
                continue;
            QString newBase = base;
            QString rules = r.rules;
            if (special && type == QLatin1String("dark-theme")) {
                newBase = QStringLiteral("dark-theme %1").arg(base);
                rules.clear();
            } else if (special && (type == QLatin1String("after") || type == QLatin1String("before"))) {
                newBase = QStringLiteral("%1::%2").arg(base, type);
                rules.clear();
            }
            QString unique = newBase;
            if (taken.contains(newBase)) {
                // Takes the first free number: with ".card-copy-1" already there, the next copy
                // becomes ".card-copy-2".
                for (int n = 1; n <= 998; ++n) {
                    const QString candidate = QStringLiteral("%1-copy-%2").arg(newBase).arg(n);
                    if (!taken.contains(candidate)) {
                        unique = candidate;
                        break;
                    }
                }
            }
            QString name = r.name;
            name.replace(base, unique);
            name = checkIfClassNeedsDot(name);
            const ClassRecord copy{name, rules, r.breakpoint};
            // Records are equal when name, rules, breakpoint and the opaque flag all match, so
            // this drops exact repeats only.
            if (!all->contains(copy) && !created.contains(copy))
                created.append(copy);
        }
    }
    all->append(created);
    refreshClassDataInDoc(true);
    refreshClassNameArray();
    Q_EMIT classNamesChanged();
}

// --- lock ---

void ClassStore::checkForLockedClass(const QString &bareName)
{
    // The flag keeps a second question from opening while the first still waits for its answer.
    // Such a call returns at once with the class still locked, so callers must test isLocked
    // afterwards.
    if (!isLocked(bareName) || m_unlockQuestionShown)
        return;
    m_unlockQuestionShown = true;
    const bool unlock = m_host.callBackAlert(
        QStringLiteral("The custom class (%1) which is used to store the changes you are making is currently "
                       "locked. Would you like to unlock it?")
            .arg(bareName),
        QStringLiteral("Locked Class"), QStringLiteral("Yes, unlock class"), QStringLiteral("Cancel"));
    // The lock is tested again because it may have been lifted while the question was open.
    if (unlock && isLocked(bareName))
        setLocked(bareName, false);
    m_unlockQuestionShown = false;
}

void ClassStore::setLocked(const QString &bareName, bool locked)
{
    QStringList list = lockedClasses();
    // Returning when nothing changes keeps a name from being listed twice and the project from
    // being marked unsaved without reason.
    if (locked == list.contains(bareName))
        return;
    if (locked)
        list.append(bareName);
    else
        list.removeAll(bareName);
    setLockedClasses(list);
    m_host.setProjectStateUnsaved();
    Q_EMIT lockChanged(bareName);
    Q_EMIT classNamesChanged();
}

// --- classes on the selected element ---

void ClassStore::addNewClassToElement(const QString &name)
{
    // A code page is edited through its own script function, other pages through the token field
    // function; the wrong one would miss the open view.
    if (m_host.activePageIsCodePage())
        m_host.executeCodePageJS(QStringLiteral("updateClassOnSelection(%1,true);").arg(jsLiteral(name)));
    else
        m_host.executeJS(call("addClassToObjectViaTokenField", {name}));
    if (m_host.classEditorWindowVisible())
        m_host.executeJS(call("setElementLastEditedClass", {name}));
    m_host.setProjectStateUnsaved();
}

void ClassStore::removeClassFromObj(const QStringList &names)
{
    if (m_host.activePageIsCodePage()) {
        // The code page function takes all names in one text separated by spaces, while the other
        // route below runs one script per name.
        m_host.executeCodePageJS(
            QStringLiteral("updateClassOnSelection(%1,false);").arg(jsLiteral(names.join(QLatin1Char(' ')))));
    } else {
        for (const QString &name : names)
            m_host.executeJS(QStringLiteral("TCTB(%1,1);").arg(jsLiteral(name)));
    }
    m_host.setProjectStateUnsaved();
}

void ClassStore::classTokenFieldPasteAddClass(const QString &joinedNames)
{
    if (m_host.activePageIsCodePage()) {
        QString spaced = joinedNames;
        // The code page function expects spaces, so the joined text is converted for it; the other
        // route passes the separator through unchanged.
        spaced.replace(kJoin, QStringLiteral(" "));
        m_host.executeCodePageJS(QStringLiteral("updateClassOnSelection(%1,true);").arg(jsLiteral(spaced)));
    } else {
        m_host.executeJS(call("addClassToObjectViaPaste", {joinedNames}));
    }
    m_host.setProjectStateUnsaved();
}

void ClassStore::removeClasses()
{
    m_host.executeJS(QStringLiteral("removeAllClasses();"));
    m_host.setProjectStateUnsaved();
}

// The title "None" stands for having no such class, so it leads to the removing function and is
// not set as a class name.
void ClassStore::setFreeHandClass(const QString &title)
{
    // The page's own functions set the attribute as one edit (marked changed,
    // one after-edit step) and select the element again.
    if (title == QLatin1String("None"))
        m_host.executeJS(QStringLiteral("removeAutoStyleClass();"));
    else
        m_host.executeJS(call("setAutoStyleClass", {title}));
    m_host.setProjectStateUnsaved();
}

// --- unused classes and grid values ---

void ClassStore::getUnusedClasses()
{
    // This only narrows down the candidates; the page script does the actual check, and its answer
    // does not come back through this call.
    QStringList candidates = classNames();
    QStringList excluded = {QStringLiteral("page-preloader"),
                            QStringLiteral("tooltip-inner"),
                            QStringLiteral("wp-no-post-title"),
                            QStringLiteral("wp-no-comments"),
                            QStringLiteral("lightbox-caption"),
                            QStringLiteral("zunds-lb-container"),
                            QStringLiteral("prev-lightbox"),
                            QStringLiteral("next-lightbox"),
                            QStringLiteral("close-lightbox"),
                            QStringLiteral("lightbox-nav-icon"),
                            QStringLiteral("lightbox-prev-icon"),
                            QStringLiteral("lightbox-next-icon"),
                            QStringLiteral("lightbox-close-icon"),
                            QStringLiteral("zundsapp-special-menu zundsnav"),
                            QStringLiteral("zundsapp-special-menu zundsnav li a"),
                            QStringLiteral("close-special-menu .close-icon")};
    // Locked classes and the active link class are taken out as well, so they are not put forward
    // as unused.
    excluded << lockedClasses();
    if (const ProjectState *s = m_host.projectState(); s && !s->activeLinkClass.isEmpty())
        excluded << s->activeLinkClass;
    for (qsizetype i = excluded.size() - 1; i >= 0; --i)
        candidates.removeAll(excluded[i]);
    m_host.executeJS(call("checkForClassesNotInUse", {candidates.join(kJoin)}));
}

// Looks through the selection's classes in order, and a later class that sets a value replaces
// that of an earlier one. Columns and rows are tracked separately, so they may come from two
// different classes.
void ClassStore::getGridClassValues()
{
    const ClassRecordList list = recordsAt(m_host.activeBreakpoint());
    QString columns, rows;
    for (const QString &name : m_host.selectionClassNames()) {
        const QString dotted = checkIfClassNeedsDot(name);
        for (const ClassRecord &r : list) {
            if (r.name != dotted)
                continue;
            for (const QString &piece : r.rules.split(QLatin1Char(';'))) {
                const qsizetype colon = piece.indexOf(QLatin1Char(':'));
                if (colon < 0)
                    continue;
                // The colon is kept in the compared text, so the whole property name has to match.
                // For "grid-template-columns:1fr 1fr" the value is "1fr 1fr".
                const QString head = piece.left(colon + 1);
                if (head == QLatin1String("grid-template-columns:"))
                    columns = piece.mid(colon + 1);
                else if (head == QLatin1String("grid-template-rows:"))
                    rows = piece.mid(colon + 1);
            }
            break;
        }
    }
    const auto clean = cleanGridControlValueString;
    // A value that no class sets causes no call, so the page is not sent an empty text.
    if (!columns.isEmpty())
        m_host.executeJS(call("updateGridSelectionControlValues", {QStringLiteral("columns"), clean(columns)}));
    if (!rows.isEmpty())
        m_host.executeJS(call("updateGridSelectionControlValues", {QStringLiteral("rows"), clean(rows)}));
}

void ClassStore::resetGridValue(const QString &className)
{
    m_host.executeJS(call("resetGridItemSize", {className}));
}

} // namespace zunds
