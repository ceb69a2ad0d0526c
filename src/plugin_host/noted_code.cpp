/*
 * Keeps a fixed table of code address ranges, each tagged with the crash record of its library, so
 * that a signal handler can look up a faulting address without locks or allocation. Noting and
 * forgetting run under a mutex and group entries under one id. A NotedCode owns one id and forgets
 * it when destroyed or assigned over. NotedOwnerOf reads only the atomic fields.
 */
#include "plugin_host/noted_code.h"

#include <array>
#include <atomic>
#include <mutex>

namespace qrv {

namespace {

// A free entry has end 0. Noting fills an entry's end last and forgetting empties it first, so a handler
// never matches an address against half of an entry.
struct NotedRange {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<const CrashRecord*> record{nullptr};
    uint64_t id = 0;  // whose entry it is; only noting and forgetting read it
};
static_assert(std::atomic<uintptr_t>::is_always_lock_free && std::atomic<const CrashRecord*>::is_always_lock_free,
              "a signal handler may read only lock-free atomics");

std::array<NotedRange, kNotedCodeRanges> gNoted;
std::mutex gNoting;
uint64_t gLastId = 0;

// The noting is all or nothing. It collects at most ranges.size() free entries and returns 0,
// touching nothing, when the list is empty or too few are free. For example, 3 ranges with only 2
// free entries note none of them.
uint64_t Note(const std::vector<CodeRange>& ranges, const CrashRecord* record) {
    const std::lock_guard noting(gNoting);
    std::vector<NotedRange*> free;
    for (NotedRange& entry : gNoted)
        if (entry.id == 0 && free.size() < ranges.size()) free.push_back(&entry);
    if (ranges.empty() || free.size() < ranges.size()) return 0;
    const uint64_t id = ++gLastId;
    // The default sequentially consistent stores publish record and begin before end. A handler
    // therefore skips the entry until it is complete.
    for (size_t n = 0; n < ranges.size(); ++n) {
        free[n]->id = id;
        free[n]->record = record;
        free[n]->begin = ranges[n].begin;
        free[n]->end = ranges[n].end;
    }
    return id;
}

void Forget(uint64_t id) noexcept {
    if (id == 0) return;
    const std::lock_guard noting(gNoting);
    for (NotedRange& entry : gNoted) {
        if (entry.id != id) continue;
        // Emptying end first makes the handler skip the entry before its other fields change.
        entry.end = 0;
        entry.begin = 0;
        entry.record = nullptr;
        entry.id = 0;
    }
}

}  // namespace

// id_ stays 0 when nothing could be noted, and the destructor then forgets nothing.
NotedCode::NotedCode(const std::vector<CodeRange>& ranges, const CrashRecord* record) : id_(Note(ranges, record)) {}

NotedCode::~NotedCode() {
    Forget(id_);
}

NotedCode::NotedCode(NotedCode&& other) noexcept : id_(other.id_) {
    other.id_ = 0;
}

NotedCode& NotedCode::operator=(NotedCode&& other) noexcept {
    if (this != &other) {
        // Forgets its own ranges before taking the other's id, so no ranges are left noted without
        // an owner.
        Forget(id_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void NoteProgramCode() {
    // A function-local static: the program's code is noted once per process and never forgotten.
    static const uint64_t noted = Note(ProgramCodeRanges(), nullptr);
    (void)noted;
}

// Returns the first entry that matches. A free entry has end 0, so every address skips it. For
// example, with an entry [0x1000, 0x2000), address 0x1800 passes both bounds and returns that
// entry's record. If end reads differently the second time, the entry was rewritten meanwhile and
// is skipped.
std::optional<const CrashRecord*> NotedOwnerOf(uintptr_t address) noexcept {
    for (const NotedRange& entry : gNoted) {
        const uintptr_t end = entry.end;
        if (address >= end) continue;
        const uintptr_t begin = entry.begin;
        const CrashRecord* record = entry.record;
        if (address >= begin && entry.end == end) return record;
    }
    return std::nullopt;
}

}  // namespace qrv
