#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <QApplication>
#include <QStatusBar>

#include "editor/command_line.h"
#include "editor_ui/editor_window.h"
#include "editor_ui/qt_editor_shell.h"

namespace {

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// The trainer, its settings and its language packs lie beside the program file.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace qrv::editor;
    const CommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (command.job != CommandLine::Job::Window) return RunCommandLineJob(command, std::cerr);
    if (!DisplayAvailable()) {
        std::cerr << "qrv_editor: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "use --import or --export without one\n";
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrv_editor"));

    const EditorTexts texts = EditorTexts::ForProgramFolder(ProgramFolder());
    QtEditorShell shell(texts);
    EditorWindow window(ProgramFolder(), texts, shell);
    shell.SetWindow(&window);
    shell.SetStatusSink([&window](const QString& text) { window.statusBar()->showMessage(text, 8000); });
    window.show();
    window.Start(command.file);
    return QApplication::exec();
}
