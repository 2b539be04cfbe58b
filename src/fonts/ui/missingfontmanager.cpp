/*
 * Lists missing font families and resolves them by installing a catalogue font, importing a folder
 * or removing the references. The list missingFonts is the source for the table: methods change
 * it, then call reloadTable, which rebuilds the rows or asks to close once it is empty. A
 * catalogue family with several variants opens the weights popover, which works on its own copy of
 * the variants. Installs and refreshes go out through the callbacks of FontWindowHost, and those
 * the host has not set are skipped.
 */
#include "fonts/ui/missingfontmanager.h"

#include "controls/ui/linkbuttons.h"
#include "fonts/fontstore.h"
#include "fonts/fontwindowrules.h"
#include "fonts/googlefontcatalogue.h"
#include "fonts/localfontimport.h"
#include "fonts/ui/fonttables.h"
#include "fonts/ui/fontwindowhost.h"
#include "platform/prompter.h"

#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zunds {

missingFontManager::missingFontManager(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(tr("Missing Font Manager"));
    auto *layout = new QVBoxLayout(this);
    m_count = new QLabel(this);
    m_table = makeFontListTable(this, true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_count);
    layout->addWidget(m_table, 1);
    resize(380, 320);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(tr("Contextual Menu"), this);
        menu.addAction(tr("Remove Font From Project"), this, &missingFontManager::removeFontReferencesFromProject);
        // A scroll area reports the menu position in the coordinates of its viewport, so the
        // viewport does the mapping, not the table.
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });
    findFonts = [this] { return chooseWebFontFolders(this); };
    // Read once, so the host needs its prompter before this window is made, unless setPrompter is
    // called later. While it is null, errorAlert shows nothing and no removal is confirmed.
    m_prompter = FontWindowHost::shared().prompter;
    m_catalogue = shippedGoogleFontCatalogue();
}

QStringList missingFontManager::catalogueNames() const
{
    // Built anew at each call, so a catalogue given to setCatalogue counts at once. reloadTable
    // comes here through rowType and rowURL for each row.
    QStringList names;
    for (const QVariantMap &record : m_catalogue)
        names << record.value(QStringLiteral("name")).toString();
    return names;
}

QString missingFontManager::countText() const
{
    return tr("%1 Missing").arg(missingFonts.size());
}

QString missingFontManager::rowType(int row) const
{
    // The family must match a catalogue name exactly, including case. The capitalised form is used
    // for display and for the stored name, not for this test.
    return catalogueNames().contains(missingFonts.value(row)) ? QStringLiteral("googleFont") : QStringLiteral("search");
}

QString missingFontManager::rowURL(int row) const
{
    if (rowType(row) != QLatin1String("googleFont"))
        return QString();
    // A capitalised name such as "Open Sans" is stored as "Open+Sans". Rows that are not catalogue
    // fonts have no stored name and return an empty string above.
    return capitalizedFamilyName(missingFonts.value(row)).replace(QLatin1Char(' '), QLatin1Char('+'));
}

QString missingFontManager::rowText(int row) const
{
    return capitalizedFamilyName(missingFonts.value(row));
}

void missingFontManager::reloadTable()
{
    // With nothing left, the old rows stay as they are and only the signal is sent; the receiver
    // does the closing.
    if (missingFonts.isEmpty()) {
        Q_EMIT closeRequested();
        return;
    }
    m_count->setText(countText());
    m_table->clearContents();
    m_table->setRowCount(int(missingFonts.size()));
    for (int row = 0; row < missingFonts.size(); ++row) {
        const bool google = rowType(row) == QLatin1String("googleFont");
        auto *image = new QLabel;
        image->setPixmap(style()
                             ->standardIcon(google ? QStyle::SP_DriveNetIcon : QStyle::SP_ComputerIcon)
                             .pixmap(16, 16));
        image->setAccessibleDescription(google ? QStringLiteral("google") : tr("computer"));
        auto *button = new appButton(google ? tr("Install") : tr("Find"));
        button->type = google ? QStringLiteral("googleFont") : QStringLiteral("search");
        button->url = rowURL(row);
        button->setToolTip(google ? tr("Install") : tr("Find"));
        button->setAccessibleDescription(tr("Preview"));
        // The button keeps its family, not its row, because the list can change after the table
        // was filled. The current row is looked up at the click, and a family no longer listed is
        // ignored.
        connect(button, &QPushButton::clicked, this, [this, family = missingFonts.at(row)] {
            const int current = int(missingFonts.indexOf(family));
            if (current >= 0)
                missingFontAction(current);
        });
        setFontListRow(m_table, row, rowText(row), image, button);
    }
}

