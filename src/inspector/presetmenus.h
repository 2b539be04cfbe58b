#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zunds {

// The preset pop-up menus of the inspector's panels: their items in order,
// tags, titles and the values they hand to the element setters. Titles are
// translated when shown; tags, values, types and class names never are.
struct PresetItem
{
    int tag = 0;
    QString key;           // the translation key of the title ("" for a title set as it is)
    QString format;        // "%@ - 100px": the translated key goes in place of %@; "" for the key alone
    QString fixedTitle;    // a title that is never translated ("3D", "XL - 150px")
    std::optional<QString> value; // the represented object (class presets)
    QString type;          // the menu item's `type`
    QString itemClassName; // the menu item's `itemClassName`
    QString image;         // a picture name
    bool templateImage = false; // drawn in the text colour of the appearance; otherwise inverted while dark
    bool hidden = false;   // present but hidden until a panel shows it

    // The title through a translation function (identity when none).
    QString title(const std::function<QString(const QString &)> &translate = {}) const;
};

struct PresetMenu
{
    QString outlet;   // the pop-up's name ("zundPaddingBtn")
    bool byTag = false; // items are addressed by tag, not by position
    QList<PresetItem> items;
};

// Every preset menu.
const QList<PresetMenu> &presetMenus();
const PresetMenu *presetMenu(const QString &outlet);

// The lookups the panels show a choice with: the position of the item with
// this tag, value or type; -1 when there is none.
int presetIndexForTag(const PresetMenu &menu, int tag);
int presetIndexForValue(const PresetMenu &menu, const QString &value);
int presetIndexForType(const PresetMenu &menu, const QString &type);

} // namespace zunds
