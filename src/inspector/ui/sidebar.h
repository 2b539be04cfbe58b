#pragma once

#include "inspector/panels/ui/inspectorpanel.h"
#include "inspector/sidebarmodel.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;

namespace zunds {

class ClassTokenField;
class SidebarPreviewView;
class appSegmentedControl;
class collapseSectionView;
class sideBarOptionTabs;
class sidebarCollapseBtn;

// The inspector: the element's title, ID, classes and visibility at the top,
// the element's panel tab, and the sections stacked below it. It draws what
// the SidebarModel's fill leaves and turns edits into notifications and
// editor calls; the panels of the element kinds plug in with setTabPanel,
// setSectionPanel and the model's fills.
class sidebar : public QWidget
{
    Q_OBJECT
public:
    // What the sidebar asks of the window.
    struct Host
    {
        // Runs a script in the active canvas.
        std::function<void(const QString &script)> executeJS;
        // A one-button alert.
        std::function<void(const QString &message)> errorAlert;
        // Deletes the selection (the Edit menu's command).
        std::function<void()> deleteSelection;
        // The project's swatches by id -> hex value, and the swatch the canvas reported.
        std::function<QMap<QString, QString>()> swatches;
        std::function<QString()> activeSwatchID;
        // The colour well shows a swatch (its hex value), or nothing.
        std::function<void(const QString &swatchID, const QString &hex)> showWellColour;
        // The installed icon sets' style sheets, as addresses of our scheme.
        std::function<QStringList()> iconStyleSheets;
        // The class system's descriptions, each {"name", "description"}.
        std::function<QVariantList()> classDescriptions;
    };

    explicit sidebar(QWidget *parent = nullptr);
    ~sidebar() override;

    void setHost(Host host) { m_host = std::move(host); }
    SidebarModel &model() { return m_model; }

    // The hand-over: fills the sidebar for a selection.
    void setSidebarData(const QVariantMap &selection);
    // Fills again with the current selection (after a section collapses).
    void setSidebarData();

    // Panels of the element kinds and common sections.
    void setTabPanel(const QString &tab, QWidget *panel);
    void setSectionPanel(SidebarSection section, QWidget *panel);
    // The colour section's well (the colour system's widget).
    void setColourWell(QWidget *well);

    // Operations other subsystems call.
    void updateGlobalColour(const QString &swatchID);
    void refreshGlobalWellName();
    void populateClassTokenField();
    void updateClassName(const QString &oldName, const QString &newName);
    void addNewClassToObjClassArray(const QString &name);
    void displayClassDescription(const QString &className);
    void setPendingAutoCompleteClass(const QString &name);
    void loadIconSets(const QStringList &styleSheetURLs);
    void setWebViewIcon(const QString &iconClasses);
    void setSidebarTheme();
    // Lays the sidebar out again after a panel changed its tab's height.
    void setTabHeight();
    void toggleSectionCollapse(sidebarCollapseBtn *sender);

    // The widgets, by their names.
    QLabel *titleLabel() const { return m_title; }
    QLineEdit *idField() const { return m_idField; }
    ClassTokenField *classField() const { return m_classField; }
    QToolButton *freeHandClassBtn() const { return m_freehand; }
    QLabel *classCountLabel() const { return m_classCount; }
    QWidget *visibilityControlContainer() const { return m_visibilityContainer; }
    QWidget *classFieldMainContainer() const { return m_classContainer; }
    QWidget *noSelectionView() const { return m_noSelection; }
    QStackedWidget *objOptionsTabView() const { return m_tabs; }
    QScrollArea *sidebarScrollView() const { return m_scroll; }
    collapseSectionView *sectionView(SidebarSection section) const { return m_sections.value(section); }
    sideBarOptionTabs *tabItem(const QString &tab) const { return m_tabItems.value(tab); }
    QMenu *deviceMenu() const { return m_deviceMenu; }
    SidebarPreviewView *iconWebView() const { return m_iconWebView; }
    QList<SidebarPreviewView *> previewViews() const;
    QLabel *descInfoLabel() const { return m_descInfo; }
    int scrollPosition() const;

