#pragma once
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/application.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "ui/main_window.h"

namespace qrv::test {

// The trainer started in a throw-away program folder, in English without a base, and its main window
// shown and drawn once.
struct ShownMainWindow {
    ShownMainWindow() {
        started = app.Start();
        window = std::make_unique<MainWindow>(app);
        window->Show();
        window->Render();
    }

    static bool WriteSettings(const std::filesystem::path& folder) {
        std::ofstream(folder / "settings.ini") << "[QRV Configuration]\nLanguage=English\nRemembering opened base=0\n";
        return true;
    }

    ProgramFolder folder;
    FakeShell shell;
    ManualClock clock;
    bool settingsWritten = WriteSettings(folder.path);
    Application app{ProgramEnvironment{folder.path, shell, clock}};
    bool started = false;
    std::unique_ptr<MainWindow> window;
};

}  // namespace qrv::test
