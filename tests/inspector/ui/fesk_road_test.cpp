// Custom component controls on the real window, engine and editor page: an
// installed fixture component (its data.fesk from our archive writer, a
// scripted index.html) builds its controls; a change is stored on the
// instance with one change and one undo step and reaches the component's
// function, whose answers change the sidebar; a component that is not
// installed shows the store's answer.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "canvas/notificationbus.h"
#include "components/componenthooks.h"
#include "components/feskpaths.h"
#include "inspector/editorcall.h"
#include "inspector/fesk/feskmessages.h"
#include "inspector/fesk/ui/feskpanel.h"
#include "inspector/ui/sidebar.h"
#include "model/archive/keyedarchive.h"
#include "model/project/projectload.h"
#include "model/text/scriptliteral.h"
#include "platform/preferences.h"
#include "support/scriptedprompter.h"
#include "inspectorsite.h"
#include "support/testprojects.h"

#include <QApplication>
#include <QCheckBox>
#include "components/componentdocument.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Builds one UIArray row with the five keys the fixture's controls share. An empty function means
// the row names no script callback, as for extra, anim and pic. The strings are stored exactly as
// passed, so the hostile names used below reach the panel unfiltered.
QVariantMap feskRoadControl(const char *type, const char *attr, const char *function, const char *title = "")
{
    return {{QStringLiteral("type"), QString::fromLatin1(type)},
            {QStringLiteral("attr"), QString::fromLatin1(attr)},
            {QStringLiteral("function"), QString::fromLatin1(function)},
            {QStringLiteral("title"), QString::fromLatin1(title)},
            {QStringLiteral("includeTitle"), true}};
}

// The fixture component in the support folder's fesks/.
bool installFixtureComponent()
{
    // The folder name has to equal the feskRootDirName that FeskRoadHooks reports, because that
    // record is what ties the instance's target-id to these files.
    const QString folder = feskFolderPath(QStringLiteral("gallery"));
    if (!QDir().mkpath(folder))
        return false;
    // The dropdown needs an items list that the shared helper does not write, so it is added here;
    // "Grid,Row" stands for two choices.
    QVariantMap drop = feskRoadControl("dropdown", "layout", "layoutChanged", "Layout");
    drop.insert(QStringLiteral("items"), QStringLiteral("Grid,Row"));
    // Row order matters to the layout checks. The extra field sits above the layout dropdown and
    // the count stepper above the picture well, so hiding either one must move the row below it.
    // The title row comes first because the first test relates the tab height to that.
    const QVariantMap data = {
        {QStringLiteral("UIArray"),
         QVariantList{QVariantMap{{QStringLiteral("type"), QStringLiteral("title")},
                                  {QStringLiteral("title"), QStringLiteral("Gallery Settings")}},
                      feskRoadControl("textfield", "caption", "captionChanged", "Caption"),
                      feskRoadControl("checkbox", "show-extra", "toggleExtra", "Show extra"),
                      feskRoadControl("textfield", "extra", "", "Extra"), drop,
                      feskRoadControl("hypeselector", "anim", "", "Animation"),
                      // Hostile names: nothing is built for them.
                      feskRoadControl("textfield", "x\" onfocus=\"alert(1)", "", "Bad"),
                      feskRoadControl("button", "ok", "alert(document.cookie)//", "Bad"),
                      feskRoadControl("stepperfield", "count", "countChanged", "Count"),
                      feskRoadControl("imagewell", "pic", "", "Picture"),
                      feskRoadControl("divider", "rule", "", "")}},
        {QStringLiteral("helpURL"), QStringLiteral("https://help.invalid/gallery")},
        {QStringLiteral("hideInteractionControls"), true}};
    QFile dataFile(folder + QStringLiteral("/data.fesk"));
    if (!dataFile.open(QIODevice::WriteOnly))
        return false;
    dataFile.write(archive::encodeKeyedArchive(archive::Value::fromVariant(data)));
    // Closed explicitly once the archive is written. The page file below is closed by its
    // destructor when the function returns, which is still before any window opens the component.
    dataFile.close();
    QFile page(folder + QStringLiteral("/index.html"));
    if (!page.open(QIODevice::WriteOnly))
        return false;
    // Each callback pushes a line to window.calls, which the tests read back joined with "|".
    // toggleExtra also answers with two separate messages: extra is hidden only when the state is
    // the string '1', while the caption is set whatever the state. The payload is posted as JSON
    // text, not as an object.
    page.write("<!doctype html><html><body><script>\n"
               "window.calls = [];\n"
               "function post(name, o) { window.webkit.messageHandlers[name].postMessage(JSON.stringify(o)); }\n"
               "function captionChanged(v, attr) { window.calls.push('caption:' + v); }\n"
               "function countChanged(v, attr) { window.calls.push('count:' + v); }\n"
               "function toggleExtra(state, attr) {\n"
               "  window.calls.push('toggle:' + state + ':' + attr);\n"
               "  post('setUIHidden', {attr: 'extra', hidden: state === '1'});\n"
               "  post('setUIVal', {attr: 'caption', value: 'from component'});\n"
               "}\n"
               "</script></body></html>");
    return true;
}

