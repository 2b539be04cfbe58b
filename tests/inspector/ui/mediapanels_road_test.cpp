// The image, carousel, video, audio and device panels on the real window,
// engine and editor page: a click shows the element's panel with its values,
// a control changes the element with one change and one undo step, the file
// keeps it and Undo takes it back; the video preview plays project files
// and shows embed code only in a sandboxed frame.
#include "../../canvas/ui/canvastestsupport.h"
#include "inspectorsite.h"

#include "app/document/canvasactions.h"
#include "app/document/documentassets.h"
#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "assets/assethooks.h"
#include "assets/assetmanagermodel.h"
#include "inspector/inspectorhooks.h"
#include "canvas/undo/canvasundo.h"
#include "controls/ui/aibutton.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/editorcall.h"
#include "inspector/panels/mediavalues.h"
#include "inspector/panels/ui/mediapanels.h"
#include "inspector/presetmenus.h"
#include "inspector/sidebarlayout.h"
#include "platform/preferences.h"
#include "inspector/ui/sidebar.h"
#include "inspector/ui/sidebarpreviewview.h"
#include "model/archive/archivevalue.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/escaping.h"
#include "model/text/scriptliteral.h"
#include "support/scriptedondevice.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QEnterEvent>
#include <QToolButton>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Builds one entry of the project's asset list: a dictionary with the path passed through
// replaceNoneASCIIChars, the bare file name, and the entry marked as not embedded. The clip has to
// be listed this way because the previews serve files the project lists; the lightbox test checks
// that an unlisted path gives no video source.
archive::Value mediaAssetRecord(const QString &path)
{
    archive::Value r = archive::Value::dictionary(QStringLiteral("NSMutableDictionary"));
    r.insert(QStringLiteral("path"), archive::Value::string(replaceNoneASCIIChars(path)));
    r.insert(QStringLiteral("name"), archive::Value::string(QFileInfo(path).fileName()));
    r.insert(QStringLiteral("embedded"), archive::Value::boolean(false));
    r.insert(QStringLiteral("groups"), archive::Value::string(QStringLiteral("all")));
    return r;
}

// Writes a one-page project holding an element for each panel and returns the path of the written
// file. The tests find the elements by id (pic, phone, screen, show, clip, embed, song), so
// renaming an id here means changing the tests that use it.
QString writeMediaSite(const QTemporaryDir &dir, const QString &clip)
{
    ProjectState state;
    state.projectID = QStringLiteral("MEDIAFIX");
    // The clip appears twice on purpose, as an asset record here and as the src of the video
    // element below, and both must name the same file for the preview to play it.
    state.projectAssetArray = archive::Value::array({mediaAssetRecord(clip)});
    // The embed code is stored entity-escaped inside data-video-embed, so it stays attribute text
    // and creates no elements on the page. Its p with the id inner and its autoplay=1 are what the
    // video preview test later looks for.
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><div class=\"container\">"
        "<img id=\"pic\" src=\"img/placeholder-image.png\" alt=\"Old text\" width=\"300\">"
        "<div id=\"phone\" class=\"zundsapp-device zundsapp-device-iphone iphone-blue\"><div class=\"device-screen\">"
        "<img id=\"screen\" src=\"img/placeholder-image.png\" alt=\"\"></div></div>"
        "<div id=\"show\" class=\"carousel slide\" data-bs-ride=\"carousel\" data-bs-interval=\"5000\">"
        "<div class=\"carousel-inner\">"
        "<div class=\"carousel-item active\"><img src=\"a.jpg\" alt=\"A\"></div>"
        "<div class=\"carousel-item\"><img src=\"b.jpg\" alt=\"B\"></div>"
        "<div class=\"carousel-item\"><img src=\"c.jpg\" alt=\"C\"></div></div></div>"
        "<video id=\"clip\" data-video-type=\"2\" src=\"%1\"></video>"
        "<video id=\"embed\" data-video-type=\"0\" "
        "data-video-embed=\"&lt;p id='inner'&gt;hi&lt;/p&gt;&lt;iframe src='https://v.example/e?autoplay=1'&gt;&lt;/iframe&gt;\">"
        "</video>"
        "<audio id=\"song\"></audio>"
        "</div></section></div>")
                          .arg(clip.toHtmlEscaped());
    return writeInspectorProject(dir, QStringLiteral("media.zund"), state);
}

// Runs a script in a web view and waits for its value.
QVariant runScriptIn(QWebEngineView *view, const QString &script)
{
    // runJavaScript answers later through a callback, so the value is passed out through these two
    // locals and the wait turns the call into an ordinary return value. The separate flag is
    // needed because a script may properly return nothing, which a look at the result alone could
    // not tell from no answer yet.
    bool done = false;
    QVariant result;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    waitUntil([&] { return done; });
    return result;
}

