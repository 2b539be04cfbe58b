/*
 * Lets a user browse the installed sections in a table, edit the chosen one and save, export or
 * uninstall it. Picking a row loads it into the model, and showFields copies the model's fields
 * into the widgets; edits travel back through collectFields. Typed text, category and check box
 * changes also go through recordEdit, which pushes before-and-after snapshots onto one undo stack,
 * and restoreFields puts a snapshot back. The save flag drives the unsaved warning and the
 * question asked before another row loads or the window closes. Dialogs, reveal and clipboard come
 * from the m_panels callbacks, which are tested before use.
 */
#include "sections/ui/sectioneditorwindow.h"

#include "code/editor/ui/codetextfield.h"
#include "controls/ui/appstyle.h"
#include "controls/undokeys.h"
#include "platform/prompter.h"
#include "sections/zundobject.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace zunds {

// --- the image well ---

customFeskImgWell::customFeskImgWell(QWidget *parent) : QLabel(parent)
{
    setAcceptDrops(true);
    setMinimumSize(180, 110);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
}

// Returns the path of the one image file the drag carries, or an empty string when it is refused.
// It must be a single local URL to an existing file with the suffix png or jpg in either case, no
// larger than maxFileSize. A drag of two images is refused whole instead of taking the first. Both
// drag handlers rely on this one test, so entering and dropping agree.
QString customFeskImgWell::acceptedPath(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().first();
    if (!url.isLocalFile() || url.toString().contains(QLatin1String("http")))
        return {};
    const QFileInfo file(url.toLocalFile());
    const QString suffix = file.suffix().toLower();
    if ((suffix != QLatin1String("png") && suffix != QLatin1String("jpg")) || !file.isFile()
        || file.size() > maxFileSize)
        return {};
    // The canonical path has symbolic links resolved, so listeners get the real file's location.
    return file.canonicalFilePath();
}

// Scales to the well's size at the moment of the call, keeping proportions: a 600x600 image in a
// 180x110 well becomes 110x110. A null image clears the well, which is how a section without a
// picture is shown.
void customFeskImgWell::setImage(const QImage &image)
{
    setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(size(), Qt::KeepAspectRatio,
                                                                            Qt::SmoothTransformation)));
}

