#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "u_plug_info.h"

namespace qrv::kit {

// The program, as a plug-in reaches it: the host interface behind plain C++ calls. Holds its own
// reference to the host object while it lives.
class Host {
public:
    explicit Host(IQRVCore* core);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The language the plug-ins speak, for Pick: "Russian" when the program's language pack speaks Russian
    // (by the language its texts are filed under, as the editor decides), else "English".
    std::u16string Language() const;
    std::filesystem::path PluginsFolder() const;
    std::filesystem::path ProgramFolder() const;  // the folder that holds the plug-ins folder

    // A text in the service bar for a few seconds (QRV_COLOR_ and QRV_STYLE_ codes).
    void ShowText(std::u16string_view text, int32_t colour, int32_t style = QRV_STYLE_REGULAR);
    // A text in the service bar that the learner sees once the statistics window is closed and that stays
    // until the next answer or base; for a moment only, as ShowText, where the host is older than SDK 1.2.
    void ShowLastingText(std::u16string_view text, int32_t colour, int32_t style = QRV_STYLE_REGULAR);
    void Command(int32_t code);
    // Opens a base through the training options, handing back the options in force so that opening
    // changes nothing else.
    void OpenBase(const std::filesystem::path& base);

    // How the trainer took the last answer it checked; none where the host is older than SDK 1.3.
    std::optional<TAnswerCheck> LastAnswerCheck() const;

    // The options the host sent last; the plug-in base class keeps this up to date.
    void NoteOptions(const TTrOptions& sent);

    // The host interface itself, for a service the calls above do not cover or whose exact result counts.
    IQRVCore* Core() const { return core_; }

private:
    struct Options {
        bool rememberBase = true, blockNotices = true, statisticsShown = true;
    };
    std::u16string PackName() const;  // as GetLanguage gives it; empty before a pack is loaded
    Options CurrentOptions() const;

    IQRVCore* core_;
    IQRVCoreEx* coreEx_;            // null where the host is older than SDK 1.2
    IQRVAnswerCheck* answerCheck_;  // null where the host is older than SDK 1.3
    std::optional<Options> sent_;
};

}  // namespace qrv::kit
