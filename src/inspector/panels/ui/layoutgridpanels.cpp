// The row, column and divider tabs, and the randomise, spacing and size
// sections.
#include "inspector/panels/ui/layoutpanels.h"

#include "colours/ui/colorpickerwell.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/appstyle.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "pages/pagehooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace zunds {

namespace {

// A selection without "additional" gives an empty map, so callers can look up keys without
// checking first.
QVariantMap gridAdditional(const QVariantMap &selection)
{
    return selection.value(QStringLiteral("additional")).toMap();
}

// Sends a call on the canvas, or through the code-page view on a code page.
void sendToCodePage(const EditorCall &call)
{
    // Handles the code page alone: callers test layoutOnCodePage() first and use send() for the
    // canvas. An invalid call or an unset executeCodePageJS means nothing is run, with no log
    // line.
    const ElementsEnvironment &env = elementsEnvironment();
    if (call.isValid() && env.executeCodePageJS)
        env.executeCodePageJS(call.script());
}

// Asks the environment on every call and keeps no copy, so a changed framework is seen at the next
// edit. With no frameworkVersion set the result is an empty string.
QString frameworkVersionNow()
{
    const ElementsEnvironment &env = elementsEnvironment();
    return env.frameworkVersion ? env.frameworkVersion() : QString();
}

} // namespace

// Decides both the route of a call and the form it is built in. Handlers ask at the moment of an
// edit, since a panel can outlive a change of the active page. It sits outside the unnamed
// namespace because the attribute and tooltip panels use it too.
bool layoutOnCodePage()
{
    return pageHooks().isActivePageCodePage();
}

// --- rows ---

RowPanel::RowPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("rowObjView"));
    m_columns = new QComboBox(this);
    m_columns->setObjectName(QStringLiteral("columnCountBtn"));
    // Each count is stored as text and as data: fill() looks up the text, while the handler sends
    // the number from the data.
    for (int n = 1; n <= 12; ++n)
        m_columns->addItem(QString::number(n), n);
    row(QStringLiteral("Columns"), m_columns);
    // activated fires only for a choice made by the user, so setting the index in fill() sends
    // nothing back to the canvas.
    connect(m_columns, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setNumberOfColumns")).integer(m_columns->itemData(index).toInt()));
    });
    m_gutters = check(QStringLiteral("Gutters"));
    m_gutters->setObjectName(QStringLiteral("columnGutterCheck"));
    row(QString(), m_gutters);
    // clicked, unlike toggled, does not fire for setChecked(), which keeps fill() from sending a
    // call.
    connect(m_gutters, &QCheckBox::clicked, this,
            [this](bool on) { send(EditorCall(QStringLiteral("SRCP")).integer(on ? 1 : 0)); });
    m_align = segments({QStringLiteral("Stretch"), QStringLiteral("Top"), QStringLiteral("Centre"),
                        QStringLiteral("Bottom")});
    m_align->setObjectName(QStringLiteral("rowAlignSeg"));
    row(QStringLiteral("Alignment"), m_align);
    connect(m_align, &appSegmentedControl::activated, this, [this] {
        send(EditorCall(QStringLiteral("setRowAlign")).text(QString::number(m_align->selectedTag())));
    });
}

void RowPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = gridAdditional(selection);
    const QString columns = selectionText(additional.value(QStringLiteral("columns")));
    // A count of "3" is found at index 2. A value outside 1 to 12 gives -1, which leaves no entry
    // selected, and the raw text is then shown as the placeholder.
    const int index = m_columns->findText(columns);
    m_columns->setCurrentIndex(index);
    if (index < 0)
        m_columns->setPlaceholderText(columns);
    m_gutters->setChecked(selectionFlag(additional.value(QStringLiteral("gutters"))));
    m_align->setSelectedSegment(selectionInteger(additional.value(QStringLiteral("align"))));
}

// --- columns ---

