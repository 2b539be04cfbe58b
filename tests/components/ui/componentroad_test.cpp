// Custom components on the real window, engine and editor page: a fixture
// component installed in the support folder is added as the bar adds it;
// instances get project-unique ids, their includes and template values;
// copies and removals follow; the component's own page stores a template
// value and hands back its markup; the saved project keeps it all, and the
// export writes the filled template. Reopened without the component, the
// missing-components window lists it.
#include "controls/controltheme.h"
#include "../../inspector/ui/inspectorsite.h"

#include "app/document/canvasactions.h"
#include "app/document/canvasviews.h"
#include "canvas/bridge/viewmodes.h"
#include "app/document/projectfiles.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "canvas/contextmenu/contextmenuitem.h"
#include "canvas/contextmenu/ui/contextmenuview.h"
#include "app/ui/wirecanvasviews.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "components/componenthooks.h"
#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/ui/componentwindows.h"
#include "app/tabs/projecttabs.h"
#include "model/project/projectstate.h"
#include "platform/localfileroots.h"
#include "platform/preferences.h"
#include "pages/ui/pagesettingssheet.h"
#include "platform/supportpaths.h"
#include "controls/ui/searchfields.h"
#include "sections/ui/feskbarview.h"
#include "sections/ui/librarygrid.h"
#include "app/ui/wireextensions.h"
#include "components/packages/extensioninstaller.h"
#include "platform/workspace.h"
#include "support/exporttool.h"
#include "../../document/ui/zunddump.h"
#include "support/popupmenus.h"
#include "support/testzip.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include "support/recordingworkspace.h"
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A run of JSON objects, each closed by a comma and without the brackets of an array, so the text
// is no JSON document by itself. It holds two items for box.js, title = Hi and n = 1, which is why
// the tests wait for an instance to have exactly two items before they go on.
const char *kTemplateValues = R"({"attr":"title","value":"Hi","template":"box.js"}, {"attr":"n","value":"1","template":"box.js"},)";

// Creates the missing parent folders first, as opening a file for writing does not. Opening with
// WriteOnly empties an existing file, so a second call replaces its content. The file is closed
// when the function returns, so the bytes can be read by whatever runs next. The return type must
// stay void for ASSERT_TRUE, and a failed one leaves this function but not the test that called
// it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The core style the canvas holds for the fixture component ("" when none).
QString boxCoreStyle(WebCanvasView &canvas)
{
    // The lookup goes by the component's id on the style element, not by an instance's id, so it
    // gives the same answer for one instance or several. The canvas is a parameter because the
    // tests also ask a background project's canvas and that of a reopened window.
    return evaluateNow(canvas, QStringLiteral("(function(){var s=document.head.querySelector("
                                              "'style[data-fesk-core-style=\"box-7\"]');"
                                              "return s ? s.textContent : '';})()"))
        .toString();
}

// The markup carries the component's id and version but no custom-fesk-unique-id, which an
// instance gets when it is added. The tests count the div with class inner to tell whether an
// instance holds this original markup or a changed one.
QString boxAction()
{
    return QStringLiteral("<customfesk target-id=\"box-7\" custom-fesk-name=\"Box\" "
                          "custom-fesk-software-version=\"1.0.0\"><div class=\"inner\">box</div></customfesk>");
}

// The fixture component: record, index entry, an include, a template and
// its page, which stores a value and hands back new markup when asked.
QVariantMap boxRecord(const QString &version = QStringLiteral("1.0.0"))
{
    // The version can be chosen so that a test can pack a newer release under the same id, box-7.
    // UIArray describes two sidebar controls: a text area that writes data-note, and a slider that
    // writes data-size and hands its value to the page's function sized. Tests that look for those
    // controls or attributes depend on these entries.
    return QVariantMap{{"feskID", "box-7"},        {"feskRef", "7"},       {"title", "Box"},
                       {"version", version},       {"action", boxAction()}, {"templateValues", kTemplateValues},
                       {"category", "misc"},
                       {"UIArray", QVariantList{QVariantMap{{"type", "textarea"}, {"attr", "data-note"},
                                                            {"title", "Note"}, {"includeTitle", "1"}},
                                                QVariantMap{{"type", "slider"}, {"attr", "data-size"},
                                                            {"title", "Size"}, {"function", "sized"},
                                                            {"showDecimalPlace", "1"}}}}};
}

