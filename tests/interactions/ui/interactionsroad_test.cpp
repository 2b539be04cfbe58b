// The interactions road as a user walks it: interactions made in the
// Interaction Manager with real keys and clicks, bound to elements of the
// real canvas through the inspector and to the page through its settings,
// saved and read back with zund-dump, exported twice with zund-export
// (byte-identical), served from 127.0.0.1 and run in the engine.
#include "../../assets/ui/assetwindowsupport.h"
#include "../../code/ui/codepagetestsupport.h"
#include "../../document/ui/zunddump.h"
#include "../../inspector/ui/inspectorsite.h"

#include "app/menu/ui/mainmenu.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wireinteractions.h"
#include "app/ui/wiresite.h"
#include "assets/assethooks.h"
#include "interactions/builder/ui/interactionbuilderwindow.h"
#include "interactions/builder/ui/interactionrulecell.h"
#include "interactions/interactioncatalogue.h"
#include "interactions/interactionexchange.h"
#include "interactions/interactionrecords.h"
#include "inspector/panels/ui/formspanels.h"
#include "interactions/panels/interactionpanels.h"
#include "interactions/panels/ui/interactionpanelwidgets.h"
#include "model/archive/keyedarchive.h"
#include "model/text/jsliteral.h"
#include "model/project/projectstate.h"
#include "pages/ui/pagesettingssheet.h"
#include "platform/preferences.h"
#include "site/settings/ui/siteoptions.h"
#include "support/comboinput.h"
#include "support/dropinput.h"
#include "support/exporttool.h"
#include "support/popupmenus.h"
#include "support/siteserver.h"
#include "support/wheelnotch.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

const QString kTextTyped = QStringLiteral("It's \"x\" \\") + QChar(0x2028);

// Types text as key presses, a character beyond ASCII as a key with that text.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The char overload of keyClick takes a single byte, which U+2028 (8232) does not fit.
        // Such a character is sent as an unknown key whose event text is the character itself, and
        // a line edit inserts that text.
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The fixture holds a one-page project in a temporary folder, opened in a real main window with
// its inspector. Google Test builds a new fixture object for each test, so a test starts without
// interactions and its first one gets index 0. Edits live in the window's project state until a
// test saves; the dump and export tools read the file at path, so they see nothing newer than the
// last save.
struct InteractionsRoad : ::testing::Test
{
    // The order matters: preferences and scripted panels are in place before the window exists,
    // and the project file is written before it is opened. Google Test calls SetUp after
    // construction, so the virtual content() already resolves to a derived fixture's page. The
    // fatal check at the end keeps the test body from running with a null inspector.
    void SetUp() override
    {
        // The sections the road uses are open.
        Preferences prefs;
        // The keys end in "Hide", yet true is the value that stands for an open section here. The
        // tests wait for these sections to become visible, and a closed one would let those waits
        // run out.
        for (const char *key : {"customInteractionsHide", "SidebarAnimationHide", "SidebarScrollFXHide", "SidebarInteractionHide"})
            prefs.setBool(QString::fromLatin1(key), true);
        FilePanels::install(panels);
        ProjectState state;
        state.projectID = QStringLiteral("intrRoad");
        // The page content is wrapped in the page, section and container elements, so that what
        // content() returns sits inside an ordinary section of the canvas.
        state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                        "<div class=\"container\">%1</div></section></div>")
                             .arg(content());
        path = writeInspectorProject(dir, QStringLiteral("road.zund"), state);
        bar = openInspectorWindow(window, prompter, path);
        ASSERT_NE(bar, nullptr);
    }
    // The installed panels are global and would outlive the fixture, answering the dialogs of a
    // later test. Google Test runs TearDown even after a fatal failure in SetUp, so they are taken
    // out in that case too.
    void TearDown() override { FilePanels::install(nullptr); }
    virtual QString content() const
    {
        // The ids are the handles of the tests: "go" is clicked, "out" and "late" have their texts
        // replaced, "box" is animated and "buy" becomes the shop link. The 2400 pixel block makes
        // the page tall enough to scroll well past 150 pixels and keeps "scrolled" far below the
        // start.
        return QStringLiteral("<p id=\"go\">Go</p><p id=\"out\">before</p><p id=\"late\">waiting</p><div id=\"box\">Box</div>"
                              "<a id=\"buy\" class=\"btn btn-primary\" href=\"#\">Buy</a>"
                              "<div style=\"height:2400px\">tall</div><p id=\"scrolled\">end</p>");
    }

    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // String() turns an absent attribute into the text "null", which is what the tests compare
    // with when an attribute must not be there; an attribute that is present but empty gives an
    // empty string instead. The id and name go into the script unescaped, so pass plain words, and
    // the element has to exist because the script calls a method on it.
    QString attribute(const QString &id, const QString &name)
    {
        return evaluateNow(canvas(), QStringLiteral("String(document.getElementById('%1').getAttribute('%2'))").arg(id, name))
            .toString();
    }

    // Opens the manager through its menu command, as a user would. The command is a toggle, so
    // call this only while the manager is hidden; with the manager showing it would close it. The
    // result is null when there is no menu or no such command.
    interactionBuilder *openBuilder()
    {
        QAction *item = MainMenu::current() ? MainMenu::current()->actionForCommand(QStringLiteral("openInteractionManager"))
                                            : nullptr;
        if (!item)
            return nullptr;
        item->trigger();
        interactionBuilder *builder = interactionBuilderWindow(window);
        if (builder) {
            // The manager has to be the active window before keys are sent to it, since shortcuts
            // and focus follow the active window. The outcome of the wait is not checked here, so
            // a window that does not become active shows up in the caller's later checks.
            QApplication::setActiveWindow(builder->window());
            waitUntil([builder] { return builder->window()->isActiveWindow(); }, 5000);
        }
        return builder;
    }

    // Runs `act` on the next popup menu once it shows, looking again until it
    // does for as long as `flag` is held.
    static void onNextMenu(QObject *context, const std::shared_ptr<bool> &flag,
                           const std::function<void(QMenu *)> &act)
    {
        // The pending timer keeps only a weak reference to the flag. As soon as the caller lets
        // its flag go, the next turn finds nothing to lock and the polling ends; a shared copy
        // here would keep it polling for a menu long after the test had moved on.
        std::weak_ptr<bool> held = flag;
        // The work is put on a timer because opening a menu can block in the menu's own event
        // loop, where the code after the opening call does not run but timers still fire. The
        // context object bounds it as well: a timer whose context is destroyed is not delivered.
        QTimer::singleShot(20, context, [context, held, act] {
            const std::shared_ptr<bool> flag = held.lock();
            if (!flag)
                return;
            // The function takes whatever menu is the active popup and does not check which one it
            // is. A menu left open from an earlier step would be taken for the next one, so close
            // such menus first.
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                act(menu);
            else
                onNextMenu(context, flag, act);
        });
    }
    // Clicks the item `title` of the next popup menu once it shows; the flag
    // says whether it was there.
    std::shared_ptr<bool> pickInNextMenu(QObject *context, const QString &title)
    {
        // Call this before opening the menu, and keep the returned flag in a variable: dropping it
        // stops the search. The flag starts false and turns true only after an item with exactly
        // this title was clicked. When no item matches, it stays false and the menu stays open.
        auto picked = std::make_shared<bool>(false);
        // The flag is captured weakly here too. The action is stored inside the timer's function,
        // so a shared capture would keep the flag alive and defeat the weak reference that ends
        // the polling.
        onNextMenu(context, picked, [picked = std::weak_ptr<bool>(picked), title](QMenu *menu) {
            for (QAction *action : menu->actions())
                if (action->text() == title) {
                    // The click goes to the item's place in the menu rather than to the action
                    // directly, so the menu handles it like a user's click. What the item starts
                    // may run during this call, which is why the flag is locked afresh afterwards:
                    // the caller may have let it go in the meantime.
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    if (auto flag = picked.lock())
                        *flag = true;
                    return;
                }
        });
        return picked;
    }
    // Right-clicks `at` in a view's viewport and picks `title` of its menu.
    std::shared_ptr<bool> rightClickAndPick(QAbstractItemView *view, const QPoint &at, const QString &title)
    {
        // The pick is arranged before the event is sent, because sending it may not return until
        // the menu has closed.
        auto picked = pickInNextMenu(view, title);
        // A context menu event is sent itself, since a simulated right button press does not have
        // the platform turn it into one. The position is given twice: in viewport coordinates, to
        // find the row under it, and in screen coordinates, to place the menu.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &rightClick);
        return picked;
    }

    // Adds a rule through the add-rule menu's search, as a user does.
    bool addRuleNamed(interactionBuilder *builder, const QString &title)
    {
        auto picked = std::make_shared<bool>(false);
        onNextMenu(builder, picked, [builder, title, picked = std::weak_ptr<bool>(picked)](QMenu *menu) {
            // The title is typed into the menu's search field first, and the menu's actions are
            // read after that, so the loop looks at what the menu holds once the search has acted.
            // The match is on the full text, so a result that merely contains the title is not
            // taken.
            QTest::keyClicks(builder->ruleSearchItem()->searchField(), title);
            for (QAction *action : menu->actions())
                if (action->text() == title) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    if (auto flag = picked.lock())
                        *flag = true;
                    return;
                }
            // With no matching rule the menu is closed by hand. Otherwise the click that opened it
            // would stay inside the menu's event loop; this way the caller gets false and its
            // assertion fails at the right place.
            menu->close();
        });
        // The flag is read shortly after this click, with no further wait. That relies on the
        // click returning only once the menu is gone, with the timer above having done its work
        // inside the menu's own loop.
        QTest::mouseClick(builder->addRuleBtn(), Qt::LeftButton);
        QCoreApplication::processEvents();
        return *picked;
    }

    // Finds a control of a rule's row by type and object name. Pending events are handled first,
    // because a change to the rules or to a dropdown can replace or extend the controls of a row.
    // Look the control up again after each such change instead of keeping the pointer. Null means
    // that the row or the control does not exist, which some tests use to find out which kind of
    // rule a row holds.
    template <class T>
    T *control(interactionBuilder *builder, int row, const char *name)
    {
        QCoreApplication::processEvents();
        interactionRuleCellView *cell = builder->ruleCell(row);
        return cell ? cell->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // Clicks into a rule field and types over its text.
    bool typeInto(interactionBuilder *builder, int row, const char *field, const QString &text)
    {
        auto *edit = control<QLineEdit>(builder, row, field);
        if (!edit)
            return false;
        QTest::mouseClick(edit, Qt::LeftButton);
        // Select all and Backspace empty the field before the typing starts, so the new text
        // replaces the old even when it is empty. The true returned at the end says that the keys
        // were sent, not that the field took them; a filter in the field can still change the
        // text.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
        return true;
    }

    bool chooseRuleItem(interactionBuilder *builder, int row, const char *dropdown, const QString &title)
    {
        auto *box = control<QComboBox>(builder, row, dropdown);
        if (!box)
            return false;
        box->setFocus();
        // findText gives -1 for a title that is not in the list. The result is stored before
        // events are handled, because the choice can change the row's controls and the box should
        // not be used after that.
        const bool moved = keyComboTo(box, box->findText(title));
        QCoreApplication::processEvents();
        return moved;
    }

    // Makes an interaction: Ctrl+N in the list, its editor opened, renamed.
    bool newInteraction(interactionBuilder *builder, const QString &name)
    {
        // Ctrl+N means something else in the rule editor, where it opens the add-rule menu. An
        // editor left open by the interaction before is therefore closed, and its disappearance
        // awaited, before the key goes to the list.
        if (builder->model().editing())
            QTest::mouseClick(builder->editRulesView()->findChild<QToolButton *>(QStringLiteral("closeEditRulesBtn")),
                              Qt::LeftButton);
        waitUntil([builder] { return !builder->editRulesView()->isVisible(); }, 3000);
        // The count must grow by exactly one. This catches a key that was not handled as well as
        // one handled twice.
        const int before = builder->interactionsTable()->count();
        QTest::keyClick(builder->interactionsTable(), Qt::Key_N, Qt::ControlModifier);
        if (builder->interactionsTable()->count() != before + 1)
            return false;
        // The new interaction is expected to be the list's current row, and the edit button is
        // taken from that row's own widget. The editor stays open when the method returns, so
        // rules added next belong to this interaction.
        QListWidgetItem *item = builder->interactionsTable()->currentItem();
        QWidget *cell = item ? builder->interactionsTable()->itemWidget(item) : nullptr;
        auto *edit = cell ? cell->findChild<QToolButton *>(QStringLiteral("editBtn")) : nullptr;
        if (!edit)
            return false;
        QTest::mouseClick(edit, Qt::LeftButton);
        if (!builder->editRulesView()->isVisible())
            return false;
        QLineEdit *field = builder->interactionNameField();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        // The name is read back from the model and not from the field. A name that another
        // interaction has is refused by the model, so the result would be false although the field
        // had taken the keys.
        return builder->model().editedName() == name;
    }

    // Clicks an element of the canvas and waits until the inspector shows it.
    bool selectElement(const QString &id)
    {
        // The click is handled in the web page and the selection comes back from there later, so
        // the inspector's model is polled for up to ten seconds. If the click itself fails, the
        // wait is skipped.
        return clickCanvasElement(canvas(), id) &&
               waitUntil([&] { return bar->model().selection().value(QStringLiteral("id")).toString() == id; }, 10000);
    }

    // The state is looked up by the active project's id at each call instead of being kept, so it
    // is the live state of the project in front, including changes that are not saved.
    ProjectState *state() { return window.projectTabs().projectState(window.document().activeOpenProjectID()); }

    // Members are destroyed in reverse order: the window goes first, then the prompter, then the
    // temporary folder, so the project's files are still there while the window closes. The panels
    // are shared with the global hook until TearDown. The inspector pointer is set by SetUp from
    // the opened window and is not deleted here.
    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

// A contact form whose success runs an interaction.
struct FormInteractionRoad : InteractionsRoad
{
    QString content() const override
    {
        // The name field is required, so the engine does not submit the form until something was
        // typed into it. The bottom padding gives the form an area that belongs to neither the
        // field nor the button. The note stands below a 2400 pixel block, which makes scrolling to
        // it easy to tell from standing still.
        return QStringLiteral("<form id=\"contact\" data-send-to=\"owner@example.org\" style=\"padding-bottom:240px\">"
                              "<input id=\"name\" name=\"name\" class=\"form-control\" type=\"text\" required>"
                              "<button id=\"send\" type=\"submit\" class=\"btn btn-primary\">Send</button></form>"
                              "<div style=\"height:2400px\">tall</div><p id=\"note\">waiting</p>");
    }
};

} // namespace

