#pragma once

class QString;

namespace zunds {

class mainAppWindow;
class ClassManagerWindow;
class ClassLibraryWindow;

// Gives the document window its class manager and class library manager:
// Window ▸ Class Manager and Window ▸ Class Library Manager open them as tool
// windows over the document's class store and the user's class library.
void wireClassManager(mainAppWindow &window);
// Puts the class's magic link on the clipboard and says so; a class too
// large for a link gets an alert, one without records nothing.
void copyMagicClassLink(mainAppWindow &window, const QString &bareName);
// Stores the class in the user's class library (with its embedded background
// images) and says so; an unchanged class already there is stored once, silently.
void addClassToLibrary(mainAppWindow &window, const QString &bareName);
// The manager's content, made on first open; null before.
ClassManagerWindow *classManagerWindow(mainAppWindow &window);
// The class library manager's content (Window ▸ Class Library Manager), made on first open.
ClassLibraryWindow *classLibraryWindow(mainAppWindow &window);

} // namespace zunds
