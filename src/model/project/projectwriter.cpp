/*
 * Turns a project's state and the parts answered by the canvas into the keyed archive of a project
 * file. projectArchiveRoot works in layers: it appends the state's members, overwrites some
 * entries with tidied, defaulted or copied values, and at the end gives entries that are still
 * null an empty container. The order matters, because later layers read or replace what earlier
 * ones wrote. writeProjectArchive encodes the result, and canvasPartsFromState builds the canvas
 * parts straight from a state.
 */
#include "model/project/projectwriter.h"

#include "model/archive/keyedarchive.h"
#include "model/archive/recordcoding.h"
#include "model/text/valuechecks.h"

namespace zunds {

using archive::Value;

namespace {

// A null QString is swapped for an empty, non-null one before it is wrapped, so null and empty
// text members are written alike.
Value toValue(const QString &s)
{
    return Value::string(s.isNull() ? QString(QLatin1String("")) : s);
}
Value toValue(bool b)
{
    return Value::boolean(b);
}
Value toValue(qint64 i)
{
    return Value::integer(i);
}
// Lets the member macro in projectArchiveRoot call toValue on members that already are archive
// values.
Value toValue(const Value &v)
{
    return v;
}
// Null pointers are skipped, so the array can be shorter than the list: three records of which one
// is null give two entries.
template <typename Ptr> Value toValue(const QList<Ptr> &records)
{
    Value list = Value::array(QStringLiteral("NSMutableArray"));
    list.reserve(int(records.size()));
    for (const Ptr &r : records) {
        if (r)
            list.append(archive::encodeRecord(*r));
    }
    return list;
}

Value immutableCopy(Value v, const QString &className)
{
    v.setClassName(className);
    return v;
}

// The file keeps the class names as plain strings; the class system holds
// them as {className} entries while the project is open.
Value classNameStrings(const Value &list)
{
    // Anything but an array, such as the null value of an unset container, is handed back
    // unchanged.
    if (!list.deref().isArray())
        return list;
    std::vector<Value> names;
    // Both entry forms may be mixed: a dictionary contributes the text under className and any
    // other entry is kept. The entries {className: "a"} and "b" therefore give "a" and "b", and a
    // list that already holds plain strings keeps them.
    for (const Value &entry : list.deref().items()) {
        const Value &e = entry.deref();
        if (e.isDictionary())
            names.push_back(Value::string(e.value(QStringLiteral("className")).deref().toString()));
        else
            names.push_back(e);
    }
    return Value::array(std::move(names));
}

} // namespace

// The name is fixed when the program is built: every target other than macOS gives "Linux".
QString ProjectWriteOptions::defaultSystemName()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("MacOS");
#else
    return QStringLiteral("Linux");
#endif
}

