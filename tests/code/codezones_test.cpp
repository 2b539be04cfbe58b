// Code zones: identifiers and their parsing, the editor's zone table, the
// canvas text transforms, and where each change of a zone goes.
#include "code/zones/codewidgettext.h"
#include "code/zones/codezones.h"
#include "code/zones/codezonesession.h"
#include "code/zones/usedcodezones.h"
#include "support/uitesthelpers.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace zunds;

// Zone keys are read from their last brackets backwards, because the text in front is a free page
// name that may hold brackets too. The table pairs each key with the parts the parser must return.
TEST(CodeZones, IdentifiersParseBackFromTheEnd)
{
    // A project key wraps the zone name in brackets behind a fixed "Zunds " prefix, with no page
    // id. The file extension is worked out from the zone alone: css for the style zone, php for
    // the functions zone and html for the global header.
    EXPECT_EQ(projectZoneIdentifier(QStringLiteral("docAdditionalCSSCode")).id, "Zunds [docAdditionalCSSCode]");
    EXPECT_EQ(projectZoneIdentifier(QStringLiteral("docAdditionalCSSCode")).extension, "css");
    EXPECT_EQ(projectZoneIdentifier(QStringLiteral("wpFunctionsExtraCode")).extension, "php");
    EXPECT_EQ(projectZoneIdentifier(QStringLiteral("headerExtraCodeGlobal")).extension, "html");
    // A page key is built from page name, zone and page id, in that order, so the id comes last.
    // Its extension is given by the caller, since the zone does not decide it.
    EXPECT_EQ(pageZoneIdentifier(QStringLiteral("pageCode"), QStringLiteral("About"), QStringLiteral("7"),
                                 QStringLiteral("php"))
                  .id,
              "About [pageCode][7]");

    // Rows marked invalid expect all three text fields empty, so a failed parse must not hand out
    // half a result. "Foo [x]" has brackets and still fails, because x is no zone the parser
    // accepts.
    const struct
    {
        // For attachments the second bracket lands in page ("0" for a project attachment, "12" for
        // page 12) and the file name in extra. The name "a[1].js" shows that brackets inside it
        // must survive.
        QString id, zone, page, extra;
        bool valid;
    } cases[] = {
        {"Zunds [docAdditionalCSSCode]", "docAdditionalCSSCode", "", "", true},
        {"About [pageCode][7]", "pageCode", "7", "", true},
        // A page named with brackets of its own.
        {"Foo [x] [pageCode][7]", "pageCode", "7", "", true},
        {"Foo [headerExtraCode] [footerExtraCode][9]", "footerExtraCode", "9", "", true},
        {"[project-attachment][0][style.css]", "project-attachment", "0", "style.css", true},
        {"[page-attachment][12][a[1].js]", "page-attachment", "12", "a[1].js", true},
        {"Zunds [cw-abc]", "cw-abc", "", "", true},
        {"Foo [x]", "", "", "", false},
        {"no brackets", "", "", "", false},
    };
    for (const auto &c : cases) {
        // A key is parsed once per row and all fields are checked with EXPECT, so one bad field
        // does not hide the others. The streamed key names the failing row.
        const ParsedZoneKey parsed = parseCodeZoneKey(c.id);
        EXPECT_EQ(parsed.valid, c.valid) << c.id.toStdString();
        EXPECT_EQ(parsed.zoneID, c.zone) << c.id.toStdString();
        EXPECT_EQ(parsed.pageID, c.page) << c.id.toStdString();
        EXPECT_EQ(parsed.additional, c.extra) << c.id.toStdString();
    }
}

