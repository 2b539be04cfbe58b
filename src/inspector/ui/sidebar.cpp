// The inspector sidebar: building its views and drawing the model's fill.
#include "inspector/ui/sidebar.h"
#include "inspector/ui/sidebarlabelsetup.h"
#include "inspector/ui/sidebarlanguage.h"

#include "assets/ui/videodropview.h"

#include "canvas/notificationbus.h"
#include "controls/controlimages.h"
#include "controls/controltheme.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/popoverbuttons.h"
#include "inspector/editorcall.h"
#include "inspector/fieldediting.h"
#include "inspector/inspectorlog.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarlabels.h"
#include "inspector/sidebartables.h"
#include "inspector/panels/ui/elementspanel.h"
#include "inspector/panels/ui/elementslistpanels.h"
#include "inspector/panels/ui/inspectorpanel.h"
#include "inspector/ui/classtokenfield.h"
#include "inspector/ui/sidebarpreviewview.h"
#include "inspector/ui/sidebarviews.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zunds {

namespace {

// How long a section takes to open or close.
constexpr int kSectionMotionMs = 180;

// The title label is given rich text, so markup characters in a name have to be turned into plain
// ones.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// The order matters. The tabs and sections are built into m_content, the preview views and the
// device button are then handed to panels that must exist by that time, and the first layOut comes
// last because it measures all of them.
sidebar::sidebar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTopControls();
    layout->addWidget(m_top);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sidebarScrollView"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layOut sizes the content widget itself, so the scroll area must not stretch it.
    m_scroll->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("mainOptionsView"));
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    buildTabsAndSections();
    buildPreviewViews();
    buildDeviceMenu();

    // This page is kept out of the layout. It lies over the whole sidebar, with resizeEvent giving
    // it its size and its filled background hiding the controls beneath.
    m_noSelection = new QWidget(this);
    m_noSelection->setObjectName(QStringLiteral("noSelectionView"));
    m_noSelection->setAutoFillBackground(true);
    auto *none = new QVBoxLayout(m_noSelection);
    none->addStretch(1);
    auto *noSelect = new sidebarTitle(inspectorText(QStringLiteral("Nothing Selected")), true, m_noSelection);
    noSelect->setObjectName(QStringLiteral("noSelectLabel"));
    noSelect->setAlignment(Qt::AlignCenter);
    QFont big = noSelect->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setWeight(QFont::DemiBold);
    noSelect->setFont(big);
    auto *sub = new sidebarTitle(inspectorText(QStringLiteral("Select an element to format")), false, m_noSelection);
    sub->setObjectName(QStringLiteral("noSelectSubLabel"));
    sub->setAlignment(Qt::AlignCenter);
    none->addWidget(noSelect);
    none->addWidget(sub);
    // With 1 part of stretch above and 2 below, the text sits about a third of the way down: 300
    // free points split into 100 and 200.
    none->addStretch(2);
    m_noSelection->raise();

    observeNotifications();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &sidebar::setSidebarTheme);
    setSidebarTheme();
    layOut();
}

sidebar::~sidebar() = default;

QList<SidebarPreviewView *> sidebar::previewViews() const
{
    return {m_iconWebView, m_vidSnippetWebView, m_vidBGWebView, m_lightBoxVidWebView};
}

int sidebar::scrollPosition() const
{
    return m_scroll->verticalScrollBar()->value();
}

