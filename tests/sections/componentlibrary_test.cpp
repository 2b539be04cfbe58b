// The component bar's library: the built-in table, installed components
// and the index repair, favourites and the search.
#include "components/installedfesks.h"
#include "model/archive/keyedarchive.h"
#include "components/feskrecord.h"
#include "sections/componentlibrary.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Builds an installed component on disk: a folder below the root with its data as a keyed archive.
// Keys left out of the map are absent from the file, which lets a test see how the library fills
// the gaps.
void writeComponent(const QString &root, const QString &folder, const QVariantMap &data)
{
    // The folder has to exist first, because QSaveFile creates no directories.
    QDir().mkpath(root + QLatin1Char('/') + folder);
    QSaveFile file(root + QLatin1Char('/') + folder + QStringLiteral("/data.fesk"));
    file.open(QIODevice::WriteOnly);
    file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(data)));
    // QSaveFile writes to a temporary file; without the commit, data.fesk would not appear.
    file.commit();
}

// Keeps the list's order, so one comparison checks both content and sequence.
QStringList titles(const QList<feskObjectPtr> &list)
{
    QStringList out;
    for (const feskObjectPtr &f : list)
        out << f->title();
    return out;
}

} // namespace

// With no root set, the library consists of the built-in table alone. setUpFeskLibrary takes the
// favourite keys and fills the lists; generateCoreFeskLibary builds them again for the kind of
// page.
TEST(ComponentLibrary, TheCoreTableAndItsCodePageSubset)
{
    // An assertion, because the row lookups further down index into this table.
    ASSERT_EQ(coreFeskTable().size(), 58);
    ComponentLibrary library;
    library.setUpFeskLibrary({});
    EXPECT_EQ(library.feskObjectsOriginal.size(), 58);
    // Category 0 holds the favourites, and none were passed in.
    EXPECT_TRUE(library.feskCategoryArrays.at(0).isEmpty());
    const feskObjectPtr h1 = library.feskCategoryArrays.at(1).first();
    EXPECT_EQ(h1->title(), QStringLiteral("Heading 1"));
    EXPECT_EQ(h1->keyword(), QStringLiteral("Heading 1,heading one, text, heading 1, header 1, h1, title, writing, words"));

    // On a code page only components with markup are listed.
    library.generateCoreFeskLibary(true);
    QStringList actions;
    for (const feskObjectPtr &f : library.feskObjectsOriginal)
        actions << f->action();
    // These row numbers count from one, hence the row - 1 in the lookup. They name 32 of the 58
    // rows.
    const QList<int> rows = {1, 2, 3, 4, 5, 6, 7, 8, 13, 15, 17, 20, 21, 24, 26, 27, 28, 29, 30,
                             32, 33, 34, 36, 37, 38, 39, 40, 43, 44, 45, 46, 56};
    // Together with the lookups below, equal sizes rule out an extra component, provided the
    // actions are distinct.
    EXPECT_EQ(actions.size(), rows.size());
    for (int row : rows)
        EXPECT_TRUE(actions.contains(coreFeskTable().at(row - 1).action)) << row;

    // A favourite: its key is the action; it leads and is marked.
    ComponentLibrary favs;
    favs.setUpFeskLibrary({QStringLiteral("1,1")});
    EXPECT_EQ(titles(favs.feskCategoryArrays.at(0)), QStringList{QStringLiteral("Heading 1")});
    // The added word also makes the component's keyword text contain "favourites".
    EXPECT_TRUE(favs.feskCategoryArrays.at(0).first()->keyword().endsWith(QLatin1String(",favourites")));
    // likeFesk toggles: the component was a favourite, so the call returns false and empties
    // category 0. It is given the entry from the component's own category, not the one from the
    // favourites list.
    EXPECT_FALSE(favs.likeFesk(favs.feskCategoryArrays.at(1).first()));
    EXPECT_TRUE(favs.feskCategoryArrays.at(0).isEmpty());
}

