// The section library: building it from the two folders, favourites, the
// collapse filter, custom libraries and the search.
#include "sectiontestsupport.h"

#include "sections/sectionlibrary.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Builds a SectionLibrary from section files written into a temporary core folder and user folder,
// then checks its lists. Each test writes files first and calls generateZundLibary afterwards,
// since the category arrays, the flat tile list and the counts are filled by that build.
// Favourites, collapsed categories and library names are state held on the library object, and the
// tests change them between builds to see what survives. Rename, membership and delete are checked
// by reading the files back from disk, not just the objects in memory.
struct LibraryFixture : ::testing::Test
{
    QTemporaryDir dir;
    QString core() const { return dir.filePath(QStringLiteral("core-zunds")); }
    QString user() const { return dir.filePath(QStringLiteral("zunds")); }
    SectionLibrary library;

    void SetUp() override
    {
        QDir().mkpath(core());
        QDir().mkpath(user());
        // Core comes first, user second; the build tells core sections from user ones by the root
        // they lie under.
        library.setRoots(core(), user());
    }
    // Returns the names in list order, so one comparison checks membership, order and duplicates
    // together.
    QStringList names(const zundObjectList &list) const
    {
        QStringList out;
        for (const zundObjectPtr &o : list)
            out << o->name;
        return out;
    }
};

} // namespace

TEST_F(LibraryFixture, BuildFilesSectionsByCategoryCoreFirstAndInNumericOrder)
{
    // The record tests three clean-ups at once: mixed case in the name, a capital in the category,
    // and a stored "favourites" keyword that is not backed by the favourites list.
    SectionRecord coreHero = record(QStringLiteral("call to ACTION banner"), QStringLiteral("Hero"),
                                    QStringLiteral("a,favourites,b"));
    SectionRecord disabled = record(QStringLiteral("Code Only"), QStringLiteral("hero"));
    writeSection(core(), QStringLiteral("banner"), coreHero);
    {
        archive::Value d = sectionDictionary(disabled);
        // The flag is added to the dictionary by hand, and the file is written with
        // writeSectionFile, because this section needs a key that the plain record helper is not
        // given here.
        d.insert(QStringLiteral("codePageDisable"), archive::Value::integer(1));
        QDir().mkpath(core() + QStringLiteral("/disabled"));
        writeSectionFile(core() + QStringLiteral("/disabled/data.znd"), d);
    }
    // Plain text order would put "Hero 10" ahead of "Hero 2"; the expected list below has 2 before
    // 10.
    writeSection(user(), QStringLiteral("Hero 10"), record(QStringLiteral("hero 10"), QStringLiteral("hero")));
    writeSection(user(), QStringLiteral("Hero 2"), record(QStringLiteral("hero 2"), QStringLiteral("hero")));
    writeSection(user(), QStringLiteral("Misc"), record(QStringLiteral("misc"), QStringLiteral("misc")));
    QDir().mkpath(user() + QStringLiteral("/Broken")); // no data.znd

    library.generateZundLibary(false);
    const int hero = zundCategoryIndex(QStringLiteral("hero"));
    // The two core sections lead, then the user ones. Names are shown with each word capitalised,
    // so "call to ACTION banner" reads "Call To Action Banner".
    EXPECT_EQ(names(library.zundCategoryArrays.at(hero)),
              (QStringList{QStringLiteral("Call To Action Banner"), QStringLiteral("Code Only"),
                           QStringLiteral("Hero 2"), QStringLiteral("Hero 10")}));
    const zundObjectPtr banner = library.zundCategoryArrays.at(hero).first();
    // The stale "favourites" is taken out and the name is appended as stored, without the
    // capitalising used for display: "a,favourites,b" becomes "a,b," plus the name.
    EXPECT_EQ(banner->keyword, QStringLiteral("a,b,call to ACTION banner"));
    EXPECT_EQ(banner->type, QStringLiteral("core"));
    EXPECT_EQ(banner->library, QStringList{QStringLiteral("Core Zunds")});
    // "misc" and the folder without a file are in no category.
    int filed = 0;
    for (int count : library.zundSectionCount)
        filed += count;
    // The four are the banner, Code Only, Hero 2 and Hero 10.
    EXPECT_EQ(filed, 4);
    EXPECT_TRUE(library.favouritesHidden());

    // A code page: core sections only, and none marked as not for code pages.
    library.generateZundLibary(true);
    // The second build replaces the first one's lists. Code Only drops out through its flag, and
    // both Hero sections because they are user sections.
    EXPECT_EQ(names(library.zundCategoryArrays.at(hero)), QStringList{QStringLiteral("Call To Action Banner")});
}

