/*
 * Reads single options of one section from an INI file and gathers key=value lines to write that
 * section out whole. Each read opens the file afresh through IniFile, so a value put but not yet
 * saved is not seen by a read. Save takes the gathered lines out, so they are dropped whether or
 * not it writes, then checks each line, builds the section text and hands it to
 * WriteFileAtomically.
 */
#include "kit/options_file.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

namespace qrv::kit {

namespace {

bool BreaksLine(std::string_view text) {
    // The view is given length 3 so the NUL is searched for too; a plain literal would end at it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A line that reads back as the same key and value; the reason when there is none.
std::optional<std::string> Unstorable(std::string_view key, std::string_view value) {
    // Reading trims blanks at either end, so a key starting or ending in a blank could never be
    // found again.
    if (!IniFile::CanStoreKey(key) || key.front() == ' ' || key.back() == ' ')
        return "No options line can hold the key \"" + std::string(key) + "\"";
    if (BreaksLine(value)) return "No options line can hold the value of \"" + std::string(key) + "\"";
    return std::nullopt;
}

}  // namespace

OptionsFile::OptionsFile(std::filesystem::path file, std::string section)
    : file_(std::move(file)), section_(std::move(section)) {}

bool OptionsFile::ReadBool(std::string_view key, bool fallback) const {
    return IniFile(file_).ReadBool(section_, key, fallback);
}

int32_t OptionsFile::ReadInteger(std::string_view key, int32_t fallback) const {
    return IniFile(file_).ReadInteger(section_, key, fallback);
}

std::string OptionsFile::ReadString(std::string_view key, std::string_view fallback) const {
    return IniFile(file_).ReadString(section_, key, fallback);
}

void OptionsFile::PutBool(std::string_view key, bool value) {
    PutString(key, value ? "1" : "0");
}

void OptionsFile::PutInteger(std::string_view key, int64_t value) {
    PutString(key, std::to_string(value));
}

void OptionsFile::PutString(std::string_view key, std::string_view value) {
    lines_.emplace_back(key, value);
}

std::optional<std::string> OptionsFile::Save() {
    const auto lines = std::move(lines_);
    lines_.clear();
    std::string text = "[" + section_ + "]\r\n";
    for (const auto& [key, value] : lines) {
        if (auto reason = Unstorable(key, value)) return reason;
        text += key + "=" + value + "\r\n";
    }
    return WriteFileAtomically(file_, text);
}

}  // namespace qrv::kit
