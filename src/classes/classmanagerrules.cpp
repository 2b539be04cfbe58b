/*
 * Holds the decisions behind the class list as free functions over plain values. Usage counting
 * goes in a circle: names become selectors, the selectors become one script, and the script's
 * answer is parsed back into counts matched to the names by position. Names pass through
 * checkIfClassNeedsDot() before they are compared with records or sent to the page, because both
 * use the dotted form. The only function that changes its input is the record move; the others
 * answer from their arguments.
 */
#include "classes/classmanagerrules.h"

#include "classes/classnames.h"
#include "model/text/jsliteral.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace zunds {

QStringList searchClassNames(const QStringList &names, const QString &text)
{
    if (text.isEmpty())
        return names;
    QStringList found;
    for (const QString &name : names)
        if (name.contains(text, Qt::CaseInsensitive))
            found.append(name);
    // Only the exact match moves; the other hits keep their list order. With names "btn-lg", "btn"
    // and a search for "btn", the answer is "btn", "btn-lg". An index of 0 or -1 needs no move.
    if (found.size() > 1) {
        const qsizetype exact = found.indexOf(text);
        if (exact > 0)
            found.move(exact, 0);
    }
    return found;
}

QString classUsageSelector(const QString &bareName)
{
    QString selector = checkIfClassNeedsDot(bareName);
    // The two-colon spellings come off first: removing ":before" from ".card::before" first would
    // leave ".card:", which is not a valid selector.
    for (const char *suffix : {"::before", ":before", "::after", ":after"})
        selector.remove(QLatin1String(suffix));
    return selector;
}

QString shownPageCountFunction()
{
    // An element outside every page has no closest page and counts always. When no page is active,
    // all the given elements count.
    return QStringLiteral("function(nodes){var shown=document.querySelector('#doc-root > .page.active-page');"
                          "var n=0;for(var j=0;j<nodes.length;++j){var p=nodes[j].closest('#doc-root > .page');"
                          "if(!shown||!p||p===shown)++n;}return n;}");
}

QString classUsageScript(const QStringList &bareNames)
{
    QJsonArray selectors;
    for (const QString &name : bareNames)
        selectors.append(classUsageSelector(name));
    // Both values go in through one arg() call, so a "%2" inside a class name is not taken for a
    // placeholder, as it would be with chained calls. A document without #doc-root answers 0 for
    // each name.
    const QString list = QString::fromUtf8(QJsonDocument(selectors).toJson(QJsonDocument::Compact));
    // The list is JSON; jsLiteral keeps it a value whatever the names hold.
    return QStringLiteral("(function(list){var root=document.getElementById('doc-root');var out=[];"
                          "for(var i=0;i<list.length;++i){var n=-1;"
                          "try{n=root?(%2)(root.querySelectorAll(list[i])):0;}catch(e){n=-1;}"
                          "out.push(n);}return out;})(JSON.parse(%1));")
        .arg(jsLiteral(list), shownPageCountFunction());
}

QList<int> parseClassUsage(const QVariant &answer, qsizetype expected)
{
    const QVariantList list = answer.toList();
    if (list.size() != expected)
        return {};
    QList<int> counts;
    counts.reserve(list.size());
    for (const QVariant &value : list) {
        // toInt() would also turn texts and booleans into numbers, so the type is tested first.
        // One wrong entry voids the whole answer, since counts belong to names by position alone.
        const int type = value.typeId();
        if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong)
            return {};
        counts.append(value.toInt());
    }
    return counts;
}

QString classMarkerText(const QStringList &rowNames, QList<int> selectedRows)
{
    // Sorting makes "first" mean the topmost row whatever order the rows were selected in, and
    // std::unique needs equal rows side by side. Selected rows 4, 1, 3 give the names of rows 1,
    // 4, 3.
    std::sort(selectedRows.begin(), selectedRows.end());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    selectedRows.erase(std::remove_if(selectedRows.begin(), selectedRows.end(),
                                      [&](int row) { return row < 0 || row >= rowNames.size(); }),
                       selectedRows.end());
    if (selectedRows.isEmpty())
        return {};
    QStringList parts{checkIfClassNeedsDot(rowNames.at(selectedRows.first()))};
    for (qsizetype i = selectedRows.size() - 1; i > 0; --i)
        parts.append(checkIfClassNeedsDot(rowNames.at(selectedRows.at(i))));
    return parts.join(QStringLiteral(", "));
}

