/*
 * Holds the fixed data the sidebar works from, written as compact strings and unpacked into typed
 * rows: element kinds with the panels that fill them, panel tabs, child panels, observer names and
 * device choices. The tables are function-local statics, built on the first call and handed out by
 * const reference, so rows keep their address until the program ends. kindRowFor() and panelTab()
 * scan their tables in order and return the first match, while relatedItems() builds a fresh list
 * from the type it is given. Some tab ids and outlet names occur in more than one table, so
 * renaming one can call for the same change elsewhere.
 */
#include "inspector/sidebartables.h"

namespace zunds {

namespace {

// Splits on '|' alone and keeps spaces at the ends of an entry, which the "Header " fragment of
// the text row relies on. Empty parts are dropped, so an empty string gives an empty list and a
// trailing bar, as colours() in deviceMenu() leaves, adds no blank entry.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Builds one kind row from bar-separated lists: kinds holds names to match in full, parts holds
// fragments to find inside a kind, and an empty tabs list lets the row match on whatever tab is
// shown.
KindRow row(const char *kinds, const char *tabs, const char *filledBy, const char *parts = "")
{
    const QStringList names = words(kinds);
    const QStringList contained = words(parts);
    // The row is named after its first kind, or after its first fragment when it has no kinds: the
    // text row has the parts "Header |Paragraph|Label", so its name is "Header", with the space
    // trimmed. Panels register their fills under this name, so putting another kind first in a row
    // changes the key they must use. value(0) yields an empty string instead of failing when both
    // lists are empty.
    return {names.isEmpty() ? contained.value(0).trimmed() : names.first(), names, contained, words(tabs),
            QString::fromUtf8(filledBy)};
}

} // namespace

// Positions in this list are what kindRowFor() returns, so an inserted row shifts the index of
// those after it. No kind is listed twice; if two rows came to accept the same kind and tab, the
// earlier one would win.
const QList<KindRow> &kindTable()
{
    static const QList<KindRow> rows = {
        row("Zund", "1", "section panel"),
        row("Row", "2", "row panel"),
        row("Column", "30", "column panel"),
        row("", "3", "text panel", "Header |Paragraph|Label"),
        row("Button", "4", "button panel"),
        row("X Post Button", "5", "share button panel"),
        row("Link", "6|7", "link and logo panels"),
        row("Image", "8", "image panel"),
        row("Icon", "9", "icon panel"),
        row("SVG Icon", "", "SVG icon panel"),
        row("Carousel", "10", "carousel panel"),
        row("Form", "11", "form panel"),
        row("List", "12", "list panel"),
        row("Nav Bar|Nav Toggle", "", "navigation panels"),
        row("Card", "13", "card panel"),
        row("Modal", "35", "modal panel"),
        row("Video|Video Background", "14", "video panel"),
        row("Audio Player", "", "audio panel"),
        row("Device", "15", "device panel"),
        row("Field", "16", "form field panel"),
        row("Text Area", "17", "text area panel"),
        row("Radio", "18", "radio panel"),
        row("Checkbox", "19", "check box panel"),
        row("Divider", "20", "divider panel"),
        row("Disqus", "21", "Disqus panel"),
        row("Alert", "22", "alert panel"),
        row("Pulse CMS", "23", "Pulse CMS panel"),
        row("October CMS", "24", "October CMS panel"),
        row("Code Widget", "25", "code widget panel"),
        row("Option Select", "26", "option select panel"),
        row("Div Container", "32", "container panel"),
        row("Text Span|Bold|Italic|Underline|Strike|Line Break", "", "styled text panel"),
        row("Custom Fesk", "", "custom component controls"),
        row("Carousel Item|Inner Container|Carousel Indicators|Caption Area|Previous Button|Next Button|"
            "Nav Container|Container|Button Group|Zund Group|Container Fluid",
            "0", "generic tab"),
        row("Mixed Types", "0", "generic tab"),
        row("codeElement", "0", "generic tab"),
    };
    return rows;
}

// Finds the row for a kind on a tab; both must fit, and -1 means no row does, so test for it
// before indexing kindTable(). "Link" on tab "7" gives index 6, since that row lists tabs 6 and 7,
// while "Link" on tab "3" gives -1.
int kindRowFor(const QString &kind, const QString &tab)
{
    const QList<KindRow> &rows = kindTable();
    for (int i = 0; i < rows.size(); ++i) {
        const KindRow &r = rows.at(i);
        // Full names are compared whole and with case, so the kind "Div Container" is not caught
        // by the "Container" entry of the generic-tab row.
        bool kindMatches = r.kinds.contains(kind);
        // Fragments match anywhere in the kind, which lets one row cover "Header 1" to "Header 6".
        // The space in "Header " matters: a bare "Header" does not match, nor does a kind that
        // merely ends in that word.
        for (const QString &part : r.kindParts)
            kindMatches = kindMatches || kind.contains(part);
        // The isEmpty() test is needed because contains() on an empty list is false for every tab,
        // which would leave rows such as "Nav Bar|Nav Toggle" impossible to reach.
        if (kindMatches && (r.tabs.isEmpty() || r.tabs.contains(tab)))
            return i;
    }
    return -1;
}

// Holds the ids "0" to "37" once each; they are text to compare, not positions. Ids such as "28"
// and "31" are named by no kind row, so kindRowFor() can match there only through a row with an
// empty tab list.
const QList<PanelTab> &panelTabs()
{
    // Sets the first five heights to the same value and the sixth to 0. Most tabs take the default
    // of 48; "0" and "27" pass 0 instead.
    auto tab = [](const char *id, const char *outlet, const char *title, int height = 48) {
        return PanelTab{QString::fromLatin1(id), QString::fromLatin1(outlet), QString::fromUtf8(title),
                        TabHeights{height, height, height, height, height, 0}};
    };
    static const QList<PanelTab> tabs = {
        tab("0", "genericObjView", "", 0),
        tab("1", "zundView", "Section"),
        tab("2", "rowObjView", "Row"),
        tab("3", "textObjView", "Text"),
        tab("4", "btnObjView", "Button"),
        tab("5", "tweetObjView", "Share Button"),
        tab("6", "linkObjView", "Link"),
        tab("7", "logoObjView", "Logo"),
        tab("8", "imageObjView", "Image"),
        tab("9", "iconObjView", "Icon"),
        tab("10", "carouselObjView", "Carousel"),
        tab("11", "formObjView", "Form"),
        tab("12", "listObjView", "List"),
        tab("13", "cardObjView", "Card"),
        tab("14", "videoObjView", "Video"),
        tab("15", "deviceObjView", "Device"),
        tab("16", "inputObjView", "Field"),
        tab("17", "textAreaObjView", "Text Area"),
        tab("18", "radioObjView", "Radio"),
        tab("19", "checkboxObjView", "Checkbox"),
        tab("20", "dividerControlTab", "Divider"),
        tab("21", "diqusObjView", "Disqus"),
        tab("22", "alertObjView", "Alert"),
        tab("23", "pulseObjView", "Pulse CMS"),
        tab("24", "octoberObjView", "October CMS"),
        tab("25", "htmlWidgetObjView", "Code Widget"),
        tab("26", "optionSelectObjView", "Option Select"),
        tab("27", "textSpanObjView", "Styled Text", 0),
        tab("28", "navBarObjView", "Navigation Bar"),
        tab("29", "navBarToggleObjView", "Navigation Toggle"),
        tab("30", "columnObjView", "Column"),
        tab("31", "audioObjView", "Audio Player"),
        tab("32", "divObjView", "Container"),
        tab("33", "svgIconControlTab", "SVG Icon"),
        tab("34", "cardHeaderObjView", "Card Header"),
        tab("35", "modalObjView", "Modal"),
        tab("36", "customFeskView", "Custom Component"),
        tab("37", "menuManagerObjView", "Menu Manager"),
    };
    return tabs;
}

// Returns null for an unknown id, so check the result before use. The pointer leads into the
// static table, which keeps ownership; callers must not delete it.
const PanelTab *panelTab(const QString &id)
{
    // The loop variable refers to the stored row because panelTabs() returns a reference. If it
    // returned the list by value, the address handed back here would dangle.
    for (const PanelTab &tab : panelTabs())
        if (tab.id == id)
            return &tab;
    return nullptr;
}

// Holds whole kind names, with the six headers spelled out, because a plain string list has no
// fragment matching like the text row of kindTable(). "Label", which that row accepts, is not in
// this list.
const QStringList &alignmentKinds()
{
    static const QStringList kinds = words("Link|Image|Icon|SVG Icon|Device|Audio Player|Button|X Post Button|"
                                           "Paragraph|Header 1|Header 2|Header 3|Header 4|Header 5|Header 6|"
                                           "Divider");
    return kinds;
}

// Repeats the eleven kinds of the kindTable() row that starts with "Carousel Item". Nothing in the
// code ties the two, so a kind added to one must be added to the other to keep them equal. "Mixed
// Types" and "codeElement" also use tab 0 but have rows of their own and are not listed here.
const QStringList &structuralKinds()
{
    static const QStringList kinds = words("Carousel Item|Inner Container|Carousel Indicators|Caption Area|"
                                           "Previous Button|Next Button|Nav Container|Container|Button Group|"
                                           "Zund Group|Container Fluid");
    return kinds;
}

// HTML elements that take no content and no closing tag. The names are in lower case, so a
// case-sensitive search for "BR" finds nothing unless the caller lowers the tag first.
const QStringList &voidElementTags()
{
    static const QStringList tags =
        words("area|base|br|col|embed|hr|img|input|link|meta|param|source|track|wbr");
    return tags;
}

// The right-hand name is not a unique key: "customFeskUpdateImageThumb" and
// "customFeskSetSideBarUI" both lead to "setSidebarUIItemValueForCustomFesk".
const QList<ObserverRow> &sidebarObservers()
{
    static const QList<ObserverRow> rows = [] {
        // The adjacent literals join into one string, so each one but the last must end in a bar.
        // Without the bar after "clearSidebarField=clearSidebarField", the "carouselImgChanged"
        // pair would run into it and lose its own row.
        const QStringList pairs = words(
            "selectNewWebFontSideBar=setTextFontDropDown|selectNewWebFontSideBarLogo=setLogoTextFontDropDown|"
            "iconWebfontsLoaded=loadIconSets|clearSidebarField=clearSidebarField|"
            "carouselImgChanged=carouselImageChanged|updateVidPreview=vidPreviewChanged|"
            "updateImageThumb=imageThumbChanged|customFeskUpdateImageThumb=setSidebarUIItemValueForCustomFesk|"
            "clearImage=clearImageThumbNail|populateInteractionPageMenu=populateInteractionPageMenu|"
            "updateLightBoxPreview=lightBoxPreviewChanged|updateFieldValue=updateFieldValue|"
            "zundBackgroundAssetChanged=zundBackgroundAssetChanged|updateLogoImgThumb=logoImageThumbChanged|"
            "classFieldBecameFirstResponder=refreshAutoCompletePopover|removeClassViaTokenField=removeClassToken|"
            "addFreehandClassToken=addFreehandClassToken|sidebarEnableMenuManagerBtn=enableMenuManagerBtn|"
            "customFeskSetSideBarUI=setSidebarUIItemValueForCustomFesk|"
            "customFeskEnableSideBarUI=setSideBarUIitemState|customFeskHiddenSideBarUI=setSideBarUIitemHidden|"
            "customFeskEditableSideBarUI=setSideBarUIitemEditable|"
            "customFeskPopulateSidebarMenu=populateCustomFeskDropdownMenu|"
            "updateCustomFeskSliderLabel=sliderValueChanged|selectSideBarField=selectSidebarField|"
            "changeAppColour=setSidebarTheme");
        QList<ObserverRow> list;
        // Each pair is cut at its first '=', so "clearImage=clearImageThumbNail" gives
        // "clearImage" and "clearImageThumbNail". The second section() runs to the end of the
        // entry: a further '=' would stay in that name, and an entry with no '=' would get an
        // empty one.
        for (const QString &pair : pairs)
            list << ObserverRow{pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1)};
        return list;
    }();
    return rows;
}

