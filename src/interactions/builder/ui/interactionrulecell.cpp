/*
 * Builds the widget for one rule row: a header with glyph, title and warning mark, and below it a
 * form generated from the settings view that belongs to the rule's type. The rule is read only
 * while the cell is being built; afterwards the cell keeps just its ID, type and row. User edits
 * leave through the RuleCellServices callbacks, carrying the rule ID, the record key and the new
 * value, so the cell itself never writes to the rule. Condition rules ("if") take their own path,
 * where the chosen subject decides which controls are visible. Indent and warning come later
 * through setLayoutState, which the painting then follows.
 */
#include "interactions/builder/ui/interactionrulecell.h"

#include "controls/appicons.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/tables.h"
#include "controls/ui/valuefields.h"
#include "interactions/interactionrecords.h"
#include "controls/controltheme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTime>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Looks up text known only at run time, such as rule names and labels, in the "interactionBuilder"
// translation context. Text without a translation comes back unchanged.
QString cellTr(const QString &text)
{
    return QCoreApplication::translate("interactionBuilder", text.toUtf8().constData());
}

// A null rule reads as an empty string, so callers can fetch values without checking the pointer
// first.
QString ruleValue(const RulePtr &rule, const QString &key)
{
    return rule ? recordText(*rule, key) : QString();
}

} // namespace

// The table is built once, on the first call. A symbol it lacks gives an empty string, which the
// cell's constructor takes as "leave the icon blank". Different symbols may share a glyph, so the
// mapping can't be reversed.
QString ruleSymbolGlyph(const QString &symbol)
{
    // The symbols the catalogue names, by the icon font's nearest glyph.
    static const QHash<QString, QString> glyphs = {
        {QStringLiteral("flowchart.fill"), QStringLiteral("sitemap")},
        {QStringLiteral("doc.text.image.fill"), QStringLiteral("file-text")},
        {QStringLiteral("globe"), QStringLiteral("globe")},
        {QStringLiteral("arrow.up.and.down"), QStringLiteral("arrows-v")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("repeat")},
        {QStringLiteral("curlybraces"), QStringLiteral("code")},
        {QStringLiteral("plus.square.fill"), QStringLiteral("plus-square")},
        {QStringLiteral("minus.square.fill"), QStringLiteral("minus-square")},
        {QStringLiteral("tag.fill"), QStringLiteral("tag")},
        {QStringLiteral("eye.fill"), QStringLiteral("eye")},
        {QStringLiteral("macwindow"), QStringLiteral("window-maximize")},
        {QStringLiteral("phone.fill"), QStringLiteral("phone")},
        {QStringLiteral("envelope.fill"), QStringLiteral("envelope")},
        {QStringLiteral("icloud.and.arrow.down.fill"), QStringLiteral("cloud-download")},
        {QStringLiteral("paperplane.fill"), QStringLiteral("paper-plane")},
        {QStringLiteral("arrow.counterclockwise"), QStringLiteral("undo")},
        {QStringLiteral("bolt.slash.fill"), QStringLiteral("ban")},
        {QStringLiteral("applescript.fill"), QStringLiteral("terminal")},
        {QStringLiteral("button.horizontal.top.press.fill"), QStringLiteral("folder-o")},
        {QStringLiteral("cursorarrow.rays"), QStringLiteral("mouse-pointer")},
        {QStringLiteral("rays"), QStringLiteral("crosshairs")},
        {QStringLiteral("checkmark.square.fill"), QStringLiteral("check-square")},
        {QStringLiteral("textformat.alt"), QStringLiteral("font")},
        {QStringLiteral("doc.on.clipboard.fill"), QStringLiteral("clipboard")},
        {QStringLiteral("ellipsis.rectangle"), QStringLiteral("keyboard-o")},
        {QStringLiteral("film.fill"), QStringLiteral("film")},
        {QStringLiteral("music.note"), QStringLiteral("music")},
        {QStringLiteral("speaker.wave.3.fill"), QStringLiteral("volume-up")},
        {QStringLiteral("photo.stack"), QStringLiteral("picture-o")},
        {QStringLiteral("bolt.fill"), QStringLiteral("bolt")},
        {QStringLiteral("pause.fill"), QStringLiteral("pause")},
        {QStringLiteral("exclamationmark.octagon.fill"), QStringLiteral("stop-circle")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("check-circle")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("times-circle")},
        {QStringLiteral("text.bubble.fill"), QStringLiteral("comment")},
        {QStringLiteral("exclamationmark.bubble.fill"), QStringLiteral("exclamation-circle")},
        {QStringLiteral("list.bullet.rectangle.fill"), QStringLiteral("list-alt")},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("code")},
        {QStringLiteral("printer.fill"), QStringLiteral("print")},
        {QStringLiteral("stop.fill"), QStringLiteral("stop")},
        {QStringLiteral("signpost.right.fill"), QStringLiteral("map-signs")},
        {QStringLiteral("bolt.horizontal.fill"), QStringLiteral("bolt")},
        {QStringLiteral("b.square.fill"), QStringLiteral("bold")},
        {QStringLiteral("ellipsis"), QStringLiteral("ellipsis-h")},
    };
    return glyphs.value(symbol);
}

