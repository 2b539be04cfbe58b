// The inspector's fixed tables: devices, observers, child panels, preset
// menus, labels, the script builder and the small helpers.
#include "controls/imageoperations.h"
#include "inspector/editorcall.h"
#include "inspector/presetmenus.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarlabels.h"
#include "inspector/sidebartables.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace zunds;

// Groups and styles are checked by index, so the order of the table is part of what is fixed here.
// Inserting or moving an entry fails the test even when every old entry is still present.
TEST(SidebarTables, DeviceMenu)
{
    const QList<DeviceGroup> &groups = deviceMenu();
    QList<int> sizes;
    int total = 0;
    for (const DeviceGroup &group : groups) {
        sizes << int(group.styles.size());
        total += int(group.styles.size());
    }
    // The list of sizes shows which group changed, where the total alone would not:
    // 3+3+8+4+8+2+2+7 = 37.
    EXPECT_EQ(sizes, (QList<int>{3, 3, 8, 4, 8, 2, 2, 7}));
    EXPECT_EQ(total, 37);
    const DeviceStyle &midnight = groups.at(6).styles.at(1);
    EXPECT_EQ(midnight.title, QStringLiteral("Midnight"));
    EXPECT_EQ(midnight.cssClass, QStringLiteral("zundsapp-device-mb zundsapp-mb-air-midnight"));
    // The group title is written "Mac Book Pro" while the type of its first style is "MacBook
    // Pro". Both spellings are expected, so one cannot be derived from the other.
    EXPECT_EQ(groups.at(5).title, QStringLiteral("Mac Book Pro"));
    EXPECT_EQ(groups.at(5).styles.first().type, QStringLiteral("MacBook Pro"));
    EXPECT_EQ(groups.at(2).styles.at(7).title, QStringLiteral("Starlight Landscape"));
    EXPECT_EQ(groups.at(2).styles.at(7).cssClass,
              QStringLiteral("zundsapp-device-ipad-air ipad-air-landscape ipad-air-starlight"));
    EXPECT_EQ(groups.at(4).styles.first().cssClass, QStringLiteral("zundsapp-device-imac"));
    EXPECT_EQ(groups.at(7).styles.last().cssClass, QStringLiteral("zundsapp-device-watch watch-clementine"));
    // Choosing a style sends its classes.
    EXPECT_EQ(EditorCall(QStringLiteral("setDeviceType")).text(midnight.cssClass).script(),
              QStringLiteral("setDeviceType(\"zundsapp-device-mb zundsapp-mb-air-midnight\");"));
}

TEST(SidebarTables, ObserversAndChildPanels)
{
    // The count together with the first and last rows catches a lost or added row and a change at
    // either end of the list.
    EXPECT_EQ(sidebarObservers().size(), 26);
    EXPECT_EQ(sidebarObservers().first().notification, QStringLiteral("selectNewWebFontSideBar"));
    EXPECT_EQ(sidebarObservers().last().action, QStringLiteral("setSidebarTheme"));
    EXPECT_EQ(childPanels().size(), 30);
    int collapsing = 0;
    for (const ChildPanelRow &row : childPanels())
        collapsing += row.collapses ? 1 : 0;
    EXPECT_EQ(collapsing, 20);
    // Row 22 is reached by position, so a row inserted above it shifts this check as well as the
    // count.
    EXPECT_EQ(childPanels().at(22).insertedBelow, QStringLiteral("animationOptView"));
}

