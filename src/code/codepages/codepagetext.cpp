/*
 * Handles the text of code pages: cuts out and replaces the body's content, gives elements node
 * ids that last from one version of a page to the next, turns PHP marker comments into their
 * blocks, and gathers the assets, classes, interactions and themes a page names. Tagging and
 * untagging parse the markup into a tree, change attributes there and serialize it again. The body
 * and marker functions edit the string directly, so what lies outside the replaced stretch stays
 * as written. PHP goes back in only after serializing, because the HTML parser would not keep it
 * as written.
 */
#include "code/codepages/codepagetext.h"

#include "model/html/parser.h"
#include "model/html/selector.h"
#include "model/html/serializer.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <deque>

namespace zunds {

namespace {

bool isSpaceOrBreak(QChar c)
{
    // Only these five count as white space, so a non-breaking space is content and is never
    // trimmed.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

qsizetype leadingSpace(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && isSpaceOrBreak(text.at(n)))
        ++n;
    return n;
}

qsizetype trailingSpace(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && isSpaceOrBreak(text.at(text.size() - 1 - n)))
        ++n;
    return n;
}

const QString &phpKeyPrefix()
{
    // Built on the first call and shared from then on.
    static const QString prefix = QStringLiteral("ZUNDS_PHP_");
    return prefix;
}

} // namespace

bool isEditorAttribute(QStringView name)
{
    return name == u"data-zunds-id" || name == u"data-zunds-selection" || name == u"data-zunds-hover" ||
           name == u"data-zunds-locked" || name == u"data-zunds-type";
}

// --- the body ---

QString extractBodyInnerHTML(const QString &code)
{
    if (code.isEmpty())
        return QString();
    // This search takes the first "<body" while the one for the end tag takes the last "</body>",
    // so an earlier "</body>" inside a script string does not cut the content short.
    const qsizetype open = code.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return code;
    const qsizetype gt = code.indexOf(u'>', open);
    if (gt < 0)
        return code;
    const qsizetype close = code.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (close < 0)
        return code.mid(gt + 1);
    // An end tag that lies before the start tag's ">" leaves no usable range, and the whole code
    // comes back.
    return gt < close ? code.mid(gt + 1, close - gt - 1) : code;
}

QString replaceBodyInnerHTML(const QString &code, const QString &content)
{
    if (code.isEmpty())
        return content;
    const qsizetype open = code.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const qsizetype gt = open < 0 ? -1 : code.indexOf(u'>', open);
    const qsizetype close = code.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    // Unlike the extraction, which accepts a missing end tag, replacing needs both ends of the
    // range; without them the code is returned and the content is dropped.
    if (open < 0 || gt < 0 || close < 0 || close <= gt)
        return code;
    const QStringView old = QStringView(code).mid(gt + 1, close - gt - 1);
    const qsizetype lead = leadingSpace(old);
    // A body of nothing but white space is used on both sides: "<body>\n</body>" with the content
    // "X" becomes "<body>\nX\n</body>".
    const qsizetype trail = lead == old.size() ? old.size() : trailingSpace(old);
    // The new content loses its own outer white space first, otherwise the margins would grow with
    // each extract and replace.
    const QStringView trimmed = QStringView(content).mid(leadingSpace(content));
    const QStringView inner = trimmed.left(trimmed.size() - trailingSpace(trimmed));
    QString out;
    out.reserve(code.size() - old.size() + lead + inner.size() + trail);
    out += QStringView(code).left(gt + 1);
    out += old.left(lead);
    out += inner;
    out += old.right(trail);
    out += QStringView(code).mid(close);
    return out;
}

bool codeHasBodyTag(const QString &code)
{
    return code.contains(QLatin1String("<body"), Qt::CaseInsensitive);
}

// --- node ids ---

