// Every call the program sends to one of its pages names a function that page
// defines: the function names written in the sources' scripts, per target
// page, against the global functions each page has in the real engine.
#include "canvastestsupport.h"

#include "app/popovers/ui/updateinfopopoverview.h"
#include "assets/ui/assetdropview.h"
#include "code/codepages/ui/codepageview.h"
#include "components/builder/ui/feskcodepreview.h"
#include "canvas/bridge/ui/writerview.h"
#include "fonts/ui/fontpageview.h"
#include "inspector/editorcall.h"
#include "inspector/ui/sidebarpreviewview.h"
#include "platform/supportpaths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

using namespace zunds;
using namespace zunds::test;

namespace {

// The pages the program talks to. "editor" is the canvas's editor page.
const char *const kEditor = "editor";
const char *const kPreview = "preview";          // inspector/vidThumb.html, iconFontThumb.html
const char *const kWebFontMenu = "webFontMenu";  // fonts/webFontMenu.html
const char *const kIconFonts = "iconFontManager"; // fonts/iconFontManager.html
const char *const kFontSample = "fontSample";    // fonts/font-sample.html
const char *const kUpdateNotes = "updateInfo";   // updateInfo.html
const char *const kWriter = "writerMode";        // editor/writerMode.html
const char *const kAssetDrop = "assetDrop";      // the asset drop view's own page
const char *const kCodePage = "codePage";        // the code-page editor (code/index-code-page.html)
const char *const kFeskPreview = "feskPreview";  // the component builder's code preview

// Source files whose scripts go to a page other than the editor page.
const std::map<QString, const char *> kFileTargets = {
    {"src/inspector/ui/sidebarpreviewview.cpp", kPreview},
    {"src/fonts/ui/webfontmenu.cpp", kWebFontMenu},
    {"src/fonts/icons/ui/iconfontmanager.cpp", kIconFonts},
    {"src/fonts/ui/fontmanager.cpp", kFontSample},
    {"src/app/popovers/ui/updateinfopopoverview.cpp", kUpdateNotes},
    {"src/assets/ui/assetdropview.cpp", kAssetDrop},
    {"src/code/codepages/codepagesession.cpp", kCodePage},
    {"src/code/codepages/ui/codepageview.cpp", kCodePage},
    {"src/app/ui/wirecodepages.cpp", kCodePage},
    {"src/components/builder/ui/feskcodepreview.cpp", kFeskPreview},
};

// Names that a file sending to several pages sends to another one than its own.
const std::map<std::pair<QString, QString>, const char *> kNameTargets = {
    {{"src/canvas/bridge/ui/writerview.cpp", "setContent"}, kWriter},
    {{"src/canvas/bridge/ui/writerview.cpp", "exitWriterMode"}, kWriter},
    {{"src/fonts/icons/iconfontsets.cpp", "addNewIconItem"}, kIconFonts},
    {{"src/fonts/icons/iconfontsets.cpp", "addNewIconSetTab"}, kIconFonts},
    {{"src/fonts/icons/iconfontsets.cpp", "addIconStyleSheet"}, kIconFonts},
    {{"src/fonts/icons/iconfontsets.cpp", "setActiveTab"}, kIconFonts},
    {{"src/fonts/icons/iconfontsets.cpp", "setActiveIcon"}, kIconFonts},
    // The inspector's call table sends these to the preview views.
    {{"src/inspector/editorcall.cpp", "addStyleSheet"}, kPreview},
    {{"src/inspector/editorcall.cpp", "setIconGlyph"}, kPreview},
    {{"src/inspector/editorcall.cpp", "setPreviewTheme"}, kPreview},
    {{"src/inspector/editorcall.cpp", "setVideoPreview"}, kPreview},
    // The inspector's code-page calls go to the code-page editor.
    {{"src/inspector/editorcall.cpp", "zundsappToggleAttrsOnSelection"}, kCodePage},
    {{"src/inspector/editorcall.cpp", "zundsappSetElementSize"}, kCodePage},
    {{"src/inspector/editorcall.cpp", "zundsappSetElementSpacing"}, kCodePage},
    {{"src/inspector/editorcall.cpp", "zundsappSetObjectVisibility"}, kCodePage},
    {{"src/inspector/editorcall.cpp", "zundsappUpdateAttrOnSelection"}, kCodePage},
    {{"src/fonts/icons/iconlibrary.cpp", "zundsappSetIcon"}, kCodePage},
    {{"src/sections/sectioninsert.cpp", "insertHTMLAtSelection"}, kCodePage},
    {{"src/canvas/commands/selectioncommands.cpp", "nudgeSelectedElements"}, kCodePage},
};

// Calls whose page is not one the program ships, or not built yet: not
// checked here, each with its reason.
const std::map<std::pair<QString, QString>, const char *> kNotChecked = {
    // A component's editing page comes with the component, none ships here.
    {{"src/canvas/bridge/apiwebview.cpp", "init"}, "a component's own page"},
    {{"src/canvas/bridge/apiwebview.cpp", "run"}, "the start's own step, defined in the same script"},
};

// Files whose string literals are not scripts for a page of the program:
// the exported site's code, PHP, CSS values, scripts that define what they
// call, and texts shown to the user.
const std::map<QString, const char *> kNotPageScripts = {
    {"src/export/sitebuilder.cpp", "the exported site's scripts"},
    {"src/export/sitescripts.cpp", "the exported site's scripts"},
    {"src/export/finishing.cpp", "the exported site's scripts"},
    {"src/export/sitelinks.cpp", "the exported site's markup"},
    {"src/export/sitepages.cpp", "the exported site's PHP"},
    {"src/export/formhandlers.cpp", "the exported site's PHP"},
    {"src/export/sitewordpress.cpp", "the exported theme's PHP"},
    {"src/cms/wordpress/wordpresstransforms.cpp", "the exported theme's PHP"},
    {"src/cms/wordpress/wordpressfunctions.cpp", "the exported theme's PHP"},
    {"src/cms/wordpress/wordpresssimulation.cpp", "placeholders of the exported theme"},
    {"src/cms/october/octobertransforms.cpp", "the exported theme's Twig"},
    {"src/export/siteinteractions.cpp", "the exported site's scripts"},
    {"src/interactions/interactioncatalogue.cpp", "the rule templates stored with a project"},
    {"src/interactions/interactiongenerator.cpp", "the exported site's scripts"},
    {"src/interactions/interactionhelpers.cpp", "the exported site's scripts"},
    {"src/interactions/builder/rulesettings.cpp", "placeholder texts of rule fields"},
    {"src/export/componenttemplates.cpp", "the exported site's PHP"},
    {"src/model/text/codeeditortext.cpp", "patterns over markup"},
    {"src/components/feskupdates.cpp", "the address scrambling table"},
    {"src/code/codepages/phprunner.cpp", "the PHP the interpreter runs"},
    {"src/code/codepages/previewdocument.cpp", "the preview document's markup and patterns"},
    {"src/model/text/consolebridge.cpp", "a page script that defines what it calls"},
    {"src/platform/ui/scriptmessagebridge.cpp", "the message shim, which defines what it calls"},
    {"src/preview/workspace/previewdevices.cpp", "the preview devices' script, which defines what it calls"},
    {"src/preview/publish/remotepaths.cpp", "a listing's pattern"},
    {"src/classes/classcsstext.cpp", "CSS"},
    {"src/classes/csscatalogue.cpp", "CSS"},
    {"src/classes/csslisteditors.h", "CSS"},
    {"src/classes/cssvaluelists.cpp", "CSS"},
    {"src/classes/cssvalues.cpp", "CSS"},
    {"src/classes/cssvalidator.cpp", "the CSS validator's own script engine"},
    {"src/classes/ui/classtokeninfopanel.cpp", "widget style sheets"},
    {"src/classes/ui/csspropertyitems.cpp", "widget style sheets and CSS"},
    {"src/classes/ui/cssunitfield.cpp", "widget style sheets"},
    {"src/classes/ui/unusedclasseswindow.cpp", "texts shown to the user"},
    {"src/colours/gradienttext.h", "CSS"},
    {"src/fonts/fonttext.cpp", "CSS"},
    {"src/fonts/icons/svgsanitiser.cpp", "CSS"},
    {"src/fonts/ui/missingfontmanager.cpp", "texts shown to the user"},
    {"src/app/help/helpsites.cpp", "texts shown to the user"},
    {"src/app/ui/filemenu.cpp", "texts shown to the user"},
    {"src/inspector/panels/formsvalues.cpp", "placeholder texts of form fields"},
    {"src/inspector/panels/mediavalues.cpp", "PHP data-feed keys"},
    {"src/inspector/panels/textdatafeed.cpp", "PHP data-feed keys"},
    {"src/model/fieldvalues.cpp", "PHP data-feed keys"},
    {"src/sections/ui/zundbarview.cpp", "texts shown to the user"},
};

// Names joined into a script from parts ("%1(%2);"), which the scan of
// literals cannot see, with the file that sends them.
const std::map<QString, QStringList> kJoinedNames = {
    {"src/sections/sectionwindowrules.cpp", {"duplicateSelectedElements", "moveZundToPage"}},
    {"src/canvas/clipboard/canvasclipboard.cpp", {"pasteEvent", "pasteReplaceContentsEvent"}},
};

QString sourceRoot()
{
    return QDir::cleanPath(QStringLiteral(ZUNDS_TEST_FIXTURES "/../../"));
}

// A string literal of a C++ source and the statement it stands in.
struct SourceLiteral
{
    QString text;
    QString statement;
};

// The string literals of a C++ source, comments and character literals
// skipped, raw strings read whole.
QList<SourceLiteral> cppStringLiterals(const QString &text)
{
    QList<SourceLiteral> out;
    auto statementAround = [&text](qsizetype from, qsizetype to) {
        qsizetype begin = from;
        while (begin > 0 && !QStringView(u";{}").contains(text.at(begin - 1)))
            --begin;
        qsizetype end = text.indexOf(QLatin1Char(';'), to);
        return text.mid(begin, (end < 0 ? text.size() : end) - begin);
    };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (text.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            for (++i; i < n && text.at(i) != QLatin1Char('\''); ++i)
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
            ++i;
        } else if (c == QLatin1Char('R') && text.mid(i, 2) == QLatin1String("R\"") &&
                   (i == 0 || !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == QLatin1Char('_')))) {
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            const QString close = QLatin1Char(')') + text.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const qsizetype end = text.indexOf(close, open);
            out.append({text.mid(open + 1, end - open - 1), statementAround(i, end)});
            i = end + close.size();
        } else if (c == QLatin1Char('"')) {
            const qsizetype start = i;
            QString literal;
            for (++i; i < n && text.at(i) != QLatin1Char('"'); ++i) {
                if (text.at(i) == QLatin1Char('\\'))
                    literal += text.at(i++);
                literal += text.at(i);
            }
            out.append({literal, statementAround(start, i)});
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// The functions a script text calls by name: an identifier right before "(",
// not a member (after "."), not a keyword, not a CSS function in a style
// value, not the plural mark of a text ("file(s)").
QSet<QString> calledNames(const QString &script)
{
    static const QRegularExpression call(QStringLiteral("(?<![\\w$.-])([A-Za-z_$][\\w$]*)\\((?!s\\))"));
    static const QSet<QString> notCalls = {
        "if",     "for",  "while",  "switch", "function", "return", "typeof", "catch", "new",   "var",
        "let",    "const", "else",  "do",     "try",      "instanceof", "void", "delete", "this", "case",
        "throw",  "in",   "of",     "rgb",    "rgba",     "hsl",    "hsla",   "url",   "calc",  "attr",
        "format", "local", "not",   "min",    "max",      "clamp"};
    QSet<QString> names;
    for (auto it = call.globalMatch(script); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!notCalls.contains(name))
            names.insert(name);
    }
    return names;
}

struct CallSite
{
    QString file;
    QString name;
};

// Every named call in the sources, with the page it goes to.
std::map<QString, QList<CallSite>> callsByTarget(QStringList *notChecked,
                                                 std::set<std::pair<QString, QString>> *waitingSeen)
{
    std::map<QString, QList<CallSite>> byTarget;
    auto add = [&](const QString &file, const QString &name) {
        const auto skipped = kNotChecked.find({file, name});
        if (skipped != kNotChecked.end()) {
            *notChecked << QStringLiteral("%1 (%2): %3").arg(name, file, QString::fromLatin1(skipped->second));
            waitingSeen->insert(skipped->first);
            return;
        }
        const auto byName = kNameTargets.find({file, name});
        const auto byFile = kFileTargets.find(file);
        const char *target = byName != kNameTargets.end() ? byName->second
                             : byFile != kFileTargets.end() ? byFile->second
                                                            : kEditor;
        byTarget[QString::fromLatin1(target)].append({file, name});
    };
    const QString root = sourceRoot();
    QList<CallSite> codePageCalls;
    // Calls made by a helper from a function name: scriptCall(QStringLiteral("name"), ...)
    // and call("name", ...).
    static const QRegularExpression builder(QStringLiteral(
        "(?:\\bscriptCall\\(\\s*QStringLiteral\\(|(?<![\\w.>])call\\()\"([A-Za-z_$][\\w$]*)\""));
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = QDir(root).relativeFilePath(path);
        if (file.startsWith(QLatin1String("src/mcp-server/")) || kNotPageScripts.count(file))
            continue;
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(source.readAll());
        QSet<QString> names;
        for (const SourceLiteral &literal : cppStringLiterals(text)) {
            const QSet<QString> called = calledNames(literal.text);
            // Scripts handed to the code-page view go to its editor page.
            if (literal.statement.contains(QLatin1String("CodePage"))) {
                for (const QString &name : called)
                    codePageCalls << CallSite{file, name};
                continue;
            }
            names += called;
        }
        for (auto m = builder.globalMatch(text); m.hasNext();)
            names.insert(m.next().captured(1));
        const auto joined = kJoinedNames.find(file);
        if (joined != kJoinedNames.end())
            for (const QString &name : joined->second) {
                EXPECT_TRUE(text.contains(QLatin1Char('"') + name + QLatin1Char('"'))) << name.toStdString();
                names.insert(name);
            }
        for (const QString &name : std::as_const(names))
            add(file, name);
    }
    byTarget[QString::fromLatin1(kCodePage)].append(codePageCalls);
    // The inspector's call table, each call made as it is sent.
    for (const QString &function : EditorCall::functionNames()) {
        EditorCall call(function);
        for (int i = 0; i < 8 && !call.isValid(); ++i)
            call.integer(0);
        EXPECT_TRUE(call.isValid()) << function.toStdString();
        for (const QString &name : calledNames(call.script()))
            add(QStringLiteral("src/inspector/editorcall.cpp"), name);
    }
    return byTarget;
}

