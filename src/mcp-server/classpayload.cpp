/*
 * Turns the class arguments of a tool call into freshly built JSON arrays. Both entry points walk
 * the items in order and pass each one through checkedName, with a set of names that lives for one
 * call. Additions then need a breakpoint and a map of states, while updates need a list whose
 * members go through updateEntry and, for property updates, propertyOperation. Failure comes back
 * as a message string in place of JSON, and the first one ends the call. Output objects are
 * assembled from known keys, so unknown members of the input are dropped.
 */
#include "classpayload.h"

#include "argumentreaders.h"

#include <QSet>

#include <optional>

namespace zunds::mcp {

namespace {

// The accepted states are stored in lower case, so callers must look up text that has already been
// through lowerTrimmed. The list is built on the first call and shared by reference afterwards.
const QStringList &states()
{
    static const QStringList list{
        QStringLiteral("normal"),  QStringLiteral("hover"),         QStringLiteral("active"),
        QStringLiteral("focus"),   QStringLiteral("visited"),       QStringLiteral("disabled"),
        QStringLiteral("checked"), QStringLiteral("focus-visible"), QStringLiteral("focus-within")};
    return list;
}

// Gives the state list for error messages in alphabetical order, starting with active, checked,
// disabled and ending with visited.
QString sortedStates()
{
    // Sorting needs a copy, because states() returns a const reference to the shared list.
    QStringList sorted = states();
    sorted.sort();
    return sorted.join(QStringLiteral(", "));
}

// The match is exact and case-sensitive, so callers normalise first: "MD" fails here, but
// lowerTrimmed makes it "md", which passes.
bool isBreakpoint(const QString &value)
{
    return value == u"lg" || value == u"md" || value == u"sm" || value == u"xs";
}

// Used for keywords such as states, breakpoints and update types. Class names, property names and
// CSS values go through trimmedText alone and keep their case.
QString lowerTrimmed(const QString &text)
{
    return trimmedText(text).toLower();
}

// Callers pass the state as the client wrote it, not the normalised form, so the message quotes
// the client's own spelling.
QString unsupportedState(const QString &name, const QString &state)
{
    return QStringLiteral("Class ") + name + QStringLiteral(" contains unsupported state ") + state +
           QStringLiteral(". Supported states: ") + sortedStates() + u'.';
}

QString invalidBreakpoint(const QString &name)
{
    return QStringLiteral("Class ") + name +
           QStringLiteral(" has an invalid breakpoint. Use lg, md, sm or xs.");
}

// Steps shared by both payloads: the trimmed name, and duplicates by name key.
std::optional<QString> checkedName(const QJsonObject &item, QSet<QString> &seen, QString *failure)
{
    // A missing key gives an undefined value, so the isString() test below refuses an absent name
    // as well as one of the wrong type.
    const QJsonValue nameValue = item.value(QStringLiteral("name"));
    if (item.isEmpty() || !nameValue.isString()) {
        *failure = QStringLiteral("Each class item requires a name string.");
        return std::nullopt;
    }
    // The empty check has to follow the trimming, so that a name with nothing left after it is
    // refused too.
    const QString name = trimmedText(nameValue.toString());
    if (name.isEmpty()) {
        *failure = QStringLiteral("Each class item requires a non-empty name.");
        return std::nullopt;
    }
    // ".btn" and "btn" name the same class.
    const QString key = name.startsWith(u'.') ? name.mid(1) : name;
    // The comparison keeps case, so "Btn" and "btn" count as two classes, while ".btn" after "btn"
    // is refused.
    if (seen.contains(key)) {
        *failure = QStringLiteral("The class name ") + name +
                   QStringLiteral(" occurs more than once in the request.");
        return std::nullopt;
    }
    // The set belongs to the caller and must live across its whole loop; a new set per item would
    // let duplicates through.
    seen.insert(key);
    // The name keeps its leading dot if it had one: ".btn" is recorded under the key "btn" but
    // returned as ".btn".
    return name;
}

// Checks the operation of a property update and rebuilds it with four keys. All four must be
// strings, tested in the order state, property, value, breakpoint, so an operation with several
// mistakes reports the earliest one.
std::variant<QJsonObject, QString> propertyOperation(const QString &name, const QJsonObject &operation)
{
    const QJsonValue state = operation.value(QStringLiteral("state"));
    if (!state.isString())
        return QStringLiteral("The property update for class ") + name + QStringLiteral(" requires a state.");
    // The lookup uses the normalised state, so "Hover" is accepted as "hover"; on failure the
    // original text goes into the message.
    if (!states().contains(lowerTrimmed(state.toString())))
        return unsupportedState(name, state.toString());
    const QJsonValue property = operation.value(QStringLiteral("property"));
    if (!property.isString())
        return QStringLiteral("The property update for class ") + name +
               QStringLiteral(" requires a CSS property string.");
    const QString propertyName = trimmedText(property.toString());
    if (propertyName.isEmpty())
        return QStringLiteral("The property update for class ") + name +
               QStringLiteral(" requires a non-empty CSS property.");
    // Only the type is checked here. Unlike the property name, the value may be empty, and an
    // empty string is passed on as such.
    const QJsonValue value = operation.value(QStringLiteral("value"));
    if (!value.isString())
        return QStringLiteral("The value for property ") + propertyName + QStringLiteral(" on class ") +
               name + QStringLiteral(" must be a string.");
    const QJsonValue breakpoint = operation.value(QStringLiteral("breakpoint"));
    if (!breakpoint.isString())
        return QStringLiteral("The property update for class ") + name +
               QStringLiteral(" requires a breakpoint.");
    if (!isBreakpoint(lowerTrimmed(breakpoint.toString())))
        return invalidBreakpoint(name);
    // State and breakpoint are normalised again because the checks above did not keep their
    // results. The property name keeps its case.
    return QJsonObject{{QStringLiteral("state"), lowerTrimmed(state.toString())},
                       {QStringLiteral("property"), propertyName},
                       {QStringLiteral("value"), trimmedText(value.toString())},
                       {QStringLiteral("breakpoint"), lowerTrimmed(breakpoint.toString())}};
}

// Rebuilds one member of an updates array, either as a description or as a property update. The
// name is used for messages only; it does not appear in the returned object, since
// classUpdatePayload stores it one level higher.
std::variant<QJsonObject, QString> updateEntry(const QString &name, const QJsonValue &updateValue)
{
    // toObject() gives an empty object for anything that is not an object, which the check below
    // then refuses.
    const QJsonObject update = updateValue.toObject();
    const QJsonValue typeValue = update.value(QStringLiteral("type"));
    if (update.isEmpty() || !typeValue.isString())
        return QStringLiteral("Each update for class ") + name + QStringLiteral(" requires a type string.");
    // From here on the normalised type is used, both for choosing the branch and in the output:
    // "Property" is written as "property".
    const QString type = lowerTrimmed(typeValue.toString());
    if (type != u"description" && type != u"property")
        return QStringLiteral("Class ") + name + QStringLiteral(" has an unsupported update type ") +
               typeValue.toString() + QStringLiteral(". Use description or property.");
    const QJsonValue operationValue = update.value(QStringLiteral("operation"));
    if (!operationValue.isObject())
        return QStringLiteral("Each ") + type + QStringLiteral(" update for class ") + name +
               QStringLiteral(" requires an operation object.");
    // After the type check above there are two cases left, so whatever is not a description is
    // handled as a property update.
    const QJsonObject operation = operationValue.toObject();
    if (type == u"description") {
        const QJsonValue value = operation.value(QStringLiteral("value"));
        if (!value.isString())
            return QStringLiteral("The description update for class ") + name +
                   QStringLiteral(" requires a string value.");
        // A description update cannot clear a description: text that is empty after trimming is an
        // error here, whereas classAdditionPayload just leaves an empty description out.
        const QString text = trimmedText(value.toString());
        if (text.isEmpty())
            return QStringLiteral("The description update for class ") + name +
                   QStringLiteral(" requires a non-empty value.");
        return QJsonObject{{QStringLiteral("type"), type},
                           {QStringLiteral("operation"), QJsonObject{{QStringLiteral("value"), text}}}};
    }
    // The message from propertyOperation already names the class, so it is passed on unchanged.
    auto checked = propertyOperation(name, operation);
    if (auto *message = std::get_if<QString>(&checked))
        return *message;
    return QJsonObject{{QStringLiteral("type"), type},
                       {QStringLiteral("operation"), std::get<QJsonObject>(checked)}};
}

} // namespace

// Each item needs a name, a breakpoint and at least one state with CSS text; a description is
// optional. For example, name "btn", breakpoint "MD" and states {"Hover": "color:red"} give name
// "btn", breakpoint "md" and states {"hover": "color:red"}.
std::variant<QJsonArray, QString> classAdditionPayload(const QJsonObject &arguments)
{
    const auto items = toolArgumentObjectArray(QStringLiteral("classes"), arguments);
    // An absent list and an empty one get the same message, so a successful result holds at least
    // one entry.
    if (!items || items->isEmpty())
        return QStringLiteral("Missing classes array for add-project-class action.");
    QSet<QString> seen;
    QJsonArray entries;
    for (const QJsonObject &item : *items) {
        QString failure;
        const auto checked = checkedName(item, seen, &failure);
        if (!checked)
            return failure;
        const QString name = *checked;

        const QJsonValue breakpointValue = item.value(QStringLiteral("breakpoint"));
        if (!breakpointValue.isString())
            return QStringLiteral("Class ") + name +
                   QStringLiteral(" requires a breakpoint: lg, md, sm or xs.");
        // The normalised text is kept, because it is written to the entry further down.
        const QString breakpoint = lowerTrimmed(breakpointValue.toString());
        if (!isBreakpoint(breakpoint))
            return invalidBreakpoint(name);

        // A missing or non-object states member becomes an empty object through toObject(), so one
        // check covers those cases and a literal {}.
        const QJsonObject given = item.value(QStringLiteral("states")).toObject();
        if (given.isEmpty())
            return QStringLiteral("Class ") + name +
                   QStringLiteral(" requires a states object containing at least one CSS state.");
        QJsonObject kept;
        for (auto it = given.constBegin(); it != given.constEnd(); ++it) {
            // The state name is checked before its value, so an unknown state is refused even when
            // its CSS text is empty.
            const QString state = lowerTrimmed(it.key());
            if (!states().contains(state))
                return unsupportedState(name, it.key());
            if (!it.value().isString())
                return QStringLiteral("The ") + state + QStringLiteral(" state for class ") + name +
                       QStringLiteral(" must be a CSS string.");
            // States with no text left are skipped rather than refused: {"hover": "", "normal":
            // "color:red"} keeps only normal.
            const QString declarations = trimmedText(it.value().toString());
            if (!declarations.isEmpty())
                kept.insert(state, declarations);
        }
        // Needed besides the earlier check on the given object, because every state in it may have
        // been skipped: {"hover": ""} passes the first check and fails this one.
        if (kept.isEmpty())
            return QStringLiteral("Class ") + name +
                   QStringLiteral(" must contain at least one non-empty CSS state.");

        QJsonObject entry{{QStringLiteral("name"), name},
                          {QStringLiteral("breakpoint"), breakpoint},
                          {QStringLiteral("states"), kept}};
        // contains() separates an absent description, which is fine, from one that is present with
        // the wrong type, such as null, which is refused.
        if (item.contains(QStringLiteral("description"))) {
            const QJsonValue description = item.value(QStringLiteral("description"));
            if (!description.isString())
                return QStringLiteral("The optional description for class ") + name +
                       QStringLiteral(" must be a string.");
            const QString text = trimmedText(description.toString());
            if (!text.isEmpty())
                entry.insert(QStringLiteral("description"), text);
        }
        entries.append(entry);
    }
    return entries;
}

// Each item needs a name and a non-empty updates array. The updates keep their order in the
// output, and one bad update refuses the whole request, including the classes before it.
std::variant<QJsonArray, QString> classUpdatePayload(const QJsonObject &arguments)
{
    const auto items = toolArgumentObjectArray(QStringLiteral("classes"), arguments);
    if (!items || items->isEmpty())
        return QStringLiteral("Missing classes array for update-project-class action.");
    QSet<QString> seen;
    QJsonArray entries;
    for (const QJsonObject &item : *items) {
        QString failure;
        const auto checked = checkedName(item, seen, &failure);
        if (!checked)
            return failure;
        const QString name = *checked;

        const QJsonValue updatesValue = item.value(QStringLiteral("updates"));
        const QJsonArray updates = updatesValue.toArray();
        // Starts false for a missing, non-array or empty updates member, so the loop below can
        // only confirm the result or turn it false.
        bool allObjects = updatesValue.isArray() && !updates.isEmpty();
        // Looks at all members before any is rebuilt, so a non-object in the last place is
        // reported ahead of a faulty update in the first.
        for (const QJsonValue update : updates)
            allObjects = allObjects && update.isObject();
        if (!allObjects)
            return QStringLiteral("Class ") + name +
                   QStringLiteral(" requires an updates array containing at least one update.");
        QJsonArray rebuilt;
        for (const QJsonValue update : updates) {
            auto entry = updateEntry(name, update);
            if (auto *message = std::get_if<QString>(&entry))
                return *message;
            rebuilt.append(std::get<QJsonObject>(entry));
        }
        entries.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("updates"), rebuilt}});
    }
    return entries;
}

} // namespace zunds::mcp
