/*
 * Shows a project's assets as tiles: a model serves one row per record of the manager's filtered
 * array, and a delegate paints the rows and answers clicks and tooltips. Records are read live, so
 * views need a reload after that array changes. Painting asks the model for a thumbnail, which is
 * decoded on first use or, for a hosted picture, fetched in the background; its arrival repaints
 * the tile through dataChanged. Painting and hit testing take badge, button and label positions
 * from shared helpers, so both must start from the same tile rectangle.
 */
#include "assets/ui/assetgrid.h"

#include "assets/assetdownload.h"
#include "assets/assetmanagermodel.h"
#include "assets/assetrecords.h"
#include "assets/assettile.h"
#include "assets/codecs/imagedecoder.h"
#include "controls/ui/appassetcollectionview.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QToolTip>
#include <QtMath>

#include <cmath>

#include <optional>

namespace zunds {

using archive::Value;

namespace {

const QColor kWarning = QColor::fromRgbF(0.996f, 0.733f, 0.18f);

// Types without a picture: thumbnail() returns null for them and the tile shows the extension
// instead. The comparison is exact, so callers pass the extension in lower case.
bool isKind(const QString &ext)
{
    return ext == QLatin1String("mp4") || ext == QLatin1String("mp3") || ext == QLatin1String("pdf") ||
           ext == QLatin1String("zip");
}

bool cornersTransparent(const QImage &image)
{
    if (image.isNull() || !image.hasAlphaChannel())
        return false;
    // Scaling to 2 by 2 averages each quarter of the picture into one pixel. In a 400 by 400 image
    // with a tenth of one quarter clear, that pixel's alpha is about 230, below 250, so the image
    // counts as transparent.
    const QImage small = image.scaled(2, 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            if (qAlpha(small.pixel(x, y)) < 250)
                return true;
    return false;
}

} // namespace

QImage assetSvgTileImage(const QString &path)
{
    QSvgRenderer renderer(path);
    const QSizeF natural = renderer.defaultSize();
    if (!renderer.isValid() || natural.width() <= 0 || natural.height() <= 0)
        return {};
    // A 50 by 200 drawing gets f = 2 and becomes 100 by 400. The cap works on each side separately
    // and bounds the memory used: 10 by 1000 would become 100 by 10000 and is cut to 100 by 2000.
    const qreal f = 100.0 / std::min(natural.width(), natural.height());
    const QSize size = (natural * f).toSize().boundedTo(QSize(2000, 2000));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

AssetGridModel::AssetGridModel(AssetManagerModel &model, QObject *parent) : QAbstractListModel(parent), m_model(model) {}

int AssetGridModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which would be a tile, has no children.
    return parent.isValid() ? 0 : int(m_model.filteredAssetArray().size());
}

Qt::ItemFlags AssetGridModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

void AssetGridModel::reload()
{
    // No rows are stored here, so the reset only makes the views read the filtered array again.
    // Cached pictures are kept.
    beginResetModel();
    endResetModel();
}

void AssetGridModel::refreshRows(const QList<int> &rows)
{
    // Rows outside the current list are skipped, so a list of rows from before a filter change
    // does no harm.
    for (int row : rows)
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row), index(row));
}

void AssetGridModel::clearCache()
{
    // Fetches under way stay in m_fetching, so none is started twice; their pictures are stored
    // when they arrive.
    m_cache.clear();
    m_hosted.clear();
}

void AssetGridModel::setEmbedding(const QString &projectID, const QString &recordPath, bool embedding)
{
    const QString key = embeddingKey(projectID, recordPath);
    // Nothing changes when the state is already as asked, which spares a repaint.
    if (embedding == m_embedding.contains(key))
        return;
    if (embedding)
        m_embedding.insert(key);
    else
        m_embedding.remove(key);
    // The mark is kept for an inactive project too, but none of its tiles are on show. data()
    // finds the mark once that project is active.
    if (projectID != m_model.document().activeProjectID())
        return;
    for (int i = 0; i < rowCount(); ++i)
        if (assetPath(m_model.filteredAssetArray().at(i)) == recordPath)
            refreshRows({i});
}