// Creates one page per row of the tab table and one view per row of the section table, then the
// panels inside them. Both maps must be full before buildPanels, which looks its places up there.
void sidebar::buildTabsAndSections()
{
    m_tabs = new QStackedWidget(m_content);
    m_tabs->setObjectName(QStringLiteral("objOptionsTabView"));
    for (const PanelTab &tab : panelTabs()) {
        auto *item = new sideBarOptionTabs(tab.id, tab.title, tab.heights, m_tabs);
        m_tabItems.insert(tab.id, item);
        m_tabs->addWidget(item);
        // Rows shown, hidden or grown after a fill (a preview coming in)
        // give the tab a new height.
        item->installEventFilter(this);
    }
    // Tab "0" is also what layOut falls back to while the model names no tab.
    m_tabs->setCurrentWidget(m_tabItems.value(QStringLiteral("0")));

    for (const SectionRow &row : sidebarSections()) {
        auto *view = new collapseSectionView(row, m_content);
        m_sections.insert(row.section, view);
        if (sidebarCollapseBtn *button = view->minimizeBtn()) {
            // The two signals do different jobs: the first marks the section so that its height
            // change is animated, the second refills the sidebar, which applies the new height.
            connect(button, &sidebarCollapseBtn::toggleSectionCollapse, this, &sidebar::toggleSectionCollapse);
            connect(button, &sidebarCollapseBtn::setSidebarData, this, qOverload<>(&sidebar::setSidebarData));
        }
    }
    buildPanels();
    // The controls' fixed titles first; some languages then word a few
    // labels shorter and set them smaller.
    applySidebarTexts(this);
    applyLanguageAdjustments(*this, adjustmentLanguage(QLocale().name()));
    // The alignment segments show the element's alignment.
    m_alignSeg = new appSegmentedControl(m_sections.value(SidebarSection::Alignment)->body());
    m_alignSeg->setObjectName(QStringLiteral("alignSeg"));
    m_alignSeg->setSegmentCount(3);
    const char *icons[] = {"align-left", "align-center", "align-right"};
    const char *tips[] = {"Left", "Center", "Right"};
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        // Tags count from 1 while segment indexes count from 0, so the centre segment is index 1
        // with tag 2. The choice is reported by tag, but apply disables a segment by index.
        m_alignSeg->setTag(i, i + 1);
        m_alignSeg->setSegmentToolTip(i, inspectorText(QString::fromLatin1(tips[i])));
        names << QString::fromLatin1(icons[i]);
    }
    m_alignSeg->setIconNames(names);
    m_alignSeg->setFixedHeight(22);
    // Shows the element's alignment; the window's alignment setter answers a choice.
    connect(m_alignSeg, &appSegmentedControl::activated, this,
            [this] { emit alignmentChosen(m_alignSeg->selectedTag()); });
    m_sections.value(SidebarSection::Alignment)->body()->layout()->addWidget(m_alignSeg);
}

// Each view is created inside the tab or section it belongs to. The tabs and sections must
// therefore exist already, and so must the panels, which handToTabPanels offers the views to.
void sidebar::buildPreviewViews()
{
    const QStringList debugOnly{QStringLiteral("debug")};
    m_iconWebView = new SidebarPreviewView(QStringLiteral("iconFontThumb.html"),
                                           {QStringLiteral("selectIcon"), QStringLiteral("debug")}, QString(),
                                           m_tabItems.value(QStringLiteral("9")));
    m_iconWebView->setObjectName(QStringLiteral("iconWebView"));
    m_vidSnippetWebView = new videoPlayerWebView(QStringLiteral("vidThumb.html"), debugOnly, QStringLiteral("7"),
                                                 m_tabItems.value(QStringLiteral("14")));
    m_vidSnippetWebView->setObjectName(QStringLiteral("vidSnippetWebView"));
    m_vidBGWebView = new videoPlayerWebView(QStringLiteral("vidThumb.html"), debugOnly, QStringLiteral("3"),
                                            m_tabItems.value(QStringLiteral("1")));
    m_vidBGWebView->setObjectName(QStringLiteral("vidBGWebView"));
    m_lightBoxVidWebView = new videoPlayerWebView(QStringLiteral("vidThumb.html"), debugOnly, QStringLiteral("8"),
                                                  m_sections.value(SidebarSection::Interactions)->body());
    m_lightBoxVidWebView->setObjectName(QStringLiteral("interactionLightBoxVidWebView"));
    // The panels that show them place them; until then they stay hidden.
    handToTabPanels(QStringLiteral("14"), m_vidSnippetWebView);
    handToTabPanels(QStringLiteral("9"), m_iconWebView);
    for (SidebarPreviewView *view : previewViews()) {
        view->hide();
        // setSidebarTheme skips a view whose page isn't loaded, so it runs again when a page
        // becomes ready.
        connect(view, &SidebarPreviewView::pageReady, this, &sidebar::setSidebarTheme);
    }
    connect(m_iconWebView, &SidebarPreviewView::messageReceived, this, [](const QString &name, const QVariant &) {
        if (name == QLatin1String("selectIcon"))
            NotificationBus::instance().post(QStringLiteral("openIconManager"));
    });
}

