#include "ui/program_run.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "app/application.h"
#include "platform/program_folder.h"
#include "ui/font_set.h"
#include "ui/group_box_style.h"
#include "ui/main_window.h"
#include "ui/qt_shell.h"
#include "ui/qt_timer_driver.h"

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsSet(const char* name) {
    return !Variable(name).empty();
}

// Only here is the locale read: the core is handed the variables.
qrv::LocaleVariables UserLocale() {
    return {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

bool DisplayAvailable() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

// Settings, language packs and bases live in the program folder: beside the program file, or in the
// user's own folder when the program is installed for everyone.
std::filesystem::path ProgramFolder(qrv::Shell& shell) {
    const auto choice = qrv::ChooseProgramFolderForRunningProgram();
    for (const auto& problem : choice.report.problems) std::cerr << problem << '\n';
    if (choice.folder.empty()) {
        std::string text = "Quorvel has no folder for its settings.";
        for (const auto& problem : choice.report.problems) text += "\n" + problem;
        shell.MessageBox(text, qrv::BoxIcon::Error);
    }
    return choice.folder;
}

// For scripted runs (package checks, start-up timing): close the window as a user would, once shown.
bool QuitAfterShow() {
    return Variable("QRV_QUIT_AFTER_SHOW") == "1";
}

}  // namespace

namespace qrv {

int RunProgram(int argc, char* argv[], const std::function<void(QWidget&)>& onWindowMade) {
    if (!DisplayAvailable()) {
        std::cerr << "Quorvel needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "Start it inside a desktop session, or set QT_QPA_PLATFORM.\n";
        return 1;
    }
    qrv::UseSystemFontSet();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    qrv::UseDrawnGroupBoxFrames();

    qrv::QtShell shell;
    qrv::QtTimerDriver timers;
    const auto programFolder = ProgramFolder(shell);
    if (programFolder.empty()) return 1;
    // Read after QApplication has taken its own options out of argv.
    const std::string base = argc > 1 ? std::filesystem::absolute(argv[1]).string() : std::string();
    qrv::Application app({programFolder, shell, timers, base, UserLocale()});
    app.Start();  // a program ended during start-up has ended the process there

    qrv::MainWindow window(app);
    shell.SetMainWindow(window.Widget());
    if (onWindowMade) onWindowMade(*window.Widget());
    timers.SetAfterTick([&window] { window.Render(); });
    shell.SetAfterAnswer([&window] { window.Render(); });
    window.Show();
    if (QuitAfterShow()) QTimer::singleShot(0, window.Widget(), &QWidget::close);
    return QApplication::exec();
}

}  // namespace qrv
