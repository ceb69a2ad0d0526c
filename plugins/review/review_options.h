#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace qrv::review {

inline constexpr const char* kOptionsFile = "review.ini";

// The review's choices, kept in review.ini of the plug-ins folder.
struct ReviewOptions {
    bool everyRightIsGood = false;  // grade every right answer Good, however it was typed
};

// A missing or unreadable file or key keeps the first choice.
ReviewOptions LoadOptions(const std::filesystem::path& file);
// Writes the whole file at once, atomically; the system's reason when it cannot, the file then as it was.
std::optional<std::string> SaveOptions(const std::filesystem::path& file, const ReviewOptions& options);

}  // namespace qrv::review
