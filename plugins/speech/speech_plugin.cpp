#include "speech/speech_plugin.h"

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
      display_(ReadBaseCopy) {}

SpeechPlugin::~SpeechPlugin() = default;

void SpeechPlugin::OnMessage(int32_t code) {
    if (code == PM_PLUGIN_START) toldWhyQuiet_ = false;
    // The window is closing (the program ends at once) or a plug-in was switched off: silence at once.
    if (code == PM_PLUGIN_STOP) speaker_.Stop();
    Follow(display_.OnMessage(code));
}

void SpeechPlugin::OnTrInfo(const TTrInfo& info) {
    Follow(display_.OnTrInfo(info));
}

std::unique_ptr<kit::OptionsWindow> SpeechPlugin::MakeOptionsWindow() {
    if (!SpeechWindow::CanBeShown()) return nullptr;
    SpeechWindow::Actions actions;
    actions.choose = [this](const SpeechOptions& options) { return options_.Change(options); };
    actions.say = [this](std::u16string_view text) { Say(text); };
    actions.sayWith = [this](std::string_view voice, std::u16string_view text) { SayWith(voice, text); };
    actions.program = [this] { return speaker_.Program(); };
    return std::make_unique<SpeechWindow>(Language(), options_.Get(), display_.Current(), std::move(actions));
}

void SpeechPlugin::Follow(const std::optional<DisplayFollower::Entry>& shown) {
    if (!shown) return;
    if (auto* window = OptionsWindowAs<SpeechWindow>()) window->ShowEntry(*shown);
    Say(shown->word);
}

void SpeechPlugin::Say(std::u16string_view text) {
    if (text.empty()) {
        speaker_.Stop();
        return;
    }
    SayWith(VoiceFor(text, options_.Get().voices), text);
}

void SpeechPlugin::SayWith(std::string_view voice, std::u16string_view text) {
    const Speaker::Outcome outcome = speaker_.Say(voice, options_.Get().speed, text);
    if (outcome.result != Speaker::Result::Started) TellWhyQuiet(outcome);
}

void SpeechPlugin::TellWhyQuiet(const Speaker::Outcome& outcome) {
    if (toldWhyQuiet_) return;
    toldWhyQuiet_ = true;
    const std::u16string text =
        outcome.result == Speaker::Result::NotFound
            ? std::u16string(kit::Pick(texts::kNotInstalled, Language()))
            : kit::Format(kit::Pick(texts::kCannotStart, Language()), {kit::Utf16(outcome.reason)});
    GetHost().ShowText(text, QRV_COLOR_BLUE);
}

}  // namespace qrv::speech

QRV_KIT_EXPORT_PLUGIN(qrv::speech::SpeechPlugin)
