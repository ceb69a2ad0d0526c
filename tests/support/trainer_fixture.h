#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/timer.h"
#include "support/fake_shell.h"
#include "support/program_folder.h"

namespace qrv::test {

struct Entry {
    std::string word, transcription, translation;
};

// A throw-away program folder with the English pack, a recording shell and a manual clock.
class TrainerFixture {
public:
    std::filesystem::path Folder() const { return folder_.path; }
    std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes) {
        return folder_.WriteFile(relative, bytes);
    }
    std::string ReadFile(const std::string& relative) const;
    std::filesystem::path WriteBase(const std::string& name, const std::vector<Entry>& entries);
    void WriteSettings(const std::string& text) { WriteFile("settings.ini", text); }
    void RemoveLanguagePacks();

    // Creates the program objects and runs start-up.
    Application& Start();
    // Start-up with QuietSettings(overrides) as settings.ini.
    Application& StartQuietly(const std::string& overrides = "");
    // Destroys the program objects; the shell and the clock stay (the clock must not be advanced after).
    void Stop() { app_.reset(); }
    Tf_main& Main() { return app_->main; }
    Tf_stats& Stats() { return app_->stats; }

    // Shortcuts through the real handlers.
    void OpenThroughDialog(const std::filesystem::path& base);
    void Answer(const std::u16string& text);  // types it and presses Enter
    std::string BoxTexts() const;

    FakeShell shell;
    ManualClock clock;
    std::string baseArgument;  // as if named on the command line
    LocaleVariables locale;    // as if in the environment
    std::vector<int32_t> messages;
    std::vector<TrInfo> trInfos;
    std::vector<TrOptions> trOptions;

private:
    ProgramFolder folder_;
    std::unique_ptr<Application> app_;  // made last, so it goes before the folder
};

// A settings.ini that keeps the options out of the way: English, no remembered base, no automatic
// changing, no repeated input, forward training, notices not blocked. The overrides are "Key=value\r\n"
// lines of the same section; they go first, since the first key of a name wins.
std::string QuietSettings(const std::string& overrides = "");

// The English pack's text of an id, read from the built pack.
std::u16string EnglishText(int id);

}  // namespace qrv::test
