// The PHP tokenizer and the boxed interpreter runs of code pages, on the
// system's PHP.
#include "code/codepages/phprunner.h"

#include "support/uitesthelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::waitUntil;

namespace {

// Turns the callback API into a blocking call: it starts the tokenizer, waits for the answer and
// returns it. A wait that runs out is recorded as a failure and also gives nullopt, so a test
// expecting nullopt still fails on a timeout.
std::optional<PhpTokens> tokenize(const QString &source, const QStringList &keys = {}, int start = 0)
{
    // Two layers: the outer optional says the callback has come, the inner one is what it
    // delivered. With a single layer, an answer of nullopt would look like no answer yet.
    std::optional<std::optional<PhpTokens>> answer;
    QObject context;
    php::tokenizePHP(source, keys, start, &context, [&](std::optional<PhpTokens> t) { answer = std::move(t); });
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so need
    // a void function.
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000));
    return answer.value_or(std::nullopt);
}

// Waits like tokenize(). After a timeout the caller gets a default PhpRunResult on top of the
// recorded failure.
PhpRunResult runPHP(const QString &document)
{
    std::optional<PhpRunResult> answer;
    QObject context;
    php::processPHPString(document, &context, [&](const PhpRunResult &r) { answer = r; });
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 30000));
    return answer.value_or(PhpRunResult());
}

class PhpRunner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests need no check of their
        // own.
        if (php::interpreterPath().isEmpty())
            GTEST_SKIP() << "no PHP interpreter (scripts/install-deps.sh installs php-cli)";
    }
    // The run limits outlive a test, so they are set back here. This also happens when an ASSERT
    // leaves the body early.
    void TearDown() override { php::setRunLimits(10000, 16 * 1024 * 1024); }
};

} // namespace

TEST_F(PhpRunner, TokenizerCutsBlocksOutByTheirKeys)
{
    struct Case
    {
        const char *source;
        QStringList keys;
        int start;
        const char *html;
        QMap<QString, QString> blocks;
    };
    // The first case has no PHP and must still answer, with the source unchanged and no blocks. In
    // the second, start 3 numbers the two blocks 3 and 4.
    const Case cases[] = {
        {"<p>no php</p>", {}, 0, "<p>no php</p>", {}},
        {"<p><?php echo 1; ?></p><p><?= $a ?></p>", {}, 3, "<p><!--ZUNDS_PHP_3--></p><p><!--ZUNDS_PHP_4--></p>",
         {{"ZUNDS_PHP_3", "<?php echo 1; ?>"}, {"ZUNDS_PHP_4", "<?= $a ?>"}}},
        // the preferred keys first, then numbers from the start index
        {"<?php a(); ?>x<?php b(); ?>y<?php c(); ?>", {"ZUNDS_PHP_9"}, 10,
         "<!--ZUNDS_PHP_9-->x<!--ZUNDS_PHP_10-->y<!--ZUNDS_PHP_11-->",
         {{"ZUNDS_PHP_9", "<?php a(); ?>"}, {"ZUNDS_PHP_10", "<?php b(); ?>"}, {"ZUNDS_PHP_11", "<?php c(); ?>"}}},
        // the line break after a closing tag belongs to the block
        {"<p title=\"<?= $t ?>\">\n<?php if ($x) { ?>\nyes\n<?php } ?>\n</p>", {}, 0,
         "<p title=\"<!--ZUNDS_PHP_0-->\">\n<!--ZUNDS_PHP_1-->yes\n<!--ZUNDS_PHP_2--></p>",
         {{"ZUNDS_PHP_0", "<?= $t ?>"}, {"ZUNDS_PHP_1", "<?php if ($x) { ?>\n"}, {"ZUNDS_PHP_2", "<?php } ?>\n"}}},
        // an unclosed block runs to the end
        {"<p>a</p><?php echo 'open';", {}, 0, "<p>a</p><!--ZUNDS_PHP_0-->",
         {{"ZUNDS_PHP_0", "<?php echo 'open';"}}},
    };
    for (const Case &c : cases) {
        const std::optional<PhpTokens> tokens = tokenize(QString::fromUtf8(c.source), c.keys, c.start);
        // Stops at the first case without tokens, as the lines below dereference them.
        ASSERT_TRUE(tokens.has_value()) << c.source;
        EXPECT_EQ(tokens->html, QString::fromUtf8(c.html)) << c.source;
        EXPECT_EQ(tokens->blocks, c.blocks) << c.source;
        // The round trip must give the source back exactly, including line breaks that went into a
        // block.
        EXPECT_EQ(restorePHPBlocks(tokens->html, tokens->blocks), QString::fromUtf8(c.source));
    }
    // An empty source answers nothing, without a run.
    EXPECT_FALSE(tokenize(QString()).has_value());
    EXPECT_FALSE(php::readTokenizerOutput("not json").has_value());
    // Valid JSON is refused too when a block's value is a number instead of a string.
    EXPECT_FALSE(php::readTokenizerOutput(R"({"html":"x","blocks":{"k":1}})").has_value());
}