// A short WebM clip recorded by the engine itself (Debian's engine records
// and plays VP8; it has no H.264), so no binary fixture is needed.
QByteArray recordWebmClip()
{
    // The frames are drawn on a canvas and requested one at a time, since captureStream(0)
    // captures a frame only on requestFrame. The 64 by 48 canvas fixes the size of the clip, and
    // the playing test checks that width of 64.
    QWebEngineView recorder;
    recorder.resize(80, 60);
    recorder.show(); // a hidden page's timers are throttled and its clip gets too few frames
    bool loaded = false;
    QObject::connect(&recorder, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    recorder.setHtml(QStringLiteral("<canvas id='c' width='64' height='48'></canvas>"));
    // An empty result means no clip; the size check in SetUp then stops the test before a project
    // is written.
    if (!waitUntil([&] { return loaded; }))
        return {};
    // Each drawn frame goes into the clip, and the recording stops once it
    // holds enough of them over long enough: a loaded machine that draws
    // slowly makes a slower recording, never a shorter clip.
    runScriptIn(&recorder, QStringLiteral(
        "window.__clip = ''; var c = document.getElementById('c'), x = c.getContext('2d'), n = 0, first = 0;"
        "var stream = c.captureStream(0), track = stream.getVideoTracks()[0];"
        "var r = new MediaRecorder(stream, {mimeType: 'video/webm;codecs=vp8'}), parts = [];"
        "r.ondataavailable = function(e){ parts.push(e.data); };"
        "r.onstop = function(){ var f = new FileReader();"
        " f.onload = function(){ window.__clip = String(f.result).split(',')[1] || 'none'; };"
        " f.readAsDataURL(new Blob(parts, {type: 'video/webm'})); };"
        "var t = setInterval(function(){"
        " x.fillStyle = 'hsl(' + (n++ * 40) + ',80%,50%)'; x.fillRect(0,0,64,48); track.requestFrame();"
        " if (!first) first = performance.now();"
        " if (n >= 40 && performance.now() - first >= 1500) { clearInterval(t); r.stop(); } }, 40);"
        "r.start(); 1"));
    // The variable __clip stays empty until the recorder has stopped and the data has been read,
    // so a non-empty string ends the polling. With a 40 ms timer the 40th frame comes about 39 x
    // 40 = 1560 ms after the first, just past the 1500 ms minimum; on a slower machine the frame
    // count decides instead. The word none stands for an empty recording, so that case ends the
    // wait too instead of using up the 20 seconds.
    QString clip;
    waitUntil([&] { return !(clip = runScriptIn(&recorder, QStringLiteral("window.__clip")).toString()).isEmpty(); },
              20000);
    // The script has already cut off the data address prefix at the comma, so what is left is
    // plain Base64.
    return clip == QLatin1String("none") ? QByteArray() : QByteArray::fromBase64(clip.toLatin1());
}


// Fixture that gives each test its own temporary project and a window opened on it. Tests act from
// both ends: scripts read and change the page, while widget clicks and signals drive the panels.
// Since the two sides talk asynchronously, results that cross over are polled with waitUntil.
class MediaRoad : public ::testing::Test
{
public:
    // The order is fixed: the clip must exist before the project names it, and the project file
    // before the window opens it. A failed assertion here makes the test framework skip the test
    // body, so the tests can rely on bar being set.
    void SetUp() override
    {
        clip = dir.filePath(QStringLiteral("clip.webm"));
        // The playing test gets a real clip before the project opens (the
        // file watcher would take a later write for an outside change).
        const bool playable = QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()) ==
                              QLatin1String("ALocalWebmPlaysInItsPreview");
        // Recording takes seconds and just one test needs moving pictures, so the others get 1024
        // filler bytes under the same name. That is enough for tests that look at addresses and
        // attributes. The choice goes by the test's name, so renaming the playing test means
        // changing the string above as well.
        const QByteArray bytes = playable ? recordWebmClip() : QByteArray(1024, 'w');
        // Catches a failed recording, which arrives as an empty array; the filler of 1024 bytes
        // always passes.
        ASSERT_GT(bytes.size(), 100);
        QFile video(clip);
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        video.write(bytes);
        // Closing flushes the bytes to disk before the project that refers to the file is opened.
        video.close();
        path = writeMediaSite(dir, clip);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // Reads a number from the page, mostly the counters __changes and __edits. A value that is no
    // number reads as 0, so a misspelt counter name would look like a count of zero.
    int pageCount(const char *script) { return evaluateNow(canvas(), QString::fromLatin1(script)).toInt(); }
    // Runs a script in the editor page and returns its value as text. Scripts run just for their
    // effect end in '' so that they hand back a simple empty string.
    QString js(const QString &script) { return evaluateNow(canvas(), script).toString(); }
    // String() turns a missing attribute into the text null, which keeps it apart from an
    // attribute that is present but empty. An image with alt="" gives an empty string, an audio
    // element without src gives null.
    QString attr(const char *id, const char *name)
    {
        return js(QStringLiteral("String(document.getElementById('%1').getAttribute('%2'))")
                      .arg(QLatin1String(id), QLatin1String(name)));
    }
    // Selects through the page's own selection object and waits for the sidebar title to follow,
    // which shows that the news has crossed from page to window. When the title already contains
    // the text, as when going from one image to another, this returns at once, so such tests must
    // also wait for a value of the new element.
    bool select(const char *id, const char *title)
    {
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''").arg(QLatin1String(id)));
        return waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String(title)); });
    }
    // Finds the first widget of the type that is visible within the sidebar and belongs to this
    // window, optionally by object name. Panels of other element kinds can exist while hidden, so
    // a plain findChild could return the wrong one. The result is null when none is shown, so
    // check it before use.
    template <typename T>
    T *shown(const char *name = nullptr)
    {
        for (T *w : bar->findChildren<T *>(name ? QString::fromLatin1(name) : QString()))
            if (w->isVisibleTo(bar) && w->window() == &window)
                return w;
        return nullptr;
    }
    // QLineEdit sends textEdited for user input but not for setText, so the signal is sent by hand
    // to stand for typing. Without it the field would show the text while code listening for edits
    // heard nothing.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    static QVariant runInView(QWebEngineView *view, const QString &script) { return runScriptIn(view, script); }

    // Members are destroyed in reverse order, so the window goes first and the prompter and the
    // temporary folder outlive it. Moving dir below window would delete the project's files while
    // the window still has them open.
    QTemporaryDir dir;
    QString path, clip;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

// Follows one edit all the way round: page to panel, panel to page, page to file, and back by
// Undo. The wait after typing must come before the counters are read, because the change reaches
// the page later than the signal.
TEST_F(MediaRoad, AnImagesAltTextIsShownChangedSavedAndUndone)
{
    ASSERT_TRUE(select("pic", "Image"));
    ImagePanel *panel = shown<ImagePanel>();
    ASSERT_NE(panel, nullptr);
    auto *alt = panel->findChild<QLineEdit *>(QStringLiteral("imageAltField"));
    EXPECT_EQ(alt->text(), QStringLiteral("Old text"));
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("imageWidthField"))->text(), QStringLiteral("300"));

    type(alt, QStringLiteral("A red door"));
    ASSERT_TRUE(waitUntil([&] { return attr("pic", "alt") == QLatin1String("A red door"); }));
    // The whole typed text counts as one change and one undo step, not one for each character.
    EXPECT_EQ(pageCount("window.__changes"), 1);
    EXPECT_EQ(pageCount("window.__edits"), 1);
    EXPECT_FALSE(window.document().changesSaved());

    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    // The page markup is stored in the file as an escaped script literal, so it is unescaped
    // before the search; the quotes around the alt text would otherwise not match.
    EXPECT_TRUE(unescapeScriptLiteral(saved.zundData).contains(QStringLiteral("alt=\"A red door\"")));

    CanvasUndo *undo = canvasActions(window.document()).undo;
    ASSERT_TRUE(undo->undoManager()->canUndo());
    // Undo acts on the page's history only while the edit commands are directed there, which
    // follows the focus. The focus change takes effect later, so the test waits for
    // editCommandsUseHistory before it sends the command.
    canvas().setFocus();
    CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
    ASSERT_TRUE(waitUntil([&] { return actions->editCommandsUseHistory(); }, 5000));
    actions->undo();
    ASSERT_TRUE(waitUntil([&] { return attr("pic", "alt") == QLatin1String("Old text"); }));
}