void sidebar::buildDeviceMenu()
{
    // The device panel's frame menu: the groups with their styles.
    m_deviceMenu = new QMenu(this);
    m_deviceMenu->setObjectName(QStringLiteral("deviceTypeMenu"));
    // A disabled entry serves as the menu's heading.
    QAction *title = m_deviceMenu->addAction(inspectorText(QStringLiteral("Select Device")));
    title->setEnabled(false);
    for (const DeviceGroup &group : zunds::deviceMenu()) {
        QMenu *sub = m_deviceMenu->addMenu(group.title);
        const QImage symbol = controlImage(group.symbol);
        // A group without a picture still gets its submenu, just without an icon.
        if (!symbol.isNull())
            sub->setIcon(QIcon(QPixmap::fromImage(symbol)));
        sub->menuAction()->setToolTip(group.description);
        for (const DeviceStyle &style : group.styles) {
            QAction *action = sub->addAction(style.title);
            action->setProperty("itemClassName", style.cssClass);
            // The class name is captured by value, so the action doesn't depend on the table row
            // it came from.
            connect(action, &QAction::triggered, this, [this, cls = style.cssClass] {
                send(EditorCall(QStringLiteral("setDeviceType")).text(cls).script());
            });
        }
    }
    sideBarOptionTabs *device = m_tabItems.value(QStringLiteral("15"));
    auto *button = new QToolButton(device);
    button->setObjectName(QStringLiteral("deviceTypeBtn"));
    button->setText(inspectorText(QStringLiteral("Select Device")));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(m_deviceMenu);
    device->layout()->addWidget(button);
    // These heights count as long as the tab has no panel. Once it has one, layOut goes by the
    // measured rows, and a custom height from the model can only make the tab taller.
    device->heights.tabHeight = device->heights.full = 84;
    // The button is placed in the tab first and then offered to the panels registered there, which
    // can take it over.
    handToTabPanels(QStringLiteral("15"), button);
}

// Offers the widget to the panels placed on this tab. It works from m_panels, so it does nothing
// before buildPanels has run or when no panel is registered for the tab.
void sidebar::handToTabPanels(const QString &tab, QWidget *widget)
{
    for (const PlacedPanel &placed : std::as_const(m_panels))
        if (placed.place.tab == tab)
            placed.panel->useSidebarWidget(widget);
}

// Connects the rows of the observer table to the actions below by notification name. An action
// listed here without a row in that table is never called, so a new notification needs both.
void sidebar::observeNotifications()
{
    NotificationBus &bus = NotificationBus::instance();
    const QHash<QString, std::function<void(const QVariant &)>> actions = {
        {QStringLiteral("clearSidebarField"), [this](const QVariant &v) { clearSidebarField(v.toString()); }},
        {QStringLiteral("selectSideBarField"), [this](const QVariant &v) { selectSidebarField(v.toString()); }},
        {QStringLiteral("removeClassViaTokenField"), [this](const QVariant &v) { removeClassToken(v.toStringList()); }},
        {QStringLiteral("addFreehandClassToken"), [this](const QVariant &v) { addFreehandClassToken(v.toString()); }},
        {QStringLiteral("classFieldBecameFirstResponder"),
         [this](const QVariant &) {
             // Taking the focus asks for suggestions with an empty input, along with the classes
             // the element has now.
             NotificationBus::instance().post(
                 QStringLiteral("refreshClassAutoComplete"),
                 QVariantMap{{QStringLiteral("input"), QString()},
                             {QStringLiteral("classes"), m_model.tokens().lastKeys()}});
         }},
        {QStringLiteral("iconWebfontsLoaded"),
         [this](const QVariant &) { loadIconSets(m_host.iconStyleSheets ? m_host.iconStyleSheets() : QStringList()); }},
        {QStringLiteral("changeAppColour"), [this](const QVariant &) { setSidebarTheme(); }},
        {QStringLiteral("sidebarEnableMenuManagerBtn"),
         [this](const QVariant &) {
             // The panel is looked up when the notification arrives, and without one nothing
             // happens.
             if (auto *list = findChild<ListPanel *>())
                 list->enableMenuManagerBtn();
         }},
        {QStringLiteral("updateFieldValue"),
         [this](const QVariant &v) {
             // The image panel's size fields show what the canvas measured.
             const auto size = imageSizeFromFieldValue(v.toString());
             // A value that can't be read as a size leaves both fields as they are.
             if (!size)
                 return;
             const std::pair<const char *, QString> fields[] = {{"imageWidthField", size->width},
                                                                {"imageHeightField", size->height}};
             for (const auto &[name, text] : fields)
                 if (auto *field = findChild<QLineEdit *>(QString::fromLatin1(name))) {
                     // Signals are blocked so that showing a measured size isn't mistaken for an
                     // edit of the field.
                     const QSignalBlocker blocker(field);
                     field->setText(text);
                 }
         }},
    };
    // Every notification of the table is observed; those whose panel is not
    // built yet are noted in the log.
    for (const ObserverRow &row : sidebarObservers()) {
        const auto action = actions.value(row.notification);
        // The action is copied into the observer because the map is gone when this method returns.
        // A row with no action gives an empty function, which ends in the log line.
        bus.addObserver(row.notification, this, [action, row](const QVariant &object) {
            if (action)
                action(object);
            else
                qCDebug(lcInspector).noquote() << "No panel for" << row.notification << "->" << row.action;
        });
    }
}

