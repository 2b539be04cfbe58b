// The interaction script generator: statements by kind, conditions, page
// addresses, helpers, and the script run in a JS engine.
#include "interactions/interactioncatalogue.h"
#include "interactions/interactiongenerator.h"
#include "interactions/interactionrecords.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QJSEngine>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Lays the given values over the catalogue's template for the kind, so a test names just the
// fields it cares about and the rest keep the template's defaults. A page rule without new-tab,
// for one, opens a new tab.
QVariantMap genRule(const char *type, QVariantMap values = {})
{
    // The player type is part of the lookup, as audio and video players are told apart by it. For
    // other kinds it is empty text.
    const archive::Value t = ruleTemplateRecord(ruleTemplateIndex(QString::fromLatin1(type),
                                                                  values.value(QStringLiteral("player-type")).toString()));
    // A kind without a template, such as no-such-kind, becomes a rule with nothing but its type,
    // so the generator can be given kinds the catalogue does not know.
    QVariantMap rule = t.isDictionary() ? t.toVariant().toMap() : QVariantMap{{QStringLiteral("type"), QString::fromLatin1(type)}};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        rule.insert(it.key(), it.value());
    // Set last, so it wins over the template and over the values passed in. Rules built here all
    // share the id 1.
    rule.insert(QStringLiteral("rule-id"), QStringLiteral("1"));
    return rule;
}

// Interactions made here share one id as well. The tests can still call one from another because
// calls find their target by name.
QVariantMap genInteraction(const QString &name, const QVariantList &rules, bool exported = true)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("export"), exported},
            {QStringLiteral("interaction-id"), QStringLiteral("zunds-interaction-id-1")},
            {QStringLiteral("rules"), rules}};
}

InteractionScriptRun genRun(const QVariantList &interactions)
{
    InteractionScriptRun run;
    run.interactions = interactions;
    run.frameworkVersion = QStringLiteral("bootstrap5");
    // Gives the three answers a page lookup can have: an empty path for the home page, a folder
    // path for page 2, and no value for an unknown page. With no value the generator writes the
    // rule's own text, so page 9 becomes the address "9".
    run.pagePath = [](const QString &id) -> std::optional<QString> {
        if (id == QLatin1String("1"))
            return QString();
        if (id == QLatin1String("2"))
            return QStringLiteral("about/");
        return std::nullopt;
    };
    return run;
}

// The one statement a single rule makes (the line after the header).
QString statementOf(const QVariantMap &rule, InteractionScriptRun run = genRun({}))
{
    // The run is taken by value, so replacing its interactions leaves the caller's run as it was.
    // The page test counts on this when it passes the same run several times.
    run.interactions = {genInteraction(QStringLiteral("t"), {rule})};
    const QStringList lines = generateCustomInteractions(run).script.split(QLatin1Char('\n'));
    // The header, the statement, the closing brace: no statement, two lines.
    return lines.size() > 2 ? lines.at(1).trimmed() : QString();
}

} // namespace

