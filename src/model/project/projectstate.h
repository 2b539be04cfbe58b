/*
 * Defines the in-memory form of an open project, generated from one list of keys.
 * ZUNDS_PROJECT_KEYS pairs each key with a ProjectValueType, Storage turns that type into a C++
 * type, and ProjectState expands the list into its members. The constructor's array set-up,
 * keys(), typeOf and sameProjectContainers expand the same list, so a key added there reaches them
 * all, and a member's name is also the key's name. The members are public and unchecked: code that
 * fills them has to put in the right kind of value itself.
 */
#pragma once

#include "model/archive/archivevalue.h"
#include "model/pageobj.h"
#include "model/swatchobject.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// The type a project-file key holds.
enum class ProjectValueType
{
    // Some keys that look like numbers or flags are of this type: zoomLevel starts as the text
    // "100" and mobAutoLayout as the text "false". Code that reads them has to convert, and code
    // that changes them has to write text in the same form, or an equal setting will compare as
    // different.
    String,
    // Stored as a bool, which has no third state: a flag missing from a file cannot be told from a
    // false one by looking at the member. Flags the constructor does not name start as false, such
    // as embedAssetsByDefault; those meant to start on, such as useSiteMap, are set to true there.
    Boolean, // an archived number holding YES or NO
    // webpExportQuality is the one key of this type; it starts at 70.
    Integer,
    // The constructor's initArray acts on this enumerator alone and gives each such member an
    // empty NSMutableArray value. The next two kinds are archive values as well but are passed
    // over by it, so they depend on an assignment of their own in the constructor.
    Array,            // archive::Value of kind Array
    // Two keys have this type, globalSocialCardData and exportSettings, and the constructor fills
    // each from its static default function. Another dictionary key would stay a
    // default-constructed Value, not an empty dictionary, until it was given such a line too.
    Dictionary,       // archive::Value of kind Dictionary
    // Held by noteDataNew alone; noteData beside it in the key list is a plain String. The
    // constructor builds the starting object with archive::makeAttributedString, so the member has
    // the right kind before any file is read.
    AttributedString, // archive::Value: an opaque attributed-string object
    // Held by pageData alone. It needs no line in the constructor, because a value-initialised
    // QList is already the empty list that a state starts with.
    PageArray,        // QList<pageObjPtr>
    SwatchArray,      // QList<swatchObjectPtr>
};

