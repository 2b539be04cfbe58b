// The section library through the real window, canvas and editor page:
// adding core and user sections by a click in the bar, saving and reopening,
// saving a section into the library, exporting it, components, packages.
#include "../../canvas/ui/canvastestsupport.h"
#include "../../code/ui/codepagetestsupport.h"
#include "../sectiontestsupport.h"

#include "ai/bridge/bridgeserver.h"
#include "app/delegate/shippedsets.h"
#include "app/notices/noticememory.h"
#include "app/notices/ui/noticearea.h"
#include "app/notices/ui/noticecardview.h"
#include "app/document/projectfiles.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/windowbridgehost.h"
#include "app/ui/wiresections.h"
#include "code/codepages/ui/codepagestartoverlay.h"
#include "controls/ui/hoverbuttons.h"
#include "assets/assetrecords.h"
#include "controls/ui/searchfields.h"
#include "fonts/fontstore.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "sections/sectiondocument.h"
#include "components/packages/packagewriter.h"
#include "sections/sectionpackage.h"
#include "sections/sectionpaths.h"
#include "sections/storesearch.h"
#include "sections/ui/feskbarview.h"
#include "sections/ui/sectioneditorwindow.h"
#include "sections/ui/sectionwindows.h"
#include "sections/ui/zundbarview.h"
#include "support/popupmenus.h"
#include "support/rawhttp.h"
#include "support/scriptedprompter.h"
#include "support/testfiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPropertyAnimation>
#include <QTest>
#include <QWindow>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Writes a project with one page to `path` and returns that path, or an empty string when the file
// cannot be opened. `sections` becomes the inner markup of the single page div, so an empty string
// gives a page without children, the case in which the canvas shows its placeholder. The optional
// `more` callback can add project data that is not page markup, such as code widgets.
QString writeProject(const QString &path, const QString &sections,
                     const std::function<void(ProjectState &)> &more = {})
{
    ProjectState state;
    prepareNewProjectAssets(state);
    // The callback runs before the save parts are taken from the state, so whatever it adds is
    // already there both when the parts are derived and when the archive is written.
    if (more)
        more(state);
    // Set after the callback, so a page list made in `more` would be replaced. One page object
    // goes with the one page div written below.
    state.pageData = {pageObj::create()};
    CanvasSaveParts parts = canvasPartsFromState(state);
    // Replaces the markup derived from the state. The id `pc-1` and the page id 1 are what later
    // selectors such as `#pc-1 .zund` and the switch back to page "1" rely on.
    parts.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\">%1</div>").arg(sections);
    parts.mobAutoLayout = QStringLiteral("false");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The file is a local, so it is flushed and closed when the function returns, before a caller
    // can open the path.
    file.write(writeProjectArchive(state, parts));
    return path;
}

// Loads a saved project straight from disk, without a window. The error text is not handed on: a
// load that fails shows only in the caller's checks on the returned state.
ProjectState readBack(const QString &path)
{
    ProjectState state;
    QString error;
    loadProjectFile(path, state, ProjectReadOptions{}, &error);
    return state;
}

// Each test starts from a freshly built pair of section libraries on disk, core and user, and
// makes its own windows as locals. The windows therefore end before the fixture's members do,
// which matters because a window's document is given the address of `prompter`. The helpers return
// false or null when a step does not happen in time, so the tests can assert on them directly.
struct SectionRoad : ::testing::Test
{
    // Holds the test's project files, pictures and exported packages. It is removed with the
    // fixture, so nothing a test needs from it may be used by another.
    QTemporaryDir dir;
    // Answers a document's questions from a list the test fills beforehand and records what was
    // shown. It must be set on a document before the step that asks.
    ScriptedPrompter prompter;

    QString core() const { return getCoreZundRootPath(supportFolderPath()); }
    QString user() const { return getZundRootPath(supportFolderPath()); }

    // Rebuilds both libraries for each test: the core one as a copy of the program's resources,
    // the user one with the single section "My Box". A test may then install, rename or delete
    // sections without the next one seeing it.
    void SetUp() override
    {
        QDir(core()).removeRecursively();
        QDir(user()).removeRecursively();
        ASSERT_TRUE(copyFolderRecursively(resourceRootPath() + QStringLiteral("/zunds"), core()));
        // The removal above took the folder itself and not only its contents, so it is made again
        // before a section is written into it.
        QDir().mkpath(user());
        SectionRecord mine = record(QStringLiteral("My Box"), QStringLiteral("features"), QStringLiteral("box"));
        // The C++ escapes leave real backslashes in the text: it holds `class=\"zund mine-box\"`
        // and `It\'s mine`. A section's markup is stored with its quotes escaped like this, and
        // the selector `.mine-box` matches on a page only once they have been turned back into
        // plain quotes.
        mine.zundHTML = QStringLiteral("<div class=\\\"zund mine-box\\\"><p>It\\'s mine</p></div>");
        // Written with the same spacing in which a browser reports a computed colour, so a test
        // can compare the two as plain strings.
        mine.classes = QStringLiteral(".mine-box{color:rgb(200, 10, 10);}");
        writeSection(user(), QStringLiteral("My Box"), mine);
    }
    // The core folder may stay behind, since the next SetUp removes and copies it anew. The user
    // folder is cleared so that no test section is left in it.
    void TearDown() override { QDir(user()).removeRecursively(); }

    static WebCanvasView &canvas(mainAppWindow &window) { return *window.WKwebCanvas(); }
    // Counts the matches in the page and reports whether there is one. The selector is placed
    // between single quotes inside the script, so it must not hold a single quote itself. A script
    // result that is not a number converts to 0 and reads as "not there".
    static bool pageHas(mainAppWindow &window, const QString &selector)
    {
        return evaluateNow(canvas(window), QStringLiteral("document.querySelectorAll(%1).length").arg(
                                               QStringLiteral("'%1'").arg(selector)))
                   .toInt() > 0;
    }
    // Finds a section tile by its exact title among those the grid holds at this moment, or
    // returns null. Look a tile up again after the bar was reopened or its contents changed
    // instead of keeping the pointer.
    static LibraryGridItem *tileNamed(SectionWindows &windows, const QString &title)
    {
        for (LibraryGridItem *tile : windows.zundBar()->grid()->tiles())
            if (tile->tile().title == title)
                return tile;
        return nullptr;
    }
    // Packs a one-section library "Shared" and hands it to the window as a file
    // opened from disk would be, answering Yes; returns when it is installed.
    void handOverSharedPackage(mainAppWindow &window)
    {
        // The source folder is needed only while packing. The package is written to the fixture's
        // `dir`, so it is still there after this folder goes at the end of the function.
        QTemporaryDir src;
        writeSection(src.path(), QStringLiteral("x"), record(QStringLiteral("Shared"), QStringLiteral("hero")));
        QString error;
        // The target is given without its extension and the returned path carries it. An empty
        // path means packing failed, with the reason in `error`.
        const QString zex = compileExtension(QStringLiteral("zex"), src.filePath(QStringLiteral("x")),
                                             dir.filePath(QStringLiteral("Shared")), &error);
        // A fatal assertion in a helper ends the helper only, not the test that called it. Callers
        // therefore check `HasFatalFailure()` straight afterwards.
        ASSERT_FALSE(zex.isEmpty()) << error.toStdString();
        // Put in place before the file is handed over, so the answer is ready when the question
        // about installing comes.
        prompter.questionAnswers = {true};
        ProjectFiles::of(window.document()).openFiles({zex});
        // The source folder was called "x", yet the installed one is awaited as "Shared": the name
        // comes from the package and not from the folder it was packed from. Waiting for the data
        // file, and not just the folder, shows the section's contents have arrived.
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(user() + QStringLiteral("/Shared/data.znd")); }));
    }
    // Shows the window, its questions answered by `prompter`, with the project open.
    bool openWindow(mainAppWindow &window, const QString &project)
    {
        // Set before the project is opened, so a question asked during opening is answered by the
        // script as well.
        window.document().setPrompter(&prompter);
        // The width stays below the 1700 points under which the sidebars step back, and the checks
        // on their alpha value depend on that.
        window.resize(1300, 900);
        window.show();
        return openAndWait(window, project);
    }
    // Opens the project, whose page is empty, and the section bar from the
    // page's placeholder; the window's section windows, or null.
    SectionWindows *openWithBar(mainAppWindow &window, const QString &project)
    {
        SectionWindows *windows = openWindow(window, project) ? sectionWindows(window) : nullptr;
        if (!windows)
            return nullptr;
        // The placeholder exists only on a page without sections. With a section on the page the
        // script finds no element to click, the wait runs out and the caller gets null.
        canvas(window).executeJS(QStringLiteral("document.querySelector('.zunds-empty-page').click();"));
        return waitUntil([&] { return windows->zundPanel()->isVisible(); }) ? windows : nullptr;
    }
    // Clicks the canvas's own "+" control and waits for the bar.
    static bool openBarFromPage(mainAppWindow &window, SectionWindows &windows)
    {
        // Takes the first "+" in the document. It needs a page that has such a control, which is
        // why tests with an empty page go through the placeholder first and come here for their
        // second section.
        canvas(window).executeJS(QStringLiteral("document.querySelector('.zunds-add-zund').click();"));
        return waitUntil([&] { return windows.zundPanel()->isVisible(); });
    }
    // Selects #para and opens the component popover with the toolbar's "add
    // content" button.
    static bool openComponentPopover(mainAppWindow &window, SectionWindows &windows)
    {
        // The project must contain an element with the id `para`. Selecting happens in the page,
        // so the toolbar button may be pressed only after the script side reports a selection,
        // which the wait on `TIO` checks.
        canvas(window).executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('para'));"));
        if (!waitUntil([&] {
                return evaluateNow(canvas(window), QStringLiteral("!!(window.TIO && TIO.length)")).toBool();
            }))
            return false;
        auto *addContent = window.findChild<QToolButton *>(QStringLiteral("addContentBtn"));
        if (!addContent)
            return false;
        QTest::mouseClick(addContent, Qt::LeftButton);
        return waitUntil([&] { return windows.feskPanel()->isVisible(); });
    }
    // Opens a project whose code page holds `code`, shows that page and
    // clicks its start overlay's insert button; the section windows once a
    // bar is up, or null.
    SectionWindows *insertOnCodePage(mainAppWindow &window, const QString &code)
    {
        // Repeats the prompter step of `openWindow`, because a code page project is opened by its
        // own helper.
        window.document().setPrompter(&prompter);
        if (!openCodePage(window, writeCodePageProject(dir, code)))
            return nullptr;
        codePageStartOverlay *overlay = codePageStartOverlayOf(window);
        SectionWindows *windows = sectionWindows(window);
        if (!overlay || !overlay->isVisible() || !windows)
            return nullptr;
        QTest::mouseClick(static_cast<QWidget *>(overlay->insertElement()), Qt::LeftButton);
        // Either bar counts as success, as the code of the page decides which one comes: a plain
        // page gets the component popover, a page with `{zunds-base-css}` in its head the section
        // bar. The caller asserts which one it expects.
        return waitUntil([&] { return windows->zundPanel()->isVisible() || windows->feskPanel()->isVisible(); })
                   ? windows
                   : nullptr;
    }
    // Selects in the page, then waits until the project on the C++ side reports a selection of
    // type "Zund", because the saver and the menu work from the current selection. The wait looks
    // at the type only, not at which section it is, so call it while no other section is selected.
    static bool selectSection(mainAppWindow &window, const QString &selector)
    {
        canvas(window).executeJS(QStringLiteral("Zunds.selection.select(document.querySelector('%1'));").arg(selector));
        return waitUntil([&] {
            // The project pointer can be null while none is active, so it is tested before its
            // selection is read.
            const auto *p = window.document().project(window.document().activeOpenProjectID());
            return p && p->selection.value(QStringLiteral("type")).toString() == QLatin1String("Zund");
        });
    }
};

} // namespace

