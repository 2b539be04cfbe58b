// A component that is not installed, on the real window, engine and editor
// page against a loopback store: the store's answer offers the package, the
// user agrees, it is installed into the components folder and the panel
// shows the component's controls; a font chosen in its font selector reaches
// the instance and the component's function.
#include "../../canvas/ui/canvastestsupport.h"
#include "../../components/componentstoreserver.h"

#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "components/componentstore.h"
#include "components/feskpaths.h"
#include "components/installedfesks.h"
#include "fonts/ui/webfontmenu.h"
#include "inspector/fesk/ui/feskpanel.h"
#include "inspector/ui/sidebar.h"
#include "model/archive/keyedarchive.h"
#include "platform/preferences.h"
#include "support/libraryguard.h"
#include "support/scriptedprompter.h"
#include "inspectorsite.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Packs a small component as the store would deliver it and returns the archive's bytes. Both
// entries sit under grid/, and that top folder is the directory name the install test later
// expects in the installed record.
QByteArray feskStorePackage(const QString &zipPath)
{
    auto control = [](const char *type, const char *attr, const char *function, const char *title) {
        return QVariantMap{{QStringLiteral("type"), QString::fromLatin1(type)},
                           {QStringLiteral("attr"), QString::fromLatin1(attr)},
                           {QStringLiteral("function"), QString::fromLatin1(function)},
                           {QStringLiteral("title"), QString::fromLatin1(title)},
                           {QStringLiteral("includeTitle"), true}};
    };
    // The feskID equals the target-id of the instance in the test site; without that match the
    // installed package would not belong to the selected component.
    const QVariantMap data{{QStringLiteral("feskID"), QStringLiteral("grid-gallery-3")},
                           {QStringLiteral("title"), QStringLiteral("Grid Gallery")},
                           {QStringLiteral("UIArray"),
                            QVariantList{control("textfield", "caption", "captionChanged", "Caption"),
                                         control("fontselector", "font", "fontChanged", "Font")}}};
    // Both callbacks log to window.calls, and the font one adds the attribute name, so the test
    // can check both arguments.
    const QByteArray page = "<!doctype html><html><body><script>\n"
                            "window.calls = [];\n"
                            "function captionChanged(v, attr) { window.calls.push('caption:' + v); }\n"
                            "function fontChanged(v, attr) { window.calls.push('font:' + v + ':' + attr); }\n"
                            "</script></body></html>";
    return componentZipBytes(zipPath, {{QStringLiteral("grid/data.fesk"),
                                        archive::encodeKeyedArchive(archive::Value::fromVariant(data))},
                                       {QStringLiteral("grid/index.html"), page}});
}

// The loopback store is ready, and the search preference points to it, before the window opens the
// project, so no search goes to the real host. The tests differ only in whether that address still
// holds when the instance is selected.
class FeskStoreRoad : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Remembers whether the preference existed at all, not just its text: an empty optional
        // tells TearDown to remove the key instead of writing a value that was never there.
        if (Preferences().contains(QStringLiteral("storeSearchHost")))
            hostBefore = Preferences().stringValue(QStringLiteral("storeSearchHost"));
        Preferences().setText(QStringLiteral("storeSearchHost"), store.origin());
        // The product's package link uses the store's own origin, so the download comes back to
        // this server and is met by the /grid.zex reply set up next.
        store.reply(QStringLiteral("/wp-json/wp/v2/product"),
                             {200, componentStoreProduct(QStringLiteral("grid-gallery"), QStringLiteral("Grid Gallery"),
                                                         store.origin() + QStringLiteral("/grid.zex"))});
        store.reply(QStringLiteral("/grid.zex"), {200, feskStorePackage(dir.filePath(QStringLiteral("p.zex")))});
        // The instance has a caption but no font attribute, so after the install the caption shows
        // "Hi" while the font selector starts from its default.
        path = writeInspectorSite(dir, QStringLiteral("store.zund"), QStringLiteral("FESKSTO1"),
                                  QStringLiteral("<customfesk id=\"grid\" target-id=\"grid-gallery-3\""
                                                 " custom-fesk-name=\"Grid\" custom-fesk-software-version=\"1.0\""
                                                 " custom-attr-items=\"caption\" caption=\"Hi\"><div>grid</div></customfesk>"
                                                 "<p id=\"para\">Text</p>"));
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
        panel = bar->findChild<FeskPanel *>();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override
    {
        if (hostBefore)
            Preferences().setText(QStringLiteral("storeSearchHost"), *hostBefore);
        else
            Preferences().remove(QStringLiteral("storeSearchHost"));
    }
    QString js(const QString &script) { return evaluateNow(*window.WKwebCanvas(), script).toString(); }
    template <typename T>
    T *control(const char *attr)
    {
        // Only direct children with a matching feskAttr count, so this stays null while the panel
        // shows the not-installed view. The install wait depends on that.
        for (T *w : panel->customFeskView()->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->property("feskAttr").toString() == QLatin1String(attr))
                return w;
        return nullptr;
    }

    // A component the first test installs is gone before the next one (last to go).
    LibraryGuard library{{getFeskRootPath()}};
    // Declared before the window and so destroyed after it, which keeps the server there for as
    // long as the window may still talk to it.
    ComponentStoreServer store;
    std::optional<QString> hostBefore;
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
    FeskPanel *panel = nullptr;
};

} // namespace

