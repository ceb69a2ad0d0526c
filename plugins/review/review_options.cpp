/*
 * Loads and saves the review options as one boolean key in the "Spaced review" section of an
 * options file.
 */
#include "review/review_options.h"

#include "kit/options_file.h"

namespace qrv::review {

namespace {

constexpr const char* kSection = "Spaced review";
constexpr const char* kEveryRightIsGood = "Every right answer is Good";

}  // namespace

ReviewOptions LoadOptions(const std::filesystem::path& file) {
    const kit::OptionsFile stored(file, kSection);
    ReviewOptions options;
    // The struct's default is passed as the fallback for a missing or unreadable key.
    options.everyRightIsGood = stored.ReadBool(kEveryRightIsGood, options.everyRightIsGood);
    return options;
}

std::optional<std::string> SaveOptions(const std::filesystem::path& file, const ReviewOptions& options) {
    kit::OptionsFile stored(file, kSection);
    stored.PutBool(kEveryRightIsGood, options.everyRightIsGood);
    return stored.Save();
}

}  // namespace qrv::review