    // The five visibility segments (desktop, tablet, mobile, small mobile,
    // all), checked where the element shows.
    const QList<QToolButton *> &visibilitySegments() const { return m_visibility; }

signals:
    // A selection was shown: the model holds it and every panel is filled.
    void sidebarFilled();
    // The user clicked visibility segment `index` (its check already flipped).
    void visibilitySegmentClicked(int index);
    // The user chose the alignment segment tagged `tag` (1 left .. 3 right).
    void alignmentChosen(int tag);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopControls();
    void buildTabsAndSections();
    void buildPanels();
    void fillPanels();
    void buildPreviewViews();
    void buildDeviceMenu();
    // Gives the panels of `tab` a widget the sidebar made for that tab.
    void handToTabPanels(const QString &tab, QWidget *widget);
    void observeNotifications();
    void apply();
    void applyTopControls();
    void applyTokens();
    void layOut();
    // The height a section shows now: its title bar when collapsed, else as
    // tall as its rows; a section the user just opened or closed moves there.
    int shownSectionHeight(collapseSectionView *view, int target);
    // The height the rows of `tab` take at `width`.
    static int tabRowsHeight(QWidget &tab, int width);
    void send(const QString &script);

    // Top controls (sidebartopcontrols.cpp).
    void idTextChanged(const QString &text);
    void classLinesPasted(const QStringList &lines);
    void idEditingFinished();
    void clearIDField();
    void commitTypedClass(const QString &text);
    void chipsRemoved(const QStringList &remaining);
    void chipsPasted(const QStringList &names);
    void classTextEdited(const QString &text);
    void removeClassToken(const QStringList &names);
    void addFreehandClassToken(const QString &name);
    void rebuildFreehandMenu();
    void showRelatedMenu();
    void selectSidebarField(const QString &field);
    void clearSidebarField(const QString &field);

    Host m_host;
    SidebarModel m_model;
    bool m_idEdited = false;
    bool m_filling = false;
    bool m_layingOut = false;
    bool m_layOutQueued = false;

    QLabel *m_title = nullptr;
    QToolButton *m_related = nullptr;
    QToolButton *m_help = nullptr;
    QToolButton *m_editFesk = nullptr;
    QToolButton *m_delete = nullptr;
    QLineEdit *m_idField = nullptr;
    QToolButton *m_clearID = nullptr;
    QWidget *m_classContainer = nullptr;
    QScrollArea *m_tokenScroll = nullptr;
    ClassTokenField *m_classField = nullptr;
    QLabel *m_classCount = nullptr;
    QToolButton *m_freehand = nullptr;
    QMenu *m_freehandMenu = nullptr;
    QLabel *m_descInfo = nullptr;
    QWidget *m_visibilityContainer = nullptr;
    QList<QToolButton *> m_visibility;
    QWidget *m_top = nullptr;
    QWidget *m_noSelection = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QStackedWidget *m_tabs = nullptr;
    QHash<QString, sideBarOptionTabs *> m_tabItems;
    QHash<SidebarSection, collapseSectionView *> m_sections;
    QSet<SidebarSection> m_toggledSections;
    QHash<SidebarSection, QPointer<QVariantAnimation>> m_sectionMotion;
    appSegmentedControl *m_alignSeg = nullptr;
    QPointer<QWidget> m_colourWell;
    QMenu *m_deviceMenu = nullptr;
    QMenu *m_relatedMenu = nullptr;
    SidebarPreviewView *m_iconWebView = nullptr;
    SidebarPreviewView *m_vidSnippetWebView = nullptr;
    SidebarPreviewView *m_vidBGWebView = nullptr;
    SidebarPreviewView *m_lightBoxVidWebView = nullptr;
    struct PlacedPanel
    {
        PanelPlace place;
        InspectorPanel *panel = nullptr;
    };
    QList<PlacedPanel> m_panels;
};

} // namespace zunds
