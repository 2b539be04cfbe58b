// The custom attribute, tooltip and note sections, and the registration of
// the section, row, column and layout panels.
#include "inspector/panels/ui/layoutpanels.h"

#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/appstyle.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "inspector/panels/layoutkindfills.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/sidebarmodel.h"
#include "model/text/escaping.h"

#include <QAction>
#include <algorithm>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace zunds {

namespace {

// Runs an attribute call in the code page's own view, for the cases where layoutOnCodePage() is
// true and send() would go to the canvas. An invalid call, or an environment with no
// executeCodePageJS set, ends here without a log line, unlike send().
void sendAttributeCallToCodePage(const EditorCall &call)
{
    const ElementsEnvironment &env = elementsEnvironment();
    if (call.isValid() && env.executeCodePageJS)
        env.executeCodePageJS(call.script());
}

} // namespace

// Adds factories only; no panel is built until the stored function is called with a parent. The
// registry keeps rows in the order they are added and the sidebar builds in that order, so moving
// a line here moves a panel.
void registerLayoutPanels(PanelRegistry &r)
{
    // Stored now and run later on the sidebar's model, which is not available at registration.
    r.addModelFills([](SidebarModel &model) { registerLayoutKindFills(model); });
    r.addTabPanel(QStringLiteral("1"), [](QWidget *p) { return new SectionPanel(p); });
    r.addSectionPanel(SidebarSection::ZundEdge, [](QWidget *p) { return new EdgePanel(p); });
    r.addSectionPanel(SidebarSection::ZundWrapper, [](QWidget *p) { return new WrapperTagPanel(p); });
    r.addSectionPanel(SidebarSection::Globals, [](QWidget *p) { return new GlobalIDPanel(p); });
    r.addTabPanel(QStringLiteral("2"), [](QWidget *p) { return new RowPanel(p); });
    r.addTabPanel(QStringLiteral("30"), [](QWidget *p) { return new ColumnPanel(p); });
    r.addSectionPanel(SidebarSection::RandomArea, [](QWidget *p) { return new RandomisePanel(p); });
    r.addTabPanel(QStringLiteral("20"), [](QWidget *p) { return new DividerPanel(p); });
    r.addSectionPanel(SidebarSection::Margin, [](QWidget *p) { return new MarginPanel(p); });
    r.addSectionPanel(SidebarSection::Size, [](QWidget *p) { return new SizePanel(p); });
    r.addSectionPanel(SidebarSection::CustomAttr, [](QWidget *p) { return new CustomAttrPanel(p); });
    r.addSectionPanel(SidebarSection::Tooltip, [](QWidget *p) { return new TooltipPanel(p); });
    r.addSectionPanel(SidebarSection::ElementNote, [](QWidget *p) { return new NotePanel(p); });
}

// --- custom attributes ---

QList<AttributeRow> &CustomAttrPanel::copiedAttributes()
{
    // One list shared by all CustomAttrPanel instances and kept until the program ends. That lets
    // rows copied from one element be pasted onto another after the selection has changed. It
    // starts empty, which keeps Paste Attributes disabled until a first copy.
    static QList<AttributeRow> copied;
    return copied;
}

