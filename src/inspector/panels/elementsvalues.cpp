/*
 * Works out the values behind the container, link, icon, list and card panels as plain functions
 * over their arguments. Style lookups take the class records and the active breakpoint, and either
 * read that breakpoint alone or walk from it down to 1, the desktop. Other functions turn menu
 * choices into editor calls, or convert between stored values and control positions, so the order
 * of a menu and the index read from it must stay in step. The only shared state is the environment
 * object, which the functions here hand out but do not read themselves.
 */
#include "inspector/panels/elementsvalues.h"

#include "classes/classnames.h"
#include "inspector/sidebarhelpers.h"
#include "model/fieldvalues.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace zunds {

ElementsEnvironment &elementsEnvironment()
{
    // Created on the first call and shared by every caller; the reference is mutable, so whatever
    // the wiring sets is seen by later readers.
    static ElementsEnvironment environment;
    return environment;
}

// --- links and logos ---

LinkPanelState linkPanelState(int kind)
{
    LinkPanelState state;
    if (kind < 0)
        return state;
    // Kinds 0 and 4 share the link panel, and each comparison with 4 below switches one control
    // off for that kind only.
    if (kind == 0 || kind == 4) {
        state.panel = LinkPanel::Link;
        state.widthEnabled = kind != 4;
        state.alignmentHidden = kind == 4;
        state.dataHidden = kind == 4;
        return state;
    }
    state.panel = LinkPanel::Logo;
    // Starts from a logo with both picture and text, which is what kind 3 keeps; kinds 2 and 1
    // then each take one of them away.
    state.pictureShown = true;
    state.textShown = true;
    state.tabHeightVariant = 1;
    if (kind == 2) {
        state.textShown = false;
        state.tabHeightVariant = 2;
        state.colourHidden = true;
        state.dataHidden = true;
    } else if (kind == 1) {
        state.pictureShown = false;
        state.tabHeightVariant = 0;
    }
    return state;
}

// Reads the active breakpoint only, without falling back to a wider one: with breakpoint 2 active,
// a record for breakpoint 1 has no influence on the result.
LogoMeasures logoTextMeasures(const QVariantList &records, const QString &autoClass, int activeBreakpoint,
                              const QString &size, const QString &height)
{
    LogoMeasures measures{size, height};
    if (autoClass.trimmed().isEmpty())
        return measures;
    const QString dotted = checkIfClassNeedsDot(autoClass.trimmed());
    const QString breakpoint = QString::number(activeBreakpoint);
    // Both lists are filled in the same pass, so names.at(i) belongs to atBreakpoint.at(i).
    // Filtering one without the other would pair a name with the wrong record.
    QVariantList atBreakpoint;
    QStringList names;
    for (const QVariant &entry : records) {
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("breakpoint")).toString() != breakpoint)
            continue;
        atBreakpoint << record;
        names << record.value(QStringLiteral("name")).toString();
    }
    // The stored measure goes in as the current value, and size and line height are looked up
    // independently of each other.
    measures.size = findClassRuleValue(size, atBreakpoint, names, dotted, QStringLiteral("font-size:"));
    measures.height = findClassRuleValue(height, atBreakpoint, names, dotted, QStringLiteral("line-height:"));
    return measures;
}

EditorCall logoTypeCall(int kind, const QString &logoPath)
{
    // The kind travels as a text argument, not as an integer, to give the quoted form 'kind'.
    EditorCall call(QStringLiteral("SLT"));
    call.text(QString::number(kind)).text(logoPath);
    return call;
}

QJsonValue linkAttributeObject(const QString &name, const QString &value, bool remove)
{
    QJsonObject object{{QStringLiteral("name"), name}};
    // The object carries either "remove" or "value", never both; with `remove` set, the given
    // value is left out.
    if (remove)
        object.insert(QStringLiteral("remove"), true);
    else
        object.insert(QStringLiteral("value"), value);
    return object;
}

