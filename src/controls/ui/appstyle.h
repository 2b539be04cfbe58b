#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

class QAbstractButton;
class QAction;
class QApplication;
class QLabel;
class QProgressBar;

namespace zunds {

// The program's one palette for the light and the dark theme. The custom
// controls keep their own colour rules (controlcolours.h); these are the
// colours of everything between them: windows, panes, fields, buttons,
// lists, menus and the accent the selection and focus share.
struct AppColours
{
    QColor window;      // window and dialog background
    QColor pane;        // sidebars and tool panes
    QColor raised;      // cards and tiles on the window background
    QColor field;       // text fields, lists
    QColor fieldBorder; // resting field outline
    QColor fieldFocus;  // outline while editing
    QColor buttonFace;  // plain push buttons
    QColor buttonLine;  // their outline (invalid: none)
    QColor buttonPressed;
    QColor text;
    QColor secondaryText;
    QColor disabledText;
    QColor accent;
    QColor accentText;
    QColor separator;
    QColor hover; // rows and flat buttons under the pointer
    QColor tooltip;
    QColor tooltipText;
    QColor link;
};
const AppColours &appColours(bool dark);
QPalette appPalette(bool dark);

// One spacing scale and the radii the controls define, for layouts that
// want to line up with them.
namespace spacing {
constexpr int xxs = 2;
constexpr int xs = 4;
constexpr int s = 8;
constexpr int m = 12;
constexpr int l = 16;
constexpr int xl = 24;
constexpr double fieldRadius = 3;  // text fields
constexpr double buttonRadius = 5; // main action buttons, segments
constexpr double searchRadius = 6; // search fields, icon buttons
constexpr double cardRadius = 8;   // tiles, cards, thumbnails
constexpr int controlHeight = 24;  // fields, buttons and pop-ups
} // namespace spacing

// Draws Qt's stock widgets the way the program's own controls are drawn:
// rounded fields and buttons, quiet scroll bars, accent selection and focus.
class AppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    AppStyle();

    void polish(QPalette &palette) override;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
};

// Draws the menu item's title from character `from` on in the small grey
// type of a secondary note ("Contact" then " - /info/contact.php"); 0 or a
// position at the end draws the whole title plainly.
void setMenuItemGreyFrom(QAction *item, int from);

// Gives a button the icon-font glyph `glyph` (appicons.h) and keeps `text`
// as its accessible name and tool tip when it has none; where the font is
// missing the button shows `text` instead.
void setAppIcon(QAbstractButton *button, const QString &glyph, const QString &text = QString());
// Shows the icon-font glyph `glyph` as the label's text, in the label's own
// colour and size; where the font is missing the label shows `text`.
void setAppIconLabel(QLabel *label, const QString &glyph, const QString &text = QString());
// The glyph as rich text to stand before words in a label ("<glyph> Page
// name already used!"), or `text` where the font is missing.
QString appIconHtml(const QString &glyph, const QString &text = QString());
// A small busy bar (no range, no text) for work of unknown length, hidden
// until shown.
QProgressBar *makeBusyBar(QWidget *parent, const QString &objectName);

// The interface font: Inter when it is installed (scripts/install-deps.sh
// installs it), else the desktop's own, at the size the layouts are made for.
QFont appInterfaceFont();

// Installs the style, palette and font on the application and keeps the
// palette on the program's theme (ControlTheme) from then on.
void installAppStyle(QApplication &app);

} // namespace zunds