// Takes a new selection into the model and then redraws from the model, so the model has to be
// updated before apply.
void sidebar::setSidebarData(const QVariantMap &selection)
{
    // The page reports the selection again after every change: a refill of
    // the same element keeps the user's place, the keyboard where it was and
    // the sidebar scrolled where it was.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // Focus outside the sidebar is none of its business and is not restored. The guarded pointer
    // covers a widget that is deleted during the fill.
    if (focused && !isAncestorOf(focused))
        focused.clear();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_filling = true;
    m_model.setSidebarData(selection);
    apply();
    m_filling = false;
    if (!m_model.noSelection() && !m_model.tabChanged()) {
        // Focus goes back only if the fill took it away and the widget can still accept it.
        if (focused && QApplication::focusWidget() != focused && focused->isVisible() && focused->isEnabled())
            focused->setFocus(Qt::OtherFocusReason);
        // Set after apply, because the layout there can change the content height and with it the
        // range of the scroll bar.
        m_scroll->verticalScrollBar()->setValue(scrolled);
    }
    emit sidebarFilled();
}

// Draws the stored selection again, for when the sidebar's own state has changed, as with a
// section being opened or closed.
void sidebar::setSidebarData()
{
    setSidebarData(m_model.selection());
}

// Without a selection the covering page comes to the front and the rest is left as it was.
// Otherwise the panels are filled before layOut, which measures the rows the fill has shown or
// hidden.
void sidebar::apply()
{
    if (m_model.noSelection()) {
        m_noSelection->show();
        m_noSelection->raise();
        return;
    }
    m_noSelection->hide();
    if (m_model.tabChanged()) {
        // A tab name without a page keeps the current page in place.
        if (sideBarOptionTabs *tab = m_tabItems.value(m_model.tab()))
            m_tabs->setCurrentWidget(tab);
        m_scroll->verticalScrollBar()->setValue(0);
    }
    applyTopControls();
    applyTokens();
    m_alignSeg->selectSegmentWithTag(m_model.alignmentTag());
    for (int i = 0; i < m_alignSeg->segmentCount(); ++i)
        m_alignSeg->setEnabledSegment(i, i != m_model.disabledAlignmentSegment());
    for (collapseSectionView *view : std::as_const(m_sections))
        if (view->minimizeBtn())
            view->minimizeBtn()->setOptionType(view->minimizeBtn()->optionType());
    m_sections.value(SidebarSection::Animation)->setHasValues(m_model.animation().hasValues);
    fillPanels();
    layOut();
}

// Creates a panel for each registration whose section or tab exists and passes over the others.
// The registered model fills are handed to the model first, and the scripts of the panels all
// leave through send.
void sidebar::buildPanels()
{
    for (const auto &registerFills : inspectorPanelRegistrations().modelFills())
        registerFills(m_model);
    for (const PanelRegistration &row : inspectorPanelRegistrations().registrations()) {
        InspectorPanel *panel = nullptr;
        if (row.place.isSection()) {
            collapseSectionView *view = m_sections.value(row.place.section);
            if (!view)
                continue;
            panel = row.make(view->body());
            view->setPanel(panel);
        } else {
            sideBarOptionTabs *item = m_tabItems.value(row.place.tab);
            if (!item)
                continue;
            panel = row.make(item);
            item->setPanel(panel);
        }
        connect(panel, &InspectorPanel::sendScript, this, &sidebar::send);
        m_panels.append({row.place, panel});
    }
}

