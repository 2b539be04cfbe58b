#pragma once

#include "inspector/editorcall.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

class SidebarModel;

// The interaction section without widgets: which sub-view a selection's
// interaction shows, the section's height, the menus it builds and the calls
// its controls send.

enum class InteractionView
{
    Page,
    URL,
    ScrollTo,
    LightBox,
    Visibility,
    ToggleClass,
    Download,
    Telephone,
    MailTo,
    Ecommerce,
    Custom,
    ModalSelect,
    WordpressLink,
};

// One item of a pop-up the section builds: its title and represented object.
struct InteractionMenuItem
{
    QString title;
    QString value;
    bool operator==(const InteractionMenuItem &) const = default;
};

struct InteractionFill
{
    bool mixed = false;
    bool none = false;
    int typeTag = -1;        // the type pop-up's item, -1 for none shown
    QString typeTitle;       // a translation key ("Mixed", "None") or the item's title
    bool hasValues = false;  // the section title's marker
    int sectionHeight = 132;
    QSet<InteractionView> views;
    bool checksShown = false; // the new-tab and nofollow check boxes
    bool targetChecked = false;
    bool noFollowChecked = false;

    QString pageID;           // type 1
    QString url;              // type 2
    QList<InteractionMenuItem> scrollItems; // type 4
    int scrollIndex = 0;
    QString speed;
    int lightboxType = 1;     // type 6: 1 current, 2 alternative, 3 video
    int lightboxViewHeight = 0;
    QString lightboxPath;
    QString lightboxVideoURL; // a web address, or a project path the preview resolves
    bool lightboxVideoOnline = false;
    bool lightboxAutoplay = false;
    QString lightboxID, lightboxCaption;
    int lightboxFrameTag = 0;
    QString downloadTitle;    // type 8
    QList<InteractionMenuItem> modalItems; // type 9
    int modalIndex = -1;      // -1 leaves the title as it was
    int wordpressIndex = 0;   // type 10
    QString targetID, toggleClass, number, email; // types 7, 11, 12, 13
    QString checkoutType;     // type 14
    int ecommerceViewHeight = 0;
    QVariantMap interaction;  // types 14 and 15 hand it on
};

// The fill for the selection's `interaction` dictionary; `expanded` is the
// section's collapse state (collapsed: only the marker).
InteractionFill interactionFill(const QVariantMap &interaction, bool expanded);

// The e-commerce view's and the section's heights for a checkout type.
struct EcommerceHeights
{
    int view;
    int section;
};
EcommerceHeights ecommerceHeights(const QString &checkoutType);

// The scroll-to menu: top, bottom, next section, then the IDs in
// case-insensitive order without empty ones.
QList<InteractionMenuItem> scrollToMenu(const QStringList &ids);
// The modal menu: "No Selection", then the IDs in their order.
QList<InteractionMenuItem> modalIDMenu(const QStringList &ids);
// The form success menu: "None" (value ""), then each custom interaction
// {"name", "interaction-id"} in stored order.
QList<InteractionMenuItem> formSuccessInteractionMenu(const QVariantList &customInteractions);

// The calls of the section's setters.
EditorCall interactionTypeCall(int tag);
EditorCall interactionPageCall(const QString &pageID);
EditorCall interactionTargetCall(bool on);
EditorCall interactionNoFollowCall(bool on);
EditorCall interactionScrollTargetCall(const QString &target);
EditorCall lightboxTypeCall(int tag);
EditorCall lightboxFrameCall(const QString &cls);
EditorCall lightboxAutoplayCall(bool on);
EditorCall chooseLightboxVideoCall();
EditorCall chooseLightboxImageCall();
EditorCall interactionDownloadCall(const QString &path);
EditorCall interactionModalCall(const QString &id);
EditorCall interactionWordpressCall(const QString &shortcode);
EditorCall formSuccessInteractionCall(const QString &interactionID);

// The attributes of the section's plain text fields.
struct InteractionField
{
    const char *outlet;
    const char *attribute;
};
const QList<InteractionField> &interactionFields();

// The element kinds whose panels carry the interaction section, with the
// kinds of interaction their type menu leaves out.
struct InteractionHostKind
{
    QString kind;
    QSet<int> hiddenTags;
};
const QList<InteractionHostKind> &interactionHostKinds();
// Shows the section for those kinds (a kind branch adds it to its own), and
// fills the section: its height for the current type and what the widgets
// read of the last fill.
void registerInteractionFills(SidebarModel &model);

// What the last fill left for the section's widgets (program-wide, main thread).
struct InteractionSectionState
{
    QSet<int> hiddenTags;
    bool expanded = false;
    QString selectionInteractionType;
};
InteractionSectionState &interactionSectionState();

} // namespace zunds
