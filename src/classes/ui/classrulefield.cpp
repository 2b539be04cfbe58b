/*
 * Turns typing, arrow keys and unit menu choices into CSS values and sends them to the class being
 * edited or to a quick style. The three kinds of input end in processValueChange, which reports
 * the value and, when linked, copies it to the other fields. Values from outside enter through
 * setStringValue, which updates the display without reporting, so loading a class does not write
 * it back.
 */
#include "classes/ui/classrulefield.h"

#include "classes/classsystemhooks.h"
#include "model/fieldvalues.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace zunds {

ClassRuleField::ClassRuleField(QWidget *parent) : QLineEdit(parent)
{
    m_unitBtn = new QToolButton(this);
    m_unitBtn->setObjectName(QStringLiteral("unitBtn"));
    m_unitBtn->setPopupMode(QToolButton::InstantPopup);
    m_unitBtn->setAutoRaise(true);
    m_unitBtn->setFocusPolicy(Qt::NoFocus);
    m_unitBtn->setStyleSheet(QStringLiteral("QToolButton { font-size: 10px; border: none; } "
                                            "QToolButton::menu-indicator { image: none; }"));
    m_unitBtn->setMenu(new QMenu(m_unitBtn));
    // textEdited fires for typing but not for setText, so values set by code don't come back
    // through here. Typing also returns Undo to the text.
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_lastEditWasUnit = false;
        processValueChange();
    });
    applyConfig();
}

void ClassRuleField::applyConfig()
{
    m_unitBtn->setVisible(!config.hideUnitDropdown);
    // The 28 pixel margin matches the button width in resizeEvent and keeps text from running
    // under it.
    setTextMargins(0, 0, config.hideUnitDropdown ? 0 : 28, 0);
    QMenu *menu = m_unitBtn->menu();
    menu->clear();
    if (config.hideUnitDropdown)
        return;
    for (const QString &unit : config.units.split(QLatin1Char(','), Qt::SkipEmptyParts))
        connect(menu->addAction(unit), &QAction::triggered, this, [this, unit] { chooseUnit(unit); });
}

void ClassRuleField::setShownUnit(const QString &unit)
{
    m_unit = unit;
    m_unitBtn->setText(unit);
    m_rememberedUnit = unit;
}

void ClassRuleField::setStringValue(const QString &value)
{
    const ClassRuleFieldDisplay shown = classRuleFieldDisplay(value, config);
    if (!config.hideUnitDropdown)
        setShownUnit(shown.unit);
    if (m_label)
        m_label->setEnabled(shown.labelActive);
    // Blocked so that listeners to textChanged don't take a loaded value for an edit.
    const QSignalBlocker block(this);
    setText(shown.text);
}

void ClassRuleField::setLinkedFields(const QList<ClassRuleField *> &fields)
{
    m_linked.clear();
    for (ClassRuleField *f : fields)
        m_linked << f;
}

void ClassRuleField::chooseUnit(const QString &unit)
{
    const QString previous = m_rememberedUnit;
    processSetUnitValue(unit, previous);
}

void ClassRuleField::processSetUnitValue(const QString &unit, const QString &previous)
{
    const QString cleaned = checkValueForDecimalPoint(text(), unit, true);
    setStringValue(cleaned + unit);
    // Set again because setStringValue shows the unit it derives itself, or none when the dropdown
    // is hidden.
    setShownUnit(unit);
    m_unitUndo.append({previous, unit});
    m_lastEditWasUnit = true;
    processValueChange();
}

// After a change from px to em the stack holds {px, em}. Undoing it goes through
// processSetUnitValue, which pushes {em, px}; removeLast drops that entry, so the stack really
// shrinks and a repeated Undo goes further back.
void ClassRuleField::undoUnit()
{
    if (m_unitUndo.isEmpty())
        return;
    const auto [previous, unit] = m_unitUndo.takeLast();
    processSetUnitValue(previous, unit);
    m_unitUndo.removeLast();
}

void ClassRuleField::processValueChange()
{
    const ClassRuleFieldReport report = classRuleFieldReport(text(), m_unit, config);
    // Written only when it differs, since setText moves the cursor to the end and would disturb
    // typing.
    if (report.fieldText != text()) {
        const QSignalBlocker block(this);
        setText(report.fieldText);
    }
    if (config.autoClassField) {
        if (m_quickStyleSink)
            m_quickStyleSink(config.ruleData, report.value + report.unit);
        else
            classSystemHooks().applyQuickStyle(config.ruleData, report.value + report.unit);
        return;
    }
    const QString className = classSystemHooks().activeEditorClassName();
    if (m_valueSink)
        m_valueSink(className, report.property, report.value, report.unit);
    else
        classSystemHooks().classValueChangedFromUI(className, report.property, report.value, report.unit);
    // The others are updated through setStringValue, which doesn't report, so linked fields can't
    // set each other off in a loop.
    if (config.linked)
        for (const QPointer<ClassRuleField> &other : std::as_const(m_linked))
            if (other && other != this)
                other->setStringValue(unitFieldValue(report.value, report.unit));
    if (m_label)
        m_label->setEnabled(!text().isEmpty());
}

void ClassRuleField::adjustValueBy(int step)
{
    const std::optional<QString> stepped = classRuleFieldStep(text(), m_unit, step, config);
    if (!stepped)
        return;
    setStringValue(*stepped);
    setCursorPosition(int(text().size()));
    m_lastEditWasUnit = false;
    processValueChange();
}

void ClassRuleField::keyPressEvent(QKeyEvent *event)
{
    const int big = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    if (event->key() == Qt::Key_Up) {
        adjustValueBy(big);
        return;
    }
    if (event->key() == Qt::Key_Down) {
        adjustValueBy(-big);
        return;
    }
    // Unit changes go through setText, which clears QLineEdit's own undo history, so they need
    // this separate stack.
    if (event->matches(QKeySequence::Undo) && m_lastEditWasUnit && !m_unitUndo.isEmpty()) {
        undoUnit();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ClassRuleField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    m_unitBtn->setGeometry(width() - 28, 0, 28, height());
}

} // namespace zunds