// Each entry shows its title and carries its value as item data; showValue searches that data and
// the choice callback reports it. Only items flagged for translation are translated, the others
// appear as given.
void interactionRuleDropdown::setItems(const QList<RuleMenuItem> &items)
{
    // Clearing and refilling move the current index, which would otherwise signal a change nobody
    // made.
    const QSignalBlocker blocker(this);
    clear();
    for (const RuleMenuItem &item : items)
        addItem(item.translate ? cellTr(item.title) : item.title, item.value);
}

// Selects the entry whose data equals the value. With byName, a failed search falls back to the
// visible titles. If nothing matches, keepFirst selects the first entry; otherwise the selection
// stays where it was.
void interactionRuleDropdown::showValue(const QString &value, bool byName, bool keepFirst)
{
    const QSignalBlocker blocker(this);
    int index = findData(value);
    if (index < 0 && byName)
        for (int i = 0; i < count(); ++i) {
            // For example, the title "Monday" is found by "monday" and by "Monday", but not by
            // "MONDAY". The loop doesn't stop at a match, so the last matching title wins.
            const QString title = itemText(i);
            if (title.toLower() == value || title == value)
                index = i;
        }
    if (index >= 0)
        setCurrentIndex(index);
    else if (keepFirst)
        setCurrentIndex(0);
}

// The settings widget has to exist before buildControls runs, because the controls and their form
// layout are parented to it. A type without a settings view gets the header alone.
interactionRuleCellView::interactionRuleCellView(const RulePtr &rule, int row, const RuleCellServices &services,
                                                 QWidget *parent)
    : QWidget(parent), m_services(services), m_ruleID(zunds::ruleID(rule)), m_type(zunds::ruleType(rule)), m_row(row)
{
    setObjectName(QStringLiteral("interactionRuleCellView"));
    // Makes Qt repaint the cell when the mouse enters or leaves it.
    setAttribute(Qt::WA_Hover);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 6, 10, 8);
    outer->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("iconView"));
    const QString glyph = ruleSymbolGlyph(ruleValue(rule, QStringLiteral("icon")));
    if (!glyph.isEmpty())
        m_icon->setPixmap(appIcon(glyph).pixmap(14, 14));
    header->addWidget(m_icon);
    auto *title = new QLabel(cellTr(ruleValue(rule, QStringLiteral("name"))), this);
    title->setObjectName(QStringLiteral("textField"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 1);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("warningIcon"));
    m_warning->setPixmap(appIcon(QStringLiteral("exclamation-triangle"), QColor(0xE0, 0x9B, 0x1F)).pixmap(14, 14));
    m_warning->setToolTip(cellTr(QString::fromLatin1(kRuleRedirectWarning)));
    // Hidden until setLayoutState says that this row needs the warning.
    m_warning->hide();
    header->addWidget(m_warning);
    outer->addLayout(header);
    if (const RuleSettingsView *view = ruleSettingsView(m_type)) {
        m_settings = new QWidget(this);
        m_settings->setObjectName(view->name);
        outer->addWidget(m_settings);
        buildControls(rule, *view);
    }
}

