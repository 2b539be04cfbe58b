// The Code, AI and Backup tabs of the preferences window, and its actions.
#include "app/delegate/appdelegate.h"
#include "app/delegate/fixedlists.h"
#include "app/prefs/prefskeys.h"
#include "app/prefs/ui/prefswindow.h"
#include "platform/browsers.h"
#include "platform/preferences.h"

#if __has_include("ai/bridge/bridgehelpers.h")
#include "ai/bridge/bridgehelpers.h"
#define ZUNDS_HAVE_BRIDGE_HELPERS 1
#endif

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace zunds {

namespace {
const QString kDefaultCodeFace = QStringLiteral("FiraMono-Regular");
const QString kDefaultCodeSize = QStringLiteral("14");

QString titleForApp(const QString &id)
{
    return id == QString::fromLatin1(kOwnBundleIdentifier) ? QStringLiteral("Zunds") : installedApplicationName(id, applicationDirectories());
}
} // namespace

QWidget *PrefsWindow::buildCodeTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout(tab);
    auto *editor = addChoice(QStringLiteral("codeEditorSelectionDropdown"));
    // The built-in editor is always listed; others when installed.
    QStringList editors{QString::fromLatin1(kOwnBundleIdentifier)};
    editors += installedApplicationIds(m_delegate.codeEditorBundleIDs().mid(1), applicationDirectories());
    for (const QString &id : editors)
        editor->addItem(titleForApp(id), id);
    const int chosen = editor->findData(m_delegate.chosenCodeEditor().isEmpty()
                                            ? m_prefs.stringValue(QStringLiteral("appCodeEditor"))
                                            : m_delegate.chosenCodeEditor());
    editor->setCurrentIndex(qMax(0, chosen));
    connect(editor, &QComboBox::activated, this, [this, editor](int index) {
        const QString id = editor->itemData(index).toString();
        m_prefs.setText(QStringLiteral("appCodeEditor"), id);
        m_delegate.setChosenCodeEditor(id, id != QString::fromLatin1(kOwnBundleIdentifier));
    });
    form->addRow(tr("Code editor"), editor);

    m_codeFace = addChoice(QStringLiteral("codeTextTypeFacePopBtn"));
    QStringList faces = m_delegate.installedSystemFonts();
    const QString face = m_prefs.stringValue(QStringLiteral("codeTextTypeFace"));
    for (const QString &name : {kDefaultCodeFace, face})
        if (!name.isEmpty() && !faces.contains(name))
            faces.prepend(name);
    m_codeFace->addItems(faces);
    m_codeFace->setCurrentText(face);
    connect(m_codeFace, &QComboBox::activated, this, [this](int) {
        m_prefs.setText(QStringLiteral("codeTextTypeFace"), m_codeFace->currentText());
        Q_EMIT codeEditorFontChanged();
    });
    form->addRow(tr("Code font"), m_codeFace);
    m_codeSize = addChoice(QStringLiteral("codeTextSizePopBtn"));
    for (int size : {10, 11, 12, 13, 14, 16, 18, 20, 24})
        m_codeSize->addItem(QString::number(size));
    m_codeSize->setCurrentText(m_prefs.stringValue(QStringLiteral("codeTextSize")));
    connect(m_codeSize, &QComboBox::activated, this, [this](int) {
        m_prefs.setText(QStringLiteral("codeTextSize"), m_codeSize->currentText());
        Q_EMIT codeEditorFontChanged();
    });
    form->addRow(tr("Code size"), m_codeSize);
    auto *reset = new QPushButton(tr("Reset"), tab);
    reset->setObjectName(QStringLiteral("resetCodeEditorBtn"));
    connect(reset, &QPushButton::clicked, this, &PrefsWindow::resetCodeEditorStyle);
    form->addRow(QString(), reset);
    form->addRow(QString(), addSwitch(tab, QStringLiteral("externalCodeEditAutoSave"),
                                      tr("Save automatically when editing in an outside editor")));
    return tab;
}

QWidget *PrefsWindow::buildAITab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout(tab);
    form->addRow(QString(), addSwitch(tab, QStringLiteral("useMCPServer"), tr("Run the MCP bridge server")));
    auto *assistant = addChoice(QStringLiteral("aiAssistantAppSelectionDropdown"));
    assistant->addItem(tr("None"), QStringLiteral("none"));
    for (const InstalledApp &app :
         findInstalledApps(m_delegate.aiAssistantBundleIDs(), applicationDirectories(), programSearchPath()))
        assistant->addItem(app.name, app.id);
    assistant->setCurrentIndex(
        qMax(0, assistant->findData(m_prefs.stringValue(QStringLiteral("aiAssistantApp")))));
    connect(assistant, &QComboBox::activated, this, [this, assistant](int index) {
        const QString id = assistant->itemData(index).toString();
        m_prefs.setText(QStringLiteral("aiAssistantApp"), id);
        m_delegate.setChosenAIAssistantApp(id);
        if (id != QLatin1String("none") && m_delegate.hooks.checkAIAssistantMCPConfig)
            m_delegate.hooks.checkAIAssistantMCPConfig(id);
    });
    form->addRow(tr("AI assistant"), assistant);
    auto *port = addField(QStringLiteral("aiServerPortField"),
                          m_prefs.contains(QStringLiteral("MCPBridgeServerPort"))
                              ? QString::number(m_prefs.integerValue(QStringLiteral("MCPBridgeServerPort")))
                              : QString());
    connect(port, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_prefs.setNumber(QStringLiteral("MCPBridgeServerPort"), prefsFieldInteger(text));
    });
    form->addRow(tr("Bridge port"), port);
    m_copyMCP = new QPushButton(tr("Copy MCP Path"), tab);
    m_copyMCP->setObjectName(QStringLiteral("copyMCPPathBtn"));
    connect(m_copyMCP, &QPushButton::clicked, this, &PrefsWindow::copyMCPServerPath);
    form->addRow(QString(), m_copyMCP);
    return tab;
}