// Covers four cases on one button: no services, a good answer, an answer that arrives after the
// selection has moved on, and a picture without tags. They build on each other, since the last two
// expect the alt text that the second one wrote.
TEST_F(MediaRoad, TheAltTextButtonDescribesTheShownImageWhereTheServicesExist)
{
    // Here there are none: no button.
    ASSERT_TRUE(select("pic", "Image"));
    auto *button = shown<ImagePanel>()->findChild<aiButton *>(QStringLiteral("generateImgAltBtn"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisibleTo(bar));

    ScriptedOnDevice services;
    services.analysis->findings = ImageObservations();
    // The expected prompt further down shows what becomes of these tags: adults turns into people,
    // and Front_Door is put in lower case and split at the underscore into front and door, giving
    // "people, front, door".
    services.analysis->findings->classifications = {{"adults", 0.9}, {"Front_Door", 0.7}};
    // Going to the video and back makes the image panel fill itself again, this time with the
    // services present; the button's visibility is then expected to change.
    ASSERT_TRUE(select("clip", "Video"));
    ASSERT_TRUE(select("pic", "Image"));
    ASSERT_TRUE(waitUntil([&] { return button->isVisibleTo(bar); }));
    // A size of 0x0px means the panel has no loaded picture yet, so the click waits until there is
    // an image to analyse.
    ASSERT_TRUE(waitUntil([&] { return shown<ImagePanel>()->findChild<QLabel *>(QStringLiteral("imageInfoLabel"))->text() != "0x0px"; }));

    // Strict tags, six words, and the page gets the text as if typed.
    services.model->answers = {QString("\"People at a red front door.\"")};
    QTest::mouseClick(button, Qt::LeftButton);
    // The scripted answer comes wrapped in quotes and ends in a full stop; both are gone in the
    // text the page receives. Its six words just fit the limit named in the prompt.
    ASSERT_TRUE(waitUntil([&] { return attr("pic", "alt") == QLatin1String("People at a red front door"); }))
        << attr("pic", "alt").toStdString();
    EXPECT_EQ(services.model->asked.last().prompt,
              "Words: people, front, door\nWrite the description now. Max 6 words. Plain text only.");
    EXPECT_EQ(shown<ImagePanel>()->findChild<QLineEdit *>(QStringLiteral("imageAltField"))->text(),
              "People at a red front door");
    EXPECT_FALSE(button->busy());
    EXPECT_EQ(pageCount("window.__changes"), 1);

    // Another image selected before the answer: neither alt text changes.
    services.model->answers = {QString("A door.")};
    // The semaphore starts at zero and holds the analysis back until release, which leaves a sure
    // gap between the click and the answer in which the selection can change.
    services.analysis->gate = std::make_shared<QSemaphore>();
    QTest::mouseClick(button, Qt::LeftButton);
    auto *altField = shown<ImagePanel>()->findChild<QLineEdit *>(QStringLiteral("imageAltField"));
    js(QStringLiteral("Zunds.selection.select(document.getElementById('screen')); ''"));
    // The image in the device screen has an empty alt text, so an empty field proves that the
    // panel has moved on to it. The title could not show this, as it reads Image for both
    // elements. The answer may be released only after this point, or the case would not be tested.
    ASSERT_TRUE(waitUntil([&] { return altField->text().isEmpty(); }));
    services.analysis->gate->release();
    // The button stops being busy when the late answer has been dealt with. Checking the two alt
    // texts before that would pass without proving anything.
    ASSERT_TRUE(waitUntil([&] { return !button->busy(); }));
    EXPECT_EQ(attr("screen", "alt"), QString());
    EXPECT_EQ(attr("pic", "alt"), QLatin1String("People at a red front door"));
    // Without the gate the next analysis runs straight through; with it, the last case would wait
    // for a release that never comes.
    services.analysis->gate.reset();

    // No tags: the button fails and the text stays.
    ASSERT_TRUE(select("pic", "Image"));
    ASSERT_TRUE(waitUntil([&] { return altField->text() == QLatin1String("People at a red front door"); }));
    // Findings without classifications leave no words for a prompt, so the button has to report
    // failure and leave the existing text alone.
    services.analysis->findings = ImageObservations();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return button->failed(); }));
    EXPECT_EQ(attr("pic", "alt"), QLatin1String("People at a red front door"));
}

// Runs each control through the same steps: select the image, act, wait until the page meets the
// check, then compare the number of undo steps.
TEST_F(MediaRoad, ImageVariantsReachThePageOneStepEach)
{
    // The text names the row in failure messages, act works the control, and check is a script
    // expression that must become true on the page.
    struct Row
    {
        const char *what;
        std::function<void(MediaRoad &)> act;
        const char *check;
    };
    // The order of the rows matters. The web address field becomes visible through the source row
    // before it, and the @2x row uses the same field after switching the resolution. All rows
    // change the same image, and nothing is reset in between.
    const Row rows[] = {
        {"lazy loading opt-out",
         [](MediaRoad &t) { t.shown<ImagePanel>()->findChild<QCheckBox *>(QStringLiteral("imgDisableLazyLoadCheck"))->click(); },
         "document.getElementById('pic').getAttribute('data-disable-lazy-load') === 'true'"},
        {"web address source",
         [](MediaRoad &t) {
             auto *source = t.shown<ImagePanel>()->findChild<QComboBox *>(QStringLiteral("imageSourceBtn"));
             // A combo box sends activated when a user picks an entry, not when code sets the
             // index, so the signal is sent directly with the entry's index.
             Q_EMIT source->activated(1);
         },
         "document.getElementById('pic').getAttribute('data-img-source') === '1'"},
        {"web address",
         [](MediaRoad &t) {
             auto *url = t.shown<ImagePanel>()->findChild<QLineEdit *>(QStringLiteral("imageURLField"));
             ASSERT_TRUE(url->isVisibleTo(t.bar));
             type(url, QStringLiteral("https://example.org/door.png"));
         },
         "document.getElementById('pic').getAttribute('src') === 'https://example.org/door.png'"},
        {"@2x web address",
         [](MediaRoad &t) {
             auto *panel = t.shown<ImagePanel>();
             // One field serves both resolutions. The second segment changes its htmlAttribute
             // property to urlPath2, and the same typing then ends up in srcset with "2x" after it
             // instead of in src.
             panel->findChild<appSegmentedControl *>(QStringLiteral("imageResSelectSeg"))->clickSegment(1);
             auto *url = panel->findChild<QLineEdit *>(QStringLiteral("imageURLField"));
             EXPECT_EQ(url->property("htmlAttribute").toString(), QStringLiteral("urlPath2"));
             type(url, QStringLiteral("https://example.org/door@2x.png"));
         },
         "document.getElementById('pic').getAttribute('srcset') === 'https://example.org/door@2x.png 2x'"},
        {"style",
         [](MediaRoad &t) {
             Q_EMIT t.shown<ImagePanel>()->findChild<QComboBox *>(QStringLiteral("imageStyleBtn"))->activated(0);
         },
         "document.getElementById('pic').classList.contains('img-frame')"},
        {"mask",
         [](MediaRoad &t) {
             auto *mask = t.bar->findChild<ImageMaskPanel *>()->findChild<QComboBox *>(QStringLiteral("maskTypeBtn"));
             // The pop-up's index is the position in imageMaskTypes, so the name is looked up
             // there and not written as a number. Its spelling must match the class name the page
             // sets, img-mask-paralelogram.
             Q_EMIT mask->activated(int(imageMaskTypes().indexOf(QStringLiteral("paralelogram"))));
         },
         "document.getElementById('pic').classList.contains('img-mask-paralelogram')"},
    };
    // The undo steps add up over the rows, so the expected count is the row's position counted
    // from one: 3 after the web address, 6 after the mask. A control that made two steps, or none,
    // would fail at its own row.
    int steps = 0;
    for (const Row &row : rows) {
        ASSERT_TRUE(select("pic", "Image")) << row.what;
        row.act(*this);
        ASSERT_TRUE(waitUntil([&] { return evaluateNow(canvas(), QString::fromLatin1(row.check)).toBool(); }))
            << row.what;
        ++steps;
        EXPECT_EQ(pageCount("window.__edits"), steps) << row.what;
    }

    // A device screen image keeps only its source controls.
    ASSERT_TRUE(select("screen", "Image"));
    ImagePanel *panel = shown<ImagePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->findChild<QComboBox *>(QStringLiteral("imageStyleBtn"))->isVisibleTo(bar));
    EXPECT_EQ(bar->model().tabHeightVariant(), 2);
    EXPECT_TRUE(bar->model().isHidden(SidebarSection::ImageMask));
}

