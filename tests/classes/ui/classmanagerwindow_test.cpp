// The class manager on the real window and editor page: Window ▸ Class
// Manager opens it, searches, adds through the sheet, deletes (locked
// classes kept), makes versions, counts usage as the page does, marks and
// finds elements, and order mode's drag changes the zone text with undo.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/menu/ui/mainmenu.h"
#include "app/tabs/projecttabs.h"
#include "assets/assetrecords.h"
#include "assets/workingcopies.h"
#include "classes/cssvalueops.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireclassmanager.h"
#include "classes/classmanager.h"
#include "classes/classstore.h"
#include "classes/ui/addclasssheet.h"
#include "classes/ui/classmanagerwindow.h"
#include "classes/ui/unusedclasseswindow.h"
#include "model/archive/archivevalue.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "support/pointerdrag.h"
#include "support/popupmenus.h"
#include "support/scriptedprompter.h"
#include "../fakeclasshost.h"

#include "app/delegate/deeplinkrouter.h"
#include "classes/classlibrary.h"
#include "classes/ui/classlibrarywindow.h"
#include "support/testfiles.h"
#include "support/testprojects.h"

#include <QClipboard>
#include <QRegularExpression>
#include <QMimeData>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QUrlQuery>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QTimer>
#include <QWheelEvent>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QStandardPaths>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QString writeManagerFixture(const QTemporaryDir &dir)
{
    ProjectState state;
    state.projectID = QStringLiteral("CLSMGR01");
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
        "<div class=\"card\" id=\"c1\">A</div><div class=\"card my-card\" id=\"c2\">B</div>"
        "<div class=\"card-title\">T</div><p class=\"locked\" style=\"display:none\">L</p></section></div>");
    state.customClassData = QStringLiteral(
        ".card{color:red;}.card:hover{color:blue;}.card-title{}.my-card{}.locked{}.unused{}");
    state.customClassDataTablet = QStringLiteral("@media (max-width: 991px){.card{margin:0;}.my-card{padding:1px;}}");
    state.lockedClassArray = archive::Value::fromVariant(QVariantList{QStringLiteral("locked")});
    return writeTestProject(dir.filePath(QStringLiteral("Manager.zund")), state);
}

class ClassManagerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = writeManagerFixture(dir);
        ASSERT_FALSE(path.isEmpty());
        window.document().setPrompter(&prompter);
        window.resize(1600, 900);
        window.show();
        ASSERT_TRUE(openAndWait(window, path));
        ASSERT_TRUE(ToolWindowOpeners::instance().toolWindowAvailable(toolwindow::classManager));
        ASSERT_TRUE(ToolWindowOpeners::instance().openToolWindow(toolwindow::classManager));
        manager = classManagerWindow(window);
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->isVisible());
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    ClassStore &store() { return manager->manager().store(); }
    QStringList rows() const { return manager->manager().rows(); }
    QString zoneText(const char *zone)
    {
        return evaluateNow(canvas(), QStringLiteral("document.getElementById('%1').textContent").arg(zone)).toString();
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ClassManagerWindow *manager = nullptr;
};

} // namespace

