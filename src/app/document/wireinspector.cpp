/*
 * Observes three sidebar notifications and turns them into edits. A field edit is cleaned, checked
 * and sent as script to the canvas or the code page, then marks the project unsaved; class edits
 * go to classSystemHooks. The document is the observers' context and is captured by reference, so
 * they must not outlive it.
 */
#include "app/document/wireinspector.h"

#include "app/document/zundsdocument.h"
#include "canvas/notificationbus.h"
#include "classes/classsystemhooks.h"
#include "code/codepagehooks.h"
#include "inspector/editorcall.h"
#include "inspector/fieldediting.h"
#include "inspector/inspectorlog.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zunds {

namespace {

// One plain field edit reaches the selected element: the canvas's own
// function, or on a code page the code-page view's.
void sidebarFieldDataChanged(ZundsDocument &document, const QVariantMap &change)
{
    const QString attribute = change.value(QStringLiteral("attr")).toString();
    const QString value = cleanFieldValueForPage(attribute, change.value(QStringLiteral("value")).toString());
    // The name ends up in a script, so one that fails the check stops here, before anything is
    // sent or the project is marked.
    if (!EditorCall::isAttributeName(attribute)) {
        qCInfo(lcInspector).noquote() << "Not an attribute name; nothing sent:" << attribute;
        return;
    }
    if (document.dispatcher().activePageIsCodePage()) {
        // The code page takes a list of name and value pairs. An edit of title whose cleaned value
        // is Hi gives one entry, with name title and value Hi.
        const QJsonArray attributes{
            QJsonObject{{QStringLiteral("name"), attribute}, {QStringLiteral("value"), value}}};
        codePageHooks().executeCodePageJS(
            EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection")).json(attributes).flag(false).script());
    } else {
        document.executeJS(
            EditorCall(QStringLiteral("sidebarFieldDataChanged")).attribute(attribute).text(value).script());
    }
    document.setProjectStateUnsaved();
}

} // namespace

void wireInspectorDocument(ZundsDocument &document)
{
    NotificationBus &bus = NotificationBus::instance();
    bus.addObserver(QStringLiteral("sidebarFieldDataChange"), &document, [&document](const QVariant &object) {
        sidebarFieldDataChanged(document, object.toMap());
    });
    bus.addObserver(QStringLiteral("removeClassViaTokenField"), &document, [](const QVariant &object) {
        // A single string also converts, to a list of one; an empty list is ignored.
        const QStringList names = object.toStringList();
        if (!names.isEmpty())
            classSystemHooks().removeClassFromObj(names);
    });
    bus.addObserver(QStringLiteral("pastedIntoClassField"), &document, [](const QVariant &object) {
        const QString text = object.toString();
        if (!text.isEmpty())
            classSystemHooks().classTokenFieldPasteAddClass(text);
    });
}

} // namespace zunds
