/*
 * Builds the maps that describe one page to create, with one builder for each way of asking. The
 * builders start from emptyPageRequest, so a request carries the full key set, and then overwrite
 * what they know. Type decides the later path in PageOperations::processCreateNewPage: "0" takes
 * the copy branch, where Data is a page id or "empty", and "1" goes to createFromTemplate. The
 * bridge builder also validates its JSON and gives an error text in place of a request.
 */
#include "pages/newpagerequest.h"

#include "model/html/parser.h"
#include "model/html/selector.h"
#include "model/html/serializer.h"
#include "model/text/escaping.h"
#include "pages/pagenames.h"

#include <QCoreApplication>
#include <QJsonValue>

namespace zunds {

namespace {

// Callers must keep the order of the six booleans, since a swap still compiles. They are stored as
// the ints 1 and 0, which requestFlag reads back through QVariant::toBool.
void setFlags(NewPageRequest &r, bool nav, bool footer, bool link, bool scroll, bool viewPort, bool zoom)
{
    r.insert(QStringLiteral("Nav"), int(nav));
    r.insert(QStringLiteral("Footer"), int(footer));
    r.insert(QStringLiteral("Link"), int(link));
    r.insert(QStringLiteral("ScrollTo"), int(scroll));
    r.insert(QStringLiteral("ViewPort"), int(viewPort));
    r.insert(QStringLiteral("AllowZoom"), int(zoom));
}

// The names serve both as page values and as request keys, so one list drives the copy.
// Attachments stay a list under their own key, which processCreateNewPage later turns back into
// pageAttachments.
void copySettings(NewPageRequest &r, const pageObj &source)
{
    for (const QString &key : pendingPageSettingKeys())
        r.insert(key, source.value(key).toString());
    r.insert(QStringLiteral("attachments"), source.pageAttachments());
}

// A bridge text value: absent or null is "", a text is itself, anything else
// is refused.
bool bridgeText(const QJsonObject &body, const QString &key, QString *out)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull()) {
        out->clear();
        return true;
    }
    // Numbers, booleans, lists and objects are refused instead of converted, and *out then keeps
    // its earlier value.
    if (!value.isString())
        return false;
    *out = value.toString();
    return true;
}

// A bridge flag: absent, null or "" is off; 0/1, booleans and their texts.
std::optional<bool> bridgeFlag(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return false;
    if (value.isBool())
        return value.toBool();
    // Only exactly 0 and 1 pass, so 2 or 0.5 gives nullopt instead of counting as on.
    if (value.isDouble()) {
        const double n = value.toDouble();
        if (n == 0 || n == 1)
            return n == 1;
        return std::nullopt;
    }
    // Lists and objects yield the default "?", which matches none of the texts below and so ends
    // in nullopt; without it they would read as "" and count as off. " TRUE " is trimmed and
    // lowered, and is on.
    const QString text = value.toString(QStringLiteral("?")).trimmed().toLower();
    if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"))
        return false;
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        return true;
    return std::nullopt;
}

QString newPageText(const char *text)
{
    return QCoreApplication::translate("Pages", text);
}

} // namespace

// emptyPageRequest walks this list, so a key added here starts as "" unless that function gives it
// another default.
const QStringList &newPageRequestKeys()
{
    static const QStringList keys = {
        QStringLiteral("Type"),
        QStringLiteral("pageID"),
        QStringLiteral("Path"),
        QStringLiteral("Name"),
        QStringLiteral("Nav"),
        QStringLiteral("Footer"),
        QStringLiteral("Link"),
        QStringLiteral("ScrollTo"),
        QStringLiteral("ViewPort"),
        QStringLiteral("AllowZoom"),
        QStringLiteral("navData"),
        QStringLiteral("Data"),
        QStringLiteral("footerData"),
        QStringLiteral("classData"),
        QStringLiteral("classDataTablet"),
        QStringLiteral("classDataMobile"),
        QStringLiteral("classDataMobileSmall"),
        QStringLiteral("classDataBG"),
        QStringLiteral("classDataSwatches"),
        QStringLiteral("attachments"),
        QStringLiteral("gFonts"),
        QStringLiteral("htmlWidgets"),
        QStringLiteral("migrateHTML"),
        QStringLiteral("framework"),
        QStringLiteral("keywords"),
        QStringLiteral("pageDescription"),
        QStringLiteral("docStartExtraCode"),
        QStringLiteral("pageCode"),
        QStringLiteral("headerExtraCode"),
        QStringLiteral("footerExtraCode"),
        QStringLiteral("docEndExtraCode"),
        QStringLiteral("bodyClasses"),
        QStringLiteral("customURL"),
        QStringLiteral("loadInteractionID"),
        QStringLiteral("scrollInteractionID"),
        QStringLiteral("isCode"),
        QStringLiteral("pageSuffix"),
    };
    return keys;
}