// Four menu names are built from project data, fetched anew on each call, so a cell shows the
// project as it was when the cell was built. Other names go to ruleMenu. Without a menuSource
// callback the project menus are built from a default-constructed source.
QList<RuleMenuItem> interactionRuleCellView::menuItems(const QString &menu) const
{
    const RuleMenuSource source = m_services.menuSource ? m_services.menuSource() : RuleMenuSource();
    if (menu == QLatin1String("page"))
        return pageMenu(source);
    if (menu == QLatin1String("download"))
        return downloadMenu(source);
    if (menu == QLatin1String("sound"))
        return soundMenu(source);
    if (menu == QLatin1String("interaction"))
        return interactionMenu(source);
    return ruleMenu(menu);
}

// Creates a line edit bound to one record key, fills it from the rule and registers it for
// textFields(). The event filter is what lets the cell take over Tab in this field.
interactionTextField *interactionRuleCellView::textField(const RuleControl &control, const RulePtr &rule)
{
    auto *field = new interactionTextField(m_settings);
    field->setObjectName(control.outlet);
    field->type = control.key;
    field->setProperty("identifier", m_ruleID);
    field->setPlaceholderText(control.placeholder);
    const QString value = ruleValue(rule, control.key);
    field->setText(value);
    field->setToolTip(value);
    field->installEventFilter(this);
    // textEdited fires for user input only, so the setText calls here and above don't trigger it
    // again.
    connect(field, &QLineEdit::textEdited, this, [this, field](const QString &text) {
        QString typed = text;
        // The flag is read on each edit, so it may be set after the field is created. "my page"
        // becomes "my-page"; one character replaces one, so the cursor position saved before
        // setText, which moves the cursor, is still right afterwards.
        if (field->replaceSpaces && typed.contains(QLatin1Char(' '))) {
            typed.replace(QLatin1Char(' '), QLatin1Char('-'));
            const int cursor = field->cursorPosition();
            field->setText(typed);
            field->setCursorPosition(cursor);
        }
        field->setToolTip(typed);
        // Reports every edit as it happens, with the spaces already replaced, rather than waiting
        // for the field to lose focus.
        if (m_services.textChanged)
            m_services.textChanged(m_ruleID, field->type, typed);
    });
    m_fields << field;
    return field;
}

// Creates a combo box bound to one record key, with its entries loaded before the stored value is
// selected.
interactionRuleDropdown *interactionRuleCellView::dropdown(const RuleControl &control, const RulePtr &rule)
{
    auto *box = new interactionRuleDropdown(m_settings);
    box->setObjectName(control.outlet);
    box->type = control.key;
    box->setProperty("identifier", m_ruleID);
    box->setItems(menuItems(control.menu));
    // These menus may also be matched by their titles when the stored value isn't found among the
    // item data.
    const bool byName = control.menu == QLatin1String("weekday") || control.menu == QLatin1String("month") ||
                        control.menu == QLatin1String("os") || control.menu == QLatin1String("timezone");
    // For these two menus a stored value that isn't found falls back explicitly to the first
    // entry.
    const bool keepFirst = control.menu == QLatin1String("download") || control.menu == QLatin1String("sound");
    box->showValue(ruleValue(rule, control.key), byName, keepFirst);
    const bool target = control.outlet == QLatin1String("ifTargetDropdown");
    // activated fires only when the user picks an entry, not when code changes the index. The key
    // is read from the box at that moment, not captured, which is why buildCondition can still
    // assign another key after this connection is made. The target flag, by contrast, is fixed
    // here.
    connect(box, &QComboBox::activated, this, [this, box, target] {
        if (m_services.choiceChanged)
            m_services.choiceChanged(m_ruleID, box->type, box->currentData().toString(), target);
    });
    return box;
}

