#pragma once

#include "sections/sectioneditormodel.h"

#include <QLabel>
#include <QMainWindow>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMimeData;
class QPushButton;
class QTableWidget;
class QUndoStack;

namespace zunds {

class CodeTextField;

class Prompter;

// An image well that takes one dropped PNG or JPG file from outside the
// program (at most 3,000,100 bytes, no web address).
class customFeskImgWell : public QLabel
{
    Q_OBJECT
public:
    explicit customFeskImgWell(QWidget *parent = nullptr);
    static constexpr qint64 maxFileSize = 3000100;
    // The path of an acceptable drop, or "".
    static QString acceptedPath(const QMimeData *mime);
    void setImage(const QImage &image);

Q_SIGNALS:
    void imageDropped(const QString &path);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// The section editor: the user library's sections, one loaded at a time for
// editing, and the library's packages and AI assembly files.
class zundEditor : public QMainWindow
{
    Q_OBJECT
public:
    struct Panels
    {
        // A save panel: the chosen path, or "".
        std::function<QString(const QString &title, const QString &message, const QString &name)> save;
        // An open panel for one JSON file: its path, or "".
        std::function<QString(const QString &title)> open;
        std::function<void(const QString &text)> copyToClipboard;
        std::function<void(const QString &text)> notify;
        std::function<void(const QString &folder)> reveal;
    };

    zundEditor(const QString &coreRoot, const QString &userRoot, Prompter *prompter, QWidget *parent = nullptr);

    SectionEditorModel &model() { return m_model; }
    Panels &panels() { return m_panels; }
    QTableWidget *zundTable() const { return m_table; }
    QLineEdit *titleField() const { return m_title; }
    QComboBox *categorieBtn() const { return m_category; }
    QComboBox *codeEditorSelectorBtn() const { return m_codeSelector; }
    CodeTextField *codeEditorView() const { return m_code; }
    QPushButton *saveBtn() const { return m_save; }
    QLabel *saveWarningLabel() const { return m_warning; }
    bool saveFlag() const { return m_saveFlag; }
    // The editor's own edit history (20 steps), reached by the undo and redo
    // keys in any of its fields; loading another section empties it.
    QUndoStack *undoStack() const { return m_undo; }

    void refreshZundTable();
    void processLoadZundData(int row);
    void saveZundChanges();
    void processUninstallZund(int row);
    void exportThumbnail(bool preview);
    void exportZund();
    void generateZundAIAssemblyJSON();
    void importZundAIDescriptions();
    void copyZundDescriptionAIPromptToClipboard();
    void updateZundLibrary();

Q_SIGNALS:
    // A section was saved, uninstalled or its description imported.
    void libraryChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ZundEditorEdit;
    // Records the fields as they now stand as one step of the history.
    void recordEdit(int source);
    void restoreFields(const SectionEditorModel::Fields &fields, int codeTag);
    void setSaveFlag(bool flag);
    void showFields();
    void collectFields();
    void askToSaveChanges();
    void selectionChanged();
    QList<int> selectedRows() const;

    SectionEditorModel m_model;
    Prompter *m_prompter;
    Panels m_panels;
    bool m_saveFlag = false;
    bool m_filling = false;
    QTableWidget *m_table;
    QLineEdit *m_title, *m_author, *m_keywords, *m_description, *m_library, *m_framework;
    QComboBox *m_category;
    customFeskImgWell *m_thumb;
    customFeskImgWell *m_preview;
    QLabel *m_id;
    QComboBox *m_codeSelector;
    CodeTextField *m_code;
    QCheckBox *m_disableCodeMode;
    QPushButton *m_save;
    QLabel *m_warning;
    QWidget *m_fieldsPanel;
    QUndoStack *m_undo;
    SectionEditorModel::Fields m_recorded; // the fields at the last step
};

} // namespace zunds
