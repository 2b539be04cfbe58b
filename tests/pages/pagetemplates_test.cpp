/*
 * Checks how page and site templates are written, listed, read back, merged into a project and
 * removed. A page template starts as fourteen text parts from the canvas, is written to a folder
 * with data.zundpt, assets and attachments, and comes back as a request for a new page. The saver
 * test drives the same path through host callbacks, playing both user and canvas, so its calls
 * must keep the order create, sheet, answer, data. Tests work in temporary folders, and many pair
 * a good input with one that must be refused without leaving files behind.
 */
#include "classes/classcsstext.h"
#include "model/archive/keyedarchive.h"
#include "pages/pagetemplates.h"
#include "pages/pagetemplatesaver.h"
#include "platform/preferences.h"
#include "sections/sectionfile.h"
#include "sections/sectionstring.h"
#include "support/testenvironment.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using namespace zunds;

namespace {

// Joins parts with the separator that the writer splits on. Fourteen empty strings give thirteen
// separators, which still count as fourteen parts, so an empty page can be written this way.
QString joinTemplate(const QStringList &parts)
{
    return parts.join(QStringLiteral("/**TEMPLATE**/"));
}

// A page as the canvas hands it over: markup with a quote, an apostrophe and
// a line break, two classes, one swatch, one image, plus an asset path that
// is no project asset.
QString sampleTemplateString(const QString &image, const QString &stray)
{
    // The parts are read by position: navigation first, body second, class rules fourth. Adding or
    // dropping an entry shifts the ones after it. The image list is comma separated with spaces as
    // %20, while the project registers the same path with a plain space, so the writer has to
    // decode it before comparing.
    return joinTemplate({"<nav>Top</nav>",
                         "<div class=\"zund hero bgc-2\">\n<h1>It's \"here\"</h1><img src=\"<templateAssetPath>a b.png\"></div>",
                         "",
                         ".hero{color:var(--swatch-var-2);}\n.card{padding:4px;}",
                         ".hero{color:red;}",
                         "",
                         "",
                         "#z1{background:url(\"<templateAssetPath>a b.png\");}",
                         QString(image).replace(" ", "%20") + "," + stray,
                         "2",
                         "#00FF00",
                         "rgba(0,255,0,1.00)",
                         "'Lato', Open Sans",
                         ""});
}

// Returns the keys in the order they are stored. Comparing the list with pageTemplateFileKeys
// therefore checks the order as well as the names.
QStringList storedKeys(const archive::Value &file)
{
    QStringList keys;
    for (const auto &entry : file.deref().entries())
        keys << entry.first;
    return keys;
}

swatchObjectPtr projectSwatchRecord(const QString &id, const QString &rgba, const QString &name = {})
{
    swatchObjectPtr s = swatchObject::create();
    s->setSwatchID(id);
    // The hex value is the same for all records and does not agree with the rgba value, so a
    // colour match in the merge test can come only from the rgba text.
    s->setHexValue("#000000");
    s->setRgbaValue(rgba);
    s->setSwatchName(name);
    return s;
}

} // namespace

