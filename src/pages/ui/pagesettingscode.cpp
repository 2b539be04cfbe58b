// The Code and Page File Attachments tabs of the page settings sheet.
#include "canvas/notificationbus.h"
#include "code/codepagehooks.h"
#include "code/editor/ui/codetextfield.h"
#include "controls/appicons.h"
#include "components/feskpaths.h"
#include "controls/ui/appstyle.h"
#include "export/chosenfiles.h"
#include "pages/pageattachments.h"
#include "pages/pageoperations.h"
#include "pages/pagesettingsrules.h"
#include "pages/ui/pagesettingssheet.h"
#include "platform/workspace.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QUndoStack>
#include <QVBoxLayout>

namespace zunds {

namespace {

// The attachments table: rows move by dragging; style, script and JSON files
// dropped from outside are attached.
class pageAttachmentTable : public QTableWidget
{
public:
    // Column 0 holds the file title and takes the spare width; column 1 shrinks to the component
    // mark. The table keeps a reference to the sheet, which must outlive it, and does so as the
    // table's ancestor widget.
    pageAttachmentTable(pageOptions &sheet, QWidget *parent) : QTableWidget(0, 2, parent), m_sheet(sheet)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        // DragDrop rather than InternalMove, because files from other programs must be accepted as
        // well.
        setDragDropMode(QAbstractItemView::DragDrop);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        horizontalHeader()->hide();
        verticalHeader()->hide();
        horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { accept(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { accept(event); }
    // Turns a drop into a call on the sheet and does not pass it to QTableWidget, whose own
    // handling would change cells without touching the attachment list behind them.
    void dropEvent(QDropEvent *event) override
    {
        int row = rowAt(event->position().toPoint().y());
        // rowAt gives -1 below the last row; such a drop goes to the end of the list.
        if (row < 0)
            row = rowCount();
        if (event->source() == this) {
            const int from = currentRow();
            // Reporting IgnoreAction keeps Qt from clearing the dragged cells as it does after a
            // completed move. moveAttachmentRow changes the list and rebuilds the table from it.
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
            if (from >= 0)
                m_sheet.moveAttachmentRow(from, row);
            return;
        }
        QStringList paths;
        // canonicalFilePath resolves symbolic links, so one file reached by two routes gives one
        // path. For a file that does not exist it gives an empty string.
        for (const QUrl &url : event->mimeData()->urls())
            if (url.isLocalFile())
                paths << QFileInfo(url.toLocalFile()).canonicalFilePath();
        event->acceptProposedAction();
        m_sheet.dropAttachmentFiles(paths, row);
    }

private:
    // Shared by drag enter and drag move. One attachable local file among those dragged is enough
    // to accept the drag; the unsuitable ones are filtered out later by dropAttachmentFiles.
    void accept(QDragMoveEvent *event)
    {
        if (event->source() == this) {
            event->acceptProposedAction();
            return;
        }
        for (const QUrl &url : event->mimeData()->urls())
            if (url.isLocalFile() && isAttachableResource(QFileInfo(url.toLocalFile()).canonicalFilePath())) {
                event->setDropAction(Qt::CopyAction);
                event->accept();
                return;
            }
        event->ignore();
    }
    pageOptions &m_sheet;
};

// One move of an attachment row; undoing moves it back.
class AttachmentMoveCommand : public QUndoCommand
{
public:
    // from is the row's index before the move and to its index after it, while the callback
    // expects an insertion row counted before the row is taken out. undo and redo translate
    // between the two.
    AttachmentMoveCommand(std::function<void(int, int)> move, int from, int to)
        : QUndoCommand(QObject::tr("Attachment Ordering")), m_move(std::move(move)), m_from(from), m_to(to)
    {
    }
    // A row that went from 1 to 3 goes back with move(3, 1). A row that went from 3 to 1 needs
    // move(1, 4), because taking out row 1 shifts the later rows up by one and 4 then lands on 3.
    void undo() override { m_move(m_to, m_from < m_to ? m_from : m_from + 1); }
    void redo() override
    {
        // QUndoStack::push calls redo at once, when the row has already been moved, so the first
        // call does nothing. Later calls mirror undo: 1 to 3 becomes move(1, 4), and 3 to 1
        // becomes move(3, 1).
        if (m_done)
            m_move(m_from, m_to < m_from ? m_to : m_to + 1);
        m_done = true;
    }

private:
    std::function<void(int, int)> m_move;
    int m_from, m_to;
    bool m_done = false;
};

} // namespace

// The combo items carry zone numbers 0 to 3 as data, and setExtraCodeSource turns a number into
// the page field to edit. Zone 4, the code of a code page, is not offered here; populateValues
// selects it and hides the combo.
QWidget *pageOptions::buildCodeTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *top = new QHBoxLayout;
    m_zone = new QComboBox(tab);
    m_zone->setToolTip(tr("Select code input location."));
    m_zone->addItem(tr("Header"), 0);
    m_zone->addItem(tr("Footer"), 1);
    m_zone->addItem(tr("Before <!DOCTYPE>"), 2);
    m_zone->addItem(tr("After </html>"), 3);
    auto *editor = new QPushButton(tr("Open in Code Editor"), tab);
    editor->setToolTip(tr("Open in Code Editor."));
    // Only offered once a code editor is part of the program.
    editor->setVisible(NeighbourHook<CodePageHooks>::installed());
    top->addWidget(m_zone);
    top->addStretch(1);
    top->addWidget(editor);
    layout->addLayout(top);
    m_code = new CodeTextField(tab);
    m_code->setObjectName(QStringLiteral("pageCodeView"));
    layout->addWidget(m_code, 1);
    m_codeInfo = new QLabel(tab);
    m_jqueryWarning = new QLabel(
        QStringLiteral("⚠ ") + tr("Possible jQuery library duplicates detected! This may cause your site to "
                                  "break, when exported."),
        tab);
    m_jqueryWarning->setWordWrap(true);
    layout->addWidget(m_codeInfo);
    layout->addWidget(m_jqueryWarning);
    // activated fires on the user's choice alone, so setting the index from code does not reload
    // the text.
    connect(m_zone, &QComboBox::activated, this,
            [this](int index) { setExtraCodeSource(m_zone->itemData(index).toInt()); });
    connect(m_code, &CodeTextField::textEdited, this, &pageOptions::codeChanged);
    connect(editor, &QPushButton::clicked, this, [this] {
        // The sheet closes only when the hook reports that the editor has opened; otherwise it
        // stays as it was.
        if (m_page && codePageHooks().openCodeEditorZone(codeZoneField(m_codeZone)))
            closeWindow();
    });
    return tab;
}

void pageOptions::setExtraCodeSource(int zone)
{
    if (!m_page)
        return;
    // Set before the text is loaded, so that whatever codeChanged stores goes to the field on
    // display and not to the previous zone's field.
    m_codeZone = zone;
    const QString code = m_page->value(codeZoneField(zone)).toString();
    m_jqueryWarning->setVisible(codeLoadsJQuery(code));
    m_code->setText(code);
    m_codeInfo->setText(codeZoneInfo(zone));
}

// Stores the whole text on each edit signal, straight into the field of the current zone. The
// sheet's undo stack gets no step for it.
void pageOptions::codeChanged()
{
    if (!m_page)
        return;
    const QString code = m_code->text();
    m_jqueryWarning->setVisible(codeLoadsJQuery(code));
    m_pages.setPageField(m_page->pageId(), codeZoneField(m_codeZone), code);
    // Zone 4 holds the code of a code page, so this change is also passed to the code page hook.
    // The project ID is empty when the host has no activeProjectID callback.
    if (m_codeZone == 4) {
        const QString projectID =
            m_pages.host().activeProjectID ? m_pages.host().activeProjectID() : QString();
        codePageHooks().pushZundsMCPChangesToCodePage(projectID, m_page->pageId());
    }
}

QWidget *pageOptions::buildAttachmentsTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    m_table = new pageAttachmentTable(*this, tab);
    m_table->setObjectName(QStringLiteral("attachmentTable"));
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(tab);
    add->setObjectName(QStringLiteral("addPageAttachment"));
    setAppIcon(add, QStringLiteral("plus"), tr("Add file attachment to page."));
    add->setToolTip(tr("Add file attachment to page."));
    auto *remove = new QPushButton(tab);
    setAppIcon(remove, QStringLiteral("minus"), tr("Remove file attachment from page."));
    remove->setToolTip(tr("Remove file attachment from page."));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &pageOptions::addAttachment);
    connect(remove, &QPushButton::clicked, this, [this] {
        // The row numbers are copied out first, because removing records rebuilds the table and
        // the model indexes would no longer hold.
        QList<int> rows;
        for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
            rows << index.row();
        removeAttachmentRows(rows);
    });
    connect(m_table, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const ProjectState *s = m_pages.state();
        QMenu menu(tr("Attachment Menu"));
        menu.addAction(tr("Edit File"), this, &pageOptions::editAttachmentFile);
        // Left out when the project embeds its assets, and also when there is no project state to
        // ask.
        if (s && !s->embedAssetsByDefault)
            menu.addAction(tr("Show In Finder"), this, &pageOptions::showInFinder);
        // The signal reports the point in viewport coordinates, so it is mapped from the viewport
        // and not from the table. exec blocks until the menu closes, which lets the menu live on
        // the stack.
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });
    return tab;
}