// Follows a section through three places: the tile in the bar, the live page with its class rules,
// and the file on disk. Both kinds of section go the same way, one from the core library by the
// placeholder and one from the user library by the page's "+", and a second window then shows that
// the file alone is enough to bring them back.
TEST_F(SectionRoad, CoreAndUserSectionsAreAddedByAClickSavedAndReopened)
{
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")), QString());
    {
        // The inner block ends this window before the project is opened again, so the second
        // window has only the saved file to go by.
        mainAppWindow window;
        // An empty page: the placeholder opens the bar full screen.
        SectionWindows *windows = openWithBar(window, project);
        ASSERT_NE(windows, nullptr);
        EXPECT_TRUE(windows->zundPanel()->fullScreen());
        // The sidebars step back while the bar fills the canvas area.
        EXPECT_DOUBLE_EQ(window.shell()->sidebarUIAlpha(), 0.2);
        LibraryGridItem *hero = tileNamed(*windows, QStringLiteral("Hero Centred"));
        ASSERT_NE(hero, nullptr);
        QTest::mouseClick(hero, Qt::LeftButton, {}, hero->rect().center());
        // The click returns before the page has changed, so the section is awaited. Once it is
        // there, the bar must already be closed and the sidebars back at full strength, which is
        // why the next two checks do not wait.
        ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#doc-root .zunds-hero")); }));
        EXPECT_FALSE(windows->zundPanel()->isVisible());
        EXPECT_DOUBLE_EQ(window.shell()->sidebarUIAlpha(), 1.0);
        // The section's class rules are kept in the page's `custom-classes` element, apart from
        // its markup. Without them the section would stand on the page unstyled.
        EXPECT_TRUE(evaluateNow(canvas(window), QStringLiteral("document.getElementById('custom-classes').textContent"
                                                               ".indexOf('.zunds-hero{') >= 0"))
                        .toBool());

        // The user's own section, from the "+" under the first one.
        ASSERT_TRUE(openBarFromPage(window, *windows));
        // Looked up after the bar was opened for the second time, since tiles found earlier may
        // not be the ones shown now.
        LibraryGridItem *mine = tileNamed(*windows, QStringLiteral("My Box"));
        ASSERT_NE(mine, nullptr);
        QTest::mouseClick(mine, Qt::LeftButton, {}, mine->rect().center());
        ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#doc-root .mine-box")); }));
        // The computed colour needs both halves of the section: the class rule must have joined
        // the page, and the stored markup must have lost its backslashes so that the element
        // really has the class `mine-box`.
        EXPECT_EQ(evaluateNow(canvas(window), QStringLiteral("getComputedStyle(document.querySelector('.mine-box p')).color"))
                      .toString(),
                  QStringLiteral("rgb(200, 10, 10)"));
        // Counts only direct children of the active page. The number 2 shows that each click added
        // its section once and at the top level, not inside the other section.
        EXPECT_EQ(evaluateNow(canvas(window), QStringLiteral("$('#doc-root .page.active-page > .zund').length")).toInt(), 2);
        // The class marks a "+" whose insertion is under way. It has to be gone, or the control
        // would still count as adding.
        EXPECT_TRUE(evaluateNow(canvas(window), QStringLiteral("$('.zunds-add-zund').hasClass('zunds-adding')"))
                        .toBool() == false);

        // Markup and class rules are stored in separate fields of the project, so each is checked
        // for both sections after the save.
        ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
        const ProjectState saved = readBack(project);
        EXPECT_TRUE(saved.zundData.contains(QLatin1String("zunds-hero")));
        EXPECT_TRUE(saved.zundData.contains(QLatin1String("mine-box")));
        EXPECT_TRUE(saved.customClassData.contains(QLatin1String(".zunds-hero{")));
        EXPECT_TRUE(saved.customClassData.contains(QLatin1String(".mine-box{")));
        // The tablet view keeps its own copy of the class rules, and a new section's rules must be
        // in that one too.
        EXPECT_TRUE(saved.customClassDataTablet.contains(QLatin1String(".zunds-hero{")));
    }
    // No prompter is set here: this window only opens the project and reads it.
    mainAppWindow again;
    again.show();
    ASSERT_TRUE(openAndWait(again, project));
    EXPECT_TRUE(pageHas(again, QStringLiteral("#doc-root .zunds-hero")));
    EXPECT_TRUE(pageHas(again, QStringLiteral("#doc-root .mine-box")));
    EXPECT_TRUE(evaluateNow(canvas(again), QStringLiteral("document.getElementById('custom-classes').textContent"
                                                          ".indexOf('.mine-box{') >= 0"))
                    .toBool());
}

// Saves a selected section with a picture and a class rule, checks each part of the written
// section, exports it as a package, then adds it from a second window. The second half matters
// because the picture's address is rewritten twice: to a placeholder when the section is saved and
// to a path in the library when it is added.
TEST_F(SectionRoad, AddZundToLibraryRunsTheWholeChainAndAFreshWindowAddsTheSection)
{
    // A real picture on disk, as saving has to copy the file into the section's `assets` folder.
    // Its full path goes into the project's markup below.
    const QString picture = dir.filePath(QStringLiteral("photo.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    const QString project = writeProject(
        dir.filePath(QStringLiteral("Site.zund")),
        QStringLiteral("<div class=\"zund saved-hero\"><h2 class=\"saved-title\">Saved</h2><img src=\"%1\"></div>").arg(picture));
    {
        mainAppWindow window;
        window.document().setPrompter(&prompter);
        window.show();
        ASSERT_TRUE(openAndWait(window, project));
        // Puts a rule for the heading's class among the page's custom classes. This is the rule
        // the saver should recognise as belonging to the selected section and take along.
        canvas(window).executeJS(QStringLiteral("setClassZoneCSS('#custom-classes', '.saved-title{color:rgb(1, 2, 3);}');"));
        SectionWindows *windows = sectionWindows(window);
        // Answers in place of the save sheet, so no dialog has to be filled in. The callback also
        // checks the request: the classes used by the section, here `saved-title`, must have been
        // collected before the sheet is asked.
        windows->sheetAnswer = [](const SaveSheetRequest &request) {
            EXPECT_TRUE(request.zundSectionClassList.contains(QStringLiteral("saved-title")));
            zundSaveOptions options;
            options.name = QStringLiteral("Saved Hero");
            options.categorie = QStringLiteral("hero");
            options.keywords = QStringLiteral("hero,saved");
            // Hands the collected classes back unchanged, which asks for all of them to be saved
            // with the section.
            options.classes = request.zundSectionClassList;
            return std::optional<zundSaveOptions>(options);
        };
        // The save call below takes no section as argument, so the selection must have reached the
        // document first.
        ASSERT_TRUE(selectSection(window, QStringLiteral(".saved-hero")));
        SectionDocument *sections = documentSections(window);
        sections->saver().addZundToLocalZundLibrary();
        const QString data = user() + QStringLiteral("/Saved Hero/data.znd");
        // Saving goes on after the call returns, so the data file is awaited before anything is
        // read from it.
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(data); }, 20000));
        const std::optional<archive::Value> stored = readSectionFile(data);
        ASSERT_TRUE(stored);
        QStringList keys;
        // The keys are gathered in the order they stand in the file. The list comparison that
        // follows is sensitive to order, so a missing, extra or moved key fails it.
        for (const auto &[key, value] : stored->entries())
            keys << key;
        EXPECT_EQ(keys, sectionFileKeys());
        EXPECT_EQ(storedText(*stored, QStringLiteral("classes")), QStringLiteral(".saved-title{color:rgb(1, 2, 3);}"));
        // The full path of the picture has become `<templateAssetPath>photo.png`, a placeholder
        // that does not depend on where the original lay. The next check makes sure the copied
        // file is there to stand behind it.
        EXPECT_TRUE(storedText(*stored, QStringLiteral("zundHTML")).contains(QLatin1String("<templateAssetPath>photo.png")));
        EXPECT_TRUE(QFile::exists(user() + QStringLiteral("/Saved Hero/assets/photo.png")));
        // Decoding the stored bytes proves more than finding the key: the thumbnail has to be a
        // readable image.
        EXPECT_FALSE(QImage::fromData(storedImageData(*stored, QStringLiteral("thumb"))).isNull());

        // Exported as a package: Name.zex and no folder.
        const QString out = dir.filePath(QStringLiteral("exports"));
        QDir().mkpath(out);
        // Answers in place of the file dialog. For the name "Saved Hero" it returns `exports/Saved
        // Hero` under the test folder, without an extension, while the file found at the end is
        // `Saved Hero.zex`.
        windows->exportLocationAnswer = [out](const QString &name) { return out + QLatin1Char('/') + name; };
        bool finished = false;
        // Connected before the export starts, so a signal sent during the call itself is not
        // missed.
        QObject::connect(&sections->saver(), &SectionSaver::saveFinished, [&](bool, const QString &) { finished = true; });
        sections->saver().addZundToZundLibrary(true);
        ASSERT_TRUE(waitUntil([&] { return finished; }, 20000));
        // Compares the whole listing and not just the one name, so a working folder left beside
        // the package would fail the test.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Saved Hero.zex")});
    }
    // A fresh window builds its library from disk, lists the section and adds it.
    const QString other = writeProject(dir.filePath(QStringLiteral("Other.zund")), QString());
    mainAppWindow fresh;
    fresh.show();
    ASSERT_TRUE(openAndWait(fresh, other));
    SectionDocument *sections = documentSections(fresh);
    // Searches the full, unfiltered list of the library by name. The path stays empty when the
    // section was not found on disk, which the assertion below catches before it is used.
    QString path;
    for (const zundObjectPtr &object : sections->library().zundObjectsOriginal)
        if (object->name == QLatin1String("Saved Hero"))
            path = object->path;
    ASSERT_FALSE(path.isEmpty());
    // Adds by path and position directly, without the bar. Position 0 is the start of the page,
    // which is empty here anyway.
    ASSERT_TRUE(sections->processAddZundToPage(path, 0));
    ASSERT_TRUE(waitUntil([&] { return pageHas(fresh, QStringLiteral("#doc-root .saved-hero img")); }));
    // Reads the attribute as written and not the resolved address, so it can be compared with the
    // path in the user library. The placeholder from the saved file must have been replaced by
    // that folder's path.
    const QString src = evaluateNow(canvas(fresh), QStringLiteral("document.querySelector('#doc-root .saved-hero img').getAttribute('src')")).toString();
    EXPECT_EQ(src, user() + QStringLiteral("/Saved Hero/assets/photo.png"));
    EXPECT_TRUE(evaluateNow(canvas(fresh), QStringLiteral("document.getElementById('custom-classes').textContent"
                                                          ".indexOf('.saved-title{') >= 0"))
                    .toBool());
}

