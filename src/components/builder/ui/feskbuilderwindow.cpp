/*
 * Runs the window that edits custom components: a table of the installed ones beside tabs for the
 * open one. openFesk loads the component's data.fesk into the editors, edits raise the unsaved
 * flag through setUnsaved, and saveFesk gathers the editors into one map for
 * feskbuilder::saveFesk. Icons, includes and resources skip that path and go to disk at once. The
 * controls live in m_controls, whose row numbers serve the control table and the preview alike, so
 * a change of its order or length rebuilds both. After a change of the index, reloadTable has to
 * run before openFesk can find the new entry.
 */
#include "components/builder/ui/feskbuilderwindow.h"

#include "canvas/notificationbus.h"
#include "code/editor/ui/codetextfield.h"
#include "components/builder/feskbuilder.h"
#include "components/builder/feskcontrols.h"
#include "components/builder/ui/feskcodepreview.h"
#include "components/feskindexstore.h"
#include "components/feskmarkup.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/feskupdates.h"
#include "controls/controltheme.h"
#include "inspector/fesk/ui/feskpanel.h"
#include "model/jsonlinks.h"
#include "platform/prompter.h"
#include "controls/ui/appstyle.h"

#include <QCheckBox>
#include <algorithm>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUndoStack>

namespace zunds {

namespace {

// A row of the component table carries its whole index entry under this role, so opening,
// revealing and removing need nothing but the item. The file lists store a path under plain
// Qt::UserRole instead.
constexpr int kEntryRole = Qt::UserRole + 1;

// Pairs of record key and form label, in the order of the form's rows. The key is also the line
// edit's object name and its key in m_fields, which is how checkSaveEnabled, detailHelpTag and
// saveFesk tell the fields apart.
const QList<QPair<QString, QString>> &detailFields()
{
    static const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("title"), QStringLiteral("Title")},       {QStringLiteral("feskID"), QStringLiteral("ID")},
        {QStringLiteral("author"), QStringLiteral("Author")},     {QStringLiteral("keyword"), QStringLiteral("Keywords")},
        {QStringLiteral("description"), QStringLiteral("Description")},
        {QStringLiteral("version"), QStringLiteral("Version")},   {QStringLiteral("helpURL"), QStringLiteral("Help URL")},
        {QStringLiteral("infoURL"), QStringLiteral("Info URL")},  {QStringLiteral("updateURL"), QStringLiteral("Update URL")}};
    return fields;
}

// The fields that must all hold text for Save to be enabled.
bool isRequiredDetail(const QString &key)
{
    // The three URL fields are left out, so they may stay empty.
    static const QSet<QString> required = {QStringLiteral("title"),       QStringLiteral("feskID"),
                                           QStringLiteral("author"),      QStringLiteral("description"),
                                           QStringLiteral("keyword"),     QStringLiteral("version")};
    return required.contains(key);
}

// The help text tags of the component fields.
int detailHelpTag(const QString &key)
{
    static const QHash<QString, int> tags = {
        {QStringLiteral("title"), 101},       {QStringLiteral("feskID"), 102},   {QStringLiteral("author"), 103},
        {QStringLiteral("keyword"), 104},
        {QStringLiteral("description"), 105}, {QStringLiteral("version"), 106}, {QStringLiteral("helpURL"), 107},
        {QStringLiteral("infoURL"), 108},     {QStringLiteral("updateURL"), 109}};
    // A key outside the table gives 0, which the constructor takes to mean a field without an info
    // button.
    return tags.value(key);
}

// A field with its info button beside it: the button shows the field's help.
QWidget *withHelp(QWidget *field, int tag, QWidget *parent)
{
    // The field is moved into this new row, so callers put the returned widget into their layouts
    // and not the field itself.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the field all the spare width; the button keeps its own size.
    layout->addWidget(field, 1);
    auto *info = new QToolButton(row);
    info->setObjectName(QStringLiteral("fieldInfo%1").arg(tag));
    info->setText(QStringLiteral("\u24d8"));
    info->setAutoRaise(true);
    info->setProperty("tag", tag);
    // The button is also the connection's context, so the captured pointer is not used once the
    // button is gone. The tip opens at the button's top right corner.
    QObject::connect(info, &QToolButton::clicked, info, [info, tag] {
        QToolTip::showText(info->mapToGlobal(QPoint(info->width(), 0)), feskbuilder::fieldHelp(tag), info);
    });
    layout->addWidget(info);
    return row;
}

// A widget that takes files dropped from the file manager.
template <typename Base>
class FileDrops : public Base
{
public:
    // The callback gets local paths only and is never run with an empty list.
    FileDrops(QWidget *parent, std::function<void(const QStringList &)> dropped)
        : Base(parent), m_dropped(std::move(dropped))
    {
        // The base depends on the template parameter, so its members are found only through
        // this->.
        this->setAcceptDrops(true);
    }

protected:
    // URLs that aren't local are left out, so a mixed drag still yields its local files.
    // isLocalFile goes by the URL's scheme and not by what lies there, so folders pass too.
    static QStringList localFiles(const QMimeData *data)
    {
        QStringList paths;
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
        return paths;
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // Accepting here is what lets the later move and drop events arrive; a drag without a
        // local file is left unaccepted.
        if (!localFiles(event->mimeData()).isEmpty())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        // The base's handler is not called, because an item view would judge the drag by its
        // model's own data types and could refuse files.
        if (!localFiles(event->mimeData()).isEmpty())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        const QStringList paths = localFiles(event->mimeData());
        // ImageDropWell takes the first path without looking, so an empty list has to stop here.
        if (paths.isEmpty())
            return;
        event->acceptProposedAction();
        m_dropped(paths);
    }

private:
    std::function<void(const QStringList &)> m_dropped;
};

// A list that takes files but gives none away. A drop inserts no row by itself: the callback
// copies the files and refreshFileLists then rebuilds the rows from disk.
class FileDropList : public FileDrops<QListWidget>
{
public:
    FileDropList(QWidget *parent, std::function<void(const QStringList &)> dropped)
        : FileDrops<QListWidget>(parent, std::move(dropped))
    {
        // DropOnly switches off dragging of the rows and leaves dropping on.
        setDragDropMode(QAbstractItemView::DropOnly);
    }
};

// One of the Icons tab's wells: shows the picture and takes a dropped image file.
class ImageDropWell : public FileDrops<QLabel>
{
public:
    // Of several files dropped together only the first is used.
    ImageDropWell(QWidget *parent, std::function<void(const QString &)> dropped)
        : FileDrops<QLabel>(parent, [dropped = std::move(dropped)](const QStringList &paths) { dropped(paths.first()); })
    {
        // The size is fixed so the well stays put whatever it holds; the picture is centred and
        // not scaled to fit.
        setFixedSize(128, 128);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::StyledPanel);
    }
    void showPicture(const QString &path)
    {
        // The file is read again on each call, so a picture just replaced under the same name
        // shows at once. An empty path, a missing file or one that is no picture gives a null
        // image, which empties the well.
        const QImage image(path);
        if (image.isNull())
            clear();
        else
            setPixmap(QPixmap::fromImage(image));
    }
};

// A component row's two buttons at its right end: Show In Folder and Remove.
class FeskRowDelegate : public QStyledItemDelegate
{
public:
    enum Button
    {
        Reveal,
        Remove,
    };
    using QStyledItemDelegate::QStyledItemDelegate;
    // The button of the row rectangle under a point, if any.
    static std::optional<Button> buttonAt(const QRect &row, const QPoint &at)
    {
        // Row and point must be in the same coordinates; the callers pass both in those of the
        // list's viewport.
        for (Button which : {Reveal, Remove})
            if (buttonRect(row, which).contains(at))
                return which;
        // No button there, so the event belongs to the row itself.
        return std::nullopt;
    }
    // Painting, hit testing and the tooltips all take their rectangles from here, so they agree.
    // For a row at 0,0 that is 300 wide and 24 high the side is min(18, 22) = 18; Remove covers x
    // 278 to 295 and Reveal x 256 to 273, both from y 2.
    static QRect buttonRect(const QRect &row, Button which)
    {
        const int side = qMin(18, row.height() - 2);
        // QRect::right() is the last column inside the rectangle (299 for a width of 300), hence
        // the + 1 in the next line. Reveal sits one button and a gap of 4 further left.
        const int right = row.right() - 4 - (which == Reveal ? side + 4 : 0);
        return QRect(right - side + 1, row.center().y() - side / 2, side, side);
    }
    static QString tooltip(Button which)
    {
        return which == Reveal ? QObject::tr("Show In Folder") : QObject::tr("Remove");
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem text = option;
        // The base paints in a rectangle that ends 4 pixels before the left button, so a long
        // title isn't drawn under the icons. In the 300 wide row above that is x 252.
        text.rect.setRight(buttonRect(option.rect, Reveal).left() - 4);
        QStyledItemDelegate::paint(painter, text, index);
        // The option may come without a widget; the application's style then supplies the icons.
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        for (Button which : {Reveal, Remove}) {
            const QIcon icon = style->standardIcon(which == Reveal ? QStyle::SP_DirOpenIcon : QStyle::SP_TrashIcon);
            icon.paint(painter, buttonRect(option.rect, which));
        }
    }
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        // A button's tip goes before the tip of the item itself, and returning true ends the
        // handling of the event.
        for (Button which : {Reveal, Remove})
            if (buttonRect(option.rect, which).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), tooltip(which), view);
                return true;
            }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

