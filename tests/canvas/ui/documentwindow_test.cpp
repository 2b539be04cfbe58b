// The document window as the user sees it.
#include "canvastestsupport.h"

#include "app/menu/ui/mainmenu.h"
#include "app/ui/mainappwindow.h"
#include "canvas/notificationbus.h"
#include "platform/networkmonitor.h"
#include "platform/preferences.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QAction>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

// Run once offscreen and once more under a real X server (its own ctest entry).
TEST(DocumentWindowScreenshot, CanvasAreaShowsTheSections)
{
    mainAppWindow *window = showDocumentWindow({canvasFixture("sections.html")});
    ASSERT_NE(window, nullptr);
    window->resize(1200, 780);
    QString layers;
    // Connected after the project was handed over, so this relies on the layer tree arriving
    // later, while waitUntil runs the event loop.
    QObject::connect(&window->document(), &ZundsDocument::layerTreeReceived,
                     [&](const QString &, const QString &l) { layers = l; });
    ASSERT_TRUE(waitUntil([&] { return !layers.isEmpty(); }, 30000)) << "the canvas never showed the project";
    WebCanvasView *canvas = window->WKwebCanvas();
    ASSERT_NE(canvas, nullptr);

    // Painting follows the content a little later; wait for a picture with
    // the sections' colours in it.
    QImage picture;
    // Each try overwrites the outer picture, so the last one grabbed is still there to save and
    // measure after the wait ends.
    auto colourful = [&] {
        picture = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (picture.isNull())
            return false;
        QSet<QRgb> colours;
        qsizetype nonWhite = 0;
        // Every fourth pixel in both directions is enough to judge the picture and keeps each try
        // to about a sixteenth of the work.
        for (int y = 0; y < picture.height(); y += 4)
            for (int x = 0; x < picture.width(); x += 4) {
                const QRgb pixel = picture.pixel(x, y);
                colours.insert(pixel);
                // One channel below 240 is enough to count, so (255, 239, 255) counts and a light
                // grey of (240, 240, 240) does not.
                if (qRed(pixel) < 240 || qGreen(pixel) < 240 || qBlue(pixel) < 240)
                    ++nonWhite;
            }
        const qsizetype samples = qsizetype(picture.width() / 4) * (picture.height() / 4);
        // Both conditions are needed: a flat fill fails on the number of colours, a nearly white
        // page on the share. An 800 by 600 picture gives 200 * 150 = 30000 samples, so it needs at
        // least 9 colours and more than 3000 samples that are not near white.
        return colours.size() > 8 && nonWhite > samples / 10;
    };
    // The result is kept instead of asserted here, so that a failing picture can be saved before
    // the test reports it.
    const bool shown = waitUntil(colourful, 20000);
    if (qEnvironmentVariableIsSet("ZUNDS_CANVAS_SCREENSHOT"))
        picture.save(qEnvironmentVariable("ZUNDS_CANVAS_SCREENSHOT"));
    if (!shown)
        picture.save(QDir::temp().filePath(QStringLiteral("zunds-canvas-screenshot.png")));
    EXPECT_TRUE(shown) << "the canvas area stayed blank (picture saved in the temporary folder)";
    EXPECT_GT(picture.width(), 600);
    delete window;
}

TEST(DocumentWindow, UnreadableProjectOpensNothingAndSaysSo)
{
    mainAppWindow window;
    EXPECT_TRUE(window.document().openProjectDataArray().isEmpty());
    EXPECT_TRUE(window.document().projectWebViewsArray().isEmpty());
    EXPECT_TRUE(window.document().activeOpenProjectID().isNull());
    // The alert is modal; answer it as soon as it shows.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QMessageBox") && w->isVisible())
                w->close();
    });
    // The single shot above runs once and may come before the box is visible; this repeating timer
    // catches a box that appears later.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QMessageBox") && w->isVisible())
                w->close();
    });
    // Must run before the file is opened: the modal alert holds up openProjectFile, and the timer
    // fires from the alert's own event loop to close it.
    closer.start(50);
    EXPECT_FALSE(window.openProjectFile(QStringLiteral("/nonexistent/project.zund")));
    EXPECT_TRUE(window.document().openProjectDataArray().isEmpty());
}