// Rebuilds the rows from m_attachments. Table row n stands for list entry n, and removing, moving,
// editing and revealing files rely on that match.
void pageOptions::refreshAttachmentTable()
{
    static const QMimeDatabase mimes;
    m_table->setRowCount(int(m_attachments.size()));
    for (int row = 0; row < m_attachments.size(); ++row) {
        const QVariantMap record = m_attachments.at(row).toMap();
        const QString path = record.value(QStringLiteral("Path")).toString();
        QString title = record.value(QStringLiteral("Name")).toString();
        // Resources of an installed component are marked as such: the
        // component's name in the title and its mark beside it.
        const QString component = getCustomFeskNameFromPath(path);
        auto *mark = new QTableWidgetItem;
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (!component.isEmpty()) {
            title = tr("%1 - %2 Fesk").arg(title, component);
            QColor tint = m_table->palette().color(QPalette::WindowText);
            tint.setAlphaF(0.5);
            mark->setIcon(appIcon(QStringLiteral("battery-full"), tint));
            mark->setToolTip(tr("Used by (%1) custom Fesk").arg(component));
            mark->setData(Qt::AccessibleTextRole, tr("Fesk"));
        }
        // The table takes ownership of the item and deletes the one that was in the cell before.
        m_table->setItem(row, 1, mark);
        const QString tip = path;
        // Matching by extension does not open the file, so an icon is found even when the path no
        // longer leads to one.
        const QMimeType type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        auto *item = new QTableWidgetItem(
            QIcon::fromTheme(type.iconName(), QIcon::fromTheme(QStringLiteral("text-x-generic"))), title);
        item->setToolTip(tip);
        // Without the editable flag a double click cannot change the title, which is derived from
        // the record and would be lost at the next refresh.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        m_table->setItem(row, 0, item);
    }
}

