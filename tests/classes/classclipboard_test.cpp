// Copied classes: the payload (states in order, swatches once), our bounded
// property-list reader, the paste merge with its rename list of base names,
// whole-token swatch renumbering, and hostile or same-project pastes.
#include "fakeclasshost.h"
#include "support/qtprinters.h"

#include "classes/classclipboard.h"
#include "classes/classmanager.h"
#include "assets/assethooks.h"
#include "colours/colourhooks.h"
#include "model/archive/keyedarchive.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

using test::FakeClassHost;

using test::rec;

// Renumbers pasted swatch 3 to 12, as a project whose 3 is another colour does.
struct RenumberingColours : ColourHooks
{
    // Keeps what was handed over, so that a test can count the swatches that reached the hook.
    QVariantList pasted;
    QVariantList insertPastedGlobalColours(const QVariantList &swatches) override
    {
        pasted = swatches;
        // The same mapping is returned whatever comes in; it is the caller that has to apply it to
        // the pasted rules.
        return {QVariantMap{{"old", "3"}, {"new", "12"}}};
    }
};

TEST(ClassClipboard, PayloadCarriesStatesInOrderAndEachSwatchOnce)
{
    FakeClassHost host;
    ClassStore store(host);
    // The hover rule is written ahead of the base rule on purpose, to show that the payload does
    // not simply follow the order of the CSS.
    store.generateClassDataArray({".card:hover{color:var(--swatch-var-3);}.card{padding:3px;}.tag{color:var(--swatch-var-3);}",
                                  "@media (max-width: 991px){.card{margin:0;}}", {}, {}});
    auto swatch = swatchObject::create();
    swatch->setSwatchID("3");
    host.state.swatchThumb = {swatch};
    const QVariantMap payload = classClipboardPayload(store, {"card", "tag"});
    // The source project's id travels with the classes; a paste compares it to recognise its own
    // project.
    EXPECT_EQ(payload.value("project_ID").toString(), host.projectID);
    const QVariantList classes = payload.value("classes").toList();
    ASSERT_EQ(classes.size(), 2);
    EXPECT_EQ(classes[0].toMap().value("name").toString(), ".card");
    // Base records come first, over all breakpoints, and the states follow: .card at breakpoint 1,
    // .card at 2, then .card:hover.
    EXPECT_EQ(classes[0].toMap().value("data").toList(),
              (QVariantList{rec(".card", "padding:3px;"), rec(".card", "margin:0;", "2"),
                            rec(".card:hover", "color:var(--swatch-var-3);")}));
    // Both classes use swatch 3, so both are listed as coloured, but the swatch itself is packed
    // once.
    EXPECT_EQ(payload.value("color_classes").toList().size(), 2);
    EXPECT_EQ(payload.value("colours").toList().size(), 1);

    // Our property list reads back as written.
    EXPECT_EQ(decodeClassClipboard(encodeClassClipboard(payload)), payload);
}

