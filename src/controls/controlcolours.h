#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace zunds {

// The colour rules of the custom controls, apart from their widgets so they
// can be checked without a screen. "dark" is the program's dark flag.

// A grey with white level `white` and alpha `alpha` (0 to 1).
QColor greyColour(double white, double alpha);
// Red, green, blue and alpha from 0 to 1.
QColor rgbColour(double r, double g, double b, double a = 1.0);

// System-like colours the rules refer to.
QColor systemLabelColour(bool dark);
QColor systemSecondaryLabelColour(bool dark);
QColor systemRedColour();
QColor brandColour();       // #721BFF
QColor destructiveColour(); // #FC4332

// Hover zoom of a hover button: 1.01 for filled buttons, else the custom
// factor, 1.05 when that is 0.
double hoverScaleFactor(bool fillBtn, double customScaleFactor);

struct CircleBtnColours
{
    QColor background; // resting background (bgColor)
    QColor hover;      // background while the pointer is inside
    bool whiteTint = false;
    QColor border; // invalid when no border
    double borderWidth = 0;
};
CircleBtnColours circleBtnColours(bool dark, bool alwaysDarkMode, bool primaryBtn, bool brandBtn,
                                  bool includeBorder);

struct FaceColours
{
    QColor background;
    QColor foreground; // title or icon tint
    QColor border;     // invalid when none
};
FaceColours squareIconBtnColours(bool dark, const QColor &fillColor, const QColor &linkColour);
FaceColours tabBtnColours(bool selected, bool dark, const QColor &tintColour, const QColor &accent);
// Fill, tint (invalid: leave the tint) and the left hairline's colour.
FaceColours sidebarTabBtnColours(bool on, bool dark, const QColor &accent);
FaceColours pillBtnColours(const QString &type, bool dark);

struct MainActionButtonFlags
{
    bool isPrimary = false, isDestructive = false, isMuted = false, isBrand = false, isRounded = false;
};
struct MainActionButtonFace
{
    QColor background;
    QColor title;
    bool outline = false; // #949494 one point inside the edge
    double radius = 5;
};
MainActionButtonFace mainActionButtonFace(const MainActionButtonFlags &flags, bool enabled, bool dark,
                                          double height, const QColor &accent);
QColor onOffCellBackground(bool on, bool dark);

// Pill label fill; `text` is set only where a status rule recolours the text.
struct PillColours
{
    QColor fill;
    std::optional<QColor> text;
};
struct PillLabelFlags
{
    bool warningTheme = false, dangerTheme = false, successTheme = false, hoverMode = false,
         solidColour = false;
};
PillColours pillLabelColours(const PillLabelFlags &flags, bool dark);
QColor overlayPillColour(bool dark);

// Message banner colours by type ("success", "warning", "danger", "primary").
struct BannerColours
{
    QColor background, border;
};
BannerColours alertViewColours(const QString &type, bool dark);

// Label colours.
QColor appLabelColour(bool dark, bool isTitle);
QColor activatedLabelColour(bool dark);
QColor warningLabelColour();

// Border of the bezeled field cells.
enum class FieldCellKind
{
    TextField,
    TextFieldNormal,
    SecureTextField
};
QColor fieldBorderColour(FieldCellKind kind, bool dark, bool editing);
// Outline of the small search field.
QColor miniSearchOutline(bool dark, bool editing);

enum class LinkKind
{
    Blue,
    Red,
    White,
    Info
};
QColor linkTitleColour(LinkKind kind, bool dark);

// Plain painted backgrounds and strips.
enum class BackgroundKind
{
    WindowBackground,
    ViewFill,
    AssetManager,
    LoadingSheet,
    ToolWindow,
    Sidebar,
    SubWindowToolbar,
    SplitViewToolbar,
    TabMenuContainer,
    SplitViewPane,
    VibrancyToner,
    VibrancyShader,
    RoundedFloat,
    BoxBackground,
    AppBackground
};
struct BackgroundColours
{
    QColor fill;
    QColor line; // stroke, border or hairline colour; invalid when none
};
BackgroundColours backgroundColours(BackgroundKind kind, bool dark);
// The hairline of dividers, toolbars and panes: black 0.25 or white 0.15.
QColor dividerColour(bool dark);
// The split view's own divider.
QColor splitDividerColour(bool dark);
QColor bubbleColour(bool outgoing, bool dark);
// The thin separator box: #949494, or white at 0.25 in the dark theme.
QColor horizontalLineColour(bool dark);
// The framed button container: clear with a black 0.15 border (light), or a
// white 0.15 fill without border (dark).
BackgroundColours btnContainerColours(bool dark);

// The black check box's face while it is off (white or #17191A).
QColor checkBoxBlackOffBackground(bool dark);

// The appearance a view draws in. Inherited takes the nearest ancestor's,
// and in the end the program's theme.
enum class ViewAppearance
{
    Inherited,
    Aqua,
    VibrantLight,
    VibrantDark
};
bool appearanceIsDark(ViewAppearance appearance, bool programDark);
// The appearance the program's theme gives a view that follows it.
ViewAppearance themeAppearance(bool dark);
// The stock materials of a visual-effect view that the program uses.
enum class EffectMaterial
{
    AppearanceBased = 0,
    Popover = 6
};
// The translucent fill that stands for a blurred material: nothing can be
// blurred behind a widget, so the material becomes a tinted, mostly opaque
// surface in the appearance's colours.
QColor visualEffectFill(EffectMaterial material, bool darkAppearance);

} // namespace zunds
