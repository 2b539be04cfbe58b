/*
 * Runs the JavaScript that the canvas calls build in a QJSEngine with a fake editor page, then
 * hands the answers to the C++ parsers and checks which part lands in which field. A save answer
 * is read in two forms: a list of ten values, and a string cut at a separator that the page markup
 * may itself contain. A capture answer is a string, and its expression depends on the capture type
 * and a state struct. The fake page echoes each selector it is asked for, so a swapped or missing
 * part shows in the text.
 */
#include "model/text/canvasstate.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <QJSEngine>

namespace zunds {
namespace {

// A stand-in for the editor page: every part names itself, so the order of the
// parts and the separators can be read from the evaluated expression.
QJSEngine *fakeCanvas(QJSEngine &engine, bool layoutHelper)
{
    // $('#sw-style').html() reads "HTML#sw-style", so each part tells which element it came from.
    // hasClass gives the same answer for any class; layoutHelper is written into the script as the
    // literal true or false.
    engine.evaluate(QStringLiteral("function $(sel) { return { html: function () { return { toString: "
                                   "function () { return 'HTML' + sel; } }; },"
                                   "  hasClass: function (c) { return %1; } }; }"
                                   "function GGBS() { return 'BUTTONS'; }"
                                   "function getStoredDocHTML() { return 'STORED'; }"
                                   "function getZundHTML() { return 'SECTION'; }"
                                   "function getCustomFeskClasses() { return 'FESK'; }")
                        .arg(layoutHelper ? QStringLiteral("true") : QStringLiteral("false")));
    return &engine;
}

TEST(CanvasState, SaveExpressionYieldsTenPartsAndParsesBack)
{
    QJSEngine engine;
    fakeCanvas(engine, true);
    const QJSValue answer = engine.evaluate(createSaveJSCall());
    // A script error comes back as a value and is not thrown, so it has to be ruled out before the
    // answer is read.
    ASSERT_FALSE(answer.isError()) << answer.toString().toStdString();
    ASSERT_TRUE(answer.isArray());

    // toVariant turns the JavaScript array into a QVariantList, the form that the next test builds
    // by hand.
    const std::optional<CanvasSaveParts> parts = parseCanvasSaveAnswer(answer.toVariant());
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->customClassData, QStringLiteral("HTML#custom-classes"));
    EXPECT_EQ(parts->customClassDataTablet, QStringLiteral("HTML#custom-classes-tablet"));
    EXPECT_EQ(parts->customClassDataMobile, QStringLiteral("HTML#custom-classes-mob"));
    EXPECT_EQ(parts->customClassDataMobileSmall, QStringLiteral("HTML#custom-classes-mob-small"));
    EXPECT_EQ(parts->globalButtonStyle, QStringLiteral("BUTTONS"));
    EXPECT_EQ(parts->swatchClassData, QStringLiteral("HTML#sw-style"));
    EXPECT_EQ(parts->customBackgroundStyles, QStringLiteral("HTML#custom-backgrounds"));
    EXPECT_EQ(parts->customBackgroundStylesLive, QStringLiteral("HTML#custom-backgrounds-live"));
    EXPECT_EQ(parts->zundData, QStringLiteral("STORED"));
    // This is the hasClass answer, set by the true passed to fakeCanvas; it ends up as text and
    // not as a bool.
    EXPECT_EQ(parts->mobAutoLayout, QStringLiteral("true"));
}

// A part that quotes the old separator (a class's CSS, say) moves no other part.
TEST(CanvasState, SaveAnswerListKeepsEachPartWhole)
{
    // No length is passed, so the separator constant has to end with a zero character.
    const QString sep = QString::fromUtf16(kSaveDataSeparator);
    QVariantList list;
    // Eight style parts, then the markup and the flag, make ten. Part 0 is ".c0{a:b}", the
    // separator and ".d{}"; splitting at separators would push its second half into the tablet
    // field.
    for (int i = 0; i < 8; ++i)
        list << QStringLiteral(".c%1{a:b}").arg(i) + sep + QStringLiteral(".d{}");
    // The flag goes in as a real bool and must come out as the text "false".
    list << QStringLiteral("<p>") + sep + QStringLiteral("</p>") << false;
    QString error;
    const std::optional<CanvasSaveParts> parts = parseCanvasSaveAnswer(list, &error);
    ASSERT_TRUE(parts.has_value()) << error.toStdString();
    EXPECT_EQ(parts->customClassData, QStringLiteral(".c0{a:b}") + sep + QStringLiteral(".d{}"));
    EXPECT_EQ(parts->customBackgroundStylesLive, QStringLiteral(".c7{a:b}") + sep + QStringLiteral(".d{}"));
    EXPECT_EQ(parts->zundData, QStringLiteral("<p>") + sep + QStringLiteral("</p>"));
    EXPECT_EQ(parts->mobAutoLayout, QStringLiteral("false"));
    // Nine parts are refused as a whole, with the count in the message; the flag is not just left
    // empty.
    list.removeLast();
    EXPECT_FALSE(parseCanvasSaveAnswer(list, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("9 of the 10"))) << error.toStdString();
}

TEST(CanvasState, SaveAnswerEdgeCases)
{
    const QString sep = QString::fromUtf16(kSaveDataSeparator);
    // Empty parts still count.
    std::optional<CanvasSaveParts> parts = parseCanvasSaveString(sep.repeated(10));
    ASSERT_TRUE(parts.has_value());
    EXPECT_TRUE(parts->zundData.isEmpty());
    // Too few parts: refused with a reason.
    QString error;
    // Eight separators end only eight parts. The error argument is optional, as the call with a
    // null string shows.
    EXPECT_FALSE(parseCanvasSaveString(sep.repeated(8), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(parseCanvasSaveString(QString()).has_value());
    // Page text that quotes the separator stays in the markup.
    QString answer;
    // The pieces are css0 to css7, "<p>a", "b</p>" and "false", one more than ten. The first eight
    // are counted from the front and the flag from the end; whatever lies between is joined again,
    // with its separator, as the markup.
    for (int i = 0; i < 8; ++i)
        answer += QStringLiteral("css%1").arg(i) + sep;
    answer += QStringLiteral("<p>a") + sep + QStringLiteral("b</p>") + sep + QStringLiteral("false") + sep;
    parts = parseCanvasSaveString(answer);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->customBackgroundStylesLive, QStringLiteral("css7"));
    EXPECT_EQ(parts->zundData, QStringLiteral("<p>a") + sep + QStringLiteral("b</p>"));
    EXPECT_EQ(parts->mobAutoLayout, QStringLiteral("false"));
}

TEST(CanvasState, CaptureExpressionByType)
{
    QJSEngine engine;
    fakeCanvas(engine, false);
    // Three flags are off, and they show in different captures below: the page capture loses its
    // navigation, the theme capture its footer, and the template capture gets a placeholder in
    // place of the navigation.
    CaptureScreenState state;
    state.capturePageID = QStringLiteral("12");
    state.activePageShowsNav = false;
    state.homePageShowsFooter = false;
    state.templateGlobalTop = false;

    // Reads state by reference, so a later change of capturePageID counts in the next call. ASSERT
    // cannot be used in a function that returns a value, so a failed parse is recorded and empty
    // parts are returned.
    auto capture = [&](int type) {
        const QJSValue value = engine.evaluate(createCaptureScreenJSCall(type, state));
        EXPECT_FALSE(value.isError()) << value.toString().toStdString();
        const std::optional<CanvasScreenshotParts> parts = parseCanvasScreenshotString(value.toString());
        EXPECT_TRUE(parts.has_value());
        return parts.value_or(CanvasScreenshotParts{});
    };

    CanvasScreenshotParts page = capture(CapturePage);
    // An area that is switched off is a single space, while an area the page does not have gives
    // an empty string, as checked further down.
    EXPECT_EQ(page.nav, QStringLiteral(" "));
    EXPECT_EQ(page.page, QStringLiteral("HTML#pc-12"));
    EXPECT_EQ(page.footer, QStringLiteral("HTML#pc-footer"));
    EXPECT_EQ(page.backgrounds, QStringLiteral("HTML#custom-backgrounds-live"));
    EXPECT_EQ(page.swatchesVars, QStringLiteral("HTML#swatch-vars"));
    EXPECT_EQ(page.swatchClasses, QStringLiteral("HTML#sw-style"));
    EXPECT_EQ(page.feskClasses, QStringLiteral("FESK"));

    CanvasScreenshotParts theme = capture(CaptureThemeScreenshot);
    EXPECT_EQ(theme.nav, QStringLiteral("HTML#pc-nav"));
    EXPECT_EQ(theme.footer, QStringLiteral(" "));

    CanvasScreenshotParts templ = capture(CapturePageTemplate);
    EXPECT_EQ(templ.nav, QStringLiteral("<div class=\"empty-canvas\">GLOBAL</div>"));
    EXPECT_EQ(templ.footer, QStringLiteral("HTML#pc-footer"));

    CanvasScreenshotParts section = capture(CaptureCustomSection);
    EXPECT_EQ(section.nav, QStringLiteral(" "));
    // The body comes from getZundHTML here and not from the page element, so capturePageID plays
    // no part.
    EXPECT_EQ(section.page, QStringLiteral("SECTION"));
    EXPECT_EQ(section.footer, QStringLiteral(" "));

    CanvasScreenshotParts older = capture(2);
    EXPECT_EQ(older.nav, QStringLiteral("HTML#pc-nav"));
    // Types 0 and 8 build the very same expression as type 2, which takes the navigation although
    // activePageShowsNav is false.
    EXPECT_EQ(createCaptureScreenJSCall(0, state), createCaptureScreenJSCall(2, state));
    EXPECT_EQ(createCaptureScreenJSCall(8, state), createCaptureScreenJSCall(2, state));

    // A canvas without navigation or footer areas still answers, with those parts empty.
    engine.evaluate(QStringLiteral("var withAreas = $; $ = function (sel) { return sel === '#pc-nav' || "
                                   "sel === '#pc-footer' ? { html: function () { return undefined; } } : withAreas(sel); };"));
    // jQuery's html() gives undefined when nothing matches, and joining that to a string would
    // write the word "undefined" into the part. The theme capture is used because it asks for the
    // navigation with this state.
    CanvasScreenshotParts bare = capture(CaptureThemeScreenshot);
    EXPECT_EQ(bare.nav, QString());
    EXPECT_EQ(bare.page, QStringLiteral("HTML#pc-12"));
    // Puts the first fake back, since the capture below uses the same engine.
    engine.evaluate(QStringLiteral("$ = withAreas;"));

    // A page identifier that is not a number cannot change the expression.
    state.capturePageID = QStringLiteral("1'); alert('x");
    EXPECT_EQ(capture(2).page, QStringLiteral("HTML#pc-1'); alert('x"));

    // One separator makes only two parts, so the answer is refused and not filled up with blanks.
    EXPECT_FALSE(parseCanvasScreenshotString(QStringLiteral("a/**SCREENSHOT**/b")).has_value());
}

TEST(CanvasState, SmallChoices)
{
    EXPECT_EQ(resetGlobalValue(QStringLiteral("a"), QStringLiteral("b"), true), QStringLiteral("a"));
    EXPECT_EQ(resetGlobalValue(QStringLiteral("a"), QStringLiteral("b"), false), QStringLiteral("b"));
    // With true the container passed in is ignored and "#doc-root" is used; with false it comes
    // back unchanged.
    EXPECT_EQ(getDesignCanvasContainerClass(QStringLiteral("#app-cvs"), true), QStringLiteral("#doc-root"));
    EXPECT_EQ(getDesignCanvasContainerClass(QStringLiteral("#app-cvs"), false), QStringLiteral("#app-cvs"));
}

} // namespace
} // namespace zunds
