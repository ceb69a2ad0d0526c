#include "support/trainer_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/pe_strings.h"

namespace qrv::test {

namespace {

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

std::filesystem::path EnglishPack() {
    return std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "English.dll";
}

}  // namespace

TrainerFixture::TrainerFixture() : folder_(MakeTempFolder()) {
    std::filesystem::create_directories(folder_ / "Langs");
    std::filesystem::create_directories(folder_ / "Bases");
    std::filesystem::copy_file(EnglishPack(), folder_ / "Langs" / "English.dll");
}

TrainerFixture::~TrainerFixture() {
    app_.reset();
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path TrainerFixture::WriteFile(const std::string& relative, const std::string& bytes) {
    const auto path = folder_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string TrainerFixture::ReadFile(const std::string& relative) const {
    std::ifstream file(folder_ / relative, std::ios::binary);
    std::ostringstream data;
    data << file.rdbuf();
    return data.str();
}

std::filesystem::path TrainerFixture::WriteBase(const std::string& name, const std::vector<Entry>& entries) {
    std::string bytes;
    for (const auto& entry : entries) bytes += entry.word + "\r\n" + entry.transcription + "\r\n" + entry.translation + "\r\n";
    return WriteFile("Bases/" + name, bytes);
}

void TrainerFixture::RemoveLanguagePacks() {
    std::filesystem::remove_all(folder_ / "Langs");
}

Application& TrainerFixture::Start() {
    app_ = std::make_unique<Application>(ProgramEnvironment{folder_, shell, clock, baseArgument});
    app_->main.Plugins.onMessage = [this](int32_t code) { messages.push_back(code); };
    app_->main.Plugins.onTrInfo = [this](const TrInfo& info) { trInfos.push_back(info); };
    app_->main.Plugins.onTrOptions = [this](const TrOptions& options) { trOptions.push_back(options); };
    app_->Start();
    if (!app_->main.Ended()) app_->main.FormShow();
    return *app_;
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

std::u16string EnglishText(int id) {
    const auto table = StringTable::FromFile(EnglishPack());
    return table ? table->Load(static_cast<uint32_t>(id)) : std::u16string();
}

}  // namespace qrv::test
