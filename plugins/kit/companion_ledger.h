#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::kit {

// What a file held when a plug-in wrote it, told apart from other contents by its size and a 64-bit hash.
struct Contents {
    uint64_t size = 0;
    uint64_t hash = 0;
    bool operator==(const Contents&) const = default;
};
Contents ContentsOf(std::string_view bytes);

// A companion base a plug-in wrote: where, from which base, and what it may hold. While a write is under
// way (or was killed) two contents are accepted, the old and the new, so that the file agrees with its
// record whichever of the two it holds.
struct LedgerEntry {
    std::string companion, origin;  // full paths, as the file system names them
    std::vector<Contents> accepted;
    bool operator==(const LedgerEntry&) const = default;
};
using Ledger = std::vector<LedgerEntry>;

// A line an entry, the paths escaped (\\, \t, \n, \r); a line that cannot be read is left out, so that
// a damaged ledger makes files strangers, never ours.
std::string FormatLedger(const Ledger& ledger);
Ledger ParseLedger(std::string_view text);

}  // namespace qrv::kit
