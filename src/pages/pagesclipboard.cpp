// Pages copied in the navigator and pasted into the same or another project.
#include "pages/pagesclipboard.h"

#include "code/codepagehooks.h"

#include "interactions/interactionhooks.h"
#include "model/archive/plainplist.h"
#include "model/freenames.h"
#include "model/identifiers.h"
#include "model/objecthelpers.h"
#include "model/text/jsliteral.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/pagescripts.h"
#include "platform/datapasteboard.h"
#include "assets/clipboard/assetpayload.h"

#include <QJsonDocument>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace zunds {

namespace {

// The clipboard is outside input, so it is bounded before its contents are used: the byte size,
// 268,435,456 at most, is checked before parsing starts, and the depth and value ceilings go to
// the reader itself.
constexpr qsizetype kPagesClipMaxBytes = 256 * 1024 * 1024;
constexpr int kPagesClipMaxDepth = 26;
constexpr quint64 kPagesClipMaxValues = 4'000'000;

// Compares the stored type instead of calling toString() straight away, because QVariant converts
// freely: a number 12 would become the text "12" and slip through an identifier check.
bool pagesClipIsText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// Accepts a name that can stand as one file name and nothing more. "photo.png" passes; "", "..",
// "../photo.png", "a\b" and a name with a null character inside do not. Both slash kinds are
// refused on every platform.
bool pagesClipSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Filters the attachments of a pasted page in three steps. An entry whose `Name` is not a plain
// file name is dropped at once. One whose `Path` is in `paths` is kept whole, path included. Of
// the rest only those with non-empty bytes in `Data` stay, without their path. When `paths` is
// empty (nullopt), no path can be confirmed and bytes are the only way in.
QVariantList pagesClipAttachments(const QVariantList &attachments, const std::optional<QStringList> &paths)
{
    QVariantList kept;
    for (const QVariant &item : attachments) {
        QVariantMap entry = item.toMap();
        if (!pagesClipSingleComponent(entry.value(QStringLiteral("Name")).toString()))
            continue;
        const QVariant data = entry.value(QStringLiteral("Data"));
        const bool carriesBytes = data.typeId() == QMetaType::QByteArray && !data.toByteArray().isEmpty();
        const QString path = entry.value(QStringLiteral("Path")).toString();
        if (paths && paths->contains(path)) {
            kept.append(entry);
        } else if (carriesBytes) {
            // The bytes travel; a path the source project does not list is not trusted.
            entry.remove(QStringLiteral("Path"));
            kept.append(entry);
        } else {
            qCInfo(lcPages) << "Pasted attachment left out:" << entry.value(QStringLiteral("Name")).toString();
        }
    }
    return kept;
}

} // namespace

QByteArray encodePagesClipboard(const QVariantMap &dictionary)
{
    return archive::writePlainPlist(dictionary);
}

// Checks run from cheap to costly and stop at the first one that condemns the whole copy: size,
// parsing, project identifier, the `paste_pages` marker. After that a bad item or entry costs only
// itself, so the result may hold an empty `items` or `data` list, and paste() has to test for
// that.
std::optional<QVariantMap> decodePagesClipboard(const QByteArray &bytes, QString *reason)
{
    // Gives each refusal one exit: the reason is written when the caller asked for it, and the
    // empty optional is returned.
    auto fail = [reason](const QString &why) -> std::optional<QVariantMap> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (bytes.isEmpty() || bytes.size() > kPagesClipMaxBytes)
        return fail(QStringLiteral("empty or too large"));
    QString error;
    const std::optional<QVariant> root =
        archive::readPlainPlist(bytes, {kPagesClipMaxDepth, kPagesClipMaxValues, true}, &error);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return fail(error.isEmpty() ? QStringLiteral("not a dictionary of plain values") : error);
    QVariantMap d = root->toMap();
    const QVariant id = d.value(QStringLiteral("project_ID"));
    if (!pagesClipIsText(id) || !isProjectIdentifier(id.toString()))
        return fail(QStringLiteral("project_ID is not a project identifier"));
    if (!d.contains(QStringLiteral("paste_pages")))
        return fail(QStringLiteral("not a pages copy"));
    // The raw list is replaced by one of checked page ids, so paste() can read `items` as a string
    // list without testing the types again.
    QStringList items;
    for (const QVariant &item : d.value(QStringLiteral("items")).toList())
        if (pagesClipIsText(item) && isValidPageID(item.toString()))
            items << item.toString();
    d.insert(QStringLiteral("items"), items);
    QVariantList data;
    for (const QVariant &item : d.value(QStringLiteral("data")).toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        QString why;
        // The object clipboard's own check runs first and its result, not the raw item, is what
        // goes on. The page fields are tested on that result: `pageID` must be text and a valid
        // id, `page_object` a dictionary. `why` stays empty when only the page fields failed,
        // which the log words as "no page".
        const std::optional<QVariantMap> entry = checkObjectClipboard(item.toMap(), &why);
        const QVariant pageID = entry ? entry->value(QStringLiteral("pageID")) : QVariant();
        if (!entry || !pagesClipIsText(pageID) || !isValidPageID(pageID.toString()) ||
            entry->value(QStringLiteral("page_object")).typeId() != QMetaType::QVariantMap) {
            qCWarning(lcPages) << "Pasted page entry refused:" << (why.isEmpty() ? QStringLiteral("no page") : why);
            continue;
        }
        data.append(*entry);
    }
    d.insert(QStringLiteral("data"), data);
    return d;
}