ColumnPanel::ColumnPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("columnObjView"));
    m_vertical = segments({QStringLiteral("Stretch"), QStringLiteral("Top"), QStringLiteral("Centre"),
                           QStringLiteral("Bottom")});
    m_vertical->setObjectName(QStringLiteral("columnVericalAlignSeg"));
    // The script function's name travels with the control, so one handler at the end of the
    // constructor can serve both alignment controls.
    m_vertical->functionName = QStringLiteral("setColumnVerticalAlign");
    row(QStringLiteral("Alignment"), m_vertical);
    m_content = segments({QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")});
    m_content->setObjectName(QStringLiteral("columnContentAlignSeg"));
    m_content->functionName = QStringLiteral("setColumnContentAlign");
    // Content alignment counts from 1: Left sends "1", Centre "2" and Right "3". fill() subtracts
    // one to get back to the segment index.
    for (int i = 0; i < 3; ++i)
        m_content->setTag(i, i + 1);
    row(QStringLiteral("Content"), m_content);

    // Width, offset and order: a number field with "−" / "0" / "+" steps.
    const char *names[] = {"Width", "Offset", "Order"};
    // These arrays and the titles above are read with the same index, and m_layout is filled in
    // that order too. fill() depends on it being width, offset, order.
    const char *outlets[] = {"columnWidth", "columnOffset", "columnOrder"};
    const char *functions[] = {"setColumnWidth", "setColumnOffset", "setColumnOrder"};
    // The largest value of each field: 12 for the width, 11 for the offset and the order. The
    // smallest is 0 for all three.
    const int limits[] = {12, 11, 11};
    for (int i = 0; i < 3; ++i) {
        auto *box = new QWidget(this);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        QLineEdit *input = field();
        input->setObjectName(QString::fromLatin1(outlets[i]) + QStringLiteral("Input"));
        input->setParent(box);
        input->setFixedWidth(40);
        appSegmentedControl *control = segments({QStringLiteral("0"), QStringLiteral("−"), QStringLiteral("+")});
        control->setObjectName(QString::fromLatin1(outlets[i]) + QStringLiteral("Seg"));
        control->setParent(box);
        control->functionName = QString::fromLatin1(functions[i]);
        layout->addWidget(input);
        layout->addWidget(control, 1);
        row(QString::fromLatin1(names[i]), box);
        m_layout.append({input, control});
        const int limit = limits[i];
        // Shared by the step buttons and the typed field, so both obey the same limits. It
        // captures by value because the loop's variables are gone by the time a signal arrives.
        auto apply = [this, input, control, limit](int value) {
            // For the width, "+" at 12 gives 13 and is brought back to 12; "−" at 0 gives -1 and
            // is brought back to 0.
            value = std::clamp(value, 0, limit);
            // Shows the limited value, so the field agrees with what is sent. setText() does not
            // raise editingFinished, so this cannot start another round.
            input->setText(QString::number(value));
            send(EditorCall(control->functionName).text(QString::number(value)));
        };
        connect(control, &appSegmentedControl::activated, this, [input, control, apply] {
            // Text that is not a number counts as 0 here, so "+" on an empty field sends "1" and
            // "−" sends "0".
            const int now = input->text().toInt();
            const int tag = control->selectedTag();
            // Tag 0 resets to 0, tag 1 steps down and the remaining one steps up, matching the
            // order of the segment titles.
            apply(tag == 0 ? 0 : tag == 1 ? now - 1 : now + 1);
        });
        // Waits for Return or loss of focus, so a half-typed number is not sent. Typing 15 as the
        // width sends "12"; text that is not a whole number sends nothing and stays in the field.
        connect(input, &QLineEdit::editingFinished, this, [input, apply] {
            bool ok = false;
            const int value = input->text().trimmed().toInt(&ok);
            if (ok)
                apply(value);
        });
    }
    for (appSegmentedControl *control : {m_vertical, m_content})
        connect(control, &appSegmentedControl::activated, this, [this, control] {
            send(EditorCall(control->functionName).text(QString::number(control->selectedTag())));
        });
}

// Restores the two alignments and the three number fields from the "additional" map. Selecting
// segments by index here has to match the tags sent by the handlers, which is why the content
// alignment is shifted by one.
void ColumnPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = gridAdditional(selection);
    m_vertical->setSelectedSegment(selectionInteger(additional.value(QStringLiteral("verticalAlignment"))));
    // A stored 1 selects segment 0, Left. A stored 0 becomes -1, which is no segment.
    m_content->setSelectedSegment(selectionInteger(additional.value(QStringLiteral("contentAlignment"))) - 1);
    const char *keys[] = {"widthClassData", "offsetClassData", "orderClassData"};
    for (int i = 0; i < 3; ++i) {
        const ColumnField value = columnField(selectionText(additional.value(QLatin1String(keys[i]))));
        m_layout[i].first->setText(value.text);
        // Only the "0" segment can show a state; the "−" and "+" segments are steps, so otherwise
        // the selection is cleared with -1.
        m_layout[i].second->setSelectedSegment(value.selectOne ? 0 : -1);
    }
}

