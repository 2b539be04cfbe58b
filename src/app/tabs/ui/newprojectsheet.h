#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zunds {

struct ProjectState;

// The small window shown over a new project: site name and address,
// framework, output type, page language, page suffix, embedded assets and
// site theme. The output pop-up offers every output the project can have
// (Dulm only while its add-on is installed). Every control writes straight into the project it was opened
// for (found through `projectState` each time, so switching projects meanwhile
// never redirects it); closing with "Done" applies the framework to that
// project's canvas.
class newProjectStartWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        // The containers of the project the sheet was opened for; null once
        // that project is gone (the controls then change nothing).
        std::function<ProjectState *()> projectState;
        std::function<void()> setProjectStateUnsaved;
        std::function<void(const QString &script)> executeJS;
        // Sets one page field on every page of the project.
        std::function<void(const QString &field, const QString &value)> updateValueForAllPages;
        std::function<void(const QString &key, const QVariant &value)> updateExportSetting;
        // Two-button question: true for the first button.
        std::function<bool(const QString &message, const QString &title, const QString &first,
                           const QString &second)>
            question;
        std::function<void()> applyProjectThemeID;
        // The window follows a new framework (section bars, page snapshots).
        std::function<void()> frameworkChanged;
        // The window follows a new output (new-page sheet, WordPress data
        // button, zoom control).
        std::function<void()> outputChanged;
        // Runs after the window closed in any way (WordPress follow-ups and so on).
        std::function<void()> windowWillClose;
    };

    explicit newProjectStartWindow(Hooks hooks, bool dulmInstalled = false, QWidget *parent = nullptr);

    // Whether the Dulm add-on is installed (the output pop-up offers Dulm then).
    void setDulmInstalled(bool installed);

    // The project the sheet edits (set by whoever opens it).
    QString projectID() const { return m_projectID; }
    void setProjectID(const QString &projectID) { m_projectID = projectID; }

    // Empties the fields and shows the titles a new project starts with.
    void resetFields(bool embedAssetsByDefault);
    // "No Theme" and the installed site themes.
    void populateThemeMenu();
    // The width for the system language ("es", "fr", ...).
    static int widthForLanguage(const QString &languageCode);
    // What an information button explains: 1 the site name, 2 the web
    // address, 3 embedded assets; empty for any other tag.
    static QString popoverInfoText(int tag);
    // Opens the information popover of a button under it.
    void showPopoverInfo(QToolButton *sender);
    QFrame *infoPopover() const { return m_infoPopover; }

    QLineEdit *siteNameField = nullptr;
    QLineEdit *siteAddressField = nullptr;
    QComboBox *frameworkButton = nullptr;
    QComboBox *cmsPopUpButton = nullptr;
    QComboBox *pageLangButton = nullptr;
    QComboBox *pageExtDropdown = nullptr;
    QComboBox *themeBtn = nullptr;
    QCheckBox *embedAssetCheck = nullptr;
    // The information buttons beside the site name, the web address and the
    // embed check box (tags 1, 2 and 3).
    QToolButton *siteNameInfoBtn = nullptr;
    QToolButton *siteAddressInfoBtn = nullptr;
    QToolButton *embedAssetsInfoBtn = nullptr;

public Q_SLOTS:
    void closeWindow();

protected:
    void done(int result) override;

private:
    void setProjectFramework();
    void setProjectCMS();
    void changeLanguage();
    void setNewPageExt();
    void populateOutputMenu(const QString &current);

    ProjectState *state() const { return m_hooks.projectState ? m_hooks.projectState() : nullptr; }

    QToolButton *infoButton(int tag, const QString &objectName);

    Hooks m_hooks;
    QFrame *m_infoPopover = nullptr;
    QLabel *m_infoLabel = nullptr;
    QString m_projectID;
    bool m_resetting = false;
    bool m_closed = false;
    bool m_dulmInstalled = false;
};

} // namespace zunds
