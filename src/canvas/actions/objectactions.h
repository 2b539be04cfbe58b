#pragma once

#include "canvas/actions/focusedcommandtargets.h"

#include <QString>
#include <QVariantMap>
#include <functional>

namespace zunds {

// The document window's commands on the canvas selection: Delete and
// Duplicate routed by focus, the section duplicate window, select parent,
// select all matching, wrap in a div container, export exclusion and the
// page guides. None asks for confirmation and none records an undo step of
// its own: the page reports each change as an undo snapshot.
class ObjectActions
{
public:
    struct Host
    {
        // Runs a script in the active canvas.
        std::function<void(const QString &script)> executeJS;
        // Runs a script in the active canvas's code-page view.
        std::function<void(const QString &script)> executeCodePageJS;
        std::function<FocusFacts()> focus;
        // Deletes forward in the focused text.
        std::function<void()> deleteForward;
        // The active project's selection dictionary (may be null).
        std::function<QVariantMap *()> selection;
        // The selected rows of the layer tree take the export flag ("1"/"0").
        std::function<void(const QString &flag)> setSelectedLayersExcluded;
    };

    ObjectActions(Host host, FocusedCommandTargets &targets = FocusedCommandTargets::instance());

    void togglePageGuides();
    // Both answer what they acted on (Nothing: no rule applied).
    CommandRoute deleteObject();
    CommandRoute duplicateObject();
    // Opens the duplicate/move window for the selected section; false when
    // it is already open or nobody provides it yet.
    bool duplicateZundObject();
    void selectParentObject(int tag);
    // 0: the matching elements of the element's section, 1: of the page.
    void selectAllMatchingElements(int tag);
    void wrapInDiv();
    // The sender's state: 0 off, 1 on, -1 mixed. Answers the stored flag.
    QString toggleExcludeFromExport(int senderState);

    // The canvas script that selects the ancestor a Select Parent tag names.
    static QString selectParentScript(int tag);

private:
    void run(const QString &script) const;
    Host m_host;
    FocusedCommandTargets &m_targets;
};

} // namespace zunds
