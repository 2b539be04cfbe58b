// The sidebar's top controls: title and buttons, the ID field, the class
// token field with its freehand menu, and the visibility segments.
#include "inspector/ui/sidebar.h"

#include "canvas/notificationbus.h"
#include "classes/classsystemhooks.h"
#include "controls/controlimages.h"
#include "controls/ui/appstyle.h"
#include "inspector/editorcall.h"
#include "inspector/fieldediting.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarlabels.h"
#include "inspector/sidebartables.h"
#include "inspector/ui/classtokenfield.h"
#include "inspector/ui/sidebarviews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace zunds {

namespace {

// Falls back to the text when there is no image of that name; with an image the text is dropped,
// so a button that needs words as well has to get a tooltip from its caller.
QToolButton *iconButton(const QString &name, const QString &icon, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    const QImage image = controlImage(icon);
    if (image.isNull())
        button->setText(text);
    else
        button->setIcon(QIcon(QPixmap::fromImage(image)));
    return button;
}

// Shared by typing in the ID field and by the end of editing it, so listeners get both kinds of
// change under one notification, with the attribute's name and its new value.
void postFieldChange(const QString &attribute, const QString &value)
{
    NotificationBus::instance().post(QStringLiteral("sidebarFieldDataChange"),
                                     QVariantMap{{QStringLiteral("attr"), attribute}, {QStringLiteral("value"), value}});
}

} // namespace