// The saved section carries the installed Google fonts and the project's code
// widgets it uses, from the window's own menu item and sheet.
TEST_F(SectionRoad, ASectionSavedFromTheMenuCarriesItsGoogleFontsAndCodeWidgets)
{
    // The list of installed fonts is shared by the whole program. It is read first and put back by
    // the guard, which also runs when an assertion ends the test early.
    const QStringList installed = FontStore::current().readInstalledGoogleFonts();
    // Two installed families, of which the section uses one. "Lobster" is installed but not used,
    // and the rule below names "Not Installed", which is used but not installed. Only "Open Sans"
    // meets both conditions and may be stored.
    ASSERT_TRUE(FontStore::current().writeInstalledGoogleFonts({QStringLiteral("Lobster"), QStringLiteral("Open Sans")}));
    const auto restoreFonts = qScopeGuard([&] { FontStore::current().writeInstalledGoogleFonts(installed); });
    const QString project = writeProject(
        dir.filePath(QStringLiteral("Site.zund")),
        QStringLiteral("<div class=\"zund font-hero\"><h2 class=\"font-title\">Hi</h2>"
                       "<div class=\"zunds-code-widget zunds-hide-custom-html\" data-widget-id=\"cw-7\"><codewidget>"
                       "<zundsappsnippet snippet-id=\"cw-7\"></zundsappsnippet></codewidget></div></div>"),
        [](ProjectState &state) {
            // Two widget records, while the section's markup refers only to `cw-7`. The other one,
            // `cw-3`, is there to show that unused widgets are left out.
            state.codeSnippetData = archive::Value::fromVariant(QVariantList{
                QVariantMap{{QStringLiteral("id"), QStringLiteral("cw-3")}, {QStringLiteral("data"), QStringLiteral("<i>no</i>")}},
                QVariantMap{{QStringLiteral("id"), QStringLiteral("cw-7")}, {QStringLiteral("data"), QStringLiteral("<b>w</b>")}}});
        });
    {
        mainAppWindow window;
        ASSERT_TRUE(openWindow(window, project));
        canvas(window).executeJS(QStringLiteral(
            "setClassZoneCSS('#custom-classes', '.font-title{font-family:\"Open Sans\", \"Not Installed\", serif;}');"));
        ASSERT_TRUE(selectSection(window, QStringLiteral(".font-hero")));
        // A tool window that asks to be hidden while a modal sheet is up. The flag is set before
        // it is shown, and the test follows its visibility across the opening and closing of the
        // sheet.
        appPanelWindow tool(&window);
        tool.hideWithModal = true;
        tool.makeKeyAndOrderFront();
        ASSERT_TRUE(clickMenuBarItem(window.menuBar(), QStringLiteral("Zund"), QStringLiteral("Add To Zund Library")));
        QDialog *sheet = nullptr;
        // The sheet may not exist yet when the menu click returns, so the lookup is part of the
        // wait and is repeated until the dialog is both found and visible.
        ASSERT_TRUE(waitUntil([&] {
            sheet = window.findChild<QDialog *>(QStringLiteral("zundCreationOptions"));
            return sheet && sheet->isVisible();
        }));
        // The sheet dims the window's controls and hides the tool windows.
        EXPECT_DOUBLE_EQ(window.shell()->mainAppUIAlpha(), 0.4);
        EXPECT_FALSE(tool.isVisible());
        auto *name = sheet->findChild<QLineEdit *>(QStringLiteral("nameField"));
        ASSERT_NE(name, nullptr);
        // Key events reach the field as typing by a user would. Save is checked for being enabled
        // only after the name is in.
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Font Hero"));
        QPushButton *save = nullptr;
        // The button is found by its label, so a changed label makes this lookup end in null and
        // the assertion below report it.
        for (QPushButton *button : sheet->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Save"))
                save = button;
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        // Checked before the wait for the file: controls and tool window come back when the sheet
        // closes, not when the saving has finished.
        EXPECT_DOUBLE_EQ(window.shell()->mainAppUIAlpha(), 1.0);
        EXPECT_TRUE(tool.isVisible());

        const QString data = user() + QStringLiteral("/Font Hero/data.znd");
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(data); }, 20000));
        const std::optional<archive::Value> stored = readSectionFile(data);
        ASSERT_TRUE(stored);
        // Only installed families, blanks as "+".
        EXPECT_EQ(storedTextList(*stored, QStringLiteral("googleFonts")), QStringList{QStringLiteral("Open+Sans")});
        const archive::Value widgets = stored->value(QStringLiteral("htmlWidgets")).deref();
        ASSERT_TRUE(widgets.isArray());
        // One record out of the project's two: `cw-7` is used in the section, `cw-3` is not.
        ASSERT_EQ(widgets.size(), 1);
        EXPECT_EQ(storedText(widgets.at(0), QStringLiteral("id")), QStringLiteral("cw-7"));
        EXPECT_EQ(storedText(widgets.at(0), QStringLiteral("data")), QStringLiteral("<b>w</b>"));
    }
    // Another project takes the section from its bar, font rule and widget included: the widget's
    // record joins that project's own under a new id, which the inserted markup carries.
    const QString other = writeProject(dir.filePath(QStringLiteral("Other.zund")), QString(), [](ProjectState &state) {
        // This project already has a widget with the id `cw-7` but other contents. The collision
        // is deliberate: taking the section over under its old id would make the inserted markup
        // show `<u>mine</u>`.
        state.codeSnippetData = archive::Value::fromVariant(QVariantList{
            QVariantMap{{QStringLiteral("id"), QStringLiteral("cw-7")}, {QStringLiteral("data"), QStringLiteral("<u>mine</u>")}}});
    });
    mainAppWindow fresh;
    SectionWindows *windows = openWithBar(fresh, other);
    ASSERT_NE(windows, nullptr);
    LibraryGridItem *tile = tileNamed(*windows, QStringLiteral("Font Hero"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    ASSERT_TRUE(waitUntil([&] { return pageHas(fresh, QStringLiteral("#doc-root .font-hero [data-widget-id]")); }));
    // Returns both places where the id stands, joined by "=", so a single evaluation gives a
    // consistent pair. If both were `abc` the text would be `abc=abc`.
    const QString inserted = evaluateNow(canvas(fresh), QStringLiteral(
        "(function(){ var w = document.querySelector('#doc-root .font-hero [data-widget-id]');"
        " return w.getAttribute('data-widget-id') + '=' + w.querySelector('zundsappsnippet').getAttribute('snippet-id'); })()"))
                                 .toString();
    // The part before the first "=" is the id on the outer element, the part after it the one on
    // the inner snippet. They must agree, and differ from `cw-7`, or the markup would point at the
    // wrong record.
    const QString newID = inserted.section(QLatin1Char('='), 0, 0);
    EXPECT_NE(newID, QStringLiteral("cw-7"));
    EXPECT_EQ(inserted.section(QLatin1Char('='), 1), newID);
    ProjectState *freshState = fresh.projectTabs().projectState(fresh.document().activeOpenProjectID());
    ASSERT_NE(freshState, nullptr);
    // The project's own record must keep its place and contents at index 0, with the section's
    // record appended at index 1 under the new id that the markup carries.
    const QVariantList records = freshState->codeSnippetData.toVariant().toList();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).toMap().value(QStringLiteral("data")).toString(), QStringLiteral("<u>mine</u>"));
    EXPECT_EQ(records.at(1).toMap().value(QStringLiteral("id")).toString(), newID);
    EXPECT_EQ(records.at(1).toMap().value(QStringLiteral("data")).toString(), QStringLiteral("<b>w</b>"));
    // Class rule and section travel together: the family from the rule has to show up in the
    // computed style of the inserted heading.
    EXPECT_TRUE(evaluateNow(canvas(fresh), QStringLiteral("getComputedStyle(document.querySelector('#doc-root .font-title'))"
                                                          ".fontFamily.indexOf('Open Sans') >= 0"))
                    .toBool());
}

