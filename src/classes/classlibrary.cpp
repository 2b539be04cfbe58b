/*
 * Packs a project's class into one self-contained record, keeps a list of such records in a file,
 * and turns a record back into a class. classLibraryRecord gathers the rules at breakpoints 1 to
 * 4, and createMagicClassLink puts the result into a link. Both ways in, reload and
 * importClassLibraryRecord, pass the record through cleanClassLibraryRecord first, so the code
 * behind it reads the keys without checking their types again. The import settles a free name,
 * builds the records, places the images, and appends to the project's record list after that.
 */
#include "classes/classlibrary.h"

#include "assets/assethooks.h"
#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "assets/workingcopies.h"
#include "classes/classcsstext.h"
#include "classes/cssvalueops.h"
#include "classes/classnames.h"
#include "classes/classstore.h"
#include "classes/cssdeclarations.h"
#include "model/archive/keyedarchive.h"
#include "model/jsonlinks.h"
#include "model/text/escaping.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

namespace zunds {

namespace {

// Bounds for records that come from outside.
constexpr qsizetype kMaxNameLength = 200;
constexpr qsizetype kMaxDescriptionLength = 4000;
// classLibraryRecord writes at most five records per breakpoint, one for each carried state, so 16
// leaves room; a longer list refuses the whole record.
constexpr qsizetype kMaxRecordsPerBreakpoint = 16;
// Records carry their embedded images, so the file may be large.
constexpr qint64 kMaxLibraryFileBytes = 256 * 1024 * 1024;
constexpr qsizetype kMaxLibraryEntries = 10000;
// Counts the assets that are kept, not those offered: an unusable item in the list does not use up
// a place.
constexpr qsizetype kMaxAssetsPerRecord = 16;
// Applies to the decoded bytes, both when a record is built and when one is taken in.
constexpr qsizetype kMaxAssetBytes = 8 * 1024 * 1024;

// The first entry is the class's own record, which has no suffix. The order matters:
// classLibraryRecord walks this list, so a breakpoint's records come out as base, hover, active,
// focus, visited, whatever their order in the store.
const QStringList &carriedStates()
{
    static const QStringList states = {QString(), QStringLiteral(":hover"), QStringLiteral(":active"),
                                       QStringLiteral(":focus"), QStringLiteral(":visited")};
    return states;
}

// Writer, cleaner and import all build the key here, so they cannot drift apart: 2 gives
// "breakpoint-2".
QString breakpointKey(int bp)
{
    return QStringLiteral("breakpoint-%1").arg(bp);
}

// The one shape for a record inside a breakpoint list. ClassLibrary::add compares whole maps, so a
// record built in another shape would not be recognised as a duplicate.
QVariantMap recordMap(const QString &name, const QString &rules, const QString &breakpoint)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("rules"), rules}, {QStringLiteral("breakpoint"), breakpoint}};
}

// The path a background-image url of the rules names (unescaped, without its
// timestamp); "" when there is none.
QString backgroundImagePath(const QString &rules)
{
    // Rules without the property end here, before the value reader is called.
    if (!rules.contains(QLatin1String("background-image:")))
        return QString();
    const QString value =
        cleanCSSBackgroundValue(getClassRuleValueFromClass(rules, QStringLiteral("background-image:"))).trimmed();
    return value.isEmpty() ? QString() : removeTimeStampFromAssetPath(safeUnEscapeString(value));
}

// The project's embedded assets that the paths name, as carried assets. A
// path may be the stored one or the working copy the canvas shows.
QVariantList embeddedAssetsFor(const ProjectState &state, const QStringList &paths)
{
    // Each path goes in twice, as given and as checkForEmbededStorageString answers it. A match on
    // either is enough, so the caller need not know which form it holds.
    QStringList stored;
    for (const QString &p : paths)
        stored << p << WorkingCopies::checkForEmbededStorageString(p, state.projectEmbeddedAssetArray);
    QVariantList assets;
    QStringList taken;
    for (const archive::Value &entry : state.projectEmbeddedAssetArray.items()) {
        const QString path = assetPath(entry);
        const QString name = assetText(entry, QStringLiteral("name"));
        if (path.isEmpty() || name.isEmpty() || taken.contains(path) || !stored.contains(path))
            continue;
        // An entry without bytes, or with too many, is passed over; the class is still exported,
        // without that image.
        const QByteArray data = entry.deref().value(QStringLiteral("data")).toData();
        if (data.isEmpty() || data.size() > kMaxAssetBytes)
            continue;
        // Marked only after the data check, so an entry with empty or oversized data leaves its
        // path open for a later entry with the same path.
        taken << path;
        // The name travels but the path does not: the import finds the image for a rule by the
        // last part of the rule's path.
        assets.append(QVariantMap{{QStringLiteral("name"), name},
                                  {QStringLiteral("data"), data},
                                  {QStringLiteral("type"), QStringLiteral("data")}});
    }
    return assets;
}

