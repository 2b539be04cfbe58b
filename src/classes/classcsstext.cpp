/*
 * Reads stored class CSS into records, writes records back as text, and offers text helpers for
 * asset paths, colour variables and older project formats. Reading goes through one forward
 * scanner: captureClassCSS hands it to readRules, which cuts the text into rules and opaque
 * pieces, and the two compile functions put these together again. Reading and writing are built as
 * a pair, so broken or foreign CSS comes back out instead of being lost on a save. The functions
 * share no changing state; each takes text and answers new text.
 */
#include "classes/classcsstext.h"

#include "classes/classnames.h"
#include "model/text/escaping.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

#include <vector>

namespace zunds {

namespace {

// Indexed by breakpoint number. Entries 0 and 1 are null because those numbers have no media
// wrapper, so check for 2 to 4 before indexing.
const char *const kWidths[5] = {nullptr, nullptr, "991px", "767px", "575px"};
// Stored in the rules field of an opaque record that never closes. The compile functions test
// whether that field is empty to tell such a piece from a complete one, so other opaque records
// must leave it empty.
const QString kUnterminated = QStringLiteral("unterminated");

// One pass over stored CSS. Every scan moves forward only, so the whole read
// is linear; nesting is counted, never recursed into.
class Scanner
{
public:
    // Holds a view and a raw pointer into the caller's text, so that text must outlive the scanner
    // and stay unchanged. Positions are not range-checked by at() or mid(); mid() takes a
    // half-open range, with `to` left out.
    explicit Scanner(QStringView text) : m_t(text), m_d(text.utf16()), m_n(text.size()) {}

    qsizetype size() const { return m_n; }
    QChar at(qsizetype i) const { return QChar(m_d[i]); }
    QStringView mid(qsizetype from, qsizetype to) const { return m_t.mid(from, to - from); }