// Organising from the bar: a held tile goes into a new library made in the
// popover, the library is chosen from the bar's menu, renamed in its field
// and deleted, each written into the section's file.
TEST_F(SectionRoad, OrganiserModeAddsToANewLibraryRenamesAndDeletesIt)
{
    // The project has no sections, so the bar can be opened from the placeholder. Nothing is added
    // to the page during this test.
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")), QString());
    mainAppWindow window;
    SectionWindows *windows = openWithBar(window, project);
    ASSERT_NE(windows, nullptr);
    ZundBarView *bar = windows->zundBar();
    const QString data = user() + QStringLiteral("/My Box/data.znd");
    // Reads the section's file again at each call, so the checks see what was written and not what
    // the bar holds in memory. When the file cannot be read it returns "?", which cannot be
    // mistaken for an empty list or equal one of the expected names.
    auto libraries = [&] {
        const std::optional<archive::Value> stored = readSectionFile(data);
        return stored ? storedTextList(*stored, QStringLiteral("library")) : QStringList{QStringLiteral("?")};
    };
    // Looks a button up by object name and yields null when there is none. It uses the common base
    // class, so tool buttons and push buttons are found alike.
    auto button = [&](const char *name) { return bar->findChild<QAbstractButton *>(QLatin1String(name)); };

    QTest::mouseClick(button("zundOrganiseButton"), Qt::LeftButton);
    ASSERT_TRUE(bar->organiserMode());
    LibraryGridItem *tile = tileNamed(*windows, QStringLiteral("My Box"));
    ASSERT_NE(tile, nullptr);
    // The same click that adds a section in normal mode only marks the tile while organising.
    // Hence one selected path, and a bar that is still open.
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    ASSERT_EQ(bar->organiserSelectedPaths().size(), 1);
    EXPECT_TRUE(windows->zundPanel()->isVisible()) << "a click while organising adds nothing";

    QTest::mouseClick(button("addZundToLibraryBtn"), Qt::LeftButton);
    // The popover is reached as the application's active popup, so it has to be the only one open
    // at this point.
    QWidget *popover = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (popover = QApplication::activePopupWidget()) != nullptr; }));
    auto *name = popover->findChild<QLineEdit *>();
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Mine"));
    QPushButton *make = nullptr, *add = nullptr;
    for (QPushButton *b : popover->findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("New Library"))
            make = b;
        else if (b->text() == QLatin1String("Add"))
            add = b;
    }
    ASSERT_NE(make, nullptr);
    ASSERT_NE(add, nullptr);
    // The order matters: making the library first is what leaves Add enabled, and Add then puts
    // the selected tile into it.
    QTest::mouseClick(make, Qt::LeftButton);
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    // There is no wait here, as the file is expected to be written within the click.
    EXPECT_EQ(libraries(), QStringList{QStringLiteral("Mine")});

    // Chosen from the bar's library menu.
    QAbstractButton *menuButton = button("zundLibraryMenuButton");
    ASSERT_NE(menuButton, nullptr);
    // Menu entries are matched by their text, and an entry may read "Mine" or carry its count.
    // With one section in the library the second form is "Mine 1 Zund", which is why the pick is
    // tried again with that text.
    bool picked = pickFromMenuOpenedBy([&] { QTest::mouseClick(menuButton, Qt::LeftButton); },
                                       QStringLiteral("Mine"));
    if (!picked) // the count may already stand beside the name
        picked = pickFromMenuOpenedBy([&] { QTest::mouseClick(menuButton, Qt::LeftButton); },
                                      QStringLiteral("Mine 1 Zund"));
    ASSERT_TRUE(picked);
    ASSERT_EQ(windows->sections().library().activeZundLibraryName, QStringLiteral("Mine"));

    auto *field = bar->findChild<QLineEdit *>(QStringLiteral("zundLibraryNameField"));
    ASSERT_NE(field, nullptr);
    // The name field is shown only once a library of the user's is chosen, so its appearance is
    // awaited before typing.
    ASSERT_TRUE(waitUntil([&] { return field->isVisible(); }));
    field->setFocus();
    // Selecting the old name first makes the typed text replace it; otherwise the letters would be
    // added to "Mine". The Return key that follows commits the new name.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Ours"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(libraries(), QStringList{QStringLiteral("Ours")});

    // Deleting a library asks first, so the answer has to be queued before the click. Each answer
    // list is set for the one question that follows.
    prompter.questionAnswers = {true};
    QTest::mouseClick(button("deleteZundLibraryBtn"), Qt::LeftButton);
    // The name must vanish in two places: from the library held in memory and from the file of the
    // section that belonged to it. The section itself is not deleted.
    EXPECT_FALSE(windows->sections().library().zundLibraryNames.contains(QStringLiteral("Ours")));
    EXPECT_FALSE(libraries().contains(QStringLiteral("Ours")));
}

// Removing a section in the Zund Editor or from its tile takes its
// installed-products entry with it.
TEST_F(SectionRoad, UninstallInTheZundEditorOrFromATileDropsTheInstalledProductsEntry)
{
    // A second section lets the two ways of removing run one after the other in the same window,
    // the first in the editor and the second from a tile.
    writeSection(user(), QStringLiteral("Other"), record(QStringLiteral("Other"), QStringLiteral("features")));
    Preferences prefs;
    // The installed products are a stored preference and outlive the test, so the earlier list is
    // kept and written back by the guard even if an assertion ends the test.
    const QVariantList before = prefs.arrayValue(QStringLiteral("installedProducts"));
    const auto restoreLog = qScopeGuard([&] { Preferences().setArray(QStringLiteral("installedProducts"), before); });
    // Kept as a variable because the stored list must later equal exactly this one entry, which
    // shows that removing one section leaves the record of the other untouched.
    const QVariantMap other{{QStringLiteral("name"), QStringLiteral("Other.zex")},
                            {QStringLiteral("path"), user() + QStringLiteral("/Other")}};
    // Each entry ties a package name to the section's folder. The paths are the real folders of
    // the two sections, as the entry to drop has to be matched to the section being removed.
    prefs.setArray(QStringLiteral("installedProducts"),
                   {QVariantMap{{QStringLiteral("name"), QStringLiteral("My Box.zex")},
                                {QStringLiteral("path"), user() + QStringLiteral("/My Box")}},
                    other});
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")), QString());
    mainAppWindow window;
    SectionWindows *windows = openWithBar(window, project);
    ASSERT_NE(windows, nullptr);
    auto *open = windows->zundBar()->findChild<QToolButton *>(QStringLiteral("openZundEditorButton"));
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    // The editor pointer is null until the window has been made, so both existence and visibility
    // are part of the wait.
    ASSERT_TRUE(waitUntil([&] { return windows->editor() && windows->editor()->isVisible(); }));
    auto *table = windows->editor()->findChild<QTableWidget *>(QStringLiteral("zundTable"));
    ASSERT_NE(table, nullptr);
    QToolButton *remove = nullptr;
    // A row keeps its title in the item of column 0 and its buttons in the widget placed on the
    // same cell. The title picks the row and the tooltip picks the button, so the order of the
    // rows does not matter.
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == QLatin1String("My Box"))
            for (QToolButton *button : table->cellWidget(row, 0)->findChildren<QToolButton *>())
                if (button->toolTip() == QLatin1String("Remove"))
                    remove = button;
    ASSERT_NE(remove, nullptr);
    prompter.questionAnswers = {true};
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(user() + QStringLiteral("/My Box")));
    // Read through a new Preferences object and not `prefs`. One of the two entries is gone, and
    // what remains must be the other one unchanged.
    EXPECT_EQ(Preferences().arrayValue(QStringLiteral("installedProducts")), QVariantList{other});

    LibraryGridItem *tile = tileNamed(*windows, QStringLiteral("Other"));
    ASSERT_NE(tile, nullptr);
    prompter.questionAnswers = {true};
    // The second way out, through the tile's context menu, has to clean up both the folder and the
    // list as the editor did. With the last entry dropped the list is empty.
    ASSERT_TRUE(pickFromContextMenu(tile, tile->rect().center(), QStringLiteral("Uninstall Extension")));
    EXPECT_FALSE(QFileInfo::exists(user() + QStringLiteral("/Other")));
    EXPECT_TRUE(Preferences().arrayValue(QStringLiteral("installedProducts")).isEmpty());
}

