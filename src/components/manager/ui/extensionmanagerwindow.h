#pragma once

#include "components/manager/extensionlists.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QToolButton;

namespace zunds {

class ExtensionInstaller;
class FeskUpdateCheck;
class addonUpdateButton;
class PacInstaller;
class Prompter;

// The extension manager: what the user installed into the support folder,
// by kind, searchable; installs chosen or dropped packages, bundles and
// themes; reveals and uninstalls entries (a bundle with all it installed).
class ExtensionManagerWindow : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        QString supportFolder;
        std::function<QVariantList()> siteThemes;          // the program's theme list
        std::function<void(const QString &path, bool alert)> installTheme;
        std::function<void()> themesChanged;               // reload, grid and canvas CSS
        std::function<QStringList()> chooseFiles;          // the open panel
        std::function<void(const QString &path)> reveal;   // shown selected in the file manager
        QString appVersion;                                // for the updates' minimum version
        std::function<void(const QString &name, double volume)> playSound;
        std::function<void(QWidget *anchor, const QString &notes)> showUpdateInfo;
    };

    ExtensionManagerWindow(ExtensionInstaller &installer, PacInstaller &pacs, Prompter *prompter, Services services,
                           QWidget *parent = nullptr);

    void refreshTable();
    void selectKind(extensionlists::Kind kind);
    extensionlists::Kind kind() const { return m_kind; }
    // Installs package, bundle and theme files, each by its name.
    void processInstallExtension(const QStringList &paths);
    void installExt();
    void uninstallExt();
    // Delete: the search field's text while it is edited, else the selected rows.
    void uninstallExtensionViaKeyboard();
    void showInFinder();
    // Checks the shown components' feeds; found updates are listed under Updates.
    void checkForUpdates();
    bool checkingForUpdates() const;
    // Asks (naming the host), then downloads and installs the update of that row.
    void installExtensionUpdate(addonUpdateButton *button);
    QLabel *updateWarningLabel() const { return m_warning; }

    const extensionlists::Lists &lists() const { return m_lists; }
    const QVariantList &shown() const { return m_shown; }
    QListWidget *table() const { return m_table; }
    // Shown over the list, which is dimmed, while updates are checked.
    QWidget *workingView() const { return m_working; }
    QLineEdit *searchField() const { return m_search; }
    QComboBox *kindButton() const { return m_kinds; }
    bool inWorkMode() const;

Q_SIGNALS:
    void tableRefreshed();
    void updateCheckFinished();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setExDataFeed();
    void populateCountLabels();
    void setSearchPlaceholder();
    void toggleWorkMode(bool on);
    void incrementProgressBar();
    bool processUninstallExt(const QVariantMap &entry, bool ask);
    static QStringList installablePaths(const QMimeData *mime);
    void showRows();
    void applyUpdateRecords();
    void replaceByUpdateRecords();
    void setUpdateLabel();
    void showWorking(bool on);
    void setControlsEnabled(bool enabled);

    ExtensionInstaller &m_installer;
    PacInstaller &m_pacs;
    Prompter *m_prompter = nullptr;
    Services m_services;
    extensionlists::Lists m_lists;
    QVariantList m_shown;
    extensionlists::Kind m_kind = extensionlists::All;
    double m_increment = 0;
    QComboBox *m_kinds = nullptr;
    QLineEdit *m_search = nullptr;
    QListWidget *m_table = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_remove = nullptr;
    QProgressBar *m_progress = nullptr;
    // Over the dimmed list while updates are checked: a busy spinner.
    QWidget *m_working = nullptr;
    QLabel *m_warning = nullptr;
    QToolButton *m_check = nullptr;
    FeskUpdateCheck *m_updates = nullptr;
};

} // namespace zunds
