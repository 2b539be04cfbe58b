/*
 * Shows a class's name, usage count and rules in a floating panel that slides and fades in beside
 * a sidebar. populateData fills the labels and the list, asks for the count and sets the panel's
 * size; showBeside then places it and starts the animation. Call them in that order, because the
 * position depends on the panel's width. The count arrives later through a callback, matched to
 * the current request by m_generation.
 */
#include "classes/ui/classtokeninfopanel.h"

#include "controls/controltheme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <QPointer>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace zunds {

QString classRuleRowHtml(const QString &declaration, bool dark)
{
    const ClassRuleParts parts = classRuleParts(declaration);
    const QString property = dark ? QStringLiteral("rgba(255,255,255,0.6)") : QStringLiteral("palette(text)");
    const QString separator = dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#808080");
    const QString value = dark ? QStringLiteral("rgb(140,200,143)") : QStringLiteral("rgb(2,121,55)");
    // The texts are escaped because the label renders rich text, where a "<" or "&" in a rule
    // would be read as markup. The multi-argument arg() fills the six places in one pass, so a
    // percent sign and digit inside a value is not taken for a placeholder.
    return QStringLiteral("<span style=\"font-size:10pt;font-weight:600;color:%1\">%2</span>"
                          "<span style=\"font-size:10pt;font-weight:700;color:%3\">%4</span>"
                          "<span style=\"font-size:10pt;font-weight:400;color:%5\">%6</span>")
        .arg(property, parts.property.toHtmlEscaped(), separator, parts.separator.toHtmlEscaped(), value,
             parts.value.toHtmlEscaped());
}

ClassTokenInfoPanel::ClassTokenInfoPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("classTokenInfoPopover"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The panel must receive mouse events, or enterEvent would not hide it.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    QFont font = m_title->font();
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("countLabel"));
    m_count->setStyleSheet(QStringLiteral("QLabel{border-radius:8px;padding:0 6px;background:rgba(128,128,128,0.3);}"));
    header->addWidget(m_title, 1);
    header->addWidget(m_count);
    column->addLayout(header);
    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("ruleTable"));
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_table, 1);
    m_noRules = new QLabel(this);
    m_noRules->setObjectName(QStringLiteral("noRulesLabel"));
    m_noRules->setAlignment(Qt::AlignCenter);
    column->addWidget(m_noRules, 1);
    // Hidden explicitly, as a child widget would otherwise appear together with its parent.
    hide();
}

void ClassTokenInfoPanel::populateData(const QVariantMap &info, const QList<swatchObjectPtr> &swatches)
{
    m_content = classInfoContent(info, swatches);
    m_title->setText(m_content.name);
    // Cleared before asking, so the previous class's count doesn't stand beside the new name while
    // the answer is on its way.
    m_count->clear();
    getClassUsageCount(m_content.name);
    m_table->clear();
    const bool dark = appDarkMode();
    for (const ClassInfoRow &row : std::as_const(m_content.rows)) {
        auto *item = new QListWidgetItem(m_table);
        // The visible text lives in a label, so the item carries the raw value and the important
        // flag as data.
        item->setData(Qt::UserRole, row.value);
        item->setData(Qt::UserRole + 1, row.important);
        auto *label = new QLabel(m_table);
        label->setTextFormat(Qt::RichText);
        if (row.title) {
            QFont f = label->font();
            f.setWeight(QFont::DemiBold);
            label->setFont(f);
            label->setText(row.value.toHtmlEscaped());
        } else {
            label->setText(classRuleRowHtml(row.value, dark));
        }
        item->setSizeHint(QSize(0, 38));
        m_table->setItemWidget(item, label);
    }
    m_table->setVisible(m_content.hasRuleRows);
    m_noRules->setVisible(!m_content.hasRuleRows);
    m_noRules->setText(m_content.noRulesText);
    resize(classInfoPanelSize(m_content));
}

void ClassTokenInfoPanel::getClassUsageCount(const QString &name)
{
    if (!m_counter)
        return;
    // The answer may come after the panel moved on to another class.
    const quint64 generation = ++m_generation;
    QPointer<ClassTokenInfoPanel> self(this);
    m_counter(classUsageCountScript(name), [self, generation](const QVariant &answer) {
        // If class A asks as generation 1 and class B as generation 2, A's late answer finds 1
        // against 2 and is dropped. An invalid, null or empty answer leaves the count blank.
        if (!self || generation != self->m_generation || !answer.isValid() || answer.isNull())
            return;
        const QString text = answer.toString();
        if (!text.isEmpty())
            self->m_count->setText(text);
    });
}

void ClassTokenInfoPanel::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    hide();
}

// With the sidebar's top left at (900, 40) and a panel 260 wide, the result is (620, 120). Without
// a sidebar or parent the offsets count from (0, 0). The sidebar must be a descendant of the
// parent, as mapTo requires.
QPoint ClassTokenInfoPanel::placeBeside(QWidget *sidebar) const
{
    QWidget *host = parentWidget();
    const QPoint sidebarTop = sidebar && host ? sidebar->mapTo(host, QPoint(0, 0)) : QPoint();
    return {sidebarTop.x() - width() - 20, sidebarTop.y() + 80};
}

void ClassTokenInfoPanel::showBeside(QWidget *sidebar)
{
    // The effect and animations are built on the first call and reused. Slide is added before
    // fade, and the animationAt(0) and animationAt(1) casts below rely on that order.
    if (!m_opacity) {
        m_opacity = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_opacity);
        m_entrance = new QParallelAnimationGroup(this);
        auto *slide = new QPropertyAnimation(this, "pos", m_entrance);
        slide->setDuration(300);
        auto *fade = new QPropertyAnimation(m_opacity, "opacity", m_entrance);
        fade->setDuration(300);
        fade->setEndValue(1.0);
        m_entrance->addAnimation(slide);
        m_entrance->addAnimation(fade);
    }
    m_entrance->stop();
    const QPoint place = placeBeside(sidebar);
    // Made transparent before show(), so the panel doesn't flash at full opacity before the fade.
    m_opacity->setOpacity(0);
    move(place);
    show();
    raise();
    auto *slide = static_cast<QPropertyAnimation *>(m_entrance->animationAt(0));
    slide->setStartValue(place);
    slide->setEndValue(place + QPoint(10, 0));
    static_cast<QPropertyAnimation *>(m_entrance->animationAt(1))->setStartValue(0.0);
    QPointer<QParallelAnimationGroup> entrance(m_entrance);
    // Starts on the next turn of the event loop; if the panel has been hidden by then, nothing
    // runs.
    QTimer::singleShot(0, this, [this, entrance] {
        if (entrance && isVisible())
            entrance->start();
    });
}

} // namespace zunds