// Runs three matters in one window: how the canvas treats active content in project markup, adding
// a component from the popover with its menu and description, and refusing a package.
TEST_F(SectionRoad, ComponentsInertProjectMarkupAndPackagesFromFileOpen)
{
    // The markup carries three kinds of active content: a `javascript:` link, an inline handler
    // and a script element that would leave a mark on `window` if it ran. The paragraph `para` is
    // what the popover helper selects later.
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")),
                                         QStringLiteral("<div class=\"zund first\"><p id=\"para\">Text</p>"
                                                        "<a id=\"bad\" href=\"javascript:alert(1)\" onclick=\"x()\">a</a>"
                                                        "<script>window.ranProjectScript = 1;</script></div>"));
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1300, 900);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    SectionWindows *windows = sectionWindows(window);

    // Project markup never runs script on the canvas, and is stored as it came.
    EXPECT_FALSE(evaluateNow(canvas(window), QStringLiteral("!!window.ranProjectScript")).toBool());
    // On the canvas the address has been taken off the link. A missing attribute comes back as
    // null, which converts to an empty string and so equals the empty QString.
    EXPECT_EQ(evaluateNow(canvas(window), QStringLiteral("document.getElementById('bad').getAttribute('href')")).toString(),
              QString());
    // This is the text that goes into the project, as opposed to the live page. It must hold the
    // address and the script body again, the handler under the name `zunds-onclick`, and no
    // `zunds-inert` marker, which belongs to the canvas alone.
    const QString stored = evaluateNow(canvas(window), QStringLiteral("getStoredDocHTML()")).toString();
    EXPECT_TRUE(stored.contains(QLatin1String("href=\"javascript:alert(1)\"")));
    EXPECT_TRUE(stored.contains(QLatin1String("zunds-onclick=\"x()\"")));
    EXPECT_TRUE(stored.contains(QLatin1String(">window.ranProjectScript = 1;</script>"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1String("zunds-inert"))) << stored.toStdString();

    // Heading 1 from the component popover, opened by the toolbar's "add
    // content", lands after the selected paragraph.
    ASSERT_TRUE(openComponentPopover(window, *windows));
    FeskBarView *bar = windows->feskBar();
    LibraryGridItem *h1 = nullptr;
    for (LibraryGridItem *tile : bar->grid()->tiles())
        if (tile->tile().title == QLatin1String("Heading 1"))
            h1 = tile;
    ASSERT_NE(h1, nullptr);

    // The height menu shows the stored rows; a choice resizes the popover.
    const auto checkedRows = [bar] {
        // Returns the row count kept as data on the ticked menu entry, or -1 when none is ticked,
        // a value that no stored row count would match.
        for (QAction *item : bar->heightMenuButton()->menu()->actions())
            if (item->isChecked())
                return item->data().toInt();
        return -1;
    };
    EXPECT_EQ(checkedRows(), SectionDocument::feskBarRowCount());
    // The row count is a stored setting that outlives the window. It is remembered here and set
    // back below, after the choice of two rows has been checked.
    const int rowsBefore = SectionDocument::feskBarRowCount();
    // A click on the ↕ button, then on "2 Rows" in the menu it drops down.
    ASSERT_TRUE(clickMenuItemOf(bar->heightMenuButton(), QStringLiteral("2 Rows")));
    // One choice has to show in three places: the stored setting, the tick in the menu and the
    // height of the open popover.
    EXPECT_EQ(SectionDocument::feskBarRowCount(), 2);
    EXPECT_EQ(checkedRows(), 2);
    EXPECT_EQ(windows->feskPanel()->height(), feskBarHeightForRows(2));
    bar->setFeskBarHeightPref(rowsBefore);

    // The pointer over a tile shows its info button; a click on it shows the
    // component's description.
    QTest::mouseMove(h1, h1->rect().center());
    // The info button belongs to the hover state of its tile, so the pointer is moved first and
    // the button clicked only once it is visible.
    ASSERT_TRUE(waitUntil([&] { return h1->infoBtn()->isVisible(); }));
    QTest::mouseClick(h1->infoBtn(), Qt::LeftButton);
    EXPECT_TRUE(bar->infoPopover()->isVisible());
    // The tags must appear in the description as readable text with their angle brackets, not be
    // swallowed as formatting.
    EXPECT_TRUE(bar->infoText()->text().startsWith(QLatin1String("The <h1> to <h6> tags")))
        << bar->infoText()->text().toStdString();
    bar->hideFeskInfoPopover();

    QTest::mouseClick(h1, Qt::LeftButton, {}, h1->rect().center());
    // The `+` in the selector means directly after: the heading has to be the next sibling of the
    // paragraph, not merely somewhere on the page.
    ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#doc-root #para + h1")); }));
    documentSections(window)->closeAddFeskPopOver();
    EXPECT_FALSE(windows->feskPanel()->isVisible());

    // A package handed to File > Open is installed only after asking.
    const QString zex = dir.filePath(QStringLiteral("Shared.zex"));
    {
        QTemporaryDir src;
        writeSection(src.path(), QStringLiteral("x"), record(QStringLiteral("Shared"), QStringLiteral("hero")));
        QString error;
        ASSERT_EQ(compileExtension(QStringLiteral("zex"), src.filePath(QStringLiteral("x")),
                                   dir.filePath(QStringLiteral("Shared")), &error),
                  zex);
    }
    // The full listing of the user library is taken before the question, so a package that was
    // unpacked in spite of the "no" would show up as a difference.
    const QStringList before = QDir(user()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    prompter.questionAnswers = {false};
    ProjectFiles::of(window.document()).openFiles({zex});
    // The question may come after the call has returned. The wait ends once the prompter has
    // recorded something, and its last entry must be a question.
    ASSERT_TRUE(waitUntil([&] { return !prompter.shown.isEmpty(); }));
    EXPECT_EQ(prompter.shown.last().kind, QStringLiteral("question"));
    EXPECT_EQ(QDir(user()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// A component clicked with only Alt (Option) held goes inside the selected
// element; with Alt and Shift held it goes after it, as without a key.
TEST_F(SectionRoad, AltAloneAddsAComponentInsideTheSelection)
{
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")),
                                         QStringLiteral("<div class=\"zund first\"><div id=\"para\"><p>Text</p></div></div>"));
    mainAppWindow window;
    ASSERT_TRUE(openWindow(window, project));
    SectionWindows *windows = sectionWindows(window);
    ASSERT_TRUE(windows);
    // Adds one component with the given keys held and says whether a tile was clicked. When the
    // popover is already open, the selection is set back to `para` first, since an earlier
    // addition may have moved it; when it is closed, the usual helper opens it and selects on the
    // way.
    auto addWith = [&](const QString &title, Qt::KeyboardModifiers held) {
        if (windows->feskPanel()->isVisible()) {
            canvas(window).executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('para'));"));
            // Compares the id of the selection and not just that there is one, because after an
            // addition something else might still be selected.
            if (!waitUntil([&] {
                    return evaluateNow(canvas(window), QStringLiteral("window.TIO && TIO.attr('id')")).toString() ==
                           QLatin1String("para");
                }))
                return false;
        } else if (!openComponentPopover(window, *windows)) {
            return false;
        }
        for (LibraryGridItem *tile : windows->feskBar()->grid()->tiles())
            if (tile->tile().title == title) {
                QTest::mouseClick(tile, Qt::LeftButton, held, tile->rect().center());
                return true;
            }
        return false;
    };
    // The three additions build on each other. After the first, `para` is followed by the h1. The
    // second puts the h2 inside `para`, after its text. The third, with no key, places the h3
    // directly after `para` and so pushes the h1 one place further.
    ASSERT_TRUE(addWith(QStringLiteral("Heading 1"), Qt::AltModifier | Qt::ShiftModifier));
    ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#doc-root #para + h1")); }));
    EXPECT_FALSE(pageHas(window, QStringLiteral("#doc-root #para > h1")));
    ASSERT_TRUE(addWith(QStringLiteral("Heading 2"), Qt::AltModifier));
    ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#doc-root #para > h2:last-child")); }));
    // The heading must not land outside as well, so the other position is ruled out in both cases.
    EXPECT_FALSE(pageHas(window, QStringLiteral("#doc-root #para + h2")));
    ASSERT_TRUE(addWith(QStringLiteral("Heading 3"), {}));
    ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#doc-root #para + h3")); }));
    documentSections(window)->closeAddFeskPopOver();
}

// The canvas's one-time hints reach the window's notice cards: a form added
// from the component bar, a paragraph clicked on the canvas. Each window
// takes one card per ten seconds, so each hint has its window.
TEST_F(SectionRoad, AFormAddedAndAParagraphClickedShowTheirHintCards)
{
    Preferences prefs;
    // Whether the setting existed is kept apart from its value, so the guard can tell a setting
    // that was absent from one that was stored.
    const bool hadSwitch = prefs.contains(QStringLiteral("AppNotifications"));
    const QVariant oldSwitch = prefs.value(QStringLiteral("AppNotifications"));
    prefs.setText(QStringLiteral("AppNotifications"), QStringLiteral("1"));
    // Hints an earlier test dismissed show again.
    for (const char *id : {"addFormFesk", "selectTextFesk", "addGlobalZund"})
        setNoticeDismissed(prefs, QLatin1String(id), false);
    // The values are captured by copy and a new Preferences object is made inside, so the guard
    // needs nothing from the test when it runs. A setting that was not there before is removed
    // again instead of being written as an empty value.
    auto quiet = qScopeGuard([hadSwitch, oldSwitch] {
        Preferences after;
        if (hadSwitch)
            after.setValue(QStringLiteral("AppNotifications"), oldSwitch);
        else
            after.remove(QStringLiteral("AppNotifications"));
    });
    // Gives the text of the card for one hint in one window, or an empty string as long as there
    // is no card or no label in it. The waits below rely on the empty string to mean "not shown
    // yet".
    auto cardText = [](mainAppWindow &window, const QString &type) {
        inAppNotification *card = window.shell()->notices()->cardView(type);
        QLabel *label = card ? card->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    };
    {
        const QString project = writeProject(dir.filePath(QStringLiteral("Form.zund")),
                                             QStringLiteral("<div class=\"zund first\"><div id=\"para\"><p>Text</p></div></div>"));
        mainAppWindow window;
        ASSERT_TRUE(openWindow(window, project));
        SectionWindows *windows = sectionWindows(window);
        ASSERT_TRUE(windows);
        ASSERT_TRUE(openComponentPopover(window, *windows));
        LibraryGridItem *form = nullptr;
        for (LibraryGridItem *tile : windows->feskBar()->grid()->tiles())
            if (tile->tile().title == QLatin1String("Form"))
                form = tile;
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form, Qt::LeftButton, {}, form->rect().center());
        ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#doc-root form")); }));
        // The page changes first and the card may follow later, so each is awaited in turn. Only
        // then is the beginning of the text compared.
        EXPECT_TRUE(waitUntil([&] { return !cardText(window, QStringLiteral("addFormFesk")).isEmpty(); }));
        EXPECT_TRUE(cardText(window, QStringLiteral("addFormFesk")).startsWith(QStringLiteral("If you add extra inputs to a form")));
        documentSections(window)->closeAddFeskPopOver();
    }
    {
        const QString project = writeProject(dir.filePath(QStringLiteral("Text.zund")),
                                             QStringLiteral("<div class=\"zund first\"><p id=\"words\">Some words</p></div>"));
        mainAppWindow window;
        ASSERT_TRUE(openWindow(window, project));
        // Uses a click on the canvas and not a selection by script, since the hint is meant to
        // follow from the user's click on the paragraph.
        ASSERT_TRUE(clickCanvasElement(canvas(window), QStringLiteral("words")));
        EXPECT_TRUE(waitUntil([&] { return !cardText(window, QStringLiteral("selectTextFesk")).isEmpty(); }));
        EXPECT_TRUE(cardText(window, QStringLiteral("selectTextFesk")).startsWith(QStringLiteral("Once a Text Fesk is selected")));
    }
    {
        // A section the bridge puts into the top global area.
        // The canvas holds the two global areas around the page.
        ProjectState state;
        // Written out here because `writeProject` places its sections inside the page div, whereas
        // the global areas have to stand beside it, one before and one after.
        prepareNewProjectAssets(state);
        state.pageData = {pageObj::create()};
        CanvasSaveParts parts = canvasPartsFromState(state);
        parts.zundData = QStringLiteral("<div id=\"pc-nav\" class=\"global-area\"></div><div class=\"page\" id=\"pc-1\" "
                                        "data-page-id=\"1\"><div class=\"zund first\"></div></div><div id=\"pc-footer\" "
                                        "class=\"global-area\"></div>");
        parts.mobAutoLayout = QStringLiteral("false");
        const QString project = dir.filePath(QStringLiteral("Global.zund"));
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(writeProjectArchive(state, parts));
        // Closed by hand: unlike in `writeProject`, the file object is still alive when the window
        // opens the project, and unwritten data would be missing from it.
        file.close();
        mainAppWindow window;
        ASSERT_TRUE(openWindow(window, project));
        // Asking for port 0 lets the system pick a free port. The probe is closed again at once,
        // so the server can listen on the number just learned.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        BridgeServer server(port, &documentWindowBridgeHost());
        ASSERT_TRUE(server.start());
        // Sends one request to the bridge and returns the JSON object in its reply. The request is
        // put together by hand, with the server's token in it, and `Connection: close` makes the
        // end of the connection the end of the reply. The four characters skipped are the blank
        // line between headers and body.
        auto send = [&](const QByteArray &method, const QByteArray &target, const QByteArray &body) {
            QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                                 "\r\nAuthorization: Bearer " + server.token() + "\r\nConnection: close\r\n";
            // The type and length headers are sent only with a body. The length lets the server
            // know how many bytes belong to the request.
            if (!body.isEmpty())
                request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                           "\r\n";
            const QByteArray answer = rawLoopbackRequest(port, request + "\r\n" + body);
            return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
        };
        // One section is enough for the test, and which one does not matter. The path taken from
        // the list is the one handed back for the insertion.
        const QJsonArray listed = send("GET", "/zund-sections?limit=1", {}).value("zunds").toArray();
        ASSERT_EQ(listed.size(), 1);
        const QJsonObject entry{{"zundPath", listed.first().toObject().value("path")}, {"insertLocation", 0}};
        // The reply is not looked at; the outcome is checked on the canvas. Position 0 comes
        // before the page's own section, which here means inside the global area `pc-nav` at the
        // top.
        send("POST", "/zund-section/insert", QJsonDocument(QJsonObject{{"zunds", QJsonArray{entry}}}).toJson());
        ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#pc-nav .zund")); }));
        EXPECT_TRUE(waitUntil([&] { return !cardText(window, QStringLiteral("addGlobalZund")).isEmpty(); }));
        EXPECT_TRUE(cardText(window, QStringLiteral("addGlobalZund"))
                        .startsWith(QStringLiteral("The Zund you just added is located in one of the project Global Areas")));
        server.stop();
    }
}

// The pointer over the component bar: the canvas under it hears nothing of
// moves and clicks, the menu button slides into view once and back when the
// pointer leaves; a click on the bar's background does nothing.
TEST_F(SectionRoad, TheComponentBarKeepsThePointerFromTheCanvasAndSlidesItsMenuButtonIn)
{
    const QString project = writeProject(dir.filePath(QStringLiteral("Bar.zund")),
                                         QStringLiteral("<div class=\"zund first\"><p id=\"para\">Text</p></div>"));
    mainAppWindow window;
    ASSERT_TRUE(openWindow(window, project));
    SectionWindows *windows = sectionWindows(window);
    ASSERT_TRUE(openComponentPopover(window, *windows));
    FeskBarView *bar = windows->feskBar();
    QToolButton *menu = bar->heightMenuButton();
    EXPECT_EQ(menu->property("tag").toInt(), 100);
    // Remembered so the sliding of the menu button can be shown not to push the search field
    // aside.
    const QRect searchBefore = bar->searchField()->geometry();
    EXPECT_TRUE(menu->visibleRegion().isEmpty()); // waiting past its slot's end

    // The listeners use the capture phase, so they count an event before another handler on the
    // page can stop it. The closing `1` is only the value of the script, and waiting for that
    // value makes sure the counters are in place before the pointer moves.
    evaluateNow(canvas(window), QStringLiteral("window.downs = 0; window.moves = 0;"
                                               "document.addEventListener('mousedown', function() { downs++; }, true);"
                                               "document.addEventListener('mousemove', function() { moves++; }, true); 1"));
    auto canvasCount = [&](const char *name) { return evaluateNow(canvas(window), QString::fromLatin1(name)).toInt(); };
    QWindow *handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    // A spot of the canvas clear of the bar, and a spot of the bar's background.
    const QRect panel(windows->feskPanel()->mapTo(&window, QPoint()), windows->feskPanel()->size());
    QPoint onCanvas;
    // Both rectangles are expressed in the window's own coordinates, so points of the canvas and
    // of the popover can be compared and sent to the same window handle.
    const QRect canvasRect(canvas(window).mapTo(&window, QPoint()), canvas(window).size());
    // Tries a spot 30 points in from each corner of the canvas and keeps the first one the popover
    // does not cover, as the place where the popover opens is not fixed here.
    for (const QPoint &p : {canvasRect.bottomLeft() + QPoint(30, -30), canvasRect.topLeft() + QPoint(30, 30),
                            canvasRect.bottomRight() + QPoint(-30, -30), canvasRect.topRight() + QPoint(-30, 30)})
        if (!panel.contains(p) && onCanvas.isNull())
            onCanvas = p;
    ASSERT_FALSE(onCanvas.isNull());
    // Three points from the left edge at half height. The check that follows makes sure no child
    // widget lies there, so the click really meets the bar's background.
    const QPoint barSpot(3, bar->height() / 2);
    ASSERT_EQ(bar->childAt(barSpot), nullptr);
    const QPoint onBar = bar->mapTo(&window, barSpot);

    // Pointer events go to the window handle and not to a widget, so Qt finds the widget
    // underneath and produces the enter and leave events itself. That the canvas hears this first
    // move shows the counters work before silence is tested.
    QTest::mouseMove(handle, onCanvas);
    ASSERT_TRUE(waitUntil([&] { return canvasCount("moves") > 0; }));
    EXPECT_FALSE(FeskBarView::pointerOverBar());

    // In: the menu button slides 80 points left into its slot, the search
    // field keeps its place.
    QTest::mouseMove(handle, onBar);
    // The state flips as soon as the pointer is over the bar, while the button is still on its
    // way. Only its position needs the wait for the animation to stop.
    EXPECT_TRUE(FeskBarView::pointerOverBar());
    EXPECT_TRUE(FeskBarView::menuButtonMovedOut());
    auto slidDone = [&] { return bar->menuButtonSlide()->state() == QAbstractAnimation::Stopped; };
    ASSERT_TRUE(waitUntil(slidDone));
    EXPECT_EQ(menu->x(), 0);
    EXPECT_FALSE(menu->visibleRegion().isEmpty());
    EXPECT_EQ(bar->searchField()->geometry(), searchBefore);
    // Entering again without leaving moves it no further.
    QEnterEvent again(barSpot, onBar, bar->mapToGlobal(barSpot));
    QApplication::sendEvent(bar, &again);
    // A second enter event must not start another slide. If it moved the button by the same
    // distance again, it would leave its slot on the left side.
    EXPECT_EQ(bar->menuButtonSlide()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(menu->x(), 0);

    // Clicks and moves over the bar reach the bar only; the background click
    // changes nothing. Even sent to the canvas itself they are refused.
    QTest::mouseClick(handle, Qt::LeftButton, {}, onBar);
    QTest::mouseMove(handle, onBar + QPoint(0, 10));
    // Events for a web view are received by its focus proxy where there is one, so that widget is
    // addressed, with the canvas itself as the fallback.
    QWidget *engine = canvas(window).focusProxy() ? canvas(window).focusProxy() : &canvas(window);
    // A press and its release are sent as a pair, so no half-finished click is left behind. Both
    // are addressed past the popover, directly to the canvas.
    QMouseEvent stray(QEvent::MouseButtonPress, QPointF(20, 20), engine->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(engine, &stray);
    QMouseEvent strayUp(QEvent::MouseButtonRelease, QPointF(20, 20), engine->mapToGlobal(QPointF(20, 20)),
                        Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(engine, &strayUp);
    EXPECT_TRUE(windows->feskPanel()->isVisible());

    // Out: the button slides back, and the canvas hears the pointer again;
    // its first press is the one made on it.
    QTest::mouseMove(handle, onCanvas);
    EXPECT_FALSE(FeskBarView::pointerOverBar());
    EXPECT_FALSE(FeskBarView::menuButtonMovedOut());
    ASSERT_TRUE(waitUntil(slidDone));
    // Back at its waiting position, outside the visible slot, so nothing of the button can be
    // seen.
    EXPECT_EQ(menu->x(), FeskBarView::kMenuButtonSlide);
    EXPECT_TRUE(menu->visibleRegion().isEmpty());
    QTest::mouseClick(handle, Qt::LeftButton, {}, onCanvas);
    ASSERT_TRUE(waitUntil([&] { return canvasCount("downs") > 0; }));
    // Exactly one press has been counted. The click on the bar and the stray press sent to the
    // canvas would have made it two or three.
    EXPECT_EQ(canvasCount("downs"), 1);
}

// The counterpart of the refused package: with a "yes" the section must also turn up in the
// library of the window that is already open, without a restart.
TEST_F(SectionRoad, PackageFromFileOpenInstallsAfterYes)
{
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")), QString());
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    handOverSharedPackage(window);
    // Stops here if an assertion failed inside the helper, which by itself would only have ended
    // the helper.
    ASSERT_FALSE(HasFatalFailure());
    bool listed = false;
    // Looks through the unfiltered list of the library, so the bar need not be open and no
    // category or search can hide the new section.
    for (const zundObjectPtr &object : documentSections(window)->library().zundObjectsOriginal)
        listed = listed || object->name == QLatin1String("Shared");
    EXPECT_TRUE(listed);
}

// Works the section bar with the keyboard: the counts in the category menu, the walk through all
// tiles, a search without result, and a search whose single match is added with Return.
TEST_F(SectionRoad, SearchThenDownAndReturnAddsTheFirstMatch)
{
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")),
                                         QStringLiteral("<div class=\"zund first\"><p>Text</p></div>"));
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    SectionWindows *windows = sectionWindows(window);
    ASSERT_TRUE(openBarFromPage(window, *windows));
    appSearchField *search = windows->zundBar()->searchField();
    search->setFocus();

    // The category pop-up counts each category and lists only those with sections.
    auto *categories = windows->zundBar()->findChild<QComboBox *>(QStringLiteral("categorieBtn"));
    ASSERT_NE(categories, nullptr);
    const SectionLibrary &library = documentSections(window)->library();
    // Entry 0 stands for all sections and carries the total. The categories follow, so category
    // `i` of the library is entry `i + 1` of the menu.
    EXPECT_EQ(categories->itemData(0, Qt::UserRole + 1).toInt(), library.zundObjects.size());
    auto *list = qobject_cast<QListView *>(categories->view());
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < library.zundSectionCount.size(); ++i) {
        // A category is hidden exactly when its count is 0. Its entry still exists, which keeps
        // the shift by one between library and menu valid.
        EXPECT_EQ(categories->itemData(i + 1, Qt::UserRole + 1).toInt(), library.zundSectionCount.at(i));
        EXPECT_EQ(list->isRowHidden(i + 1), library.zundSectionCount.at(i) == 0) << i;
    }

    // The arrow keys reach every section, across the categories the library
    // leaves empty.
    LibraryGrid *grid = windows->zundBar()->grid();
    // Down leaves the search field for the grid and selects a tile, the starting point of the
    // walk.
    QTest::keyClick(search, Qt::Key_Down);
    QSet<LibraryGridItem *> reached;
    // Presses Right two times more often than there are tiles, so going past the last one is
    // covered too. Exactly one tile must be selected at each step, and the set of tiles visited
    // must end up as large as the grid.
    for (int i = 0; i < grid->tiles().size() + 2; ++i) {
        ASSERT_EQ(grid->selectedTiles().size(), 1);
        reached.insert(grid->selectedTiles().first());
        QTest::keyClick(grid, Qt::Key_Right);
    }
    EXPECT_EQ(reached.size(), grid->tiles().size());
    // Selection and focus are put back, so the searches below start from the search field as they
    // would for a user.
    grid->deselectAll();
    search->setFocus();

    // A search without matches, the store search off: the store in the browser.
    Preferences().setBool(QStringLiteral("enableStoreSearch"), false);
    QTest::keyClicks(search, QStringLiteral("qqqq"));
    // The empty state appears some time after the typing, so it is awaited. The button to the
    // store must then be offered along with it.
    ASSERT_TRUE(waitUntil([&] { return windows->zundBar()->noResultsContainer()->isVisible(); }));
    EXPECT_TRUE(windows->zundBar()->storeButton()->isVisible());
    search->clear();
    QTest::keyClicks(search, QStringLiteral("pricing"));
    // Waits until the search has narrowed the grid to one tile. Pressing Down earlier could select
    // a section that is about to disappear.
    ASSERT_TRUE(waitUntil([&] { return windows->zundBar()->grid()->tiles().size() == 1; }));
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(windows->zundBar()->grid(), Qt::Key_Return);
    // The new section has to stand directly after the existing one, since the bar was opened from
    // the "+" of the page and not from the placeholder.
    ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#doc-root .first + .zunds-pricing")); }));
    EXPECT_FALSE(windows->zundPanel()->isVisible());
    // Adding a section from a search is what is expected to leave the search term in the field's
    // list of recent searches.
    EXPECT_TRUE(search->recentSearches().contains(QStringLiteral("pricing")));
}

// A section tile's preview button shows the large preview; a store product
// among the bar's results opens its product popover.
TEST_F(SectionRoad, TilePreviewAndStoreProductPopovers)
{
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")),
                                         QStringLiteral("<div class=\"zund first\"><p>Text</p></div>"));
    mainAppWindow window;
    ASSERT_TRUE(openWindow(window, project));
    SectionWindows *windows = sectionWindows(window);
    ASSERT_TRUE(openBarFromPage(window, *windows));
    LibraryGrid *grid = windows->zundBar()->grid();
    LibraryGridItem *tile = nullptr;
    // Takes the first tile that has a large preview, as not every section needs to bring one.
    for (LibraryGridItem *t : grid->tiles())
        if (t->tile().hasPreview && !tile)
            tile = t;
    ASSERT_NE(tile, nullptr);
    // Scrolls the tile into view first; a tile outside the visible part of the grid could not be
    // hovered or clicked.
    grid->ensureWidgetVisible(tile);
    auto *previewButton = tile->findChild<QToolButton *>(QStringLiteral("gridPreviewBtn"));
    ASSERT_NE(previewButton, nullptr);
    // The enter event is sent to the tile directly, so the hover state does not depend on where
    // the real pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), tile->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(tile, &enter);
    ASSERT_TRUE(previewButton->isVisible()) << "the hovered tile shows its preview button";
    QTest::mouseClick(previewButton, Qt::LeftButton);
    // A guarded pointer, because the popover may be deleted when it is closed and would otherwise
    // leave a dangling address.
    QPointer<QFrame> preview = windows->previewPopover();
    ASSERT_FALSE(preview.isNull());
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->size(), QSize(665, 400));
    auto *image = preview->findChild<QLabel *>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->pixmap().isNull());
    preview->close();

    // During a search, the store reply's product becomes a tile; a click
    // opens its popover. (The store search itself stays off: the reply is
    // handed to the bar as the store would.)
    Preferences().setBool(QStringLiteral("enableStoreSearch"), false);
    appSearchField *search = windows->zundBar()->searchField();
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("pricing"));
    // The product must arrive while the search is in progress and its own result is settled, so
    // the single section tile is awaited first.
    ASSERT_TRUE(waitUntil([&] { return grid->tiles().size() == 1; }));
    const QString address = QStringLiteral("https://store.example/dl/Hero.zex");
    // The picture's address answers with a PNG (the store's network is replaced).
    const QByteArray png = pngOfColour(Qt::red);
    QStringList fetched;
    // Replaces the network: each address asked for is noted and answered at once with the same
    // picture. The noted list later shows which pictures were requested.
    documentSections(window)->store().setFetch(
        [&](const QUrl &url, std::function<void(const QByteArray &, const QString &)> done) {
            fetched << url.toString();
            done(png, QString());
        });
    // The purchase address becomes the key by which the product's tile is found again. The empty
    // preview address is part of the test, as the popover must then offer no Preview button.
    windows->zundBar()->populateProductArray({QVariantMap{{"title", "Store Hero"},
                                                          {"thumb", "https://store.example/img/hero.png"},
                                                          {"description", "A hero section."},
                                                          {"purchaseURL", address},
                                                          {"storeURL", "https://store.example/hero"},
                                                          {"previewURL", ""},
                                                          {"price", ""}}});
    LibraryGridItem *product = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (LibraryGridItem *t : grid->tiles())
            if (t->tile().product && t->tile().key == address)
                product = t;
        return product != nullptr;
    }));
    EXPECT_FALSE(product->tile().thumb().isNull()) << "the product's icon is on its tile";
    grid->ensureWidgetVisible(product);
    QTest::mouseClick(product, Qt::LeftButton, {}, QPoint(product->width() / 2, product->height() / 2));
    QPointer<QFrame> popover = windows->productPopover();
    ASSERT_FALSE(popover.isNull());
    ASSERT_TRUE(popover->isVisible());
    QStringList buttons;
    // Visibility is asked relative to the popover, so a button counts when it has not been hidden
    // inside it. This is what separates the missing Preview button from one that exists but is
    // hidden.
    for (QPushButton *b : popover->findChildren<QPushButton *>())
        if (b->isVisibleTo(popover))
            buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Install"))) << buttons.join(',').toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Preview"))) << "no preview address, no preview button";
    bool titled = false;
    for (QLabel *label : popover->findChildren<QLabel *>())
        titled = titled || label->text().contains(QStringLiteral("Store Hero"));
    EXPECT_TRUE(titled);
    auto *picture = popover->findChild<QLabel *>(QStringLiteral("imageView"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(fetched.contains(QStringLiteral("https://store.example/img/hero.png")));
    // The picture may be set after the popover is shown, so the label is awaited until it is both
    // shown and filled.
    ASSERT_TRUE(waitUntil([&] { return picture->isVisibleTo(popover) && !picture->pixmap().isNull(); }));
    popover->close();

    // A store component found by the component bar's search shows its icon too.
    FeskBarView *components = windows->feskBar();
    QTest::keyClicks(components->searchField(), QStringLiteral("grid"));
    // The component bar must be in its searching state before products are reported to it, because
    // they are shown as part of the search's results.
    ASSERT_TRUE(waitUntil([&] { return documentSections(window)->components().searching(); }));
    // Emits the store's own signal in place of a finished request, marked as meant for components,
    // so the product takes the usual way into the bar.
    Q_EMIT documentSections(window)->store().productsFound(
        StoreSearch::Components, {QVariantMap{{"productID", "store-grid-1"},
                                              {"title", "Store Grid"},
                                              {"thumb", "https://store.example/img/grid.png"},
                                              {"purchaseURL", "https://store.example/dl/Grid.zex"}}});
    LibraryGridItem *storeGrid = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (LibraryGridItem *t : components->grid()->tiles())
            if (t->tile().product && t->tile().title == QLatin1String("Store Grid"))
                storeGrid = t;
        return storeGrid != nullptr;
    }));
    EXPECT_TRUE(fetched.contains(QStringLiteral("https://store.example/img/grid.png")));
    EXPECT_FALSE(storeGrid->tile().thumb().isNull());
}