// Fills just the panels that can be seen: those on the current tab and those in sections the model
// doesn't hide. Other panels keep their old contents until a later fill shows them.
void sidebar::fillPanels()
{
    const QVariantMap selection = m_model.selection();
    for (const PlacedPanel &placed : std::as_const(m_panels)) {
        const bool shown = placed.place.isSection()
                               ? !m_model.isHidden(placed.place.section)
                               : placed.place.tab == m_model.tab();
        if (shown)
            placed.panel->fill(selection);
    }
    // A font icon's glyph classes show in the icon preview.
    if (m_model.tab() == QLatin1String("9"))
        setWebViewIcon(selectionText(selection.value(QStringLiteral("additional")).toMap().value(QStringLiteral("icon"))));
}

// Also runs on a change of appearance, so it has to be repeatable with the same model.
void sidebar::applyTopControls()
{
    // Only a title that names a type is translated; a name given to the element is shown as it is.
    // Both are escaped.
    QString title = escaped(m_model.titleIsType() ? inspectorText(m_model.title()) : m_model.title());
    if (!m_model.titleSuffix().isEmpty()) {
        const QString colour = appDarkMode() ? QStringLiteral("rgba(255,255,255,0.5)") : QStringLiteral("rgba(0,0,0,0.5)");
        title += QStringLiteral("<span style=\"font-size:10pt;color:%1\">%2</span>")
                     .arg(colour, escaped(m_model.titleSuffix()));
    }
    m_title->setText(title);
    // An id being typed survives a refill: the text is left alone while the field has the focus
    // and holds an edit. If either is missing, the model's text replaces it and the edit mark is
    // cleared.
    if (!m_idField->hasFocus() || !m_idEdited) {
        m_idField->setText(m_model.idText());
        m_idEdited = false;
    }
    m_idField->setEnabled(m_model.idEnabled());
    m_clearID->setVisible(m_model.clearIDVisible());
    const bool disabled = m_model.topControlsDisabled();
    m_classField->setEnabled(!disabled);
    for (QToolButton *button : std::as_const(m_visibility))
        button->setEnabled(!disabled);
    m_visibilityContainer->setVisible(m_model.visibilityShown());
    // The model has to supply at least as many flags as there are buttons.
    for (int i = 0; i < m_visibility.size(); ++i)
        m_visibility.at(i)->setChecked(m_model.visibilityFlags().at(size_t(i)));
    m_classContainer->setFixedHeight(m_model.classAreaHeight());
    m_related->setVisible(m_model.relatedVisible());
    m_help->setVisible(m_model.helpVisible());
    m_editFesk->setVisible(m_model.editComponentVisible());
    m_delete->setVisible(m_model.deleteVisible());
}

