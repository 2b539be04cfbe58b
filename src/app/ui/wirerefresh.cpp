/*
 * Attaches one slot to the document's appRefreshed signal. The slot looks up each set of controls
 * when the signal fires and skips those that do not exist at that moment. The window is the
 * connection's context object, so the slot cannot run after the window has gone.
 */
#include "app/ui/wirerefresh.h"

#include "app/document/projectfiles.h"
#include "app/document/wirepages.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "app/ui/wirecolours.h"
#include "app/ui/wiresite.h"
#include "canvas/bridge/ui/writerview.h"
#include "colours/colourdocument.h"
#include "pages/pageoperations.h"
#include "site/settings/ui/siteoptions.h"

namespace zunds {

void wireAppRefresh(mainAppWindow &window)
{
    mainAppWindow *w = &window;
    QObject::connect(&ProjectFiles::of(window.document()), &ProjectFiles::appRefreshed, w, [w] {
        if (SiteWindows *site = siteWindows(*w)) {
            if (siteOptions *settings = site->siteOptionsController())
                settings->generalSettingsTab();
        }
        PageOperations &pages = documentPageOperations(w->document());
        pages.lastSettingsTab = 0;
        if (ColourDocument *colours = documentColours(*w))
            colours->populateDefaultSwatchArray(true);
        pages.refreshPageMenu();
        if (CanvasActionWidgets *actions = CanvasActionWidgets::of(*w)) {
            // The toggle is reached only with writer mode on, so a refresh leaves the mode and
            // does not enter it.
            if (writerView *writer = actions->writerModeView(); writer && writer->writerModeOn())
                actions->toggleWriterView();
        }
    });
}

} // namespace zunds
