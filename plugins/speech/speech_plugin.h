#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/entry_sounds.h"
#include "kit/kept_options.h"
#include "kit/plugin.h"
#include "kit/sound_player.h"
#include "speech/display_follower.h"
#include "speech/speaker.h"
#include "speech/speech_options.h"
#include "speech/speech_window.h"

namespace qrv::speech {

// Says each word the trainer shows as it comes on display: the base's own recording of it when the base has
// one (for a companion base, the base it came from), else through espeak-ng in the voice of its script; the
// translation likewise when the learner asks for it in the options window. Without espeak-ng, or when a
// recording cannot be played, it says so once a run in the service bar, for a moment.
class SpeechPlugin : public kit::Plugin {
public:
    explicit SpeechPlugin(IQRVCore* core);
    ~SpeechPlugin() override;

protected:
    void OnMessage(int32_t code) override;
    void OnTrInfo(const TTrInfo& info) override;
    std::unique_ptr<kit::OptionsWindow> MakeOptionsWindow() override;

private:
    std::optional<std::vector<kit::BaseEntry>> ReadBase(const std::u16string& basePath);
    void Follow(const std::optional<DisplayFollower::Entry>& shown);
    void SaySide(kit::SoundSide side);
    void Say(std::u16string_view text);
    void SayWith(std::string_view voice, std::u16string_view text);
    bool Play(const std::filesystem::path& sound);
    void Silence();
    SpeechWindow::Sources SourcesShown() const;
    void TellOnce(bool& told, const std::u16string& text);

    kit::KeptOptions<SpeechOptions> options_;
    kit::EntrySounds sounds_;  // of the base followed, read with it
    DisplayFollower display_;
    Speaker speaker_;
    kit::SoundPlayer player_;
    bool toldSpeakerFails_ = false;  // once a run: switching off and on again does not repeat it
    bool toldPlayerFails_ = false;
};

}  // namespace qrv::speech
