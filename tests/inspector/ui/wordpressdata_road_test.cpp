// The WordPress data button and popover on the real window: shown only for a
// WordPress project (the toolbar group widens by it), the popover's zero
// counts without live data, and its refill when the loader reports the end.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "app/ui/wirewordpressdata.h"
#include "cms/cmshooks.h"
#include "cms/wordpress/ui/wordpressdataloadingview.h"
#include "cms/wordpress/ui/wordpressdatapopover.h"
#include "inspectorsite.h"
#include "cms/wordpress/wordpresslivedata.h"
#include "fonts/fontservices.h"
#include "inspector/ui/sidebar.h"
#include "platform/docktile.h"
#include "platform/preferences.h"
#include "support/loopbackhttps.h"
#include "support/scriptedprompter.h"

#include <QTemporaryDir>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Fixed answers for the CMS hooks, put in place of live data while the first test's popover is
// open. It overrides three methods: two post groups of three records each, one menu item and a
// site name. Anything else, such as the widget data, is left to the CmsHooks base, which is why
// the widget icon is still expected to be a cross after the refill.
struct WordpressRoadHooks : CmsHooks
{
    QVariantList wordpressPostGroups() const override
    {
        // The records are empty maps because the checks read only how many there are: three under
        // "master-post" become "Posts: 3", three under "product" become "Custom Posts: 3".
        const QVariantList three = {QVariantMap{}, QVariantMap{}, QVariantMap{}};
        return {QVariantMap{{QStringLiteral("name"), QStringLiteral("master-post")},
                            {QStringLiteral("array"), three}},
                QVariantMap{{QStringLiteral("name"), QStringLiteral("product")},
                            {QStringLiteral("array"), three}}};
    }
    QVariantList wordpressMenuItems() const override { return {QVariantMap{}}; }
    QVariantMap wordpressLiveSiteData() const override
    {
        return {{QStringLiteral("name"), QStringLiteral("Shop")}};
    }
};

// Writes a one-page project into the given directory and returns what the window opens. The tests
// vary the CMS through the last argument, "wordpress" or "static", so a difference in the toolbar
// comes from that setting. The directory has to outlive the window that opens the file.
QString writeWordpressRoadProject(const QTemporaryDir &dir, const char *file, const char *id, const char *cms)
{
    ProjectState state;
    state.projectID = QString::fromLatin1(id);
    state.projectCMS = QString::fromLatin1(cms);
    // The popover names only the host of this address, so the simulation label is expected to read
    // shop.example.com without scheme or slash.
    state.siteWebAddress = QStringLiteral("https://shop.example.com/");
    state.zundData =
        QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                       "<div class=\"container\"><p>x</p></div></section></div>");
    return writeInspectorProject(dir, QString::fromLatin1(file), state);
}

} // namespace