// A carried asset from outside: a plain file name and its bytes, or nothing.
std::optional<QVariantMap> cleanCarriedAsset(const QVariant &item)
{
    if (item.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap asset = item.toMap();
    const QString name = asset.value(QStringLiteral("name")).toString();
    // The import creates a file of this name in a staging folder, so it must be a single path
    // component: "bg.png" passes, while "../bg.png", ".bg" and "a/bg.png" are refused. A double
    // quote is refused too, since the import writes paths inside url("...").
    if (name.isEmpty() || name.size() > kMaxNameLength || name.startsWith(QLatin1Char('.')) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('"')))
        return std::nullopt;
    // Control characters such as tab and line feed lie below 0x20.
    for (const QChar c : name)
        if (c.unicode() < 0x20)
            return std::nullopt;
    const QVariant data = asset.value(QStringLiteral("data"));
    const QString type = asset.value(QStringLiteral("type")).toString();
    QByteArray bytes;
    // Bytes and base64 text are both taken; the text form suits carriers without a byte type, such
    // as JSON. A type that does not match the kind of value is refused.
    if (type == QLatin1String("data") && data.typeId() == QMetaType::QByteArray) {
        bytes = data.toByteArray();
    } else if (type == QLatin1String("base64") && data.typeId() == QMetaType::QString) {
        // Stops oversized text before it is decoded. Base64 spends 4 characters on 3 bytes, so the
        // full 8,388,608 bytes need 11,184,812 characters, and the limit works out at 11,184,814;
        // the extra 4 makes up for rounding and padding.
        if (data.toString().size() > kMaxAssetBytes * 4 / 3 + 4)
            return std::nullopt;
        // With this option one illegal character fails the whole text; by default Qt would skip it
        // and return altered bytes.
        auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        bytes = *decoded;
    } else {
        return std::nullopt;
    }
    // Needed for both forms: raw bytes have not been measured yet, and the text limit can let a
    // byte or two too many through.
    if (bytes.isEmpty() || bytes.size() > kMaxAssetBytes)
        return std::nullopt;
    // Base64 input leaves as bytes as well, so the import has a single form to read.
    return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("data"), bytes},
                       {QStringLiteral("type"), QStringLiteral("data")}};
}

} // namespace