// An empty host means the row names no host view, and those rows all pass false for collapses. The
// below names "svgIconControlTab" and "dividerControlTab" are also the outlets of tabs 33 and 20
// in panelTabs(), so the spellings have to agree.
const QList<ChildPanelRow> &childPanels()
{
    // Four neighbouring arguments are plain strings, so the compiler cannot notice a swap; keep to
    // the order class, outlet, host, below.
    auto panel = [](const char *cls, const char *outlet, const char *host, const char *below, bool collapses,
                    const char *part) {
        return ChildPanelRow{QString::fromLatin1(cls), QString::fromLatin1(outlet), QString::fromLatin1(host),
                             QString::fromLatin1(below), collapses, QString::fromLatin1(part)};
    };
    // "animationOptView" is the host of the animation panel and also the below name of rows after
    // it, such as scroll effects and custom attributes. Renaming it means changing all of them
    // together.
    static const QList<ChildPanelRow> rows = {
        panel("marginViewController", "marginViewControlsViewController", "marginControlsView", "colorOptView",
              true, "spacing"),
        panel("sizeViewController", "sizeViewControlsViewController", "sizeControlsView", "colorOptView", true,
              "size"),
        panel("svgIconControls", "svgIconControlsViewController", "", "svgIconControlTab", false, "SVG icon"),
        panel("dividerControls", "dividerControlviewController", "", "dividerControlTab", false, "divider"),
        panel("zundsEdgeControlViewController", "zundEdgeControlsViewController", "zundEdgeControlsView",
              "colorOptView", true, "section edges"),
        panel("zundMaskControlViewController", "zundMaskControlsViewController", "zundMaskControlsView",
              "colorOptView", true, "section mask"),
        panel("wrapperTagControlViewController", "wrapperTagControlsViewController", "zundWrapperControlsView",
              "colorOptView", true, "container tag"),
        panel("imageMaskControlViewController", "imageMaskControlsViewController", "imageMaskControlsView",
              "colorOptView", true, "image mask"),
        panel("bsThemeControlsViewController", "bootstrapThemeControlsViewController", "", "colorOptView", false,
              "framework theme"),
        panel("zundsThemeControlsViewController", "themeControlsViewController", "", "colorOptView", false,
              "site theme"),
        panel("horizontalScrollContainerViewController", "horizontalScrollViewController",
              "horizontalScrollControlsView", "colorOptView", true, "horizontal scroll"),
        panel("stackedContainerViewController", "stackedAreaViewController", "stackedAreaControlsView",
              "colorOptView", true, "stacked items"),
        panel("randomiseContainerViewController", "randomiseAreaViewController", "randomAreaControlsView",
              "colorOptView", true, "randomise"),
        panel("elementHTMLViewController", "codeElementHTMLViewController", "elementHTMLControlsView",
              "colorOptView", true, "element HTML"),
        panel("linkHTMLControlsViewController", "codeLinkControlsViewController", "", "colorOptView", false,
              "code link"),
        panel("spanTextControlsViewController", "spanTextViewController", "spanTextControlsView", "colorOptView",
              true, "styled text"),
        panel("embellishControlsViewController", "embellishTextControlsViewController", "", "colorOptView", false,
              "embellishment"),
        panel("formSpamViewController", "formSpamControlsViewController", "formSpamControlsView", "colorOptView",
              true, "spam protection"),
        panel("customInteractionsSidebarController", "customInteractionsSidebarViewController",
              "customInteractionControlsView", "colorOptView", true, "custom interactions"),
        panel("globalControlsViewController", "globalsViewController", "globalsControlsView", "colorOptView", true,
              "global ID"),
        panel("textDataSourceControlsViewController", "textDataSourceViewController", "textDataSourceOptView",
              "colorOptView", true, "data source"),
        panel("animControlsViewController", "animViewController", "animationOptView", "colorOptView", true,
              "animation"),
        panel("scrollFXControlsViewController", "scrollFXViewController", "scrollFXOptView", "animationOptView",
              true, "scroll effects"),
        panel("customAttrControlsViewController", "customAttrViewController", "customAttrOptView",
              "animationOptView", true, "custom attributes"),
        panel("wordpressControlsViewController", "wordpressViewController", "wordpressLoopControlView",
              "animationOptView", true, "post loop"),
        panel("wordpressZundControlsViewController", "wordpressZundViewController", "wordpressZundControlView",
              "animationOptView", true, "WordPress section"),
        panel("tooltipControlsViewController", "tooltipViewController", "tooltipOptView", "animationOptView", false,
              "tooltip"),
        panel("elementNoteViewController", "elementNoteControlsViewController", "elementNoteControlsView",
              "animationOptView", false, "note"),
        panel("eCommerceInteractionVC", "eCommerceInteractionViewController", "interactionEcommerceView",
              "interactionMailToView", false, "e-commerce"),
        panel("customInteractionsVC", "customInteractionsViewController", "interactionCustomView",
              "interactionMailToView", false, "element interactions"),
    };
    return rows;
}