CustomAttrPanel::CustomAttrPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("customAttrControlsViewController"));
    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("customAttributeTableView"));
    // Several rows can be selected at once, so remove and copy both work on a list of row numbers.
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setMaximumHeight(96);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_form->addRow(m_table);
    // The handler uses m_remove, which is created further down. The table stays empty until
    // fill(), so no selection change can arrive before the button exists.
    connect(m_table, &QListWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_table->selectedItems().isEmpty()); });
    connect(m_table, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { editAttribute(m_table->row(item)); });
    connect(m_table, &QListWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QListWidgetItem *item = m_table->itemAt(pos);
        // With at most one row selected, a right click moves the selection to the row under the
        // pointer. With two or more selected the selection is kept, so Copy Attributes takes them
        // all. A click on empty space gives a null item and changes nothing.
        if (item && m_table->selectedItems().size() <= 1)
            m_table->setCurrentItem(item);
        QMenu menu(inspectorText(QStringLiteral("Contextual Menu")), this);
        QAction *copy = menu.addAction(inspectorText(QStringLiteral("Copy Attributes")), this, &CustomAttrPanel::copySelected);
        // Read after the selection may have moved above, so a right click on an unselected row
        // already enables copying it.
        copy->setEnabled(!m_table->selectedItems().isEmpty());
        QAction *pasteAction = menu.addAction(inspectorText(QStringLiteral("Paste Attributes")), this, &CustomAttrPanel::paste);
        // Depends on the shared copied rows, not on the selection: pasting works with no row
        // selected.
        pasteAction->setEnabled(!copiedAttributes().isEmpty());
        // The requested position is in viewport coordinates, so it is mapped from the viewport and
        // not from the table. The menu is a local object, and exec() blocks until it closes.
        menu.exec(m_table->viewport()->mapToGlobal(pos));
    });

    auto *buttons = new QWidget(this);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_add = new QPushButton(buttons);
    setAppIcon(m_add, QStringLiteral("plus"), inspectorText(QStringLiteral("Add custom attribute.")));
    m_add->setObjectName(QStringLiteral("addCustomAttrBtn"));
    m_add->setToolTip(inspectorText(QStringLiteral("Add custom attribute.")));
    m_remove = new QPushButton(buttons);
    setAppIcon(m_remove, QStringLiteral("minus"), inspectorText(QStringLiteral("Remove custom attribute.")));
    m_remove->setObjectName(QStringLiteral("removeCustomAttrBtn"));
    m_remove->setToolTip(inspectorText(QStringLiteral("Remove custom attribute.")));
    m_remove->setEnabled(false);
    buttonLayout->addWidget(m_add);
    buttonLayout->addWidget(m_remove);
    buttonLayout->addStretch(1);
    m_form->addRow(buttons);
    connect(m_add, &QPushButton::clicked, this, &CustomAttrPanel::addAttribute);
    connect(m_remove, &QPushButton::clicked, this, &CustomAttrPanel::removeSelected);

    // The add and edit popover, shown in place.
    m_editor = new QWidget(this);
    m_editor->setObjectName(QStringLiteral("customAttrPop"));
    auto *editor = new QFormLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    m_nameField = new QLineEdit(m_editor);
    m_nameField->setObjectName(QStringLiteral("customAttrNameField"));
    m_valueField = new QLineEdit(m_editor);
    m_valueField->setObjectName(QStringLiteral("customAttrValueField"));
    m_save = new QPushButton(inspectorText(QStringLiteral("Save")), m_editor);
    m_save->setObjectName(QStringLiteral("saveCustomAttrBtn"));
    m_warning = new QLabel(inspectorText(QStringLiteral("This is a reserved attribute.")), m_editor);
    m_warning->setObjectName(QStringLiteral("customAttrWarningView"));
    m_warning->setWordWrap(true);
    m_warning->hide();
    editor->addRow(inspectorText(QStringLiteral("Name")), m_nameField);
    editor->addRow(m_warning);
    editor->addRow(inspectorText(QStringLiteral("Value")), m_valueField);
    editor->addRow(m_save);
    m_form->addRow(m_editor);
    // The editor's row stays hidden until showEditor() opens it for adding or editing.
    showRow(m_editor, false);
    // textChanged also fires when showEditor() fills the field from code, so a prefilled name is
    // checked as well; textEdited would miss it.
    connect(m_nameField, &QLineEdit::textChanged, this, &CustomAttrPanel::checkCustomAttrNameField);
    connect(m_save, &QPushButton::clicked, this, [this] { saveAttribute(m_nameField->text(), m_valueField->text()); });
    // Going through click() keeps the reserved-name rule: a disabled button ignores click(), so
    // Return cannot save a name that checkCustomAttrNameField() refused.
    connect(m_valueField, &QLineEdit::returnPressed, m_save, &QPushButton::click);
}

// Shows the warning and blocks Save together, so the two cannot disagree. It runs on every change
// of the name and allows saving again as soon as the name is no longer reserved.
void CustomAttrPanel::checkCustomAttrNameField(const QString &name)
{
    const bool reserved = isReservedAttributeName(name);
    m_warning->setVisible(reserved);
    m_save->setEnabled(!reserved);
}

// Rebuilds m_rows and the table together, one item per row in the same order. Editing, removing
// and copying use a table row number as an index into m_rows, so the two must not be filled,
// sorted or filtered separately.
void CustomAttrPanel::fill(const QVariantMap &selection)
{
    const QVariantMap customAttr = selection.value(QStringLiteral("customAttr")).toMap();
    m_rows = attributeRows(customAttr);
    // The section's marker follows the raw names value: both an empty text and the word "none"
    // mean that the element has no custom attributes.
    const QString names = selectionText(customAttr.value(QStringLiteral("custom-attr-names")));
    markSectionValues(this, !names.isEmpty() && names != QLatin1String("none"));
    m_table->clear();
    for (const AttributeRow &row : std::as_const(m_rows))
        m_table->addItem(QStringLiteral("%1 = \"%2\"").arg(row.displayName(), row.displayValue()));
    // Clearing the table dropped the selection, so nothing is left to remove. The button is set
    // directly and does not wait for a selection signal.
    m_remove->setEnabled(false);
}

