// The run's exchanges with the canvas, against a canvas the test answers,
// and one that stays silent.
#include "exportfixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QMap>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A canvas that records what it is sent and keeps what it is asked, for the
// test to answer.
struct FakeCanvas
{
    QStringList sent;
    QStringList asked;
    QList<std::function<void(const QVariant &)>> answers;

    ExportRun::ScriptSender sender()
    {
        return [this](const QString &script) { sent << script; };
    }
    ExportRun::ScriptAsker asker()
    {
        return [this](const QString &script, std::function<void(const QVariant &)> answer) {
            asked << script;
            answers << std::move(answer);
        };
    }
    void answerLast(const QVariant &value) { answers.last()(value); }
};

QVariantList textList(const QStringList &list)
{
    QVariantList out;
    for (const QString &entry : list)
        out << entry;
    return out;
}

// The page's answer to the export data script: the parts, the pages' part
// holding their number.
QVariant exportAnswer(const ExportData &d, const QString &forms = {})
{
    const QVariantList parts{d.topMarkup, double(d.pageMarkup.size()), d.bottomMarkup, d.siteCSS, d.trailingCSS,
                             textList(d.validPageIDs), textList(d.images), QVariantList(), QVariantList(),
                             QVariantList(), QVariantList(), 0.0, textList(d.sitemapAssets), QVariantList()};
    return QVariantMap{{"forms", forms}, {"parts", parts}};
}

const char kNoFeatures[] = "0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/"
                           "0/**EXPORT**/1/**EXPORT**/0/**EXPORT**/";