// Replaces the real component services with fixed answers and records what it was asked. The
// fixture keeps a shared pointer to it, so a test can change the answer before a selection and
// read the recorded ids afterwards.
struct FeskRoadHooks : ComponentHooks
{
    QStringList searched;
    // Unless a test says otherwise, the store does not know the component.
    QVariantMap answer{{QStringLiteral("response"), false}};
    QVariantList installedFeskRecords() override
    {
        // Only gallery-2 counts as installed. The second instance in the site has target-id
        // grid-gallery-3, finds no record here and so takes the store path.
        return {QVariantMap{{QStringLiteral("feskID"), QStringLiteral("gallery-2")},
                            {QStringLiteral("feskRootDirName"), QStringLiteral("gallery")}}};
    }
    void searchStoreForMissingFesk(const QString &storeID, std::function<void(const QVariantMap &)> done) override
    {
        searched << storeID;
        // Answers before the call returns, so no network wait comes between selecting a missing
        // component and seeing its panel.
        done(answer);
    }
    QStringList builderOpened;
    void openFeskBuilder(const QString &feskID) override { builderOpened << feskID; }
};

QString writeFeskSite(const QTemporaryDir &dir)
{
    // The page holds an installed component, one that is not installed, and a paragraph to move
    // the selection away to. The caption carries its quotes as !---*attr-quote*---! marks, and
    // count packs minimum, maximum and value, so "10,100,12" is 12 in the range 10 to 100. Neither
    // pic nor anim is set, so tests that store them start from nothing.
    return writeInspectorSite(
        dir, QStringLiteral("fesk.zund"), QStringLiteral("FESKFIX1"),
        QStringLiteral(
            "<customfesk id=\"gal\" target-id=\"gallery-2\" custom-fesk-name=\"Gallery\""
            " custom-fesk-software-version=\"1.0\" custom-attr-items=\"caption,show-extra,count\""
            " caption=\"Hello !---*attr-quote*---!x!---*attr-quote*---!\" show-extra=\"0\" count=\"10,100,12\"><div>gallery</div></customfesk>"
            "<customfesk id=\"grid\" target-id=\"grid-gallery-3\" custom-fesk-name=\"Grid\""
            " custom-fesk-software-version=\"2.0\"><div>grid</div></customfesk>"
            "<p id=\"para\">Text</p>"));
}

