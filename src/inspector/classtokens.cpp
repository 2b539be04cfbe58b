/*
 * Keeps an element's class list in step with the tokens and the freehand menu derived from it, and
 * answers typing, removal and pasting without touching a widget. A new selection takes two calls:
 * setSelection() stores the list, then populate() rebuilds tokens, menu and last-seen names from
 * it. Renaming, removing and adding a freehand class edit the list and run populate() again, while
 * commitTypedToken() appends to each structure by hand. The clipboard functions are static and
 * share none of this state.
 */
#include "inspector/classtokens.h"

#include "classes/classnames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zunds {

namespace {

const QString kJoin = QStringLiteral("/**,**/");

QList<FreehandItem> freshFreehandMenu()
{
    // populate() reaches the None entry by position, as m_freehand[2], so these three entries must
    // keep their order.
    return {{QStringLiteral("Freehand"), 0, false, false},
            {QStringLiteral("Assign Freehand Class"), 0, false, true},
            {QStringLiteral("None"), 99, true, false}};
}

} // namespace

QList<PastedClassLine> pastedClassLines(const QString &text, const QStringList &projectClasses,
                                        const QStringList &elementClasses)
{
    QList<PastedClassLine> out;
    // Starting from the element's classes lets one check drop both those and repeats within the
    // paste. With element class "a" and the lines a, b, b, and names that clean to themselves, b
    // comes out once.
    QStringList seen = elementClasses;
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &raw : lines.split(QLatin1Char('\n'))) {
        const QString typed = raw.trimmed();
        if (typed.isEmpty())
            continue;
        const QString name = checkClassName(typed);
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen << name;
        out << PastedClassLine{typed, name, projectClasses.contains(name)};
    }
    return out;
}

void ClassTokenModel::setSelection(const QStringList &classArray, const QString &autoClass)
{
    m_classArray = classArray;
    m_autoClass = autoClass;
}

QStringList ClassTokenModel::tokenKeys() const
{
    QStringList keys;
    for (const ClassToken &token : m_tokens)
        keys << token.key;
    return keys;
}

void ClassTokenModel::populate(const Context &context)
{
    m_tokens.clear();
    m_freehand = freshFreehandMenu();
    for (const QString &name : QStringList(m_classArray)) {
        if (name.isEmpty())
            continue;
        const ClassToken token{name, name == m_autoClass, context.lockedClasses.contains(name)};
        // Equality covers all three fields, but both flags follow from the name, so a class listed
        // twice gets one token while m_classArray keeps both entries.
        if (m_tokens.contains(token))
            continue;
        m_tokens << token;
        m_freehand << FreehandItem{name, 0, token.autoClass, false};
        if (token.autoClass)
            m_freehand[2].checked = false;
    }
    m_keys = tokenKeys();
    if (context.itemCount <= 1)
        m_freehandVisible = context.title != QLatin1String("Zund") && !m_tokens.isEmpty();
    if (context.codePage)
        m_freehandVisible = false;
    if (context.itemCount >= 2)
        m_freehandVisible = false;
}

int ClassTokenModel::classCount() const
{
    int count = 0;
    for (const QString &name : m_classArray)
        if (!name.isEmpty())
            ++count;
    return count;
}

ClassTokenModel::Commit ClassTokenModel::commitTypedToken(const QString &typed, const Context &context)
{
    Commit commit;
    QString name = checkClassNameTagInput(typed);
    // A pending autocomplete pick replaces the typed text and is cleared at once, so it serves a
    // single commit, even one that ends up rejected or a duplicate.
    if (!m_pendingAutoComplete.isEmpty()) {
        name = m_pendingAutoComplete;
        m_pendingAutoComplete.clear();
    }
    commit.name = checkClassName(name).replace(QLatin1Char(' '), QLatin1Char('-'));
    if (commit.name.isEmpty()) {
        commit.rejected = false;
        commit.duplicate = true; // nothing to place
        return commit;
    }
    // This test comes before the duplicate test, so a reserved name already on the element still
    // answers rejected.
    if (m_reserved.contains(commit.name)) {
        commit.rejected = true;
        return commit;
    }
    // A class the element already has is not sent again.
    if (m_keys.contains(commit.name) || m_classArray.contains(commit.name)) {
        commit.duplicate = true;
        return commit;
    }
    commit.addToElement = true;
    addNewClassToObjClassArray(commit.name);
    m_tokens << ClassToken{commit.name, false, context.lockedClasses.contains(commit.name)};
    if (context.itemCount <= 1 && !context.codePage) {
        m_freehand << FreehandItem{commit.name, 0, false, false};
        m_freehandVisible = true;
    }
    m_keys = tokenKeys();
    return commit;
}

