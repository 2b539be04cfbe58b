// Set-up of the document window and priming of a canvas after its first load.
#include "app/document/zundsdocument.h"

#include "app/document/canvasactions.h"
#include "app/document/canvasviews.h"
#include "app/document/wireinspector.h"
#include "canvas/bridge/viewmodes.h"

#include "canvas/scriptview.h"
#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"
#include "preview/previewhooks.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSettings>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcDocument)

namespace zunds {

namespace {

QStringList reservedElementNameList()
{
    QStringList names =
        QStringLiteral("a abbr address area article aside audio b base bdi bdo blockquote body br button "
                       "canvas caption cite code "
                       "col colgroup data datalist dd del details dfn dialog div dl dt em embed fieldset "
                       "figcaption figure footer "
                       "form h1 h2 h3 h4 h5 h6 head header hr html i iframe img input ins kbd label legend "
                       "li link main map mark "
                       "menu meta meter nav noscript object ol optgroup option output p param picture pre "
                       "progress q rb rp rt rtc "
                       "ruby s samp script section select slot small source span strong style sub summary "
                       "sup table tbody td "
                       "template textarea tfoot th thead time title tr track u ul var video wbr")
            .split(QLatin1Char(' '));
    names.append(QStringLiteral("h1,h2,h3,h4,h5,h6,p,label,.btn,a"));
    names.append(QStringLiteral("h1,h2,h3,h4,h5,h6"));
    return names;
}

bool userDefault(const QSettings &settings, const char *key)
{
    const QVariant value = settings.value(QLatin1String(key));
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes");
}

// A text as the content of a double-quoted CSS string.
QString cssString(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\A "));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

void ZundsDocument::windowDidLoad()
{
    qInfo().noquote()
        << "** Thank you for supporting Zunds and our small indie company. We love you for it! **";
    const QSettings settings;

    reservedElementNames = reservedElementNameList();
    reservedEditorClassNames = {QStringLiteral("app-container"),
                                QStringLiteral("app-canvas"),
                                QStringLiteral("page"),
                                QStringLiteral("active-page"),
                                QStringLiteral("fesk-element-selection"),
                                QStringLiteral("active-text-obj")};
    renderedProjCSS.clear();
    pageObjects = {pageObj::create()};
    // A project's default class records are made by the class system when the
    // project loads without stored class CSS (DocumentClassHost), and its white
    // global swatch and default colour sets by the colour system when it is
    // first shown (ColourDocument::projectShown). The asset containers of a
    // new project (empty lists, the "All" group) and its export settings come
    // with the new-project values of the project state.

    layerTreeScrollTo = userDefault(settings, "layerTreeScrollToLayer");
    layerTreeIncludeTitleID = userDefault(settings, "layerTreeTitleIncludeID");
    layerTreeIncludeTitleClass = userDefault(settings, "layerTreeTitleIncludeClass");
    layerTreeZundSoloMode = userDefault(settings, "layerTreeSoloModeLayer");

    wireCanvasViews(*this);
    wireInspectorDocument(*this);
    wireCanvasActions(*this);
    // The page shown first is the project's own, chosen by the load road; the
    // section and component bars are built by the section library
    // (SectionDocument::setUpLibraries) and the local web font list is read by
    // the fonts (DocumentFonts::setUpWebFonts) when the window wires them.

    displayAddZundButtons = true;
    displayAddFeskButtons = true;
    canvasWireframeMode = userDefault(settings, "canvasWireframeMode");
    canvasOutlineMode = userDefault(settings, "canvasOutlineMode");
    displayLineReturns = userDefault(settings, "displayLineReturns");
    canvasDarkSiteMode = false;
    editingSession().resetSession();
    // The file watcher is made with the File menu's wiring; each project's
    // file and linked assets are watched as the project opens.
    // The preview port is checked once the window has wired its subsystems.
    QTimer::singleShot(0, this, [] { previewHooks().checkPreviewServerPortIsFree(); });
}

void ZundsDocument::canvasDidFinishLoad(ScriptView *view, bool stillLoading)
{
    OpenProject *owner = nullptr;
    for (OpenProject &p : m_projects)
        if (p.canvas == view)
            owner = &p;
    if (!owner)
        return;
    if (!stillLoading)
        owner->canvasLoaded = true;
    // Only the active canvas is primed, and only once per canvas.
    if (view != m_activeCanvas || owner->canvasPrimed)
        return;
    m_canvasLoadedOnce = true;
    if (stillLoading)
        return;
    owner->canvasPrimed = true;
    primeCanvas(view);
}

void ZundsDocument::primeCanvas(ScriptView *view)
{
    view->executeJS(QStringLiteral("IAPI(%1);").arg(jsLiteral(supportFolderPath())));
    if (m_applyTheme)
        m_applyTheme(view);
    // The menus take the project's menu data when its content is shown.
    localizeCanvasDetails();
    view->executeJS(QStringLiteral("setCanvasZoneSizes();"));
    canvasViews(*this).modes->checkIfScrollBarsAreForced();
    if (displayLineReturns)
        view->executeJS(QStringLiteral("$('#doc-root').addClass(\"showLineReturns\")"));
    if (canvasOutlineMode)
        view->executeJS(QStringLiteral("$('#doc-root').addClass(\"outline-mode\")"));
    if (canvasWireframeMode)
        view->executeJS(QStringLiteral("$('#doc-root').addClass(\"wireframe-mode\")"));
    // The tab bar sits above the canvas here, never over its content, so
    // the page needs no room kept free under it.
    if (m_refreshZundThemes)
        m_refreshZundThemes(view);
    // The fade-in shows whichever canvas is active by then.
    QTimer::singleShot(50, this, [this] {
        if (m_activeCanvas)
            Q_EMIT canvasRevealRequested(m_activeCanvas);
    });
    // The main tool windows (asset, colour, class and menu managers, notes)
    // are made on first use by their openers (ToolWindowOpeners) and kept.
    if (!m_windowRefreshing && m_isOnline && !m_isOnline())
        view->executeJS(QStringLiteral("DOLF();"));
    m_windowRefreshing = false;
    // A new project's template chooser opens from the new-project road once
    // its first page is up.
    // No system writing tools on this platform.
    view->executeJS(QStringLiteral("hasWritingToolsEnabled = 0;"));
    if (projectWaitingToLoad())
        parseZundData(m_activeOpenProjectID);
}

void ZundsDocument::refreshExtensions()
{
    // Every open project's canvas: a tab in the background would otherwise
    // keep a changed component's old styles until its page loads again.
    for (const OpenProject &open : std::as_const(m_projects))
        if (open.canvas && open.canvasPrimed)
            open.canvas->executeJS(QStringLiteral("RFE();"));
}

void ZundsDocument::localizeCanvasDetails()
{
    const QString language = m_languageCode.isEmpty() ? QStringLiteral("en") : m_languageCode;
    if (language == QLatin1String("en"))
        return;
    QString width;
    if (language == QLatin1String("fr") || language == QLatin1String("it") || language == QLatin1String("pt"))
        width = QStringLiteral("width:250px;");
    else if (language == QLatin1String("ja"))
        width = QStringLiteral("width:200px;");

    QStringList rules;
    rules << QStringLiteral("#pc-nav.show-global-area-warning::after{content:%1;}")
                 .arg(cssString(tr("Content above this line will show on every page.")));
    rules << QStringLiteral("#pc-footer.show-global-area-warning::after{content:%1;}")
                 .arg(cssString(tr("Content below this line will show on every page.")));
    rules << QStringLiteral(".single-empty-zone-mode .add-empty-zone:before{content:%1;%2}")
                 .arg(cssString(tr("Click to add first Zund")), width);
    rules << QStringLiteral(
                 ".page[data-code-page] .single-empty-zone-mode .add-empty-zone:before{content:%1;}")
                 .arg(cssString(tr("Click to add code")));
    rules << QStringLiteral(".zund-global-marker:before{content:%1;}")
                 .arg(cssString(
                     tr("This Zund will show on every page of your site as it is located in the top Global "
                        "Area. Any changes made to it will affect all pages with the top Global Area "
                        "enabled.")));
    rules << QStringLiteral("#pc-footer .zund-global-marker:hover::before{content:%1;}")
                 .arg(cssString(
                     tr("This Zund will show on every page of your site as it is located in the bottom "
                        "Global Area. Any changes made to it will affect all pages with the bottom Global "
                        "Area enabled.")));
    executeJS(QStringLiteral("$('#zunds-translation-classes').html(%1);")
                  .arg(jsLiteral(rules.join(QLatin1Char('\n')))));
    const QList<std::pair<const char *, const char *>> variables = {
        {"excludeWarning", "This item is excluded from export."},
        {"textEditTooltipSplit", "Split at selection"},
        {"textEditTooltipSpan", "Wrap in span"},
        {"textEditTooltipLink", "Wrap in link"},
        {"textEditTooltipWritingTools", "Writing Tools"},
    };
    for (const auto &[name, text] : variables)
        executeJS(QStringLiteral("%1 = %2").arg(QLatin1String(name), jsLiteral(tr(text))));
}

} // namespace zunds
