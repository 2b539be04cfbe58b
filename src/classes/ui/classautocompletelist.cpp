/*
 * Keeps a floating suggestion list in step with a model and hung under the field being edited. A
 * model change refills the rows through rebuild(), which ends in reposition(), the one place that
 * decides whether the list shows and where. Events of the field and of the box around it lead
 * there too, or hide the list. The model is held by reference and must outlive the list.
 */
#include "classes/ui/classautocompletelist.h"

#include "classes/classautocomplete.h"

#include <QApplication>

#include <algorithm>
#include <QEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace zunds {

ClassAutoCompleteList::ClassAutoCompleteList(ClassAutoComplete &model, QWidget *anchor, QWidget *host)
    : QFrame(host), m_model(model), m_anchor(anchor)
{
    setObjectName(QStringLiteral("classAutoCompletePopView"));
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("classAutoCompleteTable"));
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setUniformItemSizes(true);
    m_table->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_table);
    connect(&m_model, &ClassAutoComplete::changed, this, &ClassAutoCompleteList::rebuild);
    connect(m_table, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The name is copied first, because choosing may change the model, and the rebuild that
        // follows deletes this item.
        const QString name = item->text();
        if (m_model.chooseAt(m_table->row(item)))
            Q_EMIT chosen(name);
    });
    if (m_anchor)
        m_anchor->installEventFilter(this);
    // Hides the list when focus lands outside the field or leaves the application, where the new
    // widget is null.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!m_anchor || !now || (now != m_anchor && !m_anchor->isAncestorOf(now)))
            hide();
    });
    hide();
}

void ClassAutoCompleteList::rebuild()
{
    const QStringList &names = m_model.suggestions();
    m_table->clear();
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, m_table);
        // A long name may be cut off in the list: the tooltip gives it whole.
        if (name.size() > 25)
            item->setToolTip(name);
    }
    // An index outside the list, such as -1, leaves no row highlighted.
    if (m_model.index() >= 0 && m_model.index() < m_table->count()) {
        m_table->setCurrentRow(m_model.index());
        m_table->scrollToItem(m_table->currentItem());
    }
    reposition();
}

void ClassAutoCompleteList::setFrameAnchor(QWidget *frame)
{
    if (m_frame)
        m_frame->removeEventFilter(this);
    m_frame = frame;
    if (frame)
        frame->installEventFilter(this);
    reposition();
}

void ClassAutoCompleteList::reposition()
{
    QWidget *host = parentWidget();
    const bool editing = m_anchor && m_anchor->isVisible() && m_anchor->hasFocus();
    if (!host || !editing || m_model.suggestions().isEmpty()) {
        hide();
        return;
    }
    // The box counts only while it is visible and really contains the field. Either widget must be
    // a descendant of the host, as mapTo() requires.
    QWidget *frame = m_frame && m_frame->isVisible() && m_frame->isAncestorOf(m_anchor) ? m_frame.data()
                                                                                       : m_anchor.data();
    const QPoint below = frame->mapTo(host, QPoint(0, frame->height()));
    // The extra 2 covers the layout's margins of 1 above and below.
    const int height = classAutoCompleteHeight(m_model.suggestions().size()) + 2;
    // Leaves a gap of 2 under the box and is at least 160 wide: a box of 120 gets 160, one of 240
    // keeps 240.
    setGeometry(below.x(), below.y() + 2, std::max(160, frame->width()), height);
    show();
    raise();
}

bool ClassAutoCompleteList::eventFilter(QObject *watched, QEvent *event)
{
    // The box can move without the field getting a move event of its own, so it is watched
    // separately.
    if (watched == m_frame && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible())
        reposition();
    if (watched == m_anchor) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::Move:
        case QEvent::Resize:
            reposition();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace zunds