// The 105 keys of a project file, in the order the writer puts them, with
// their types. X(type, name) for each.
#define ZUNDS_PROJECT_KEYS(X)                                                                                \
    X(String, fileVersion)                                                                                   \
    X(String, projectID)                                                                                     \
    X(String, fileStructureType)                                                                             \
    X(String, frameworkVersion)                                                                              \
    X(String, layoutType)                                                                                    \
    X(String, lastOSSave)                                                                                    \
    X(String, zundData)                                                                                      \
    X(Array, likedFonts)                                                                                     \
    X(PageArray, pageData)                                                                                   \
    X(Array, pageGroups)                                                                                     \
    X(Array, pageOrder)                                                                                      \
    X(String, currentActivePage)                                                                             \
    X(String, homePageID)                                                                                    \
    X(Dictionary, globalSocialCardData)                                                                      \
    X(String, swatchClassData)                                                                               \
    X(SwatchArray, swatchThumb)                                                                              \
    X(Array, swatchColorSetArray)                                                                            \
    X(Array, customClassNameArray)                                                                           \
    X(Array, classDescriptionArray)                                                                          \
    X(Array, lockedClassArray)                                                                               \
    X(String, customClassData)                                                                               \
    X(String, customClassDataTablet)                                                                         \
    X(String, customClassDataMobile)                                                                         \
    X(String, customClassDataMobileSmall)                                                                    \
    X(String, customBackgroundStylesLive)                                                                    \
    X(String, customBackgroundStyles)                                                                        \
    X(Array, customInteractionArray)                                                                         \
    X(String, projectAssets)                                                                                 \
    X(Array, projectAssetArray)                                                                              \
    X(Array, projectEmbeddedAssetArray)                                                                      \
    X(Array, assetGroupArray)                                                                                \
    X(String, activeAssetGroup)                                                                              \
    X(Boolean, embedAssetsByDefault)                                                                         \
    X(Boolean, orderAlphabetcially)                                                                          \
    X(Array, projectAttachmentArray)                                                                         \
    X(Array, projectMediaAttachmentArray)                                                                    \
    X(Array, usedCustomFeskIDs)                                                                              \
    X(Array, customFeskTemplateDataArray)                                                                    \
    X(String, preloader)                                                                                     \
    X(Boolean, usePreLoader)                                                                                 \
    X(Dictionary, exportSettings)                                                                            \
    X(String, projectLang)                                                                                   \
    X(String, defaultPageExt)                                                                                \
    X(String, siteWebAddress)                                                                                \
    X(String, siteName)                                                                                      \
    X(String, siteAuthor)                                                                                    \
    X(String, siteVersion)                                                                                   \
    X(String, siteDesc)                                                                                      \
    X(String, siteTags)                                                                                      \
    X(String, twitterUserName)                                                                               \
    X(String, facebookUserName)                                                                              \
    X(String, facebookAdminUserName)                                                                         \
    X(String, facebookAppID)                                                                                 \
    X(String, disqusShortname)                                                                               \
    X(String, stripeUserID)                                                                                  \
    X(String, paddleUserID)                                                                                  \
    X(String, ecwidStoreID)                                                                                  \
    X(String, snipcartApiKey)                                                                                \
    X(String, typeKitProjectID)                                                                              \
    X(String, projectCMS)                                                                                    \
    X(String, googleTrackingCode)                                                                            \
    X(String, favicon)                                                                                       \
    X(String, projectLogo)                                                                                   \
    X(String, globalButtonStyle)                                                                             \
    X(Boolean, useSiteMap)                                                                                   \
    X(Boolean, htaccessUseProductionName)                                                                    \
    X(Boolean, accessibilityEnhancements)                                                                    \
    X(String, activeLinkClass)                                                                               \
    X(String, bodyTagClasses)                                                                                \
    X(String, googleRecaptureSiteKey)                                                                        \
    X(String, googleRecaptureSecretKey)                                                                      \
    X(Array, menuData)                                                                                       \
    X(String, noteData)                                                                                      \
    X(AttributedString, noteDataNew)                                                                         \
    X(String, mobAutoLayout)                                                                                 \
    X(String, zoomLevel)                                                                                     \
    X(Array, codeSnippetData)                                                                                \
    X(Boolean, useGoogleFonts)                                                                               \
    X(String, projectThemeID)                                                                                \
    X(String, bgColor)                                                                                       \
    X(Boolean, protectAllImages)                                                                             \
    X(Boolean, automateImgDimensions)                                                                        \
    X(Boolean, disableAnimOnMobile)                                                                          \
    X(String, defaultExportPath)                                                                             \
    X(Boolean, canvasDarkSiteMode)                                                                           \
    X(Integer, webpExportQuality)                                                                            \
    X(Array, projectProgressData)                                                                            \
    X(String, publishFavourite)                                                                              \
    X(String, docStartExtraCodeGlobal)                                                                       \
    X(String, headerExtraCodeGlobal)                                                                         \
    X(String, footerExtraCodeGlobal)                                                                         \
    X(String, docEndExtraCodeGlobal)                                                                         \
    X(String, docAdditionalCSSCode)                                                                          \
    X(String, docAdditionalJSCode)                                                                           \
    X(String, htaccessCode)                                                                                  \
    X(String, wpFunctionsExtraCode)                                                                          \
    X(Boolean, wpIncludeAdminBar)                                                                            \
    X(Boolean, wpPostFeatImg)                                                                                \
    X(Boolean, wpLogoCustomizer)                                                                             \
    X(Boolean, wpColorCustomizer)                                                                            \
    X(String, themeThumbImage)                                                                               \
    X(Boolean, wpPageGenerator)                                                                              \
    X(Array, wpCustomPostDataArray)                                                                          \
    X(Array, wpCustomFieldDataArray)                                                                         \
    X(Array, wpCustomizerDataArray)

