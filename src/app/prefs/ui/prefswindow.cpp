/*
 * Builds the settings window and ties its controls to stored preferences. The constructor creates
 * the tab pages through the build functions, which read the preferences once to fill the controls
 * and then connect handlers that write a change back at once, so there is no OK or Cancel step.
 * Checkboxes share one path, from addSwitch to switchAction, which stores the value before it
 * tells the rest of the program. setPrefTab sizes the window when the front tab or the font
 * changes. The build functions need m_delegate and m_prefs, which are bound before the constructor
 * body runs.
 */
#include "app/prefs/ui/prefswindow.h"

#include "app/shell/toolwindowopeners.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/fixedlists.h"
#include "app/help/helpsites.h"
#include "app/prefs/prefskeys.h"
#include "controls/ui/appstyle.h"
#include "canvas/notificationbus.h"
#include "platform/browsers.h"
#include "platform/preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zunds {

namespace {
const QString kOwnEditor = QString::fromLatin1(kOwnBundleIdentifier);

// Takes the part of the default locale's name before the underscore, so de_AT becomes de. The
// result must match a code in interfaceLanguageChoices for the language box to find it.
QString currentLanguageCode()
{
    return QLocale().name().section(QLatin1Char('_'), 0, 0);
}

// Selects the item whose data equals value; leaves the selection otherwise.
void selectData(QComboBox *box, const QVariant &value)
{
    // findData gives -1 when no item carries the value. Passing that to setCurrentIndex would
    // leave the box blank, so an unknown stored value keeps the present item instead.
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}
} // namespace

PrefsWindow::PrefsWindow(AppDelegate &delegate, QWidget *parent)
    : QWidget(parent), m_delegate(delegate), m_prefs(delegate.prefs())
{
    setObjectName(QStringLiteral("userPrefs"));
    setWindowTitle(tr("Settings"));
    // The tool flag makes this a window of its own even when a parent is given; without a window
    // flag it would be drawn inside the parent.
    setWindowFlag(Qt::Tool, true);
    auto *layout = new QVBoxLayout(this);
    // Each tab sets the window's height itself, even below what the tallest
    // tab's layout would ask for.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("prefsTabView"));
    // The order of these calls fixes the tab numbers. helpUrl and prefsWindowHeightForTab both go
    // by them, with Backup as 6, so a tab inserted or moved here means changing those two as well.
    m_tabs->addTab(buildGeneralTab(), tr("General"));
    m_tabs->addTab(buildInterfaceTab(), tr("Interface"));
    m_tabs->addTab(buildPreviewTab(), tr("Preview"));
    m_tabs->addTab(buildFeedbackTab(), tr("Feedback"));
    m_tabs->addTab(buildCodeTab(), tr("Code"));
    m_tabs->addTab(buildAITab(), tr("AI"));
    m_tabs->addTab(buildBackupTab(), tr("Backup"));
    layout->addWidget(m_tabs);
    // Help for the tab in front: the backup article on Backup, the preview
    // troubleshooting article elsewhere.
    auto *help = new QToolButton(m_tabs);
    help->setObjectName(QStringLiteral("prefsHelpBtn"));
    setAppIcon(help, QStringLiteral("question-circle"), tr("Help"));
    help->setToolTip(tr("Help"));
    help->setAutoRaise(true);
    connect(help, &QToolButton::clicked, this, &PrefsWindow::openHelpURL);
    m_tabs->setCornerWidget(help, Qt::TopRightCorner);
    // Connected after the pages are in, because adding the first tab already makes index 0
    // current. The setPrefTab(0) call below therefore does the first sizing directly, as no
    // further signal would come for tab 0.
    connect(m_tabs, &QTabWidget::currentChanged, this, &PrefsWindow::setPrefTab);
    connect(&delegate, &AppDelegate::changeAppColour, this, &PrefsWindow::setWindowThemeColor);
    // The code editor takes a new code font at once; it listens by name.
    connect(this, &PrefsWindow::codeEditorFontChanged, this,
            [] { NotificationBus::instance().post(QStringLiteral("codeEditorFontChanged")); });
    setWindowThemeColor();
    setPrefTab(0);
}

void PrefsWindow::setWindowThemeColor()
{
    // Widgets follow the application palette; nothing of our own to repaint.
    update();
}