// Returns what can be shown now: null for kinds, a cached or freshly decoded picture for local
// files, and for hosted ones null until the fetch has finished. It runs inside data(), which is
// const, hence the mutable caches.
QImage AssetGridModel::thumbnail(int row) const
{
    const Value &record = m_model.filteredAssetArray().at(row);
    const QString stored = assetPath(record);
    const QString ext = QFileInfo(stored.section(QLatin1Char('/'), -1)).suffix().toLower();
    if (isKind(ext))
        return {};
    if (isHostedPath(stored)) {
        if (m_hosted.contains(stored))
            return m_hosted.value(stored);
        if (!m_fetching.contains(stored)) {
            // Entered before the download starts, so repaints in the meantime do not start
            // another. The callback takes it out whatever the result; after a failure nothing is
            // cached, and the next request for this tile fetches again.
            m_fetching.insert(stored);
            auto *self = const_cast<AssetGridModel *>(this);
            DownloadLimits limits;
            limits.maxBytes = 20 * 1024 * 1024;
            downloadAssetData(QUrl(stored), limits, self, [self, stored](DownloadResult result) {
                self->m_fetching.remove(stored);
                if (!result.data)
                    return;
                QString error;
                if (const auto decoded = decodeImageData(*result.data, stored, &error)) {
                    // The true size is passed on before scaling, because only the reduced picture
                    // is kept: 1600 by 800 is stored as 400 by 200.
                    self->m_model.noteHostedImageSize(stored, decoded->image.size());
                    self->m_hosted.insert(stored, decoded->image.scaled(400, 400, Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation));
                    // Rows are searched by path because the filter may have changed during the
                    // download, so the row that asked may now hold another asset.
                    for (int i = 0; i < self->rowCount(); ++i)
                        if (assetPath(self->m_model.filteredAssetArray().at(i)) == stored)
                            self->refreshRows({i});
                }
            });
        }
        return {};
    }
    const QString path = m_model.displayPath(record);
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // The modification time is part of the key, so a file changed on disk is decoded anew. The
    // entry under its old time stays until clearCache().
    const QString key = path + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (m_cache.contains(key))
        return m_cache.value(key);
    QImage image = ext == QLatin1String("svg") ? assetSvgTileImage(path) : decodeImageThumbnail(path, 400).value_or(QImage());
    // A failed decode is stored as a null image, so an unreadable file is not decoded again at
    // each repaint.
    m_cache.insert(key, image);
    return image;
}

QVariant AssetGridModel::data(const QModelIndex &index, int role) const
{
    // The filtered array can shrink before the views are reset, so an index that was valid may now
    // point past its end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Value &record = m_model.filteredAssetArray().at(index.row());
    const QString stored = assetPath(record);
    const QString name = stored.section(QLatin1Char('/'), -1);
    const QString ext = QFileInfo(name).suffix().toLower();
    switch (role) {
    case Qt::DisplayRole:
    case FileNameRole:
        return name;
    case Qt::ToolTipRole:
        return name;
    case RecordPathRole:
        return stored;
    case ExtensionRole:
        return ext;
    case EmbeddedRole:
        return assetEmbeddedFlag(record);
    case HostedRole:
        return isHostedPath(stored);
    case IdRole:
        return assetID(record);
    case LightTileRole:
        return assetText(record, QStringLiteral("bgcolor")) == QLatin1String("light");
    case RetinaRole:
        return QFileInfo(name).completeBaseName().endsWith(QLatin1String("@2x"));
    case MissingRole: {
        // A hosted path has no file on disk to look for, so it is not reported as missing.
        if (isHostedPath(stored))
            return false;
        return !QFileInfo::exists(m_model.displayPath(record));
    }
    case EmbeddingRole:
        return m_embedding.contains(embeddingKey(m_model.document().activeProjectID(), stored));
    case SizeMBRole:
        return double(QFileInfo(m_model.displayPath(record)).size()) / 1048576.0;
    case LargeRole: {
        // Only embedded files can be large. A PNG of 1,048,576 bytes is 1.0 MB and over the 0.99
        // limit; one of 1,000,000 bytes is about 0.95 and is not. Videos warn above 500.
        if (!assetEmbeddedFlag(record))
            return false;
        const qint64 bytes = QFileInfo(m_model.displayPath(record)).size();
        const double mb = double(bytes) / 1048576.0;
        if (ext == QLatin1String("mp4"))
            return mb > 500;
        return (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("png")) && mb > 0.99;
    }
    case ThumbnailRole:
    case Qt::DecorationRole: {
        const QImage image = thumbnail(index.row());
        if (role == ThumbnailRole)
            return image;
        return image.isNull() ? QVariant() : QVariant(QPixmap::fromImage(image));
    }
    default:
        return {};
    }
}

