// The form, field and option-select panels on the real window, engine and
// editor page: a click shows the element's panel, a control changes the
// element with one change and one undo step, and the file keeps it; the
// option-select editor's adds, moves, removes and undo reach the canvas.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "canvas/undo/canvasundo.h"
#include "inspectorsite.h"
#include "controls/appicons.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/optioneditor/optionselectlist.h"
#include "inspector/optioneditor/ui/optionselecteditor.h"
#include "inspector/panels/formsvalues.h"
#include "inspector/panels/ui/formspanels.h"
#include "inspector/ui/sidebar.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/scriptliteral.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Drives the form, field, checkbox, radio and option-select panels on a real window and checks the
// result in the page itself. The site written here holds one element for each panel; FormsRoad
// opens it, select() brings up an element's panel and shown() finds that panel. Controls are
// worked through the signals a user would cause, then a script asks the page what became of the
// element. Edits travel by message, so their results are awaited, and window.__edits and
// window.__changes show that an action counted once. Where the saved file matters, savedMarkup()
// writes the project and reads it back.
QString writeFormSite(const QTemporaryDir &dir)
{
    return writeInspectorSite(
        dir, QStringLiteral("forms.zund"), QStringLiteral("FORMFIX1"),
        QStringLiteral("<form id=\"contact\" data-success-msg=\"Thanks\">"
                       "<input id=\"name\" class=\"form-control\" type=\"text\">"
                       "<textarea id=\"msg\" class=\"form-control\" rows=\"4\"></textarea>"
                       "<div class=\"form-check\"><input id=\"agree\" class=\"form-check-input\" type=\"checkbox\">"
                       "<label class=\"form-check-label\" for=\"agree\">Agree</label></div>"
                       "<div class=\"form-check\"><input id=\"pick\" class=\"form-check-input\" type=\"radio\""
                       " name=\"g\" value=\"1\"><label class=\"form-check-label\" for=\"pick\">One</label></div>"
                       "<select id=\"size\" class=\"form-select\"><option value=\"s\">Small</option>"
                       "<option value=\"m\">Medium</option><option value=\"l\">Large</option></select></form>"));
}

