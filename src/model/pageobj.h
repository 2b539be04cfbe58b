#pragma once

#include "model/modelrecord.h"

#include <QByteArray>
#include <QVariantList>

namespace zunds {

class pageObj;
class pageObject;
using pageObjPtr = std::shared_ptr<pageObj>;
using pageObjectPtr = std::shared_ptr<pageObject>;

// One page of a project. Forty fields, all optional ("nil" until set). Every
// field is text except `pageAttachments` (QVariantList of QVariantMap with
// "Name" = file name and "Path" = full path) and `thumbData` (QByteArray: image
// file data, TIFF for a new page, JPEG for a migrated one). Flag fields hold
// "1" / "0".
//
// Fields, in declaration order, with the value create() gives them:
//   pageId "1", name "Home", type "standard" ("code" for a code page),
//   title "Home", keywords "", pageDescription "", pageAttachments [],
//   pageCode "", docStartExtraCode "", headerExtraCode "", footerExtraCode "",
//   docEndExtraCode "", thumbData (the empty-page template image),
//   thumbSize "500", showNav "1", showFooter "1", viewPortFixed "1",
//   allowZoom "1", navLink "1", scrollToTop "1", pageSuffix "html",
//   pageLang "Default", excludePage "0", creditZunds "0", socialCardTitle "",
//   socialCardDesc "", socialCardImgPath "", facebookCardImgPath "",
//   socialCardTypeTwitter "summary", socialCardTypeFacebook "website",
//   twitterCard "1", openGraphCard "1", enableRobotMeta "1",
//   robotIndexPage "1", robotFollowLinks "1", conicalTag "1", bodyClasses "",
//   customURL "", loadInteractionID "", scrollInteractionID "".
// The keyed archive writes them under their own names, in that order except
// that the social-card group goes socialCardTitle, socialCardDesc,
// socialCardTypeTwitter, socialCardTypeFacebook, socialCardImgPath,
// facebookCardImgPath (see keys()).
class pageObj : public ModelRecord
{
public:
    enum Field
    {
        PageId,
        Name,
        Type,
        Title,
        Keywords,
        PageDescription,
        PageAttachments,
        PageCode,
        DocStartExtraCode,
        HeaderExtraCode,
        FooterExtraCode,
        DocEndExtraCode,
        ThumbData,
        ThumbSize,
        ShowNav,
        ShowFooter,
        ViewPortFixed,
        AllowZoom,
        NavLink,
        ScrollToTop,
        PageSuffix,
        PageLang,
        ExcludePage,
        CreditZunds,
        SocialCardTitle,
        SocialCardDesc,
        SocialCardImgPath,
        FacebookCardImgPath,
        SocialCardTypeTwitter,
        SocialCardTypeFacebook,
        TwitterCard,
        OpenGraphCard,
        EnableRobotMeta,
        RobotIndexPage,
        RobotFollowLinks,
        ConicalTag,
        BodyClasses,
        CustomURL,
        LoadInteractionID,
        ScrollInteractionID,
        FieldCount
    };

    // A new page with the defaults listed above.
    static pageObjPtr create();
    // A page with every field nil: where archive decoding starts.
    static pageObjPtr createEmpty();
    static const RecordSchema &recordSchema();
    // The coding keys in archive order.
    static const QStringList &keys() { return recordSchema().codingKeys; }

    // A new page through create() whose every field is set to the receiver's
    // value; nil fields stay nil. The attachments are a separate list.
    pageObjPtr copy() const;

    // The legacy record's fields mapped onto a new page; its thumbnail image
    // becomes JPEG data (quality 70), `docEndExtraCode` becomes "" and every
    // other field keeps its create() default.
    static pageObjPtr fromLegacyPage(const pageObject &legacy);

    static QVariantMap getDictionary(const ModelRecord &object, const QStringList &keys)
    {
        return zunds::getDictionary(object, keys);
    }