// Goes through one window in a fixed order: popover without data, refill with the fixed hooks, CMS
// setting changed in place, then a second project in another tab. Each stage starts from the state
// the one before it left, so they cannot be reordered freely.
TEST(WordpressDataRoad, TheButtonFollowsTheProjectsCmsAndOpensThePopover)
{
    // The directory and the prompter are declared before the window, so they are destroyed after
    // it and stay valid for as long as the window may use them.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter,
                                  writeWordpressRoadProject(dir, "wp.zund", "WPROAD01", "wordpress")),
              nullptr);
    WordpressDataControls *controls = wordpressDataControls(window);
    ASSERT_NE(controls, nullptr);
    QPushButton *button = window.findChild<QPushButton *>(QStringLiteral("wordpressDataBtn"));
    // The button found by its object name must be the very one the controls hold, as later steps
    // use either route to it.
    ASSERT_EQ(button, controls->wordpressDataBtn);
    CanvasViewWidgets *widgets = canvasViewWidgets(window);
    QWidget *row = window.tabBar()->parentWidget();
    ASSERT_TRUE(waitUntil([&] { return button->isVisible(); }));
    // The group takes the button's width and 12 more, and ends 8 before the edge.
    EXPECT_EQ(widgets->rightToolbarControlContainer->width(), 332 + button->width() + 12);
    // QRect::right() is left + width - 1, so 1 is added to get the real outer edge before it is
    // compared with the row's width less 8.
    EXPECT_EQ(widgets->rightToolbarControlContainer->geometry().right() + 1, row->width() - 8);

    // Without live data: zero counts, crosses, 70 high and as wide as its view.
    button->click();
    WordpressDataPopover *popover = controls->wordpressDataPopover;
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(waitUntil([&] { return popover->isVisible(); }));
    EXPECT_EQ(popover->height(), 70);
    EXPECT_EQ(popover->width(), popover->wordpressDataPopoverView()->width());
    // Looks the label up on each call, so the same helper reads the zero counts now and the new
    // counts after the refill. The "worpress" spelling is part of the names passed to the popover
    // and has to match there.
    const auto text = [&](const char *name) { return popover->label(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("worpressSimulationInfoLabel"),
              QStringLiteral("Simulation content from shop.example.com."));
    EXPECT_EQ(text("worpressPostsLoadedLabel"), QStringLiteral("Posts: 0"));
    EXPECT_EQ(text("worpressCustomPostsLoadedLabel"), QStringLiteral("Custom Posts: 0"));
    EXPECT_EQ(text("worpressCustomFieldsLoadedLabel"), QStringLiteral("Custom Fields: 0"));
    EXPECT_EQ(text("worpressPagesLoadedLabel"), QStringLiteral("Pages: 0"));
    EXPECT_EQ(text("worpressWidgetDataLoadedLabel"), QStringLiteral("Widget Zones: 0"));
    EXPECT_EQ(text("worpressMenuDataLoadedLabel"), QStringLiteral("Menu Items: 0"));
    for (const char *icon : {"wordpressCustomPostLoadedIcon", "wordpressCustomFieldLoadedIcon",
                             "wordpressWidgetDataLoadedIcon", "wordpressMenuDataLoadedIcon"})
        EXPECT_EQ(popover->iconName(QString::fromLatin1(icon)), QStringLiteral("cross-icon")) << icon;

    // The loader ends with data: the open popover refills and grows.
    NeighbourHook<CmsHooks>::install(std::make_shared<WordpressRoadHooks>());
    // No loader runs here: the signal is sent by hand. The hooks must be installed before it, and
    // the height and labels are checked straight after with no wait, so the popover has to refill
    // while the signal is being delivered.
    Q_EMIT CmsEvents::instance().wordpressDataLoadingEnded();
    EXPECT_EQ(popover->height(), 290);
    EXPECT_EQ(text("worpressPostsLoadedLabel"), QStringLiteral("Posts: 3"));
    EXPECT_EQ(text("worpressCustomPostsLoadedLabel"), QStringLiteral("Custom Posts: 3"));
    EXPECT_EQ(popover->iconName(QStringLiteral("wordpressCustomPostLoadedIcon")),
              QStringLiteral("tick-icon"));
    EXPECT_EQ(popover->iconName(QStringLiteral("wordpressMenuDataLoadedIcon")), QStringLiteral("tick-icon"));
    EXPECT_EQ(popover->iconName(QStringLiteral("wordpressWidgetDataLoadedIcon")),
              QStringLiteral("cross-icon"));
    // The hooks were installed through a static call and not on this window, so they are taken out
    // again here; left in place, they would go on answering after this check.
    NeighbourHook<CmsHooks>::install(nullptr);
    // The popover is open at this point, so the toggle closes it.
    controls->toggleWordpressDataPopover();
    EXPECT_FALSE(popover->isVisible());

    // The project's CMS setting changes: the button follows.
    ProjectState *state = window.projectTabs().projectState(window.document().activeOpenProjectID());
    ASSERT_NE(state, nullptr);
    // The state is edited in place, which by itself tells nobody; the signal that follows is what
    // makes the button look at the setting again.
    state->projectCMS = QStringLiteral("static");
    Q_EMIT CmsEvents::instance().projectCmsChanged();
    // isHidden() reads the button's own hidden flag, so the result does not depend on whether its
    // parents are on screen, as isVisible() would.
    EXPECT_TRUE(button->isHidden());
    state->projectCMS = QStringLiteral("wordpress");
    Q_EMIT CmsEvents::instance().projectCmsChanged();
    EXPECT_FALSE(button->isHidden());

    // A static project in the next tab: no button, the plain group.
    ASSERT_TRUE(openAndWait(window, writeWordpressRoadProject(dir, "static.zund", "WPROAD02", "static")));
    // The second project becomes active in the same window, so this is the same button and group
    // as before, now expected at 332 without the button's width and the extra 12.
    ASSERT_TRUE(waitUntil([&] { return button->isHidden(); }));
    EXPECT_EQ(widgets->rightToolbarControlContainer->width(), 332);
    EXPECT_EQ(widgets->rightToolbarControlContainer->geometry().right() + 1, row->width() - 8);
}

