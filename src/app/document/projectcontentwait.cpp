/*
 * Waits for a project's content by listening to the document's signals and a timer, whichever
 * comes first. The slots share one ContentWait through finish, which closes the wait, drops the
 * connections and the timer, and then gives the single answer. A call that can be answered at once
 * runs the callback before it returns and sets up none of this.
 */
#include "app/document/projectcontentwait.h"

#include "app/document/zundsdocument.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace zunds {

void whenProjectContentShown(ZundsDocument &document, const QString &projectID, bool needsActive,
                             std::function<void(bool ready)> ready, int giveUpMs)
{
    const ZundsDocument::OpenProject *project = document.project(projectID);
    if (!project || (needsActive && document.activeOpenProjectID() != projectID)) {
        ready(false);
        return;
    }
    if (project->contentShown) {
        ready(true);
        return;
    }
    struct ContentWait
    {
        std::function<void(bool)> ready;
        QMetaObject::Connection shown, switched;
        QPointer<QTimer> giveUp;
        bool finished = false;
    };
    // Shared because finish is copied into each slot, and because the connections and the timer
    // are stored only after finish exists; it reaches them through this pointer.
    auto wait = std::make_shared<ContentWait>();
    wait->ready = std::move(ready);
    auto finish = [wait](bool ok) {
        if (wait->finished)
            return;
        wait->finished = true;
        QObject::disconnect(wait->shown);
        QObject::disconnect(wait->switched);
        // The timer belongs to the document and would otherwise stay until the document goes. It
        // is deleted later, not at once, because finish may be running from its own timeout.
        if (wait->giveUp)
            wait->giveUp->deleteLater();
        // The answer may start work that waits on this one again: hand it a
        // wait that is already closed.
        std::function<void(bool)> answer = std::move(wait->ready);
        answer(ok);
    };
    wait->shown = QObject::connect(&document, &ZundsDocument::projectContentShown, &document,
                                   [finish, projectID](const QString &shownID) {
                                       if (shownID == projectID)
                                           finish(true);
                                   });
    // Without needsActive, a switch to another project does not end the wait.
    if (needsActive) {
        wait->switched = QObject::connect(&document, &ZundsDocument::activeProjectChanged, &document,
                                          [finish, projectID](const QString &activeID) {
                                              if (activeID != projectID)
                                                  finish(false);
                                          });
    }
    auto *timer = new QTimer(&document);
    timer->setSingleShot(true);
    wait->giveUp = timer;
    QObject::connect(timer, &QTimer::timeout, &document, [finish] { finish(false); });
    timer->start(giveUpMs);
}

} // namespace zunds
