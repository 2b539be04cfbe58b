// The object clipboard: the dictionary a copy builds, its bytes, and the
// merge of a paste from another project.
#include "canvas/clipboard/objectclipboard.h"
#include "canvas/clipboard/objectpastemerge.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace zunds;

namespace {

// Breakpoints are passed as text, not as numbers, and so are the rules. The decoder test below
// refuses a record whose rules value is a number, so records made here must keep strings
// throughout.
QVariantMap objClipRecord(const QString &name, const QString &rules, const QString &bp = QStringLiteral("1"))
{
    return {{"name", name}, {"rules", rules}, {"breakpoint", bp}};
}

// A copied item is JSON text with the markup under "html". Letting QJsonDocument write it escapes
// the quotes inside the markup, so a test can pass plain HTML.
QString objClipItem(const QString &html)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"html", html}}).toJson(QJsonDocument::Compact));
}

// The project a copy is taken from. Its contents are arranged so that wrong picks show up: the
// hover record comes before its base, .cardigan merely begins with the letters of .card, and
// swatch 4 is named by no rule.
ObjectClipboardSource objClipSource()
{
    ObjectClipboardSource s;
    s.projectID = "AAAA0001";
    // The hover rule is the one place that names img/hover bg.png, so that image can reach the
    // dictionary through the class alone. The .title rule uses swatch 3 twice, which tells
    // counting records apart from counting uses.
    s.classRecords = {objClipRecord(".card:hover", "background-image: url('img/hover bg.png');"),
                      objClipRecord(".card", "color: var(--swatch-var-3);"),
                      objClipRecord(".card", "color: var(--swatch-var-3);", "2"),
                      objClipRecord(".title", "border-color: var(--swatch-var-3); color: var(--swatch-var-3);"),
                      objClipRecord(".cardigan", "color: red;")};
    s.swatches = {QVariantMap{{"swatchID", "3"}, {"hexValue", "#FF0000"}},
                  QVariantMap{{"swatchID", "4"}, {"hexValue", "#00FF00"}}};
    s.assetRecords = {QVariantMap{{"path", "img/hover bg.png"}, {"id", "a1"}},
                      QVariantMap{{"path", "img/photo.jpg"}, {"id", "a2"}},
                      QVariantMap{{"path", "https://cdn.example.com/x.png"}, {"id", "a3"}}};
    // The calls form a chain by name, not by interaction-id: First calls Second and Second calls
    // Third. A copy of i1 therefore shows how far the chain is followed.
    s.interactions = {QVariantMap{{"interaction-id", "i1"}, {"name", "First"},
                                  {"rules", QVariantList{QVariantMap{{"type", "custom-interaction"}, {"value", "Second"}}}}},
                      QVariantMap{{"interaction-id", "i2"}, {"name", "Second"},
                                  {"rules", QVariantList{QVariantMap{{"type", "custom-interaction"}, {"value", "Third"}}}}},
                      QVariantMap{{"interaction-id", "i3"}, {"name", "Third"}, {"rules", QVariantList{}}}};
    s.widgets = {QVariantMap{{"id", "w1"}, {"code", "<b>1</b>"}}};
    return s;
}

// The selection as the page reports it, mixing usable entries with ones that must fall away:
// "{broken" is not JSON, "missing" has no class record, "99" is no swatch of the project and
// "nope" is no widget. Class names come both with and without the leading dot.
QVariantMap objClipPayload()
{
    return {{"items", QStringList{objClipItem("<div class=\"card title\"><img src=\"img/photo.jpg\"></div>"), "{broken"}},
            {"classes", QStringList{"card", ".title", "missing"}},
            {"assets", QStringList{"img/photo.jpg", "https://cdn.example.com/x.png"}},
            {"colours", QStringList{"99"}},
            {"interactions", QStringList{"i1"}},
            {"widgets", QStringList{"w1", "nope"}},
            {"framework", "bootstrap"}};
}

} // namespace