// Each test gets its own folder, project and window, so the page's counters and the undo history
// do not carry over. The prompter and the folder are declared before the window and outlive it.
class FormsRoad : public ::testing::Test
{
public:
    void SetUp() override
    {
        path = writeFormSite(dir);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // Runs the script and waits for its result; count() and pageTrue() do the same for numbers and
    // truth values.
    QString js(const QString &script) { return evaluateNow(canvas(), script).toString(); }
    int count(const char *script) { return evaluateNow(canvas(), QString::fromLatin1(script)).toInt(); }
    bool pageTrue(const QString &script) { return evaluateNow(canvas(), script).toBool(); }
    // Selects by script rather than by a click and waits until the sidebar's title contains the
    // given text. False means the title never came, so the panel must not be used.
    bool select(const char *id, const char *title)
    {
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''").arg(QLatin1String(id)));
        return waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String(title)); });
    }
    // Finds the first widget of a type that is not hidden within the sidebar. Panels of other
    // kinds may exist while hidden, so a plain findChild could return the wrong one; the window
    // test leaves out popups with a window of their own. Null when nothing fits.
    template <typename T>
    T *shown(const char *name = nullptr)
    {
        for (T *w : bar->findChildren<T *>(name ? QString::fromLatin1(name) : QString()))
            if (w->isVisibleTo(bar) && w->window() == &window)
                return w;
        return nullptr;
    }
    // Saves, reads the project file again and undoes the script escaping of its markup, so checks
    // can search for plain HTML. An empty string stands for a failed save or read and makes the
    // callers' contains() checks fail.
    QString savedMarkup()
    {
        if (!saveAndWait(ProjectFiles::of(window.document())))
            return QString();
        ProjectState saved;
        if (!readTestProject(path, saved))
            return QString();
        return unescapeScriptLiteral(saved.zundData);
    }
    // Joins the page's options in their order as title=value, for example
    // "Small=s,Medium=m,Large=l". One comparison thus covers titles, values, order and count.
    QString optionTitles()
    {
        return js(QStringLiteral("Array.from(document.querySelectorAll('#size option'))"
                                 ".map(function(o){ return o.textContent + '=' + o.value; }).join(',')"));
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(FormsRoad, AFormSwitchedToCustomTakesItsActionAndIsSaved)
{
    ASSERT_TRUE(select("contact", "Form"));
    FormPanel *panel = shown<FormPanel>();
    ASSERT_NE(panel, nullptr);
    auto *type = panel->findChild<QComboBox *>(QStringLiteral("formTypeBtn"));
    // Index 0 is the form's starting type; its success message and spam section show only as long
    // as the form is not custom.
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("successMsgField"))->text(), QStringLiteral("Thanks"));
    EXPECT_TRUE(panel->findChild<QWidget *>(QStringLiteral("formSuccessMsgControls"))->isVisibleTo(panel));
    EXPECT_FALSE(bar->model().isHidden(SidebarSection::FormSpam));

    // Emitting activated stands in for the user's choice. Entry 1 is the custom type, which gives
    // the form an action attribute.
    Q_EMIT type->activated(1);
    ASSERT_TRUE(waitUntil([&] { return pageTrue(QStringLiteral("document.getElementById('contact').hasAttribute('action')")); }));
    EXPECT_EQ(count("window.__edits"), 1);
    auto *action = panel->findChild<QLineEdit *>(QStringLiteral("formActionField"));
    // The field appears only after the page has reported the changed form, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return action->isVisibleTo(panel); }));
    EXPECT_TRUE(bar->model().isHidden(SidebarSection::FormSpam));
    action->setText(QStringLiteral("https://example.test/send"));
    // setText emits textChanged but not textEdited, the signal of a typing user, so it is sent by
    // hand.
    Q_EMIT action->textEdited(action->text());
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('contact').getAttribute('action')")) ==
               QLatin1String("https://example.test/send");
    }));
    auto *method = panel->findChild<QComboBox *>(QStringLiteral("formMethodBtn"));
    Q_EMIT method->activated(1);
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("document.getElementById('contact').getAttribute('method')")) == QLatin1String("get"); }));
    // The edits must mark the document as changed before savedMarkup() saves it.
    EXPECT_FALSE(window.document().changesSaved());

    const QString saved = savedMarkup();
    EXPECT_TRUE(saved.contains(QLatin1String("action=\"https://example.test/send\""))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QLatin1String("method=\"get\"")));

    CanvasUndo *undo = canvasActions(window.document()).undo;
    ASSERT_TRUE(undo->undoManager()->canUndo());
}

