/*
 * Builds the font manager window and keeps its list, table and preview in step. Fonts read from
 * the store go into m_installed and m_local, the search text narrows them to the shown lists, and
 * the table gets one row for each shown font of the current mode. A table row is therefore an
 * index into the shown list, so the two must be rebuilt together. Choosing a row runs scripts in
 * the preview page; a Google face also needs a style sheet that arrives later through
 * HostedFontSheets.
 */
#include "fonts/ui/fontmanager.h"

#include "controls/controltheme.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/linkbuttons.h"
#include "fonts/fontfetcher.h"
#include "fonts/fontfiles.h"
#include "fonts/fonttext.h"
#include "fonts/fontwindowrules.h"
#include "fonts/googlefontdownload.h"
#include "fonts/hostedfonts.h"
#include "fonts/ui/addgooglefontsheet.h"
#include "fonts/ui/fontpageview.h"
#include "fonts/ui/fonttables.h"
#include "fonts/ui/fontwindowhost.h"
#include "model/text/jsliteral.h"
#include "platform/localfileroots.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The threshold is info, so qCInfo messages appear by default and qCDebug ones would not.
Q_LOGGING_CATEGORY(lcFontManager, "zunds.fonts.manager", QtInfoMsg)

namespace zunds {

fontManager::fontManager(QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(FontStore::current()),
      m_sheets(new HostedFontSheets(FontFetcher::instance(), this))
{
    setWindowTitle(tr("Font Manager"));
    resize(820, 520);
    // Both functions are plain defaults that can be replaced once the window has been constructed.
    chooseFolders = [this] { return chooseWebFontFolders(this); };
    revealFolder = [](const QString &folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    m_prompter = FontWindowHost::shared().prompter;

    // The shipped list stands in when the user's is gone.
    if (!QFile::exists(m_store.fontsFile())) {
        // QFile::copy does not create missing folders, so the target folder has to be made first.
        QDir().mkpath(QFileInfo(m_store.fontsFile()).absolutePath());
        QFile::copy(resourceRootPath() + QStringLiteral("/fonts.dat"), m_store.fontsFile());
    }
    // The order matters: rebuildRows reads the search field and fills the table, so the widgets
    // must exist, and it filters the lists that reloadLists has just read.
    buildInterface();
    reloadLists();
    m_mode = GoogleMode;
    rebuildRows();
    setTableContextMenu();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &fontManager::setTheme);
    // The answer comes through a callback, which redraws the table so that Download buttons
    // appear.
    getDownloadableGoogleFonts();
}

fontManager::~fontManager() = default;

namespace {
// The QPointer turns null when the window is deleted, so existing() then answers null and shared()
// would make a new window.
QPointer<fontManager> &theFontManager()
{
    static QPointer<fontManager> manager;
    return manager;
}
} // namespace

fontManager *fontManager::shared()
{
    if (!theFontManager()) {
        theFontManager() = new fontManager();
        // Its web view must go before the web engine's profile does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete theFontManager(); });
    }
    return theFontManager();
}

fontManager *fontManager::existing()
{
    return theFontManager();
}

// Creates the widgets first, connects them next and starts loading the preview page last, so that
// pageReady already has its handler. The segment indices must match the Mode values, 0 for Google
// and 1 for Local, because toggleFontType takes the index as the mode.
void fontManager::buildInterface()
{
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    m_typeSeg = new appSegmentedControl(this, appSegmentedControl::Style::Plain);
    m_typeSeg->setSegmentCount(2);
    m_typeSeg->setLabel(0, QStringLiteral("Google"));
    m_typeSeg->setLabel(1, tr("Local"));
    m_typeSeg->setSelectedSegment(0);
    m_addBtn = new QToolButton(this);
    setAppIcon(m_addBtn, QStringLiteral("plus"), tr("Add Font"));
    m_addBtn->setToolTip(tr("Add Font"));
    m_removeBtn = new QToolButton(this);
    setAppIcon(m_removeBtn, QStringLiteral("minus"), tr("Remove Installed Font"));
    m_removeBtn->setToolTip(tr("Remove Installed Font"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_typeSeg, 1);
    bar->addWidget(m_addBtn);
    bar->addWidget(m_removeBtn);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search"));
    m_search->setClearButtonEnabled(true);
    m_table = makeFontListTable(this, true);
    left->addLayout(bar);
    left->addWidget(m_search);
    left->addWidget(m_table, 1);

    auto *right = new QVBoxLayout;
    m_sample = new QLineEdit(this);
    m_sample->setPlaceholderText(tr("Enter your own text"));
    m_preview = new FontPageView(QStringLiteral("font-sample.html"), this);
    m_preview->setMinimumSize(360, 240);
    right->addWidget(m_sample);
    right->addWidget(m_preview, 1);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);

    connect(m_typeSeg, &appSegmentedControl::activated, this, &fontManager::toggleFontType);
    connect(m_addBtn, &QToolButton::clicked, this, &fontManager::addNewFont);
    connect(m_removeBtn, &QToolButton::clicked, this, &fontManager::removeFont);
    connect(m_search, &QLineEdit::textChanged, this, &fontManager::filterFontsWithSearch);
    // Clearing the field brings back the name of the selected font.
    connect(m_sample, &QLineEdit::textChanged, this,
            [this](const QString &text) { setFontSampleText(text.isEmpty() ? m_sampleName : text); });
    // Handles a change of row by the user. Code that moves the selection under a signal blocker
    // has to call loadFontSample itself. The row is -1 when no cell is current.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            loadFontSample(row);
    });
    connect(m_preview, &WebCanvasView::scriptMessageReceived, this, [](const QString &name, const QVariant &body) {
        if (name == QLatin1String("debug"))
            qCInfo(lcFontManager).noquote() << "DEBUG:" << body.toString();
    });
    // Once the page is ready, the first font and the theme are applied to it; scripts run earlier
    // had no finished page to act on.
    connect(m_preview, &FontPageView::pageReady, this, [this] {
        activateFirstFont();
        setTheme();
    });
    m_preview->loadPage();
}