// The order of creation matters. "Later" comes first because the dropdown of the calling rule
// offers interactions that exist already, and the positions are used afterwards to look up ids:
// Later 0, Click Me 1, On Load 2, On Scroll 3.
TEST_F(InteractionsRoad, MadeBoundSavedExportedAndRunInTheEngine)
{
    interactionBuilder *builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->window()->windowTitle(), QStringLiteral("Interaction Manager"));

    // "Later": sets a text, called after a delay.
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("Later")));
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Set Text")));
    ASSERT_TRUE(typeInto(builder, 0, "setTextIDField", QStringLiteral("late")));
    ASSERT_TRUE(typeInto(builder, 0, "setTextField", QStringLiteral("done")));

    // "Click Me": toggles a class, sets a text with quotes, a back slash and
    // a line separator, sets a cookie, waits, then calls "Later" after 200 ms.
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("Click Me")));
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Toggle Class")));
    ASSERT_TRUE(typeInto(builder, 0, "classTargetIDField", QStringLiteral("box")));
    ASSERT_TRUE(typeInto(builder, 0, "classValueField", QStringLiteral("on")));
    // No row is selected by the test here, and each rule lands below the one before, so the rows
    // count up from 0 (Toggle Class) to 4 (the call of "Later").
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Set Text")));
    ASSERT_TRUE(typeInto(builder, 1, "setTextIDField", QStringLiteral("out")));
    ASSERT_TRUE(typeInto(builder, 1, "setTextField", kTextTyped));
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Set Cookie")));
    ASSERT_TRUE(typeInto(builder, 2, "cookieField", QStringLiteral("seen")));
    ASSERT_TRUE(typeInto(builder, 2, "cookieValueField", QStringLiteral("yes")));
    ASSERT_TRUE(typeInto(builder, 2, "cookieDaysField", QStringLiteral("0")));
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Pause Interaction")));
    // The pause and the delay of the call that follows add up. Together they hold "Later" back
    // long enough for the checks made right after the click to find the text of "late" still
    // unchanged.
    ASSERT_TRUE(typeInto(builder, 3, "pauseInteractionTimeField", QStringLiteral("300")));
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Call Custom Interaction")));
    ASSERT_TRUE(chooseRuleItem(builder, 4, "customInteractionDropdown", QStringLiteral("Later")));
    ASSERT_TRUE(typeInto(builder, 4, "customInteractionDelayField", QStringLiteral("200")));
    ASSERT_EQ(builder->model().rules().size(), 5);
    // Undo while the builder is key (and no text field has the keys, which
    // keep their own) takes the last rule back; redo returns it.
    builder->interactionRuleTable()->setFocus();
    QTest::keyClick(builder->interactionRuleTable(), Qt::Key_Z, Qt::ControlModifier);
    // One undo goes from 5 rules to 4, although the last rule's dropdown and delay were edited
    // after it was added. The values typed into a rule are thus no steps of their own in this
    // history, which records the changes to the list.
    EXPECT_EQ(builder->model().rules().size(), 4);
    QTest::keyClick(builder->interactionRuleTable(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(builder->model().rules().size(), 5);

    // "On Load" marks the box; "On Scroll" marks the end once scrolled far.
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("On Load")));
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Add Class")));
    ASSERT_TRUE(typeInto(builder, 0, "classTargetIDField", QStringLiteral("box")));
    ASSERT_TRUE(typeInto(builder, 0, "classValueField", QStringLiteral("loaded")));
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("On Scroll")));
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("If Statement")));
    ASSERT_TRUE(chooseRuleItem(builder, 0, "ifTargetDropdown", QStringLiteral("Scroll Y")));
    // The variable field is part of the row only after the subject asks for one, so its appearance
    // is awaited before typing. Choosing Scroll Y also resets the comparison to "greater", which
    // is why the test does not set a comparison itself.
    ASSERT_TRUE(waitUntil([&] { return control<QLineEdit>(builder, 0, "ifVariableField") != nullptr; }, 3000));
    ASSERT_TRUE(typeInto(builder, 0, "ifVariableField", QStringLiteral("150px")));
    // The class rule goes inside the condition: after its first row.
    builder->interactionRuleTable()->selectRow(0);
    // A new rule goes below the selected row. With row 0 selected the class rule becomes row 1 and
    // the End If moves from 1 to 2, which gives the three rules counted below. Without the
    // selection it could land behind the End If, and the class would be set whatever the scroll
    // position.
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Add Class")));
    ASSERT_TRUE(typeInto(builder, 1, "classTargetIDField", QStringLiteral("scrolled")));
    ASSERT_TRUE(typeInto(builder, 1, "classValueField", QStringLiteral("far")));
    EXPECT_EQ(builder->model().rules().size(), 3);
    QTest::mouseClick(builder->editRulesView()->findChild<QToolButton *>(QStringLiteral("closeEditRulesBtn")), Qt::LeftButton);
    // This reads the project's state and not the manager's list, so it shows that the four
    // interactions were stored in the project that will be saved.
    ASSERT_EQ(state()->customInteractionArray.size(), 4);

    // Bound on the canvas: the inspector's Interactions section.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(selectElement(QStringLiteral("go")));
    auto *triggers = bar->findChild<customInteractionsSidebarController *>();
    ASSERT_NE(triggers, nullptr);
    ASSERT_TRUE(waitUntil([&] { return triggers->isVisible(); }, 10000));
    // The trigger lists are reached by position: list 0 is the click and list 1 the mouse over, as
    // the attributes checked in these tests show.
    QComboBox *click = triggers->customInteractionsViewController()->list(0);
    click->setFocus();
    ASSERT_TRUE(keyComboTo(click, click->findText(QStringLiteral("Click Me"))));
    // Names are what the user picks, but the element stores the id. Position 1 is "Click Me", the
    // second interaction made.
    const QString clickID = interactionBuilderModel(window)->interactionIDAt(1);
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("go"), QStringLiteral("data-custom-interaction-click")) == clickID; }));

    // The box takes an entrance animation from the left and a scroll effect.
    ASSERT_TRUE(selectElement(QStringLiteral("box")));
    auto *animation = bar->findChild<animControlsViewController *>();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(waitUntil([&] { return animation->isVisible(); }, 10000));
    animation->animStyleBtn()->setFocus();
    ASSERT_TRUE(keyComboTo(animation->animStyleBtn(), animation->animStyleBtn()->findText(QStringLiteral("Fade In"))));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("box"), QStringLiteral("data-animation")) == QLatin1String("fadeIn"); }));
    ASSERT_TRUE(waitUntil([&] { return animation->animDirectionOptView()->isVisible(); }, 5000));
    appSegmentedControl *direction = animation->animDirectionSeg();
    // The direction control's segment 1 is the left. The direction is not stored by itself: it is
    // appended to the style's name, so data-animation goes from "fadeIn" to "fadeInLeft".
    QTest::mouseClick(direction, Qt::LeftButton, {}, direction->segmentRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("box"), QStringLiteral("data-animation")) == QLatin1String("fadeInLeft"); }));
    auto *scroll = bar->findChild<scrollFXControlsViewController *>();
    ASSERT_NE(scroll, nullptr);
    QTest::mouseClick(scroll->scrollInDirSeg(), Qt::LeftButton, {}, scroll->scrollInDirSeg()->segmentRect(1).center());
    ASSERT_TRUE(waitUntil([&] {
        return attribute(QStringLiteral("box"), QStringLiteral("class")).contains(QLatin1String("scroll-fx-in-left"));
    }));

    // The page runs "On Load" as it loads and "On Scroll" as it scrolls.
    MainMenu::current()->actionForCommand(QStringLiteral("openPageSettings"))->trigger();
    auto *sheet = window.findChild<pageOptions *>();
    ASSERT_NE(sheet, nullptr);
    auto *load = sheet->findChild<QComboBox *>(QStringLiteral("loadInteractionPopBtn"));
    auto *scrolled = sheet->findChild<QComboBox *>(QStringLiteral("scrollInteractionPopBtn"));
    ASSERT_TRUE(load && scrolled);
    load->setFocus();
    ASSERT_TRUE(keyComboTo(load, load->findText(QStringLiteral("On Load"))));
    scrolled->setFocus();
    ASSERT_TRUE(keyComboTo(scrolled, scrolled->findText(QStringLiteral("On Scroll"))));
    QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);

    // Saved and read back.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    // The dump reads the file from disk, so this covers the writing as well as the model. The
    // export tool below is given the same file and depends on the save in the same way.
    const QString dumped = zundDump(path);
    EXPECT_TRUE(dumped.contains(QStringLiteral("\"Click Me\"")));
    EXPECT_TRUE(dumped.contains(QStringLiteral("\"pause-interaction\"")));
    EXPECT_TRUE(dumped.contains(interactionBuilderModel(window)->interactionIDAt(2)));

    // Two exports of the same project are the same bytes.
    ASSERT_FALSE(exportToolPath().isEmpty());
    QTemporaryDir out;
    const QString first = out.filePath(QStringLiteral("a")), second = out.filePath(QStringLiteral("b"));
    ASSERT_EQ(runExportTool(path, first).exitCode, 0);
    ASSERT_EQ(runExportTool(path, second).exitCode, 0);
    QDirIterator files(first, QDir::Files, QDirIterator::Subdirectories);
    int compared = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        // The path below the first folder is carried over to the second. For example, a file
        // <first>/index.html leaves "/index.html" after the cut, which gives <second>/index.html.
        // A file that the second export does not have fails at the open.
        QFile a(file), b(second + file.mid(first.size()));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << file.toStdString();
        ++compared;
    }
    // An empty export would leave the loop without a single comparison and pass. The count makes
    // sure that real files were compared.
    EXPECT_GT(compared, 3);

    // The site in the engine, from 127.0.0.1.
    SiteServer server(first);
    // The view is declared after the server and is therefore destroyed before it, so the page is
    // gone by the time the server stops.
    QWebEngineView view;
    ConsolePage *page = showSitePage(view, server);
    ASSERT_NE(page, nullptr);
    auto run = [&](const QString &script) { return runInPage(*page, script); };
    // The load interaction ran; nothing has scrolled yet.
    ASSERT_TRUE(waitUntil([&] { return run("document.getElementById('box').classList.contains('loaded')").toBool(); }, 10000));
    // Without this check, a condition that was ignored at load would look the same at the end as
    // one that worked.
    EXPECT_FALSE(run("document.getElementById('scrolled').classList.contains('far')").toBool());
    // A real click runs "Click Me", once the preloader has gone.
    ASSERT_TRUE(waitUntil([&] {
        // A page without a preloader counts as ready at once. Otherwise its computed visibility is
        // asked for, so that the mouse click goes to the page and not to a cover lying over it.
        return run("(function(){var p=document.querySelector('.page-preloader');"
                   "return !p || getComputedStyle(p).visibility === 'hidden';})()").toBool();
    }, 20000));
    ASSERT_TRUE(clickElement(view, QStringLiteral("#go")));
    ASSERT_TRUE(waitUntil([&] { return run("document.getElementById('box').classList.contains('on')").toBool(); }, 10000));
    // This is the far end of the path of the typed string. Equality is asked for and not mere
    // containment, so an extra back slash left by the escaping would fail here.
    EXPECT_EQ(run("document.getElementById('out').textContent").toString(), kTextTyped);
    EXPECT_TRUE(run("document.cookie").toString().contains(QStringLiteral("seen=yes")));
    // The pause is awaited before the delayed call runs.
    EXPECT_EQ(run("document.getElementById('late').textContent").toString(), QStringLiteral("waiting"));
    ASSERT_TRUE(waitUntil([&] { return run("document.getElementById('late').textContent").toString() == QLatin1String("done"); }, 10000));
    // Scrolled with the wheel, past 150 pixels.
    for (int i = 0; i < 8 && run("window.scrollY").toDouble() <= 150; ++i) {
        // The web view hands its input to an inner widget, its focus proxy, and wheel events have
        // to go there to reach the page. Three notches down are sent per turn, at most eight
        // times, until the page has passed 150 pixels.
        wheelNotches(view.focusProxy(), -3);
        waitUntil([&] { return run("window.scrollY").toDouble() > 0; }, 2000);
    }
    // The loop also ends when its eight turns are used up. This check separates a page that did
    // not scroll from an interaction that did not run.
    ASSERT_GT(run("window.scrollY").toDouble(), 150);
    ASSERT_TRUE(waitUntil([&] { return run("document.getElementById('scrolled').classList.contains('far')").toBool(); }, 10000));
    EXPECT_TRUE(page->errors.isEmpty()) << page->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(server.failed.isEmpty()) << server.failed.join(QLatin1Char(' ')).toStdString();
}

