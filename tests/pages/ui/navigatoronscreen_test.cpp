// The navigator on a real screen (run again under Xvfb): a keyboard move
// out of a folder, and a navigator that draws its rows.
#include "pages/pagetestsupport.h"

#include "pages/pagegroups.h"
#include "pages/pagenavigatormodel.h"
#include "pages/ui/pagenavigator.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// One project state feeds the whole test: pages, a folder and an order are written into it, the
// navigator's model reloads from it, and key presses on the shown tree change the stored order and
// folder children. The records must be there before the reload, and the window must be exposed
// before it takes keys or is grabbed.
TEST(NavigatorOnScreen, keyboardMovesAPageOutOfItsFolderAndTheRowsDraw)
{
    PagesFixture f;
    for (const char *name : {"About", "Team", "Contact"}) {
        pageObjPtr page = pageObj::create();
        // Ids carry on from the page count: the fixture already holds page 1, so About, Team and
        // Contact become 2, 3 and 4.
        page->setPageId(QString::number(f.state.pageData.size() + 1));
        page->setName(QLatin1String(name));
        f.state.pageData.append(page);
    }
    appendPageGroup(
        f.state,
        {QStringLiteral("Company"), QStringLiteral("C"), {QStringLiteral("2"), QStringLiteral("3")}});
    writePageOrder(f.state, {QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("4")});
    f.ops().navigator().setExpanded(QStringLiteral("C"), true);
    f.ops().navigator().reloadContent(true, false);
    pageNavigator navigator(f.ops());
    navigator.resize(280, 360);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));

    f.ops().navigator().selectActiveLayer(QStringLiteral("2"));
    navigator.pageTree()->setFocus();
    QTest::keyClick(navigator.pageTree(), Qt::Key_Up, Qt::AltModifier);
    // Page 2 was the folder's first child, so one step up puts it just before C, and one step down
    // takes it back in.
    EXPECT_EQ(readPageOrder(f.state), (QStringList{"1", "2", "C", "4"}));
    EXPECT_EQ(readPageGroups(f.state).first().children, QStringList{QStringLiteral("3")});
    QTest::keyClick(navigator.pageTree(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(readPageGroups(f.state).first().children, (QStringList{"2", "3"}));

    const QImage shot = navigator.grab().toImage();
    QSet<QRgb> colours;
    // Every third pixel is enough to tell drawn rows from a flat background.
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the navigator drew nothing";
    shot.save(QStringLiteral(ZUNDS_BINARY_DIR "/pages-navigator.png"));
}

} // namespace