void missingFontManager::missingFontAction(int row)
{
    if (row < 0 || row >= missingFonts.size())
        return;
    // A copy, since the list it comes from is changed below.
    const QString family = missingFonts.at(row);
    if (rowType(row) != QLatin1String("googleFont")) {
        selectLocalFont();
        return;
    }
    // Worked out while the row number still fits the list; after removeAll the same number could
    // mean another family.
    const QString stored = rowURL(row);
    QStringList variants;
    for (const QVariantMap &record : std::as_const(m_catalogue))
        if (record.value(QStringLiteral("name")).toString() == family) {
            variants = record.value(QStringLiteral("variants")).toStringList();
            break;
        }
    FontWindowHost &host = FontWindowHost::shared();
    // With no variant or a single one there is nothing further to offer, so the family leaves the
    // list and is installed with a refresh. If it was the last one, closeRequested goes out before
    // the install call.
    if (variants.size() < 2) {
        missingFonts.removeAll(family);
        reloadTable();
        if (host.processInstallGoogleFont)
            host.processInstallGoogleFont(stored, true);
        return;
    }
    // The regular weight goes in at once, in the installed list's own form.
    if (host.processInstallGoogleFont)
        host.processInstallGoogleFont(stored, false);
    // The family stays in the list while the popover is open. The install above asked for no
    // refresh; that follows when the popover closes.
    showWeightPopover(row, stored, family, variants);
}

void missingFontManager::showWeightPopover(int row, const QString &fontName, const QString &familyName,
                                           const QStringList &variants)
{
    // At most one popover is open. It deletes itself on closing and m_popover is a QPointer, so
    // the pointer turns null by itself.
    if (m_popover)
        m_popover->close();
    m_popover = new installGoogleFontViewController(fontName, familyName, variants, this);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    // Installs made from the popover pass false for refresh, so the hosted fonts are refreshed
    // once here, however many weights were added.
    connect(m_popover, &installGoogleFontViewController::closed, this,
            [] { FontWindowHost::shared().requestRefreshHostedFonts(); });
    QWidget *cell = m_table->cellWidget(row, 0);
    // Opens at the top right corner of the row, or of the window when the row has no cell widget.
    const QPoint at = cell ? cell->mapToGlobal(QPoint(cell->width(), 0)) : mapToGlobal(QPoint(width(), 0));
    m_popover->move(at);
    m_popover->show();
}

void missingFontManager::familyResolved(const QString &family)
{
    missingFonts.removeAll(family);
    reloadTable();
}

void missingFontManager::errorAlert(const QString &message)
{
    if (m_prompter)
        m_prompter->basicAlert(QStringLiteral("Zunds"), message);
}

void missingFontManager::selectLocalFont()
{
    // A cancelled dialog returns no folders and an unset findFonts counts as the same, so nothing
    // is imported.
    for (const QString &folder : findFonts ? findFonts() : QStringList())
        processAddingLocalFont(folder);
}

void missingFontManager::processAddingLocalFont(const QString &folder)
{
    const LocalFontImport result = importLocalFontFolder(folder, FontStore::current(), false);
    // Only this outcome ends the import early. The ones below can occur together: one folder may
    // hold an installed family, a refused name and a font that was added, and each is reported.
    if (result.noCandidate) {
        errorAlert(tr("Sorry, this web font can't be installed. Make sure the directory you selected contains web "
                      "fonts in the following formats (.eot, .woff, .woff2, .ttf, .svg)."));
        return;
    }
    for (const QString &family : result.alreadyInstalled)
        errorAlert(tr("This font (%1) is already installed.").arg(family));
    for (const QString &name : result.refusedNames)
        errorAlert(tr("This font's name (%1) cannot name a font folder, so it was not installed.").arg(name));
    if (!result.failedFiles.isEmpty())
        errorAlert(tr("These files could not be copied: %1").arg(result.failedFiles.join(QStringLiteral(", "))));
    if (!result.writeError.isEmpty())
        errorAlert(result.writeError);
    for (const QVariantMap &record : result.added) {
        FontWindowHost::shared().requestRefreshAllFonts();
        // The row goes only when the imported familyName equals the missing name exactly. A folder
        // holding some other font is still imported, and the missing family stays listed.
        missingFonts.removeAll(record.value(QStringLiteral("familyName")).toString());
        reloadTable();
    }
}

