// The inspector's WordPress panels as the user works them: typed loop
// settings and clicked section switches become canvas calls at once, with
// every typed text a literal; a selection shows its values.
#include "cms/wordpress/ui/wordpresspanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Wraps the WordPress values as the panels' fill() takes a selection: they go under "additional",
// and "objectData" stays an empty map because both tests look at the additional values alone.
QVariantMap wpSelection(const QVariantMap &additional)
{
    return {{"objectData", QVariantMap()}, {"additional", additional}};
}

} // namespace

TEST(WordpressPanels, theLoopPanelSendsWhatIsTypedAsLiterals)
{
    // Set before the panel is built, so the name is there whenever the panel asks for it. The
    // environment outlives the panel, which is why the test empties the function again at its end.
    wordpressPanelEnvironment().customPostNames = [] { return QStringList{QStringLiteral("Case Study")}; };
    wordpressControlsViewController panel;
    panel.show();
    QSignalSpy sent(&panel, &InspectorPanel::sendScript);
    QTest::keyClicks(panel.postPerPageField, QStringLiteral("12"));
    // Each key may send a call of its own, so only the last one counts: the whole 12, not the 1
    // before it.
    EXPECT_EQ(sent.last().at(0).toString(), QStringLiteral("setWordpressPostsPerPage(12);"));
    panel.postPerPageField->clear();
    QTest::keyClicks(panel.postPerPageField, QStringLiteral("x"));
    // The number goes into the script without quotes, so text that is no number must become 0.
    EXPECT_EQ(sent.last().at(0).toString(), QStringLiteral("setWordpressPostsPerPage(0);"));
    QTest::keyClicks(panel.postTagsField, QStringLiteral("it's"));
    EXPECT_EQ(sent.last().at(0).toString(), QStringLiteral("setWordpressPostTags(\"it's\");"));

    // The custom post type's entry carries its lower-case name.
    const int custom = panel.wordpressPostLoopTypeBtn->findText(QStringLiteral("Case Study"));
    ASSERT_GE(custom, 0);
    // Setting the index in code does not emit activated(), which a combo box keeps for a user's
    // choice, so the test emits it itself.
    panel.wordpressPostLoopTypeBtn->setCurrentIndex(custom);
    emit panel.wordpressPostLoopTypeBtn->activated(custom);
    EXPECT_EQ(sent.last().at(0).toString(), QStringLiteral("setWordpressPostLoopType(\"case study\");"));

    // Counted after the last user action; both fills below must leave the number as it is.
    const qsizetype before = sent.size();
    panel.fill(wpSelection({{"wpPostLoopType", "case_study"}, {"wpPostsPerPage", "3"}, {"wpPostLoopOrder", "asc"}}));
    EXPECT_EQ(panel.wordpressPostLoopTypeBtn->currentText(), QStringLiteral("Case Study"));
    EXPECT_EQ(panel.postPerPageField->text(), QStringLiteral("3"));
    EXPECT_EQ(panel.wordpressPostLoopOrderBtn->currentText(), QStringLiteral("Ascending"));
    EXPECT_TRUE(panel.wordpressPostLoopAuthorBtn->isEnabled());
    // A value no entry has leaves the popup as it was.
    panel.fill(wpSelection({{"wpPostLoopType", "content"}, {"wpPostLoopOrder", "sideways"}}));
    EXPECT_FALSE(panel.wordpressPostLoopAuthorBtn->isEnabled());
    EXPECT_EQ(panel.wordpressPostLoopOrderBtn->currentText(), QStringLiteral("Ascending"));
    EXPECT_EQ(sent.size(), before); // filling sends nothing
    wordpressPanelEnvironment().customPostNames = {};
}

TEST(WordpressPanels, theSectionPanelsSwitchesAndAGlobalSection)
{
    wordpressZundControlsViewController panel;
    panel.show();
    QSignalSpy sent(&panel, &InspectorPanel::sendScript);
    panel.fill(wpSelection({{"wp-toggle-visibility", "true"}, {"wp-loop-start", "true"}, {"wp-global", true}}));
    EXPECT_TRUE(panel.visibilityCheck->isChecked());
    EXPECT_TRUE(panel.loopStartCheck->isChecked());
    EXPECT_FALSE(panel.loopStartCheck->isEnabled());
    QTest::mouseClick(panel.visibilityCheck, Qt::LeftButton);
    EXPECT_EQ(sent.last().at(0).toString(), QStringLiteral("setWordpressZundAttr(\"data-wp-toggle-visibility\",0);"));
    panel.fill(wpSelection({{"wp-global", false}}));
    EXPECT_TRUE(panel.loopStartCheck->isEnabled());
    // The second fill had no "wp-loop-start" and so unchecked the box; this click checks it and
    // sends 1.
    QTest::mouseClick(panel.loopStartCheck, Qt::LeftButton);
    EXPECT_EQ(sent.last().at(0).toString(), QStringLiteral("setWordpressZundAttr(\"data-wp-loop-start\",1);"));
}
