/*
 * Turns the control records of a component, given as variant maps, into a flat plan of positioned
 * pieces for a sidebar panel; no widget is created here. planFeskPanel drives this: a record
 * becomes a FeskEntry, its type is looked up in the kind table, its names are checked, and its
 * stored value is parsed in the way its kind needs. One vertical cursor runs down the panel
 * meanwhile, so the order of records is the order of rows. Separate helpers prepare preview values
 * and count attachments and include files. Apart from constant tables and patterns, nothing is
 * kept between calls.
 */
#include "inspector/fesk/feskbuilder.h"

#include "components/feskpaths.h"
#include "inspector/editorcall.h"
#include "inspector/inspectorlog.h"
#include "inspector/sidebarlabels.h"
#include "model/text/escaping.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace zunds {

namespace {

// A missing key and a null value both come back as an empty QString, so callers need only test
// isEmpty().
QString feskTextOf(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A value read as a bool the way the component data means it: true, yes, or
// a number other than 0.
bool feskBool(const QVariant &v)
{
    // A real bool is taken as it is. Everything else goes through its text, so the string "Yes"
    // and the number 1 are both true.
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("y")
        || text == QLatin1String("t"))
        return true;
    // Only leading digits count here: "1" and "-1" are true, while "", "no" and "0" give 0 and so
    // false.
    return feskInteger(text) != 0;
}

} // namespace

// One row per control kind: its type name, whether a small label may stand before it, how far the
// cursor moves after it, and the icons of the segmented kinds. A type without a row here is
// skipped by planFeskPanel.
const QList<FeskKindRow> &feskKindTable()
{
    // Built once, on first use, and constant afterwards. feskKindRow hands out pointers into this
    // list, and they stay good because it is never changed.
    static const QList<FeskKindRow> rows = [] {
        auto icons = [](const char *list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); };
        QList<FeskKindRow> r = {
            {QStringLiteral("title"), false, 32, {}},
            {QStringLiteral("label"), false, 48, {}},
            {QStringLiteral("textfield"), true, 36, {}},
            {QStringLiteral("stepperfield"), true, 36, {}},
            {QStringLiteral("textarea"), true, 114, {}},
            {QStringLiteral("checkbox"), false, 32, {}},
            {QStringLiteral("imagewell"), true, 61, {}},
            {QStringLiteral("dropdown"), true, 36, {}},
            {QStringLiteral("button"), false, 36, {}},
            {QStringLiteral("slider"), true, 36, {}},
            {QStringLiteral("colorwell"), true, 36, {}},
            {QStringLiteral("divider"), false, 16, {}},
            {QStringLiteral("fontselector"), true, 36, {}},
            {QStringLiteral("pageselector"), true, 36, {}},
            {QStringLiteral("idselector"), true, 36, {}},
            {QStringLiteral("hypeselector"), true, 36, {}},
            {QStringLiteral("alignment"), true, 36,
             icons("control-align-obj-left control-align-obj-center control-align-obj-right")},
            {QStringLiteral("alignmentVert"), true, 36,
             icons("control-align-obj-top control-align-obj-vert-center control-align-obj-bottom")},
            {QStringLiteral("alignmentText"), true, 36,
             icons("left-align-icon center-align-icon right-align-icon justify-icon")},
            {QStringLiteral("alignmentEdge"), true, 36,
             icons("control-align-obj-left control-align-obj-top control-align-obj-right control-align-obj-bottom")},
            {QStringLiteral("directionSeg"), true, 36, icons("anim-right anim-up anim-left anim-down")},
            {QStringLiteral("deviceSeg"), true, 36,
             icons("visibility-desktop visibility-tablet visibility-mob-land visibility-mob")},
        };
        return r;
    }();
    return rows;
}

// The match is exact and case-sensitive. Null means an unknown kind, which callers must check
// before using the row.
const FeskKindRow *feskKindRow(const QString &type)
{
    for (const FeskKindRow &row : feskKindTable())
        if (row.type == type)
            return &row;
    return nullptr;
}

// Missing keys are no error: texts become empty and flags false. The names are copied unchecked,
// so feskEntryProblem has to run before attr or function is used.
FeskEntry feskEntryFromMap(const QVariantMap &map)
{
    FeskEntry e;
    e.type = feskTextOf(map, "type");
    e.title = feskTextOf(map, "title");
    e.attr = feskTextOf(map, "attr");
    e.function = feskTextOf(map, "function");
    e.tooltip = feskTextOf(map, "tooltip");
    e.items = feskTextOf(map, "items");
    e.includeTitle = feskBool(map.value(QStringLiteral("includeTitle")));
    e.multiRes = feskBool(map.value(QStringLiteral("multiRes")));
    e.showDecimalPlace = feskBool(map.value(QStringLiteral("showDecimalPlace")));
    e.useGlobalSwatches = feskBool(map.value(QStringLiteral("useGlobalSwatches")));
    return e;
}

