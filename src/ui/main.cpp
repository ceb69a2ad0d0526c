#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <QApplication>

#include "app/application.h"
#include "ui/font_set.h"
#include "ui/group_box_style.h"
#include "ui/main_window.h"
#include "ui/qt_shell.h"
#include "ui/qt_timer_driver.h"

#ifdef QRV_QUIT_AFTER_FIRST_PAINT
#include "first_show.h"  // the start-up benchmark's build only
#endif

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
    qrv::UseDejaVuFontSet();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    qrv::UseDrawnGroupBoxFrames();

    qrv::QtShell shell;
    qrv::QtTimerDriver timers;
    qrv::Application app({ProgramFolder(), shell, timers});
    if (!app.Start()) return 1;

    qrv::MainWindow window(app);
    shell.SetMainWindow(window.Widget());
#ifdef QRV_QUIT_AFTER_FIRST_PAINT
    new qrv::bench::QuitAfterFirstPaint(window.Widget());
#endif
    timers.SetAfterTick([&window] { window.Render(); });
    shell.SetAfterAnswer([&window] { window.Render(); });
    window.Show();
    if (shell.Ended()) return 0;
    return QApplication::exec();
}
