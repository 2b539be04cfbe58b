// Custom component controls without widgets: the control list laid out on the
// cursor, values read leniently, names from the component's data checked, the
// component's messages, hiding and showing, the ID menus and the store panel.
#include "components/componenthooks.h"
#include "components/feskpaths.h"
#include "inspector/editorcall.h"
#include "inspector/fesk/feskbuilder.h"
#include "inspector/fesk/feskfill.h"
#include "inspector/fesk/feskmessages.h"
#include "inspector/sidebarmodel.h"
#include "model/archive/keyedarchive.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Builds one control record in the shape planFeskPanel reads. The title is "T" and the function
// "changed" in each record, so callers vary the type, the attribute and the title flag; a test
// that needs more, such as items or multiRes, inserts it into the returned map.
QVariantMap feskControl(const char *type, const char *attr = "", bool includeTitle = false)
{
    return {{QStringLiteral("type"), QString::fromLatin1(type)},
            {QStringLiteral("title"), QStringLiteral("T")},
            {QStringLiteral("attr"), QString::fromLatin1(attr)},
            {QStringLiteral("function"), QStringLiteral("changed")},
            {QStringLiteral("includeTitle"), includeTitle}};
}

// Returns the first piece of the given kind in plan order, or null when the plan holds none. The
// pointer leads into plan.pieces, so the plan has to outlive it; the callers keep their plan in a
// named local for that reason and do not pass a temporary.
const FeskPieceSpec *firstPiece(const FeskPanelPlan &plan, FeskPiece piece)
{
    for (const FeskPieceSpec &p : plan.pieces)
        if (p.piece == piece)
            return &p;
    return nullptr;
}

} // namespace

// The tab height is the final cursor plus 15, so one text field gives 40 + 15 = 55. A list that
// opens with a title comes out 20 shorter: 72 + 15 - 20 = 67. Changing the height of a row
// therefore moves both numbers of its case.
TEST(FeskBuilder, CursorAndTabHeightFollowTheControlList)
{
    struct Case
    {
        const char *name;
        QVariantList list;
        int cursor, tabHeight;
    };
    // Rows add up in list order: a field ends at 40 and the checkbox after it adds 28, which gives
    // 68. The unknown "sparkle" leaves the cursor where it was, so the button behind it ends at 36
    // as if it stood alone.
    const Case cases[] = {
        {"empty", {}, 0, 15},
        {"one field", {feskControl("textfield", "a")}, 40, 55},
        {"title first", {feskControl("title"), feskControl("textfield", "a")}, 72, 67},
        {"checkbox moves 28", {feskControl("textfield", "a"), feskControl("checkbox", "b")}, 68, 83},
        {"label and divider", {feskControl("label"), feskControl("divider")}, 64, 79},
        {"unknown type builds nothing", {feskControl("sparkle", "a"), feskControl("button", "b")}, 36, 51},
        {"text area", {feskControl("textarea", "a")}, 118, 133},
    };
    for (const Case &c : cases) {
        const FeskPanelPlan plan = planFeskPanel(c.list, {}, {}, 280);
        EXPECT_EQ(plan.cursor, c.cursor) << c.name;
        EXPECT_EQ(plan.tabHeight, c.tabHeight) << c.name;
    }
    const FeskPanelPlan field = planFeskPanel({feskControl("textfield", "a")}, {}, {}, 280);
    // Stops the test on a wrong count, because first() below needs a list that is not empty.
    ASSERT_EQ(field.pieces.size(), 1);
    // The width follows the panel: 280 - 97 = 183, so the field runs from 83 to 266 and leaves 14
    // at the right edge.
    EXPECT_EQ(field.pieces.first().frame, QRect(83, 4, 280 - 97, 22));
    const FeskPanelPlan box = planFeskPanel({feskControl("textfield", "a"), feskControl("checkbox", "b")}, {}, {}, 280);
    // The field leaves the cursor at 40, yet the checkbox is placed 4 higher, at 36. That is why
    // the cursor moves by 28 for a checkbox although its row height is 32: 36 + 32 = 68.
    EXPECT_EQ(firstPiece(box, FeskPiece::CheckBox)->frame.y(), 36);
}

