#include "app/tabs/ui/newprojectsheet.h"

#include "pages/pagelanguages.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"
#include "site/settings/projectoutput.h"
#include "site/themes/ui/thememenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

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
    pageLangButton->addItem(tr("Default"), QStringLiteral("Default"));
    for (const PageLanguage &language : pageLanguages())
        pageLangButton->addItem(language.name, language.code);
    pageExtDropdown = new QComboBox(this);
    pageExtDropdown->addItems({QStringLiteral("HTML"), QStringLiteral("PHP")});
    themeBtn = new QComboBox(this);
    populateThemeMenu();
    embedAssetCheck = new QCheckBox(tr("Embed Assets in Project File"), this);

    form->addRow(tr("Site Name"), siteNameField);
    form->addRow(tr("Web Address"), siteAddressField);
    form->addRow(tr("Framework"), frameworkButton);
    form->addRow(tr("Output"), cmsPopUpButton);
    form->addRow(tr("Language"), pageLangButton);
    form->addRow(tr("Page Suffix"), pageExtDropdown);
    form->addRow(tr("Theme"), themeBtn);
    form->addRow(QString(), embedAssetCheck);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *doneButton = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    connect(doneButton, &QPushButton::clicked, this, &newProjectStartWindow::closeWindow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(widthForLanguage(QLocale::system().name().left(2)), sizeHint().height());

    auto unsaved = [this] {
        if (!m_resetting && m_hooks.setProjectStateUnsaved)
            m_hooks.setProjectStateUnsaved();
    };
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
    connect(frameworkButton, &QComboBox::activated, this, &newProjectStartWindow::setProjectFramework);
    connect(cmsPopUpButton, &QComboBox::activated, this, &newProjectStartWindow::setProjectCMS);
    connect(pageLangButton, &QComboBox::activated, this, &newProjectStartWindow::changeLanguage);
    connect(pageExtDropdown, &QComboBox::activated, this, &newProjectStartWindow::setNewPageExt);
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
        s->projectThemeID = themeBtn->currentData().toString();
        if (m_hooks.applyProjectThemeID)
            m_hooks.applyProjectThemeID();
    });
}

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
    m_dulmInstalled = installed;
    populateOutputMenu(cmsPopUpButton->currentData().toString());
}

void newProjectStartWindow::populateOutputMenu(const QString &current)
{
    cmsPopUpButton->clear();
    for (const auto &[value, title] : projectOutputMenuItems(current.isEmpty() ? QStringLiteral("static") : current,
                                                            m_dulmInstalled))
        cmsPopUpButton->addItem(title, value);
    cmsPopUpButton->setCurrentIndex(qMax(0, cmsPopUpButton->findData(current)));
}

void newProjectStartWindow::resetFields(bool embedAssetsByDefault)
{
    m_resetting = true;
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
    if (m_hooks.executeJS)
        m_hooks.executeJS(QStringLiteral("setProjectFrameWork(%1)").arg(jsLiteral(s->frameworkVersion)));
}

void newProjectStartWindow::setProjectCMS()
{
    ProjectOutputHost host;
    host.state = m_hooks.projectState;
    host.setProjectStateUnsaved = m_hooks.setProjectStateUnsaved;
    host.outputChanged = m_hooks.outputChanged;
    host.question = m_hooks.question;
    host.updateValueForAllPages = m_hooks.updateValueForAllPages;
    host.updateExportSetting = m_hooks.updateExportSetting;
    if (applyProjectOutput(host, cmsPopUpButton->currentData().toString()).dulmSettings)
        pageExtDropdown->setCurrentIndex(pageExtDropdown->findText(QStringLiteral("PHP")));
}

void newProjectStartWindow::changeLanguage()
{
    ProjectState *s = state();
    if (!s)
        return;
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
    s->defaultPageExt = pageExtDropdown->currentText().toLower();
    if (m_hooks.setProjectStateUnsaved)
        m_hooks.setProjectStateUnsaved();
    if (m_hooks.updateValueForAllPages)
        m_hooks.updateValueForAllPages(QStringLiteral("pageSuffix"), s->defaultPageExt);
}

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
