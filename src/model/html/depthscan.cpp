// A cheap model of the HTML tree builder's stack of open elements, used to
// refuse markup that would nest too deep before the real parser spends
// quadratic time on it. It errs on the deep side: where the tree builder might
// close elements and the model cannot tell, the model keeps them open.
#include "model/html/parser.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zunds::html {

namespace {

using Hash = std::uint64_t;

constexpr Hash hashName(std::string_view name)
{
    Hash h = 14695981039346656037ull;
    for (char c : name) {
        h ^= Hash(static_cast<unsigned char>(c));
        h *= 1099511628211ull;
    }
    return h;
}

enum Flag : std::uint32_t
{
    Special = 1u << 0,       // ends "any other end tag" searches
    Formatting = 1u << 1,    // kept in the list of active formatting elements
    Void = 1u << 2,          // never pushed
    RawText = 1u << 3,       // content up to its end tag is text
    ClosesP = 1u << 4,       // start tag closes an open p
    ScopeBoundary = 1u << 5, // limits the default element scope
    TableScope = 1u << 6,    // html, table, template
    Breakout = 1u << 7,      // leaves foreign content
    Integration = 1u << 8,   // foreign element whose children are HTML
    Heading = 1u << 9,
    TableSection = 1u << 10,  // tbody, thead, tfoot
    Cell = 1u << 11,          // td, th
    ListBoundary = 1u << 12,  // ol, ul: extra limits of the list item scope
    TablePart = 1u << 13,     // ignored outside tables and templates
    NeverOpened = 1u << 14,   // html, head, body: never pushed twice, end tags pop nothing
    ScopedEnd = 1u << 15,     // end tag closes through whatever is open, within its scope
    NoReconstruct = 1u << 16, // start tag does not reopen closed formatting elements
};

const std::unordered_map<Hash, std::uint32_t> &flagTable()
{
    static const std::unordered_map<Hash, std::uint32_t> table = [] {
        std::unordered_map<Hash, std::uint32_t> t;
        auto add = [&t](std::initializer_list<std::string_view> names, std::uint32_t flags) {
            for (std::string_view n : names)
                t[hashName(n)] |= flags;
        };
        add({"address",    "applet",  "area",   "article", "aside",     "base",     "basefont", "bgsound",
             "blockquote", "body",    "br",     "button",  "caption",   "center",   "col",      "colgroup",
             "dd",         "details", "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
             "figcaption", "figure",  "footer", "form",    "frame",     "frameset", "h1",       "h2",
             "h3",         "h4",      "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
             "html",       "iframe",  "img",    "input",   "keygen",    "li",       "link",     "listing",
             "main",       "marquee", "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
             "object",     "ol",      "p",      "param",   "plaintext", "pre",      "script",   "section",
             "select",     "source",  "style",  "summary", "table",     "tbody",    "td",       "template",
             "textarea",   "tfoot",   "th",     "thead",   "title",     "tr",       "track",    "ul",
             "wbr",        "xmp"},
            Special);
        add({"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"},
            Formatting);
        add({"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img",
             "input", "keygen", "link", "meta", "param", "source", "track", "wbr"},
            Void);
        add({"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"}, RawText);
        add({"address", "article", "aside",    "blockquote", "center",    "details", "dialog",  "dir",
             "div",     "dl",      "fieldset", "figcaption", "figure",    "footer",  "header",  "hgroup",
             "main",    "menu",    "nav",      "ol",         "p",         "section", "summary", "ul",
             "h1",      "h2",      "h3",       "h4",         "h5",        "h6",      "pre",     "listing",
             "form",    "li",      "dd",       "dt",         "plaintext", "xmp"},
            ClosesP);
        // A frameset is a boundary too: inside one the tree builder ignores
        // the end tags that would close it, and the model cannot tell whether
        // the frameset was made.
        add({"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template", "frameset"},
            ScopeBoundary);
        add({"html", "table", "template"}, TableScope);
        add({"b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
             "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
             "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
             "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
             "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"},
            Breakout);
        add({"foreignobject", "desc", "title", "mi", "mo", "mn", "ms", "mtext"}, Integration);
        add({"h1", "h2", "h3", "h4", "h5", "h6"}, Heading);
        add({"tbody", "thead", "tfoot"}, TableSection);
        add({"td", "th"}, Cell);
        add({"ol", "ul"}, ListBoundary);
        add({"td", "th", "tr", "tbody", "thead", "tfoot", "caption", "col", "colgroup"}, TablePart);
        add({"html", "head", "body"}, NeverOpened);
        add({"address", "article", "aside", "blockquote", "button",     "center",  "details", "dialog",
             "dir",     "div",     "dl",    "fieldset",   "figcaption", "figure",  "footer",  "header",
             "hgroup",  "listing", "main",  "menu",       "nav",        "ol",      "pre",     "section",
             "summary", "ul",      "p",     "li",         "dd",         "dt",      "h1",      "h2",
             "h3",      "h4",      "h5",    "h6",         "applet",     "marquee", "object",  "table",
             "tbody",   "thead",   "tfoot", "tr",         "td",         "th",      "caption"},
            ScopedEnd);
        add({"address", "article",  "aside",    "blockquote", "center",    "details", "dialog",  "dir",
             "div",     "dl",       "fieldset", "figcaption", "figure",    "footer",  "header",  "hgroup",
             "main",    "menu",     "nav",      "ol",         "p",         "section", "summary", "ul",
             "li",      "dd",       "dt",       "h1",         "h2",        "h3",      "h4",      "h5",
             "h6",      "pre",      "listing",  "form",       "plaintext", "table",   "hr",      "iframe",
             "noembed", "noframes", "caption",  "col",        "colgroup",  "frame",   "head",    "tbody",
             "td",      "tfoot",    "th",       "thead",      "tr",        "html",    "body",    "frameset",
             "base",    "basefont", "bgsound",  "link",       "meta",      "script",  "style",   "template",
             "title",   "param",    "source",   "track",      "rb",        "rp",      "rt",      "rtc",
             "textarea"},
            NoReconstruct);
        return t;
    }();
    return table;
}

constexpr Hash kSvg = hashName("svg");
constexpr Hash kMath = hashName("math");
constexpr Hash kP = hashName("p");
constexpr Hash kLi = hashName("li");
constexpr Hash kDd = hashName("dd");
constexpr Hash kDt = hashName("dt");
constexpr Hash kOption = hashName("option");
constexpr Hash kOptgroup = hashName("optgroup");
constexpr Hash kTr = hashName("tr");
constexpr Hash kTable = hashName("table");
constexpr Hash kTbody = hashName("tbody");
constexpr Hash kA = hashName("a");
constexpr Hash kSelect = hashName("select");
constexpr Hash kButton = hashName("button");
constexpr Hash kTemplate = hashName("template");
constexpr Hash kForm = hashName("form");
constexpr Hash kFrameset = hashName("frameset");
constexpr Hash kScript = hashName("script");
constexpr Hash kInput = hashName("input");
constexpr Hash kKeygen = hashName("keygen");
constexpr Hash kTextarea = hashName("textarea");

struct Entry
{
    Hash hash;
    Hash identity;       // the tag's whole source text: same name and attributes
    std::uint32_t flags; // HTML flags of the name; foreign entries use only Integration
    bool foreign;
};

struct Tag
{
    Hash hash = 0;
    Hash identity = 0;
    std::string_view name;
    bool end = false;
    bool selfClosing = false;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

class DepthModel
{
public:
    explicit DepthModel(std::string_view text) : m_text(text) {}
    int run(int stopAbove);

private:
    std::size_t find(std::string_view needle, std::size_t from) const
    {
        const std::size_t at = m_text.find(needle, from);
        return at == std::string_view::npos ? m_text.size() : at;
    }
    std::size_t findEndTagOf(std::string_view name, std::size_t from) const;
    // Reads a tag starting at '<'; returns the position after it, or npos when
    // the input ends inside the tag (the tokenizer then drops it).
    std::size_t readTag(std::size_t at, Tag &tag) const;
    void startTag(const Tag &tag);
    void endTag(const Tag &tag);
    void push(Hash hash, Hash identity, std::uint32_t flags, bool foreign);
    void popOne(bool explicitClose);
    void popThrough(std::size_t index);
    bool topIs(Hash hash) const
    {
        return !m_stack.empty() && !m_stack.back().foreign && m_stack.back().hash == hash;
    }
    bool topHas(std::uint32_t flag) const
    {
        return !m_stack.empty() && !m_stack.back().foreign && (m_stack.back().flags & flag);
    }
    bool inForeignContent() const
    {
        return !m_stack.empty() && m_stack.back().foreign && !(m_stack.back().flags & Integration);
    }
    int depth() const { return int(m_stack.size()) + m_offStack; }
    // Inside a select only options, groups and a few other tags count.
    bool inSelect() const
    {
        const auto open = m_open.find(kSelect);
        if (open == m_open.end() || open->second == 0)
            return false;
        for (std::size_t i = m_stack.size(); i-- > 0;) {
            const Entry &entry = m_stack[i];
            if (entry.foreign)
                return false;
            if (entry.hash == kSelect)
                return true;
            if (entry.hash != kOption && entry.hash != kOptgroup)
                return false;
        }
        return false;
    }
    void popThroughLast(Hash hash)
    {
        for (std::size_t i = m_stack.size(); i-- > 0;) {
            if (!m_stack[i].foreign && m_stack[i].hash == hash) {
                popThrough(i);
                return;
            }
        }
    }
    bool selectTag(const Tag &tag);
    void reconstructFormatting();
    void selectEndTag(const Tag &tag);

