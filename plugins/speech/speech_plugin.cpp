#include "speech/speech_plugin.h"

#include "platform/text.h"
#include "speech/speech_texts.h"
#include "speech/voice_choice.h"
#include "u_plug_msg.h"

namespace qrv::speech {

namespace {

constexpr const char* kOptionsName = "speech.ini";

}  // namespace

SpeechPlugin::SpeechPlugin(IQRVCore* core) : Plugin(core, {}), language_(GetHost().Language()), display_(ReadBaseCopy) {
    Retell(Describe());
}

SpeechPlugin::~SpeechPlugin() = default;

kit::Description SpeechPlugin::Describe() const {
    return kit::DescribeIn(language_, texts::kName, texts::kAuthor, texts::kDescription);
}

void SpeechPlugin::OnMessage(int32_t code) {
    if (code == PM_PLUGIN_START) toldWhyQuiet_ = false;
    if (code == PM_OPTIONS_CHANGED) {
        language_ = GetHost().Language();
        Retell(Describe());
    }
    // The window is closing (the program ends at once) or a plug-in was switched off: silence at once.
    if (code == PM_PLUGIN_STOP) speaker_.Stop();
    Follow(display_.OnMessage(code));
}

void SpeechPlugin::OnTrInfo(const TTrInfo& info) {
    Follow(display_.OnTrInfo(info));
}

void SpeechPlugin::OnShowOptions() {
    if (!SpeechWindow::CanBeShown()) return;
    if (!window_ || !window_->Visible()) {
        window_.reset();  // a window closed earlier is made afresh, in the language of now
        SpeechWindow::Actions actions;
        actions.choose = [this](const SpeechOptions& options) { return Choose(options); };
        actions.say = [this](std::u16string_view text) { Say(text); };
        actions.sayWith = [this](std::string_view voice, std::u16string_view text) { SayWith(voice, text); };
        actions.program = [this] { return speaker_.Program(); };
        window_ = std::make_unique<SpeechWindow>(language_, Options(), display_.Current(), std::move(actions));
    }
    window_->Show();
}

void SpeechPlugin::Follow(const std::optional<DisplayFollower::Entry>& shown) {
    if (!shown) return;
    if (window_) window_->ShowEntry(*shown);
    Say(shown->word);
}

void SpeechPlugin::Say(std::u16string_view text) {
    if (text.empty()) {
        speaker_.Stop();
        return;
    }
    SayWith(VoiceFor(text, Options().voices), text);
}

void SpeechPlugin::SayWith(std::string_view voice, std::u16string_view text) {
    const Speaker::Outcome outcome = speaker_.Say(voice, Options().speed, text);
    if (outcome.result != Speaker::Result::Started) TellWhyQuiet(outcome);
}

void SpeechPlugin::TellWhyQuiet(const Speaker::Outcome& outcome) {
    if (toldWhyQuiet_) return;
    toldWhyQuiet_ = true;
    const std::u16string text =
        outcome.result == Speaker::Result::NotFound
            ? std::u16string(kit::Pick(texts::kNotInstalled, language_))
            : kit::Format(kit::Pick(texts::kCannotStart, language_), {FromStore(outcome.reason)});
    GetHost().ShowText(text, QRV_COLOR_BLUE);
}

std::optional<std::string> SpeechPlugin::Choose(const SpeechOptions& options) {
    Options() = options;
    return SaveSpeechOptions(Folder() / kOptionsName, options);
}

const std::filesystem::path& SpeechPlugin::Folder() {
    if (!folder_) folder_ = GetHost().PluginsFolder();
    return *folder_;
}

SpeechOptions& SpeechPlugin::Options() {
    if (!options_) options_ = LoadSpeechOptions(Folder() / kOptionsName);
    return *options_;
}

}  // namespace qrv::speech

QRV_KIT_EXPORT_PLUGIN(qrv::speech::SpeechPlugin)
