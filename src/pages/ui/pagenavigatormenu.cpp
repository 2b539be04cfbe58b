// The page actions of the navigator's context menu.
#include "code/codepagehooks.h"
#include "controls/appicons.h"
#include "pages/newpagerequest.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/pagetemplatesource.h"
#include "pages/ui/pagenavigator.h"
#include "pages/ui/pagetreeitemmodel.h"

#include <QMenu>

namespace zunds {

// Builds the entries from the page's state at this moment, so a menu kept after a flag changes
// would show stale wording. The handlers run later and therefore copy the id and the
// PageOperations pointer. When the id matches no page, page is null and the export, global area,
// code and template entries are left out.
void pageNavigatorTree::addPageActions(QMenu &menu, const QString &id)
{
    PageNavigatorModel &nav = m_pages.navigator();
    PageOperations *pages = &m_pages;
    const pageObjPtr page = getPageObjWithID(id, m_pages.pages());
    const bool home = id == m_pages.homePageID();
    const bool isCode = page && page->type() == QLatin1String("code");

    // No id is passed here: the settings sheet takes the current active page when it is
    // constructed.
    menu.addAction(tr("Settings"), this, [pages] { pages->openPageOptions(); })
        ->setIcon(appIcon(QStringLiteral("sliders")));
    if (!home)
        menu.addAction(tr("Rename"), this, [this, id] {
                // Looked up when the action fires, not when the menu is built, so a page that has
                // lost its row opens no editor. The view's model has to be a PageTreeItemModel for
                // this cast.
                const QModelIndex row = qobject_cast<PageTreeItemModel *>(model())->indexForID(id);
                if (row.isValid())
                    edit(row);
            })->setIcon(appIcon(QStringLiteral("tag")));
    menu.addAction(tr("Duplicate"), this, [&nav, id] { nav.duplicateLayer(id); })
        ->setIcon(appIcon(QStringLiteral("clone")));
    if (!home && page) {
        // Both wordings trigger the same call; the flag picks just the label and the icon.
        const bool excluded = requestFlag(page->excludePage());
        menu.addAction(excluded ? tr("Include in Export") : tr("Exclude From Export"), this,
                       [pages, id] { pages->excludePage(id); })
            ->setIcon(appIcon(excluded ? QStringLiteral("check-square") : QStringLiteral("times-circle")));
    }
    if (page) {
        QMenu *areas = menu.addMenu(tr("Global Areas"));
        areas->setTitle(tr("Global Areas"));
        areas->setIcon(appIcon(QStringLiteral("globe")));
        const bool top = requestFlag(page->showNav());
        const bool bottom = requestFlag(page->showFooter());
        areas->addAction(top ? tr("Hide Top") : tr("Show Top"), this,
                         [pages, id] { pages->processToggleGlobalArea(id, QStringLiteral("showNav")); })
            ->setIcon(appIcon(QStringLiteral("arrow-up")));
        areas->addAction(bottom ? tr("Hide Bottom") : tr("Show Bottom"), this,
                         [pages, id] { pages->processToggleGlobalArea(id, QStringLiteral("showFooter")); })
            ->setIcon(appIcon(QStringLiteral("arrow-down")));
        // The handler toggles both areas, which fits the label when they agree. With the top shown
        // and the bottom hidden, two toggles would swap them instead, so the entry is left out.
        if (top == bottom) {
            areas->addSeparator();
            areas->addAction(top ? tr("Hide Both") : tr("Show Both"), this, [pages, id] {
                     pages->processToggleGlobalArea(id, QStringLiteral("showNav"));
                     pages->processToggleGlobalArea(id, QStringLiteral("showFooter"));
                 })->setIcon(appIcon(QStringLiteral("bars")));
        }
    }
    if (isCode) {
        menu.addSeparator();
        menu.addAction(tr("Edit Page Code"), this, [pages, id] {
                // Without the code editor, the page settings' Code tab edits the page.
                if (!codePageHooks().editCodePage(id)) {
                    // 3 is the zero-based place of the Code tab in the settings sheet, after
                    // General, SEO and Social Cards; it is set before the sheet is opened.
                    pages->requestedSettingsTab = 3;
                    pages->openPageOptions();
                }
            })->setIcon(appIcon(QStringLiteral("code")));
    }
    menu.addSeparator();
    menu.addAction(tr("Copy Page URL"), this, [pages, id] { pages->copyPageURL(id); })
        ->setIcon(appIcon(QStringLiteral("clipboard")));
    if (page && !isCode) {
        const bool canSave = pageTemplateSource().canSaveTemplates();
        for (int tag : {0, 1}) {
            QAction *item = menu.addAction(tag == 0 ? tr("Create Page Template") : tr("Export Page Template"),
                                           this, [pages, tag] { pages->createPageTemplate(tag); });
            // Both template entries stay in the menu but are greyed out when the source cannot
            // save templates.
            item->setEnabled(canSave);
            item->setIcon(appIcon(tag == 0 ? QStringLiteral("plus-square") : QStringLiteral("share-square-o")));
        }
    }
    if (!home) {
        menu.addSeparator();
        menu.addAction(tr("Delete"), this, [&nav, id] { nav.deleteLayer(id); })
            ->setIcon(appIcon(QStringLiteral("trash")));
    }
}

} // namespace zunds
