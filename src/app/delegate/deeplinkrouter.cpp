/*
 * Takes links handed to the program, checks them and turns them into actions. handleURLEvent parks
 * a link while the start window is not up and otherwise passes it to processDeepLink, which picks
 * the handler by scheme; an action link is then sent to install, add or open by the host part of
 * its address. Results reach the rest of the program through the callbacks in host, the component
 * and class hooks and the tool window openers. Installing a package or adding a class waits for
 * the user's consent. One package bundle downloads at a time, tracked by m_download.
 */
#include "app/delegate/deeplinkrouter.h"

#include "app/delegate/deeplinks.h"
#include "app/document/hypemirror.h"
#include "app/shell/toolwindowopeners.h"
#include "classes/classsystemhooks.h"
#include "components/componenthooks.h"
#include "components/packages/extensioninstaller.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrlQuery>

namespace zunds {

Q_LOGGING_CATEGORY(lcDeepLinks, "zunds.deeplinks")

namespace {

// A name ending in .zexpac does not end in .zex, so install() can never see a file as both kinds.
const QString kPackageSuffix = QStringLiteral(".zex");
const QString kBundleSuffix = QStringLiteral(".zexpac");

// What the user sees of an address before agreeing to fetch it.
QString hostOf(const QUrl &url)
{
    return url.host(QUrl::FullyDecoded);
}

} // namespace

DeepLinkRouter::DeepLinkRouter(QObject *parent) : QObject(parent)
{
}

DeepLinkRouter::~DeepLinkRouter() = default;

void DeepLinkRouter::handleURLEvent(const QString &text)
{
    if (text.isEmpty())
        return;
    QString reason;
    const auto url = acceptDeepLink(text, &reason);
    if (!url) {
        qCWarning(lcDeepLinks).noquote() << "Refused a link:" << reason;
        return;
    }
    // With no callback set, the start window counts as up and the link runs at once.
    if (host.startWindowCreated && !host.startWindowCreated()) {
        // One slot: a later link replaces an earlier one.
        m_pending = *url;
        qCInfo(lcDeepLinks) << "Link parked until the start window is up";
        return;
    }
    processDeepLink(*url);
}

void DeepLinkRouter::checkForPendingDeepLink()
{
    if (m_pending.isEmpty())
        return;
    // The slot is emptied before the link runs, because running it can call out to the host and
    // its dialogs. A second call in the meantime then finds nothing to replay, and a link parked
    // meanwhile is not wiped afterwards.
    const QUrl url = m_pending;
    m_pending.clear();
    processDeepLink(url);
}

void DeepLinkRouter::processDeepLink(const QUrl &url)
{
    if (!url.isValid())
        return;
    // A link with any other scheme falls through without effect.
    const QString scheme = url.scheme().toLower();
    if (scheme == kZundsActionScheme)
        handleZundsActionURL(url);
    else if (scheme == kHypePreviewScheme)
        handleHypePreviewURL(url);
}

void DeepLinkRouter::handleZundsActionURL(const QUrl &url)
{
    // Magic links from the canvas arrive here without handleURLEvent's check.
    QString reason;
    const auto checked = acceptDeepLink(url.toString(QUrl::FullyEncoded), &reason);
    // acceptDeepLink also lets the preview scheme through, so the action scheme needs its own test
    // here. In that case reason is still empty, hence the fixed text in the log.
    if (!checked || checked->scheme().toLower() != kZundsActionScheme) {
        qCWarning(lcDeepLinks).noquote() << "Refused a link:"
                                         << (checked ? QStringLiteral("not an action link") : reason);
        return;
    }
    const QString action = checked->host().toLower();
    const QVariantMap query = deepLinkQueryItems(*checked);
    qCInfo(lcDeepLinks).noquote() << "Link action" << action.left(40);
    if (action == QLatin1String("install"))
        install(query);
    else if (action == QLatin1String("add"))
        add(checked->path().toLower(), query);
    else if (action == QLatin1String("open"))
        open(query);
    // Reached for an unknown verb too, as the chain above has no final else; only a refused link
    // returns earlier.
    if (host.bringToFront)
        host.bringToFront();
}

void DeepLinkRouter::install(const QVariantMap &query)
{
    const QString address = query.value(QStringLiteral("url")).toString();
    // The suffix test is on the text as given, case and all.
    const bool package = address.endsWith(kPackageSuffix);
    // The suffix must close the whole address, so "pack.zex?v=2" counts as neither kind. A missing
    // url item gives an empty text and ends in the same alert.
    const bool bundle = address.endsWith(kBundleSuffix);
    const QUrl url(address, QUrl::StrictMode);
    if (!package && !bundle) {
        alert(tr("Unsupported File"), tr("Zunds couldn't install this file."));
        return;
    }
    const QString fileName = plainPackageFileName(url);
    // QUrl keeps schemes in lower case, so the plain comparison also accepts an address typed with
    // HTTPS. The file name has to be usable as well, because both the question and the bundle
    // download are given it.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || fileName.isEmpty()) {
        qCWarning(lcDeepLinks) << "Refused an install link: only plain https file addresses are downloaded";
        alert(tr("Unsupported File"), tr("Zunds couldn't install this file."));
        return;
    }
    // Tested before the question, so the user is not asked to agree to something that cannot be
    // done.
    if (!NeighbourHook<ComponentHooks>::installed()) {
        alert(QStringLiteral("Zunds"), tr("Installing extensions is not available in this version of Zunds."));
        return;
    }
    // The installer's one question, naming the file and the host it comes from.
    const InstallQuestion question = installQuestion(package ? tr("extension") : tr("extension pack"),
                                                     QFileInfo(fileName).completeBaseName(), hostOf(url));
    // Without a question callback the answer is no, and nothing is installed.
    const bool agreed = host.question && host.question(question.message, question.title, question.installButton,
                                                       question.cancelButton);
    // For a single package the component hook gets the address itself, so m_download plays no part
    // and a running bundle does not hold it up.
    if (package) {
        if (agreed && !componentHooks().downloadExtensionUpdate(url.toString(QUrl::FullyEncoded)))
            qCInfo(lcDeepLinks) << "The extension was not installed";
        return;
    }
    if (!agreed)
        return;
    // The pointer is a QPointer: it reads as null after the finished handler clears it and also if
    // the download object is destroyed some other way.
    if (m_download) {
        qCInfo(lcDeepLinks) << "A package bundle is still downloading; the new one waits for another try";
        return;
    }
    downloadPackageBundle(url, fileName);
}

