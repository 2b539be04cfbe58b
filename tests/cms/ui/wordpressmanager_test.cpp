// The WordPress custom data manager as the user works it: clicks on its
// buttons, typed names (written 0.5 s after the last key), the warning for a
// taken name, reorders undone with the window's undo key, and copy and paste
// between two projects through the clipboard.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/shell/toolwindowopeners.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "cms/wordpress/ui/wordpresscustomdatamanager.h"
#include "model/project/projectstate.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// One project's three lists and what the manager sent the canvas.
struct WordpressTestProject
{
    QVariantList lists[3];
    QStringList scripts;
    int unsaved = 0;

    wordpressdata::Host host()
    {
        wordpressdata::Host h;
        h.list = [this](int mode) { return lists[mode]; };
        h.setList = [this](int mode, const QVariantList &l) { lists[mode] = l; };
        h.sendScript = [this](const QString &s) { scripts << s; };
        h.markUnsaved = [this] { ++unsaved; };
        return h;
    }
    QStringList names(int mode) const
    {
        QStringList out;
        for (const QVariant &r : lists[mode])
            out << r.toMap().value(QStringLiteral("name")).toString();
        return out;
    }
};

struct WordpressManagerSite
{
    WordpressTestProject project;
    QString projectID = QStringLiteral("P1");
    wpCustomDataManager manager{project.host(), [this] { return projectID; }};
    QStringList alerts;
    int refusals = 0;

    WordpressManagerSite()
    {
        manager.errorAlert = [this](const QString &title, const QString &) { alerts << title; };
        manager.sameProjectPaste = [this] { ++refusals; };
        manager.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&manager));
    }
    // Types into a field and waits for the delayed write.
    void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
};

bool waitForWordpressNames(const WordpressTestProject &p, int mode, const QStringList &names)
{
    for (int i = 0; i < 200 && p.names(mode) != names; ++i)
        QTest::qWait(10);
    return p.names(mode) == names;
}

} // namespace

TEST(WordpressManager, addingTypingAndTheTakenNameWarning)
{
    WordpressManagerSite site;
    QTest::mouseClick(site.manager.addBtn, Qt::LeftButton);
    EXPECT_EQ(site.project.names(0), QStringList{QStringLiteral("Apple")});
    // A second new record equals the first.
    QTest::mouseClick(site.manager.addBtn, Qt::LeftButton);
    EXPECT_EQ(site.alerts, QStringList{QStringLiteral("Duplicate Value")});
    EXPECT_EQ(site.project.lists[0].size(), 1);

    // Another case of a taken name (its own) writes nothing.
    site.type(site.manager.nameTextField, QStringLiteral("apple"));
    EXPECT_TRUE(site.manager.warningIcon->isVisible());
    EXPECT_FALSE(site.manager.editPending());
    EXPECT_EQ(site.project.names(0), QStringList{QStringLiteral("Apple")});

    // Quotes and tabs go; the rename reaches the canvas as literals.
    site.type(site.manager.nameTextField, QStringLiteral("Fruit 'Basket\""));
    EXPECT_FALSE(site.manager.warningIcon->isVisible());
    ASSERT_TRUE(waitForWordpressNames(site.project, 0, {QStringLiteral("Fruit Basket")}));
    EXPECT_EQ(site.project.scripts.last(), QStringLiteral("updateWordpressCustomPostDataFeed(\"apple\",\"fruit basket\")"));
    EXPECT_EQ(site.manager.customDataTable->item(0)->text(), QStringLiteral("Fruit Basket"));
    QTest::mouseClick(site.manager.addBtn, Qt::LeftButton);
    EXPECT_EQ(site.project.names(0), (QStringList{QStringLiteral("Apple"), QStringLiteral("Fruit Basket")}));

    // A switch of the form writes "true"/"false".
    site.manager.setSelectedRow(1);
    site.manager.checkboxes.at(5)->click();
    EXPECT_EQ(site.project.lists[0].at(1).toMap().value(QStringLiteral("hierarchical")).toString(), QStringLiteral("true"));

    // Removing a post type clears its loops on the canvas.
    QTest::mouseClick(site.manager.removeBtn, Qt::LeftButton);
    EXPECT_EQ(site.project.names(0), QStringList{QStringLiteral("Apple")});
    EXPECT_EQ(site.project.scripts.last(), QStringLiteral("removeWordpressCustomPostLoops(\"fruit basket\")"));
    EXPECT_FALSE(site.manager.removeBtn->isEnabled());
}