// Works on a fresh object, so `existing` is only read and the caller decides when the page joins
// the list. `newPageID` and `newPageName` stay empty when the page keeps what it came with;
// processPastingExternalProjectPages() relies on that to tell whether anything has to be renamed.
PastedPageRecord pastedPageRecord(const QVariantMap &pageObject, const QString &sourcePageID,
                                  const QList<pageObjPtr> &existing,
                                  const std::optional<QStringList> &attachmentPaths)
{
    PastedPageRecord out;
    out.page = pageObj::create();
    pageObj &page = *out.page;
    applyDictionaryToObject(pageObject, &page);

    // An invalid source id counts as taken, so both cases end in a generated id. With pages 1 and
    // 3 present, source id 4 is kept, while 3 or an invalid id gets a new one.
    bool idTaken = !isValidPageID(sourcePageID);
    for (const pageObjPtr &other : existing)
        idTaken = idTaken || (other && other->pageId() == sourcePageID);
    if (idTaken) {
        out.newPageID = generateUniquePageID(existing);
        page.setPageId(out.newPageID);
    } else {
        page.setPageId(sourcePageID);
    }

    // The name goes through cleaning, then a fallback, then the search for a free one. It is
    // compared with the name as it arrived, so a change made by cleaning alone is also reported in
    // `newPageName`.
    const QString given = page.name();
    QString name = checkPageName(given);
    if (name.isEmpty())
        name = QStringLiteral("page");
    QStringList names = pageNames(existing);
    // Adding the name itself and "index" to the taken names forces a new name even if the project
    // has no such page. "INDEX" puts both "INDEX" and "index" on the list, so the test below finds
    // it taken.
    if (name.compare(QLatin1String("index"), Qt::CaseInsensitive) == 0)
        names << name << QStringLiteral("index");
    if (pageNameTaken(name, names))
        name = getNextAvailablePageName(name, names);
    if (name != given) {
        out.pageName = given;
        out.newPageName = name;
        page.setName(name);
    }

    const QString suffix = allowedPageSuffix(page.pageSuffix());
    page.setPageSuffix(suffix.isEmpty() ? QStringLiteral("html") : suffix);
    page.setCustomURL(checkCustomURL(page.customURL()));
    page.setPageAttachments(pagesClipAttachments(page.pageAttachments(), attachmentPaths));
    return out;
}

// The closing quote is part of the searched text, so changing 3 to 7 turns `id="pc-3"` into
// `id="pc-7"` and leaves `id="pc-31"` alone.
QString rewritePageContainerID(const QString &html, const QString &oldID, const QString &newID)
{
    QString out = html;
    return out.replace(QStringLiteral("id=\"pc-%1\"").arg(oldID), QStringLiteral("id=\"pc-%1\"").arg(newID));
}

PagesClipboard::PagesClipboard(PageOperations &pages, Host host) : m_pages(pages), m_host(std::move(host)) {}

