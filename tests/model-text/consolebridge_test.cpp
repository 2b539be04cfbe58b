/*
 * Loads a small imitation of a web page into a QJSEngine, evaluates the script from
 * jsConsoleBridgeScript() in it, and checks which reports reach the page's message handler. The
 * page has to be evaluated first, because the bridge hooks objects the page defines. Tests then
 * act through script snippets and read the recorded posts back as JSON text. Time moves only when
 * a snippet changes fakeNow, and timer callbacks run only when a test calls them, so nothing
 * depends on real delays.
 */
#include "model/text/consolebridge.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <QJSEngine>

namespace zunds {
namespace {

// A bare page: a window with a message handler that records what it gets, a
// console that counts calls, a minimal EventTarget, a timer and a clock the test moves.
const char kPage[] = R"JS(
var window = this;
var posts = [];
var consoleCalls = 0;
var fakeNow = 100000;
var failPosting = false;
var pendingTimers = [];
Date.now = function () { return fakeNow; };
window.location = { href: 'file:///index.html' };
window.webkit = { messageHandlers: { jsConsole: { postMessage: function (p) {
  if (failPosting) { throw new Error('channel down'); }
  posts.push(JSON.parse(JSON.stringify(p)));
} } } };
var console = {};
['log', 'info', 'warn', 'error', 'debug'].forEach(function (m) { console[m] = function () { consoleCalls++; }; });
function EventTarget() {}
EventTarget.prototype.addEventListener = function (type, fn) {
  (this.listeners = this.listeners || []).push({ type: type, fn: fn });
};
EventTarget.prototype.removeEventListener = function (type, fn) {
  this.listeners = (this.listeners || []).filter(function (l) { return !(l.type === type && l.fn === fn); });
};
function dispatch(target, type, event) {
  (target.listeners || []).filter(function (l) { return l.type === type; })
    .forEach(function (l) { l.fn.call(target, event); });
}
window.setTimeout = function (fn) { pendingTimers.push(fn); return pendingTimers.length; };
)JS";

// GoogleTest builds a new fixture for each test, so each starts with its own engine, an empty
// posts array and the clock at 100000.
class ConsoleBridge : public ::testing::Test
{
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so no test runs on a page that
    // failed to load.
    void SetUp() override
    {
        ASSERT_FALSE(m_engine.evaluate(QString::fromUtf8(kPage)).isError());
        install();
    }
    // Kept apart from SetUp so that a test can evaluate the script a second time in the same page.
    void install()
    {
        const QJSValue result = m_engine.evaluate(jsConsoleBridgeScript());
        ASSERT_FALSE(result.isError()) << result.toString().toStdString();
    }
    // A script exception comes back as an error value and does not fail the test by itself; tests
    // that expect a throw check isError() on the result.
    QJSValue run(const char *script)
    {
        const QJSValue value = m_engine.evaluate(QString::fromUtf8(script));
        return value;
    }
    int posts() { return run("posts.length").toInt(); }
    // The expression is pasted behind "posts[posts.length - 1].", so it must start with a property
    // name but may go deeper, as in args[0].name. Strings come back with their JSON quotes, and a
    // missing property gives the text undefined.
    QString last(const char *expression)
    {
        return run((std::string("JSON.stringify(posts[posts.length - 1].") + expression + ")").c_str())
            .toString();
    }

