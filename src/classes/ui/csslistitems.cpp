// The list items of the class editor: one table row per shadow, filter,
// transform or transition, add after the selection, remove the selected
// rows; every change writes the whole list back as one value.
#include "classes/csscatalogue.h"
#include "classes/csslisteditors.h"
#include "classes/cssvalues.h"
#include "classes/ui/cssitemfactories.h"
#include "classes/ui/cssunitfield.h"
#include "colours/colourhooks.h"
#include "colours/swatchcss.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/tables.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDial>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QFocusEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace zunds {

namespace {

// The table, its buttons and empty label, shared by the four list items.
class ListItem : public CSSPropertyItem
{
public:
    // The list shows its own edits and keeps its chosen entry.
    bool showRowInPlace(const CSSPropertyRow &) override { return true; }
    // Builds the frame only: an empty table, the empty label and the two buttons. It must not call
    // reload(), because count() and makeRow() are pure virtual here and the derived object that
    // answers them does not exist yet. The leaf classes call reload() at the end of their own
    // constructors instead.
    ListItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent, const QString &emptyText,
             int rowHeight)
        : CSSPropertyItem(row, model, parent), m_rowHeight(rowHeight)
    {
        auto *box = new QWidget(this);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        m_table = new QTableWidget(0, 1, box);
        m_table->setObjectName(QStringLiteral("table"));
        m_table->horizontalHeader()->hide();
        m_table->verticalHeader()->hide();
        m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_table->setShowGrid(false);
        m_empty = new QLabel(emptyText, box);
        m_empty->setObjectName(QStringLiteral("emptyLabel"));
        m_empty->setAlignment(Qt::AlignCenter);
        auto *buttons = new QHBoxLayout;
        m_add = new QToolButton(box);
        m_add->setObjectName(QStringLiteral("addBtn"));
        setAppIcon(m_add, QStringLiteral("plus"), tr("Add"));
        m_remove = new QToolButton(box);
        m_remove->setObjectName(QStringLiteral("removeBtn"));
        setAppIcon(m_remove, QStringLiteral("minus"), tr("Remove"));
        m_remove->setEnabled(false);
        buttons->addStretch(1);
        buttons->addWidget(m_add);
        buttons->addWidget(m_remove);
        layout->addWidget(m_table);
        layout->addWidget(m_empty);
        layout->addLayout(buttons);
        m_add->setEnabled(!locked());
        m_table->setEnabled(!locked());
        // The current row outlives a cleared selection, so both are tested: with no selection the
        // editor gets -1 instead of a row the user no longer sees marked. The rows are rebuilt
        // before selectRow(), because the new entry's row does not exist in the table until then.
        connect(m_add, &QToolButton::clicked, this, [this] {
            const int index = addItem(m_table->currentRow() >= 0 && m_table->selectionModel()->hasSelection()
                                          ? m_table->currentRow()
                                          : -1);
            reload();
            write();
            m_table->selectRow(index);
        });
        // The selected rows are copied out as plain numbers before anything changes, because the
        // rebuild alters the model those indexes point into. If removeItems() reports false,
        // neither the table nor the stored value is touched.
        connect(m_remove, &QToolButton::clicked, this, [this] {
            QList<int> rows;
            for (const QModelIndex &i : m_table->selectionModel()->selectedRows())
                rows << i.row();
            if (rows.isEmpty() || !removeItems(rows))
                return;
            m_remove->setEnabled(false);
            reload();
            write();
        });
        connect(m_table, &QTableWidget::itemSelectionChanged, this,
                [this] { m_remove->setEnabled(m_table->selectionModel()->hasSelection() && !locked()); });
        setControl(box);
    }

    bool rowHasValue(const CSSPropertyRow &) const override { return count() > 0; }
    QTableWidget *table() const { return m_table; }

protected:
    virtual int count() const = 0;
    // Gets the selected row, or -1 when nothing is selected, and returns the row of the new entry,
    // which the caller then selects.
    virtual int addItem(int selectedRow) = 0;
    virtual bool removeItems(const QList<int> &rows) = 0;
    virtual QString value() const = 0;
    virtual QWidget *makeRow(int row) = 0;

