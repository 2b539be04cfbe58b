// The canvas's breakpoints: widths, switching, the scroll-bar style, the
// view options after an export and the edit marker's requests.
#include "app/document/canvasviews.h"
#include "app/document/zundsdocument.h"
#include "canvas/bridge/breakpoints.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/bridge/viewmodes.h"
#include "canvas/zoom/canvasframes.h"
#include "classes/classsystemhooks.h"
#include "preview/previewhooks.h"
#include "support/recordingscriptview.h"

#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::RecordingScriptView;

namespace {

// Checks the size calculations as plain functions and the mode switching against recorders in
// place of the page and its neighbours. A switch travels from a script message or a direct call
// into the view modes, which store the breakpoint, resize the canvas frame, send scripts to the
// page and notify the hooks. The fit-zoom and scroll-bar flags live in a view state shared across
// the program, so tests set or check them there. One object implements both hook interfaces, which
// puts their calls in a single ordered list.
struct Neighbours : ClassSystemHooks, PreviewHooks
{
    QStringList calls;
    void showActiveBreakpoint(int n) override { calls << QStringLiteral("selector %1").arg(n); }
    void refreshActiveClassData() override { calls << "class editor"; }
    void setPreviewModeBreakpoint(int n) override { calls << QStringLiteral("preview %1").arg(n); }
};

} // namespace

TEST(Breakpoints, WidthsAndLabels)
{
    struct Case
    {
        int breakpoint;
        double container, zoom;
        int width;
    };
    // Breakpoint 1 fills the container but never goes below 1100, so 900 gives 1100 and 1500 stays
    // 1500. The others have fixed widths whatever the container. The cases with a zoom other than
    // 1 come out 4 wider: 1104, 1504, and 324 from 320.
    const Case cases[] = {
        {1, 1100, 1.0, 1100}, {1, 900, 1.0, 1100}, {1, 1100, 0.9, 1104}, {1, 1500, 1.0, 1500},
        {1, 1500, 1.2, 1504}, {2, 1500, 1.0, 768}, {3, 300, 1.0, 576},   {4, 1500, 2.0, 324},
        {7, 1300, 1.0, 1300}, {0, 0, 1.0, 1100}, // unknown breakpoints size as 1
    };
    for (const Case &c : cases)
        EXPECT_EQ(desktopWebViewWidth(c.breakpoint, c.container, c.zoom), c.width)
            << c.breakpoint << " in " << c.container << " at " << c.zoom;
    EXPECT_EQ(breakpointInfo(9).label, "LG (1200px → 992px)");
    EXPECT_EQ(breakpointInfo(3).icon, "visibility-mob-land-hvr");
    // A tablet canvas at 100 % is centred; with classic scroll bars the
    // desktop canvas in an 1100 container is 1116 wide.
    EXPECT_EQ(webViewFrameForWidth(768, false, 1000, 700, 0, 1.0), QRectF(116, 0, 768, 700));
    EXPECT_DOUBLE_EQ(webViewFrameForWidth(1100, true, 1100, 700, 0, 1.0).width(), 1116);
    // The lower bounds belong to the wider range: 992 is still LG and 768 still MD, while 991 and
    // 767 fall to the next label.
    for (auto [width, label] : {std::pair{1200.0, "LG"},
                                {992.0, "LG"},
                                {991.0, "MD"},
                                {768.0, "MD"},
                                {767.0, "SM"},
                                {575.0, "XS"},
                                {0.0, "XS"},
                                {1300.0, "LG"}})
        EXPECT_EQ(breakpointLabelForWidth(width), label) << width;
}

TEST(CanvasViewModes, SwitchingTellsThePageAndTheNeighboursOnce)
{
    auto neighbours = std::make_shared<Neighbours>();
    NeighbourHook<ClassSystemHooks>::install(neighbours);
    NeighbourHook<PreviewHooks>::install(neighbours);
    {
        // The inner scope destroys the document and both views while the hooks are still
        // installed; the hooks are cleared after it.
        ZundsDocument document;
        RecordingScriptView canvas(QStringLiteral("AAAA0001"));
        RecordingScriptView api{QString()};
        document.addProject(QStringLiteral("AAAA0001"), &canvas, ProjectStartContent{});
        document.setAPIView(&api);
        wireCanvasViews(document);
        CanvasViews &views = canvasViews(document);
        // The container's size is registered under number 1 before the canvas is assigned to that
        // number, so the frame checked below has a size to centre in.
        views.frames->setContainerSize(1, QSizeF(1200, 700));
        views.frames->setCanvasContainer(&canvas, 1);
        views.frames->prepareNewCanvas(&canvas);
        QStringList codePage, notices;
        bool preview = false;
        // The host callbacks are replaced by recorders, so the code page, the notices and preview
        // mode need no real window.
        views.modes->host().executeCodePageJS = [&](const QString &s) { codePage << s; };
        views.modes->host().addNewNotification = [&](const QString &, const QString &type, bool) {
            notices << type;
        };
        views.modes->host().previewMode = [&] { return preview; };
        // Set beforehand so that the switch can be seen to clear it.
        canvasViewState().fitZoomLatched = true;

        // The component page asks for "sm" in any case.
        document.receiveScriptMessage(&api, QStringLiteral("breakpoint"), QStringLiteral("SM"));
        EXPECT_EQ(views.modes->activeBreakpoint(), 3);
        EXPECT_FALSE(canvasViewState().fitZoomLatched);
        // The 576 wide canvas is centred in the 1200 wide container: (1200 - 576) / 2 = 312.
        EXPECT_EQ(views.frames->frame(&canvas), QRectF(312, 0, 576, 700));
        EXPECT_TRUE(canvas.scripts.contains("setCanvasDeviceView(3);"));
        EXPECT_EQ(codePage,
                  QStringList{"zundsappActiveBreakpoint = 3;onElementsSelected(zundsSelectedElements);"});
        EXPECT_EQ(notices, QStringList{"customClassBreakpoint"});
        // The preview hook is missing from the list because preview mode is off; the selector is
        // told before the class editor refreshes.
        EXPECT_EQ(neighbours->calls, (QStringList{"selector 3", "class editor"}));

        // The same breakpoint again changes nothing, but preview mode still hears it.
        const qsizetype scripts = canvas.scripts.size();
        views.modes->processSettingViewMode(3);
        preview = true;
        // The repeat before this ran with preview off and this one runs with it on. Neither sends
        // a script to the canvas, so the count stays the same.
        views.modes->processSettingViewMode(3);
        EXPECT_EQ(canvas.scripts.size(), scripts);
        EXPECT_EQ(neighbours->calls.last(), "preview 3");
        preview = false;

        // An unknown breakpoint shows as the desktop one.
        views.modes->processSettingViewMode(9);
        EXPECT_EQ(views.modes->activeBreakpoint(), 1);
        EXPECT_EQ(canvas.scripts.last(), "setCanvasDeviceView(1);");
        resetCanvasViews(document);
        EXPECT_EQ(views.modes->activeBreakpoint(), 1);
    }
    NeighbourHook<ClassSystemHooks>::install(nullptr);
    NeighbourHook<PreviewHooks>::install(nullptr);
}

