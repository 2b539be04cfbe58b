/*
 * Builds the inspector tabs for cards, alerts, modals and several outside services, each with the
 * same two-way pattern. The constructor creates the controls and connects them to editor calls,
 * and fill() later copies the selection's "additional" values into those controls. Check boxes
 * listen to clicked and combo boxes to activated, which Qt emits for user actions and not for
 * setChecked or setCurrentIndex, so filling these does not send the values back as edits. The code
 * widget differs in going through the hooks of elementsEnvironment, and the Menu Manager tab has
 * nothing to fill.
 */
#include "inspector/panels/ui/elementscardpanels.h"

#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/presetmenus.h"
#include "inspector/selection.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarlabels.h"
#include "inspector/panels/ui/textrows.h"
#include "model/text/valuechecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zunds {

namespace {

// By tag, as the canvas context menu numbers them (1 to 4).
const QStringList kAlertClasses = {QStringLiteral("alert-primary"), QStringLiteral("alert-success"),
                                   QStringLiteral("alert-info"),    QStringLiteral("alert-warning"),
                                   QStringLiteral("alert-danger"),  QStringLiteral("alert-secondary"),
                                   QStringLiteral("alert-light"),   QStringLiteral("alert-dark")};
// Pairs with kAlertClasses by position, so index 1 is "Green" for alert-success and index 5 "Grey"
// for alert-secondary. AlertPanel loops over the size of the class list and reads this one with
// at(), so both must keep the same length and order.
const QStringList kAlertTitles = {QStringLiteral("Primary"), QStringLiteral("Green"), QStringLiteral("Blue"),
                                  QStringLiteral("Yellow"), QStringLiteral("Red"),   QStringLiteral("Grey"),
                                  QStringLiteral("Light"),  QStringLiteral("Dark")};

// What a Pulse CMS block shows, by the tag the page keeps.
const QStringList kPulseTypes = {QStringLiteral("Block"), QStringLiteral("Blog"), QStringLiteral("Gallery")};

// A wrapped notice under a panel's controls.
QLabel *noticeLabel(const char *objectName, const char *key, QWidget *parent)
{
    // The text is read as UTF-8 because the Menu Manager notice contains a curly apostrophe that
    // Latin-1 cannot hold. Object names are plain ASCII.
    auto *label = new QLabel(inspectorText(QString::fromUtf8(key)), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    return label;
}

// A check box that shows or hides a part of the element ("card-header"...).
QCheckBox *sectionCheck(ElementsPanel *panel, QCheckBox *box, const QString &part,
                        const std::function<void(const EditorCall &)> &send)
{
    // The lambda takes box, part and send by value, since the references passed in may be gone by
    // the time of a click. With the panel as context, the connection ends when the panel is
    // destroyed.
    QObject::connect(box, &QCheckBox::clicked, panel, [box, part, send] {
        // By the time clicked arrives the box already has its new state. Ticking the card's Header
        // sends 1, "class", "card-header"; clearing it sends 0 with the same two texts. Modal
        // parts use this function name too.
        send(EditorCall(QStringLiteral("toggleCardSection"))
                 .integer(box->isChecked() ? 1 : 0)
                 .text(QStringLiteral("class"))
                 .text(part));
    });
    return box;
}

} // namespace

// --- cards ---

CardPanel::CardPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("cardObjView"));
    // Labels and classes pair by position, and Default stands for having no corner class.
    m_corners = segments({QStringLiteral("Default"), QStringLiteral("Round"), QStringLiteral("Square")},
                         {QString(), QStringLiteral("card-rd"), QStringLiteral("card-sq")});
    m_corners->setObjectName(QStringLiteral("panelCornerSeg"));
    row(QStringLiteral("Corners"), m_corners);
    connect(m_corners, &appSegmentedControl::activated, this, [this] {
        // The third text names both corner classes whatever was picked, so choosing Default sends
        // an empty class together with the full pair.
        send(EditorCall(QStringLiteral("setCardStyle"))
                 .text(QStringLiteral("Card Corner"))
                 .text(selectedClass(m_corners))
                 .text(QStringLiteral("card-sq card-rd")));
    });
    // Wraps the panel's own send so that the free function sectionCheck can store a copy of it in
    // each connection.
    auto sender = [this](const EditorCall &call) { send(call); };
    m_header = sectionCheck(this, check(QStringLiteral("Header")), QStringLiteral("card-header"), sender);
    m_header->setObjectName(QStringLiteral("cardHeaderCheck"));
    m_footer = sectionCheck(this, check(QStringLiteral("Footer")), QStringLiteral("card-footer"), sender);
    m_footer->setObjectName(QStringLiteral("cardFooterCheck"));
    m_border = check(QStringLiteral("Border"));
    m_border->setObjectName(QStringLiteral("cardBorderCheck"));
    connect(m_border, &QCheckBox::clicked, this, [this](bool on) {
        // Follows the same argument order as the corners: a label, the value for the new state,
        // then the fixed class this setting works with.
        send(EditorCall(QStringLiteral("setCardStyle"))
                 .text(QStringLiteral("Card Border"))
                 .text(cardBorderValue(on))
                 .text(QStringLiteral("border-0")));
    });
    for (QCheckBox *box : {m_header, m_footer, m_border})
        row(QString(), box);
}

void CardPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    // The page gives the corners as text, so cardCornerIndex first turns it into a segment tag.
    m_corners->selectSegmentWithTag(cardCornerIndex(selectionText(additional.value(QStringLiteral("corners")))));
    m_header->setChecked(selectionFlag(additional.value(QStringLiteral("header"))));
    m_footer->setChecked(selectionFlag(additional.value(QStringLiteral("footer"))));
    m_border->setChecked(selectionFlag(additional.value(QStringLiteral("border"))));
}

// --- alerts ---

AlertPanel::AlertPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("alertObjView"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("alertTypeSeg"));
    // The class is stored as item data and read back when an item is picked, so the call does not
    // depend on the title shown, which goes through inspectorText.
    for (int i = 0; i < kAlertClasses.size(); ++i)
        m_type->addItem(inspectorText(kAlertTitles.at(i)), kAlertClasses.at(i));
    row(QStringLiteral("Style"), m_type);
    connect(m_type, &QComboBox::activated, this,
            [this](int index) { send(EditorCall(QStringLiteral("SAMS")).text(m_type->itemData(index).toString())); });
}

void AlertPanel::fill(const QVariantMap &selection)
{
    const int tag = selectionInteger(additionalOf(selection).value(QStringLiteral("type")));
    // The tag is used directly as the item index, so 2 selects "Blue". With eight items, 8 or a
    // negative tag gives -1, which clears the choice instead of showing a wrong style.
    m_type->setCurrentIndex(tag >= 0 && tag < m_type->count() ? tag : -1);
}

// --- modals ---

ModalPanel::ModalPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("modalObjView"));
    auto sender = [this](const EditorCall &call) { send(call); };
    // All three parts share one sender and differ only in the class they send; the close button is
    // handled as a section like the header and footer.
    m_header = sectionCheck(this, check(QStringLiteral("Header")), QStringLiteral("modal-header"), sender);
    m_header->setObjectName(QStringLiteral("modalHeadCheck"));
    m_footer = sectionCheck(this, check(QStringLiteral("Footer")), QStringLiteral("modal-footer"), sender);
    m_footer->setObjectName(QStringLiteral("modalFooterCheck"));
    m_close = sectionCheck(this, check(QStringLiteral("Close Button")), QStringLiteral("btn-close"), sender);
    m_close->setObjectName(QStringLiteral("modalCloseButtonCheck"));
    m_animate = check(QStringLiteral("Animate"));
    m_animate->setObjectName(QStringLiteral("modalAnimateCheck"));
    connect(m_animate, &QCheckBox::clicked, this, [this](bool on) {
        // The check state is turned into 1 or 0 for modalAnimateValue, which supplies the text
        // that is sent.
        send(EditorCall(QStringLiteral("setModalAnimate")).text(modalAnimateValue(on ? 1 : 0)));
    });
    for (QCheckBox *box : {m_header, m_footer, m_close, m_animate})
        row(QString(), box);
    // Top has an empty class, so picking it sends setModalPosition with an empty text.
    m_position = segments({QStringLiteral("Top"), QStringLiteral("Centre")},
                          {QString(), QStringLiteral("modal-dialog-centered")});
    m_position->setObjectName(QStringLiteral("modalPosSeg"));
    row(QStringLiteral("Position"), m_position);
    connect(m_position, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("setModalPosition")).text(selectedClass(m_position))); });
    m_size = presetPopup(QStringLiteral("modalSizeBtn"));
    m_size->setObjectName(QStringLiteral("modalSizeBtn"));
    row(QStringLiteral("Size"), m_size);
    connect(m_size, &QComboBox::activated, this, [this](int index) {
        // The menu is looked up again at each click, under the same key that built the pop-up. The
        // combo index is used as an index into menu->items, so the two must stay in the same
        // order; a missing menu or an index outside the list sends nothing.
        const PresetMenu *menu = presetMenu(QStringLiteral("modalSizeBtn"));
        if (menu && index >= 0 && index < menu->items.size())
            send(EditorCall(QStringLiteral("setModalSize")).text(menu->items.at(index).itemClassName));
    });
}

void ModalPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    m_header->setChecked(selectionFlag(additional.value(QStringLiteral("header"))));
    m_footer->setChecked(selectionFlag(additional.value(QStringLiteral("footer"))));
    m_close->setChecked(selectionFlag(additional.value(QStringLiteral("close-btn"))));
    m_animate->setChecked(selectionFlag(additional.value(QStringLiteral("animate"))));
    // The stored position serves as the segment tag as it is, without the conversion the card
    // corners need.
    m_position->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("position"))));
    const PresetMenu *menu = presetMenu(QStringLiteral("modalSizeBtn"));
    // The stored size is a preset tag and not a row number, so presetIndexForTag finds its row.
    // Without a menu the box shows no choice.
    m_size->setCurrentIndex(menu ? presetIndexForTag(*menu, selectionInteger(additional.value(QStringLiteral("size"))))
                                 : -1);
}

