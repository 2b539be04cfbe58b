/*
 * Holds the fixed texts of the inspector's panels and the changes some languages need to make them
 * fit. The tables are parsed from compact strings or listed directly, built on first use and then
 * shared by reference. They store untranslated keys, so they do not depend on the language in
 * force when they are built; inspectorText does the translating. For language changes, a locale
 * name goes through adjustmentLanguage first, and its result selects the list in
 * languageAdjustments.
 */
#include "inspector/sidebarlabels.h"

#include <QCoreApplication>
#include <QStringList>

namespace zunds {

namespace {

// "panel: 100 key; 101 key" rows.
QList<PanelLabel> labelsFrom(const QStringList &rows)
{
    // A row such as "rowObjView: 100 Settings; 101 Columns" gives two labels, both with panel
    // "rowObjView", tags 100 and 101 and keys "Settings" and "Columns".
    QList<PanelLabel> labels;
    for (const QString &row : rows) {
        const QString panel = row.section(QLatin1Char(':'), 0, 0).trimmed();
        // Everything after the first colon belongs to the entries, so a key may contain a colon
        // but never a semicolon, which would cut it in two.
        for (const QString &entry : row.section(QLatin1Char(':'), 1).split(QLatin1Char(';'))) {
            const QString trimmed = entry.trimmed();
            // Only the first space separates tag from key, so "105 Target ID's" keeps the space
            // inside its key.
            const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
            // Drops entries without a space, such as the empty one a trailing semicolon would
            // leave.
            if (space < 0)
                continue;
            // The tag has to be a plain number, because toInt turns anything else into 0 without
            // an error.
            labels << PanelLabel{panel, trimmed.left(space).toInt(), trimmed.mid(space + 1)};
        }
    }
    return labels;
}

// Changes the font size of a panel label, which is addressed by panel and tag, so the control name
// stays empty. The font argument defaults to "" here but to "current" in control, so moving an
// entry from one helper to the other changes it unless it is spelled out.
LanguageAdjustment label(const char *panel, int tag, double size, const char *font = "")
{
    return {QString::fromLatin1(panel), tag, QString(), LanguageAdjustment::FontSize, QString(), size,
            QString::fromLatin1(font)};
}

// Replaces the text key of a panel label. The size is 0 because the entry is of kind Text and
// carries no size.
LanguageAdjustment labelText(const char *panel, int tag, const char *key)
{
    return {QString::fromLatin1(panel), tag, QString(), LanguageAdjustment::Text, QString::fromLatin1(key), 0,
            QString()};
}

// Changes the font size of a control addressed by name; panel is empty and tag 0. Besides
// "current" and "", the lists below pass another control's name or a "panel:tag" pair as the font.
LanguageAdjustment control(const char *name, double size, const char *font = "current")
{
    return {QString(), 0, QString::fromLatin1(name), LanguageAdjustment::FontSize, QString(), size,
            QString::fromLatin1(font)};
}

// The counterpart of labelText for a named control.
LanguageAdjustment controlTitle(const char *name, const char *key)
{
    return {QString(), 0, QString::fromLatin1(name), LanguageAdjustment::Text, QString::fromLatin1(key), 0,
            QString()};
}

} // namespace

QString inspectorText(const QString &key)
{
    // Qt returns the key itself when the "Inspector" context has no translation, so a missing
    // entry shows up as the English text. The key is passed as UTF-8, which translate expects, and
    // the temporary byte array lives until the call is done. As the key is only known at run time,
    // lupdate cannot collect it from this call.
    return QCoreApplication::translate("Inspector", key.toUtf8().constData());
}

const QList<PanelLabel> &panelLabels()
{
    // Tags are unique only within their panel: 112 is "Modal ID" in interactionsOptView but
    // "Target" in interactionWordpressLinkSelectView, so a lookup needs both panel and tag.
    // Numbering may have gaps, as zundView has no 104 or 108. The tags are also used in
    // languageAdjustments, so renumbering a label here means changing its entries there.
    static const QList<PanelLabel> labels = labelsFrom({
        QStringLiteral("sidebar: 100 ID; 101 Classes; 102 Visibility"),
        QStringLiteral("alignmentOptView: 103 Alignment"),
        QStringLiteral("colorOptView: 104 Colour"),
        QStringLiteral("interactionsOptView: 100 Interactions; 101 Type; 102 Page; 103 URL; 104 Target; "
                       "105 Target ID's; 106 Lightbox; 107 Gallery; 108 Frame; 109 Caption; 110 File; 111 Speed; "
                       "112 Modal ID; 113 Target ID's; 114 Class; 115 Number; 116 Email"),
        QStringLiteral("interactionWordpressLinkSelectView: 112 Target"),
        QStringLiteral("zundView: 100 Settings; 101 Padding; 102 Width; 103 Divider; 105 Image; 106 Style; "
                       "107 Texture; 109 Extra Rows"),
        QStringLiteral("rowObjView: 100 Settings; 101 Columns; 102 Alignment"),
        QStringLiteral("columnObjView: 100 Settings; 101 Width; 102 Offset; 103 Order; 104 Alignment; 105 Content"),
        QStringLiteral("textObjView: 100 Type Settings; 101 Typeface; 104 Alignment; 105 Type; 106 Data; "
                       "107 Source; 108 Settings; 109 Style"),
        QStringLiteral("btnObjView: 100 Settings; 101 Label; 102 Style; 103 Corners; 104 Size; 105 Width; 106 Icon"),
        QStringLiteral("tweetObjView: 100 Settings; 101 URL; 102 Message; 103 Via"),
        QStringLiteral("linkObjView: 100 Settings; 101 Label; 102 Width"),
        QStringLiteral("logoObjView: 100 Settings; 101 Type; 102 Image; 103 Width; 104 Height; 105 Alt"),
        QStringLiteral("logoTextOptView: 100 Type Settings; 101 Text; 102 Typeface"),
        QStringLiteral("imageObjView: 100 Data; 101 Source; 102 Resolution; 103 @1x; 104 URL; 109 Width; "
                       "110 Height; 111 Alt; 112 Settings; 113 Style"),
        QStringLiteral("iconObjView: 100 Settings; 101 Icon; 102 Size; 103 Style; 104 Frame"),
        QStringLiteral("carouselObjView: 100 Settings; 101 Slide; 108 Alt"),
        QStringLiteral("formObjView: 100 Settings; 101 Type; 102 Send To; 103 From; 104 Subject; 105 Greeting; "
                       "106 Post Type; 107 Success; 108 Page; 109 URL; 110 Fail; 111 Action; 112 Method"),
        QStringLiteral("listObjView: 100 Data; 101 Source; 102 Edit; 103 Appearance; 104 Items; 105 Style; "
                       "106 Item Space; 107 Layout"),
        QStringLiteral("navBarObjView: 100 Settings; 101 Theme"),
        QStringLiteral("navBarToggleObjView: 100 Settings; 101 Toggle; 102 Symbol; 103 Menu; 104 Color"),
        QStringLiteral("cardObjView: 100 Settings; 101 Corners"),
        QStringLiteral("cardHeaderObjView: 100 Settings"),
        QStringLiteral("modalObjView: 100 Settings; 105 Alignment; 106 Width"),
        QStringLiteral("videoObjView: 100 Settings; 101 Type; 102 Ratio; 103 Embed Code; 109 Poster"),
        QStringLiteral("audioObjView: 100 Settings; 101 File"),
        QStringLiteral("deviceObjView: 100 Settings; 101 Device; 102 Screen"),
        QStringLiteral("inputObjView: 100 Settings; 101 Type; 102 Placeholder; 103 Max Char; "
                       "105 Required Message; 106 Error Message"),
        QStringLiteral("textAreaObjView: 100 Settings; 101 Rows; 102 Placeholder; 103 Max Char; "
                       "105 Required Message"),
        QStringLiteral("radioObjView: 100 Settings; 101 Label; 102 Group; 103 Value; 104 Layout"),
        QStringLiteral("checkboxObjView: 100 Settings; 101 Label; 102 Layout; 105 Required Message; 106 Style"),
        QStringLiteral("diqusObjView: 100 Settings; 101 Shortname"),
        QStringLiteral("alertObjView: 100 Settings; 101 Style"),
        QStringLiteral("pulseObjView: 100 Settings; 101 Object; 102 Block ID"),
        QStringLiteral("octoberObjView: 100 Settings; 101 Block ID"),
        QStringLiteral("htmlWidgetObjView: 100 Settings"),
        QStringLiteral("optionSelectObjView: 100 Settings; 101 Edit; 102 Empty; 103 Required Message"),
        QStringLiteral("divObjView: 100 Settings; 101 Type; 102 Content"),
    });
    return labels;
}

const QList<ControlText> &controlTexts()
{
    static const QList<ControlText> texts = [] {
        // Pairs are "name=text", joined by "|", so no text may contain that character. Each
        // literal ends with its own "|" except within the last text, and leaving one out would
        // merge two pairs into one. fromUtf8 is needed for the curly apostrophes in
        // menuManagerItemNotice.
        const QStringList pairs = QString::fromUtf8(
            "interactionTargetCheck=New tab|interactionNoFollowCheck=No follow|"
            "interactionLightBoxVidAutoPlayCheck=Auto play|zundParallaxCheck=Parallax|zundVideoCheck=Video|"
            "zundTopRowCheck=Top|zundBottomRowCheck=Bottom|zundStickyCheck=Sticky|columnGutterCheck=Include Gutters|"
            "imgProtectionCheck=Image Protection|carouselAutoPlayCheck=Auto play|includeLogoCheck=Include Logo|"
            "includeNavCheck=Include Navigation|includeAdditionalContentCheck=Include Content Area|"
            "openMenusOnHoverCheck=Open menus on hover|cardHeaderCheck=Header|modalHeadCheck=Header|"
            "cardFooterCheck=Footer|modalFooterCheck=Footer|cardBorderCheck=Border|modalCloseButtonCheck=Close Btn|"
            "modalAnimateCheck=Fade In|videoAutoPlayCheck=Auto play|audioAutoPlayCheck=Auto play|"
            "videoControlsCheck=Controls|audioControlsCheck=Controls|videoPreloadCheck=Preload|"
            "audioPreloadCheck=Preload|videoLoopCheck=Loop|audioLoopCheck=Loop|videoMutedCheck=Muted|"
            "videoPlaysInlineCheck=Plays Inline|inputRequiredCheck=Required|textAreaRequiredCheck=Required|"
            "checkBoxRequiredCheck=Required|optSelectRequiredCheck=Required|checkBoxActiveCheck=Selected|"
            "codeWidgetPreviewCheck=Preview Content|editCodeBtn=Edit Code|editOptSelectBtn=Open Select Editor|"
            "divObjView.103=Empty content area|accordionOpenItemLabel=Active|wpCustomFieldValueItemLabel=Type|"
            "noSelectLabel=Nothing Selected|noSelectSubLabel=Select an element to format|"
            "disqusNotice=Disqus Notice|"
            "menuManagerItemNotice=This item can\u2019t be edited because it\u2019s managed by the Menu Manager.|"
            "htmlNotice=If you plan to add JavaScript, PHP, or other code to this widget, make sure to disable the "
            "\"Preview Content\" option using the control above. This will stop your code from being treated as "
            "HTML, which could cause errors.")
                                    .split(QLatin1Char('|'));
        QList<ControlText> list;
        // The name ends at the first "=" and the rest is text, so a text may contain further
        // equals signs. "editCodeBtn=Edit Code" gives the name "editCodeBtn" and the text "Edit
        // Code".
        for (const QString &pair : pairs)
            list << ControlText{pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1)};
        return list;
    }();
    return texts;
}

