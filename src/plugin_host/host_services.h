#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qrv {

// The state of one training entry as plug-ins are told it.
struct TrInfo {
    std::u16string baseName, basePath, word, translation, answer, clock;
    bool active = false, answerRight = false;
    int32_t position = 0, entryCount = 0, entryIndex = 0;
    int32_t correctWords = 0, incorrectWords = 0, correctLetters = 0, incorrectLetters = 0;
};

// The training options, as plug-ins are told them and as a plug-in asks to apply them.
struct TrOptions {
    std::u16string basePath;
    bool rememberBase = false, blockNotices = false, statistics = false, showLocked = false, finishLocked = false;
};

// A plug-in's text for the service bar, with the notice colour and style codes.
struct ServiceText {
    std::u16string text;
    int32_t colour = 0;
    int32_t style = 0;
};

// How the trainer took the last answer it checked.
struct AnswerCheck {
    enum class Verdict { Wrong, Exact, ByRules };
    int32_t entryIndex = 0;  // 0 when no answer was checked since the base was opened or the pass started again
    Verdict verdict = Verdict::Wrong;
    bool shown = false;  // the show button revealed the entry's translation before the answer
};

// What the test module hands over on HC_NEXT_ENTRY.
struct ModuleEntry {
    std::u16string word;
    int32_t position = 0;
    int32_t entryCount = 0;
};

// What the plug-in host needs of the trainer. The host calls it on the user-interface thread, often from
// inside a plug-in's call, so every operation may run while another one is in progress.
class HostServices {
public:
    virtual ~HostServices() = default;

    // The name of the language in use; empty while no language pack was loaded.
    virtual std::u16string GetLanguage() = 0;
    // Every command code but HC_PLUGINS_OFF, which the host carries out itself; unknown codes do nothing.
    virtual void DoCommand(int32_t code) = 0;
    // Shows a plug-in's text for a while; false when the text is empty.
    virtual bool SetServiceText(const ServiceText& text) = 0;
    // Shows a plug-in's text once the statistics window is closed, until the next answer or base; false
    // when the text is empty.
    virtual bool SetLastingServiceText(const ServiceText& text) = 0;
    // The training options in force, as they would be sent now (no base path).
    virtual TrOptions GetTrOptions() = 0;
    virtual void SetTrOptions(const TrOptions& options) = 0;
    virtual void LockTraining(bool lock) = 0;
    virtual AnswerCheck LastAnswerCheck() = 0;
    // The paths of the five recent bases (8-bit store), empty where none is remembered.
    virtual std::array<std::string, 5> GetBases() = 0;

    // The text that starts a Plug-ins page row of a plug-in switched on, or off (language texts 86, 87).
    virtual std::u16string PluginMark(bool on) = 0;
    // A modal box with an OK button; returns when the user closed it.
    virtual void ShowMessage(const std::u16string& text) = 0;
    // An error that ended a host operation, shown as the window shows the errors of its handlers.
    virtual void ShowError(const std::u16string& text) = 0;
    // The texts or the number of the Plug-ins page's rows changed.
    virtual void PluginRowsChanged() = 0;
    // The states of the plug-ins changed outside the page's own handlers (HC_PLUGINS_OFF).
    virtual void SwitchPlugControls() = 0;
};

}  // namespace qrv
