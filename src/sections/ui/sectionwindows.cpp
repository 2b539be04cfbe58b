/*
 * Puts the library's bars, popovers and dialogs on the document window and ties them to the
 * SectionDocument they act on. The document asks for a bar by signal, a handler here works out the
 * anchor from the zoom and the canvas origin, and a LibraryBarPanel places itself there. Closing
 * goes through the document too: a panel reports that the pointer has left, the document is asked
 * to close the bar, and its closed signal hides the panel. One event filter serves the product
 * popover, the duplicate window, the overlay parent and, while the duplicate window is up, the
 * whole application. Popovers delete themselves on closing, so they are held in QPointers and
 * tested before use.
 */
#include "sections/ui/sectionwindows.h"

#include "controls/ui/searchfields.h"
#include "model/text/displaytexts.h"
#include "platform/preferences.h"
#include "platform/prompter.h"
#include "platform/workspace.h"
#include "sections/barrules.h"
#include "sections/sectiondocument.h"
#include "sections/storesearch.h"
#include "sections/ui/duplicatewindow.h"
#include "sections/ui/feskbarview.h"
#include "sections/ui/savesectionsheet.h"
#include "sections/ui/sectioneditorwindow.h"
#include "sections/ui/zundbarview.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zunds {

// --- the floating panel ---

LibraryBarPanel::LibraryBarPanel(QWidget *content, QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the panel the parent of the content, so a bar created without a parent is
    // owned and deleted by its panel.
    layout->addWidget(content);
    hide();
    m_leave.setSingleShot(true);
    m_leave.setInterval(600);
    // The state is checked when the time is up, not when the pointer leaves, so a return or a
    // popover opened in between keeps the panel. The panel does not hide itself here: the owner
    // decides what the signal does. If keepOpen holds it, the timer is not started again until the
    // pointer next leaves.
    connect(&m_leave, &QTimer::timeout, this, [this] {
        if (!m_over && isVisible() && !(keepOpen && keepOpen()))
            Q_EMIT leftForGood();
    });
}

// Centres the panel above the anchor, given in the parent's coordinates, and keeps it 10 pixels
// inside the parent, shrinking it if need be. In a parent of 1000 x 700, a size of 470 x 300 and
// an anchor centred at x 100 with top 250 and bottom 270 give x = -135, raised to 10, and y = -50.
// That is too high, so the panel goes below the anchor, at y = 274.
void LibraryBarPanel::showAnchored(const QRectF &anchor, QSize size)
{
    m_fullScreen = false;
    const QWidget *area = parentWidget();
    const int w = qMin(size.width(), area->width() - 20);
    const int h = qMin(size.height(), area->height() - 20);
    int x = int(anchor.center().x() - w / 2.0);
    x = qBound(10, x, qMax(10, area->width() - w - 10));
    int y = int(anchor.top()) - h;
    if (y < 10)
        y = int(anchor.bottom()) + 4;
    // Neither side of the anchor may have room for the full height, so the panel is pushed back
    // inside the parent even if it then covers the anchor.
    y = qBound(10, y, qMax(10, area->height() - h - 10));
    setGeometry(x, y, w, h);
    show();
    raise();
}

// Takes the area as it is, without margins. The full-screen mark set here stops leaveEvent from
// starting the closing timer, and lets the owner's resize handling refit the panel instead of
// closing it.
void LibraryBarPanel::showFilling(const QRect &area)
{
    m_fullScreen = true;
    setGeometry(area);
    show();
    raise();
}

// Coming back cancels a pending close and also ends a lock, so a lock lasts until the pointer next
// enters the panel.
void LibraryBarPanel::enterEvent(QEnterEvent *)
{
    m_over = true;
    m_locked = false;
    m_leave.stop();
}

// Starting the timer again while it runs restarts the 600 ms. A locked or full-screen panel
// records that the pointer is gone but starts no countdown.
void LibraryBarPanel::leaveEvent(QEvent *)
{
    m_over = false;
    if (autoClose && !m_fullScreen && !m_locked)
        m_leave.start();
}

// --- the windows ---

