#include "classes/classlibrary.h"

#include "classes/classcsstext.h"
#include "classes/classnames.h"
#include "classes/classstore.h"
#include "classes/cssdeclarations.h"
#include "model/archive/keyedarchive.h"
#include "model/jsonlinks.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zunds {

namespace {

// Bounds for records that come from outside.
constexpr qsizetype kMaxNameLength = 200;
constexpr qsizetype kMaxDescriptionLength = 4000;
constexpr qsizetype kMaxRecordsPerBreakpoint = 16;
constexpr qint64 kMaxLibraryFileBytes = 32 * 1024 * 1024;
constexpr qsizetype kMaxLibraryEntries = 10000;

const QStringList &carriedStates()
{
    static const QStringList states = {QString(), QStringLiteral(":hover"), QStringLiteral(":active"),
                                       QStringLiteral(":focus"), QStringLiteral(":visited")};
    return states;
}

QString breakpointKey(int bp)
{
    return QStringLiteral("breakpoint-%1").arg(bp);
}

QVariantMap recordMap(const QString &name, const QString &rules, const QString &breakpoint)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("rules"), rules}, {QStringLiteral("breakpoint"), breakpoint}};
}

} // namespace

QVariantMap classLibraryRecord(ClassStore &store, const QString &bareName)
{
    const QString name = removeDotFromStartOfClassName(bareName);
    const QString dotted = checkIfClassNeedsDot(name);
    QVariantMap record{{QStringLiteral("name"), name}};
    const QString description = store.descriptionOf(dotted);
    record.insert(QStringLiteral("description"), description.isEmpty() ? QStringLiteral("No Description") : description);
    const ProjectState *state = store.host().projectState();
    const QList<swatchObjectPtr> swatches = state ? state->swatchThumb : QList<swatchObjectPtr>{};
    for (int bp = 1; bp <= 4; ++bp) {
        const ClassRecordList records = store.recordsAt(bp);
        QVariantList list;
        for (const QString &suffix : carriedStates()) {
            for (const ClassRecord &r : records) {
                if (r.name != dotted + suffix)
                    continue;
                QString rules = r.rules;
                if (rules.contains(QLatin1String("var(--"))) {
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
    return record;
}

MagicClassLink createMagicClassLink(ClassStore &store, const QString &bareName)
{
    constexpr qsizetype kMaxMagicLinkLength = 2999;
    MagicClassLink made;
    const QVariantMap record = classLibraryRecord(store, bareName);
    bool any = false;
    for (int bp = 1; bp <= 4 && !any; ++bp)
        any = !record.value(breakpointKey(bp)).toList().isEmpty();
    if (!any)
        return made;
    const std::optional<QString> link = createDeepLinkDataURL(QStringLiteral("add/class"), record);
    if (!link || link->size() > kMaxMagicLinkLength) {
        made.outcome = MagicClassLink::Outcome::TooLarge;
        return made;
    }
    made.outcome = MagicClassLink::Outcome::Made;
    made.link = *link;
    return made;
}

std::optional<QVariantMap> cleanClassLibraryRecord(const QVariantMap &record, QString *reason)
{
    auto fail = [reason](const QString &why) -> std::optional<QVariantMap> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const QVariant nameValue = record.value(QStringLiteral("name"));
    if (nameValue.typeId() != QMetaType::QString || nameValue.toString().size() > kMaxNameLength)
        return fail(QStringLiteral("The class has no usable name."));
    const QString name = checkClassNameForDots(checkClassName(nameValue.toString().trimmed()));
    if (name.isEmpty() || name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char(',')) ||
        name.contains(QLatin1Char(':')))
        return fail(QStringLiteral("The class has no usable name."));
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
            if (rules.size() > kMaxForeignRulesLength || rules.contains(QLatin1Char('{')) || rules.contains(QLatin1Char('}')) ||
                rules.contains(QLatin1Char('<')))
                return fail(QStringLiteral("A class record's rules are not CSS declarations."));
            // The record's own selector only says which state it is; the class
            // name is always the record's.
            const QString state = getClassState(r.value(QStringLiteral("name")).toString());
            if (!carriedStates().contains(state) && !classStates().contains(state))
                return fail(QStringLiteral("A class record names another selector."));
            list.append(recordMap(dotted + state, writeCSSDeclarations(parseCSSDeclarations(rules), true),
                                  QString::number(bp)));
        }
        clean.insert(breakpointKey(bp), list);
    }
    return clean;
}

// --- the library file ---

ClassLibrary::ClassLibrary(QString path, QObject *parent) : QObject(parent), m_path(std::move(path))
{
    reload();
}

ClassLibrary &ClassLibrary::instance()
{
    static ClassLibrary library(defaultPath());
    return library;
}

QString ClassLibrary::defaultPath()
{
    return supportFolderPath() + QStringLiteral("/data/custom-classes.dat");
}

void ClassLibrary::reload()
{
    m_records.clear();
    QFile file(m_path);
    if (file.size() > kMaxLibraryFileBytes || !file.open(QIODevice::ReadOnly))
        return;
    archive::ClassPolicy policy;
    policy.strings = true;
    policy.numbers = true;
    policy.dictionaries = true;
    policy.arrays = true;
    QString error;
    const auto root = archive::decodeKeyedArchive(file.readAll(), policy, &error);
    if (!root || !root->isArray())
        return;
    for (const QVariant &item : root->toVariant().toList()) {
        if (m_records.size() >= kMaxLibraryEntries)
            break;
        if (auto clean = cleanClassLibraryRecord(item.toMap()))
            m_records.append(*clean);
    }
}

bool ClassLibrary::write()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(m_records)));
    return file.commit();
}

bool ClassLibrary::add(const QVariantMap &record)
{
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
    m_records.removeAt(index);
    write();
    Q_EMIT changed();
    return true;
}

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
            if (store.indexOf(target, bp) >= 0)
                continue;
            added.append(ClassRecord{target, r.value(QStringLiteral("rules")).toString(), QString::number(bp)});
        }
    if (added.isEmpty())
        return std::nullopt;
    all->append(added);
    store.setDescription(dotted, record->value(QStringLiteral("description")).toString());
    store.refreshClassNameArray();
    store.refreshClassDataInDoc(true);
    Q_EMIT store.classNamesChanged();
    return name;
}

} // namespace zunds
