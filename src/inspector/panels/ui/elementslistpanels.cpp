/*
 * Builds the sidebar panels for lists, the nav bar and the nav bar's toggle. Constructors create
 * the controls and turn user actions into calls passed to send(); fill() loads the selected
 * element's values and decides which controls may be used. The list panel has the most state:
 * whether the list is bound to a menu governs its refresh button, menu manager button and item
 * count, and m_shownCount remembers the last count so that the same one is not sent twice. The
 * preset pop-ups depend on the order of their menu items, since indexes are turned into values on
 * sending and back into indexes on filling.
 */
#include "inspector/panels/ui/elementslistpanels.h"

#include "canvas/notificationbus.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/appstyle.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/presetmenus.h"
#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "model/text/valuechecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace zunds {

namespace {

// These lists are paired by position with the segment titles given in the constructors, so
// reordering one side changes what a segment sends. "Vertical" and "Plain" are paired with an
// empty class.
const QStringList kLayoutClasses = {QString(), QStringLiteral("list-inline")};
const QStringList kStyleClasses = {QString(), QStringLiteral("list-divided"), QStringLiteral("list-pills")};
const QStringList kSpacingClasses = {QStringLiteral("is-s0"), QStringLiteral("is-s1"), QStringLiteral("is-s2"),
                                     QStringLiteral("is-s3")};
const QStringList kBreakpointClasses = {QStringLiteral("navbar-expand-lg"), QStringLiteral("navbar-expand-md"),
                                        QStringLiteral("navbar-expand-sm")};

// Gives the value behind a chosen pop-up entry. The result is an empty string for an unknown menu,
// for an index out of range such as -1, and for an item without a value.
QString presetValue(const char *outlet, int index)
{
    const PresetMenu *menu = presetMenu(QLatin1String(outlet));
    if (!menu || index < 0 || index >= menu->items.size())
        return QString();
    return menu->items.at(index).value.value_or(QString());
}

} // namespace

// --- lists ---

