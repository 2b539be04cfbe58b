// zund-screens OUT [SAMPLES]: pictures of the program's main windows in the
// light and the dark theme, written as PNG files into the folder OUT: the
// start window, the document window with a section selected, the class
// editor, the colour manager and the export sheet. It runs the real windows
// on a sample project made of the shipped sections, written into SAMPLES (a
// temporary folder when not given), which the start window lists as a recent
// project; scripts/screens.sh runs it under an X server. Exits 0 when every
// picture was written.
#include "app/delegate/appdelegate.h"
#include "app/delegate/recentprojects.h"
#include "app/delegate/ui/applicationrunner.h"
#include "app/delegate/ui/startwindow.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecolourmanager.h"
#include "classes/classeditormodel.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/swatchobject.h"
#include "model/text/scriptliteral.h"
#include "platform/preferences.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"
#include "platform/ui/localschemehandler.h"
#include "platform/ui/webcanvasview.h"
#include "sections/sectionfile.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace zunds;

namespace {

class QuietPrompter : public Prompter
{
public:
    void basicAlert(const QString &, const QString &) override {}
    bool question(const QString &, const QString &, const QString &, const QString &) override
    {
        return false;
    }
    int choose(const QString &, const QString &, const QStringList &) override { return 0; }
    std::optional<QString> promptForString(const QVariantMap &) override { return std::nullopt; }
};

void processEvents()
{
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Rows a view replaced go now, as they would when the loop returns.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window as it stands once nothing in it moves any more (a fade come to
// its end, a page drawn, rows laid out): the same picture a few times in a
// row. Null when it never comes to rest.
QImage restingPicture(QWidget *window)
{
    if (!window)
        return QImage();
    QImage last;
    int same = 0;
    QDeadlineTimer until(20000);
    while (!until.hasExpired()) {
        QDeadlineTimer pause(80);
        while (!pause.hasExpired())
            processEvents();
        const QImage now = window->grab().toImage();
        same = now == last ? same + 1 : 0;
        if (same >= 3)
            return now;
        last = now;
    }
    return QImage();
}

bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    QDeadlineTimer until(milliseconds);
    while (!done()) {
        if (until.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool save(QWidget *window, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    const QImage picture = restingPicture(window);
    const bool ok = !picture.isNull() && picture.save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// A sample site of the shipped sections, their class rules included.
QString writeSampleProject(const QString &folder)
{
    const QStringList names = {QStringLiteral("navigation-bar"), QStringLiteral("hero-centred"),
                               QStringLiteral("features-three"), QStringLiteral("testimonial-quote"),
                               QStringLiteral("call-to-action"), QStringLiteral("footer-simple")};
    ProjectState state;
    state.projectID = QStringLiteral("SCREENS1");
    QString markup;
    QString classes;
    for (const QString &name : names) {
        // The shipped section files the library reads, markup and class rules.
        const std::optional<archive::Value> section = readSectionFile(
            resourceRootPath() + QStringLiteral("/zunds/") + name + QStringLiteral("/data.znd"));
        if (!section)
            continue;
        markup += unescapeScriptLiteral(storedText(*section, QStringLiteral("zundHTML")));
        classes += storedText(*section, QStringLiteral("classes"));
    }
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\">") + markup +
                     QStringLiteral("</div>");
    state.customClassData = classes;
    // A small brand palette for the colour manager to show.
    const QList<std::pair<const char *, const char *>> palette = {
        {"#FFFFFF", "White"},     {"#1D1D1F", "Ink"},   {"#2A6DF4", "Brand Blue"}, {"#721BFF", "Violet"},
        {"#EEF3FF", "Sky Wash"},  {"#FFF6EC", "Cream"}, {"#2CA73D", "Leaf"},       {"#FC4332", "Signal Red"},
        {"#FFC108", "Sunflower"}, {"#6E6E73", "Slate"}};
    int id = -1;
    for (const auto &[hex, name] : palette) {
        const QColor colour = QColor::fromString(QLatin1String(hex));
        swatchObjectPtr swatch = swatchObject::create();
        swatch->setHexValue(QLatin1String(hex));
        swatch->setRgbaValue(
            QStringLiteral("rgba(%1,%2,%3,1.0)").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
        swatch->setSwatchID(QString::number(id));
        swatch->setSwatchName(QLatin1String(name));
        swatch->setColorSetID(id < 0 ? QString() : QStringLiteral("color-set-all"));
        id = id < 0 ? 10 : id + 1;
        state.swatchThumb << swatch;
    }
    const QString path = folder + QStringLiteral("/Sample Site.zund");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(writeProjectArchive(state, canvasPartsFromState(state)));
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A support folder and settings of its own: the pictures never touch the user's.
    QTemporaryDir home;
    qputenv("ZUNDS_SUPPORT_DIR", (home.path() + QStringLiteral("/support")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    // The program's own scheme is known to the web engine before any view
    // exists, as in the program itself: the canvas page loads through it.
    LocalSchemeHandler::registerScheme();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("pelmora"));
    QApplication::setApplicationName(QStringLiteral("Zunds"));
    QApplication::setApplicationVersion(QStringLiteral(ZUNDS_VERSION));
    if (app.arguments().size() != 2 && app.arguments().size() != 3) {
        std::fprintf(stderr, "usage: zund-screens OUT-FOLDER [SAMPLE-FOLDER]\n");
        return 2;
    }
    const QString out = QFileInfo(app.arguments().at(1)).absoluteFilePath();
    QDir().mkpath(out);
    // The sample site where the start window lists it: a folder of the
    // caller's, or the temporary one.
    const QString samples = app.arguments().size() == 3 ? QFileInfo(app.arguments().at(2)).absoluteFilePath()
                                                        : home.path();
    QDir().mkpath(samples);

    Preferences prefs(home.path() + QStringLiteral("/config/Zunds.conf"));
    prefs.setBool(QStringLiteral("useMCPServer"), false);
    AppDelegate delegate(prefs);
    followProgramTheme(delegate);
    delegate.applicationDidFinishLaunching(); // the version and paths the windows show (no windows open)
    installAppStyle(app);

    const QString project = writeSampleProject(samples);
    QuietPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1440, 860);
    window.show();
    bool loaded = false;
    QObject::connect(&window.document(), &ZundsDocument::layerTreeReceived, &app,
                     [&](const QString &, const QString &) { loaded = true; });
    if (project.isEmpty() || !window.openProjectFile(project) || !waitFor([&] { return loaded; }, 60000)) {
        std::fprintf(stderr, "zund-screens: the sample project did not load\n");
        return 1;
    }
    RecentProjects(prefs).noteProject(project);
    StartWindow start(delegate);
    start.refreshRecentFilesList();

    bool ok = true;
    const QString projectID = window.document().activeOpenProjectID();
    auto selected = [&] {
        const ZundsDocument::OpenProject *open = window.document().project(projectID);
        return open ? open->selection.value(QStringLiteral("type")).toString() : QString();
    };
    for (const QString &theme : {QStringLiteral("Light"), QStringLiteral("Dark")}) {
        delegate.setAppTheme(theme);
        const QString suffix = QLatin1Char('-') + theme.toLower();

        start.show();
        ok &= save(&start, out, QStringLiteral("start") + suffix);
        start.hide();

        // A section selected: the inspector shows its panels. Each theme
        // starts from the same state: nothing selected, the inspector shown.
        window.raise();
        window.activateWindow();
        window.WKwebCanvas()->executeJS(QStringLiteral("Zunds.selection.clear();"));
        waitFor([&] { return selected() != QLatin1String("Zund"); }, 5000);
        window.WKwebCanvas()->executeJS(
            QStringLiteral("Zunds.selection.select(document.querySelector('.zunds-hero'));"));
        if (!waitFor([&] { return selected() == QLatin1String("Zund"); }, 10000))
            std::fprintf(stderr, "zund-screens: the section was not selected\n");
        ok &= save(&window, out, QStringLiteral("document") + suffix);

        if (auto *model = window.document().findChild<ClassEditorModel *>(QStringLiteral("classEditorModel")))
            model->populateClassData(QStringLiteral("zunds-hero"));
        if (SidebarPanel *right = window.shell()->rightSidebar())
            right->selectPaneNamed(QStringLiteral("classEditor"));
        ok &= save(&window, out, QStringLiteral("class-editor") + suffix);
        if (SidebarPanel *right = window.shell()->rightSidebar())
            right->selectPaneNamed(QStringLiteral("inspector"));

        ToolWindowOpeners::instance().openToolWindow(toolwindow::colorManager);
        QWidget *colours = colourManagerWindow(window);
        waitFor([&] { return colours && colours->isVisible(); }, 10000);
        ok &= save(colours, out, QStringLiteral("colour-manager") + suffix);
        ToolWindowOpeners::instance().closeAllWindows(false);

        // The export sheet is modal: it is pictured from inside its own loop.
        bool sheetSaved = false;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!sheet)
                return;
            watch.stop();
            sheetSaved = save(sheet, out, QStringLiteral("export-sheet") + suffix);
            sheet->reject();
        });
        watch.start();
        if (QAction *action =
                MainMenu::current()->actionForCommand(QString::fromLatin1(menucommand::exportProject)))
            action->trigger();
        watch.stop();
        ok &= sheetSaved;
    }
    return ok ? 0 : 1;
}
