#pragma once

class QWidget;

namespace zunds {

class aboutWindow;
class academyWindow;
class userDocs;

// The Help windows the main menu and the start window open. Each is created on
// first use, kept for the rest of the run and brought forward on later
// requests. They need the application delegate; without one they return null.

// "About Zunds" in the application menu.
aboutWindow *showAboutWindow();
// "User Documentation" in the Help menu.
userDocs *showUserDocumentation();
// "Academy" in the Window menu and the start window's Academy tile.
academyWindow *showAcademyWindow();
// The academy window's toolbar action: closes it when it shows, shows it
// otherwise. Answers the window when it is shown after the call.
academyWindow *toggleAcademyWindow();

} // namespace zunds
