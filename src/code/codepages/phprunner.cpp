/*
 * Runs PHP in a child process with restricted settings and hands the answer back through the event
 * loop. tokenizePHP runs a built-in script that splits a source into HTML with markers and a map
 * of blocks, and reads its JSON answer; processPHPString has PHP execute the document itself. Both
 * go through run(), which creates one self-deleting job per call with its own temporary folder,
 * time limit and output cap. The two limits are shared by all runs, and callers get their answer
 * only while their context object lives.
 */
#include "code/codepages/phprunner.h"

#include "platform/supportpaths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcPhp, "zunds.code.php", QtInfoMsg)

namespace zunds::php {

namespace {

// Milliseconds a run may last, read when its timer starts.
int g_timeLimit = 10000;
// Bytes kept of each output stream, 16777216 by default. It is checked at each read, so a change
// also affects runs under way.
qint64 g_outputCap = 16 * 1024 * 1024;

// What a page's PHP may not do in the preview: start programs, open
// sockets, send mail, change the environment, load code.
const char *const kDisabledFunctions =
    "exec,system,passthru,shell_exec,proc_open,proc_nice,popen,pcntl_exec,pcntl_fork,pcntl_signal,pcntl_alarm,"
    "mail,putenv,dl,fsockopen,pfsockopen,stream_socket_client,stream_socket_server,stream_socket_pair,"
    "socket_create,socket_create_listen,socket_create_pair,socket_connect,curl_init,curl_exec,"
    "posix_kill,posix_mkfifo,posix_setuid,posix_setgid,link,symlink";

// The tokenizer: reads the source from standard input and prints the HTML
// with marker comments and the blocks as JSON. The start index and the
// preferred keys come as arguments, never as text inside the script.
const char *const kTokenizerScript = R"PHP(
$startIndex = (int)($argv[1] ?? 0);
$preferredKeys = json_decode($argv[2] ?? '[]', true);
if (!is_array($preferredKeys)) { $preferredKeys = []; }
$source = stream_get_contents(STDIN);
$tokens = token_get_all($source);
$out = ''; $blocks = []; $inside = false; $current = ''; $count = 0; $next = $startIndex;
$keyFor = function () use (&$count, &$next, $preferredKeys) {
    if (isset($preferredKeys[$count]) && is_string($preferredKeys[$count])) { return $preferredKeys[$count]; }
    return 'ZUNDS_PHP_' . ($next++);
};
foreach ($tokens as $token) {
    $type = is_array($token) ? $token[0] : null;
    $text = is_array($token) ? $token[1] : $token;
    if ($type === T_OPEN_TAG || $type === T_OPEN_TAG_WITH_ECHO) { $inside = true; $current = $text; continue; }
    if ($inside) { $current .= $text; } else { $out .= $text; }
    if ($type === T_CLOSE_TAG) {
        $key = $keyFor(); $blocks[$key] = $current; $out .= '<!--' . $key . '-->';
        $count++; $inside = false; $current = '';
    }
}
if ($inside) { $key = $keyFor(); $blocks[$key] = $current; $out .= '<!--' . $key . '-->'; }
echo json_encode(['html' => $out, 'blocks' => (object)$blocks]);
)PHP";

// One run: the process, its private folder, the time limit and the answer.
class PhpRun : public QObject
{
public:
    // The context is not made the parent: the run outlives it if need be and deletes itself at the
    // end, so it must be created with new. With a null context the answer is never delivered.
    PhpRun(QObject *context, std::function<void(const PhpRunResult &)> done)
        : m_context(context), m_done(std::move(done))
    {
    }

