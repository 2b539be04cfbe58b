#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace zunds {

class bubbleView;

// One row of the assistant's chat: the time above a bubble with the message.
// Messages are shown as plain text: an answer from the chat service is never
// read as markup.
class chatCell : public QWidget
{
    Q_OBJECT
public:
    explicit chatCell(QWidget *parent = nullptr);

    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *messageLabel() const { return m_messageLabel; }
    QToolButton *btnCopy() const { return m_btnCopy; }
    bubbleView *bubble() const { return m_bubble; }

    void setEntry(const QString &time, const QString &message, bool isOutgoing, bool showCopy);
    // Places the bubble for the table's width: outgoing ones keep the left
    // edge, answers stand against the right edge.
    void layoutRow(int tableWidth, int bubbleWidth, int rowHeight);
    // The bubble slides in from its own side.
    void slideIn();
    bool isOutgoing() const;

Q_SIGNALS:
    void copyRequested();

private:
    QWidget *m_row = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QToolButton *m_btnCopy = nullptr;
    bubbleView *m_bubble = nullptr;
    int m_bubbleX = 0;
};

} // namespace zunds
