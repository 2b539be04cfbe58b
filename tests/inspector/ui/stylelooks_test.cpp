// The looks the inspector's style controls choose, as the user sees them: a
// mask chosen in the image's mask pop-up clips the picture on the canvas,
// and the masks, corners, frames and full-width sections look the same in
// the exported site loaded in the engine.
#include "../../export/ui/exportwindow.h"

#include "app/ui/wireexport.h"
#include "inspector/sidebarlayout.h"
#include "inspector/ui/sidebar.h"
#include "platform/preferences.h"
#include "support/comboinput.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// One expression per look, true when the engine draws it; the same on the
// canvas and on the exported page.
const std::pair<const char *, const char *> kLooks[] = {
    {"mask", "/svg/.test(getComputedStyle(document.getElementById('pic')).webkitMaskImage)"},
    {"triangle", "/polygon/.test(getComputedStyle(document.getElementById('tri')).clipPath)"},
    {"frame", "getComputedStyle(document.getElementById('framed')).paddingTop === '10px'"},
    {"image corners", "getComputedStyle(document.getElementById('framed')).borderTopLeftRadius === '8px'"},
    {"button corners", "parseFloat(getComputedStyle(document.getElementById('go')).borderTopLeftRadius) > 100"},
    {"card corners", "getComputedStyle(document.getElementById('card')).borderTopLeftRadius === '20px'"},
    {"full width", "(function(){ var c = document.querySelector('#wide > .container');"
                   " return getComputedStyle(c).maxWidth === '100%'; })()"},
    {"padding", "getComputedStyle(document.getElementById('wide')).paddingTop === '100px'"},
};

// The ids are the ones the expressions in kLooks look up. "pic" starts without a mask class
// because the test picks its mask in the pop-up, while the other looks are in the markup from the
// start. The container must stay a direct child of "wide", or the full width expression finds
// nothing.
const char *kMarkup =
    "<section class=\"zund zund-lg full-width-zund\" id=\"wide\"><div class=\"container\">"
    "<img id=\"pic\" src=\"img/placeholder-image.png\" alt=\"Masked\" width=\"120\" height=\"120\">"
    "<img id=\"tri\" class=\"img-mask-triangle\" src=\"img/placeholder-image.png\" alt=\"Triangle\" width=\"60\">"
    "<img id=\"framed\" class=\"img-frame-md img-rd\" src=\"img/placeholder-image.png\" alt=\"Framed\" width=\"60\">"
    "<a class=\"btn btn-primary btn-rd\" id=\"go\" href=\"#\">Go</a>"
    "<div class=\"card card-rd\" id=\"card\"><div class=\"card-body\">Card</div></div>"
    "</div></section>";

} // namespace

TEST(StyleLooks, ChosenLooksShowOnTheCanvasAndInTheExportedSite)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    const QString home = w.pages().state()->homePageID;
    w.append(home, QString::fromLatin1(kMarkup));

    // The heart chosen in the image's mask pop-up.
    evaluateNow(w.canvas(), QStringLiteral("Zunds.selection.select(document.getElementById('pic')); true"));
    // The mask section's collapse setting is written before the pop-up is looked for, as the wait
    // below needs it visible and not just built.
    Preferences().setValue(sectionRow(SidebarSection::ImageMask).collapseKey, false);
    auto *inspector = w.window.findChild<sidebar *>(QStringLiteral("sidebar"));
    ASSERT_NE(inspector, nullptr);
    QComboBox *mask = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up again on each try, so a pop-up that appears only after the selection is still
        // found.
        mask = w.window.findChild<QComboBox *>(QStringLiteral("maskTypeBtn"));
        return mask && mask->isVisible();
    }));
    // The entry is found by its stored value, not its shown text, so wording and order in the list
    // do not matter.
    ASSERT_TRUE(keyComboTo(mask, mask->findData(QStringLiteral("heart"))));
    // The class has to be on the canvas before the looks are read, or the mask expression could
    // run on the unmasked picture.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(w.canvas(), "document.getElementById('pic').classList.contains('img-mask-heart')").toBool();
    }));
    for (const auto &[name, check] : kLooks)
        EXPECT_TRUE(evaluateNow(w.canvas(), QString::fromLatin1(check)).toBool()) << "canvas: " << name;

    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("site"));
    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    // These two functions answer in place of the settings sheet and the folder chooser: the
    // current settings come back unchanged and the location is the temporary folder. Both must be
    // set before exportProject, or the export would not get these answers.
    exporter->setSheetRunner([](const ExportSettings &current) { return std::optional<ExportSettings>(current); });
    exporter->setLocationChooser([folder](const QString &) { return std::optional<QString>(folder); });
    // Created before the export starts, so a finish signal sent during the call is counted too.
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    exporter->exportProject();
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 60000));
    ASSERT_TRUE(finished.last().at(0).toBool());

    SiteServer server(folder);
    ConsolePage page;
    QWebEngineView view;
    view.setPage(&page);
    // At this width a plain Bootstrap container has a fixed maximum width, so 100% shows that the
    // full-width style works in the exported site.
    view.resize(1200, 900);
    view.show();
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
    page.load(QUrl(server.address()));
    // A load that fails leaves the flag false, so it ends here after 30 seconds and no look is
    // checked on an error page.
    ASSERT_TRUE(waitUntil([&] { return loaded; }, 30000));
    for (const auto &[name, check] : kLooks)
        EXPECT_TRUE(runInPage(page, QString::fromLatin1(check)).toBool()) << "export: " << name;
    // Checked after the looks, so an entry in the server's failed list fails the test even when
    // every look is right.
    EXPECT_TRUE(server.failed.isEmpty()) << server.failed.join('\n').toStdString();
    // The page is a local object the view does not own, so it is detached while both still exist.
    view.setPage(nullptr);
}