TEST_F(FeskStoreRoad, AMissingComponentIsInstalledFromTheStoreAndItsFontSelectorReachesIt)
{
    js(QStringLiteral("Zunds.selection.select(document.getElementById('grid')); ''"));
    QPushButton *install = nullptr;
    // Waits for the button's text and not just for the button, because the store's answer arrives
    // over a socket and only that answer offers an install.
    ASSERT_TRUE(waitUntil([&] {
        install = panel->customFeskView()->findChild<QPushButton *>(QStringLiteral("missingCustomFeskButton"));
        return install && install->text() == QLatin1String("Install Fesk");
    }));
    ASSERT_FALSE(store.requests.isEmpty());
    // The number at the end of the target-id is not part of the search term.
    EXPECT_EQ(QUrlQuery(store.requests.first()).queryItemValue(QStringLiteral("search")), QStringLiteral("grid-gallery"));

    // The installed component's instance is clicked again on the canvas once installed.
    js(QStringLiteral("window.reclicks = 0; $('#grid').on('click', function () { reclicks++; }); ''"));
    // The answer has to be queued before the click, since the question is put while the click is
    // being handled.
    prompter.questionAnswers = {true};
    install->click();
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("Grid Gallery")));
    EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("127.0.0.1")));
    // The longer limit covers download, unpacking, installing and rebuilding the panel. The
    // caption field is described only in the package's data, so its appearance shows that all of
    // this is done.
    ASSERT_TRUE(waitUntil([&] { return control<QLineEdit>("caption") != nullptr; }, 20000));
    EXPECT_EQ(control<QLineEdit>("caption")->text(), QStringLiteral("Hi"));
    // Read from the list on disk, not from the running window. A missing or unreadable list
    // becomes an empty one, so the check below fails with a message instead of stopping on an
    // empty optional.
    const QVariantMap record =
        installedFeskRecord(readPropertyListArray(getFeskRootPath() + QStringLiteral("/installedFesks.plist"))
                                .value_or(QVariantList()),
                            QStringLiteral("grid-gallery-3"));
    EXPECT_EQ(record.value(QStringLiteral("feskRootDirName")).toString(), QStringLiteral("grid"));
    // The count must be exactly 1: the instance is clicked again, and by a handler bound before
    // the install, so it is still the same element on the page.
    EXPECT_TRUE(waitUntil([&] { return js(QStringLiteral("String(window.reclicks)")) == QLatin1String("1"); }))
        << js(QStringLiteral("String(window.reclicks)")).toStdString();

    // The component's page is loaded for the instance again.
    APIWorkWebView *api = canvasViewWidgets(window)->apiWorkWV;
    ASSERT_NE(api, nullptr);
    // The font may be chosen only after the page has defined its callback, or the last check would
    // wait for a call that had nowhere to go.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*api, QStringLiteral("typeof fontChanged")).toString() == QLatin1String("function");
    }));

    QPushButton *font = control<QPushButton>("font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->property("tag").toInt(), 999);
    // With no font stored on the instance, the selector shows its default name.
    EXPECT_EQ(font->text(), QStringLiteral("Sans Serif"));
    font->click();
    webFontMenu *menu = webFontMenu::sidebarMenu(&window);
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    // The font is handed over as a quoted CSS family name. The quotes must be gone in all three
    // places checked next: the button, the attribute and the script's argument.
    menu->selectFont(QStringLiteral("\"Roboto\""));
    EXPECT_EQ(font->text(), QStringLiteral("Roboto"));
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('grid').getAttribute('font')")) == QLatin1String("Roboto");
    }));
    // Compares the complete log, so choosing the font has to be the only call since the page was
    // loaded; rebuilding the panel must not report the caption as changed.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*api, QStringLiteral("window.calls.join('|')")).toString() == QLatin1String("font:Roboto:font");
    }));
}

TEST_F(FeskStoreRoad, AStoreThatCannotBeReachedShowsTheNotFoundPanel)
{
    // Replaces the address SetUp stored with a loopback port on which this test starts no server.
    // TearDown still restores the right value, because the earlier host was remembered before
    // either change.
    Preferences().setText(QStringLiteral("storeSearchHost"), QStringLiteral("http://127.0.0.1:9"));
    js(QStringLiteral("Zunds.selection.select(document.getElementById('grid')); ''"));
    QPushButton *button = nullptr;
    // Any button ends the wait, since the failed search may take a moment to report; its text is
    // checked afterwards, so a wrong offer to install shows up as a clear mismatch and not as a
    // timeout.
    ASSERT_TRUE(waitUntil([&] {
        button = panel->customFeskView()->findChild<QPushButton *>(QStringLiteral("missingCustomFeskButton"));
        return button != nullptr;
    }));
    EXPECT_EQ(button->text(), QStringLiteral("Visit Zunds Store"));
}
