#pragma once

#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QUndoStack;

namespace zunds {

class CodeTextField;
class FeskCodePreview;
class FeskPanel;
class Prompter;
namespace feskbuilder {
struct Outcome;
}

// The component builder: the installed components by title; the open one's
// details and markup; create, duplicate, remove, save and pack.
class FeskBuilderWindow : public QWidget
{
    Q_OBJECT
public:
    struct Host
    {
        QString feskRoot;
        QString templatesRoot;
        QString author;
        Prompter *prompter = nullptr;
        // A save location for a package ("" when cancelled).
        std::function<QString(const QString &proposedName)> packLocation;
        // After any change of the installed components.
        std::function<void()> changed;
        // Files to add to the includes or resources ("" entries skipped;
        // none when cancelled).
        std::function<QStringList(const QString &title, const QString &message)> selectFiles;
        // Text for the clipboard (the function skeleton); false when refused.
        std::function<bool(const QString &text)> copyText;
        // A desktop notification.
        std::function<void(const QString &text)> notify;
        // Opens a file in its default application.
        std::function<void(const QString &path)> openFile;
        // Shows a folder in the file manager.
        std::function<void(const QString &path)> reveal;
        // Opens a web page in the browser.
        std::function<void(const QString &address)> openWebAddress;
    };
    explicit FeskBuilderWindow(Host host, QWidget *parent = nullptr);

    void reloadTable();
    // Re-reads the index after an install or uninstall, keeping the open component.
    void refreshFeskTable();
    // Opens the component with that id (the first row when none).
    void openFesk(const QString &feskID);
    QVariantMap openEntry() const { return m_open; }

    // The window's actions, as its buttons run them.
    void createFesk(const QString &title, const QString &idStem, const QString &templateName);
    void duplicateFesk();
    void removeFesk();
    // The row's Remove button: that component, asked first.
    void removeFesk(const QVariantMap &entry);
    // The row's Show In Folder button.
    void revealFesk(const QVariantMap &entry);
    void saveFesk();
    void packFesk();
    // Asks for title, ID and template, then creates.
    void newFeskSheet();

    QListWidget *table() const { return m_table; }
    // Where a component row's Show In Folder (or Remove) button is drawn, in
    // the table's viewport.
    QRect rowButtonRect(int row, bool remove) const;
    QLineEdit *field(const QString &key) const;
    CodeTextField *htmlField() const { return m_html; }
    CodeTextField *templateValuesField() const { return m_templateValues; }
    QString lastMessage() const { return m_lastMessage; }
    bool hasUnsavedChanges() const { return m_unsaved; }
    QUndoStack *undoStack() const { return m_undo; }
    // The two documentation pages the builder's buttons open.
    static QString devDocsAddress();
    static QString helperClassesAddress();

    // The control editor: the open component's control records, as the
    // inspector will build them.
    QVariantList controls() const { return m_controls; }
    QListWidget *controlTable() const { return m_uiTable; }
    FeskPanel *controlPreview() const { return m_preview; }
    QFrame *selectionMarker() const { return m_marker; }
    int selectedControl() const { return m_selectedControl; }
    // The add menu's item of that tag (1..22).
    void addUIObject(int tag);
    void removeUIObject();
    void duplicateUIObject();
    void copyFunctionToClipboard();
    // The includes and resources lists (the folders' entries).
    QListWidget *includesTable() const { return m_includes; }
    QListWidget *resourceTable() const { return m_resources; }
    void addResource(bool resources);
    // Copies files (dropped or chosen) into the includes or resources.
    void addFiles(bool resources, const QStringList &paths);
    void removeResource(bool resources);
    FeskCodePreview *codePreview() const { return m_codePreview; }
    QToolButton *scriptMenuButton() const { return m_scriptMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing offers to save, then shows the open component as stored.
    void closeEvent(QCloseEvent *event) override;

private:
    class ControlOrdering;
    // The control list as an undo step left it.
    void restoreControls(const QVariantList &controls, int selected);
    void buildControlEditor(QWidget *page);
    void buildFilesPage(QWidget *page);
    void refreshUITable(const std::optional<QVariantMap> &record);
    void reloadControlTable();
    void selectControl(int row);
    void loadControl(int row);
    void updateUIObject(QWidget *changed);
    void refreshUIPreview();
    void setUISelectionMarker();
    void refreshFileLists();
    QString openFolder() const;
    void setUnsaved();
    void clearUnsaved();
    // Save is enabled while title, ID, author, description, keywords and
    // version all hold text; `changed` is the field just edited.
    void checkSaveEnabled(QLineEdit *changed);
    void setWindowThemeColor();
    void populateHTMLPreview();
    void populateOpenScriptMenu();
    void buildSettingsPage(QWidget *page);
    void buildIconsPage(QWidget *page);
    void refreshIconWells();
    // Asks to save the open component's changes before another opens.
    void offerToSave();

    void enableControls();
    // After a create or duplicate: the new component open, or why not.
    void showOutcome(const feskbuilder::Outcome &outcome);
    void alert(const QString &message);

    Host m_host;
    QVariantList m_installed;
    QVariantMap m_open;
    QListWidget *m_table;
    QHash<QString, QLineEdit *> m_fields;
    QComboBox *m_category;
    QComboBox *m_previewStyle = nullptr, *m_framework = nullptr;
    CodeTextField *m_html;
    CodeTextField *m_templateValues = nullptr;
    QPushButton *m_save, *m_duplicate, *m_remove, *m_pack;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_placeholder = nullptr;
    QUndoStack *m_undo = nullptr;
    QString m_lastMessage;
    bool m_unsaved = false;

    QVariantList m_controls;
    int m_selectedControl = 0;
    bool m_loadingControl = false;
    QListWidget *m_uiTable = nullptr;
    QToolButton *m_addUI = nullptr;
    QPushButton *m_removeUI = nullptr, *m_duplicateUI = nullptr, *m_copyFunction = nullptr;
    QLineEdit *m_uiTitle = nullptr, *m_uiFunc = nullptr, *m_uiAttr = nullptr, *m_uiValue = nullptr,
              *m_uiTooltip = nullptr;
    QCheckBox *m_includeTitle = nullptr, *m_multiRes = nullptr, *m_fullWidth = nullptr, *m_globalSwatches = nullptr,
              *m_showDecimal = nullptr;
    QScrollArea *m_previewScroll = nullptr;
    FeskPanel *m_preview = nullptr;
    QFrame *m_marker = nullptr;
    QListWidget *m_includes = nullptr, *m_resources = nullptr;
    FeskCodePreview *m_codePreview = nullptr;
    QToolButton *m_scriptMenu = nullptr;
    QLabel *m_unsavedWarning = nullptr;
    QHash<QString, QCheckBox *> m_hideFlags;
    QHash<int, QLabel *> m_imageWells; // by FeskImage
};

} // namespace zunds