void customFeskImgWell::dragEnterEvent(QDragEnterEvent *event)
{
    // A non-null source means the drag began in this same application, so the wells take pictures
    // from outside it and not from its own widgets. Without accepting here, Qt would not deliver
    // the drop.
    if (isEnabled() && !event->source() && !acceptedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void customFeskImgWell::dropEvent(QDropEvent *event)
{
    // Tested again at the drop, because the file may have been moved or changed since the drag
    // entered.
    const QString path = acceptedPath(event->mimeData());
    if (path.isEmpty() || event->source())
        return;
    event->acceptProposedAction();
    Q_EMIT imageDropped(path);
}

// --- the editor ---

namespace {

// Compares what the user can edit here. The id and the framework are left out because the window
// shows them without letting them be changed. A new editable field must be added here too, or
// recordEdit will take its edits for no change and record no undo step.
bool sameFields(const SectionEditorModel::Fields &a, const SectionEditorModel::Fields &b)
{
    return a.title == b.title && a.author == b.author && a.keywords == b.keywords && a.description == b.description
           && a.library == b.library && a.categoryID == b.categoryID && a.codePageDisable == b.codePageDisable
           && a.html == b.html && a.classes == b.classes;
}

// Where an edit was made: one of the text fields, the code view with the
// code text it showed, the category or the check box. Typing on in the same
// place joins the step before.
enum EditSource { TitleEdit, AuthorEdit, KeywordsEdit, DescriptionEdit, LibraryEdit, CodeEdit, CategoryEdit, CheckEdit };

} // namespace

// One undo step, holding the complete fields before and after an edit instead of a difference.
// Undo and redo therefore just hand a snapshot to restoreFields, whichever field was touched.
class ZundEditorEdit : public QUndoCommand
{
public:
    ZundEditorEdit(zundEditor *editor, SectionEditorModel::Fields before, SectionEditorModel::Fields after, int source,
                   int codeTag)
        : QUndoCommand(QObject::tr("Edit")), m_editor(editor), m_before(std::move(before)), m_after(std::move(after)),
          m_source(source), m_codeTag(codeTag)
    {
    }
    // QUndoStack offers a new command to the one before it when both return the same id other than
    // -1. Sharing one id means mergeWith has to tell the edit sources apart.
    int id() const override { return 1; }
    // Joins continued typing into one step by keeping the old "before" and taking the newer
    // "after". Typing "a" and then "b" into an empty title leaves one step from "" to "ab". Edits
    // with the code view on another text stay separate, and so do category and check box changes,
    // which are complete choices in themselves.
    bool mergeWith(const QUndoCommand *other) override
    {
        // The cast relies on id(): the stack passes in commands with the same id, and this is the
        // class pushed here.
        const auto *next = static_cast<const ZundEditorEdit *>(other);
        if (next->m_source != m_source || next->m_codeTag != m_codeTag || m_source == CategoryEdit
            || m_source == CheckEdit)
            return false;
        m_after = next->m_after;
        return true;
    }
    void undo() override { m_editor->restoreFields(m_before, m_codeTag); }
    void redo() override
    {
        // The first run is the edit itself, already on screen.
        if (m_done)
            m_editor->restoreFields(m_after, m_codeTag);
        m_done = true;
    }

private:
    // Not owned. The undo stack is a child of the editor, so the commands do not outlive the
    // editor they point to.
    zundEditor *m_editor;
    SectionEditorModel::Fields m_before, m_after;
    int m_source;
    // The code selector's index when the edit was made, so undoing a change to a class text brings
    // that text back into view.
    int m_codeTag;
    // QUndoStack::push calls redo() at once; this flag lets that first call pass without refilling
    // the widgets under the user's cursor.
    bool m_done = false;
};

zundEditor::zundEditor(const QString &coreRoot, const QString &userRoot, Prompter *prompter, QWidget *parent)
    : QMainWindow(parent), m_prompter(prompter), m_table(new QTableWidget(0, 1)), m_title(new QLineEdit),
      m_author(new QLineEdit), m_keywords(new QLineEdit), m_description(new QLineEdit), m_library(new QLineEdit),
      m_framework(new QLineEdit), m_category(new QComboBox), m_thumb(new customFeskImgWell),
      m_preview(new customFeskImgWell), m_id(new QLabel), m_codeSelector(new QComboBox), m_code(new CodeTextField),
      m_disableCodeMode(new QCheckBox(tr("Not offered on code pages"))), m_save(new QPushButton(tr("Save"))),
      m_warning(new QLabel(tr("Contains unsaved changes"))), m_fieldsPanel(new QWidget), m_undo(new QUndoStack(this))
{
    // Qt accepts a new limit only while the stack is empty, so this comes before any edit. Beyond
    // 20 steps the oldest ones are dropped.
    m_undo->setUndoLimit(20);
    setObjectName(QStringLiteral("zundEditor"));
    setWindowTitle(tr("Zund Editor"));
    resize(1000, 700);
    m_model.setRoots(coreRoot, userRoot);
    m_table->setObjectName(QStringLiteral("zundTable"));
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be chosen for a joint export; selectionChanged then locks the fields.
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_framework->setReadOnly(true);
    m_title->setObjectName(QStringLiteral("titleField"));
    m_author->setObjectName(QStringLiteral("authorField"));
    m_thumb->setObjectName(QStringLiteral("thumbImageView"));
    m_preview->setObjectName(QStringLiteral("previewImageView"));
    // The id goes in as item data, which showFields searches and collectFields reads back, so the
    // translated title can change freely. Favourites is left out and cannot be assigned to a
    // section here.
    for (const ZundCategory &category : zundCategoryList())
        if (category.id != QLatin1String("favourites"))
            m_category->addItem(tr(qPrintable(category.title)), category.id);
    // The order matters: index 0 is the HTML, and indexes 1 to 4 map to entries 0 to 3 of the
    // class texts in showFields and collectFields.
    for (const char *title : {"Zund HTML", "Desktop Classes", "Tablet Classes", "Mobile Classes", "Small Mobile Classes"})
        m_codeSelector->addItem(tr(title));
    m_code->setObjectName(QStringLiteral("codeEditorView"));

    auto *form = new QFormLayout;
    form->addRow(tr("Title"), m_title);
    form->addRow(tr("Author"), m_author);
    form->addRow(tr("Keywords"), m_keywords);
    form->addRow(tr("Description"), m_description);
    form->addRow(tr("Libraries"), m_library);
    form->addRow(tr("Category"), m_category);
    form->addRow(tr("Framework"), m_framework);
    form->addRow(tr("ID"), m_id);
    auto *images = new QHBoxLayout;
    images->addWidget(m_thumb);
    images->addWidget(m_preview);
    auto *exportThumb = new QPushButton(tr("Export Thumb"));
    auto *exportButton = new QPushButton(tr("Export"));
    exportButton->setToolTip(tr("Export"));
    auto *aiButton = new QToolButton;
    aiButton->setText(tr("AI Assembly"));
    aiButton->setPopupMode(QToolButton::InstantPopup);
    auto *aiMenu = new QMenu(aiButton);
    aiMenu->addAction(tr("Export Zund AI Assembly Data…"), this, &zundEditor::generateZundAIAssemblyJSON);
    aiMenu->addAction(tr("Import Zund AI Descriptions…"), this, &zundEditor::importZundAIDescriptions);
    aiMenu->addAction(tr("Copy AI Description Prompt"), this, &zundEditor::copyZundDescriptionAIPromptToClipboard);
    aiMenu->addSeparator();
    aiMenu->addAction(tr("Convert Core Zund Thumbnails"), this, &zundEditor::updateZundLibrary);
    aiButton->setMenu(aiMenu);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_warning);
    buttons->addStretch(1);
    buttons->addWidget(exportThumb);
    buttons->addWidget(m_save);
    // Export packs every chosen row and the AI menu works on the whole user
    // library: both stay usable while several rows, or none, are chosen.
    auto *libraryActions = new QHBoxLayout;
    libraryActions->setContentsMargins(8, 0, 8, 8);
    libraryActions->addStretch(1);
    libraryActions->addWidget(aiButton);
    libraryActions->addWidget(exportButton);
    auto *fields = new QVBoxLayout(m_fieldsPanel);
    fields->addLayout(form);
    fields->addLayout(images);
    fields->addWidget(m_codeSelector);
    fields->addWidget(m_code, 1);
    fields->addWidget(m_disableCodeMode);
    fields->addLayout(buttons);
    auto *split = new QSplitter;
    split->addWidget(m_table);
    split->addWidget(m_fieldsPanel);
    split->setStretchFactor(1, 1);
    auto *central = new QWidget;
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->addWidget(split, 1);
    centralLayout->addLayout(libraryActions);
    setCentralWidget(central);

    // The list position doubles as the EditSource value passed to recordEdit, from TitleEdit at 0
    // to LibraryEdit at 4. Reordering either the list or the enum alone would make typing merge
    // under the wrong source.
    const QList<QLineEdit *> textFields{m_title, m_author, m_keywords, m_description, m_library};
    for (int i = 0; i < textFields.size(); ++i) {
        // QLineEdit sends textEdited for the user's typing but not for setText, so filling the
        // fields from the model does not mark them as changed.
        connect(textFields[i], &QLineEdit::textEdited, this, [this, i] {
            setSaveFlag(true);
            // Must follow setSaveFlag, which enables the button without looking at the title. An
            // empty title keeps Save off.
            m_save->setEnabled(!m_title->text().isEmpty());
            recordEdit(i);
        });
        textFields[i]->installEventFilter(this);
    }
    // The code field's undo keys walk the editor's own history.
    m_code->setOwnHistory(false);
    connect(m_code, &CodeTextField::undoKey, this, [this](bool redo) { redo ? m_undo->redo() : m_undo->undo(); });
    connect(m_code, &CodeTextField::textEdited, this, [this] {
        // While showFields is filling the widgets, a signal from the code view must not count as
        // an edit.
        if (m_filling)
            return;
        // Stored at once, under the selector's current index. By the time the selector reports a
        // change its index has already moved, and unsaved text could no longer be matched to its
        // place.
        collectFields();
        setSaveFlag(true);
        m_save->setEnabled(!m_title->text().isEmpty());
        recordEdit(CodeEdit);
    });
    // The text of the previous choice is already in the model, so switching just shows the fields
    // again.
    connect(m_codeSelector, &QComboBox::activated, this, [this] { showFields(); });
    connect(m_category, &QComboBox::activated, this, [this] {
        setSaveFlag(true);
        recordEdit(CategoryEdit);
    });
    connect(m_disableCodeMode, &QCheckBox::clicked, this, [this] {
        setSaveFlag(true);
        recordEdit(CheckEdit);
    });
    // The filter goes on these widgets as well, so the undo keys reach the shared history while
    // the focus is outside the text fields.
    for (QWidget *other : std::initializer_list<QWidget *>{m_category, m_disableCodeMode, m_table, m_codeSelector})
        other->installEventFilter(this);
    // A new picture sets the save flag but adds no undo step: the undo snapshots hold the fields,
    // while pictures are kept by the model separately.
    connect(m_thumb, &customFeskImgWell::imageDropped, this, [this](const QString &path) {
        m_model.replaceThumb(QImage(path));
        m_thumb->setImage(m_model.thumbImage());
        setSaveFlag(true);
    });
    connect(m_preview, &customFeskImgWell::imageDropped, this, [this](const QString &path) {
        m_model.replacePreview(QImage(path));
        m_preview->setImage(m_model.previewImage());
        setSaveFlag(true);
    });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &zundEditor::selectionChanged);
    connect(m_save, &QPushButton::clicked, this, &zundEditor::saveZundChanges);
    connect(exportThumb, &QPushButton::clicked, this, [this] { exportThumbnail(false); });
    connect(exportButton, &QPushButton::clicked, this, &zundEditor::exportZund);
    m_fieldsPanel->setEnabled(false);
    m_save->hide(); // until a section is chosen
    refreshZundTable();
    setSaveFlag(false);
}