TEST_F(ClassManagerWindowTest, ListsSearchesAndCountsAsThePageDoes)
{
    EXPECT_EQ(rows(), (QStringList{"card", "card-title", "my-card", "locked", "unused"}));
    EXPECT_EQ(manager->searchField()->placeholderText(), QStringLiteral("Search Classes - 8"));
    EXPECT_EQ(manager->classTable()->count(), 5);

    // Counts arrive from one evaluation and equal the page's own count.
    ASSERT_TRUE(waitUntil([&] { return manager->manager().usage("unused") == 0; }));
    for (const QString &name : rows())
        EXPECT_EQ(manager->manager().usage(name),
                  evaluateNow(canvas(), QStringLiteral("$('#doc-root .%1').length").arg(name)).toInt())
            << name.toStdString();
    EXPECT_EQ(manager->rowWidget(0)->countButton()->text(), QStringLiteral("2"));
    EXPECT_TRUE(manager->rowWidget(3)->lockButton()->isVisibleTo(manager)) << "a locked class shows its lock";
    EXPECT_FALSE(manager->rowWidget(4)->lockButton()->isVisibleTo(manager));
    // The pointer over an unlocked class's row shows its open lock; scrolling
    // the list hides it again; the locked class keeps its lock throughout.
    ClassManagerRow *unusedRow = manager->rowWidget(4);
    QTest::mouseMove(unusedRow, unusedRow->rect().center());
    ASSERT_TRUE(waitUntil([&] { return unusedRow->lockButton()->isVisibleTo(manager); }));
    QWheelEvent wheel(QPointF(unusedRow->rect().center()), QPointF(unusedRow->mapToGlobal(unusedRow->rect().center())),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(unusedRow, &wheel);
    EXPECT_FALSE(unusedRow->lockButton()->isVisibleTo(manager));
    EXPECT_TRUE(manager->rowWidget(3)->lockButton()->isVisibleTo(manager));
    // Rows are cards: white inside a faint outline, the same whether selected or not.
    manager->selectRows({0});
    const QImage card = manager->rowWidget(0)->grab().toImage();
    EXPECT_EQ(card.pixelColor(card.width() / 2, 1), QColor(Qt::white));
    EXPECT_LT(card.pixelColor(card.width() / 2, 0).lightness(), 255);
    // The row's and the toolbar's buttons are icons drawn from the icon font,
    // not emoji (which show as empty boxes without an emoji font).
    for (QToolButton *button :
         {manager->rowWidget(3)->lockButton(), manager->rowWidget(0)->descriptionButton(),
          manager->rowWidget(0)->editButton(), manager->editOrderButton()}) {
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
    }

    QTest::keyClicks(manager->searchField(), QStringLiteral("CARD"));
    EXPECT_EQ(rows(), (QStringList{"card", "card-title", "my-card"}));
    EXPECT_EQ(manager->classTable()->count(), 3);
    manager->searchField()->clear();
    EXPECT_EQ(rows().size(), 5);

    // Marking the selected classes, then stepping to a hidden element shows it
    // until the find popover closes.
    manager->highlightCheck()->setChecked(true);
    manager->selectRows({0, 2});
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas(), QStringLiteral("document.getElementById('selected-class-manager-class')"
                                                    ".textContent.indexOf('#doc-root .card,') === 0 && "
                                                    "getComputedStyle(document.getElementById('c1')).outlineStyle"))
                   .toString() == QLatin1String("dashed");
    }));
    manager->highlightCheck()->setChecked(false);
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas(), QStringLiteral("document.getElementById('selected-class-manager-class').textContent"))
                   .toString()
                   .isEmpty();
    }));
    ASSERT_TRUE(waitUntil([&] { return manager->manager().usage("locked") == 1; }));
    manager->showFindPopover(QStringLiteral("locked"), manager->rowWidget(3)->countButton());
    ASSERT_NE(manager->findPopover(), nullptr);
    QTest::mouseClick(manager->findPopover()->findChild<QToolButton *>(QStringLiteral("findNext")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas(), QStringLiteral("$('#doc-root .locked').is(':visible')")).toBool();
    }));
    manager->findPopover()->hide();
    ASSERT_TRUE(waitUntil([&] {
        return !evaluateNow(canvas(), QStringLiteral("$('#doc-root .locked').is(':visible')")).toBool();
    }));
}

TEST_F(ClassManagerWindowTest, AddsThroughTheSheetDeletesAndMakesVersions)
{
    // Ctrl+N opens the sheet, also while the search field has the focus.
    manager->searchField()->setFocus();
    QTest::keyClick(manager->searchField(), Qt::Key_N, Qt::ControlModifier);
    AddClassSheet *sheet = manager->findChild<AddClassSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(manager->openAddClassSheet(), nullptr) << "one sheet at a time";
    // "?" beside the subclass menu explains subclasses and opens the guide.
    QStringList opened;
    window.document().setURLOpener([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    QTest::mouseClick(sheet->helpButton(), Qt::LeftButton);
    ASSERT_TRUE(sheet->helpPopover() && sheet->helpPopover()->isVisible());
    EXPECT_EQ(sheet->helpPopover()->findChild<QLabel *>(QStringLiteral("subClassHelpInfo"))->text(),
              QStringLiteral("Subclasses allow you to style core Zunds pre-styled items."));
    QTest::mouseClick(sheet->helpPopover()->findChild<QPushButton *>(QStringLiteral("subClassOpenGuideBtn")),
                      Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith(QLatin1String("/knowledge-base/subclass-reference-guide/")))
        << opened.first().toStdString();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Card"));
    EXPECT_EQ(sheet->warning(), QStringLiteral("A class with this name already exists!"));
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    sheet->nameField()->clear();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Page"));
    EXPECT_EQ(sheet->warning(), QStringLiteral("This class name can't be used."));
    sheet->nameField()->clear();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("2Hero Box"));
    ASSERT_TRUE(sheet->addButton()->isEnabled());
    prompter.questionAnswers = {true}; // replace blanks with dashes
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    EXPECT_EQ(rows().last(), QStringLiteral("hero-box"));
    EXPECT_EQ(manager->selectedRows(), QList<int>{int(rows().size()) - 1});
    ASSERT_TRUE(waitUntil([&] { return zoneText("custom-classes").contains(QLatin1String(".hero-box{}")); }));

    // Dark theme version: a record per breakpoint of the class.
    manager->selectRows({0});
    manager->manager().createDarkThemeVersion(QStringLiteral("card"));
    EXPECT_GE(store().indexOf(QStringLiteral(".dark-theme .card"), 1), 0);
    EXPECT_GE(store().indexOf(QStringLiteral(".dark-theme .card"), 2), 0);
    EXPECT_GE(store().indexOf(QStringLiteral(".dark-theme .card:hover"), 1), 0);
    manager->manager().createDarkThemeVersion(QStringLiteral("card"));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().message,
              QStringLiteral("A dark theme version of this class could not be added, it may already exist."));

    // Delete key with several rows: the locked class stays.
    manager->searchField()->clear();
    const int locked = int(rows().indexOf(QStringLiteral("locked")));
    manager->selectRows({int(rows().indexOf(QStringLiteral("my-card"))), locked,
                         int(rows().indexOf(QStringLiteral("unused")))});
    prompter.questionAnswers = {true};
    manager->classTable()->setFocus();
    QTest::keyClick(manager->classTable(), Qt::Key_Delete);
    EXPECT_TRUE(store().classNames().contains(QStringLiteral("locked")));
    EXPECT_FALSE(store().classNames().contains(QStringLiteral("my-card")));
    EXPECT_FALSE(store().classNames().contains(QStringLiteral("unused")));
    EXPECT_FALSE(rows().contains(QStringLiteral("my-card")));
    ASSERT_TRUE(waitUntil([&] { return evaluateNow(canvas(), QStringLiteral("$('#doc-root .my-card').length")).toInt() == 0; }));
}