// Writes the component's files first and its index entry last, so the entry points at a folder
// that is already complete. It has to run before a main window is constructed. It returns void so
// that the ASSERT macros can be used in it.
void installBox()
{
    const QString folder = feskFolderPath(QStringLiteral("Box"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QVariantMap record = boxRecord();
    ASSERT_TRUE(writeFeskDataFile(folder + "/data.fesk", record, feskRecordKeys()));
    writeBytes(folder + "/includes/box.css", ".inner{color:red}");
    // The placeholders are the attr names of the template values between percent signs. With the
    // initial values the exported file reads: var title = 'Hi', n = 1;
    writeBytes(folder + "/templates/box.js", "var title = '%title%', n = %n%;");
    // The page leaves traces the tests can read. Loading resets inits to 0 and init raises it, so
    // 1 means that the current load has started. The function sized records its arguments as
    // value|attr, store posts one template value, and replace rewrites the editarea before it
    // posts sync, so that the new markup is in place when the message arrives.
    writeBytes(folder + "/index.html",
               "<!doctype html><html><body><editarea></editarea><script>\n"
               "function post(name, o) { window.webkit.messageHandlers[name].postMessage(o); }\n"
               "window.inits = 0;\n"
               "function init(version, framework) { window.inits++; window.version = version; }\n"
               "function sized(value, attr) { window.sizedWith = value + '|' + attr; }\n"
               "function store(v) { post('storeCustomFeskTemplateVal', JSON.stringify({attr: 'title', value: v,"
               " template: 'box.js'})); }\n"
               "function replace(html) { document.getElementsByTagName('editarea')[0].innerHTML = html;"
               " post('sync', 'changes'); }\n"
               "</script></body></html>");
    // The key must equal the record's feskID, since instances refer to the component by it, and
    // the second argument of feskIndexEntry names the folder the files were written to.
    ASSERT_EQ(FeskIndexStore(getFeskRootPath()).putEntry("box-7", feskIndexEntry(record, "Box"), true),
              FeskIndexStore::Result::Written);
}

// Opens the component popover with the toolbar's "add content" button
// after selecting the paragraph; the tile of that title (null when the
// popover or the tile is not there).
LibraryGridItem *openBarOnTile(mainAppWindow &window, const QString &title, FeskBarView **shown = nullptr)
{
    evaluateNow(*window.WKwebCanvas(), QStringLiteral("Zunds.selection.select(document.getElementById('para')); 1"));
    // The button is found by its object name, so renaming it in the window makes this helper
    // return null and its callers fail.
    auto *addContent = window.findChild<QToolButton *>(QStringLiteral("addContentBtn"));
    if (!addContent)
        return nullptr;
    QTest::mouseClick(addContent, Qt::LeftButton);
    FeskBarView *bar = nullptr;
    // The popover need not exist right after the click, so the search is repeated until one is
    // found and visible. A timeout gives null, which the callers assert on.
    if (!waitUntil([&] {
            bar = window.findChild<FeskBarView *>();
            return bar && bar->isVisible();
        }))
        return nullptr;
    if (shown)
        *shown = bar;
    // Titles must match exactly. The returned tile belongs to the grid, so callers must not delete
    // it, and a test that goes on to type in the search field looks its tile up again instead of
    // keeping this one.
    for (LibraryGridItem *t : bar->grid()->tiles())
        if (t->tile().title == title)
            return t;
    return nullptr;
}

// Each test gets a fresh component, project and window. The members are built in the order of
// their declaration and destroyed in reverse, and that order matters here: the component is
// installed before the window exists, while the folder and the prompter outlive the window that
// uses them.
class ComponentRoad : public ::testing::Test
{
public:
    // Writes a one-page project whose only content is the paragraph with the id para, the anchor
    // that addBox and the popover helper work from. A failed assertion here makes the test
    // framework skip the test body, so the tests can rely on an open project.
    void SetUp() override
    {
        path = writeInspectorSite(dir, QStringLiteral("box.zund"), QStringLiteral("BOXPROJ1"),
                                  QStringLiteral("<p id=\"para\">Text</p>"));
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    // The component folder lies outside the temporary folder, so nothing else would clear it, and
    // a leftover component would be found by the next test. This runs before the members are
    // destroyed, so the window is still alive while the files go.
    void TearDown() override { QDir(getFeskRootPath()).removeRecursively(); }

    // Asks the window on each call, because the canvas in front changes when another project is
    // opened. A test that needs the earlier canvas afterwards has to keep its own pointer.
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // The result comes back as text, so scripts wrap numbers and possibly undefined values in
    // String(), and those run just for their effect end in an empty string.
    QString js(const QString &script) { return evaluateNow(canvas(), script).toString(); }
    // Returns the live state of the project in front, not a copy, so a test can change settings
    // through it. A project must be open, as the pointer is dereferenced unchecked.
    ProjectState &state() { return *window.projectTabs().projectState(window.document().activeOpenProjectID()); }
    // The array holds one map per instance, with its uniqueID and an itemArray of values. An
    // instance without an entry and one with an empty itemArray both give an empty list, so a test
    // that waits for isEmpty accepts either.
    QVariantList templateItems(const QString &uniqueID)
    {
        for (const QVariant &v : state().customFeskTemplateDataArray.deref().toVariant().toList())
            if (v.toMap().value("uniqueID").toString() == uniqueID)
                return v.toMap().value("itemArray").toList();
        return {};
    }
    // Returns the first item with that attr and does not look at its template, which is enough
    // while the component has a single template. A missing item and an empty value both give an
    // empty string.
    QString itemValue(const QString &uniqueID, const QString &attr)
    {
        for (const QVariant &v : templateItems(uniqueID))
            if (v.toMap().value("attr").toString() == attr)
                return v.toMap().value("value").toString();
        return {};
    }
    // Adds the component after the paragraph, as a pick in the bar does,
    // then runs `then` in the same script.
    void addBox(const QString &then = QString())
    {
        // The values travel beside the script, not in it: addFeskToPage gets just the id and the
        // markup. They must therefore be set before the script runs, and set again for each add.
        componentHooks().setPendingTemplateValues(QString::fromUtf8(kTemplateValues));
        // The markup goes into a JavaScript string in single quotes, with its double quotes
        // escaped. It must not contain a single quote itself, or the string would end early. Both
        // placeholders are filled in one pass, so text in the markup cannot be mistaken for the
        // second one.
        js(QStringLiteral("addFeskToPage('custom', %1, 'box-7', 1, 0, $('#para')); %2 ''")
               .arg(QStringLiteral("'") + boxAction().replace("\"", "\\\"") + QStringLiteral("'"), then));
    }
    // Adds the component and selects the instance; its script view once the
    // component's page has started (null when it does not). Every selection
    // of an instance loads the component's page anew, and the add selects
    // it too: selected in the same script, both loads are asked for back to
    // back, before the test works in the page; a selection made later could
    // load the page again after the test had begun to work in it.
    APIWorkWebView *addAndSelectBox()
    {
        addBox(QStringLiteral("Zunds.selection.select(document.querySelector('customfesk'));"));
        // The id box-7-1 is the one a first instance gets, so this helper fits a project that has
        // no instance of the component yet.
        if (!waitUntil([&] { return templateItems("box-7-1").size() == 2; })) {
            // ASSERT macros cannot be used in a function that returns a value, so the failure is
            // recorded by hand and null is returned for the caller to assert on.
            ADD_FAILURE() << "the instance got no template values";
            return nullptr;
        }
        APIWorkWebView *api = canvasViewWidgets(window)->apiWorkWV;
        // Before the page's script has run, inits is undefined and String() turns it into a text
        // that differs from 1, so polling simply goes on. A second load starts with a new window
        // object and counts from 0 again, so the value is still 1 after both loads.
        if (!api || !waitUntil([&] { return evaluateNow(*api, QStringLiteral("String(window.inits)")).toString() == "1"; })) {
            // Whether the page got its globals and sanitiser tells a start
            // that never ran from one that stopped before `init`.
            ADD_FAILURE() << "the component's page did not start: "
                          << (api ? evaluateNow(*api, QStringLiteral("'inits ' + window.inits + ', globals '"
                                                                     " + typeof zundsAppVersion + ', sanitiser '"
                                                                     " + typeof ZundsInert"))
                                        .toString()
                                        .toStdString()
                                  : "-")
                          << " at " << (api ? api->url().toString().toStdString() : "-");
            return nullptr;
        }
        return api;
    }
    // The component's template as the export tool writes the saved project.
    QString exportedBoxTemplate()
    {
        // The tool reads the project file from disk, so the test must save first or the export
        // shows the older state. Tests also check that the tool exists before they call this.
        const QString out = dir.filePath("site");
        const ExportToolRun run = runExportTool(path, out);
        QFile filled(out + "/js/box.js");
        // An unfinished run, a nonzero exit code and a missing output file are treated alike: the
        // tool's own output goes into the failure message and the caller gets an empty string to
        // compare.
        if (!run.finished || run.exitCode != 0 || !filled.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "the export wrote no template: " << run.said.toStdString();
            return {};
        }
        return QString::fromUtf8(filled.readAll());
    }
    QStringList uniqueIDs()
    {
        // The ids come in document order. An element without the attribute yields null, which
        // jQuery's map drops, so the list counts instances that have an id. Skipping empty parts
        // makes a page without instances an empty list instead of a list with one empty string.
        return js(QStringLiteral("$('customfesk').map(function(){return this.getAttribute('custom-fesk-unique-id');})"
                                 ".get().join(',')"))
            .split(',', Qt::SkipEmptyParts);
    }

    // Installed before the window reads its component library.
    struct Installed
    {
        // Does its work in the constructor because a window member is already built when SetUp
        // runs, which would be too late for the component to be found. The member must stay
        // declared above window.
        Installed() { installBox(); }
    } installed;
    // Declared before the window, so the project's folder is deleted after the window is gone.
    QTemporaryDir dir;
    QString path;
    // Declared before the window that is given it, so it is destroyed later and stays valid as
    // long as the window can ask it something.
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(ComponentRoad, InstancesKeepIdsIncludesAndTemplateValuesThroughCopiesAndRemovals)
{
    addBox();
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-1").size() == 2; }));
    EXPECT_EQ(itemValue("box-7-1", "title"), QStringLiteral("Hi"));
    // The scope of a value is the page the instance stands on. An instance in a global area has
    // the scope all instead, as the test that moves one into the header shows.
    EXPECT_EQ(templateItems("box-7-1").first().toMap().value("pageID").toString(), QStringLiteral("1"));
    // This list names components, not instances: it holds box-7 once, however many copies stand on
    // the page, and keeps it until the last copy is removed.
    QStringList used;
    for (const archive::Value &v : state().usedCustomFeskIDs.deref().items())
        used << v.deref().toString();
    EXPECT_EQ(used, QStringList{"box-7"});
    // The result gathers over the attachments of each page, and just the end of the path is
    // compared, because the folder in front of it depends on where the support folder lies.
    bool included = false;
    for (const pageObjPtr &page : state().pageData)
        for (const QVariant &a : page->pageAttachments())
            included |= a.toMap().value("Path").toString().endsWith("/Box/includes/box.css");
    EXPECT_TRUE(included);

    // Each add sets the pending values again, so the second instance starts from the initial ones
    // as well and does not depend on what the first add left behind.
    addBox();
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-2").size() == 2; }));
    // The copy of the selected (second) instance gets its own id and values.
    js(QStringLiteral("Zunds.selection.select(document.querySelector('customfesk[custom-fesk-unique-id=\"box-7-2\"]'));"
                      " duplicateAction(); ''"));
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-3").size() == 2; }));
    const QStringList ids = uniqueIDs();
    EXPECT_EQ(ids.size(), 3);
    // The set drops duplicates, so three ids in the list and three in the set together prove that
    // the copy did not keep the id of its source.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3) << ids.join(',').toStdString();

    // Removing one takes its values; the component stays in use.
    js(QStringLiteral("Zunds.selection.select(document.querySelector('customfesk[custom-fesk-unique-id=\"box-7-1\"]'));"
                      " DTO(); ''"));
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-1").isEmpty(); }));
    // The values of the other instances must survive, which shows that the removal goes by the
    // unique id and not by the component's id.
    EXPECT_EQ(templateItems("box-7-3").size(), 2);
    EXPECT_EQ(state().usedCustomFeskIDs.deref().items().size(), 1);
    // A new one takes the free number.
    addBox();
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-1").size() == 2; }));

    // The last instance gone: the component leaves the project with its files and values.
    js(QStringLiteral("Array.prototype.slice.call(document.querySelectorAll('customfesk')).forEach(function (e) {"
                      " Zunds.selection.select(e); DTO(); }); ''"));
    // The list of used components is what is waited for. The values and attachments are then
    // checked without a further wait, so the test also demands that they are gone by the time the
    // component leaves the list.
    ASSERT_TRUE(waitUntil([&] { return state().usedCustomFeskIDs.deref().items().empty(); }));
    EXPECT_TRUE(state().customFeskTemplateDataArray.deref().toVariant().toList().isEmpty());
    for (const pageObjPtr &page : state().pageData)
        for (const QVariant &a : page->pageAttachments())
            EXPECT_FALSE(a.toMap().value("Path").toString().contains("/Box/")) << a.toMap().value("Path").toString().toStdString();
}

TEST_F(ComponentRoad, AnInstanceMovedIntoTheHeaderAndBackTakesItsFilesAndValues)
{
    addBox();
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-1").size() == 2; }));
    // The header and footer areas a site with global areas has.
    js("$('#doc-root').prepend('<div id=\"pc-nav\"></div>').append('<div id=\"pc-footer\"></div>'); ''");
    // Makes sure that the header area exists before the move, so that a later timeout points at
    // the move and not at the setup.
    ASSERT_EQ(js("String($('#pc-nav').length)"), QStringLiteral("1"));
    // Gives one scope per template item. The component has two, so a finished move reads all, all
    // and a half-finished one would read all, 1, which does not pass.
    auto scopes = [&] {
        QStringList out;
        for (const QVariant &v : templateItems("box-7-1"))
            out << v.toMap().value("pageID").toString();
        return out;
    };
    // With true it looks in the attachments of the project, with false in those of the pages. A
    // move has to take the file out of one list and put it into the other, so the waits below test
    // both at once.
    auto attached = [&](bool project) {
        QVariantList list = project ? state().projectAttachmentArray.deref().toVariant().toList() : QVariantList{};
        if (!project)
            for (const pageObjPtr &page : state().pageData)
                list += page->pageAttachments();
        for (const QVariant &a : list)
            if (a.toMap().value("Path").toString().endsWith("/Box/includes/box.css"))
                return true;
        return false;
    };
    // Pins the starting state, a page attachment and no project attachment; without it the later
    // checks could pass on a file that had never moved.
    ASSERT_TRUE(attached(false));
    EXPECT_FALSE(attached(true));

    js("Zunds.selection.select(document.querySelector('customfesk')); moveZundToGlobalArea('nav'); ''");
    ASSERT_TRUE(waitUntil([&] { return scopes() == QStringList{"all", "all"}; }));
    ASSERT_TRUE(waitUntil([&] { return attached(true) && !attached(false); }));

    // The instance is selected again because the move acts on the selection. The way back must
    // restore the page's own id, 1, as the scope of both values.
    js("Zunds.selection.select(document.querySelector('customfesk')); moveZundToDynamicArea(); ''");
    ASSERT_TRUE(waitUntil([&] { return scopes() == QStringList{"1", "1"}; }));
    ASSERT_TRUE(waitUntil([&] { return attached(false) && !attached(true); }));
}

TEST_F(ComponentRoad, FixOnAMissingIncludesRowAttachesThemAgainAndViewOpensThePagesAttachments)
{
    addBox();
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-1").size() == 2; }));
    // The page loses the component's include (removed by hand in its settings).
    for (const pageObjPtr &page : state().pageData) {
        // Builds a new list without the component's files and sets it as a whole, so the page's
        // other attachments keep their place and order.
        QVariantList kept;
        for (const QVariant &a : page->pageAttachments())
            if (!a.toMap().value("Path").toString().contains("/Box/"))
                kept << a;
        page->setPageAttachments(kept);
    }
    // Finds the visible attachments row by its mode and returns its button: true is the row that
    // offers Fix, false the one that offers View. It searches anew on each call because the panel
    // is rebuilt after a selection, and a kept pointer could belong to the panel that was
    // replaced.
    auto row = [&](bool missing) -> QPushButton * {
        for (QFrame *f : window.findChildren<QFrame *>("customFeskAttachmentsView"))
            if (f->isVisible() && f->property("isMissingMode").toBool() == missing)
                return f->findChild<QPushButton *>("feskAttachmentsButton");
        return nullptr;
    };
    js(QStringLiteral("Zunds.selection.select(document.querySelector('customfesk')); ''"));
    ASSERT_TRUE(waitUntil([&] { return row(true) != nullptr; }));
    EXPECT_EQ(row(true)->text(), QStringLiteral("Fix"));
    QTest::mouseClick(row(true), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        for (const pageObjPtr &page : state().pageData)
            for (const QVariant &a : page->pageAttachments())
                if (a.toMap().value("Path").toString().endsWith("/Box/includes/box.css"))
                    return true;
        return false;
    }));
    // The canvas selects the element again: the rebuilt panel shows the attached row.
    ASSERT_TRUE(waitUntil([&] { return row(false) != nullptr && row(true) == nullptr; }));
    EXPECT_EQ(row(false)->text(), QStringLiteral("View"));
    // A switch of the interface theme recolours the row's label where it stands.
    auto *label = row(false)->parentWidget()->findChild<QLabel *>("feskAttachmentsLabel");
    ASSERT_NE(label, nullptr);
    // The same label object is compared before and after the switch, so the check fails if the
    // colour changes only once the panel is rebuilt. The second switch returns to the first colour
    // and also restores the theme, which is shared by the whole program and would otherwise carry
    // over into later tests.
    const QColor before = label->palette().color(QPalette::WindowText);
    ControlTheme::instance().setAppDarkMode(!appDarkMode());
    EXPECT_NE(label->palette().color(QPalette::WindowText), before);
    ControlTheme::instance().setAppDarkMode(!appDarkMode());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), before);
    QTest::mouseClick(row(false), Qt::LeftButton);
    pageOptions *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = window.findChild<pageOptions *>();
        return sheet && sheet->isVisible();
    }));
    EXPECT_EQ(sheet->selectedTab(), int(pageOptions::Attachments));
    sheet->cancel();
}

