/*
 * Shows and edits the settings of form elements: the form itself, its spam protection, and its
 * inputs, text areas, radios, checkboxes and option selects. Constructors build the controls once
 * and connect them to signals that user actions raise; fill() then runs for a selection and sets
 * values and visibility without sending anything back. A change by the user leaves through send()
 * as an EditorCall. Settings that belong together sit in group widgets, so a whole set can appear
 * or vanish with one call. Mail servers, interactions and the option editor are reached through
 * the hooks of formsEnvironment(), which may be unset and are tested before use.
 */
#include "inspector/panels/ui/formspanels.h"

#include "canvas/notificationbus.h"
#include "inspector/ui/sidebarpagemenu.h"

#include "controls/appicons.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/linkbuttons.h"
#include "inspector/editorcall.h"
#include "inspector/panels/formsvalues.h"
#include "inspector/panels/textinteractions.h"
#include "inspector/panels/ui/elementspanel.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "model/text/valuechecks.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zunds {

namespace {

// A missing key yields an invalid value, which passes through selectionText() and then
// checkForEmptyObjValues() like any other, so callers need no test of their own.
QString formFieldText(const QVariantMap &map, const char *key)
{
    return checkForEmptyObjValues(selectionText(map.value(QLatin1String(key))));
}

// The panels listen to clicked, which setChecked() does not raise. The blocker also silences
// toggled, so a later listener to that signal would not hear a fill either.
void showFormCheck(QCheckBox *box, bool on)
{
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

// An index outside the pop-up is ignored and the current choice stays. That covers the -1 that
// findData() and findText() return when nothing matches.
void showFormPopupIndex(QComboBox *box, int index)
{
    if (index < 0 || index >= box->count())
        return;
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

} // namespace

// The spam controls are registered under a sidebar section, the other panels under the string key
// of their tab.
void registerFormsPanels(PanelRegistry &r)
{
    r.addTabPanel(QStringLiteral("11"), [](QWidget *p) { return new FormPanel(p); });
    r.addSectionPanel(SidebarSection::FormSpam, [](QWidget *p) { return new FormSpamPanel(p); });
    r.addTabPanel(QStringLiteral("16"), [](QWidget *p) { return new FieldPanel(p); });
    r.addTabPanel(QStringLiteral("17"), [](QWidget *p) { return new TextAreaPanel(p); });
    r.addTabPanel(QStringLiteral("18"), [](QWidget *p) { return new RadioPanel(p); });
    r.addTabPanel(QStringLiteral("19"), [](QWidget *p) { return new CheckboxPanel(p); });
    r.addTabPanel(QStringLiteral("26"), [](QWidget *p) { return new OptionSelectPanel(p); });
}

// --- shared ---

QWidget *FormsPanelBase::group(const QString &objectName)
{
    // The set is a widget with a form of its own, placed as one full-width row in the panel's
    // form. Hiding the widget therefore hides its labels along with its fields.
    auto *box = new QWidget(this);
    box->setObjectName(objectName);
    auto *layout = new QFormLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Here the gap is real form spacing, because spaceLabels() looks only at the rows of m_form
    // and never reaches the labels inside a group.
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(6);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->addRow(box);
    return box;
}

// Expects a widget made by group(). Another kind of widget gives null, and the callers use the
// result without a test.
QFormLayout *FormsPanelBase::groupLayout(QWidget *group)
{
    return qobject_cast<QFormLayout *>(group->layout());
}

// The counterpart of row() for a group: an empty label makes the widget take the full width.
void FormsPanelBase::groupRow(QWidget *group, const QString &label, QWidget *widget)
{
    // Controls from the builders start out as children of the panel; this moves them into the
    // group so they show and hide with it.
    widget->setParent(group);
    if (label.isEmpty())
        groupLayout(group)->addRow(widget);
    else
        groupLayout(group)->addRow(inspectorText(label), widget);
}

// Ties a text field to the attribute it edits. The panels connect no signals of their own to these
// fields and only fill them.
QLineEdit *FormsPanelBase::attributeField(const QString &objectName, const QString &attribute)
{
    return plainSidebarField(objectName, attribute, this);
}

// An item without an entry in `data` carries its position instead. Two titles and no data, as for
// the form type, give the values 0 and 1. Titles may be translated for display, so handlers
// normally read the item data.
QComboBox *FormsPanelBase::choicePopup(const QString &objectName, const QStringList &titles, const QVariantList &data)
{
    auto *popup = new QComboBox(this);
    popup->setObjectName(objectName);
    for (int i = 0; i < titles.size(); ++i)
        popup->addItem(inspectorText(titles.at(i)), i < data.size() ? data.at(i) : QVariant(i));
    return popup;
}

// --- forms ---

FormPanel::FormPanel(QWidget *parent) : FormsPanelBase(parent)
{
    // The panel holds two alternative groups, self-hosted and custom. Both are built here and
    // fill() decides which one shows.
    setObjectName(QStringLiteral("formObjView"));
    // Without data the values are positions, so choosing "Custom" sends setFormType with 1.
    m_type = choicePopup(QStringLiteral("formTypeBtn"), {QStringLiteral("Self Hosted"), QStringLiteral("Custom")});
    row(QStringLiteral("Form Type"), m_type);
    connect(m_type, &QComboBox::activated, this,
            [this](int index) { send(EditorCall(QStringLiteral("setFormType")).integer(m_type->itemData(index).toInt())); });

    // Self-hosted: mail settings, delivery and success.
    m_hosted = group(QStringLiteral("formHostedFormOpts"));
    m_sendTo = attributeField(QStringLiteral("sendToField"), QStringLiteral("data-send-to"));
    groupRow(m_hosted, QStringLiteral("Send To"), m_sendTo);
    m_from = attributeField(QStringLiteral("fromField"), QStringLiteral("data-from"));
    groupRow(m_hosted, QStringLiteral("From"), m_from);
    m_subject = attributeField(QStringLiteral("fromSubject"), QStringLiteral("data-subject"));
    groupRow(m_hosted, QStringLiteral("Subject"), m_subject);
    m_greeting = attributeField(QStringLiteral("fromGreeting"), QStringLiteral("data-greeting-msg"));
    groupRow(m_hosted, QStringLiteral("Greeting"), m_greeting);
    m_failMsg = attributeField(QStringLiteral("failMsgField"), QStringLiteral("data-fail-msg"));
    groupRow(m_hosted, QStringLiteral("Fail"), m_failMsg);

    // The delivery pop-up and its edit button share one row, so they need a holder widget with its
    // own layout.
    auto *delivery = new QWidget(m_hosted);
    auto *deliveryLayout = new QHBoxLayout(delivery);
    deliveryLayout->setContentsMargins(0, 0, 0, 0);
    m_postType = new QComboBox(delivery);
    m_postType->setObjectName(QStringLiteral("formPostTypeBtn"));
    m_editServer = new QToolButton(delivery);
    m_editServer->setObjectName(QStringLiteral("editFormServerBtn"));
    setAppIcon(m_editServer, QStringLiteral("pencil"), inspectorText(QStringLiteral("Edit Mail Server")));
    m_editServer->setToolTip(inspectorText(QStringLiteral("Edit Mail Server")));
    // The button has a meaning only for delivery choices that can be edited; choosePostType() and
    // fill() show it when the choice says so.
    m_editServer->hide();
    deliveryLayout->addWidget(m_postType, 1);
    deliveryLayout->addWidget(m_editServer);
    groupRow(m_hosted, QStringLiteral("Delivery"), delivery);
    m_serverNotice = new QLabel(m_hosted);
    m_serverNotice->setObjectName(QStringLiteral("formServerNotice"));
    m_serverNotice->setWordWrap(true);
    m_serverNotice->hide();
    groupRow(m_hosted, QString(), m_serverNotice);
    connect(m_postType, &QComboBox::activated, this, &FormPanel::choosePostType);
    connect(m_editServer, &QToolButton::clicked, this, &FormPanel::editSMTPServer);

    // The values 0 to 4 are the positions of these titles and are sent as they are, so reordering
    // the titles would change what the calls mean.
    m_success = choicePopup(QStringLiteral("formSuccessBtn"),
                            {QStringLiteral("Message"), QStringLiteral("Show Item"), QStringLiteral("Page"),
                             QStringLiteral("URL"), QStringLiteral("Interaction")});
    groupRow(m_hosted, QStringLiteral("On Success"), m_success);
    connect(m_success, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setFormSuccessType")).integer(m_success->itemData(index).toInt()));
    });
    // Wraps a control and its label in a view of its own and appends it to m_successViews. fill()
    // picks a view by its index there, so the order of the calls below has to agree with the
    // numbering of state.successView.
    auto successView = [this](const char *name, const QString &label, QWidget *control) {
        auto *view = new QWidget(m_hosted);
        view->setObjectName(QLatin1String(name));
        auto *layout = new QFormLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        control->setParent(view);
        layout->addRow(inspectorText(label), control);
        // Added without a label, since the label is already inside the view. Hiding the view then
        // leaves no stray title behind.
        groupLayout(m_hosted)->addRow(view);
        view->hide();
        m_successViews.append(view);
    };
    m_successMsg = attributeField(QStringLiteral("successMsgField"), QStringLiteral("data-success-msg"));
    successView("formSuccessMsgControls", QStringLiteral("Message"), m_successMsg);
    m_successItem = attributeField(QStringLiteral("successItemIDField"), QStringLiteral("data-success-item"));
    successView("formSuccessItemControls", QStringLiteral("Item ID"), m_successItem);
    m_successPage = new QComboBox(this);
    m_successPage->setObjectName(QStringLiteral("formSuccessPageSelectBtn"));
    successView("formSuccessPageControls", QStringLiteral("Page"), m_successPage);
    connect(m_successPage, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("SFSPID")).text(m_successPage->itemData(index).toString()));
    });
    // Pages added, renamed or removed: the list again, the same place kept.
    NotificationBus::instance().addObserver(
        QStringLiteral("populateInteractionPageMenu"), this,
        [this](const QVariant &) { populatePageMenu(m_successPage, true); });
    m_successURL = attributeField(QStringLiteral("formSuccessURLField"), QStringLiteral("data-success-url"));
    successView("formSuccessURLControls", QStringLiteral("URL"), m_successURL);
    // Starts empty; fill() loads the interactions when a form that uses one is shown.
    m_successInteraction = new QComboBox(this);
    m_successInteraction->setObjectName(QStringLiteral("formSuccessInteractionBtn"));
    successView("formSuccessInteractionControls", QStringLiteral("Interaction"), m_successInteraction);
    connect(m_successInteraction, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setFormSuccessInteraction")).text(m_successInteraction->itemData(index).toString()));
    });

    // Custom: the action and the method.
    m_custom = group(QStringLiteral("formCustomFormOpts"));
    m_action = attributeField(QStringLiteral("formActionField"), QStringLiteral("action"));
    m_action->setPlaceholderText(QStringLiteral("https://"));
    groupRow(m_custom, QStringLiteral("Action"), m_action);
    m_method = choicePopup(QStringLiteral("formMethodBtn"), {QStringLiteral("POST"), QStringLiteral("GET")});
    groupRow(m_custom, QStringLiteral("Method"), m_method);
    connect(m_method, &QComboBox::activated, this,
            [this](int index) { send(EditorCall(QStringLiteral("setFormMethod")).text(m_method->itemText(index))); });
    // Matches the first entry of the type pop-up, so the panel is consistent before its first
    // fill.
    m_custom->hide();

    // Called last, once the pop-up exists. Nothing is remembered from it at this point, so the
    // lookup runs with an empty identifier.
    populateFormTypeDropdown();
}

