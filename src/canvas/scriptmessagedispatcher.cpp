/*
 * Takes each message a page posts, checks that the sender may use its name, and runs the row
 * stored under that name. The constructor fills the row table through the build functions.
 * dispatch() works out the target once from the sending view and hands it to the row, which
 * reaches owners through call() and listeners through notify(). Operations are looked up at every
 * call, so owners can be registered or replaced after construction.
 */
#include "canvas/scriptmessagedispatcher.h"

#include "canvas/notificationbus.h"

#include "canvas/awaitedowners.h"
#include "canvas/canvasmessagenames.h"
#include "canvas/scriptmessagerowhelpers.h"
#include "canvas/scriptview.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>

// The threshold is info, so the debug lines below stay silent unless logging rules turn them on.
Q_LOGGING_CATEGORY(lcScriptMessages, "zunds.canvas.messages", QtInfoMsg)

namespace zunds {

namespace {

// Built once at first use, because dispatch() looks up a name for every message.
const QSet<QString> &canvasNameSet()
{
    static const QSet<QString> names(canvasMessageNames().cbegin(), canvasMessageNames().cend());
    return names;
}

const QSet<QString> &apiNameSet()
{
    static const QSet<QString> names(apiMessageNames().cbegin(), apiMessageNames().cend());
    return names;
}

// Text is logged as it stands, maps and lists as JSON on one line, and the rest through
// toString(), which is empty for values without a text form.
QString bodyForLog(const QVariant &body)
{
    if (const auto text = rows::bodyText(body))
        return *text;
    const QJsonValue value = QJsonValue::fromVariant(body);
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return body.toString();
}

} // namespace

const QStringList &ScriptMessageDispatcher::namesWithoutRow()
{
    // Registered so the page may post them, but nothing listens.
    static const QStringList names = {QStringLiteral("class"), QStringLiteral("feskManager"),
                                      QStringLiteral("removeNotification"),
                                      QStringLiteral("canvasDragResize")};
    return names;
}

ScriptMessageDispatcher::ScriptMessageDispatcher()
    : m_magicLinkPrefix(QStringLiteral("https://www.pelmora.com/magic/?r="))
{
    m_rows.reserve(160);
    buildSelectionAndEditingRows();
    buildLayerAndClassRows();
    buildPageAndExportRows();
    buildAssetAndInspectorRows();
    buildComponentRows();
    buildAPIRows();
    buildToolRows();
}

void ScriptMessageDispatcher::addRow(const QString &name, Scope scope, RowSpec spec, bool apiLog)
{
    // A second row under the same name would replace the first, so debug builds stop here.
    Q_ASSERT(!m_rows.contains(name));
    // dispatch() calls this operation itself after the row, so it is added to the list that
    // rowOperations() reports.
    if (apiLog)
        spec.operations.append(QStringLiteral("feskDebugHandler"));
    m_rows.insert(name, Row{scope, std::move(spec.run), apiLog, std::move(spec.operations)});
}

// An empty function removes the entry instead of being stored, so call() can invoke what it finds
// without testing it.
void ScriptMessageDispatcher::setOperation(const QString &operation, Operation function)
{
    if (function)
        m_operations.insert(operation, std::move(function));
    else
        m_operations.remove(operation);
}

void ScriptMessageDispatcher::dispatch(const ScriptMessage &message)
{
    ScriptView *sender = message.view;
    if (!sender)
        return;
    // The sender is not null here, so an API view that was never set cannot match.
    const bool fromAPI = sender == m_apiView;

    // A view may only post the names registered for its kind of page.
    if (fromAPI ? !apiNameSet().contains(message.name) : !canvasNameSet().contains(message.name))
        return;
    // Names that are registered without a row pass the check above and end here without a log
    // line.
    const auto row = m_rows.constFind(message.name);
    if (row == m_rows.cend())
        return;

    MessageTarget target;
    target.view = sender;
    target.projectID = sender->projectID();
    target.active = fromAPI || sender == activeCanvas();
    // A background canvas still gets its sender-project rows run, with target.active false; only
    // rows meant for the active canvas are dropped.
    if (!target.active && row->scope == Scope::ActiveCanvas) {
        qCDebug(lcScriptMessages).noquote() << "Dropped" << message.name << "from the canvas of project"
                                            << target.projectID << "(not the active project)";
        return;
    }
    // The row is read again after it has run, so the row table must not change meanwhile.
    row->run(*this, message.body, target);
    // Both values go into one arg() call, so a "%1" inside the body is not taken for a
    // placeholder.
    if (row->apiLog)
        call(QStringLiteral("feskDebugHandler"),
             QStringLiteral("[API CALL] name : %1  -  data : %2").arg(message.name, bodyForLog(message.body)),
             target);
}

void ScriptMessageDispatcher::call(const QString &operation, const QVariant &argument,
                                   const MessageTarget &target)
{
    const auto found = m_operations.constFind(operation);
    if (found == m_operations.cend()) {
        // An operation missing from that list yields an empty owner, and the line then leaves out
        // the "until" part.
        const QString owner = awaitedOperationOwners().value(operation).subsystem;
        qCDebug(lcScriptMessages).noquote()
            << operation << "has no owner" << (owner.isEmpty() ? QString() : QStringLiteral("until ") + owner)
            << "- message ignored";
        return;
    }
    found.value()(argument, target);
}

// A poster that has been set takes the place of the bus; a notification never goes to both.
void ScriptMessageDispatcher::notify(const QString &name, const QVariant &object)
{
    if (m_postNotification)
        m_postNotification(name, object);
    else
        NotificationBus::instance().post(name, object);
}

} // namespace zunds