// Reads the installed list again and builds one table row for each section, in the model's order,
// so a table row number is also an index into that list.
void zundEditor::refreshZundTable()
{
    m_model.populateInstalledZundArray();
    // Changing the row count can alter the selection; without the block that would run
    // selectionChanged and load a section in the middle of the rebuild.
    const QSignalBlocker block(m_table);
    m_table->setRowCount(int(m_model.installedZundList().size()));
    for (int row = 0; row < m_model.installedZundList().size(); ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(m_model.installedZundList().at(row).title));
        auto *cell = new QWidget;
        auto *h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 4, 0);
        h->addStretch(1);
        auto *reveal = new QToolButton(cell);
        setAppIcon(reveal, QStringLiteral("external-link"), tr("Show In Folder"));
        reveal->setToolTip(tr("Show In Folder"));
        auto *remove = new QToolButton(cell);
        setAppIcon(remove, QStringLiteral("times"), tr("Remove"));
        remove->setToolTip(tr("Remove"));
        h->addWidget(reveal);
        h->addWidget(remove);
        m_table->setCellWidget(row, 0, cell);
        // The row number is captured by value. It stays right because uninstalling ends in a
        // refresh that replaces these buttons with newly numbered ones.
        connect(reveal, &QToolButton::clicked, this, [this, row] {
            const QString folder = m_model.folderOfRow(row);
            if (!folder.isEmpty() && m_panels.reveal)
                m_panels.reveal(folder);
        });
        connect(remove, &QToolButton::clicked, this, [this, row] { processUninstallZund(row); });
    }
    m_category->setEnabled(!m_model.installedZundList().isEmpty());
}

