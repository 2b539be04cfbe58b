#pragma once

#include "app/shell/eventrouting.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class QMouseEvent;
class QWidget;

namespace zunds {

class ZundsDocument;

// Looks at every mouse-down in the document window before it is delivered
// (switching the project in multi-view mode, closing pop-ups, ending modes)
// and tells the canvas about modifier keys. Each event is still delivered
// once, by Qt's own dispatch.
class DocumentEventRouter : public QObject
{
    Q_OBJECT
public:
    DocumentEventRouter(QWidget *documentWindow, ZundsDocument *document, QObject *parent = nullptr);
    ~DocumentEventRouter() override;

    // Facts that belong to subsystems not in this window yet (class
    // auto-complete, breakpoint options, multi-view mode, dictation).
    std::function<void(QWidget *hit, MouseDownFacts &facts)> completeFacts;
    // Runs the parts of a routed mouse-down that belong to those subsystems.
    std::function<void(const MouseDownActions &actions)> performActions;

    // A drag entered the document window or one of its views (the canvas
    // too); the window itself never takes the drop.
    std::function<void(bool carriesUrls)> dragEntered;

    // The facts of a mouse-down on `hit` (exposed for tests).
    MouseDownFacts factsFor(QWidget *hit, const QMouseEvent &event) const;
    int routedMouseDowns() const { return m_routed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void routeMouseDown(QWidget *hit, const QMouseEvent &event);
    void modifiersChanged(Qt::KeyboardModifiers modifiers);

    QPointer<QWidget> m_window;
    ZundsDocument *m_document;
    quint64 m_lastTimestamp = 0;
    int m_lastType = 0;
    QPointF m_lastPosition;
    int m_lastDetail = 0;
    Qt::KeyboardModifiers m_lastModifiers;
    int m_routed = 0;
};

} // namespace zunds
