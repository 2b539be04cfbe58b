// Saving a section as a custom section: the whole chain against a scripted
// canvas, replace-saves that never finish, refused names and exports.
#include "sectiontestsupport.h"

#include "../support/uitesthelpers.h"
#include "sections/sectionsave.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Drives SectionSaver by playing the canvas, the save sheet and the export panel around it. A save
// is a chain: a command sends a script, the test answers with class names, the sheet gives its
// options, a thumbnail step follows, and the section string ends it. Every outside effect lands in
// a fixture member such as scripts, errors or sounds, and the host callbacks read the others when
// called, so tests steer a run by changing members beforehand. A new command starts a new chain on
// the same saver.
struct SaveFixture : ::testing::Test
{
    QTemporaryDir dir;
    QStringList scripts;
    QStringList errors;
    QStringList sounds;
    int libraryChanges = 0;
    bool codePage = false;
    zundSaveOptions answer;
    bool cancel = false;
    QString exportTarget;
    std::unique_ptr<SectionSaver> saver;
    QString assetFile;

    QString user() const { return dir.filePath(QStringLiteral("zunds")); }

    void SetUp() override
    {
        // A real image file, since the section string names it as an asset and the save has to
        // copy it.
        assetFile = dir.filePath(QStringLiteral("pics/photo.png"));
        QDir().mkpath(dir.filePath(QStringLiteral("pics")));
        QImage(8, 8, QImage::Format_RGB32).save(assetFile);
        SectionSaver::Host host;
        host.activePageIsCodePage = [this] { return codePage; };
        // Exactly one selected section, the condition under which a save may start.
        host.selection = [] {
            return QVariantMap{{QStringLiteral("type"), QStringLiteral("Zund")}, {QStringLiteral("selection-count"), 1}};
        };
        host.executeJS = [this](const QString &script) { scripts << script; };
        host.playSound = [this](const QString &name) { sounds << name; };
        host.projectClassNames = [] { return QStringList{QStringLiteral("hero-title")}; };
        // The sheet answers at once, within the call that opens it, and an empty optional stands
        // for Cancel. The options are copied on each opening, so editing answer affects the next
        // run.
        host.openSheet = [this](const SaveSheetRequest &, std::function<void(std::optional<zundSaveOptions>)> done) {
            done(cancel ? std::nullopt : std::optional<zundSaveOptions>(answer));
        };
        host.chooseExportLocation = [this](const QString &) { return exportTarget; };
        host.selectedPageID = [] { return QStringLiteral("1"); };
        // The capture is 4:1, unlike both stored pictures, so their sizes cannot simply be taken
        // over from it.
        host.capturePage = [](std::function<void(const QImage &)> done) {
            QImage capture(1200, 300, QImage::Format_RGB32);
            capture.fill(Qt::darkGreen);
            done(capture);
        };
        // Id 3 is the swatch that the section string reports as used; its name is known here
        // alone, so "Ink" in the saved file proves the lookup.
        host.projectSwatches = [] {
            return QVariantList{QVariantMap{{QStringLiteral("swatchID"), QStringLiteral("3")},
                                            {QStringLiteral("hexValue"), QStringLiteral("#112233")},
                                            {QStringLiteral("swatchName"), QStringLiteral("Ink")}}};
        };
        host.framework = [] { return QStringLiteral("bootstrap5"); };
        host.showError = [this](const QString &, const QString &message) { errors << message; };
        host.libraryChanged = [this] { ++libraryChanges; };
        host.defaultThumb = [] {
            QImage image(360, 220, QImage::Format_RGB32);
            image.fill(Qt::gray);
            return image;
        };
        host.userLibraryRoot = user();
        // Kept short so that the test of a silent canvas ends quickly.
        host.answerTimeoutMs = 200;
        // The host is moved into the saver, so from here on tests influence it through the members
        // its callbacks captured.
        saver = std::make_unique<SectionSaver>(std::move(host));
        answer.name = QStringLiteral("Hero");
        answer.keywords = QStringLiteral("hero,big");
        answer.categorie = QStringLiteral("hero");
        answer.classes = {QStringLiteral("hero-title")};
        answer.library = {QString()};
    }