// Call this after changing m_attachments, which is the sheet's working copy: it writes the list to
// the page and then redraws the table. A pure reordering passes false, since the set of files is
// the same and the notification is not needed.
void pageOptions::storeAttachments(bool listChanged)
{
    if (!m_page)
        return;
    m_pages.setPageField(m_page->pageId(), QStringLiteral("pageAttachments"), m_attachments);
    refreshAttachmentTable();
    // Files added or removed: the custom component panel follows.
    if (listChanged)
        NotificationBus::instance().post(QStringLiteral("pageAttachmentsChanged"), m_page->pageId());
}

// Replaces the working copy with the page's list, for when the list was changed outside the sheet.
void pageOptions::reloadPageAttachments()
{
    if (!m_page)
        return;
    m_attachments = m_page->pageAttachments();
    refreshAttachmentTable();
}

// Uses the installed file panel, or Qt's own dialog when there is none. Cancelling leaves the list
// of paths empty, so nothing is stored.
void pageOptions::addAttachment()
{
    QStringList paths;
    if (FilePanels *panels = FilePanels::instance()) {
        FilePanelRequest request;
        request.title = tr("Attach Resource");
        request.message = tr("Select files you would like to attach to this page.");
        request.fileTypes = {QStringLiteral("js"), QStringLiteral("css"), QStringLiteral("json")};
        request.multiple = true;
        paths = panels->choose(request);
    } else {
        paths = QFileDialog::getOpenFileNames(this, tr("Attach Resource"), QString(),
                                              tr("Select files you would like to attach to this page.") +
                                                  QStringLiteral(" (*.js *.JS *.css *.CSS *.json *.JSON)"));
    }
    const ProjectState *s = m_pages.state();
    bool added = false;
    for (const QString &path : paths) {
        // The chosen types are checked again here. Because the list grows inside the loop, a path
        // that appears twice in one choice is also caught the second time.
        if (!isAttachableResource(path) || hasAttachmentWithPath(m_attachments, path))
            continue;
        rememberChosenAttachment(path);
        m_attachments.append(pageAttachmentRecord(path, s && s->embedAssetsByDefault));
        added = true;
    }
    if (added)
        storeAttachments();
}

