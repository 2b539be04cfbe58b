#pragma once

#include <QFrame>
#include <QPointer>

class QListWidget;

namespace zunds {

class ClassAutoComplete;

// The class field's suggestion list, shown under the field while it has the
// keyboard focus. It never takes the focus itself: typing goes on in the
// field, the arrow keys move the highlight, a click picks a suggestion.
class ClassAutoCompleteList : public QFrame
{
    Q_OBJECT
public:
    // `anchor` is the field the list hangs under; the list is a child of `host`.
    ClassAutoCompleteList(ClassAutoComplete &model, QWidget *anchor, QWidget *host);

    QListWidget *table() const { return m_table; }
    // The box around the field: the list takes its x and width and hangs
    // below it. Without one the list lines up with the field itself.
    void setFrameAnchor(QWidget *frame);
    // Shows the list when there is something to offer and the field is being edited.
    void reposition();

Q_SIGNALS:
    // A suggestion was picked with the mouse.
    void chosen(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    ClassAutoComplete &m_model;
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_frame;
    QListWidget *m_table = nullptr;
};

} // namespace zunds
