/*
 * Keeps the chat's entries and works out row heights and bubble widths for the table that shows
 * them. m_entries, m_lineWidths and m_heights run in parallel by row, so append() and clear()
 * change all three. A text is measured when first asked for and then cached; line widths survive a
 * change of table width, heights do not.
 */
#include "ai/assistant/chatlog.h"

#include <cmath>

namespace zunds {

double chatBubbleWidth(double singleLineWidth, double tableWidth)
{
    return std::min(singleLineWidth + 20, tableWidth / 2);
}

int chatRowHeight(double textHeight)
{
    // A text height of 40.5 gives 41 + 52 = 93, and up to 12 the row stays at 64. A result is thus
    // not 0, which rowHeight() needs as its "not measured" mark.
    return std::max(64, int(std::ceil(textHeight)) + 52);
}

double chatTextWidth(double tableWidth)
{
    return tableWidth / 2 - 20;
}

ChatLog::ChatLog(ChatMeasures measures) : m_measures(std::move(measures)) {}

void ChatLog::setMeasures(ChatMeasures measures)
{
    m_measures = std::move(measures);
    m_lineWidths.fill(-1);
    // Makes the next rowHeight() see a different width and drop the stored heights.
    m_heightsWidth = -1;
}

int ChatLog::append(ChatEntry entry)
{
    m_entries.append(std::move(entry));
    m_lineWidths.append(-1);
    m_heights.append(0);
    return int(m_entries.size()) - 1;
}

void ChatLog::clear()
{
    m_entries.clear();
    m_lineWidths.clear();
    m_heights.clear();
}

int ChatLog::rowHeight(int row, double tableWidth) const
{
    if (row < 0 || row >= size())
        return chatRowHeight(0);
    if (tableWidth != m_heightsWidth) {
        m_heights.fill(0);
        m_heightsWidth = tableWidth;
    }
    int &height = m_heights[row];
    if (height == 0) {
        const double text = m_measures.textHeight
                                ? m_measures.textHeight(m_entries.at(row).message, chatTextWidth(tableWidth))
                                : 0;
        height = chatRowHeight(text);
    }
    return height;
}

double ChatLog::bubbleWidth(int row, double tableWidth) const
{
    if (row < 0 || row >= size())
        return 0;
    double &line = m_lineWidths[row];
    if (line < 0)
        line = m_measures.singleLineWidth ? m_measures.singleLineWidth(m_entries.at(row).message) : 0;
    return chatBubbleWidth(line, tableWidth);
}

// `row` must exist: there is no fallback here as in the two size queries.
QString ChatLog::timeLabel(int row) const
{
    const ChatEntry &e = m_entries.at(row);
    if (e.isOutgoing)
        return e.timestamp;
    return QStringLiteral("%1 - %2").arg(e.timestamp, e.processedLocal ? QStringLiteral("Local") : QStringLiteral("ChatGPT"));
}

} // namespace zunds
