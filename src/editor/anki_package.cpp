/*
 * Reads an Anki package held in memory as a zip archive. The archive is opened over the caller's
 * bytes, and the first collection entry found in kLayouts order is inflated under a byte limit
 * and, for the zstd layout, decompressed; the database bytes then go to ReadAnkiCollection. Media
 * lookup opens the archive again and reads its "media" entry. It finds the zip entry named for a
 * note's media name, either in a JSON map or in a Protocol Buffers list, and unpacks that entry
 * under its own limit. Each step carries its problem in a ReadFailure; one that tests false means
 * success.
 */
#include "editor/anki_package.h"

#include <zip.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "editor/anki_collection.h"
#include "editor/one_line.h"

namespace qrv::editor {
namespace {

// Newest first: a package holding several layouts is read in the newest.
struct CollectionLayout {
    // The zip entry's name inside the package.
    const char* name;
    // Whether the inflated entry is zstd frames that still need Decompress.
    bool zstd;
};
// Order matters: UnpackCollection takes the first of these names the archive holds.
constexpr std::array<CollectionLayout, 3> kLayouts{{
    {"collection.anki21b", true},
    {"collection.anki21", false},
    {"collection.anki2", false},
}};
// EntryBytes decompresses an entry whose inflated bytes start with these four bytes; other entries
// are returned as stored.
constexpr std::string_view kZstdMagic = "\x28\xB5\x2F\xFD";

// The read and decode step, 1 MiB; it is also why TooLarge shifts a limit right by 20 to report it
// in MiB.
constexpr size_t kChunk = size_t{1} << 20;

// Deleters for the unique_ptr aliases below, so every early return releases the archive, the open
// entry and the decoder.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
struct DecoderFreer {
    void operator()(ZSTD_DCtx* decoder) const { ZSTD_freeDCtx(decoder); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using ZipEntry = std::unique_ptr<zip_file_t, EntryCloser>;
using Decoder = std::unique_ptr<ZSTD_DCtx, DecoderFreer>;

// The bytes are meaningful only when failure tests false; every failing path returns them empty.
struct Unpacked {
    std::string bytes;
    ReadFailure failure;
};

Unpacked Failure(ReadProblem problem, std::string detail = {}, uint64_t number = 0) {
    return {{}, {problem, std::move(detail), number}};
}

// The failure's number is the limit in MiB: the default 512 << 20 reports 512.
Unpacked TooLarge(uint64_t limit) {
    return Failure(ReadProblem::CollectionTooLarge, {}, limit >> 20);
}

// libzip's text for the error, passed through OneLine with a bound of 160.
std::string ZipReason(zip_error_t* error) {
    return OneLine(zip_error_strerror(error), 160);
}

// The source is created with freep 0, so the archive reads the caller's bytes in place, and those
// bytes must outlive the returned Archive; reason is set only when opening fails.
Archive OpenArchive(std::string_view bytes, std::string& reason) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        reason = ZipReason(&error);
        // On failure zip_open_from_source leaves the source with the caller, so it is freed here;
        // on success the archive owns it.
        if (source) zip_source_free(source);
    }
    zip_error_fini(&error);
    return Archive(archive);
}

Unpacked Damaged(zip_t* archive) {
    return Failure(ReadProblem::DamagedZip, ZipReason(zip_get_error(archive)));
}

// The entry inflated, refused when it declares more than the limit, stopped when it inflates past it.
Unpacked InflateEntry(zip_t* archive, zip_int64_t index, uint64_t limit) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) return Damaged(archive);
    // Only a declared size can be refused here. An entry without one, or one whose declared size
    // is smaller than its content, is caught by the read loop.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit) return TooLarge(limit);
    const ZipEntry entry(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!entry) return Damaged(archive);
    Unpacked result;
    // The declared size, so that the bytes never grow past it by doubling; a lie only costs more copying.
    if (stat.valid & ZIP_STAT_SIZE) result.bytes.reserve(static_cast<size_t>(stat.size));
    // Grows the string by a chunk, reads into the new tail, then shrinks it to what was read. A
    // 2.5 MiB entry reads 1 MiB, 1 MiB and 0.5 MiB, and then 0 ends the loop.
    for (;;) {
        const size_t at = result.bytes.size();
        result.bytes.resize(at + kChunk);
        const zip_int64_t read = zip_fread(entry.get(), result.bytes.data() + at, kChunk);
        // The shrink comes before the error check, so a negative read adds nothing.
        result.bytes.resize(at + static_cast<size_t>(std::max<zip_int64_t>(read, 0)));
        if (read < 0) return Failure(ReadProblem::DamagedZip, OneLine(zip_file_strerror(entry.get()), 160));
        if (read == 0) return result;
        // The check comes after the bytes are appended, so an entry of exactly the limit passes,
        // and at most one chunk beyond the limit is read before refusing.
        if (result.bytes.size() > limit) return TooLarge(limit);
    }
}

