#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds::icons {

// One icon of an icon-font set: the classes that draw it and its search words.
struct IconFontItem
{
    QString classes;
    QString keywords;
};

// An icon-font set: a folder of the support folder's "icons" holding
// "iconSetData" (name, stylesheet, items), "styles/<stylesheet>.css" and "fonts/".
struct IconFontSet
{
    QString folderName; // the set's folder inside "icons"
    QString name;
    QString stylesheet; // file name in "styles/" without ".css"
    QList<IconFontItem> items;

    // The set id of the manager's page: the name with "-" for every space.
    QString setID() const;
    // "<icons folder>/<folder>/styles/<stylesheet>.css".
    QString stylesheetPath(const QString &iconsFolder) const;
    // The style sheet's address under our own scheme ("zunds://local/icons/…").
    QString stylesheetURL() const;
};

// Classes an icon may carry: letters, digits, "_", "-" and single spaces.
bool isIconFontClassList(const QString &classes);

// The sets of an "icons" folder, by folder name. A folder without a readable
// data file, with an unclean folder or style sheet name, is skipped; items
// whose classes are not plain class names are left out.
QList<IconFontSet> listIconFontSets(const QString &iconsFolder);

// The canvas scripts that load every set's style sheet: "AISCSS(…);" each.
QStringList iconSetCanvasScripts(const QList<IconFontSet> &sets);

// The icon font manager's fragments, every value HTML-escaped.
QString iconFontItemHTML(const IconFontItem &item, const QString &setID);
QString iconFontTabHeaderHTML(const IconFontSet &set);
QString iconFontTabPaneHTML(const IconFontSet &set);
// The scripts that fill the manager's page with `sets`, then mark the
// active tab and the selected element's icon (`activeClasses`). None for no sets.
QStringList iconFontManagerScripts(const QList<IconFontSet> &sets, const QString &activeClasses);
// The script that gives the selected icon element an icon's classes; "" when
// the classes are not plain class names.
QString setNewIconFontItemScript(const QString &classes);

} // namespace zunds::icons
