// The property grid's tables: sections, the property catalogue and what
// control each property gets. Generated once from the design tables and kept by hand.
#include "classes/csscatalogue.h"

#include "classes/cssvaluelists.h"

#include <algorithm>

namespace zunds {

namespace {

// The first string of each row is the section id that kProperties and cssFallbackSection refer to.
// Nothing checks those references, so renaming an id here means changing it in both other tables
// too. The array order is the order cssSectionCatalogue hands out.
const CSSSectionDefinition kSections[] = {
    {"dimensions", "Dimensions", "toolbar-metrics"},
    {"spacing", "Spacing", "toolbar-position"},
    {"border", "Border", "toolbar-border"},
    {"typography", "Typography", "toolbar-typography"},
    {"background", "Background", "toolbar-bg"},
    {"position", "Position", "toolbar-positioning"},
    {"shadows", "Shadows", "toolbar-shadow"},
    {"filters", "Filters", "toolbar-filter"},
    {"mask", "Mask", "toolbar-mask"},
    {"mask-border", "Mask Border", "toolbar-mask-border"},
    {"svg", "SVG", "toolbar-svg"},
    {"flex", "Flex", "toolbar-flex"},
    {"grid", "Grid", "toolbar-grid"},
    {"grid-item", "Grid Item", "toolbar-grid-item"},
    {"alignment", "Alignment", "toolbar-alignment"},
    {"transform", "Transform", "toolbar-transform"},
    {"transitions", "Transitions", "toolbar-transitions"},
    {"outline", "Outline", "toolbar-box"},
    {"misc", "Miscellaneous", "toolbar-misc"},
};

// One row of the property catalogue. It holds plain string pointers so that the table needs no
// construction at start-up; cssPropertyCatalogue turns the rows into QString-based definitions on
// first use.
struct PropertyRow
{
    // The section must be an id from kSections. The keywords are one comma-separated string that
    // is passed on unsplit, and some rows have a space after the comma while others have none, so
    // code that splits them has to trim.
    const char *property, *section, *keywords;
};

// Row order is kept in cssPropertyCatalogue and is not the section order: the filters rows come
// after alignment here, while kSections puts filters before mask. Code that wants sections in
// order has to group by section id. Longhands such as margin-top are left out on purpose of the
// lookup: cssSectionOf finds no row for them and asks cssFallbackSection instead.
const PropertyRow kProperties[] = {
    {"width", "dimensions", "width, dimension, size"},
    {"height", "dimensions", "height, dimension, size"},
    {"min-width", "dimensions", "width, min, dimension, size"},
    {"min-height", "dimensions", "height, min, dimension, size"},
    {"max-width", "dimensions", "width, max, dimension, size"},
    {"max-height", "dimensions", "height, max, dimension, size"},
    {"aspect-ratio", "dimensions", "aspect, ratio, dimension, size"},
    {"box-sizing", "dimensions", "box, sizing, dimension, size"},
    {"margin", "spacing", "margin, spacing, edge"},
    {"padding", "spacing", "padding, spacing, edge"},
    {"border-width", "border", "border, width, thickness"},
    {"border-radius", "border", "border, radius, corner"},
    {"border-style", "border", "border, style"},
    {"border-color", "border", "border, color, colour"},
    {"border-image", "border", "border, gradient, image"},
    {"border-image-slice", "border", "border, image, slice"},
    {"border-image-width", "border", "border, image, width"},
    {"border-image-outset", "border", "border, image, outset"},
    {"border-image-repeat", "border", "border, image, repeat"},
    {"font-family", "typography", "font, typography, text"},
    {"font-size", "typography", "typography, text, size, font"},
    {"font-weight", "typography", "typography, font, weight, size, bold"},
    {"color", "typography", "typography, text, color, colour, font"},
    {"font-style", "typography", "typography, font, style, bold, italic"},
    {"text-align", "typography", "typography, text, align, position"},
    {"text-transform", "typography", "typography, text, transform"},
    {"text-decoration", "typography", "typography, text, decoration"},
    {"text-decoration-style", "typography", "typography, text, decoration, underline, solid, double, dotted, dashed, wavy"},
    {"text-decoration-color", "typography", "typography, text, decoration, color, colour, underline"},
    {"text-decoration-thickness", "typography", "typography, text, decoration, underline, thickness"},
    {"text-decoration-skip-ink", "typography", "typography, text, decoration, underline, skip, ink"},
    {"text-underline-offset", "typography", "typography, text, underline, decoration, offset"},
    {"text-underline-position", "typography", "typography, text, underline, position"},
    {"text-emphasis-style", "typography", "typography, text, emphasis, style, dot, circle, triangle, sesame"},
    {"text-emphasis-color", "typography", "typography, text, emphasis, color, colour"},
    {"text-emphasis-position", "typography", "typography, text, emphasis, position, over, under"},
    {"line-height", "typography", "typography, size, line, height"},
    {"letter-spacing", "typography", "typography, letter, spacing"},
    {"text-indent", "typography", "typography, text, indent"},
    {"word-spacing", "typography", "typography, word, spacing"},
    {"white-space", "typography", "typography, white, space"},
    {"overflow-wrap", "typography", "typography, text, wrap, overflow, word"},
    {"word-break", "typography", "typography, text, word, break, wrap"},
    {"hyphens", "typography", "typography, text, word, hyphen, wrap"},
    {"text-wrap", "typography", "typography, text, wrap, balance"},
    {"text-overflow", "typography", "typography, text, overflow"},
    {"font-display", "typography", "typography, font, display"},
    {"writing-mode", "typography", "typography, orientation, writing,mode"},
    {"text-orientation", "typography", "typography, text, orientation, vertical, sideways, upright, writing"},
    {"direction", "typography", "typography, rtl, ltr, text, direction"},
    {"column-count", "typography", "columns, multi column, layout, text, width"},
    {"column-width", "typography", "columns, multi column, layout, text, width"},
    {"column-rule-width", "typography", "columns, multi column, layout, rule, width, text, divider"},
    {"column-rule-style", "typography", "columns, multi column, layout, rule, style, text, divider"},
    {"column-rule-color", "typography", "columns, multi column, layout, rule, color, colour, text, divider"},
    {"column-span", "typography", "columns, multi column, layout, span, text"},
    {"background-image", "background", "background, gradient, image"},
    {"background-color", "background", "background, color, colour"},
    {"background-size", "background", "background, size"},
    {"background-position", "background", "background, position"},
    {"background-repeat", "background", "background, repeat"},
    {"background-origin", "background", "background, origin"},
    {"background-clip", "background", "background, clip"},
    {"background-blend-mode", "background", "background, blend, mode"},
    {"background-attachment", "background", "background, attachment"},
    {"position", "position", "position"},
    {"z-index", "position", "layer, z-index, overlap, position"},
    {"inset", "position", "position, inset, top, left, right, bottom, edge"},
    {"float", "position", "float, position"},
    {"clear", "position", "clear, position"},
    {"shape-outside", "position", "shape, outside, float, wrap, polygon, circle, ellipse"},
    {"shape-margin", "position", "shape, margin, float, wrap, spacing"},
    {"display", "position", "display, position, block, inline, flex, grid, table"},
    {"overflow", "position", "overflow, position"},
    {"overflow-x", "position", "overflow, x, position"},
    {"overflow-y", "position", "overflow, y, position"},
    {"visibility", "position", "visibility, position"},
    {"text-shadow", "shadows", "shadow, depth, text, shade"},
    {"box-shadow", "shadows", "shadow, depth, box, shade"},
    {"mask-image", "mask", "mask, image"},
    {"clip-path", "mask", "mask, clip, path"},
    {"mask-size", "mask", "mask, size"},
    {"mask-position", "mask", "mask, position"},
    {"mask-origin", "mask", "mask, origin"},
    {"mask-clip", "mask", "mask, clip"},
    {"mask-mode", "mask", "mask, mode"},
    {"mask-composite", "mask", "mask, composite"},
    {"mask-repeat", "mask", "mask, repeat"},
    {"mask-border-source", "mask-border", "mask, border, source, image"},
    {"mask-border-slice", "mask-border", "mask, border, slice"},
    {"mask-border-width", "mask-border", "mask, border, width"},
    {"mask-border-outset", "mask-border", "mask, border, outset"},
    {"mask-border-repeat", "mask-border", "mask, border, repeat"},
    {"mask-border-mode", "mask-border", "mask, border, mode"},
    {"fill", "svg", "svg, fill, color, colour, vector"},
    {"fill-rule", "svg", "svg, fill, rule, type, vector"},
    {"stroke", "svg", "svg, stroke, color, colour, line, vector"},
    {"stroke-width", "svg", "svg, stroke, width, line, vector"},
    {"stroke-linecap", "svg", "svg, stroke, linecap"},
    {"stroke-linejoin", "svg", "svg, stroke, line, join, corner"},
    {"stroke-dasharray", "svg", "svg, stroke, dash, dotted, dashed"},
    {"stroke-dashoffset", "svg", "svg, stroke, dash, offset"},
    {"paint-order", "svg", "svg, paint, fill, stroke, order"},
    {"vector-effect", "svg", "svg, vector, stroke, scaling"},
    {"flex-direction", "flex", "flex, direction"},
    {"flex-wrap", "flex", "flex item, wrap"},
    {"flex-grow", "flex", "flex item, grow"},
    {"flex-shrink", "flex", "flex item, shrink"},
    {"flex-basis", "flex", "flex item, basis"},
    {"order", "flex", "flex item, order"},
    {"grid-template-columns", "grid", "grid, template, columns"},
    {"grid-template-rows", "grid", "grid, template, rows"},
    {"column-gap", "grid", "grid, column, gap"},
    {"row-gap", "grid", "grid, row, gap"},
    {"grid-auto-flow", "grid", "grid, auto, flow"},
    {"grid-auto-columns", "grid", "grid, auto, columns"},
    {"grid-auto-rows", "grid", "grid, auto, rows"},
    {"grid-column-start", "grid-item", "grid item, column, start"},
    {"grid-column-end", "grid-item", "grid item, column, end"},
    {"grid-row-start", "grid-item", "grid item, row, start"},
    {"grid-row-end", "grid-item", "grid item, row, end"},
    {"justify-content", "alignment", "flex, grid, justify, content"},
    {"align-content", "alignment", "flex, grid, align, content"},
    {"justify-items", "alignment", "grid, justify, items"},
    {"align-items", "alignment", "flex, grid, align, items"},
    {"justify-self", "alignment", "grid, justify, self"},
    {"align-self", "alignment", "flex, grid, align, self"},
    {"vertical-align", "alignment", "vertical, table, align, items"},
    {"filter", "filters", "filter, blur, saturate, contrast, brightness, grayscale, hue, invert, saturate, sepia"},
    {"backdrop-filter", "filters", "filter, blur, saturate, contrast, brightness, grayscale, hue, invert, saturate, sepia"},
    {"transform", "transform", "3D, depth, angle, transform"},
    {"transition", "transitions", "animation, transition"},
    {"outline-width", "outline", "outline, width"},
    {"outline-style", "outline", "outline, style"},
    {"outline-color", "outline", "outline, color, colour"},
    {"outline-offset", "outline", "outline, offset"},
    {"opacity", "misc", "opacity,alpha"},
    {"content", "misc", "content,pseudo"},
    {"object-fit", "misc", "object,fit"},
    {"mix-blend-mode", "misc", "mix,blend,mode"},
    {"image-rendering", "misc", "image,rendering"},
    {"caret-color", "misc", "content,caret,color,colour"},
    {"cursor", "misc", "cursor,pointer"},
    {"pointer-events", "misc", "pointer,events"},
    {"field-sizing", "misc", "field, sizing, width"},
    {"object-position", "misc", "object, position"},
    {"resize", "misc", "resize"},
};

// Titles that the word-by-word rule in cssPropertyTitle would not produce. The key is compared as
// a whole, so "color" does not affect "background-color". Dropdown values without a title of their
// own go through the same lookup, which is why the blend mode rows spell out "color|Colour": a
// bare "color|" would come back as "Text Colour".
const char *const kTitleExceptions[][2] = {
    {"border-color", "Border Colour"},
    {"font-family", "Typeface"},
    {"color", "Text Colour"},
    {"text-decoration-style", "Decoration Style"},
    {"text-decoration-color", "Decoration Colour"},
    {"text-decoration-thickness", "Decoration Thickness"},
    {"text-decoration-skip-ink", "Decoration Skip Ink"},
    {"text-underline-offset", "Underline Offset"},
    {"text-underline-position", "Underline Position"},
    {"text-emphasis-style", "Emphasis Style"},
    {"text-emphasis-color", "Emphasis Colour"},
    {"text-emphasis-position", "Emphasis Position"},
    {"writing-mode", "Orientation"},
    {"column-rule-color", "Column Rule Colour"},
    {"background-attachment", "Background Attchment"},
    {"z-index", "Z-Index"},
    {"fill", "Fill Colour"},
    {"stroke", "Stroke Colour"},
    {"stroke-linejoin", "Stroke Line Join"},
    {"stroke-dasharray", "Dash Array"},
    {"stroke-dashoffset", "Dash Offset"},
    {"grid-template-columns", "Template Columns"},
    {"grid-template-rows", "Template Rows"},
    {"transition", "Transitions"},
    {"outline-color", "Outline Colour"},
    {"caret-color", "Caret Colour"},
};

// One dropdown definition, which several properties can share. Its strings are packed and are
// taken apart by cssDropdownOptions on each call.
struct DropdownRow
{
    // Names are joined by commas without spaces. They are split on the comma and compared whole,
    // so a space after a comma would keep the name behind it from matching.
    const char *properties;
    // The bar has to be there even when the title is left empty; an empty title is derived from
    // the value by cssPropertyTitle. A value cannot contain a bar or a line break, since both are
    // separators.
    const char *options; // value|title pairs joined by "\n"
    // Taken from the front of the keyword list in cssDropdownOptions, so 5 adds them all, 4 leaves
    // out revert-layer and 0 adds none. It must stay between 0 and 5, because it is used directly
    // as the bound of an index into that array.
    int keywords;        // how many CSS-wide keywords follow
};

// A row here does more than supply options: cssItemKind treats a property with options as a
// Dropdown, unless one of its earlier tests claims it. Explicit titles are needed where the
// derived one would read badly, as with "nowrap", which would become "Nowrap", or "ne-resize",
// which would become "Ne Resize".
const DropdownRow kDropdowns[] = {
    {"font-weight", "100|Thin\n200|Extra Light\n300|Light\n400|Normal\n500|Medium\n600|Semi Bold\n700|Bold\n800|Extra Bold\n900|Black\nlighter|\nbolder|", 4},
    {"text-overflow", "clip|\nellipsis|", 5},
    {"white-space", "normal|\nnowrap|No Wrap\npre|\npre-wrap|\npre-line|\nbreak-spaces|", 5},
    {"font-display", "auto|\nblock|\nswap|\nfallback|\noptional|", 0},
    {"background-repeat", "repeat|\nno-repeat|\nrepeat-x|\nrepeat-y|\nspace|\nround|", 5},
    {"background-clip", "border-box|\npadding-box|\ncontent-box|\ntext|", 0},
    {"background-blend-mode", "normal|\nmultiply|\nscreen|\noverlay|\ndarken|\nlighten|\ncolor-dodge|Colour Dodge\ncolor-burn|Colour Burn\nhard-light|\nsoft-light|\ndifference|\nexclusion|\nhue|\nsaturation|\ncolor|Colour\nluminosity|", 5},
    {"background-origin", "border-box|\npadding-box|\ncontent-box|", 5},
    {"background-attachment", "scroll|\nfixed|\nlocal|", 5},
    {"border-style,column-rule-style", "none|\nhidden|\ndotted|\ndashed|\nsolid|\ndouble|\ngroove|\nridge|\ninset|\noutset|", 0},
    {"outline-style", "auto|\nnone|\ndotted|\ndashed|\nsolid|\ndouble|\ngroove|\nridge|\ninset|\noutset|", 0},
    {"position", "static|\nrelative|\nabsolute|\nfixed|\nsticky|", 5},
    {"visibility", "visible|\nhidden|\ncollapse|", 5},
    {"align-items", "normal|\nstretch|\nstart|\ncenter|\nend|\nflex-start|\nflex-end|\nself-start|\nself-end|\nbaseline|\nfirst baseline|\nlast baseline|", 0},
    {"justify-content", "normal|\nstretch|\nstart|\ncenter|\nend|\nflex-start|\nflex-end|\nspace-between|\nspace-around|\nspace-evenly|\nleft|\nright|", 0},
    {"align-content", "normal|\nstretch|\nstart|\ncenter|\nend|\nflex-start|\nflex-end|\nspace-between|\nspace-around|\nspace-evenly|\nbaseline|\nfirst baseline|\nlast baseline|", 0},
    {"justify-items", "normal|\nstretch|\nstart|\ncenter|\nend|\nself-start|\nself-end|\nflex-start|\nflex-end|\nleft|\nright|\nbaseline|\nfirst baseline|\nlast baseline|", 0},
    {"justify-self", "auto|\nnormal|\nstretch|\nstart|\ncenter|\nend|\nself-start|\nself-end|\nflex-start|\nflex-end|\nleft|\nright|\nbaseline|\nfirst baseline|\nlast baseline|", 0},
    {"align-self", "auto|\nnormal|\nstretch|\nstart|\ncenter|\nend|\nself-start|\nself-end|\nflex-start|\nflex-end|\nbaseline|\nfirst baseline|\nlast baseline|", 0},
    {"float", "none|\nleft|\nright|\ninline-start|\ninline-end|", 5},
    {"clear", "none|\nleft|\nright|\nboth|\ninline-start|\ninline-end|", 5},
    {"overflow,overflow-x,overflow-y", "visible|\nhidden|\nclip|\nscroll|\nauto|", 5},
    {"display", "none|\nblock|\ninline|\ninline-block|\nflex|\ninline-flex|\ngrid|\ninline-grid|\nflow-root|\ncontents|\ntable|\nlist-item|", 5},
    {"stroke-linecap", "butt|\nround|\nsquare|", 5},
    {"stroke-linejoin", "miter|\nround|\nbevel|", 5},
    {"paint-order", "normal|\nfill stroke markers|Fill First\nstroke fill markers|Stroke First\nmarkers fill stroke|Markers First", 5},
    {"vector-effect", "none|\nnon-scaling-stroke|", 5},
    {"box-sizing", "content-box|\nborder-box|", 5},
    {"overflow-wrap", "normal|\nbreak-word|\nanywhere|", 5},
    {"word-break", "normal|\nbreak-all|\nkeep-all|\nauto-phrase|", 5},
    {"hyphens", "none|\nmanual|\nauto|", 5},
    {"text-wrap", "wrap|\nnowrap|No Wrap\nbalance|\npretty|", 5},
    {"mix-blend-mode", "normal|\nmultiply|\nscreen|\noverlay|\ndarken|\nlighten|\ncolor-dodge|Colour Dodge\ncolor-burn|Colour Burn\nhard-light|\nsoft-light|\ndifference|\nexclusion|\nhue|\nsaturation|\ncolor|Colour\nluminosity|\nplus-darker|\nplus-lighter|", 5},
    {"object-fit", "fill|\ncontain|\ncover|\nnone|\nscale-down|", 5},
    {"image-rendering", "auto|\nsmooth|\ncrisp-edges|\npixelated|", 5},
    {"cursor", "auto|\ndefault|\nnone|\npointer|\ntext|\nvertical-text|\nmove|\ngrab|\ngrabbing|\ncrosshair|\nhelp|\nprogress|\nwait|\nnot-allowed|\nno-drop|\nzoom-in|\nzoom-out|\ncol-resize|\nrow-resize|\nn-resize|\ne-resize|\ns-resize|\nw-resize|\nne-resize|NE Resize\nnw-resize|NW Resize\nse-resize|SE Resize\nsw-resize|SW Resize\new-resize|EW Resize\nns-resize|NS Resize\nnesw-resize|NESW Resize\nnwse-resize|NWSE Resize", 5},
    {"pointer-events", "auto|\nnone|", 5},
    {"border-image-repeat,mask-border-repeat", "stretch|\nrepeat|\nround|\nspace|", 0},
    {"mask-repeat", "repeat|\nrepeat-x|\nrepeat-y|\nno-repeat|\nspace|\nround|", 0},
    {"mask-origin", "border-box|\npadding-box|\ncontent-box|\nfill-box|\nstroke-box|\nview-box|", 0},
    {"mask-clip", "border-box|\npadding-box|\ncontent-box|\nfill-box|\nstroke-box|\nview-box|\nno-clip|", 0},
    {"mask-mode", "match-source|\nalpha|\nluminance|", 0},
    {"mask-composite", "add|\nsubtract|\nintersect|\nexclude|", 0},
    {"mask-border-mode", "luminance|\nalpha|", 0},
    {"field-sizing", "fixed|\ncontent|", 0},
    {"resize", "none|\nboth|\nhorizontal|\nvertical|\nblock|\ninline|", 4},
    {"text-decoration-skip-ink", "none|\nauto|\nall|", 0},
    {"text-orientation", "mixed|\nupright|\nsideways|", 0},
    {"grid-auto-flow", "row|\ncolumn|\ndense|\nrow dense|\ncolumn dense|", 0},
    {"column-span", "none|\nall|", 0},
};

} // namespace

const QList<CSSSectionDefinition> &cssSectionCatalogue()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QList<CSSSectionDefinition> list(std::begin(kSections), std::end(kSections));
    return list;
}