// Replaces two callbacks of the media environment: one so that the project claims to protect all
// images, one so that alerts land in a list instead of on the screen.
TEST_F(MediaRoad, ProtectingOneImageWhileTheProjectProtectsAllAlertsAndSendsNothing)
{
    MediaEnvironment &env = mediaEnvironment();
    // The environment is reached by reference and outlives this test, so copies of both callbacks
    // are kept and put back at the end. That matters most for the alert callback, which refers to
    // a list local to this function.
    const auto project = env.project;
    const auto alert = env.errorAlert;
    QStringList alerts;
    // Wraps the former callback instead of replacing its values, so everything except
    // protectAllImages stays as the project gives it. With no callback set, default values are
    // used.
    env.project = [project] {
        MediaProjectValues values = project ? project() : MediaProjectValues{};
        values.protectAllImages = true;
        return values;
    };
    env.errorAlert = [&alerts](const QString &message) { alerts << message; };
    ASSERT_TRUE(select("pic", "Image"));
    auto *box = shown<ImagePanel>()->findChild<QCheckBox *>(QStringLiteral("imgProtectionCheck"));
    // The box is ticked although the image itself has no img-protected class, because the
    // project's setting counts for each image. Clicking would untick it, but the panel sets the
    // tick again and raises the alert.
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_TRUE(box->isChecked());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(), imageProtectionAlertText());
    // Nothing reached the page.
    js(QStringLiteral("1"));
    // The script run just before gives a call sent by the click time to arrive, so a count of zero
    // means that none was sent.
    EXPECT_EQ(pageCount("window.__changes"), 0);
    EXPECT_FALSE(attr("pic", "class").contains(QLatin1String("img-protected")));
    env.project = project;
    env.errorAlert = alert;
}

// Works through the slide menu, auto-play and alignment on one carousel. Each part starts from the
// state the part before has left, such as the four slides after the adding step.
TEST_F(MediaRoad, CarouselSlidesAreNumberedAddedAndChosen)
{
    ASSERT_TRUE(select("show", "Carousel"));
    CarouselPanel *panel = shown<CarouselPanel>();
    ASSERT_NE(panel, nullptr);
    auto *slides = panel->findChild<QComboBox *>(QStringLiteral("carouselSlideBtn"));
    // Three slides and a last entry for adding one make four. Titles count from one and tags from
    // zero, so index 2 reads Slide 3, and the tag -1 marks the entry that adds a slide.
    ASSERT_EQ(slides->count(), 4);
    EXPECT_EQ(slides->itemText(2), QStringLiteral("Slide 3"));
    EXPECT_EQ(slides->itemData(3).toInt(), -1);
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("carouselSlideAltField"))->text(), QStringLiteral("A"));
    EXPECT_TRUE(panel->findChild<QToolButton *>(QStringLiteral("clearCarouselSlideBtn"))->isVisibleTo(bar));
    EXPECT_TRUE(panel->findChild<QCheckBox *>(QStringLiteral("carouselAutoPlayCheck"))->isChecked());

    // Adding a fourth slide: "Slide 4", tag 3, and the page adds and shows it.
    Q_EMIT slides->activated(3);
    // The former adding entry turns into the new slide at once, before the page has answered, and
    // the environment's active index moves to it as well.
    EXPECT_EQ(slides->itemText(3), QStringLiteral("Slide 4"));
    EXPECT_EQ(slides->itemData(3).toInt(), 3);
    EXPECT_EQ(mediaEnvironment().activeSlideIndex, 3);
    ASSERT_TRUE(waitUntil([&] {
        // Joins the number of slides and the zero-based position of the active one in a single
        // string, so 4:3 means four slides with the last one shown. Reading both in one script
        // keeps them from the same moment.
        return js(QStringLiteral("String($('#show .carousel-item').length + ':' + $('#show .carousel-item.active').index())")) ==
               QLatin1String("4:3");
    }));
    EXPECT_EQ(pageCount("window.__edits"), 1);

    // Choosing the second slide shows it on the canvas.
    ASSERT_TRUE(select("show", "Carousel"));
    panel = shown<CarouselPanel>();
    slides = panel->findChild<QComboBox *>(QStringLiteral("carouselSlideBtn"));
    // Four slides and the adding entry now make five.
    ASSERT_EQ(slides->count(), 5);
    Q_EMIT slides->activated(1);
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("String($('#show .carousel-item.active').index())")) == "1"; }));
    ASSERT_TRUE(waitUntil([&] {
        return panel->findChild<QLineEdit *>(QStringLiteral("carouselSlideAltField"))->text() == QLatin1String("B");
    }));

    // An index outside the slides shows the first one, on the page and in the panel.
    js(QStringLiteral("changeCarouselSlideTarget(9,true); ''"));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("String($('#show .carousel-item.active').index())")) == "0"; }));
    // The panel falls back in the same way as the page: 42 lies past the four slides, so the menu
    // shows its first entry.
    panel->populateSlideMenu(42);
    EXPECT_EQ(slides->currentIndex(), 0);

    // Turning auto-play off.
    auto *play = panel->findChild<QCheckBox *>(QStringLiteral("carouselAutoPlayCheck"));
    play->click();
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("carouselDurationField"))->text(), QStringLiteral("0"));
    // The text null is what attr returns for a missing attribute as well as for the literal word,
    // so this wait accepts either form of auto-play being off.
    ASSERT_TRUE(waitUntil([&] { return attr("show", "data-bs-ride") == QLatin1String("null"); }));

    // The carousel's own alignment: a click centres it, and the panel shows it so.
    auto *align = panel->findChild<appSegmentedControl *>(QStringLiteral("carouselAlignSeg"));
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(align->selectedTag(), 1);
    // Segments are counted from zero by position while their tags start at one, so a click on
    // segmentRect(1), the second segment, gives the tag 2 expected below.
    QTest::mouseClick(align, Qt::LeftButton, {}, align->segmentRect(1).center());
    // The class list is split at spaces so that text-center must be a class of its own and not
    // part of a longer name.
    ASSERT_TRUE(waitUntil([&] { return attr("show", "class").split(QLatin1Char(' ')).contains(QLatin1String("text-center")); }));
    ASSERT_TRUE(select("show", "Carousel"));
    EXPECT_TRUE(waitUntil([&] { return align->selectedTag() == 2; }));
}