TEST_F(ComponentRoad, ATextAreasExpandEditorSendsEachKeystrokeToTheInstance)
{
    addBox();
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-1").size() == 2; }));
    js(QStringLiteral("Zunds.selection.select(document.querySelector('customfesk')); ''"));
    QPlainTextEdit *area = nullptr;
    // Text areas and single-line fields share this object name, so the widget type in the search
    // is what picks out the text area. Hidden ones are passed over, as they may belong to a panel
    // that is not in front.
    ASSERT_TRUE(waitUntil([&] {
        for (QPlainTextEdit *e : window.findChildren<QPlainTextEdit *>("customFeskTextField"))
            if (e->isVisible())
                area = e;
        return area != nullptr;
    }));
    auto *expand = area->findChild<QToolButton *>("expandBtn");
    ASSERT_NE(expand, nullptr);
    // The geometry of a widget is given in its parent's coordinates, so this comparison holds as
    // long as the button is a direct child of the text area.
    EXPECT_TRUE(area->rect().contains(expand->geometry())) << "in the area's corner";
    QTest::mouseClick(expand, Qt::LeftButton);
    auto *popover = area->findChild<QFrame *>("expandPopover");
    ASSERT_TRUE(popover && popover->isVisible());
    auto *editor = popover->findChild<QPlainTextEdit *>("expandTextView");
    // The apostrophe is there on purpose: it must reach the attribute unchanged, without ending a
    // string on its way to the canvas.
    QTest::keyClicks(editor, "Bob's");
    // The small field follows the large one at once and is checked without a wait, while the
    // attribute on the canvas is set through the page and has to be waited for.
    EXPECT_EQ(area->toPlainText(), QStringLiteral("Bob's"));
    ASSERT_TRUE(waitUntil([&] {
        return js("String(document.querySelector('customfesk').getAttribute('data-note'))") == QStringLiteral("Bob's");
    }));
    // A second click on the button closes it; the text stays as last edited.
    QTest::mouseClick(expand, Qt::LeftButton);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(area->toPlainText(), QStringLiteral("Bob's"));
}