QList<int> zundEditor::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model may report rows in the order they were picked; choosing row 5 and then 2
    // gives 2, 5, so an export follows the table.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// One row loads that section. Several rows lock the fields and hide Save, leaving the last loaded
// section in the widgets. An empty selection changes nothing.
void zundEditor::selectionChanged()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    if (rows.size() == 1)
        processLoadZundData(rows.first());
    m_fieldsPanel->setEnabled(rows.size() == 1);
    m_save->setVisible(rows.size() <= 1);
}

// Does nothing without unsaved changes. Both answers clear the flag, so Cancel means going on
// without saving, and the question does not come up again for the same edits. Without a prompter
// the edits are not saved.
void zundEditor::askToSaveChanges()
{
    if (!m_saveFlag)
        return;
    if (m_prompter && m_prompter->question(tr("The current custom Zund has unsaved changes, would you like to save them?"),
                                           QStringLiteral("Zunds"), tr("Save"), tr("Cancel")))
        saveZundChanges();
    setSaveFlag(false);
}

void zundEditor::processLoadZundData(int row)
{
    // Has to come before the model loads the new row: saving collects the widgets' text into the
    // model's current fields, which must still belong to the old section.
    askToSaveChanges();
    m_model.processLoadZundData(row);
    showFields();
    m_fieldsPanel->setEnabled(true);
    m_save->show();
    setSaveFlag(false);
    // The old steps hold complete fields of the previous section, and undoing one would write them
    // over the new one.
    m_undo->clear();
    // The starting point against which recordEdit compares the first edit.
    m_recorded = m_model.fields;
}