// The record's own name is stored bare, while the records in its lists carry the dotted selector.
// All four breakpoint keys are set, with an empty list where the class has nothing.
QVariantMap classLibraryRecord(ClassStore &store, const QString &bareName, bool forLocalLibrary)
{
    const QString name = removeDotFromStartOfClassName(bareName);
    const QString dotted = checkIfClassNeedsDot(name);
    QVariantMap record{{QStringLiteral("name"), name}};
    const QString description = store.descriptionOf(dotted);
    record.insert(QStringLiteral("description"), description.isEmpty() ? QStringLiteral("No Description") : description);
    const ProjectState *state = store.host().projectState();
    const QList<swatchObjectPtr> swatches = state ? state->swatchThumb : QList<swatchObjectPtr>{};
    // createMagicClassLink leaves forLocalLibrary at false, so a link never carries image bytes.
    const bool carryAssets = forLocalLibrary && state && state->embedAssetsByDefault;
    QStringList imagePaths;
    for (int bp = 1; bp <= 4; ++bp) {
        const ClassRecordList records = store.recordsAt(bp);
        QVariantList list;
        // States run outside and records inside, which gives the list its fixed order. The break
        // takes the first record that matches a state, so a second one with the same name at this
        // breakpoint is left out.
        for (const QString &suffix : carriedStates()) {
            for (const ClassRecord &r : records) {
                if (r.name != dotted + suffix)
                    continue;
                QString rules = r.rules;
                // Paths are gathered across all breakpoints and each is kept once, so an image
                // used at several of them is carried a single time.
                if (carryAssets)
                    if (const QString image = backgroundImagePath(r.rules);
                        !image.isEmpty() && !imagePaths.contains(image))
                        imagePaths << image;
                if (rules.contains(QLatin1String("var(--"))) {
                    // Only declarations that use a variable are rewritten. In
                    // "color:var(--a);margin:0;" the first part is replaced, and the split and
                    // join leave "margin:0" and the closing semicolon as they were.
                    QStringList parts = rules.split(QLatin1Char(';'));
                    for (QString &part : parts)
                        if (part.contains(QLatin1String("var(--")))
                            part = replaceAllColourVariablesInString(part, swatches);
                    rules = parts.join(QLatin1Char(';'));
                }
                list.append(recordMap(r.name, rules, r.breakpoint));
                break;
            }
        }
        record.insert(breakpointKey(bp), list);
    }
    // The key is left out rather than set to an empty list, as cleanClassLibraryRecord does too.
    if (carryAssets && !imagePaths.isEmpty())
        if (const QVariantList assets = embeddedAssetsFor(*state, imagePaths); !assets.isEmpty())
            record.insert(QStringLiteral("assets"), assets);
    return record;
}

MagicClassLink createMagicClassLink(ClassStore &store, const QString &bareName)
{
    constexpr qsizetype kMaxMagicLinkLength = 2999;
    // Starts as NoRecord, so the early return below needs to set nothing.
    MagicClassLink made;
    const QVariantMap record = classLibraryRecord(store, bareName);
    bool any = false;
    // The record map is never empty, since name and description are always set, so the lists have
    // to be looked at. The loop ends at the first breakpoint that has a record.
    for (int bp = 1; bp <= 4 && !any; ++bp)
        any = !record.value(breakpointKey(bp)).toList().isEmpty();
    if (!any)
        return made;
    const std::optional<QString> link = createDeepLinkDataURL(QStringLiteral("add/class"), record);
    // A link that could not be built at all is reported as TooLarge as well. The limit covers the
    // whole link, route included: 2,999 characters pass.
    if (!link || link->size() > kMaxMagicLinkLength) {
        made.outcome = MagicClassLink::Outcome::TooLarge;
        return made;
    }
    made.outcome = MagicClassLink::Outcome::Made;
    made.link = *link;
    return made;
}

