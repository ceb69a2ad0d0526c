// qrvrc INPUT.rc OUTPUT.dll: compiles the STRINGTABLE blocks of a UTF-8 resource script into a
// resource-only Windows DLL, the format of Quorvel's language packs.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "pe_write.h"
#include "rc_parse.h"
#include "string_blocks.h"

namespace {

constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

std::optional<std::string> ReadScript(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > kMaxScriptBytes) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad() || text.size() > kMaxScriptBytes) return std::nullopt;
    return text;
}

// Written beside the target and renamed over it, so a failed run never leaves a half-written pack.
bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    bool written = false;
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        written = static_cast<bool>(stream.flush());
    }
    std::error_code error;
    if (written) std::filesystem::rename(temporary, file, error);
    const bool replaced = written && !error;
    if (!replaced) std::filesystem::remove(temporary, error);
    return replaced;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qrvrc INPUT.rc OUTPUT.dll\n";
        return 2;
    }
    const std::filesystem::path input = argv[1];
    const std::filesystem::path output = argv[2];
    const auto script = ReadScript(input);
    if (!script) {
        std::cerr << input.string() << ": error: cannot read the file (or it is larger than 16 MiB)\n";
        return 1;
    }
    auto parsed = qrv::rc::ParseRc(*script);
    if (const auto* error = std::get_if<qrv::rc::RcError>(&parsed)) {
        std::cerr << input.string() << ":" << error->line << ": error: " << error->message << "\n";
        return 1;
    }
    const auto& strings = std::get<std::vector<qrv::rc::RcString>>(parsed);
    if (!WriteFileAtomically(output, qrv::rc::WriteResourceDll(qrv::rc::BuildStringBlocks(strings)))) {
        std::cerr << output.string() << ": error: cannot write the file\n";
        return 1;
    }
    return 0;
}