// Builds the column from top to bottom: header, ID row, class container, description line and
// visibility segments. The widgets hang below m_top in the parent tree and go away with it. The
// controls start out without data; applyTokens() and the field functions below fill them, so this
// has to run before any of those.
void sidebar::buildTopControls()
{
    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("topControls"));
    auto *column = new QVBoxLayout(m_top);
    column->setContentsMargins(12, 10, 12, 6);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    m_title = new QLabel(m_top);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setTextFormat(Qt::RichText);
    QFont titleFont = m_title->font();
    // Scales whatever size the label inherited, so a 13 point font becomes 15.6 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    header->addWidget(m_title, 1);
    m_related = iconButton(QStringLiteral("relatedObjBtn"), QStringLiteral("related-btn"), tr("Related"), m_top);
    // InstantPopup opens the menu on a press without a clicked signal. The menu has no entries
    // until aboutToShow calls showRelatedMenu(), which fills it for the type that is current at
    // that moment.
    m_related->setPopupMode(QToolButton::InstantPopup);
    m_relatedMenu = new QMenu(m_related);
    m_related->setMenu(m_relatedMenu);
    connect(m_relatedMenu, &QMenu::aboutToShow, this, &sidebar::showRelatedMenu);
    m_help = iconButton(QStringLiteral("helpBtn"), QString(), QString(), m_top);
    setAppIcon(m_help, QStringLiteral("question-circle"), QStringLiteral("?"));
    m_help->setToolTip(helpButtonToolTip());
    m_editFesk = iconButton(QStringLiteral("editFeskBtn"), QString(), tr("Edit"), m_top);
    m_delete = iconButton(QStringLiteral("deleteBtn"), QString(), QString(), m_top);
    setAppIcon(m_delete, QStringLiteral("trash-o"), inspectorText(QStringLiteral("Delete")));
    m_delete->setToolTip(deleteButtonToolTip());
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_host.deleteSelection)
            m_host.deleteSelection();
    });
    // A hidden button takes no room in the layout, so the title has the full width until one of
    // them is shown.
    for (QToolButton *button : {m_related, m_help, m_editFesk, m_delete}) {
        header->addWidget(button);
        button->hide();
    }
    column->addLayout(header);

    auto *idRow = new QHBoxLayout;
    auto *idLabel = new sidebarTitle(inspectorText(QStringLiteral("ID")), false, m_top);
    idLabel->setObjectName(QStringLiteral("label100"));
    idLabel->setFixedWidth(62);
    m_idField = new QLineEdit(m_top);
    m_idField->setObjectName(QStringLiteral("idField"));
    m_idField->setProperty("htmlAttribute", QStringLiteral("id"));
    m_clearID = iconButton(QStringLiteral("clearIDFieldBtn"), QString(), QString(), m_top);
    setAppIcon(m_clearID, QStringLiteral("times-circle"), inspectorText(QStringLiteral("Clear")));
    m_clearID->hide();
    idRow->addWidget(idLabel);
    idRow->addWidget(m_idField, 1);
    idRow->addWidget(m_clearID);
    column->addLayout(idRow);
    // textEdited reports only what the user types, not setText(). That lets idTextChanged()
    // correct the field without calling itself again, and it is why clearIDField() has to call it
    // by hand.
    connect(m_idField, &QLineEdit::textEdited, this, &sidebar::idTextChanged);
    connect(m_idField, &QLineEdit::editingFinished, this, &sidebar::idEditingFinished);
    connect(m_clearID, &QToolButton::clicked, this, &sidebar::clearIDField);

    m_classContainer = new QWidget(m_top);
    m_classContainer->setObjectName(QStringLiteral("classFieldMainContainer"));
    auto *classes = new QVBoxLayout(m_classContainer);
    classes->setContentsMargins(0, 0, 0, 0);
    classes->setSpacing(2);
    auto *classHeader = new QHBoxLayout;
    auto *classLabel = new sidebarTitle(inspectorText(QStringLiteral("Classes")), false, m_classContainer);
    classLabel->setObjectName(QStringLiteral("label101"));
    m_classCount = new QLabel(m_classContainer);
    m_classCount->setObjectName(QStringLiteral("classCountLabel"));
    m_freehand = new QToolButton(m_classContainer);
    m_freehand->setObjectName(QStringLiteral("freeHandClassBtn"));
    m_freehand->setText(inspectorText(QStringLiteral("Freehand")));
    m_freehand->setPopupMode(QToolButton::InstantPopup);
    m_freehandMenu = new QMenu(m_freehand);
    m_freehand->setMenu(m_freehandMenu);
    classHeader->addWidget(classLabel);
    classHeader->addStretch(1);
    classHeader->addWidget(m_classCount);
    classHeader->addWidget(m_freehand);
    classes->addLayout(classHeader);
    m_tokenScroll = new QScrollArea(m_classContainer);
    m_tokenScroll->setObjectName(QStringLiteral("classTokenFieldContainer"));
    m_tokenScroll->setWidgetResizable(true);
    m_tokenScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget() hands it to the scroll area, which then owns it.
    m_classField = new ClassTokenField;
    m_tokenScroll->setWidget(m_classField);
    classes->addWidget(m_tokenScroll, 1);
    column->addWidget(m_classContainer);
    connect(m_classField, &ClassTokenField::commitRequested, this, &sidebar::commitTypedClass);
    connect(m_classField, &ClassTokenField::chipsRemoved, this, &sidebar::chipsRemoved);
    connect(m_classField, &ClassTokenField::chipsPasted, this, &sidebar::chipsPasted);
    connect(m_classField, &ClassTokenField::textEdited, this, &sidebar::classTextEdited);
    connect(m_classField, &ClassTokenField::chipHovered, this, &sidebar::displayClassDescription);
    // Return in an empty field has no text to commit, so it does not go through commitTypedClass()
    // and is only announced on the bus.
    connect(m_classField, &ClassTokenField::emptyReturn, this,
            [] { NotificationBus::instance().post(QStringLiteral("addAutoCompleteClass")); });
    connect(m_classField, &ClassTokenField::linesPasted, this, &sidebar::classLinesPasted);
    // The signal brings the chips that were cut, while chipsRemoved() wants those that are left.
    // With the keys a, b, c and a cut of b, it is called with a, c.
    connect(m_classField, &ClassTokenField::chipsCut, this, [this](const QStringList &cut) {
        QStringList remaining = m_classField->keys();
        for (const QString &key : cut)
            remaining.removeAll(key);
        chipsRemoved(remaining);
    });
    // Nothing remaining stands for the removal of all chips. The check keeps a field without chips
    // from posting a removal of nothing.
    connect(m_classField, &ClassTokenField::removeAllRequested, this, [this] {
        if (!m_classField->keys().isEmpty())
            chipsRemoved({});
    });
    connect(m_classField, &ClassTokenField::navigate, this, [](const QString &direction) {
        NotificationBus::instance().post(QStringLiteral("classAutoCompleteNav"), direction);
    });
    connect(m_classField, &ClassTokenField::escapePressed, this,
            [] { NotificationBus::instance().post(QStringLiteral("hideClassAutoComplete")); });

    m_descInfo = new QLabel(m_top);
    m_descInfo->setObjectName(QStringLiteral("descInfoLabel"));
    m_descInfo->setWordWrap(true);
    m_descInfo->hide();
    column->addWidget(m_descInfo);
    connect(m_classField, &ClassTokenField::chipHoverEnded, m_descInfo, &QLabel::hide);

    m_visibilityContainer = new switchContainerView(m_top);
    m_visibilityContainer->setObjectName(QStringLiteral("visibilityControlContainer"));
    auto *visibility = new QHBoxLayout(m_visibilityContainer);
    visibility->setContentsMargins(8, 4, 8, 4);
    auto *visibilityLabel = new sidebarTitle(inspectorText(QStringLiteral("Visibility")), false, m_visibilityContainer);
    visibilityLabel->setObjectName(QStringLiteral("label102"));
    visibility->addWidget(visibilityLabel);
    visibility->addStretch(1);
    const char *icons[] = {"visibility-desktop", "visibility-tablet", "visibility-mobile", "visibility-mobile-small",
                           "visibility-all"};
    const char *tips[] = {"Desktop", "Tablet", "Mobile", "Small Mobile", "All Breakpoints"};
    // Both arrays above need an entry for each pass of this loop. The index serves as object name
    // and signal argument, while the text shown without an image counts from one: the third button
    // is visibilitySeg2, shows 3 and emits 2.
    for (int i = 0; i < 5; ++i) {
        QToolButton *segment = iconButton(QStringLiteral("visibilitySeg%1").arg(i), QString::fromLatin1(icons[i]),
                                          QString::number(i + 1), m_visibilityContainer);
        segment->setCheckable(true);
        segment->setToolTip(inspectorText(QString::fromLatin1(tips[i])));
        // Shows where the element is visible; the window's visibility setter
        // answers the click.
        connect(segment, &QToolButton::clicked, this, [this, i] { emit visibilitySegmentClicked(i); });
        visibility->addWidget(segment);
        m_visibility << segment;
    }
    m_visibilityContainer->hide();
    column->addWidget(m_visibilityContainer);
}

