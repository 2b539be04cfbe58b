/*
 * Puts a group of buttons in front of the tab bar, first the preview button and then one for each
 * entry of a static table of tool windows, and adds shortcut keys to the tool tips of two left
 * sidebar tabs. The table serves creation and later lookup alike, since a launch button is found
 * again by the object name it was given here. Window buttons act through the shared
 * ToolWindowOpeners, whose availability signal enables or disables them. Shortcut keys are read
 * once during wiring, so the main menu has to exist by then for them to appear.
 */
#include "app/ui/wiretoolbarbuttons.h"

#include "app/delegate/appdelegate.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/windowtogglebuttons.h"
#include "app/ui/mainappwindow.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/ui/wirepreview.h"
#include "controls/appicons.h"
#include "controls/ui/hoverbuttons.h"
#include "controls/ui/popoverbuttons.h"
#include "platform/preferences.h"

#include <QAction>
#include <QBoxLayout>

namespace zunds {

namespace {

struct ToolbarWindowButton
{
    // A reference, so an entry must name a string that lives as long as the table; a temporary
    // built from a literal would leave it dangling.
    const QString &id;
    const char *objectName;
    // Source text, marked for translation in the table and translated when the button is made.
    const char *title;
    const char *icon;
    const char *command; // the menu command whose key the tool tip names
    bool launchButton;   // on while its window shows
};

const QList<ToolbarWindowButton> &toolbarWindowButtons()
{
    // The order here is the order in the row. The Icon Manager entry has launchButton false, so
    // its button is not checkable and toolWindowLaunchButton() gives null for it.
    static const QList<ToolbarWindowButton> buttons = {
        {toolwindow::classManager, "classManagerWindowButton", QT_TRANSLATE_NOOP("Toolbar", "Class Manager"), "css3",
         "openClassManager", true},
        {toolwindow::assetManager, "assetManagerWindowButton", QT_TRANSLATE_NOOP("Toolbar", "Asset Manager"),
         "picture-o", "openAssetManager", true},
        {toolwindow::colorManager, "colorManagerWindowButton", QT_TRANSLATE_NOOP("Toolbar", "Colour Manager"),
         "paint-brush", "openColourManager", true},
        {toolwindow::iconManager, "iconManagerWindowButton", QT_TRANSLATE_NOOP("Toolbar", "Icon Manager"), "star",
         "openIconManager", false},
        {toolwindow::menuManager, "menuManagerWindowButton", QT_TRANSLATE_NOOP("Toolbar", "Menu Manager"), "bars",
         "openMenuManager", true},
        {toolwindow::notes, "notesWindowButton", QT_TRANSLATE_NOOP("Toolbar", "Project Notes"), "sticky-note",
         "openProjectNotes", true},
    };
    return buttons;
}

// "Class Manager (Ctrl+Alt+1)": the title with the key of its menu item,
// when it has one.
QString titleWithKey(const QString &title, const char *command)
{
    // With no menu, no action or an empty shortcut, the key stays empty and the bare title is
    // returned.
    MainMenu *menu = MainMenu::current();
    QAction *action = menu ? menu->actionForCommand(QLatin1String(command)) : nullptr;
    const QString key = action ? action->shortcut().toString(QKeySequence::NativeText) : QString();
    return key.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, key);
}

void addWindowButton(QBoxLayout &layout, const ToolbarWindowButton &entry)
{
    auto *button = new windowToggleButtons(layout.parentWidget());
    button->setObjectName(QLatin1String(entry.objectName));
    const QString title = QCoreApplication::translate("Toolbar", entry.title);
    button->setToolTip(titleWithKey(title, entry.command));
    button->setAccessibleName(title);
    button->setTemplateImage(appIconImage(QLatin1String(entry.icon), 32, Qt::black));
    button->setAutoRaise(true);
    button->setCheckable(entry.launchButton);
    layout.addWidget(button);
    // Copied so that the handlers own their values and do not refer back to the entry.
    const QString id = entry.id;
    const bool launch = entry.launchButton;
    QObject::connect(button, &QToolButton::clicked, button, [button, id, launch] {
        ToolWindowOpeners &openers = ToolWindowOpeners::instance();
        openers.toggleToolWindow(id);
        // Qt flips a checkable button before it emits clicked, so the state is set again from the
        // window itself: if a click checks the button but the window stays hidden, this unchecks
        // it.
        if (launch)
            button->setChecked(openers.isToolWindowVisible(id));
    });
    // A window not available (yet) leaves its button disabled.
    auto follow = [button, id] {
        button->setEnabled(ToolWindowOpeners::instance().toolWindowAvailable(id));
    };
    // The signal reports later changes only, so the first state is set by hand.
    follow();
    QObject::connect(&ToolWindowOpeners::instance(), &ToolWindowOpeners::availabilityChanged, button, follow);
}

void addPreviewButton(mainAppWindow &window, QBoxLayout &layout)
{
    auto *button = new previewControlBtn(layout.parentWidget());
    button->setObjectName(QStringLiteral("previewBtn"));
    button->setToolTip(titleWithKey(QObject::tr("Preview Mode"), "togglePreviewMode"));
    button->setAccessibleName(QObject::tr("Preview Mode"));
    button->setIcon(QIcon(QPixmap::fromImage(appIconImage(QStringLiteral("play"), 32, Qt::black))));
    button->setFlat(true);
    layout.addWidget(button);
    // Set on the class, not on this button. It captures no window, so it does not depend on this
    // one staying open; without an AppDelegate the browser list is empty.
    previewControlBtn::setBrowserProvider([] {
        AppDelegate *delegate = AppDelegate::instance();
        return delegate ? delegate->installedBrowsers() : QList<InstalledBrowser>();
    });
    mainAppWindow *w = &window;
    // A click opens the preview mode, or previews in the browser when the
    // preferences say so.
    QObject::connect(button, &QPushButton::clicked, button, [w] {
        // Fetched at each click, so the controller need not exist when the button is made; without
        // one the click does nothing.
        PreviewController *preview = PreviewController::of(*w);
        if (!preview)
            return;
        // Read at each click, so a changed preference applies without wiring the button again.
        if (Preferences().stringValue(QStringLiteral("previewBtnAction")) == QLatin1String("1"))
            preview->previewInBrowserExternalTrigger();
        else
            preview->togglePreviewMode();
    });
    // A browser chosen by ID is used whatever previewBtnAction says.
    QObject::connect(button, &previewControlBtn::previewInBrowser, button, [w](const QString &browserID) {
        if (PreviewController *preview = PreviewController::of(*w))
            preview->previewInBrowser(browserID);
    });
}

// The row that holds the tab bar (the project button, the tabs).
QBoxLayout *tabBarRow(mainAppWindow &window)
{
    QWidget *bar = window.tabBar();
    QWidget *row = bar ? bar->parentWidget() : nullptr;
    QLayout *outer = row ? row->layout() : nullptr;
    // Searches only the layouts directly inside the outer one. An item that is a plain widget has
    // no layout and is passed over: with a widget at 0 and a box layout holding the bar at 1, the
    // second is returned. A bar placed directly in the outer layout gives null.
    for (int i = 0; outer && i < outer->count(); ++i)
        if (auto *inner = qobject_cast<QBoxLayout *>(outer->itemAt(i)->layout()); inner && inner->indexOf(bar) >= 0)
            return inner;
    return nullptr;
}

} // namespace