// Runs the zstd frames through, handing each piece of output on; the content's size, or the failure.
template <typename Output>
ReadFailure Decode(std::string_view compressed, uint64_t limit, Output&& output) {
    // Each call has a decoder of its own, so the two passes in Decompress share no state.
    const Decoder decoder(ZSTD_createDCtx());
    std::string buffer(kChunk, '\0');
    ZSTD_inBuffer input{compressed.data(), compressed.size(), 0};
    // pending starts nonzero so the loop runs at least once; for empty input the check below then
    // reports it as cut short.
    size_t pending = 1;
    uint64_t total = 0;
    // ZSTD_decompressStream returns 0 only when a frame is complete and flushed, so the loop also
    // keeps draining output after all input is consumed.
    while (input.pos < input.size || pending != 0) {
        ZSTD_outBuffer out{buffer.data(), buffer.size(), 0};
        pending = ZSTD_decompressStream(decoder.get(), &out, &input);
        if (ZSTD_isError(pending)) return {ReadProblem::DamagedZstd, ZSTD_getErrorName(pending)};
        // With no output, no input left and a frame unfinished, no call can make progress: the
        // frames end early.
        if (out.pos == 0 && input.pos == input.size && pending != 0) return {ReadProblem::DamagedZstd, "cut short"};
        total += out.pos;
        // The limit is tested before the piece is handed on, so output never receives bytes past
        // it.
        if (total > limit) return {ReadProblem::CollectionTooLarge, {}, limit >> 20};
        output(std::string_view(buffer.data(), out.pos));
    }
    return {};
}

// The newest layout's zstd frames, decompressed under the same limit. Without a declared size they are run
// through twice, once to learn it, so that the bytes are allocated once and exactly.
Unpacked Decompress(std::string_view compressed, uint64_t limit) {
    // This reads only the first frame's header: ERROR means the bytes do not start a frame, and
    // UNKNOWN means that header carries no content size.
    const unsigned long long declared = ZSTD_getFrameContentSize(compressed.data(), compressed.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR) return Failure(ReadProblem::NotZstd);
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared > limit) return TooLarge(limit);
    Unpacked result;
    uint64_t size = declared;
    if (declared == ZSTD_CONTENTSIZE_UNKNOWN) {
        size = 0;
        // The first pass only counts the bytes, storing nothing, to learn the size to reserve.
        result.failure = Decode(compressed, limit, [&](std::string_view piece) { size += piece.size(); });
        if (result.failure) return result;
    }
    result.bytes.reserve(static_cast<size_t>(size));
    result.failure =
        Decode(compressed, std::min<uint64_t>(limit, size), [&](std::string_view piece) { result.bytes += piece; });
    // Partial output is dropped so a failure never carries content.
    if (result.failure) result.bytes.clear();
    return result;
}

