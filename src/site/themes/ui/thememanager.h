#pragma once

#include "assets/ui/dropimageview.h"
#include "site/themes/sitetheme.h"

#include <QWidget>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace zunds {

class CSSPropertyItem;
class Prompter;
class colorPickerWell;
class themeRuleItem;

// What the theme manager reaches outside itself.
struct ThemeManagerHost
{
    Prompter *prompter = nullptr;
    // A dropped theme file (installZundsTheme with the alert, no package).
    std::function<void(const QString &path)> installTheme;
    // An image file for the thumbnail, or nothing.
    std::function<std::optional<QString>()> chooseThumbnailFile;
};

// The theme editor: a user theme's fields, thumbnail, colour palette and
// rules. Every change is written to the theme's file at once (one rename, so
// a failed write keeps the old file) and the program's list is read again;
// a shipped theme is shown read-only.
class themeManagerEditor : public QWidget, public appDropImageViewDelegate
{
    Q_OBJECT
public:
    explicit themeManagerEditor(ThemeManagerHost &host, QWidget *parent = nullptr);
    ~themeManagerEditor() override;

    void editTheme(const SiteTheme &theme);
    const SiteTheme &theme() const { return m_theme; }
    bool readOnly() const { return m_theme.core; }

    // The edited theme's palette: swatch records, the default swatch "-1"
    // first. The colour picker reads and changes it in theme palette mode.
    QVariantList themeColourPalette() const { return m_theme.palette; }
    void setThemeColourPalette(const QVariantList &palette);
    // Collects the fields into the theme and writes it.
    void updateThemeData();

    void addRule();
    void removeSelectedRules();
    void chooseThumbnail();
    void useThumbnailFile(const QString &path);
    // A picture dropped on or chosen through the thumbnail view.
    void didSelectImage(appDropImageView *view, const QImage &image, const std::optional<QUrl> &fileURL) override;

    QLineEdit *nameField() const { return m_name; }
    QTableWidget *ruleTable() const { return m_rules; }
    // Every rule's item in the list below the table, in rule order, each
    // named by its rule's id: the class editor's control for the rule's
    // property (unit field, transitions, filters, corners...), or a free
    // "CSS Rule" value field.
    QList<themeRuleItem *> ruleItems() const;
    // The control of the table's current rule, null for a free rule.
    CSSPropertyItem *ruleItem() const;
    colorPickerWell *paletteWell() const { return m_paletteWell; }
    QLabel *errorLabel() const { return m_error; }

Q_SIGNALS:
    // The theme was written (its id).
    void themeSaved(const QString &themeID);

private:
    void populate();
    void fillRuleTable();
    void fillPalette();
    void ruleEdited(int row, int column);
    // The list of rule items made again (all, or the one of `row`).
    void fillRuleItems();
    void fillRuleItem(int row);
    void showCurrentRuleItem();
    void ruleValueEdited(const QString &ruleID, const QString &value);
    bool save();

    ThemeManagerHost &m_host;
    SiteTheme m_theme;
    QByteArray m_thumbnail;
    bool m_filling = false;
    QLineEdit *m_name = nullptr, *m_author = nullptr, *m_description = nullptr, *m_style = nullptr;
    QLabel *m_id = nullptr, *m_palette = nullptr, *m_error = nullptr;
    appDropImageView *m_thumb = nullptr;
    QTableWidget *m_rules = nullptr;
    colorPickerWell *m_paletteWell = nullptr;
    QPushButton *m_addRule = nullptr, *m_removeRule = nullptr, *m_thumbButton = nullptr;
    QWidget *m_ruleList = nullptr;
    QScrollArea *m_ruleScroll = nullptr;
};

// One rule of the theme editor's list: its selector and property over the
// class editor's control for the property, which edits the rule's
// declaration held as a one-class store of its own; a property the class
// editor has no control for is a free "CSS Rule" field.
class themeRuleItem : public QWidget
{
    Q_OBJECT
public:
    themeRuleItem(const SiteThemeRule &rule, bool editable, QWidget *parent = nullptr);
    ~themeRuleItem() override;

    QString ruleID() const { return m_ruleID; }
    CSSPropertyItem *propertyItem() const;
    QLineEdit *freeRuleField() const { return m_free; }

Q_SIGNALS:
    // The control changed the rule's value (with " !important" when marked).
    void valueEdited(const QString &ruleID, const QString &value);

private:
    struct Declaration;
    QString m_ruleID, m_property;
    std::unique_ptr<Declaration> m_declaration;
    QPointer<CSSPropertyItem> m_item;
    QLineEdit *m_free = nullptr;
    bool m_loading = false;
};

// The theme manager window's content: the installed themes as a grid (the
// add-theme tile last), theme files dropped on it installed, and the editor.
class themeManager : public QWidget
{
    Q_OBJECT
public:
    explicit themeManager(ThemeManagerHost host, QWidget *parent = nullptr);

    void refreshGrid();
    themeManagerEditor *themeEditorVC() const { return m_editor; }
    QListWidget *grid() const { return m_grid; }

    // The grid's actions on the selected theme.
    void editSelectedTheme();
    void duplicateSelectedTheme();
    void deleteSelectedTheme();
    // A new user theme, opened in the editor.
    void addNewTheme();
    void showGrid();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString selectedThemeID() const;
    QString freeThemeID(const QString &base) const;

    ThemeManagerHost m_host;
    QStackedWidget *m_stack = nullptr;
    QListWidget *m_grid = nullptr;
    themeManagerEditor *m_editor = nullptr;
    QPushButton *m_edit = nullptr, *m_duplicate = nullptr, *m_delete = nullptr;
};

} // namespace zunds