TEST(FeskBuilder, AnImageWellWithResolutionsAndTitleStacksInOrder)
{
    // Asking for the title and for multiRes makes one control produce two rows: the resolution
    // choice with its own label first, then the titled well with its reset button and two info
    // labels.
    QVariantMap well = feskControl("imagewell", "pic", true);
    well.insert(QStringLiteral("multiRes"), true);
    const FeskPanelPlan plan = planFeskPanel({well}, {}, {}, 280);
    QList<FeskPiece> order;
    for (const FeskPieceSpec &p : plan.pieces)
        order << p.piece;
    // The order matters beyond looks, as the checks below address the pieces by index: 0 and 1 are
    // the resolution row, 2 is the well's title and 3 the well itself.
    const QList<FeskPiece> expected = {FeskPiece::SmallLabel, FeskPiece::ResolutionControl, FeskPiece::SmallLabel,
                                       FeskPiece::ImageWell,  FeskPiece::ImageReset,        FeskPiece::ImageInfoLabel,
                                       FeskPiece::ImageInfoLabel};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(plan.pieces.at(0).text, QStringLiteral("Resolution"));
    EXPECT_EQ(plan.pieces.at(1).frame.y(), 4);
    // The title sits 8 below the top of the well, so its y is larger than that of the piece after
    // it. Piece order is not sorted by y.
    EXPECT_EQ(plan.pieces.at(2).frame.y(), 44);
    EXPECT_EQ(plan.pieces.at(3).frame.y(), 36);
    EXPECT_EQ(plan.pieces.at(3).rowAdvance, 61); // the row height of an image well
    // The well's top plus its row height: 36 + 61 = 97.
    EXPECT_EQ(plan.cursor, 97);
}

TEST(FeskBuilder, ValuesAreReadLeniently)
{
    const QStringList names = {QStringLiteral("s"), QStringLiteral("n"), QStringLiteral("l"), QStringLiteral("d"),
                               QStringLiteral("c")};
    // One value per way of reading: a full "min,max,value" triple, a bare number where a triple
    // could stand, a triple whose maximum equals its minimum, a menu choice held as text, and
    // quotes stored as a token.
    QVariantMap values = {{QStringLiteral("s"), QStringLiteral("1,20,5")},
                          {QStringLiteral("n"), QStringLiteral("7")},
                          {QStringLiteral("l"), QStringLiteral("10,10,50")},
                          {QStringLiteral("d"), QStringLiteral("1")},
                          {QStringLiteral("c"), QStringLiteral("!---*attr-quote*---!hi!---*attr-quote*---!")}};
    QVariantMap drop = feskControl("dropdown", "d");
    drop.insert(QStringLiteral("items"), QStringLiteral("A,*seperator*,B"));
    // The last control has no entry in the values or in the name list, which covers the case of an
    // attribute that was never set.
    const QVariantList list = {feskControl("stepperfield", "s"), feskControl("stepperfield", "n"),
                               feskControl("slider", "l"), drop, feskControl("textfield", "c"),
                               feskControl("textfield", "missing")};
    const FeskPanelPlan plan = planFeskPanel(list, values, names, 280);
    // Collects pointers into plan.pieces, which stay good because the plan is const and lives to
    // the end of the test. The slider and the menu yield no TextField piece, so index 2 is the
    // plain field "c" and index 3 the one without a value.
    QList<const FeskPieceSpec *> fields;
    for (const FeskPieceSpec &p : plan.pieces)
        if (p.piece == FeskPiece::TextField)
            fields << &p;
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0]->text, QStringLiteral("5"));
    EXPECT_EQ(fields[0]->stepper.min, 1);
    EXPECT_EQ(fields[0]->stepper.max, 20);
    EXPECT_EQ(fields[1]->text, QStringLiteral("7"));
    // A bare "7" is taken as the value, and the maximum falls back to 100.
    EXPECT_EQ(fields[1]->stepper.max, 100);
    EXPECT_EQ(fields[2]->text, QStringLiteral("\"hi\""));
    EXPECT_EQ(fields[3]->text, QString());
    const FeskPieceSpec *slider = firstPiece(plan, FeskPiece::Slider);
    // In "10,10,50" the maximum does not exceed the minimum, so building the panel uses 100
    // instead and the position 50 fits in the range. The second argument of parseFeskSlider makes
    // the difference: with false the 10 stays.
    EXPECT_EQ(slider->slider.max, 100);
    EXPECT_EQ(slider->slider.position, 50);
    EXPECT_EQ(parseFeskSlider(QStringLiteral("10,10,50"), false).max, 10); // an update keeps it
    EXPECT_EQ(parseFeskSlider(QStringLiteral("abc"), true).position, 0);
    const FeskPieceSpec *menu = firstPiece(plan, FeskPiece::DropDown);
    ASSERT_EQ(menu->items.size(), 3);
    EXPECT_TRUE(menu->items.at(1).separator);
    EXPECT_EQ(menu->items.at(2).title, QStringLiteral("B"));
    // Tags count the choices and skip separators: A is 0, the separator takes no number, B is 1
    // although it stands in row 2.
    EXPECT_EQ(menu->items.at(2).tag, 1);
    // The stored "1" is matched with the tag, so it means B; read as a row number it would land on
    // the separator.
    EXPECT_EQ(menu->selected, 1);
    // Reading starts at the front and stops at the first character that does not belong to the
    // number: "-3px" gives -3, while "x12" has no leading number and gives 0.
    EXPECT_EQ(feskInteger(QStringLiteral("x12")), 0);
    EXPECT_EQ(feskInteger(QStringLiteral("-3px")), -3);
    EXPECT_EQ(feskSliderLabelText(2.5, true), QStringLiteral("2.50"));
    // Without decimals 2.5 is shown as 2, not rounded up to 3.
    EXPECT_EQ(feskSliderLabelText(2.5, false), QStringLiteral("2"));
}