    QJSEngine m_engine;
};

TEST_F(ConsoleBridge, ReportsConsoleCallsOnceAndKeepsTheConsole)
{
    install(); // a second install in the same page does nothing
    run("console.log('hello', {a: [1, 2]}, 3);");
    EXPECT_EQ(posts(), 1);
    // The page's own console method must still run, exactly once per call.
    EXPECT_EQ(run("consoleCalls").toInt(), 1);
    EXPECT_EQ(last("type"), QStringLiteral("\"console\""));
    EXPECT_EQ(last("level"), QStringLiteral("\"log\""));
    EXPECT_EQ(last("url"), QStringLiteral("\"file:///index.html\""));
    EXPECT_EQ(last("ts"), QStringLiteral("100000"));
    EXPECT_EQ(last("args"), QStringLiteral("[\"hello\",{\"a\":[1,2]},3]"));
    EXPECT_EQ(last("extra"), QStringLiteral("undefined")); // no extra for console reports

    run("console.error(new TypeError('boom'));");
    // JSON.stringify alone would turn an Error into {}, since its name and message are not
    // enumerable, so the report has to carry them as plain fields.
    EXPECT_EQ(last("args[0].__isError"), QStringLiteral("true"));
    EXPECT_EQ(last("args[0].name"), QStringLiteral("\"TypeError\""));
    EXPECT_EQ(last("args[0].message"), QStringLiteral("\"boom\""));

    // An object that contains itself makes JSON.stringify throw; its string form is sent in its
    // place.
    run("var cyclic = {}; cyclic.self = cyclic; console.warn(cyclic);");
    EXPECT_EQ(last("args[0]"), QStringLiteral("\"[object Object]\""));
}

TEST_F(ConsoleBridge, DropsRepeatsWithinHalfASecond)
{
    run("console.log('same');");
    run("fakeNow += 100; console.log('same');");
    EXPECT_EQ(posts(), 1);
    run("console.info('same');"); // another level is another report
    EXPECT_EQ(posts(), 2);
    // The clock is now at 100600: 600 after the report that was posted and 500 after the repeat
    // that was dropped.
    run("fakeNow += 500; console.log('same');");
    EXPECT_EQ(posts(), 3);
    // Many different reports: past 200 keys the table is emptied, so an early
    // report is no longer known as a repeat.
    run("for (var i = 0; i < 250; i++) { console.log('n' + i); } console.log('n0');");
    // The clock stands still during the loop, so the last n0 counts only because its key is gone:
    // 3 + 250 + 1 = 254 posts.
    EXPECT_EQ(posts(), 3 + 250 + 1);
}

TEST_F(ConsoleBridge, CallbackErrorsAreReportedAndThrownAgain)
{
    // The page's setTimeout ignores the delay and only stores the function it receives, which is
    // the one the bridge passes on.
    run("setTimeout(function () { throw new Error('late'); }, 10);");
    const QJSValue thrown = run("pendingTimers[0]()");
    // Reporting must not swallow the exception: whoever calls the callback still gets it.
    EXPECT_TRUE(thrown.isError());
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(last("type"), QStringLiteral("\"caught\""));
    EXPECT_EQ(last("args"), QStringLiteral("[\"late\"]"));
    EXPECT_EQ(last("extra.context"), QStringLiteral("\"setTimeout\""));
    EXPECT_EQ(last("extra.error.message"), QStringLiteral("\"late\""));

    // The cross-origin "Script error." that follows a caught error is noise.
    run("dispatch(window, 'error', { message: 'Script error.' });");
    // The clock has not moved since the caught error, so the count stays at 1.
    EXPECT_EQ(posts(), 1);
    // 2500 later the same message no longer counts as an echo of the caught error and is reported
    // on its own.
    run("fakeNow += 2500; dispatch(window, 'error', { message: 'Script error.' });");
    EXPECT_EQ(posts(), 2);
    EXPECT_EQ(last("type"), QStringLiteral("\"error\""));
    EXPECT_EQ(last("extra.stackFallback"), QStringLiteral("undefined"));

    // This event has a location but no error object, so the report gets a stack text from
    // elsewhere; only its type is checked, as the content depends on the engine.
    run("dispatch(window, 'error', { message: 'x is not defined', filename: 'a.js', lineno: 3, colno: 7 });");
    EXPECT_EQ(last("extra.lineno"), QStringLiteral("3"));
    EXPECT_EQ(run("typeof posts[posts.length - 1].extra.stackFallback").toString(), QStringLiteral("string"));
}

TEST_F(ConsoleBridge, ListenersStayRemovableAndRejectionsAreReported)
{
    run("var target = new EventTarget(); var calls = 0; function onClick() { calls++; }"
        "target.addEventListener('click', onClick); target.addEventListener('click', onClick);"
        "dispatch(target, 'click', {});");
    // Unlike a real DOM, the page's EventTarget keeps duplicate registrations, so one click runs
    // the listener twice.
    EXPECT_EQ(run("calls").toInt(), 2);
    // Both registrations must hold the same wrapper function. With a new wrapper each time,
    // removing by the original function could not match both entries.
    EXPECT_EQ(run("target.listeners[0].fn === target.listeners[1].fn").toBool(), true);
    run("target.removeEventListener('click', onClick); target.removeEventListener('click', onClick);");
    EXPECT_EQ(run("target.listeners.length").toInt(), 0);

    run("target.addEventListener('click', function () { throw new Error('handler'); });");
    // As with timers, the handler's exception is thrown again after the report, and it leaves
    // dispatch.
    EXPECT_TRUE(run("dispatch(target, 'click', {})").isError());
    EXPECT_EQ(last("extra.context"), QStringLiteral("\"event:click\""));

    run("dispatch(window, 'unhandledrejection', { reason: new RangeError('nope') });");
    EXPECT_EQ(last("type"), QStringLiteral("\"unhandledrejection\""));
    EXPECT_EQ(last("extra.reason.message"), QStringLiteral("\"nope\""));
}

TEST_F(ConsoleBridge, PostingErrorsNeverReachThePage)
{
    run("failPosting = true;");
    // The message handler now throws on each post; the snippet must still run to its last
    // expression and the page's console must still be called.
    const QJSValue result = run("console.log('still works'); 'ok'");
    EXPECT_FALSE(result.isError());
    EXPECT_EQ(run("consoleCalls").toInt(), 1);
}

} // namespace
} // namespace zunds
