/*
 * Drives the controls as live widgets: key, mouse and enter events go in, and the resulting text,
 * colours, scale, geometry and recorded calls are compared. Some tests reach process-wide state
 * such as the theme, the main menu, the URL opener, the font picker factory and the sound player,
 * and these are put back before the test ends because the values installed point at locals. Timed
 * effects are checked in two ways: waitFor runs the event loop until a condition holds, while
 * SteppedAnimationClock takes over Qt's animation time so that half-way values can be read too.
 */
#include "controls/controlcolours.h"
#include "controls/controltheme.h"
#include "controls/ui/aibutton.h"
#include "controls/ui/backgrounds.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/hoverbuttons.h"
#include "controls/ui/labels.h"
#include "controls/ui/pilllabels.h"
#include "controls/ui/popoverbuttons.h"
#include "controls/ui/searchfields.h"
#include "controls/ui/viewanimations.h"
#include "controls/ui/viewextensions.h"
#include "platform/preferences.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QAbstractAnimation>

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Waits (processing events) until `done` or the time runs out.
bool waitFor(const std::function<bool()> &done, int ms = 3000)
{
    // Monotonic, so a change of the system clock during a test cannot stretch or cut the wait.
    QElapsedTimer timer;
    timer.start();
    // The condition is asked before the time, so one that already holds returns without any
    // waiting.
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(10);
    // Asked once more, so a change that lands during the last 10 ms wait still counts as success.
    // With ms at 0 this is the only effect: the current state is returned.
    return done();
}

// Turns the callbacks into strings, so that one list comparison checks their kind, order and text
// together, and for changes the menu as well.
struct RecordingDelegate : searchMenuItemDelegate
{
    QStringList calls;
    void searchMenuItemDidChangeSearch(searchMenuItem *, const QString &text, QMenu *menu) override
    {
        // The two-argument arg() fills both places in one pass, so typed text that itself contains
        // "%2" is not replaced. A null menu gives an empty title instead of a crash.
        calls << QStringLiteral("change:%1:%2").arg(text, menu ? menu->title() : QString());
    }
    void searchMenuItemDidSubmitSearch(searchMenuItem *, const QString &text, QMenu *) override
    {
        calls << QStringLiteral("submit:%1").arg(text);
    }
    void searchMenuItemDidCancel(searchMenuItem *, QMenu *) override { calls << QStringLiteral("cancel"); }
};

// Overrides the change callback alone. This compiles only while the base class has bodies for
// submit and cancel, so making those pure virtual would break it.
struct ChangeOnlyDelegate : searchMenuItemDelegate
{
    int changes = 0;
    void searchMenuItemDidChangeSearch(searchMenuItem *, const QString &, QMenu *) override { ++changes; }
};

} // namespace

TEST(SearchMenuItemUi, ReportsChangesSubmitAndCancel)
{
    // Declared first and so destroyed last, because both the item and the static main menu pointer
    // refer to it.
    QMenu mainMenu(QStringLiteral("Main"));
    searchMenuItem::setMainMenu(&mainMenu);
    searchMenuItem *item = searchMenuItem::searchItem(&mainMenu);
    RecordingDelegate delegate;
    item->setSearchDelegate(&delegate);
    QLineEdit *field = item->searchField();
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search…"));

    // keyClicks sends one key at a time, which is why two change calls are expected, first "a" and
    // then "ab".
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Return);
    // Escape reports the cancel first and clears the text afterwards. The clearing is itself a
    // change, recorded with nothing between the colons as "change::Main".
    QTest::keyClick(field, Qt::Key_Escape);
    // Not in any menu: the main menu is passed.
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("change:a:Main"), QStringLiteral("change:ab:Main"),
                                           QStringLiteral("submit:ab"), QStringLiteral("cancel"),
                                           QStringLiteral("change::Main")}));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(item->searchText().isEmpty());

    QMenu pages(QStringLiteral("Pages"));
    // Once the item is an action of a menu, that menu is reported in place of the main one.
    pages.addAction(item);
    delegate.calls.clear();
    // Escape left the field empty, so "x" is the whole text that gets reported.
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("change:x:Pages")});

    item->setFieldWidth(300);
    // The field is 30 pixels narrower than the width asked for: 300 - 30 = 270.
    EXPECT_EQ(field->width(), 270);

    // A delegate with only the change operation gets nothing else.
    ChangeOnlyDelegate partial;
    // The field still holds "x" from above. Return adds nothing to the count, and Escape clears
    // the "x", which is the single change expected below.
    item->setSearchDelegate(&partial);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(partial.changes, 1);
    // The pointer is static and would outlive the local menu, so it is cleared before the menu is
    // destroyed.
    searchMenuItem::setMainMenu(nullptr);
}

