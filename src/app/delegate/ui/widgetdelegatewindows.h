#pragma once

#include "app/delegate/delegatewindows.h"

#include <QPointer>

namespace zunds {

class AppDelegate;
class NotificationFeed;
class PrefsWindow;
class SetupWindow;
class SoftwareUpdater;
class SoftwareUpdateWindow;
class StartWindow;
class TermsWindow;

// The delegate's windows as widgets. Each is made on first use and kept.
class WidgetDelegateWindows : public DelegateWindows
{
public:
    explicit WidgetDelegateWindows(AppDelegate &delegate);
    ~WidgetDelegateWindows() override;

    bool termsWindowExists() const override { return !m_terms.isNull(); }
    void showTermsWindow() override;
    void openSetUpWindow() override;
    void openStartWindow() override;
    void closeStartWindow() override;
    bool bringToFront() override;

    TermsWindow *termsWindow() const;
    SetupWindow *setupWindow() const;
    StartWindow *startWindow() const;
    PrefsWindow *prefsWindow() const;
    // The feed whose notices the start window's card shows.
    void setNotificationFeed(NotificationFeed *feed);
    // The update check the start window asks when it is made, and that its
    // update button runs again with the update window.
    void setSoftwareUpdater(SoftwareUpdater *updater);
    SoftwareUpdateWindow *softwareUpdateWindow() const;
    // Shows the preferences window, made on first use.
    void openPrefsWindow();

private:
    AppDelegate &m_delegate;
    QPointer<TermsWindow> m_terms;
    QPointer<SetupWindow> m_setup;
    QPointer<StartWindow> m_start;
    QPointer<PrefsWindow> m_prefs;
    QMetaObject::Connection m_prefsConnection;
    QPointer<NotificationFeed> m_feed;
    QPointer<SoftwareUpdater> m_updater;
    QPointer<SoftwareUpdateWindow> m_updateWindow;
};

} // namespace zunds
