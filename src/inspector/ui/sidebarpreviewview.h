#pragma once

#include <QStringList>
#include <QUrl>
#include <QVariant>
#include "controls/ui/dropwebview.h"

namespace zunds {

class ScriptMessageBridge;

// A small preview web view of the sidebar (the icon preview and the three
// video previews). Its page comes through the program's own URL scheme and
// may not navigate anywhere else; file URLs are closed to it; of its script
// messages only the names it was given arrive. The page loads the first time
// it is shown or sent a script; scripts sent earlier wait for it.
class SidebarPreviewView : public dropWebView
{
    Q_OBJECT
public:
    SidebarPreviewView(const QString &page, const QStringList &messageNames, const QString &vidType = QString(),
                       QWidget *parent = nullptr);

    QString vidType() const { return m_vidType; }
    QUrl pageUrl() const;
    bool pageLoaded() const { return m_loaded; }
    void ensureLoaded();
    // Runs a script once the page is there; nothing comes back.
    void executeJS(const QString &script);

    // Whether this view's page may go to `url` (only our scheme in the main
    // frame; embedded frames also about:blank and about:srcdoc).
    static bool allowsNavigation(const QUrl &url, bool isMainFrame);

Q_SIGNALS:
    void pageReady();
    void messageReceived(const QString &name, const QVariant &body);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_page;
    QStringList m_messageNames;
    QString m_vidType;
    QStringList m_waiting;
    bool m_loading = false;
    bool m_loaded = false;
};

} // namespace zunds