TEST(ObjectClipboard, DictionaryCarriesClassesStatesSwatchesAssetsAndOneLevelOfInteractions)
{
    const auto d = createZundsObjPasteBoardData(objClipPayload(), objClipSource());
    ASSERT_TRUE(d);
    // The count fixes the dictionary's full set of keys, so adding or dropping one has to be a
    // deliberate change here too.
    EXPECT_EQ(d->keys().size(), 11);
    EXPECT_EQ(d->value("project_ID").toString(), "AAAA0001");

    // One entry per class with records, base before hover whatever the project order.
    const QVariantList classes = d->value("classes").toList();
    // "card" and ".title" have records and "missing" has none, which leaves two of the three
    // requested classes.
    ASSERT_EQ(classes.size(), 2);
    const QVariantList card = classes.at(0).toMap().value("data").toList();
    // Two .card records for breakpoints 1 and 2 plus .card:hover make three. Matching on the bare
    // prefix would also take .cardigan and give four.
    ASSERT_EQ(card.size(), 3);
    EXPECT_EQ(card.at(0).toMap().value("name").toString(), ".card");
    EXPECT_EQ(card.at(2).toMap().value("name").toString(), ".card:hover");

    // The hover image the items do not use names its record, escaped form too.
    const QVariantList assetClasses = d->value("asset_classes").toList();
    ASSERT_EQ(assetClasses.size(), 1);
    EXPECT_EQ(assetClasses.at(0).toMap().value("class").toString(), ".card:hover");
    EXPECT_EQ(assetClasses.at(0).toMap().value("path").toString(), "img/hover bg.png");
    EXPECT_TRUE(assetClasses.at(0).toMap().contains("pathEsc"));
    // Two assets are named by the payload, and the hover image found through the class rules is
    // the third.
    EXPECT_EQ(d->value("assets").toList().size(), 3);

    // Swatch 3: named by three records (one each), one swatch; unknown 99 dropped.
    EXPECT_EQ(d->value("color_classes").toList().size(), 3);
    // The payload asks for "99" alone, so the single swatch here was found by reading the rules of
    // the copied classes.
    ASSERT_EQ(d->value("colours").toList().size(), 1);
    EXPECT_EQ(d->value("colours").toList().at(0).toMap().value("swatchID").toString(), "3");

    // First calls Second by name, Second's call of Third is not followed.
    const QVariantList interactions = d->value("interactions").toList();
    // The payload names just i1. Second is added because First calls it, and following the chain
    // to its end would give three.
    ASSERT_EQ(interactions.size(), 2);
    EXPECT_EQ(interactions.at(1).toMap().value("name").toString(), "Second");

    EXPECT_EQ(d->value("widgets").toList().size(), 1);
    EXPECT_EQ(d->value("items").toList().size(), 1); // the broken text is dropped
}

TEST(ObjectClipboard, ImageUsedByItemsGetsNoAssetClassEntry)
{
    QVariantMap payload = objClipPayload();
    // The hover image now counts as used by the items, so the class needs no entry of its own for
    // it. The item markup still shows img/photo.jpg, yet one asset results: the list comes from
    // the payload's "assets" and not from reading the HTML.
    payload.insert("assets", QStringList{"img/hover bg.png"});
    const auto d = createZundsObjPasteBoardData(payload, objClipSource());
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->value("asset_classes").toList().isEmpty());
    EXPECT_EQ(d->value("assets").toList().size(), 1);
}

TEST(ObjectClipboard, PayloadThatIsNoPropertyListOrNoProjectGivesNothing)
{
    QVariantMap payload = objClipPayload();
    // An invalid QVariant has no property list form, so the payload is refused when the dictionary
    // is built and not later, when it is turned into bytes.
    payload.insert("framework", QVariant());
    EXPECT_FALSE(createZundsObjPasteBoardData(payload, objClipSource()));
    ObjectClipboardSource none = objClipSource();
    // A paste uses the project ID to decide which local files it may take, and the decoder refuses
    // a dictionary without one, so no dictionary is built for an empty ID.
    none.projectID.clear();
    EXPECT_FALSE(createZundsObjPasteBoardData(objClipPayload(), none));
}

