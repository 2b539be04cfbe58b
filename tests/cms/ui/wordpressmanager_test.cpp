// The WordPress custom data manager as the user works it: clicks on its
// buttons, typed names (written 0.5 s after the last key), the warning for a
// taken name, reorders undone with the window's undo key, and copy and paste
// between two projects through the clipboard.
#include "cms/wordpress/ui/wordpresscustomdatamanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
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
    QTest::qWait(700);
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
    QTest::keyClick(&site.manager, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(site.project.names(1), (QStringList{"B", "C", "A", "D", "E"}));
    QTest::keyClick(&site.manager, Qt::Key_Z, Qt::ControlModifier);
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
