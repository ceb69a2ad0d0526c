/*
 * Turns the ledger into tab-separated text and back. The text starts with a header, and each line
 * holds the escaped companion path, the escaped origin and the accepted contents as
 * space-separated "size:hash" tokens. Parsing drops a malformed line without failing as a whole,
 * and ContentsOf supplies the fingerprints those tokens record.
 */
#include "kit/companion_ledger.h"

#include <charconv>
#include <optional>

#include "kit/escaped_field.h"

namespace qrv::kit {

namespace {

constexpr std::string_view kHeader = "companion\torigin\tcontents\n";

std::string Hex(uint64_t value) {
    char digits[16];
    // Fills from the right with zero padding, so 255 gives "00000000000000ff".
    for (int i = 15; i >= 0; --i, value >>= 4) digits[i] = "0123456789abcdef"[value & 0xF];
    return std::string(digits, 16);
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars must consume the whole text, so "42x" is rejected.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "size:hash", e.g. "42:00ff00ff00ff00ff".
std::optional<Contents> ParseContents(std::string_view text) {
    const size_t colon = text.find(':');
    // The hash must be exactly 16 hex digits, as Hex writes it; the size may have any length that
    // parses.
    if (colon == std::string_view::npos || text.size() - colon - 1 != 16) return std::nullopt;
    const auto size = ParseNumber<uint64_t>(text.substr(0, colon), 10);
    const auto hash = ParseNumber<uint64_t>(text.substr(colon + 1), 16);
    if (!size || !hash) return std::nullopt;
    return Contents{*size, *hash};
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    // Each separator ends a part, so "a\tb\t" splits into "a", "b" and an empty last part.
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

std::optional<LedgerEntry> ParseEntry(std::string_view line) {
    const std::vector<std::string_view> fields = Split(line, '\t');
    if (fields.size() != 3) return std::nullopt;
    LedgerEntry entry;
    auto companion = UnescapeField(fields[0]), origin = UnescapeField(fields[1]);
    if (!companion || !origin || companion->empty() || origin->empty()) return std::nullopt;
    entry.companion = std::move(*companion);
    entry.origin = std::move(*origin);
    // An empty contents field splits into one empty token, which fails to parse and drops the
    // line, so a read entry always has at least one accepted contents.
    for (std::string_view text : Split(fields[2], ' ')) {
        const auto contents = ParseContents(text);
        if (!contents) return std::nullopt;
        entry.accepted.push_back(*contents);
    }
    return entry;
}

}  // namespace

// FNV-1a: the record tells the plug-in's own file from a learner's, not a file from a forger's.
Contents ContentsOf(std::string_view bytes) {
    // These are the 64-bit FNV-1a offset basis and prime; the size is kept alongside the hash, so
    // equal hashes of different lengths still differ.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return {bytes.size(), hash};
}

std::string FormatLedger(const Ledger& ledger) {
    std::string text(kHeader);
    for (const LedgerEntry& entry : ledger) {
        text += EscapeField(entry.companion) + '\t' + EscapeField(entry.origin) + '\t';
        for (size_t i = 0; i < entry.accepted.size(); ++i)
            text += (i ? " " : "") + std::to_string(entry.accepted[i].size) + ':' + Hex(entry.accepted[i].hash);
        text += '\n';
    }
    return text;
}

Ledger ParseLedger(std::string_view text) {
    Ledger ledger;
    for (std::string_view line : Split(text, '\n')) {
        // The header is compared without its newline, which Split removed; blank lines, including
        // the one after the final newline, are skipped.
        if (line.empty() || line == kHeader.substr(0, kHeader.size() - 1)) continue;
        if (auto entry = ParseEntry(line)) ledger.push_back(std::move(*entry));
    }
    return ledger;
}

}  // namespace qrv::kit