// Looks for a fixed title first and otherwise capitalises the parts between hyphens: "min-width"
// becomes "Min Width". Only hyphens split, so the option value "first baseline" counts as one word
// and becomes "First baseline". It serves property names, option values and CSS-wide keywords
// alike, so a change to the rule shows in all three.
QString cssPropertyTitle(const QString &property)
{
    for (const auto &pair : kTitleExceptions)
        if (property == QLatin1String(pair[0]))
            return QLatin1String(pair[1]);
    // Skipping empty parts keeps leading hyphens from turning into spaces: "--brand-blue" gives
    // "Brand Blue".
    QStringList words = property.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (QString &w : words)
        w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

// The catalogue as definitions, in the order of kProperties, with the titles worked out once.
// cssSectionOf searches this list.
const QList<CSSPropertyDefinition> &cssPropertyCatalogue()
{
    // The lambda runs once, on the first call. Nothing it calls may use cssPropertyCatalogue,
    // since entering the function again while the static is being initialised is undefined;
    // cssPropertyTitle is fine here because it reads only kTitleExceptions.
    static const QList<CSSPropertyDefinition> list = [] {
        QList<CSSPropertyDefinition> out;
        for (const PropertyRow &row : kProperties)
            out.append({QLatin1String(row.property), cssPropertyTitle(QLatin1String(row.property)),
                        QLatin1String(row.section), QLatin1String(row.keywords)});
        return out;
    }();
    return list;
}

// Gives a section to longhands and shorthands that have no row in kProperties. Called directly
// with a catalogued name it can mislead, as "width" would give "misc", so cssSectionOf is the one
// to ask for a property's section.
QString cssFallbackSection(const QString &property)
{
    // Each entry pairs a list of names with a section id from kSections. The last three have a
    // single name, and the inner braces make a one-element list of it.
    static const QList<std::pair<QStringList, const char *>> table = {
        {QStringLiteral("margin-top margin-bottom margin-left margin-right padding-top padding-bottom padding-left "
                        "padding-right top bottom left right")
             .split(QLatin1Char(' ')),
         "spacing"},
        {QStringLiteral("border border-top border-bottom border-left border-right border-top-width "
                        "border-bottom-width border-left-width border-right-width border-top-left-radius "
                        "border-top-right-radius border-bottom-right-radius border-bottom-left-radius")
             .split(QLatin1Char(' ')),
         "border"},
        {QStringLiteral("gap grid-column grid-row grid-area").split(QLatin1Char(' ')), "grid"},
        {QStringLiteral("flex flex-flow").split(QLatin1Char(' ')), "flex"},
        {QStringLiteral("place-items place-content place-self").split(QLatin1Char(' ')), "alignment"},
        {QStringLiteral("font columns").split(QLatin1Char(' ')), "typography"},
        {{QStringLiteral("mask")}, "mask"},
        {{QStringLiteral("mask-border")}, "mask-border"},
        {{QStringLiteral("background")}, "background"},
    };
    // The list's contains compares whole names, so the "mask" entry does not catch "mask-border"
    // and the order of the entries does not matter for those two.
    for (const auto &[names, section] : table)
        if (names.contains(property))
            return QLatin1String(section);
    // Names found in no table, custom properties among them, end up here, so the result is never
    // empty.
    return QStringLiteral("misc");
}

// The catalogue has the first word and the fallback table covers the rest: "margin" is found in
// the catalogue, "margin-top" only in the fallback, and both give "spacing".
QString cssSectionOf(const QString &property)
{
    for (const CSSPropertyDefinition &d : cssPropertyCatalogue())
        if (d.property == property)
            return d.section;
    return cssFallbackSection(property);
}

// Decides which control a property gets by trying whole-name tests in order; the first match wins.
// The kind in turn selects the other lookups that make sense: cssDropdownOptions for Dropdown,
// cssSegments for Segmented, and units or presets for plain fields. Single-side longhands such as
// border-top-left-radius match none of the tests and become Field, although their shorthand has a
// control of its own.
CSSItemKind cssItemKind(const QString &property)
{
    static const QStringList colours = QStringLiteral(
        "background-color color text-decoration-color text-emphasis-color fill border-color outline-color stroke "
        "caret-color column-rule-color").split(QLatin1Char(' '));
    static const QStringList edges =
        QStringLiteral("margin padding border-width inset outline-width").split(QLatin1Char(' '));
    // These nine names are the ones cssSegments has an answer for. A name added here without a
    // branch there would be a segmented control with no segments.
    static const QStringList segmented = QStringLiteral(
        "text-align text-transform text-decoration direction font-style writing-mode fill-rule flex-direction "
        "flex-wrap").split(QLatin1Char(' '));
    static const QStringList images =
        QStringLiteral("background-image border-image mask-image mask-border-source").split(QLatin1Char(' '));
    if (colours.contains(property))
        return CSSItemKind::Colour;
    if (edges.contains(property))
        return CSSItemKind::Edge;
    if (property == QLatin1String("border-radius"))
        return CSSItemKind::Corner;
    if (property == QLatin1String("box-shadow") || property == QLatin1String("text-shadow"))
        return CSSItemKind::ShadowList;
    if (property == QLatin1String("filter") || property == QLatin1String("backdrop-filter"))
        return CSSItemKind::FilterList;
    if (property == QLatin1String("transform"))
        return CSSItemKind::TransformList;
    if (property == QLatin1String("transition"))
        return CSSItemKind::TransitionList;
    // The options table itself decides, so there is no second list of dropdown names to maintain.
    // This comes before the segmented, font, image and multi-line tests, so giving one of those
    // properties a row in kDropdowns turns it into a Dropdown.
    if (!cssDropdownOptions(property).isEmpty())
        return CSSItemKind::Dropdown;
    if (segmented.contains(property))
        return CSSItemKind::Segmented;
    if (property == QLatin1String("font-family"))
        return CSSItemKind::Font;
    if (images.contains(property))
        return CSSItemKind::Image;
    if (property == QLatin1String("clip-path") || property == QLatin1String("shape-outside"))
        return CSSItemKind::MultiLine;
    // The default also takes in properties that have suggestions but no closed list, such as
    // vertical-align and aspect-ratio, whose values come from cssFieldPresets.
    return CSSItemKind::Field;
}

// Unpacks the first kDropdowns row that names the property into a blank option, the row's own
// values and then its share of the CSS-wide keywords. An empty list means the property has no
// dropdown, and cssItemKind relies on that. For box-sizing the result has 1 + 2 + 5 = 8 options;
// for column-span, with no keywords, it has 3.
QList<CSSOption> cssDropdownOptions(const QString &property)
{
    // The order matters, since a row asks for the first so many of these. Putting a new keyword
    // anywhere but at the end changes what the rows with 4 offer.
    static const char *const keywords[] = {"initial", "inherit", "unset", "revert", "revert-layer"};
    for (const DropdownRow &row : kDropdowns) {
        if (!QString::fromLatin1(row.properties).split(QLatin1Char(',')).contains(property))
            continue;
        // The blank option has neither value nor title and comes first in every dropdown, ahead of
        // the row's own values.
        QList<CSSOption> out{{QString(), QString()}};
        for (const QString &pair : QString::fromUtf8(row.options).split(QLatin1Char('\n'))) {
            const QString value = pair.section(QLatin1Char('|'), 0, 0);
            const QString title = pair.section(QLatin1Char('|'), 1);
            // "content-box|" has nothing after the bar and gets the title "Content Box";
            // "400|Normal" keeps its own.
            out.append({value, title.isEmpty() ? cssPropertyTitle(value) : title});
        }
        for (int i = 0; i < row.keywords; ++i)
            out.append({QLatin1String(keywords[i]), cssPropertyTitle(QLatin1String(keywords[i]))});
        return out;
    }
    return {};
}

// The buttons of a segmented control from left to right, each with a picture, a flag for the kind
// of picture and the CSS value it stands for. The branches have to cover the names in the
// segmented list of cssItemKind; other properties get an empty list.
QList<CSSSegment> cssSegments(const QString &property)
{
    // A cross with an empty value, put first where no other segment stands for the unset state.
    auto none = CSSSegment{QStringLiteral("xmark"), true, QString()};
    // The two helpers differ only in the flag: img marks a name as an image, sym as a symbol, like
    // the cross above. A name passed through the wrong one keeps its text but is labelled as the
    // other kind.
    auto img = [](const char *image, const char *value) {
        return CSSSegment{QLatin1String(image), false, QLatin1String(value)};
    };
    auto sym = [](const char *image, const char *value) {
        return CSSSegment{QLatin1String(image), true, QLatin1String(value)};
    };
    if (property == QLatin1String("text-align"))
        return {none, sym("text.alignleft", "left"), sym("text.aligncenter", "center"), sym("text.alignright", "right"),
                sym("text.justify", "justify")};
    if (property == QLatin1String("text-transform"))
        return {none, img("uppercase-icon", "uppercase"), img("capitalize-icon", "capitalize"),
                img("lowercase-icon", "lowercase")};
    // The first two segments are not the same: the cross has an empty value, while the second has
    // the actual CSS value "none".
    if (property == QLatin1String("text-decoration"))
        return {none, img("logo-text-icon", "none"), img("underline-icon", "underline"),
                img("strike-throught-icon", "line-through"), img("overline-icon", "overline")};
    // There is no cross here or for font-style, because the first segment already has the empty
    // value and so doubles as the unset state.
    if (property == QLatin1String("direction"))
        return {img("text-dir-LTR-icon", ""), img("text-dir-RTL-icon", "rtl")};
    if (property == QLatin1String("font-style"))
        return {img("text-normal-icon", ""), img("text-itallic-icon", "italic")};
    if (property == QLatin1String("writing-mode"))
        return {none, img("left-align-icon", "horizontal-tb"), img("vert-lr-align-icon", "vertical-rl"),
                img("vert-rl-align-icon", "vertical-lr")};
    // Both segments have a real value, so this control has no segment for the unset state.
    if (property == QLatin1String("fill-rule"))
        return {img("svg-combine", "nonzero"), img("svg-exclude", "evenodd")};
    if (property == QLatin1String("flex-direction"))
        return {none, img("anim-left", "row"), img("anim-right", "row-reverse"), img("anim-down", "column"),
                img("anim-up", "column-reverse")};
    if (property == QLatin1String("flex-wrap"))
        return {none, img("control-no-wrap", "nowrap"), img("control-wrap", "wrap"),
                img("control-wrap-reverse", "wrap-reverse")};
    return {};
}

// The units offered for a property edited as a single value, as a space-separated string that can
// go straight to splitCSSUnit. An empty string means that no units are listed for it.
QString cssFieldUnits(const QString &property)
{
    static const QList<std::pair<const char *, const char *>> table = {
        {"width min-width max-width height min-height max-height font-size column-gap row-gap",
         "px % vw vh dvw dvh svw svh lvw lvh em rem"},
        {"column-width shape-margin", "px em rem ch lh vw vh vmin vmax dvw dvh svw svh lvw lvh"},
        {"column-rule-width", "px em rem ch ex cap ic lh rlh vw vh vmin vmax svw svh lvw lvh dvw dvh"},
        {"line-height word-spacing text-decoration-thickness text-underline-offset", "px pt % em rem"},
        {"letter-spacing outline-offset", "px pt em rem"},
        {"text-indent", "px pt % em rem vw"},
        {"stroke-dashoffset", "px % em rem"},
        {"flex-basis", "px % em rem ch vw vh vmin vmax dvw dvh svw svh lvw lvh auto content"},
        {"margin-top margin-bottom margin-left margin-right padding-top padding-bottom padding-left padding-right top "
         "bottom left right",
         "px % em rem vw vh"},
        {"border-top-width border-bottom-width border-left-width border-right-width", "px em rem pt"},
        {"border-top-left-radius border-top-right-radius border-bottom-right-radius border-bottom-left-radius",
         "px % em pt"},
    };
    // Names are split and compared whole, so "width" does not match inside "min-width". The first
    // row that holds the name wins, so a name belongs in one row only.
    for (const auto &[names, units] : table)
        if (QString::fromLatin1(names).split(QLatin1Char(' ')).contains(property))
            return QLatin1String(units);
    return QString();
}

// Units for properties edited side by side or corner by corner. The sets for margin, padding,
// border-width and border-radius equal those of their longhands in cssFieldUnits, so a change to
// one belongs in the other as well.
QString cssEdgeUnits(const QString &property)
{
    if (property == QLatin1String("border-width"))
        return QStringLiteral("px em rem pt");
    if (property == QLatin1String("inset"))
        return QStringLiteral("px % em rem vw vh vmin vmax");
    if (property == QLatin1String("border-radius"))
        return QStringLiteral("px % em pt");
    // Margin and padding end up here, and so does any name not tested above; unlike cssFieldUnits,
    // this never returns an empty string.
    return QStringLiteral("px % em rem vw vh");
}

// Suggested values for properties without a dropdown row. They are joined by bars because the
// values themselves contain spaces, commas and slashes, as in "minmax(100px, 1fr)" or "16 / 9".
QStringList cssFieldPresets(const QString &property)
{
    // The literal is broken inside a value: the space that ends the first line belongs to "bottom
    // left", and without it the two words would run together.
    const QString positions = QStringLiteral(
        "center|top|bottom|left|right|top left|top center|top right|center left|center center|center right|bottom "
        "left|bottom center|bottom right");
    // Built on the first call, with its own copy of the shared position list. The emphasis styles
    // go through fromUtf8 because they include characters outside Latin-1, and the quotes around
    // those characters are part of the CSS value.
    static const QList<std::pair<const char *, QString>> table = {
        {"background-position object-position mask-position", positions},
        {"background-size mask-size", QStringLiteral("auto|cover|contain")},
        {"stroke-dasharray", QStringLiteral("1 1|2 2|4 2|4 4|8 4|1 3")},
        {"aspect-ratio", QStringLiteral("auto|1 / 1|4 / 3|3 / 2|16 / 9|16 / 10|21 / 9|2 / 3|3 / 4|9 / 16")},
        {"vertical-align", QStringLiteral("baseline|sub|super|text-top|text-bottom|middle|top|bottom")},
        {"grid-auto-columns grid-auto-rows",
         QStringLiteral("auto|min-content|max-content|1fr|2fr|25%|50%|100%|minmax(100px, auto)|minmax(100px, 1fr)")},
        {"text-decoration-style", QStringLiteral("solid|double|dotted|dashed|wavy")},
        {"text-underline-position", QStringLiteral("auto|under|left|right|under left|under right")},
        {"text-emphasis-position", QStringLiteral("over|under|over right|over left|under right|under left")},
        {"text-emphasis-style",
         QString::fromUtf8("none|filled dot|open dot|filled circle|open circle|filled double-circle|open "
                           "double-circle|filled triangle|open triangle|filled sesame|open sesame|\"\u2605\"|"
                           "\"\u2726\"|\"\u2736\"|\"\u2665\"|\"\u2764\"|\"\u2666\"|\"\u25c6\"|\"\u25cf\"|\"\u25a0\"|"
                           "\"\u25b2\"|\"\u25bc\"|\"\u271a\"|\"\u2716\"|\"\u2713\"|\"\u2715\"")},
    };
    for (const auto &[names, presets] : table)
        if (QString::fromLatin1(names).split(QLatin1Char(' ')).contains(property))
            return presets.split(QLatin1Char('|'));
    return {};
}

// Names the properties whose control takes the full width of the grid. cssItemHeight uses it for
// segmented controls: the six listed here have four or five segments, while direction, font-style
// and fill-rule have two and are left out.
bool isFullWidthProperty(const QString &property)
{
    static const QStringList list = QStringLiteral(
        "font-family text-align text-transform text-decoration writing-mode flex-direction flex-wrap margin-top "
        "margin-bottom margin-left margin-right padding-top padding-bottom padding-left padding-right "
        "border-top-width border-bottom-width border-left-width border-right-width border-top-left-radius "
        "border-top-right-radius border-bottom-right-radius border-bottom-left-radius mask-repeat mask-border-mode "
        "vertical-align grid-auto-flow resize outline-style").split(QLatin1Char(' '));
    return list.contains(property);
}

// Splits a value into the text before its unit and the unit, trying only the units passed in. The
// text is not checked to be a number: "10px 20px" gives "10px 20" and "px". A value that ends in
// none of the units, such as "calc(100% - 10px)", comes back whole with an empty unit. The
// comparison is case-sensitive.
std::pair<QString, QString> splitCSSUnit(const QString &value, const QString &units)
{
    // The marker "no_value" counts as empty, so it never shows up as text in the result.
    const QString text = value == QLatin1String("no_value") ? QString() : value;
    QStringList sorted = units.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Longest first, because one unit can be the end of another: "12rem" also ends in "em", and
    // trying that first would give "12r" and "em". In the same way "dvh" has to come before "vh".
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &unit : sorted)
        if (text.endsWith(unit))
            return {text.left(text.size() - unit.size()), unit};
    return {text, QString()};
}

} // namespace zunds