TEST(SidebarTables, PresetValuesNeverChangeWithTheLanguage)
{
    // This translator only puts "DE:" in front of the key. A title with the prefix has passed
    // through the translator, and one without it has not.
    const auto german = [](const QString &key) { return QStringLiteral("DE:") + key; };
    const PresetMenu *padding = presetMenu(QStringLiteral("zundPaddingBtn"));
    // This has to be an ASSERT, because the pointer is dereferenced on the following lines and an
    // EXPECT would carry on with null.
    ASSERT_NE(padding, nullptr);
    EXPECT_EQ(padding->items.first().title(german), QStringLiteral("DE:Full Screen"));
    EXPECT_EQ(padding->items.at(3).title(german), QStringLiteral("DE:Large - 100px"));
    EXPECT_EQ(padding->items.at(3).title(), QStringLiteral("Large - 100px"));
    // The value is compared without any translator, since it goes into the page and has to stay
    // the same in every language.
    EXPECT_EQ(*padding->items.at(padding->items.size() - 1).value, QStringLiteral("zund-no-padding"));
    // Tags and positions run in opposite directions here: tag 0 is item 6 and tag 6 is item 0. A
    // stored tag must therefore go through presetIndexForTag() and never be used as an index.
    EXPECT_EQ(presetIndexForTag(*padding, 0), 6);
    EXPECT_EQ(presetIndexForTag(*padding, 6), 0);

    const PresetMenu *text = presetMenu(QStringLiteral("textStyleBtn"));
    const PresetMenu *icon = presetMenu(QStringLiteral("iconStyleBtn"));
    // The last items of the two style menus differ in value: the text menu holds an empty string,
    // the icon menu the word "none". The empty one must still be a value that is present, because
    // it is dereferenced.
    EXPECT_EQ(*text->items.last().value, QString());
    EXPECT_EQ(*icon->items.last().value, QStringLiteral("none"));
    // "3D" comes back without the prefix although a translator was passed, so not every title is
    // translated.
    EXPECT_EQ(text->items.at(4).title(german), QStringLiteral("3D"));

    const PresetMenu *nav = presetMenu(QStringLiteral("navIconStyleBtn"));
    EXPECT_TRUE(nav->byTag);
    // The value is a single space, not an empty string, and trimming it would change the choice.
    EXPECT_EQ(*nav->items.at(presetIndexForTag(*nav, 1)).value, QStringLiteral(" "));
    EXPECT_EQ(presetMenu(QStringLiteral("textObjTypeBtn"))->items.at(1).title(german), QStringLiteral("DE:Heading 2"));
    const PresetMenu *interactions = presetMenu(QStringLiteral("interactionTypeBtn"));
    // The trailing space belongs to the key. Removing it would also change the text a translator
    // has to look up.
    EXPECT_EQ(interactions->items.at(2).key, QStringLiteral("Navigate to URL "));
    EXPECT_EQ(presetMenu(QStringLiteral("navMenuStyleBtn"))->items.at(3).title(),
              QStringLiteral("Full Screen Menu \u21E1"));
    EXPECT_EQ(presetIndexForValue(*presetMenu(QStringLiteral("btnStyleBtn")), QStringLiteral("btn-wire")), 3);
    EXPECT_EQ(presetIndexForType(*presetMenu(QStringLiteral("interactionWordpressLinkSelectPopBtn")),
                                 QStringLiteral("login")),
              6);
    // An unknown value gives -1 rather than the first item, so a caller has to test the result
    // before indexing with it.
    EXPECT_EQ(presetIndexForValue(*padding, QStringLiteral("nope")), -1);
}

TEST(SidebarTables, LanguageAdjustments)
{
    // Only adjustments of the Text kind are collected. Panel and control are joined with nothing
    // between them, so the expected strings do not show where one ends and the other begins.
    auto texts = [](const QString &language) {
        QStringList out;
        for (const LanguageAdjustment &a : languageAdjustments(language))
            if (a.kind == LanguageAdjustment::Text)
                out << a.panel + a.control + QLatin1Char(':') + a.text;
        return out;
    };
    EXPECT_EQ(texts(QStringLiteral("es")), QStringList{QStringLiteral("zundView:Rows")});
    EXPECT_EQ(texts(QStringLiteral("fr")), QStringList{QStringLiteral("zundView:Rows")});
    EXPECT_EQ(texts(QStringLiteral("de")),
              (QStringList{QStringLiteral("columnGutterCheck:Gutters"), QStringLiteral("formObjView:Error")}));
    // The region is cut off, "pt_BR" becoming "pt", so that a regional setting finds the rows of
    // its language.
    EXPECT_EQ(adjustmentLanguage(QStringLiteral("pt_BR")), QStringLiteral("pt"));
    EXPECT_EQ(languageAdjustments(adjustmentLanguage(QStringLiteral("pt_BR"))).size(),
              languageAdjustments(QStringLiteral("pt")).size());
    // A language without adjustments gives an empty list, which callers can loop over without a
    // special case.
    EXPECT_TRUE(languageAdjustments(QStringLiteral("ja")).isEmpty());
    EXPECT_TRUE(languageAdjustments(QStringLiteral("en")).isEmpty());
    EXPECT_TRUE(deleteButtonToolTip().endsWith(QStringLiteral(" (Ctrl+\u232B)")));
    // The labels: the sidebar's own three and every panel's from 100.
    int own = 0;
    // The sidebar's own labels sit in the same list as those of the panels, so the tag and key
    // checks cover them too.
    for (const PanelLabel &label : panelLabels()) {
        EXPECT_GE(label.tag, 100);
        EXPECT_FALSE(label.key.isEmpty());
        if (label.panel == QLatin1String("sidebar"))
            ++own;
    }
    EXPECT_EQ(own, 3);
}