// The "-" menu's unused-classes item: the page names the classes no element
// wears (the locked one is never offered), the window lists them checked,
// and Delete Classes removes them from the project and the canvas at once.
TEST_F(ClassManagerWindowTest, UnusedClassesAreFoundByThePageAndDeletedAtOnce)
{
    QToolButton *remove = manager->findChild<QToolButton *>(QStringLiteral("removeClassOptionBtn"));
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(clickMenuItemOf(remove, QStringLiteral("Delete all unused classes")));
    UnusedClassesWindow *unused = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        unused = window.findChild<UnusedClassesWindow *>(QStringLiteral("unusedClassWindow"));
        return unused && unused->isVisible();
    }));
    EXPECT_EQ(unused->unusedClassArray(), QStringList{QStringLiteral("unused")});
    EXPECT_EQ(unused->missingCountLabel()->text(), QStringLiteral("1 Unused Class"));
    ASSERT_TRUE(unused->rowCheckbox(0)->isChecked());
    const int alertsBefore = int(prompter.shown.size());
    QTest::mouseClick(unused->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(int(prompter.shown.size()), alertsBefore) << "no question";
    EXPECT_FALSE(unused->isVisible());
    EXPECT_FALSE(store().classNames().contains(QStringLiteral("unused")));
    EXPECT_FALSE(rows().contains(QStringLiteral("unused")));
    ASSERT_TRUE(waitUntil([&] { return !zoneText("custom-classes").contains(QLatin1String(".unused{")); }));
    EXPECT_TRUE(zoneText("custom-classes").contains(QLatin1String(".locked{")));
    EXPECT_FALSE(window.document().changesSaved());
}

TEST_F(ClassManagerWindowTest, OrderModeDragChangesTheZoneAndUndoRestoresIt)
{
    const QString before = zoneText("custom-classes-tablet");
    EXPECT_EQ(before, QStringLiteral("@media (max-width: 991px){.card{margin:0;}.my-card{padding:1px;}}"));
    QTest::mouseClick(manager->editOrderButton(), Qt::LeftButton);
    ASSERT_TRUE(manager->manager().orderMode());
    EXPECT_FALSE(manager->searchField()->isVisibleTo(manager));
    // The breakpoint segments share the row's width equally; MD lists the
    // tablet records.
    QButtonGroup *segments = manager->breakpointSegments();
    ASSERT_EQ(segments->buttons().size(), 4);
    for (QAbstractButton *segment : segments->buttons()) {
        EXPECT_TRUE(segment->isVisible());
        EXPECT_EQ(segment->width(), segments->button(1)->width());
    }
    QTest::mouseClick(segments->button(2), Qt::LeftButton);
    EXPECT_EQ(manager->manager().orderBreakpoint(), 2);
    QListWidget *order = manager->orderTable();
    ASSERT_EQ(order->count(), 2);
    // The list shows the breakpoint's records, not only holds them.
    ASSERT_TRUE(waitUntil([&] { return order->visualItemRect(order->item(1)).height() > 0; }, 5000));
    // The same road as a drop between rows: the view's model moves the row.
    ASSERT_TRUE(order->model()->moveRows(QModelIndex(), 1, 1, QModelIndex(), 0));
    ASSERT_TRUE(waitUntil([&] {
        return zoneText("custom-classes-tablet") ==
               QLatin1String("@media (max-width: 991px){.my-card{padding:1px;}.card{margin:0;}}");
    }));
    ASSERT_TRUE(waitUntil([&] { return order->count() == 2 && order->item(0)->text() == QLatin1String(".my-card"); }));
    // Ctrl+Z in the manager takes the move back.
    order->setFocus();
    QTest::keyClick(order, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return zoneText("custom-classes-tablet") == before; }));
    EXPECT_FALSE(window.document().changesSaved());
    manager->editOrderButton()->click();
    EXPECT_FALSE(manager->manager().orderMode());
    EXPECT_EQ(manager->manager().undoStack().count(), 0);
}