// Unlike addAttachment this compares whole records, not paths, and inserts at the drop position.
// The list is stored once after the loop, and not at all when nothing was added.
void pageOptions::dropAttachmentFiles(const QStringList &paths, int row)
{
    const ProjectState *s = m_pages.state();
    bool added = false;
    for (const QString &path : paths) {
        if (!isAttachableResource(path))
            continue;
        const QVariantMap record = pageAttachmentRecord(path, s && s->embedAssetsByDefault);
        if (m_attachments.contains(record))
            continue;
        rememberChosenAttachment(path);
        // The clamp keeps the position inside the list: row 9 with three attachments becomes 3,
        // the end.
        m_attachments.insert(std::clamp(row, 0, int(m_attachments.size())), record);
        added = true;
    }
    if (added)
        storeAttachments();
}

// moveAttachment changes the list and returns the row's final index. If that equals from, nothing
// has moved, and neither a save nor an undo step is needed.
void pageOptions::moveAttachmentRow(int from, int row)
{
    const int target = moveAttachment(m_attachments, from, row);
    if (target == from)
        return;
    storeAttachments(false);
    m_undo->push(new AttachmentMoveCommand(
        [this](int f, int r) {
            // Goes straight to moveAttachment and not through moveAttachmentRow, which would push
            // a new command during undo.
            moveAttachment(m_attachments, f, r);
            storeAttachments(false);
        },
        from, target));
}

void pageOptions::removeAttachmentRows(const QList<int> &rows)
{
    QList<int> sorted = rows;
    // Highest row first, so a removal does not shift the rows still to come: with rows 1 and 3,
    // taking out 1 first would leave the old row 3 at index 2. The rows must be distinct, as a
    // repeated number would remove a second record.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (int row : std::as_const(sorted))
        if (row >= 0 && row < m_attachments.size())
            m_attachments.removeAt(row);
    if (!sorted.isEmpty())
        storeAttachments();
}

// Embedded files go to the code page hook with their record; linked files go to the host's text
// editor by path. The embedded branch returns even if the hook declines, so it does not fall
// through to the path.
void pageOptions::editAttachmentFile()
{
    const int row = m_table->currentRow();
    const ProjectState *s = m_pages.state();
    if (row < 0 || row >= m_attachments.size() || !s)
        return;
    const QVariantMap record = m_attachments.at(row).toMap();
    // An embedded file is edited as text where the project keeps it.
    if (s->embedAssetsByDefault && m_page) {
        const QString projectID = m_pages.host().activeProjectID ? m_pages.host().activeProjectID() : QString();
        if (codePageHooks().editEmbeddedAttachment(record, projectID, m_page->pageId()))
            closeWindow();
        return;
    }
    const QString path = record.value(QStringLiteral("Path")).toString();
    if (m_pages.host().openInTextEditor)
        m_pages.host().openInTextEditor(path);
}

// Acts on the table's current row and does nothing when there is none.
void pageOptions::showInFinder()
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_attachments.size())
        return;
    // The file manager opens on the file's folder with the file selected.
    Workspace::instance().revealInFileManager(m_attachments.at(row).toMap().value(QStringLiteral("Path")).toString());
}

} // namespace zunds