// Builds a new map from the known keys, so anything else in the input disappears. A bad name, list
// or rule text refuses the whole record, while a missing description or an unusable asset does
// not.
std::optional<QVariantMap> cleanClassLibraryRecord(const QVariantMap &record, QString *reason)
{
    // Callers may pass no reason. On success the text is left untouched, so it means something
    // only when nothing is returned.
    auto fail = [reason](const QString &why) -> std::optional<QVariantMap> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const QVariant nameValue = record.value(QStringLiteral("name"));
    // A missing key yields an invalid QVariant, whose type is not QString, so it fails here as
    // well. The length is measured before any cleaning.
    if (nameValue.typeId() != QMetaType::QString || nameValue.toString().size() > kMaxNameLength)
        return fail(QStringLiteral("The class has no usable name."));
    const QString name = checkClassNameForDots(checkClassName(nameValue.toString().trimmed()));
    // These characters would change the meaning of the selector built from the name: ".a b" is a
    // descendant, ".a,b" a list of two, ".a:b" a state.
    if (name.isEmpty() || name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char(',')) ||
        name.contains(QLatin1Char(':')))
        return fail(QStringLiteral("The class has no usable name."));
    // Compared after cleaning, so a spelling that cleans to a reserved name is refused too.
    if (reservedClassNames().contains(name))
        return fail(QStringLiteral("This class name can't be used."));
    QVariantMap clean{{QStringLiteral("name"), name}};
    const QVariant description = record.value(QStringLiteral("description"));
    clean.insert(QStringLiteral("description"), description.typeId() == QMetaType::QString
                                                    ? description.toString().left(kMaxDescriptionLength)
                                                    : QStringLiteral("No Description"));
    const QString dotted = checkIfClassNeedsDot(name);
    for (int bp = 1; bp <= 4; ++bp) {
        const QVariant listValue = record.value(breakpointKey(bp));
        // A missing breakpoint is accepted and filled in, so the result has all four keys; a key
        // holding something other than a list is an error.
        if (!listValue.isValid()) {
            clean.insert(breakpointKey(bp), QVariantList{});
            continue;
        }
        if (listValue.typeId() != QMetaType::QVariantList || listValue.toList().size() > kMaxRecordsPerBreakpoint)
            return fail(QStringLiteral("The class's records for breakpoint %1 are not a short list.").arg(bp));
        QVariantList list;
        for (const QVariant &item : listValue.toList()) {
            if (item.typeId() != QMetaType::QVariantMap)
                return fail(QStringLiteral("A class record is not a dictionary."));
            const QVariantMap r = item.toMap();
            const QString rules = r.value(QStringLiteral("rules")).toString();
            // A brace would end the class's block or open another, and "<" could start a tag if
            // the text lands in HTML. One of them refuses the record; nothing is stripped.
            if (rules.size() > kMaxForeignRulesLength || rules.contains(QLatin1Char('{')) || rules.contains(QLatin1Char('}')) ||
                rules.contains(QLatin1Char('<')))
                return fail(QStringLiteral("A class record's rules are not CSS declarations."));
            // The record's own selector only says which state it is; the class
            // name is always the record's.
            const QString state = getClassState(r.value(QStringLiteral("name")).toString());
            if (!carriedStates().contains(state) && !classStates().contains(state))
                return fail(QStringLiteral("A class record names another selector."));
            // In a record named "new", an item called ".old:hover" becomes ".new:hover". The
            // breakpoint comes from the list's key, not from what the item says about itself.
            list.append(recordMap(dotted + state, writeCSSDeclarations(parseCSSDeclarations(rules), true),
                                  QString::number(bp)));
        }
        clean.insert(breakpointKey(bp), list);
    }
    const QVariant assetsValue = record.value(QStringLiteral("assets"));
    if (assetsValue.typeId() == QMetaType::QVariantList) {
        QVariantList assets;
        for (const QVariant &item : assetsValue.toList()) {
            if (assets.size() >= kMaxAssetsPerRecord)
                break;
            if (std::optional<QVariantMap> asset = cleanCarriedAsset(item))
                assets.append(*asset);
        }
        if (!assets.isEmpty())
            clean.insert(QStringLiteral("assets"), assets);
    }
    return clean;
}

// --- the library file ---

ClassLibrary::ClassLibrary(QString path, QObject *parent) : QObject(parent), m_path(std::move(path))
{
    // Needs m_path, which the initialiser list has set by now. A missing file simply gives an
    // empty library.
    reload();
}

ClassLibrary &ClassLibrary::instance()
{
    // Built on the first call, so the file is read then and not at program start.
    static ClassLibrary library(defaultPath());
    return library;
}

QString ClassLibrary::defaultPath()
{
    return supportFolderPath() + QStringLiteral("/data/custom-classes.dat");
}

// Clears first, so every early return leaves an empty list and not the old entries. It does not
// emit changed: whoever shows the list has to read it again after calling this.
void ClassLibrary::reload()
{
    m_records.clear();
    QFile file(m_path);
    // The size is asked before opening, so an oversized file is never read. A missing file has
    // size 0 and fails at open.
    if (file.size() > kMaxLibraryFileBytes || !file.open(QIODevice::ReadOnly))
        return;
    archive::ClassPolicy policy;
    policy.strings = true;
    policy.numbers = true;
    policy.dictionaries = true;
    policy.arrays = true;
    policy.data = true; // the carried images
    QString error;
    const auto root = archive::decodeKeyedArchive(file.readAll(), policy, &error);
    if (!root || !root->isArray())
        return;
    for (const QVariant &item : root->toVariant().toList()) {
        if (m_records.size() >= kMaxLibraryEntries)
            break;
        // An item that is not a map turns into an empty one, which has no name and is refused, so
        // no type check is needed here.
        if (auto clean = cleanClassLibraryRecord(item.toMap()))
            m_records.append(*clean);
    }
}

