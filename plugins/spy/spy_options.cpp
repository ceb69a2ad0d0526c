#include "spy/spy_options.h"

#include "platform/ini_file.h"
#include "platform/atomic_file.h"

namespace qrv::spy {

namespace {

constexpr const char* kSection = "Spy";

}  // namespace

const char* ProbeKey(Probe probe) {
    switch (probe) {
        case Probe::LanguageAndFolder: return "GetLanguage and GetPluginsPath";
        case Probe::Bases: return "GetBases";
        case Probe::Echo: return "SetServiceText";
        case Probe::LockAndUnlock: return "LockTraining";
        case Probe::ClearAnswer: return "HC_CLEAR_ANSWER";
    }
    return "";
}

SpyOptions LoadOptions(const std::filesystem::path& file) {
    const IniFile ini(file);
    SpyOptions options;
    for (std::size_t n = 0; n < kProbeCount; ++n)
        options.on[n] = ini.ReadBool(kSection, ProbeKey(static_cast<Probe>(n)), options.on[n]);
    return options;
}

std::optional<std::string> SaveOptions(const std::filesystem::path& file, const SpyOptions& options) {
    std::string text = std::string("[") + kSection + "]\r\n";
    for (std::size_t n = 0; n < kProbeCount; ++n)
        text += std::string(ProbeKey(static_cast<Probe>(n))) + "=" + (options.on[n] ? "1" : "0") + "\r\n";
    return WriteFileAtomically(file, text);
}

}  // namespace qrv::spy