// The text of a row in the control table. A title A on a kind titled B gives "A (B)", a record
// without a title shows the kind alone, and a type that controlKinds() doesn't list shows its raw
// type name.
QString controlRowTitle(const QVariantMap &record)
{
    const QString type = record.value(QStringLiteral("type")).toString();
    QString kind = type;
    for (const feskbuilder::ControlKind &k : feskbuilder::controlKinds())
        if (k.type == type)
            kind = k.title;
    const QString title = record.value(QStringLiteral("title")).toString();
    // Passing both texts to one arg() call replaces both markers in a single pass, so a title that
    // itself contains "%2" comes through unchanged.
    return title.isEmpty() ? kind : QStringLiteral("%1 (%2)").arg(title, kind);
}

} // namespace

// A reorder of the control list, undone by putting the earlier order back.
class FeskBuilderWindow::ControlOrdering : public QUndoCommand
{
public:
    // Keeps whole copies of the list from before and after the move with the row selected in each,
    // so no inverse move has to be worked out. The window pointer stays valid because the stack
    // that owns the command is the window's child.
    ControlOrdering(FeskBuilderWindow *window, QVariantList before, int selectedBefore, QVariantList after,
                    int selectedAfter)
        : QUndoCommand(tr("Component Ordering")), m_window(window), m_before(std::move(before)),
          m_after(std::move(after)), m_selectedBefore(selectedBefore), m_selectedAfter(selectedAfter)
    {
    }
    void undo() override { m_window->restoreControls(m_before, m_selectedBefore); }
    // QUndoStack::push() calls this at once, although the move has already been made;
    // restoreControls then finds the same list and row and returns.
    void redo() override { m_window->restoreControls(m_after, m_selectedAfter); }

private:
    FeskBuilderWindow *m_window;
    QVariantList m_before, m_after;
    int m_selectedBefore, m_selectedAfter;
};

// Puts an earlier or later order back for undo and redo. Like any other edit it counts as an
// unsaved change.
void FeskBuilderWindow::restoreControls(const QVariantList &controls, int selected)
{
    // The first redo, run by push(), ends here. Without this test each reorder would rebuild the
    // table and the preview a second time.
    if (controls == m_controls && selected == m_selectedControl)
        return;
    m_controls = controls;
    reloadControlTable();
    refreshUIPreview();
    setUnsaved();
    // Comes last because it needs the rebuilt rows and the new preview's marker. The bound keeps a
    // remembered row inside the list.
    selectControl(qBound(0, selected, int(m_controls.size()) - 1));
}

// Builds the widgets first, connects the table next and fills it last, because opening a component
// touches editors on all the tabs. No component is open at the end: reloadTable blocks the table's
// signals, so the first one opens when a row becomes current.
FeskBuilderWindow::FeskBuilderWindow(Host host, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_host(std::move(host))
    , m_table(new QListWidget(this))
    , m_category(new QComboBox(this))
    , m_html(new CodeTextField(this))
{
    setObjectName(QStringLiteral("feskBuilder"));
    setWindowTitle(tr("Fesk Builder"));
    m_table->setObjectName(QStringLiteral("feskTable"));
    auto *form = new QFormLayout;
    for (const auto &[key, label] : detailFields()) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(key);
        m_fields.insert(key, edit);
        // textEdited comes from the user's typing only, so the setText calls in openFesk don't
        // mark the component as changed.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            setUnsaved();
            checkSaveEnabled(edit);
        });
        const int tag = detailHelpTag(key);
        form->addRow(label, tag ? withHelp(edit, tag, this) : edit);
    }
    m_category->addItems({QStringLiteral("misc"), QStringLiteral("text"), QStringLiteral("media"),
                          QStringLiteral("layout"), QStringLiteral("forms"), QStringLiteral("social"),
                          QStringLiteral("ecommerce")});
    // The items are suggestions: another category can be typed, and it is shown and saved as plain
    // text.
    m_category->setEditable(true);
    form->addRow(tr("Category"), withHelp(m_category, 120, this));
    m_previewStyle = new QComboBox(this);
    m_previewStyle->setObjectName(QStringLiteral("previewStyle"));
    // The title is for the user, the id is what the record holds. openFesk selects an item by
    // findData and saveFesk writes currentData, so a translated title doesn't reach the file.
    for (const auto &[title, id] : {std::pair{tr("Show Description"), QStringLiteral("show-description")},
                                    std::pair{tr("Zoom"), QStringLiteral("zoom")},
                                    std::pair{tr("Zoom 40%"), QStringLiteral("zoom-40")},
                                    std::pair{tr("Zoom 110%"), QStringLiteral("zoom-110")}})
        m_previewStyle->addItem(title, id);
    form->addRow(tr("Preview Style"), withHelp(m_previewStyle, 118, this));
    m_framework = new QComboBox(this);
    m_framework->setObjectName(QStringLiteral("framework"));
    for (const auto &[title, id] : {std::pair{tr("Bootstrap 4"), QStringLiteral("bootstrap4")},
                                    std::pair{tr("Bootstrap 5"), QStringLiteral("bootstrap5")},
                                    std::pair{tr("All"), QStringLiteral("all")}})
        m_framework->addItem(title, id);
    form->addRow(tr("Framework"), withHelp(m_framework, 121, this));
    for (QComboBox *box : {m_category, m_previewStyle, m_framework})
        connect(box, &QComboBox::activated, this, [this, box] {
            // activated comes from a choice by the user and not from setCurrentIndex, so the
            // property tells a real choice from an item merely shown. saveFesk asks for it with
            // the preview style and the framework; the category is written either way.
            box->setProperty("feskChosen", true);
            setUnsaved();
        });
    m_html->setObjectName(QStringLiteral("htmlField"));
    m_codePreview = new FeskCodePreview(this);
    connect(m_html, &CodeTextField::textEdited, this, [this] {
        setUnsaved();
        populateHTMLPreview();
    });

    // The type of the last parameter matters: it picks the overload of removeFesk that takes no
    // argument and works on the open component.
    auto button = [this](const QString &title, const char *name, void (FeskBuilderWindow::*run)()) {
        auto *b = new QPushButton(title, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, run);
        return b;
    };
    QPushButton *add = button(tr("New Fesk\u2026"), "addFeskBtn", &FeskBuilderWindow::newFeskSheet);
    m_duplicate = button(tr("Duplicate"), "duplicateFeskBtn", &FeskBuilderWindow::duplicateFesk);
    m_remove = button(tr("Remove"), "removeFeskBtn", &FeskBuilderWindow::removeFesk);
    m_pack = button(tr("Export\u2026"), "compileFeskBtn", &FeskBuilderWindow::packFesk);
    m_save = button(tr("Save"), "saveFeskBtn", &FeskBuilderWindow::saveFesk);
    // The button is visible only while there are unsaved changes. Whether it can be pressed is a
    // separate matter, settled by checkSaveEnabled.
    m_save->hide();
    add->setToolTip(tr("Add new Fesk"));
    m_pack->setToolTip(tr("Export"));
    auto docButton = [this](const char *name, const QString &tooltip, const QString &address) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("?"));
        b->setToolTip(tooltip);
        b->setAutoRaise(true);
        // The host may leave a callback unset; the button then does nothing. The same test stands
        // before the other host callbacks.
        connect(b, &QToolButton::clicked, this, [this, address] {
            if (m_host.openWebAddress)
                m_host.openWebAddress(address);
        });
        return b;
    };
    QToolButton *devDocs = docButton("openDevDocsBtn", tr("View Documentation"), devDocsAddress());
    devDocs->setText(tr("Docs"));
    QToolButton *helperClasses = docButton("openHelperClassesBtn", tr("Helper Classes"), helperClassesAddress());
    helperClasses->setText(tr("Classes"));

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(m_duplicate);
    listButtons->addWidget(m_remove);
    listButtons->addStretch(1);
    listButtons->addWidget(devDocs);
    listButtons->addWidget(helperClasses);
    auto *left = new QVBoxLayout;
    left->addWidget(m_table, 1);
    left->addLayout(listButtons);
    m_unsavedWarning = new QLabel(tr("Contains unsaved changes"), this);
    m_unsavedWarning->setObjectName(QStringLiteral("unsavedWarning"));
    m_unsavedWarning->hide();
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_unsavedWarning);
    actions->addWidget(m_pack);
    actions->addWidget(m_save);
    auto *tabs = new QTabWidget(this);
    m_tabs = tabs;
    auto *details = new QWidget(tabs);
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->addLayout(form);
    auto *code = new QSplitter(Qt::Vertical, details);
    m_scriptMenu = new QToolButton(details);
    m_scriptMenu->setObjectName(QStringLiteral("openScriptMenu"));
    m_scriptMenu->setText(tr("Open"));
    m_scriptMenu->setPopupMode(QToolButton::InstantPopup);
    // The menu stays empty until populateOpenScriptMenu fills it for the component being opened.
    m_scriptMenu->setMenu(new QMenu(m_scriptMenu));
    detailsLayout->addWidget(m_scriptMenu, 0, Qt::AlignRight);
    code->addWidget(withHelp(m_html, 110, code));
    m_codePreview->setParent(code);
    code->addWidget(m_codePreview);
    detailsLayout->addWidget(code, 1);
    tabs->addTab(details, tr("Info"));
    auto *controlsPage = new QWidget(tabs);
    // The page builders set members that openFesk uses without checking them, so the pages have to
    // exist before a row can be opened.
    buildControlEditor(controlsPage);
    tabs->addTab(controlsPage, tr("Interface"));
    auto *iconsPage = new QWidget(tabs);
    buildIconsPage(iconsPage);
    tabs->addTab(iconsPage, tr("Icons"));
    auto *filesPage = new QWidget(tabs);
    buildFilesPage(filesPage);
    tabs->addTab(filesPage, tr("Resources"));
    auto *templatePage = new QWidget(tabs);
    auto *templateLayout = new QVBoxLayout(templatePage);
    m_templateValues = new CodeTextField(templatePage);
    m_templateValues->setObjectName(QStringLiteral("templateValues"));
    connect(m_templateValues, &CodeTextField::textEdited, this, [this] { setUnsaved(); });
    templateLayout->addWidget(withHelp(m_templateValues, 119, templatePage));
    tabs->addTab(templatePage, tr("Template Values"));
    auto *settingsPage = new QWidget(tabs);
    buildSettingsPage(settingsPage);
    tabs->addTab(settingsPage, tr("Settings"));
    auto *right = new QVBoxLayout;
    m_placeholder = new QLabel(tr("Click the + button to create a custom Fesk."), this);
    m_placeholder->setObjectName(QStringLiteral("feskPlaceholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    // The placeholder and the tabs share this column; enableControls shows one and hides the
    // other.
    right->addWidget(m_placeholder, 1);
    right->addWidget(tabs, 1);
    right->addLayout(actions);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 3);
    resize(1100, 700);

    connect(m_table, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // Without a current row there is nothing to open. Passing on an empty ID instead would
        // make openFesk pick the first component.
        if (!item)
            return;
        openFesk(item->data(kEntryRole).toMap().value(QStringLiteral("feskID")).toString());
    });
    // A click on a row's button runs it without selecting the row.
    m_table->setItemDelegate(new FeskRowDelegate(m_table));
    // An item view gets its mouse events on the viewport, so a filter on the table itself would
    // miss them.
    m_table->viewport()->installEventFilter(this);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // duplicateFesk works on the open component, so without one there is no menu.
        if (m_open.isEmpty())
            return;
        QMenu menu(tr("Contextual Menu"), this);
        menu.addAction(tr("Duplicate Fesk"), this, &FeskBuilderWindow::duplicateFesk);
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });
    // The builder's own history (reordered controls), 20 steps; the
    // fields keep their typing history while they have the focus.
    m_undo = new QUndoStack(this);
    // A limit can be set only while the stack is empty, so it is set before anything can be
    // pushed.
    m_undo->setUndoLimit(20);
    QAction *undo = m_undo->createUndoAction(this);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    // No menu or button shows this action; adding it to the window is what makes its shortcut
    // work.
    addAction(undo);
    QAction *redo = m_undo->createRedoAction(this);
    redo->setShortcut(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WindowShortcut);
    addAction(redo);
    setWindowThemeColor();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &FeskBuilderWindow::setWindowThemeColor);
    // Has to come before the first reloadTable, which reads the same index.
    FeskIndexStore(m_host.feskRoot).ensureExists();
    reloadTable();
    // A package installed or uninstalled elsewhere changes the index under
    // us: read again once the installer's step has ended, not in its middle.
    NotificationBus &bus = NotificationBus::instance();
    for (const char *name : {"installExtensions", "uninstallExtensions"})
        bus.addObserver(QString::fromLatin1(name), this, [this](const QVariant &) {
            // With `this` as the context the queued call is dropped if the window is destroyed
            // before it runs.
            QMetaObject::invokeMethod(this, [this] { refreshFeskTable(); }, Qt::QueuedConnection);
        });
}

