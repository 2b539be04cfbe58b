/*
 * Checks two things the canvas view keeps beside or over its page: a hidden companion widget for
 * code pages, and a thin frame along its edges. The companion comes from an installed hook and is
 * a sibling of the canvas, so the tests move, restack, reparent and delete the canvas or its
 * container and check that the companion follows. The frame tests read its colour under both
 * appearances, then compare edge geometry, grabbed pixels and mouse hits. Hook and appearance are
 * shared state, which the tests put back when done.
 */
#include "code/ui/codepageviewhooks.h"
#include "controls/controltheme.h"
#include "platform/ui/webcanvasview.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace zunds {
namespace {

// Code pages as a test wants them: a plain widget per request, counted.
class PlainCodePageViews : public CodePageViewHooks
{
public:
    // Ignores the parent it is offered and hands over an unparented widget, so placing it among
    // the canvas's siblings is left to the caller.
    std::unique_ptr<QWidget> createCodePageWebView(QWidget *) override
    {
        ++made;
        auto view = std::make_unique<QWidget>();
        view->setObjectName(QStringLiteral("testCodePageView"));
        return view;
    }
    int made = 0;
};

class CanvasCodePageCompanion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before any test asks for a companion, because the widget is made through this
        // hook.
        NeighbourHook<CodePageViewHooks>::install(views);
        container.resize(800, 600);
        canvas = new WebCanvasView(&container);
        canvas->setGeometry(40, 10, 500, 400);
        container.show();
    }
    void TearDown() override { NeighbourHook<CodePageViewHooks>::install(nullptr); }

    // Where a widget lies among its siblings, bottom first.
    static int stackIndexOf(QWidget *widget)
    {
        // Qt keeps child widgets in stacking order, so a higher index lies further up; -1 stands
        // for no widget or no parent.
        return widget && widget->parentWidget() ? int(widget->parentWidget()->children().indexOf(widget))
                                                : -1;
    }

    std::shared_ptr<PlainCodePageViews> views = std::make_shared<PlainCodePageViews>();
    QWidget container;
    // Owned by the container through its parent link; a test may delete it early, and the
    // container then forgets it.
    WebCanvasView *canvas = nullptr;
};

TEST_F(CanvasCodePageCompanion, MadeOnceHiddenRightBelowTheCanvasInItsFrame)
{
    canvas->createCodePageWebView();
    QPointer<QWidget> companion = canvas->codePageWebView();
    ASSERT_TRUE(companion);
    EXPECT_TRUE(companion->isHidden());
    EXPECT_EQ(companion->parentWidget(), &container);
    EXPECT_EQ(stackIndexOf(companion), stackIndexOf(canvas) - 1);
    EXPECT_EQ(companion->geometry(), canvas->geometry());

    // A second request must keep the existing companion and not ask the hook again.
    canvas->createCodePageWebView();
    EXPECT_EQ(views->made, 1);
    EXPECT_EQ(canvas->codePageWebView(), companion.data());

    // Resized and moved with the canvas; a container that lays out every
    // child does not pull it out of the canvas's frame once it shows.
    canvas->setGeometry(0, 0, 320, 240);
    EXPECT_EQ(companion->geometry(), QRect(0, 0, 320, 240));
    // Plays a layout that stretches the hidden companion over the whole 800x600 container; showing
    // it must bring back the canvas's frame.
    companion->setGeometry(container.rect());
    companion->show();
    EXPECT_EQ(companion->geometry(), QRect(0, 0, 320, 240));
    companion->hide();
    // Raised over a later sibling, the canvas takes its companion along.
    auto *sibling = new QWidget(&container);
    // The sibling was added last and so lay on top; after the raise the order is sibling,
    // companion, canvas.
    canvas->raise();
    EXPECT_EQ(stackIndexOf(companion), stackIndexOf(canvas) - 1);
    EXPECT_GT(stackIndexOf(companion), stackIndexOf(sibling));
}

TEST_F(CanvasCodePageCompanion, FollowsTheCanvasBetweenContainersAndOutOfAny)
{
    canvas->createCodePageWebView();
    QPointer<QWidget> companion = canvas->codePageWebView();
    ASSERT_TRUE(companion);

    QWidget pane;
    pane.resize(400, 300);
    // Gives the pane a child of its own, so the companion has to be placed next to the canvas and
    // not merely at the bottom.
    new QWidget(&pane);
    pane.show();
    canvas->setParent(&pane);
    // Changing the parent hides a widget, so the canvas needs showing again.
    canvas->show();
    canvas->setGeometry(5, 5, 200, 100);
    EXPECT_EQ(companion->parentWidget(), &pane);
    EXPECT_EQ(stackIndexOf(companion), stackIndexOf(canvas) - 1);
    EXPECT_EQ(companion->geometry(), QRect(5, 5, 200, 100));
    EXPECT_TRUE(companion->isHidden());

    // Shown in the place of the hidden canvas, it takes the frame the canvas
    // was given while hidden, and keeps it when the container resizes.
    canvas->hide();
    canvas->setGeometry(10, 20, 300, 200);
    companion->show();
    EXPECT_EQ(companion->geometry(), QRect(10, 20, 300, 200));
    canvas->setGeometry(0, 0, 390, 290);
    pane.resize(420, 320);
    // Waits because a resize of the container may be followed up through the event loop.
    EXPECT_TRUE(test::waitUntil([&] { return companion->geometry() == QRect(0, 0, 390, 290); }));
    companion->hide();

    canvas->setParent(nullptr);
    EXPECT_EQ(companion->parentWidget(), nullptr);
    EXPECT_TRUE(companion->isHidden());
    // Without a parent nothing else deletes the canvas; the companion, parentless too, must go
    // with it.
    delete canvas;
    EXPECT_FALSE(companion);
}

