#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace zunds {

class ClassStore;

// The class field's suggestions: the project's classes that contain the typed
// text (case ignored) sorted as plain strings (capitals first), or every class
// in list order for an empty text; never "container", a name with a blank or
// a comma, a pseudo-element or structural selector, an element selector, or a
// class the element already has.
QStringList classAutoCompleteSuggestions(const QString &typed, const QStringList &projectClasses,
                                         const QStringList &elementClasses);
// The list's height: 26 per suggestion, at most 250.
int classAutoCompleteHeight(qsizetype suggestions);
// The names of `previous` that are not among the field's tokens any more, in order.
QStringList removedClassTokens(const QStringList &previous, const QStringList &tokens);
// The token info of a class at a breakpoint: {name (dotted), normal and each
// state: rules or "none", hasRules (any rules here, else anywhere)}.
QVariantMap classTokenInfo(ClassStore &store, const QString &bareName, int breakpoint);

// The suggestion list's state: rebuilt as the user types, a highlight moved by
// the arrow keys and kept by position across rebuilds, and the choice, which
// adds the class to the selected element on the page (ACAC).
class ClassAutoComplete : public QObject
{
    Q_OBJECT
public:
    explicit ClassAutoComplete(ClassStore &store, QObject *parent = nullptr);

    void refresh(const QString &typed, const QStringList &elementClasses);
    // "down" moves one row down (not past the last); anything else one up, to -1.
    void navigate(const QString &direction);
    // Adds the highlighted suggestion to the element; false when none is highlighted.
    bool chooseHighlighted();
    // Highlights row `row` and adds it to the element (a click on the list).
    bool chooseAt(int row);

    const QStringList &suggestions() const { return m_suggestions; }
    int index() const { return m_index; }
    QString choice() const { return m_index < 0 ? QString() : m_suggestions.value(m_index); }
    bool visible() const { return !m_suggestions.isEmpty(); }

Q_SIGNALS:
    void changed();

private:
    void applyIndex();

    ClassStore &m_store;
    QStringList m_suggestions;
    int m_index = -1;
};

} // namespace zunds
