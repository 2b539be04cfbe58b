/*
 * Repairs the document's list of missing assets by pointing an entry at a chosen file or by
 * removing it from the project. replaceMissingAsset handles one entry and can then look through
 * the chosen file's folder for others, which come back to it one by one with the search turned
 * off. Entries are addressed by their position in the list, and each repair or removal shortens
 * it, so several entries are worked through from the highest position down.
 */
#include "assets/missingrepair.h"

#include "canvas/layertree/layertext.h"
#include "model/text/escaping.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zunds {

QString MissingAssetRepair::titleFor(const MissingAsset &entry)
{
    return getMissingFileTitle(entry.path.section(QLatin1Char('/'), -1), entry.type);
}

QStringList MissingAssetRepair::allowedFileTypes(const MissingAsset &entry)
{
    static const QStringList own = {QStringLiteral("attachment"), QStringLiteral("project-attachment"),
                                    QStringLiteral("pdf"),        QStringLiteral("mp3"),
                                    QStringLiteral("zip"),        QStringLiteral("mp4")};
    // These types accept only the missing file's own extension, as written and in capitals:
    // "report.pdf" gives "pdf" and "PDF". A name without an extension gives an empty list.
    if (own.contains(entry.type)) {
        const QString ext = QFileInfo(entry.path.section(QLatin1Char('/'), -1)).suffix();
        QStringList types;
        if (!ext.isEmpty())
            types << ext << ext.toUpper();
        return types;
    }
    static const QStringList images = {QStringLiteral("jpeg"), QStringLiteral("JPEG"), QStringLiteral("jpg"),
                                       QStringLiteral("JPG"),  QStringLiteral("png"),  QStringLiteral("PNG"),
                                       QStringLiteral("gif"),  QStringLiteral("GIF"),  QStringLiteral("svg"),
                                       QStringLiteral("SVG"),  QStringLiteral("ico"),  QStringLiteral("ICO")};
    return images;
}

void MissingAssetRepair::replaceMissingAsset(const QString &chosen, int index, bool searchOthers)
{
    if (index < 0 || index >= m_doc.missingAssets().size())
        return;
    // Copied out of the list, because the fields are still needed after the row is removed below.
    const MissingAsset entry = m_doc.missingAssets().at(index);
    const int copiesBefore = int(m_doc.workingCopies().entries().size());
    m_doc.addReconnectedAsset(chosen);
    QString newPath = chosen;
    const WorkingCopies copies = m_doc.workingCopies();
    // A grown list means that reconnecting made a working copy, which is then the last entry: with
    // 3 before and 4 after, the fourth is ours. The pages are pointed at that copy; otherwise they
    // get the chosen path unchanged.
    if (copies.entries().size() > copiesBefore && !copies.entries().last().copy.isEmpty()) {
        newPath = replaceASCIIChars(copies.entries().last().copy);
        Q_EMIT m_doc.assetsChanged();
    }
    m_doc.processUpdateMissingAssetPath({newPath, entry.path, entry.type, entry.pageIndex});
    m_doc.removeMissingAssetAt(index);
    // The asset record gets the chosen file itself, not the working copy that the pages may use.
    if (entry.type != QLatin1String("attachment"))
        m_doc.replaceAssetRecordPath(chosen, entry.path);
    // Searching after the removal keeps the repaired entry out of the search and the collected
    // positions current.
    if (searchOthers)
        searchForOtherAssetsInThisLocation(chosen);
}

void MissingAssetRepair::searchForOtherAssetsInThisLocation(const QString &chosen)
{
    const QString folder = QFileInfo(chosen).path() + QLatin1Char('/');
    QList<Found> found;
    const QList<MissingAsset> list = m_doc.missingAssets();
    for (int k = 0; k < list.size(); ++k) {
        const QString candidate = folder + list.at(k).path.section(QLatin1Char('/'), -1);
        if (QFileInfo(candidate).isFile())
            found.append({candidate, list.at(k), k});
    }
    if (found.isEmpty())
        return;
    // Without a host callback to ask the user, nothing more is reconnected.
    const auto &host = m_doc.host();
    if (!host.callBackAlert ||
        !host.callBackAlert(QCoreApplication::translate(
                                "assets", "Zunds has found a number of currently missing assets in the last location "
                                          "you selected from. Would you like Zunds to auto connect these missing "
                                          "assets for you?"),
                            QStringLiteral("Zunds"), QCoreApplication::translate("assets", "Yes, Reconnect"),
                            QCoreApplication::translate("assets", "Cancel")))
        return;
    // Each call removes its row, so the highest goes first: with finds at 1 and 4, repairing 1
    // first would move the other to 3. Passing false keeps the question from being asked again for
    // each file.
    for (int i = int(found.size()) - 1; i >= 0; --i)
        replaceMissingAsset(found.at(i).newPath, found.at(i).index, false);
}

void MissingAssetRepair::removeEntries(QList<int> rows)
{
    // Going from the highest row down keeps the remaining row numbers valid. Each row should be
    // given once, since after a removal the same number names the entry that moved up.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= m_doc.missingAssets().size())
            continue;
        const MissingAsset entry = m_doc.missingAssets().at(row);
        m_doc.removeMissingAssetAt(row);
        m_doc.removeAssetFromProjectAssetsArray(entry.path, entry.type, entry.pageIndex);
    }
}

} // namespace zunds