QStringList ClassTokenModel::removedByBackspace(const QStringList &remaining)
{
    // Only m_keys changes here. m_classArray keeps the names until removeClassToken() runs, and
    // until then commitTypedToken() reports them as duplicates.
    QStringList removed;
    for (const QString &key : std::as_const(m_keys))
        if (!remaining.contains(key))
            removed << key;
    m_keys = remaining;
    return removed;
}

void ClassTokenModel::addNewClassToObjClassArray(const QString &name)
{
    if (m_classArray.contains(name))
        return;
    // The rebuilt list also sheds empty names: "", "a" plus b becomes "a", "b".
    QStringList names;
    for (const QString &existing : std::as_const(m_classArray))
        if (!existing.isEmpty())
            names << existing;
    names << name;
    m_classArray = names;
}

void ClassTokenModel::updateClassName(const QString &oldName, const QString &newName, const Context &context)
{
    const qsizetype at = m_classArray.indexOf(oldName);
    // Replacing in place keeps the class's position. If newName was already listed it now stands
    // twice, and populate() shows one token for it.
    if (at >= 0)
        m_classArray[at] = newName;
    if (m_autoClass == oldName)
        m_autoClass = newName;
    populate(context);
}

void ClassTokenModel::removeClassToken(const QStringList &names, const Context &context)
{
    for (const QString &name : names)
        m_classArray.removeAll(name);
    populate(context);
}

bool ClassTokenModel::addFreehandClassToken(const QString &name, const Context &context)
{
    if (name.isEmpty() || m_classArray.contains(name))
        return false;
    // This must be set before populate(), which compares each name with it to check the new entry
    // and uncheck None.
    m_autoClass = name;
    addNewClassToObjClassArray(name);
    populate(context);
    return true;
}

int ClassTokenModel::fieldHeight(int measuredHeight, bool visibilityHidden, int containerHeight)
{
    // A measured 20 gives 50 and is raised to 66; a measured 50 gives 80. With the controls hidden
    // and a container of 200, both become 187.
    int height = std::max(measuredHeight + 30, 66);
    if (visibilityHidden)
        height = std::max(height, containerHeight - 13);
    return height;
}

QByteArray ClassTokenModel::encodeTokens(const QList<ClassToken> &tokens)
{
    QJsonArray list;
    for (const ClassToken &token : tokens)
        list.append(QJsonObject{{QStringLiteral("key"), token.key}});
    return QJsonDocument(QJsonObject{{QStringLiteral("tokens"), list}}).toJson(QJsonDocument::Compact);
}

QStringList ClassTokenModel::decodeTokens(const QByteArray &body)
{
    const QJsonDocument json = QJsonDocument::fromJson(body);
    QStringList names;
    if (!json.isObject())
        return names;
    for (const QJsonValue &entry : json.object().value(QStringLiteral("tokens")).toArray()) {
        // Pasted keys go through the same cleaning and space-to-hyphen step as typed ones, so both
        // routes yield names of the same form.
        const QString name =
            checkClassName(entry.toObject().value(QStringLiteral("key")).toString()).replace(QLatin1Char(' '), QLatin1Char('-'));
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

QString ClassTokenModel::pasteText(const QStringList &names)
{
    return names.join(kJoin);
}

} // namespace zunds
