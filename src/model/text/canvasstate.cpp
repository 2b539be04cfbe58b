/*
 * Builds the script expressions that ask the canvas for its content and splits the answers into
 * named parts. For a save, createSaveJSCall asks for a list, which parseCanvasSaveAnswer reads;
 * answers in text form go on to parseCanvasSaveString. For a screenshot, createCaptureScreenJSCall
 * joins its pieces into one string, which parseCanvasScreenshotString splits again. Parts are told
 * apart by position alone, so the order of the expressions and the order of the reads must change
 * together.
 */
#include "model/text/canvasstate.h"

#include "model/text/jsliteral.h"

#include <QStringList>

namespace zunds {

namespace {

// The index decides the field an answer lands in: 4 is globalButtonStyle, 8 is zundData and 9 is
// mobAutoLayout. A new entry also needs the count of 10 and the positions in both save parsers
// changed.
const char *const kSaveExpressions[10] = {
    "$('#custom-classes').html().toString()",
    "$('#custom-classes-tablet').html().toString()",
    "$('#custom-classes-mob').html().toString()",
    "$('#custom-classes-mob-small').html().toString()",
    "GGBS()",
    "$('#sw-style').html().toString()",
    "$('#custom-backgrounds').html().toString()",
    "$('#custom-backgrounds-live').html().toString()",
    // The stored form: the editor's run-time marks (editable text, the shown
    // page) left out.
    "getStoredDocHTML()",
    "$('#doc-root').hasClass('zunds-layout-helper')",
};

// An area the canvas does not have (a project without navigation or footer)
// gives an empty part: jQuery answers undefined for it.
const QLatin1String kNavExpression("String($('#pc-nav').html() || '')");
const QLatin1String kFooterExpression("String($('#pc-footer').html() || '')");
// These constants carry their own script quotes because they stand in for an expression. An area
// that is left out still yields a string, here a single space, so the pieces after it keep their
// positions.
const QLatin1String kEmptyArea("' '");
const QLatin1String kGlobalAreaPlaceholder("'<div class=\"empty-canvas\">GLOBAL</div>'");

} // namespace

// The result is a single array literal, so one evaluation returns all the parts together.
QString createSaveJSCall()
{
    QStringList parts;
    for (const char *expression : kSaveExpressions)
        parts << QLatin1String(expression);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// An answer that is text, or cannot become a list, is read in the separator form. An invalid
// answer arrives there as empty text, splits into one piece and fails as 1 of 10 parts. `error`
// may be null and is written only on failure.
std::optional<CanvasSaveParts> parseCanvasSaveAnswer(const QVariant &answer, QString *error)
{
    // A list comes as a list from a script's value and as a JSON array from a
    // script message.
    if (answer.typeId() == QMetaType::QString || !answer.canConvert<QVariantList>())
        return parseCanvasSaveString(answer.toString(), error);
    const QVariantList list = answer.toList();
    // The count must be exact here, unlike in the text form, where markup that quotes the
    // separator can raise the number of pieces.
    if (list.size() != 10) {
        if (error)
            *error = QStringLiteral("The canvas answered with %1 of the 10 parts of a save.").arg(list.size());
        return std::nullopt;
    }
    CanvasSaveParts parts;
    parts.customClassData = list.at(0).toString();
    parts.customClassDataTablet = list.at(1).toString();
    parts.customClassDataMobile = list.at(2).toString();
    parts.customClassDataMobileSmall = list.at(3).toString();
    parts.globalButtonStyle = list.at(4).toString();
    parts.swatchClassData = list.at(5).toString();
    parts.customBackgroundStyles = list.at(6).toString();
    parts.customBackgroundStylesLive = list.at(7).toString();
    parts.zundData = list.at(8).toString();
    // The list carries the flag as a boolean and the text form as a word; spelling it out gives
    // mobAutoLayout a text either way.
    parts.mobAutoLayout = list.at(9).toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return parts;
}

std::optional<CanvasSaveParts> parseCanvasSaveString(const QString &answer, QString *error)
{
    const QStringView separator(kSaveDataSeparator);
    QStringView body(answer);
    // Without this, a separator at the end would add an empty last piece, which would then be
    // taken for the flag.
    if (body.endsWith(separator))
        body.chop(separator.size());
    const QList<QStringView> pieces = body.split(separator);
    if (pieces.size() < 10) {
        if (error)
            *error =
                QStringLiteral("The canvas answered with %1 of the 10 parts of a save.").arg(pieces.size());
        return std::nullopt;
    }
    // The first eight pieces are style sheets and the last one a flag; everything between
    // is page markup, which may quote the separator.
    const qsizetype last = pieces.size() - 1;
    // With 12 pieces `last` is 11, so pieces 8, 9 and 10 are joined again with the separators that
    // split them, which restores the markup as it was. With exactly 10 pieces only piece 8 is
    // taken.
    QString markup;
    for (qsizetype i = 8; i < last; ++i) {
        if (i > 8)
            markup += separator;
        markup += pieces.at(i);
    }
    CanvasSaveParts parts;
    parts.customClassData = pieces.at(0).toString();
    parts.customClassDataTablet = pieces.at(1).toString();
    parts.customClassDataMobile = pieces.at(2).toString();
    parts.customClassDataMobileSmall = pieces.at(3).toString();
    parts.globalButtonStyle = pieces.at(4).toString();
    parts.swatchClassData = pieces.at(5).toString();
    parts.customBackgroundStyles = pieces.at(6).toString();
    parts.customBackgroundStylesLive = pieces.at(7).toString();
    parts.zundData = markup;
    parts.mobAutoLayout = pieces.at(last).toString();
    return parts;
}

QString createCaptureScreenJSCall(int captureType, const CaptureScreenState &state)
{
    // The page identifier goes in as a script literal: the canvas joins it to
    // "#pc-" either way, and no stored text can change the expression.
    QString page =
        QLatin1String("String($('#pc-'+") + jsLiteral(state.capturePageID) + QLatin1String(").html() || '')");
    // These starting values serve capture types without a case of their own: both areas are then
    // captured, whatever the page flags say.
    QString nav = kNavExpression;
    QString footer = kFooterExpression;
    switch (captureType) {
    case CapturePage:
        nav = state.activePageShowsNav ? kNavExpression : kEmptyArea;
        footer = state.activePageShowsFooter ? kFooterExpression : kEmptyArea;
        break;
    // The areas follow the home page's flags here, while the page itself is still the one named by
    // capturePageID.
    case CaptureThemeScreenshot:
        nav = state.homePageShowsNav ? kNavExpression : kEmptyArea;
        footer = state.homePageShowsFooter ? kFooterExpression : kEmptyArea;
        break;
    case CapturePageTemplate:
        nav = state.templateGlobalTop ? kNavExpression : kGlobalAreaPlaceholder;
        footer = state.templateGlobalBottom ? kFooterExpression : kGlobalAreaPlaceholder;
        break;
    // A custom section replaces the page expression altogether, so capturePageID has no effect on
    // this type.
    case CaptureCustomSection:
        nav = kEmptyArea;
        page = QStringLiteral("getZundHTML().toString()");
        footer = kEmptyArea;
        break;
    default:
        break;
    }
    const QStringList parts = {
        nav,
        page,
        footer,
        QStringLiteral("String($('#custom-backgrounds-live').html() || '')"),
        QStringLiteral("String($('#swatch-vars').html() || '')"),
        QStringLiteral("String($('#sw-style').html() || '')"),
        QStringLiteral("getCustomFeskClasses()"),
    };
    // The result is one script expression that concatenates seven strings with six separators
    // between them. The separator is spelled out here and must stay equal to kScreenshotSeparator,
    // or the answer cannot be split again.
    return parts.join(QLatin1String("+'/**SCREENSHOT**/'+"));
}

std::optional<CanvasScreenshotParts> parseCanvasScreenshotString(const QString &answer)
{
    const QList<QStringView> pieces = QStringView(answer).split(QStringView(kScreenshotSeparator));
    // Fewer than seven pieces is a failure; pieces after the seventh are ignored.
    if (pieces.size() < 7)
        return std::nullopt;
    CanvasScreenshotParts parts;
    parts.nav = pieces.at(0).toString();
    parts.page = pieces.at(1).toString();
    parts.footer = pieces.at(2).toString();
    parts.backgrounds = pieces.at(3).toString();
    parts.swatchesVars = pieces.at(4).toString();
    parts.swatchClasses = pieces.at(5).toString();
    parts.feskClasses = pieces.at(6).toString();
    return parts;
}

QString resetGlobalValue(const QString &expression, const QString &replacement, bool keep)
{
    return keep ? expression : replacement;
}

// When the scroll bars are always visible, `selector` is ignored and the document root is used.
QString getDesignCanvasContainerClass(const QString &selector, bool alwaysVisibleScrollBars)
{
    return alwaysVisibleScrollBars ? QStringLiteral("#doc-root") : selector;
}

} // namespace zunds
