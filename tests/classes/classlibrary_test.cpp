// The class library: records built from a project's classes (states carried,
// swatches resolved), the library file (zund-dump reads it; duplicates kept
// out; a damaged or hostile file gives nothing), records from outside made
// safe, and the import with its rename question.
#include "fakeclasshost.h"
#include "support/qtprinters.h"

#include "app/delegate/deeplinks.h"
#include "classes/classlibrary.h"
#include "model/archive/keyedarchive.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace zunds {
namespace {

using test::FakeClassHost;

using test::rec;

// Sets up a store with one styled class and a project swatch for each test. The host is declared
// before the store because members are built in that order and the store is constructed from it.
class ClassLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ".card" has a swatch variable, a state the library carries and two that it doesn't, so
        // one class covers both what is kept and what is left out.
        store.generateClassDataArray(
            {QStringLiteral(".card{color:var(--swatch-var-3);padding:3px;}.card:hover{color:red;}"
                            ".card:focus-visible{outline:0;}.card::before{content:\"x\";}.other{}"),
             {}, {}, {}});
        auto swatch = swatchObject::create();
        swatch->setSwatchID("3");
        swatch->setHexValue("#112233");
        swatch->setRgbaValue("rgba(17,34,51,1.0)");
        // The swatch is added after the CSS is loaded, which is enough because variables are
        // resolved when a record is built. The store's own rules keep the variable.
        host.state.swatchThumb = {swatch};
    }
    FakeClassHost host;
    ClassStore store{host};
    QTemporaryDir dir;
};

TEST_F(ClassLibraryTest, RecordCarriesTheClassAndFourStatesWithSwatchesResolved)
{
    const QVariantMap record = classLibraryRecord(store, "card");
    EXPECT_EQ(record.value("name").toString(), "card");
    EXPECT_EQ(record.value("description").toString(), "No Description");
    // The swatch variable has become the plain hex colour, since a project that receives the
    // record need not have a swatch 3.
    EXPECT_EQ(record.value("breakpoint-1").toList(),
              (QVariantList{rec(".card", "color:#112233;padding:3px;"), rec(".card:hover", "color:red;")}))
        << "no ::before or :focus-visible record";
    // A missing key would also read as an empty list here, so this does not tell an empty
    // breakpoint from an absent one.
    for (int bp = 2; bp <= 4; ++bp)
        EXPECT_TRUE(record.value(QStringLiteral("breakpoint-%1").arg(bp)).toList().isEmpty());
}

TEST_F(ClassLibraryTest, MagicLinkCarriesTheRecordAndRefusesEmptyOrLargeClasses)
{
    const MagicClassLink made = createMagicClassLink(store, "card");
    // Asserted because everything below takes the link apart, which makes no sense without one.
    ASSERT_EQ(made.outcome, MagicClassLink::Outcome::Made);
    const QUrl url(made.link);
    EXPECT_EQ(url.scheme(), "https");
    const QVariantMap items = deepLinkQueryItems(url);
    EXPECT_EQ(items.value("r").toString(), "add/class");
    // Decoding the payload must give back exactly the record the class has now, so nothing is lost
    // or shortened on the way through the link.
    EXPECT_EQ(decodeDeepLinkDataPayload(items.value("data").toString()), classLibraryRecord(store, "card"));

    // Only states the link does not carry, or no class at all: nothing.
    store.generateClassDataArray({QStringLiteral(".only:focus-visible{outline:0;}"), {}, {}, {}});
    // The class exists, but ":focus-visible" is left out of records, which leaves nothing to send.
    // It is answered in the same way as a class that does not exist.
    EXPECT_EQ(createMagicClassLink(store, "only").outcome, MagicClassLink::Outcome::NoRecord);
    EXPECT_EQ(createMagicClassLink(store, "missing").outcome, MagicClassLink::Outcome::NoRecord);

    // The 2400 characters of content push the link past its size limit. The link then stays empty,
    // so a caller can't pass on one that is cut short.
    store.generateClassDataArray({QStringLiteral(".big{content:\"%1\";}").arg(QString(2400, QLatin1Char('w'))), {}, {}, {}});
    const MagicClassLink large = createMagicClassLink(store, "big");
    EXPECT_EQ(large.outcome, MagicClassLink::Outcome::TooLarge);
    EXPECT_TRUE(large.link.isEmpty());
}