TEST(ClassClipboard, HostileBytesAreRefused)
{
    QString reason;
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("bplist00 not really"),
        QByteArray(9 * 1024 * 1024, 'a'),
        encodeClassClipboard({{"classes", QVariantList{}}}), // not a payload
        // A keyed archive holds UIDs, which a class payload never does.
        archive::encodeKeyedArchive(archive::Value::fromVariant(QVariantMap{{"project_ID", "x"}, {"paste_classes", 1}})),
    };
    for (const QByteArray &bytes : cases) {
        // Emptied before each case, so a reason left by the case before cannot satisfy the check.
        reason.clear();
        EXPECT_FALSE(decodeClassClipboard(bytes, &reason));
        EXPECT_FALSE(reason.isEmpty());
    }
    // Deep nesting stops at the reader's depth.
    QVariant deep = QVariantList{};
    // Twenty wraps around an empty list make 21 levels. project_ID and paste_classes are filled in
    // below, so the refusal is not due to either of them being absent.
    for (int i = 0; i < 20; ++i)
        deep = QVariantList{deep};
    EXPECT_FALSE(decodeClassClipboard(encodeClassClipboard({{"project_ID", "x"}, {"paste_classes", 1}, {"d", deep}})));

    // Entries are cleaned: other selectors, reserved names and rule break-outs go.
    const QVariantList cleaned = cleanPastedClasses(
        {QVariantMap{{"name", ".ok"}, {"data", QVariantList{rec(".ok", " color : red "), rec(".ok:hover", "a:b;", "2")}}},
         QVariantMap{{"name", ".bad"}, {"data", QVariantList{rec("body", "display:none;")}}},
         QVariantMap{{"name", ".page"}, {"data", QVariantList{rec(".page", "x:y;")}}},
         QVariantMap{{"name", ".esc"}, {"data", QVariantList{rec(".esc", "a:b;}body{display:none")}}},
         QVariantMap{{"name", ".bp"}, {"data", QVariantList{rec(".bp", "a:b;", "9")}}}});
    // One of five entries survives. .bad holds a record for body, .page is a reserved name, .esc
    // closes its own block and opens another, and .bp names a breakpoint "9".
    ASSERT_EQ(cleaned.size(), 1);
    // The rules that stay are also put into one form: " color : red " becomes "color:red;",
    // without the spaces and with a closing semicolon.
    EXPECT_EQ(cleaned[0].toMap().value("data").toList(),
              (QVariantList{rec(".ok", "color:red;"), rec(".ok:hover", "a:b;", "2")}));
}

TEST(ClassClipboard, SwatchRenumberingReplacesWholeTokensInEveryRecord)
{
    const QVariantList entries = {
        QVariantMap{{"name", ".a"},
                    {"data", QVariantList{rec(".a", "padding:3px;color:var(--swatch-var-3);"),
                                          rec(".a:hover", "color:var(--swatch-var-3);border:var(--swatch-var-33);")}}},
        QVariantMap{{"name", ".b"}, {"data", QVariantList{rec(".b", "background:var(--swatch-var-3);")}}}};
    // The second pair starts where the first one ends. Swatch 3 must become 12 and stay there;
    // running the pairs one after the other over the same text would carry it on to 13.
    const QVariantList out = renumberPastedSwatches(
        entries, {QVariantMap{{"old", "3"}, {"new", "12"}}, QVariantMap{{"old", "12"}, {"new", "13"}}});
    // Number 33 begins with a 3 but is another swatch, so the border keeps it.
    EXPECT_EQ(out[0].toMap().value("data").toList(),
              (QVariantList{rec(".a", "padding:3px;color:var(--swatch-var-12);"),
                            rec(".a:hover", "color:var(--swatch-var-12);border:var(--swatch-var-33);")}));
    EXPECT_EQ(out[1].toMap().value("data").toList(), (QVariantList{rec(".b", "background:var(--swatch-var-12);")}));
}

TEST(ClassClipboard, MergeAddsCopiesAndMapsBaseNames)
{
    FakeClassHost host;
    ClassStore store(host);
    store.generateClassDataArray({".card{color:red;}.card:hover{color:blue;}.btn{margin:0;}.empty{}", {}, {}, {}});
    const QVariantList pasted = {
        QVariantMap{{"name", ".card"}, {"data", QVariantList{rec(".card", "color:green;"), rec(".card:hover", "x:y;")}}},
        QVariantMap{{"name", ".button"}, {"data", QVariantList{rec(".button", "margin:0;")}}},
        QVariantMap{{"name", ".blank"}, {"data", QVariantList{rec(".blank", "")}}},
        QVariantMap{{"name", ".empty"}, {"data", QVariantList{rec(".empty", "")}}},
        QVariantMap{{"name", ".fresh"}, {"data", QVariantList{rec(".fresh", "a:b;")}}}};
    // Only .card clashes, as the project holds other rules under that name. .empty is the same on
    // both sides and needs no rename, and the names the project lacks are added as they are.
    const QVariantList renames = insertPastedClasses(store, pasted);
    EXPECT_EQ(renames, (QVariantList{QVariantMap{{"old", "card"}, {"new", "card-copy-1"}}}))
        << "base names only; .button is new here, not 'the same as .btn', since it has no class of that name";
    // The copy takes the pasted rules of every state under one new base name, while the project's
    // own .card keeps "color:red;".
    EXPECT_EQ(host.rulesOf(".card-copy-1"), "color:green;");
    EXPECT_EQ(host.rulesOf(".card-copy-1:hover"), "x:y;");
    EXPECT_EQ(host.rulesOf(".card"), "color:red;");
    EXPECT_EQ(host.rulesOf(".fresh"), "a:b;");
    EXPECT_EQ(host.rulesOf(".blank"), "");
    EXPECT_TRUE(store.classNames().contains("card-copy-1"));

    // A class the project has under its name with other rules, whose rules
    // another class holds: mapped, not copied. Empty rules never mean "same class".
    host.records << ClassRecord{".twin", "margin:0;", "1"};
    const QVariantList again = insertPastedClasses(
        store, {QVariantMap{{"name", ".twin"}, {"data", QVariantList{rec(".twin", "color:red;")}}},
                QVariantMap{{"name", ".btn"}, {"data", QVariantList{rec(".btn", "")}}}});
    // The pasted .twin says "color:red;", which .card already holds, so the name is mapped to
    // card. The pasted .btn is empty and differs from the project's .btn; matching it to another
    // empty class would be wrong, so it gets a copy.
    EXPECT_EQ(again, (QVariantList{QVariantMap{{"old", "twin"}, {"new", "card"}},
                                   QVariantMap{{"old", "btn"}, {"new", "btn-copy-1"}}}));
}