// Checks the lookups that turn a menu tag or a zone key into editor settings, with the answers for
// values that match nothing special.
TEST(CodeZones, EditorTableByZone)
{
    EXPECT_EQ(zoneForTag(4), "headerExtraCode");
    EXPECT_EQ(zoneForTag(12), "pageCode");
    EXPECT_EQ(zoneForTag(0), "headerExtraCodeGlobal");
    // Tags 42 and 0 give the same zone, so a caller gets a usable zone name for both and never an
    // empty one.
    EXPECT_EQ(zoneForTag(42), "headerExtraCodeGlobal");
    // Tag 4 was headerExtraCode in the zone lookup above and is a style element here. The two
    // lookups are separate, so a tag means nothing until it is known which one it is for.
    EXPECT_EQ(styleElementForTag(4), "custom-classes-mob-small");
    for (int tag : {0, 1, 8})
        EXPECT_EQ(styleElementForTag(tag), "custom-classes");
    EXPECT_EQ(codeInfoText(QStringLiteral("cw-1")), "Code Widget content");
    // An unknown key gets a full sentence, the one about the closing head tag, not an empty text.
    EXPECT_EQ(codeInfoText(QStringLiteral("unknown")), "Code will appear before the closing </head> tag on every page.");
    // The two attachments differ in file type and in owner, project and page, so the rows below
    // show that the settings follow the file extension and not the kind of attachment.
    const QString cssAttachment = projectAttachmentIdentifier(QStringLiteral("site.css"));
    const QString jsAttachment = pageAttachmentIdentifier(QStringLiteral("3"), QStringLiteral("app.js"));
    // syntax, completion, CSS mode
    const struct
    {
        // Completion cannot be derived from the syntax number: headerExtraCodeGlobal and
        // headerExtraCode both have syntax 0, yet only the first completes. Each column has to be
        // looked up on its own.
        QString key;
        int syntax;
        bool completes, css;
    } cases[] = {
        {"docAdditionalCSSCode", 1, true, true}, {"docAdditionalJSCode", 3, false, false},
        {"headerExtraCodeGlobal", 0, true, false}, {"headerExtraCode", 0, false, false},
        {"pageCode", 0, true, false}, {"cw-9", 0, true, false},
        {cssAttachment, 1, true, true}, {jsAttachment, 3, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(zoneSyntax(c.key), c.syntax) << c.key.toStdString();
        EXPECT_EQ(zoneCompletes(c.key), c.completes) << c.key.toStdString();
        EXPECT_EQ(zoneCSSMode(c.key), c.css) << c.key.toStdString();
    }
}

// Code on the canvas must hold nothing the page would run or act on, and loading it back must give
// the user's text again character for character.
TEST(CodeWidgetText, CanvasFormRoundTrips)
{
    // One sample of each construct that has to be rewritten, plus an HTML comment that has to stay
    // as it is.
    const QString code = QStringLiteral("<?php $a->b(); ?><!-- c --><script>f(x => 1)</script>"
                                        "<iframe src=\"y\"></iframe><meta http-equiv=\"refresh\">");
    const QString canvas = cleanCodeEditorInput(code);
    // The arrow is looked for as "->b" and not as "->", since the HTML comment that stays in the
    // text ends in "-->" and contains the shorter form.
    for (const char *gone : {"<?php", "?>", "<script", "=>", "<iframe ", "http-equiv=", "->b"})
        EXPECT_FALSE(canvas.contains(QLatin1String(gone))) << gone;
    // The object arrow leaves a marker in its place; loading needs it to tell where an arrow
    // stood.
    EXPECT_TRUE(canvas.contains(QLatin1String("/*phpArrowSingle*/")));
    EXPECT_TRUE(canvas.contains(QLatin1String("<!-- c -->")));
    // The comparison is with the whole input, so a rewrite without an exact inverse fails here
    // even if each single replacement looks right.
    EXPECT_EQ(cleanCodeEditorInputOnLoad(canvas, QString()), code);

    // Starts false so that the check below proves the call set it.
    bool stored = false;
    // A placeholder element carries only the id of a widget whose code is kept in the widget list.
    // The text returned is empty, and the flag tells the caller to look the code up there.
    EXPECT_EQ(cleanCodeEditorInputOnLoad(QStringLiteral("<zundsappsnippet snippet-id=\"cw-1\"></zundsappsnippet>"),
                                         QString(), &stored),
              QString());
    EXPECT_TRUE(stored);
    // The folder in the second argument is swapped for "img", so the editor shows a short relative
    // path in place of the folder in use.
    EXPECT_EQ(cleanCodeEditorInputOnLoad(QStringLiteral("<img src=\"/s/emb/a.png\">"), QStringLiteral("/s/emb")),
              "<img src=\"img/a.png\">");

    // After "cw-" come letters, digits, underscores and hyphens, upper or lower case.
    for (const char *id : {"cw-abc", "cw-A_b-9"})
        EXPECT_TRUE(isCodeWidgetID(QString::fromLatin1(id))) << id;
    // Refused are an empty tail, a prefix that is not at the start, and quotes or brackets, which
    // would end the quoted string when an id is put into a script or selector.
    for (const char *id : {"cw-", "cw-a'b", "x-cw-a", "cw-a\"]"})
        EXPECT_FALSE(isCodeWidgetID(QString::fromLatin1(id))) << id;
}

// A saved section's widgets join another project under new ids; only whole
// ids in its markup follow ("cw-1" leaves "cw-12" alone).
TEST(CodeWidgetList, TemplateWidgetsJoinUnderNewIDs)
{
    // The list already owns cw-1, so the incoming record of the same id has to be renamed and must
    // not replace "mine".
    CodeWidgetList list({QVariantMap{{"id", "cw-1"}, {"data", "mine"}}});
    // The id stands in two different attributes, and cw-12 begins with the same characters, which
    // a plain text replacement would damage.
    QString markup = QStringLiteral("<div data-widget-id=\"cw-1\"><codewidget><zundsappsnippet snippet-id=\"cw-1\">"
                                    "</zundsappsnippet></codewidget></div><div data-widget-id=\"cw-12\"></div>");
    // The markup is edited in place through the pointer, with the same new ids the records get.
    // Records and markup must change together or the placeholder would point at the wrong widget.
    list.addTemplateWidgets({QVariantMap{{"id", "cw-1"}, {"data", "theirs"}}}, &markup);
    ASSERT_EQ(list.records().size(), 2);
    EXPECT_EQ(list.data("cw-1"), "mine");
    // The new id is made at run time, so it is read from the second record; joined records are
    // appended after the existing ones.
    const QString fresh = list.records().at(1).toMap().value("id").toString();
    EXPECT_NE(fresh, "cw-1");
    EXPECT_EQ(list.data(fresh), "theirs");
    // Both %1 markers take the one argument, so the two attributes must hold the same new id while
    // cw-12 is unchanged.
    EXPECT_EQ(markup, QStringLiteral("<div data-widget-id=\"%1\"><codewidget><zundsappsnippet snippet-id=\"%1\">"
                                     "</zundsappsnippet></codewidget></div><div data-widget-id=\"cw-12\"></div>")
                          .arg(fresh));
}

TEST(CodeWidgetText, EmbeddedAssetPathsShowOnTheCanvas)
{
    // Both assets have an image in the code below, but only a.png is marked embedded, so only its
    // path may change.
    const QVariantList assets = {QVariantMap{{"path", "/p/a.png"}, {"embedded", true}},
                                 QVariantMap{{"path", "/p/b.png"}, {"embedded", false}}};
    // Stands in for the lookup of the working copy: "/p/a.png" becomes "/tmp/w/p/a.png".
    auto working = [](const QString &path) { return QStringLiteral("/tmp/w") + path; };
    const QString code = QStringLiteral("<img src=\"img/a.png\"><img src=\"img/b.png\">");
    // The code says img/a.png and the asset's path is /p/a.png, so the two are matched by file
    // name and not by folder.
    EXPECT_EQ(applyAssetPathsForCodeWidgets(code, assets, true, working),
              "<img src=\"/tmp/w/p/a.png\"><img src=\"img/b.png\">");
    EXPECT_EQ(applyAssetPathsForCodeWidgets(code, assets, false, working), code) << "no embedded-asset list";
}

namespace {

// A session over an in-memory project with one page, recording what it asks.
struct ZoneFixture
{
    // These maps stand in for the project's and the page's stored zones; the host functions read
    // and write them directly, so a test can fill them first and look at them after.
    QMap<QString, QString> project;
    QMap<QString, QString> page;
    QStringList scripts;
    QStringList reloads;
    QVariantList widgets;
    // The contents are byte arrays, as the update function needs them; a record whose data is a
    // string is reported as unreadable further down.
    QVariantList projectAttachments{QVariantMap{{"Name", "site.css"}, {"Data", QByteArray("a{}")}},
                                    QVariantMap{{"Name", "app.js"}, {"Data", QByteArray("x")}}};
    int changes = 0;
    // Not constant, so that a test can bring another project to the front in the middle of a
    // pause.
    QString activeProject = QStringLiteral("p1");
    // Ids of projects marked as changed by name, kept apart from the plain counter, which stands
    // for the project in front.
    QStringList otherChanges;
    int cssRefreshes = 0;
    QStringList cssReloads;
    bool codePage = true;
    // Declared last and so destroyed first: the host functions inside the session use the members
    // above. The pointer also lets it be made once the host is filled in.
    std::unique_ptr<CodeZoneSession> session;

    // The host functions capture this, so a fixture has to stay at the address where it was built.
    ZoneFixture()
    {
        CodeZoneSession::Host host;
        host.activeProjectID = [this] { return activeProject; };
        host.activePageID = [] { return QStringLiteral("1"); };
        host.activePageIsCodePage = [this] { return codePage; };
        // Page "1" is both the active page and the sole page that exists, so a change held back
        // for it still finds its page.
        host.pageExists = [](const QString &id) { return id == QLatin1String("1"); };
        host.projectZone = [this](const QString &key) { return project.value(key); };
        host.setProjectZone = [this](const QString &key, const QString &text) { project[key] = text; };
        // The page id is not used, as one map holds the fields of the single page.
        host.pageField = [this](const QString &, const QString &key) { return page.value(key); };
        host.setPageField = [this](const QString &, const QString &key, const QString &text) { page[key] = text; };
        host.executeCanvasJS = [this](const QString &script) { scripts << script; };
        host.reloadCodePage = [this](const QString &id) { reloads << id; };
        host.refreshAdditionalCSS = [this] { ++cssRefreshes; };
        host.codeWidgets = [this] { return widgets; };
        host.setCodeWidgets = [this](const QVariantList &list) { widgets = list; };
        // Only p1 owns attachments. A read for any other project finds none and a write for one is
        // dropped, so text sent to the wrong project shows up as missing.
        host.projectAttachments = [this](const QString &id) {
            return id == QLatin1String("p1") ? projectAttachments : QVariantList();
        };
        host.setProjectAttachments = [this](const QString &id, const QVariantList &list) {
            if (id == QLatin1String("p1"))
                projectAttachments = list;
        };
        host.projectChanged = [this](const QString &id) { otherChanges << id; };
        host.reloadCSSAttachment = [this](const QString &name) { cssReloads << name; };
        host.changed = [this] { ++changes; };
        session = std::make_unique<CodeZoneSession>(std::move(host));
    }
    QByteArray attachment(const QString &name) const
    {
        for (const QVariant &r : projectAttachments)
            if (r.toMap().value("Name").toString() == name)
                return r.toMap().value("Data").toByteArray();
        return {};
    }
};

} // namespace

// One change is sent to each kind of zone, and the records in the fixture then show which store or
// script received it.
TEST(CodeZoneSession, EachZoneGoesWhereItLives)
{
    ZoneFixture f;
    // cw-stored has a record and cw-live has none. That difference alone decides whether a
    // widget's text goes to the list or into a canvas script.
    f.widgets = {QVariantMap{{"id", "cw-stored"}, {"data", "old"}}};
    f.session->applyChange(QStringLiteral("custom-classes-mob-small"), QStringLiteral(".a{}"));
    f.session->applyChange(QStringLiteral("zundsapp-currentActiveObject"), QStringLiteral("<b>'</b>"));
    f.session->applyChange(QStringLiteral("htaccessCode"), QStringLiteral("Options -Indexes"));
    f.session->applyChange(QStringLiteral("docAdditionalCSSCode"), QStringLiteral("b{}"));
    f.session->applyChange(QStringLiteral("footerExtraCode"), QStringLiteral("<p>f</p>"));
    f.session->applyChange(QStringLiteral("cw-stored"), QStringLiteral("new"));
    f.session->applyChange(QStringLiteral("cw-live"), QStringLiteral("<script>x</script>"));
    // Not a widget id the canvas makes: nothing goes into a script.
    f.session->applyChange(QStringLiteral("cw-x\"]);alert(1);//"), QStringLiteral("y"));

    EXPECT_EQ(f.scripts.value(0), "setStyleZoneText('custom-classes-mob-small',\".a{}\");");
    EXPECT_EQ(f.scripts.value(1), "setActiveObjectHTML(\"<b>'</b>\");");
    // Widget code reaches the canvas in its rewritten form, with the script tag replaced by a
    // snippet element, so the canvas does not run it.
    EXPECT_EQ(f.scripts.value(2),
              "setCodeWidgetHTML(\"cw-live\",\"<zunds-script-snippet>x</zunds-script-snippet>\");");
    // Three of the eight changes make a script: the style element, the active object and the live
    // widget. The stored widget, the project and page zones and the malformed id add none.
    EXPECT_EQ(f.scripts.size(), 3);
    EXPECT_EQ(f.project.value("htaccessCode"), "Options -Indexes");
    EXPECT_EQ(f.project.value("docAdditionalCSSCode"), "b{}");
    // Two project zones were written but only the CSS one refreshes the page's additional styles;
    // htaccessCode does not.
    EXPECT_EQ(f.cssRefreshes, 1);
    EXPECT_EQ(f.page.value("footerExtraCode"), "<p>f</p>");
    EXPECT_EQ(f.widgets.value(0).toMap().value("data").toString(), "new");
    // Seven of the eight changes count. The malformed widget id must not mark the project as
    // changed, because nothing was stored.
    EXPECT_EQ(f.changes, 7);
}

// Storing and reloading run at different speeds: the text is stored with each keystroke, while the
// page reload waits for typing to pause.
TEST(CodeZoneSession, CodePageReloadsOnceAfterTyping)
{
    ZoneFixture f;
    f.session->setActiveCodeZone(QStringLiteral("pageCode"));
    QString typed;
    // Ten of the twelve characters are typed, so the text ends inside the closing tag, like any
    // half-typed state that has to be stored as it is.
    for (QChar c : QStringLiteral("<p>hello</p>").left(10)) {
        typed += c;
        f.session->setCodeZoneChange(typed);
        EXPECT_EQ(f.page.value("pageCode"), typed) << "each change is stored at once";
    }
    EXPECT_TRUE(f.reloads.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return !f.reloads.isEmpty(); }, 5000));
    // A second, late reload would come in this time, so the list is compared only after it.
    test::settle(500);
    EXPECT_EQ(f.reloads, QStringList{"1"});
}