    // Rebuilds every row from the editor's list. Setting a cell widget makes the table drop the
    // one it held before, so pointers to a row's controls do not survive this call. With entries
    // the table shows and the label hides; with none it is the other way round.
    void reload()
    {
        m_table->setRowCount(count());
        for (int r = 0; r < count(); ++r) {
            m_table->setRowHeight(r, m_rowHeight);
            setRowWidget(r, makeRow(r));
        }
        // Three rows of 40 pixels give 3 * 40 + 4 = 124.
        m_table->setFixedHeight(count() * m_rowHeight + 4);
        m_table->setVisible(count() > 0);
        m_empty->setVisible(count() == 0);
    }
    void write() { editor().editValue(m_property, value()); }
    // A row's controls; focusing one of them selects its row, so a click into
    // a field of another row both selects that row and starts editing.
    void setRowWidget(int row, QWidget *widget)
    {
        // The search goes through all levels, so it also finds focusable widgets nested inside a
        // composite control. It looks only once, which means a row must be complete before it is
        // handed in; a control added later would not select its row.
        for (QWidget *control : widget->findChildren<QWidget *>())
            if (control->focusPolicy() != Qt::NoFocus)
                control->installEventFilter(this);
        m_table->setCellWidget(row, 0, widget);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A click on a text field of a row not selected selects the row and
        // starts editing there: nothing selected, the insertion point at the
        // end. The focus comes before the press, so the focus marks the field
        // and the press that follows is taken here.
        if (event->type() == QEvent::MouseButtonPress && watched == m_editAtEnd) {
            // The mark is cleared first so that it serves one press only; the next click in the
            // same field places the cursor as usual.
            QLineEdit *field = m_editAtEnd;
            m_editAtEnd = nullptr;
            field->deselect();
            field->end(false);
            // Swallowing the press keeps the line edit from moving the cursor to the clicked spot
            // and undoing the two calls above.
            return true;
        }
        // Only focus gained by the mouse counts, so reaching a field with Tab keeps the normal
        // behaviour. This test has to run before the selectRow() further down: once the row is
        // selected, a first click could no longer be told from a later one.
        if (m_clickEditsAtEnd && event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            if (auto *field = qobject_cast<QLineEdit *>(watched)) {
                const int r = rowOf(field);
                if (r >= 0 && !m_table->selectionModel()->isRowSelected(r, QModelIndex()))
                    m_editAtEnd = field;
            }
        // If focus leaves before the press arrives, the mark would otherwise linger and catch some
        // later click.
        if (event->type() == QEvent::FocusOut && watched == m_editAtEnd)
            m_editAtEnd = nullptr;
        if (event->type() == QEvent::FocusIn)
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                // A row that is already selected is left alone, because selectRow() would reduce a
                // selection of several rows to this one.
                const int r = rowOf(w);
                if (r >= 0 && !m_table->selectionModel()->isRowSelected(r, QModelIndex()))
                    m_table->selectRow(r);
            }
        return CSSPropertyItem::eventFilter(watched, event);
    }
    // The table row that holds a row widget's control.
    int rowOf(QWidget *control) const
    {
        // Looks the row up by position each time, since adding or removing entries shifts the rows
        // and a number stored in a control would go stale. The result is -1 for a control that no
        // cell holds, for instance one whose row widget has been replaced.
        for (int r = 0; r < m_table->rowCount(); ++r) {
            QWidget *cell = m_table->cellWidget(r, 0);
            if (cell && (cell == control || cell->isAncestorOf(control)))
                return r;
        }
        return -1;
    }

protected:
    // The transition and function rows: see eventFilter.
    bool m_clickEditsAtEnd = false;
    // The field that awaits the press following its focus. It is a guarded pointer because a
    // rebuild may delete the field in between.
    QPointer<QLineEdit> m_editAtEnd;

private:
    int m_rowHeight;
    QTableWidget *m_table = nullptr;
    QLabel *m_empty = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_remove = nullptr;
};

// A list item over one of the list editors (all share add, remove, value).
template<typename Editor>
class EditorListItem : public ListItem
{
public:
    EditorListItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent, const QString &emptyText,
                   int rowHeight, std::unique_ptr<Editor> editor)
        : ListItem(row, model, parent, emptyText, rowHeight), m_editor(std::move(editor))
    {
        // The stored value is parsed here, once. From then on the editor's list is what the rows,
        // the buttons and value() work on, and CSS text only flows outwards through write().
        m_editor->populate(row.value);
    }

protected:
    int count() const override { return int(m_editor->items.size()); }
    int addItem(int selected) override { return m_editor->add(selected); }
    bool removeItems(const QList<int> &rows) override { return m_editor->remove(rows); }
    QString value() const override { return m_editor->value(); }

    std::unique_ptr<Editor> m_editor;
};

