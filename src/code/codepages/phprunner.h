#pragma once

#include "code/codepages/codepagetext.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zunds {

// A PHP page's body with its blocks set aside: `html` holds a marker comment
// where each block stood.
struct PhpTokens
{
    QString html;
    PhpBlocks blocks;
};

// How one run of the interpreter ended.
struct PhpRunResult
{
    enum class Outcome
    {
        Finished, // ran to its end (any exit status)
        Missing,  // no interpreter, or it could not start
        TimedOut, // killed after the time limit
    };
    Outcome outcome = Outcome::Missing;
    int exitStatus = 0;
    QString output;            // standard output (as far as it came), UTF-8
    QString errors;            // standard error
    bool outputCapped = false; // more output came than is kept
};

// Runs the PHP interpreter as a child process: the program's own
// (php/bin/php among its resources) or else the system's. Every run is
// asynchronous and boxed in: an argument list, no ini files, the process,
// socket and mail functions disabled, no remote file access, file access and
// the working folder only inside a private temporary folder that goes with
// the run, a plain environment, a time limit, and capped output. The answer
// comes on the main thread, through `context` (none when it has gone).
namespace php {

// The interpreter's path, or empty when there is none.
QString interpreterPath();

// The time limit of one run and the most output kept (tests lower them).
void setRunLimits(int milliseconds, qint64 outputBytes);
int runTimeLimit();

// The arguments of a boxed run; `extra` follows them (the tokenizer's -r).
QStringList sandboxArguments(const QString &privateFolder, const QStringList &extra = {});

// Cuts the PHP blocks out of `source` with the interpreter's own tokenizer.
// Blocks are numbered from `startIndex`, the n-th taking the n-th preferred
// key where there is one. Nothing (the caller goes on with the text as it
// is) on any failure; an empty source answers at once without a run.
void tokenizePHP(const QString &source, const QStringList &preferredKeys, int startIndex, QObject *context,
                 std::function<void(std::optional<PhpTokens>)> done);

// Runs a whole PHP document and answers with what it printed.
void processPHPString(const QString &document, QObject *context, std::function<void(const PhpRunResult &)> done);

// The tokenizer's answer read (exposed for tests of the reader).
std::optional<PhpTokens> readTokenizerOutput(const QByteArray &json);

} // namespace php

} // namespace zunds
