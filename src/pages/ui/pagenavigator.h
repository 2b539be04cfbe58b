#pragma once

#include <QPointer>
#include <QTreeView>
#include <QWidget>
#include <functional>

class QAbstractAnimation;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QToolButton;
class QTimer;

namespace zunds {

class PageNavigatorModel;
class PageOperations;
class PageTreeItemModel;
class pageNavigatorTree;

// The floating thumbnail of a page that slides in beside the navigator while
// the pointer rests on a page row.
class pagePreviewThumb : public QWidget
{
    Q_OBJECT
public:
    explicit pagePreviewThumb(QWidget *parent);
    void showThumb(const QPixmap &image, bool excluded, int x, int y);

private:
    QLabel *m_image = nullptr;
    QLabel *m_excluded = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QPointer<QAbstractAnimation> m_entrance; // the slide and fade under way
};

// The page navigator: the site structure of the open project as a tree of
// pages and folders, with a search field and an add button ("+": a new page
// or a folder). It shows the navigator model of the document's page
// operations and keeps the selection and expansion there.
class pageNavigator : public QWidget
{
    Q_OBJECT
public:
    pageNavigator(PageOperations &pages, QWidget *parent = nullptr);
    ~pageNavigator() override;

    PageNavigatorModel &model();
    pageNavigatorTree *pageTree() const { return m_tree; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *addButton() const { return m_add; }
    pagePreviewThumb *pageThumbPreview() const { return m_preview; }
    // Whether the new-page sheet is open (no previews meanwhile).
    std::function<bool()> newPageSheetOpen;
    // Copy and Paste while the navigator has the focus: the selected pages
    // go to the clipboard, pages on it come in.
    std::function<void()> copyPages;
    std::function<void()> pastePages;
    // The "+" menu's "Import Web Page…".
    std::function<void()> importWebPage;

public Q_SLOTS:
    void copy()
    {
        if (copyPages)
            copyPages();
    }
    void paste()
    {
        if (pastePages)
            pastePages();
    }

public:

    // The delete and duplicate commands on the selected rows (the window's
    // Delete and Duplicate reach these while the tree has focus).
    void deleteSelection();
    void duplicateSelection();
    // Shows a page's thumbnail beside its row (y in navigator coordinates).
    void setThumbPreview(const QModelIndex &index);
    void hideThumbPreview();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildRows();
    void refreshRows();
    void selectRow(const QString &id, bool editName);
    void applyExpansion();
    void syncSelection();

    PageOperations &m_pages;
    PageTreeItemModel *m_items = nullptr;
    pageNavigatorTree *m_tree = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_add = nullptr;
    pagePreviewThumb *m_preview = nullptr;
    QPersistentModelIndex m_hovered;
    bool m_syncing = false;
};

// The navigator's tree view: its context menu with the page and folder
// actions, Delete from the keyboard, the home page marker drag, and the
// scrolling state the previews read.
class pageNavigatorTree : public QTreeView
{
    Q_OBJECT
public:
    pageNavigatorTree(PageOperations &pages, pageNavigator &navigator);

    bool isScrolling() const { return m_scrolling; }
    // The menu a right click on `index` shows (null: no row there).
    QMenu *menuForIndex(const QModelIndex &index);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;

private:
    void addPageActions(QMenu &menu, const QString &id);

    PageOperations &m_pages;
    pageNavigator &m_navigator;
    QTimer *m_scrollEnd = nullptr;
    bool m_scrolling = false;
    QPoint m_pressPosition;
};

} // namespace zunds