// Brings the class widgets in line with the token model. The model's own functions do not touch
// the widgets, so whatever changes the tokens has to call this afterwards for the change to show.
// The chips are set first because the height measured further down depends on them.
void sidebar::applyTokens()
{
    const ClassTokenModel &tokens = m_model.tokens();
    m_classField->setTokens(tokens.tokens());
    m_classCount->setText(QString::number(tokens.classCount()));
    m_classCount->setHidden(tokens.classCountHidden());
    m_freehand->setVisible(tokens.freehandButtonVisible());
    rebuildFreehandMenu();
    // While the container has no height of its own, the model's height for the class area stands
    // in for it.
    const int containerHeight = m_classContainer->height() > 0 ? m_classContainer->height() : m_model.classAreaHeight();
    // The floor of 120 keeps a viewport that is still very narrow from wrapping the chips into a
    // tall stack and giving a far too large height.
    const int measured = m_classField->heightForWidth(std::max(120, m_tokenScroll->viewport()->width()));
    // A measured height of 60 goes in as 38. The smaller of the result and the measured height
    // then becomes the minimum, so the field is not forced to be taller than its chips need.
    const int height = ClassTokenModel::fieldHeight(measured - 30 + 8, !m_model.visibilityShown(), containerHeight);
    m_classField->setMinimumHeight(std::min(measured, height));
    m_tokenScroll->verticalScrollBar()->setValue(m_tokenScroll->verticalScrollBar()->maximum());
}

// Built anew from the model at each applyTokens(), so check marks follow the tokens. Clearing the
// menu deletes the actions it owns, and their connections go with them.
void sidebar::rebuildFreehandMenu()
{
    m_freehandMenu->clear();
    const QList<FreehandItem> &items = m_model.tokens().freehandMenu();
    for (int i = 0; i < items.size(); ++i) {
        const FreehandItem &item = items.at(i);
        if (item.header) {
            m_freehandMenu->addSection(inspectorText(item.title));
            continue;
        }
        // The first item is the menu's own title; "None" (tag 99) is a word
        // of the program; the others are class names.
        const bool fixed = i == 0 || item.tag == 99;
        QAction *action = m_freehandMenu->addAction(fixed ? inspectorText(item.title) : item.title);
        // The title row is disabled and gets no handler, so it can't be chosen or checked.
        if (i == 0) {
            action->setEnabled(false);
            continue;
        }
        action->setCheckable(true);
        action->setChecked(item.checked);
        // The class system is given the plain English word even where the menu shows a translation
        // of it; a class name is passed on as it is.
        const QString title = item.tag == 99 ? QStringLiteral("None") : item.title;
        // The title is captured by value because the menu's items may have been replaced in the
        // model by the time the action is chosen.
        connect(action, &QAction::triggered, this, [title] { classSystemHooks().setFreeHandClass(title); });
    }
}