bool ClassLibrary::write()
{
    // QSaveFile does not create folders, so a first save would fail without this.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of the write needs no check: QSaveFile remembers a failure, and commit then
    // returns false and leaves the old file in place.
    file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(m_records)));
    return file.commit();
}

bool ClassLibrary::add(const QVariantMap &record)
{
    // Equality covers everything, description and image bytes included, so two versions of a class
    // with the same name can both be kept.
    if (m_records.contains(record))
        return false;
    m_records.append(record);
    write();
    Q_EMIT changed();
    return true;
}

bool ClassLibrary::removeAt(int index)
{
    if (index < 0 || index >= m_records.size())
        return false;
    // Later entries move down by one, so indexes from an earlier search no longer fit: after
    // removing 0, the old 1 is 0.
    m_records.removeAt(index);
    write();
    Q_EMIT changed();
    return true;
}

// Gives indexes into records(), not names, so a hit can be passed straight to removeAt. An empty
// text finds every entry, in list order.
QList<int> ClassLibrary::search(const QString &text) const
{
    QList<int> found;
    for (int i = 0; i < m_records.size(); ++i)
        if (text.isEmpty() ||
            m_records.at(i).toMap().value(QStringLiteral("name")).toString().contains(text, Qt::CaseInsensitive))
            found.append(i);
    return found;
}

// --- import ---

namespace {

// A carried asset's file name, made free among the project's embedded assets.
QString freeEmbeddedName(const ProjectState &state, const QString &name)
{
    // The name comes back unchanged when no embedded asset has it.
    for (const archive::Value &entry : state.projectEmbeddedAssetArray.items())
        if (assetText(entry, QStringLiteral("name")) == name) {
            const QFileInfo info(name);
            // The first group of a UUID is eight hex digits: "bg.png" becomes something like
            // "bg-1a2b3c4d.png". Only the last suffix is split off, so "a.tar.gz" becomes
            // "a.tar-1a2b3c4d.gz".
            const QString group = QUuid::createUuid().toString(QUuid::WithoutBraces).section(QLatin1Char('-'), 0, 0);
            return info.suffix().isEmpty() ? QStringLiteral("%1-%2").arg(name, group)
                                           : QStringLiteral("%1-%2.%3").arg(info.completeBaseName(), group, info.suffix());
        }
    return name;
}

// The imported records' background images: in a project that embeds its
// assets, each carried image becomes an embedded asset of the project and the
// rules naming it point at it; any other background image is taken out.
void placeCarriedAssets(ClassStore &store, const QVariantList &assets, ClassRecordList &records)
{
    const ProjectState *state = store.host().projectState();
    // When this is false nothing is placed, and the second loop then takes out every background
    // image that uses a url.
    const bool embeds = state && state->embedAssetsByDefault;
    QHash<QString, QString> placed; // carried name -> the path the canvas shows
    bool anyPlaced = false;
    // The folder and its files are deleted when this function returns, so all work on the staged
    // files has to be done inside it.
    QTemporaryDir staging;
    if (embeds && !assets.isEmpty() && staging.isValid()) {
        for (const QVariant &item : assets) {
            const QVariantMap asset = item.toMap();
            const QString name = asset.value(QStringLiteral("name")).toString();
            // Rules are matched by carried name alone, so of two assets with one name the first
            // that could be placed wins.
            if (placed.contains(name))
                continue;
            const QString file = staging.filePath(freeEmbeddedName(*state, name));
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(asset.value(QStringLiteral("data")).toByteArray()) < 0)
                continue;
            // Closing flushes the buffered bytes; the hook below could otherwise find an
            // incomplete file.
            out.close();
            if (assetHooks().addItemToProjAsset(file, kProjectAssetsTag, true).isEmpty())
                continue;
            // The key stays the carried name even if the file was renamed, because that is the
            // name the imported rules still use.
            placed.insert(name, assetHooks().checkIfPathHasATempPath(file));
            anyPlaced = true;
        }
    }
    for (ClassRecord &r : records) {
        if (!r.rules.contains(QLatin1String("background-image:")))
            continue;
        CSSDeclarationList declarations = parseCSSDeclarations(r.rules);
        // Runs backwards so that removeAt does not shift declarations still to be visited. After a
        // removal d is no longer valid, and it is not used again.
        for (qsizetype i = declarations.size() - 1; i >= 0; --i) {
            CSSDeclaration &d = declarations[i];
            // Values without a url, such as gradients, need no file and stay.
            if (d.property != QLatin1String("background-image") || !d.value.contains(QLatin1String("url(")))
                continue;
            // Wrapped as a rule of its own so that the path is read the same way as on export; its
            // last part is then looked up, "img/bg.png" as "bg.png".
            const QString path = backgroundImagePath(QStringLiteral("background-image:%1;").arg(d.value));
            const QString shown = placed.value(path.section(QLatin1Char('/'), -1));
            if (shown.isEmpty())
                declarations.removeAt(i);
            else
                d.value = QStringLiteral("url(\"%1\")").arg(shown);
        }
        r.rules = writeCSSDeclarations(declarations, true);
    }
    // Once for all images, and not at all when none was placed.
    if (anyPlaced)
        assetHooks().reloadAssetGroup();
}

} // namespace

