/*
 * Maps a control's state (theme flag, selection, role flags, type text) to the colours its widget
 * paints with. Each rule reads only its arguments and keeps nothing between calls, so a widget has
 * to ask again when its state or the theme changes. The rules are built on greyColour and
 * rgbColour, and a few shared tones such as brandColour, destructiveColour and dividerColour feed
 * several of them. An invalid QColor or an empty optional means there is no colour to apply, while
 * Qt::transparent is a valid colour that paints nothing.
 */
#include "controls/controlcolours.h"

namespace zunds {

QColor greyColour(double white, double alpha)
{
    // An alpha outside 0 to 1 would make fromRgbF return an invalid colour, which callers here
    // read as "none".
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

QColor rgbColour(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

QColor systemLabelColour(bool dark)
{
    return dark ? greyColour(1, 0.85) : greyColour(0, 0.85);
}

QColor systemSecondaryLabelColour(bool dark)
{
    // The two themes differ in strength as well as tone: white at 0.55 but black at 0.5.
    return dark ? greyColour(1, 0.55) : greyColour(0, 0.5);
}

QColor systemRedColour()
{
    return QColor(0xFF, 0x3B, 0x30);
}

QColor brandColour()
{
    return rgbColour(0.446, 0.107, 1.0);
}

QColor destructiveColour()
{
    return rgbColour(0.988, 0.264, 0.196);
}

double hoverScaleFactor(bool fillBtn, double customScaleFactor)
{
    // Tested first, so a filled button ignores its custom factor: (true, 1.2) gives 1.01, (false,
    // 1.2) gives 1.2.
    if (fillBtn)
        return 1.01;
    // Exactly 0 is the mark for "not set", so the comparison needs no tolerance; every other value
    // is passed through as it is.
    return customScaleFactor == 0.0 ? 1.05 : customScaleFactor;
}

CircleBtnColours circleBtnColours(bool dark, bool alwaysDarkMode, bool primaryBtn, bool brandBtn,
                                  bool includeBorder)
{
    CircleBtnColours c;
    // alwaysDarkMode can only force the dark look on; when it is false the theme decides.
    const bool darkLook = dark || alwaysDarkMode;
    c.background = darkLook ? greyColour(1, 0.1) : greyColour(0, 0.05);
    c.hover = darkLook ? greyColour(1, 0.2) : greyColour(0, 0.1);
    // Runs after the neutral colours so that it replaces both. Hover equals the resting colour, so
    // such a button doesn't change colour under the pointer.
    if (primaryBtn || brandBtn) {
        c.background = brandColour();
        c.hover = c.background;
    }
    // Follows alwaysDarkMode alone, not darkLook: a button that is dark only because of the theme
    // keeps whiteTint false.
    c.whiteTint = alwaysDarkMode;
    // Without a border the struct's defaults stand: an invalid colour and width 0.
    if (includeBorder) {
        c.border = greyColour(0, 0.6);
        c.borderWidth = 0.5;
    }
    return c;
}

FaceColours squareIconBtnColours(bool dark, const QColor &fillColor, const QColor &linkColour)
{
    FaceColours f;
    // A valid fillColor wins in both themes; the white fallbacks, 0.2 or 0.5, apply only when none
    // was given. The border is left invalid.
    f.background = fillColor.isValid() ? fillColor : (dark ? greyColour(1, 0.2) : greyColour(1, 0.5));
    f.foreground = dark ? QColor(Qt::white) : linkColour;
    return f;
}

FaceColours tabBtnColours(bool selected, bool dark, const QColor &tintColour, const QColor &accent)
{
    FaceColours f;
    // An unselected tab looks the same in both themes, and this is the only branch that uses
    // tintColour. Its border is transparent rather than invalid, so both branches return a full
    // set of valid colours, provided the tint is valid.
    if (!selected) {
        f.background = Qt::transparent;
        f.foreground = tintColour;
        f.border = Qt::transparent;
        return f;
    }
    f.background = dark ? greyColour(1, 0.1) : greyColour(1, 1);
    f.foreground = dark ? QColor(Qt::white) : accent;
    f.border = greyColour(0, 0.2);
    return f;
}

FaceColours sidebarTabBtnColours(bool on, bool dark, const QColor &accent)
{
    FaceColours f;
    if (on) {
        f.background = dark ? rgbColour(0.137, 0.145, 0.148) : QColor(Qt::white);
        f.foreground = dark ? QColor(Qt::white) : accent;
    } else {
        // Only the fill is set here. The foreground stays invalid, which tells the caller to leave
        // the icon's tint as it is.
        f.background = dark ? rgbColour(0.119, 0.127, 0.13) : rgbColour(0.907, 0.907, 0.907);
    }
    // Chosen by theme alone, on or off, with the same two values as dividerColour.
    f.border = dark ? greyColour(1, 0.15) : greyColour(0, 0.25);
    return f;
}

FaceColours pillBtnColours(const QString &type, bool dark)
{
    FaceColours f;
    // The match is exact and case-sensitive; any other text, the empty one included, gets the
    // neutral pill below.
    if (type == QLatin1String("warning")) {
        if (dark) {
            // Fill and border share one RGB value and differ only in alpha, 0.7 against 1, so a
            // change of tone has to be made in both lines.
            f.background = rgbColour(0.598, 0.453, 0.02, 0.7);
            f.border = rgbColour(0.598, 0.453, 0.02, 1);
            f.foreground = Qt::white;
        } else {
            f.background = rgbColour(1.0, 0.903, 0.611, 0.7);
            f.border = rgbColour(1.0, 0.903, 0.611, 1);
            f.foreground = rgbColour(0.453, 0.333, 0.0);
        }
        return f;
    }
    // The neutral fill is white at 0.3 in both themes; only the text follows the dark flag.
    f.background = greyColour(1, 0.3);
    f.border = Qt::transparent;
    f.foreground = systemLabelColour(dark);
    return f;
}

// Builds the face in layers, each later step overriding the earlier ones: neutral defaults, then
// the role or dark colours, then the disabled fill. The order of the steps is therefore the
// priority of the flags.
MainActionButtonFace mainActionButtonFace(const MainActionButtonFlags &flags, bool enabled, bool dark,
                                          double height, const QColor &accent)
{
    MainActionButtonFace face;
    // A rounded button gets half its height, so its ends are semicircles: height 30 gives radius
    // 15.
    face.radius = flags.isRounded ? double(float(height * 0.5)) : 5.0;
    face.background = greyColour(1, 1);
    face.title = systemLabelColour(dark);
    if (flags.isMuted)
        face.background = greyColour(0, 0.1);
    if (!enabled)
        face.background = QColor(0x8E, 0x8E, 0x93);
    // Among roles, destructive beats brand and brand beats the accent. A muted button with a role
    // loses its muted fill here, in both themes.
    if (flags.isPrimary || flags.isDestructive || flags.isBrand) {
        face.title = Qt::white;
        face.background = accent;
        if (flags.isDestructive)
            face.background = destructiveColour();
        else if (flags.isBrand)
            face.background = brandColour();
    } else if (dark) {
        face.title = Qt::white;
        face.background = flags.isMuted ? greyColour(1, 0.1) : rgbColour(0.471, 0.471, 0.471);
    }
    // Comes last so that disabled beats every role fill. Only the background changes: a disabled
    // primary button keeps the white title set above.
    if (!enabled)
        face.background = dark ? greyColour(1, 0.2) : greyColour(0, 0.1);
    // Doesn't look at enabled, so disabling a button never adds or removes its outline.
    face.outline = !dark && !flags.isPrimary && !flags.isDestructive && !flags.isMuted;
    return face;
}

QColor onOffCellBackground(bool on, bool dark)
{
    if (on)
        return dark ? rgbColour(0.29, 0.29, 0.29) : QColor(Qt::white);
    return dark ? QColor(Qt::black) : greyColour(0, 0.05);
}

PillColours pillLabelColours(const PillLabelFlags &flags, bool dark)
{
    // The tests run in order of priority, status before hover before solid: with warningTheme and
    // hoverMode both set, the pill keeps its warning colours.
    if (flags.warningTheme)
        return {rgbColour(1.0, 0.755, 0.031), rgbColour(0.2, 0.151, 0.006)};
    if (flags.dangerTheme)
        return {rgbColour(0.864, 0.207, 0.269), QColor(Qt::white)};
    if (flags.successTheme)
        return {rgbColour(0.172, 0.653, 0.238), QColor(Qt::white)};
    // From here on the text colour is nullopt, so the label keeps its own.
    if (flags.hoverMode)
        return {dark ? greyColour(1, 0.2) : greyColour(0, 0.1), std::nullopt};
    if (flags.solidColour)
        return {dark ? rgbColour(0.206, 0.216, 0.22) : rgbColour(0.902, 0.902, 0.906), std::nullopt};
    return {dark ? greyColour(1, 0.1) : greyColour(0, 0.05), std::nullopt};
}

QColor overlayPillColour(bool dark)
{
    // Dark gives a black pill and light a white one, the reverse of the neutral fills in
    // pillLabelColours.
    return dark ? greyColour(0, 0.6) : greyColour(1, 0.6);
}

BannerColours alertViewColours(const QString &type, bool dark)
{
    // Background and border of a typed banner are one RGB value at two alphas.
    auto pair = [](double r, double g, double b, double bgAlpha, double borderAlpha) {
        return BannerColours{rgbColour(r, g, b, bgAlpha), rgbColour(r, g, b, borderAlpha)};
    };
    if (type == QLatin1String("success"))
        return pair(0.15, 0.781, 0.194, 0.2, 0.7);
    // The only type that differs by theme. It has the RGB values of the warning pill in
    // pillBtnColours, with a fainter fill: 0.3 instead of 0.7.
    if (type == QLatin1String("warning"))
        return dark ? pair(0.598, 0.453, 0.02, 0.3, 1.0) : pair(1.0, 0.903, 0.611, 0.3, 1.0);
    if (type == QLatin1String("danger"))
        return pair(0.988, 0.275, 0.273, 0.3, 1.0);
    if (type == QLatin1String("primary"))
        return pair(0.633, 0.211, 0.948, 0.5, 1.0);
    // Reached for every type not matched above, including an empty one.
    if (dark)
        return {greyColour(0, 0.2), greyColour(0, 0.8)};
    return {greyColour(1, 1), greyColour(0, 0.1)};
}

QColor appLabelColour(bool dark, bool isTitle)
{
    if (isTitle)
        return dark ? QColor(Qt::white) : QColor(Qt::black);
    return dark ? greyColour(1, 0.75) : rgbColour(0.208, 0.208, 0.208);
}

QColor activatedLabelColour(bool dark)
{
    return dark ? rgbColour(0, 0.873, 0) : rgbColour(0.008, 0.749, 0.006);
}

QColor warningLabelColour()
{
    return rgbColour(0.78, 0.373, 0.373);
}

QColor fieldBorderColour(FieldCellKind kind, bool dark, bool editing)
{
    // In the light theme neither the kind nor editing changes the border.
    if (!dark)
        return greyColour(0.729, 1);
    // Tested before the kind, so all kinds share one border while being edited in the dark theme.
    if (editing)
        return greyColour(1, 0.6);
    return kind == FieldCellKind::TextField ? greyColour(1, 0.2) : greyColour(0.392, 1);
}

QColor miniSearchOutline(bool dark, bool editing)
{
    if (!dark)
        return greyColour(0.729, 1);
    return editing ? greyColour(0.633, 1) : greyColour(0.318, 1);
}

QColor linkTitleColour(LinkKind kind, bool dark)
{
    // There is no default case: a LinkKind added without its own case would fall through to the
    // invalid colour at the end.
    switch (kind) {
    case LinkKind::Blue:
        return rgbColour(0.057, 0.463, 0.936);
    case LinkKind::Red:
        return destructiveColour();
    case LinkKind::White:
        return dark ? QColor(Qt::white) : rgbColour(0.149, 0.149, 0.149);
    case LinkKind::Info:
        return Qt::white;
    }
    return {};
}

BackgroundColours backgroundColours(BackgroundKind kind, bool dark)
{
    // Shared by the asset manager, loading sheet and tool window, so changing it shifts all three.
    const QColor darkPanel = rgbColour(0.118, 0.126, 0.13);
    switch (kind) {
    case BackgroundKind::WindowBackground:
        return dark ? BackgroundColours{Qt::black, greyColour(1, 0.25)}
                    : BackgroundColours{Qt::white, greyColour(0, 0.25)};
    case BackgroundKind::ViewFill:
        // The empty second member leaves the line invalid, meaning no line is drawn.
        return {dark ? QColor(Qt::black) : QColor(Qt::white), {}};
    case BackgroundKind::AssetManager:
        return {dark ? darkPanel : rgbColour(0.831, 0.825, 0.831), {}};
    case BackgroundKind::LoadingSheet:
        return {dark ? darkPanel : greyColour(0.945, 1), {}};
    case BackgroundKind::ToolWindow:
        return {dark ? darkPanel : rgbColour(0.985, 0.98, 0.976), dividerColour(dark)};
    case BackgroundKind::Sidebar:
        return {dark ? rgbColour(0.12, 0.126, 0.129) : rgbColour(0.985, 0.98, 0.976), {}};
    case BackgroundKind::SubWindowToolbar:
        return {dark ? rgbColour(0.137, 0.145, 0.148) : QColor(Qt::white), dividerColour(dark)};
    case BackgroundKind::SplitViewToolbar:
        return {dark ? greyColour(1, 0.03) : QColor(Qt::white), dividerColour(dark)};
    case BackgroundKind::TabMenuContainer:
        // Hairlines only in the light theme.
        return dark ? BackgroundColours{greyColour(0, 0.2), Qt::transparent}
                    : BackgroundColours{Qt::white, greyColour(0, 0.2)};
    case BackgroundKind::SplitViewPane:
        // Transparent in the light theme, so whatever lies beneath the pane shows through.
        return {dark ? greyColour(1, 0.02) : QColor(Qt::transparent), dividerColour(dark)};
    case BackgroundKind::VibrancyToner:
        return {dark ? greyColour(0, 0.4) : greyColour(1, 0.4), {}};
    case BackgroundKind::VibrancyShader:
        return {dark ? greyColour(0, 0.5) : greyColour(1, 0.5), {}};
    // The line is black in both themes, only a little fainter in the dark one.
    case BackgroundKind::RoundedFloat:
        return {dark ? rgbColour(0.163, 0.173, 0.176) : rgbColour(0.985, 0.98, 0.976),
                greyColour(0, dark ? 0.3 : 0.4)};
    case BackgroundKind::BoxBackground:
        return dark ? BackgroundColours{Qt::black, greyColour(1, 0.2)}
                    : BackgroundColours{Qt::white, greyColour(0, 0.15)};
    case BackgroundKind::AppBackground:
        return dark ? BackgroundColours{Qt::black, rgbColour(0.463, 0.518, 0.553)}
                    : BackgroundColours{Qt::white, greyColour(0, 0.3)};
    }
    // Reached only by a value without a case; fill and line are both invalid then.
    return {};
}

QColor dividerColour(bool dark)
{
    // Several kinds in backgroundColours take their line from here, so a change reaches toolbars,
    // tool windows and split panes together.
    return dark ? greyColour(1, 0.15) : greyColour(0, 0.25);
}

QColor splitDividerColour(bool dark)
{
    return dark ? rgbColour(0.291, 0.306, 0.31) : rgbColour(0.738, 0.733, 0.733);
}

QColor bubbleColour(bool outgoing, bool dark)
{
    // An incoming bubble is the same opaque blue in both themes; only outgoing ones follow the
    // dark flag.
    if (!outgoing)
        return rgbColour(0.002, 0.557, 0.95);
    return dark ? greyColour(1, 0.1) : greyColour(0, 0.1);
}

QColor horizontalLineColour(bool dark)
{
    return dark ? greyColour(1, 0.25) : greyColour(0.581, 1);
}

BackgroundColours btnContainerColours(bool dark)
{
    return dark ? BackgroundColours{greyColour(1, 0.15), Qt::transparent}
                : BackgroundColours{Qt::transparent, greyColour(0, 0.15)};
}

QColor checkBoxBlackOffBackground(bool dark)
{
    return dark ? rgbColour(0.092, 0.098, 0.1) : QColor(Qt::white);
}

// An explicit appearance beats the program's theme: (Aqua, true) gives false. Only Inherited falls
// back to programDark. The function sees a single value, so a caller that wants an ancestor's
// appearance must resolve it first.
bool appearanceIsDark(ViewAppearance appearance, bool programDark)
{
    switch (appearance) {
    case ViewAppearance::Aqua:
    case ViewAppearance::VibrantLight:
        return false;
    case ViewAppearance::VibrantDark:
        return true;
    case ViewAppearance::Inherited:
        break;
    }
    return programDark;
}

ViewAppearance themeAppearance(bool dark)
{
    // Inverse of appearanceIsDark: passing the result there gives back the same dark flag.
    return dark ? ViewAppearance::VibrantDark : ViewAppearance::Aqua;
}

QColor visualEffectFill(EffectMaterial material, bool darkAppearance)
{
    // The popover material is a touch lighter than the window in both
    // appearances; the appearance-based one matches the window.
    if (material == EffectMaterial::Popover)
        return darkAppearance ? greyColour(0.17, 0.92) : greyColour(0.965, 0.92);
    // Every material other than Popover ends here. Alpha is 0.92 throughout, so only the grey
    // level tells the materials apart.
    return darkAppearance ? greyColour(0.15, 0.92) : greyColour(0.93, 0.92);
}

} // namespace zunds
