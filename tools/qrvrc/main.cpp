// qrvrc INPUT.rc OUTPUT.dll: compiles the STRINGTABLE blocks of a UTF-8 resource script into a
// resource-only Windows DLL, the format of Quorvel's language packs.
// qrvrc --cpp-table FUNCTION INPUT.rc OUTPUT.cpp: writes the script's texts as a C++ table instead, the
// texts built into the program.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "cpp_table.h"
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

// Written beside the target and renamed over it, so a failed run never leaves a half-written output.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    bool written = false;
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        written = static_cast<bool>(stream.flush());
    }
    std::error_code error;
    if (written) std::filesystem::rename(temporary, file, error);
    const bool replaced = written && !error;
    if (!replaced) std::filesystem::remove(temporary, error);
    return replaced;
}

std::optional<std::vector<qrv::rc::RcString>> ReadStrings(const std::filesystem::path& input) {
    const auto script = ReadScript(input);
    if (!script) {
        std::cerr << input.string() << ": error: cannot read the file (or it is larger than 16 MiB)\n";
        return std::nullopt;
    }
    auto parsed = qrv::rc::ParseRc(*script);
    if (const auto* error = std::get_if<qrv::rc::RcError>(&parsed)) {
        std::cerr << input.string() << ":" << error->line << ": error: " << error->message << "\n";
        return std::nullopt;
    }
    return std::get<std::vector<qrv::rc::RcString>>(std::move(parsed));
}

bool WriteOutput(const std::filesystem::path& output, std::string_view bytes) {
    if (WriteFileAtomically(output, bytes)) return true;
    std::cerr << output.string() << ": error: cannot write the file\n";
    return false;
}

int CompilePack(const std::filesystem::path& input, const std::filesystem::path& output) {
    const auto strings = ReadStrings(input);
    if (!strings) return 1;
    const std::vector<uint8_t> dll = qrv::rc::WriteResourceDll(qrv::rc::BuildStringBlocks(*strings));
    return WriteOutput(output, {reinterpret_cast<const char*>(dll.data()), dll.size()}) ? 0 : 1;
}

int WriteTable(const std::string& function, const std::filesystem::path& input, const std::filesystem::path& output) {
    const auto strings = ReadStrings(input);
    if (!strings) return 1;
    auto table = qrv::rc::WriteCppTable(*strings, function, input.filename().string());
    if (const auto* error = std::get_if<qrv::rc::RcError>(&table)) {
        std::cerr << input.string() << ":" << error->line << ": error: " << error->message << "\n";
        return 1;
    }
    return WriteOutput(output, std::get<std::string>(table)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string_view(argv[1]) == "--cpp-table") return WriteTable(argv[2], argv[3], argv[4]);
    if (argc == 3 && !std::string_view(argv[1]).starts_with("--")) return CompilePack(argv[1], argv[2]);
    std::cerr << "usage: qrvrc INPUT.rc OUTPUT.dll\n       qrvrc --cpp-table FUNCTION INPUT.rc OUTPUT.cpp\n";
    return 2;
}