// A hostile component: resource names that climb out of its folder or a
// link that points out of it, a function name that is a script, an
// attribute name with a quote. Nothing leaves the component's folder,
// nothing runs, and the typed quote stays inside an attribute value.
TEST_F(ComponentRoad, AHostileComponentReachesNothingOutsideItsFolderAndRunsNothing)
{
    // The record is replaced after the window has opened but before an instance is selected, so
    // the sidebar builds its controls from this version. The index entry and the other files stay
    // as installed.
    const QString folder = feskFolderPath(QStringLiteral("Box"));
    QVariantMap record = boxRecord();
    // Three fields, each with one thing to test: the first has a function that is not a plain
    // name, the second an attribute name with a quote in it, and the third is ordinary. Just the
    // third may appear in the sidebar, so the expected list further down has a single entry,
    // data-text.
    record.insert("UIArray", QVariantList{QVariantMap{{"type", "textfield"}, {"attr", "data-note"}, {"title", "Note"},
                                                      {"function", "alert(1);x"}, {"includeTitle", "1"}},
                                          QVariantMap{{"type", "textfield"}, {"attr", "a\"b"}, {"title", "Quote"},
                                                      {"includeTitle", "1"}},
                                          QVariantMap{{"type", "textfield"}, {"attr", "data-text"}, {"title", "Text"},
                                                      {"includeTitle", "1"}}});
    ASSERT_TRUE(writeFeskDataFile(folder + "/data.fesk", record, feskRecordKeys()));
    writeBytes(folder + "/resources/own.css", "p{}");
    writeBytes(dir.filePath("outside.css"), "secret{}");
    // The first argument is the target and the second the link. The link's own name lies inside
    // the resources folder, so checking the name alone would accept it, and the target has to be
    // followed to see that it is outside.
    ASSERT_TRUE(QFile::link(dir.filePath("outside.css"), folder + "/resources/link.css"));

    APIWorkWebView *api = addAndSelectBox();
    ASSERT_NE(api, nullptr);
    // Replaces alert with a counter, so that a call would be counted and would not open a dialog
    // that blocks the test.
    evaluateNow(*api, QStringLiteral("window.alerted = 0; window.alert = function () { alerted++; }; 1"));

    // The component's page asks for files by names that climb out, and by a
    // link to a file outside; then for its own file, which alone arrives.
    auto attachedPaths = [&] {
        // Collects the page and project attachments into one list and keeps duplicates, since the
        // same file may rightly be attached in both places.
        QStringList out;
        for (const pageObjPtr &page : state().pageData)
            for (const QVariant &a : page->pageAttachments())
                out << a.toMap().value("Path").toString();
        for (const QVariant &a : state().projectAttachmentArray.deref().toVariant().toList())
            out << a.toMap().value("Path").toString();
        return out;
    };
    const QStringList before = attachedPaths();
    // Each name is asked for twice, once for the page and once for the project. The component's
    // own file comes last, so when it has arrived twice the names before it have had their turn,
    // and their absence means something.
    evaluateNow(*api, QStringLiteral(
                          "['../../AI/connection.json', '../data.fesk', '..', 'link.css', 'own.css'].forEach(function (n) {"
                          "  post('resource', JSON.stringify({action: 'add', name: n}));"
                          "  post('projectResource', JSON.stringify({action: 'add', name: n})); }); 1"));
    ASSERT_TRUE(waitUntil([&] { return attachedPaths().filter("/resources/own.css").size() == 2; }))
        << attachedPaths().join(", ").toStdString();
    QStringList added = attachedPaths();
    // Takes out one occurrence for each earlier path, so that a second copy of a path that was
    // there before would still show up as added.
    for (const QString &p : before)
        added.removeOne(p);
    EXPECT_EQ(added, (QStringList{folder + "/resources/own.css", folder + "/resources/own.css"}))
        << added.join(", ").toStdString();

    // The controls with the script for a function and the quoted attribute
    // are not built; the plain field stores a typed quote escaped, inside
    // its attribute's value.
    QStringList attrs;
    QLineEdit *text = nullptr;
    for (QLineEdit *f : window.findChildren<QLineEdit *>(QStringLiteral("customFeskTextField")))
        if (f->isVisible()) {
            // Collects the attribute of every visible field before any is used. The assertion that
            // follows allows exactly one, so the pointer kept here can only be the plain field.
            attrs << f->property("feskAttr").toString();
            text = f;
        }
    ASSERT_EQ(attrs, QStringList{"data-text"});
    text->setFocus();
    QTest::keyClicks(text, "a\"b");
    QTest::keyClick(text, Qt::Key_Return);
    // A double quote is stored as a token, so typing a, quote, b gives a, the token, b. The
    // attribute's value then holds no quote that could end it when the page is written out as
    // markup.
    ASSERT_TRUE(waitUntil([&] {
        return js("String(document.querySelector('customfesk').getAttribute('data-text'))")
               == QStringLiteral("a!---*attr-quote*---!b");
    })) << js("String(document.querySelector('customfesk').getAttribute('data-text'))").toStdString();
    // Lists the attribute names on the instance that are not lower-case letters, digits and
    // hyphens. A quote that broke out of a value would leave such a name behind, so the list has
    // to be empty.
    EXPECT_EQ(js("Array.prototype.map.call(document.querySelector('customfesk').attributes, function (a) {"
                 " return a.name; }).filter(function (n) { return !/^[a-z][a-z0-9-]*$/.test(n); }).join(',')"),
              QString());
    EXPECT_FALSE(js("getStoredDocHTML()").contains(QLatin1String("a\"b")));
    EXPECT_EQ(evaluateNow(*api, QStringLiteral("String(window.alerted)")).toString(), QStringLiteral("0"));

    // Without its page, the selected instance empties the script view: no
    // call of the sidebar reaches the page loaded before.
    ASSERT_TRUE(QFile::remove(folder + "/index.html"));
    // The paragraph is selected in between so that choosing the instance is a real change of
    // selection, which makes the script view look for the component's page again.
    js(QStringLiteral("Zunds.selection.select(document.getElementById('para')); ''"));
    js(QStringLiteral("Zunds.selection.select(document.querySelector('customfesk')); ''"));
    ASSERT_TRUE(waitUntil([&] { return api->url() == QUrl(QStringLiteral("about:blank")); }))
        << api->url().toString().toStdString();
    EXPECT_TRUE(api->componentFolderName().isEmpty());
    // The address alone does not tell whether the former page's functions are gone, so this asks
    // for one of them. It was defined while the page was loaded, and undefined shows that a new
    // document has taken its place.
    EXPECT_TRUE(waitUntil([&] { return evaluateNow(*api, QStringLiteral("typeof init")).toString() == "undefined"; }));
}

TEST_F(ComponentRoad, TheSliderStoresItsRangeAndPositionAndHandsThePositionToTheComponent)
{
    APIWorkWebView *api = addAndSelectBox();
    ASSERT_NE(api, nullptr);
    QSlider *slider = nullptr;
    // The slider is built after the selection has reached the sidebar, so it is polled for. The
    // component has one slider, and hidden ones from elsewhere in the window are skipped.
    ASSERT_TRUE(waitUntil([&] {
        for (QSlider *s : window.findChildren<QSlider *>())
            if (s->isVisible())
                slider = s;
        return slider != nullptr;
    }));
    // The slider counts in hundredths of the range from 0 to 100, hence 10000 steps: position 4250
    // stands for 42.50.
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 10000);
    // Near the spot by hand, the last hundredth with the arrow key.
    slider->setValue(4249);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_EQ(slider->value(), 4250);
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*api, QStringLiteral("String(window.sizedWith)")).toString() == QStringLiteral("42.50|data-size");
    })) << evaluateNow(*api, QStringLiteral("String(window.sizedWith)")).toString().toStdString();
    // The attribute holds lower limit, upper limit and position, separated by commas. The limits
    // have six decimals and the position two, so a comparison as text depends on that exact form.
    ASSERT_TRUE(waitUntil([&] {
        return js("String(document.querySelector('customfesk').getAttribute('data-size'))")
               == QStringLiteral("0.000000,100.000000,42.50");
    })) << js("String(document.querySelector('customfesk').getAttribute('data-size'))").toStdString();
}