TEST(ObjectClipboard, EmbeddedAssetsAndWorkingCopiesAreGathered)
{
    ObjectClipboardSource s = objClipSource();
    s.embedAssets = true;
    // The hex escape ends at the P, which is no hex digit, so the data is the byte 0x89 followed
    // by PNG.
    s.embeddedAssets = {QVariantMap{{"path", "/p/Ä.png"}, {"name", "Ä.png"}, {"data", QByteArray("\x89PNG")}}};
    // The working copy in temporary storage stands for the original on the external drive. The
    // item refers to the copy, while the embedded bytes are filed under the original's path.
    s.tempAssetStoragePaths = {"/tmp/copy/x.png"};
    s.externalDrivePaths = {"/p/Ä.png"};
    const QVariantMap g = gatherClipboardAssets({"/tmp/copy/x.png", "https://cdn.example.com/x.png", "/nowhere.png"}, s);
    // Three paths go in and two come out. The working copy resolves to the embedded asset of its
    // original, the web address has no embedded data and falls back to project record a3, and
    // /nowhere.png matches nothing.
    ASSERT_EQ(g.value("used").toList().size(), 2);
    EXPECT_EQ(g.value("used").toList().at(0).toMap().value("data").toByteArray(), QByteArray("\x89PNG"));
    EXPECT_EQ(g.value("used").toList().at(1).toMap().value("id").toString(), "a3");
    // The pair lets a reader of the clipboard trace the temporary path in the markup back to the
    // original file.
    EXPECT_EQ(g.value("temp").toList(),
              (QVariantList{QVariantMap{{"temp", "/tmp/copy/x.png"}, {"original", "/p/Ä.png"}}}));
}

TEST(ObjectClipboard, BytesRoundTripAndMalformedDictionariesAreRefused)
{
    ObjectClipboardSource s = objClipSource();
    s.embedAssets = true;
    // Three zero bytes show that the data is carried by length. Handling it as a C string anywhere
    // on the way would give back an empty array and fail the comparison.
    s.embeddedAssets = {QVariantMap{{"path", "img/photo.jpg"}, {"data", QByteArray(3, '\0')}}};
    const auto d = createZundsObjPasteBoardData(objClipPayload(), s);
    ASSERT_TRUE(d);
    const QByteArray bytes = encodeObjectClipboard(*d);
    const auto back = decodeObjectClipboard(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *d);

    // Makes the bytes of a dictionary with one key changed, or removed when the value is invalid.
    // It works on a copy, so *d stays good and each case differs from an accepted dictionary in a
    // single place.
    auto with = [&](const QString &key, const QVariant &value) {
        QVariantMap m = *d;
        if (value.isValid())
            m.insert(key, value);
        else
            m.remove(key);
        return encodeObjectClipboard(m);
    };
    // Apart from the first two, the cases are well-formed property lists with one wrong key, so it
    // is the check of the contents that has to refuse them. The project_ID given as a path shows
    // that being text is not enough.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"garbage", QByteArray("bplist00\x01\x02garbage")},
        {"empty", QByteArray()},
        {"no project_ID", with("project_ID", QVariant())},
        {"project_ID a number", with("project_ID", 7)},
        {"project_ID a path", with("project_ID", "../../etc")},
        {"items not a list", with("items", "text")},
        {"an item without html", with("items", QVariantList{QVariantMap{{"x", 1}}})},
        {"classes of texts", with("classes", QStringList{"a"})},
        {"a record with a numeric rule", with("classes", QVariantList{QVariantMap{{"name", ".a"}, {"data", QVariantList{QVariantMap{{"name", ".a"}, {"rules", 1}, {"breakpoint", "1"}}}}}})},
        {"colour without id", with("color_classes", QVariantList{QVariantMap{{"class", ".a"}}})},
        {"framework missing", with("framework", QVariant())},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(decodeObjectClipboard(c.bytes)) << c.what;
}

