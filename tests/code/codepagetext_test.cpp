// The text functions code pages share, the selection dictionary, the layer
// tree, the selection file, the preview document and the paste rules.
#include "code/codepages/codepageclipboard.h"
#include "code/codepages/codepageselection.h"
#include "code/codepages/codepagesource.h"
#include "code/codepages/previewdocument.h"
#include "code/codepages/selectionfile.h"

#include "support/testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

// Checks the helpers one by one on small literals, with no page loaded. The PHP marker functions
// share one block map and one marked text, so their results can be compared with each other.
TEST(CodePageText, BodyMarkersAndSmallRules)
{
    // code goes to both functions: inner is what extraction must return, and replaced is the whole
    // text after replacement has been put in.
    struct BodyCase
    {
        const char *code, *inner, *replacement, *replaced;
    };
    // Without a body tag, extraction returns the text unchanged and replacement changes nothing,
    // except that empty code becomes the replacement itself. A body that is never closed can be
    // read but not replaced. White space at the edges of the old content stays and the replacement
    // is trimmed: "\n\n\t" and "\n" survive around "<p>b</p>". Content of three spaces counts as
    // both edges, so "x" ends up with three spaces on each side.
    const BodyCase cases[] = {
        {"", "", "x", "x"},
        {"<p>no body</p>", "<p>no body</p>", "x", "<p>no body</p>"},
        {"<BODY class=a>open to the end", "open to the end", "x", "<BODY class=a>open to the end"},
        {"<body>\n\n\t<p>a</p>\n</body>", "\n\n\t<p>a</p>\n", " <p>b</p> ", "<body>\n\n\t<p>b</p>\n</body>"},
        {"<body>   </body>", "   ", "x", "<body>   x   </body>"},
    };
    for (const BodyCase &c : cases) {
        EXPECT_EQ(extractBodyInnerHTML(QString::fromUtf8(c.code)), QString::fromUtf8(c.inner)) << c.code;
        EXPECT_EQ(replaceBodyInnerHTML(QString::fromUtf8(c.code), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.replaced))
            << c.code;
    }
    // The next index is one past the highest in use, so the gap between 0 and 7 is not filled.
    // Reusing a lower number could clash with a marker still in the text.
    EXPECT_EQ(nextPHPBlockIndex({QStringLiteral("ZUNDS_PHP_0"), QStringLiteral("ZUNDS_PHP_7")}), 8);
    EXPECT_EQ(nextPHPBlockIndex({}), 0);
    const PhpBlocks blocks{{QStringLiteral("ZUNDS_PHP_0"), QStringLiteral("<?= 1 ?>")},
                           {QStringLiteral("ZUNDS_PHP_1"), QStringLiteral("<?= 2 ?>")}};
    // The third marker has no entry in blocks, which shows what happens to a key nobody can
    // resolve: it stays in the text as it is.
    const QString marked = QStringLiteral("a<!--ZUNDS_PHP_0-->b<!--ZUNDS_PHP_1-->c<!--ZUNDS_PHP_9-->");
    EXPECT_EQ(restorePHPBlocks(marked, blocks), QStringLiteral("a<?= 1 ?>b<?= 2 ?>c<!--ZUNDS_PHP_9-->"));
    // Wrapping and then collapsing must give back the same text, including the marker with the
    // unknown key.
    EXPECT_EQ(collapsePHPMarkers(wrapPHPMarkers(marked, blocks)), marked);
    // A start marker with no matching end is left alone, because there is no telling where its PHP
    // output would stop.
    EXPECT_EQ(collapsePHPMarkers(QStringLiteral("<!--ZUNDS_PHP_START_ZUNDS_PHP_0-->x")),
              QStringLiteral("<!--ZUNDS_PHP_START_ZUNDS_PHP_0-->x"));
    // Keys come in the order of the text and are read from the markers alone, so the one without a
    // block is listed too.
    EXPECT_EQ(phpMarkerKeys(marked), (QStringList{"ZUNDS_PHP_0", "ZUNDS_PHP_1", "ZUNDS_PHP_9"}));
    // The match is case-sensitive: "Left" falls through to 0, the answer for an unrecognised side.
    EXPECT_EQ(tooltipSideCode(QStringLiteral("left")), 1);
    EXPECT_EQ(tooltipSideCode(QStringLiteral("Left")), 0);
    EXPECT_EQ(tooltipSideCode(QStringLiteral("right")), 4);
    EXPECT_TRUE(isCodePageNodeID(newCodePageNodeID()));
    EXPECT_EQ(newCodePageNodeID().size(), 41);
    // The framework passed in counts only when the code holds the base CSS placeholder; a page
    // without it reports "none" whatever the second argument says.
    EXPECT_EQ(codePageFrameworkKey(QStringLiteral("<head>{zunds-base-css}</head>"), QStringLiteral("bootstrap4")),
              QStringLiteral("bootstrap4"));
    EXPECT_EQ(codePageFrameworkKey(QStringLiteral("<head></head>"), QStringLiteral("bootstrap4")), QStringLiteral("none"));
    // Both editor attributes go and the marker becomes its PHP again, so one call turns edited
    // markup back into code that can be stored.
    EXPECT_EQ(untagCodePageHTML(QStringLiteral("<body><p data-zunds-id=\"n\" data-zunds-hover=\"1\">"
                                               "<!--ZUNDS_PHP_0--></p></body>"), blocks),
              QStringLiteral("<body><p><?= 1 ?></p></body>"));

    // Project classes are given with their leading dot and reported without it. "other" is not a
    // project class and is dropped; "container" is left out although the project lists it.
    CodePageResourceContext context;
    context.projectClasses = {QStringLiteral(".card"), QStringLiteral(".container")};
    const CodePageResources found = resourcesUsedByCodePage(
        QStringLiteral("<body><div class=\"container card other\" data-zundsapp-theme=\"ocean\" "
                       "data-custom-interaction-click=\"open\"><img src=\"./img/a.png\"><video poster=\"p.jpg\">"
                       "</video></div></body>"),
        true, context);
    // A video's poster counts as an asset as well as an image's src, and paths are reported as
    // written, "./" included.
    EXPECT_EQ(found.assets, (QStringList{"./img/a.png", "p.jpg"}));
    EXPECT_EQ(found.classes, QStringList{"card"});
    EXPECT_EQ(found.interactions, QStringList{"open"});
    EXPECT_EQ(found.themes, QStringList{"ocean"});
}

