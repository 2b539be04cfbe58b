#pragma once

#include "code/codepages/codepagetext.h"
#include "model/html/sourcepositions.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zunds {

// A code page as the code-page view edits it. The page's code is the
// authority: it is parsed once with the parser's source positions, every
// element of the body that has a start tag in the code gets a node id in the
// tree (never in the code), and every edit changes the tree and splices the
// code where that element stands: one attribute, one content, one element.
// Nothing the user wrote is rewritten unless an edit reaches into markup the
// parser repaired (then that one element is written out again); an element
// inserted or moved beside such markup goes in next to the neighbours that
// stand in the code.
//
// The text kept is the page's code with the body's PHP blocks as marker
// comments; the stored code puts the blocks back, the tagged text (what the
// preview is made from) adds the node ids.
class CodePageSource
{
public:
    enum class State
    {
        Empty,    // nothing loaded
        Editable, // a body with elements that can be edited
        NoBody,   // no body tag: previewed as written, not editable
        TooDeep,  // nested deeper than the parser takes: previewed, not editable
    };

    CodePageSource();
    ~CodePageSource();
    CodePageSource(const CodePageSource &) = delete;
    CodePageSource &operator=(const CodePageSource &) = delete;

    // Loads a page's code (body PHP as markers, `blocks` their code). Node
    // ids are reused from `previous` by tag, class and place (an element
    // that is still there keeps its id), else new.
    void load(const QString &markedCode, const PhpBlocks &blocks, const CodePageSource *previous = nullptr);
    // Loads a tagged text this class made (an undo step's): the node ids it
    // carries are taken and removed again.
    void loadTagged(const QString &taggedCode, const PhpBlocks &blocks);

    State state() const { return m_state; }
    bool editable() const { return m_state == State::Editable; }

    const QString &markedCode() const { return m_text; }
    // The page's code as stored: PHP back in place of its markers.
    QString storedCode() const;
    // The text with node ids on the body's elements: what the preview shows.
    QString taggedCode() const;
    // The tagged text's body content.
    QString taggedBody() const;

    const PhpBlocks &phpBlocks() const { return m_blocks; }
    void addPhpBlocks(const PhpBlocks &blocks);
    bool isPhpPage() const { return !m_blocks.isEmpty(); }

    html::Document *document() const { return m_doc.get(); }
    html::Element *body() const;
    html::Element *element(const QString &nodeID) const;
    static QString nodeID(const html::Element &element);
    bool hasSpan(const html::Element &element) const { return m_spans.count(&element) > 0; }

    // The element's markup as stored (its whole markup, or its content),
    // PHP in place; written out from the tree for an element the parser made.
    QString storedHTML(const html::Element &element, bool inner) const;
    // Where the element stands in the stored code (UTF-16 offsets).
    std::optional<std::pair<qsizetype, qsizetype>> storedRange(const html::Element &element) const;

    // --- edits; each answers whether the tree and the code changed ---
    // An attribute set (or added before the start tag's end, double-quoted).
    bool setAttribute(html::Element &element, const QString &name, const QString &value);
    bool removeAttribute(html::Element &element, const QString &name);
    // The element's content replaced by a text, or by markup.
    bool replaceContentText(html::Element &element, const QString &text);
    bool replaceContentHTML(html::Element &element, const QString &markup);
    // The element and the white space of its own line go.
    bool removeElement(html::Element &element);
    // The markup's elements (only elements) placed in `parent` before its
    // `index`-th counted child (negative: the first; past the last: at the
    // end); the node ids of the inserted elements are answered.
    // Element pointers held across an edit may not outlive it: an edit that
    // has to read the page anew makes new elements (look them up by id).
    QStringList insertElements(html::Element &parent, int index, const QString &markup);
    // The element moved to `parent` at element index `index` among its new
    // siblings.
    bool moveElement(html::Element &element, html::Element &parent, int index);
    // Several elements taken out first, then put in one after another, each
    // at its index in its parent as it is then (the parent: an element's
    // node id, or the body when empty). Answers how many were moved.
    struct ElementMove
    {
        QString id;
        QString parentID;
        int index = 0;
    };
    int moveElements(const QList<ElementMove> &moves);
    // The element replaced by the markup's elements.
    QStringList replaceElement(html::Element &element, const QString &markup);

    // Element children that count for an element index: not html, head,
    // meta, link, style, script or title.
    static std::vector<html::Element *> countedChildren(const html::Element &parent,
                                                        const html::Element *leaveOut = nullptr);

    // Raised when an edit had to write markup out again and read the page
    // anew, so the preview may no longer match the tree; the view reloads.
    bool takePreviewStale();

private:
    struct Piece;
    struct Place;

    void clear();
    void indexIDs(html::Node &scope);
    void unindexIDs(const html::Node &scope);
    void eraseSpans(const html::Node &scope);
    void splice(qsizetype at, qsizetype removedLength, const QString &text, const html::Node *container);
    QString lineBreak() const;
    std::optional<QString> lineIndent(qsizetype position) const;
    bool childrenInOrder(const html::Element &parent) const;
    bool spannedSubtree(const html::Element &element) const;
    Place placeFor(html::Element &parent, html::Node *reference, int pieces) const;
    std::optional<Place> placeAmongNeighbours(html::Element &parent, html::Node *reference) const;
    // Whether the code, read again, gives the body's elements the tree has.
    bool textGivesTree() const;
    void attachPieces(html::Element &parent, html::Node *reference, std::vector<Piece> pieces);
    std::optional<Piece> cutElement(html::Element &element);
    std::vector<Piece> piecesFromMarkup(const QString &markup, const QString &contextTag) const;
    html::Node *referenceAt(const html::Element &parent, int index, const html::Element *leaveOut) const;
    bool verifyElement(const html::Element &element) const;
    enum class Rewrite { Content, StartTag };
    void rewriteFromTree(html::Element &changed, Rewrite what = Rewrite::Content);
    // The element's start-tag span when its attributes can be spliced; else
    // the element is written from the tree and there is none.
    html::ElementSpan *startTagSpan(html::Element &element);
    static std::vector<html::AttributeSpan>::iterator attributeSpan(html::ElementSpan &span, const QString &name);
    void rebuildFromText();

    State m_state = State::Empty;
    QString m_text;
    PhpBlocks m_blocks;
    std::unique_ptr<html::Document> m_doc;
    html::SourceSpans m_spans;
    QHash<QString, html::Element *> m_byID;
    bool m_previewStale = false;
};

} // namespace zunds