TEST(SearchFieldUi, RecentsMenuOnlyWithAutosaveName)
{
    appSearchField plain;
    EXPECT_EQ(plain.searchMenu(), nullptr);
    appSearchField recents;
    recents.setRecentsAutosaveName(QStringLiteral("testSearches"));
    // Entries kept under this name from earlier use would otherwise show up in the lists compared
    // below.
    recents.clearRecentSearches();
    // A fatal check, because the menu is dereferenced further down.
    ASSERT_NE(recents.searchMenu(), nullptr);
    // The menu's button at the field's start shows an icon wherever the field runs.
    auto *open = recents.findChild<QAction *>(QStringLiteral("recentSearchesButton"));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->icon().isNull());
    recents.setText(QStringLiteral("hero"));
    // Return is what puts the text into the recent searches; setText alone only fills the field.
    QTest::keyClick(&recents, Qt::Key_Return);
    EXPECT_EQ(recents.recentSearches(), QStringList{QStringLiteral("hero")});
    QStringList titles;
    for (QAction *action : recents.searchMenu()->actions()) {
        // Compares the rows a user can see: actions that are present but hidden, and separators,
        // are left out, while the order is kept.
        if (action->isVisible() && !action->isSeparator())
            titles << action->text();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Recent Searches"), QStringLiteral("hero"),
                                   QStringLiteral("Clear Menu")}));
}

TEST(SearchFieldUi, AddressFieldSwitchesBetweenCleanAndFullText)
{
    // The window comes first so that the two fields, which live on the stack, are destroyed before
    // it. In the other order the window would try to delete them as its children.
    QWidget window;
    webAddressSearchField field(&window);
    QLineEdit other(&window);
    other.move(0, 40);
    field.resize(300, 28);
    window.show();
    // Focus starts in the other field, so the address field is at rest and shows its short text.
    other.setFocus();
    field.setAddress(QStringLiteral("example.com/about"), QStringLiteral("https://example.com/about.html"));
    EXPECT_EQ(field.text(), QStringLiteral("example.com/about"));
    EXPECT_TRUE(field.alignment() & Qt::AlignHCenter);
    // A 24 pixel square ending 4 pixels before the right edge: 300 - 24 - 4 = 272. The top is 2
    // because (28 - 24) / 2 centres it in the field's height.
    EXPECT_EQ(field.pageSelectBtn()->geometry(), QRect(300 - 24 - 4, 2, 24, 24));

    // Picks the button by child order, so another tool button created later inside the field would
    // get this click instead.
    QTest::mouseClick(field.findChildren<QToolButton *>().last(), Qt::LeftButton);
    EXPECT_TRUE(field.isEditingAddress());
    EXPECT_EQ(field.text(), QStringLiteral("https://example.com/about.html"));
    EXPECT_TRUE(field.alignment() & Qt::AlignLeft);
    // Escape leaves editing and brings back the short text together with its centred alignment.
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_FALSE(field.isEditingAddress());
    EXPECT_EQ(field.text(), QStringLiteral("example.com/about"));
    EXPECT_TRUE(field.alignment() & Qt::AlignHCenter);
}