// The live road on the real window: a WordPress project read from disk asks
// first, then its https site fills the popover; Refresh asks the site again;
// a plain http address elsewhere is refused with a message and no request.
TEST(WordpressDataRoad, AProjectsSiteFillsThePopoverAfterItAsksAndOnRefresh)
{
    // A local https server plays the WordPress site. It is created before the window, so it is
    // still there when the window is destroyed.
    LoopbackHttps site;
    ASSERT_TRUE(site.isListening());
    auto answer = [](const char *body) { return LoopbackHttps::Response{200, QByteArray(body), "application/json"}; };
    // The counts checked later come from these bodies: two posts give "Posts: 2", and the single
    // entry in the preview's menu gives "Menu Items: 1".
    site.route(QStringLiteral("/wp-json/"), answer(R"({"name":"Shop","description":"d","home":"https://s.test/"})"));
    site.route(QStringLiteral("/wp-json/wp/v2/posts"), answer(R"([{"title":{"rendered":"A"}},{"title":{"rendered":"B"}}])"));
    site.route(QStringLiteral("/wp-json/wp/v2/pages"), answer("[]"));
    site.route(QStringLiteral("/wp-json/wp/v2/zunds_preview"),
               answer(R"({"max_posts":2,"menu":[{"menu_item_parent":0,"title":"Home","url":"https://s.test/"}]})"));
    Preferences prefs;
    // An empty optional means the setting was absent, which is not the same as present with some
    // text: the first is undone by removing the key, the second by writing the text back.
    const std::optional<QString> before = prefs.contains(fontsetting::trustedCertificate)
                                              ? std::optional<QString>(prefs.stringValue(fontsetting::trustedCertificate))
                                              : std::nullopt;
    // Has to be set before the project opens, because opening it is what starts the first fetch
    // from the local https site.
    prefs.setText(fontsetting::trustedCertificate, site.certificateFile());
    // Puts the setting back from a destructor because a failed ASSERT returns from the test at
    // once and would skip any clean-up at its end. As it is declared before the window, it runs
    // after the window is gone.
    struct Restore
    {
        std::optional<QString> value;
        ~Restore()
        {
            if (value)
                Preferences().setText(fontsetting::trustedCertificate, *value);
            else
                Preferences().remove(fontsetting::trustedCertificate);
        }
    } restore{before};

    QTemporaryDir dir;
    ProjectState state;
    state.projectID = QStringLiteral("WPLIVE01");
    state.projectCMS = QStringLiteral("wordpress");
    state.siteWebAddress = site.origin() + QLatin1Char('/');
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><p>x</p></div></section></div>");
    ScriptedPrompter prompter;
    // The question comes up while the project opens, so the "yes" has to be waiting before the
    // window is given the file.
    prompter.questionAnswers = {true};
    // The spy is connected before the window exists, so icon changes made during opening are
    // recorded too.
    QSignalSpy tile(&DockTile::instance(), &DockTile::stateChanged);
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeInspectorProject(dir, QStringLiteral("live.zund"), state)), nullptr);
    WordpressDataControls *controls = wordpressDataControls(window);
    ASSERT_NE(controls, nullptr);
    // The preview route doubles as the load counter: one hit after opening, two after Refresh.
    ASSERT_TRUE(waitUntil([&] { return site.hits(QStringLiteral("/wp-json/wp/v2/zunds_preview")) == 1; }, 30000));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.first().title, QStringLiteral("Load Wordpress Simulation Data"));

    controls->wordpressDataBtn->click();
    WordpressDataPopover *popover = controls->wordpressDataPopover;
    const auto text = [&](const char *name) { return popover->label(QString::fromLatin1(name))->text(); };
    // A counted request only shows that the site was asked; its answer may still be on the way, so
    // the label gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return text("worpressPostsLoadedLabel") == QStringLiteral("Posts: 2"); }, 30000));
    EXPECT_EQ(text("worpressMenuDataLoadedLabel"), QStringLiteral("Menu Items: 1"));
    EXPECT_EQ(popover->height(), 290);
    // The window's overlay said the data is in, then went.
    WordpressDataLoadingView *loading = controls->dataLoadingView;
    ASSERT_NE(loading, nullptr);
    // The load may still be finishing when this is read, so both texts are accepted. Once the
    // overlay has gone, only the "Data Loaded" text passes.
    EXPECT_TRUE(loading->dataLoadingLabel->text().startsWith(QStringLiteral("Data Loaded : "))
                || loading->dataLoadingLabel->text().startsWith(QStringLiteral("Fetching Data : ")))
        << loading->dataLoadingLabel->text().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !loading->isVisible(); }, 10000));
    EXPECT_TRUE(loading->dataLoadingLabel->text().startsWith(QStringLiteral("Data Loaded : ")));
    // The window icon showed the download, then a tick, then the program's own.
    QStringList tileStates;
    // Each recorded signal is a list of its arguments, and the first one is the state's name.
    for (const QList<QVariant> &change : tile)
        tileStates << change.at(0).toString();
    const qsizetype downloading = tileStates.indexOf(QStringLiteral("download"));
    EXPECT_GE(downloading, 0) << tileStates.join(QLatin1Char(' ')).toStdString();
    // The search for "tick" starts at the download's position, so an earlier tick does not count.
    // With the states download, tick the positions are 0 and 1; with no tick the result is -1 and
    // the check fails.
    EXPECT_GT(tileStates.indexOf(QStringLiteral("tick"), downloading), downloading);
    // Asks the icon for its present state instead of reading the spy's list, which was copied
    // above and misses changes that come later.
    EXPECT_TRUE(waitUntil([&] { return DockTile::instance().state() == QStringLiteral("normal"); }, 10000));

    // A preview's clean copy: the loop shows the site's two posts, each
    // with its numbered placeholders for the simulation to fill.
    WebCanvasView &canvas = *window.WKwebCanvas();
    // Turns the page's container into a post loop whose template is a single heading, so each post
    // should add exactly one heading to the copy.
    evaluateNow(canvas, QStringLiteral("var c = document.querySelector('#pc-1 .container');"
                                       "c.setAttribute('wp-post-loop-container-type', 'post');"
                                       "c.innerHTML = '<h3>%WP_title%</h3>';"));
    // Preview mode and the simulation lines built from the live data are joined into one script,
    // so the page has both before the clean copy is asked for.
    QString script = QStringLiteral("appPreviewMode = true;");
    for (const QString &line : wordpresslive::previewSimScripts(controls->liveData()))
        script += line;
    evaluateNow(canvas, script);
    const QString copy = evaluateNow(canvas, QStringLiteral("String(getSectionCleanHTML('.page[data-pn]', 'static', '1', 0))")).toString();
    // The canvas stays in use after this, so the preview flag and the simulated post count are
    // cleared from the page.
    evaluateNow(canvas, QStringLiteral("appPreviewMode = false; delete window.wpSimPostCount;"));
    EXPECT_TRUE(copy.contains(QStringLiteral("<h3>%WP_title_0%</h3><h3>%WP_title_1%</h3>"))) << copy.toStdString();
    EXPECT_FALSE(copy.contains(QStringLiteral("wp-post-loop-container-type"))) << copy.toStdString();

    // Refresh asks the site again.
    popover->refreshButton()->click();
    // The total is compared, so 2 means one further request since the project was opened.
    ASSERT_TRUE(waitUntil([&] { return site.hits(QStringLiteral("/wp-json/wp/v2/zunds_preview")) == 2; }, 30000));

    // An address that is no web address: the fetch fails with its alert.
    ProjectState *open = window.projectTabs().projectState(window.document().activeOpenProjectID());
    ASSERT_NE(open, nullptr);
    open->siteWebAddress = QStringLiteral("ftp://shop.example.com/");
    // Taken before the click, so the wait below ends on the message this refresh causes and not on
    // an earlier one.
    const qsizetype shown = prompter.shown.size();
    // The second request being counted does not mean its load is over. Waiting for the loader to
    // be idle keeps that load apart from the one started with the new address.
    ASSERT_TRUE(waitUntil([&] { return !controls->loader()->busy(); }, 30000));
    popover->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return prompter.shown.size() == shown + 1; }, 30000));
    EXPECT_EQ(prompter.shown.last().kind, QStringLiteral("alert"));
    EXPECT_EQ(prompter.shown.last().message,
              QStringLiteral("Sorry, Zunds is not able to load any Wordpress data from the domain shop.example.com."));
    EXPECT_FALSE(loading->isVisible());
}

