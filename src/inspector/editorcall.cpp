/*
 * Turns a named inspector action and its arguments into one piece of JavaScript text. The
 * constructor looks the name up in a fixed table, which gives the argument count and sometimes a
 * script template; componentFunction() takes a name from outside the table instead. The argument
 * methods are then chained in call order, each encoding its value as a literal and passing it to
 * add(). The first error recorded during this stays, and the later calls still run. At the end
 * error() reports what went wrong, and script() gives the finished text or, for an invalid call,
 * an empty string.
 */
#include "inspector/editorcall.h"

#include "model/text/jsliteral.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

namespace zunds {

namespace {

// The script pointer is kept as it is, without a copy, so it must point at text that lives as long
// as the table. The string literals used below do.
struct Function
{
    int arguments; // how many arguments the call takes
    // A fixed script with %1.. for the arguments, for the few calls that are
    // not a plain function call; "" for "name(arguments);".
    const char *script;
};

// Every script the inspector sends, by name.
const QHash<QString, Function> &table()
{
    // Built once, on the first call, and then shared by every EditorCall. The key is the name
    // callers use and need not be a JavaScript function: "reselectElement" stands for
    // "TIO.click();". In a new entry with a script, the count must equal the highest placeholder.
    // With a lower count, the extra placeholder would find no argument and stay in the script as
    // literal text. With a higher one, callers would have to pass arguments that the script then
    // leaves out.
    static const QHash<QString, Function> functions = {
        // The canvas.
        {QStringLiteral("sidebarFieldDataChanged"), {2, ""}},
        {QStringLiteral("setDeviceType"), {1, ""}},
        {QStringLiteral("CCS"), {0, ""}},
        {QStringLiteral("setAutoStyleClass"), {1, ""}},
        {QStringLiteral("removeAutoStyleClass"), {0, ""}},
        {QStringLiteral("setObjAlignment"), {1, "setObjAlignment(TIO,%1);"}},
        {QStringLiteral("setAlignWithClass"), {1, ""}},
        {QStringLiteral("getCustomFeskHTML"),
         {0, "window.webkit.messageHandlers.getCustomFeskHTML.postMessage(TIO.closest('customfesk').html()+"
             "'/***DATA_SPACER***/'+TIO.closest('customfesk').attr('custom-fesk-software-version'));"}},
        {QStringLiteral("selectParent"), {0, "TIO.parent().click();"}},
        {QStringLiteral("selectNavigation"), {0, "TIO.closest('nav').click();"}},
        {QStringLiteral("selectNavLogo"), {0, "TIO.closest('nav').find('.navbar-brand').click();"}},
        {QStringLiteral("selectNavToggle"), {0, "TIO.closest('nav').find('.ui-navbar-toggler').click();"}},
        {QStringLiteral("selectNavList"), {0, "TIO.closest('nav').find('.site-navigation').click();"}},
        // The code-page view.
        {QStringLiteral("zundsappToggleAttrsOnSelection"), {2, ""}},
        // The preview views.
        {QStringLiteral("addStyleSheet"), {1, ""}},
        {QStringLiteral("setIconGlyph"), {1, ""}},
        {QStringLiteral("setPreviewTheme"), {1, ""}},
        {QStringLiteral("setVideoPreview"), {2, ""}},

        // Section, row, column, layout and attribute panels.
        {QStringLiteral("setZundPadding"), {2, ""}},
        {QStringLiteral("setZundWidth"), {1, ""}},
        {QStringLiteral("setZundDivider"), {1, ""}},
        {QStringLiteral("chooseZundImage"), {0, "ITO = 3; AAL();"}},
        {QStringLiteral("clearZundImage"), {0, ""}},
        {QStringLiteral("setZundVideoBG"), {1, ""}},
        {QStringLiteral("setZundBGStyle"), {1, ""}},
        {QStringLiteral("setZundTexture"), {1, ""}},
        {QStringLiteral("setZundParallax"), {1, ""}},
        {QStringLiteral("setZundSticky"), {1, ""}},
        {QStringLiteral("toggleAdditionalZundContentArea"), {2, ""}},
        {QStringLiteral("setZundEdgeType"), {2, ""}},
        {QStringLiteral("setZundEdgeColor"), {2, ""}},
        {QStringLiteral("toggleEdgeFlip"), {3, ""}},
        {QStringLiteral("setDividerSize"), {3, ""}},
        {QStringLiteral("SCCCS"), {1, ""}},
        {QStringLiteral("processDividerSize"), {3, "processDividerSize(%1,%2,%3,false);"}},
        {QStringLiteral("processDividerSliderEditEnd"), {1, ""}},
        {QStringLiteral("setZundWrapperTagType"), {1, ""}},
        {QStringLiteral("assignGlobalID"), {1, ""}},
        {QStringLiteral("setNumberOfColumns"), {1, ""}},
        {QStringLiteral("SRCP"), {1, ""}},
        {QStringLiteral("setRowAlign"), {1, ""}},
        {QStringLiteral("setColumnWidth"), {1, ""}},
        {QStringLiteral("setColumnOffset"), {1, ""}},
        {QStringLiteral("setColumnOrder"), {1, ""}},
        {QStringLiteral("setColumnVerticalAlign"), {1, ""}},
        {QStringLiteral("setColumnContentAlign"), {1, ""}},
        {QStringLiteral("setRandomiseSettings"), {2, ""}},
        {QStringLiteral("setObjectVisibility"), {5, "setObjectVisibility(TIO,%1,%2,%3,%4,%5)"}},
        {QStringLiteral("SCOS"), {1, ""}},
        {QStringLiteral("setBtnWidth"), {1, ""}},
        {QStringLiteral("setObjSpacing"), {5, ""}},
        {QStringLiteral("setObjSize"), {4, ""}},
        {QStringLiteral("setClassicDividerStyle"), {2, ""}},
        {QStringLiteral("ACDA"), {2, ""}},
        {QStringLiteral("ECDA"), {3, ""}},
        {QStringLiteral("RCDA"), {1, ""}},
        {QStringLiteral("STTD"), {1, ""}},
        {QStringLiteral("zundsappUpdateAttrOnSelection"), {3, ""}},
        {QStringLiteral("zundsappSetObjectVisibility"), {5, ""}},
        {QStringLiteral("zundsappSetElementSpacing"), {5, ""}},
        {QStringLiteral("zundsappSetElementSize"), {4, ""}},

        // ---
        // Text, data-feed and interaction panels.
        {QStringLiteral("setTypeFace"), {1, ""}},
        {QStringLiteral("setTextTrait"), {1, ""}},
        {QStringLiteral("wrapTextInSpan"), {0, ""}},
        {QStringLiteral("wrapTextInLink"), {0, ""}},
        {QStringLiteral("splitTextFesk"), {0, ""}},
        {QStringLiteral("convertSelectedTextToHeader"), {0, "convertSelectedTextToHeader(3);"}},
        {QStringLiteral("convertSelectionToList"), {0, ""}},
        {QStringLiteral("insertTextItem"), {1, "insertTextItem(%1,3);"}},
        {QStringLiteral("clearAllTextFormatting"), {0, ""}},
        {QStringLiteral("resetTextAlignment"), {0, ""}},
        {QStringLiteral("generateLoremIpsum"), {0, ""}},
        {QStringLiteral("activateTextForEditing"), {0, ""}},
        {QStringLiteral("alignText"), {1, "alignText(TIO,%1);"}},
        {QStringLiteral("alignTextAllBreakpoints"), {1, ""}},
        {QStringLiteral("STOS"), {1, ""}},
        {QStringLiteral("setTextTagLevel"), {1, ""}},
        {QStringLiteral("clearInlineTextStyle"), {0, ""}},
        {QStringLiteral("migrateInlineTextStylesBeta"), {0, ""}},
        {QStringLiteral("applyQuickStyle"), {2, ""}},
        {QStringLiteral("setEmbellishStyle"), {1, ""}},
        {QStringLiteral("setEmbellishLength"), {2, ""}},
        {QStringLiteral("setEmbellishmentAlignment"), {1, ""}},
        {QStringLiteral("setEmbellishmentStackingOrder"), {1, ""}},
        {QStringLiteral("setEmbellishmentValue"), {2, ""}},
        {QStringLiteral("STDF"), {2, ""}},
        {QStringLiteral("reselectElement"), {0, "TIO.click();"}},
        {QStringLiteral("setWPCustomFieldImageData"), {1, ""}},
        {QStringLiteral("setWPCustomFieldContainerData"), {1, ""}},
        {QStringLiteral("setDataFeedHTMLContent"), {1, ""}},
        {QStringLiteral("setPageDataFeedText"), {2, ""}},
        {QStringLiteral("setInteractionType"), {1, ""}},
        // Animations, scroll effects, buy buttons and interaction triggers.
        {QStringLiteral("setAnimStyle"), {3, "setAnimStyle(%1,%2,%3,TIO);"}},
        {QStringLiteral("setAnimDirection"), {3, ""}},
        {QStringLiteral("setAnimSpeed"), {2, ""}},
        {QStringLiteral("setAnimDelay"), {2, ""}},
        {QStringLiteral("setAnimLoops"), {2, ""}},
        {QStringLiteral("resetAnimationSettings"), {0, ""}},
        {QStringLiteral("setScrollFX"), {1, ""}},
        {QStringLiteral("setScrollFXZoom"), {1, ""}},
        {QStringLiteral("setScrollFXRotate"), {1, ""}},
        {QStringLiteral("setScrollFXContinuous"), {1, ""}},
        {QStringLiteral("removeScrollFXContinuous"), {0, "GTO('scrollFX').removeClass('scroll-fx-continuous');"}},
        {QStringLiteral("resetScrollFXSettings"), {0, ""}},
        {QStringLiteral("setCheckoutTypeToSelection"), {1, ""}},
        {QStringLiteral("setEcommerceAttributeValue"), {2, ""}},
        {QStringLiteral("setEcommerceCheckboxValue"), {3, ""}},
        {QStringLiteral("setStripePaymentType"), {1, ""}},
        {QStringLiteral("setStripeRedirectPage"), {3, ""}},
        {QStringLiteral("setPaddleSuccessType"), {1, ""}},
        {QStringLiteral("setPaddleSuccessPage"), {1, ""}},
        {QStringLiteral("setSnipcartProductPage"), {1, ""}},
        {QStringLiteral("removeInteractionAttr"), {2, ""}},
        {QStringLiteral("chooseSnipcartImage"), {0, "ITO = 20; AAL();"}},
        {QStringLiteral("setCustomInteractionType"), {3, ""}},
        {QStringLiteral("setInteractionPageID"), {1, ""}},
        {QStringLiteral("toggleURLTargetAttribute"), {1, ""}},
        {QStringLiteral("toggleURLNoFollowAttribute"), {1, ""}},
        {QStringLiteral("setScrollToInteractionTarget"), {1, ""}},
        {QStringLiteral("setLightboxInteractionType"), {1, ""}},
        {QStringLiteral("setLightboxFrameStyle"), {1, ""}},
        {QStringLiteral("setLightboxVideoAutoPlay"), {1, ""}},
        {QStringLiteral("chooseLightboxVideo"), {0, "ITO = 8; AAL();"}},
        {QStringLiteral("chooseLightboxImage"), {0, "ITO = 6; AAL();"}},
        {QStringLiteral("setInteractionDownloadFilePath"), {1, ""}},
        {QStringLiteral("setInteractionModalID"), {1, ""}},
        {QStringLiteral("setInteractionWordpressShortcode"), {1, ""}},
        {QStringLiteral("setFormSuccessInteraction"), {1, ""}},

        // ---
        // Image and media panels.
        {QStringLiteral("chooseImageForTarget"), {1, "ITO = %1; AAL();"}},
        {QStringLiteral("setImageTarget"), {1, "ITO = %1;"}},
        {QStringLiteral("chooseLogoImage"), {0, "ITO = 2; AAL();"}},
        {QStringLiteral("setImageDataFeed"), {1, ""}},
        {QStringLiteral("setImageStyle"), {1, ""}},
        {QStringLiteral("setImgScalingType"), {1, ""}},
        {QStringLiteral("toggleImageProtection"), {1, ""}},
        {QStringLiteral("toggleDisableLazyLoad"), {1, ""}},
        {QStringLiteral("resetImageFeskPath"), {1, ""}},
        {QStringLiteral("setStockImage"), {1, ""}},
        {QStringLiteral("RFIA"), {2, ""}},
        {QStringLiteral("setImageMask"), {1, ""}},
        {QStringLiteral("addMultiImageFesk"), {1, "addMultiImageFesk(%1)"}},
        {QStringLiteral("changeCarouselSlide"), {1, ""}},
        {QStringLiteral("chooseSlideImage"), {1, "ITO = 5; TCS = %1; AAL();"}},
        {QStringLiteral("addCarouselSlide"), {1, "ITO = 5; TCS = %1; addNewCarouselSlide();"}},
        {QStringLiteral("changeCarouselSlideTarget"), {1, "changeCarouselSlideTarget(%1,true);"}},
        {QStringLiteral("setCarouselTransition"), {1, ""}},
        {QStringLiteral("setCarouselNavigationStyle"), {1, ""}},
        {QStringLiteral("setCarouselIndicatorShape"), {1, ""}},
        {QStringLiteral("setCarouselProgressBarType"), {1, ""}},
        {QStringLiteral("SCCA"), {1, ""}},
        {QStringLiteral("SCSDT"), {1, ""}},
        {QStringLiteral("SCAROS"), {1, ""}},
        {QStringLiteral("toggleCarouselPauseOnHover"), {1, ""}},
        {QStringLiteral("RCS"), {0, "RCS(true,true);"}},
        {QStringLiteral("SAVT"), {1, ""}},
        {QStringLiteral("SVAR"), {1, ""}},
        {QStringLiteral("setVideoPlayerAttribute"), {2, ""}},
        {QStringLiteral("setVideoAutoPlay"), {1, ""}},
        {QStringLiteral("setVidMuted"), {1, ""}},
        {QStringLiteral("chooseVideo"), {0, "ITO = 7; AAL();"}},
        {QStringLiteral("clearPosterImage"), {0, ""}},
        {QStringLiteral("setAudioFile"), {2, ""}},
        {QStringLiteral("setAudioAttr"), {2, ""}},
        {QStringLiteral("setDeviceScreenType"), {1, ""}},

        // ---
        // Container, button, link, icon, list and card panels.
        {QStringLiteral("setDivType"), {1, ""}},
        {QStringLiteral("toggleAccordionState"), {1, ""}},
        {QStringLiteral("setAccordionCount"), {1, ""}},
        {QStringLiteral("toggleDivEmptyArea"), {0, ""}},
        {QStringLiteral("setDivContentAlignment"), {1, ""}},
        {QStringLiteral("setStackedItemAlignment"), {2, ""}},
        {QStringLiteral("setContainerControlSize"), {1, ""}},
        {QStringLiteral("setContainerControlAlignment"), {2, ""}},
        {QStringLiteral("setControlColor"), {4, ""}},
        {QStringLiteral("toggleScrollCorrection"), {1, ""}},
        {QStringLiteral("toggleShowScrollControls"), {1, ""}},
        {QStringLiteral("SCBS"), {1, ""}},
        {QStringLiteral("SBCS"), {1, ""}},
        {QStringLiteral("setElementIcon"), {1, ""}},
        {QStringLiteral("setElementIconAlignment"), {1, ""}},
        {QStringLiteral("SLT"), {2, ""}},
        {QStringLiteral("CLTIS"), {0, ""}},
        {QStringLiteral("setIconFontStyle"), {1, ""}},
        {QStringLiteral("setIconFontFrame"), {1, ""}},
        {QStringLiteral("setSVGIconCSSStyle"), {2, ""}},
        {QStringLiteral("setWPMenuDataSource"), {1, ""}},
        {QStringLiteral("setListDataSource"), {1, ""}},
        {QStringLiteral("refreshDataSource"), {0, ""}},
        {QStringLiteral("setListItemSpacing"), {2, ""}},
        {QStringLiteral("setListStyle"), {1, ""}},
        {QStringLiteral("setListCount"), {1, ""}},
        {QStringLiteral("setListLayout"), {1, ""}},
        {QStringLiteral("setNavBarTheme"), {1, ""}},
        // Site themes.
        {QStringLiteral("setObjSiteTheme"), {1, ""}},
        {QStringLiteral("setObjFrameworkTheme"), {1, ""}},
        {QStringLiteral("toggleNavBarComponents"), {2, ""}},
        {QStringLiteral("toggleOpenMenuOnHover"), {0, ""}},
        {QStringLiteral("STMBP"), {1, ""}},
        {QStringLiteral("STMNS"), {1, ""}},
        {QStringLiteral("setMenuIconColor"), {1, ""}},
        {QStringLiteral("STMS"), {1, ""}},
        {QStringLiteral("setCardStyle"), {3, ""}},
        {QStringLiteral("toggleCardSection"), {3, ""}},
        {QStringLiteral("SAMS"), {1, ""}},
        {QStringLiteral("setModalAnimate"), {1, ""}},
        {QStringLiteral("setModalPosition"), {1, ""}},
        {QStringLiteral("setModalSize"), {1, ""}},
        {QStringLiteral("WOIOB"), {1, ""}},
        {QStringLiteral("UWCMSC"), {0, ""}},
        {QStringLiteral("ACMSET"), {1, ""}},
        {QStringLiteral("setWordpressPostLoopType"), {1, ""}},
        {QStringLiteral("setWordpressPostLoopAuthor"), {1, ""}},
        {QStringLiteral("setWordpressPostLoopOrderBy"), {1, ""}},
        {QStringLiteral("setWordpressPostLoopOrder"), {1, ""}},
        {QStringLiteral("setWordpressPostsPerPage"), {1, ""}},
        {QStringLiteral("setWordpressPostCategories"), {1, ""}},
        {QStringLiteral("setWordpressPostTags"), {1, ""}},
        {QStringLiteral("setWordpressExcludePostIDs"), {1, ""}},
        {QStringLiteral("setWordpressZundAttr"), {2, ""}},

        // ---
        // Form panels and component controls.
        // Form, field and option-select panels.
        {QStringLiteral("setFormType"), {1, ""}},
        {QStringLiteral("setFormMethod"), {1, ""}},
        {QStringLiteral("setFormPostType"), {1, ""}},
        {QStringLiteral("reclickSelection"), {0, "blockClickSelection = true;TIO.first().click();"}},
        {QStringLiteral("setFormSuccessType"), {1, ""}},
        {QStringLiteral("SFSPID"), {1, ""}},
        {QStringLiteral("setFormSecurity"), {3, "setFormSecurity(%1,%2,%3)"}},
        {QStringLiteral("setInputFieldType"), {1, ""}},
        {QStringLiteral("setInputFieldRequired"), {1, ""}},
        {QStringLiteral("setFileUploadSupportedFileTypes"), {1, ""}},
        {QStringLiteral("setFileUploadAllowMultiSelect"), {1, ""}},
        {QStringLiteral("SRCL"), {1, ""}},
        {QStringLiteral("setCheckboxStyle"), {1, ""}},
        {QStringLiteral("setCheckboxState"), {1, ""}},
        {QStringLiteral("setCheckboxRequired"), {1, ""}},
        {QStringLiteral("requestSelectOptions"),
         {0, "window.webkit.messageHandlers.optionSelect.postMessage(createSelectOptionDataArray());"}},
        {QStringLiteral("addSelectOptionItem"), {1, ""}},
        {QStringLiteral("removeSelectOptionItem"), {1, ""}},
        {QStringLiteral("moveSelectOptionItem"), {2, ""}},
        {QStringLiteral("updateSelectOptionItem"), {3, ""}},
        // End of form, field and option-select panels.

        // ---
        // Custom component controls.
        {QStringLiteral("SCBAV"), {2, ""}},
        {QStringLiteral("getAvailableObjIDArray"), {0, ""}},
        {QStringLiteral("TCBIA"), {3, ""}},
        {QStringLiteral("resetCustomFeskImg"),
         {3, "customFeskAttr = %1;customFeskFunc = %2;customFeskImgRes = %3;ITO = 100;"
             "USI('img/placeholder-image.png','','false','.png');"}},
        // ---
        // Sections between the page and the global areas.
        {QStringLiteral("moveZundToGlobalArea"), {1, ""}},
        {QStringLiteral("moveZundToDynamicArea"), {0, ""}},
    };
    return functions;
}

// Encodes any JSON value as JavaScript source. QJsonDocument holds an array or an object at its
// top level, not a bare number or string, so the value is wrapped in a one-element array first and
// the brackets are cut off afterwards.
QString jsonLiteral(const QJsonValue &value)
{
    QString text = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    // Compact output puts nothing between the brackets and the value, so dropping one character at
    // each end is exact: for 1.5 the text is "[1.5]", five characters long, and the middle three
    // remain.
    text = text.mid(1, text.size() - 2);
    // JSON allows U+2028 and U+2029 unescaped inside strings, but JavaScript engines before ES2019
    // treat them as line ends there, which would break the literal. The escaped form means the
    // same character to both.
    text.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    text.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return text;
}

} // namespace

// An unknown name is not fatal here. It leaves an error in the object, so a caller can still chain
// arguments and learn of the failure at the end from error().
EditorCall::EditorCall(const QString &function) : m_function(function)
{
    const auto it = table().constFind(function);
    if (it == table().constEnd()) {
        m_error = QStringLiteral("unknown function");
        return;
    }
    // From here on the count is binding: add() refuses an argument beyond it, and error() reports
    // a call that stopped short of it.
    m_expected = it->arguments;
    // The table's scripts are read as Latin-1, so a new entry should keep to ASCII and write other
    // characters as JavaScript escapes. An empty script gives an empty template, which makes
    // script() build a plain call.
    m_template = QString::fromLatin1(it->script);
}

// Builds a call to a function that a component brings with it. The table cannot know its argument
// count, so the caller states it, and the usual count checks then apply. The name is not looked
// up, so one that also stands in the table gets a plain call here and not its fixed script.
EditorCall EditorCall::componentFunction(const QString &name, int arguments)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    // The name goes into the script as bare code, not as a quoted literal, so it has to look like
    // an identifier. "my_fn1" and "$go" match, while "my-fn", "a.b" and "1st" do not.
    EditorCall call{QString()};
    // The call was constructed with an empty name, which is not in the table, so it already
    // carries "unknown function". A refusal here replaces that with the more fitting message.
    if (name.size() > 200 || !identifier.match(name).hasMatch())
        return call.refuse(QStringLiteral("not a component function name"));
    // Past the check, the error left by the empty-name lookup has to go, or every component call
    // would stay invalid.
    call.m_error.clear();
    call.m_function = name;
    call.m_template.clear();
    call.m_expected = arguments;
    return call;
}