namespace zunds {

// The height of a property's control in the grid. The kind decides most of it; the value matters
// only for the list kinds, which grow with their layers, and the grid width only for segmented
// controls.
int cssItemHeight(const QString &property, const QString &value, double gridWidth)
{
    const CSSItemKind kind = cssItemKind(property);
    // At least one layer is counted, so an empty list keeps its base height; with a count of 0 a
    // shadow list would shrink to 105 - 46 = 59. The lambda runs only in the cases that call it.
    auto layers = [&] { return std::max(1, countCSSValueLayers(value, property)); };
    switch (kind) {
    case CSSItemKind::Image: return 235;
    case CSSItemKind::Edge: return 138;
    case CSSItemKind::Corner: return 132;
    case CSSItemKind::MultiLine: return 120;
    // The base height already includes the first layer and each further one adds 46, so three
    // shadows need 105 + 46 * 2 = 197.
    case CSSItemKind::ShadowList:
    case CSSItemKind::FilterList:
    case CSSItemKind::TransformList: return 105 + 46 * (layers() - 1);
    // Transition layers are taller: two of them need 142 + 82 = 224.
    case CSSItemKind::TransitionList: return 142 + 82 * (layers() - 1);
    case CSSItemKind::Segmented:
        // A full-width control gets the taller height in a narrow grid: 339 gives 74, while 340
        // gives 52. The other segmented controls stay at 52 at any width.
        return isFullWidthProperty(property) && gridWidth < 340 ? 74 : 52;
    // Colour, Dropdown, Font and Field share this height. A new kind gets it too until it has a
    // case of its own.
    default: return 52;
    }
}

} // namespace zunds
