#pragma once

#include "model/pageobj.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace zunds {

class CodeZoneSession;
struct ProjectState;
class appPanelWindow;
class codeEditor;
class mainAppWindow;

// The code zones of the document window and its built-in code editor: the
// zone session (which zone is open, where its changes go), the canvas's
// "edit" and code-widget messages, the editor window made on first use, and
// its opener (Window > Code Editor, a code page's Edit Code, page settings).
void wireCodeEditor(mainAppWindow &window);

CodeZoneSession *codeZoneSession(mainAppWindow &window);
// The window and its content; null until first opened.
appPanelWindow *codeEditorWindow(mainAppWindow &window);
codeEditor *codeEditorController(mainAppWindow &window);

// What other parts of the window ask of the code editor.
namespace codeeditorcalls {
// Opens a zone by key in the editor (a page zone of the active page).
bool openZone(mainAppWindow &window, const QString &key);
bool editCodePage(mainAppWindow &window, const QString &pageID);
// Shows the current zone in the built-in editor, whatever editor is chosen.
void launchBuiltIn(mainAppWindow &window);
// The page of a project with that id; null when it has none.
pageObjPtr projectPage(const ProjectState *state, const QString &pageID);
// The project container of a project zone; null for other keys.
QString *projectCodeZoneField(ProjectState &state, const QString &key);
void refreshCodeEditorFeed(mainAppWindow &window);
void resetCodeEditorFeed(mainAppWindow &window);
void toggleCodePageMode(mainAppWindow &window, bool codePage);
// The elements selected on the active code page become the editor's
// selections while it shows the page's code.
void showCodePageSelection(mainAppWindow &window);
bool isOpen(mainAppWindow &window);
QString text(mainAppWindow &window);
void appendContent(mainAppWindow &window, const QString &text);
void replaceContent(mainAppWindow &window, const QString &text);
void insertPastedCodeWidget(mainAppWindow &window, const QVariantList &records);
bool codePageUpdatePending(mainAppWindow &window);
// A zone's value was stored from outside (the automation bridge): the editor
// shows it when it has that zone of the active project open, and a code
// page's preview takes new additional CSS.
void updateCodeZoneWithMCP(mainAppWindow &window, const QString &projectID, const QString &pageID,
                           const QString &zone);
// The "Page Contains Custom Code" button follows the selected page.
void toggleUsedCodeBtn(mainAppWindow &window);
} // namespace codeeditorcalls

} // namespace zunds