void DeepLinkRouter::downloadPackageBundle(const QUrl &address, const QString &fileName)
{
    // The router is the parent, so a download still running is destroyed along with it.
    auto *download = new PackageDownload(address, fileName, this);
    download->setLimits(m_limits);
    download->setSslConfiguration(m_ssl);
    m_download = download;
    // Connected before start(), so that a failure reported straight away still reaches the
    // handler.
    connect(download, &PackageDownload::finished, this, [this, download](bool ok, const QString &error) {
        bool installed = false;
        // The name is checked again: only a package bundle goes to its installer.
        if (ok && download->filePath().endsWith(kBundleSuffix))
            installed = componentHooks().quickInstallPac(download->filePath());
        else if (!ok)
            qCInfo(lcDeepLinks).noquote() << "Package bundle download failed:" << error;
        // The private folder and the file in it go with the download. It is
        // over now, not only once the object is gone: a link handled before
        // the deferred delete runs must not be turned away as still running.
        if (m_download == download)
            m_download.clear();
        // The object is still emitting its signal here, so deleting it directly would pull it away
        // under its own call.
        download->deleteLater();
        // Sent last, when downloadRunning() is already false unless a newer download has begun, so
        // a listener can begin the next install from its slot.
        Q_EMIT packageBundleFinished(installed);
    });
    download->start();
}

