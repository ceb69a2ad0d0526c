/*
 * Routes the review plugin's due-base path, writing and reading to the shared kit base helpers,
 * adding nothing of its own.
 */
#include "review/due_base.h"

#include "kit/companion_base.h"

namespace qrv::review {

std::filesystem::path DueBasePath(const std::filesystem::path& base) {
    return kit::CompanionBase(base, kit::kDueSuffix);
}

std::string DueBaseBytes(const std::vector<kit::BaseEntry>& entries) {
    return kit::BaseBytes(entries);
}

std::optional<std::vector<kit::BaseEntry>> ReadBaseEntriesOf(const std::filesystem::path& base) {
    return kit::ReadAllEntries(base);
}

}  // namespace qrv::review