// Attachment text is written after a pause, so the zone and project it belongs to have to be
// remembered when it is typed, not looked up when it lands.
TEST(CodeZoneSession, AttachmentTextGoesToTheAttachmentItWasTypedFor)
{
    ZoneFixture f;
    const QString css = projectAttachmentIdentifier(QStringLiteral("site.css"));
    f.session->setActiveCodeZone(css);
    f.session->setCodeZoneChange(QStringLiteral("b{color:red}"));
    // A save made in the pause cleared the unsaved mark: the bytes landing
    // after it set it again, so closing asks to save them.
    f.changes = 0;
    // Another zone opened before the pause ends.
    f.session->setActiveCodeZone(projectAttachmentIdentifier(QStringLiteral("app.js")));
    QStringList messages;
    // Connecting after the text was typed is early enough, since the attachment is written when
    // the pause ends.
    QObject::connect(f.session.get(), &CodeZoneSession::attachmentUpdated,
                     [&](bool, const QString &message) { messages << message; });
    ASSERT_TRUE(test::waitUntil([&] { return !messages.isEmpty(); }, 5000));
    EXPECT_EQ(messages.value(0), "Project Attachment (site.css) successfully updated.");
    EXPECT_EQ(f.attachment("site.css"), "b{color:red}");
    // app.js was the active zone when the pause ended, and it must still hold its first content.
    EXPECT_EQ(f.attachment("app.js"), "x");
    EXPECT_EQ(f.cssReloads, QStringList{"site.css"});
    EXPECT_EQ(f.changes, 1);

    // A copy, so the failing call cannot touch the fixture's own list.
    QVariantList list = f.projectAttachments;
    EXPECT_EQ(updateAttachmentContent(list, "none.css", "z", false).message,
              "Couldn't find attachment with provided name");
    // The record exists, but its data is a string and not bytes, which is reported with a message
    // different from the one for a missing name.
    QVariantList bad{QVariantMap{{"Name", "a.css"}, {"Data", "not bytes"}}};
    EXPECT_EQ(updateAttachmentContent(bad, "a.css", "z", false).message, "Failed to read stored attachment data");

    // Another tab comes to the front during the pause: the text still goes
    // to the project it was typed for, which is marked, not the new one.
    f.session->setActiveCodeZone(css);
    f.session->setCodeZoneChange(QStringLiteral("c{}"));
    f.activeProject = QStringLiteral("p2");
    messages.clear();
    f.changes = 0;
    ASSERT_TRUE(test::waitUntil([&] { return !messages.isEmpty(); }, 5000));
    // The fixture accepts attachment writes for p1 only, so this text proves that the project was
    // taken from the time of typing, although p2 is in front.
    EXPECT_EQ(f.attachment("site.css"), "c{}");
    EXPECT_EQ(f.otherChanges, QStringList{"p1"});
    // The plain change call would mark the project in front, p2, which has not changed.
    EXPECT_EQ(f.changes, 0);
    EXPECT_EQ(f.cssReloads, QStringList{"site.css"}) << "no reload into the other tab's page";
}