TEST_F(ComponentRoad, TheComponentPageStoresValuesAndHandsBackMarkupThatSavesAndExports)
{
    APIWorkWebView *api = addAndSelectBox();
    ASSERT_NE(api, nullptr);
    // The page receives the version as the first argument of init, and the value matches the one
    // in the installed record.
    EXPECT_EQ(evaluateNow(*api, QStringLiteral("window.version")).toString(), QStringLiteral("1.0.0"));
    // The page's own HTML has an empty editarea, so finding the inner element there shows that the
    // markup of the selected instance was put in.
    EXPECT_TRUE(evaluateNow(*api, QStringLiteral("document.querySelector('editarea .inner') !== null")).toBool());

    // The page reaches its own folder, and neither another component's files
    // nor the rest of the support folder (images, scripts, fetches, frames).
    QImage pixel(1, 1, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled first. A real picture is needed because
    // an img element reports success just when the file can be decoded.
    pixel.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(feskFolderPath("Other")));
    ASSERT_TRUE(QDir().mkpath(feskFolderPath("Box") + "/resources"));
    ASSERT_TRUE(pixel.save(feskFolderPath("Box") + "/resources/own.png"));
    ASSERT_TRUE(pixel.save(feskFolderPath("Other") + "/secret.png"));
    writeBytes(feskFolderPath("Other") + "/secret.js", "var s;");
    writeBytes(supportFolderPath() + "/AI/connection.json", "{\"token\":\"t\"}");
    auto quoted = [](const QString &url) { return QStringLiteral("'") + url + QStringLiteral("'"); };
    // Starts eight requests and joins their answers in a fixed order: own picture by relative and
    // by full address, the other component's script, the connection file as a script, the other
    // component's picture, then the connection file and the other script by fetch, and the
    // connection file in a frame. Each promise resolves to ok or no and does not reject, so one
    // refusal cannot cut the list short. The array parts keeps the single answers for the failure
    // message.
    const QString probe =
        QStringLiteral(
            "window.probed = null;"
            "function load(tag, u) { return new Promise(function (done) { var e = document.createElement(tag);"
            " e.onload = function () { done('ok'); }; e.onerror = function () { done('no'); }; e.src = u;"
            " document.body.appendChild(e); }); }"
            "function fetched(u) { return fetch(u).then(function (r) { return r.ok ? 'ok' : 'no'; },"
            " function () { return 'no'; }); }"
            // The page opens no frames: a refused one never loads, and after
            // three seconds counts as refused.
            "function framed(u) { return new Promise(function (done) { var f = document.createElement('iframe');"
            " f.onload = function () { try { var b = f.contentDocument && f.contentDocument.body;"
            " done(b && b.textContent.indexOf('token') >= 0 ? 'ok' : 'no'); } catch (e) { done('no'); } };"
            " setTimeout(function () { done('no'); }, 3000);"
            " f.src = u; document.body.appendChild(f); }); }"
            "window.parts = [];"
            "Promise.all([load('img', 'resources/own.png'), load('img', %1), load('script', %2),"
            " load('script', %3), load('img', %4), fetched(%3), fetched(%2), framed(%3)]"
            ".map(function (p, i) { return p.then(function (v) { window.parts[i] = v; return v; }); }))"
            ".then(function (r) { window.probed = r.join(','); }); 1")
            .arg(quoted(LocalFileRoots::pathURL(feskFolderPath("Box") + "/resources/own.png")),
                 quoted("zunds://local/fesks/Other/secret.js"),
                 quoted(LocalFileRoots::pathURL(supportFolderPath() + "/AI/connection.json")),
                 quoted(LocalFileRoots::pathURL(feskFolderPath("Other") + "/secret.png")));
    evaluateNow(*api, probe);
    QString probed;
    ASSERT_TRUE(waitUntil([&] {
        // Until the last request has answered, probed is null and turns into an empty string here,
        // so the loop goes on. The wait must outlast the three seconds after which a frame counts
        // as refused.
        probed = evaluateNow(*api, QStringLiteral("window.probed || ''")).toString();
        return !probed.isEmpty();
    })) << evaluateNow(*api, QStringLiteral("JSON.stringify(window.parts)")).toString().toStdString();
    // Just the first two, the component's own picture under both forms of its address, may load.
    // The six answers after them concern files outside the component's folder.
    EXPECT_EQ(probed, QStringLiteral("ok,ok,no,no,no,no,no,no"));

    evaluateNow(*api, QStringLiteral("store(\"Bob's Gallery\"); 1"));
    ASSERT_TRUE(waitUntil([&] { return itemValue("box-7-1", "title") == QStringLiteral("Bob's Gallery"); }));
    EXPECT_EQ(templateItems("box-7-1").size(), 2) << "a stored value replaces the same attr and template";

    // The image cannot be loaded, so its onerror handler would set a variable on the canvas if the
    // markup were inserted as it came. The paragraph must arrive, and the variable must stay
    // undefined.
    evaluateNow(*api, QStringLiteral("replace('<p class=\"synced\">new</p><img src=x onerror=\"window.bad=1\">'); 1"));
    ASSERT_TRUE(waitUntil([&] { return js("String(document.querySelectorAll('customfesk p.synced').length)") == "1"; }));
    EXPECT_EQ(js("String(window.bad)"), QStringLiteral("undefined"));
    EXPECT_EQ(js("String(document.querySelectorAll('customfesk .inner').length)"), QStringLiteral("0"));

    // Right-click > Reset Custom Fesk > HTML puts the component's markup back,
    // and Template Values its initial values; the instance keeps its id.
    auto reset = [&](int tag) {
        // Builds the menu item as the context menu would and runs it directly. The tag chooses
        // what is put back: 2 the markup, 3 the includes and 4 the template values. The result
        // tells whether the action ran.
        ContextMenuItem item;
        item.action = QStringLiteral("resetCustomFeskValues");
        item.tag = tag;
        return canvasActions(window.document()).menuActions->run(item);
    };
    // Marks the window object of the page that is loaded now. A new load starts without the mark,
    // which is needed because inits is 1 both before and after it and so cannot show that a reload
    // took place.
    evaluateNow(*api, QStringLiteral("window.before = 1; 1"));
    ASSERT_TRUE(reset(2));
    ASSERT_TRUE(waitUntil([&] { return js("String(document.querySelectorAll('customfesk .inner').length)") == "1"; }));
    EXPECT_EQ(uniqueIDs(), QStringList{"box-7-1"});
    // The reset instance is selected again: its page loads anew.
    ASSERT_TRUE(waitUntil([&] {
        // The mark is gone, which gives undefined, and init has run once, which gives 1; together
        // they read undefined1. Before the reload the same expression gives 11.
        return evaluateNow(*api, QStringLiteral("String(window.before) + window.inits")).toString() == "undefined1";
    }));
    ASSERT_TRUE(reset(4));
    ASSERT_TRUE(waitUntil([&] { return itemValue("box-7-1", "title") == QStringLiteral("Hi"); }));
    // Stores the changed title again after the reset, so that the saved project carries a value
    // that differs from the initial one and the file checks below can tell the two apart.
    evaluateNow(*api, QStringLiteral("store(\"Bob's Gallery\"); 1"));
    ASSERT_TRUE(waitUntil([&] { return itemValue("box-7-1", "title") == QStringLiteral("Bob's Gallery"); }));

    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    // Reads the file into a separate state, so the checks see what was written to disk and not
    // what the open window still holds in memory.
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    const QVariantList entries = saved.customFeskTemplateDataArray.deref().toVariant().toList();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().toMap().value("uniqueID").toString(), QStringLiteral("box-7-1"));
    // The dump tool reads the same file: the used component and its instance's values.
    if (QFile::exists(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump"))) {
        // Runs just where the tool was built. It gives a second reading of the same file by
        // another program, and the instance count and the id must agree with the first.
        const QJsonObject dumped = QJsonDocument::fromJson(zundDump(path).toUtf8()).object();
        EXPECT_TRUE(dumped.value("usedCustomFeskIDs").toVariant().toList().contains("box-7"));
        const QJsonArray values = dumped.value("customFeskTemplateDataArray").toArray();
        ASSERT_EQ(values.size(), 1);
        EXPECT_EQ(values.at(0).toObject().value("uniqueID").toString(), QStringLiteral("box-7-1"));
        EXPECT_TRUE(QJsonDocument(values).toJson().contains("Bob's Gallery"));
    }

    // Skipping ends the test here, so this stands after the checks that do not need the tool.
    // Moved further up, it would silently drop them as well.
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "no export tool in this build";
    // The title comes from the value the page stored last and n from the initial values, so the
    // export has to merge changed and untouched items of the same instance.
    EXPECT_EQ(exportedBoxTemplate(), QStringLiteral("var title = 'Bob's Gallery', n = 1;"));
}