// --- the tile ---------------------------------------------------------------------------------

namespace {

// The tooltip has three states: none falls back to the tile's name, an empty string suppresses any
// tooltip, and other text is shown. toolTipAt() and helpEvent() depend on the difference between
// none and empty.
struct TileBadge
{
    QString text;
    std::optional<QString> toolTip; // none: the tile's own
};

// The badges in the tile's top left corner, left to right: the size warning
// or (linked and hosted files) the link, then the retina variant.
QList<TileBadge> tileBadges(const QModelIndex &index)
{
    QList<TileBadge> badges;
    // LargeRole is true only for embedded files, so the size warning and the link badge cannot
    // both apply.
    const bool large = index.data(AssetGridModel::LargeRole).toBool();
    if (large)
        badges << TileBadge{QStringLiteral("!"), QObject::tr("Large Asset Size: %1 MB")
                                                     .arg(index.data(AssetGridModel::SizeMBRole).toDouble(), 0, 'f', 1)};
    else if (!index.data(AssetGridModel::EmbeddedRole).toBool())
        badges << TileBadge{index.data(AssetGridModel::HostedRole).toBool() ? QStringLiteral("☁") : QStringLiteral("↗"),
                            std::nullopt};
    // Beside the size warning the retina badge says nothing of its own.
    if (index.data(AssetGridModel::RetinaRole).toBool())
        badges << TileBadge{QStringLiteral("2x"), large ? QString() : QObject::tr("@2x Variant")};
    return badges;
}

// A spinning progress indicator: twelve spokes, the brightest at `step`
// (modulo 12), fading behind it.
void paintTileSpinner(QPainter *painter, const QRectF &box, int step, const QColor &colour)
{
    painter->save();
    painter->translate(box.center());
    const qreal outer = box.width() / 2;
    for (int i = 0; i < 12; ++i) {
        QColor spoke = colour;
        // Counts how many spokes i lies behind the brightest. The remainder can be negative in
        // C++, hence the added 12: step 0 and i = 3 give -3, then 9, and an alpha of about 0.35.
        // The range runs from 1.0 down to 0.2.
        const int behind = ((step - i) % 12 + 12) % 12;
        spoke.setAlphaF(float(1.0 - 0.8 * behind / 11.0));
        painter->setPen(QPen(spoke, 2, Qt::SolidLine, Qt::RoundCap));
        // Spokes are 30 degrees apart. Subtracting 90 puts spoke 0 at the top, and as y grows
        // downwards they follow clockwise.
        const qreal angle = qDegreesToRadians(30.0 * i - 90.0);
        const QPointF dir(std::cos(angle), std::sin(angle));
        painter->drawLine(dir * outer * 0.45, dir * outer * 0.95);
    }
    painter->restore();
}

QRectF tileBadgeRect(const QRect &rect, qsizetype i)
{
    // Badges are 18 wide with a gap of 4, so the second starts 28 from the left edge. paint() and
    // toolTipAt() both use this, which keeps the tooltip areas on the drawn badges.
    return QRectF(rect.left() + 6 + 22 * qreal(i), rect.top() + 6, 18, 16);
}

} // namespace

assetManagerGridItem::assetManagerGridItem(QObject *parent) : QStyledItemDelegate(parent) {}

QSize assetManagerGridItem::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // A list row takes the width offered, but at least 1, as that width can be zero.
    if (listLayout)
        return QSize(std::max(1, option.rect.width()), tileSize.height());
    return tileSize;
}

QRect assetManagerGridItem::removeButtonRect(const QRect &rect) const
{
    // The callers here pass the tile's rectangle inset by one pixel, as paint() draws it; another
    // rectangle would shift the clickable area off the button.
    return QRect(rect.right() - 22, rect.top() + 6, 16, 16);
}

