/*
 * Cleans typed class names, decides whether a stored name is a class or a tag selector, and maps
 * breakpoint numbers to their fixed texts. Names are kept without a leading dot, so
 * checkIfClassNeedsDot() first drops a state suffix and then lets includeDot() compare the rest
 * with the tag list. The suffix list serves both stripping and state lookup, and its order matters
 * to each. Breakpoint lookups share one table and fall back to the widest entry for an unknown
 * number.
 */
#include "classes/classnames.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace zunds {

namespace {

// The fixed facts of one breakpoint. The widths are in pixels and both bounds belong to the range.
struct BreakpointRow
{
    const char *label;
    double minimum, maximum;
    const char *title;
    const char *icon;
    const char *zone;
    const char *key;
    const char *gridSuffix;
};

// The position is the breakpoint number minus one, widest first: 1 is LG and 4 is XS. Reordering
// the rows would change what every breakpoint number means.
const BreakpointRow kBreakpoints[4] = {
    {"LG", 992, 1200, "LG (1200px \u2192 992px)", "visibility-desktop-hvr", "#custom-classes", "customClassData",
     "lg"},
    {"MD", 768, 991, "MD (991px \u2192 768px)", "visibility-tablet-hvr", "#custom-classes-tablet",
     "customClassDataTablet", "md"},
    {"SM", 576, 767, "SM (767px \u2192 576px)", "visibility-mob-land-hvr", "#custom-classes-mob",
     "customClassDataMobile", "sm"},
    {"XS", 0, 575, "XS (575px \u2192 0px)", "visibility-mob-hvr", "#custom-classes-mob-small",
     "customClassDataMobileSmall", ""},
};

const BreakpointRow &row(int breakpoint)
{
    // A number outside 1 to 4 answers the LG row, so the index stays inside the table.
    return kBreakpoints[(breakpoint >= 1 && breakpoint <= 4) ? breakpoint - 1 : 0];
}

// Suffixes removeStateFromClassName strips, longest first where one ends another.
const QStringList &strippedSuffixes()
{
    // The first nine entries are the states that getClassState() reads by index; a new state has
    // to go among them and that count has to grow with it. "::before" stands ahead of ":before",
    // otherwise "card::before" would be cut to "card:".
    static const QStringList list = {
        QStringLiteral(":focus-visible"), QStringLiteral(":focus-within"), QStringLiteral("::placeholder"),
        QStringLiteral(":disabled"),      QStringLiteral(":visited"),      QStringLiteral(":checked"),
        QStringLiteral(":active"),        QStringLiteral(":focus"),        QStringLiteral(":hover"),
        QStringLiteral("::before"),       QStringLiteral("::after"),       QStringLiteral(":before"),
        QStringLiteral(":after")};
    return list;
}

} // namespace

const QStringList &htmlTagNames()
{
    static const QStringList names = [] {
        QStringList list =
            QStringLiteral(
                "a abbr address area article aside audio b base bdi bdo blockquote body br button canvas "
                "caption cite code col colgroup data datalist dd del details dfn dialog div dl dt em embed "
                "fieldset figcaption figure footer form h1 h2 h3 h4 h5 h6 head header hr html i iframe img "
                "input ins kbd label legend li link main map mark menu meta meter nav noscript object ol "
                "optgroup option output p param picture pre progress q rb rp rt rtc ruby s samp script "
                "section select slot small source span strong style sub summary sup table tbody td template "
                "textarea tfoot th thead time title tr track u ul var video wbr")
                .split(QLatin1Char(' '));
        // These two entries are whole selector lists rather than tags. Code that walks this list
        // has to expect commas and a dot in an entry.
        list << QStringLiteral("h1,h2,h3,h4,h5,h6,p,label,.btn,a") << QStringLiteral("h1,h2,h3,h4,h5,h6");
        return list;
    }();
    return names;
}

const QStringList &reservedClassNames()
{
    // The entries are lower case, matching the names that checkClassName() has lowered; an entry
    // with capitals would miss them.
    static const QStringList names = {QStringLiteral("app-container"),
                                      QStringLiteral("app-canvas"),
                                      QStringLiteral("page"),
                                      QStringLiteral("active-page"),
                                      QStringLiteral("fesk-element-selection"),
                                      QStringLiteral("active-text-obj")};
    return names;
}

const QStringList &classStates()
{
    // Same order as classEditorStates(): each entry is what classStateSuffix() answers for the
    // editor state at that position, with the empty text standing for "normal". Change the two
    // lists together.
    static const QStringList states = {QString(),
                                       QStringLiteral(":hover"),
                                       QStringLiteral(":active"),
                                       QStringLiteral(":focus"),
                                       QStringLiteral(":focus-visible"),
                                       QStringLiteral(":focus-within"),
                                       QStringLiteral(":visited"),
                                       QStringLiteral(":disabled"),
                                       QStringLiteral(":checked"),
                                       QStringLiteral("::placeholder")};
    return states;
}

