// The component builder through its window: opened from Window > Dev Tools,
// it creates components (one title twice gets "-1"), saves (an unchanged
// save writes nothing; markup kept byte for byte), duplicates, lists an
// unreadable component with the reason, removes (refusing a foreign folder)
// and packs with data.fesk at the package's top.
#include "../../inspector/ui/inspectorsite.h"

#include "app/menu/ui/mainmenu.h"
#include "components/builder/feskbuilder.h"
#include "components/builder/feskcontrols.h"
#include "code/editor/ui/codetextfield.h"
#include "components/builder/ui/feskbuilderwindow.h"
#include "components/builder/ui/feskcodepreview.h"
#include "inspector/fesk/ui/feskpanel.h"
#include "colours/ui/colorpickerwell.h"
#include <QSignalSpy>
#include "platform/workspace.h"
#include "controls/controltheme.h"
#include "controls/ui/appsegmentedcontrol.h"
#include <QUndoStack>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/packages/packagewriter.h"
#include "sections/sectionpackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPointer>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include "canvas/notificationbus.h"
#include "support/recordingworkspace.h"
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString entryFolder(const QVariantMap &entry)
{
    return getFeskRootPath() + "/" + entry.value("feskRootDirName").toString();
}

// Types the text over the field's whole text, as a user does.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// A new component has no description or keywords yet, so it can't be
// saved until they are typed.
void fillRequiredDetails(FeskBuilderWindow &builder)
{
    typeInto(builder.field("description"), "Pictures in a row");
    typeInto(builder.field("keyword"), "images,gallery");
    if (builder.field("author")->text().isEmpty()) // the login's name, when there is one
        typeInto(builder.field("author"), "Bob");
}

} // namespace