// --- outside services ---

DisqusPanel::DisqusPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("diqusObjView"));
    // The field is created with the attribute it edits, and no signal is connected to it here. The
    // Pulse and October fields are made the same way.
    m_name = plainSidebarField(QStringLiteral("disqusIDField"), QStringLiteral("data-disqus-shortname"), this);
    row(QStringLiteral("Shortname"), m_name);
    row(QString(), noticeLabel("disqusNotice", "Disqus Notice", this));
}

void DisqusPanel::fill(const QVariantMap &selection)
{
    showFieldText(m_name, selectionText(additionalOf(selection).value(QStringLiteral("name"))));
}

CodeWidgetPanel::CodeWidgetPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("htmlWidgetObjView"));
    m_preview = check(QStringLiteral("Preview Content"));
    m_preview->setObjectName(QStringLiteral("codeWidgetPreviewCheck"));
    row(QString(), m_preview);
    row(QString(), noticeLabel("htmlNotice",
                               "If you plan to add JavaScript, PHP, or other code to this widget, make sure to "
                               "disable the \"Preview Content\" option using the control above. This will stop your "
                               "code from being treated as HTML, which could cause errors.",
                               this));
    auto *edit = new QPushButton(inspectorText(QStringLiteral("Edit Code")), this);
    edit->setObjectName(QStringLiteral("editCodeBtn"));
    row(QString(), edit);
    // The preview state goes to a hook in the environment and not out as an EditorCall. The hook
    // is fetched at click time, so one set after the panel was built is still found; while none is
    // set, the click changes only the box.
    connect(m_preview, &QCheckBox::clicked, this, [this] {
        const ElementsEnvironment &env = elementsEnvironment();
        if (env.setHTMLWidgetPreview)
            env.setHTMLWidgetPreview(m_preview->isChecked());
    });
    // Needs no panel state, so nothing is captured; the panel is passed just as the connection's
    // context. Without a hook the button does nothing.
    connect(edit, &QPushButton::clicked, this, [] {
        const ElementsEnvironment &env = elementsEnvironment();
        if (env.openCodeEditor)
            env.openCodeEditor();
    });
}

void CodeWidgetPanel::fill(const QVariantMap &selection)
{
    m_preview->setChecked(selectionFlag(additionalOf(selection).value(QStringLiteral("preview"))));
}

PulsePanel::PulsePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("pulseObjView"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("pulseTypeBtn"));
    // The position in kPulseTypes is the value exchanged with the page, so reordering that list
    // would change what stored blocks mean.
    for (int i = 0; i < kPulseTypes.size(); ++i)
        m_type->addItem(inspectorText(kPulseTypes.at(i)), i);
    row(QStringLiteral("Object"), m_type);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        // Sent as a change of the data-pulse-type attribute, with the number as text: choosing
        // "Gallery" sends "2".
        send(EditorCall(QStringLiteral("sidebarFieldDataChanged"))
                 .attribute(QStringLiteral("data-pulse-type"))
                 .text(QString::number(m_type->itemData(index).toInt())));
    });
    m_id = plainSidebarField(QStringLiteral("pulseIDField"), QStringLiteral("data-pulse-id"), this);
    row(QStringLiteral("Block ID"), m_id);
}

void PulsePanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    // findData reverses the numbering from the constructor, so 2 selects "Gallery". An unknown
    // type gives -1 and leaves the box without a choice.
    m_type->setCurrentIndex(m_type->findData(selectionInteger(additional.value(QStringLiteral("type")))));
    // The ID passes through checkForEmptyObjValues before it is shown, a step the Disqus and
    // October fields do without.
    showFieldText(m_id, checkForEmptyObjValues(selectionText(additional.value(QStringLiteral("id")))));
}

OctoberPanel::OctoberPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("octoberObjView"));
    // The field edits data-cms-block-name, while fill() reads the value from the selection's "id"
    // entry; the two names differ but belong to one field.
    m_id = plainSidebarField(QStringLiteral("octoberIDField"), QStringLiteral("data-cms-block-name"), this);
    row(QStringLiteral("Block ID"), m_id);
}

void OctoberPanel::fill(const QVariantMap &selection)
{
    showFieldText(m_id, selectionText(additionalOf(selection).value(QStringLiteral("id"))));
}

MenuManagerNoticePanel::MenuManagerNoticePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("menuManagerObjView"));
    // This text is the whole content of the tab. It is set once here, because fill() is empty and
    // no selection changes it.
    row(QString(), noticeLabel("menuManagerItemNotice", "This item can\u2019t be edited because it\u2019s managed by the Menu Manager.", this));
}

} // namespace zunds