QString newCodePageNodeID()
{
    // A version-4 UUID from the program's generator (seeded by the system),
    // which is fast enough for pages of thousands of elements.
    quint32 words[4];
    // Four 32-bit words give the 16 bytes, each word split from its lowest byte up.
    QRandomGenerator::global()->fillRange(words);
    uchar bytes[16];
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = uchar(words[i] >> (8 * b));
    // The high half of byte 6 becomes 4, the UUID version, and the top two bits of byte 8 become
    // binary 10, the variant, so that group starts with 8, 9, a or b.
    bytes[6] = uchar((bytes[6] & 0x0F) | 0x40);
    bytes[8] = uchar((bytes[8] & 0x3F) | 0x80);
    static const char hex[] = "0123456789abcdef";
    QString id = QStringLiteral("node-");
    // 5 characters of prefix, 32 hex digits and 4 dashes make 41.
    id.reserve(41);
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the groups of 8, 4, 4, 4 and 12 digits that
        // isCodePageNodeID expects.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            id += u'-';
        id += QLatin1Char(hex[bytes[i] >> 4]);
        id += QLatin1Char(hex[bytes[i] & 0x0F]);
    }
    return id;
}

bool isCodePageNodeID(QStringView text)
{
    // Checks the shape only: the version and variant digits may be any hex digit.
    static const QRegularExpression form(
        QStringLiteral("^node-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return form.match(text.toString()).hasMatch();
}

QString codePageElementMatchKey(const html::Element &element)
{
    return element.tagName().toLower() + u'|' + element.attribute(u"class");
}

bool isUntaggableTag(QStringView tagName)
{
    // The comparison is case-sensitive, so names must come in lower case; isNonLayerTag lowers
    // them itself.
    return tagName == u"html" || tagName == u"head" || tagName == u"body" || tagName == u"script" ||
           tagName == u"style" || tagName == u"meta" || tagName == u"link";
}

bool isNonLayerTag(QStringView tagName)
{
    const QString tag = tagName.toString().toLower();
    return tag == u"html" || tag == u"head" || tag == u"meta" || tag == u"link" || tag == u"style" ||
           tag == u"script" || tag == u"title";
}

void tagCodePageElements(html::Node &scope, const html::Node *previous, const ElementTest &keep,
                         const ElementTest &eligible)
{
    // The previous elements by match key, in document order.
    QHash<QString, std::deque<QString>> earlier;
    if (previous) {
        // Each key gets a queue of ids, so equal elements pair up by position. With ids A and B
        // queued for "div|card", the first such div in the scope takes A, the second B, and a
        // third falls through to its own id or a new one.
        for (const html::Element *element : html::descendantElements(*previous))
            if (!isUntaggableTag(element->tagName()) && element->hasAttribute(kNodeIDAttribute))
                earlier[codePageElementMatchKey(*element)].push_back(element->attribute(kNodeIDAttribute));
    }
    for (html::Element *element : html::descendantElements(scope)) {
        if (isUntaggableTag(element->tagName()) || (eligible && !eligible(*element)))
            continue;
        // An unset test counts as false, so without `keep` the earlier version's id wins over the
        // one in the markup.
        const bool own = keep && keep(*element);
        auto queue = earlier.find(codePageElementMatchKey(*element));
        if (queue != earlier.end() && !queue->empty()) {
            const QString id = queue->front();
            // The id is taken off the queue even when it is not used below; otherwise an element
            // that keeps its own id would shift the pairing of all later elements with the same
            // key.
            queue->pop_front();
            if (isCodePageNodeID(id) && !own) {
                element->setAttribute(kNodeIDAttribute, id);
                continue;
            }
        }
        // An id of another form (not made here) is not taken: ids go into
        // markup and scripts as they are.
        const QString present = element->attribute(kNodeIDAttribute);
        // A kept element may have an id of any form, but an empty one is still replaced.
        if (present.isEmpty() || (!own && !isCodePageNodeID(present)))
            element->setAttribute(kNodeIDAttribute, newCodePageNodeID());
    }
}

QString tagCodePageFragment(const QString &fragment, const QString &previous)
{
    if (fragment.isEmpty())
        return fragment;
    const std::unique_ptr<html::Document> now = html::parseFragment(fragment);
    if (!now)
        return fragment;
    // Without a previous version this stays null, and elements keep their well-formed ids or get
    // new ones.
    std::unique_ptr<html::Document> before = previous.isEmpty() ? nullptr : html::parseFragment(previous);
    tagCodePageElements(*now, before.get());
    return html::innerHTML(*now);
}

void removeEditorAttributes(html::Node &scope)
{
    for (html::Element *element : html::descendantElements(scope))
        element->removeAttributesIf([](const QString &name) { return isEditorAttribute(name); });
}

QString untagCodePageHTML(const QString &code, const PhpBlocks &blocks)
{
    if (code.isEmpty())
        return code;
    const bool hasBody = codeHasBodyTag(code);
    const std::unique_ptr<html::Document> fragment = html::parseFragment(hasBody ? extractBodyInnerHTML(code) : code);
    if (!fragment)
        return code;
    removeEditorAttributes(*fragment);
    QString out = html::innerHTML(*fragment);
    // Must follow the serializing: the blocks are inserted as raw text, so their "<", ">" and "&"
    // are neither parsed nor escaped.
    if (!blocks.isEmpty())
        out = restorePHPBlocks(out, blocks);
    // Only the body's content went through the parser, so the doctype, the head and the body tag
    // itself keep their original spelling.
    return hasBody ? replaceBodyInnerHTML(code, out) : out;
}

qsizetype elementIndexInParent(const html::Node &node)
{
    const html::Node *parent = node.parent();
    if (!parent)
        return -1;
    qsizetype index = 0;
    for (const html::Node *child = parent->firstChild(); child; child = child->nextSibling()) {
        // The test comes before the count, so the node itself is not counted. Text and comments
        // are skipped: in "text<b/><i/>" the i has index 1.
        if (child == &node)
            return index;
        if (child->isElement())
            ++index;
    }
    return -1;
}

int elementNestingDepth(const html::Node &node)
{
    int count = 0;
    // The climb ends at the first parent that is not an element, such as the document. For a div
    // in the body it counts body and html, 2, and returns 1; for the body it counts html alone and
    // returns 0.
    for (const html::Node *p = node.parent(); p && p->isElement(); p = p->parent())
        ++count;
    return count < 2 ? 0 : count - 1;
}

int tooltipSideCode(const QString &placement)
{
    if (placement == u"left")
        return 1;
    if (placement == u"top")
        return 2;
    if (placement == u"bottom")
        return 3;
    if (placement == u"right")
        return 4;
    return 0;
}

// --- PHP markers ---

QString phpMarker(const QString &key)
{
    return QStringLiteral("<!--") + key + QStringLiteral("-->");
}

QString restorePHPBlocks(const QString &text, const PhpBlocks &blocks)
{
    // The plain search spares texts without markers the regular expression.
    if (blocks.isEmpty() || !text.contains(QLatin1String("<!--ZUNDS_PHP_")))
        return text;
    // One pass: each marker of a known key is replaced by its block.
    static const QRegularExpression marker(QStringLiteral("<!--(ZUNDS_PHP_[0-9]+)-->"));
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto block = blocks.constFind(m.captured(1));
        // A marker with an unknown key stays in the text: `copied` does not move, so the next
        // stretch copied includes it.
        if (block == blocks.constEnd())
            continue;
        // For "a<!--ZUNDS_PHP_0-->b" the match runs from 1 to 19: "a" is copied, the block
        // follows, and the tail from 19 adds "b". Inserted blocks are not searched again, so
        // marker text inside one stays as it is.
        out += QStringView(text).mid(copied, m.capturedStart() - copied);
        out += *block;
        copied = m.capturedEnd();
    }
    out += QStringView(text).mid(copied);
    return out;
}

QString wrapPHPMarkers(const QString &text, const PhpBlocks &blocks)
{
    QString out = text;
    // The two-argument arg() fills both places in one step, so a "%1" within a block's text is not
    // taken for a placeholder. The START and END comments carry the full key, as in
    // "<!--ZUNDS_PHP_START_ZUNDS_PHP_3-->", which the plain marker patterns do not match.
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it)
        out.replace(phpMarker(it.key()), QStringLiteral("<!--ZUNDS_PHP_START_%1-->%2<!--ZUNDS_PHP_END_%1-->")
                                             .arg(it.key(), it.value()));
    return out;
}