// Computes the height of the tab and of each section, lets layOutSidebar stack them, and places
// the views by hand. It runs again for each step of a section's movement, so it must not change
// the model.
void sidebar::layOut()
{
    // A movement starting inside a layout reports its first value at once.
    if (m_layingOut)
        return;
    const QScopedValueRollback<bool> layingOut(m_layingOut, true);
    const int width = m_scroll->viewport()->width();
    const QString tabID = m_model.tab().isEmpty() ? QStringLiteral("0") : m_model.tab();
    sideBarOptionTabs *tab = m_tabItems.value(tabID);
    TabHeights heights = tab ? tab->heights : TabHeights{};
    heights.custom = m_model.tabHeightCustom(tabID);
    int tabHeight = upperOptionHeight(heights, m_model.tabHeightVariant());
    // A panel's tab is as tall as its rows as the fill left them: the rows a
    // height variant stands for are the ones shown, measured at the font and
    // width the sidebar has now. A height a panel sets for itself is kept
    // where its rows need less.
    if (tab && tab->hasPanel()) {
        const int rows = tabRowsHeight(*tab, width);
        // If the table's height comes to 120 and the rows need 90, the tab is 120 with a custom
        // height and 90 without. Rows that need 150 get 150 either way.
        tabHeight = heights.custom > 0 ? std::max(tabHeight, rows) : rows;
    }
    QList<SectionBox> boxes;
    for (const SectionRow &row : sidebarSections()) {
        const bool visible = !m_model.noSelection() && !m_model.isHidden(row.section);
        // m_sections was filled from the same table, so each row has its view. Hidden sections get
        // a box as well, which lets the loop below hide them.
        collapseSectionView *view = m_sections.value(row.section);
        int height = m_model.currentSectionHeight(row.section);
        // The model's height only tells open from collapsed here; an open section takes the height
        // its contents ask for.
        if (height > kCollapsedSectionHeight)
            height = view->expandedHeight();
        // Hidden sections skip shownSectionHeight, which could start a movement for them.
        boxes << SectionBox{row.section, visible, visible ? shownSectionHeight(view, height) : height};
    }
    const SidebarLayout layout = layOutSidebar(tabHeight, !m_model.noSelection(), boxes);
    m_tabs->setGeometry(0, layout.tabTop, width, tabHeight);
    m_tabs->setVisible(tabHeight > 0);
    for (const SectionBox &box : std::as_const(boxes)) {
        collapseSectionView *view = m_sections.value(box.section);
        view->setVisible(box.visible);
        if (box.visible)
            view->setGeometry(0, layout.sectionTop.value(box.section), width, box.height);
    }
    // The scroll range follows from this size, since the scroll area doesn't resize its content.
    m_content->resize(width, layout.contentHeight);
}

// Measures the rows at the given width, as wrapped rows get taller when it shrinks. Activating the
// layout first brings in changes that are still pending, such as rows the fill has just hidden.
int sidebar::tabRowsHeight(QWidget &tab, int width)
{
    QLayout *layout = tab.layout();
    if (!layout)
        return tab.sizeHint().height();
    layout->activate();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

// Returns the height to draw now, which differs from the target while a section moves. A section
// going from 30 to 200 is given 30 at first, then the animation's current value on each layOut,
// and 200 once it has finished.
int sidebar::shownSectionHeight(collapseSectionView *view, int target)
{
    const SidebarSection section = view->section();
    QVariantAnimation *motion = m_sectionMotion.value(section);
    if (motion && motion->state() == QAbstractAnimation::Running) {
        // A target that changes on the way redirects the running movement instead of starting a
        // second one.
        if (motion->endValue().toInt() != target)
            motion->setEndValue(target);
        return motion->currentValue().toInt();
    }
    // Taking the mark out comes first in the test, so one toggle gives at most one movement and a
    // mark isn't left over for a later fill. Height changes without a toggle are applied at once.
    if (!m_toggledSections.remove(section) || view->height() == target || !view->isVisible())
        return target;
    motion = new QVariantAnimation(view);
    motion->setDuration(kSectionMotionMs);
    motion->setEasingCurve(QEasingCurve::OutCubic);
    motion->setStartValue(view->height());
    motion->setEndValue(target);
    // Stored before the start, so that each layOut the movement sets off finds it.
    m_sectionMotion.insert(section, motion);
    connect(motion, &QVariantAnimation::valueChanged, this, [this] { layOut(); });
    connect(motion, &QVariantAnimation::finished, this, [this, motion, section] {
        // Removed before the last layOut, which then returns the plain target height.
        m_sectionMotion.remove(section);
        motion->setParent(nullptr);
        // Deletion is deferred because the animation is still emitting its signal.
        motion->deleteLater();
        layOut();
    });
    motion->start();
    return view->height();
}

void sidebar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Rows take the new font first; lay out once they have.
    if (event->type() == QEvent::FontChange)
        QTimer::singleShot(0, this, &sidebar::layOut);
}

// Takes no height: layOut works it out again from the model and the rows.
void sidebar::setTabHeight()
{
    layOut();
}

// A panel set here isn't recorded in m_panels, so fillPanels doesn't fill it and whoever sets it
// must.
void sidebar::setTabPanel(const QString &tab, QWidget *panel)
{
    if (sideBarOptionTabs *item = m_tabItems.value(tab))
        item->setPanel(panel);
    layOut();
}

// Unlike setTabPanel this doesn't lay out, so the section's new height shows with the next layOut.
// The panel isn't recorded in m_panels either.
void sidebar::setSectionPanel(SidebarSection section, QWidget *panel)
{
    if (collapseSectionView *view = m_sections.value(section))
        view->setPanel(panel);
}