// Draws from back to front: card, picture or sign, spinner, badges, remove button, name and
// selection frame. Layout rectangles are relative to the tile's own corner and are moved to
// option.rect before use.
void assetManagerGridItem::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect rect = option.rect.adjusted(1, 1, -1, -1);
    const bool light = index.data(AssetGridModel::LightTileRole).toBool();
    QColor background, nameColour;
    // The name's colour is chosen together with the background to stay readable: a light tile in
    // the light interface is 60% black (153 of 255) with a white name, and in the dark interface
    // white with a black name.
    if (!darkInterface) {
        background = light ? QColor(0, 0, 0, 153) : QColor(0, 0, 0, 10);
        nameColour = light ? Qt::white : Qt::black;
    } else {
        background = light ? QColor(Qt::white) : QColor(255, 255, 255, 13);
        nameColour = light ? Qt::black : Qt::white;
    }
    QPainterPath card;
    card.addRoundedRect(rect, 10, 10);
    painter->fillPath(card, background);

    const QString ext = index.data(AssetGridModel::ExtensionRole).toString();
    // The first request may decode the file or start a fetch. A null image has size 0 by 0 in the
    // layout input.
    const QImage image = index.data(AssetGridModel::ThumbnailRole).value<QImage>();
    AssetTileInput input;
    input.width = option.rect.width();
    input.height = option.rect.height();
    input.ext = ext;
    input.listLayout = listLayout;
    input.imageSize = image.size();
    input.transparent = cornersTransparent(image);
    const AssetTileLayout layout = assetTileLayout(input);
    QRectF thumb = layout.thumbnail.translated(option.rect.topLeft()).intersected(QRectF(rect));
    if (option.state & QStyle::State_MouseOver) {
        const qreal f = assetTileScaleFactor(rect.width());
        // Scales about the centre, so the picture grows equally on all sides. It may then reach
        // past the card, which the clip below cuts off.
        thumb = QRectF(thumb.center() - QPointF(thumb.width() * f / 2, thumb.height() * f / 2), thumb.size() * f);
    }
    painter->setClipPath(card);
    const bool missing = index.data(AssetGridModel::MissingRole).toBool();
    const bool hosted = index.data(AssetGridModel::HostedRole).toBool();
    const bool embedding = index.data(AssetGridModel::EmbeddingRole).toBool();
    if (embedding)
        painter->setOpacity(0.2); // the thumbnail is dimmed while its asset is embedded
    if (!image.isNull()) {
        // With a token label the picture covers the area: 200 by 100 in a 100 by 100 space stays
        // 200 by 100 and overlaps 50 on each side, cut only by the card. Otherwise it fits inside,
        // as 100 by 50.
        const QSizeF fitted = QSizeF(image.size()).scaled(thumb.size(), layout.labelToken ? Qt::KeepAspectRatioByExpanding
                                                                                        : Qt::KeepAspectRatio);
        const QRectF target(thumb.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter->drawImage(target, image);
    } else {
        // Kinds show their type; a missing or loading picture a sign.
        QFont font = painter->font();
        QString text;
        QColor colour = nameColour;
        // Missing is tested first, so a lost PDF shows the warning and not its type. A picture
        // that exists but could not be decoded ends in the last branch and shows its extension.
        if (missing) {
            text = QStringLiteral("⚠");
            colour = kWarning;
        } else if (hosted && !isKind(ext)) {
            text = QStringLiteral("☁");
        } else {
            text = ext.toUpper();
            colour.setAlphaF(0.6f);
        }
        font.setPixelSize(int(std::max(10.0, thumb.height() * 0.3)));
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(thumb, Qt::AlignCenter, text);
    }
    // Clip and dimming end here, so the spinner and badges are drawn at full strength.
    painter->setClipping(false);
    painter->setOpacity(1.0);
    if (embedding)
        paintTileSpinner(painter, QRectF(QPointF(rect.center()) - QPointF(10, 10), QSizeF(20, 20)), spinnerStep,
                         nameColour);

    // Badges: hosted, linked (not for embedded), the retina variant, a size warning.
    const QList<TileBadge> badges = tileBadges(index);
    QFont badgeFont = painter->font();
    badgeFont.setPixelSize(9);
    badgeFont.setBold(true);
    painter->setFont(badgeFont);
    for (qsizetype i = 0; i < badges.size(); ++i) {
        const QRectF box = tileBadgeRect(rect, i);
        QPainterPath pill;
        pill.addRoundedRect(box, 5, 5);
        painter->fillPath(pill, badges.at(i).text == QLatin1String("!") ? kWarning : QColor(0, 0, 0, 64));
        painter->setPen(Qt::white);
        painter->drawText(box, Qt::AlignCenter, badges.at(i).text);
    }
    if (showRemoveFromGroup)
        paintTileRemoveButton(painter, removeButtonRect(rect), QColor(0, 0, 0, 64), Qt::white);

    if (!layout.labelHidden) {
        const QString name = index.data(Qt::DisplayRole).toString();
        QFont font = option.font;
        font.setPixelSize(std::max(8, int(layout.labelFontSize)));
        painter->setFont(font);
        const QRectF label = layout.label.translated(option.rect.topLeft());
        // Eliding in the middle keeps both the start of the name and its extension readable.
        const QString elided = QFontMetrics(font).elidedText(name, Qt::ElideMiddle, int(label.width()));
        if (layout.labelToken) {
            // The pill is 12 wider than the text but no wider than the label: 40 of text gives 52.
            const qreal w = std::min(label.width(), qreal(QFontMetrics(font).horizontalAdvance(elided) + 12));
            const QRectF token(label.center().x() - w / 2, label.top() - 1, w, label.height() + 2);
            QPainterPath pill;
            pill.addRoundedRect(token, token.height() / 2, token.height() / 2);
            painter->fillPath(pill, QColor(0, 0, 0, 140));
            painter->setPen(Qt::white);
        } else {
            painter->setPen(nameColour);
        }
        painter->drawText(label, (layout.labelLeftAligned ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, elided);
    }
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // Drawn last so that nothing covers it. The extra inset keeps the two pixel wide line
        // inside the card.
        painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 10, 10);
    }
    painter->restore();
}