TEST(FeskBuilder, CreateSaveDuplicateRemoveAndPackFromTheWindow)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *open = menu->actionForCommand(QStringLiteral("openFeskBuilder"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Fesk Builder"));
    open->trigger();
    auto *builder = window.findChild<FeskBuilderWindow *>();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(builder->isVisible());

    builder->createFesk("Bob's Gallery", "bobs gallery", "Blank");
    const QVariantMap first = builder->openEntry();
    builder->createFesk("Bob's Gallery", "bobs gallery", "Caption");
    const QVariantMap second = builder->openEntry();
    EXPECT_EQ(first.value("feskRootDirName").toString(), QStringLiteral("Bob's Gallery"));
    EXPECT_EQ(second.value("feskRootDirName").toString(), QStringLiteral("Bob's Gallery-1"));
    EXPECT_EQ(second.value("title").toString(), QStringLiteral("Bob's Gallery"));
    EXPECT_TRUE(first.value("feskID").toString().startsWith("bobs-gallery-"));
    EXPECT_EQ(first.size(), 11);
    EXPECT_TRUE(QFileInfo(entryFolder(second) + "/index.html").isFile()) << "the template's page";
    for (const char *sub : {"assets", "includes", "resources", "js", "templates"})
        EXPECT_TRUE(QFileInfo(entryFolder(first) + "/" + sub).isDir()) << sub;
    const std::optional<QVariantMap> created = readFeskDataFile(entryFolder(first) + "/data.fesk");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->size(), 16);
    EXPECT_EQ(builder->table()->count(), 2);

    // Save shows while there are unsaved changes, and is enabled only while
    // title, ID, author, description, keywords and version all hold text.
    builder->openFesk(first.value("feskID").toString());
    auto *save = builder->findChild<QPushButton *>("saveFeskBtn");
    EXPECT_FALSE(save->isVisibleTo(builder));
    EXPECT_EQ(builder->field("feskID")->text(), QStringLiteral("bobs-gallery")) << "the ID without its number";
    typeInto(builder->field("description"), "Pictures in a row");
    typeInto(builder->field("author"), "Bob");
    EXPECT_TRUE(save->isVisibleTo(builder));
    EXPECT_FALSE(save->isEnabled()) << "no keywords yet";
    typeInto(builder->field("keyword"), "images,gallery");
    EXPECT_TRUE(save->isEnabled());
    typeInto(builder->field("feskID"), "");
    EXPECT_FALSE(save->isEnabled()) << "an empty ID";
    typeInto(builder->field("feskID"), "bobs-gallery");
    EXPECT_TRUE(save->isEnabled());
    typeInto(builder->field("infoURL"), "");
    EXPECT_TRUE(save->isEnabled()) << "the addresses leave Save alone";
    save->click();
    EXPECT_EQ(builder->lastMessage(), QStringLiteral("Saved."));
    EXPECT_FALSE(save->isVisibleTo(builder));
    EXPECT_EQ(builder->openEntry().value("feskID").toString(), first.value("feskID").toString())
        << "the ID typed as it was keeps its number";

    // An edit typed back: the save writes nothing, yet the changes are gone.
    const QByteArray before = fileBytes(entryFolder(first) + "/data.fesk");
    typeInto(builder->field("version"), "1.0.01");
    QTest::keyClick(builder->field("version"), Qt::Key_Backspace);
    ASSERT_TRUE(builder->hasUnsavedChanges());
    save->click();
    EXPECT_EQ(builder->lastMessage(), QStringLiteral("Nothing changed."));
    EXPECT_FALSE(builder->hasUnsavedChanges());
    EXPECT_FALSE(save->isVisibleTo(builder));
    EXPECT_EQ(fileBytes(entryFolder(first) + "/data.fesk"), before);

    // The markup is kept as typed, with its non-breaking space and escapes.
    const QString markup = QString::fromUtf8("<p class=\"x\">a\u00a0b</p>\n<style>i:before{content:\"\\f101\"}</style>");
    builder->htmlField()->show();
    ASSERT_TRUE(waitUntil([&] { return builder->htmlField()->isReady(); }));
    builder->htmlField()->replaceContent(markup);
    ASSERT_TRUE(waitUntil([&] { return builder->htmlField()->text() == markup; }));
    builder->field("version")->setText("1.1.0");
    // Template values over several lines are kept as written.
    const QString values = QStringLiteral("{\"attr\":\"a\",\"value\":\"x\",\"template\":\"t.js\"},\n"
                                          "{\"attr\":\"b\",\"value\":\"y\",\"template\":\"t.js\"},");
    // A click on its tab first, as the user does before typing: the field loads when it first shows.
    QTabBar *bar = builder->findChild<QTabWidget *>()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == QStringLiteral("Template Values"))
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    ASSERT_TRUE(builder->templateValuesField()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return builder->templateValuesField()->isReady(); }));
    builder->templateValuesField()->replaceContent(values);
    ASSERT_TRUE(waitUntil([&] { return builder->templateValuesField()->text() == values; }));
    builder->field("updateURL")->setText("https://example.org/feed.xml");
    QStringList posted;
    QObject listener;
    for (const char *name : {"refreshCustomFeskArray", "refreshExtensions", "refreshExManager", "refreshFeskLibrary"})
        NotificationBus::instance().addObserver(QString::fromLatin1(name), &listener,
                                                [&posted, name](const QVariant &) { posted << QString::fromLatin1(name); });
    save->click();
    EXPECT_EQ(builder->lastMessage(), QStringLiteral("Saved."));
    // The lists, the canvases' styles, the manager and the library hear of it, in that order.
    EXPECT_EQ(posted, (QStringList{"refreshCustomFeskArray", "refreshExtensions", "refreshExManager", "refreshFeskLibrary"}));
    NotificationBus::instance().removeObservers(&listener);
    const std::optional<QVariantMap> saved = readFeskDataFile(entryFolder(first) + "/data.fesk");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 22);
    EXPECT_TRUE(saved->value("action").toString().endsWith(markup + "</customfesk>"))
        << saved->value("action").toString().toStdString();
    EXPECT_FALSE(saved->value("updateURL").toString().startsWith("http")) << "stored scrambled";
    EXPECT_EQ(builder->field("updateURL")->text(), QStringLiteral("https://example.org/feed.xml"));
    EXPECT_EQ(builder->htmlField()->text(), markup);
    EXPECT_EQ(saved->value("templateValues").toString(), values);

    // A save whose entry another writer removed writes nothing and says so.
    builder->openFesk(second.value("feskID").toString());
    fillRequiredDetails(*builder);
    ASSERT_EQ(FeskIndexStore(getFeskRootPath()).removeEntry(second.value("feskID").toString()),
              FeskIndexStore::Result::Written);
    const QByteArray secondBefore = fileBytes(entryFolder(second) + "/data.fesk");
    builder->field("version")->setText("9.9.9");
    builder->findChild<QPushButton *>("saveFeskBtn")->click();
    EXPECT_TRUE(builder->lastMessage().contains("no longer")) << builder->lastMessage().toStdString();
    EXPECT_EQ(fileBytes(entryFolder(second) + "/data.fesk"), secondBefore);
    EXPECT_EQ(FeskIndexStore(getFeskRootPath()).entries().size(), 1);

    // Duplicate: a copy with its own id, folder and entry.
    builder->reloadTable();
    builder->openFesk(first.value("feskID").toString());
    builder->findChild<QPushButton *>("duplicateFeskBtn")->click();
    const QVariantMap copy = builder->openEntry();
    EXPECT_EQ(copy.value("title").toString(), QStringLiteral("Bob's Gallery-copy"));
    EXPECT_TRUE(copy.value("feskID").toString().contains("-copy-")) << copy.value("feskID").toString().toStdString();
    EXPECT_EQ(copy.value("feskRootDirName").toString(), QStringLiteral("Bob's Gallery-2"));
    QStringList ids;
    for (const QVariant &v : FeskIndexStore(getFeskRootPath()).entries())
        ids << v.toMap().value("feskID").toString();
    EXPECT_TRUE(ids.contains(copy.value("feskID").toString()));

    // Pack: a .zex whose top holds data.fesk.
    builder->openFesk(first.value("feskID").toString());
    const QString target = dir.filePath("Gallery");
    QString error;
    const QString package = feskbuilder::packFesk(entryFolder(first), target, &error);
    ASSERT_FALSE(package.isEmpty()) << error.toStdString();
    EXPECT_TRUE(package.endsWith(".zex"));
    const auto entries = listPackageEntries(package, &error);
    ASSERT_TRUE(entries) << error.toStdString();
    bool top = false;
    for (const PackageEntryInfo &e : *entries)
        top |= e.name == QLatin1String("data.fesk");
    EXPECT_TRUE(top);

    // An unreadable record is listed with the reason.
    QDir().mkpath(getFeskRootPath() + "/Broken");
    QFile bad(getFeskRootPath() + "/Broken/data.fesk");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();
    ASSERT_EQ(FeskIndexStore(getFeskRootPath()).appendEntry({{"feskID", "broken-1"}, {"title", "Broken"},
                                                             {"feskRootDirName", "Broken"}}),
              FeskIndexStore::Result::Written);
    builder->reloadTable();
    bool listed = false;
    for (int row = 0; row < builder->table()->count(); ++row)
        listed |= builder->table()->item(row)->text() == QStringLiteral("Broken :  (data.fesk can't be read)");
    EXPECT_TRUE(listed);
    // A readable record without its page is listed with the reason, and
    // still opens so that the page can be put back.
    QDir().mkpath(getFeskRootPath() + "/NoPage");
    ASSERT_TRUE(QFile::copy(entryFolder(first) + "/data.fesk", getFeskRootPath() + "/NoPage/data.fesk"));
    ASSERT_EQ(FeskIndexStore(getFeskRootPath()).appendEntry({{"feskID", "no-page-1"}, {"title", "No Page"},
                                                             {"author", "Bob"}, {"feskRootDirName", "NoPage"}}),
              FeskIndexStore::Result::Written);
    builder->reloadTable();
    QListWidgetItem *noPage = nullptr;
    for (int row = 0; row < builder->table()->count(); ++row)
        if (builder->table()->item(row)->text().startsWith(QLatin1String("No Page")))
            noPage = builder->table()->item(row);
    ASSERT_NE(noPage, nullptr);
    EXPECT_EQ(noPage->text(), QStringLiteral("No Page : Bob (index.html is missing)"));
    EXPECT_TRUE(noPage->flags() & Qt::ItemIsSelectable);

    // Remove: the folder goes; an entry naming a folder outside the root is refused.
    prompter.questionAnswers = {true};
    builder->openFesk(copy.value("feskID").toString());
    builder->findChild<QPushButton *>("removeFeskBtn")->click();
    EXPECT_FALSE(QFileInfo::exists(entryFolder(copy)));
    const QString outside = dir.filePath("outside");
    QDir().mkpath(outside);
    ASSERT_TRUE(QFile::link(outside, getFeskRootPath() + "/Linked"));
    for (const char *folder : {"", "..", "Linked"}) {
        const feskbuilder::Outcome refused =
            feskbuilder::removeFesk(getFeskRootPath(), {{"feskID", "x"}, {"feskRootDirName", folder}});
        EXPECT_FALSE(refused.ok) << folder;
    }
    EXPECT_TRUE(QFileInfo(outside).isDir());
    QDir(getFeskRootPath()).removeRecursively();
}

