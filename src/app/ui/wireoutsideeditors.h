#pragma once

#include <QString>

namespace zunds {

class ZundsExternalEditorBridge;
class mainAppWindow;

// Outside code editors for the document window: the bridge that hands code
// zones, code pages and attachments out as working files (made on first
// use), opening them in the chosen editor (a missing editor falls back to
// the built-in one for good), and applying the text that comes back to the
// active project or to another open tab.
namespace outsideeditorcalls {

// The bridge, made (and its live-edit server started) on first use.
ZundsExternalEditorBridge &setupCodeEditorBridge(mainAppWindow &window);
ZundsExternalEditorBridge *codeEditorBridge(mainAppWindow &window);

// Whether code zones open in an outside editor (the chosen editor is not
// the built-in one).
bool useOutsideCodeEditor();

// Writes the code editor's zone as its working file and opens it.
void openCodeZoneInExternalEditor(mainAppWindow &window);
// Opens a file in the application; a missing application makes the
// built-in editor the chosen one and opens the zone there (false).
bool openCodeInExternalEditor(mainAppWindow &window, const QString &path, const QString &appId);
// A code page's "Edit Code" menu item: the selected page's code in that
// editor, for this one opening.
void quickEditPageCode(mainAppWindow &window, const QString &appId);
// An embedded attachment's text (its record's Name and UTF-8 Data); true
// when the built-in editor took it.
bool editEmbeddedAttachment(mainAppWindow &window, const QString &identifier, const QString &name,
                            const QByteArray &data, const QString &projectID);

// AI coding applications: whether the application takes deep links here
// (its URL scheme has a handler), opening it on a file's folder with a
// prompt, and a code page's "Edit Code" item for it (the page's working
// file and the application's rule file written first).
bool aiAppAcceptsDeepLinks(const QString &appId);
bool openAIAppWithBundleID(const QString &appId, const QString &path, const QString &prompt);
void openCodePageInAIApp(mainAppWindow &window, const QString &appId);

// What code pages and the zones ask of the bridge.
void createCodePageFile(mainAppWindow &window, const QString &pageID, const QString &name, const QString &suffix,
                        const QString &code);
// The code page's working file takes the page's code now.
void pushCodePageDocument(mainAppWindow &window, const QString &projectID, const QString &pageID);
// A zone stored from outside: its working file, when handed out, follows.
void pushZoneDocument(mainAppWindow &window, const QString &projectID, const QString &pageID, const QString &zone,
                      const QString &value);
void updateExtensionForID(mainAppWindow &window, const QString &fileID, const QString &projectID,
                          const QString &extension);
bool isWatchingID(mainAppWindow &window, const QString &fileID, const QString &projectID);

// Text of a working file (or an editor's buffer) for a zone identifier.
void performExternalEditorDidUpdateContent(mainAppWindow &window, const QString &text, const QString &projectID,
                                           const QString &zundsID);

} // namespace outsideeditorcalls

} // namespace zunds