// SetUp puts the component on disk and the hooks in place before it opens the project. C++
// destroys members in reverse order, so the window goes before the prompter, the temporary folder
// and the hooks it may still use.
class FeskRoad : public ::testing::Test
{
public:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // with a null bar or panel.
        ASSERT_TRUE(installFixtureComponent());
        NeighbourHook<ComponentHooks>::install(hooks);
        path = writeFeskSite(dir);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
        panel = bar->findChild<FeskPanel *>();
        ASSERT_NE(panel, nullptr);
    }
    // gtest calls this even when SetUp failed, so the hooks never carry over into the next test.
    // The window member is still alive at this point, because members are destroyed only after
    // TearDown.
    void TearDown() override { NeighbourHook<ComponentHooks>::install(nullptr); }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // Scripts run for their effect end in '' or 1, so that the value brought back is a plain one
    // and not whatever the last call returned.
    QString js(const QString &script) { return evaluateNow(canvas(), script).toString(); }
    // Goes through the paragraph first and waits until the sidebar shows it. Selecting the same
    // component twice is therefore a real change of selection, and a panel left from the earlier
    // one cannot satisfy the final wait.
    bool select(const char *id)
    {
        js(QStringLiteral("Zunds.selection.select(document.getElementById('para')); ''"));
        if (!waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String("Paragraph")); }))
            return false;
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''").arg(QLatin1String(id)));
        // Ready means that the panel is visible and holds at least one child, not that a
        // particular control exists; tests wait or check for their own control after this.
        return waitUntil([&] { return panel->isVisibleTo(bar) && !panel->customFeskView()->children().isEmpty(); });
    }
    // Matches by widget type as well as attribute, because one row can own several widgets: for
    // "count" a QLineEdit gives the field and a customFeskStepper gives its arrows. Gives nullptr
    // when nothing matches, which is what the polling waits rely on.
    template <typename T>
    T *control(const char *attr)
    {
        for (T *w : panel->customFeskView()->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->property("feskAttr").toString() == QLatin1String(attr))
                return w;
        return nullptr;
    }

    std::shared_ptr<FeskRoadHooks> hooks = std::make_shared<FeskRoadHooks>();
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    // Both are borrowed pointers: the panel is looked up as a child of the sidebar, and nothing
    // here deletes either of them.
    sidebar *bar = nullptr;
    FeskPanel *panel = nullptr;
};

} // namespace