// copySettings reads these names from the source page into the request, and processCreateNewPage
// collects them for pageAdded, which sets them on the new page. Each must be valid both as a
// request key and as a page value.
const QStringList &pendingPageSettingKeys()
{
    static const QStringList keys = {
        QStringLiteral("keywords"),
        QStringLiteral("customURL"),
        QStringLiteral("pageDescription"),
        QStringLiteral("docStartExtraCode"),
        QStringLiteral("pageCode"),
        QStringLiteral("headerExtraCode"),
        QStringLiteral("footerExtraCode"),
        QStringLiteral("docEndExtraCode"),
        QStringLiteral("bodyClasses"),
        QStringLiteral("loadInteractionID"),
        QStringLiteral("scrollInteractionID"),
    };
    return keys;
}

bool requestFlag(const QVariant &value)
{
    // Texts are compared by hand because QVariant::toBool takes any text other than "", "0" and
    // "false" as true, so "none" or "2" would switch a flag on. An absent key gives an invalid
    // variant, which toBool reads as false.
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed() == QLatin1String("1") ||
               value.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return value.toBool();
}

NewPageRequest emptyPageRequest()
{
    NewPageRequest r;
    // The loop must stay first: the inserts after it replace the "" of those keys that need
    // another default.
    for (const QString &key : newPageRequestKeys())
        r.insert(key, QString());
    r.insert(QStringLiteral("Type"), QStringLiteral("0"));
    setFlags(r, false, false, false, false, false, false);
    r.insert(QStringLiteral("navData"), QStringLiteral("none"));
    r.insert(QStringLiteral("footerData"), QStringLiteral("none"));
    r.insert(QStringLiteral("Data"), QStringLiteral("empty"));
    for (const char *list : {"classDataSwatches", "attachments", "gFonts", "htmlWidgets"})
        r.insert(QLatin1String(list), QVariantList());
    r.insert(QStringLiteral("migrateHTML"), 0);
    r.insert(QStringLiteral("isCode"), 0);
    return r;
}

// Type stays "0" and Data "empty", so processCreateNewPage takes the copy branch with nothing to
// copy. All flags are on except Link.
NewPageRequest programmaticPageRequest(const QString &name, const QString &pageID,
                                       const QString &frameworkVersion, const QString &defaultPageExt)
{
    NewPageRequest r = emptyPageRequest();
    r.insert(QStringLiteral("pageID"), pageID);
    r.insert(QStringLiteral("Name"), name);
    setFlags(r, true, true, false, true, true, true);
    r.insert(QStringLiteral("framework"), frameworkVersion);
    r.insert(QStringLiteral("pageSuffix"),
             defaultPageExt.isEmpty() ? QStringLiteral("html") : defaultPageExt);
    return r;
}

// A copy-kind request for `source`: the canvas copies its content, the
// request carries its settings, code and attachments.
static NewPageRequest copyOfPage(const pageObj &source, const QString &name, const QString &pageID,
                                 const QString &framework, const SheetOptions &o)
{
    NewPageRequest r = emptyPageRequest();
    r.insert(QStringLiteral("pageID"), pageID);
    r.insert(QStringLiteral("Name"), name);
    setFlags(r, o.includeNavArea, o.includeFooterArea, o.includeNavLink, o.includeScrollToTop,
             o.fixedViewPort, o.allowZoom);
    // Data holds the source's page id, not its markup. If that id is no longer in the project when
    // the request is processed, an empty page is made.
    r.insert(QStringLiteral("Data"), source.pageId());
    r.insert(QStringLiteral("framework"), framework);
    copySettings(r, source);
    r.insert(QStringLiteral("isCode"), int(source.type() == QLatin1String("code")));
    r.insert(QStringLiteral("pageSuffix"), source.pageSuffix());
    return r;
}

// Every switch is read from the source page, so the true defaults of SheetOptions never show
// through; sheetDuplicateRequest uses the options it is given instead.
NewPageRequest duplicatePageRequest(const pageObj &source, const QString &newName, const QString &pageID,
                                    const QString &frameworkVersion)
{
    SheetOptions own;
    own.includeNavArea = requestFlag(source.showNav());
    own.includeFooterArea = requestFlag(source.showFooter());
    own.includeNavLink = requestFlag(source.navLink());
    own.includeScrollToTop = requestFlag(source.scrollToTop());
    own.fixedViewPort = requestFlag(source.viewPortFixed());
    own.allowZoom = requestFlag(source.allowZoom());
    return copyOfPage(source, newName, pageID, frameworkVersion, own);
}

// Type "1" leads to createFromTemplate while Data stays "empty", so no template resources are
// merged. That path fills no pending settings, which makes pageAdded put a new page at the end of
// the list.
NewPageRequest builtInPageRequest(const QString &name, bool codePage, const QString &pageSuffix,
                                  const QString &pageID, const SheetOptions &o, const QString &path)
{
    NewPageRequest r = emptyPageRequest();
    r.insert(QStringLiteral("Type"), QStringLiteral("1"));
    r.insert(QStringLiteral("pageID"), pageID);
    r.insert(QStringLiteral("Path"), path);
    r.insert(QStringLiteral("Name"), name);
    setFlags(r, o.includeNavArea, o.includeFooterArea, o.includeNavLink, o.includeScrollToTop,
             o.fixedViewPort, o.allowZoom);
    r.insert(QStringLiteral("framework"), QStringLiteral("bootstrap4"));
    r.insert(QStringLiteral("isCode"), int(codePage));
    r.insert(QStringLiteral("pageSuffix"), pageSuffix);
    return r;
}