namespace {

bool hasRecordNamed(const ClassRecordList &records, const QString &name)
{
    // The match is exact, dot included, and a record of any breakpoint counts. Opaque records are
    // passed over.
    return std::any_of(records.begin(), records.end(),
                       [&](const ClassRecord &r) { return !r.opaque && r.name == name; });
}

} // namespace

bool canCreateDarkThemeVersion(const QString &bareName, const ClassRecordList &records)
{
    if (bareName.contains(QLatin1String("dark-theme")))
        return false;
    return !hasRecordNamed(records, QStringLiteral(".dark-theme %1").arg(checkIfClassNeedsDot(bareName)));
}

bool canCreatePseudoVersion(const QString &bareName, const QString &type, const ClassRecordList &records)
{
    // Searching for the one-colon form finds "::before" as well, so a pseudo version never gets a
    // second one.
    if (bareName.contains(QLatin1String(":before")) || bareName.contains(QLatin1String(":after")))
        return false;
    const QString dotted = checkIfClassNeedsDot(bareName);
    // `type` comes without colons. Both spellings are tested, so an existing ".card:before" also
    // blocks ".card::before".
    return !hasRecordNamed(records, QStringLiteral("%1:%2").arg(dotted, type)) &&
           !hasRecordNamed(records, QStringLiteral("%1::%2").arg(dotted, type));
}

std::optional<ClassRecordMove> moveClassRecord(ClassRecordList &all, int breakpoint, int dragged, int drop)
{
    const QString bp = QString::number(breakpoint);
    QList<qsizetype> rows; // list index of each row of the breakpoint
    for (qsizetype i = 0; i < all.size(); ++i)
        if (!all.at(i).opaque && all.at(i).breakpoint == bp)
            rows.append(i);
    if (dragged < 0 || dragged >= rows.size() || drop < 0 || drop > rows.size())
        return std::nullopt;
    // `drop` counts gaps while `target` counts rows once the dragged one is out. Dragging row 0 to
    // gap 3 gives target 2; gaps 0 and 1 both give target 0, which changes nothing.
    const int target = dragged < drop ? drop - 1 : drop;
    if (target == dragged)
        return std::nullopt;
    const qsizetype from = rows.at(dragged);
    const qsizetype anchor = rows.at(target);
    // Down: right after the anchor; up: right before it. Removing the moved
    // record first shifts a later anchor one place up, which is where it lands.
    const ClassRecord moved = all.takeAt(from);
    all.insert(anchor, moved);
    // Both indexes are places in the whole list, so taking the record at `to` and inserting it at
    // `from` restores the old order.
    return ClassRecordMove{from, anchor};
}

} // namespace zunds

namespace zunds {

NewClassNameCheck checkNewClassName(const QString &typed, const QStringList &projectClassNames)
{
    NewClassNameCheck check;
    check.cleaned = checkClassNameForDots(checkClassName(typed));
    QString undotted = typed;
    undotted.remove(QLatin1Char('.'));
    // The typed text is tested without any dots and the cleaned name separately: ".page" is caught
    // by the first test, "Page" by the second after lowering. When a name is both reserved and
    // taken, the reserved warning shows.
    const bool reserved = reservedClassNames().contains(undotted) ||
                          (!check.cleaned.isEmpty() && reservedClassNames().contains(check.cleaned));
    const bool duplicate = !typed.isEmpty() && projectClassNames.contains(check.cleaned);
    if (reserved)
        check.warning = QStringLiteral("This class name can't be used.");
    else if (duplicate)
        check.warning = QStringLiteral("A class with this name already exists!");
    // Text that cleans to nothing, such as "!!", cannot be added yet shows no warning. A typed "."
    // is compared directly because cleaning leaves it as it is.
    check.canAdd = !reserved && !duplicate && !check.cleaned.isEmpty() && typed != QLatin1String(".");
    return check;
}

} // namespace zunds
