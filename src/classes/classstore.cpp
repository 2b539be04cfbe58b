/*
 * Keeps the active project's CSS classes as records of selector, rules and breakpoint, and
 * compiles them for the canvas. Stored texts and JSON are parsed into records, the class name list
 * is rebuilt from the records, and a push compiles one breakpoint, sends it to its canvas zone and
 * stores the result. The containers belong to the host and may be null, so methods fetch them
 * again on each call. Records have to change before the push that shows them. Mask previews read
 * their files on a worker thread and come back to the main thread, where a generation count drops
 * outdated results.
 */
#include "classes/classstore.h"

#include "code/codepagehooks.h"

#include "classes/classnames.h"
#include "classes/cssdeclarations.h"
#include "classes/cssvalues.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStringMatcher>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

Q_LOGGING_CATEGORY(lcClasses, "zunds.classes")

namespace zunds {

namespace {

const QString kDefaultClassCSS = QStringLiteral(".container{max-width:1140px;}");

// The line break keeps the parts apart: without it, breakpoint "1" with "2.a" and breakpoint "12"
// with ".a" would give the same key.
QString key(const QString &breakpoint, const QString &name)
{
    return breakpoint + QLatin1Char('\n') + name;
}

} // namespace

std::optional<QString> classNameOfRecord(const QString &selector)
{
    // A class owns rules of one class (".card", ".card:before"); grouped
    // and element selectors ("h1,h2", "body") are the project's CSS, kept
    // as they stand, but no class of the list.
    if (!selector.startsWith(QLatin1Char('.')) || selector.contains(QLatin1Char(',')))
        return std::nullopt;
    // So ".card" gives "card", while a lone "." or a selector with a state gives nothing.
    const QString bare = selector.mid(1);
    if (bare.isEmpty() || !getClassState(bare).isEmpty())
        return std::nullopt;
    return bare;
}

ClassStore::ClassStore(ClassStoreHost &host, QObject *parent) : QObject(parent), m_host(host) {}

// --- queries ---

ClassRecordList ClassStore::records() const
{
    // The caller gets a list of its own; changes to the project's records have to go through the
    // host's container.
    const ClassRecordList *r = const_cast<ClassStoreHost &>(m_host).classRecords();
    return r ? *r : ClassRecordList{};
}

ClassRecordList ClassStore::recordsAt(int breakpoint) const
{
    ClassRecordList out;
    const ClassRecordList *all = const_cast<ClassStoreHost &>(m_host).classRecords();
    if (!all)
        return out;
    const QString bp = QString::number(breakpoint);
    for (const ClassRecord &r : *all)
        if (!r.opaque && r.breakpoint == bp)
            out.append(r);
    return out;
}

qsizetype ClassStore::indexOf(const QString &name, int breakpoint) const
{
    const ClassRecordList *all = const_cast<ClassStoreHost &>(m_host).classRecords();
    if (!all)
        return -1;
    // Records store the breakpoint as text, so one digit is compared instead of building a string:
    // 3 becomes '3'. The bound keeps the result a digit. The name is the full selector with its
    // dot, and the index holds only until the list changes.
    const QChar bp = QChar(u'0' + char16_t(qBound(0, breakpoint, 9)));
    for (qsizetype i = 0; i < all->size(); ++i) {
        const ClassRecord &r = all->at(i);
        if (!r.opaque && r.breakpoint.size() == 1 && r.breakpoint.front() == bp && r.name == name)
            return i;
    }
    return -1;
}

QStringList ClassStore::classNames() const
{
    const ProjectState *s = const_cast<ClassStoreHost &>(m_host).projectState();
    return s ? readClassNameList(s->customClassNameArray) : QStringList{};
}

QStringList ClassStore::lockedClasses() const
{
    const ProjectState *s = const_cast<ClassStoreHost &>(m_host).projectState();
    return s ? readLockedClasses(s->lockedClassArray) : QStringList{};
}

// The whole lock list is read again on each call, so a loop over many names does better to fetch
// lockedClasses() once.
bool ClassStore::isLocked(const QString &bareName) const
{
    return lockedClasses().contains(bareName);
}

QList<ClassDescription> ClassStore::descriptions() const
{
    const ProjectState *s = const_cast<ClassStoreHost &>(m_host).projectState();
    return s ? readClassDescriptions(s->classDescriptionArray) : QList<ClassDescription>{};
}

// The first entry with the name wins. An empty answer can mean no entry or an empty description.
QString ClassStore::descriptionOf(const QString &dottedName) const
{
    for (const ClassDescription &d : descriptions())
        if (d.first == dottedName)
            return d.second;
    return QString();
}

// An unchanged text returns early, so it doesn't mark the project unsaved. A name without an entry
// gets a new one at the end.
void ClassStore::setDescription(const QString &dottedName, const QString &description)
{
    QList<ClassDescription> list = descriptions();
    for (ClassDescription &d : list) {
        if (d.first == dottedName) {
            if (d.second == description)
                return;
            d.second = description;
            setDescriptions(list);
            m_host.setProjectStateUnsaved();
            return;
        }
    }
    list.append({dottedName, description});
    setDescriptions(list);
    m_host.setProjectStateUnsaved();
}

// Like the two setters below, this does nothing without a project state and neither marks the
// project unsaved nor sends a signal; that is left to the caller.
void ClassStore::setClassNames(const QStringList &names)
{
    if (ProjectState *s = m_host.projectState())
        s->customClassNameArray = classNameListValue(names);
}

void ClassStore::setLockedClasses(const QStringList &names)
{
    if (ProjectState *s = m_host.projectState())
        s->lockedClassArray = lockedClassesValue(names);
}

void ClassStore::setDescriptions(const QList<ClassDescription> &descriptions)
{
    if (ProjectState *s = m_host.projectState())
        s->classDescriptionArray = classDescriptionsValue(descriptions);
}

// The active project is answered from its live container. For any other project the host is asked,
// and one that isn't open gives an empty list.
ClassRecordList ClassStore::getProjectClasses(const QString &projectID)
{
    if (projectID == m_host.activeProjectID())
        return records();
    return m_host.projectClassRecords(projectID).value_or(ClassRecordList{});
}

// --- adding ---

void ClassStore::addNewClassToProject(const QString &name)
{
    // The name may come with or without its dot. The name list holds bare names, while the records
    // hold dotted selectors.
    const QString bare = removeDotFromStartOfClassName(name);
    if (bare.isEmpty() || !m_host.classRecords())
        return;
    QStringList names = classNames();
    if (!names.contains(bare)) {
        names.append(bare);
        setClassNames(names);
        Q_EMIT classNamesChanged();
    }
    // Runs for listed names too, since a known class may still lack a record at the active
    // breakpoint.
    addClassToCoreDataArray(bare);
    m_selectedClassName = name;
    Q_EMIT classTargeted(name);
}

void ClassStore::addClassToCoreDataArray(const QString &name)
{
    ClassRecordList *all = m_host.classRecords();
    if (!all || name.isEmpty())
        return;
    // The dot is taken off and then checked for, so both spellings of a name are looked up and
    // stored in one form.
    const QString dotted = checkIfClassNeedsDot(removeDotFromStartOfClassName(name));
    const int bp = m_host.activeBreakpoint();
    // The new record has empty rules and belongs to the active breakpoint alone. An existing
    // record keeps its rules.
    if (indexOf(dotted, bp) < 0)
        all->append(ClassRecord{dotted, QString(), QString::number(bp)});
}

bool ClassStore::addSingleProjectClass(const QString &json, QString *error)
{
    ClassRecordList *all = m_host.classRecords();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    const QJsonObject object = doc.object();
    const QString name = object.value(QStringLiteral("name")).toString().trimmed();
    const QJsonValue bpValue = object.value(QStringLiteral("breakpoint"));
    // The breakpoint may be a number or text, so 2 and "2" mean the same. A fraction such as 2.5
    // turns into 0 and is refused below.
    const QString breakpoint = bpValue.isDouble() ? QString::number(bpValue.toInt()) : bpValue.toString();
    const QString rules = object.value(QStringLiteral("rules")).toString();
    // The first failing check decides the message, and no record is added until all have passed.
    // The last check captures the rules wrapped in the selector and looks only at the count, so a
    // body that splits into several records is refused.
    QString problem;
    if (!all)
        problem = QStringLiteral("No project is open.");
    else if (!doc.isObject())
        problem = QStringLiteral("The class data is not a JSON object.");
    else if (name.isEmpty() || name.contains(QLatin1Char('{')) || name.contains(QLatin1Char('}')))
        problem = QStringLiteral("The class has no usable selector.");
    else if (!QStringList{"1", "2", "3", "4"}.contains(breakpoint))
        problem = QStringLiteral("The class names no breakpoint from 1 to 4.");
    else if (captureClassCSS(QString(name + QLatin1Char('{') + rules + QLatin1Char('}')), 1).records.size() != 1)
        problem = QStringLiteral("The class rules are not one CSS rule body.");
    if (!problem.isEmpty()) {
        qCWarning(lcClasses).noquote() << "addSingleProjClass refused:" << problem;
        if (error)
            *error = problem;
        return false;
    }
    // A selector that already has a record at this breakpoint keeps its old rules, and the answer
    // is still true.
    if (indexOf(name, breakpoint.toInt()) < 0)
        all->append(ClassRecord{name, rules, breakpoint});
    return true;
}

namespace {

// The class-list names of the records, in record order, once each.
QStringList ruledClassNames(const ClassRecordList &records)
{
    QStringList ruled;
    QSet<QString> seen;
    for (const ClassRecord &r : records) {
        if (r.opaque)
            continue;
        // A class with records at breakpoints 1 and 2 is listed once, at the place of its first
        // record.
        const std::optional<QString> n = classNameOfRecord(r.name);
        if (!n || seen.contains(*n))
            continue;
        seen.insert(*n);
        ruled.append(*n);
    }
    return ruled;
}

} // namespace

void ClassStore::refreshClassNameArray()
{
    // With an empty set no listed class counts as having lost its rules, so those without rules
    // stay in the list.
    rebuildClassNames({});
}

void ClassStore::rebuildClassNames(const QSet<QString> &ruledBefore)
{
    const ClassRecordList *all = m_host.classRecords();
    if (!all)
        return;
    // Classes follow their rules' order. A listed class without rules (made
    // and not styled yet) is still the user's and keeps its place after the
    // class listed before it, unless its rules have just gone with the rest
    // of the class CSS (an undo or redo of a class's removal or addition).
    const QStringList ruled = ruledClassNames(*all);
    QSet<QString> seen(ruled.cbegin(), ruled.cend());
    QHash<QString, QStringList> unruledAfter; // "" for those before every ruled class
    QString previous;
    // For example, with rules for c and a in that order and the old list x, a, y, c, the name x is
    // filed before every ruled class and y after a. The result is x, c, a, y: an unstyled class
    // moves along with the ruled class it followed.
    for (const QString &name : classNames()) {
        if (seen.contains(name)) {
            previous = name;
            continue;
        }
        seen.insert(name);
        if (!ruledBefore.contains(name))
            unruledAfter[previous].append(name);
    }
    QStringList names = unruledAfter.value(QString());
    for (const QString &name : std::as_const(ruled))
        names << name << unruledAfter.value(name);
    // No signal is sent here, so a caller whose views must follow sends classNamesChanged itself.
    setClassNames(names);
}

// --- rebuild and merge ---

QStringList ClassStore::capture(const QString &text, int breakpoint, ClassRecordList &into)
{
    ClassCSSCapture captured = captureClassCSS(text, breakpoint);
    // New keys join the set as well, so the first record of a selector and breakpoint wins,
    // whether it was there before or comes from this text. Opaque records skip the check and are
    // always added.
    QSet<QString> present;
    for (const ClassRecord &r : std::as_const(into))
        if (!r.opaque)
            present.insert(key(r.breakpoint, r.name));
    for (ClassRecord &r : captured.records) {
        if (!r.opaque) {
            const QString k = key(r.breakpoint, r.name);
            if (present.contains(k))
                continue;
            present.insert(k);
        }
        into.append(std::move(r));
    }
    // Problems don't stop the merge: the records that were captured are already in the list.
    for (const QString &problem : std::as_const(captured.problems))
        qCWarning(lcClasses).noquote() << "Class CSS of breakpoint" << breakpoint << ":" << problem;
    return captured.problems;
}

// Changes the records alone. The name list, the stored CSS and the canvas stay as they were until
// the caller refreshes them.
QStringList ClassStore::captureClassData(const QString &text, int breakpoint)
{
    ClassRecordList *all = m_host.classRecords();
    return all ? capture(text, breakpoint, *all) : QStringList{};
}

QStringList ClassStore::generateClassDataArray(const QStringList &texts)
{
    ClassRecordList *all = m_host.classRecords();
    if (!all)
        return {};
    // The new records are built aside because the old ones are still needed below. A list with
    // fewer than four texts counts as having empty ones at the end.
    ClassRecordList fresh;
    QStringList problems;
    for (int bp = 1; bp <= 4; ++bp)
        problems << capture(texts.value(bp - 1), bp, fresh);
    // Must be read before the next line replaces the records. The rebuild uses it to drop listed
    // classes that had rules before and have none now.
    const QStringList ruledBefore = ruledClassNames(*all);
    *all = std::move(fresh);
    // Compiles from the host's container, so it has to follow the replacement.
    setInitialRenderedCSS();
    rebuildClassNames(QSet<QString>(ruledBefore.cbegin(), ruledBefore.cend()));
    return problems;
}

QStringList ClassStore::injectTemplateClasses(const QStringList &texts)
{
    ClassRecordList *all = m_host.classRecords();
    if (!all)
        return {};
    QStringList problems;
    for (int bp = 1; bp <= 4; ++bp)
        problems << capture(texts.value(bp - 1), bp, *all);
    // The name list is rebuilt before the signal below, so that listeners read the merged names.
    refreshClassNameArray();
    refreshClassDataInDoc(true);
    Q_EMIT classNamesChanged();
    return problems;
}

void ClassStore::setUpDefaultClassCoreDataArray()
{
    // The name list gets "container" from this rule through the rebuild.
    generateClassDataArray({kDefaultClassCSS, QString(), QString(), QString()});
    QList<ClassDescription> list = descriptions();
    list.append({QStringLiteral(".container"), QStringLiteral("This class targets the main site container.")});
    // Written directly instead of through setDescription, which would mark the project unsaved.
    setDescriptions(list);
}

// --- pushing ---

void ClassStore::injectNewClassesIntoZone(int breakpoint)
{
    const ClassRecordList *all = m_host.classRecords();
    if (!all)
        return;
    const AssetPathSwap swap = m_host.assetPathSwap();
    const QString css = compileBreakpointCSS(*all, breakpoint, &swap);
    // The text goes in as a value and as text content: a style element's
    // content is never parsed as markup, so nothing in it can run.
    m_host.executeJS(QStringLiteral("setClassZoneCSS(zone_id, css);"),
                     {{QStringLiteral("zone_id"), getClassZoneName(breakpoint)}, {QStringLiteral("css"), css}});
    // Mask previews only when the breakpoint has mask rules. A value edit
    // tells whether it touched one; anything else scans the text (a
    // skip-table search: the plain one walks every character).
    static const QStringMatcher matcher(QStringLiteral("mask-"));
    // A project seen for the first time gets an entry of zeros. Slot 0 belongs to no breakpoint
    // and serves as the marker: filling the array with -1 makes it nonzero, so this runs once per
    // project.
    std::array<int, 5> &known = m_maskRules[m_host.activeProjectID()];
    if (known[0] == 0)
        known.fill(-1);
    const int at = qBound(1, breakpoint, 4);
    // The short way needs a known state. An edit that touches no mask leaves a known 1 at 1 and a
    // known 0 at 0. Removing the last mask declaration still counts as touching one, so the
    // preview runs again and its zone is emptied.
    bool mask = false;
    if (m_editTouchesMask && known[at] >= 0)
        mask = known[at] == 1 || *m_editTouchesMask;
    else
        mask = matcher.indexIn(css) >= 0;
    known[at] = mask ? 1 : 0;
    if (mask)
        processBase64PreviewClasses(recordsAt(breakpoint), breakpoint);
    updateStoredRenderedProjCSS(css, breakpoint, true);
}

// The active breakpoint is enough when only its records changed. The signal goes out after the
// push and carries 0 when all four were pushed.
void ClassStore::refreshClassDataInDoc(bool allBreakpoints)
{
    if (!m_host.classRecords())
        return;
    if (allBreakpoints)
        for (int bp = 1; bp <= 4; ++bp)
            injectNewClassesIntoZone(bp);
    else
        injectNewClassesIntoZone(m_host.activeBreakpoint());
    m_host.executeJS(QStringLiteral("endFreehandDrag();"));
    m_host.setProjectStateUnsaved();
    Q_EMIT classesPushed(allBreakpoints ? 0 : m_host.activeBreakpoint());
}

void ClassStore::pushClassesForLoad()
{
    // Unlike refreshClassDataInDoc, this sends no signal and leaves a freehand drag alone.
    if (!m_host.classRecords())
        return;
    for (int bp = 1; bp <= 4; ++bp)
        injectNewClassesIntoZone(bp);
}

void ClassStore::publishClassReorder(int breakpoint)
{
    injectNewClassesIntoZone(breakpoint);
    m_host.setProjectStateUnsaved();
    Q_EMIT classesPushed(breakpoint);
}

// The stored text is written before the code page is told, so whatever reads it during that call
// finds the new CSS.
void ClassStore::updateStoredRenderedProjCSS(const QString &css, int breakpoint, bool refreshCodePage)
{
    if (QVariantMap *rendered = m_host.renderedProjCSS())
        rendered->insert(QString::number(breakpoint), css);
    if (refreshCodePage && m_host.activePageIsCodePage())
        codePageHooks().updateProjectCSS(QString::number(breakpoint), QString());
}

// Brings the stored CSS up to date without a canvas push and without telling an open code page.
// setInitialRenderedCSS does the same but tells it.
void ClassStore::getAllStoredProjCSS()
{
    const ClassRecordList all = records();
    const AssetPathSwap swap = m_host.assetPathSwap();
    for (int bp = 1; bp <= 4; ++bp)
        updateStoredRenderedProjCSS(compileBreakpointCSS(all, bp, &swap), bp, false);
}

void ClassStore::setInitialRenderedCSS()
{
    const ClassRecordList all = records();
    const AssetPathSwap swap = m_host.assetPathSwap();
    for (int bp = 1; bp <= 4; ++bp)
        updateStoredRenderedProjCSS(compileBreakpointCSS(all, bp, &swap), bp, true);
}

void ClassStore::processBase64PreviewClasses(const ClassRecordList &list, int breakpoint)
{
    // The generation array is indexed by breakpoint, so other numbers must not get past this
    // point.
    if (breakpoint < 1 || breakpoint > 4)
        return;
    // Which files may be read is decided here, on the main thread; the worker
    // only reads the chosen files.
    struct Item
    {
        QString name, property, path;
    };
    QList<Item> items;
    for (const ClassRecord &r : list) {
        // A plain text search spares most records the parsing of their declarations.
        if (!r.rules.contains(QLatin1String("mask-image:")) && !r.rules.contains(QLatin1String("mask-border-source:")))
            continue;
        for (const CSSDeclaration &d : parseCSSDeclarations(r.rules)) {
            if (d.property != QLatin1String("mask-image") && d.property != QLatin1String("mask-border-source"))
                continue;
            const auto address = urlFromCSSValue(d.value);
            // Web addresses are no local files and need no inline copy. Other addresses count only
            // if the host names a project file for them.
            if (!address || address->isEmpty() || address->startsWith(QLatin1String("http")))
                continue;
            const QString file = m_host.projectAssetFile(*address);
            if (!file.isEmpty())
                items.append({r.name, d.property, file});
        }
    }
    // Counted even when no file was found: the empty result then clears the preview zone and
    // outdates any work still running for this breakpoint.
    const int generation = ++m_previewGeneration[breakpoint];
    QPointer<ClassStore> self(this);
    const QString zone = getClassPreviewZoneID(breakpoint);
    // The worker gets copies of all it needs. It carries the pointer to the store along but must
    // not use it, as the store may be destroyed on the main thread meanwhile.
    QThreadPool::globalInstance()->start([self, items, breakpoint, generation, zone] {
        QString css;
        for (const Item &item : items)
            if (const auto url = dataURLForFile(item.path))
                css += QStringLiteral("%1{%2:url(\"%3\");}").arg(item.name, item.property, *url);
        // Breakpoint 1 goes in without a media query. An empty text stays empty, so the zone is
        // cleared rather than given an empty query.
        if (breakpoint >= 2 && !css.isEmpty())
            css = addClassMediaQuery(css, breakpoint);
        // Queued to the application object, so the check of the pointer and the call to the host
        // both run on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, css, breakpoint, generation, zone] {
                // A later push of the same breakpoint replaces this one.
                if (!self || self->m_previewGeneration[breakpoint] != generation)
                    return;
                self->m_host.executeJS(
                    QStringLiteral("setClassZoneCSS(zone_id, css);"),
                    {{QStringLiteral("zone_id"), QLatin1Char('#') + zone}, {QStringLiteral("css"), css}});
            },
            Qt::QueuedConnection);
    });
}

} // namespace zunds