// Reads the index again and reopens the same component by its ID. If that component has been
// uninstalled, openFesk finds no row and leaves the editors empty.
void FeskBuilderWindow::refreshFeskTable()
{
    // Asked first, because reopening fills the editors from disk and would overwrite what was
    // typed.
    offerToSave();
    // Taken after the offer to save, since saving can give the component a new ID.
    const QString id = m_open.value(QStringLiteral("feskID")).toString();
    reloadTable();
    // openFesk takes an empty ID as the first component, so when none was open the table is only
    // read again.
    if (!id.isEmpty())
        openFesk(id);
}

// Gives the two buttons painted in a row their behaviour. They are no widgets, so their clicks
// have to be picked out of the viewport's mouse events.
bool FeskBuilderWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_table->viewport()
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
            || type == QEvent::MouseButtonDblClick)) {
        // The three types tested above all arrive as QMouseEvent, which makes the cast valid.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = m_table->indexAt(at);
        // visualRect and the event's position are both in viewport coordinates, as buttonAt needs.
        const std::optional<FeskRowDelegate::Button> button =
            index.isValid() ? FeskRowDelegate::buttonAt(m_table->visualRect(index), at) : std::nullopt;
        if (button) {
            // Only the release of the left button acts. The press and the double click get this
            // far just to be swallowed.
            if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // A copy of the entry, because removeFesk rebuilds the table and the index then
                // points at nothing.
                const QVariantMap entry = index.data(kEntryRole).toMap();
                if (*button == FeskRowDelegate::Reveal)
                    revealFesk(entry);
                else
                    removeFesk(entry);
            }
            // Keeps the event from the list. A press let through would make the row current and so
            // open its component before the button had done its work.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Closing leaves the window ready to be shown again: after the offer to save, the index is read
// and the component reopened from disk, so edits the user declined to save don't linger in the
// fields.
void FeskBuilderWindow::closeEvent(QCloseEvent *event)
{
    offerToSave();
    // In an empty table there is nothing to reopen.
    if (m_table->count() > 0) {
        const QString id = m_open.value(QStringLiteral("feskID")).toString();
        reloadTable();
        openFesk(id);
    }
    // offerToSave returns early when no component is open and leaves the flag as it was, so the
    // flag is lowered here as well.
    clearUnsaved();
    QWidget::closeEvent(event);
}

// The place of a row's button in viewport coordinates, from the same calculation that paints it;
// an empty rectangle for a row that doesn't exist.
QRect FeskBuilderWindow::rowButtonRect(int row, bool remove) const
{
    QListWidgetItem *item = m_table->item(row);
    return item ? FeskRowDelegate::buttonRect(m_table->visualItemRect(item),
                                              remove ? FeskRowDelegate::Remove : FeskRowDelegate::Reveal)
                : QRect();
}

QString FeskBuilderWindow::devDocsAddress()
{
    return QStringLiteral("https://%1/docs/fesk-builder/").arg(deepLinkWebHost());
}

QString FeskBuilderWindow::helperClassesAddress()
{
    return QStringLiteral("https://%1/docs/helper-classes/").arg(deepLinkWebHost());
}

void FeskBuilderWindow::setWindowThemeColor()
{
    // The program's palette of the interface theme, whichever order the
    // theme's listeners run in.
    setPalette(appPalette(appDarkMode()));
}

// Decides whether Save can be pressed, starting from the field that has just changed.
void FeskBuilderWindow::checkSaveEnabled(QLineEdit *changed)
{
    // A field that isn't required can't alter the answer, so the button stays as it is; the same
    // goes for a null pointer.
    if (!changed || !isRequiredDetail(changed->objectName()))
        return;
    // An empty changed field settles it, and the loop over the others doesn't start. The text
    // isn't trimmed, so a lone space counts as filled in.
    bool all = !changed->text().isEmpty();
    for (auto it = m_fields.cbegin(); it != m_fields.cend() && all; ++it)
        all = !isRequiredDetail(it.key()) || !it.value()->text().isEmpty();
    m_save->setEnabled(all && !m_open.isEmpty());
}

// Null for a key that detailFields() doesn't have.
QLineEdit *FeskBuilderWindow::field(const QString &key) const
{
    return m_fields.value(key);
}

void FeskBuilderWindow::alert(const QString &message)
{
    // Kept even when the host has no prompter to show it.
    m_lastMessage = message;
    if (m_host.prompter)
        m_host.prompter->basicAlert(tr("Zunds"), message);
}

// Fills the component table from the index. It opens nothing, and m_open keeps its old entry, so
// callers go on to openFesk or make the right row current themselves.
void FeskBuilderWindow::reloadTable()
{
    m_installed = FeskIndexStore(m_host.feskRoot).entries();
    QVariantList sorted = m_installed;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so components with the same title keep their order from the index.
    // m_installed itself stays in index order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QVariant &a, const QVariant &b) {
        return collator.compare(a.toMap().value(QStringLiteral("title")).toString(),
                                b.toMap().value(QStringLiteral("title")).toString())
               < 0;
    });
    // Clearing and refilling would otherwise emit currentItemChanged and open a component in the
    // middle of the rebuild.
    const QSignalBlocker block(m_table);
    m_table->clear();
    for (const QVariant &v : sorted) {
        const QVariantMap entry = v.toMap();
        const QString why = feskbuilder::unreadableReason(m_host.feskRoot, entry);
        // "Title : Author"
        const QString title = QStringLiteral("%1 : %2").arg(entry.value(QStringLiteral("title")).toString(),
                                                            entry.value(QStringLiteral("author")).toString());
        auto *item = new QListWidgetItem(why.isEmpty() ? title : tr("%1 (%2)").arg(title, why), m_table);
        item->setData(kEntryRole, entry);
        // A component that can't be read is listed with the reason but not opened.
        if (!why.isEmpty() && why != QLatin1String("index.html is missing"))
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    }
    // The number of rows may have changed, and with it whether the tabs or the placeholder show.
    enableControls();
}