// A list row drawn on the rounded card of the program's table cells, drawn
// again when the appearance changes.
class CardRow : public appTableCellView
{
public:
    explicit CardRow(QWidget *parent) : appTableCellView(parent)
    {
        setObjectName(QStringLiteral("MainCell"));
        // Naming the row as receiver ends the connection when the row is deleted, which happens at
        // each rebuild, while the theme object lives on.
        connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
    }
};

QWidget *rowBox(QWidget *parent, QHBoxLayout **layout)
{
    auto *box = new CardRow(parent);
    *layout = new QHBoxLayout(box);
    (*layout)->setContentsMargins(4, 2, 4, 2);
    return box;
}

// The transition row: the property and the timing on the left, duration
// and delay on the right, each pane exactly half the row's width.
class TransitionRowCell : public CardRow
{
public:
    // Each pane gets its own column layout, but the row itself has none. A row layout would share
    // the width according to the controls' size hints, whereas resizeEvent() sets the halves
    // outright.
    explicit TransitionRowCell(QWidget *parent) : CardRow(parent)
    {
        for (QWidget **pane : {&m_left, &m_right}) {
            *pane = new QWidget(this);
            auto *column = new QVBoxLayout(*pane);
            column->setContentsMargins(4, 2, 4, 2);
            column->setSpacing(2);
        }
        m_left->setObjectName(QStringLiteral("leftPane"));
        m_right->setObjectName(QStringLiteral("rightPane"));
    }
    QWidget *leftPane() const { return m_left; }
    QWidget *rightPane() const { return m_right; }
    void addTo(QWidget *pane, QWidget *control) { static_cast<QVBoxLayout *>(pane->layout())->addWidget(control); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CardRow::resizeEvent(event);
        // Integer division keeps the panes equal: a width of 301 gives two panes of 150 and leaves
        // the last pixel column free.
        const int half = width() / 2;
        m_left->setGeometry(0, 0, half, height());
        m_right->setGeometry(half, m_left->y(), half, m_left->height());
    }

private:
    QWidget *m_left = nullptr, *m_right = nullptr;
};

// Fills a menu whose entries carry their own text as data. A current type missing from the list is
// appended, so findData() succeeds and the row does not claim to be of a type it is not.
QComboBox *typeCombo(const QStringList &types, const QString &current, bool enabled, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("selectBtn"));
    for (const QString &t : types)
        combo->addItem(t, t);
    if (combo->findData(current) < 0)
        combo->addItem(current, current);
    combo->setCurrentIndex(combo->findData(current));
    combo->setEnabled(enabled);
    return combo;
}

// Each row shows the four parts of a transition as two menus and two time fields. A control knows
// its part by a key such as timing or delay, and passes that key to the editor together with the
// row it sits in at that moment.
class TransitionItem : public EditorListItem<CSSTransitionListEditor>
{
public:
    TransitionItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent)
        : EditorListItem(row, model, parent, tr("No Transitions"), 64, std::make_unique<CSSTransitionListEditor>())
    {
        m_clickEditsAtEnd = true;
        reload();
    }

protected:
    QWidget *makeRow(int row) override
    {
        const CSSTransition &t = m_editor->items[row];
        auto *box = new TransitionRowCell(table());
        auto choices = [&](const QList<CSSTransitionChoice> &list, const QString &current, const QString &key) {
            auto *combo = new QComboBox(box);
            combo->setObjectName(key + QStringLiteral("Select"));
            for (const CSSTransitionChoice &c : list)
                combo->addItem(c.title, c.property);
            // A keyword the menu does not list shows as itself, not as
            // whatever entry happens to be first ("All").
            if (!current.isEmpty() && combo->findData(current) < 0)
                combo->addItem(current, current);
            const int at = combo->findData(current);
            if (at >= 0)
                combo->setCurrentIndex(at);
            combo->setEnabled(!locked());
            // activated fires for the user's choice only, so the setCurrentIndex() above does not
            // write. When choose() returns false, nothing is written either.
            connect(combo, &QComboBox::activated, this, [this, combo, key](int index) {
                if (m_editor->choose(rowOf(combo), key, combo->itemData(index).toString()))
                    write();
            });
            return combo;
        };
        // The key does double duty: it names the field, as in durationField, and it is kept as the
        // field's type, from which the handler tells setTime() whether duration or delay was
        // edited.
        auto time = [&](const QString &value, const QString &key) {
            auto *field = new CSSUnitField(box);
            field->setObjectName(key + QStringLiteral("Field"));
            field->setType(key);
            field->setUnits(QStringLiteral("s ms"));
            field->setStringValue(value);
            field->setEnabled(!locked());
            connect(field, &CSSUnitField::valueEdited, this, [this, field] {
                m_editor->setTime(rowOf(field), field->type(), field->text(), field->unit());
                write();
            });
            return field;
        };
        box->addTo(box->leftPane(), choices(cssTransitionProperties(), t.property, QStringLiteral("property")));
        box->addTo(box->leftPane(), choices(cssTransitionTimings(), t.timing, QStringLiteral("timing")));
        box->addTo(box->rightPane(), time(t.duration, QStringLiteral("duration")));
        box->addTo(box->rightPane(), time(t.delay, QStringLiteral("delay")));
        return box;
    }

};