// One input object is built up in stages: a single link first, then the same link with a paragraph
// beside it. The PHP part starts from a new object so that nothing carries over.
TEST(CodePageSelection, TheDictionaryFollowsTheRecords)
{
    // Turns JSON into the variant form the selection records take. Malformed JSON gives an invalid
    // variant rather than an error, so a typo here shows up as a failed expectation further down.
    auto record = [](const char *json) { return QJsonDocument::fromJson(json).toVariant(); };
    CodeSelectionInputs in;
    in.frameworkVersion = QStringLiteral("bootstrap5");
    in.pageCode = QStringLiteral("<head>{zunds-base-css}</head><body>{zunds-base-js}</body>");
    in.records = {record(R"({"zundsId":"n1","tag":"a","id":"go","classes":"btn zund","attributes":{
        "href":"/x","target":"_self","rel":"nofollow","data-bs-placement":"left","data-bs-original-title":"Tip",
        "data-custom-interaction-click":"open","data-zundsapp-theme":"ocean"},
        "visibility":{"lg":true,"md":false,"sm":true,"xs":true,"initial":false},"margin":{"top":2},
        "size":{"width":3.4,"height":0}})")};
    in.elementHTML = QStringLiteral("Go");
    QVariantMap d = codePageSelectionDictionary(in);
    EXPECT_EQ(d.value("type").toString(), QStringLiteral("codeElement"));
    EXPECT_EQ(d.value("title").toString(), QStringLiteral("Link"));
    EXPECT_EQ(d.value("elementHTML").toString(), QStringLiteral("Go"));
    EXPECT_EQ(d.value("visibility").toMap().value("tablet").toBool(), false);
    // The record's width is 3.4 and is read here as the whole number 3.
    EXPECT_EQ(d.value("size").toMap().value("width").toInt(), 3);
    // The side comes from data-bs-placement, "left" giving 1 as in tooltipSideCode, and the text
    // from data-bs-original-title.
    EXPECT_EQ(d.value("tooltip").toMap().value("position").toInt(), 1);
    EXPECT_EQ(d.value("tooltip").toMap().value("content").toString(), QStringLiteral("Tip"));
    EXPECT_EQ(d.value("customInteraction").toMap().value("click").toString(), QStringLiteral("open"));
    EXPECT_EQ(d.value("theme").toString(), QStringLiteral("ocean"));
    const QVariantMap link = d.value("link_details").toMap();
    EXPECT_EQ(link.value("url").toString(), QStringLiteral("/x"));
    // A target is present, but "_self" opens in the same tab, so having the attribute is not
    // enough to set the flag.
    EXPECT_FALSE(link.value("new_tab").toBool());
    EXPECT_TRUE(link.value("no_follow").toBool());
    // target "_self" stays a custom attribute; href and rel go.
    EXPECT_EQ(d.value("customAttr").toMap().value("custom-attr-names").toString(), QStringLiteral("target"));

    // Two of different tags: no match, no element HTML, no link details.
    in.records << record(R"({"zundsId":"n2","tag":"p","attributes":{}})");
    // The inputs still carry "Go" as element HTML; it must be held back because it describes just
    // one of the two selected elements.
    d = codePageSelectionDictionary(in);
    EXPECT_FALSE(d.value("selection-match").toBool());
    EXPECT_TRUE(d.value("elementHTML").toString().isEmpty());
    EXPECT_FALSE(d.contains("link_details"));
    // The first record has the theme "ocean" and the second has none, so the key is absent instead
    // of showing one element's value for both.
    EXPECT_FALSE(d.contains("theme"));

    // A PHP page: classes, ids and attributes written by PHP are not offered.
    CodeSelectionInputs php;
    php.phpWithBlocks = true;
    // The id holds a bare block key without comment marks and is still hidden. In the classes the
    // whole word touching a marker goes, so "b" is lost with it and "a" remains.
    php.records = {record(R"({"zundsId":"n","tag":"div","id":"x_ZUNDS_PHP_1","classes":"a b<!--ZUNDS_PHP_START_ZUNDS_PHP_0-->",
        "attributes":{"title":"<!--ZUNDS_PHP_START_ZUNDS_PHP_2-->t"}})")};
    d = codePageSelectionDictionary(php);
    EXPECT_TRUE(d.value("id").toString().isEmpty());
    EXPECT_EQ(d.value("classes").toString(), QStringLiteral("a"));
    // With its one attribute hidden, the list of names reads "none" rather than being empty.
    EXPECT_EQ(d.value("customAttr").toMap().value("custom-attr-names").toString(), QStringLiteral("none"));
}