TEST(SidebarTables, EditorCallsPutValuesInAsLiterals)
{
    // The text becomes a double-quoted script literal. The backslash is doubled, and the carriage
    // return and U+2028 become escapes because a raw line break could end the literal. The
    // apostrophe and the slash need no escape and stay as they are.
    EXPECT_EQ(EditorCall(QStringLiteral("sidebarFieldDataChanged"))
                  .attribute(QStringLiteral("title"))
                  .text(QStringLiteral("it's \\ \r \u2028 </script>"))
                  .script(),
              QStringLiteral("sidebarFieldDataChanged(\"title\",\"it's \\\\ \\r \\u2028 </script>\");"));
    // Attribute names that are not names send nothing.
    for (const char *name : {"", "1x", "on click", "a\"b", "x);alert(1);//", "a'b"}) {
        // A text argument follows the bad name on purpose: a later valid argument must not make
        // the call valid again.
        EditorCall call(QStringLiteral("sidebarFieldDataChanged"));
        call.attribute(QString::fromUtf8(name)).text(QStringLiteral("v"));
        EXPECT_FALSE(call.isValid()) << name;
        // The script is empty as well, so a caller that does not ask isValid() still has nothing
        // to run.
        EXPECT_TRUE(call.script().isEmpty()) << name;
    }
    // Hyphen, colon, dot and underscore are all accepted inside a name.
    EXPECT_TRUE(EditorCall::isAttributeName(QStringLiteral("data-zunds:x.y_z")));
    // Unknown functions, wrong argument counts and non-finite numbers send nothing.
    EXPECT_TRUE(EditorCall(QStringLiteral("eval")).text(QStringLiteral("x")).script().isEmpty());
    // CCS takes no argument, so one is too many. The next line is the reverse case, a function
    // called with its argument left out.
    EXPECT_TRUE(EditorCall(QStringLiteral("CCS")).text(QStringLiteral("x")).script().isEmpty());
    EXPECT_TRUE(EditorCall(QStringLiteral("setDeviceType")).script().isEmpty());
    EXPECT_TRUE(EditorCall(QStringLiteral("setVideoPreview")).number(qInf()).text({}).script().isEmpty());
    EXPECT_EQ(EditorCall(QStringLiteral("CCS")).script(), QStringLiteral("CCS();"));
    // JSON goes in unquoted and compact, and the flag becomes a bare false, so the function
    // receives an array and a boolean instead of text.
    EXPECT_EQ(EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection"))
                  .json(QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("id")}}})
                  .flag(false)
                  .script(),
              QStringLiteral("zundsappToggleAttrsOnSelection([{\"name\":\"id\"}],false);"));
    // A fixed script takes its argument once, as text.
    EXPECT_EQ(EditorCall(QStringLiteral("setObjAlignment")).text(QStringLiteral("%1 text-center")).script(),
              QStringLiteral("setObjAlignment(TIO,\"%1 text-center\");"));
    EXPECT_EQ(EditorCall(QStringLiteral("setVideoPreview")).number(1.5).integer(2).script(),
              QStringLiteral("setVideoPreview(1.5,2);"));
}