// Follows one checkbox click from the widget to the instance, on to the component's script and
// back into the sidebar. It then posts bus messages by hand, types a caption and reads the saved
// project. The steps build on each other, since later ones start from the values earlier ones
// left.
TEST_F(FeskRoad, AnInstalledComponentBuildsItsControlsAndItsScriptAnswers)
{
    ASSERT_TRUE(select("gal"));
    ASSERT_TRUE(waitUntil([&] { return control<QLineEdit>("caption") != nullptr; }));
    // The quote marks in the stored attribute must appear decoded in the field.
    EXPECT_EQ(control<QLineEdit>("caption")->text(), QStringLiteral("Hello \"x\""));
    QCheckBox *box = control<QCheckBox>("show-extra");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    // Hostile names built nothing.
    EXPECT_EQ(control<QLineEdit>("ok"), nullptr);
    // The rejected row is the only one of type button in the fixture, so a single push button
    // among the direct children would mean that it had been built.
    EXPECT_EQ(panel->customFeskView()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
    EXPECT_NE(panel->customFeskView()->findChild<QFrame *>(QStringLiteral("sidebarDivider")), nullptr);
    // Title first: the tab is the cursor minus 5.
    EXPECT_EQ(panel->tabHeight(), panel->layoutCursor() - 5);
    // The component opts out of the custom interaction section.
    EXPECT_TRUE(bar->model().isHidden(SidebarSection::CustomInteraction));

    // The component's page is loaded into the hidden script view.
    APIWorkWebView *api = canvasViewWidgets(window)->apiWorkWV;
    ASSERT_NE(api, nullptr);
    // The click must not come before the page has defined its functions, or there would be nothing
    // to call and no answer to wait for.
    ASSERT_TRUE(waitUntil([&] { return evaluateNow(*api, QStringLiteral("typeof toggleExtra")).toString()
                                       == QLatin1String("function"); },
                          10000));

    QLineEdit *extra = control<QLineEdit>("extra");
    QComboBox *layout = control<QComboBox>("layout");
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(layout, nullptr);
    // Positions are taken before the click, because the component's answer to it moves the rows.
    const int layoutY = layout->y();
    const int tabHeight = panel->tabHeight();

    box->click();
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('gal').getAttribute('show-extra')")) == QLatin1String("1");
    }));
    EXPECT_EQ(js(QStringLiteral("String(window.__changes)")), QStringLiteral("1"));
    EXPECT_EQ(js(QStringLiteral("String(window.__edits)")), QStringLiteral("1"));
    EXPECT_FALSE(window.document().changesSaved());

    // The component's function ran and answered: the extra field hides, the
    // rows below close up, and the caption shows its value.
    ASSERT_TRUE(waitUntil([&] { return extra->isHidden(); }));
    // Compares the whole log and not just its end: one click has to make exactly one call, with
    // the state passed as 1 and the attribute name after it.
    EXPECT_EQ(evaluateNow(*api, QStringLiteral("window.calls.join('|')")).toString(),
              QStringLiteral("toggle:1:show-extra"));
    EXPECT_EQ(layout->y(), layoutY - 36); // a text field's row height
    EXPECT_EQ(panel->tabHeight(), tabHeight - 36);
    // Waited for separately, because the script posts the hide message first and the caption in a
    // second message that may still be on its way.
    ASSERT_TRUE(waitUntil([&] { return control<QLineEdit>("caption")->text() == QLatin1String("from component"); }));

    // A message that is not JSON changes nothing; showing restores the layout.
    NotificationBus::instance().post(QStringLiteral("customFeskSetSideBarUI"), QStringLiteral("{\"attr\":\"caption\","));
    // The checks after these posts run without a wait, so the test depends on the panel handling a
    // notification before post returns.
    NotificationBus::instance().post(QStringLiteral("customFeskHiddenSideBarUI"), QStringLiteral("hidden"));
    EXPECT_EQ(control<QLineEdit>("caption")->text(), QStringLiteral("from component"));
    EXPECT_TRUE(extra->isHidden());
    // The name is sent with spaces around it and must still find the extra row, so it has to be
    // trimmed before it is compared.
    NotificationBus::instance().post(QStringLiteral("customFeskHiddenSideBarUI"),
                                     QStringLiteral("{\"attr\":\" extra \",\"hidden\":false}"));
    EXPECT_FALSE(extra->isHidden());
    EXPECT_EQ(layout->y(), layoutY);
    EXPECT_EQ(panel->tabHeight(), tabHeight);
    // A stepper field closes 36 too, though its build row is taller.
    customFeskImageWell *pic = control<customFeskImageWell>("pic");
    ASSERT_NE(pic, nullptr);
    // The picture well is the row right below the stepper, so its position shows how much space
    // the stepper row gives up.
    const int picY = pic->y();
    NotificationBus::instance().post(QStringLiteral("customFeskHiddenSideBarUI"),
                                     QStringLiteral("{\"attr\":\"count\",\"hidden\":true}"));
    EXPECT_TRUE(control<QLineEdit>("count")->isHidden());
    EXPECT_EQ(pic->y(), picY - 36);
    NotificationBus::instance().post(QStringLiteral("customFeskHiddenSideBarUI"),
                                     QStringLiteral("{\"attr\":\"count\",\"hidden\":false}"));
    // Showing must give back exactly what hiding took; a difference between the two amounts would
    // make the rows drift with each toggle.
    EXPECT_EQ(pic->y(), picY);
    // The value is an index that counts the separator: A is 0, the separator 1 and B 2. If
    // separators were skipped, B would be 1 and the value 2 would select nothing.
    NotificationBus::instance().post(QStringLiteral("customFeskPopulateSidebarMenu"),
                                     QStringLiteral("{\"attr\":\"layout\",\"items\":\"A,*seperator*,B\",\"value\":2}"));
    EXPECT_EQ(layout->currentText(), QStringLiteral("B"));

    // A typed caption goes to the instance escaped, and to the component.
    QLineEdit *caption = control<QLineEdit>("caption");
    // Typing now replaces the caption the component has set instead of adding to it.
    caption->selectAll();
    // Keys arrive one character at a time, so shorter texts may be stored and reported on the way.
    // The waits below therefore look for the final attribute value and for the end of the call
    // log. The attribute holds the escaped quotes, while the script receives the plain ones.
    QTest::keyClicks(caption, QStringLiteral("Say \"hi\""));
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('gal').getAttribute('caption')"))
               == QLatin1String("Say !---*attr-quote*---!hi!---*attr-quote*---!");
    }));
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*api, QStringLiteral("window.calls.join('|')")).toString().endsWith(
            QLatin1String("caption:Say \"hi\""));
    }));

    // Reads the project back from disk, so this checks what was written and not the live page. The
    // page data is kept as a script literal and has to be unescaped before its attributes can be
    // searched for.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    const QString markup = unescapeScriptLiteral(saved.zundData);
    EXPECT_TRUE(markup.contains(QStringLiteral("show-extra=\"1\""))) << markup.toStdString();
}

