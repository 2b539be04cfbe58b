#pragma once

#include "inspector/editorcall.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

// The values the form, field, text area, radio, checkbox and option select
// panels show, worked out from the selection without widgets.

// What the panels read of the program and the project while they fill; set
// once by the window's wiring (every member may be empty).
struct FormsEnvironment
{
    // The user's SMTP servers as stored (`mailServerArray`); only `id` and
    // `name` of each record are ever read.
    std::function<QVariantList()> mailServers;
    std::function<QVariantList()> customInteractions; // {"name", "interaction-id"}
    std::function<QString()> frameworkVersion;
    // The mail server manager: false while it is not available.
    std::function<bool()> openMailServerManager;
    std::function<void()> addMailServer;
    std::function<void(const QString &serverID)> editMailServer;
    // The option-select editor window of the document window.
    std::function<void()> openOptionSelectEditor;
    std::function<void()> closeOptionSelectEditor;
};
FormsEnvironment &formsEnvironment();

// "&gt;", "&lt;" and "&quot;" back to the characters they stand for.
QString decodeFormEntities(const QString &text);

// --- forms ---

// The success kinds, as the items of the success pop-up number them.
enum FormSuccessKind
{
    SuccessMessage = 0,
    SuccessItem = 1,
    SuccessPage = 2,
    SuccessURL = 3,
    SuccessInteraction = 4
};

struct FormPanelState
{
    bool custom = false; // a non-empty action
    QString action, method;
    QString sendTo, from, subject, greeting, failMsg;
    int successKind = SuccessMessage; // the success pop-up's item
    int successView = -1;             // the success view shown, -1 none
    QString successMsg, successItemID, successPage, successURL, successInteractionID;
    int hostedHeight = 395; // the self-hosted options' height
    int tabHeightVariant = 0;
    bool spamShown = false;
    bool honeypot = false, token = false, timer = false;
};
FormPanelState formPanelState(const QVariantMap &additional);

// One item of the post-type menu.
struct PostTypeItem
{
    QString identifier; // "standard", a server's id, "add"; "" for a separator
    QString title;
    bool separator = false;
    // The item's picture (an interface icon's name) and what it shows.
    QString picture;
    QString pictureDescription;
};
// "Standard - Mail()", a separator, one item per server with an id (and a
// separator after them), "Add Mail Server".
QList<PostTypeItem> postTypeItems(const QVariantList &mailServers);
// The item showing `postType`, or 0 (the standard item) when none carries it.
int postTypeIndex(const QList<PostTypeItem> &items, const QString &postType);

struct PostTypeShown
{
    int index = 0;
    bool editShown = false; // the edit-server button
    QString editValue;      // the post type that button edits
};
// Filling: the item of the stored post type; the edit button shows only for
// a server (never for "standard" or a post type no item carries).
PostTypeShown postTypeShown(const QList<PostTypeItem> &items, const QString &postType);

// What choosing a post-type item does.
struct PostTypeChoice
{
    std::optional<EditorCall> call; // "setFormPostType(id);" (none for "add")
    bool addServer = false;         // opens the manager and adds a server
    std::optional<EditorCall> reclick;
    bool editShown = false;
    QString editValue;
};
PostTypeChoice postTypeChoice(const QString &identifier);

EditorCall formSecurityCall(bool honeypot, bool token, bool timer);

// --- fields ---

struct FormMenuItem
{
    QString type;
    QString title;
};
// The input types in menu order (Standard, Email, Password, Number, Date,
// Date Time, File Selection, Hidden).
const QList<FormMenuItem> &inputTypeItems();
// The supported file kinds of a file input, by index; `type` is the
// input's accept list.
const QList<FormMenuItem> &fileTypeItems();

struct FieldPanelState
{
    int typeIndex = -1; // in inputTypeItems(); -1 leaves the pop-up
    QString type;
    QString placeholder, maxChar;
    bool date = false, email = false, hidden = false, file = false;
    bool inputsEnabled = true; // placeholder, length and required
    bool maxCharShown = true, placeholderShown = true, fileShown = false;
    int tabHeightVariant = 1;
    int tabHeightCustom = 0;
    // File inputs.
    int filesIndex = -1;
    bool multiple = false;
    QString fileSize, multiFileSize;
    // Required.
    bool required = false;
    QString validateMSG, validateErrorMSG;
    int requiredY = 5, requiredHeight = 27;
    bool emailMessageShown = false;
};
FieldPanelState fieldPanelState(const QVariantMap &additional);

// The layout segments of radios and checkboxes, and the checkbox styles.
const QStringList &choiceLayoutTitles();
const QStringList &checkboxStyleTitles();

} // namespace zunds
