// The details rows of the selected asset and how its size is flagged.
#include "assets/assetmanagermodel.h"

#include "assets/assetrecords.h"
#include "assets/codecs/mediainfo.h"
#include "model/jsonlinks.h"
#include "platform/preferences.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace zunds {

namespace {

// Builds the rows that describe the one selected asset and rates its size against the warning
// limits. populateDetails starts the rows over and remembers the path they belong to in
// m_detailsFor. A local file gets its rows at once, while a hosted one starts with a placeholder
// size. noteHostedImageSize and setHostedSize fill in such rows later, and change them only when
// their address equals m_detailsFor. sizeRowWarning works from the byte count, extension and
// hosted flag stored in the row, not from its text.
bool editableImage(const QString &ext)
{
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("png");
}

AssetDetailRow detailRow(const QString &type, const QString &value)
{
    AssetDetailRow row;
    row.type = type;
    row.value = value;
    return row;
}

// Formats not listed, those with alpha and Format_Invalid included, fall through to "RGB".
QString colourModel(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return QStringLiteral("Gray");
    case QImage::Format_Indexed8:
        return QStringLiteral("Indexed");
    default:
        return QStringLiteral("RGB");
    }
}

} // namespace

// The switch to megabytes comes at 0.1 MB, which is 104857.6 bytes: 104857 gives "104857 Bytes"
// and 104858 gives "0.10 MB".
QString assetSizeText(qint64 bytes)
{
    const double megabytes = double(bytes) / 1048576.0;
    if (megabytes < 0.1)
        return QStringLiteral("%1 Bytes").arg(bytes);
    return QStringLiteral("%1 MB").arg(megabytes, 0, 'f', 2);
}

namespace {

// A non-empty preference replaces the whole address; otherwise the page name is put into the
// default one on the deep-link host.
QString assetHelpPage(const QString &preference, const char *page)
{
    const QString set = Preferences().stringValue(preference);
    return set.isEmpty() ? QStringLiteral("https://%1/docs/%2/").arg(deepLinkWebHost(), QLatin1String(page)) : set;
}

} // namespace

QString assetManagerHelpAddress()
{
    return assetHelpPage(QStringLiteral("assetManagerHelpURL"), "asset-manager");
}

QString embeddedAssetsGuideAddress()
{
    return assetHelpPage(QStringLiteral("embeddedAssetsGuideURL"), "embedded-assets");
}

// Limits are exclusive and in units of 1048576 bytes. An image of 1.2 MB is orange and one of 2 MB
// red, hosted or not. Other files are rated only when they are local and assets are embedded by
// default: 600 MB is orange, 900 MB red.
SizeWarning sizeRowWarning(const AssetDetailRow &row, bool embedAssetsByDefault)
{
    SizeWarning warning;
    if (!row.isSize())
        return warning;
    const double megabytes = double(row.bytes) / 1048576.0;
    // Wider than editableImage: GIF and SVG files are rated as images too, although they get no
    // dimension rows. The comparison is case-sensitive, so row.ext has to be lower case.
    static const QStringList images = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("svg")};
    if (images.contains(row.ext)) {
        if (megabytes > 0.99) {
            warning.level = megabytes > 1.5 ? SizeWarning::Red : SizeWarning::Orange;
            warning.tooltip = QStringLiteral("This asset will slow page load speed.");
            // A hosted image keeps its colour and tooltip but gets no Compress button.
            if (embedAssetsByDefault && !row.hosted)
                warning.button = SizeWarning::Compress;
        }
    } else if (embedAssetsByDefault && !row.hosted && megabytes > 500) {
        warning.level = megabytes > 800 ? SizeWarning::Red : SizeWarning::Orange;
        warning.tooltip =
            QStringLiteral("This embedded asset is very large and may cause performance issues while using Zunds.");
        warning.button = SizeWarning::Guide;
    }
    return warning;
}