// Titles are built from the tag plus the id, or the first class when there is no usable id.
// Scripts, styles and comments get no layer.
TEST(CodePageSelection, TheLayerTreeShowsTheBodysElements)
{
    CodePageSource source;
    // The body mixes things that get a layer with things that do not, so that positions in the
    // layer tree and in the element tree drift apart.
    source.load(QStringLiteral("<html><body>\n<script>x</script>\n<!-- c -->\n<section id=intro class='a b'>"
                               "<div class='row g-0'></div><p></p></section>\n<ul><li>a</li><style></style><li>b</li></ul>"
                               "\n<div id='' class='x y'></div></body></html>"),
                {});
    const layerTreeLayerList top = codePageLayers(source);
    // Section, list and last div. The assertion stops the test here because the lines below index
    // into the list.
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top.at(0)->layerTitle(), QStringLiteral("section#intro"));
    // The index counts layers, not elements: the script in front of the section is skipped, so the
    // section is 0. Indices and flags are strings, not numbers or booleans.
    EXPECT_EQ(top.at(0)->childIndex(), QStringLiteral("0"));
    EXPECT_EQ(top.at(0)->parentExist(), QStringLiteral("false"));
    EXPECT_EQ(top.at(0)->lastChild(), QStringLiteral("false"));
    // From "row g-0" only the first class reaches the title.
    EXPECT_EQ(top.at(0)->children().at(0)->layerTitle(), QStringLiteral("div.row"));
    EXPECT_EQ(top.at(0)->children().at(1)->layerTitle(), QStringLiteral("p"));
    const layerTreeLayerList items = top.at(1)->children();
    ASSERT_EQ(items.size(), 2);
    // The style element between the two items takes no index, so the second item is 1.
    EXPECT_EQ(items.at(1)->childIndex(), QStringLiteral("1"));
    EXPECT_EQ(items.at(1)->lastChild(), QStringLiteral("true"));
    EXPECT_EQ(items.at(1)->parentExist(), QStringLiteral("true"));
    // An empty id counts as no id, and the title falls back to the first class.
    EXPECT_EQ(top.at(2)->layerTitle(), QStringLiteral("div.x"));
    // The same div is layer 2 but element 3, since the script is element 0. The ids must agree
    // despite the different positions.
    EXPECT_EQ(top.at(2)->zundID(), CodePageSource::nodeID(*source.body()->children().at(3)));

    // PHP pages hide what PHP wrote.
    CodePageSource php;
    // The class value is nothing but a PHP marker, so neither the title nor the class list may
    // show it.
    php.load(QStringLiteral("<body><div class=\"<!--ZUNDS_PHP_0-->\"></div></body>"),
             {{QStringLiteral("ZUNDS_PHP_0"), QStringLiteral("<?= $c ?>")}});
    EXPECT_EQ(codePageLayers(php).at(0)->layerTitle(), QStringLiteral("div"));
    EXPECT_TRUE(codePageLayers(php).at(0)->customClasses().isEmpty());
}