bool waitUntilCount(QSignalSpy &spy, qsizetype count, int ms)
{
    QElapsedTimer t;
    t.start();
    while (spy.size() < count && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return spy.size() >= count;
}

bool waitFor(QSignalSpy &spy, int ms)
{
    return waitUntilCount(spy, 1, ms);
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST(ExportRun, scriptsInOrderPagesInBatchesThenTheSiteOnAWorker)
{
    ExportFixture fixture;
    FakeCanvas canvas;
    ExportRun run(canvas.sender(), canvas.asker());
    QSignalSpy done(&run, &ExportRun::finished);
    QString error;
    ASSERT_TRUE(run.start(fixture.request("site", ExportSettings()), &error)) << error.toStdString();
    ASSERT_EQ(canvas.sent.size(), 2);
    EXPECT_EQ(canvas.sent[0], "$('#doc-root').removeClass('wireframe-mode outline-mode');");
    EXPECT_TRUE(canvas.sent[1].startsWith("window.webkit.messageHandlers.beginExport.postMessage("));
    QString again;
    EXPECT_FALSE(run.start(fixture.request("other", ExportSettings()), &again));
    EXPECT_EQ(again, "An export is already running.");

    run.processExportBegin(kNoFeatures);
    ASSERT_EQ(canvas.sent.size(), 4);
    EXPECT_TRUE(canvas.sent[3].startsWith("SCDFE('1','','', 1)") || canvas.sent[3].startsWith("SCDFE(\"1\",\"\",\"\", 1)"))
        << canvas.sent[3].toStdString();
    ASSERT_EQ(canvas.asked.size(), 1);
    EXPECT_TRUE(canvas.asked[0].startsWith("exportSiteData('',[getSectionCleanHTML('#pc-nav',")) << canvas.asked[0].toStdString();
    canvas.answerLast(exportAnswer(fixture.data));

    // The pages come a batch per answer, until all are in.
    const QStringList pages = fixture.data.pageMarkup;
    ASSERT_GE(pages.size(), 3);
    ASSERT_EQ(canvas.asked.size(), 2);
    EXPECT_EQ(canvas.asked[1], exportPageBatchScript());
    canvas.answerLast(textList(pages.mid(0, 2)));
    ASSERT_EQ(canvas.asked.size(), 3);
    EXPECT_FALSE(canvas.sent.last().startsWith("RDAE("));
    canvas.answerLast(textList(pages.mid(2)));
    EXPECT_EQ(canvas.asked.size(), 3);
    EXPECT_TRUE(canvas.sent.last().startsWith("RDAE(")) << "the canvas is reset as soon as its data is in";
    ASSERT_TRUE(waitFor(done, 60000));
    EXPECT_TRUE(done.first().at(0).toBool());
    EXPECT_TRUE(QFileInfo::exists(fixture.path("site/about-us/index.html")));
    EXPECT_FALSE(run.running());
}

// Pages larger than the writer's share of held markup: each batch holds one
// page, and the writer, which writes the rest of the site first, always gets
// the pages it waits for; the page's word on jQuery decides the site's.
TEST(ExportRun, largePagesFollowTheWriterBatchByBatch)
{
    ExportFixture fixture;
    for (qsizetype i = 0; i < fixture.data.pageMarkup.size(); ++i)
        if (!fixture.data.pageMarkup[i].isEmpty())
            fixture.data.pageMarkup[i] = QStringLiteral("<section><p>page %1 ").arg(i) + QString(600000, QLatin1Char('w'))
                                       + QStringLiteral("</p></section>");
    FakeCanvas canvas;
    ExportRun run(canvas.sender(), canvas.asker());
    QSignalSpy done(&run, &ExportRun::finished);
    QString error;
    ASSERT_TRUE(run.start(fixture.request("site", ExportSettings()), &error)) << error.toStdString();
    run.processExportBegin(kNoFeatures);
    QVariant answer = exportAnswer(fixture.data);
    QVariantMap withJquery = answer.toMap();
    withJquery.insert(QStringLiteral("jquery"), true);
    canvas.answerLast(withJquery);
    const QStringList pages = fixture.data.pageMarkup;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const qsizetype asked = 2 + i;
        ASSERT_TRUE(waitUntil([&] { return canvas.asked.size() >= asked || !done.isEmpty(); }, 60000))
            << "batch " << i << " was never asked for";
        ASSERT_TRUE(done.isEmpty());
        ASSERT_EQ(canvas.asked.size(), asked);
        EXPECT_EQ(canvas.asked.last(), exportPageBatchScript());
        canvas.answerLast(textList({pages.at(i)}));
    }
    EXPECT_TRUE(canvas.sent.last().startsWith("RDAE("));
    ASSERT_TRUE(waitFor(done, 60000));
    ASSERT_TRUE(done.first().at(0).toBool()) << exportProblemLines(done.first().at(1).value<ExportReport>().errors)
                                                       .join('\n')
                                                       .toStdString();
    EXPECT_EQ(canvas.asked.size(), 1 + pages.size());
    EXPECT_TRUE(readExportedText(fixture.path("site/about-us/index.html")).contains("page 1 www"));
    EXPECT_TRUE(readExportedText(fixture.path("site/private/index.html")).contains("page 5 www"));
    EXPECT_TRUE(QFileInfo::exists(fixture.path("site/js/jquery.min.js")));
    EXPECT_TRUE(readExportedText(fixture.path("site/index.html")).contains("js/jquery.min.js"));
}

TEST(ExportRun, silentCanvasOrBadAnswerFailsWithAClearMessage)
{
    ExportFixture fixture;
    FakeCanvas canvas;
    ExportRun run(canvas.sender(), canvas.asker());
    run.setAnswerTimeout(50);
    QSignalSpy done(&run, &ExportRun::finished);
    QString error;
    ASSERT_TRUE(run.start(fixture.request("site", ExportSettings()), &error));
    ASSERT_TRUE(waitFor(done, 5000));
    EXPECT_FALSE(done.first().at(0).toBool());
    const auto report = done.first().at(1).value<ExportReport>();
    ASSERT_EQ(report.errors.size(), 1);
    EXPECT_TRUE(report.errors.first().reason.startsWith("The canvas did not answer"));
    EXPECT_FALSE(QFileInfo::exists(fixture.path("site")));

    // Broken answers: the export data, a batch without pages, more pages
    // than the page said. Each resets the canvas at once and fails (once
    // the writer, already at work on the rest of the site, has stopped).
    run.setAnswerTimeout(60000);
    const QList<std::function<void()>> broken = {
        [&] { canvas.answerLast(QStringLiteral("only/**EXPORTDATA**/three/**EXPORTDATA**/parts")); },
        [&] {
            canvas.answerLast(exportAnswer(fixture.data));
            canvas.answerLast(QVariantList());
        },
        [&] {
            canvas.answerLast(exportAnswer(fixture.data));
            canvas.answerLast(textList(fixture.data.pageMarkup + fixture.data.pageMarkup));
        },
    };
    for (const auto &answer : broken) {
        const qsizetype before = done.size();
        ASSERT_TRUE(run.start(fixture.request("site", ExportSettings()), &error));
        run.processExportBegin("");
        answer();
        EXPECT_TRUE(canvas.sent.last().startsWith("RDAE("));
        ASSERT_TRUE(waitUntilCount(done, before + 1, 60000));
        EXPECT_FALSE(done.last().at(0).toBool());
        EXPECT_EQ(done.last().at(1).value<ExportReport>().errors.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(fixture.path("site")));
    }

    // An answer of a run that already ended is not the next run's.
    ASSERT_TRUE(run.start(fixture.request("site", ExportSettings()), &error));
    run.processExportBegin("");
    const auto late = canvas.answers.at(canvas.answers.size() - 2);
    const qsizetype asks = canvas.asked.size();
    late(exportAnswer(fixture.data));
    EXPECT_EQ(canvas.asked.size(), asks);
    EXPECT_EQ(run.state(), ExportRun::State::WaitingForData);

    // A folder with someone's own files is not replaced.
    ExportRun idle(canvas.sender(), canvas.asker());
    QDir().mkpath(fixture.path("mine"));
    QFile own(fixture.path("mine/letter.txt"));
    own.open(QIODevice::WriteOnly);
    own.write("x");
    own.close();
    EXPECT_FALSE(idle.start(fixture.request("mine", ExportSettings()), &error));
    EXPECT_TRUE(error.contains("did not export")) << error.toStdString();
}

TEST(ExportRun, formDataComesWithTheExportData)
{
    ExportFixture fixture;
    FakeCanvas canvas;
    ExportRun run(canvas.sender(), canvas.asker());
    QSignalSpy done(&run, &ExportRun::finished);
    QString error;
    ASSERT_TRUE(run.start(fixture.request("site", ExportSettings()), &error)) << error.toStdString();
    // Forms used (the first value): the forms are named before any page is cleaned.
    run.processExportBegin("1/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/"
                           "0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/");
    ASSERT_EQ(canvas.asked.size(), 1);
    EXPECT_TRUE(canvas.asked[0].startsWith("exportSiteData(CUFDA(\"1\"),[") || canvas.asked[0].startsWith("exportSiteData(CUFDA('1'),["))
        << canvas.asked[0].toStdString();
    canvas.answerLast(exportAnswer(fixture.data, "{\"name\":\"contact\",\"sendto\":\"owner@example.org\"}/**EXPORT*FORM**/"
                                                 "{\"type\":\"text\",\"id\":\"name\",\"required\":true}"));
    canvas.answerLast(textList(fixture.data.pageMarkup));
    ASSERT_TRUE(waitFor(done, 60000));
    EXPECT_TRUE(done.first().at(0).toBool());
    EXPECT_TRUE(QFileInfo::exists(fixture.path("site/includes/contact.php")));
}

// A WordPress run asks for the loops' parts after the export data: a canvas
// that never answers ends the run with the clear message, the canvas reset,
// and the earlier export where it was.
TEST(ExportRun, aSilentCanvasWhileTheThemesPartsAreAskedForFailsAndKeepsTheOldExport)
{
    ExportFixture fixture;
    FakeCanvas canvas;
    ExportRun run(canvas.sender(), canvas.asker());
    QSignalSpy done(&run, &ExportRun::finished);
    QString error;
    bool written = false;
    fixture.exportTo("site", ExportSettings(), &written);
    ASSERT_TRUE(written);
    QFile marker(fixture.path("site/keep-me.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    ExportRequest request = fixture.request("site", ExportSettings());
    request.snapshot.exportType = QStringLiteral("wordpress");
    run.setAnswerTimeout(50);
    ASSERT_TRUE(run.start(request, &error));
    run.processExportBegin(kNoFeatures);
    QVariantMap answer = exportAnswer(fixture.data).toMap();
    QVariantList parts = answer.value("parts").toList();
    parts << QString(); // the widget areas
    answer.insert("parts", parts);
    canvas.answerLast(answer);
    EXPECT_EQ(canvas.asked.last(), QStringLiteral("exportContentParts(\"wordpress\")"));
    EXPECT_EQ(run.state(), ExportRun::State::WaitingForParts);
    ASSERT_TRUE(waitFor(done, 5000));
    EXPECT_FALSE(done.last().at(0).toBool());
    EXPECT_TRUE(done.last().at(1).value<ExportReport>().errors.first().reason.startsWith("The canvas did not answer"));
    EXPECT_TRUE(canvas.sent.last().startsWith("RDAE("));
    EXPECT_TRUE(QFileInfo::exists(fixture.path("site/keep-me.txt")));
    // The parts' answer of the ended run is not taken.
    canvas.answerLast(QVariantMap{{"parts", QVariantList()}});
    EXPECT_EQ(run.state(), ExportRun::State::Idle);
}

namespace {

// Every file below `root` and its bytes.
QMap<QString, QByteArray> siteFiles(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(file.fileName().mid(root.size() + 1), file.readAll());
    }
    return files;
}

// Runs an export whose page streams its pages: the export data without the
// used files, the pages in batches of two, then the tail with the files.
// Answers whether the run succeeded; the report's errors in `errors`.
bool runStreamed(ExportFixture &fixture, const QString &folder, bool tailSaysJquery, QStringList *errors)
{
    FakeCanvas canvas;
    ExportRun run(canvas.sender(), canvas.asker());
    QSignalSpy done(&run, &ExportRun::finished);
    QString error;
    if (!run.start(fixture.request(folder, ExportSettings()), &error))
        return false;
    run.processExportBegin(kNoFeatures);
    EXPECT_TRUE(canvas.asked.last().contains("exportPagesLater(")) << canvas.asked.last().toStdString();
    ExportData head = fixture.data;
    head.images.clear();
    head.sitemapAssets.clear();
    QVariantMap answer = exportAnswer(head).toMap();
    answer.insert(QStringLiteral("streamed"), true);
    canvas.answerLast(answer);
    const QStringList pages = fixture.data.pageMarkup;
    for (qsizetype from = 0; from < pages.size(); from += 2) {
        EXPECT_EQ(canvas.asked.last(), exportPageBatchScript());
        canvas.answerLast(textList(pages.mid(from, 2)));
    }
    EXPECT_EQ(canvas.asked.last(), exportPagesTailScript());
    EXPECT_FALSE(canvas.sent.last().startsWith("RDAE(")) << "the canvas keeps its lists until the tail is in";
    canvas.answerLast(QVariantMap{{"jquery", tailSaysJquery},
                                  {"images", textList(fixture.data.images)},
                                  {"videos", QVariantList()},
                                  {"downloads", QVariantList()},
                                  {"audio", QVariantList()},
                                  {"sitemap", textList(fixture.data.sitemapAssets)}});
    EXPECT_TRUE(canvas.sent.last().startsWith("RDAE("));
    if (!waitFor(done, 60000))
        return false;
    *errors = exportProblemLines(done.first().at(1).value<ExportReport>().errors);
    return done.first().at(0).toBool();
}

} // namespace

// Pages cleaned while the first are written, their used files after the
// last: the same site as when everything comes first, file for file; a tail
// that says a page calls jQuery after all (the page promised none) fails
// the run rather than leave jQuery out.
TEST(ExportRun, aStreamedSiteIsTheSiteOfTheWholeAnswer)
{
    ExportFixture fixture;
    {
        FakeCanvas canvas;
        ExportRun run(canvas.sender(), canvas.asker());
        QSignalSpy done(&run, &ExportRun::finished);
        QString error;
        ASSERT_TRUE(run.start(fixture.request("whole", ExportSettings()), &error));
        run.processExportBegin(kNoFeatures);
        canvas.answerLast(exportAnswer(fixture.data));
        canvas.answerLast(textList(fixture.data.pageMarkup));
        ASSERT_TRUE(waitFor(done, 60000));
        ASSERT_TRUE(done.first().at(0).toBool());
    }
    QStringList errors;
    ASSERT_TRUE(runStreamed(fixture, "streamed", false, &errors)) << errors.join('\n').toStdString();
    const QMap<QString, QByteArray> whole = siteFiles(fixture.path("whole"));
    const QMap<QString, QByteArray> streamed = siteFiles(fixture.path("streamed"));
    ASSERT_TRUE(whole.contains("img/c.png")) << whole.keys().join(' ').toStdString();
    EXPECT_EQ(whole.keys(), streamed.keys());
    for (auto it = whole.cbegin(); it != whole.cend(); ++it)
        EXPECT_TRUE(streamed.value(it.key()) == it.value()) << it.key().toStdString();

    EXPECT_FALSE(runStreamed(fixture, "promised", true, &errors));
    EXPECT_TRUE(errors.join('\n').endsWith("The canvas's pages changed while they were exported; export again."))
        << errors.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(fixture.path("promised")));
}
