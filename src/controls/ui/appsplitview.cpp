/*
 * Keeps two side panes at widths of their own and gives the middle pane the rest. m_leftWidth and
 * m_rightWidth are the current widths, m_storedLeft and m_storedRight those a hidden pane comes
 * back with. setPanes and the preference keys come first, then setUp, which reads the stored
 * values and runs fitLayout. Divider drags and window resizes go through applySizes to
 * panesResized, which saves the widths and tells the window and listeners.
 */
#include "controls/ui/appsplitview.h"

#include "controls/controlcolours.h"
#include "controls/controltheme.h"
#include "platform/preferences.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace zunds {

// The divider: a hairline in the theme's colour; a drag goes through the
// split view's limits.
class appSplitViewHandle : public QSplitterHandle
{
public:
    appSplitViewHandle(Qt::Orientation orientation, appSplitView *parent)
        : QSplitterHandle(orientation, parent), m_view(parent)
    {
        connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this,
                qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), splitDividerColour(appDarkMode()));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Where the handle was grabbed; taking it off during the drag keeps the divider from
        // jumping under the pointer.
        if (event->button() == Qt::LeftButton)
            m_offset = int(event->position().x());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        // Mapped from global coordinates, because the handle itself moves during the drag and its
        // local positions shift with it.
        const int pos = m_view->mapFromGlobal(event->globalPosition().toPoint()).x() - m_offset;
        // QSplitter has an unused handle before its first pane, so the handle between the left and
        // middle panes has index 1 and is divider 0.
        m_view->dragDivider(m_view->indexOf(this) - 1, pos);
    }
    // The base class did not see the press, so it is kept out of the release too.
    void mouseReleaseEvent(QMouseEvent *) override {}

private:
    appSplitView *m_view;
    int m_offset = 0;
};

appSplitView::appSplitView(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
    setOpaqueResize(true);
    setHandleWidth(1);
    connect(this, &QSplitter::splitterMoved, this, [this] {
        // Sizes set by applySizes are not a user's move and must not be read back.
        if (m_applying)
            return;
        const QList<int> s = sizes();
        // A hidden pane reports 0, which would overwrite its width.
        if (m_showLeft && s.size() > 0)
            m_leftWidth = s[0];
        if (m_showRight && s.size() > 2)
            m_rightWidth = s[2];
        panesResized();
    });
}

QSplitterHandle *appSplitView::createHandle()
{
    return new appSplitViewHandle(orientation(), this);
}

// The order left, middle, right is fixed: applySizes and the splitterMoved handler address the
// panes by position. The splitter becomes their parent.
void appSplitView::setPanes(QWidget *left, QWidget *main, QWidget *right)
{
    m_left = left;
    m_main = main;
    m_right = right;
    addWidget(left);
    addWidget(main);
    addWidget(right);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setStretchFactor(2, 0);
}

int appSplitView::leftWidth() const
{
    return m_showLeft ? m_leftWidth : 0;
}

int appSplitView::rightWidth() const
{
    return m_showRight ? m_rightWidth : 0;
}

int appSplitView::mainWidth() const
{
    return int(splitWidth()) - leftWidth() - rightWidth();
}

double appSplitView::splitWidth() const
{
    // Only handles between visible panes take room: a view 1000 wide with both sides shown and a 1
    // pixel handle has 998 for panes. With sides of 200 and 250, mainWidth is 548.
    const int visible = 1 + int(m_showLeft) + int(m_showRight);
    return width() - handleWidth() * (visible - 1);
}

