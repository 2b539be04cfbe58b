// The document's colour operations against a recording host: what reaches
// the canvas, the swatch list and the unsaved state.
#include "colours/colourdocument.h"
#include "colours/colourhooksimpl.h"
#include "colours/coloursets.h"
#include "colours/colourtext.h"
#include "colours/palettefile.h"
#include "model/project/projectstate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace zunds {
namespace {

// Runs the event loop until the condition holds or ten seconds have passed, because results from
// the worker are delivered through that loop and a plain sleep would not let them in. The
// condition is asked once more at the end, so a result that comes in the last round still counts.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

// Makes a swatch whose hex value is worked out from its rgba text, so the two agree. The empty
// list says that there are no other swatches to resolve the text against.
swatchObjectPtr swatch(const char *id, const char *rgba, const char *name = "")
{
    swatchObjectPtr s = swatchObject::create();
    s->setSwatchID(QString::fromLatin1(id));
    s->setRgbaValue(QString::fromLatin1(rgba));
    s->setHexValue(convertNSColorToHexString(allToNSColor(QString::fromLatin1(rgba), {})));
    s->setSwatchName(QString::fromLatin1(name));
    return s;
}

// Gives each test a ColourDocument whose host writes down what it is asked to do instead of doing
// it. Two projects exist, one active and one not, and tests compare the recorded lists with what
// they expect. Scripts are kept as text and are not run, so answers from the canvas have to be
// passed in by hand.
class Colours : public ::testing::Test
{
protected:
    void SetUp() override
    {
        states[QStringLiteral("ACTIVE01")].swatchThumb = {makeDefaultSwatch()};
        states[QStringLiteral("CACHED01")].swatchThumb = {makeDefaultSwatch()};
        ColourDocument::Host host;
        host.activeProjectID = [this] { return active; };
        // Hands out a pointer into the map, so changes made by the document show in the test's own
        // state. The id is looked up first because the [] of QHash would add an empty project for
        // an unknown id, and the tests need a null there.
        host.projectState = [this](const QString &id) { return states.contains(id) ? &states[id] : nullptr; };
        host.executeJS = [this](const QString &script) { scripts << script; };
        host.setProjectStateUnsaved = [this](const QString &id) { unsaved << id; };
        host.logCachedProjectBackgroundChange = [this](const QString &id, const QString &change) {
            logged << id + QLatin1Char(':') + change;
        };
        host.callBackAlert = [this](const QString &message, const QString &, const QString &, const QString &) {
            questions << message;
            // Read when the question is asked, so a test can refuse first and agree later by
            // changing the member.
            return answer;
        };
        host.alert = [this](const QString &, const QString &message) { alerts << message; };
        host.activePageIsCodePage = [] { return false; };
        host.projectFileName = [](const QString &) { return QStringLiteral("Brand Site.zund"); };
        colours = std::make_unique<ColourDocument>(std::move(host));
    }

    // Follows the active id, so after a test switches projects this gives the other one.
    ProjectState &state() { return states[active]; }
    // Regenerates and waits for the push.
    void regenerate(bool start = false)
    {
        // The counter is connected before the work starts, so no push can come unseen.
        int pushes = 0;
        auto c = QObject::connect(colours.get(), &ColourDocument::swatchCSSPushed, [&] { ++pushes; });
        colours->generateGlobalSwatchCSSVars(start);
        ASSERT_TRUE(waitFor([&] { return pushes > 0; }));
        QObject::disconnect(c);
    }