// A package handed on while a store product's popover waits on its own
// install (from the command line or a second launch: File > Open's dialog
// closes the popover itself) leaves the popover as new: closed, its button
// back and the spinner gone.
TEST_F(SectionRoad, AnInstallHandedOnResetsTheStoreProductPopover)
{
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")),
                                         QStringLiteral("<div class=\"zund first\"><p>Text</p></div>"));
    mainAppWindow window;
    ASSERT_TRUE(openWindow(window, project));
    SectionWindows *windows = sectionWindows(window);
    ASSERT_TRUE(openBarFromPage(window, *windows));
    windows->installProduct = [](const QString &, std::function<void(bool)>) {}; // a download that never ends
    Preferences().setBool(QStringLiteral("enableStoreSearch"), false);
    // As in the preceding test, a search that leaves one tile gives the product a result list to
    // join.
    QTest::keyClicks(windows->zundBar()->searchField(), QStringLiteral("pricing"));
    LibraryGrid *grid = windows->zundBar()->grid();
    ASSERT_TRUE(waitUntil([&] { return grid->tiles().size() == 1; }));
    const QString address = QStringLiteral("https://store.example/dl/Hero.zex");
    windows->zundBar()->populateProductArray({QVariantMap{{"title", "Store Hero"},
                                                          {"purchaseURL", address},
                                                          {"storeURL", "https://store.example/hero"},
                                                          {"price", ""}}});
    LibraryGridItem *product = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (LibraryGridItem *t : grid->tiles())
            if (t->tile().product && t->tile().key == address)
                product = t;
        return product != nullptr;
    }));
    grid->ensureWidgetVisible(product);
    QTest::mouseClick(product, Qt::LeftButton, {}, QPoint(product->width() / 2, product->height() / 2));
    QPointer<QFrame> popover = windows->productPopover();
    ASSERT_FALSE(popover.isNull());
    popover->setAttribute(Qt::WA_DeleteOnClose, false); // kept to be read after the reset
    auto *action = popover->findChild<QPushButton *>(QStringLiteral("actionBtn"));
    auto *spinner = popover->findChild<QProgressBar *>(QStringLiteral("progressSpinner"));
    ASSERT_TRUE(action && spinner);
    // Starts the install that never ends. The popover has to reach its waiting state, spinner
    // visible and still open, or the reset below would prove nothing.
    QTest::mouseClick(action, Qt::LeftButton);
    ASSERT_TRUE(spinner->isVisibleTo(popover));
    ASSERT_TRUE(popover->isVisible());

    handOverSharedPackage(window);
    ASSERT_FALSE(HasFatalFailure());
    // The popover is closed but must still exist, which is why deletion on close was switched off
    // above.
    ASSERT_FALSE(popover.isNull());
    EXPECT_TRUE(waitUntil([&] { return !popover->isVisible(); }));
    // Asked relative to the popover, because the popover itself is now hidden and `isVisible()`
    // would be false for button and spinner alike.
    EXPECT_TRUE(action->isVisibleTo(popover));
    EXPECT_FALSE(spinner->isVisibleTo(popover));
    // With deletion on close switched off, the test has to delete the popover itself.
    delete popover;
}