CodeLinkAddress codeLinkAddress(const QString &url)
{
    static const QString prefix = QStringLiteral("zundspageID_");
    // The prefix is searched for anywhere in the address, and the ID is all that follows it:
    // "zundspageID_42" gives page 42. Without the prefix the default result means a plain URL.
    const qsizetype at = url.indexOf(prefix);
    if (at < 0)
        return {};
    return {true, url.mid(at + prefix.size())};
}

// --- containers ---

int hScrollVerticalTag(const QString &value)
{
    if (value == QLatin1String("horizontal-scroll-v-t"))
        return 0;
    if (value == QLatin1String("horizontal-scroll-v-b"))
        return 2;
    // Tag 1 stands for every other value, including "default", which is also what
    // hScrollVerticalValue returns for it.
    return 1;
}

int hScrollHorizontalTag(const QString &value)
{
    if (value == QLatin1String("horizontal-scroll-h-l"))
        return 1;
    if (value == QLatin1String("horizontal-scroll-h-c"))
        return 2;
    if (value == QLatin1String("horizontal-scroll-h-r"))
        return 3;
    // Here the fallback tag is 0, unlike the vertical control, where 0 is a real value and 1 is
    // the fallback.
    return 0;
}

QString hScrollVerticalValue(int tag)
{
    switch (tag) {
    case 0: return QStringLiteral("horizontal-scroll-v-t");
    case 2: return QStringLiteral("horizontal-scroll-v-b");
    default: return QStringLiteral("default");
    }
}

QString hScrollHorizontalValue(int tag)
{
    switch (tag) {
    case 1: return QStringLiteral("horizontal-scroll-h-l");
    case 2: return QStringLiteral("horizontal-scroll-h-c");
    case 3: return QStringLiteral("horizontal-scroll-h-r");
    default: return QStringLiteral("default");
    }
}

QString classColour(const QVariantList &records, const QString &className, const QString &current,
                    const QString &rule, int activeBreakpoint)
{
    const QString dotted = checkIfClassNeedsDot(className.trimmed());
    // The empty test looks at the trimmed name itself, while ".undefined" is compared after the
    // dot has been dealt with.
    if (className.trimmed().isEmpty() || dotted == QLatin1String(".undefined"))
        return current;
    // A breakpoint whose rule is empty does not count as declaring it.
    for (int bp = std::clamp(activeBreakpoint, 1, 4); bp >= 1; --bp) {
        // An empty rule moves on to the next lower breakpoint, but no rule at all ends the search.
        // With breakpoint 3 active and an empty rule found there, 2 is asked next; if that finds
        // nothing, `current` is returned.
        const auto value = cascadedClassRule(records, dotted, rule, bp);
        if (!value)
            break;
        if (!value->isEmpty())
            return *value;
    }
    return current;
}

QStringList accordionOpenItems(int count)
{
    // "None" takes row 0, so row i is item i. A count of zero or less leaves "None" alone.
    QStringList items{QStringLiteral("None")};
    for (int i = 1; i <= count; ++i)
        items << QString::number(i);
    return items;
}

// With 3 items the valid rows are 0 to 3; row 4, left over from a longer menu, becomes -1.
int accordionKeptIndex(int index, int count)
{
    // The menu holds "None" plus one row per item.
    return index >= 0 && index < count + 1 ? index : -1;
}

// --- icons ---

namespace {

QString cleaned(QString value, bool pixels)
{
    value.remove(QStringLiteral("!important"));
    if (pixels)
        value.remove(QStringLiteral("px"));
    return value;
}

} // namespace