// The rows pin down how values are cleaned. A list of targets loses its commas, a bare hero gains
// a hash, and #body becomes the tag name body. A visibility target is one id, so "#a b" shrinks to
// "ab". Numbers drop their unit, as 1000ms gives 1000. In "Hi data(data-name)" the marker turns
// into a lookup joined to the text, and the empty rest after it adds nothing.
TEST(InteractionGenerator, StatementsByKindAreLiteralsAndWholeNumbers)
{
    const struct
    {
        QVariantMap rule;
        // Empty text means that the rule must make no statement at all, as for a player action
        // outside the known ones. An unknown condition still opens a block, but one that never
        // runs, so its endif keeps a partner.
        const char *statement;
    } rows[] = {
        {genRule("class", {{"value", "hero, .card #body"}, {"classes", "a b"}}),
         R"(toggleElementClasses("#hero .card body", "a b");)"},
        {genRule("visibility", {{"value", "#a b"}}), R"(toggleElementVisibility("ab");)"},
        {genRule("alert", {{"value", "Hi data(data-name)"}}), R"(alert("Hi " + getZundsElemData("data-name"));)"},
        {genRule("alert", {{"value", "Don't"}}), R"(alert("Don't");)"},
        {genRule("cookie", {{"cookie-id", "seen"}, {"value", "1"}, {"days", "0"}}), R"(setWebsiteCookie("seen", "1", 0);)"},
        {genRule("pause-interaction", {{"value", "1000ms"}}), "await pauseInteraction(1000);"},
        {genRule("click", {{"value", "btn"}}), R"(document.querySelector("#btn")?.click();)"},
        {genRule("check", {{"value", ".box"}, {"selected", 0}}),
         R"(var checkEl = document.querySelector(".box"); if (checkEl) {checkEl.checked = false;})"},
        {genRule("js", {{"value", "doThing()"}}), "doThing();"},
        {genRule("tab", {{"value", "#t1"}}), R"(new bootstrap.Tab(document.getElementById("t1")).show();)"},
        {genRule("modal", {{"value", "m"}}), R"(var modal = new bootstrap.Modal("#m");modal.toggle();)"},
        {genRule("player", {{"value", "a"}, {"action", "mute"}, {"player-type", "audio"}}),
         R"(document.querySelector("#a").muted = true;)"},
        {genRule("player", {{"value", "v"}, {"action", "play"}, {"player-type", "video"}}),
         R"(document.querySelector("#v video").play();)"},
        {genRule("player", {{"value", "v"}, {"action", "play();alert(1)"}}), ""},
        {genRule("telephone", {{"value", "+44 1"}}), R"(window.location.href = "tel:+44 1";)"},
        {genRule("page", {{"value", "9"}, {"new-tab", 0}}), R"(window.location.href = "9";)"},
        {genRule("set-local-storage", {{"key", "k"}, {"value", "v"}}), R"(localStorage.setItem("k", "v");)"},
        // A rule's stored code is never what the script runs.
        {genRule("alert", {{"value", "x"}, {"code", "fetch('//x');"}}), R"(alert("x");)"},
        {genRule("if", {{"value", "alert(1)"}}), "if (false) {"},
        {genRule("no-such-kind", {{"value", "x"}}), ""},
    };
    // On a mismatch the rule's type is printed, which is how to find the row that failed.
    for (const auto &row : rows)
        EXPECT_EQ(statementOf(row.rule), QString::fromUtf8(row.statement))
            << variantText(row.rule, QStringLiteral("type")).toStdString();
}

TEST(InteractionGenerator, ConditionsAndTimeZones)
{
    // Builds the opening line of one condition. Each call gets a new run, so the preview flag of
    // one case cannot reach the next.
    auto condition = [](const char *subject, const char *option, const char *variable, bool preview = false) {
        InteractionScriptRun run = genRun({});
        run.inAppPreview = preview;
        return statementOf(genRule("if", {{"value", subject}, {"option", option}, {"variable", variable}}), run);
    };
    EXPECT_EQ(condition("visible", "is", "box"), QStringLiteral(R"(if (isElementVisible("#box")) {)"));
    EXPECT_EQ(condition("visible", "isnot", ".box"), QStringLiteral(R"(if (!isElementVisible(".box")) {)"));
    EXPECT_EQ(condition("scrollY", "greater", "150px"), QStringLiteral("if (window.scrollY > 150) {"));
    // Without a number the comparison falls back to 0, so the condition stays valid script and
    // does not end after the greater sign.
    EXPECT_EQ(condition("scrollY", "greater", ""), QStringLiteral("if (window.scrollY > 0) {"));
    // The hash of an address includes its leading sign, so the bare word top has to gain one
    // before the two can be equal.
    EXPECT_EQ(condition("url", "hash", "top"), QStringLiteral(R"(if (window.location.hash == "#top") {)"));
    EXPECT_EQ(condition("url", "contains", "shop"), QStringLiteral(R"(if ((window.location.href).includes("shop")) {)"));
    EXPECT_EQ(condition("cookie", "notexists", "seen"), QStringLiteral(R"(if (!getWebsiteCookie("seen")) {)"));
    // The one value "09:00,17:00" is split at the comma into start and end, and the option cet
    // picks the time zone name.
    EXPECT_EQ(condition("timerange", "cet", "09:00,17:00"),
              QStringLiteral(R"(if (isWithinTimeRange("09:00", "17:00", "Europe/Paris")) {)"));
    // The same rule in the in-app preview leaves the zone argument out.
    EXPECT_EQ(condition("timerange", "cet", "09:00,17:00", true),
              QStringLiteral(R"(if (isWithinTimeRange("09:00", "17:00")) {)"));
    // Here the zone comes from the variable and not from the option, while the option "is" becomes
    // the 1 in front.
    EXPECT_EQ(condition("daytime", "is", "gmt/bst"), QStringLiteral(R"(if (isDesiredTimeType(1, "Europe/London")) {)"));
    EXPECT_EQ(condition("weekend", "is", ""), QStringLiteral("if (isDesiredDayType(0)) {"));
}

TEST(InteractionGenerator, PageAddressesAndCalls)
{
    InteractionScriptRun run = genRun({});
    run.siteWebAddress = QStringLiteral("https://example.com");
    run.cleanURL = true;
    // The home page with clean addresses is the site address itself.
    EXPECT_EQ(statementOf(genRule("page", {{"value", "1"}}), run),
              QStringLiteral(R"(window.open("https://example.com", "_blank");)"));
    // Page 2 has the path "about/", which is joined to the site address with one slash. The home
    // page above has an empty path and gets no slash at all.
    EXPECT_EQ(statementOf(genRule("page", {{"value", "2"}}), run),
              QStringLiteral(R"(window.open("https://example.com/about/", "_blank");)"));
    // Previews have no address of their own: from the site's root.
    run.browserPreview = true;
    EXPECT_EQ(statementOf(genRule("page", {{"value", "2"}}), run),
              QStringLiteral(R"(window.open(zundsSitePath("about/"), "_blank");)"));
    // The browser preview flag is still set from above, so this also shows that preview mode
    // decides how a new tab is opened: the address is posted to the host app and window.open is
    // not used.
    run.previewMode = true;
    EXPECT_EQ(statementOf(genRule("url", {{"value", "https://a.b"}}), run),
              QStringLiteral(R"(window.webkit.messageHandlers.zundsOpenNewTab.postMessage("https://a.b");)"));

    // Calls by name, only of exported interactions; a delay of 500.
    InteractionScriptRun calls = genRun({genInteraction(QStringLiteral("Caller"),
                                                        {genRule("custom-interaction", {{"value", "Other"}, {"delay", "500"}}),
                                                         genRule("custom-interaction", {{"value", "Hidden"}}),
                                                         genRule("custom-interaction", {{"value", "none"}})}),
                                         genInteraction(QStringLiteral("Other"), {}),
                                         genInteraction(QStringLiteral("Hidden"), {}, false)});
    // Three calls go in and one comes out. Hidden exists but is not exported, and "none" names no
    // interaction, so neither leaves a line behind.
    const QString script = generateCustomInteractions(calls).script;
    // The whole text is compared, so a stray blank line or a newline at the end would fail too. An
    // interaction without rules still gets its empty function, which lets others call it.
    EXPECT_EQ(script, QStringLiteral("function zunds_caller(){\n\tsetTimeout(function(){zunds_other();}, 500);\n}\n"
                                     "function zunds_other(){\n}"));
    // With nothing exported there is no script.
    EXPECT_TRUE(generateCustomInteractions(genRun({genInteraction(QStringLiteral("x"), {}, false)})).script.isEmpty());
}

TEST(InteractionGenerator, NestingIndentAsyncHelpersAndFiles)
{
    // The eight rules give one line each, so the line numbers checked below follow from their
    // order: 1 to 4 for the if block, 5 for the pause, 6 and 7 for the downloads and 8 for the
    // sound. Adding a rule in the middle shifts them.
    InteractionScriptRun run = genRun({genInteraction(
        QStringLiteral("my effect"),
        {genRule("if", {{"value", "scrollY"}, {"option", "greater"}, {"variable", "10"}}),
         genRule("class", {{"value", "a"}, {"classes", "on"}}), genRule("class", {{"value", "b"}, {"classes", "on"}}),
         genRule("endif", {{"pair", "if"}}), genRule("pause-interaction", {{"value", "5"}}),
         genRule("download", {{"value", "/home/u/My%20File.pdf"}}), genRule("download", {{"value", "/home/u/My%20File.pdf"}}),
         genRule("playsound", {{"value", "audio-sample.mp3"}})})});
    // The sample sound in the rule is swapped for this file: the script plays it under /audio/ by
    // its file name, and the full path goes into the list of sounds to copy.
    run.sampleSound = QStringLiteral("/res/video/audio-sample.wav");
    const InteractionScript out = generateCustomInteractions(run);
    const QStringList lines = out.script.split(QLatin1Char('\n'));
    // The header, eight statements and the closing brace make 10 lines. The check guards the at()
    // calls below, which must not go past the end.
    ASSERT_GE(lines.size(), 10);
    // The function is async because it holds a pause, whose await is allowed just there. The name
    // "my effect" is joined into myEffect.
    EXPECT_EQ(lines.at(0), QStringLiteral("async function zunds_myEffect(){"));
    EXPECT_EQ(lines.at(1), QStringLiteral("\tif (window.scrollY > 10) {"));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("\t\ttoggleElementClasses(")));
    // The endif steps the indent back before it writes its brace, so the brace lines up with the
    // if.
    EXPECT_EQ(lines.at(4), QStringLiteral("\t}"));
    // Only the file name is kept from the path, and its %20 is left as it is and not encoded a
    // second time.
    EXPECT_EQ(lines.at(6), QStringLiteral(R"(	window.open(zundsSitePath("downloads/My%20File.pdf"), "_blank");)"));
    EXPECT_EQ(lines.at(8), QStringLiteral(R"(	playSoundFX("/audio/audio-sample.wav");)"));
    // Each helper once, in first-need order.
    EXPECT_EQ(out.script.count(QStringLiteral("function toggleElementClasses(")), 1);
    // The class rules come before the pause, so their helper is written first.
    EXPECT_LT(out.script.indexOf(QStringLiteral("function toggleElementClasses(")),
              out.script.indexOf(QStringLiteral("function pauseInteraction(")));
    // Two rules download the same file, but it is listed once, as it has to be copied just once.
    EXPECT_EQ(out.downloads, QStringList{QStringLiteral("/home/u/My%20File.pdf")});
    EXPECT_EQ(out.sounds, QStringList{QStringLiteral("/res/video/audio-sample.wav")});
    // Empty entries and a lone dot are dropped, and the bare b gains a hash.
    EXPECT_EQ(checkTargetItemArrayValue(QStringLiteral(", #a,,b .")), QStringLiteral("#a #b"));
    // Other ids keep their hash. The word body in the statement table is the exception.
    EXPECT_EQ(checkTargetItemArrayValue(QStringLiteral("hero, .card #footer")), QStringLiteral("#hero .card #footer"));
}

// The script and its helpers, run in a JS engine over a fake page.
TEST(InteractionGenerator, HelpersRunOverAFakePage)
{
    // Zero days asks for a cookie without an expiry date, which is why the cookie text expected
    // below has a path and nothing about time.
    QVariantList rules{genRule("cookie", {{"cookie-id", "s"}, {"value", "v"}, {"days", "0"}}),
                       genRule("player", {{"value", "a"}, {"action", "volumn-"}, {"player-type", "audio"}}),
                       genRule("text", {{"id", "out"}, {"value", QStringLiteral("It's \"x\" \\ \u2028 data(data-name)")}})};
    InteractionScriptRun run = genRun({genInteraction(QStringLiteral("Run"), rules)});
    run.browserPreview = true; // plain cookies
    const QString script = generateCustomInteractions(run).script;
    QJSEngine engine;
    // The engine has no page of its own, so this supplies just what the script touches. Assigning
    // to cookie collects the text, the selector finds #a and #out and gives null for others, and
    // the trigger element answers N for any attribute, which is what data(data-name) reads.
    engine.evaluate(QStringLiteral(
        "var cookies = [];var audio = {volume: 0.1};var out = {textContent: ''};"
        "var document = {set cookie(v){cookies.push(v);}, get cookie(){return '';},"
        " querySelector: function(s){return s === '#a' ? audio : (s === '#out' ? out : null);}};"
        "var window = {zundsIntercationTrigger: {hasAttribute: function(){return true;}, getAttribute: function(){return 'N';}}};"));
    const QJSValue result = engine.evaluate(script + QStringLiteral("\nzunds_run();"));
    // An exception thrown in the script comes back as an error value and not as a C++ exception,
    // so without this check the lines below would fail with no cause shown.
    ASSERT_FALSE(result.isError()) << result.toString().toStdString();
    EXPECT_EQ(engine.evaluate(QStringLiteral("cookies.join('|')")).toString(), QStringLiteral("s=v; path=/"));
    // Turning down from 0.1 must stop at exactly 0, because a real media element throws when its
    // volume is set outside the range from 0 to 1.
    EXPECT_EQ(engine.evaluate(QStringLiteral("audio.volume")).toNumber(), 0.0);
    // Both kinds of quote, the backslash and the line separator U+2028 must come through the
    // string literal unchanged, and the marker at the end becomes N.
    EXPECT_EQ(engine.evaluate(QStringLiteral("out.textContent")).toString(),
              QStringLiteral("It's \"x\" \\ \u2028 N"));
}

// Every kind, with hostile values in every field, gives a script the engine reads.
TEST(InteractionGenerator, EveryKindParses)
{
    // Puts together what can break a string literal or the script element around it: both quotes,
    // a backslash, a line separator, a closing script tag and a data marker.
    const QString hostile = QStringLiteral("a'b\"c\\d\u2028e</script>data(x)");
    QVariantList rules;
    // Walking the catalogue itself brings a newly added kind into the test without an edit here.
    // The checked-in scripts then differ and have to be written anew.
    for (const RuleTemplate &t : ruleCatalogue()) {
        QVariantMap values;
        // The keys are set on every rule, including kinds that have no such field. An extra field
        // must not disturb the script.
        for (const char *key : {"value", "classes", "id", "key", "cookie-id", "variable"})
            values.insert(QString::fromLatin1(key), hostile);
        // The value of a js rule is script and is written as it stands, so it has to be valid for
        // the whole to be readable.
        if (t.type == QLatin1String("js"))
            values.insert(QStringLiteral("value"), QStringLiteral("void 0"));
        // An unknown subject would give just "if (false)". A known one makes the generator use the
        // hostile variable.
        if (t.type == QLatin1String("if"))
            values.insert(QStringLiteral("value"), QStringLiteral("timerange"));
        // genRule looks the template up by player type, so the entry's own type must be passed
        // along, or the lookup would be made with empty text.
        for (const RuleTemplateKey &k : t.more)
            if (k.key == QLatin1String("player-type"))
                values.insert(k.key, k.text);
        rules << genRule(t.type.toLatin1().constData(), values);
        // Each if opens a brace. Without its endif the braces would not balance and the script
        // could not be read.
        if (t.type == QLatin1String("if"))
            rules << genRule("endif", {{"pair", "if"}});
    }
    for (const char *kind : {"set-local-storage", "remove-local-storage", "clear-local-storage"})
        rules << genRule(kind, {{"value", hostile}, {"key", hostile}});
    // The interaction calls itself by name, which is harmless here because the function is read
    // but never run.
    rules << genRule("custom-interaction", {{"value", "Every Kind"}});
    for (const char *framework : {"bootstrap5", "bootstrap4"}) {
        InteractionScriptRun run = genRun({genInteraction(QStringLiteral("Every Kind"), rules)});
        run.frameworkVersion = QString::fromLatin1(framework);
        QString script = generateCustomInteractions(run).script;
        ASSERT_TRUE(script.contains(QStringLiteral("async function zunds_everyKind(){")));
        // The script is the one checked in, byte for byte: a change to any
        // statement shows here (ZUNDS_WRITE_GOLDEN=1 writes it anew).
        const QString golden = QStringLiteral(ZUNDS_TEST_FIXTURES "/interactions/every-kind-%1.js").arg(QString::fromLatin1(framework));
        // With the variable set, the file is written first and then compared with itself, so that
        // run passes whatever the script says. Look over the changed files before keeping them.
        if (qEnvironmentVariableIsSet("ZUNDS_WRITE_GOLDEN")) {
            // The file object ends with this block, which closes it and flushes its bytes before
            // the same path is opened for reading below.
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(script.toUtf8());
        }
        QFile in(golden);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << golden.toStdString();
        // Compared before the replacements below, so the checked-in file holds the script with its
        // async and await.
        EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), script.toStdString());
        // This engine reads no async functions (the site's engine does, as
        // the road test shows): the pause is read as a plain call here.
        script.replace(QStringLiteral("async function"), QStringLiteral("function"))
            .replace(QStringLiteral("await pauseInteraction"), QStringLiteral("pauseInteraction"));
        QJSEngine engine;
        // Declaring only: each function is read, none is run.
        const QJSValue parsed = engine.evaluate(QStringLiteral("(function(){\n") + script + QStringLiteral("\n})"));
        EXPECT_FALSE(parsed.isError()) << parsed.toString().toStdString() << "\n" << script.toStdString();
    }
}
