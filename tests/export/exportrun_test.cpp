// The run's exchanges with the canvas, against a canvas that answers from a
// script, and one that stays silent.
#include "exportfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QString exportDataBody(const ExportData &d)
{
    const QJsonArray parts{d.topMarkup, QJsonArray::fromStringList(d.pageMarkup), d.bottomMarkup, d.siteCSS,
                           d.trailingCSS, QJsonArray::fromStringList(d.validPageIDs), QJsonArray::fromStringList(d.images),
                           QJsonArray(), QJsonArray(), QJsonArray(), QJsonArray(), 0,
                           QJsonArray::fromStringList(d.sitemapAssets), QJsonArray()};
    return QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact));
}

bool waitFor(QSignalSpy &spy, int ms)
{
    QElapsedTimer t;
    t.start();
    while (spy.isEmpty() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !spy.isEmpty();
}

} // namespace

TEST(ExportRun, scriptsInOrderThenTheSiteOnAWorker)
{
    ExportFixture fixture;
    QStringList sent;
    ExportRun run([&](const QString &script) { sent << script; });
    QSignalSpy done(&run, &ExportRun::finished);
    QString error;
    ASSERT_TRUE(run.start(fixture.request("site", ExportSettings()), &error)) << error.toStdString();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], "$('#doc-root').removeClass('wireframe-mode outline-mode');");
    EXPECT_TRUE(sent[1].startsWith("window.webkit.messageHandlers.beginExport.postMessage("));
    QString again;
    EXPECT_FALSE(run.start(fixture.request("other", ExportSettings()), &again));
    EXPECT_EQ(again, "An export is already running.");

    run.generateExport("early answers are ignored");
    run.processExportBegin("0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/"
                           "0/**EXPORT**/1/**EXPORT**/0/**EXPORT**/");
    ASSERT_EQ(sent.size(), 5);
    EXPECT_TRUE(sent[3].startsWith("SCDFE('1','','', 1)") || sent[3].startsWith("SCDFE(\"1\",\"\",\"\", 1)"))
        << sent[3].toStdString();
    EXPECT_TRUE(sent[4].startsWith("window.webkit.messageHandlers.exportSite.postMessage(JSON.stringify([getSectionCleanHTML('#pc-nav',"));
    run.generateExport(exportDataBody(fixture.data));
    EXPECT_TRUE(sent.last().startsWith("RDAE(")) << "the canvas is reset as soon as its data is in";
    ASSERT_TRUE(waitFor(done, 60000));
    EXPECT_TRUE(done.first().at(0).toBool());
    EXPECT_TRUE(QFileInfo::exists(fixture.path("site/about-us/index.html")));
    EXPECT_FALSE(run.running());
}

TEST(ExportRun, silentCanvasOrBadAnswerFailsWithAClearMessage)
{
    ExportFixture fixture;
    ExportRun run([](const QString &) {});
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

    // A broken export-data answer.
    run.setAnswerTimeout(60000);
    ASSERT_TRUE(run.start(fixture.request("site", ExportSettings()), &error));
    run.processExportBegin("");
    run.generateExport("only/**EXPORTDATA**/three/**EXPORTDATA**/parts");
    ASSERT_EQ(done.size(), 2);
    EXPECT_FALSE(done.last().at(0).toBool());
    EXPECT_FALSE(QFileInfo::exists(fixture.path("site")));

    // A folder with someone's own files is not replaced.
    QDir().mkpath(fixture.path("mine"));
    QFile own(fixture.path("mine/letter.txt"));
    own.open(QIODevice::WriteOnly);
    own.write("x");
    own.close();
    EXPECT_FALSE(run.start(fixture.request("mine", ExportSettings()), &error));
    EXPECT_TRUE(error.contains("did not export")) << error.toStdString();
}

TEST(ExportRun, formDataIsAskedForBeforeTheExportData)
{
    ExportFixture fixture;
    QStringList sent;
    ExportRun run([&](const QString &script) { sent << script; });
    QSignalSpy done(&run, &ExportRun::finished);
    QString error;
    ASSERT_TRUE(run.start(fixture.request("site", ExportSettings()), &error)) << error.toStdString();
    run.createFormServerFiles("{\"name\":\"early\",\"sendto\":\"a@b.c\"}/**EXPORT*FORM**/");
    // Forms used (the first value).
    run.processExportBegin("1/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/"
                           "0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/");
    ASSERT_GE(sent.size(), 2);
    EXPECT_TRUE(sent[sent.size() - 2] == "CUFDA(\"1\");" || sent[sent.size() - 2] == "CUFDA('1');")
        << sent[sent.size() - 2].toStdString();
    EXPECT_TRUE(sent.last().startsWith("window.webkit.messageHandlers.exportSite.postMessage("));
    run.createFormServerFiles("{\"name\":\"contact\",\"sendto\":\"owner@example.org\"}/**EXPORT*FORM**/"
                              "{\"type\":\"text\",\"id\":\"name\",\"required\":true}");
    run.generateExport(exportDataBody(fixture.data));
    ASSERT_TRUE(waitFor(done, 60000));
    EXPECT_TRUE(done.first().at(0).toBool());
    EXPECT_TRUE(QFileInfo::exists(fixture.path("site/includes/contact.php")));
    EXPECT_FALSE(QFileInfo::exists(fixture.path("site/includes/early.php"))) << "form data outside a run is ignored";
}