    // Builds the canvas's last answer: 13 parts with a fixed separator, where position gives the
    // meaning, so empty parts must stay. With parts = 12 the final "0" is cut off, which makes the
    // answer incomplete.
    QString sectionString(int parts = 13) const
    {
        QStringList p = {QStringLiteral("<div class=\"zund\"><img src=\"<templateAssetPath>photo.png\"></div>"),
                         QStringLiteral(".hero-title{color:var(--swatch-var-3);}"),
                         {}, {}, {}, {},
                         assetFile,
                         QStringLiteral("3"),
                         QStringLiteral("#112233"),
                         QStringLiteral("rgba(17,34,51,1)"),
                         {}, {}, QStringLiteral("0")};
        return p.mid(0, parts).join(QStringLiteral("/**ZUND**/"));
    }

    // The command and the canvas's first two answers; the section string is the test's.
    void runUntilSectionString(bool exportPackage = false)
    {
        if (exportPackage)
            saver->addZundToZundLibrary(true);
        else
            saver->addZundToLocalZundLibrary();
        saver->openSaveZundSheet(QStringLiteral("hero-title"));
        saver->startRefreshThumb(true);
    }
};

} // namespace

TEST_F(SaveFixture, TheWholeChainWritesTheSectionWithItsAssets)
{
    runUntilSectionString();
    // One script for each stage: the class names, the thumbnail, then the section data, whose
    // request carries the classes chosen in the sheet and the project's swatch ids and hex values.
    ASSERT_EQ(scripts.size(), 3);
    EXPECT_EQ(scripts.at(0),
              QStringLiteral("window.webkit.messageHandlers.getZundClasses.postMessage(getZundClassNames());"));
    EXPECT_EQ(scripts.at(1), QStringLiteral("window.webkit.messageHandlers.refreshThumb.postMessage(CPHC(\"1\"));"));
    EXPECT_EQ(scripts.at(2), QStringLiteral("window.webkit.messageHandlers.customZund.postMessage("
                                            "getCustomZundData(\"hero-title\",\"3\",\"#112233\"));"));
    saver->storeCustomZund(sectionString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const std::optional<archive::Value> data = readSectionFile(user() + QStringLiteral("/Hero/data.znd"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), 21);
    EXPECT_EQ(storedText(*data, QStringLiteral("classes")), QStringLiteral(".hero-title{color:var(--swatch-var-3);}"));
    EXPECT_EQ(storedText(*data, QStringLiteral("framework")), QStringLiteral("bootstrap5"));
    EXPECT_EQ(data->value(QStringLiteral("swatchData")).at(0).value(QStringLiteral("swatchName")).toString(),
              QStringLiteral("Ink"));
    // The 1200 by 300 capture has to come out as a preview of fixed size, 750 by 450.
    EXPECT_EQ(QImage::fromData(storedImageData(*data, QStringLiteral("previewImg"))).size(), QSize(750, 450));
    EXPECT_EQ(QImage::fromData(storedImageData(*data, QStringLiteral("thumb"))).size(), QSize(360, 220));
    // The asset lands under the name that follows <templateAssetPath> in the markup, so the stored
    // section refers to its own copy.
    EXPECT_TRUE(QFile::exists(user() + QStringLiteral("/Hero/assets/photo.png")));
    // One notice for the finished save, not one for each stage.
    EXPECT_EQ(libraryChanges, 1);

    // The same name again goes into a free folder.
    scripts.clear();
    runUntilSectionString();
    saver->storeCustomZund(sectionString());
    EXPECT_TRUE(QFile::exists(user() + QStringLiteral("/Hero-1/data.znd")));
    // Nothing is left of the working folders.
    EXPECT_EQ(QDir(user()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("Hero"), QStringLiteral("Hero-1")}));
}