TEST(ClassClipboard, PasteBringsSwatchesAndRefusesTheSameProject)
{
    FakeClassHost a, b;
    ClassStore storeA(a), storeB(b);
    // The target needs an id unlike the source's, or its paste would be refused just as managerA's
    // is below.
    b.projectID = "BBBBBBBB";
    storeA.generateClassDataArray({".card{padding:3px;color:var(--swatch-var-3);}.card:hover{color:var(--swatch-var-3);}", {}, {}, {}});
    storeB.generateClassDataArray({".other{}", {}, {}, {}});
    auto swatch = swatchObject::create();
    swatch->setSwatchID("3");
    a.state.swatchThumb = {swatch};
    QStringList sounds;
    ClassManager::Services services;
    services.playSound = [&](const QString &s) { sounds << s; };
    ClassManager managerA(storeA, services), managerB(storeB, services);
    const QByteArray bytes = managerA.copyRows({0});

    QString reason;
    // Pasting into the project the classes came from is turned down with a sound, and the class
    // list stays as it was.
    EXPECT_FALSE(managerA.pasteClasses(bytes, &reason));
    EXPECT_EQ(sounds, QStringList{"Funk"});
    EXPECT_EQ(storeA.classNames(), QStringList{"card"});

    auto colours = std::make_shared<RenumberingColours>();
    // install is called on the class and not on a manager, so the hook is shared. It is taken out
    // again right after the paste, or it would go on answering in later tests.
    NeighbourHook<ColourHooks>::install(colours);
    EXPECT_TRUE(managerB.pasteClasses(bytes));
    NeighbourHook<ColourHooks>::install(nullptr);
    // One swatch reaches the hook although two records use it.
    EXPECT_EQ(colours->pasted.size(), 1);
    // The hook's answer of 3 to 12 is applied to the base and the hover record alike; the padding
    // is not touched.
    EXPECT_EQ(b.rulesOf(".card"), "padding:3px;color:var(--swatch-var-12);");
    EXPECT_EQ(b.rulesOf(".card:hover"), "color:var(--swatch-var-12);");
    EXPECT_TRUE(managerB.rows().contains("card"));
    EXPECT_GT(b.unsavedMarks, 0);

    // The whole record list is kept for comparison, so even a partly applied paste would show.
    const ClassRecordList before = b.records;
    EXPECT_FALSE(managerB.pasteClasses("garbage", &reason));
    EXPECT_EQ(b.records, before);
}

