#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace zunds {

// One row of the assistant's chat.
struct ChatEntry
{
    QString message;
    QString timestamp; // local time, "HH:mm"
    bool isOutgoing = false;
    bool processedLocal = true; // from the program or the on-device model, not the chat service
};

// How the chat's texts measure: the width of a message on one line in the
// bubble's font, and the height of a message laid out at a width in the
// row's font.
struct ChatMeasures
{
    std::function<double(const QString &text)> singleLineWidth;
    std::function<double(const QString &text, double width)> textHeight;
};

// A bubble is as wide as its text on one line plus 20, at most half the table.
double chatBubbleWidth(double singleLineWidth, double tableWidth);
// A row is its text's height (to the next whole point) plus 52, at least 64.
int chatRowHeight(double textHeight);
// The width a row's text is laid out at: half the table less 20.
double chatTextWidth(double tableWidth);

// The chat's entries with their measures. Nothing is saved: the chat grows
// while the program runs. Row heights are kept for the table width they were
// measured at, so a new entry measures only itself.
class ChatLog
{
public:
    explicit ChatLog(ChatMeasures measures = {});
    void setMeasures(ChatMeasures measures);

    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const ChatEntry &entry(int row) const { return m_entries.at(row); }
    const QList<ChatEntry> &entries() const { return m_entries; }
    // Answers the new row.
    int append(ChatEntry entry);
    void clear();

    int rowHeight(int row, double tableWidth) const;
    double bubbleWidth(int row, double tableWidth) const;
    // The time for what the user sent; the time and "Local" or "ChatGPT" for answers.
    QString timeLabel(int row) const;

private:
    ChatMeasures m_measures;
    QList<ChatEntry> m_entries;
    mutable QList<double> m_lineWidths; // -1: not measured yet
    mutable QList<int> m_heights;       // 0: not measured at m_heightsWidth
    mutable double m_heightsWidth = -1;
};

} // namespace zunds