TEST(FeskBuilder, HostileNamesFromTheComponentBuildNothing)
{
    // Three records each break one name: a blank and "=" in an attribute, a quote in an attribute,
    // and brackets in a function name. The valid field comes last, so its position shows whether
    // the refused ones took up room.
    QVariantMap badAttr = feskControl("textfield", "x onload=alert(1)");
    QVariantMap badQuote = feskControl("checkbox", "a');alert(1);//");
    QVariantMap badFunction = feskControl("button", "ok");
    badFunction.insert(QStringLiteral("function"), QStringLiteral("alert(1)//"));
    const FeskPanelPlan plan = planFeskPanel({badAttr, badQuote, badFunction, feskControl("textfield", "good")}, {}, {}, 280);
    ASSERT_EQ(plan.pieces.size(), 1);
    EXPECT_EQ(plan.pieces.first().attr, QStringLiteral("good"));
    EXPECT_EQ(plan.refused.size(), 3);
    // The same 40 as for a lone text field: a refused control is listed in plan.refused but moves
    // nothing.
    EXPECT_EQ(plan.cursor, 40);

    // The calls themselves refuse them too; values go in as literals.
    EXPECT_FALSE(feskStoreValueCall(QStringLiteral("a'b"), QStringLiteral("v")).isValid());
    EXPECT_FALSE(feskFunctionCall(QStringLiteral("x;alert(1)"), {QStringLiteral("1")}).isValid());
    // The text holds a quote, a backslash and a line feed. In the script's double-quoted literal
    // the single quote stays as it is, the backslash is doubled and the line feed becomes \n. The
    // attribute may contain a hyphen.
    EXPECT_EQ(feskStoreValueCall(QStringLiteral("data-size"), QStringLiteral("a'\\\n")).script(),
              QStringLiteral("SCBAV(\"data-size\",\"a'\\\\\\n\");"));
    // Strings are written as quoted literals, while the integer 3 goes in bare and so reaches the
    // function as a number.
    EXPECT_EQ(feskFunctionCall(QStringLiteral("pick"), {QStringLiteral("p"), QStringLiteral("t"), 3}).script(),
              QStringLiteral("pick(\"p\",\"t\",3);"));
    EXPECT_FALSE(feskImageResetCall(QStringLiteral("pic"), QStringLiteral("a b"), QStringLiteral("1")).isValid());
    EXPECT_TRUE(feskImageResetCall(QStringLiteral("pic"), QStringLiteral("onImage"), QStringLiteral("2"))
                    .script()
                    .contains(QStringLiteral("customFeskAttr = \"pic\";customFeskFunc = \"onImage\";")));
}