// Setting the name runs the reserved-name check when the text differs from what the field held;
// when it is the same, the warning and Save already match it. Callers set or reset m_editing
// first, since that decides what Save will do.
void CustomAttrPanel::showEditor(const QString &name, const QString &value)
{
    m_nameField->setText(name);
    m_valueField->setText(value);
    showRow(m_editor, true);
    m_nameField->setFocus();
}

void CustomAttrPanel::addAttribute()
{
    // An empty m_editing marks the next save as a new attribute; a filled one names the attribute
    // being changed.
    m_editing.reset();
    showEditor(QString(), QString());
}

void CustomAttrPanel::editAttribute(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_table->setCurrentRow(row);
    // A copy of the row, not an index, so a fill() that rebuilds m_rows while the editor is open
    // does not alter which attribute is being edited.
    m_editing = m_rows.at(row);
    showEditor(m_editing->displayName(), m_editing->displayValue());
}

// saveAttributeCall() receives the row being edited, if there is one, with the new name and value,
// and may return no call, in which case nothing is sent. The table is not changed here; it follows
// with the next fill().
void CustomAttrPanel::saveAttribute(const QString &name, const QString &value)
{
    const bool code = layoutOnCodePage();
    if (const std::optional<EditorCall> call = saveAttributeCall(m_editing, name, value, code)) {
        if (code)
            sendAttributeCallToCodePage(*call);
        else
            send(*call);
    }
    // Done whether or not a call was sent, so the editor closes and a later save cannot reuse the
    // old row.
    m_editing.reset();
    showRow(m_editor, false);
}

// Turns the selected items into indexes of m_rows and sends the resulting calls one after another.
// The row numbers are collected before the first call goes out, so they all refer to the same
// list.
void CustomAttrPanel::removeSelected()
{
    QList<int> selected;
    for (QListWidgetItem *item : m_table->selectedItems())
        selected << m_table->row(item);
    const bool code = layoutOnCodePage();
    for (const EditorCall &call : removeAttributeCalls(m_rows, selected, code)) {
        if (code)
            sendAttributeCallToCodePage(call);
        else
            send(call);
    }
}

void CustomAttrPanel::copySelected()
{
    QList<int> selected;
    for (QListWidgetItem *item : m_table->selectedItems())
        selected << m_table->row(item);
    // Returns before the shared list is cleared, so copying with nothing selected keeps what was
    // copied earlier.
    if (selected.isEmpty())
        return;
    // Selected items need not come in table order. Sorting makes the copy follow the list: rows
    // picked as 3, 1, 2 are stored as 1, 2, 3.
    std::sort(selected.begin(), selected.end());
    QList<AttributeRow> &copied = copiedAttributes();
    copied.clear();
    for (int index : std::as_const(selected))
        if (index >= 0 && index < m_rows.size())
            copied << m_rows.at(index);
}

// Takes the rows from the shared list and not from m_rows, so they may come from an element
// selected earlier. The calls act on whatever is selected now.
void CustomAttrPanel::paste()
{
    const bool code = layoutOnCodePage();
    for (const EditorCall &call : pasteAttributeCalls(copiedAttributes(), code)) {
        if (code)
            sendAttributeCallToCodePage(call);
        else
            send(call);
    }
}

// --- the tooltip ---