TEST(SidebarTables, SmallHelpers)
{
    // "none" gives 1 and the small size gives 0, so index 0 must not be taken for the unset state.
    EXPECT_EQ(btnSizeIndex(QStringLiteral("none")), 1);
    EXPECT_EQ(btnSizeIndex(QStringLiteral("btn-sm")), 0);
    EXPECT_EQ(btnShapeIndex(QStringLiteral("btn-sq")), 2);
    EXPECT_EQ(btnWidthIndex(QStringLiteral("a-block")), 1);
    EXPECT_EQ(cardCornerIndex(QStringLiteral("card-rd")), 1);
    EXPECT_EQ(zundShapeTag(QStringLiteral("full-width-zund")), 1);

    auto titles = [](const QString &type) {
        QStringList out;
        for (const RelatedItem &item : relatedItems(type))
            out << item.title;
        return out;
    };
    EXPECT_EQ(titles(QStringLiteral("List")), (QStringList{QStringLiteral("Parent"), QStringLiteral("Navigation"),
                                                           QStringLiteral("Logo"), QStringLiteral("Toggle Icon")}));
    EXPECT_EQ(titles(QStringLiteral("Paragraph")), QStringList{QStringLiteral("Parent")});
    // The item holds only the name of a call. EditorCall has to know that name, or script() would
    // be empty.
    EXPECT_EQ(EditorCall(relatedItems(QStringLiteral("Nav Bar")).at(3).call).script(),
              QStringLiteral("TIO.closest('nav').find('.site-navigation').click();"));

    const QMap<QString, QString> swatches{{QStringLiteral("3"), QStringLiteral("#FF0000")}};
    EXPECT_EQ(globalWellColour(QStringLiteral("3"), QStringLiteral("3"), swatches),
              std::optional<QString>(QStringLiteral("#FF0000")));
    // A colour is found only when both ids are equal, not empty and present in the swatches. Two
    // empty ids match each other and still give nothing, and 9 matches 9 but has no swatch.
    EXPECT_FALSE(globalWellColour(QString(), QString(), swatches).has_value());
    EXPECT_FALSE(globalWellColour(QStringLiteral("3"), QStringLiteral("4"), swatches).has_value());
    EXPECT_FALSE(globalWellColour(QStringLiteral("9"), QStringLiteral("9"), swatches).has_value());

    const QVariantList descriptions{
        QVariantMap{{QStringLiteral("name"), QStringLiteral("a")}, {QStringLiteral("description"), QStringLiteral("Hi")}},
        QVariantMap{{QStringLiteral("name"), QStringLiteral("b")},
                    {QStringLiteral("description"), QStringLiteral("No Description")}}};
    EXPECT_EQ(classDescription(descriptions, QStringLiteral("a")), std::optional<QString>(QStringLiteral("Hi")));
    // The literal text "No Description" counts as having none, giving the same result as a class
    // that is not listed.
    EXPECT_FALSE(classDescription(descriptions, QStringLiteral("b")).has_value());
    EXPECT_FALSE(classDescription(descriptions, QStringLiteral("c")).has_value());

    // The page menu keeps the index, not the page.
    const QList<PageMenuItem> pages =
        pageMenuItems({{QStringLiteral("beta"), QStringLiteral("2")}, {QStringLiteral("Alpha"), QStringLiteral("1")},
                       {QStringLiteral("gamma"), QStringLiteral("3")}});
    // Alpha is second in the input but first in the menu, so a menu index says nothing about the
    // input order.
    EXPECT_EQ(pages.first().pageID, QStringLiteral("1"));
    EXPECT_EQ(keptPageMenuIndex(2, 4), 2);
    // With four items the last index is 3, so 4 no longer fits and becomes -1, meaning no item.
    EXPECT_EQ(keptPageMenuIndex(4, 4), -1);

    QImage black(4, 4, QImage::Format_ARGB32);
    black.fill(Qt::black);
    // The comparison includes alpha. Black must turn into opaque white, so the inversion may touch
    // the colour channels only.
    EXPECT_EQ(invertImage(black, true, QSize(2, 2)).pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(invertImage(black, true, QSize(2, 2)).size(), QSize(2, 2));
    EXPECT_EQ(invertImage(black, false, QSize(2, 2)).pixelColor(0, 0), QColor(Qt::black));
}