// Typing in a stepper field keeps it within the component's range, at once,
// and each keystroke reaches the instance and the component.
TEST_F(FeskRoad, AStepperFieldKeepsWhatIsTypedWithinItsRange)
{
    ASSERT_TRUE(select("gal"));
    QLineEdit *field = nullptr;
    // The lambda assigns the field as it polls, so the pointer is already set when the wait
    // succeeds.
    ASSERT_TRUE(waitUntil([&] { return (field = control<QLineEdit>("count")) != nullptr; }));
    auto *stepper = control<customFeskStepper>("count");
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    // The range comes from the first two numbers of the instance's "10,100,12", and the field
    // shows only the third.
    EXPECT_EQ(stepper->minimum, 10);
    EXPECT_EQ(stepper->maximum, 100);
    APIWorkWebView *api = canvasViewWidgets(window)->apiWorkWV;
    ASSERT_TRUE(waitUntil([&] { return evaluateNow(*api, QStringLiteral("typeof countChanged")).toString()
                                       == QLatin1String("function"); },
                          10000));
    // Asks the page again on each call, so a wait sees the current attribute and not an earlier
    // copy.
    auto stored = [&] { return js(QStringLiteral("document.getElementById('gal').getAttribute('count')")); };

    struct Row
    {
        // The field text and the stepper value are checked apart because they may differ: after
        // "1" the field still shows 1 while the stepper already holds 10.
        const char *typed, *shown;
        int stepped;
    };
    // "1" is shorter than the minimum: still being typed, so left alone.
    const Row rows[] = {{"150", "100", 100}, {"1", "1", 10}, {"05", "10", 10}, {"12", "12", 12}};
    // Traced by keystroke, "150" passes through 1 and 15 and is cut to 100 at the third digit. For
    // "05" the lone 0 is shorter than the minimum and stays, then 05 has two digits, counts as 5
    // and is raised to 10. Each row replaces the text the one before it left.
    for (const Row &row : rows) {
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(row.typed));
        EXPECT_EQ(field->text(), QLatin1String(row.shown)) << row.typed;
        EXPECT_EQ(stepper->value, row.stepped) << row.typed;
        // The whole triple is written back, so the range survives and only the last part changes,
        // as in "10,100,1" for the unfinished entry.
        const QString expected = QStringLiteral("10,100,%1").arg(QLatin1String(row.shown));
        ASSERT_TRUE(waitUntil([&] { return stored() == expected; })) << row.typed << " " << stored().toStdString();
        // Only the end of the log is compared, since the earlier digits have added calls of their
        // own.
        ASSERT_TRUE(waitUntil([&] {
            return evaluateNow(*api, QStringLiteral("window.calls.join('|')"))
                .toString()
                .endsWith(QStringLiteral("count:%1").arg(QLatin1String(row.shown)));
        })) << row.typed;
    }
    // A step of the stepper goes the same way.
    stepper->step(1, false);
    // The last row left 12, so one plain step up gives 13.
    EXPECT_EQ(field->text(), QStringLiteral("13"));
    ASSERT_TRUE(waitUntil([&] { return stored() == QLatin1String("10,100,13"); }));
}