// The filter and transform rows share a function menu, a value field and an
// angle dial.
class FunctionItem : public EditorListItem<CSSFunctionListEditor>
{
public:
    FunctionItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent, bool filters)
        : EditorListItem(row, model, parent, filters ? tr("No Filters") : tr("No Transforms"), 40,
                         filters ? std::unique_ptr<CSSFunctionListEditor>(std::make_unique<CSSFilterListEditor>())
                                 : std::make_unique<CSSTransformListEditor>()),
          m_filters(filters)
    {
        m_clickEditsAtEnd = true;
        reload();
    }

protected:
    // Valid only when m_filters is true, as the cast is not checked. It is reached only from
    // openSlider(), whose button is created on filter rows alone.
    CSSFilterListEditor &filter() { return static_cast<CSSFilterListEditor &>(*m_editor); }
    QWidget *makeRow(int row) override
    {
        const CSSFunction f = m_editor->items[row];
        QHBoxLayout *layout = nullptr;
        QWidget *box = rowBox(table(), &layout);
        QComboBox *type = typeCombo(m_filters ? cssFilterTypes() : cssTransformTypes(), f.type, !locked(), box);
        auto *field = new CSSUnitField(box);
        field->setObjectName(QStringLiteral("valueField"));
        auto *dial = new QDial(box);
        dial->setObjectName(QStringLiteral("dial"));
        dial->setRange(0, 360);
        dial->setWrapping(true);
        dial->setFixedSize(32, 32);
        const bool angle = m_editor->hasDial(f.type);
        field->setUnits(m_filters ? cssFilterKind(f.type).units : cssTransformUnits(f.type));
        if (angle) {
            // The angle is shown as whole degrees, because the dial holds integers. The dial is
            // set here, before its signal is connected further down, so that building a row does
            // not write the list.
            const int degrees = angleInDegrees(f.value);
            dial->setValue(degrees);
            field->setStringValue(QString::number(degrees));
        } else {
            field->setStringValue(f.value);
        }
        dial->setVisible(angle);
        field->setEnabled(!locked());
        dial->setEnabled(!locked());
        layout->addWidget(type);
        layout->addWidget(field, 1);
        layout->addWidget(dial);
        if (m_filters && cssFilterKind(f.type).sliderButton) {
            auto *action = new QToolButton(box);
            action->setObjectName(QStringLiteral("actionBtn"));
            setAppIcon(action, QStringLiteral("arrows-v"), tr("Adjust with a slider"));
            action->setToolTip(tr("Adjust with a slider"));
            action->setEnabled(!locked());
            connect(action, &QToolButton::clicked, this, [this, action, field] { openSlider(action, field); });
            layout->addWidget(action);
        }
        connect(type, &QComboBox::activated, this, [this, type](int index) {
            const int r = rowOf(type);
            const QString chosen = type->itemData(index).toString();
            // A refused type is not written, yet the row is still rebuilt below, which brings the
            // menu back in line with the entry.
            if (m_editor->setType(r, chosen))
                write();
            // The row follows its type (units, dial); rebuilt after this call returns.
            QMetaObject::invokeMethod(this, [this, r] {
                // The list may have shrunk by the time this queued call runs, so the row is
                // checked again. Rebuilding at once would replace the menu while its own signal is
                // still being handled.
                if (r >= 0 && r < count())
                    setRowWidget(r, makeRow(r));
            }, Qt::QueuedConnection);
        });
        connect(field, &CSSUnitField::valueEdited, this, [this, field, dial] {
            const int r = rowOf(field);
            const std::optional<int> degrees = m_editor->setText(r, field->text(), field->unit());
            if (degrees) {
                // Without the block the dial's valueChanged would run the handler below, overwrite
                // the text the user is typing with a bare number and write the list a second time.
                const QSignalBlocker block(dial);
                dial->setValue(*degrees);
            }
            write();
        });
        connect(dial, &QDial::valueChanged, this, [this, dial, field](int degrees) {
            const int r = rowOf(dial);
            field->setStringValue(QString::number(degrees));
            m_editor->setDial(r, degrees);
            write();
        });
        return box;
    }