// Rebuilds the delivery menu from the current mail servers and puts the earlier choice back. The
// choice is remembered by identifier and not by row, because an added server can shift the rows:
// what stood in row 3 may now stand in row 4.
void FormPanel::populateFormTypeDropdown()
{
    // Must be read before clear(), which drops the item data.
    const QString remembered = m_postType->currentData().toString();
    // Clearing and adding items changes the current index several times; the blocker keeps those
    // steps from reaching any listener.
    const QSignalBlocker blocker(m_postType);
    m_postType->clear();
    const FormsEnvironment &env = formsEnvironment();
    // An unset hook counts as having no servers, and the menu is built from an empty list.
    const QList<PostTypeItem> items = postTypeItems(env.mailServers ? env.mailServers() : QVariantList());
    for (const PostTypeItem &item : items) {
        // A separator takes up a row in the pop-up just as it takes up a place in `items`.
        // Positions in the two therefore agree, and fill() relies on that when it uses an index
        // into the list as a row.
        if (item.separator)
            m_postType->insertSeparator(m_postType->count());
        else {
            // The identifier is the item's data; choosePostType() reads it back to find out what
            // was picked.
            m_postType->addItem(appIcon(item.picture), item.title, item.identifier);
            m_postType->setItemData(m_postType->count() - 1, item.pictureDescription, Qt::AccessibleDescriptionRole);
        }
    }
    m_postType->setCurrentIndex(postTypeIndex(items, remembered));
}