SectionWindows::SectionWindows(SectionDocument &sections, Facts facts, QObject *parent)
    : QObject(parent), m_sections(sections), m_facts(std::move(facts))
{
    m_zundBar = new ZundBarView(m_sections);
    m_zundPanel = new LibraryBarPanel(m_zundBar, m_facts.overlayParent);
    m_zundPanel->setObjectName(QStringLiteral("zundBarPanel"));
    // Popovers are windows of their own, so moving the pointer into one counts as leaving the
    // panel. Without this test the bar would close under the popover it had opened.
    m_zundPanel->keepOpen = [this] {
        return m_zundBar->organiserMode() || (m_productPopover && m_productPopover->isVisible())
               || (m_previewPopover && m_previewPopover->isVisible());
    };
    m_feskBar = new FeskBarView(m_sections);
    m_feskPanel = new LibraryBarPanel(m_feskBar, m_facts.overlayParent);
    m_feskPanel->setObjectName(QStringLiteral("addFeskPopover"));
    m_feskPanel->keepOpen = [this] { return m_productPopover && m_productPopover->isVisible(); };

    connect(&m_sections, &SectionDocument::zundBarRequested, this, &SectionWindows::showZundBar);
    connect(&m_sections, &SectionDocument::zundBarClosed, m_zundPanel, &QWidget::hide);
    connect(&m_sections, &SectionDocument::zundBarClosed, this, [this] { setSidebarAlpha(1.0); });
    connect(&m_sections, &SectionDocument::feskBarRequested, this, &SectionWindows::showFeskBar);
    connect(&m_sections, &SectionDocument::feskBarClosed, m_feskPanel, &QWidget::hide);
    // The panels ask the document to close rather than hiding themselves, so the document's own
    // record of what is shown stays in step with the screen.
    connect(m_zundPanel, &LibraryBarPanel::leftForGood, &m_sections, &SectionDocument::closeAddZundPopOver);
    connect(m_feskPanel, &LibraryBarPanel::leftForGood, &m_sections, &SectionDocument::closeAddFeskPopOver);
    connect(m_zundBar, &ZundBarView::closeRequested, &m_sections, &SectionDocument::closeAddZundPopOver);
    connect(m_feskBar, &FeskBarView::closeRequested, &m_sections, &SectionDocument::closeAddFeskPopOver);
    connect(m_zundBar, &ZundBarView::lockRequested, m_zundPanel, &LibraryBarPanel::lock);
    connect(m_zundBar, &ZundBarView::rowCountChanged, this, &SectionWindows::setZundBarHeight);
    // showAnchored also shows the panel, so a change of the row count while it is hidden must not
    // get that far. The last anchor is used again because this signal carries no position.
    connect(m_feskBar, &FeskBarView::rowCountChanged, this, [this] {
        if (m_feskPanel->isVisible())
            m_feskPanel->showAnchored(m_lastFeskAnchor,
                                      QSize(470, feskBarHeightForRows(SectionDocument::feskBarRowCount())));
    });
    connect(&m_sections, &SectionDocument::feskBarClosed, m_feskBar, &FeskBarView::hideFeskInfoPopover);
    connect(m_zundBar, &ZundBarView::editorRequested, this, &SectionWindows::openZundEditor);
    connect(m_zundBar, &ZundBarView::libraryPopoverRequested, this, &SectionWindows::showLibraryPopover);
    connect(m_zundBar, &ZundBarView::productRequested, this,
            [this](const QVariantMap &record, QWidget *anchor) { showProductPopover(record, anchor); });
    connect(m_feskBar, &FeskBarView::productRequested, this,
            [this](const QVariantMap &record, QWidget *anchor) { showProductPopover(record, anchor); });
    connect(m_zundBar, &ZundBarView::previewRequested, this, &SectionWindows::showPreviewPopover);
    // The window is created at the first request and used again after that. A fresh opening is set
    // up in duplicate mode, and a request with false then switches it over, whether the window was
    // just opened or already up.
    connect(&m_sections, &SectionDocument::duplicateWindowRequested, this, [this](bool duplicate) {
        if (!m_duplicate) {
            m_duplicate = new duplicateObjectWindow(m_sections, m_facts.overlayParent->window());
            // This filter on the window itself reports its Hide event, which is where the block on
            // clicks is lifted again.
            m_duplicate->installEventFilter(this);
        }
        if (!m_duplicate->isVisible()) {
            m_duplicate->populatePageDropdown();
            m_duplicate->setDuplicateMode(true);
            m_duplicate->setActionMode();
            m_duplicate->show();
            const QRect outer = m_facts.overlayParent->window()->geometry();
            m_duplicate->move(outer.center() - QPoint(m_duplicate->width() / 2, m_duplicate->height() / 2));
            // Until the window goes, a click on the document window would change
            // the selection the window acts on: it is refused with a sound.
            m_sections.setDuplicateWindowShown(true);
            // On the application object the filter sees events for all widgets, which the refusal
            // of clicks needs. It is taken off again when the duplicate window hides.
            qApp->installEventFilter(this);
        }
        if (!duplicate) {
            m_duplicate->setDuplicateMode(false);
            m_duplicate->setActionMode();
        }
        m_duplicate->raise();
    });

    // The duplicate window steps aside while the program is in the background
    // and comes back with it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (!m_duplicate)
            return;
        if (state != Qt::ApplicationActive && m_duplicate->isVisible()) {
            // The flag must be set before hide(), which delivers the Hide event to eventFilter at
            // once. Otherwise that event would pass for a real closing, and the window would come
            // back without its block on clicks.
            m_duplicateAway = true;
            m_duplicate->hide();
        } else if (state == Qt::ApplicationActive && m_duplicateAway) {
            m_duplicateAway = false;
            m_duplicate->show();
            m_duplicate->raise();
        }
    });

    // The saver reaches the user through these functions. They hold this object's pointer, so they
    // may be called only while it lives.
    SectionSaver::Host &saver = m_sections.saver().host();
    saver.openSheet = [this](const SaveSheetRequest &request, std::function<void(std::optional<zundSaveOptions>)> done) {
        openSheet(request, std::move(done));
    };
    saver.chooseExportLocation = [this](const QString &name) { return chooseExportLocation(name); };
    // The answer comes before this call returns, and it is a null image when there is no active
    // canvas.
    saver.capturePage = [this](std::function<void(const QImage &)> done) {
        QWidget *canvas = m_facts.canvasWidget ? m_facts.canvasWidget() : nullptr;
        done(canvas ? canvas->grab().toImage() : QImage());
    };
    // The window's content resizing closes the section bar.
    m_facts.overlayParent->installEventFilter(this);
}