    void start(const QStringList &extra, const QByteArray &input)
    {
        const QString program = interpreterPath();
        // A temporary folder that could not be made ends the run the same way as a missing
        // interpreter.
        if (program.isEmpty() || !m_folder.isValid()) {
            qCWarning(lcPhp) << "PHP binary not found.";
            finish(PhpRunResult::Outcome::Missing);
            return;
        }
        m_process.setProgram(program);
        m_process.setArguments(sandboxArguments(m_folder.path(), extra));
        m_process.setWorkingDirectory(m_folder.path());
        // Built from nothing instead of copied from the program, so PHP sees these three variables
        // and none of the user's.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("TMPDIR"), m_folder.path());
        m_process.setProcessEnvironment(environment);
        connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { take(m_output, QProcess::StandardOutput); });
        connect(&m_process, &QProcess::readyReadStandardError, this, [this] { take(m_errors, QProcess::StandardError); });
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // Only a failed launch is handled here, since no finished signal follows it. Other
            // errors, such as the crash reported after kill(), are left to the finished handler.
            if (error == QProcess::FailedToStart) {
                qCWarning(lcPhp).noquote() << "PHP launch error:" << m_process.errorString();
                finish(PhpRunResult::Outcome::Missing);
            }
        });
        connect(&m_process, &QProcess::finished, this, [this](int status, QProcess::ExitStatus) {
            // Takes what is still buffered before the answer is put together; otherwise the last
            // part of the output could be lost.
            take(m_output, QProcess::StandardOutput);
            take(m_errors, QProcess::StandardError);
            m_result.exitStatus = status;
            // A run killed by the timer also arrives here, and the flag tells it from one that
            // ended by itself. A run killed for too much output is reported as Finished with
            // outputCapped set, so callers have to look at both.
            finish(m_timedOut ? PhpRunResult::Outcome::TimedOut : PhpRunResult::Outcome::Finished);
        });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            qCWarning(lcPhp) << "PHP run stopped after" << g_timeLimit << "ms";
            m_timedOut = true;
            m_process.kill();
        });
        // The signals are connected by now, so an early launch failure is not missed.
        m_process.start(QIODevice::ReadWrite);
        m_timer.start(g_timeLimit);
        m_process.write(input);
        // Closes PHP's standard input once the written data has gone out. Without the end of input
        // PHP would go on waiting for more until the time limit.
        m_process.closeWriteChannel();
    }

private:
    void take(QByteArray &into, QProcess::ProcessChannel channel)
    {
        // readAll() reads the current channel only, so it is chosen anew each time.
        m_process.setReadChannel(channel);
        const QByteArray chunk = m_process.readAll();
        const qint64 room = g_outputCap - into.size();
        if (chunk.size() > room) {
            // With a cap of 100 and 90 bytes held, a chunk of 30 adds 10 and the rest is dropped.
            // Room can fall below zero when setRunLimits lowers the cap during a run, hence the
            // qMax.
            into.append(chunk.left(qMax<qint64>(0, room)));
            // Output may still arrive after the kill, so the flag keeps the warning and the kill
            // to one per run.
            if (!m_result.outputCapped) {
                m_result.outputCapped = true;
                qCWarning(lcPhp) << "PHP output cut at" << g_outputCap << "bytes";
                m_process.kill();
            }
            return;
        }
        into.append(chunk);
    }

    void finish(PhpRunResult::Outcome outcome)
    {
        // The first outcome stands. Later calls are ignored, including one caused by the kill in
        // the delayed step below.
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        m_result.outcome = outcome;
        m_result.output = QString::fromUtf8(m_output);
        m_result.errors = QString::fromUtf8(m_errors);
        // The answer is handed over from the event loop, never from inside start().
        QTimer::singleShot(0, this, [this] {
            // The QPointer is null once the context has been destroyed, and the callback is then
            // skipped because what it captured may be gone too.
            if (m_context && m_done)
                m_done(m_result);
            // A process still running is ended and waited for, up to a second, before its QProcess
            // is destroyed.
            if (m_process.state() != QProcess::NotRunning) {
                m_process.kill();
                m_process.waitForFinished(1000);
            }
            // Deleting this late also means start() can go on using the members after a launch
            // that failed at once.
            deleteLater();
        });
    }

    QPointer<QObject> m_context;
    std::function<void(const PhpRunResult &)> m_done;
    // Declared before the process, so it is destroyed after it: the folder is removed only when
    // the process object is gone. The X's are replaced to make the name unique.
    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/zunds-php-XXXXXX")};
    QProcess m_process;
    QTimer m_timer;
    QByteArray m_output;
    QByteArray m_errors;
    PhpRunResult m_result;
    bool m_timedOut = false;
    bool m_finished = false;
};

void run(const QStringList &extra, const QByteArray &input, QObject *context,
         std::function<void(const PhpRunResult &)> done)
{
    // The pointer is not kept, as the job deletes itself after answering.
    auto *job = new PhpRun(context, std::move(done));
    job->start(extra, input);
}

} // namespace

QString interpreterPath()
{
    // The interpreter shipped with the program comes before one found on the PATH. With neither,
    // the result is empty and the run ends as Missing.
    const QString bundled = resourceRootPath() + QStringLiteral("/php/bin/php");
    if (QFileInfo(bundled).isExecutable())
        return bundled;
    return QStandardPaths::findExecutable(QStringLiteral("php"));
}

void setRunLimits(int milliseconds, qint64 outputBytes)
{
    g_timeLimit = milliseconds;
    g_outputCap = outputBytes;
}

int runTimeLimit()
{
    return g_timeLimit;
}