// Gives each pasted asset a place under /B/ and says so.
struct PlacingAssets : AssetHooks
{
    // Records what the paste handed over and which project it named as the source; both are
    // checked after the paste.
    QVariantList assets;
    QString from;
    QVariantList insertPastedAssets(const QVariantList &pasted, const QVariantList &, const QString &projectID) override
    {
        assets = pasted;
        from = projectID;
        QVariantList out;
        for (const QVariant &a : pasted) {
            const QString path = a.toMap().value("path").toString();
            // section('/', -1) keeps the last part of the path, so "/A/img/hero.png" becomes
            // "/B/hero.png". The old path also serves as oldCSS, since the rules in this test use
            // the same address.
            out << QVariantMap{{"old", path}, {"oldCSS", path}, {"new", "/B/" + path.section('/', -1)}};
        }
        return out;
    }
};

TEST(ClassClipboard, BackgroundImagesTravelWithCopiedClassesAsWholeAddresses)
{
    FakeClassHost a, b;
    ClassStore storeA(a), storeB(b);
    b.projectID = "BBBBBBBB";
    // The same file appears with and without quotes, next to a longer address that begins with it,
    // so replacing by plain text search would give itself away.
    storeA.generateClassDataArray({".hero{background-image:url(\"/A/img/hero.png\");}"
                                   ".hero:hover{background-image:url(/A/img/hero.png),url(\"/A/img/hero.png.bak\");}"
                                   ".plain{color:red;}",
                                   {}, {}, {}});
    storeB.generateClassDataArray({".other{}", {}, {}, {}});
    const QVariantList assetRecords{QVariantMap{{"path", "/A/img/hero.png"}, {"id", "1"}},
                                    QVariantMap{{"path", "/A/img/unused.png"}, {"id", "2"}}};
    ClassManager::Services services;
    services.clipboardSource = [&] {
        ObjectClipboardSource source;
        source.projectID = a.projectID;
        source.assetRecords = assetRecords;
        return std::optional<ObjectClipboardSource>(source);
    };
    // An empty optional means the project is not open here, which differs from an open project
    // that has no files.
    services.openProjectAssetPaths = [&](const QString &id) -> std::optional<QStringList> {
        if (id == a.projectID)
            return QStringList{"/A/img/hero.png", "/A/img/unused.png"};
        return std::nullopt;
    };
    ClassManager managerA(storeA, services), managerB(storeB, services);
    // The row is looked up by name, so the test does not depend on how the manager orders its
    // rows.
    const QByteArray bytes = managerA.copyRows({int(managerA.rows().indexOf("hero"))});
    const QVariantMap payload = *decodeClassClipboard(bytes);
    EXPECT_EQ(payload.value("assets").toList(), QVariantList{assetRecords.at(0)}) << "only the files the rules use";

    auto assets = std::make_shared<PlacingAssets>();
    NeighbourHook<AssetHooks>::install(assets);
    EXPECT_TRUE(managerB.pasteClasses(bytes));
    NeighbourHook<AssetHooks>::install(nullptr);
    EXPECT_EQ(assets->from, a.projectID);
    EXPECT_EQ(b.rulesOf(".hero"), "background-image:url(\"/B/hero.png\");");
    // The unquoted address comes out in double quotes like the others, while the ".bak" address
    // keeps its old place.
    EXPECT_EQ(b.rulesOf(".hero:hover"), "background-image:url(\"/B/hero.png\"),url(\"/A/img/hero.png.bak\");")
        << "a longer address that starts alike is another file";

    // A source project that is not open here sends no files along.
    services.openProjectAssetPaths = [](const QString &) { return std::optional<QStringList>(); };
    // The bytes are those copied earlier and still list hero.png, so holding the files back is
    // decided at paste time and not when copying.
    FakeClassHost c;
    c.projectID = "CCCCCCCC";
    ClassStore storeC(c);
    storeC.generateClassDataArray({".other{}", {}, {}, {}});
    ClassManager managerC(storeC, services);
    auto none = std::make_shared<PlacingAssets>();
    NeighbourHook<AssetHooks>::install(none);
    EXPECT_TRUE(managerC.pasteClasses(bytes));
    NeighbourHook<AssetHooks>::install(nullptr);
    EXPECT_TRUE(none->assets.isEmpty());
    // The class itself is still pasted; as no file was placed, its rule keeps the old address.
    EXPECT_EQ(c.rulesOf(".hero"), "background-image:url(\"/A/img/hero.png\");");
}

} // namespace
} // namespace zunds
