#include "plugin_host/crash_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <vector>

#include "platform/text.h"

namespace qrv {

namespace {

constexpr std::string_view kTitle = "# Quorvel: the library it was calling when the program died\n";
constexpr std::string_view kLibraryKey = "library=";
constexpr std::string_view kNameKey = "name=";
constexpr std::string_view kLoadingKey = "loading=";
// A record is a few hundred bytes; anything much longer is something else.
constexpr std::streamsize kLongestRecord = 8192;

bool IsControl(char16_t unit) {
    return unit < 0x20 || unit == 0x7F;
}

std::u16string RecordableName(std::u16string_view name) {
    std::u16string kept(name.substr(0, kCrashRecordNameLength));
    if (kept.size() == kCrashRecordNameLength && kept.back() >= 0xD800 && kept.back() <= 0xDBFF) kept.pop_back();
    for (char16_t& unit : kept)
        if (IsControl(unit)) unit = u' ';
    return kept;
}

// The value of a "key=value" line, or nullopt when the line has another key.
std::optional<std::string_view> Value(std::string_view line, std::string_view key) {
    if (!line.starts_with(key)) return std::nullopt;
    return line.substr(key.size());
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) return {};  // every line ends in a line feed
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

std::string FormatCrashRecord(const CrashedLibrary& crashed) {
    std::string text(kTitle);
    text.append(kLibraryKey).append(crashed.library).append("\n");
    text.append(kNameKey).append(ToStore(RecordableName(crashed.name))).append("\n");
    text.append(kLoadingKey).append(crashed.whileLoading ? "1" : "0").append("\n");
    return text;
}

std::optional<CrashedLibrary> ParseCrashRecord(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.size() != 4 || std::string(lines[0]) + "\n" != kTitle) return std::nullopt;
    const auto library = Value(lines[1], kLibraryKey);
    const auto name = Value(lines[2], kNameKey);
    const auto loading = Value(lines[3], kLoadingKey);
    if (!library || !name || !loading) return std::nullopt;
    if (library->empty() || library->find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos)
        return std::nullopt;
    const std::u16string decoded = FromStore(*name);
    if (ToStore(decoded) != *name || RecordableName(decoded) != decoded) return std::nullopt;
    if (*loading != "0" && *loading != "1") return std::nullopt;
    return CrashedLibrary{std::string(*library), decoded, *loading == "1"};
}

std::optional<CrashedLibrary> TakeCrashRecordFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return std::nullopt;
    std::string text;
    if (std::filesystem::is_regular_file(status)) {
        std::ifstream in(file, std::ios::binary);
        text.resize(kLongestRecord + 1);
        in.read(text.data(), kLongestRecord + 1);
        text.resize(in.gcount() > kLongestRecord ? 0 : static_cast<size_t>(in.gcount()));
    }
    std::filesystem::remove(file, error);
    return ParseCrashRecord(text);
}

CrashRecord::CrashRecord(const std::filesystem::path& file, std::string library, bool whileLoading)
    : file_(file.string()), fields_{std::move(library), {}, whileLoading}, text_(FormatCrashRecord(fields_)) {}

void CrashRecord::SetName(std::u16string_view name) {
    fields_.name = name;
    text_ = FormatCrashRecord(fields_);
}

void CrashRecord::SetWhileLoading(bool whileLoading) {
    fields_.whileLoading = whileLoading;
    text_ = FormatCrashRecord(fields_);
}

void CrashRecord::Write() const noexcept {
    const int out = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) return;
    const char* next = text_.data();
    size_t left = text_.size();
    while (left > 0) {
        const ssize_t written = ::write(out, next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        next += written;
        left -= static_cast<size_t>(written);
    }
    ::close(out);
}

}  // namespace qrv
