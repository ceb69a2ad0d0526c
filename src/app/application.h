#pragma once
#include "app/main_form.h"
#include "app/stats/stats_form.h"

namespace qrv {

// The program entry's objects, created in the entry's order: the main window, then the statistics window.
class Application {
public:
    explicit Application(ProgramEnvironment environment);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the main window's start-up; false when the program ended during it.
    bool Start();

    Tf_main main;
    Tf_stats stats;
};

}  // namespace qrv
