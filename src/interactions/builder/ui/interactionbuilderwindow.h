#pragma once

#include "controls/ui/searchfields.h"
#include "controls/ui/tables.h"
#include "interactions/builder/interactionbuilder.h"
#include "interactions/builder/rulesettings.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QStandardItemModel;
class QToolButton;

namespace zunds {

class interactionBuilder;
class interactionRuleCellView;
class interactionTextField;

// The list of interactions: rows drag out as the interaction's text, and
// take the builder's own rows (reordering) and exchange files dropped
// between them.
class InteractionListView : public QListWidget
{
    Q_OBJECT
public:
    explicit InteractionListView(interactionBuilder &builder, QWidget *parent = nullptr);
    // The panel's dimming while a row is dragged out (on), and after (off).
    std::function<void(bool)> preventDimming;

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool acceptable(const QMimeData *mime) const;
    int dropRow(const QPoint &position) const;
    interactionBuilder &m_builder;
};

// The rule table: rules dragged inside it (with their partners) as row
// numbers of our private type.
class InteractionRuleTable : public appTableView
{
    Q_OBJECT
public:
    explicit InteractionRuleTable(interactionBuilder &builder, QWidget *parent = nullptr);
    // The slot before which a drop at `position` lands.
    int dropRow(const QPoint &position) const;

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    interactionBuilder &m_builder;
};

// The Interaction Manager: the project's interactions in list mode, and the
// rules of one interaction in the rule editor over the list.
class interactionBuilder : public QWidget, public searchMenuItemDelegate
{
    Q_OBJECT
public:
    struct Services
    {
        std::function<RuleMenuSource()> menuSource;
        // An exchange file the document imports (checked there).
        std::function<void(const QString &path)> importFile;
        // The save and open panels of the export and import; "" / {} when cancelled.
        std::function<QString(const QString &proposedName)> exportPath;
        std::function<QStringList()> importPaths;
        std::function<void()> hapticFeedback;
        std::function<void(const QString &sound)> playSound;
        // The panel does not dim while an interaction is dragged out.
        std::function<void(bool)> preventDimming;
        std::function<void()> closeWindow;
        std::function<void(const QString &message)> errorAlert;
    };

    interactionBuilder(InteractionBuilderModel &model, Services services, QWidget *parent = nullptr);
    ~interactionBuilder() override;

    InteractionBuilderModel &model() { return m_model; }
    InteractionListView *interactionsTable() const { return m_list; }
    InteractionRuleTable *interactionRuleTable() const { return m_rules; }
    QWidget *editRulesView() const { return m_editRulesView; }
    QLineEdit *interactionNameField() const { return m_nameField; }
    QToolButton *addInteractionBtn() const { return m_addInteraction; }
    QToolButton *addRuleBtn() const { return m_addRule; }
    QMenu *addRuleMenu() const { return m_ruleMenu; }
    searchMenuItem *ruleSearchItem() const { return m_search; }
    QLabel *noInteractionsLabel() const { return m_noInteractions; }
    QLabel *noRulesLabel() const { return m_noRules; }
    QMenu *listContextMenu() const { return m_listMenu; }
    QMenu *ruleContextMenu() const { return m_ruleMenuContext; }
    // The rule row's cell, or null.
    interactionRuleCellView *ruleCell(int row) const;
    QList<int> selectedRuleRows() const;
    int selectedInteractionRow() const;

    // The menus follow the project (pages, files, names).
    void populateMasterPageMenu();
    void populateMasterDownloadMenu(bool reload);
    void showAddRuleMenu();
    void exportInteraction();
    void importInteractions();
    void editInteractionName();
    void duplicateKeyboardAction();
    void deleteKeyboardAction();
    void cancelOperation();
    void tabToNextTextField(interactionTextField *field, bool forward);

    // Drops handed on by the tables.
    bool interactionDropAllowed(const QMimeData *mime) const;
    void acceptInteractionDrop(const QMimeData *mime, int row);
    void openInteraction(int row);

    void searchMenuItemDidChangeSearch(searchMenuItem *item, const QString &text, QMenu *menu) override;

public Q_SLOTS:
    void undo();
    void redo();
    void copy();
    void paste();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildListMode();
    void buildRuleMode();
    void setupRuleMenu();
    void refreshInteractionRuleSubmenus();
    void resetInteractionRuleMenu();
    void addTableContextMenus();
    void reloadList(int selectRow);
    void reloadRow(int row);
    void refreshRuleData(const QList<int> &selection);
    void refreshRules();
    void closeEditRulesView();
    void renameFinished(QLineEdit *field, int row);
    void updateButtons();
    QList<QAction *> ruleTemplateActions() const;

    InteractionBuilderModel &m_model;
    Services m_services;
    InteractionListView *m_list = nullptr;
    QLabel *m_noInteractions = nullptr;
    QToolButton *m_addInteraction = nullptr;
    QToolButton *m_removeInteraction = nullptr;
    QWidget *m_editRulesView = nullptr;
    QLineEdit *m_nameField = nullptr;
    InteractionRuleTable *m_rules = nullptr;
    QStandardItemModel *m_ruleModel = nullptr;
    QLabel *m_noRules = nullptr;
    QToolButton *m_addRule = nullptr;
    QToolButton *m_removeRule = nullptr;
    QMenu *m_ruleMenu = nullptr;
    searchMenuItem *m_search = nullptr;
    QList<QMenu *> m_groupMenus;
    QMenu *m_listMenu = nullptr;
    QMenu *m_ruleMenuContext = nullptr;
    bool m_refreshing = false;
};

} // namespace zunds
