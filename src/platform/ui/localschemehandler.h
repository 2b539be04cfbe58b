#pragma once

#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;
class QWebEngineUrlRequestJob;

namespace zunds {

class LocalFileRoots;

// Serves "zunds://local/<root>/<path>" to the program's own pages from the
// folders LocalFileRoots allows; anything else is refused. Pages that need
// local files (font previews, the font menu) load through it instead of
// file://, so the rest of the support folder stays out of their reach.
class LocalSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Must run before the QApplication exists.
    static void registerScheme();
    // Installs the program's one handler on the profile (once per profile).
    static void installOn(QWebEngineProfile *profile);

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};

// Answers a GET for "zunds://local/<root>/<path>" with the file `roots`
// allows, or refuses it (other methods, unknown roots, paths that leave them,
// missing files).
void answerLocalFileRequest(QWebEngineUrlRequestJob *job, const LocalFileRoots &roots);

// LocalSchemeHandler::registerScheme() for callers that see no web-engine
// headers (the test programs' shared main).
void registerLocalUrlScheme();

} // namespace zunds
