// Copying assets to the clipboard and pasting them into another project.
#include "assets/assetmanagermodel.h"

#include "assets/assetrecords.h"
#include "assets/clipboard/assetpayload.h"
#include "assets/clipboard/pastedfiles.h"
#include "assets/codecs/imagedecoder.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"

#include <QFileInfo>
#include <QLoggingCategory>

// Turns the selected assets into a payload for the clipboard and takes clipboard contents back in.
// Copying bundles each asset's path, plus its embedded record where there is one, with the id of
// the project it came from. Pasting compares that id with the active project, then looks at the
// payload, the addresses and the text in turn, and adds what it can use. A picture on the
// clipboard is considered only when none of these added anything, and it is handed to the host
// instead of becoming an asset here.
Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

using archive::Value;

namespace {

// The kinds taken in from files, addresses and text of other programs.
bool acceptedFromOutside(const QString &path)
{
    static const QStringList accepted = {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("svg"),
                                         QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("mp3"),
                                         QStringLiteral("mp4")};
    return accepted.contains(QFileInfo(path.section(QLatin1Char('/'), -1)).suffix().toLower());
}

} // namespace

// Returns an empty array when no selected row is valid, which copySelectedAssets() takes as
// nothing to copy, so the clipboard keeps what it had.
QByteArray AssetManagerModel::copyPayload() const
{
    AssetPayload payload;
    payload.projectID = m_doc.host().activeProjectID ? m_doc.host().activeProjectID() : QString();
    Value embedded;
    withState([&](ProjectState &state, SessionContainers &) { embedded = state.projectEmbeddedAssetArray; });
    QList<int> rows = m_selection;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= m_filtered.size())
            continue;
        const Value &record = m_filtered.at(row);
        AssetPayloadItem item{assetPath(record), std::nullopt};
        if (assetEmbeddedFlag(record)) {
            // An asset flagged as embedded but without an embedded record still travels, by its
            // path alone; pasting then treats it as a linked file.
            const int index = indexOfEmbeddedRecord(embedded, item.path);
            if (index >= 0)
                item.embed = embedded.at(index).deref();
        }
        payload.items << item;
    }
    if (payload.items.isEmpty())
        return QByteArray();
    return encodeAssetPayload(payload);
}

bool AssetManagerModel::copySelectedAssets()
{
    const QByteArray bytes = copyPayload();
    if (bytes.isEmpty())
        return false;
    return DataPasteboard::instance().writeData(kAssetPasteboardType, bytes);
}

AssetManagerModel::PasteOutcome AssetManagerModel::paste()
{
    return pasteContents(DataPasteboard::instance().read({kAssetPasteboardType}));
}

// Reports SameProject, Added, ImageHandedOn or Nothing. The sources are not exclusive: a payload,
// addresses and text in one clipboard can all add assets in the same call.
AssetManagerModel::PasteOutcome AssetManagerModel::pasteContents(const DataPasteboard::Contents &contents)
{
    const auto &host = m_doc.host();
    const QString active = host.activeProjectID ? host.activeProjectID() : QString();
    bool added = false;
    // The program's own payload; a malformed one counts as absent.
    if (contents.data.contains(kAssetPasteboardType)) {
        QString error;
        const auto payload = decodeAssetPayload(contents.data.value(kAssetPasteboardType), &error);
        if (!payload) {
            qCWarning(lcAssets) << "Pasted assets ignored:" << error;
        } else if (payload->projectID == active) {
            // Pasting into the project the assets were copied from adds nothing, and ends here
            // even if the clipboard also holds addresses or a picture.
            if (host.playSound)
                host.playSound(QStringLiteral("Funk"));
            return PasteOutcome::SameProject;
        } else {
            QString folder;
            for (const AssetPayloadItem &item : payload->items) {
                // A hosted asset has no file to copy or check, so its address is added directly.
                if (isHostedPath(item.path)) {
                    processAddHostedAsset(item.path, false);
                    continue;
                }
                QString source = item.path;
                if (item.embed && item.embed->contains(QStringLiteral("data"))) {
                    // The bytes come along: a file of our own, in the source
                    // project's folder of pasted assets.
                    if (folder.isEmpty())
                        folder = pastedAssetFolder(m_doc.supportFolder(), payload->projectID);
                    // The source project's path need not exist here, so the carried bytes are
                    // written to a file first and that file is added. An empty result means there
                    // is no file, and the item is skipped.
                    source = writePastedAssetFile(folder, item.path.section(QLatin1Char('/'), -1),
                                                  item.embed->value(QStringLiteral("data")).toData());
                    if (source.isEmpty())
                        continue;
                } else {
                    // A linked file: only an existing file of a kind assets may be.
                    const QFileInfo info(source);
                    if (!info.isFile() || !supportedAssetExtensions().contains(info.suffix().toLower()))
                        continue;
                }
                processAddingNewAsset(source, false);
            }
            added = !payload->items.isEmpty();
        }
    }
    // Files and addresses of other programs.
    for (const QUrl &url : contents.urls) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
        if (!acceptedFromOutside(path))
            continue;
        if (url.isLocalFile()) {
            if (QFileInfo(url.toLocalFile()).isFile()) {
                processAddingNewAsset(url.toLocalFile(), false);
                added = true;
            }
        } else if (url.scheme().toLower().contains(QLatin1String("http"))) {
            // Only http and https addresses are taken (the adding refuses others).
            added = processAddHostedAsset(url.toString(), false) || added;
        }
    }
    // A web address as text.
    if (!contents.text.isEmpty()) {
        // Text counts only as a full address with scheme and host: a bare "photo.png" has neither
        // and is ignored. The adding comes last in the condition, so it is tried only after all
        // the checks pass.
        const QUrl url(contents.text.trimmed(), QUrl::StrictMode);
        if (!url.scheme().isEmpty() && !url.host().isEmpty() && acceptedFromOutside(url.path()) &&
            processAddHostedAsset(url.toString(), false))
            added = true;
    }
    if (added) {
        // The grid is rebuilt once, after all sources have been read, and not for each asset.
        filterAssetGroup(m_activeGroup);
        unsaved();
        return PasteOutcome::Added;
    }
    if (!contents.hasImage())
        return PasteOutcome::Nothing;
    QImage image = contents.image;
    // Some clipboards give only encoded picture bytes; they are decoded here, and a failure is
    // shown to the user if the host has an alert.
    if (image.isNull()) {
        QString error;
        const auto decoded = decodeImageData(contents.imageBytes, tr("pasted image"), &error);
        if (!decoded) {
            if (host.errorAlert)
                host.errorAlert(error);
            return PasteOutcome::Nothing;
        }
        image = decoded->image;
    }
    if (!host.processPasteImageData) {
        qCInfo(lcAssets) << "A pasted picture waits for the canvas's pasted-image handling.";
        return PasteOutcome::Nothing;
    }
    host.processPasteImageData(image, false);
    return PasteOutcome::ImageHandedOn;
}

} // namespace zunds
