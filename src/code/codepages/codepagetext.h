#pragma once

#include "model/html/dom.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zunds {

// The text functions every code-page operation shares: the body of a
// page's code, node ids and their tagging, the PHP marker comments, and the
// scan of what a page's code uses. Plain functions of texts and trees.

// PHP blocks of a page by key ("ZUNDS_PHP_<n>" -> the PHP as written).
using PhpBlocks = QMap<QString, QString>;

// The attribute that carries a node id, and the other attributes the editor
// page may put on elements while the user works; none of them is stored.
inline const QString kNodeIDAttribute = QStringLiteral("data-zunds-id");
bool isEditorAttribute(QStringView name);

// The content of the body element, or the whole code when there is no body
// tag (or its start tag is never closed).
QString extractBodyInnerHTML(const QString &code);
// The code with the body's content replaced; the white space around the old
// content stays. Code without a body tag comes back unchanged.
QString replaceBodyInnerHTML(const QString &code, const QString &content);
// Whether the code has a body start tag ("<body", any case).
bool codeHasBodyTag(const QString &code);

// "node-" and a new lower-case UUID (41 characters).
QString newCodePageNodeID();
bool isCodePageNodeID(QStringView text);
// Tag name and class attribute as written, "%1|%2": the key by which an
// element of one version of a page is the same as one of another.
QString codePageElementMatchKey(const html::Element &element);
// html, head, body, script, style, meta and link never get a node id.
bool isUntaggableTag(QStringView tagName);
// html, head, meta, link, style, script and title are not layers.
bool isNonLayerTag(QStringView tagName);

// Gives every taggable element below `scope` a node id: the id of the element
// with the same match key at the same place among those with that key in
// `previous` (when given), else the id it has, else a new one. `keep` says
// for an element whether its own id must stay (an id written in the code);
// `eligible`, whether it takes part at all (unset: every element).
using ElementTest = std::function<bool(const html::Element &)>;
void tagCodePageElements(html::Node &scope, const html::Node *previous, const ElementTest &keep = {},
                         const ElementTest &eligible = {});
// The fragment's elements tagged the same way, as markup (a fragment
// without elements, or an empty one, comes back unchanged).
QString tagCodePageFragment(const QString &fragment, const QString &previous);
// Markup without the editor attributes, with the PHP blocks back in place
// of their markers. Only the body's content is rewritten when there is a body.
QString untagCodePageHTML(const QString &code, const PhpBlocks &blocks);
// Removes the editor attributes from every element below `scope`.
void removeEditorAttributes(html::Node &scope);

// The element's place among its parent's element children; -1 without one.
qsizetype elementIndexInParent(const html::Node &node);
// Element ancestors counted from the node's parent, less one: 1 for an
// element right inside the body, 0 for the body.
int elementNestingDepth(const html::Node &node);

// "left" 1, "top" 2, "bottom" 3, "right" 4, anything else 0.
int tooltipSideCode(const QString &placement);

// PHP marker comments: "<!--KEY-->" stands where a block was; the preview's
// form wraps the block's output in START and END comments.
QString phpMarker(const QString &key);
QString restorePHPBlocks(const QString &text, const PhpBlocks &blocks);
QString wrapPHPMarkers(const QString &text, const PhpBlocks &blocks);
QString collapsePHPMarkers(const QString &text);
QStringList phpMarkerKeys(const QString &text);
int nextPHPBlockIndex(const QStringList &keys);

// The framework a page's code uses: the project's ("bootstrap4",
// "bootstrap5") when it holds "{zunds-base-css}", else "none".
QString codePageFrameworkKey(const QString &code, const QString &projectFramework);

// What a page's code refers to: asset paths (src, poster), the project's
// classes it uses, custom interactions and site themes; no duplicates.
struct CodePageResources
{
    QStringList assets;
    QStringList classes;
    QStringList interactions;
    QStringList themes;
    void unite(const CodePageResources &other);
};
struct CodePageResourceContext
{
    // The project's class names with their leading dot (".card").
    QSet<QString> projectClasses;
    // Turns the code's "./img/" and "{app-placeholders}" paths into real ones.
    std::function<QString(const QString &)> assetPaths;
};
CodePageResources resourcesUsedByCodePage(const QString &code, bool collectClasses,
                                          const CodePageResourceContext &context);
CodePageResources collectPageCodeResources(const QStringList &codes, bool collectClasses,
                                           const CodePageResourceContext &context);

} // namespace zunds
