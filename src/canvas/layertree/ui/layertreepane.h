#pragma once

#include "canvas/layertree/layerpagemenu.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace zunds {

class LayerTreeController;
class Preferences;
class layerTreeOutlineView;

// The Layer Tree pane of the left sidebar: the page menu and the options
// button above the outline, and the notice shown while the page has no layers.
class layerTreePane : public QWidget
{
    Q_OBJECT
public:
    struct PageSource
    {
        std::function<QList<fileTreeObjPtr>()> roots;
        std::function<QString()> homePageID;
        std::function<QString()> activePageID;
        std::function<QString()> activePageName;
        std::function<int()> pageCount;
        std::function<void(const QString &pageID)> selectPage;
    };

    layerTreePane(LayerTreeController &controller, Preferences &prefs, PageSource pages, QWidget *parent = nullptr);

    layerTreeOutlineView *layerTree() const { return m_tree; }
    QWidget *noLayerView() const { return m_noLayers; }
    QToolButton *pageDropDown() const { return m_pageButton; }
    // Off while another sheet chooses the page (the new-page sheet).
    void setPageMenuEnabled(bool enabled);
    QMenu *pageDropDownMenu() const { return m_pageMenu; }
    QLineEdit *pageSearchField() const { return m_search; }
    QMenu *optionsMenu() const { return m_options; }

    void toggleNoContentLabel();
    // Rebuilds the page menu (pages changed) and shows the active page.
    void refreshPageSelectionMenu();

private:
    void fillPageEntries(const QString &search);

    LayerTreeController &m_controller;
    Preferences &m_prefs;
    PageSource m_pages;
    layerTreeOutlineView *m_tree = nullptr;
    QWidget *m_noLayers = nullptr;
    QStackedWidget *m_stack = nullptr;
    QToolButton *m_pageButton = nullptr;
    QMenu *m_pageMenu = nullptr;
    QLineEdit *m_search = nullptr;
    QMenu *m_options = nullptr;
};

} // namespace zunds
