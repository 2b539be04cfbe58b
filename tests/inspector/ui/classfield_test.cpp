// The class field on the real window, engine and editor page: typed text
// brings suggestions, picking one puts the class on the element (one change,
// one undo step, saved), Return takes the highlighted suggestion, and resting
// on a token shows its info with the page's count.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/delegate/deeplinks.h"
#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "canvas/undo/canvasundo.h"
#include "classes/classsystemhooks.h"
#include "classes/ui/classautocompletelist.h"
#include "classes/ui/classtokeninfopanel.h"
#include "inspector/ui/classtokenfield.h"
#include "inspector/ui/sidebar.h"
#include "model/project/projectload.h"
#include "model/text/scriptliteral.h"
#include "inspectorsite.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QMenu>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zunds;
using namespace zunds::test;

namespace {

// The field's token of that class (null when it shows none).
QLabel *tokenChip(ClassTokenField *field, const QString &key)
{
    for (QLabel *label : field->findChildren<QLabel *>(QStringLiteral("classToken")))
        if (label->property("tokenKey").toString() == key)
            return label;
    return nullptr;
}

class ClassFieldRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProjectState state;
        state.projectID = QStringLiteral("CLSFLD01");
        state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                        "<div class=\"container\"><h2 id=\"hero\" class=\"title\">Hello</h2>"
                                        "<p id=\"lead\" class=\"card\">Text</p></div></section></div>");
        state.customClassData = QStringLiteral(".Catalog{color:red;}.card{padding:4px;}.card:hover{color:blue;}"
                                               ".my-cart{margin:0;}.title{font-size:2rem;}"
                                               ".navigation-link-in-the-footer{}");
        path = writeInspectorProject(dir, QStringLiteral("classes.zund"), state);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
        list = window.findChild<ClassAutoCompleteList *>(QStringLiteral("classAutoCompletePopView"));
        ASSERT_NE(list, nullptr);
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    int pageCount(const char *script) { return evaluateNow(canvas(), QString::fromLatin1(script)).toInt(); }
    QString classes(const char *id)
    {
        return evaluateNow(canvas(), QStringLiteral("String(document.getElementById('%1').getAttribute('class'))")
                                         .arg(QLatin1String(id)))
            .toString();
    }
    bool select(const char *id)
    {
        evaluateNow(canvas(), QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''")
                                  .arg(QLatin1String(id)));
        return waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String("Header 2")); });
    }
    QStringList shownSuggestions() const
    {
        QStringList out;
        for (int i = 0; i < list->table()->count(); ++i)
            out << list->table()->item(i)->text();
        return out;
    }
    QString savedMarkup()
    {
        if (!saveAndWait(ProjectFiles::of(window.document())))
            return QString();
        ProjectState saved;
        if (!readTestProject(path, saved))
            return QString();
        return unescapeScriptLiteral(saved.zundData);
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
    ClassAutoCompleteList *list = nullptr;
};

} // namespace

TEST_F(ClassFieldRoad, APickedSuggestionReachesTheElementTheFileAndOneUndoStep)
{
    ASSERT_TRUE(select("hero"));
    QLineEdit *typed = bar->classField()->lineEdit();
    typed->setFocus();
    QTest::keyClicks(typed, QStringLiteral("car"));
    // Capitals first, the element's own classes never offered.
    ASSERT_TRUE(waitUntil([&] { return list->isVisible() && shownSuggestions().size() == 2; }));
    EXPECT_EQ(shownSuggestions(), (QStringList{QStringLiteral("card"), QStringLiteral("my-cart")}));
    // It hangs under the whole class box, as wide as it, not under the typed text alone.
    QWidget *box = bar->classFieldMainContainer();
    const QRect boxAt(box->mapTo(list->parentWidget(), QPoint(0, 0)), box->size());
    EXPECT_EQ(list->x(), boxAt.x());
    EXPECT_EQ(list->width(), boxAt.width());
    EXPECT_GE(list->y(), boxAt.bottom());

    QListWidgetItem *card = list->table()->item(0);
    QTest::mouseClick(list->table()->viewport(), Qt::LeftButton, {},
                      list->table()->visualItemRect(card).center());
    ASSERT_TRUE(waitUntil([&] { return classes("hero") == QLatin1String("title card"); }));
    ASSERT_TRUE(waitUntil([&] { return bar->classField()->keys().contains(QStringLiteral("card")); }));
    EXPECT_TRUE(typed->text().isEmpty());
    EXPECT_EQ(pageCount("window.__changes"), 1);
    EXPECT_EQ(pageCount("window.__edits"), 1);

    EXPECT_TRUE(savedMarkup().contains(QStringLiteral("class=\"title card\"")));

    CanvasUndo *undo = canvasActions(window.document()).undo;
    ASSERT_TRUE(undo->undoManager()->canUndo());
    QApplication::setActiveWindow(&window);
    canvas().setFocus();
    CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
    ASSERT_TRUE(waitUntil([&] { return actions->editCommandsUseHistory(); }, 5000));
    actions->undo();
    ASSERT_TRUE(waitUntil([&] { return classes("hero") == QLatin1String("title"); }));
}

