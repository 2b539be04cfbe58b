#pragma once

#include "fonts/fontfetcher.h"
#include "support/loopbackhttps.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <functional>

namespace zunds::test {

// Runs the event loop until `done` holds (or a generous time is up).
inline bool spinUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// Font services that all live on one loopback server, trusted through the test-only setting.
inline FontServices loopbackServices(const LoopbackHttps &server)
{
    FontServices s;
    s.googleCSS = server.origin();
    s.googleFontFiles = {server.origin()};
    s.typekit = server.origin();
    s.downloadService = server.origin();
    s.developerAPI = server.origin();
    s.trustedCertificateFile = server.certificateFile();
    return s;
}

// One fetch, waited for.
inline FontFetcher::Result fetchNow(FontFetcher &fetcher, const QString &url,
                                    FontFetcher::Kind kind = FontFetcher::Kind::Text)
{
    std::optional<FontFetcher::Result> result;
    fetcher.get(QUrl(url), kind, [&](const FontFetcher::Result &r) { result = r; });
    spinUntil([&] { return result.has_value(); });
    return result.value_or(FontFetcher::Result{});
}

} // namespace zunds::test