// The first layout present wins; if it fails, that failure is returned rather than trying an older
// layout.
Unpacked UnpackCollection(zip_t* archive, const AnkiLimits& limits) {
    for (const CollectionLayout& layout : kLayouts) {
        const zip_int64_t index = zip_name_locate(archive, layout.name, 0);
        if (index < 0) continue;
        Unpacked entry = InflateEntry(archive, index, limits.collectionBytes);
        if (entry.failure || !layout.zstd) return entry;
        return Decompress(entry.bytes, limits.collectionBytes);
    }
    return Failure(ReadProblem::NoCollection);
}

// An entry's bytes, decompressed when the newest layout compressed them.
Unpacked EntryBytes(zip_t* archive, const char* name, uint64_t limit) {
    // A missing entry gives empty bytes and no failure, which ReadAnkiMedia reads as an empty
    // media map.
    const zip_int64_t index = zip_name_locate(archive, name, 0);
    if (index < 0) return {};
    Unpacked entry = InflateEntry(archive, index, limit);
    // Compression is judged by the entry's first bytes, not by the layout, so stored and zstd
    // entries are both read.
    if (entry.failure || !entry.bytes.starts_with(kZstdMagic)) return entry;
    return Decompress(entry.bytes, limit);
}

// The JSON string at `at` (its opening quote), decoded; `at` moves past it. Nothing when it is none.
std::optional<std::string> JsonString(std::string_view json, size_t& at) {
    if (at >= json.size() || json[at] != '"') return std::nullopt;
    std::string text;
    for (++at; at < json.size(); ++at) {
        const char c = json[at];
        if (c == '"') {
            ++at;
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++at >= json.size()) return std::nullopt;
        const char escaped = json[at];
        if (escaped == 'u') return std::nullopt;  // no media name Anki writes needs one
        // An escaped quote, backslash or slash is kept as that character; n and t become a newline
        // and a tab.
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    return std::nullopt;
}

// The older layouts' media map, {"0": "cat.mp3", ...}: the zip entry of the name.
std::optional<std::string> EntryInJsonMap(std::string_view json, std::string_view name) {
    // Scans a flat object of string pairs. After each pair, at lies past the value, and the next
    // quote starts the next key; any value that is not a string ends the search with nothing.
    for (size_t at = json.find('"'); at != std::string_view::npos; at = json.find('"', at)) {
        const std::optional<std::string> key = JsonString(json, at);
        if (!key) return std::nullopt;
        // Skips the blanks and the colon between key and value.
        at = json.find_first_not_of(" \t\r\n:", at);
        if (at == std::string_view::npos) return std::nullopt;
        const std::optional<std::string> value = JsonString(json, at);
        if (!value) return std::nullopt;
        // The key is the zip entry: in {"0": "cat.mp3"}, "cat.mp3" gives "0".
        if (*value == name) return key;
    }
    return std::nullopt;
}

// A Protocol Buffers base-128 varint, seven bits per byte, low bits first, with the high bit
// marking that more bytes follow. The bytes AC 02 give 0x2C | 2 << 7 = 300. Input ending first, or
// over ten bytes, gives nothing.
std::optional<uint64_t> Varint(std::string_view bytes, size_t& at) {
    uint64_t value = 0;
    for (int shift = 0; at < bytes.size() && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        value |= uint64_t{byte & 0x7Fu} << shift;
        if (!(byte & 0x80)) return value;
    }
    return std::nullopt;
}

// Protocol Buffers fields of a message: number, and the bytes of a length-delimited one or the value of a
// varint; false when the message is broken.
template <typename Field>
bool EachField(std::string_view message, Field&& field) {
    for (size_t at = 0; at < message.size();) {
        const auto key = Varint(message, at);
        if (!key) return false;
        // A field key is the field number shifted left by three, OR'd with the wire type.
        const uint64_t number = *key >> 3, type = *key & 7;
        // Only varint (0) and length-delimited (2) fields are read; any other wire type counts as
        // a broken message.
        if (type == 0) {
            const auto value = Varint(message, at);
            if (!value) return false;
            field(number, std::string_view(), *value);
        } else if (type == 2) {
            const auto length = Varint(message, at);
            // The length is compared with what remains, so the substr never runs past the message.
            if (!length || *length > message.size() - at) return false;
            field(number, message.substr(at, *length), 0);
            at += *length;
        } else {
            return false;
        }
    }
    return true;
}

// The newest layout's media list, MediaEntries { repeated MediaEntry entries = 1; } with MediaEntry { string
// name = 1; ...; uint32 legacy_zip_filename = 255; }: an entry's zip entry is that number, else its place.
std::optional<std::string> EntryInMediaList(std::string_view list, std::string_view name) {
    std::optional<std::string> found;
    size_t place = 0;
    // EachField's result is not checked, so in a list that breaks partway, entries before the
    // break can still match.
    EachField(list, [&](uint64_t number, std::string_view entry, uint64_t) {
        // After a match, later entries are skipped, so the first entry of that name wins.
        if (number != 1 || found) return;
        std::string_view entryName;
        std::optional<uint64_t> zipName;
        EachField(entry, [&](uint64_t inner, std::string_view text, uint64_t value) {
            if (inner == 1) entryName = text;
            if (inner == 255) zipName = value;
        });
        // place counts field-1 entries from 0: a third entry without field 255 names zip entry
        // "2".
        if (entryName == name) found = std::to_string(zipName.value_or(place));
        ++place;
    });
    return found;
}

}  // namespace

