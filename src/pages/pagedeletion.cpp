// Deleting pages: through the canvas with the user's confirmation, at once
// (the navigator's multiple delete and the bulk window), never the home page.
#include "pages/pageoperations.h"

#include "classes/classsystemhooks.h"
#include "interactions/interactionhooks.h"
#include "model/text/jsliteral.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pagescripts.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace zunds {

void PageOperations::deletePage()
{
    const pageObjPtr page = getSelectedPageObj();
    if (!page)
        return;
    if (page->pageId() == homePageID()) {
        errorAlert(tr("It is not possible to delete the project home page."));
        return;
    }
    executeJS(scriptCall(QStringLiteral("SDM"), {jsLiteral(page->pageId()), jsLiteral(page->title())}));
}

void PageOperations::pageRemoveAlert(const QString &text)
{
    if (!m_host.question || !m_host.question(text, tr("Zunds"), tr("Delete page"), tr("Cancel")))
        return;
    const pageObjPtr page = getSelectedPageObj();
    if (!page || page->pageId() == homePageID())
        return;
    executeJS(scriptCall(QStringLiteral("DP"), {jsLiteral(page->pageId()), jsLiteral(page->name())}));
}

void PageOperations::pageDeleted(const QVariantMap &message)
{
    ProjectState *s = state();
    if (!s)
        return;
    // The page the canvas names, and only a page that exists and is not the
    // home page: a report must never take the first page by default.
    QVariant idValue = message.value(QStringLiteral("pageID"));
    const QString pageID = idValue.typeId() == QMetaType::Double ? QString::number(qint64(idValue.toDouble()))
                                                                 : idValue.toString();
    const int position = pageIndexOfID(pageID, s->pageData);
    if (position < 0 || pageID == s->homePageID) {
        qCWarning(lcPages) << "A deletion report for page" << pageID << "was ignored";
        return;
    }
    m_pageDeletion = true;
    s->pageData.removeAt(position);
    m_navigator->reloadContent(true, false);
    interactionHooks().populateMasterPageMenu();
    const int next = std::max(position - 1, 0);
    showPageAfterDeletion(pageID, next < s->pageData.size() ? s->pageData.at(next)->pageId() : s->homePageID);
    setUnsaved();
    classSystemHooks().calculateAllClassUsage();
    m_pageDeletion = false;
    afterPageListChange();
}

void PageOperations::programicallyDeletePage(const pageObjPtr &page)
{
    ProjectState *s = state();
    if (!s || !page || page->pageId() == s->homePageID || !s->pageData.contains(page))
        return;
    s->pageData.removeAll(page);
    m_navigator->reloadContent(true, false);
    showPageAfterDeletion(page->pageId(), s->homePageID);
    executeJS(scriptCall(QStringLiteral("deletePageProgramically"),
                         {jsLiteral(page->pageId()), jsLiteral(page->name())}));
    interactionHooks().populateMasterPageMenu();
    setUnsaved();
    afterPageListChange();
}

void PageOperations::showPageAfterDeletion(const QString &deletedID, const QString &nextID)
{
    // Page ids are taken again by later pages: a deleted page's history must
    // never come back for a new page of the same id.
    const bool shown = deletedID == currentActivePage();
    if (shown && m_host.setPageDeletionInProgress)
        m_host.setPageDeletionInProgress(true);
    if (m_host.removePageHistory)
        m_host.removePageHistory(deletedID);
    setActiveProjPage(nextID);
    if (shown && m_host.setPageDeletionInProgress)
        m_host.setPageDeletionInProgress(false);
}

void PageOperations::deletePages(const QStringList &pageIDs)
{
    for (const QString &id : pageIDs)
        programicallyDeletePage(getPageObjWithID(id, pages()));
}

} // namespace zunds