// The well becomes a child of the colour section's body, which deletes it along with itself. A
// null well is ignored.
void sidebar::setColourWell(QWidget *well)
{
    collapseSectionView *colour = m_sections.value(SidebarSection::Colour);
    if (!well || !colour)
        return;
    m_colourWell = well;
    well->setObjectName(QStringLiteral("globalColorWell"));
    well->setParent(colour->body());
    well->setFixedHeight(24);
    colour->body()->layout()->addWidget(well);
}

// The way out for scripts from the panels and the device menu. An empty script, or a host without
// executeJS, drops the call.
void sidebar::send(const QString &script)
{
    if (!script.isEmpty() && m_host.executeJS)
        m_host.executeJS(script);
}

// Leaves a mark that shownSectionHeight uses up, which is how a toggle is told from a height that
// changed because of a fill.
void sidebar::toggleSectionCollapse(sidebarCollapseBtn *sender)
{
    // The button stores the flipped flag itself and then asks for a refill,
    // which lays the sections out again and moves this one to its new height.
    if (auto *view = sender ? qobject_cast<collapseSectionView *>(sender->parentView.data()) : nullptr)
        m_toggledSections.insert(view->section());
}

// Brings everything that holds a colour or picture of its own up to date with the appearance. It
// also runs whenever a preview page becomes ready.
void sidebar::setSidebarTheme()
{
    const QString theme = appDarkMode() ? QStringLiteral("dark") : QStringLiteral("light");
    for (SidebarPreviewView *view : previewViews())
        if (view && view->pageLoaded())
            view->executeJS(EditorCall(QStringLiteral("setPreviewTheme")).text(theme).script());
    QPalette p = m_noSelection ? m_noSelection->palette() : palette();
    p.setColor(QPalette::Window, appDarkMode() ? QColor(40, 40, 42) : QColor(246, 246, 246));
    if (m_noSelection)
        m_noSelection->setPalette(p);
    // The preset pictures (navigation symbols, check-box styles) follow the appearance.
    for (QComboBox *popup : findChildren<QComboBox *>())
        showPresetPictures(popup);
    // The colour of the title's suffix is written into its HTML, so the title has to be built
    // again. With nothing selected there is no title to rebuild.
    if (!m_model.noSelection())
        applyTopControls();
}

void sidebar::loadIconSets(const QStringList &styleSheetURLs)
{
    for (const QString &url : styleSheetURLs)
        m_iconWebView->executeJS(EditorCall(QStringLiteral("addStyleSheet")).text(url).script());
}

void sidebar::setWebViewIcon(const QString &iconClasses)
{
    m_iconWebView->executeJS(EditorCall(QStringLiteral("setIconGlyph")).text(iconClasses).script());
}

// Asks globalWellColour whether the changed swatch affects the well. If it gives no colour, the
// host is called with an empty id and colour; host functions that aren't set count as empty
// values.
void sidebar::updateGlobalColour(const QString &swatchID)
{
    const QString active = m_host.activeSwatchID ? m_host.activeSwatchID() : QString();
    const auto colour =
        globalWellColour(swatchID, active, m_host.swatches ? m_host.swatches() : QMap<QString, QString>());
    if (m_host.showWellColour)
        m_host.showWellColour(colour ? active : QString(), colour.value_or(QString()));
}

// Passes the active swatch as the changed one, which updates the well without a real change.
void sidebar::refreshGlobalWellName()
{
    updateGlobalColour(m_host.activeSwatchID ? m_host.activeSwatchID() : QString());
}

void sidebar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The covering page isn't in the layout, so it has to follow the sidebar's size here.
    m_noSelection->setGeometry(rect());
}

// Watches the viewport and the tab pages. Layout requests matter for the page in front alone,
// since the tab area takes its height from the current tab.
bool sidebar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layOut();
    if (event->type() == QEvent::LayoutRequest && watched == m_tabs->currentWidget() && !m_layOutQueued) {
        // A fill can raise many layout requests in a row; the flag merges them into one layOut on
        // the next turn of the event loop.
        m_layOutQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the layout, so a request raised by it can be queued again.
            m_layOutQueued = false;
            layOut();
        });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