// The new-project sheet's offer: "Yes, Generate" adds the seven pages a
// WordPress theme needs, in order; "Cancel" adds none.
TEST(WordpressDataRoad, TheRequiredThemePagesAreAddedWhenTheUserAgrees)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeWordpressRoadProject(dir, "pages.zund", "WPPAGES1", "wordpress")),
              nullptr);
    ProjectState *state = window.projectTabs().projectState(window.document().activeOpenProjectID());
    ASSERT_NE(state, nullptr);
    // Pages are counted relative to what the project already holds: with 1 page before, the new
    // ones sit at indexes 1 to 7.
    const qsizetype pagesBefore = state->pageData.size();
    // The answers are replaced before each call: false stands for "Cancel", true for "Yes,
    // Generate". The count after the refusal is checked without a wait, while the added pages are
    // waited for.
    prompter.questionAnswers = {false};
    cmsHooks().generateRequiredWordpressThemePages();
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Generate Pages"));
    EXPECT_EQ(state->pageData.size(), pagesBefore);
    prompter.questionAnswers = {true};
    cmsHooks().generateRequiredWordpressThemePages();
    ASSERT_TRUE(waitUntil([&] { return state->pageData.size() == pagesBefore + 7; }, 10000));
    QStringList names;
    // Starts at the old count, so only the new pages are compared, and the list comparison also
    // fixes their order.
    for (qsizetype i = pagesBefore; i < state->pageData.size(); ++i)
        names << state->pageData.at(i)->name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("single"), QStringLiteral("page"), QStringLiteral("author"),
                                  QStringLiteral("category"), QStringLiteral("search"), QStringLiteral("tag"),
                                  QStringLiteral("archive")}));
}

