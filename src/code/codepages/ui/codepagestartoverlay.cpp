/*
 * A small floating bar with two buttons that paints its own dark background and stays in the
 * middle of its parent. The constructor fixes the size, builds the buttons from a table and
 * watches the parent's events, which drive the centring. Clicks are passed to two callbacks that
 * the owner sets from outside; until then they do nothing.
 */
#include "code/codepages/ui/codepagestartoverlay.h"

#include "controls/ui/appstyle.h"
#include "controls/ui/hoverbuttons.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace zunds {

namespace {

struct BarButton
{
    const char *image;
    const char *key;
    const char *tip;
};

// The bar's buttons, in order.
const BarButton kButtons[] = {
    {"chevron.left.forwardslash.chevron.right", "editCode", "Edit Code"},
    {"plus", "insertElement", "Insert Element"},
};

} // namespace

// The 20 is the 10 at each end, and the height is 44 plus the same. Three buttons would give 16 +
// 132 + 20 = 168.
QSize codePageStartOverlay::barSize(int buttons)
{
    return QSize((buttons - 1) * 8 + buttons * 44 + 20, 64);
}

codePageStartOverlay::codePageStartOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("codePageStartOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(barSize());
    buildView();
    // A child gets no event of its own when its parent changes size, so the parent is watched.
    if (parent)
        parent->installEventFilter(this);
}

void codePageStartOverlay::buildView()
{
    // The index decides the member as well as the place: entry 0 becomes m_editCode and any later
    // one m_insertElement, so the order of the table matters.
    int i = 0;
    for (const BarButton &entry : kButtons) {
        auto *button = new appHoverBtn(this);
        button->setObjectName(QString::fromLatin1(entry.key));
        // One step is 44 + 8 = 52: the buttons start at 10 and 62, and the second ends at 106, 10
        // short of the bar's width.
        button->setGeometry(10 + 52 * i, 10, 44, 44);
        button->setFlat(true);
        button->setToolTip(tr(entry.tip));
        button->setStyleSheet(QStringLiteral("QPushButton{background:rgba(0,0,0,0.4);border:none;border-radius:10px;"
                                             "color:white;}"));
        setAppIcon(button, QString::fromLatin1(entry.image), tr(entry.tip));
        button->setIconSize(QSize(18, 18));
        (i == 0 ? m_editCode : m_insertElement) = button;
        ++i;
    }
    connect(m_editCode, &QPushButton::clicked, this, [this] {
        // Looked up at the click, so the callback may be set or changed after construction.
        if (openCodeEditor)
            openCodeEditor();
    });
    connect(m_insertElement, &QPushButton::clicked, this, [this] {
        if (!insertAction || !parentWidget())
            return;
        insertAction(QRect(m_insertElement->mapTo(parentWidget(), QPoint(0, 0)), m_insertElement->size()));
    });
}

void codePageStartOverlay::centreOnParent()
{
    // In a parent of 800 x 600 the bar lands at 342, 268.
    if (QWidget *p = parentWidget())
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
    raise();
}

bool codePageStartOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        centreOnParent();
    // The event is only observed; the parent still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void codePageStartOverlay::paintEvent(QPaintEvent *)
{
    // A dark, rounded panel (the platform's HUD material is not available here).
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(path, QColor(30, 30, 30, 210));
}

} // namespace zunds
