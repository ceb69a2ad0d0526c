/*
 * Starts the editor. A command-line job runs and returns without any window. Otherwise the program
 * checks for a display, starts Qt, chooses the program folder and builds the shell and the window.
 * It links the two and runs the event loop.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <QApplication>
#include <QStatusBar>

#include "editor/command_line.h"
#include "editor_ui/editor_window.h"
#include "editor_ui/qt_editor_shell.h"
#include "platform/program_folder.h"
#include "ui/font_set.h"

namespace {

// Any of the three variables counts when set and not empty, so an explicitly chosen Qt platform
// also counts as a display.
bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace qrv::editor;
    const CommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Jobs other than Window return their result without creating a QApplication.
    if (command.job != CommandLine::Job::Window) return RunCommandLineJob(command, std::cout, std::cerr);
    if (!DisplayAvailable()) {
        std::cerr << "qrv_editor: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "use --import or --export without one\n";
        return 1;
    }
    qrv::UseSystemFontSet();  // before Qt reads the font configuration
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(qrv::kEditorProgramFile));

    // The trainer's folder: its settings, packs and bases, beside the program file or in the user's own folder.
    const qrv::ProgramFolderChoice folder = qrv::ChooseProgramFolderForRunningProgram();
    for (const auto& problem : folder.report.problems) std::cerr << "qrv_editor: " << problem << '\n';
    // Problems with the folder are printed, and without a folder the program stops with 1.
    if (folder.folder.empty()) return 1;
    const EditorTexts texts = EditorTexts::ForProgramFolder(folder.folder);
    QtEditorShell shell(texts);
    EditorWindow window(folder.folder, texts, shell, qrv::RunningProgramFileFolder());
    // The shell parents its dialogs to the window, and its status messages go to the window's
    // status bar for 8 seconds.
    shell.SetWindow(&window);
    shell.SetStatusSink([&window](const QString& text) { window.statusBar()->showMessage(text, 8000); });
    window.show();
    window.Start(command.file);
    return QApplication::exec();
}
