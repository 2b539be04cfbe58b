// The page actions of the navigator's context menu.
#include "code/codepagehooks.h"
#include "pages/newpagerequest.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/pagetemplatesource.h"
#include "pages/ui/pagenavigator.h"
#include "pages/ui/pagetreeitemmodel.h"

#include <QMenu>

namespace zunds {

void pageNavigatorTree::addPageActions(QMenu &menu, const QString &id)
{
    PageNavigatorModel &nav = m_pages.navigator();
    PageOperations *pages = &m_pages;
    const pageObjPtr page = getPageObjWithID(id, m_pages.pages());
    const bool home = id == m_pages.homePageID();
    const bool isCode = page && page->type() == QLatin1String("code");

    menu.addAction(tr("Settings"), this, [pages] { pages->openPageOptions(); });
    if (!home)
        menu.addAction(tr("Rename"), this, [this, id] {
            const QModelIndex row = qobject_cast<PageTreeItemModel *>(model())->indexForID(id);
            if (row.isValid())
                edit(row);
        });
    menu.addAction(tr("Duplicate"), this, [&nav, id] { nav.duplicateLayer(id); });
    if (!home && page) {
        const bool excluded = requestFlag(page->excludePage());
        menu.addAction(excluded ? tr("Include in Export") : tr("Exclude From Export"), this,
                       [pages, id] { pages->excludePage(id); });
    }
    if (page) {
        QMenu *areas = menu.addMenu(tr("Global Areas"));
        areas->setTitle(tr("Global Areas"));
        const bool top = requestFlag(page->showNav());
        const bool bottom = requestFlag(page->showFooter());
        areas->addAction(top ? tr("Hide Top") : tr("Show Top"), this,
                         [pages, id] { pages->processToggleGlobalArea(id, QStringLiteral("showNav")); });
        areas->addAction(bottom ? tr("Hide Bottom") : tr("Show Bottom"), this,
                         [pages, id] { pages->processToggleGlobalArea(id, QStringLiteral("showFooter")); });
        if (top == bottom) {
            areas->addSeparator();
            areas->addAction(top ? tr("Hide Both") : tr("Show Both"), this, [pages, id] {
                pages->processToggleGlobalArea(id, QStringLiteral("showNav"));
                pages->processToggleGlobalArea(id, QStringLiteral("showFooter"));
            });
        }
    }
    if (isCode) {
        menu.addSeparator();
        menu.addAction(tr("Edit Page Code"), this, [pages, id] {
            // Without the code editor, the page settings' Code tab edits the page.
            if (!codePageHooks().editCodePage(id)) {
                pages->requestedSettingsTab = 3;
                pages->openPageOptions();
            }
        });
    }
    menu.addSeparator();
    menu.addAction(tr("Copy Page URL"), this, [pages, id] { pages->copyPageURL(id); });
    if (page && !isCode) {
        const bool canSave = pageTemplateSource().canSaveTemplates();
        for (int tag : {0, 1}) {
            QAction *item = menu.addAction(tag == 0 ? tr("Create Page Template") : tr("Export Page Template"),
                                           this, [pages, tag] { pages->createPageTemplate(tag); });
            item->setEnabled(canSave);
        }
    }
    if (!home) {
        menu.addSeparator();
        menu.addAction(tr("Delete"), this, [&nav, id] { nav.deleteLayer(id); });
    }
}

} // namespace zunds
