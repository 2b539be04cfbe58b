// zund-export PROJECT OUT: exports a project the way File ▸ Export ▸ Quick
// Export does (its stored export settings, the real editor page, offscreen)
// into the folder OUT, its project file read and decoded on another core
// while the web engine and the window start. Its canvas is never edited, so
// it skips what editing needs (layer identifiers, the undo baseline), and
// its pages are never pictured: no page thumbnails are taken and the
// snapshot view is made only when a step draws with it (a WordPress theme's
// screenshot). A folder an earlier export wrote is replaced as a whole.
// Prints the problems and exits 0 on success, 1 on failure, 2 on wrong use.
#include "app/document/zundsdocument.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireexport.h"
#include "app/ui/wirepreview.h"
#include "app/ui/wirethumbs.h"
#include "export/exportfolder.h"
#include "model/project/projectload.h"
#include "platform/prompter.h"
#include "platform/ui/localschemehandler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace zunds;

namespace {

// Alerts go to standard error; the clean-export question replaces the
// folder, every other question is answered no.
class ConsolePrompter : public Prompter
{
public:
    void basicAlert(const QString &title, const QString &message) override
    {
        QTextStream(stderr) << title << "\n" << message << "\n";
    }
    bool question(const QString &message, const QString &title, const QString &, const QString &) override
    {
        QTextStream(stderr) << title << ": " << message << " (answered no)\n";
        return false;
    }
    int choose(const QString &, const QString &, const QStringList &) override { return 0; }
    std::optional<QString> promptForString(const QVariantMap &) override { return std::nullopt; }
};

// Web engine flags of this run, after the caller's. The canvas page holds
// the whole site and the pages cleaned for the export: its script engine
// favours memory over speed (at 3,000 pages about 60 MB less for all
// processes, a few per cent more time); script engine flags the caller gives
// win. The engine also runs in its mode for devices short of memory: the
// page process then holds less at its peak for some sizes of site (about
// 40 MB less at 3,000 pages, 50 MB at 5,000; the same at 1,000 and at
// 15,000), in about the same time (up to 5 per cent more at 3,000 pages),
// and writes the same site; a caller who switches the mode on or off keeps
// that choice. Where the caller runs the engine without its sandbox, the
// page process starts on its own instead of from the two zygote processes,
// which then hold nothing the sandbox would need (about 10 to 20 MB less).
void setWebEngineFlags()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QByteArrayList added;
    if (!flags.contains("--js-flags"))
        added << "--js-flags=--optimize-for-size";
    // The caller's switch, either way, wins: the engine takes the mode on
    // when both are given.
    if (!flags.contains("-low-end-device-mode"))
        added << "--enable-low-end-device-mode";
    const bool noSandbox = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || flags.contains("--no-sandbox");
    if (noSandbox && !flags.contains("--no-zygote"))
        added << "--no-zygote";
    if (added.isEmpty())
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + added.join(' '));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setWebEngineFlags();
    // The program's own scheme is known to the web engine before any view
    // exists, as in the program itself.
    LocalSchemeHandler::registerScheme();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("pelmora"));
    QApplication::setApplicationName(QStringLiteral("Zunds"));
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zund-export PROJECT.zund OUT-FOLDER\n");
        return 2;
    }
    const QString project = QFileInfo(args.at(1)).absoluteFilePath();
    const QString out = QFileInfo(args.at(2)).absoluteFilePath();
    ConsolePrompter prompter;
    // The project file is read and decoded on another core while the web
    // engine and the window start; the open takes that read (section
    // markup opens by another road).
    if (project.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive))
        readProjectFileAhead(project);
    mainAppWindow window(nullptr, mainAppWindow::Use::exportOnly);
    window.document().setPrompter(&prompter);
    window.document().setCanvasesForExportOnly(true);
    // Page pictures are for the navigator and the saved file, neither of
    // which an export writes; drawing them would load a second canvas page
    // beside the one the export reads and ask the canvas for captures.
    if (PreviewController *preview = PreviewController::of(window))
        preview->thumbnails()->setCapturesEnabled(false);
    // No one is there to tick a box: an alert that offers one is printed.
    window.document().setHideOptionAlert([](const QString &message, const QString &) {
        std::fprintf(stderr, "zund-export: %s\n", qPrintable(message));
        return false;
    });
    window.resize(1200, 800);
    window.show();
    ExportController *exporter = ExportController::of(window);
    exporter->setLocationChooser([out](const QString &) { return std::optional<QString>(out); });
    int code = 1;
    bool exported = false;
    // exit, not quit: a quit asks the windows to close, and a window that
    // asks to save first would keep the run alive.
    QObject::connect(exporter, &ExportController::exportFinished, &app, [&](bool ok, const QString &) {
        code = ok ? 0 : 1;
        exported = true;
        QCoreApplication::exit(code);
    });
    QObject::connect(&window.document(), &ZundsDocument::layerTreeReceived, &app, [&](const QString &, const QString &) {
        static bool started = false;
        if (started)
            return;
        started = true;
        // The page's start-up scripts run right after the tree; export after them.
        QTimer::singleShot(0, &app, [&] {
            exporter->quickExport();
            if (!exporter->run().running() && !exported) {
                std::fprintf(stderr, "zund-export: the export did not start\n");
                app.exit(1);
            }
        });
    });
    if (!window.openProjectFile(project)) {
        std::fprintf(stderr, "zund-export: cannot open %s\n", qPrintable(project));
        return 1;
    }
    bool timedOut = false;
    QTimer::singleShot(180000, &app, [&] {
        std::fprintf(stderr, "zund-export: the project did not load or export in time\n");
        timedOut = true;
        QCoreApplication::exit(1);
    });
    const int result = app.exec();
    // The export it replaced is removed in the background; finish that first.
    ExportStaging::waitForRemovals();
    int exitCode = code;
    if (timedOut) {
        exitCode = 1;
    } else if (!exported) {
        if (result == 0)
            std::fprintf(stderr, "zund-export: the export did not finish\n");
        exitCode = result == 0 ? 1 : result;
    }
    // The site is in place and on disk. Taking the window and the web engine
    // down piece by piece would take as long as a small site's whole export:
    // the process ends here, once work still running in the background (the
    // backup copy of the project an open starts) is done.
    QThreadPool::globalInstance()->waitForDone();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}