// The builder's menus and keys, its exchange files and File ▸ Open of one.
TEST_F(InteractionsRoad, KeysMenusCopyExportAndOpen)
{
    interactionBuilder *builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    // Window ▸ Interaction Manager again closes it; once more shows it.
    QAction *item = MainMenu::current()->actionForCommand(QStringLiteral("openInteractionManager"));
    // The command is triggered directly here because openBuilder() would go on to wait for an
    // active window. The comparison two lines below shows that closing hides the manager and that
    // the same object comes back.
    item->trigger();
    EXPECT_FALSE(builder->window()->isVisible());
    ASSERT_EQ(openBuilder(), builder);
    EXPECT_TRUE(builder->window()->isVisible());
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("Intro")));
    // Ctrl+N in the rule editor opens the add-rule menu.
    QTest::keyClick(builder->interactionRuleTable(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu && menu->objectName() == QLatin1String("addRuleMenu");
    }, 3000));
    // The menu is closed before the next rule is added, because the helper acts on whichever popup
    // is active and would take this one.
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Alert")));
    // A download rule's menu offers a file added to the project while it shows.
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Download File")));
    QFile guide(dir.filePath(QStringLiteral("guide.pdf")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.write("%PDF-1.4\n");
    guide.close();
    ASSERT_TRUE(assetHooks().processAddingNewAsset(guide.fileName(), true));
    EXPECT_TRUE(waitUntil([&] {
        // The control is looked up again at each turn of the wait, since adding the file may
        // rebuild the row and leave an earlier pointer behind. The row is 1, below the Alert rule.
        auto *box = control<QComboBox>(builder, 1, "downloadDropdown");
        return box && box->findText(QStringLiteral("guide.pdf")) >= 0;
    }, 3000));
    // Escape in the editor only hides it.
    QTest::keyClick(builder->interactionRuleTable(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([builder] { return !builder->editRulesView()->isVisible(); }, 3000));
    EXPECT_TRUE(builder->window()->isVisible());

    // Right click ▸ Export writes the exchange file the save panel names.
    const QString exported = dir.filePath(QStringLiteral("intro.zundsinteraction"));
    // The answer is queued before the menu is used, because the save panel asks for it while the
    // menu item's action is running.
    panels->saveAnswers << exported;
    QListWidget *list = builder->interactionsTable();
    // Right-clicks the first row and clicks the menu's Export.
    const auto rightClickExport = [this, list] {
        return rightClickAndPick(list, list->visualItemRect(list->item(0)).center(), QStringLiteral("Export"));
    };
    // The flag is held in a variable for as long as the wait lasts. Calling the lambda and
    // discarding its result would end the search for the menu before the menu was found.
    const auto exportPicked = rightClickExport();
    ASSERT_TRUE(waitUntil([&] { return *exportPicked && QFile::exists(exported); }, 5000));
    EXPECT_EQ(panels->proposed.value(0), QStringLiteral("Intro.zundsinteraction"));
    QString error;
    const auto record = readInteractionFile(exported, &error);
    ASSERT_TRUE(record) << error.toStdString();
    EXPECT_EQ(recordText(*record, QStringLiteral("name")), QStringLiteral("Intro"));
    // An export the folder does not take is said so, not passed over.
    {
        panels->saveAnswers << dir.filePath(QStringLiteral("no-such-folder/intro.zundsinteraction"));
        // The number of messages is taken before the click, so the wait ends only on a new message
        // and not on one shown earlier in the test.
        const qsizetype before = prompter.shown.size();
        const auto picked = rightClickExport();
        ASSERT_TRUE(waitUntil([&] { return *picked && prompter.shown.size() > before; }, 5000));
        EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("could not be exported")));
    }

    // Ctrl+C and Ctrl+V in the list: a new interaction with a new id.
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(list->count(), 2);
    // A pasted interaction gets an id of its own, so bindings to the first are not shared with the
    // copy. Opening a file behaves differently further down: the file's id is kept, and an id
    // already in the project means that nothing is added.
    EXPECT_NE(builder->model().interactionIDAt(0), builder->model().interactionIDAt(1));
    // Ctrl+V on the canvas hands the copied interaction to the manager,
    // which opens for it.
    builder->window()->hide();
    QApplication::setActiveWindow(&window);
    // The web view passes the keyboard on to its focus proxy. The view itself is used when it has
    // none. The clipboard still holds what Ctrl+C put there, so this second paste takes the list
    // from 2 to 3.
    QWidget *canvasKeys = canvas().focusProxy() ? canvas().focusProxy() : &canvas();
    canvasKeys->setFocus();
    QTest::keyClick(canvasKeys, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return list->count() == 3; }, 5000));
    EXPECT_TRUE(builder->window()->isVisible());

    // File ▸ Open of the exported file in the same project adds nothing (it
    // has that id); a file carrying its own script is refused and said so.
    ProjectFiles::of(window.document()).openFiles({exported});
    QCoreApplication::processEvents();
    EXPECT_EQ(list->count(), 3);
    QFile hostile(dir.filePath(QStringLiteral("hostile.zundsinteraction")));
    // The altered record starts from the valid one and differs in two places. Its id is new, so it
    // cannot be passed over as already present, and one rule's script is replaced. The refusal can
    // then only come from that script.
    archive::Value bad = *record;
    bad.insert(QStringLiteral("interaction-id"), archive::Value::string(QStringLiteral("zunds-interaction-id-77")));
    std::vector<archive::Value> rules = bad.value(QStringLiteral("rules")).items();
    archive::Value rule = rules.at(0);
    rule.insert(QStringLiteral("code"), archive::Value::string(QStringLiteral("fetch('//x')")));
    // The rule was changed in a copy, so it is put back into the list and the list back into the
    // record. Without these steps the file would be written with the rule as it was.
    rules[0] = rule;
    bad.insert(QStringLiteral("rules"), archive::Value::array(std::move(rules)));
    ASSERT_TRUE(hostile.open(QIODevice::WriteOnly));
    hostile.write(archive::encodeKeyedArchive(bad));
    hostile.close();
    const qsizetype alerts = prompter.shown.size();
    ProjectFiles::of(window.document()).openFiles({hostile.fileName()});
    ASSERT_TRUE(waitUntil([&] { return prompter.shown.size() > alerts; }, 5000));
    EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("script code of its own")));
    EXPECT_EQ(list->count(), 3);
    // The list and the project's state are both counted, so an interaction stored without a row,
    // or shown without being stored, would be noticed.
    EXPECT_EQ(state()->customInteractionArray.size(), 3);
}

