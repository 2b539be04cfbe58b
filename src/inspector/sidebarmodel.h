#pragma once

#include "inspector/classtokens.h"
#include "inspector/selection.h"
#include "inspector/sidebarlayout.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>

namespace zunds {

// What the sidebar needs of the project and the window while it fills.
struct SidebarEnvironment
{
    bool codePage = false;
    QString frameworkVersion;
    QString projectCMS;
    int activeBreakpoint = 1;
    QStringList lockedClasses;
    // The project's class records, each {"name", "breakpoint", "rules"}.
    std::function<QVariantList()> classRecords;
    // A section collapse flag as stored (true = expanded).
    std::function<bool(const QString &key)> storedFlag;
    // The dark appearance.
    bool dark = false;
};

// The animation section as a fill leaves it.
struct AnimationFill
{
    int mode = 0; // 0 entrance, 1 hover
    QString style;
    QString suffix; // "" or "-hvr"
    int styleIndex = -1, speedIndex = -1, delayIndex = -1, loopsIndex = -1;
    bool lowerControlsHidden = true;
    bool directionShown = false;
    int directionIndex = 0;
    bool clearHidden = true;
    bool hasValues = false;
    int height = 205;
};

// The scroll-effect section as a fill leaves it.
struct ScrollFXFill
{
    int inIndex = 0, outIndex = 0, rotateInIndex = 0, rotateOutIndex = 0, zoomIndex = 0;
    QString delay, resistance, lock;
    bool fadeIn = false, fadeOut = false;
    bool continuousEnabled = false, continuousOn = false;
    bool setHeight = false; // the section is expanded: its controls size it
};

// The sidebar without its widgets: the fill turns a selection into what the
// sidebar shows, as an ordered list of named steps. The kind branches and the
// common section fills of the panels are registered on it; a branch that is
// not registered leaves its tab's placeholder. The widgets draw this state.
class SidebarModel
{
public:
    using Step = std::function<void(SidebarModel &)>;
    struct NamedStep
    {
        QString name;
        Step run;
    };

    SidebarModel();

    void setEnvironment(std::function<SidebarEnvironment()> provider) { m_environment = std::move(provider); }
    const SidebarEnvironment &environment() const { return m_env; }

    // The fill (also run again after a section collapses or expands).
    void setSidebarData(const QVariantMap &selection);
    void refill() { setSidebarData(m_selection); }
    QStringList stepNames() const;

    // Panels plug in: a kind row's branch (by the row's name in the kind
    // table; several fills of one row run in the order they were registered)
    // and the fill of a common section.
    void registerKindFill(const QString &rowName, Step fill);
    void registerSectionFill(SidebarSection section, Step fill);
    bool hasKindFill(const QString &rowName) const { return m_kindFills.contains(rowName); }

    // --- the state the fill leaves ---
    const QVariantMap &selection() const { return m_selection; }
    const DerivedSelection &derived() const { return m_derived; }
    bool noSelection() const { return m_noSelection; }
    QString title() const { return m_title; }
    bool titleIsType() const { return m_titleIsType; }
    QString titleSuffix() const { return m_titleSuffix; }
    QString kind() const { return m_kind; }
    QString tab() const { return m_tab; }
    bool tabChanged() const { return m_tabChanged; }
    int tabHeightVariant() const { return m_tabHeightVariant; }
    void setTabHeightVariant(int variant) { m_tabHeightVariant = variant; }
    // A kind's own title in place of the element type (shown as given).
    void setTitle(const QString &title)
    {
        m_title = title;
        m_titleIsType = false;
    }
    int tabHeightCustom(const QString &tab) const { return m_tabHeightCustom.value(tab); }
    void setTabHeightCustom(const QString &tab, int height) { m_tabHeightCustom[tab] = height; }

    QString idText() const { return m_idText; }
    bool idEnabled() const { return m_idEnabled && !m_topDisabled; }
    bool clearIDVisible() const { return m_clearIDVisible; }
    bool topControlsDisabled() const { return m_topDisabled; }
    void disableTopSidebarControls(bool disabled) { m_topDisabled = disabled; }

    bool visibilityShown() const { return m_visibilityShown; }
    const std::array<bool, 5> &visibilityFlags() const { return m_visibility; }
    int classAreaHeight() const { return m_visibilityShown ? 80 : 114; }