TEST(FeskMessages, BadJsonAndNamesWithBlanks)
{
    // Broken text and valid JSON that is not an object both end as an empty object, so callers can
    // ask for attributes or flags without checking for a parse error first.
    EXPECT_TRUE(parseFeskMessage(QStringLiteral("{not json")).isEmpty());
    EXPECT_TRUE(parseFeskMessage(QStringLiteral("[1,2]")).isEmpty());
    EXPECT_TRUE(feskMessageAttrs(parseFeskMessage(QStringLiteral("nope"))).isEmpty());
    const QJsonObject m = parseFeskMessage(QStringLiteral("{\"attr\":\"size, col or\",\"sync\":\"true\",\"value\":2}"));
    // The attribute list is split at commas and blanks are dropped even inside a name, so "col or"
    // becomes "color".
    EXPECT_EQ(feskMessageAttrs(m), (QStringList{QStringLiteral("size"), QStringLiteral("color")}));
    // The text "true" counts as a set flag, and a flag that is absent from the message reads as
    // false.
    EXPECT_TRUE(feskMessageFlag(m, "sync"));
    EXPECT_FALSE(feskMessageFlag(m, "hidden"));
    EXPECT_EQ(feskMessageText(m, "value"), QStringLiteral("2"));
}

TEST(FeskMessages, HidingClosesTheRowAndShowingRestoresIt)
{
    // A title, a stepper field (small label, field, stepper), a divider, a checkbox.
    QVariantList list = {feskControl("title"), feskControl("stepperfield", "n", true), feskControl("divider"),
                         feskControl("checkbox", "c")};
    const FeskPanelPlan plan = planFeskPanel(list, {}, {}, 280);
    QList<FeskLayoutMark> marks;
    // A mark keeps just what hiding needs from a piece: its name, its y and its row height. The
    // indexes match plan.pieces: 0 is the title, 1 to 3 the stepper field, 4 the divider and 5 the
    // checkbox.
    for (const FeskPieceSpec &p : plan.pieces)
        marks << FeskLayoutMark{p.attr, false, p.frame.y(), p.rowAdvance};
    const QList<FeskLayoutMark> before = marks;
    const int dividerY = marks.at(4).y;

    // All three pieces named "n" are hidden, but the height is counted once, so the result is -36
    // and not three times that. The return value is the shift of what lies below, negative when a
    // row closes.
    EXPECT_EQ(applyFeskHidden(marks, {QStringLiteral("n")}, true), -36);
    EXPECT_TRUE(marks.at(1).hidden && marks.at(2).hidden && marks.at(3).hidden);
    EXPECT_EQ(marks.at(4).y, dividerY - 36);
    EXPECT_EQ(marks.at(0).y, before.at(0).y);
    // Again: nothing moves.
    EXPECT_EQ(applyFeskHidden(marks, {QStringLiteral("n")}, true), 0);
    EXPECT_EQ(marks.at(4).y, dividerY - 36);
    // Showing must be the exact reverse, so that repeated hiding and showing does not let the rows
    // drift. The loop compares each y with the copy taken before the first call.
    EXPECT_EQ(applyFeskHidden(marks, {QStringLiteral("n")}, false), 36);
    for (int i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks.at(i).y, before.at(i).y) << i;
        EXPECT_FALSE(marks.at(i).hidden) << i;
    }
    // A name nothing has changes nothing.
    EXPECT_EQ(applyFeskHidden(marks, {QStringLiteral("zzz")}, true), 0);
}

