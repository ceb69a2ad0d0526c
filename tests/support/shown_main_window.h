#pragma once
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/application.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"
#include "ui/main_window.h"

namespace qrv::test {

// The trainer started from a program folder made ready beforehand, its main window shown and drawn once.
struct StartedWindow {
    explicit StartedWindow(const std::filesystem::path& folder) : app{ProgramEnvironment{folder, shell, clock}} {
        started = app.Start();
        window = std::make_unique<MainWindow>(app);
        window->Show();
        window->Render();
    }
    QWidget* Widget() const { return window->Widget(); }

    FakeShell shell;
    ManualClock clock;
    Application app;
    bool started = false;
    std::unique_ptr<MainWindow> window;
};

// The same in a throw-away program folder of its own, in English without a base.
struct ShownMainWindow {
    static std::filesystem::path WithSettings(const std::filesystem::path& folder) {
        std::ofstream(folder / "settings.ini") << "[QRV Configuration]\nLanguage=English\nRemembering opened base=0\n";
        return folder;
    }

    ProgramFolder folder;
    StartedWindow started{WithSettings(folder.path)};
};

}  // namespace qrv::test
