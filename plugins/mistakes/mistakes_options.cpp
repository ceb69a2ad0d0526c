#include "mistakes/mistakes_options.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

namespace qrv::mistakes {

namespace {

constexpr const char* kSection = "Mistakes";
constexpr const char* kOnEarlyFinish = "Also on an early finish";
constexpr const char* kOpenAtOnce = "Open the mistakes base at once";

}  // namespace

MistakesOptions LoadOptions(const std::filesystem::path& file) {
    const IniFile ini(file);
    MistakesOptions options;
    options.onEarlyFinish = ini.ReadBool(kSection, kOnEarlyFinish, options.onEarlyFinish);
    options.openAtOnce = ini.ReadBool(kSection, kOpenAtOnce, options.openAtOnce);
    return options;
}

std::optional<std::string> SaveOptions(const std::filesystem::path& file, const MistakesOptions& options) {
    const auto line = [](const char* key, bool on) { return std::string(key) + (on ? "=1\r\n" : "=0\r\n"); };
    return WriteFileAtomically(file, std::string("[") + kSection + "]\r\n" +
                                         line(kOnEarlyFinish, options.onEarlyFinish) +
                                         line(kOpenAtOnce, options.openAtOnce));
}

}  // namespace qrv::mistakes
