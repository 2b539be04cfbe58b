/*
 * Defines two page records, pageObj and the older pageObject, and the conversion from the older
 * one. Each class has one static schema that names its fields and their kinds; createEmpty()
 * leaves every field nil, while pageObj::create() fills in the defaults of a new page. copy() and
 * fromLegacyPage() both start from create() and write over it, so fields the older record does not
 * have keep their defaults. Enum constants serve as slot numbers, so the enum, a schema's first
 * name list and its kinds have to agree in order.
 */
#include "model/pageobj.h"

#include "model/recordimages.h"

namespace zunds {

namespace {

using K = RecordFieldKind;

QList<RecordFieldKind> pageKinds()
{
    // Starts with every field as text, flags and sizes included, then marks the exceptions. A
    // field added to the enum is text until it is given another kind here.
    QList<RecordFieldKind> kinds(pageObj::FieldCount, K::Text);
    kinds[pageObj::PageAttachments] = K::Array;
    kinds[pageObj::ThumbData] = K::Data;
    return kinds;
}

QList<RecordFieldKind> legacyPageKinds()
{
    QList<RecordFieldKind> kinds(pageObject::FieldCount, K::Text);
    kinds[pageObject::PageAttachments] = K::Array;
    kinds[pageObject::Thumb] = K::Image;
    return kinds;
}

} // namespace

const RecordSchema &pageObj::recordSchema()
{
    // Static because each record keeps a pointer to its schema, which therefore has to outlive the
    // record. The second list is the archive order and differs from the first in one place: the
    // two socialCardType names come before the two image paths. A new field belongs in both lists,
    // at its enum position in the first.
    static const RecordSchema schema(QStringLiteral("pageObj"),
                                     {"pageId",
                                      "name",
                                      "type",
                                      "title",
                                      "keywords",
                                      "pageDescription",
                                      "pageAttachments",
                                      "pageCode",
                                      "docStartExtraCode",
                                      "headerExtraCode",
                                      "footerExtraCode",
                                      "docEndExtraCode",
                                      "thumbData",
                                      "thumbSize",
                                      "showNav",
                                      "showFooter",
                                      "viewPortFixed",
                                      "allowZoom",
                                      "navLink",
                                      "scrollToTop",
                                      "pageSuffix",
                                      "pageLang",
                                      "excludePage",
                                      "creditZunds",
                                      "socialCardTitle",
                                      "socialCardDesc",
                                      "socialCardImgPath",
                                      "facebookCardImgPath",
                                      "socialCardTypeTwitter",
                                      "socialCardTypeFacebook",
                                      "twitterCard",
                                      "openGraphCard",
                                      "enableRobotMeta",
                                      "robotIndexPage",
                                      "robotFollowLinks",
                                      "conicalTag",
                                      "bodyClasses",
                                      "customURL",
                                      "loadInteractionID",
                                      "scrollInteractionID"},
                                     pageKinds(),
                                     {"pageId",
                                      "name",
                                      "type",
                                      "title",
                                      "keywords",
                                      "pageDescription",
                                      "pageAttachments",
                                      "pageCode",
                                      "docStartExtraCode",
                                      "headerExtraCode",
                                      "footerExtraCode",
                                      "docEndExtraCode",
                                      "thumbData",
                                      "thumbSize",
                                      "showNav",
                                      "showFooter",
                                      "viewPortFixed",
                                      "allowZoom",
                                      "navLink",
                                      "scrollToTop",
                                      "pageSuffix",
                                      "pageLang",
                                      "excludePage",
                                      "creditZunds",
                                      "socialCardTitle",
                                      "socialCardDesc",
                                      "socialCardTypeTwitter",
                                      "socialCardTypeFacebook",
                                      "socialCardImgPath",
                                      "facebookCardImgPath",
                                      "twitterCard",
                                      "openGraphCard",
                                      "enableRobotMeta",
                                      "robotIndexPage",
                                      "robotFollowLinks",
                                      "conicalTag",
                                      "bodyClasses",
                                      "customURL",
                                      "loadInteractionID",
                                      "scrollInteractionID"});
    return schema;
}

pageObj::pageObj() : ModelRecord(recordSchema())
{
}

// No defaults are applied, so a field the caller does not set stays nil. This is what lets a
// decoded page keep absent keys apart from stored ones.
pageObjPtr pageObj::createEmpty()
{
    return pageObjPtr(new pageObj());
}

pageObjPtr pageObj::create()
{
    // Every field of the schema is set below; a new field needs a line here too, or it stays nil
    // in new pages.
    pageObjPtr page = createEmpty();
    // Flags are stored as the texts "1" and "0", not as booleans, to match their Text kind. The
    // page id is also "1" on each call, so a caller adding a further page has to set its own.
    const QString on = QStringLiteral("1");
    const QString off = QStringLiteral("0");
    const QString empty = QLatin1String("");
    page->setPageId(on);
    page->setName(QStringLiteral("Home"));
    page->setType(QStringLiteral("standard"));
    page->setTitle(QStringLiteral("Home"));
    page->setKeywords(empty);
    page->setPageDescription(empty);
    page->setPageAttachments(QVariantList());
    page->setPageCode(empty);
    page->setDocStartExtraCode(empty);
    page->setHeaderExtraCode(empty);
    page->setFooterExtraCode(empty);
    page->setDocEndExtraCode(empty);
    page->setThumbData(emptyPageTemplateThumbData());
    page->setThumbSize(QStringLiteral("500"));
    // setSlot() takes the enum constant as the slot number and does not go through setValue().
    for (int flag : {ShowNav, ShowFooter, ViewPortFixed, AllowZoom, NavLink, ScrollToTop})
        page->setSlot(flag, on);
    page->setPageSuffix(QStringLiteral("html"));
    page->setPageLang(QStringLiteral("Default"));
    page->setExcludePage(off);
    page->setCreditZunds(off);
    page->setSocialCardTitle(empty);
    page->setSocialCardDesc(empty);
    page->setSocialCardImgPath(empty);
    page->setFacebookCardImgPath(empty);
    page->setSocialCardTypeTwitter(QStringLiteral("summary"));
    page->setSocialCardTypeFacebook(QStringLiteral("website"));
    for (int flag :
         {TwitterCard, OpenGraphCard, EnableRobotMeta, RobotIndexPage, RobotFollowLinks, ConicalTag})
        page->setSlot(flag, on);
    page->setBodyClasses(empty);
    page->setCustomURL(empty);
    page->setLoadInteractionID(empty);
    page->setScrollInteractionID(empty);
    return page;
}

pageObjPtr pageObj::copy() const
{
    // QVariant holds values (the attachments list and its dictionaries
    // included), so copying the slots gives an independent page.
    pageObjPtr page = create();
    // The page id is copied along with the rest, so both pages share it until the caller changes
    // one.
    page->copySlotsFrom(*this);
    return page;
}

pageObjPtr pageObj::fromLegacyPage(const pageObject &legacy)
{
    // Supplies the fields the old record lacks, for example type "standard" and creditZunds "0".
    pageObjPtr page = create();
    // Every legacy field but the thumbnail has a namesake in the new record.
    for (const QString &key : pageObject::keys()) {
        // A nil legacy field is passed on as nil and replaces the default: without a stored
        // pageLang the new page has none, not "Default". The thumbnail needs a conversion from
        // image to bytes and is handled after the loop.
        if (key != QLatin1String("thumb"))
            page->setValue(key, legacy.value(key));
    }
    const QVariant thumb = legacy.thumb();
    if (thumb.isValid()) {
        const QByteArray jpeg = jpegDataFromImageValue(thumb, 70);
        // An image that yields no JPEG bytes makes the field nil instead of storing an empty byte
        // array.
        page->setSlot(ThumbData, jpeg.isEmpty() ? QVariant() : QVariant(jpeg));
    } else {
        // create() put the template thumbnail here, so it has to be cleared or a legacy page
        // without a thumbnail would carry the template's.
        page->setSlot(ThumbData, QVariant());
    }
    page->setDocEndExtraCode(QLatin1String(""));
    return page;
}

const RecordSchema &pageObject::recordSchema()
{
    // Apart from "thumb", each name here also occurs in pageObj's schema. A name added without a
    // counterpart there would be lost in fromLegacyPage(), because setValue() changes nothing for
    // an unknown field and its result is not checked.
    static const RecordSchema schema(QStringLiteral("pageObject"),
                                     {"pageId",
                                      "name",
                                      "title",
                                      "keywords",
                                      "pageDescription",
                                      "pageAttachments",
                                      "docStartExtraCode",
                                      "headerExtraCode",
                                      "footerExtraCode",
                                      "thumb",
                                      "thumbSize",
                                      "showNav",
                                      "showFooter",
                                      "viewPortFixed",
                                      "allowZoom",
                                      "navLink",
                                      "scrollToTop",
                                      "pageSuffix",
                                      "pageLang",
                                      "excludePage"},
                                     legacyPageKinds());
    return schema;
}

pageObject::pageObject() : ModelRecord(recordSchema())
{
}

pageObjectPtr pageObject::createEmpty()
{
    return pageObjectPtr(new pageObject());
}

} // namespace zunds
