// The Code, AI and Backup tabs of the preferences window, and its actions.
#include "app/delegate/appdelegate.h"
#include "app/delegate/fixedlists.h"
#include "app/prefs/prefskeys.h"
#include "app/prefs/ui/prefswindow.h"
#include "code/outside/plugininstaller.h"
#include "platform/browsers.h"
#include "platform/preferences.h"
#include "platform/workspace.h"

#if __has_include("ai/bridge/bridgehelpers.h")
#include "ai/bridge/bridgehelpers.h"
// Set only when the bridge header can be found. Without it the program still builds, and the body
// of copyMCPServerPath is left out.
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
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace zunds {

namespace {
// Used by resetCodeEditorStyle, which selects both by text. The boxes aren't editable, so each
// default must be among the items: buildCodeTab adds this face when it is missing, and 14 has to
// stay in its list of sizes.
const QString kDefaultCodeFace = QStringLiteral("FiraMono-Regular");
const QString kDefaultCodeSize = QStringLiteral("14");

// Marks the "Other…" item. It is compared in the editor box's handler to open the file panel and
// isn't an application id.
const QString kOtherEditor = QStringLiteral("other");

// The editors the live-edit plug-in can be installed into, of the list.
const QStringList &pluginEditorIDs()
{
    static const QStringList ids = {QStringLiteral("com.microsoft.VSCode"), QStringLiteral("com.sublimetext.4"),
                                    QStringLiteral("com.panic.Nova"), QStringLiteral("dev.pulsar-edit.pulsar"),
                                    QStringLiteral("com.todesktop.230313mzl4w4u92")};
    return ids;
}

// The install button follows the plug-in's status in the chosen editor.
void refreshInstallButton(QPushButton *button, const QString &id)
{
    // Notes which editor the button now stands for. The status arrives through a callback, so if
    // the user picks A and then B, a late answer for A finds B here and is dropped. The install
    // handler reads its target from the same property.
    button->setProperty("editorID", id);
    // The "Select a Plugin" item carries an empty id. The property has already been emptied, so an
    // answer still on its way for the earlier editor is ignored too and can't show the button
    // again.
    if (id.isEmpty()) {
        button->hide();
        button->setEnabled(false);
        return;
    }
    // The button may be deleted before the answer comes. The QPointer then turns null and the
    // callback returns without touching it.
    QPointer<QPushButton> guard(button);
    ZundsPluginInstaller().statusForBundleIdentifier(id, button, [guard, id](const ZundsPluginInstaller::Status &s) {
        if (!guard || guard->property("editorID").toString() != id)
            return;
        switch (s.status) {
        case ZundsPluginStatus::NotInEditor:
            guard->setText(PrefsWindow::tr("Install"));
            guard->setEnabled(true);
            guard->show();
            break;
        case ZundsPluginStatus::UpdateAvailable:
            guard->setText(PrefsWindow::tr("Update"));
            guard->setEnabled(true);
            guard->show();
            break;
        // The button stays visible as a status label, but there is nothing left to install, so it
        // can't be clicked.
        case ZundsPluginStatus::UpToDate:
            guard->setText(PrefsWindow::tr("Installed"));
            guard->setEnabled(false);
            guard->show();
            break;
        // For any other status there is no action to offer, and the button is hidden as if no
        // editor were chosen.
        default:
            guard->hide();
            guard->setEnabled(false);
        }
    });
}
} // namespace

QWidget *PrefsWindow::buildCodeTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout(tab);
    auto *editor = addChoice(QStringLiteral("codeEditorSelectionDropdown"));
    auto *plugin = addChoice(QStringLiteral("codeEditorPluginSelectionDropdown"));
    plugin->addItem(tr("Select a Plugin"), QString());
    // The built-in editor is always listed; others when installed (found
    // through the program table of desktop entries and commands), and an
    // application picked with "Other…".
    const QString own = QString::fromLatin1(kOwnBundleIdentifier);
    // The delegate's choice for this run comes first; the stored preference counts only while the
    // delegate has none.
    const QString current =
        m_delegate.chosenCodeEditor().isEmpty() ? m_prefs.stringValue(QStringLiteral("appCodeEditor")) : m_delegate.chosenCodeEditor();
    editor->addItem(QStringLiteral("Zunds"), own);
    // mid(1) drops the first id of whichever list is used, as the built-in editor was added by
    // hand above. An outside editor put in first place would never be looked up.
    QStringList ids = (m_delegate.codeEditorBundleIDs().isEmpty() ? fixedCodeEditorBundleIDs()
                                                                  : m_delegate.codeEditorBundleIDs())
                          .mid(1);
    // An application picked through "Other…" earlier isn't in the lists, so its desktop entry id
    // is added here; otherwise the box couldn't show it after the window is rebuilt.
    if (isDesktopEntryAppId(current))
        ids << current;
    for (const InstalledApp &app : findInstalledApps(ids, applicationDirectories(), programSearchPath())) {
        editor->addItem(app.name, app.id);
        if (pluginEditorIDs().contains(app.id))
            plugin->addItem(app.name, app.id);
    }
    editor->addItem(tr("Other…"), kOtherEditor);
    // findData gives -1 for an editor that is no longer installed. qMax turns that into 0, the
    // built-in editor, in the display only; the preference is left alone.
    editor->setCurrentIndex(qMax(0, editor->findData(current)));
    // Shared by the listed editors and the one picked from a file. The second argument to the
    // delegate is true for an outside editor and false for the built-in one. own is captured by
    // value because the lambda is used long after this function has returned.
    auto choose = [this, own](const QString &id) {
        m_prefs.setText(QStringLiteral("appCodeEditor"), id);
        m_delegate.setChosenCodeEditor(id, id != own);
    };
    connect(editor, &QComboBox::activated, this, [this, editor, choose](int index) {
        const QString id = editor->itemData(index).toString();
        if (id != kOtherEditor) {
            choose(id);
            return;
        }
        // Any application of the desktop: its entry, opened with its Exec line.
        FilePanelRequest request;
        request.title = tr("Choose a Code Editor");
        request.fileTypes = {QStringLiteral("desktop")};
        // value(0) gives an empty string when there are no application directories, where first()
        // would need a list that isn't empty.
        request.folder = applicationDirectories().value(0);
        const QStringList picked = FilePanels::instance() ? FilePanels::instance()->choose(request) : QStringList();
        // Only the file name is kept, since the application is looked up by its entry:
        // /usr/share/applications/editor.desktop becomes editor.desktop. A cancelled panel and a
        // missing panel service both end as an empty entry.
        const QString entry = picked.isEmpty() ? QString() : QFileInfo(picked.first()).fileName();
        const std::optional<InstalledApp> app = entry.isEmpty()
                                                    ? std::nullopt
                                                    : findInstalledApp(entry, applicationDirectories(), programSearchPath());
        // Nothing was picked or the entry couldn't be resolved. The box already shows "Other…", so
        // it is put back to the delegate's editor, or to the first item if that isn't listed.
        // Nothing is stored.
        if (!app) {
            editor->setCurrentIndex(qMax(0, editor->findData(m_delegate.chosenCodeEditor())));
            return;
        }
        // A new application goes in just before "Other…", which must remain last. With four items
        // it is inserted at index 3 and "Other…" moves to 4. An application already listed is only
        // selected.
        if (editor->findData(app->id) < 0)
            editor->insertItem(editor->count() - 1, app->name, app->id);
        editor->setCurrentIndex(editor->findData(app->id));
        choose(app->id);
    });
    form->addRow(tr("Code editor"), editor);

    auto *install = new QPushButton(tr("Install"), tab);
    install->setObjectName(QStringLiteral("installPluginBtn"));
    // Hidden until a plug-in editor is chosen and refreshInstallButton has learned its status.
    install->hide();
    install->setEnabled(false);
    connect(plugin, &QComboBox::activated, this,
            [plugin, install](int index) { refreshInstallButton(install, plugin->itemData(index).toString()); });
    connect(install, &QPushButton::clicked, this, [this, install] {
        const QString id = install->property("editorID").toString();
        // Disabled before the installation starts, so a second click can't start another one.
        // refreshInstallButton sets the button again from the new status afterwards.
        install->setEnabled(false);
        if (id.isEmpty())
            return;
        // The window may be closed and deleted while the installation runs. The button belongs to
        // the window, so the test on self in the callback covers both.
        QPointer<PrefsWindow> self(this);
        ZundsPluginInstaller().installPluginForBundleIdentifier(id, this, [self, install, id](bool ok, const QString &message) {
            if (!self)
                return;
            QMessageBox box(QMessageBox::Information, ok ? tr("Zunds Live Edit installed") : tr("Couldn't install the plugin"),
                            ok ? tr("Zunds Live Edit installed") : tr("Couldn't install the plugin"), QMessageBox::Ok, self);
            box.setObjectName(QStringLiteral("pluginInstallAlert"));
            box.setInformativeText(message);
            box.exec();
            refreshInstallButton(install, id);
        });
    });
    auto *pluginRow = new QHBoxLayout;
    pluginRow->addWidget(plugin, 1);
    pluginRow->addWidget(install);
    form->addRow(tr("Live edit plugin"), pluginRow);

    m_codeFace = addChoice(QStringLiteral("codeTextTypeFacePopBtn"));
    QStringList faces = m_delegate.installedSystemFonts();
    const QString face = m_prefs.stringValue(QStringLiteral("codeTextTypeFace"));
    // setCurrentText on a box that isn't editable can only select an existing item, so the default
    // and the stored face are added when the system list lacks them. If both are missing, the
    // stored one is prepended last and ends up first. An empty name is skipped.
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
    // The size is stored as text and matched as text. A stored size outside this list, such as 15,
    // selects nothing, and the box stays on its first item, 10.
    for (int size : {10, 11, 12, 13, 14, 16, 18, 20, 24})
        m_codeSize->addItem(QString::number(size));
    m_codeSize->setCurrentText(m_prefs.stringValue(QStringLiteral("codeTextSize")));
    connect(m_codeSize, &QComboBox::activated, this, [this](int) {
        // Stored before the signal goes out, so that an editor reading the key in response gets
        // the new size.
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
    // With no stored assistant, or one that isn't installed any more, the index falls back to 0,
    // which is "None".
    assistant->setCurrentIndex(
        qMax(0, assistant->findData(m_prefs.stringValue(QStringLiteral("aiAssistantApp")))));
    connect(assistant, &QComboBox::activated, this, [this, assistant](int index) {
        const QString id = assistant->itemData(index).toString();
        m_prefs.setText(QStringLiteral("aiAssistantApp"), id);
        m_delegate.setChosenAIAssistantApp(id);
        // The hook is optional and is tested before the call. It runs last, after the choice is
        // stored and the delegate knows it, and is skipped for "None", which has no configuration
        // to check.
        if (id != QLatin1String("none") && m_delegate.hooks.checkAIAssistantMCPConfig)
            m_delegate.hooks.checkAIAssistantMCPConfig(id);
    });
    form->addRow(tr("AI assistant"), assistant);
    auto *port = addField(QStringLiteral("aiServerPortField"),
                          m_prefs.contains(QStringLiteral("MCPBridgeServerPort"))
                              ? QString::number(m_prefs.integerValue(QStringLiteral("MCPBridgeServerPort")))
                              : QString());
    // The number is only stored here; unlike the preview port, it isn't passed on to the delegate.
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
    // An unset key leaves the field empty instead of showing 0. Once edited, a cleared field is
    // stored as 0.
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
    // A stored interval that isn't among the choices leaves the first one showing, and the
    // preference keeps its value until the user picks another.
    const int stored = timer->findData(m_prefs.integerValue(QStringLiteral("timeBetweenBackups")));
    if (stored >= 0)
        timer->setCurrentIndex(stored);
    connect(timer, &QComboBox::activated, this, [this, timer](int index) {
        m_prefs.setNumber(QStringLiteral("timeBetweenBackups"), timer->itemData(index).toLongLong());
    });
    form->addRow(tr("Time between backups"), timer);
    // Must be created before showVaultPath, which writes into it. It is read-only, so the folder
    // changes only through the two buttons below and setBackupVaultPath.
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
    // Uses the field's text, not the preference, because the preference may hold the word
    // "default" where the field has the real folder.
    connect(show, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_vaultField->text())); });
    return tab;
}

