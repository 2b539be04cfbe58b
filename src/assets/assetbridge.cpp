// Adding assets for the automation bridge: data, local files and addresses
// become records of an open project, with one reply for the whole request.
#include "assets/assetdocument.h"

#include "assets/assetdownload.h"
#include "assets/assetnames.h"
#include "assets/codecs/imagedecoder.h"
#include "assets/assetrecords.h"
#include "model/cache/projectsnapshot.h"
#include "model/identifiers.h"
#include "model/project/projectstate.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QLoggingCategory>
#include <QTimer>

// Works through one request's assets in order, adds those it can to the named project and answers
// with a single reply of added ids and failures. The shared BridgeRun keeps the position and the
// results between steps. Each step looks for a usable file or address in the inline data, the
// local path or a download, and settle then records the asset or its failure. The next step starts
// from a zero timer or from the download's callback, so assets do not overlap. At the end the
// active project is marked and refreshed, while another open project has its change logged.
Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

using archive::Value;

namespace {

// Lower-case suffixes, so callers lower theirs before asking. The list serves twice: it decides
// what settle accepts, and whether an address is taken as it stands or downloaded first.
const QStringList &allowedBridgeExtensions()
{
    static const QStringList list = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("webp"), QStringLiteral("ico"), QStringLiteral("svg"),
                                     QStringLiteral("zip"), QStringLiteral("mp3"), QStringLiteral("mp4")};
    return list;
}

// One file name from a name given from outside: its last component only,
// without control characters or leading dots; "asset" when nothing is left.
QString cleanImportBaseName(const QString &name)
{
    // Cuts at both kinds of separator, so a name written with slashes or backslashes cannot lead
    // into another folder.
    QString last = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QString kept;
    for (const QChar c : std::as_const(last))
        if (c.category() != QChar::Other_Control && c != QChar(0))
            kept.append(c);
    kept = kept.trimmed();
    while (kept.startsWith(QLatin1Char('.')))
        kept.remove(0, 1);
    // Only the last suffix goes, as writeImport adds the one that fits the bytes:
    // "..photo.final.png" has become "photo.final.png" by now and ends as "photo.final".
    const qsizetype dot = kept.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        kept.truncate(dot);
    if (kept.size() > 100)
        kept.truncate(100);
    return kept.isEmpty() ? QStringLiteral("asset") : kept;
}

// Writes imported bytes into a new private folder of the support folder;
// the file's path, or "" when it could not be written.
QString writeImport(const QString &supportFolder, const QString &name, const QString &ext, const QByteArray &bytes)
{
    const QString root = QDir(supportFolder).filePath(QStringLiteral("importedAssets"));
    if (!QFileInfo::exists(root)) {
        QDir().mkpath(root);
        // Limits the common folder to its owner. This is done only when the folder is first made.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A fresh folder for each import keeps two files that are both called "asset.png" from
    // overwriting each other.
    QString uuid = generateUUIDString();
    const QString folder = QDir(root).filePath(uuid);
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = QDir(folder).filePath(cleanImportBaseName(name) + QLatin1Char('.') + ext);
    // QSaveFile puts the file in place only on commit, so a failed or short write leaves no
    // partial file at the path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return path;
}

// The state of one request. It is held by shared pointer because timers and downloads go on after
// the call that created it has returned.
struct BridgeRun
{
    QString projectID;
    // Settled when the request arrives and not looked up again, so the whole run follows one
    // course.
    bool active = false;
    QVariantList assets;
    // Index of the next asset to take; the run ends when it reaches the size of the list.
    int next = 0;
    QStringList added;
    QVariantList failed;
    // Matches added entry for entry, but with paths, which the embedding queue of a background
    // project needs.
    QStringList addedPaths;
    std::function<void(QVariantMap)> reply;
};

} // namespace