// Opens the component with this ID, or the first one that can be opened when the ID is empty.
// Without a match m_open stays empty and the editors are blanked, since the steps below also work
// without a record.
void FeskBuilderWindow::openFesk(const QString &feskID)
{
    // Must come before m_open is cleared, because saving writes to the component that m_open still
    // names. saveFesk ends in openFesk itself, but lowers the unsaved flag first, so the inner
    // call doesn't ask again.
    offerToSave();
    m_open.clear();
    for (int row = 0; row < m_table->count(); ++row) {
        QListWidgetItem *item = m_table->item(row);
        const QVariantMap entry = item->data(kEntryRole).toMap();
        if (!(item->flags() & Qt::ItemIsSelectable))
            continue;
        if (feskID.isEmpty() || entry.value(QStringLiteral("feskID")).toString() == feskID) {
            // Otherwise the change of the current item would call openFesk a second time from
            // within itself.
            const QSignalBlocker block(m_table);
            m_table->setCurrentItem(item);
            m_open = entry;
            break;
        }
    }
    const QString dirName = m_open.value(QStringLiteral("feskRootDirName")).toString();
    // The folder name comes from the index, so it has to pass isFeskDirName before it is joined to
    // a path. If it fails, no record is read and the component shows empty fields.
    const std::optional<QVariantMap> record =
        isFeskDirName(dirName) ? readFeskDataFile(m_host.feskRoot + QLatin1Char('/') + dirName + QStringLiteral("/data.fesk"))
                               : std::nullopt;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        QString value = record ? feskRecordText(*record, it.key()) : QString();
        // Two fields don't show the stored text as it is: an update URL that isn't empty goes
        // through checkUpdateXMLPath, and the ID appears without its reference number. saveFesk
        // compares the ID field with the same feskIDFieldText form to see whether the user changed
        // it, so the two calls must stay alike.
        if (it.key() == QLatin1String("updateURL") && !value.isEmpty())
            value = checkUpdateXMLPath(value);
        else if (it.key() == QLatin1String("feskID"))
            value = feskIDFieldText(value, record ? feskRecordText(*record, QStringLiteral("feskRef")) : QString());
        it.value()->setText(value);
    }
    m_category->setCurrentText(record ? feskCategory(*record) : QString());
    m_templateValues->setText(record ? feskRecordText(*record, QStringLiteral("templateValues")) : QString());
    // A value the menus don't know shows as the first item and is kept
    // unless a choice is made.
    m_previewStyle->setCurrentIndex(qMax(0, m_previewStyle->findData(record ? feskPreviewStyle(*record) : QString())));
    // findData gives -1 for a value the menu doesn't have, and qMax turns that into row 0.
    m_framework->setCurrentIndex(qMax(0, m_framework->findData(record ? feskFramework(*record) : QString())));
    // The items just set are for show. Until the user picks one, saveFesk leaves these two keys
    // out of the map it hands over.
    m_previewStyle->setProperty("feskChosen", false);
    m_framework->setProperty("feskChosen", false);
    m_html->setText(record ? cleanHTMLFeskData(feskRecordText(*record, QStringLiteral("action"))) : QString());
    m_codePreview->setComponentFolder(record ? dirName : QString(), record ? openFolder() : QString());
    populateHTMLPreview();
    refreshUITable(record);
    refreshFileLists();
    for (auto it = m_hideFlags.cbegin(); it != m_hideFlags.cend(); ++it) {
        // toggled is emitted for setChecked too, unlike textEdited for setText, and its handler
        // would mark the component as changed.
        const QSignalBlocker block(it.value());
        it.value()->setChecked(record && feskHideFlag(*record, it.key()));
    }
    populateOpenScriptMenu();
    refreshIconWells();
    // The history belongs to one component; a step kept from the last one would put that
    // component's controls into this one.
    m_undo->clear();
    // Comes after the editors are filled, so a change signal raised on the way doesn't leave a
    // freshly opened component marked as unsaved.
    clearUnsaved();
    enableControls();
    // The title is a required field, so passing it gets all the required fields checked.
    checkSaveEnabled(m_fields.value(QStringLiteral("title")));
}

void FeskBuilderWindow::setUnsaved()
{
    // The flag, the warning and the Save button go together, here and in clearUnsaved. This
    // doesn't enable the button, which depends on the required fields.
    m_unsaved = true;
    m_unsavedWarning->show();
    m_save->show();
}

void FeskBuilderWindow::clearUnsaved()
{
    m_unsaved = false;
    m_unsavedWarning->hide();
    m_save->hide();
}

// Asks about unsaved changes before something else replaces them. With no changes or no open
// component it returns without a question.
void FeskBuilderWindow::offerToSave()
{
    if (!m_unsaved || m_open.isEmpty())
        return;
    if (m_host.prompter
        && m_host.prompter->question(
            tr("The current custom Fesk has unsaved changes, would you like to save them?"), tr("Zunds"), tr("Save"),
            tr("Cancel")))
        saveFesk();
    // Runs after either answer, and also without a prompter, so the openFesk or the close that
    // follows doesn't ask once more.
    clearUnsaved();
}

void FeskBuilderWindow::populateOpenScriptMenu()
{
    QMenu *menu = m_scriptMenu->menu();
    // Rebuilt for each component, because the actions hold full paths into its folder.
    menu->clear();
    const QString folder = openFolder();
    for (const auto &[file, title] : {std::pair{QStringLiteral("fesk.css"), tr("Open fesk.css")},
                                      std::pair{QStringLiteral("js/custom-fesk.js"), tr("Open custom-fesk.js")}}) {
        const QString path = folder + QLatin1Char('/') + file;
        // Only files that exist get an entry. If neither does, or no component is open, the button
        // ends up disabled.
        if (folder.isEmpty() || !QFileInfo(path).isFile())
            continue;
        menu->addAction(title, this, [this, path] {
            if (m_host.openFile)
                m_host.openFile(path);
        });
    }
    m_scriptMenu->setEnabled(!menu->isEmpty());
}

void FeskBuilderWindow::buildIconsPage(QWidget *page)
{
    auto *layout = new QGridLayout(page);
    const QList<QPair<feskbuilder::FeskImage, QString>> wells = {
        {feskbuilder::FeskImage::Icon, tr("Icon@1x")},
        {feskbuilder::FeskImage::Icon2x, tr("Icon@2x")},
        {feskbuilder::FeskImage::Cursor, tr("Cursor@1x")},
        {feskbuilder::FeskImage::Cursor2x, tr("Cursor@2x")}};
    int column = 0;
    for (const auto &[which, title] : wells) {
        // C++17 doesn't let a lambda capture a structured binding by its plain name, so `which` is
        // copied into a variable of its own.
        auto *well = new ImageDropWell(page, [this, which = which](const QString &path) {
            // Looked up at the time of the drop, so the picture goes to the component open then.
            // With none open the drop is ignored.
            const QString folder = openFolder();
            // The picture is written at once; the record stays as it is.
            if (!folder.isEmpty() && feskbuilder::replaceFeskImage(folder, which, path))
                refreshIconWells();
        });
        well->setObjectName(QStringLiteral("imageWell-") + feskbuilder::feskImageFileName(which));
        // Keyed by the enum's number; refreshIconWells turns it back into the enum to get the file
        // name.
        m_imageWells.insert(int(which), well);
        layout->addWidget(well, 0, column, Qt::AlignCenter);
        layout->addWidget(new QLabel(title, page), 1, column, Qt::AlignCenter);
        ++column;
    }
    layout->setRowStretch(2, 1);
}