// Reads the tokens again from the current context before showing them; applyTokens() alone would
// only redraw what the model already holds.
void sidebar::populateClassTokenField()
{
    m_model.tokens().populate(m_model.tokenContext());
    applyTokens();
}

// The model decides what becomes of the text, and the rest follows its verdict. The typed text is
// cleared in either case, so a refused name does not stay in the field. The element is told before
// the chips are redrawn.
void sidebar::commitTypedClass(const QString &text)
{
    const ClassTokenModel::Commit commit = m_model.tokens().commitTypedToken(text, m_model.tokenContext());
    m_classField->clearTypedText();
    if (commit.rejected && m_host.errorAlert)
        m_host.errorAlert(inspectorText(QStringLiteral("This class name can't be used.")));
    if (commit.addToElement)
        classSystemHooks().addNewClassToElement(commit.name);
    applyTokens();
    // Sent last, so that it carries the keys as the commit left them; the input is empty because
    // the typed text has just been cleared.
    NotificationBus::instance().post(QStringLiteral("refreshClassAutoComplete"),
                                     QVariantMap{{QStringLiteral("input"), QString()},
                                                 {QStringLiteral("classes"), m_model.tokens().lastKeys()}});
}

// Takes the chips that are left, not those that went; the model works out the difference. With a,
// b, c before and a, c remaining, b is posted. The chips are not redrawn here: removeClassToken()
// is the function that takes names out of the model and then shows the result.
void sidebar::chipsRemoved(const QStringList &remaining)
{
    const QStringList removed = m_model.tokens().removedByBackspace(remaining);
    NotificationBus::instance().post(QStringLiteral("removeClassViaTokenField"), removed);
    if (m_classField->typedText().isEmpty())
        NotificationBus::instance().post(QStringLiteral("classFieldBecameFirstResponder"));
}

// All the names travel as one text in a single notification, whereas classLinesPasted() posts the
// classes it knows one at a time under the same name.
void sidebar::chipsPasted(const QStringList &names)
{
    NotificationBus::instance().post(QStringLiteral("pastedIntoClassField"), ClassTokenModel::pasteText(names));
}

void sidebar::classLinesPasted(const QStringList &lines)
{
    // Classes the project has join the element as pasted classes; any other
    // line is made a class as if it had been typed (never the highlighted
    // suggestion in its place).
    m_model.tokens().setPendingAutoCompleteClass(QString());
    // The lines are sorted out once, before the loop, against the keys the element has at that
    // point. Classes that earlier lines of the same paste add do not change how later lines are
    // read. Each unknown line is a commit of its own, so two refused lines give two alerts.
    const QList<PastedClassLine> pasted = pastedClassLines(lines.join(QLatin1Char('\n')), classSystemHooks().classNames(),
                                                           m_model.tokens().lastKeys());
    for (const PastedClassLine &line : pasted) {
        if (line.known)
            NotificationBus::instance().post(QStringLiteral("pastedIntoClassField"), line.name);
        else
            commitTypedClass(line.typed);
    }
}

// The keys come from the model, so the chips sent along are those of its last state, while the
// text is what stands in the field now.
void sidebar::classTextEdited(const QString &text)
{
    NotificationBus::instance().post(
        QStringLiteral("refreshClassAutoComplete"),
        QVariantMap{{QStringLiteral("input"), text}, {QStringLiteral("classes"), m_model.tokens().lastKeys()}});
}

void sidebar::removeClassToken(const QStringList &names)
{
    m_model.tokens().removeClassToken(names, m_model.tokenContext());
    applyTokens();
}