// The project's custom fields and customizer items in the inspector's data
// pop-ups: the text source and the image source list both kinds, the
// custom-field container its fields; each choice binds the element to the
// item's token, and the pop-up shows the binding when it is selected again.
TEST(WordpressDataRoad, CustomFieldsAndCustomizerItemsAreChosenFromTheDataPopups)
{
    QTemporaryDir dir;
    ProjectState state;
    state.projectID = QStringLiteral("WPFEED01");
    state.projectCMS = QStringLiteral("wordpress");
    // Builds the archived form of a record list in which each record holds just a name, the part
    // the pop-ups turn into an entry such as "price : Custom Field".
    auto records = [](std::initializer_list<const char *> names) {
        QVariantList list;
        for (const char *name : names)
            list << QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)}};
        return archive::Value::fromVariant(list);
    };
    state.wpCustomFieldDataArray = records({"price", "colour"});
    state.wpCustomizerDataArray = records({"Hero Title"});
    // One target for each pop-up: a paragraph for the text source, an image for the image source
    // and a container for the custom field.
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><div class=\"container\">"
        "<p id=\"feed\">x</p><img id=\"pic\" src=\"img/placeholder-image.png\">"
        "<div id=\"box\" class=\"wp-custom-field-container\" data-wp-custom-field=\"\"><p>y</p></div>"
        "</div></section></div>");
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = openInspectorWindow(window, prompter, writeInspectorProject(dir, QStringLiteral("feeds.zund"), state));
    ASSERT_NE(bar, nullptr);
    WebCanvasView &canvas = *window.WKwebCanvas();
    // Takes a changed sidebar title as the sign that the selection has arrived. Two selections in
    // a row must therefore be of elements with different titles, or the wait runs out; the order
    // feed, pic, box keeps to that.
    const auto select = [&](const char *id) {
        const QString before = bar->titleLabel()->text();
        evaluateNow(canvas, QStringLiteral("Zunds.selection.select(document.getElementById('%1')); 1").arg(QLatin1String(id)));
        return waitUntil([&] { return bar->titleLabel()->text() != before; });
    };
    // String() turns the null of a missing attribute into the text "null", so the helper gives
    // back a string either way.
    const auto attribute = [&](const char *id, const char *name) {
        return evaluateNow(canvas, QStringLiteral("String(document.getElementById('%1').getAttribute('%2'))")
                                       .arg(QLatin1String(id), QLatin1String(name)))
            .toString();
    };
    // Chooses an entry as a user would. setCurrentIndex() alone does not emit activated(), so the
    // signal is sent by hand; an entry that is not listed gives false and leaves the box as it
    // was.
    const auto choose = [](QComboBox *box, const QString &text) {
        const int index = box->findText(text);
        if (index < 0)
            return false;
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
        return true;
    };

    // Text: both kinds are offered; a custom field binds the text and shows
    // its token, which the theme prints as the field's value.
    ASSERT_TRUE(select("feed"));
    auto *text = bar->findChild<QComboBox *>(QStringLiteral("textDataPopBtn"));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(waitUntil([&] { return text->findText(QStringLiteral("Hero Title : Customizer")) >= 0; }));
    // Customizer items are listed after the custom fields.
    EXPECT_GT(text->findText(QStringLiteral("Hero Title : Customizer")), text->findText(QStringLiteral("colour : Custom Field")));
    ASSERT_TRUE(choose(text, QStringLiteral("price : Custom Field")));
    // The entry's suffix selects the form of the token and its name goes inside: "price : Custom
    // Field" becomes %WP_CustomField(price)%.
    ASSERT_TRUE(waitUntil([&] { return attribute("feed", "text-data-feed") == QStringLiteral("%WP_CustomField(price)%"); }));
    EXPECT_EQ(evaluateNow(canvas, QStringLiteral("document.getElementById('feed').textContent")).toString(),
              QStringLiteral("%WP_CustomField(price)%"));

    // Image: the WordPress images and the customizer item.
    ASSERT_TRUE(select("pic"));
    auto *image = bar->findChild<QComboBox *>(QStringLiteral("imageSourceBtn"));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(waitUntil([&] { return image->findText(QStringLiteral("Hero Title : Customizer")) >= 0; }));
    ASSERT_TRUE(choose(image, QStringLiteral("Featured Image (MD)")));
    // The two kinds of image source bind through different attributes: a WordPress image writes
    // data-img-source, a customizer item writes its token to data-wp-custom-field.
    ASSERT_TRUE(waitUntil([&] { return attribute("pic", "data-img-source") == QStringLiteral("5"); }));
    ASSERT_TRUE(choose(image, QStringLiteral("Hero Title : Customizer")));
    ASSERT_TRUE(waitUntil([&] { return attribute("pic", "data-wp-custom-field") == QStringLiteral("%WP_CustomizerData(Hero Title)%"); }));

    // Container: the custom fields only, bound with the object form.
    ASSERT_TRUE(select("box"));
    auto *field = bar->findChild<QComboBox *>(QStringLiteral("wpCustomFieldTypeBtn"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitUntil([&] { return field->findText(QStringLiteral("colour : Custom Field")) >= 0; }));
    // findText() gives -1 for an entry that is not there. This is checked only after a custom
    // field has appeared, so the list is known to be filled and not merely still empty.
    EXPECT_LT(field->findText(QStringLiteral("Hero Title : Customizer")), 0);
    ASSERT_TRUE(choose(field, QStringLiteral("colour : Custom Field")));
    ASSERT_TRUE(waitUntil([&] { return attribute("box", "data-wp-custom-field") == QStringLiteral("%WP_customFieldObject(colour)%"); }));

    // Selected again, each pop-up shows its binding.
    ASSERT_TRUE(select("feed"));
    // The choice made for the paragraph has to come back from the element itself, since other
    // elements have been selected in between.
    EXPECT_TRUE(waitUntil([&] { return text->currentText() == QStringLiteral("price : Custom Field"); }));
    ASSERT_TRUE(select("pic"));
    EXPECT_TRUE(waitUntil([&] { return image->currentText() == QStringLiteral("Hero Title : Customizer"); }));
    ASSERT_TRUE(select("box"));
    EXPECT_TRUE(waitUntil([&] { return field->currentText() == QStringLiteral("colour : Custom Field"); }));
}

