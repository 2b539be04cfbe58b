// The font windows' lists: a row shows its text once, in its own label,
// also while it is selected.
#include "fonts/ui/fonttables.h"

#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zunds;

TEST(FontListTable, ASelectedRowDrawsNoTextBehindItsLabel)
{
    QWidget window;
    QTableWidget *table = makeFontListTable(&window, true);
    table->resize(300, 200);
    table->setRowCount(2);
    setFontListRow(table, 0, QStringLiteral("Idiqlat - 400 Wide Text Here"));
    setFontListRow(table, 1, QStringLiteral("Inter - 500"));
    window.resize(320, 220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Idiqlat - 400 Wide Text Here")) << "kept for keyboard search";
    for (int row : {0, 1}) {
        SCOPED_TRACE(row == 0 ? "selected" : "not selected");
        table->selectRow(0);
        // With the label emptied, the row is its background alone.
        QLabel *label = table->cellWidget(row, 0)->findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        const QString text = label->text();
        label->clear();
        const QImage shot = table->viewport()->grab(table->visualRect(table->model()->index(row, 0))).toImage();
        // Text would stand out from the fill; the fill's own shading does not.
        const QColor fill = shot.pixelColor(shot.width() / 2, 3);
        int standingOut = 0;
        for (int y = 2; y < shot.height() - 2; ++y)
            for (int x = 8; x < shot.width() - 8; ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) > 60)
                    ++standingOut;
            }
        EXPECT_EQ(standingOut, 0);
        label->setText(text);
    }
}
