// Global swatches on the real editor page: applying, recolouring, deleting,
// unused swatches, saving and switching tabs, read back from the page.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/tabs/projecttabs.h"
#include "app/ui/wirecolours.h"
#include "colours/colourdocument.h"
#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "model/project/projectstate.h"
#include "support/scriptedprompter.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Takes one swatch through its whole life in a real editor window and reads the results back from
// the page, not from the model alone. The steps form a single ordered test because they share
// state: the paragraph selected at the start is the one later swatches are applied to, and the ID
// returned by the first apply names the CSS classes and variables checked afterwards. Colour
// changes go in through ColourDocument or straight into the page as script, and the page is then
// polled, since its updates arrive asynchronously. Saving and switching tabs come last and rely on
// the swatch that survived the deletion.
const char kSelectedParagraph[] = "document.querySelector('#doc-root .active-page p')";

// The browser answers in its own serialised form, so expected values are written as "rgb(0, 112,
// 227)" and not as the "#0070E3" that was applied (0x70 is 112, 0xE3 is 227).
QString computed(ScriptView &view, const char *property)
{
    return evaluateNow(view, QStringLiteral("getComputedStyle(%1).%2").arg(QLatin1String(kSelectedParagraph), QLatin1String(property)))
        .toString();
}

} // namespace

