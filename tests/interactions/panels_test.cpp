// The inspector panels' rules: the animation fill through the installed
// hooks, the scroll-effect classes, the checkout warnings and the calls the
// panels send.
#include "inspector/selection.h"
#include "inspector/sidebarmodel.h"
#include "interactions/interactiondocument.h"
#include "interactions/panels/interactionpanels.h"
#include "interactions/panels/interactiontables.h"
#include "support/qtprinters.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Text that is not valid JSON gives an empty map and no error, so a typo in a test's selection
// shows up as missing values.
QVariantMap panelSelection(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object().toVariantMap();
}

// The real interaction hooks for one test.
struct InstalledInteractionHooks
{
    // The hook slot is shared by the whole test program, so it is filled for the life of this
    // object and emptied again at its end.
    InstalledInteractionHooks() { NeighbourHook<InteractionHooks>::install(std::make_shared<InteractionHooksImpl>(nullptr)); }
    ~InstalledInteractionHooks()
    {
        NeighbourHook<InteractionHooks>::install(nullptr);
        // The hub is a single shared object. The fill test leaves it in Mouse Over mode, and a
        // later test would start in that mode without this.
        InteractionPanelHub::instance().animationMode = 0;
    }
};

} // namespace

TEST(InteractionPanels, AnimationFillThroughTheHooks)
{
    // Has to come before the model is given a selection, because the fill is sent through the
    // installed hooks.
    InstalledInteractionHooks hooks;
    SidebarModel model;
    SidebarEnvironment env;
    env.storedFlag = [](const QString &) { return true; };
    model.setEnvironment([env] { return env; });
    QVariantMap shown;
    // Declared after shown, so it is destroyed first and takes the connection with it. The hub
    // outlives the test, and its signal would otherwise still call a lambda that refers to a map
    // that is gone.
    QObject context;
    QObject::connect(&InteractionPanelHub::instance(), &InteractionPanelHub::animationFilled, &context,
                     [&shown](const QVariantMap &fill) { shown = fill; });
    model.setSidebarData(panelSelection(R"({"type":"Paragraph","selection-count":1,"additional":{"objMenu":"3"},
        "animation":{"style":"bounceInUp","direction":"Up","speed":"animSpeedSlow","delay":"none","loops":"animLoop03"}})"));
    // The stored style carries its direction at the end: bounceInUp with direction Up is shown as
    // bounceIn, item 5, with the direction menu on item 4.
    EXPECT_EQ(shown.value(QStringLiteral("style")).toString(), QStringLiteral("bounceIn"));
    EXPECT_EQ(shown.value(QStringLiteral("styleIndex")).toInt(), 5); // "Bounce In"
    EXPECT_TRUE(shown.value(QStringLiteral("directionShown")).toBool());
    EXPECT_EQ(shown.value(QStringLiteral("directionIndex")).toInt(), 4);
    EXPECT_EQ(shown.value(QStringLiteral("speedIndex")).toInt(), 4);
    EXPECT_EQ(shown.value(QStringLiteral("loopsIndex")).toInt(), 3);
    EXPECT_EQ(shown.value(QStringLiteral("height")).toInt(), 240);
    EXPECT_TRUE(shown.value(QStringLiteral("hasValues")).toBool());
    // Mouse Over mode reads the hover style; a hover style just chosen
    // leaves the next fill alone.
    InteractionPanelHub::instance().animationMode = 1;
    // The flag holds for one refill. The first one below sends nothing and uses the flag up, and
    // the second fills the panel again.
    model.setSkipAnimRefill(true);
    // Cleared so that the values of the first fill cannot be taken for a new one.
    shown.clear();
    model.refill();
    EXPECT_TRUE(shown.isEmpty());
    model.refill();
    EXPECT_EQ(shown.value(QStringLiteral("suffix")).toString(), QStringLiteral("-hvr"));
    // In this mode the panel is 105 high, against 240 for the same selection before.
    EXPECT_EQ(shown.value(QStringLiteral("height")).toInt(), 105);
    EXPECT_EQ(animationItemIndex(QStringLiteral("speed"), QStringLiteral("none")), 0);
    EXPECT_EQ(animationPresetNames().size(), 36);
    EXPECT_EQ(animationPresetNames().last(), QStringLiteral("rotate-anti-clockwise"));
    // The empty middle argument is still written as a pair of quotes, so the direction stays in
    // third place. TIO goes in without quotes, as a name in the page's script.
    EXPECT_EQ(animStyleCall(QStringLiteral("zoomIn"), QString(), QStringLiteral("Left")).script(),
              QStringLiteral("setAnimStyle(\"zoomIn\",\"\",\"Left\",TIO);"));
    EXPECT_TRUE(animationClassCSS().contains(QStringLiteral(".animated.animSpeedSlow, .animated.animSpeedSlow-hvr")));
}