const QList<ControlText> &controlPlaceholders()
{
    // Like the control texts, these are untranslated keys; the three fields share one key and so
    // one translation.
    static const QList<ControlText> texts = {
        {QStringLiteral("interactionVisibilityField"), QStringLiteral("Separate with comma")},
        {QStringLiteral("interactionToggleClassTargetField"), QStringLiteral("Separate with comma")},
        {QStringLiteral("interactionToggleClassField"), QStringLiteral("Separate with comma")},
    };
    return texts;
}

// Only the word "Delete" is translated. The text is put together on each call, so it follows a
// change of language, unlike the static tables.
QString deleteButtonToolTip()
{
    // The shortcut is the one this system uses: Ctrl with Backspace.
    return QStringLiteral("%1 (Ctrl+\u232B)").arg(inspectorText(QStringLiteral("Delete")));
}

QString helpButtonToolTip()
{
    return inspectorText(QStringLiteral("Get support from the developer."));
}

QString adjustmentLanguage(const QString &localeName)
{
    // Cuts at the first underscore, then at the first hyphen, so both separators work: "pt_BR"
    // gives "pt", "de-AT" gives "de" and "zh-Hans_CN" gives "zh".
    return localeName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
}

QList<LanguageAdjustment> languageAdjustments(const QString &language)
{
    // The comparison is exact, so the caller must pass the short lower-case code; "es_ES" would
    // match nothing. The text entry swaps the key "Extra Rows" of zundView 109 for the shorter
    // "Rows". The two notices pass "" to override control's default of "current".
    if (language == QLatin1String("es"))
        return {labelText("zundView", 109, "Rows"),
                control("checkBoxActiveCheck", 8),
                control("htmlNotice", 11, ""),
                control("disqusNotice", 11, ""),
                control("interactionTargetCheck", 9),
                control("interactionNoFollowCheck", 9, "interactionTargetCheck"),
                label("interactionsOptView", 105, 10),
                label("interactionsOptView", 113, 10),
                label("interactionsOptView", 116, 10)};
    // Tags 107, 102 and 104 of the list, checkbox and radio panels are all "Layout" labels and
    // share size 10. interactionNoFollowCheck names interactionTargetCheck as its font but keeps
    // its own size, 10 against 9.5. The last entry is a label that asks for "current" instead of
    // the default "".
    if (language == QLatin1String("fr"))
        return {label("zundView", 101, 10),
                labelText("zundView", 109, "Rows"),
                label("listObjView", 107, 10),
                label("checkboxObjView", 102, 10),
                label("radioObjView", 104, 10),
                control("checkBoxActiveCheck", 9),
                label("inputObjView", 102, 10),
                label("textAreaObjView", 102, 10),
                control("htmlNotice", 10.5, ""),
                control("disqusNotice", 11, ""),
                control("interactionTargetCheck", 9.5),
                control("interactionNoFollowCheck", 10, "interactionTargetCheck"),
                label("interactionsOptView", 106, 9, "current")};
    // "Gutters" and "Error" are English keys, not German words; they replace "Include Gutters" and
    // "Fail" and still need translating. The button, link, radio and checkbox entries with tag 101
    // are the "Label" labels, kept at one size.
    if (language == QLatin1String("de"))
        return {controlTitle("columnGutterCheck", "Gutters"),
                label("btnObjView", 101, 10),
                label("linkObjView", 101, 10),
                label("carouselObjView", 106, 10),
                labelText("formObjView", 110, "Error"),
                label("radioObjView", 101, 10),
                label("checkboxObjView", 101, 10),
                control("checkBoxActiveCheck", 10),
                control("htmlNotice", 11, ""),
                control("disqusNotice", 11, "")};
    // The text area's labels 102 and 103 name the input panel's labels as their font. The
    // reference includes the panel because the tag alone would be ambiguous. As in the other
    // lists, an entry that refers to another comes after it; keep that order when adding entries.
    if (language == QLatin1String("nl"))
        return {label("sidebar", 102, 10),
                control("openMenusOnHoverCheck", 8.9),
                label("inputObjView", 102, 9.5),
                label("inputObjView", 103, 9.5),
                label("textAreaObjView", 102, 9.5, "inputObjView:102"),
                label("textAreaObjView", 103, 9.5, "inputObjView:103"),
                control("checkBoxActiveCheck", 8.5),
                control("interactionTargetCheck", 9)};
    // The four entries at 10.5 are the "Alignment" labels of four panels, which have different
    // tags: 103, 104, 104 and 102. Change their sizes together so the word looks the same in each
    // of them.
    if (language == QLatin1String("pt"))
        return {label("formObjView", 105, 9.5),
                label("alignmentOptView", 103, 10.5),
                label("textObjView", 104, 10.5),
                label("columnObjView", 104, 10.5),
                label("rowObjView", 102, 10.5),
                control("interactionTargetCheck", 8),
                control("interactionNoFollowCheck", 10, "interactionTargetCheck")};
    // The same four "Alignment" labels as for Portuguese, here at 10, along with zundView's
    // "Padding".
    if (language == QLatin1String("it"))
        return {label("zundView", 101, 10),
                label("alignmentOptView", 103, 10),
                label("textObjView", 104, 10),
                label("columnObjView", 104, 10),
                label("rowObjView", 102, 10)};
    // Any other language, English included, gets an empty list, so callers can loop over the
    // result without a special case.
    return {};
}

} // namespace zunds
