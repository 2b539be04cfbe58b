/*
 * Forwards what other subsystems ask of pages to the open document's PageOperations, held through
 * a QPointer that turns null when that object is destroyed. Each call that needs the object
 * therefore tests the pointer first; without it, some calls fall back to the PageHooks default and
 * the others do nothing or answer false or empty. The swatch and widget calls work on the project
 * state reached through the same pointer, changing the records and the caller's markup together.
 * The social image call needs no page operations and goes out on the notification bus.
 */
#include "pages/pagehooksimpl.h"

#include "canvas/notificationbus.h"
#include "code/zones/codewidgettext.h"
#include "colours/colourhooks.h"
#include "model/project/projectstate.h"
#include "pages/pagetemplates.h"

#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"

namespace zunds {

namespace {

// Flattens the tree depth first: a node is appended before its children, and the children carry
// depth + 1. A root folder holding one page gives the folder at depth 0, directly followed by the
// page at depth 1, so a reader can rebuild the nesting from order and depth alone.
void addTree(const QList<fileTreeObjPtr> &nodes, int depth, const QList<pageObjPtr> &pages,
             const QString &homePageID, QVariantList &out)
{
    for (const fileTreeObjPtr &node : nodes) {
        QVariantMap entry{{QStringLiteral("id"), node->layerID},
                          {QStringLiteral("name"), node->name},
                          {QStringLiteral("depth"), depth},
                          {QStringLiteral("isFolder"), node->isFolder()},
                          {QStringLiteral("isHome"), node->layerID == homePageID}};
        // Folders never match here, so their entries have no title or type key. The same holds for
        // a page node whose id is not among the pages.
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
    // Without page operations the answer is the default id, not an empty one, so callers still get
    // an id they can use.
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
    // The page operations can exist while no project state is set; the tree is then empty.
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

QVariantList PageOperationsHooks::triggerPopulatePageMenuForOldProjects(const QString &projectID,
                                                                        const QVariantMap &oldProject)
{
    if (!m_pages)
        return PageHooks::triggerPopulatePageMenuForOldProjects(projectID, oldProject);
    // Empty text becomes nullopt, so a value the old project lacks is told apart from one it has.
    auto text = [&](const char *key) -> std::optional<QString> {
        const QString value = oldProject.value(QLatin1String(key)).toString();
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    };
    // These three are set before the call below so that they are in place when it starts; they are
    // assigned even when absent, which clears what an earlier old project left behind.
    m_pages->oldProjectPageTitle = text("oldProjectPageTitle");
    m_pages->oldProjectKeyWords = text("oldProjectKeyWords");
    m_pages->oldProjectDescription = text("oldProjectDescription");
    m_pages->triggerPopulatePageMenuForOldProjects(oldProject.value(QStringLiteral("pageTableText")).toString());
    return {};
}

void PageOperationsHooks::processSocialPreviewImgChange(const QString &path)
{
    NotificationBus::instance().post(QStringLiteral("pageSocialImageChosen"), path);
}

bool PageOperationsHooks::pageRemoveAlert(const QString &message)
{
    if (!m_pages)
        return false;
    // True means the question was handed over, not that the page was deleted.
    m_pages->pageRemoveAlert(message);
    return true;
}

void PageOperationsHooks::programicallyAddPage(const QString &name)
{
    if (m_pages)
        m_pages->programicallyAddPage(name);
}

void PageOperationsHooks::addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> reply)
{
    // Exactly one branch runs, so reply is moved once and is never used after the move.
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

QVariantList PageOperationsHooks::addPageTemplateGlobalSwatches(const QVariantList &swatchData, bool isPage,
                                                              bool useTemplateColors, QString *markup)
{
    Q_UNUSED(isPage)
    ProjectState *state = m_pages ? m_pages->state() : nullptr;
    if (!state)
        return {};
    bool added = false;
    // Merges straight into the project's own swatch records. Unlike the default, useTemplateColors
    // is passed on and takes part in the merge.
    const QVariantList map = mergeTemplateSwatches(state->swatchThumb, swatchData, useTemplateColors, markup, &added);
    // The CSS variables are generated from the swatches, so they are refreshed after the merge,
    // and just when it added something.
    if (added)
        colourHooks().generateGlobalSwatchCSSVars();
    return map;
}

void PageOperationsHooks::addTemplateHTMLWidgets(const QVariantList &widgets, bool isZund, QString *markup)
{
    Q_UNUSED(isZund)
    ProjectState *state = m_pages ? m_pages->state() : nullptr;
    if (!state || widgets.isEmpty())
        return;
    // The list works on a copy of the stored records. New widgets reach the project only through
    // the assignment at the end; without it the markup could refer to ids the project does not
    // hold.
    CodeWidgetList list(state->codeSnippetData.toVariant().toList());
    list.addTemplateWidgets(widgets, markup);
    state->codeSnippetData = archive::Value::fromVariant(list.records());
}

} // namespace zunds