QVariantMap svgIconValues(const QVariantList &records, const QString &autoClass, int activeBreakpoint)
{
    // One row per style value: the key in the result, the rule to look up, the text used when no
    // rule is found, and whether "px" is stripped.
    struct Row
    {
        const char *key, *rule, *fallback;
        bool pixels;
    };
    static const Row rows[] = {
        {"width", "width:", "", true},
        {"height", "height:", "", true},
        {"fill", "fill:", "#000000", false},
        {"stroke", "stroke:", "rgba(0,0,0,0.0)", false},
        {"background", "background-color:", "rgba(0,0,0,0.0)", false},
        {"stroke-width", "stroke-width:", "", false},
        {"linecap", "stroke-linecap:", "", false},
        {"filltype", "fill-rule:", "", false},
    };
    QVariantMap values;
    const QString name = autoClass.trimmed();
    for (const Row &row : rows) {
        // Stays unset for an empty class name, so that every value then takes its fallback.
        std::optional<QString> found;
        if (!name.isEmpty()) {
            found = cascadedClassRule(records, name, QString::fromLatin1(row.rule), activeBreakpoint);
            // Earlier versions wrote the fill rule as "fill-type", which no browser reads.
            if (!found && QLatin1String(row.key) == QLatin1String("filltype"))
                found = cascadedClassRule(records, name, QStringLiteral("fill-type:"), activeBreakpoint);
        }
        // The fallback replaces a missing rule only; a rule that is found but empty stays empty.
        values.insert(QString::fromLatin1(row.key),
                      found ? cleaned(*found, row.pixels) : QString::fromLatin1(row.fallback));
    }
    return values;
}