// Turns the view's control descriptions into form rows, in their order. Conditions are handed to
// buildCondition, since their controls depend on the rule's current values.
void interactionRuleCellView::buildControls(const RulePtr &rule, const RuleSettingsView &view)
{
    auto *form = new QFormLayout(m_settings);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(4);
    if (m_type == QLatin1String("if")) {
        buildCondition(rule, form);
        return;
    }
    for (const RuleControl &control : view.controls) {
        QWidget *made = nullptr;
        if (control.kind == RuleControl::Kind::Text) {
            interactionTextField *field = textField(control, rule);
            // A copy rule's hint depends on its action, so it replaces the placeholder textField
            // took from the control description.
            if (m_type == QLatin1String("copy"))
                field->setPlaceholderText(cellTr(ruleValue(rule, QStringLiteral("action")) == QLatin1String("element")
                                                     ? QStringLiteral("Element #ID or .class")
                                                     : QStringLiteral("Text to be copied to clipboard.")));
            made = field;
        } else if (control.kind == RuleControl::Kind::Dropdown) {
            made = dropdown(control, rule);
        } else {
            auto *box = new sidebarCheckBox(cellTr(control.label), m_settings);
            box->setObjectName(control.outlet);
            box->type = control.key;
            box->setProperty("identifier", m_ruleID);
            box->setChecked(recordFlag(*rule, control.key, true));
            // clicked, unlike toggled, isn't emitted by setChecked, so only the user's own clicks
            // are reported.
            connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
                if (m_services.checkChanged)
                    m_services.checkChanged(m_ruleID, box->type, on);
            });
            // The check box carries its own label, so the form's label column stays empty and the
            // shared addRow below is skipped.
            form->addRow(QString(), box);
            continue;
        }
        form->addRow(cellTr(control.label), made);
    }
}

// Creates every control the "if" view describes and then hides those that don't apply.
// conditionRow decides from subject and option which comparisons are offered, which control edits
// the variable, and whether a time range is needed.
void interactionRuleCellView::buildCondition(const RulePtr &rule, QFormLayout *form)
{
    const RuleSettingsView &view = *ruleSettingsView(QStringLiteral("if"));
    const QString subject = ruleValue(rule, QStringLiteral("value"));
    const QString option = ruleValue(rule, QStringLiteral("option"));
    // Horizontal scrolling shares the row description of vertical scrolling; only this lookup is
    // changed, not the rule's value.
    const ConditionRow shown = conditionRow(subject == QLatin1String("scrollX") ? QStringLiteral("scrollY") : subject,
                                            option);
    for (const RuleControl &control : view.controls) {
        QWidget *made = nullptr;
        if (control.outlet == QLatin1String("ifOptionDropdown")) {
            auto *box = dropdown(control, rule);
            // Only the comparisons the subject offers.
            QList<RuleMenuItem> offered;
            const QList<RuleMenuItem> &all = ruleMenu(QStringLiteral("comparison"));
            // The numbers are positions in the full comparison menu: 0 and 2 would offer its first
            // and third entries, in the order listed.
            for (int position : shown.comparisonItems)
                offered << all.value(position);
            box->setItems(offered);
            // dropdown() had already selected the option, but refilling the box discarded that
            // selection, so it is made again.
            box->showValue(option, false, false);
            box->setVisible(shown.comparisonShown);
            made = box;
        } else if (control.kind == RuleControl::Kind::Text) {
            interactionTextField *field = textField(control, rule);
            if (!shown.placeholder.isEmpty())
                field->setPlaceholderText(shown.placeholder);
            // At most one outlet name equals variableControl, so the other variable controls stay
            // hidden.
            field->setVisible(shown.variableControl == control.outlet);
            made = field;
        } else {
            auto *box = dropdown(control, rule);
            if (control.outlet == QLatin1String("timezoneDropdown")) {
                // This box edits a different key depending on the subject. The callback reads type
                // when an entry is picked, so setting it here is enough to redirect the edit; the
                // value is then shown again from the new key.
                box->type = shown.variableKey;
                box->showValue(ruleValue(rule, shown.variableKey), true, false);
            }
            if (control.outlet != QLatin1String("ifTargetDropdown"))
                box->setVisible(shown.variableControl == control.outlet);
            made = box;
        }
        form->addRow(cellTr(control.label), made);
        // Hides the label along with the control. isHidden is used because isVisible would be
        // false for everything while the cell itself isn't on screen. The target dropdown never
        // had setVisible called, and Qt counts a new child widget as hidden until then, so it has
        // to be named explicitly.
        form->setRowVisible(made, !made->isHidden() || control.outlet == QLatin1String("ifTargetDropdown"));
    }
    if (!shown.timeRange)
        return;
    auto *start = new interactionDatePicker(m_settings);
    auto *end = new interactionDatePicker(m_settings);
    start->setObjectName(QStringLiteral("startTimeField"));
    end->setObjectName(QStringLiteral("endTimeField"));
    for (interactionDatePicker *picker : {start, end}) {
        picker->setDisplayFormat(QStringLiteral("HH:mm"));
        picker->setProperty("identifier", m_ruleID);
    }
    start->linkedPicker = end;
    end->linkedPicker = start;
    const QString variable = ruleValue(rule, QStringLiteral("variable"));
    // The range is stored as one string: "09:00,17:30" sets start to 09:00 and end to 17:30. Each
    // half is applied only if it parses, so "09:00," sets the start alone, and without a comma
    // both pickers keep their initial time.
    if (variable.contains(QLatin1Char(','))) {
        const QTime from = QTime::fromString(variable.section(QLatin1Char(','), 0, 0), QStringLiteral("HH:mm"));
        const QTime to = QTime::fromString(variable.section(QLatin1Char(','), 1, 1), QStringLiteral("HH:mm"));
        if (from.isValid())
            start->setTime(from);
        if (to.isValid())
            end->setTime(to);
    }
    // Either picker sends both times, in the same HH:mm form that is parsed above. The connections
    // follow the initial setTime calls, so loading a rule isn't reported as an edit.
    auto changed = [this, start, end] {
        if (m_services.timeChanged)
            m_services.timeChanged(m_ruleID, start->time().toString(QStringLiteral("HH:mm")),
                                   end->time().toString(QStringLiteral("HH:mm")));
    };
    connect(start, &QDateTimeEdit::timeChanged, this, changed);
    connect(end, &QDateTimeEdit::timeChanged, this, changed);
    form->addRow(cellTr(QStringLiteral("Start")), start);
    form->addRow(cellTr(QStringLiteral("End")), end);
}