namespace {

// Answers the open panel with the files a test chose.
class ChosenFiles : public FilePanels
{
public:
    QStringList answer;
    QStringList choose(const FilePanelRequest &) override { return answer; }
};

QVariant evaluateIn(QWebEngineView &view, const QString &script)
{
    QVariant result;
    bool answered = false;
    view.page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        answered = true;
    });
    waitUntil([&] { return answered; });
    return result;
}

// The builder window, opened as Window > Dev Tools > Fesk Builder opens it,
// with one new component open.
struct OpenBuilder
{
    OpenBuilder()
    {
        window.document().setPrompter(&prompter);
        window.show();
        MainMenu::current()->validateMenuItems();
        MainMenu::current()->actionForCommand(QStringLiteral("openFeskBuilder"))->trigger();
        builder = window.findChild<FeskBuilderWindow *>();
        builder->createFesk("Controls", "controls", "Blank");
        folder = entryFolder(builder->openEntry());
        fillRequiredDetails(*builder);
        builder->saveFesk();
    }
    ~OpenBuilder() { QDir(getFeskRootPath()).removeRecursively(); }
    // A click on the builder's tab of that title.
    void showTab(const QString &title)
    {
        QTabBar *bar = builder->findChild<QTabWidget *>()->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == title)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    }
    void addFromMenu(int tag)
    {
        for (QAction *action : builder->findChild<QToolButton *>("addUIObjBtn")->menu()->actions())
            if (action->data().toInt() == tag)
                action->trigger();
    }
    QLineEdit *editor(const char *name) { return builder->findChild<QLineEdit *>(name); }
    // The preview's control widgets of a record, top-level pieces only.
    QList<QWidget *> pieces(int entry)
    {
        QList<QWidget *> out;
        for (QWidget *w : builder->controlPreview()->customFeskView()->findChildren<QWidget *>(
                 QString(), Qt::FindDirectChildrenOnly))
            if (w->property("feskEntry").isValid() && w->property("feskEntry").toInt() == entry && w->isVisible())
                out << w;
        return out;
    }

    ScriptedPrompter prompter;
    mainAppWindow window;
    FeskBuilderWindow *builder = nullptr;
    QString folder;
};

} // namespace