TEST(LimitedTextFieldUi, CutsPasteAndCounts)
{
    limitedTextField field;
    QLabel counter;
    field.setCharacterCountLabel(&counter);
    field.setCharacterLimit(10);
    field.setFocus();
    // insert puts the text in with one step, so the limit has to shorten it: 14 characters come in
    // and the first 10 stay.
    field.insert(QStringLiteral("abcdefghijklmn")); // a 14-character paste
    EXPECT_EQ(field.text(), QStringLiteral("abcdefghij"));
    // The cursor ends behind the last character kept, not at 14 where the full text would have put
    // it.
    EXPECT_EQ(field.cursorPosition(), 10);
    EXPECT_EQ(counter.text(), QStringLiteral("10 / 10"));
    // The colour at the limit is kept for comparison; one character fewer has to give a different
    // one.
    const QColor red = counter.palette().color(QPalette::WindowText);
    field.backspace();
    EXPECT_EQ(counter.text(), QStringLiteral("9 / 10"));
    EXPECT_NE(counter.palette().color(QPalette::WindowText), red);

    // A negative limit is stored as 0, which means no limit: all 14 characters stay and the label
    // shows the bare count without " / ".
    field.setCharacterLimit(-5);
    EXPECT_EQ(field.characterLimit(), 0);
    field.setStringValue(QStringLiteral("abcdefghijklmn"));
    EXPECT_EQ(counter.text(), QStringLiteral("14"));
    field.setCharacterLimit(10);
    // A null string counts as empty text, so the label reads "0 / 10" and not an empty string.
    field.setStringValue(QString());
    EXPECT_EQ(counter.text(), QStringLiteral("0 / 10"));
}

TEST(LabelsUi, ThemeFitAndClickThrough)
{
    // Sets a known start, since the theme is shared by the whole process and the colours below
    // depend on it.
    ControlTheme::instance().setAppDarkMode(false);
    appLabel label(QStringLiteral("Title"));
    const QColor light = label.textColour();
    ControlTheme::instance().setAppDarkMode(true);
    EXPECT_NE(label.textColour(), light); // recoloured without reopening
    ControlTheme::instance().setAppDarkMode(false);
    EXPECT_EQ(label.textColour(), light);

    label.setPreventMouseEvents(true);
    EXPECT_TRUE(label.testAttribute(Qt::WA_TransparentForMouseEvents));

    QFont font = label.font();
    font.setPointSizeF(13);
    label.setFont(font);
    // The upper bound equals the starting size, so fitting can only shrink the text.
    label.setMaxFontSize(13);
    label.resize(40, 20);
    // Far too long for 40 pixels at any size, so the search for a fitting size ends at its lower
    // bound of 8.
    label.setText(QStringLiteral("A rather long label text"));
    label.setScaleTextToFit(true);
    EXPECT_EQ(label.font().pointSizeF(), 8); // nothing fits: the minimum

    appFieldFormatter formatter;
    int pos = 0;
    // Empty input has to be acceptable as well, or the user could not clear a field that uses this
    // formatter.
    for (const char *text : {"123", ""}) {
        QString input = QString::fromUtf8(text);
        EXPECT_EQ(formatter.validate(input, pos), QValidator::Acceptable) << text;
    }
    QString bad = QStringLiteral("1.5");
    // The dot makes the input Invalid and not Intermediate, so a line edit refuses the key at
    // once.
    EXPECT_EQ(formatter.validate(bad, pos), QValidator::Invalid);

    alertView banner;
    banner.setType(QStringLiteral("Success"));
    EXPECT_EQ(banner.backgroundColour(), QColor(Qt::white));
    banner.setType(QStringLiteral("danger"));
    EXPECT_EQ(banner.borderColour().name(), QStringLiteral("#fc4646"));
}