QStringList sandboxArguments(const QString &privateFolder, const QStringList &extra)
{
    auto setting = [](const char *name, const QString &value) {
        return QStringList{QStringLiteral("-d"), QString::fromLatin1(name) + u'=' + value};
    };
    // Ignores php.ini, so the settings below do not depend on the machine. That also leaves out
    // extensions an ini file would load, so the tokenizer is named explicitly.
    QStringList args{QStringLiteral("-n")};
    args << setting("extension", QStringLiteral("tokenizer"));
    args << setting("disable_functions", QString::fromLatin1(kDisabledFunctions));
    args << setting("allow_url_fopen", QStringLiteral("0")) << setting("allow_url_include", QStringLiteral("0"));
    // PHP may open files only below the private folder, so the temporary, upload and session paths
    // have to lie inside it as well.
    args << setting("open_basedir", privateFolder);
    args << setting("sys_temp_dir", privateFolder) << setting("upload_tmp_dir", privateFolder);
    args << setting("session.save_path", privateFolder);
    // The run's own time limit stops it (PHP's counts only processor time).
    args << setting("max_execution_time", QStringLiteral("0"));
    args << setting("memory_limit", QStringLiteral("256M"));
    args << setting("enable_dl", QStringLiteral("0"));
    // Must stay last: the caller's part may hold "--", after which PHP takes everything as
    // arguments of the script.
    args << extra;
    return args;
}

std::optional<PhpTokens> readTokenizerOutput(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Empty output fails here too, as it is not valid JSON.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcPhp).noquote() << "PHP tokenizer JSON error:" << error.errorString();
        qCWarning(lcPhp).noquote() << "PHP tokenizer raw output:" << QString::fromUtf8(json.left(2000));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue html = object.value(QLatin1String("html"));
    const QJsonValue blocks = object.value(QLatin1String("blocks"));
    // The script casts its blocks to an object, so a source without PHP gives "{}" and passes this
    // test; a bare empty array would arrive as "[]".
    if (!html.isString() || !blocks.isObject())
        return std::nullopt;
    PhpTokens tokens;
    tokens.html = html.toString();
    const QJsonObject map = blocks.toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // One value of the wrong type rejects the whole answer, because HTML whose markers lack a
        // block could not be restored in full.
        if (!it.value().isString())
            return std::nullopt;
        tokens.blocks.insert(it.key(), it.value().toString());
    }
    return tokens;
}

void tokenizePHP(const QString &source, const QStringList &preferredKeys, int startIndex, QObject *context,
                 std::function<void(std::optional<PhpTokens>)> done)
{
    if (source.isEmpty()) {
        // Answers from the event loop here as well, so callers can rely on the callback not
        // running inside this call.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    const QByteArray keys = QJsonDocument(QJsonArray::fromStringList(preferredKeys)).toJson(QJsonDocument::Compact);
    // PHP runs the script given with -r, which then reads the start index as $argv[1] and the keys
    // as $argv[2]. Preferred keys go to blocks by position and only the others use up numbers:
    // with ["ZUNDS_PHP_7"] and start index 8, three blocks get 7, 8 and 9.
    const QStringList extra{QStringLiteral("-r"), QString::fromLatin1(kTokenizerScript), QStringLiteral("--"),
                            QString::number(startIndex), QString::fromUtf8(keys)};
    run(extra, source.toUtf8(), context, [done = std::move(done)](const PhpRunResult &result) {
        if (!result.errors.isEmpty())
            qCWarning(lcPhp).noquote() << "PHP tokenizer error:" << result.errors.left(2000);
        // Capped output is cut-off JSON, so it is given up before parsing.
        if (result.outcome != PhpRunResult::Outcome::Finished || result.outputCapped) {
            done(std::nullopt);
            return;
        }
        if (result.exitStatus != 0) {
            qCWarning(lcPhp) << "PHP tokenizer exited with status:" << result.exitStatus;
            done(std::nullopt);
            return;
        }
        done(readTokenizerOutput(result.output.toUtf8()));
    });
}

void processPHPString(const QString &document, QObject *context, std::function<void(const PhpRunResult &)> done)
{
    // Without a script argument PHP reads its program from standard input, so the document is what
    // gets executed. The callback gets the result for every outcome, and a non-zero exit is only
    // logged, so callers must check the outcome before using the output.
    run({}, document.toUtf8(), context, [done = std::move(done)](const PhpRunResult &result) {
        if (!result.errors.isEmpty())
            qCWarning(lcPhp).noquote() << "PHP Error:" << result.errors.left(2000);
        if (result.outcome == PhpRunResult::Outcome::Finished && result.exitStatus != 0)
            qCWarning(lcPhp) << "PHP exited with status:" << result.exitStatus;
        done(result);
    });
}

} // namespace zunds::php