TEST(FeskBuilder, TheControlEditorAddsEditsSelectsAndSavesControlsWithALivePreview)
{
    OpenBuilder b;
    ASSERT_NE(b.builder, nullptr);
    FeskBuilderWindow &w = *b.builder;
    b.showTab("Interface");
    // The template's controls, all removed: an empty preview without a marker.
    ASSERT_FALSE(w.controls().isEmpty());
    EXPECT_TRUE(w.selectionMarker()->isVisible());
    w.controlTable()->selectAll();
    w.findChild<QPushButton *>("removeUIObjBtn")->click();
    EXPECT_TRUE(w.controls().isEmpty());
    EXPECT_FALSE(w.selectionMarker()->isVisible());
    EXPECT_EQ(w.controlPreview()->height(), 15);

    b.addFromMenu(11); // slider, at the top
    b.addFromMenu(3);  // text field, after the selected slider
    ASSERT_EQ(w.controls().size(), 2);
    EXPECT_EQ(w.controls().at(0).toMap().value("type").toString(), QStringLiteral("slider"));
    EXPECT_EQ(w.controls().at(1).toMap().value("type").toString(), QStringLiteral("textfield"));
    EXPECT_EQ(w.selectedControl(), 1) << "the new record is selected";
    EXPECT_EQ(w.controlTable()->currentRow(), 1);
    EXPECT_EQ(b.editor("UITitleField")->text(), QStringLiteral("Field"));
    EXPECT_TRUE(w.hasUnsavedChanges());
    ASSERT_FALSE(b.pieces(0).isEmpty());
    ASSERT_FALSE(b.pieces(1).isEmpty());
    const QRect field = b.pieces(1).last()->geometry();
    EXPECT_TRUE(w.selectionMarker()->isVisible());
    EXPECT_TRUE(w.selectionMarker()->geometry().contains(field)) << "the marker is on the selected record";

    // Typing a value with quotes: stored escaped, shown as typed; the preview follows.
    QLineEdit *value = b.editor("UIValueField");
    value->setFocus();
    QTest::keyClicks(value, "say \"hi\"");
    EXPECT_EQ(w.controls().at(1).toMap().value("value").toString(),
              QStringLiteral("say !---*attr-quote*---!hi!---*attr-quote*---!"));
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *piece : b.pieces(1))
            if (auto *edit = qobject_cast<QLineEdit *>(piece))
                return edit->text() == QStringLiteral("say \"hi\"");
        return false;
    }));
    // Names change the record, not the preview.
    QPointer<QWidget> shown = b.pieces(1).last();
    QTest::keyClicks(b.editor("UIAttrField"), "-two");
    QCoreApplication::processEvents();
    EXPECT_EQ(w.controls().at(1).toMap().value("attr").toString(), QStringLiteral("data-attr-two"));
    EXPECT_FALSE(shown.isNull());

    // A click on the slider in the preview selects its record; the slider
    // moves with its value label, and the record keeps its value.
    QWidget *slider = nullptr;
    QLabel *sliderLabel = nullptr;
    for (QWidget *piece : b.pieces(0)) {
        if (qobject_cast<QSlider *>(piece))
            slider = piece;
        if (piece->property("isInfoLabel").toBool())
            sliderLabel = qobject_cast<QLabel *>(piece);
    }
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(sliderLabel, nullptr);
    const QString labelBefore = sliderLabel->text();
    // The handle (in the middle, at 25 of 0..50) dragged to the right end.
    const QPoint handle(slider->width() / 2, slider->height() / 2);
    const QPoint end(slider->width() - 1, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    QMouseEvent drag(QEvent::MouseMove, QPointF(end), slider->mapToGlobal(QPointF(end)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(slider, &drag);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
    EXPECT_EQ(w.selectedControl(), 0);
    EXPECT_EQ(w.controlTable()->currentRow(), 0);
    EXPECT_EQ(b.editor("UIValueField")->text(), QStringLiteral("0.0,50.0,25.0"));
    EXPECT_NE(sliderLabel->text(), labelBefore);
    EXPECT_EQ(w.controls().at(0).toMap().value("value").toString(), QStringLiteral("0.0,50.0,25.0"));
    EXPECT_TRUE(w.selectionMarker()->geometry().intersects(slider->geometry()));
    EXPECT_TRUE(w.findChild<QCheckBox *>("showDecimalPlaceCheck")->isVisibleTo(&w));
    EXPECT_FALSE(w.findChild<QCheckBox *>("UImultiResCheck")->isVisibleTo(&w));

    // A check box of the editor rewrites the record; a checkbox value out of range becomes "0".
    w.findChild<QCheckBox *>("showDecimalPlaceCheck")->click();
    EXPECT_EQ(w.controls().at(0).toMap().value("showDecimalPlace").toString(), QStringLiteral("1"));

    // Duplicate and save: data.fesk holds the list, the wrapper the initial values.
    w.findChild<QPushButton *>("duplicateUIObjBtn")->click();
    ASSERT_EQ(w.controls().size(), 3);
    EXPECT_EQ(w.selectedControl(), 1);
    w.findChild<QPushButton *>("saveFeskBtn")->click();
    EXPECT_EQ(w.lastMessage(), QStringLiteral("Saved."));
    EXPECT_FALSE(w.hasUnsavedChanges());
    const std::optional<QVariantMap> saved = readFeskDataFile(b.folder + "/data.fesk");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value("UIArray").toList(), w.controls());
    EXPECT_TRUE(saved->value("action").toString().contains("slider-val=\"0.0,50.0,25.0\""))
        << saved->value("action").toString().toStdString();
    // Reopened, the list comes back with the first record selected.
    w.openFesk(w.openEntry().value("feskID").toString());
    EXPECT_EQ(w.controls().size(), 3);
    EXPECT_EQ(w.selectedControl(), 0);

    // The framework menu: a choice is saved by its identifier.
    auto *framework = w.findChild<QComboBox *>("framework");
    ASSERT_NE(framework, nullptr);
    framework->setCurrentIndex(framework->findData("bootstrap5"));
    Q_EMIT framework->activated(framework->currentIndex());
    w.findChild<QPushButton *>("saveFeskBtn")->click();
    EXPECT_EQ(readFeskDataFile(b.folder + "/data.fesk")->value("framework").toString(), QStringLiteral("bootstrap5"));

    // An unsaved edit (a hide flag) is offered for saving before another
    // component opens; "Save" writes it.
    const QString controlsID = w.openEntry().value("feskID").toString();
    w.createFesk("Other", "other", "Blank");
    auto clickRow = [&](const QString &title) {
        for (int row = 0; row < w.table()->count(); ++row)
            if (w.table()->item(row)->text().startsWith(title + " : "))
                QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {},
                                  w.table()->visualItemRect(w.table()->item(row)).center());
    };
    clickRow("Controls");
    ASSERT_EQ(w.openEntry().value("feskID").toString(), controlsID);
    EXPECT_TRUE(b.prompter.shown.isEmpty()) << "nothing unsaved, nothing asked";
    w.findChild<QCheckBox *>("hideNoteControls")->click();
    EXPECT_TRUE(w.findChild<QLabel *>("unsavedWarning")->isVisibleTo(&w));
    b.prompter.questionAnswers = {true};
    clickRow("Other");
    ASSERT_FALSE(b.prompter.shown.isEmpty());
    EXPECT_EQ(b.prompter.shown.last().kind, QStringLiteral("question"));
    EXPECT_EQ(w.openEntry().value("title").toString(), QStringLiteral("Other"));
    EXPECT_TRUE(readFeskDataFile(b.folder + "/data.fesk")->value("hideNoteControls").toBool());
    EXPECT_FALSE(w.hasUnsavedChanges());
}