TEST_F(ClassManagerWindowTest, OrderModeMovesDownLandAfterTheRowDroppedBelow)
{
    manager->editOrderButton()->click();
    manager->setOrderBreakpoint(1);
    QListWidget *order = manager->orderTable();
    // State records are rows of their own.
    ASSERT_GE(order->count(), 4);
    EXPECT_EQ(order->item(1)->text(), QStringLiteral(".card:hover"));
    // A synthetic drop is refused by an internal-move list (it has no drag
    // source), so the test moves the row as the list's drop handler does:
    // the first row dropped below the third.
    ASSERT_TRUE(order->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
    ASSERT_TRUE(waitUntil([&] {
        return zoneText("custom-classes").startsWith(QLatin1String(".card:hover{color:blue;}.card-title{}.card{color:red;}"));
    })) << zoneText("custom-classes").toStdString();
    ASSERT_TRUE(waitUntil([&] { return order->item(2) && order->item(2)->text() == QLatin1String(".card"); }));
    // Another breakpoint starts without history.
    EXPECT_EQ(manager->manager().undoStack().count(), 1);
    manager->setOrderBreakpoint(2);
    EXPECT_EQ(manager->manager().undoStack().count(), 0);
}

namespace {

QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

TEST_F(ClassManagerWindowTest, LibraryLinksAndCopyPasteThroughTheClipboard)
{
    // Add to library: the file holds it, the library manager lists it.
    ClassLibrary &library = ClassLibrary::instance();
    library.reload();
    const qsizetype before = library.records().size();
    manager->selectRows({int(rows().indexOf("card"))});
    QAction *add = menuAction(manager->contextMenu(), "Add to Class Library");
    ASSERT_NE(add, nullptr);
    add->trigger();
    ASSERT_EQ(library.records().size(), before + 1);
    EXPECT_EQ(prompter.shown.last().message, "The (card) custom class has been added to your local class library.");
    add->trigger();
    EXPECT_EQ(library.records().size(), before + 1) << "an unchanged class is stored once";
    const QString dump = QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump");
    if (QFile::exists(dump)) {
        QProcess p;
        p.start(dump, {ClassLibrary::defaultPath()});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QByteArray out = p.readAllStandardOutput();
        EXPECT_TRUE(out.contains("\"rules\": \"color:red;\"")) << out.constData();
    }
    ASSERT_TRUE(ToolWindowOpeners::instance().openToolWindow(QStringLiteral("classLibraryManager")));
    ClassLibraryWindow *libraryWindow = classLibraryWindow(window);
    ASSERT_NE(libraryWindow, nullptr);
    EXPECT_EQ(libraryWindow->classTable()->item(int(before))->text(), ".card - No Description");
    auto *rowMenu = libraryWindow->findChild<QMenu *>();
    ASSERT_TRUE(rowMenu && !rowMenu->actions().isEmpty());
    EXPECT_EQ(rowMenu->actions().first()->text(), "Delete Class");
    EXPECT_FALSE(rowMenu->actions().first()->icon().isNull()) << "the trash picture";

    // Inserted elsewhere by the sheet: the class is gone from the project, the
    // sheet's library menu brings it back with its hover record.
    prompter.questionAnswers = {true};
    ASSERT_EQ(manager->manager().removeRows({int(rows().indexOf("card"))}), 1);
    ASSERT_FALSE(store().classNames().contains("card"));
    AddClassSheet *sheet = manager->openAddClassSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->chooseLibraryClass(int(before));
    ASSERT_TRUE(sheet->addButton()->isEnabled());
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    EXPECT_EQ(store().records().at(store().indexOf(".card", 1)).rules, "color:red;");
    EXPECT_GE(store().indexOf(".card:hover", 1), 0);
    EXPECT_EQ(store().records().at(store().indexOf(".card", 2)).rules, "margin:0;");
    ASSERT_TRUE(waitUntil([&] { return zoneText("custom-classes").contains(QLatin1String(".card{color:red;}")); }));

    // Deleting during a library search deletes the found rows from the whole library.
    libraryWindow->searchField()->setText("CAR");
    ASSERT_GE(libraryWindow->classTable()->count(), 1);
    libraryWindow->classTable()->item(0)->setSelected(true);
    prompter.questionAnswers = {true};
    EXPECT_TRUE(libraryWindow->removeSelectedClasses());
    EXPECT_EQ(library.records().size(), before);
    EXPECT_EQ(ClassLibrary(ClassLibrary::defaultPath()).records().size(), before);

    // A magic link round trip: copied, asked first, renamed since card exists.
    manager->selectRows({int(rows().indexOf("card"))});
    menuAction(manager->contextMenu(), "Copy Magic Class Link")->trigger();
    const QUrl link(QGuiApplication::clipboard()->text());
    ASSERT_EQ(link.path(), "/magic/");
    DeepLinkRouter router;
    router.host.startWindowCreated = [] { return true; };
    router.host.docWindowIsOpen = [] { return true; };
    router.host.question = [this](const QString &m, const QString &t, const QString &a, const QString &b) {
        return prompter.question(m, t, a, b);
    };
    const QString data = QUrlQuery(link).queryItemValue("data", QUrl::FullyEncoded);
    prompter.questionAnswers = {false};
    router.handleURLEvent("zundsapp://add/class?data=" + data);
    EXPECT_EQ(prompter.shown.last().title, "Add Magic Class");
    EXPECT_LT(store().indexOf(".linked-card", 1), 0);
    prompter.questionAnswers = {true};
    prompter.textAnswers = {QStringLiteral("linked-card")};
    router.handleURLEvent("zundsapp://add/class?data=" + data);
    EXPECT_EQ(prompter.shown.last().title, "Duplicate Class Name");
    EXPECT_EQ(store().records().at(store().indexOf(".linked-card", 1)).rules, "color:red;");
    EXPECT_TRUE(store().classNames().contains("linked-card"));

    // Copy in this project, paste into another through the real clipboard;
    // a paste back into this project changes nothing.
    manager->selectRows({int(rows().indexOf("card"))});
    manager->classTable()->setFocus();
    QTest::keyClick(manager->classTable(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("com.pelmora.zunds.pasteboard.classes"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText()) << "no text twin";
    const qsizetype records = store().records().size();
    QTest::keyClick(manager->classTable(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(store().records().size(), records);

    test::FakeClassHost otherHost;
    otherHost.projectID = "OTHERPRJ";
    ClassStore otherStore(otherHost);
    otherStore.generateClassDataArray({".card{color:black;}", {}, {}, {}});
    ClassManager other(otherStore, {});
    ClassManagerWindow otherWindow(other);
    otherWindow.show();
    otherWindow.classTable()->setFocus();
    QTest::keyClick(otherWindow.classTable(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(otherHost.rulesOf(".card"), "color:black;");
    EXPECT_EQ(otherHost.rulesOf(".card-copy-1"), "color:red;");
    EXPECT_EQ(otherHost.rulesOf(".card-copy-1:hover"), "color:blue;");
    EXPECT_EQ(otherHost.rulesOf(".card-copy-1", "2"), "margin:0;");
    EXPECT_TRUE(other.rows().contains("card-copy-1"));
}

namespace {

// A project that embeds its assets, with one embedded image "dot.png".
QString writeEmbeddingProject(const QString &file, const QString &id, const QString &classes, const QByteArray &png)
{
    ProjectState state;
    state.projectID = id;
    state.embedAssetsByDefault = true;
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"hero\">H</div></section></div>");
    state.customClassData = classes;
    const QString stored = QStringLiteral("/gone/%1/dot.png").arg(id);
    state.projectAssetArray = archive::Value::array();
    state.projectAssetArray.append(withAssetField(makeAssetRecord(stored, {}, {}, QStringLiteral("1")),
                                                  QStringLiteral("embedded"), QStringLiteral("true")));
    archive::Value embedded = archive::Value::dictionary();
    embedded.appendEntry(QStringLiteral("data"), archive::Value::data(png));
    embedded.appendEntry(QStringLiteral("name"), archive::Value::string(QStringLiteral("dot.png")));
    embedded.appendEntry(QStringLiteral("path"), archive::Value::string(stored));
    state.projectEmbeddedAssetArray = archive::Value::array();
    state.projectEmbeddedAssetArray.append(embedded);
    return writeTestProject(file, state);
}

} // namespace

// A class whose background is an embedded image goes into the library with
// the image; imported into another project that embeds, the image becomes
// one of its embedded assets (renamed, since that project has a "dot.png" of
// its own) and the rule names it.
TEST_F(ClassManagerWindowTest, ALibraryClassBringsItsEmbeddedBackgroundImageToAnotherProject)
{
    const QByteArray red = pngOfColour(Qt::red);
    const QString from = writeEmbeddingProject(dir.filePath("From.zund"), "EMBEDA01",
                                               ".hero{background-image:url(\"/gone/EMBEDA01/dot.png\");color:red;}", red);
    ASSERT_TRUE(openAndWait(window, from));
    ASSERT_TRUE(waitUntil([&] { return rows().contains("hero"); }));
    ClassLibrary &library = ClassLibrary::instance();
    library.reload();
    const qsizetype index = library.records().size();
    manager->selectRows({int(rows().indexOf("hero"))});
    menuAction(manager->contextMenu(), "Add to Class Library")->trigger();
    ASSERT_EQ(library.records().size(), index + 1);
    const QVariantList carried = library.records().at(index).toMap().value("assets").toList();
    ASSERT_EQ(carried.size(), 1);
    EXPECT_EQ(carried.at(0).toMap().value("name").toString(), "dot.png");
    EXPECT_EQ(carried.at(0).toMap().value("data").toByteArray(), red);
    library.reload();
    EXPECT_EQ(library.records().at(index).toMap().value("assets").toList(), carried) << "the file keeps the image";

    const QString to = writeEmbeddingProject(dir.filePath("To.zund"), "EMBEDB01", ".other{}", pngOfColour(Qt::blue));
    ASSERT_TRUE(openAndWait(window, to));
    ASSERT_TRUE(waitUntil([&] { return rows().contains("other") && !rows().contains("hero"); }));
    AddClassSheet *sheet = manager->openAddClassSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->chooseLibraryClass(int(index));
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    ASSERT_GE(store().indexOf(".hero", 1), 0);

    const ProjectState &live = window.projectTabs().live().state;
    ASSERT_EQ(live.projectID, "EMBEDB01");
    ASSERT_EQ(live.projectEmbeddedAssetArray.size(), 2);
    const archive::Value added = live.projectEmbeddedAssetArray.at(1).deref();
    const QString name = assetText(added, "name");
    EXPECT_TRUE(QRegularExpression("^dot-[0-9a-f]{8}\\.png$").match(name).hasMatch()) << name.toStdString();
    EXPECT_EQ(added.value("data").toData(), red);
    EXPECT_GE(indexOfAssetPath(live.projectAssetArray, assetPath(added)), 0);
    const QString rules = store().records().at(store().indexOf(".hero", 1)).rules;
    const QString url = cleanCSSBackgroundValue(getClassRuleValueFromClass(rules, "background-image:"));
    EXPECT_EQ(WorkingCopies::checkForEmbededStorageString(url, live.projectEmbeddedAssetArray), assetPath(added))
        << rules.toStdString();
    QFile shown(url);
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly)) << "the canvas shows a file that is there";
    EXPECT_EQ(shown.readAll(), red);
    EXPECT_TRUE(rules.contains("color:red;"));
}

// The context menu acts on the selected row: Duplicate Class adds the copy
// last, and the list selects it and scrolls to it.
TEST_F(ClassManagerWindowTest, ADuplicateFromTheContextMenuIsSelectedInTheList)
{
    QListWidget *table = manager->classTable();
    const int source = int(rows().indexOf(QStringLiteral("card-title")));
    const QRect at = table->visualItemRect(table->item(source));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at.center());
    ASSERT_EQ(manager->selectedRows(), QList<int>{source});
    QContextMenuEvent request(QContextMenuEvent::Mouse, at.center(), table->viewport()->mapToGlobal(at.center()));
    QApplication::sendEvent(table->viewport(), &request);
    QMenu *menu = manager->contextMenu();
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    // The menu's items, each with its picture, and nothing more.
    QStringList items;
    for (QAction *action : menu->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (!action->isSeparator())
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    }
    EXPECT_EQ(items, (QStringList{"Delete Class", "Duplicate Class", "-", "Create Dark Theme Version",
                                  "Create Pseudo ::before Version", "Create Pseudo ::after Version", "-",
                                  "Add to Class Library", "-", "Copy Magic Class Link"}))
        << "no share item: there is no system share picker";
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menuAction(menu, "Duplicate Class")).center());
    ASSERT_TRUE(waitUntil([&] { return rows().contains(QStringLiteral("card-title-copy-1")); }));
    const int last = int(rows().size()) - 1;
    EXPECT_EQ(rows().at(last), QStringLiteral("card-title-copy-1"));
    EXPECT_EQ(manager->selectedRows(), QList<int>{last});
}

namespace {

// Two pages under a global area: the nav's card goes with every page, page 1
// has two cards, page 2 one card that is also the only "pick".
QString writeTwoPageProject(const QString &file)
{
    ProjectState state;
    state.projectID = QStringLiteral("CLSPAGES");
    state.zundData = QStringLiteral(
        "<div id=\"pc-nav\" class=\"global-area\"><div class=\"zund\"><p class=\"card\" id=\"nav-card\">N</p></div></div>"
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
        "<div class=\"card\" id=\"one-a\">A</div><div class=\"card\" id=\"one-b\">B</div></section></div>"
        "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"><section class=\"zund\">"
        "<div class=\"card pick\" id=\"two-a\">C</div></section></div>");
    state.customClassData = QStringLiteral(".card{color:red;}.pick{color:blue;}");
    for (const char *id : {"1", "2"}) {
        pageObjPtr page = pageObj::create();
        page->setPageId(QLatin1String(id));
        state.pageData.append(page);
    }
    return writeTestProject(file, state);
}

} // namespace

// The counts and the find popover's steps are those of the page shown (the
// other pages are in the canvas, hidden), and follow the page the user
// switches to.
TEST_F(ClassManagerWindowTest, CountsAndFindStepsAreThoseOfThePageShown)
{
    ASSERT_TRUE(openAndWait(window, writeTwoPageProject(dir.filePath(QStringLiteral("Pages.zund")))));
    ClassManager &m = manager->manager();
    ASSERT_TRUE(waitUntil([&] { return rows() == QStringList{QStringLiteral("card"), QStringLiteral("pick")}; }));
    ASSERT_TRUE(waitUntil([&] { return m.usage("card") == 3 && m.usage("pick") == 0; }))
        << m.usage("card") << " " << m.usage("pick");
    // A class with no use on the page shown opens no find popover.
    QTest::mouseClick(manager->rowWidget(1)->countButton(), Qt::LeftButton);
    EXPECT_TRUE(!manager->findPopover() || !manager->findPopover()->isVisible());

    // Select ▸ Next (Ctrl+Alt+Down) shows page 2: the counts follow.
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    canvas().setFocus();
    QTest::keyClick(&window, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return m.usage("card") == 2 && m.usage("pick") == 1; }))
        << m.usage("card") << " " << m.usage("pick");
    EXPECT_EQ(manager->rowWidget(0)->countButton()->text(), QStringLiteral("2"));

    // Stepping through card reaches the nav's card and page 2's, never a
    // hidden card of page 1.
    QTest::mouseClick(manager->rowWidget(0)->countButton(), Qt::LeftButton);
    ASSERT_TRUE(manager->findPopover() && manager->findPopover()->isVisible());
    auto *next = manager->findPopover()->findChild<QToolButton *>(QStringLiteral("findNext"));
    QStringList reached;
    for (int step = 0; step < 3; ++step) {
        QTest::mouseClick(next, Qt::LeftButton);
        QString id;
        ASSERT_TRUE(waitUntil([&] {
            id = evaluateNow(canvas(), QStringLiteral("(Zunds.selection.element() || {}).id || ''")).toString();
            return !id.isEmpty() && (reached.isEmpty() || id != reached.last());
        })) << step;
        reached << id;
    }
    EXPECT_EQ(reached, (QStringList{QStringLiteral("nav-card"), QStringLiteral("two-a"), QStringLiteral("nav-card")}));
    manager->findPopover()->hide();
}