TooltipPanel::TooltipPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("tooltipControlsViewController"));
    // Paired by position with the five titles here and the five icon names below; a change of
    // order in one must be made in all three.
    const QStringList placements = tooltipPlacements();
    m_position = segments({QStringLiteral("None"), QStringLiteral("Top"), QStringLiteral("Right"),
                           QStringLiteral("Bottom"), QStringLiteral("Left")},
                          placements);
    m_position->setObjectName(QStringLiteral("toolTipPositionSeg"));
    // Five titles do not fit the sidebar's width: each placement shows its
    // picture and names itself in its tool tip.
    m_position->setIconNames({QStringLiteral("tooltip-none"), QStringLiteral("tooltip-top"),
                              QStringLiteral("tooltip-right"), QStringLiteral("tooltip-bottom"),
                              QStringLiteral("tooltip-left")});
    for (int i = 0; i < m_position->segmentCount(); ++i)
        m_position->setSegmentToolTip(i, m_position->label(i));
    row(QStringLiteral("Position"), m_position);
    m_message = field();
    m_message->setObjectName(QStringLiteral("tooltipMessage"));
    m_message->setProperty("htmlAttribute", QStringLiteral("data-original-title"));
    row(QStringLiteral("Text"), m_message);
    connect(m_position, &appSegmentedControl::activated, this, [this] {
        const QString placement = selectedClass(m_position);
        const bool none = placement == QLatin1String("none");
        // An empty field is replaced by a default text, so choosing a placement gives a tooltip
        // with something to show.
        const QString text = m_message->text().isEmpty() ? QStringLiteral("This is a tooltip") : m_message->text();
        const bool code = layoutOnCodePage();
        const ElementsEnvironment &env = elementsEnvironment();
        const EditorCall call =
            tooltipCall(placement, text, env.frameworkVersion ? env.frameworkVersion() : QString(), code);
        if (code)
            sendAttributeCallToCodePage(call);
        else
            send(call);
        // Puts the text that was sent into the field, including the default. Choosing None empties
        // it, so going from Top to None and back to Top starts again from the default text.
        // setText() does not raise textEdited, so nothing is posted a second time.
        m_message->setText(none ? QString() : text);
        showRow(m_message, !none);
        markSectionValues(this, m_position->selectedSegment() > 0);
    });
    // The text is the framework's title attribute.
    connect(m_message, &QLineEdit::textEdited, this, [](const QString &text) {
        // Looked up on each edit, so a change of framework is followed without rebuilding the
        // panel. Only "bootstrap5" gets the "data-bs-" name; another value, or no version at all,
        // falls to the other one.
        const ElementsEnvironment &env = elementsEnvironment();
        const QString framework = env.frameworkVersion ? env.frameworkVersion() : QString();
        const QString attribute = framework == QLatin1String("bootstrap5") ? QStringLiteral("data-bs-original-title")
                                                                           : QStringLiteral("data-original-title");
        postSidebarFieldChange(attribute, text);
    });
}

// Restores placement and text from the "tooltip" map. Position 0 is None and hides the text row,
// and content containing "undefined" is shown as an empty field.
void TooltipPanel::fill(const QVariantMap &selection)
{
    const QVariantMap tooltip = selection.value(QStringLiteral("tooltip")).toMap();
    const int position = selectionInteger(tooltip.value(QStringLiteral("position")));
    m_position->selectSegmentWithTag(position);
    const QString content = selectionText(tooltip.value(QStringLiteral("content")));
    m_message->setText(content.contains(QLatin1String("undefined")) ? QString() : content);
    showRow(m_message, position != 0);
    markSectionValues(this, m_position->selectedSegment() > 0);
}

// --- the note ---

NotePanel::NotePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("elementNoteViewController"));
    m_field = field(QStringLiteral("Note"));
    m_field->setObjectName(QStringLiteral("noteField"));
    m_form->addRow(m_field);
    // now() reads this timer when no clock is set, and it has to be started before elapsed() means
    // anything.
    m_elapsed.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &NotePanel::processEdit);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_timer.stop();
        // typed() either hands back a text to post at once or returns nothing, and then the timer
        // waits for the delay. The clock needs "this->" because the local variable named now
        // already hides the method in its own initialiser.
        if (const std::optional<QString> now = m_debounce.typed(cleanNoteText(text), this->now())) {
            postSidebarFieldChange(kElementNoteAttribute, *now);
            return;
        }
        m_timer.start(int(NoteDebounce::kDelay));
    });
}

// Every time given to m_debounce must come from here, so that deadlines and the current time share
// one clock. Without a set clock it is the milliseconds since the panel was built.
qint64 NotePanel::now() const
{
    const LayoutEnvironment &env = layoutEnvironment();
    return env.clock ? env.clock() : m_elapsed.elapsed();
}

// Runs when the timer fires. If the edit is due, it posts what the field holds now; if the
// deadline is still ahead, it waits for the rest. With a deadline of 1000 and a time of 990 it
// waits 10 ms more, and the lower bound of 1 avoids a zero or negative interval. With no deadline
// it stops.
void NotePanel::processEdit()
{
    if (m_debounce.due(now()))
        postSidebarFieldChange(kElementNoteAttribute, cleanNoteText(m_field->text()));
    else if (const std::optional<qint64> deadline = m_debounce.deadline())
        m_timer.start(int(std::max<qint64>(1, *deadline - now())));
}

void NotePanel::fill(const QVariantMap &selection)
{
    const QString note = selectionText(selection.value(QStringLiteral("note")));
    // The marker is set before the early return below, so it follows the selection even while the
    // typed text is kept.
    markSectionValues(this, !note.isEmpty());
    // A note being typed is not overwritten by its own echo.
    if (m_field->hasFocus() && m_debounce.deadline())
        return;
    m_field->setText(note);
}

} // namespace zunds
