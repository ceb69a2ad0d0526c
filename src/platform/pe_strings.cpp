/*
 * Reads the string resources of a PE image straight from its bytes, without any loader.
 * ReadHeaders checks the DOS and PE signatures and takes the resource directory's RVA and the
 * section table; ResolveRva turns RVAs into file ranges; ResourceWalker walks the resource tree
 * from its root through type, block id and language, and collects one data range per string block.
 * StringTable keeps the file bytes together with those ranges, and Load decodes one
 * length-prefixed UTF-16 string from a block when asked. Every read goes through ByteView, which
 * returns nullopt rather than read past the bytes, so a damaged file yields either no table or
 * missing texts.
 */
#include "platform/pe_strings.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace qrv {

namespace {

constexpr uint16_t kDosMagic = 0x5A4D;         // "MZ"
constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr std::size_t kDosLfanewOffset = 0x3C;
constexpr std::size_t kFileHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
// The classic loader limit; every RVA lookup scans the table, so a crafted count must not multiply it.
constexpr uint16_t kMaxSections = 96;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint32_t kRtString = 6;
constexpr std::size_t kStringsPerBlock = 16;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr uint32_t kHighBit = 0x80000000u;
constexpr uint32_t kMaxBlockId = 0xFFFF;
constexpr uint32_t kMaxLanguageId = 0xFFFF;
// Directories may overlap or point back at each other; this caps the work a crafted file can cause.
constexpr std::size_t kMaxVisitedEntries = 1u << 16;

class ByteView {
public:
    explicit ByteView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    // Checks offset first so that size - offset cannot wrap: with 10 bytes, Has(8, 4) is false and
    // Has(10, 0) is true.
    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::optional<uint16_t> U16(uint64_t offset) const {
        if (!Has(offset, 2)) return std::nullopt;
        // Little-endian, low byte first.
        return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
    }
    std::optional<uint32_t> U32(uint64_t offset) const {
        if (!Has(offset, 4)) return std::nullopt;
        return static_cast<uint32_t>(bytes_[offset]) | static_cast<uint32_t>(bytes_[offset + 1]) << 8 |
               static_cast<uint32_t>(bytes_[offset + 2]) << 16 | static_cast<uint32_t>(bytes_[offset + 3]) << 24;
    }

private:
    std::span<const uint8_t> bytes_;
};

struct Section {
    uint32_t virtualAddress = 0;
    uint32_t virtualSize = 0;
    uint32_t rawSize = 0;
    uint32_t rawOffset = 0;
};

struct FileRange {
    std::size_t offset = 0;
    std::size_t size = 0;
};

struct ImageHeaders {
    std::vector<Section> sections;
    uint32_t resourceRva = 0;  // 0: no resources
};

struct OptionalHeaderLayout {
    std::size_t rvaCountOffset;
    std::size_t dataDirectoriesOffset;
};

// Only the two known magics have a layout, and any other magic rejects the image; in both, the
// directory count sits 4 bytes before the directory array.
std::optional<OptionalHeaderLayout> LayoutFor(uint16_t magic) {
    if (magic == kPe32Magic) return OptionalHeaderLayout{92, 96};
    if (magic == kPe32PlusMagic) return OptionalHeaderLayout{108, 112};
    return std::nullopt;
}

// Returns 0, an image without resources, when the resource entry does not exist or has size 0;
// returns nullopt only when the header cannot be read or its magic is unknown.
std::optional<uint32_t> ReadResourceRva(const ByteView& file, uint64_t optionalHeader, uint16_t optionalSize) {
    const auto magic = file.U16(optionalHeader);
    if (!magic) return std::nullopt;
    const auto layout = LayoutFor(*magic);
    // Besides rejecting a header too short to reach the directories, this keeps the subtraction
    // below from wrapping.
    if (!layout || optionalSize < layout->dataDirectoriesOffset) return std::nullopt;
    const auto declaredCount = file.U32(optionalHeader + layout->rvaCountOffset);
    if (!declaredCount) return std::nullopt;
    // The declared count holds only as far as optionalSize allows: a PE32 header of 112 bytes fits
    // (112 - 96) / 8 = 2 entries, too few for index 2, so the image counts as having no resources.
    const uint64_t fittingCount = (optionalSize - layout->dataDirectoriesOffset) / 8;
    if (std::min<uint64_t>(*declaredCount, fittingCount) <= kResourceDirectoryIndex) return 0u;
    const uint64_t entry = optionalHeader + layout->dataDirectoriesOffset + 8 * kResourceDirectoryIndex;
    const auto rva = file.U32(entry);
    const auto size = file.U32(entry + 4);
    if (!rva || !size) return std::nullopt;
    // A zero-size entry means no resources even when its RVA is set.
    return *size == 0 ? 0u : *rva;
}

std::optional<std::vector<Section>> ReadSections(const ByteView& file, uint64_t table, uint16_t count) {
    // Checking once that the whole table fits is what makes the unchecked dereferences in the loop
    // sound.
    if (count > kMaxSections || !file.Has(table, uint64_t{count} * kSectionHeaderSize)) return std::nullopt;
    std::vector<Section> sections(count);
    for (uint16_t i = 0; i < count; ++i) {
        const uint64_t header = table + uint64_t{i} * kSectionHeaderSize;
        sections[i] =
            Section{*file.U32(header + 12), *file.U32(header + 8), *file.U32(header + 16), *file.U32(header + 20)};
    }
    return sections;
}

std::optional<ImageHeaders> ReadHeaders(const ByteView& file) {
    if (file.U16(0) != kDosMagic) return std::nullopt;
    const auto peOffset = file.U32(kDosLfanewOffset);
    // The PE offset comes from the file, so it passes through U32's bounds check; an offset past
    // the end fails here.
    if (!peOffset || file.U32(*peOffset) != kPeSignature) return std::nullopt;
    const uint64_t fileHeader = uint64_t{*peOffset} + 4;
    // Once the 20-byte file header is known to fit, the two U16 reads below cannot fail, which
    // their dereferences rely on.
    if (!file.Has(fileHeader, kFileHeaderSize)) return std::nullopt;
    const uint16_t sectionCount = *file.U16(fileHeader + 2);
    const uint16_t optionalSize = *file.U16(fileHeader + 16);
    const uint64_t optionalHeader = fileHeader + kFileHeaderSize;
    // The section table follows the optional header directly, so the header's declared size must
    // fit before either is read.
    if (!file.Has(optionalHeader, optionalSize)) return std::nullopt;
    auto resourceRva = ReadResourceRva(file, optionalHeader, optionalSize);
    auto sections = ReadSections(file, optionalHeader + optionalSize, sectionCount);
    // A failure in either part rejects the whole image.
    if (!resourceRva || !sections) return std::nullopt;
    return ImageHeaders{std::move(*sections), *resourceRva};
}

// Where the bytes at an RVA lie in the file, and how many follow within the same section. Bytes the
// loader would zero-fill (past the raw data) are not resolvable.
std::optional<FileRange> ResolveRva(const std::vector<Section>& sections, std::size_t fileSize, uint32_t rva) {
    for (const Section& section : sections) {
        // A section with virtual size 0 is measured by its raw size.
        const uint64_t extent = section.virtualSize != 0 ? section.virtualSize : section.rawSize;
        if (rva < section.virtualAddress || rva - section.virtualAddress >= extent) continue;
        const uint64_t delta = rva - section.virtualAddress;
        const uint64_t offset = uint64_t{section.rawOffset} + delta;
        // The first section that covers the RVA decides, and later overlapping sections are not
        // tried; an RVA past that section's raw data, or past the end of the file, cannot be
        // resolved.
        if (delta >= section.rawSize || offset >= fileSize) return std::nullopt;
        // With virtualAddress 0x1000, virtualSize 0x300, rawSize 0x200, rawOffset 0x400 and a
        // 0x700-byte file, RVA 0x1100 gives offset 0x500 and min(0x100, 0x200, 0x200) = 0x100
        // bytes.
        const uint64_t available = std::min({uint64_t{section.rawSize} - delta, extent - delta, fileSize - offset});
        return FileRange{static_cast<std::size_t>(offset), static_cast<std::size_t>(available)};
    }
    return std::nullopt;
}

struct LanguageData {
    FileRange range;
    // Empty when the entry was filed under a name rather than a numeric id.
    std::optional<uint16_t> language;
};

struct DirectoryEntry {
    uint32_t name;    // high bit: named entry
    uint32_t target;  // high bit: subdirectory; else data entry
};

// Walks type -> block id -> language, with every read checked against the resource section.
class ResourceWalker {
public:
    ResourceWalker(const ByteView& file, const std::vector<Section>& sections, FileRange root)
        : file_(file), sections_(sections), root_(root) {}