const char *kGlobalFunctions = R"JS(
Object.getOwnPropertyNames(window).filter(function (name) {
  try { return typeof window[name] === 'function'; } catch (e) { return false; }
})
)JS";

QStringList globalsOf(QWebEnginePage *page)
{
    std::optional<QStringList> names;
    page->runJavaScript(QString::fromLatin1(kGlobalFunctions), QWebEngineScript::MainWorld,
                        [&](const QVariant &value) { names = value.toStringList(); });
    waitUntil([&] { return names.has_value(); });
    return names.value_or(QStringList());
}

QStringList globalsWhenLoaded(QWebEngineView &view, const std::function<void()> &load)
{
    bool loaded = false;
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, &view, [&](bool) { loaded = true; });
    load();
    if (!waitUntil([&] { return loaded; }))
        return {};
    return globalsOf(view.page());
}

// The global functions of each page, read in the real engine from the view
// that shows it in the program.
std::map<QString, QSet<QString>> pageGlobals()
{
    std::map<QString, QSet<QString>> globals;
    auto keep = [&](const char *target, const QStringList &names) {
        EXPECT_FALSE(names.isEmpty()) << target << " did not load";
        globals[QString::fromLatin1(target)] += QSet<QString>(names.begin(), names.end());
    };

    mainAppWindow window;
    window.resize(1100, 760);
    window.show();
    EXPECT_TRUE(openAndWait(window, canvasFixture("sections.html")));
    keep(kEditor, evaluateNow(*window.WKwebCanvas(), QString::fromLatin1(kGlobalFunctions)).toStringList());

    for (const QString &page : {QStringLiteral("vidThumb.html"), QStringLiteral("iconFontThumb.html")}) {
        SidebarPreviewView view(page, {});
        keep(kPreview, globalsWhenLoaded(view, [&] { view.ensureLoaded(); }));
    }
    const std::pair<const char *, const char *> fontPages[] = {
        {kWebFontMenu, "webFontMenu.html"}, {kIconFonts, "iconFontManager.html"}, {kFontSample, "font-sample.html"}};
    for (const auto &[target, page] : fontPages) {
        FontPageView view(QString::fromLatin1(page));
        std::optional<bool> ready;
        QObject::connect(&view, &FontPageView::pageReady, &view, [&] { ready = true; });
        view.loadPage();
        EXPECT_TRUE(waitUntil([&] { return ready.has_value() || view.pageLoaded(); })) << page;
        keep(target, evaluateNow(view, QString::fromLatin1(kGlobalFunctions)).toStringList());
    }
    QWebEngineView notes;
    keep(kUpdateNotes, globalsWhenLoaded(notes, [&] {
        notes.setHtml(updateInfoPopoverView::pageHTML().value_or(QString()));
    }));
    QWebEngineView writer;
    keep(kWriter, globalsWhenLoaded(writer, [&] {
        writer.load(writerView::writerPageUrl());
    }));
    assetManagerWKWebView drop;
    keep(kAssetDrop, globalsWhenLoaded(drop, [] {}));
    FeskCodePreview feskPreview;
    keep(kFeskPreview, globalsWhenLoaded(feskPreview, [] {}));
    // The code-page editor, on the page every code-page view starts with.
    codePageWKWebView code;
    code.loadStartPage();
    waitUntil([&] { return code.url() == codePageWKWebView::startPageURL() && !code.isLoading(); });
    waitUntil([&] { return evaluateNow(code, QStringLiteral("typeof restoreSelection")).toString() == u"function"; });
    keep(kCodePage, evaluateNow(code, QString::fromLatin1(kGlobalFunctions)).toStringList());
    return globals;
}

} // namespace

