#include "pages/pagehooksimpl.h"

#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"

namespace zunds {

namespace {

void addTree(const QList<fileTreeObjPtr> &nodes, int depth, const QList<pageObjPtr> &pages,
             const QString &homePageID, QVariantList &out)
{
    for (const fileTreeObjPtr &node : nodes) {
        QVariantMap entry{{QStringLiteral("id"), node->layerID},
                          {QStringLiteral("name"), node->name},
                          {QStringLiteral("depth"), depth},
                          {QStringLiteral("isFolder"), node->isFolder()},
                          {QStringLiteral("isHome"), node->layerID == homePageID}};
        for (const pageObjPtr &page : pages)
            if (node->isPage() && page->pageId() == node->layerID) {
                entry.insert(QStringLiteral("title"), page->title());
                entry.insert(QStringLiteral("type"), page->type());
                break;
            }
        out.append(entry);
        addTree(node->children, depth + 1, pages, homePageID, out);
    }
}

} // namespace

PageOperationsHooks::PageOperationsHooks(PageOperations &pages) : m_pages(&pages)
{
}

QString PageOperationsHooks::activePageID() const
{
    return m_pages ? m_pages->currentActivePage() : PageHooks::activePageID();
}

void PageOperationsHooks::setActiveProjPage(const QString &pageID)
{
    if (m_pages)
        m_pages->setActiveProjPage(pageID);
}

bool PageOperationsHooks::isActivePageCodePage() const
{
    return m_pages && m_pages->isActivePageCodePage();
}

QVariantList PageOperationsHooks::pageTree() const
{
    QVariantList out;
    if (!m_pages || !m_pages->state())
        return out;
    addTree(buildSiteStructure(*m_pages->state()), 0, m_pages->pages(), m_pages->homePageID(), out);
    return out;
}

void PageOperationsHooks::addPageAttachmentViaDrag(const QString &path)
{
    if (m_pages)
        m_pages->addPageAttachmentViaDrag(path);
}

void PageOperationsHooks::triggerPopulatePageMenuForOldProjects(const QString &oldPageData)
{
    if (m_pages)
        m_pages->triggerPopulatePageMenuForOldProjects(oldPageData);
}

void PageOperationsHooks::programicallyAddPage(const QString &name)
{
    if (m_pages)
        m_pages->programicallyAddPage(name);
}

void PageOperationsHooks::addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> reply)
{
    if (m_pages)
        m_pages->addNewPageWithMCP(body, std::move(reply));
    else
        PageHooks::addNewPageWithMCP(body, std::move(reply));
}

std::optional<QString> PageOperationsHooks::duplicatePageWithID(const QString &pageID)
{
    return m_pages ? m_pages->duplicatePageWithID(pageID) : std::nullopt;
}

bool PageOperationsHooks::updatePageInfoForID(const QString &pageID, const QVariantMap &values,
                                              const QString &projectID)
{
    return m_pages && m_pages->updatePageInfoForID(pageID, values, projectID);
}

} // namespace zunds