std::optional<QString> steppedValue(const QString &text, bool up, bool shift)
{
    static const QRegularExpression number(QStringLiteral("^\\s*-?\\d+(\\.\\d*)?\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    // The fraction is cut off towards zero before stepping, so "2.9" goes up to 3 and "-1.5" goes
    // down to -2. With Shift, "12.7" goes up to 22.
    const qint64 whole = qint64(text.trimmed().toDouble());
    const int step = shift ? 10 : 1;
    return QString::number(up ? whole + step : whole - step);
}

QString iconFrameValue(const QString &value)
{
    return value == QLatin1String("none") ? QString() : value;
}

// --- lists and navigation ---

QList<ListSourceItem> listSourceItems(const QVariantList &menuData)
{
    // "None" must stay in row 0, because listSourceState counts rows from 1 on as bound; its value
    // "-1" is also the ID that listSourceCall sends without opening the menu manager.
    QList<ListSourceItem> items{{QStringLiteral("None"), QStringLiteral("-1")}};
    for (const QVariant &entry : menuData) {
        const QVariantMap menu = entry.toMap();
        const QString id = menu.value(QStringLiteral("ID")).toString();
        // A menu without an ID could not be told apart by its value, so it gets no row.
        if (id.isEmpty())
            continue;
        items << ListSourceItem{menu.value(QStringLiteral("Name")).toString(), id};
    }
    items << ListSourceItem{QString(), QString(), true};
    items << ListSourceItem{QStringLiteral("Wordpress Primary Menu"), QStringLiteral("wordpress-primary-nav"), false,
                            true};
    items << ListSourceItem{QStringLiteral("Wordpress Secondary Menu"), QStringLiteral("wordpress-secondary-nav"),
                            false, true};
    return items;
}

ListSourceState listSourceState(const QString &source, const QList<ListSourceItem> &items)
{
    ListSourceState state;
    const QStringList parts = source.split(QLatin1Char(','));
    // Several sources such as "12,15" turn the control off, yet the first part is still looked up
    // and selected.
    state.sourceEnabled = parts.size() == 1;
    const QString first = parts.value(0).trimmed();
    for (int i = 0; i < items.size(); ++i) {
        // The separator's value is empty, so without this test an empty source would select the
        // separator instead of leaving -1.
        if (items.at(i).separator || items.at(i).value != first)
            continue;
        state.selectedIndex = i;
        state.bound = i >= 1;
        break;
    }
    return state;
}

ListSourceCall listSourceCall(const QString &value)
{
    // Tested before the number, since these values are names and would fail the conversion below.
    if (value.contains(QLatin1String("wordpress-"))) {
        EditorCall call(QStringLiteral("setWPMenuDataSource"));
        call.text(value);
        return {call, false};
    }
    bool ok = false;
    const qint64 id = value.trimmed().toLongLong(&ok);
    EditorCall call(QStringLiteral("setListDataSource"));
    if (!ok)
        return {call, false}; // no argument: the call is invalid and sends nothing
    call.integer(id);
    // "7" sends 7 and enables the menu manager; "-1", the value of "None", is sent as well but
    // does not enable it.
    return {call, id != -1};
}

QString listSpacingClass(const QString &cls, int activeBreakpoint)
{
    static const char *infixes[] = {"lg", "md", "sm"};
    if (activeBreakpoint < 1 || activeBreakpoint > 3)
        return cls;
    QString out = cls;
    // Breakpoints 1 to 3 pick "lg", "md" and "sm", so "is-2" at breakpoint 2 becomes "is-md-2".
    // Each "is-" in the text is replaced, and breakpoint 4 has returned the class unchanged above.
    out.replace(QStringLiteral("is-"), QStringLiteral("is-%1-").arg(QLatin1String(infixes[activeBreakpoint - 1])));
    return out;
}

QString navToggleIconColour(const QVariantList &records, const QString &autoClass, const QString &iconColor,
                            int activeBreakpoint)
{
    const QString name = autoClass.trimmed();
    if (name.isEmpty() || name == QLatin1String("undefined"))
        return iconColor;
    const QString dotted = checkIfClassNeedsDot(name);
    // Each round rebuilds the two parallel lists for a single breakpoint, from the active one down
    // to 1; the clamp keeps a value outside 1 to 4 in range.
    for (int bp = std::clamp(activeBreakpoint, 1, 4); bp >= 1; --bp) {
        const QString breakpoint = QString::number(bp);
        QVariantList atBreakpoint;
        QStringList names;
        for (const QVariant &entry : records) {
            const QVariantMap record = entry.toMap();
            if (record.value(QStringLiteral("breakpoint")).toString() != breakpoint)
                continue;
            atBreakpoint << record;
            names << record.value(QStringLiteral("name")).toString();
        }
        if (!names.contains(dotted))
            continue;
        const QString value = findClassRuleValue(iconColor, atBreakpoint, names, dotted, QStringLiteral("stroke:"));
        // A result equal to the incoming colour counts as no answer, so the search goes on towards
        // the desktop.
        if (value != iconColor)
            return value;
    }
    return iconColor;
}

// --- cards, modals and CMS ---

QString cardBorderValue(bool on)
{
    return on ? QString() : QStringLiteral("border-0");
}

QString modalAnimateValue(int state)
{
    return state == 1 ? QStringLiteral("fade") : QString();
}

EditorCall cmsBlockCall(const QString &kind)
{
    static const QRegularExpression blockName(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    // The whole text has to match, so an empty kind or one with a space gets a call with an empty
    // name instead of "WOIOB".
    if (!blockName.match(kind).hasMatch())
        return EditorCall(QString());
    return EditorCall(QStringLiteral("WOIOB")).text(kind);
}

QString cmsClassForTag(int tag)
{
    if (tag == 1)
        return QStringLiteral("cms-editable");
    if (tag == 2)
        return QStringLiteral("cms-repeatable");
    // Every tag other than 1 and 2 ends up here, so there is no empty result.
    return QStringLiteral("cushycms");
}

const QStringList &wordpressPostLoopSetters()
{
    static const QStringList setters = {QStringLiteral("setWordpressPostLoopType"),
                                        QStringLiteral("setWordpressPostLoopAuthor"),
                                        QStringLiteral("setWordpressPostLoopOrderBy"),
                                        QStringLiteral("setWordpressPostLoopOrder")};
    return setters;
}

EditorCall wordpressPostLoopCall(const QString &setter, const QVariantMap &item)
{
    // The setter becomes the name of the call, so only names from the fixed list are let through.
    if (!wordpressPostLoopSetters().contains(setter))
        return EditorCall(QString());
    // Only the type setter reads "loopType"; a missing key gives an empty text argument.
    const QString key =
        setter == QLatin1String("setWordpressPostLoopType") ? QStringLiteral("loopType") : QStringLiteral("identifier");
    return EditorCall(setter).text(item.value(key).toString());
}

} // namespace zunds
