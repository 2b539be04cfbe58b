/*
 * Carries the choices made in the new-project dialog into the project and on to its canvas and
 * pages. A control's handler typically fetches the project through state(), gives up if it is
 * null, stores the value and then calls the hooks that spread it, so the project already holds the
 * new value when they run. The controls are connected to signals that only user input emits, which
 * lets code fill or reset them without writing to the project. The dialog can be shown again after
 * closing, but resetFields() has to run first to re-arm the closing hook.
 */
#include "app/tabs/ui/newprojectsheet.h"

#include "controls/ui/appstyle.h"
#include "pages/pagelanguages.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"
#include "site/settings/projectoutput.h"
#include "site/themes/ui/thememenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

// The controls are created and filled before the signals are connected. The populate methods use
// their combo boxes directly, so a box has to exist before its method is called.
newProjectStartWindow::newProjectStartWindow(Hooks hooks, bool dulmInstalled, QWidget *parent)
    : QDialog(parent), m_hooks(std::move(hooks)), m_dulmInstalled(dulmInstalled)
{
    setWindowTitle(tr("New Project"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *form = new QFormLayout;
    siteNameField = new QLineEdit(this);
    siteNameField->setPlaceholderText(tr("My Site"));
    siteAddressField = new QLineEdit(this);
    frameworkButton = new QComboBox(this);
    frameworkButton->addItem(QStringLiteral("Bootstrap 5"), QStringLiteral("bootstrap5"));
    frameworkButton->addItem(QStringLiteral("Bootstrap 4"), QStringLiteral("bootstrap4"));
    cmsPopUpButton = new QComboBox(this);
    populateOutputMenu(QStringLiteral("static"));
    pageLangButton = new QComboBox(this);
    // The visible title is translated but the stored value is not, so the project's language
    // setting doesn't depend on the language of the interface.
    pageLangButton->addItem(tr("Default"), QStringLiteral("Default"));
    for (const PageLanguage &language : pageLanguages())
        pageLangButton->addItem(language.name, language.code);
    pageExtDropdown = new QComboBox(this);
    pageExtDropdown->addItems({QStringLiteral("HTML"), QStringLiteral("PHP")});
    themeBtn = new QComboBox(this);
    populateThemeMenu();
    embedAssetCheck = new QCheckBox(tr("Embed Assets in Project File"), this);

    siteNameInfoBtn = infoButton(1, QStringLiteral("siteNameInfoBtn"));
    siteAddressInfoBtn = infoButton(2, QStringLiteral("siteAddressInfoBtn"));
    embedAssetsInfoBtn = infoButton(3, QStringLiteral("embedAssetsInfoBtn"));
    // The control takes all spare width and the button keeps its own size. The row has no parent
    // until addRow() takes it over.
    auto withInfo = [](QWidget *control, QToolButton *info) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(control, 1);
        row->addWidget(info);
        return row;
    };
    form->addRow(tr("Site Name"), withInfo(siteNameField, siteNameInfoBtn));
    form->addRow(tr("Web Address"), withInfo(siteAddressField, siteAddressInfoBtn));
    form->addRow(tr("Framework"), frameworkButton);
    form->addRow(tr("Output"), cmsPopUpButton);
    form->addRow(tr("Language"), pageLangButton);
    form->addRow(tr("Page Suffix"), pageExtDropdown);
    form->addRow(tr("Theme"), themeBtn);
    form->addRow(QString(), withInfo(embedAssetCheck, embedAssetsInfoBtn));
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *doneButton = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    // Done goes through closeWindow() and not straight to accept(), so the framework scripts run
    // before the dialog closes.
    connect(doneButton, &QPushButton::clicked, this, &newProjectStartWindow::closeWindow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The locale name is cut to its language part: "pt_BR" becomes "pt" and gives a width of 460.
    // The height is read only now because it depends on the finished layout.
    resize(widthForLanguage(QLocale::system().name().left(2)), sizeHint().height());

    auto unsaved = [this] {
        if (!m_resetting && m_hooks.setProjectStateUnsaved)
            m_hooks.setProjectStateUnsaved();
    };
    // textEdited reports typing but not clear() or setText(), so emptying the field in
    // resetFields() leaves the project's site name alone.
    connect(siteNameField, &QLineEdit::textEdited, this, [this, unsaved](const QString &text) {
        if (ProjectState *s = state()) {
            s->siteName = text;
            unsaved();
        }
    });
    connect(siteAddressField, &QLineEdit::textEdited, this, [this, unsaved](const QString &text) {
        if (ProjectState *s = state()) {
            s->siteWebAddress = text;
            unsaved();
        }
    });
    // activated fires when the user picks an entry, even the one already shown, and not on
    // setCurrentIndex() or when the menus are refilled.
    connect(frameworkButton, &QComboBox::activated, this, &newProjectStartWindow::setProjectFramework);
    connect(cmsPopUpButton, &QComboBox::activated, this, &newProjectStartWindow::setProjectCMS);
    connect(pageLangButton, &QComboBox::activated, this, &newProjectStartWindow::changeLanguage);
    connect(pageExtDropdown, &QComboBox::activated, this, &newProjectStartWindow::setNewPageExt);
    // clicked is used because setChecked() in resetFields() would emit toggled and overwrite the
    // project's value.
    connect(embedAssetCheck, &QCheckBox::clicked, this, [this, unsaved](bool checked) {
        if (ProjectState *s = state()) {
            s->embedAssetsByDefault = checked;
            unsaved();
        }
    });
    connect(themeBtn, &QComboBox::activated, this, [this] {
        ProjectState *s = state();
        if (!s)
            return;
        // The hook takes no argument, so the theme has to be in the project before it is called.
        s->projectThemeID = themeBtn->currentData().toString();
        if (m_hooks.applyProjectThemeID)
            m_hooks.applyProjectThemeID();
    });
}

// The tag is kept as a dynamic property on the button, where showPopoverInfo() reads it to choose
// the text. One handler can so serve all the information buttons.
QToolButton *newProjectStartWindow::infoButton(int tag, const QString &objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    setAppIcon(button, QStringLiteral("info-circle"), tr("Information"));
    button->setAutoRaise(true);
    button->setProperty("tag", tag);
    connect(button, &QToolButton::clicked, this, [this, button] { showPopoverInfo(button); });
    return button;
}

// Tags 1 and 2 end with the note that the data is optional; tag 3 does not. A button without a tag
// property reads as 0 and gets an empty text.
QString newProjectStartWindow::popoverInfoText(int tag)
{
    const QString optional = tr("This data is optional and can be set at any time via the project settings.");
    switch (tag) {
    case 1:
        return tr("The site name value is used for social cards.") + QLatin1Char(' ') + optional;
    case 2:
        return tr("The web address this site will be hosted at.") + QLatin1Char(' ') + optional;
    case 3:
        return tr("Embedding assets will store all of the files such as images and video into a single Zunds "
                  "project file.");
    default:
        return QString();
    }
}

// The popover is built on first use and then reused with new text. As a Qt::Popup it closes when
// the user clicks outside it, and as a child of the dialog it is deleted with it.
void newProjectStartWindow::showPopoverInfo(QToolButton *sender)
{
    if (!m_infoPopover) {
        m_infoPopover = new QFrame(this, Qt::Popup);
        m_infoPopover->setObjectName(QStringLiteral("newProjectInfoPopover"));
        m_infoPopover->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(m_infoPopover);
        m_infoLabel = new QLabel(m_infoPopover);
        m_infoLabel->setWordWrap(true);
        m_infoLabel->setFixedWidth(240);
        layout->addWidget(m_infoLabel);
    }
    m_infoLabel->setText(popoverInfoText(sender->property("tag").toInt()));
    // The size has to be settled before the move, which uses the width. For a button 20 wide and
    // 20 high at (300, 100) on screen, the point below is (310, 120), and a popover 260 wide goes
    // to x = 180.
    m_infoPopover->adjustSize();
    // Under the button, its centre over the button's.
    const QPoint below = sender->mapToGlobal(QPoint(sender->width() / 2, sender->height()));
    m_infoPopover->move(below.x() - m_infoPopover->width() / 2, below.y());
    m_infoPopover->show();
}

// Matches bare two-letter codes only; a full locale name such as "fr_CA" would fall through to
// 426.
int newProjectStartWindow::widthForLanguage(const QString &code)
{
    if (code == QLatin1String("es") || code == QLatin1String("fr"))
        return 510;
    if (code == QLatin1String("pt") || code == QLatin1String("ja"))
        return 460;
    if (code == QLatin1String("it"))
        return 470;
    return 426;
}

void newProjectStartWindow::populateThemeMenu()
{
    fillThemeMenu(themeBtn, QStringLiteral("none"));
}

void newProjectStartWindow::setDulmInstalled(bool installed)
{
    // The flag is set first because populateOutputMenu() reads it. Passing the current value keeps
    // the chosen output selected as long as the new list still offers it.
    m_dulmInstalled = installed;
    populateOutputMenu(cmsPopUpButton->currentData().toString());
}

void newProjectStartWindow::populateOutputMenu(const QString &current)
{
    cmsPopUpButton->clear();
    for (const auto &[value, title] : projectOutputMenuItems(current.isEmpty() ? QStringLiteral("static") : current,
                                                            m_dulmInstalled))
        cmsPopUpButton->addItem(title, value);
    // findData() returns -1 for a value the list doesn't have, including an empty one; the first
    // entry is then shown.
    cmsPopUpButton->setCurrentIndex(qMax(0, cmsPopUpButton->findData(current)));
}

// Works on the controls alone and doesn't read or write the project, so its values have to match
// those the new project starts with. Index 0 stands for HTML, Bootstrap 5 and the default
// language.
void newProjectStartWindow::resetFields(bool embedAssetsByDefault)
{
    m_resetting = true;
    // Without this, a dialog that had been closed once would not call windowWillClose the next
    // time.
    m_closed = false;
    siteNameField->clear();
    siteAddressField->clear();
    pageExtDropdown->setCurrentIndex(0);
    embedAssetCheck->setChecked(embedAssetsByDefault);
    frameworkButton->setCurrentIndex(0);
    populateThemeMenu();
    populateOutputMenu(QStringLiteral("static"));
    pageLangButton->setCurrentIndex(0);
    m_resetting = false;
}

void newProjectStartWindow::setProjectFramework()
{
    ProjectState *s = state();
    if (!s)
        return;
    s->frameworkVersion = frameworkButton->currentData().toString();
    // jsLiteral() turns the value into a JavaScript literal, so it must not be put in quotes again
    // here.
    if (m_hooks.executeJS)
        m_hooks.executeJS(QStringLiteral("setProjectFrameWork(%1)").arg(jsLiteral(s->frameworkVersion)));
    if (m_hooks.frameworkChanged)
        m_hooks.frameworkChanged();
}

// Leaves the change to applyProjectOutput(), which gets the dialog's own hooks and so reaches the
// same project.
void newProjectStartWindow::setProjectCMS()
{
    ProjectOutputHost host;
    host.state = m_hooks.projectState;
    host.setProjectStateUnsaved = m_hooks.setProjectStateUnsaved;
    host.outputChanged = m_hooks.outputChanged;
    host.question = m_hooks.question;
    host.updateValueForAllPages = m_hooks.updateValueForAllPages;
    host.updateExportSetting = m_hooks.updateExportSetting;
    // Only the display changes here: setCurrentIndex() doesn't emit activated, so setNewPageExt()
    // does not run.
    if (applyProjectOutput(host, cmsPopUpButton->currentData().toString()).dulmSettings)
        pageExtDropdown->setCurrentIndex(pageExtDropdown->findText(QStringLiteral("PHP")));
}

void newProjectStartWindow::changeLanguage()
{
    ProjectState *s = state();
    if (!s)
        return;
    // The language code comes from the item's data, not its visible name. It is stored as the
    // project's setting and then set on its pages too.
    s->projectLang = pageLangButton->currentData().toString();
    if (m_hooks.setProjectStateUnsaved)
        m_hooks.setProjectStateUnsaved();
    if (m_hooks.updateValueForAllPages)
        m_hooks.updateValueForAllPages(QStringLiteral("pageLang"), s->projectLang);
}

void newProjectStartWindow::setNewPageExt()
{
    ProjectState *s = state();
    if (!s)
        return;
    // The suffix is the entry's own text in lower case, "PHP" becoming "php", so these titles must
    // stay untranslated.
    s->defaultPageExt = pageExtDropdown->currentText().toLower();
    if (m_hooks.setProjectStateUnsaved)
        m_hooks.setProjectStateUnsaved();
    if (m_hooks.updateValueForAllPages)
        m_hooks.updateValueForAllPages(QStringLiteral("pageSuffix"), s->defaultPageExt);
}

// Sends the framework stored in the project, even if the user never touched the framework control.
// Bootstrap 5 projects also get the first-page migration, which follows the framework call. When
// the project is gone the scripts are skipped and the dialog just closes.
void newProjectStartWindow::closeWindow()
{
    const ProjectState *s = state();
    if (m_hooks.executeJS && s) {
        m_hooks.executeJS(QStringLiteral("setProjectFrameWork(%1)").arg(jsLiteral(s->frameworkVersion)));
        if (s->frameworkVersion == QLatin1String("bootstrap5"))
            m_hooks.executeJS(
                QStringLiteral("migrateFirstProjectpage(%1)").arg(jsLiteral(s->frameworkVersion)));
    }
    accept();
}

// QDialog brings accept(), reject(), Escape and the window's close button through here, so the
// closing hook needs no other place. The flag is set before the hook runs, so a second done() from
// inside it doesn't call the hook again.
void newProjectStartWindow::done(int result)
{
    QDialog::done(result);
    if (!m_closed) {
        m_closed = true;
        if (m_hooks.windowWillClose)
            m_hooks.windowWillClose();
    }
}

} // namespace zunds