// A column's post loop over a post type named with two words: the inspector's
// Post Loop pop-up stores the key the theme registers the type under, and
// shows the type again when the column is selected again.
TEST(WordpressDataRoad, ALoopOverAPostTypeOfTwoWordsKeepsTheThemesKey)
{
    QTemporaryDir dir;
    ProjectState state;
    state.projectID = QStringLiteral("WPLOOP01");
    state.projectCMS = QStringLiteral("wordpress");
    // The name holds a space and capitals on purpose, so that the shown name and the stored key
    // differ.
    state.wpCustomPostDataArray = archive::Value::fromVariant(
        QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("Case Study")}}});
    // The first column has no loop yet, so its attribute starts out missing; the second already
    // loops over "post" and serves as the selection to move away to.
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><div class=\"container\">"
        "<div class=\"row\"><div id=\"loop\" class=\"col\"><h3>%WP_title%</h3></div>"
        "<div id=\"other\" class=\"col\" wp-post-loop-container-type=\"post\"><p>x</p></div></div></div></section></div>");
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = openInspectorWindow(window, prompter, writeInspectorProject(dir, QStringLiteral("loops.zund"), state));
    ASSERT_NE(bar, nullptr);
    WebCanvasView &canvas = *window.WKwebCanvas();
    // Unlike the helper in the test above, this one does not wait: both elements are columns, and
    // the callers wait for the pop-up's contents instead.
    const auto select = [&](const char *id) {
        evaluateNow(canvas, QStringLiteral("Zunds.selection.select(document.getElementById('%1')); 1").arg(QLatin1String(id)));
    };
    select("loop");
    auto *type = bar->findChild<QComboBox *>(QStringLiteral("wordpressPostLoopTypeBtn"));
    ASSERT_NE(type, nullptr);
    // The pop-up must be both on show for the column and filled with the project's own post type
    // before an entry can be chosen.
    ASSERT_TRUE(waitUntil([&] { return type->isVisibleTo(bar) && type->findText(QStringLiteral("Case Study")) >= 0; }));
    const int index = type->findText(QStringLiteral("Case Study"));
    type->setCurrentIndex(index);
    Q_EMIT type->activated(index);
    const auto loopType = [&] {
        return evaluateNow(canvas, QStringLiteral("String(document.getElementById('loop').getAttribute("
                                                  "'wp-post-loop-container-type'))"))
            .toString();
    };
    // Waits for any value at all and compares it afterwards, so a wrong key is reported as a
    // mismatch with its text and not as a bare timeout.
    ASSERT_TRUE(waitUntil([&] { return loopType() != QStringLiteral("null"); }));
    // "Case Study" is stored in lower case with the space as an underscore.
    EXPECT_EQ(loopType(), QStringLiteral("case_study"));

    select("other");
    // The pop-up has to leave "Case Study" first. Without this step the last check could pass on
    // the old choice still standing in the box, and not on the stored key being turned back into
    // the type's name.
    ASSERT_TRUE(waitUntil([&] { return type->currentText() == QStringLiteral("Post"); }));
    select("loop");
    EXPECT_TRUE(waitUntil([&] { return type->currentText() == QStringLiteral("Case Study"); })) << type->currentText().toStdString();
}
