#include "classes/ui/classeditorview.h"

#include "classes/classnames.h"
#include "classes/csscatalogue.h"
#include "classes/cssdeclarations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

const char kCollapsedKey[] = "CSSClassEditorCollapsedSections";

QList<int> collapsedSections()
{
    const QVariant stored = QSettings().value(QLatin1String(kCollapsedKey));
    QList<int> out;
    if (!stored.isValid()) {
        for (int i = 2; i <= 18; ++i)
            out << i;
        return out;
    }
    for (const QVariant &v : stored.toList())
        out << v.toInt();
    return out;
}

void storeCollapsedSections(const QList<int> &sections)
{
    QVariantList list;
    for (int s : sections)
        list << s;
    QSettings().setValue(QLatin1String(kCollapsedKey), list);
}

// The code view's text as typed: no-break spaces and line separators stay.
QString rawText(const QPlainTextEdit *edit)
{
    QString text = edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

ClassEditorView::ClassEditorView(ClassEditorModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("classEditorView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The sidebar decides the width: everything scrolls inside it rather than
    // widening the sidebar over the canvas.
    auto *frame = new QScrollArea(this);
    frame->setWidgetResizable(true);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pages = new QStackedWidget(frame);
    frame->setWidget(m_pages);
    outer->addWidget(frame);

    // No class: a field that adds a new class to the selected element.
    m_noClass = new QWidget(m_pages);
    auto *noLayout = new QVBoxLayout(m_noClass);
    auto *noLabel = new QLabel(tr("The selected element has no class. Type a name to add one."), m_noClass);
    noLabel->setWordWrap(true);
    m_newClass = new QLineEdit(m_noClass);
    m_newClass->setObjectName(QStringLiteral("newClassNameField"));
    m_newClass->setPlaceholderText(tr("New class name"));
    noLayout->addWidget(noLabel);
    noLayout->addWidget(m_newClass);
    noLayout->addStretch(1);
    connect(m_newClass, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.contains(QLatin1Char(' ')))
            m_newClass->setText(QString(text).replace(QLatin1Char(' '), QLatin1Char('-')));
    });
    connect(m_newClass, &QLineEdit::returnPressed, this, [this] {
        const QString name = checkClassName(m_newClass->text()).replace(QLatin1Char(' '), QLatin1Char('-'));
        if (name.isEmpty())
            return;
        m_model.store().addNewClassToElement(name);
        m_model.populateClassData(name);
    });
    m_pages->addWidget(m_noClass);

    auto *editor = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(editor);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto *nameRow = new QHBoxLayout;
    m_name = new QLineEdit(editor);
    m_name->setObjectName(QStringLiteral("classNameField"));
    m_lock = new QPushButton(editor);
    m_lock->setObjectName(QStringLiteral("toggleLockBtn"));
    m_lock->setCheckable(true);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_lock);
    layout->addLayout(nameRow);

    auto *choices = new QHBoxLayout;
    m_state = new QComboBox(editor);
    m_state->setObjectName(QStringLiteral("stateSelector"));
    for (const QString &state : classEditorStates())
        m_state->addItem(cssPropertyTitle(state), state);
    m_breakpoint = new QComboBox(editor);
    m_breakpoint->setObjectName(QStringLiteral("breakpointSelector"));
    for (int bp = 1; bp <= 4; ++bp)
        m_breakpoint->addItem(breakpointChooserTitle(bp), bp);
    m_mode = new QComboBox(editor);
    m_mode->setObjectName(QStringLiteral("uiModeSeg"));
    m_mode->addItems({tr("Properties"), tr("Order"), tr("CSS")});
    choices->addWidget(m_state, 1);
    choices->addWidget(m_breakpoint, 1);
    choices->addWidget(m_mode);
    layout->addLayout(choices);

    auto *actions = new QHBoxLayout;
    m_undo = new QPushButton(tr("Undo"), editor);
    m_redo = new QPushButton(tr("Redo"), editor);
    m_revert = new QPushButton(tr("Revert"), editor);
    auto *duplicate = new QPushButton(tr("Duplicate"), editor);
    auto *remove = new QPushButton(tr("Delete"), editor);
    for (QPushButton *b : {m_undo, m_redo, m_revert, duplicate, remove}) {
        b->setObjectName(b->text().toLower() + QStringLiteral("ClassBtn"));
        actions->addWidget(b);
    }
    layout->addLayout(actions);

    m_search = new QLineEdit(editor);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    m_body = new QStackedWidget(editor);
    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    m_grid = new QWidget(scroll);
    m_gridLayout = new QVBoxLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_grid);
    m_body->addWidget(scroll);
    m_code = new QPlainTextEdit(m_body);
    m_code->setObjectName(QStringLiteral("cssCodeEditor"));
    m_body->addWidget(m_code);
    layout->addWidget(m_body, 1);
    m_noResults = new QLabel(editor);
    m_noResults->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noResults);
    m_pages->addWidget(editor);
    m_pages->setCurrentWidget(m_noClass);

    m_codeTimer.setSingleShot(true);
    m_codeTimer.setInterval(300);
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(250);
    connect(&m_codeTimer, &QTimer::timeout, this, [this] {
        if (codeMode())
            m_model.applyCodeText(rawText(m_code));
    });
    connect(&m_searchTimer, &QTimer::timeout, this, &ClassEditorView::rebuildRows);
    connect(m_code, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_updating)
            m_codeTimer.start();
    });
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_searchTimer.start(); });
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        const QString typed = m_name->text().trimmed();
        if (typed.isEmpty()) {
            m_name->setText(m_model.activeClassName());
            return;
        }
        if (typed == m_model.activeClassName())
            return;
        const ClassRenameReply reply = m_model.processRenameClass(typed);
        if (reply.error && m_reportError)
            m_reportError(reply.message);
    });
    connect(m_lock, &QPushButton::clicked, this, [this] { m_model.toggleLock(); });
    connect(m_state, &QComboBox::activated, this,
            [this](int index) { m_model.processSetActiveState(m_state->itemData(index).toString()); });
    connect(m_breakpoint, &QComboBox::activated, this, [this](int index) {
        if (m_setBreakpoint)
            m_setBreakpoint(index + 1);
        m_model.refreshActiveClassData();
    });
    connect(m_mode, &QComboBox::activated, this, [this](int index) { setCodeMode(index == 2); rebuildRows(); });
    connect(m_undo, &QPushButton::clicked, this, [this] { m_model.undo(); });
    connect(m_redo, &QPushButton::clicked, this, [this] { m_model.redo(); });
    connect(m_revert, &QPushButton::clicked, this, [this] { m_model.revertChanges(); });
    connect(duplicate, &QPushButton::clicked, this, [this] { m_model.duplicate(); });
    connect(remove, &QPushButton::clicked, this, [this] { m_model.deleteClass(); });

    connect(&m_model, &ClassEditorModel::rowsReset, this, [this] {
        m_pages->setCurrentIndex(1);
        refreshHeader();
        rebuildRows();
    });
    connect(&m_model, &ClassEditorModel::classChanged, this, [this] {
        m_pages->setCurrentIndex(1);
        refreshHeader();
    });
    connect(&m_model, &ClassEditorModel::noClass, this, [this] {
        m_pages->setCurrentWidget(m_noClass);
        m_newClass->clear();
    });
    connect(&m_model, &ClassEditorModel::historyChanged, this, &ClassEditorView::refreshHeader);
    connect(&m_model, &ClassEditorModel::lockChanged, this, [this] {
        refreshHeader();
        rebuildRows();
    });
    connect(&m_model, &ClassEditorModel::rowChanged, this, [this] {
        refreshHeader();
        if (codeMode() && !m_code->hasFocus()) {
            m_updating = true;
            m_code->setPlainText(m_model.codeText());
            m_updating = false;
        }
    });
}

