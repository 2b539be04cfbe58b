/*
 * Keeps the document's web font state and brings it to the canvas as scripts. setUpWebFonts()
 * reads the store, then builds the hosted sheets, whose result arrives in a callback;
 * m_canvasAsked and m_hostedCSSReady settle whether the canvas request or the build end sends
 * them. A new kit or a newly installed Google font leads to refreshHostedFonts(), which rebuilds
 * and sends again. Font names seen in use are kept in the dispatcher's state, and
 * checkForMissingFonts() compares a snapshot of fonts and classes on a worker thread. Generation
 * counters discard late answers from kit requests and scans.
 */
#include "fonts/documentfonts.h"

#include "canvas/scriptmessagedispatcher.h"
#include "fonts/fontfetcher.h"
#include "fonts/fonttext.h"
#include "fonts/googlefontlinks.h"
#include "fonts/missingfonts.h"
#include "model/text/jsliteral.h"
#include "platform/localfileroots.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QUrl>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcDocumentFonts, "zunds.fonts.document", QtInfoMsg)

namespace zunds {

DocumentFonts::DocumentFonts(ScriptMessageDispatcher &dispatcher, FontStore store, FontFetcher &fetcher, Host host,
                             QObject *parent)
    : QObject(parent), m_dispatcher(dispatcher), m_store(std::move(store)), m_fetcher(fetcher),
      m_host(std::move(host)), m_sheets(new HostedFontSheets(fetcher, this)), m_dispatcherLifetime(dispatcher.lifetime())
{
    // The first report after launch only records what loaded.
    m_dispatcher.state().checkFontsAfterScan = false;
    // These handlers capture this, so the destructor must remove them under the same three names;
    // a name added here has to be added there too.
    m_dispatcher.setOperation(QStringLiteral("loadAllFonts"),
                              [this](const QVariant &, const MessageTarget &) { loadAllFonts(); });
    m_dispatcher.setOperation(QStringLiteral("logUsedTypekitFonts"),
                              [this](const QVariant &, const MessageTarget &) { logUsedTypekitFonts(); });
    m_dispatcher.setOperation(QStringLiteral("checkForMissingFonts"),
                              [this](const QVariant &, const MessageTarget &) { checkForMissingFonts(); });
}

DocumentFonts::~DocumentFonts()
{
    // As a child of the document this goes after its dispatcher; only a
    // dispatcher that is still there loses the operations.
    if (m_dispatcherLifetime.expired())
        return;
    for (const char *operation : {"loadAllFonts", "logUsedTypekitFonts", "checkForMissingFonts"})
        m_dispatcher.removeOperation(QString::fromLatin1(operation));
}

QStringList DocumentFonts::hostedFontNames() const
{
    return m_dispatcher.state().hostedWebFontNames;
}

// Off from construction on; processInstallGoogleFont() sets it to its refresh argument.
bool DocumentFonts::checkOnReport() const
{
    return m_dispatcher.state().checkFontsAfterScan;
}

QString DocumentFonts::hostedFontsCSS(const QString &cacheBaseURL) const
{
    return hostedCSSForBase(m_hostedCSS, cacheBaseURL);
}

QString DocumentFonts::canvasCacheBaseURL() const
{
    return LocalFileRoots::pathURL(m_fetcher.cacheFolder() + QLatin1Char('/'));
}

QString DocumentFonts::canvasFontsFolderURL() const
{
    return LocalFileRoots::pathURL(m_store.localFontsFolder());
}

// The installed text must be read before buildHostedFonts(), which splits it into entries. Local
// fonts are ready when this returns, while the hosted sheets are ready only once the build calls
// back.
void DocumentFonts::setUpWebFonts()
{
    m_installedFontsText = m_store.readInstalledGoogleFontsText();
    m_googleStylesheetURL =
        buildInstalledGoogleFontsStylesheetURL(m_installedFontsText, m_fetcher.services().css2Endpoint());
    m_localFonts = m_store.readLocalFonts();
    m_localFontsCSS.clear();
    const QString folder = canvasFontsFolderURL();
    for (const QVariantMap &record : std::as_const(m_localFonts))
        m_localFontsCSS += generateLocalFontCSSRule(record, folder);
    // The flag is tested when the build ends, not when it starts, so a canvas that asked in the
    // meantime still gets its sheets.
    buildHostedFonts([this] {
        if (m_canvasAsked)
            sendHostedFonts();
    });
}

void DocumentFonts::loadAllFonts()
{
    // Remembered for the build callback. If the canvas asks before the first build is done, only
    // the local fonts go out now and the hosted ones follow at its end; if it asks later, both go
    // out here.
    m_canvasAsked = true;
    // Until the first build of the hosted sheets is done, its end sends them.
    if (m_hostedCSSReady)
        sendHostedFonts();
    sendLocalFonts();
}

QString DocumentFonts::hostedFontsScript() const
{
    // The three values go into one arg() call, which replaces all markers in a single pass. With
    // chained calls, a "%2" inside the font text or the CSS would be taken for a marker.
    return QStringLiteral("loadHostedFonts(%1,%2,%3);")
        .arg(jsLiteral(m_installedFontsText), jsLiteral(m_kitID), jsLiteral(hostedFontsCSS(canvasCacheBaseURL())));
}

QStringList DocumentFonts::localFontsScripts() const
{
    // Emptying the element first makes a repeated run replace the rules instead of adding them
    // again.
    QStringList scripts{QStringLiteral("$('#zunds-local-web-fonts').empty();")};
    const QString folder = canvasFontsFolderURL();
    // Each rule goes in as a text node: nothing of it is read as markup.
    for (const QVariantMap &record : std::as_const(m_localFonts))
        scripts << QStringLiteral("$('#zunds-local-web-fonts').append(document.createTextNode(%1));")
                       .arg(jsLiteral(generateLocalFontCSSRule(record, folder)));
    return scripts;
}

// Hands the scripts to the caller instead of running them, and leaves the hosted one out until a
// first build is done. It does not set m_canvasAsked.
QStringList DocumentFonts::loadAllFontsScripts() const
{
    QStringList scripts;
    if (m_hostedCSSReady)
        scripts << hostedFontsScript();
    return scripts + localFontsScripts();
}

void DocumentFonts::sendHostedFonts()
{
    if (m_host.executeJS)
        m_host.executeJS(hostedFontsScript());
}

void DocumentFonts::sendLocalFonts()
{
    if (!m_host.executeJS)
        return;
    for (const QString &script : localFontsScripts())
        m_host.executeJS(script);
}

void DocumentFonts::buildHostedFonts(std::function<void()> then)
{
    // Splitting an empty string would give one empty entry rather than none, hence the separate
    // case.
    const QStringList entries = m_installedFontsText.isEmpty()
                                    ? QStringList()
                                    : m_installedFontsText.split(kInstalledFontsSeparator);
    m_sheets->build(entries, m_kitID, [this, then = std::move(then)](const HostedFontSheets::Result &result) {
        // The result and the ready flag are stored before the signal and the callback, since both
        // may lead to code that reads them. Failed fonts are only logged; the sheets still count
        // as ready.
        m_hostedCSS = result.css;
        m_hostedCSSReady = true;
        for (const QString &failure : result.failures)
            qCInfo(lcDocumentFonts) << "hosted font not available:" << failure;
        Q_EMIT hostedFontsBuilt();
        if (then)
            then();
    });
}

// Reads the store again to pick up entries written since, and sends the result even if the canvas
// has not asked. The stylesheet addresses and the list notice go out without waiting for the
// build's callback.
void DocumentFonts::refreshHostedFonts()
{
    m_installedFontsText = m_store.readInstalledGoogleFontsText();
    m_googleStylesheetURL =
        buildInstalledGoogleFontsStylesheetURL(m_installedFontsText, m_fetcher.services().css2Endpoint());
    buildHostedFonts([this] { sendHostedFonts(); });
    if (m_host.updateHostedFont) {
        m_host.updateHostedFont(QStringLiteral("google-fonts"), m_googleStylesheetURL);
        // An invalid or empty kit ID passes an empty address.
        m_host.updateHostedFont(QStringLiteral("adobe-fonts"),
                                isValidKitID(m_kitID) ? m_fetcher.services().typekitStylesheetURL(m_kitID)
                                                      : QString());
    }
    if (m_host.fontListsChanged)
        m_host.fontListsChanged();
}

void DocumentFonts::refreshAllFonts()
{
    // Set before the rebuild, so the end of the build sends the hosted sheets; the local ones can
    // go at once because setUpWebFonts() has already read them.
    m_canvasAsked = true;
    setUpWebFonts();
    sendLocalFonts();
    if (m_host.fontListsChanged)
        m_host.fontListsChanged();
}

void DocumentFonts::setTypekitKitID(const QString &kitID)
{
    m_kitID = kitID;
    refreshTypekitFontDetails();
}

void DocumentFonts::refreshTypekitFontDetails()
{
    m_typekitFaces.clear();
    // Each call takes a new number, even for an empty kit. If kit A asked as 4 and kit B as 5, A's
    // late answer finds 5 and is dropped, so it cannot overwrite B's faces.
    const int generation = ++m_typekitGeneration;
    if (m_kitID.isEmpty()) {
        refreshHostedFonts();
        return;
    }
    // The answer may come after this object is gone; the guarded pointer is then null and the
    // callback returns.
    QPointer<DocumentFonts> self(this);
    getUsedTypekitFontDetails(m_kitID, m_fetcher,
                              [self, generation](const std::optional<QList<QVariantMap>> &faces,
                                                 const std::optional<TypekitError> &error) {
                                  if (!self || generation != self->m_typekitGeneration)
                                      return;
                                  if (error)
                                      qCInfo(lcDocumentFonts).noquote()
                                          << "Typekit parse error:" << error->description;
                                  else if (faces)
                                      self->m_typekitFaces = *faces;
                                  // Also reached after an error, with the face list still empty
                                  // from the clearing above, so the sheets are rebuilt for the new
                                  // kit either way.
                                  self->refreshHostedFonts();
                              });
}

void DocumentFonts::logUsedTypekitFonts()
{
    if (m_typekitFaces.isEmpty())
        return;
    QStringList names = hostedFontNames();
    for (const QVariantMap &face : std::as_const(m_typekitFaces)) {
        const QString family = face.value(QStringLiteral("family")).toString();
        const qlonglong weight = face.value(QStringLiteral("weight")).toLongLong();
        // Weight 400 is written as the bare family and others with the number, so a 700 face
        // becomes "Family:700". Names already in the list are not added twice.
        const QString name = weight == 400 ? family : QStringLiteral("%1:%2").arg(family).arg(weight);
        if (!names.contains(name))
            names << name;
    }
    m_dispatcher.state().hostedWebFontNames = names;
}

void DocumentFonts::checkForMissingFonts()
{
    if (!m_host.projectOpen || !m_host.projectOpen())
        return;
    // The input is a snapshot that the worker gets by value, so the scan touches no members while
    // this thread goes on changing them.
    MissingFontScanInput input;
    input.installedFontsText = m_installedFontsText;
    for (const QVariantMap &record : std::as_const(m_localFonts))
        input.localFamilyNames << record.value(QStringLiteral("familyName")).toString();
    input.hostedFontNames = hostedFontNames();
    if (m_host.classRecords)
        input.classRecords = m_host.classRecords();
    const int generation = ++m_scanGeneration;
    auto *watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, generation] {
        const QStringList missing = watcher->result();
        // Released before the generation test, so the watcher of an outdated scan is freed as
        // well.
        watcher->deleteLater();
        // Only the newest scan speaks: an older one saw older classes.
        if (generation != m_scanGeneration)
            return;
        if (!missing.isEmpty()) {
            if (m_host.openMissingFontManager)
                m_host.openMissingFontManager(missing);
        } else if (m_host.closeMissingFontManager) {
            m_host.closeMissingFontManager();
        }
        Q_EMIT missingFontsChecked(missing);
    });
    // The future is set after the connection, so even a scan that ends at once is reported.
    watcher->setFuture(QtConcurrent::run([input] { return findMissingFonts(input); }));
}

void DocumentFonts::removeFontFromProject(const QString &family)
{
    if (!m_host.classRecords || !m_host.replaceClassRecord)
        return;
    QVariantList records = m_host.classRecords();
    const QList<int> changed = removeFontFamilyDeclarations(records, family);
    bool replaced = false;
    // The call stands left of the || so that it runs for every changed index; the other way round,
    // the first success would skip the remaining records.
    for (int index : changed)
        replaced = m_host.replaceClassRecord(index, records.at(index).toMap()) || replaced;
    if (!replaced)
        return;
    if (m_host.refreshClassDataInDoc)
        m_host.refreshClassDataInDoc(true);
    // Runs after the records are replaced, because the scan fetches the class records afresh from
    // the host.
    checkForMissingFonts();
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

void DocumentFonts::processInstallGoogleFont(const QString &entry, bool refresh)
{
    m_store.appendInstalledGoogleFont(entry);
    m_installedFontsText = m_store.readInstalledGoogleFontsText();
    // Set before the refresh, so the flag is in place before the canvas is sent the new sheets.
    m_dispatcher.state().checkFontsAfterScan = refresh;
    refreshHostedFonts();
}

} // namespace zunds
