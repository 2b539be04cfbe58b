// The form and field panels' values and the option-select editor's list,
// without widgets.
#include "inspector/editorcall.h"
#include "inspector/optioneditor/optionrowsmodel.h"
#include "inspector/optioneditor/optionselectlist.h"
#include "inspector/panels/formsvalues.h"
#include "inspectortestdata.h"

#include <QMimeData>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::json;

namespace {

// Keeps just the titles, in row order, so a test can compare the whole order at once. Values are
// left out, so a test that cares about them compares OptionItem entries instead.
QStringList titlesOf(const OptionSelectList &list)
{
    QStringList titles;
    for (const OptionItem &item : list.items())
        titles << item.optionTitle;
    return titles;
}

// A list of four options ("A".."D") with the scripts it sends recorded.
struct RecordedOptions
{
    OptionSelectList list;
    QStringList scripts;
    RecordedOptions(const char *body = R"({"title":"A","value":"a"}/**,**/{"title":"B","value":"b"}/**,**/)"
                                       R"({"title":"C","value":"c"}/**,**/{"title":"D","value":"d"})")
    {
        // Loading comes before the connection, so scripts starts empty and holds just what the
        // test's own steps send.
        list.setUpSelectEditor(QString::fromUtf8(body));
        // The lambda writes through this, so the struct must stay where it was built. The list is
        // a QObject and can't be copied, which keeps the struct from being copied too.
        QObject::connect(&list, &OptionSelectList::sendScript, &list, [this](const QString &s) { scripts << s; });
    }
};

} // namespace

