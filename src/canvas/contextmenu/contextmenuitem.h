#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

namespace zunds {

// One item of the canvas context menu as data: what the menu shows and the
// action it sends. The window turns the list into a menu at the pointer;
// an action nobody answers yet shows disabled.
struct ContextMenuItem
{
    enum class State
    {
        Off,
        On,
        Mixed,
    };

    bool separator = false;
    QString title;  // as shown (localised where the menu localises it)
    QString action; // the action's name ("deleteObject"); empty: none
    // The item's key (one combination; none when zero). Kept as a plain
    // combination: menus are built on every right click.
    QKeyCombination keyEquivalent = QKeyCombination::fromCombined(0);
    bool hasKey() const { return keyEquivalent.toCombined() != 0; }
    int tag = 0;
    QVariant representedObject;
    State state = State::Off;
    // A filled 14 x 14 swatch with a black outline (Change Colour).
    QColor swatchColour;
    // A named symbol ("bold", "link", ...), an outside application's icon
    // (its desktop entry's Icon) or the program's own icon ("zunds").
    QString symbolImage;
    QString applicationIcon;
    // A count shown after the title (Custom Classes); -1: none.
    int badge = -1;
    // Fields of items whose owners read more than a tag.
    QString itemClassName;
    QString type;
    bool hasSubmenu = false;
    QList<ContextMenuItem> submenu;

    static ContextMenuItem makeSeparator()
    {
        ContextMenuItem item;
        item.separator = true;
        return item;
    }
};

using ContextMenuItems = QList<ContextMenuItem>;

} // namespace zunds