// Where the state and a later step write the same key, the later one wins, so a canvas part
// replaces the text that the state holds under its key.
Value projectArchiveRoot(const ProjectState &s, const CanvasSaveParts &parts, const ProjectWriteOptions &o)
{
    Value root = Value::dictionary();
    root.reserve(int(ProjectState::keys().size()));
// The member's own name becomes the key in the file, so renaming a member changes the file format.
// Overload resolution picks toValue by the member's type, and a type that fits no overload does
// not compile.
#define ZUNDS_WRITE_MEMBER(type, name) root.appendEntry(QStringLiteral(#name), toValue(s.name));
    ZUNDS_PROJECT_KEYS(ZUNDS_WRITE_MEMBER)
#undef ZUNDS_WRITE_MEMBER

    auto set = [&root](const char *key, const Value &v) { root.insert(QLatin1String(key), v); };
    auto text = [](const QString &s) { return Value::string(s); };
    // The fallback goes in as the first argument and the stored value as the second;
    // checkStringIsValid decides which of them is used.
    auto orDefault = [](const QString &value, const char *fallback) {
        return Value::string(checkStringIsValid(QString(QLatin1String(fallback)), value));
    };

    set("fileVersion", text(o.runningVersion));
    set("lastOSSave", text(o.systemName));

    // The ten canvas parts, tidied for storage.
    set("customClassData", text(o.hooks.tidyZundCSSForStorage(parts.customClassData)));
    set("customClassDataTablet", text(o.hooks.tidyZundCSSForStorage(parts.customClassDataTablet)));
    set("customClassDataMobile", text(o.hooks.tidyZundCSSForStorage(parts.customClassDataMobile)));
    set("customClassDataMobileSmall", text(o.hooks.tidyZundCSSForStorage(parts.customClassDataMobileSmall)));
    set("globalButtonStyle", toValue(parts.globalButtonStyle));
    set("swatchClassData", text(o.hooks.tidyZundCSSForStorage(parts.swatchClassData)));
    set("customBackgroundStyles", text(o.hooks.tidyZundCSSForStorage(parts.customBackgroundStyles)));
    set("customBackgroundStylesLive", text(o.hooks.tidyZundCSSForStorage(parts.customBackgroundStylesLive)));
    set("zundData", text(o.hooks.tidyZundDataForStorage(parts.zundData)));
    set("mobAutoLayout", toValue(parts.mobAutoLayout));

    // String containers with a default when they hold nothing.
    set("currentActivePage", orDefault(s.currentActivePage, "1"));
    set("homePageID", orDefault(s.homePageID, "1"));
    set("projectLang", orDefault(s.projectLang, "Default"));
    set("defaultPageExt", orDefault(s.defaultPageExt, "html"));
    set("projectCMS", orDefault(s.projectCMS, "static"));
    set("projectThemeID", orDefault(s.projectThemeID, "none"));
    set("bgColor", orDefault(s.bgColor, "#FFFFFF"));
    set("projectAssets", Value::string(checkProjectAssets(QString(QLatin1String("")), s.projectAssets)));

    // Image paths of embedded assets are stored by their stored path.
    set("preloader", toValue(o.hooks.checkForEmbededStorageString(s.preloader, s.projectEmbeddedAssetArray)));
    set("favicon", toValue(o.hooks.checkForEmbededStorageString(s.favicon, s.projectEmbeddedAssetArray)));
    set("projectLogo",
        toValue(o.hooks.checkForEmbededStorageString(s.projectLogo, s.projectEmbeddedAssetArray)));
    set("themeThumbImage",
        toValue(o.hooks.checkForEmbededStorageString(s.themeThumbImage, s.projectEmbeddedAssetArray)));

    // Containers written as immutable copies.
    set("globalSocialCardData", immutableCopy(s.globalSocialCardData, QString()));
    // These containers are taken from the root, not from the state, so the copy starts from the
    // value the member macro wrote.
    for (const char *key :
         {"customClassNameArray", "classDescriptionArray", "lockedClassArray", "customInteractionArray",
          "usedCustomFeskIDs", "customFeskTemplateDataArray", "codeSnippetData"}) {
        // The value is copied out before set() inserts under the same key, so the pointer from
        // find() is not used after the root has changed. A key that is not there gives a null
        // value.
        const Value *v = root.find(QLatin1String(key));
        Value copy = v ? *v : Value();
        if (qstrcmp(key, "customClassNameArray") == 0)
            copy = classNameStrings(copy);
        set(key, immutableCopy(copy, QString()));
    }

    // Nothing in the file is nil: an unset container is written empty.
    for (const auto &[key, value] : Value(root).entries()) {
        if (!value.isNull())
            continue;
        // The key's declared type picks the empty form. The default case takes in all other types,
        // so a null entry becomes an empty array unless its key is declared as a dictionary or an
        // attributed string.
        switch (ProjectState::typeOf(key)) {
        case ProjectValueType::Dictionary:
            root.insert(key, Value::dictionary());
            break;
        case ProjectValueType::AttributedString:
            root.insert(key, archive::makeAttributedString(QString()));
            break;
        default:
            root.insert(key, Value::array());
        }
    }
    return root;
}

QByteArray writeProjectArchive(const ProjectState &state, const CanvasSaveParts &parts,
                               const ProjectWriteOptions &options)
{
    return archive::encodeKeyedArchive(projectArchiveRoot(state, parts, options));
}

// The texts are not tidied for storage here: projectArchiveRoot runs the hooks on whatever parts
// it is given, and doing it here as well would apply them twice.
CanvasSaveParts canvasPartsFromState(const ProjectState &s)
{
    CanvasSaveParts p;
    p.customClassData = s.customClassData;
    p.customClassDataTablet = s.customClassDataTablet;
    p.customClassDataMobile = s.customClassDataMobile;
    p.customClassDataMobileSmall = s.customClassDataMobileSmall;
    p.globalButtonStyle = s.globalButtonStyle;
    p.swatchClassData = s.swatchClassData;
    p.customBackgroundStyles = s.customBackgroundStyles;
    p.customBackgroundStylesLive = s.customBackgroundStylesLive;
    p.zundData = unescapeScriptLiteral(s.zundData);
    p.mobAutoLayout = s.mobAutoLayout;
    return p;
}

} // namespace zunds
