#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::speech {

// The arguments espeak-ng gets for one text: its voice and speed, then "--" so that a text starting with
// "-" is never read as an option. A text longer than any word is cut (whole characters kept).
std::vector<std::string> SpeechArguments(std::string_view program, std::string_view voice, int speed,
                                         std::u16string_view text);

// espeak-ng saying one text at a time, found on PATH at each text and started without a shell, its input,
// output and errors on /dev/null, in a process group of its own. Nothing waits for it: a new text stops
// the one still being said (its whole group). A thread of each child's own reaps it the moment it ends,
// so no zombie stays behind, and a child is signalled only while it is not reaped yet, when its process ID
// cannot have passed to another process.
class Speaker {
public:
    enum class Result { Started, NotFound, Failed };
    struct Outcome {
        Result result = Result::Started;
        std::string reason;  // the system's words when it failed
    };

    explicit Speaker(std::string program = "espeak-ng");
    ~Speaker();  // stops the text being said
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    Outcome Say(std::string_view voice, int speed, std::u16string_view text);
    void Stop();

    // The program file Say would start now.
    std::optional<std::filesystem::path> Program() const;

private:
    class Child;
    std::string program_;
    std::shared_ptr<Child> speaking_;
};

}  // namespace qrv::speech