TEST(PillLabelUi, ClickOpensOnlyHttpsAndNeedsAnActionName)
{
    QList<QUrl> opened;
    // Replaces the real opener, so clicks are collected in the list and no browser starts.
    pillLabel::setUrlOpener([&opened](const QUrl &url) { opened << url; });
    pillLabel pill(QStringLiteral("Docs"));
    pill.resize(100, 24);
    pill.show();
    QTest::mouseClick(&pill, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    // Built by hand because the test does not move the real pointer. sendEvent does not take
    // ownership, so the same event can be sent again below.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&pill, &enter);
    EXPECT_FALSE(pill.hoverMode()); // no action: no pointer reaction

    pill.setActionName(QStringLiteral("http://example.com"));
    QApplication::sendEvent(&pill, &enter);
    EXPECT_TRUE(pill.hoverMode());
    // An http address makes the pill react to the pointer, yet the click opens nothing; only the
    // https one gets through.
    QTest::mouseClick(&pill, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    pill.setActionName(QStringLiteral("https://example.com/help"));
    QTest::mouseClick(&pill, Qt::LeftButton);
    // Fatal, because first() must not be called on an empty list.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://example.com/help")));
    // The opener holds a reference to the local list, so it must be gone before the list is.
    pillLabel::setUrlOpener({});
}

TEST(ButtonsUi, HoverZoomRules)
{
    // The rows give the order of the rules. A custom factor of 0 means none is set and gives 1.05;
    // a custom 1.2 is used as it is; a filled button grows to 1.01 even with a custom 1.2; a
    // disabled one stays at 1.0.
    struct Case
    {
        bool fill;
        double custom;
        bool enabled;
        double expected;
    } cases[] = {
        {false, 0, true, 1.05}, {false, 1.2, true, 1.2}, {true, 1.2, true, 1.01}, {false, 0, false, 1.0}};
    for (const Case &c : cases) {
        // A new button per row, so no scale or hover state carries over from the row before.
        appHoverBtn button(QStringLiteral("Go"));
        button.setFillBtn(c.fill);
        button.setCustomScaleFactor(c.custom);
        button.setEnabled(c.enabled);
        button.resize(80, 30);
        button.show();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
        // The zoom is animated, so the final scale is waited for. The tolerance absorbs rounding,
        // and the streamed values tell which row failed.
        EXPECT_TRUE(waitFor([&] { return std::abs(ViewAnimations::viewScale(&button) - c.expected) < 1e-6; }))
            << c.fill << " " << c.custom << " " << ViewAnimations::viewScale(&button);
    }
    // A disabled round button still zooms.
    circleBtn round(QRect(0, 0, 30, 30), {{QStringLiteral("brandBtn"), true}});
    round.setEnabled(false);
    round.show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&round, &enter);
    EXPECT_TRUE(waitFor([&] { return std::abs(ViewAnimations::viewScale(&round) - 1.1) < 1e-6; }));
    EXPECT_EQ(round.bgColor().name(), QStringLiteral("#721bff"));
}

TEST(ButtonsUi, TabsFollowTheirTargetAndTheTheme)
{
    appTabBtn tab;
    QWidget target;
    // Shown first, so that hiding it through the tab is a visible change.
    target.show();
    tab.setTargetView(&target);
    // The tab state drives the target: off hides it, on shows it again.
    tab.setActivateTab(false);
    EXPECT_FALSE(target.isVisible());
    tab.setActivateTab(true);
    EXPECT_TRUE(target.isVisible());
    EXPECT_TRUE(tab.selectedTab());
    // A theme change restyles the tab and must not lose its selection on the way.
    ControlTheme::instance().setAppDarkMode(true);
    EXPECT_TRUE(tab.selectedTab());
    ControlTheme::instance().setAppDarkMode(false);

    appSwitch toggle;
    toggle.type = QStringLiteral("playSoundEffects");
    QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
    toggle.click();
    EXPECT_TRUE(toggle.isChecked());
    // One click must give one signal; a second toggle inside the switch would raise this count.
    EXPECT_EQ(toggled.count(), 1);

    prefsCheckBox box;
    box.prefsName = QStringLiteral("useGrid");
    // Written through the member and read through Qt's property system, so both have to reach the
    // same value.
    EXPECT_EQ(box.property("prefsName"), QStringLiteral("useGrid"));
}

TEST(PopoverButtonsUi, FontButtonTitlesAndCollapseToggle)
{
    fontSelectionButton font;
    appLabel label;
    font.setControlLabel(&label);
    // Quotes around a family name belong to the stored value and are dropped for display.
    font.setTitle(QStringLiteral("\"Open Sans\""));
    EXPECT_EQ(font.text(), QStringLiteral("Open Sans"));
    // isHidden reads the button's own state. isVisible would be false in both cases here, because
    // the parent is not shown.
    EXPECT_FALSE(font.clearBtn()->isHidden());
    EXPECT_FALSE(font.showsDropdownImage());
    EXPECT_EQ(label.textColour(), activatedLabelColour(false));
    font.setTitle(QStringLiteral("Inherited"));
    EXPECT_TRUE(font.clearBtn()->isHidden());
    EXPECT_TRUE(font.showsDropdownImage());

    // With false as second argument no clear button is created, so callers must expect a null
    // pointer from clearBtn().
    fontSelectionButton noClear(nullptr, false);
    noClear.setTitle(QStringLiteral("sans-serif"));
    EXPECT_EQ(noClear.clearBtn(), nullptr);
    EXPECT_FALSE(noClear.showsDropdownImage());

    // Toggling: open, close, open.
    int made = 0;
    // Counts how often a picker is made. The lambda refers to a local, so the factory is emptied
    // again below.
    fontSelectionButton::setPickerFactory([&made](fontSelectionButton *) {
        ++made;
        return new QWidget(nullptr, Qt::Tool);
    });
    QWidget host;
    fontSelectionButton toggler(&host);
    host.show();
    toggler.showFontMenu();
    EXPECT_TRUE(fontSelectionButton::fontMenuOpen());
    // The picker is 8 pixels narrower than its button and has a fixed height of 264.
    EXPECT_EQ(toggler.webFontMenuController()->size(), QSize(toggler.width() - 8, 264));
    toggler.showFontMenu();
    EXPECT_FALSE(fontSelectionButton::fontMenuOpen());
    toggler.showFontMenu();
    EXPECT_TRUE(fontSelectionButton::fontMenuOpen());
    // Two openings but a single factory call: closing keeps the picker and the next opening shows
    // it again.
    EXPECT_EQ(made, 1);
    toggler.showFontMenu();
    // The picker was made without a parent, so the test deletes it itself, after the call above
    // has closed it.
    delete toggler.webFontMenuController();
    fontSelectionButton::setPickerFactory({});

    // The value is saved outside the widget and could remain from an earlier run, so it is removed
    // to get the unset start.
    Preferences().remove(QStringLiteral("SidebarInteractionHide"));
    sidebarCollapseBtn collapse;
    collapse.setOptionType(QStringLiteral("SidebarInteractionHide"));
    EXPECT_EQ(collapse.collapseIconName(), QStringLiteral("section-arrow-left"));
    QSignalSpy toggledSection(&collapse, &sidebarCollapseBtn::toggleSectionCollapse);
    collapse.click();
    EXPECT_EQ(toggledSection.count(), 1);
    // The click saves the new state as a 64-bit integer, and the icon below follows from it.
    EXPECT_EQ(Preferences().value(QStringLiteral("SidebarInteractionHide")), QVariant(qlonglong(1)));
    EXPECT_EQ(collapse.collapseIconName(), QStringLiteral("section-arrow-down"));

    appPopButton pop;
    pop.setControlLabel(&label);
    // A null title means nothing is chosen, so the label goes back to its own colour; a real value
    // such as "12px" gives it the activated one.
    pop.setTitle(QString());
    EXPECT_EQ(label.textColour(), label.getLabelColor());
    pop.setTitle(QStringLiteral("12px"));
    EXPECT_EQ(label.textColour(), activatedLabelColour(false));
    // The title gets the button's width less 34 pixels: 200 - 34 = 166.
    EXPECT_EQ(themeSelectorBtn::titleWidth(200), 166);
}

TEST(AIButtonUi, PressTurnsBusyFailureWarnsAndDisabledPressesDoNothing)
{
    QStringList played;
    // Collects the sound names, so the test stays silent and can check which sound was asked for.
    aiButton::setDefaultSoundPlayer([&](const QString &name) { played << name; });
    aiButton button;
    button.show();
    int actions = 0;
    // Checked inside the handler, because afterwards it could not be told whether the busy state
    // came before or after the action.
    QObject::connect(&button, &QToolButton::clicked, [&] {
        EXPECT_TRUE(button.busy()) << "busy before the action runs";
        ++actions;
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    // The button stays busy until it is told that the task has ended.
    button.setTaskState(false);
    EXPECT_FALSE(button.busy());

    const QString idle = button.text();
    // A failure ends the busy state, disables the button, changes its text and plays one sound.
    button.taskFailed();
    EXPECT_FALSE(button.busy());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_NE(button.text(), idle);
    EXPECT_EQ(played, QStringList{"Basso"});
    // The button is still disabled by the failure, so this press must neither turn it busy nor run
    // the action: the count stays at 1.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.busy());
    EXPECT_EQ(actions, 1);
    aiButton::setDefaultSoundPlayer({});
}

// Animation time that moves only when the test says: every step is the
// same whatever else the machine is doing.
class SteppedAnimationClock : public QAnimationDriver
{
public:
    // install() puts this driver in place of Qt's default one, and the destructor gives it back.
    // Stepped time therefore lasts exactly as long as the object, which is why the tests create it
    // inside a block.
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }
    qint64 elapsed() const override { return m_now; }
    // Animations start through queued calls, so events run before each tick.
    void step(qint64 ms)
    {
        // Goes in ticks of 10 ms and rounds up: step(150) makes 15 ticks, while step(15) would
        // move the time by 20.
        for (qint64 done = 0; done < ms; done += 10) {
            QCoreApplication::processEvents();
            m_now += 10;
            advance();
        }
        // Lets calls that were queued by the last tick run before the caller looks at the result.
        QCoreApplication::processEvents();
    }

private:
    qint64 m_now = 0;
};

TEST(AnimationsUi, PulseEndsUnscaledAndFadeOutHideRestoresOpacity)
{
    QWidget window;
    window.resize(200, 200);
    QWidget view(&window);
    view.setGeometry(50, 50, 40, 40);
    window.show();
    ViewAnimations &animations = ViewAnimations::sharedAnimationController();
    {
        // Lives only in this block, so the waitFor calls further down run on real time again.
        SteppedAnimationClock clock;
        animations.scalePulse(&view, 1.1f);
        // Stops in the middle of the pulse to see it grown; at 450 ms in total it must be back at
        // exactly 1.0.
        clock.step(150);
        EXPECT_GT(ViewAnimations::viewScale(&view), 1.0);
        clock.step(300);
        EXPECT_EQ(ViewAnimations::viewScale(&view), 1.0);

        // Two scale-ups in a row: the second restarts from unscaled.
        animations.scaleUp(&view, 1.2f, false);
        clock.step(100);
        animations.scaleUp(&view, 1.2f, false);
        // Read without a step in between, so the reset has to happen inside the call itself.
        EXPECT_EQ(ViewAnimations::viewScale(&view), 1.0);
        clock.step(300);
        // The target is passed as a float, and 1.2f is about 1.20000005 as a double, so an exact
        // comparison with 1.2 would fail.
        EXPECT_NEAR(ViewAnimations::viewScale(&view), 1.2, 1e-6);
    }

    animations.fadeOutHide(&view, 0.3f);
    EXPECT_TRUE(waitFor([&] { return view.isHidden(); }));
    // Opacity is put back after hiding, so the next show() does not bring up an invisible view.
    EXPECT_EQ(ViewAnimations::viewOpacity(&view), 1.0);

    view.show();
    const QPoint start = view.pos();
    animations.fadeOutDown(&view, 20);
    EXPECT_TRUE(waitFor([&] { return view.isHidden(); }));
    // The view moves while it fades, and its old position has to be restored once it is hidden.
    EXPECT_EQ(view.pos(), start);
    EXPECT_EQ(ViewAnimations::viewOpacity(&view), 1.0);
    view.show();
    {
        SteppedAnimationClock clock;
        animations.fadeOutUp(&view, 20);
        // Early in the fade: already partly transparent but not hidden yet.
        clock.step(50);
        EXPECT_LT(ViewAnimations::viewOpacity(&view), 1.0);
        EXPECT_FALSE(view.isHidden());
        clock.step(1000);
        EXPECT_TRUE(view.isHidden());
        EXPECT_EQ(view.pos(), start);
        // Unlike the two fades above, this one leaves the opacity at 0, so a plain show()
        // afterwards is not enough to see the view.
        EXPECT_EQ(ViewAnimations::viewOpacity(&view), 0.0);
    }
}

TEST(BackgroundsUi, CornersDividersAndAutoresizing)
{
    appWindowBackground background;
    EXPECT_EQ(background.cornerRadius(), 12);
    EXPECT_EQ(background.borderWidth(), 0.5);
    // Corner mode turns off both the rounding and the border.
    background.setCornerMode(true);
    EXPECT_EQ(background.cornerRadius(), 0);
    EXPECT_EQ(background.borderWidth(), 0);
    // A static switch that has to reach backgrounds which already exist. It is turned off again
    // below so that later tests start without it.
    appWindowBackground::setDuplicateWindowOpen(true);
    EXPECT_TRUE(background.testAttribute(Qt::WA_TransparentForMouseEvents));
    appWindowBackground::setDuplicateWindowOpen(false);
    EXPECT_FALSE(background.testAttribute(Qt::WA_TransparentForMouseEvents));

    appSubWindowToolbarView strip;
    strip.fitSubviews = true;
    auto *a = new QWidget(&strip), *b = new QWidget(&strip), *c = new QWidget(&strip);
    strip.resize(300, 30);
    // Called directly, because Qt holds back resize events for a widget that is not shown. Three
    // children share 300 pixels, 100 for each.
    strip.layoutSubviews();
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(b->x(), 100);
    EXPECT_EQ(c->x(), 200);
    EXPECT_EQ(c->width(), 100);

    QWidget parent;
    parent.resize(200, 100);
    // Shown so that the resizes below deliver their events at once.
    parent.show();
    auto *child = new QWidget(&parent);
    child->setGeometry(10, 10, 100, 20);
    // With the width free, the child takes up the extra space: the parent grows by 100, so the
    // width goes from 100 to 200 and the right margin stays 90.
    fixWidth(child, false);
    parent.resize(300, 100);
    QApplication::processEvents();
    EXPECT_EQ(child->geometry(), QRect(10, 10, 200, 20));
    fixWidth(child, true);
    // Now the left edge is free and the width fixed, so another 100 pixels move the child from 10
    // to 110; the right margin is still 400 - 110 - 200 = 90.
    fixLeftEdge(child, false);
    parent.resize(400, 100);
    QApplication::processEvents();
    EXPECT_EQ(child->geometry(), QRect(110, 10, 200, 20));
}
