#include "speech/speech_plugin.h"

#include "kit/companion_files.h"
#include "kit/text_conversion.h"
#include "speech/speech_texts.h"
#include "speech/voice_choice.h"
#include "u_plug_msg.h"

namespace qrv::speech {

namespace {

constexpr const char* kOptionsName = "speech.ini";

}  // namespace

SpeechPlugin::SpeechPlugin(IQRVCore* core)
    : Plugin(core, {texts::kName, texts::kAuthor, texts::kDescription}),
      options_([this] { return PluginsFile(kOptionsName); }, LoadSpeechOptions, SaveSpeechOptions),
      display_([this](const std::u16string& basePath) { return ReadBase(basePath); }) {}

SpeechPlugin::~SpeechPlugin() = default;

void SpeechPlugin::OnMessage(int32_t code) {
    // The window is closing (the program ends at once) or a plug-in was switched off: silence at once.
    if (code == PM_PLUGIN_STOP) Silence();
    Follow(display_.OnMessage(code));
}

void SpeechPlugin::OnTrInfo(const TTrInfo& info) {
    Follow(display_.OnTrInfo(info));
}

std::unique_ptr<kit::OptionsWindow> SpeechPlugin::MakeOptionsWindow() {
    if (!SpeechWindow::CanBeShown()) return nullptr;
    SpeechWindow::Actions actions;
    actions.choose = [this](const SpeechOptions& options) { return options_.Change(options); };
    actions.say = [this](kit::SoundSide side) { SaySide(side); };
    actions.sayWith = [this](std::string_view voice, std::u16string_view text) { SayWith(voice, text); };
    actions.program = [this] { return speaker_.Program(); };
    actions.sources = [this] { return SourcesShown(); };
    return std::make_unique<SpeechWindow>(Language(), options_.Get(), display_.Current(), std::move(actions));
}

// The follower reads the base whenever a pass starts or the base changes: its sounds are read with it, those
// of the base it came from for a companion base (a due or mistakes base holds that base's entries).
std::optional<std::vector<kit::BaseEntry>> SpeechPlugin::ReadBase(const std::u16string& basePath) {
    const std::filesystem::path base = kit::Utf8(basePath);
    sounds_ = basePath.empty()
                  ? kit::EntrySounds()
                  : kit::EntrySounds(kit::CompanionFiles(PluginsFile(kit::kCompanionLedgerFile)).Root(base));
    return ReadBaseCopy(basePath);
}

void SpeechPlugin::Follow(const std::optional<DisplayFollower::Entry>& shown) {
    if (!shown) return;
    if (auto* window = OptionsWindowAs<SpeechWindow>()) window->ShowEntry(*shown);
    SaySide(kit::SoundSide::Word);
}

void SpeechPlugin::SaySide(kit::SoundSide side) {
    const DisplayFollower::Entry& shown = display_.Current();
    const std::u16string& text = side == kit::SoundSide::Word ? shown.word : shown.translation;
    if (text.empty()) return Silence();
    if (const auto sound = sounds_.Find(side, shown.word, shown.translation); sound && Play(*sound)) return;
    Say(text);
}

// A recording that cannot be played leaves the word to espeak-ng.
bool SpeechPlugin::Play(const std::filesystem::path& sound) {
    speaker_.Stop();
    const std::optional<std::string> failure = player_.Play(sound);
    if (failure)
        TellOnce(toldPlayerFails_, kit::Format(kit::Pick(texts::kCannotPlay, Language()), {kit::Utf16(*failure)}));
    return !failure;
}

void SpeechPlugin::Say(std::u16string_view text) {
    SayWith(VoiceFor(text, options_.Get().voices), text);
}

void SpeechPlugin::SayWith(std::string_view voice, std::u16string_view text) {
    player_.Stop();
    const Speaker::Outcome outcome = speaker_.Say(voice, options_.Get().speed, text);
    if (outcome.result == Speaker::Result::NotFound)
        TellOnce(toldSpeakerFails_, std::u16string(kit::Pick(texts::kNotInstalled, Language())));
    else if (outcome.result == Speaker::Result::Failed)
        TellOnce(toldSpeakerFails_,
                 kit::Format(kit::Pick(texts::kCannotStart, Language()), {kit::Utf16(outcome.reason)}));
}

void SpeechPlugin::Silence() {
    speaker_.Stop();
    player_.Stop();
}

SpeechWindow::Sources SpeechPlugin::SourcesShown() const {
    const DisplayFollower::Entry& shown = display_.Current();
    const auto recorded = [&](kit::SoundSide side, const std::u16string& text) {
        return !text.empty() && sounds_.Find(side, shown.word, shown.translation).has_value();
    };
    return {recorded(kit::SoundSide::Word, shown.word), recorded(kit::SoundSide::Translation, shown.translation)};
}

// For a moment (the host's few seconds), never a lasting text: a notice of another plug-in is hidden no longer.
void SpeechPlugin::TellOnce(bool& told, const std::u16string& text) {
    if (told) return;
    told = true;
    GetHost().ShowText(text, QRV_COLOR_BLUE);
}

}  // namespace qrv::speech

QRV_KIT_EXPORT_PLUGIN(qrv::speech::SpeechPlugin)
