#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/entry_sounds.h"
#include "kit/options_window.h"
#include "speech/display_follower.h"
#include "speech/speech_options.h"

namespace qrv::speech {

// The pronunciation's options window: the voice for each script and the speed, stored at once, and the
// word on display said again or its translation said on request, each from the base's own recording or by
// espeak-ng, as the window says. It blocks nothing: it may stay open beside the trainer while the learner
// trains.
class SpeechWindow : public kit::OptionsWindow {
public:
    // Whether each side of the entry has its own recording; espeak-ng says it where not.
    struct Sources {
        bool word = false, translation = false;
    };
    struct Actions {
        // Takes the options for the run and stores them; the reason when they could not be stored.
        std::function<std::optional<std::string>(const SpeechOptions&)> choose;
        std::function<void(kit::SoundSide side)> say;  // of the entry on display
        std::function<void(std::string_view voice, std::u16string_view text)> sayWith;
        std::function<std::optional<std::filesystem::path>()> program;  // the espeak-ng that would speak
        std::function<Sources()> sources;                               // of the entry on display
    };

    SpeechWindow(std::u16string language, const SpeechOptions& options, const DisplayFollower::Entry& shown,
                 Actions actions);
    ~SpeechWindow() override;
    SpeechWindow(const SpeechWindow&) = delete;
    SpeechWindow& operator=(const SpeechWindow&) = delete;

    void Show() override;  // and bring it to the front
    bool Visible() const override;
    void ShowEntry(const DisplayFollower::Entry& shown);

    // Whether the process runs a Qt Widgets application, without which no window can be made.
    static bool CanBeShown();

private:
    struct Widgets;
    std::unique_ptr<Widgets> widgets_;
};

}  // namespace qrv::speech
