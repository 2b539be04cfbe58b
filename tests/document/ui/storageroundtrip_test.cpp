// Projects through the real window and canvas: opened, saved, and read back
// with zund-dump, every stored value compared with what the file held.
#include "../../canvas/ui/canvastestsupport.h"
#include "../fixturevariants.h"
#include "zunddump.h"

#include "app/menu/ui/mainmenu.h"
#include "model/html/storagetidy.h"
#include "model/text/scriptliteral.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "app/ui/wirepreview.h"
#include "app/ui/wirethumbs.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QJsonObject dumpProject(const QString &path)
{
    return QJsonDocument::fromJson(zundDump(path).toUtf8()).object();
}

QString storedMarkup(const QJsonObject &dump)
{
    return unescapeScriptLiteral(dump.value(QStringLiteral("zundData")).toString());
}

// Keys every save writes anew: the program's version and system, the
// editing session's log, and the swatch CSS, which the colour system makes
// again from the swatches (the file's copy is never read back).
const QStringList kRewrittenOnSave = {QStringLiteral("fileVersion"), QStringLiteral("lastOSSave"),
                                      QStringLiteral("projectProgressData"), QStringLiteral("swatchClassData")};

std::string compact(const QJsonValue &value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

// Every key of `before` but `except` holds the same value in `after`.
void expectSameValues(const QJsonObject &before, const QJsonObject &after, const QStringList &except)
{
    ASSERT_EQ(after.size(), 105);
    // The swatch CSS is the one the fixture's swatch (id 12) gives.
    EXPECT_TRUE(after.value(QStringLiteral("swatchClassData")).toString().contains(
        QStringLiteral(".bgc-12 {background-color:var(--swatch-var-12);}")));
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (except.contains(it.key()))
            continue;
        EXPECT_EQ(compact(after.value(it.key())), compact(it.value())) << it.key().toStdString();
    }
}

// Two pages as the canvas writes them back: page containers with their file
// names, layer ids on every element.
const QString kTwoPages = QStringLiteral(
    "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\" data-pn=\"index\"><div class=\"zund\" "
    "data-zundsapp-layer-id=\"l1\"><h1 data-zundsapp-layer-id=\"l2\">Welcome</h1></div></div>"
    "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\" data-pn=\"About\"><div class=\"zund\" "
    "data-zundsapp-layer-id=\"l3\"><h2 data-zundsapp-layer-id=\"l4\">About us</h2></div></div>");

struct OpenWindow
{
    ScriptedPrompter prompter;
    mainAppWindow window;
    OpenWindow()
    {
        window.document().setPrompter(&prompter);
        // The values are compared as stored; a page's picture is taken from
        // the screen, never the same twice (the preview tests check it).
        PreviewController::of(window)->thumbnails()->setCapturesEnabled(false);
        window.show();
    }
    ProjectFiles &files() { return ProjectFiles::of(window.document()); }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // Opens the project and waits until its swatch CSS is on the page too:
    // the save reads it from there, and it is made on a worker after the load.
    bool open(const QString &path)
    {
        const QString ready = QStringLiteral("document.documentElement.getAttribute('data-swatches-ready')");
        return openAndWait(window, path) &&
               waitUntil([&] { return evaluateNow(canvas(), ready).toString() == QLatin1String("1"); }, 30000);
    }
};

} // namespace

// Open, type one letter into a heading, save: every value of a project that
// sets all 105 keys comes back as it was, but the edited markup and the
// keys each save writes anew.
TEST(StorageRoundTrip, TypingOneLetterChangesOnlyTheMarkup)
{
    QTemporaryDir dir;
    const QString path =
        writeFullProjectVariant(dir, QStringLiteral("Every Key.zund"), [](archive::Value &root) {
            root.insert(QStringLiteral("zundData"), archiveText(tidyHTMLForStorage(kTwoPages)));
        });
    ASSERT_FALSE(path.isEmpty());
    const QJsonObject before = dumpProject(path);
    ASSERT_EQ(before.size(), 105);

    OpenWindow w;
    ASSERT_TRUE(w.open(path));
    // Double-click the heading of the page shown, and type.
    const QVariant typed = evaluateNow(w.canvas(), QStringLiteral(R"((function () {
        var heading = document.querySelector('#pc-2 h2');
        $(heading).trigger('dblclick');
        var range = document.createRange();
        range.setStart(heading.firstChild, 0);
        range.collapse(true);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
        document.execCommand('insertText', false, 'X');
        return heading.getAttribute('contenteditable') + ' ' + heading.textContent;
    })())"));
    ASSERT_EQ(typed.toString(), QStringLiteral("true XAbout us"));
    ASSERT_TRUE(waitUntil([&] { return !w.window.document().changesSaved(); }));
    ASSERT_TRUE(saveAndWait(w.files()));

    const QJsonObject after = dumpProject(path);
    expectSameValues(before, after, kRewrittenOnSave + QStringList{QStringLiteral("zundData")});
    // The markup holds the letter and none of the editor's state.
    QString edited = kTwoPages;
    edited.replace(QStringLiteral(">About us<"), QStringLiteral(">XAbout us<"));
    EXPECT_EQ(storedMarkup(after), edited);
}