// Hiding closes a row's height by its kind, not its build advance.
TEST(FeskMessages, HidingClosesEachKindsRowHeight)
{
    QVariantList list = {feskControl("title"),          feskControl("textarea", "t"),  feskControl("checkbox", "c"),
                         feskControl("divider"),        feskControl("imagewell", "w"), feskControl("stepperfield", "s"),
                         feskControl("dropdown", "d")};
    const FeskPanelPlan plan = planFeskPanel(list, {}, {}, 280);
    // Keyed by piece kind and filled from rows with a height above 0. A second kind in a row, such
    // as the stepper or the image reset, carries 0; if it had a height it would appear as an extra
    // key and fail the comparison.
    QMap<FeskPiece, int> heights;
    for (const FeskPieceSpec &p : plan.pieces)
        if (p.rowAdvance > 0)
            heights.insert(p.piece, p.rowAdvance);
    // These heights differ from the cursor steps of a panel: a text field closes 36 where a lone
    // one ends the cursor at 40, and a text area closes 114 where the cursor ends at 118.
    const QMap<FeskPiece, int> expected = {{FeskPiece::TitleLabel, 32}, {FeskPiece::TextArea, 114},
                                           {FeskPiece::CheckBox, 32},   {FeskPiece::Divider, 16},
                                           {FeskPiece::ImageWell, 61},  {FeskPiece::TextField, 36},
                                           {FeskPiece::DropDown, 36}};
    EXPECT_EQ(heights, expected);
}

TEST(FeskMessages, IDMenusGroupByArea)
{
    // Two entries must disappear: one with an empty ID and one that is not JSON. The empty one is
    // the first of the "page" area, so the area's separator has to come from the usable entry
    // after it.
    const QStringList list = {QStringLiteral("{\"id\":\"logo\",\"area\":\"header\"}"),
                              QStringLiteral("{\"id\":\"menu\",\"area\":\"header\"}"),
                              QStringLiteral("{\"id\":\"\",\"area\":\"page\"}"), QStringLiteral("garbage"),
                              QStringLiteral("{\"id\":\"hero\",\"area\":\"page\"}")};
    QStringList shown;
    for (const FeskMenuItem &item : feskIDMenuItems(list, QStringLiteral("No Selection")))
        shown << (item.separator ? QStringLiteral("--") : item.title);
    // Each area is opened by one separator, and "No Selection" stays on top of them.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("No Selection"), QStringLiteral("--"), QStringLiteral("logo"),
                                  QStringLiteral("menu"), QStringLiteral("--"), QStringLiteral("hero")}));
    const QList<FeskMenuItem> hype = feskHypeMenuItems(
        {QVariantMap{{QStringLiteral("Name"), QStringLiteral("bouncing BALL.hyperesources")}},
         QVariantMap{{QStringLiteral("Name"), QStringLiteral("script.js")}}});
    // One of the two records is a plain script and is left out; the other item is the leading
    // entry with the value "0".
    ASSERT_EQ(hype.size(), 2);
    EXPECT_EQ(hype.at(0).representedObject, QStringLiteral("0"));
    EXPECT_EQ(hype.at(1).title, QStringLiteral("Bouncing Ball"));
    // Title and value come from the same folder name without its suffix: the title capitalises
    // each word, the value is lower case with the blank removed.
    EXPECT_EQ(hype.at(1).representedObject, QStringLiteral("bouncingball"));
}

