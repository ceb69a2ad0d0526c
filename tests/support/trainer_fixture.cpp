#include "support/trainer_fixture.h"

#include <fstream>
#include <sstream>

#include "platform/pe_strings.h"

namespace qrv::test {

std::string TrainerFixture::ReadFile(const std::string& relative) const {
    std::ifstream file(folder_.path / relative, std::ios::binary);
    std::ostringstream data;
    data << file.rdbuf();
    return data.str();
}

std::filesystem::path TrainerFixture::WriteBase(const std::string& name, const std::vector<Entry>& entries) {
    std::string bytes;
    for (const auto& entry : entries)
        bytes += entry.word + "\r\n" + entry.transcription + "\r\n" + entry.translation + "\r\n";
    return folder_.WriteBase(name, bytes);
}

void TrainerFixture::RemoveLanguagePacks() {
    std::filesystem::remove_all(folder_.path / "Langs");
}

Application& TrainerFixture::Start() {
    app_ = std::make_unique<Application>(ProgramEnvironment{folder_.path, shell, clock, baseArgument, locale});
    app_->main.Plugins.onMessage = [this](int32_t code) { messages.push_back(code); };
    app_->main.Plugins.onTrInfo = [this](const TrInfo& info) { trInfos.push_back(info); };
    app_->main.Plugins.onTrOptions = [this](const TrOptions& options) { trOptions.push_back(options); };
    app_->Start();
    if (!app_->main.Ended()) app_->main.FormShow();
    return *app_;
}

Application& TrainerFixture::StartQuietly(const std::string& overrides) {
    WriteSettings(QuietSettings(overrides));
    return Start();
}

void TrainerFixture::OpenThroughDialog(const std::filesystem::path& base) {
    shell.dialogAnswers.push_back(base.u16string());
    Main().Guarded([this] { Main().basechClick(); });
}

void TrainerFixture::Answer(const std::u16string& text) {
    Main().iword.SetText(text);
    Main().Guarded([this] { Main().iwordKeyDown(kKeyEnter); });
}

std::string TrainerFixture::BoxTexts() const {
    std::string all;
    for (const auto& box : shell.boxes) all += box.text + "\n";
    return all;
}

std::string QuietSettings(const std::string& overrides) {
    return "[QRV Configuration]\r\n" + overrides +
           "Language=English\r\nRemembering opened base=0\r\nAutomatic word changing=0\r\nRepeat input=0\r\n"
           "Training from the end=0\r\nBlocking notifications=0\r\n";
}

std::u16string EnglishText(int id) {
    const auto table = StringTable::FromFile(EnglishPack());
    return table ? table->Load(static_cast<uint32_t>(id)) : std::u16string();
}

}  // namespace qrv::test
