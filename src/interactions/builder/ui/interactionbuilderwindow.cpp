/*
 * Builds and drives the interaction builder, which shows a list of interactions and, laid over it,
 * an editor for the rules of one of them. Buttons, menus, keys and drops are turned into calls on
 * the shared InteractionBuilderModel; its signals come back to interactionBuilder, which redraws
 * the list or rebuilds the rule rows. The list view and the rule table keep no data of their own:
 * they ask the builder for the selection and the model for what a drop may do. Selected rows are
 * read at the moment of an action, so row numbers hold only until the next reload. What lies
 * outside the builder, such as file choice, sounds and alerts, goes through the Services
 * callbacks, several of which are tested before use because they may be unset.
 */
#include "interactions/builder/ui/interactionbuilderwindow.h"

#include "controls/appicons.h"
#include "controls/ui/viewanimations.h"
#include "interactions/builder/ui/interactionrulecell.h"
#include "interactions/interactioncatalogue.h"
#include "interactions/interactionexchange.h"
#include "interactions/interactionrecords.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zunds {

namespace {

const char kRuleRowsType[] = "customInteractionRuleTableDataType";

// Looks texts up in one fixed context, so the helpers and cells here, which have no translation
// context of their own, share the builder's entries. Without a translation Qt returns the source
// text itself.
QString builderText(const char *text)
{
    return QCoreApplication::translate("interactionBuilder", text);
}

// Reads back the row numbers that InteractionRuleTable::startDrag wrote as a JSON array. A null,
// foreign or malformed payload gives an empty list, which the drag handlers take as a refusal.
QList<int> rowsFromMime(const QMimeData *mime)
{
    QList<int> rows;
    if (!mime || !mime->hasFormat(QString::fromLatin1(kRuleRowsType)))
        return rows;
    // At most a few thousand rows, numbers only.
    const QByteArray data = mime->data(QString::fromLatin1(kRuleRowsType)).left(200000);
    // A payload longer than the cut above loses its closing bracket, fails to parse and so yields
    // no rows at all rather than some of them.
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    // The range is tested on the double before the conversion, since converting a value too large
    // for int is undefined. For example [3, 4.7, -1, "x"] gives the rows 3 and 4: the fraction is
    // cut, the negative number and the string are dropped.
    for (const QJsonValue &v : doc.array())
        if (v.isDouble() && v.toDouble() >= 0 && v.toDouble() < 1e6)
            rows << int(v.toDouble());
    return rows;
}

// An interaction row: its name (edited in place), its rule count and the
// button that opens it.
class interactionCellView : public QWidget
{
public:
    interactionCellView(const QString &name, int count, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("interactionCellView"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 4, 6, 4);
        textField = new QLineEdit(name, this);
        textField->setObjectName(QStringLiteral("textField"));
        textField->setProperty("tag", 88);
        textField->setFrame(false);
        // The field starts as plain text: read-only, without focus and transparent to the mouse,
        // so that clicks, double-clicks and drags on the name reach the list row.
        // editInteractionName() lifts all three settings and puts them back when the edit ends.
        textField->setReadOnly(true);
        textField->setAttribute(Qt::WA_TransparentForMouseEvents);
        textField->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(textField, 1);
        countLabel = new QLabel(QString::number(count), this);
        countLabel->setObjectName(QStringLiteral("countLabel"));
        countLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(countLabel);
        editBtn = new QToolButton(this);
        editBtn->setObjectName(QStringLiteral("editBtn"));
        editBtn->setIcon(appIcon(QStringLiteral("pencil")));
        editBtn->setToolTip(builderText("Edit Rules"));
        layout->addWidget(editBtn);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The inset of half a pixel keeps the outline's centre line inside the widget, where it
        // isn't clipped. A cell of 200 by 40 gets a path of 199 by 39 starting at 0.5, 0.5.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setPen(QPen(QColor(0, 0, 0, 38), 0.5));
        painter.drawPath(path);
    }

    QLineEdit *textField = nullptr;
    QLabel *countLabel = nullptr;
    QToolButton *editBtn = nullptr;
};

} // namespace

// --- InteractionListView ----------------------------------------------------