TEST_F(SaveFixture, AReplaceSaveThatNeverCompletesKeepsTheOldSection)
{
    const QString old = writeSection(user(), QStringLiteral("Old"), record(QStringLiteral("Old"), QStringLiteral("faq")));
    // The raw bytes are kept, because "unchanged" is tested on the whole file and not on single
    // fields.
    const QByteArray before = [&] { QFile f(old); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // A replace path turns the save into a replacement of that folder instead of a new one named
    // after the section.
    answer.replacePath = user() + QStringLiteral("/Old");

    // The page never answers.
    bool finished = false;
    // Set by a finish signal that reports failure; a successful finish would leave it false and
    // the wait would run out.
    QObject::connect(saver.get(), &SectionSaver::saveFinished, [&](bool ok, const QString &) { finished = !ok; });
    runUntilSectionString();
    // The saver gives up after its own 200 ms. The 10 seconds here are just an upper bound for
    // slow machines.
    ASSERT_TRUE(waitUntil([&] { return finished; }, 10000));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QLatin1String("unchanged")));
    QFile after(old);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    // A string of under 13 parts.
    errors.clear();
    runUntilSectionString();
    saver->storeCustomZund(sectionString(12));
    ASSERT_EQ(errors.size(), 1);
    // The message names both counts, so it tells an incomplete answer from a missing one.
    EXPECT_TRUE(errors.first().contains(QLatin1String("12 of 13")));
    EXPECT_EQ(storedText(*readSectionFile(old), QStringLiteral("name")), QStringLiteral("Old"));

    // A complete answer replaces it in place.
    runUntilSectionString();
    saver->storeCustomZund(sectionString());
    // The content is new but the folder keeps its name: "Old" now holds a section called "Hero",
    // and no folder "Hero" appears.
    EXPECT_EQ(storedText(*readSectionFile(old), QStringLiteral("name")), QStringLiteral("Hero"));
    EXPECT_FALSE(QFile::exists(user() + QStringLiteral("/Hero")));
}

TEST_F(SaveFixture, NamesThatAreNoSingleFolderNameAreRefused)
{
    // The names cover a step up to a sibling folder, the parent itself and a nested path; the name
    // becomes a folder name, so each must be turned down.
    for (const QString &name : {QStringLiteral("../escape"), QStringLiteral(".."), QStringLiteral("a/b")}) {
        errors.clear();
        scripts.clear();
        answer.name = name;
        runUntilSectionString();
        EXPECT_EQ(errors.size(), 1) << name.toStdString();
        // The one script is the request for class names, sent before the name is known. Anything
        // more would mean the chain went on after the refusal.
        EXPECT_EQ(scripts.size(), 1) << "the canvas was asked for the section";
    }
    answer.name = QStringLiteral("Fine");
    // The name is fine this time, but the folder to replace lies outside the user library, which
    // has to be refused as well.
    answer.replacePath = dir.filePath(QStringLiteral("elsewhere"));
    errors.clear();
    runUntilSectionString();
    EXPECT_EQ(errors.size(), 1);
    // "../escape" taken from the user library would end up exactly here.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape"))));
}

TEST_F(SaveFixture, AnExportLeavesAPackageAndNoFolder)
{
    const QString target = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(target);
    // The panel gives a path without a suffix, and the export adds ".zex" to it.
    exportTarget = target + QStringLiteral("/Hero");
    runUntilSectionString(true);
    saver->storeCustomZund(sectionString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The folder the package was built from must be gone again, leaving the package as the one
    // visible entry.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Hero.zex")});
    // A second export does not replace the first.
    runUntilSectionString(true);
    saver->storeCustomZund(sectionString());
    // The listing is sorted by name, and "-" comes before ".", so the second package stands first.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Hero-1.zex"), QStringLiteral("Hero.zex")}));
    // An export must not even create the user library, let alone add the section to it.
    EXPECT_FALSE(QFileInfo::exists(user()));

    // A cancelled location panel ends the export silently.
    exportTarget.clear();
    errors.clear();
    runUntilSectionString(true);
    EXPECT_FALSE(saver->waitingForCanvas());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SaveFixture, NoSingleSectionOrACodePagePlaysFunk)
{
    codePage = true;
    saver->addZundToLocalZundLibrary();
    saver->addZundToZundLibrary(true);
    // On a code page neither command sends a script, and the two together sound Funk once.
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Funk")});
    EXPECT_TRUE(scripts.isEmpty());
    // Cancel in the sheet writes nothing.
    codePage = false;
    cancel = true;
    runUntilSectionString();
    // The helper goes on calling after Cancel, so this also shows that a late thumbnail answer
    // does not restart the chain.
    EXPECT_FALSE(saver->waitingForCanvas());
    EXPECT_FALSE(QFileInfo::exists(user()));
}
