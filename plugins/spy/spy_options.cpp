/*
 * Maps each probe to a key in the Spy section of an options file, and reads or writes all five as
 * booleans.
 */
#include "spy/spy_options.h"

#include "kit/options_file.h"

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
    // Reached only for a value outside the enumerators.
    return "";
}

SpyOptions LoadOptions(const std::filesystem::path& file) {
    const kit::OptionsFile stored(file, kSection);
    SpyOptions options;
    for (std::size_t n = 0; n < kProbeCount; ++n)
        options.on[n] = stored.ReadBool(ProbeKey(static_cast<Probe>(n)), options.on[n]);
    return options;
}

std::optional<std::string> SaveOptions(const std::filesystem::path& file, const SpyOptions& options) {
    kit::OptionsFile stored(file, kSection);
    for (std::size_t n = 0; n < kProbeCount; ++n) stored.PutBool(ProbeKey(static_cast<Probe>(n)), options.on[n]);
    return stored.Save();
}

}  // namespace qrv::spy