TEST(CodeZoneSession, FeedAndWidgetMessages)
{
    ZoneFixture f;
    // Gives the page header a text of its own, so the fallback from a widget zone below can be
    // told from an empty feed.
    f.page["headerExtraCode"] = "<meta>";
    f.session->setActiveCodeZone(QStringLiteral("docStartExtraCode"));
    ASSERT_TRUE(f.session->setCodeEditorDataFeed());
    // A zone with nothing stored still feeds successfully, with an empty text; empty is not a
    // failure.
    EXPECT_EQ(f.session->codeEditorFeedText(), "");
    f.session->setActiveCodeZone(QStringLiteral("cw-1"));
    ASSERT_TRUE(f.session->setCodeEditorDataFeed());
    // A widget id has no stored zone to feed from, so the call switches the active zone to
    // headerExtraCode and feeds that. Callers have to read the active zone again afterwards.
    EXPECT_EQ(f.session->activeCodeZone(), "headerExtraCode");
    EXPECT_EQ(f.session->codeEditorFeedText(), "<meta>");

    int opened = 0;
    QObject::connect(f.session.get(), &CodeZoneSession::zoneOpened, [&] { ++opened; });
    // Canvas messages are one string: widget id, separator, then the code in canvas form. The
    // handler splits it, opens the zone and restores the real PHP tags.
    f.session->editHandler(QStringLiteral("cw-1") + kCodeWidgetSeparator +
                           QStringLiteral("<zunds-php-snippet> echo 1; </zunds-php-snippet>"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.session->activeCodeZone(), "cw-1");
    EXPECT_EQ(f.session->codeEditorFeedText(), "<?php echo 1; ?>");
    // True here because the code came from the canvas itself; loading a placeholder further down
    // turns it off again.
    EXPECT_TRUE(f.session->codeWidgetCanvasPreview());

    // Store, store again (nothing), load the placeholder, make live.
    f.session->storeCodeWidgetData(QStringLiteral("cw-1") + kCodeWidgetSeparator + QStringLiteral("<b>x</b>"));
    // The id already has a record, so this text is dropped: the first one stays and the change
    // count remains 1.
    f.session->storeCodeWidgetData(QStringLiteral("cw-1") + kCodeWidgetSeparator + QStringLiteral("<i>y</i>"));
    ASSERT_EQ(f.widgets.size(), 1);
    EXPECT_EQ(f.widgets.value(0).toMap().value("data").toString(), "<b>x</b>");
    EXPECT_EQ(f.changes, 1);
    f.session->loadHTMLWidgetData(QStringLiteral("cw-1") + kCodeWidgetSeparator +
                                  QStringLiteral("<zundsappsnippet snippet-id=\"cw-1\"></zundsappsnippet>"));
    // The message held only a placeholder, so the text fed is the one stored for its id.
    EXPECT_EQ(f.session->codeEditorFeedText(), "<b>x</b>");
    EXPECT_FALSE(f.session->codeWidgetCanvasPreview());
    // The message names the source first and the new id second; the copy gets the source's stored
    // code.
    f.session->duplicateCodeWidgetData(QStringLiteral("cw-1") + kCodeWidgetSeparator + QStringLiteral("cw-2"));
    EXPECT_EQ(f.widgets.size(), 2);
    // cw-2 already exists from the duplication, so the pasted record of that id is skipped and
    // keeps "<b>x</b>", while cw-3 is new and joins. The list therefore grows from two to three
    // and not to four.
    f.session->insertPastedCodeWidget({QVariantMap{{"id", "cw-2"}, {"data", "other"}},
                                       QVariantMap{{"id", "cw-3"}, {"data", "three"}}});
    EXPECT_EQ(f.widgets.size(), 3);
    EXPECT_EQ(f.widgets.value(1).toMap().value("data").toString(), "<b>x</b>");
    // Emptied so that index 0 below is the script made by the removal.
    f.scripts.clear();
    f.session->removeCodeWidgetData(QStringLiteral("cw-1"));
    EXPECT_EQ(f.widgets.size(), 2);
    // Removing a stored widget hands its code back to the canvas, so the selected widget becomes
    // live and does not lose its content.
    EXPECT_EQ(f.scripts.value(0), "liveSelectedCodeWidget(\"<b>x</b>\");");
}

TEST(UsedCodeZones, ListFollowsThePageKindAndContent)
{
    auto keys = [](const QList<UsedCodeZone> &zones) {
        QStringList out;
        for (const UsedCodeZone &z : zones)
            out << z.zone;
        return out;
    };
    // The header holds a single character and the footer three. Only the footer is listed below,
    // so a text that short does not count as a used zone.
    QMap<QString, QString> project{{"headerExtraCodeGlobal", "x"}, {"footerExtraCodeGlobal", "<b>"}};
    QMap<QString, QString> page{{"headerExtraCode", ""}, {"docEndExtraCode", "a\nb\nc"}};
    EXPECT_EQ(keys(usedCodeZones(project, page, false, false)),
              (QStringList{"footerExtraCodeGlobal", "docEndExtraCode"}));
    EXPECT_TRUE(usedCodeZones({}, {}, false, false).isEmpty());
    // With the last argument set, the content no longer matters for the page's keys: six project
    // zones plus headerExtraCode, which is empty, and docEndExtraCode make eight.
    EXPECT_EQ(keys(usedCodeZones(project, page, false, true)).size(), 8) << "six project zones and the set page zones";
    // A code page lists its three main zones even when nothing is stored for them.
    EXPECT_EQ(keys(usedCodeZones({}, {}, true, false)),
              (QStringList{"pageCode", "docAdditionalCSSCode", "docAdditionalJSCode"}));
    EXPECT_EQ(usedZoneLineCount(QStringLiteral("a\nb\nc")), 3);
    // An empty text has no lines, although counting line breaks and adding one would give 1.
    EXPECT_EQ(usedZoneLineCount(QString()), 0);
    EXPECT_EQ(usedCodeZones(project, page, false, false).value(0).title, "Global Footer");
}
