#pragma once

#include "classes/classtokeninfo.h"

#include <QFrame>
#include <functional>

class QLabel;
class QGraphicsOpacityEffect;
class QParallelAnimationGroup;
class QListWidget;

namespace zunds {

// The floating panel shown while the pointer rests on a class token: the
// class name, how often the page uses it, and its rules at the active
// breakpoint grouped by state. It hides itself when the pointer reaches it.
class ClassTokenInfoPanel : public QFrame
{
    Q_OBJECT
public:
    // Counts a class's uses on the page; the answer (or nothing on an error)
    // comes later through the callback.
    using UsageCounter = std::function<void(const QString &script, std::function<void(const QVariant &)>)>;

    explicit ClassTokenInfoPanel(QWidget *parent = nullptr);

    void setUsageCounter(UsageCounter counter) { m_counter = std::move(counter); }
    // Fills and sizes the panel from a class info (see classTokenInfo).
    void populateData(const QVariantMap &info, const QList<swatchObjectPtr> &swatches = {});

    // Shows the panel over the canvas beside `sidebar` (a widget of the
    // panel's parent): 20 points left of it and 80 below its top, then slides
    // it 10 points to the right while it fades in.
    void showBeside(QWidget *sidebar);
    // Where showBeside puts the panel before the slide.
    QPoint placeBeside(QWidget *sidebar) const;

    QLabel *titleLabel() const { return m_title; }
    QLabel *countLabel() const { return m_count; }
    QLabel *noRulesLabel() const { return m_noRules; }
    QListWidget *ruleTable() const { return m_table; }
    const ClassInfoContent &content() const { return m_content; }

protected:
    void enterEvent(QEnterEvent *event) override;

private:
    void getClassUsageCount(const QString &name);

    QLabel *m_title = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_noRules = nullptr;
    QListWidget *m_table = nullptr;
    ClassInfoContent m_content;
    UsageCounter m_counter;
    quint64 m_generation = 0;
    QParallelAnimationGroup *m_entrance = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
};

// The rich text of one rule row: the property semibold, the colon bold, the
// value green (lighter under the dark theme).
QString classRuleRowHtml(const QString &declaration, bool dark);

} // namespace zunds