// Offers two file names from the page, picks the carousel in the view that appears, and expects
// one slide for each file right after the selected image.
TEST_F(MediaRoad, SeveralDroppedImagesBecomeTheChosenCarousel)
{
    ASSERT_TRUE(select("pic", "Image"));
    js(QStringLiteral("Zunds.media.offerImages(['one.jpg','two.jpg']); ''"));
    multiAssetFeskSelectView *choice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (choice = window.findChild<multiAssetFeskSelectView *>()) != nullptr; }));
    EXPECT_EQ(choice->size(), QSize(336, 168));
    // The view may delete itself once a choice is made. The guarded pointer turns null in that
    // case, so the final wait can accept a deleted view as well as a hidden one without touching
    // freed memory.
    QPointer<multiAssetFeskSelectView> alive(choice);
    choice->carouselBtn->click();
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("String($('#pic').next('.carousel').find('.carousel-item img').length)")) == "2";
    }));
    ASSERT_TRUE(waitUntil([&] { return alive.isNull() || !alive->isVisible(); }));
}

TEST_F(MediaRoad, SeveralImagesDroppedOnTheCanvasOfferTheGalleryOrCarouselChoice)
{
    // The drop target is the image: the chosen gallery goes right after it.
    js(QStringLiteral("Zunds.selection.clear(); multiImgDrop = true;"
                      "$(document.getElementById('pic')).trigger($.Event('drop', {target: document.getElementById('pic')}));"
                      "multiFileDropComplete('one.jpg/***,***/two.jpg/***,***/three.jpg'); ''"));
    multiAssetFeskSelectView *choice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (choice = window.findChild<multiAssetFeskSelectView *>()) != nullptr; }));
    // Nothing is placed before the user chooses.
    EXPECT_EQ(js(QStringLiteral("String($('#doc-root img[src=\"one.jpg\"]').length)")), QStringLiteral("0"));
    // The count is taken just before the click, so the later comparison covers the choice alone:
    // three placed images still make a single undo step.
    const int before = pageCount("window.__edits");
    choice->galleryBtn->click();
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("String($('#pic').next('.zunds-gallery').find('img').length)")) == "3";
    }));
    EXPECT_EQ(pageCount("window.__edits"), before + 1);

    // One dropped image still goes straight in.
    js(QStringLiteral("multiFileDropComplete('solo.jpg'); ''"));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("String($('#doc-root img[src=\"solo.jpg\"]').length)")) == "1"; }));
}

// Follows the video address into two previews, the section background and the lightbox, and tries
// a project file and a web address in both. The lightbox also gets a path that is not in the
// project.
TEST_F(MediaRoad, SectionAndLightboxVideosPlayInTheirPreviewsThroughTheCheckedRoot)
{
    // Gives the src of the preview's video, or an empty string while the view, its page or the
    // video element is not there yet. The waits can therefore simply poll it; an empty result
    // proves something only after an address has been seen, as in the last check.
    auto previewSource = [this](const char *name) {
        auto *view = window.findChild<SidebarPreviewView *>(QString::fromLatin1(name));
        if (!view || !view->pageLoaded())
            return QString();
        return runInView(view, QStringLiteral("(function(){ var v = document.querySelector('#vidContainer video');"
                                              " return v ? v.getAttribute('src') : ''; })()"))
            .toString();
    };
    // Turns the path into a quoted and escaped script string by way of JSON: the array
    // ["/tmp/clip.webm"] loses its first and last character and leaves "/tmp/clip.webm" with its
    // quotes. The scripts below therefore put %1 in without quotes of their own.
    const QString clipLiteral = QString::fromUtf8(QJsonDocument(QJsonArray{clip}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);

    // A section with a background video shows it in the section preview.
    js(QStringLiteral("var z = $('#pic').closest('.zund')[0]; z.id = 'mz'; z.dataset.zundVideo = %1;"
                      "Zunds.selection.select(z); setZundVideoBG(1); ''").arg(clipLiteral));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("String($('#mz').hasClass('zund-video-bg'))")) == "true"; }));
    js(QStringLiteral("Zunds.selection.select(document.getElementById('mz')); ''"));
    // The preview gets an address in the application's own scheme that ends in the file name, not
    // the path on disk. The longer limit leaves time for the preview page to load.
    ASSERT_TRUE(waitUntil([&] { return previewSource("vidBGWebView").startsWith(QLatin1String("zunds://local/previewvideo/clip.webm")); },
                          20000));
    // A video from the web shows the cloud beside the preview.
    auto *cloud = bar->findChild<QLabel *>(QStringLiteral("zundVidBGCloudIcon"));
    ASSERT_NE(cloud, nullptr);
    EXPECT_FALSE(cloud->isVisibleTo(bar));
    js(QStringLiteral("var z = document.getElementById('mz'); z.dataset.zundVideo = 'https://v.example/clip.mp4';"
                      "Zunds.selection.select(document.getElementById('pic')); ''"));
    // Changing the data attribute by script does not select anything, so the test goes to the
    // image and back to make the section panel read the new address.
    ASSERT_TRUE(select("pic", "Image"));
    js(QStringLiteral("Zunds.selection.select(document.getElementById('mz')); ''"));
    EXPECT_TRUE(waitUntil([&] { return cloud->isVisibleTo(bar); }));

    // A lightbox video chosen for an element plays in the interaction section.
    const QString key = sectionRow(SidebarSection::Interactions).collapseKey;
    // The preview sits in a sidebar section whose open state is kept in the preferences under this
    // key, and it has to be open for the holder to become visible.
    Preferences().setValue(key, true);
    // Used as a scope guard: the deleter puts the preference back when the test ends, also when a
    // failed assertion returns early. The pointer to the fixture is never used or deleted; it just
    // has to be non-null, because a unique_ptr skips its deleter for a null pointer.
    const std::unique_ptr<void, std::function<void(void *)>> collapseAgain(this, [key](void *) {
        Preferences().setValue(key, false);
    });
    js(QStringLiteral("var p = document.getElementById('pic'); p.setAttribute('data-interaction-type', '6');"
                      "p.setAttribute('data-lightbox-type', '3'); ''"));
    ASSERT_TRUE(select("pic", "Image"));
    auto *holder = window.findChild<QWidget *>(QStringLiteral("lightboxVideoPreviewHolder"));
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(waitUntil([&] { return holder->isVisibleTo(bar); }));
    js(QStringLiteral("ITO = 8; USI(%1, '', 'false', 'webm'); ''").arg(clipLiteral));
    // The element keeps the plain path on disk. The address in the application's scheme belongs to
    // the preview and must not get into the project.
    ASSERT_TRUE(waitUntil([&] { return attr("pic", "data-interaction-video") == clip; }));
    ASSERT_TRUE(waitUntil([&] {
        return previewSource("interactionLightBoxVidWebView").startsWith(QLatin1String("zunds://local/previewvideo/clip.webm"));
    }, 20000));
    auto *lightboxCloud = holder->findChild<QLabel *>(QStringLiteral("lightBoxVidCloudIcon"));
    ASSERT_NE(lightboxCloud, nullptr);
    EXPECT_FALSE(lightboxCloud->isVisibleTo(bar));
    // A video from the web shows the cloud beside the lightbox preview too.
    js(QStringLiteral("Zunds.post('updateLightBoxPreview', '1/**/https://v.example/clip.mp4'); ''"));
    EXPECT_TRUE(waitUntil([&] { return lightboxCloud->isVisibleTo(bar); }));
    // A file the project does not list is not served.
    js(QStringLiteral("Zunds.post('updateLightBoxPreview', '1/**/' + '/etc/passwd'); ''"));
    // The web address before it was let into the preview, so an empty source now means that the
    // path was turned down. The cloud hides as well, since a refused local path is not a web
    // video.
    ASSERT_TRUE(waitUntil([&] { return previewSource("interactionLightBoxVidWebView").isEmpty(); }));
    EXPECT_FALSE(lightboxCloud->isVisibleTo(bar));
}