// New Fesk… opens the sheet: the ID field proposes "<name>-custom-fesk",
// the info buttons explain Title and ID, Create Fesk waits for both fields,
// and the component is made from the chosen example under the typed title.
TEST(FeskBuilder, TheNewFeskSheetProposesAnIDAndCreatesFromTheChosenExample)
{
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    MainMenu::current()->validateMenuItems();
    MainMenu::current()->actionForCommand(QStringLiteral("openFeskBuilder"))->trigger();
    auto *builder = window.findChild<FeskBuilderWindow *>();
    ASSERT_NE(builder, nullptr);
    struct Seen
    {
        bool sheet = false, createWaited = false;
        double dimmed = 1.0;
        QString proposed, help201, help202;
    } seen;
    QTimer::singleShot(0, [&seen, builder] {
        QWidget *sheet = nullptr;
        (void)QTest::qWaitFor([&] {
            sheet = QApplication::activeModalWidget();
            return sheet && sheet->objectName() == QStringLiteral("addNewBlankCustomFesk");
        });
        if (!sheet || sheet->objectName() != QStringLiteral("addNewBlankCustomFesk")) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        seen.sheet = true;
        seen.dimmed = builder->windowOpacity();
        auto *title = sheet->findChild<QLineEdit *>("newFeskTitle");
        auto *id = sheet->findChild<QLineEdit *>("newFeskID");
        QPushButton *create = nullptr;
        for (QPushButton *b : sheet->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Create Fesk"))
                create = b;
        if (!title || !id || !create) {
            sheet->close();
            return;
        }
        seen.proposed = id->text();
        for (auto [tag, text] : {std::pair{201, &seen.help201}, std::pair{202, &seen.help202}})
            if (auto *info = sheet->findChild<QToolButton *>(QStringLiteral("fieldInfo%1").arg(tag))) {
                QTest::mouseClick(info, Qt::LeftButton);
                *text = QToolTip::text();
            }
        seen.createWaited = !create->isEnabled();
        title->setFocus();
        QTest::keyClicks(title, "Photo Row");
        auto *example = sheet->findChild<QComboBox *>();
        if (example)
            example->setCurrentText(QStringLiteral("Caption"));
        QTest::mouseClick(create, Qt::LeftButton);
        if (sheet->isVisible()) // Create did nothing: the sheet goes, nothing made
            sheet->close();
    });
    QTest::mouseClick(builder->findChild<QPushButton *>("addFeskBtn"), Qt::LeftButton);
    ASSERT_TRUE(seen.sheet);
    EXPECT_TRUE(seen.proposed.endsWith(QStringLiteral("-custom-fesk"))) << seen.proposed.toStdString();
    EXPECT_EQ(seen.help201, feskbuilder::fieldHelp(101));
    EXPECT_EQ(seen.help202, feskbuilder::fieldHelp(102));
    EXPECT_TRUE(seen.createWaited) << "no title yet";
    EXPECT_LT(seen.dimmed, 0.5) << "the builder is dimmed behind the sheet";
    EXPECT_EQ(builder->windowOpacity(), 1.0);
    const QVariantMap entry = builder->openEntry();
    EXPECT_EQ(entry.value("title").toString(), QStringLiteral("Photo Row"));
    EXPECT_EQ(entry.value("feskID").toString(), seen.proposed + "-" + entry.value("feskRef").toString());
    const std::optional<QVariantMap> record = readFeskDataFile(entryFolder(entry) + "/data.fesk");
    ASSERT_TRUE(record);
    // The Caption example's record: its text field and its markup, under the
    // new ID and title.
    const QVariantList controls = record->value("UIArray").toList();
    ASSERT_EQ(controls.size(), 2);
    EXPECT_EQ(controls.at(1).toMap().value("function").toString(), QStringLiteral("captionChanged"));
    const QString action = record->value("action").toString();
    EXPECT_TRUE(action.contains("target-id=\"" + entry.value("feskID").toString() + "\"")) << action.toStdString();
    EXPECT_TRUE(action.contains("custom-fesk-name=\"Photo Row\"")) << action.toStdString();
    EXPECT_TRUE(action.contains("class=\"fesk-caption\""));
    EXPECT_EQ(record->value("framework").toString(), QStringLiteral("all"));
    QDir(getFeskRootPath()).removeRecursively();
}

// With several controls selected, an edit of one field (typed, or a check
// box) writes that field into each of them and leaves their other fields.
TEST(FeskBuilder, AnEditOfSeveralSelectedControlsChangesOnlyTheEditedField)
{
    OpenBuilder b;
    ASSERT_NE(b.builder, nullptr);
    FeskBuilderWindow &w = *b.builder;
    b.showTab("Interface");
    w.controlTable()->selectAll();
    w.findChild<QPushButton *>("removeUIObjBtn")->click();
    b.addFromMenu(11); // slider
    b.addFromMenu(3);  // text field, after it
    ASSERT_EQ(w.controls().size(), 2);
    const QVariantMap slider = w.controls().at(0).toMap();
    const QVariantMap field = w.controls().at(1).toMap();

    // The slider's row clicked, then the text field's row added with Ctrl.
    QListWidget *table = w.controlTable();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualItemRect(table->item(1)).center());
    ASSERT_EQ(table->selectedItems().size(), 2);
    ASSERT_EQ(b.editor("UITitleField")->text(), QStringLiteral("Field")) << "the text field is in the editor";

    QLineEdit *tooltip = b.editor("UITooltipField");
    tooltip->setFocus();
    QTest::keyClicks(tooltip, "Hint");
    QTest::keyClicks(b.editor("UITitleField"), " one");
    w.findChild<QCheckBox *>("UIincludeTitle")->click();

    const QVariantMap sliderNow = w.controls().at(0).toMap();
    const QVariantMap fieldNow = w.controls().at(1).toMap();
    EXPECT_EQ(sliderNow.value("tooltip").toString(), QStringLiteral("Hint"));
    EXPECT_EQ(fieldNow.value("tooltip").toString(), QStringLiteral("Hint"));
    EXPECT_EQ(sliderNow.value("title").toString(), QStringLiteral("Field one")) << "the typed field as a whole";
    EXPECT_EQ(fieldNow.value("title").toString(), QStringLiteral("Field one"));
    EXPECT_EQ(sliderNow.value("includeTitle").toString(), QStringLiteral("0"));
    EXPECT_EQ(fieldNow.value("includeTitle").toString(), QStringLiteral("0"));
    for (const char *key : {"attr", "function", "value", "showDecimalPlace", "type"})
        EXPECT_EQ(sliderNow.value(key), slider.value(key)) << "the slider keeps its " << key;
    for (const char *key : {"attr", "function", "value", "type"})
        EXPECT_EQ(fieldNow.value(key), field.value(key)) << "the text field keeps its " << key;
}

