/*
 * Builds the rows that the text panels share: pop-ups filled from preset menus, plain text fields,
 * and a number field paired with a unit pop-up. An edit by the user ends in
 * postSidebarFieldChange, which puts the attribute and its new value on the notification bus. The
 * show functions carry values the other way, from the selection into the controls, and block the
 * control's signals while they write. A text field that has focus and unsaved typing is left alone
 * by them, so a refresh cannot overwrite a half-typed value.
 */
#include "inspector/panels/ui/textrows.h"

#include "canvas/notificationbus.h"
#include "inspector/fieldediting.h"
#include "inspector/panels/textpanel.h"
#include "inspector/presetmenus.h"
#include "inspector/sidebarlabels.h"
#include "inspector/ui/sidebarviews.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace zunds {

void postSidebarFieldChange(const QString &attribute, const QString &value)
{
    NotificationBus::instance().post(QStringLiteral("sidebarFieldDataChange"),
                                     QVariantMap{{QStringLiteral("attr"), attribute}, {QStringLiteral("value"), value}});
}

QComboBox *presetComboBox(const QString &outlet, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(outlet);
    // An outlet without a preset menu gives an empty pop-up that still has its object name.
    // Because hidden items are skipped, a row number can differ from the menu position, which is
    // why the position i is stored as item data.
    if (const PresetMenu *menu = presetMenu(outlet))
        for (int i = 0; i < menu->items.size(); ++i)
            if (!menu->items.at(i).hidden)
                box->addItem(menu->items.at(i).title(inspectorText), i);
    return box;
}

void showPresetIndex(QComboBox *box, int index)
{
    // A value the menu has no item for shows as none chosen, never as the
    // last element's choice.
    const QSignalBlocker blocker(box);
    // findData returns -1 when no item carries the index, for example a hidden one, and
    // setCurrentIndex(-1) then clears the choice.
    box->setCurrentIndex(box->findData(index));
}

int chosenPresetIndex(const QComboBox *box)
{
    const QVariant data = box->currentData();
    // With no row chosen the data is invalid, and toInt alone would turn that into 0, the first
    // menu position.
    return data.isValid() ? data.toInt() : -1;
}

QLineEdit *plainSidebarField(const QString &objectName, const QString &attribute, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setProperty("htmlAttribute", attribute);
    // textEdited fires for the user's edits but not for setText, so filling the field does not
    // post. fieldTextChanged decides whether an edit is posted at all.
    QObject::connect(field, &QLineEdit::textEdited, field, [attribute](const QString &text) {
        const FieldChange change = fieldTextChanged(FieldInput{FieldRole::Plain, attribute, text});
        if (change.post)
            postSidebarFieldChange(change.post->attribute, change.post->value);
    });
    return field;
}

void showFieldText(QLineEdit *field, const QString &text)
{
    if (field->hasFocus() && field->isModified())
        return; // the user is typing there
    const QSignalBlocker blocker(field);
    field->setText(text);
    field->setModified(false);
}

void markSectionValues(QWidget *panel, bool hasValues)
{
    // The walk starts at the panel's parent and stops at the nearest section, so outer sections
    // keep their mark. A null panel or one outside a section changes nothing.
    for (QWidget *w = panel ? panel->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *section = qobject_cast<collapseSectionView *>(w)) {
            section->setHasValues(hasValues);
            return;
        }
}

TextMeasureField::TextMeasureField(const QString &objectName, const QString &attribute, QWidget *parent)
    : QWidget(parent), m_attribute(attribute), m_field(new QLineEdit(this)), m_unit(new QComboBox(this))
{
    setObjectName(objectName + QStringLiteral("Row"));
    m_field->setObjectName(objectName);
    m_field->setProperty("htmlAttribute", attribute);
    m_unit->setObjectName(objectName + QStringLiteral("Val"));
    m_unit->addItems(textMeasureUnits());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_unit);
    connect(m_field, &QLineEdit::textEdited, this, &TextMeasureField::textChanged);
    connect(m_unit, &QComboBox::activated, this, &TextMeasureField::unitChanged);
    // The filter sees key presses before the line edit does, which lets the arrows step the
    // number.
    m_field->installEventFilter(this);
}

void TextMeasureField::show(const QString &number, const QString &unit)
{
    // While the user types a number, it keeps the unit it will be sent with.
    if (m_field->hasFocus() && m_field->isModified())
        return;
    showFieldText(m_field, number);
    const QSignalBlocker blocker(m_unit);
    // A unit missing from the list is appended and then chosen, so the value is shown with the
    // unit it really has. The added unit stays in the pop-up.
    int index = m_unit->findText(unit);
    if (index < 0) {
        m_unit->addItem(unit);
        index = m_unit->count() - 1;
    }
    m_unit->setCurrentIndex(index);
}

void TextMeasureField::post(const QString &text)
{
    const MeasureValue value = measureValue(text, m_unit->currentText());
    // The text is rewritten only if it differs, which leaves the caret and the undo history alone
    // during normal typing.
    if (value.shown && *value.shown != m_field->text()) {
        const int cursor = m_field->cursorPosition();
        m_field->setText(*value.shown);
        // setText moves the caret to the end, so it is put back, but never past the new text: a
        // caret at 5 with a shown text of 3 characters lands at 3.
        m_field->setCursorPosition(std::min(cursor, int(value.shown->size())));
    }
    postSidebarFieldChange(m_attribute, value.posted);
    emit posted();
}

void TextMeasureField::textChanged(const QString &text)
{
    post(text);
}

void TextMeasureField::unitChanged()
{
    // The number stays as it is and is posted again, now with the newly chosen unit.
    post(m_field->text());
}

bool TextMeasureField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            const int step = arrowStep(key->key() == Qt::Key_Up, key->modifiers() & Qt::ShiftModifier);
            if (const auto stepped = steppedFieldText(m_field->text(), step)) {
                // setText does not emit textEdited, so the stepped value has to be posted
                // explicitly.
                m_field->setText(*stepped);
                post(*stepped);
            }
            // Up and Down are consumed even when the text cannot be stepped, so the line edit does
            // not handle them.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