    ZUNDS_RECORD_TEXT(pageId, setPageId, PageId)
    ZUNDS_RECORD_TEXT(name, setName, Name)
    ZUNDS_RECORD_TEXT(type, setType, Type)
    ZUNDS_RECORD_TEXT(title, setTitle, Title)
    ZUNDS_RECORD_TEXT(keywords, setKeywords, Keywords)
    ZUNDS_RECORD_TEXT(pageDescription, setPageDescription, PageDescription)
    QVariantList pageAttachments() const { return slot(PageAttachments).toList(); }
    void setPageAttachments(const QVariantList &v) { setSlot(PageAttachments, v); }
    ZUNDS_RECORD_TEXT(pageCode, setPageCode, PageCode)
    ZUNDS_RECORD_TEXT(docStartExtraCode, setDocStartExtraCode, DocStartExtraCode)
    ZUNDS_RECORD_TEXT(headerExtraCode, setHeaderExtraCode, HeaderExtraCode)
    ZUNDS_RECORD_TEXT(footerExtraCode, setFooterExtraCode, FooterExtraCode)
    ZUNDS_RECORD_TEXT(docEndExtraCode, setDocEndExtraCode, DocEndExtraCode)
    QByteArray thumbData() const { return slot(ThumbData).toByteArray(); }
    void setThumbData(const QByteArray &v) { setSlot(ThumbData, v); }
    ZUNDS_RECORD_TEXT(thumbSize, setThumbSize, ThumbSize)
    ZUNDS_RECORD_TEXT(showNav, setShowNav, ShowNav)
    ZUNDS_RECORD_TEXT(showFooter, setShowFooter, ShowFooter)
    ZUNDS_RECORD_TEXT(viewPortFixed, setViewPortFixed, ViewPortFixed)
    ZUNDS_RECORD_TEXT(allowZoom, setAllowZoom, AllowZoom)
    ZUNDS_RECORD_TEXT(navLink, setNavLink, NavLink)
    ZUNDS_RECORD_TEXT(scrollToTop, setScrollToTop, ScrollToTop)
    ZUNDS_RECORD_TEXT(pageSuffix, setPageSuffix, PageSuffix)
    ZUNDS_RECORD_TEXT(pageLang, setPageLang, PageLang)
    ZUNDS_RECORD_TEXT(excludePage, setExcludePage, ExcludePage)
    ZUNDS_RECORD_TEXT(creditZunds, setCreditZunds, CreditZunds)
    ZUNDS_RECORD_TEXT(socialCardTitle, setSocialCardTitle, SocialCardTitle)
    ZUNDS_RECORD_TEXT(socialCardDesc, setSocialCardDesc, SocialCardDesc)
    ZUNDS_RECORD_TEXT(socialCardImgPath, setSocialCardImgPath, SocialCardImgPath)
    ZUNDS_RECORD_TEXT(facebookCardImgPath, setFacebookCardImgPath, FacebookCardImgPath)
    ZUNDS_RECORD_TEXT(socialCardTypeTwitter, setSocialCardTypeTwitter, SocialCardTypeTwitter)
    ZUNDS_RECORD_TEXT(socialCardTypeFacebook, setSocialCardTypeFacebook, SocialCardTypeFacebook)
    ZUNDS_RECORD_TEXT(twitterCard, setTwitterCard, TwitterCard)
    ZUNDS_RECORD_TEXT(openGraphCard, setOpenGraphCard, OpenGraphCard)
    ZUNDS_RECORD_TEXT(enableRobotMeta, setEnableRobotMeta, EnableRobotMeta)
    ZUNDS_RECORD_TEXT(robotIndexPage, setRobotIndexPage, RobotIndexPage)
    ZUNDS_RECORD_TEXT(robotFollowLinks, setRobotFollowLinks, RobotFollowLinks)
    ZUNDS_RECORD_TEXT(conicalTag, setConicalTag, ConicalTag)
    ZUNDS_RECORD_TEXT(bodyClasses, setBodyClasses, BodyClasses)
    ZUNDS_RECORD_TEXT(customURL, setCustomURL, CustomURL)
    ZUNDS_RECORD_TEXT(loadInteractionID, setLoadInteractionID, LoadInteractionID)
    ZUNDS_RECORD_TEXT(scrollInteractionID, setScrollInteractionID, ScrollInteractionID)

private:
    pageObj();
};

// The page record of old project files, only ever decoded and then turned into
// a pageObj (pageObj::fromLegacyPage). Twenty fields, which are also its coding
// keys in this order: pageId, name, title, keywords, pageDescription,
// pageAttachments (QVariantList), docStartExtraCode, headerExtraCode,
// footerExtraCode, thumb (an image: QImage, or image file data as QByteArray),
// thumbSize, showNav, showFooter, viewPortFixed, allowZoom, navLink,
// scrollToTop, pageSuffix, pageLang, excludePage. The rest are text.
class pageObject : public ModelRecord
{
public:
    enum Field
    {
        PageId,
        Name,
        Title,
        Keywords,
        PageDescription,
        PageAttachments,
        DocStartExtraCode,
        HeaderExtraCode,
        FooterExtraCode,
        Thumb,
        ThumbSize,
        ShowNav,
        ShowFooter,
        ViewPortFixed,
        AllowZoom,
        NavLink,
        ScrollToTop,
        PageSuffix,
        PageLang,
        ExcludePage,
        FieldCount
    };

    static pageObjectPtr createEmpty();
    static const RecordSchema &recordSchema();
    static const QStringList &keys() { return recordSchema().codingKeys; }

    ZUNDS_RECORD_TEXT(pageId, setPageId, PageId)
    ZUNDS_RECORD_TEXT(name, setName, Name)
    ZUNDS_RECORD_TEXT(title, setTitle, Title)
    ZUNDS_RECORD_TEXT(keywords, setKeywords, Keywords)
    ZUNDS_RECORD_TEXT(pageDescription, setPageDescription, PageDescription)
    QVariantList pageAttachments() const { return slot(PageAttachments).toList(); }
    void setPageAttachments(const QVariantList &v) { setSlot(PageAttachments, v); }
    ZUNDS_RECORD_TEXT(docStartExtraCode, setDocStartExtraCode, DocStartExtraCode)
    ZUNDS_RECORD_TEXT(headerExtraCode, setHeaderExtraCode, HeaderExtraCode)
    ZUNDS_RECORD_TEXT(footerExtraCode, setFooterExtraCode, FooterExtraCode)
    ZUNDS_RECORD_VALUE(thumb, setThumb, Thumb)
    ZUNDS_RECORD_TEXT(thumbSize, setThumbSize, ThumbSize)
    ZUNDS_RECORD_TEXT(showNav, setShowNav, ShowNav)
    ZUNDS_RECORD_TEXT(showFooter, setShowFooter, ShowFooter)
    ZUNDS_RECORD_TEXT(viewPortFixed, setViewPortFixed, ViewPortFixed)
    ZUNDS_RECORD_TEXT(allowZoom, setAllowZoom, AllowZoom)
    ZUNDS_RECORD_TEXT(navLink, setNavLink, NavLink)
    ZUNDS_RECORD_TEXT(scrollToTop, setScrollToTop, ScrollToTop)
    ZUNDS_RECORD_TEXT(pageSuffix, setPageSuffix, PageSuffix)
    ZUNDS_RECORD_TEXT(pageLang, setPageLang, PageLang)
    ZUNDS_RECORD_TEXT(excludePage, setExcludePage, ExcludePage)

private:
    pageObject();
};

} // namespace zunds