// The two functions leave different version numbers, 1 on creation and 7 after a selection is
// written. The last check relies on that to tell whether the file was overwritten.
TEST(CodePageSelectionFile, CreatedOnceAndWrittenForSelections)
{
    QTemporaryDir dir;
    ASSERT_TRUE(ensureCurrentSelectionFile(dir.path(), QStringLiteral("none")));
    // Reads the file again on each call, so every expectation sees what is on disk at that moment.
    auto read = [&] {
        return QJsonDocument::fromJson(test::readTestFile(currentSelectionFilePath(dir.path()))).object();
    };
    EXPECT_EQ(read().value("version").toInt(), 1);
    EXPECT_EQ(read().value("selectionType").toString(), QStringLiteral("none"));
    // The framework key "none" is stored under the name "unknown".
    EXPECT_EQ(read().value("framework").toObject().value("name").toString(), QStringLiteral("unknown"));

    // Ids are accepted under either spelling, zundsId or zundID. The div has neither and is
    // dropped, which is why three records give a count of 2.
    const QVariantList records{QVariantMap{{"zundsId", "a"}, {"tag", "p"}}, QVariantMap{{"tag", "div"}},
                               QVariantMap{{"zundID", "b"}, {"tag", "h1"}}};
    // Ranges belong to elements by id. The first gives 9 - 4 = 5; the second starts and ends at 3,
    // and its length is written as -1, not 0.
    const QVariantList ranges{QVariantMap{{"zundID", "a"}, {"start", 4}, {"end", 9}},
                              QVariantMap{{"zundsId", "b"}, {"start", 3}, {"end", 3}}};
    writeCurrentSelectionFile(dir.path(), records, ranges, QStringLiteral("bootstrap4"));
    const QJsonObject file = read();
    EXPECT_EQ(file.value("version").toInt(), 7);
    EXPECT_EQ(file.value("selectionCount").toInt(), 2);
    EXPECT_EQ(file.value("selectionType").toString(), QStringLiteral("multiple"));
    EXPECT_EQ(file.value("framework").toObject().value("version").toInt(), 4);
    const QJsonArray entries = file.value("selections").toArray();
    EXPECT_EQ(entries.at(0).toObject().value("length").toInt(), 5);
    EXPECT_EQ(entries.at(1).toObject().value("length").toInt(), -1);
    // A new load keeps the file as it is.
    ASSERT_TRUE(ensureCurrentSelectionFile(dir.path(), QStringLiteral("none")));
    EXPECT_EQ(read().value("version").toInt(), 7);
}

