/*
 * Leads a new user through setup on three stacked pages: a welcome, a run of preference slides and
 * a closing page. The constructor builds every page and slide up front; buildSlides() then picks
 * which slides are visited and in what order. From there m_index drives the flow: nextSlide() and
 * previousSlide() move it, showSlide() brings up the matching widget, and updateButtons() derives
 * the Back and Next buttons from it. Moving past the last slide opens the closing page, which may
 * start a migration of older add-ons, and the window refuses to close until that ends.
 */
#include "app/delegate/ui/setupwindow.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/ui/bentotile.h"
#include "app/delegate/ui/setupimageview.h"
#include "app/prefs/prefskeys.h"
#include "app/support/previousversion.h"
#include "app/support/previousversionmigration.h"
#include "platform/browsers.h"
#include "platform/supportpaths.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zunds {

namespace {
// The scale multiplies the label's own point size, so headings keep their proportion to the font
// in use: 1.8 on a 10 point font gives 18 points.
QLabel *wrapped(const QString &text, QWidget *parent, double scale = 1.0, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}
} // namespace

SetupWindow::SetupWindow(AppDelegate &delegate, QWidget *parent) : QWidget(parent), m_delegate(delegate)
{
    setObjectName(QStringLiteral("setupWindow"));
    setWindowTitle(tr("Welcome"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    m_welcome = new QWidget(m_pages);
    auto *welcome = new QVBoxLayout(m_welcome);
    welcome->setSpacing(14);
    welcome->addStretch();
    // The program icon, 128 points, over the greeting.
    m_appIcon = new QLabel(m_welcome);
    m_appIcon->setObjectName(QStringLiteral("appIcon"));
    showProgramIcon(m_appIcon, 128);
    welcome->addWidget(m_appIcon, 0, Qt::AlignLeft);
    welcome->addWidget(wrapped(tr("Welcome to Zunds"), m_welcome, 1.8, true));
    welcome->addWidget(
        wrapped(tr("Before you start creating amazing websites, let's get Zunds set up to best "
                   "suit your workflow."),
                m_welcome));
    m_begin = new QPushButton(tr("Begin Setup"), m_welcome);
    m_begin->setObjectName(QStringLiteral("startBtn"));
    m_begin->setDefault(true);
    m_begin->setMinimumHeight(32);
    welcome->addWidget(m_begin, 0, Qt::AlignLeft);
    welcome->addStretch();
    m_pages->addWidget(m_welcome);

    m_slidesPage = new QWidget(m_pages);
    auto *slides = new QVBoxLayout(m_slidesPage);
    m_slideStack = new QStackedWidget(m_slidesPage);
    slides->addWidget(m_slideStack, 1);
    m_pages->addWidget(m_slidesPage);

    m_complete = new QWidget(m_pages);
    auto *complete = new QVBoxLayout(m_complete);
    complete->addStretch();
    complete->addWidget(wrapped(tr("Setup Complete"), m_complete, 1.8, true));
    complete->addWidget(
        wrapped(tr("You're ready to go! If you would like to make changes to these options in "
                   "future, all options can be accessed via the Zunds main application "
                   "preferences."),
                m_complete));
    m_migrationStatus = new QLabel(m_complete);
    m_migrationStatus->setObjectName(QStringLiteral("migrationStatus"));
    m_migrationStatus->setWordWrap(true);
    m_migrationStatus->hide();
    complete->addWidget(m_migrationStatus);
    m_migrationProgress = new QProgressBar(m_complete);
    m_migrationProgress->setObjectName(QStringLiteral("migrationProgress"));
    m_migrationProgress->hide();
    complete->addWidget(m_migrationProgress);
    m_getStarted = new QPushButton(tr("Get Started"), m_complete);
    m_getStarted->setObjectName(QStringLiteral("completeBtn"));
    complete->addWidget(m_getStarted, 0, Qt::AlignLeft);
    complete->addStretch();
    m_pages->addWidget(m_complete);

    auto *buttons = new QHBoxLayout;
    m_back = new QPushButton(tr("Back"), this);
    m_back->setObjectName(QStringLiteral("backBtn"));
    m_next = new QPushButton(tr("Next"), this);
    m_next->setObjectName(QStringLiteral("nextBtn"));
    buttons->addWidget(m_back);
    buttons->addStretch();
    buttons->addWidget(m_next);
    layout->addLayout(buttons);

    // Needs m_slideStack, the parent of every slide, so it runs after the pages are made.
    buildSlides();
    // Hidden by hand here, since updateButtons() first runs when startSetup() opens the slides.
    m_back->hide();
    m_next->hide();
    connect(m_begin, &QPushButton::clicked, this, &SetupWindow::startSetup);
    connect(m_next, &QPushButton::clicked, this, &SetupWindow::nextSlide);
    connect(m_back, &QPushButton::clicked, this, &SetupWindow::previousSlide);
    connect(m_getStarted, &QPushButton::clicked, this, [this] {
        // Set before close(), because closeEvent() passes this flag on in finished(). Closing the
        // window in another way leaves it false.
        m_completed = true;
        close();
    });
    // The locale name is cut at the underscore, so "de_AT" becomes "de" and the window opens 860
    // wide.
    resize(widthForLanguage(QLocale().name().section(QLatin1Char('_'), 0, 0)), 440);
}

// Expects a bare lower-case language code. One that is in neither group, or an empty one, gets the
// standard 720.
int SetupWindow::widthForLanguage(const QString &code)
{
    static const QStringList wide = {QStringLiteral("es"), QStringLiteral("nl"), QStringLiteral("pt"),
                                     QStringLiteral("it")};
    if (wide.contains(code))
        return 800;
    if (code == QLatin1String("de") || code == QLatin1String("fr"))
        return 860;
    return 720;
}

bool SetupWindow::hasOldVersionOfZunds()
{
    // Earlier major versions kept their support folders beside ours.
    return findPreviousVersion(supportFolderPath()).has_value();
}

// Makes a check box bound to one preference. The key doubles as the object name, and the stored
// value is loaded before the signal is connected, so building the slide writes nothing back.
QCheckBox *SetupWindow::prefCheckBox(const QString &text, const QString &key)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(key);
    box->setChecked(m_delegate.prefs().boolValue(key));
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
        // The delegate gets the first chance to handle the key, with the state as "1" or "0". When
        // it answers false, the value is stored here as a plain boolean.
        if (!m_delegate.setupPrefCheckBox(key, on ? QStringLiteral("1") : QStringLiteral("0")))
            m_delegate.prefs().setBool(key, on);
    });
    return box;
}

