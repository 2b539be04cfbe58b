#pragma once

#include "classes/cssfieldrules.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

class QLabel;
class QToolButton;

namespace zunds {

// A field that edits one property of a class rule: the number typed, the unit
// in a menu at its right end, arrow keys stepping the number (Shift: by 10).
// Each change goes into the class editor's class (or, as a quick style, onto
// the selected element's automatic class). Fields can be linked so one value
// drives several sides.
class ClassRuleField : public QLineEdit
{
    Q_OBJECT
public:
    explicit ClassRuleField(QWidget *parent = nullptr);

    ClassRuleFieldConfig config;
    // Free attributes for the owner.
    QString fieldAttr, rulePosition;

    // Call after changing `config` (units, unit menu).
    void applyConfig();
    void setStringValue(const QString &value);
    QString unit() const { return m_unit; }
    void setFieldLabel(QLabel *label) { m_label = label; }
    void setLinkedFields(const QList<ClassRuleField *> &fields);
    void setLinked(bool linked) { config.linked = linked; }

    // Where a change goes; by default the class system's hooks.
    using ValueSink = std::function<void(const QString &className, const QString &property, const QString &value,
                                         const QString &unit)>;
    using QuickStyleSink = std::function<void(const QString &property, const QString &valueWithUnit)>;
    void setValueSink(ValueSink sink) { m_valueSink = std::move(sink); }
    void setQuickStyleSink(QuickStyleSink sink) { m_quickStyleSink = std::move(sink); }

    // A unit change as the menu makes it, undoable.
    void chooseUnit(const QString &unit);
    void undoUnit();
    void adjustValueBy(int step);
    QToolButton *unitButton() const { return m_unitBtn; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void processSetUnitValue(const QString &unit, const QString &previous);
    void processValueChange();
    void setShownUnit(const QString &unit);

    QToolButton *m_unitBtn = nullptr;
    QString m_unit;
    QString m_rememberedUnit = QStringLiteral("px");
    QList<std::pair<QString, QString>> m_unitUndo;
    bool m_lastEditWasUnit = false;
    QPointer<QLabel> m_label;
    QList<QPointer<ClassRuleField>> m_linked;
    ValueSink m_valueSink;
    QuickStyleSink m_quickStyleSink;
};

} // namespace zunds
