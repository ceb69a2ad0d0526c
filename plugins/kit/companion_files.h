#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kit/companion_ledger.h"

namespace qrv::kit {

// The ledger of the companion bases the bundled plug-ins wrote, in the plug-ins folder.
inline constexpr const char* kCompanionLedgerFile = "companions.tsv";

// What became of a companion base a plug-in meant to write or remove.
struct CompanionOutcome {
    enum class Kind {
        Done,     // written, or removed (or there was none)
        NotOurs,  // a file of that name the plug-ins did not write, or no regular file: left as it is
        Failed,   // the system refused; the file is as it was
    } kind = Kind::Done;
    std::string reason;  // the system's words, when it refused
};

// The one rule for what a bundled plug-in writes beside a base: a companion base is written, replaced or
// removed only while it is none there yet or a regular file holding what a plug-in wrote there, as the
// ledger records; a learner's own file of that name, a link or a folder is left alone.
//
// The ledger and the file cannot disagree after a kill: the ledger first accepts the old and the new
// contents, then the file is replaced atomically, then the ledger keeps the new contents alone.
class CompanionFiles {
public:
    explicit CompanionFiles(std::filesystem::path ledgerFile);

    // Writes `bytes` as the companion of `origin`.
    CompanionOutcome Write(const std::filesystem::path& companion, const std::filesystem::path& origin,
                           std::string_view bytes);
    CompanionOutcome Remove(const std::filesystem::path& companion);
    // Records a file written before the ledger kept it (holding `bytes`), unless the ledger knows it.
    void Adopt(const std::filesystem::path& companion, const std::filesystem::path& origin, std::string_view bytes);

    // The base a companion was written from, while it holds what was written; else nothing.
    std::optional<std::filesystem::path> OriginOf(const std::filesystem::path& base) const;
    // The base a base's companions belong with: its origin, as the ledger or else its name says, or itself.
    std::filesystem::path Root(const std::filesystem::path& base) const;

private:
    struct Found;
    Found Look(const std::filesystem::path& companion) const;
    bool IsOurs(const Found& found, std::string_view bytes) const;
    std::optional<std::string> Save(const Ledger& ledger) const;
    Ledger Read() const;

    std::filesystem::path ledgerFile_;
};

}  // namespace qrv::kit