TEST(InteractionPanels, ScrollClassesAndFields)
{
    // Segment 0 has no direction. With fade it gives the plain fade class, and without fade there
    // is no effect, written as noneout on the leaving side. The other segments add their
    // direction, and fade is put at the end.
    const struct
    {
        bool entering;
        int segment;
        bool fade;
        const char *cls;
    } rows[] = {{true, 0, true, "scroll-fx-in-fade"}, {true, 1, false, "scroll-fx-in-left"},
                {false, 2, true, "scroll-fx-out-up-fade"}, {false, 0, false, "noneout"}};
    for (const auto &r : rows) {
        const QString cls = scrollFXSideClass(r.entering, r.segment, r.fade);
        EXPECT_EQ(cls, QString::fromLatin1(r.cls));
        // Read back, the class selects its segment again.
        EXPECT_EQ(r.entering ? getScrollFXDirIdx(cls) : getScrollFXDirOutIdx(cls), r.segment) << r.cls;
    }
    // A segment of rotateOut offers its own class names, and these must lead back to the same
    // segment as the slide classes do.
    EXPECT_EQ(getScrollFXDirOutIdx(scrollFXSegments(QStringLiteral("rotateOut")).at(2)), 2);
    EXPECT_EQ(getScrollFXDirOutIdx(scrollFXSegments(QStringLiteral("rotateOut")).at(1)), 1);
    const QString resistance = scrollFXName(QStringLiteral("resistance"));
    // The field shows the bare number, so the unit is cut from 12px.
    EXPECT_EQ(scrollFXFieldValue(scrollFXName(QStringLiteral("delay")), QStringLiteral("12px")), QStringLiteral("12"));
    // A resistance of 0 is shown as an empty field, the same as no value at all, while a lock that
    // is not a number is shown as 0.
    EXPECT_EQ(scrollFXFieldValue(resistance, QStringLiteral("0")), QString());
    EXPECT_EQ(scrollFXFieldValue(resistance, QString()), QString());
    EXPECT_EQ(scrollFXFieldValue(scrollFXName(QStringLiteral("lock")), QStringLiteral("abc")), QStringLiteral("0"));
    // A Zund with padding needs 65 more than the paragraph below, 520 against 455.
    EXPECT_EQ(scrollFXPanelHeight(panelSelection(R"({"type":"Zund","additional":{"padding":"6"}})")), 520);
    EXPECT_EQ(scrollFXPanelHeight(panelSelection(R"({"type":"Paragraph"})")), 455);
}