bool LooksLikeZip(std::string_view bytes) {
    return bytes.starts_with(std::string_view("PK\3\4", 4)) || bytes.starts_with(std::string_view("PK\5\6", 4));
}

// The signature is checked first, so bytes that are not a zip get NotAPackage rather than a libzip
// message.
SourceTable ReadAnkiPackage(std::string_view bytes, const AnkiLimits& limits) {
    SourceTable table;
    if (!LooksLikeZip(bytes)) {
        table.failure.problem = ReadProblem::NotAPackage;
        return table;
    }
    std::string reason;
    const Archive archive = OpenArchive(bytes, reason);
    if (!archive) {
        table.failure = {ReadProblem::DamagedZip, reason};
        return table;
    }
    Unpacked collection = UnpackCollection(archive.get(), limits);
    if (collection.failure) {
        table.failure = std::move(collection.failure);
        return table;
    }
    // collection.bytes is passed as a mutable string because ReadAnkiCollection may change the
    // database bytes in place.
    return ReadAnkiCollection(collection.bytes);
}

AnkiMedia ReadAnkiMedia(std::string_view package, std::string_view name, const AnkiLimits& limits) {
    std::string reason;
    // Bytes that are not a zip are reported as DamagedZip with an empty reason.
    const Archive archive = LooksLikeZip(package) ? OpenArchive(package, reason) : nullptr;
    if (!archive) return {{}, {ReadProblem::DamagedZip, reason}};
    // The media map is bounded by the collection limit, not the media file limit.
    Unpacked map = EntryBytes(archive.get(), "media", limits.collectionBytes);
    if (map.failure) return {{}, std::move(map.failure)};
    // The Protocol Buffers list is assumed only when the newest collection is present and the map
    // does not open with a brace; every other case is read as the JSON map.
    const bool list = zip_name_locate(archive.get(), "collection.anki21b", 0) >= 0 && !map.bytes.starts_with("{");
    const std::optional<std::string> entry = list ? EntryInMediaList(map.bytes, name) : EntryInJsonMap(map.bytes, name);
    // A name the map does not list gives empty bytes and no failure.
    if (!entry) return {};
    // The media file is unpacked under its own limit, and decompressed when it starts with the
    // zstd bytes.
    Unpacked file = EntryBytes(archive.get(), entry->c_str(), limits.mediaFileBytes);
    return {std::move(file.bytes), std::move(file.failure)};
}

}  // namespace qrv::editor