// The preference keys must be set before this call. A side pane without a visibility key starts
// hidden.
void appSplitView::setUp()
{
    Preferences prefs;
    auto stored = [&prefs](const QString &key) -> std::optional<double> {
        // No value, rather than 0, tells splitStartWidths that nothing was stored.
        if (key.isEmpty() || !prefs.contains(key))
            return std::nullopt;
        return prefs.doubleValue(key);
    };
    const SplitStartWidths start =
        splitStartWidths(config, stored(lastLeftWidthUserDefaultsKey), stored(lastRightWidthUserDefaultsKey));
    m_leftWidth = int(start.left);
    m_rightWidth = int(start.right);
    m_storedLeft = start.left;
    m_storedRight = start.right;
    m_showLeft = !leftSidebarUserDefaultsKey.isEmpty() && prefs.boolValue(leftSidebarUserDefaultsKey);
    m_showRight = !rightSidebarUserDefaultsKey.isEmpty() && prefs.boolValue(rightSidebarUserDefaultsKey);
    // Set once the stored widths are in and before fitLayout, whose window resize may already lead
    // to panesResized saving them.
    m_setUp = true;
    fitLayout();
}

// Writes only values that are not there yet, so a user's choice survives. It has to run after the
// keys are set and before setUp reads them.
void appSplitView::showByDefault(bool left, bool right)
{
    Preferences prefs;
    if (!leftSidebarUserDefaultsKey.isEmpty() && !prefs.contains(leftSidebarUserDefaultsKey))
        prefs.setBool(leftSidebarUserDefaultsKey, left);
    if (!rightSidebarUserDefaultsKey.isEmpty() && !prefs.contains(rightSidebarUserDefaultsKey))
        prefs.setBool(rightSidebarUserDefaultsKey, right);
}

void appSplitView::setUserDefaultsKeys(const QString &prefix)
{
    leftSidebarUserDefaultsKey = prefix + QStringLiteral("LeftSidebar");
    rightSidebarUserDefaultsKey = prefix + QStringLiteral("RightSidebar");
    lastLeftWidthUserDefaultsKey = prefix + QStringLiteral("LeftSidebarWidth");
    lastRightWidthUserDefaultsKey = prefix + QStringLiteral("RightSidebarWidth");
}

void appSplitView::toggleLeftSidebar(bool show)
{
    // Worked out before m_showLeft changes, while mainWidth still describes the layout without the
    // pane.
    if (show)
        m_storedLeft = storedWidthForShowing(config, mainWidth(), m_storedLeft);
    m_showLeft = show;
    fitLayout();
}

void appSplitView::toggleRightSidebar(bool show)
{
    if (show)
        m_storedRight = storedWidthForShowing(config, mainWidth(), m_storedRight);
    m_showRight = show;
    fitLayout();
}

// Hands the current state to fitSplitLayout and carries out its answer: widths first, then the
// window, the panes' visibility and their sizes, and last the saved visibility.
void appSplitView::fitLayout()
{
    QWidget *win = window();
    SplitLayoutState state;
    state.splitWidth = splitWidth();
    // A pane's own width: what it was given last (0 after it was hidden).
    state.leftWidth = m_leftWidth;
    state.rightWidth = m_rightWidth;
    state.mainWidth = state.splitWidth - (m_showLeft ? m_leftWidth : 0) - (m_showRight ? m_rightWidth : 0);
    state.showLeft = m_showLeft;
    state.showRight = m_showRight;
    state.storedLeftWidth = m_storedLeft;
    state.storedRightWidth = m_storedRight;
    state.windowWidth = win->width();
    config.dividerThickness = handleWidth();
    const SplitLayoutResult result = fitSplitLayout(config, state);

    m_storedLeft = result.storedLeftWidth;
    m_storedRight = result.storedRightWidth;
    m_leftWidth = int(result.leftWidth);
    m_rightWidth = int(result.rightWidth);
    // Comes before the resize, which Qt holds to the window's minimum size.
    if (result.windowMinimumSize)
        win->setMinimumSize(result.windowMinimumSize->toSize());
    // May run resizeEvent at once, which reads the widths copied in above.
    if (result.windowWidth)
        win->resize(int(*result.windowWidth), win->height());

    if (m_left)
        m_left->setVisible(m_showLeft);
    if (m_right)
        m_right->setVisible(m_showRight);
    // Follows the visibility change because QSplitter gives hidden panes no room.
    applySizes();

    Preferences prefs;
    if (!leftSidebarUserDefaultsKey.isEmpty())
        prefs.setBool(leftSidebarUserDefaultsKey, m_showLeft);
    if (!rightSidebarUserDefaultsKey.isEmpty())
        prefs.setBool(rightSidebarUserDefaultsKey, m_showRight);
}

