#pragma once

#include "assets/assetdocument.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// The missing-asset window's work without its widgets: reconnecting an
// entry to a chosen file (and offering the other missing files found in the
// same folder), and removing entries from the project.
class MissingAssetRepair
{
public:
    explicit MissingAssetRepair(AssetDocument &document) : m_doc(document) {}

    // The row title: the file name, marked for page and project attachments.
    static QString titleFor(const MissingAsset &entry);
    // The file types the open panel offers for an entry.
    static QStringList allowedFileTypes(const MissingAsset &entry);

    // Reconnects entry `index` to `chosen`; with `searchOthers`, then offers
    // the other missing entries whose files lie in the chosen file's folder.
    void replaceMissingAsset(const QString &chosen, int index, bool searchOthers);
    // Removes the entries at `rows` from the project (from the highest row).
    void removeEntries(QList<int> rows);

private:
    struct Found
    {
        QString newPath;
        MissingAsset entry;
        int index;
    };
    void searchForOtherAssetsInThisLocation(const QString &chosen);

    AssetDocument &m_doc;
};

} // namespace zunds
