// "Write Image Dimensions": a project with images of every kind the choice
// meets (one with no style of its own, one a class stretches to the width,
// one Bootstrap lets shrink with its height following, one the user sized,
// one a missing file, one in a frame of padding and border, one sized by
// the additional CSS or the page's head code alone, one that grows under
// the pointer, one in a flex row, one sized by an attached style sheet, one
// by the body's end code, one by a rule naming the site's own tree, one on
// a second page; the canvas shows the second page, not the first),
// exported through
// File ▸ Export with the choice (Project Settings ▸ Options) on, twice, and
// off. The sites are served and opened in the engine at a wide and a narrow
// window: every image shows at the same size with and without the
// attributes, and they are written exactly where they say what is shown.
#include "exportwindow.h"

#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/wireexport.h"
#include "app/ui/wiresite.h"
#include "site/settings/ui/siteoptions.h"
#include "support/siteserver.h"
#include "support/testenvironment.h"
#include "support/webpagescript.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

void writeSizedImage(const QString &path, int width, int height)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    ASSERT_TRUE(image.save(path, "PNG"));
}

struct SupportFolder
{
    QByteArray saved = qgetenv("ZUNDS_SUPPORT_DIR");
    explicit SupportFolder(const QString &path) { qputenv("ZUNDS_SUPPORT_DIR", path.toUtf8()); }
    ~SupportFolder() { qputenv("ZUNDS_SUPPORT_DIR", saved); }
};

// Every image of the shown page by its alt text: the width and height
// attributes ("" when absent) and the shown box, once all have loaded.
QJsonObject shownImages(QWebEnginePage &page)
{
    const QString script = QStringLiteral(R"js(
        (function(){
            var all = Array.from(document.images);
            if (!all.every(function(i){ return i.complete; })) return '';
            var out = {};
            all.forEach(function(i){
                var r = i.getBoundingClientRect();
                out[i.alt] = { width: i.getAttribute('width') || '', height: i.getAttribute('height') || '',
                               box: Math.round(r.width * 10) / 10 + 'x' + Math.round(r.height * 10) / 10 };
            });
            return JSON.stringify(out);
        })())js");
    QString answer;
    waitUntil(
        [&] {
            answer = runInPage(page, script).toString();
            return !answer.isEmpty();
        },
        20000);
    return QJsonDocument::fromJson(answer.toUtf8()).object();
}

} // namespace