void appSplitView::applySizes()
{
    // Before setPanes there is nothing to size.
    if (!m_left || !m_main || !m_right)
        return;
    m_applying = true;
    const int left = leftWidth(), right = rightWidth();
    // The middle pane never gets a negative size, even when the sides need more than there is.
    setSizes({left, std::max(0, int(splitWidth()) - left - right), right});
    m_applying = false;
}

void appSplitView::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    // Only the middle pane follows the window.
    applySizes();
    // When the middle pane gets narrower than its minimum, the whole layout is fitted again, but
    // not before setUp has read the widths.
    if (m_setUp && mainWidth() < config.mainMin())
        fitLayout();
    panesResized();
}

// Divider positions are worked out in pane widths, handles left out.
std::optional<DividerLimits> appSplitView::limitsFor(int divider) const
{
    const double middleLeft = leftWidth();
    const double rightLeft = leftWidth() + mainWidth();
    return splitDividerLimits(config, divider, splitWidth(), middleLeft, rightLeft, m_showRight);
}

// Divider 0 sets the left width and divider 1 the right; a divider whose side pane is hidden does
// nothing.
void appSplitView::dragDivider(int divider, int position)
{
    const auto limits = limitsFor(divider);
    if (!limits)
        return;
    if (divider == 0 && m_showLeft) {
        m_leftWidth = int(constrainDivider(*limits, position));
    } else if (divider == 1 && m_showRight) {
        // The position counts the handle left of the middle pane, the limits do not. With a 1
        // pixel handle, 701 becomes 700, and if the limits allow it, a split width of 998 leaves
        // 298 for the right pane.
        const int handlesBefore = m_showLeft ? handleWidth() : 0;
        const int constrained = int(constrainDivider(*limits, position - handlesBefore));
        m_rightWidth = int(splitWidth()) - constrained;
    } else {
        return;
    }
    applySizes();
    panesResized();
}

void appSplitView::panesResized()
{
    // The right pane may snap to another width, which is applied before anything is saved.
    const SplitResizeOutcome outcome = afterSplitResize(config, m_rightWidth, m_showRight);
    if (outcome.snapped) {
        m_rightWidth = int(outcome.rightWidth);
        applySizes();
    }
    if (!m_setUp)
        return; // nothing to remember before the stored widths were read
    Preferences prefs;
    // A hidden pane remembers the width it comes back with, never 0.
    const double left = m_showLeft && m_leftWidth > 0 ? m_leftWidth : m_storedLeft;
    const double right = m_showRight && m_rightWidth > 0 ? m_rightWidth : m_storedRight;
    if (!lastLeftWidthUserDefaultsKey.isEmpty() && left > 0)
        prefs.setReal(lastLeftWidthUserDefaultsKey, left);
    if (!lastRightWidthUserDefaultsKey.isEmpty() && right > 0)
        prefs.setReal(lastRightWidthUserDefaultsKey, right);
    // A snapped width is saved but not announced.
    if (outcome.snapped)
        return;
    QWidget *win = window();
    // Qt looks methods up by full signature, so only an invokable method without parameters is
    // found; checking first avoids a failed call on windows that lack it.
    const QByteArray signature = resizeAction.toUtf8() + "()";
    if (!resizeAction.isEmpty() && win && win->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(win, resizeAction.toUtf8().constData());
    Q_EMIT panesDidResize();
}

} // namespace zunds