// Overwrites an earlier error, unlike the argument methods, which keep the first one. It returns a
// copy so that a factory can refuse and return in one statement.
EditorCall EditorCall::refuse(const QString &why)
{
    m_error = why;
    return *this;
}

QStringList EditorCall::functionNames()
{
    QStringList names = table().keys();
    // QHash gives its keys in no fixed order, so sorting is what makes the result the same from
    // run to run. Component functions are not in the table and do not appear.
    names.sort();
    return names;
}

// Accepts names such as "data-id", "xlink:href" and "_x". The first character must be an ASCII
// letter or an underscore, so "1x", "-x" and an empty name are refused.
bool EditorCall::isAttributeName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_:.-]*$"));
    return pattern.match(name).hasMatch();
}

// The common end of all the argument methods. The literal must already be valid JavaScript,
// because script() inserts it unchanged, and its position in the list decides which placeholder it
// fills.
EditorCall &EditorCall::add(const QString &literal)
{
    // The test runs before the append: with two arguments expected, the third finds a size of 2
    // and sets the error. The literal is stored all the same, which does no harm because the
    // recorded error keeps script() empty.
    if (m_error.isEmpty() && m_arguments.size() >= m_expected)
        m_error = QStringLiteral("too many arguments");
    m_arguments << literal;
    return *this;
}