// A project that is not open is answered at once with an error. Otherwise the reply comes when the
// list has been worked through, usually after this method has returned.
void AssetDocument::addAssetWithWithMCP(const QVariantMap &request, std::function<void(QVariantMap)> reply)
{
    auto run = std::make_shared<BridgeRun>();
    run->projectID = request.value(QStringLiteral("projectID")).toString();
    run->assets = request.value(QStringLiteral("assets")).toList();
    run->reply = std::move(reply);
    run->active = m_host.activeProjectID && run->projectID == m_host.activeProjectID();
    bool open = false;
    // The callback does nothing on purpose; only withProject's answer matters, which tells whether
    // the project can be reached.
    if (!run->projectID.isEmpty() && m_host.withProject)
        open = m_host.withProject(run->projectID, [](ProjectState &, SessionContainers &) {});
    if (!open) {
        run->reply({{QStringLiteral("added"), QStringList()},
                    {QStringLiteral("failed"), QVariantList()},
                    {QStringLiteral("error"), QStringLiteral("Can't find Project")}});
        return;
    }

    // Kept behind a shared pointer so that the closure can hold and schedule itself for the next
    // asset.
    auto step = std::make_shared<std::function<void()>>();
    // Adds the request's asset at `C` when its extension is allowed and the
    // project does not have it yet; records the outcome either way.
    auto settle = [this, run](const QVariantMap &q, const QString &candidate, const QString &ext, bool embedWish) {
        const QString name = q.value(QStringLiteral("name")).toString();
        bool made = false;
        bool embedNow = false;
        QString id;
        // An empty extension is not in the list, and the step relies on that to have a refused
        // asset recorded as failed.
        if (allowedBridgeExtensions().contains(ext)) {
            m_host.withProject(run->projectID, [&](ProjectState &state, SessionContainers &) {
                if (!state.projectAssetArray.isArray())
                    state.projectAssetArray = emptyAssetList();
                // Returning here leaves made false, so an asset the project already has is
                // reported among the failed ones.
                if (indexOfAssetPath(state.projectAssetArray, candidate) >= 0)
                    return;
                id = newAssetID(state.projectAssetArray);
                insertListItem(state.projectAssetArray, 0, makeAssetRecord(candidate, kAllAssetGroup, name, id));
                // Embedding on the spot needs the asset's wish, the project's setting and the
                // active project, all three. Background projects are queued at the end of the run
                // instead.
                embedNow = embedWish && state.embedAssetsByDefault && run->active;
                made = true;
            });
        }
        if (made) {
            if (embedNow)
                convertAssetToData(candidate, true);
            run->added << id;
            run->addedPaths << candidate;
            return;
        }
        const bool hadData = !q.value(QStringLiteral("data")).toString().isEmpty();
        run->failed << QVariantMap{{QStringLiteral("name"), name},
                                   {QStringLiteral("url"), candidate},
                                   {QStringLiteral("error"), hadData ? QStringLiteral("Unable to import image data.")
                                                                     : QStringLiteral("Asset URL may not be supported.")}};
    };

    *step = [this, run, step, settle] {
        // An empty asset list ends here in the first step, with both result lists empty.
        if (run->next >= run->assets.size()) {
            QVariantMap answer{{QStringLiteral("added"), run->added},
                               {QStringLiteral("failed"), run->failed},
                               {QStringLiteral("error"), QString(QLatin1String(""))}};
            if (!run->added.isEmpty()) {
                if (run->active) {
                    unsaved();
                    // The zero timer holds the signal back until control returns to the event
                    // loop, so the reply below goes out first.
                    QTimer::singleShot(0, this, [this] { Q_EMIT assetsChanged(); });
                } else {
                    if (m_host.logBackgroundChange)
                        m_host.logBackgroundChange(run->projectID, QStringLiteral("added-assets"));
                    bool flag = false;
                    m_host.withProject(run->projectID,
                                       [&](ProjectState &state, SessionContainers &) { flag = state.embedAssetsByDefault; });
                    if (flag && m_host.queueAssetsToEmbed)
                        m_host.queueAssetsToEmbed(run->projectID, run->addedPaths);
                }
            }
            run->reply(answer);
            *step = nullptr; // ends the cycle between the step and its closure
            return;
        }
        // The index moves on as the asset is taken, so whatever becomes of this one, the next step
        // takes another.
        const QVariantMap q = run->assets.at(run->next++).toMap();
        const QString name = q.value(QStringLiteral("name")).toString();
        QString candidate = q.value(QStringLiteral("url")).toString();
        // A request that does not mention embed counts as wishing it.
        bool embedWish = q.contains(QStringLiteral("embed")) ? q.value(QStringLiteral("embed")).toBool() : true;
        const QString data = q.value(QStringLiteral("data")).toString();
        bool dataRefused = false;
        if (!data.isEmpty()) {
            const QByteArray bytes = QByteArray::fromBase64(data.toLatin1());
            if (!bytes.isEmpty()) {
                const QString mime = q.value(QStringLiteral("mimeType")).toString().toLower();
                // The declared type is believed only for SVG; for other kinds the bytes name the
                // extension.
                const QString ext =
                    mime == QLatin1String("image/svg+xml") ? QStringLiteral("svg") : imageFileExtensionFromData(bytes);
                // Pictures are decoded (bounded) first: a bomb or a cut-off
                // file is refused here and nothing is written.
                QString problem;
                if (!ext.isEmpty() && ext != QLatin1String("svg") && !decodeImageData(bytes, name, &problem)) {
                    qCWarning(lcAssets).noquote() << problem;
                    dataRefused = true;
                } else if (!ext.isEmpty()) {
                    const QString written = writeImport(m_host.supportFolder, name, ext, bytes);
                    if (!written.isEmpty()) {
                        candidate = written;
                        // Data written to the support folder is marked for embedding even if the
                        // request said otherwise.
                        embedWish = true;
                    }
                }
            }
        }
        const QString path = q.value(QStringLiteral("path")).toString();
        const QFileInfo local(path);
        // A readable local file with an absolute path wins over both the url and the data written
        // above.
        if (!path.isEmpty() && local.isAbsolute() && local.isFile() && local.isReadable())
            candidate = path;
        const bool importable = !data.isEmpty() || candidate.startsWith(QLatin1String("http")) || !path.isEmpty();
        // Refused data is final only when no path came with it. The empty extension makes settle
        // record the failure.
        if (!importable || (dataRefused && path.isEmpty())) {
            settle(q, candidate, QString(), embedWish);
            // Going through the event loop instead of calling directly keeps a long list from
            // nesting one call per asset.
            QTimer::singleShot(0, this, *step);
            return;
        }
        const QString ext = QFileInfo(candidate).suffix().toLower();
        // A known suffix is enough: an address ending in pic.png is recorded without a download.
        // One ending in pic.png?w=200 has the suffix "png?w=200" and goes on to the download.
        if (allowedBridgeExtensions().contains(ext)) {
            settle(q, candidate, ext, embedWish);
            QTimer::singleShot(0, this, *step);
            return;
        }
        // An address of another kind: its bytes decide what it is.
        downloadAssetData(QUrl(candidate), DownloadLimits{}, this,
                          [this, q, candidate, embedWish, name, settle, step](DownloadResult result) {
                              // Starts from the address and its own suffix, which is not an
                              // allowed one at this point. Unless the download yields an image
                              // that can be written, settle therefore records a failure.
                              QString file = candidate;
                              QString ext = QFileInfo(candidate).suffix().toLower();
                              if (result.data) {
                                  const QString detected = imageFileExtensionFromData(*result.data);
                                  if (!detected.isEmpty() &&
                                      (detected == QLatin1String("svg") || decodeImageData(*result.data, name))) {
                                      const QString written =
                                          writeImport(m_host.supportFolder, name, detected, *result.data);
                                      if (!written.isEmpty()) {
                                          file = written;
                                          ext = detected;
                                      }
                                  }
                              }
                              settle(q, file, ext, embedWish);
                              if (*step)
                                  (*step)();
                          });
    };
    (*step)();
}

} // namespace zunds