QWidget *ClassEditorView::rowEditor(const QString &property) const
{
    return m_rowEditors.value(property);
}

bool ClassEditorView::codeMode() const
{
    return m_body->currentWidget() == m_code;
}

void ClassEditorView::setCodeMode(bool code)
{
    m_mode->setCurrentIndex(code ? 2 : (m_mode->currentIndex() == 2 ? 0 : m_mode->currentIndex()));
    m_body->setCurrentIndex(code ? 1 : 0);
    m_search->setEnabled(!code);
    if (code) {
        m_updating = true;
        m_code->setPlainText(m_model.codeText());
        m_updating = false;
    }
    m_code->setReadOnly(m_model.locked());
}

void ClassEditorView::setSearchText(const QString &text)
{
    m_search->setText(text);
    rebuildRows();
}

void ClassEditorView::setBreakpoint(int breakpoint)
{
    m_breakpoint->setCurrentIndex(qBound(1, breakpoint, 4) - 1);
}

void ClassEditorView::refreshHeader()
{
    if (!m_name->hasFocus())
        m_name->setText(m_model.activeClassName());
    const bool locked = m_model.locked();
    m_lock->setChecked(locked);
    m_lock->setText(locked ? tr("Locked") : tr("Unlocked"));
    m_name->setReadOnly(locked);
    m_state->setCurrentIndex(qMax(0, m_state->findData(m_model.activeState())));
    m_undo->setEnabled(m_model.canUndo());
    m_redo->setEnabled(m_model.canRedo());
    m_revert->setVisible(m_model.revertAvailable());
    m_code->setReadOnly(locked);
}