const QStringList &classEditorStates()
{
    static const QStringList states = {
        QStringLiteral("normal"),       QStringLiteral("hover"),   QStringLiteral("active"),
        QStringLiteral("focus"),        QStringLiteral("focus-visible"), QStringLiteral("focus-within"),
        QStringLiteral("visited"),      QStringLiteral("disabled"), QStringLiteral("checked"),
        QStringLiteral("placeholder")};
    return states;
}

QString classStateSuffix(const QString &state)
{
    if (state.isEmpty() || state == QLatin1String("normal"))
        return QString();
    // The placeholder is a pseudo-element: one colon would make a selector
    // browsers drop, so it is stored with two like everywhere else.
    if (state == QLatin1String("placeholder"))
        return QStringLiteral("::placeholder");
    // Any other text gets one colon without being checked against the known states.
    return QLatin1Char(':') + state;
}

QString checkClassName(const QString &name)
{
    if (name.isEmpty())
        return name;
    QString text = name.toLower();
    // Characters that build compound selectors, such as the dot, comma, space, "#", ":", ">" and
    // "[", are not in this list, so a name like "nav > li" passes through whole.
    static const QString removed = QStringLiteral("!@$%^&*\u00A3=`;(){}\\/\"");
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : std::as_const(text))
        if (!removed.contains(c))
            kept.append(c);
    text = kept;
    if (text.isEmpty())
        return QString();
    // A CSS class name cannot start with an unescaped digit, so everything before the first letter
    // a to z goes: "2xl-card" becomes "xl-card". With no such letter, as in "123", the answer is
    // "-". This runs after the removal above, so "!2a" is caught too.
    if (text.at(0).isDigit() && text.at(0).unicode() < 128) {
        qsizetype letter = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c >= u'a' && c <= u'z') {
                letter = i;
                break;
            }
        }
        if (letter < 0)
            return QStringLiteral("-");
        text = text.mid(letter);
    }
    // Only spaces at the end go; inner ones separate the parts of a descendant selector.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    // Lowering has destroyed the capitals of this one name, and class selectors normally match
    // case, so its spelling is put back.
    if (text == QLatin1String("scrolltotop"))
        return QStringLiteral("scrollToTop");
    return text;
}

QString checkClassNameTagInput(const QString &name)
{
    // Drops every dot, not just leading ones: "btn.active" becomes "btnactive".
    return checkClassName(name).remove(QLatin1Char('.'));
}

QString checkClassNameForDots(const QString &name)
{
    QString text = name;
    // Takes off at most ten leading dots and stops at the last character, so "..card" becomes
    // "card" while "." stays ".".
    for (int i = 0; i < 10 && text.size() > 1 && text.startsWith(QLatin1Char('.')); ++i)
        text.remove(0, 1);
    return text;
}

QString removeDotFromStartOfClassName(const QString &name)
{
    // Takes off a single dot: "..card" becomes ".card".
    return name.startsWith(QLatin1Char('.')) ? name.mid(1) : name;
}

bool includeDot(const QString &selector)
{
    static const QStringList continuations = {
        QStringLiteral(" "), QStringLiteral(","),  QStringLiteral("."),  QStringLiteral("#"),
        QStringLiteral("["), QStringLiteral(" >"), QStringLiteral(" +"), QStringLiteral(" ~")};
    static const qsizetype shortest = [] {
        qsizetype n = std::numeric_limits<qsizetype>::max();
        for (const QString &entry : htmlTagNames())
            n = std::min(n, entry.size());
        return n;
    }();
    // Runs on every class lookup, so no text is built here.
    if (selector.startsWith(QLatin1Char('.')) && shortest < selector.size())
        return false;
    const QStringView view(selector);
    auto continues = [](QStringView rest) {
        // Something must follow the continuation, hence the strict size test: "ul li" is a tag
        // selector, but "ul " with nothing after the space is not taken for one.
        for (const QString &c : continuations)
            if (c.size() < rest.size() && rest.startsWith(c))
                return true;
        return false;
    };
    // A plain tag can only be the selector's leading run of lower-case
    // letters and digits (every continuation starts with another character),
    // so one set lookup stands for the walk over all the tags.
    static const auto [plainTags, otherTags] = [] {
        QSet<QString> plain;
        QStringList other;
        for (const QString &entry : htmlTagNames()) {
            if (std::all_of(entry.cbegin(), entry.cend(),
                            [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }))
                plain.insert(entry);
            else
                other.append(entry);
        }
        return std::pair{plain, other};
    }();
    // The run takes in all leading letters and digits, so "header" is looked up whole and never as
    // "head". In "nav-link" the run is "nav", but "-link" does not continue a selector, so it is a
    // class and gets its dot; "a.btn" does continue and stays a tag.
    qsizetype run = 0;
    while (run < view.size() && ((view[run] >= u'a' && view[run] <= u'z') || (view[run] >= u'0' && view[run] <= u'9')))
        ++run;
    if (run > 0 && plainTags.contains(view.left(run).toString()) && (run == view.size() || continues(view.mid(run))))
        return false;
    for (const QString &entry : otherTags) {
        if (entry.size() == selector.size() && entry == selector)
            return false;
        if (entry.size() < selector.size() && view.startsWith(entry) && continues(view.mid(entry.size())))
            return false;
    }
    return true;
}

