/*
 * Installs the SDK component into a fresh temporary prefix and builds the kit's example plug-in
 * with one compiler command fed by that prefix's pkg-config files. It then runs the trainer with
 * the plug-in enabled. One test checks what the install lays down, and the other checks what the
 * built plug-in shows in the status bar during a pass. KitExample does the install and build in
 * its constructor, keeping the build result so each test decides whether to require it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/run_command.h"
#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own, gone with the test.
struct TemporaryFolder {
    TemporaryFolder() {
        std::string name = (fs::temp_directory_path() / "qrv-kit-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the writable buffer in place and fails with null; the
        // filled name becomes the path.
        if (!mkdtemp(name.data())) throw std::runtime_error("no temporary folder");
        path = name;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing when removal fails.
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::string Quoted(const fs::path& path) {
    // Single quotes keep paths with spaces as one shell word.
    return "'" + path.string() + "'";
}

// An author's plug-in, built as the README tells, against nothing but the installed SDK and kit.
struct KitExample : TrainerFixture {
    KitExample() {
        const CommandResult installed = RunCommand(std::string(QRV_CMAKE) + " --install " + Quoted(QRV_BUILD_DIR) +
                                                   " --component sdk --prefix " + Quoted(prefix.path) + " 2>&1");
        EXPECT_EQ(installed.exitCode, 0) << installed.out;
        // The trainer loads plug-ins from Plugins in its program folder, so the example is built
        // straight into it.
        fs::create_directories(Folder() / "Plugins");
        // The one command, from the prefix's pkg-config files; the compiler is the build's own.
        built = RunCommand("export PKG_CONFIG_PATH=" + Quoted(prefix.path / "share" / "pkgconfig") + "; " + QRV_CXX +
                           " -shared -fPIC " + Quoted(QRV_KIT_EXAMPLE) +
                           " $(pkg-config --cflags --libs quorvel-kit) -o " + Quoted(Folder() / "Plugins" / "tally.so") +
                           " 2>&1");
    }
    std::u16string Bar() { return Main().servbar.text; }

    TemporaryFolder prefix;
    // The build result is kept rather than asserted, so the install test still runs when the build
    // fails.
    CommandResult built{};
};

TEST(KitExample, TheKitIsInstalledBesideTheSdkWithItsHeadersArchiveAndPkgConfigEntry) {
    KitExample f;
    const fs::path& prefix = f.prefix.path;
    for (const char* file : {"include/quorvel/u_plug_info.h", "include/quorvel/kit/plugin.h",
                             "include/quorvel/kit/options_file.h", "lib/libquorvel-kit.a",
                             "share/pkgconfig/quorvel.pc", "share/pkgconfig/quorvel-kit.pc"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    // Only the kit's own headers: nothing of the program's sources comes along.
    for (const auto& header : fs::directory_iterator(prefix / "include" / "quorvel" / "kit")) {
        std::ifstream in(header.path());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("#include \"", 0) == 0) {
                EXPECT_TRUE(line.find("\"kit/") != std::string::npos || line.find("\"u_plug") != std::string::npos)
                    << header.path() << ": " << line;
            }
    }
}

TEST(KitExample, BuiltWithTheOneCommandItGreetsAndTalliesEachPassInTheProgramsLanguage) {
    KitExample f;
    ASSERT_EQ(f.built.exitCode, 0) << f.built.out;
    const fs::path pets = f.WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "", "пёс"}, {"fox", "", "лиса"}});
    // Enables tally.so in the trainer's settings, on top of the quiet settings.
    f.WriteSettings(QuietSettings() + "[Plugins]\r\ntally.so=1\r\n");
    f.Start();
    EXPECT_EQ(f.Bar(), u"Tally is counting");
    f.OpenThroughDialog(pets);
    f.Answer(u"кот");
    f.Answer(u"собака");
    f.Answer(u"лиса");
    ASSERT_TRUE(f.Stats().f_stats.visible);
    f.Stats().exitbtnClick();
    // кот and лиса are right and собака is wrong for dog, so closing the statistics window leaves
    // 2 of 3 in the bar.
    EXPECT_EQ(f.Bar(), u"2 of 3 right");
}

}  // namespace
}  // namespace qrv::test
