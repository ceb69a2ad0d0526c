#pragma once
#include <functional>

class QWidget;

namespace qrv {

// The whole program: a display, the program folder, the trainer's start, the main window and the event
// loop; returns the exit status. `onWindowMade` sees the main window before it is shown (a benchmark's
// own build times the start-up to the first paint through it).
int RunProgram(int argc, char* argv[], const std::function<void(QWidget&)>& onWindowMade = {});

}  // namespace qrv
