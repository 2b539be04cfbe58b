/*
 * Answers the canvas when it asks for the value of one bound element, and refills all of the
 * page's bindings when the application asks. Both paths look up the active project and its current
 * page afresh, then send the values back as script calls.
 */
#include "app/ui/wiretextpanels.h"

#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "canvas/scriptmessagedispatcher.h"
#include "inspector/panels/textdatafeed.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"

namespace zunds {

namespace {

const ProjectState *activeTabState(mainAppWindow &window)
{
    // An empty ID means no project is active, so callers must handle null.
    const QString projectID = window.document().activeOpenProjectID();
    return projectID.isEmpty() ? nullptr : window.projectTabs().projectState(projectID);
}

FeedPage activeFeedPage(const ProjectState &state)
{
    for (const pageObjPtr &page : state.pageData)
        if (page && page->pageId() == state.currentActivePage)
            return {page->name(), page->title(), page->pageDescription()};
    // With no page matching currentActivePage, the feed gets default values.
    return {};
}

} // namespace

void setAllTextDataFeed(mainAppWindow &window)
{
    const ProjectState *state = activeTabState(window);
    if (!state)
        return;
    for (const EditorCall &call : allTextDataFeedCalls(activeFeedPage(*state)))
        window.document().executeJS(call.script());
}

void wireTextPanels(mainAppWindow &window)
{
    // The canvas asks for the value of a bound element ("feedData").
    window.document().dispatcher().setOperation(
        QStringLiteral("setTextDataFeed"), [&window](const QVariant &argument, const MessageTarget &) {
            // Looked up at each request, because the active project may have changed since wiring;
            // without one the request goes unanswered.
            const ProjectState *state = activeTabState(window);
            if (!state)
                return;
            const QString value = textDataFeedValue(argument.toString(), state->siteName, activeFeedPage(*state));
            window.document().executeJS(dataFeedContentCall(value).script());
        });
}

} // namespace zunds