// Turns the current widget state into an undo step. m_recorded holds the fields as of the last
// step, so it supplies the "before" and then moves on to the new state.
void zundEditor::recordEdit(int source)
{
    if (m_filling || !m_model.loaded())
        return;
    collectFields();
    // A combo box reports activated even when the same entry is picked again; such a choice leaves
    // no step.
    if (sameFields(m_recorded, m_model.fields))
        return;
    const SectionEditorModel::Fields before = m_recorded;
    m_recorded = m_model.fields;
    m_undo->push(new ZundEditorEdit(this, before, m_recorded, source, m_codeSelector->currentIndex()));
}

void zundEditor::restoreFields(const SectionEditorModel::Fields &fields, int codeTag)
{
    m_model.fields = fields;
    // Keeps the baseline in line with what is shown, so that the next edit's "before" is the
    // restored state and not the undone one.
    m_recorded = fields;
    // Selected before showFields, which picks the code text by the current index. Setting it from
    // code does not send activated, so the explicit showFields call is needed.
    if (codeTag >= 0 && codeTag < m_codeSelector->count())
        m_codeSelector->setCurrentIndex(codeTag);
    showFields();
    setSaveFlag(true);
    m_save->setEnabled(!m_title->text().isEmpty());
}

bool zundEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The fields' own histories would undo behind the editor's back.
    if (takeUndoRedoKeys(event, [this](bool redo) { redo ? m_undo->redo() : m_undo->undo(); }))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// Copies the model into the widgets. m_filling is raised throughout, so that signals set off by
