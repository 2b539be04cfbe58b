/*
 * Turns JSON requests to add or update classes into edits of a project's class names, rule records
 * and descriptions, and builds the JSON replies. Both entry points find the lists through a lookup
 * callback and judge the items one by one, so a refused item is reported while the others go on.
 * Adding gathers its results in local lists and appends them at the end; updating writes to the
 * project's lists as it goes, through UpdateStep. CSS enters a record only as the text the
 * validator returned. The result also tells the caller whether anything changed and which
 * selectors were touched.
 */
#include "ai/bridge/classmutations.h"

#include "classes/classnames.h"
#include "classes/classstore.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace zunds {

namespace {

const QString kName = QStringLiteral("name");
const QString kState = QStringLiteral("state");
const QString kType = QStringLiteral("type");
const QString kBreakpoint = QStringLiteral("breakpoint");
const QString kMessage = QStringLiteral("message");
const QString kAll = QStringLiteral("all");

// The states an update may name, compared after lower-casing. Adding is wider and takes whatever
// validStateName() accepts, so "nth-child(2)" can be added but is not a state for updates.
const QStringList kUpdateStates = {
    QStringLiteral("normal"),  QStringLiteral("hover"),   QStringLiteral("active"),
    QStringLiteral("focus"),   QStringLiteral("visited"), QStringLiteral("disabled"),
    QStringLiteral("checked"), QStringLiteral("focus-visible"), QStringLiteral("focus-within"),
};

// A class name the canvas and the style sheet can take as it stands: one CSS
// identifier, so a name can never close the selector or open a rule.
bool validBareName(const QString &bare)
{
    // Accepts "btn-1", "_x" and "-x"; refuses "1btn", "--x", "a.b" and "a b".
    static const QRegularExpression identifier(QStringLiteral("^-?[_a-zA-Z][_a-zA-Z0-9-]*$"));
    return identifier.match(bare).hasMatch();
}

// A state added through the bridge becomes part of a selector: a pseudo-class
// name, with at most a simple argument ("nth-child(2n+1)").
bool validStateName(const QString &state)
{
    // Accepts "hover" and "nth-child(2n+1)"; refuses ":hover", "hover:focus" and "not(.a)",
    // because colons and dots are outside both character sets.
    static const QRegularExpression pseudo(QStringLiteral("^[a-zA-Z][a-zA-Z0-9-]*(\\([a-zA-Z0-9+ -]*\\))?$"));
    return pseudo.match(state).hasMatch();
}

// Gives the number under which records store a breakpoint: lg 1, md 2, sm 3, xs 4. The comparison
// is case-sensitive, and the -1 of a failed search becomes 0.
int breakpointNumber(const QString &name)
{
    static const QStringList names = {QStringLiteral("lg"), QStringLiteral("md"), QStringLiteral("sm"),
                                      QStringLiteral("xs")};
    return int(names.indexOf(name)) + 1; // 0 when unknown
}

// Builds the name under which a rule record is stored and later found again, so adding and
// updating must both go through here. With the selector ".btn", state "hover" gives ".btn:hover"
// and "normal" gives ".btn" alone.
QString ruleSelector(const QString &trimmedName, const QString &state)
{
    const QString selector = checkIfClassNeedsDot(trimmedName);
    return state == QLatin1String("normal") ? selector : QStringLiteral("%1:%2").arg(selector, state);
}

// The extra pairs go in last, so a pair with the key "name" or "message" would replace the
// standard field. The name is empty when the request gave no usable one.
QJsonObject failure(const QString &message, const QString &name, std::initializer_list<std::pair<QString, QString>> extra)
{
    QJsonObject record{{kName, name}, {kMessage, message}};
    for (const auto &[key, value] : extra)
        record.insert(key, value);
    return record;
}

QJsonObject recordJson(const ClassRecord &record)
{
    return QJsonObject{{kName, record.name}, {QStringLiteral("rules"), record.rules}, {kBreakpoint, record.breakpoint}};
}

// The count is of rule records, not classes: one class with a normal and a hover rule counts as 2.
// If a third state of it failed, success is true and completeSuccess false.
QJsonObject addReply(const QJsonArray &added, const QJsonArray &failed)
{
    return QJsonObject{{QStringLiteral("success"), !added.isEmpty()},
                       {QStringLiteral("completeSuccess"), !added.isEmpty() && failed.isEmpty()},
                       {QStringLiteral("addedCount"), added.size()},
                       {QStringLiteral("added"), added},
                       {QStringLiteral("failed"), failed}};
}

// Counts accepted operations, including those that found nothing to do, so success can be true
// although the project was not changed.
QJsonObject updateReply(const QJsonArray &updated, const QJsonArray &failed)
{
    return QJsonObject{{QStringLiteral("success"), !updated.isEmpty()},
                       {QStringLiteral("completeSuccess"), !updated.isEmpty() && failed.isEmpty()},
                       {QStringLiteral("updatedCount"), updated.size()},
                       {QStringLiteral("updated"), updated},
                       {QStringLiteral("failed"), failed}};
}

// For refusals of the whole request, where there is no class to name.
QJsonArray oneFailure(const QString &message)
{
    return QJsonArray{failure(message, QString(), {{kState, kAll}})};
}

// The validator's accepted text, or nothing when it refused or could not run.
std::optional<QString> acceptedCSS(const BridgeCSSValidator &validate, const QString &text)
{
    // Folds three cases into one: the validator did not run, it refused the text, or it accepted
    // the text but nothing was left of it. addClassesFromBridge() calls the validator itself
    // because it reports them apart.
    const std::optional<CSSValidation> verdict = validate(text);
    if (!verdict || !verdict->valid || verdict->css.isEmpty())
        return std::nullopt;
    return verdict->css;
}

} // namespace