    std::string_view m_text;
    std::vector<Entry> m_stack;
    std::unordered_map<Hash, int> m_open; // entries on the stack, per name
    // Formatting elements closed implicitly, which the tree builder may reopen:
    // per identity (at most three alike are kept), and per name, latest last.
    std::unordered_map<Hash, int> m_offStackAlike;
    std::unordered_map<Hash, std::vector<Hash>> m_offStackByName;
    int m_offStack = 0;
};

std::uint32_t flagsOf(Hash hash)
{
    const auto &table = flagTable();
    const auto it = table.find(hash);
    return it == table.end() ? 0 : it->second;
}

std::size_t DepthModel::findEndTagOf(std::string_view name, std::size_t from) const
{
    for (std::size_t at = m_text.find("</", from); at != std::string_view::npos;
         at = m_text.find("</", at + 2)) {
        if (at + 2 + name.size() > m_text.size())
            break;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = lower(m_text[at + 2 + i]) == name[i];
        if (same)
            return at;
    }
    return m_text.size();
}

std::size_t DepthModel::readTag(std::size_t at, Tag &tag) const
{
    std::size_t i = at + 1;
    if (m_text[i] == '/') {
        tag.end = true;
        ++i;
    }
    const std::size_t nameStart = i;
    Hash h = 14695981039346656037ull;
    while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != '/' && m_text[i] != '>') {
        h ^= Hash(static_cast<unsigned char>(lower(m_text[i])));
        h *= 1099511628211ull;
        ++i;
    }
    tag.hash = h;
    tag.name = m_text.substr(nameStart, i - nameStart);
    while (i < m_text.size()) {
        const char c = m_text[i];
        if (c == '>') {
            tag.identity = hashName(m_text.substr(at, i - at));
            return i + 1;
        }
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '/') {
            tag.selfClosing = i + 1 < m_text.size() && m_text[i + 1] == '>';
            ++i;
            continue;
        }
        // An attribute name, then an optional value.
        ++i;
        while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != '/' && m_text[i] != '>' &&
               m_text[i] != '=')
            ++i;
        while (i < m_text.size() && isSpace(m_text[i]))
            ++i;
        if (i < m_text.size() && m_text[i] == '=') {
            ++i;
            while (i < m_text.size() && isSpace(m_text[i]))
                ++i;
            if (i < m_text.size() && (m_text[i] == '"' || m_text[i] == '\'')) {
                const std::size_t close = m_text.find(m_text[i], i + 1);
                if (close == std::string_view::npos)
                    return std::string_view::npos;
                i = close + 1;
            } else {
                while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != '>')
                    ++i;
            }
        }
    }
    return std::string_view::npos;
}