TEST(SwatchCanvas, ApplyRecolourDeleteUnusedSaveAndSwitch)
{
    QTemporaryDir dir;
    const QString original = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Colours.zund"));
    ASSERT_FALSE(original.isEmpty());
    auto *window = new mainAppWindow;
    ScriptedPrompter prompter;
    window->document().setPrompter(&prompter);
    window->show();
    ASSERT_TRUE(openAndWait(*window, original));
    WebCanvasView *canvas = window->WKwebCanvas();
    ASSERT_NE(canvas, nullptr);
    ColourDocument *colours = documentColours(*window);
    ASSERT_NE(colours, nullptr);
    // The first push of the loaded project ends with SGSO(ST).
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*canvas, QStringLiteral("document.documentElement.getAttribute('data-swatches-ready')"))
                   .toString() == QLatin1String("1");
    }, 30000));
    const QString projectID = window->document().activeOpenProjectID();
    ProjectState *state = window->projectTabs().projectState(projectID);
    ASSERT_NE(state, nullptr);
    // The list opens with an entry whose ID is "-1". It has to survive the deletion of unused
    // swatches, and the CSS count near the end subtracts it.
    ASSERT_EQ(state->swatchThumb.first()->swatchID(), QStringLiteral("-1"));

    // Both applyColourToSelection here and applySwatchToSelection further down act on this
    // selection, so it must be made first. The trailing 1 gives the script a plain value to
    // return.
    evaluateNow(*canvas, QStringLiteral("Zunds.selection.select(%1); 1").arg(QLatin1String(kSelectedParagraph)));
    const auto id = colours->applyColourToSelection(hexToNSColor(QStringLiteral("#0070E3")));
    ASSERT_TRUE(id);
    EXPECT_TRUE(waitUntil([&] { return computed(*canvas, "color") == QLatin1String("rgb(0, 112, 227)"); }));
    // The whole class list is kept, so that the recolouring below can be shown to change the
    // swatch's CSS without touching the element's classes.
    const QString classes = evaluateNow(*canvas, QStringLiteral("%1.className").arg(QLatin1String(kSelectedParagraph))).toString();
    EXPECT_TRUE(classes.contains(QStringLiteral("tc-") + *id)) << classes.toStdString();

    // Recolouring the swatch recolours the element; its classes stay as they were.
    colours->recolourSwatch(*id, QStringLiteral("#FF0000"), QStringLiteral("rgba(255,0,0,1.00)"));
    EXPECT_TRUE(waitUntil([&] { return computed(*canvas, "color") == QLatin1String("rgb(255, 0, 0)"); }));
    EXPECT_EQ(evaluateNow(*canvas, QStringLiteral("%1.className").arg(QLatin1String(kSelectedParagraph))).toString(), classes);

    // A slider step's colours reach the canvas on its next frame; whatever
    // reads computed styles before that (here in the same task as the step)
    // sees the step's colours, the text of an auto-text element on the
    // swatch's background included.
    evaluateNow(*canvas, QStringLiteral("var t=document.createElement('div');t.id='auto-probe';"
                                        "t.setAttribute('data-auto-text','');t.className='bgc-%1';"
                                        "document.querySelector('#doc-root .active-page').appendChild(t);1")
                             .arg(*id));
    // One slider position: the value given to the swatch, the colour the paragraph must then
    // compute to, and the text colour the auto-text probe must get on that background.
    struct Step {
        const char *rgba, *colour, *text;
    };
    // A dark and a light background force opposite answers: on navy the probe's text turns white,
    // on yellow it turns half-transparent black. The opaque alpha of 1.00 disappears from the
    // computed paragraph colour, hence rgb( and not rgba(.
    for (const Step &step : {Step{"rgba(0,0,128,1.00)", "rgb(0, 0, 128)", "rgb(255, 255, 255)"},
                             Step{"rgba(255,255,0,1.00)", "rgb(255, 255, 0)", "rgba(0, 0, 0, 0.5)"}}) {
        const QString value = QString::fromLatin1(step.rgba);
        // Setting the entry, refreshing the auto text and reading all three values happen in one
        // script. Script runs to completion, so no frame can come between the change and the
        // reads. Split into separate evaluations, the check could pass merely because a frame had
        // already applied the step.
        const QString read =
            swatchEntryScript(swatchCSSEntry(*id, value), value) +
            QStringLiteral("refreshZundAutoTextForSwatch(%1);"
                           "[getComputedStyle(%2).color, document.getElementById('auto-probe').style.color,"
                           "getComputedStyle(document.getElementById('app-cvs')).getPropertyValue('--zunds-live-hover-%3').trim()].join('|')")
                .arg(jsLiteral(*id), QLatin1String(kSelectedParagraph), *id);
        // None of the three colour texts contains a "|", so the split gives exactly three parts,
        // in the order the script listed them. The size check guards the indexing below.
        const QStringList seen = evaluateNow(*canvas, read).toString().split(QLatin1Char('|'));
        ASSERT_EQ(seen.size(), 3);
        EXPECT_EQ(seen[0], QLatin1String(step.colour));
        EXPECT_EQ(seen[1], QLatin1String(step.text));
        EXPECT_EQ(seen[2], swatchRuleColours(value).hover);
    }
    // The probe carries the swatch's background class, so it is taken off the page before the
    // later steps remove swatches and look for unused ones.
    evaluateNow(*canvas, QStringLiteral("document.getElementById('auto-probe').remove();1"));
    // With nothing reading, the next frame sets them: a frame callback asked
    // for after the step's runs after the page's own, and compares what
    // stands on the canvas with the step's values as the page writes them.
    const QString value = QStringLiteral("rgba(0,128,0,1.00)");
    const SwatchCSSEntry green = swatchCSSEntry(*id, value);
    // The expected values are written to the style of a detached element and read back from it, so
    // both sides pass through the same CSS handling and differences in spelling cannot fail the
    // comparison. The flag is null until the callback runs. The .arg() call binds only to the
    // second string, not to the entry script before the plus sign.
    evaluateNow(*canvas, swatchEntryScript(green, value) +
                             QStringLiteral("window.__frameCheck=null;requestAnimationFrame(function(){"
                                            "var host=document.getElementById('app-cvs').style,want=document.createElement('div').style;"
                                            "want.setProperty('--swatch-var-%1',%2);want.setProperty('--zunds-live-hover-%1',%3);"
                                            "window.__frameCheck=['--swatch-var-%1','--zunds-live-hover-%1'].map(function(n){"
                                            "return host.getPropertyValue(n)===want.getPropertyValue(n);}).join();});1")
                                 .arg(*id, jsLiteral(value), jsLiteral(swatchRuleColours(value).hover)));
    // Null means the frame callback has not run yet; any other value is its result.
    ASSERT_TRUE(waitUntil([&] { return !evaluateNow(*canvas, QStringLiteral("window.__frameCheck")).isNull(); }));
    // The two comparisons, colour variable first and hover variable second, are joined by join()'s
    // default comma.
    EXPECT_EQ(evaluateNow(*canvas, QStringLiteral("window.__frameCheck")).toString(), QStringLiteral("true,true"));

    colours->removeSwatch(*id);
    // Looks for the bare "tc-" prefix and not this swatch's ID, so no text colour class of any
    // swatch may be left on the paragraph.
    EXPECT_TRUE(waitUntil([&] {
        return !evaluateNow(*canvas, QStringLiteral("%1.className").arg(QLatin1String(kSelectedParagraph)))
                    .toString()
                    .contains(QStringLiteral("tc-"));
    }));
    EXPECT_NE(computed(*canvas, "color"), QStringLiteral("rgb(255, 0, 0)"));

    // Three swatches, one used: deleting unused ones removes two.
    const auto a = colours->addSwatch(hexToNSColor(QStringLiteral("#111111")), QStringLiteral("A"), QString());
    const auto b = colours->addSwatch(hexToNSColor(QStringLiteral("#22AA22")), QStringLiteral("B"), QString());
    const auto c = colours->addSwatch(hexToNSColor(QStringLiteral("#3333CC")), QStringLiteral("C"), QString());
    // Each ID is optional and is dereferenced below, so all three must exist before going on.
    ASSERT_TRUE(a && b && c);
    colours->applySwatchToSelection(*b);
    EXPECT_TRUE(waitUntil([&] { return computed(*canvas, "color") == QLatin1String("rgb(34, 170, 34)"); }));
    // Queues a single yes for the question asked before unused swatches are deleted. It has to be
    // in place before the call.
    prompter.questionAnswers = {true};
    colours->deleteAllUnusedColors();
    // Reads the live list on each call, so the wait below sees the deletion when it happens and
    // not a copy taken earlier.
    auto ids = [&] {
        QStringList list;
        for (const swatchObjectPtr &swatch : state->swatchThumb)
            list << swatch->swatchID();
        return list;
    };
    // Once A has gone the deletion has taken place, and the checks on B, C and the "-1" entry can
    // read the list directly.
    ASSERT_TRUE(waitUntil([&] { return !ids().contains(*a); }));
    EXPECT_TRUE(ids().contains(*b));
    EXPECT_FALSE(ids().contains(*c));
    EXPECT_EQ(ids().first(), QStringLiteral("-1"));
    EXPECT_EQ(computed(*canvas, "color"), QStringLiteral("rgb(34, 170, 34)"));

    // Saved: the swatch's keys are in the file.
    ProjectFiles &files = ProjectFiles::of(window->document());
    const QString path = dir.filePath(QStringLiteral("Swatches.zund"));
    // Answers the request for a save location with a fixed path. The path is captured by value
    // because the chooser is stored and called later.
    files.setSaveLocationChooser([path](const QString &) { return std::optional<QString>(path); });
    ASSERT_TRUE(saveAndWait(files, true));
    QProcess zundDump;
    // The saved file is read by a separate program, so the check rests on what reached the disk
    // and not on the state still held by this window.
    zundDump.start(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump"), {path});
    ASSERT_TRUE(zundDump.waitForFinished(30000));
    const QString dump = QString::fromUtf8(zundDump.readAllStandardOutput());
    // The quoted entries match the dump's text literally, including the space after each colon.
    // B's #22AA22 must appear in both spellings, as 0x22 is 34 and 0xAA is 170.
    for (const QString &key : {QStringLiteral("swatchThumb"), QStringLiteral("swatchColorSetArray"),
                               QStringLiteral("\"swatchID\": \"") + *b, QStringLiteral("\"hexValue\": \"#22AA22\""),
                               QStringLiteral("\"rgbaValue\": \"rgba(34,170,34,1.00)\"")})
        EXPECT_TRUE(dump.contains(key)) << key.toStdString();

    // Another tab and back: the CSS is made again and the element keeps its colour.
    files.createNewZundsProject();
    ASSERT_TRUE(waitUntil([&] { return window->document().activeOpenProjectID() != projectID; }));
    int pushes = 0;
    // Connected after the new project has become active but before the old one is selected, so the
    // count starts at zero for the switch back and cannot miss its push.
    QObject::connect(colours, &ColourDocument::swatchCSSPushed, [&] { ++pushes; });
    window->projectTabs().selectProjectWithID(projectID);
    ASSERT_TRUE(waitUntil([&] { return pushes > 0; }));
    // The "-1" entry has no CSS of its own. A list holding only "-1" and B, for example, gives one
    // CSS entry.
    EXPECT_EQ(colours->activeSwatchCSSList().size(), state->swatchThumb.size() - 1);
    EXPECT_EQ(computed(*canvas, "color"), QStringLiteral("rgb(34, 170, 34)"));
    // The prompter is a local of this test, so the document lets go of it before the window is
    // torn down.
    window->document().setPrompter(nullptr);
    delete window;
}
