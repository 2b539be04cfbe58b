/*
 * Converts between section-and-item positions and flat indexes into the shown list. Both
 * directions add up numberOfItemsInSection(), so collapsed categories and the single search
 * section shift them alike.
 */
#include "sections/librarysections.h"

namespace zunds {

int ShownSections::numberOfSections() const
{
    return searching ? 1 : int(counts.size());
}

int ShownSections::numberOfItemsInSection(int section) const
{
    if (searching)
        return section == 0 ? int(results) : 0;
    if (section < 0 || section >= counts.size() || collapsed.contains(section))
        return 0;
    return counts.at(section);
}

int ShownSections::flatIndex(int section, int item) const
{
    int flat = item;
    for (int s = 0; s < section; ++s)
        flat += numberOfItemsInSection(s);
    return flat;
}

bool ShownSections::indexPath(int flat, int *section, int *item) const
{
    if (flat < 0)
        return false;
    int offset = 0;
    // With counts 3, 2, 4 and section 1 collapsed, flat 4 gives section 2, item 1: a collapsed
    // section spans nothing and cannot match.
    for (int s = 0; s < numberOfSections(); ++s) {
        const int n = numberOfItemsInSection(s);
        if (flat < offset + n) {
            *section = s;
            *item = flat - offset;
            return true;
        }
        offset += n;
    }
    return false;
}

} // namespace zunds
