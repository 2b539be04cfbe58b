#pragma once

#include "platform/browsers.h"

#include <QPointer>
#include <QPushButton>
#include <functional>

class QMenu;
class QToolButton;

namespace zunds {

class appLabel;
class searchMenuItem;

// Where a popover of `size` wanted at the global point `at` goes so that it
// stays on the free area of the screen under `anchor` (it slides in from
// the edges it would cross).
QPoint popoverPositionOnScreen(const QWidget *anchor, QPoint at, QSize size);

// The canvas zoom button: its popover (made on the first click by the
// content factory, kept) opens below it.
class zoomBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit zoomBtn(QWidget *parent = nullptr);
    // Makes the popover's content (the canvas's zoom controls).
    static void setContentFactory(std::function<QWidget *(QWidget *popover)> factory);
    QWidget *popover() const { return m_popover; }
    void openPopover();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_popover;
};

// The site-theme selector: title at the left (34 points kept free for the
// chevron), a popover 34 points per theme + 8 high.
class themeSelectorBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit themeSelectorBtn(QWidget *parent = nullptr);
    // Makes the popover content; it reports its number of themes.
    static void
    setContentFactory(std::function<QWidget *(themeSelectorBtn *button, int *themeCount)> factory);
    QWidget *themeSelectorPopover() const { return m_popover; }
    void showThemeSelectorPopover();
    // The title's width inside a button `buttonWidth` wide.
    static double titleWidth(double buttonWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_popover;
};

// The web-font button: shows the chosen font without quotes, a clear button
// while a font other than the default is chosen, and toggles the font picker
// (one open picker for all such buttons).
class fontSelectorDelegate
{
public:
    virtual ~fontSelectorDelegate() = default;
    virtual void fontSelectorDidSelectFont(class fontSelectionButton *, const QString &) {}
    virtual void fontSelectorClearSelection(class fontSelectionButton *) {}
};

class fontSelectionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit fontSelectionButton(QWidget *parent = nullptr, bool useClearBtn = true);

    // The picker window (made once per button by the factory; its
    // "menuOffset" property shifts it vertically).
    static void setPickerFactory(std::function<QWidget *(fontSelectionButton *button)> factory);
    static bool fontMenuOpen();

    void setActionDelegate(fontSelectorDelegate *delegate) { m_delegate = delegate; }
    void setControlLabel(appLabel *label);
    bool useClearBtn() const { return m_useClearBtn; }
    QToolButton *clearBtn() const { return m_clearBtn; }
    QWidget *webFontMenuController() const { return m_picker; }
    // True while the button shows its dropdown image (no clear button).
    bool showsDropdownImage() const { return m_dropdownImage; }

    void setTitle(const QString &title);
    void showFontMenu();
    void showMenuWindowBelowView(QWidget *view);
    void fontSelected(const QString &name);
    void clearFont();

private:
    void addClearBtn();
    fontSelectorDelegate *m_delegate = nullptr;
    bool m_useClearBtn = true;
    QToolButton *m_clearBtn = nullptr;
    QPointer<appLabel> m_controlLabel;
    QPointer<QWidget> m_picker;
    bool m_dropdownImage = true;
};

// The preview button: a Control-click or right-click lists the installed
// browsers; choosing one emits previewInBrowser with its id.
class previewControlBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit previewControlBtn(QWidget *parent = nullptr);
    QPointer<QWidget> parentView;
    static void setBrowserProvider(std::function<QList<InstalledBrowser>()> provider);
    QMenu *createPreviewMenu();

Q_SIGNALS:
    void previewInBrowser(const QString &browserId);
    void browserMenuRequested(QMenu *menu);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The collapse toggle of an inspector section: flips the collapsed flag
// stored under optionType (0 or 1) and shows the matching arrow.
class sidebarCollapseBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString optionType READ optionType WRITE setOptionType)
    Q_PROPERTY(QString sectionHeight MEMBER sectionHeight)
public:
    explicit sidebarCollapseBtn(QWidget *parent = nullptr);
    QPointer<QWidget> parentView;
    QString sectionHeight;
    QString optionType() const { return m_optionType; }
    void setOptionType(const QString &key);
    void toggleCollapseSection();
    QString collapseIconName() const;

Q_SIGNALS:
    // For the inspector: collapse the section, then refresh its data.
    void toggleSectionCollapse(sidebarCollapseBtn *sender);
    void setSidebarData();

private:
    void setCollapseIcon();
    QString m_optionType;
};

// A pop-up button whose label lights up while it shows a value.
class appPopButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString typeFace MEMBER typeFace)
    Q_PROPERTY(QString classType MEMBER classType)
    Q_PROPERTY(QString valueFormat MEMBER valueFormat)
    Q_PROPERTY(QString currentSelection MEMBER currentSelection)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(bool replaceSpaces MEMBER replaceSpaces)
    Q_PROPERTY(bool applyWebkit MEMBER applyWebkit)
public:
    explicit appPopButton(QWidget *parent = nullptr);
    QString typeFace, classType, valueFormat, currentSelection, type;
    bool replaceSpaces = false, applyWebkit = false;
    QPointer<searchMenuItem> searchField;
    void setControlLabel(appLabel *label);
    void setTitle(const QString &title);

private:
    QPointer<appLabel> m_controlLabel;
};

} // namespace zunds
