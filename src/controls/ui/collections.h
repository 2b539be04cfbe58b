#pragma once

#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

namespace zunds {

class appButton;
class appImageView;

// Gives a button the program's image `name` and remembers the name (owners
// and grid items ask which image a button shows).
void setButtonImageName(QAbstractButton *button, const QString &name);
QString buttonImageName(const QAbstractButton *button);

// The program's collection view: transparent, keeps its selection when a
// click lands between items, brings a dragged item back to full opacity
// when a drag leaves it, and sends a paste to the design canvas.
class appCollectionView : public QListView
{
    Q_OBJECT
public:
    explicit appCollectionView(QWidget *parent = nullptr);
    // Set by owners while they reorder items by dragging (the item's view
    // is faded out meanwhile).
    QPointer<QWidget> currentDragItem;
    QPersistentModelIndex originalIndexPath;

    // How a paste reaches the canvas, set by the document window: whether it
    // shows its preview (then nothing is pasted), and how a script runs.
    static void setCanvasHooks(std::function<bool()> previewModeActive,
                               std::function<void(const QString &script)> executeJS);
    void paste();
    // A drag left the view: the dragged item shows again.
    void draggingExited();

protected:
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
};

// The settings grid: a mouse-down inside it never moves the window.
class settingsCollectionView : public QListView
{
    Q_OBJECT
public:
    using QListView::QListView;
    QPointer<QWidget> currentDragItem;
    bool mouseDownCanMoveWindow() const { return false; }
};

// One cell of an icon grid: a card (lighter while selected) and like and
// info buttons that show while the pointer is over it.
class gridItemView : public QWidget
{
    Q_OBJECT
public:
    explicit gridItemView(QWidget *parent = nullptr);
    bool selected = false;
    QPointer<QAbstractButton> likeBtn, infoBtn;
    void mouseEntered();
    void mouseExited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

// The grid item: selecting it marks its view.
class gridItem : public QObject
{
    Q_OBJECT
public:
    explicit gridItem(gridItemView *view, QObject *parent = nullptr);
    gridItemView *view() const { return m_view; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

private:
    QPointer<gridItemView> m_view;
    bool m_selected = false;
};

// The collapsible header of a library section: a themed strip with an
// optional icon, the title, a count and a marker for sections with values.
class collectionViewHeader : public QWidget
{
    Q_OBJECT
public:
    explicit collectionViewHeader(QWidget *parent = nullptr);
    bool minimalColorMode = false;
    QPointer<appButton> collapseBtn;
    QWidget *containerView() const { return m_container; }
    QLabel *label() const { return m_label; }
    appImageView *icon() const { return m_icon; }
    QWidget *hasValueMarker() const { return m_marker; }
    QWidget *divider() const { return m_divider; }
    QLabel *labelCount() const { return m_count; }
    void setTheme();
    void setSectionIcon(const QString &iconName);
    QColor containerColour() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_container;
    QLabel *m_label;
    appImageView *m_icon;
    QWidget *m_marker;
    QWidget *m_divider;
    QLabel *m_count;
};

} // namespace zunds