// A row's info button edits the class's description: typed and confirmed,
// it becomes the button's tooltip and marks the project unsaved; a locked
// class's description is shown read-only and stays.
TEST_F(ClassManagerWindowTest, TheInfoButtonEditsTheDescriptionButNotALockedOnes)
{
    const int card = int(rows().indexOf(QStringLiteral("card")));
    QToolButton *info = manager->rowWidget(card)->descriptionButton();
    EXPECT_EQ(info->toolTip(), QStringLiteral("No Description"));
    // The popover opens under the button with the description in its field.
    QTest::mouseClick(info, Qt::LeftButton);
    QWidget *popover = manager->descriptionPopover();
    ASSERT_TRUE(popover && popover->isVisible());
    EXPECT_TRUE(popover->isWindow()) << "a popover, not a window of its own";
    EXPECT_GE(popover->y(), info->mapToGlobal(QPoint(0, info->height())).y() - 1) << "under the button";
    auto *field = popover->findChild<QLineEdit *>(QStringLiteral("descField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("No Description"));
    EXPECT_FALSE(field->isReadOnly());
    field->selectAll();
    ASSERT_TRUE(window.document().changesSaved());
    QTest::keyClicks(field, QStringLiteral("Main card"));
    EXPECT_FALSE(window.document().changesSaved()) << "unsaved from the first key, before the popover closes";
    // Typing and then closing with Escape keeps what was typed.
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !popover->isVisible(); }));
    EXPECT_EQ(store().descriptionOf(QStringLiteral(".card")), QStringLiteral("Main card"));
    EXPECT_EQ(manager->rowWidget(card)->descriptionButton()->toolTip(), QStringLiteral("Main card"));
    EXPECT_FALSE(window.document().changesSaved());
    // Opening and closing without typing stores nothing new.
    info = manager->rowWidget(card)->descriptionButton();
    QTest::mouseClick(info, Qt::LeftButton);
    ASSERT_TRUE(popover->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("Main card"));
    EXPECT_EQ(field->cursorPosition(), field->text().size()) << "the caret at the end";
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Side card"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !popover->isVisible(); }));
    EXPECT_EQ(store().descriptionOf(QStringLiteral(".card")), QStringLiteral("Side card"));

    const int locked = int(rows().indexOf(QStringLiteral("locked")));
    QTest::mouseClick(manager->rowWidget(locked)->descriptionButton(), Qt::LeftButton);
    ASSERT_TRUE(popover->isVisible());
    EXPECT_TRUE(field->isReadOnly());
    QTest::keyClicks(field, QStringLiteral("typed"));
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !popover->isVisible(); }));
    EXPECT_EQ(manager->rowWidget(locked)->descriptionButton()->toolTip(), QStringLiteral("No Description"));
}

