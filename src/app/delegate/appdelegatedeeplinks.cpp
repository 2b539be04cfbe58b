// The delegate's part of the program's links: what the link router may ask
// of the delegate before a document window adds its own answers.
#include "app/delegate/appdelegate.h"

#include "app/delegate/deeplinkrouter.h"
#include "app/delegate/delegatewindows.h"

namespace zunds {

void AppDelegate::setUpDeepLinkHost()
{
    DeepLinkRouter::Host &host = m_deepLinks->host;
    host.startWindowCreated = [this] { return m_startWindowCreated; };
    host.docWindowIsOpen = [] { return false; };
    host.bringToFront = [this] { activate(); };
    host.alert = [this](const QString &title, const QString &message) { basicAlert(title, message); };
    host.question = [this](const QString &message, const QString &title, const QString &first,
                           const QString &second) { return callBackAlert(message, title, first, second); };
}

} // namespace zunds