// For free text, which is not checked in any way. Its quoting is left to jsLiteral(), so callers
// pass the plain value and must not add quotes of their own.
EditorCall &EditorCall::text(const QString &value)
{
    return add(jsLiteral(value));
}

EditorCall &EditorCall::attribute(const QString &name)
{
    // The name check comes before add(), so a bad name that is also one argument too many is
    // reported as a bad name. An error from an earlier argument still takes precedence over both.
    if (!isAttributeName(name) && m_error.isEmpty())
        m_error = QStringLiteral("not an attribute name");
    return add(jsLiteral(name));
}

// Written in plain decimal. JavaScript reads it as a double, so values are exact only up to
// 9007199254740992 in either direction.
EditorCall &EditorCall::integer(qint64 value)
{
    return add(QString::number(value));
}

EditorCall &EditorCall::number(double value)
{
    // JSON has no form for infinity or NaN, so such a value makes the whole call invalid.
    if (!std::isfinite(value) && m_error.isEmpty())
        m_error = QStringLiteral("not a finite number");
    // The "0" only holds the argument's place. It keeps the count right and never reaches a
    // script, since an error is already set by then.
    return add(std::isfinite(value) ? jsonLiteral(QJsonValue(value)) : QStringLiteral("0"));
}

EditorCall &EditorCall::flag(bool value)
{
    return add(value ? QStringLiteral("true") : QStringLiteral("false"));
}