// The set-up compares the component folders with the index file in the root and writes an entry
// for a component the index lacks.
TEST(ComponentLibrary, AComponentMissingFromTheIndexIsAddedOnceAndListed)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeComponent(root, QStringLiteral("slider"),
                   {{QStringLiteral("feskID"), QStringLiteral("acme-slider-acme")},
                    {QStringLiteral("feskRef"), QStringLiteral("acme")},
                    {QStringLiteral("title"), QStringLiteral("Slider")},
                    {QStringLiteral("category"), QStringLiteral("media")},
                    {QStringLiteral("action"), QStringLiteral("<div>slide</div>")},
                    {QStringLiteral("keyword"), QStringLiteral("slides")}});
    // A second folder with the same feskID, which must not lead to a second index entry.
    writeComponent(root, QStringLiteral("slider-copy"), {{QStringLiteral("feskID"), QStringLiteral("acme-slider-acme")}});
    ComponentLibrary library;
    // The root has to be set before the set-up, which looks for folders and writes the index
    // there.
    library.setRoot(root);
    library.setUpFeskLibrary({});
    const std::optional<QVariantList> index = readPropertyListArray(root + QStringLiteral("/installedFesks.plist"));
    ASSERT_TRUE(index);
    ASSERT_EQ(index->size(), 1);
    const QVariantMap entry = index->first().toMap();
    EXPECT_EQ(entry.value(QStringLiteral("feskRootDirName")).toString(), QStringLiteral("slider"));
    // The component's data names no preview style, so this value is a default. An absent help URL,
    // by contrast, leaves its key out of the entry altogether.
    EXPECT_EQ(entry.value(QStringLiteral("previewStyle")).toString(), QStringLiteral("show-description"));
    EXPECT_FALSE(entry.contains(QStringLiteral("helpURL")));
    const QList<feskObjectPtr> media = library.feskCategoryArrays.at(2);
    ASSERT_EQ(media.count(library.feskCategoryArrays.at(2).last()), 1);
    EXPECT_EQ(media.last()->title(), QStringLiteral("Slider"));
    // The id ends in "-acme", the feskRef, and the clean form drops that ending. The folder lookup
    // below takes the full id.
    EXPECT_EQ(media.last()->cleanFeskID(), QStringLiteral("acme-slider"));
    EXPECT_EQ(library.getCustomFeskDir(QStringLiteral("acme-slider-acme")), root + QStringLiteral("/slider"));

    // A rebuild reads the repaired index and adds nothing twice.
    library.generateCoreFeskLibary(false);
    EXPECT_EQ(readPropertyListArray(root + QStringLiteral("/installedFesks.plist"))->size(), 1);
    // 58 built-in components plus the one installed.
    EXPECT_EQ(library.feskObjectsOriginal.size(), 59);
}

TEST(ComponentLibrary, SearchPutsExactTitleMatchesFirst)
{
    ComponentLibrary library;
    library.setUpFeskLibrary({QStringLiteral("7,4")}); // "Text Link" is a favourite
    library.processFeskSearch(QStringLiteral("button"));
    // An assertion, because first() on an empty list is not allowed.
    ASSERT_FALSE(library.feskObjects.isEmpty());
    EXPECT_EQ(library.feskObjects.first()->title(), QStringLiteral("Button"));
    // The query differs from the title in case only and must still count as an exact match.
    library.processFeskSearch(QStringLiteral("TEXT LINK"));
    EXPECT_EQ(library.feskObjects.first()->title(), QStringLiteral("Text Link"));
    // An empty query brings the whole list back.
    library.processFeskSearch(QString());
    EXPECT_EQ(library.feskObjects.size(), library.feskObjectsOriginal.size());
}

TEST(ComponentLibrary, DragPayloads)
{
    // A default selection is a built-in component, whose payload is just its drag code.
    FeskSelection core;
    core.coreFeskDragCode = QStringLiteral("1,1");
    EXPECT_EQ(getFeskStorageData(core), QStringLiteral("1,1"));
    // The leading true marks an installed component. Its payload joins the markup and the file URL
    // with a marker; the id is not part of it.
    FeskSelection custom{true, {}, QStringLiteral("<b>x</b>"), QStringLiteral("file:///c"), QStringLiteral("id")};
    EXPECT_EQ(getFeskStorageData(custom), QStringLiteral("<b>x</b>//**CUSTOMFESK**//file:///c"));
    // The values become double-quoted script strings, so the single quote in the markup needs no
    // escape.
    EXPECT_EQ(scbddScript(QStringLiteral("<b>'</b>"), QStringLiteral("file:///c"), QStringLiteral("show-description")),
              QStringLiteral("SCBDD(\"<b>'</b>\",\"file:///c\",0,\"show-description\");"));
    EXPECT_EQ(feskIDFieldText(QStringLiteral("slider"), QStringLiteral("acme")), QStringLiteral("slider"));
}