// The download interaction says when the project has no file to offer; a
// .pdf added to the assets joins the menu and the notice goes.
TEST_F(MediaRoad, TheDownloadPopUpSaysWhenThereIsNoFileToOffer)
{
    // The menu lies in the interaction section, so the section is opened and closed again with the
    // same kind of guard as in the lightbox test.
    const QString key = sectionRow(SidebarSection::Interactions).collapseKey;
    Preferences().setValue(key, true);
    const std::unique_ptr<void, std::function<void(void *)>> collapseAgain(this, [key](void *) {
        Preferences().setValue(key, false);
    });
    js(QStringLiteral("document.getElementById('pic').setAttribute('data-interaction-type', '8'); ''"));
    ASSERT_TRUE(select("pic", "Image"));
    auto *menu = bar->findChild<QComboBox *>(QStringLiteral("interactionDownloadFilePopBtn"));
    auto *notice = bar->findChild<QLabel *>(QStringLiteral("interactionNoDownloadBtn"));
    ASSERT_TRUE(menu && notice);
    ASSERT_TRUE(waitUntil([&] { return menu->isVisibleTo(bar); }));
    // The single entry is the menu's own first line. The clip is a project asset too but is not
    // offered for download.
    EXPECT_EQ(menu->count(), 1);
    EXPECT_TRUE(notice->isVisibleTo(bar));

    const QString guide = dir.filePath(QStringLiteral("guide.pdf"));
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    ASSERT_TRUE(assetHooks().processAddingNewAsset(guide, true));
    // The new file comes directly after the fixed first entry, at index 1, with no new selection
    // needed.
    EXPECT_EQ(menu->findText(QStringLiteral("guide.pdf")), 1);
    EXPECT_FALSE(notice->isVisibleTo(bar));
}

// An asset added while the audio element is selected shows in its pop-up
// at once, with the chosen file kept; the window's inspector answers other
// subsystems with the selection's own class.
TEST_F(MediaRoad, TheAudioPopUpFollowsTheAssetListAndTheSelectionsClassIsKnown)
{
    js(QStringLiteral("document.getElementById('song').setAttribute('auto-style-class', 'audio-x1'); ''"));
    ASSERT_TRUE(select("song", "Audio"));
    auto *file = shown<AudioPanel>()->findChild<QComboBox *>(QStringLiteral("audioFileBtn"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(inspectorHooks().selectionStyleAutoClass(), QStringLiteral("audio-x1"));
    // Reads the pop-up afresh at each call, because adding an asset changes its entries while the
    // panel stays open.
    const auto items = [&] {
        QStringList out;
        for (int i = 0; i < file->count(); ++i)
            out << file->itemText(i);
        return out;
    };
    ASSERT_FALSE(items().contains(QStringLiteral("tune.mp3")));

    const QString tune = dir.filePath(QStringLiteral("tune.mp3"));
    QFile sound(tune);
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    // The bytes are filler; the list goes by the file, and nothing in this test plays it.
    sound.write(QByteArray(256, 'm'));
    sound.close();
    ASSERT_TRUE(assetHooks().processAddingNewAsset(tune, true));
    EXPECT_TRUE(items().contains(QStringLiteral("tune.mp3"))) << items().join(u',').toStdString();

    // Setting the index by code sends no activated signal, so the page is not told and the choice
    // exists in the pop-up alone. Adding the second file must still keep it, which a rebuilt list
    // would lose if it did not restore the current entry.
    file->setCurrentIndex(file->findText(QStringLiteral("tune.mp3")));
    const QString notes = dir.filePath(QStringLiteral("notes.mp3"));
    QFile second(notes);
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write(QByteArray(256, 'n'));
    second.close();
    ASSERT_TRUE(assetHooks().processAddingNewAsset(notes, true));
    EXPECT_TRUE(items().contains(QStringLiteral("notes.mp3")));
    EXPECT_EQ(file->currentText(), QStringLiteral("tune.mp3"));

    // The player's file, chosen in the pop-up, is the asset the asset manager highlights.
    AssetManagerModel &assets = DocumentAssets::of(&window)->manager();
    // Gives the path of the one highlighted asset, or an empty string when no row, several rows or
    // a row outside the list is selected. Rows index the filtered list, not the full asset list,
    // so the path has to be looked up there.
    const auto highlighted = [&] {
        const QList<int> rows = assets.selection();
        return rows.size() == 1 && rows.first() < assets.filteredAssetArray().size()
                   ? assets.displayPath(assets.filteredAssetArray().at(rows.first()))
                   : QString();
    };
    // This time the signal is sent, so the choice goes to the page. The highlight is awaited after
    // the src has changed.
    Q_EMIT file->activated(file->findText(QStringLiteral("tune.mp3")));
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("String(document.getElementById('song').getAttribute('src'))")).endsWith("tune.mp3");
    })) << js(QStringLiteral("document.getElementById('song').outerHTML")).toStdString();
    EXPECT_TRUE(waitUntil([&] { return highlighted().endsWith(QLatin1String("tune.mp3")); }))
        << highlighted().toStdString();

    ASSERT_TRUE(select("pic", "Image"));
    // The image has no auto-style-class, so the answer must become empty and not keep the class of
    // the audio element.
    EXPECT_EQ(inspectorHooks().selectionStyleAutoClass(), QString());
}