// Lays out one slide and adds it to the stack, which alone does not make it part of the tour:
// buildSlides() must also put it in m_slides. The name becomes the object name that slideNames()
// reports.
QWidget *SetupWindow::buildSlide(const QString &name, const QString &glyph, const QString &title,
                                 const QString &description, const QString &note, QWidget *control)
{
    auto *slide = new QWidget(m_slideStack);
    slide->setObjectName(name);
    auto *layout = new QVBoxLayout(slide);
    layout->addStretch();
    layout->addWidget(new setUpImageView(m_delegate, glyph, 56, slide), 0, Qt::AlignLeft);
    layout->addWidget(wrapped(title, slide, 1.5, true));
    layout->addWidget(wrapped(description, slide));
    if (!note.isEmpty())
        layout->addWidget(wrapped(note, slide, 0.9));
    // The control arrives as a child of the window and moves to the slide, so that it is shown,
    // hidden and deleted with it.
    control->setParent(slide);
    layout->addWidget(control, 0, Qt::AlignLeft);
    layout->addStretch();
    m_slideStack->addWidget(slide);
    return slide;
}

void SetupWindow::buildSlides()
{
    // The migrate slide is always built: its check box counts at the end
    // even when the slide is not shown.
    m_migrate = new QCheckBox(tr("Yes, migrate all add-ons"), this);
    m_migrate->setObjectName(QStringLiteral("migrateCheckbox"));
    m_migrate->setChecked(true);
    QWidget *migrate = buildSlide(
        QStringLiteral("setupMigrateView"), QStringLiteral("exchange"), tr("Migrate Add-ons"),
        tr("Would you like to migrate all of your fonts, page templates, custom Zunds and Fesks from the "
           "older versions of Zunds on this computer?"),
        tr("Please note, migration does not change or affect the setup of previous versions of Zunds on this "
           "computer. It's recommended that you keep this option enabled."),
        m_migrate);

    auto *theme = new QComboBox(this);
    theme->setObjectName(QStringLiteral("themeChooser"));
    theme->addItem(tr("Match OS"), QStringLiteral("matchOS"));
    theme->addItem(tr("Dark"), QStringLiteral("Dark"));
    theme->addItem(tr("Light"), QStringLiteral("Light"));
    // findData() gives -1 for a missing or unknown value; qMax turns that into 0, the "Match OS"
    // entry.
    theme->setCurrentIndex(
        qMax(0, theme->findData(m_delegate.prefs().stringValue(QStringLiteral("AppThemeStyle")))));
    // The activated signal comes from a user's choice and not from setCurrentIndex(), so showing
    // the stored theme does not apply it again.
    connect(theme, &QComboBox::activated, this,
            [this, theme](int index) { m_delegate.setAppTheme(theme->itemData(index).toString()); });
    QWidget *themeSlide =
        buildSlide(QStringLiteral("setupInterfaceThemeView"), QStringLiteral("adjust"), tr("Interface Theme"),
                   tr("Select the appearance theme for the Zunds user interface."), QString(), theme);

    auto *assistant = new QComboBox(this);
    assistant->setObjectName(QStringLiteral("aiAssistantAppSelectionDropdown"));
    assistant->addItem(tr("None"), QStringLiteral("none"));
    // Only assistants installed here are offered.
    for (const InstalledApp &app :
         findInstalledApps(m_delegate.aiAssistantBundleIDs(), applicationDirectories(), programSearchPath()))
        assistant->addItem(app.name, app.id);
    // A stored assistant that is not among the installed ones shows as "None". The preference
    // itself stays as it is until the user picks an entry.
    assistant->setCurrentIndex(
        qMax(0, assistant->findData(m_delegate.prefs().stringValue(QStringLiteral("aiAssistantApp")))));
    connect(assistant, &QComboBox::activated, this, [this, assistant](int index) {
        const QString id = assistant->itemData(index).toString();
        // Stored before the hook runs, so code called from there already finds the new choice in
        // the preferences. Choosing "none" stores the value and skips the hook.
        m_delegate.prefs().setText(QStringLiteral("aiAssistantApp"), id);
        if (id != QLatin1String("none") && m_delegate.hooks.checkAIAssistantMCPConfig)
            m_delegate.hooks.checkAIAssistantMCPConfig(id);
    });
    QWidget *assistantSlide = buildSlide(
        QStringLiteral("setupAIAssistantView"), QStringLiteral("magic"), tr("AI Assistant"),
        tr("Choose the AI assistant application you use. Zunds can add its MCP server to that application's "
           "configuration so the assistant can work with your projects."),
        QString(), assistant);

    QWidget *backups = buildSlide(
        QStringLiteral("setupAutoBackupsView"), QStringLiteral("history"), tr("Auto Backup"),
        tr("Zunds can now create and store automatic backups of your projects while they are being worked "
           "on, "
           "would you like to enable this feature?"),
        tr("Backups will occur every 30 minutes. Please note: all aspects of the auto backup feature can be "
           "customised via the main application preferences."),
        prefCheckBox(tr("Yes, enable automatic project backups"), QStringLiteral("enableAutoBackups")));
    QWidget *embed = buildSlide(QStringLiteral("setupAutoEmbedAssetsView"), QStringLiteral("paperclip"),
                                tr("Auto Embed Assets"),
                                tr("Would you like Zunds to automatically embed assets such as images and "
                                   "videos into project files or "
                                   "link to them externally?"),
                                QString(),
                                prefCheckBox(tr("Yes, automatically embed assets into files"),
                                             QStringLiteral("embedAssetsByDefault")));
    QWidget *notices = buildSlide(
        QStringLiteral("setupNotificationsView"), QStringLiteral("bell"), tr("In-App Notifications"),
        tr("Zunds has a build notification system that will present helpful information about key features "
           "while you work, would you like these enabled?"),
        QString(), prefCheckBox(tr("Yes, enable in app notifications"), QStringLiteral("AppNotifications")));

    // The optional slides go in from back to front: the assistant takes place 1 behind the theme,
    // then migrate takes place 0. With both present the order is migrate, theme, assistant,
    // backups, embed, notices. Inserting migrate first would put the assistant ahead of the theme.
    m_slides = {themeSlide, backups, embed, notices};
    if (!m_delegate.aiAssistantBundleIDs().isEmpty())
        m_slides.insert(1, assistantSlide);
    if (hasOldVersionOfZunds())
        m_slides.insert(0, migrate);
}