void FeskBuilderWindow::refreshIconWells()
{
    const QString folder = openFolder();
    // buildIconsPage puts nothing but ImageDropWells into this map, which makes the cast valid.
    // With no folder the path is empty and showPicture clears the well.
    for (auto it = m_imageWells.cbegin(); it != m_imageWells.cend(); ++it)
        static_cast<ImageDropWell *>(it.value())
            ->showPicture(folder.isEmpty() ? QString()
                                           : folder + QStringLiteral("/assets/")
                                                 + feskbuilder::feskImageFileName(feskbuilder::FeskImage(it.key())));
}

void FeskBuilderWindow::buildSettingsPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    const QHash<QString, QString> titles = {
        {QStringLiteral("hideTooltipControls"), tr("Hide Tooltip Controls")},
        {QStringLiteral("hideScrollFXControls"), tr("Hide Scroll Effect Controls")},
        {QStringLiteral("hideNoteControls"), tr("Hide Note Controls")},
        {QStringLiteral("hideSpacingControls"), tr("Hide Spacing Controls")},
        {QStringLiteral("hideAnimationControls"), tr("Hide Animation Controls")},
        {QStringLiteral("hideInteractionControls"), tr("Hide Interaction Controls")}};
    // The order of the boxes comes from feskHideFlagKeys(), as the hash has none.
    for (const QString &key : feskHideFlagKeys()) {
        // A key without a title here gets no box. It is then missing from m_hideFlags too, so
        // openFesk and saveFesk pass over it.
        if (!titles.contains(key))
            continue;
        auto *check = new QCheckBox(titles.value(key), page);
        check->setObjectName(key);
        connect(check, &QCheckBox::toggled, this, [this] { setUnsaved(); });
        m_hideFlags.insert(key, check);
        layout->addWidget(check);
    }
    layout->addStretch(1);
}

// The open component's folder, or an empty string when none is open or its folder name fails
// isFeskDirName. Callers must test for the empty string before adding a subfolder, or the path
// would start at the root of the file system.
QString FeskBuilderWindow::openFolder() const
{
    const QString dirName = m_open.value(QStringLiteral("feskRootDirName")).toString();
    return m_open.isEmpty() || !isFeskDirName(dirName) ? QString() : m_host.feskRoot + QLatin1Char('/') + dirName;
}

void FeskBuilderWindow::populateHTMLPreview()
{
    m_codePreview->populate(m_html->text());
}

// --- the control editor ---

void FeskBuilderWindow::buildControlEditor(QWidget *page)
{
    m_uiTable = new QListWidget(page);
    m_uiTable->setObjectName(QStringLiteral("UITable"));
    m_uiTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Dragging moves rows of the table alone. The rowsMoved handler below repeats the move in
    // m_controls, which is the list that gets saved.
    m_uiTable->setDragDropMode(QAbstractItemView::InternalMove);
    m_addUI = new QToolButton(page);
    m_addUI->setObjectName(QStringLiteral("addUIObjBtn"));
    m_addUI->setText(tr("Add"));
    m_addUI->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_addUI);
    for (const feskbuilder::ControlKind &kind : feskbuilder::controlKinds()) {
        QAction *action = menu->addAction(kind.title);
        action->setData(kind.tag);
        // The tag, and not the position in the menu, tells addControl which template to insert.
        connect(action, &QAction::triggered, this, [this, tag = kind.tag] { addUIObject(tag); });
    }
    m_addUI->setMenu(menu);
    m_removeUI = new QPushButton(tr("Remove"), page);
    m_removeUI->setObjectName(QStringLiteral("removeUIObjBtn"));
    connect(m_removeUI, &QPushButton::clicked, this, &FeskBuilderWindow::removeUIObject);
    m_duplicateUI = new QPushButton(tr("Duplicate"), page);
    m_duplicateUI->setObjectName(QStringLiteral("duplicateUIObjBtn"));
    connect(m_duplicateUI, &QPushButton::clicked, this, &FeskBuilderWindow::duplicateUIObject);

    auto line = [page](const char *name) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    m_uiTitle = line("UITitleField");
    m_uiFunc = line("UIFuncField");
    m_uiAttr = line("UIAttrField");
    m_uiValue = line("UIValueField");
    m_uiTooltip = line("UITooltipField");
    auto box = [page](const QString &title, const char *name) {
        auto *check = new QCheckBox(title, page);
        check->setObjectName(QLatin1String(name));
        return check;
    };
    m_includeTitle = box(tr("Include Title"), "UIincludeTitle");
    m_multiRes = box(tr("Multiple Resolutions"), "UImultiResCheck");
    m_fullWidth = box(tr("Full Width"), "UIfullWidthCheck");
    // Hidden and not connected to any edit: the box only carries the record's value from
    // loadControl to updateUIObject.
    m_fullWidth->hide();
    m_globalSwatches = box(tr("Global Swatches"), "globalSwatchesCheck");
    m_showDecimal = box(tr("Show Decimal Place"), "showDecimalPlaceCheck");
    m_copyFunction = new QPushButton(tr("Copy Function"), page);
    m_copyFunction->setObjectName(QStringLiteral("copyFunctionBtn"));
    connect(m_copyFunction, &QPushButton::clicked, this, &FeskBuilderWindow::copyFunctionToClipboard);

    for (QLineEdit *edit : {m_uiTitle, m_uiFunc, m_uiAttr, m_uiValue, m_uiTooltip})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (m_loadingControl)
                return;
            setUnsaved();
            if (edit == m_uiValue && !m_controls.isEmpty()) {
                // The type comes from the record shown in the editor. Other selected records may
                // have other types, and editedControlField checks the value for each of them.
                const QString type =
                    m_controls.value(m_selectedControl).toMap().value(QStringLiteral("type")).toString();
                const QString checked = feskbuilder::checkedControlValue(type, edit->text());
                // A text the type doesn't accept has become "0". The field is set only when the
                // text differs, because setText moves the cursor to the end and would disturb
                // typing in the middle of a value.
                if (checked != edit->text())
                    edit->setText(checked);
            }
            // There is no skeleton to copy without a function name, so the button comes and goes
            // with the text.
            if (edit == m_uiFunc)
                m_copyFunction->setVisible(!edit->text().isEmpty());
            // Comes after the value has been corrected, because updateUIObject reads the texts
            // back from the fields.
            updateUIObject(edit);
        });
    for (QCheckBox *check : {m_includeTitle, m_multiRes, m_globalSwatches, m_showDecimal})
        connect(check, &QCheckBox::toggled, this, [this, check] {
            // setChecked emits toggled as well, so without the flag the values that loadControl
            // shows would be written straight back as edits.
            if (m_loadingControl)
                return;
            if (check == m_includeTitle)
                m_uiTitle->setEnabled(check->isChecked());
            updateUIObject(check);
            setUnsaved();
        });
    connect(m_uiTable, &QListWidget::itemSelectionChanged, this, [this] {
        // The flag is up while the table is rebuilt or selectControl sets the row; those callers
        // load the control themselves.
        if (m_loadingControl)
            return;
        const int row = m_uiTable->currentRow();
        // With several rows selected the editor shows the current one, while an edit reaches all
        // the selected rows.
        if (row >= 0 && row < m_controls.size()) {
            m_selectedControl = row;
            loadControl(row);
        }
    });
    // start to end is the moved block and row the place it goes before, counted as the rows stood
    // before the move. Dragging the first of four rows below the third gives start = end = 0 and
    // row = 3, which is the meaning moveControls gives its target.
    connect(m_uiTable->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int end, const QModelIndex &, int row) {
                if (m_loadingControl)
                    return;
                QList<int> rows;
                for (int r = start; r <= end; ++r)
                    rows << r;
                // Copied now, because moveControls changes m_controls in place and the undo
                // command needs the order from before.
                const QVariantList before = m_controls;
                const int was = m_selectedControl;
                const int at = feskbuilder::moveControls(m_controls, rows, row);
                setUnsaved();
                reloadControlTable();
                selectControl(at);
                refreshUIPreview();
                // Pushed last, when the list and the selected row already match the state after
                // the move, so the redo that push() runs has nothing to do.
                m_undo->push(new ControlOrdering(this, before, was, m_controls, at));
            });

    m_uiTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_uiTable, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_controls.isEmpty())
            return;
        QMenu menu(tr("Contextual Menu"), this);
        menu.addAction(tr("Duplicate"), this, &FeskBuilderWindow::duplicateUIObject);
        menu.addAction(tr("Delete"), this, &FeskBuilderWindow::removeUIObject);
        menu.exec(m_uiTable->viewport()->mapToGlobal(at));
    });

    // Created without a parent because the scroll area takes ownership in setWidget below.
    m_preview = new FeskPanel;
    m_preview->setObjectName(QStringLiteral("UIOutputView"));
    // The preview is given the whole of m_controls, so an entry number is a row of that list.
    connect(m_preview, &FeskPanel::previewEntryClicked, this, [this](int entry) { selectControl(entry); });
    m_previewScroll = new QScrollArea(page);
    m_previewScroll->setObjectName(QStringLiteral("UIOutputScrollView"));
    m_previewScroll->setWidget(m_preview);
    m_previewScroll->setFixedWidth(280);
    m_previewScroll->setWidgetResizable(false);

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(m_addUI);
    listButtons->addWidget(m_duplicateUI);
    listButtons->addWidget(m_removeUI);
    auto *list = new QVBoxLayout;
    list->addWidget(m_uiTable, 1);
    list->addLayout(listButtons);
    auto *editor = new QFormLayout;
    editor->addRow(tr("Title"), withHelp(m_uiTitle, 111, page));
    auto *function = new QHBoxLayout;
    function->addWidget(withHelp(m_uiFunc, 112, page), 1);
    function->addWidget(m_copyFunction);
    editor->addRow(tr("Function"), function);
    editor->addRow(tr("Attribute"), withHelp(m_uiAttr, 113, page));
    editor->addRow(tr("Value"), withHelp(m_uiValue, 114, page));
    editor->addRow(tr("Tooltip"), withHelp(m_uiTooltip, 115, page));
    for (QCheckBox *check : {m_includeTitle, m_multiRes, m_globalSwatches, m_showDecimal, m_fullWidth})
        editor->addRow(QString(), check);
    list->addLayout(editor);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(list, 1);
    layout->addWidget(m_previewScroll);
}