QString collapsePHPMarkers(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The back reference ties each END to the key of its START, and the lazy middle stops at the
    // first such END, across line breaks too. A START without its END is left alone.
    static const QRegularExpression wrapped(
        QStringLiteral("<!--ZUNDS_PHP_START_(ZUNDS_PHP_[0-9]+)-->[\\s\\S]*?<!--ZUNDS_PHP_END_\\1-->"));
    QList<QRegularExpressionMatch> matches;
    for (auto it = wrapped.globalMatch(text); it.hasNext();)
        matches.append(it.next());
    QString out = text;
    // Replacing from the last match to the first keeps the offsets of the earlier ones valid while
    // the text changes length.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m)
        out.replace(m->capturedStart(), m->capturedLength(), phpMarker(m->captured(1)));
    return out;
}

QStringList phpMarkerKeys(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("<!--(ZUNDS_PHP_[0-9]+)-->"));
    // Keys come in text order, and a marker that occurs twice is listed twice.
    QStringList keys;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        keys << it.next().captured(1);
    return keys;
}

int nextPHPBlockIndex(const QStringList &keys)
{
    int next = 0;
    for (const QString &key : keys) {
        if (!key.startsWith(phpKeyPrefix()))
            continue;
        bool ok = false;
        const int n = QStringView(key).mid(phpKeyPrefix().size()).toInt(&ok);
        // One above the highest number in use; gaps are not filled. "ZUNDS_PHP_0" and
        // "ZUNDS_PHP_4" give 5, and no usable key gives 0. Keys whose rest is not an integer are
        // passed over.
        if (ok)
            next = std::max(next, n + 1);
    }
    return next;
}

