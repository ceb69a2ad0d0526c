/*
 * Guards the companion bases that plug-ins write beside a base, using a ledger file that records,
 * for each companion path, its origin and the contents it may hold. Each call reads the candidate
 * file without following links and rereads the ledger, then judges from both whether the file is
 * ours. Writing saves a ledger that accepts both old and new contents, then replaces the file
 * atomically, then saves the new contents alone.
 */
#include "kit/companion_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kit/companion_base.h"
#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"

namespace qrv::kit {

namespace {

namespace fs = std::filesystem;

// 300 entries of three lines with room for long ones; the ledger of many bases.
constexpr size_t kLargestCompanion = size_t{4} << 20;
constexpr size_t kLargestLedger = size_t{16} << 20;

std::string Key(const fs::path& file) {
    // lexically_normal neither resolves links nor touches the disk, so two paths reaching one file
    // through a link get different keys.
    return file.lexically_normal().string();
}

const LedgerEntry* EntryOf(const Ledger& ledger, const std::string& key) {
    const auto found =
        std::find_if(ledger.begin(), ledger.end(), [&](const LedgerEntry& entry) { return entry.companion == key; });
    return found == ledger.end() ? nullptr : &*found;
}

bool Accepts(const LedgerEntry* entry, const Contents& contents) {
    // A null entry accepts nothing, so a companion without a ledger record is never ours.
    return entry && std::find(entry->accepted.begin(), entry->accepted.end(), contents) != entry->accepted.end();
}

void Forget(Ledger& ledger, const std::string& key) {
    std::erase_if(ledger, [&](const LedgerEntry& entry) { return entry.companion == key; });
}

enum class FileState { None, Regular, Stranger };

struct OwnFile {
    FileState state = FileState::None;
    std::string bytes;
};

// A file read only as itself: a link, a folder, a device or a file larger than `limit` is a stranger.
OwnFile ReadOwnFile(const fs::path& file, size_t limit) {
    // O_NOFOLLOW makes opening a symbolic link fail, and O_NONBLOCK keeps a FIFO from blocking the
    // open; both cases end as Stranger.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    // Only a missing file is None; any other failure, such as a refused permission, counts as
    // Stranger.
    if (!fd.Valid()) return {errno == ENOENT ? FileState::None : FileState::Stranger, {}};
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) > limit)
        return {FileState::Stranger, {}};
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {FileState::Stranger, {}};
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return {FileState::Regular, std::move(bytes)};
}

}  // namespace

struct CompanionFiles::Found {
    FileState state;
    Contents contents;
    Ledger ledger;
    std::string key;
};

CompanionFiles::CompanionFiles(fs::path ledgerFile) : ledgerFile_(std::move(ledgerFile)) {}

Ledger CompanionFiles::Read() const {
    const OwnFile ledger = ReadOwnFile(ledgerFile_, kLargestLedger);
    // A missing, oversized or unreadable ledger reads as empty, which makes every existing
    // companion a stranger.
    return ledger.state == FileState::Regular ? ParseLedger(ledger.bytes) : Ledger{};
}

std::optional<std::string> CompanionFiles::Save(const Ledger& ledger) const {
    if (auto failure = WriteFileAtomically(ledgerFile_, FormatLedger(ledger), SymbolicLinks::Refuse))
        return ledgerFile_.filename().string() + ": " + *failure;
    return std::nullopt;
}

CompanionFiles::Found CompanionFiles::Look(const fs::path& companion) const {
    OwnFile file = ReadOwnFile(companion, kLargestCompanion);
    // For a None or Stranger file the contents are those of empty bytes; they are used only when
    // the state is Regular.
    return {file.state, ContentsOf(file.bytes), Read(), Key(companion)};
}

// Also a file that holds just what is about to be written: replacing it loses nothing.
bool CompanionFiles::IsOurs(const Found& found, std::string_view bytes) const {
    // An absent file is ours to create; a link, folder or oversized file never is.
    if (found.state != FileState::Regular) return found.state == FileState::None;
    return found.contents == ContentsOf(bytes) || Accepts(EntryOf(found.ledger, found.key), found.contents);
}

CompanionOutcome CompanionFiles::Write(const fs::path& companion, const fs::path& origin, std::string_view bytes) {
    Found found = Look(companion);
    if (!IsOurs(found, bytes)) return {CompanionOutcome::Kind::NotOurs, {}};
    const Contents fresh = ContentsOf(bytes);
    const LedgerEntry settled{found.key, Key(origin), {fresh}};
    const LedgerEntry* known = EntryOf(found.ledger, found.key);
    // A second Write of the same bytes finds the file and the settled entry unchanged and returns
    // Done without touching the disk.
    if (found.state == FileState::Regular && found.contents == fresh && known && *known == settled) return {};

    Ledger& ledger = found.ledger;
    Forget(ledger, found.key);
    LedgerEntry pending = settled;
    // Keeping the old contents accepted means a kill between the two saves leaves a ledger that
    // matches the file, whichever version it holds.
    if (found.state == FileState::Regular && found.contents != fresh) pending.accepted.insert(pending.accepted.begin(), found.contents);
    ledger.push_back(pending);
    // When the ledger cannot be saved the companion is left untouched, so the file never holds
    // contents the ledger does not accept.
    if (auto failure = Save(ledger)) return {CompanionOutcome::Kind::Failed, *failure};
    if (auto failure = WriteFileAtomically(companion, bytes, SymbolicLinks::Refuse))
        return {CompanionOutcome::Kind::Failed, *failure};
    ledger.back() = settled;
    Save(ledger);  // not kept, the ledger still accepts what the file holds
    return {};
}

CompanionOutcome CompanionFiles::Remove(const fs::path& companion) {
    Found found = Look(companion);
    if (found.state == FileState::None) {
        if (EntryOf(found.ledger, found.key)) {
            Forget(found.ledger, found.key);
            Save(found.ledger);
        }
        return {};
    }
    // Removal needs recorded contents; unlike Write, a file that merely equals some given bytes is
    // not enough.
    if (found.state != FileState::Regular || !Accepts(EntryOf(found.ledger, found.key), found.contents))
        return {CompanionOutcome::Kind::NotOurs, {}};
    if (::unlink(companion.c_str()) != 0) return {CompanionOutcome::Kind::Failed, std::strerror(errno)};
    Forget(found.ledger, found.key);
    Save(found.ledger);  // not kept, the entry speaks of a file that is gone: harmless
    return {};
}

void CompanionFiles::Adopt(const fs::path& companion, const fs::path& origin, std::string_view bytes) {
    Ledger ledger = Read();
    const std::string key = Key(companion);
    // An existing entry wins even when its contents differ, so Adopt never overrides what Write
    // recorded.
    if (EntryOf(ledger, key)) return;
    ledger.push_back({key, Key(origin), {ContentsOf(bytes)}});
    Save(ledger);
}

std::optional<fs::path> CompanionFiles::OriginOf(const fs::path& base) const {
    const Found found = Look(base);
    const LedgerEntry* entry = EntryOf(found.ledger, found.key);
    if (found.state != FileState::Regular || !Accepts(entry, found.contents)) return std::nullopt;
    return fs::path(entry->origin);
}

fs::path CompanionFiles::Root(const fs::path& base) const {
    if (auto origin = OriginOf(base)) return *origin;
    // An unrecorded "X - due" falls back to its name and gives "X"; a plain base gives itself.
    return NamedOrigin(base).value_or(base);
}

}  // namespace qrv::kit