duplicateObjectWindow *SectionWindows::duplicateWindow() const
{
    return m_duplicate;
}

zundEditor *SectionWindows::editor() const
{
    return m_editor;
}

// The editor is created without a parent, so nothing else here would delete it. If it is already
// gone, the QPointer is null and the delete does nothing.
SectionWindows::~SectionWindows()
{
    qApp->removeEventFilter(this);
    delete m_editor;
}

// The branches are separate tests, not alternatives, because one event may concern several of them
// while the filter also sits on the application. Apart from the refused click, events go on to
// their receivers.
bool SectionWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (m_productPopover && watched == m_productPopover) {
        if (event->type() == QEvent::Enter)
            m_productPopover->setProperty("pointerInside", true);
        else if (event->type() == QEvent::Leave) {
            m_productPopover->setProperty("pointerInside", false);
            // The popover is the timer's context, so a pending check is dropped if the popover is
            // deleted first. The property is read again after the delay, so an Enter in the
            // meantime keeps the popover open.
            QTimer::singleShot(600, m_productPopover, [popover = m_productPopover] {
                if (popover && !popover->property("pointerInside").toBool())
                    popover->close();
            });
        }
    }
    // A hide caused by the program going into the background leaves the block in place, as the
    // window is due to return. Other hides end it.
    if (m_duplicate && watched == m_duplicate && event->type() == QEvent::Hide && !m_duplicateAway) {
        m_sections.setDuplicateWindowShown(false);
        qApp->removeEventFilter(this);
    }
    // Returning true swallows the press before the widget gets it. The test on window() limits
    // this to widgets of the document window, so other windows still take clicks, and presses of
    // other mouse buttons pass.
    if (m_sections.duplicateWindowShown() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == m_facts.overlayParent->window()) {
            if (m_sections.host().playSound)
                m_sections.host().playSound(QStringLiteral("Funk"));
            return true;
        }
    }
    // The anchor was worked out for the old layout, so a popover bar is closed rather than moved,
    // while a bar that fills the canvas area can simply be fitted to the new one.
    if (watched == m_facts.overlayParent && event->type() == QEvent::Resize && m_zundPanel->isVisible()) {
        if (m_zundPanel->fullScreen())
            m_zundPanel->showFilling(m_facts.canvasArea ? m_facts.canvasArea() : m_facts.overlayParent->rect());
        else
            m_sections.closeAddZundPopOver();
    }
    return QObject::eventFilter(watched, event);
}