void DepthModel::push(Hash hash, Hash identity, std::uint32_t flags, bool foreign)
{
    m_stack.push_back({hash, identity, flags, foreign});
    ++m_open[hash];
}

// A formatting element closed by anything but its own end tag stays in the
// list of active formatting elements, and the tree builder may reopen it
// later: count it as still open. The builder keeps at most three alike.
void DepthModel::popOne(bool explicitClose)
{
    const Entry entry = m_stack.back();
    m_stack.pop_back();
    --m_open[entry.hash];
    if (explicitClose || entry.foreign || !(entry.flags & Formatting))
        return;
    int &alike = m_offStackAlike[entry.identity];
    if (alike < 3) {
        ++alike;
        m_offStackByName[entry.hash].push_back(entry.identity);
        ++m_offStack;
    }
}

// The tree builder reopens the formatting elements it closed implicitly
// before it inserts text or most elements: they go back on the stack.
void DepthModel::reconstructFormatting()
{
    if (m_offStack == 0)
        return;
    for (auto &[name, identities] : m_offStackByName) {
        for (Hash identity : identities) {
            --m_offStackAlike[identity];
            push(name, identity, flagsOf(name), false);
        }
        identities.clear();
    }
    m_offStack = 0;
}

void DepthModel::popThrough(std::size_t index)
{
    while (m_stack.size() > index + 1)
        popOne(false);
    popOne(true);
}