    qsizetype skipSpace(qsizetype i) const
    {
        // The same white space as QString::trimmed(), which cleans names:
        // a form feed before "@…" must not make a rule read as an at-rule on
        // the next reading only.
        while (i < m_n && QChar::isSpace(m_d[i]))
            ++i;
        return i;
    }
    bool commentAt(qsizetype i) const { return i + 1 < m_n && m_d[i] == u'/' && m_d[i + 1] == u'*'; }
    // End of a comment starting at i (after "*/"), or -1 when it never closes.
    qsizetype commentEnd(qsizetype i) const
    {
        for (qsizetype j = i + 2; j + 1 < m_n; ++j)
            if (m_d[j] == u'*' && m_d[j + 1] == u'/')
                return j + 2;
        return -1;
    }
    // End of a string starting at i (after its closing quote), or -1.
    qsizetype stringEnd(qsizetype i) const
    {
        const char16_t quote = m_d[i];
        for (qsizetype j = i + 1; j < m_n; ++j) {
            // The character after a backslash is stepped over, so an escaped quote does not end
            // the string.
            if (m_d[j] == u'\\')
                ++j;
            else if (m_d[j] == quote)
                return j + 1;
        }
        return -1;
    }
    // Where scanning goes on after an escape, a string or a comment at i (-1
    // when it never ends); i itself when none starts there.
    qsizetype skipOpaque(qsizetype i) const
    {
        // May point one past the end when the backslash is the last character; callers must test
        // the position against the size before reading there.
        if (m_d[i] == u'\\')
            return i + 2;
        if (m_d[i] == u'"' || m_d[i] == u'\'')
            return stringEnd(i);
        if (commentAt(i))
            return commentEnd(i);
        return i;
    }
    // Position of the first "{" or "}" (and ";" when `semicolon`) at nesting
    // depth 0 from i (quotes, escapes, comments, parentheses and brackets
    // skipped), or -1.
    qsizetype findTopLevel(qsizetype i, bool semicolon) const
    {
        // Parentheses and brackets share one counter. A closing one without an opening one is
        // ignored, so the count cannot go below zero and hide a later brace. In "@import
        // url(a;b);" the first semicolon sits at depth 1 and the last one is found.
        int depth = 0;
        while (i < m_n) {
            switch (m_d[i]) {
            case u'\\':
            case u'"':
            case u'\'':
            case u'/':
                if (const qsizetype next = skipOpaque(i); next != i) {
                    if (next < 0)
                        return -1;
                    i = next;
                    continue;
                }
                break;
            case u'(':
            case u'[':
                ++depth;
                break;
            case u')':
            case u']':
                if (depth > 0)
                    --depth;
                break;
            case u'{':
            case u'}':
                if (depth == 0)
                    return i;
                break;
            case u';':
                if (depth == 0 && semicolon)
                    return i;
                break;
            default:
                break;
            }
            ++i;
        }
        return -1;
    }
    // Position of the "}" that closes a block whose "{" is at i, or -1.
    // Parentheses and brackets nest as findTopLevel counts them, so a piece
    // ends at the same brace wherever it is read.
    qsizetype blockEnd(qsizetype i) const
    {
        // Braces inside parentheses are not counted, so an unquoted url(...) that holds "}" does
        // not end the block early. The count starts at 1 for the opening brace at i, which is
        // stepped over first.
        int braces = 1, parens = 0;
        ++i;
        while (i < m_n) {
            switch (m_d[i]) {
            case u'\\':
            case u'"':
            case u'\'':
            case u'/':
                if (const qsizetype next = skipOpaque(i); next != i) {
                    if (next < 0)
                        return -1;
                    i = next;
                    continue;
                }
                break;
            case u'(':
            case u'[':
                ++parens;
                break;
            case u')':
            case u']':
                if (parens > 0)
                    --parens;
                break;
            case u'{':
                if (parens == 0)
                    ++braces;
                break;
            case u'}':
                if (parens == 0 && --braces == 0)
                    return i;
                break;
            default:
                break;
            }
            ++i;
        }
        return -1;
    }

private:
    QStringView m_t;
    const char16_t *m_d;
    qsizetype m_n;
};

// Compares with all white space taken out, so "@media ( max-width:991px )" matches as well. Any of
// the three widths counts, whichever breakpoint is being read; a prelude with further conditions
// does not match and stays an ordinary at-rule.
bool isBreakpointWrapper(QStringView prelude)
{
    QString compact;
    compact.reserve(prelude.size());
    for (const QChar c : prelude)
        if (!c.isSpace())
            compact.append(c);
    for (int b = 2; b <= 4; ++b)
        if (compact == QStringLiteral("@media(max-width:%1)").arg(QLatin1String(kWidths[b])))
            return true;
    return false;
}

QString placeholderFixed(QString name)
{
    // ":placeholder" is 12 characters long, so the insert lands right on its colon:
    // ".x:placeholder" has 14 characters and gets the second colon at position 2. The second test
    // keeps a name that is already right from gaining a third colon.
    if (name.endsWith(QLatin1String(":placeholder")) && !name.endsWith(QLatin1String("::placeholder")))
        name.insert(name.size() - 12, QLatin1Char(':'));
    return name;
}

// Reads the range from..to into records, one piece per turn of the loop. The scanner looks at the
// whole text, so a position at or beyond `to` counts as not found. `unwrap` is passed as false for
// the inside of a wrapper, which limits the recursion to one level; a wrapper nested in a wrapper
// is kept as an opaque piece.
void readRules(const Scanner &s, qsizetype from, qsizetype to, const QString &breakpoint, bool unwrap,
               ClassCSSCapture &out)
{
    auto opaque = [&](qsizetype a, qsizetype b) {
        out.records.append(ClassRecord{s.mid(a, b).toString(), QString(), breakpoint, true});
    };
    // A piece that never closes would swallow whatever follows it: it is kept
    // and written after everything else.
    auto opaqueTail = [&](qsizetype a, qsizetype b) {
        out.records.append(ClassRecord{s.mid(a, b).toString(), kUnterminated, breakpoint, true});
    };
    // Each turn starts on a character that is not white space. White space between pieces is
    // therefore dropped, while the pieces themselves keep theirs.
    qsizetype i = s.skipSpace(from);
    while (i < to) {
        const QChar c = s.at(i);
        if (s.commentAt(i)) {
            qsizetype end = s.commentEnd(i);
            if (end < 0 || end > to) {
                out.problems << QStringLiteral("A comment is never closed; it was kept as it is.");
                opaqueTail(i, to);
                return;
            }
            opaque(i, end);
            i = s.skipSpace(end);
            continue;
        }
        if (c == QLatin1Char('}')) {
            out.problems << QStringLiteral("A closing brace has no rule to close; it was left out.");
            i = s.skipSpace(i + 1);
            continue;
        }
        // Semicolons end a piece for at-rules such as "@import ...;" but not for selectors, where
        // the search goes on to the next brace.
        const qsizetype stop = s.findTopLevel(i, c == QLatin1Char('@'));
        if (stop < 0 || stop >= to) {
            out.problems << QStringLiteral("Text after the last rule is not a rule; it was kept as it is.");
            opaqueTail(i, to);
            return;
        }
        // For ".a } .b{c}" this keeps ".a }" as an opaque piece and reading goes on at ".b", so
        // one stray brace does not cost the rules after it.
        if (s.at(stop) == QLatin1Char('}')) {
            out.problems << QStringLiteral("A selector is followed by a stray closing brace; it was kept as it is.");
            opaque(i, stop + 1);
            i = s.skipSpace(stop + 1);
            continue;
        }
        if (s.at(stop) == QLatin1Char(';')) {
            opaque(i, stop + 1);
            i = s.skipSpace(stop + 1);
            continue;
        }
        const qsizetype close = s.blockEnd(stop);
        if ((close < 0 || close >= to) && c == QLatin1Char('@') && unwrap && isBreakpointWrapper(s.mid(i, stop))) {
            // Our own wrapper around a piece that never closes (the compile
            // writes such a piece last, inside it): the inside is read as the
            // breakpoint's rules, less the wrapper's own closing brace, so the
            // text does not grow a wrapper on every save.
            qsizetype end = to;
            // Example: in "@media (max-width: 991px){.a{x}.b{y}" the last brace was written for
            // the wrapper, but the count gives it to .b. Taking it off leaves ".a{x}.b{y": .a is
            // read as a rule and ".b{y" goes to the tail. Compiling adds the brace again and gives
            // the same text as before.
            while (end > stop + 1 && s.at(end - 1).isSpace())
                --end;
            if (end > stop + 1 && s.at(end - 1) == QLatin1Char('}'))
                --end;
            readRules(s, stop + 1, end, breakpoint, false, out);
            return;
        }
        if (close < 0 || close >= to) {
            out.problems << QStringLiteral("A rule is never closed; it was kept as it is.");
            opaqueTail(i, to);
            return;
        }
        const QStringView prelude = s.mid(i, stop);
        if (c == QLatin1Char('@')) {
            if (unwrap && isBreakpointWrapper(prelude))
                readRules(s, stop + 1, close, breakpoint, false, out);
            else
                opaque(i, close + 1);
        } else {
            // Trimmed for the record's name, while the rules are stored exactly as they stand
            // between the braces.
            QString name = prelude.trimmed().toString();
            if (name.isEmpty())
                out.problems << QStringLiteral("A rule without a selector was left out.");
            else
                out.records.append(ClassRecord{placeholderFixed(name), s.mid(stop + 1, close).toString(), breakpoint,
                                               false});
        }
        i = s.skipSpace(close + 1);
    }
}

} // namespace

ClassCSSCapture captureClassCSS(QStringView text, int breakpoint)
{
    ClassCSSCapture out;
    // The number of closing braces is an estimate of the number of records, used to avoid
    // regrowing the list. A wrong guess does no harm.
    out.records.reserve(text.count(QLatin1Char('}')));
    const Scanner scanner(text);
    // Breakpoint 1 does not unwrap, so a media query found in its text stays an opaque piece there
    // instead of losing its condition.
    readRules(scanner, 0, text.size(), QString::number(breakpoint), breakpoint >= 2 && breakpoint <= 4, out);
    return out;
}

QString compileClassData(const ClassRecordList &records, const AssetPathSwap *swap)
{
    // Unterminated pieces collect in `tail` and are added after the loop. Written in place, an
    // open brace or comment would take in the rules that follow it. The breakpoint field is not
    // looked at here, so the caller must pass the records of one breakpoint.
    QString css;
    QString tail;
    qsizetype size = 0;
    // The 2 stands for the pair of braces around each record's rules.
    for (const ClassRecord &r : records)
        size += r.name.size() + r.rules.size() + 2;
    css.reserve(size);
    for (const ClassRecord &r : records) {
        if (r.opaque) {
            // An unterminated piece would swallow everything after it.
            (r.rules.isEmpty() ? css : tail) += r.name;
            continue;
        }
        css += r.name;
        css += QLatin1Char('{');
        css += r.rules;
        css += QLatin1Char('}');
    }
    css += tail;
    return swap && !swap->workingPaths.isEmpty() ? replaceEmbeddedAssetPathInData(css, *swap) : css;
}

QString compileBreakpointCSS(const ClassRecordList &allRecords, int breakpoint, const AssetPathSwap *swap)
{
    const QString key = QString::number(breakpoint);
    // One pass picks the breakpoint's records and sizes the text, the second
    // only appends.
    std::vector<const ClassRecord *> picked;
    picked.reserve(size_t(allRecords.size()));
    QString css, tail;
    // Room for the wrapper: "@media (max-width: 991px){" and its closing brace take 27 characters,
    // so 40 covers it without a second allocation.
    qsizetype size = 40;
    const QChar keyChar = key.front();
    const bool oneDigit = key.size() == 1;
    for (const ClassRecord &r : allRecords) {
        // For a one-digit key this gives the same answer as comparing the strings, but looks at a
        // single character; the loop runs over the records of all breakpoints.
        if (oneDigit ? (r.breakpoint.size() == 1 && r.breakpoint.front() == keyChar) : r.breakpoint == key) {
            picked.push_back(&r);
            size += r.name.size() + r.rules.size() + 2;
        }
    }
    css.reserve(size);
    const bool wrapped = breakpoint >= 2 && breakpoint <= 4;
    if (wrapped)
        css += QStringLiteral("@media (max-width: %1){").arg(QLatin1String(kWidths[breakpoint]));
    for (const ClassRecord *record : picked) {
        const ClassRecord &r = *record;
        if (r.opaque) {
            (r.rules.isEmpty() ? css : tail) += r.name;
            continue;
        }
        css += r.name;
        css += QLatin1Char('{');
        css += r.rules;
        css += QLatin1Char('}');
    }
    // The tail has to stay inside the wrapper, before its closing brace: readRules expects an
    // unterminated piece there when it takes the wrapper off again.
    css += tail;
    if (wrapped)
        css += QLatin1Char('}');
    return swap && !swap->workingPaths.isEmpty() ? replaceEmbeddedAssetPathInData(css, *swap) : css;
}

QString addClassMediaQuery(const QString &css, int breakpoint)
{
    // Text that already holds a max-width query, of whatever width, is given back unchanged, so
    // calling this twice does not nest wrappers.
    if (breakpoint < 2 || breakpoint > 4 || css.contains(QLatin1String("@media (max-width:")))
        return css;
    // Both values go in through one arg call, so a "%1" that happens to stand in the CSS is not
    // taken for a place marker.
    return QStringLiteral("@media (max-width: %1){%2}").arg(QLatin1String(kWidths[breakpoint]), css);
}

QString removeClassMediaQuery(const QString &css)
{
    if (!css.contains(QLatin1String("@media")))
        return css;
    const Scanner s(css);
    QString out;
    // Everything before `copied` has been written out or dropped as part of a wrapper. For
    // "a{b}@media (max-width: 767px){c{d}}e{f}" the loop writes "a{b}" and "c{d}" and moves
    // `copied` past the wrapper's brace; the last step adds "e{f}". Leaving the loop early at a
    // piece that never closes therefore keeps the remaining text as it was.
    qsizetype copied = 0;
    qsizetype i = s.skipSpace(0);
    while (i < s.size()) {
        if (s.commentAt(i)) {
            const qsizetype end = s.commentEnd(i);
            if (end < 0)
                break;
            i = s.skipSpace(end);
            continue;
        }
        const qsizetype stop = s.findTopLevel(i, s.at(i) == QLatin1Char('@'));
        if (stop < 0 || s.at(stop) != QLatin1Char('{')) {
            if (stop < 0)
                break;
            i = s.skipSpace(stop + 1);
            continue;
        }
        const qsizetype close = s.blockEnd(stop);
        if (close < 0)
            break;
        if (s.at(i) == QLatin1Char('@') && isBreakpointWrapper(s.mid(i, stop))) {
            out += s.mid(copied, i).toString();
            out += s.mid(stop + 1, close).toString();
            copied = close + 1;
        }
        i = s.skipSpace(close + 1);
    }
    out += s.mid(copied, s.size()).toString();
    return out;
}

// For ".a{color:red}" the answers are ".a" and "color:red}": the closing brace stays with the
// rules. A text without a brace comes back whole in both modes.
QString getClassValue(const QString &rule, bool withRules)
{
    const qsizetype brace = rule.indexOf(QLatin1Char('{'));
    if (rule.isEmpty() || brace < 0)
        return rule;
    if (withRules)
        return rule.mid(brace + 1);
    QString name = rule.left(brace);
    if (name.size() >= 2 && name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    return name;
}

QString replaceEmbeddedAssetPathInData(const QString &text, const AssetPathSwap &swap)
{
    // The pairs are applied in list order, each to the result of the one before. Shorter source or
    // escaped lists are allowed, as value(k) gives an empty string past the end; empty strings
    // must be skipped, because QString::replace with an empty search text would insert the path
    // between all characters.
    QString out = text;
    for (qsizetype k = 0; k < swap.workingPaths.size(); ++k) {
        const QString &working = swap.workingPaths[k];
        const QString source = swap.sourcePaths.value(k), escaped = swap.escapedPaths.value(k);
        if (!source.isEmpty())
            out.replace(source, working);
        if (!escaped.isEmpty())
            out.replace(escaped, working);
    }
    return out;
}

std::optional<QString> dataURLForFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > maxBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads one byte more than allowed: if the file grew after its size was checked, the extra
    // byte shows it and the file is refused. The limit applies to the raw bytes; the base64 text
    // is about a third longer.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    const QString ext = QFileInfo(path).suffix().toLower();
    // The type follows from the file's ending, not its content; an ending not listed below is sent
    // as PNG.
    QString type = QStringLiteral("image/png");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        type = QStringLiteral("image/jpeg");
    else if (ext == QLatin1String("gif"))
        type = QStringLiteral("image/gif");
    else if (ext == QLatin1String("webp"))
        type = QStringLiteral("image/webp");
    else if (ext == QLatin1String("svg"))
        type = QStringLiteral("image/svg+xml");
    return QStringLiteral("data:%1;base64,%2").arg(type, QString::fromLatin1(bytes.toBase64()));
}

// Lists each variable once, in the order of first use. With numbersOnly, "--swatch-var-12" becomes
// "12", while a variable without that prefix keeps its full name. The pattern wants the closing
// parenthesis right after the name, so a var() with a fallback value is not listed.
QStringList getAllColourVarNumberOnly(const QString &text, bool numbersOnly)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    static const QRegularExpression expression(QStringLiteral("var\\s*\\(\\s*(--[A-Za-z0-9_-]+)\\s*\\)"));
    auto it = expression.globalMatch(text);
    while (it.hasNext()) {
        QString name = it.next().captured(1);
        if (numbersOnly)
            name.remove(QStringLiteral("--swatch-var-"));
        if (!out.contains(name))
            out << name;
    }
    return out;
}