// Two kinds of entry share this menu. One opens the mail server manager to add a server and sends
// `reclick`; the others are real delivery choices and send `call`. Each of the two is dereferenced
// only on its own path.
void FormPanel::choosePostType(int index)
{
    const QString identifier = m_postType->itemData(index).toString();
    const PostTypeChoice choice = postTypeChoice(identifier);
    const FormsEnvironment &env = formsEnvironment();
    if (choice.addServer) {
        // Counts as unavailable both when the hook is unset and when it is set but returns false.
        // The notice below is shown or cleared to match.
        const bool available = env.openMailServerManager && env.openMailServerManager();
        m_serverNotice->setText(available ? QString()
                                          : inspectorText(QStringLiteral("The mail server manager is not available.")));
        m_serverNotice->setVisible(!available);
        // The hook is copied, so the delayed call does not depend on the environment staying
        // unchanged for the half second. With `this` as context the timer does not fire once the
        // panel is gone.
        if (available && env.addMailServer) {
            auto add = env.addMailServer;
            QTimer::singleShot(500, this, [add] { add(); });
        }
        // The element reports its stored post type again.
        send(*choice.reclick);
        return;
    }
    // Clears a notice left by an earlier attempt to open the manager.
    m_serverNotice->hide();
    send(*choice.call);
    m_editServer->setVisible(choice.editShown);
    // Parks the value on the button, from where editSMTPServer() takes it on a click. It has to be
    // renewed with each choice, or the button would edit the server chosen before.
    m_editServer->setProperty("customValue", choice.editValue);
}

// Opens the manager first and asks for the server to be edited a moment later. If the manager does
// not open, the notice appears and no edit is requested.
void FormPanel::editSMTPServer()
{
    const FormsEnvironment &env = formsEnvironment();
    const bool available = env.openMailServerManager && env.openMailServerManager();
    m_serverNotice->setText(available ? QString()
                                      : inspectorText(QStringLiteral("The mail server manager is not available.")));
    m_serverNotice->setVisible(!available);
    // A manager that opens without an edit hook is still useful on its own, so no notice is shown
    // in that case.
    if (!available || !env.editMailServer)
        return;
    // Read now and not when the timer fires. A selection that changes within the 200 ms can put
    // another value on the button, but the server that was clicked is still the one edited.
    const QString id = m_editServer->property("customValue").toString();
    auto edit = env.editMailServer;
    QTimer::singleShot(200, this, [edit, id] { edit(id); });
}