QList<AssetDetailRow> AssetManagerModel::extractMetadataFromAsset(const QString &path, bool embedded) const
{
    QList<AssetDetailRow> rows;
    // Lower case here lets the extension tests below and in sizeRowWarning match: "Photo.JPG"
    // gives "jpg", and the Kind row shows "JPG".
    const QString ext = QFileInfo(path.section(QLatin1Char('/'), -1)).suffix().toLower();
    rows.append(detailRow(QStringLiteral("Kind"), ext.toUpper()));
    if (isHostedPath(path)) {
        rows.append(detailRow(QStringLiteral("Host"), QUrl(path).host()));
        // An address not yet measured yields an invalid QSize, so the row is left out until
        // noteHostedImageSize adds it.
        const QSize cached = m_hostedImageSizes.value(path);
        if (editableImage(ext) && cached.isValid())
            rows.append(detailRow(QStringLiteral("Dimensions"),
                                  QStringLiteral("%1x%2px").arg(cached.width()).arg(cached.height())));
        // A placeholder that setHostedSize overwrites. The extension and hosted flag are set now
        // because that method fills in only the bytes and the text.
        AssetDetailRow size = detailRow(QStringLiteral("Size"), tr("Calculating..."));
        size.ext = ext;
        size.hosted = true;
        rows.append(size);
        return rows;
    }
    if (editableImage(ext)) {
        QImageReader reader(path);
        const QSize dimensions = reader.size();
        // An unreadable image has no valid size and skips all the image rows; the Size row below
        // can still follow.
        if (dimensions.isValid()) {
            rows.append(detailRow(QStringLiteral("Dimensions"),
                         QStringLiteral("%1x%2px").arg(dimensions.width()).arg(dimensions.height())));
            rows.append(detailRow(QStringLiteral("Color Space"), colourModel(reader.imageFormat())));
            QImage header;
            // The colour profile is known only after a read, so a second reader decodes the file,
            // scaled to a single pixel because only the colour space is wanted. The first reader
            // stays unread for the format queries.
            QImageReader again(path);
            again.setScaledSize(QSize(1, 1));
            const QString profile = again.read(&header) && header.colorSpace().isValid()
                                        ? header.colorSpace().description()
                                        : QString();
            rows.append(detailRow(QStringLiteral("Color Profile"), profile.isEmpty() ? tr("Not available") : profile));
            // The answer comes from the pixel format, not the pixels: a fully opaque picture
            // stored with an alpha channel still says Yes.
            const bool alpha = reader.imageFormat() == QImage::Format_ARGB32 ||
                               QImage(1, 1, reader.imageFormat()).hasAlphaChannel();
            rows.append(detailRow(QStringLiteral("Alpha Channel"), alpha ? tr("Yes") : tr("No")));
        }
    }
    if (ext == QLatin1String("mp4") || ext == QLatin1String("mp3")) {
        if (const std::optional<MediaInfo> media = readMediaInfo(path)) {
            rows.append(detailRow(QStringLiteral("Duration"),
                                  QStringLiteral("%1 seconds").arg(media->durationSeconds, 0, 'f', 2)));
            for (const QSizeF &video : media->videoTracks)
                rows.append(detailRow(QStringLiteral("Dimensions"), QStringLiteral("%1x%2")
                                                                        .arg(video.width(), 0, 'f', 0)
                                                                        .arg(video.height(), 0, 'f', 0)));
            for (const MediaAudioTrack &audio : media->audioTracks) {
                // The two kinds word their audio rows differently: a stereo MP4 track gives "2
                // channels" alone, a stereo MP3 gives its sample rate and then "2".
                if (ext == QLatin1String("mp4")) {
                    rows.append(detailRow(QStringLiteral("Audio Channels"),
                                          QStringLiteral("%1 channels").arg(audio.channels)));
                    continue;
                }
                rows.append(detailRow(QStringLiteral("Sample Rate"),
                                      QStringLiteral("%1 Hz").arg(audio.sampleRate, 0, 'f', 0)));
                rows.append(detailRow(QStringLiteral("Audio Channels"), QString::number(audio.channels)));
            }
        }
    }
    const QFileInfo info(path);
    // A path with no file behind it gets neither size nor dates.
    if (info.exists()) {
        AssetDetailRow size = detailRow(QStringLiteral("Size"), assetSizeText(info.size()));
        size.bytes = info.size();
        size.ext = ext;
        rows.append(size);
        if (!embedded) {
            const QString pattern = QStringLiteral("dd/MM/yy 'at' HH:mm");
            // Not every file system records a creation time; the metadata change time stands in
            // when it is missing.
            rows.append(detailRow(QStringLiteral("Created"), info.birthTime().isValid()
                                                       ? info.birthTime().toString(pattern)
                                                       : info.metadataChangeTime().toString(pattern)));
            rows.append(detailRow(QStringLiteral("Modified"), info.lastModified().toString(pattern)));
        }
    }
    return rows;
}

// Clearing m_detailsFor first means late answers match nothing when no asset or several are
// selected. The signal goes out in that case too, so that the view empties.
void AssetManagerModel::populateDetails()
{
    m_details.clear();
    m_detailsFor.clear();
    if (m_selection.size() == 1) {
        if (const auto record = selectedRecord()) {
            const QString path = displayPath(*record);
            m_details = extractMetadataFromAsset(path, assetEmbeddedFlag(*record));
            m_detailsFor = path;
        }
    }
    Q_EMIT detailsChanged();
}

// The size is cached even when another asset is shown, so extractMetadataFromAsset finds it on a
// later selection. Repeating a known size changes nothing and sends no signal.
void AssetManagerModel::noteHostedImageSize(const QString &address, const QSize &size)
{
    if (!isHostedPath(address) || !size.isValid() || m_hostedImageSizes.value(address) == size)
        return;
    m_hostedImageSizes.insert(address, size);
    // The asset shown in the details gets its row now, after "Host".
    if (address != m_detailsFor)
        return;
    const QString ext = QFileInfo(address.section(QLatin1Char('/'), -1)).suffix().toLower();
    if (!editableImage(ext))
        return;
    const QString text = QStringLiteral("%1x%2px").arg(size.width()).arg(size.height());
    for (AssetDetailRow &row : m_details)
        if (row.type == QLatin1String("Dimensions")) {
            row.value = text;
            Q_EMIT detailsChanged();
            return;
        }
    // With rows Kind, Host, Size the search stops at 1 and the new row goes in at 2, before Size.
    // Without a Host row it goes to the end.
    qsizetype at = 0;
    while (at < m_details.size() && m_details.at(at).type != QLatin1String("Host"))
        ++at;
    m_details.insert(at < m_details.size() ? at + 1 : m_details.size(), detailRow(QStringLiteral("Dimensions"), text));
    Q_EMIT detailsChanged();
}

// No length means the request failed: the row shows the error text and its bytes become 0, which
// is below every limit in sizeRowWarning.
void AssetManagerModel::setHostedSize(const QString &address, std::optional<qint64> length)
{
    // A late answer for another asset than the one shown is dropped.
    if (address != m_detailsFor)
        return;
    for (AssetDetailRow &row : m_details) {
        if (!row.isSize())
            continue;
        row.bytes = length.value_or(0);
        row.value = length ? assetSizeText(*length) : tr("Error Calculating");
    }
    Q_EMIT detailsChanged();
}

} // namespace zunds