// Passes a whole array or object as a single argument: a list of three strings counts once towards
// the expected number, not three times.
EditorCall &EditorCall::json(const QJsonValue &value)
{
    return add(jsonLiteral(value));
}

QString EditorCall::error() const
{
    // A recorded error goes before the count, since it names the actual cause. A refused name
    // would otherwise show up as a misleading complaint about the number of arguments.
    if (!m_error.isEmpty())
        return m_error;
    // In practice this catches calls with too few arguments, as add() has already recorded an
    // error for one too many. The count can only be judged here, because while the chain runs more
    // arguments may still follow. A call that expects none is complete as soon as it is
    // constructed.
    if (m_arguments.size() != m_expected)
        return QStringLiteral("expects %1 arguments").arg(m_expected);
    return QString();
}

// Can be called repeatedly, since it only reads the stored name, template and arguments. An empty
// result means an invalid call, so callers should look at error() and not send it.
QString EditorCall::script() const
{
    if (!isValid())
        return QString();
    // Without a template the arguments are joined in the order they were added: setZundPadding
    // with the integers 10 and 20 gives "setZundPadding(10,20);", and CCS with none gives
    // "CCS();".
    if (m_template.isEmpty())
        return m_function + QLatin1Char('(') + m_arguments.join(QLatin1Char(',')) + QStringLiteral(");");
    // One pass over the fixed text, so an argument's own "%1" stays text.
    QString script;
    // Walks the template and swaps each placeholder for its argument. For "ITO = 5; TCS = %1;
    // AAL();" and the integer 2, the text up to "TCS = " is copied, "%1" becomes "2", and the rest
    // follows unchanged. Chained QString::arg() calls would instead search text that already holds
    // earlier arguments, and could replace a "%2" inside one of them.
    for (qsizetype i = 0; i < m_template.size(); ++i) {
        const QChar c = m_template.at(i);
        // A placeholder has exactly one digit, so an entry can address at most nine arguments;
        // "%10" would read as the first argument followed by a 0. The length test keeps a "%" at
        // the very end from reading past the template.
        if (c == QLatin1Char('%') && i + 1 < m_template.size() && m_template.at(i + 1).isDigit()) {
            const int index = m_template.at(i + 1).digitValue();
            // Placeholders count from 1 and the list from 0, hence the index - 1 below. "%0" or a
            // number beyond the arguments falls through and is copied as ordinary text.
            if (index >= 1 && index <= m_arguments.size()) {
                script += m_arguments.at(index - 1);
                // Steps over the digit; the loop's own increment then moves past it, so it is not
                // copied after the argument.
                ++i;
                continue;
            }
        }
        script += c;
    }
    return script;
}

} // namespace zunds