// Puts the panel into its self-hosted state first and switches to the custom group only if the
// state asks for it, so nothing of the previously selected form's layout remains.
void FormPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    const FormPanelState state = formPanelState(additional);
    const FormsEnvironment &env = formsEnvironment();

    // Goes back to "Self Hosted"; the custom branch below sets row 1 instead.
    showFormPopupIndex(m_type, 0);
    m_hosted->show();
    m_custom->hide();
    showFieldText(m_sendTo, state.sendTo);
    showFieldText(m_from, state.from);
    showFieldText(m_subject, state.subject);
    showFieldText(m_greeting, state.greeting);
    showFieldText(m_failMsg, state.failMsg);

    // The menu is rebuilt so a server added or renamed meanwhile shows.
    populateFormTypeDropdown();
    // Read from the same hook as the menu just rebuilt, so that positions in this list are rows of
    // that menu.
    const QList<PostTypeItem> items = postTypeItems(env.mailServers ? env.mailServers() : QVariantList());
    // The post type stored in the element decides here and replaces the choice that the rebuild
    // carried over from the last selection.
    const PostTypeShown post = postTypeShown(items, selectionText(additional.value(QStringLiteral("postType"))));
    showFormPopupIndex(m_postType, post.index);
    m_editServer->setVisible(post.editShown);
    // The same property that choosePostType() sets, so the edit button works directly after a
    // selection without a new choice in the menu.
    m_editServer->setProperty("customValue", post.editValue);
    m_serverNotice->hide();

    // Everything is hidden first and a single view is shown at the end, so at most one of them is
    // visible.
    for (QWidget *view : m_successViews)
        view->hide();

    // Custom forms have no success settings here, so this branch ends the fill. The success views
    // stay hidden inside the hidden group.
    if (state.custom) {
        showFieldText(m_action, state.action);
        showFormPopupIndex(m_type, 1);
        // MatchFixedString ignores case, so a stored "post" finds "POST". A method that is not in
        // the list leaves the pop-up as it was.
        showFormPopupIndex(m_method, m_method->findText(state.method, Qt::MatchFixedString));
        m_hosted->hide();
        m_custom->show();
        return;
    }

    // Loads the values of the one success view that is about to show. The fields of the other
    // views keep old text, which stays out of sight.
    switch (state.successView) {
    case SuccessMessage:
        showFieldText(m_successMsg, state.successMsg);
        break;
    case SuccessItem:
        showFieldText(m_successItem, state.successItemID);
        break;
    case SuccessPage: {
        // The list is refilled before the stored page is looked up, so a page added since the last
        // fill can be found.
        populatePageMenu(m_successPage, true);
        const QSignalBlocker blocker(m_successPage);
        const int index = m_successPage->findData(state.successPage);
        // A page that no longer exists falls back to the first entry, and an empty list to -1,
        // which is no choice at all.
        m_successPage->setCurrentIndex(index >= 0 ? index : (m_successPage->count() ? 0 : -1));
        break;
    }
    case SuccessURL:
        showFieldText(m_successURL, state.successURL);
        break;
    case SuccessInteraction: {
        // Covers the clearing and refilling as well as the final choice, and lasts to the end of
        // this case.
        const QSignalBlocker blocker(m_successInteraction);
        m_successInteraction->clear();
        const QList<InteractionMenuItem> items =
            formSuccessInteractionMenu(env.customInteractions ? env.customInteractions() : QVariantList());
        // "None" is the program's own word; the interactions are named by the user.
        for (int i = 0; i < items.size(); ++i)
            m_successInteraction->addItem(i == 0 ? inspectorText(items.at(i).title) : items.at(i).title,
                                          items.at(i).value);
        const int index = m_successInteraction->findData(state.successInteractionID);
        // An interaction that has been removed, or was never set, shows as the first entry,
        // "None".
        m_successInteraction->setCurrentIndex(index >= 0 ? index : 0);
        break;
    }
    default:
        break;
    }
    // The range test lets a state without a view pass: -1 or a number past the last view leaves
    // them all hidden.
    if (state.successView >= 0 && state.successView < m_successViews.size())
        m_successViews.at(state.successView)->show();
    // The row in the pop-up comes from successKind and not from successView; the state keeps the
    // two apart.
    showFormPopupIndex(m_success, state.successKind);
    m_hosted->setMinimumHeight(0);
}

// --- spam protection ---