TEST_F(ComponentRoad, AComponentPickedInTheBarStartsFromItsOwnTemplateValuesAndExportsThem)
{
    // What another component's reset left pending must not reach this one.
    componentHooks().setPendingTemplateValues(
        QStringLiteral(R"({"attr":"title","value":"Other","template":"box.js"},)"));
    // The values left pending above hold one item, the title Other. The pick must replace them
    // with the component's own, so the test expects two items and the title Hi; the count alone
    // would already reveal a mix-up.
    LibraryGridItem *tile = openBarOnTile(window, QStringLiteral("Box"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-1").size() == 2; }));
    EXPECT_EQ(itemValue("box-7-1", "title"), QStringLiteral("Hi"));
    EXPECT_EQ(itemValue("box-7-1", "n"), QStringLiteral("1"));
    EXPECT_EQ(uniqueIDs(), QStringList{"box-7-1"});

    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "no export tool in this build";
    EXPECT_EQ(exportedBoxTemplate(), QStringLiteral("var title = 'Hi', n = 1;"));
}

TEST_F(ComponentRoad, TheComponentPageSetsThePageSuffixTheBreakpointAndRunsMagicLinks)
{
    APIWorkWebView *api = addAndSelectBox();
    ASSERT_NE(api, nullptr);
    // Looks the page up by the active id on each call and returns null when there is none. That is
    // asserted once below, before the waits dereference the result.
    auto page = [&]() -> pageObjPtr {
        for (const pageObjPtr &p : state().pageData)
            if (p->pageId() == state().currentActivePage)
                return p;
        return {};
    };
    ASSERT_TRUE(page());
    // The suffix is sent in capitals and must be stored in lower case. The next step sends one
    // that is not accepted and expects html, a visible change because the page is at php by then.
    evaluateNow(*api, QStringLiteral("post('pageSuffix', 'PHP'); 1"));
    ASSERT_TRUE(waitUntil([&] { return page()->pageSuffix() == QStringLiteral("php"); }));
    evaluateNow(*api, QStringLiteral("post('pageSuffix', 'asp'); 1"));
    ASSERT_TRUE(waitUntil([&] { return page()->pageSuffix() == QStringLiteral("html"); })) << "anything else is html";

    CanvasViewModes *modes = canvasViews(window.document()).modes;
    ASSERT_NE(modes, nullptr);
    evaluateNow(*api, QStringLiteral("post('breakpoint', 'SM'); 1"));
    ASSERT_TRUE(waitUntil([&] { return modes->activeBreakpoint() == 3; })) << modes->activeBreakpoint();
    // Both messages are sent in one script, and the test waits for the value of the later one. The
    // names are accepted in either case: SM in capitals gave 3, and lg in small letters gives 1.
    evaluateNow(*api, QStringLiteral("post('breakpoint', 'xl'); post('breakpoint', 'lg'); 1"));
    ASSERT_TRUE(waitUntil([&] { return modes->activeBreakpoint() == 1; })) << modes->activeBreakpoint();

    // A magic link runs as the action link it stands for; other addresses do nothing.
    QList<QUrl> ran;
    // Replaces the operation that would carry out the link with one that records it, so the test
    // sees the finished action address and nothing is downloaded or installed.
    window.document().dispatcher().setOperation(QStringLiteral("handleZundsActionURL"),
                                                [&ran](const QVariant &argument, const MessageTarget &) {
                                                    ran << argument.toUrl();
                                                });
    const QString prefix = window.document().dispatcher().magicLinkPrefix();
    ASSERT_FALSE(prefix.isEmpty());
    // The foreign address is posted before the genuine link. When the second has run, the first
    // has had its turn, so a single recorded entry shows that it was passed over.
    evaluateNow(*api, QStringLiteral("post('magic', 'https://elsewhere.test/magic/?r=install&url=x');"
                                     " post('magic', %1); 1")
                          .arg(QStringLiteral("'") + prefix + QStringLiteral("install&url=https%3A%2F%2Fcdn.test%2Fa.zex'")));
    ASSERT_TRUE(waitUntil([&] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran.size(), 1);
    // The word after the prefix becomes the action, and the parameter after it becomes the query.
    // The nested address must stay percent-encoded, so the comparison uses the fully encoded form;
    // a decoded one would hide the difference.
    EXPECT_EQ(ran.first().toString(QUrl::FullyEncoded),
              QStringLiteral("zundsapp://install?url=https%3A%2F%2Fcdn.test%2Fa.zex"));
}

TEST_F(ComponentRoad, ResetAllAndResourcesPutBackTheMarkupValuesAndIncludes)
{
    APIWorkWebView *api = addAndSelectBox();
    ASSERT_NE(api, nullptr);
    auto included = [&] {
        for (const pageObjPtr &page : state().pageData)
            for (const QVariant &a : page->pageAttachments())
                if (a.toMap().value("Path").toString().endsWith("/Box/includes/box.css"))
                    return true;
        return false;
    };
    // Removes the component's files from each page and leaves other attachments alone. It is
    // called before each reset that should bring them back, so that their return can be seen.
    auto dropIncludes = [&] {
        for (const pageObjPtr &page : state().pageData) {
            QVariantList kept;
            for (const QVariant &a : page->pageAttachments())
                if (!a.toMap().value("Path").toString().contains("/Box/"))
                    kept << a;
            page->setPageAttachments(kept);
        }
    };
    auto reset = [&](int tag) {
        ContextMenuItem item;
        item.action = QStringLiteral("resetCustomFeskValues");
        item.tag = tag;
        return canvasActions(window.document()).menuActions->run(item);
    };
    // The count comes back as text: 1 while the instance holds the component's original markup, 0
    // once the page has replaced it.
    auto inner = [&] { return js("String(document.querySelectorAll('customfesk .inner').length)"); };

    // Resources: only the includes come back, and only while the project
    // embeds its assets.
    evaluateNow(*api, QStringLiteral("store('Changed'); replace('<p class=\"synced\">new</p>'); 1"));
    ASSERT_TRUE(waitUntil([&] { return itemValue("box-7-1", "title") == QStringLiteral("Changed") && inner() == "0"; }));
    dropIncludes();
    ASSERT_FALSE(included());
    // With embedding off the action still reports that it ran, but it must attach nothing. The
    // setting is changed directly in the live project state and takes effect at the next reset.
    state().embedAssetsByDefault = false;
    ASSERT_TRUE(reset(3));
    EXPECT_FALSE(included());
    state().embedAssetsByDefault = true;
    ASSERT_TRUE(reset(3));
    ASSERT_TRUE(waitUntil(included));
    // The changed markup and title must still be there, which shows that this choice leaves the
    // other two parts alone.
    EXPECT_EQ(inner(), QStringLiteral("0"));
    EXPECT_EQ(itemValue("box-7-1", "title"), QStringLiteral("Changed"));

    // Right-click on the instance > Reset Custom Fesk > All: markup, includes
    // and values at once; the instance keeps its id.
    dropIncludes();
    // The event bubbles, so a listener further up the page receives it as it would a real
    // right-click. A cancelled event makes dispatchEvent return false, hence the added true, which
    // keeps the script's result the same in both cases.
    js(QStringLiteral("document.querySelector('customfesk').dispatchEvent(new MouseEvent('contextmenu', "
                      "{bubbles: true, cancelable: true})) || true"));
    QMenu *menu = nullptr;
    // The assignment inside the condition keeps the menu that was found for the lines below. A
    // menu that exists but is not shown yet does not count.
    ASSERT_TRUE(waitUntil([&] { return (menu = lastContextMenu()) != nullptr && menu->isVisible(); }));
    QMenu *resetMenu = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("Reset Custom Fesk"))
            resetMenu = action->menu();
    ASSERT_NE(resetMenu, nullptr);
    QStringList titles;
    // Separators have no text of their own, so they are written as a hyphen, and the comparison
    // covers their position as well as the order of the entries.
    for (QAction *action : resetMenu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, (QStringList{"All", "-", "HTML", "Resources", "Template Values"}));
    // The first entry is All, as the list of titles has just confirmed. Triggering the action from
    // code does not close the open menu, so that is done separately.
    resetMenu->actions().first()->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return inner() == "1" && itemValue("box-7-1", "title") == QStringLiteral("Hi"); }));
    EXPECT_TRUE(included());
    EXPECT_EQ(uniqueIDs(), QStringList{"box-7-1"});
}