// Follows one template from the project that writes it to the project that uses it: the folder is
// created, the data written, the raw file checked, and then the page request built from it.
TEST(PageTemplateFile, WrittenInOneProjectUsedInAnother)
{
    QTemporaryDir project, support;
    const QString image = project.path() + "/img/a b.png";
    const QString attachment = project.path() + "/files/notes.txt";
    const QString stray = project.path() + "/secret.png";
    test::writeFile(image, "PNG");
    test::writeFile(attachment, "notes");
    test::writeFile(stray, "not an asset");

    PageTemplateWriteInput input;
    input.name = "Landing Page";
    input.keywords = "hero";
    input.thumbTIFF = "TIFF";
    input.attachmentPaths = {attachment};
    // The canvas string carries only the swatch's id, hex and rgba values. The name "Accent" is
    // looked up here through id "2" and must be in the request at the end.
    input.projectSwatches = {QVariantMap{{"swatchID", "2"}, {"swatchName", "Accent"}}};
    // The page uses Lato and Open Sans, and the project has Lato and Roboto installed. Only Lato
    // is in both lists, so it alone is stored.
    input.installedGoogleFonts = {"Lato", "Roboto"};
    input.framework = "bootstrap5";
    // Only the image is registered. The stray file exists on disk as well, so its absence from the
    // assets folder shows that the list decides, not a missing file.
    input.allowedAssetPaths = {image};

    QString error;
    const QString folder = createPageTemplateFolder(support.path() + "/templates", "Landing Page", &error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    ASSERT_TRUE(writePageTemplate(folder, sampleTemplateString(image, stray), input, &error)) << error.toStdString();

    const std::optional<archive::Value> file = readPageTemplateData(folder + "/data.zundpt", &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(storedKeys(*file), pageTemplateFileKeys());
    EXPECT_EQ(pageTemplateFileKeys().size(), 17);
    EXPECT_EQ(storedText(*file, "attachments"), "notes.txt");
    EXPECT_EQ(storedTextList(*file, "googleFonts"), QStringList{"Lato"});
    // The line break between the two rules is gone after writing; the rules themselves are
    // unchanged.
    EXPECT_EQ(storedText(*file, "classes"), ".hero{color:var(--swatch-var-2);}.card{padding:4px;}");
    // The stored markup keeps the escaped script-literal form.
    EXPECT_TRUE(storedText(*file, "bodyData").contains("It\\'s \\\"here\\\""));
    EXPECT_TRUE(QFileInfo::exists(folder + "/assets/a b.png"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/assets/secret.png")); // only registered assets travel
    EXPECT_TRUE(QFileInfo::exists(folder + "/attachments/notes.txt"));

    // Another project reads it back as plain markup.
    const std::optional<NewPageRequest> request = pageTemplateRequest(folder + "/data.zundpt", true);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->value("Data").toString(),
              "<div class=\"zund hero bgc-2\">\n<h1>It's \"here\"</h1><img src=\"<templateAssetPath>a b.png\"></div>");
    EXPECT_EQ(request->value("navData"), "<nav>Top</nav>");
    // The page had no footer, and the request says so with the word "none" instead of an empty
    // text.
    EXPECT_EQ(request->value("footerData"), "none");
    EXPECT_EQ(request->value("classDataBG"), "#z1{background:url(\"<templateAssetPath>a b.png\");}");
    EXPECT_EQ(request->value("framework"), "bootstrap5");
    // The file names its framework, so the markup needs no migration; the older file further down
    // has none and does.
    EXPECT_FALSE(request->value("migrateHTML").toBool());
    // The path is the template's folder with a closing slash, not the data file itself.
    EXPECT_EQ(request->value("Path"), folder + "/");
    const QVariantList swatches = request->value("classDataSwatches").toList();
    ASSERT_EQ(swatches.size(), 1);
    EXPECT_EQ(swatches.at(0).toMap().value("swatchName"), "Accent");
    const QVariantList attachments = request->value("attachments").toList();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.at(0).toMap().value("Data").toByteArray(), "notes");
}

TEST(PageTemplateFile, PageWithoutSwatchesKeepsOneEmptyRecord)
{
    QTemporaryDir support;
    QString error;
    const QString folder = createPageTemplateFolder(support.path(), "Plain", &error);
    // All fourteen parts are present but empty. That is a valid template, unlike a string with too
    // few parts.
    ASSERT_TRUE(writePageTemplate(folder, joinTemplate(QStringList(14, QString())), {}, &error));
    const std::optional<archive::Value> file = readPageTemplateData(folder + "/data.zundpt");
    ASSERT_TRUE(file);
    const archive::Value swatches = file->value("swatchData").deref();
    // A page without swatches stores one record with four empty fields, not an empty list. Readers
    // must skip it, as mergeTemplateSwatches does below.
    ASSERT_EQ(swatches.size(), 1);
    for (const char *key : {"swatchID", "swatchHex", "swatchRGBA", "swatchName"})
        EXPECT_EQ(storedText(swatches.at(0).deref(), key), "") << key;
    EXPECT_EQ(file->value("googleFonts").deref().size(), 0);
    EXPECT_EQ(file->value("htmlWidgets").deref().size(), 0);
    const std::optional<NewPageRequest> request = pageTemplateRequest(folder + "/data.zundpt", false);
    ASSERT_TRUE(request);
    // A missing body is marked "empty", whereas a missing footer is marked "none"; the two words
    // are not interchangeable.
    EXPECT_EQ(request->value("Data"), "empty");
    EXPECT_TRUE(request->value("attachments").toList().isEmpty());
}

TEST(PageTemplateFile, OlderFileWithoutFrameworkMigrates)
{
    QTemporaryDir support;
    const QString folder = support.path() + "/templates/Old";
    QDir().mkpath(folder + "/attachments");
    ASSERT_TRUE(QFile::copy(test::fixturePath("archive/old-template.zundpt"), folder + "/data.zundpt"));
    test::writeFile(folder + "/attachments/notes.txt", "n");
    // Seen from templates/Old, "../../x" leads to this existing file, so leaving it out is a
    // matter of the name and not of a missing file.
    test::writeFile(support.path() + "/x", "outside");

    const std::optional<NewPageRequest> request = pageTemplateRequest(folder + "/data.zundpt", true);
    ASSERT_TRUE(request);
    // Without a stored framework the reader assumes bootstrap3 and asks for the markup to be
    // migrated.
    EXPECT_EQ(request->value("framework"), "bootstrap3");
    EXPECT_TRUE(request->value("migrateHTML").toBool());
    // The expected text comes from migrateZunds2CSS itself. What is checked is that tablet rules
    // are migrated with 1 and mobile rules with 2, not what the migration produces.
    EXPECT_EQ(request->value("classDataTablet"), migrateZunds2CSS(".old-hero{color:blue;}", 1));
    EXPECT_EQ(request->value("classDataMobile"), migrateZunds2CSS(".old-hero{color:green;}", 2));
    EXPECT_EQ(request->value("classDataMobileSmall"), "");
    EXPECT_EQ(request->value("Data"), "<div class=\"zund old-hero\"><h1 onclick=\"alert(1)\">It's old</h1></div>");
    // "../../x" names no file of the template: only notes.txt is attached.
    const QVariantList attachments = request->value("attachments").toList();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.at(0).toMap().value("Name"), "notes.txt");

    const QList<pageTemplate> library = listPageTemplates(support.path());
    ASSERT_EQ(library.size(), 1);
    // The listed name is the one stored in the file, "Old Landing", and not the folder name "Old".
    EXPECT_EQ(library.at(0).name, "Old Landing");
    EXPECT_FALSE(library.at(0).thumb.isEmpty());
}

TEST(PageTemplateFile, BadInputIsRefusedWithoutSideEffects)
{
    QTemporaryDir support;
    // An unreadable fixture yields empty bytes, which the assertion catches. Otherwise the
    // truncated case would quietly become a second empty case.
    const QByteArray good = [] {
        QFile file(test::fixturePath("archive/old-template.zundpt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(good.isEmpty());
    struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"truncated", good.left(good.size() / 2)},
                 {"not an archive", "<html>not a template</html>"},
                 {"empty", QByteArray()}};
    // Each damaged file must give no request and also set an error text, so that the caller has
    // something to show.
    for (const Case &c : cases) {
        const QString path = support.path() + "/" + c.name + "/data.zundpt";
        test::writeFile(path, c.bytes);
        QString error;
        EXPECT_FALSE(pageTemplateRequest(path, true, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // An incomplete template string writes nothing.
    QString error;
    const QString folder = createPageTemplateFolder(support.path(), "Partial", &error);
    // One separator makes two parts where fourteen are needed. The count is checked before
    // writing, so the folder exists but holds no data file.
    EXPECT_FALSE(writePageTemplate(folder, "a/**TEMPLATE**/b", {}, &error));
    EXPECT_TRUE(error.contains("2 of 14")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/data.zundpt"));
    // The canvas hands its parts over as a list: page text quoting the old
    // separator stays in its part.
    QVariantList list;
    for (int i = 0; i < kTemplateStringParts; ++i)
        list << QString();
    // Body text that contains the separator would be cut in two in the joined string. As a list
    // entry it stays whole, and the class rules in entry 3 keep their place.
    list[1] = QStringLiteral("<p>a/**TEMPLATE**/b</p>");
    list[3] = QStringLiteral(".x{gap:1px;}");
    const std::optional<TemplateStringParts> listed = parseTemplateString(list);
    ASSERT_TRUE(listed.has_value());
    EXPECT_TRUE(listed->bodyData.contains(QStringLiteral("a/**TEMPLATE**/b"))) << listed->bodyData.toStdString();
    EXPECT_EQ(listed->classTexts.value(0), QStringLiteral(".x{gap:1px;}"));
    // The list form is held to the same count: one entry fewer and there is no result.
    list.removeLast();
    EXPECT_FALSE(parseTemplateString(list).has_value());
    // Attachment names are single names inside the template's folder.
    EXPECT_TRUE(createPageAttachmentArray({"../../x", "/etc/passwd", "a/b", ".."}, support.path(), true).isEmpty());
}

TEST(PageTemplateFile, FreeFolderNames)
{
    QTemporaryDir root;
    QString error;
    // The plain name is used while it is free, then -1, -2 and so on. The call creates the folder,
    // which is why the same request gives a new name each time.
    EXPECT_EQ(createPageTemplateFolder(root.path(), "Hero", &error), root.path() + "/Hero");
    EXPECT_EQ(createPageTemplateFolder(root.path(), "Hero", &error), root.path() + "/Hero-1");
    EXPECT_EQ(createPageTemplateFolder(root.path(), "Hero", &error), root.path() + "/Hero-2");
    // Fills the remaining suffixes up to 998. With Hero-1 to Hero-998 taken the call gives up with
    // an error, even though Hero-999 does not exist.
    for (int n = 3; n <= 998; ++n)
        QDir().mkdir(root.path() + "/Hero-" + QString::number(n));
    EXPECT_TRUE(createPageTemplateFolder(root.path(), "Hero", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // A name must be a single, non-empty folder name; anything that could lead to another folder
    // is turned down.
    for (const char *bad : {"../x", "", "a/b", ".."})
        EXPECT_TRUE(createPageTemplateFolder(root.path(), bad, &error).isEmpty()) << bad;
}

TEST(PageTemplateFile, LibraryLists)
{
    QTemporaryDir support;
    // A folder without data.zundpt and a loose file in the library are both passed over, so the
    // list is empty.
    QDir().mkpath(support.path() + "/templates/No Data");
    test::writeFile(support.path() + "/templates/.DS_Store", "x");
    EXPECT_TRUE(listPageTemplates(support.path()).isEmpty());

    // Listing looks at folders and file names and does not need readable content. The folder's
    // ".zex" ending is cut from the shown name, so "Shop.zex" appears as "Shop".
    test::writeFile(support.path() + "/site-templates/Shop.zex/template.zund", "not readable");
    test::writeFile(support.path() + "/site-templates-core/agency/template.zund", "not readable");
    // Without a template.zund inside, the folder is not listed; two entries remain, one from each
    // site folder.
    QDir().mkpath(support.path() + "/site-templates/Empty");
    const QList<pageTemplate> sites = listSiteTemplates(support.path());
    ASSERT_EQ(sites.size(), 2);
    EXPECT_EQ(sites.at(0).name, "Shop");
    EXPECT_EQ(sites.at(0).type, "site");
    EXPECT_EQ(sites.at(1).name, "agency");
    EXPECT_TRUE(sites.at(0).thumb.isEmpty());
}

// Merging changes the project's swatch list and the markup in place and returns the old-to-new id
// map, which remapSwatchVariables then applies to the CSS.
TEST(TemplateSwatchMerge, MatchesAddsAndRemaps)
{
    QList<swatchObjectPtr> project{projectSwatchRecord("-1", "rgba(255,255,255,1.00)"), projectSwatchRecord("1", "rgba(255,0,0,1.00)", "primary"),
                                   projectSwatchRecord("2", "rgba(0,0,255,1.00)")};
    const QVariantList incoming{
        // rgb() form of a project colour: reuses swatch 1.
        QVariantMap{{"swatchID", "7"}, {"swatchHex", "#FF0000"}, {"swatchRGBA", "rgb(255,0,0)"}},
        // A new colour whose id clashes with project swatch 2: gets a new id.
        QVariantMap{{"swatchID", "2"}, {"swatchHex", "#00FF00"}, {"swatchRGBA", "rgba(0,255,0,1.00)"}},
        // Named primary, flag off: matched by colour only, so it is new.
        QVariantMap{{"swatchID", "9"}, {"swatchHex", "#111111"}, {"swatchRGBA", "rgba(17,17,17,1.00)"},
                    {"swatchName", "primary"}},
        // The one empty record of a page without swatches.
        QVariantMap{{"swatchID", ""}, {"swatchHex", ""}, {"swatchRGBA", ""}, {"swatchName", ""}}};
    // The class tc-22 begins like tc-2 but must stay as it is, so ids have to be replaced as whole
    // numbers.
    QString markup = "<div class=\"bgc-7 tc-2 tc-22\"></div>";
    bool added = false;
    const QVariantList map = mergeTemplateSwatches(project, incoming, false, &markup, &added);
    EXPECT_TRUE(added);
    // Three swatches were there and two are added: the clashing green under a new id, and the one
    // with the free id "9", which it keeps.
    ASSERT_EQ(project.size(), 5);
    const QString clashID = project.at(3)->swatchID();
    EXPECT_NE(clashID, "2");
    EXPECT_EQ(project.at(3)->rgbaValue(), "rgba(0,255,0,1.00)");
    EXPECT_EQ(project.at(4)->swatchID(), "9");
    EXPECT_EQ(markup, QString("<div class=\"bgc-1 tc-%1 tc-22\"></div>").arg(clashID));
    // The three filled records each give an entry, and the empty one gives none.
    ASSERT_EQ(map.size(), 3);
    EXPECT_EQ(map.at(0).toMap(), (QVariantMap{{"oldID", "7"}, {"newID", "1"}}));
    // The class texts use the same ids in variable form. Without this second step they would still
    // point at swatch 2, which is a different colour in this project.
    EXPECT_EQ(remapSwatchVariables(".a{color:var(--swatch-var-2);border-color:var(--swatch-var-7);}", map),
              QString(".a{color:var(--swatch-var-%1);border-color:var(--swatch-var-1);}").arg(clashID));

    // With template colours on, a named primary takes the project's primary.
    QString named = "<p class=\"tc-9\"></p>";
    // Project swatch 9 now has the same colour and name as the incoming record, yet the project's
    // first primary, swatch 1, is chosen. The added flag was still true from the first call, so
    // the merge must also reset it.
    mergeTemplateSwatches(project, {incoming.at(2)}, true, &named, &added);
    EXPECT_FALSE(added);
    EXPECT_EQ(named, "<p class=\"tc-1\"></p>");
}

// The host callbacks stand in for the user, the canvas and the file panel. They capture these
// locals by reference, so the locals are declared before the saver and outlive it.
TEST(PageTemplateSaver, OptionsSheetCaptureAndWrite)
{
    QTemporaryDir support;
    QStringList scripts, sounds;
    std::optional<PageTemplateSheetRequest> shown;
    std::function<void(std::optional<PageTemplateOptions>)> answer;
    int changed = 0;
    bool codePage = false;
    PageTemplateSaver::Host host;
    host.executeJS = [&](const QString &s) { scripts << s; };
    host.activePageIsCodePage = [&] { return codePage; };
    host.playSound = [&](const QString &s) { sounds << s; };
    host.projectClassNames = [] { return QStringList{"hero", "hero:hover", "hero::before", "big box", "unused"}; };
    host.activePageID = [] { return QStringLiteral("3"); };
    host.activePageName = [] { return QStringLiteral("About"); };
    // Keeps the sheet's callback instead of calling it, so the test can answer later, as a user
    // would.
    host.openSheet = [&](const PageTemplateSheetRequest &r, auto done) {
        shown = r;
        answer = done;
    };
    host.pageHasContent = [](const QString &, std::function<void(bool)> done) { done(true); };
    host.capturePage = [](std::function<void(const QImage &)> done) {
        QImage image(400, 600, QImage::Format_RGB32);
        image.fill(Qt::blue);
        done(image);
    };
    // An empty path means that the user cancelled the location panel.
    host.chooseExportLocation = [](const QString &) { return QString(); };
    host.supportFolder = [&] { return support.path(); };
    host.templatesChanged = [&] { ++changed; };
    PageTemplateSaver saver(host);

    codePage = true;
    // On a code page the request ends at once with the refusal sound, and no script reaches the
    // canvas.
    saver.createPageTemplate(false);
    EXPECT_EQ(sounds, QStringList{"Funk"});
    EXPECT_TRUE(scripts.isEmpty());
    codePage = false;

    saver.createPageTemplate(false);
    ASSERT_EQ(scripts.size(), 1);
    // Plays the canvas's answer to the first script: the classes found on the page, separated by
    // commas.
    saver.openSaveTemplateSheet("hero,row");
    ASSERT_TRUE(shown);
    // hero::before joins the list because its base class is on the page; hero:hover does not.
    EXPECT_EQ(shown->pageClasses, (QStringList{"hero", "row", "hero::before"}));
    // The rows hold project classes only, so "row" is missing although the page uses it, and
    // "unused" is missing because the page does not. "big box" is offered even though the canvas
    // did not report it.
    EXPECT_EQ(shown->rows, (QStringList{"hero", "hero::before", "big box"}));
    EXPECT_EQ(shown->name, "About Page");
    // Answering the sheet triggers the second script, which asks the canvas for the template data;
    // nothing is written until that data arrives.
    answer(PageTemplateOptions{"About Page", "kw", {"hero"}, true, false});
    ASSERT_EQ(scripts.size(), 2);
    EXPECT_TRUE(scripts.last().startsWith("window.webkit.messageHandlers.pageTemplate.postMessage(getTemplateData("));
    // Hands over the data in the canvas's place. This step writes the folder, named after the
    // sheet's answer, and announces the change once.
    saver.saveDataToTemplateFile(joinTemplate(QStringList(14, QString())));
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(QFileInfo::exists(support.path() + "/templates/About Page/data.zundpt"));
    const std::optional<archive::Value> file = readPageTemplateData(support.path() + "/templates/About Page/data.zundpt");
    ASSERT_TRUE(file);
    EXPECT_FALSE(QImage::fromData(storedImageData(*file, "thumb")).isNull());

    // A package: the folder is packed beside the chosen path and not kept.
    QTemporaryDir exports;
    // The chosen path has no ending; the saver adds ".zex" itself.
    saver.host().chooseExportLocation = [&](const QString &name) { return exports.filePath(name); };
    saver.createPageTemplate(true);
    saver.openSaveTemplateSheet("hero");
    answer(PageTemplateOptions{"Shared", "", {}, false, false});
    saver.saveDataToTemplateFile(joinTemplate(QStringList(14, QString())));
    EXPECT_EQ(changed, 2);
    QFile package(exports.filePath("Shared.zex"));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    // A ZIP file starts with the letters PK, so two bytes are enough to tell that the package was
    // really packed.
    EXPECT_TRUE(package.read(2) == "PK");
    EXPECT_EQ(QDir(exports.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Shared.zex"});
    saver.host().chooseExportLocation = [](const QString &) { return QString(); };

    // A package whose location panel is cancelled writes nothing.
    saver.createPageTemplate(true);
    saver.openSaveTemplateSheet("hero");
    answer(PageTemplateOptions{"Gone", "", {}, false, false});
    // The cancelled panel ends the job right after the answer. The saver must be free again
    // without waiting for canvas data, or the next template could not be started.
    EXPECT_FALSE(saver.busy());
    EXPECT_EQ(changed, 2);
    // Only "About Page" is in the library; neither the shared package nor the cancelled one left a
    // folder there.
    EXPECT_EQ(QDir(support.path() + "/templates").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST(PageTemplateGlobalAreas, AskedOnceAndSentOnlyWhenPresent)
{
    QStringList scripts, questions;
    bool answer = true;
    PageTemplates::Host host;
    host.executeJS = [&](const QString &s) { scripts << s; };
    // Records the message with the first button's label, and returns the reply the test has set.
    host.question = [&](const QString &message, const QString &, const QString &first, const QString &) {
        questions << message + "|" + first;
        return answer;
    };
    PageTemplates templates(host);

    // With "none" for both areas there is nothing to add, so the user is not asked.
    templates.checkToAddGlobalAreaContent("none", "none", false, "bootstrap5");
    EXPECT_TRUE(questions.isEmpty());

    templates.checkToAddGlobalAreaContent("none", "<footer>It's</footer>", true, "bootstrap3");
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().endsWith("|Yes, add content"));
    // The missing navigation goes out as a bare false and the footer as a quoted string, in which
    // the apostrophe needs no escape. The true flag becomes 1. The areas are switched on only
    // after their content has been sent.
    EXPECT_EQ(scripts, (QStringList{"AGAC(false,\"<footer>It's</footer>\",1,\"bootstrap3\");", "toggleGlobalAreas();"}));

    answer = false;
    scripts.clear();
    // After a "no" nothing is sent, not even the call that switches the areas on.
    templates.checkToAddGlobalAreaContent("<nav></nav>", "none", false, "bootstrap5");
    EXPECT_TRUE(scripts.isEmpty());
}

TEST(PageTemplateLibrary, RemovalStaysInsideTheLibraryAndThumbnailsBecomeJPEG)
{
    QTemporaryDir support, outside;
    const QString folder = createPageTemplateFolder(support.path() + "/templates", "Hero", nullptr);
    ASSERT_FALSE(folder.isEmpty());
    PageTemplateWriteInput input;
    input.name = "Hero";
    // An unusual small size, 18 by 25, makes it visible if the rewrite scales the picture.
    QImage red(18, 25, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    // The field takes PNG bytes here despite its name, so the later JPEG check can pass only if
    // the library update converted them.
    input.thumbTIFF = png;
    ASSERT_TRUE(writePageTemplate(folder, sampleTemplateString(QString(), QString()), input, nullptr));
    QDir().mkpath(support.path() + "/templates/No Thumb");
    test::writeFile(support.path() + "/templates/No Thumb/data.zundpt", "truncated");

    // Thumbnails rewritten as JPEG under both keys; an unreadable file is left alone.
    EXPECT_EQ(updatePageTemplateLibrary(support.path()), 1);
    const std::optional<archive::Value> read = readPageTemplateData(folder + "/data.zundpt");
    ASSERT_TRUE(read);
    const QByteArray thumb = read->deref().value("thumb").deref().toData();
    // JPEG data begins with the bytes FF D8.
    EXPECT_TRUE(thumb.startsWith("\xff\xd8")) << "not JPEG";
    EXPECT_EQ(read->deref().value("previewImage").deref().toData(), thumb);
    EXPECT_EQ(QImage::fromData(thumb).size(), red.size());
    // Rewriting the thumbnail must keep the file's full set of keys in the same order.
    EXPECT_EQ(storedKeys(*read), pageTemplateFileKeys());

    // Only a library folder is ever removed.
    test::writeFile(outside.path() + "/data.zundpt", "x");
    test::writeFile(support.path() + "/site-templates/Shop/template.zund", "x");
    // The order counts: the refused case that points at the Hero folder must run before the case
    // that removes it. The entry with ".." leads from templates to the folder above the support
    // folder.
    const struct
    {
        const char *what;
        pageTemplate entry;
        bool removed;
    } cases[] = {
        {"built-in entry", pageTemplate{"Empty Page", "No Path", "template", {}}, false},
        {"outside the support folder", pageTemplate{"X", outside.path() + "/data.zundpt", "template", {}}, false},
        {"escaping with ..", pageTemplate{"X", support.path() + "/templates/../../data.zundpt", "template", {}}, false},
        {"site entry with a page file", pageTemplate{"X", folder + "/data.zundpt", "site", {}}, false},
        {"page template", pageTemplate{"Hero", folder + "/data.zundpt", "template", {}}, true},
        {"site template", pageTemplate{"Shop", support.path() + "/site-templates/Shop/template.zund", "site", {}}, true},
    };
    // Installed templates leave the installed-products log with their folder.
    const QVariantMap unrelated{{"name", "Other.zex"}, {"URL", "https://store.test/Other.zex"},
                                {"path", support.path() + "/templates/Other"}};
    // Four log entries: Hero and Shop belong to templates removed below, Other to none of the
    // cases, and X to the folder outside the library whose removal is refused.
    Preferences().setArray("installedProducts",
                           {QVariantMap{{"name", "Hero.zex"}, {"URL", "https://store.test/Hero.zex"}, {"path", folder}},
                            unrelated,
                            QVariantMap{{"name", "Shop.zex"}, {"URL", "https://store.test/Shop.zex"},
                                        {"path", support.path() + "/site-templates/Shop"}},
                            QVariantMap{{"name", "X.zex"}, {"URL", "https://store.test/X.zex"}, {"path", outside.path()}}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.entry.path;
        EXPECT_EQ(removeLibraryTemplate(support.path(), c.entry), c.removed);
        // "No Path" is a marker and not a real location, so there is no folder to look for.
        if (path != QLatin1String("No Path")) {
            EXPECT_EQ(QFileInfo::exists(QFileInfo(path).absolutePath()), !c.removed);
        }
    }
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/data.zundpt"));
    EXPECT_TRUE(QFileInfo::exists(support.path() + "/templates/No Thumb"));
    const QVariantList log = Preferences().arrayValue("installedProducts");
    // Two entries leave with their folders. Those for Other and for the outside folder stay, in
    // their old order.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0).toMap(), unrelated);
    EXPECT_EQ(log.at(1).toMap().value("path").toString(), outside.path());
}

TEST(SiteTemplateFile, AddedTwiceGivesTwoFoldersBothListed)
{
    QTemporaryDir support, work;
    const QString project = work.path() + "/My Site.zund";
    test::writeFile(project, "project bytes");
    test::writeFile(work.path() + "/export/index.html", "<html></html>");
    test::writeFile(work.path() + "/export/css/site.css", "body{}");
    // Puts a link among the exported files; the preview copy must leave it out while keeping the
    // subfolder with site.css.
    QFile::link(work.path() + "/export/index.html", work.path() + "/export/link.html");

    QString error;
    // Both rounds ask for the same name. The first finds it free, and the second has to move on to
    // "My Site-1".
    for (const char *expected : {"My Site", "My Site-1"}) {
        // Only finds a free path and does not create it: writeSiteTemplate refuses a folder that
        // already exists, so the two calls belong together in this order.
        const QString folder = freeSiteTemplateFolder(support.path(), "My Site", &error);
        ASSERT_EQ(QFileInfo(folder).fileName(), QString::fromLatin1(expected));
        ASSERT_TRUE(writeSiteTemplate(folder, project, work.path() + "/export", &error)) << error.toStdString();
        EXPECT_TRUE(QFileInfo(folder + "/preview/css/site.css").isFile());
        EXPECT_FALSE(QFileInfo::exists(folder + "/preview/link.html"));
        QFile copy(folder + "/template.zund");
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        // The project file is copied byte for byte under the fixed name template.zund, whatever it
        // was called before.
        EXPECT_EQ(copy.readAll(), "project bytes");
    }
    EXPECT_EQ(listSiteTemplates(support.path()).size(), 2);

    // Never into an existing folder, never without a preview or a saved file, never a path as a name.
    EXPECT_FALSE(writeSiteTemplate(support.path() + "/site-templates/My Site", project, work.path() + "/export", &error));
    EXPECT_FALSE(writeSiteTemplate(support.path() + "/site-templates/B", project, work.path() + "/none", &error));
    EXPECT_FALSE(writeSiteTemplate(support.path() + "/site-templates/C", work.path() + "/x.zund", work.path() + "/export", &error));
    EXPECT_TRUE(freeSiteTemplateFolder(support.path(), "../x", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
