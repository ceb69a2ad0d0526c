#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrv::kit {

// A plug-in's own options: one section of key=value lines, read as the program reads its settings (section
// and key names ignoring ASCII case, numbers in decimal or after "0x" or "$"), written whole and at once.
class OptionsFile {
public:
    OptionsFile(std::filesystem::path file, std::string section);

    const std::filesystem::path& File() const { return file_; }

    // A missing or unreadable file, section or key, or a value of the wrong kind, gives the fallback. A value
    // reads trimmed of blanks at either end and of a pair of double quotes around it.
    bool ReadBool(std::string_view key, bool fallback) const;  // a number; any but 0 is yes
    int32_t ReadInteger(std::string_view key, int32_t fallback) const;
    std::string ReadString(std::string_view key, std::string_view fallback) const;

    // What Save writes, in the order put: "[section]" and a "key=value" line each, lines ending in CR LF.
    void PutBool(std::string_view key, bool value);  // 1 or 0
    void PutInteger(std::string_view key, int64_t value);
    void PutString(std::string_view key, std::string_view value);

    // Replaces the file with the lines put since the last Save. Nothing once written; else why not (the
    // system's words, or a key or value no line can hold), the file then as it was.
    std::optional<std::string> Save();

private:
    std::filesystem::path file_;
    std::string section_;
    std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace qrv::kit