    bool alignmentShown() const { return !isHidden(SidebarSection::Alignment); }
    int alignmentTag() const { return m_alignmentTag; }
    // The alignment segment (by position) this selection cannot take; -1 for none.
    int disabledAlignmentSegment() const { return m_disabledAlignmentSegment; }
    void disableAlignmentSegment(int segment) { m_disabledAlignmentSegment = segment; }
    // Leaves the custom-interaction section out of this fill.
    void switchOffCustomInteraction() { m_customInteractionOff = true; }

    bool isHidden(SidebarSection section) const { return m_hidden.contains(section); }
    void setHidden(SidebarSection section, bool hidden);

    bool deleteVisible() const { return m_deleteVisible; }
    bool helpVisible() const { return m_helpVisible; }
    bool editComponentVisible() const { return m_editComponentVisible; }
    bool relatedVisible() const { return m_relatedVisible; }
    QString relatedType() const { return m_relatedType; }
    // A panel offers the related-element menu of its element type.
    void setUpRelatedItemMenu(const QString &elementType)
    {
        m_relatedVisible = true;
        m_relatedType = elementType;
    }
    void setHelpVisible(bool visible) { m_helpVisible = visible; }
    void setEditComponentVisible(bool visible) { m_editComponentVisible = visible; }
    void setDeleteVisible(bool visible) { m_deleteVisible = visible; }
    // An element whose ID the page owns (the nav toggle's) shows it read-only.
    void lockIDField()
    {
        m_idEnabled = false;
        m_clearIDVisible = false;
    }
    // The interaction kinds the interaction pop-up shows this time.
    const QSet<int> &hiddenInteractionTags() const { return m_hiddenInteractionTags; }
    void hideInteractionTag(int tag, bool hidden)
    {
        if (hidden)
            m_hiddenInteractionTags.insert(tag);
        else
            m_hiddenInteractionTags.remove(tag);
    }
    bool customInteractionOff() const { return m_customInteractionOff; }

    ClassTokenModel &tokens() { return m_tokens; }
    const ClassTokenModel &tokens() const { return m_tokens; }
    ClassTokenModel::Context tokenContext() const;

    const AnimationFill &animation() const { return m_animation; }
    const ScrollFXFill &scrollFX() const { return m_scrollFX; }
    int animationSectionHeight() const { return m_animation.height; }
    int interactionSectionHeight() const { return m_interactionHeight; }
    void setInteractionSectionHeight(int height) { m_interactionHeight = height; }
    // Set when a hover style was chosen: the next fill leaves the animation
    // section as it is.
    void setSkipAnimRefill(bool skip) { m_skipAnimRefill = skip; }

    // The height a section takes now (collapsed or expanded).
    int currentSectionHeight(SidebarSection section) const;

private:
    void buildSteps();
    void fillAnimation();
    void fillScrollFX();
    void runGenericTab();
    void runCommonSections();
    void runSection(SidebarSection section);

    std::function<SidebarEnvironment()> m_environment;
    SidebarEnvironment m_env;
    QList<NamedStep> m_steps;
    QHash<QString, QList<Step>> m_kindFills;
    QHash<SidebarSection, Step> m_sectionFills;
    bool m_stop = false;

    QVariantMap m_selection;
    DerivedSelection m_derived;
    bool m_noSelection = true;
    QString m_title;
    bool m_titleIsType = true;
    QString m_titleSuffix;
    QString m_kind;
    QString m_tab;
    bool m_tabChanged = false;
    int m_tabHeightVariant = 0;
    int m_disabledAlignmentSegment = -1;
    QHash<QString, int> m_tabHeightCustom;
    QString m_idText;
    bool m_idEnabled = true;
    bool m_clearIDVisible = false;
    bool m_topDisabled = false;
    bool m_visibilityShown = false;
    std::array<bool, 5> m_visibility{};
    int m_alignmentTag = 1;
    QSet<SidebarSection> m_hidden;
    bool m_deleteVisible = true;
    bool m_helpVisible = false;
    bool m_editComponentVisible = false;
    bool m_relatedVisible = false;
    QString m_relatedType;
    QSet<int> m_hiddenInteractionTags;
    bool m_customInteractionOff = false;
    ClassTokenModel m_tokens;
    AnimationFill m_animation;
    ScrollFXFill m_scrollFX;
    int m_interactionHeight = 132;
    bool m_skipAnimRefill = false;
};

// The direction segment of an animation ("fadeInLeft" -> 1 ... "Up" -> 4).
int getAnimDirIdx(const QString &direction);
// The in and out direction segments of a scroll effect class.
int getScrollFXDirIdx(const QString &cls);
int getScrollFXDirOutIdx(const QString &cls);

} // namespace zunds
