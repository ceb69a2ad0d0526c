#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/kept_options.h"
#include "kit/plugin.h"
#include "speech/display_follower.h"
#include "speech/speaker.h"
#include "speech/speech_options.h"
#include "speech/speech_window.h"

namespace qrv::speech {

// Says each word the trainer shows as it comes on display, in the voice of its script, through espeak-ng;
// the translation when the learner asks for it in the options window. Without espeak-ng it says so once
// in the service bar and stays quiet.
class SpeechPlugin : public kit::Plugin {
public:
    explicit SpeechPlugin(IQRVCore* core);
    ~SpeechPlugin() override;

protected:
    void OnMessage(int32_t code) override;
    void OnTrInfo(const TTrInfo& info) override;
    std::unique_ptr<kit::OptionsWindow> MakeOptionsWindow() override;

private:
    void Follow(const std::optional<DisplayFollower::Entry>& shown);
    void Say(std::u16string_view text);
    void SayWith(std::string_view voice, std::u16string_view text);
    void TellWhyQuiet(const Speaker::Outcome& outcome);

    kit::KeptOptions<SpeechOptions> options_;
    DisplayFollower display_;
    Speaker speaker_;
    bool toldWhyQuiet_ = false;  // once each time it is switched on
};

}  // namespace qrv::speech