// Replaces only the full lists. The shown lists and the table keep their old contents until
// rebuildRows runs.
void fontManager::reloadLists()
{
    m_installed = m_store.readInstalledGoogleFonts();
    m_local = m_store.readLocalFonts();
}

QStringList fontManager::shownNames() const
{
    QStringList names;
    if (m_mode == GoogleMode)
        for (const QString &entry : m_shownGoogle)
            names << cleanGoogleFontDisplayName(entry);
    else
        for (const QVariantMap &record : m_shownLocal)
            names << record.value(QStringLiteral("name")).toString();
    return names;
}

bool fontManager::downloadButtonShown(int row) const
{
    if (m_mode != GoogleMode || row < 0 || row >= m_shownGoogle.size())
        return false;
    // The downloadable families are compared with spaces in their names, so Open+Sans is looked up
    // as "Open Sans".
    const QString family = getGoogleFontFamilyName(m_shownGoogle.at(row)).replace(QLatin1Char('+'), QLatin1Char(' '));
    return m_downloadable.contains(family);
}

// Filters both lists whatever the mode, then redraws the table. It selects nothing; callers that
// need a selection set it afterwards.
void fontManager::rebuildRows()
{
    const QString search = m_search->text();
    m_shownGoogle = filterGoogleFontEntries(m_installed, search);
    m_shownLocal = filterLocalFontRecords(m_local, search);
    refreshFontTable();
}

// Redraws from the shown lists without filtering again, so it is enough when only the Download
// buttons have changed.
void fontManager::refreshFontTable()
{
    const QStringList names = shownNames();
    // Without the blocker, emptying and refilling the table could report row changes and load
    // samples for rows still being built.
    const QSignalBlocker blocker(m_table);
    m_table->clearContents();
    m_table->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        appButton *download = nullptr;
        if (downloadButtonShown(row)) {
            download = new appButton(tr("Download"));
            download->setToolTip(tr("Download and host this font locally"));
            download->type = m_shownGoogle.at(row);
            // The handler keeps the entry itself and not its row, since the row may stand for
            // another font after a search or removal.
            const QString entry = download->type;
            connect(download, &QPushButton::clicked, this, [this, entry] { downloadGoogleFont(entry); });
        }
        setFontListRow(m_table, row, names.at(row), nullptr, download);
    }
}