QString codePageFrameworkKey(const QString &code, const QString &projectFramework)
{
    if (!code.contains(QLatin1String("{zunds-base-css}")))
        return QStringLiteral("none");
    // Any project value other than "bootstrap4", an empty one included, counts as "bootstrap5".
    return projectFramework == u"bootstrap4" ? QStringLiteral("bootstrap4") : QStringLiteral("bootstrap5");
}

// --- resources ---

void CodePageResources::unite(const CodePageResources &other)
{
    // Appends only what is missing, so the order of first appearance is kept.
    auto add = [](QStringList &into, const QStringList &from) {
        for (const QString &item : from)
            if (!into.contains(item))
                into.append(item);
    };
    add(assets, other.assets);
    add(classes, other.classes);
    add(interactions, other.interactions);
    add(themes, other.themes);
}

CodePageResources resourcesUsedByCodePage(const QString &code, bool collectClasses,
                                          const CodePageResourceContext &context)
{
    CodePageResources found;
    if (code.isEmpty())
        return found;
    QString body = extractBodyInnerHTML(code);
    // Paths are resolved in the text before parsing, so the src and poster values collected below
    // are already the real ones. The function may be unset, and calling an empty std::function
    // would throw.
    if (context.assetPaths)
        body = context.assetPaths(body);
    const std::unique_ptr<html::Document> fragment = html::parseFragment(body);
    if (!fragment)
        return found;
    auto add = [](QStringList &list, const QString &value) {
        if (!value.isEmpty() && !list.contains(value))
            list.append(value);
    };
    for (const html::Element *element : html::descendantElements(*fragment)) {
        add(found.assets, element->attribute(u"src"));
        add(found.assets, element->attribute(u"poster"));
        if (collectClasses) {
            for (const QString &name : element->classList())
                if (name != u"container" && context.projectClasses.contains(u'.' + name))
                    add(found.classes, name);
        }
        add(found.interactions, element->attribute(u"data-custom-interaction-click"));
        add(found.interactions, element->attribute(u"data-custom-interaction-mouseover"));
        add(found.interactions, element->attribute(u"data-custom-interaction-mouseleave"));
        add(found.themes, element->attribute(u"data-zundsapp-theme"));
    }
    return found;
}

CodePageResources collectPageCodeResources(const QStringList &codes, bool collectClasses,
                                           const CodePageResourceContext &context)
{
    CodePageResources all;
    // Merging page by page keeps the list free of duplicates across pages too.
    for (const QString &code : codes)
        all.unite(resourcesUsedByCodePage(code, collectClasses, context));
    return all;
}

} // namespace zunds