ListPanel::ListPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("listObjView"));
    // The combo box and its two buttons share a container so that they take up one form row; the
    // stretch of 1 gives the spare width to the combo box.
    auto *sourceRow = new QWidget(this);
    auto *sourceLayout = new QHBoxLayout(sourceRow);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    m_source = new QComboBox(sourceRow);
    m_source->setObjectName(QStringLiteral("listDataSourceBtn"));
    m_refresh = new QToolButton(sourceRow);
    m_refresh->setObjectName(QStringLiteral("menuRefreshBtn"));
    setAppIcon(m_refresh, QStringLiteral("refresh"), inspectorText(QStringLiteral("Refresh")));
    m_refresh->setToolTip(inspectorText(QStringLiteral("Refresh")));
    // Opens the menu manager on the menu the list is bound to.
    m_menuManager = new QToolButton(sourceRow);
    m_menuManager->setObjectName(QStringLiteral("menuManagerBtn"));
    setAppIcon(m_menuManager, QStringLiteral("list"), inspectorText(QStringLiteral("Menu Manager")));
    m_menuManager->setToolTip(inspectorText(QStringLiteral("Menu Manager")));
    // Disabled until fill() or enableMenuManagerBtn() says otherwise, since the manager opens on a
    // menu and an unbound list has none.
    m_menuManager->setEnabled(false);
    sourceLayout->addWidget(m_source, 1);
    sourceLayout->addWidget(m_menuManager);
    sourceLayout->addWidget(m_refresh);
    row(QStringLiteral("Data Source"), sourceRow);
    connect(m_source, &QComboBox::activated, this, [this](int index) {
        // The item's data decides the call, not its title, which may be translated. The call is
        // sent before the notification that lets the menu manager be used.
        const ListSourceCall chosen = listSourceCall(m_source->itemData(index).toString());
        send(chosen.call);
        if (chosen.enableMenuManager)
            NotificationBus::instance().post(QStringLiteral("sidebarEnableMenuManagerBtn"));
    });
    connect(m_refresh, &QToolButton::clicked, this, [this] { send(EditorCall(QStringLiteral("refreshDataSource"))); });
    connect(m_menuManager, &QToolButton::clicked, this, [this] {
        const ElementsEnvironment &env = elementsEnvironment();
        if (env.openMenuManager)
            env.openMenuManager(m_source->currentData().toString());
    });

    m_layout = segments({QStringLiteral("Vertical"), QStringLiteral("Inline")}, kLayoutClasses);
    m_layout->setObjectName(QStringLiteral("listLayoutSeg"));
    row(QStringLiteral("Layout"), m_layout);
    connect(m_layout, &appSegmentedControl::activated, this, [this] {
        send(EditorCall(QStringLiteral("setListLayout")).text(selectedClass(m_layout)));
        // The style can be chosen only while the layout's tag is 1, the same rule fill() applies.
        // m_style is created further down, which is fine because this runs only after a user's
        // action.
        m_style->setEnabled(m_layout->selectedTag() == 1);
    });
    m_style = segments({QStringLiteral("Plain"), QStringLiteral("Divided"), QStringLiteral("Pills")}, kStyleClasses);
    m_style->setObjectName(QStringLiteral("listStyleSeg"));
    row(QStringLiteral("Style"), m_style);
    connect(m_style, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("setListStyle")).text(selectedClass(m_style))); });
    m_spacing = segments({QStringLiteral("None"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")},
                         kSpacingClasses);
    m_spacing->setObjectName(QStringLiteral("listSpacingSeg"));
    row(QStringLiteral("Spacing"), m_spacing);
    connect(m_spacing, &appSegmentedControl::activated, this, [this] {
        send(EditorCall(QStringLiteral("setListItemSpacing"))
                 .text(listSpacingClass(selectedClass(m_spacing), elementsEnvironment().breakpoint()))
                 .integer(0));
    });
    const CountRow count = countRow(QStringLiteral("Items"), QStringLiteral("listItemCount"), QStringLiteral("setListCountBtn"));
    m_count = count.field;
    m_countSet = count.set;
    // The count is applied when its edit ends or on Set: new items copy the
    // last one, fewer items drop the last ones.
    connect(m_count, &QLineEdit::textEdited, m_countSet, &QWidget::show);
    connect(m_count, &QLineEdit::editingFinished, this, &ListPanel::setListCount);
    connect(m_countSet, &QPushButton::clicked, this, &ListPanel::setListCount);
}

// Gives the two buttons the look fill() gives a bound list, without reloading the other controls.
void ListPanel::enableMenuManagerBtn()
{
    m_menuManager->setEnabled(true);
    m_refresh->show();
}

void ListPanel::setListCount()
{
    // Clicking Set can also end the field's edit, so this method may be called twice for one
    // change. The first call hides the button and the second one stops here.
    if (m_countSet->isHidden())
        return;
    m_countSet->hide();
    bool ok = false;
    const int count = m_count->text().trimmed().toInt(&ok);
    // Text that is not a number, a count below 1, an unchanged count and a disabled field all send
    // nothing. With 4 items shown, " 6 " is trimmed and sent as 6, while "4", "0" and "abc" are
    // dropped.
    if (!ok || count < 1 || count == m_shownCount || !m_count->isEnabled())
        return;
    m_shownCount = count;
    send(EditorCall(QStringLiteral("setListCount")).integer(count));
}

// Rebuilds the source menu from the environment's current menus, or from an empty list when no
// menuData function is set. clear() and addItem() do not emit activated, so rebuilding sends no
// call.
void ListPanel::populateListDataMenu()
{
    m_source->clear();
    const ElementsEnvironment &env = elementsEnvironment();
    for (const ListSourceItem &item : listSourceItems(env.menuData ? env.menuData() : QVariantList())) {
        // A separator is added at the end and takes an index like any other entry. WordPress
        // entries and the one with value "-1" have their titles translated; other titles are shown
        // as they are.
        if (item.separator)
            m_source->insertSeparator(m_source->count());
        else
            m_source->addItem(item.wordpress || item.value == QLatin1String("-1") ? inspectorText(item.title) : item.title,
                              item.value);
    }
}

// Loads the list's values. The source menu is rebuilt before its index is set, and the navigation
// test comes last because it overrides the enabling done above it.
void ListPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    const int layout = selectionInteger(additional.value(QStringLiteral("layout")));
    m_layout->setEnabled(true);
    m_style->setEnabled(layout == 1);
    populateListDataMenu();
    m_refresh->hide();
    m_menuManager->setEnabled(false);
    const ElementsEnvironment &env = elementsEnvironment();
    // The state is worked out from the same items that filled the combo box, separators included,
    // so selectedIndex fits it directly.
    const ListSourceState state = listSourceState(selectionText(additional.value(QStringLiteral("source"))),
                                                  listSourceItems(env.menuData ? env.menuData() : QVariantList()));
    m_source->setEnabled(state.sourceEnabled);
    m_refresh->setEnabled(state.sourceEnabled);
    // The combo box holds the separator as an item of its own, as the menu does.
    m_source->setCurrentIndex(state.selectedIndex);
    m_refresh->setVisible(state.bound);
    m_menuManager->setEnabled(state.bound);
    m_count->setText(checkForEmptyObjValues(selectionText(additional.value(QStringLiteral("items")))));
    // An empty or unreadable text gives 0, which no accepted count can equal, so the first valid
    // number typed is sent.
    m_shownCount = m_count->text().toInt();
    // An edit left unapplied on the previous selection is dropped. setText() does not emit
    // textEdited, so the button stays hidden until the user types.
    m_countSet->hide();
    // The count of a bound list cannot be edited here, and setListCount() checks the same state
    // before sending.
    m_count->setEnabled(!state.bound);
    m_layout->selectSegmentWithTag(layout);
    m_style->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("style"))));
    m_spacing->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("spacing"))));
    // A navigation or dropdown list keeps its layout and style, whatever was enabled above.
    if (selectionFlag(additional.value(QStringLiteral("isNavigation"))) ||
        selectionFlag(additional.value(QStringLiteral("isDropdown")))) {
        m_layout->setEnabled(false);
        m_style->setEnabled(false);
    }
}

