#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QPushButton;

namespace zunds {

class WordpressDataPopover;
class WordpressLiveLoader;
struct WordpressLiveData;
class mainAppWindow;
class WordpressDataLoadingView;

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
    // The window's overlay while the site's data loads.
    QPointer<WordpressDataLoadingView> dataLoadingView;

    void toggleWordpressDataPopover();
    // While the popover shows: its view's width, 290 high with live data, else 70.
    void setWordpressDataPopoverHeight();
    // Fills the popover from CMS output's lists and the site's address.
    void populateWordpressSimDataUI();
    // Shows the button only for a WordPress project, then places the toolbar group.
    void refreshWordpressDataBtn();

    // --- live data of the active project's site ---
    WordpressLiveLoader *loader() const { return m_loader; }
    const WordpressLiveData &liveData() const;
    // Starts a fetch; says why when the web address cannot be used.
    void getWordpressSiteData();
    // The popover's Refresh: as above, and says so when there is no address.
    void refreshWordpressSiteData();
    // The questions before a fetch: a new project, a changed address, a
    // project read from disk.
    void loadWordpressDataAlert();
    void refreshWordpressDataAlert();
    // Offers to add the pages a WordPress theme needs.
    void generateRequiredWordpressThemePages();

private:
    void askBeforeFirstFetch();
    // The two-button question; "Yes" fetches.
    void askThenFetch(const QString &message, const QString &title);
    void alert(const QString &message);

    mainAppWindow &m_window;
    WordpressLiveLoader *m_loader = nullptr;
    QSet<QString> m_asked; // projects asked about on reading
};

void wireWordpressData(mainAppWindow &window);
WordpressDataControls *wordpressDataControls(mainAppWindow &window);

} // namespace zunds