namespace projectstate_detail {
// Maps a ProjectValueType to the C++ type of its member at compile time. The general template is
// declared but never defined, so an enumerator without a specialisation stops the build where
// ProjectState expands its members, instead of falling back to some wrong type. A new kind of
// value therefore takes an enumerator and a specialisation here, and a look at initArray and at
// the sameValue overloads, which also choose their work by type.
template <ProjectValueType> struct Storage;
// A text that was never set is a null QString. Qt's == treats null and empty strings as equal, so
// sameProjectContainers reports no difference between a key left alone and one set to no
// characters; code that needs that difference cannot get it from the comparison.
template <> struct Storage<ProjectValueType::String>
{
    using type = QString;
};
template <> struct Storage<ProjectValueType::Boolean>
{
    using type = bool;
};
// qint64 keeps the same width on every platform, so the range of a stored number does not depend
// on the build.
template <> struct Storage<ProjectValueType::Integer>
{
    using type = qint64;
};
// This kind and the two after it share one C++ type, so the compiler cannot tell them apart:
// assigning a dictionary to pageOrder compiles. The kind has to be kept right by the code that
// assigns, and typeOf names the kind that a key expects.
template <> struct Storage<ProjectValueType::Array>
{
    using type = archive::Value;
};
template <> struct Storage<ProjectValueType::Dictionary>
{
    using type = archive::Value;
};
template <> struct Storage<ProjectValueType::AttributedString>
{
    using type = archive::Value;
};
// The list holds pointers, so copying a ProjectState copies the pointers and leaves both states
// leading to the same page records. An entry may also be null: sameRecords allows for that, and
// other code walking the list should test an entry before using it.
template <> struct Storage<ProjectValueType::PageArray>
{
    using type = QList<pageObjPtr>;
};
// Same storage pattern as the pages, with its own record type. Each of the two list types has a
// matching sameValue overload in the source file; a third record list would need one as well,
// since without it the generic template would accept the list and compare its pointers.
template <> struct Storage<ProjectValueType::SwatchArray>
{
    using type = QList<swatchObjectPtr>;
};
} // namespace projectstate_detail

// The open project: one container per project-file key, named as the key.
// Arrays and dictionaries are archive values (dictionaries keep their key
// order; numbers keep their type); pages and swatches are shared records.
// A default-constructed state holds the values a new project starts from as
// far as the file format knows them; the full reset of a new project lives
// with the document.
struct ProjectState
{
// Turns X(Boolean, useSiteMap) into a member equal to `bool useSiteMap{};`. The braces matter:
// without them the bool and qint64 members would start with indeterminate values, and the
// constructor assigns only some of them. The name is used both as a C++ identifier here and as
// text in keys() and typeOf, so it has to be a legal identifier spelt exactly as the key in the
// file; renaming a member renames its key as well.
#define ZUNDS_PROJECT_MEMBER(kind, name) projectstate_detail::Storage<ProjectValueType::kind>::type name{};
    // Members are declared in list order, which is also the order keys() returns, so moving an
    // entry in the list changes the writing order and not just the layout. A new entry gets its
    // member, its place in keys(), its type and its comparison from the list; only a starting
    // value other than empty, false or zero needs a line in the constructor.
    ZUNDS_PROJECT_KEYS(ZUNDS_PROJECT_MEMBER)
#undef ZUNDS_PROJECT_MEMBER

    ProjectState();

    // The 105 keys in writing order, and the type of each.
    static const QStringList &keys();
    // Looks the name up in a hash built from the key list on the first call. A name that is not in
    // the list is answered with String rather than an error: "pageData" gives PageArray and
    // "webpExportQuality" gives Integer, but "noSuchKey" gives String just as "siteName" does.
    // Where that difference matters, ask keys() first whether the name is known.
    static ProjectValueType typeOf(const QString &key);

    // The export flags a project starts with.
    static archive::Value defaultExportSettings();
    // The site-wide social card a project starts with.
    static archive::Value defaultGlobalSocialCardData();
};

// Whether two states hold the same containers: same texts, flags and
// numbers, equal archive values, and pages and swatches whose fields are equal.
// `ignoring` names keys left out of the comparison.
bool sameProjectContainers(const ProjectState &a, const ProjectState &b, const QStringList &ignoring = {},
                           QString *firstDifference = nullptr);

} // namespace zunds