int PrefsWindow::currentTab() const
{
    return m_tabs->currentIndex();
}

// Reached both from code and from the tab bar. A call from code for another tab enters a second
// time through the signal; the inner call finds the index equal and goes straight to the sizing,
// and the outer one then repeats the same resize. For an index outside the tabs the selection
// stays, no page is found and the table's fallback height is used.
void PrefsWindow::setPrefTab(int tab)
{
    if (m_tabs->currentIndex() != tab)
        m_tabs->setCurrentIndex(tab); // comes back here through currentChanged
    // Resizing keeps the window's top-left corner, so the top edge stays.
    // Each tab has its height, grown where its controls need more (a larger
    // font or a longer translation); the width fits the widest tab.
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs) + 8;
    int width = 500;
    // Every page is measured, not just the front one, so the width stays the same from tab to tab.
    // With a page hint of 520, side margins of 9 and a style frame of 1, frame is 2 * 1 + 8 = 10
    // and the width is 520 + 18 + 10 = 548.
    for (int i = 0; i < m_tabs->count(); ++i)
        width = std::max(width, m_tabs->widget(i)->minimumSizeHint().width() + margins.left() +
                                    margins.right() + frame);
    // The table's height is a minimum. Only the front page can raise it, and the tab bar's own
    // height is added because the page hint doesn't include it.
    int height = prefsWindowHeightForTab(tab);
    if (QWidget *page = m_tabs->widget(tab))
        height = std::max(height, page->minimumSizeHint().height() + m_tabs->tabBar()->sizeHint().height() +
                                      margins.top() + margins.bottom() + frame);
    resize(width, height);
}

void PrefsWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font changes the size hints that setPrefTab measures, so the sizing is run again for
    // the tab already in front.
    if (event->type() == QEvent::FontChange)
        setPrefTab(currentTab());
}

QString PrefsWindow::helpUrl() const
{
    return helpSiteURL(m_prefs, currentTab() == 6 ? QStringLiteral("knowledge-base/auto-backup/")
                                                  : QStringLiteral("knowledge-base/preview-mode-doesnt-work/"))
        .toString();
}

void PrefsWindow::openHelpURL()
{
    const QUrl url(helpUrl());
    // An opener set through setURLOpener takes the place of the desktop's browser; an empty
    // std::function must not be called, hence the test.
    if (m_openURL)
        m_openURL(url);
    else
        QDesktopServices::openUrl(url);
}

QCheckBox *PrefsWindow::addSwitch(QWidget *tab, const QString &key, const QString &title)
{
    auto *box = new QCheckBox(title, tab);
    box->setObjectName(key);
    // A key that was never stored shows as off. The state is set before toggled is connected, so
    // filling in the box doesn't write the preference or set off switchAction's notices.
    box->setChecked(m_prefs.contains(key) && m_prefs.boolValue(key));
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { switchAction(key, on); });
    return box;
}

QComboBox *PrefsWindow::addChoice(const QString &name)
{
    // The window is only the first parent; adding the box to a form row hands it to the tab page.
    // The object name lets the control be found with findChild.
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    return box;
}

QLineEdit *PrefsWindow::addField(const QString &name, const QString &text)
{
    auto *field = new QLineEdit(text, this);
    field->setObjectName(name);
    return field;
}

void PrefsWindow::enableStylusFeaturesChanged()
{
    Q_EMIT enableStylusFeatures();
    // The canvas's scroll buttons listen by name.
    NotificationBus::instance().post(QStringLiteral("enableStylusFeatures"));
}

void PrefsWindow::switchAction(const QString &key, bool on)
{
    // Stored and synced before any notice goes out, so a listener that reads the key sees the new
    // value. Keys without a branch below are only stored.
    m_prefs.setNumber(key, on ? 1 : 0);
    m_prefs.sync();
    if (key == QLatin1String("enableStoreSearch"))
        Q_EMIT storeSearchChanged(on);
    else if (key == QLatin1String("subWindowsVisibleWhenZundsNotActive"))
        Q_EMIT windowVisibleChanged();
    else if (key == QLatin1String("stylusControls"))
        enableStylusFeaturesChanged();
    else if (key == QLatin1String("useMCPServer"))
        m_delegate.launchMCPServer();
    else if (key == QLatin1String("enableAutoBackups")) {
        // Read back from the preferences rather than taken from the argument, so the delegate and
        // the signal both get the value as stored.
        const bool enabled = m_prefs.boolValue(key);
        m_delegate.autoBackupsSwitched(enabled);
        Q_EMIT autoBackupChanged(enabled);
    }
}