// Lists the slides in the order they are visited; a slide that was built but left out of m_slides
// does not appear.
QStringList SetupWindow::slideNames() const
{
    QStringList names;
    for (QWidget *slide : m_slides)
        names << slide->objectName();
    return names;
}

bool SetupWindow::migrateChecked() const
{
    return m_migrate->isChecked();
}

// Starts, or restarts, the tour at the first slide. The page is switched before showSlide()
// because updateButtons() looks at the current page to decide whether the buttons belong on
// screen.
void SetupWindow::startSetup()
{
    m_index = 0;
    m_pages->setCurrentWidget(m_slidesPage);
    showSlide();
}

// An index outside the list, such as completeIndex, leaves the current slide in place and just
// refreshes the buttons.
void SetupWindow::showSlide()
{
    if (m_index >= 0 && m_index < m_slides.size())
        m_slideStack->setCurrentWidget(m_slides.at(m_index));
    updateButtons();
}

void SetupWindow::nextSlide()
{
    // Without this test completeIndex, being larger than any slide index, would pass the check
    // below and open the closing page again.
    if (m_index == completeIndex)
        return;
    // With five slides the last index is 4, so Next at 4 goes to the closing page while Next at 3
    // goes on to slide 4.
    if (m_index >= m_slides.size() - 1) {
        m_index = completeIndex;
        showSetupCompleteSlide();
        return;
    }
    ++m_index;
    showSlide();
}

