/*
 * Turns the page navigator's tree into the flat list of entries a page menu shows. Each root is
 * walked depth first into one list, with folders written as headings between separators. A search
 * is a second pass over that finished list, so it matches the title as shown, home page suffix
 * included, and returns the pages alone at level 0.
 */
#include "canvas/layertree/layerpagemenu.h"

#include <QCoreApplication>

namespace zunds {

namespace {

void addEntries(const fileTreeObjPtr &node, int level, const QString &homePageID, const QString &activePageID,
                QList<LayerPageMenuEntry> &out)
{
    // Folder nesting is bounded by the navigator; the walk keeps its own stack anyway.
    struct Pending
    {
        fileTreeObjPtr node;
        int level;
        bool closeFolder;
    };
    QList<Pending> pending{{node, level, false}};
    while (!pending.isEmpty()) {
        const Pending next = pending.takeLast();
        // Tested before the null check, because a closing marker carries no node.
        if (next.closeFolder) {
            out.append({LayerPageMenuEntry::Separator, {}, {}, next.level, false});
            continue;
        }
        if (!next.node)
            continue;
        if (next.node->isFolder()) {
            out.append({LayerPageMenuEntry::Separator, {}, {}, next.level, false});
            out.append({LayerPageMenuEntry::Folder, next.node->layerID, next.node->name, next.level, false});
            // The stack is last in, first out, so a folder's closing separator goes in before its
            // children, and the children go in backwards. A folder at level 0 with pages A and B
            // comes out as separator, folder, A, B, separator, with A and B at level 1.
            pending.append({nullptr, next.level, true});
            for (auto it = next.node->children.crbegin(); it != next.node->children.crend(); ++it)
                pending.append({*it, next.level + 1, false});
            continue;
        }
        QString title = next.node->name;
        if (next.node->layerID == homePageID)
            title = QCoreApplication::translate("LayerTree", "%1 (Home Page)").arg(title);
        out.append({LayerPageMenuEntry::Page, next.node->layerID, title, next.level,
                    next.node->layerID == activePageID});
    }
}

} // namespace

QList<LayerPageMenuEntry> layerTreePageMenuEntries(const QList<fileTreeObjPtr> &roots, const QString &homePageID,
                                                   const QString &activePageID, const QString &search)
{
    QList<LayerPageMenuEntry> all;
    for (const fileTreeObjPtr &root : roots)
        addEntries(root, 0, homePageID, activePageID, all);
    if (search.isEmpty())
        return all;
    QList<LayerPageMenuEntry> found;
    for (LayerPageMenuEntry entry : std::as_const(all)) {
        if (entry.kind != LayerPageMenuEntry::Page || !entry.title.contains(search, Qt::CaseInsensitive))
            continue;
        entry.level = 0;
        found.append(entry);
    }
    return found;
}

QString layerTreePageSearchPlaceholder(int pageCount)
{
    return QCoreApplication::translate("LayerTree", "Search Pages - %1").arg(pageCount);
}

} // namespace zunds
