#pragma once

#include "inspector/editorcall.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

// The values the container, button, link, icon, list and card panels show,
// worked out from the selection without widgets.

// What the panels read of the project and the canvas while they fill; set
// once by the window's wiring (every member may be empty).
struct ElementsEnvironment
{
    std::function<QVariantList()> classRecords; // {"name", "breakpoint", "rules"}
    std::function<int()> activeBreakpoint;      // 1 desktop .. 4 small mobile
    std::function<QVariantList()> menuData;     // the project's menus {"Name", "ID"}
    std::function<QString()> projectLogo;       // the project's logo picture path
    std::function<QString()> frameworkVersion;
    std::function<QString()> homePageID;
    std::function<void(const QString &script)> executeCodePageJS;
    // The selected code widget previews its code (true) or keeps it stored.
    std::function<void(bool live)> setHTMLWidgetPreview;
    // The selected code widget's code opens in the code editor.
    std::function<void()> openCodeEditor;
    // The menu manager shows (or hides, when shown) and loads that menu.
    std::function<void(const QString &menuID)> openMenuManager;

    QVariantList records() const { return classRecords ? classRecords() : QVariantList(); }
    int breakpoint() const { return activeBreakpoint ? activeBreakpoint() : 1; }
};
ElementsEnvironment &elementsEnvironment();

// --- links and logos ---

// The panel a "Link" element shows by its link kind: 0 and 4 the link
// panel, 1..3 the logo panel, a negative kind none.
enum class LinkPanel
{
    None,
    Link,
    Logo
};
struct LinkPanelState
{
    LinkPanel panel = LinkPanel::None;
    bool widthEnabled = true;   // kind 4 dims the width control
    bool alignmentHidden = false;
    bool dataHidden = false;    // the data-binding section
    bool pictureShown = false;  // logo picture options
    bool textShown = false;     // logo text options
    bool colourHidden = false;
    int tabHeightVariant = 0;
};
LinkPanelState linkPanelState(int kind);

// The logo text's size and line height: the auto class's record at the
// active breakpoint replaces the stored ones (the last declaration wins).
struct LogoMeasures
{
    QString size;
    QString height;
};
LogoMeasures logoTextMeasures(const QVariantList &records, const QString &autoClass, int activeBreakpoint,
                              const QString &size, const QString &height);

// "SLT('kind','path');" with the project's logo path.
EditorCall logoTypeCall(int kind, const QString &logoPath);

// The code-page link panel's attribute object: set a value, or remove the
// attribute when `value` is empty and `remove` is set.
QJsonValue linkAttributeObject(const QString &name, const QString &value, bool remove = false);
// What a code-page link's address means: a page ("zundspageID_<id>") or a URL.
struct CodeLinkAddress
{
    bool page = false;
    QString pageID;
};
CodeLinkAddress codeLinkAddress(const QString &url);

// --- containers ---

// The segment tags of the horizontal-scroll alignment values.
int hScrollVerticalTag(const QString &value);
int hScrollHorizontalTag(const QString &value);
QString hScrollVerticalValue(int tag);
QString hScrollHorizontalValue(int tag);
// A class colour by cascade: the class's rule at the nearest breakpoint at
// or above the active one that declares it (non-empty), else `current`.
QString classColour(const QVariantList &records, const QString &className, const QString &current,
                    const QString &rule, int activeBreakpoint);
// The accordion's open-item menu: "None" then "1".."count".
QStringList accordionOpenItems(int count);
// The item the open-item menu selects again after a rebuild, or -1.
int accordionKeptIndex(int index, int count);

// --- icons ---

// The SVG icon's style values by cascade from its auto class, each cleaned
// ("!important" removed, and "px" for width and height), with defaults.
// The fill rule reads "fill-rule:" and falls back to the older "fill-type:".
QVariantMap svgIconValues(const QVariantList &records, const QString &autoClass, int activeBreakpoint);
// An arrow-key step on a number field: Up adds 1, Down subtracts 1, 10 with
// Shift; nothing for text that is not a number.
std::optional<QString> steppedValue(const QString &text, bool up, bool shift);
// The font icon's frame value: "none" is sent as the empty text.
QString iconFrameValue(const QString &value);

// --- lists and navigation ---

struct ListSourceItem
{
    QString title;
    QString value;       // represented object; "" for the separator
    bool separator = false;
    bool wordpress = false;
};
// The data-source menu: "None", the project's menus, a separator, the two
// WordPress menus.
QList<ListSourceItem> listSourceItems(const QVariantList &menuData);
struct ListSourceState
{
    bool sourceEnabled = true; // exactly one comma-separated part
    int selectedIndex = -1;    // in listSourceItems, or -1
    bool bound = false;        // a menu other than "None": items come from it
};
ListSourceState listSourceState(const QString &source, const QList<ListSourceItem> &items);
// The call a chosen data source sends, and whether the menu manager opens up.
struct ListSourceCall
{
    EditorCall call;
    bool enableMenuManager = false;
};
ListSourceCall listSourceCall(const QString &value);
// The spacing class for the active breakpoint ("is-" → "is-lg-"/"is-md-"/"is-sm-").
QString listSpacingClass(const QString &cls, int activeBreakpoint);
// The nav toggle's icon colour: the auto class's "stroke:" at the first
// breakpoint (from the active one towards desktop) whose value differs.
QString navToggleIconColour(const QVariantList &records, const QString &autoClass, const QString &iconColor,
                            int activeBreakpoint);

// --- cards, modals and CMS ---

QString cardBorderValue(bool on);
QString modalAnimateValue(int state);
QString cmsClassForTag(int tag);
// "Wrap in CMS block": the block kind is a plain name (letters, digits, "_",
// "-"; at most 64), else no call.
EditorCall cmsBlockCall(const QString &kind);

// The WordPress post-loop setters ("setWordpressPostLoopType",
// "...Author", "...OrderBy", "...Order"): the chosen pop-up item's `loopType`
// for the type, its `identifier` for the others. An unknown setter gives no call.
EditorCall wordpressPostLoopCall(const QString &setter, const QVariantMap &item);
const QStringList &wordpressPostLoopSetters();

} // namespace zunds