TEST_F(ClassFieldRoad, ReturnTakesTheHighlightedSuggestionAndHoverShowsTheInfo)
{
    ASSERT_TRUE(select("hero"));
    QLineEdit *typed = bar->classField()->lineEdit();
    typed->setFocus();
    QTest::keyClicks(typed, QStringLiteral("my-c"));
    ASSERT_TRUE(waitUntil([&] { return shownSuggestions() == QStringList{QStringLiteral("my-cart")}; }));
    EXPECT_TRUE(list->table()->item(0)->toolTip().isEmpty()) << "a short name needs no tooltip";
    QTest::keyClick(typed, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return list->table()->currentRow() == 0; }));
    QTest::keyClick(typed, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return classes("hero") == QLatin1String("title my-cart"); }));
    EXPECT_EQ(pageCount("window.__changes"), 1);

    // Resting on a token: its rules by state and the page's count of it.
    auto *panel = window.findChild<ClassTokenInfoPanel *>(QStringLiteral("classTokenInfoPopover"));
    ASSERT_NE(panel, nullptr);
    // The pointer rests on a chip: the panel comes after the hover wait with
    // the class's rules and the page's count, and goes when the pointer leaves.
    QLabel *chip = nullptr;
    for (QLabel *label : bar->classField()->findChildren<QLabel *>())
        if (label->property("tokenKey").toString() == QLatin1String("my-cart"))
            chip = label;
    ASSERT_NE(chip, nullptr);
    QTest::mouseMove(typed, typed->rect().center());
    QTest::mouseMove(chip, chip->rect().center());
    EXPECT_FALSE(panel->isVisible()) << "not before the wait";
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }, 5000));
    // Over the canvas, 20 points left of the right sidebar and 80 below its
    // top; it slides 10 points right while it fades in.
    QWidget *side = window.shell()->rightSidebar();
    const QPoint sideTop = side->mapTo(&window, QPoint(0, 0));
    const QPoint place(sideTop.x() - panel->width() - 20, sideTop.y() + 80);
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(panel->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel->pos() == place + QPoint(10, 0) && fade->opacity() >= 1.0; }, 5000))
        << panel->pos().x() << "," << panel->pos().y() << " want " << place.x() + 10 << "," << place.y()
        << " opacity " << fade->opacity();
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral(".my-cart"));
    EXPECT_EQ(panel->ruleTable()->count(), 1);
    ASSERT_TRUE(waitUntil([&] { return panel->countLabel()->text() == QLatin1String("1"); }));
    QTest::mouseMove(typed, typed->rect().center());
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible(); }, 5000));
    // A class with state rules lists them by state.
    Q_EMIT bar->classField()->chipHovered(QStringLiteral("card"));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral(".card"));
    ASSERT_TRUE(waitUntil([&] { return panel->countLabel()->text() == QLatin1String("1"); }));
    EXPECT_EQ(panel->ruleTable()->count(), 3) << "padding, the :hover title, its colour";
    Q_EMIT bar->classField()->chipHoverEnded();
    EXPECT_FALSE(panel->isVisible());

    // A name longer than the list shows whole in its tooltip.
    typed->setFocus();
    QTest::keyClicks(typed, QStringLiteral("navig"));
    ASSERT_TRUE(waitUntil([&] {
        return shownSuggestions() == QStringList{QStringLiteral("navigation-link-in-the-footer")};
    }));
    EXPECT_EQ(list->table()->item(0)->toolTip(), QStringLiteral("navigation-link-in-the-footer"));
}

// The field's menu copies the first selected class as a magic link, the same
// link the class manager writes.
TEST_F(ClassFieldRoad, TheMenuCopiesTheSelectedClassAsAMagicLink)
{
    evaluateNow(canvas(), QStringLiteral("Zunds.selection.select(document.getElementById('lead')); ''"));
    ClassTokenField *field = bar->classField();
    ASSERT_TRUE(waitUntil([&] { return field->keys().contains(QStringLiteral("card")); }));
    auto actionNamed = [](QMenu *menu, const QString &text) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    };
    field->setSelectedKeys({});
    std::unique_ptr<QMenu> none(field->createClassMenu());
    EXPECT_EQ(actionNamed(none.get(), QStringLiteral("Copy Magic Class Link")), nullptr)
        << "offered only with a selection";

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    field->setSelectedKeys({QStringLiteral("card")});
    std::unique_ptr<QMenu> menu(field->createClassMenu());
    QAction *copy = actionNamed(menu.get(), QStringLiteral("Copy Magic Class Link"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(menu->actions().indexOf(copy), 1) << "right after Copy Selected";
    copy->trigger();
    const QUrl link(QGuiApplication::clipboard()->text());
    const QVariantMap items = deepLinkQueryItems(link);
    ASSERT_EQ(link.path(), QStringLiteral("/magic/")) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(items.value(QStringLiteral("r")).toString(), QStringLiteral("add/class"));
    const auto record = decodeDeepLinkDataPayload(items.value(QStringLiteral("data")).toString());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->value(QStringLiteral("name")).toString(), QStringLiteral("card"));
    EXPECT_EQ(record->value(QStringLiteral("breakpoint-1")).toList().size(), 2) << "the class and its :hover";
}