// Stops at the first slide. There is no way back from the closing page, where a migration may
// already be running.
void SetupWindow::previousSlide()
{
    if (m_index > 0 && m_index != completeIndex) {
        --m_index;
        showSlide();
    }
}

// Works out both buttons from the page and the index alone, so it has to run after either of them
// changes. Back is absent on the first slide because nothing comes before it.
void SetupWindow::updateButtons()
{
    const bool onSlides = m_pages->currentWidget() == m_slidesPage;
    m_next->setVisible(onSlides);
    m_back->setVisible(onSlides && m_index != 0 && m_index != completeIndex);
}

void SetupWindow::showSetupCompleteSlide()
{
    m_pages->setCurrentWidget(m_complete);
    updateButtons();
    // The migrate box starts ticked and counts even when its slide was left out, so the search for
    // an earlier version is what keeps other computers from starting a copy. m_migrationStarted
    // limits it to one run per window.
    if (m_migrate->isChecked() && hasOldVersionOfZunds() && !m_migrationStarted)
        startMigration();
}

// Starts the copy and returns; the rest happens in the two handlers below. While m_migrating is
// set, closeEvent() turns closing away, and the finished handler is what lifts that again.
void SetupWindow::startMigration()
{
    m_migrationStarted = m_migrating = true;
    // The program starts once the add-ons are in place.
    m_getStarted->setEnabled(false);
    m_migrationStatus->setText(tr("Migrating add-ons…"));
    m_migrationStatus->show();
    // A range of 0 to 0 makes the bar show a busy state until the first progress report brings
    // real numbers.
    m_migrationProgress->setRange(0, 0);
    m_migrationProgress->show();
    // The handlers are attached to the object this call returns, so they hear what it emits from
    // then on.
    PreviousVersionMigration *migration = m_delegate.migratePreviousZundsResources();
    connect(migration, &PreviousVersionMigration::progress, this, [this](qint64 done, qint64 total) {
        // Kept in per-mille so files of any size fit the bar's int range.
        m_migrationProgress->setRange(0, 1000);
        // 3 MB of 12 MB gives 250 of 1000. A total of zero counts as full, which also avoids
        // dividing by it.
        m_migrationProgress->setValue(total > 0 ? int(done * 1000 / total) : 1000);
    });
    // The result flag is left unnamed because both outcomes are treated alike: the message tells
    // the user how it went, and the window can be closed again.
    connect(migration, &PreviousVersionMigration::finished, this, [this](bool, const QString &message) {
        // Cleared before migrationFinished() is emitted, so a listener that closes the window from
        // that signal is not turned away.
        m_migrating = false;
        m_migrationProgress->setRange(0, 1000);
        m_migrationProgress->setValue(1000);
        m_migrationProgress->hide();
        m_migrationStatus->setText(message);
        m_getStarted->setEnabled(true);
        Q_EMIT migrationFinished();
    });
}

// Reports the end of setup through finished(), or refuses while add-ons are being copied.
void SetupWindow::closeEvent(QCloseEvent *event)
{
    if (m_migrating) {
        event->ignore(); // the copy finishes first
        return;
    }
    QWidget::closeEvent(event);
    // A window can be closed more than once; the flag keeps finished() to a single emission.
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished(m_completed);
}

} // namespace zunds
