// Shared set-up of the site windows' tests: themes in the test's support
// folder, a one-page project with a heading and a paragraph in the project's
// own colour, the window opened on it, the canvas's computed styles and the
// main menu's commands.
#pragma once

#include "../../canvas/ui/canvastestsupport.h"
#include "../../inspector/ui/inspectorsite.h"

#include "app/menu/ui/mainmenu.h"
#include "model/swatchobject.h"
#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"
#include "site/themes/themefile.h"
#include "site/themes/themelibrary.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QComboBox>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

namespace zunds::test {

// The background every road theme gives the element it is set on.
inline const QString kSiteRoadThemeBackground = QStringLiteral("rgb(17, 21, 28)");

// A user theme that colours the themed element's text `colour` through its
// palette swatch "1" and its background kSiteRoadThemeBackground (and
// `moreRules`); the library reads the folder again.
inline bool writeSiteRoadTheme(const QString &id, const QString &name, const QString &hex,
                               const QList<SiteThemeRule> &moreRules = {})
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
                   {QStringLiteral("r2"), QStringLiteral("h1"), QStringLiteral("letter-spacing"), QStringLiteral("3px")},
                   {QStringLiteral("r3"), QString(), QStringLiteral("background-color"), kSiteRoadThemeBackground}};
    theme.rules << moreRules;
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

// The project's own swatch "1", which the paragraph's class uses.
inline const QString kSiteRoadProjectSwatch = QStringLiteral("rgb(255, 0, 255)");

// A project with a heading and a paragraph coloured by the project's swatch "1".
inline QString writeSiteRoadProject(const QTemporaryDir &dir, const QString &file, const QString &projectID)
{
    ProjectState state;
    state.projectID = projectID;
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>Harbour</h1><p class=\"fish\">Fish</p></div>"
                                    "</section></div>");
    auto none = swatchObject::create();
    none->setSwatchID(QStringLiteral("-1"));
    none->setHexValue(QStringLiteral("#FFFFFF"));
    none->setRgbaValue(QStringLiteral("rgba(255,255,255,1.0)"));
    auto magenta = swatchObject::create();
    magenta->setSwatchID(QStringLiteral("1"));
    magenta->setHexValue(QStringLiteral("#FF00FF"));
    magenta->setRgbaValue(QStringLiteral("rgba(255,0,255,1.0)"));
    state.swatchThumb = {none, magenta};
    state.customClassData = QStringLiteral(".fish{color:var(--swatch-var-1);}");
    return writeInspectorProject(dir, file, state);
}

// A computed style property of the first element the selector picks on the canvas.
inline QString canvasStyle(mainAppWindow &window, const QString &selector, const QString &property)
{
    return evaluateNow(*window.WKwebCanvas(),
                       QStringLiteral("(function(){var e=document.querySelector(%1);"
                                      "return e ? getComputedStyle(e)[%2] : '';})()")
                           .arg(jsLiteral(selector), jsLiteral(property)))
        .toString();
}

// A click on `widget` (at `at`, else its middle) sent to its window as the
// window system sends it, so an open window-modal sheet blocks it as it
// blocks the user's (QTest's clicks on a widget skip that check).
inline void clickInWindow(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    // Scrolled to first, as the user scrolls a long list or panel to reach it.
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(up))
            area->ensureWidgetVisible(widget);
    QWidget *top = widget->window();
    const QPoint local = at == QPoint(-1, -1) ? widget->rect().center() : at;
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
}

// Chooses item `index` of a pop-up button as the user does: a click opens
// its list, a click on the item picks it. False when the list did not open,
// the item is not there or the list stayed open; what the choice did (the
// button may go back to its former item) is the caller's to check.
inline bool chooseFromPopUpAt(QComboBox *box, int index)
{
    if (index < 0 || index >= box->count())
        return false;
    clickInWindow(box);
    QAbstractItemView *list = box->view();
    if (!waitUntil([&] { return list->isVisible(); }, 10000))
        return false;
    const QModelIndex item = list->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(item);
    clickInWindow(list->viewport(), list->visualRect(item).center());
    return waitUntil([&] { return !list->isVisible(); }, 10000);
}

// The same for the item that carries `data`.
inline bool chooseFromPopUp(QComboBox *box, const QVariant &data)
{
    return chooseFromPopUpAt(box, box->findData(data));
}

// A click on a check box's box, where the user clicks it.
inline void clickCheckBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    clickInWindow(box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

// Types into a cell of the rule table as the user does: a click, F2, the
// text, Return.
inline bool typeIntoRuleCell(QTableWidget *table, int row, int column, const QString &text)
{
    table->scrollToItem(table->item(row, column));
    clickInWindow(table->viewport(), table->visualItemRect(table->item(row, column)).center());
    QTest::keyClick(table, Qt::Key_F2);
    auto *cell = table->viewport()->findChild<QLineEdit *>();
    if (!cell)
        return false;
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cell, text);
    QTest::keyClick(cell, Qt::Key_Return);
    // The table commits a typed cell once the key's turn of the event loop ends.
    return waitUntil([&] { return table->item(row, column)->text() == text; });
}

} // namespace zunds::test