    std::map<uint16_t, LanguageData> StringBlocks() {
        std::map<uint16_t, LanguageData> blocks;
        for (const DirectoryEntry& type : Entries(0)) {
            // A named type has the high bit set in name, so only the numeric string type's
            // subdirectory passes.
            if (type.name != kRtString || !IsSubdirectory(type)) continue;
            // Apart from the high bit, which marks a subdirectory, target is an offset from the
            // resource root.
            for (const DirectoryEntry& block : Entries(type.target & ~kHighBit)) {
                // Named blocks carry the high bit, so the upper bound drops them together with ids
                // too large for 16 bits.
                const bool usableId = block.name != 0 && block.name <= kMaxBlockId;
                if (!usableId || !IsSubdirectory(block)) continue;
                // When a block id appears twice, the first one that gave usable data stays.
                if (blocks.contains(static_cast<uint16_t>(block.name))) continue;
                if (auto data = FirstLanguageData(block.target & ~kHighBit))
                    blocks.emplace(static_cast<uint16_t>(block.name), *data);
            }
        }
        return blocks;
    }

private:
    static bool IsSubdirectory(const DirectoryEntry& entry) { return (entry.target & kHighBit) != 0; }

    // The entries of the directory at offset (from the resource root); none when it does not fit or the
    // visit budget is spent.
    std::vector<DirectoryEntry> Entries(uint32_t offset) {
        const uint64_t header = uint64_t{root_.offset} + offset;
        // The 16-byte header must fit inside the root range before anything is read; the check is
        // written so that it cannot wrap.
        if (offset > root_.size || root_.size - offset < kDirectoryHeaderSize) return {};
        // The named and id counts are summed as 64-bit, so the total cannot wrap.
        const uint64_t count = uint64_t{*file_.U16(header + 12)} + *file_.U16(header + 14);
        // A directory whose declared entries do not all fit is dropped as a whole rather than cut
        // short.
        if ((root_.size - offset - kDirectoryHeaderSize) / kDirectoryEntrySize < count) return {};
        // The budget is shared by the whole walk: once 65536 entries have been read, every later
        // directory comes back empty, so directories that point back at each other still end.
        const uint64_t allowed = std::min<uint64_t>(count, budget_);
        budget_ -= allowed;
        std::vector<DirectoryEntry> entries;
        entries.reserve(allowed);
        for (uint64_t i = 0; i < allowed; ++i) {
            const uint64_t at = header + kDirectoryHeaderSize + i * kDirectoryEntrySize;
            entries.push_back({*file_.U32(at), *file_.U32(at + 4)});
        }
        return entries;
    }

