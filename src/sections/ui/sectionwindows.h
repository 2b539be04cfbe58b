#pragma once

#include "sections/sectionsave.h"

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zunds {

class FeskBarView;
class Prompter;
class SectionDocument;
class ZundBarView;
class duplicateObjectWindow;
class zundEditor;

// A bar floating over the document window: pointing at a place (a popover)
// or filling the canvas area. It closes itself 0.6 seconds after the
// pointer leaves it, unless it is locked or a popover of its own is open.
class LibraryBarPanel : public QFrame
{
    Q_OBJECT
public:
    LibraryBarPanel(QWidget *content, QWidget *parent);
    void showAnchored(const QRectF &anchor, QSize size);
    void showFilling(const QRect &area);
    bool fullScreen() const { return m_fullScreen; }
    bool autoClose = true;
    std::function<bool()> keepOpen;
    void lock() { m_locked = true; }

Q_SIGNALS:
    void leftForGood();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_fullScreen = false;
    bool m_over = false;
    bool m_locked = false;
    QTimer m_leave;
};

// The library's popovers and windows on the document window: the section
// bar, the component popover, the save sheet, the duplicate window, the
// library choice, product and preview popovers, and the section editor.
class SectionWindows : public QObject
{
    Q_OBJECT
public:
    struct Facts
    {
        QWidget *overlayParent = nullptr;       // where the bars float
        std::function<QRect()> canvasArea;       // the canvas area, in overlayParent
        std::function<QWidget *()> canvasWidget; // the active canvas
        std::function<double()> zoom;
        std::function<Prompter *()> prompter;
        std::function<void(double alpha)> setSidebarAlpha; // fades both sidebars
        // While a save sheet is open (true) the document window's controls
        // are dimmed and its floating tool windows hidden; false undoes both.
        std::function<void(bool open)> sheetShown;
    };

    SectionWindows(SectionDocument &sections, Facts facts, QObject *parent);
    ~SectionWindows() override;

    SectionDocument &sections() { return m_sections; }
    ZundBarView *zundBar() const { return m_zundBar; }
    FeskBarView *feskBar() const { return m_feskBar; }
    LibraryBarPanel *zundPanel() const { return m_zundPanel; }
    LibraryBarPanel *feskPanel() const { return m_feskPanel; }
    duplicateObjectWindow *duplicateWindow() const;
    zundEditor *editor() const;

    // Seams for tests (and nothing else): answer the sheet or the export
    // panel without showing them.
    std::function<std::optional<zundSaveOptions>(const SaveSheetRequest &)> sheetAnswer;
    std::function<QString(const QString &proposedName)> exportLocationAnswer;
    std::function<QString(const QString &title, const QString &message, const QString &name)> editorSavePanel;

    void openZundEditor();
    void setZundBarHeight();
    // A store product's popover beside `anchor` (also the new-page sheet's).
    // Below the anchor, or beside `target` (in the anchor's coordinates) on
    // its right side when one is given.
    void showProductPopover(const QVariantMap &record, QWidget *anchor, const QRect &target = QRect());
    QFrame *productPopover() const { return m_productPopover; }
    // After an install: the popover closes with its button back and its spinner gone.
    void resetProductPopover();
    QFrame *previewPopover() const { return m_previewPopover; }
    // Installs a free store package (an https ".zex" the user chose to
    // install) quietly; `done` follows once the libraries have refreshed.
    std::function<void(const QString &address, std::function<void(bool installed)> done)> installProduct;

protected:
    // The window's content resizing closes a section popover and refits the
    // full-screen bar.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showZundBar(bool fullScreen, double left, double top, bool codePage);
    void showFeskBar(bool startUI, double left, double top, bool codePage);
    void showLibraryPopover(QWidget *anchor);
    void showPreviewPopover(const QImage &image, QWidget *anchor);
    void openSheet(const SaveSheetRequest &request, std::function<void(std::optional<zundSaveOptions>)> done);
    QString chooseExportLocation(const QString &name);
    QPointF canvasOrigin() const;
    void setSidebarAlpha(double alpha);
    void dimSidebarsUnderZundBar(bool fullScreen);
    QRectF m_lastFeskAnchor;
    bool m_duplicateAway = false; // hidden while the program is in the background

    SectionDocument &m_sections;
    Facts m_facts;
    ZundBarView *m_zundBar = nullptr;
    FeskBarView *m_feskBar = nullptr;
    LibraryBarPanel *m_zundPanel = nullptr;
    LibraryBarPanel *m_feskPanel = nullptr;
    QPointer<duplicateObjectWindow> m_duplicate;
    QPointer<zundEditor> m_editor;
    QPointer<QFrame> m_libraryPopover;
    QPointer<QFrame> m_productPopover;
    QPointer<QFrame> m_previewPopover;
    QRectF m_lastAnchor;
    bool m_lastCodePage = false;
};

} // namespace zunds