// Copy, cut and paste in the field with the keys: a copied token pastes onto
// another element, a cut token leaves the element, and pasted lines join as
// the project's classes or become new ones (an empty line is skipped).
TEST_F(ClassFieldRoad, CopyCutAndPasteMoveClassesBetweenElements)
{
    ClassTokenField *field = bar->classField();
    QLineEdit *typed = field->lineEdit();
    auto chip = [field](const QString &key) { return tokenChip(field, key); };
    ASSERT_TRUE(select("hero"));
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("title")) != nullptr; }));
    QTest::mouseClick(chip(QStringLiteral("title")), Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 4));
    ASSERT_EQ(field->selectedKeys(), QStringList{QStringLiteral("title")});
    QTest::keyClick(typed, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("title"));

    evaluateNow(canvas(), QStringLiteral("Zunds.selection.select(document.getElementById('lead')); ''"));
    ASSERT_TRUE(waitUntil([&] { return field->keys() == QStringList{QStringLiteral("card")}; }));
    typed->setFocus();
    QTest::keyClick(typed, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return classes("lead") == QLatin1String("card title"); })) << classes("lead").toStdString();

    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("card")) != nullptr; }));
    QTest::mouseClick(chip(QStringLiteral("card")), Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 4));
    QTest::keyClick(typed, Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return classes("lead") == QLatin1String("title"); })) << classes("lead").toStdString();

    QGuiApplication::clipboard()->setText(QStringLiteral("my-cart\n\nbrand-new"));
    ASSERT_TRUE(waitUntil([&] { return field->keys() == QStringList{QStringLiteral("title")}; }));
    typed->setFocus();
    QTest::keyClick(typed, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return classes("lead") == QLatin1String("title my-cart brand-new"); }))
        << classes("lead").toStdString();
    EXPECT_TRUE(classSystemHooks().classNames().contains(QStringLiteral("brand-new")));
}

// Tab makes a token of the typed text and leaves the field for the next
// control; Shift+Tab goes back to the one before it.
TEST_F(ClassFieldRoad, TabMakesTheTokenAndLeavesTheField)
{
    ASSERT_TRUE(select("hero"));
    QApplication::setActiveWindow(&window);
    QLineEdit *typed = bar->classField()->lineEdit();
    typed->setFocus();
    ASSERT_TRUE(waitUntil([&] { return typed->hasFocus(); }));
    QTest::keyClicks(typed, QStringLiteral("brand"));
    QTest::keyClick(typed, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return classes("hero") == QLatin1String("title brand"); })) << classes("hero").toStdString();
    // The field shows the new token (filled again from the element) and
    // has not taken the focus back.
    ASSERT_TRUE(waitUntil([&] { return bar->classField()->keys().contains(QStringLiteral("brand")); }));
    QWidget *after = QApplication::focusWidget();
    EXPECT_NE(after, nullptr);
    EXPECT_FALSE(typed->hasFocus());

    typed->setFocus();
    ASSERT_TRUE(waitUntil([&] { return typed->hasFocus(); }));
    QTest::keyClick(typed, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(typed->hasFocus());
    EXPECT_NE(QApplication::focusWidget(), after) << "back, not forward";
}

// A click on a token's remove mark takes the class off the element and opens
// nothing; a click on its title opens the class editor on that class.
TEST_F(ClassFieldRoad, ATokensRemoveMarkRemovesAndItsTitleOpensTheEditor)
{
    ClassTokenField *field = bar->classField();
    auto chip = [field](const QString &key) { return tokenChip(field, key); };
    ASSERT_TRUE(select("hero"));
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("title")) != nullptr; }));
    // The token acts on the press (it may be rebuilt before the release),
    // the release goes to the field.
    auto click = [field](QLabel *token, const QPoint &at) {
        const QPoint inField = token->mapTo(field, at);
        QTest::mousePress(token, Qt::LeftButton, {}, at);
        QTest::mouseRelease(field, Qt::LeftButton, {}, inField);
    };
    QLabel *title = chip(QStringLiteral("title"));
    click(title, QPoint(6, title->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return classSystemHooks().activeEditorClassName() == QLatin1String("title"); }))
        << classSystemHooks().activeEditorClassName().toStdString();
    EXPECT_EQ(classes("hero"), QStringLiteral("title")) << "opening the editor keeps the class";

    evaluateNow(canvas(), QStringLiteral("Zunds.selection.select(document.getElementById('lead')); ''"));
    ASSERT_TRUE(waitUntil([&] { return field->keys() == QStringList{QStringLiteral("card")}; }));
    QLabel *card = chip(QStringLiteral("card"));
    click(card, QPoint(card->width() - kClassChipRemoveZone / 2, card->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return classes("lead").isEmpty() || classes("lead") == QLatin1String("null"); }))
        << classes("lead").toStdString();
    EXPECT_NE(classSystemHooks().activeEditorClassName(), QStringLiteral("card")) << "the remove mark opens no editor";
}