TEST(FeskStore, TheAnswerChoosesTextsAndOnlyHttpsPackagesInstall)
{
    // Just the last "-number" is cut off, so hyphens within the name survive and an ID without a
    // number passes unchanged.
    EXPECT_EQ(feskStoreSearchID(QStringLiteral("grid-gallery-2")), QStringLiteral("grid-gallery"));
    EXPECT_EQ(feskStoreSearchID(QStringLiteral("gallery")), QStringLiteral("gallery"));

    const QString home = QStringLiteral("https://store.invalid/");
    // The answer's flag arrives as the text "1" here and as a boolean in the next case; both count
    // as found.
    const FeskMissingTexts install = feskMissingTexts(
        {{QStringLiteral("response"), QStringLiteral("1")}, {QStringLiteral("title"), QStringLiteral("Grid")},
         {QStringLiteral("purchaseURL"), QStringLiteral("https://cdn.invalid/grid.zex")},
         {QStringLiteral("storeURL"), QStringLiteral("https://store.invalid/grid")}},
        home);
    EXPECT_EQ(install.title, QStringLiteral("Grid (Not Installed)"));
    EXPECT_EQ(install.button, QStringLiteral("Install Fesk"));
    EXPECT_TRUE(install.install);
    // The same answer with an http package address. The package is then not offered for
    // installing, and the button leads to the store page instead.
    const FeskMissingTexts plain = feskMissingTexts(
        {{QStringLiteral("response"), true}, {QStringLiteral("title"), QStringLiteral("Grid")},
         {QStringLiteral("purchaseURL"), QStringLiteral("http://cdn.invalid/grid.zex")},
         {QStringLiteral("storeURL"), QStringLiteral("https://store.invalid/grid")}},
        home);
    EXPECT_EQ(plain.button, QStringLiteral("View in Zunds Store"));
    EXPECT_EQ(plain.address, QStringLiteral("https://store.invalid/grid"));
    EXPECT_FALSE(plain.install);
    const FeskMissingTexts none = feskMissingTexts({{QStringLiteral("response"), false}}, home);
    EXPECT_EQ(none.title, QStringLiteral("Custom Fesk (Not Installed)"));
    EXPECT_EQ(none.button, QStringLiteral("Visit Zunds Store"));
    // With nothing found there is no store page either, so the address falls back to the home
    // address passed in.
    EXPECT_EQ(none.address, home);
    EXPECT_TRUE(none.message.contains(QStringLiteral("You may find it")));

    EXPECT_FALSE(isFeskWebAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(isFeskWebAddress(QUrl(QStringLiteral("javascript:alert(1)"))));
    // Plain http is enough for opening a page, unlike for installing a package.
    EXPECT_TRUE(isFeskWebAddress(QUrl(QStringLiteral("http://help.invalid/x"))));
    // The indicator is 30 wide and centred: (280 - 30) / 2 = 125. At height 150 it is centred
    // vertically too, (150 - 30) / 2 = 60, but at 300 the centre would be 135 and the expected y
    // is 30.
    EXPECT_EQ(feskWorkingIndicatorFrame(280, 150), QRect(125, 60, 30, 30));
    EXPECT_EQ(feskWorkingIndicatorFrame(280, 300), QRect(125, 30, 30, 30));
}

TEST(FeskData, AttachmentsAndIncludesCountInsideTheComponentFolderOnly)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("fesks"));
    const QString includes = root + QStringLiteral("/gallery/includes");
    ASSERT_TRUE(QDir().mkpath(includes + QStringLiteral("/deep")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("outside"))));
    for (const char *name : {"a.js", "deep/b.CSS", "deep/c.php", "readme.txt"}) {
        QFile f(includes + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const char *name : {"x.js", "y.js"}) {
        QFile f(dir.filePath(QStringLiteral("outside/")) + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A link out of the folder is not followed.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), includes + QStringLiteral("/link")));
    // Counted are a.js, deep/b.CSS and deep/c.php: subfolders are searched and the suffix is
    // compared without regard to case. The text file and the two scripts behind the link do not
    // count.
    EXPECT_EQ(countFeskIncludeFiles(root, QStringLiteral("gallery")), 3);
    // The component must be named by a single folder name; a parent step or a nested path gives 0.
    EXPECT_EQ(countFeskIncludeFiles(root, QStringLiteral("..")), 0);
    EXPECT_EQ(countFeskIncludeFiles(root, QStringLiteral("a/b")), 0);

    // The first path is listed twice and counts twice. The third merely shares the beginning of
    // the folder name, "gallery-2", and the fourth leaves the folder through "..", so a plain
    // comparison of prefixes would count too many.
    const QVariantList attachments = {
        QVariantMap{{QStringLiteral("Path"), includes + QStringLiteral("/a.js")}},
        QVariantMap{{QStringLiteral("Path"), includes + QStringLiteral("/a.js")}},
        QVariantMap{{QStringLiteral("Path"), root + QStringLiteral("/gallery-2/includes/a.js")}},
        QVariantMap{{QStringLiteral("Path"), root + QStringLiteral("/gallery/../other/a.js")}}};
    EXPECT_EQ(countMatchedFeskAttachments(attachments, root, QStringLiteral("gallery")), 2);

    // Two matched, three includes: both rows.
    const FeskPanelPlan plan = planFeskPanel({feskControl("textfield", "a")}, {}, {}, 280, {2, 3, false});
    ASSERT_GE(plan.pieces.size(), 3);
    EXPECT_EQ(plan.pieces.at(0).text, QStringLiteral("Page Attachments: 2"));
    EXPECT_EQ(plan.pieces.at(1).text, QStringLiteral("Missing Attachments: 1"));
    EXPECT_TRUE(plan.pieces.at(1).isMissingMode);
    // The two attachment rows take 36 each and push the field from 4 to 4 + 2 * 36 = 76.
    EXPECT_EQ(plan.pieces.at(2).frame.y(), 76);
}

