/*
 * Joins the document window's font state to the font windows and web font menus, whose shared
 * objects hold one set of hooks for the program. wireFontWindows assigns those hooks, so a later
 * call replaces the hooks of an earlier one. Requests run from a menu or font window through a
 * hook to DocumentFonts or the active project's state, and font signals come back to refresh the
 * menus or raise the missing font manager. The hooks hold guarded pointers and give an empty or
 * default answer once the document is gone. The connection flag and the missing font manager are
 * shared between lambdas that outlive the call.
 */
#include "app/ui/wirefonts.h"

#include "app/document/projectfiles.h"
#include "app/document/wirefonts.h"
#include "app/shell/toolwindowopeners.h"
#include "app/ui/mainappwindow.h"
#include "canvas/notificationbus.h"
#include "controls/controltheme.h"
#include "fonts/documentfonts.h"
#include "fonts/fontfetcher.h"
#include "fonts/ui/fontmanager.h"
#include "fonts/ui/fontwindowhost.h"
#include "fonts/ui/missingfontmanager.h"
#include "fonts/ui/webfontmenu.h"
#include "model/text/jsliteral.h"
#include "platform/networkmonitor.h"
#include "platform/ui/qtprompter.h"

#include <QPointer>
#include <QScreen>

namespace zunds {

namespace {

// Goes through QVariant's list form, so a value that holds no list gives an empty result. Entries
// keep their order, and duplicates stay.
QStringList textList(const archive::Value &value)
{
    QStringList list;
    for (const QVariant &v : value.toVariant().toList())
        list << v.toString();
    return list;
}

} // namespace

void wireFontWindows(mainAppWindow &window)
{
    ZundsDocument *doc = &window.document();
    DocumentFonts *fonts = wireDocumentFonts(*doc);
    // Static because the shared host keeps its address after this function returns. The theme is
    // asked for through the function, not fixed here.
    static QtPrompter prompter([] { return appDarkMode(); });
    // Starts as true, so the menus count as online until the monitor reports a loss. It lives on
    // the heap because the lambdas that read and write it run after this call ends.
    auto online = std::make_shared<bool>(true);

    // The missing font manager: one per document window, made on first use.
    auto missing = std::make_shared<QPointer<missingFontManager>>();
    auto missingWindow = [&window, missing]() -> missingFontManager * {
        // The guarded pointer turns null if the manager is destroyed, so the next call makes a new
        // one instead of using a dead window.
        if (!*missing) {
            *missing = new missingFontManager(&window);
            (*missing)->setWindowFlags(Qt::Tool);
            // Closing only hides the window, so the same manager serves the next check.
            QObject::connect(missing->data(), &missingFontManager::closeRequested, missing->data(), &QWidget::hide);
        }
        return missing->data();
    };
    QObject::connect(fonts, &DocumentFonts::missingFontsChecked, &window,
                     [&window, missingWindow, missing](const QStringList &families) {
                         if (families.isEmpty()) {
                             // Tests the pointer instead of calling missingWindow(), which would
                             // build a manager only to hide it.
                             if (*missing)
                                 (*missing)->hide();
                             return;
                         }
                         missingFontManager *manager = missingWindow();
                         // The families go in before the reload, so the table is rebuilt from the
                         // new list.
                         manager->setMissingFonts(families);
                         manager->reloadTable();
                         manager->show();
                         // Centres the manager on the window, after show() because a widget never
                         // shown may not have its real size yet. A 1000x800 window at (100, 100)
                         // has its centre at (599, 499); a 400x300 manager has its own at (199,
                         // 149), so it moves to (400, 350).
                         manager->move(window.geometry().center() - manager->rect().center());
                         manager->raise();
                     });

    FontWindowHost &windows = FontWindowHost::shared();
    windows.prompter = &prompter;
    windows.refreshHostedFonts = [fonts = QPointer<DocumentFonts>(fonts)] {
        if (fonts)
            fonts->refreshHostedFonts();
    };
    windows.refreshAllFonts = [fonts = QPointer<DocumentFonts>(fonts)] {
        if (fonts)
            fonts->refreshAllFonts();
    };
    windows.processInstallGoogleFont = [fonts = QPointer<DocumentFonts>(fonts)](const QString &entry, bool refresh) {
        if (fonts)
            fonts->processInstallGoogleFont(entry, refresh);
    };
    windows.removeFontFromProject = [fonts = QPointer<DocumentFonts>(fonts)](const QString &family) {
        if (fonts)
            fonts->removeFontFromProject(family);
    };
    // Without a font state the answer is an empty list, so callers need no separate check.
    windows.hostedFontNames = [fonts = QPointer<DocumentFonts>(fonts)] {
        return fonts ? fonts->hostedFontNames() : QStringList();
    };
    windows.missingFontResolved = [missing](const QString &family) {
        if (*missing)
            (*missing)->familyResolved(family);
    };

    WebFontMenuContext &menus = WebFontMenuContext::shared();
    menus.kitID = [fonts = QPointer<DocumentFonts>(fonts)] { return fonts ? fonts->typekitKitID() : QString(); };
    menus.typekitFaces = [fonts = QPointer<DocumentFonts>(fonts)] {
        return fonts ? fonts->typekitFontDetails() : QList<QVariantMap>();
    };
    menus.hostedFontsCSS = [fonts = QPointer<DocumentFonts>(fonts)](const QString &base) {
        return fonts ? fonts->hostedFontsCSS(base) : QString();
    };
    // The menus are the program's and may outlive this window: they reach
    // its document only while it is there.
    menus.likedFonts = [doc = QPointer<ZundsDocument>(doc)] {
        // Two cases lead to an empty list: the document is gone, or no project is active.
        const ProjectState *state = doc ? ProjectFiles::of(*doc).activeProjectState() : nullptr;
        return state ? textList(state->likedFonts) : QStringList();
    };
    menus.setLikedFonts = [doc = QPointer<ZundsDocument>(doc)](const QStringList &liked) {
        if (!doc)
            return;
        if (ProjectState *state = ProjectFiles::of(*doc).activeProjectState()) {
            QVariantList list;
            for (const QString &name : liked)
                list << name;
            // Replaces the whole list instead of merging, and stores it in the list form that
            // textList reads back.
            state->likedFonts = archive::Value::fromVariant(list);
        }
        doc->setProjectStateUnsaved();
    };
    menus.useGoogleFonts = [doc = QPointer<ZundsDocument>(doc)] {
        const ProjectState *state = doc ? ProjectFiles::of(*doc).activeProjectState() : nullptr;
        // With no project to ask, Google fonts count as switched on; only an active project can
        // turn them off.
        return !state || state->useGoogleFonts;
    };
    // Reads through the shared pointer at each call, so the menus see the present state and not a
    // copy from wiring time.
    menus.online = [online] { return *online; };

    // The menus and the class editor follow every change of the font lists.
    QObject::connect(fonts, &DocumentFonts::hostedFontsBuilt, &window, [] { webFontMenu::reloadAllFontMenus(); });

    // Connection lost and back: the canvas reloads its hosted fonts.
    auto *monitor = new NetworkMonitor(&window);
    QObject::connect(monitor, &NetworkMonitor::connectionBecameUnreachable, &window, [online] {
        *online = false;
        // The flag changes before the post, so an observer that asks the menus already finds them
        // offline. The text "0" means lost and "1" means back.
        NotificationBus::instance().post(QStringLiteral("networkConnection"), QStringLiteral("0"));
    });
    // The monitor is used here only for the loss; the return is taken from the document's own
    // signal. The installed fonts are read at that moment, so the canvas also gets fonts added
    // while offline.
    QObject::connect(doc, &ZundsDocument::networkConnection, &window, [doc, fonts, online](const QString &) {
        doc->executeJS(QStringLiteral("loadGoogleFonts(%1);").arg(jsLiteral(fonts->installedFontsText())));
        NotificationBus::instance().post(QStringLiteral("networkConnection"), QStringLiteral("1"));
        *online = true;
    });

    ToolWindowOpeners &openers = ToolWindowOpeners::instance();
    // An opener is three functions: open, close, and whether the window is open now.
    openers.registerOpener(QStringLiteral("fontManager"),
                           {[] {
                                fontManager *manager = fontManager::shared();
                                manager->show();
                                manager->raise();
                                manager->activateWindow();
                            },
                            [] {
                                // Uses existing(), which may be null, so that closing or asking
                                // for the state does not need a manager to be made.
                                if (fontManager *manager = fontManager::existing())
                                    manager->hide();
                            },
                            [] { return fontManager::existing() && fontManager::existing()->isVisible(); }});
    openers.registerOpener(QStringLiteral("missingFonts"),
                           {[fonts = QPointer<DocumentFonts>(fonts)] {
                                // Opening starts a check instead of showing a window. The
                                // missingFontsChecked handler above then shows the manager if
                                // families are missing, or hides it if there are none.
                                if (fonts)
                                    fonts->checkForMissingFonts();
                            },
                            [missing] {
                                if (*missing)
                                    (*missing)->hide();
                            },
                            [missing] { return *missing && (*missing)->isVisible(); }});
}

} // namespace zunds
