#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace zunds {

// One project tab: title, close button, multi-view control and "+" insert
// menu. It changes nothing itself; every action goes to its tab bar.
class appTabBarItem : public QWidget
{
    Q_OBJECT
public:
    explicit appTabBarItem(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString tabID;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool hovering() const { return m_hovering; }
    int tabIndex = 0;
    // Number of open project canvases and multi-view state, for the multi-view control.
    std::function<int()> projectViewCount;
    std::function<bool()> multiViewMode;

    QToolButton *closeButton() const { return m_closeButton; }
    QToolButton *insertButton() const { return m_insertButton; }
    QToolButton *multiViewButton() const { return m_multiViewButton; }
    QLabel *titleLabel() const { return m_titleLabel; }

    // The insert menu as it would pop up (built fresh each time).
    QMenu *buildInsertMenu(QWidget *parent);

Q_SIGNALS:
    void selectRequested(appTabBarItem *item);
    void closeRequested(appTabBarItem *item);
    void insertPositionRequested(appTabBarItem *item);
    void newProjectRequested(appTabBarItem *item);
    void duplicateRequested(appTabBarItem *item);
    void openRecentRequested(appTabBarItem *item, const QString &path);
    void multiViewToggleRequested(appTabBarItem *item);
    void closeAllOtherTabsRequested(appTabBarItem *item);
    // "Move to New Window": the tab's project moves into a window of its own.
    void moveProjectToWindow(const QString &tabID);
    void mousePressed(appTabBarItem *item, QPoint globalPos);
    void mouseDragged(appTabBarItem *item, QPoint globalPos);
    void mouseReleased(appTabBarItem *item);

public:
    // Recent projects offered by the insert menu: {name, path}, minus open ones.
    std::function<QList<QPair<QString, QString>>()> recentProjects;
    void updateAppearance();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void toggleMultiViewModeControlVisibility();

    QString m_title;
    bool m_selected = false;
    bool m_hovering = false;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_closeButton = nullptr;
    QToolButton *m_multiViewButton = nullptr;
    bool m_multiViewSlashed = false;
    QToolButton *m_insertButton = nullptr;
};

} // namespace zunds