// An interaction dragged from the manager onto an element of the canvas
// becomes that element's click; drag text naming no interaction of ours
// binds nothing and puts no tag into the page.
TEST_F(InteractionsRoad, ADroppedInteractionBecomesTheElementsClick)
{
    interactionBuilder *builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("Dropped")));
    const QString id = builder->model().interactionIDAt(0);
    QApplication::setActiveWindow(&window);
    // Plays a complete drag in the order Qt delivers one: enter, move, drop. The data object lives
    // on the stack of this function, which is enough because sendEvent handles each event before
    // it returns.
    const auto dropOnElement = [this](const QString &text, const QString &element) {
        const QVariantList box =
            evaluateNow(canvas(), QStringLiteral("(function(){ var r = document.getElementById(%1).getBoundingClientRect();"
                                                 " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                      .arg(jsLiteral(element)))
                .toList();
        // The page reports the element's centre in its own pixels, and the drop event needs widget
        // pixels, so both values are multiplied by the zoom. At a zoom of 0.5, a centre at 200,
        // 100 becomes the point 100, 50.
        const QPoint at(int(box.value(0).toDouble() * canvas().zoomFactor()),
                        int(box.value(1).toDouble() * canvas().zoomFactor()));
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&canvas(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&canvas(), &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&canvas(), &drop);
    };
    // Counts the drag text's own element in the page. The dragged text is markup, so an ordinary
    // text drop that slipped through would leave such an element behind.
    const auto tags = [this] {
        return evaluateNow(canvas(), QStringLiteral("String(document.querySelectorAll('zundsapp-custom-interaction').length)"))
            .toString();
    };
    // A hostile identifier first: refused whole.
    dropOnElement(QStringLiteral("<zundsapp-custom-interaction zunds-interaction-id=\"x');alert(1);//\">"
                                 "</zundsapp-custom-interaction>"),
                  QStringLiteral("out"));
    // The accepted drop comes second on purpose. Nothing signals that a drop was refused, but once
    // this one has arrived the earlier one has had its turn, and the check that "out" is still
    // unbound means something.
    dropOnElement(interactionDragText(id), QStringLiteral("go"));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("go"), QStringLiteral("data-custom-interaction-click")) == id; }));
    EXPECT_EQ(attribute(QStringLiteral("out"), QStringLiteral("data-custom-interaction-click")), QStringLiteral("null"));
    EXPECT_EQ(tags(), QStringLiteral("0"));
    // Blank space around the dragged text changes nothing.
    dropOnElement(QStringLiteral("\n  ") + interactionDragText(id) + QStringLiteral(" \n"), QStringLiteral("late"));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("late"), QStringLiteral("data-custom-interaction-click")) == id; }));
    EXPECT_EQ(tags(), QStringLiteral("0"));
}

// A link becomes a buy button through the link section's e-commerce type:
// the checkout's values reach the canvas, the missing account shows its
// warning, and the exported page carries the shop's script.
TEST_F(InteractionsRoad, BuyButtonThroughTheLinkSection)
{
    ASSERT_TRUE(selectElement(QStringLiteral("buy")));
    auto *link = bar->findChild<QWidget *>(QStringLiteral("interactionsPanel"));
    ASSERT_NE(link, nullptr);
    auto *type = link->findChild<QComboBox *>(QStringLiteral("interactionTypeBtn"));
    ASSERT_NE(type, nullptr);
    type->setFocus();
    ASSERT_TRUE(keyComboTo(type, type->findText(QStringLiteral("Ecommerce"))));
    auto *shop = link->findChild<eCommerceInteractionVC *>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shop->isVisible(); }, 10000));
    QComboBox *checkout = shop->checkoutSelectBtn();
    checkout->setFocus();
    ASSERT_TRUE(keyComboTo(checkout, checkout->findText(QStringLiteral("Stripe"))));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("buy"), QStringLiteral("data-zunds-ecommerce-type")) == QLatin1String("stripe"); }));
    // No publishable key and no web address: the warning says both.
    EXPECT_FALSE(shop->warningBtn()->isHidden());
    EXPECT_TRUE(shop->warningMessage().contains(QStringLiteral("Stripe Publishable key and set the web address")));
    auto *price = shop->findChild<QLineEdit *>(QStringLiteral("stripePriceIDField"));
    // The field is searched for once, and the null check stands inside the wait, so a field that
    // does not exist lets the wait run out instead of crashing the test.
    ASSERT_TRUE(waitUntil([&] { return price && price->isVisible(); }, 5000));
    QTest::mouseClick(price, Qt::LeftButton);
    // The typed text price_"1' reaches the element as price_1': the double quote is dropped and
    // the single quote stays.
    typeText(price, QStringLiteral("price_\"1'"));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("buy"), QStringLiteral("data-stripe-price-id")) == QLatin1String("price_1'"); }));

    // Paddle: a button without the attribute shows "Single Purchase Only"
    // on; turning it off allows the quantity.
    checkout->setFocus();
    ASSERT_TRUE(keyComboTo(checkout, checkout->findText(QStringLiteral("Paddle"))));
    auto *single = shop->findChild<QCheckBox *>(QStringLiteral("paddleSinglePurchaseCheck"));
    ASSERT_TRUE(waitUntil([&] { return single && single->isVisible(); }, 10000));
    // The check box and the attribute have opposite senses. No attribute means single purchase, so
    // the box is checked; unchecking it writes data-allow-quantity as "true".
    EXPECT_TRUE(single->isChecked());
    QTest::mouseClick(single, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("buy"), QStringLiteral("data-allow-quantity")) == QLatin1String("true"); }));
    // The warning names the missing vendor ID; its popover opens the
    // settings' shop tab, where typing the ID takes the warning away.
    ASSERT_FALSE(shop->warningBtn()->isHidden());
    EXPECT_TRUE(shop->warningMessage().contains(QStringLiteral("Paddle vendor ID")));
    QTest::mouseClick(shop->warningBtn(), Qt::LeftButton);
    QPushButton *openSettings = nullptr;
    // The button does not have to exist right after the click, because it belongs to the popover.
    // The condition therefore searches and assigns at each turn, and the pointer is set once the
    // wait has succeeded.
    ASSERT_TRUE(waitUntil([&] { return (openSettings = shop->findChild<QPushButton *>(QStringLiteral("openProjSettingsBtn"))) != nullptr; }));
    QTest::mouseClick(openSettings, Qt::LeftButton);
    siteOptions *settings = siteWindows(window)->siteOptionsController();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(waitUntil([&] { return settings->isVisible() && settings->currentTab() == siteOptions::Shop; }, 5000));
    auto *vendor = settings->findChild<QLineEdit *>(QStringLiteral("paddleUserIDField"));
    ASSERT_NE(vendor, nullptr);
    QTest::mouseClick(vendor, Qt::LeftButton);
    typeText(vendor, QStringLiteral("1234"));
    // There is no wait here and the field has not been left: each key already stores the ID and
    // makes the section judge its warning again. The project's state is checked next, since the
    // export takes the ID from the saved project.
    EXPECT_TRUE(shop->warningBtn()->isHidden());
    EXPECT_EQ(state()->paddleUserID, QStringLiteral("1234"));
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));

    QTemporaryDir out;
    ASSERT_EQ(runExportTool(path, out.path() + QStringLiteral("/site")).exitCode, 0);
    QFile index(out.path() + QStringLiteral("/site/index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("data-zunds-ecommerce-type=\"paddle\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("paddle_button")));
    EXPECT_TRUE(html.contains(QStringLiteral("https://cdn.paddle.com/paddle/paddle.js")));
    EXPECT_TRUE(html.contains(QStringLiteral("Paddle.Setup({vendor: 1234});")));
    // This attribute belongs to the picture of the Snipcart checkout, as the next part shows. A
    // Paddle button without a picture must not carry it into the site.
    EXPECT_FALSE(html.contains(QStringLiteral("data-item-image-live")));

    // Snipcart: the picture the asset manager places (image target 20) shows
    // in the well with its name and size, height first; clearing it takes
    // both attributes off the button.
    checkout->setFocus();
    ASSERT_TRUE(keyComboTo(checkout, checkout->findText(QStringLiteral("Snipcart"))));
    const QString picture = dir.filePath(QStringLiteral("product.png"));
    // The sides differ on purpose: 30 wide and 20 high gives "20x30px". A square picture could not
    // show which number comes first.
    QImage wide(30, 20, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(picture));
    evaluateNow(canvas(), QStringLiteral("ITO = 20; USI(%1, '', '', 'png');").arg(jsLiteral(picture)));
    auto *size = shop->findChild<QLabel *>(QStringLiteral("snipcartImgSizeLabel"));
    auto *name = shop->findChild<QLabel *>(QStringLiteral("snipcartImgNameLabel"));
    ASSERT_TRUE(size && name);
    ASSERT_TRUE(waitUntil([&] { return size->isVisible() && size->text() == QLatin1String("20x30px"); }, 10000))
        << size->text().toStdString();
    EXPECT_EQ(name->text(), QStringLiteral("product.png"));
    // While editing, the element holds the picture's path on this computer, exactly as it was
    // handed over.
    EXPECT_EQ(attribute(QStringLiteral("buy"), QStringLiteral("data-item-image")), picture);
    QTest::mouseClick(shop->findChild<QToolButton *>(QStringLiteral("clearSnipcartImgBtn")), Qt::LeftButton);
    // The text "null" means that the attribute is gone. An empty value would read as an empty
    // string and fail.
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("buy"), QStringLiteral("data-item-image")) == QLatin1String("null"); }));
    EXPECT_EQ(attribute(QStringLiteral("buy"), QStringLiteral("data-item-image-live")), QStringLiteral("null"));
    EXPECT_TRUE(size->isHidden() && name->isHidden());
}

