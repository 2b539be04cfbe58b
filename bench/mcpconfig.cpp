// The assistant-configuration installer on large files:
// - rewriting a 20,000-line TOML file against a bare split and join of it
//   (should cost at most three times as much);
// - checking a 5 MB JSON configuration against a bare QJsonDocument parse of
//   the same bytes (at most one and a half times).
//   build/bench/bench_mcpconfig --benchmark_min_time=1
#include "ai/mcpconfig/mcpconfig.h"
#include "ai/mcpconfig/mcpconfigrewrite.h"
#include "benchmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times two operations on assistant configurations, each paired with a plain Qt routine that
// handles the same text as its floor. The TOML pair shares one generated string, and the JSON pair
// shares one temporary home folder whose configuration bytes also stay in memory. Both inputs are
// function-local statics fetched ahead of the timing loops, so building them is never part of a
// measurement. The path below serves the TOML pair only; the JSON pair makes a program file in its
// own home.
const QString kProgram = QStringLiteral("/opt/zunds/ZundsMCPServer");

// Servers tables with comments, sub-tables and blank lines; our entry in the middle.
const QString &largeToml()
{
    static const QString text = [] {
        QStringList lines{QStringLiteral("model = \"o4\""), QString()};
        int n = 0;
        while (lines.size() < 20000) {
            if (n == 1000)
                lines += zunds::tomlEntryLines(kProgram) << QString();
            lines << QStringLiteral("# server %1").arg(n) << QStringLiteral("[mcp_servers.server_%1]").arg(n)
                  << QStringLiteral("command = \"/usr/local/bin/server-%1\"").arg(n)
                  << QStringLiteral("args = [\"--port\", \"%1\"]").arg(n)
                  << QStringLiteral("[mcp_servers.server_%1.env]").arg(n) << QStringLiteral("TOKEN = \"t%1\"").arg(n)
                  << QString();
            ++n;
        }
        // The join puts breaks only between lines; the extra one ends the last line, so the count
        // of line breaks equals the number of lines.
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }();
    return text;
}

void BM_TomlConfigWithEntry(benchmark::State &state)
{
    const QString &text = largeToml();
    for (auto _ : state)
        benchmark::DoNotOptimize(zunds::tomlConfigWithEntry(text, kProgram));
    state.counters["lines"] = double(text.count(QLatin1Char('\n')));
}
BENCHMARK(BM_TomlConfigWithEntry)->Unit(benchmark::kMillisecond);

void BM_TomlSplitAndJoin(benchmark::State &state)
{
    const QString &text = largeToml();
    // Touches every line once without looking at it, which is the least a line-based rewrite can
    // do.
    for (auto _ : state)
        benchmark::DoNotOptimize(text.split(QLatin1Char('\n')).join(QLatin1Char('\n')));
}
BENCHMARK(BM_TomlSplitAndJoin)->Unit(benchmark::kMillisecond);

// A home folder whose Cursor configuration is a 5 MB JSON file holding many
// servers and ours.
struct LargeJsonHome
{
    // Removes the folder and all that was written in it when the static home is destroyed at exit.
    QTemporaryDir dir;
    QString program, config;
    QByteArray bytes;
    LargeJsonHome()
    {
        program = dir.path() + QStringLiteral("/ZundsMCPServer");
        QFile runnable(program);
        runnable.open(QIODevice::WriteOnly);
        runnable.write("#!/bin/sh\n");
        runnable.close();
        // Gives the stub the owner's execute right, so the path reported as the program is a real
        // file that can be run.
        runnable.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QJsonObject servers;
        // The size is known only after the whole document is written out, so servers go in by
        // batches of 500 with one write per batch. Both loops advance n: the first batch is
        // numbered 0 to 499 and the second 501 to 1000, so names never repeat.
        for (int n = 0; bytes.size() < 5 * 1024 * 1024; ++n) {
            for (int k = 0; k < 500; ++k, ++n)
                servers.insert(QStringLiteral("server-%1").arg(n),
                               QJsonObject{{"command", QStringLiteral("/usr/local/bin/server-%1").arg(n)},
                                           {"args", QJsonArray{"--verbose", n}},
                                           {"env", QJsonObject{{"TOKEN", QStringLiteral("token-%1").arg(n)}}}});
            // Inserting under an existing key replaces its value, so later batches still leave a
            // single entry of ours.
            servers.insert(zunds::kZundsMCPEntryName, QJsonObject{{"command", program}, {"args", QJsonArray()}});
            bytes = QJsonDocument(QJsonObject{{"mcpServers", servers}}).toJson(QJsonDocument::Indented);
        }
        config = dir.path() + QStringLiteral("/.cursor/mcp.json");
        // QFile does not create missing folders, so the parent has to exist before the open.
        QDir().mkpath(QFileInfo(config).path());
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

LargeJsonHome &largeJsonHome()
{
    // Built on the first call and then shared, so the check and the bare parse work on identical
    // bytes.
    static LargeJsonHome home;
    return home;
}

void BM_MCPConfigCheck(benchmark::State &state)
{
    LargeJsonHome &home = largeJsonHome();
    zunds::MCPConfigEnvironment env;
    env.homePath = home.dir.path();
    env.programPath = [&home] { return std::optional<QString>(home.program); };
    for (auto _ : state) {
        const zunds::MCPConfigCheckResult result = zunds::mcpConfigCheck(QStringLiteral("com.todesktop.230313mzl4w4u92"), env);
        // Any other status means the run measured something else than finding the entry, so it is
        // reported as an error and not as a time.
        if (result.status != 1)
            state.SkipWithError("the check did not find the entry");
        benchmark::DoNotOptimize(result);
    }
    // Both JSON benchmarks count the same bytes per iteration, so their throughput figures can be
    // compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * home.bytes.size());
}
BENCHMARK(BM_MCPConfigCheck)->Unit(benchmark::kMillisecond);

void BM_JsonParseOnly(benchmark::State &state)
{
    const QByteArray &bytes = largeJsonHome().bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