// The indent is applied twice: as a margin that moves the contents, and as m_indent, which
// paintEvent uses to move the background. Both must agree. With an indent of 20 the background
// starts at 20.5 and the contents at 30, because the layout adds its own margin of 10.
void interactionRuleCellView::setLayoutState(const RuleRowLayout &layout)
{
    m_indent = layout.indent;
    setContentsMargins(layout.indent, 0, 0, 0);
    m_warning->setVisible(layout.warning);
    update();
}

// Returns the fields in the order they were created, including those a condition has hidden.
// Entries that have become null are skipped.
QList<interactionTextField *> interactionRuleCellView::textFields() const
{
    QList<interactionTextField *> out;
    for (const auto &field : m_fields)
        if (field)
            out << field;
    return out;
}

// Passes Tab in a text field to the tab callback, so that focus can move by the caller's rules.
// Without that callback the key takes Qt's normal route.
bool interactionRuleCellView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_services.tab) {
            if (auto *field = qobject_cast<interactionTextField *>(watched)) {
                // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier; both count as
                // backward. Returning true then consumes the key, which keeps Qt from moving the
                // focus as well.
                m_services.tab(field, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void interactionRuleCellView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the thin outline inside the widget. At a width of 300 and an
    // indent of 20 the box runs from 20.5 to 299.5.
    const QRectF box = QRectF(rect()).adjusted(0.5 + m_indent, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    const bool dark = appDarkMode();
    // In dark mode a translucent white (26 of 255, about 10%) lightens whatever lies behind, and
    // no outline is drawn; the light mode's solid white gets a faint one.
    painter.fillPath(path, dark ? QColor(255, 255, 255, 26) : QColor(Qt::white));
    if (!dark) {
        painter.setPen(QPen(QColor(0, 0, 0, 38), 0.5));
        painter.drawPath(path);
    }
}

} // namespace zunds
