/*
 * Keeps a strip of tabs and a stack of panes in step. Adding a pane makes a tab and a captioned
 * container under one name, and a subsystem's view can later take the caption's place. Clicks,
 * selection by name and the first pane added all pass through selectSidebarPane(), which checks
 * the tabs, switches the stack and emits paneSelected. Requests to reset the width or hide the
 * sidebar are only passed on as signals.
 */
#include "app/shell/ui/sidebarpanel.h"

#include "controls/controltheme.h"
#include "controls/ui/hoverbuttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zunds {

namespace {
constexpr int kStripHeight = 30;

// The object names are built from the pane's name: "layers" gives "layersPane" and
// "layersCaption". setPaneContent() finds the caption by that name, so the suffix must stay the
// same in both places.
QWidget *placeholderPane(const QString &name, const QString &caption)
{
    auto *pane = new QWidget;
    pane->setObjectName(name + QStringLiteral("Pane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(12, 12, 12, 12);
    auto *label = new QLabel(caption, pane);
    label->setObjectName(name + QStringLiteral("Caption"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The caption holds the room itself (no spacer): once it hides for the
    // pane's real view, that view gets every pixel of the pane.
    layout->addWidget(label, 1);
    auto recolour = [label] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         appDarkMode() ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 130));
        label->setPalette(palette);
    };
    recolour();
    // The label is the connection's context, so the lambda that holds it is dropped when the label
    // is destroyed.
    QObject::connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, label, recolour);
    return pane;
}
} // namespace

SidebarPanel::SidebarPanel(const QString &objectName, QWidget *parent) : sidebarBackgroundFill(parent)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_strip = new QWidget(this);
    m_strip->setObjectName(objectName + QStringLiteral("TabStrip"));
    m_strip->setFixedHeight(kStripHeight);
    auto *stripLayout = new QHBoxLayout(m_strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    layout->addWidget(m_strip);
    // A right click on the strip (or one of its tabs) offers to bring the
    // sidebar back to its standard width or to hide it.
    m_strip->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_strip, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        auto *menu = new QMenu(QStringLiteral("Context"), this);
        menu->setObjectName(QStringLiteral("sidebarContextMenu"));
        // popup() returns at once, so the menu has to delete itself when it closes; otherwise one
        // would pile up under the panel with each right click.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu->addAction(tr("Reset Width")), &QAction::triggered, this,
                &SidebarPanel::resetWidthRequested);
        connect(menu->addAction(tr("Hide Sidebar")), &QAction::triggered, this, &SidebarPanel::hideRequested);
        menu->popup(m_strip->mapToGlobal(pos));
    });
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

sidebarTabBtn *SidebarPanel::addPane(const QString &name, const QString &title)
{
    // A known name returns its existing tab with the title unchanged, and an empty name returns
    // null.
    if (name.isEmpty() || m_tabs.contains(name))
        return m_tabs.value(name);
    auto *tab = new sidebarTabBtn(m_strip);
    tab->setObjectName(name + QStringLiteral("TabBtn"));
    tab->setText(title);
    // Read before the name joins m_order, so the first tab gets false and later ones true.
    tab->setProperty("hasBorder", !m_order.isEmpty());
    tab->setMinimumHeight(kStripHeight);
    // Tabs that share a parentView are siblings to selectSidebarPane(), which switches off the
    // others in the group.
    tab->parentView = m_strip;
    QWidget *pane = placeholderPane(name, title);
    tab->targetView = pane;
    m_strip->layout()->addWidget(tab);
    m_stack->addWidget(pane);
    m_tabs.insert(name, tab);
    m_panes.insert(name, pane);
    m_order << name;
    connect(tab, &QAbstractButton::clicked, this, [this, tab] { selectSidebarPane(tab); });
    // Selecting comes after the inserts because selectSidebarPane() finds the tab through m_order
    // and m_tabs. For the first pane, paneSelected is therefore emitted before this method
    // returns.
    if (m_order.size() == 1)
        selectSidebarPane(tab);
    else
        tab->setChecked(false);
    return tab;
}

QWidget *SidebarPanel::pane(const QString &name) const
{
    return m_panes.value(name);
}

bool SidebarPanel::setPaneContent(const QString &name, QWidget *content)
{
    QWidget *host = pane(name);
    auto *box = host ? qobject_cast<QBoxLayout *>(host->layout()) : nullptr;
    if (!box || !content)
        return false;
    if (auto *caption = host->findChild<QLabel *>(name + QStringLiteral("Caption")))
        caption->hide();
    box->setContentsMargins(0, 0, 0, 0);
    // Skipped when the view already sits in this pane's layout, so a repeated call does not insert
    // it twice.
    if (content->parentWidget() != host || box->indexOf(content) < 0)
        box->insertWidget(0, content, 1);
    // A widget added to a parent that is already visible stays hidden until it is shown.
    content->show();
    return true;
}

sidebarTabBtn *SidebarPanel::tabButton(const QString &name) const
{
    return m_tabs.value(name);
}

void SidebarPanel::selectSidebarPane(sidebarTabBtn *sender)
{
    if (!sender)
        return;
    QString chosen;
    for (const QString &name : std::as_const(m_order)) {
        sidebarTabBtn *tab = m_tabs.value(name);
        if (!tab || tab->parentView != sender->parentView)
            continue;
        const bool on = tab == sender;
        // Set on the sender too, so a click on the tab that is already selected leaves it on.
        tab->setChecked(on);
        if (on && tab->targetView) {
            m_stack->setCurrentWidget(tab->targetView);
            chosen = name;
        }
    }
    // Nothing is chosen when the sender is not one of this panel's tabs; the old selection then
    // stands and no signal goes out.
    if (chosen.isEmpty())
        return;
    m_selected = chosen;
    Q_EMIT paneSelected(chosen);
}

bool SidebarPanel::selectPaneNamed(const QString &name)
{
    sidebarTabBtn *tab = m_tabs.value(name);
    if (!tab)
        return false;
    selectSidebarPane(tab);
    return true;
}

void SidebarPanel::setSingleTabMode(bool single)
{
    m_singleTab = single;
    // Only the strip's visibility changes. The selection stays, and selectPaneNamed() can still
    // switch panes.
    m_strip->setVisible(!single);
}

} // namespace zunds
