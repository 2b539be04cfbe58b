#pragma once

#include <QButtonGroup>
#include <QPointer>
#include <QPushButton>

#include <functional>

class QListWidget;

namespace zunds {

// The chooser field of the active breakpoint: the breakpoint's icon, its
// title centred after it between two hairline separators; a click drops
// down the list of the four breakpoints; picking one switches the canvas and
// the class system through the handler.
class BreakpointSelector : public QPushButton
{
    Q_OBJECT
public:
    explicit BreakpointSelector(QWidget *parent = nullptr);

    void setHandler(std::function<void(int breakpoint)> handler) { m_handler = std::move(handler); }
    // Shows a breakpoint's title (the document keeps it in sync).
    void setBreakpoint(int breakpoint);
    void setStringValue(const QString &text);
    int iconX() const { return m_iconX; }
    // Where the icon and the title are drawn.
    QRect iconRect() const { return QRect(m_iconX, 3, 22, 22); }
    QRect textRect() const;
    QListWidget *optionsList() const { return m_list; }
    bool optionsShown() const;
    void toggleOptions();
    void selectBreakPoint(int row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setRowThemes();

    QListWidget *m_list = nullptr;
    QWidget *m_popup = nullptr;
    int m_iconX = 14;
    int m_row = 0;
    std::function<void(int)> m_handler;
};

// The rounded background behind the breakpoint controls: a white (or, in the
// dark theme, faint white) rounded rectangle with a light border and a thin
// inner highlight along its top. Children are laid out inside a 1-point
// margin.
class BreakpointControlView : public QWidget
{
    Q_OBJECT
public:
    explicit BreakpointControlView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A segmented row whose segments all get the same width.
class BreakpointSegControl : public QWidget
{
    Q_OBJECT
public:
    explicit BreakpointSegControl(const QStringList &titles, QWidget *parent = nullptr);
    QButtonGroup *group() const { return m_group; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QButtonGroup *m_group = nullptr;
};

} // namespace zunds
