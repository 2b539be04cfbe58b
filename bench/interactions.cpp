// The interaction script for 500 interactions of 20 rules each, beside a
// bare join of the same statements (each rule's template filled with its
// value, no literals, no helpers). Goal: at most 3x the bare join.
// The rule table's row layout (indentation and warnings) of 2,000 rules,
// beside one linear pass that only reads each rule's kind. Goal: at most 2x.
//   build/bench/bench_interactions
#include "benchmain.h"
#include "interactions/builder/rulesettings.h"
#include "interactions/interactioncatalogue.h"
#include "interactions/interactiongenerator.h"
#include "interactions/interactionrecords.h"

#include <QVariantMap>
#include <benchmark/benchmark.h>

using namespace zunds;

namespace {

// The "if" at index 5 comes before the "endif" at index 9, so any run of whole tens leaves its
// blocks closed.
const char *const kBenchKinds[] = {"class", "text", "alert", "cookie", "click", "if", "log", "attribute", "url", "endif"};

QVariantMap benchRule(int i)
{
    const QString type = QString::fromLatin1(kBenchKinds[i % 10]);
    // An "endif" borrows the "if" template for the lookup only; its record is replaced just below.
    QVariantMap rule = ruleTemplateRecord(ruleTemplateIndex(type == QLatin1String("endif") ? QStringLiteral("if") : type))
                           .toVariant()
                           .toMap();
    // Replacing the whole map drops the template's fields, so an "endif" has no "code" and carries
    // only its pair and the common fields added next.
    if (type == QLatin1String("endif"))
        rule = QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("pair"), QStringLiteral("if")}};
    // The apostrophe and the data(...) part make the value more than plain words; the bare join
    // pastes it in as it stands.
    rule.insert(QStringLiteral("value"), QStringLiteral("item-%1 it's data(data-name)").arg(i));
    rule.insert(QStringLiteral("id"), QStringLiteral("target-%1").arg(i));
    rule.insert(QStringLiteral("classes"), QStringLiteral("on off"));
    rule.insert(QStringLiteral("rule-id"), QString::number(i));
    // This has to follow the common inserts, since inserting under an existing key replaces its
    // value.
    if (type == QLatin1String("if"))
        rule.insert(QStringLiteral("value"), QStringLiteral("scrollY"));
    return rule;
}

const QVariantList &benchInteractions()
{
    // Built once and shared by the generator and the bare join, so both work on the same 10,000
    // rules and neither times the making of them.
    static const QVariantList list = [] {
        QVariantList out;
        for (int n = 0; n < 500; ++n) {
            QVariantList rules;
            // Twenty rules are two rounds of the ten kinds, with "if" at 5 and 15 and "endif" at 9
            // and 19. Every interaction gets the same twenty, because the rule number starts again
            // at 0.
            for (int r = 0; r < 20; ++r)
                rules << benchRule(r);
            out << QVariantMap{{QStringLiteral("name"), QStringLiteral("Interaction %1").arg(n)},
                               {QStringLiteral("export"), true},
                               {QStringLiteral("interaction-id"), QStringLiteral("zunds-interaction-id-%1").arg(n)},
                               {QStringLiteral("rules"), rules}};
        }
        return out;
    }();
    return list;
}

void BM_GenerateInteractions(benchmark::State &state)
{
    InteractionScriptRun run;
    // The run is filled once before the loop, so only the generation of the script is timed.
    run.interactions = benchInteractions();
    run.frameworkVersion = QStringLiteral("bootstrap5");
    for (auto _ : state)
        benchmark::DoNotOptimize(generateCustomInteractions(run).script);
}

void BM_BareJoinOfStatements(benchmark::State &state)
{
    const QVariantList &list = benchInteractions();
    for (auto _ : state) {
        QStringList functions;
        for (const QVariant &item : list) {
            const QVariantMap record = item.toMap();
            QStringList lines{QStringLiteral("function f(){")};
            for (const QVariant &rule : record.value(QStringLiteral("rules")).toList()) {
                const QVariantMap r = rule.toMap();
                const QString value = r.value(QStringLiteral("value")).toString();
                // The first placeholder takes the rule's id, the other two its value. The chain
                // edits a temporary string, so the shared record stays as it was for the next
                // iteration. A rule without "code", such as "endif", adds an empty line.
                lines << r.value(QStringLiteral("code"))
                             .toString()
                             .replace(QStringLiteral("%1$@"), r.value(QStringLiteral("id")).toString())
                             .replace(QStringLiteral("%2$@"), value)
                             .replace(QStringLiteral("%@"), value);
            }
            // The header and the statements are joined by a newline and a tab, and the closing
            // brace goes on a line of its own.
            functions << lines.join(QStringLiteral("\n\t")) + QStringLiteral("\n}");
        }
        benchmark::DoNotOptimize(functions.join(QLatin1Char('\n')));
    }
}

const RuleList &benchRuleTable()
{
    static const RuleList rules = [] {
        // Here the number runs on to 1999, so ids and values differ from rule to rule. The 200
        // rounds each close their own "if", so blocks follow one another and do not nest.
        RuleList out;
        for (int i = 0; i < 2000; ++i)
            out << std::make_shared<archive::Value>(archive::Value::fromVariant(benchRule(i)));
        return out;
    }();
    return rules;
}

void BM_RuleTableLayout(benchmark::State &state)
{
    const RuleList &rules = benchRuleTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(ruleRowLayouts(rules));
}

void BM_LinearPassOverRules(benchmark::State &state)
{
    const RuleList &rules = benchRuleTable();
    for (auto _ : state) {
        QList<int> kinds;
        // Reserving up front keeps the growth of the list out of the pass that serves as the
        // yardstick.
        kinds.reserve(rules.size());
        // The length of the type stands in for the kind: the string has to be fetched for every
        // rule, but nothing is compared or looked up.
        for (const RulePtr &rule : rules)
            kinds << int(ruleType(rule).size());
        benchmark::DoNotOptimize(kinds);
    }
}

BENCHMARK(BM_GenerateInteractions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJoinOfStatements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleTableLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinearPassOverRules)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