void DeepLinkRouter::add(const QString &path, const QVariantMap &query)
{
    if (!docWindowIsOpen()) {
        alert(tr("No Project Open"), tr("Open a Zunds project to add this item."));
        return;
    }
    QString error;
    // Decoded before the path is looked at, so a bad payload is refused with a warning whatever
    // the link wanted to add.
    const auto payload = decodeDeepLinkDataPayload(query.value(QStringLiteral("data")).toString(), &error);
    if (!payload) {
        qCWarning(lcDeepLinks).noquote() << "Refused a link's data:" << error;
        return;
    }
    if (path == QLatin1String("/class")) {
        QString reason;
        if (!isClassLibraryRecord(*payload, &reason)) {
            qCWarning(lcDeepLinks).noquote() << "Refused a magic class:" << reason;
            return;
        }
        // A link comes from outside: the user sees what it adds before anything changes.
        const QString name = payload->value(QStringLiteral("name")).toString();
        // The class is shown with one leading dot whichever way it was stored: "card" and ".card"
        // both read as ".card".
        if (!ask(tr("A Magic Class Link wants to add the class (%1) to this project. Would you like to add it?")
                     .arg(name.startsWith(QLatin1Char('.')) ? name : QLatin1Char('.') + name),
                 tr("Add Magic Class")))
            return;
        if (!classSystemHooks().addNewLibraryClassToDocument(*payload, tr("A Magic Class was added to this project."),
                                                             true, QStringLiteral("magic_insert")))
            alert(QStringLiteral("Zunds"), tr("Adding magic classes is not available in this version of Zunds."));
    } else if (path == QLatin1String("/interaction")) {
        qCInfo(lcDeepLinks) << "Add Custom Interaction";
    }
}

void DeepLinkRouter::open(const QVariantMap &query)
{
    const DeepLinkPanel *panel = deepLinkPanel(query.value(QStringLiteral("panel")).toString());
    // An unknown panel is treated like one that needs a project: without an open project the user
    // gets the alert, with one the link is silently dropped. A panel that needs no project, such
    // as font_manager, gets past this test either way.
    if ((!panel || panel->needsProject) && !docWindowIsOpen()) {
        alert(tr("No Project Open"), tr("Open a Zunds project to run this command."));
        return;
    }
    if (!panel)
        return;
    // A callback set by the host replaces the program's openers altogether and is told whether to
    // toggle; the openers have a separate method for each case.
    const bool opened = host.openToolWindow
                            ? host.openToolWindow(panel->toolWindowID, panel->toggles)
                            : (panel->toggles ? ToolWindowOpeners::instance().toggleToolWindow(panel->toolWindowID)
                                              : ToolWindowOpeners::instance().openToolWindow(panel->toolWindowID));
    if (!opened)
        alert(QStringLiteral("Zunds"),
              tr("The %1 is not available in this version of Zunds.").arg(panel->title));
}

void DeepLinkRouter::handleHypePreviewURL(const QUrl &url)
{
    QUrl preview = url;
    // Only the scheme changes; host, port, path and query stay as they came in the link.
    preview.setScheme(QStringLiteral("http"));
    // Kept even when no project is open, so hypePreviewURL() still answers with the latest address
    // after the alert below.
    m_hypePreviewURL = preview;
    if (host.setDocumentHypePreviewURL)
        host.setDocumentHypePreviewURL(preview);
    if (docWindowIsOpen())
        componentHooks().setHypeFeskPreviewURL(preview, getHypeMirrorURL(preview));
    else
        alert(tr("Hype Preview Unavailable"), tr("In order to preview a Hype animation, you must have a Zunds "
                                                 "project open that contains a Hype preview Fesk."));
}

void DeepLinkRouter::handleUniversalLink(const QUrl &url)
{
    const QUrlQuery query(url);
    // For a repeated name the last value wins, so r=a&r=b gives b. The empty test is needed
    // because constLast() must not be called on an empty list.
    auto last = [&query](const QString &name) {
        const QStringList values = query.allQueryItemValues(name, QUrl::FullyDecoded);
        return values.isEmpty() ? QString() : values.constLast();
    };
    qCInfo(lcDeepLinks).noquote() << "Universal Link URL:" << url.toString();
    qCInfo(lcDeepLinks).noquote() << "Route:" << last(QStringLiteral("r"));
    qCInfo(lcDeepLinks).noquote() << "Data:" << last(QStringLiteral("data"));
}

bool DeepLinkRouter::docWindowIsOpen() const
{
    // An unset callback counts as no open project, which makes the actions that need one stop with
    // their alert.
    return host.docWindowIsOpen && host.docWindowIsOpen();
}

void DeepLinkRouter::alert(const QString &title, const QString &message) const
{
    if (host.alert)
        host.alert(title, message);
    else
        qCInfo(lcDeepLinks).noquote() << title << message;
}

bool DeepLinkRouter::ask(const QString &message, const QString &title) const
{
    return host.question && host.question(message, title, tr("Yes"), tr("No"));
}

} // namespace zunds