// A form's success interaction chosen in the inspector runs on the exported
// site once the form's handler answers that the message went out.
TEST_F(FormInteractionRoad, AFormsSuccessInteractionRunsOnTheExportedSite)
{
    interactionBuilder *builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("Thanks")));
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Set Text")));
    ASSERT_TRUE(typeInto(builder, 0, "setTextIDField", QStringLiteral("note")));
    ASSERT_TRUE(typeInto(builder, 0, "setTextField", QStringLiteral("sent")));
    // The target named by its bare id.
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Scroll to Target")));
    ASSERT_TRUE(typeInto(builder, 1, "scrollIDField", QStringLiteral("note")));
    QTest::mouseClick(builder->editRulesView()->findChild<QToolButton *>(QStringLiteral("closeEditRulesBtn")), Qt::LeftButton);
    const QString id = interactionBuilderModel(window)->interactionIDAt(0);
    ASSERT_TRUE(isInteractionID(id));

    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(selectElement(QStringLiteral("contact")));
    auto *panel = bar->findChild<FormPanel *>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }, 10000));
    auto *kind = panel->findChild<QComboBox *>(QStringLiteral("formSuccessBtn"));
    kind->setFocus();
    ASSERT_TRUE(keyComboTo(kind, kind->findText(QStringLiteral("Interaction"))));
    auto *chosen = panel->findChild<QComboBox *>(QStringLiteral("formSuccessInteractionBtn"));
    // The second dropdown appears after "Interaction" is chosen in the first, so both its
    // visibility and the expected entry are awaited before the keys are sent.
    ASSERT_TRUE(waitUntil([&] { return chosen->isVisible() && chosen->findText(QStringLiteral("Thanks")) >= 0; }, 10000));
    chosen->setFocus();
    ASSERT_TRUE(keyComboTo(chosen, chosen->findText(QStringLiteral("Thanks"))));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("contact"), QStringLiteral("data-success-interaction")) == id; }));
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));

    QTemporaryDir out;
    ASSERT_EQ(runExportTool(path, out.path()).exitCode, 0);
    QFile index(out.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    // The canvas stores the interaction's id, whereas the exported page names the function to
    // call. The name comes from the same rule the catalogue test checks: words joined with a
    // prefix, as "my first effect" becomes zunds_myFirstEffect.
    EXPECT_TRUE(html.contains(QStringLiteral("data-success-interaction=\"%1\"").arg(getInteractionName(QStringLiteral("Thanks")))))
        << html.toStdString();

    SiteServer server(out.path());
    // The test server answers this path itself, so no mail leaves and no PHP is needed. The text
    // "success" is the reply on which the form's script runs the chosen interaction.
    server.answers.insert(QStringLiteral("/includes/contact.php"), "success");
    QWebEngineView view;
    ConsolePage *page = showSitePage(view, server);
    ASSERT_NE(page, nullptr);
    auto run = [&](const QString &script) { return runInPage(*page, script); };
    ASSERT_TRUE(waitUntil([&] {
        return run("(function(){var p=document.querySelector('.page-preloader');"
                   "return !p || getComputedStyle(p).visibility === 'hidden';})()").toBool();
    }, 20000));
    ASSERT_TRUE(clickElement(view, QStringLiteral("#name")));
    // The click is handled in the engine, so the field's focus is awaited before typing. Keys sent
    // earlier would go to the page and be lost to the field.
    ASSERT_TRUE(waitUntil([&] { return run("document.activeElement && document.activeElement.id").toString() == QLatin1String("name"); }, 5000));
    QTest::keyClicks(view.focusProxy(), QStringLiteral("Ann"));
    // The value must have arrived before the button is clicked, because an empty required field
    // stops the form from being submitted.
    ASSERT_TRUE(waitUntil([&] { return run("document.getElementById('name').value").toString() == QLatin1String("Ann"); }, 5000));
    ASSERT_TRUE(clickElement(view, QStringLiteral("#send")));
    ASSERT_TRUE(waitUntil([&] { return run("document.getElementById('note').textContent").toString() == QLatin1String("sent"); }, 10000));
    // Submitting alone leaves the page near its top. A position beyond 1000 pixels can only come
    // from the scroll rule, since the note lies below the 2400 pixel block.
    EXPECT_TRUE(waitUntil([&] { return run("window.scrollY").toDouble() > 1000; }, 10000)) << "scrolled to the note";
    EXPECT_TRUE(server.served.contains(QStringLiteral("/includes/contact.php")));
    EXPECT_TRUE(page->errors.isEmpty()) << page->errors.join(QLatin1Char('\n')).toStdString();
}

// The rule editor's context menu and keys, and Edit ▸ Undo and Redo from the
// menu bar while the manager is the key window: its own history, not the
// canvas's.
TEST_F(InteractionsRoad, RuleMenuKeysAndEditUndoFromTheMenu)
{
    interactionBuilder *builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("Rules")));
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Alert")));
    ASSERT_TRUE(typeInto(builder, 0, "alertField", QStringLiteral("hi")));
    ASSERT_EQ(builder->model().rules().size(), 1);
    InteractionRuleTable *table = builder->interactionRuleTable();

    // Right click ▸ Duplicate.
    table->selectRow(0);
    const auto picked =
        rightClickAndPick(table, table->visualRect(table->model()->index(0, 0)).center(), QStringLiteral("Duplicate"));
    ASSERT_TRUE(waitUntil([&] { return *picked && builder->model().rules().size() == 2; }, 5000));

    // Ctrl+D copies the selected rule, Ctrl+Backspace removes it. The keys
    // go to the focused field first, so the table must hold the focus (the
    // window may still be becoming active after the menu closed).
    builder->window()->activateWindow();
    table->setFocus();
    // The focus is asked for again at each turn, since a request made while the window is still
    // inactive may not take effect.
    ASSERT_TRUE(waitUntil([&] {
        if (QApplication::focusWidget() != table)
            table->setFocus();
        return QApplication::focusWidget() == table;
    }, 5000));
    table->selectRow(0);
    QTest::keyClick(table, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(builder->model().rules().size(), 3);
    // Selects row 0 and nothing else, whatever Ctrl+D has left selected, so that Ctrl+Backspace
    // removes exactly one rule and the count goes from 3 to 2.
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_EQ(builder->model().rules().size(), 2);

    // Edit ▸ Undo and Redo from the menu bar.
    const int canvasSteps = evaluateNow(canvas(), QStringLiteral("window.__edits || 0")).toInt();
    MainMenu *menu = MainMenu::current();
    // Brings the items' enabled state up to date, as opening the menu would. Triggering a disabled
    // action does nothing, so without this the undo could be ignored. It is repeated before the
    // redo, which became possible only through the undos.
    menu->validateMenuItems();
    QAction *undo = menu->actionForCommand(QStringLiteral("undo"));
    QAction *redo = menu->actionForCommand(QStringLiteral("redo"));
    ASSERT_TRUE(undo && redo);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    // The counts follow the history backwards. The first undo returns the rule removed by
    // Ctrl+Backspace (2 to 3), the second takes away the copy made by Ctrl+D (3 to 2), and the
    // redo makes that copy again.
    EXPECT_EQ(builder->model().rules().size(), 3);
    undo->trigger();
    EXPECT_EQ(builder->model().rules().size(), 2);
    menu->validateMenuItems();
    redo->trigger();
    EXPECT_EQ(builder->model().rules().size(), 3);
    EXPECT_EQ(evaluateNow(canvas(), QStringLiteral("window.__edits || 0")).toInt(), canvasSteps) << "the canvas kept its history";

    // Tab walks the text fields: within a rule, then into the next rule;
    // Shift+Tab walks back.
    ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Set Text")));
    // The new rule goes below the selected row, and the steps before have moved the selection. Its
    // row is therefore found by the field that only this kind of rule has here.
    int last = -1;
    for (int i = 0; i < int(builder->model().rules().size()) && last < 0; ++i)
        if (control<QLineEdit>(builder, i, "setTextIDField"))
            last = i;
    // Row 0 would not do: the last step walks back into the rule above, so there has to be one.
    ASSERT_GT(last, 0);
    auto *target = control<QLineEdit>(builder, last, "setTextIDField");
    auto *text = control<QLineEdit>(builder, last, "setTextField");
    ASSERT_TRUE(target && text);
    // The keys go to the builder's window: it must be the active one.
    builder->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(builder->window()));
    QTest::mouseClick(target, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == target; }));
    QTest::keyClick(target, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), text);
    // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so that is what has to be
    // sent.
    QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(builder, last - 1, "alertField")) << "the rule before";
}