TEST_F(LibraryFixture, FavouritesStandTwiceInStoredOrderAndMissingOnesAreDropped)
{
    const QString a = writeSection(user(), QStringLiteral("A"), record(QStringLiteral("a"), QStringLiteral("hero")));
    const QString b = writeSection(user(), QStringLiteral("B"), record(QStringLiteral("b"), QStringLiteral("faq")));
    // B is listed before A, against folder order, and the path between them has no file, so the
    // result has to be {b, a}.
    library.setUpFavourites({b, user() + QStringLiteral("/Gone/data.znd"), a});
    EXPECT_EQ(library.zundFavArray, (QStringList{b, a}));
    library.generateZundLibary(false);
    // Category 0 is the favourites category, and it follows the stored list rather than the
    // folders.
    EXPECT_EQ(names(library.zundCategoryArrays.at(0)), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    // Two sections, each present once under favourites and once under its own category, make 4.
    EXPECT_EQ(library.zundObjectsOriginal.size(), 4); // each favourite twice
    EXPECT_TRUE(library.zundCategoryArrays.at(0).first()->keyword.endsWith(QLatin1String(",favourites")));

    // With one favourite the folder order applies; flipping it back removes it.
    EXPECT_FALSE(library.likeZund(b));
    EXPECT_EQ(names(library.zundCategoryArrays.at(0)), QStringList{QStringLiteral("A")});
    EXPECT_FALSE(library.objectWithPath(b)->keyword.contains(QLatin1String("favourites")));

    // Organiser drag: the third favourite onto the first.
    const QString c = writeSection(user(), QStringLiteral("C"), record(QStringLiteral("c"), QStringLiteral("faq")));
    // This replaces the list left by the flip above, so the move starts from a known {a, b, c}.
    library.setUpFavourites({a, b, c});
    library.generateZundLibary(false);
    ASSERT_TRUE(library.moveZundToNewIndex(2, 0));
    // The moved entry is taken out and put in front, and the others shift down: {a, b, c} becomes
    // {c, a, b}. The stored list and the shown category must agree.
    EXPECT_EQ(library.zundFavArray, (QStringList{c, a, b}));
    EXPECT_EQ(names(library.zundCategoryArrays.at(0)),
              (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(LibraryFixture, CollapsedCategoryKeepsLaterTilesRightAndSurvivesARebuild)
{
    writeSection(user(), QStringLiteral("H1"), record(QStringLiteral("h1"), QStringLiteral("hero")));
    writeSection(user(), QStringLiteral("H2"), record(QStringLiteral("h2"), QStringLiteral("hero")));
    writeSection(user(), QStringLiteral("F1"), record(QStringLiteral("f1"), QStringLiteral("footers")));
    library.generateZundLibary(false);
    const int hero = zundCategoryIndex(QStringLiteral("hero"));
    const int footers = zundCategoryIndex(QStringLiteral("footers"));

    // Collapsing takes the category's tiles out of zundObjects, so its item count is 0 and the
    // flat list shrinks from three to one.
    library.toggleCollapseSection(hero);
    EXPECT_EQ(library.numberOfItemsInSection(hero), 0);
    EXPECT_EQ(names(library.zundObjects), QStringList{QStringLiteral("F1")});
    // The flat index must count visible tiles alone. With H1 and H2 hidden, the first footer sits
    // at 0; counting them would give 2, past the end of the list.
    EXPECT_EQ(library.zundObjects.at(library.flatIndex(footers, 0))->name, QStringLiteral("F1"));

    // A new section in a collapsed category must stay hidden after the rebuild, so F1 is still the
    // lone visible tile.
    writeSection(user(), QStringLiteral("H3"), record(QStringLiteral("h3"), QStringLiteral("hero")));
    library.generateZundLibary(false);
    EXPECT_TRUE(library.collapsedZundSections.contains(hero));
    EXPECT_EQ(names(library.zundObjects), QStringList{QStringLiteral("F1")});
    library.toggleCollapseSection(hero);
    // Expanding brings back H1 and H2 and also H3, which was added while the category was
    // collapsed; with F1 that makes 4.
    EXPECT_EQ(library.zundObjects.size(), 4);
    int section = -1, item = -1;
    // The reverse of flatIndex: hero fills flat positions 0 to 2, so position 3 is item 0 of
    // footers.
    ASSERT_TRUE(library.indexPath(3, &section, &item));
    EXPECT_EQ(section, footers);
    EXPECT_EQ(item, 0);
}

TEST_F(LibraryFixture, LibraryRenameRewritesEveryMemberAndRefusesATakenName)
{
    SectionRecord one = record(QStringLiteral("one"), QStringLiteral("hero"));
    one.library = {QStringLiteral("A")};
    SectionRecord two = record(QStringLiteral("two"), QStringLiteral("faq"));
    // Membership in two libraries shows that a rename touches one entry and leaves the other in
    // place.
    two.library = {QStringLiteral("A"), QStringLiteral("B")};
    const QString p1 = writeSection(user(), QStringLiteral("One"), one);
    const QString p2 = writeSection(user(), QStringLiteral("Two"), two);
    const QString core1 = writeSection(core(), QStringLiteral("Core"), record(QStringLiteral("core"), QStringLiteral("hero")));
    library.zundLibraryNames = {QStringLiteral("A"), QStringLiteral("B")};
    library.generateZundLibary(false);

    // Loading makes A the active library, and the rename and delete calls below act on the active
    // one without being given its name.
    library.loadCustomZundLibrary(QStringLiteral("A"));
    EXPECT_EQ(library.activeZundLibraryArray.size(), 2);
    // B is taken, so nothing may change; the next call still finds A active and renames it.
    EXPECT_EQ(library.editZundLibraryName(QStringLiteral("B")), SectionLibrary::RenameResult::Exists);
    EXPECT_EQ(library.editZundLibraryName(QStringLiteral("C")), SectionLibrary::RenameResult::Renamed);
    // Swapping A for C in place would give {C, B}; the expected {B, C} shows the names are put in
    // order after a rename.
    EXPECT_EQ(library.zundLibraryNames, (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    // Read from the file, because the new name has to reach every member on disk as well as the
    // objects in memory.
    EXPECT_EQ(storedTextList(*readSectionFile(p1), QStringLiteral("library")), QStringList{QStringLiteral("C")});
    EXPECT_EQ(storedTextList(*readSectionFile(p2), QStringLiteral("library")),
              (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    // The renamed library stays active, and the number is its member count.
    EXPECT_EQ(library.searchPlaceholder(), QStringLiteral("Search C - 2"));

    // A core section joins a user library with "Core Zunds" in its list.
    library.toggleAddSelectedZundsToLibrary(true, QStringLiteral("B"), {core1});
    EXPECT_EQ(storedTextList(*readSectionFile(core1), QStringLiteral("library")),
              (QStringList{QStringLiteral("Core Zunds"), QStringLiteral("B")}));

    // Deleting a library keeps its sections and shows All.
    ASSERT_TRUE(library.deleteZundLibrary());
    EXPECT_FALSE(library.customZundLibraryActive);
    EXPECT_TRUE(QFile::exists(p1));
    EXPECT_TRUE(storedTextList(*readSectionFile(p1), QStringLiteral("library")).isEmpty());
    // Section two and the core section added above are the two members of B; deleting C does not
    // affect them.
    EXPECT_EQ(SectionLibrary::countLibraryMembers(library.zundObjectsOriginal, QStringLiteral("B")), 2);
}

TEST_F(LibraryFixture, SearchIsCaseInsensitiveWithFavouritesFirst)
{
    const QString a = writeSection(user(), QStringLiteral("A"), record(QStringLiteral("a"), QStringLiteral("hero"), QStringLiteral("hero,big")));
    writeSection(user(), QStringLiteral("B"), record(QStringLiteral("b"), QStringLiteral("hero"), QStringLiteral("hero")));
    writeSection(user(), QStringLiteral("C"), record(QStringLiteral("c"), QStringLiteral("faq"), QStringLiteral("faq")));
    library.setUpFavourites({a});
    library.generateZundLibary(false);
    library.processZundSearch(QStringLiteral("HERO"));
    EXPECT_EQ(library.numberOfSections(), 1);
    // A appears twice because its favourites copy matches as well as its hero copy. C has no
    // matching keyword. A search shows its results as one section, whatever categories they come
    // from.
    EXPECT_EQ(names(library.zundObjects),
              (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")}));
    library.processZundSearch(QString());
    EXPECT_EQ(library.zundObjects.size(), library.zundObjectsOriginal.size());
    // The count is of tiles, not of files: three sections plus the second copy of the favourite.
    EXPECT_EQ(library.searchPlaceholder(), QStringLiteral("Search All Zunds - 4"));
}

TEST(SectionObjects, CountTextsAndNumericOrder)
{
    // Only a count of 1 leaves off the "s"; 0 takes the plural like 9.
    EXPECT_EQ(getZundLibraryItemTitle(QStringLiteral("Core Zunds"), 1), QStringLiteral("Core Zunds 1 Zund"));
    EXPECT_EQ(getZundLibraryItemTitle(QStringLiteral("All"), 0), QStringLiteral("All 0 Zunds"));
    EXPECT_EQ(getCountString(QStringLiteral("Fesk"), 9), QStringLiteral("9 Fesks"));
    QStringList entries = {QStringLiteral("section 1"), QStringLiteral("Section 10"), QStringLiteral("Section 2")};
    sortLibraryEntries(entries, true);
    // Numbers compare by value, so 2 precedes 10, but letters compare by case: capital "S" sorts
    // before small "s", which puts "section 1" last despite its lower number.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Section 2"), QStringLiteral("Section 10"), QStringLiteral("section 1")}));
    EXPECT_EQ(zundCategoryList().size(), kZundCategoryCount);
    EXPECT_EQ(zundCategoryIndex(QStringLiteral("call to")), 7);
}