// Problems with the request as a whole return before anything is touched. After that a bad class
// is skipped, and within a class a bad state is skipped; the class is still added as long as one
// of its states gives a rule.
BridgeClassMutation addClassesFromBridge(const QJsonObject &request, const BridgeClassListsLookup &lookup,
                                         const BridgeCSSValidator &validate)
{
    BridgeClassMutation result;
    const QJsonValue classes = request.value(QStringLiteral("classes"));
    if (!classes.isArray() || classes.toArray().isEmpty()) {
        result.reply = addReply({}, oneFailure(QStringLiteral("At least one class is required.")));
        return result;
    }
    const QJsonValue projectValue = request.value(QStringLiteral("projectID"));
    // A missing or null projectID is looked up as an empty string. One of another type skips the
    // lookup and gets the same reply as an unknown project.
    BridgeClassLists *lists = projectValue.isString() || projectValue.isUndefined() || projectValue.isNull()
                                  ? lookup(projectValue.toString())
                                  : nullptr;
    if (!lists || !lists->records) {
        result.reply = addReply({}, oneFailure(QStringLiteral("Could not find project with provided projectID.")));
        return result;
    }

    // Starts with the names the project has and grows with each class accepted below, so the
    // second of two equal names in one request is refused as well.
    QSet<QString> taken;
    for (const QString &name : std::as_const(lists->names))
        if (!name.isEmpty())
            taken.insert(name);
    QStringList newNames;
    ClassRecordList newRecords;
    QList<ClassDescription> newDescriptions;
    QJsonArray added, failed;

    for (const QJsonValue &element : classes.toArray()) {
        if (!element.isObject()) {
            failed.append(failure(QStringLiteral("Class data must be an object."), QString(), {{kState, kAll}}));
            continue;
        }
        const QJsonObject item = element.toObject();
        const QJsonValue nameValue = item.value(kName);
        if (!nameValue.isString()) {
            failed.append(failure(QStringLiteral("The class name must be a string."), QString(), {{kState, kAll}}));
            continue;
        }
        const QString trimmed = nameValue.toString().trimmed();
        if (trimmed.isEmpty()) {
            failed.append(failure(QStringLiteral("A class name is required."), QString(), {{kState, kAll}}));
            continue;
        }
        const QJsonValue descriptionValue = item.value(QStringLiteral("description"));
        if (!descriptionValue.isUndefined() && !descriptionValue.isNull() && !descriptionValue.isString()) {
            failed.append(failure(QStringLiteral("The optional class description must be a string."),
                                  nameValue.toString(), {{kState, kAll}}));
            continue;
        }
        // A missing or null description turns into an empty text here, and an empty one is not
        // stored.
        const QString description = descriptionValue.toString().trimmed();
        const QJsonValue states = item.value(QStringLiteral("states"));
        if (!states.isObject() || states.toObject().isEmpty()) {
            failed.append(failure(QStringLiteral("At least one class state is required."), trimmed, {{kState, kAll}}));
            continue;
        }
        // Two forms of the name are in use: the names list and the duplicate check hold this one,
        // while records, descriptions and touched selectors hold what checkIfClassNeedsDot()
        // returns. Mixing them up would make lookups miss.
        const QString bare = removeDotFromStartOfClassName(trimmed);
        if (!validBareName(bare)) {
            failed.append(failure(QStringLiteral("The class name is invalid."), trimmed, {{kState, kAll}}));
            continue;
        }
        if (taken.contains(bare)) {
            failed.append(failure(QStringLiteral("This class name is already used. Use the updateClass tool."),
                                  trimmed, {{kState, kAll}}));
            continue;
        }
        // A breakpoint that is missing, unknown or not a string gives 0 and is raised to 1, so the
        // rules go to lg; "sm" gives 3. One breakpoint holds for all states of the class.
        const int number = std::max(1, breakpointNumber(item.value(kBreakpoint).toString()));
        ClassRecordList fromThis;
        const QJsonObject stateMap = states.toObject();
        // QJsonObject iterates in key order, so the records come out sorted by state, for example
        // active, hover, normal, whatever order the request had.
        for (auto it = stateMap.constBegin(); it != stateMap.constEnd(); ++it) {
            const QString state = it.key();
            if (!it.value().isString()) {
                failed.append(failure(QStringLiteral("The CSS value must be a string."), trimmed, {{kState, state}}));
                continue;
            }
            const QString css = it.value().toString().trimmed();
            // An empty state is passed over without a failure entry. If no other state gives a
            // rule, the class is refused further down.
            if (css.isEmpty())
                continue;
            // The validator is given only the CSS text, not the state, so the state has to be
            // checked here before it becomes part of a selector.
            if (state != QLatin1String("normal") && !validStateName(state)) {
                failed.append(failure(QStringLiteral("Invalid CSS for state."), trimmed, {{kState, state}}));
                continue;
            }
            // Three different outcomes follow: no verdict at all, a refusal, and valid CSS of
            // which nothing was kept.
            const std::optional<CSSValidation> verdict = validate(css);
            if (!verdict) {
                failed.append(failure(QStringLiteral("CSS validation failed."), trimmed, {{kState, state}}));
                continue;
            }
            if (!verdict->valid) {
                failed.append(failure(QStringLiteral("Invalid CSS for state."), trimmed, {{kState, state}}));
                continue;
            }
            if (verdict->css.isEmpty()) {
                failed.append(failure(QStringLiteral("CSS contained no supported rules."), trimmed, {{kState, state}}));
                continue;
            }
            // The breakpoint is stored as its number in text form, "2" for md; property() compares
            // against the same form.
            fromThis.append(ClassRecord{ruleSelector(trimmed, state), verdict->css, QString::number(number)});
        }
        // Comes on top of the entries already made for single states. The name has not been marked
        // as taken yet, so a later item of the same request may still use it.
        if (fromThis.isEmpty()) {
            failed.append(failure(QStringLiteral("No valid class rules were provided."), trimmed, {{kState, kAll}}));
            continue;
        }
        newNames.append(bare);
        if (!description.isEmpty())
            newDescriptions.append({checkIfClassNeedsDot(trimmed), description});
        taken.insert(bare);
        for (const ClassRecord &record : std::as_const(fromThis)) {
            newRecords.append(record);
            added.append(recordJson(record));
        }
        result.touchedSelectors.append(checkIfClassNeedsDot(trimmed));
    }

    // Every accepted class has at least one record, so the names alone tell whether there is
    // anything to write. All three lists are extended together here, after the last item has been
    // judged.
    if (!newNames.isEmpty()) {
        lists->names.append(newNames);
        lists->records->append(newRecords);
        lists->descriptions.append(newDescriptions);
        result.changed = true;
    }
    result.reply = addReply(added, failed);
    return result;
}