// Interactions come in from exchange files through "+" ▸ Import
// Interactions… and by dropping the files on the list.
TEST_F(InteractionsRoad, ImportAndDropOfExchangeFiles)
{
    interactionBuilder *builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    // Writes an exchange file without using the manager. The alert starts as the catalogue's own
    // record, so its script is the known one, and only the value and the rule id are filled in.
    // The two files carry different ids because an interaction whose id is already in the project
    // is not added again. An empty name is returned when the file cannot be written.
    const auto writeExchange = [this](const char *file, const char *id, const char *name) {
        QVariantMap alert = ruleTemplateRecord(ruleTemplateIndex(QStringLiteral("alert"))).toVariant().toMap();
        alert.insert(QStringLiteral("value"), QStringLiteral("Hello"));
        alert.insert(QStringLiteral("rule-id"), QStringLiteral("1"));
        const archive::Value record = archive::Value::fromVariant(
            QVariantMap{{QStringLiteral("interaction-id"), QString::fromLatin1(id)},
                        {QStringLiteral("name"), QString::fromLatin1(name)},
                        {QStringLiteral("rules"), QVariantList{alert}}});
        QFile out(dir.filePath(QString::fromLatin1(file)));
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        out.write(interactionFileData(record));
        return out.fileName();
    };
    const QString first = writeExchange("first.zundsinteraction", "zunds-interaction-id-41", "First");
    const QString second = writeExchange("second.zundsinteraction", "zunds-interaction-id-42", "Second");
    ASSERT_FALSE(first.isEmpty() || second.isEmpty());
    QListWidget *list = builder->interactionsTable();
    ASSERT_EQ(list->count(), 0);

    // "+" ▸ Import Interactions…, the file chosen in the open panel.
    panels->answers << QStringList{first};
    auto *add = builder->findChild<QToolButton *>(QStringLiteral("addInteractionBtn"));
    ASSERT_TRUE(add && add->menu());
    // The pick has to be arranged first: QToolButton::showMenu does not return until its menu has
    // closed, so nothing placed after it could make the choice.
    const auto picked = pickInNextMenu(builder, QStringLiteral("Import Interactions..."));
    add->showMenu();
    ASSERT_TRUE(waitUntil([&] { return *picked && list->count() == 1; }, 5000))
        << *picked << " " << list->count() << " "
        << (prompter.shown.isEmpty() ? std::string() : prompter.shown.last().message.toStdString());
    // An import keeps the id from the file, unlike a paste, which draws a new one.
    EXPECT_EQ(builder->model().interactionIDAt(0), QStringLiteral("zunds-interaction-id-41"));

    // The second file dropped on the list.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(second)});
    const QPoint at = list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list->viewport(), &enter);
    // A real drag would not go on to a drop if the enter event were refused. The events are sent
    // by hand here and would arrive regardless, so the acceptance has to be checked.
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list->viewport(), &drop);
    ASSERT_TRUE(waitUntil([&] { return list->count() == 2; }, 5000));
    EXPECT_EQ(state()->customInteractionArray.size(), 2);
    // Bringing interactions in changes the project, so it must now count as unsaved.
    EXPECT_FALSE(window.document().changesSaved());
}

// With the desktop asking for reduced motion, the Animation section shows
// its notice button; a click explains what the canvas does.
TEST_F(InteractionsRoad, TheReducedMotionNoticeExplainsItself)
{
    InteractionPanelServices &services = interactionPanelServices();
    // The services are one object shared by the whole program. The original function is kept and
    // put back at the end, so that later tests see the desktop's real setting.
    const auto before = services.reduceMotion;
    services.reduceMotion = [] { return true; };
    // Replacing the function tells nobody. The signal makes the sections ask again, and for the
    // same reason it is sent a second time after the original is restored.
    emit InteractionPanelHub::instance().reduceMotionChanged();
    ASSERT_TRUE(selectElement(QStringLiteral("box")));
    auto *animation = bar->findChild<animControlsViewController *>();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(waitUntil([&] { return animation->isVisible(); }, 10000));
    auto *notice = animation->findChild<QToolButton *>(QStringLiteral("reducedMotionBtn"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    const qsizetype shown = prompter.shown.size();
    QTest::mouseClick(notice, Qt::LeftButton);
    ASSERT_EQ(prompter.shown.size(), shown + 1);
    EXPECT_TRUE(prompter.shown.last().message.contains(QLatin1String("turn off Reduced Motion")));
    services.reduceMotion = before;
    emit InteractionPanelHub::instance().reduceMotionChanged();
    EXPECT_FALSE(notice->isVisible());
}

// The link section's Custom Interaction type shows the trigger lists; a
// choice there binds the link's mouse over.
TEST_F(InteractionsRoad, TheLinkSectionsCustomInteractionBindsATrigger)
{
    interactionBuilder *builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("Hover")));
    QTest::mouseClick(builder->editRulesView()->findChild<QToolButton *>(QStringLiteral("closeEditRulesBtn")), Qt::LeftButton);
    const QString id = builder->model().interactionIDAt(0);
    QApplication::setActiveWindow(&window);

    ASSERT_TRUE(selectElement(QStringLiteral("buy")));
    auto *link = bar->findChild<QWidget *>(QStringLiteral("interactionsPanel"));
    ASSERT_NE(link, nullptr);
    auto *type = link->findChild<QComboBox *>(QStringLiteral("interactionTypeBtn"));
    ASSERT_NE(type, nullptr);
    type->setFocus();
    ASSERT_TRUE(keyComboTo(type, type->findText(QStringLiteral("Custom Interaction"))));
    auto *lists = link->findChild<customInteractionsVC *>();
    ASSERT_NE(lists, nullptr);
    ASSERT_TRUE(waitUntil([&] { return lists->isVisible(); }, 10000));
    QComboBox *over = lists->list(1);
    ASSERT_NE(over, nullptr);
    // The list may be filled after the section shows, so the wait is for the entry itself.
    // Searching too early would give -1.
    ASSERT_TRUE(waitUntil([&] { return over->findText(QStringLiteral("Hover")) >= 0; }, 5000));
    over->setFocus();
    ASSERT_TRUE(keyComboTo(over, over->findText(QStringLiteral("Hover"))));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("buy"), QStringLiteral("data-custom-interaction-mouseover")) == id; }));
    // The lists are independent: choosing a mouse over must leave the click unbound.
    EXPECT_EQ(attribute(QStringLiteral("buy"), QStringLiteral("data-custom-interaction-click")), QStringLiteral("null"));
}

// On a code page the Interactions section binds the element in the page's
// code.
TEST(InteractionsOnACodePage, ATriggerChosenInTheInspectorIsWrittenIntoTheCode)
{
    QTemporaryDir dir;
    const QString written = writeCodePageProject(
        dir, QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<a id=\"go\" href=\"#\">Go</a>\n{zunds-base-js}\n</body>\n</html>\n"));
    ASSERT_FALSE(written.isEmpty());
    // The project holds one interaction.
    ProjectState state;
    // The project is written first with its code page, then read back, given an interaction in its
    // state and written again. This way the page needs no manager and the window opens with the
    // interaction already there.
    ASSERT_TRUE(readTestProject(written, state));
    state.customInteractionArray = archive::Value::fromVariant(QVariantList{QVariantMap{
        {QStringLiteral("interaction-id"), QStringLiteral("zunds-interaction-id-9")},
        {QStringLiteral("name"), QStringLiteral("Wave")},
        {QStringLiteral("rules"), QVariantList{}}}});
    const QString path = writeTestProject(written, state);
    ASSERT_FALSE(path.isEmpty());
    Preferences prefs;
    for (const char *key : {"customInteractionsHide", "SidebarInteractionHide"})
        prefs.setBool(QString::fromLatin1(key), true);
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, path);
    ASSERT_NE(view, nullptr);
    const QVariantMap box = evaluateNow(*view, QStringLiteral("(function(){var r=document.getElementById('go').getBoundingClientRect();"
                                                              "return {x:r.left+r.width/2,y:r.top+r.height/2};})()"))
                                .toMap();
    // The rectangle comes in page pixels and the click needs widget pixels, so both coordinates
    // are scaled by the zoom before they are rounded.
    const double zoom = view->zoomFactor();
    QWidget *surface = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(surface, Qt::LeftButton, {},
                      QPoint(qRound(box.value("x").toDouble() * zoom), qRound(box.value("y").toDouble() * zoom)));
    sidebar *bar = window.findChild<sidebar *>(QStringLiteral("sidebar"));
    ASSERT_NE(bar, nullptr);
    auto *triggers = bar->findChild<customInteractionsSidebarController *>();
    ASSERT_NE(triggers, nullptr);
    ASSERT_TRUE(waitUntil([&] { return triggers->isVisible(); }, 10000)) << bar->titleLabel()->text().toStdString();
    QComboBox *click = triggers->customInteractionsViewController()->list(0);
    ASSERT_TRUE(waitUntil([&] { return click->findText(QStringLiteral("Wave")) >= 0; }, 5000));
    click->setFocus();
    ASSERT_TRUE(keyComboTo(click, click->findText(QStringLiteral("Wave"))));
    // The check is made on the page's source text and not on the shown document. An attribute set
    // only in the preview would not be found here.
    ASSERT_TRUE(waitUntil([&] {
        return activeCodePage(window)->pageCode().contains(QLatin1String("data-custom-interaction-click=\"zunds-interaction-id-9\""));
    }, 10000)) << activeCodePage(window)->pageCode().toStdString();
}