// A subclass picked from the sheet's menu comes in the project's framework
// form, is added with its blank unasked, and takes the menu title as its
// description.
TEST_F(ClassManagerWindowTest, ASubclassFromTheSheetTakesTheFrameworksFormAndItsTitle)
{
    ProjectState state;
    state.projectID = QStringLiteral("CLSBS501");
    state.frameworkVersion = QStringLiteral("bootstrap5");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"card\">A</div></section></div>");
    state.customClassData = QStringLiteral(".card{color:red;}");
    ASSERT_TRUE(openAndWait(window, writeTestProject(dir.filePath(QStringLiteral("Five.zund")), state)));
    ASSERT_TRUE(waitUntil([&] { return rows() == QStringList{QStringLiteral("card")}; }));
    AddClassSheet *sheet = manager->openAddClassSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(clickMenuItemOf(sheet->subclassButton(), QStringLiteral("Carousel Indicators")));
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("carousel-indicators [data-bs-target]"));
    ASSERT_TRUE(sheet->addButton()->isEnabled());
    const qsizetype asked = prompter.shown.size();
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.shown.size(), asked) << "no question about the blank";
    const QString name = QStringLiteral("carousel-indicators [data-bs-target]");
    EXPECT_EQ(rows().last(), name);
    EXPECT_EQ(store().descriptionOf(QStringLiteral(".") + name), QStringLiteral("Carousel Indicators"));
    EXPECT_EQ(manager->rowWidget(int(rows().size()) - 1)->descriptionButton()->toolTip(),
              QStringLiteral("Carousel Indicators"));
    ASSERT_TRUE(waitUntil([&] { return zoneText("custom-classes").contains(QStringLiteral(".") + name + "{}"); }))
        << zoneText("custom-classes").toStdString();
}