void DepthModel::startTag(const Tag &tag)
{
    std::uint32_t flags = flagsOf(tag.hash);
    if (inSelect() && selectTag(tag))
        return;
    if (tag.hash == kFrameset) {
        // Kept as an HTML element nothing but its own end tag closes: whether
        // the tree builder made it (and ignores all else) cannot be told here.
        push(tag.hash, tag.identity, flags, false);
        return;
    }
    if (inForeignContent() && (flags & Breakout)) {
        while (inForeignContent())
            popOne(false);
    }
    const bool foreign = tag.hash == kSvg || tag.hash == kMath || inForeignContent();
    if (foreign) {
        if (!tag.selfClosing)
            push(tag.hash, tag.identity, flags & Integration, true);
        return;
    }
    // Tags the tree builder drops here: a second html, head or body, and
    // table parts outside any table.
    if ((flags & NeverOpened) || ((flags & TablePart) && m_open[kTable] == 0 && m_open[kTemplate] == 0))
        return;
    // End tags the tree builder implies, where the model can see them.
    if ((flags & ClosesP) && topIs(kP))
        popOne(false);
    if ((flags & Heading) && topHas(Heading))
        popOne(false);
    if (tag.hash == kLi && topIs(kLi))
        popOne(false);
    if ((tag.hash == kDd || tag.hash == kDt) && (topIs(kDd) || topIs(kDt)))
        popOne(false);
    if ((tag.hash == kOption || tag.hash == kOptgroup) && topIs(kOption))
        popOne(false);
    if ((tag.hash == kA || tag.hash == kButton) && topIs(tag.hash))
        popOne(true);
    if ((flags & (Cell | TableSection)) || tag.hash == kTr) {
        if (topHas(Cell))
            popOne(false);
        if (!(flags & Cell) && topIs(kTr))
            popOne(false);
        if ((flags & TableSection) && topHas(TableSection))
            popOne(false);
        // Rows and cells get the sections and rows the builder inserts.
        if ((flags & Cell) || tag.hash == kTr) {
            if (topIs(kTable))
                push(kTbody, kTbody, flagsOf(kTbody), false);
            if ((flags & Cell) && topHas(TableSection))
                push(kTr, kTr, flagsOf(kTr), false);
        }
    }
    if (!(flags & NoReconstruct))
        reconstructFormatting();
    if (!(flags & Void))
        push(tag.hash, tag.identity, flags, false);
}

// A start tag inside a select; true when that is all it does.
bool DepthModel::selectTag(const Tag &tag)
{
    if (tag.hash == kOption || tag.hash == kOptgroup) {
        if (topIs(kOption))
            popOne(false);
        if (tag.hash == kOptgroup && topIs(kOptgroup))
            popOne(false);
        push(tag.hash, tag.identity, flagsOf(tag.hash), false);
        return true;
    }
    if (tag.hash == kSelect) {
        popThroughLast(kSelect);
        return true;
    }
    const bool tableTag = (flagsOf(tag.hash) & TablePart) || tag.hash == kTable;
    if (tag.hash == kInput || tag.hash == kKeygen || tag.hash == kTextarea ||
        (tableTag && m_open[kTable] > 0)) {
        popThroughLast(kSelect);
        return false; // and then handled as anywhere else
    }
    // Scripts and templates are made; everything else is dropped.
    return tag.hash != kScript && tag.hash != kTemplate;
}

void DepthModel::selectEndTag(const Tag &tag)
{
    if (tag.hash == kOptgroup && topIs(kOption) && m_stack.size() >= 2 &&
        m_stack[m_stack.size() - 2].hash == kOptgroup)
        popOne(false);
    if ((tag.hash == kOption || tag.hash == kOptgroup) && topIs(tag.hash))
        popOne(true);
    else if (tag.hash == kSelect)
        popThroughLast(kSelect);
}