void FeskBuilderWindow::refreshUITable(const std::optional<QVariantMap> &record)
{
    // A working copy: edits stay in m_controls until saveFesk hands it over under the same key.
    m_controls = record ? record->value(QStringLiteral("UIArray")).toList() : QVariantList{};
    // Reset before the preview is built, because the marker is placed by this row and the old one
    // belongs to the component opened before.
    m_selectedControl = 0;
    reloadControlTable();
    refreshUIPreview();
    if (!m_controls.isEmpty())
        selectControl(0);
    else
        loadControl(-1);
}

// Rebuilds the rows from m_controls. No row is selected afterwards, so callers finish with
// selectControl, or with loadControl(-1) for an empty list.
void FeskBuilderWindow::reloadControlTable()
{
    // The old value is remembered and put back, so a call made while the guard is already up
    // doesn't lower it too early.
    const bool was = std::exchange(m_loadingControl, true);
    m_uiTable->clear();
    for (const QVariant &v : m_controls)
        m_uiTable->addItem(controlRowTitle(v.toMap()));
    m_loadingControl = was;
    m_removeUI->setEnabled(!m_controls.isEmpty());
    m_duplicateUI->setEnabled(!m_controls.isEmpty());
    // Add depends on an open component and not on the list, since an empty list must be able to
    // get its first control.
    m_addUI->setEnabled(!m_open.isEmpty());
}

// Makes this row the only selected one and shows its record. A row outside the list is ignored and
// the selection stays as it was.
void FeskBuilderWindow::selectControl(int row)
{
    if (row < 0 || row >= m_controls.size())
        return;
    m_selectedControl = row;
    {
        // Setting the row would make the table's own handler load the control too; with the guard
        // up it is loaded once, below.
        const bool was = std::exchange(m_loadingControl, true);
        m_uiTable->clearSelection();
        m_uiTable->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        m_uiTable->scrollToItem(m_uiTable->item(row));
        m_loadingControl = was;
    }
    loadControl(row);
}

// Shows a record in the editor. A row outside the list, such as -1, gives an empty record, which
// blanks the fields, disables them and hides the check boxes.
void FeskBuilderWindow::loadControl(int row)
{
    // Covers the whole filling of the widgets, so nothing shown here comes back as an edit.
    const bool was = std::exchange(m_loadingControl, true);
    const QVariantMap record = row >= 0 && row < m_controls.size() ? m_controls.at(row).toMap() : QVariantMap{};
    const feskbuilder::ControlFields fields = feskbuilder::controlFieldsOf(record);
    const feskbuilder::ControlFieldStates states = feskbuilder::controlFieldStates(record);
    const bool any = !record.isEmpty();
    m_uiTitle->setText(fields.title);
    m_uiFunc->setText(fields.function);
    m_uiAttr->setText(fields.attr);
    m_uiValue->setText(fields.value);
    m_uiTooltip->setText(fields.tooltip);
    m_uiTitle->setEnabled(any && states.title);
    m_uiAttr->setEnabled(any);
    m_uiFunc->setEnabled(any && states.function);
    m_uiValue->setEnabled(any && states.value);
    m_uiTooltip->setEnabled(any && states.tooltip);
    m_includeTitle->setChecked(fields.includeTitle);
    m_includeTitle->setVisible(any && states.includeTitleShown);
    // The boxes get their value even when hidden, because updateUIObject reads them all regardless
    // of the record's type.
    m_multiRes->setChecked(fields.multiRes);
    m_multiRes->setVisible(any && states.multiResShown);
    m_globalSwatches->setChecked(fields.globalSwatches);
    m_globalSwatches->setVisible(any && states.globalSwatchesShown);
    m_showDecimal->setChecked(fields.showDecimalPlace);
    m_showDecimal->setVisible(any && states.showDecimalPlaceShown);
    m_fullWidth->setChecked(fields.fullWidth);
    m_copyFunction->setVisible(any && states.function && !fields.function.isEmpty());
    m_loadingControl = was;
    // The marker is moved here so that it follows the selection whether it came from the table,
    // the preview or an operation on the list.
    setUISelectionMarker();
}

// Writes an edit from the editor into the records. `changed` is the widget the user touched, and
// it decides which single field is taken over.
void FeskBuilderWindow::updateUIObject(QWidget *changed)
{
    if (m_controls.isEmpty())
        return;
    // All the widgets are read although one field counts: editedControlField picks that one and
    // takes the rest from each record.
    feskbuilder::ControlFields fields;
    fields.title = m_uiTitle->text();
    fields.function = m_uiFunc->text();
    fields.attr = m_uiAttr->text();
    fields.value = m_uiValue->text();
    fields.tooltip = m_uiTooltip->text();
    fields.includeTitle = m_includeTitle->isChecked();
    fields.multiRes = m_multiRes->isChecked();
    fields.fullWidth = m_fullWidth->isChecked();
    fields.globalSwatches = m_globalSwatches->isChecked();
    fields.showDecimalPlace = m_showDecimal->isChecked();
    using feskbuilder::ControlField;
    const std::pair<QWidget *, ControlField> fieldOf[] = {
        {m_uiTitle, ControlField::Title},
        {m_uiFunc, ControlField::Function},
        {m_uiAttr, ControlField::Attr},
        {m_uiValue, ControlField::Value},
        {m_uiTooltip, ControlField::Tooltip},
        {m_includeTitle, ControlField::IncludeTitle},
        {m_multiRes, ControlField::MultiRes},
        {m_globalSwatches, ControlField::GlobalSwatches},
        {m_showDecimal, ControlField::ShowDecimalPlace},
    };
    const auto found = std::find_if(std::begin(fieldOf), std::end(fieldOf),
                                    [changed](const auto &pair) { return pair.first == changed; });
    // A widget without an entry, such as m_fullWidth, writes nothing.
    if (found == std::end(fieldOf))
        return;
    QList<int> rows;
    for (QListWidgetItem *item : m_uiTable->selectedItems())
        rows << m_uiTable->row(item);
    // With no row selected in the table the edit goes to the record shown in the editor.
    if (rows.isEmpty())
        rows << m_selectedControl;
    // Each selected record takes the one field that was edited and keeps the rest.
    for (int row : rows) {
        if (row < 0 || row >= m_controls.size())
            continue;
        const QVariantMap edited = feskbuilder::editedControlField(m_controls.at(row).toMap(), fields, found->second);
        m_controls[row] = edited;
        // The title is the only edited field that appears in the row's text. The row is renamed in
        // place, because rebuilding the table would lose the selection of several rows in the
        // middle of typing.
        if (changed == m_uiTitle)
            if (QListWidgetItem *item = m_uiTable->item(row))
                item->setText(controlRowTitle(edited));
    }
    // Names change nothing the preview shows.
    if (changed != m_uiFunc && changed != m_uiAttr)
        refreshUIPreview();
}

// Draws the preview again from m_controls with a fresh marker, keeping the scroll position.
void FeskBuilderWindow::refreshUIPreview()
{
    const int scrolled = m_previewScroll->verticalScrollBar()->value();
    // The marker is a child of the panel's view, so the old one goes before showPreview runs and a
    // new one is made on the view the panel has afterwards.
    delete m_marker;
    m_preview->showPreview(m_controls, openFolder().isEmpty() ? QString() : openFolder() + QStringLiteral("/resources"),
                           260);
    m_marker = new QFrame(m_preview->customFeskView());
    m_marker->setObjectName(QStringLiteral("selectionOutlineView"));
    m_marker->setFrameShape(QFrame::Box);
    QPalette outline = m_marker->palette();
    // A plain box frame is drawn in the WindowText colour, so this gives the outline the colour of
    // a selection.
    outline.setColor(QPalette::WindowText, outline.color(QPalette::Highlight));
    m_marker->setPalette(outline);
    m_marker->setLineWidth(2);
    // The frame lies on top of the control it marks and would otherwise take the clicks meant for
    // the preview.
    m_marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_marker->hide();
    setUISelectionMarker();
    // Comes last, because placing the marker scrolls to it and an edit shouldn't make the preview
    // jump. A selectControl that follows still scrolls to its control.
    m_previewScroll->verticalScrollBar()->setValue(scrolled);
}