// The component names its picture as pages keep paths (escaped): the well
// shows the file, its name and its size.
TEST_F(FeskRoad, AnImageTheComponentSetsShowsFromItsEscapedPath)
{
    ASSERT_TRUE(select("gal"));
    customFeskImageWell *well = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (well = control<customFeskImageWell>("pic")) != nullptr; }));
    // The instance has no pic attribute, so the well starts empty and the image found later can
    // only come from the message.
    EXPECT_FALSE(well->hasImage());
    // The space in the name is deliberate: it makes the escaped path differ from the real one, so
    // a well that used the path undecoded would not find the file.
    const QString file = dir.filePath(QStringLiteral("my photo.png"));
    // Width and height differ, so a size reported the wrong way round would show.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    const QString escaped = QString(file).replace(QLatin1Char(' '), QLatin1String("%20"));
    const QJsonObject message{{QStringLiteral("attr"), QStringLiteral("pic")},
                              {QStringLiteral("value"), escaped},
                              {QStringLiteral("imageRes"), QStringLiteral("1")}};
    NotificationBus::instance().post(QStringLiteral("customFeskSetSideBarUI"),
                                     QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    ASSERT_TRUE(waitUntil([&] { return well->hasImage(); }));
    // The well must keep the decoded path, equal to the file on disk and not to the %20 form that
    // was sent.
    EXPECT_EQ(well->imagePath1, file);
    EXPECT_EQ(well->imageSize(), QSize(8, 6));
    bool named = false;
    // Several labels can belong to the picture row, so the one with titleType "name" is picked
    // out; it shows the file name without its folder.
    for (QLabel *label : panel->customFeskView()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (label->property("feskAttr").toString() == QLatin1String("pic")
            && label->property("titleType").toString() == QLatin1String("name"))
            named = label->text() == QLatin1String("my photo.png");
    EXPECT_TRUE(named);
}

TEST_F(FeskRoad, InDevModeTheEditButtonOpensTheBuilderOnTheComponent)
{
    // Set before the selection, so the panel is built with developer mode already on. Preferences
    // outlast the test, which is why the last line turns it off again.
    Preferences().setBool(QStringLiteral("enableDevMode"), true);
    ASSERT_TRUE(select("gal"));
    auto *edit = bar->findChild<QToolButton *>(QStringLiteral("editFeskBtn"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(waitUntil([&] { return edit->isVisibleTo(bar); }));
    edit->click();
    // The builder is given the feskID from the installed record, not the folder name "gallery".
    EXPECT_EQ(hooks->builderOpened, QStringList{QStringLiteral("gallery-2")});
    Preferences().setBool(QStringLiteral("enableDevMode"), false);
}

TEST_F(FeskRoad, AMissingComponentShowsTheStoresAnswer)
{
    // Has to be in place before the selection, because selecting is what starts the search. The
    // two links use different hosts on purpose, so the prompt check further down can tell that the
    // download host is the one named.
    hooks->answer = {{QStringLiteral("response"), true},
                     {QStringLiteral("title"), QStringLiteral("Grid Gallery")},
                     {QStringLiteral("purchaseURL"), QStringLiteral("https://cdn.store.invalid/grid.zex")},
                     {QStringLiteral("storeURL"), QStringLiteral("https://store.invalid/grid")}};
    ASSERT_TRUE(select("grid"));
    ASSERT_FALSE(hooks->searched.isEmpty());
    // The search drops the trailing number: target-id "grid-gallery-3" is looked up as
    // "grid-gallery".
    EXPECT_EQ(hooks->searched.last(), QStringLiteral("grid-gallery"));
    auto *button = panel->customFeskView()->findChild<QPushButton *>(QStringLiteral("missingCustomFeskButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Install Fesk"));
    bool titled = false;
    for (QLabel *label : panel->customFeskView()->findChildren<QLabel *>())
        titled = titled || label->text() == QLatin1String("Grid Gallery (Not Installed)");
    EXPECT_TRUE(titled);
    // Every label is as tall as its wrapped text, and the panel holds them and the button.
    for (QLabel *label : panel->customFeskView()->findChildren<QLabel *>()) {
        // Only visible labels that wrap are measured; for the others the height for a given width
        // says nothing about cut-off text.
        if (label->isVisibleTo(panel) && label->wordWrap())
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
    }
    EXPECT_GE(panel->tabHeight(), button->geometry().bottom());

    // Installing asks first, naming the component and its host; refused, nothing happens.
    button->click();
    // Also guards the calls to last() below, which are not allowed on an empty list.
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("Grid Gallery")));
    EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("cdn.store.invalid")));
    // No working indicator means that the refusal came before any download was begun.
    EXPECT_FALSE(panel->showsWorkingIndicator());

    // A store that does not know the component (or cannot be reached).
    hooks->answer = {{QStringLiteral("response"), false}};
    // Selecting again passes through the paragraph, so the panel is built anew and asks the store
    // for the changed answer. The button is looked up again because the earlier pointer belongs to
    // the previous build.
    ASSERT_TRUE(select("grid"));
    button = panel->customFeskView()->findChild<QPushButton *>(QStringLiteral("missingCustomFeskButton"));
    ASSERT_NE(button, nullptr);
    // Both outcomes use the same object name, so only the button's text tells them apart.
    EXPECT_EQ(button->text(), QStringLiteral("Visit Zunds Store"));
    bool notFound = false;
    for (QLabel *label : panel->customFeskView()->findChildren<QLabel *>())
        notFound = notFound || label->text() == QLatin1String("Custom Fesk (Not Installed)");
    EXPECT_TRUE(notFound);
}

