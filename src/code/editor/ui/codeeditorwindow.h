#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace zunds {

class CodeTextField;
class CodeZoneSession;

// The built-in code editor: a zone chooser, one code text field, the line
// saying where the code ends up, and the caret's row and column (or a
// warning with a fix). Every change of the text goes at once to the
// session's change applier; the window stores nothing itself.
class codeEditor : public QWidget
{
    Q_OBJECT
public:
    struct Host
    {
        // The canvas selection is a code widget.
        std::function<bool()> selectionIsCodeWidget;
        std::function<void(const QString &script)> executeCanvasJS;
        // The project exports a WordPress theme.
        std::function<bool()> isWordpressProject;
        // The ranges the code page's view has selected (its source).
        std::function<QList<QPair<int, int>>()> codePageSelectionRanges;
        // The project's asset paths, for "img/" completion.
        std::function<QStringList()> assetPaths;
    };

    codeEditor(CodeZoneSession &session, Host host, QWidget *parent = nullptr);

    CodeTextField *codeEditorView() const { return m_field; }
    QComboBox *codeAreaPopBtn() const { return m_zones; }
    QLabel *codeEditorInfoLabel() const { return m_info; }
    QLabel *contentWarningLabel() const { return m_warning; }
    QPushButton *tidyBtn() const { return m_tidy; }
    QString row() const { return m_row; }
    QString column() const { return m_column; }

    // Shows the session's feed text as the active zone's text.
    void populateCodeData();
    // The active page is (or stops being) a code page.
    void toggleCodePageMode(bool codePage);
    // Back to the project header zone.
    void resetCodeEditorFeed();
    // The selection is no code widget: the zone chooser stops offering one.
    void hideCodeWidgetZoneMenuItem();
    // Makes the zone of a menu tag active (99: the selected code widget).
    void processSettingCodeFeed(int tag);
    void setSelectionRanges(const QList<QPair<int, int>> &ranges);
    void replaceContent(const QString &text);
    void appendContent(const QString &text);
    void tidyContents();
    void warningFixAction();
    // The next or previous zone of the chooser (Ctrl+Tab, Ctrl+Shift+Tab).
    void selectNextKeyView() { moveToZone(true); }
    void selectPreviousKeyView() { moveToZone(false); }

Q_SIGNALS:
    // Done or Escape.
    void closeRequested();

private:
    void textChanged();
    void selectionChanged();
    void refreshCodeWidgetMenuItem();
    void removeAttachmentMenuItem();
    void checkForCodeWidgetInAppPreviewWarning(const QString &text);
    void showPreferences();
    int itemForTag(int tag) const;
    void moveToZone(bool next);

    CodeZoneSession &m_session;
    Host m_host;
    QComboBox *m_zones;
    CodeTextField *m_field;
    QLabel *m_info;
    QWidget *m_cursorPosition;
    QLabel *m_rowColumn;
    QFrame *m_warningBox;
    QLabel *m_warning;
    QPushButton *m_fix;
    QPushButton *m_tidy;
    QPushButton *m_prefs;
    QPointer<QFrame> m_prefsPopup;
    QString m_row = QStringLiteral("1");
    QString m_column = QStringLiteral("1");
    qsizetype m_lastCodeTextLength = 0;
    bool m_codePageMode = false;
    int m_fixAction = 0;
};

} // namespace zunds