namespace {

// The swatch id a "var(--swatch-var-N)" text names, "" when none.
QString swatchVariableID(const QString &text)
{
    static const QRegularExpression expression(QStringLiteral("var\\s*\\(\\s*--swatch-var-([A-Za-z0-9_-]+)\\s*\\)"));
    const auto match = expression.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

// Answers the input itself when it names no swatch or the swatch is not in the list. Callers
// compare the result with what they passed in to see whether anything was resolved, so keep it
// that way.
QString getCSSColourValue(const QString &variable, const QList<swatchObjectPtr> &swatches)
{
    const QString id = swatchVariableID(variable);
    if (id.isEmpty())
        return variable;
    for (const swatchObjectPtr &s : swatches) {
        if (s && s->swatchID() == id) {
            const QString rgba = s->rgbaValue();
            return rgba.contains(QLatin1String("1.0")) ? s->hexValue() : rgba;
        }
    }
    return variable;
}

// Works on the part after the first colon, or on the whole text when there is none, and leaves the
// declaration alone when no variable is used.
QString replaceAllColourVariablesInString(const QString &declaration, const QList<swatchObjectPtr> &swatches)
{
    const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
    const QString value = colon < 0 ? declaration : declaration.mid(colon + 1);
    if (!value.contains(QLatin1String("var(--")))
        return declaration;
    QString out = declaration;
    if (value.contains(QLatin1String("gradient("))) {
        // Pairs are collected before anything is replaced. In "linear-gradient(90deg,
        // var(--swatch-var-3) 0%, var(--swatch-var-4) 100%)" the second and third pieces give the
        // tokens up to their first blank, and each is then replaced throughout the declaration, so
        // the stop positions stay.
        QList<std::pair<QString, QString>> pairs;
        for (const QString &piece : value.split(QStringLiteral(", "))) {
            const qsizetype space = piece.indexOf(QLatin1Char(' '));
            if (space < 0)
                continue;
            const QString token = piece.left(space);
            const QString colour = getCSSColourValue(token, swatches);
            if (colour != token)
                pairs.append({token, colour});
        }
        for (const auto &[token, colour] : pairs)
            out.replace(token, colour);
        return out;
    }
    const QString colour = getCSSColourValue(value, swatches);
    if (colour != value)
        out.replace(value, colour);
    return out;
}

// Splits at closing braces and rewrites just the selector of each rule. In mode 1, ".a,.b{c}"
// becomes ".b{c}": what stands before the first comma goes. In both modes ".mobile .card{c}"
// becomes ".card{c}", and the rules after the brace are copied unchanged.
QString migrateZunds2CSS(const QString &text, int mode)
{
    QString out;
    for (const QString &piece : text.split(QLatin1Char('}'))) {
        if (piece.isEmpty())
            continue;
        const qsizetype brace = piece.indexOf(QLatin1Char('{'));
        if (brace < 0) {
            out += piece + QLatin1Char('}');
            continue;
        }
        const QString selector = piece.left(brace + 1);
        QString replaced = selector;
        if (mode == 1 && selector.contains(QLatin1Char(',')))
            replaced = selector.mid(selector.indexOf(QLatin1Char(',')) + 1);
        if (selector.contains(QLatin1String(".mobile .")))
            replaced.replace(QLatin1String(".mobile ."), QLatin1String("."));
        else
            replaced.remove(QLatin1String(".mobile "));
        out += replaced + piece.mid(brace + 1) + QLatin1Char('}');
    }
    return out;
}

// A rule stays when it has a web address, a quoted path under img/, or the name of a known asset.
// With livePaths the full path is looked for, otherwise just the file name.
QString cleanBackgroundClasses(const QString &text, bool livePaths, const QStringList &assetPaths)
{
    QStringList kept;
    const bool haveAssets = !assetPaths.isEmpty() && !assetPaths.first().isEmpty();
    for (const QString &piece : text.split(QLatin1Char('}'))) {
        if (piece.isEmpty())
            continue;
        const qsizetype dot = piece.indexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        // Starts the rule at its first dot, which cuts off line breaks or other text before the
        // selector. Pieces without a dot are dropped, and a rule that occurs twice is kept once.
        const QString rule = piece.mid(dot);
        bool stays = rule.contains(QLatin1String("http")) || rule.contains(QLatin1String("\"img/"));
        if (!stays && haveAssets) {
            for (const QString &path : assetPaths) {
                if (path.contains(QLatin1String("(null)")))
                    continue;
                const QString probe = livePaths ? path : QFileInfo(path).fileName();
                if (probe.isEmpty())
                    continue;
                // The path as written, in the project's escaped form, or fully
                // percent-encoded (as an address names it).
                if (rule.contains(probe) || rule.contains(replaceNoneASCIIChars(probe)) ||
                    rule.contains(QString::fromLatin1(QUrl::toPercentEncoding(probe, "/")))) {
                    stays = true;
                    break;
                }
            }
        }
        if (stays && !kept.contains(rule))
            kept << rule;
    }
    // With no rule left the answer is a lone closing brace, not an empty text; the other branch
    // also ends in a brace.
    if (kept.isEmpty())
        return QStringLiteral("}");
    return checkLastChar(kept.join(QLatin1Char('}')), QStringLiteral("}"));
}

QString checkLastChar(const QString &text, const QString &suffix)
{
    return text.endsWith(suffix) ? text : text + suffix;
}

QString checkForCSSErrors(const QString &text)
{
    QString out = text;
    return out.remove(QStringLiteral("(null)}"));
}

} // namespace zunds