// the filling are not recorded as edits.
void zundEditor::showFields()
{
    m_filling = true;
    const SectionEditorModel::Fields &f = m_model.fields;
    m_title->setText(f.title);
    m_author->setText(f.author);
    m_keywords->setText(f.keywords);
    m_description->setText(f.description);
    m_library->setText(f.library);
    m_framework->setText(f.framework);
    const int category = m_category->findData(f.categoryID);
    // An id with no entry in the list is shown as the first category.
    m_category->setCurrentIndex(category >= 0 ? category : 0);
    m_id->setText(f.id.isEmpty() ? tr("No ID") : f.id);
    m_disableCodeMode->setChecked(f.codePageDisable);
    m_thumb->setImage(m_model.thumbImage());
    m_preview->setImage(m_model.previewImage());
    const int tag = m_codeSelector->currentIndex();
    m_code->setSyntaxType(tag >= 1 && tag <= 4 ? CodeTextField::CSS : CodeTextField::HTML);
    m_code->setCssMode(tag >= 1 && tag <= 4);
    // Index 2, Tablet Classes, reads class entry 1; value() gives an empty text when there is no
    // such entry. Index 0, or no selection, shows the HTML.
    m_code->setText(tag >= 1 && tag <= 4 ? f.classes.value(tag - 1) : f.html);
    m_filling = false;
}

// The counterpart of showFields. Only the code text now in view is written back; the others stay
// as they were stored when edited.
void zundEditor::collectFields()
{
    SectionEditorModel::Fields &f = m_model.fields;
    f.title = m_title->text();
    f.author = m_author->text();
    f.keywords = m_keywords->text();
    f.description = m_description->text();
    f.library = m_library->text();
    f.categoryID = m_category->currentData().toString();
    f.codePageDisable = m_disableCodeMode->isChecked();
    const int tag = m_codeSelector->currentIndex();
    if (tag >= 1 && tag <= 4)
        f.classes[tag - 1] = m_code->text();
    else
        f.html = m_code->text();
}

// Keeps the flag, the Save button and the warning in step. Callers with a title rule of their own
// apply it after this call.
void zundEditor::setSaveFlag(bool flag)
{
    m_saveFlag = flag;
    m_save->setEnabled(flag);
    m_warning->setVisible(flag);
}

void zundEditor::saveZundChanges()
{
    collectFields();
    setSaveFlag(false);
    QString error;
    // Set by the model apart from its success result, so that listeners reload the library just
    // when something was really written.
    bool written = false;
    if (!m_model.saveZundChanges(&written, &error)) {
        if (m_prompter)
            m_prompter->basicAlert(QStringLiteral("Zunds"), error);
        return;
    }
    if (written)
        Q_EMIT libraryChanged();
}

void zundEditor::processUninstallZund(int row)
{
    if (row < 0 || row >= m_model.installedZundList().size())
        return;
    // Taken before the removal, while the row still refers to this section. Without a prompter the
    // removal goes ahead unasked.
    const QString title = m_model.installedZundList().at(row).title;
    if (m_prompter && !m_prompter->question(tr("Are you sure you want to uninstall %1?").arg(title),
                                            QStringLiteral("Zunds"), tr("Yes, remove Extension"), tr("Cancel")))
        return;
    QString error;
    if (!m_model.uninstall(row, &error)) {
        if (m_prompter)
            m_prompter->basicAlert(QStringLiteral("Zunds"), error);
        return;
    }
    // Later rows have moved up by one, so the table and the row numbers held by its buttons are
    // rebuilt before others hear of the change.
    refreshZundTable();
    Q_EMIT libraryChanged();
}

// The flag picks between the preview picture and the thumb; the Export Thumb button passes false.
void zundEditor::exportThumbnail(bool preview)
{
    if (!m_model.loaded() || !m_panels.save)
        return;
    const QString path = m_panels.save(tr("Save Zund Thumb"), tr("Select a location for your Custom Zund thumb."),
                                       m_model.fields.title);
    if (path.isEmpty())
        return;
    QString error;
    if (!m_model.exportThumbnail(preview, path, &error) && m_prompter)
        m_prompter->basicAlert(QStringLiteral("Zunds"), error);
}

