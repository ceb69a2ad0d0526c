#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace qrv::mistakes {

// The drill's choices, kept in mistakes.ini of the plug-ins folder. Both are off at first.
struct MistakesOptions {
    bool onEarlyFinish = false;  // keep the mistakes also when the learner finishes before the end
    bool openAtOnce = false;     // open the mistakes base as soon as it is saved
};

// A missing or unreadable file or key keeps the first choice.
MistakesOptions LoadOptions(const std::filesystem::path& file);
// Writes the whole file at once, atomically; the system's reason when it cannot, the file then as it was.
std::optional<std::string> SaveOptions(const std::filesystem::path& file, const MistakesOptions& options);

}  // namespace qrv::mistakes