// Checks the preview with a project file first and embed code second. The disk checks run in the
// preview page itself, as a script inside it would try them.
TEST_F(MediaRoad, VideoPreviewPlaysProjectFilesAndSandboxesEmbedCode)
{
    ASSERT_TRUE(select("clip", "Video"));
    VideoPanel *panel = shown<VideoPanel>();
    ASSERT_NE(panel, nullptr);
    SidebarPreviewView *preview = panel->previewView();
    ASSERT_NE(preview, nullptr);
    // The replace button shows its picture while the pointer is over it.
    auto *replace = panel->findChild<QToolButton *>(QStringLiteral("replaceVidBtn"));
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->icon().isNull());
    // The events are made by hand and sent straight to the button, so the test does not depend on
    // where the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(replace->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(replace, &enter);
    EXPECT_FALSE(replace->icon().isNull());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(replace, &leave);
    EXPECT_TRUE(replace->icon().isNull());
    ASSERT_TRUE(waitUntil([&] { return preview->pageLoaded(); }, 20000));
    // The file goes in by address through our scheme.
    ASSERT_TRUE(waitUntil([&] {
        return runInView(preview, QStringLiteral("(function(){ var v = document.querySelector('#vidContainer video');"
                                                 " return v ? v.getAttribute('src') : ''; })()"))
            .toString()
            .startsWith(QLatin1String("zunds://local/previewvideo/clip.webm"));
    }));
    // The preview cannot read the disk.
    runInView(preview, QStringLiteral("window.__read = 'pending'; fetch('file:///etc/passwd').then(function(r){ return r.text(); })"
                                      ".then(function(t){ window.__read = 'read ' + t.length; })"
                                      ".catch(function(){ window.__read = 'refused'; }); 1"));
    // The word pending marks a request without an answer. Both outcomes overwrite it, so the wait
    // ends either way and the next line tells reading from refusal.
    ASSERT_TRUE(waitUntil([&] { return runInView(preview, QStringLiteral("window.__read")).toString() != "pending"; }));
    EXPECT_EQ(runInView(preview, QStringLiteral("window.__read")).toString(), QStringLiteral("refused"));
    runInView(preview, QStringLiteral("window.__read = 'pending'; fetch('zunds://local/previewvideo/..%2F..%2F..%2Fetc%2Fpasswd')"
                                      ".then(function(r){ window.__read = r.ok ? 'read' : 'refused'; })"
                                      ".catch(function(){ window.__read = 'refused'; }); 1"));
    // The second request tries to climb out through the preview's own address, with %2F as encoded
    // slashes so that the engine does not shorten the path before sending it. An error status and
    // a failed request both count as refused.
    ASSERT_TRUE(waitUntil([&] { return runInView(preview, QStringLiteral("window.__read")).toString() != "pending"; }));
    EXPECT_EQ(runInView(preview, QStringLiteral("window.__read")).toString(), QStringLiteral("refused"));

    // Embed code shows in a frame that runs scripts but reaches nothing, without auto-play.
    js(QStringLiteral("Zunds.selection.select(document.getElementById('embed')); ''"));
    auto *snippet = panel->findChild<QPlainTextEdit *>(QStringLiteral("videoSnippetTextView"));
    // The editor shows the code as stored, with autoplay=1 still in it; the parameter is taken out
    // just for the preview frame, as checked below.
    ASSERT_TRUE(waitUntil([&] { return snippet->toPlainText().contains(QLatin1String("autoplay=1")); }));
    ASSERT_TRUE(waitUntil([&] {
        return runInView(preview, QStringLiteral("(function(){ var f = document.querySelector('#vidContainer iframe');"
                                                 " return f ? f.getAttribute('sandbox') + '|' + f.getAttribute('srcdoc') : ''; })()"))
            .toString()
            .startsWith(QLatin1String("allow-scripts|"));
    }));
    // The wait above also fixes the permissions: with the bar right after allow-scripts, no
    // further sandbox token can follow. Without allow-same-origin the frame counts as a foreign
    // origin and cannot reach into the preview page.
    const QString frame = runInView(preview, QStringLiteral("document.querySelector('#vidContainer iframe').getAttribute('srcdoc')")).toString();
    EXPECT_FALSE(frame.contains(QLatin1String("autoplay=1")));
    EXPECT_TRUE(frame.contains(QLatin1String("id='inner'")));
    // The embed's markup stays inside its frame.
    EXPECT_FALSE(runInView(preview, QStringLiteral("document.getElementById('inner') !== null")).toBool());

    // Typing shows the symbol that leaving the field applies the code; leaving hides it.
    auto *symbol = snippet->findChild<QLabel *>(QStringLiteral("videoSnippetReturnSymbol"));
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->isHidden());
    // Key events and focus need an active window, which a test window does not become by itself on
    // each platform.
    QApplication::setActiveWindow(&window);
    snippet->setFocus();
    QTest::keyClick(snippet, Qt::Key_End, Qt::ControlModifier);
    // One added space is enough of an edit to bring up the symbol; moving the cursor to the end
    // first keeps the code itself intact.
    QTest::keyClicks(snippet, QStringLiteral(" "));
    EXPECT_FALSE(symbol->isHidden());
    // Sent by hand because no other widget takes the focus at this point; it stands for the user
    // leaving the field with Tab.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(snippet, &out);
    EXPECT_TRUE(symbol->isHidden());
}


// Works in two stages: the clip must decode, which also holds without a display, and then its
// clock must move, which needs one.
TEST_F(MediaRoad, ALocalWebmPlaysInItsPreview)
{
    ASSERT_TRUE(select("clip", "Video"));
    SidebarPreviewView *preview = shown<VideoPanel>()->previewView();
    ASSERT_NE(preview, nullptr);
    // Muting matters because engines restrict starting sound without a user action, and looping
    // keeps the short clip from ending between two polls. A readyState of 2 or more means that a
    // frame is decoded, and the width of 64 shows that it comes from the recorded clip.
    ASSERT_TRUE(waitUntil([&] {
        return runInView(preview, QStringLiteral("(function(){ var v = document.querySelector('#vidContainer video');"
                                                 " if (!v) return false; v.muted = true; v.loop = true; v.play().catch(function(){});"
                                                 " return v.readyState >= 2 && v.videoWidth === 64; })()"))
            .toBool();
    }, 20000));
    // Without a display the engine decodes the first frame but runs no
    // playback clock; under a real X server the clip plays.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // Playback starts from a click, as a user starts it.
    QWidget *surface = preview->focusProxy() ? preview->focusProxy() : preview;
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] {
        // Each poll asks for playback again, in case an earlier request was refused, and succeeds
        // once the clock has passed 0.2 seconds. On failure the player's state and error text are
        // printed with the assertion.
        return runInView(preview, QStringLiteral("(function(){ var v = document.querySelector('#vidContainer video');"
                                                 " v.play().catch(function(){}); return v.currentTime > 0.2; })()"))
            .toBool();
    }, 20000)) << runInView(preview, QStringLiteral("(function(){ var v = document.querySelector('#vidContainer video');"
                                                   " return [v.paused, v.readyState, v.networkState, v.currentTime, v.duration,"
                                                   " v.error ? v.error.message : ''].join(' '); })()"))
                      .toString()
                      .toStdString();
}