// The bar's rows menu in the real window: with no rows stored the bar fills
// the canvas area, a row count makes it a popover of that height; a page
// without sections always gets the filling bar. The sidebars step back while
// it is up (the window is narrower than 1700) and come back when it closes.
TEST_F(SectionRoad, TheRowsMenuSizesTheBarAndTheSidebarsStepBackWhileItIsUp)
{
    // Starts from no stored row count, the case in which the bar fills the canvas area. The guard
    // removes the value again, so other tests do not open the bar as a popover of three rows.
    Preferences().remove(QStringLiteral("zundBarRowCount"));
    auto restore = qScopeGuard([] { Preferences().remove(QStringLiteral("zundBarRowCount")); });
    const QString project = writeProject(dir.filePath(QStringLiteral("Site.zund")),
                                         QStringLiteral("<div class=\"zund first\"><p>Text</p></div>"));
    mainAppWindow window;
    ASSERT_TRUE(openWindow(window, project));
    SectionWindows *windows = sectionWindows(window);
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(window.shell()->sidebarUIAlpha(), 1.0);
    ASSERT_TRUE(openBarFromPage(window, *windows));
    EXPECT_TRUE(windows->zundPanel()->fullScreen());
    EXPECT_EQ(window.shell()->sidebarUIAlpha(), 0.2);

    auto *rows = windows->zundBar()->findChild<QToolButton *>(QStringLiteral("zundPopoverHeightButton"));
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(clickMenuItemOf(rows, QStringLiteral("3 Rows")));
    EXPECT_EQ(SectionDocument::zundBarRowCount(), 3);
    // The change of form is awaited before the height is measured. The sidebars must stay at 0.2
    // meanwhile, since the bar changed its size but did not close.
    ASSERT_TRUE(waitUntil([&] { return !windows->zundPanel()->fullScreen(); }));
    EXPECT_EQ(windows->zundPanel()->height(), 564);
    EXPECT_EQ(window.shell()->sidebarUIAlpha(), 0.2);
    // Escape in the search field closes the bar, and only the closing gives the sidebars their
    // full strength back.
    QTest::keyClick(windows->zundBar()->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !windows->zundPanel()->isVisible(); }));
    EXPECT_EQ(window.shell()->sidebarUIAlpha(), 1.0);

    // Three rows stored: the page with a section gets the popover, the same
    // height again.
    ASSERT_TRUE(openBarFromPage(window, *windows));
    // No menu choice is made this time: the form and height come from the row count stored before
    // the bar was closed.
    EXPECT_FALSE(windows->zundPanel()->fullScreen());
    EXPECT_EQ(windows->zundPanel()->height(), 564);
    // The way back, from three rows to the filling bar, while the bar is open. The same button
    // still serves, as closing the bar only hid it.
    ASSERT_TRUE(clickMenuItemOf(rows, QStringLiteral("Full Screen")));
    ASSERT_TRUE(waitUntil([&] { return windows->zundPanel()->fullScreen(); }));
    QTest::keyClick(windows->zundBar()->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !windows->zundPanel()->isVisible(); }));
}