// Rule rows dragged within the rule editor move there: dropped below the
// last row they go last; the list of another kind of data is not taken.
TEST_F(InteractionsRoad, RuleRowsDraggedInTheEditorMove)
{
    interactionBuilder *builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(newInteraction(builder, QStringLiteral("Order")));
    for (const char *text : {"one", "two", "three"}) {
        ASSERT_TRUE(addRuleNamed(builder, QStringLiteral("Alert")));
        // The row is worked out after the rule was added, so it is the last one. This relies on a
        // new rule going to the end, which the first check of the order confirms.
        const int row = int(builder->model().rules().size()) - 1;
        ASSERT_TRUE(typeInto(builder, row, "alertField", QString::fromLatin1(text)));
    }
    auto order = [builder] {
        QStringList out;
        for (const RulePtr &rule : builder->model().rules())
            out << recordText(*rule, QStringLiteral("value"));
        return out;
    };
    ASSERT_EQ(order(), (QStringList{"one", "two", "three"}));
    InteractionRuleTable *table = builder->interactionRuleTable();
    QWidget *viewport = table->viewport();
    const QRect last = table->visualRect(table->model()->index(2, 0));
    // The point lies two pixels above the lower edge of the last row. In the lower part of a row a
    // drop counts as after it, so the rule goes behind "three" and not before it.
    const QPoint below(last.center().x(), last.bottom() - 2);
    auto dropAt = [viewport](QMimeData &data, const QPoint &at) {
        return test::dropData(viewport, data, at, Qt::MoveAction, true);
    };
    // The same "[0]" is offered first as plain text. It is refused although the content is
    // identical, so the format's name decides and text dragged in from elsewhere moves no rules.
    QMimeData other;
    other.setText(QStringLiteral("[0]"));
    EXPECT_FALSE(dropAt(other, below));
    EXPECT_EQ(order(), (QStringList{"one", "two", "three"}));

    QMimeData rows;
    // The data lists the dragged rows by index. Row 0 dropped behind row 2 turns one, two, three
    // into two, three, one.
    rows.setData(QStringLiteral("customInteractionRuleTableDataType"), QByteArrayLiteral("[0]"));
    ASSERT_TRUE(dropAt(rows, below));
    EXPECT_EQ(order(), (QStringList{"two", "three", "one"}));
    EXPECT_FALSE(window.document().changesSaved());
    // One step of the editor's own history: Edit ▸ Undo acts on the window in
    // front and its focus, which a user's click puts in the editor (a window
    // or a focus an earlier test left could be elsewhere).
    QApplication::setActiveWindow(builder->window());
    table->setFocus();
    ASSERT_TRUE(waitUntil([&] {
        QWidget *focus = QApplication::focusWidget();
        return QApplication::activeWindow() == builder->window() && focus && builder->window()->isAncestorOf(focus);
    }));
    MainMenu *menu = MainMenu::current();
    menu->validateMenuItems();
    QAction *undo = menu->actionForCommand(QStringLiteral("undo"));
    ASSERT_TRUE(undo && undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(order(), (QStringList{"one", "two", "three"}));
}

// The animation section sets its delay label smaller in German only.
TEST(AnimationSection, TheDelayLabelIsSmallerInGerman)
{
    // A default-constructed QLocale is the current default. It is kept here and set again below,
    // so the other tests do not run in German.
    const QLocale before;
    // The locale is set before the panel is built, because the label gets its size while the panel
    // is made. A label that is not found gives -1, which the check for a positive English size
    // catches.
    const auto delayTitleSize = [](const QLocale &locale) {
        QLocale::setDefault(locale);
        animControlsViewController panel;
        auto *title = panel.findChild<QLabel *>(QStringLiteral("animDelayTitle"));
        return title ? title->font().pointSizeF() : -1.0;
    };
    const double english = delayTitleSize(QLocale(QLocale::English, QLocale::UnitedStates));
    const double german = delayTitleSize(QLocale(QLocale::German, QLocale::Germany));
    QLocale::setDefault(before);
    EXPECT_GT(english, 0);
    // If the English size were 10 as well, the German check would pass without any special
    // treatment of that language.
    EXPECT_NE(english, 10.0) << "the label keeps the panel's own size in English";
    EXPECT_DOUBLE_EQ(german, 10.0);
}

// Shop labels whose words run long are set at 10 points in Spanish, German
// and French, each language its own.
TEST(ECommerceSection, LongShopLabelsAreSmallerInTheirLanguages)
{
    const QLocale before;
    // Builds the section in the given language and collects every form label set at 10 points, as
    // "parent's name:label text". The parent's name tells equal texts in different checkouts
    // apart, and sorting makes the result independent of the order in which the forms are found.
    const auto smallLabels = [](const QLocale &locale) {
        QLocale::setDefault(locale);
        eCommerceInteractionVC panel;
        QStringList small;
        for (QFormLayout *form : panel.findChildren<QFormLayout *>()) {
            for (int row = 0; row < form->rowCount(); ++row) {
                // A form row can have no label item, or one that holds no widget. Both end up as a
                // null pointer and are skipped.
                auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)
                                                         ? form->itemAt(row, QFormLayout::LabelRole)->widget()
                                                         : nullptr);
                if (label && label->font().pointSizeF() == 10.0)
                    small << form->parentWidget()->objectName() + QLatin1Char(':') + label->text();
            }
        }
        small.sort();
        return small;
    };
    const QStringList english = smallLabels(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList spanish = smallLabels(QLocale(QLocale::Spanish, QLocale::Spain));
    const QStringList german = smallLabels(QLocale(QLocale::German, QLocale::Germany));
    const QStringList french = smallLabels(QLocale(QLocale::French, QLocale::France));
    QLocale::setDefault(before);
    EXPECT_TRUE(english.isEmpty()) << english.join(", ").toStdString();
    // The languages have different sets, so the counts are checked one by one: 3 in Spanish, 1 in
    // German and 4 in French. A failure prints the labels that were found.
    EXPECT_EQ(spanish.size(), 3) << spanish.join(", ").toStdString();
    EXPECT_EQ(german.size(), 1) << german.join(", ").toStdString();
    EXPECT_EQ(french.size(), 4) << french.join(", ").toStdString();
    EXPECT_TRUE(german.value(0).startsWith("snipcartOptView:")) << german.join(", ").toStdString();
}

// An element that fades in as it arrives and pulses under the mouse: on the
// exported site it is still there once the pulse is over.
TEST_F(InteractionsRoad, AnElementThatArrivesAndPulsesStaysVisibleAfterTheHover)
{
    ASSERT_TRUE(selectElement(QStringLiteral("box")));
    auto *animation = bar->findChild<animControlsViewController *>();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(waitUntil([&] { return animation->isVisible(); }, 10000));
    QComboBox *style = animation->animStyleBtn();
    style->setFocus();
    ASSERT_TRUE(keyComboTo(style, style->findText(QStringLiteral("Fade In"))));
    // (With the direction last chosen anywhere in the program, if any.)
    const auto arrives = [&] { return attribute(QStringLiteral("box"), QStringLiteral("data-animation")).startsWith(QLatin1String("fadeIn")); };
    ASSERT_TRUE(waitUntil(arrives));
    // The same style list serves two settings. This choice decides which one it edits:
    // data-animation for the arrival, or data-hover-animation for the mouse over.
    QComboBox *mode = animation->animTypeBtn();
    mode->setFocus();
    ASSERT_TRUE(keyComboTo(mode, mode->findText(QStringLiteral("Mouse Over"))));
    style->setFocus();
    ASSERT_TRUE(keyComboTo(style, style->findText(QStringLiteral("Pulse"))));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("box"), QStringLiteral("data-hover-animation")) == QLatin1String("pulse"); }));
    // Choosing a hover style must not replace the arrival, because the case under test needs an
    // element that has both.
    EXPECT_TRUE(arrives());
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));

    QTemporaryDir out;
    const QString site = out.filePath(QStringLiteral("site"));
    ASSERT_EQ(runExportTool(path, site).exitCode, 0);
    SiteServer server(site);
    QWebEngineView view;
    ConsolePage *page = showSitePage(view, server);
    ASSERT_NE(page, nullptr);
    auto run = [&](const QString &script) { return runInPage(*page, script); };
    const QString opacity = QStringLiteral("getComputedStyle(document.getElementById('box')).opacity");
    // Counts the element's animations that are running at this moment. Finished ones, which may
    // still hold their last frame, are not counted.
    const QString playing = QStringLiteral("document.getElementById('box').getAnimations().filter(function(a){"
                                           "return a.playState === 'running';}).length");
    // The box has arrived: its entrance is over and it shows.
    ASSERT_TRUE(waitUntil([&] {
        // All four conditions are needed together. Before the arrival starts nothing is playing
        // either, so the class "animated" shows that it has begun; the zero count and the full
        // opacity then show that it has ended.
        return run("(function(){var p=document.querySelector('.page-preloader');"
                   "return !p || getComputedStyle(p).visibility === 'hidden';})()").toBool() &&
               run("document.getElementById('box').classList.contains('animated')").toBool() &&
               run(playing).toInt() == 0 && run(opacity).toString() == QLatin1String("1");
    }, 20000));
    // The mouse moves onto it: it pulses, and afterwards it still shows.
    const QVariantList at = run("(function(){var r=document.getElementById('box').getBoundingClientRect();"
                                "return [r.left+r.width/2,r.top+r.height/2];})()").toList();
    ASSERT_EQ(at.size(), 2);
    QWidget *target = view.focusProxy() ? view.focusProxy() : &view;
    // The mouse is first put near the page's corner and then on the box, so that the engine sees
    // it come in from outside. The page is shown at its normal size, so its coordinates are used
    // without a zoom factor.
    for (const QPoint point : {QPoint(2, 2), QPoint(qRound(at[0].toDouble()), qRound(at[1].toDouble()))}) {
        QMouseEvent move(QEvent::MouseMove, point, target->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }
    // The pulse is first seen to start and only then to end. Waiting for its absence alone would
    // succeed at once, before the hover had any effect.
    ASSERT_TRUE(waitUntil([&] { return run("document.getElementById('box').classList.contains('pulse')").toBool(); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return !run("document.getElementById('box').classList.contains('pulse')").toBool(); }, 10000));
    EXPECT_EQ(run(opacity).toString(), QStringLiteral("1"));
    EXPECT_EQ(run(playing).toInt(), 0) << "the entrance does not play again";
    EXPECT_TRUE(page->errors.isEmpty()) << page->errors.join(QLatin1Char('\n')).toStdString();
}