// --- the nav bar ---

NavBarPanel::NavBarPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("navBarObjView"));
    m_theme = presetPopup(QStringLiteral("navBarThemePopBtn"));
    m_theme->setObjectName(QStringLiteral("navBarThemePopBtn"));
    row(QStringLiteral("Theme"), m_theme);
    connect(m_theme, &QComboBox::activated, this, [this](int index) {
        // The theme is sent as the item's type, whereas the toggle's pop-ups below send the item's
        // value.
        const PresetMenu *menu = presetMenu(QStringLiteral("navBarThemePopBtn"));
        if (menu && index >= 0 && index < menu->items.size())
            send(EditorCall(QStringLiteral("setNavBarTheme")).text(menu->items.at(index).type));
    });
    int tag = 0;
    // Looping over the addresses of the members lets each box be stored while its title and name
    // are looked up by tag. The tag is also the component number sent: 0 for the logo, 1 for the
    // navigation, 2 for the additional content. Reordering the members would change what the calls
    // mean.
    for (QCheckBox **box : {&m_logo, &m_nav, &m_content}) {
        static const char *titles[] = {"Include Logo", "Include Navigation", "Include Additional Content"};
        static const char *names[] = {"includeLogoCheck", "includeNavCheck", "includeAdditionalContentCheck"};
        *box = check(QLatin1String(titles[tag]));
        (*box)->setObjectName(QLatin1String(names[tag]));
        row(QString(), *box);
        // The tag is captured by value, so each box keeps its own number although the variable
        // goes on counting.
        connect(*box, &QCheckBox::clicked, this, [this, tag](bool on) {
            send(EditorCall(QStringLiteral("toggleNavBarComponents")).integer(tag).integer(on ? 1 : 0));
        });
        ++tag;
    }
    m_hover = check(QStringLiteral("Open Menus On Hover"));
    m_hover->setObjectName(QStringLiteral("openMenusOnHoverCheck"));
    row(QString(), m_hover);
    // This call carries no on or off value, unlike those of the component boxes.
    connect(m_hover, &QCheckBox::clicked, this, [this] { send(EditorCall(QStringLiteral("toggleOpenMenuOnHover"))); });
}

void NavBarPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    // The stored value is only a flag, so the dark theme has to be the second item of the preset
    // menu and the light one the first.
    m_theme->setCurrentIndex(selectionFlag(additional.value(QStringLiteral("darkTheme"))) ? 1 : 0);
    m_logo->setChecked(selectionFlag(additional.value(QStringLiteral("logo"))));
    m_nav->setChecked(selectionFlag(additional.value(QStringLiteral("nav"))));
    m_content->setChecked(selectionFlag(additional.value(QStringLiteral("content"))));
    m_hover->setChecked(selectionFlag(additional.value(QStringLiteral("hoverOpen"))));
}

// --- the nav toggle ---

NavTogglePanel::NavTogglePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("navBarToggleObjView"));
    // The segments go from the widest screen to the narrowest, matching the lg, md and sm endings
    // of the classes.
    m_breakpoint = segments({QStringLiteral("Desktop"), QStringLiteral("Tablet"), QStringLiteral("Mobile")},
                            kBreakpointClasses);
    m_breakpoint->setObjectName(QStringLiteral("navSpecialBreakpoint"));
    row(QStringLiteral("Collapse Below"), m_breakpoint);
    connect(m_breakpoint, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("STMBP")).text(selectedClass(m_breakpoint))); });
    m_icon = presetPopup(QStringLiteral("navIconStyleBtn"));
    m_icon->setObjectName(QStringLiteral("navIconStyleBtn"));
    row(QStringLiteral("Symbol"), m_icon);
    // An invalid index still sends a call, with the empty string that presetValue() gives.
    connect(m_icon, &QComboBox::activated, this,
            [this](int index) { send(EditorCall(QStringLiteral("STMNS")).text(presetValue("navIconStyleBtn", index))); });
    m_menuStyle = presetPopup(QStringLiteral("navMenuStyleBtn"));
    m_menuStyle->setObjectName(QStringLiteral("navMenuStyleBtn"));
    row(QStringLiteral("Menu Style"), m_menuStyle);
    connect(m_menuStyle, &QComboBox::activated, this,
            [this](int index) { send(EditorCall(QStringLiteral("STMS")).text(presetValue("navMenuStyleBtn", index))); });
    m_colour = colourWell(QStringLiteral("stroke"), QString());
    m_colour->setObjectName(QStringLiteral("navIconColorWell"));
    row(QStringLiteral("Icon Colour"), m_colour);
    connect(m_colour, &colorPickerWell::action, this, [this](colorPickerWell *well) {
        send(EditorCall(QStringLiteral("setMenuIconColor")).text(well->cssValue()));
    });
}

void NavTogglePanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    m_breakpoint->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("breakPoint"))));
    const PresetMenu *icons = presetMenu(QStringLiteral("navIconStyleBtn"));
    // The selection stores the symbol as a number, so it is found by tag, although choosing one
    // sends its value. Without the menu, -1 leaves the pop-up with nothing selected.
    m_icon->setCurrentIndex(icons ? presetIndexForTag(*icons, selectionInteger(additional.value(QStringLiteral("iconStyle"))))
                                  : -1);
    // The stored number is used directly as the index, so the items of this preset menu must stay
    // in the order of the stored numbers.
    m_menuStyle->setCurrentIndex(selectionInteger(additional.value(QStringLiteral("menuStyle"))));
    const ElementsEnvironment &env = elementsEnvironment();
    // The colour shown is worked out from the style records for the element's automatic class, the
    // colour the selection reports and the active breakpoint.
    showColour(m_colour, navToggleIconColour(env.records(), selectionText(additional.value(QStringLiteral("auto-class"))),
                                             selectionText(additional.value(QStringLiteral("iconColor"))),
                                             env.breakpoint()));
}

} // namespace zunds