// Packs the chosen rows. With two or more, the suggested name is the library text instead of one
// section's title. Errors take precedence over the success notice, so a partly successful export
// reports what failed; the notice names the first file made.
void zundEditor::exportZund()
{
    if (!m_panels.save)
        return;
    const QList<int> rows = selectedRows();
    const bool many = rows.size() >= 2;
    const QString path = m_panels.save(many ? tr("Compile Custom Zunds") : tr("Compile Custom Zund"),
                                       many ? tr("Select a location for your Custom Zunds.")
                                            : tr("Select a location for your Custom Zund."),
                                       many ? m_library->text() : m_model.fields.title);
    if (path.isEmpty() || !m_model.loaded())
        return;
    QStringList errors;
    const QStringList made = m_model.compileRows(rows, path, &errors);
    if (!errors.isEmpty() && m_prompter)
        m_prompter->basicAlert(QStringLiteral("Zunds"), errors.join(QLatin1Char('\n')));
    else if (!made.isEmpty() && m_panels.notify)
        m_panels.notify(tr("Exported %1.").arg(QFileInfo(made.first()).fileName()));
}

void zundEditor::generateZundAIAssemblyJSON()
{
    int count = 0;
    const QByteArray json = m_model.generateZundAIAssemblyJSON(&count);
    if (!m_panels.save)
        return;
    QString path = m_panels.save(tr("Export Zund AI Assembly Data"), QString(),
                                 QStringLiteral("Zunds-AI-Assembly-Custom-Zunds.json"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // A write that stores fewer bytes than the JSON holds counts as a failure, as does a file that
    // cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) {
        if (m_prompter)
            m_prompter->basicAlert(QStringLiteral("Zunds"), tr("Failed to save Zund JSON: %1").arg(file.errorString()));
        return;
    }
    qInfo().noquote() << QStringLiteral("Exported %1 Zunds to %2").arg(count).arg(path);
}

void zundEditor::importZundAIDescriptions()
{
    const QString path = m_panels.open ? m_panels.open(tr("Import Zund AI Descriptions")) : QString();
    if (path.isEmpty())
        return;
    QFile file(path);
    // Checked before readAll, so a file above 16 MiB (16,777,216 bytes) is never read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024) {
        if (m_prompter)
            m_prompter->basicAlert(QStringLiteral("Zunds"), tr("Failed to read JSON: %1").arg(file.errorString()));
        return;
    }
    const SectionEditorModel::ImportReport report = m_model.importZundAIDescriptions(file.readAll());
    for (const QString &line : report.log)
        qInfo().noquote() << line;
    // A successful import shows its three counts; a failed one shows the log lines, which carry
    // the reasons. The log is written out in both cases.
    if (m_prompter)
        m_prompter->basicAlert(QStringLiteral("Zunds"),
                               report.ok ? tr("Descriptions imported. Updated: %1, skipped: %2, failed: %3.")
                                               .arg(report.updated)
                                               .arg(report.skipped)
                                               .arg(report.failed)
                                         : report.log.join(QLatin1Char('\n')));
    // An import that changed nothing does not make listeners reload.
    if (report.updated > 0)
        Q_EMIT libraryChanged();
}

void zundEditor::copyZundDescriptionAIPromptToClipboard()
{
    if (m_panels.copyToClipboard)
        m_panels.copyToClipboard(SectionEditorModel::aiAssemblyPrompt());
    if (m_panels.notify)
        m_panels.notify(tr("AI assembly Prompt copyied to clipboard."));
}

// Reports through the log alone, with no dialog.
void zundEditor::updateZundLibrary()
{
    QStringList log;
    m_model.updateZundLibrary(&log);
    for (const QString &line : log)
        qInfo().noquote() << line;
}

void zundEditor::closeEvent(QCloseEvent *event)
{
    // Asked first, because the reload below replaces the fields. Once answered the flag is off, so
    // the same question inside processLoadZundData stays silent.
    askToSaveChanges();
    // Loads the selected row again, so edits the user chose not to save do not linger in the
    // widgets if the window is shown again.
    if (m_model.selectedRow() >= 0 && !m_model.installedZundList().isEmpty())
        processLoadZundData(m_model.selectedRow());
    setSaveFlag(false);
    QMainWindow::closeEvent(event);
}

} // namespace zunds