// Guards the contract between the panels and the page, where functions are called by name and a
// wrong name would show up only at run time. First the names are checked, then the values the
// controls can send. A new call or preset belongs in these lists.
TEST_F(MediaRoad, EveryFunctionAndValueTheMediaPanelsSendIsOneThePageHandles)
{
    const QStringList functions = {
        "AAL", "setImageDataFeed", "setImageStyle", "setImgScalingType", "toggleImageProtection",
        "toggleDisableLazyLoad", "resetImageFeskPath", "setStockImage", "RFIA", "setImageMask", "addMultiImageFesk",
        "changeCarouselSlide", "addNewCarouselSlide", "changeCarouselSlideTarget", "setCarouselTransition",
        "setCarouselNavigationStyle", "setCarouselIndicatorShape", "setCarouselProgressBarType", "SCCA", "SCSDT",
        "SCAROS", "toggleCarouselPauseOnHover", "RCS", "SAVT", "SVAR", "setVideoPlayerAttribute", "setVideoAutoPlay",
        "setVidMuted", "clearPosterImage", "setAudioFile", "setAudioAttr", "setDeviceScreenType", "setDeviceType"};
    // The name is placed in quotes inside the brackets, as in window["AAL"], so an unknown name
    // gives undefined instead of a script error.
    for (const QString &name : functions)
        EXPECT_EQ(js(QStringLiteral("typeof window[%1]").arg(QLatin1Char('"') + name + QLatin1Char('"'))),
                  QStringLiteral("function"))
            << name.toStdString();
    // These names are looked up in the list EditorCall keeps, not on the page's window object.
    for (const char *name : {"chooseImageForTarget", "setImageTarget", "chooseSlideImage", "addCarouselSlide",
                             "chooseVideo", "chooseLogoImage"})
        EXPECT_TRUE(EditorCall::functionNames().contains(QString::fromLatin1(name))) << name;

    // Each value a pop-up or segment sends changes the element.
    auto applied = [&](const char *id, const QString &call, const char *name) {
        // Sets the page's target element directly, which spares a selection and its wait. The
        // call's script is followed by 1 with no separator, so script() has to end its own
        // statement.
        js(QStringLiteral("TIO = document.getElementById('%1'); %2 1").arg(QLatin1String(id), call));
        return attr(id, name);
    };
    // The first mask type is skipped and the rest must each give the class img-mask- plus their
    // name, which ties the C++ list to the page's class names.
    for (const QString &mask : imageMaskTypes().mid(1))
        EXPECT_TRUE(applied("pic", EditorCall(QStringLiteral("setImageMask")).text(mask).script(), "class")
                        .contains(QStringLiteral("img-mask-") + mask))
            << mask.toStdString();
    // Entries with the tag 0 are passed over. For the others the value is read without a check, so
    // a preset with another tag must have one.
    for (const PresetItem &item : presetMenu(QStringLiteral("imageStyleBtn"))->items) {
        if (item.tag == 0)
            continue;
        EXPECT_TRUE(applied("pic", EditorCall(QStringLiteral("setImageStyle")).text(*item.value).script(), "class")
                        .contains(*item.value));
    }
    // Pairs each pop-up's object name with the page function that takes its value; the name serves
    // both to find the presets and to find the widget.
    const QList<std::pair<const char *, const char *>> carouselPopups = {
        {"carouselTransBtn", "setCarouselTransition"},
        {"carouselControlStyleBtn", "setCarouselNavigationStyle"},
        {"carouselIndicatorShapeBtn", "setCarouselIndicatorShape"},
        {"carouselProgressTypeBtn", "setCarouselProgressBarType"}};
    ASSERT_TRUE(select("show", "Carousel"));
    CarouselPanel *carousel = shown<CarouselPanel>();
    ASSERT_NE(carousel, nullptr);
    for (const auto &[outlet, function] : carouselPopups)
        for (const CarouselPreset &item : carouselPresets(QString::fromLatin1(outlet))) {
            // The indicator shape is sent in a converted form, while the pop-up keeps the plain
            // type as its data. Sending the type itself would test a value the panel does not use.
            const QString value = QString::fromLatin1(outlet) == QLatin1String("carouselIndicatorShapeBtn")
                                      ? carouselIndicatorValue(item.type)
                                      : item.type;
            js(QStringLiteral("TIO = document.getElementById('show'); %1 Zunds.selection.select(TIO); 1")
                   .arg(EditorCall(QString::fromLatin1(function)).text(value).script()));
            // The page reports the value and the pop-up shows it again.
            auto *box = carousel->findChild<QComboBox *>(QString::fromLatin1(outlet));
            // Selecting the carousel again made the page report its state, so this checks the way
            // back as well. The index test rules out a pop-up that found no matching entry.
            EXPECT_TRUE(waitUntil([&] { return box->currentIndex() >= 0 && box->currentData().toString() == item.type; }))
                << outlet << " " << item.type.toStdString();
        }
    // The tag sent is the position in the title list, so a title added without a ratio on the page
    // fails here.
    for (int tag = 0; tag < videoRatioTitles().size(); ++tag)
        EXPECT_TRUE(applied("clip", EditorCall(QStringLiteral("SVAR")).text(QString::number(tag)).script(), "class")
                        .startsWith(QStringLiteral("ratio-")));
    // The attribute must exist afterwards, whatever its value, since attr reads a missing one as
    // null. The temporary byte array lives until the end of the whole expression, so the pointer
    // passed to applied stays valid during the call.
    for (const QString &name : videoPlayerAttributes())
        EXPECT_NE(applied("clip", EditorCall(QStringLiteral("setVideoPlayerAttribute")).integer(1).attribute(name).script(),
                          name.toLatin1().constData()),
                  QStringLiteral("null"))
            << name.toStdString();
    // Here the name comes before the number, the reverse of setVideoPlayerAttribute; the order of
    // the chained calls is the order of the arguments.
    for (const QString &name : audioPlayerAttributes())
        EXPECT_NE(applied("song", EditorCall(QStringLiteral("setAudioAttr")).attribute(name).integer(1).script(),
                          name.toLatin1().constData()),
                  QStringLiteral("null"))
            << name.toStdString();
    js(QStringLiteral("TIO = document.getElementById('phone'); setDeviceScreenType(1); 1"));
    // The child selector counts a video placed directly in the device screen, where the markup had
    // an image, and there must be exactly one.
    EXPECT_EQ(js(QStringLiteral("String($('#phone .device-screen > video').length)")), QStringLiteral("1"));
}
