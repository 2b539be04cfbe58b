#pragma once

#include <QString>

namespace zunds {

// Local desktop notifications ("Copied to clipboard" and the like).
class SystemNotifier
{
public:
    virtual ~SystemNotifier() = default;
    // Shows a notification titled "Zunds" with the text; silently does nothing
    // where the desktop offers no notification service.
    virtual void requestSystemNotification(const QString &message) = 0;
};

// The freedesktop notification service on the session bus. The call is sent
// without waiting for the answer, so a slow service never blocks the caller.
class FreedesktopNotifier : public SystemNotifier
{
public:
    void requestSystemNotification(const QString &message) override;
    // Whether a notification service currently runs on the session bus.
    static bool serviceAvailable();
};

} // namespace zunds
