#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/scripted_libraries.h"
#include "support/program_folder.h"
#include "support/run_command.h"

namespace qrv::test {
namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built program, copied into a program folder of its own and started there as a user would.
struct ProgramRun {
    explicit ProgramRun(const std::string& settings) {
        std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "quorvel", folder.path / "quorvel");
        folder.WriteFile("settings.ini", settings);
    }
    CommandResult Run() const {
        return RunCommand("cd '" + folder.path.string() + "' && QT_QPA_PLATFORM=offscreen timeout 60 ./quorvel 2>&1");
    }

    ProgramFolder folder;
    ScriptedLibraries libs{folder.path};
};

// A plug-in that closes or ends the program as soon as it is started: it hears its stop message (when
// closing) and nothing else; the plug-in after it is never loaded, and the program says it ended well.
TEST(ProgramProcess, APluginEndingTheProgramFromItsStartEndsItAtOnceWithStatusZero) {
    const struct {
        const char* plugin;
        const char* log;
    } cases[] = {
        {"close.so",
         "close.so LoadPlugin 0\nclose.so GetPluginInfo 0\nclose.so HandleMessage 7\nclose.so HandleMessage 8\n"},
        {"exit.so", "exit.so LoadPlugin 0\nexit.so GetPluginInfo 0\nexit.so HandleMessage 7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        ProgramRun program("[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=0\r\n[Plugins]\r\n" +
                           std::string(c.plugin) + "=1\r\nlater.so=1\r\n");
        program.libs.Install("logging_plugin.so", std::string("Plugins/") + c.plugin);
        program.libs.Install("logging_plugin.so", "Plugins/later.so");
        const CommandResult run = program.Run();
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(ReadText(program.folder.path / "Plugins" / "calls.log"), c.log);
    }
}

}  // namespace
}  // namespace qrv::test