FormSpamPanel::FormSpamPanel(QWidget *parent) : FormsPanelBase(parent)
{
    // Three checks of the same build, described by a table and made in one loop. Adding a fourth
    // also means extending fill() and checkBoxChanged(), which name each box.
    setObjectName(QStringLiteral("formSpamControlsView"));
    struct Row
    {
        // The address of the member pointer, so the loop can store the new check box straight into
        // m_honeypot, m_token or m_timer.
        QCheckBox **box;
        const char *check, *help, *title, *desc;
    };
    const Row rows[] = {
        {&m_honeypot, "honeypotCheck", "honeyHelpBtn", "Honeypot",
         "Spam bots often fill in every field, when they fill the hidden honeypot field, the message is blocked as spam."},
        {&m_token, "tokenCheck", "tokenHelpBtn", "Security Token",
         "A hidden security token is generated and used for validation. When a form is submitted without it, the "
         "message is blocked as spam."},
        {&m_timer, "timerCheck", "timerHelpBtn", "Input Timer",
         "Form input is timed, if the form is filled and submitted almost instantly, the message is blocked as spam."},
    };
    for (const Row &r : rows) {
        auto *line = new QWidget(this);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        // The titles are used as they stand.
        *r.box = new QCheckBox(QString::fromLatin1(r.title), line);
        (*r.box)->setObjectName(QLatin1String(r.check));
        auto *help = new helpPopoverBtn(QStringLiteral("?"), line);
        help->setObjectName(QLatin1String(r.help));
        help->setFixedWidth(24);
        // Title and description travel on the button itself, and openInfoPopover() takes its text
        // from there. That is how one popover serves all three buttons.
        help->mainTitle = QString::fromLatin1(r.title);
        help->desc = inspectorText(QString::fromLatin1(r.desc));
        layout->addWidget(*r.box, 1);
        layout->addWidget(help);
        row(QString(), line);
        // The three boxes share one handler. It ignores which box was clicked and reads the state
        // of them all.
        connect(*r.box, &QCheckBox::clicked, this, &FormSpamPanel::checkBoxChanged);
        connect(help, &QPushButton::clicked, this, [this, help] { openInfoPopover(help); });
    }
}

// An element without security settings gives an empty map, and the three flags are then read from
// invalid values.
void FormSpamPanel::fill(const QVariantMap &selection)
{
    const QVariantMap security = additionalOf(selection).value(QStringLiteral("security")).toMap();
    showFormCheck(m_honeypot, selectionFlag(security.value(QStringLiteral("honeypot"))));
    showFormCheck(m_token, selectionFlag(security.value(QStringLiteral("token"))));
    showFormCheck(m_timer, selectionFlag(security.value(QStringLiteral("timer"))));
    // The section is marked as holding values as soon as one of the checks is on.
    // checkBoxChanged() repeats this test, so the mark also follows a click without waiting for a
    // new fill.
    markSectionValues(this, m_honeypot->isChecked() || m_token->isChecked() || m_timer->isChecked());
}

// Sends the three states together, not just the changed one. Turning the timer on while the
// honeypot is on and the token off sends true, false, true, so the boxes must already show the
// element's real state, which fill() sees to.
void FormSpamPanel::checkBoxChanged()
{
    send(formSecurityCall(m_honeypot->isChecked(), m_token->isChecked(), m_timer->isChecked()));
    markSectionValues(this, m_honeypot->isChecked() || m_token->isChecked() || m_timer->isChecked());
}

void FormSpamPanel::openInfoPopover(helpPopoverBtn *button)
{
    // The popover is made on first use and kept afterwards. Its two labels are created along with
    // it, so they are valid whenever m_infoPopover is set. The panel is its parent and deletes it.
    if (!m_infoPopover) {
        auto *popover = new QFrame(this, Qt::Popup);
        popover->setObjectName(QStringLiteral("formSpamInfoPopover"));
        popover->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(popover);
        m_popoverTitle = new QLabel(popover);
        m_popoverTitle->setStyleSheet(QStringLiteral("font-weight: bold"));
        m_popoverDesc = new QLabel(popover);
        m_popoverDesc->setWordWrap(true);
        m_popoverDesc->setFixedWidth(220);
        layout->addWidget(m_popoverTitle);
        layout->addWidget(m_popoverDesc);
        m_infoPopover = popover;
    }
    // A click while the popover is open closes it, whichever of the help buttons was pressed.
    if (m_infoPopover->isVisible()) {
        m_infoPopover->hide();
        return;
    }
    m_popoverTitle->setText(button->mainTitle);
    m_popoverDesc->setText(button->desc);
    // The new text must be in place before this, as the size follows from it; the description has
    // a fixed width of 220 and grows downwards.
    m_infoPopover->adjustSize();
    // A popup is a window of its own and is placed in screen coordinates. The point (0, height) is
    // the lower left corner of the button, so the popover opens right beneath it.
    m_infoPopover->move(button->mapToGlobal(QPoint(0, button->height())));
    m_infoPopover->show();
}

// --- fields ---