// Runs a table of control actions against one page. The rows are not independent: each works on
// what the earlier ones left, so their order matters.
TEST_F(FormsRoad, FormSettersRoundTripThroughThePage)
{
    // One step: the element to select and the title it must bring up, the action on its panel, and
    // a script that is true once the page has taken the change.
    struct Row
    {
        const char *id, *title;
        std::function<void(FormsRoad &)> act;
        const char *check;
    };
    const Row rows[] = {
        {"contact", "Form",
         [](FormsRoad &t) { Q_EMIT t.shown<FormPanel>()->findChild<QComboBox *>(QStringLiteral("formSuccessBtn"))->activated(3); },
         "(function(){ var f = document.getElementById('contact');"
         " return f.getAttribute('data-success-url') === 'https://' && !f.hasAttribute('data-success-msg'); })()"},
        {"contact", "Form",
         [](FormsRoad &t) {
             // The spam controls sit in a section of their own, not inside the FormPanel, so they
             // are searched from the whole sidebar.
             auto *spam = t.bar->findChild<FormSpamPanel *>();
             ASSERT_NE(spam, nullptr);
             spam->findChild<QCheckBox *>(QStringLiteral("honeypotCheck"))->click();
         },
         "document.getElementById('contact').getAttribute('data-security-honeypot') === 'true'"},
        {"name", "Field",
         [](FormsRoad &t) {
             auto *type = t.shown<FieldPanel>()->findChild<QComboBox *>(QStringLiteral("inputTypeBtn"));
             ASSERT_EQ(type->currentIndex(), 0);
             // Entry 6 is the file type. The next row depends on it, as the upload controls show
             // only for a file field.
             Q_EMIT type->activated(6);
         },
         "document.getElementById('name').getAttribute('type') === 'file'"},
        {"name", "Field",
         [](FormsRoad &t) {
             auto *panel = t.shown<FieldPanel>();
             // An ASSERT inside the lambda leaves only the lambda; the row's own check below then
             // fails as well.
             ASSERT_TRUE(panel->findChild<QWidget *>(QStringLiteral("fileUploadControls"))->isVisibleTo(panel));
             Q_EMIT panel->findChild<QComboBox *>(QStringLiteral("inputFileTypeBtn"))->activated(1);
         },
         "document.getElementById('name').getAttribute('accept') === 'image/*'"},
        {"name", "Field",
         [](FormsRoad &t) { t.shown<FieldPanel>()->findChild<QCheckBox *>(QStringLiteral("inputRequiredCheck"))->click(); },
         "document.getElementById('name').hasAttribute('required')"},
        {"msg", "Text Area",
         [](FormsRoad &t) { t.shown<TextAreaPanel>()->findChild<QCheckBox *>(QStringLiteral("textAreaRequiredCheck"))->click(); },
         "document.getElementById('msg').hasAttribute('required')"},
        {"agree", "Checkbox",
         [](FormsRoad &t) {
             auto *style = t.shown<CheckboxPanel>()->findChild<QComboBox *>(QStringLiteral("checkBoxStylePop"));
             // The entry has an icon exactly when the application has that picture.
             EXPECT_EQ(style->itemIcon(1).isNull(), !hasAppIcon(QStringLiteral("toggle-on")));
             Q_EMIT style->activated(1);
         },
         "document.getElementById('agree').parentNode.classList.contains('form-switch')"},
        {"agree", "Checkbox",
         [](FormsRoad &t) { t.shown<CheckboxPanel>()->findChild<QCheckBox *>(QStringLiteral("checkBoxActiveCheck"))->click(); },
         "document.getElementById('agree').hasAttribute('checked')"},
        {"pick", "Radio",
         [](FormsRoad &t) {
             auto *panel = t.shown<RadioPanel>();
             EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("radioLabelField"))->text(), QStringLiteral("One"));
             panel->findChild<appSegmentedControl *>(QStringLiteral("radioLayoutSeg"))->clickSegment(1);
         },
         "document.getElementById('pick').parentNode.classList.contains('form-check-inline')"},
        {"pick", "Radio",
         [](FormsRoad &t) {
             auto *label = t.shown<RadioPanel>()->findChild<QLineEdit *>(QStringLiteral("radioLabelField"));
             // The label contains markup on purpose: it must arrive as literal text, and the check
             // also makes sure that no b element was created.
             label->setText(QStringLiteral("First <b>choice</b>"));
             Q_EMIT label->textEdited(label->text());
         },
         "document.querySelector('label[for=pick]').textContent === 'First <b>choice</b>' &&"
         " !document.querySelector('label[for=pick] b')"},
    };
    // Each row may add exactly one edit. After the third row, for example, the page must count 3,
    // and after the tenth and last 10.
    int steps = 0;
    for (const Row &row : rows) {
        // The element is selected again even when the row before used it, so the panel is filled
        // from the page's current state.
        ASSERT_TRUE(select(row.id, row.title)) << row.id;
        row.act(*this);
        ASSERT_TRUE(waitUntil([&] { return pageTrue(QString::fromLatin1(row.check)); })) << row.check;
        ++steps;
        // Compared after the wait, and for equality: a control that sent its change twice would
        // show here at the row that caused it.
        EXPECT_EQ(count("window.__edits"), steps) << row.check;
    }
    EXPECT_EQ(count("window.__changes"), steps);
}

// Sends every entry of the type list through the page. This ties the panel's list to the types the
// page accepts: an entry added on one side only fails with its name.
TEST_F(FormsRoad, EveryInputTypeThePanelSendsIsOneThePageKeeps)
{
    ASSERT_TRUE(select("name", "Field"));
    for (int i = 0; i < inputTypeItems().size(); ++i) {
        const QString type = inputTypeItems().at(i).type;
        auto *box = shown<FieldPanel>()->findChild<QComboBox *>(QStringLiteral("inputTypeBtn"));
        // The signal alone does not move the box to entry i, so when it shows that entry later,
        // the page's answer has put it there.
        Q_EMIT box->activated(i);
        // "standard" is the panel's word for a plain field; in the page it becomes type="text",
        // while the other entries are written as they stand.
        const QString expected = type == QLatin1String("standard") ? QStringLiteral("text") : type;
        ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("document.getElementById('name').getAttribute('type')")) == expected; }))
            << type.toStdString();
        // The panel shows the type back after the page reports it.
        ASSERT_TRUE(waitUntil([&] { return box->currentIndex() == i; })) << type.toStdString();
    }
}