    // Passes over entries that are subdirectories or whose data cannot be resolved, and returns
    // the first usable one, so the block's language is whichever comes first in directory order.
    std::optional<LanguageData> FirstLanguageData(uint32_t directory) {
        for (const DirectoryEntry& language : Entries(directory)) {
            if (IsSubdirectory(language)) continue;
            const auto data = DataOf(language.target);
            if (!data) continue;
            // A named entry has the high bit set and fails this bound, which leaves the language
            // unset.
            const bool hasId = language.name <= kMaxLanguageId;
            return LanguageData{*data,
                                hasId ? std::optional<uint16_t>(static_cast<uint16_t>(language.name)) : std::nullopt};
        }
        return std::nullopt;
    }

    // The data entry lies at an offset from the resource root, but the RVA it holds is resolved
    // through the whole section table, so the data may lie in another section.
    std::optional<FileRange> DataOf(uint32_t dataEntry) {
        if (dataEntry > root_.size || root_.size - dataEntry < kDataEntrySize) return std::nullopt;
        const uint64_t at = uint64_t{root_.offset} + dataEntry;
        const uint32_t rva = *file_.U32(at);
        const uint32_t size = *file_.U32(at + 4);
        auto range = ResolveRva(sections_, file_.size(), rva);
        if (!range) return std::nullopt;
        // Cut to the declared size; when the section holds fewer bytes, the shorter length stands.
        range->size = std::min<std::size_t>(range->size, size);
        return range;
    }

