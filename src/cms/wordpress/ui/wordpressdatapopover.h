#pragma once

#include <QFrame>
#include <QHash>
#include <QPointer>

class QLabel;
class QPushButton;

namespace zunds {

struct WordpressSimDataSummary;

// The WordPress data popover of the document window: what the live-data
// loader brought for the canvas simulation (counts, status pictures and the
// lists as tooltips). Its view is laid out at full height; the popover shows
// the top of it, 70 or 290 high.
class WordpressDataPopover : public QFrame
{
    Q_OBJECT
public:
    explicit WordpressDataPopover(QWidget *parent);

    QWidget *wordpressDataPopoverView() const { return m_view; }
    QLabel *label(const QString &objectName) const;
    // The status picture's name ("tick-icon" or "cross-icon") of that image view.
    QString iconName(const QString &objectName) const;

    void populate(const WordpressSimDataSummary &summary);
    // The fetch's state under the information text ("Fetching Data : …",
    // "Data Loaded : …"); an empty text hides it.
    void setLoadingText(const QString &text);
    QPushButton *refreshButton() const { return m_refresh; }

    // The content size: the view's width, `height` high.
    void setContentHeight(int height);
    // Opens below `anchor`, centred on it.
    void showBelow(QWidget *anchor);

Q_SIGNALS:
    // The Refresh button: load the site's data again.
    void refreshRequested();

protected:
    // A click on the button that opened it only closes it (no reopening).
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *addLabel(const QString &objectName, int y);
    QLabel *addIcon(const QString &objectName, int y);
    void setIcon(QLabel *icon, const QString &name);

    QWidget *m_view = nullptr;
    QHash<QString, QLabel *> m_labels;
    QPointer<QWidget> m_anchor;
    QPushButton *m_refresh = nullptr;
};

} // namespace zunds