// Every return ahead of placeCarriedAssets comes before this function changes the project. Some of
// them are silent: a cancelled rename, or a record that adds nothing, ends without a call to
// services.error.
std::optional<QString> importClassLibraryRecord(ClassStore &store, const QVariantMap &recordIn,
                                                const ClassImportServices &services)
{
    QString reason;
    std::optional<QVariantMap> record = cleanClassLibraryRecord(recordIn, &reason);
    if (!record) {
        if (services.error)
            services.error(reason);
        return std::nullopt;
    }
    QString name = record->value(QStringLiteral("name")).toString();
    // An answer that is itself taken leads to another question. Without askNewName a taken name
    // ends the import.
    while (store.classNames().contains(name)) {
        const std::optional<QString> answer = services.askNewName ? services.askNewName(name) : std::nullopt;
        if (!answer)
            return std::nullopt;
        const QString cleaned = removeDotFromStartOfClassName(checkClassName(answer->trimmed()));
        if (cleaned.isEmpty())
            return std::nullopt;
        if (reservedClassNames().contains(cleaned)) {
            if (services.error)
                services.error(QStringLiteral("This class name can't be used."));
            return std::nullopt;
        }
        // Cleaning runs again on the original input, because the selectors in the lists contain
        // the name: renaming "card" to "card2" has to turn ".card:hover" into ".card2:hover".
        QVariantMap renamed = recordIn;
        renamed.insert(QStringLiteral("name"), cleaned);
        record = cleanClassLibraryRecord(renamed, &reason);
        if (!record) {
            if (services.error)
                services.error(reason);
            return std::nullopt;
        }
        name = record->value(QStringLiteral("name")).toString();
    }
    ClassRecordList *all = store.host().classRecords();
    if (!all)
        return std::nullopt;
    const QString dotted = checkIfClassNeedsDot(name);
    ClassRecordList added;
    for (int bp = 1; bp <= 4; ++bp)
        for (const QVariant &item : record->value(breakpointKey(bp)).toList()) {
            const QVariantMap r = item.toMap();
            const QString target = r.value(QStringLiteral("name")).toString();
            // The class name was free, but this selector may still have a record at the
            // breakpoint; that record is kept and the imported one skipped.
            if (store.indexOf(target, bp) >= 0)
                continue;
            added.append(ClassRecord{target, r.value(QStringLiteral("rules")).toString(), QString::number(bp)});
        }
    // A record with no rules to add ends here, so its description is not stored either.
    if (added.isEmpty())
        return std::nullopt;
    // Works on the local list, so the rules reach the project with their image paths already
    // settled.
    placeCarriedAssets(store, record->value(QStringLiteral("assets")).toList(), added);
    all->append(added);
    store.setDescription(dotted, record->value(QStringLiteral("description")).toString());
    store.refreshClassNameArray();
    store.refreshClassDataInDoc(true);
    // Sent last, so that listeners find the records, the description and the name list already
    // updated.
    Q_EMIT store.classNamesChanged();
    return name;
}

} // namespace zunds
