#pragma once

#include "controls/splitlayout.h"

#include <QPointer>
#include <QSplitter>

namespace zunds {

// The three-pane split view behind every window with a left sidebar, a
// middle content area and a right sidebar. Side panes keep within their
// widths, the middle pane alone absorbs window resizing, the panes'
// visibility and widths are remembered in user defaults, and the window may
// be widened to make room.
class appSplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit appSplitView(QWidget *parent = nullptr);

    // Set by the host before setUp().
    SplitLayoutConfig config;
    QString leftSidebarUserDefaultsKey, rightSidebarUserDefaultsKey;
    QString lastLeftWidthUserDefaultsKey, lastRightWidthUserDefaultsKey;
    // A slot without arguments of the window, called after the panes resized.
    QString resizeAction;

    void setPanes(QWidget *left, QWidget *main, QWidget *right);
    QWidget *leftPane() const { return m_left; }
    QWidget *mainPane() const { return m_main; }
    QWidget *rightPane() const { return m_right; }

    // Start-up: stored widths and visibility, then fitLayout.
    void setUp();
    // The visibility a first start has: written under the visibility keys
    // that hold nothing yet.
    void showByDefault(bool left, bool right);
    // The host's keys: "<prefix>LeftSidebar" / "<prefix>RightSidebar" for
    // the visibility, the same with "Width" for the last widths.
    void setUserDefaultsKeys(const QString &prefix);
    void toggleLeftSidebar(bool show);
    void toggleRightSidebar(bool show);
    void fitLayout();

    bool showLeftPane() const { return m_showLeft; }
    bool showRightPane() const { return m_showRight; }
    double storedLeftPaneWidth() const { return m_storedLeft; }
    double storedRightPaneWidth() const { return m_storedRight; }
    double sidebarWidth() const { return config.sidebarWidth; }
    // Current widths (0 for a hidden pane).
    int leftWidth() const;
    int mainWidth() const;
    int rightWidth() const;

    // Moves divider 0 (left|middle) or 1 (middle|right) towards `position`
    // within its limits, as a drag does.
    void dragDivider(int divider, int position);

Q_SIGNALS:
    // The panes changed width (after the host's resize action).
    void panesDidResize();

protected:
    QSplitterHandle *createHandle() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class appSplitViewHandle;
    void applySizes();
    void panesResized();
    double splitWidth() const;
    std::optional<DividerLimits> limitsFor(int divider) const;

    QPointer<QWidget> m_left, m_main, m_right;
    bool m_showLeft = false, m_showRight = false;
    double m_storedLeft = 0, m_storedRight = 0;
    int m_leftWidth = 0, m_rightWidth = 0; // the side widths being kept
    bool m_applying = false;
    bool m_setUp = false;
};

} // namespace zunds