    QString active = QStringLiteral("ACTIVE01");
    QHash<QString, ProjectState> states;
    QStringList scripts, unsaved, logged, questions, alerts;
    bool answer = true;
    // Declared last so that it is destroyed first: the host functions inside it use the members
    // above.
    std::unique_ptr<ColourDocument> colours;
};

TEST_F(Colours, OneSwatchEditsKeepCSSAndCanvasInStep)
{
    state().swatchThumb << swatch("12", "rgba(255,0,0,1.00)");
    regenerate();
    // The project holds two swatches, but the default one has no CSS entry.
    ASSERT_EQ(colours->activeSwatchCSSList().size(), 1);
    scripts.clear();

    // Adding one whose entry exists changes nothing at all.
    colours->addNewGlobalSwatch(*state().swatchThumb.last());
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_TRUE(unsaved.isEmpty());

    colours->updateGlobalSwatchColourValue(QStringLiteral("12"), QStringLiteral("#00FF00"),
                                           QStringLiteral("rgba(0,255,0,1.00)"));
    // The entry is rewritten in place with the new colour, and the canvas is told last to refresh
    // whatever shows swatch 12.
    EXPECT_EQ(colours->activeSwatchCSSList().first().var, QStringLiteral("--swatch-var-12:rgba(0,255,0,1.00);"));
    EXPECT_TRUE(scripts.last().endsWith(QStringLiteral("refreshZundAutoTextForSwatch(\"12\");")));
    // One mark exactly, which also shows that the add above, which changed nothing, did not mark
    // the project.
    EXPECT_EQ(unsaved, QStringList{QStringLiteral("ACTIVE01")});

    // Recolour or delete of an id without CSS is ignored.
    scripts.clear();
    colours->updateGlobalSwatchColourValue(QStringLiteral("99"), QStringLiteral("#000000"), QString());
    colours->deleteGlobalSwatch(QStringLiteral("99"));
    EXPECT_TRUE(scripts.isEmpty());

    colours->deleteGlobalSwatch(QStringLiteral("12"));
    EXPECT_TRUE(colours->activeSwatchCSSList().isEmpty());
    // Dropping the CSS alone would leave elements that still name the swatch, so the canvas is
    // told to take it off them as well.
    EXPECT_EQ(scripts.last(), QStringLiteral("removeDeletedGlobalSwatchFromElement(\"12\");"));
}

TEST_F(Colours, RegenerationsFinishInStartOrderAndLoadsEndWithSGSO)
{
    // Three hundred entries make the first run the longer one, so if the runs were free to
    // overtake each other, the short one could finish first and be overwritten.
    for (int i = 0; i < 300; ++i)
        state().swatchThumb << swatch(QByteArray::number(i + 1).constData(), "rgba(1,2,3,1.00)");
    colours->generateGlobalSwatchCSSVars(false); // the large list, started first
    // The project's list is replaced while the first run may still be at work.
    state().swatchThumb = {makeDefaultSwatch(), swatch("5", "rgba(9,9,9,1.00)")};
    regenerate(true);
    // The helper returns at the first push, which may belong to the run started before it. The
    // closing script belongs to the second run, so that is what has to be waited for.
    ASSERT_TRUE(waitFor([&] { return scripts.contains(QStringLiteral("SGSO(ST)")); }));
    // The later regeneration's list is the one that stays.
    EXPECT_EQ(colours->activeSwatchCSSList().size(), 1);
    EXPECT_EQ(scripts.last(), QStringLiteral("SGSO(ST)"));
    EXPECT_FALSE(colours->swatchGenerationPending());
}

TEST_F(Colours, ALoadedProjectsSwatchCSSIsOnItsCanvasOnlyAfterItsFirstPush)
{
    state().swatchThumb << swatch("7", "rgba(7,7,7,1.00)");
    EXPECT_TRUE(colours->swatchCSSOnCanvas(active)); // nothing loaded: nothing to wait for
    // From here the project counts as loaded but not yet on its canvas, until its first push
    // arrives. No events are processed before the next two checks, so the push cannot slip in
    // between.
    colours->projectShown(active, true);
    // The worker has not answered yet.
    EXPECT_FALSE(colours->swatchCSSOnCanvas(active));
    // The hook used by other parts of the program has to give the same answer as the document.
    EXPECT_FALSE(ColourHooksImpl(colours.get()).swatchCSSOnCanvas(active));
    ASSERT_TRUE(waitFor([&] { return scripts.contains(QStringLiteral("SGSO(ST)")); }));
    EXPECT_TRUE(colours->swatchCSSOnCanvas(active));

    // A project loaded behind another tab waits for its own first push,
    // which comes when it is shown, and still ends with SGSO.
    const QString behind = QStringLiteral("CACHED01");
    // This project is not the active one, so no push for it is awaited here.
    colours->projectShown(behind, true);
    EXPECT_FALSE(colours->swatchCSSOnCanvas(behind));
    scripts.clear();
    active = behind;
    // The call does not ask for the closing script, yet it must come, because this is the first
    // push that the loaded project was waiting for.
    regenerate(false);
    EXPECT_TRUE(colours->swatchCSSOnCanvas(behind));
    EXPECT_EQ(scripts.count(QStringLiteral("SGSO(ST)")), 1);
    // Later regenerations do not repeat it.
    scripts.clear();
    regenerate(false);
    EXPECT_FALSE(scripts.contains(QStringLiteral("SGSO(ST)")));
}

TEST_F(Colours, LoadRefusesHostileIdsAndAddsDefaults)
{
    // Ids are put into script text, so an id with other characters than a number's would become
    // part of the script. Such a swatch is dropped on load.
    state().swatchThumb = {swatch("1);alert(1)//", "rgba(1,1,1,1.00)"), swatch("4", "rgba(2,2,2,1.00)")};
    colours->projectShown(active, true);
    ASSERT_TRUE(waitFor([&] { return scripts.contains(QStringLiteral("SGSO(ST)")); }));
    // The refused swatch is neither kept nor given a new id, and no default is added because one
    // swatch is still there.
    ASSERT_EQ(state().swatchThumb.size(), 1);
    EXPECT_EQ(state().swatchThumb.first()->swatchID(), QStringLiteral("4"));
    // A project that comes without sets gets the "All" set.
    EXPECT_EQ(colourSetIDs(state().swatchColorSetArray), QStringList{QStringLiteral("color-set-all")});
    for (const QString &script : std::as_const(scripts))
        EXPECT_FALSE(script.contains(QStringLiteral("alert"))) << script.toStdString();
    // An empty project gets the default swatch.
    state().swatchThumb.clear();
    colours->projectShown(active, false);
    EXPECT_EQ(state().swatchThumb.first()->swatchID(), QStringLiteral("-1"));
}

TEST_F(Colours, DeleteUnusedSparesTheDefaultAndClearsCSS)
{
    // Only the default swatch exists here, so the question to the canvas names "-1" alone. The
    // canvas would answer with ids, and the calls below play that answer.
    colours->deleteAllUnusedColors();
    EXPECT_EQ(scripts.last(), QStringLiteral("getUnusedSwatchIDArray(\"-1\");"));

    state().swatchThumb << swatch("3", "rgba(3,3,3,1.00)") << swatch("4", "rgba(4,4,4,1.00)")
                        << swatch("5", "rgba(5,5,5,1.00)");
    regenerate();
    // With "-1" taken out nothing is left to delete, so the user gets a message and no question.
    EXPECT_FALSE(colours->processRemoveAllUnUsedGlobalColours({QStringLiteral("-1")}));
    EXPECT_EQ(alerts.last(), QStringLiteral("All Global Swatches are currently in use."));

    answer = false;
    EXPECT_FALSE(colours->processRemoveAllUnUsedGlobalColours({QStringLiteral("3"), QStringLiteral("5")}));
    // The default and the three added swatches are all still there after the refusal.
    EXPECT_EQ(state().swatchThumb.size(), 4);
    answer = true;
    // Four ids go in, but the question speaks of 2: the default and the id that is not a number
    // are left out before counting.
    EXPECT_TRUE(colours->processRemoveAllUnUsedGlobalColours(
        {QStringLiteral("-1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("1);x")}));
    EXPECT_EQ(questions.last(), QStringLiteral("2 unused Global Swatches were found, would you like to delete them?"));
    ASSERT_EQ(state().swatchThumb.size(), 2);
    EXPECT_EQ(state().swatchThumb[0]->swatchID(), QStringLiteral("-1"));
    EXPECT_EQ(state().swatchThumb[1]->swatchID(), QStringLiteral("4"));
    ASSERT_EQ(colours->activeSwatchCSSList().size(), 1);
    // The CSS list has to lose the same swatches as the project, or the canvas would keep
    // variables for colours that no longer exist.
    EXPECT_EQ(colours->activeSwatchCSSList().first().id, QStringLiteral("4"));
    EXPECT_TRUE(scripts.contains(QStringLiteral("removeDeletedGlobalSwatchFromElement(\"5\");")));
}

// Swatches removed as unused, or all of them at once by a purge, leave the
// own order of every set.
TEST_F(Colours, RemovedSwatchesLeaveTheSetsOrders)
{
    state().swatchThumb << swatch("3", "rgba(3,3,3,1.00)") << swatch("4", "rgba(4,4,4,1.00)")
                        << swatch("5", "rgba(5,5,5,1.00)");
    state().swatchColorSetArray = defaultColourSetArray();
    // This set has an order of its own, different from the project's order, while the one added
    // after it has none.
    state().swatchColorSetArray.append(
        withColourSetIDArray(colourSetEntry(QStringLiteral("color-set-1"), QStringLiteral("A")), {"5", "3", "4"}));
    state().swatchColorSetArray.append(colourSetEntry(QStringLiteral("color-set-2"), QStringLiteral("B")));
    regenerate();
    ASSERT_TRUE(colours->processRemoveAllUnUsedGlobalColours({QStringLiteral("3"), QStringLiteral("5")}));
    EXPECT_EQ(colourSetIDArray(state().swatchColorSetArray.at(1)), QStringList{"4"});
    EXPECT_FALSE(colourSetHasIDArray(state().swatchColorSetArray.at(2))) << "a set without an order gets none";

    // The caller has already emptied the list when it reports the purge, so the document can work
    // out what is gone from the swatches that are left.
    state().swatchThumb = {makeDefaultSwatch()};
    colours->globalSwatchesPurged();
    // The order is empty but still present. A set with an empty order is not the same as a set
    // that never had one.
    EXPECT_TRUE(colourSetHasIDArray(state().swatchColorSetArray.at(1)));
    EXPECT_TRUE(colourSetIDArray(state().swatchColorSetArray.at(1)).isEmpty());
}

TEST_F(Colours, PasteMapping)
{
    state().swatchThumb << swatch("12", "rgba(255,0,0,1.00)") << swatch("13", "rgba(0,0,255,1.00)");
    const QVariantList pasted = {
        swatch("40", "rgba(1,1,1,1.00)")->dictionaryRepresentation(),  // free: kept, no mapping
        swatch("12", "rgba(0,0,255,1.00)")->dictionaryRepresentation(), // clash, same colour as 13
        swatch("13", "rgba(7,7,7,1.00)")->dictionaryRepresentation(),   // clash, new colour: new id
        swatch("1);alert(1)//", "rgba(7,7,7,1.00)")->dictionaryRepresentation(), // refused
    };
    // Only ids that changed are in the mapping, so the four pasted swatches give two pairs.
    const QList<SwatchIDMapping> mapping = colours->insertPastedGlobalColours(pasted);
    ASSERT_EQ(mapping.size(), 2);
    // The pasted 12 is blue and the project's 12 is red, but the project's 13 has that same blue.
    // What used 12 is sent to 13 and no swatch is added.
    EXPECT_EQ(mapping[0], (SwatchIDMapping{QStringLiteral("12"), QStringLiteral("13")}));
    EXPECT_EQ(mapping[1].oldID, QStringLiteral("13"));
    EXPECT_TRUE(isValidSwatchID(mapping[1].newID));
    // The default, 12 and 13 were there, then 40 came in under its own id and the pasted 13 under
    // a new one.
    ASSERT_EQ(state().swatchThumb.size(), 5);
    EXPECT_EQ(state().swatchThumb[3]->swatchID(), QStringLiteral("40"));
    EXPECT_EQ(state().swatchThumb[4]->swatchID(), mapping[1].newID);
    // Whole ids are replaced, in class names as well as in variables, so tc-123 is left alone
    // although it begins with 12.
    EXPECT_EQ(ColourDocument::applySwatchIDMapping(QStringLiteral("bgc-12 tc-123 var(--swatch-var-12)"), {mapping[0]}),
              QStringLiteral("bgc-13 tc-123 var(--swatch-var-13)"));
}

TEST_F(Colours, BridgeAddsToActiveAndCachedProjects)
{
    // The same red as the first colour in the request, so that one is answered with this swatch
    // instead of a new one.
    state().swatchThumb << swatch("8", "rgba(255,0,0,1.00)");
    QVariantMap request{{QStringLiteral("projectID"), QStringLiteral("ACTIVE01")},
                        {QStringLiteral("colors"),
                         QVariantList{QVariantMap{{"name", "Red"}, {"color", "#FF0000"}},
                                      QVariantMap{{"name", "Bad"}, {"color", "red-ish text"}},
                                      QVariantMap{{"name", "White"}, {"color", "rgba(255,255,255,1)"}}}}};
    QVariantMap reply = colours->addNewGlobalColorsWithMCP(request);
    // The unreadable colour adds nothing and is named; white is new because
    // the default swatch's text is "rgba(255,255,255,1.0)".
    const QStringList ids = reply.value(QStringLiteral("colorIDArray")).toStringList();
    ASSERT_EQ(ids.size(), 2);
    // The reused id comes after the new one, although red was first in the request. Callers cannot
    // match ids to colours by position.
    EXPECT_EQ(ids[1], QStringLiteral("8"));
    EXPECT_EQ(state().swatchThumb.size(), 3);
    EXPECT_EQ(state().swatchThumb.last()->swatchName(), QStringLiteral("White"));
    EXPECT_TRUE(reply.value(QStringLiteral("message")).toString().contains(QStringLiteral("\"red-ish text\"")));
    // The unsaved mark comes later through the event loop, not before the call returns.
    ASSERT_TRUE(waitFor([&] { return !unsaved.isEmpty(); }));

    request[QStringLiteral("projectID")] = QStringLiteral("CACHED01");
    reply = colours->addNewGlobalColorsWithMCP(request);
    // This project had only its default swatch, so here both red and white are new, which makes
    // three.
    EXPECT_EQ(states[QStringLiteral("CACHED01")].swatchThumb.size(), 3);
    // A project that is not active is logged with the kind of change. The list has one entry, so
    // the call for the active project was not logged.
    EXPECT_EQ(logged, QStringList{QStringLiteral("CACHED01:add-global-colors")});
    // The default swatch is not reported as one of the project's colours.
    EXPECT_EQ(colours->getProjectGlobalColours(QStringLiteral("CACHED01")).size(), 2);

    // An unknown project gives a message or an empty list and adds nothing.
    request[QStringLiteral("projectID")] = QStringLiteral("NOPE0000");
    reply = colours->addNewGlobalColorsWithMCP(request);
    EXPECT_EQ(reply.value(QStringLiteral("message")).toString(), QStringLiteral("Couldn't find project with this ID"));
    EXPECT_TRUE(colours->getProjectGlobalColours(QStringLiteral("NOPE0000")).isEmpty());
}

TEST_F(Colours, SelectionScriptsCarryNumbersOnly)
{
    colours->applySwatchToSelection(QStringLiteral("1);alert(1)//"));
    EXPECT_TRUE(scripts.isEmpty());
    colours->applySwatchToSelection(QStringLiteral("12"));
    EXPECT_EQ(scripts.last(), QStringLiteral("applyObjColor([12],GTO());"));
    // A dropped colour with a known hex applies that swatch; a new hex makes one.
    state().swatchThumb << swatch("5", "rgba(0,112,227,1.00)");
    // The match is made on the hex value, and rgba(0,112,227) is #0070E3, so the swatch is reused
    // and the count stays at two.
    EXPECT_EQ(colours->applyColourToSelection(hexToNSColor(QStringLiteral("#0070E3"))), QStringLiteral("5"));
    EXPECT_EQ(state().swatchThumb.size(), 2);
    const auto made = colours->applyColourToSelection(hexToNSColor(QStringLiteral("#102030")));
    ASSERT_TRUE(made);
    EXPECT_EQ(state().swatchThumb.size(), 3);
    // The script has to name the id just made, so the swatch is created before it is applied.
    EXPECT_EQ(scripts.last(), QStringLiteral("applyObjColor([%1],GTO());").arg(*made));
}

TEST_F(Colours, PaletteExportAndImport)
{
    QTemporaryDir dir;
    // Two names alike and an id of "0" in one export: the names must be made different, and the id
    // must not be taken for a missing one.
    state().swatchThumb << swatch("0", "rgba(0,0,255,1.00)", "Blue") << swatch("9", "rgba(0,0,128,1.00)", "Blue");
    // The project file's ending is dropped before the palette's own words are added.
    EXPECT_EQ(colours->exportPaletteName(), QStringLiteral("Brand Site - Global Swatches"));
    const QString path = dir.filePath(QStringLiteral("Brand.clr"));
    ASSERT_TRUE(colours->exportGlobalSwatches(path, nullptr));
    QString error;
    const auto palette = readColourPaletteFile(path, &error);
    ASSERT_TRUE(palette) << error.toStdString();
    ASSERT_EQ(palette->entries.size(), 2); // id "0" is kept
    EXPECT_EQ(palette->entries[0].name, QStringLiteral("Blue"));
    EXPECT_EQ(palette->entries[1].name, QStringLiteral("Blue-copy-1"));

    // The same colours under another file name, to show that each file makes its own set and equal
    // colours are not merged.
    QFile::copy(path, dir.filePath(QStringLiteral("Extra.clr")));
    QFile hostile(dir.filePath(QStringLiteral("Hostile.clr")));
    ASSERT_TRUE(hostile.open(QIODevice::WriteOnly));
    // Starts like a real archive and goes on with 5000 equal bytes, so the reader cannot turn it
    // away by its first bytes alone.
    hostile.write(QByteArray("\x04\x0bstreamtyped\x81\xe8\x03", 16) + QByteArray(5000, '\x84'));
    hostile.close();
    QStringList errors;
    const int added = colours->processImportMultipleColorPalettes(
        {dir.filePath(QStringLiteral("Hostile.clr")), path, dir.filePath(QStringLiteral("Extra.clr"))}, &errors);
    // Two colours from each of the two readable files. The bad one comes first in the list and
    // does not stop the others.
    EXPECT_EQ(added, 4);
    EXPECT_EQ(errors, QStringList{QStringLiteral("This file (Hostile.clr) is not a colour palette.")});
    const archive::Value &sets = state().swatchColorSetArray;
    ASSERT_EQ(sets.size(), 3); // "All" first, then one set per file in order
    EXPECT_EQ(sets.at(1).value(QStringLiteral("name")).toString(), QStringLiteral("Brand"));
    EXPECT_EQ(sets.at(2).value(QStringLiteral("name")).toString(), QStringLiteral("Extra"));
    // The swatch names the set of the file it came from, so the last swatch belongs to the last
    // file's set.
    EXPECT_EQ(state().swatchThumb.last()->colorSetID(), sets.at(2).value(QStringLiteral("id")).toString());
}

} // namespace
} // namespace zunds

#include <QBuffer>
#include <QImage>
#include <zlib.h>

namespace zunds {
namespace {

TEST_F(Colours, ImagesBecomeColourSetsAndBombsAreRefused)
{
    QTemporaryDir dir;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 120));
    const QString path = dir.filePath(QStringLiteral("Harbour.png"));
    ASSERT_TRUE(image.save(path));
    // Empty means no answer yet, which a plain bool could not tell from a failure.
    std::optional<bool> made;
    colours->getColoursFromImageFile(path, [&](bool ok) { made = ok; });
    ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
    EXPECT_TRUE(*made);
    ASSERT_EQ(state().swatchColorSetArray.size(), 2);
    EXPECT_EQ(state().swatchColorSetArray.at(1).value(QStringLiteral("name")).toString(), QStringLiteral("Harbour"));
    // Hex 64 is 100, while the picture is filled with 120: the swatch holds a coarser value than
    // the pixels do.
    EXPECT_EQ(state().swatchThumb.last()->hexValue(), QStringLiteral("#000064"));

    // A PNG whose header claims 100,000 × 100,000 pixels is refused unread.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    // Width and height as PNG stores them, four bytes each with the highest first: 0x000186A0 is
    // 100,000. They sit at offset 16, after the 8 byte signature and the length and type of the
    // first chunk.
    const uchar big[8] = {0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0};
    png.replace(16, 8, reinterpret_cast<const char *>(big), 8);
    // The checksum covers the chunk's type and its 13 bytes of data, 17 in all from offset 12, and
    // is stored right behind them at 29. Without a new one the file would count as damaged, and
    // the size check would not be what refuses it.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17);
    const uchar crcBytes[4] = {uchar(crc >> 24), uchar(crc >> 16), uchar(crc >> 8), uchar(crc)};
    png.replace(29, 4, reinterpret_cast<const char *>(crcBytes), 4);
    const QString bomb = dir.filePath(QStringLiteral("Bomb.png"));
    QFile file(bomb);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    const qsizetype swatches = state().swatchThumb.size();
    // Cleared so that the wait below cannot end on the answer for the first picture.
    made.reset();
    colours->getColoursFromImageFile(bomb, [&](bool ok) { made = ok; });
    ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
    EXPECT_FALSE(*made);
    EXPECT_EQ(state().swatchThumb.size(), swatches);
    ASSERT_FALSE(alerts.isEmpty());
    // The reason is checked as well, since a picture refused for some other fault would also give
    // false.
    EXPECT_TRUE(alerts.last().contains(QStringLiteral("too large"))) << alerts.last().toStdString();
}

// What the class editor's colour wells ask of the colour system.
TEST_F(Colours, ClassEditorColourTextAndSwatchChoices)
{
    swatchObjectPtr sea = swatchObject::create();
    sea->setSwatchID(QStringLiteral("12"));
    sea->setSwatchName(QStringLiteral("Sea"));
    sea->setHexValue(QStringLiteral("#0070E3"));
    sea->setRgbaValue(QStringLiteral("rgba(0,112,227,1.00)"));
    state().swatchThumb.append(sea);
    ColourHooksImpl hooks(colours.get());

    EXPECT_EQ(hooks.convertColorToCSSValue(QColor(0, 112, 227)), QStringLiteral("#0070E3"));
    // An alpha of 128 out of 255 is 0.502 and is written as 0.50. With full alpha the shorter hex
    // form is used, as in the line above.
    EXPECT_EQ(hooks.convertColorToCSSValue(QColor(0, 112, 227, 128)), QStringLiteral("rgba(0,112,227,0.50)"));
    // A variable is resolved through the project's swatches. An unknown swatch, unknown words and
    // empty text all give an invalid QColor, not black.
    const struct
    {
        const char *text;
        QColor colour;
    } cases[] = {{"var(--swatch-var-12)", QColor(0, 112, 227)}, {"rgb(1,2,3)", QColor(1, 2, 3)},
                 {"tomato", QColor(255, 99, 71)},                {"#fff", QColor(255, 255, 255)},
                 {"var(--swatch-var-99)", QColor()}, {"nonsense", QColor()}, {"", QColor()}};
    for (const auto &c : cases)
        EXPECT_EQ(hooks.colourFromCSSValue(QString::fromLatin1(c.text)), c.colour) << c.text;
    const QVariantList choices = hooks.globalSwatchChoices();
    ASSERT_EQ(choices.size(), 1); // the default swatch is no choice
    EXPECT_EQ(choices.first().toMap().value(QStringLiteral("id")), QStringLiteral("12"));
    EXPECT_EQ(choices.first().toMap().value(QStringLiteral("title")), QStringLiteral("Sea"));
}

// Swatches added from outside the colour manager (a page template's) are
// shown again by everything that lists them.
TEST_F(Colours, RegeneratingThroughTheHookReloadsTheSwatchLists)
{
    ColourHooksImpl hooks(colours.get());
    int reloads = 0;
    QObject::connect(colours.get(), &ColourDocument::swatchesChanged, [&] { ++reloads; });
    hooks.generateGlobalSwatchCSSVars();
    // No events are processed in between, so the signal has to come before the call returns, and
    // once only.
    EXPECT_EQ(reloads, 1);
}

} // namespace
} // namespace zunds