void ClassEditorView::rebuildRows()
{
    if (codeMode()) {
        m_updating = true;
        m_code->setPlainText(m_model.codeText());
        m_updating = false;
        return;
    }
    m_rowEditors.clear();
    while (QLayoutItem *item = m_gridLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool order = m_mode->currentIndex() == 1;
    const QString search = m_search->text();
    CSSPropertyRows rows = order ? m_model.orderedRows() : m_model.search(search);
    if (order && !search.trimmed().isEmpty()) {
        const CSSPropertyRows found = m_model.search(search);
        rows.removeIf([&](const CSSPropertyRow &r) {
            return std::none_of(found.begin(), found.end(), [&](const CSSPropertyRow &f) { return f.property == r.property; });
        });
    }
    const QString noText = m_model.activeState() == QLatin1String("normal")
                               ? tr("No Properties Found")
                               : tr("No %1 State Properties Found").arg(cssPropertyTitle(m_model.activeState()));
    m_noResults->setText(noText);
    m_noResults->setVisible(rows.isEmpty());
    m_search->setPlaceholderText(
        tr("Search %1 Style Propert%2").arg(rows.size()).arg(rows.size() == 1 ? QStringLiteral("y") : QStringLiteral("ies")));
    const bool flat = order || !search.trimmed().isEmpty();
    if (flat) {
        for (const CSSPropertyRow &r : rows)
            m_gridLayout->addWidget(makeRow(r, m_grid));
    } else {
        const QList<int> collapsed = collapsedSections();
        const QList<CSSSectionDefinition> &sections = cssSectionCatalogue();
        for (int s = 0; s < sections.size(); ++s) {
            CSSPropertyRows own;
            for (const CSSPropertyRow &r : rows)
                if (r.section == QLatin1String(sections[s].type))
                    own.append(r);
            if (own.isEmpty())
                continue;
            int valued = 0;
            for (const CSSPropertyRow &r : own)
                valued += (!r.value.isEmpty() && r.value != QLatin1String("no_value no_value no_value no_value")) ? 1 : 0;
            auto *header = new QToolButton(m_grid);
            header->setObjectName(QStringLiteral("sectionHeader_") + QLatin1String(sections[s].type));
            header->setText(valued ? QStringLiteral("%1  (%2)").arg(tr(sections[s].title)).arg(valued)
                                   : tr(sections[s].title));
            header->setCheckable(true);
            header->setChecked(!collapsed.contains(s));
            header->setArrowType(collapsed.contains(s) ? Qt::RightArrow : Qt::DownArrow);
            header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            m_gridLayout->addWidget(header);
            auto *box = new QWidget(m_grid);
            auto *boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(0, 0, 0, 6);
            for (const CSSPropertyRow &r : own)
                boxLayout->addWidget(makeRow(r, box));
            box->setVisible(!collapsed.contains(s));
            m_gridLayout->addWidget(box);
            connect(header, &QToolButton::toggled, this, [header, box, s](bool open) {
                box->setVisible(open);
                header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
                QList<int> list = collapsedSections();
                list.removeAll(s);
                if (!open)
                    list << s;
                storeCollapsedSections(list);
            });
        }
    }
    m_gridLayout->addStretch(1);
}

QWidget *ClassEditorView::makeRow(const CSSPropertyRow &row, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("row_") + row.property);
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(4, 1, 4, 1);
    auto *label = new QLabel(row.important ? row.title + QStringLiteral(" !") : row.title, w);
    label->setMinimumWidth(110);
    label->setToolTip(row.property);
    layout->addWidget(label);
    const bool locked = m_model.locked();
    const QString property = row.property;
    QWidget *editor = nullptr;
    switch (cssItemKind(property)) {
    case CSSItemKind::Dropdown:
    case CSSItemKind::Segmented: {
        auto *combo = new QComboBox(w);
        const QList<CSSOption> options = cssItemKind(property) == CSSItemKind::Dropdown
                                             ? cssDropdownOptions(property)
                                             : [&] {
                                                   QList<CSSOption> o;
                                                   for (const CSSSegment &s : cssSegments(property))
                                                       o.append({s.value, s.value.isEmpty() ? tr("None")
                                                                                            : cssPropertyTitle(s.value)});
                                                   return o;
                                               }();
        QString shown = row.value;
        if (property == QLatin1String("font-weight"))
            shown = shown == QLatin1String("normal") ? QStringLiteral("400")
                                                     : (shown == QLatin1String("bold") ? QStringLiteral("700") : shown);
        if (property == QLatin1String("image-rendering") && shown == QLatin1String("-webkit-optimize-contrast"))
            shown = QStringLiteral("crisp-edges");
        for (const CSSOption &o : options)
            combo->addItem(o.title, o.value);
        combo->setCurrentIndex(qMax(0, combo->findData(shown)));
        connect(combo, &QComboBox::activated, this, [this, combo, property](int index) {
            const QString value = combo->itemData(index).toString();
            m_model.editValue(property, value,
                              property == QLatin1String("background-clip") ? std::optional<bool>(true) : std::nullopt);
        });
        editor = combo;
        break;
    }
    case CSSItemKind::Edge:
    case CSSItemKind::Corner: {
        auto *box = new QWidget(w);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        const bool corners = cssItemKind(property) == CSSItemKind::Corner;
        const auto sides = splitEdgeValues(row.value, corners);
        const QStringList keys = corners ? QStringList{QStringLiteral("top-left"), QStringLiteral("top-right"),
                                                       QStringLiteral("bottom-right"), QStringLiteral("bottom-left")}
                                         : QStringList{QStringLiteral("top"), QStringLiteral("right"),
                                                       QStringLiteral("bottom"), QStringLiteral("left")};
        auto *link = new QCheckBox(tr("Link"), box);
        const QString linkKey = QStringLiteral("css-editor-field-linkd-state-%1").arg(property);
        link->setChecked(QSettings().value(linkKey, false).toBool());
        connect(link, &QCheckBox::toggled, this, [linkKey](bool on) { QSettings().setValue(linkKey, on); });
        QList<QLineEdit *> fields;
        for (const QString &key : keys) {
            auto *field = new QLineEdit(box);
            field->setObjectName(property + QLatin1Char('-') + key);
            const QString side = sides.value(key);
            field->setText(side == QLatin1String("no_value") ? QString() : side);
            field->setPlaceholderText(key);
            field->setReadOnly(locked);
            boxLayout->addWidget(field);
            fields << field;
        }
        boxLayout->addWidget(link);
        for (QLineEdit *field : fields) {
            connect(field, &QLineEdit::textEdited, this, [this, fields, field, link, property](const QString &text) {
                if (link->isChecked())
                    for (QLineEdit *other : fields)
                        if (other != field)
                            other->setText(text);
                QStringList values;
                for (QLineEdit *f : fields)
                    values << f->text();
                m_model.editSides(property, values);
            });
        }
        editor = box;
        break;
    }
    default: {
        auto *field = new QLineEdit(w);
        const QString units = cssFieldUnits(property);
        const auto [text, unit] = splitCSSUnit(row.value, units);
        QComboBox *unitBox = nullptr;
        if (!units.isEmpty()) {
            unitBox = new QComboBox(w);
            unitBox->addItem(QString());
            unitBox->addItems(units.split(QLatin1Char(' ')));
            unitBox->setCurrentIndex(row.value.isEmpty() ? 1 : qMax(0, unitBox->findText(unit)));
            unitBox->setEnabled(!locked);
        }
        field->setText(unitBox ? text : row.value);
        if (!row.hint.isEmpty())
            field->setPlaceholderText(row.hint);
        field->setReadOnly(locked);
        const QStringList presets = cssFieldPresets(property);
        if (!presets.isEmpty()) {
            auto *presetBox = new QComboBox(w);
            presetBox->addItem(QStringLiteral("\u2026"));
            presetBox->addItems(presets);
            connect(presetBox, &QComboBox::activated, this, [this, field, presetBox, property](int index) {
                if (index <= 0)
                    return;
                field->setText(presetBox->itemText(index));
                presetBox->setCurrentIndex(0);
                m_model.editValue(property, field->text());
            });
            layout->addWidget(field, 1);
            layout->addWidget(presetBox);
            editor = field;
            break;
        }
        auto write = [this, field, unitBox, property] {
            QString text = field->text();
            // A typed unit that the menu offers is taken into the menu's place.
            if (unitBox) {
                const auto [number, typedUnit] = splitCSSUnit(text, cssFieldUnits(property));
                if (!typedUnit.isEmpty() && !number.isEmpty())
                    text = number;
            }
            const QString unit = unitBox ? unitBox->currentText() : QString();
            m_model.editValue(property, !text.isEmpty() && !unit.isEmpty() ? text + unit : text);
        };
        connect(field, &QLineEdit::textEdited, this, write);
        if (unitBox)
            connect(unitBox, &QComboBox::activated, this, write);
        layout->addWidget(field, 1);
        if (unitBox)
            layout->addWidget(unitBox);
        editor = field;
        m_rowEditors.insert(property, field);
        return w;
    }
    }
    editor->setEnabled(!locked || cssItemKind(property) == CSSItemKind::Edge || cssItemKind(property) == CSSItemKind::Corner);
    layout->addWidget(editor, 1);
    m_rowEditors.insert(property, editor);
    return w;
}

} // namespace zunds