// The menu order is message, item, page, URL, interaction, and the first one that counts as set
// decides the kind. The text "undefined" counts as not set, while "**no-selection**" counts as set
// but shows an empty value.
TEST(FormPanelValues, SuccessKindIsTheFirstValueSetInMenuOrder)
{
    struct Row
    {
        const char *additional;
        // kind is the chosen menu entry and view the value editor shown for it, with -1 for none.
        // They differ in the last row alone, where the menu falls back to 0 and no view opens.
        int kind, view, height, variant;
        const char *shown; // the value the view shows
    };
    // Third row traced: the item is "undefined" and is passed over, the page "3" comes next and is
    // set, so kind and view are both 2 and the URL behind it is ignored.
    const Row rows[] = {
        // Message wins over a URL; the message view is the tall one.
        {R"({"successMsg":"Thanks &gt; all","successURL":"https://x.test"})", 0, 0, 506, 1, "Thanks > all"},
        // An item not chosen yet still shows the item view, empty.
        {R"({"successItemID":"**no-selection**","successPage":"3"})", 1, 1, 395, 0, ""},
        {R"({"successItemID":"undefined","successPage":"3","successURL":"https://x.test"})", 2, 2, 395, 0, "3"},
        {R"({"successPage":"undefined","successURL":"https://x.test"})", 3, 3, 395, 0, "https://x.test"},
        {R"({"successURL":"undefined","successInteractionID":"int-1"})", 4, 4, 395, 0, "int-1"},
        {R"({"successInteractionID":"**no-selection**"})", 4, 4, 395, 0, ""},
        // Nothing set: the message item, no view.
        {R"({"successURL":"undefined"})", 0, -1, 395, 0, ""},
    };
    for (const Row &row : rows) {
        const FormPanelState s = formPanelState(json(row.additional));
        // The row's JSON is streamed into the checks because the loop runs them all on the same
        // lines; without it a failure would not tell which row broke.
        EXPECT_FALSE(s.custom) << row.additional;
        EXPECT_EQ(s.successKind, row.kind) << row.additional;
        EXPECT_EQ(s.successView, row.view) << row.additional;
        EXPECT_EQ(s.hostedHeight, row.height) << row.additional;
        EXPECT_EQ(s.tabHeightVariant, row.variant) << row.additional;
        EXPECT_TRUE(s.spamShown);
        // The order of this array must match the view numbers, since the view is used as the index
        // below.
        const QString shown[] = {s.successMsg, s.successItemID, s.successPage, s.successURL, s.successInteractionID};
        // The last row expects view -1, which would read before the start of the array.
        if (row.view >= 0) {
            EXPECT_EQ(shown[row.view], QString::fromUtf8(row.shown)) << row.additional;
        }
    }
}

// An action takes priority over the hosted settings. The first input also carries a success
// message and a honeypot flag, to show that neither brings back a success view or the spam
// section.
TEST(FormPanelValues, AnActionMakesTheFormCustomWithoutSpamSection)
{
    const FormPanelState custom = formPanelState(
        json(R"({"action":"https://example.test/post","method":"GET","successMsg":"x","security":{"honeypot":true}})"));
    EXPECT_TRUE(custom.custom);
    EXPECT_EQ(custom.action, QStringLiteral("https://example.test/post"));
    EXPECT_EQ(custom.method, QStringLiteral("GET"));
    EXPECT_EQ(custom.tabHeightVariant, 2);
    EXPECT_FALSE(custom.spamShown);
    // The message "x" is set, yet no view opens, because the success choice belongs to hosted
    // forms.
    EXPECT_EQ(custom.successView, -1);

    // An action of "undefined" counts as no action, so this form is hosted. The same text in the
    // subject gives an empty field, and entities in the messages are decoded for display.
    const FormPanelState hosted = formPanelState(json(R"({"action":"undefined","subject":"undefined",)"
                                                      R"("greetingMsg":"&lt;Hi&quot;","failMsg":"a &gt; b",)"
                                                      R"("security":{"honeypot":true,"token":false,"timer":1}})"));
    EXPECT_FALSE(hosted.custom);
    EXPECT_EQ(hosted.subject, QString());
    EXPECT_EQ(hosted.greeting, QStringLiteral("<Hi\""));
    EXPECT_EQ(hosted.failMsg, QStringLiteral("a > b"));
    EXPECT_TRUE(hosted.honeypot);
    EXPECT_FALSE(hosted.token);
    // The timer is the number 1 where the honeypot is a JSON true; both must read as switched on.
    EXPECT_TRUE(hosted.timer);
}

TEST(FormPanelValues, PostTypeMenuShowsServersByNameOnly)
{
    // The first record carries a password and a host to prove they stay out of the menu, and the
    // second has no id, so nothing could identify it when chosen.
    const QVariantList servers = {
        QVariantMap{{"id", "srv-1"}, {"name", "Office"}, {"password", "hunter2"}, {"host", "smtp.test"}},
        QVariantMap{{"name", "No id"}},
        QVariantMap{{"id", "srv-2"}, {"name", "Shop"}},
    };
    const QList<PostTypeItem> items = postTypeItems(servers);
    QStringList shape;
    for (const PostTypeItem &item : items) {
        // Flattens an item to "identifier=title", or "-" for a separator, so order, ids and titles
        // are checked in one comparison.
        shape << (item.separator ? QStringLiteral("-") : item.identifier + QLatin1Char('=') + item.title);
        EXPECT_FALSE(item.title.contains(QLatin1String("hunter2")));
        EXPECT_FALSE(item.title.contains(QLatin1String("smtp.test")));
    }
    // Three records give two server items, because the one without an id is skipped. Server titles
    // are the name plus " - SMTP".
    EXPECT_EQ(shape, (QStringList{"standard=Standard - Mail()", "-", "srv-1=Office - SMTP", "srv-2=Shop - SMTP", "-",
                                  "add=Add Mail Server"}));
    // No servers: no second separator.
    EXPECT_EQ(postTypeItems({}).size(), 3);

    // Filling: the edit button edits servers only, never "standard".
    const PostTypeShown server = postTypeShown(items, QStringLiteral("srv-2"));
    // Separators take up an index: standard is 0, the separator 1, srv-1 2 and srv-2 3.
    EXPECT_EQ(server.index, 3);
    EXPECT_TRUE(server.editShown);
    EXPECT_EQ(server.editValue, QStringLiteral("srv-2"));
    const PostTypeShown standard = postTypeShown(items, QStringLiteral("standard"));
    EXPECT_EQ(standard.index, 0);
    EXPECT_FALSE(standard.editShown);
    // A deleted server shows the standard item with the button hidden.
    const PostTypeShown deleted = postTypeShown(items, QStringLiteral("srv-9"));
    EXPECT_EQ(deleted.index, 0);
    EXPECT_FALSE(deleted.editShown);

    // A rebuilt list keeps the chosen server while it exists.
    const QList<PostTypeItem> fewer = postTypeItems({servers.at(2)});
    // With srv-1 gone the same server moves from index 3 to 2, so the index has to be looked up
    // again by identifier after a rebuild and can't be carried over.
    EXPECT_EQ(postTypeIndex(fewer, QStringLiteral("srv-2")), 2);
    EXPECT_EQ(postTypeIndex(fewer, QStringLiteral("srv-1")), 0);
}

// A choice yields either a call to send or, for "add", a request to open the server dialogue with
// a click to send alongside it. Standard and server choices differ in whether the edit button
// shows.
TEST(FormPanelValues, PostTypeChoicesAndSecurityCall)
{
    const PostTypeChoice add = postTypeChoice(QStringLiteral("add"));
    EXPECT_FALSE(add.call.has_value());
    EXPECT_TRUE(add.addServer);
    // Stops the test here if the optional is empty, since reading through an empty one on the next
    // line is undefined behaviour.
    ASSERT_TRUE(add.reclick.has_value());
    EXPECT_EQ(add.reclick->script(), QStringLiteral("blockClickSelection = true;TIO.first().click();"));

    const PostTypeChoice standard = postTypeChoice(QStringLiteral("standard"));
    ASSERT_TRUE(standard.call.has_value());
    EXPECT_EQ(standard.call->script(), QStringLiteral("setFormPostType(\"standard\");"));
    EXPECT_FALSE(standard.editShown);
    const PostTypeChoice server = postTypeChoice(QStringLiteral("srv-1"));
    EXPECT_TRUE(server.editShown);
    EXPECT_EQ(server.editValue, QStringLiteral("srv-1"));

    // Flags are written as 1 or 0, so true, false, true becomes 1,0,1. The comparison is exact:
    // this call ends without a semicolon, unlike setFormPostType.
    EXPECT_EQ(formSecurityCall(true, false, true).script(), QStringLiteral("setFormSecurity(1,0,1)"));
    EXPECT_EQ(formSecurityCall(false, false, false).script(), QStringLiteral("setFormSecurity(0,0,0)"));
}

// The type picks the visible groups, and the required flag mostly changes heights. An optional
// field has its required group at y 5 with height 27; a required one has it at y 0 with height
// 120.
TEST(FieldPanelValues, InputTypeDecidesGroupsAndHeights)
{
    struct Row
    {
        const char *additional;
        // typeIndex is the pop-up entry, or -1 to leave it alone. custom is an explicit tab height
        // and is non-zero in the file rows alone.
        int typeIndex, variant, custom, requiredY, requiredHeight;
        bool maxChar, placeholder, file, enabled, emailMessage;
    };
    // Requiring a field moves the variant from 1 to 2 for standard and from 0 to 3 for date. For a
    // file it also raises the custom height from 315 to 403, and the string "true" works like the
    // JSON true. E-mail stays at variant 4 and height 216 either way.
    const Row rows[] = {
        {R"({"type":"standard"})", 0, 1, 0, 5, 27, true, true, false, true, false},
        {R"({"type":"standard","required":true})", 0, 2, 0, 0, 120, true, true, false, true, false},
        {R"({"type":"date"})", 4, 0, 0, 5, 27, false, true, false, true, false},
        {R"({"type":"date","required":true})", 4, 3, 0, 0, 120, false, true, false, true, false},
        {R"({"type":"file"})", 6, 1, 315, 5, 27, false, false, true, true, false},
        {R"({"type":"file","required":"true"})", 6, 2, 403, 0, 120, false, false, true, true, false},
        // E-mail shows its message group whether required or not.
        {R"({"type":"email"})", 1, 4, 0, 0, 216, true, true, false, true, true},
        {R"({"type":"email","required":true})", 1, 4, 0, 0, 216, true, true, false, true, true},
        {R"({"type":"hidden"})", 7, 1, 0, 5, 27, true, true, false, false, false},
        // A type no item carries leaves the pop-up as it was.
        {R"({"type":"colour"})", -1, 1, 0, 5, 27, true, true, false, true, false},
    };
    for (const Row &row : rows) {
        const FieldPanelState s = fieldPanelState(json(row.additional));
        EXPECT_EQ(s.typeIndex, row.typeIndex) << row.additional;
        EXPECT_EQ(s.tabHeightVariant, row.variant) << row.additional;
        EXPECT_EQ(s.tabHeightCustom, row.custom) << row.additional;
        EXPECT_EQ(s.requiredY, row.requiredY) << row.additional;
        EXPECT_EQ(s.requiredHeight, row.requiredHeight) << row.additional;
        EXPECT_EQ(s.maxCharShown, row.maxChar) << row.additional;
        EXPECT_EQ(s.placeholderShown, row.placeholder) << row.additional;
        EXPECT_EQ(s.fileShown, row.file) << row.additional;
        // Hidden is the one type in the table whose inputs are disabled, although its groups are
        // shown as for standard.
        EXPECT_EQ(s.inputsEnabled, row.enabled) << row.additional;
        EXPECT_EQ(s.emailMessageShown, row.emailMessage) << row.additional;
    }
}

// The upload limits sit in a nested object, and the text "undefined" gives an empty field there
// just as it does at the top level.
TEST(FieldPanelValues, FileUploadDataAndBlankValues)
{
    const FieldPanelState s = fieldPanelState(json(R"({"type":"file","placeholder":"undefined","maxChar":"",)"
                                                   R"("fileUploadData":{"files":1,"multiple":true,"fileSize":"5",)"
                                                   R"("multiFileSize":"undefined"}})"));
    EXPECT_EQ(s.placeholder, QString());
    EXPECT_EQ(s.filesIndex, 1);
    EXPECT_TRUE(s.multiple);
    EXPECT_EQ(s.fileSize, QStringLiteral("5"));
    EXPECT_EQ(s.multiFileSize, QString());
    // An index outside the menu leaves the pop-up.
    EXPECT_EQ(fieldPanelState(json(R"({"type":"file","fileUploadData":{"files":40}})")).filesIndex, -1);
}

// Splitting never drops a part: one that isn't JSON becomes the default item "Title" with value
// "0", so rows keep the same numbers as the parts. A missing value alone also falls back to "0".
TEST(OptionSelectList, CanvasDataGivesAnItemPerPart)
{
    const QList<OptionItem> items = OptionSelectList::parseCanvasData(
        QStringLiteral(R"({"title":"One","value":"1"}/**,**/not json/**,**/{"title":"Two"})"));
    // Must pass before the at() calls below, which need a valid index.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0), (OptionItem{"One", "1"}));
    EXPECT_EQ(items.at(1), (OptionItem{"Title", "0"}));
    EXPECT_EQ(items.at(2), (OptionItem{"Two", "0"}));
    EXPECT_EQ(OptionSelectList::parseCanvasData(QString()), (QList<OptionItem>{{"Title", "0"}}));
}

TEST(OptionSelectList, AddAfterSelectionAndUndoReachTheCanvas)
{
    RecordedOptions o(R"({"title":"A","value":"a"}/**,**/{"title":"B","value":"b"}/**,**/{"title":"C","value":"c"})");
    o.list.setSelectedRow(1);
    // The new option goes below the selected row 1, so the call returns 2, and the selection
    // follows to that row.
    EXPECT_EQ(o.list.triggerAddSelectItem(), 2);
    EXPECT_EQ(titlesOf(o.list), (QStringList{"A", "B", "New Option", "C"}));
    EXPECT_EQ(o.list.selectedRow(), 2);
    EXPECT_EQ(o.scripts, QStringList{"addSelectOptionItem(\"2\");"});

    // Undo and redo send their own scripts, so the canvas keeps step with the list. The scripts
    // pile up in the recorder, which is why last() is checked from here on.
    o.list.undoStack()->undo();
    EXPECT_EQ(titlesOf(o.list), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(o.scripts.last(), QStringLiteral("removeSelectOptionItem(\"2\");"));
    o.list.undoStack()->redo();
    EXPECT_EQ(o.scripts.last(), QStringLiteral("addSelectOptionItem(\"2\");"));

    // With no selection the new option goes first.
    o.list.setSelectedRow(-1);
    EXPECT_EQ(o.list.triggerAddSelectItem(), 0);
}

TEST(OptionSelectList, UndoingARemovalBringsBackTitleAndValue)
{
    RecordedOptions o;
    o.list.setSelectedRow(2);
    ASSERT_TRUE(o.list.triggerRemoveSelectItem());
    EXPECT_EQ(titlesOf(o.list), (QStringList{"A", "B", "D"}));
    EXPECT_EQ(o.scripts, QStringList{"removeSelectOptionItem(\"2\");"});
    // Cleared so that the comparison below covers the undo alone and not the earlier removal.
    o.scripts.clear();
    o.list.undoStack()->undo();
    EXPECT_EQ(o.list.items().at(2), (OptionItem{"C", "c"}));
    // The add script carries just an index, so an update has to follow it to restore the title and
    // value. In the other order, index 2 would still mean "D".
    EXPECT_EQ(o.scripts, (QStringList{"addSelectOptionItem(\"2\");", "updateSelectOptionItem(\"2\",\"C\",\"c\");"}));

    // No selection, or a single option left: nothing happens, nothing is sent.
    o.scripts.clear();
    o.list.setSelectedRow(-1);
    EXPECT_FALSE(o.list.triggerRemoveSelectItem());
    RecordedOptions single(R"({"title":"Only","value":"1"})");
    single.list.setSelectedRow(0);
    EXPECT_FALSE(single.list.triggerRemoveSelectItem());
    EXPECT_TRUE(o.scripts.isEmpty());
    EXPECT_TRUE(single.scripts.isEmpty());
}

TEST(OptionSelectList, DraggingMovesBetweenRowsAndUndoes)
{
    RecordedOptions o;
    // Row 0 dropped above row 3 lands at index 2.
    ASSERT_TRUE(o.list.dropRow(0, 3));
    // The target is a gap counted before the row is taken out. Removing row 0 shifts the rest up
    // by one, so gap 3 becomes index 2, which is also the number sent in the script.
    EXPECT_EQ(titlesOf(o.list), (QStringList{"B", "C", "A", "D"}));
    EXPECT_EQ(o.scripts, QStringList{"moveSelectOptionItem(\"0\",\"2\");"});
    o.list.undoStack()->undo();
    EXPECT_EQ(titlesOf(o.list), (QStringList{"A", "B", "C", "D"}));
    // Undo is sent as the opposite move, from index 2 back to 0.
    EXPECT_EQ(o.scripts.last(), QStringLiteral("moveSelectOptionItem(\"2\",\"0\");"));
    o.list.undoStack()->redo();
    EXPECT_EQ(titlesOf(o.list), (QStringList{"B", "C", "A", "D"}));
    // Dropping a row next to itself moves nothing.
    EXPECT_FALSE(o.list.dropRow(1, 1));
    // Gap 2 is the lower edge of row 1: once the row is out it becomes index 1 again, the same as
    // gap 1.
    EXPECT_FALSE(o.list.dropRow(1, 2));
    // Upwards and to the end.
    ASSERT_TRUE(o.list.dropRow(3, 0));
    // Gap 4 equals the row count and means the end. Moving row 3 to gap 0 gives D, B, C, A, and
    // this move puts D last again.
    ASSERT_TRUE(o.list.dropRow(0, 4));
    EXPECT_EQ(titlesOf(o.list), (QStringList{"B", "C", "A", "D"}));
}

TEST(OptionSelectList, RowsDragAsPrivateJsonAndNeverDropOntoARow)
{
    RecordedOptions o;
    OptionRowsModel model(o.list);
    // In Qt the caller of mimeData() owns the result, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(1, 0)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), QStringList{OptionRowsModel::rowMimeType()});
    EXPECT_FALSE(data->hasText());
    EXPECT_EQ(OptionRowsModel::draggedRow(data.get()), 1);
    // A valid parent index means the pointer is on a row, which is refused. An invalid parent with
    // a row number, as in the next check, means a gap between rows.
    EXPECT_FALSE(model.canDropMimeData(data.get(), Qt::CopyAction, -1, -1, model.index(3, 0)));
    EXPECT_TRUE(model.canDropMimeData(data.get(), Qt::CopyAction, 3, 0, QModelIndex()));
    model.dropMimeData(data.get(), Qt::CopyAction, 4, 0, QModelIndex());
    // Row 1 dropped at gap 4 lands last, which shows that the model changes the list it was built
    // on.
    EXPECT_EQ(titlesOf(o.list), (QStringList{"A", "C", "D", "B"}));

    // Text from elsewhere, or a body naming no row, is refused.
    QMimeData foreign;
    foreign.setText(QStringLiteral("1"));
    // The text "1" would pass as a row number, so the refusal rests on the format and not on the
    // content.
    EXPECT_FALSE(model.canDropMimeData(&foreign, Qt::CopyAction, 0, 0, QModelIndex()));
    QMimeData bad;
    // Here the format is right but the row is the string "x", so the body has to be checked as
    // well.
    bad.setData(OptionRowsModel::rowMimeType(), "{\"rows\":[\"x\"]}");
    EXPECT_FALSE(model.canDropMimeData(&bad, Qt::CopyAction, 0, 0, QModelIndex()));
}

TEST(OptionSelectList, EditsSendCleanLiteralsAndHistoryKeepsTwentySteps)
{
    RecordedOptions o;
    ASSERT_TRUE(o.list.updateItem(1, QStringLiteral("Bob's\tpick"), QStringLiteral("x\ny\\")));
    EXPECT_EQ(o.list.items().at(1), (OptionItem{"Bob's\tpick", "x\ny\\"}));
    // The list keeps the text as typed, but the script needs a one-line literal: the tab and the
    // line break become spaces, the backslash is doubled, and the single quote stays because the
    // literal uses double quotes.
    EXPECT_EQ(o.scripts, QStringList{"updateSelectOptionItem(\"1\",\"Bob's pick\",\"x y\\\\\");"});
    EXPECT_EQ(o.list.undoStack()->count(), 0); // edits are not undoable
    EXPECT_FALSE(o.list.updateItem(9, QStringLiteral("x"), QStringLiteral("y")));

    // Moving the first of four rows to the end is a real move each time, so 25 steps are pushed
    // and the count of 20 below comes from the limit.
    for (int i = 0; i < 25; ++i)
        o.list.dropRow(0, 4);
    EXPECT_EQ(o.list.undoStack()->count(), 20);
    o.list.setUpSelectEditor(QStringLiteral(R"({"title":"Z","value":"z"})"));
    // Loading new data empties the history, since old steps name rows of the list that was
    // replaced.
    EXPECT_EQ(o.list.undoStack()->count(), 0);
}
