/*
 * Filters the project's class names into suggestions for typed text, tracks which one is
 * highlighted and adds the chosen one to the selected element by running a script through the
 * store's host. Refreshing, moving and choosing all end in applyIndex, which repairs the highlight
 * and announces the change. The free functions keep no state of their own. The object keeps only a
 * reference to the store, so the store must outlive it.
 */
#include "classes/classautocomplete.h"

#include "classes/classnames.h"
#include "classes/classstore.h"
#include "model/text/jsliteral.h"

#include <algorithm>

namespace zunds {

namespace {

bool offered(const QString &name, const QStringList &elementClasses)
{
    static const char *const pseudo[] = {":before",      ":after",        ":first-letter",  ":first-line",
                                         ":selection",   ":first-child",  ":last-child",    ":first-of-type",
                                         ":last-of-type", ":placeholder"};
    if (name.contains(QLatin1Char(',')) || name.contains(QLatin1Char(' ')) || name == QLatin1String("container") ||
        elementClasses.contains(name) || !classNameIncludesDot(name))
        return false;
    // Searching inside the name makes the one-colon entries match the two-colon spelling too:
    // ::before contains :before. States such as :hover are not listed and do not exclude a name
    // here.
    return std::none_of(std::begin(pseudo), std::end(pseudo),
                        [&](const char *p) { return name.contains(QLatin1String(p)); });
}

const QStringList &infoStates()
{
    static const QStringList states = {QString(),           QStringLiteral(":hover"),     QStringLiteral(":active"),
                                       QStringLiteral(":focus"), QStringLiteral(":visited"), QStringLiteral(":checked"),
                                       QStringLiteral(":disabled"), QStringLiteral("::placeholder"),
                                       QStringLiteral(":focus-within"), QStringLiteral(":focus-visible")};
    return states;
}

} // namespace

QStringList classAutoCompleteSuggestions(const QString &typed, const QStringList &projectClasses,
                                         const QStringList &elementClasses)
{
    QStringList out;
    for (const QString &name : projectClasses)
        if ((typed.isEmpty() || name.contains(typed, Qt::CaseInsensitive)) && offered(name, elementClasses))
            out.append(name);
    if (!typed.isEmpty())
        std::sort(out.begin(), out.end()); // plain comparison: capitals first
    return out;
}

int classAutoCompleteHeight(qsizetype suggestions)
{
    // Nine suggestions give 234; ten would give 260 and are held at 250. The minimum is taken
    // before narrowing to int, so a huge count does not overflow the result.
    return int(std::min<qsizetype>(26 * suggestions, 250));
}

QStringList removedClassTokens(const QStringList &previous, const QStringList &tokens)
{
    QStringList removed;
    for (const QString &name : previous)
        if (!tokens.contains(name))
            removed.append(name);
    return removed;
}

QVariantMap classTokenInfo(ClassStore &store, const QString &bareName, int breakpoint)
{
    const QString dotted = checkIfClassNeedsDot(removeDotFromStartOfClassName(bareName));
    QVariantMap info{{QStringLiteral("name"), dotted}, {QStringLiteral("hasRules"), false}};
    // Every state key is filled in advance, so readers find them all. The value "none" also marks
    // a state as still free below, which makes the first record with rules win over later
    // duplicates.
    for (const QString &state : infoStates())
        info.insert(state.isEmpty() ? QStringLiteral("normal") : state, QStringLiteral("none"));
    bool hasRules = false;
    for (const ClassRecord &r : store.recordsAt(breakpoint))
        for (const QString &state : infoStates())
            if (r.name == dotted + state && !r.rules.isEmpty() &&
                info.value(state.isEmpty() ? QStringLiteral("normal") : state) == QLatin1String("none")) {
                info.insert(state.isEmpty() ? QStringLiteral("normal") : state, r.rules);
                hasRules = true;
            }
    // This wider search only sets hasRules. The state entries stay "none", which tells rules found
    // elsewhere from rules at this breakpoint.
    if (!hasRules)
        for (const ClassRecord &r : store.records())
            for (const QString &state : infoStates())
                if (!r.opaque && r.name == dotted + state && !r.rules.isEmpty())
                    hasRules = true;
    info.insert(QStringLiteral("hasRules"), hasRules);
    return info;
}

ClassAutoComplete::ClassAutoComplete(ClassStore &store, QObject *parent) : QObject(parent), m_store(store) {}

void ClassAutoComplete::refresh(const QString &typed, const QStringList &elementClasses)
{
    m_suggestions = classAutoCompleteSuggestions(typed, m_store.classNames(), elementClasses);
    applyIndex();
}

void ClassAutoComplete::applyIndex()
{
    // A highlight on row 3 is dropped when the rebuilt list has only two rows.
    if (m_index >= m_suggestions.size())
        m_index = -1;
    Q_EMIT changed();
}

void ClassAutoComplete::navigate(const QString &direction)
{
    if (m_suggestions.isEmpty())
        return;
    if (direction == QLatin1String("down")) {
        if (m_index < m_suggestions.size() - 1)
            ++m_index;
    } else if (m_index >= 0) {
        // Moving up from row 0 gives -1, which clears the highlight.
        --m_index;
    }
    applyIndex();
}

bool ClassAutoComplete::chooseHighlighted()
{
    if (m_index < 0 || m_index >= m_suggestions.size())
        return false;
    // Taking the name out of the list keeps it from being offered again before the next refresh.
    const QString name = m_suggestions.takeAt(m_index);
    // The highlight does not slide onto the next suggestion: a later Return
    // would add that one unasked.
    m_index = -1;
    m_store.host().executeJS(QStringLiteral("ACAC(%1);").arg(jsLiteral(name)));
    applyIndex();
    return true;
}

bool ClassAutoComplete::chooseAt(int row)
{
    if (row < 0 || row >= m_suggestions.size())
        return false;
    // Replaces any earlier highlight; chooseHighlighted then clears it, so a click leaves no row
    // highlighted.
    m_index = int(row);
    return chooseHighlighted();
}

} // namespace zunds
