#pragma once
// Setting up the program around the window, shared by main() and the Qt tests.
#include "window/environment.h"

#include <functional>
#include <memory>

class QApplication;
class QObject;
class View;
class sottrazione;

// The look of every window: the Fusion style with its standard palette and
// the default font ("MS Sans Serif" 8.25 points, its stand-in at 96 dpi).
void prepareApplication(QApplication& app);

// The environment with the primary screen's size, in twips.
Environment withScreenSize(Environment env);

// Loads the window (Form_Load), shows it with the first focus given, and
// shows the core's state in the view.
void startWindow(sottrazione& core, View& view);

// The program: the application set up, the window built from the core, loaded
// and shown, then Qt's event loop; its exit status. A control declared with the
// wrong kind stops it at once, by name (status 70). A test build of the program
// (tests/views/) is given `started`, called once the window is shown: what it
// makes lives while the window does.
int runProgram(QApplication& app,
               const std::function<std::unique_ptr<QObject>(sottrazione&, View&)>& started = {});
