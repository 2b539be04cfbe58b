#pragma once

#include "canvas/contextmenu/contextmenuitem.h"

#include <QHash>
#include <QVariantMap>
#include <functional>

namespace zunds {

// An outside image editor found installed (its desktop entry).
struct ImageEditorApplication
{
    QString identifier; // the editor's identifier in the program's list
    QString title;      // the menu title (not localised)
    QString icon;       // the desktop entry's Icon
};

// What the menu is built from besides the context string: the current
// selection dictionary and a little project and window state.
struct ContextMenuFacts
{
    QVariantMap selection;
    QString projectCMS;
    QString activeSwatch;                // the swatch the page last reported; empty: none
    QHash<QString, QString> swatchHexes; // the project's swatches: swatchID -> hexValue
    bool layerTreeHidden = false;
    bool inspectorHidden = false;
    int pageDataCount = 1;    // pages of the project
    int pageObjectsCount = 1; // pages of the document window's working list
    // The installed outside image editors (any order; the menu keeps its own).
    QList<ImageEditorApplication> imageEditors;
    // Translation of a title; unset: the title itself.
    std::function<QString(const QString &)> translate;
};

// The menu's items for a context string, in display order; empty when the
// string names nothing a menu exists for ("hide", or no marker). An image
// menu records the image's path in `contextImagePath` (left alone otherwise).
ContextMenuItems getMenuItemArray(const QString &context, const ContextMenuFacts &facts,
                                  QString *contextImagePath = nullptr);

// The six outside image editors, in menu order: identifier and title.
const QList<std::pair<QString, QString>> &imageEditorIdentifiers();

} // namespace zunds