bool isFeskFunctionName(const QString &name)
{
    // The first class needs one character, so an empty name fails. The length is tested first, so
    // the pattern does not run on names over 200 characters.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    return name.size() <= 200 && pattern.match(name).hasMatch();
}

// An empty result means the entry may be built. Empty names pass, since a control need not have an
// attribute or a function. With both names bad, only the attribute is reported.
QString feskEntryProblem(const FeskEntry &entry)
{
    if (!entry.attr.isEmpty() && !EditorCall::isAttributeName(entry.attr))
        return QStringLiteral("attribute name refused");
    if (!entry.function.isEmpty() && !isFeskFunctionName(entry.function))
        return QStringLiteral("function name refused");
    return QString();
}

// Splits on every comma and trims nothing. "A,*seperator*,B" gives A with tag 0, a separator, and
// B with tag 1, so a tag is not the position in the list once a separator comes before it. An
// empty string still gives one item, with an empty title and tag 0.
QList<FeskMenuItem> feskMenuItems(const QString &commaList)
{
    QList<FeskMenuItem> items;
    int tag = 0;
    for (const QString &title : commaList.split(QLatin1Char(','))) {
        FeskMenuItem item;
        // The marker is part of the data format and is compared exactly, in this spelling. With a
        // space in front it would become an ordinary item.
        if (title == QLatin1String("*seperator*")) {
            item.separator = true;
        } else {
            item.title = title;
            item.tag = tag++;
        }
        items << item;
    }
    return items;
}

// Reads the whole number at the start of the text and ignores the rest: "12px" gives 12, " -7"
// gives -7, "3.9" gives 3, and text without leading digits gives 0. It does not fail, so a caller
// cannot tell "0" from unreadable text.
int feskInteger(const QString &text)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*([+-]?\\d+)"));
    const auto match = lead.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qlonglong v = match.captured(1).toLongLong(&ok);
    // The digits are too many even for 64 bits. The capture leaves out leading spaces, so its
    // first character shows the sign and picks the end of the int range.
    if (!ok)
        return match.captured(1).startsWith(QLatin1Char('-')) ? INT_MIN : INT_MAX;
    // Values that fit 64 bits but not an int are clamped instead of wrapping: "3000000000" gives
    // INT_MAX.
    return int(qBound(qlonglong(INT_MIN), v, qlonglong(INT_MAX)));
}

// Exactly three parts mean minimum, maximum and text: "0,10,5" gives min 0, max 10, text "5" and
// value 5. With another number of parts the whole string is the text and the limits keep their
// defaults, so "5px" keeps its text and has the value 5.
FeskStepperValue parseFeskStepper(const QString &value)
{
    FeskStepperValue s;
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() == 3) {
        s.min = feskInteger(parts.at(0));
        s.max = feskInteger(parts.at(1));
        s.text = parts.at(2);
    } else {
        s.text = value;
    }
    s.value = feskInteger(s.text);
    return s;
}

// Reads "min,max,position". "10,50,20" gives 10, 50 and 20, while an empty string gives 0, 100 and
// 0. When building, a maximum equal to the minimum is dropped in favour of 100, so "0,0,5" gets
// the range 0 to 100; otherwise it stays 0 to 0.
FeskSliderValue parseFeskSlider(const QString &value, bool building)
{
    auto number = [](const QString &t) {
        bool ok = false;
        const double d = t.trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : 0.0;
    };
    FeskSliderValue s;
    const QStringList parts = value.split(QLatin1Char(','));
    s.min = number(parts.value(0));
    s.max = 100;
    if (parts.size() >= 2) {
        const double second = number(parts.at(1));
        if (!building || second != s.min)
            s.max = second;
    }
    s.position = parts.size() >= 3 ? number(parts.at(2)) : 0;
    return s;
}

// Without decimals the fraction is cut off, not rounded: 3.7 shows as "3", and as "3.70" with
// decimals.
QString feskSliderLabelText(double position, bool decimals)
{
    return decimals ? QString::asprintf("%.02f", position) : QString::number(int(position));
}

