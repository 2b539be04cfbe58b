#pragma once

class QApplication;

namespace zunds {

class AppDelegate;

// The custom controls draw with the delegate's interface theme: now, and
// after every change (the theme read at launch included).
void followProgramTheme(AppDelegate &delegate);

// Runs the builder in an application main() has made: hands files to an
// already running builder (and returns 0), or starts the delegate and the
// event loop, and shuts down when it ends. Answers the exit status.
int runZunds(QApplication &app);

} // namespace zunds
