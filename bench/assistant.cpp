// The assistant's chat and local interpreter.
// - One entry appended to a chat of 5,000 entries beside one appended to an
//   empty chat, each with its row height and bubble width measured. Goal:
//   at most twice the empty case (the earlier rows keep their heights).
// - 1,000 typed sentences through the interpreter beside a bare pass of its
//   rewrite list over the same sentences. Goal: at most three times the
//   bare pass.
//   build/bench/bench_assistant
#include "ai/assistant/chatlog.h"
#include "ai/assistant/interpreter.h"

#include <QLoggingCategory>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

// Stands in for font measuring: work that grows with the text.
ChatMeasures textMeasures()
{
    ChatMeasures m;
    m.singleLineWidth = [](const QString &text) {
        double width = 0;
        for (const QChar c : text)
            width += c.isSpace() ? 3.5 : 7.0;
        return width;
    };
    m.textHeight = [](const QString &text, double width) {
        double line = 0;
        int lines = 1;
        for (const QChar c : text) {
            line += c.isSpace() ? 3.5 : 7.0;
            if (line > width) {
                ++lines;
                line = 0;
            }
        }
        return 15.0 * lines;
    };
    return m;
}

ChatEntry entry(int i)
{
    return {QStringLiteral("Entry %1: add a heading and a paragraph, then set the padding to 2em").arg(i),
            QStringLiteral("10:%1").arg(i % 60, 2, 10, QLatin1Char('0')), i % 2 == 0, i % 3 != 0};
}

void BM_ChatAppend(benchmark::State &state)
{
    const int existing = int(state.range(0));
    const double tableWidth = 380;
    ChatLog log(textMeasures());
    for (int i = 0; i < existing; ++i) {
        const int row = log.append(entry(i));
        log.rowHeight(row, tableWidth);
        log.bubbleWidth(row, tableWidth);
    }
    int i = existing;
    for (auto _ : state) {
        const int row = log.append(entry(i++));
        benchmark::DoNotOptimize(log.rowHeight(row, tableWidth));
        benchmark::DoNotOptimize(log.bubbleWidth(row, tableWidth));
        benchmark::DoNotOptimize(log.timeLabel(row));
    }
}
BENCHMARK(BM_ChatAppend)->Arg(0)->Arg(5000);

QStringList sentences()
{
    const QStringList kinds = {
        QStringLiteral("Add a heading and a paragraph"),
        QStringLiteral("set the background colour to sky blue"),
        QStringLiteral("add two buttons and a link"),
        QStringLiteral("Set padding 2em"),
        QStringLiteral("open the class manager"),
        QStringLiteral("add a section with 3 columns"),
        QStringLiteral("select the next row"),
        QStringLiteral("set the top margin to 10 pixels"),
        QStringLiteral("thank you!"),
        QStringLiteral("make a button as well as an image below"),
    };
    QStringList out;
    for (int i = 0; i < 1000; ++i)
        out << kinds.at(i % kinds.size());
    return out;
}

void BM_InterpretSentences(benchmark::State &state)
{
    const QStringList input = sentences();
    InterpreterContext context;
    context.random = [](int) { return 0; };
    context.swatches = {{QStringLiteral("Primary"), QStringLiteral("1")}};
    for (auto _ : state)
        for (const QString &s : input)
            benchmark::DoNotOptimize(sentenceCommandRecognition(s, context));
}
BENCHMARK(BM_InterpretSentences);

void BM_RewriteListBarePass(benchmark::State &state)
{
    const QStringList input = sentences();
    const QList<std::pair<QString, QString>> &replacements = sentenceReplacements();
    for (auto _ : state)
        for (const QString &s : input) {
            QString text = s.toLower();
            for (const auto &[from, to] : replacements)
                text.replace(from, to);
            benchmark::DoNotOptimize(text);
        }
}
BENCHMARK(BM_RewriteListBarePass);

} // namespace

int main(int argc, char **argv)
{
    // The interpreter notes every command it runs; the notes are not what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("zunds.ai.assistant.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
