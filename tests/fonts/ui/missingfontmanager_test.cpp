// The missing font manager's rows, installs and the weights popover.
#include "fonts/ui/fontwindowhost.h"
#include "fonts/ui/missingfontmanager.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Drives the missing font manager without a font window: the shared host's callbacks are swapped
// for lambdas that record installs and count refreshes, so the tests compare plain lists. An
// install goes from a manager row, or from a weight in its popover, to the host, and a resolved
// family comes back through familyResolved, which shortens the missing list. The host object is
// shared by the whole process, so SetUp copies it before changing it and TearDown puts the copy
// back. The catalogue holds one family with a single weight, one with several including 400, and
// one with several but no 400.
class MissingFontWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = FontWindowHost::shared();
        FontWindowHost &host = FontWindowHost::shared();
        // The flag is recorded as 1 or 0, so a Lobster install that asks for a refresh reads
        // "Lobster|1".
        host.processInstallGoogleFont = [this](const QString &entry, bool refresh) {
            installs << QStringLiteral("%1|%2").arg(entry).arg(refresh);
        };
        host.hostedFontNames = [this] { return hosted; };
        host.missingFontResolved = [this](const QString &family) { manager.familyResolved(family); };
        host.refreshHostedFonts = [this] { ++refreshes; };
        manager.setCatalogue({{{"name", "Lobster"}, {"variants", QStringList{"400"}}},
                              {{"name", "Open Sans"}, {"variants", QStringList{"300", "400", "700"}}},
                              {{"name", "Thin Only"}, {"variants", QStringList{"100", "200"}}}});
    }
    void TearDown() override { FontWindowHost::shared() = saved; }

    FontWindowHost saved;
    missingFontManager manager;
    QStringList installs;
    QStringList hosted;
    int refreshes = 0;
};

} // namespace

TEST_F(MissingFontWindow, RowsOfferInstallForCatalogueFamiliesAndFindOtherwise)
{
    bool closed = false;
    QObject::connect(&manager, &missingFontManager::closeRequested, [&] { closed = true; });
    manager.setMissingFonts({"Lobster", "open sans", "My Own Font"});
    manager.reloadTable();
    EXPECT_EQ(manager.countText(), "3 Missing");
    EXPECT_EQ(manager.rowType(0), "googleFont");
    EXPECT_EQ(manager.rowURL(0), "Lobster");
    // Looked up as written: a lower-case name is not a catalogue family.
    EXPECT_EQ(manager.rowText(1), "Open Sans");
    EXPECT_EQ(manager.rowType(1), "search");
    EXPECT_EQ(manager.rowType(2), "search");

    // Lobster has a single weight, so it installs at once with a refresh and leaves the list
    // without a popover.
    manager.missingFontAction(0);
    EXPECT_EQ(installs, QStringList({"Lobster|1"}));
    EXPECT_EQ(manager.missingFonts, QStringList({"open sans", "My Own Font"}));
    // With one family left, resolving it empties the list, which makes the manager ask to be
    // closed.
    manager.setMissingFonts({"Lobster"});
    manager.missingFontAction(0);
    EXPECT_TRUE(closed);
}

TEST_F(MissingFontWindow, TheWeightsPopoverOffersEachWeightNotYetHosted)
{
    manager.setMissingFonts({"Open Sans"});
    manager.reloadTable();
    manager.missingFontAction(0);
    // The space in the name becomes a plus, and no refresh is asked for while more weights may
    // follow.
    EXPECT_EQ(installs, QStringList({"Open+Sans|0"}));
    installGoogleFontViewController *popover = manager.weightsPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->rowTexts(), QStringList({"300", "400 - Installed", "700 - Recommended"}));
    EXPECT_TRUE(popover->rowHasButton(0));
    EXPECT_FALSE(popover->rowHasButton(1));
    popover->installFont("300");
    popover->installFont("700");
    EXPECT_EQ(installs, QStringList({"Open+Sans|0", "Open+Sans:300|0", "Open+Sans:700|0"}));
    // 400 stays on offer although its row says Installed, which is why the family still counts as
    // missing below.
    EXPECT_EQ(popover->offeredWeights(), QStringList({"400"}));
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(manager.missingFonts, QStringList({"Open Sans"}));
    popover->close();
    // None of the three installs asked for a refresh; one refresh covers them all once the popover
    // has closed.
    EXPECT_EQ(refreshes, 1);

    // Weights already reported loaded are not offered again.
    hosted = {"Open+Sans:300"};
    // The rebuild goes by the host's list alone: 300 is in it and drops out, while 700 was
    // installed above but is not in it and comes back.
    popover->refreshWeightArray();
    EXPECT_EQ(popover->offeredWeights(), QStringList({"400", "700"}));
}

TEST_F(MissingFontWindow, InstallingTheLastWeightResolvesTheFamily)
{
    manager.setMissingFonts({"Thin Only", "Other"});
    manager.reloadTable();
    manager.missingFontAction(0);
    installGoogleFontViewController *popover = manager.weightsPopover();
    ASSERT_NE(popover, nullptr);
    popover->installFont("100");
    popover->installFont("200");
    EXPECT_EQ(manager.missingFonts, QStringList({"Other"}));
}