InteractionListView::InteractionListView(interactionBuilder &builder, QWidget *parent)
    : QListWidget(parent), m_builder(builder)
{
    setObjectName(QStringLiteral("interactionsTable"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSpacing(2);
    setFrameShape(QFrame::NoFrame);
}

// Plain text carries a dragged row, the URI list carries exchange files dropped from elsewhere.
QStringList InteractionListView::mimeTypes() const
{
    return {QStringLiteral("text/plain"), QStringLiteral("text/uri-list")};
}

QMimeData *InteractionListView::mimeData(const QList<QListWidgetItem *> &items) const
{
    auto *mime = new QMimeData;
    if (items.isEmpty())
        return mime;
    // Only the first dragged row counts.
    const QString id = m_builder.model().interactionIDAt(row(items.first()));
    const QString text = interactionDragText(id);
    if (!text.isEmpty())
        mime->setText(text);
    return mime;
}

// Refuses to start when the selected row has no drag text, because mimeData() would then produce
// an empty payload that no target could use.
void InteractionListView::startDrag(Qt::DropActions actions)
{
    InteractionBuilderModel &model = m_builder.model();
    const QList<QListWidgetItem *> items = selectedItems();
    if (items.isEmpty() || interactionDragText(model.interactionIDAt(row(items.first()))).isEmpty())
        return;
    // The panel stays bright while its row is dragged out, and may dim again after.
    if (preventDimming)
        preventDimming(true);
    QListWidget::startDrag(actions);
    // The base call returns only when the drag has ended, so the 200 ms count from the drop and
    // not from its start. The view is the timer's context, so the callback is dropped if the view
    // goes first.
    if (preventDimming)
        QTimer::singleShot(200, this, [this] { preventDimming(false); });
}

bool InteractionListView::acceptable(const QMimeData *mime) const
{
    return m_builder.interactionDropAllowed(mime);
}

// Gives the position before which a drop inserts, from 0 to count(); a point on no row means after
// the last one. For a row 2 that covers y 80 to 119 the centre is 99, so y 99 gives 2 and y 100
// gives 3.
int InteractionListView::dropRow(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return count();
    const QRect box = visualRect(index);
    return position.y() > box.center().y() ? index.row() + 1 : index.row();
}

void InteractionListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptable(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void InteractionListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptable(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

// The drop is tested again here rather than relying on the earlier drag events. Reporting
// IgnoreAction matters for moves: after a MoveAction the item view that started the drag would
// remove its dragged row itself, on top of the change the model has made.
void InteractionListView::dropEvent(QDropEvent *event)
{
    if (acceptable(event->mimeData()))
        m_builder.acceptInteractionDrop(event->mimeData(), dropRow(event->position().toPoint()));
    // The moves and imports are done; the view itself takes nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void InteractionListView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // The menu's actions work on the selected row, so the row under the pointer is selected first.
    // A click on empty space leaves the selection as it was.
    if (index.isValid())
        setCurrentRow(index.row());
    if (QMenu *menu = m_builder.listContextMenu())
        menu->popup(event->globalPos());
}

// --- InteractionRuleTable ---------------------------------------------------

InteractionRuleTable::InteractionRuleTable(interactionBuilder &builder, QWidget *parent)
    : appTableView(parent), m_builder(builder)
{
    setObjectName(QStringLiteral("interactionRuleTable"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setShowGrid(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
}

// The same halfway rule as in the list view: the upper half of a row inserts before it, the lower
// half after it, and a point on no row means the end. Without a model the result is 0.
int InteractionRuleTable::dropRow(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect box = visualRect(index);
    return position.y() > box.center().y() ? index.row() + 1 : index.row();
}

void InteractionRuleTable::startDrag(Qt::DropActions actions)
{
    QList<int> rows = m_builder.selectedRuleRows();
    if (rows.isEmpty())
        return;
    // Several rows go with their partners, and the selection shows them.
    const QList<int> completed = withPartners(m_builder.model().rules(), rows);
    // The selection is touched only when partners were added. It is cleared and rebuilt from the
    // completed list, so what the user sees selected is exactly what the payload carries.
    if (completed != rows && selectionModel()) {
        selectionModel()->clearSelection();
        for (int row : completed)
            selectionModel()->select(model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The payload holds positions in the current rule list, not rule ids, so it means something
    // only to a table showing that same list in that same order.
    QJsonArray list;
    for (int row : completed)
        list.append(row);
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kRuleRowsType), QJsonDocument(list).toJson(QJsonDocument::Compact));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // The result of exec() isn't used: dropEvent() has the model move the rules, so nothing has to
    // be removed here afterwards.
    drag->exec(actions, Qt::MoveAction);
}

void InteractionRuleTable::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kRuleRowsType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Runs for each pointer move, so the refusal follows the position: the same rows may be allowed at
// one place and refused at the next, depending on where their conditions and End Ifs would land.
void InteractionRuleTable::dragMoveEvent(QDragMoveEvent *event)
{
    const QList<int> rows = rowsFromMime(event->mimeData());
    if (rows.isEmpty() || !m_builder.model().ruleDropAllowed(rows, dropRow(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void InteractionRuleTable::dropEvent(QDropEvent *event)
{
    // Both the rows and the target are worked out afresh from the drop event, and the rule is
    // checked once more before the list is changed.
    const QList<int> rows = rowsFromMime(event->mimeData());
    const int to = dropRow(event->position().toPoint());
    if (rows.isEmpty() || !m_builder.model().ruleDropAllowed(rows, to)) {
        event->ignore();
        return;
    }
    m_builder.model().dropRules(rows, to);
    // The model has already moved the rules, so the source is told that no action remains for it,
    // while accept() still marks the drop as handled.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// --- interactionBuilder -----------------------------------------------------

interactionBuilder::interactionBuilder(InteractionBuilderModel &model, Services services, QWidget *parent)
    : QWidget(parent), m_model(model), m_services(std::move(services))
{
    setObjectName(QStringLiteral("interactionBuilder"));
    setFocusPolicy(Qt::StrongFocus);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // The order counts: setupRuleMenu() hangs its menu on the add button and
    // addTableContextMenus() gives one to the rule table, and both of these are made by
    // buildRuleMode(). m_list must exist before its callback is set.
    buildListMode();
    buildRuleMode();
    setupRuleMenu();
    addTableContextMenus();
    m_list->preventDimming = m_services.preventDimming;

    connect(&m_model, &InteractionBuilderModel::listChanged, this, &interactionBuilder::reloadList);
    connect(&m_model, &InteractionBuilderModel::rowChanged, this, &interactionBuilder::reloadRow);
    connect(&m_model, &InteractionBuilderModel::rulesChanged, this, &interactionBuilder::refreshRuleData);
    connect(&m_model, &InteractionBuilderModel::ruleRowsRefreshed, this, &interactionBuilder::refreshRules);
    connect(&m_model, &InteractionBuilderModel::editingChanged, this, [this](bool editing) {
        // On opening, the editor is sized by hand and raised because it lies over the list outside
        // the layout. On closing, the name field becomes read-only at once, since the view stays
        // visible while it fades and could otherwise still be typed in.
        if (editing) {
            m_nameField->setText(m_model.editedName());
            m_nameField->setReadOnly(false);
            m_editRulesView->setGeometry(rect());
            m_editRulesView->show();
            m_editRulesView->raise();
        } else {
            m_nameField->setReadOnly(true);
            if (m_editRulesView->isVisible())
                ViewAnimations::sharedAnimationController().fadeOutHide(m_editRulesView, 0.3f);
        }
    });
    // Comes after the connections, so that signals sent while the model fills itself already reach
    // the reload methods.
    m_model.populateData();
}

interactionBuilder::~interactionBuilder() = default;

void interactionBuilder::buildListMode()
{
    auto *list = new QWidget(this);
    list->setObjectName(QStringLiteral("interactionListView"));
    layout()->addWidget(list);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(10, 10, 10, 10);
    auto *bar = new QHBoxLayout;
    m_addInteraction = new QToolButton(list);
    m_addInteraction->setObjectName(QStringLiteral("addInteractionBtn"));
    m_addInteraction->setIcon(appIcon(QStringLiteral("plus")));
    m_addInteraction->setToolTip(builderText("New Interaction"));
    m_addInteraction->setPopupMode(QToolButton::MenuButtonPopup);
    auto *addMenu = new QMenu(m_addInteraction);
    addMenu->addAction(builderText("New Interaction"), this, [this] { m_model.addNewInteraction(selectedInteractionRow()); });
    addMenu->addAction(builderText("Import Interactions..."), this, [this] { importInteractions(); });
    m_addInteraction->setMenu(addMenu);
    connect(m_addInteraction, &QToolButton::clicked, this, [this] { m_model.addNewInteraction(selectedInteractionRow()); });
    m_removeInteraction = new QToolButton(list);
    m_removeInteraction->setObjectName(QStringLiteral("removeInteractionBtn"));
    m_removeInteraction->setIcon(appIcon(QStringLiteral("minus")));
    m_removeInteraction->setToolTip(builderText("Delete"));
    connect(m_removeInteraction, &QToolButton::clicked, this, [this] { m_model.removeInteraction(selectedInteractionRow()); });
    bar->addWidget(m_addInteraction);
    bar->addWidget(m_removeInteraction);
    bar->addStretch(1);
    column->addLayout(bar);
    m_list = new InteractionListView(*this, list);
    column->addWidget(m_list, 1);
    m_noInteractions = new QLabel(builderText("No Custom Interactions"), list);
    m_noInteractions->setObjectName(QStringLiteral("noInteractionsLabel"));
    m_noInteractions->setAlignment(Qt::AlignCenter);
    column->addWidget(m_noInteractions);
    // Keeps the model's current row in step with the list when the user moves through it.
    // reloadList() blocks this signal and sets the row itself.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.setCurrentRow(row);
        updateButtons();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { openInteraction(m_list->row(item)); });
}

void interactionBuilder::buildRuleMode()
{
    // Not added to the layout, because it has to cover the list rather than share the space with
    // it. The opening handler and resizeEvent() therefore set its geometry.
    m_editRulesView = new QWidget(this);
    m_editRulesView->setObjectName(QStringLiteral("editRulesView"));
    m_editRulesView->setAutoFillBackground(true);
    m_editRulesView->hide();
    auto *column = new QVBoxLayout(m_editRulesView);
    column->setContentsMargins(10, 10, 10, 10);
    auto *bar = new QHBoxLayout;
    auto *close = new QToolButton(m_editRulesView);
    close->setObjectName(QStringLiteral("closeEditRulesBtn"));
    close->setIcon(appIcon(QStringLiteral("chevron-left")));
    close->setToolTip(builderText("Back to the Interactions"));
    connect(close, &QToolButton::clicked, this, &interactionBuilder::closeEditRulesView);
    bar->addWidget(close);
    m_nameField = new QLineEdit(m_editRulesView);
    m_nameField->setObjectName(QStringLiteral("interactionNameField"));
    // editingFinished comes with Return and also when the focus leaves. The test of editing()
    // drops a late signal that arrives after the editor was closed, when a rename would no longer
    // belong to an open interaction.
    connect(m_nameField, &QLineEdit::editingFinished, this, [this] {
        if (m_model.editing())
            renameFinished(m_nameField, m_model.currentRow());
    });
    bar->addWidget(m_nameField, 1);
    m_addRule = new QToolButton(m_editRulesView);
    m_addRule->setObjectName(QStringLiteral("addRuleBtn"));
    m_addRule->setIcon(appIcon(QStringLiteral("plus")));
    m_addRule->setToolTip(builderText("Add Rule"));
    m_addRule->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(m_addRule);
    m_removeRule = new QToolButton(m_editRulesView);
    m_removeRule->setObjectName(QStringLiteral("removeInteractionRuleBtn"));
    m_removeRule->setIcon(appIcon(QStringLiteral("minus")));
    m_removeRule->setToolTip(builderText("Delete"));
    connect(m_removeRule, &QToolButton::clicked, this, [this] { m_model.removeRules(selectedRuleRows()); });
    bar->addWidget(m_removeRule);
    column->addLayout(bar);
    m_rules = new InteractionRuleTable(*this, m_editRulesView);
    // This one item model is cleared and refilled for as long as the builder lives and never
    // replaced, so the table keeps the selection model that the connection below depends on.
    m_ruleModel = new QStandardItemModel(this);
    m_rules->setModel(m_ruleModel);
    column->addWidget(m_rules, 1);
    m_noRules = new QLabel(builderText("No Rules"), m_editRulesView);
    m_noRules->setObjectName(QStringLiteral("noRulesLabel"));
    m_noRules->setAlignment(Qt::AlignCenter);
    column->addWidget(m_noRules);
    // Must follow setModel(), which installs a new selection model; a connection made earlier
    // would be to the old one.
    connect(m_rules->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
}

void interactionBuilder::setupRuleMenu()
{
    m_ruleMenu = new QMenu(m_addRule);
    m_ruleMenu->setObjectName(QStringLiteral("addRuleMenu"));
    QAction *title = m_ruleMenu->addAction(builderText("Add Rule"));
    title->setObjectName(QStringLiteral("plusMenuItem"));
    // Disabled because it serves as a heading. It and the search field are the first two entries,
    // a position that resetInteractionRuleMenu() counts on.
    title->setEnabled(false);
    m_search = new searchMenuItem(m_ruleMenu);
    m_search->setPlaceholderString(builderText("Search Interactions..."));
    m_search->setFieldWidth(220);
    m_search->setSearchDelegate(this);
    m_ruleMenu->addAction(m_search);
    const QList<RuleTemplate> &catalogue = ruleCatalogue();
    for (const RuleGroup &group : ruleGroups()) {
        auto *menu = new QMenu(builderText(group.menuTitle.toUtf8().constData()), m_ruleMenu);
        menu->setObjectName(group.menu + QStringLiteral("Menu"));
        // The index runs over the whole catalogue, since addRule() takes the catalogue position
        // and not the place within the group. If a group's templates stand at 4 and 7, its two
        // items add 4 and 7, not 0 and 1.
        for (int i = 0; i < catalogue.size(); ++i) {
            if (catalogue.at(i).menu != group.menu)
                continue;
            QAction *item = menu->addAction(appIcon(ruleSymbolGlyph(catalogue.at(i).icon)),
                                            builderText(catalogue.at(i).name.toUtf8().constData()));
            item->setData(i);
            connect(item, &QAction::triggered, this, [this, i] { m_model.addRule(i, selectedRuleRows()); });
        }
        menu->setTitle(group.title);
        menu->setIcon(appIcon(ruleSymbolGlyph(group.symbol)));
        // Remembered so that the submenus can be taken out during a search and put back without
        // being built again.
        m_groupMenus << menu;
    }
    refreshInteractionRuleSubmenus();
    m_addRule->setMenu(m_ruleMenu);
}

// Takes away what follows the heading and the search field, leaving the menu ready for either the
// group submenus or search results.
void interactionBuilder::resetInteractionRuleMenu()
{
    // A copy of the list, so its indices stay right while actions are removed from the menu.
    const QList<QAction *> actions = m_ruleMenu->actions();
    for (int i = 2; i < actions.size(); ++i) {
        m_ruleMenu->removeAction(actions.at(i));
        // Only search results are deleted. A submenu's action belongs to its QMenu and is needed
        // again, so it is merely removed. The deletion is deferred because a result's own
        // triggered handler leads here, and the action must outlive its signal.
        if (!actions.at(i)->menu() && actions.at(i)->parent() == m_ruleMenu)
            actions.at(i)->deleteLater();
    }
}

void interactionBuilder::refreshInteractionRuleSubmenus()
{
    resetInteractionRuleMenu();
    for (QMenu *menu : std::as_const(m_groupMenus))
        m_ruleMenu->addMenu(menu);
}

// Switches the menu between its two contents: an empty text brings back the group submenus, any
// other text replaces them with a flat list of matches. The results are made anew with each change
// of the text.
void interactionBuilder::searchMenuItemDidChangeSearch(searchMenuItem *, const QString &text, QMenu *)
{
    if (text.isEmpty()) {
        refreshInteractionRuleSubmenus();
        return;
    }
    resetInteractionRuleMenu();
    const QList<RuleTemplate> &catalogue = ruleCatalogue();
    // The matching is given the translation function, so it can work on the names as the user sees
    // them. The result holds catalogue positions, the same numbers that the group items use.
    const QList<int> found = searchRuleTemplates(
        text, [](const QString &name) { return builderText(name.toUtf8().constData()); });
    for (int i : found) {
        QAction *item = m_ruleMenu->addAction(appIcon(ruleSymbolGlyph(catalogue.at(i).icon)),
                                              builderText(catalogue.at(i).name.toUtf8().constData()));
        item->setData(i);
        // The selection is read when the item is chosen, not when the result was built, so the
        // rule goes where the user is now. Afterwards the search is cleared and the submenus
        // return for the next opening.
        connect(item, &QAction::triggered, this, [this, i] {
            m_model.addRule(i, selectedRuleRows());
            m_search->searchField()->clear();
            refreshInteractionRuleSubmenus();
        });
    }
}

// The actions take no row: each asks for the selection when it is triggered, so the menus are
// built once and stay valid through reloads.
void interactionBuilder::addTableContextMenus()
{
    m_listMenu = new QMenu(builderText("Contextual Menu"), this);
    m_listMenu->setObjectName(QStringLiteral("interactionListContextMenu"));
    m_listMenu->addAction(appIcon(QStringLiteral("clone")), builderText("Copy"), this, &interactionBuilder::copy)
        ->setShortcut(QKeySequence::Copy);
    m_listMenu->addAction(appIcon(QStringLiteral("files-o")), builderText("Duplicate"), this,
                          [this] { m_model.duplicateInteraction(selectedInteractionRow()); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    m_listMenu->addAction(appIcon(QStringLiteral("pencil")), builderText("Rename"), this,
                          &interactionBuilder::editInteractionName);
    m_listMenu->addSeparator();
    m_listMenu->addAction(appIcon(QStringLiteral("upload")), builderText("Export"), this,
                          &interactionBuilder::exportInteraction);
    m_listMenu->addSeparator();
    m_listMenu->addAction(appIcon(QStringLiteral("trash")), builderText("Delete"), this,
                          [this] { m_model.removeInteraction(selectedInteractionRow()); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));

    m_ruleMenuContext = new QMenu(builderText("Contextual Menu"), this);
    m_ruleMenuContext->setObjectName(QStringLiteral("ruleContextMenu"));
    m_ruleMenuContext->addAction(appIcon(QStringLiteral("files-o")), builderText("Duplicate"), this,
                                 [this] { m_model.duplicateRules(selectedRuleRows()); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QMenu *within = m_ruleMenuContext->addMenu(appIcon(QStringLiteral("level-down")), builderText("Place Within"));
    within->setObjectName(QStringLiteral("Place Within Menu"));
    QAction *wrap = within->addAction(appIcon(ruleSymbolGlyph(QStringLiteral("flowchart.fill"))),
                                      builderText("If Statement"), this,
                                      [this] { m_model.wrapInIfStatement(selectedRuleRows()); });
    wrap->setToolTip(builderText("Wrap in If Statment"));
    m_ruleMenuContext->addSeparator();
    m_ruleMenuContext->addAction(appIcon(QStringLiteral("trash")), builderText("Delete"), this,
                                 [this] { m_model.removeRules(selectedRuleRows()); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    m_rules->setMenu(m_ruleMenuContext);
}

// Gives -1 when nothing is selected, which callers test or pass on to the model. The list allows a
// single selection, so the first item is the only one.
int interactionBuilder::selectedInteractionRow() const
{
    const QList<QListWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : m_list->row(items.first());
}

QList<int> interactionBuilder::selectedRuleRows() const
{
    QList<int> rows;
    if (!m_rules->selectionModel())
        return rows;
    for (const QModelIndex &index : m_rules->selectionModel()->selectedRows())
        rows << index.row();
    // Qt returns the rows in the order of the selection's ranges, not from top to bottom. Sorting
    // gives the callers ascending rows and makes the last entry the lowest row, to which
    // refreshRuleData() scrolls.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Null for a row outside the table or one without a cell: an invalid index has no widget, and the
// cast passes the null on.
interactionRuleCellView *interactionBuilder::ruleCell(int row) const
{
    return qobject_cast<interactionRuleCellView *>(m_rules->indexWidget(m_ruleModel->index(row, 0)));
}

void interactionBuilder::updateButtons()
{
    m_removeInteraction->setEnabled(selectedInteractionRow() >= 0);
    m_removeRule->setEnabled(!selectedRuleRows().isEmpty());
}

void interactionBuilder::reloadList(int selectRow)
{
    // clear() and setCurrentRow() would each emit currentRowChanged and hand the model rows of a
    // half-built list. With the list silenced, the row is passed on once at the end, when the rows
    // are complete.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    const int count = m_model.count();
    for (int row = 0; row < count; ++row) {
        auto *item = new QListWidgetItem(m_list);
        auto *cell = new interactionCellView(m_model.nameAt(row), m_model.ruleCountAt(row), m_list);
        item->setSizeHint(QSize(0, 40));
        m_list->setItemWidget(item, cell);
        // The item is captured rather than its row, and the row is looked up at the click, so the
        // button always opens the interaction it stands beside.
        connect(cell->editBtn, &QToolButton::clicked, this, [this, item] { openInteraction(m_list->row(item)); });
    }
    m_list->setVisible(count > 0);
    m_noInteractions->setVisible(count == 0);
    if (selectRow >= 0 && selectRow < count) {
        m_list->setCurrentRow(selectRow);
        m_list->scrollToItem(m_list->item(selectRow));
    }
    m_model.setCurrentRow(selectRow);
    updateButtons();
}

// Updates the name and the count in place, which spares the selection and the scroll position that
// reloadList() would disturb. A row that isn't in the list is ignored.
void interactionBuilder::reloadRow(int row)
{
    QListWidgetItem *item = m_list->item(row);
    auto *cell = item ? static_cast<interactionCellView *>(m_list->itemWidget(item)) : nullptr;
    if (!cell)
        return;
    cell->textField->setText(m_model.nameAt(row));
    cell->countLabel->setText(QString::number(m_model.ruleCountAt(row)));
}

void interactionBuilder::openInteraction(int row)
{
    if (row < 0 || row >= m_model.count())
        return;
    m_model.openInteraction(row);
}

// Rebuilds the rule table from the model: the old cells go, one new cell is made for each rule,
// then the given rows are selected and brought into view. The cells hold no state that must
// survive; they report changes by rule id and key, so a report doesn't depend on the row.
void interactionBuilder::refreshRuleData(const QList<int> &selection)
{
    if (!m_model.editing())
        return;
    // Filling the table can cause a resize, and resizeEvent() rebuilds the rules too. The flag
    // keeps that from starting a second rebuild inside this one.
    m_refreshing = true;
    const RuleList &rules = m_model.rules();
    // Read before the model is cleared, because an empty table has nothing to scroll and its bar
    // falls back to the start.
    const int scroll = m_rules->verticalScrollBar()->value();
    m_ruleModel->clear();
    m_ruleModel->setColumnCount(1);
    m_ruleModel->setRowCount(int(rules.size()));
    RuleCellServices services;
    services.menuSource = m_services.menuSource;
    services.textChanged = [this](const QString &id, const QString &key, const QString &text) {
        m_model.setRuleText(id, key, text);
    };
    services.checkChanged = [this](const QString &id, const QString &key, bool on) {
        // The row's look changes: the table is laid out again after this click.
        QTimer::singleShot(0, this, [this, id, key, on] { m_model.setRuleFlag(id, key, on); });
    };
    // Postponed to the event loop for the same reason as the check box: a rebuild takes away the
    // cell whose drop-down is still sending this signal. The ids and values are captured by copy,
    // so they don't depend on the cell any more.
    services.choiceChanged = [this](const QString &id, const QString &key, const QString &value, bool target) {
        QTimer::singleShot(0, this, [this, id, key, value, target] { m_model.setRuleChoice(id, key, value, target); });
    };
    services.timeChanged = [this](const QString &id, const QString &start, const QString &end) {
        m_model.setRuleTimeRange(id, start, end);
    };
    services.tab = [this](interactionTextField *field, bool forward) { tabToNextTextField(field, forward); };
    const QList<RuleRowLayout> layouts = ruleRowLayouts(rules);
    for (int row = 0; row < rules.size(); ++row) {
        auto *cell = new interactionRuleCellView(rules.at(row), row, services);
        // Set before the height is asked for, so that the indentation and the warning can count in
        // the size hint.
        cell->setLayoutState(layouts.at(row));
        m_rules->setIndexWidget(m_ruleModel->index(row, 0), cell);
        m_rules->setRowHeight(row, cell->sizeHint().height() + 6);
    }
    m_rules->setVisible(!rules.isEmpty());
    m_noRules->setVisible(rules.isEmpty());
    // Rows outside the new list are skipped, since the selection may have been taken before rules
    // were removed. With three rules and the selection 2, 3 only row 2 is selected, and as the
    // last entry is out of range the former scroll position is restored.
    if (m_rules->selectionModel()) {
        m_rules->selectionModel()->clearSelection();
        for (int row : selection)
            if (row >= 0 && row < rules.size())
                m_rules->selectionModel()->select(m_ruleModel->index(row, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (!selection.isEmpty() && selection.last() >= 0 && selection.last() < rules.size())
        m_rules->scrollTo(m_ruleModel->index(selection.last(), 0));
    else
        m_rules->verticalScrollBar()->setValue(scroll);
    m_refreshing = false;
    updateButtons();
}

void interactionBuilder::refreshRules()
{
    refreshRuleData(selectedRuleRows());
}

void interactionBuilder::closeEditRulesView()
{
    // Taking the focus away makes an open field finish its edit. This has to happen while the
    // model is still editing, or the name field's handler would drop the typed name.
    if (QWidget *focus = QApplication::focusWidget(); focus && m_editRulesView->isAncestorOf(focus))
        focus->clearFocus();
    m_model.closeEditor();
}

// Ends both ways of renaming, in the list and in the editor. When the model refuses the name as
// empty or taken, the field goes back to the stored name, so it doesn't show one that was not
// saved.
void interactionBuilder::renameFinished(QLineEdit *field, int row)
{
    const QString typed = field->text();
    const InteractionBuilderModel::RenameResult result = m_model.rename(row, typed);
    if (result == InteractionBuilderModel::RenameResult::Empty || result == InteractionBuilderModel::RenameResult::Taken)
        field->setText(m_model.nameAt(row));
}

// Turns the selected row's name into an editable field for one edit. Without a selection the row
// is -1, no item is found and nothing happens.
void interactionBuilder::editInteractionName()
{
    const int row = selectedInteractionRow();
    QListWidgetItem *item = m_list->item(row);
    auto *cell = item ? static_cast<interactionCellView *>(m_list->itemWidget(item)) : nullptr;
    if (!cell)
        return;
    QLineEdit *field = cell->textField;
    field->setReadOnly(false);
    field->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    field->setFocusPolicy(Qt::StrongFocus);
    field->setFocus();
    field->selectAll();
    // The handler has to disconnect itself, but the connection's handle exists only once connect()
    // has returned. The shared pointer is captured first and filled afterwards, so the handler
    // finds the handle when it runs.
    auto finished = std::make_shared<QMetaObject::Connection>();
    *finished = connect(field, &QLineEdit::editingFinished, this, [this, field, row, finished] {
        // Comes first so that the edit ends once: the changes to the field below, or the loss of
        // focus after Return, could otherwise bring a second editingFinished and a second rename.
        disconnect(*finished);
        field->setReadOnly(true);
        field->setAttribute(Qt::WA_TransparentForMouseEvents);
        field->setFocusPolicy(Qt::NoFocus);
        renameFinished(field, row);
    });
}

// The page menus live in the rule cells and are filled from the menu source when a cell is made,
// so a change of the pages is shown by rebuilding the cells. Outside the editor there is nothing
// to refresh, as opening it builds them anyway.
void interactionBuilder::populateMasterPageMenu()
{
    if (m_model.editing())
        refreshRules();
}

void interactionBuilder::populateMasterDownloadMenu(bool reload)
{
    if (reload && m_model.editing())
        refreshRules();
}

void interactionBuilder::showAddRuleMenu()
{
    if (!m_model.editing())
        return;
    const QRect box = m_addRule->rect();
    m_ruleMenu->popup(m_addRule->mapToGlobal(QPoint(box.center().x(), box.top())));
}

void interactionBuilder::exportInteraction()
{
    const int row = selectedInteractionRow();
    if (row < 0 || !m_services.exportPath)
        return;
    const archive::Value record = m_model.interactionAt(row);
    // Only the suggested file name falls back to "Interaction"; the record is written as it is. An
    // empty path from the service ends the export without a message.
    const QString name = recordText(record, QStringLiteral("name"));
    const QString path = m_services.exportPath(name.isEmpty() ? QStringLiteral("Interaction") : name);
    if (path.isEmpty())
        return;
    // Written whole or not at all; a failure says so rather than closing as
    // if the file were there.
    QSaveFile file(path);
    // The steps stop at the first failure, so commit() is reached only after a complete write.
    // Without it QSaveFile discards its temporary file and leaves a file already at the path
    // untouched.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(interactionFileData(record)) >= 0 && file.commit();
    if (!written && m_services.errorAlert)
        m_services.errorAlert(tr("The interaction could not be exported to “%1”.").arg(QFileInfo(path).fileName()));
}

void interactionBuilder::importInteractions()
{
    if (!m_services.importPaths || !m_services.importFile)
        return;
    for (const QString &path : m_services.importPaths())
        m_services.importFile(path);
}

void interactionBuilder::undo()
{
    m_model.undoStack().undo();
}

void interactionBuilder::redo()
{
    m_model.undoStack().redo();
}

void interactionBuilder::copy()
{
    auto *mime = new QMimeData;
    // The clipboard takes ownership of the data. When the model has nothing to copy, the data was
    // never handed over and must be deleted here, and the clipboard keeps its former content.
    if (m_model.copyInteraction(selectedInteractionRow(), *mime))
        QGuiApplication::clipboard()->setMimeData(mime);
    else
        delete mime;
}

void interactionBuilder::paste()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    QStringList refused;
    // The model gets the first try at the clipboard. Only when it reports a negative result are
    // copied files considered, and of those only local ones with the exchange suffix, in upper or
    // lower case.
    if (m_model.pasteInteractions(*mime, selectedInteractionRow(), &refused) < 0 && mime->hasUrls() &&
        m_services.importFile) {
        for (const QUrl &url : mime->urls())
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().toLower() == QLatin1String(kInteractionFileSuffix))
                m_services.importFile(url.toLocalFile());
    }
}

void interactionBuilder::duplicateKeyboardAction()
{
    if (m_model.editing())
        m_model.duplicateRules(selectedRuleRows());
    else
        m_model.duplicateInteraction(selectedInteractionRow());
}

void interactionBuilder::deleteKeyboardAction()
{
    // While the user is typing, the key belongs to the text: del() removes the selected text or
    // the next character. A read-only field doesn't count, so a name merely shown in the list
    // doesn't keep the row from being deleted.
    if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget()); field && !field->isReadOnly()) {
        field->del();
        return;
    }
    if (m_model.editing())
        m_model.removeRules(selectedRuleRows());
    else
        m_model.removeInteraction(selectedInteractionRow());
}

void interactionBuilder::cancelOperation()
{
    // Escape goes back one level at a time: from the rules to the list, and only from the list
    // does it close the window.
    if (m_model.editing()) {
        m_model.hideEditor();
        return;
    }
    if (m_services.closeWindow)
        m_services.closeWindow();
}

namespace {

// Recognises a list row by the closing tag in its text. The caller must have ruled out null, which
// interactionDropAllowed() does; acceptInteractionDrop() calls that one first.
bool isInteractionRowDrag(const QMimeData *mime)
{
    return mime->hasFormat(QStringLiteral("text/plain")) &&
           mime->text().contains(QStringLiteral("</zundsapp-custom-interaction>"));
}

} // namespace

bool interactionBuilder::interactionDropAllowed(const QMimeData *mime) const
{
    if (!mime)
        return false;
    // A row of the list (its drag text), or exchange files. Dropped files
    // also count as text to QMimeData, so the row's mark decides.
    if (isInteractionRowDrag(mime))
        return true;
    // One suitable file is enough to allow the whole drop; acceptInteractionDrop() then picks the
    // files one by one. The suffix is taken from the canonical path, so a link is judged by the
    // file it leads to, and a missing file has an empty path.
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile() &&
            QFileInfo(QFileInfo(url.toLocalFile()).canonicalFilePath()).suffix().toLower() == QLatin1String(kInteractionFileSuffix))
            return true;
    return false;
}

void interactionBuilder::acceptInteractionDrop(const QMimeData *mime, int row)
{
    if (!interactionDropAllowed(mime))
        return;
    if (m_services.hapticFeedback)
        m_services.hapticFeedback();
    if (isInteractionRowDrag(mime)) {
        // The dragged row is the selected one.
        const int from = selectedInteractionRow();
        // The id in the text must be that of the selected row, so text that names another
        // interaction moves nothing. Both positions count in the list as it stands before the
        // move.
        if (from >= 0 && interactionIDFromDragText(mime->text()) == m_model.interactionIDAt(from))
            m_model.moveInteraction(from, row);
        return;
    }
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().toLower() == QLatin1String(kInteractionFileSuffix) &&
            m_services.importFile)
            m_services.importFile(QFileInfo(url.toLocalFile()).canonicalFilePath());
}

// Moves the focus to the neighbouring field of the same cell, or else to the next or previous row.
// With two fields, Tab on field 0 goes to field 1, and Tab on field 1 to the row below; Shift-Tab
// on field 0 gives -1 and so goes to the row above.
void interactionBuilder::tabToNextTextField(interactionTextField *field, bool forward)
{
    interactionRuleCellView *cell = nullptr;
    // Climbs from the field through its parents to the rule cell that holds it. A field outside
    // any cell leaves this null and ends at the sound below.
    for (QWidget *w = field; w && !cell; w = w->parentWidget())
        cell = qobject_cast<interactionRuleCellView *>(w);
    // The table's mode is on only during the setFocus() call, so it covers the focus events sent
    // by this jump and none that come from a click.
    auto focusField = [this](interactionTextField *next) {
        m_rules->tabSelectMode = true;
        next->setFocus(Qt::TabFocusReason);
        m_rules->tabSelectMode = false;
    };
    if (cell) {
        const QList<interactionTextField *> fields = cell->textFields();
        const int at = int(fields.indexOf(field));
        const int next = forward ? at + 1 : at - 1;
        if (at >= 0 && next >= 0 && next < fields.size()) {
            focusField(fields.at(next));
            return;
        }
        const int row = forward ? cell->row() + 1 : cell->row() - 1;
        if (row >= 0 && row < m_ruleModel->rowCount()) {
            // The row is scrolled into view first, so that the field to be focused isn't left
            // outside the visible part.
            m_rules->scrollTo(m_ruleModel->index(row, 0));
            if (interactionRuleCellView *target = ruleCell(row)) {
                QList<interactionTextField *> candidates = target->textFields();
                if (!forward)
                    std::reverse(candidates.begin(), candidates.end());
                // Going backwards the order is reversed, so the focus enters the row above at its
                // last field. isHidden() is true only for fields hidden on purpose; a field in a
                // row that is scrolled away still counts.
                for (interactionTextField *candidate : candidates)
                    if (!candidate->isHidden()) {
                        focusField(candidate);
                        return;
                    }
            }
            // Only the directly neighbouring row is tried. If it has no field to offer, the focus
            // stays where it is without a sound, which is kept for the ends of the table.
            return;
        }
    }
    if (m_services.playSound)
        m_services.playSound(QStringLiteral("Funk"));
}

// Qt asks with ShortcutOverride before it treats a key as a shortcut. Accepting it makes the key
// arrive in keyPressEvent() as an ordinary press instead of triggering an action elsewhere in the
// window.
bool interactionBuilder::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool textField = qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr &&
                               !static_cast<QLineEdit *>(QApplication::focusWidget())->isReadOnly();
        // Ctrl+N is claimed even while typing, as it has no meaning in a text field. The others
        // are claimed only outside an editable field, where undo, copy, paste and deleting must go
        // on working on the text.
        const bool ours = (key->key() == Qt::Key_N && key->modifiers() == Qt::ControlModifier) ||
                          (!textField && (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                                          key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
                                          key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_D) ||
                                          key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace)));
        if (ours) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void interactionBuilder::keyPressEvent(QKeyEvent *event)
{
    const QKeyCombination combo = event->keyCombination();
    // What Ctrl+N adds depends on the mode: in the editor it opens the menu of rules, in the list
    // it adds an interaction.
    if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_N)) {
        if (m_model.editing())
            showAddRuleMenu();
        else
            m_model.addNewInteraction(selectedInteractionRow());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancelOperation();
        return;
    }
    if (event->matches(QKeySequence::Undo))
        return undo();
    // Ctrl+Shift+Z is accepted besides the platform's own redo key, which may be a different one,
    // such as Ctrl+Y.
    if (event->matches(QKeySequence::Redo) || combo == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
        return redo();
    // Copy and paste deal with whole interactions and so apply only to the list. In the editor the
    // keys fall through to the base class.
    if (!m_model.editing() && event->matches(QKeySequence::Copy))
        return copy();
    if (!m_model.editing() && event->matches(QKeySequence::Paste))
        return paste();
    if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_D))
        return duplicateKeyboardAction();
    // Delete is compared by key alone and so works with modifiers held too, while Backspace needs
    // exactly Ctrl.
    if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace) || event->key() == Qt::Key_Delete)
        return deleteKeyboardAction();
    QWidget::keyPressEvent(event);
}

void interactionBuilder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_editRulesView->setGeometry(rect());
    // The cells are built again so that their heights are measured for the new size. During a
    // rebuild this is skipped, as refreshRuleData() is already making them.
    if (m_model.editing() && !m_refreshing)
        refreshRules();
}

} // namespace zunds