// An interaction that a file brings with "export" off is left out of the
// site's script; the page and the element bound to it call nothing then.
TEST_F(InteractionsRoad, AnInteractionLeftOutOfTheScriptIsCalledNowhere)
{
    // The record is put together by hand because this needs "export" set to false, which the file
    // brings along. Its one rule would change the text of "out" from "before" to "ran", so any
    // call would be visible.
    QVariantMap text = ruleTemplateRecord(ruleTemplateIndex(QStringLiteral("text"))).toVariant().toMap();
    text.insert(QStringLiteral("id"), QStringLiteral("#out"));
    text.insert(QStringLiteral("value"), QStringLiteral("ran"));
    text.insert(QStringLiteral("rule-id"), QStringLiteral("1"));
    const archive::Value record = archive::Value::fromVariant(
        QVariantMap{{QStringLiteral("interaction-id"), QStringLiteral("zunds-interaction-id-77")},
                    {QStringLiteral("name"), QStringLiteral("Quiet")},
                    {QStringLiteral("export"), false},
                    {QStringLiteral("rules"), QVariantList{text}}});
    QFile file(dir.filePath(QStringLiteral("quiet.zundsinteraction")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(interactionFileData(record));
    // Closing the file writes out what is still buffered. The import reads the same path while
    // this object is alive and could otherwise find it incomplete.
    file.close();
    interactionBuilder *builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    panels->answers << QStringList{file.fileName()};
    auto *add = builder->findChild<QToolButton *>(QStringLiteral("addInteractionBtn"));
    ASSERT_TRUE(add && add->menu());
    const auto picked = pickInNextMenu(builder, QStringLiteral("Import Interactions..."));
    add->showMenu();
    ASSERT_TRUE(waitUntil([&] { return *picked && builder->interactionsTable()->count() == 1; }, 5000));

    // Bound as a click and as the page's load and scroll interaction.
    ASSERT_TRUE(selectElement(QStringLiteral("go")));
    auto *triggers = bar->findChild<customInteractionsSidebarController *>();
    ASSERT_NE(triggers, nullptr);
    ASSERT_TRUE(waitUntil([&] { return triggers->isVisible(); }, 10000));
    QComboBox *click = triggers->customInteractionsViewController()->list(0);
    click->setFocus();
    ASSERT_TRUE(keyComboTo(click, click->findText(QStringLiteral("Quiet"))));
    ASSERT_TRUE(waitUntil([&] {
        return attribute(QStringLiteral("go"), QStringLiteral("data-custom-interaction-click")) ==
               QLatin1String("zunds-interaction-id-77");
    }));
    MainMenu::current()->actionForCommand(QStringLiteral("openPageSettings"))->trigger();
    auto *sheet = window.findChild<pageOptions *>();
    ASSERT_NE(sheet, nullptr);
    // The same interaction is set for both page events, so together with the click on "go" all
    // three kinds of binding point at something the exported script does not contain.
    for (const char *name : {"loadInteractionPopBtn", "scrollInteractionPopBtn"}) {
        auto *box = sheet->findChild<QComboBox *>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        ASSERT_TRUE(keyComboTo(box, box->findText(QStringLiteral("Quiet"))));
    }
    QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));

    QTemporaryDir out;
    const QString site = out.filePath(QStringLiteral("site"));
    ASSERT_EQ(runExportTool(path, site).exitCode, 0);
    SiteServer server(site);
    QWebEngineView view;
    ConsolePage *page = showSitePage(view, server);
    ASSERT_NE(page, nullptr);
    auto run = [&](const QString &script) { return runInPage(*page, script); };
    ASSERT_TRUE(waitUntil([&] {
        return run("(function(){var p=document.querySelector('.page-preloader');"
                   "return !p || getComputedStyle(p).visibility === 'hidden';})()").toBool();
    }, 20000));
    ASSERT_TRUE(clickElement(view, QStringLiteral("#go")));
    for (int i = 0; i < 3; ++i)
        wheelNotches(view.focusProxy(), -3);
    // A real scroll is confirmed before the text is checked. Without it the scroll binding would
    // have had no occasion to call anything.
    ASSERT_TRUE(waitUntil([&] { return run("window.scrollY").toDouble() > 0; }, 5000));
    EXPECT_EQ(run("document.getElementById('out').textContent").toString(), QStringLiteral("before"));
    // The unchanged text alone is not enough: a call to a function that does not exist would leave
    // it unchanged too, but it would log an error in the console.
    EXPECT_TRUE(page->errors.isEmpty()) << page->errors.join(QLatin1Char('\n')).toStdString();
}

// The Animation section's reset button shows exactly while the element has
// an animation setting: none on a plain element, and a fast speed or endless
// loops are settings like any other.
TEST_F(InteractionsRoad, TheAnimationResetShowsForEverySettingAndOnlyThen)
{
    ASSERT_TRUE(selectElement(QStringLiteral("go")));
    auto *animation = bar->findChild<animControlsViewController *>();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(waitUntil([&] { return animation->isVisible(); }, 10000));
    QComboBox *mode = animation->animTypeBtn();
    // The section can come up in another mode than the first, so it is brought back to entry 0
    // before the settings are tried.
    if (mode->currentIndex() != 0) {
        mode->setFocus();
        ASSERT_TRUE(keyComboTo(mode, 0));
    }
    QPushButton *reset = animation->clearStyleBtn();
    EXPECT_TRUE(waitUntil([&] { return !reset->isVisible(); }, 3000)) << "a plain element has nothing to reset";
    const struct
    {
        QComboBox *box;
        const char *title, *cls;
    } settings[] = {{animation->animSpeedBtn(), "Fast", "animSpeedFast"},
                    {animation->animLoopsBtn(), "Infinite", "animLoopInfinite"}};
    for (const auto &setting : settings) {
        SCOPED_TRACE(setting.title);
        // Takes away what the turn before has set. In the second turn the button must then show
        // because of the endless loops and not because of a leftover "Fast".
        QTest::mouseClick(reset, Qt::LeftButton);
        setting.box->setFocus();
        ASSERT_TRUE(keyComboTo(setting.box, setting.box->findText(QString::fromLatin1(setting.title))));
        ASSERT_TRUE(waitUntil([&] {
            return attribute(QStringLiteral("go"), QStringLiteral("class")).contains(QLatin1String(setting.cls));
        }));
        EXPECT_TRUE(waitUntil([&] { return reset->isVisible(); }, 3000));
    }
    QTest::mouseClick(reset, Qt::LeftButton);
    // Both class names begin with "anim", so searching for that part covers them and any other
    // class with that prefix.
    ASSERT_TRUE(waitUntil([&] { return !attribute(QStringLiteral("go"), QStringLiteral("class")).contains(QLatin1String("anim")); }));
    EXPECT_TRUE(waitUntil([&] { return !reset->isVisible(); }, 3000));
}

// Picking the hover style an element already has changes nothing on it; the
// next element selected still shows its own settings.
TEST_F(InteractionsRoad, PickingTheSameHoverStyleAgainKeepsTheSectionFollowingTheSelection)
{
    ASSERT_TRUE(selectElement(QStringLiteral("box")));
    auto *animation = bar->findChild<animControlsViewController *>();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(waitUntil([&] { return animation->isVisible(); }, 10000));
    QComboBox *mode = animation->animTypeBtn();
    mode->setFocus();
    ASSERT_TRUE(keyComboTo(mode, mode->findText(QStringLiteral("Mouse Over"))));
    QComboBox *style = animation->animStyleBtn();
    style->setFocus();
    ASSERT_TRUE(keyComboTo(style, style->findText(QStringLiteral("Pulse"))));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("box"), QStringLiteral("data-hover-animation")) == QLatin1String("pulse"); }));
    // Pulse picked once more from the open list.
    style->showPopup();
    QAbstractItemView *list = style->view();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }, 3000));
    // The row is scrolled into view before its rectangle is used, because a click can only hit a
    // row inside the list's visible part. Picking the current entry again leaves the index as it
    // is, so QComboBox reports an activation but no change; that is the case meant here.
    const QModelIndex pulse = style->model()->index(style->findText(QStringLiteral("Pulse")), 0);
    list->scrollTo(pulse);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(pulse).center());
    ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }, 3000));

    ASSERT_TRUE(selectElement(QStringLiteral("go")));
    // "go" has no hover animation, so the list has to return to "None". A section that still
    // believed itself in the middle of an edit would go on showing "Pulse".
    EXPECT_TRUE(waitUntil([&] { return style->currentText() == QLatin1String("None"); }, 3000)) << style->currentText().toStdString();
    mode->setFocus();
    // Leaves the mode at its first entry again, so that a later test does not start in the mouse
    // over mode.
    ASSERT_TRUE(keyComboTo(mode, 0));
}

// The scroll effect's numbers typed into the section reach the element as
// whole numbers; "Continuous" needs both directions and goes with either.
TEST_F(InteractionsRoad, ScrollEffectNumbersAndContinuousReachTheElement)
{
    ASSERT_TRUE(selectElement(QStringLiteral("box")));
    auto *scroll = bar->findChild<scrollFXControlsViewController *>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(waitUntil([&] { return scroll->isVisible(); }, 10000));
    // The order of the rows counts. "12px" is stored as 12, with the unit dropped. The resistance
    // appears twice: 30 first puts the attribute there, so that the 0 in the last row has
    // something to remove, which reads back as "null".
    const struct
    {
        QLineEdit *field;
        const char *typed, *attribute, *stored;
    } numbers[] = {{scroll->delayField(), "12px", "data-scroll-fx-delay", "12"},
                   {scroll->resistanceField(), "30", "data-scroll-fx-resistance", "30"},
                   {scroll->lockDistanceField(), "200", "data-scroll-lock-distance", "200"},
                   {scroll->resistanceField(), "0", "data-scroll-fx-resistance", "null"}};
    for (const auto &number : numbers) {
        SCOPED_TRACE(number.typed);
        QTest::mouseClick(number.field, Qt::LeftButton);
        QTest::keyClick(number.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(number.field, Qt::Key_Backspace);
        QTest::keyClicks(number.field, QString::fromLatin1(number.typed));
        EXPECT_TRUE(waitUntil([&] {
            return attribute(QStringLiteral("box"), QString::fromLatin1(number.attribute)) == QLatin1String(number.stored);
        })) << attribute(QStringLiteral("box"), QString::fromLatin1(number.attribute)).toStdString();
    }
    QCheckBox *continuous = scroll->scrollFXcontinuousCheck();
    // No direction has been chosen yet, so the box must be disabled. The numbers entered above do
    // not count as directions.
    EXPECT_FALSE(continuous->isEnabled());
    // The segments read by position: 0 is no direction, and for the way in 1 is left and 2 is
    // down. For the way out, segment 1 is right, as the classes checked below show.
    QTest::mouseClick(scroll->scrollInDirSeg(), Qt::LeftButton, {}, scroll->scrollInDirSeg()->segmentRect(2).center());
    QTest::mouseClick(scroll->scrollOutDirSeg(), Qt::LeftButton, {}, scroll->scrollOutDirSeg()->segmentRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return continuous->isEnabled(); }, 3000));
    QTest::mouseClick(continuous, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return attribute(QStringLiteral("box"), QStringLiteral("class")).contains(QLatin1String("scroll-fx-continuous"));
    }));
    QTest::mouseClick(scroll->scrollInDirSeg(), Qt::LeftButton, {}, scroll->scrollInDirSeg()->segmentRect(0).center());
    ASSERT_TRUE(waitUntil([&] {
        return !attribute(QStringLiteral("box"), QStringLiteral("class")).contains(QLatin1String("scroll-fx-continuous"));
    }));
    // Losing one direction takes three things with it: the class on the element, the box's check
    // mark and its being enabled. The direction out is a setting of its own and stays.
    EXPECT_FALSE(continuous->isEnabled());
    EXPECT_FALSE(continuous->isChecked());
    EXPECT_TRUE(attribute(QStringLiteral("box"), QStringLiteral("class")).contains(QLatin1String("scroll-fx-out-right")));
    // One undo brings the direction and "Continuous" back together.
    QApplication::setActiveWindow(&window);
    MainMenu::current()->actionForCommand(QStringLiteral("undo"))->trigger();
    EXPECT_TRUE(waitUntil([&] {
        // The classes are read once per turn, so both names are looked for in the same state of
        // the element. If the direction and "Continuous" had been recorded as two steps, a single
        // undo would bring back only one of them.
        const QString classes = attribute(QStringLiteral("box"), QStringLiteral("class"));
        return classes.contains(QLatin1String("scroll-fx-in-down")) && classes.contains(QLatin1String("scroll-fx-continuous"));
    })) << attribute(QStringLiteral("box"), QStringLiteral("class")).toStdString();
}