TEST(ObjectPasteMerge, SwatchAndAssetChangesRewriteEveryClassThatUsesThem)
{
    const auto d = createZundsObjPasteBoardData(objClipPayload(), objClipSource());
    ASSERT_TRUE(d);
    QVariantList pastedClasses, pastedAssets;
    QString assetSource;
    ObjectPasteMergeHost host;
    // The host stands in for the receiving project. It reports that swatch 3 was stored as 30, and
    // the merge must carry that change into the class rules.
    host.insertPastedGlobalColours = [](const QVariantList &) {
        return QVariantList{QVariantMap{{"old", "3"}, {"new", "30"}}};
    };
    host.insertPastedAssets = [&](const QVariantList &assets, const QVariantList &, const QString &source) {
        pastedAssets = assets;
        assetSource = source;
        return QVariantList{QVariantMap{{"old", "img/hover bg.png"}, {"oldCSS", "img/hover bg.png"}, {"new", "img/new bg.png"}}};
    };
    // The classes are kept exactly as they are handed over. The checks below find new swatch and
    // asset values in them, so colours and assets must be inserted before classes.
    host.insertPastedClasses = [&](const QVariantList &classes) {
        pastedClasses = classes;
        return QVariantList{QVariantMap{{"old", "card"}, {"new", "card-copy-1"}}};
    };
    // A list means the source project is open here and names its assets; nullopt means it is not
    // open.
    host.openProjectAssetPaths = [](const QString &id) -> std::optional<QStringList> {
        if (id == "AAAA0001")
            return QStringList{"img/hover bg.png"}; // photo.jpg is not (any more) an asset there
        return std::nullopt;
    };
    const QString script = mergePastedObjects(*d, host);

    EXPECT_EQ(assetSource, "AAAA0001");
    QStringList paths;
    for (const QVariant &a : pastedAssets)
        paths << a.toMap().value("path").toString();
    // img/photo.jpg is dropped because it is a local path missing from the open project's list.
    // The web address passes without being listed, and the hover image passes because it is
    // listed.
    EXPECT_EQ(paths, (QStringList{"https://cdn.example.com/x.png", "img/hover bg.png"}));

    ASSERT_EQ(pastedClasses.size(), 2);
    const QVariantList card = pastedClasses.at(0).toMap().value("data").toList();
    EXPECT_EQ(card.at(0).toMap().value("rules").toString(), "color: var(--swatch-var-30);");
    // The new path holds a space, which is percent-encoded when it is written into the rule.
    EXPECT_TRUE(card.at(2).toMap().value("rules").toString().contains("img/new%20bg.png"))
        << card.at(2).toMap().value("rules").toString().toStdString();
    // Both uses in the one record change, although color_classes holds a single entry for that
    // record.
    EXPECT_EQ(pastedClasses.at(1).toMap().value("data").toList().at(0).toMap().value("rules").toString(),
              "border-color: var(--swatch-var-30); color: var(--swatch-var-30);");

    // The markup is passed as a quoted script literal and keeps its old class name. The rename to
    // card-copy-1 travels elsewhere in the same script.
    EXPECT_TRUE(script.startsWith("addZundsObjsToLocalCopyArray(\"[Zunds Element]\",\"bootstrap\",\"<div class=\\\"card title\\\">"))
        << script.toStdString();
    EXPECT_TRUE(script.contains("card-copy-1"));
}

TEST(ObjectPasteMerge, SwatchIDsAreRenumberedInOnePass)
{
    const QVariantList classes{QVariantMap{{"name", ".a"},
                                           {"data", QVariantList{objClipRecord(".a", "color: var(--swatch-var-1); background: var(--swatch-var-2);")}}}};
    // The new ID of the first change is the old ID of the second. Applied one after the other,
    // var-1 would become var-2 and then var-3, leaving both properties on 3. The third change
    // names a class that is not in the list and must alter nothing.
    const QVariantList changes{QVariantMap{{"class", ".a"}, {"id", "1"}, {"type", "color"}, {"new", "2"}},
                               QVariantMap{{"class", ".a"}, {"id", "2"}, {"type", "color"}, {"new", "3"}},
                               QVariantMap{{"class", ".a:hover"}, {"id", "12"}, {"type", "other"}, {"new", "9"}}};
    const QVariantList out = applyClassValueChanges(classes, changes);
    EXPECT_EQ(out.at(0).toMap().value("data").toList().at(0).toMap().value("rules").toString(),
              "color: var(--swatch-var-2); background: var(--swatch-var-3);");
}

TEST(ObjectPasteMerge, LocalFilesOfAProjectNotOpenHereStayLinks)
{
    // One asset of each kind: a bare local path, a web address and a path that brings its own
    // bytes.
    const QVariantList assets{QVariantMap{{"path", "/etc/passwd"}},
                              QVariantMap{{"path", "https://cdn.example.com/a.png"}},
                              QVariantMap{{"path", "img/inline.png"}, {"data", QByteArray("x")}}};
    // With the source project not open, nothing vouches for the bare local path, so it is left out
    // and the other two remain. An open project must list that exact path to let it through; a
    // list holding some other path gives two again.
    EXPECT_EQ(assetsAllowedForPaste(assets, std::nullopt).size(), 2);
    EXPECT_EQ(assetsAllowedForPaste(assets, QStringList{"/etc/passwd"}).size(), 3);
    EXPECT_EQ(assetsAllowedForPaste(assets, QStringList{"img/other.png"}).size(), 2);
}