TEST(ImageSizes, writtenOnlyWhereTheyKeepEveryImagesLook)
{
    QTemporaryDir base;
    const QString support = base.filePath(QStringLiteral("support"));
    SupportFolder supportDir(support);
    const QString files = support + QStringLiteral("/pastedAssetStorage/Sizes01/");
    for (const char *name : {"plain.png", "wide.png", "fluid.png", "sized.png", "framed.png", "extra.png",
                             "grow.png", "headed.png", "away.png", "flexed.png", "attached.png", "ended.png",
                             "treed.png"})
        writeSizedImage(files + name, 120, 60);

    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ProjectState &state = *w.pages().state();
    const QString home = state.homePageID;
    const QString about = w.addPage(QStringLiteral("About"));
    ASSERT_FALSE(about.isEmpty());
    // The site's body holds the sections; the canvas nests them in its own.
    state.docAdditionalCSSCode = QStringLiteral(".extra{width:50%} body > section > .treed{width:50%}");
    state.docEndExtraCodeGlobal = QStringLiteral("<style>.ended{max-width:40px}</style>");
    state.projectAttachmentArray = archive::Value::array(std::vector<archive::Value>{archive::Value::dictionary(
        {{QStringLiteral("Name"), archive::Value::string(QStringLiteral("custom.css"))},
         {QStringLiteral("Data"), archive::Value::string(QStringLiteral(".attached{width:100%}"))}})});
    w.pages().setPageField(home, QStringLiteral("headerExtraCode"), QStringLiteral("<style>.headed{max-width:50px}</style>"));
    evaluateNow(
        w.canvas(),
        QStringLiteral(
            "setStyleZoneText('custom-classes', '.wide{width:100%} .grow:hover{width:200px}'); true"));
    const auto img = [&](const QString &file, const QString &alt, const QString &more = {}) {
        return QStringLiteral("<img src=\"%1\" alt=\"%2\"%3>").arg(files + file, alt, more);
    };
    w.append(home, "<section class=\"container\">" + img("plain.png", "plain") +
                       img("wide.png", "wide", " class=\"wide\"") + "<div style=\"width:80px\">" +
                       img("fluid.png", "fluid", " class=\"img-fluid\"") + "</div>" +
                       img("sized.png", "sized", " width=\"30\" height=\"90\"") + img("gone.png", "missing") +
                       img("framed.png", "framed", " class=\"img-thumbnail\"") +
                       img("extra.png", "extra", " class=\"extra\"") +
                       img("grow.png", "grow", " class=\"grow\"") + img("headed.png", "headed", " class=\"headed\"") +
                       img("attached.png", "attached", " class=\"attached\"") +
                       img("ended.png", "ended", " class=\"ended\"") + img("treed.png", "treed", " class=\"treed\"") +
                       "<div class=\"d-flex\">" + img("flexed.png", "flexed") +
                       "<div style=\"height:200px;width:10px\"></div></div></section>");
    w.append(about, "<section class=\"container\">" + img("away.png", "away") + "</section>");
    // The canvas has loaded what it can show.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(w.canvas(), "Array.from(document.querySelectorAll('#doc-root "
                                       "img')).every(function(i){return i.complete;})")
            .toBool();
    }));

    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    exporter->setSheetRunner([](ExportSettings settings) {
        settings.lazyLoad = false;
        // Each image the direct child of its box, as the canvas has it.
        settings.generateWebP = false;
        return std::optional<ExportSettings>(settings);
    });
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    // Project Settings ▸ Options ▸ "Write Image Dimensions", clicked to `on`.
    const auto writeSizes = [&](bool on) {
        MainMenu *menu = MainMenu::current();
        if (!menu)
            return false;
        menu->validateMenuItems();
        QAction *open = menu->actionForCommand(QString::fromLatin1(menucommand::openProjectSettings));
        if (!open)
            return false;
        open->trigger();
        siteOptions *settings = siteWindows(w.window)->siteOptionsController();
        if (!settings || !waitUntil([&] { return settings->isVisible(); }))
            return false;
        settings->setOptionTab(siteOptions::Options);
        auto *box = settings->findChild<QCheckBox *>(QStringLiteral("automateImgDimensionsCheck"));
        if (!box || !waitUntil([&] { return box->isVisible(); }))
            return false;
        // On the box itself (the row is wider than the box and its title).
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        settings->accept();
        return state.automateImgDimensions == on;
    };
    const auto exportInto = [&](const QString &folder, bool sizes) {
        if (!writeSizes(sizes))
            return false;
        exporter->setLocationChooser([folder](const QString &) { return std::optional<QString>(folder); });
        const qsizetype before = finished.size();
        exporter->exportProject();
        return waitUntil([&] { return finished.size() > before; }, 60000) && finished.last().at(0).toBool();
    };
    const QString on = base.filePath(QStringLiteral("on/site")),
                  again = base.filePath(QStringLiteral("again/site")),
                  off = base.filePath(QStringLiteral("off/site"));
    for (const QString &folder : {on, again, off})
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    ASSERT_TRUE(exportInto(on, true));
    ASSERT_TRUE(exportInto(again, true));
    ASSERT_TRUE(exportInto(off, false));

    // The same project gives the same site, byte for byte.
    for (QDirIterator it(on, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        QFile a(file), b(again + "/" + QDir(on).relativeFilePath(file));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << file.toStdString();
    }

    SiteServer onServer(on), offServer(off);
    ConsolePage page;
    QWebEngineView view;
    view.setPage(&page);
    view.show();
    const auto open = [&](const QString &address) {
        bool loaded = false;
        auto c = QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        page.load(QUrl(address));
        const bool ok = waitUntil([&] { return loaded; }, 30000);
        QObject::disconnect(c);
        return ok;
    };
    // Sizes written: natural ones, where they say what is shown.
    const QHash<QString, QString> written = {{"plain", "120x60"}, {"wide", "x"},      {"fluid", "120x60"},
                                             {"sized", "30x90"},  {"missing", "x"},   {"framed", "x"},
                                             {"extra", "x"},      {"away", "120x60"}, {"grow", "x"},
                                             {"headed", "x"},      {"flexed", "x"},      {"attached", "x"},
                                             {"ended", "x"},       {"treed", "x"}};
    for (const int width : {1100, 360}) {
        view.resize(width, 800);
        for (const QString &path : {QStringLiteral(""), QStringLiteral("about/")}) {
            SCOPED_TRACE(QStringLiteral("%1 wide, /%2").arg(width).arg(path).toStdString());
            ASSERT_TRUE(open(onServer.address(path)));
            ASSERT_TRUE(waitUntil([&] { return runInPage(page, "window.innerWidth").toInt() == width; }));
            const QJsonObject withSizes = shownImages(page);
            ASSERT_TRUE(open(offServer.address(path)));
            const QJsonObject without = shownImages(page);
            ASSERT_FALSE(withSizes.isEmpty());
            ASSERT_EQ(withSizes.keys(), without.keys());
            for (const QString &alt : withSizes.keys()) {
                const QJsonObject a = withSizes.value(alt).toObject(), b = without.value(alt).toObject();
                EXPECT_EQ(a.value("box").toString(), b.value("box").toString()) << alt.toStdString();
                EXPECT_EQ(a.value("width").toString() + "x" + a.value("height").toString(),
                          written.value(alt))
                    << alt.toStdString();
                // The site's rules and layout do size these (the case is real).
                if (QStringList{"flexed", "attached", "ended", "treed"}.contains(alt))
                    EXPECT_NE(b.value("box").toString(), "120x60") << alt.toStdString();
                const QString unset = alt == "sized" ? "30x90" : "x";
                EXPECT_EQ(b.value("width").toString() + "x" + b.value("height").toString(), unset)
                    << alt.toStdString();
            }
        }
    }
    view.setPage(nullptr);
}
