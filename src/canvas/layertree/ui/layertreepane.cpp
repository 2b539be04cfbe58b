/*
 * Builds the sidebar pane: a bar with the page menu and the tree's buttons above a stack that
 * shows either the outline or a notice for an empty page. The controller's treeFilled and
 * rowsEdited signals switch the stack, and the option toggles write preferences and may ask the
 * controller for a new fill. The page menu holds a search field as its first action, and each
 * change of its text rebuilds the entries behind it. Page data comes through the PageSource
 * callbacks, and those that are unset fall back to empty values.
 */
#include "canvas/layertree/ui/layertreepane.h"

#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/ui/layertreeview.h"
#include "controls/ui/appstyle.h"
#include "platform/preferences.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace zunds {

layerTreePane::layerTreePane(LayerTreeController &controller, Preferences &prefs, PageSource pages,
                             QWidget *parent)
    : QWidget(parent), m_controller(controller), m_prefs(prefs), m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("layerTreePane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 4);
    m_pageButton = new QToolButton(this);
    m_pageButton->setObjectName(QStringLiteral("pageDropDown"));
    m_pageButton->setPopupMode(QToolButton::InstantPopup);
    m_pageButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pageButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pageButton->setFocusPolicy(Qt::NoFocus);
    m_pageMenu = new QMenu(m_pageButton);
    m_pageMenu->setObjectName(QStringLiteral("pageDropDownMenu"));
    m_pageButton->setMenu(m_pageMenu);
    bar->addWidget(m_pageButton, 1);

    auto *optionsButton = new QToolButton(this);
    optionsButton->setObjectName(QStringLiteral("layerTreeOptionsButton"));
    setAppIcon(optionsButton, QStringLiteral("ellipsis-h"), tr("Layer Tree Settings"));
    optionsButton->setToolTip(tr("Layer Tree Settings"));
    optionsButton->setPopupMode(QToolButton::InstantPopup);
    optionsButton->setFocusPolicy(Qt::NoFocus);
    m_options = new QMenu(optionsButton);
    m_options->setObjectName(QStringLiteral("layerTreeOptionsPopover"));
    // One checkable menu entry. The key names the stored preference, and refill marks the options
    // that need the tree filled again because they change the row titles.
    struct Option
    {
        const char *title;
        const char *key;
        bool refill;
    };
    for (const Option &option : {Option{"Scroll to Selected", "layerTreeScrollToLayer", false},
                                 Option{"Include ID in Layer Title", "layerTreeTitleIncludeID", true},
                                 Option{"Include Classes in Layer Title", "layerTreeTitleIncludeClass", true},
                                 Option{"Solo Mode", "layerTreeSoloModeLayer", false}}) {
        const QString key = QString::fromLatin1(option.key);
        QAction *action = m_options->addAction(tr(option.title));
        action->setCheckable(true);
        // The stored state is set before the signal is connected, so building the menu neither
        // writes the preference back nor requests a fill.
        action->setChecked(m_prefs.boolValue(key));
        action->setData(key);
        const bool refill = option.refill;
        connect(action, &QAction::toggled, this, [this, key, refill](bool on) {
            // Stored before the fill is requested, so that a fill which reads the preference finds
            // the new value.
            m_prefs.setBool(key, on);
            if (refill)
                m_controller.requestFill();
        });
    }
    optionsButton->setMenu(m_options);
    bar->addWidget(optionsButton);
    layout->addLayout(bar);

    m_stack = new QStackedWidget(this);
    m_tree = new layerTreeOutlineView(controller, m_stack);
    // Taken from m_pages because the pages parameter was moved from in the initialiser list.
    m_tree->pageCount = m_pages.pageCount;
    // An empty page: its title and the line under it.
    m_noLayers = new QWidget(m_stack);
    m_noLayers->setObjectName(QStringLiteral("noLayerView"));
    auto *empty = new QVBoxLayout(m_noLayers);
    empty->addStretch(1);
    for (const char *text : {"No Content", "This page contains no content"}) {
        auto *label = new QLabel(tr(text), m_noLayers);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        empty->addWidget(label);
    }
    // Item 0 of the layout is the stretch, so the title label is item 1 and the subtitle item 2.
    // Another item added ahead of them would shift these numbers.
    empty->itemAt(1)->widget()->setObjectName(QStringLiteral("noLayerTitle"));
    QFont title = empty->itemAt(1)->widget()->font();
    title.setBold(true);
    empty->itemAt(1)->widget()->setFont(title);
    empty->itemAt(2)->widget()->setObjectName(QStringLiteral("noLayerSubtitle"));
    empty->addStretch(1);
    m_noLayers->setEnabled(false);
    m_stack->addWidget(m_tree);
    m_stack->addWidget(m_noLayers);
    layout->addWidget(m_stack, 1);

    // Expand and collapse every row with all its descendants.
    int at = bar->indexOf(optionsButton);
    // Each button goes in at the options button's place and pushes it right. The bar ends up as
    // page menu, expand, collapse, delete, options, with `at` moving from 1 to 4.
    for (const bool expand : {true, false}) {
        auto *button = new QToolButton(this);
        button->setObjectName(expand ? QStringLiteral("expandAllLayersButton") : QStringLiteral("collapseAllLayersButton"));
        const QString tip = expand ? tr("Expand All Layers") : tr("Collapse All Layers");
        setAppIcon(button, expand ? QStringLiteral("plus-square-o") : QStringLiteral("minus-square-o"),
                   expand ? QStringLiteral("+") : QStringLiteral("\u2212"));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, m_tree,
                expand ? &layerTreeOutlineView::expandAllTreeLayers : &layerTreeOutlineView::collapseAllTreeLayers);
        bar->insertWidget(at++, button);
    }
    // Deletes the selected layer, as its key does.
    auto *deleteButton = new QToolButton(this);
    deleteButton->setObjectName(QStringLiteral("deleteLayerButton"));
    const QString deleteTip =
        tr("Delete Layer (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_Backspace).toString(QKeySequence::NativeText));
    setAppIcon(deleteButton, QStringLiteral("trash-o"), QStringLiteral("\u232b"));
    deleteButton->setToolTip(deleteTip);
    deleteButton->setAccessibleName(deleteTip);
    deleteButton->setFocusPolicy(Qt::NoFocus);
    // The callbacks are looked up at the click, so they may be assigned after the pane is built.
    // Without canvasCommand or a selected row nothing happens; without canvasCommandAvailable the
    // command counts as available.
    connect(deleteButton, &QToolButton::clicked, this, [this] {
        const QString action = QStringLiteral("deleteObject");
        if (!m_tree->canvasCommand || m_tree->selectionModel()->selectedRows().isEmpty())
            return;
        if (m_tree->canvasCommandAvailable && !m_tree->canvasCommandAvailable(action))
            return;
        m_tree->canvasCommand(action, {}, false);
    });
    bar->insertWidget(at++, deleteButton);

    connect(&controller, &LayerTreeController::treeFilled, this, &layerTreePane::toggleNoContentLabel);
    connect(&controller, &LayerTreeController::rowsEdited, this, &layerTreePane::toggleNoContentLabel);
    // Clearing a field that holds text emits textChanged, which brings back the unfiltered entries
    // before the menu shows. The field is reached through m_search because each refresh of the
    // menu replaces it.
    connect(m_pageMenu, &QMenu::aboutToShow, this, [this] {
        m_search->clear();
        m_search->setFocus();
    });
    // The signals report later changes only, so the first state is set by hand. The refresh after
    // it creates m_search, which is null until then.
    toggleNoContentLabel();
    refreshPageSelectionMenu();
}