TEST(InteractionPanels, CheckoutWarningsAndCalls)
{
    // The key is there but the web address is not, so the stripe warning must ask for the address
    // and not for the key.
    const QVariantMap keyOnly{{QStringLiteral("stripeUserID"), QStringLiteral("pk_1")}};
    EXPECT_EQ(checkoutWarning(QStringLiteral("stripe"), keyOnly).message,
              QStringLiteral("In order for this buy button to work, please set the web address in Project Settings."));
    EXPECT_EQ(checkoutSettingsTab(QStringLiteral("stripe"), keyOnly), 1);
    // The same settings lead to another tab for another shop: the provider takes part in the
    // choice, not just the missing field.
    EXPECT_EQ(checkoutSettingsTab(QStringLiteral("paddle"), keyOnly), 9);
    EXPECT_FALSE(checkoutWarning(QStringLiteral("gumroad"), {}).shown);
    EXPECT_TRUE(checkoutWarning(QStringLiteral("snipcart"), {}).shown);
    // Paddle's box allows the quantity selector: on sends "false"; a button
    // without the attribute shows it on.
    EXPECT_EQ(paddleSinglePurchaseCall(true).script(),
              QStringLiteral("setEcommerceCheckboxValue(\"data-allow-quantity\",\"false\",\"Allow Quantity\");"));
    // A missing value counts as off, which the box shows reversed, as on. Text is read as a number
    // where it can be: " +007" is on in spite of its space, sign and zeros.
    EXPECT_TRUE(!shopFlagValue(QVariant()));
    EXPECT_TRUE(shopFlagValue(QStringLiteral(" +007")));
    EXPECT_FALSE(shopFlagValue(QStringLiteral("false")));
    // The double quote is dropped, the single quote stays and the tab becomes a space.
    EXPECT_EQ(shopFieldValue(QStringLiteral("a\"b'c\td")), QStringLiteral("ab'c d"));
    const PaddleSuccessControls url = paddleSuccessControls(QStringLiteral("URL"));
    EXPECT_TRUE(url.urlShown && !url.pageShown && url.label == QLatin1String("URL"));
    EXPECT_FALSE(paddleSuccessControls(QStringLiteral("Default")).labelShown);
    // The triggers' calls: inline 1 in the section, 0 in the link view; the
    // code page gets one attribute change.
    EXPECT_EQ(setCustomInteractionTypeCall(QStringLiteral("click"), QStringLiteral("zunds-interaction-id-1"), false).script(),
              QStringLiteral("setCustomInteractionType(\"click\",\"zunds-interaction-id-1\",0);"));
    // An empty id means that no interaction is chosen, so the call asks for the attribute to be
    // removed and does not set it to empty text.
    EXPECT_EQ(codePageTriggerCall(QStringLiteral("mouseleave"), QString()).script(),
              QStringLiteral("zundsappToggleAttrsOnSelection([{\"name\":\"data-custom-interaction-mouseleave\","
                             "\"remove\":true,\"value\":\"\"}],true);"));
    // An id from a tampered project file reaches neither page.
    for (const char *hostile : {"x\");alert(1);//", "zunds-interaction-id-1 onclick=", "../x"}) {
        // The second text begins with a well-formed id, so a check of the beginning alone would
        // let it through. The whole text has to match.
        EXPECT_FALSE(setCustomInteractionTypeCall(QStringLiteral("click"), QLatin1String(hostile), true).isValid());
        EXPECT_FALSE(codePageTriggerCall(QStringLiteral("click"), QLatin1String(hostile)).isValid());
    }
    // Both records have the same id on purpose. The lookup takes the first match, so the name is
    // A, and an id that no record has gives empty text.
    const QVariantList two{QVariantMap{{QStringLiteral("name"), QStringLiteral("A")},
                                       {QStringLiteral("interaction-id"), QStringLiteral("zunds-interaction-id-1")}},
                           QVariantMap{{QStringLiteral("name"), QStringLiteral("B")},
                                       {QStringLiteral("interaction-id"), QStringLiteral("zunds-interaction-id-1")}}};
    EXPECT_EQ(triggerInteractionName(two, QStringLiteral("zunds-interaction-id-1")), QStringLiteral("A"));
    EXPECT_TRUE(triggerInteractionName(two, QStringLiteral("zunds-interaction-id-9")).isEmpty());
}
