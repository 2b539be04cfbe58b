#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QUrl;

namespace zunds {

class AppDelegate;
class Preferences;

// The preferences window ("Settings"). Every control writes its key as soon
// as it changes; keys read by subsystems that are not running only store
// their value and take effect when their owner reads them.
class PrefsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PrefsWindow(AppDelegate &delegate, QWidget *parent = nullptr);

    // Selects a tab and sizes the window for it, keeping the top edge.
    void setPrefTab(int tab);
    int currentTab() const;
    QTabWidget *tabs() const { return m_tabs; }
    QPushButton *copyMCPPathButton() const { return m_copyMCP; }

    // Applies a chosen backup folder (the folder dialog's result).
    void setBackupVaultPath(const QString &path);
    void resetVaultLocation();
    void resetCodeEditorStyle();
    void resetNotifications();
    void copyMCPServerPath();

    // Where the help site lives (a setting); the article depends on the tab.
    // The window's help button opens it in the browser.
    QString helpUrl() const;
    void openHelpURL();
    void setURLOpener(std::function<void(const QUrl &)> opener) { m_openURL = std::move(opener); }

Q_SIGNALS:
    // Notices for the document and tool windows.
    void previewTypeChanged();
    void windowVisibleChanged();
    void enableStylusFeatures();
    void storeSearchChanged(bool on);
    void autoBackupChanged(bool on);
    void codeEditorFontChanged();

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildGeneralTab();
    QWidget *buildInterfaceTab();
    QWidget *buildPreviewTab();
    QWidget *buildFeedbackTab();
    QWidget *buildCodeTab();
    QWidget *buildAITab();
    QWidget *buildBackupTab();

    QCheckBox *addSwitch(QWidget *tab, const QString &key, const QString &title);
    QComboBox *addChoice(const QString &name);
    QLineEdit *addField(const QString &name, const QString &text);
    void switchAction(const QString &key, bool on);
    void enableStylusFeaturesChanged();
    void setAppLanguage(const QString &code);
    void showVaultPath();
    void selectVaultPath();
    void setWindowThemeColor();

    AppDelegate &m_delegate;
    Preferences &m_prefs;
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_codeFace = nullptr;
    QComboBox *m_codeSize = nullptr;
    QLineEdit *m_vaultField = nullptr;
    QPushButton *m_copyMCP = nullptr;
    int m_topEdge = -1;
    std::function<void(const QUrl &)> m_openURL;
};

} // namespace zunds