// Ids without a page are dropped first. With none left, or no canvas to ask, `done` hears false
// before this returns; otherwise it is called from the canvas's answer. That callback holds this
// object by pointer, so the object has to live until the answer is in.
void PagesClipboard::copy(const QStringList &pageIDs, std::function<void(bool)> done)
{
    QStringList ids;
    for (const QString &id : pageIDs)
        if (isValidPageID(id) && getPageObjWithID(id, m_pages.pages()))
            ids << id;
    if (ids.isEmpty() || !m_host.evaluate) {
        if (done)
            done(false);
        return;
    }
    m_host.evaluate(scriptCall(QStringLiteral("copyZundPageDataToPasteboard"), {jsLiteral(ids.join(QLatin1Char(',')))}),
                    [this, ids, done](const QVariant &answer) {
                        const bool ok = copyAnswered(ids, answer);
                        if (done)
                            done(ok);
                    });
}

// Expects a list of maps, each with an `id` and a `payload` that is JSON text. A wrong answer or a
// missing project or pasteboard shows the alert; an element that can't be used is just skipped.
bool PagesClipboard::copyAnswered(const QStringList &pageIDs, const QVariant &answer)
{
    auto problem = [this](const QString &log) {
        qCWarning(lcPages).noquote() << log;
        if (m_host.errorAlert)
            m_host.errorAlert(QObject::tr("There was a problem copying the selected pages."));
        return false;
    };
    if (!answer.isValid() || answer.isNull())
        return problem(QStringLiteral("JS returned nil"));
    if (answer.typeId() != QMetaType::QVariantList)
        return problem(QStringLiteral("Expected NSDictionary but got %1").arg(QString::fromLatin1(answer.typeName())));
    const std::optional<ObjectClipboardSource> source = m_host.copySource ? m_host.copySource() : std::nullopt;
    if (!source || !m_host.pasteboard)
        return problem(QStringLiteral("No project to copy from"));

    QVariantList entries;
    for (const QVariant &element : answer.toList()) {
        const QVariantMap e = element.toMap();
        const QString id = e.value(QStringLiteral("id")).toString();
        // The page is looked up again because the answer arrives later than the request, and the
        // page may be gone by then.
        const pageObjPtr page = getPageObjWithID(id, m_pages.pages());
        QVariantMap payload =
            QJsonDocument::fromJson(e.value(QStringLiteral("payload")).toString().toUtf8()).toVariant().toMap();
        if (!page || payload.isEmpty())
            continue;
        // A code page's own code names the resources it uses.
        if (page->type() == QLatin1String("code")) {
            const QVariantMap found = codePageHooks().collectPageCodeResources(id, page->pageCode());
            // A kind of resource found in the code replaces what the payload had under that key;
            // an empty result leaves the payload as it was.
            for (const char *key : {"assets", "classes", "interactions"})
                if (!found.value(QLatin1String(key)).toList().isEmpty())
                    payload.insert(QLatin1String(key), found.value(QLatin1String(key)));
        }
        std::optional<QVariantMap> entry = createZundsObjPasteBoardData(payload, *source);
        if (!entry)
            continue;
        entry->insert(QStringLiteral("pageID"), id);
        entry->insert(QStringLiteral("page_object"), dictionaryFromObjectProperties(page.get()));
        entries.append(*entry);
    }
    // `items` lists the pages asked for, even one whose entry was skipped above. Pasting into the
    // same project needs only `items`, pasting into another one only `data`, so a copy without
    // entries is still written.
    const QVariantMap dictionary{{QStringLiteral("project_ID"), source->projectID},
                                 {QStringLiteral("paste_pages"), 1},
                                 {QStringLiteral("items"), pageIDs},
                                 {QStringLiteral("data"), entries}};
    const QByteArray bytes = encodePagesClipboard(dictionary);
    if (bytes.isEmpty()) {
        qCWarning(lcPages) << "Failed to serialize dict: empty property list";
        return false;
    }
    return m_host.pasteboard->writeData(kPagesClipboardType, bytes);
}

