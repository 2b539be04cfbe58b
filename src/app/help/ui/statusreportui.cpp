/*
 * Leads the user through making a status report: it asks for a place, gathers facts about the
 * program and the active project, has the report written and shows any errors.
 * generateAppStatusReport drives the flow and the other functions serve it. Facts are collected
 * only after a place is chosen, so they describe the moment of writing and not the moment the
 * panel opened.
 */
#include "app/help/ui/statusreportui.h"

#include "app/delegate/appdelegate.h"
#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "platform/supportpaths.h"
#include "platform/ui/qtprompter.h"
#include "model/objecthelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

namespace zunds {

namespace {

// Free functions have no tr() of their own, so the translation context is named here; translations
// must be filed under "StatusReport".
QString reportWindowText(const char *text)
{
    return QCoreApplication::translate("StatusReport", text);
}

void showErrorAlert(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zunds"), message, QMessageBox::Ok, parent);
    AppDelegate *delegate = AppDelegate::instance();
    if (delegate && delegate->darkInterface())
        QtPrompter::applyDarkAppearance(&box);
    // Blocks until dismissed, so several messages appear one after another.
    box.exec();
}

// Puts a message line over the panel's own rows (the panel is drawn by the
// program, so that the line is there on every desktop).
void addPanelMessage(QFileDialog &dialog, const QString &text)
{
    // Must come before the layout is read: a native panel offers no Qt layout to put a label into.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto *label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("panelMessage"));
    label->setWordWrap(true);
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (!grid) {
        if (dialog.layout())
            dialog.layout()->addWidget(label);
        return;
    }
    struct Placed
    {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    QList<Placed> placed;
    // QGridLayout cannot insert a row, so every item is taken out and put back one row lower. The
    // position is read before takeAt, which removes it, and index 0 is always the next item
    // because the rest move up.
    while (grid->count() > 0) {
        Placed p{nullptr, 0, 0, 1, 1};
        grid->getItemPosition(0, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid->takeAt(0);
        placed << p;
    }
    // The label takes row 0, and -1 stretches it to the last column. An item from row 2, column 1
    // returns to row 3, column 1 with its spans unchanged; addItem takes back the ownership that
    // takeAt gave up.
    grid->addWidget(label, 0, 0, 1, -1);
    for (const Placed &p : placed)
        grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
}

} // namespace

std::optional<QString> selectStatusReportLocation(QWidget *parent)
{
    QFileDialog dialog(parent, reportWindowText("Generate Status Report"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, as a new report's name normally does not.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    // Nothing that exists is replaced: the report takes a free name instead.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(QStringLiteral("Zunds Status Report"));
    addPanelMessage(dialog, reportWindowText("Select a location to store your status report."));
    dialog.setLabelText(QFileDialog::Accept, reportWindowText("Save"));
    AppDelegate *delegate = AppDelegate::instance();
    if (delegate && delegate->darkInterface())
        QtPrompter::applyDarkAppearance(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

StatusReportFacts currentStatusReportFacts()
{
    StatusReportFacts facts;
    facts.now = QDateTime::currentDateTime();
    facts.osName = statusReportOSName();
    if (AppDelegate *delegate = AppDelegate::instance()) {
        facts.osMajorVersion = delegate->osMajorVersion();
        facts.osMinorVersion = delegate->osMinorVersion();
        facts.osPatchVersion = delegate->osPatchVersion();
        facts.appVersion = delegate->appVersion();
    } else {
        // Missing parts count as "0", so a version of "14" gives 14, 0 and 0.
        const QStringList os = operatingSystemVersionString().split(QLatin1Char('.'));
        facts.osMajorVersion = os.value(0, QStringLiteral("0"));
        facts.osMinorVersion = os.value(1, QStringLiteral("0"));
        facts.osPatchVersion = os.value(2, QStringLiteral("0"));
        facts.appVersion = QCoreApplication::applicationVersion();
    }

    mainAppWindow *window = mainAppWindow::currentDocumentWindow();
    // Without a document window only the facts about the system and the program are filled in.
    if (!window)
        return facts;
    ZundsDocument &document = window->document();
    ProjectFiles &files = ProjectFiles::of(document);
    const QString projectID = document.activeOpenProjectID();
    facts.pageCount = int(document.pageObjects.size());
    // A project may have no record; the two paths are then left unset.
    if (const ProjectFiles::Record *record = files.record(projectID)) {
        facts.projectPath = record->path;
        facts.savePath = record->path;
    }
    facts.project = projectID.isEmpty() ? nullptr : files.projectState(projectID);
    return facts;
}

StatusReportOutcome generateAppStatusReport(QWidget *parent, const StatusReportPrompts &prompts)
{
    // Each prompt falls back on its own, so a caller can replace one dialog and keep the other.
    const auto choose = prompts.selectSaveLocation ? prompts.selectSaveLocation : selectStatusReportLocation;
    const auto alert = prompts.errorAlert ? prompts.errorAlert : showErrorAlert;

    logStatusReportStart();
    const std::optional<QString> chosen = choose(parent);
    // Cancelling, or an empty path, ends here with a default outcome before anything is written.
    // The start has been logged by then, so cancelled runs are logged too.
    if (!chosen || chosen->isEmpty())
        return {};
    AppDelegate *delegate = AppDelegate::instance();
    QString supportFolder = delegate ? delegate->supportFolderPath() : QString();
    // Covers both a missing delegate and one that reports no folder.
    if (supportFolder.isEmpty())
        supportFolder = supportFolderPath();
    const StatusReportOutcome outcome =
        writeStatusReport(*chosen, supportFolder, appStatusReportText(currentStatusReportFacts()));
    for (const QString &message : outcome.alerts)
        alert(parent, message);
    return outcome;
}

} // namespace zunds
