/*
 * Checks that project archives are read, written and loaded without losing values, value types or
 * key order. Most tests decode a fixture or a state built in memory, apply it to a ProjectState
 * with applyProjectArchive and inspect the result, while the round trips write a state with
 * writeProjectArchive and compare what comes back. Two tests cover reading a file ahead of its
 * opening, where a stale result must not be used. The last test runs the command line tool and
 * Python scripts as separate processes, so the format is also judged by code other than the reader
 * and writer under test.
 */
#include "model/archive/keyedarchive.h"
#include "model/project/projectload.h"
#include "model/project/projectreader.h"
#include "model/project/projectwriter.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

namespace zunds {
namespace {

using archive::Value;

QString fixture(const char *name)
{
    return test::fixturePath(QStringLiteral("archive/") + QLatin1String(name));
}

// The values are easy to recognise in a result. FRESH001 in projectID means the identifier from
// the file was not taken, and /support/fesks in the markup means the placeholder for the component
// folder was filled in.
ProjectReadOptions options(const QString &path = {})
{
    ProjectReadOptions o;
    o.projectFilePath = path;
    o.freshProjectID = QStringLiteral("FRESH001");
    o.feskRootPath = QStringLiteral("/support/fesks");
    o.resourceRoot = QStringLiteral("/res");
    return o;
}

// Takes the two steps of reading, decoding the file and applying the archive to the state, and
// records the error text as a test failure itself. Callers wrap it in ASSERT_TRUE so that they
// stop before inspecting a half-filled state.
bool load(const char *name, ProjectState &state, ProjectReadReport *report = nullptr,
          const ProjectReadOptions &o = options())
{
    QString error;
    const auto root = readProjectData(fixture(name), &error);
    if (!root) {
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // bool, hence ADD_FAILURE and an explicit return.
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    const bool ok = applyProjectArchive(*root, state, o, report, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

// A file made by an independent keyed archiver with all 105 keys.
TEST(ProjectFile, ReadsAnIndependentlyArchivedProject)
{
    ProjectState s;
    ProjectReadReport report;
    ASSERT_TRUE(load("full.zund", s, &report));

    // The same count is expected of the writer in WritingDefaultsForEmptyStringContainers, so a
    // key added to the format touches both tests and the fixture.
    EXPECT_EQ(report.presentKeys.size(), 105);
    EXPECT_EQ(s.projectID, QStringLiteral("A1B2C3D4"));
    // This must stop the test on failure, because the lines below index both pages directly.
    ASSERT_EQ(s.pageData.size(), 2);
    EXPECT_EQ(s.pageData[0]->title(), QStringLiteral("Home – Café ☕"));
    EXPECT_EQ(s.pageData[0]->pageDescription(), QStringLiteral("שלום עולם"));
    // Nil is a state of its own, distinct from an empty string, and has to survive reading.
    EXPECT_TRUE(s.pageData[1]->isNil(QStringLiteral("loadInteractionID")));
    // value(0) yields an empty QVariant when the list is empty, so a lost attachment fails the
    // comparison instead of ending the test program.
    EXPECT_EQ(s.pageData[0]->pageAttachments().value(0).toMap().value(QStringLiteral("Name")),
              QStringLiteral("notes.txt"));
    ASSERT_EQ(s.swatchThumb.size(), 2);
    EXPECT_EQ(s.swatchThumb[1]->swatchName(), QStringLiteral("Rouge vif"));
    EXPECT_EQ(s.swatchThumb[1]->nameLocked().toInt(), 1);
    EXPECT_EQ(archive::attributedStringText(s.noteDataNew), QStringLiteral("Notes: naïve café ☕ 🎉 مرحبا"));
    EXPECT_EQ(s.webpExportQuality, 85);
    EXPECT_TRUE(s.canvasDarkSiteMode);
    EXPECT_TRUE(report.canvasDarkSiteModeOn);
    EXPECT_TRUE(report.mobAutoLayoutOn);
    EXPECT_EQ(report.pageToOpen, QStringLiteral("2"));
    EXPECT_EQ(s.activeAssetGroup, QStringLiteral("photos"));
    EXPECT_EQ(s.exportSettings.value(QStringLiteral("minifyHTML")).toBool(), true);
    EXPECT_TRUE(s.projectEmbeddedAssetArray.at(0).value(QStringLiteral("modDate")).isDate());
    // Stored markup gets the component folder back.
    EXPECT_TRUE(s.zundData.contains(QStringLiteral("/support/fesks/pic.png")));
    EXPECT_FALSE(s.zundData.contains(QStringLiteral("app-support-fesk-root-path")));
    EXPECT_EQ(s.siteName, QStringLiteral("Mon site"));
    EXPECT_FALSE(report.version.fileIsNewer);
    EXPECT_TRUE(report.version.structureCurrent);
}

TEST(ProjectFile, EdgeCasesOfAnOlderFile)
{
    ProjectState s;
    s.exportSettings = Value::dictionary(); // what loading replaces
    ProjectReadReport report;
    ASSERT_TRUE(load("partial.zund", s, &report));
    EXPECT_EQ(s.projectID, QStringLiteral("FRESH001")); // 7 characters: the fresh identifier stays
    EXPECT_EQ(s.customClassDataMobileSmall, QStringLiteral("@media (max-width: 575px){}"));
    const Value &e = s.exportSettings;
    // The type is checked along with the value, since a number that converts to true would
    // otherwise pass as well.
    EXPECT_TRUE(e.value(QStringLiteral("cacheBust")).isBool() &&
                e.value(QStringLiteral("cacheBust")).toBool());
    EXPECT_FALSE(e.value(QStringLiteral("combineJS")).toBool());
    EXPECT_FALSE(e.value(QStringLiteral("combineCSS")).toBool());
    EXPECT_FALSE(e.value(QStringLiteral("includeJquery")).toBool());
    EXPECT_TRUE(e.value(QStringLiteral("generateWebP")).toBool());
    EXPECT_FALSE(report.version.savedOnTablet);
}

TEST(ProjectFile, IdentifierCarriedByAnOpenTabIsReplaced)
{
    ProjectState s;
    ProjectReadOptions o = options();
    // This is the identifier stored in full.zund. It is well formed and would be kept, as the
    // first test shows, so its presence among the open tabs is what brings in the fresh one.
    o.openTabIDs = {QStringLiteral("A1B2C3D4")};
    ASSERT_TRUE(load("full.zund", s, nullptr, o));
    EXPECT_EQ(s.projectID, QStringLiteral("FRESH001"));
}

// Collects values that are easily lost on the way through an archive: a nil title, text outside
// ASCII, a false boolean inside a record, a number held in a QVariant and attributed text.
ProjectState sampleState()
{
    ProjectState s;
    // Eight characters long, because a shorter identifier such as the one of seven in partial.zund
    // is replaced on reading and the round trip would then differ.
    s.projectID = QStringLiteral("00FF00FF");
    s.siteName = QStringLiteral("Ünïcode ✓");
    s.webpExportQuality = 42;
    s.embedAssetsByDefault = true;
    auto page = pageObj::create();
    page->setValue(QStringLiteral("title"), QVariant()); // nil stays nil
    s.pageData = {page, pageObj::create()};
    // Gives the second page an identifier of its own, so that the two pages are not
    // interchangeable in the comparison.
    s.pageData[1]->setPageId(QStringLiteral("7"));
    auto swatch = swatchObject::create();
    swatch->setNameLocked(QVariant(1));
    s.swatchThumb = {swatch};
    Value asset = Value::dictionary();
    asset.appendEntry(QStringLiteral("path"), Value::string(QStringLiteral("/a.png")));
    asset.appendEntry(QStringLiteral("embedded"), Value::boolean(false));
    s.projectAssetArray.append(asset);
    s.customClassData = QStringLiteral(".a{color:red;}");
    s.customClassDataMobileSmall = QStringLiteral("@media (max-width: 575px){.a{}}");
    // The string itself contains backslashes before the quotes, as in class=\"zund\", and these
    // must come back unchanged.
    s.zundData = QStringLiteral("<div class=\\\"zund\\\">x</div>");
    s.noteDataNew = archive::makeAttributedString(QStringLiteral("rich"));
    return s;
}

// The documented exceptions: not read back, or replaced on every save.
const QStringList notReadBack = {QStringLiteral("swatchClassData"), QStringLiteral("customClassNameArray"),
                                 QStringLiteral("zoomLevel"), QStringLiteral("fileVersion"),
                                 QStringLiteral("lastOSSave")};

TEST(ProjectFile, WrittenStateReadsBackTheSame)
{
    // The first pass uses the state built in memory and the second the fixture, which is loaded
    // over the sample.
    for (const bool fromFixture : {false, true}) {
        ProjectState original = sampleState();
        if (fromFixture) {
            ASSERT_TRUE(load("full.zund", original));
        }
        const QByteArray bytes = writeProjectArchive(original, canvasPartsFromState(original));

        QString error;
        // Decoded straight from memory, so the raw entries can be checked before
        // applyProjectArchive turns them into a state.
        const auto root = archive::decodeKeyedArchive(bytes, archive::ClassPolicy::project(), &error);
        ASSERT_TRUE(root) << error.toStdString();
        QStringList keys;
        for (const auto &e : root->entries())
            keys << e.first;
        // Comparing the lists as a whole checks the order of the keys as well as their presence.
        EXPECT_EQ(keys, ProjectState::keys());
        // The writer sets this key itself on every save, which is why it is among the exceptions
        // in notReadBack.
        EXPECT_EQ(root->value(QStringLiteral("lastOSSave")).toString(), QStringLiteral("Linux"));
        EXPECT_TRUE(root->value(QStringLiteral("webpExportQuality")).isInteger());
        EXPECT_TRUE(root->value(QStringLiteral("useSiteMap")).isBool());

        ProjectState back;
        ProjectReadOptions o = options();
        // Neither original carries this identifier, so a reader that fell back to the fresh one
        // would not go unnoticed.
        o.freshProjectID = QStringLiteral("XXXXXXXX");
        ASSERT_TRUE(applyProjectArchive(*root, back, o, nullptr, &error)) << error.toStdString();
        QString difference;
        EXPECT_TRUE(sameProjectContainers(original, back, notReadBack, &difference))
            << (fromFixture ? "fixture: " : "sample: ") << difference.toStdString();
    }
}

TEST(ProjectFile, WritingDefaultsForEmptyStringContainers)
{
    ProjectState s;
    // A default-constructed QString is null. The writer has to turn it into a default, such as "1"
    // for the active page, or at least into a string, and must not drop the key: the total stays
    // at 105.
    s.currentActivePage = QString();
    s.bgColor = QString();
    s.projectAssets = QString();
    s.siteName = QString();
    const Value root = projectArchiveRoot(s, canvasPartsFromState(s));
    EXPECT_EQ(root.value(QStringLiteral("currentActivePage")).toString(), QStringLiteral("1"));
    EXPECT_EQ(root.value(QStringLiteral("bgColor")).toString(), QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(root.value(QStringLiteral("projectAssets")).isString());
    EXPECT_TRUE(root.value(QStringLiteral("siteName")).isString());
    EXPECT_EQ(root.size(), 105);
}

TEST(ProjectFile, WrongKindsUnderKnownKeysAreErrors)
{
    struct Case
    {
        const char *key;
        Value value;
    };
    // The object has the right class but a number where a string belongs, so the error has to come
    // from checking the fields and not just the class.
    Value badSwatch = Value::object(QStringLiteral("swatchObject"), {}, false);
    badSwatch.appendEntry(QStringLiteral("hexValue"), Value::integer(5));
    // pageData appears twice because there are two levels to get wrong: the container is no array,
    // or it is an array with an element that is no page.
    const Case cases[] = {
        {"pageData", Value::string(QStringLiteral("pages"))},
        {"siteName", Value::integer(3)},
        {"useSiteMap", Value::string(QStringLiteral("yes"))},
        {"exportSettings", Value::array()},
        {"swatchThumb", Value::array({badSwatch})},
        {"pageData", Value::array({Value::string(QStringLiteral("not a page"))})},
        {"noteDataNew", Value::string(QStringLiteral("plain"))},
    };
    for (const Case &c : cases) {
        // Each case gets its own dictionary and state, so nothing applied by one case can affect
        // the next.
        Value root = Value::dictionary();
        root.appendEntry(QLatin1String(c.key), c.value);
        ProjectState s;
        QString error;
        EXPECT_FALSE(applyProjectArchive(root, s, options(), nullptr, &error)) << c.key;
        EXPECT_FALSE(error.isEmpty()) << c.key;
    }
}

TEST(ProjectFile, FormDetection)
{
    // The bplist00 signature of a binary property list decides, even though the rest looks like
    // the older JSON form.
    EXPECT_EQ(detectProjectFileForm(QByteArray("bplist00{\"PA\":\"xxxxxxxx\"}")),
              ProjectFileForm::KeyedArchive);
    EXPECT_EQ(detectProjectFileForm(QByteArray("{\"PA\":\"x\"}")), ProjectFileForm::OlderJson);
    EXPECT_EQ(detectProjectFileForm(QByteArray("{ }")), ProjectFileForm::KeyedArchive); // shorter than 7
    // The byte 0xff does not occur in valid UTF-8, so this cannot be text. The space after \xfe
    // also ends the escape; a hex digit in that place would be read as part of it.
    EXPECT_EQ(detectProjectFileForm(QByteArray("\xff\xfe not utf-8 at all")), ProjectFileForm::KeyedArchive);
    // Detection does not parse the content: these 17 bytes are no JSON and still count as the
    // older form.
    EXPECT_EQ(detectProjectFileForm(QByteArray("not json but long")), ProjectFileForm::OlderJson);
}

TEST(ProjectFile, ReadersReportMissingAndUndecodableFiles)
{
    QString error;
    EXPECT_FALSE(readProjectData(QStringLiteral("/nonexistent/x.zund"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The error pointer is optional, so a null one must be accepted on failure too.
    EXPECT_FALSE(readWholeFile(QStringLiteral("/nonexistent/x.zund"), nullptr));
    // The older form is refused by readProjectData and accepted by readWholeFile, so the choice of
    // reader decides whether such a file opens.
    EXPECT_FALSE(readProjectData(fixture("oldform.zund"), &error));
    EXPECT_TRUE(readWholeFile(fixture("oldform.zund"), nullptr).has_value());
    EXPECT_TRUE(readCustomZundData(fixture("full.zund"), &error) ==
                std::nullopt); // pages and colours refused
    EXPECT_FALSE(readIconFontData(fixture("full.zund"), &error));
}

// Returns void because ASSERT_TRUE requires it, and a failure in here leaves this helper but not
// the calling test. The file is flushed and closed when it goes out of scope, so callers can read
// it at once.
void writeProjectTo(const QString &path, const ProjectState &state)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(writeProjectArchive(state, canvasPartsFromState(state)));
}

// A file read ahead opens as the same state as one read at its open; one
// that changed after it was read ahead, or that is gone, is read as it is
// now; a refused file is refused either way.
TEST(ProjectFile, AFileReadAheadOpensAsItIsWhenOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("site.zund"));
    ProjectState original = sampleState();
    ASSERT_TRUE(load("full.zund", original));
    auto write = [&](const ProjectState &state) { writeProjectTo(path, state); };
    auto open = [&](ProjectState &state, QString *error) {
        return loadProjectFile(path, state, options(path), error).has_value();
    };
    write(original);
    QString error;
    // Opened before any read ahead, this state is the baseline for the one below.
    ProjectState direct;
    ASSERT_TRUE(open(direct, &error)) << error.toStdString();

    // There is no wait between this call and the open, so the open has to cope with a read that
    // may still be running.
    readProjectFileAhead(path);
    ProjectState ahead;
    ASSERT_TRUE(open(ahead, &error)) << error.toStdString();
    QString difference;
    // No exceptions are passed, unlike in the write test: both states come from the same bytes and
    // must agree in every container compared.
    EXPECT_TRUE(sameProjectContainers(direct, ahead, {}, &difference)) << difference.toStdString();
    EXPECT_EQ(ahead.zundData, direct.zundData);

    // Changed after the read ahead: the open reads what is there now.
    readProjectFileAhead(path);
    ProjectState changed = original;
    // The added markup also changes the length of the file, whereas the next test covers a change
    // that keeps the length.
    changed.zundData += QStringLiteral("<p>written after the read ahead</p>");
    changed.siteAuthor = QStringLiteral("Someone Else");
    write(changed);
    ProjectState now;
    ASSERT_TRUE(open(now, &error)) << error.toStdString();
    EXPECT_EQ(now.siteAuthor, QStringLiteral("Someone Else"));
    EXPECT_TRUE(now.zundData.endsWith(QStringLiteral("written after the read ahead</p>")));

    // Refused files stay refused, and a file gone since is not opened from memory.
    QFile::copy(fixture("oldform.zund"), dir.filePath(QStringLiteral("broken.zund")));
    QFile broken(dir.filePath(QStringLiteral("broken.zund")));
    ASSERT_TRUE(broken.open(QIODevice::ReadWrite | QIODevice::Truncate));
    // The signature makes this pass for a keyed archive, so it is the decoding that fails.
    broken.write("bplist00 not an archive");
    broken.close();
    readProjectFileAhead(broken.fileName());
    ProjectState refused;
    // Cleared so that a text found afterwards can only come from this load.
    error.clear();
    EXPECT_FALSE(loadProjectFile(broken.fileName(), refused, options(), &error));
    EXPECT_FALSE(error.isEmpty());
    readProjectFileAhead(path);
    ASSERT_TRUE(QFile::remove(path));
    ProjectState gone;
    EXPECT_FALSE(open(gone, &error));
}

// A read ahead that was let go is never taken: a later open of the file
// reads it again, even when the file kept its size and time of change.
TEST(ProjectFile, AReadAheadLetGoIsNotTakenByALaterOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("site.zund"));
    ProjectState state = sampleState();
    ASSERT_TRUE(load("full.zund", state));
    auto write = [&](const QString &author) {
        // The two names used below have 12 ASCII characters each, which is what keeps the file the
        // same length.
        state.siteAuthor = author;
        writeProjectTo(path, state);
    };
    write(QStringLiteral("First Author"));
    const QDateTime modified = QFileInfo(path).lastModified();
    readProjectFileAhead(path);
    // Makes sure the read ahead has finished with the first content. If it were still running, it
    // might pick up the second write, and the test would pass without proving anything.
    QThreadPool::globalInstance()->waitForDone();
    forgetProjectFileReadAhead(path);
    // Same length, same time of change: only a fresh read sees the change.
    write(QStringLiteral("Other Author"));
    {
        // The time can be set only through an open file. ReadWrite keeps the content, and the
        // scope closes the file before the time is compared.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // This is a precondition of the test: if the time differed, the change could be noticed by
    // that alone.
    ASSERT_EQ(QFileInfo(path).lastModified(), modified);
    ProjectState opened;
    QString error;
    ASSERT_TRUE(loadProjectFile(path, opened, options(path), &error).has_value()) << error.toStdString();
    EXPECT_EQ(opened.siteAuthor, QStringLiteral("Other Author"));
}

// The tool rewrites a file made by an independent archiver, and the same
// archiver reads the result back to the same values, in the key order of
// the format, with value types kept.
TEST(ProjectFile, ResaveRoundTripThroughAnIndependentArchiver)
{
    // A missing interpreter skips the test, but a missing tool further down fails it, since the
    // tool belongs to this build.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString tool = QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump");
    ASSERT_TRUE(QFile::exists(tool));
    QTemporaryDir dir;
    const QString scripts = test::fixturePath(QStringLiteral("archive"));

    // Returns the exit code, or -1 if the program crashed, and replaces the content of out with
    // standard output followed by standard error. It waits for at most two minutes.
    auto run = [](const QString &program, const QStringList &args, const QString &cwd, QByteArray *out) {
        QProcess p;
        p.setWorkingDirectory(cwd);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"),
                   QStringLiteral("1")); // keep the source tree clean
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(120000);
        if (out)
            *out = p.readAllStandardOutput() + p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QByteArray output;
    // The script writes fresh fixtures into the temporary folder, among them the full.zund and
    // oldform.zund used below. It runs in the fixture folder so that its bare file name resolves.
    ASSERT_EQ(run(python, {QStringLiteral("make_fixtures.py"), dir.path()}, scripts, &output), 0)
        << output.toStdString();
    const QString in = dir.filePath(QStringLiteral("full.zund"));
    const QString out = dir.filePath(QStringLiteral("resaved.zund"));
    ASSERT_EQ(run(tool, {QStringLiteral("--resave"), in, out}, dir.path(), &output), 0)
        << output.toStdString();
    EXPECT_EQ(run(python, {QStringLiteral("check_resave.py"), in, out}, scripts, &output), 0)
        << output.toStdString();
    // The dump is JSON with the archive's key order.
    ASSERT_EQ(run(tool, {out}, dir.path(), &output), 0);
    // fromJson gives a null document on a parse error. Since output includes standard error, a
    // stray warning from the tool would fail this check too.
    EXPECT_FALSE(QJsonDocument::fromJson(output).isNull());
    EXPECT_TRUE(output.startsWith("{\n  \"fileVersion\": \"7"));
    EXPECT_LT(output.indexOf("\"pageData\""), output.indexOf("\"wpCustomizerDataArray\""));
    // The older JSON form is written as a keyed archive.
    const QString resavedOld = dir.filePath(QStringLiteral("old-resaved.zund"));
    ASSERT_EQ(run(tool,
                  {QStringLiteral("--resave"), dir.filePath(QStringLiteral("oldform.zund")), resavedOld},
                  dir.path(), &output),
              0)
        << output.toStdString();
    // readProjectData refuses the older form, so success here shows that the file really was
    // converted.
    ASSERT_TRUE(readProjectData(resavedOld).has_value());
    // A file that does not decode: exit 1 and a one-line message.
    QFile junk(dir.filePath(QStringLiteral("junk.zund")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("bplist00 damaged");
    junk.close();
    EXPECT_EQ(run(tool, {junk.fileName()}, dir.path(), &output), 1);
    // Both output streams are counted together, so any further line on either of them fails the
    // test.
    EXPECT_EQ(output.count('\n'), 1);
}

} // namespace
} // namespace zunds
