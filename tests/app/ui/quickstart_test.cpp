// The quick start in the real document window on the real editor page: the
// site name and logo reach every page, themes recolour the brand swatches and
// "Default" brings them back, a project without brand swatches skips the
// colours, and a new run starts afresh.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/quickstart/ui/smartstartwindow.h"
#include "app/shell/toolwindowopeners.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wirequickstart.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/imageviews.h"
#include "model/project/projectstate.h"
#include "support/scriptedprompter.h"

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QString text(WebCanvasView &canvas, const QString &script)
{
    return evaluateNow(canvas, script).toString();
}

} // namespace

TEST(QuickStartWindow, NameLogoColoursAndANewRun)
{
    QTemporaryDir dir;
    const QString original = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Start.zund"));
    ASSERT_FALSE(original.isEmpty());
    auto *window = new mainAppWindow;
    ScriptedPrompter prompter;
    window->document().setPrompter(&prompter);
    window->show();
    ASSERT_TRUE(openAndWait(*window, original));
    WebCanvasView *canvas = window->WKwebCanvas();
    ProjectState *state = window->projectTabs().projectState(window->document().activeOpenProjectID());
    ASSERT_TRUE(canvas && state);
    // What a site template carries: a site name and a logo in the navigation bar.
    evaluateNow(*canvas, "var d = document.querySelector('#doc-root .active-page');"
                         "d.insertAdjacentHTML('beforeend', '<nav><a class=\"navbar-brand\"><img src=\"x.png\"></a>"
                         "<span text-data-feed=\"site-name\">Old</span></nav>'); 1");
    ASSERT_GE(state->swatchThumb.size(), 2);
    state->swatchThumb.resize(2);
    state->swatchThumb.append(state->swatchThumb[1]->copy());
    state->swatchThumb[1]->setSwatchName("Secondary");
    state->swatchThumb[2]->setSwatchName("Primary");
    state->swatchThumb[2]->setSwatchID("77");
    const QString primaryHex = state->swatchThumb[2]->hexValue();

    ASSERT_TRUE(ToolWindowOpeners::instance().openToolWindow(QStringLiteral("quickStart")) ||
                existingSmartStartWindow(*window));
    smartStartWindow *quick = existingSmartStartWindow(*window);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->nextBtn()->text(), "Skip");

    // Name: typed with an apostrophe, whole on the page and in the project.
    QTest::keyClicks(quick->companyNameField(), "It's mine");
    EXPECT_EQ(state->siteName, "It's mine");
    EXPECT_EQ(quick->nextBtn()->text(), "Next");
    EXPECT_TRUE(waitUntil([&] {
        return text(*canvas, "document.querySelector('[text-data-feed=site-name]').textContent") == "It's mine";
    }));

    // Logo: a small picture is shown small, a vector one large.
    quick->loadSlide(true);
    const QString small = dir.filePath("logo.png");
    QImage(40, 40, QImage::Format_RGB32).save(small);
    quick->selectLogoFile = [&] { return small; };
    quick->logoImageWell()->chooseButton()->click();
    EXPECT_TRUE(waitUntil([&] {
        return text(*canvas, "document.querySelector('.navbar-brand img').className") == "" &&
               text(*canvas, "document.querySelector('.navbar-brand img').getAttribute('src')") ==
                   state->projectLogo;
    }));
    EXPECT_FALSE(state->projectLogo.isEmpty());

    // Colours: the two brand swatches, a theme, then "Default" again.
    quick->loadSlide(true);
    ASSERT_EQ(quick->slideIndex(), 2);
    ASSERT_EQ(quick->colourWells().size(), 2);
    EXPECT_EQ(quick->colourWells().at(0)->objectName(), "primary");
    QList<QAction *> themes = quick->themeSelectionBtn()->menu()->actions();
    ASSERT_EQ(themes.size(), 16);
    themes.at(2)->trigger(); // Red
    EXPECT_EQ(state->swatchThumb[2]->hexValue(), "#C80136");
    EXPECT_FALSE(quick->colourWells().at(0)->clearBtn()->isHidden());
    themes.at(0)->trigger(); // Default
    EXPECT_EQ(state->swatchThumb[2]->hexValue(), primaryHex);
    for (colorPickerWell *well : quick->colourWells())
        EXPECT_TRUE(well->clearBtn()->isHidden());

    quick->loadSlide(true);
    EXPECT_EQ(quick->nextBtn()->text(), "Done");
    quick->loadSlide(true);
    EXPECT_TRUE(waitUntil([&] { return !quick->window()->isVisible(); }));

    // A project without brand swatches goes from the logo to the fonts.
    state->swatchThumb[1]->setSwatchName("Accent");
    state->swatchThumb[2]->setSwatchName("Other");
    showSmartStartWindow(*window);
    EXPECT_EQ(quick->slideIndex(), 0);
    EXPECT_TRUE(quick->companyNameField()->text().isEmpty());
    EXPECT_EQ(quick->progressDots()->fillCount(), 1);
    EXPECT_TRUE(quick->backBtn()->isHidden());
    quick->loadSlide(true);
    quick->loadSlide(true);
    EXPECT_EQ(quick->slideIndex(), 3);
    EXPECT_EQ(quick->progressDots()->fillCount(), 4);
    EXPECT_EQ(quick->nextBtn()->text(), "Done");
    delete window;
}