// A newer version of a component on the page, installed from its package,
// restyles the instances at once: the canvas reads the installed styles again.
TEST_F(ComponentRoad, AnUpdatedComponentsStylesReachTheCanvasAtOnce)
{
    // The core style comes from this file, which the shared setup does not write. It has to exist
    // before the component is added, or the canvas would have no red style to replace.
    writeBytes(feskFolderPath(QStringLiteral("Box")) + "/fesk.css", ".inner{color:red}");
    addBox();
    auto coreStyle = [&] { return boxCoreStyle(canvas()); };
    ASSERT_TRUE(waitUntil([&] { return coreStyle().contains("red"); })) << coreStyle().toStdString();
    // A second project in front: the first one's canvas, now in the
    // background, takes the new styles too.
    WebCanvasView *first = window.WKwebCanvas();
    const QString second = writeInspectorSite(dir, QStringLiteral("other.zund"), QStringLiteral("OTHERPROJ"),
                                              QStringLiteral("<p>Other</p>"));
    ASSERT_TRUE(openAndWait(window, second));
    ASSERT_NE(window.WKwebCanvas(), first);
    auto firstStyle = [&] { return boxCoreStyle(*first); };

    QTemporaryDir packages;
    const QString record = packages.filePath("data.fesk");
    // The record is written by the same function that writes an installed one and is then read
    // back as bytes for the package. Its version 1.1.0 is newer than the installed 1.0.0, while
    // the id is the same.
    ASSERT_TRUE(writeFeskDataFile(record, boxRecord("1.1.0"), feskRecordKeys()));
    QFile recordFile(record);
    ASSERT_TRUE(recordFile.open(QIODevice::ReadOnly));
    const QString zex = writeTestZip(packages.filePath("Box.zex"),
                                     {{"data.fesk", recordFile.readAll()},
                                      {"fesk.css", ".inner{color:blue}"},
                                      {"includes/box.css", ".inner{color:red}"},
                                      {"index.html", "<p>box</p>"}});
    ASSERT_FALSE(zex.isEmpty());
    bool done = false;
    // The installer is shared by the whole program, so the window is passed as context and the
    // connection ends with it. A result that reports no installation leaves the flag false, and
    // the wait below then times out.
    QObject::connect(&programExtensionInstaller(), &ExtensionInstaller::extensionInstalled, &window,
                     [&](const ExtensionInstallResult &r) { done = r.installed; });
    // The answer must be queued before the installation starts, as the question is asked while it
    // runs.
    prompter.questionAnswers << true; // yes, replace the installed version
    programExtensionInstaller().installExtension(zex);
    // Unpacking and installing may take longer than the steps elsewhere, so this wait is given
    // twenty seconds.
    ASSERT_TRUE(waitUntil([&] { return done; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return firstStyle().contains("blue"); })) << firstStyle().toStdString();
}

// In the component popover a custom component's heart makes it a favourite
// by its id (and back), Down in the search field goes to the grid, and
// Return adds the selected component and keeps the search.
TEST_F(ComponentRoad, ThePopoversHeartDownAndReturnActOnACustomComponent)
{
    FeskBarView *shown = nullptr;
    ASSERT_NE(openBarOnTile(window, QStringLiteral("Box"), &shown), nullptr);
    appSearchField *search = shown->searchField();
    search->setFocus();
    QTest::keyClicks(search, "Box");
    // Looks the tile up again on each call, because filtering or a change of favourites may alter
    // which tiles the grid shows. A hidden tile with the right title does not count.
    auto boxTile = [&]() -> LibraryGridItem * {
        for (LibraryGridItem *t : shown->grid()->tiles())
            if (t->tile().title == QStringLiteral("Box") && t->isVisible())
                return t;
        return nullptr;
    };
    // Reads the stored preference on each call, so the test checks what was saved and not just how
    // the heart is drawn.
    auto favourites = [] { return Preferences().arrayValue(QStringLiteral("feskBarFavourites")); };
    // The pointer is first moved away to the search field, so that moving it onto the tile counts
    // as entering it; the heart shows while the tile is hovered. It returns false where an ASSERT
    // would be used, because the lambda has a result.
    auto clickHeart = [&] {
        LibraryGridItem *tile = nullptr;
        if (!waitUntil([&] { return (tile = boxTile()) != nullptr; }))
            return false;
        QTest::mouseMove(search, search->rect().center());
        QTest::mouseMove(tile, tile->rect().center());
        if (!waitUntil([&] { return tile->likeBtn()->isVisible(); }))
            return false;
        QTest::mouseClick(tile->likeBtn(), Qt::LeftButton);
        return true;
    };
    ASSERT_TRUE(clickHeart());
    ASSERT_TRUE(waitUntil([&] { return favourites().contains(QStringLiteral("box-7")); }));
    ASSERT_TRUE(clickHeart());
    ASSERT_TRUE(waitUntil([&] { return !favourites().contains(QStringLiteral("box-7")); }));

    // The tile has to be back in the grid before Down is pressed, or there would be nothing to
    // select.
    ASSERT_TRUE(waitUntil([&] { return boxTile() != nullptr; }));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_TRUE(shown->grid()->hasFocus());
    ASSERT_NE(shown->grid()->selectedTile(), nullptr);
    EXPECT_EQ(shown->grid()->selectedTile()->tile().title, QStringLiteral("Box"));
    // The focus goes back to the search field so that Return is pressed there, while the tile
    // selected in the grid is the one to be added.
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    // The list must hold exactly one id, so this would also fail if Return added the component
    // twice.
    ASSERT_TRUE(waitUntil([&] { return uniqueIDs() == QStringList{"box-7-1"}; }));
    EXPECT_TRUE(search->recentSearches().contains(QStringLiteral("Box")));
}