// Collects one value per attribute; records without an attribute are left out. If two records
// share an attribute, the later value wins in the map, but attrNames receives the name twice.
// attrNames may be null, and it is appended to, not cleared.
QVariantMap feskPreviewValues(const QVariantList &controls, const QString &resourcesFolder, QStringList *attrNames)
{
    QVariantMap values;
    for (const QVariant &v : controls) {
        const QVariantMap record = v.toMap();
        const QString attr = record.value(QStringLiteral("attr")).toString();
        if (attr.isEmpty())
            continue;
        // A drop-down's record holds its items; its preview shows the first.
        QString value = record.value(QStringLiteral("type")).toString() == QLatin1String("dropdown")
                            ? QStringLiteral("0")
                            : record.value(QStringLiteral("value")).toString();
        // The marker may stand inside a longer text, and each occurrence is replaced, so a value
        // like "*resource-path/a.png" becomes a path below resourcesFolder.
        value.replace(QStringLiteral("*resource-path"), resourcesFolder);
        values.insert(attr, value);
        if (attrNames)
            *attrNames << attr;
    }
    return values;
}

// The heights listed here repeat the advance of the same kinds in feskKindTable, so a changed row
// height has to be changed in both places. Pieces not named fall through to 36.
int getUIElementOffsetValue(const FeskPieceSpec &piece)
{
    if (piece.piece == FeskPiece::ImageWell)
        return 61;
    // 600 is the tag planFeskPanel gives to the piece of a "title" entry.
    if (piece.piece == FeskPiece::TitleLabel && piece.tag == 600)
        return 32;
    if (piece.piece == FeskPiece::TextArea)
        return 114;
    if (piece.piece == FeskPiece::CheckBox)
        return 32;
    if (piece.piece == FeskPiece::Divider)
        return 16;
    return 36;
}