TEST_F(PhpRunner, APageRunsWithItsOutputAndWarnings)
{
    // A user warning does not end a PHP script, so the run must count as finished. Only the start
    // of the output, with 6 * 7 worked out, is compared, which leaves the place and wording of the
    // warning open.
    const PhpRunResult r = runPHP(QStringLiteral("<p><?php echo 6 * 7; trigger_error('careful', E_USER_WARNING); ?></p>"));
    ASSERT_EQ(r.outcome, PhpRunResult::Outcome::Finished);
    EXPECT_TRUE(r.output.contains(QLatin1String("<p>42"))) << r.output.toStdString();
}

TEST_F(PhpRunner, APagesPhpCannotRunProgramsOpenSocketsOrTouchFiles)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString marker = QDir::temp().filePath(QStringLiteral("zunds-php-wrote-this"));
    // A file left by an earlier run would make the last check fail.
    QFile::remove(marker);
    // The page reports on itself: each listed function that exists prints its name before "none",
    // so output starting with "none" means that none of them does. The three probes then add one
    // word each. The @ keeps PHP's warnings out of the text, which is compared whole.
    const QString page = QStringLiteral(
                             "<?php foreach (['system', 'shell_exec', 'proc_open', 'popen', 'mail', 'putenv',"
                             " 'fsockopen', 'stream_socket_client', 'pcntl_exec'] as $f)"
                             " { if (function_exists($f)) { echo $f, ' '; } }"
                             "echo 'none';"
                             "echo @file_get_contents('http://127.0.0.1:%1/') === false ? ' no-url' : ' url';"
                             "echo @file_put_contents('%2', 'x') === false ? ' no-write' : ' wrote';"
                             "echo @file_get_contents('/etc/passwd') === false ? ' no-read' : ' read'; ?>")
                             .arg(listener.serverPort())
                             .arg(marker);
    const PhpRunResult r = runPHP(page);
    ASSERT_EQ(r.outcome, PhpRunResult::Outcome::Finished);
    EXPECT_EQ(r.output.trimmed(), QStringLiteral("none no-url no-write no-read"));
    // The listener and the marker confirm from outside what the page says about itself.
    EXPECT_FALSE(listener.hasPendingConnections());
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(PhpRunner, AnEndlessPageIsStoppedAndTheLoopKeepsAnswering)
{
    // Low limits keep the test short: the first ends the endless loop, the second caps the output
    // of the run further down.
    php::setRunLimits(1500, 1024 * 1024);
    std::optional<PhpRunResult> answer;
    QObject context;
    php::processPHPString(QStringLiteral("<?php while (true) {} ?>"), &context,
                          [&](const PhpRunResult &r) { answer = r; });
    // Meanwhile the event loop runs: a timer fires while PHP spins.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000));
    EXPECT_EQ(answer->outcome, PhpRunResult::Outcome::TimedOut);
    // Six ticks of 50 ms mean the event loop was served for about 300 ms of the run.
    EXPECT_GT(ticks, 5);

    // Output past the cap stops the run.
    answer.reset();
    // Without the reset above, the wait below would end at once on the first run's answer. At
    // 65536 characters an echo, 16 of them reach the cap of 1024 * 1024.
    php::processPHPString(QStringLiteral("<?php while (true) { echo str_repeat('x', 65536); } ?>"), &context,
                          [&](const PhpRunResult &r) { answer = r; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000));
    EXPECT_TRUE(answer->outputCapped);
    EXPECT_LE(answer->output.size(), 1024 * 1024);
}