FieldPanel::FieldPanel(QWidget *parent) : FormsPanelBase(parent)
{
    // One panel covers the different input types. Their parts are split into groups so that fill()
    // can show the ones that suit the type.
    setObjectName(QStringLiteral("inputObjView"));
    QStringList titles;
    QVariantList types;
    // Titles and types are collected side by side: the same position in both lists describes one
    // menu item. The title is displayed and the type is what gets sent.
    for (const FormMenuItem &item : inputTypeItems()) {
        titles << item.title;
        types << item.type;
    }
    m_type = choicePopup(QStringLiteral("inputTypeBtn"), titles, types);
    row(QStringLiteral("Type"), m_type);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setInputFieldType")).text(m_type->itemData(index).toString()));
    });

    // Placeholder and maximum length have a group each, because their visibility is decided
    // separately.
    m_placeholderGroup = group(QStringLiteral("placeholderControls"));
    m_placeholder = attributeField(QStringLiteral("inputPlaceHolderField"), QStringLiteral("placeholder"));
    groupRow(m_placeholderGroup, QStringLiteral("Placeholder"), m_placeholder);
    m_maxCharGroup = group(QStringLiteral("maxCharControls"));
    m_maxChar = attributeField(QStringLiteral("inputMaxCharField"), QStringLiteral("maxlength"));
    groupRow(m_maxCharGroup, QStringLiteral("Max Char"), m_maxChar);

    m_fileGroup = group(QStringLiteral("fileUploadControls"));
    // The lists are used a second time. Without clearing them the file menu would begin with the
    // input types.
    titles.clear();
    types.clear();
    for (const FormMenuItem &item : fileTypeItems()) {
        titles << item.title;
        types << item.type;
    }
    m_fileType = choicePopup(QStringLiteral("inputFileTypeBtn"), titles, types);
    groupRow(m_fileGroup, QStringLiteral("Files"), m_fileType);
    connect(m_fileType, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setFileUploadSupportedFileTypes")).text(m_fileType->itemData(index).toString()));
    });
    m_fileSize = attributeField(QStringLiteral("inputAttachmentSizeField"), QStringLiteral("data-max-file-size"));
    groupRow(m_fileGroup, QStringLiteral("Max Size (MB)"), m_fileSize);
    // check() makes the box a child of the panel, and groupRow() then moves it into the file
    // group.
    m_multiple = check(QStringLiteral("Multiple Files"));
    m_multiple->setObjectName(QStringLiteral("inputMultiFileCheck"));
    groupRow(m_fileGroup, QString(), m_multiple);
    m_multiFileSize =
        attributeField(QStringLiteral("inputMultiAttachmentSizeField"), QStringLiteral("data-max-multi-file-size"));
    groupRow(m_fileGroup, QStringLiteral("Max Total (MB)"), m_multiFileSize);
    connect(m_multiple, &QCheckBox::clicked, this, [this](bool on) {
        // The total size matters only with several files, so the field follows the box at once.
        // fill() applies the same rule from the stored state.
        m_multiFileSize->setEnabled(on);
        send(EditorCall(QStringLiteral("setFileUploadAllowMultiSelect")).integer(on ? 1 : 0));
    });
    m_fileGroup->hide();

    m_requiredGroup = group(QStringLiteral("inputRequiredControls"));
    m_required = check(QStringLiteral("Required"));
    m_required->setObjectName(QStringLiteral("inputRequiredCheck"));
    groupRow(m_requiredGroup, QString(), m_required);
    connect(m_required, &QCheckBox::clicked, this,
            [this](bool on) { send(EditorCall(QStringLiteral("setInputFieldRequired")).integer(on ? 1 : 0)); });
    m_validate = attributeField(QStringLiteral("inputValidationMessageField"), QStringLiteral("data-validate-msg"));
    // The same widget under a second name: a row of a QFormLayout can be addressed by its field,
    // and fill() uses this name when it shows or hides the row. m_emailRow below works the same
    // way.
    m_validateRow = m_validate;
    groupRow(m_requiredGroup, QStringLiteral("Required Message"), m_validate);
    m_emailValidate =
        attributeField(QStringLiteral("inputEmailValidationMessageField"), QStringLiteral("data-validate-error-msg"));
    m_emailRow = m_emailValidate;
    groupRow(m_requiredGroup, QStringLiteral("Email Message"), m_emailValidate);
}

// What is shown and enabled is worked out by fieldPanelState(); this method only carries it over
// to the widgets.
void FieldPanel::fill(const QVariantMap &selection)
{
    const FieldPanelState state = fieldPanelState(additionalOf(selection));
    // The row is an index into the same list of input types the constructor built the menu from.
    showFormPopupIndex(m_type, state.typeIndex);
    showFieldText(m_placeholder, state.placeholder);
    showFieldText(m_maxChar, state.maxChar);
    // Placeholder, length and the required box are switched on and off together by one flag. They
    // can therefore be visible and still not editable.
    m_placeholder->setEnabled(state.inputsEnabled);
    m_maxChar->setEnabled(state.inputsEnabled);
    m_required->setEnabled(state.inputsEnabled);
    m_placeholderGroup->setVisible(state.placeholderShown);
    m_maxCharGroup->setVisible(state.maxCharShown);
    m_fileGroup->setVisible(state.fileShown);
    // For other input types the file controls keep their old values. They are filled again the
    // next time a file input is selected.
    if (state.file) {
        showFormPopupIndex(m_fileType, state.filesIndex);
        showFormCheck(m_multiple, state.multiple);
        showFieldText(m_fileSize, state.fileSize);
        showFieldText(m_multiFileSize, state.multiFileSize);
        m_multiFileSize->setEnabled(state.multiple);
    }
    showFormCheck(m_required, state.required);
    showFieldText(m_validate, state.validateMSG);
    showFieldText(m_emailValidate, state.validateErrorMSG);
    // The message row also shows for an e-mail input that is not required. With required off and
    // email on, the condition still holds.
    groupLayout(m_requiredGroup)->setRowVisible(m_validateRow, state.required || state.email);
    // showRow() handles rows of m_form only, so a row inside a group is hidden through the group's
    // own layout, which takes the label along with the field.
    groupLayout(m_requiredGroup)->setRowVisible(m_emailRow, state.emailMessageShown);
    // The top margin is part of the computed state, so the distance to the groups above can vary
    // with the input.
    groupLayout(m_requiredGroup)->setContentsMargins(0, state.requiredY, 0, 0);
}

