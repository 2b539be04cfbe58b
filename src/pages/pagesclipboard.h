#pragma once

#include "canvas/clipboard/objectclipboard.h"
#include "canvas/clipboard/objectpastemerge.h"
#include "model/pageobj.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

class DataPasteboard;
class PageOperations;

// The label the canvas gets with pasted pages.
inline const QString kPastedPageLabel = QStringLiteral("[Zunds Page Element]");

// The pages copy as a binary property list; empty on failure.
QByteArray encodePagesClipboard(const QVariantMap &dictionary);
// Reads a pages copy (outside input) with the bounded reader: a dictionary
// with a project identifier in `project_ID`, `paste_pages` and `items` (page
// ids) and `data` (entries of the object clipboard's form, each with a page
// id of digits in `pageID` and a dictionary in `page_object`). Entries that
// fail their checks are left out; nothing, with the reason, for the rest.
std::optional<QVariantMap> decodePagesClipboard(const QByteArray &bytes, QString *reason = nullptr);

// A pasted page record made fit for the project it joins.
struct PastedPageRecord
{
    pageObjPtr page;
    QString newPageID;   // set when the page got another id
    QString pageName;    // the name it came with, when it had to change
    QString newPageName; // the name it got
};

// The record of a pasted page: the fields of `pageObject`, then an id of
// digits no page of `existing` has (the source id when free), a name cleaned
// like a typed one and free in its three case forms ("index" is never a
// pasted page's name), a known suffix, a cleaned custom address, and only
// those attachments that carry their bytes or whose file `attachmentPaths`
// (the source project's, when open here) lists.
PastedPageRecord pastedPageRecord(const QVariantMap &pageObject, const QString &sourcePageID,
                                  const QList<pageObjPtr> &existing,
                                  const std::optional<QStringList> &attachmentPaths);

// The page container's id attribute `id="pc-<old>"` written with the new id.
QString rewritePageContainerID(const QString &html, const QString &oldID, const QString &newID);

// Copying the navigator's pages to the clipboard and pasting them: into the
// project they came from as duplicates, into another one with their classes,
// swatches, assets, interactions and code widgets merged first.
class PagesClipboard
{
public:
    struct Host
    {
        std::function<QString()> activeProjectID;
        // Evaluates a script in the active canvas; an invalid value when it threw.
        std::function<void(const QString &, std::function<void(const QVariant &)>)> evaluate;
        std::function<void(const QString &)> executeJS;
        std::function<std::optional<ObjectClipboardSource>()> copySource;
        // The page attachment paths of an open project; nothing when it is not open here.
        std::function<std::optional<QStringList>(const QString &)> openProjectAttachmentPaths;
        ObjectPasteMergeHost merge;
        std::function<void(const QString &)> errorAlert;
        std::function<void()> calculateAllClassUsage;
        DataPasteboard *pasteboard = nullptr;
    };

    enum class PasteResult
    {
        Nothing,
        Duplicated,
        Imported,
    };

    PagesClipboard(PageOperations &pages, Host host);

    // Copies the pages (ids in row order); `done` hears whether the clipboard was written.
    void copy(const QStringList &pageIDs, std::function<void(bool)> done = {});
    // The canvas's answer to a copy: builds the pages copy and writes it.
    bool copyAnswered(const QStringList &pageIDs, const QVariant &answer);
    PasteResult paste();
    void processPastingExternalProjectPages(const QVariantList &entries);

private:
    void pastePageIntoProject(const QVariantMap &entry);

    PageOperations &m_pages;
    Host m_host;
};

} // namespace zunds
