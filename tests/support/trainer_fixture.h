#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/timer.h"
#include "support/fake_shell.h"

namespace qrv::test {

struct Entry {
    std::string word, transcription, translation;
};

// A throw-away program folder with the English pack, a recording shell and a manual clock.
class TrainerFixture {
public:
    TrainerFixture();
    ~TrainerFixture();

    std::filesystem::path Folder() const { return folder_; }
    std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes);
    std::string ReadFile(const std::string& relative) const;
    std::filesystem::path WriteBase(const std::string& name, const std::vector<Entry>& entries);
    void WriteSettings(const std::string& text) { WriteFile("settings.ini", text); }
    void RemoveLanguagePacks();

    // Creates the program objects and runs start-up.
    Application& Start();
    Tf_main& Main() { return app_->main; }
    Tf_stats& Stats() { return app_->stats; }

    // Shortcuts through the real handlers.
    void OpenThroughDialog(const std::filesystem::path& base);
    void Answer(const std::u16string& text);  // types it and presses Enter
    std::string BoxTexts() const;

    FakeShell shell;
    ManualClock clock;
    std::string baseArgument;  // as if named on the command line
    std::vector<int32_t> messages;
    std::vector<TrInfo> trInfos;
    std::vector<TrOptions> trOptions;

private:
    std::filesystem::path folder_;
    std::unique_ptr<Application> app_;
};

// The English pack's text of an id, read from the built pack.
std::u16string EnglishText(int id);

}  // namespace qrv::test