void DepthModel::endTag(const Tag &tag)
{
    if (inSelect()) {
        selectEndTag(tag);
        return;
    }
    if (m_open[tag.hash] == 0) {
        // Closing a formatting element that was already implicitly closed:
        // the tree builder drops the latest of that name from its list.
        const auto closed = m_offStackByName.find(tag.hash);
        if (closed != m_offStackByName.end() && !closed->second.empty()) {
            --m_offStackAlike[closed->second.back()];
            closed->second.pop_back();
            --m_offStack;
        }
        return;
    }
    const std::uint32_t flags = flagsOf(tag.hash);
    if (tag.hash == kFrameset) {
        if (topIs(kFrameset))
            popOne(true);
        return;
    }
    if (tag.hash == kForm) {
        // Closing a form takes the form alone off the stack; what it holds stays open.
        for (std::size_t i = m_stack.size(); i-- > 0;) {
            if (!m_stack[i].foreign && m_stack[i].hash == kForm) {
                m_stack.erase(m_stack.begin() + std::ptrdiff_t(i));
                --m_open[kForm];
                return;
            }
        }
        return;
    }
    // Block and table end tags close whatever is open above their element,
    // unless a scope boundary comes first; any other end tag (formatting
    // elements included) closes only through elements that are not special.
    const bool scoped = flags & ScopedEnd;
    std::uint32_t boundary = ScopeBoundary;
    if ((flags & (Cell | TableSection)) || tag.hash == kTr || tag.hash == kTable)
        boundary = TableScope;
    if (tag.hash == kLi)
        boundary |= ListBoundary;
    for (std::size_t i = m_stack.size(); i-- > 0;) {
        const Entry &entry = m_stack[i];
        if (!entry.foreign && entry.hash == tag.hash) {
            popThrough(i);
            return;
        }
        if (entry.foreign) {
            if (entry.flags & Integration)
                return;
            if (entry.hash == tag.hash) {
                popThrough(i);
                return;
            }
            continue;
        }
        if (!scoped && (entry.flags & Special))
            return;
        if (scoped && ((entry.flags & boundary) || (tag.hash == kP && entry.hash == kButton)))
            return;
    }
}

int DepthModel::run(int stopAbove)
{
    int deepest = 0;
    std::size_t i = 0;
    while (i < m_text.size()) {
        const std::size_t lt = m_text.find('<', i);
        if (lt != i && !inForeignContent() && !inSelect())
            reconstructFormatting(); // text comes first
        if (lt == std::string_view::npos || lt + 1 >= m_text.size())
            break;
        const char next = m_text[lt + 1];
        if (next == '!') {
            if (m_text.substr(lt, 4) == "<!--") {
                if (m_text.substr(lt + 4, 1) == ">")
                    i = lt + 5;
                else if (m_text.substr(lt + 4, 2) == "->")
                    i = lt + 6;
                else
                    i = find("-->", lt + 4) + 3;
            } else {
                i = find(">", lt + 2) + 1;
            }
            continue;
        }
        if (next == '?' || (next == '/' && (lt + 2 >= m_text.size() || !isAlpha(m_text[lt + 2])))) {
            i = find(">", lt + 2) + 1;
            continue;
        }
        if (next != '/' && !isAlpha(next)) {
            i = lt + 1;
            continue;
        }
        Tag tag;
        const std::size_t after = readTag(lt, tag);
        if (after == std::string_view::npos)
            break;
        i = after;
        if (tag.end) {
            endTag(tag);
            continue;
        }
        startTag(tag);
        deepest = std::max(deepest, depth());
        if (deepest > stopAbove)
            return deepest;
        // Raw text is skipped only where the tree builder surely makes the
        // element (selects and some template contexts ignore these tags and
        // parse what follows), and only up to an end tag that exists;
        // otherwise scanning goes on. Plaintext is scanned like any element.
        const Entry *top = m_stack.empty() ? nullptr : &m_stack.back();
        if (top && !top->foreign && top->hash == tag.hash && (top->flags & RawText) && m_open[kSelect] == 0 &&
            m_open[kTemplate] == 0) {
            std::string lowered(tag.name);
            for (char &c : lowered)
                c = lower(c);
            const std::size_t end = findEndTagOf(lowered, i);
            if (end < m_text.size())
                i = end;
        }
    }
    return deepest;
}

} // namespace

int estimateNestingDepth(QByteArrayView utf8, int stopAbove)
{
    DepthModel model(std::string_view(utf8.data(), std::size_t(utf8.size())));
    return model.run(stopAbove);
}

} // namespace zunds::html