// The preview is made in two steps: the first fills in placeholders and style sheets, the second
// takes the address of the editor's script. The checks look at the finished text.
TEST(CodePagePreview, TheDocumentIsBuiltInOrderAndOnlyTheEditorRuns)
{
    CodePagePreviewInputs in;
    in.frameworkVersion = QStringLiteral("bootstrap4");
    in.sharedStylesURL = QStringLiteral("zunds://local/code/css/");
    // The first sheet tries to close its style element and open a script. The others are empty,
    // yet the order list below still expects the block for breakpoint 4.
    in.renderedProjCSS = QVariantMap{{"1", ".a{}</style><script>x()</script>"}, {"2", ""}, {"3", ""}, {"4", ""}};
    in.swatchVariables = QStringLiteral("--swatch-var-1:red;");
    in.cssAttachmentURLs = {QStringLiteral("zunds://local/project-code/css/site.css")};
    in.templateVariables = {{"zunds-meta-title", "Title"}};
    // The page brings a refresh and a script of its own, both of which must be present but inert
    // in the result.
    const QString code = QStringLiteral(
        "<!doctype html><html><head><title>{zunds-meta-title}</title><meta http-equiv=\"refresh\" content=\"0\">"
        "{zunds-base-css}</head><body><SCRIPT type=module>a()</SCRIPT><p data-zunds-id=\"n\">x</p></body></html>");
    const QString document = finishCodePagePreview(buildCodePagePreview(code, in, QStringLiteral("E.css")),
                                                   QStringLiteral("zunds://local/code/js/zunds-editor.js"));
    // The content policy comes first, right after the document type.
    EXPECT_TRUE(document.startsWith(QLatin1String("<!doctype html><meta http-equiv=\"Content-Security-Policy\"")));
    // The semicolon straight after the address matters: it shows that no further script source is
    // allowed.
    EXPECT_TRUE(document.contains(QLatin1String("script-src zunds://local/code/js/zunds-editor.js;")));
    EXPECT_TRUE(document.contains(QLatin1String("<title>Title</title>")));
    // Renaming the attribute keeps the tag in the document while the browser no longer sees a
    // refresh that would leave the preview.
    EXPECT_TRUE(document.contains(QLatin1String("data-zunds-defused-http-equiv=\"refresh\"")));
    // The added type comes before the page's own. HTML keeps the first of two attributes with the
    // same name, so "module" is ignored and the browser treats the script as plain data.
    EXPECT_TRUE(document.contains(QLatin1String("<script type=\"text/plain\" type=module>a()</SCRIPT>")));
    EXPECT_FALSE(document.contains(QLatin1String("</style><script>x()")));
    // Order matters because, between rules of equal weight, the later sheet wins: the framework
    // comes first, then the project's breakpoints, then attached files and the page's own sheet.
    const QStringList order = {"bootstrap-4.css", "zunds-base.css", "zundsapp-zund-themes",
                               "zundsapp-proj-css-breakpoint-1", "zundsapp-proj-css-breakpoint-4", "google-fonts",
                               "zunds-local-web-fonts", "zundsapp-proj-css-breakpoint-additional", "wireframe-mode.css",
                               "zundsapp-proj-css-swatches", "zundsapp-state-preview-class", "css/site.css?", "E.css",
                               "zunds-editor.js"};
    qsizetype at = 0;
    for (const QString &part : order) {
        // The search starts at the previous match, so a part that exists only earlier in the
        // document gives -1 and fails.
        const qsizetype found = document.indexOf(part, at);
        ASSERT_GE(found, 0) << part.toStdString();
        at = found;
    }
    // Without the placeholder there is no head text.
    const QString bare = buildCodePagePreview(QStringLiteral("<html><head></head><body></body></html>"), in, "E.css");
    // The inputs still name bootstrap4; leaving out the placeholder is what keeps the framework
    // away.
    EXPECT_FALSE(bare.contains(QLatin1String("bootstrap")));
}