void missingFontManager::removeFontReferencesFromProject()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    // Rows 0, 5 and 2 become 5, 2, 0. As the names are copied before any removal, this order only
    // decides which question comes first.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // The names are taken first: each removal reruns the check, which replaces the list.
    QStringList families;
    for (int row : rows)
        families << missingFonts.value(row);
    for (int i = 0; i < rows.size(); ++i) {
        const QString shown = capitalizedFamilyName(families.at(i));
        // Each family is asked about on its own, so the user can keep some of the selection.
        // Without a prompter the answer counts as no.
        const bool remove = m_prompter &&
                            m_prompter->question(tr("You are about to remove all references of the font (%1) from "
                                                    "this project. Would you like to continue?")
                                                     .arg(shown),
                                                 QStringLiteral("Zunds"), tr("Yes, Remove"), tr("Cancel"));
        if (remove && FontWindowHost::shared().removeFontFromProject)
            FontWindowHost::shared().removeFontFromProject(families.at(i));
    }
}

void missingFontManager::queryRemoveFontFromProject(int row)
{
    // The old selection is cleared first, so that removeFontReferencesFromProject, which works on
    // the selection, sees just this row.
    m_table->clearSelection();
    m_table->selectRow(row);
    removeFontReferencesFromProject();
}

installGoogleFontViewController::installGoogleFontViewController(const QString &name, const QString &familyName,
                                                                 const QStringList &variants, QWidget *parent)
    : QWidget(parent, Qt::Popup), fontName(name), fontFamilyName(familyName), variantArray(variants)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_table = makeFontListTable(this, false);
    layout->addWidget(m_table);
    resize(300, 200);
    refreshWeightArray();
}

void installGoogleFontViewController::refreshWeightArray()
{
    const QStringList hosted =
        FontWindowHost::shared().hostedFontNames ? FontWindowHost::shared().hostedFontNames() : QStringList();
    m_offered = variantArray;
    // Runs from the end, so a removal does not shift the entries still to be visited. With
    // fontName "Open+Sans", variants 300, 400, 700 and "Open+Sans:700" hosted, 300 and 400 remain.
    // The regular weight is hosted under the bare name, which this test does not match.
    for (qsizetype i = m_offered.size() - 1; i >= 0; --i)
        if (hosted.contains(fontName + QLatin1Char(':') + m_offered.at(i)))
            m_offered.removeAt(i);
    rebuild();
}

QStringList installGoogleFontViewController::rowTexts() const
{
    QStringList texts;
    for (const QString &weight : m_offered)
        texts << weightRowText(weight);
    return texts;
}

bool installGoogleFontViewController::rowHasButton(int row) const
{
    // The regular weight was installed by missingFontAction before the popover opened, so its row
    // is shown without a button.
    return m_offered.value(row) != QLatin1String("400");
}

void installGoogleFontViewController::rebuild()
{
    m_table->clearContents();
    m_table->setRowCount(int(m_offered.size()));
    for (int row = 0; row < m_offered.size(); ++row) {
        appButton *button = nullptr;
        if (rowHasButton(row)) {
            button = new appButton(tr("Install"));
            button->type = m_offered.at(row);
            // The weight is captured by value, because installFont removes entries and rebuilds
            // the rows, after which a row number would point elsewhere.
            connect(button, &QPushButton::clicked, this, [this, weight = m_offered.at(row)] { installFont(weight); });
        }
        setFontListRow(m_table, row, weightRowText(m_offered.at(row)), nullptr, button);
    }
}

void installGoogleFontViewController::installFont(const QString &weight)
{
    m_offered.removeAll(weight);
    rebuild();
    // Weight 700 of "Open+Sans" is stored as "Open+Sans:700", while 400 is stored as "Open+Sans"
    // alone. refreshWeightArray compares against the same form.
    const QString entry = weight == QLatin1String("400") ? fontName : fontName + QLatin1Char(':') + weight;
    FontWindowHost &host = FontWindowHost::shared();
    if (host.processInstallGoogleFont)
        host.processInstallGoogleFont(entry, false);
    if (m_offered.isEmpty()) {
        // Copied before close(), because the popover is set to delete itself on closing. Closing
        // emits closed through hideEvent, so the hosted fonts are refreshed before the family is
        // reported as resolved.
        const QString family = fontFamilyName;
        close();
        if (host.missingFontResolved)
            host.missingFontResolved(family);
    }
}

void installGoogleFontViewController::hideEvent(QHideEvent *event)
{
    // Emitted on hiding, which covers both close() and the click outside that dismisses a popup
    // window.
    QWidget::hideEvent(event);
    Q_EMIT closed();
}

} // namespace zunds