// A value typed less than half a second before the user adds a record,
// picks another row, leaves the field or has the lists shown again is not
// lost, nor written into another record or another project's lists.
TEST(WordpressManager, aValueTypedJustBeforeAddingOrPickingAnotherRowIsKept)
{
    WordpressManagerSite site;
    QTest::mouseClick(site.manager.addBtn, Qt::LeftButton);
    site.type(site.manager.nameTextField, QStringLiteral("Banana"));
    // At once: the first record is Banana now, so a new Apple is no duplicate.
    QTest::mouseClick(site.manager.addBtn, Qt::LeftButton);
    EXPECT_TRUE(site.alerts.isEmpty());
    EXPECT_EQ(site.project.names(0), (QStringList{QStringLiteral("Apple"), QStringLiteral("Banana")}));

    site.type(site.manager.nameTextField, QStringLiteral("Cherry"));
    QListWidget *table = site.manager.customDataTable;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1)).center());
    EXPECT_EQ(site.manager.selectedRow(), 1);
    EXPECT_EQ(site.project.names(0), (QStringList{QStringLiteral("Cherry"), QStringLiteral("Banana")}));
    EXPECT_EQ(site.manager.nameTextField->text(), QStringLiteral("Banana"));
    // Nothing is written later into the row now shown.
    EXPECT_FALSE(site.manager.editPending());
    EXPECT_EQ(site.project.names(0), (QStringList{QStringLiteral("Cherry"), QStringLiteral("Banana")}));

    // A name typed and then a description: both are written.
    site.type(site.manager.nameTextField, QStringLiteral("Date"));
    site.type(site.manager.descTextField, QStringLiteral("Sweet"));
    ASSERT_TRUE(waitForWordpressNames(site.project, 0, {QStringLiteral("Cherry"), QStringLiteral("Date")}));
    for (int i = 0; i < 100 && site.project.lists[0].at(1).toMap().value(QStringLiteral("desc")) != QStringLiteral("Sweet"); ++i)
        QTest::qWait(10);
    EXPECT_EQ(site.project.lists[0].at(1).toMap().value(QStringLiteral("desc")).toString(), QStringLiteral("Sweet"));

    // The lists shown again for the same project (the menu item chosen
    // again, its content shown again): the value typed just before goes in.
    site.type(site.manager.nameTextField, QStringLiteral("Elderberry"));
    site.manager.refreshTable();
    EXPECT_EQ(site.project.names(0), (QStringList{QStringLiteral("Cherry"), QStringLiteral("Elderberry")}));
    // Going to another window (the document's tabs, say) writes it at once.
    site.type(site.manager.nameTextField, QStringLiteral("Fig"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(site.project.names(0), (QStringList{QStringLiteral("Cherry"), QStringLiteral("Fig")}));
    // Another project shown: a value typed for the one before is not
    // written into its lists.
    site.type(site.manager.nameTextField, QStringLiteral("Grape"));
    site.projectID = QStringLiteral("P2");
    site.manager.refreshTable();
    EXPECT_FALSE(site.manager.editPending());
    EXPECT_EQ(site.project.names(0), (QStringList{QStringLiteral("Cherry"), QStringLiteral("Fig")}));
}

// The edit form opens beside its row: after "+", and on a double-click of a
// row, which closes it again; its size follows the kind and the language.
TEST(WordpressManager, theEditFormOpensBesideItsRowSizedForTheKindAndLanguage)
{
    struct Size
    {
        const char *language;
        int mode, width, height;
    };
    for (const Size &c : {Size{"en", 0, 321, 430}, Size{"it", 0, 385, 430}, Size{"es", 1, 365, 54},
                          Size{"ja", 2, 340, 128}, Size{"de", 2, 321, 128}})
        EXPECT_EQ(wordpressdata::editFormSize(QLatin1String(c.language), c.mode), QSize(c.width, c.height)) << c.language;

    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    WordpressManagerSite site;
    QWidget *form = site.manager.editForm;
    EXPECT_FALSE(form->isVisible());
    QTest::mouseClick(site.manager.addBtn, Qt::LeftButton);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(385, 430));
    QListWidget *table = site.manager.customDataTable;
    const QRect row = table->visualItemRect(table->item(0));
    EXPECT_EQ(form->geometry().left(), table->viewport()->mapToGlobal(QPoint(row.right() + 1, 0)).x());
    EXPECT_EQ(site.manager.nameTextField->text(), QStringLiteral("Apple"));

    // Another kind: the form closes; a double-click on a row opens it, sized
    // for that kind, and a second one closes it.
    site.project.lists[1] << QVariantMap{{"name", "price"}};
    site.manager.processSetDataMode(1);
    EXPECT_FALSE(form->isVisible());
    // A real double-click: a click, then the second press.
    const auto doubleClick = [table] {
        const QPoint at = table->visualItemRect(table->item(0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(385, 54));
    EXPECT_EQ(site.manager.nameTextField->text(), QStringLiteral("price"));
    doubleClick();
    EXPECT_FALSE(form->isVisible());
    QLocale::setDefault(before);
}

TEST(WordpressManager, aReorderIsUndoneByItsInverse)
{
    WordpressManagerSite site;
    for (const char *n : {"A", "B", "C", "D", "E"})
        site.project.lists[1] << QVariantMap{{"name", QLatin1String(n)}};
    site.manager.processSetDataMode(1);
    // A dropped above D, then D above B.
    site.manager.moveRowToNewPosition(3, 0);
    EXPECT_EQ(site.project.names(1), (QStringList{"B", "C", "A", "D", "E"}));
    site.manager.moveRowToNewPosition(0, 3);
    EXPECT_EQ(site.project.names(1), (QStringList{"D", "B", "C", "A", "E"}));
    site.manager.customDataTable->setFocus();
    QTest::keyClick(site.manager.customDataTable, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(site.project.names(1), (QStringList{"B", "C", "A", "D", "E"}));
    QTest::keyClick(site.manager.customDataTable, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(site.project.names(1), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(site.manager.customDataTable->item(0)->text(), QStringLiteral("A"));
}

TEST(WordpressManager, copiedRecordsPasteIntoAnotherProjectOnlyAndCleaned)
{
    WordpressManagerSite site;
    site.project.lists[2] << QVariantMap{{"name", "Hero Title"}, {"type", "input"}, {"default-value", "Its here"}}
                          << QVariantMap{{"name", "Footer"}, {"type", "input"}, {"default-value", "x"}};
    site.manager.processSetDataMode(2);
    site.manager.setSelectedRow(0);
    site.manager.customDataTable->item(1)->setSelected(true);
    site.manager.customDataTable->setFocus();
    QTest::keyClick(site.manager.customDataTable, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime && mime->hasFormat(QLatin1String(wordpressdata::kClipboardType)));
    EXPECT_FALSE(mime->hasText());

    // The same project refuses the paste.
    QTest::keyClick(site.manager.customDataTable, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(site.refusals, 1);
    EXPECT_EQ(site.project.lists[2].size(), 2);

    WordpressManagerSite other;
    other.projectID = QStringLiteral("P2");
    other.manager.customDataTable->setFocus();
    QTest::keyClick(other.manager.customDataTable, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(other.manager.dataMode(), 2);
    EXPECT_EQ(other.project.names(2), (QStringList{"Footer", "Hero Title"}));

    // A payload from outside is cleaned as typed text is.
    QVariantMap hostile{{"name", "Bad'); die('"}, {"type", "input\n"}, {"default-value", "It's"}};
    const QByteArray bytes = wordpressdata::copyPayload(QStringLiteral("P9"), 2, {hostile}, {0});
    const auto pasted = wordpressdata::readPayload(bytes, QStringLiteral("P2"));
    ASSERT_TRUE(pasted.has_value());
    EXPECT_EQ(pasted->records.at(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Bad); die("));
    EXPECT_EQ(pasted->records.at(0).toMap().value(QStringLiteral("default-value")).toString(), QStringLiteral("Its"));
    EXPECT_FALSE(wordpressdata::readPayload(QByteArray("not a plist"), QStringLiteral("P2")).has_value());
}

// In the program: Window ▸ WordPress Custom Data Manager on a WordPress
// project's window, a row dropped elsewhere, then Ctrl+Z pressed in the
// manager's list while the manager is the active window.
TEST(WordpressManagerInTheWindow, ctrlZInTheManagerUndoesItsReorder)
{
    QTemporaryDir dir;
    ProjectState state;
    state.projectID = QStringLiteral("WPMGR001");
    state.projectCMS = QStringLiteral("wordpress");
    QVariantList fields;
    for (const char *n : {"A", "B", "C"})
        fields << QVariantMap{{QStringLiteral("name"), QLatin1String(n)}};
    state.wpCustomFieldDataArray = archive::Value::fromVariant(fields);
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><p>x</p>"
                                    "</section></div>");
    const QString path = test::writeTestProject(dir.filePath(QStringLiteral("Manager.zund")), state);
    ASSERT_FALSE(path.isEmpty());
    test::ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(test::openAndWait(window, path));
    ASSERT_TRUE(ToolWindowOpeners::instance().openToolWindow(toolwindow::wpCustomDataManager));
    auto *manager = window.findChild<wpCustomDataManager *>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return manager->isVisible(); }));
    manager->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(manager->window()));

    auto names = [&] {
        QStringList out;
        const ProjectState *open = window.projectTabs().projectState(QStringLiteral("WPMGR001"));
        for (const QVariant &r : open ? open->wpCustomFieldDataArray.toVariant().toList() : QVariantList())
            out << r.toMap().value(QStringLiteral("name")).toString();
        return out;
    };
    // Custom Field Types, chosen with the keyboard in the mode pop-up.
    manager->dataModeSelector->setFocus();
    QTest::keyClick(manager->dataModeSelector, Qt::Key_Down);
    ASSERT_EQ(manager->dataMode(), 1);
    // The same road as a drop between rows: the list's model moves the row.
    QListWidget *table = manager->customDataTable;
    ASSERT_TRUE(table->model()->moveRows(QModelIndex(), 0, 1, QModelIndex(), 3));
    ASSERT_TRUE(test::waitUntil([&] { return names() == QStringList{"B", "C", "A"}; })) << names().join(',').toStdString();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(test::waitUntil([&] { return names() == QStringList{"A", "B", "C"}; })) << names().join(',').toStdString();
    EXPECT_EQ(table->item(0)->text(), QStringLiteral("A"));

    // Copy and Delete act on the list's rows, not on the canvas.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(2)).center());
    ASSERT_EQ(table->selectedItems().size(), 1);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(mime && mime->hasFormat(QLatin1String(wordpressdata::kClipboardType)));
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_TRUE(test::waitUntil([&] { return names() == QStringList{"A", "B"}; })) << names().join(',').toStdString();
    EXPECT_EQ(test::evaluateNow(*window.WKwebCanvas(), QStringLiteral("document.querySelectorAll('#pc-1 p').length")).toInt(), 1);

    // "+" opens the new record's form beside its row; the name typed there
    // is the record's half a second later.
    QTest::mouseClick(manager->addBtn, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return manager->editForm->isVisible(); }));
    // Beside the row's right edge, or as near as the screen allows.
    const QRect row = table->visualItemRect(table->item(0));
    const int beside = table->viewport()->mapToGlobal(QPoint(row.right() + 1, 0)).x();
    const QRect screen = table->screen()->availableGeometry();
    EXPECT_EQ(manager->editForm->geometry().left(), qMax(screen.left(), qMin(beside, screen.right() - manager->editForm->width())));
    EXPECT_TRUE(screen.contains(manager->editForm->geometry()));
    manager->nameTextField->selectAll();
    QTest::keyClicks(manager->nameTextField, QStringLiteral("Size"));
    ASSERT_TRUE(test::waitUntil([&] { return names() == QStringList{"Size", "A", "B"}; })) << names().join(',').toStdString();
    // Closing the tool windows closes the manager and its form.
    ToolWindowOpeners::instance().closeAllWindows(false);
    EXPECT_TRUE(test::waitUntil([&] { return !manager->editForm->isVisible(); }));
}