QWidget *PrefsWindow::buildGeneralTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout(tab);
    auto *language = addChoice(QStringLiteral("appLangPopBtn"));
    for (const PrefsChoice &choice : interfaceLanguageChoices())
        language->addItem(tr(qPrintable(choice.title)), choice.value);
    selectData(language, currentLanguageCode());
    // activated comes only from a choice by the user, not from setCurrentIndex. The selection made
    // above therefore doesn't lead to a restart question while the window is being built.
    connect(language, &QComboBox::activated, this,
            [this, language](int index) { setAppLanguage(language->itemData(index).toString()); });
    form->addRow(tr("Language"), language);
    form->addRow(QString(), addSwitch(tab, QStringLiteral("startCloseQuitApp"),
                                      tr("Quit Zunds when the start window is closed")));
    form->addRow(QString(), addSwitch(tab, QStringLiteral("subWindowsVisibleWhenZundsNotActive"),
                                      tr("Keep tool windows visible when Zunds is not active")));
    form->addRow(QString(),
                 addSwitch(tab, QStringLiteral("enableStoreSearch"), tr("Include the store in searches")));
    form->addRow(QString(),
                 addSwitch(tab, QStringLiteral("embedAssetsByDefault"), tr("Embed new assets in projects")));
    form->addRow(QString(),
                 addSwitch(tab, QStringLiteral("autoCompressAssets"), tr("Compress images when added")));
    // The field stays empty while no size has been stored, which keeps an unset key apart from a
    // stored number.
    auto *imageSize =
        addField(QStringLiteral("minImageSizeField"),
                 m_prefs.contains(QStringLiteral("compressMaxImgSize"))
                     ? QString::number(m_prefs.integerValue(QStringLiteral("compressMaxImgSize")))
                     : QString());
    // textEdited fires at each keystroke, so typing 2000 stores 2, 20, 200 and then 2000. Clearing
    // the field stores the 1500 fallback, while the field itself stays empty.
    connect(imageSize, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_prefs.setNumber(QStringLiteral("compressMaxImgSize"), prefsImageSizeValue(text));
    });
    form->addRow(tr("Largest image size"), imageSize);
    form->addRow(QString(), addSwitch(tab, QStringLiteral("enableDevMode"), tr("Developer mode")));
    auto *reset = new QPushButton(tr("Reset Notifications"), tab);
    reset->setObjectName(QStringLiteral("resetNotificationsBtn"));
    connect(reset, &QPushButton::clicked, this, &PrefsWindow::resetNotifications);
    form->addRow(QString(), reset);
    // The installed web fonts are managed in the font manager, which is
    // there while a document window is; until then the button is disabled.
    auto *fonts = new QPushButton(tr("Manage Fonts"), tab);
    fonts->setObjectName(QStringLiteral("manageFontsBtn"));
    ToolWindowOpeners &openers = ToolWindowOpeners::instance();
    fonts->setEnabled(openers.toolWindowAvailable(toolwindow::fontManager));
    // The button is the context object, so the connection ends with it and the lambda can't reach
    // a deleted button.
    connect(&openers, &ToolWindowOpeners::availabilityChanged, fonts, [fonts, &openers](const QString &id) {
        if (id == toolwindow::fontManager)
            fonts->setEnabled(openers.toolWindowAvailable(id));
    });
    connect(fonts, &QPushButton::clicked, this, [&openers] { openers.openToolWindow(toolwindow::fontManager); });
    form->addRow(QString(), fonts);
    return tab;
}