// Chooses the path by comparing the copy's `project_ID` with the active project. Nothing is
// returned alike for a missing clipboard type, a refused copy and a copy with no usable page.
PagesClipboard::PasteResult PagesClipboard::paste()
{
    if (!m_host.pasteboard)
        return PasteResult::Nothing;
    const DataPasteboard::Contents contents = m_host.pasteboard->read({kPagesClipboardType});
    if (!contents.types.contains(kPagesClipboardType))
        return PasteResult::Nothing;
    QString reason;
    const std::optional<QVariantMap> d = decodePagesClipboard(contents.data.value(kPagesClipboardType), &reason);
    if (!d) {
        qCWarning(lcPages) << "Pasted pages refused:" << reason;
        return PasteResult::Nothing;
    }
    const QString active = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    // Within one project only the ids count: the pages are duplicated as they are now, not as they
    // were when copied, and ids deleted since then are left out.
    if (d->value(QStringLiteral("project_ID")).toString() == active) {
        QStringList ids;
        for (const QString &id : d->value(QStringLiteral("items")).toStringList())
            if (getPageObjWithID(id, m_pages.pages()))
                ids << id;
        if (ids.isEmpty())
            return PasteResult::Nothing;
        // The whole queue is set before the first step. duplicateNextBatchPage() handles one id
        // per call, so the others wait for further calls.
        m_pages.batchDuplicatePageArray = ids;
        m_pages.duplicateNextBatchPage();
        return PasteResult::Duplicated;
    }
    const QVariantList data = d->value(QStringLiteral("data")).toList();
    if (data.isEmpty())
        return PasteResult::Nothing;
    processPastingExternalProjectPages(data);
    return PasteResult::Imported;
}

// Takes the entries one at a time, and the page list is read anew for each. Two entries that share
// an id or a name therefore get different ones, because the first is already in the list when the
// second is checked.
void PagesClipboard::processPastingExternalProjectPages(const QVariantList &entries)
{
    if (!m_pages.state())
        return;
    for (const QVariant &item : entries) {
        QVariantMap entry = item.toMap();
        const QString sourceID = entry.value(QStringLiteral("project_ID")).toString();
        // Asked per entry with the entry's own project id. Without an answer, only attachments
        // that carry bytes survive.
        const std::optional<QStringList> attachmentPaths =
            m_host.openProjectAttachmentPaths ? m_host.openProjectAttachmentPaths(sourceID) : std::nullopt;
        const PastedPageRecord record =
            pastedPageRecord(entry.value(QStringLiteral("page_object")).toMap(),
                             entry.value(QStringLiteral("pageID")).toString(), m_pages.pages(), attachmentPaths);
        if (!record.newPageID.isEmpty())
            entry.insert(QStringLiteral("newPageID"), record.newPageID);
        if (!record.newPageName.isEmpty()) {
            entry.insert(QStringLiteral("pageName"), record.pageName);
            entry.insert(QStringLiteral("newPageName"), record.newPageName);
        }
        // The record has to be in the list before pastedPageArrived() runs: selecting an id the
        // list lacks would fall back to the home page.
        m_pages.insertPastedPage(record.page);
        pastePageIntoProject(entry);
        m_pages.pastedPageArrived(record.page->pageId());
        if (m_host.calculateAllClassUsage)
            m_host.calculateAllClassUsage();
    }
}

void PagesClipboard::pastePageIntoProject(const QVariantMap &entry)
{
    const QString pageID = entry.value(QStringLiteral("pageID")).toString();
    const QString newPageID = entry.value(QStringLiteral("newPageID")).toString();
    PastedMarkupOptions options;
    options.label = kPastedPageLabel;
    // Only a page with another id needs its container rewritten. The lambda holds both ids by
    // value, so it does not depend on the locals of this call.
    if (!newPageID.isEmpty())
        options.rewriteMarkup = [pageID, newPageID](const QString &html) {
            return rewritePageContainerID(html, pageID, newPageID);
        };
    // Runs even without a canvas, since the merge is done through the host and the returned script
    // is only its canvas side. The rename goes out after that script and names the id the page
    // ended up with.
    const QString script = mergePastedObjects(entry, m_host.merge, options);
    if (m_host.executeJS) {
        m_host.executeJS(script);
        const QString newName = entry.value(QStringLiteral("newPageName")).toString();
        if (!newName.isEmpty())
            m_host.executeJS(scriptCall(QStringLiteral("updatePageName"),
                                        {jsLiteral(newName), jsLiteral(newPageID.isEmpty() ? pageID : newPageID)}));
    }
}

// --- the page list's side ---

void PageOperations::insertPastedPage(const pageObjPtr &page)
{
    ProjectState *s = state();
    if (!s || !page)
        return;
    s->pageData.append(page);
    m_navigator->newPageAdded(*page);
    interactionHooks().populateMasterPageMenu();
    m_navigator->resetSearch();
    m_navigator->reloadContent(true, false);
    afterPageListChange();
}

void PageOperations::pastedPageArrived(const QString &pageID)
{
    setActiveProjPage(pageID);
    refreshThumb(pageID);
    setUnsaved();
}

} // namespace zunds
