#pragma once

// Internal to the context menu's sources: the items every element menu
// shares, and helpers the kind menus use.

#include "canvas/contextmenu/contextmenu.h"

#include <utility>

namespace zunds::contextmenu {

// Reads the selection dictionary the way the menus do: a missing key is
// false, 0 or empty.
struct SelectionValues
{
    explicit SelectionValues(const QVariantMap &selection)
        : m_selection(selection), m_additional(selection.value(QStringLiteral("additional")).toMap()),
          m_parent(selection.value(QStringLiteral("parent")).toMap())
    {
    }
    const QVariantMap &additional() const { return m_additional; }
    QString additionalText(const QString &key) const { return m_additional.value(key).toString(); }
    int additionalInt(const QString &key) const;
    bool additionalFlag(const QString &key) const;
    bool parentFlag(const QString &key) const;
    QString text(const QString &key) const { return m_selection.value(key).toString(); }
    int integer(const QString &key) const;
    bool flag(const QString &key) const;

private:
    QVariantMap m_selection;
    // Read once: the menus look into both many times.
    QVariantMap m_additional;
    QVariantMap m_parent;
};

// Builds items with the menu's translation.
class Builder
{
public:
    Builder(const ContextMenuFacts &facts) : m_facts(facts), m_values(facts.selection) {}

    const ContextMenuFacts &facts() const { return m_facts; }
    const SelectionValues &values() const { return m_values; }
    QString tr(const QString &title) const { return m_facts.translate ? m_facts.translate(title) : title; }

    // A localised item; `plain` keeps the title as it stands.
    ContextMenuItem item(const QString &title, const QString &action, int tag = 0,
                         const QVariant &represented = {}) const;
    ContextMenuItem plain(const QString &title, const QString &action, int tag = 0,
                          const QVariant &represented = {}) const;
    ContextMenuItem submenu(const QString &title, ContextMenuItems items, bool localise = true) const;

private:
    const ContextMenuFacts &m_facts;
    SelectionValues m_values;
};

// Puts a check mark on the first item whose tag (or represented object) is
// the value; a value that matches nothing checks nothing.
void checkByTag(ContextMenuItem &menu, int tag);
void checkByObject(ContextMenuItem &menu, const QString &value);

// An on/off toggle item whose tag is the value its action sends.
void setToggle(ContextMenuItem &item, bool on);

// The items every element menu is composed of.
struct SharedItems
{
    ContextMenuItem cms, unwrapCMS, interface, selectParent, selectAllMatching, wrapInDiv, deleteItem, duplicate,
        changeColour, excludeFromExport, move, alignment, customClasses, breakpoint, openClassManager, copy,
        cut, paste, copyClasses, pasteClasses, removeClasses;
};

SharedItems buildSharedItems(const Builder &b, const QString &context);

// A list of items with separators (use sep()); each item is copied once
// (moved when it can be): menus are built on every right click.
template <typename... Items> ContextMenuItems compose(Items &&...items)
{
    ContextMenuItems list;
    list.reserve(qsizetype(sizeof...(items)));
    (list.emplace_back(std::forward<Items>(items)), ...);
    return list;
}
inline ContextMenuItem sep()
{
    return ContextMenuItem::makeSeparator();
}

// The menus of element kinds (contextmenukinds.cpp).
ContextMenuItems defaultMenu(const SharedItems &s);
ContextMenuItems sectionMenu(const Builder &b, SharedItems s);
ContextMenuItems textMenu(const Builder &b, const SharedItems &s, bool heading);
ContextMenuItems elementKindMenu(const Builder &b, const SharedItems &s, const QString &context,
                                 QString *contextImagePath);

} // namespace zunds::contextmenu
