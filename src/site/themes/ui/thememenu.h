#pragma once

#include "site/themes/sitetheme.h"

#include <QIcon>
#include <QWidget>

class QComboBox;
class QListWidget;

namespace zunds {

class themeSelectorBtn;

// A theme's colours as a small picture (the menus' and grid's preview).
QIcon themeSwatchIcon(const SiteTheme &theme, const QSize &size = QSize(28, 14));

// Fills a theme pop-up: "No Theme" ("none"), then every installed theme
// (title its name, data its id, its colours as icon). The item `selectID`
// (else the pop-up's previous one) stays selected; an id that is not
// installed is listed as such, so a project's theme is never shown as
// another one.
void fillThemeMenu(QComboBox *popup, const QString &selectID = {});

// Selects the item of `themeID` in a filled theme pop-up (adding the
// not-installed entry when needed).
void selectThemeMenuItem(QComboBox *popup, const QString &themeID);

// The list of the toolbar's theme selector popover: one row per theme (34
// points each), "No Theme" first; a click chooses.
class themeSelectorPopoverVC : public QWidget
{
    Q_OBJECT
public:
    explicit themeSelectorPopoverVC(QWidget *parent = nullptr);

    themeSelectorBtn *parentButton = nullptr;
    // {id, name} per listed theme, "none" first.
    QVariantList themeSelectionArray() const { return m_entries; }
    QListWidget *list() const { return m_list; }
    // Reads the theme list again and marks `currentID`.
    void refresh(const QString &currentID);

Q_SIGNALS:
    void themeChosen(const QString &themeID);

private:
    QListWidget *m_list = nullptr;
    QVariantList m_entries;
};

} // namespace zunds
