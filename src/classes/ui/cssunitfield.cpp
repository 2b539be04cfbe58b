/*
 * Splits a CSS value into text and unit and puts them together again: setStringValue() divides a
 * full value against the current unit list, and cssValue() builds the result from the text and the
 * chosen unit. Call setUnits() before setStringValue(), because it replaces that list and clears
 * the chosen unit. Both menu buttons lie over the right end of the line edit, and the text margin
 * keeps the text clear of them.
 */
#include "classes/ui/cssunitfield.h"

#include "classes/cssfieldrules.h"
#include "controls/ui/appstyle.h"

#include <QMenu>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QToolButton>

namespace zunds {

namespace {

QToolButton *makeMenuButton(QWidget *parent)
{
    // As a child of the line edit the button would show its text cursor, hence the arrow; without
    // a focus policy, a click leaves the focus where it was.
    auto *button = new QToolButton(parent);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { font-size: 10px; border: none; border-left: 1px solid "
                                         "palette(mid); padding: 0 2px; } QToolButton::menu-indicator { image: none; }"));
    // setMenu() takes no ownership, so the button is made the menu's parent.
    button->setMenu(new QMenu(button));
    return button;
}

} // namespace

CSSUnitField::CSSUnitField(QWidget *parent) : QLineEdit(parent)
{
    m_unitBtn = makeMenuButton(this);
    m_unitBtn->setObjectName(QStringLiteral("unitBtn"));
    m_unitBtn->hide();
    // Typing: a unit typed after the number is swallowed, the menu stays.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString cut = unitFieldSwallowTypedUnit(text, m_unitsArray);
        if (cut != text) {
            // setText() moves the cursor to the end, so the position is read first and limited to
            // the new length: if "12px" is cut to "12", position 4 becomes 2.
            const int cursor = qMin(cursorPosition(), int(cut.size()));
            setText(cut);
            setCursorPosition(cursor);
        }
        Q_EMIT valueEdited();
    });
}

void CSSUnitField::setUnits(const QString &units)
{
    m_units = units;
    m_unitsArray = unitFieldUnits(units);
    m_unit.clear();
    m_unitBtn->setVisible(!m_unitsArray.isEmpty());
    rebuildUnitMenu();
    updateMargins();
}

void CSSUnitField::rebuildUnitMenu()
{
    QMenu *menu = m_unitBtn->menu();
    menu->clear();
    // The blank first entry means no unit; empty strings in the list are skipped below, so it
    // appears once.
    menu->addAction(QString())->setData(QString());
    for (const QString &unit : std::as_const(m_unitsArray))
        if (!unit.isEmpty())
            menu->addAction(unit)->setData(unit);
    for (QAction *action : menu->actions())
        connect(action, &QAction::triggered, this, [this, action] {
            setUnit(action->data().toString());
            Q_EMIT valueEdited();
        });
    m_unitBtn->setText(m_unit);
}

void CSSUnitField::setUnit(const QString &unit)
{
    // Reports nothing itself, so owners can set a unit from code; the menu's handler emits
    // valueEdited().
    m_unit = unit;
    m_unitBtn->setText(unit.isEmpty() ? QStringLiteral(" ") : unit);
}

void CSSUnitField::setPresetsArray(const QStringList &presets)
{
    m_presets = presets;
    if (!m_presetsBtn && !presets.isEmpty()) {
        m_presetsBtn = makeMenuButton(this);
        m_presetsBtn->setObjectName(QStringLiteral("presetsBtn"));
        setAppIcon(m_presetsBtn, QStringLiteral("ellipsis-h"), tr("Presets"));
        m_presetsBtn->setEnabled(isEnabled());
    }
    if (m_presetsBtn) {
        m_presetsBtn->setVisible(!presets.isEmpty());
        QMenu *menu = m_presetsBtn->menu();
        menu->clear();
        for (const QString &preset : presets) {
            if (preset.isEmpty())
                continue;
            connect(menu->addAction(preset), &QAction::triggered, this, [this, preset] {
                setStringValue(preset);
                Q_EMIT valueEdited();
            });
        }
    }
    updateMargins();
    placeMenus();
}

void CSSUnitField::setStringValue(const QString &value)
{
    const UnitFieldDisplay shown = unitFieldDisplay(value, m_unitsArray);
    // Without a unit in the result, the one chosen before stays.
    if (shown.unit)
        setUnit(*shown.unit);
    // Holds back textChanged() while a value is shown from code; a chosen preset is reported by
    // its handler after this returns.
    const QSignalBlocker block(this);
    setText(shown.text);
}

QString CSSUnitField::cssValue() const
{
    return unitFieldValue(text(), m_unit);
}

void CSSUnitField::setEnabled(bool enabled)
{
    QLineEdit::setEnabled(enabled);
    m_unitBtn->setEnabled(enabled);
}

void CSSUnitField::updateMargins()
{
    const bool menus = !m_unitsArray.isEmpty() || !m_presets.isEmpty();
    setTextMargins(0, 0, menus ? 30 : 0, 0);
}

void CSSUnitField::placeMenus()
{
    // Must fit the 30 pixel margin set in updateMargins(): in a field 200 wide the slot starts at
    // 170 and ends 2 pixels before the edge.
    const QRect slot(width() - 30, 0, 28, height());
    m_unitBtn->setGeometry(slot);
    if (m_presetsBtn)
        m_presetsBtn->setGeometry(slot);
}

void CSSUnitField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeMenus();
}

} // namespace zunds
