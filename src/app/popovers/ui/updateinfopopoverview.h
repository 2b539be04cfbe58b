#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QWebEngineView;

namespace zunds {

// The release notes of a component update, in a small popover next to the
// update's information button. The notes come from a remote feed: they are
// reduced to plain text formatting before they reach the page, the page may
// not navigate anywhere or read local files, and nothing in the notes runs.
// The light or dark look is fixed when the popover is made.
class updateInfoPopoverView : public QWidget
{
    Q_OBJECT
public:
    explicit updateInfoPopoverView(bool darkInterface, QWidget *parent = nullptr);
    ~updateInfoPopoverView() override;

    // The notes (HTML); set before the popover is shown.
    QString updateInfo() const { return m_updateInfo; }
    void setUpdateInfo(const QString &notes) { m_updateInfo = notes; }

    // Loads the notes page (done once, when first shown).
    void setupWebView();
    // Puts the notes into the page.
    void populateUpdateInfo();
    // Runs a script in the page without waiting for a result.
    void executeJS(const QString &script);

    QWebEngineView *webView() const { return m_webView; }
    bool darkInterface() const { return m_dark; }
    // The shipped notes page with its script put inline under a fresh nonce;
    // nothing when the page or its script is missing.
    static std::optional<QString> pageHTML();

Q_SIGNALS:
    // The notes are in the page.
    void populated();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void pageLoaded(bool ok);

    QWebEngineView *m_webView = nullptr;
    QString m_updateInfo;
    bool m_dark = true;
    bool m_loading = false;
};

// Shows a popover with the notes beside `anchor`, below it where the screen
// has room, else above. It closes when the user clicks elsewhere and deletes
// itself then.
updateInfoPopoverView *showUpdateInfoPopover(QWidget *anchor, const QString &notes, bool darkInterface);

} // namespace zunds
