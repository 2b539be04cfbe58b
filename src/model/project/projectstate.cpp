/*
 * Gives a new ProjectState its starting values, describes its keys, and compares two states
 * container by container. Apart from the two default dictionaries, the work is generated: each
 * function defines a small macro, expands ZUNDS_PROJECT_KEYS with it and undefines it again, so
 * the constructor, keys(), typeOf and sameProjectContainers follow the same list in the same
 * order. Overload choice on the member's C++ type decides how each pair is compared.
 */
#include "model/project/projectstate.h"

#include "model/archive/keyedarchive.h"

#include <QHash>

namespace zunds {

using archive::Value;

namespace {
// Array containers start as empty arrays rather than null values.
template <ProjectValueType T, typename M> void initArray(M &member)
{
    // Must be if constexpr: the macro calls this for every key, and assigning an archive value to
    // a bool or a QString member would not compile. For those types the branch is dropped and the
    // call does nothing.
    if constexpr (T == ProjectValueType::Array)
        member = Value::array(QStringLiteral("NSMutableArray"));
}
} // namespace

// Runs after the members' own {} initialisers, so whatever is not assigned here stays empty, false
// or zero; siteName and protectAllImages are examples.
ProjectState::ProjectState()
{
#define ZUNDS_INIT_ARRAY(type, name) initArray<ProjectValueType::type>(name);
    ZUNDS_PROJECT_KEYS(ZUNDS_INIT_ARRAY)
#undef ZUNDS_INIT_ARRAY

    fileStructureType = QStringLiteral("standard");
    frameworkVersion = QStringLiteral("bootstrap5");
    layoutType = QStringLiteral("normal");
    currentActivePage = QStringLiteral("1");
    homePageID = QStringLiteral("1");
    globalSocialCardData = defaultGlobalSocialCardData();
    activeAssetGroup = QStringLiteral("all");
    usePreLoader = true;
    exportSettings = defaultExportSettings();
    projectLang = QStringLiteral("Default");
    defaultPageExt = QStringLiteral("html");
    siteVersion = QStringLiteral("1.0");
    siteDesc = QStringLiteral("A shiny new Zunds website.");
    projectCMS = QStringLiteral("static");
    googleTrackingCode = QStringLiteral(" ");
    useSiteMap = true;
    noteDataNew = archive::makeAttributedString(QString());
    // This key is of type String, so the flag is the text "false"; a test for truth has to compare
    // text.
    mobAutoLayout = QStringLiteral("false");
    zoomLevel = QStringLiteral("100");
    useGoogleFonts = true;
    projectThemeID = QStringLiteral("none");
    bgColor = QStringLiteral("#FFFFFF");
    automateImgDimensions = true;
    webpExportQuality = 70;
    wpIncludeAdminBar = wpPostFeatImg = wpLogoCustomizer = wpColorCustomizer = wpPageGenerator = true;
}

const QStringList &ProjectState::keys()
{
#define ZUNDS_KEY_NAME(type, name) QStringLiteral(#name),
    // Built on the first call and shared afterwards. X(String, fileVersion) becomes the literal
    // "fileVersion" followed by a comma, and the comma after the last entry is allowed in a braced
    // list.
    static const QStringList list = {ZUNDS_PROJECT_KEYS(ZUNDS_KEY_NAME)};
#undef ZUNDS_KEY_NAME
    return list;
}

ProjectValueType ProjectState::typeOf(const QString &key)
{
#define ZUNDS_KEY_TYPE(type, name) {QStringLiteral(#name), ProjectValueType::type},
    static const QHash<QString, ProjectValueType> types = {ZUNDS_PROJECT_KEYS(ZUNDS_KEY_TYPE)};
#undef ZUNDS_KEY_TYPE
    return types.value(key, ProjectValueType::String);
}

Value ProjectState::defaultExportSettings()
{
    Value d = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    d.appendEntry(QStringLiteral("cacheBust"), Value::boolean(true));
    d.appendEntry(QStringLiteral("combineJS"), Value::boolean(false));
    d.appendEntry(QStringLiteral("combineCSS"), Value::boolean(false));
    d.appendEntry(QStringLiteral("includeJquery"), Value::boolean(false));
    d.appendEntry(QStringLiteral("generateWebP"), Value::boolean(true));
    return d;
}

Value ProjectState::defaultGlobalSocialCardData()
{
    Value d = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    for (const char *key : {"facebookCardImgPath", "socialCardDesc", "socialCardImgPath", "socialCardTitle"})
        d.appendEntry(QLatin1String(key), Value::string(QString(QLatin1String(""))));
    d.appendEntry(QStringLiteral("socialCardTypeFacebook"), Value::string(QStringLiteral("website")));
    d.appendEntry(QStringLiteral("socialCardTypeTwitter"), Value::string(QStringLiteral("summary")));
    return d;
}

namespace {

template <typename Ptr> bool sameRecords(const QList<Ptr> &a, const QList<Ptr> &b, QString *why)
{
    // Lists of 2 and 3 records give "2 records against 3". Past this test one index serves both
    // lists, so the same records in another order count as different.
    if (a.size() != b.size()) {
        *why = QStringLiteral("%1 records against %2").arg(a.size()).arg(b.size());
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a[i] || !b[i]) {
            // At least one side is null here, so unequal pointers mean that just one is missing;
            // two nulls match and are skipped before the field loop dereferences them.
            if (a[i] != b[i]) {
                *why = QStringLiteral("record %1 missing").arg(i);
                return false;
            }
            continue;
        }
        for (const QString &field : a[i]->fieldNames()) {
            if (a[i]->value(field) != b[i]->value(field)) {
                *why = QStringLiteral("record %1 field %2").arg(i).arg(field);
                return false;
            }
        }
    }
    return true;
}

template <typename T> bool sameValue(const T &a, const T &b, QString *)
{
    return a == b;
}
// Being an exact match and no template, this overload is preferred to the generic one, whose == on
// the lists would compare the pointers in them instead of the records' fields.
bool sameValue(const QList<pageObjPtr> &a, const QList<pageObjPtr> &b, QString *why)
{
    return sameRecords(a, b, why);
}
bool sameValue(const QList<swatchObjectPtr> &a, const QList<swatchObjectPtr> &b, QString *why)
{
    return sameRecords(a, b, why);
}

} // namespace

bool sameProjectContainers(const ProjectState &a, const ProjectState &b, const QStringList &ignoring,
                           QString *firstDifference)
{
    QString why;
// The first difference returns at once, so `why` can hold text only from the key at hand. Record
// lists fill it, giving for example "pageData: 2 records against 3"; other containers leave it
// empty and report the key name alone, such as "siteName".
#define ZUNDS_COMPARE(type, name)                                                                            \
    if (!ignoring.contains(QStringLiteral(#name)) && !sameValue(a.name, b.name, &why)) {                     \
        if (firstDifference)                                                                                 \
            *firstDifference = why.isEmpty() ? QStringLiteral(#name) : QStringLiteral(#name ": ") + why;     \
        return false;                                                                                        \
    }
    ZUNDS_PROJECT_KEYS(ZUNDS_COMPARE)
#undef ZUNDS_COMPARE
    return true;
}

} // namespace zunds
