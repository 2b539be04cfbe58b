/*
 * Turns the raw data of a selected form or field into the state its panel shows, and mail choices
 * into editor calls. The form and field functions start from a default state and fill in only what
 * applies, so an early return or a skipped branch leaves defaults behind. The mail menu is built
 * by postTypeItems, searched by postTypeIndex and judged by postTypeShown, all relying on the
 * identifiers "standard" and "add" being reserved.
 */
#include "inspector/panels/formsvalues.h"

#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "model/text/valuechecks.h"

namespace zunds {

namespace {

// Compared with the whole text, so a sentence that merely contains the word is kept by
// definedFormText.
const QString kUndefinedText = QStringLiteral("undefined");
const QString kNoSelectionMark = QStringLiteral("**no-selection**");

// "undefined" is the page's word for a value it does not have.
QString definedFormText(const QVariantMap &map, const char *key)
{
    const QString text = selectionText(map, key);
    return text == kUndefinedText ? QString() : text;
}

// Field panels: empty, or anything holding "undefined", shows as empty.
QString blankFieldText(const QVariantMap &map, const char *key)
{
    return checkForEmptyObjValues(selectionText(map, key));
}

} // namespace

// One shared object, created on first use and returned by mutable reference, so a change made
// through it reaches every later caller.
FormsEnvironment &formsEnvironment()
{
    static FormsEnvironment environment;
    return environment;
}

QString decodeFormEntities(const QString &text)
{
    // Works on a copy and knows three entities: "&lt;b&gt;" becomes "<b>", while others such as
    // "&amp;" stay as they are.
    QString decoded = text;
    decoded.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    decoded.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    decoded.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    return decoded;
}

// --- forms ---

FormPanelState formPanelState(const QVariantMap &additional)
{
    FormPanelState s;
    s.sendTo = selectionText(additional, "sendTo");
    s.from = selectionText(additional, "from");
    s.subject = definedFormText(additional, "subject");
    s.greeting = decodeFormEntities(definedFormText(additional, "greetingMsg"));
    s.failMsg = decodeFormEntities(selectionText(additional, "failMsg"));
    s.action = definedFormText(additional, "action");
    s.method = selectionText(additional, "method");

    // A form with its own action skips everything below: no success kind is worked out, the
    // security flags are not read and spamShown is not set.
    if (!s.action.isEmpty()) {
        s.custom = true;
        s.tabHeightVariant = 2;
        return s;
    }

    const QString message = decodeFormEntities(selectionText(additional, "successMsg"));
    // The page stores "**no-selection**" for a kind chosen before its target:
    // the kind still shows, with an empty value.
    const QString item = definedFormText(additional, "successItemID");
    const QString page = definedFormText(additional, "successPage");
    const QString url = definedFormText(additional, "successURL");
    const QString interaction = definedFormText(additional, "successInteractionID");
    // The first target that holds something wins, in the order message, item, page, URL,
    // interaction. With both a message and a URL stored, the panel shows the message and leaves
    // successURL at its default.
    if (!message.isEmpty()) {
        s.successKind = SuccessMessage;
        s.successView = SuccessMessage;
        s.successMsg = message;
        s.tabHeightVariant = 1;
        s.hostedHeight = 506;
    } else if (!item.isEmpty()) {
        s.successKind = s.successView = SuccessItem;
        // The kind is set before the mark is dropped, so "**no-selection**" still shows the item
        // view, with an empty ID.
        s.successItemID = item == kNoSelectionMark ? QString() : item;
    } else if (!page.isEmpty()) {
        s.successKind = s.successView = SuccessPage;
        s.successPage = page;
    } else if (!url.isEmpty()) {
        s.successKind = s.successView = SuccessURL;
        s.successURL = url;
    } else if (!interaction.isEmpty()) {
        s.successKind = s.successView = SuccessInteraction;
        s.successInteractionID = interaction == kNoSelectionMark ? QString() : interaction;
    }

    s.spamShown = true;
    // A missing "security" entry becomes an empty map, so the three flags are read in the same way
    // whether or not it is there.
    const QVariantMap security = additional.value(QStringLiteral("security")).toMap();
    s.honeypot = selectionFlag(security.value(QStringLiteral("honeypot")));
    s.token = selectionFlag(security.value(QStringLiteral("token")));
    s.timer = selectionFlag(security.value(QStringLiteral("timer")));
    return s;
}

// Builds the menu in a fixed order: standard, separator, servers, separator, add. With two servers
// these are rows 0, 1, 2 and 3, 4, 5; without servers the second separator is left out and "add"
// is row 2.
QList<PostTypeItem> postTypeItems(const QVariantList &mailServers)
{
    QList<PostTypeItem> items;
    items.append({QStringLiteral("standard"), QStringLiteral("%1 - Mail()").arg(inspectorText(QStringLiteral("Standard"))),
                  false, QStringLiteral("envelope"), inspectorText(QStringLiteral("Mail"))});
    items.append({QString(), QString(), true, QString(), QString()});
    bool anyServer = false;
    for (const QVariant &entry : mailServers) {
        // Only the id and the name: a server record's other fields stay unread.
        const QVariantMap server = entry.toMap();
        const QString id = selectionText(server.value(QStringLiteral("id")));
        // A server using one of the two reserved identifiers would be mistaken for the built-in
        // row, and one without an ID could not be chosen, so all three are skipped.
        if (id.isEmpty() || id == QLatin1String("standard") || id == QLatin1String("add"))
            continue;
        const QString name = selectionText(server.value(QStringLiteral("name")));
        items.append({id, QStringLiteral("%1 - SMTP").arg(name), false, QStringLiteral("shield"),
                      inspectorText(QStringLiteral("SMTP Mail"))});
        anyServer = true;
    }
    if (anyServer)
        items.append({QString(), QString(), true, QString(), QString()});
    items.append({QStringLiteral("add"), inspectorText(QStringLiteral("Add Mail Server")), false, QStringLiteral("plus"),
                  inspectorText(QStringLiteral("Add"))});
    return items;
}

int postTypeIndex(const QList<PostTypeItem> &items, const QString &postType)
{
    // Row 0 answers both an empty type and one that is not in the menu. Callers cannot tell these
    // from a real "standard" by the index alone.
    if (postType.isEmpty())
        return 0;
    for (int i = 0; i < items.size(); ++i)
        if (!items.at(i).separator && items.at(i).identifier == postType)
            return i;
    return 0;
}

PostTypeShown postTypeShown(const QList<PostTypeItem> &items, const QString &postType)
{
    PostTypeShown shown;
    shown.index = postTypeIndex(items, postType);
    // Checks the row again because postTypeIndex falls back to 0: a stored server that is no
    // longer listed lands on "standard", whose identifier differs, and so counts as unmatched.
    // "add" is an action rather than a post type and never matches.
    const bool matched = !postType.isEmpty() && shown.index < items.size() &&
                         items.at(shown.index).identifier == postType && postType != QLatin1String("add");
    if (matched) {
        shown.editValue = postType;
        // The built-in mail row is a match but has no server to edit.
        shown.editShown = postType != QLatin1String("standard");
    }
    return shown;
}

PostTypeChoice postTypeChoice(const QString &identifier)
{
    PostTypeChoice choice;
    // Adding a server does not change the form, so `call` keeps its default and only the reclick
    // call is filled in.
    if (identifier == QLatin1String("add")) {
        choice.addServer = true;
        choice.reclick = EditorCall(QStringLiteral("reclickSelection"));
        return choice;
    }
    choice.call = EditorCall(QStringLiteral("setFormPostType")).text(identifier);
    choice.editShown = identifier != QLatin1String("standard");
    choice.editValue = identifier;
    return choice;
}

EditorCall formSecurityCall(bool honeypot, bool token, bool timer)
{
    // The arguments go by position, so the order honeypot, token, timer is part of the call: on,
    // off, on is sent as 1, 0, 1.
    return EditorCall(QStringLiteral("setFormSecurity"))
        .integer(honeypot ? 1 : 0)
        .integer(token ? 1 : 0)
        .integer(timer ? 1 : 0);
}

// --- fields ---

const QList<FormMenuItem> &inputTypeItems()
{
    // fieldPanelState returns the position in this list as typeIndex, so a menu built from it must
    // keep the same order.
    static const QList<FormMenuItem> items = {
        {QStringLiteral("standard"), QStringLiteral("Standard")},
        {QStringLiteral("email"), QStringLiteral("Email")},
        {QStringLiteral("password"), QStringLiteral("Password")},
        {QStringLiteral("number"), QStringLiteral("Number")},
        {QStringLiteral("date"), QStringLiteral("Date")},
        {QStringLiteral("datetime-local"), QStringLiteral("Date Time")},
        {QStringLiteral("file"), QStringLiteral("File Selection")},
        {QStringLiteral("hidden"), QStringLiteral("Hidden")},
    };
    return items;
}

const QList<FormMenuItem> &fileTypeItems()
{
    // The stored "files" number is a position in this list, so moving an entry would change what
    // existing fields select.
    static const QList<FormMenuItem> items = {
        {QString(), QStringLiteral("All Files")},
        {QStringLiteral("image/*"), QStringLiteral("Images")},
        {QStringLiteral(".pdf,.doc,.docx,.odt,.rtf,.txt"), QStringLiteral("Documents")},
        {QStringLiteral("audio/*"), QStringLiteral("Audio")},
        {QStringLiteral("video/*"), QStringLiteral("Video")},
        {QStringLiteral(".zip"), QStringLiteral("Archives")},
    };
    return items;
}

const QStringList &choiceLayoutTitles()
{
    static const QStringList titles = {QStringLiteral("Stacked"), QStringLiteral("Inline")};
    return titles;
}

const QStringList &checkboxStyleTitles()
{
    static const QStringList titles = {QStringLiteral("Checkbox"), QStringLiteral("Switch")};
    return titles;
}

FieldPanelState fieldPanelState(const QVariantMap &additional)
{
    FieldPanelState s;
    s.type = selectionText(additional, "type");
    // An unknown type matches no entry and leaves typeIndex at its default.
    for (int i = 0; i < inputTypeItems().size(); ++i)
        if (inputTypeItems().at(i).type == s.type) {
            s.typeIndex = i;
            break;
        }
    s.placeholder = blankFieldText(additional, "placeholder");
    s.maxChar = blankFieldText(additional, "maxChar");
    s.date = s.type == QLatin1String("date");
    s.email = s.type == QLatin1String("email");
    s.hidden = s.type == QLatin1String("hidden");
    s.file = s.type == QLatin1String("file");
    s.inputsEnabled = !s.hidden;

    // The variant 0 set here holds only for an optional date; the required block below replaces it
    // with 3.
    if (s.date) {
        s.tabHeightVariant = 0;
        s.maxCharShown = false;
    }
    if (s.file) {
        // A file field is sized by a custom height instead of a variant alone, and the upload
        // values are read for this type only.
        s.tabHeightCustom = 315;
        s.fileShown = true;
        s.maxCharShown = false;
        s.placeholderShown = false;
        const QVariantMap upload = additional.value(QStringLiteral("fileUploadData")).toMap();
        const int files = selectionInteger(upload.value(QStringLiteral("files")));
        // Positions 0 to 5 are valid with the six entries above; anything else becomes -1, so no
        // entry is selected.
        s.filesIndex = files >= 0 && files < fileTypeItems().size() ? files : -1;
        s.multiple = selectionFlag(upload.value(QStringLiteral("multiple")));
        s.fileSize = checkForEmptyObjValues(selectionText(upload.value(QStringLiteral("fileSize"))));
        s.multiFileSize = checkForEmptyObjValues(selectionText(upload.value(QStringLiteral("multiFileSize"))));
    }

    s.required = selectionFlag(additional.value(QStringLiteral("required")));
    s.validateMSG = blankFieldText(additional, "validateMSG");
    // Must run after the date and file blocks, since it overrides their heights: a required file
    // field goes from 315 to 403.
    if (s.required) {
        s.requiredY = 0;
        s.requiredHeight = 120;
        s.tabHeightVariant = s.date ? 3 : 2;
        if (s.file)
            s.tabHeightCustom = 403;
    }
    // Comes last so that email wins over the required block: a required email field ends with
    // height 216 and variant 4, not 120 and 2, and an optional one gets the same.
    if (s.email) {
        s.requiredY = 0;
        s.requiredHeight = 216;
        s.tabHeightVariant = 4;
        s.emailMessageShown = true;
        s.validateErrorMSG = blankFieldText(additional, "validateErrorMSG");
    }
    return s;
}

} // namespace zunds
