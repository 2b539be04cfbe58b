/*
 * Looks a page id up among the project's pages and answers the home page otherwise.
 */
#include "pages/activepage.h"

namespace zunds {

QString checkActivePageExists(const QString &pageID, const ProjectState &state)
{
    for (const pageObjPtr &page : state.pageData)
        if (page && page->pageId() == pageID)
            return pageID;
    return state.homePageID;
}

} // namespace zunds
