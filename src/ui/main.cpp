#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <QApplication>

#include "app/application.h"
#include "ui/main_window.h"
#include "ui/qt_shell.h"
#include "ui/qt_timer_driver.h"

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool DisplayAvailable() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

// Settings, language packs and bases live beside the program file, wherever it is started from.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!DisplayAvailable()) {
        std::cerr << "Quorvel needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "Start it inside a desktop session, or set QT_QPA_PLATFORM.\n";
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));

    qrv::QtShell shell;
    qrv::QtTimerDriver timers;
    // Read after QApplication has taken its own options out of argv.
    const std::string base = argc > 1 ? std::filesystem::absolute(argv[1]).string() : std::string();
    qrv::Application app({ProgramFolder(), shell, timers, base});
    if (!app.Start()) return 1;

    qrv::MainWindow window(app);
    shell.SetMainWindow(window.Widget());
    timers.SetAfterTick([&window] { window.Render(); });
    window.Show();
    if (shell.Ended()) return 0;
    return QApplication::exec();
}