void FeskBuilderWindow::setUISelectionMarker()
{
    // There is no marker until the preview has been built once.
    if (!m_marker)
        return;
    const QRect frame = feskbuilder::controlMarkerFrame(m_preview->previewPlan(), m_selectedControl);
    // A control that drew nothing has an empty frame, so there is nothing to put the marker
    // around.
    if (m_controls.isEmpty() || frame.isNull()) {
        m_marker->hide();
        return;
    }
    m_marker->setGeometry(frame);
    m_marker->raise();
    m_marker->show();
    // With margins of 0 only the frame's top left corner is brought into view; a tall control may
    // still run out at the bottom.
    m_previewScroll->ensureVisible(frame.x(), frame.y(), 0, 0);
}

void FeskBuilderWindow::addUIObject(int tag)
{
    if (m_open.isEmpty())
        return;
    // The current row can remain when nothing is selected, so the selection is asked first. With
    // row 1 selected the new record lands at row 2; -1 puts it at the top.
    const int selected = m_uiTable->selectedItems().isEmpty() ? -1 : m_uiTable->currentRow();
    const int before = int(m_controls.size());
    const int row = feskbuilder::addControl(m_controls, tag, selected);
    // The same size means no record was inserted, so the table, the preview and the unsaved flag
    // are left alone.
    if (m_controls.size() == before)
        return;
    reloadControlTable();
    refreshUIPreview();
    setUnsaved();
    selectControl(row);
}

void FeskBuilderWindow::removeUIObject()
{
    if (m_controls.isEmpty())
        return;
    QList<int> rows;
    for (QListWidgetItem *item : m_uiTable->selectedItems())
        rows << m_uiTable->row(item);
    if (rows.isEmpty())
        return;
    const int next = feskbuilder::removeControls(m_controls, rows);
    // The old row may lie past the end of the shortened list, and the preview rebuilt below places
    // its marker by this number.
    m_selectedControl = 0;
    reloadControlTable();
    refreshUIPreview();
    setUnsaved();
    // -1 means there is no row left to select, so the editor is blanked instead.
    if (next >= 0)
        selectControl(next);
    else
        loadControl(-1);
}

void FeskBuilderWindow::duplicateUIObject()
{
    QList<int> rows;
    for (QListWidgetItem *item : m_uiTable->selectedItems())
        rows << m_uiTable->row(item);
    const int copy = feskbuilder::duplicateControls(m_controls, rows);
    // A negative row means nothing was copied, so the component isn't marked as changed.
    if (copy < 0)
        return;
    reloadControlTable();
    refreshUIPreview();
    setUnsaved();
    selectControl(copy);
}

void FeskBuilderWindow::copyFunctionToClipboard()
{
    const QString type = m_controls.value(m_selectedControl).toMap().value(QStringLiteral("type")).toString();
    const QString skeleton = feskbuilder::functionSkeleton(type, m_uiFunc->text());
    // Tested in this order: there is a skeleton, the host can copy, and the copy succeeded. The
    // message appears only when all three hold.
    if (!skeleton.isEmpty() && m_host.copyText && m_host.copyText(skeleton)) {
        m_lastMessage = tr("Fesk function copied to clipboard.");
        if (m_host.notify)
            m_host.notify(m_lastMessage);
    }
}

// --- includes and resources ---

void FeskBuilderWindow::buildFilesPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    // Builds one section, its heading, buttons and list, and returns the list. `resources` is
    // captured by the handlers, so the two sections share their code and differ only in the folder
    // they work on.
    auto list = [this, page, layout](const QString &title, const char *name, bool resources, int helpTag) {
        auto *table = new FileDropList(page, [this, resources](const QStringList &paths) {
            addFiles(resources, paths);
        });
        table->setObjectName(QLatin1String(name));
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Activating a row opens its file.
        connect(table, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
            if (m_host.openFile)
                m_host.openFile(item->data(Qt::UserRole).toString());
        });
        auto *add = new QPushButton(tr("Add\u2026"), page);
        // The list's name is the stem: "includesTable" gives "includesTableAdd" and
        // "includesTableRemove".
        add->setObjectName(QStringLiteral("%1Add").arg(QLatin1String(name)));
        add->setProperty("tag", resources ? 200 : 100);
        connect(add, &QPushButton::clicked, this, [this, resources] { addResource(resources); });
        auto *remove = new QPushButton(tr("Remove"), page);
        remove->setObjectName(QStringLiteral("%1Remove").arg(QLatin1String(name)));
        connect(remove, &QPushButton::clicked, this, [this, resources] { removeResource(resources); });
        auto *heading = new QHBoxLayout;
        heading->addWidget(withHelp(new QLabel(title, page), helpTag, page), 1);
        heading->addWidget(add);
        heading->addWidget(remove);
        layout->addLayout(heading);
        layout->addWidget(table, 1);
        return table;
    };
    m_includes = list(tr("Includes"), "includesTable", false, 116);
    m_resources = list(tr("Resources"), "resourceTable", true, 117);
}

// Reads both subfolders from disk, so the lists show what is really there, folders and hidden
// files among it.
void FeskBuilderWindow::refreshFileLists()
{
    const QString folder = openFolder();
    for (auto [table, sub] : {std::pair{m_includes, QStringLiteral("includes")},
                              std::pair{m_resources, QStringLiteral("resources")}}) {
        table->clear();
        // Goes on instead of returning, so that both tables are emptied when no component is open.
        if (folder.isEmpty())
            continue;
        // A subfolder that doesn't exist simply gives an empty list.
        const QFileInfoList entries = QDir(folder + QLatin1Char('/') + sub)
                                          .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                         QDir::Name);
        for (const QFileInfo &entry : entries) {
            // The macOS Finder leaves this file in folders it has shown, and QDir::Hidden would
            // bring it into the list.
            if (entry.fileName() == QLatin1String(".DS_Store"))
                continue;
            auto *item = new QListWidgetItem(entry.fileName(), table);
            // The path is for opening the file; removeResource uses the row's text, which is the
            // bare file name.
            item->setData(Qt::UserRole, entry.absoluteFilePath());
        }
    }
}

void FeskBuilderWindow::addResource(bool resources)
{
    if (openFolder().isEmpty() || !m_host.selectFiles)
        return;
    // If no file was picked the list is empty and addFiles returns without doing anything.
    addFiles(resources, m_host.selectFiles(tr("Attach Resource"),
                                           tr("Select files you would like to add to this custom Fesk.")));
}

// Shared by the Add buttons and by files dropped on a list. The copies are made at once and don't
// depend on Save, so the unsaved flag is not raised.
void FeskBuilderWindow::addFiles(bool resources, const QStringList &paths)
{
    const QString folder = openFolder();
    if (folder.isEmpty() || paths.isEmpty())
        return;
    const QString target = folder + (resources ? QStringLiteral("/resources") : QStringLiteral("/includes"));
    // Creates the subfolder if the component has none yet; one that exists is left as it is.
    QDir().mkpath(target);
    for (const QString &path : paths)
        feskbuilder::copyIntoFolder(path, target);
    // The list is read back from disk, so a file that could not be copied doesn't appear in it.
    refreshFileLists();
}

void FeskBuilderWindow::removeResource(bool resources)
{
    const QString folder = openFolder();
    if (folder.isEmpty())
        return;
    QListWidget *table = resources ? m_resources : m_includes;
    const QString target = folder + (resources ? QStringLiteral("/resources") : QStringLiteral("/includes"));
    // Takes effect at once and without a question, like adding. The rows stay in place until the
    // refresh below, so the selection can be walked while files go.
    for (QListWidgetItem *item : table->selectedItems())
        feskbuilder::removeFromFolder(target, item->text());
    refreshFileLists();
}

void FeskBuilderWindow::enableControls()
{
    const bool open = !m_open.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_duplicate), static_cast<QWidget *>(m_remove)})
        w->setEnabled(open);
    // With no component listed: the placeholder instead of the tabs.
    const bool any = m_table->count() > 0;
    m_pack->setEnabled(any && open);
    m_tabs->setVisible(any);
    m_placeholder->setVisible(!any);
    // This only ever disables Save. Enabling it is left to checkSaveEnabled, which looks at the
    // required fields too.
    if (!open)
        m_save->setEnabled(false);
}

void FeskBuilderWindow::createFesk(const QString &title, const QString &idStem, const QString &templateName)
{
    feskbuilder::NewFesk request;
    request.title = title;
    // The cleaned ID and the reference number are handed over separately. saveFesk cleans an ID
    // the user retypes in the same way.
    request.idStem = cleanMacName(idStem);
    request.feskRef = drawFeskRef();
    request.templateName = templateName;
    request.author = m_host.author;
    showOutcome(feskbuilder::createFesk(request, m_host.feskRoot, m_host.templatesRoot));
}