TEST_F(CanvasCodePageCompanion, GoesWithTheCanvasAndWithItsContainer)
{
    canvas->createCodePageWebView();
    QPointer<QWidget> first = canvas->codePageWebView();
    ASSERT_TRUE(first);
    delete canvas;
    EXPECT_FALSE(first);
    // Neither widget may be left behind in the container, which stays alive here.
    EXPECT_TRUE(container.findChildren<QWidget *>().isEmpty());

    // The container going first takes canvas and companion along, whatever
    // the order of its children.
    auto *holder = new QWidget;
    auto *second = new WebCanvasView(holder);
    second->createCodePageWebView();
    QPointer<QWidget> companion = second->codePageWebView();
    ASSERT_TRUE(companion);
    delete holder;
    EXPECT_FALSE(companion);
}

TEST_F(CanvasCodePageCompanion, StandInMakesNone)
{
    // With no hook installed the request must add nothing, neither a companion nor a stray child
    // of the container.
    NeighbourHook<CodePageViewHooks>::install(nullptr);
    const int before = int(container.children().size());
    canvas->createCodePageWebView();
    EXPECT_EQ(canvas->codePageWebView(), nullptr);
    EXPECT_EQ(int(container.children().size()), before);
}

TEST(CanvasThinFrame, ColourFollowsTheAppearance)
{
    struct Row
    {
        bool dark;
        QColor colour;
    };
    const Row rows[] = {{true, QColor(255, 255, 255)}, {false, QColor(0, 0, 0)}};
    for (const Row &row : rows) {
        // Made in the other appearance, then switched.
        ControlTheme::instance().setAppDarkMode(!row.dark);
        WebCanvasView canvas;
        // No colour exists until the frame has been asked for.
        EXPECT_FALSE(canvas.canvasFrameColour().isValid());
        canvas.showCanvasFrame();
        ControlTheme::instance().setAppDarkMode(row.dark);
        const QColor colour = canvas.canvasFrameColour();
        EXPECT_EQ(colour.rgb(), row.colour.rgb()) << row.dark;
        // The margin leaves room for alpha rounded to 8 bits: 26/255 is about 0.102.
        EXPECT_NEAR(colour.alphaF(), 0.1, 0.005) << row.dark;
    }
    // The theme is one shared instance, so later tests would inherit the last setting.
    ControlTheme::instance().setAppDarkMode(false);
}

TEST(CanvasThinFrame, LiesOnTheEdgesAboveTheContentAndLetsTheMouseThrough)
{
    WebCanvasView canvas;
    canvas.resize(300, 200);
    canvas.showCanvasFrame();
    canvas.show();
    QList<QWidget *> edges;
    for (QWidget *child : canvas.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->objectName() == QLatin1String("canvasFrameEdge"))
            edges.append(child);
    ASSERT_EQ(edges.size(), 4);
    QRegion covered;
    for (QWidget *edge : edges)
        covered += edge->geometry();
    // The four edges together must form a ring one pixel wide: 300x200 less the inner 298x198.
    EXPECT_EQ(covered, QRegion(canvas.rect()) - QRegion(canvas.rect().adjusted(1, 1, -1, -1)));

    // Drawn over the page: black at alpha 0.1 over white on the edge only.
    ControlTheme::instance().setAppDarkMode(false);
    bool loaded = false;
    QObject::connect(&canvas, &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
    canvas.setHtml(QStringLiteral("<html><body style='margin:0;background:#fff'></body></html>"));
    ASSERT_TRUE(test::waitUntil([&] { return loaded; }));
    QImage picture;
    // A finished load does not mean a painted page, so grabs repeat until the centre pixel is
    // white.
    EXPECT_TRUE(test::waitUntil([&] {
        picture = canvas.grab().toImage();
        return qRed(picture.pixel(150, 100)) == 255;
    }));
    // Black at alpha 0.1 over white gives 255 * 0.9 = 229.5, hence 230 with a margin of 2.
    for (const QPoint &at : {QPoint(0, 0), QPoint(150, 0), QPoint(299, 100), QPoint(150, 199)})
        EXPECT_NEAR(qRed(picture.pixel(at)), 230, 2) << at.x() << "," << at.y();
    // The first pixel inside the corner must stay pure white, which shows the frame is no thicker
    // than one pixel.
    EXPECT_EQ(qRed(picture.pixel(1, 1)), 255);

    // Content added later (the engine's drawing surface among it) stays
    // under the frame, and the mouse passes the frame to it.
    auto *content = new QWidget(&canvas);
    content->setGeometry(canvas.rect());
    content->show();
    EXPECT_TRUE(test::waitUntil([&] {
        const QObjectList children = canvas.children();
        for (QObject *child : children)
            if (child->isWidgetType() && !edges.contains(static_cast<QWidget *>(child)))
                for (QWidget *edge : edges)
                    if (children.indexOf(edge) < children.indexOf(child))
                        return false;
        return true;
    }));
    for (const QPoint &at : {QPoint(0, 0), QPoint(299, 100), QPoint(150, 199)}) {
        // childAt passes over widgets that are transparent to the mouse, so a point on the frame
        // must find the content below.
        QWidget *hit = canvas.childAt(at);
        EXPECT_TRUE(hit && !edges.contains(hit)) << at.x() << "," << at.y();
    }

    // The same edge widgets must be laid out anew, now around an inner area of 398x248.
    canvas.resize(400, 250);
    covered = QRegion();
    for (QWidget *edge : edges)
        covered += edge->geometry();
    EXPECT_EQ(covered, QRegion(canvas.rect()) - QRegion(canvas.rect().adjusted(1, 1, -1, -1)));
}

} // namespace
} // namespace zunds
