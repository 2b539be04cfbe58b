// The note section on a code page, in the real window and engine: what is
// typed there changes the code page's element, never the design canvas
// behind it.
#include "../../code/ui/codepagetestsupport.h"

#include "colours/colour.h"
#include "colours/ui/colorpickerwell.h"
#include "inspector/panels/ui/layoutpanels.h"
#include "inspector/panels/ui/textsectionpanels.h"
#include "inspector/ui/sidebar.h"
#include "model/text/jsliteral.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

const char *kNotedPage = "<!DOCTYPE html>\n<html lang='en'>\n<head>\n\t<meta charset=\"utf-8\">\n\t<title>Notes</title>\n"
                         "\t{zunds-base-css}\n</head>\n<body>\n<div class=container>\n"
                         "\t<p id=lead class=\"lead\">Some words</p>\n"
                         "\t<p id=aside data-zunds-element-note=\"Ask the client\">Later</p>\n</div>\n</body>\n</html>\n";

void clickCodeElement(codePageWKWebView &view, const QString &selector)
{
    const QVariantMap r = evaluateNow(view, QStringLiteral("(function(){var r=document.querySelector(%1)"
                                                           ".getBoundingClientRect();"
                                                           "return {x:r.left+r.width/2,y:r.top+r.height/2};})()")
                                                .arg(jsLiteral(selector)))
                              .toMap();
    const double zoom = view.zoomFactor();
    const QPoint at(qRound(r.value("x").toDouble() * zoom), qRound(r.value("y").toDouble() * zoom));
    QTest::mouseClick(view.focusProxy() ? view.focusProxy() : &view, Qt::LeftButton, Qt::NoModifier, at);
}

// The noted code page open, its lead paragraph clicked and shown in the
// sidebar.
class CodePageSectionsRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = openCodePage(window, writeCodePageProject(dir, QString::fromUtf8(kNotedPage)));
        ASSERT_TRUE(view);
        bar = window.findChild<sidebar *>(QStringLiteral("sidebar"));
        ASSERT_TRUE(bar);
        clickCodeElement(*view, QStringLiteral("p.lead"));
        ASSERT_TRUE(waitUntil([&] { return bar->idField()->text() == QLatin1String("lead"); }));
    }

    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = nullptr;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(CodePageSectionsRoad, ANoteTypedOnACodePageChangesItsCode)
{
    auto code = [&] { return activeCodePage(window)->pageCode(); };
    auto canvasCount = [&](const char *selector) {
        return evaluateNow(*window.WKwebCanvas(),
                           QStringLiteral("document.querySelectorAll(%1).length").arg(jsLiteral(QLatin1String(selector))))
            .toInt();
    };

    // The note, half a second after the last key.
    auto *note = bar->findChild<NotePanel *>()->findChild<QLineEdit *>(QStringLiteral("noteField"));
    ASSERT_NE(note, nullptr);
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("Check copy"));
    ASSERT_TRUE(waitUntil([&] { return code().contains(QLatin1String("data-zunds-element-note=\"Check copy\"")); }))
        << code().toStdString();
    EXPECT_EQ(canvasCount("[data-zunds-element-note]"), 0);
}

// The note section is not shown for code-page elements: a note an element
// of the code carries is one of its attributes and shows, and can be
// edited, among its custom attributes.
TEST_F(CodePageSectionsRoad, ANoteInTheCodeShowsAmongTheCustomAttributes)
{
    auto *table = bar->findChild<CustomAttrPanel *>()->findChild<QListWidget *>(QStringLiteral("customAttributeTableView"));
    ASSERT_NE(table, nullptr);
    clickCodeElement(*view, QStringLiteral("p#aside"));
    ASSERT_TRUE(waitUntil([&] { return bar->idField()->text() == QLatin1String("aside"); }));
    ASSERT_TRUE(waitUntil([&] { return table->count() == 1; }));
    EXPECT_TRUE(table->item(0)->text().contains(QLatin1String("Ask the client"))) << table->item(0)->text().toStdString();
    EXPECT_FALSE(bar->sectionView(SidebarSection::ElementNote)->isVisible());
}

// On a code page an embellishment change reaches neither the code nor the
// design canvas, but the project counts as changed.
TEST_F(CodePageSectionsRoad, AnEmbellishmentChangeOnACodePageMarksTheProjectChanged)
{
    ASSERT_TRUE(window.document().changesSaved());
    const QString before = activeCodePage(window)->pageCode();

    auto *colour = bar->findChild<EmbellishPanel *>()->findChild<colorPickerWell *>(QStringLiteral("colorWell"));
    ASSERT_NE(colour, nullptr);
    colour->setColor(Colour::rgb(1, 0, 0));
    colour->sendAction();
    EXPECT_FALSE(window.document().changesSaved());
    EXPECT_EQ(activeCodePage(window)->pageCode(), before);
    EXPECT_EQ(evaluateNow(*window.WKwebCanvas(), QStringLiteral("document.querySelectorAll('[style*=embellish]').length")).toInt(), 0);
}
