// Notes and embellishments on a code page, in the real window and engine: what is
// edited there changes the code page's element, never the design canvas
// behind it.
#include "../../code/ui/codepagetestsupport.h"

#include "colours/colour.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/popoverbuttons.h"
#include "inspector/panels/ui/layoutpanels.h"
#include "inspector/panels/ui/textsectionpanels.h"
#include "inspector/sidebarlayout.h"
#include "inspector/ui/sidebar.h"
#include "inspector/ui/sidebarviews.h"
#include "platform/preferences.h"
#include "model/text/jsliteral.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QVariantAnimation>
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

// A note an element of the code carries is edited in its custom-attribute
// row: double-click, a new value and Return change the code page's element,
// never the design canvas behind it.
TEST_F(CodePageSectionsRoad, ANoteEditedOnACodePageChangesItsCode)
{
    auto code = [&] { return activeCodePage(window)->pageCode(); };
    auto canvasCount = [&](const char *selector) {
        return evaluateNow(*window.WKwebCanvas(),
                           QStringLiteral("document.querySelectorAll(%1).length").arg(jsLiteral(QLatin1String(selector))))
            .toInt();
    };
    auto *attrs = bar->findChild<CustomAttrPanel *>();
    auto *table = attrs->findChild<QListWidget *>(QStringLiteral("customAttributeTableView"));
    ASSERT_NE(table, nullptr);
    // The section opens from its title bar, as a user opens it.
    collapseSectionView *section = bar->sectionView(SidebarSection::CustomAttr);
    ASSERT_TRUE(section && section->minimizeBtn());
    const bool wasCollapsed = table->height() == 0;
    const auto collapseAgain = qScopeGuard([&] {
        if (wasCollapsed)
            Preferences().setValue(sectionRow(SidebarSection::CustomAttr).collapseKey, false);
    });
    if (wasCollapsed)
        QTest::mouseClick(section->minimizeBtn(), Qt::LeftButton);
    clickCodeElement(*view, QStringLiteral("p#aside"));
    ASSERT_TRUE(waitUntil([&] { return bar->idField()->text() == QLatin1String("aside"); }));
    ASSERT_TRUE(waitUntil([&] {
        return table->count() == 1 && table->height() > 0 && !section->findChild<QVariantAnimation *>();
    }));
    EXPECT_FALSE(bar->sectionView(SidebarSection::ElementNote)->isVisible());

    const QPoint row = table->visualItemRect(table->item(0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    auto *value = attrs->findChild<QLineEdit *>(QStringLiteral("customAttrValueField"));
    ASSERT_TRUE(value);
    ASSERT_TRUE(value->isVisible());
    EXPECT_EQ(value->text(), QStringLiteral("Ask the client"));
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("Check copy"));
    QTest::keyClick(value, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return code().contains(QLatin1String("data-zunds-element-note=\"Check copy\"")); }))
        << code().toStdString();
    EXPECT_FALSE(code().contains(QLatin1String("Ask the client")));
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