// Follows one option list through add, edit, move, remove and two undos. After each step the
// page's own options are compared, so list and canvas must agree all the way.
TEST_F(FormsRoad, OptionEditorAddsMovesRemovesAndUndoesOnTheCanvas)
{
    ASSERT_TRUE(select("size", "Option Select"));
    auto *panel = shown<OptionSelectPanel>();
    ASSERT_NE(panel, nullptr);
    auto *edit = panel->findChild<QPushButton *>(QStringLiteral("editOptSelectBtn"));
    ASSERT_TRUE(edit->isEnabled());
    edit->click();
    // The editor is searched from the main window, since it is not part of the sidebar's panel.
    optionSelectDropdownEditor *editor = window.findChild<optionSelectDropdownEditor *>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    OptionSelectList &list = editor->list();
    // The options come from the page, so the list fills only some time after the editor opens.
    ASSERT_TRUE(waitUntil([&] { return list.items().size() == 3; }));
    EXPECT_EQ(list.items().at(1), (OptionItem{"Medium", "m"}));

    // A new option goes in below the selected row: with row 0 selected it lands at row 1, between
    // Small and Medium, with the value 0.
    list.setSelectedRow(0);
    editor->triggerAddSelectItem();
    ASSERT_TRUE(waitUntil([&] { return optionTitles() == QLatin1String("Small=s,New Option=0,Medium=m,Large=l"); }))
        << optionTitles().toStdString();
    ASSERT_TRUE(editor->showEditSelectOptionPopover(1));
    // The apostrophe checks that a title reaches the page whole, although the same character can
    // end a string in a script.
    editor->titleField()->setText(QStringLiteral("It's XL"));
    Q_EMIT editor->titleField()->textEdited(editor->titleField()->text());
    editor->valueField()->setText(QStringLiteral("xl"));
    Q_EMIT editor->valueField()->textEdited(editor->valueField()->text());
    ASSERT_TRUE(waitUntil([&] { return optionTitles() == QLatin1String("Small=s,It's XL=xl,Medium=m,Large=l"); }))
        << optionTitles().toStdString();

    // The target counts the places between rows before the move. With four rows, 4 is the place
    // after the last one, so Small goes from row 0 to the end.
    ASSERT_TRUE(list.dropRow(0, 4));
    ASSERT_TRUE(waitUntil([&] { return optionTitles() == QLatin1String("It's XL=xl,Medium=m,Large=l,Small=s"); }))
        << optionTitles().toStdString();
    // After the move, row 2 is Large: It's XL is 0, Medium 1 and Small 3.
    list.setSelectedRow(2);
    editor->triggerRemoveSelectItem();
    ASSERT_TRUE(waitUntil([&] { return optionTitles() == QLatin1String("It's XL=xl,Medium=m,Small=s"); }));

    // Undo brings the removed option back with its title and value, then the order.
    list.undoStack()->undo();
    ASSERT_TRUE(waitUntil([&] { return optionTitles() == QLatin1String("It's XL=xl,Medium=m,Large=l,Small=s"); }))
        << optionTitles().toStdString();
    // The second undo takes back the move, not the edit of the title: Small returns to the front
    // and the new option keeps its name and value.
    list.undoStack()->undo();
    ASSERT_TRUE(waitUntil([&] { return optionTitles() == QLatin1String("Small=s,It's XL=xl,Medium=m,Large=l"); }))
        << optionTitles().toStdString();
    EXPECT_FALSE(window.document().changesSaved());

    const QString saved = savedMarkup();
    // The pattern allows further attributes in the option tag, because only the value and the
    // title are fixed here.
    EXPECT_TRUE(saved.contains(QRegularExpression(QStringLiteral("<option[^>]*value=\"xl\"[^>]*>It's XL</option>"))))
        << saved.toStdString();

    // Closing the window clears its history.
    editor->close();
    // With the history empty, no later undo can act on a list whose editor is closed.
    EXPECT_EQ(list.undoStack()->count(), 0);
}
