#pragma once

#include <QLineEdit>
#include <QStringList>

class QToolButton;
class QMenu;

namespace zunds {

// One-line field of one CSS value: the number in the text, the unit in a
// small menu at the right end, ready-made values in a presets menu. Every
// change (typing, a unit, a preset) is reported at once through valueEdited().
class CSSUnitField : public QLineEdit
{
    Q_OBJECT
public:
    explicit CSSUnitField(QWidget *parent = nullptr);

    void setUnits(const QString &units);
    QString units() const { return m_units; }
    void setPresetsArray(const QStringList &presets);
    // Shows a full value: a known unit suffix goes to the unit menu.
    void setStringValue(const QString &value);
    // The chosen unit ("" for none) and the value the owner writes.
    QString unit() const { return m_unit; }
    void setUnit(const QString &unit);
    QString cssValue() const;
    // A free key naming what the field edits (owners keeping several fields in one record).
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    void setEnabled(bool enabled);

    QToolButton *unitButton() const { return m_unitBtn; }
    QToolButton *presetsButton() const { return m_presetsBtn; }

Q_SIGNALS:
    void valueEdited();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildUnitMenu();
    void placeMenus();
    void updateMargins();

    QString m_units, m_unit, m_type;
    QStringList m_unitsArray, m_presets;
    QToolButton *m_unitBtn = nullptr;
    QToolButton *m_presetsBtn = nullptr;
};

} // namespace zunds