// The common end of creating and duplicating. A failure shows its message and leaves the table and
// the open component alone.
void FeskBuilderWindow::showOutcome(const feskbuilder::Outcome &outcome)
{
    if (!outcome.ok) {
        alert(outcome.message);
        return;
    }
    // openFesk searches the rows, so the new entry has to be in the table first.
    reloadTable();
    openFesk(outcome.entry.value(QStringLiteral("feskID")).toString());
    if (m_host.changed)
        m_host.changed();
}

void FeskBuilderWindow::newFeskSheet()
{
    // The dialog lives on the stack and owns its fields, so their texts can still be read after
    // exec() returns.
    QDialog sheet(this);
    sheet.setObjectName(QStringLiteral("addNewBlankCustomFesk"));
    sheet.setWindowTitle(tr("New Fesk"));
    auto *title = new QLineEdit(&sheet);
    auto *id = new QLineEdit(&sheet);
    title->setObjectName(QStringLiteral("newFeskTitle"));
    id->setObjectName(QStringLiteral("newFeskID"));
    // The proposed ID, made from the user's name; the user may type another.
    id->setText(QStringLiteral("%1-custom-fesk").arg(cleanMacNameForFesk(m_host.author)));
    auto *example = new QComboBox(&sheet);
    example->addItems(feskbuilder::templateNames(m_host.templatesRoot));
    // If there is no template of this name the box stays on the item it had.
    example->setCurrentText(QStringLiteral("Blank"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &sheet);
    QPushButton *create = buttons->addButton(tr("Create Fesk"), QDialogButtonBox::AcceptRole);
    // The title starts out empty, so the button starts disabled; update() enables it once both
    // fields hold text.
    create->setEnabled(false);
    auto update = [&] { create->setEnabled(!title->text().isEmpty() && !id->text().isEmpty()); };
    connect(title, &QLineEdit::textChanged, &sheet, update);
    connect(id, &QLineEdit::textChanged, &sheet, update);
    connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    auto *form = new QFormLayout(&sheet);
    form->addRow(tr("Fesk Title"), withHelp(title, 201, &sheet));
    form->addRow(tr("Fesk ID"), withHelp(id, 202, &sheet));
    form->addRow(tr("Example"), example);
    form->addRow(buttons);
    // The builder waits dimmed behind the sheet.
    setWindowOpacity(0.4);
    const bool accepted = sheet.exec() == QDialog::Accepted;
    // Restored before createFesk runs, so that a message from it doesn't appear over a dimmed
    // window.
    setWindowOpacity(1.0);
    if (accepted)
        createFesk(title->text(), id->text(), example->currentText());
}

void FeskBuilderWindow::duplicateFesk()
{
    if (m_open.isEmpty())
        return;
    // m_open is the index entry, so edits not yet saved aren't passed along. The openFesk in
    // showOutcome offers to save them before it moves on to the copy.
    showOutcome(feskbuilder::duplicateFesk(m_host.feskRoot, m_open));
}

void FeskBuilderWindow::removeFesk()
{
    if (!m_open.isEmpty())
        removeFesk(m_open);
}

void FeskBuilderWindow::revealFesk(const QVariantMap &entry)
{
    const QString dirName = entry.value(QStringLiteral("feskRootDirName")).toString();
    // An entry whose folder name fails isFeskDirName is ignored, so no path outside the component
    // folders is handed to the host.
    if (isFeskDirName(dirName) && m_host.reveal)
        m_host.reveal(m_host.feskRoot + QLatin1Char('/') + dirName);
}

// Removes any listed component, open or not; the button in a row passes its own entry, the Remove
// button the open one.
void FeskBuilderWindow::removeFesk(const QVariantMap &entry)
{
    if (entry.isEmpty())
        return;
    const QString title = entry.value(QStringLiteral("title")).toString();
    // Without a prompter the removal goes ahead unasked.
    if (m_host.prompter
        && !m_host.prompter->question(tr("Are you sure you want to uninstall %1?").arg(title), tr("Zunds"),
                                      tr("Yes, remove Extension"), tr("Cancel")))
        return;
    const feskbuilder::Outcome outcome = feskbuilder::removeFesk(m_host.feskRoot, entry);
    if (!outcome.ok) {
        alert(outcome.message);
        return;
    }
    // The ID of the open component if it survives. It is empty when the open one was removed and
    // also when none was open.
    const QString keep = entry.value(QStringLiteral("feskID")) == m_open.value(QStringLiteral("feskID"))
                             ? QString()
                             : m_open.value(QStringLiteral("feskID")).toString();
    reloadTable();
    if (keep.isEmpty()) {
        clearUnsaved(); // its changes went with it
        // An empty ID opens the first remaining component, or blanks the editors if there is none.
        openFesk(QString());
    } else {
        // The open component stays open, its edits too.
        for (int row = 0; row < m_table->count(); ++row)
            if (m_table->item(row)->data(kEntryRole).toMap().value(QStringLiteral("feskID")).toString() == keep) {
                // Only the highlight was lost in the reload. Letting the signal through would call
                // openFesk, which asks about unsaved edits and then fills the editors from disk.
                const QSignalBlocker block(m_table);
                m_table->setCurrentRow(row);
            }
    }
    if (m_host.changed)
        m_host.changed();
}

// Gathers all the editors into one map keyed like the record and lets feskbuilder::saveFesk
// compare and write it.
void FeskBuilderWindow::saveFesk()
{
    if (m_open.isEmpty())
        return;
    // Lowered first, because the reopening further down goes through offerToSave, which would
    // otherwise ask about the very changes being saved.
    clearUnsaved();
    QVariantMap edited;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        edited.insert(it.key(), it.value()->text());
    // The ID field holds the ID without its reference number; an ID the
    // user typed anew is cleaned as a new component's is.
    const QString feskRef = m_open.value(QStringLiteral("feskRef")).toString();
    const QString storedID = m_open.value(QStringLiteral("feskID")).toString();
    const QString typed = edited.value(QStringLiteral("feskID")).toString();
    // Both sides are compared in the form the field shows. An untouched ID is written back whole;
    // a retyped one is joined again with the component's reference number, or used alone when
    // there is none.
    if (typed == feskIDFieldText(storedID, feskRef))
        edited.insert(QStringLiteral("feskID"), storedID);
    else
        edited.insert(QStringLiteral("feskID"),
                      feskRef.isEmpty() ? cleanMacName(typed) : makeFeskID(cleanMacName(typed), feskRef));
    edited.insert(QStringLiteral("category"), m_category->currentText());
    edited.insert(QStringLiteral("templateValues"), m_templateValues->text());
    // The box may be showing its first item in place of a value it doesn't know, so the key is
    // passed on only after a real choice.
    if (m_previewStyle->property("feskChosen").toBool())
        edited.insert(QStringLiteral("previewStyle"), m_previewStyle->currentData().toString());
    if (m_framework->property("feskChosen").toBool())
        edited.insert(QStringLiteral("framework"), m_framework->currentData().toString());
    edited.insert(QStringLiteral("UIArray"), m_controls);
    for (auto it = m_hideFlags.cbegin(); it != m_hideFlags.cend(); ++it)
        edited.insert(it.key(), it.value()->isChecked());
    QString message;
    switch (feskbuilder::saveFesk(m_host.feskRoot, m_open, edited, m_html->text(), &message)) {
    case feskbuilder::SaveResult::Unchanged:
        m_lastMessage = tr("Nothing changed.");
        // Nothing was written, so neither the table nor the host needs to hear of it.
        return;
    case feskbuilder::SaveResult::Written: {
        m_lastMessage = tr("Saved.");
        // The save may have changed the ID, so the component is found again by the new one, after
        // reloadTable has brought its entry into the table.
        const QString id = edited.value(QStringLiteral("feskID")).toString();
        reloadTable();
        openFesk(id);
        if (m_host.changed)
            m_host.changed();
        return;
    }
    case feskbuilder::SaveResult::EntryGone:
    case feskbuilder::SaveResult::Failed:
        // Both failures show the text that saveFesk put into `message`; the table isn't read again
        // and the host isn't told of a change.
        alert(message);
        return;
    }
}

void FeskBuilderWindow::packFesk()
{
    if (m_open.isEmpty() || !m_host.packLocation)
        return;
    // The host gets the title as it stands in the field to work with, while the folder to pack
    // comes from the index entry.
    const QString target = m_host.packLocation(m_fields.value(QStringLiteral("title"))->text());
    // An empty answer means no place was chosen.
    if (target.isEmpty())
        return;
    QString error;
    const QString folder = m_host.feskRoot + QLatin1Char('/') + m_open.value(QStringLiteral("feskRootDirName")).toString();
    const QString package = feskbuilder::packFesk(folder, target, &error);
    // An empty result is the sign of failure, with the reason in `error`; otherwise the result is
    // kept as the last message.
    if (package.isEmpty())
        alert(error);
    else
        m_lastMessage = package;
}

} // namespace zunds
