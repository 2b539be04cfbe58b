#pragma once

#include <QList>
#include <QSet>

namespace zunds {

// The shared mechanics of the section and component grids: one grid section
// per category (one section of results while searching), and the flat list
// the grid indexes.

// The flat list without the collapsed categories: walks the counts with a
// running offset; a collapsed category advances the offset too.
template <typename T>
QList<T> filterCollapsedObjects(const QList<T> &list, const QList<int> &counts, const QSet<int> &collapsed)
{
    QList<T> out;
    qsizetype offset = 0;
    for (int i = 0; i < counts.size(); ++i) {
        const int c = counts.at(i);
        if (!collapsed.contains(i) && list.size() >= offset + c)
            out.append(list.mid(offset, c));
        offset += c;
    }
    return out;
}

// What a grid shows of a library: `counts` per category, the collapsed
// categories, and while searching the number of results.
struct ShownSections
{
    const QList<int> &counts;
    const QSet<int> &collapsed;
    bool searching = false;
    qsizetype results = 0;

    int numberOfSections() const;
    int numberOfItemsInSection(int section) const;
    // Item plus the shown items of all earlier sections: an index into the shown list.
    int flatIndex(int section, int item) const;
    // Section and item of a flat index (the inverse of flatIndex); false outside.
    bool indexPath(int flat, int *section, int *item) const;
};

} // namespace zunds