// --- randomise ---

RandomisePanel::RandomisePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("randomiseContainerViewController"));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("typeSelectBtn"));
    // The first text of each pair is translated for display. The second is the mode's identifier,
    // which is sent in the call and looked up again in fill(), so it must stay untranslated.
    const QList<std::pair<const char *, const char *>> modes = {
        {"Off", "off"}, {"Show", "show"}, {"Shuffle", "shuffle"}};
    for (const auto &[title, id] : modes)
        m_mode->addItem(inspectorText(QString::fromLatin1(title)), QString::fromLatin1(id));
    row(QStringLiteral("Mode"), m_mode);
    m_count = field();
    m_count->setObjectName(QStringLiteral("countField"));
    row(QStringLiteral("Count"), m_count);
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        const QString mode = m_mode->itemData(index).toString();
        const bool code = layoutOnCodePage();
        if (code)
            sendToCodePage(randomiseModeCall(mode, true));
        else
            send(randomiseModeCall(mode, false));
        // The count matters only for "show", so the field is disabled in the other modes. fill()
        // applies the same rule.
        m_count->setEnabled(mode == QLatin1String("show"));
        markSectionValues(this, mode != QLatin1String("off"));
    });
    // Sends on every keystroke made by the user; the setText() in fill() does not raise
    // textEdited.
    connect(m_count, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (layoutOnCodePage())
            sendToCodePage(randomiseCountCall(text, true));
        else
            send(randomiseCountCall(text, false));
    });
}

void RandomisePanel::fill(const QVariantMap &selection)
{
    QVariant value = gridAdditional(selection).value(QStringLiteral("randomise"));
    // The settings under "additional" win, and the top level of the selection is used only when
    // that key is absent there.
    if (!value.isValid())
        value = selection.value(QStringLiteral("randomise"));
    const QVariantMap settings = value.toMap();
    const QString mode = selectionText(settings.value(QStringLiteral("type")));
    const int index = m_mode->findData(mode);
    if (index >= 0)
        m_mode->setCurrentIndex(index);
    m_count->setText(QString::number(selectionInteger(settings.value(QStringLiteral("count")))));
    m_count->setEnabled(mode == QLatin1String("show"));
    markSectionValues(this, mode != QLatin1String("off"));
}

// --- the divider tab ---

DividerPanel::DividerPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("dividerControls"));
    m_widthField = field();
    m_widthField->setObjectName(QStringLiteral("dividerWidthField"));
    m_heightField = field();
    m_heightField->setObjectName(QStringLiteral("dividerHeightField"));
    row(QStringLiteral("Width"), m_widthField);
    row(QStringLiteral("Height"), m_heightField);
    for (auto [edit, property] : {std::pair{m_widthField, "width"}, std::pair{m_heightField, "height"}}) {
        // Copied into a string that the handler captures by value, since the loop variable does
        // not outlive the constructor.
        const QString prop = QString::fromLatin1(property);
        connect(edit, &QLineEdit::textEdited, this, [this, prop](const QString &text) {
            // typedSizeValue() turns the typed text into the value that is sent, and the attribute
            // names the style property it belongs to. The colour handler below uses the same call
            // with "background-color".
            send(EditorCall(QStringLiteral("setClassicDividerStyle")).text(typedSizeValue(text)).attribute(prop));
        });
    }
    m_colour = colourWell(QStringLiteral("background-color"), QStringLiteral("divider"));
    m_colour->setObjectName(QStringLiteral("dividerColorWell"));
    row(QStringLiteral("Colour"), m_colour);
    connect(m_colour, &colorPickerWell::action, this, [this] {
        send(EditorCall(QStringLiteral("setClassicDividerStyle"))
                 .text(m_colour->cssValue())
                 .attribute(QStringLiteral("background-color")));
    });
}