// On a code page the start overlay's insert button opens the component
// popover with only the components that have markup; a picked component is
// inserted into the page's code, the next one after it.
TEST_F(SectionRoad, AComponentPickedForACodePageGoesIntoItsCode)
{
    mainAppWindow window;
    SectionWindows *windows =
        insertOnCodePage(window, QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n</body>\n</html>\n"));
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(windows->feskPanel()->isVisible());

    LibraryGrid *grid = windows->feskBar()->grid();
    // Hides the fixture's helper of the same name on purpose of scope: that one searches the
    // section bar, while this one has to search the grid of the component popover.
    auto tileNamed = [grid](const QString &title) -> LibraryGridItem * {
        for (LibraryGridItem *tile : grid->tiles())
            if (tile->tile().title == title)
                return tile;
        return nullptr;
    };
    // A component without markup has nothing that could be written into a page's code, so its tile
    // must be missing from this list.
    EXPECT_EQ(tileNamed(QStringLiteral("Icon & Paragraph")), nullptr) << "no markup, not for a code page";
    LibraryGridItem *h2 = tileNamed(QStringLiteral("Heading 2"));
    ASSERT_NE(h2, nullptr);
    QTest::mouseClick(h2, Qt::LeftButton, {}, h2->rect().center());
    ASSERT_TRUE(waitUntil([&] {
        return activeCodePage(window)->pageCode().contains(QLatin1String("Heading content"));
    })) << activeCodePage(window)->pageCode().toStdString();
    // Looked up after the first insertion, so the tile is taken from the grid as it is now.
    LibraryGridItem *button = tileNamed(QStringLiteral("Button"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(waitUntil([&] {
        return activeCodePage(window)->pageCode().contains(QLatin1String("<button type=\"button\">"));
    })) << activeCodePage(window)->pageCode().toStdString();
    const QString code = activeCodePage(window)->pageCode();
    // The second component must follow the first in the text, which shows that the insertion point
    // moved on past the heading.
    EXPECT_LT(code.indexOf(QLatin1String("<h2>")), code.indexOf(QLatin1String("<button")));
    EXPECT_FALSE(code.contains(QLatin1Char('\\'))) << "the markup's quotes arrive as quotes";
}

// A code page built on the program's framework gets the section bar from its
// insert button; the section picked is written into the page's code as
// plain markup, and its classes join the project.
TEST_F(SectionRoad, ASectionPickedForACodePageGoesIntoItsCode)
{
    mainAppWindow window;
    // The page differs from the one in the component test by `{zunds-base-css}` in its head. That
    // is what brings up the section bar in place of the component popover.
    SectionWindows *windows = insertOnCodePage(
        window, QStringLiteral("<!DOCTYPE html>\n<html>\n<head>{zunds-base-css}</head>\n<body>\n</body>\n</html>\n"));
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(windows->zundPanel()->isVisible());
    EXPECT_EQ(tileNamed(*windows, QStringLiteral("My Box")), nullptr) << "a code page lists core sections only";
    LibraryGridItem *pricing = tileNamed(*windows, QStringLiteral("Pricing Two Plans"));
    ASSERT_NE(pricing, nullptr);
    QTest::mouseClick(pricing, Qt::LeftButton, {}, pricing->rect().center());
    ASSERT_TRUE(waitUntil([&] {
        return activeCodePage(window)->pageCode().contains(QLatin1String("zunds-pricing"));
    })) << activeCodePage(window)->pageCode().toStdString();
    // Section markup is stored with escaped quotes, so a backslash left in the page's code would
    // mean it was written without being turned back.
    EXPECT_FALSE(activeCodePage(window)->pageCode().contains(QLatin1Char('\\')))
        << activeCodePage(window)->pageCode().toStdString();
    EXPECT_FALSE(windows->zundPanel()->isVisible());

    // Back on the design page the bar lists the user's sections again.
    documentPageOperations(window.document()).setActiveProjPage(QStringLiteral("1"));
    // Two waits, as switching pages has two ends: first the program must regard the active page as
    // a design page, then the canvas must hold that page's section. Only then is there a "+" to
    // click.
    ASSERT_TRUE(waitUntil([&] { return !pageHooks().isActivePageCodePage(); }));
    ASSERT_TRUE(waitUntil([&] { return pageHas(window, QStringLiteral("#pc-1 .zund")); }));
    ASSERT_TRUE(openBarFromPage(window, *windows));
    // The limit to core sections belongs to the code page and must not stick to the bar, which is
    // the same object as before.
    EXPECT_NE(tileNamed(*windows, QStringLiteral("My Box")), nullptr);
}
