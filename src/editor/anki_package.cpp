#include "editor/anki_package.h"

#include <zip.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "editor/anki_collection.h"

namespace qrv::editor {
namespace {

// Newest first: a package holding several layouts is read in the newest.
struct CollectionLayout {
    const char* name;
    bool zstd;
};
constexpr std::array<CollectionLayout, 3> kLayouts{{
    {"collection.anki21b", true},
    {"collection.anki21", false},
    {"collection.anki2", false},
}};

constexpr size_t kChunk = size_t{1} << 20;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

struct Unpacked {
    std::string bytes;
    std::string error;
};

std::string Damaged() {
    return "The Anki package is damaged or cut short: its zip archive cannot be read.";
}

std::string TooLarge(const AnkiLimits& limits) {
    return "The Anki package's collection would unpack to more than " + std::to_string(limits.collectionBytes >> 20) +
           " MiB; it was not unpacked (a zip bomb?).";
}

Archive OpenArchive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) return nullptr;
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return Archive(archive);
}

// The entry inflated, refused when it declares more than the limit, stopped when it inflates past it.
Unpacked InflateEntry(zip_t* archive, zip_int64_t index, const AnkiLimits& limits) {
    Unpacked result;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        result.error = Damaged();
        return result;
    }
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limits.collectionBytes) {
        result.error = TooLarge(limits);
        return result;
    }
    const Entry entry(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!entry) {
        result.error = Damaged();
        return result;
    }
    for (;;) {
        const size_t at = result.bytes.size();
        result.bytes.resize(at + kChunk);
        const zip_int64_t read = zip_fread(entry.get(), result.bytes.data() + at, kChunk);
        result.bytes.resize(at + static_cast<size_t>(std::max<zip_int64_t>(read, 0)));
        if (read < 0) {
            result.error = Damaged();
            return result;
        }
        if (read == 0) return result;
        if (result.bytes.size() > limits.collectionBytes) {
            result.error = TooLarge(limits);
            return result;
        }
    }
}

struct DecoderFreer {
    void operator()(ZSTD_DCtx* decoder) const { ZSTD_freeDCtx(decoder); }
};

// The newest layout's collection, zstd frames, decompressed under the same limit.
Unpacked Decompress(std::string_view compressed, const AnkiLimits& limits) {
    Unpacked result;
    const unsigned long long declared = ZSTD_getFrameContentSize(compressed.data(), compressed.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR) {
        result.error = "The Anki package's collection is damaged: it is not zstd-compressed.";
        return result;
    }
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared > limits.collectionBytes) {
        result.error = TooLarge(limits);
        return result;
    }
    const std::unique_ptr<ZSTD_DCtx, DecoderFreer> decoder(ZSTD_createDCtx());
    ZSTD_inBuffer input{compressed.data(), compressed.size(), 0};
    size_t pending = 1;
    while (input.pos < input.size || pending != 0) {
        const size_t at = result.bytes.size();
        result.bytes.resize(at + kChunk);
        ZSTD_outBuffer output{result.bytes.data() + at, kChunk, 0};
        pending = ZSTD_decompressStream(decoder.get(), &output, &input);
        result.bytes.resize(at + output.pos);
        if (ZSTD_isError(pending) || (output.pos == 0 && input.pos == input.size && pending != 0)) {
            result.error = "The Anki package's collection is damaged or cut short: it cannot be decompressed.";
            return result;
        }
        if (result.bytes.size() > limits.collectionBytes) {
            result.error = TooLarge(limits);
            return result;
        }
    }
    return result;
}

Unpacked UnpackCollection(std::string_view package, const AnkiLimits& limits) {
    const Archive archive = OpenArchive(package);
    if (!archive) return {{}, Damaged()};
    for (const CollectionLayout& layout : kLayouts) {
        const zip_int64_t index = zip_name_locate(archive.get(), layout.name, 0);
        if (index < 0) continue;
        Unpacked entry = InflateEntry(archive.get(), index, limits);
        if (!entry.error.empty() || !layout.zstd) return entry;
        return Decompress(entry.bytes, limits);
    }
    return {{}, "The Anki package holds no collection: it is not a deck exported by Anki."};
}

}  // namespace

bool LooksLikeZip(std::string_view bytes) {
    return bytes.starts_with(std::string_view("PK\3\4", 4)) || bytes.starts_with(std::string_view("PK\5\6", 4));
}

AnkiNotes ReadAnkiPackage(std::string_view bytes) {
    return ReadAnkiPackage(bytes, AnkiLimits{});
}

AnkiNotes ReadAnkiPackage(std::string_view bytes, const AnkiLimits& limits) {
    AnkiNotes result;
    if (!LooksLikeZip(bytes)) {
        result.error = "The file is not an Anki package: it is not a zip archive.";
        return result;
    }
    Unpacked collection = UnpackCollection(bytes, limits);
    if (!collection.error.empty()) {
        result.error = std::move(collection.error);
        return result;
    }
    return ReadAnkiCollection(collection.bytes);
}

}  // namespace qrv::editor
