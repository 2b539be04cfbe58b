// Shared set-up of the site windows' tests: themes in the test's support
// folder, a one-page project with a heading, the window opened on it, the
// canvas's computed colours and the main menu's commands.
#pragma once

#include "../../canvas/ui/canvastestsupport.h"
#include "../../inspector/ui/inspectorsite.h"

#include "app/menu/ui/mainmenu.h"
#include "platform/supportpaths.h"
#include "site/themes/themefile.h"
#include "site/themes/themelibrary.h"

#include <QAction>

namespace zunds::test {

// A user theme that colours the themed element's text `colour` through its
// palette swatch "1"; the library reads the folder again.
inline bool writeSiteRoadTheme(const QString &id, const QString &name, const QString &hex)
{
    SiteTheme theme;
    theme.id = id;
    theme.name = name;
    const QColor colour(hex);
    theme.palette = {QVariantMap{{QStringLiteral("swatchID"), QStringLiteral("1")},
                                 {QStringLiteral("hexValue"), hex},
                                 {QStringLiteral("rgbaValue"), QStringLiteral("rgba(%1,%2,%3,1.0)")
                                                                   .arg(colour.red())
                                                                   .arg(colour.green())
                                                                   .arg(colour.blue())},
                                 {QStringLiteral("swatchName"), QString()},
                                 {QStringLiteral("colorSetID"), QString()},
                                 {QStringLiteral("nameLocked"), 0}}};
    theme.rules = {{QStringLiteral("r1"), QString(), QStringLiteral("color"), QStringLiteral("var(--swatch-var-1)")},
                   {QStringLiteral("r2"), QStringLiteral("h1"), QStringLiteral("letter-spacing"), QStringLiteral("3px")}};
    QString error;
    const bool written = writeSiteThemeFile(theme, {}, SiteThemeLibrary::instance().userThemePath(id), &error);
    SiteThemeLibrary::instance().loadAllSiteThemes(supportFolderPath());
    return written;
}

// The computed colour of the canvas's heading ("rgb(255, 0, 0)").
inline QString headingColour(mainAppWindow &window)
{
    return evaluateNow(*window.WKwebCanvas(),
                       QStringLiteral("(function(){var h=document.querySelector('#doc-root h1');"
                                      "return h ? getComputedStyle(h).color : '';})()"))
        .toString();
}

inline bool waitForHeadingColour(mainAppWindow &window, const QString &colour)
{
    return waitUntil([&] { return headingColour(window) == colour; }, 10000);
}

inline QAction *siteCommand(const char *command)
{
    MainMenu *menu = MainMenu::current();
    if (!menu)
        return nullptr;
    menu->validateMenuItems();
    return menu->actionForCommand(QString::fromLatin1(command));
}

inline QString writeSiteRoadProject(const QTemporaryDir &dir, const QString &file, const QString &projectID)
{
    return writeInspectorSite(dir, file, projectID, QStringLiteral("<h1>Harbour</h1><p>Fish</p>"));
}

} // namespace zunds::test
