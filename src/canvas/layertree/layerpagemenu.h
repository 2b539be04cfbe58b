#pragma once

#include "pages/pagenavigatormodel.h"

#include <QList>
#include <QString>

namespace zunds {

// One entry of the page menu above the layer tree.
struct LayerPageMenuEntry
{
    enum Kind
    {
        Page,
        Folder, // a heading, not chosen
        Separator
    };
    Kind kind = Page;
    QString pageID;
    QString title;
    int level = 0;
    bool active = false;
    bool operator==(const LayerPageMenuEntry &) const = default;
};

// The menu's entries, arranged like the page navigator's tree: a folder is a
// heading between separators with its pages one level deeper; the home page
// says so in its title. With search text only the pages whose title holds it
// (any case) show, without folders or indentation.
QList<LayerPageMenuEntry> layerTreePageMenuEntries(const QList<fileTreeObjPtr> &roots, const QString &homePageID,
                                                   const QString &activePageID, const QString &search = {});
// "Search Pages - N".
QString layerTreePageSearchPlaceholder(int pageCount);

} // namespace zunds