TEST(DocumentWindow, CentringOneWindowOverAnother)
{
    QWidget first;
    first.setGeometry(100, 100, 800, 600);
    QWidget second;
    second.resize(200, 100);
    centerWindowOverWindow(&first, nullptr); // nothing to move
    centerWindowOverWindow(&first, &second);
    const QRect a = first.frameGeometry();
    const QRect b = second.frameGeometry();
    // Halving the centres forgives a pixel of rounding. Without window frames the first spans x
    // 100 to 899, centre 499, and 499 / 2 is 249; a second window centred at 498 gives 249 as
    // well.
    EXPECT_EQ(b.center().x() / 2, a.center().x() / 2);
    // The window may be moved but not resized.
    EXPECT_EQ(b.size(), QSize(200, 100));
}

TEST(DocumentWindow, ShowsAProjectFileReadByTheProjectReader)
{
    mainAppWindow window;
    window.show();
    QString layers;
    QObject::connect(&window.document(), &ZundsDocument::layerTreeReceived,
                     [&](const QString &, const QString &l) { layers = l; });
    ASSERT_TRUE(window.openProjectFile(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/full.zund")));
    ASSERT_TRUE(waitUntil([&] { return !layers.isEmpty(); }, 30000));
    WebCanvasView &canvas = *window.WKwebCanvas();
    EXPECT_EQ(evaluateNow(canvas, QStringLiteral("$('#doc-root .page.active-page').attr('id')")),
              QVariant(QStringLiteral("pc-2")));
    // Accents, an emoji, right-to-left letters and an apostrophe must survive the way from the
    // file through the script into the page; the apostrophe would end a single-quoted script
    // string if it were not escaped.
    EXPECT_EQ(evaluateNow(canvas, QStringLiteral("$('#doc-root .active-page p').text()")).toString(),
              QString::fromUtf8("Café ☕ 🎉 שלום l'ami"));
    // jQuery's css() reads the computed style, so the colour comes back in rgb() form however it
    // was written.
    EXPECT_EQ(evaluateNow(canvas, QStringLiteral("$('#app-cvs').css('background-color')")),
              QVariant(QStringLiteral("rgb(240, 240, 240)")));
    // Loading and drawing a project must not count as an edit.
    EXPECT_TRUE(window.document().changesSaved());
}

TEST(DocumentWindow, ACanvasThatIsNotActiveOnlyReachesItsOwnProject)
{
    mainAppWindow window;
    window.show();
    ZundsDocument &document = window.document();
    QStringList layerSenders;
    QObject::connect(&document, &ZundsDocument::layerTreeReceived,
                     [&](const QString &id, const QString &) { layerSenders.append(id); });
    ASSERT_TRUE(window.openProjectFile(canvasFixture("sections.html")));
    ASSERT_TRUE(waitUntil([&] { return layerSenders.size() == 1; }, 30000));
    // Canvas and id are taken while the first project is active, because the same id call answers
    // for the second project once that is open.
    WebCanvasView *first = window.WKwebCanvas();
    const QString firstID = document.activeOpenProjectID();
    ASSERT_TRUE(window.openProjectFile(canvasFixture("sections.html")));
    ASSERT_TRUE(waitUntil([&] { return layerSenders.size() == 2; }, 30000));
    const QString secondID = document.activeOpenProjectID();
    ASSERT_NE(firstID, secondID);

    bool contextSeen = false;
    // Puts a probe in place of the operation's owner, so a context message that gets through from
    // the inactive canvas is noticed.
    document.dispatcher().setOperation(QStringLiteral("createContextMenu"),
                                       [&](const QVariant &, const MessageTarget &) { contextSeen = true; });
    // The change message is posted last on purpose: once its effect shows on the first project,
    // the two before it have had their turn, and the checks that they did nothing mean something.
    first->executeJS(QStringLiteral("window.webkit.messageHandlers.context.postMessage('menu');"
                                    "window.webkit.messageHandlers.populateLayerTree.postMessage('x');"
                                    "window.webkit.messageHandlers.document.postMessage('change');"));
    ASSERT_TRUE(waitUntil([&] { return !document.changesSaved(firstID); }));
    EXPECT_TRUE(document.changesSaved(secondID));
    EXPECT_FALSE(contextSeen);
    // Still one tree for each opened project, so the message from the inactive canvas added none.
    EXPECT_EQ(layerSenders.size(), 2);
}

// Help ▸ Zunds Store opens the store's home page in the browser, and only an
// https address is handed to it.
TEST(DocumentWindow, TheStoreItemOfTheHelpMenuOpensTheStore)
{
    mainAppWindow window;
    QStringList opened;
    // Stands in for the browser: it records the address and reports success, so nothing is
    // launched.
    window.document().setURLOpener([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    window.show();
    QApplication::setActiveWindow(&window);
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *store = menu->actionForCommand(QStringLiteral("openStore"));
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->isEnabled());
    store->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://zunds.app/store/")});
    // The item reads its address when triggered, so the override takes effect on the existing menu
    // action.
    Preferences().setText(QStringLiteral("componentStoreURL"), QStringLiteral("file:///etc/"));
    store->trigger();
    // Removed before the check, so a failing expectation cannot leave the override behind in the
    // preferences.
    Preferences().remove(QStringLiteral("componentStoreURL"));
    EXPECT_EQ(opened.size(), 1);
}

// The system reports the connection lost, then back: the canvas switches its
// online features off, the font menus hear of both, and the canvas's hosted
// fonts load again when it is back.
TEST(DocumentWindow, LosingAndRegainingTheConnectionReachesTheCanvasAndTheFontMenus)
{
    mainAppWindow window;
    window.show();
    ASSERT_TRUE(openAndWait(window, canvasFixture("sections.html")));
    const QList<NetworkMonitor *> monitors = window.findChildren<NetworkMonitor *>();
    ASSERT_FALSE(monitors.isEmpty());
    QStringList heard;
    QObject context;
    NotificationBus::instance().addObserver(QStringLiteral("networkConnection"), &context,
                                            [&](const QVariant &object) { heard << object.toString(); });
    WebCanvasView &canvas = *window.WKwebCanvas();
    // Wraps the page's font loader in a counter that still calls the original. Counting starts
    // after the project has opened, so earlier loads are left out, and the closing 1 gives the
    // script a plain value to return instead of a function.
    evaluateNow(canvas, QStringLiteral("window.reloads = 0; var load = loadGoogleFonts;"
                                       "loadGoogleFonts = function () { reloads++; return load.apply(this, arguments); }; 1"));

    // The signals are emitted by hand, so the real connection plays no part.
    for (NetworkMonitor *monitor : monitors)
        Q_EMIT monitor->connectionBecameUnreachable();
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("$('#doc-root').hasClass('offline-mode')")).toBool();
    }));
    // One entry is expected however many monitors the window holds, so a single loss must not be
    // announced repeatedly.
    EXPECT_EQ(heard, QStringList{QStringLiteral("0")});

    for (NetworkMonitor *monitor : monitors)
        Q_EMIT monitor->connectionBecameReachable();
    // Compared without waiting: the bus has to deliver during the emit itself.
    EXPECT_EQ(heard, (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    // Exactly 1 means that losing the connection loaded no fonts and regaining it loaded them
    // once.
    EXPECT_TRUE(waitUntil([&] { return evaluateNow(canvas, QStringLiteral("String(window.reloads)")).toString() == "1"; }));
}