private:
    void openSlider(QWidget *anchor, CSSUnitField *field)
    {
        const int r = rowOf(anchor);
        if (r < 0 || locked())
            return;
        // As a child of the button the popup goes away with the row, so the slider cannot outlast
        // the field it drives. A popup window closes on a click outside it, and the attribute then
        // deletes it.
        auto *popup = new QFrame(anchor, Qt::Popup);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->setObjectName(QStringLiteral("editControlView"));
        auto *layout = new QHBoxLayout(popup);
        auto *slider = new QSlider(Qt::Horizontal, popup);
        slider->setObjectName(QStringLiteral("slider"));
        slider->setRange(0, cssFilterKind(m_editor->items[r].type).sliderMaximum);
        slider->setValue(int(filter().sliderValue(r)));
        slider->setMinimumWidth(180);
        layout->addWidget(slider);
        connect(slider, &QSlider::valueChanged, this, [this, field, r](int value) {
            // The slider carries a number only; the unit stays the one the field has. With px in
            // the field, moving to 12 shows 12px.
            field->setStringValue(QString::number(value) + field->unit());
            filter().setSlider(r, value, field->unit());
            write();
        });
        popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
        popup->show();
    }

    bool m_filters;
};

// The row only displays a shadow: a swatch, a text and an edit button. The values are changed in a
// popup that openEditor() builds, whose controls each write to the editor's list and then go
// through changed(), so the row follows while the popup stays open.
class ShadowItem : public EditorListItem<CSSShadowListEditor>
{
public:
    ShadowItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent)
        : EditorListItem(row, model, parent, tr("No Shadows"), 40, std::make_unique<CSSShadowListEditor>())
    {
        reload();
    }

protected:
    QWidget *makeRow(int row) override
    {
        QHBoxLayout *layout = nullptr;
        QWidget *box = rowBox(table(), &layout);
        auto *swatch = new QLabel(box);
        swatch->setObjectName(QStringLiteral("shadowColor"));
        swatch->setFixedSize(24, 24);
        const QColor colour = colourHooks().colourFromCSSValue(canonicalCSSColour(m_editor->items[row].color));
        // HexArgb puts alpha first, the order Qt style sheets read, so half-transparent red
        // becomes #80ff0000. A colour that cannot be resolved shows as an empty swatch.
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid rgba(0,0,0,40); border-radius: 6px;")
                                  .arg(colour.isValid() ? colour.name(QColor::HexArgb) : QStringLiteral("transparent")));
        auto *text = new QLabel(m_editor->rowText(row), box);
        text->setObjectName(QStringLiteral("textField"));
        auto *edit = new QToolButton(box);
        edit->setObjectName(QStringLiteral("editBtn"));
        setAppIcon(edit, QStringLiteral("pencil"), tr("Edit shadow values"));
        edit->setToolTip(tr("Edit shadow values"));
        edit->setEnabled(!locked());
        connect(edit, &QToolButton::clicked, this, [this, edit] { openEditor(edit); });
        layout->addWidget(swatch);
        layout->addWidget(text, 1);
        layout->addWidget(edit);
        return box;
    }

