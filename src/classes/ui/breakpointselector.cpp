#include "classes/ui/breakpointselector.h"

#include "classes/breakpointchooser.h"
#include "classes/classnames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

BreakpointSelector::BreakpointSelector(QWidget *parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("breakpointSelector"));
    setFlat(true);
    QFont f = font();
    f.setPointSize(qMax(8, f.pointSize() - 1));
    f.setWeight(QFont::DemiBold);
    setFont(f);
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("breakpointOptionsViewController"));
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(4, 4, 4, 4);
    m_list = new QListWidget(m_popup);
    m_list->setObjectName(QStringLiteral("breakpointTable"));
    for (const BreakpointOption &o : breakpointOptions()) {
        auto *item = new QListWidgetItem(m_list);
        auto *row = new QWidget(m_list);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(6, 2, 6, 2);
        rowLayout->addWidget(new QLabel(o.title, row), 1);
        auto *shortcut = new QLabel(o.shortcut, row);
        shortcut->setEnabled(false);
        rowLayout->addWidget(shortcut);
        item->setSizeHint(QSize(220, 30));
        m_list->setItemWidget(item, row);
    }
    m_list->setFixedHeight(4 * 30 + 6);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { selectBreakPoint(m_list->row(item)); });
    connect(this, &QPushButton::clicked, this, &BreakpointSelector::toggleOptions);
    setBreakpoint(1);
}

void BreakpointSelector::setBreakpoint(int breakpoint)
{
    setStringValue(breakpointChooserTitle(qBound(1, breakpoint, 4)));
}

void BreakpointSelector::setStringValue(const QString &text)
{
    setText(text);
    m_iconX = breakpointIconX(text);
}

bool BreakpointSelector::optionsShown() const
{
    return m_popup->isVisible();
}

void BreakpointSelector::toggleOptions()
{
    if (m_popup->isVisible()) {
        m_popup->hide();
        return;
    }
    const int row = breakpointRowForTitle(text());
    if (row >= 0)
        m_list->setCurrentRow(row);
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
}

void BreakpointSelector::selectBreakPoint(int row)
{
    m_popup->hide();
    if (row < 0 || row > 3)
        return;
    setBreakpoint(row + 1);
    if (m_handler)
        m_handler(row + 1);
}

BreakpointSegControl::BreakpointSegControl(const QStringList &titles, QWidget *parent) : QWidget(parent)
{
    m_group = new QButtonGroup(this);
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setText(titles[i]);
        button->setCheckable(true);
        m_group->addButton(button, i);
    }
    setMinimumHeight(24);
}

void BreakpointSegControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QList<QAbstractButton *> buttons = m_group->buttons();
    // Qt draws segments without a shared border, so the narrower variant fits.
    const int w = breakpointSegmentWidth(width(), int(buttons.size()), false);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(i * w, 0, w, height());
}

} // namespace zunds