void fontManager::setTableContextMenu()
{
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // toggleFontType calls this again on every switch. Without the disconnect the handlers would
    // pile up, and one right click would open several menus in turn.
    disconnect(m_table, &QWidget::customContextMenuRequested, this, nullptr);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(tr("Contextual Menu"), this);
        if (m_mode == LocalMode) {
            menu.addAction(tr("Show In Folder"), this, &fontManager::showInFinder);
            menu.addSeparator();
        }
        menu.addAction(tr("Remove"), this, &fontManager::removeFont);
        // A scroll area reports this position relative to its viewport, so the viewport does the
        // mapping.
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });
}

void fontManager::toggleFontType(int mode)
{
    // Any value other than LocalMode falls back to Google. The mode must be set before
    // rebuildRows, which picks the list to show by it.
    m_mode = mode == LocalMode ? LocalMode : GoogleMode;
    if (m_typeSeg->selectedSegment() != m_mode)
        m_typeSeg->setSelectedSegment(m_mode);
    rebuildRows();
    setTableContextMenu();
    activateFirstFont();
}

void fontManager::filterFontsWithSearch(const QString &)
{
    rebuildRows();
    // After a new search the old row may hold a different font, so the selection starts again at
    // the top.
    activateFirstFont();
}

void fontManager::activateFirstFont()
{
    if (m_table->rowCount() > 0) {
        // Signals are blocked so that setCurrentCell does not load the sample as well; the direct
        // call below loads it once. It also works when row 0 was already current and no change
        // would be reported.
        const QSignalBlocker blocker(m_table);
        m_table->clearSelection();
        m_table->setCurrentCell(0, 0);
        m_table->selectRow(0);
        m_table->scrollToTop();
        loadFontSample(0);
    } else {
        loadFontSample(-1);
    }
}

// A row out of range, including the -1 of a failed lookup, is ignored and shows no alert.
void fontManager::selectFont(int row, bool showAlert, bool multiFont)
{
    if (row < 0 || row >= m_table->rowCount())
        return;
    {
        // The inner scope lifts the blocker before the sample loads and the alert opens.
        const QSignalBlocker blocker(m_table);
        m_table->clearSelection();
        m_table->setCurrentCell(row, 0);
        m_table->selectRow(row);
        m_table->scrollToItem(m_table->item(row, 0));
    }
    loadFontSample(row);
    if (!showAlert)
        return;
    const QString name = m_mode == LocalMode ? m_shownLocal.at(row).value(QStringLiteral("familyName")).toString()
                                             : getGoogleFontFamilyName(m_shownGoogle.at(row));
    basicAlert(multiFont ? tr("All fonts has been successfully installed.")
                         : tr("%1 font has been successfully installed.").arg(name),
               tr("Font Installed"));
}

void fontManager::setTheme()
{
    executeJS(QStringLiteral("$('body').removeClass('light dark').addClass(%1);")
                  .arg(jsLiteral(appDarkMode() ? QStringLiteral("dark") : QStringLiteral("light"))));
}

void fontManager::executeJS(const QString &script)
{
    m_preview->executeJS(script);
}

void fontManager::setFontSampleText(const QString &text)
{
    // The sample is text, never markup.
    executeJS(QStringLiteral("$('.text-object').text(%1);").arg(jsLiteral(text)));
}