// The row's lock: shown under the pointer, a click locks the class with
// "Frog" (a locked class cannot be deleted) and the list keeps its
// selection; a second click unlocks it silently and the open lock stays
// while the pointer is there; both mark the project unsaved.
TEST_F(ClassManagerWindowTest, TheRowsLockLocksWithAFrogAndUnlocksSilently)
{
    QStringList sounds;
    window.document().setSoundPlayer([&sounds](const QString &name) { sounds << name; });
    const int row = int(rows().indexOf(QStringLiteral("card-title")));
    ClassManagerRow *cell = manager->rowWidget(row);
    QTest::mouseMove(manager->searchField(), manager->searchField()->rect().center());
    QTest::mouseMove(cell, cell->rect().center());
    ASSERT_TRUE(waitUntil([&] { return cell->lockButton()->isVisibleTo(manager); }));
    window.document().setProjectStateSaved(window.document().activeOpenProjectID());
    manager->selectRows({row});
    QTest::mouseClick(cell->lockButton(), Qt::LeftButton);
    EXPECT_TRUE(manager->manager().isLocked(QStringLiteral("card-title")));
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Frog")});
    EXPECT_FALSE(window.document().changesSaved());
    EXPECT_EQ(manager->selectedRows(), QList<int>{row}) << "the list keeps its selection";
    QTest::keyClick(manager->classTable(), Qt::Key_Delete);
    EXPECT_EQ(prompter.shown.last().message, QStringLiteral("This class is locked and can't be deleted."));
    EXPECT_TRUE(rows().contains(QStringLiteral("card-title")));

    window.document().setProjectStateSaved(window.document().activeOpenProjectID());
    cell = manager->rowWidget(row);
    QTest::mouseMove(manager->searchField(), manager->searchField()->rect().center());
    QTest::mouseMove(cell, cell->rect().center());
    ASSERT_TRUE(waitUntil([&] { return cell->underMouse(); }));
    QTest::mouseClick(cell->lockButton(), Qt::LeftButton);
    EXPECT_FALSE(manager->manager().isLocked(QStringLiteral("card-title")));
    EXPECT_EQ(sounds.size(), 1) << "unlocking is silent";
    EXPECT_TRUE(manager->rowWidget(row)->lockButton()->isVisibleTo(manager)) << "the pointer is still there";
    EXPECT_FALSE(window.document().changesSaved());
}