std::optional<QString> assetManagerGridItem::toolTipAt(const QRect &tileRect, const QModelIndex &index, const QPoint &pos) const
{
    // The same inset as in paint(), so that the areas match what is drawn. The button is tested
    // before the badges.
    const QRect rect = tileRect.adjusted(1, 1, -1, -1);
    if (showRemoveFromGroup && removeButtonRect(rect).contains(pos))
        return tr("Remove From Group");
    const QList<TileBadge> badges = tileBadges(index);
    for (qsizetype i = 0; i < badges.size(); ++i)
        if (tileBadgeRect(rect, i).contains(pos) && badges.at(i).toolTip)
            return badges.at(i).toolTip;
    return std::nullopt;
}

bool assetManagerGridItem::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        if (const std::optional<QString> tip = toolTipAt(option.rect, index, event->pos())) {
            // An empty text hides any tooltip and still counts as handled; otherwise the base
            // class would show the tile's name over a badge meant to say nothing.
            if (tip->isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(event->globalPos(), *tip, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Unlike paint(), this leaves out the image's size and transparency and so loads no thumbnail. The
// result matches the drawn name only as long as assetTileLayout() places the label without them. A
// hidden label gives an empty rectangle, which contains no point.
QRect assetManagerGridItem::labelRect(const QRect &rect, const QModelIndex &index) const
{
    AssetTileInput input;
    input.width = rect.width();
    input.height = rect.height();
    input.ext = index.data(AssetGridModel::ExtensionRole).toString();
    input.listLayout = listLayout;
    const AssetTileLayout layout = assetTileLayout(input);
    if (layout.labelHidden)
        return QRect();
    return layout.label.translated(rect.topLeft()).toAlignedRect();
}

bool assetManagerGridItem::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (showRemoveFromGroup && removeButtonRect(option.rect.adjusted(1, 1, -1, -1)).contains(pos)) {
            Q_EMIT removeFromGroupClicked(index.data(AssetGridModel::IdRole).toString());
            // Returning here keeps the base class from handling the release as well. A click on
            // the name does not return, so it still gets there.
            return true;
        }
        if (mouse->button() == Qt::LeftButton && labelRect(option.rect, index).contains(pos))
            Q_EMIT labelClicked(index.row());
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace zunds
