#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace qrv::spy {

// The host services the spy may try, each at its own moment. None ends or closes the program.
enum class Probe {
    LanguageAndFolder,  // GetLanguage and GetPluginsPath, on PM_PLUGIN_START
    Bases,              // GetBases, on PM_BASE_OPENED
    Echo,               // SetServiceText with the name of each notification
    LockAndUnlock,      // LockTraining(1), then LockTraining(0), on PM_ANSWER_CHECKED
    ClearAnswer,        // DoCommand(HC_CLEAR_ANSWER), on PM_ANSWER_CHECKED
};
inline constexpr std::size_t kProbeCount = 5;

// Which probes are on, kept in spy.ini of the plug-ins folder. The services that only read are on at
// first; those that change what the user sees are off.
struct SpyOptions {
    std::array<bool, kProbeCount> on{true, true, false, false, false};

    bool Has(Probe probe) const { return on[static_cast<std::size_t>(probe)]; }
    void Set(Probe probe, bool value) { on[static_cast<std::size_t>(probe)] = value; }
};

// The key of a probe in spy.ini.
const char* ProbeKey(Probe probe);

// A missing or unreadable file or key keeps the first choice.
SpyOptions LoadOptions(const std::filesystem::path& file);
// Writes the whole file at once, atomically; the system's reason when it cannot, the file then as it was.
std::optional<std::string> SaveOptions(const std::filesystem::path& file, const SpyOptions& options);

}  // namespace qrv::spy
