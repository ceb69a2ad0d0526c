#include "pe_write.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

namespace qrv::rc {

namespace {

constexpr uint32_t kPeHeaderOffset = 0x80;
constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kOptionalHeaderSize = 0xE0;
constexpr uint16_t kImageCharacteristics = 0x0002 | 0x0100 | 0x2000;  // executable, 32-bit machine, DLL
constexpr uint32_t kImageBase = 0x10000000;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionRva = kSectionAlignment;
constexpr uint16_t kSubsystemWindowsGui = 2;
// NX compatible, no SEH handlers. No dynamic base: there is no relocation table, and without code the
// loader may place the image anywhere anyway.
constexpr uint16_t kDllCharacteristics = 0x0100 | 0x0400;
constexpr uint32_t kRsrcCharacteristics = 0x00000040 | 0x40000000;  // initialised data, readable
constexpr uint32_t kDataDirectoryCount = 16;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr std::size_t kChecksumOffset = kPeHeaderOffset + 4 + 20 + 64;
constexpr uint32_t kSubdirectoryFlag = 0x80000000u;
constexpr uint32_t kDirectorySize = 16;
constexpr uint32_t kDirectoryEntrySize = 8;
constexpr uint32_t kDataEntrySize = 16;
constexpr uint32_t kDataAlignment = 8;

// The classic real-mode stub: print the message and exit.
constexpr std::array<uint8_t, 14> kDosStubCode{0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                                               0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
constexpr std::string_view kDosStubMessage = "This program cannot be run in DOS mode.\r\r\n$";

constexpr uint32_t AlignUp(uint32_t value, uint32_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

class ByteWriter {
public:
    void U16(uint16_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    void Bytes(const uint8_t* data, std::size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
    void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    void PadTo(std::size_t size) { bytes_.resize(std::max(bytes_.size(), size), 0); }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Resources sorted and grouped as the three directory levels: type -> name -> language.
struct NameGroup {
    uint16_t name = 0;
    std::vector<const Resource*> languages;
};
struct TypeGroup {
    uint16_t type = 0;
    std::vector<NameGroup> names;
};

std::vector<TypeGroup> GroupResources(const std::vector<Resource>& sorted) {
    std::vector<TypeGroup> types;
    for (const Resource& resource : sorted) {
        if (types.empty() || types.back().type != resource.type) types.push_back({resource.type, {}});
        auto& names = types.back().names;
        if (names.empty() || names.back().name != resource.name) names.push_back({resource.name, {}});
        names.back().languages.push_back(&resource);
    }
    return types;
}

void WriteDirectoryHeader(ByteWriter& out, std::size_t idEntries) {
    out.U32(0);  // characteristics
    out.U32(0);  // time stamp
    out.U32(0);  // version
    out.U16(0);  // named entries
    out.U16(static_cast<uint16_t>(idEntries));
}

// Directory tables first (root, types, names), then the data entries, then the data; every id list is
// sorted because the Windows loader looks ids up by binary search.
std::vector<uint8_t> BuildResourceSection(const std::vector<Resource>& sorted) {
    const auto types = GroupResources(sorted);
    uint32_t offset = kDirectorySize + kDirectoryEntrySize * static_cast<uint32_t>(types.size());
    std::vector<uint32_t> typeDirectories, nameDirectories;
    for (const TypeGroup& type : types) {
        typeDirectories.push_back(offset);
        offset += kDirectorySize + kDirectoryEntrySize * static_cast<uint32_t>(type.names.size());
    }
    for (const TypeGroup& type : types) {
        for (const NameGroup& name : type.names) {
            nameDirectories.push_back(offset);
            offset += kDirectorySize + kDirectoryEntrySize * static_cast<uint32_t>(name.languages.size());
        }
    }
    const uint32_t dataEntries = offset;
    const uint32_t dataEntriesEnd = dataEntries + kDataEntrySize * static_cast<uint32_t>(sorted.size());
    uint32_t dataOffset = AlignUp(dataEntriesEnd, kDataAlignment);

    ByteWriter out;
    WriteDirectoryHeader(out, types.size());
    for (std::size_t t = 0; t < types.size(); ++t) {
        out.U32(types[t].type);
        out.U32(typeDirectories[t] | kSubdirectoryFlag);
    }
    std::size_t nameIndex = 0;
    for (const TypeGroup& type : types) {
        WriteDirectoryHeader(out, type.names.size());
        for (const NameGroup& name : type.names) {
            out.U32(name.name);
            out.U32(nameDirectories[nameIndex++] | kSubdirectoryFlag);
        }
    }
    uint32_t entryIndex = 0;
    for (const TypeGroup& type : types) {
        for (const NameGroup& name : type.names) {
            WriteDirectoryHeader(out, name.languages.size());
            for (const Resource* language : name.languages) {
                out.U32(language->language);
                out.U32(dataEntries + kDataEntrySize * entryIndex++);
            }
        }
    }
    for (const Resource& resource : sorted) {
        out.U32(kSectionRva + dataOffset);
        out.U32(static_cast<uint32_t>(resource.data.size()));
        out.U32(0);  // code page
        out.U32(0);  // reserved
        dataOffset = AlignUp(dataOffset + static_cast<uint32_t>(resource.data.size()), kDataAlignment);
    }
    for (const Resource& resource : sorted) {
        out.PadTo(AlignUp(static_cast<uint32_t>(out.Size()), kDataAlignment));
        out.Bytes(resource.data.data(), resource.data.size());
    }
    return out.Take();
}

void WriteDosHeader(ByteWriter& out) {
    out.U16(0x5A4D);  // "MZ"
    out.U16(0x90);    // bytes on the last page
    out.U16(3);       // pages
    out.U16(0);       // relocations
    out.U16(4);       // header paragraphs
    out.U16(0);       // minimum extra paragraphs
    out.U16(0xFFFF);  // maximum extra paragraphs
    out.U16(0);       // ss
    out.U16(0xB8);    // sp
    out.U16(0);       // checksum
    out.U16(0);       // ip
    out.U16(0);       // cs
    out.U16(0x40);    // relocation table offset
    out.PadTo(0x3C);
    out.U32(kPeHeaderOffset);
    out.Bytes(kDosStubCode.data(), kDosStubCode.size());
    out.Text(kDosStubMessage);
    out.PadTo(kPeHeaderOffset);
}

void WriteFileHeader(ByteWriter& out) {
    out.Text(std::string_view("PE\0\0", 4));
    out.U16(kMachineI386);
    out.U16(1);  // sections
    out.U32(0);  // time stamp, left out for reproducible builds
    out.U32(0);  // symbol table
    out.U32(0);  // symbols
    out.U16(kOptionalHeaderSize);
    out.U16(kImageCharacteristics);
}

void WriteOptionalHeader(ByteWriter& out, uint32_t sectionSize, uint32_t rawSize, uint32_t headersSize) {
    out.U16(0x10B);  // PE32
    out.U16(1);      // linker version 1.0
    out.U32(0);      // size of code
    out.U32(rawSize);
    out.U32(0);            // uninitialised data
    out.U32(0);            // no entry point
    out.U32(kSectionRva);  // base of code
    out.U32(kSectionRva);  // base of data
    out.U32(kImageBase);
    out.U32(kSectionAlignment);
    out.U32(kFileAlignment);
    out.U16(5), out.U16(1);  // operating system 5.1
    out.U16(0), out.U16(0);  // image version
    out.U16(5), out.U16(1);  // subsystem 5.1
    out.U32(0);              // Win32 version value
    out.U32(AlignUp(kSectionRva + sectionSize, kSectionAlignment));
    out.U32(headersSize);
    out.U32(0);  // checksum, filled in at the end
    out.U16(kSubsystemWindowsGui);
    out.U16(kDllCharacteristics);
    out.U32(0x100000), out.U32(0x1000);  // stack reserve, commit
    out.U32(0x100000), out.U32(0x1000);  // heap reserve, commit
    out.U32(0);                          // loader flags
    out.U32(kDataDirectoryCount);
    for (uint32_t i = 0; i < kDataDirectoryCount; ++i) {
        out.U32(i == kResourceDirectoryIndex ? kSectionRva : 0);
        out.U32(i == kResourceDirectoryIndex ? sectionSize : 0);
    }
}

void WriteSectionHeader(ByteWriter& out, uint32_t sectionSize, uint32_t rawSize, uint32_t rawOffset) {
    out.Text(std::string_view(".rsrc\0\0\0", 8));
    out.U32(sectionSize);
    out.U32(kSectionRva);
    out.U32(rawSize);
    out.U32(rawOffset);
    out.U32(0), out.U32(0);  // relocations, line numbers
    out.U16(0), out.U16(0);
    out.U32(kRsrcCharacteristics);
}

// The image checksum of IMAGEHLP's CheckSumMappedFile: a folded 16-bit sum plus the file length.
uint32_t ImageChecksum(const std::vector<uint8_t>& image) {
    uint64_t sum = 0;
    for (std::size_t i = 0; i < image.size(); i += 2) {
        if (i == kChecksumOffset || i == kChecksumOffset + 2) continue;
        sum += image[i] | (i + 1 < image.size() ? image[i + 1] << 8 : 0);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + image.size());
}

}  // namespace

std::vector<uint8_t> WriteResourceDll(std::vector<Resource> resources) {
    std::sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
        return std::tie(a.type, a.name, a.language) < std::tie(b.type, b.name, b.language);
    });
    const std::vector<uint8_t> section = BuildResourceSection(resources);
    const auto sectionSize = static_cast<uint32_t>(section.size());
    const uint32_t rawSize = AlignUp(sectionSize, kFileAlignment);
    const uint32_t headersSize = AlignUp(kPeHeaderOffset + 4 + 20 + kOptionalHeaderSize + 40, kFileAlignment);

    ByteWriter out;
    WriteDosHeader(out);
    WriteFileHeader(out);
    WriteOptionalHeader(out, sectionSize, rawSize, headersSize);
    WriteSectionHeader(out, sectionSize, rawSize, headersSize);
    out.PadTo(headersSize);
    out.Bytes(section.data(), section.size());
    out.PadTo(headersSize + rawSize);

    std::vector<uint8_t> image = out.Take();
    const uint32_t checksum = ImageChecksum(image);
    for (int i = 0; i < 4; ++i) image[kChecksumOffset + i] = static_cast<uint8_t>(checksum >> (8 * i));
    return image;
}

}  // namespace qrv::rc