// The preview's controls act on themselves as the inspector's do (a check
// box toggles, a stepper steps its field, a segment is chosen, a field takes
// typing, a push button presses, a colour well opens the picker, an image
// well takes its click), while the records keep their values and nothing
// reaches a canvas or a component.
TEST(FeskBuilder, ThePreviewsControlsActOnThemselvesAndChangeNoRecord)
{
    OpenBuilder b;
    FeskBuilderWindow &w = *b.builder;
    b.showTab("Interface");
    w.controlTable()->selectAll();
    w.findChild<QPushButton *>("removeUIObjBtn")->click();
    // Each after the one before: checkbox, stepper, alignment, button,
    // colour well, image well.
    for (int tag : {10, 17, 13, 7, 12, 5})
        b.addFromMenu(tag);
    ASSERT_EQ(w.controls().size(), 6);
    QSignalSpy sent(w.controlPreview(), &InspectorPanel::sendScript);
    QSignalSpy called(w.controlPreview(), &FeskPanel::sendComponentScript);
    const QVariantList records = w.controls();
    auto piece = [&](int entry, auto *kind) -> decltype(kind) {
        for (QWidget *p : b.pieces(entry))
            if (auto *found = qobject_cast<decltype(kind)>(p))
                return found;
        return nullptr;
    };

    auto *box = piece(0, static_cast<QCheckBox *>(nullptr));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(w.selectedControl(), 0);

    auto *stepper = piece(1, static_cast<customFeskStepper *>(nullptr));
    auto *stepField = piece(1, static_cast<QLineEdit *>(nullptr));
    ASSERT_TRUE(stepper && stepField);
    EXPECT_EQ(stepField->text(), QStringLiteral("5"));
    auto *up = stepper->findChild<QToolButton *>("stepUp");
    ASSERT_NE(up, nullptr);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(stepField->text(), QStringLiteral("6"));
    EXPECT_EQ(w.selectedControl(), 1);
    stepField->setFocus();
    QTest::keyClick(stepField, Qt::Key_Backspace);
    QTest::keyClicks(stepField, "9");
    EXPECT_EQ(stepField->text(), QStringLiteral("9"));

    auto *segments = piece(2, static_cast<appSegmentedControl *>(nullptr));
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->selectedSegment(), 0);
    QTest::mouseClick(segments, Qt::LeftButton, {}, QPoint(segments->width() * 5 / 6, segments->height() / 2));
    EXPECT_EQ(segments->selectedSegment(), 2);
    EXPECT_EQ(w.selectedControl(), 2);

    auto *button = piece(3, static_cast<QPushButton *>(nullptr));
    ASSERT_NE(button, nullptr);
    QSignalSpy pressed(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(w.selectedControl(), 3);

    auto *colour = piece(4, static_cast<colorPickerWell *>(nullptr));
    ASSERT_NE(colour, nullptr);
    QTest::mouseClick(colour, Qt::LeftButton, {}, QPoint(8, colour->height() / 2));
    EXPECT_EQ(w.selectedControl(), 4);
    ASSERT_NE(colour->popover(), nullptr);
    EXPECT_TRUE(colour->popover()->isVisible());
    colour->closePopover();

    // The image well: its click reaches it; its labels name the placeholder
    // picture it starts with.
    auto *image = piece(5, static_cast<customFeskImageWell *>(nullptr));
    ASSERT_NE(image, nullptr);
    QSignalSpy imageClicked(image, &customFeskImageWell::clicked);
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_EQ(imageClicked.count(), 1);
    EXPECT_EQ(w.selectedControl(), 5);
    QStringList infoLabels;
    for (QLabel *l : w.controlPreview()->customFeskView()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (l->property("titleType").isValid() && l->isVisible())
            infoLabels << QStringLiteral("%1@%2").arg(l->text()).arg(l->y() - image->y());
    infoLabels.sort();
    EXPECT_EQ(infoLabels, (QStringList{"400x400@25", "Placeholder Image@8"})) << infoLabels.join(", ").toStdString();

    EXPECT_EQ(w.controls(), records) << "the preview stands for no instance";
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(called.count(), 0);

    // The check box's function skeleton goes to the clipboard.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_EQ(w.selectedControl(), 0);
    w.findChild<QPushButton *>("copyFunctionBtn")->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("function functionName(selectState,attrName){"))
        << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(w.lastMessage(), QStringLiteral("Fesk function copied to clipboard."));
}