// Unlike the other tabs here, this one takes its values from the environment's style records: the
// selection supplies only the class to look for, and the current breakpoint picks which values
// apply.
void DividerPanel::fill(const QVariantMap &selection)
{
    const ElementsEnvironment &env = elementsEnvironment();
    const QString autoClass = selectionText(gridAdditional(selection).value(QStringLiteral("auto-class")));
    // Without a class there is nothing to look up, so an empty list is passed and the records are
    // not fetched.
    const DividerValues values =
        dividerValues(autoClass.isEmpty() ? QVariantList() : env.records(), autoClass, env.breakpoint());
    m_widthField->setText(values.width);
    m_heightField->setText(values.height);
    showColour(m_colour, values.color);
}

// --- spacing ---

bool &MarginPanel::marginSidesLinked()
{
    // Shared by all instances and kept until the program ends, so a panel built later starts with
    // the lock as it was last left. Sides start unlinked.
    static bool linked = false;
    return linked;
}

bool &MarginPanel::paddingSidesLinked()
{
    // Kept apart from the margin's state, so padding can be linked while margins are not.
    static bool linked = false;
    return linked;
}

MarginPanel::MarginPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("marginViewController"));
    // The first segment is "–", so an index is one more than the step shown: "0" is segment 1 and
    // "3" is segment 4. setSpaceValue() passes the segment index, not the title.
    const QStringList steps = {QStringLiteral("–"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // The four arrays share one order: top, bottom, left, right. fill() reads its keys in that
    // order as well, so a side moved in one place must be moved in all of them.
    const char *sides[] = {"t", "b", "s", "e"};
    const char *marginNames[] = {"topSeg", "bottomSeg", "leftSeg", "rightSeg"};
    const char *paddingNames[] = {"paddingTopSeg", "paddingBottomSeg", "paddingLeftSeg", "paddingRightSeg"};
    const char *titles[] = {"Top", "Bottom", "Left", "Right"};
    // Group 0 builds the margin controls and group 1 the padding controls, each with its own lock
    // button and list.
    for (int group = 0; group < 2; ++group) {
        QToolButton *lock = new QToolButton(this);
        lock->setCheckable(true);
        setAppIcon(lock, QStringLiteral("link"), inspectorText(QStringLiteral("Link Sides")));
        lock->setToolTip(inspectorText(QStringLiteral("Link Sides")));
        lock->setObjectName(group == 0 ? QStringLiteral("marginLockBtn") : QStringLiteral("paddingLockBtn"));
        // Set before the signal is connected, so restoring the state does not run the handler.
        lock->setChecked(group == 0 ? marginSidesLinked() : paddingSidesLinked());
        row(group == 0 ? QStringLiteral("Margin") : QStringLiteral("Padding"), lock);
        // The button writes straight to the shared state, and setSpaceValue() reads it from there.
        // Turning the lock on does not align the sides by itself; that happens at the next change
        // of a side.
        connect(lock, &QToolButton::toggled, this,
                [group](bool on) { (group == 0 ? marginSidesLinked() : paddingSidesLinked()) = on; });
        (group == 0 ? m_marginLock : m_paddingLock) = lock;
        for (int i = 0; i < 4; ++i) {
            appSegmentedControl *control = segments(steps);
            control->setObjectName(QString::fromLatin1(group == 0 ? marginNames[i] : paddingNames[i]));
            // These two properties tell setSpaceValue() what the control stands for: "m" or "p"
            // for the group, and the letter of the side.
            control->itemClassName = group == 0 ? QStringLiteral("m") : QStringLiteral("p");
            control->feskAttr = QString::fromLatin1(sides[i]);
            row(QString::fromLatin1(titles[i]), control);
            (group == 0 ? m_margin : m_padding).append(control);
            connect(control, &appSegmentedControl::activated, this, [this, control] { setSpaceValue(control); });
        }
    }
}

// Sends one call for the changed side and then brings the display in line. The linked flag is part
// of the call, so no further calls are sent for the other sides.
void MarginPanel::setSpaceValue(appSegmentedControl *control)
{
    const bool padding = control->itemClassName == QLatin1String("p");
    const bool linked = padding ? paddingSidesLinked() : marginSidesLinked();
    const bool code = layoutOnCodePage();
    const EditorCall call = spacingCall(control->itemClassName, control->feskAttr, control->selectedSegment(), linked,
                                        frameworkVersionNow(), code);
    if (code)
        sendToCodePage(call);
    else
        send(call);
    // When linked, the whole group shows the new value at once and does not wait for a fill(). The
    // other group is left alone.
    if (linked)
        for (appSegmentedControl *other : padding ? m_padding : m_margin)
            other->selectSegmentWithTag(control->selectedTag());
    // Comes last because the marker reads all the controls, including those just moved by the
    // link.
    setValueMarker();
}

void MarginPanel::setValueMarker()
{
    bool any = false;
    // Segment 0, the "–", and no selection count as no value. The step "0" is segment 1, so an
    // explicit zero margin does set the marker.
    for (const appSegmentedControl *control : m_margin + m_padding)
        any = any || control->selectedSegment() > 0;
    markSectionValues(this, any);
}

void MarginPanel::fill(const QVariantMap &selection)
{
    // Same order as the controls were appended in the constructor, so index i means the same side
    // in the keys and in both lists.
    const char *keys[] = {"top", "bottom", "left", "right"};
    const QVariantMap margin = selection.value(QStringLiteral("margin")).toMap();
    const QVariantMap padding = selection.value(QStringLiteral("padding")).toMap();
    for (int i = 0; i < 4; ++i) {
        m_margin[i]->selectSegmentWithTag(selectionInteger(margin.value(QLatin1String(keys[i]))));
        m_padding[i]->selectSegmentWithTag(selectionInteger(padding.value(QLatin1String(keys[i]))));
    }
    setValueMarker();
}

// --- size ---

SizePanel::SizePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("sizeViewController"));
    const QStringList labels = {QStringLiteral("–"), QStringLiteral("25"), QStringLiteral("50"),
                                QStringLiteral("75"), QStringLiteral("100"), QStringLiteral("Auto")};
    m_width = segments(labels);
    m_width->setObjectName(QStringLiteral("widthSeg"));
    // "w" or "h" is how the shared handler tells sizeCall() which dimension changed, as both
    // controls have the same labels.
    m_width->itemClassName = QStringLiteral("w");
    m_height = segments(labels);
    m_height->setObjectName(QStringLiteral("heightSeg"));
    m_height->itemClassName = QStringLiteral("h");
    row(QStringLiteral("Width"), m_width);
    row(QStringLiteral("Height"), m_height);
    // One handler serves both controls. The breakpoint and the kind of page are read at the click,
    // so the call fits the state at that moment and not the one when the panel was built.
    for (appSegmentedControl *control : {m_width, m_height})
        connect(control, &appSegmentedControl::activated, this, [this, control] {
            const bool code = layoutOnCodePage();
            const EditorCall call =
                sizeCall(control->itemClassName, control->selectedSegment(), elementsEnvironment().breakpoint(), code);
            if (code)
                sendToCodePage(call);
            else
                send(call);
            setValueMarker();
        });
}

// Selects by tag, then refreshes the marker from the controls, so it must run after both are set.
void SizePanel::fill(const QVariantMap &selection)
{
    const QVariantMap size = selection.value(QStringLiteral("size")).toMap();
    m_width->selectSegmentWithTag(selectionInteger(size.value(QStringLiteral("width"))));
    m_height->selectSegmentWithTag(selectionInteger(size.value(QStringLiteral("height"))));
    setValueMarker();
}

void SizePanel::setValueMarker()
{
    // Segment 0 ("-0") counts as no value.
    markSectionValues(this, m_width->selectedSegment() > 0 || m_height->selectedSegment() > 0);
}

} // namespace zunds
