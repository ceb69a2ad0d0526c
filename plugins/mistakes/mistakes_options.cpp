/*
 * Reads and writes the two choices as booleans under one section of an options file.
 */
#include "mistakes/mistakes_options.h"

#include "kit/options_file.h"

namespace qrv::mistakes {

namespace {

// These section and key texts are what stored files hold, so changing any of them loses choices
// already saved.
constexpr const char* kSection = "Mistakes";
constexpr const char* kOnEarlyFinish = "Also on an early finish";
constexpr const char* kOpenAtOnce = "Open the mistakes base at once";

}  // namespace

MistakesOptions LoadOptions(const std::filesystem::path& file) {
    const kit::OptionsFile stored(file, kSection);
    MistakesOptions options;
    // Each read passes the struct's default, so a missing key leaves that choice off.
    options.onEarlyFinish = stored.ReadBool(kOnEarlyFinish, options.onEarlyFinish);
    options.openAtOnce = stored.ReadBool(kOpenAtOnce, options.openAtOnce);
    return options;
}

std::optional<std::string> SaveOptions(const std::filesystem::path& file, const MistakesOptions& options) {
    kit::OptionsFile stored(file, kSection);
    stored.PutBool(kOnEarlyFinish, options.onEarlyFinish);
    stored.PutBool(kOpenAtOnce, options.openAtOnce);
    return stored.Save();
}

}  // namespace qrv::mistakes