// The component's ID is edited in the Info tab (its number kept), a taken ID
// is refused; a reorder of the controls is undone with the undo key; each
// row reveals or removes its component; the two documentation buttons open
// their pages; the window follows the dark interface.
TEST(FeskBuilder, IDEditsUndoRowButtonsDocumentationAndTheDarkLook)
{
    test::RecordingWorkspace desktop;
    OpenBuilder b;
    FeskBuilderWindow &w = *b.builder;
    const QVariantMap controls = w.openEntry();
    const QString ref = controls.value("feskRef").toString();

    // A new ID: cleaned as a new component's, its number kept; the index
    // entry is replaced, not added.
    typeInto(w.field("feskID"), "Bob Gallery");
    w.findChild<QPushButton *>("saveFeskBtn")->click();
    ASSERT_EQ(w.lastMessage(), QStringLiteral("Saved."));
    EXPECT_EQ(w.openEntry().value("feskID").toString(), "bob-gallery-" + ref);
    EXPECT_EQ(w.field("feskID")->text(), QStringLiteral("bob-gallery"));
    const std::optional<QVariantMap> saved = readFeskDataFile(b.folder + "/data.fesk");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value("feskID").toString(), "bob-gallery-" + ref);
    EXPECT_TRUE(saved->value("action").toString().contains("bob-gallery-" + ref)) << "the wrapper names the new ID";
    QStringList ids;
    for (const QVariant &v : FeskIndexStore(getFeskRootPath()).entries())
        ids << v.toMap().value("feskID").toString();
    EXPECT_EQ(ids, QStringList{"bob-gallery-" + ref});
    // A copy keeps the number: typed back to the original's ID it would take
    // that ID, which is refused (two components could no longer be told apart).
    w.duplicateFesk();
    const QVariantMap copy = w.openEntry();
    ASSERT_NE(copy.value("feskID"), controls.value("feskID"));
    EXPECT_EQ(w.field("feskID")->text(), QStringLiteral("bob-gallery-copy"));
    typeInto(w.field("feskID"), "bob-gallery");
    b.prompter.shown.clear();
    w.findChild<QPushButton *>("saveFeskBtn")->click();
    EXPECT_TRUE(w.lastMessage().contains("Another installed Fesk")) << w.lastMessage().toStdString();
    EXPECT_EQ(readFeskDataFile(entryFolder(copy) + "/data.fesk")->value("feskID").toString(),
              copy.value("feskID").toString());

    // A reorder of the controls is undone by the undo key, in the window.
    w.openFesk("bob-gallery-" + ref);
    b.showTab("Interface");
    b.addFromMenu(1);
    b.addFromMenu(2);
    const QVariantList order = w.controls();
    ASSERT_GE(order.size(), 2);
    QAbstractItemModel *model = w.controlTable()->model();
    ASSERT_TRUE(model->moveRow(QModelIndex(), 0, QModelIndex(), int(order.size())));
    ASSERT_NE(w.controls(), order);
    EXPECT_EQ(w.undoStack()->undoText(), QStringLiteral("Component Ordering"));
    QApplication::setActiveWindow(&w);
    w.controlTable()->setFocus();
    QTest::keySequence(w.controlTable(), QKeySequence::Undo);
    EXPECT_EQ(w.controls(), order);
    QTest::keySequence(w.controlTable(), QKeySequence::Redo);
    EXPECT_NE(w.controls(), order);

    // Row buttons: Show In Folder reveals that component's folder.
    w.reloadTable();
    QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {}, w.rowButtonRect(0, false).center());
    ASSERT_EQ(desktop->revealed.size(), 1);
    EXPECT_TRUE(desktop->revealed.first().startsWith(getFeskRootPath() + "/"));

    // The documentation buttons.
    w.findChild<QToolButton *>("openDevDocsBtn")->click();
    w.findChild<QToolButton *>("openHelperClassesBtn")->click();
    EXPECT_EQ(desktop->addresses, (QStringList{FeskBuilderWindow::devDocsAddress(), FeskBuilderWindow::helperClassesAddress()}));
    EXPECT_TRUE(desktop->addresses.first().startsWith("https://"));

    // A row's Remove asks, then removes that component (not the open one).
    int copyRow = -1;
    for (int r = 0; r < w.table()->count(); ++r)
        if (w.table()->item(r)->data(Qt::UserRole + 1).toMap().value("feskID") == copy.value("feskID"))
            copyRow = r;
    ASSERT_GE(copyRow, 0);
    const QString open = w.openEntry().value("feskID").toString();
    b.prompter.questionAnswers = {true};
    QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {}, w.rowButtonRect(copyRow, true).center());
    ASSERT_FALSE(b.prompter.shown.isEmpty());
    EXPECT_TRUE(b.prompter.shown.last().message.contains("uninstall")) << b.prompter.shown.last().message.toStdString();
    EXPECT_TRUE(w.hasUnsavedChanges()) << "the open component keeps its edits";
    EXPECT_FALSE(QFileInfo::exists(entryFolder(copy)));
    EXPECT_EQ(w.openEntry().value("feskID").toString(), open);

    // The dark interface: the window takes the dark look, and back.
    const QColor light = w.palette().color(QPalette::Window);
    ControlTheme::instance().setAppDarkMode(!appDarkMode());
    const QColor switched = w.palette().color(QPalette::Window);
    ControlTheme::instance().setAppDarkMode(!appDarkMode());
    EXPECT_NE(switched, light);
    EXPECT_EQ(w.palette().color(QPalette::Window), light);

    // Closing with unsaved edits asks first; "Cancel" drops them.
    b.prompter.questionAnswers = {false};
    typeInto(w.field("version"), "7.7.7");
    w.close();
    EXPECT_EQ(b.prompter.shown.last().message,
              QStringLiteral("The current custom Fesk has unsaved changes, would you like to save them?"));
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_NE(w.field("version")->text(), QStringLiteral("7.7.7"));
}

