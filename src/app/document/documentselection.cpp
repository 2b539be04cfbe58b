// The canvas selection handed to the document: the selection dictionary of
// the sender's project, and the component markup request for a component.
#include "app/document/zundsdocument.h"

#include "canvas/scriptview.h"
#include "inspector/editorcall.h"
#include "inspector/selection.h"

namespace zunds {

void ZundsDocument::setSidebarData(const QString &body, const MessageTarget &target)
{
    // On a code page the code-page view owns the selection.
    if (m_dispatcher.activePageIsCodePage())
        return;
    OpenProject *p = findProject(target.projectID);
    if (!p)
        return;
    p->selection = parseSelectionBody(body);
    logSelection(p->selection);
    // A body that is not a selection leaves the sidebar as it was.
    if (!p->selection.contains(QStringLiteral("type")))
        return;
    if (p->selection.value(QStringLiteral("type")).toString() == kCustomFesk && target.view && target.active)
        target.view->executeJS(EditorCall(QStringLiteral("getCustomFeskHTML")).script());
    Q_EMIT selectionChanged(target.projectID, p->selection);
}

void ZundsDocument::setCodePageSelection(const QString &projectID, const QVariantMap &selection)
{
    OpenProject *p = findProject(projectID);
    if (!p || !selection.contains(QStringLiteral("type")))
        return;
    p->selection = selection;
    logSelection(p->selection);
    Q_EMIT selectionChanged(projectID, p->selection);
}

} // namespace zunds
