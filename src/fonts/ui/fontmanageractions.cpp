/*
 * Carries out the font manager's changes: adding Google fonts from link text, importing font
 * folders, removing fonts and turning a hosted Google font into a local one. Each change goes to
 * the store first; the lists are then read again, the rows rebuilt and a font selected.
 * FontWindowHost is asked to refresh the fonts elsewhere, hosted ones for Google changes and all
 * fonts for local ones. Downloads answer through callbacks, which may come after the window is
 * gone.
 */
#include "fonts/ui/fontmanager.h"

#include "fonts/fontfetcher.h"
#include "fonts/fonttext.h"
#include "fonts/fontwindowrules.h"
#include "fonts/googlefontdownload.h"
#include "fonts/localfontimport.h"
#include "fonts/ui/addgooglefontsheet.h"
#include "fonts/ui/fontwindowhost.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcFontManager)

namespace zunds {

namespace {

QList<int> selectedRows(const QTableWidget *table)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows << index.row();
    // Highest row first: a selection of 1, 4 and 2 gives 4, 2, 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

} // namespace

void fontManager::addNewFont()
{
    if (m_mode == LocalMode)
        selectLocalFont();
    else
        openAddGoogleFontSheet();
}

void fontManager::openAddGoogleFontSheet()
{
    // m_sheet is set while a sheet is open, so a second request does nothing.
    if (m_sheet)
        return;
    m_sheet = new appAddGoogleFontSheet(this);
    connect(m_sheet, &QDialog::finished, this, [this](int code) {
        // The text is copied out before the sheet is let go. deleteLater is needed because this
        // handler runs inside the sheet's own signal, and m_sheet is cleared before any alert so
        // that a new sheet can be opened.
        const QString text = m_sheet ? m_sheet->googleFontString() : QString();
        if (m_sheet)
            m_sheet->deleteLater();
        m_sheet = nullptr;
        if (code == appAddGoogleFontSheet::kEarlyAccess)
            basicAlert(tr("Sorry, this font can't be installed as it's an early access Google font."),
                       tr("Font Can't Be Installed"));
        else if (code == appAddGoogleFontSheet::kAdd)
            processAddNewGoogleFont(text);
        else
            qCInfo(lcFontManager) << "Cancel button tapped in Custom Sheet";
    });
    // Returns at once; the outcome arrives through the finished handler above.
    m_sheet->open();
}

void fontManager::processAddNewGoogleFont(const QString &text)
{
    const FontServices &services = FontFetcher::instance().services();
    // Reads the stored list again, so that "already installed" is judged by what is saved now and
    // not by an older copy.
    reloadLists();
    QStringList wanted;
    for (const QString &entry : googleFontEntriesFromLinkText(text, services.css2Endpoint(), services.cssEndpoint()))
        if (!m_installed.contains(entry))
            wanted << entry;
    if (wanted.isEmpty()) {
        basicAlert(tr("No new fonts have been installed."), tr("No Fonts Installed"));
        return;
    }
    // The store answers the entries it added; none at all is reported as a failed save, and the
    // shown list stays as it was.
    const QStringList added = m_store.addInstalledGoogleFonts(wanted);
    if (added.isEmpty()) {
        basicAlert(tr("The font list could not be saved."), tr("Font Can't Be Installed"));
        return;
    }
    saveGoogleFontChanges(added);
    FontWindowHost::shared().requestRefreshHostedFonts();
    // The row can be looked up only now, since saveGoogleFontChanges has switched to Google mode
    // and rebuilt the shown list.
    const int row = int(m_shownGoogle.indexOf(added.last()));
    if (row >= 0)
        selectFont(row, true, added.size() > 1);
    else if (added.size() == 1)
        basicAlert(tr("This font (%1) is already installed.").arg(added.last()), tr("Font Already Installed"));
}

void fontManager::saveGoogleFontChanges(const QStringList &)
{
    reloadLists();
    // toggleFontType rebuilds the rows itself, so rebuildRows is called only when the mode already
    // fits.
    if (m_mode != GoogleMode)
        toggleFontType(GoogleMode);
    else
        rebuildRows();
}

// Removes every selected font of the current mode. Local families go one by one, so one failure
// raises an alert and the rest are still tried, while Google entries go in a single store call.
// The lists are read again even after a failure, so the table shows what is really stored.
void fontManager::removeFont()
{
    const QList<int> rows = selectedRows(m_table);
    if (rows.isEmpty())
        return;
    if (m_mode == LocalMode) {
        // Taken before the first removal changes the shown list.
        QStringList families;
        for (int row : rows)
            if (row < m_shownLocal.size())
                families << m_shownLocal.at(row).value(QStringLiteral("familyName")).toString();
        for (const QString &family : families)
            if (!m_store.removeLocalFont(family))
                basicAlert(tr("The local font list could not be saved."), tr("Font Not Removed"));
        FontWindowHost::shared().requestRefreshAllFonts();
    } else {
        QStringList entries;
        for (int row : rows)
            if (row < m_shownGoogle.size())
                entries << m_shownGoogle.at(row);
        if (!m_store.removeInstalledGoogleFonts(entries))
            basicAlert(tr("The font list could not be saved."), tr("Font Not Removed"));
        FontWindowHost::shared().requestRefreshHostedFonts();
    }
    reloadLists();
    rebuildRows();
    activateFirstFont();
}

// Works only in Local mode and, with several rows selected, reveals just the folder of the lowest
// one in the table, because selectedRows puts the highest index first.
void fontManager::showInFinder()
{
    const QList<int> rows = selectedRows(m_table);
    if (m_mode != LocalMode || rows.isEmpty() || rows.first() >= m_shownLocal.size())
        return;
    const QString folder =
        m_store.localFontFolder(m_shownLocal.at(rows.first()).value(QStringLiteral("familyName")).toString());
    if (!folder.isEmpty() && revealFolder)
        revealFolder(folder);
}

void fontManager::selectLocalFont()
{
    // An empty answer imports nothing and asks for no refresh.
    processAddingLocalFonts(chooseFolders ? chooseFolders() : QStringList());
}

void fontManager::processAddingLocalFonts(const QStringList &folders)
{
    QList<QVariantMap> added;
    // Only the last folder may announce success: for three folders announce is false, false, true,
    // and multiFont is true for each. The refresh is requested once, after the last import.
    for (int i = 0; i < folders.size(); ++i)
        added += importFolder(folders.at(i), i == folders.size() - 1, folders.size() > 1);
    if (!added.isEmpty())
        FontWindowHost::shared().requestRefreshAllFonts();
}

// Imports the folder, reports each kind of problem, then shows and selects what was added. One
// folder can both add fonts and raise alerts, so apart from finding no candidate no problem ends
// the method early.
QList<QVariantMap> fontManager::importFolder(const QString &folder, bool announce, bool multiFont,
                                             QStringList *alreadyInstalled)
{
    const LocalFontImport result = importLocalFontFolder(folder, m_store, true);
    // Filled before the early return, so the caller gets it in every case.
    if (alreadyInstalled)
        *alreadyInstalled = result.alreadyInstalled;
    if (result.noCandidate) {
        basicAlert(tr("Sorry, this web font can't be installed. Make sure the directory you selected contains web "
                      "fonts in the following formats (.eot, .woff, .woff2, .ttf, .svg)."),
                   tr("Web Font Can't Be Installed"));
        return {};
    }
    for (const QString &family : result.alreadyInstalled)
        basicAlert(tr("This font (%1) is already installed.").arg(family), tr("Font Already Installed"));
    for (const QString &name : result.refusedNames)
        basicAlert(tr("This font's name (%1) cannot name a font folder, so it was not installed.").arg(name),
                   tr("Font Can't Be Installed"));
    if (!result.failedFiles.isEmpty())
        basicAlert(tr("These files could not be copied: %1").arg(result.failedFiles.join(QStringLiteral(", "))),
                   tr("Font Files Not Copied"));
    if (!result.writeError.isEmpty())
        basicAlert(result.writeError, tr("Font Can't Be Installed"));
    // The loop below searches m_shownLocal, which holds the new fonts only after this reload and a
    // rebuild in Local mode.
    reloadLists();
    if (m_mode != LocalMode)
        toggleFontType(LocalMode);
    else
        rebuildRows();
    for (int i = 0; i < result.added.size(); ++i) {
        const QString family = result.added.at(i).value(QStringLiteral("familyName")).toString();
        // Stays -1 when the search text hides the new font; selectFont then does nothing.
        int row = -1;
        for (int r = 0; r < m_shownLocal.size(); ++r)
            if (m_shownLocal.at(r).value(QStringLiteral("familyName")).toString() == family)
                row = r;
        const bool last = i == result.added.size() - 1;
        // Each added font is selected in turn, so the last one found stays selected, and only the
        // last may show the success alert.
        selectFont(row, announce && last, multiFont || result.added.size() > 1);
    }
    return result.added;
}

void fontManager::getDownloadableGoogleFonts()
{
    // The answer may come after the window has been deleted; the QPointer is null by then and the
    // callback stops.
    QPointer<fontManager> self(this);
    // The zunds:: prefix is required, because the member function of the same name hides the free
    // one.
    zunds::getDownloadableGoogleFonts(FontFetcher::instance(), [self](const QStringList &families) {
        if (!self)
            return;
        self->m_downloadable = families;
        self->refreshFontTable();
        Q_EMIT self->downloadableFamiliesChanged();
    });
}

void fontManager::downloadGoogleFont(const QString &entry)
{
    QPointer<fontManager> self(this);
    zunds::downloadGoogleFont(entry, FontFetcher::instance(), [self, entry](const GoogleFontDownload &download) {
        if (!self)
            return;
        if (download.filesWritten == 0) {
            self->basicAlert(download.error.isEmpty() ? tr("This font cant be downloaded.") : download.error,
                             tr("Font Can't Be Installed"));
            // Both outcomes emit downloadFinished, so a listener can wait for that signal while
            // the window exists.
            Q_EMIT self->downloadFinished(entry, false);
            return;
        }
        // installDownloadedGoogleFont: imported as a local font, shown, and the
        // working folder removed with the download's last holder.
        QStringList already;
        const QList<QVariantMap> added = self->importFolder(download.folder->path(), true, false, &already);
        if (!added.isEmpty())
            FontWindowHost::shared().requestRefreshAllFonts();
        // importFolder may have switched to Local mode. Going back restores the Google rows that
        // the lookup and removeFont below depend on.
        self->toggleFontType(GoogleMode);
        // The hosted copy may go once the font is there locally: it arrived
        // now, or its folder was there already. Files that made no font
        // leave it, else the user would keep neither.
        if ((!added.isEmpty() || !already.isEmpty()) && self->m_installed.contains(entry) &&
            self->callBackAlert(tr("Would you like to remove the hosted version of this font (%1)?").arg(entry),
                                tr("Remove Installed Font"), tr("Yes, Remove"), tr("No"))) {
            const int row = int(self->m_shownGoogle.indexOf(entry));
            if (row >= 0) {
                // removeFont acts on the whole selection, so it is narrowed to this one row first.
                self->m_table->clearSelection();
                self->m_table->selectRow(row);
                self->removeFont();
            }
        }
        Q_EMIT self->downloadFinished(entry, !added.isEmpty());
    });
}

} // namespace zunds

namespace zunds {

appAddGoogleFontSheet *fontManager::addSheet() const
{
    // Null while no sheet is open.
    return m_sheet;
}

} // namespace zunds