FeskPanelPlan planFeskPanel(const QVariantList &uiArray, const QVariantMap &additional, const QStringList &attrNames,
                            int W, const FeskAttachmentRows &attachments)
{
    FeskPanelPlan plan;
    // An alias for the plan's own cursor: each step of y below is already stored in the plan, and
    // the end position is returned with it.
    int &y = plan.cursor;
    // The returned reference points into the list and may dangle after the next add, which can
    // move the list's storage.
    auto add = [&plan](FeskPieceSpec piece) -> FeskPieceSpec & {
        plan.pieces << piece;
        return plan.pieces.last();
    };

    // Attachment rows.
    auto attachmentRow = [&](const QString &text, bool missing) {
        FeskPieceSpec row;
        row.piece = FeskPiece::Attachments;
        row.text = text;
        row.frame = QRect(15, y, W - 29, 30);
        row.isMissingMode = missing;
        row.isProjectAttachment = attachments.global;
        row.rowAdvance = 36;
        add(row);
        y += 36;
    };
    // Both rows can appear. With 3 matched of 5 include files, one row shows 3 and the next shows
    // 2 missing, and the controls start 72 further down. No missing row appears when there are no
    // include files.
    if (attachments.matched > 0)
        attachmentRow(QStringLiteral("%1: %2")
                          .arg(inspectorText(attachments.global ? QStringLiteral("Project Attachments")
                                                                : QStringLiteral("Page Attachments")))
                          .arg(attachments.matched),
                      false);
    if (attachments.includeCount > 0 && attachments.matched < attachments.includeCount)
        attachmentRow(QStringLiteral("Missing Attachments: %1").arg(attachments.includeCount - attachments.matched),
                      true);

    for (int index = 0; index < uiArray.size(); ++index) {
        // Unknown kinds are skipped silently, and refused entries are logged and listed in the
        // plan. Both leave before the cursor moves, so they take no space.
        const FeskEntry e = feskEntryFromMap(uiArray.at(index).toMap());
        const FeskKindRow *row = feskKindRow(e.type);
        if (!row)
            continue;
        if (const QString problem = feskEntryProblem(e); !problem.isEmpty()) {
            qCWarning(lcInspector).noquote() << "Component control" << e.type << "builds nothing:" << problem;
            plan.refused << e.type;
            continue;
        }
        // The stored value is used only if the attribute is among attrNames. Otherwise it is
        // empty, and each kind falls back to its own reading of "": item 0, white, a slider from 0
        // to 100.
        const QString value =
            attrNames.contains(e.attr) ? unEscapeCustomFeskAttr(additional.value(e.attr).toString()) : QString();

        const int firstPiece = int(plan.pieces.size());
        // Gives a piece the fields shared by the whole entry. It copies function and tooltip too,
        // so pieces that should not carry them must clear them afterwards. entry is the index in
        // uiArray, with skipped records counted.
        auto base = [&](FeskPiece kind, QRect frame, int tag = 0) {
            FeskPieceSpec p;
            p.piece = kind;
            p.attr = e.attr;
            p.function = e.function;
            p.tooltip = e.tooltip;
            p.frame = frame;
            p.tag = tag;
            p.entry = index;
            return p;
        };
        // Uses the cursor as it stands, so it must be called before a kind shifts y. With the
        // cursor at 100 the label sits at 108 and a text field, after its shift, at 104.
        auto smallLabel = [&](const QString &text) {
            FeskPieceSpec p = base(FeskPiece::SmallLabel, QRect(15, y + 8, 71, 18), 200);
            p.function.clear();
            p.tooltip.clear();
            p.text = text;
            p.stretches = false;
            add(p);
        };
        // The kind must allow a label and the entry must ask for one. Checkbox and button do not
        // allow it, because they show the title themselves.
        const bool label = row->labelFirst && e.includeTitle;
        int main = -1; // index of the entry's main piece
        // Remembers an index and not a reference, since adding the entry's further pieces can move
        // the list's storage.
        auto addMain = [&](const FeskPieceSpec &p) -> FeskPieceSpec & {
            main = int(plan.pieces.size());
            return add(p);
        };

        if (e.type == QLatin1String("imagewell")) {
            // The resolution control gets a row of its own above the well. The cursor moves 36
            // here and 61 after the well, so such an entry takes 97 in all.
            if (e.multiRes) {
                smallLabel(QStringLiteral("Resolution"));
                FeskPieceSpec res = base(FeskPiece::ResolutionControl, QRect(83, y + 4, W - 97, 22));
                res.function.clear();
                res.icons = {QStringLiteral("img-res-1"), QStringLiteral("img-res-2"), QStringLiteral("img-res-3")};
                res.tooltip = QStringLiteral("Select the target image resolution.");
                add(res);
                y += 36;
            }
            if (label)
                smallLabel(e.title);
            FeskPieceSpec well = base(FeskPiece::ImageWell, QRect(83, y, 48, 48));
            well.text = value;
            well.stretches = false;
            addMain(well);
            // Lies over the well's top left corner: the well starts at 83,y and this piece at
            // 84,y+1. It keeps the entry's attribute and function.
            FeskPieceSpec reset = base(FeskPiece::ImageReset, QRect(84, y + 1, 20, 20), 300);
            reset.stretches = false;
            reset.tooltip = QStringLiteral("Reset Image");
            add(reset);
            // Two lines to the right of the well. The offsets put the size at 8, above the name at
            // 25, although the name is added first; titleType tells them apart.
            for (const auto &[ty, type] : {std::pair{25, "name"}, std::pair{8, "size"}}) {
                FeskPieceSpec info = base(FeskPiece::ImageInfoLabel, QRect(140, y + ty, W - 142, 17), 200);
                info.function.clear();
                info.titleType = QString::fromLatin1(type);
                add(info);
            }
        } else {
            if (label)
                smallLabel(e.title);
            const QString t = e.type;
            if (t == QLatin1String("title")) {
                FeskPieceSpec p = base(FeskPiece::TitleLabel, QRect(15, y, W - 29, 18), 600);
                p.function.clear();
                p.text = e.title;
                p.isTitle = true;
                addMain(p);
            } else if (t == QLatin1String("label")) {
                FeskPieceSpec p = base(FeskPiece::MultiLineLabel, QRect(15, y, W - 29, 34), 200);
                p.function.clear();
                p.text = e.title;
                p.isTitle = true;
                addMain(p);
            } else if (t == QLatin1String("textfield") || t == QLatin1String("stepperfield")
                       || t == QLatin1String("textarea")) {
                // Moves the cursor itself, not just the frame, so the shift adds to the row's
                // advance. From 100, a text field sits at 104 and the next row starts at 140. The
                // other kinds that shift y work the same way.
                y += 4;
                const bool area = t == QLatin1String("textarea");
                const bool stepper = t == QLatin1String("stepperfield");
                // A stepper field is 16 narrower to leave room for the arrows. With W at 300 it
                // runs from 83 to 270, and the stepper piece from 272 to 287.
                FeskPieceSpec p = base(area ? FeskPiece::TextArea : FeskPiece::TextField,
                                       QRect(83, y, stepper ? W - 113 : W - 97, area ? 100 : 22));
                if (stepper) {
                    // The field shows only the text part of "min,max,text". The limits travel in
                    // stepper, which the arrows piece below copies, so both pieces hold the same
                    // range and value.
                    p.stepper = parseFeskStepper(value);
                    p.text = p.stepper.text;
                } else {
                    p.text = value;
                }
                addMain(p);
                if (stepper) {
                    FeskPieceSpec s = base(FeskPiece::Stepper, QRect(W - 28, y, 15, 22));
                    s.stepper = p.stepper;
                    s.stretches = false;
                    s.pinnedRight = true;
                    add(s);
                }
            } else if (t == QLatin1String("checkbox")) {
                // Lifts the box by 4 and the following rows with it: from 100 it sits at 96, and
                // the next row starts at 128.
                y -= 4;
                FeskPieceSpec p = base(FeskPiece::CheckBox, QRect(83, y, W - 97, 22));
                p.text = e.title;
                p.selected = feskBool(value) ? 1 : 0;
                addMain(p);
            } else if (t == QLatin1String("dropdown")) {
                y += 4;
                FeskPieceSpec p = base(FeskPiece::DropDown, QRect(81, y, W - 95, 22));
                p.popupType = QStringLiteral("normal");
                p.items = feskMenuItems(e.items);
                p.selected = feskInteger(value);
                addMain(p);
            } else if (t == QLatin1String("button")) {
                FeskPieceSpec p = base(FeskPiece::Button, QRect(76, y, W - 90, 22));
                p.text = e.title;
                addMain(p);
            } else if (t == QLatin1String("fontselector")) {
                FeskPieceSpec p = base(FeskPiece::FontSelector, QRect(76, y, W - 90, 28), 999);
                p.text = value;
                addMain(p);
            } else if (t == QLatin1String("pageselector") || t == QLatin1String("idselector")
                       || t == QLatin1String("hypeselector")) {
                y += 4;
                const FeskPiece kind = t == QLatin1String("pageselector") ? FeskPiece::PageSelector
                                       : t == QLatin1String("idselector") ? FeskPiece::IDSelector
                                                                          : FeskPiece::HypeSelector;
                FeskPieceSpec p = base(kind, QRect(81, y, W - 95, 22));
                p.popupType = kind == FeskPiece::PageSelector ? QStringLiteral("pageSelector")
                              : kind == FeskPiece::IDSelector ? QStringLiteral("idSelector")
                                                              : QStringLiteral("hypeSelector");
                p.text = value;
                // Only this selector replaces an empty value, with "0"; the page and ID selectors
                // keep the empty text.
                if (kind == FeskPiece::HypeSelector && value.isEmpty())
                    p.text = QStringLiteral("0");
                if (kind == FeskPiece::IDSelector)
                    plan.hasIDSelector = true;
                addMain(p);
            } else if (t == QLatin1String("slider")) {
                y += 4;
                FeskPieceSpec p = base(FeskPiece::Slider, QRect(83, y, W - 127, 19));
                // Passing true makes an empty range usable: a maximum equal to the minimum becomes
                // 100.
                p.slider = parseFeskSlider(value, true);
                p.decimals = e.showDecimalPlace;
                addMain(p);
                // Shows the position as text beside the slider. It carries the same range and
                // decimals setting as the slider. Its x is counted from the right edge, hence
                // pinnedRight.
                FeskPieceSpec v = base(FeskPiece::SliderLabel, QRect(W - 42, y + 1, 30, 17), 200);
                v.function.clear();
                v.slider = p.slider;
                v.decimals = p.decimals;
                v.text = feskSliderLabelText(p.slider.position, p.decimals);
                v.stretches = false;
                v.pinnedRight = true;
                add(v);
            } else if (t == QLatin1String("colorwell")) {
                y += 4;
                FeskPieceSpec p = base(FeskPiece::ColourWell, QRect(83, y, W - 97, 22));
                p.text = value.isEmpty() ? QStringLiteral("#FFFFFF") : value;
                // The sense is turned round: the entry says whether to use the global swatches,
                // the piece whether to hide them. An entry without the flag hides them.
                p.hideGlobalSwatches = !e.useGlobalSwatches;
                addMain(p);
            } else if (t == QLatin1String("divider")) {
                FeskPieceSpec p = base(FeskPiece::Divider, QRect(0, y, W, 1));
                p.function.clear();
                p.tooltip.clear();
                addMain(p);
            } else {
                // The segmented kinds.
                FeskPieceSpec p = base(FeskPiece::Segments, QRect(83, y + 4, W - 97, 22), 1);
                p.icons = row->icons;
                p.selected = feskInteger(value);
                addMain(p);
            }
        }
        // Comes on top of any shift made while building the entry, and must stay after all its
        // pieces, whose frames are computed from y.
        y += row->advance;
        // Hiding the entry moves the controls below by its row height, kept
        // on the entry's main piece (or its first one).
        if (main >= 0)
            plan.pieces[main].rowAdvance = getUIElementOffsetValue(plan.pieces.at(main));
        else if (plan.pieces.size() > firstPiece)
            plan.pieces[firstPiece].rowAdvance = getUIElementOffsetValue(plan.pieces.at(firstPiece));
    }

    // Tests the first raw record, so attachment rows above it make no difference, and a refused
    // title still counts. With the cursor at 100 the height is 95 after a leading title and 115
    // otherwise.
    const bool startsWithTitle =
        !uiArray.isEmpty() && uiArray.first().toMap().value(QStringLiteral("type")).toString() == QLatin1String("title");
    plan.tabHeight = startsWithTitle ? y - 5 : y + 15;
    return plan;
}