// --- text areas ---

TextAreaPanel::TextAreaPanel(QWidget *parent) : FormsPanelBase(parent)
{
    // The first rows stand directly in the panel's form. The message alone sits in a group, since
    // it is the part that comes and goes.
    setObjectName(QStringLiteral("textAreaObjView"));
    m_rows = attributeField(QStringLiteral("textAreaRowsField"), QStringLiteral("rows"));
    row(QStringLiteral("Rows"), m_rows);
    m_placeholder = attributeField(QStringLiteral("textAreaPlaceHolderField"), QStringLiteral("placeholder"));
    row(QStringLiteral("Placeholder"), m_placeholder);
    m_maxChar = attributeField(QStringLiteral("textAreaMaxCharField"), QStringLiteral("maxlength"));
    row(QStringLiteral("Max Char"), m_maxChar);
    m_required = check(QStringLiteral("Required"));
    m_required->setObjectName(QStringLiteral("textAreaRequiredCheck"));
    row(QString(), m_required);
    // Only sends the change. The message field appears or disappears when fill() next runs with
    // the new state.
    connect(m_required, &QCheckBox::clicked, this,
            [this](bool on) { send(EditorCall(QStringLiteral("setInputFieldRequired")).integer(on ? 1 : 0)); });
    m_requiredGroup = group(QStringLiteral("textAreaRequiredControls"));
    m_validate = attributeField(QStringLiteral("textAreaValidationMessageField"), QStringLiteral("data-validate-msg"));
    groupRow(m_requiredGroup, QStringLiteral("Required Message"), m_validate);
    m_requiredGroup->hide();
}

void TextAreaPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    showFieldText(m_rows, formFieldText(additional, "rows"));
    showFieldText(m_placeholder, formFieldText(additional, "placeholder"));
    showFieldText(m_maxChar, formFieldText(additional, "maxChar"));
    const bool required = selectionFlag(additional.value(QStringLiteral("required")));
    showFormCheck(m_required, required);
    m_requiredGroup->setVisible(required);
    // When the text area is not required the message field is hidden, so its old text can stay.
    if (required)
        showFieldText(m_validate, formFieldText(additional, "validateMSG"));
}

// --- radios ---

RadioPanel::RadioPanel(QWidget *parent) : FormsPanelBase(parent)
{
    setObjectName(QStringLiteral("radioObjView"));
    m_label = attributeField(QStringLiteral("radioLabelField"), QStringLiteral("zunds-choice-label"));
    row(QStringLiteral("Label"), m_label);
    // In HTML, radios that share a name exclude one another, so this field decides which radios
    // belong together.
    m_group = attributeField(QStringLiteral("radioGroupField"), QStringLiteral("name"));
    row(QStringLiteral("Group"), m_group);
    m_value = attributeField(QStringLiteral("radioValueField"), QStringLiteral("value"));
    row(QStringLiteral("Value"), m_value);
    m_layout = segments(choiceLayoutTitles());
    m_layout->setObjectName(QStringLiteral("radioLayoutSeg"));
    row(QStringLiteral("Layout"), m_layout);
    // The tag equals the segment's position and is sent as text: the second layout goes out as
    // "1".
    connect(m_layout, &appSegmentedControl::activated, this, [this] {
        send(EditorCall(QStringLiteral("SRCL")).text(QString::number(m_layout->selectedTag())));
    });
}

void RadioPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    showFieldText(m_label, formFieldText(additional, "label"));
    showFieldText(m_group, formFieldText(additional, "group"));
    showFieldText(m_value, formFieldText(additional, "value"));
    // The stored layout number is used as the tag, which works because segments() tags them from 0
    // in the order of the titles.
    m_layout->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("layout"))));
}

// --- checkboxes ---