// Several contents below would fit more than one rule, which is how the order of the rules is
// tested.
TEST(CodePageClipboard, PasteTakesTheFirstRuleThatApplies)
{
    const QString prefix = QStringLiteral("https://www.example.com/magic/?r=");
    using Kind = CodePasteDecision::Kind;
    struct Case
    {
        CodePasteContent content;
        Kind kind;
        const char *markup;
    };
    // Fills in just the text and leaves the other fields at their defaults, so a case states only
    // what it adds.
    auto text = [](const char *t) {
        CodePasteContent c;
        c.text = QString::fromUtf8(t);
        return c;
    };
    // Text is present as well, but pages come first and the text is ignored.
    CodePasteContent pagesAndText = text("hello");
    pagesAndText.pages = true;
    CodePasteContent elements = text("x");
    elements.canvasElements = true;
    CodePasteContent files;
    // One usable file and one that is not: the decision is still Assets, and the check after the
    // loop expects only the song among the paths.
    files.urls = {QUrl::fromLocalFile("/tmp/song.mp3"), QUrl::fromLocalFile("/tmp/readme.txt")};
    CodePasteContent rich;
    rich.richTextPlain = QStringLiteral("a\nb");
    // The address ending in ".PNG" shows that the extension is matched whatever its case. The last
    // row turns a line break in rich text into a br tag.
    const Case cases[] = {
        {pagesAndText, Kind::Pages, ""},
        {elements, Kind::RefuseCanvasElements, ""},
        {files, Kind::Assets, ""},
        {text("https://site.example/pic.PNG"), Kind::AssetAddress, ""},
        {text("https://www.example.com/magic/?r=add/class&data=e30="), Kind::ActionLink, ""},
        // Text that only holds an action link is markup, never an action.
        {text("see https://www.example.com/magic/?r=add/class&data=e30= now"), Kind::Markup,
         "see https://www.example.com/magic/?r=add/class&data=e30= now"},
        {text("https://youtu.be/abc123"), Kind::Markup,
         "<iframe src=\"https://www.youtube.com/embed/abc123\" frameborder=\"0\" allow=\"picture-in-picture\" "
         "allowfullscreen></iframe>"},
        {text("<b>plain</b>"), Kind::Markup, "<b>plain</b>"},
        {rich, Kind::Markup, "a<br>b"},
    };
    for (const Case &c : cases) {
        const CodePasteDecision d = decideCodePagePaste(c.content, prefix);
        EXPECT_EQ(d.kind, c.kind) << c.content.text.toStdString();
        // Markup is compared only for this kind; the empty strings in the other rows are fillers.
        if (c.kind == Kind::Markup)
            EXPECT_EQ(d.markup, QString::fromUtf8(c.markup));
    }
    EXPECT_EQ(decideCodePagePaste(files, prefix).paths, QStringList{"/tmp/song.mp3"});
    // The part after the prefix becomes the path, and its first "&" becomes the "?" that starts
    // the query.
    EXPECT_EQ(codePageActionLink(QStringLiteral("https://www.example.com/magic/?r=add/class&data=e30="), prefix)->toString(),
              QStringLiteral("zundsapp://add/class?data=e30="));
    // A local file is pointed to in the page's folder for its kind, by file name alone:
    // "/x/song.mp3" becomes "./audio/song.mp3".
    EXPECT_EQ(codePageAssetMarkup(QStringLiteral("/x/song.mp3")),
              QStringLiteral("<audio controls preload=\"none\"><source src=\"./audio/song.mp3\" type=\"audio/mpeg\">Your "
                             "browser does not support the audio element.</audio>"));
    // The upper-case extension still selects video/mp4, while the file name keeps its spelling.
    EXPECT_EQ(codePageAssetMarkup(QStringLiteral("/x/clip.MP4")),
              QStringLiteral("<video controls preload=\"none\"><source src=\"./vid/clip.MP4\" type=\"video/mp4\"></video>"));
    // A web address is used whole instead of being turned into a local path.
    EXPECT_EQ(codePageAssetMarkup(QStringLiteral("https://h.example/a.png")),
              QStringLiteral("<img class=\"img-fluid\" src=\"https://h.example/a.png\">"));
    // A path ending in a slash has no file name, so there is nothing to write.
    EXPECT_TRUE(codePageAssetMarkup(QStringLiteral("/x/")).isEmpty());
    EXPECT_TRUE(codePageVideoMarkup(QStringLiteral("https://player.vimeo.com/video/42"))->contains("player.vimeo.com/video/42"));
    EXPECT_FALSE(codePageVideoMarkup(QStringLiteral("https://example.org/watch?v=1")).has_value());
    // Both the opening and the closing tag are renamed and the attributes are carried over.
    EXPECT_EQ(*codePageDroppedIcon(QStringLiteral("<zundsapp-icon data-icon-id=\"1\"></zundsapp-icon>")),
              QStringLiteral("<zundsicon data-icon-id=\"1\"></zundsicon>"));
}

// Checks the reader on whole documents, on groups that hold no visible text, and on input that is
// cut short or empty.
TEST(CodePageClipboard, RichTextOnTheClipboardGivesItsPlainText)
{
    const struct
    {
        const char *rtf;
        const char *text;
    } cases[] = {
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0 Helvetica;}}{\colortbl;\red0\green0\blue0;}\f0\fs24 Hello \b world\b0\par next})",
         "Hello world\nnext"},
        {R"({\rtf1 a\tab b\line c})", "a\tb\nc"},
        {R"({\rtf1 caf\'e9 \{x\} back\\slash})", "caf\u00e9 {x} back\\slash"},
        {R"({\rtf1\uc1 \u8364? and \u-10179?\u-8704?})", "\u20ac and \U0001F600"},
        {R"({\rtf1 keep{\*\generator Writer 1.0;}{\info{\title T}} this})", "keep this"},
        {R"({\rtf1 unclosed {\b group)", "unclosed group"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rtfPlainText(QByteArray(c.rtf)), QString::fromUtf8(c.text)) << c.rtf;
}