// The canvas's top left corner in overlayParent's coordinates, or the zero point without a canvas.
// mapTo needs overlayParent to be an ancestor of the canvas.
QPointF SectionWindows::canvasOrigin() const
{
    QWidget *canvas = m_facts.canvasWidget ? m_facts.canvasWidget() : nullptr;
    if (!canvas)
        return {};
    return canvas->mapTo(m_facts.overlayParent, QPoint(0, 0));
}

void SectionWindows::showZundBar(bool fullScreen, double left, double top, bool codePage)
{
    m_lastCodePage = codePage;
    // The anchor is kept for a full-screen opening too, because setZundBarHeight may later turn
    // that bar into a popover and needs a place for it. Without a zoom function, 1.0 is used.
    m_lastAnchor = sectionBarAnchor(m_facts.zoom ? m_facts.zoom() : 1.0, codePage, canvasOrigin(), left, top);
    if (fullScreen) {
        const QRect area = m_facts.canvasArea ? m_facts.canvasArea() : m_facts.overlayParent->rect();
        m_zundPanel->showFilling(area);
    } else {
        const int rows = checkAddBarHeight(QStringLiteral("zundBarRowCount")).toInt();
        m_zundPanel->showAnchored(m_lastAnchor, QSize(getZundBarWidth(m_facts.overlayParent->window()->width()),
                                                      zundBarHeightForRows(rows)));
    }
    dimSidebarsUnderZundBar(fullScreen);
    m_zundBar->resetZundBarTileSize();
    m_zundBar->grid()->deselectAll();
    m_zundBar->searchField()->setFocus(Qt::PopupFocusReason);
}

void SectionWindows::setSidebarAlpha(double alpha)
{
    if (m_facts.setSidebarAlpha)
        m_facts.setSidebarAlpha(alpha);
}

// The sidebars step back while the bar fills the canvas area, and while a
// popover bar would crowd them in a narrow window.
void SectionWindows::dimSidebarsUnderZundBar(bool fullScreen)
{
    // In popover form, a window 1699 wide dims the sidebars to 0.2 and one 1700 wide leaves them
    // at 1.0. Full screen dims them at any width.
    const bool narrow = m_facts.overlayParent->window()->width() < 1700;
    setSidebarAlpha(fullScreen || narrow ? 0.2 : 1.0);
}

// Applies a changed row count to the open bar, switching between popover and full screen if
// needed. With the bar closed it must return early, since both ways of placing the panel also show
// it.
void SectionWindows::setZundBarHeight()
{
    if (!m_sections.zundBarShown())
        return;
    const int rows = checkAddBarHeight(QStringLiteral("zundBarRowCount")).toInt();
    // Zero rows stands for full screen. A stored value that does not convert to a number also
    // gives 0 and so fills the canvas area.
    const bool fullScreen = rows == 0;
    m_sections.setZundBarPresentation(fullScreen);
    if (fullScreen)
        m_zundPanel->showFilling(m_facts.canvasArea ? m_facts.canvasArea() : m_facts.overlayParent->rect());
    else
        m_zundPanel->showAnchored(m_lastAnchor, QSize(getZundBarWidth(m_facts.overlayParent->window()->width()),
                                                      zundBarHeightForRows(rows)));
    dimSidebarsUnderZundBar(fullScreen);
    m_zundBar->resetZundBarTileSize();
}

// This bar has a fixed width of 470 and no full-screen form. Its anchor is remembered so that a
// later change of the row count can resize it in place.
void SectionWindows::showFeskBar(bool startUI, double left, double top, bool codePage)
{
    Q_UNUSED(codePage)
    const double zoom = m_facts.zoom ? m_facts.zoom() : 1.0;
    const QRectF anchor = componentBarAnchor(zoom, startUI, canvasOrigin(), left, top);
    m_lastFeskAnchor = anchor;
    m_feskPanel->showAnchored(anchor, QSize(470, feskBarHeightForRows(SectionDocument::feskBarRowCount())));
    m_feskBar->setFeskBarHeight();
    m_feskBar->reloadFeskBars();
    m_feskBar->searchField()->setFocus(Qt::PopupFocusReason);
}

