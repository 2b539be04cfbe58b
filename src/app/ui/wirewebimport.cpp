// Importing a web page: the navigator's "+" menu asks for the address, the
// importer fetches the page and its files under a progress sheet with Cancel,
// the media become assets in one batch, and the result becomes a new code
// page of the active project.
#include "app/ui/wirewebimport.h"

#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "assets/assethooks.h"
#include "model/freenames.h"
#include "model/project/projectstate.h"
#include "pages/pagenames.h"
#include "pages/pageoperations.h"
#include "pages/ui/pagenavigator.h"
#include "pages/webpageimport.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QJsonObject>
#include <QPointer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <memory>

namespace zunds {

namespace {

// The struct has no Q_OBJECT of its own, so a lookup by this type matches QObjects in general. The
// object name is what picks out the right child, and it must stay unique among the window's direct
// children.
struct WebImportWiring : QObject
{
    WebPageImporter *importer = nullptr;
};

// Null until wireWebPageImport has run for this window.
WebImportWiring *webImportWiring(mainAppWindow &window)
{
    return window.findChild<WebImportWiring *>(QStringLiteral("webImportWiring"), Qt::FindDirectChildrenOnly);
}

// A stored style sheet and an imported one, both kept: the import never
// throws away what the user wrote.
QString joinedAdditionalCSS(const QString &own, const QString &imported)
{
    // A style sheet of nothing but blanks counts as empty and is dropped.
    if (own.trimmed().isEmpty())
        return imported;
    // The line break keeps the two sheets from running together: "a{}" and "b{}" give "a{}", a new
    // line, then "b{}". A sheet that already ends in a line break gets no second one. The imported
    // rules come last, so at equal specificity they win.
    return own + (own.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + imported;
}

// What was left out of an import, for one message: the first lines and a count.
QString importLeftOutText(const QStringList &lines)
{
    // Eleven lines show the first eight and "…and 3 more."; exactly eight show in full, without a
    // count.
    const qsizetype shown = std::min<qsizetype>(lines.size(), 8);
    QString text = lines.mid(0, shown).join(QLatin1Char('\n'));
    if (lines.size() > shown)
        text += QLatin1Char('\n') + QObject::tr("…and %1 more.").arg(lines.size() - shown);
    return text;
}

// The imported page as a new code page: no page is overwritten. Its media
// are assets already; `notAdded` lists what was left out.
void addImportedPage(mainAppWindow &window, const WebPageImportOutcome &outcome, const QStringList &notAdded)
{
    ZundsDocument &doc = window.document();
    PageOperations &pages = documentPageOperations(doc);
    // The state was checked before the download began, but that ran asynchronously and the project
    // may be gone by now.
    if (!pages.state())
        return;
    const QVariantMap &values = outcome.page.values;
    QString name = checkPageName(values.value(QStringLiteral("title")).toString());
    // "index" is not taken in any letter case, so a page titled "Index" becomes "imported-page",
    // as does one whose title leaves no name.
    if (name.isEmpty() || name.compare(QLatin1String("index"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("imported-page");
    // This comes after the fallback, so a second "imported-page" is also given a free name.
    name = getNextAvailablePageName(name, pageNames(pages.pages()));
    // The title, social card and attachments are missing here because they are set by page id,
    // which comes only with the reply.
    const QJsonObject body{{QStringLiteral("name"), name},
                           {QStringLiteral("pageCode"), outcome.page.html},
                           {QStringLiteral("keywords"), values.value(QStringLiteral("keywords")).toString()},
                           {QStringLiteral("pageDescription"),
                            checkPageDescription(values.value(QStringLiteral("description")).toString())},
                           {QStringLiteral("bodyClasses"), QString()},
                           {QStringLiteral("customURL"), QString()},
                           {QStringLiteral("pageType"), QStringLiteral("code")},
                           {QStringLiteral("showNav"), QString()},
                           {QStringLiteral("pageSuffix"), QStringLiteral("html")},
                           {QStringLiteral("showFooter"), QString()}};
    QPointer<mainAppWindow> w(&window);
    // The reply may come after this function has returned, so the callback holds copies of the
    // outcome and the list, and a weak pointer to the window.
    pages.addNewPageWithMCP(
        body,
        [w, outcome, notAdded](const QJsonObject &reply) {
            if (!w)
                return;
            ZundsDocument &document = w->document();
            if (!reply.value(QStringLiteral("ok")).toBool()) {
                document.fileErrorAlert(QObject::tr("The web page could not be imported: %1")
                                            .arg(reply.value(QStringLiteral("error")).toString()));
                return;
            }
            // Looked up again from the live window: the reference used for the call above is not
            // carried into the callback.
            PageOperations &ops = documentPageOperations(document);
            const QString id = reply.value(QStringLiteral("pageID")).toString();
            const QVariantMap &v = outcome.page.values;
            // A key the page did not have gives an empty string.
            auto text = [&v](const char *key) { return v.value(QString::fromLatin1(key)).toString(); };
            ops.setPageField(id, QStringLiteral("title"), text("title"));
            // The twitter value goes before the og one: a page with only og:title "Shop" gets
            // "Shop", and with neither the field is set empty. The description below follows the
            // same rule.
            ops.setPageField(id, QStringLiteral("socialCardTitle"),
                             text("twitter:title").isEmpty() ? text("og:title") : text("twitter:title"));
            ops.setPageField(id, QStringLiteral("socialCardDesc"),
                             text("twitter:description").isEmpty() ? text("og:description")
                                                                     : text("twitter:description"));
            if (!outcome.attachments.isEmpty())
                ops.setPageField(id, QStringLiteral("pageAttachments"), outcome.attachments);
            if (!outcome.styleCSS.isEmpty())
                if (ProjectState *state = ops.state()) {
                    // The imported styles go into the project's own additional CSS, not into the
                    // page. The state is written directly, so the project has to be marked unsaved
                    // by hand.
                    state->docAdditionalCSSCode = joinedAdditionalCSS(state->docAdditionalCSSCode, outcome.styleCSS);
                    document.setProjectStateUnsaved();
                }
            if (!notAdded.isEmpty())
                document.fileErrorAlert(QObject::tr("The web page was imported without these files:\n%1")
                                            .arg(importLeftOutText(notAdded)));
        },
        true);
}

// One import on screen: a window-modal sheet with its progress and a Cancel
// that stops the downloads, or the adding of the assets, before anything is
// changed. (Its own small dialog: a modal QProgressDialog would run the event
// loop inside every progress report.)
struct WebImportSheet
{
    // The label and the bar are children of the dialog and die with it, which is why step() tests
    // the dialog alone.
    QPointer<QDialog> dialog;
    QPointer<QLabel> label;
    QPointer<QProgressBar> bar;
    // Set once by the cancel callback and never reset; the import's later callbacks read it to
    // stop. Each import makes a new sheet.
    bool cancelled = false;

    void show(mainAppWindow &window, const QUrl &address, std::function<void()> onCancel)
    {
        dialog = new QDialog(&window);
        dialog->setObjectName(QStringLiteral("webImportProgress"));
        dialog->setWindowTitle(QObject::tr("Import Web Page"));
        dialog->setWindowModality(Qt::WindowModal);
        auto *layout = new QVBoxLayout(dialog);
        layout->addWidget(new QLabel(QObject::tr("Importing %1").arg(address.toDisplayString()), dialog));
        label = new QLabel(QObject::tr("Downloading the page…"), dialog);
        layout->addWidget(label);
        bar = new QProgressBar(dialog);
        // A range of 0 to 0 shows a busy bar until a total is known.
        bar->setRange(0, 0);
        layout->addWidget(bar);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
        layout->addWidget(buttons);
        // Closing the sheet (Escape, the window's close button) cancels too.
        QObject::connect(dialog, &QDialog::rejected, dialog, std::move(onCancel));
        // The Cancel button goes through reject() as well, so onCancel needs connecting to one
        // signal only.
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // show() returns at once, unlike exec(), and the import goes on through its callbacks.
        dialog->show();
    }
    void step(const QString &text, int done, int total)
    {
        // A progress report can still arrive after close().
        if (!dialog)
            return;
        label->setText(text);
        // The range is set before the value, because QProgressBar ignores a value outside its
        // range. A total of 0 brings the busy bar back.
        bar->setRange(0, total);
        bar->setValue(std::min(done, total));
    }
    void close()
    {
        // close() can run from the dialog's own rejected signal, so the dialog must not be deleted
        // on the spot.
        if (dialog)
            dialog->deleteLater();
        // Cleared now, not when the delayed delete happens, so later steps and a second close()
        // find no dialog.
        dialog.clear();
    }
};

} // namespace

void wireWebPageImport(mainAppWindow &window)
{
    // A second call for the same window changes nothing.
    if (webImportWiring(window))
        return;
    auto *wiring = new WebImportWiring;
    wiring->setObjectName(QStringLiteral("webImportWiring"));
    wiring->setParent(&window);
    wiring->importer = new WebPageImporter(QDir(supportFolderPath()).filePath(QStringLiteral("Imports")), {}, wiring);
    // The navigator is looked up this once, so it has to be in the window before the wiring runs.
    if (auto *navigator = window.findChild<pageNavigator *>())
        navigator->importWebPage = [w = &window] { showWebPageImportSheet(*w); };
}

WebPageImporter *webPageImporter(mainAppWindow &window)
{
    WebImportWiring *wiring = webImportWiring(window);
    return wiring ? wiring->importer : nullptr;
}

// Runs in stages, each started by the one before: address, download, assets, page. It returns
// while the download may still be going; the callbacks share the sheet and keep it alive until
// they are done.
void showWebPageImportSheet(mainAppWindow &window)
{
    ZundsDocument &doc = window.document();
    Prompter *prompter = doc.prompter();
    WebPageImporter *importer = webPageImporter(window);
    if (!prompter || !importer || !documentPageOperations(doc).state())
        return;
    const std::optional<QString> typed =
        prompter->promptForString({{QStringLiteral("title"), QObject::tr("Import Web Page")},
                                   {QStringLiteral("message"),
                                    QObject::tr("The page becomes a new code page; its images become assets.")},
                                   {QStringLiteral("placeholder"), QStringLiteral("https://")},
                                   {QStringLiteral("action"), QObject::tr("Import")},
                                   {QStringLiteral("cancel"), QObject::tr("Cancel")}});
    // A blank address ends the import quietly, like a cancelled prompt.
    if (!typed || typed->trimmed().isEmpty())
        return;
    const QUrl address(typed->trimmed());
    auto sheet = std::make_shared<WebImportSheet>();
    QPointer<WebPageImporter> running(importer);
    // The dialog holds this callback, so it takes the sheet weakly and does not keep it alive. The
    // flag is set before the importer is told to stop, so a callback that follows from the stop
    // already sees it.
    sheet->show(window, address, [weak = std::weak_ptr<WebImportSheet>(sheet), running] {
        if (auto s = weak.lock()) {
            s->cancelled = true;
            s->close();
        }
        if (running)
            running->cancel();
    });
    QPointer<mainAppWindow> w(&window);
    importer->importWebPageFromURL(
        address,
        [w, sheet](const WebPageImportOutcome &outcome) {
            // A cancelled import, or one whose window is gone, ends without a message.
            if (!w || sheet->cancelled || outcome.cancelled) {
                sheet->close();
                return;
            }
            if (!outcome.ok) {
                sheet->close();
                w->document().fileErrorAlert(QObject::tr("The web page could not be imported: %1").arg(outcome.error));
                return;
            }
            // The files the page needs are in; its media become assets in one go.
            assetHooks().addNewAssetsInBatch(
                outcome.assetFiles,
                [sheet](int done, int total) {
                    sheet->step(QObject::tr("Adding the page's images and media (%1 of %2)…").arg(done).arg(total),
                                done, total);
                    // The answer tells the batch whether to go on; false stops it after Cancel.
                    return !sheet->cancelled;
                },
                [w, sheet, outcome](const AssetBatchOutcome &assets) {
                    // The sheet closes whatever the result, but a cancelled batch makes no page.
                    sheet->close();
                    if (!w || assets.cancelled)
                        return;
                    // Failed downloads come first and refused assets after them, and the message
                    // shows its first eight lines in that order.
                    addImportedPage(*w, outcome, outcome.errors + assets.notAdded);
                });
        },
        [sheet](int done, int total) {
            // The total is 0 while the page itself is being fetched and its files are not yet
            // counted.
            sheet->step(total > 0 ? QObject::tr("Downloading the page's files (%1 of %2)…").arg(done).arg(total)
                                  : QObject::tr("Downloading the page…"),
                        done, total);
        });
}

} // namespace zunds