QWidget *PrefsWindow::buildBackupTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout(tab);
    form->addRow(QString(),
                 addSwitch(tab, QStringLiteral("enableAutoBackups"), tr("Back up projects automatically")));
    auto *maximum = addField(QStringLiteral("maxBackupsField"),
                             m_prefs.contains(QStringLiteral("maxBackups"))
                                 ? QString::number(m_prefs.integerValue(QStringLiteral("maxBackups")))
                                 : QString());
    connect(maximum, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_prefs.setNumber(QStringLiteral("maxBackups"), prefsFieldInteger(text));
    });
    form->addRow(tr("Backups kept"), maximum);
    auto *timer = addChoice(QStringLiteral("backupTimerPopBtn"));
    for (const PrefsChoice &choice : backupIntervalChoices())
        timer->addItem(tr(qPrintable(choice.title)), choice.value.toLongLong());
    const int stored = timer->findData(m_prefs.integerValue(QStringLiteral("timeBetweenBackups")));
    if (stored >= 0)
        timer->setCurrentIndex(stored);
    connect(timer, &QComboBox::activated, this, [this, timer](int index) {
        m_prefs.setNumber(QStringLiteral("timeBetweenBackups"), timer->itemData(index).toLongLong());
    });
    form->addRow(tr("Time between backups"), timer);
    m_vaultField = addField(QStringLiteral("vaultLocationField"), QString());
    m_vaultField->setReadOnly(true);
    showVaultPath();
    form->addRow(tr("Backup folder"), m_vaultField);
    auto *buttons = new QHBoxLayout;
    auto *select = new QPushButton(tr("Select Location..."), tab);
    select->setObjectName(QStringLiteral("backupSelectLocBtn"));
    auto *reset = new QPushButton(tr("Reset"), tab);
    reset->setObjectName(QStringLiteral("resetBackupBtn"));
    auto *show = new QPushButton(tr("Show in Folder"), tab);
    show->setObjectName(QStringLiteral("showInFinderBtn"));
    buttons->addWidget(select);
    buttons->addWidget(reset);
    buttons->addWidget(show);
    form->addRow(QString(), buttons);
    connect(select, &QPushButton::clicked, this, &PrefsWindow::selectVaultPath);
    connect(reset, &QPushButton::clicked, this, &PrefsWindow::resetVaultLocation);
    connect(show, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_vaultField->text())); });
    return tab;
}

void PrefsWindow::showVaultPath()
{
    QString path = m_prefs.stringValue(QStringLiteral("backupVaultPath"));
    if (path == QLatin1String("default"))
        path = m_delegate.supportFolderPath();
    m_vaultField->setText(path);
    m_vaultField->setToolTip(path);
}

void PrefsWindow::selectVaultPath()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select backup vault location"));
    if (!folder.isEmpty())
        setBackupVaultPath(folder);
}

void PrefsWindow::setBackupVaultPath(const QString &path)
{
    m_prefs.setText(QStringLiteral("backupVaultPath"), path);
    showVaultPath();
}

void PrefsWindow::resetVaultLocation()
{
    setBackupVaultPath(QStringLiteral("default"));
}

void PrefsWindow::resetCodeEditorStyle()
{
    m_prefs.setText(QStringLiteral("codeTextTypeFace"), kDefaultCodeFace);
    m_prefs.setText(QStringLiteral("codeTextSize"), kDefaultCodeSize);
    m_codeFace->setCurrentText(kDefaultCodeFace);
    m_codeSize->setCurrentText(kDefaultCodeSize);
    Q_EMIT codeEditorFontChanged();
}

void PrefsWindow::resetNotifications()
{
    resetNotificationHints(m_prefs);
    m_delegate.basicAlert(QStringLiteral("Zunds"), tr("All in-app notifications have now been reset."));
}

void PrefsWindow::copyMCPServerPath()
{
#ifdef ZUNDS_HAVE_BRIDGE_HELPERS
    const std::optional<QString> path = bundledMCPHelperPath();
    if (!path || !QFileInfo(*path).isExecutable() || !m_delegate.writeToPasteBoard(*path))
        return;
    m_copyMCP->setText(tr("Copied to Pasteboard"));
    m_delegate.requestSystemNotification(QStringLiteral("MCP path copied to pasteboard."));
    QPointer<QPushButton> button = m_copyMCP;
    QTimer::singleShot(2000, this, [button] {
        if (button)
            button->setText(tr("Copy MCP Path"));
    });
#endif
}

void PrefsWindow::setAppLanguage(const QString &code)
{
    if (code.isEmpty() || code == QLocale().name().section(QLatin1Char('_'), 0, 0))
        return;
    m_prefs.setArray(QStringLiteral("AppleLanguages"), QVariantList{code});
    m_prefs.sync();
    if (m_delegate.callBackAlert(
            tr("Changes to the main application language will not take effect until Zunds is "
               "restarted."),
            QStringLiteral("Zunds"), tr("Restart Zunds Now"), tr("Cancel"))) {
        // The projects close first (each may ask to save); the new copy
        // starts once this run has ended.
        m_delegate.relaunchAfterDelay(1.0, false);
    }
}

} // namespace zunds
