#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace zunds {

// The script expressions that ask the canvas for its whole state, and the
// readers of the canvas's answers.

inline constexpr char16_t kSaveDataSeparator[] = u"/**SAVEDATA**/";
inline constexpr char16_t kScreenshotSeparator[] = u"/**SCREENSHOT**/";

// One expression that evaluates to the ten save parts, as a list: no text a
// part holds (a class's CSS, the page markup) can move another part.
QString createSaveJSCall();

// The ten parts of the canvas's save answer, raw (the save tidies them).
struct CanvasSaveParts
{
    QString customClassData;            // class CSS, desktop
    QString customClassDataTablet;      // class CSS, tablet
    QString customClassDataMobile;      // class CSS, mobile
    QString customClassDataMobileSmall; // class CSS, small mobile
    QString globalButtonStyle;
    QString swatchClassData;
    QString customBackgroundStyles;
    QString customBackgroundStylesLive;
    QString zundData;      // section markup of all pages
    QString mobAutoLayout; // "true" or "false"
};

// Reads the canvas's save answer: the list createSaveJSCall() yields, or the
// older form of one text with each part followed by "/**SAVEDATA**/".
// Anything but ten parts: no result, and `error` says why.
std::optional<CanvasSaveParts> parseCanvasSaveAnswer(const QVariant &answer, QString *error = nullptr);
// The older form alone. The page markup is the only part that can hold the
// separator text itself (typed by the user); it is kept whole.
std::optional<CanvasSaveParts> parseCanvasSaveString(const QString &answer, QString *error = nullptr);

// What the capture expression needs to know about the open project.
struct CaptureScreenState
{
    // The page whose markup is captured, set by the screenshot code.
    QString capturePageID;
    // Global areas of the page named by currentActivePage (type 1) and by
    // homePageID (type 7). A page missing from the page list keeps the
    // defaults of a new page: both areas shown.
    bool activePageShowsNav = true;
    bool activePageShowsFooter = true;
    bool homePageShowsNav = true;
    bool homePageShowsFooter = true;
    // Page-template options globalTop and globalBottom (type 5).
    bool templateGlobalTop = true;
    bool templateGlobalBottom = true;
};

// Capture types.
enum CaptureType : int
{
    CapturePage = 1,
    CapturePageTemplate = 5,
    CaptureCustomSection = 6,
    CaptureThemeScreenshot = 7,
};

// One expression of seven parts joined by "/**SCREENSHOT**/": navigation, page,
// footer, live backgrounds, swatch variables, swatch classes, component classes.
QString createCaptureScreenJSCall(int captureType, const CaptureScreenState &state);

// The seven parts of a capture answer, raw.
struct CanvasScreenshotParts
{
    QString nav;
    QString page;
    QString footer;
    QString backgrounds;
    QString swatchesVars;
    QString swatchClasses;
    QString feskClasses;
};

// Splits a capture answer; fewer than seven parts gives no result.
std::optional<CanvasScreenshotParts> parseCanvasScreenshotString(const QString &answer);

// `expression` when `keep` is set, otherwise `replacement`.
QString resetGlobalValue(const QString &expression, const QString &replacement, bool keep);

// The canvas scroll container: "#doc-root" while the system shows scroll bars
// that are always visible, otherwise `selector`.
QString getDesignCanvasContainerClass(const QString &selector, bool alwaysVisibleScrollBars);

} // namespace zunds