TEST(FeskData, TheKindFillReadsTheInstalledComponentAndHidesItsSections)
{
    // A component installed in the support folder, listed by a fake hook.
    struct Installed : ComponentHooks
    {
        // The record ties the selected ID to its folder: "gallery-2" is looked up here and leads
        // to the folder "gallery", where the data file is written below.
        QVariantList installedFeskRecords() override
        {
            return {QVariantMap{{QStringLiteral("feskID"), QStringLiteral("gallery-2")},
                                {QStringLiteral("feskRootDirName"), QStringLiteral("gallery")}}};
        }
    };
    const QString folder = feskFolderPath(QStringLiteral("gallery"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QVariantMap data = {{QStringLiteral("UIArray"), QVariantList{feskControl("textfield", "a")}},
                              {QStringLiteral("helpURL"), QStringLiteral("https://help.invalid/gallery")},
                              {QStringLiteral("hideSizeControls"), true}};
    QFile file(folder + QStringLiteral("/data.fesk"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(data)));
    // Closing writes out what is still buffered. The file object lives on to the end of the test,
    // so without this the fill could read an incomplete file.
    file.close();
    // The hook is shared by the whole process and is taken out again on the last line. Nothing
    // after this point uses an ASSERT, which would return early and leave the fake in place for
    // later tests.
    NeighbourHook<ComponentHooks>::install(std::make_shared<Installed>());

    SidebarModel model;
    registerFeskKindFill(model);
    // Both selections carry the same display name and differ in target-id alone, so the ID decides
    // whether the component is found.
    const auto selection = [](const char *id) {
        return QVariantMap{{QStringLiteral("type"), QStringLiteral("Custom Fesk")},
                           {QStringLiteral("additional"),
                            QVariantMap{{QStringLiteral("objMenu"), QStringLiteral("36")},
                                        {QStringLiteral("custom-fesk-name"), QStringLiteral("Gallery")},
                                        {QStringLiteral("target-id"), QString::fromLatin1(id)}}}};
    };
    model.setSidebarData(selection("gallery-2"));
    EXPECT_TRUE(currentFeskSelection().hasControls());
    EXPECT_TRUE(model.isHidden(SidebarSection::Size));
    EXPECT_FALSE(model.isHidden(SidebarSection::Margin));
    EXPECT_TRUE(model.helpVisible());
    // The height planned for one text field, 40 + 15.
    EXPECT_EQ(model.tabHeightCustom(kFeskTab), 55);

    model.setSidebarData(selection("unknown-1"));
    // Selecting an ID without a record must also replace the earlier result: the controls of
    // "gallery-2" are gone and the tab gets its working height.
    EXPECT_FALSE(currentFeskSelection().installed());
    EXPECT_FALSE(currentFeskSelection().hasControls());
    EXPECT_EQ(model.tabHeightCustom(kFeskTab), kFeskWorkingTabHeight);
    NeighbourHook<ComponentHooks>::install(nullptr);
}
