#pragma once

#include "inspector/sidebarlayout.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace zunds {

// The controls a custom component (a fesk) defines for the sidebar, without
// widgets: its control list (`UIArray` of its data.fesk) becomes a list of
// placed pieces, top-down, on the layout cursor. The widgets are made from it
// in fesk/ui/.

// The kinds of piece the builders place.
enum class FeskPiece {
    TitleLabel,
    SmallLabel,
    MultiLineLabel,
    TextField,
    TextArea,
    Stepper,
    CheckBox,
    DropDown,
    Button,
    FontSelector,
    PageSelector,
    IDSelector,
    HypeSelector,
    Segments,
    ResolutionControl,
    ImageWell,
    ImageReset,
    ImageInfoLabel,
    Slider,
    SliderLabel,
    ColourWell,
    Divider,
    Attachments,
};

// One row of the control-list table: the entry type, whether a small label
// goes first, and what the build loop adds to the cursor after the builder.
struct FeskKindRow
{
    QString type;
    bool labelFirst = false;
    int advance = 0;
    QStringList icons; // segmented kinds only
};
const QList<FeskKindRow> &feskKindTable();
const FeskKindRow *feskKindRow(const QString &type);

// One entry of the control list, as read.
struct FeskEntry
{
    QString type, title, attr, function, tooltip, items;
    bool includeTitle = false, multiRes = false, showDecimalPlace = false, useGlobalSwatches = false;
};
FeskEntry feskEntryFromMap(const QVariantMap &map);

// A component function name: a JavaScript identifier.
bool isFeskFunctionName(const QString &name);
// Why an entry builds nothing, or "" when it builds: a non-empty "attr" must
// be an attribute name and a non-empty "function" a script identifier.
QString feskEntryProblem(const FeskEntry &entry);

// A menu item of a component pop-up.
struct FeskMenuItem
{
    QString title;
    bool separator = false;
    int tag = -1;
    QString representedObject;
    QString identifier;
};
// Titles split on ","; "*seperator*" is a separator line; the other items are
// tagged 0, 1, 2... in order.
QList<FeskMenuItem> feskMenuItems(const QString &commaList);

// Stepper values: "min,max,text" with exactly three parts; anything else is
// the range 0..100 and the whole value as text.
struct FeskStepperValue
{
    int min = 0, max = 100;
    QString text;
    int value = 0; // the text's integer (0 for a non-number)
};
FeskStepperValue parseFeskStepper(const QString &value);

// Slider values "min,max,position". At build time a max equal to the min
// becomes 100; an update keeps it.
struct FeskSliderValue
{
    double min = 0, max = 100, position = 0;
};
FeskSliderValue parseFeskSlider(const QString &value, bool building);

// The integer of a text as the controls read it: leading digits with a sign,
// 0 for a non-number.
int feskInteger(const QString &text);
// "%d" of the position, or "%.02f" with decimals.
QString feskSliderLabelText(double position, bool decimals);

// One placed piece.
struct FeskPieceSpec
{
    FeskPiece piece = FeskPiece::Divider;
    QString attr, function, tooltip, text;
    QRect frame;
    int tag = 0;
    // How far the controls below move when this piece hides: the row height
    // of its entry (getUIElementOffsetValue) on the entry's main piece, 0 on
    // its companions. Close to the build advance, not always equal to it.
    int rowAdvance = 0;
    bool stretches = true;
    bool pinnedRight = false;
    // Pieces of one entry share it (-1 for attachment rows).
    int entry = -1;
    // Kind-specific values.
    QList<FeskMenuItem> items;    // drop-down
    int selected = 0;             // drop-down tag, segment index, check state
    QStringList icons;            // segmented controls
    FeskStepperValue stepper;     // text field with stepper, stepper
    FeskSliderValue slider;       // slider, slider label
    bool decimals = false;        // slider, slider label
    bool hideGlobalSwatches = false;
    bool isTitle = false;
    QString titleType;            // "name" / "size" on image info labels
    QString popupType;            // "normal", "pageSelector", "idSelector", "hypeSelector"
    bool isMissingMode = false, isProjectAttachment = false;
};

// The values a preview of a control list shows: each record's initial value
// by its attribute (a drop-down its first item), with "*resource-path"
// naming the component's resources folder.
QVariantMap feskPreviewValues(const QVariantList &uiArray, const QString &resourcesFolder, QStringList *attrNames);

// The component's part of the sidebar: attachment rows first, then the controls.
struct FeskAttachmentRows
{
    int matched = 0;      // matched attachments (0: no row)
    int includeCount = 0; // qualifying include files
    bool global = false;
};

struct FeskPanelPlan
{
    QList<FeskPieceSpec> pieces;
    int cursor = 0;
    int tabHeight = 15;
    bool hasIDSelector = false;
    // Entries that built nothing because of their names, for the log.
    QStringList refused;
};

// The row height a hidden piece closes: an image well 61, a title label 32,
// a text area 114, a check box 32, a divider 16, anything else 36.
int getUIElementOffsetValue(const FeskPieceSpec &piece);

// Builds the plan. `additional` holds the instance's values by attribute
// (escaped form); `attrNames` the attributes the instance has; W the width.
FeskPanelPlan planFeskPanel(const QVariantList &uiArray, const QVariantMap &additional, const QStringList &attrNames,
                            int width, const FeskAttachmentRows &attachments = {});

// The attachments of a component that are present: their "Path" lies in the
// support folder's fesks/<root>/ folder. Same paths count once each place.
int countMatchedFeskAttachments(const QVariantList &attachments, const QString &feskRootPath,
                                const QString &rootDirName);
// The component's include files (js, css, php, json, case-insensitive) at any
// depth under <root>/<dir>/includes/. Links are not followed and the walk
// stops after `limit` entries.
int countFeskIncludeFiles(const QString &feskRootPath, const QString &rootDirName, int limit = 10000);

// The standard sections a component may hide, by its data's flag.
struct FeskSectionFlag
{
    const char *key;
    SidebarSection section;
};
const QList<FeskSectionFlag> &feskSectionFlags();

// Cut at the last "-": the id the store knows ("grid-gallery-2" -> "grid-gallery").
QString feskStoreSearchID(const QString &componentID);

} // namespace zunds