TEST_F(FeskRoad, ThePageHandlesEveryCallThePanelSends)
{
    // Each name must be a function on the real editor page. All but USI must also be listed by
    // EditorCall, which ties the native list to the page.
    for (const char *name : {"SCBAV", "getAvailableObjIDArray", "TCBIA", "USI"}) {
        EXPECT_EQ(js(QStringLiteral("typeof window['%1']").arg(QLatin1String(name))), QStringLiteral("function")) << name;
        if (QLatin1String(name) != QLatin1String("USI")) {
            EXPECT_TRUE(EditorCall::functionNames().contains(QLatin1String(name))) << name;
        }
    }
    ASSERT_TRUE(select("gal"));
    // The page stores no event handler and no name that is not an attribute.
    js(QStringLiteral("SCBAV('onclick','alert(1)'); SCBAV('x y','1'); SCBAV('OnMouseOver','1'); 1"));
    // None of the three calls may count as a change. They cover a handler name, a name with a
    // space, and a handler in mixed case, so the refusal cannot depend on lower-case spelling.
    EXPECT_EQ(js(QStringLiteral("String(window.__changes)")), QStringLiteral("0"));
    EXPECT_EQ(js(QStringLiteral("String(document.getElementById('gal').hasAttribute('onclick'))")),
              QStringLiteral("false"));
    // The image reset puts the placeholder on the instance.
    js(feskImageResetCall(QStringLiteral("pic"), QString(), QStringLiteral("1")).script() + QStringLiteral(" 1"));
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('gal').getAttribute('pic')"))
               == QLatin1String("img/placeholder-image.png");
    }));
    // The site's markup lists only caption, show-extra and count, so finding pic here shows that
    // storing a new attribute also adds its name to the list.
    EXPECT_TRUE(js(QStringLiteral("document.getElementById('gal').getAttribute('custom-attr-items')"))
                    .contains(QLatin1String("pic")));
}

// Needs no window. From 5, a command step up would reach 15 and stops at 12; a plain step down
// gives 11, a command step down 1, and the next would be -9 and stops at 0.
TEST(FeskStepper, CommandStepsByTenWithinTheRange)
{
    customFeskStepper stepper;
    stepper.minimum = 0;
    stepper.maximum = 12;
    stepper.value = 5;
    stepper.step(1, true);
    EXPECT_EQ(stepper.value, 12);
    stepper.step(-1, false);
    EXPECT_EQ(stepper.value, 11);
    stepper.step(-1, true);
    EXPECT_EQ(stepper.value, 1);
    stepper.step(-1, true);
    EXPECT_EQ(stepper.value, 0);
}

// A project attachment added while a component is shown joins its animation
// menu at once.
TEST_F(FeskRoad, ANewProjectAttachmentJoinsTheAnimationMenu)
{
    ASSERT_TRUE(select("gal"));
    QComboBox *anim = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (anim = control<QComboBox>("anim")) != nullptr; }));
    // The new entry is expected at the end, so the old count is also its index.
    const int before = anim->count();
    auto *components = window.findChild<ComponentDocument *>();
    ASSERT_NE(components, nullptr);
    // No file is created at this path; the test needs only the name. The menu is checked right
    // after the call, so it has to be updated before the call returns.
    components->addItemToProjAttchments(dir.filePath(QStringLiteral("Intro Movie.hyperesources")));
    ASSERT_EQ(anim->count(), before + 1);
    EXPECT_TRUE(anim->itemText(before).contains(QStringLiteral("Intro")));
    // Chosen, the instance keeps the name the export gives its folder.
    Q_EMIT anim->activated(before);
    // "Intro Movie.hyperesources" is stored as "intromovie": lower case, with the space and the
    // extension gone.
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('gal').getAttribute('anim')")) == QLatin1String("intromovie");
    })) << js(QStringLiteral("document.getElementById('gal').getAttribute('anim')")).toStdString();
}