TEST_F(ComponentRoad, AProjectUsingAComponentThatIsNotInstalledListsIt)
{
    // This style file gives the reopened window something to show: its red rule on the canvas
    // tells that the installed component was found again.
    writeBytes(feskFolderPath(QStringLiteral("Box")) + "/fesk.css", ".inner{color:red}");
    addBox();
    ASSERT_TRUE(waitUntil([&] { return templateItems("box-7-1").size() == 2; }));
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    // The first window is closed before the same project file is opened in another one.
    window.close();

    // Reopened with the component installed: its core style is on the canvas
    // again, and nothing is listed missing.
    {
        // The block limits the life of this window, so it is gone before the component folder is
        // deleted and the project is opened a third time.
        mainAppWindow back;
        ScriptedPrompter quiet;
        ASSERT_NE(openInspectorWindow(back, quiet, path), nullptr);
        ASSERT_TRUE(waitUntil([&] { return boxCoreStyle(*back.WKwebCanvas()).contains("red"); }));
        // The window for missing components may not have been created at all or may exist hidden;
        // both mean that nothing is listed.
        MissingFeskWindow *none = back.findChild<MissingFeskWindow *>();
        EXPECT_TRUE(!none || !none->isVisible());
        back.close();
    }

    // The folder must be gone before the next window is constructed, because the library is read
    // then. TearDown removes it again later, which does nothing when it is already missing.
    QDir(getFeskRootPath()).removeRecursively();
    mainAppWindow again;
    ScriptedPrompter quiet;
    ASSERT_NE(openInspectorWindow(again, quiet, path), nullptr);
    MissingFeskWindow *missing = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        missing = again.findChild<MissingFeskWindow *>();
        return missing && missing->isVisible() && missing->table()->count() == 1;
    }));
    EXPECT_EQ(missing->countLabel()->text(), QStringLiteral("1 Missing"));
    // Compares the centres of both windows, horizontal and vertical distance added together. Four
    // pixels leave room for rounding and frame sizes.
    EXPECT_LE((missing->frameGeometry().center() - again.frameGeometry().center()).manhattanLength(), 4)
        << "centred over the document window";
    // It steps aside while the program is in the background and comes back with it.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    // Checked without a wait, because the signal is emitted by hand and the window has to react
    // while the emit runs.
    EXPECT_FALSE(missing->isVisible()) << "hidden while the program is inactive";
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(missing->isVisible()) << "shown again when the program is active";
    EXPECT_EQ(missing->table()->count(), 1);
    // The row's Search looks the component up in the store in the browser.
    test::RecordingWorkspace desktop;
    // The recording workspace declared just above takes the place of the desktop, so the address
    // is collected in a list and no browser opens.
    QWidget *row = missing->table()->itemWidget(missing->table()->item(0));
    ASSERT_NE(row, nullptr);
    auto *search = row->findChild<QPushButton *>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->text(), QStringLiteral("Search"));
    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_EQ(desktop->addresses.size(), 1);
    EXPECT_TRUE(desktop->addresses.first().endsWith("?s=Box")) << desktop->addresses.first().toStdString();
    // Clicking the button inside the row must select the row too, since the Remove command below
    // works on the selection.
    EXPECT_TRUE(missing->table()->item(0)->isSelected());
    // Right-click > Remove takes the selected component out of the project.
    const QPoint at = missing->table()->visualItemRect(missing->table()->item(0)).center();
    // The position comes from visualItemRect, which uses the viewport's coordinates, so the menu
    // is opened on the viewport and not on the list itself.
    ASSERT_TRUE(pickFromContextMenu(missing->table()->viewport(), at, QStringLiteral("Remove")));
    ASSERT_TRUE(waitUntil([&] { return !missing->isVisible(); }));
    EXPECT_FALSE(missing->isVisible()) << "an empty list closes the window";
    // Looks at the project's own list as well, so that a removal which just emptied the window's
    // table would not pass.
    EXPECT_EQ(again.projectTabs().projectState(again.document().activeOpenProjectID())->usedCustomFeskIDs.deref()
                  .items().size(),
              0);
}

TEST(ComponentUpdates, AnOutgrownInstanceIsListedAndUpdateSetsItsVersion)
{
    // This test does not use the fixture, so it installs the component itself before the window is
    // built and removes the folder at its end.
    installBox();
    FeskIndexStore store(getFeskRootPath());
    // The index holds just the one entry that installBox wrote, so the first is the right one. It
    // is changed as a whole and stored back under the same key.
    QVariantMap entry = store.entries().first().toMap();
    entry.insert("version", "1.10.0");
    ASSERT_EQ(store.putEntry("box-7", entry, false), FeskIndexStore::Result::Written);
    QTemporaryDir dir;
    // The versions are chosen so that their parts must be compared as numbers: 1.2.0 is older than
    // 1.10.0, although as text it sorts after it. The second instance is already at 1.10.0 and
    // must not be listed. Its id, box-7-10, begins with box-7-1, so a search that matches just the
    // beginning of an id would hit both.
    const QString path = writeInspectorSite(
        dir, QStringLiteral("old.zund"), QStringLiteral("OLDPROJ1"),
        QStringLiteral("<customfesk target-id=\"box-7\" custom-fesk-unique-id=\"box-7-1\" custom-fesk-name=\"Box\""
                       " custom-fesk-software-version=\"1.2.0\"><div class=\"inner\">box</div></customfesk>"
                       "<customfesk target-id=\"box-7\" custom-fesk-unique-id=\"box-7-10\" custom-fesk-name=\"Box\""
                       " custom-fesk-software-version=\"1.10.0\"><div class=\"inner\">box</div></customfesk>"));
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
    FeskUpdateWindow *updater = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        updater = window.findChild<FeskUpdateWindow *>();
        return updater && updater->isVisible() && updater->table()->count() == 1;
    }));
    EXPECT_EQ(updater->countLabel()->text(), QStringLiteral("1 Custom Fesk instance, requires attention."));
    EXPECT_LE((updater->frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 4)
        << "centred over the document window";
    // Confirms which of the two instances is listed; the count of one above would also fit the
    // wrong one.
    EXPECT_EQ(updater->updateFeskArray().first().toMap().value("feskUID").toString(), QStringLiteral("box-7-1"));
    auto *button = updater->table()->itemWidget(updater->table()->item(0))->findChild<QPushButton *>();
    ASSERT_NE(button, nullptr);
    button->click();
    // Reads the version of one instance by its exact unique id, so the result cannot come from the
    // neighbour with the longer id.
    auto version = [&](const char *uid) {
        return evaluateNow(*window.WKwebCanvas(),
                           QStringLiteral("document.querySelector('customfesk[custom-fesk-unique-id=\"%1\"]')"
                                          ".getAttribute('custom-fesk-software-version')")
                               .arg(QLatin1String(uid)))
            .toString();
    };
    ASSERT_TRUE(waitUntil([&] { return version("box-7-1") == QStringLiteral("1.10.0"); }));
    EXPECT_TRUE(waitUntil([&] { return !updater->isVisible(); })) << "the last update closes the window";
    // The new version is written into the page on the canvas, so the project has to count as
    // changed, or closing it would lose the update without a question.
    EXPECT_FALSE(window.document().changesSaved());
    QDir(getFeskRootPath()).removeRecursively();
}

TEST(ComponentBar, TheInfoButtonTogglesTheTilesTitleAndDescriptionAndEscapeClosesThePopover)
{
    // No custom component is needed here: the test uses the tile Heading 1, which the bar offers
    // without an installed one.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    const QString path = writeInspectorSite(dir, QStringLiteral("bar.zund"), QStringLiteral("BARPROJ1"),
                                            QStringLiteral("<p id=\"para\">Text</p>"));
    ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
    FeskBarView *bar = nullptr;
    LibraryGridItem *tile = openBarOnTile(window, QStringLiteral("Heading 1"), &bar);
    ASSERT_NE(tile, nullptr);
    // The info button appears while the pointer is over the tile, so the pointer is moved there
    // and the button is waited for before it is clicked.
    QTest::mouseMove(tile, tile->rect().center());
    ASSERT_TRUE(waitUntil([&] { return tile->infoBtn()->isVisible(); }));
    QTest::mouseClick(tile->infoBtn(), Qt::LeftButton);
    ASSERT_TRUE(bar->infoPopover()->isVisible());
    EXPECT_EQ(bar->infoTitle()->text(), QStringLiteral("Heading 1"));
    EXPECT_FALSE(bar->infoText()->text().isEmpty());
    QTest::mouseClick(tile->infoBtn(), Qt::LeftButton);
    EXPECT_FALSE(bar->infoPopover()->isVisible()) << "a second click closes it";

    // Escape in the search field closes the popover and adds nothing.
    bar->searchField()->setFocus();
    QTest::keyClick(bar->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !bar->isVisible(); }));
    // The page starts with a single paragraph and no heading, so a count of 0 shows that Escape
    // did not add the Heading 1 tile that was used before.
    EXPECT_EQ(evaluateNow(*window.WKwebCanvas(), QStringLiteral("String(document.querySelectorAll('#doc-root h1').length)"))
                  .toString(),
              QStringLiteral("0"));
}