// Stored markup is mended before the canvas starts: the old stored apostrophe
// code reads as one and the markers of cloned objects go.
TEST(StorageRoundTrip, StoredApostrophesAndCloneMarkersAreMendedOnOpen)
{
    QTemporaryDir dir;
    const QString markup = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\" data-pn=\"index\"><div class=\"zund\">"
        "<p id=\"said\" title=\"a[data-zunds-cloned-obj=&quot;true&quot;]b\">It**0!0**s here</p></div></div>");
    const QString path = writeFullProjectVariant(dir, QStringLiteral("Mended.zund"), [&](archive::Value &root) {
        root.insert(QStringLiteral("zundData"), archiveText(tidyHTMLForStorage(markup)));
    });
    ASSERT_FALSE(path.isEmpty());
    OpenWindow w;
    ASSERT_TRUE(w.open(path));
    EXPECT_EQ(evaluateNow(w.canvas(), QStringLiteral("document.querySelector('#said').textContent")).toString(),
              QStringLiteral("It\u2019s here"));
    EXPECT_EQ(evaluateNow(w.canvas(), QStringLiteral("document.querySelector('#said').title")).toString(),
              QStringLiteral("ab"));
}

// Keyed projects that open on a given page, in a given mode, with stored
// text in every escape form: each is opened in the canvas and saved, and its
// values come back as they were.
TEST(StorageRoundTrip, KeyedProjectsKeepTheirValues)
{
    const QString escaped = QStringLiteral(
        "<div class=\\\"page\\\" id=\\\"pc-1\\\" data-page-id=\\\"1\\\" data-pn=\\\"index\\\"><p data-zundsapp-layer-id=\\\"l1\\\">"
        "It\\'s \\\"quoted\\\" \\\\ back \\x41\\\n\\u0042 caf\\u00e9</p></div>");
    struct Case
    {
        const char *name;
        std::function<void(archive::Value &)> change;
        QString showPage;  // shown by the canvas before the save ("": as opened)
        QString savedPage; // currentActivePage after the save
        QString markup;    // the stored markup as it reads ("": kTwoPages)
    };
    const Case cases[] = {
        {"escapes, modes off",
         [&](archive::Value &root) {
             root.insert(QStringLiteral("zundData"), archiveText(escaped));
             root.insert(QStringLiteral("currentActivePage"), archiveText(QStringLiteral("1")));
             root.insert(QStringLiteral("canvasDarkSiteMode"), archive::Value::boolean(false));
             root.insert(QStringLiteral("mobAutoLayout"), archiveText(QStringLiteral("false")));
         },
         {},
         QStringLiteral("1"),
         QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\" data-pn=\"index\"><p "
                        "data-zundsapp-layer-id=\"l1\">It's \"quoted\" \\ back AB caf\u00e9</p></div>")},
        {"dark site and auto-layout on, second page shown at save",
         [&](archive::Value &root) {
             root.insert(QStringLiteral("zundData"), archiveText(tidyHTMLForStorage(kTwoPages)));
             root.insert(QStringLiteral("currentActivePage"), archiveText(QStringLiteral("1")));
         },
         QStringLiteral("2"),
         QStringLiteral("2"),
         {}},
        {"stored active page deleted",
         [&](archive::Value &root) {
             root.insert(QStringLiteral("zundData"), archiveText(tidyHTMLForStorage(kTwoPages)));
             root.insert(QStringLiteral("currentActivePage"), archiveText(QStringLiteral("9")));
         },
         {},
         QStringLiteral("1"),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = writeFullProjectVariant(dir, QStringLiteral("Case.zund"), c.change);
        const QJsonObject before = dumpProject(path);
        ASSERT_EQ(before.size(), 105);
        OpenWindow w;
        ASSERT_TRUE(w.open(path));
        const bool dark = before.value(QStringLiteral("canvasDarkSiteMode")).toBool();
        EXPECT_EQ(evaluateNow(w.canvas(), QStringLiteral("$('#doc-root').hasClass('site-dark-mode')")),
                  QVariant(dark));
        if (!c.showPage.isEmpty())
            w.canvas().executeJS(QStringLiteral("Zunds.showPage('%1');").arg(c.showPage));
        w.window.document().setProjectStateUnsaved();
        ASSERT_TRUE(saveAndWait(w.files()));

        const QJsonObject after = dumpProject(path);
        expectSameValues(before, after,
                         kRewrittenOnSave +
                             QStringList{QStringLiteral("zundData"), QStringLiteral("currentActivePage")});
        EXPECT_EQ(after.value(QStringLiteral("currentActivePage")).toString(), c.savedPage);
        EXPECT_EQ(storedMarkup(after), c.markup.isEmpty() ? kTwoPages : c.markup);
    }
}

