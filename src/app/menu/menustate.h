#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace zunds {

// One change to the main menu's enabled state. Items are named by their
// English title and matched against the translated title (or, for the two
// product menus "Zund" and "Fesk" in the delegate's tables, the title as it
// is).
struct MenuStep
{
    enum class Kind
    {
        SheetFlag,  // sets the program-wide sheetModeActive
        MainItem,   // a top-level item of the main menu
        AutoEnable, // whether a menu validates its items itself
        Item,       // an item of a menu
    };
    Kind kind;
    QString menu;  // menu outlet (AutoEnable, Item)
    QString title; // English title (MainItem, Item)
    bool value = false;
    bool translate = true;

    bool operator==(const MenuStep &) const = default;
};

// The document window's tables.
// Opens the document menus once a project is shown.
std::vector<MenuStep> enableMenuItemsSteps();
// Closes (enable false) or reopens the menus around a sheet on the window.
std::vector<MenuStep> toggleMainMenuForSheetModeSteps(bool enable);
// Applies the current preview mode.
std::vector<MenuStep> toggleMainMenuForPreviewModeSteps(bool previewModeActive);

// The application delegate's tables: menus on while a document window is
// shown, off while only the start window is.
std::vector<MenuStep> delegateEnableMenuItemsSteps();
std::vector<MenuStep> hideMenuItemsSteps();

// What the steps act on: the real menus, or a recorder in tests. Titles
// arrive already translated; a title that matches nothing is skipped.
class MenuStateTarget
{
public:
    virtual ~MenuStateTarget() = default;
    virtual void setMainItemEnabled(const QString &title, bool enabled) = 0;
    virtual void setAutoEnablesItems(const QString &menu, bool autoEnables) = 0;
    virtual void setItemEnabled(const QString &menu, const QString &title, bool enabled) = 0;
};

using MenuTitleTranslator = std::function<QString(const QString &key)>;
// Applies the steps in order; SheetFlag steps set sheetModeActive.
void applyMenuSteps(const std::vector<MenuStep> &steps, MenuStateTarget &target,
                    const MenuTitleTranslator &translate);

// Program-wide: a sheet is open on the document window. The canvas ignores
// mouse hits while it is set.
bool sheetModeActive();
void setSheetModeActive(bool active);

// Announces changes of sheetModeActive (main thread).
class SheetModeNotifier : public QObject
{
    Q_OBJECT
public:
    static SheetModeNotifier &instance();

Q_SIGNALS:
    void sheetModeActiveChanged(bool active);

private:
    SheetModeNotifier() = default;
};

// Sheets open 53 points below the window's own top bar.
constexpr double sheetTopBarHeight = 53.0;
// The sheet's place for a proposed rectangle given in window coordinates
// whose y axis points up (the origin is the anchor's lower edge): the same
// rectangle moved down by the top bar's height.
QRectF positionSheet(const QRectF &proposed);
// The same placement in Qt's top-down widget coordinates.
QRectF positionSheetTopDown(const QRectF &proposed);

// The integer plus its lowest bit: odd values go up by one, even values stay.
// The largest int (odd) becomes the largest even int instead of overflowing.
int makeIntegerEven(int value);

} // namespace zunds