TEST(CanvasViewModes, ScrollBarStyleComesFromThePage)
{
    ZundsDocument document;
    RecordingScriptView canvas(QStringLiteral("AAAA0001"));
    document.addProject(QStringLiteral("AAAA0001"), &canvas, ProjectStartContent{});
    CanvasViewModes &modes = *canvasViews(document).modes;
    // The recording view looks up answers by script text, so this must match the probe that the
    // view modes send character for character.
    const QString probe = QStringLiteral("window.innerWidth - document.documentElement.clientWidth");
    struct Case
    {
        QVariant answer;
        bool forced;
        const char *script;
    };
    const Case cases[] = {
        {16.0, true, "$('#doc-root').addClass('forced-scrollbar-style');"},
        {0.0, false, "$('#doc-root').removeClass('forced-scrollbar-style');"},
        {QStringLiteral("16"), false, nullptr}, // only numbers count
        {QVariant(), false, nullptr},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so the count covers one check: the probe alone, or the probe and
        // the class change.
        canvas.scripts.clear();
        canvas.answers[probe] = c.answer;
        modes.checkIfScrollBarsAreForced();
        EXPECT_EQ(canvasViewState().scrollBarsForced, c.forced) << c.answer.toString().toStdString();
        EXPECT_EQ(canvas.scripts.size(), c.script ? 2 : 1);
        if (c.script) {
            EXPECT_EQ(canvas.scripts.last(), c.script);
        }
    }

    canvas.scripts.clear();
    document.canvasWireframeMode = true;
    document.canvasDarkSiteMode = true;
    // The flags were set on the document without touching the page, so both scripts come from this
    // call, wireframe first.
    modes.reEnableCanvasViewModes();
    EXPECT_EQ(canvas.scripts, (QStringList{"$('#doc-root').addClass('wireframe-mode');",
                                           "$('#doc-root').addClass('site-dark-mode dark-theme');"}));
}

TEST(EditMarker, RequestsAndPlacement)
{
    // Malformed JSON and valid JSON that is not an object both give an empty result, so callers
    // must test it before use.
    EXPECT_FALSE(parseEditMarker(QStringLiteral("{broken")));
    EXPECT_FALSE(parseEditMarker(QStringLiteral("[1,2]")));
    const auto pointer =
        parseEditMarker(QStringLiteral(R"({"value":"padding 12px","show":true,"x":5,"y":6})"));
    ASSERT_TRUE(pointer);
    EXPECT_TRUE(pointer->show);
    EXPECT_FALSE(pointer->fromPagePoint); // only corner radii are placed by the page
    const auto radius =
        parseEditMarker(QStringLiteral(R"({"value":"border-radius 8px","show":true,"x":40,"y":60})"));
    ASSERT_TRUE(radius);
    EXPECT_TRUE(radius->fromPagePoint);
    EXPECT_EQ(QPointF(radius->x, radius->y), QPointF(40, 60));
    // Numbers from the page must be numbers.
    EXPECT_FALSE(parseEditMarker(QStringLiteral(R"({"value":"border-radius","show":true,"x":"40","y":60})"))
                     ->fromPagePoint);
    // A request to hide needs no coordinates; it parses to a value whose show is false, which
    // differs from a failed parse.
    EXPECT_FALSE(parseEditMarker(QStringLiteral(R"({"value":"x","show":false})"))->show);
    // The label gets 20 of extra width, 80 + 20 = 100, and is centred on the point: 200 - 50 =
    // 150. Its bottom edge is at 59 + 22 = 81, which is 19 above the point.
    EXPECT_EQ(editMarkerFrame(80, 22, QPointF(200, 100)), QRectF(150, 59, 100, 22));
}