CheckboxPanel::CheckboxPanel(QWidget *parent) : FormsPanelBase(parent)
{
    setObjectName(QStringLiteral("checkboxObjView"));
    m_label = attributeField(QStringLiteral("checkBoxLabelField"), QStringLiteral("zunds-choice-label"));
    row(QStringLiteral("Label"), m_label);
    m_layout = segments(choiceLayoutTitles());
    m_layout->setObjectName(QStringLiteral("checkBoxLayoutSeg"));
    row(QStringLiteral("Layout"), m_layout);
    // Uses the same call and the same numbering as the radio panel, so the titles of both come
    // from choiceLayoutTitles().
    connect(m_layout, &appSegmentedControl::activated, this, [this] {
        send(EditorCall(QStringLiteral("SRCL")).text(QString::number(m_layout->selectedTag())));
    });
    // Given without data, so a style's value is its position in the list. That number is sent on a
    // choice and looked up again in fill().
    m_style = choicePopup(QStringLiteral("checkBoxStylePop"), checkboxStyleTitles());
    // Finds the pictures by the pop-up's object name and its rows, so it has to follow
    // choicePopup(), which sets both.
    showPresetPictures(m_style);
    row(QStringLiteral("Style"), m_style);
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setCheckboxStyle")).integer(m_style->itemData(index).toInt()));
    });
    m_active = check(QStringLiteral("Checked"));
    m_active->setObjectName(QStringLiteral("checkBoxActiveCheck"));
    row(QString(), m_active);
    connect(m_active, &QCheckBox::clicked, this,
            [this](bool on) { send(EditorCall(QStringLiteral("setCheckboxState")).integer(on ? 1 : 0)); });
    m_required = check(QStringLiteral("Required"));
    m_required->setObjectName(QStringLiteral("checkBoxRequiredCheck"));
    row(QString(), m_required);
    // Checkboxes have a call of their own for this, unlike inputs, text areas and option selects,
    // which share setInputFieldRequired.
    connect(m_required, &QCheckBox::clicked, this,
            [this](bool on) { send(EditorCall(QStringLiteral("setCheckboxRequired")).integer(on ? 1 : 0)); });
    m_requiredGroup = group(QStringLiteral("checkBoxRequiredControls"));
    m_validate = attributeField(QStringLiteral("checkBoxValidateMessageField"), QStringLiteral("data-validate-msg"));
    groupRow(m_requiredGroup, QStringLiteral("Required Message"), m_validate);
    m_requiredGroup->hide();
}

void CheckboxPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    showFieldText(m_label, formFieldText(additional, "label"));
    m_layout->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("layout"))));
    showFormCheck(m_active, selectionFlag(additional.value(QStringLiteral("selected"))));
    // The style is searched by value. An unknown number gives -1, and the pop-up then keeps what
    // it showed.
    showFormPopupIndex(m_style, m_style->findData(selectionInteger(additional.value(QStringLiteral("style")))));
    const bool required = selectionFlag(additional.value(QStringLiteral("required")));
    showFormCheck(m_required, required);
    // The message group follows the stored flag and not the click, so it changes once the
    // selection is reported again.
    m_requiredGroup->setVisible(required);
    if (required)
        showFieldText(m_validate, formFieldText(additional, "validateMSG"));
}

// --- option selects ---

OptionSelectPanel::OptionSelectPanel(QWidget *parent) : FormsPanelBase(parent)
{
    setObjectName(QStringLiteral("optionSelectObjView"));
    m_edit = new QPushButton(inspectorText(QStringLiteral("Edit Items")), this);
    m_edit->setObjectName(QStringLiteral("editOptSelectBtn"));
    row(QStringLiteral("Items"), m_edit);
    // The hook is looked up at the moment of the click, so one that is set after the panel was
    // built still works. Without a hook the click does nothing.
    connect(m_edit, &QPushButton::clicked, this, [] {
        if (formsEnvironment().openOptionSelectEditor)
            formsEnvironment().openOptionSelectEditor();
    });
    m_required = check(QStringLiteral("Required"));
    m_required->setObjectName(QStringLiteral("optSelectRequiredCheck"));
    row(QString(), m_required);
    connect(m_required, &QCheckBox::clicked, this,
            [this](bool on) { send(EditorCall(QStringLiteral("setInputFieldRequired")).integer(on ? 1 : 0)); });
    // Holds two rows, the text for the empty choice and the message. Both show only for a required
    // select.
    m_requiredGroup = group(QStringLiteral("optionSelectRequiredControls"));
    m_noSelect = attributeField(QStringLiteral("optionSelectNoSelectLabelField"), QStringLiteral("data-no-select-msg"));
    groupRow(m_requiredGroup, QStringLiteral("Empty"), m_noSelect);
    m_validate = attributeField(QStringLiteral("optionSelectValidateMessageField"), QStringLiteral("data-validate-msg"));
    groupRow(m_requiredGroup, QStringLiteral("Required Message"), m_validate);
    m_requiredGroup->hide();
}

// The required part is filled from the element's own values, while the edit button depends on how
// many items are selected.
void OptionSelectPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    const bool required = selectionFlag(additional.value(QStringLiteral("required")));
    showFormCheck(m_required, required);
    m_requiredGroup->setVisible(required);
    if (required) {
        showFieldText(m_noSelect, formFieldText(additional, "noSelectMSG"));
        showFieldText(m_validate, formFieldText(additional, "validateMSG"));
    }
    const int count = deriveSelection(selection).itemCount;
    // The item editor works on exactly one element. With one selected the button is enabled; with
    // none it is disabled but an open editor is left alone; with two or more it is disabled and
    // the editor is closed as well.
    m_edit->setEnabled(count == 1);
    if (count >= 2 && formsEnvironment().closeOptionSelectEditor)
        formsEnvironment().closeOptionSelectEditor();
}

} // namespace zunds