namespace {

// The class manager on a real X display, where a row drag is the window
// system's own and the pointer is moved by xdotool.
class ClassOrderDragOnScreen : public ClassManagerWindowTest
{
};

} // namespace

// In order mode the user drags the second record of MD above the first with
// the pointer: the breakpoint's rules follow the new order, and Ctrl+Z puts
// them back.
TEST_F(ClassOrderDragOnScreen, ARowDraggedAboveAnotherMovesItsRule)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X display";
    if (xdotoolPath().isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const QString before = zoneText("custom-classes-tablet");
    manager->editOrderButton()->click();
    manager->setOrderBreakpoint(2);
    QListWidget *order = manager->orderTable();
    ASSERT_EQ(order->count(), 2);
    ASSERT_EQ(order->item(0)->text(), QStringLiteral(".card"));
    manager->window()->raise();
    manager->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager->window()));
    QWidget *viewport = order->viewport();
    ASSERT_TRUE(waitUntil([&] {
        return order->isVisible() && order->visualItemRect(order->item(1)).top() >=
                                         order->visualItemRect(order->item(0)).bottom() &&
               order->visualItemRect(order->item(1)).height() > 10;
    }, 10000));
    const QRect first = order->visualItemRect(order->item(0));
    const QRect second = order->visualItemRect(order->item(1));
    const QPoint from = viewport->mapToGlobal(second.center());
    const QPoint over = viewport->mapToGlobal(QPoint(first.center().x(), first.top() + 3));
    QProcess pointer;
    ASSERT_TRUE(startPointerDrag(pointer, from, over));
    ASSERT_TRUE(waitUntil([&] {
        return zoneText("custom-classes-tablet") ==
               QLatin1String("@media (max-width: 991px){.my-card{padding:1px;}.card{margin:0;}}");
    }, 30000)) << zoneText("custom-classes-tablet").toStdString();
    ASSERT_TRUE(waitUntil([&] { return pointer.state() == QProcess::NotRunning; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return order->count() == 2 && order->item(0)->text() == QLatin1String(".my-card"); }));
    order->setFocus();
    QTest::keyClick(order, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return zoneText("custom-classes-tablet") == before; }));
}