TEST(FeskBuilder, IncludesAndResourcesAreTheFoldersAndTheCodePreviewShowsInertMarkup)
{
    OpenBuilder b;
    FeskBuilderWindow &w = *b.builder;
    QTemporaryDir dir;
    QImage pixel(4, 4, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    ASSERT_TRUE(pixel.save(dir.filePath("own.png")));
    QDir().mkpath(dir.filePath("pack/inner"));
    QFile(dir.filePath("pack/inner/a.css")).open(QIODevice::WriteOnly);
    auto panels = std::make_shared<ChosenFiles>();
    FilePanels::install(panels);

    panels->answer = {dir.filePath("own.png"), dir.filePath("pack")};
    w.findChild<QPushButton *>("resourceTableAdd")->click();
    EXPECT_EQ(w.resourceTable()->count(), 2);
    EXPECT_TRUE(QFileInfo(b.folder + "/resources/pack/inner/a.css").isFile()) << "a folder with its contents";
    // The same name again changes nothing, not even the file.
    QImage blue(4, 4, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(dir.filePath("own.png")));
    panels->answer = {dir.filePath("own.png")};
    w.findChild<QPushButton *>("resourceTableAdd")->click();
    EXPECT_EQ(w.resourceTable()->count(), 2);
    EXPECT_EQ(QImage(b.folder + "/resources/own.png").pixelColor(0, 0), QColor(Qt::red));
    // A file dropped on the includes list is copied in.
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(dir.filePath("own.png"))});
    QWidget *target = w.includesTable()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_EQ(w.includesTable()->count(), 1);
    EXPECT_TRUE(QFileInfo(b.folder + "/includes/own.png").isFile());
    w.includesTable()->item(0)->setSelected(true);
    w.findChild<QPushButton *>("includesTableRemove")->click();
    EXPECT_EQ(w.includesTable()->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(b.folder + "/includes/own.png"));
    FilePanels::install(nullptr);

    // An image of 200 x 100 dropped on the Icon@1x well: a 60 x 60 icon with
    // the picture 60 x 30 between transparent bands.
    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(dir.filePath("wide.png")));
    QMimeData picture;
    picture.setUrls({QUrl::fromLocalFile(dir.filePath("wide.png"))});
    QWidget *well = w.findChild<QLabel *>("imageWell-icon.png");
    ASSERT_NE(well, nullptr);
    QDragEnterEvent enterWell(QPoint(5, 5), Qt::CopyAction, &picture, Qt::LeftButton, {});
    QCoreApplication::sendEvent(well, &enterWell);
    ASSERT_TRUE(enterWell.isAccepted());
    QDropEvent dropWell(QPointF(5, 5), Qt::CopyAction, &picture, Qt::LeftButton, {});
    QCoreApplication::sendEvent(well, &dropWell);
    const QImage icon(b.folder + "/assets/icon.png");
    ASSERT_EQ(icon.size(), QSize(60, 60));
    EXPECT_EQ(icon.pixelColor(30, 5).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(30, 30), QColor(Qt::red));
    EXPECT_EQ(icon.pixelColor(30, 54).alpha(), 0);
    EXPECT_FALSE(static_cast<QLabel *>(well)->pixmap().isNull());

    // The code preview: the component's style (quotes and all) over the
    // markup, the resource named by "*resource-path", no script or handler run.
    QFile css(b.folder + "/fesk.css");
    ASSERT_TRUE(css.open(QIODevice::WriteOnly | QIODevice::Truncate));
    css.write("p.x { font-family: 'Bob''s Font', serif; color: rgb(1, 2, 3); }");
    css.close();
    w.openFesk(w.openEntry().value("feskID").toString());
    FeskCodePreview *preview = w.codePreview();
    int shown = 0;
    QObject::connect(preview, &FeskCodePreview::populated, [&] { ++shown; });
    ASSERT_TRUE(waitUntil([&] { return w.htmlField()->isReady(); }));
    const QString typed = QStringLiteral(
        "<p class=\"x\">hi</p><img id=\"own\" src=\"*resource-path/own.png\">"
        "<script>window.ran = 1;</script><img src=\"x\" onerror=\"window.bad = 1\">");
    w.htmlField()->replaceContent(typed);
    ASSERT_TRUE(waitUntil([&] {
        return shown > 0
            && evaluateIn(*preview, "String(document.querySelector('customfesk p.x') !== null)").toString() == "true";
    }));
    ASSERT_TRUE(waitUntil([&] {
        return evaluateIn(*preview, "String(document.getElementById('own').naturalWidth)").toString() == "4";
    }));
    EXPECT_EQ(evaluateIn(*preview, "getComputedStyle(document.querySelector('p.x')).color").toString(),
              QStringLiteral("rgb(1, 2, 3)"));
    EXPECT_EQ(evaluateIn(*preview, "String(window.ran) + String(window.bad)").toString(),
              QStringLiteral("undefinedundefined"));
    EXPECT_FALSE(FeskCodePreview::allowsNavigation(QUrl("https://example.org/"), true));
    EXPECT_FALSE(FeskCodePreview::allowsNavigation(QUrl("file:///etc/passwd"), true));
    EXPECT_TRUE(FeskCodePreview::allowsNavigation(FeskCodePreview::previewPageUrl(), true));
}