    // References: the walker must not outlive the view and the sections it was built from, which
    // StringBlocksOf keeps to by using it within one expression.
    const ByteView& file_;
    const std::vector<Section>& sections_;
    FileRange root_;
    std::size_t budget_ = kMaxVisitedEntries;
};

std::map<uint16_t, LanguageData> StringBlocksOf(const ByteView& file, const ImageHeaders& headers) {
    // Offsets inside the resource tree are relative to this root range; if the root cannot be
    // resolved, the image simply has no strings.
    const auto root = ResolveRva(headers.sections, file.size(), headers.resourceRva);
    if (!root) return {};
    return ResourceWalker(file, headers.sections, *root).StringBlocks();
}

}  // namespace

std::optional<StringTable> StringTable::FromBytes(std::span<const uint8_t> bytes) {
    // The size is checked before copying, so an oversized span is never duplicated.
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    return FromOwnedBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::optional<StringTable> StringTable::FromOwnedBytes(std::vector<uint8_t> bytes) {
    // The view reads the parameter vector; blocks_ stores offsets rather than pointers, so they
    // stay valid after bytes_ takes the vector.
    const ByteView file(bytes);
    const auto headers = ReadHeaders(file);
    if (!headers) return std::nullopt;
    StringTable table;
    // resourceRva 0 means no resources, and the table still loads, empty.
    if (headers->resourceRva != 0) {
        for (const auto& [blockId, data] : StringBlocksOf(file, *headers))
            table.blocks_.emplace(blockId, Extent{data.range.offset, data.range.size, data.language});
    }
    table.bytes_ = std::move(bytes);
    return table;
}

std::optional<StringTable> StringTable::FromFile(const std::filesystem::path& file) {
    std::error_code error;
    // is_regular_file follows links; a folder or a missing path gives nullopt.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    // The size is checked before the buffer is allocated.
    if (error || size > kMaxFileBytes) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that turns out shorter than file_size reported fails the read and gives nullopt.
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return FromOwnedBytes(std::move(bytes));
}

std::optional<uint16_t> StringTable::PrimaryLanguage() const {
    constexpr uint16_t kPrimaryLanguageBits = 0x3FF;
    // blocks_ is ordered by id, so the first block is the one with the lowest id.
    if (blocks_.empty() || !blocks_.begin()->second.language) return std::nullopt;
    return static_cast<uint16_t>(*blocks_.begin()->second.language & kPrimaryLanguageBits);
}

// Ids fall into blocks of 16 numbered from 1: id 37 lies in block 37 / 16 + 1 = 3 at index 37 % 16
// = 5. A block is a run of strings, each a 16-bit length followed by that many UTF-16 units, and
// the loop steps over the earlier strings by their lengths.
std::u16string StringTable::Load(uint32_t id) const {
    const uint32_t blockId = id / kStringsPerBlock + 1;
    // Ids of 1048560 and above would need block 65536 or higher, which cannot exist.
    if (blockId > kMaxBlockId) return {};
    const auto block = blocks_.find(static_cast<uint16_t>(blockId));
    if (block == blocks_.end()) return {};
    // The offset and size came from ResolveRva over these same bytes, so the subspan lies within
    // them.
    const ByteView data(std::span<const uint8_t>(bytes_).subspan(block->second.offset, block->second.size));
    uint64_t position = 0;
    for (uint32_t index = 0;; ++index) {
        const auto length = data.U16(position);
        // A length or a string that runs past the block's data gives empty text, as a missing id
        // does; the loop ends at index id % 16, which is at most 15.
        if (!length || !data.Has(position + 2, uint64_t{*length} * 2)) return {};
        position += 2;
        if (index == id % kStringsPerBlock) {
            std::u16string text(*length, u'\0');
            // Each unit lies within the range checked just above.
            for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(*data.U16(position + 2 * i));
            return text;
        }
        position += uint64_t{*length} * 2;
    }
}

}  // namespace qrv