namespace {

// One "description" or "property" update of an existing class.
struct UpdateStep
{
    // The members up to the flag are references into the caller's loop, so a step must not outlive
    // the class item it was made for.
    BridgeClassLists &lists;
    const BridgeCSSValidator &validate;
    const QString &trimmed;
    QJsonArray &updated;
    QJsonArray &failed;
    // Set where the lists were really written; failures and updates without effect leave it as it
    // is.
    bool changed = false;

    // Overwrites the description stored under the class's selector or appends a new one, so
    // repeating the operation does not pile up entries.
    void description(const QJsonObject &operation)
    {
        const QString type = QStringLiteral("description");
        const QJsonValue value = operation.value(QStringLiteral("value"));
        if (!value.isString()) {
            failed.append(failure(QStringLiteral("The description value must be a string."), trimmed,
                                  {{kType, type}, {kBreakpoint, kAll}}));
            return;
        }
        // Built before the empty check because it serves as the reply entry either way. The
        // breakpoint is "all" since a description is not tied to one.
        QJsonObject record{{kName, trimmed}, {kType, type}, {QStringLiteral("value"), value.toString().trimmed()},
                           {kBreakpoint, kAll}};
        const QString text = value.toString().trimmed();
        // An empty text is a failure and leaves the stored description alone, so this operation
        // cannot remove one.
        if (text.isEmpty()) {
            record.insert(kMessage, QStringLiteral("No description value provided."));
            failed.append(record);
            return;
        }
        const QString selector = checkIfClassNeedsDot(trimmed);
        auto found = std::find_if(lists.descriptions.begin(), lists.descriptions.end(),
                                  [&](const ClassDescription &d) { return d.first == selector; });
        if (found != lists.descriptions.end())
            found->second = text;
        else
            lists.descriptions.append({selector, text});
        changed = true;
        updated.append(record);
    }

