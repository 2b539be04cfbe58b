/*
 * Registers the local scheme with the web engine, attaches one shared handler to the profiles, and
 * answers a request with an open file or a failure. Registration has to come before a profile is
 * set up. A request passes the method check, then path resolution, then the opening of the file,
 * and fails at the first of these it doesn't meet.
 */
#include "platform/ui/localschemehandler.h"

#include "platform/localfileroots.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

Q_LOGGING_CATEGORY(lcLocalScheme, "zunds.platform.scheme", QtInfoMsg)

namespace zunds {

void LocalSchemeHandler::registerScheme()
{
    const QByteArray name = LocalFileRoots::kScheme.toLatin1();
    // An unregistered name gives back a scheme with an empty name, so a match means an earlier
    // call has done the work.
    if (QWebEngineUrlScheme::schemeByName(name).name() == name)
        return;
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void registerLocalUrlScheme()
{
    LocalSchemeHandler::registerScheme();
}

void LocalSchemeHandler::installOn(QWebEngineProfile *profile)
{
    const QByteArray name = LocalFileRoots::kScheme.toLatin1();
    if (!profile || profile->urlSchemeHandler(name))
        return;
    // Shared by the profiles and without a parent, so the end of one profile can't delete it under
    // another.
    static LocalSchemeHandler *handler = new LocalSchemeHandler();
    profile->installUrlSchemeHandler(name, handler);
}

void LocalSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    answerLocalFileRequest(job, LocalFileRoots::instance());
}

void answerLocalFileRequest(QWebEngineUrlRequestJob *job, const LocalFileRoots &roots)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const LocalFileRoots::Resolution resolved = roots.resolve(job->requestUrl());
    if (resolved.path.isEmpty()) {
        qCInfo(lcLocalScheme).noquote() << "refused" << job->requestUrl().toString(QUrl::RemoveQuery) << "-"
                                        << resolved.error;
        job->fail(resolved.missing ? QWebEngineUrlRequestJob::UrlNotFound
                                   : QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The job owns the file, because the engine reads it after this function has returned.
    auto *file = new QFile(resolved.path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    static const QMimeDatabase types;
    job->reply(types.mimeTypeForFile(resolved.path, QMimeDatabase::MatchExtension).name().toUtf8(), file);
}

} // namespace zunds