// The model reports whether it took the name; if it did not, the chips are still right and the
// redraw is left out.
void sidebar::addFreehandClassToken(const QString &name)
{
    if (m_model.tokens().addFreehandClassToken(name, m_model.tokenContext()))
        applyTokens();
}

void sidebar::updateClassName(const QString &oldName, const QString &newName)
{
    m_model.tokens().updateClassName(oldName, newName, m_model.tokenContext());
    applyTokens();
}

// Changes the model alone, unlike its neighbours: the chips stay as they are until something calls
// applyTokens().
void sidebar::addNewClassToObjClassArray(const QString &name)
{
    m_model.tokens().addNewClassToObjClassArray(name);
}

// The name kept here can take the place of the typed text at the next commit, which is why
// classLinesPasted() empties it before it commits lines.
void sidebar::setPendingAutoCompleteClass(const QString &name)
{
    m_model.tokens().setPendingAutoCompleteClass(name);
}

// A missing host callback counts as having no descriptions. A class without one leaves the label
// untouched; hiding it is the job of chipHoverEnded.
void sidebar::displayClassDescription(const QString &className)
{
    const QVariantList descriptions = m_host.classDescriptions ? m_host.classDescriptions() : QVariantList();
    if (const auto text = classDescription(descriptions, className)) {
        m_descInfo->setText(*text);
        m_descInfo->show();
    }
}

void sidebar::showRelatedMenu()
{
    m_relatedMenu->clear();
    const QList<RelatedItem> items = relatedItems(m_model.relatedType());
    for (int i = 0; i < items.size(); ++i) {
        QAction *action = m_relatedMenu->addAction(inspectorText(items.at(i).title));
        // The call is copied into the handler, since the list of items ends with this function,
        // and is turned into a script only when the entry is chosen.
        connect(action, &QAction::triggered, this,
                [this, call = items.at(i).call] { send(EditorCall(call).script()); });
        // Sets the first entry apart from the rest: three items appear as one, a line, then two.
        if (i == 0)
            m_relatedMenu->addSeparator();
    }
}

// --- the ID field ---------------------------------------------------------------------------------

void sidebar::idTextChanged(const QString &text)
{
    // The rules for an ID live in fieldTextChanged(); this function only carries out its answer.
    // Each part of the answer is optional, and a part that is not there leaves its widget or
    // notification alone.
    const FieldChange change = fieldTextChanged({FieldRole::ID, QStringLiteral("id"), text});
    // setText() puts the cursor at the end, so its place is restored for someone typing in the
    // middle. If the corrected text is shorter than that place, the cursor stays at the end.
    if (change.writeBack && *change.writeBack != text) {
        const int cursor = m_idField->cursorPosition();
        m_idField->setText(*change.writeBack);
        m_idField->setCursorPosition(cursor);
    }
    // Kept for idEditingFinished(), which needs to know whether the field was changed since it
    // last ran.
    m_idEdited = change.idEdited;
    if (change.companionButtonShown)
        m_clearID->setVisible(*change.companionButtonShown);
    if (change.post)
        postFieldChange(change.post->attribute, change.post->value);
}

// Qt can report the end of editing twice, for Return and again when the focus leaves. The flag is
// reset after the first time, so the second one goes in as unedited.
void sidebar::idEditingFinished()
{
    const auto post = fieldEditingEnded(FieldRole::ID, QStringLiteral("id"), m_idField->text(), m_idEdited);
    m_idEdited = false;
    if (post)
        postFieldChange(post->attribute, post->value);
}

// Clears the field as the user's own edit: idTextChanged() is called directly because setText()
// does not emit textEdited, and so the change goes through the same rules as typing.
void sidebar::clearIDField()
{
    m_idField->setText(QString());
    idTextChanged(QString());
    m_clearID->hide();
}

// Clears the field from the program's side. Unlike clearIDField() it skips idTextChanged(), so no
// change is posted, and with the flag reset a later end of editing counts as unedited. Fields
// other than the ID are ignored.
void sidebar::clearSidebarField(const QString &field)
{
    if (field != QLatin1String("id"))
        return;
    m_idEdited = false;
    m_idField->setText(QString());
    m_clearID->hide();
}

void sidebar::selectSidebarField(const QString &field)
{
    if (field == QLatin1String("id") && m_idField->isVisible() && m_idField->isEnabled())
        m_idField->setFocus();
}

} // namespace zunds