void layerTreePane::toggleNoContentLabel()
{
    m_stack->setCurrentWidget(m_controller.hasLayers() ? static_cast<QWidget *>(m_tree) : m_noLayers);
}

void layerTreePane::setPageMenuEnabled(bool enabled)
{
    m_pageButton->setEnabled(enabled);
}

// Clearing the menu deletes the old search action along with its line edit, so a pointer from
// pageSearchField() is good only until the next refresh.
void layerTreePane::refreshPageSelectionMenu()
{
    m_pageMenu->clear();
    auto *searchAction = new QWidgetAction(m_pageMenu);
    m_search = new QLineEdit(m_pageMenu);
    m_search->setObjectName(QStringLiteral("pageMenuSearch"));
    m_search->setFixedWidth(220);
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(layerTreePageSearchPlaceholder(m_pages.pageCount ? m_pages.pageCount() : 0));
    searchAction->setDefaultWidget(m_search);
    m_pageMenu->addAction(searchAction);
    connect(m_search, &QLineEdit::textChanged, this, &layerTreePane::fillPageEntries);
    // Called directly because a new, empty field emits no textChanged. The search action has to be
    // in the menu by now, since the fill keeps whatever action comes first and drops the rest.
    fillPageEntries(QString());
    const QString name = m_pages.activePageName ? m_pages.activePageName() : QString();
    m_pageButton->setText(name.isEmpty() ? tr("HOME") : name);
}

void layerTreePane::fillPageEntries(const QString &search)
{
    // Everything after the search field is rebuilt.
    const QList<QAction *> actions = m_pageMenu->actions();
    // The actions leave the menu at once but are deleted from the event loop, so one that is still
    // delivering a signal is not destroyed under it.
    for (qsizetype i = 1; i < actions.size(); ++i) {
        m_pageMenu->removeAction(actions.at(i));
        actions.at(i)->deleteLater();
    }
    const auto entries = layerTreePageMenuEntries(m_pages.roots ? m_pages.roots() : QList<fileTreeObjPtr>(),
                                                  m_pages.homePageID ? m_pages.homePageID() : QString(),
                                                  m_pages.activePageID ? m_pages.activePageID() : QString(),
                                                  search);
    for (const LayerPageMenuEntry &entry : entries) {
        if (entry.kind == LayerPageMenuEntry::Separator) {
            m_pageMenu->addSeparator();
            continue;
        }
        // Four spaces for each level, so an entry at level 2 starts after eight.
        const QString indent(entry.level * 4, u' ');
        if (entry.kind == LayerPageMenuEntry::Folder) {
            QAction *heading = m_pageMenu->addSection(indent + entry.title);
            // Headings carry this word as their data, where page entries carry their page ID.
            heading->setData(QStringLiteral("folder"));
            continue;
        }
        QAction *action = m_pageMenu->addAction(indent + entry.title);
        action->setCheckable(true);
        action->setChecked(entry.active);
        action->setData(entry.pageID);
        // The lambda keeps its own copy of the ID, because the entries are gone by the time the
        // user picks a page.
        const QString id = entry.pageID;
        connect(action, &QAction::triggered, this, [this, id] {
            if (m_pages.selectPage)
                m_pages.selectPage(id);
        });
    }
}

} // namespace zunds
