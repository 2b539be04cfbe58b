#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;

namespace zunds {

class WordpressDataPopover;
class mainAppWindow;

// The WordPress data button of the toolbar group (shown only while the
// active project's CMS is WordPress) and its popover of the live data the
// canvas simulation uses.
class WordpressDataControls : public QObject
{
    Q_OBJECT
public:
    explicit WordpressDataControls(mainAppWindow &window);

    QPushButton *wordpressDataBtn = nullptr;
    QPointer<WordpressDataPopover> wordpressDataPopover;

    void toggleWordpressDataPopover();
    // While the popover shows: its view's width, 290 high with live data, else 70.
    void setWordpressDataPopoverHeight();
    // Fills the popover from CMS output's lists and the site's address.
    void populateWordpressSimDataUI();
    // Shows the button only for a WordPress project, then places the toolbar group.
    void refreshWordpressDataBtn();

private:
    mainAppWindow &m_window;
};

void wireWordpressData(mainAppWindow &window);
WordpressDataControls *wordpressDataControls(mainAppWindow &window);

} // namespace zunds
