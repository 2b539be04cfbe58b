// Shared set-up of the code-page window tests: a project whose second page
// is a code page, the real window opened on it, and that page shown in its
// code-page view.
#pragma once

#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/wirepages.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/wirecodepages.h"
#include "app/ui/wiresite.h"
#include "code/codepages/ui/codepageview.h"
#include "model/project/projectstate.h"
#include "pages/pagehooks.h"
#include "pages/pageoperations.h"
#include "site/settings/ui/siteoptions.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>
#include <QTemporaryDir>

namespace zunds::test {

// One code page of a test project: its name, code and suffix ("" for html).
struct CodePageSpec
{
    QString name;
    QString code;
    QString suffix;
};

// A project of a home page (id "1", `homeMarkup` in its container) and the
// code pages `pages` with ids "2", "3", …; the home page is the active one.
inline ProjectState codePagesProjectState(const QString &projectID, const QList<CodePageSpec> &pages,
                                          const QString &homeMarkup = QStringLiteral("<p>Home</p>"))
{
    ProjectState state;
    state.projectID = projectID;
    state.frameworkVersion = QStringLiteral("bootstrap5");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\">%1</div></section></div>")
                         .arg(homeMarkup);
    pageObjPtr home = pageObj::create();
    home->setPageId(QStringLiteral("1"));
    home->setName(QStringLiteral("Home"));
    state.pageData = {home};
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString id = QString::number(i + 2);
        state.zundData += QStringLiteral("<div class=\"page\" id=\"pc-%1\" data-page-id=\"%1\" data-type=\"code\"></div>").arg(id);
        pageObjPtr page = pageObj::create();
        page->setPageId(id);
        page->setName(pages.at(i).name);
        page->setType(QStringLiteral("code"));
        page->setPageCode(pages.at(i).code);
        if (!pages.at(i).suffix.isEmpty())
            page->setPageSuffix(pages.at(i).suffix);
        state.pageData.append(page);
    }
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    return state;
}

// A project of a home page and a code page (id "2") holding `pageCode`.
inline QString writeCodePageProject(const QTemporaryDir &dir, const QString &pageCode,
                                    const QString &suffix = QString(), const QString &fileName = QStringLiteral("codepage.zund"))
{
    return writeTestProject(dir.filePath(fileName),
                            codePagesProjectState(QStringLiteral("CODEPAGE"), {{QStringLiteral("Code"), pageCode, suffix}}));
}

// The active project's code page as the window holds it.
inline pageObjPtr activeCodePage(mainAppWindow &window)
{
    return documentPageOperations(window.document()).getSelectedPageObj();
}

// Opens the project and shows its code page; its view once the preview has
// loaded (and its page reported), or null.
inline codePageWKWebView *openCodePage(mainAppWindow &window, const QString &path)
{
    window.resize(1400, 900);
    window.show();
    QApplication::setActiveWindow(&window);
    if (!openAndWait(window, path))
        return nullptr;
    documentPageOperations(window.document()).setActiveProjPage(QStringLiteral("2"));
    codePageWKWebView *view = activeCodePageView(window);
    if (!view) {
        ADD_FAILURE() << "the window shows no code-page view";
        return nullptr;
    }
    if (!waitUntil([view] { return view->session().previewsLoaded() > 0; })) {
        ADD_FAILURE() << "the code page's preview never loaded: shown " << view->session().loadsFinished()
                      << " times, view at " << view->url().toString().toStdString() << ", loading "
                      << view->page()->isLoading() << ", code page active "
                      << pageHooks().isActivePageCodePage() << ", active page "
                      << documentPageOperations(window.document()).currentActivePage().toStdString()
                      << ", view visible " << view->isVisible();
        return nullptr;
    }
    // The editor script is up once its globals answer.
    if (!waitUntil([view] { return evaluateNow(*view, QStringLiteral("typeof restoreSelection")).toString() ==
                                   QLatin1String("function"); })) {
        ADD_FAILURE() << "the editor script never answered at " << view->url().toString().toStdString();
        return nullptr;
    }
    return view;
}

// Waits until the view's preview has loaded again after `count` loads.
inline bool waitForLoad(codePageWKWebView &view, quint64 count)
{
    return waitUntil([&] { return view.session().previewsLoaded() > count; }) &&
           waitUntil([&] { return evaluateNow(view, QStringLiteral("typeof restoreSelection")).toString() ==
                                  QLatin1String("function"); });
}

// File ▸ Project Settings through the menu; the sheet once it shows, or null.
inline siteOptions *openProjectSettingsSheet(mainAppWindow &window)
{
    MainMenu *menu = MainMenu::current();
    if (!menu)
        return nullptr;
    menu->validateMenuItems();
    QAction *item = menu->actionForCommand(QString::fromLatin1(menucommand::openProjectSettings));
    if (!item || !item->isEnabled())
        return nullptr;
    item->trigger();
    siteOptions *settings = siteWindows(window)->siteOptionsController();
    return settings && waitUntil([&] { return settings->isVisible(); }) ? settings : nullptr;
}

} // namespace zunds::test