NewPageRequest sheetDuplicateRequest(const pageObj &source, const QString &name, const QString &pageID,
                                     const SheetOptions &o)
{
    return copyOfPage(source, name, pageID, QStringLiteral("bootstrap4"), o);
}

// The checks run in the order name, texts, flags, suffix, and the first failure returns nullopt
// with its text in *error. An empty, reserved or already used name is not refused here;
// addNewPageWithMCP tests for these on the result.
std::optional<BridgePageInput> bridgePageRequest(const QJsonObject &body, const QString &pageID,
                                                 const QString &frameworkVersion,
                                                 const QString &codePageStarter, bool codeAsIs,
                                                 QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const QJsonValue nameValue = body.value(QStringLiteral("name"));
    if (!nameValue.isString())
        return fail(newPageText("A page name (text) is required."));
    BridgePageInput input;
    input.name = checkPageName(nameValue.toString());

    QString keywords, description, bodyClasses, customURL, pageType, suffix, pageCode;
    if (!bridgeText(body, QStringLiteral("keywords"), &keywords) ||
        !bridgeText(body, QStringLiteral("pageDescription"), &description) ||
        !bridgeText(body, QStringLiteral("bodyClasses"), &bodyClasses) ||
        !bridgeText(body, QStringLiteral("customURL"), &customURL) ||
        !bridgeText(body, QStringLiteral("pageType"), &pageType) ||
        !bridgeText(body, QStringLiteral("pageSuffix"), &suffix) ||
        !bridgeText(body, QStringLiteral("pageCode"), &pageCode))
        return fail(newPageText("Page fields must be texts."));
    const std::optional<bool> showNav = bridgeFlag(body, QStringLiteral("showNav"));
    const std::optional<bool> showFooter = bridgeFlag(body, QStringLiteral("showFooter"));
    if (!showNav || !showFooter)
        return fail(newPageText("showNav and showFooter must be 0, 1, true or false."));
    // The default must be filled in before the check, because an empty result of allowedPageSuffix
    // stands for a refused suffix.
    if (suffix.isEmpty())
        suffix = QStringLiteral("html");
    const QString allowed = allowedPageSuffix(suffix);
    if (allowed.isEmpty())
        return fail(newPageText("The page suffix must be html, htm or php."));
    // Any pageType other than exactly "code" gives a standard page, and a pageCode sent with it is
    // ignored.
    const bool isCode = pageType == QLatin1String("code");

    NewPageRequest r = emptyPageRequest();
    r.insert(QStringLiteral("pageID"), pageID);
    r.insert(QStringLiteral("Name"), input.name);
    setFlags(r, *showNav, *showFooter, false, true, true, true);
    r.insert(QStringLiteral("framework"), frameworkVersion);
    r.insert(QStringLiteral("keywords"), keywords);
    r.insert(QStringLiteral("pageDescription"), checkPageDescription(description));
    r.insert(QStringLiteral("bodyClasses"), bodyClasses);
    r.insert(QStringLiteral("customURL"), checkCustomURL(customURL));
    if (isCode)
        r.insert(QStringLiteral("pageCode"),
                 codeAsIs ? pageCode : codePageFromMarkup(codePageStarter, pageCode));
    r.insert(QStringLiteral("isCode"), int(isCode));
    r.insert(QStringLiteral("pageSuffix"), allowed);
    input.request = r;
    return input;
}

// The folder and "assets/" are joined without a separator, so templateFolder has to end in a
// slash: "T/" gives "T/assets/".
QString activateTemplateAssetPath(const QString &text, const QString &templateFolder)
{
    QString out = text;
    return out.replace(QStringLiteral("<templateAssetPath>"),
                       replaceNoneASCIIChars(templateFolder) + QStringLiteral("assets/"));
}

// Returns the unchanged starter whenever there is nothing to place: empty markup, a failed parse,
// no body or an empty one. Content outside the body is dropped.
QString codePageFromMarkup(const QString &starter, const QString &markup)
{
    if (markup.isEmpty())
        return starter;
    const auto document = html::parseDocument(markup);
    if (!document)
        return starter;
    const html::Element *body = html::querySelector(*document, QStringLiteral("body"));
    const QString inner = body ? html::innerHTML(*body) : QString();
    if (inner.isEmpty())
        return starter;
    // The placeholder is written back after the markup, so it can still be filled later: starter
    // "A{zunds-base-js}B" with body "x" gives "Ax", a line break, then "{zunds-base-js}B".
    QString out = starter;
    const QString placeholder = QStringLiteral("{zunds-base-js}");
    return out.replace(placeholder, inner + QLatin1Char('\n') + placeholder);
}

} // namespace zunds