TEST(PageCalls, EveryCallNamesAFunctionItsPageDefines)
{
    QStringList notChecked;
    std::set<std::pair<QString, QString>> waitingSeen;
    const std::map<QString, QList<CallSite>> calls = callsByTarget(&notChecked, &waitingSeen);
    ASSERT_GT(calls.at(QString::fromLatin1(kEditor)).size(), 200);
    const std::map<QString, QSet<QString>> globals = pageGlobals();
    for (const auto &[target, sites] : calls) {
        const auto page = globals.find(target);
        ASSERT_NE(page, globals.end()) << target.toStdString();
        for (const CallSite &site : sites)
            EXPECT_TRUE(page->second.contains(site.name))
                << site.name.toStdString() << " (" << site.file.toStdString() << ") is not defined on the "
                << target.toStdString() << " page";
    }
    // The table of calls not checked holds only calls still sent.
    for (const auto &[site, why] : kNotChecked)
        EXPECT_TRUE(waitingSeen.count(site)) << site.second.toStdString() << " in " << site.first.toStdString();
    std::cout << "Not checked:\n" << notChecked.join('\n').toStdString() << std::endl;
}

TEST(PageCalls, ThePurgeResetAndFocusCallsActOnThePage)
{
    mainAppWindow window;
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(openAndWait(window, canvasFixture("sections.html")));
    ScriptView &canvas = *window.WKwebCanvas();
    auto eval = [&](const char *script) { return evaluateNow(canvas, QString::fromLatin1(script)); };

    // Purge: every section's background image goes, on every page and in the global areas.
    eval("$('#doc-root .zund').each(function (i) { this.setAttribute('data-zund-bg', 'img/' + i + '.png');"
         " this.style.backgroundImage = 'url(img/' + i + '.png)'; }); true");
    canvas.executeJS(QStringLiteral("removeAllZundBackgroundImages();"));
    EXPECT_EQ(eval("$('#doc-root [data-zund-bg]').length + $('#doc-root .zund').filter(function () {"
                   " return this.style.backgroundImage; }).length")
                  .toInt(),
              0);
    EXPECT_EQ(eval("$('#pc-1 .zund').first().css('background-color')").toString(), "rgb(31, 111, 235)");

    // A section's stored markup; a reset leaves nothing selected or being edited.
    eval("$('#hero-title').click(); true");
    ASSERT_TRUE(waitUntil([&] { return eval("getZundHTML()").toString().contains("hero-title"); }));
    EXPECT_FALSE(eval("getZundHTML()").toString().contains("contenteditable"));
    eval("$('#hero-title').attr('contenteditable', 'true').focus(); true");
    canvas.executeJS(QStringLiteral("RAUI();"));
    EXPECT_TRUE(waitUntil([&] { return eval("TIO.length === 0 && !document.activeElement.isContentEditable").toBool(); }));

    // Keys held while the window lost focus no longer count as held.
    canvas.executeJS(QStringLiteral("commandKeyDown = true; shiftKeyDown = true; toggleFreehandMode(true);"));
    canvas.executeJS(QStringLiteral("appLostFocus();"));
    EXPECT_FALSE(eval("commandKeyDown || shiftKeyDown || Zunds.freehandMode").toBool());
}