    // Sets one CSS property in the record for one state and breakpoint. Depending on what is
    // there, it creates the record, rewrites its rules or erases it; each way out adds exactly one
    // entry to either updated or failed.
    void property(const QJsonObject &operation)
    {
        const QString type = QStringLiteral("property");
        const QJsonValue stateValue = operation.value(kState), propertyValue = operation.value(QStringLiteral("property")),
                         valueValue = operation.value(QStringLiteral("value")),
                         breakpointValue = operation.value(kBreakpoint);
        // The value has to be present as a string but may be empty, which is how the branches for
        // removal below are reached.
        if (!stateValue.isString() || !propertyValue.isString() || !valueValue.isString() ||
            !breakpointValue.isString()) {
            failed.append(failure(QStringLiteral("Invalid property update data."), trimmed,
                                  {{kType, type}, {kBreakpoint, kAll}}));
            return;
        }
        // State and breakpoint are lower-cased, so "Hover" and "MD" are understood. Property and
        // value keep their case, which matters for custom properties and for strings inside
        // values.
        const QString state = stateValue.toString().trimmed().toLower();
        const QString property = propertyValue.toString().trimmed();
        const QString value = valueValue.toString().trimmed();
        const QString breakpointName = breakpointValue.toString().trimmed().toLower();
        const int number = breakpointNumber(breakpointName);
        if (property.isEmpty()) {
            failed.append(failure(QStringLiteral("A valid CSS property is required."), trimmed,
                                  {{kType, type}, {kState, state}, {kBreakpoint, breakpointName}}));
            return;
        }
        if (!kUpdateStates.contains(state)) {
            failed.append(failure(QStringLiteral("Unsupported class state."), trimmed,
                                  {{kType, type}, {kState, state}, {kBreakpoint, breakpointName}}));
            return;
        }
        // Unlike adding, an update does not fall back to lg; a wrong breakpoint would otherwise
        // change the wrong rules.
        if (number == 0) {
            failed.append(failure(QStringLiteral("Breakpoint must be lg, md, sm or xs."), trimmed,
                                  {{kType, type}, {kState, state}, {kBreakpoint, kAll}}));
            return;
        }
        QJsonObject record{{kName, trimmed},         {kType, type},
                           {kState, state},          {QStringLiteral("property"), property},
                           {QStringLiteral("value"), value}, {kBreakpoint, breakpointName}};
        const QString selector = ruleSelector(trimmed, state);
        const QString numberText = QString::number(number);
        ClassRecordList &records = *lists.records;
        // For state "hover" at md this looks for the hover selector with breakpoint "2". Opaque
        // records are passed over and so are not edited here; when nothing else matches, a
        // separate record is appended.
        auto existing = std::find_if(records.begin(), records.end(), [&](const ClassRecord &r) {
            return !r.opaque && r.breakpoint == numberText && r.name == selector;
        });
        // Adds the message to the entry already built, so a failure also shows the state,
        // property, value and breakpoint it was about.
        auto fail = [&](const QString &message) {
            record.insert(kMessage, message);
            failed.append(record);
        };
        if (existing == records.end()) {
            // There is no rule to take the property from, so the request counts as met: it is
            // listed under updated, while the changed flag stays as it was.
            if (value.isEmpty()) {
                record.insert(QStringLiteral("unchanged"), true);
                updated.append(record);
                return;
            }
            // "color" and "red" give "color:red;". The two-argument arg() fills both places in one
            // pass, so a "%1" inside the property or value is not replaced again.
            const std::optional<QString> css = acceptedCSS(validate, QStringLiteral("%1:%2;").arg(property, value));
            if (!css)
                return fail(QStringLiteral("Invalid CSS property or value."));
            records.append(ClassRecord{selector, *css, numberText});
            changed = true;
            updated.append(record);
            return;
        }
        // The new text is held apart and stored only after the validator has accepted it, so a
        // refused update leaves the record's rules in place.
        const QString rules = updateClassRulesValue(existing->rules, property, value);
        // Nothing is left in the rule, so the whole record goes instead of staying behind empty.
        // The erase invalidates the iterator, hence the return without touching it again.
        if (value.isEmpty() && rules.trimmed().isEmpty()) {
            records.erase(existing);
            record.insert(QStringLiteral("removedStateRecord"), true);
            changed = true;
            updated.append(record);
            return;
        }
        // With a value given, an empty result means that the property did not get into the rules;
        // the record is kept and the failure reported.
        if (rules.trimmed().isEmpty())
            return fail(QStringLiteral("Failed to update property and value."));
        // The validator sees the complete rule text, not just the new pair, so an older
        // declaration it does not accept also makes the update fail.
        const std::optional<QString> css = acceptedCSS(validate, rules);
        if (!css)
            return fail(QStringLiteral("The updated CSS is invalid."));
        existing->rules = *css;
        changed = true;
        updated.append(record);
    }
};

} // namespace