// Shows the save sheet without blocking and hands the result to done: the options if accepted,
// nothing if cancelled. The request is copied so that the active library's name can be filled in.
void SectionWindows::openSheet(const SaveSheetRequest &request,
                               std::function<void(std::optional<zundSaveOptions>)> done)
{
    SaveSheetRequest withLibrary = request;
    withLibrary.activeLibraryName = m_sections.library().activeZundLibraryName;
    if (sheetAnswer) {
        done(sheetAnswer(withLibrary));
        return;
    }
    auto *sheet = new zundCreationOptions(withLibrary, m_sections.userRoot(), m_facts.overlayParent->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    if (m_facts.sheetShown)
        m_facts.sheetShown(true);
    // The document window's controls come back before done runs, so whatever the answer sets off
    // finds the window in its usual state. The sheet's options can still be read here because
    // deletion on close waits for the event loop.
    connect(sheet, &QDialog::finished, this, [this, sheet, done](int result) {
        if (m_facts.sheetShown)
            m_facts.sheetShown(false);
        done(result == QDialog::Accepted ? std::optional<zundSaveOptions>(sheet->options()) : std::nullopt);
    });
    sheet->open();
}

// Blocks until the user has chosen. An empty string means that no location was picked.
QString SectionWindows::chooseExportLocation(const QString &name)
{
    if (exportLocationAnswer)
        return exportLocationAnswer(name);
    QFileDialog dialog(m_facts.overlayParent->window(), tr("Compile Custom Zund"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::Accept, tr("Compile"));
    dialog.setToolTip(tr("Select a location for your Custom Zund."));
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void SectionWindows::showLibraryPopover(QWidget *anchor)
{
    // At most one of these popovers exists at a time. If the last one has closed, it has deleted
    // itself and the pointer is null.
    delete m_libraryPopover;
    auto *popover = new QFrame(anchor->window(), Qt::Popup);
    m_libraryPopover = popover;
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->resize(400, 300);
    auto *layout = new QVBoxLayout(popover);
    auto *list = new QListWidget(popover);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->addItems(m_sections.library().zundLibraryNames);
    auto *row = new QHBoxLayout;
    auto *name = new QLineEdit(popover);
    name->setPlaceholderText(tr("New library"));
    auto *addLibrary = new QPushButton(tr("New Library"), popover);
    addLibrary->setEnabled(false);
    row->addWidget(name, 1);
    row->addWidget(addLibrary);
    auto *add = new QPushButton(tr("Add"), popover);
    add->setEnabled(false);
    layout->addWidget(list, 1);
    layout->addLayout(row);
    layout->addWidget(add);
    // A name can be added once it is not empty and not yet in the list. The comparison is
    // case-sensitive, so "Work" and "work" count as two names.
    connect(name, &QLineEdit::textChanged, popover, [this, addLibrary](const QString &text) {
        addLibrary->setEnabled(!text.isEmpty() && !m_sections.library().zundLibraryNames.contains(text));
    });
    connect(addLibrary, &QPushButton::clicked, popover, [this, list, name, add] {
        if (!m_sections.library().addLibraryName(name->text()))
            return;
        m_sections.storeLibraryNames();
        list->addItem(name->text());
        // The new library becomes the sole selection, so Add then files the sections there and not
        // also in libraries picked earlier. The last row is the new one because the list is not
        // sorted.
        list->clearSelection();
        list->item(list->count() - 1)->setSelected(true);
        name->clear();
        add->setEnabled(true);
    });
    connect(list, &QListWidget::itemSelectionChanged, popover,
            [list, add] { add->setEnabled(!list->selectedItems().isEmpty()); });
    // The paths are read when the button is clicked, not when the popover opens. With three
    // sections and two libraries selected, the document is called twice, each time with all three
    // paths.
    connect(add, &QPushButton::clicked, popover, [this, list, popover] {
        const QStringList paths = m_zundBar->organiserSelectedPaths();
        for (QListWidgetItem *item : list->selectedItems())
            m_sections.addSelectedToLibrary(paths, item->text(), true);
        popover->close();
    });
    popover->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popover->show();
}

// Finds the two controls by the object names given in showProductPopover, so the names must be
// changed in both places together. Closing also deletes the popover, and with none open nothing
// happens.
void SectionWindows::resetProductPopover()
{
    if (!m_productPopover)
        return;
    if (auto *spinner = m_productPopover->findChild<QProgressBar *>(QStringLiteral("progressSpinner")))
        spinner->hide();
    if (auto *action = m_productPopover->findChild<QPushButton *>(QStringLiteral("actionBtn")))
        action->show();
    m_productPopover->close();
}

void SectionWindows::showProductPopover(const QVariantMap &record, QWidget *anchor, const QRect &target)
{
    delete m_productPopover;
    auto *popover = new QFrame(anchor->window(), Qt::Popup);
    m_productPopover = popover;
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(popover);
    // The product's picture comes from its thumb address once loaded.
    auto *image = new QLabel(popover);
    image->setObjectName(QStringLiteral("imageView"));
    image->setAlignment(Qt::AlignCenter);
    image->setFixedHeight(120);
    // The label stays hidden until a picture arrives, so a product without one leaves no gap at
    // the top of the layout.
    image->hide();
    m_sections.store().fetchProductImage(record.value(QStringLiteral("thumb")).toString(), image,
                                         [image](const QImage &picture) {
                                             // The picture is fitted into 280 x 120 with its
                                             // proportions kept: one of 560 x 400 is scaled by 0.3
                                             // to 168 x 120.
                                             image->setPixmap(QPixmap::fromImage(picture.scaled(
                                                 280, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
                                             image->show();
                                         });
    layout->addWidget(image);
    // The title is set inside markup, so it is escaped. A title containing "<" is then shown as
    // written instead of being read as a tag.
    auto *title = new QLabel(QStringLiteral("<b>%1</b>").arg(record.value(QStringLiteral("title")).toString().toHtmlEscaped()));
    auto *info = new QTextBrowser(popover);
    info->setPlainText(record.value(QStringLiteral("description")).toString());
    const QString price = record.value(QStringLiteral("price")).toString().isEmpty()
                              ? tr("Free")
                              : record.value(QStringLiteral("price")).toString();
    const QString purchase = record.value(QStringLiteral("purchaseURL")).toString();
    // The ending of the address is tested before the price. An address ending in ".zex" gives
    // Install whatever the price, another address with an empty price gives Download, and one with
    // a price of "$5" shows "$5".
    auto *action = new QPushButton(purchase.endsWith(QLatin1String(".zex")) ? tr("Install")
                                   : price == tr("Free")                    ? tr("Download")
                                                                            : price,
                                   popover);
    action->setObjectName(QStringLiteral("actionBtn"));
    auto *store = new QPushButton(tr("View in Store"), popover);
    store->setToolTip(tr("View product in Zunds store."));
    auto *preview = new QPushButton(tr("Preview"), popover);
    preview->setToolTip(tr("View product preview."));
    preview->setVisible(!record.value(QStringLiteral("previewURL")).toString().isEmpty());
    // Store addresses open in the browser: only https addresses are opened.
    auto open = [](const QString &address) {
        // QUrl puts the scheme in lower case, so "HTTPS" is accepted as well. An address that
        // fails the test is dropped without a message.
        const QUrl url(address);
        if (url.scheme() == QLatin1String("https") && !url.host().isEmpty())
            Workspace::instance().openWebAddress(address);
    };
    auto *spinner = new QProgressBar(popover);
    spinner->setObjectName(QStringLiteral("progressSpinner"));
    // An empty range makes the bar a busy indicator, as the install reports its end but no
    // progress.
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(80);
    spinner->hide();
    // A free package installs here, quietly; anything else opens in the browser.
    connect(action, &QPushButton::clicked, popover, [this, open, purchase, action, spinner, popover] {
        // This is the same test of the ending that chose the Install label. Without an
        // installProduct function, even a package goes to the browser.
        if (!purchase.endsWith(QLatin1String(".zex")) || !installProduct) {
            // The library bar's popover goes first, so the browser is not hidden behind it.
            if (m_zundPanel->isVisible())
                m_sections.closeAddZundPopOver();
            else
                m_sections.closeAddFeskPopOver();
            open(purchase);
            return;
        }
        action->hide();
        spinner->show();
        // The install may end after this popover has closed or another product's has taken its
        // place. The pointer shows whether it still exists, and the comparison keeps a late answer
        // from closing the newer one.
        QPointer<QFrame> keep(popover);
        installProduct(purchase, [this, keep](bool) {
            if (keep && keep == m_productPopover)
                resetProductPopover();
        });
    });
    // Leaving the popover closes it unless the pointer is back within 0.6 s.
    popover->setAttribute(Qt::WA_Hover);
    popover->installEventFilter(this);
    connect(store, &QPushButton::clicked, popover,
            [open, record] { open(record.value(QStringLiteral("storeURL")).toString()); });
    connect(preview, &QPushButton::clicked, popover,
            [open, record] { open(record.value(QStringLiteral("previewURL")).toString()); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(store);
    buttons->addWidget(preview);
    buttons->addStretch(1);
    buttons->addWidget(spinner);
    buttons->addWidget(action);
    layout->addWidget(title);
    layout->addWidget(info, 1);
    layout->addLayout(buttons);
    const int textHeight = int(info->document()->size().height());
    // Short texts get a height of 330, and from 120 on the height grows with the text up to a
    // limit: 120 gives 330, 200 gives 410, and 290 or more gives 500. Longer text scrolls in the
    // browser.
    popover->resize(300, textHeight < 120 ? 330 : qMin(textHeight, 290) + 210);
    // QRect's right edge is its last column, so one pixel is added to land just outside: a target
    // at x 20 with width 100 puts the popover at 120.
    popover->move(target.isValid() ? anchor->mapToGlobal(target.topRight() + QPoint(1, 0))
                                   : anchor->mapToGlobal(QPoint(0, anchor->height())));
    popover->show();
}

// The fixed 665 x 400 less the margins of 10 leaves the 645 x 380 into which the image is fitted.
// While this popover is visible, the section bar's keepOpen holds the bar open behind it.
void SectionWindows::showPreviewPopover(const QImage &image, QWidget *anchor)
{
    delete m_previewPopover;
    auto *popover = new QFrame(anchor->window(), Qt::Popup);
    m_previewPopover = popover;
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFixedSize(665, 400);
    auto *label = new QLabel(popover);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(QPixmap::fromImage(image.scaled(645, 380, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    auto *layout = new QVBoxLayout(popover);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(label);
    popover->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popover->show();
}

// Creates the editor at first use and brings the same one forward later, with its table read
// afresh each time. The panels and the connection are set up only on creation, as connecting at
// each opening would refresh the library several times per change.
void SectionWindows::openZundEditor()
{
    if (!m_editor) {
        m_editor = new zundEditor(m_sections.coreRoot(), m_sections.userRoot(), m_facts.prompter ? m_facts.prompter() : nullptr);
        zundEditor::Panels &panels = m_editor->panels();
        panels.save = [this](const QString &title, const QString &message, const QString &name) {
            if (editorSavePanel)
                return editorSavePanel(title, message, name);
            QFileDialog dialog(m_editor, title);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setToolTip(message);
            dialog.selectFile(name);
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                       ? dialog.selectedFiles().first()
                       : QString();
        };
        panels.open = [](const QString &title) {
            FilePanelRequest request;
            request.title = title;
            request.fileTypes = {QStringLiteral("json")};
            FilePanels *files = FilePanels::instance();
            const QStringList chosen = files ? files->choose(request) : QStringList();
            // value(0) gives an empty string for an empty list, so a cancelled panel and an absent
            // FilePanels instance both come out as "".
            return chosen.value(0);
        };
        panels.copyToClipboard = [](const QString &text) { QApplication::clipboard()->setText(text); };
        // The prompter is looked up for each message, and without one the message is dropped.
        panels.notify = [this](const QString &text) {
            if (Prompter *p = m_facts.prompter ? m_facts.prompter() : nullptr)
                p->basicAlert(QStringLiteral("Zunds"), text);
        };
        panels.reveal = [](const QString &folder) { Workspace::instance().revealInFileManager(folder); };
        connect(m_editor, &zundEditor::libraryChanged, &m_sections, &SectionDocument::refreshZundLibrary);
    }
    m_editor->refreshZundTable();
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
}

} // namespace zunds
