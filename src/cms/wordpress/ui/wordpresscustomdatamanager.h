#pragma once

#include "cms/wordpress/wordpresscustomdata.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QUndoStack;

namespace zunds {

// The WordPress custom data manager: the project's custom post types,
// custom fields and customizer items, one kind at a time; add, edit (a
// typed value is written 0.5 s after the last key, in a form that opens
// beside the record's row), remove, reorder by drag (undoable, 20 levels)
// and copy to another project.
class wpCustomDataManager : public QWidget
{
    Q_OBJECT
public:
    wpCustomDataManager(wordpressdata::Host host, std::function<QString()> projectID, QWidget *parent = nullptr);

    int dataMode() const { return m_mode; }
    void processSetDataMode(int mode);
    // The lists changed outside (another project shown, a file read).
    void refreshTable();
    void setSelectedRow(int row);
    int selectedRow() const;
    QUndoStack *undoStack() const { return m_undo; }
    // A drop between rows: `from` goes before the row now at `to`.
    void moveRowToNewPosition(int to, int from);

    void copy();
    void paste();
    // Opens the edit form beside the row (selecting it), or closes it when
    // it is open.
    void openEditItemPopover(int row);
    // A typed value not written yet goes into its own record now, before the
    // selection, the kind or the list changes under it.
    void flushPendingEdit();
    // Whether a typed value is still waiting to be written.
    bool editPending() const { return m_editTimer.isActive(); }

    // Shown instead of a modal alert, so tests and the window read it alike.
    std::function<void(const QString &title, const QString &message)> errorAlert;
    std::function<void()> sameProjectPaste; // plays the refusal sound

    QListWidget *customDataTable = nullptr;
    QComboBox *dataModeSelector = nullptr;
    QPushButton *addBtn = nullptr, *removeBtn = nullptr;
    QLineEdit *nameTextField = nullptr, *nameMultiTextField = nullptr, *descTextField = nullptr,
              *menuIconField = nullptr, *customizerValueField = nullptr;
    QComboBox *menuPositionPopBtn = nullptr, *wordpressIconBtn = nullptr, *customizerTypePopBtn = nullptr;
    QLabel *warningIcon = nullptr, *multiNameLabel = nullptr, *descLabel = nullptr;
    QWidget *customPostControlView = nullptr, *customizerControlView = nullptr, *editForm = nullptr;
    QList<QCheckBox *> checkboxes; // each names its record key in property "targetType"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void addCustomDataType();
    void removeItemFromArray();
    void populateEditForm();
    void showEditForm(int row);
    // The form's size for the kind shown and the locale's language.
    void setPopoverHeight();
    void placeEditForm(int row);
    void textEdited(QLineEdit *field, const QString &key);
    void updateArrayDataItem();
    void writeValue(const QString &key, const QString &value, int row);
    QVariantList records() const { return m_host.list(m_mode); }

    wordpressdata::Host m_host;
    std::function<QString()> m_projectID;
    int m_mode = 0;
    QUndoStack *m_undo = nullptr;
    QTimer m_editTimer;
    QString m_pendingKey, m_pendingValue;
    // The project the pending value was typed for.
    QString m_pendingProject;
    int m_pendingRow = -1;
    bool m_filling = false;
    QPointer<QWidget> m_watchedWindow; // the window the open form keeps beside
};

} // namespace zunds