TEST_F(ClassLibraryTest, FileIsAKeyedArchiveWithoutDuplicates)
{
    // The "data" folder does not exist yet in the new temporary folder, so the first add has to
    // create it along with the file.
    const QString path = dir.filePath("data/custom-classes.dat");
    // Opening a library whose file is missing is not an error and gives an empty list.
    ClassLibrary library(path);
    EXPECT_TRUE(library.records().isEmpty());
    const QVariantMap record = classLibraryRecord(store, "card");
    EXPECT_TRUE(library.add(record));
    EXPECT_FALSE(library.add(record)) << "an equal record is stored once";
    EXPECT_TRUE(library.add(classLibraryRecord(store, "other")));
    // A second object on the same path shows that the records reached the file and are not just
    // held in memory by the first.
    ClassLibrary again(path);
    ASSERT_EQ(again.records().size(), 2);
    EXPECT_EQ(again.records().first().toMap(), record);
    // The search ignores case and returns positions in the list, the same numbers that removeAt
    // takes. "OTH" finds "other" at 1.
    EXPECT_EQ(again.search("OTH"), QList<int>{1});
    EXPECT_TRUE(again.removeAt(0));
    EXPECT_EQ(ClassLibrary(path).records().size(), 1);

    const QString dump = QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump");
    // The dump tool may not have been built, and then this part is passed over without failing the
    // test.
    if (QFile::exists(dump)) {
        QProcess p;
        p.start(dump, {path});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_TRUE(p.readAllStandardOutput().contains("\"name\": \"other\""));
    }

    // A damaged file, or one that holds other kinds of objects, reads as empty.
    QFile file(path);
    // Opening with WriteOnly empties the file first, so nothing of the earlier library remains
    // behind the new bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bplist00 garbage");
    file.close();
    EXPECT_TRUE(ClassLibrary(path).records().isEmpty());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The archive itself is well formed here, but it holds a usable record, one with a reserved
    // name and a bare number. The first alone is kept, so one bad entry does not cost the whole
    // library.
    file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(
        QVariantList{QVariantMap{{"name", "ok"}}, QVariantMap{{"name", "app-canvas"}}, QVariant(3)})));
    file.close();
    ASSERT_EQ(ClassLibrary(path).records().size(), 1);
    EXPECT_EQ(ClassLibrary(path).records().first().toMap().value("name").toString(), "ok");
}

TEST_F(ClassLibraryTest, OutsideRecordsAreCleanedOrRefused)
{
    // Selectors come from the class name; rules are read and written again; assets are dropped.
    const QVariantMap in{{"name", ".Hero"},
                         {"breakpoint-1", QVariantList{rec("body", " color : red ; bogus"), rec(".x:hover", "a:b;")}},
                         {"assets", QVariantList{QVariantMap{{"name", "../../x"}, {"type", "base64"}, {"data", "AA=="}}}}};
    const auto clean = cleanClassLibraryRecord(in);
    ASSERT_TRUE(clean);
    // The leading dot is removed and the capital lowered, which gives the name that the selectors
    // below are built from.
    EXPECT_EQ(clean->value("name").toString(), "hero");
    // The one asset has a path that climbs out of its folder as its name. With no asset left, the
    // key is missing rather than holding an empty list.
    EXPECT_FALSE(clean->contains("assets"));
    // "body" turns into ".hero", and of ".x:hover" just the state survives, so a record can't
    // style anything outside its own class. "bogus" has no value and is dropped, and the blanks
    // are written away.
    EXPECT_EQ(clean->value("breakpoint-1").toList(),
              (QVariantList{rec(".hero", "color:red;"), rec(".hero:hover", "a:b;")}));

    // The second field is a label for the test's own messages and is not compared with the reason
    // the function gives.
    const struct
    {
        QVariantMap record;
        const char *why;
    } refused[] = {
        {{{"name", "app-canvas"}}, "reserved"},
        {{{"name", "Page"}}, "reserved once cleaned"},
        {{{"name", 3}}, "name not text"},
        {{{"name", QString(300, 'a')}}, "name too long"},
        {{{"name", "a b"}}, "not one class"},
        {{{"name", "a"}, {"breakpoint-2", "x"}}, "list not a list"},
        {{{"name", "a"}, {"breakpoint-1", QVariantList{rec(".a", "color:red;}body{display:none")}}}, "rules break out"},
        {{{"name", "a"}, {"breakpoint-1", QVariantList(40, rec(".a", ""))}}, "too many records"},
    };
    for (const auto &c : refused) {
        // The reason is filled in on a refusal through an optional pointer; other calls in these
        // tests leave it out.
        QString reason;
        EXPECT_FALSE(cleanClassLibraryRecord(c.record, &reason)) << c.why;
        EXPECT_FALSE(reason.isEmpty()) << c.why;
    }
}