// Updates take effect one after another and are not rolled back: when the second of three fails,
// the first stays and the third is still tried.
BridgeClassMutation updateClassesFromBridge(const QJsonObject &request, const BridgeClassListsLookup &lookup,
                                            const BridgeCSSValidator &validate)
{
    BridgeClassMutation result;
    const QJsonValue projectValue = request.value(QStringLiteral("projectID"));
    // Checked before the lookup, so a projectID of the wrong type gets its own message here
    // instead of the one for an unknown project.
    if (!projectValue.isUndefined() && !projectValue.isNull() && !projectValue.isString()) {
        result.reply = updateReply({}, oneFailure(QStringLiteral("Invalid projectID.")));
        return result;
    }
    const QJsonValue classes = request.value(QStringLiteral("classes"));
    if (!classes.isArray() || classes.toArray().isEmpty()) {
        result.reply = updateReply({}, oneFailure(QStringLiteral("At least one class is required.")));
        return result;
    }
    BridgeClassLists *lists = lookup(projectValue.toString());
    if (!lists || !lists->records) {
        result.reply = updateReply({}, oneFailure(QStringLiteral("Could not find project with provided projectID.")));
        return result;
    }
    // Taken once, which is enough because updates neither add nor remove names. A class whose last
    // record was erased is still in the list and can be given rules again.
    const QSet<QString> existing(lists->names.cbegin(), lists->names.cend());
    QJsonArray updated, failed;
    for (const QJsonValue &element : classes.toArray()) {
        if (!element.isObject()) {
            failed.append(failure(QStringLiteral("Class data must be an object."), QString(), {{kState, kAll}}));
            continue;
        }
        const QJsonObject item = element.toObject();
        // toString() gives an empty text for a value that is not a string, so reading it before
        // the type check does no harm.
        const QString trimmed = item.value(kName).toString().trimmed();
        if (!item.value(kName).isString() || trimmed.isEmpty()) {
            failed.append(failure(QStringLiteral("A valid class name is required."), QString(), {{kState, kAll}}));
            continue;
        }
        const QJsonValue updates = item.value(QStringLiteral("updates"));
        if (!updates.isArray() || updates.toArray().isEmpty()) {
            failed.append(failure(QStringLiteral("At least one update is required."), trimmed, {{kState, kAll}}));
            continue;
        }
        if (!existing.contains(removeDotFromStartOfClassName(trimmed))) {
            failed.append(failure(QStringLiteral("Could not find class to update in project."), trimmed,
                                  {{kState, kAll}, {kBreakpoint, kAll}}));
            continue;
        }
        // A new step for each class item, so its flag speaks for this item alone, while the two
        // reply arrays are shared by the whole request.
        UpdateStep step{*lists, validate, trimmed, updated, failed};
        // Order matters, since an update sees what those before it wrote: the first may create the
        // hover record, and the next one then finds and rewrites it.
        for (const QJsonValue &updateValue : updates.toArray()) {
            if (!updateValue.isObject()) {
                failed.append(failure(QStringLiteral("Each update must be an object."), trimmed, {{kState, kAll}}));
                continue;
            }
            const QJsonObject update = updateValue.toObject();
            if (!update.value(kType).isString() || !update.value(QStringLiteral("operation")).isObject()) {
                failed.append(failure(QStringLiteral("Each update requires a type and operation object."), trimmed,
                                      {{kState, kAll}}));
                continue;
            }
            // Lower-cased but not trimmed: "Property" is accepted, " property" is not.
            const QString type = update.value(kType).toString().toLower();
            const QJsonObject operation = update.value(QStringLiteral("operation")).toObject();
            if (type == QLatin1String("description"))
                step.description(operation);
            else if (type == QLatin1String("property"))
                step.property(operation);
            else
                failed.append(failure(QStringLiteral("Invalid update type."), trimmed, {{kType, type}, {kBreakpoint, kAll}}));
        }
        // The selector is listed once per class item, however many of its updates took effect. A
        // class named in two items can appear twice.
        if (step.changed) {
            result.changed = true;
            result.touchedSelectors.append(checkIfClassNeedsDot(trimmed));
        }
    }
    result.reply = updateReply(updated, failed);
    return result;
}

} // namespace zunds