void PrefsWindow::showVaultPath()
{
    // "default" stays in the preferences as a marker and is turned into the support folder only
    // for display, so the stored value doesn't depend on where that folder is.
    QString path = m_prefs.stringValue(QStringLiteral("backupVaultPath"));
    if (path == QLatin1String("default"))
        path = m_delegate.supportFolderPath();
    m_vaultField->setText(path);
    m_vaultField->setToolTip(path);
}

void PrefsWindow::selectVaultPath()
{
    // The dialog returns an empty string when it is cancelled, and the present folder is then
    // kept.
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
    // Both keys are written before the single signal, so a listener never sees the new face with
    // the old size. setCurrentText doesn't fire activated, which is why the keys and the signal
    // are handled here and not left to the boxes.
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
    // The tests run in this order because the path may only be read once it is known to exist. The
    // button's text changes only after the path has reached the clipboard.
    const std::optional<QString> path = bundledMCPHelperPath();
    if (!path || !QFileInfo(*path).isExecutable() || !m_delegate.writeToPasteBoard(*path))
        return;
    m_copyMCP->setText(tr("Copied to Pasteboard"));
    m_delegate.requestSystemNotification(QStringLiteral("MCP path copied to pasteboard."));
    QPointer<QPushButton> button = m_copyMCP;
    // The label returns after two seconds. The window is the timer's context, so the lambda
    // doesn't run once the window is gone.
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
    // Stored as a list with a single code and synced before the question, so a restarted copy can
    // read it. Cancel doesn't take the choice back; it waits for the next start.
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