TEST_F(ClassLibraryTest, ImportAsksForANewNameWhenTaken)
{
    QStringList errors, asked;
    // No value stands for a cancelled question. The callback below captures this by reference, so
    // setting it between imports changes the next reply.
    std::optional<QString> answer;
    ClassImportServices services;
    services.askNewName = [&](const QString &taken) {
        asked << taken;
        return answer;
    };
    services.error = [&](const QString &m) { errors << m; };
    const QVariantMap record{{"name", "card"},
                             {"description", "From a friend"},
                             {"breakpoint-1", QVariantList{rec(".card", "color:blue;"), rec(".card:hover", "x:y;")}},
                             {"breakpoint-2", QVariantList{rec(".card", "margin:0;", "2")}}};
    // Taken before the first attempt, so the comparison after the failed ones shows that neither a
    // cancel nor a refused name leaves part of a class behind.
    const ClassRecordList before = host.records;

    answer = std::nullopt; // cancelled
    EXPECT_FALSE(importClassLibraryRecord(store, record, services));
    EXPECT_EQ(asked, QStringList{"card"});
    answer = "App-Canvas";
    EXPECT_FALSE(importClassLibraryRecord(store, record, services));
    // One message after two failures: the cancel before it ended the import without an error.
    // "App-Canvas" is refused because it becomes a reserved name once cleaned.
    EXPECT_EQ(errors, QStringList{"This class name can't be used."});
    EXPECT_EQ(host.records, before);

    answer = "friend card";
    EXPECT_FALSE(importClassLibraryRecord(store, record, services)) << "a blank makes it no single class";
    answer = "friend-card";
    EXPECT_EQ(importClassLibraryRecord(store, record, services), QString("friend-card"));
    // The record's selectors said ".card" and are rewritten to the new name in each state and at
    // each breakpoint, so the import can't land in the class that already had the name.
    EXPECT_EQ(host.rulesOf(".friend-card"), "color:blue;");
    EXPECT_EQ(host.rulesOf(".friend-card:hover"), "x:y;");
    EXPECT_EQ(host.rulesOf(".friend-card", "2"), "margin:0;");
    EXPECT_EQ(host.rulesOf(".card"), "color:var(--swatch-var-3);padding:3px;") << "the project's class is untouched";
    EXPECT_EQ(store.descriptionOf(".friend-card"), "From a friend");
    EXPECT_TRUE(store.classNames().contains("friend-card"));
    // The import must also publish the CSS to the page, not just add records, or the class would
    // have no effect there yet.
    EXPECT_TRUE(host.zone("#custom-classes").contains(".friend-card{color:blue;}"));
}


// Carried images from outside: a plain file name with its bytes or their
// base64 text is kept (as bytes); a name that leaves the folder, an unknown
// type or base64 that does not decode is dropped. A project that does not
// embed its assets keeps no background image that names a file it lacks.
TEST_F(ClassLibraryTest, CarriedImagesAreCleanedAndABackgroundWithoutItsImageIsDropped)
{
    // The hex escape stops before "P", which is not a hex digit, so the first byte is 0x89. It is
    // not valid text on its own, which makes sure the data is handled as bytes.
    const QByteArray bytes("\x89PNG-bytes");
    auto asset = [](const QVariant &name, const QVariant &data, const QString &type) {
        return QVariantMap{{"name", name}, {"data", data}, {"type", type}};
    };
    // Of the eight assets two survive. "../up.png" and "a/b.png" contain a separator, ".hidden"
    // starts with a dot, "%%%" does not decode, "file" is not a known type and the last has no
    // bytes.
    const QVariantMap record{
        {"name", "hero"},
        {"breakpoint-1", QVariantList{rec(".hero", "background-image:url(\"/elsewhere/dot.png\");color:red;")}},
        {"assets", QVariantList{asset("dot.png", bytes, "data"), asset("b64.png", QString(bytes.toBase64()), "base64"),
                                asset("../up.png", bytes, "data"), asset("a/b.png", bytes, "data"),
                                asset(".hidden", bytes, "data"), asset("bad.png", "%%%", "base64"),
                                asset("odd.png", bytes, "file"), asset("empty.png", QByteArray(), "data")}}};
    const std::optional<QVariantMap> clean = cleanClassLibraryRecord(record);
    ASSERT_TRUE(clean);
    // The base64 asset comes out with its type changed to "data" and its bytes decoded, so later
    // steps have one form to deal with.
    EXPECT_EQ(clean->value("assets").toList(),
              (QVariantList{asset("dot.png", bytes, "data"), asset("b64.png", bytes, "data")}));

    // No callbacks are set. The name "hero" is free in this project, so there is nothing to ask.
    ClassImportServices services;
    host.state.embedAssetsByDefault = false;
    // The raw record goes in here and not the cleaned one, so the import can't rely on its caller
    // having cleaned it.
    ASSERT_EQ(importClassLibraryRecord(store, record, services), QString("hero"));
    EXPECT_EQ(host.rulesOf(".hero"), "color:red;");
}

} // namespace
} // namespace zunds