// The "No Font" and local cases finish within the call. A Google font shows its text at once and
// gets its face later, when the style sheet is built; sampleLoaded is emitted then.
void fontManager::loadFontSample(int row)
{
    // Raised in every case, so a late Google answer is also dropped after a move to a local font.
    // If row 0 was request 5 and row 1 is request 6, the answer to 5 finds 6 here and is ignored,
    // without a signal.
    const int generation = ++m_sampleGeneration;
    if (row < 0 || (m_mode == GoogleMode ? row >= m_shownGoogle.size() : row >= m_shownLocal.size())) {
        m_sampleName = tr("No Font");
        executeJS(QStringLiteral("$('body').attr('style',\"font-family:sans-serif;\");"));
        setFontSampleText(m_sampleName);
        Q_EMIT sampleLoaded();
        return;
    }
    if (m_mode == LocalMode) {
        const QVariantMap record = m_shownLocal.at(row);
        const QString family = record.value(QStringLiteral("familyName")).toString();
        executeJS(QStringLiteral("addFontRule(%1);")
                      .arg(jsLiteral(generateLocalFontCSSRule(record, LocalFileRoots::folderURL(schemeroot::fonts)))));
        // Replaces the whole style attribute, so a weight set earlier by the Google branch does
        // not carry over.
        executeJS(QStringLiteral("$('body').attr('style',%1);")
                      .arg(jsLiteral(QStringLiteral("font-family:'%1';font-weight:normal;").arg(family))));
        m_sampleName = record.value(QStringLiteral("name")).toString().replace(QLatin1Char('+'), QLatin1Char(' '));
        setFontSampleText(m_sample->text().isEmpty() ? m_sampleName : m_sample->text());
        Q_EMIT sampleLoaded();
        return;
    }
    const QString entry = m_shownGoogle.at(row);
    const QString family = getGoogleFontFamilyName(entry);
    // "Open+Sans:700" gives "700". Without a colon the weight is empty, and jQuery's css() then
    // removes the weight left by the font shown before.
    const QString weight = entry.contains(QLatin1Char(':')) ? entry.section(QLatin1Char(':'), 1, 1) : QString();
    m_sampleName = QString(family).replace(QLatin1Char('+'), QLatin1Char(' '));
    executeJS(QStringLiteral("$('body').css({'font-family':%1,'font-weight':%2});")
                  .arg(jsLiteral(getFontFamilyCSSRuleName(family)), jsLiteral(weight)));
    setFontSampleText(m_sample->text().isEmpty() ? m_sampleName : m_sample->text());
    // The face comes from our cache, fetched through the one fetcher.
    m_sheets->build({entry}, QString(), [this, entry, generation](const HostedFontSheets::Result &result) {
        if (generation != m_sampleGeneration)
            return;
        // With no style sheet the page keeps its previous link, but sampleLoaded is still emitted.
        const QString href = googlePreviewSheet(result.css);
        if (!href.isEmpty())
            executeJS(QStringLiteral("$('#googlefont').attr('href',%1);").arg(jsLiteral(href)));
        Q_EMIT sampleLoaded();
    });
}

QString fontManager::googlePreviewSheet(const QString &css)
{
    if (css.trimmed().isEmpty())
        return QString();
    const QString sheet = hostedCSSForBase(css, LocalFileRoots::folderURL(schemeroot::webFontCache));
    // The name comes from a hash of the contents in hexadecimal, so 255 would give preview-ff.css.
    // A changed sheet normally gets a new address, which makes the page load it.
    const QString name = QStringLiteral("preview-%1.css").arg(qHash(sheet), 0, 16);
    if (!writeFileAtomically(FontFetcher::instance().cacheFolder() + QLatin1Char('/') + name, sheet.toUtf8()))
        return QString();
    // The file is written to the fetcher's cache folder but addressed through the webFontCache
    // root, so both must mean the same folder.
    return LocalFileRoots::folderURL(schemeroot::webFontCache) + name;
}

void fontManager::basicAlert(const QString &message, const QString &title)
{
    // The prompter takes the title first, the reverse of this method's order.
    if (m_prompter)
        m_prompter->basicAlert(title, message);
    else
        qCInfo(lcFontManager).noquote() << title << "-" << message;
}

bool fontManager::callBackAlert(const QString &message, const QString &title, const QString &first,
                                const QString &second)
{
    // Without a prompter the answer is false, the same as declining, so the question's action is
    // not carried out.
    return m_prompter && m_prompter->question(message, title, first, second);
}

} // namespace zunds