// Counts the attachments whose path lies inside the component's folder. Only path text is
// compared, so files need not exist, and an attachment listed twice counts twice.
int countMatchedFeskAttachments(const QVariantList &attachments, const QString &feskRootPath,
                                const QString &rootDirName)
{
    if (!isFeskDirName(rootDirName))
        return 0;
    // The closing slash keeps a folder "abc" from matching files in "abcd". Both sides go through
    // cleanPath, so a path that leaves the folder through ".." is not counted.
    const QString folder = QDir::cleanPath(feskRootPath) + QLatin1Char('/') + rootDirName + QLatin1Char('/');
    int count = 0;
    for (const QVariant &item : attachments) {
        const QString path = QDir::cleanPath(item.toMap().value(QStringLiteral("Path")).toString());
        if (path.startsWith(folder))
            ++count;
    }
    return count;
}

// Counts js, css, php and json files at any depth below the includes folder. limit caps the
// entries visited, not the files counted: folders, links and other files use it up too, so a large
// tree may give a count that is too low.
int countFeskIncludeFiles(const QString &feskRootPath, const QString &rootDirName, int limit)
{
    if (!isFeskDirName(rootDirName))
        return 0;
    const QString includes = feskRootPath + QLatin1Char('/') + rootDirName + QStringLiteral("/includes");
    // The iterator would list the target of a linked start folder, so the link has to be caught
    // before iterating.
    if (QFileInfo(includes).isSymLink())
        return 0;
    static const QStringList kinds = {QStringLiteral("js"), QStringLiteral("css"), QStringLiteral("php"),
                                      QStringLiteral("json")};
    int count = 0;
    int seen = 0;
    // QDirIterator does not descend into linked folders without FollowSymlinks.
    QDirIterator it(includes, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && seen < limit) {
        it.next();
        ++seen;
        const QFileInfo info = it.fileInfo();
        // Linked files are still listed by the iterator and could point outside the component, so
        // they are skipped after counting towards the limit.
        if (info.isSymLink() || !info.isFile())
            continue;
        // Only the part after the last dot is compared, in lower case, so "a.min.JS" counts as js.
        if (kinds.contains(info.suffix().toLower()))
            ++count;
    }
    return count;
}

// Pairs each hide flag with the sidebar section it belongs to. The section cannot be derived from
// the flag's name: hideSpacingControls belongs to Margin and hideInteractionControls to
// CustomInteraction.
const QList<FeskSectionFlag> &feskSectionFlags()
{
    static const QList<FeskSectionFlag> flags = {
        {"hideTooltipControls", SidebarSection::Tooltip},
        {"hideAnimationControls", SidebarSection::Animation},
        {"hideSpacingControls", SidebarSection::Margin},
        {"hideSizeControls", SidebarSection::Size},
        {"hideNoteControls", SidebarSection::ElementNote},
        {"hideScrollFXControls", SidebarSection::ScrollFX},
        {"hideInteractionControls", SidebarSection::CustomInteraction},
    };
    return flags;
}

// Drops everything from the last dash on: "my-slider-3" gives "my-slider". An ID without a dash
// comes back whole, and one whose only dash is the first character gives an empty string.
QString feskStoreSearchID(const QString &componentID)
{
    const qsizetype dash = componentID.lastIndexOf(QLatin1Char('-'));
    return dash >= 0 ? componentID.left(dash) : componentID;
}

} // namespace zunds