private:
    void refreshRow(int r)
    {
        if (r >= 0 && r < count())
            setRowWidget(r, makeRow(r));
    }

    void openEditor(QWidget *anchor)
    {
        const int r = rowOf(anchor);
        if (r < 0 || locked())
            return;
        const CSSShadow shadow = m_editor->items[r];
        // Parented to the item and not to the button, unlike the filter slider: each change
        // rebuilds the row and with it deletes the button, which would take the popup along after
        // the first edit.
        auto *popup = new QFrame(this, Qt::Popup);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->setObjectName(QStringLiteral("editControlView"));
        auto *form = new QFormLayout(popup);
        auto *position = new QComboBox(popup);
        position->setObjectName(QStringLiteral("positionSeg"));
        position->addItems({tr("Inner Shadow"), tr("Outer Shadow")});
        position->setCurrentIndex(shadow.inset ? 0 : 1);
        // Ties a spin box to a slider or dial in both directions. The echo ends at once because
        // setValue() with an unchanged value emits nothing. Only the spin box is returned for
        // connecting, so a move of the slider reaches the list through it, once. Values are
        // clamped to 0..max: a distance of 250 shows as 200, which alone writes nothing, as the
        // handlers are connected later.
        auto number = [&](const QString &name, int max, int value, bool dial) {
            auto *spin = new QSpinBox(popup);
            spin->setObjectName(name);
            spin->setRange(0, max);
            spin->setValue(value);
            QAbstractSlider *slider = dial ? static_cast<QAbstractSlider *>(new QDial(popup))
                                           : static_cast<QAbstractSlider *>(new QSlider(Qt::Horizontal, popup));
            slider->setRange(0, max);
            slider->setValue(value);
            if (auto *d = qobject_cast<QDial *>(slider)) {
                d->setWrapping(true);
                d->setFixedSize(40, 40);
            }
            connect(slider, &QAbstractSlider::valueChanged, spin, &QSpinBox::setValue);
            connect(spin, qOverload<int>(&QSpinBox::valueChanged), slider, &QAbstractSlider::setValue);
            auto *row = new QHBoxLayout;
            row->addWidget(slider, 1);
            row->addWidget(spin);
            return std::make_pair(spin, row);
        };
        auto [distance, distanceRow] = number(QStringLiteral("distanceField"), 200, shadow.distance, false);
        // The dial stops at 359 because it wraps, and 360 would be the same direction as 0.
        auto [angle, angleRow] = number(QStringLiteral("angleField"), 359, shadow.angle, true);
        auto [blur, blurRow] = number(QStringLiteral("blurField"), 200, CSSShadowListEditor::blurNumber(shadow.blur), false);
        // The program's colour well opens the shared picker over the popup.
        auto *colour = new colorPickerWell(popup);
        colour->setObjectName(QStringLiteral("colorWell"));
        colour->undoActionTitle = tr("Shadow Colour");
        colour->awakeFromNib();
        {
            const QString value = m_editor->items.value(r).color;
            const QColor shown = colourHooks().colourFromCSSValue(canonicalCSSColour(value));
            colour->globalSwatchID = getGlobalSwatchID(value);
            colour->setColor(shown.isValid() ? Colour::fromQColor(shown) : Colour::clear());
        }
        form->addRow(tr("Position"), position);
        form->addRow(tr("Distance"), distanceRow);
        form->addRow(tr("Angle"), angleRow);
        form->addRow(tr("Blur"), blurRow);
        form->addRow(tr("Colour"), colour);
        // The handlers capture the row number and not the edit button, since the button is gone
        // after the first change. Index 0 is the inner shadow, as in the list filled above.
        connect(position, &QComboBox::activated, this, [this, r](int index) {
            m_editor->setInset(r, index == 0);
            changed(r);
        });
        connect(distance, qOverload<int>(&QSpinBox::valueChanged), this, [this, r](int v) {
            m_editor->setDistance(r, v);
            changed(r);
        });
        connect(angle, qOverload<int>(&QSpinBox::valueChanged), this, [this, r](int v) {
            m_editor->setAngle(r, v);
            changed(r);
        });
        connect(blur, qOverload<int>(&QSpinBox::valueChanged), this, [this, r](int v) {
            m_editor->setBlur(r, v);
            changed(r);
        });
        connect(colour, &colorPickerWell::action, this, [this, r](colorPickerWell *well) {
            m_editor->setColor(r, well->cssValue());
            changed(r);
        });
        popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
        popup->show();
    }

    void changed(int r)
    {
        refreshRow(r);
        write();
    }
};

} // namespace

// The caller must pass a property of one of the four list kinds: anything else would be given a
// transition editor by the default branch. makeCSSPropertyItem() sends only those kinds here.
CSSPropertyItem *makeListItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent)
{
    switch (cssItemKind(row.property)) {
    case CSSItemKind::ShadowList: return new ShadowItem(row, model, parent);
    case CSSItemKind::FilterList: return new FunctionItem(row, model, parent, true);
    case CSSItemKind::TransformList: return new FunctionItem(row, model, parent, false);
    default: return new TransitionItem(row, model, parent);
    }
}

} // namespace zunds
