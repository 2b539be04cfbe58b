/*
 * Class CSS text is read into ClassRecord lists with captureClassCSS and written back with
 * compileBreakpointCSS or compileClassData, and the tests check that both directions agree. The
 * breakpoint number picks the media wrapper: 1 has none, while 2, 3 and 4 use a max-width of
 * 991px, 767px and 575px. Text that is not a plain rule is kept as an opaque record whose name
 * holds the raw text, or is dropped with an entry in problems. The helpers for colours, asset
 * paths, migration and background tidying work on plain strings and are checked by their exact
 * output.
 */
#include "classes/classcsstext.h"
#include "model/text/escaping.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zunds {
namespace {

// Flattens records into one list, so a single comparison covers their order, their names and
// whether each was kept opaque. Rules are left out, so a test that cares about them has to compare
// the records themselves.
QStringList names(const ClassRecordList &records)
{
    QStringList out;
    for (const ClassRecord &r : records)
        out << (r.opaque ? QStringLiteral("@opaque:") + r.name : r.name);
    return out;
}

TEST(ClassCSSText, CompileWrapAndReadBack)
{
    // The third field is the breakpoint a record belongs to. Compiling for 3 must pass over ".x",
    // which belongs to 1, and compiling for 1 must pick ".x" alone.
    const ClassRecordList records = {{QStringLiteral(".hero"), QStringLiteral("padding:10px;"), QStringLiteral("3")},
                                     {QStringLiteral(".hero:hover"), QStringLiteral("color:red;"), QStringLiteral("3")},
                                     {QStringLiteral(".x"), QString(), QStringLiteral("1")}};
    const QString css = compileBreakpointCSS(records, 3);
    EXPECT_EQ(css, QStringLiteral("@media (max-width: 767px){.hero{padding:10px;}.hero:hover{color:red;}}"));
    EXPECT_EQ(captureClassCSS(css, 3).records, (ClassRecordList{records[0], records[1]}));
    // A record without rules is still written, so an empty class is not lost when the text is
    // stored.
    EXPECT_EQ(compileBreakpointCSS(records, 1), QStringLiteral(".x{}"));
    // An empty list still produces the wrapper, and reading that wrapper gives no records rather
    // than an opaque one for the at-rule.
    EXPECT_EQ(compileBreakpointCSS({}, 2), QStringLiteral("@media (max-width: 991px){}"));
    EXPECT_TRUE(captureClassCSS(QStringLiteral("@media (max-width: 991px){}"), 2).records.isEmpty());
    // Wrapping is idempotent: text that already carries the query of its breakpoint comes back
    // unchanged, so a second pass can't nest it. Breakpoint 1 has no query to add.
    EXPECT_EQ(addClassMediaQuery(css, 3), css);
    EXPECT_EQ(addClassMediaQuery(QStringLiteral(".a{}"), 1), QStringLiteral(".a{}"));
    // There is no media prelude here, so the spare "}" has to stay. Cutting the last brace without
    // looking for a prelude would change the text.
    EXPECT_EQ(removeClassMediaQuery(QStringLiteral(".a{}}")), QStringLiteral(".a{}}"));
}

// The end of a rule can't be found by counting raw braces: the two inside the string of
// ".q::before" would close the rule and the media block too early.
TEST(ClassCSSText, ValuesWithBracesSurviveTheReader)
{
    // Values the editor allows that hold braces, quotes and semicolons.
    const QString text = QStringLiteral(
        "@media (max-width: 575px){.q::before{content:\"}}\";}.d{background:url(data:image/svg+xml;base64,AA==);}"
        ".e{content:'a\\'}';color:red !important;}.u{font-family:\"\u00e9\u00e8\";}}");
    const ClassCSSCapture c = captureClassCSS(text, 4);
    EXPECT_TRUE(c.problems.isEmpty()) << c.problems.join(QLatin1Char('|')).toStdString();
    // Asserted rather than expected, because the lines below index into the list and a shorter one
    // would be read out of range.
    ASSERT_EQ(c.records.size(), 4);
    EXPECT_EQ(c.records[0].rules, QStringLiteral("content:\"}}\";"));
    // In the CSS itself this is 'a\'}'. The escaped quote does not end the string, so the "}"
    // after it is still content and the rule runs on to the color declaration.
    EXPECT_EQ(c.records[2].rules, QStringLiteral("content:'a\\'}';color:red !important;"));
    EXPECT_EQ(compileBreakpointCSS(c.records, 4), text);
    // The prelude "@media (max-width: 575px){" is 26 characters long and the closing brace is one
    // more, so the inner text starts at 26 and is 27 shorter than the whole.
    EXPECT_EQ(removeClassMediaQuery(text), text.mid(26, text.size() - 27));
}

TEST(ClassCSSText, OtherAtRulesAndCommentsStayVerbatim)
{
    // The "}" inside the comment must not be taken for the end of a rule. The @import has no block
    // at all, so its piece ends at the semicolon.
    const QString text = QStringLiteral("/* top } */.a{color:red;}@font-face{font-family:x;src:url(a.woff);}"
                                        "@import url(x.css);.b{color:blue;}");
    const ClassCSSCapture c = captureClassCSS(text, 1);
    EXPECT_EQ(names(c.records), (QStringList{QStringLiteral("@opaque:/* top } */"), QStringLiteral(".a"),
                                            QStringLiteral("@opaque:@font-face{font-family:x;src:url(a.woff);}"),
                                            QStringLiteral("@opaque:@import url(x.css);"), QStringLiteral(".b")}));
    // Opaque pieces are written where they stood between the rules, so the joined records give the
    // input back character for character.
    EXPECT_EQ(compileClassData(c.records), text);
}

TEST(ClassCSSText, HostileTextFailsCleanly)
{
    // The names are the records expected in order, and the flag says whether at least one problem
    // must be reported; the wording of a problem is not checked.
    struct Case
    {
        QString text;
        QStringList names;
        bool problem;
    };
    // An unclosed rule, string or comment is kept whole as an opaque record and reported. A stray
    // "}" and a block with no selector are dropped and reported, while the rule after them is
    // still read. Trailing blanks, a NUL character and a lone surrogate are no problem, and the
    // NUL stays part of the name.
    const Case cases[] = {
        {QStringLiteral(".a{color:red;"), {QStringLiteral("@opaque:.a{color:red;")}, true},
        {QStringLiteral(".a{content:\"x;}"), {QStringLiteral("@opaque:.a{content:\"x;}")}, true},
        {QStringLiteral("}.a{color:red;}"), {QStringLiteral(".a")}, true},
        {QStringLiteral(".a{x:y;}/* never"), {QStringLiteral(".a"), QStringLiteral("@opaque:/* never")}, true},
        {QStringLiteral(".a{x:y;}   "), {QStringLiteral(".a")}, false},
        {QStringLiteral("{x:y;}.b{}"), {QStringLiteral(".b")}, true},
        {QString(QChar(0)) + QStringLiteral(".a{}"), {QString(QChar(0)) + QStringLiteral(".a")}, false},
        {QStringLiteral(".a{b:\xd800;}"), {QStringLiteral(".a")}, false},
    };
    for (const Case &c : cases) {
        const ClassCSSCapture got = captureClassCSS(c.text, 1);
        EXPECT_EQ(names(got.records), c.names) << c.text.toStdString();
        EXPECT_EQ(!got.problems.isEmpty(), c.problem) << c.text.toStdString();
    }
    // An unterminated piece is written after every rule, so rules added later still apply.
    ClassRecordList records = captureClassCSS(QStringLiteral(".a{color:red;"), 1).records;
    // Writing in list order would give ".a{color:red;.b{x:y;}", where ".b" sits inside the block
    // that never closed. The open piece therefore moves behind ".b" although it comes first in the
    // list.
    records.append({QStringLiteral(".b"), QStringLiteral("x:y;")});
    EXPECT_EQ(compileClassData(records), QStringLiteral(".b{x:y;}.a{color:red;"));

    // With 100000 open brackets, a reader that called itself for each level could run out of
    // stack. The reader has to get to the end, return one record and report the text.
    const QString deep = QStringLiteral(".a{b:") + QString(100000, QLatin1Char('(')) + QStringLiteral("}");
    EXPECT_EQ(captureClassCSS(deep, 1).records.size(), 1);
    EXPECT_FALSE(captureClassCSS(deep, 1).problems.isEmpty());
}

TEST(ClassCSSText, AnAtRuleWithUnevenBracketsReadsTheSameInsideItsBreakpoint)
{
    // A "]" closes the "(" before it when the reader looks for the rule's
    // brace; finding the rule's end must count it the same way, or the piece
    // read at the top level no longer reads back once wrapped.
    const QString piece = QStringLiteral("@media ((a:;}.b{c:\"}\";]px){.x{y)}}");
    // Starts at 2 because breakpoint 1 adds no wrapper, so there would be nothing to compare the
    // bare reading with.
    for (int breakpoint = 2; breakpoint <= 4; ++breakpoint) {
        const ClassCSSCapture top = captureClassCSS(piece, breakpoint);
        ASSERT_TRUE(top.problems.isEmpty()) << top.problems.join(QLatin1Char('|')).toStdString();
        // Although it begins with "@media", the piece is not taken for the wrapper of the
        // breakpoint and is not split at the inner ".b{" either.
        EXPECT_EQ(names(top.records), QStringList{QStringLiteral("@opaque:") + piece});
        const ClassCSSCapture wrapped = captureClassCSS(compileBreakpointCSS(top.records, breakpoint), breakpoint);
        EXPECT_TRUE(wrapped.problems.isEmpty()) << breakpoint;
        EXPECT_EQ(wrapped.records, top.records) << breakpoint;
    }
}

TEST(ClassCSSText, EveryWhiteSpaceBeforeAPieceCountsTheSame)
{
    // A form feed or vertical tab before "@…" is trimmed off the name, so the
    // first reading must treat it as white space too, or the saved text reads
    // back as a different (opaque) piece.
    for (const QString &lead : {QStringLiteral("\f"), QStringLiteral("\v"), QStringLiteral(" \f\n")}) {
        // "@medi" is deliberately not "@media", so the text can't be mistaken for a breakpoint
        // wrapper and the piece itself has to be read.
        const QString text = lead + QStringLiteral("@medi.x{a:b;}.y{c:d;}");
        for (int breakpoint = 1; breakpoint <= 4; ++breakpoint) {
            const ClassCSSCapture first = captureClassCSS(text, breakpoint);
            // The second reading gets what the writer made of the first, inside a media block for
            // breakpoints 2 to 4. What the records contain is left open; they must just not change
            // between the readings.
            const ClassCSSCapture again = captureClassCSS(compileBreakpointCSS(first.records, breakpoint), breakpoint);
            EXPECT_EQ(again.records, first.records) << breakpoint;
        }
    }
}

TEST(ClassCSSText, PlaceholderStateIsReadWithTwoColons)
{
    // A single colon before "placeholder" gains a second one, and a name that has two already is
    // left alone, so both spellings lead to the same kind of record.
    const ClassCSSCapture c = captureClassCSS(QStringLiteral(".x:placeholder{color:red;}.y::placeholder{}"), 1);
    EXPECT_EQ(names(c.records), (QStringList{QStringLiteral(".x::placeholder"), QStringLiteral(".y::placeholder")}));
}

TEST(ClassCSSText, AssetPathsColoursAndMigration)
{
    // The path in the first list is swapped for the one in the third. The path in the second list
    // does not occur in the rule below, so it plays no part in the result.
    const AssetPathSwap swap{{QStringLiteral("/src/a.png")}, {QStringLiteral("/src/a%20b.png")},
                             {QStringLiteral("/tmp/w/a.png")}};
    EXPECT_EQ(compileClassData({{QStringLiteral(".a"), QStringLiteral("background:url(/src/a.png);")}}, &swap),
              QStringLiteral(".a{background:url(/tmp/w/a.png);}"));
    // Swatch 7 is used twice, once with blanks inside the brackets, and is listed once by its
    // number. A variable that is not a swatch is listed by its full name.
    EXPECT_EQ(getAllColourVarNumberOnly(QStringLiteral("a:var( --swatch-var-7 );b:var(--swatch-var-7);c:var(--x)"), true),
              (QStringList{QStringLiteral("7"), QStringLiteral("--x")}));
    auto swatch = [](const char *id, const char *hex, const char *rgba) {
        swatchObjectPtr s = swatchObject::create();
        s->setSwatchID(QLatin1String(id));
        s->setHexValue(QLatin1String(hex));
        s->setRgbaValue(QLatin1String(rgba));
        return s;
    };
    // Swatch 3 is fully opaque and swatch 4 is half transparent. A hex value of six digits can't
    // hold that alpha, so the rgba text is needed for the second.
    const QList<swatchObjectPtr> swatches = {swatch("3", "#333333", "rgba(51,51,51,1.0)"),
                                             swatch("4", "#FFFFFF", "rgba(255,255,255,0.50)")};
    EXPECT_EQ(replaceAllColourVariablesInString(QStringLiteral("color:var(--swatch-var-3)"), swatches),
              QStringLiteral("color:#333333"));
    EXPECT_EQ(replaceAllColourVariablesInString(
                  QStringLiteral("background:linear-gradient(90deg, var(--swatch-var-4) 40%, var(--swatch-var-3))"),
                  swatches),
              QStringLiteral("background:linear-gradient(90deg, rgba(255,255,255,0.50) 40%, var(--swatch-var-3))"));
    // At breakpoint 1 the ".mobile" selector is removed from the list and the plain one stays. At
    // breakpoint 2 the selector itself is kept and loses just its ".mobile" prefix.
    EXPECT_EQ(migrateZunds2CSS(QStringLiteral(".a,.mobile .a{color:red;}"), 1), QStringLiteral(".a{color:red;}"));
    EXPECT_EQ(migrateZunds2CSS(QStringLiteral(".mobile h1{margin:0;}"), 2), QStringLiteral("h1{margin:0;}"));
    // When no rule is left the result is a lone "}" and not an empty text, so a caller can't test
    // for emptiness to see that everything went.
    EXPECT_EQ(cleanBackgroundClasses(QStringLiteral(".a{background-image:url(gone.png)}"), false,
                                     {QStringLiteral("/p/kept.png")}),
              QStringLiteral("}"));
    // Background tidying: (text, live zone, asset paths) -> what stays.
    const QString spaced = QStringLiteral("/p/my sky \u00e9t\u00e9.png");
    // The flag sets how an image is matched with the assets: rows with it on name full paths,
    // while with it off a bare file name is enough. In the first row, ".b" names a file that is
    // not in the list and the second ".a" equals the first, so one rule of three remains.
    const struct
    {
        QString text;
        bool live;
        QStringList assets;
        QString expected;
    } tidy[] = {
        // A rule naming an asset by its escaped path stays, a repeat is kept once.
        {QStringLiteral(".a{background-image:url(\"%1\")}.b{background-image:url(\"/p/gone.png\")}.a{background-image:url(\"%1\")}")
             .arg(replaceNoneASCIIChars(spaced)),
         true, {spaced}, QStringLiteral(".a{background-image:url(\"%1\")}").arg(replaceNoneASCIIChars(spaced))},
        // The stored zone goes by file names; web and "img/" images always stay.
        {QStringLiteral(".a{background-image:url(\"my sky \u00e9t\u00e9.png\")}.w{background-image:url(https://x/y.png)}"
                        ".c{background-image:url(\"img/c.png\")}.g{background-image:url(\"gone.png\")}"),
         false, {spaced},
         QStringLiteral(".a{background-image:url(\"my sky \u00e9t\u00e9.png\")}.w{background-image:url(https://x/y.png)}"
                        ".c{background-image:url(\"img/c.png\")}")},
        // No assets: only web and "img/" images are left; paths holding "(null)" never match.
        {QStringLiteral(".a{background-image:url(\"/p/a.png\")}.w{background-image:url(http://x/y.png)}"), true, {},
         QStringLiteral(".w{background-image:url(http://x/y.png)}")},
        {QStringLiteral(".n{background-image:url(\"/p/(null)\")}"), true, {QStringLiteral("/p/kept.png"), QStringLiteral("/p/(null)")},
         QStringLiteral("}")},
    };
    for (const auto &c : tidy)
        EXPECT_EQ(cleanBackgroundClasses(c.text, c.live, c.assets), c.expected) << c.text.toStdString();
    // Each "(null)}" left between or after rules is cut together with its brace, while the braces
    // that close ".a" and ".b" stay.
    EXPECT_EQ(checkForCSSErrors(QStringLiteral(".a{x:y}(null)}.b{}(null)}")), QStringLiteral(".a{x:y}.b{}"));
    EXPECT_EQ(getClassValue(QStringLiteral(" .a{x:y;"), false), QStringLiteral(".a"));

    QTemporaryDir dir;
    // The upper-case extension is on purpose: the media type must come out as image/jpeg whatever
    // the case of the suffix.
    QFile photo(dir.filePath(QStringLiteral("photo.JPG")));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("abc");
    // QFile buffers what is written, so without closing it first the function below could find an
    // empty file.
    photo.close();
    EXPECT_EQ(dataURLForFile(photo.fileName()), QStringLiteral("data:image/jpeg;base64,YWJj"));
    // A file that can't be read gives no value, which a caller can tell apart from the data URL of
    // an existing file.
    EXPECT_FALSE(dataURLForFile(dir.filePath(QStringLiteral("none.png"))).has_value());
}

TEST(ClassCSSText, UnclosedPiecesAtSmallerBreakpointsDoNotGrowOnEverySave)
{
    // Stored text whose last piece never closes, and one whose media prelude is
    // malformed: each save must write back what the next open reads the same.
    const QStringList stored = {
        QStringLiteral("@media (max-width: 991px){.a{color:red;}.b{color:blue"),
        QStringLiteral("@media (max-width:991px]{.x{margin:0 auto;}/* c */@font-face{src:url(a;b)}}")};
    // Each text is read at breakpoints 2 to 4, so it also meets breakpoints whose width is not the
    // 991px it names.
    for (const QString &text : stored) {
        for (int bp = 2; bp <= 4; ++bp) {
            const ClassCSSCapture first = captureClassCSS(text, bp);
            // The first save may differ from the stored text. From here on nothing may change, so
            // this is the text every later save is held against.
            QString compiled = compileBreakpointCSS(first.records, bp);
            // A brace added on each save would show up as a difference in the first round already;
            // the further rounds catch a change that needs more than one save to appear.
            for (int save = 0; save < 3; ++save) {
                const ClassCSSCapture again = captureClassCSS(compiled, bp);
                EXPECT_EQ(again.records, first.records) << text.toStdString() << " at " << bp;
                const QString next = compileBreakpointCSS(again.records, bp);
                EXPECT_EQ(next, compiled);
                compiled = next;
            }
        }
    }
}

} // namespace
} // namespace zunds