void wireToolbarButtons(mainAppWindow &window)
{
    // Between the project button and the tabs: the group at the row's right
    // end (canvas settings, zoom) keeps its width.
    if (QBoxLayout *row = tabBarRow(window)) {
        auto *group = new QWidget(window.tabBar()->parentWidget());
        group->setObjectName(QStringLiteral("toolWindowButtons"));
        auto *layout = new QHBoxLayout(group);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(2);
        addPreviewButton(window, *layout);
        for (const ToolbarWindowButton &entry : toolbarWindowButtons())
            addWindowButton(*layout, entry);
        // Inserting at the bar's own index pushes the bar along: a bar at 1 moves to 2 and the
        // group takes 1.
        row->insertWidget(row->indexOf(window.tabBar()), group);
    }
    if (SidebarPanel *left = window.shell() ? window.shell()->leftSidebar() : nullptr) {
        if (QWidget *layers = left->tabButton(QStringLiteral("layers")))
            layers->setToolTip(titleWithKey(QObject::tr("Layer Navigator"), "toggleLayerTree"));
        if (QWidget *pages = left->tabButton(QStringLiteral("pages")))
            pages->setToolTip(titleWithKey(QObject::tr("Page Navigator"), "togglePageNavigator"));
    }
}

QAbstractButton *toolWindowLaunchButton(mainAppWindow &window, const QString &toolWindowID)
{
    // Null also results when the group was never built, because wiring found no row for the tab
    // bar.
    for (const ToolbarWindowButton &entry : toolbarWindowButtons())
        if (entry.id == toolWindowID && entry.launchButton)
            return window.findChild<QAbstractButton *>(QLatin1String(entry.objectName));
    return nullptr;
}

} // namespace zunds
