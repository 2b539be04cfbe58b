#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <QUndoStack>

class QLineEdit;

namespace zunds {

class appLabel;

// A bar of equal-width segments (the inspector's icon segment bars). A click
// selects a segment and emits `activated`; a horizontal swipe steps to the
// neighbouring segment; each click is undoable when an undo stack is known
// (set one, or give the window a "undoStack" property); the label beside the
// control lights up while a segment other than the first is selected.
class appSegmentedControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString undoActionTitle MEMBER undoActionTitle)
    Q_PROPERTY(QString feskAttr MEMBER feskAttr)
    Q_PROPERTY(QString feskFunction MEMBER feskFunction)
    Q_PROPERTY(QString functionName MEMBER functionName)
    Q_PROPERTY(QString itemClassName MEMBER itemClassName)
    Q_PROPERTY(QString preventSwipeEvent MEMBER preventSwipeEvent)
    Q_PROPERTY(int selectedTag READ selectedTag)
public:
    enum class Style
    {
        Inspector,
        Swipe,
        Plain
    };
    explicit appSegmentedControl(QWidget *parent = nullptr, Style style = Style::Inspector);

    QString undoActionTitle, feskAttr, feskFunction, functionName, itemClassName, preventSwipeEvent;
    QString segVal[8];

    // Segments.
    void setSegmentCount(int count);
    int segmentCount() const { return int(m_segments.size()); }
    void setLabel(int segment, const QString &label);
    void setTag(int segment, int tag);
    int tagForSegment(int segment) const;
    void setEnabledSegment(int segment, bool enabled);
    bool isEnabledSegment(int segment) const;
    void setSegmentToolTip(int segment, const QString &tip);

    // Per-segment icon names (segment 0 is "icon_1") and class names
    // (read back by the key "class_<tag>"); images are "<name>-hvr" while
    // the segment is selected and inverted in the light theme (`invertSelected`).
    void setIconNames(const QStringList &names)
    {
        m_iconNames = names;
        update();
    }
    void setClassName(int index, const QString &name);
    QString className(int index) const;
    void setInvertSelectedInLightTheme(bool invert) { m_invertSelected = invert; }
    QImage segmentImage(int segment) const;

    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int index);
    // Selects every segment with the tag in turn (the last one wins); true
    // in every case.
    bool selectSegmentWithTag(int tag);
    int selectedTag() const { return tagForSegment(m_selected); }

    void setControlLabel(appLabel *label);
    void setInputField(QLineEdit *field, int segment);
    void setUndoStack(QUndoStack *stack) { m_undo = stack; }
    // The width each segment gets.
    int segmentWidth() const;

    // What a click does: undo registration, selection, action, label.
    void clickSegment(int index);
    // One horizontal scroll step (delta as the wheel reports it).
    void swipe(double deltaX, bool gestureBegan = true);
    // Selects `index` and sends the action (the undo and redo target).
    void undoSegSelect(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where segment `segment` is drawn, and the part of it its title may use.
    QRect segmentRect(int segment) const;
    QRect segmentTextRect(int segment) const;
    QString label(int segment) const;

Q_SIGNALS:
    void activated(int segment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Segment
    {
        QString label;
        int tag = 0;
        bool enabled = true;
        QString toolTip;
    };
    void updateLabel();
    void layoutInputField();
    int segmentAt(const QPoint &pos) const;
    int segmentNeed(int segment) const;
    QList<int> segmentWidths() const;

    Style m_style;
    QList<Segment> m_segments;
    QStringList m_iconNames;
    QStringList m_classNames;
    bool m_invertSelected = true;
    int m_selected = -1;
    QPointer<appLabel> m_controlLabel;
    QPointer<QLineEdit> m_inputField;
    int m_inputFieldSeg = 0;
    QPointer<QUndoStack> m_undo;
    bool m_undoLookedUp = false;
};

// The plain variants: a swipe control that steps on every scroll event, and
// one that only lays out equal widths.
class swipeSegControl : public appSegmentedControl
{
    Q_OBJECT
public:
    explicit swipeSegControl(QWidget *parent = nullptr) : appSegmentedControl(parent, Style::Swipe) {}
};

class appSegmetedControlStyle : public appSegmentedControl
{
    Q_OBJECT
public:
    explicit appSegmetedControlStyle(QWidget *parent = nullptr) : appSegmentedControl(parent, Style::Plain) {}
};

} // namespace zunds