// An older JSON project: its markup reaches the canvas decoded, and the saved
// keyed file holds its markup, pages and values.
TEST(StorageRoundTrip, OlderJsonProjectSavesWhatItHeld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Old.zund"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            R"json({"PA": "x.png,(null)", "BD": "<p class='a' data-zundsapp-layer-id='l1'>It**0!0**s \\\\ ok</p>",
                       "PT": "{'1':'Home','2':'About'}", "CBS": ".a{background:url('x.png')}", "LCBS": ".b{}",
                       "GBS": ".btn{}", "MT": "Old", "MKW": "k", "MD": "d", "SWT": "(null)",
                       "GA": "ga('x')", "FAVD": "file:///nowhere/fav.png"})json");
    }
    OpenWindow w;
    ASSERT_TRUE(w.open(path));
    EXPECT_EQ(evaluateNow(w.canvas(), QStringLiteral("$('#pc-1 p').attr('class') + $('#pc-1 p').text()")),
              QVariant(QString::fromUtf8("aIt’s \\ ok")));
    // The old page table becomes pages through the canvas, which then shows
    // the home page again.
    const QString projectID = w.window.document().activeOpenProjectID();
    ASSERT_TRUE(waitUntil([&] {
        const ProjectState *state = w.files().projectState(projectID);
        return state && state->pageData.size() == 2 &&
               evaluateNow(w.canvas(), QStringLiteral("getShownPageID()")).toString() == QLatin1String("1");
    }));
    w.window.document().setProjectStateUnsaved();
    ASSERT_TRUE(saveAndWait(w.files()));

    const QJsonObject after = dumpProject(path);
    ASSERT_EQ(after.size(), 105);
    // The home page keeps its markup; the second page has its own container.
    const QString markup = storedMarkup(after);
    EXPECT_TRUE(markup.startsWith(QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"")));
    EXPECT_TRUE(markup.contains(QString::fromUtf8("<p class=\"a\" data-zundsapp-layer-id=\"l1\">It’s \\ ok</p></div>")));
    EXPECT_TRUE(markup.contains(QStringLiteral("id=\"pc-2\"")));
    const std::pair<const char *, const char *> values[] = {
        {"projectAssets", "x.png"},
        {"customBackgroundStyles", ".a{background:url(\"x.png\")}"},
        {"customBackgroundStylesLive", ".b{}"},
        {"globalButtonStyle", ".btn{}"},
        {"googleTrackingCode", "ga(\\'x\\')"},
        {"favicon", "/nowhere/fav.png"},
        {"currentActivePage", "1"},
        {"homePageID", "1"},
    };
    for (const auto &[key, value] : values)
        EXPECT_EQ(after.value(QLatin1String(key)).toString(), QString::fromUtf8(value)) << key;
    const QJsonArray pages = after.value(QStringLiteral("pageData")).toArray();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("About"));
    EXPECT_EQ(pages[1].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Old"));
}

// View ▸ Dark Site Mode shows the project's dark variant as stored and is
// saved with the project.
TEST(StorageRoundTrip, DarkSiteModeFromTheViewMenuIsSaved)
{
    QTemporaryDir dir;
    const QString path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Dark.zund"));
    OpenWindow w;
    ASSERT_TRUE(w.open(path));
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    QAction *item = menu->actionForCommand(QStringLiteral("toggleDarkSiteMode"));
    ASSERT_NE(item, nullptr);
    menu->validateMenuItems();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isChecked()); // the file has it on

    item->trigger();
    EXPECT_EQ(evaluateNow(w.canvas(), QStringLiteral("$('#doc-root').hasClass('site-dark-mode')")),
              QVariant(false));
    menu->validateMenuItems();
    EXPECT_FALSE(item->isChecked());
    ASSERT_FALSE(w.window.document().changesSaved());
    ASSERT_TRUE(saveAndWait(w.files()));
    EXPECT_FALSE(dumpProject(path).value(QStringLiteral("canvasDarkSiteMode")).toBool());
}
