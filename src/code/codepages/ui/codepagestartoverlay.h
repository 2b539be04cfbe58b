#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zunds {

class appHoverBtn;

// The small bar in the middle of the canvas area while a code page has no
// elements yet: open the page's code, or insert a first element.
class codePageStartOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit codePageStartOverlay(QWidget *parent = nullptr);

    // Two buttons of 44 x 44, 8 apart, 10 from the edges: 116 x 64.
    static QSize barSize(int buttons = 2);

    appHoverBtn *editCode() const { return m_editCode; }
    appHoverBtn *insertElement() const { return m_insertElement; }

    // What the buttons do; the insert gets the button's place in the bar's parent.
    std::function<void()> openCodeEditor;
    std::function<void(const QRect &buttonInParent)> insertAction;

    // Keeps the bar centred on its parent.
    void centreOnParent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildView();

    appHoverBtn *m_editCode = nullptr;
    appHoverBtn *m_insertElement = nullptr;
};

} // namespace zunds