QWidget *PrefsWindow::buildInterfaceTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout(tab);
    auto *theme = addChoice(QStringLiteral("appThemeButton"));
    theme->addItem(tr("Match OS"), QStringLiteral("matchOS"));
    theme->addItem(tr("Dark"), QStringLiteral("Dark"));
    theme->addItem(tr("Light"), QStringLiteral("Light"));
    selectData(theme, m_prefs.stringValue(QStringLiteral("AppThemeStyle")));
    connect(theme, &QComboBox::activated, this,
            [this, theme](int index) { m_delegate.setAppTheme(theme->itemData(index).toString()); });
    form->addRow(tr("Theme"), theme);
    auto *dimming = addChoice(QStringLiteral("windowDimmingPopBtn"));
    for (const PrefsChoice &choice : windowDimmingChoices())
        dimming->addItem(tr(qPrintable(choice.title)), choice.value.toLongLong());
    // The stored level is used directly as an index, so the table must stay in the order of its
    // tags, 0 to 3. The bounds keep a stray number inside the list: with four levels, 7 selects
    // index 3 and -2 selects index 0.
    dimming->setCurrentIndex(
        qBound(0, int(m_prefs.integerValue(QStringLiteral("windowDimming"))), dimming->count() - 1));
    connect(dimming, &QComboBox::activated, this, [this, dimming](int index) {
        m_prefs.setNumber(QStringLiteral("windowDimming"), dimming->itemData(index).toLongLong());
    });
    form->addRow(tr("Window dimming"), dimming);
    form->addRow(QString(),
                 addSwitch(tab, QStringLiteral("stylusControls"), tr("Stylus and tablet controls")));
    return tab;
}

QWidget *PrefsWindow::buildPreviewTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout(tab);
    auto *port =
        addField(QStringLiteral("portField"), m_prefs.stringValue(QStringLiteral("previewPortNumber")));
    // The text is stored as typed, but the delegate gets a number, which is 0 for text that isn't
    // one. Both happen at each keystroke, so typing 8080 passes on 8, 80 and 808 before 8080.
    connect(port, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_prefs.setText(QStringLiteral("previewPortNumber"), text);
        m_delegate.setPreviewPort(int(prefsFieldInteger(text)));
    });
    form->addRow(tr("Preview port"), port);
    auto *type = addChoice(QStringLiteral("previewTypeBtn"));
    type->addItem(tr("Local Server"), 0);
    type->addItem(tr("File Preview"), 1);
    // Read as a yes or no and used as the index, which works because the two items stand at the
    // positions of their data, 0 and 1. A third type would need the number itself.
    type->setCurrentIndex(m_prefs.boolValue(QStringLiteral("previewType")) ? 1 : 0);
    connect(type, &QComboBox::activated, this, [this, type](int index) {
        m_prefs.setNumber(QStringLiteral("previewType"), type->itemData(index).toLongLong());
        Q_EMIT previewTypeChanged();
    });
    form->addRow(tr("Preview type"), type);
    auto *action = addChoice(QStringLiteral("previewActionTypeBtn"));
    action->addItem(tr("Open Preview Mode"), 0);
    action->addItem(tr("Preview in Browser"), 1);
    action->setCurrentIndex(m_prefs.boolValue(QStringLiteral("previewBtnAction")) ? 1 : 0);
    connect(action, &QComboBox::activated, this, [this, action](int index) {
        m_prefs.setNumber(QStringLiteral("previewBtnAction"), action->itemData(index).toLongLong());
    });
    form->addRow(tr("Preview button"), action);
    auto *browser = addChoice(QStringLiteral("browserDropdown"));
    for (const InstalledBrowser &entry : m_delegate.installedBrowsers())
        browser->addItem(entry.name, entry.id);
    // If the stored browser isn't in the list, the first entry shows, but the preference isn't
    // changed until the user picks something.
    selectData(browser, m_prefs.stringValue(QStringLiteral("browserPreviewApp")));
    connect(browser, &QComboBox::activated, this, [this, browser](int index) {
        // The key is written before the menu is set up again, so that a rebuild reading it finds
        // the new browser.
        m_prefs.setText(QStringLiteral("browserPreviewApp"), browser->itemData(index).toString());
        m_delegate.setUpBrowserMenu();
    });
    form->addRow(tr("Preview browser"), browser);
    return tab;
}

QWidget *PrefsWindow::buildFeedbackTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout(tab);
    form->addRow(QString(), addSwitch(tab, QStringLiteral("AppNotifications"), tr("In-app notifications")));
    form->addRow(QString(), addSwitch(tab, QStringLiteral("playSoundEffects"), tr("Play sound effects")));
    form->addRow(QString(), addSwitch(tab, QStringLiteral("enableHapticFeedback"), tr("Haptic feedback")));
    return tab;
}

} // namespace zunds