// The menu is put together once from strings: styles() parses the lists, and colours() generates
// those lists where the entries differ only by colour.
const QList<DeviceGroup> &deviceMenu()
{
    static const QList<DeviceGroup> groups = [] {
        // Turns "Title=classes|..." into styles that all carry one type.
        // "Blue=zundsapp-device-iphone iphone-blue" becomes the title "Blue" and a single string
        // with two classes. The type is passed separately from the group's own name and can differ
        // from it: the group "Mac Book Pro" has styles of type "MacBook Pro".
        auto styles = [](const char *type, const char *list) {
            QList<DeviceStyle> out;
            for (const QString &entry : words(list))
                out << DeviceStyle{entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1),
                                   QString::fromLatin1(type)};
            return out;
        };
        // Writes entries in the format styles() reads. The colour gets a capital in the title and
        // is added unchanged to the prefix, so the prefix must end in its hyphen: "silver" with "
        // Portrait" gives "Silver Portrait=zundsapp-device-ipad-air ipad-air-portrait
        // ipad-air-silver|".
        auto colours = [](const char *prefix, const char *suffixTitle, const char *names) {
            QString list;
            for (const QString &name : words(names)) {
                // at(0) needs a non-empty name, which holds because words() drops empty parts.
                const QString title = name.at(0).toUpper() + name.mid(1) + QString::fromLatin1(suffixTitle);
                list += title + QLatin1Char('=') + QString::fromLatin1(prefix) + name + QLatin1Char('|');
            }
            // Returned as bytes because styles() takes a const char *. The callers keep the array
            // alive during that call, and styles() copies the text into its own strings.
            return list.toUtf8();
        };
        // The two orientations are built separately and joined for the iPad Air group, which
        // therefore lists four portraits and then four landscapes. The bar left at the end of the
        // first list keeps its last entry apart from the next one.
        const QByteArray airPortrait = colours("zundsapp-device-ipad-air ipad-air-portrait ipad-air-", " Portrait",
                                               "silver|blue|purple|starlight");
        const QByteArray airLandscape = colours("zundsapp-device-ipad-air ipad-air-landscape ipad-air-",
                                                " Landscape", "silver|blue|purple|starlight");
        // Silver is written by hand because its class list has no colour class, unlike the seven
        // generated entries that follow it.
        const QByteArray imacs = "Silver=zundsapp-device-imac|" +
                                 colours("zundsapp-device-imac imac-", "", "blue|purple|green|orange|yellow|pink|pro");
        const QByteArray watches =
            colours("zundsapp-device-watch watch-", "", "white|black|blue|red|green|gold|clementine");
        return QList<DeviceGroup>{
            {QStringLiteral("iPhone"), QStringLiteral("iphone"), QStringLiteral("phone"),
             styles("iPhone", "Blue=zundsapp-device-iphone iphone-blue|Green=zundsapp-device-iphone iphone-green|"
                              "Pink=zundsapp-device-iphone iphone-pink")},
            {QStringLiteral("iPhone Pro"), QStringLiteral("iphone"), QStringLiteral("phone"),
             styles("iPhone Pro", "Silver=zundsapp-device-iphone iphone-pro-silver|"
                                  "Black=zundsapp-device-iphone iphone-pro-black|"
                                  "Gold=zundsapp-device-iphone iphone-pro-gold")},
            {QStringLiteral("iPad Air"), QStringLiteral("ipad.landscape"), QStringLiteral("tablet"),
             styles("iPad Air", (airPortrait + airLandscape).constData())},
            {QStringLiteral("iPad Pro"), QStringLiteral("ipad.landscape"), QStringLiteral("tablet"),
             styles("iPad Pro",
                    "Silver Portrait=zundsapp-device-ipad-pro ipad-pro-portrait ipad-pro-silver|"
                    "Silver Landscape=zundsapp-device-ipad-pro ipad-pro-landscape ipad-pro-silver|"
                    "Black Portrait=zundsapp-device-ipad-pro ipad-pro-portrait ipad-pro-black|"
                    "Black Landscape=zundsapp-device-ipad-pro ipad-pro-landscape ipad-pro-black")},
            {QStringLiteral("iMac"), QStringLiteral("desktopcomputer"), QStringLiteral("computer"),
             styles("iMac", imacs.constData())},
            {QStringLiteral("Mac Book Pro"), QStringLiteral("macbook"), QStringLiteral("macbook"),
             styles("MacBook Pro", "Silver=zundsapp-device-mb zundsapp-device-mbp|"
                                   "Space Grey=zundsapp-device-mb zundsapp-device-mbp-space-grey")},
            {QStringLiteral("Mac Book Air"), QStringLiteral("macbook"), QStringLiteral("macbook"),
             styles("MacBook Air", "Silver=zundsapp-device-mb zundsapp-mb-air|"
                                   "Midnight=zundsapp-device-mb zundsapp-mb-air-midnight")},
            {QStringLiteral("Apple Watch"), QStringLiteral("applewatch"), QStringLiteral("computer"),
             styles("Apple Watch", watches.constData())},
        };
    }();
    return groups;
}

// Parent comes first whatever the type, so the list is never empty, and an unknown type gets
// Parent alone. Each navigation type adds the other three navigation parts but not itself: "Nav
// Bar" gives Parent, Logo, Toggle Icon and Nav List. The type string must match exactly, including
// case.
QList<RelatedItem> relatedItems(const QString &elementType)
{
    const RelatedItem navigation{QStringLiteral("Navigation"), QStringLiteral("selectNavigation")};
    const RelatedItem logo{QStringLiteral("Logo"), QStringLiteral("selectNavLogo")};
    const RelatedItem toggle{QStringLiteral("Toggle Icon"), QStringLiteral("selectNavToggle")};
    const RelatedItem list{QStringLiteral("Nav List"), QStringLiteral("selectNavList")};
    QList<RelatedItem> items{{QStringLiteral("Parent"), QStringLiteral("selectParent")}};
    if (elementType == QLatin1String("Nav Bar"))
        items << logo << toggle << list;
    else if (elementType == QLatin1String("Nav Toggle"))
        items << navigation << logo << list;
    else if (elementType == QLatin1String("List"))
        items << navigation << logo << toggle;
    else if (elementType == QLatin1String("Logo"))
        items << navigation << toggle << list;
    return items;
}

} // namespace zunds