QString checkIfClassNeedsDot(const QString &name)
{
    // The state comes off only for the test, since ":" is no continuation and "a:hover" would
    // otherwise count as a class. The answer keeps it: "card:hover" becomes ".card:hover" and
    // "a:hover" stays unchanged.
    return includeDot(removeStateFromClassName(name)) ? QLatin1Char('.') + name : name;
}

QString removeStateFromClassName(const QString &name)
{
    // At most one suffix comes off, the first in list order that fits the end.
    for (const QString &suffix : strippedSuffixes())
        if (name.endsWith(suffix))
            return name.left(name.size() - suffix.size());
    return name;
}

QString getClassState(const QString &name)
{
    const QStringList &suffixes = strippedSuffixes();
    // Stops before the ::before and ::after entries, which are pseudo-elements rather than states:
    // "card:hover" answers ":hover", "card::before" answers an empty text.
    for (int i = 0; i < 9; ++i)
        if (name.endsWith(suffixes.at(i)))
            return suffixes.at(i);
    return QString();
}

QString checkSubClassForFramework(const QString &name, const QString &framework)
{
    // Bootstrap 5 marks carousel indicators with data-bs-target instead of relying on list items,
    // so the two list-item names are translated. The names are compared without a leading dot;
    // others pass unchanged.
    if (framework != QLatin1String("bootstrap5"))
        return name;
    if (name == QLatin1String("carousel-indicators li"))
        return QStringLiteral("carousel-indicators [data-bs-target]");
    if (name == QLatin1String("carousel-indicators .active"))
        return QStringLiteral("carousel-indicators [data-bs-target].active");
    return name;
}

bool classNameIncludesDot(const QString &name)
{
    // Narrower than includeDot(): only a bare tag or a tag followed by a space answers false.
    // "a.btn" answers true here but false there, and so does ".card", because a leading dot is not
    // looked at.
    for (const QString &entry : htmlTagNames()) {
        if (entry == name)
            return false;
        if (entry.size() < name.size() && name.startsWith(entry + QLatin1Char(' ')))
            return false;
    }
    return true;
}

QString getClassZoneName(int breakpoint)
{
    return QLatin1String(row(breakpoint).zone);
}

QString getClassPreviewZoneID(int breakpoint)
{
    // The zone name is a selector; mid(1) drops its "#" to leave an id, so breakpoint 3 gives
    // "custom-classes-mob_base64".
    return getClassZoneName(breakpoint).mid(1) + QStringLiteral("_base64");
}

QString getBreakpointLabel(double width)
{
    for (const BreakpointRow &r : kBreakpoints)
        if (r.minimum <= width && width <= r.maximum)
            return QLatin1String(r.label);
    // Reached by widths in no range, for example 1400, which lies above the LG maximum.
    return QStringLiteral("LG");
}

QString getBreakpointForClass(int breakpoint)
{
    // The range is tested before row() is asked, since its fallback would answer "lg" for an
    // unknown number. XS has no suffix and answers an empty text.
    return breakpoint >= 1 && breakpoint <= 3 ? QLatin1String(row(breakpoint).gridSuffix) : QString();
}

QString breakpointChooserTitle(int breakpoint)
{
    // The titles hold an arrow outside Latin-1, so they are read as UTF-8, unlike the plain ASCII
    // texts of the other columns.
    return QString::fromUtf8(row(breakpoint).title);
}

QString breakpointIconName(int breakpoint)
{
    return QLatin1String(row(breakpoint).icon);
}

QString breakpointProjectKey(int breakpoint)
{
    // An unknown number answers the LG key through row(), so a caller that writes under this key
    // must pass 1 to 4 or it reaches the LG classes.
    return QLatin1String(row(breakpoint).key);
}

} // namespace zunds
